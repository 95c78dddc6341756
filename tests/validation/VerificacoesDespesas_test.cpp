// The expense, computed-value, FUNDEB financial-control, statement and
// staff-pay checks on an empty tree of the sample store's folders with the
// real rule table; each test types the few cells it needs.
#include "validation/ControleCriticas_Mun.h"

#include "common/Tipos.h"
#include "common/Utils.h"
#include "common/VariantGrid.h"
#include "computed/ValoresCalculados.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "model/cPasta.h"
#include "model/cRemuneracaoProfissional.h"
#include "table/FonteTabela.h"
#include "table/TabelaDados.h"
#include "validation/UClsControleLeituraCriticas.h"

#include "support/ChecagemArvore.h"
#include "support/declaracao/ArvoreTeste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// Computed values fixed by the test: every (identifier, column) not given reads 0.
class TValoresFixos : public TValoresCalculados {
public:
    using TValoresCalculados::TValoresCalculados;
    // The identifier and column together make the key, so a second call for the same pair replaces
    // the amount. It reaches a check when CalculaValor next runs for that pair.
    void Poe(int id, const QString &coluna, TMoeda valor) { FFixos[Chave(id, coluna)] = valor; }

protected:
    // Takes the place of the real calculation and stores the fixed amount in the base class's
    // entry for the pair, so a rule on computed values can be tested without typing the cells
    // behind them.
    void CalculaValor(int Id, const QString &Coluna) override
    {
        const auto it = FFixos.find(Chave(Id, Coluna));
        Entrada(Id, Coluna)->SetValor(it == FFixos.end() ? TMoeda() : it->second);
    }

private:
    std::map<QString, TMoeda> FFixos;
};

// The tests write amounts with a point, while the parser is given a comma: "899.99" is read as
// "899,99". A literal that cannot be read fails the test by name and goes on as zero, because
// value() on an empty optional would throw.
TMoeda M(const char *t)
{
    const auto v = TMoeda::Le(QString::fromLatin1(t).replace(u'.', u','));
    EXPECT_TRUE(v.has_value()) << t;
    return v.value_or(TMoeda());
}
// The expected messages have accents, so they are decoded as UTF-8; the amounts and codes
// elsewhere are plain ASCII and go through fromLatin1.
QString T(const char *t) { return QString::fromUtf8(t); }
using S = TCriticaStatus;

// Adds to the base fixture the fixed computed values and short helpers to type cells, set a rule's
// margin or reference and run one rule. The usual order in a test is Prepara if another period is
// wanted, then the data, then Avalia, since Prepara sets up the tree and values anew.
struct TChecagens : TChecagemArvore {
    // Does not own the object: CriaValores hands that over to its caller and keeps this pointer to
    // reach Poe.
    TValoresFixos *fixos = nullptr;
    std::unique_ptr<TValoresCalculados> CriaValores() override
    {
        // Another call makes a new object and moves `fixos` to it, so amounts put in before that
        // call are not in the new one.
        auto v = std::make_unique<TValoresFixos>(&arvore);
        fixos = v.get();
        return v;
    }
    TValoresFixos *Valores() { return fixos; }
    TMatriculasNivel &Matriculas() { return Ente().Matriculas; }
    // Records the suppression for the sample's state and municipality. The period stored is 1, yet
    // rule 542's test uses this record in period 2 and still ends suppressed.
    void Suprime(int crit, int cond)
    {
        auto c = std::make_unique<TCriticaInibida>();
        c->Num_Ano = 2020;
        c->Num_Peri = 1;
        c->Num_Crit = crit;
        c->Num_Cond = cond;
        c->UF = 35;
        c->CodMuni = 350760;
        Ente().CriticasInibidas->Adiciona(std::move(c));
    }
    // The row the check reads (the configured period's for rules 501 to 507).
    TCriticaTeste &Linha(int crit, int cond)
    {
        // Rules 501 to 507 have a row for each period, so their lookup needs the configured period
        // too. The result is a reference into the loaded table: Margem and Referencia change the
        // row the check will read.
        TCriticaTeste *t = crit >= 501 && crit <= 507
            ? controle->ListaTestesCriticas().GetTestePeriodo(crit, cond, config.AnoPeriodo->Periodo())
            : controle->ListaTestesCriticas().GetTeste(crit, cond);
        EXPECT_NE(t, nullptr) << crit << "." << cond;
        return *t;
    }
    void Margem(int crit, int cond, const char *m) { Linha(crit, cond).ValorMargemErro = M(m); }
    void Referencia(int crit, int cond, const char *r) { Linha(crit, cond).ValorReferencia = M(r); }
    // Runs one rule on a new finding, so no status or target is left over from an earlier call.
    // Clicavel starts true so that a check which turns it off can be seen doing so. A `peri` of 0
    // stands for the configured period.
    TCritica Avalia(int crit, int cond, int peri = 0)
    {
        TCritica c(&marcas);
        c.Codigo = crit;
        c.NumeroCondicao = cond;
        c.Peri = peri ? peri : config.AnoPeriodo->Periodo();
        c.Clicavel = true;
        c.Titulo = controle->ObtemNomeCritica(crit);
        controle->Verifica(c);
        return c;
    }
    // The folder of that code in the tree (the direct administration's).
    TPasta *Pasta(int codPast)
    {
        // Nodes that are not folders give a null pointer, hence the test on p. The first match in
        // tree order is returned, which is how the direct administration's folder is chosen when
        // others share the code.
        for (int i = 0; i < arvore.Count(); ++i)
            if (TPasta *p = arvore.GetPasta(i); p && p->Cod_Past == codPast) {
                // Poe and Acumulador search the folder's lists of rows and columns, so these are
                // loaded before the folder is handed out. Loading again keeps typed cells: rule
                // 512's test fills "DE" and "DP" through two separate calls.
                p->CarregaListasPlanilha();
                return p;
            }
        // Fails the test and returns null; Poe then stops at its own null check.
        ADD_FAILURE() << "no folder " << codPast;
        return nullptr;
    }
    TPasta *Consolidada(const char *lado)
    {
        // `lado` is "D" for expense or "R" for revenue. The lists are loaded here for the same
        // reason as in Pasta.
        TPasta *p = arvore.GetPastaConsolidada(QString::fromLatin1(lado));
        p->CarregaListasPlanilha();
        return p;
    }
    // Types a value into the first row of the account (display code) in a column.
    void Poe(TPasta *p, const char *conta, const char *coluna, const char *valor)
    {
        ASSERT_NE(p, nullptr);
        const int c = p->Colunas.GetIndexOfIdnClas(QString::fromLatin1(coluna));
        const int k = p->Itens.GetIndexOfCodExib(QString::fromLatin1(conta));
        // A negative index means that the column or account is not in this folder. ASSERT leaves
        // only this helper, not the test, which carries on with the cell untouched.
        ASSERT_TRUE(c >= 0 && k >= 0) << p->Cod_Past << " " << conta << " " << coluna;
        p->SetItemValue(c, k, QString::fromLatin1(valor).replace(u'.', u','));
    }
    // Sets a total directly instead of typing accounts that add up to it, for the rules that
    // compare totals.
    void Acumulador(TPasta *p, const char *coluna, int codAcum, const char *valor)
    {
        const int c = p->Colunas.GetIndexOfIdnClas(QString::fromLatin1(coluna));
        const int a = p->Acumuladores.GetIndexOfCodAcum(codAcum);
        ASSERT_TRUE(c >= 0 && a >= 0) << p->Cod_Past << " " << coluna << " " << codAcum;
        p->SetAcumuladorValue(c, a, QString::fromLatin1(valor).replace(u'.', u','));
    }
    // A complementary-information item of the type "N" folder.
    void Item(const char *codigo, const char *valor) { Poe(Pasta(1185), codigo, "OU", valor); }
    // Converts to the base pointer so that the result compares directly with TargetFocus.Nodo.
    TNodo *Nodo(int codPast) { return Pasta(codPast); }
};

