#include "files/ControleArquivoDeclaracao.h"

#include "common/Excecoes.h"
#include "common/Interacao.h"
#include "common/Sistema.h"
#include "common/Utils.h"
#include "files/EscritorDeclaracao.h"
#include "files/LeitorDeclaracao.h"
#include "model/cInstituicao.h"
#include "model/cPasta.h"
#include "support/DeclaracaoPequena.h"
#include "support/DiscoCheio.h"
#include "support/declaracao/DeclaracaoAmostra.h"
#include "common/VariantGrid.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Esperado = QStringLiteral(ORVAK_SOURCE_DIR "/tests/files/dados/M350760_2020_1.xml");

QByteArray Le(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Grava(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

// Opens a file into a declaration as the main window does: the header first.
void Abre(TDeclaracaoPequena &d, const QString &arquivo)
{
    auto c = d.Controle();
    ASSERT_TRUE(c->ArquivoValido(arquivo, d.Arvore.ConfiguracaoDeclaracao(), false)) << c->UltimoErro().toStdString();
    ASSERT_TRUE(c->AbreArquivo(arquivo));
}

}  // namespace

TEST(ControleArquivoDeclaracao, TheSmallDeclarationIsWrittenByteForByteAsTheExpectedFile)
{
    TDeclaracaoPequena d;
    const QByteArray escrito = d.Arquivo();
    const QByteArray esperado = Le(Esperado);
    if (escrito != esperado) {
        Grava(QDir::temp().filePath(QStringLiteral("M350760_2020_1.xml")), escrito);
        FAIL() << "differs from the expected file; written to " << QDir::temp().filePath(QStringLiteral("M350760_2020_1.xml")).toStdString();
    }
}

TEST(ControleArquivoDeclaracao, WriteReadWriteGivesTheSameBytes)
{
    TDeclaracaoPequena d;
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("M350760_2020_1.xml"));
    auto c = d.Controle();
    c->SalvaArquivo(arquivo, d.Indicadores);
    const QByteArray escrito = Le(arquivo);
    ASSERT_EQ(escrito, d.Arquivo());
    EXPECT_EQ(d.Arvore.ConfiguracaoDeclaracao().Arquivo, arquivo);
    EXPECT_FALSE(d.Arvore.DataChanged());

    TDeclaracaoPequena lida(false);
    lida.Indicadores = d.Indicadores;
    lida.PreencheVerificacao();
    auto leitor = lida.Controle();
    ASSERT_TRUE(leitor->ArquivoValido(arquivo, lida.Arvore.ConfiguracaoDeclaracao(), false));
    ASSERT_TRUE(leitor->AbreArquivo(arquivo));
    if (lida.Arquivo() != escrito)
        Grava(QDir::temp().filePath(QStringLiteral("relido.xml")), lida.Arquivo());
    EXPECT_TRUE(lida.Arquivo() == escrito);
    EXPECT_EQ(lida.LeituraCriticas.Count(), 2);
    EXPECT_FALSE(lida.Arvore.DataChanged());
    EXPECT_EQ(lida.Dados.Instituicoes.Count(), 1);
    // An unanswered methodology question stays unanswered.
    EXPECT_EQ(lida.Dados.DeclaracaoResponsabilidade.EsclarecimentoMetodologia(),
              TDadosDeclaracaoResponsabilidade::MetodologiaNenhuma);
    EXPECT_EQ(lida.Dados.DadosGerais.DeclaracaoRetificadora(), TDadosGerais::RetificadoraSim);
    EXPECT_EQ(leitor->Checksum(), d.Arvore.ConfiguracaoDeclaracao().Checksum);
    EXPECT_EQ(leitor->Checksum(), CalculaChecksum(arquivo));
}

