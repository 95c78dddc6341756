/*
 * Checks how a value written to a folder's sheet moves its ancestors, the accumulator rows and the
 * derived rows of the complementary-information folder. Values go in through SetItemValue, the
 * grid's SetEditText or the bulk EscreveValores, and are read back from the cells, the old-value
 * grid and the money getters. A chained write carries its change onwards, while a silent one (last
 * argument false) leaves dependent cells as they were until a later chain. Items and columns count
 * from 0, but grid cells lie one further on, after the caption row and the code column.
 */
#include "model/cPasta.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/Tipos.h"
#include "common/VariantGrid.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "model/cTabelasInfComp.h"
#include "support/declaracao/ArvoreTeste.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace ArvoreTeste;

namespace {

// Folder 1 (type E): 1 > {11 > {111, 112}, 12}, 2; two columns; accumulator 7 = 1 - 2.
struct TPastaTeste : ::testing::Test {
    TMetadadosPastaMemoria loja;
    TArvore arvore;
    TConfiguracaoSistema config{2020, 1, QStringLiteral("B"), QStringLiteral("M")};
    // Points into the tree and is not freed here.
    TPasta *pasta = nullptr;

    void SetUp() override
    {
        loja.AdicionaPasta(Pasta("D", 1, 2, 1, "E", "Despesas"));
        // After the folder and item codes come the display code, the order number, the level and
        // the parent's item code, 0 for a top row. Tests address items by position: codes 10, 11,
        // 111, 112, 12 and 20 are items 0 to 5.
        Item(loja, 1, 10, QStringLiteral("33000000000"), 0, 0, 0);
        Item(loja, 1, 11, QStringLiteral("33100000000"), 1, 1, 10);
        Item(loja, 1, 111, QStringLiteral("331000000001"), 2, 2, 11);
        Item(loja, 1, 112, QStringLiteral("331000000002"), 3, 2, 11);
        Item(loja, 1, 12, QStringLiteral("33300000000"), 4, 1, 10);
        Item(loja, 1, 20, QStringLiteral("34000000000"), 5, 0, 0);
        loja.AdicionaColuna({2020, 1, 12, QStringLiteral("Despesa Empenhada"), 0, QStringLiteral("DE")});
        loja.AdicionaColuna({2020, 1, 15, QStringLiteral("Despesa Orçada"), 1, QStringLiteral("DO")});
        // The blanks around the name are stored on purpose of the check below that the folder
        // holds it trimmed. Each formula term that follows names the accumulator's key, an
        // operator, an item code and its order.
        loja.AdicionaAcumulador({2020, 1, 1, 7, QStringLiteral(" Saldo "), QStringLiteral("Correntes menos capital"), 0});
        loja.AdicionaFormula({7, QStringLiteral("+"), 10, 0});
        loja.AdicionaFormula({7, QStringLiteral("-"), 20, 1});
        loja.AdicionaFormula({7, QStringLiteral("+"), 999, 2});  // not in the folder
        // Inhibits item code 112 in column code 15, which is item 3 of column 1 and grid cell (2,
        // 4).
        loja.AdicionaCelula({2020, 1, 112, 15});
        arvore.SetMetadados(&loja);
        arvore.ConfiguracaoSistema = &config;
        arvore.Inicializa(2020, 1, QStringLiteral("M"));
        arvore.InicializaPastas();
        pasta = arvore.GetPasta(arvore.IndexOfCodPast(1));
        ASSERT_NE(pasta, nullptr);
        pasta->CarregaListasPlanilha();
    }
    QString T(int col, int item) const { return pasta->GetItemText(col, item); }
};

}  // namespace

TEST_F(TPastaTeste, LeafEditsKeepEveryAncestorTheExactSumOfItsChildren)
{
    // Arguments are column, item and text. 40 + 210 gives 250 in item 1; putting 100 in place of
    // 40 moves it by 60 to 310, and item 0 becomes 310 + 1000 = 1310.
    pasta->SetItemValue(0, 2, QStringLiteral("40"));
    pasta->SetItemValue(0, 3, QStringLiteral("210"));
    pasta->SetItemValue(0, 4, QStringLiteral("1000"));
    ASSERT_EQ(T(0, 1), QStringLiteral("250"));
    pasta->SetItemValue(0, 2, QStringLiteral("100"));
    EXPECT_EQ(T(0, 1), QStringLiteral("310"));
    EXPECT_EQ(T(0, 0), QStringLiteral("1310"));
    pasta->SetItemValue(0, 2, QString());  // clearing takes the old value out
    EXPECT_EQ(T(0, 1), QStringLiteral("210"));
    EXPECT_EQ(T(0, 0), QStringLiteral("1210"));

    // Many edits with four decimals, some with thousand separators, some silent.
    QRandomGenerator rnd(7);
    for (int n = 0; n < 2000; ++n) {
        // These are the leaves below item 0. Item 5 is a top row and takes no part in the sums
        // checked here.
        const int leaf = std::array{2, 3, 4}[rnd.bounded(3)];
        // A money unit is a ten-thousandth, so these amounts stay below 200.000,0000 and four
        // decimals write them exactly.
        const qint64 unidades = rnd.bounded(2000000000);
        QString texto = TMoeda::DeUnidades(unidades).Texto(4);
        if (n % 7 == 0)
            texto.clear();
        // Writes with n = 0, 11, 22 and so on are silent. Ancestors then lag until a chained write
        // below the same parent takes the missed change in.
        pasta->SetItemValue(0, leaf, texto, n % 11 != 0);
    }
    pasta->SetItemValue(0, 4, QStringLiteral("1.234,5678"));
    const TMoeda a = pasta->GetItemValue(0, 2), b = pasta->GetItemValue(0, 3), c = pasta->GetItemValue(0, 4);
    EXPECT_EQ(c, TMoeda::Le(u"1234,5678").value());
    // Money is compared as whole units, so the sums must match exactly, without a tolerance.
    EXPECT_EQ(pasta->GetItemValue(0, 1), a + b);
    EXPECT_EQ(pasta->GetItemValue(0, 0), a + b + c);
    // The accumulator keeps the two decimals of the money form.
    EXPECT_EQ(pasta->GetAcumuladorValue(0, 0), ConverteTextoValor(FormataValor(a + b + c)));
}

TEST_F(TPastaTeste, AnUnlockedParentKeepsWhatWasTypedAndMovesByItsChildrensChanges)
{
    // Item 11 may be typed into; its parent 10 stays the sum of its children.
    loja.AdicionaDesbloqueio({2020, 1, 0, 0, QStringLiteral("33100000000")});
    // The sheet is set up again because the unlock entry was added after SetUp had already laid it
    // out.
    pasta->InicializaPlanilha();
    ASSERT_FALSE(pasta->LinhaSomenteLeitura(1));
    ASSERT_TRUE(pasta->LinhaSomenteLeitura(0));
    pasta->SetItemValue(0, 2, QStringLiteral("40"));
    pasta->SetItemValue(0, 3, QStringLiteral("10"));
    pasta->SetItemValue(0, 4, QStringLiteral("5"));
    EXPECT_EQ(T(0, 1), QStringLiteral("50"));
    EXPECT_EQ(T(0, 0), QStringLiteral("55"));

    // Grid cell (1, 2) is item 1 of column 0. The typed 500 replaces the sum 50, and item 0
    // becomes 500 + 5 = 505.
    EXPECT_TRUE(pasta->Planilha()->SetEditText(1, 2, QStringLiteral("500")));
    EXPECT_EQ(T(0, 1), QStringLiteral("500"));
    EXPECT_EQ(T(0, 0), QStringLiteral("505"));
    // The cases run on from one another. 500 + (100 - 40) = 560, clearing gives 560 - 100 = 460,
    // and 10 becoming 10,25 adds 0,25. The last case changes item 4, so only the grandparent
    // moves: 460,25 + 1000 = 1460,25.
    struct {
        int item;
        const char *texto, *pai, *avo;
    } const casos[] = {
        {2, "100", "560", "565"},      // the typed total moves by the child's change
        {2, "", "460", "465"},         // clearing takes the old value out
        {3, "10,25", "460,25", "465,25"},
        {4, "1000", "460,25", "1460,25"},  // a sibling of the unlocked row
    };
    for (const auto &c : casos) {
        pasta->SetItemValue(0, c.item, QString::fromLatin1(c.texto));
        EXPECT_EQ(T(0, 1), QString::fromLatin1(c.pai)) << c.item << " " << c.texto;
        EXPECT_EQ(T(0, 0), QString::fromLatin1(c.avo)) << c.item << " " << c.texto;
    }
    // A locked parent is the sum of its children whatever came before.
    EXPECT_EQ(pasta->GetItemValue(0, 0), pasta->GetItemValue(0, 1) + pasta->GetItemValue(0, 4));
}

