/*
 * Checks the calculated figures of a municipal declaration against small folder trees whose
 * results can be worked out by hand. A test declares its folders, calls Monta to build the tree,
 * writes cells with Poe or budget rows with Orcado, and then reads a figure by identifier and
 * column. Outside a batch a read follows the current cells, which is why many tests edit a cell
 * and read the same identifier again. The tests go from caching and range queries to revenue,
 * FUNDEB shares, spending levels and the indicators built on them.
 */
#include "common/Excecoes.h"
#include "common/Log.h"
#include "computed/OperadorArvore.h"
#include "computed/Valores_Calculados_Mun.h"
#include "model/DadosGerais.h"
#include "support/ArvoreCalculo.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using F = TOperadorArvore::TFaixa;

// Revenue 1 and 2, FUNDEB primary (10, display 361), FUNDEB primary of another
// display code (11, 362), FUNDEB day care (12, order 130), class I primary
// (13), class I day care (14, order 70), inactive staff (15, 306), the
// complementary information (50) and the consolidated folders.
struct ValoresCalculados : ::testing::Test {
    TArvoreCalculo a;
    void SetUp() override
    {
        // Folders come before Monta, and the tests write cells after it. The last argument of
        // Despesa is the order number that separates day care from pre-school: 130 and 70 fall in
        // the day-care ranges 126 to 143 and 65 to 82.
        a.Receita(1);
        a.Receita(2);
        a.Despesa(10, u"F"_qs, u"361"_qs, u"361"_qs, 111);
        a.Despesa(11, u"F"_qs, u"361"_qs, u"362"_qs, 112);
        a.Despesa(12, u"F"_qs, u"365"_qs, u"365"_qs, 130);
        a.Despesa(13, u"I"_qs, u"361"_qs, u"361"_qs, 11);
        a.Despesa(14, u"I"_qs, u"365"_qs, u"365"_qs, 70);
        a.Despesa(15, u"I"_qs, u"306"_qs, u"306"_qs, 103);
        a.InformacoesComplementares(50);
        a.Consolidadas();
        a.Monta();
    }
    // Leaving the column out passes a null string, the form that column-less identifiers such as
    // 123 and 124 need.
    TMoeda V(int id, const QString &c = QString()) { return a.V->GetValor(id, c); }
};

} // namespace

// ---------------------------------------------------------------------------
// The service

TEST_F(ValoresCalculados, CacheKeysAndIdentifierKinds)
{
    // These reads create the entries searched for below. A key is the identifier, a dot and the
    // column, or the identifier alone when there is no column.
    V(132, u"DE"_qs);
    V(132, u"DL"_qs);
    V(123);
    // An unknown identifier reads zero instead of failing, but still leaves an entry, which is
    // marked null.
    EXPECT_EQ(V(300, u"DE"_qs), TMoeda());
    for (const char *chave : {"132.DE", "132.DL", "123", "300.DE"}) {
        bool achou = false;
        for (int i = 0; i < a.V->TotalValores(); ++i) {
            const TValorCalculado *v = a.V->Valor(i);
            achou = achou || TValoresCalculados::Chave(v->Id(), v->Coluna()) == QLatin1String(chave);
        }
        EXPECT_TRUE(achou) << chave;
    }
    // Pointers are compared here, so both spellings must reach the same entry and not two entries
    // with equal values.
    EXPECT_EQ(a.V->Procura(132, u"de"_qs), a.V->Procura(132, u"DE"_qs));  // letter case aside
    EXPECT_TRUE(a.V->Procura(300, u"DE"_qs)->Nulo());

    // 209..215 exist in "DE" only; a column-less identifier with a column reads 0.
    a.Poe(10, u"33000000000"_qs, u"DE"_qs, u"40"_qs);
    a.Poe(10, u"33000000000"_qs, u"DL"_qs, u"30"_qs);
    // Column DL does hold 30, so the zero comes from the rule for 209 and not from an empty cell.
    EXPECT_EQ(V(209, u"DL"_qs), TMoeda());
    EXPECT_EQ(V(209, u"DE"_qs), M("40"));
    a.Poe(50, u"31"_qs, u"OU"_qs, u"7"_qs);
    EXPECT_EQ(V(124, u"DE"_qs), TMoeda());
    EXPECT_EQ(V(124), M("7"));

    // Text that is no number throws, while numeric text is converted and read like the integer
    // 124.
    EXPECT_THROW(a.V->GetValor(QVariant(u"doze"_qs), QString()), EConversao);
    EXPECT_EQ(a.V->GetValor(QVariant(u"124"_qs), QString()), M("7"));
}