namespace {

struct TEntradaRuim {
    const char *Nome;
    std::function<QByteArray(QByteArray)> Altera;
};

QByteArray Troca(QByteArray texto, const char *de, const QByteArray &para)
{
    const qsizetype i = texto.indexOf(de);
    EXPECT_GE(i, 0) << de;
    return i < 0 ? texto : texto.replace(i, qsizetype(qstrlen(de)), para);
}

std::function<QByteArray(QByteArray)> T(const char *de, QByteArray para)
{
    return [de, para](QByteArray t) { return Troca(std::move(t), de, para); };
}

const TEntradaRuim EntradasRuins[] = {
    {"empty file", [](QByteArray) { return QByteArray(); }},
    {"truncated", [](QByteArray t) { return t.left(t.size() / 2); }},
    {"cut inside the header", [](QByteArray t) { return t.left(300); }},
    {"not XML", [](QByteArray) { return QByteArray("Cod_Muni;350760\r\n"); }},
    {"wrong root", [](QByteArray t) { return Troca(Troca(t, "<Orvak>", "<Outro>"), "</Orvak>", "</Outro>"); }},
    {"second root", [](QByteArray t) { return t + "<Orvak/>"; }},
    {"state code not a number", T("<Cod_UF>35</Cod_UF>", "<Cod_UF>3S</Cod_UF>")},
    {"municipality code not a number", T("<Cod_Muni>350760</Cod_Muni>", "<Cod_Muni>350.760</Cod_Muni>")},
    {"huge municipality code", T("<Cod_Muni>350760</Cod_Muni>", "<Cod_Muni>99999999999999999999</Cod_Muni>")},
    {"general data of another municipality", T("<Municipio>350760</Municipio>", "<Municipio>350770</Municipio>")},
    {"general data state not a number", T("<UF>35</UF>\n  <Municipio>", "<UF>SP</UF>\n  <Municipio>")},
    {"no declaration kind", T("<Tipo_Declaracao>1</Tipo_Declaracao>", "")},
    {"folder code not a number", T("<Cod_Past>2</Cod_Past>", "<Cod_Past>dois</Cod_Past>")},
    {"item code not a number", T("<Cod_Item>202</Cod_Item>", "<Cod_Item>2.02</Cod_Item>")},
    {"column code not a number", T("<Cod_Colu>2</Cod_Colu>", "<Cod_Colu>B</Cod_Colu>")},
    {"institution code not a number", T("<Codigo>2</Codigo>", "<Codigo>x</Codigo>")},
    {"institution without a name", T("<Nome>Autarquia de Ensino</Nome>", "<Nome> </Nome>")},
    {"huge cell value", T("<Valor>1234567,89</Valor>", "<Valor>99999999999999999999999,99</Valor>")},
    {"fourteen integer digits in a typed cell", T("<Valor>42</Valor>", "<Valor>12345678901234</Valor>")},
    {"negative typed cell", T("<Valor>42</Valor>", "<Valor>-42</Valor>")},
    {"letters in a cell", T("<Valor>7,25</Valor>", "<Valor>7,2x</Valor>")},
    {"huge total", T("<Despesa_Paga>864.197.523,59</Despesa_Paga>", "<Despesa_Paga>9.999.999.999.999.999.999,00</Despesa_Paga>")},
    {"letters in a statement value", T("<Despesa_Paga>-2,5</Despesa_Paga>", "<Despesa_Paga>--2,5</Despesa_Paga>")},
    {"letters in a staff-pay amount", T(";1234,5;617,25;", ";1234,5x;617,25;")},
    {"huge staff-pay amount", T(";3000;1500;", ";3000;150000000000000000000;")},
    {"raw control character", T("Maria Contadora", QByteArray("Maria\x01" "Contadora"))},
    {"control character reference", T("Maria Contadora", "Maria&#1;Contadora")},
    {"undefined entity", T("Maria Contadora", "Maria&nbsp;Contadora")},
    {"nesting far too deep", [](QByteArray t) {
         QByteArray abre, fecha;
         for (int i = 0; i < 200; ++i) {
             abre += "<a>";
             fecha += "</a>";
         }
         return Troca(t, "<Numero_Recibo_Ano_Anterior>", abre + fecha + "<Numero_Recibo_Ano_Anterior>");
     }},
};

class TEntradasRuins : public ::testing::TestWithParam<TEntradaRuim> {};

}  // namespace