TEST_F(TPastaTeste, AccumulatorsRoundHalvesAwayFromZero)
{
    // Values such as 2,675 and 1,005 have no exact binary form and would round down if held as
    // doubles. As decimal money they are true halves and go to 2,68 and, being subtracted, to
    // -1,01.
    struct {
        int item;
        const char *texto, *acumulador;
    } const casos[] = {
        {4, "0,125", "0,13"},   // 10 = 12 = 0,125
        {4, "0,0049", "0,00"},
        {4, "2,675", "2,68"},
        {4, "", "0,00"},
        {5, "0,125", "-0,13"},  // 2 is subtracted
        {5, "1,005", "-1,01"},
    };
    for (const auto &c : casos) {
        pasta->SetItemValue(0, c.item, QString::fromLatin1(c.texto));
        // The accumulator rows follow the items: one caption row plus six items puts accumulator 0
        // at row 7.
        EXPECT_EQ(pasta->Planilha()->Cells(1, 7), QString::fromLatin1(c.acumulador)) << c.texto;
        // The cell is emptied so that the next case starts from a zero accumulator.
        pasta->SetItemValue(0, c.item, QString());
    }
}

TEST_F(TPastaTeste, AccumulatorsAlwaysFollowTheirTermsWhateverWroteTheCells)
{
    // Chains, silent writes, accumulator writes and grid edits in any order:
    // after every chain each accumulator cell is its formula over the items
    // (a chain on the inhibited cell puts it back and computes nothing).
    QRandomGenerator rnd(11);
    TVariantGrid &g = *pasta->Planilha();
    for (int n = 0; n < 3000; ++n) {
        const int col = int(rnd.bounded(2));
        const int item = std::array{2, 3, 4, 5}[rnd.bounded(4)];
        // Item 3 of column 1 is inhibited; a chained write there would compute nothing, so there
        // would be no result to check.
        if (pasta->CelulaInibida(col, item))
            continue;
        const QString texto = TMoeda::DeUnidades(rnd.bounded(2000000)).Texto(3);
        // Cases 0 and 1 may leave the accumulator out of step with its formula, which only a later
        // chain puts right, so they skip the check. The other two run a chain and go on to it.
        switch (rnd.bounded(4)) {
        case 0: pasta->SetItemValue(col, item, texto, false); continue;
        case 1: pasta->SetAcumuladorValue(col, 0, texto); continue;
        case 2:
            // The factor 100 makes the amount a whole number of hundredths, so two decimals write
            // it without rounding.
            if (!g.SetEditText(col + 1, item + 1, TMoeda::DeUnidades(rnd.bounded(1000000) * 100).Texto(2)))
                continue;  // an inhibited or refused cell
            break;
        default: pasta->SetItemValue(col, item, texto); break;
        }
        // Both columns are checked after a chain in either one: a silent write or an overwritten
        // accumulator in one column must be caught up by a chain in the other.
        for (int k = 0; k < 2; ++k) {
            // Items 0 and 5 are the terms of the formula, read as the cells stand. Item 0 may
            // itself lag behind a silently written leaf, and the accumulator must still agree with
            // it.
            const TMoeda esperado = pasta->GetItemValue(k, 0) - pasta->GetItemValue(k, 5);
            // FormataValor puts in thousand separators, but cells are stored without them.
            ASSERT_EQ(g.Cells(k + 1, 7), FormataValor(esperado).remove(u'.')) << n;
        }
    }
}

TEST_F(TPastaTeste, SetItemValueTakesWhatTheGridTakesAndRefusesTheRestChangingNothing)
{
    pasta->SetItemValue(0, 2, QStringLiteral("40"));
    pasta->SetItemValue(0, 4, QStringLiteral("2"));
    // A dot is taken only as a separator of groups of three digits, as in 1.234,56; hence 12.34
    // and 1234.56 are refused. The 14 digits of 12345678901234 are one over the limit, while the
    // twenty nines get the message about the highest value instead.
    const struct { const char *valor, *motivo; } recusados[] = {
        {"-5", "valor negativo \"-5\""},
        {"-0,01", "valor negativo"},
        {"12345678901234", "mais de 13 dígitos na parte inteira"},
        {"1,23456", "mais de 4 casas decimais"},
        {"1234.56", "valor inválido \"1234.56\""},  // never read as 123456
        {"12.34", "valor inválido"},
        {"1.2345", "valor inválido"},
        {"1,2,3", "valor inválido"},
        {"abc", "valor inválido"},
        {"12abc", "valor inválido"},
        {"-", "valor inválido"},
        {"+5", "valor inválido"},
        {"1e5", "valor inválido"},
        {"99999999999999999999", "acima do maior valor permitido"},
    };
    for (const auto &r : recusados) {
        try {
            pasta->SetItemValue(0, 2, QString::fromUtf8(r.valor));
            // Reached only when the value was taken without an exception.
            ADD_FAILURE() << r.valor;
        } catch (const EErro &e) {
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(r.motivo))) << e.what();
            // The message also tells where the value was meant to go: folder, formatted code and
            // column. The twelfth character of the code 331000000001 does not appear in the
            // formatted form.
            EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("\"Despesas\", conta 3.31.00.00.00.00, coluna "
                                                             "\"Despesa Empenhada\""))) << e.what();
        }
        EXPECT_EQ(T(0, 2), QStringLiteral("40")) << r.valor;
        // The old-value grid uses the same coordinates as the sheet, so (1, 3) is item 2 of column
        // 0. A refused value must not get in here either, nor into the total 40 + 2 = 42 below.
        EXPECT_EQ(pasta->OldValues()->Cells(1, 3), QStringLiteral("40")) << r.valor;
        EXPECT_EQ(T(0, 0), QStringLiteral("42")) << r.valor;
        EXPECT_EQ(pasta->GetAcumuladorValue(0, 0), TMoeda::DeInteiro(42)) << r.valor;
    }
    // What is taken is stored as it reads: trimmed, without thousand separators.
    const struct { const char *valor, *celula; } aceitos[] = {
        {"1.234,56", "1234,56"}, {" 7 ", "7"},     {"0,125", "0,125"}, {"1234,5678", "1234,5678"},
        {",5", ",5"},            {"5,", "5,"},     {",", ","},         {"9999999999999,99", "9999999999999,99"},
        {"0000000000000012", "0000000000000012"},  {"  ", ""},         {"", ""},
    };
    // Leading zeros do not count as whole digits, so 0000000000000012 passes the limit of 13 with
    // its 16 characters and is stored as typed. Blank text empties the cell.
    for (const auto &a : aceitos) {
        ASSERT_NO_THROW(pasta->SetItemValue(0, 2, QString::fromUtf8(a.valor))) << a.valor;
        EXPECT_EQ(T(0, 2), QString::fromUtf8(a.celula)) << a.valor;
        // Item 3, the other child, is empty, so the parent must equal this one leaf.
        EXPECT_EQ(pasta->GetItemValue(0, 1), pasta->GetItemValue(0, 2)) << a.valor;
    }

    // A parent row and a read-only row hold computed values: a sign and any size.
    pasta->SetItemValue(0, 1, QStringLiteral("-12345678901234,5"), false);
    EXPECT_EQ(T(0, 1), QStringLiteral("-12345678901234,5"));
    ASSERT_TRUE(pasta->Planilha()->IsReadOnly(1, 1));
    pasta->SetItemValue(0, 0, QStringLiteral("-3"), false);
    EXPECT_EQ(T(0, 0), QStringLiteral("-3"));
    // Sign and size are free in a computed row, but the text must still read as money.
    EXPECT_THROW(pasta->SetItemValue(0, 0, QStringLiteral("1234.56"), false), EErro);
}