TEST_F(ValoresCalculados, EveryReadSeesTheLatestCell)
{
    a.Poe(1, u"41724010000"_qs, u"RR"_qs, u"100"_qs);
    EXPECT_EQ(V(98, u"RR"_qs), M("100"));
    // The two revenue folders are summed, 100 + 0,5. The first read must not leave a stale 100
    // behind.
    a.Poe(2, u"41724010000"_qs, u"RR"_qs, u"0,5"_qs);
    EXPECT_EQ(V(98, u"RR"_qs), M("100,5"));
    a.Poe(1, u"41724010000"_qs, u"RR"_qs, u"1"_qs);
    EXPECT_EQ(V(97, u"RR"_qs), M("1,5"));

    // A batch computes each value once; after it, reads see edits again.
    {
        TValoresCalculados::TLote lote(*a.V);
        // This read has to come before the edit: it fixes 1,5 for the life of the batch. The 3
        // written next stays unseen until the scope closes, and then 3 + 0,5 gives 3,5.
        EXPECT_EQ(V(98, u"RR"_qs), M("1,5"));
        a.Poe(1, u"41724010000"_qs, u"RR"_qs, u"3"_qs);
        EXPECT_EQ(V(98, u"RR"_qs), M("1,5"));
    }
    EXPECT_EQ(V(98, u"RR"_qs), M("3,5"));

    // Clearing sets the entries to zero without marking them null. The zero is not taken as a
    // result, since the next GetValor computes 3,5 from the cells again.
    a.V->Limpa();
    for (int i = 0; i < a.V->TotalValores(); ++i) {
        EXPECT_EQ(a.V->Valor(i)->Valor(), TMoeda());
        EXPECT_FALSE(a.V->Valor(i)->Nulo());
    }
    EXPECT_EQ(V(98, u"RR"_qs), M("3,5"));
}

TEST_F(ValoresCalculados, BudgetLookUpsByStateMunicipalityCodeAndClass)
{
    a.Orcado(u"41112020000"_qs, u"RO"_qs, u"1000"_qs);
    a.Orcado(u"41112020000"_qs, u"RO"_qs, u"9"_qs, 2020, 350761);   // another municipality
    a.Orcado(u"41721010200"_qs, u"RO"_qs, u"5"_qs, 2019);           // another year ...
    // The 2019 row was added first, so a look-up that stopped at the first matching account would
    // return 5 instead of 50.
    a.Orcado(u"41721010200"_qs, u"RO"_qs, u"50"_qs);                // ... loses to the declaration's
    a.Orcado(u"98"_qs, u"DO"_qs, u"98"_qs);
    a.Orcado(u"131"_qs, u"DO"_qs, u"131"_qs);
    a.Orcado(u"2311"_qs, u"DO"_qs, u"2311"_qs);
    a.Orcado(u"2311"_qs, u"RO"_qs, u"1"_qs);                        // revenue class: not expense
    EXPECT_EQ(a.V->GetValorContaReceitaOrcada(u"41112020000"_qs), M("1000"));
    EXPECT_EQ(a.V->GetValorContaReceitaOrcada(u"41721010200"_qs), M("50"));
    // An account without a budget row reads zero and raises no error.
    EXPECT_EQ(a.V->GetValorContaReceitaOrcada(u"41112010000"_qs), TMoeda());
    EXPECT_EQ(a.V->GetValorContaDespesaOrcada(u"98"_qs), M("98"));
    EXPECT_EQ(a.V->GetValorContaDespesaOrcada(u"131"_qs), M("131"));
    EXPECT_EQ(a.V->GetValorContaDespesaOrcada(u"2311"_qs), M("2311"));
    EXPECT_EQ(a.V->GetValorContaDespesaOrcada(u"43"_qs), TMoeda());
}

TEST_F(ValoresCalculados, UnsetOrStaleConsolidatedFolderReadsZero)
{
    a.Poe(900, u"49721010200"_qs, u"RR"_qs, u"12"_qs);
    EXPECT_EQ(V(91, u"RR"_qs), M("12"));
    // Identifiers 90 and 91 depend on this folder. Without it they read zero, even though the cell
    // with 12 is still in the tree.
    a.V->SetPastaConsolReceita(nullptr);
    EXPECT_EQ(V(91, u"RR"_qs), TMoeda());
    EXPECT_EQ(V(90, u"RR"_qs), TMoeda());
    // A folder that is no longer a node of the tree is not read.
    a.V->SetPastaConsolReceita(a.P(900));
    // The calculator still holds the pointer set just before, so the zero that follows shows that
    // membership in the tree decides, not the pointer alone.
    a.Arvore.Exclui(a.Arvore.IndexOfCodPast(900));
    EXPECT_EQ(V(91, u"RR"_qs), TMoeda());
    // CalculaIndicadores takes the folders from the tree.
    a.V->CalculaIndicadores();
    // The removed revenue folder leaves a null pointer, while the expense folder 901 is still
    // found.
    EXPECT_EQ(a.V->PastaConsolReceita(), nullptr);
    EXPECT_EQ(a.V->PastaConsolDespesa(), a.P(901));
}

TEST_F(ValoresCalculados, ReferenceFigures)
{
    // A reference into the declaration's own data: assignments through d are seen by the next read
    // without telling the calculator.
    TDadosEnteFederado &d = *a.Arvore.ConfiguracaoDeclaracao().EnteFederado->Dados;
    d.ValorSaldoExercicioAnterior = M("123,4567");
    d.Matriculas = {10, 20, 30, 40, 50, 5, 45, 60, 70};
    EXPECT_EQ(a.V->GetValorSaldoAnterior(), M("123,4567"));
    // Reading the previous balance leaves no entry under identifier 0.
    EXPECT_EQ(a.V->Procura(0, {}), nullptr);
    // The 5 and the 45 split the 50 before them and are not added again: 10 + 20 + 30 + 40 + 50 +
    // 60 + 70 = 280.
    EXPECT_EQ(V(1), M("280"));   // all seven levels
    EXPECT_EQ(V(2), M("210"));   // 361 + 362 + 365 + 366 + 367
    d.ValorReceitaRealizadaMunicipio = M("1000");
    d.ValorDespesaEmpenhadaMunicipio = M("400");
    // Receipts less committed expense, 1000 - 400. Once general data are attached, 900 - 100
    // replaces these two amounts and is not added to them.
    EXPECT_EQ(V(260, u"DE"_qs), M("600"));
    // With the general data given, their totals count.
    TDadosGerais gerais;
    gerais.SetValor(TCampoDadosGerais::ReceReal, M("900"));
    gerais.SetValor(TCampoDadosGerais::DespEmpe, M("100"));
    a.V->SetDadosGerais(&gerais);
    EXPECT_EQ(V(260, u"DE"_qs), M("800"));
    // gerais is a local that dies before the fixture's calculator, so the pointer is withdrawn
    // first.
    a.V->SetDadosGerais(nullptr);
}

