/*
 * Calls the controller's single checks directly and reads back the status, text and target they
 * leave in a rule row. Loja describes a small tree in memory; SetUp builds it, adds one
 * institution, keeps pointers to five folders, loads a short rule table and runs once so that the
 * controller knows the tree. A test then types cells with Poe, makes a row with Critica, passes it
 * to a check and looks at the result. The same row can be passed again after a cell changes.
 */
#include "validation/ControleCriticas_Mun.h"

#include "common/Tipos.h"
#include "common/Utils.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "model/cInstituicao.h"
#include "model/cMetadadosPasta.h"
#include "model/cPasta.h"
#include "table/FonteTabela.h"
#include "table/TabelaDados.h"
#include "validation/UClsControleLeituraCriticas.h"

#include "support/declaracao/ArvoreTeste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ArvoreTeste;

namespace {

const char *const Cabecalho =
    "NUM_CRIT:i4\tNUM_COND:i4\tNUM_ANO:i4\tNUM_PERI:i4\tNOM_CRIT:string.uni(500)\tIDN_TIPO:string(1)\t"
    "VAL_MARG_ERRO:fixed(5,2)\tVAL_REFE:fixed(14,2)\tIDN_TIPO_COND:string(1)\tDES_COLU:string.uni(100)\t"
    "DES_TEST:string.uni(500)\tDES_COND:string.uni(500)\tDES_MENS_ERRO:string.uni(2000)\n";

// Rule rows used below: number, condition, margin, reference, message.
const char *const Linhas[][5] = {
    {"140", "1", "", "", "Total não informado."},
    {"140", "2", "0.5", "", "Total menor que metade."},
    {"151", "1", "", "", "Valores diferentes."},
    {"205", "1", "1", "", "Previsão %p maior que %p."},
    {"205", "3", "1", "", "Conta sem previsão."},
    {"210", "1", "", "", "Conta não informada."},
    {"210", "2", "", "", "Conta não informada."},
    {"270", "1", "1", "", "A menor que B."},
    {"270", "2", "1", "", "A maior que B."},
    {"360", "1", "1", "", "Despesa menor."},
    {"385", "1", "", "", "Conta %p informada em %p%p."},
    {"405", "1", "", "", "Conta %p duplicada%p."},
    {"405", "2", "", "", "Conta %p diferente%p."},
    {"633", "1", "", "10", "Despesa por habitante baixa."},
    {"110", "1", "", "", "Preencha os seguintes campos dos dados do Prefeito: %p."},
    {"110", "3", "", "", "O CPF informado nos dados do Prefeito é inválido."},
};

QString Tabela(const QTemporaryDir &dir)
{
    QString fonte = QString::fromUtf8(Cabecalho);
    // %d is no argument marker for QString::arg and stays in the stored title, to be replaced with
    // a year later: rule 140 gets "Título 140 de %d". The five texts go in together in one pass,
    // so the %p in a message survives too. Type P makes a failure pending.
    for (const auto &l : Linhas)
        fonte += QStringLiteral("%1\t%2\t2020\t1\tTítulo %1 de %d\t1\t%3\t%4\tP\t\t\t\t%5\n")
                     .arg(l[0], l[1], l[2], l[3], QString::fromUtf8(l[4]));
    const QString arquivo = dir.filePath(QStringLiteral("ME_Criticas_Teste.xml"));
    LeFonteTabelaTexto(fonte, QStringLiteral("ME_Criticas_Teste"), dir.path())->SaveToFile(arquivo);
    return arquivo;
}

QString V(const char *texto) { return QString::fromUtf8(texto); }

// Revenue entry (10) and consolidated (11) folders, an expense entry folder
// shown as "99" (20) and its consolidated folder (21), and the revenue folder
// of the indirect administration (30).
TMetadadosPastaMemoria Loja()
{
    TMetadadosPastaMemoria m;
    m.AdicionaPasta(Pasta("D", 1, 2, 10, "E", QStringLiteral("Receitas"), "R"));
    m.AdicionaPasta(Pasta("D", 2, 2, 11, "C", QStringLiteral("Receita Consolidada"), "R"));
    auto despesa = Pasta("D", 3, 2, 20, "E", QStringLiteral("Despesas"), "D");
    despesa.Cod_Exib = QStringLiteral("99");
    m.AdicionaPasta(despesa);
    m.AdicionaPasta(Pasta("D", 4, 2, 21, "C", QStringLiteral("Despesa Consolidada"), "D"));
    m.AdicionaPasta(Pasta("I", 1, 3, 30, "E", QStringLiteral("Receitas da Instituição"), "R"));
    // Accumulator 5 totals the four accounts, as in every revenue folder.
    for (int past : {10, 11, 30}) {
        // Poe addresses items by position from 0, so item 1 here is position 0. Items 3 and 4
        // repeat one account code so that the readers have something to add up.
        Item(m, past, 1, QStringLiteral("41112040000"), 1, 0, 0);
        Item(m, past, 2, QStringLiteral("41112010000"), 2, 0, 0);
        Item(m, past, 3, QStringLiteral("41721010200"), 3, 0, 0);
        Item(m, past, 4, QStringLiteral("41721010200"), 4, 0, 0);
        // Position 0 is the forecast column PA, position 1 the realized column RR.
        m.AdicionaColuna({2020, past, 1, QStringLiteral("Prevista"), 1, QStringLiteral("PA")});
        m.AdicionaColuna({2020, past, 2, QStringLiteral("Realizada"), 2, QStringLiteral("RR")});
        m.AdicionaAcumulador({2020, 1, past, 5, QStringLiteral("Total"), {}, 1});
    }
    // Added once, outside the folder loop: the formula names the accumulator and not a folder, so
    // the three revenue folders use the same four lines.
    for (int k = 1; k <= 4; ++k)
        m.AdicionaFormula({5, QStringLiteral("+"), k, k});
    for (int past : {20, 21}) {
        // Item numbers follow the folder, 2001 and 2002 or 2101 and 2102, so they do not meet the
        // revenue items 1 to 4.
        const int b = past * 100;
        Item(m, past, b + 1, QStringLiteral("33000000000"), 1, 0, 0);
        Item(m, past, b + 2, QStringLiteral("34000000000"), 2, 0, 0);
        m.AdicionaColuna({2020, past, 1, QStringLiteral("Empenhada"), 1, QStringLiteral("DE")});
        m.AdicionaColuna({2020, past, 2, QStringLiteral("Liquidada"), 2, QStringLiteral("DL")});
        m.AdicionaColuna({2020, past, 3, QStringLiteral("Paga"), 3, QStringLiteral("DP")});
    }
    return m;
}

struct TOperacoes : ::testing::Test {
    QTemporaryDir dir;
    TConfiguracaoSistema config{2020, 1, QStringLiteral("B"), QStringLiteral("M")};
    TClsControleLeituraCriticas marcas;
    TControleCriticas_Mun controle;
    TDadosDeclaracao dados;
    TMetadadosPastaMemoria loja = Loja();
    TArvore arvore;
    TPasta *receita = nullptr, *receitaC = nullptr, *despesa = nullptr, *despesaC = nullptr, *indireta = nullptr;