TEST_F(TPastaTeste, SilentWriteLeavesAncestorsAndAccumulatorsUntilTheNextChain)
{
    // The filled flag follows the cells, with or without the chain.
    pasta->SetItemValue(1, 5, QStringLiteral("3"), false);
    EXPECT_TRUE(pasta->Preenchida());
    pasta->SetItemValue(1, 5, QString(), false);
    EXPECT_FALSE(pasta->Preenchida());
    pasta->SetItemValue(0, 2, QStringLiteral("5"));
    pasta->SetItemValue(0, 3, QStringLiteral("7"), false);
    // The parent still shows the sum without the silent 7, while the old-value grid already has it
    // and the accumulator stays at 5.
    EXPECT_EQ(T(0, 1), QStringLiteral("5"));
    EXPECT_EQ(pasta->OldValues()->Cells(1, 4), QStringLiteral("7"));
    EXPECT_EQ(pasta->GetAcumuladorValue(0, 0), TMoeda::DeInteiro(5));
    pasta->SetItemValue(0, 2, QStringLiteral("6"));
    // The next chain gives 6 + 7 = 13: the parent takes in the silent value too, not just the step
    // from 5 to 6.
    EXPECT_EQ(T(0, 1), QStringLiteral("13"));
}

TEST_F(TPastaTeste, AccumulatorAddsAndSubtractsItsTermsWithTwoDecimals)
{
    pasta->SetItemValue(0, 4, QStringLiteral("10"));
    pasta->SetItemValue(0, 5, QStringLiteral("25"));
    // Item 4 lifts its parent to 10, and item 5 is subtracted: 10 - 25 = -15,00. The term for item
    // code 999 adds nothing.
    EXPECT_EQ(pasta->Planilha()->Cells(1, 7), QStringLiteral("-15,00"));
    EXPECT_EQ(pasta->GetAcumuladorValue(0, 0), TMoeda::DeInteiro(-15));
    EXPECT_EQ(pasta->Acumuladores.GetAcumulador(0)->Nom_Acum, QStringLiteral("Saldo"));
    pasta->SetAcumuladorValue(1, 0, QStringLiteral("1.000,5"));
    // A directly written accumulator keeps its text without the separator; it is not brought to
    // two decimals as a computed one is.
    EXPECT_EQ(pasta->Planilha()->Cells(2, 7), QStringLiteral("1000,5"));
}

TEST_F(TPastaTeste, InhibitedCellsHoldAndARefusedValueIsNeverRemembered)
{
    // (item 112, column DO) is inhibited.
    pasta->SetItemValue(1, 3, QStringLiteral("8"), false);  // the file reader's silent write
    ASSERT_EQ(T(1, 3), QStringLiteral("8"));
    // A chained write to an inhibited cell raises no exception; the cell just keeps its 8.
    pasta->SetItemValue(1, 3, QStringLiteral("99"));
    EXPECT_EQ(T(1, 3), QStringLiteral("8"));
    // A second attempt shows that 99 was not remembered: had it become the old value, the cell
    // would now return to 99 instead of 8.
    pasta->SetItemValue(1, 3, QStringLiteral("77"));
    EXPECT_EQ(T(1, 3), QStringLiteral("8"));
    EXPECT_EQ(pasta->OldValues()->Cells(2, 4), QStringLiteral("8"));
    // The silent 8 did not start a chain and the refused writes passed nothing on, so the parent
    // is still empty.
    EXPECT_EQ(T(1, 1), QString());  // no change reached the parent
    // Typing in the grid: the cell returns to its last accepted value.
    EXPECT_TRUE(pasta->Planilha()->IsInhibited(2, 4));
    pasta->Planilha()->SetEditText(2, 4, QStringLiteral("123"));
    EXPECT_EQ(T(1, 3), QStringLiteral("8"));
}

TEST_F(TPastaTeste, GridEditsRunTheChainAndParentAndAccumulatorRowsAreReadOnly)
{
    int mudancas = 0;
    // The comparison counts as 1 only if the callback receives this very folder.
    pasta->OnPlanilhaChange = [&](TPasta *p) { mudancas += p == pasta; };
    TVariantGrid &g = *pasta->Planilha();
    EXPECT_TRUE(g.SetEditText(1, 3, QStringLiteral("12,34")));
    EXPECT_EQ(T(0, 1), QStringLiteral("12,34"));
    EXPECT_TRUE(arvore.DataChanged());
    // One edit changes the leaf, its ancestors and the accumulator, yet the folder notifies once.
    EXPECT_EQ(mudancas, 1);
    EXPECT_TRUE(pasta->Preenchida());
    for (int item : {0, 1})
        EXPECT_TRUE(pasta->LinhaSomenteLeitura(item));
    EXPECT_FALSE(pasta->LinhaSomenteLeitura(2));
    EXPECT_TRUE(g.IsReadOnly(1, 7));
    // Item 1 is a parent row, so the grid refuses the text and answers false.
    EXPECT_FALSE(g.SetEditText(1, 2, QStringLiteral("1")));
    // Clearing also empties the computed cells, not just those that were typed.
    pasta->LimpaPlanilha();
    EXPECT_FALSE(pasta->Preenchida());
    EXPECT_EQ(T(0, 1), QString());
}