TEST_P(TEntradasRuins, AreRefusedAndLeaveTheOpenDeclarationUnchanged)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("M350760_2020_1.xml"));
    Grava(arquivo, GetParam().Altera(Le(Esperado)));

    TDeclaracaoPequena d;
    const QByteArray antes = d.Arquivo();
    auto c = d.Controle();
    const bool valido = c->ArquivoValido(arquivo, d.Arvore.ConfiguracaoDeclaracao(), false);
    EXPECT_EQ(d.Arquivo(), antes);
    TTipoPastas tudo;
    tudo.DadosGerais = tudo.InstAdmDireta = true;
    tudo.InstAdmIndireta = TTemp::ttAuto_Create;
    tudo.PastaReceitaDireta = tudo.PastaDespesaDireta = tudo.PastaReceitaIndireta = tudo.PastaDespesaIndireta = true;
    tudo.PastaInfComplementares = tudo.PastaDespConsolSubfuncao = true;
    tudo.PastaDeclaracaoResponsabilidade = tudo.PastaRemuneracaoProfissional = true;
    for (int merge = 0; merge < 2; ++merge) {
        try {
            if (merge)
                c->IncorporarDados(arquivo, tudo);
            else
                c->AbreArquivo(arquivo);
            ADD_FAILURE() << "accepted (ArquivoValido said " << valido << ")";
        } catch (const EErro &e) {
            EXPECT_EQ(e.Mensagem(), TControleArquivoDeclaracao::MensagemArquivoInvalido);
            EXPECT_FALSE(c->UltimoErro().isEmpty());
        }
        EXPECT_TRUE(d.Arquivo() == antes) << "the open declaration changed";
    }
}

INSTANTIATE_TEST_SUITE_P(ControleArquivoDeclaracao, TEntradasRuins, ::testing::ValuesIn(EntradasRuins),
                         [](const ::testing::TestParamInfo<TEntradaRuim> &caso) {
                             std::string n;
                             for (const char *p = caso.param.Nome; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST(ControleArquivoDeclaracao, ValuesOfAnInstitutionStillToBeCreatedAreCheckedAsItsOwnFolderChecksThem)
{
    // Opened into an empty declaration, the file's institution is created
    // after its values were checked against a stand-in of its folder; opened
    // over the filled one, against the institution's own folder. Both take
    // or refuse the same values.
    for (const char *valor : {"-99,99", "12345678901234", "1.234,5", "99,99"}) {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("M350760_2020_1.xml"));
        Grava(arquivo, Troca(Le(Esperado), "<Valor>99,99</Valor>", QByteArray("<Valor>") + valor + "</Valor>"));
        auto abre = [&](TDeclaracaoPequena &d) {
            auto c = d.Controle();
            EXPECT_TRUE(c->ArquivoValido(arquivo, d.Arvore.ConfiguracaoDeclaracao(), false));
            try {
                c->AbreArquivo(arquivo);
                return true;
            } catch (const EErro &) {
                return false;
            }
        };
        TDeclaracaoPequena vazia(false), cheia;
        const bool criada = abre(vazia), existente = abre(cheia);
        EXPECT_EQ(criada, existente) << valor;
        EXPECT_EQ(vazia.Dados.Instituicoes.Count(), criada ? 1 : 0) << valor;
    }
}

TEST(ControleArquivoDeclaracao, HeaderChecksOfArquivoValido)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("M350760_2020_1.xml"));
    const QByteArray bom = Le(Esperado);
    const struct {
        const char *de, *para;
        bool valido, anterior;
    } casos[] = {
        {"<Num_Ano>2020</Num_Ano>", "<Num_Ano>2019</Num_Ano>", false, true},
        {"<Num_Peri>1</Num_Peri>", "<Num_Peri>2</Num_Peri>", false, true},
        {"<VersaoOrvak>2.0.0.25</VersaoOrvak>", "<VersaoOrvak></VersaoOrvak>", false, true},
        {"<Cod_Muni>350760</Cod_Muni>", "<Cod_Muni></Cod_Muni>", false, false},
        {"<Balanco_Consolidado>N</Balanco_Consolidado>", "<Balanco_Consolidado>S</Balanco_Consolidado>", true, true},
    };
    for (const auto &caso : casos) {
        Grava(arquivo, Troca(bom, caso.de, caso.para));
        TDeclaracaoPequena d(false);
        auto c = d.Controle();
        TConfiguracaoDeclaracao &cd = d.Arvore.ConfiguracaoDeclaracao();
        EXPECT_EQ(c->ArquivoValido(arquivo, cd, false), caso.valido) << caso.para;
        EXPECT_EQ(c->ArquivoValido(arquivo, cd, true), caso.anterior) << caso.para;
    }
    Grava(arquivo, bom);
    TDeclaracaoPequena d(false);
    TConfiguracaoDeclaracao &cd = d.Arvore.ConfiguracaoDeclaracao();
    cd.EnteFederado->Cod_Muni = 0;
    cd.InstituicaoAdministracaoIndireta = false;
    ASSERT_TRUE(d.Controle()->ArquivoValido(arquivo, cd, false));
    EXPECT_EQ(cd.EnteFederado->Cod_Muni, 350760);
    EXPECT_EQ(cd.EnteFederado->Sig_UF, QStringLiteral("SP"));
    EXPECT_TRUE(cd.InstituicaoAdministracaoIndireta);
    EXPECT_EQ(cd.TipoDeclaracao, TTipoDeclaracao::tdDeclaracaoDados);
    EXPECT_FALSE(DeclaracaoIndisponibilidade);
}