    void SetUp() override
    {
        DeclaracaoIndisponibilidade = false;
        arvore.ConfiguracaoSistema = &config;
        arvore.SetMetadados(&loja);
        // Folder 30 belongs to an institution, so the indirect administration is switched on
        // before the tree is built, and an institution is inserted before the folder is looked up.
        arvore.ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
        arvore.Inicializa(2020, 1, QStringLiteral("M"));
        arvore.InicializaPastas();
        auto inst = std::make_unique<TInstituicao>();
        inst->SetNom_Inst(QStringLiteral("Fundação Educacional"));
        inst->Cod_Inst = 2;
        inst->SetNum_Nive(2);
        ASSERT_GT(arvore.InsereInstituicao(std::move(inst)), 0);
        // 35 is São Paulo; with 53, the Federal District, some checks would be skipped.
        arvore.ConfiguracaoDeclaracao().EnteFederado->Cod_UF = 35;
        const auto pasta = [&](int cod) {
            TPasta *p = arvore.GetPasta(arvore.IndexOfCodPast(cod));
            p->CarregaListasPlanilha();
            return p;
        };
        receita = pasta(10);
        receitaC = pasta(11);
        despesa = pasta(20);
        despesaC = pasta(21);
        indireta = pasta(30);
        controle.ConfiguracaoSistema = &config;
        controle.ControleLeituraCriticas = &marcas;
        controle.DadosDeclaracao = &dados;
        controle.CarregaTestesCriticas(Tabela(dir));
        // Comes after the configuration, marks, declaration and table are set. The findings of
        // this run are not used, since the tests build their own rows.
        controle.Execute(&arvore, nullptr);  // binds the tree
    }
    void TearDown() override { DeclaracaoIndisponibilidade = false; }
    // Sets the identity of a row, with period 1 as in the configuration. Message, margin and
    // reference are not given here but come from the loaded table, so a rule and condition used in
    // a test needs its row in Linhas.
    TCritica Critica(int codigo, int condicao)
    {
        TCritica c(&marcas);
        c.Codigo = codigo;
        c.NumeroCondicao = condicao;
        c.Peri = 1;
        c.Titulo = controle.ObtemNomeCritica(codigo);
        return c;
    }
    // Column and item are positions from 0, not codes: (1, 2) in a revenue folder is RR of the
    // third item.
    static void Poe(TPasta *p, int coluna, int item, const char *valor) { p->SetItemValue(coluna, item, V(valor)); }
    void Inibe(int crit, int cond)
    {
        auto c = std::make_unique<TCriticaInibida>();
        c->Num_Crit = crit;
        c->Num_Cond = cond;
        arvore.ConfiguracaoDeclaracao().EnteFederado->Dados->CriticasInibidas->Adiciona(std::move(c));
    }
};

}  // namespace