TEST_F(TPastaTeste, GridLayoutCaptionsAndDisplayCodes)
{
    const TVariantGrid &g = *pasta->Planilha();
    // Three columns are the codes and two value columns; eight rows are the captions, six items
    // and one accumulator.
    EXPECT_EQ(g.ColCount(), 3);
    EXPECT_EQ(g.RowCount(), 8);
    EXPECT_EQ(g.Cells(0, 0), QStringLiteral("Código"));
    EXPECT_EQ(g.Cells(1, 0), QStringLiteral("Despesa Empenhada 2020"));
    // The second column carries the year after that of the folder, while the first carries the
    // folder's own year.
    EXPECT_EQ(g.Cells(2, 0), QStringLiteral("Despesa Orçada 2021"));
    EXPECT_EQ(g.Cells(0, 3), QString(18, u' ') + QStringLiteral("3.31.00.00.00.00"));
    pasta->SetExibeNomeItem(true);
    // The description column comes in at position 1 and pushes the value columns right, so column
    // 0 is then found at grid column 2. The reference g was taken before the switch and must go on
    // showing the current layout.
    EXPECT_EQ(pasta->Planilha()->ColCount(), 4);
    EXPECT_EQ(g.Cells(1, 0), QStringLiteral("Descrição"));
    EXPECT_EQ(g.Cells(1, 7), QStringLiteral("      Saldo"));
    pasta->SetItemValue(0, 2, QStringLiteral("3"));
    EXPECT_EQ(g.Cells(2, 3), QStringLiteral("3"));
    pasta->SetExibeNomeItem(false);
    EXPECT_EQ(g.Cells(1, 3), QStringLiteral("3"));

    // An 11-character text matches both FUNDEB parts; 12 characters the whole code.
    std::vector<int> indices;
    EXPECT_TRUE(pasta->Itens.GetIndexesOfCodExib(QStringLiteral("33100000000"), indices));
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pasta->Itens.GetIndexOfCodExib(QStringLiteral("331000000002")), 3);
    // Ten characters match nothing in a folder of 2020, unlike in the folder of 2005 tested below.
    EXPECT_EQ(pasta->Itens.GetIndexOfCodExib(QStringLiteral("3310000000")), -1);
    // The result is a position, not an item code: item 3 hangs from item 1, and a top row gives
    // -1.
    EXPECT_EQ(pasta->Itens.GetIndexOfItemPai(3), 1);
    EXPECT_EQ(pasta->Itens.GetIndexOfItemPai(0), -1);
}

TEST(TPastaCodigos, YearTwoThousandFiveUsesTenCharacterDisplayCodes)
{
    // The folder stands alone, without tree or store; its first argument, the year, decides how
    // display codes are cut.
    TPasta p(2005, 1, 1, 3, {}, {}, false, QStringLiteral("P"), {}, QStringLiteral("D"), QStringLiteral("D"),
             QStringLiteral("E"), {}, 2, 1, {}, {});
    auto item = [](const char *codigo) {
        auto it = std::make_unique<TItem>();
        it->SetCod_Exib(QString::fromLatin1(codigo));
        it->Num_Nive = 0;
        return it;
    };
    p.Itens.Adiciona(item("331000000001"));
    p.Itens.Adiciona(item("331000000002"));
    // Inside this folder 331000000001 reads as its first ten characters. Both items then share one
    // display code, so the single lookup gives the first position and the plural one finds two.
    EXPECT_EQ(p.Itens.GetItem(0)->Cod_Exib(), QStringLiteral("3310000000"));
    EXPECT_EQ(p.Itens.GetIndexOfCodExib(QStringLiteral("3310000000")), 0);
    EXPECT_EQ(p.Itens.GetIndexOfCodExib(QStringLiteral("33100000000")), -1);  // 11: the whole stored code
    std::vector<int> todos;
    EXPECT_TRUE(p.Itens.GetIndexesOfCodExib(QStringLiteral("3310000000"), todos));
    EXPECT_EQ(todos.size(), 2u);
}

TEST(TPastaCodigos, MasksOfComplementaryInformationFollowDepthAndLength)
{
    TPasta p(2020, 1, 1, -1, {}, {}, false, QStringLiteral("IC"), {}, {}, QStringLiteral("D"), QStringLiteral("N"),
             {}, 2, 1, {}, {});
    // In these cases the level tells how many single digits are split off the end, and the rest
    // stays together as the head. That is why 161 at level 1 gives 16.1 but 411 at level 2 gives
    // 4.1.1.
    struct {
        const char *codigo;
        int nivel;
        const char *formatado;
    } casos[] = {{"4", 0, "4"}, {"41", 1, "4.1"}, {"161", 1, "16.1"}, {"411", 2, "4.1.1"}, {"1651", 2, "16.5.1"}};
    for (const auto &c : casos) {
        auto it = std::make_unique<TItem>();
        it->SetCod_Exib(QString::fromLatin1(c.codigo));
        it->Num_Nive = c.nivel;
        it->Cod_Item_Pai = 1;
        const int i = p.Itens.Adiciona(std::move(it));
        EXPECT_EQ(p.Itens.GetItem(i)->Cod_Exib_Formatado(), QString::fromLatin1(c.formatado)) << c.codigo;
    }
}

TEST(TPastaListas, DuplicatesAreRefusedWithTheirMessages)
{
    // Messages to the user are recorded so that their texts can be compared; the second object
    // keeps the recorder installed for the length of the test.
    TInteracaoGravada gravada;
    TInteracaoInstalada instalada(gravada);
    TPasta p;
    auto coluna = [] { auto c = std::make_unique<TColuna>(); c->Cod_Colu = 5; return c; };
    EXPECT_EQ(p.Colunas.Adiciona(coluna()), 0);
    // Adiciona gives the position of the new entry, or -1 when it refuses a duplicate.
    EXPECT_EQ(p.Colunas.Adiciona(coluna()), -1);
    auto acum = [](int cod) { auto a = std::make_unique<TAcumulador>(); a->Cod_Acum = cod; a->Nom_Acum = "X"; return a; };
    EXPECT_EQ(p.Acumuladores.Adiciona(acum(3)), 0);
    EXPECT_EQ(p.Acumuladores.Adiciona(acum(3)), -1);
    // For an inhibited cell, item and column together make the key.
    auto celula = [] { auto c = std::make_unique<TCelula>(); c->Cod_Item = 1; c->Cod_Colu = 2; return c; };
    EXPECT_EQ(p.CelInibidas.Adiciona(celula()), 0);
    EXPECT_EQ(p.CelInibidas.Adiciona(celula()), -1);
    EXPECT_EQ(gravada.Textos(), (QStringList{QStringLiteral("Esta coluna já existe na pasta!"),
                                             QStringLiteral("Este acumulador já existe na pasta!"),
                                             QStringLiteral("Esta célula já está inibida na pasta!")}));
    EXPECT_EQ(p.Texto(), QString());
    EXPECT_EQ(p.Idn_Tipo_Past(), QStringLiteral("E"));
}