// ---------------------------------------------------------------------------
// Tree queries

TEST(OperadorArvore, RangeVariantsAtTheirEdges)
{
    struct Caso {
        int ordem;
        bool pagC, pagP, nivC, nivP, outC, outP;
    };
    // The orders sit on both sides of each edge. Level ranges are 65 to 82 and 126 to 143 for "C",
    // 84 to 100 and 144 to 161 for "P". The pay ranges start one order later, except at 84, and
    // the other-expense ranges take just the two upper blocks.
    const Caso casos[] = {
        {64, 0, 0, 0, 0, 0, 0},  {65, 0, 0, 1, 0, 0, 0},  {66, 1, 0, 1, 0, 0, 0},  {82, 1, 0, 1, 0, 0, 0},
        {83, 0, 0, 0, 0, 0, 0},  {84, 0, 1, 0, 1, 0, 0},  {100, 0, 1, 0, 1, 0, 0}, {101, 0, 0, 0, 0, 0, 0},
        {125, 0, 0, 0, 0, 0, 0}, {126, 0, 0, 1, 0, 1, 0}, {127, 1, 0, 1, 0, 1, 0}, {143, 1, 0, 1, 0, 1, 0},
        {144, 0, 0, 0, 1, 0, 1}, {145, 0, 1, 0, 1, 0, 1}, {161, 0, 1, 0, 1, 0, 1}, {162, 0, 0, 0, 0, 0, 0},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(TOperadorArvore::NaFaixa(F::Pagamento, u"C"_qs, c.ordem), c.pagC) << c.ordem;
        EXPECT_EQ(TOperadorArvore::NaFaixa(F::Pagamento, u"P"_qs, c.ordem), c.pagP) << c.ordem;
        EXPECT_EQ(TOperadorArvore::NaFaixa(F::Nivel, u"C"_qs, c.ordem), c.nivC) << c.ordem;
        EXPECT_EQ(TOperadorArvore::NaFaixa(F::Nivel, u"P"_qs, c.ordem), c.nivP) << c.ordem;
        EXPECT_EQ(TOperadorArvore::NaFaixa(F::OutrasFundeb, u"C"_qs, c.ordem), c.outC) << c.ordem;
        EXPECT_EQ(TOperadorArvore::NaFaixa(F::OutrasFundeb, u"P"_qs, c.ordem), c.outP) << c.ordem;
        // "CP" accepts orders outside both ranges too, such as 64 and 162, so it works as no
        // filter at all. An unknown letter such as "X" matches nothing.
        EXPECT_TRUE(TOperadorArvore::NaFaixa(F::Nivel, u"CP"_qs, c.ordem));
        EXPECT_FALSE(TOperadorArvore::NaFaixa(F::Pagamento, u"X"_qs, c.ordem));
    }
}

// A day-care folder numbered 126 or 65 and a pre-school one numbered 144:
// each counts where its range variant takes it.
TEST(OperadorArvore, EarlyChildhoodFolderAtTheRangeEdges)
{
    struct Caso {
        const char *clas;
        int ordem;
        // The pairs are level total, net pay and other expense, with day care first and pre-school
        // second.
        const char *creche267, *pre268, *pag111, *pag112, *outras115, *outras116;
    };
    // Folder: total 100, pay 60% 30, retired 60% 4, pension 60% 1 -> accumulator 4 = 95, net pay 25.
    const Caso casos[] = {
        {"F", 126, "95", "0", "0", "0", "70", "0"},
        {"F", 127, "95", "0", "25", "0", "70", "0"},
        {"I", 65, "95", "0", "0", "0", "0", "0"},
        {"F", 83, "0", "0", "0", "0", "0", "0"},
        {"F", 144, "0", "95", "0", "0", "0", "70"},
        {"F", 145, "0", "95", "0", "25", "0", "70"},
    };
    // Order 126 shows the edge: the level total is 95 and the net pay 0, because pay starts at
    // 127, yet the other expense is still 95 - 25 = 70. Order 83 lies between the two levels and
    // counts in neither.
    for (const Caso &c : casos) {
        TArvoreCalculo a;
        // The order is given when the folder is declared, so every case needs a tree of its own.
        a.Despesa(20, QString::fromLatin1(c.clas), u"365"_qs, u"365"_qs, c.ordem);
        a.Monta();
        a.Poe(20, u"33000000000"_qs, u"DE"_qs, u"100"_qs);
        a.Poe(20, u"331000000001"_qs, u"DE"_qs, u"30"_qs);
        a.Poe(20, u"331900100001"_qs, u"DE"_qs, u"4"_qs);
        a.Poe(20, u"331900300001"_qs, u"DE"_qs, u"1"_qs);
        const QString de = u"DE"_qs;
        EXPECT_EQ(a.V->GetValor(267, de), M(c.creche267)) << c.ordem;
        EXPECT_EQ(a.V->GetValor(268, de), M(c.pre268)) << c.ordem;
        EXPECT_EQ(a.V->GetValor(111, de), M(c.pag111)) << c.ordem;
        EXPECT_EQ(a.V->GetValor(112, de), M(c.pag112)) << c.ordem;
        EXPECT_EQ(a.V->GetValor(115, de), M(c.outras115)) << c.ordem;
        EXPECT_EQ(a.V->GetValor(116, de), M(c.outras116)) << c.ordem;
    }
}