TEST_F(TOperacoes, AccountReadersSumRepeatedCodesAndNeedTheColumn)
{
    // Positions 2 and 3 share one account code: 10,50 + 2,25 = 12,75.
    Poe(receitaC, 1, 2, "10,5");
    Poe(receitaC, 1, 3, "2,25");
    EXPECT_EQ(TControleCriticas::ObtemValorDaConta(receitaC, "RR", "41721010200"), *TMoeda::Le(u"12,75"));
    // An absent column, an unknown account and a null folder each give zero instead of an error.
    EXPECT_EQ(TControleCriticas::ObtemValorDaConta(receitaC, "DE", "41721010200"), TMoeda());
    EXPECT_EQ(TControleCriticas::ObtemValorDaConta(receitaC, "RR", "49999999999"), TMoeda());
    EXPECT_EQ(TControleCriticas::ObtemValorDaConta(nullptr, "RR", "41721010200"), TMoeda());
    // Accumulator 5 adds the four items, and the two left empty add nothing. No accumulator 4 is
    // defined, which gives zero.
    EXPECT_EQ(TControleCriticas::ObtemValorDoAcumulador(receitaC, "RR", 5), *TMoeda::Le(u"12,75"));
    EXPECT_EQ(TControleCriticas::ObtemValorDoAcumulador(receitaC, "RR", 4), TMoeda());
    Poe(despesa, 0, 0, "3");
    Poe(despesa, 1, 0, "2");
    Poe(despesa, 2, 0, "1");
    const auto v = TControleCriticas::ObtemValoresDespesaConta("33000000000", despesa);
    EXPECT_EQ(v.DE, TMoeda::DeInteiro(3));
    EXPECT_EQ(v.DP, TMoeda::DeInteiro(1));
    EXPECT_EQ(TControleCriticas::ObtemValoresDespesaConta("33000000000", receita).DE, TMoeda());
}