TEST(ControleArquivoDeclaracao, OddButHarmlessInputIsReadSafely)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("M350760_2020_1.xml"));
    const QByteArray bom = Le(Esperado);
    // The institution's depth is the tree's, whatever the file says: the next
    // save keeps it and everything after it.
    for (const char *nivel : {"<Nivel>0</Nivel>", "<Nivel>1</Nivel>", "<Nivel>99</Nivel>", "<Nivel>x</Nivel>"}) {
        Grava(arquivo, Troca(bom, "<Nivel>2</Nivel>", nivel));
        TDeclaracaoPequena d(false);
        d.PreencheVerificacao();
        Abre(d, arquivo);
        EXPECT_TRUE(d.Arquivo() == bom) << nivel;
    }
    // An unknown or malformed school code keeps the record, with no school name;
    // a line of a month outside the period is skipped but still counted.
    QByteArray t = Troca(bom, "1;01;12345678909;Professora Um;35000001", "1;01;12345678909;Professora Um;escola");
    t = Troca(t, "2;01;12345678909;Professor Dois", "2;13;12345678909;Professor Dois");
    t = Troca(t, "</Nova_Remuneracao>\n   <Nova_Remuneracao></Nova_Remuneracao>",
              "</Nova_Remuneracao>\n   <Nova_Remuneracao>3;02;abc;Três;1;20;1;1;1;1;0;0;0;1\r\n</Nova_Remuneracao>");
    Grava(arquivo, t);
    TDeclaracaoPequena d(false);
    Abre(d, arquivo);
    const TListaRemuneracaoProfissional *jan = d.CentralDados.GetListaRemuneracoesProfissionais(1);
    const TListaRemuneracaoProfissional *fev = d.CentralDados.GetListaRemuneracoesProfissionais(2);
    ASSERT_EQ(jan->Count(), 1);
    EXPECT_EQ(jan->GetItem(0)->nomeEscola(), QString());
    EXPECT_EQ(jan->GetItem(0)->nome(), QStringLiteral("Professora Um"));
    ASSERT_EQ(fev->Count(), 1);
    EXPECT_EQ(fev->GetItem(0)->id(), 3);
    EXPECT_EQ(fev->GetItem(0)->cpf(), QStringLiteral("00000000000"));
}

TEST(ControleArquivoDeclaracao, ASemicolonOrLineBreakInANameCannotShiftTheStaffPayFields)
{
    TDeclaracaoPequena d;
    TRemuneracaoProfissional *r = d.CentralDados.GetListaRemuneracoesProfissionais(1)->GetItem(0);
    r->SetNome(QStringLiteral("Ana; de\r\nSouza"));
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("M350760_2020_1.xml"));
    d.Controle()->SalvaArquivo(arquivo, d.Indicadores);
    TDeclaracaoPequena lida(false);
    Abre(lida, arquivo);
    const TRemuneracaoProfissional *l = lida.CentralDados.GetListaRemuneracoesProfissionais(1)->GetItem(0);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->nome(), QStringLiteral("Ana  de  Souza"));
    EXPECT_EQ(l->idEscola(), QStringLiteral("35000001"));
    EXPECT_EQ(l->vencimentoBase(), r->vencimentoBase());
    EXPECT_EQ(lida.CentralDados.GetListaRemuneracoesProfissionais(1)->Count(), 2);
}