TEST(TPastaListas, FormulaTermsRepeatedKeysAndAFolderWithoutColumns)
{
    TInteracaoGravada gravada;
    TInteracaoInstalada instalada(gravada);
    TPasta p(2020, 1, 7, -1, {}, {}, false, QStringLiteral("P"), {}, QStringLiteral("D"), QStringLiteral("D"),
             QStringLiteral("E"), {}, 2, 1, {}, {});
    for (int k : {1, 2}) {
        auto it = std::make_unique<TItem>();
        it->Cod_Item = k;
        it->SetCod_Exib(QString::number(k));
        it->Num_Nive = 0;
        p.Itens.Adiciona(std::move(it));
    }
    // Items but no columns: no grid, and writes go nowhere.
    p.InicializaPlanilha();
    // Only the caption row exists although the folder has two items.
    EXPECT_EQ(p.Planilha()->RowCount(), 1);
    p.SetItemValue(0, 0, QStringLiteral("5"));
    EXPECT_EQ(p.GetItemText(0, 0), QString());
    EXPECT_FALSE(p.Preenchida());

    auto coluna = std::make_unique<TColuna>();
    coluna->Cod_Colu = 1;
    p.Colunas.Adiciona(std::move(coluna));
    // Two accumulators with one key: the lookup gives the later one.
    for (const char *nome : {"A", "B"}) {
        // The names differ here, so both accumulators stay. The test above refuses a second one
        // with the same key and the same name.
        auto a = std::make_unique<TAcumulador>();
        a->Cod_Acum = 9;
        a->Nom_Acum = QString::fromLatin1(nome);
        p.Acumuladores.Adiciona(std::move(a));
    }
    EXPECT_EQ(p.Acumuladores.GetIndexOfCodAcum(9), 1);
    EXPECT_EQ(p.Acumuladores.GetIndexOfCodAcum(8), -1);
    // An operator other than "-" adds; a repeated item is refused.
    TListaItemFormula &f = p.Acumuladores.GetAcumulador(0)->ItensFormula;
    auto termo = [](int item, const char *oper) {
        auto t = std::make_unique<TItemFormula>();
        t->Cod_Item = item;
        t->Idn_Oper = QString::fromLatin1(oper);
        return t;
    };
    // The term is taken with "*" as its operator and counts as an addition below: 10 - 25 =
    // -15,00.
    EXPECT_EQ(f.Adiciona(termo(1, "*")), 0);
    EXPECT_EQ(f.Adiciona(termo(2, "-")), 1);
    EXPECT_EQ(f.Adiciona(termo(2, "+")), -1);
    EXPECT_EQ(gravada.Textos(), QStringList{QStringLiteral("Este item já existe na fórmula do acumulador!")});
    // The sheet is laid out again because the column and the accumulators were added after the
    // first layout. Accumulator 0 now sits at row 3, after the captions and two items.
    p.InicializaPlanilha();
    p.SetItemValue(0, 0, QStringLiteral("10"));
    p.SetItemValue(0, 1, QStringLiteral("25"));
    EXPECT_EQ(p.Planilha()->Cells(1, 3), QStringLiteral("-15,00"));
    // Accumulator 1 has no terms and reads as zero.
    EXPECT_EQ(p.GetAcumuladorValue(0, 1), TMoeda());
}

namespace {

// The complementary-information folder with its items numbered 0, 1, 2...
struct TInfComplTeste : ::testing::Test {
    TMetadadosPastaMemoria loja;
    TArvore arvore;
    TConfiguracaoSistema config{2020, 1, QStringLiteral("B"), QStringLiteral("M")};
    TPasta *pasta = nullptr;
    QStringList codigos = {"1", "2", "3", "31", "32", "4", "41", "411", "412", "42", "421", "422", "43", "431",
                           "432", "5", "6", "14", "15", "17", "171", "1711", "1712", "172", "1721"};
    // Must be set before Monta, which numbers the items from it.
    int primeiraOrdem = 0;

    // Fills the store and then loads the folder from it, so a test adds its own unlock entries and
    // sets the first order number before this call.
    void Monta(int periodo, bool comDesbloqueio = false)
    {
        loja.AdicionaPasta(Pasta("D", 1, 2, 1, "N", QString::fromUtf8("Informações Complementares")));
        // Holds the item code last seen at each level, which requires parents to come before their
        // children in the list. Code 41 is item 506 at level 1, so 411, at level 2, gets 506 as
        // its parent.
        int pai[3] = {0, 0, 0};
        for (int i = 0; i < codigos.size(); ++i) {
            const QString &c = codigos[i];
            // The level is mostly the length less one: 31 is level 1 and 411 level 2. Codes headed
            // by a two-digit number do not fit that, so 14, 15 and 17 are named as top rows, and
            // the next line brings 171 and 172 to level 1, leaving 1711 at level 2.
            const int nivel = c.size() <= 1 || c == u"14" || c == u"15" || c == u"17" ? 0 : c.size() <= 3 && c != u"171" && c != u"172" ? (c.size() - 1 > 2 ? 2 : c.size() - 1) : 2;
            const int n = c == u"171" || c == u"172" ? 1 : nivel;
            Item(loja, 1, 500 + i, c, primeiraOrdem + i, n, n == 0 ? 0 : pai[n - 1]);
            pai[n] = 500 + i;
        }
        loja.AdicionaColuna({2020, 1, 21, QStringLiteral("Valor"), 0, QStringLiteral("OU")});
        // The state and municipality of the entry are the ones given to the declaration below,
        // which is what lets the unlock apply.
        if (comDesbloqueio)
            loja.AdicionaDesbloqueio({2020, 1, 35, 350010, QStringLiteral("411")});
        config.AnoPeriodo = std::make_unique<TAnoPeriodo>(2020, periodo, QStringLiteral("B"));
        arvore.SetMetadados(&loja);
        arvore.ConfiguracaoSistema = &config;
        arvore.ConfiguracaoDeclaracao().EnteFederado = std::make_unique<TEnteFederado>();
        arvore.ConfiguracaoDeclaracao().EnteFederado->Cod_UF = 35;
        arvore.ConfiguracaoDeclaracao().EnteFederado->Cod_Muni = 350010;
        arvore.Inicializa(2020, 1, QStringLiteral("M"));
        arvore.InicializaPastas();
        // This is a position in the tree's list, not the folder code, which is 1.
        pasta = arvore.GetPasta(2);
        ASSERT_NE(pasta, nullptr);
        pasta->CarregaListasPlanilha();
    }
    // Finds rows by display code, so tests do not depend on positions; an unknown code gives -1.
    int I(const char *c) const { return pasta->Itens.GetIndexOfCodExib(QString::fromLatin1(c)); }
    QString V(const char *c) const { return pasta->GetItemText(0, I(c)); }
    void Escreve(const char *c, const char *v) { pasta->SetItemValue(0, I(c), QString::fromLatin1(v)); }
};

}  // namespace

TEST_F(TInfComplTeste, ChangingOneRowRefreshesOnlyTheRowsThatDependOnIt)
{
    Monta(1);
    // The first amount enters row 432 and the second row 431. With 5 in 412, row 432 is 5 + 1 =
    // 6,00; with 100,5 in 411, row 431 is 100,5 + 2 = 102,50.
    pasta->InicializaSomatoriosDespesas(TMoeda::DeInteiro(1), TMoeda::DeInteiro(2));
    Escreve("412", "5");
    ASSERT_EQ(V("432"), QStringLiteral("6,00"));
    const QString antes3 = V("3");
    Escreve("411", "100,5");
    EXPECT_EQ(V("41"), QStringLiteral("105,5"));
    EXPECT_EQ(V("431"), QStringLiteral("102,50"));
    EXPECT_EQ(V("43"), QStringLiteral("108,5"));
    // Rows that do not depend on 411 are left as they were; 171 stays empty rather than becoming
    // zero.
    EXPECT_EQ(V("3"), antes3);
    EXPECT_EQ(V("171"), QString());

    Escreve("31", "10");
    Escreve("32", "0,25");
    EXPECT_EQ(V("3"), QStringLiteral("10,25"));
    // Rows 31 and 32 are subtracted in 431: 102,50 - 10 - 0,25 = 92,25.
    EXPECT_EQ(V("431"), QStringLiteral("92,25"));
    Escreve("1711", "1");
    Escreve("1721", "2");
    EXPECT_EQ(V("17"), QStringLiteral("3"));

    // Refreshing everything lands on the same values.
    pasta->AtualizarSomatoriosInfCompl(QString());
    // An empty code asks for a refresh of the derived rows as a whole, and 92,25 + 6 = 98,25 is
    // unchanged by it.
    EXPECT_EQ(V("43"), QStringLiteral("98,25"));
    EXPECT_EQ(V("41"), QStringLiteral("105,5"));
}