// ---------------------------------------------------------------------------
// Expense checks

TEST_F(TChecagens, Rule500StagesPerItemPointAtTheLaterFolder)
{
    // With no amounts no stage can exceed the one before it.
    EXPECT_EQ(Avalia(500, 1).Status, S::csOk) << "an empty tree";
    Poe(Pasta(11), "34600000000", "DE", "100");
    Poe(Pasta(11), "34600000000", "DL", "100");
    Poe(Pasta(11), "34600000000", "DP", "120");  // paid above liquidated
    TCritica c = Avalia(500, 1);
    EXPECT_EQ(c.Status, S::csPendente);
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(11));
    EXPECT_EQ(c.TargetFocus.Coluna, QStringLiteral("DP"));
    // Folder 11 keeps its fault, so two folders are now wrong and the target shows which one wins.
    // Typing into the account also raises the total row, which comes earlier in the folder; the
    // first bad row is therefore the total.
    Poe(Pasta(31), "34600000000", "DE", "100");
    Poe(Pasta(31), "34600000000", "DL", "150");  // liquidated above committed
    c = Avalia(500, 1);
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(31)) << "the later folder replaces the target";
    EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("34000000000")) << "its first bad row, the total above the account";
    EXPECT_EQ(c.TargetFocus.Coluna, QStringLiteral("DL"));
    EXPECT_TRUE(c.Clicavel);
}

TEST_F(TChecagens, Rule500TotalsAreDataFirstAndNotClickable)
{
    TPasta *d = Consolidada("D");
    // `de` goes into the committed total and `outra` into the total named by `coluna`; the other
    // stages are zero in that case.
    struct Caso {
        int cond;
        const char *de, *outra, *coluna;
        S esperado;
    } casos[] = {
        {3, "100", "101", "DL", S::csPendente},  // liquidated above committed x 1
        {3, "100", "100", "DL", S::csOk},
        {3, "0", "50", "DL", S::csOk},            // no committed: not checked
        {4, "100", "100.01", "DP", S::csPendente},
        {5, "100.01", "100", "DO", S::csAviso},    // committed above budgeted
        {6, "100", "1001", "DO", S::csAviso},     // margin 10: far below the budget
        {6, "100", "1000", "DO", S::csOk},
        {7, "100", "99", "DA", S::csPendente},
    };
    // The five totals are set back in every round, or the last case's amount would disturb the
    // next one. The tested column is written last, after the zeros. For condition 6 the limit is
    // 100 x 10 = 1000: a budget of 1001 warns and one of 1000 does not.
    for (const Caso &k : casos) {
        Acumulador(d, "DE", 4, k.de);
        Acumulador(d, "DL", 4, "0");
        Acumulador(d, "DP", 4, "0");
        Acumulador(d, "DO", 4, "0");
        Acumulador(d, "DA", 4, "0");
        Acumulador(d, k.coluna, 4, k.outra);
        const TCritica c = Avalia(500, k.cond);
        EXPECT_EQ(c.Status, k.esperado) << k.cond << " " << k.de << " " << k.outra;
        // The finding concerns a total over many folders, so there is no single cell to take the
        // user to.
        EXPECT_FALSE(c.Clicavel);
        EXPECT_EQ(c.TargetFocus.TargetType, TTargetType::ttNenhum);
    }
    // Suppressed: agreeing stages stay ok, disagreeing ones are suppressed.
    Suprime(500, 3);
    Acumulador(d, "DE", 4, "100");
    Acumulador(d, "DL", 4, "100");
    EXPECT_EQ(Avalia(500, 3).Status, S::csOk);
    Acumulador(d, "DL", 4, "200");
    EXPECT_EQ(Avalia(500, 3).Status, S::csInibida);
}

TEST_F(TChecagens, Rules501To507ExpensePerPupil)
{
    // The test sets its own margin and references for period 1, so its numbers do not depend on
    // those in the real table.
    Margem(501, 1, "0");
    Referencia(501, 1, "300");
    Referencia(501, 2, "1");
    const QString dl = QStringLiteral("DL");  // not the year's last period
    // No enrolments and positive expense: both conditions pass.
    Valores()->Poe(269, dl, M("5000"));
    EXPECT_EQ(Avalia(501, 1).Status, S::csOk);
    EXPECT_EQ(Avalia(501, 2).Status, S::csOk);
    // Three pupils at a reference of 300 need at least 900, so 899.99 warns and 900 itself is
    // enough.
    Matriculas().Num_Matr_361 = 3;
    Valores()->Poe(269, dl, M("899.99"));
    TCritica c = Avalia(501, 1);
    EXPECT_EQ(c.Status, S::csAviso) << "below 3 x 300";
    EXPECT_EQ(c.Texto, T("A despesa com ensino fundamental é menor que a esperada para os 3 alunos matriculados."));
    EXPECT_FALSE(c.Clicavel);
    EXPECT_EQ(c.TargetFocus.TargetType, TTargetType::ttNenhum);
    Valores()->Poe(269, dl, M("900"));
    EXPECT_EQ(Avalia(501, 1).Status, S::csOk);
    // Per pupil, exactly: 3.0001 / 3 rounds to 1.0000 but is above 1.
    Valores()->Poe(269, dl, M("3.0001"));
    EXPECT_EQ(Avalia(501, 2).Status, S::csAviso);
    Valores()->Poe(269, dl, M("3"));
    EXPECT_EQ(Avalia(501, 2).Status, S::csOk);
    // A row of another period: ok, no message.
    Valores()->Poe(269, dl, M("0"));
    // The finding carries period 2 while period 1 is configured. Three pupils with no expense
    // would fail the rule if it were applied, so ok with an empty text shows it was passed over.
    c = Avalia(501, 1, 2);
    EXPECT_EQ(c.Status, S::csOk);
    EXPECT_TRUE(c.Texto.isEmpty());
    // The period's own row gives the reference (period 2: 600 a pupil).
    Prepara(2);
    // Enrolment and expense are set again because Prepara replaced what was there. With one pupil
    // the limit is the table's own 600 for period 2, not the 300 put into period 1's row above.
    Matriculas().Num_Matr_361 = 1;
    Valores()->Poe(269, dl, M("599"));
    EXPECT_EQ(Avalia(501, 1).Status, S::csAviso);
    Valores()->Poe(269, dl, M("600"));
    EXPECT_EQ(Avalia(501, 1).Status, S::csOk);
}