TEST(ControleArquivoDeclaracao, MonthlyTotalsAreReadInEitherDecimalForm)
{
    const struct {
        const char *texto;
        std::int64_t unidades;
        bool ok;
    } casos[] = {
        {"1234,5", 12345000, true}, {"1234.5", 12345000, true}, {"1.234,5", 12345000, true},
        {"0", 0, true},             {"", 0, true},              {"-7,0001", -70001, true},
        {"12a", 0, false},          {"1,2,3", 0, false},
    };
    for (const auto &c : casos) {
        const auto v = ValorTotalMes(QString::fromLatin1(c.texto));
        EXPECT_EQ(v.has_value(), c.ok) << c.texto;
        if (v && c.ok) {
            EXPECT_EQ(v->Unidades(), c.unidades) << c.texto;
        }
    }
}

TEST(ControleArquivoDeclaracao, AFailedSaveKeepsTheLastGoodFile)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("M350760_2020_1.xml"));
    TDeclaracaoPequena d;
    auto c = d.Controle();
    c->SalvaArquivo(arquivo, d.Indicadores);
    const QByteArray bom = Le(arquivo);
    d.Dados.AdministracaoDireta.SetNome(QStringLiteral("Outro nome"));
    ASSERT_TRUE(d.Arvore.DataChanged());
    d.Arvore.ConfiguracaoDeclaracao().Arquivo.clear();
    {
        TDiscoCheio cheio(4096);
        ASSERT_TRUE(cheio.Ativo());
        EXPECT_THROW(c->SalvaArquivo(arquivo, d.Indicadores), EErro);
    }
    EXPECT_EQ(Le(arquivo), bom);
    EXPECT_TRUE(d.Arvore.DataChanged());
    EXPECT_TRUE(d.Arvore.ConfiguracaoDeclaracao().Arquivo.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "a temporary file was left behind";
    EXPECT_THROW(c->SalvaArquivo(dir.filePath(QStringLiteral("nao/existe.xml")), d.Indicadores), EErro);
}