TEST_F(TInfComplTeste, DerivedRowsTakeNegativeValuesEvenWhenUnlocked)
{
    // Added before Monta so that the first layout of the sheet already finds row 431 unlocked.
    loja.AdicionaDesbloqueio({2020, 1, 35, 350010, QStringLiteral("431")});
    Monta(2);
    ASSERT_FALSE(pasta->LinhaSomenteLeitura(I("431")));
    ASSERT_TRUE(pasta->LinhaSomenteLeitura(I("432")));
    Escreve("31", "10");
    Escreve("2", "4");
    // With 411 empty the subtraction goes below zero: 0 - 10 = -10,00. Row 2 does the same to 432,
    // and 43 adds the two to -14.
    EXPECT_EQ(V("431"), QStringLiteral("-10,00"));
    EXPECT_EQ(V("432"), QStringLiteral("-4,00"));
    EXPECT_EQ(V("43"), QStringLiteral("-14"));
    // Being unlocked does not turn a derived row into a plain input: it still takes a sign, while
    // input row 31 refuses one and keeps its 10.
    Escreve("431", "-1");
    EXPECT_EQ(V("431"), QStringLiteral("-1"));
    EXPECT_THROW(Escreve("31", "-1"), EErro);
    EXPECT_EQ(V("31"), QStringLiteral("10"));
}

TEST_F(TInfComplTeste, DerivedRowsLandOnTheirOwnRowsWhateverTheOrderNumbers)
{
    // Order numbers from 1: the row at position "order number" of "3" is "31".
    primeiraOrdem = 1;
    Monta(1);
    Escreve("31", "10");
    Escreve("32", "2");
    // Row 3 is at position 2 with order number 3, and position 3 holds 31. A total placed by order
    // number would overwrite the 10 checked next.
    EXPECT_EQ(V("3"), QStringLiteral("12"));
    EXPECT_EQ(V("31"), QStringLiteral("10"));
    // The same trap one branch on: 41 is at position 6 and its order number 7 is the position of
    // 411.
    Escreve("411", "7");
    EXPECT_EQ(V("41"), QStringLiteral("7"));
    EXPECT_EQ(V("411"), QStringLiteral("7"));
    EXPECT_EQ(V("412"), QString());
}

TEST_F(TInfComplTeste, ReadOnlyRowsFollowTheCodesThePeriodAndTheUnlockTable)
{
    Monta(2, true);
    // Not only sums are closed: 412 is a leaf and read-only here, while 411 beside it has an
    // unlock entry.
    for (const char *c : {"3", "41", "412", "43", "431", "5"})
        EXPECT_TRUE(pasta->LinhaSomenteLeitura(I(c))) << c;
    EXPECT_FALSE(pasta->LinhaSomenteLeitura(I("411")));  // unlocked for this municipality
    EXPECT_FALSE(pasta->LinhaSomenteLeitura(I("31")));
    EXPECT_FALSE(pasta->LinhaSomenteLeitura(I("6")));
    // Row 6 closes in two ways, by the argument true or, with false, once the period is 3. The
    // sheet is laid out again after the period is replaced.
    pasta->InicializaPlanilha(true);
    EXPECT_TRUE(pasta->LinhaSomenteLeitura(I("6")));
    config.AnoPeriodo = std::make_unique<TAnoPeriodo>(2020, 3, QStringLiteral("B"));
    pasta->InicializaPlanilha(false);
    EXPECT_TRUE(pasta->LinhaSomenteLeitura(I("6")));
    EXPECT_EQ(pasta->Itens.GetItem(I("411"))->Cod_Exib_Formatado(), QStringLiteral("4.1.1"));
}

TEST(TTabelasInfComp, TablesShownByClass)
{
    TTabelasInfComp t;
    t.Inicializa_Planilhas(QStringLiteral("F"), 2020);
    EXPECT_EQ(t.Titulo(), QStringLiteral(" FUNDEF"));
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(t.Visivel(i)) << i;
    // The caption takes the last day of the year before the one passed in.
    EXPECT_EQ(t.Tabela(TTabelaInfComplementar::ticRecursoAcumFundef)->Cells(1, 0), QStringLiteral("Em 31/12/2019"));
    EXPECT_EQ(t.AlturaGrupo(1), 6 * 19 + 30);
    // The same object is set up again for another class, so tables 3 and 5, visible a moment ago,
    // must become hidden.
    t.Inicializa_Planilhas(QStringLiteral("P"), 2020);
    const bool esperado[6] = {true, true, true, false, true, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(t.Visivel(i), esperado[i]) << i;

    TPasta p(2020, 1, 9, -1, {}, {}, false, QStringLiteral("Quadro"), {}, {}, QStringLiteral("D"),
             QStringLiteral("I"), QStringLiteral("V"), 3, 1, {}, {});
    TVariantGrid *g = p.GetTabelaInfComplementar(TTabelaInfComplementar::ticRepassesPatronais);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->SetEditText(1, 1, QStringLiteral("4,5")));
    // The folder has no ordinary items, so a value in a complementary table alone makes it count
    // as filled.
    EXPECT_TRUE(p.Preenchida());
    EXPECT_EQ(p.GetInfComplementarValue(TTabelaInfComplementar::ticRepassesPatronais, 1, 1),
              TMoeda::Le(u"4,5").value());
    // Nothing was written at this position, and it reads as zero.
    EXPECT_EQ(p.GetInfComplementarValue(TTabelaInfComplementar::ticRepassesPatronais, 1, 9), TMoeda());
    p.LimpaPlanilha();
    EXPECT_FALSE(p.Preenchida());
}

TEST(TTabelasInfComp, AnEditOfAnyTableMarksTheDeclarationChanged)
{
    TMetadadosPastaMemoria loja;
    loja.AdicionaPasta(Pasta("D", 1, 2, 1, "I", "Quadro", "D", QStringLiteral("F")));
    TArvore arvore;
    arvore.SetMetadados(&loja);
    arvore.Inicializa(2020, 1, QStringLiteral("M"));
    arvore.InicializaPastas();
    TPasta *p = arvore.GetPasta(arvore.IndexOfCodPast(1));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->TabelasInfComp(), nullptr);
    int avisos = 0;
    QObject::connect(&arvore, &TArvore::DataChange, [&] { ++avisos; });
    for (int t = 0; t < TTabelasInfComp::NumeroTabelas; ++t) {
        // The flag is lowered before each step so that this table has to raise it by itself. The
        // counter is zeroed afterwards, so a signal from lowering the flag would not count.
        arvore.SetDataChanged(false);
        avisos = 0;
        TVariantGrid *g = p->TabelasInfComp()->Tabela(t);
        ASSERT_TRUE(g->SetEditText(1, 1, QStringLiteral("3"))) << t;
        EXPECT_TRUE(arvore.DataChanged()) << t;
        EXPECT_EQ(avisos, 1) << t;
        arvore.SetDataChanged(false);
        // Emptying the cell is a change as well and must raise the flag again.
        ASSERT_TRUE(g->Esvazia(1, 1)) << t;
        EXPECT_TRUE(arvore.DataChanged()) << t;
    }
}