TEST_F(TChecagens, Rules501To507EveryLevel)
{
    // `total` and `porAluno` are condition numbers: the first checks the least total expense, the
    // second the most per pupil. `id` is the computed value holding the level's expense. Rule 505
    // appears twice because it covers two age groups, with conditions 1 and 3 for one and 2 and 4
    // for the other.
    struct Caso {
        int regra, total, porAluno, id;
        int TMatriculasNivel::*matriculas;
    } casos[] = {
        {501, 1, 2, 269, &TMatriculasNivel::Num_Matr_361}, {502, 1, 2, 270, &TMatriculasNivel::Num_Matr_362},
        {503, 1, 2, 271, &TMatriculasNivel::Num_Matr_363}, {504, 1, 2, 272, &TMatriculasNivel::Num_Matr_364},
        {505, 1, 3, 267, &TMatriculasNivel::Num_Matr_365_1}, {505, 2, 4, 268, &TMatriculasNivel::Num_Matr_365_2},
        {506, 1, 2, 274, &TMatriculasNivel::Num_Matr_366}, {507, 1, 2, 273, &TMatriculasNivel::Num_Matr_367},
    };
    const QString dl = QStringLiteral("DL");
    for (const Caso &k : casos) {
        // Clears the pupils of the level tested before, so a rule that reads the wrong field finds
        // zero pupils and misses its warning.
        Matriculas() = TMatriculasNivel();
        Matriculas().*k.matriculas = 2;
        // With two pupils the limits are 2 x 100 = 200 from below and 2 x 150 = 300 from above.
        // Both limits are themselves allowed, so the cases lie one cent to either side.
        Referencia(k.regra, k.total, "100");
        Referencia(k.regra, k.porAluno, "150");
        // Sets the level's expense and runs the condition in one step, so no run uses the amount
        // of the one before.
        const auto avalia = [&](int cond, const char *despesa) {
            Valores()->Poe(k.id, dl, M(despesa));
            return Avalia(k.regra, cond);
        };
        const TCritica baixa = avalia(k.total, "199.99");
        EXPECT_EQ(baixa.Status, S::csAviso) << k.regra << "." << k.total;
        EXPECT_TRUE(baixa.Texto.contains(QStringLiteral(" 2 alunos"))) << baixa.Texto.toStdString();
        EXPECT_EQ(avalia(k.total, "200").Status, S::csOk) << k.regra;
        EXPECT_EQ(avalia(k.porAluno, "300.01").Status, S::csAviso) << k.regra << "." << k.porAluno;
        EXPECT_EQ(avalia(k.porAluno, "300").Status, S::csOk) << k.regra;
        Valores()->Poe(k.id, dl, M("0"));
    }
}

TEST_F(TChecagens, ExpenseAccountRules)
{
    // 525: FUNDEB day care.
    EXPECT_EQ(Avalia(525, 1).Status, S::csOk);
    // The amount is in the paid column alone, so the rule has to look past the committed column to
    // find it.
    Poe(Pasta(33), "34600000000", "DP", "1");
    TCritica c = Avalia(525, 1);
    EXPECT_EQ(c.Status, S::csAviso);
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(33));
    EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("34000000000")) << "the first non-zero cell: the total above the account";
    EXPECT_EQ(c.TargetFocus.Coluna, QStringLiteral("DP"));
    // 526: the Federal District's own folder.
    EXPECT_EQ(Avalia(526, 1).Status, S::csOk);
    Poe(Pasta(1171), "34600000000", "DE", "1");
    c = Avalia(526, 1);
    EXPECT_EQ(c.Status, S::csPendente);
    EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("34600000000")) << "the last non-zero cell";
    // For state 53 folder 1171 may be filled. Rule 525 passes there too, although folder 33 still
    // holds its 1. The code goes back to 35 afterwards because the remaining cases are about a
    // municipality.
    arvore.ConfiguracaoDeclaracao().EnteFederado->Cod_UF = 53;
    EXPECT_EQ(Avalia(526, 1).Status, S::csOk);
    EXPECT_EQ(Avalia(525, 1).Status, S::csOk);
    arvore.ConfiguracaoDeclaracao().EnteFederado->Cod_UF = 35;
    // 531: employer's contributions against pay.
    Margem(531, 1, "0.5");
    // The limit is pay x 0.5. Pay of 199.99 gives 99.995, which contributions of 100 exceed; pay
    // of 200 gives exactly 100, which they do not.
    Poe(Pasta(11), "33190130000", "DE", "100");
    Poe(Pasta(11), "33190110000", "DE", "199.99");
    c = Avalia(531, 1);
    EXPECT_EQ(c.Status, S::csAviso);
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(11));
    EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("33190130000"));
    Poe(Pasta(11), "33190110000", "DE", "200");
    EXPECT_EQ(Avalia(531, 1).Status, S::csOk);
    Margem(531, 2, "0.6");
    EXPECT_EQ(Avalia(531, 2).Status, S::csAviso) << "100 below 200 x 0.6";
    // 532: temporary teachers against all temporary staff.
    Margem(532, 1, "0.5");
    // The typed account is the only one filled under its parent, so both hold 50. At a margin of
    // 0.5 the limit is 25 and the rule warns; at 1 it is 50, and being equal is allowed.
    Poe(Pasta(11), "33190041500", "DE", "50");  // its parent 33190040000 sums it
    c = Avalia(532, 1);
    EXPECT_EQ(c.Status, S::csAviso);
    EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("33190041500"));
    Margem(532, 1, "1");
    EXPECT_EQ(Avalia(532, 1).Status, S::csOk);
    // 533: contributions that do not count.
    EXPECT_EQ(Avalia(533, 1).Status, S::csOk);
    Poe(Pasta(31), "33350430102", "DE", "10");
    c = Avalia(533, 1);
    EXPECT_EQ(c.Status, S::csAviso);
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(31));
    EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("33350430102"));
    // 541: food against the programme's revenue.
    Margem(541, 1, "1.1");
    // The limit is 100 x 1.1 = 110, so an expense of 110 passes and 110.01 does not. The revenue
    // is read from the consolidated folder and the expense from the account in folder 11.
    Poe(Consolidada("R"), "41721350300", "RR", "100");
    Poe(Pasta(11), "33390394100", "DE", "110");
    EXPECT_EQ(Avalia(541, 1).Status, S::csOk);
    Poe(Pasta(11), "33390394100", "DE", "110.01");
    c = Avalia(541, 1);
    EXPECT_EQ(c.Status, S::csAviso);
    EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("33390394100"));
    // 540: no part of the program names its accounts.
    EXPECT_EQ(Avalia(540, 1).Status, S::csOk);
}

TEST_F(TChecagens, Rules535And536EnrolmentBalance)
{
    // Nothing has been spent yet, so primary education, with ten times the pupils, has no more
    // expense than early childhood and rule 535 warns. The finding names a folder without a row,
    // since no single account is at fault.
    Matriculas().Num_Matr_361 = 100;
    Matriculas().Num_Matr_365 = 10;
    Margem(535, 1, "0.5");
    TCritica c = Avalia(535, 1);
    EXPECT_EQ(c.Status, S::csAviso) << "no more spent on primary than on early childhood";
    EXPECT_FALSE(c.Clicavel);
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(2));
    EXPECT_TRUE(c.TargetFocus.Item.isEmpty());
    EXPECT_EQ(Avalia(536, 1).Status, S::csOk) << "fewer pupils in early childhood";
    // Any lead in primary expense is enough here: 10 against nothing.
    Poe(Pasta(11), "34600000000", "DE", "10");
    EXPECT_EQ(Avalia(535, 1).Status, S::csOk);
    Matriculas().Num_Matr_365 = 0;
    EXPECT_EQ(Avalia(536, 1).Status, S::csOk);
}

TEST_F(TChecagens, Rule505SplitsDayCareAndPreSchool)
{
    const QString dl = QStringLiteral("DL");
    Matriculas().Num_Matr_365_1 = 10;  // day care
    Matriculas().Num_Matr_365_2 = 1;   // pre-school
    // The references are the table's own. Day care spends 100000 for ten pupils, 10000 each, which
    // meets the total but passes the limit of 1500 per pupil. Pre-school spends 100 for one pupil,
    // which is too little in total and within the limit per pupil. Swapping the two groups
    // anywhere in the rule would turn these results round.
    Valores()->Poe(267, dl, M("100000"));  // day care expense, high
    Valores()->Poe(268, dl, M("100"));     // pre-school expense, low
    EXPECT_EQ(Avalia(505, 1).Status, S::csOk) << "day care total";
    TCritica c = Avalia(505, 2);
    EXPECT_EQ(c.Status, S::csAviso) << "pre-school below 1 x 300";
    EXPECT_TRUE(c.Texto.contains(QStringLiteral("os 1 alunos"))) << c.Texto.toStdString();
    EXPECT_EQ(Avalia(505, 3).Status, S::csAviso) << "day care per pupil above 1500";
    EXPECT_EQ(Avalia(505, 4).Status, S::csOk);
}