TEST(ControleArquivoDeclaracao, TheFullyFilledSampleDeclarationRoundTrips)
{
    TDeclaracaoAmostra amostra;
    amostra.Configuracao.VersaoSistema = QStringLiteral("2.0.0.25");
    TDadosDeclaracao dados;
    dados.Limpa();
    dados.DadosGerais.SetUF({QString::number(TDeclaracaoAmostra::Cod_UF), QStringLiteral("São Paulo")});
    dados.DadosGerais.SetMunicipio({QString::number(TDeclaracaoAmostra::Cod_Muni), QStringLiteral("Bragança Paulista")});
    for (int i = 0; i < 13; ++i) {
        const auto campo = TCampoDadosGerais(int(TCampoDadosGerais::RecePrevAtua) + i);
        dados.DadosGerais.SetValor(campo, amostra.DadosGerais.Valor(campo));
    }
    dados.DemonstrativoFuncaoEducacao.CalculaDemonstrativoFuncaoEducacao(amostra.Arvore);
    TCentralDados central(&amostra.Arvore);
    TClsControleLeituraCriticas lidas;
    TValorIndicadores indicadores;
    TControleArquivoDeclaracao controle(amostra.Configuracao, {&amostra.Arvore, &dados, &central, &lidas});
    controle.Ambiente.Hoje = [] { return QDate(2021, 1, 20); };
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("M350760_2020_6.xml"));
    controle.SalvaArquivo(arquivo, indicadores);
    const QByteArray escrito = Le(arquivo);
    ASSERT_GT(escrito.count("<Coluna>"), 1000);

    TArvore arvore;
    arvore.ConfiguracaoSistema = &amostra.Configuracao;
    arvore.SetMetadados(&amostra.Metadados);
    TDadosDeclaracao dadosLidos;
    dadosLidos.Limpa();
    TCentralDados centralLida(&arvore);
    TClsControleLeituraCriticas lidasLidas;
    TControleArquivoDeclaracao leitor(amostra.Configuracao, {&arvore, &dadosLidos, &centralLida, &lidasLidas});
    leitor.Ambiente = controle.Ambiente;
    ASSERT_TRUE(leitor.ArquivoValido(arquivo, arvore.ConfiguracaoDeclaracao(), false)) << leitor.UltimoErro().toStdString();
    arvore.Inicializa(2020, 6, QStringLiteral("M"));
    arvore.InicializaPastas();
    ASSERT_TRUE(leitor.AbreArquivo(arquivo));
    EXPECT_EQ(dadosLidos.Instituicoes.Count(), 1);
    // Without the previous bimester's file the statement of the earlier period is marked missing.
    EXPECT_EQ(arvore.ConfiguracaoDeclaracao().ConsolidadoAnterior[1].SubFuncao, QStringLiteral("Erro"));
    // The statement's computed rows come from the folders, and the
    // complementary information gets its two sums of unpaid commitments, as
    // before every save.
    dadosLidos.DemonstrativoFuncaoEducacao.CalculaDemonstrativoFuncaoEducacao(arvore);
    for (int i = 0; i < arvore.Count(); ++i)
        if (TPasta *p = arvore.GetPasta(i); p && p->Idn_Tipo_Past() == QLatin1String("N"))
            if (const TPasta *q = amostra.Pasta(p->Cod_Past)) {
                p->InicializaSomatoriosDespesas(q->SomaDifEmpePagoProprias(), q->SomaDifEmpePagoFundeb());
                p->AtualizarSomatoriosInfCompl(QString());
            }
    const QString outro = dir.filePath(QStringLiteral("relido.xml"));
    leitor.SalvaArquivo(outro, indicadores);
    if (Le(outro) != escrito) {
        Grava(QDir::temp().filePath(QStringLiteral("amostra_escrita.xml")), escrito);
        Grava(QDir::temp().filePath(QStringLiteral("amostra_relida.xml")), Le(outro));
        ADD_FAILURE() << "the sample declaration did not round-trip";
    }
}

TEST(ControleArquivoDeclaracao, ADeclarationOfUnavailabilityHoldsOnlyItsGeneralData)
{
    TDeclaracaoPequena d;
    d.Arvore.ConfiguracaoDeclaracao().TipoDeclaracao = TTipoDeclaracao::tdDeclaracaoSemBalanco;
    d.Dados.DadosGerais.SetJustificativaSemBalanco(TTextoMemo(QStringLiteral("Sem balanço")));
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("M350760_2020_1.xml"));
    d.Controle()->SalvaArquivo(arquivo, d.Indicadores);
    TElementoXml raiz;
    QString erro;
    ASSERT_TRUE(LeDocumentoXml(Le(arquivo), raiz, erro));
    QStringList filhos;
    for (const TElementoXml &f : raiz.Filhos)
        filhos << f.Nome;
    EXPECT_EQ(filhos, (QStringList{"Configuracao", "Dados_Gerais", "Status_Leitura_Criticas", "Indicadores"}));
    const TElementoXml *dg = raiz.Filho(u"Dados_Gerais");
    EXPECT_EQ(dg->TextoFilho(u"Tipo_Declaracao"), QStringLiteral("2"));
    EXPECT_EQ(dg->Filho(u"Totais_Despesa"), nullptr);
    EXPECT_EQ(dg->Filhos.back().Nome, QStringLiteral("Administracao_Direta"));
    EXPECT_EQ(dg->Filhos.back().Filhos.size(), 5u);
    EXPECT_EQ(dg->TextoFilho(u"Justificativa_Sem_Balanco"), QStringLiteral("Sem balanço\n"));

    TDeclaracaoPequena lida(false);
    Abre(lida, arquivo);
    EXPECT_TRUE(DeclaracaoIndisponibilidade);
    EXPECT_EQ(lida.Dados.DadosGerais.JustificativaSemBalanco().Texto(), QStringLiteral("Sem balanço"));
    EXPECT_EQ(lida.Dados.AdministracaoDireta.Nome(), QStringLiteral("Prefeitura Municipal"));
    EXPECT_EQ(lida.Dados.Instituicoes.Count(), 0);
    EXPECT_EQ(lida.CentralDados.GetListaRemuneracoesProfissionais(1)->Count(), 0);
    DeclaracaoIndisponibilidade = false;
}