TEST_F(TOperacoes, ContaReceitaInformadaFailsForEveryCondition)
{
    for (int condicao : {1, 2}) {
        TCritica c = Critica(210, condicao);
        controle.VerificaContaReceitaInformada(c, "41112040000");
        EXPECT_EQ(c.Status, TCriticaStatus::csPendente);
        EXPECT_EQ(c.TargetFocus.TargetType, TTargetType::ttPasta);
        // The value is read from the consolidated folder, but the target is the entry folder,
        // where the account is typed.
        EXPECT_EQ(c.TargetFocus.Nodo, receita);
        EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("41112040000"));
        EXPECT_EQ(c.TargetFocus.Coluna, QStringLiteral("RR"));
    }
    Poe(receitaC, 1, 0, "1");
    TCritica c = Critica(210, 1);
    controle.VerificaContaReceitaInformada(c, "41112040000");
    EXPECT_EQ(c.Status, TCriticaStatus::csOk);
}

TEST_F(TOperacoes, TotalInformadoDespesa)
{
    // Condition 1 tests its data first: a suppressed rule with a value stays ok.
    Inibe(140, 1);
    dados.DadosGerais.SetValor(TCampoDadosGerais::DespEmpe, TMoeda::DeInteiro(100));
    TCritica c1 = Critica(140, 1);
    controle.VerificaTotalInformadoDespesa(c1, 2020, TCampoDadosGerais::DespEmpe, "DE");
    EXPECT_EQ(c1.Status, TCriticaStatus::csOk);
    EXPECT_EQ(c1.Titulo, QStringLiteral("Título 140 de 2020"));

    // Condition 2: (S x 0,5) rounded must not exceed the typed total.
    Poe(despesaC, 0, 0, "150,0001");
    // The sum is 200,0001 and half of it 100,00005. Below, 50,0002 raises the sum to 200,0003 and
    // the half to 100,00015, which stays above 100 when rounded to four decimals.
    Poe(despesaC, 0, 1, "50");
    TCritica c2 = Critica(140, 2);
    controle.VerificaTotalInformadoDespesa(c2, 2020, TCampoDadosGerais::DespEmpe, "DE");
    EXPECT_EQ(c2.Status, TCriticaStatus::csOk);  // 100,00005 rounds to 100,0000
    Poe(despesaC, 0, 1, "50,0002");
    controle.VerificaTotalInformadoDespesa(c2, 2020, TCampoDadosGerais::DespEmpe, "DE");
    EXPECT_EQ(c2.Status, TCriticaStatus::csPendente);
    EXPECT_EQ(c2.Texto, QStringLiteral("Total menor que metade."));
    EXPECT_EQ(c2.TargetFocus.TargetType, TTargetType::ttWinControl);
    EXPECT_EQ(c2.TargetFocus.Campo, int(TCampoDadosGerais::DespEmpe));
    // A total typed in the general data belongs to no folder, so the target is that node of the
    // tree and the field within it.
    EXPECT_EQ(c2.TargetFocus.Nodo, arvore.GetNodo(TTipoNodo::tnDadosGerais));
}

TEST_F(TOperacoes, PrevisaoReceitaFormatsTheYears)
{
    Poe(receitaC, 0, 0, "50");
    Poe(receitaC, 1, 0, "80");
    TCritica c = Critica(205, 1);
    controle.VerificaPrevisaoReceita(c, 2020, "PA");
    EXPECT_EQ(c.Status, TCriticaStatus::csPendente);
    EXPECT_EQ(c.Texto, QStringLiteral("Previsão %s maior que %s."));  // 205 maps "%p" to "%s": kept literal

    // Items of the entry folders: the first failing item is the target.
    Poe(receita, 0, 3, "5");
    // The first three items of the entry folder are empty and do not fail, so the fourth, with 5
    // forecast and 6 realized, becomes the target.
    Poe(receita, 1, 3, "6");
    TCritica c3 = Critica(205, 3);
    controle.VerificaPrevisaoReceita(c3, 2020, "PA");
    EXPECT_EQ(c3.Status, TCriticaStatus::csPendente);
    EXPECT_EQ(c3.TargetFocus.Nodo, receita);
    EXPECT_EQ(c3.TargetFocus.Item, QStringLiteral("41721010200"));
}