TEST_F(TChecagens, Rule508ComparesTheGeneralDataTotals)
{
    // Both sides start at 10 in the five stages: the folders' totals here and the general data
    // below. A later change to one field is then the single difference.
    TPasta *d = Consolidada("D");
    for (const char *col : {"DA", "DE", "DL", "DP", "DO"})
        Acumulador(d, col, 3, "10");
    using C = TCampoDadosGerais;
    for (C campo : {C::DespDotaAtuaEdu, C::DespEmpeEdu, C::DespLiquEdu, C::DespPagaEdu, C::DespOrcaEdu})
        dados.DadosGerais.SetValor(campo, M("10"));
    EXPECT_EQ(Avalia(508, 1).Status, S::csOk);
    dados.DadosGerais.SetValor(C::DespOrcaEdu, M("11"));
    EXPECT_EQ(Avalia(508, 1).Status, S::csOk) << "the budgeted total only in the last period";
    // The budgeted total differs as well since the step before, but outside the last period the
    // message must name just the paid expense.
    dados.DadosGerais.SetValor(C::DespPagaEdu, M("11"));
    TCritica c = Avalia(508, 1);
    EXPECT_EQ(c.Status, S::csPendente);
    EXPECT_EQ(c.Texto, T("Os valores informados nos Dados Gerais diferem das planilhas de despesa em: Despesa Paga."));
    // The target is the first of the compared fields, whichever one differs.
    EXPECT_EQ(c.TargetFocus.Campo, int(C::DespDotaAtuaEdu));
    // The folder totals are typed again after Prepara, but the general data are not: they keep
    // their two values of 11, and in the last period both appear in the message.
    Prepara(6);
    for (const char *col : {"DA", "DE", "DL", "DP", "DO"})
        Acumulador(Consolidada("D"), col, 3, "10");
    c = Avalia(508, 1);
    EXPECT_TRUE(c.Texto.endsWith(T(" Despesa Paga, Despesa Orçada."))) << c.Texto.toStdString();
}

TEST_F(TChecagens, Rules512To514RequiredAccountsOfTheLevelFolders)
{
    // Pupils at a level are what makes its folders subject to these rules, so both levels get
    // some.
    Matriculas().Num_Matr_361 = 10;
    Matriculas().Num_Matr_362 = 10;
    // Every level folder of 361 and 362 lacks its accounts; only the FUNDEB
    // one fails rule 512 in the first pass, whatever the condition.
    Poe(Pasta(31), "33190110000", "DE", "5");
    Poe(Pasta(31), "33190110000", "DP", "5");
    // Both conditions share the first pass, so they must give the same finding for as long as the
    // FUNDEB folder is incomplete.
    for (int cond : {1, 2}) {
        const TCritica c = Avalia(512, cond);
        EXPECT_EQ(c.Status, S::csAviso) << cond;
        EXPECT_EQ(c.TargetFocus.Nodo, Nodo(31));
        EXPECT_EQ(c.TargetFocus.Coluna, QStringLiteral("DL")) << "the liquidated amount is missing";
        EXPECT_EQ(c.Texto, T("Planilha Despesas com o FUNDEB/361 - Ensino Fundamental (Despesas com o FUNDEB), da "
                             "Administração Consolidada: a conta 3.31.90.11.00.00 deve ter valores empenhado, "
                             "liquidado e pago."));
    }
    // Completes the FUNDEB folder's account, so the first pass no longer fails and the second one
    // can be seen.
    Poe(Pasta(31), "33190110000", "DL", "5");
    // Second pass: the own-resources folder, condition 2 only.
    EXPECT_EQ(Avalia(512, 1).Status, S::csOk);
    TCritica c = Avalia(512, 2);
    EXPECT_EQ(c.Status, S::csAviso);
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(11));
    EXPECT_TRUE(c.Texto.contains(T(", Administração Consolidada:"))) << c.Texto.toStdString();
    // Rule 513 stops at the first incomplete account.
    c = Avalia(513, 1);
    EXPECT_EQ(c.Status, S::csAviso);
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(11));
    EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("33390300000"));
    EXPECT_EQ(c.TargetFocus.Coluna, QStringLiteral("DE"));
    // Rule 514: one complete account of four is enough.
    c = Avalia(514, 1);
    EXPECT_EQ(c.Status, S::csAviso);
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(12));
    EXPECT_EQ(c.Texto, T("As planilhas de ensino médio (Administração Consolidada) não têm despesas com pessoal, "
                         "material de consumo, serviços de terceiros nem equipamentos."));
    // The same account has to be filled in the three stages to count as complete; an amount of 1
    // is enough.
    for (const char *col : {"DE", "DL", "DP"})
        Poe(Pasta(12), "34490510000", col, "1");
    EXPECT_EQ(Avalia(514, 1).Status, S::csOk);
    // Without enrolments there is no level folder.
    Matriculas().Num_Matr_361 = 0;
    EXPECT_EQ(Avalia(512, 2).Status, S::csOk);
    EXPECT_EQ(Avalia(513, 1).Status, S::csOk);
}

TEST_F(TChecagens, Rules519To521SumTheFundebPrimaryFolders)
{
    Margem(519, 1, "0.5");
    // 60% deductions over all three class "F" primary folders: 31, 35 and 36.
    Poe(Pasta(31), "331909900001", "DE", "30");
    Poe(Pasta(35), "331909900001", "DE", "30");
    Poe(Pasta(36), "331900100001", "DE", "100");  // S2 = 160, S1 = 60: (160 - 60) x 0.5 < 60
    TCritica c = Avalia(519, 1);
    EXPECT_EQ(c.Status, S::csAviso);
    EXPECT_TRUE(c.Clicavel);
    EXPECT_EQ(c.TargetFocus.TargetType, TTargetType::ttNodo);
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(31));
    // This case also proves that the three folders are added up. With folder 31 alone both sums
    // would be 30, and (30 - 30) x 0.5 = 0 would still be below 30 and warn.
    Poe(Pasta(36), "331900100001", "DE", "200");  // (260 - 60) x 0.5 = 100 >= 60
    EXPECT_EQ(Avalia(519, 1).Status, S::csOk);
    EXPECT_EQ(Avalia(520, 1).Status, S::csOk) << "the liquidated column is empty";
    // Condition 2 finds nothing to compare, and its finding cannot be clicked, unlike that of
    // condition 1.
    c = Avalia(519, 2);
    EXPECT_EQ(c.Status, S::csOk);
    EXPECT_FALSE(c.Clicavel);
}