TEST(ControleArquivoDeclaracao, ANewBimesterTakesThePreviousFileButNotItsRectification)
{
    QTemporaryDir dir;
    const QString primeiro = dir.filePath(QStringLiteral("M350760_2020_1.xml"));
    TDeclaracaoPequena b1;
    auto r = std::make_unique<TRemuneracaoProfissional>();
    r->SetId(3);
    r->SetMes(QStringLiteral("02"));
    r->SetNome(QStringLiteral("Professora de fevereiro"));
    r->SetVencimentoBase(TMoeda::DeInteiro(2000));
    r->SetVencimentoTotal(TMoeda::DeInteiro(2000));
    b1.CentralDados.ListaRemuneracoesProfissionais()->Add(std::move(r));
    b1.Controle()->SalvaArquivo(primeiro, b1.Indicadores);

    TDeclaracaoPequena b2(false, 2);
    auto c = b2.Controle();
    ASSERT_TRUE(c->ArquivoValido(primeiro, b2.Arvore.ConfiguracaoDeclaracao(), true));
    b2.Arvore.ArquivoAnterior = true;
    ASSERT_TRUE(c->AbreArquivo(primeiro));
    const TDadosGerais &dg = b2.Dados.DadosGerais;
    EXPECT_EQ(dg.Governante().Nome(), b1.Dados.DadosGerais.Governante().Nome());
    EXPECT_EQ(dg.DeclaracaoRetificadora(), TDadosGerais::RetificadoraNenhuma);
    EXPECT_TRUE(dg.JustificativaRetificacao().Vazio());
    EXPECT_TRUE(dg.NumeroReciboAnoAnterior().isEmpty());
    // February's records are carried into March and April.
    for (int mes : {3, 4}) {
        const TListaRemuneracaoProfissional *l = b2.CentralDados.GetListaRemuneracoesProfissionais(mes);
        ASSERT_EQ(l->Count(), 1) << mes;
        EXPECT_EQ(l->GetItem(0)->nome(), QStringLiteral("Professora de fevereiro"));
        EXPECT_EQ(l->GetItem(0)->mes(), QStringLiteral("%1").arg(mes, 2, 10, QChar(u'0')));
    }
    EXPECT_EQ(b2.CentralDados.GetListaRemuneracoesProfissionais(1)->Count(), 0);
    // The earlier months take their totals from the first bimester's file.
    EXPECT_EQ(b2.CentralDados.GetListaRemuneracoesProfissionais(1)->totalRemuneracao(), TMoeda::DeUnidades(42345000));
    EXPECT_EQ(b2.CentralDados.GetListaRemuneracoesProfissionais(2)->totalRemuneracao(), TMoeda::DeInteiro(2000));
    EXPECT_EQ(b2.Arvore.ConfiguracaoDeclaracao().ConsolidadoAnterior[0].SubFuncao, QStringLiteral("116 - TRUV"));
    EXPECT_TRUE(b2.Arvore.ConfiguracaoDeclaracao().Arquivo.isEmpty());
}