TEST_F(TOperacoes, RelacaoContasReceita)
{
    Poe(receitaC, 1, 0, "100");
    Poe(receitaC, 1, 1, "100,004");  // rounds to 100,00
    TCritica c1 = Critica(270, 1), c2 = Critica(270, 2);
    controle.VerificaRelacaoContasReceita(c1, "RR", "41112040000", "41112010000");
    controle.VerificaRelacaoContasReceita(c2, "RR", "41112040000", "41112010000");
    EXPECT_EQ(c1.Status, TCriticaStatus::csOk);
    EXPECT_EQ(c2.Status, TCriticaStatus::csOk);
    // Rounds to 100,01, so the first account, at 100, is now the smaller one. A margin of 1 still
    // lets a difference of 0,01 fail, so it does not act as an allowed amount.
    Poe(receitaC, 1, 1, "100,006");
    controle.VerificaRelacaoContasReceita(c1, "RR", "41112040000", "41112010000");
    EXPECT_EQ(c1.Status, TCriticaStatus::csPendente);
    EXPECT_EQ(c1.TargetFocus.Item, QStringLiteral("41112040000"));
}

TEST_F(TOperacoes, DireitoFederalSkipsChecks)
{
    Poe(despesa, 0, 0, "10");
    TCritica c = Critica(360, 1);
    // An expense of 10 against a value of 5 fails for state 35; the same call passes once the
    // state is 53.
    controle.VerificaDespesaAdministracaoDireta(c, "33000000000", TMoeda::DeInteiro(5));
    EXPECT_EQ(c.Status, TCriticaStatus::csPendente);
    EXPECT_EQ(c.TargetFocus.Nodo, despesa);
    arvore.ConfiguracaoDeclaracao().EnteFederado->Cod_UF = 53;
    TCritica df = Critica(360, 1);
    controle.VerificaDespesaAdministracaoDireta(df, "33000000000", TMoeda::DeInteiro(5));
    EXPECT_EQ(df.Status, TCriticaStatus::csOk);
    Poe(receita, 1, 1, "1");
    TCritica i = Critica(385, 1);
    controle.VerificaContasReceitaIndevidas(i, "RR");
    EXPECT_EQ(i.Status, TCriticaStatus::csOk);
}

TEST_F(TOperacoes, ContasReceitaIndevidasLookOnlyAtTheInstitutions)
{
    // The consolidated administration must hold these accounts.
    Poe(receita, 1, 1, "1");
    // The same account passes here in the administration's own folder and fails below in the
    // institution's.
    TCritica c = Critica(385, 1);
    controle.VerificaContasReceitaIndevidas(c, "RR");
    EXPECT_EQ(c.Status, TCriticaStatus::csOk);
    Poe(indireta, 1, 1, "1");
    controle.VerificaContasReceitaIndevidas(c, "RR");
    EXPECT_EQ(c.Status, TCriticaStatus::csPendente);
    // The three %p take the dotted account code, the folder name and a phrase for the institution.
    // That phrase brings its own leading space, which is why the row writes %p%p.
    EXPECT_EQ(c.Texto,
              QStringLiteral("Conta 4.11.12.01.00.00 informada em Receitas da Instituição da instituição Fundação Educacional."));
    EXPECT_EQ(c.TargetFocus.Nodo, indireta);
}