TEST_F(TChecagens, Rule530InactiveStaffAgainstEarlierYears)
{
    Margem(530, 1, "0.5");
    // The warning at 300 + 199.99 = 499.99 and the pass at 500 put the limit at 1000 x 0.5. The
    // smaller year would give 400 and the mean of the two 450, and 499.99 would pass either.
    Ente().ValorDespesaInativosExercAnt_1 = M("1000");
    Ente().ValorDespesaInativosExercAnt_2 = M("800");
    // The expense is split between two folders and two accounts, so the rule must add them before
    // comparing.
    Poe(Pasta(11), "33190010000", "DE", "300");
    Poe(Pasta(31), "33190030000", "DE", "199.99");
    TCritica c = Avalia(530, 1);
    EXPECT_EQ(c.Status, S::csAviso);
    EXPECT_EQ(c.Texto, T("A despesa com inativos e pensionistas é muito menor que a dos exercícios de 2018 e 2019."));
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(11)) << "the first class F or I folder with values";
    Poe(Pasta(31), "33190030000", "DE", "200");
    EXPECT_EQ(Avalia(530, 1).Status, S::csOk);
    // Suppressed for this municipality in an earlier year.
    auto s = std::make_unique<TCriticaInibida>();
    s->Num_Ano = 2017;
    s->Num_Crit = 530;
    s->Num_Cond = 1;
    s->UF = 35;
    s->CodMuni = 350760;
    Ente().CriticasInibidas->Adiciona(std::move(s));
    // Brings the total down to 300, below the limit of 500. If the rule still passed on its data,
    // the suppression would not show.
    Poe(Pasta(31), "33190030000", "DE", "0");
    EXPECT_EQ(Avalia(530, 1).Status, S::csInibida);
}

TEST_F(TChecagens, Rule542AgainstThePreviousPeriodsStatement)
{
    // The first period has no earlier one in the same year to compare with, so the finding is left
    // without a result.
    EXPECT_EQ(Avalia(542, 1).Status, S::csIndefined) << "not in the first period";
    Prepara(2);
    TDadosDemonstrativoFuncaoEducacao &d = dados.DemonstrativoFuncaoEducacao;
    // The grid needs its labels before the comparison, because the previous period's records are
    // matched by the name in the first column after the fixed ones.
    d.InicializaLista(TDadosDemonstrativoFuncaoEducacao::RotulosPadrao());
    d.Limpa();
    TVariantGrid &g = d.Planilha();
    const int col = g.FixedCols();
    TConsolidadosAnteriores &anteriores = arvore.ConfiguracaoDeclaracao().ConsolidadoAnterior;
    // The previous declaration was not found.
    anteriores[1].SubFuncao = QStringLiteral("Erro");
    EXPECT_THROW(Avalia(542, 1), EVerificacaoInterrompida);
    // The suppression has to be looked at before the exception is thrown; otherwise a suppressed
    // rule would still end the run.
    Suprime(542, 1);
    EXPECT_EQ(Avalia(542, 1).Status, S::csInibida) << "a suppressed rule does not stop the run";
    // Without this the comparisons below would come back suppressed instead of as warnings.
    Ente().CriticasInibidas->Limpa();
    // Row 3 matches its record; its liquidated amount went down.
    for (int r = 1; r <= 29; ++r)
        anteriores[std::size_t(r)].SubFuncao = g.Cells(col, r);
    // The loop above gave the records the grid's own names, which also removed the "Erro" mark
    // from record 1. Record n belongs to grid row n.
    anteriores[3].Valor_DL = M("100");
    // The first argument is the stage and the second the row. Stage 2 is the liquidated amount,
    // where 99.99 is below the earlier 100. Stage 3, the paid amount, has no earlier value to fall
    // below.
    d.SetValor(2, 3, M("99.99"));
    d.SetValor(3, 3, M("50"));
    TCritica c = Avalia(542, 1);
    EXPECT_EQ(c.Status, S::csAviso);
    EXPECT_EQ(c.Texto, T("A despesa liquidada ou paga de %1 é menor que a do período anterior.").arg(g.Cells(col, 3)));
    EXPECT_EQ(c.TargetFocus.TargetType, TTargetType::ttDemonstrativoFuncaoEducacao);
    EXPECT_EQ(c.TargetFocus.Row, 3);
    EXPECT_EQ(c.TargetFocus.Col, col);
    d.SetValor(2, 3, M("100"));
    EXPECT_EQ(Avalia(542, 1).Status, S::csOk);
    // A record of another subfunction is not compared.
    d.SetValor(2, 3, M("1"));
    anteriores[3].SubFuncao = QStringLiteral("Outra");
    EXPECT_EQ(Avalia(542, 1).Status, S::csOk);
}

TEST_F(TChecagens, AMissingPreviousDeclarationEndsTheRun)
{
    // Goes through Execute and not Avalia, to show that the exception leaves the whole run and is
    // not taken for one failed rule.
    Prepara(2);
    arvore.ConfiguracaoDeclaracao().ConsolidadoAnterior[1].SubFuncao = QStringLiteral("Erro");
    dados.DemonstrativoFuncaoEducacao.InicializaLista(TDadosDemonstrativoFuncaoEducacao::RotulosPadrao());
    dados.DemonstrativoFuncaoEducacao.Limpa();
    // Written with try and catch because the message is checked as well; if nothing is thrown,
    // ADD_FAILURE reports it.
    try {
        controle->Execute(&arvore, valores.get());
        ADD_FAILURE() << "the run went on";
    } catch (const EVerificacaoInterrompida &e) {
        EXPECT_EQ(e.Mensagem(), T("Para a verificação da crítica é necessário que arquivo “xml” do período anterior, "
                                  "esteja presente no Diretório de Instalação do Orvak"));
    }
    // The running flag must be lowered on the way out through the exception too, or the controller
    // would still count as busy.
    EXPECT_FALSE(controle->EmExecucao());
}

// ---------------------------------------------------------------------------
// Computed values and indicators

TEST_F(TChecagens, Rule640IndicatorRanges)
{
    Prepara(6);  // indicators in "DE"
    // The allowed range runs from 25 to 36, both included. Above it condition 1 fails, below zero
    // condition 2, and between zero and 25 condition 3. Zero itself passes the three.
    struct Caso {
        const char *indicador;
        int falha;  // the condition that fails, 0 for none
    } casos[] = {{"36.0001", 1}, {"36", 0}, {"25", 0}, {"24.9999", 3}, {"0", 0}, {"-0.0001", 2}, {"30", 0}};
    for (const Caso &k : casos) {
        Valores()->Poe(216, QStringLiteral("DE"), M(k.indicador));
        // Runs the three conditions for each value, so the ones that should stay quiet are checked
        // along with the one that fails.
        for (int cond : {1, 2, 3}) {
            const TCritica c = Avalia(640, cond);
            EXPECT_EQ(c.Falhou(), cond == k.falha) << k.indicador << " cond " << cond;
            EXPECT_EQ(c.TargetFocus.TargetType, TTargetType::ttNenhum);
        }
    }
}

TEST_F(TChecagens, Rules650To654Indicators)
{
    const QString dl = QStringLiteral("DL");  // the indicators' column outside the last period
    // Rule 650 sets a minimum in condition 1 and refuses negative values in condition 2. Rules 651
    // and 654 do both in a single condition: above the margin or below zero fails. A value equal
    // to the margin passes in the three rules.
    struct Caso {
        int regra, cond, id;
        const char *margem, *indicador;
        bool falha;
    } casos[] = {
        {650, 1, 132, "60", "59.9999", true}, {650, 1, 132, "60", "60", false},
        {650, 2, 132, "60", "-0.01", true},   {650, 2, 132, "60", "0", false},
        {651, 1, 133, "40", "40.0001", true}, {651, 1, 133, "40", "40", false},
        {651, 1, 133, "40", "-0.0001", true}, {654, 1, 219, "5", "5.0001", true},
        {654, 1, 219, "5", "5", false},       {654, 1, 219, "5", "-1", true},
    };
    for (const Caso &k : casos) {
        Margem(k.regra, k.cond, k.margem);
        Valores()->Poe(k.id, dl, M(k.indicador));
        const TCritica c = Avalia(k.regra, k.cond);
        EXPECT_EQ(c.Falhou(), k.falha) << k.regra << "." << k.cond << " " << k.indicador;
        EXPECT_EQ(c.TargetFocus.TargetType, TTargetType::ttNenhum);
        // Puts the indicator back to zero so that the next case starts from the same state.
        Valores()->Poe(k.id, dl, M("0"));
    }
}