TEST(ControleArquivoDeclaracao, ADamagedEarlierBimesterFileIsTakenAsMissing)
{
    QTemporaryDir dir;
    TDeclaracaoPequena b3(true, 3);
    const QString terceiro = dir.filePath(QStringLiteral("M350760_2020_3.xml"));
    b3.Controle()->SalvaArquivo(terceiro, b3.Indicadores);
    Grava(dir.filePath(QStringLiteral("M350760_2020_1.xml")), "<Orvak><Configuracao>");
    // The second bimester's totals: a month of the period and a month out of range are ignored.
    QByteArray segundo = Le(Esperado);
    segundo = Troca(segundo, "<Mes>01</Mes>", "<Mes>13</Mes>");
    segundo = Troca(segundo, "<Mes>02</Mes>", "<Mes>05</Mes>");
    Grava(dir.filePath(QStringLiteral("M350760_2020_2.xml")), segundo);

    TDeclaracaoPequena lida(false, 3);
    Abre(lida, terceiro);
    EXPECT_EQ(lida.Arvore.ConfiguracaoDeclaracao().ConsolidadoAnterior[0].SubFuncao, QStringLiteral("116 - TRUV"));
    EXPECT_EQ(lida.CentralDados.GetListaRemuneracoesProfissionais(5)->Count(), 2);
    EXPECT_EQ(lida.CentralDados.GetListaRemuneracoesProfissionais(5)->totalRemuneracao(), TMoeda::DeUnidades(42345000));
    EXPECT_EQ(lida.LeituraCriticas.Count(), 2);

    // Without the second bimester's file the statement of the earlier period is marked missing.
    QFile::remove(dir.filePath(QStringLiteral("M350760_2020_2.xml")));
    TDeclaracaoPequena semAnterior(false, 3);
    Abre(semAnterior, terceiro);
    EXPECT_EQ(semAnterior.Arvore.ConfiguracaoDeclaracao().ConsolidadoAnterior[1].SubFuncao, QStringLiteral("Erro"));
}

TEST(ControleArquivoDeclaracao, AMergeReplacesOnlyTheChosenParts)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("M350760_2020_1.xml"));
    Grava(arquivo, Troca(Le(Esperado).replace("<Valor>1234567,89</Valor>", "<Valor>5</Valor>"), "<Valor>42</Valor>",
                         "<Valor>43</Valor>"));
    TDeclaracaoPequena d;
    TPasta *receita = d.Arvore.GetPasta(d.Arvore.IndexOfCodPast(2));
    TPasta *despesa = d.Arvore.GetPasta(d.Arvore.IndexOfCodPast(4));
    receita->SetItemValue(0, 3, QStringLiteral("8"));
    TTipoPastas s;
    s.PastaReceitaDireta = true;
    d.Arvore.SetDataChanged(false);
    d.Controle()->IncorporarDados(arquivo, s);
    EXPECT_EQ(receita->GetItemText(0, 1), QStringLiteral("5"));
    EXPECT_EQ(receita->GetItemText(0, 3), QString()) << "the chosen folder is emptied first";
    EXPECT_EQ(despesa->GetItemText(0, 3), QStringLiteral("42"));
    EXPECT_TRUE(d.Arvore.DataChanged());

    // Confirm mode: answering "none" to the first unregistered institution asks nothing more.
    QByteArray duas = Le(Esperado);
    const qsizetype i = duas.indexOf("   <Instituicao>"), f = duas.indexOf("</Instituicao>") + 15;
    QByteArray outra = duas.mid(i, f - i);
    outra.replace("Autarquia de Ensino", "Fundação de Ensino");
    duas.insert(f, outra);
    Grava(arquivo, duas);
    TDeclaracaoPequena vazia(false);
    TInteracaoGravada interacao;
    TInteracaoInstalada instalada(interacao);
    interacao.Responde(TResultadoModal::mrCancelar);
    s = TTipoPastas();
    s.InstAdmIndireta = TTemp::ttConfirm_Create;
    s.PastaDespesaIndireta = true;
    vazia.Controle()->IncorporarDados(arquivo, s);
    EXPECT_EQ(interacao.Registros().size(), 1u);
    EXPECT_EQ(vazia.Dados.Instituicoes.Count(), 0);
    // "Todos" creates the first one and every later one without asking.
    TDeclaracaoPequena outraVazia(false);
    interacao.Limpa();
    interacao.Responde(TResultadoModal::mrTodos);
    outraVazia.Controle()->IncorporarDados(arquivo, s);
    EXPECT_EQ(interacao.Registros().size(), 1u);
    ASSERT_EQ(outraVazia.Dados.Instituicoes.Count(), 2);
    EXPECT_EQ(outraVazia.Arvore.GetNodo(outraVazia.Arvore.GetIndexOfNodo(outraVazia.Dados.Instituicoes.GetInstituicao(1)))->Num_Nive(), 2);
    TPasta *inst = outraVazia.Arvore.GetPasta(outraVazia.Arvore.GetIndexOfNodo(outraVazia.Dados.Instituicoes.GetInstituicao(1)) + 1);
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->GetItemText(1, 1), QStringLiteral("99,99"));
}