TEST(TInfComplLoja, EveryDerivedRowOfTheSampleFolderFollowsItsFormula)
{
    TMetadadosPastaMemoria loja;
    loja.CarregaFontes(PastaFontes());
    TArvore arvore;
    arvore.SetMetadados(&loja);
    arvore.Inicializa(2020, 1, QStringLiteral("M"));
    arvore.InicializaPastas();
    TPasta *p = nullptr;
    // Stops at the first folder of type N.
    for (int i = 0; i < arvore.Count() && !p; ++i)
        if (arvore.GetPasta(i) && arvore.GetPasta(i)->Idn_Tipo_Past() == QLatin1String("N"))
            p = arvore.GetPasta(i);
    ASSERT_NE(p, nullptr);
    p->CarregaListasPlanilha();
    auto I = [&](const char *c) { return p->Itens.GetIndexOfCodExib(QString::fromLatin1(c)); };
    auto V = [&](const char *c) { return p->GetItemText(0, I(c)); };

    const struct { const char *codigo, *valor; } entradas[] = {
        {"31", "10"},   {"32", "2,5"},   {"411", "100"}, {"412", "40"},   {"71", "1"},     {"72", "2"},
        {"73", "4"},    {"81", "8"},     {"82", "16"},   {"101", "1,5"},  {"102", "0,25"}, {"103", "3"},
        {"1651", "1000"}, {"1652", "100"}, {"1653", "10"}, {"1654", "1"}, {"161", "200"},  {"162", "20"},
        {"163", "2"},   {"164", "50"},   {"421", "30"},  {"422", "7"},    {"14", "5"},     {"15", "3"},
        {"2", "11"},    {"1711", "1"},   {"1712", "2"},  {"1713", "3"},   {"1714", "4"},   {"1721", "10"},
        {"1722", "20"}, {"1723", "30"},  {"1724", "40"},
    };
    for (const auto &e : entradas) {
        // An unknown code would give -1, and a write there goes nowhere; the check makes a missing
        // row visible.
        ASSERT_GE(I(e.codigo), 0) << e.codigo;
        // Silent writes leave the derived rows alone until the full refresh after the loop.
        p->SetItemValue(0, I(e.codigo), QString::fromLatin1(e.valor), false);
    }
    // Given before the refresh, which uses both: 431 = 100 + 0,75 - 10 - 2,5 - 30 - 5 = 53,25 and
    // 432 = 40 - 4 - 11 - 7 - 3 = 15,00.
    p->InicializaSomatoriosDespesas(-TMoeda::DeInteiro(4), *TMoeda::Le(u"0,75"));
    p->AtualizarSomatoriosInfCompl(QString());

    const struct { const char *codigo, *esperado; } derivadas[] = {
        {"3", "12,5"},                  // 31 + 32
        {"41", "140"},                  // 411 + 412
        {"7", "7"},                     // 71 + 72 + 73
        {"8", "24"},                    // 81 + 82
        {"10", "4,75"},                 // 101 + 102 + 103
        {"165", "891,00"},              // 1651 - 1652 - 1653 + 1654
        {"166", "162,00"},              // 161 + 162 + 163 - (1653 + 164)
        {"42", "37"},                   // 421 + 422
        {"431", "53,25"},               // 411 + FUNDEB difference - 31 - 32 - 421 - 14
        {"432", "15,00"},               // 412 + own-resources difference - 2 - 422 - 15
        {"43", "68,25"},                // 431 + 432
        {"171", "10"}, {"172", "100"},  // sums of their four rows
        {"17", "110"},                  // 171 + 172
        {"1", ""}, {"16", ""},          // no formula
    };
    // Rows 165, 166, 431 and 432, whose formulas subtract, are written with two decimals; the
    // plain sums use the short form, such as 12,5.
    for (const auto &d : derivadas)
        EXPECT_EQ(V(d.codigo), QString::fromLatin1(d.esperado)) << d.codigo;

    // One input: its own row, then only the rows that depend on it, in table order.
    std::vector<QString> escritas;
    QObject::connect(p->Planilha(), &TVariantGrid::CellChanged, p->Planilha(), [&](int, int row) {
        escritas.push_back(p->Itens.GetItem(row - 1)->Cod_Exib());
    });
    p->SetItemValue(0, I("411"), QStringLiteral("101"));
    // Row 431 must be written before 43, which adds it to 432; in the other order 43 would keep
    // 68,25. Row 432 has no changed term and is not written.
    EXPECT_EQ(escritas, (std::vector<QString>{"411", "41", "431", "43"}));
    EXPECT_EQ(V("43"), QStringLiteral("69,25"));
}

namespace {

// Two trees of the sample store: one written cell by cell, one by bulk writes.
struct TEscritaEmLote : ::testing::Test {
    TMetadadosPastaMemoria loja;
    // Both trees read the same store, so the folder at a given position is the same one in each.
    TArvore umaAUma, emLote;

    void SetUp() override
    {
        loja.CarregaFontes(PastaFontes());
        for (TArvore *a : {&umaAUma, &emLote}) {
            a->SetMetadados(&loja);
            a->Inicializa(2020, 1, QStringLiteral("M"));
            a->InicializaPastas();
            for (int i = 0; i < a->Count(); ++i)
                if (TPasta *p = a->GetPasta(i); p && p->TemPlanilha())
                    p->CarregaListasPlanilha();
            // Lowered after loading, so the flag compared later reflects the writes alone.
            a->SetDataChanged(false);
        }
    }

    // Random cells a folder takes: every kind of row (parents, derived and
    // inhibited rows too), repeats, empty texts, thousand separators, and
    // negative values where the cell is not typed into.
    static std::vector<TPasta::TValorCelula> Celulas(const TPasta &p, QRandomGenerator &rnd)
    {
        std::vector<TPasta::TValorCelula> r;
        // Up to three draws per cell, at most 400 in all, so small folders get repeated writes to
        // one cell.
        const int n = std::min(400, 3 * p.Itens.Count() * p.Colunas.Count());
        for (int k = 0; k < n; ++k) {
            const int item = rnd.bounded(p.Itens.Count()), coluna = rnd.bounded(p.Colunas.Count());
            QString texto;
            // Value 0 leaves the text empty and values 4 and 5 share the default, so plain
            // positive amounts come up most often.
            switch (rnd.bounded(6)) {
            case 0: break;
            case 1: texto = QStringLiteral("0"); break;
            case 2: texto = TMoeda::DeUnidades(rnd.bounded(Q_INT64_C(100000000000000))).Texto(2); break;
            case 3: texto = QStringLiteral("-") + TMoeda::DeUnidades(rnd.bounded(1000000)).Texto(4); break;
            default: texto = TMoeda::DeUnidades(rnd.bounded(2000000000)).Texto(4); break;
            }
            if (texto.size() > 8 && rnd.bounded(2))
                texto = TVariantGrid::TextoExibicao(texto);  // with thousand separators
            // RecusaValor gives the reason for a refusal, or empty text if the cell takes the
            // value. Only accepted values are kept, because one refused text would refuse the
            // whole batch.
            if (p.RecusaValor(coluna, item, texto).isEmpty())
                r.push_back({coluna, item, texto});
        }
        return r;
    }

    // Returns nothing because ASSERT_EQ needs a void function; a mismatch ends this helper, not
    // its caller.
    static void ComparaGrades(const TVariantGrid &a, const TVariantGrid &b, const QString &onde)
    {
        ASSERT_EQ(a.ColCount(), b.ColCount()) << onde.toStdString();
        ASSERT_EQ(a.RowCount(), b.RowCount()) << onde.toStdString();
        for (int r = 0; r < a.RowCount(); ++r)
            for (int c = 0; c < a.ColCount(); ++c)
                ASSERT_EQ(a.Cells(c, r).toStdString(), b.Cells(c, r).toStdString()) << onde.toStdString() << " " << c << "/" << r;
    }