TEST_F(TChecagens, Rule710AdjustmentsAgainstTheConciliatedBalance)
{
    // Row cond - 1 gives the column of computed value 187 and the adjustment item that the
    // condition compares. Conditions 1, 2, 5 and 6 use "SE"; 3, 4, 7 and 8 use "FB".
    const char *linhas[][2] = {{"SE", "1721"}, {"SE", "1722"}, {"FB", "1711"}, {"FB", "1712"},
                               {"SE", "1723"}, {"SE", "1724"}, {"FB", "1713"}, {"FB", "1714"}};
    for (int cond = 1; cond <= 8; ++cond) {
        const QString coluna = QString::fromLatin1(linhas[cond - 1][0]);
        Margem(710, cond, "1");
        Item(linhas[cond - 1][1], "10");
        // An adjustment of 10 exceeds a balance of 9.99 at margin 1, and one equal to the balance
        // passes.
        Valores()->Poe(187, coluna, M("9.99"));
        const TCritica c = Avalia(710, cond);
        EXPECT_EQ(c.Status, S::csAviso) << cond;
        EXPECT_EQ(c.TargetFocus.Item, QString::fromLatin1(linhas[cond - 1][1]));
        Valores()->Poe(187, coluna, M("10"));
        EXPECT_EQ(Avalia(710, cond).Status, S::csOk) << cond;
        // Clears the item, so the next condition finds just its own adjustment.
        Item(linhas[cond - 1][1], "0");
    }
}

TEST_F(TChecagens, Rules629And631TransfersSpentBySubfunction)
{
    // The transfer was received and there are pupils, so some expense is expected in folder 1131.
    // The finding points at folder 931, not at the empty one.
    Poe(Consolidada("R"), "41721350400", "RR", "100");
    Matriculas().Num_Matr_366 = 3;
    TCritica c = Avalia(629, 2);
    EXPECT_EQ(c.Status, S::csAviso) << "youth and adult pupils and nothing in folder 1131";
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(931));
    // Condition 2 asks whether anything was spent and not how much, so 1 of 100 is enough.
    Poe(Pasta(1131), "34600000000", "DE", "1");
    EXPECT_EQ(Avalia(629, 2).Status, S::csOk);
    // Rule 631 does look at the share: 100 x 0.8 = 80, and spending exactly 80 passes.
    Margem(631, 1, "0.8");
    Poe(Consolidada("R"), "41721350500", "RR", "100");
    c = Avalia(631, 1);
    EXPECT_EQ(c.Status, S::csAviso);
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(992));
    Poe(Pasta(1141), "34600000000", "DE", "80");
    EXPECT_EQ(Avalia(631, 1).Status, S::csOk);
}

TEST_F(TChecagens, Rule660CountsTheWarningsOfTheRun)
{
    Referencia(660, 1, "5");
    for (int avisos : {5, 6}) {
        // Empties the groups before the second round, which would otherwise count 5 + 6 = 11
        // warnings. The finding made by Avalia is not put into a group and so does not count
        // itself.
        for (int k = 0; k < controle->GruposCriticas().Total(); ++k)
            controle->GruposCriticas().Get(k)->Limpa();
        TGrupoCriticas &g = controle->CriticasDespesas();
        // The rule counts by status, so the findings get no code or text. With a reference of 5,
        // five warnings are still allowed and the sixth is one too many.
        for (int i = 0; i < avisos; ++i) {
            auto c = std::make_unique<TCritica>(&marcas);
            c->Status = S::csAviso;
            g.Adiciona(std::move(c));
        }
        EXPECT_EQ(Avalia(660, 1).Status, avisos == 5 ? S::csOk : S::csAviso) << avisos;
    }
}

TEST_F(TChecagens, Rule628LevelsOfTheSalaryEducationShare)
{
    // The revenue goes into the consolidated folder, where this rule looks for what was received.
    Poe(Consolidada("R"), "41721350300", "RR", "1000");
    Matriculas().Num_Matr_364 = 5;
    TCritica c = Avalia(628, 2);
    EXPECT_EQ(c.Status, S::csAviso) << "enrolments at 364 and no expense in folder 893";
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(867));
    EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("33000000000"));
    // The expense is still zero, so the result changes just because the level has no pupils left.
    Matriculas().Num_Matr_364 = 0;
    EXPECT_EQ(Avalia(628, 2).Status, S::csOk) << "no enrolment at the five levels";
    // Condition 1 looks at the share spent and not at the levels: 0 is below 1000 x 0.8 = 800,
    // pupils or not.
    Margem(628, 1, "0.8");
    EXPECT_EQ(Avalia(628, 1).Status, S::csAviso) << "nothing spent of 1000";
}

TEST_F(TChecagens, Rule638LevelsUnderTheLevelFolders)
{
    // Money received and four pupils at the level together call for an expense there; the last
    // step of the test removes the money and the demand goes with it.
    Poe(Consolidada("R"), "41721350200", "RR", "1000");
    Matriculas().Num_Matr_363 = 4;
    TCritica c = Avalia(638, 2);
    EXPECT_EQ(c.Status, S::csAviso) << "enrolments at 363 and nothing spent below its folder";
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(982));
    // The amount is in a child folder, so the rule must add up what lies below the level's folder.
    // 50 of 1000 is enough, as condition 2 does not look at the share.
    Poe(Pasta(1110), "34600000000", "DE", "50");  // a level-6 child of the "363" folder
    EXPECT_EQ(Avalia(638, 2).Status, S::csOk);
    Poe(Consolidada("R"), "41721350200", "RR", "0");
    Poe(Pasta(1110), "34600000000", "DE", "0");
    EXPECT_EQ(Avalia(638, 2).Status, S::csOk) << "nothing received";
}

TEST_F(TChecagens, Rule648FundebExpenseAgainstItsReceipts)
{
    const QString rr = QStringLiteral("RR");
    // The receipts are 600 + 300 + 50 from computed values plus 50 from item "3", which makes
    // 1000. Leaving out any one part would make the equal case below fail.
    Valores()->Poe(98, rr, M("600"));
    Valores()->Poe(99, rr, M("300"));
    Valores()->Poe(100, rr, M("50"));
    Item("3", "50");
    Valores()->Poe(118, QStringLiteral("DE"), M("1000"));
    EXPECT_EQ(Avalia(648, 1).Status, S::csOk) << "expense equal to the receipts";
    Valores()->Poe(118, QStringLiteral("DE"), M("1000.01"));
    EXPECT_EQ(Avalia(648, 1).Status, S::csAviso);
}

TEST_F(TChecagens, TransferTargetsLandOnTheFoldersExpenseTotal)
{
    // Nothing was spent, so the expense is below 100 x 0.8 = 80. There is no faulty cell to show,
    // and the target becomes the expense total of the folder where the amount was expected.
    Margem(655, 1, "0.8");
    Poe(Consolidada("R"), "41325010100", "RR", "100");
    TCritica c = Avalia(655, 1);
    EXPECT_EQ(c.Status, S::csAviso);
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(1170));
    EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("33000000000"));
    EXPECT_EQ(c.TargetFocus.Coluna, QStringLiteral("DE"));
    Poe(Consolidada("R"), "41721350100", "RR", "100");
    c = Avalia(630, 1);
    EXPECT_EQ(c.Status, S::csAviso) << "the share was received and nothing spent";
    EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("33000000000"));
    EXPECT_EQ(c.TargetFocus.Coluna, QStringLiteral("DE"));
    // Without the receipt the rule has nothing to ask for, though the expense is still zero.
    Poe(Consolidada("R"), "41721350100", "RR", "0");
    EXPECT_EQ(Avalia(630, 1).Status, S::csOk);
}

