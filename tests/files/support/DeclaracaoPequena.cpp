/*
 * Builds a small 2020 declaration in memory and, on request, fills it with fixed values for tests
 * that write or process it. The metadata is loaded first, the tree is then initialised from it,
 * and the declaration data is connected to that tree before any value is set. The writer and the
 * controller receive pointers to these same members, so the fixture must outlive them. Both also
 * get a fixed current date, which keeps their results independent of the day the tests run.
 */
#include "DeclaracaoPequena.h"

#include "files/EscritorDeclaracao.h"
#include "model/cInstituicao.h"
#include "model/cPasta.h"
#include "support/declaracao/ArvoreTeste.h"
#include "common/VariantGrid.h"

using namespace ArvoreTeste;

namespace {

void LojaPequena(TMetadadosPastaMemoria &m)
{
    // The fourth argument is the folder code, which the items and columns below refer to.
    m.AdicionaPasta(Pasta("D", 1, 2, 2, "E", QStringLiteral("Receitas"), QStringLiteral("R"), QStringLiteral("RE")));
    m.AdicionaPasta(Pasta("D", 2, 2, 3, "E", QStringLiteral("Despesas"), QStringLiteral("D"), QStringLiteral("DE")));
    // The ampersand and angle brackets put characters that markup has to escape into a folder
    // name.
    m.AdicionaPasta(Pasta("D", 3, 3, 4, "E", QStringLiteral("Ensino & <Fundamental>"), QStringLiteral("D"),
                          QStringLiteral("DE")));
    m.AdicionaPasta(Pasta("D", 4, 2, 5, "N", QStringLiteral("Informações Complementares")));
    m.AdicionaPasta(Pasta("D", 5, 2, 6, "E", QStringLiteral("Marcada"), QStringLiteral("D"), QStringLiteral("DE")));
    m.AdicionaPasta(Pasta("A", 1, 2, 7, "C", QStringLiteral("Consolidada")));
    m.AdicionaPasta(Pasta("I", 1, 3, 10, "E", QStringLiteral("Despesas da Instituição")));
    // These four folders share one layout; folders 5, 6 and 7 get their own below.
    for (int past : {2, 3, 4, 10}) {
        const int b = past * 100;
        // Item codes are the folder code times 100 plus a running number. In folder 2, item 201 is
        // the parent of 202 and 203, and 204 stands alone.
        Item(m, past, b + 1, QStringLiteral("2"), 1, 0, 0);
        Item(m, past, b + 2, QStringLiteral("21"), 2, 1, b + 1);
        Item(m, past, b + 3, QStringLiteral("22"), 3, 1, b + 1);
        Item(m, past, b + 4, QStringLiteral("3"), 4, 0, 0);
        m.AdicionaColuna({2020, past, 1, QStringLiteral("Empenhada"), 1, QStringLiteral("DE")});
        m.AdicionaColuna({2020, past, 2, QStringLiteral("Liquidada"), 2, QStringLiteral("DL")});
    }
    Item(m, 5, 501, QStringLiteral("411"), 1, 0, 0);
    Item(m, 5, 502, QStringLiteral("7"), 2, 0, 0);
    m.AdicionaColuna({2020, 5, 1, QStringLiteral("Valor"), 1, QStringLiteral("OU")});
    // Nineteen items, the last with display code "11".
    for (int k = 0; k < 19; ++k)
        Item(m, 6, 601 + k, k == 18 ? QStringLiteral("11") : QStringLiteral("%1").arg(k + 50), k + 1, 0, 0);
    m.AdicionaColuna({2020, 6, 1, QStringLiteral("Empenhada"), 1, QStringLiteral("DE")});
    m.AdicionaColuna({2020, 6, 2, QStringLiteral("Liquidada"), 2, QStringLiteral("DL")});
    Item(m, 7, 701, QStringLiteral("2"), 1, 0, 0);
    m.AdicionaColuna({2020, 7, 1, QStringLiteral("Empenhada"), 1, QStringLiteral("DE")});
}

}  // namespace