TEST_F(TOperacoes, DuplicidadeReceitaIndiretaDecidesAtTheFirstFolder)
{
    Poe(receita, 1, 0, "10");
    Poe(indireta, 1, 0, "10");
    TCritica c1 = Critica(405, 1), c2 = Critica(405, 2);
    // Equal amounts of 10 in both folders are a duplicate, so condition 1 fails and condition 2
    // passes. With 11 in the institution's folder the amounts differ and condition 2 fails.
    controle.VerificaDuplicidadeReceitaIndireta(c1, "41112040000", "41112010000", "RR", 2020);
    controle.VerificaDuplicidadeReceitaIndireta(c2, "41112040000", "41112010000", "RR", 2020);
    EXPECT_EQ(c1.Status, TCriticaStatus::csPendente);
    EXPECT_EQ(c1.Texto, QStringLiteral("Conta 4.11.12.04.00.00 duplicadaFundação Educacional."));
    EXPECT_EQ(c1.TargetFocus.Nodo, receita);
    EXPECT_EQ(c2.Status, TCriticaStatus::csOk);
    Poe(indireta, 1, 0, "11");
    controle.VerificaDuplicidadeReceitaIndireta(c2, "41112040000", "41112010000", "RR", 2020);
    EXPECT_EQ(c2.Status, TCriticaStatus::csPendente);
}

TEST_F(TOperacoes, DespesaPorHabitante)
{
    TCritica c = Critica(633, 1);
    // With no population there is nothing to divide by, so the rule passes, yet the target is set
    // all the same.
    controle.VerificaDespesaPorHabitante(c, "DE", 1);
    EXPECT_EQ(c.Status, TCriticaStatus::csOk);  // no population
    EXPECT_EQ(c.TargetFocus.Nodo, despesa);
    arvore.ConfiguracaoDeclaracao().EnteFederado->Dados->Populacao = TMoeda::DeInteiro(3);
    Poe(despesaC, 0, 0, "29,99");
    controle.VerificaDespesaPorHabitante(c, "DE", 1);
    EXPECT_EQ(c.Status, TCriticaStatus::csPendente);  // 9,9967 < 10
    // 29,99 + 0,01 = 30,00, and 30 / 3 = 10 is not below the reference of 10. The sum takes in
    // both expense accounts.
    Poe(despesaC, 0, 1, "0,01");
    TCritica d = Critica(633, 1);
    controle.VerificaDespesaPorHabitante(d, "DE", 1);
    EXPECT_EQ(d.Status, TCriticaStatus::csOk);
}

TEST_F(TOperacoes, ResponsibleListsWhatIsMissing)
{
    TDadosResponsavel &p = dados.DadosGerais.Governante();
    p.SetNome(QStringLiteral("Maria"));
    p.SetUF({QStringLiteral("35"), QStringLiteral("SP")});
    // City code 310620 starts with 31 while the state chosen is 35, which gives the entry "Cidade
    // não pertence a uf" instead of a plain empty city.
    p.SetCidade({QStringLiteral("310620"), QStringLiteral("Belo Horizonte")});
    p.SetTelefone(QStringLiteral("1133334444"));
    TCritica c = Critica(110, 1);
    controle.VerificaResponsavel(c, TCampoDadosGerais::Governante);
    EXPECT_EQ(c.Status, TCriticaStatus::csPendente);
    EXPECT_EQ(c.Texto, QStringLiteral("Preencha os seguintes campos dos dados do Prefeito: CPF, Endereço, Número, "
                                      "Bairro, Cidade não pertence a uf, CEP, E-mail."));
    // The target ends on the last field listed in the message.
    EXPECT_EQ(c.TargetFocus.Campo, int(TCampoResponsavel::Email));
    EXPECT_EQ(c.TargetFocus.Responsavel, 0);

    // Eleven digits, but with wrong check digits: 123456789 takes 09, not 00.
    p.SetCPF(QStringLiteral("12345678900"));
    TCritica cpf = Critica(110, 3);
    controle.VerificaResponsavel(cpf, TCampoDadosGerais::Governante);
    EXPECT_EQ(cpf.Status, TCriticaStatus::csPendente);
    EXPECT_EQ(cpf.TargetFocus.Campo, int(TCampoResponsavel::CPF));
    DeclaracaoIndisponibilidade = true;
    // Under unavailability the check drops the target left in the row by the previous call.
    // TearDown clears the flag.
    controle.VerificaResponsavel(cpf, TCampoDadosGerais::Governante);
    EXPECT_EQ(cpf.TargetFocus.TargetType, TTargetType::ttNenhum);
}