TEST_F(TChecagens, Rule632OnlyForTheFederalDistrict)
{
    Poe(Consolidada("R"), "41721099901", "RR", "100");
    // Condition 1 is suppressed here and still comes back ok, not suppressed: a rule that does not
    // apply to this state is settled before the suppression is considered.
    Suprime(632, 1);
    EXPECT_EQ(Avalia(632, 1).Status, S::csOk);
    EXPECT_EQ(Avalia(632, 2).Status, S::csOk);
}

// ---------------------------------------------------------------------------
// FUNDEB financial control

TEST_F(TChecagens, Rules700To702Balances)
{
    // The limit is 1000 x 0.95 = 950. The items add up to 600 + 400 = 1000 at first and to 600 +
    // 340 = 940 after the change, which falls short.
    Ente().ValorSaldoExercicioAnteriorFUNDEB = M("1000");
    Margem(700, 1, "0.95");
    Item("421", "600");
    Item("14", "400");
    EXPECT_EQ(Avalia(700, 1).Status, S::csOk) << "the sum equals the previous balance";
    Item("14", "340");  // 94%
    TCritica c = Avalia(700, 1);
    EXPECT_EQ(c.Status, S::csAviso);
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(1185));
    EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("421"));
    EXPECT_EQ(c.TargetFocus.Coluna, QStringLiteral("OU"));
    EXPECT_EQ(Avalia(700, 9).Status, S::csIndefined) << "a condition it does not handle";
    // 701: the balance equation holds but the closing balance is negative.
    Ente().ValorSaldoExercicioAnteriorFUNDEB = M("0");
    Item("421", "0");
    Item("14", "0");
    Item("431", "-10");
    Item("31", "10");
    EXPECT_EQ(Avalia(701, 1).Status, S::csAviso);
    Item("431", "0");
    Item("31", "0");
    EXPECT_EQ(Avalia(701, 1).Status, S::csOk);
    // 702 with D = 0 and U = 0.
    EXPECT_EQ(Avalia(702, 1).Status, S::csOk);
    EXPECT_EQ(Avalia(702, 2).Status, S::csOk);
    // The unpaid commitments of 5 meet a zero balance, which was allowed as long as both were
    // zero.
    Item("32", "5");
    EXPECT_EQ(Avalia(702, 2).Status, S::csAviso) << "unpaid commitments with a balance";
}

TEST_F(TChecagens, Rule750FederalComplementation)
{
    EXPECT_EQ(Avalia(750, 1).Status, S::csOk);
    EXPECT_EQ(Avalia(750, 3).Status, S::csOk);
    EXPECT_EQ(Avalia(750, 4).Status, S::csOk);
    // Folder 41 now has an expense while item "1", the complementation, is empty, so condition 4
    // fails and points at the item that should have been filled.
    Poe(Pasta(41), "34600000000", "DE", "10");
    TCritica c = Avalia(750, 4);
    EXPECT_EQ(c.Status, S::csAviso) << "class U expense without the complementation";
    EXPECT_EQ(c.TargetFocus.Nodo, Nodo(1185));
    EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("1"));
    EXPECT_EQ(c.TargetFocus.Coluna, QStringLiteral("OU")) << "the complementary information's value column";
    Item("1", "10");
    EXPECT_EQ(Avalia(750, 4).Status, S::csOk);
    EXPECT_EQ(Avalia(750, 3).Status, S::csAviso);
    // The declared 10 may exceed the computed amount by 1.00 at most: 8.99 gives 9.99 and warns, 9
    // gives exactly 10 and passes.
    Valores()->Poe(99, QStringLiteral("RR"), M("8.99"));
    EXPECT_EQ(Avalia(750, 2).Status, S::csAviso) << "above the received 8.99 + 1.00";
    Valores()->Poe(99, QStringLiteral("RR"), M("9"));
    EXPECT_EQ(Avalia(750, 2).Status, S::csOk);
}

TEST_F(TChecagens, Rule760RunsItsStagesUnderOneKey)
{
    // The first stage compares value 136 with value 135, here 10 against 5. A failing stage ends
    // the check, so the finding stays at condition 1.
    Valores()->Poe(136, QString(), M("10"));
    Valores()->Poe(135, QString(), M("5"));
    TCritica c = Avalia(760, 1);
    EXPECT_EQ(c.Status, S::csAviso);
    EXPECT_EQ(c.NumeroCondicao, 1);
    EXPECT_EQ(c.Texto, T("As despesas custeadas com o saldo do FUNDEB de 2019 são maiores que os recursos de 2019 não utilizados."));
    EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("6"));
    // Stage 1 passes; stage 2 fails: the finding ends as condition 2.
    Valores()->Poe(135, QString(), M("10"));
    Valores()->Poe(175, QStringLiteral("DE"), M("100"));
    Valores()->Poe(126, QString(), M("99"));
    // Whichever condition is asked for, the stages run from the first and the number of the
    // deciding one is written into the finding. The three calls therefore give the same answer.
    for (int cond : {1, 2, 3}) {
        c = Avalia(760, cond);
        EXPECT_EQ(c.Status, S::csAviso) << cond;
        EXPECT_EQ(c.NumeroCondicao, 2) << cond;
        EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("8"));
    }
    // Stage 2 fails when value 126 is below the 100 of value 175, and stage 3 when it is above.
    // Only the equal amounts further down pass both, and the finding then keeps the number of the
    // last stage.
    Valores()->Poe(126, QString(), M("101"));
    c = Avalia(760, 1);
    EXPECT_EQ(c.NumeroCondicao, 3);
    EXPECT_EQ(c.Status, S::csAviso);
    Valores()->Poe(126, QString(), M("100"));
    c = Avalia(760, 1);
    EXPECT_EQ(c.NumeroCondicao, 3);
    EXPECT_EQ(c.Status, S::csOk);
}

TEST_F(TChecagens, Rule761SalaryEducationControl)
{
    Margem(761, 4, "0.5");
    // Item 163 has to be strictly above the limit, so the equal amount of 100 warns and 100.01
    // passes.
    Item("161", "100");
    Item("162", "100");
    Item("163", "100");  // exactly (161 + 162) x 0.5
    EXPECT_EQ(Avalia(761, 4).Status, S::csAviso);
    Item("163", "100.01");
    EXPECT_EQ(Avalia(761, 4).Status, S::csOk);
    // Condition 6 read as written: 163 > 161 + 162 x margin.
    Margem(761, 6, "0.5");
    Item("163", "150");
    EXPECT_EQ(Avalia(761, 6).Status, S::csOk);
    Item("163", "150.01");
    EXPECT_EQ(Avalia(761, 6).Status, S::csAviso);
    // Item 161 is emptied while 162 and 163 stay filled, which is what condition 3 objects to.
    Item("161", "0");
    EXPECT_EQ(Avalia(761, 3).Status, S::csAviso);
}

TEST_F(TChecagens, Rule770UnlockedLines)
{
    EXPECT_EQ(Avalia(770, 1).Status, S::csOk);
    // An unlocked line carries the amount expected for its item. Item "1711" is still empty
    // against the 5 recorded here, so the rule fails until the same 5 is typed.
    auto l = std::make_unique<TDesbloqueioLinha>();
    l->CodExib = QStringLiteral("1711");
    l->Valor = M("5");
    Ente().ListaDesbloqueioLinha->Adiciona(std::move(l));
    TCritica c = Avalia(770, 1);
    EXPECT_EQ(c.Status, S::csPendente);
    EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("1711"));
    Item("1711", "5");
    EXPECT_EQ(Avalia(770, 1).Status, S::csOk);
    // The amounts agree at this point and the result is still suppressed: this rule looks at the
    // suppression before the data, unlike rules 810 and 820 below.
    Suprime(770, 1);
    EXPECT_EQ(Avalia(770, 1).Status, S::csInibida);
}