    void Compara(const char *quando)
    {
        ASSERT_EQ(umaAUma.Count(), emLote.Count());
        for (int i = 0; i < umaAUma.Count(); ++i) {
            TPasta *a = umaAUma.GetPasta(i), *b = emLote.GetPasta(i);
            if (!a || !a->TemPlanilha())
                continue;
            const QString onde = QString::fromLatin1(quando) + u' ' + a->Texto();
            ComparaGrades(*a->Planilha(), *b->Planilha(), onde);
            // The old values are compared too, since a difference there could stay out of sight
            // until a later edit.
            ComparaGrades(*a->OldValues(), *b->OldValues(), onde + QStringLiteral(" (old values)"));
            for (int j = 0; j < a->Acumuladores.Count(); ++j)
                for (int k = 0; k < a->Colunas.Count(); ++k)
                    ASSERT_EQ(a->GetAcumuladorValue(k, j), b->GetAcumuladorValue(k, j)) << onde.toStdString();
            ASSERT_EQ(a->Preenchida(), b->Preenchida()) << onde.toStdString();
        }
        ASSERT_EQ(umaAUma.DataChanged(), emLote.DataChanged()) << quando;
    }
};

}  // namespace

TEST_F(TEscritaEmLote, LeavesEveryFolderAsCellByCellWritesDo)
{
    QRandomGenerator rnd(2020);
    int escritas = 0, pastasN = 0;
    for (int i = 0; i < umaAUma.Count(); ++i) {
        TPasta *a = umaAUma.GetPasta(i), *b = emLote.GetPasta(i);
        if (!a || !a->TemPlanilha() || a->Itens.Count() == 0 || a->Colunas.Count() == 0)
            continue;
        pastasN += a->Idn_Tipo_Past() == QLatin1String("N");
        // The values are drawn once and used for both trees; two separate draws would give
        // different writes.
        const std::vector<TPasta::TValorCelula> celulas = Celulas(*a, rnd);
        for (const TPasta::TValorCelula &c : celulas)
            a->SetItemValue(c.Coluna, c.Item, c.Texto, true);
        int avisos = 0;
        b->OnPlanilhaChange = [&](TPasta *) { ++avisos; };
        b->EscreveValores(celulas);
        // A batch notifies once however many cells it writes, and an empty one does not notify.
        EXPECT_EQ(avisos, celulas.empty() ? 0 : 1) << a->Texto().toStdString();
        // The callback refers to a counter that ends with this round of the loop, so it must not
        // outlive it.
        b->OnPlanilhaChange = nullptr;
        escritas += int(celulas.size());
    }
    // Guards against a sample that would let the comparison pass with hardly anything written, or
    // without a folder that has derived rows.
    ASSERT_GT(escritas, 1000);
    ASSERT_GT(pastasN, 0);
    Compara("after the writes");

    // What follows a bulk write runs as after single writes: a leaf edit in
    // every folder, then a silent write and its next chain.
    for (int i = 0; i < umaAUma.Count(); ++i) {
        TPasta *a = umaAUma.GetPasta(i), *b = emLote.GetPasta(i);
        if (!a || !a->TemPlanilha() || a->Itens.Count() == 0 || a->Colunas.Count() == 0)
            continue;
        // Searches from the last item upwards for a cell that may be typed into and uses only that
        // one.
        for (int item = a->Itens.Count() - 1; item >= 0; --item)
            if (a->CelulaDigitavel(0, item)) {
                for (TPasta *p : {a, b}) {
                    p->SetItemValue(0, item, QStringLiteral("12,5"), true);
                    // The silent 0 leaves the ancestors still counting 12,5, so the chained 3 has
                    // to settle both steps in the two trees alike.
                    p->SetItemValue(0, item, QStringLiteral("0"), false);
                    p->SetItemValue(0, item, QStringLiteral("3"), true);
                }
                break;
            }
    }
    Compara("after further edits");

    // Clearing every value leaves both empty again.
    for (TArvore *t : {&umaAUma, &emLote})
        for (int i = 0; i < t->Count(); ++i)
            if (TPasta *p = t->GetPasta(i); p && p->TemPlanilha()) {
                std::vector<TPasta::TValorCelula> vazias;
                for (int item = 0; item < p->Itens.Count(); ++item)
                    for (int k = 0; k < p->Colunas.Count(); ++k)
                        if (t == &emLote)
                            vazias.push_back({k, item, QString()});
                        else
                            p->SetItemValue(k, item, QString(), true);
                // For the tree cleared cell by cell the list is empty and this call writes
                // nothing.
                p->EscreveValores(vazias);
            }
    Compara("after clearing");
}

TEST_F(TEscritaEmLote, ARefusedTextRefusesTheWholeBatchWithTheSingleWriteMessage)
{
    TPasta *p = nullptr;
    int item = -1;
    // Both loops stop once item is set, giving the first cell of a type E folder that may be typed
    // into.
    for (int i = 0; i < emLote.Count() && item < 0; ++i)
        if (TPasta *q = emLote.GetPasta(i); q && q->Idn_Tipo_Past() == QLatin1String("E"))
            for (int k = 0; k < q->Itens.Count() && item < 0; ++k)
                if (q->CelulaDigitavel(0, k)) {
                    p = q;
                    item = k;
                }
    ASSERT_GE(item, 0);
    int avisos = 0;
    p->OnPlanilhaChange = [&](TPasta *) { ++avisos; };
    for (const char *recusado : {"-5", "1,23456", "abc", "12345678901234"}) {
        QString esperada;
        try {
            // The single write supplies the expected message, so the batch is held to the same
            // wording.
            p->SetItemValue(0, item, QString::fromLatin1(recusado));
        } catch (const EErro &e) {
            esperada = e.Mensagem();
        }
        ASSERT_FALSE(esperada.isEmpty()) << recusado;
        try {
            // A good value for the same cell comes first. Were the batch written in order until it
            // failed, the cell would be left with 10; finding it empty shows that nothing was
            // written.
            p->EscreveValores({{0, item, QStringLiteral("10")}, {0, item, QString::fromLatin1(recusado)}});
            ADD_FAILURE() << recusado;
        } catch (const EErro &e) {
            EXPECT_EQ(e.Mensagem(), esperada);
        }
        EXPECT_EQ(p->GetItemText(0, item), QString()) << recusado;
        EXPECT_FALSE(p->Preenchida());
    }
    EXPECT_EQ(avisos, 0);
    EXPECT_FALSE(emLote.DataChanged());
    // Cells outside the folder are passed over, as a single write does.
    p->EscreveValores({{0, -1, QStringLiteral("1")}, {p->Colunas.Count(), 0, QStringLiteral("1")}});
    EXPECT_EQ(avisos, 0);
    EXPECT_FALSE(emLote.DataChanged());
}

TEST(TPastaTextoGeral, WritesWhatTheShortMoneyTextWrites)
{
    // The list takes in zero, both signs, values around 10000 units, which make one whole, and the
    // two ends of the 64-bit range.
    std::vector<std::int64_t> unidades = {0, 1, -1, 10, 100, 1000, 9999, 10000, -10000, 10001, 123456789, -5000,
                                          INT64_MAX, INT64_MIN, INT64_MIN + 1, 1234500000, -1234500001};
    QRandomGenerator rnd(5);
    // Shifting a random 64-bit number right by 0 to 63 bits spreads the amounts over short and
    // long texts; unshifted ones would be almost always huge.
    for (int k = 0; k < 5000; ++k)
        unidades.push_back(std::int64_t(rnd.generate64()) >> rnd.bounded(64));
    for (std::int64_t u : unidades) {
        const QString texto = TPasta::TextoGeral(TMoeda::DeUnidades(u));
        ASSERT_EQ(texto, TextoCurtoValor(TMoeda::DeUnidades(u))) << u;
        // The chain notes the value of a text it writes without reading it
        // back; the lowest value is the one whose magnitude money does not hold.
        if (u != INT64_MIN) {
            ASSERT_EQ(TPasta::LeValor(texto), TMoeda::DeUnidades(u)) << u;
        }
    }
}