TEST_F(ValoresCalculados, SheetWideItemSumAndFolderSelections)
{
    // Both revenue folders count; an array sums every code.
    a.Poe(1, u"41724010000"_qs, u"RR"_qs, u"10"_qs);
    a.Poe(2, u"41724010000"_qs, u"RR"_qs, u"5"_qs);
    a.Poe(2, u"41724020000"_qs, u"RR"_qs, u"2"_qs);
    a.Poe(900, u"41724010000"_qs, u"RR"_qs, u"1000"_qs);  // consolidated: type "C", not summed
    const TOperadorArvore &op = a.V->OperadorArvore();
    EXPECT_EQ(op.GetValorItem(u"41724010000"_qs, u"R"_qs, u"RR"_qs), M("15"));
    EXPECT_EQ(op.GetValorItem(QStringList{u"41724010000"_qs, u"41724020000"_qs}, u"R"_qs, u"RR"_qs), M("17"));
    // A list may mix types. The 7 matches no account of the sheets and adds nothing, so the result
    // is the 2 of the other code.
    EXPECT_EQ(op.GetValorItem(QVariantList{u"41724020000"_qs, 7}, u"R"_qs, u"RR"_qs), M("2"));
    // An empty variant selects no account and gives zero; it does not mean every account.
    EXPECT_EQ(op.GetValorItem(QVariant(), u"R"_qs, u"RR"_qs), TMoeda());
    EXPECT_EQ(op.GetValorItem(u"41724010000"_qs, u"R"_qs, u"DE"_qs), TMoeda());  // no such column
    EXPECT_EQ(op.GetValorItem(u"41724010000"_qs, u"D"_qs, u"RR"_qs), TMoeda());

    // Other FUNDEB expense of 361: netted form for display 361, accumulator 4 for 362.
    for (int p : {10, 11}) {
        // The same cells go into both folders, so a difference between their results comes from
        // the display code alone.
        a.Poe(p, u"33000000000"_qs, u"DE"_qs, u"100"_qs);
        a.Poe(p, u"331000000001"_qs, u"DE"_qs, u"30"_qs);
        a.Poe(p, u"331900100001"_qs, u"DE"_qs, u"4"_qs);
        a.Poe(p, u"331900100002"_qs, u"DE"_qs, u"2"_qs);
        a.Poe(p, u"331900300002"_qs, u"DE"_qs, u"1"_qs);
    }
    // 10: acc3 100 - 30 - 2 - 1 = 67; 11: acc4 100 - 4 = 96.
    EXPECT_EQ(op.GetOutrasDespesasFUNDEB(u"361"_qs, u"DE"_qs), M("163"));
    EXPECT_EQ(V(117, u"DE"_qs), M("163"));
    // Net teaching pay of 361: (30 - 4) twice.
    EXPECT_EQ(V(110, u"DE"_qs), M("52"));
    EXPECT_EQ(op.GetValorTotalDespesasExcetoInativos(u"F"_qs, u"X"_qs, QVariant(), u"DE"_qs, u"306"_qs), TMoeda());
    // With no sub-function given, folders 10 and 11 both count, each with 100 less the 4 of
    // retired staff: 96 + 96 = 192.
    EXPECT_EQ(op.GetValorTotalDespesasExcetoInativos(u"F"_qs, u"CP"_qs, QVariant(), u"DE"_qs, u"306"_qs), M("192"));
    // The last argument lists display codes to leave out. Without 361, folder 10 drops out and the
    // 96 of folder 11 remains.
    EXPECT_EQ(op.GetValorTotalDespesasExcetoInativos(u"F"_qs, u"CP"_qs, u"361"_qs, u"DE"_qs,
                                                     QStringList{u"361"_qs}),
              M("96"));
}

TEST(OperadorArvore, TheLastComplementaryFolderDecides)
{
    TArvoreCalculo a;
    a.InformacoesComplementares(50);
    a.InformacoesComplementares(51);
    a.Monta();
    // The 8 sits in the first folder and is ignored. The folders are neither summed nor searched
    // in turn for a filled cell, so the result is 0 now and 3 later, not 11.
    a.Poe(50, u"31"_qs, u"OU"_qs, u"8"_qs);
    EXPECT_EQ(a.V->OperadorArvore().GetValorInformacoesComplementares(u"31"_qs), TMoeda());
    a.Poe(51, u"31"_qs, u"OU"_qs, u"3"_qs);
    EXPECT_EQ(a.V->OperadorArvore().GetValorInformacoesComplementares(u"31"_qs), M("3"));
}

// ---------------------------------------------------------------------------
// Revenue