TDeclaracaoPequena::TDeclaracaoPequena(bool Preenchida, int Periodo)
    : Configuracao(2020, Periodo, QStringLiteral("B"), QStringLiteral("M"))
{
    LojaPequena(Metadados);
    Configuracao.VersaoSistema = QStringLiteral("2.0.0.25");
    Configuracao.Versao = QStringLiteral("2.0.0.25");
    // The tree receives the addresses of the configuration and the metadata, and both must be in
    // place before Inicializa and InicializaPastas run.
    Arvore.ConfiguracaoSistema = &Configuracao;
    Arvore.SetMetadados(&Metadados);
    TConfiguracaoDeclaracao &cd = Arvore.ConfiguracaoDeclaracao();
    cd.InstituicaoAdministracaoIndireta = true;
    cd.EnteFederado->Dados = std::make_unique<TDadosEnteFederado>();
    // PreencheVerificacao dereferences this list without a check, so it is created even for a
    // declaration that stays empty.
    cd.EnteFederado->Dados->CriticasInibidas = std::make_unique<TListaCriticaInibida>();
    Arvore.Inicializa(2020, Periodo, QStringLiteral("M"));
    Arvore.InicializaPastas();
    Dados.Limpa();
    Dados.Conecta(&Arvore);
    // Every declaration names its entity.
    Dados.DadosGerais.SetUF({QStringLiteral("35"), QStringLiteral("São Paulo")});
    Dados.DadosGerais.SetMunicipio({QStringLiteral("350760"), QStringLiteral("Bragança Paulista")});
    cd.EnteFederado->Cod_UF = 35;
    cd.EnteFederado->Cod_Muni = 350760;
    cd.EnteFederado->Nom_UF = QStringLiteral("São Paulo");
    cd.EnteFederado->Sig_UF = QStringLiteral("SP");
    cd.EnteFederado->Nom_Muni = QStringLiteral("Bragança Paulista");
    // Indicators count from 1 and are named in groups of ten: 1 is "1.1", 10 is "1.10" and 11 is
    // "2.1". The amounts start negative, the first being 123456789 - 50000000000 = -49876543211
    // units. The 64-bit cast comes before the product, which would overflow a 32-bit int from the
    // eighteenth indicator on.
    for (int i = 1; i <= TValorIndicadores::Total; ++i)
        Indicadores[i] = {QStringLiteral("%1.%2").arg((i - 1) / 10 + 1).arg((i - 1) % 10 + 1),
                          TMoeda::DeUnidades(std::int64_t(i) * 123456789 - 50000000000)};
    if (Preenchida)
        Preenche();
}

TFontesDeclaracao TDeclaracaoPequena::Fontes()
{
    // These are addresses of the fixture's own members, so later changes to the declaration are
    // visible through them.
    return {&Arvore, &Dados, &CentralDados, &LeituraCriticas};
}

std::unique_ptr<TControleArquivoDeclaracao> TDeclaracaoPequena::Controle()
{
    // The caller owns the controller, but the controller works on this fixture's configuration and
    // data.
    auto c = std::make_unique<TControleArquivoDeclaracao>(Configuracao, Fontes());
    c->Ambiente.Hoje = [] { return QDate(2020, 3, 15); };
    return c;
}

QByteArray TDeclaracaoPequena::Arquivo()
{
    TAmbienteGravacao ambiente;
    // This is the same date that Controle uses, so dates from either route agree.
    ambiente.Hoje = [] { return QDate(2020, 3, 15); };
    return EscreveDeclaracao(Fontes(), Configuracao, Indicadores, ambiente);
}