// ---------------------------------------------------------------------------
// Statement, responsibility and staff pay

TEST_F(TChecagens, Rule810ExtraLinesOfTheStatement)
{
    TDadosDemonstrativoFuncaoEducacao &d = dados.DemonstrativoFuncaoEducacao;
    d.InicializaLista(TDadosDemonstrativoFuncaoEducacao::RotulosPadrao());
    d.Limpa();
    TVariantGrid &g = d.Planilha();
    const int col = g.FixedCols();
    // The first extra row comes after the heading rows and the calculated lines; the rows from
    // here down are the ones the user fills in.
    const int livre = g.FixedRows() + TDadosDemonstrativoFuncaoEducacao::LinhasCalculadas;
    EXPECT_EQ(Avalia(810, 1).Status, S::csOk);
    EXPECT_EQ(Avalia(810, 2).Status, S::csOk);
    // Sets up three faulty rows: a name without values, a value without a name, and again a name
    // without values. Condition 2 has two rows to choose from, and condition 1 has one.
    g.SetCells(col, livre, QStringLiteral("Transporte"));
    g.SetCells(col + 2, livre + 1, QStringLiteral("10"));
    g.SetCells(col, livre + 2, QStringLiteral("Merenda"));
    TCritica c = Avalia(810, 2);
    EXPECT_EQ(c.Status, S::csPendente);
    EXPECT_EQ(c.Texto, T("A linha adicional \"Merenda\" do Demonstrativo da Função Educação não tem valores."));
    EXPECT_EQ(c.TargetFocus.Row, livre + 2) << "the lower row's";
    EXPECT_EQ(c.TargetFocus.Col, col);
    // Condition 1 points at the cell with the value, not at the missing name, so the column is two
    // to the right of the names.
    c = Avalia(810, 1);
    EXPECT_EQ(c.Status, S::csPendente);
    EXPECT_EQ(c.TargetFocus.Row, livre + 1);
    EXPECT_EQ(c.TargetFocus.Col, col + 2);
    Suprime(810, 1);
    // The nameless row loses its value and the data are in order again, so the suppression just
    // added must not show.
    g.SetCells(col + 2, livre + 1, QString());
    EXPECT_EQ(Avalia(810, 1).Status, S::csOk) << "data first";
}

TEST_F(TChecagens, Rule820MethodologyChoice)
{
    TDadosDeclaracaoResponsabilidade &r = dados.DeclaracaoResponsabilidade;
    // With no choice made, condition 1 fails. Condition 2 concerns the memo, which is required
    // with the choice MetodologiaDifere but not with MetodologiaIgual.
    r.SetEsclarecimentoMetodologia(TDadosDeclaracaoResponsabilidade::MetodologiaNenhuma);
    EXPECT_EQ(Avalia(820, 1).Status, S::csPendente);
    r.SetEsclarecimentoMetodologia(TDadosDeclaracaoResponsabilidade::MetodologiaIgual);
    EXPECT_EQ(Avalia(820, 1).Status, S::csOk);
    EXPECT_EQ(Avalia(820, 2).Status, S::csOk) << "the first choice with an empty memo";
    r.SetEsclarecimentoMetodologia(TDadosDeclaracaoResponsabilidade::MetodologiaDifere);
    EXPECT_EQ(Avalia(820, 2).Status, S::csPendente);
    // A choice has been made by now, so condition 1 passes on its data although it is suppressed.
    Suprime(820, 1);
    EXPECT_EQ(Avalia(820, 1).Status, S::csOk) << "data first";
}

TEST_F(TChecagens, Rule900StaffPay)
{
    // Adds one otherwise complete record, so that the CPF or the amounts are the single thing a
    // condition can object to. The FUNDEB share and the total get the same amount. Month "2"
    // decides which staff-pay node the finding points at.
    const auto profissional = [&](const char *cpf, const char *base, const char *total) {
        auto p = std::make_unique<TRemuneracaoProfissional>();
        p->SetMes(QStringLiteral("2"));
        p->SetCpf(QString::fromLatin1(cpf));
        p->SetNome(QStringLiteral("Ana"));
        p->SetNomeEscola(QStringLiteral("Escola"));
        p->SetCargaHoraria(QStringLiteral("40"));
        p->SetTipoCategoria(QStringLiteral("Magistério"));
        p->SetCategoria(QStringLiteral("Professor"));
        p->situacao = QStringLiteral("Efetivo");
        p->idSituacao = QStringLiteral("1");
        p->SetVencimentoBase(M(base));
        p->SetVencimentoFUNDEB60(M(total));
        p->SetVencimentoTotal(M(total));
        central->ListaRemuneracoesProfissionais()->Add(std::move(p));
    };
    // No staff pay and H = F6: conditions 1 and 2 pass.
    EXPECT_EQ(Avalia(900, 1).Status, S::csOk);
    EXPECT_EQ(Avalia(900, 2).Status, S::csOk);
    // The faulty record stands between two good ones, so the list must pick out the right person
    // and not just the first or the last. A CPF of one repeated digit satisfies the check-digit
    // sums, so it has to be refused separately.
    profissional("11144477735", "100", "200");
    profissional("11111111111", "100", "200");  // a rejected CPF
    profissional("52998224725", "100", "200");
    TCritica c = Avalia(900, 5);
    EXPECT_EQ(c.Status, S::csPendente);
    // ASSERT and not EXPECT, because the next line reads the first entry and needs it to exist.
    ASSERT_EQ(controle->ListaCriticasRemuneracao().Total(), 1);
    EXPECT_EQ(controle->ListaCriticasRemuneracao().Get(0)->CPF, QStringLiteral("11111111111"));
    EXPECT_EQ(c.TargetFocus.Nodo, arvore.GetNodo(TTipoNodo::tnRemuneracaoProfissional2)) << "the bimester's second month";
    // Condition 8 records nobody.
    controle->ListaCriticasRemuneracao().Limpa();
    // The base pay of 300 is above the total of 200, which condition 8 reports as pending.
    profissional("52998224725", "300", "200");
    EXPECT_EQ(Avalia(900, 8).Status, S::csPendente);
    EXPECT_EQ(controle->ListaCriticasRemuneracao().Total(), 0);
    // Conditions 1 and 2: the pay against (H - F6) x margin, exactly.
    Margem(900, 1, "0.3333");
    Poe(Pasta(31), "331901100001", "DL", "3000.01");  // x 0.3333 = 999.903333
    // Four records of 200 (the last one 200 too): P60 = 800.
    c = Avalia(900, 1);
    // The pay of 800 is below 999.903333, so condition 1, the lower bound, warns.
    EXPECT_EQ(c.Status, S::csAviso);
    EXPECT_EQ(c.TargetFocus.Nodo, arvore.GetNodo(TTipoNodo::tnRemuneracaoProfissional2));
    // Condition 2 is the upper bound. The margin is chosen so that the limit falls just under 800:
    // rounded to four decimals, 799.99995 would become 800.0000 and the rule would wrongly pass.
    Margem(900, 2, "0.2666");
    Poe(Pasta(31), "331901100001", "DL", "3000.75");  // x 0.2666 = 799.9999...5
    EXPECT_EQ(Avalia(900, 2).Status, S::csAviso) << "800 above 799.99995, not rounded to 800";
}

}  // namespace