TEST_F(ValoresCalculados, RevenueColumnsAndBudget)
{
    // Column PI of identifier 29 comes from these rows alone: 1000 + 200 - 50 = 1150. The account
    // starting with 49 is a deduction, as it is in the sheets.
    a.Orcado(u"41112020000"_qs, u"RO"_qs, u"1000"_qs);
    a.Orcado(u"47112020000"_qs, u"RO"_qs, u"200"_qs);
    a.Orcado(u"49111202000"_qs, u"RO"_qs, u"50"_qs);
    a.Orcado(u"41721010200"_qs, u"RO"_qs, u"70"_qs);
    a.Poe(1, u"41112020000"_qs, u"RR"_qs, u"10"_qs);
    a.Poe(2, u"41112020000"_qs, u"RR"_qs, u"1"_qs);
    a.Poe(1, u"49111202000"_qs, u"RR"_qs, u"3"_qs);
    // The 9 is there to be ignored: identifier 60 takes this account from the budget, but in the
    // sheet columns it reads the longer breakdown in the next line.
    a.Poe(1, u"41721010200"_qs, u"PA"_qs, u"9"_qs);
    a.Poe(1, u"41721010210"_qs, u"PA"_qs, u"4"_qs);
    struct Caso { int id; const char *coluna, *esperado; };
    const Caso casos[] = {
        {29, "PI", "1150"},  // budget whatever the sheets hold
        {29, "RR", "8"},     // 10 + 1 - 3
        {29, "PA", "0"},
        {60, "PI", "70"},    // budget of 41721010200
        {60, "PA", "4"},     // sheet item 41721010210
        {7, "RR", "8"},
        {70, "RR", "8"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(V(c.id, QString::fromLatin1(c.coluna)), M(c.esperado)) << c.id << ' ' << c.coluna;

    // 82 is negative with the four parts filled and their total empty.
    a.Poe(1, u"41721350100"_qs, u"RR"_qs, u"1"_qs);
    // The parts are subtracted from an empty total, 0 - (1 + 2), and the result is not held at
    // zero.
    a.Poe(1, u"41721350400"_qs, u"RR"_qs, u"2"_qs);
    EXPECT_EQ(V(82, u"RR"_qs), M("-3"));
    // 107 is negative when the contributions exceed the transfers received.
    a.Poe(1, u"41724010000"_qs, u"RR"_qs, u"5"_qs);
    // The contribution comes from the consolidated folder and the transfer from an entry folder: 5
    // - 8 = -3. Identifier 156 carries the negative result on.
    a.Poe(900, u"49721010200"_qs, u"RR"_qs, u"8"_qs);
    EXPECT_EQ(V(107, u"RR"_qs), M("-3"));
    EXPECT_EQ(V(156, u"RR"_qs), M("-3"));
}

TEST_F(ValoresCalculados, QuarterOfTheBaseRoundsHalfToEven)
{
    // Amounts keep four decimals, so a quarter can end in an exact half. 10,0002 / 4 = 2,50005
    // goes down to the even 2,5000, while 10,0006 / 4 = 2,50015 goes up to the even 2,5002. The
    // other two positive bases are not ties and round to the nearest; the sign changes nothing.
    const std::pair<const char *, const char *> casos[] = {
        {"10,0002", "2,5000"}, {"10,0006", "2,5002"}, {"10,0001", "2,5000"}, {"10,0003", "2,5001"}, {"-10,0006", "-2,5002"}};
    for (const auto &[base, quarto] : casos) {
        a.Poe(1, u"41112020000"_qs, u"RR"_qs, QString::fromLatin1(base));
        EXPECT_EQ(V(137, u"RR"_qs), M(quarto)) << base;
    }
}

// ---------------------------------------------------------------------------
// FUNDEB shares and financial control

TEST_F(ValoresCalculados, SharesRoundTheRatioBeforeThePercent)
{
    // The ratio is rounded to four decimals, half to even, and then multiplied by 100. For 1 / 3
    // that is 0,3333 and 33,33, and 134 takes the rest, 100 - 33,33 - 33,33 = 33,34. With no
    // receipts both shares are zero and the rest is 100.
    struct Caso { const char *pagamento, *outras, *receitas, *s132, *s133, *s134; };
    const Caso casos[] = {
        {"0", "0", "0", "0", "0", "100"},                         // no FUNDEB receipts
        {"59,995", "0", "100", "60", "0", "40"},                  // 0.59995 -> 0.6000
        {"59,985", "0", "100", "59,98", "0", "40,02"},            // 0.59985 -> 0.5998
        {"1", "1", "3", "33,33", "33,33", "33,34"},
        {"60", "40", "100", "60", "40", "0"},
    };
    for (const Caso &c : casos) {
        // Folder 10 holds only teaching pay: its netted other expense is 0.
        a.Poe(10, u"33000000000"_qs, u"DE"_qs, QString::fromLatin1(c.pagamento));
        // The folder total and its pay item get the same amount; a larger total would leave other
        // expense in this folder and disturb 133.
        a.Poe(10, u"331000000001"_qs, u"DE"_qs, QString::fromLatin1(c.pagamento));
        a.Poe(11, u"33000000000"_qs, u"DE"_qs, QString::fromLatin1(c.outras));  // accumulator 4 of display 362
        a.Poe(1, u"41724010000"_qs, u"RR"_qs, QString::fromLatin1(c.receitas));
        EXPECT_EQ(V(132, u"DE"_qs), M(c.s132)) << c.pagamento;
        EXPECT_EQ(V(133, u"DE"_qs), M(c.s133)) << c.outras;
        EXPECT_EQ(V(134, u"DE"_qs), M(c.s134)) << c.pagamento;
        // Identifier 277 equals 133 here because no deduction is filled yet; the two part further
        // down.
        EXPECT_EQ(V(277), M(c.s133)) << c.outras;
    }
    // The 60% and 40% deductions are column-less and enter every column.
    a.Poe(50, u"81"_qs, u"OU"_qs, u"10"_qs);   // surplus 60%
    a.Poe(50, u"31"_qs, u"OU"_qs, u"20"_qs);   // unpaid 60%
    a.Poe(50, u"82"_qs, u"OU"_qs, u"5"_qs);    // surplus 40%
    // The last row of the table is still in the cells: pay 60, other expense 40, receipts 100. The
    // surplus 10 and the unpaid 20 both come off the pay.
    EXPECT_EQ(V(132, u"DE"_qs), M("30"));      // (60 - 30) / 100
    EXPECT_EQ(V(133, u"DE"_qs), M("35"));      // (40 - 5) / 100
    EXPECT_EQ(V(277), M("40"));                // no deductions
    // Column DI reads the budget lines 131 and 132.
    a.Orcado(u"131"_qs, u"DO"_qs, u"7"_qs);
    a.Orcado(u"132"_qs, u"DO"_qs, u"33"_qs);
    // The two budget lines are added, 7 + 33. In the share below, the column-less deduction of 30
    // still applies, and the divisor is the 100 already in the cells.
    EXPECT_EQ(V(108, u"DI"_qs), M("40"));
    EXPECT_EQ(V(132, u"DI"_qs), M("10"));      // (40 - 30) / 100
}

TEST_F(ValoresCalculados, FinancialControlColumnsAndSurplusDeduction)
{
    const std::pair<const char *, const char *> ci[] = {
        {"11", "100"}, {"12", "50"}, {"13", "20"}, {"14", "10"}, {"161", "1"}, {"162", "2"},
        {"163", "3"},  {"164", "4"}, {"1653", "5"}, {"1711", "7"}, {"1721", "9"}, {"6", "30"}, {"51", "20"},
        {"81", "40"}, {"82", "15"}};
    // All these items live in column "OU" of the complementary folder. The calculator chooses by
    // item code which of them feed FB and which feed SE.
    for (const auto &[codigo, valor] : ci)
        a.Poe(50, QString::fromLatin1(codigo), u"OU"_qs, QString::fromLatin1(valor));
    a.Poe(900, u"41325010200"_qs, u"RR"_qs, u"6"_qs);
    a.Poe(1, u"41325010200"_qs, u"RR"_qs, u"1000"_qs);   // entry folder: not what FB reads
    EXPECT_EQ(V(180, u"FB"_qs), M("6"));
    EXPECT_EQ(V(181, u"FB"_qs), M("126"));   // 100 + 50 + 6 - (20 + 10)
    EXPECT_EQ(V(181, u"SE"_qs), M("-3"));    // 1 + 2 + 3 - (4 + 5)
    // Builds on 181 in the same column: FB adds item 1711, 126 + 7, and SE adds item 1721, -3 + 9.
    EXPECT_EQ(V(187, u"FB"_qs), M("133"));
    EXPECT_EQ(V(187, u"SE"_qs), M("6"));
    EXPECT_EQ(V(129), M("35"));              // 40 + 15 - min(30, 20)
    // Raising item 51 from 20 to 31 makes item 6, with its 30, the smaller of the two, so the
    // deduction stops at 30.
    a.Poe(50, u"51"_qs, u"OU"_qs, u"31"_qs);
    EXPECT_EQ(V(129), M("25"));              // 40 + 15 - min(30, 31)
}

// ---------------------------------------------------------------------------
// Spending by level and the MDE expense

TEST_F(ValoresCalculados, LevelSumsAndTheirDisplayCodes)
{
    // Each folder's total is its own number, so a sum tells which folders entered it: 34 can be
    // read back as 10 + 11 + 13.
    for (int p : {10, 11, 12, 13, 14, 15})
        a.Poe(p, u"33000000000"_qs, u"DE"_qs, QString::number(p));
    struct Caso { int id; const char *esperado; };
    const Caso casos[] = {
        {269, "34"},  // 361: 10, 11 (display 362 is not left out) and 13
        {267, "26"},  // 365 day care: 12 (order 130) and 14 (order 70)
        {268, "0"},
        {270, "0"},
        {140, "12"},  // class F day care
        {141, "14"},  // class I day care
        {148, "13"},  // class I primary, not 306
        {3, "15"},    // class I display 306
        {203, "60"},  // every expense folder but 306: 10 to 14
        {209, "34"},  // sub-function 361 in DE: 10, 11, 13
    };
    for (const Caso &c : casos)
            EXPECT_EQ(V(c.id, u"DE"_qs), M(c.esperado)) << c.id;
}

TEST(ValoresCalculadosNiveis, DisplayCodeRulesOfTheLevelSums)
{
    TArvoreCalculo a;
    // Order 70 lies in the day-care range, but display code 366 keeps the folder out of both
    // early-childhood sums; it turns up in 274 instead.
    a.Despesa(20, u"I"_qs, u"365"_qs, u"366"_qs, 70);   // neither day care nor pre-school
    a.Despesa(21, u"I"_qs, u"362"_qs, u"306"_qs, 12);   // secondary keeps 306
    a.Despesa(22, u"I"_qs, u"361"_qs, u"306"_qs, 11);   // primary leaves it out
    a.Despesa(23, u"F"_qs, u"363"_qs, u"367"_qs, 13);   // vocational keeps every code
    a.Monta();
    for (int p : {20, 21, 22, 23})
        a.Poe(p, u"33000000000"_qs, u"DE"_qs, QString::number(p));
    const QString de = u"DE"_qs;
    EXPECT_EQ(a.V->GetValor(267, de), TMoeda());
    EXPECT_EQ(a.V->GetValor(268, de), TMoeda());
    // The 306 display code is treated differently by level: folder 21 counts in secondary, while
    // folder 22 leaves primary at zero.
    EXPECT_EQ(a.V->GetValor(270, de), M("21"));
    EXPECT_EQ(a.V->GetValor(269, de), TMoeda());
    // Folder 23 is counted twice on purpose of the rules, in 271 through its sub-function 363 and
    // in 273 through its display code 367, so these figures must not be added together.
    EXPECT_EQ(a.V->GetValor(271, de), M("23"));
    EXPECT_EQ(a.V->GetValor(273, de), M("23"));   // display code 367
    EXPECT_EQ(a.V->GetValor(274, de), M("20"));   // display code 366
    // 214: sub-function 366 (none) plus display 366 in 361/362 folders (none: 20 is 365).
    EXPECT_EQ(a.V->GetValor(214, de), TMoeda());
    EXPECT_EQ(a.V->GetValor(215, de), TMoeda());   // 23 is 363
}

TEST_F(ValoresCalculados, ComplementaryColumnsAndTheMinimum)
{
    // Items 101, 102 and 103 hold one stage each. Identifier 165 picks the item by column: DA and
    // DI share 101, DE takes 102, DL takes 103, and RR has none.
    a.Poe(50, u"101"_qs, u"OU"_qs, u"1"_qs);
    a.Poe(50, u"102"_qs, u"OU"_qs, u"2"_qs);
    a.Poe(50, u"103"_qs, u"OU"_qs, u"3"_qs);
    a.Poe(50, u"71"_qs, u"OU"_qs, u"7"_qs);
    struct Caso { int id; const char *coluna, *esperado; };
    const Caso casos[] = {
        {165, "RR", "0"}, {165, "DA", "1"}, {165, "DI", "1"}, {165, "DE", "2"}, {165, "DL", "3"},
        {167, "DI", "7"}, {167, "DP", "0"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(V(c.id, QString::fromLatin1(c.coluna)), M(c.esperado)) << c.id << ' ' << c.coluna;

    a.Orcado(u"43"_qs, u"DO"_qs, u"50"_qs);
    a.Orcado(u"2311"_qs, u"DO"_qs, u"8"_qs);
    // The budget line supplies 50 and the complementary item 71 takes off 7, so one figure mixes
    // both sources.
    EXPECT_EQ(V(168, u"DI"_qs), M("43"));   // budget line 43 less item 71
    EXPECT_EQ(V(140, u"DI"_qs), M("8"));

    // 162 is the same in every column.
    a.Poe(50, u"1"_qs, u"OU"_qs, u"5"_qs);
    a.Poe(50, u"9"_qs, u"OU"_qs, u"2"_qs);
    a.Poe(1, u"41724010000"_qs, u"RR"_qs, u"10"_qs);
    // The 10 was written in RR alone, yet DE and DL also read 17, so the column asked for does not
    // choose the cells of this figure.
    for (const char *c : {"DE", "DL", "DI", "RR"})
        EXPECT_EQ(V(162, QString::fromLatin1(c)), M("17")) << c;   // 10 + 5 + 2
}

TEST_F(ValoresCalculados, SecondItemSetOfTheStaffPay)
{
    // Folder 10 has the twelve-character items; a folder without them uses the eleven-character ones.
    TArvoreCalculo b;
    b.Despesa(30, u"F"_qs, u"361"_qs, u"361"_qs, 111);
    b.Monta();
    b.Poe(30, u"331000000002"_qs, u"DE"_qs, u"50"_qs);
    b.Poe(30, u"331900100002"_qs, u"DE"_qs, u"5"_qs);
    b.Poe(30, u"33100000000"_qs, u"DE"_qs, u"999"_qs);
    // The items ending in 2 give 50 - 5 = 45. The 999 stays out because the longer items are
    // present; adding both sets would count the same pay twice.
    EXPECT_EQ(b.V->GetValor(205, u"DE"_qs), M("45"));
}

// ---------------------------------------------------------------------------
// Indicators

TEST(Indicadores, ClosingColumnByPeriodAndTheBlankPositions)
{
    // Period 6 closes the year and reads the indicators in DE; the earlier periods read them in
    // DL.
    for (int periodo : {1, 5, 6}) {
        TArvoreCalculo a;
        a.Receita(1);
        a.Despesa(10, u"F"_qs, u"361"_qs, u"361"_qs, 111);
        a.InformacoesComplementares(50);
        a.Consolidadas();
        a.Monta(periodo);
        a.Poe(1, u"41724010000"_qs, u"RR"_qs, u"100"_qs);
        // DE and DL get different pay, so the result tells which column was read. With receipts of
        // 100 the percentage equals the amount, 70 or 65.
        a.Poe(10, u"331000000001"_qs, u"DE"_qs, u"70"_qs);
        a.Poe(10, u"331000000001"_qs, u"DL"_qs, u"65"_qs);
        a.Poe(50, u"11"_qs, u"OU"_qs, u"9"_qs);     // FB
        a.Poe(50, u"161"_qs, u"OU"_qs, u"4"_qs);    // any other column
        const bool ultimo = periodo == 6;
        EXPECT_EQ(a.V->ColunaIndicadores(), ultimo ? u"DE"_qs : u"DL"_qs);
        const TValorIndicadores ind = a.V->CalculaIndicadores();
        EXPECT_EQ(ind[2].Cod_Exib, u"1.2"_qs);
        EXPECT_EQ(ind[2].Valor, M(ultimo ? "70" : "65")) << periodo;
        EXPECT_EQ(a.V->GetIndicador(u"1.2"_qs), ind[2].Valor);
        // The table and the getter differ for this code: the stored position holds the 9 of column
        // FB, while GetIndicador works in DE or DL and finds the 4. One cannot stand in for the
        // other.
        EXPECT_EQ(ind[46].Valor, M("9"));                       // "7.2" stored from FB
        EXPECT_EQ(a.V->GetIndicador(u"7.2"_qs), M("4"));        // read in the indicator column
        // These positions stay in the table with an empty code and a zero value, so the positions
        // after them do not shift.
        for (int branco : {17, 18, 21, 22, 40, 41}) {
            EXPECT_TRUE(ind[branco].Cod_Exib.isEmpty()) << branco;
            EXPECT_EQ(ind[branco].Valor, TMoeda());
        }
        EXPECT_EQ(ind[37].Cod_Exib, u"4.13"_qs);
        // "4.13" has a position but reads zero here. The other codes, the empty one included, also
        // give zero and no error.
        for (const char *codigo : {"4.13", "2.13", "8.1", ""})
            EXPECT_EQ(a.V->GetIndicador(QString::fromLatin1(codigo)), TMoeda()) << codigo;
        int comCodigo = 0;
        // Positions count from 1 up to and including Total.
        for (int i = 1; i <= TValorIndicadores::Total; ++i)
            comCodigo += ind[i].Cod_Exib.isEmpty() ? 0 : 1;
        EXPECT_EQ(comCodigo, 40);
    }
}

TEST(Indicadores, ZeroDivisorsAndPerPupilValues)
{
    TArvoreCalculo a;
    a.Despesa(10, u"I"_qs, u"364"_qs, u"364"_qs, 14);
    a.Despesa(11, u"I"_qs, u"361"_qs, u"361"_qs, 11);
    a.Monta();
    a.Poe(10, u"33000000000"_qs, u"DE"_qs, u"1000"_qs);
    a.Poe(11, u"33000000000"_qs, u"DE"_qs, u"300"_qs);
    TDadosEnteFederado &d = *a.Arvore.ConfiguracaoDeclaracao().EnteFederado->Dados;
    d.Matriculas.Num_Matr_361 = 7;
    const QString de = u"DE"_qs;
    // With no pupils the division is skipped and the figure is zero. Identifier 251, which has
    // this figure as its dividend, is then zero too.
    EXPECT_EQ(a.V->GetValor(243, de), TMoeda());        // no enrolments in 364
    EXPECT_EQ(a.V->GetValor(251, de), TMoeda());
    EXPECT_EQ(a.V->GetValor(241, de), M("42,8571"));    // 300 / 7
    d.Matriculas.Num_Matr_364 = 3;
    EXPECT_EQ(a.V->GetValor(243, de), M("333,3333"));
    // Level 364 is left out of both the expense and the pupils. Counting it would give 1300 / 10 =
    // 130 instead.
    EXPECT_EQ(a.V->GetValor(247, de), M("42,8571"));    // 300 / 7 (364 is not basic)
    EXPECT_EQ(a.V->GetValor(251, de), M("7,7778"));     // 333.3333 / 42.8571
}

// ---------------------------------------------------------------------------
// Municipal formulas

TEST_F(ValoresCalculados, MunicipalFormulas)
{
    // The three cells build the figures below: 52 and 7 read the 4, 58 adds 6 + 1 = 7, and 70
    // joins both groups into 11.
    a.Poe(1, u"41112010000"_qs, u"RR"_qs, u"4"_qs);
    a.Poe(1, u"41722010100"_qs, u"RR"_qs, u"6"_qs);
    a.Poe(1, u"41721360000"_qs, u"RR"_qs, u"1"_qs);
    EXPECT_EQ(V(52, u"RR"_qs), M("4"));
    EXPECT_EQ(V(7, u"RR"_qs), M("4"));
    // This identifier has no formula, and its zero looks just like a computed zero. TemFormula is
    // what tells the two apart.
    EXPECT_EQ(V(207, u"RR"_qs), TMoeda());
    for (const char *c : {"RR", "PA", "PI"})
        EXPECT_EQ(V(58, QString::fromLatin1(c)), V(208, QString::fromLatin1(c))) << c;
    EXPECT_EQ(V(58, u"RR"_qs), M("7"));
    EXPECT_EQ(V(70, u"RR"_qs), M("11"));
    EXPECT_TRUE(TValoresCalculados_Mun::TemFormula(52));
    EXPECT_FALSE(TValoresCalculados_Mun::TemFormula(207));
    // These identifiers are gaps in the numbering. Giving one of them a formula means moving it to
    // the list below.
    for (int sem : {8, 27, 69, 71, 75, 101, 106, 119, 122, 131, 145, 152, 153, 188, 196, 275, 276, 278})
        EXPECT_FALSE(TValoresCalculados_Mun::TemFormula(sem)) << sem;
    for (int com : {0, 7, 28, 51, 52, 68, 70, 76, 100, 107, 118, 123, 130, 132, 144, 146, 151, 154, 187, 197, 198,
                    206, 208, 274, 277})
        EXPECT_TRUE(TValoresCalculados_Mun::TemFormula(com)) << com;
}