void TDeclaracaoPequena::Preenche()
{
    PreencheVerificacao();

    TDadosGerais &dg = Dados.DadosGerais;
    // The loop relies on thirteen consecutive enumerators starting at RecePrevAtua. Each field
    // gets a different amount, from 1234567895123 to 16049382576599 units, so swapped fields are
    // noticeable.
    for (int i = 0; i < 13; ++i)
        dg.SetValor(TCampoDadosGerais(int(TCampoDadosGerais::RecePrevAtua) + i),
                    TMoeda::DeUnidades(std::int64_t(i + 1) * 1234567890123 + 5000));
    TDadosResponsavel &g = dg.Governante();
    g.SetNome(QStringLiteral("José da Silva & Filhos <Prefeito>"));
    g.SetCPF(QStringLiteral("12345678909"));
    g.SetEndereco(QStringLiteral("Rua \"Direita\""));
    g.SetNumero(QStringLiteral("100"));
    g.SetBairro(QStringLiteral("Centro"));
    // Code and description both hold the code here, unlike the entity set in the constructor,
    // where the second part is the name.
    g.SetUF({QStringLiteral("35"), QStringLiteral("35")});
    g.SetCidade({QStringLiteral("350760"), QStringLiteral("350760")});
    g.SetCEP(QStringLiteral("12900000"));
    g.SetTelefone(QStringLiteral("1140330000"));
    g.SetEmail(QStringLiteral("prefeito@braganca.sp.gov.br"));
    dg.ContadorGeral().SetNome(QStringLiteral("Maria Contadora"));
    dg.SetNumeroReciboAnoAnterior(QStringLiteral("1234567"));
    dg.SetDeclaracaoRetificadora(TDadosGerais::RetificadoraSim);
    // The text contains a line break and a semicolon, which a writer must not mistake for the end
    // of a field or record.
    dg.SetJustificativaRetificacao(TTextoMemo(QStringLiteral("Primeira linha\r\nSegunda; linha")));

    TDadosAdministracaoDireta &ad = Dados.AdministracaoDireta;
    ad.SetNome(QStringLiteral("Prefeitura Municipal"));
    ad.SetCNPJ(QStringLiteral("46352746000165"));
    ad.SetTelefone(QStringLiteral("1140330001"));
    ad.SetEmail(QStringLiteral("pm@braganca.sp.gov.br"));

    auto inst = std::make_unique<TInstituicao>();
    inst->SetNum_Nive(2);
    inst->SetNom_Inst(QStringLiteral("Autarquia de Ensino"));
    inst->Cod_Inst = 2;
    inst->Num_Cnpj = QStringLiteral("11222333000181");
    inst->Nom_Resp = QStringLiteral("Ana Responsável");
    inst->Num_Tele = QStringLiteral("1140330002");
    inst->Des_Emai = QStringLiteral("autarquia@braganca.sp.gov.br");
    inst->Idn_Dire_Indi = QStringLiteral("I");
    // The plain pointer is taken before the move because inst is null afterwards. The tree then
    // owns the institution, and the list only refers to it.
    TInstituicao *ptr = inst.get();
    Arvore.InsereInstituicao(std::move(inst));
    Dados.Instituicoes.Adiciona(ptr);

    // The search needs the code and the direct or indirect side to match, and it loads the sheet
    // lists before the folder is handed out. It returns null when nothing matches, and the calls
    // below dereference the result at once, so the folders must exist.
    auto pasta = [this](int cod, bool indireta = false) {
        for (int i = 0; i < Arvore.Count(); ++i)
            if (TPasta *p = Arvore.GetPasta(i); p && p->Cod_Past == cod && (p->Idn_Dire_Indi == QLatin1String("I")) == indireta) {
                p->CarregaListasPlanilha();
                return p;
            }
        return static_cast<TPasta *>(nullptr);
    };
    // Column comes first, then item, both counted from zero, so this fills the first column of
    // display code "21".
    pasta(2)->SetItemValue(0, 1, QStringLiteral("1234567,89"));
    pasta(2)->SetItemValue(1, 2, QStringLiteral("0,5"));
    pasta(4)->SetItemValue(0, 3, QStringLiteral("42"));
    pasta(5)->SetItemValue(0, 0, QStringLiteral("7,25"));
    // Index 18 is the nineteenth item, the one with display code "11". It holds an explicit zero,
    // which is different from an empty cell.
    pasta(6)->SetItemValue(1, 18, QStringLiteral("0"));
    pasta(10, true)->SetItemValue(1, 1, QStringLiteral("99,99"));

    TDadosDemonstrativoFuncaoEducacao &dem = Dados.DemonstrativoFuncaoEducacao;
    // The first free row comes after the fixed and the calculated ones. Writing to livre + 1
    // leaves that row blank, and column 2 is skipped as well, so the data has gaps.
    const int livre = dem.Planilha().FixedRows() + TDadosDemonstrativoFuncaoEducacao::LinhasCalculadas;
    dem.Planilha().SetCells(0, livre + 1, QStringLiteral("Outra subfunção"));
    dem.Planilha().SetCells(1, livre + 1, QStringLiteral("1.000,00"));
    dem.Planilha().SetCells(3, livre + 1, QStringLiteral("-2,5"));

    TDadosDeclaracaoResponsabilidade &r = Dados.DeclaracaoResponsabilidade;
    r.SetDiferencasMetodologia(TTextoMemo(QStringLiteral("Nenhuma diferença")));
    r.SetCertidaoTC(true);
    r.SetNotaRodapeFUNDEB(TTextoMemo(QStringLiteral("Nota FUNDEB")));

    // The parts are a half and two quarters of the base, by integer division. They add up to the
    // total only if base is divisible by 4: 12345000 gives 6172500 + 3086250 + 3086250.
    auto registro = [this](int id, const QString &mes, const QString &nome, std::int64_t base) {
        auto rp = std::make_unique<TRemuneracaoProfissional>();
        rp->SetId(id);
        rp->SetMes(mes);
        rp->SetCpf(QStringLiteral("12345678909"));
        rp->SetNome(nome);
        rp->SetIdEscola(QStringLiteral("35000001"));
        rp->SetCargaHoraria(QStringLiteral("40"));
        rp->SetIdTipoCategoria(QStringLiteral("1"));
        rp->SetIdCategoria(QStringLiteral("2"));
        rp->idSituacao = QStringLiteral("1");
        rp->SetVencimentoBase(TMoeda::DeUnidades(base));
        rp->SetVencimentoFUNDEB60(TMoeda::DeUnidades(base / 2));
        rp->SetVencimentoFUNDEB40(TMoeda::DeUnidades(base / 4));
        rp->SetVencimentoOutros(TMoeda::DeUnidades(base / 4));
        rp->SetVencimentoTotal(TMoeda::DeUnidades(base));
        CentralDados.ListaRemuneracoesProfissionais()->Add(std::move(rp));
    };
    // The month is the first of the chosen period, padded to two digits, so 1 becomes "01". The
    // list must not be empty.
    const QString mes = QStringLiteral("%1").arg(Configuracao.AnoPeriodo->ListaMesesPeriodo.front(), 2, 10, QChar(u'0'));
    registro(1, mes, QStringLiteral("Professora Um"), 12345000);
    registro(2, mes, QStringLiteral("Professor Dois"), 30000000);

    // These pairs of rule and condition are the same two that PreencheVerificacao puts in the
    // suppressed list.
    LeituraCriticas.AtualizarStatus(530, 1, true);
    LeituraCriticas.AtualizarStatus(812, 2, true);
}

void TDeclaracaoPequena::PreencheVerificacao()
{
    TConfiguracaoDeclaracao &cd = Arvore.ConfiguracaoDeclaracao();
    cd.ResumoCriticas = {3, 1, 2};
    // Clearing first means a repeated call does not add the two entries again.
    cd.EnteFederado->Dados->CriticasInibidas->Limpa();
    for (auto [crit, cond] : {std::pair{530, 1}, std::pair{812, 2}}) {
        auto c = std::make_unique<TCriticaInibida>();
        c->Num_Ano = 2020;
        c->Num_Peri = 1;
        c->Num_Crit = crit;
        c->Num_Cond = cond;
        // The list takes ownership, so c is empty after this line and each pass creates a new
        // entry.
        cd.EnteFederado->Dados->CriticasInibidas->Adiciona(std::move(c));
    }
}
