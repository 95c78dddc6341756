/*
 * Checks the education expense statement: a grid whose rows are filled from expense folders, with
 * free rows for the user and a total at the bottom. Each folder is mapped to a row by its codes,
 * class and order; its retirement and pension pay is taken out of that row and gathered in
 * "Inativos". Most computations use in-memory fake folders, so the sums can be followed by hand,
 * while two tests build a real folder tree from metadata. The grid must be laid out with Limpa
 * before it is computed or edited, and InicializaLista, where used, comes before Limpa.
 */
#include "model/DemonstrativoFuncaoEducacao.h"

#include "common/VariantGrid.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// Shortens the expected amounts. The text must be a readable amount with a decimal comma, such as
// "700,0001", because the result of Le is dereferenced directly.
TMoeda M(const char *texto)
{
    return *TMoeda::Le(QString::fromUtf8(texto));
}

// A leaf expense folder with columns DA, DE, DL, DP (positions 0 to 3).
class TPastaFalsa : public IPastaDemonstrativo {
public:
    TPastaFalsa(QString exib, QString subf, QString classe = QStringLiteral("E"), int ordem = 1)
        : FExib(std::move(exib)), FSubf(std::move(subf)), FClasse(std::move(classe)), FOrdem(ordem)
    {
    }
    QString Cod_Exib() const override { return FExib; }
    QString Cod_Subf() const override { return FSubf; }
    QString Idn_Clas() const override { return FClasse; }
    int Num_Orde() const override { return FOrdem; }
    // A class the folder lacks gives -1, as indexOf does. No amount is stored under that position,
    // so reading it gives a default TMoeda.
    int IndiceColuna(const QString &classe) const override { return FColunas.indexOf(classe); }
    // The key joins item and column: item 3 in column 1 is 31. This stays unique while there are
    // fewer than ten columns.
    TMoeda ValorItem(int item, int coluna) const override { return FItens.value(item * 10 + coluna); }
    TMoeda ValorAcumulador3(int coluna) const override { return FAcumulador.value(coluna); }

    // Accumulator 3, item 3 (retirement) and item 4 (pensions) in one column.
    TPastaFalsa &Coluna(const QString &classe, const char *acum, const char *aposent = "0", const char *pensao = "0")
    {
        // The position is looked up now, so FColunas must already hold the class and must not be
        // reordered afterwards. The accumulator amount includes the retirement and pension pay, as
        // it does in a real folder; the computation subtracts them.
        const int c = FColunas.indexOf(classe);
        FAcumulador[c] = M(acum);
        FItens[30 + c] = M(aposent);
        FItens[40 + c] = M(pensao);
        return *this;
    }
    // Public so that a test can drop or shift columns before it calls Coluna.
    QStringList FColunas = {QStringLiteral("DA"), QStringLiteral("DE"), QStringLiteral("DL"), QStringLiteral("DP")};

private:
    QString FExib, FSubf, FClasse;
    int FOrdem;
    QHash<int, TMoeda> FItens;
    QHash<int, TMoeda> FAcumulador;
};

} // namespace

TEST(TDadosDemonstrativoFuncaoEducacao, LayoutAfterClearing)
{
    TDadosDemonstrativoFuncaoEducacao d;
    int alteracoes = 0;
    QObject::connect(&d, &TDadosFormulario::Alterado, [&] { ++alteracoes; });
    d.Limpa();
    // Here clearing itself signals a change, once for the whole grid and not once per cell.
    EXPECT_EQ(alteracoes, 1);
    const TVariantGrid &g = d.Planilha();
    // Column 0 holds the labels and columns 1 to 3 the amounts of classes DE, DL and DP. Row 0 is
    // the heading and row 35 the total. Grid calls take the column first, then the row.
    EXPECT_EQ(g.ColCount(), 4);
    EXPECT_EQ(g.RowCount(), 36);
    EXPECT_EQ(g.FixedCols(), 0);
    EXPECT_EQ(g.Cells(1, 0), QStringLiteral("Despesas Empenhadas"));
    EXPECT_EQ(g.Cells(0, 13), QStringLiteral("361 - Ensino Fundamental"));
    EXPECT_EQ(g.Cells(0, 29), QStringLiteral("  Inativos"));
    EXPECT_EQ(g.Cells(0, 35), QStringLiteral("Total da função educação"));
    EXPECT_TRUE(g.IsReadOnly(2, 5));
    EXPECT_TRUE(g.IsReadOnly(0, 35));
    // The free rows, 30 to 34, accept typing both in the label and in the amounts; the total row
    // right below them does not.
    EXPECT_FALSE(g.IsReadOnly(0, 30));
    EXPECT_FALSE(g.IsReadOnly(3, 34));
    EXPECT_TRUE(g.IsNumeric(1, 30));
    EXPECT_TRUE(d.LinhaLivre(30));
    EXPECT_TRUE(d.LinhaLivre(34));
    EXPECT_FALSE(d.LinhaLivre(35));
    EXPECT_EQ(g.Cells(1, 35), QStringLiteral("0"));
}

TEST(TDadosDemonstrativoFuncaoEducacao, RowOfAFolder)
{
    TDadosDemonstrativoFuncaoEducacao d;
    const struct {
        const char *exib, *subf, *classe;
        int ordem, linha;
    } casos[] = {
        {"361", "", "E", 1, 13},     // no subfunction: the display code
        {"366", "361", "E", 1, 20},  // youth and adult education under 361
        {"366", "362", "E", 1, 20},
        {"367", "365", "F", 1, 21},  // special education by class
        {"367", "361", "I", 1, 21},
        {"367", "362", "V", 1, 21},
        {"367", "365", "E", 1, 17},  // other class: the subfunction
        {"367", "365", "E", 90, 18},
        {"10", "365", "E", 70, 17},  // creche
        {"10", "365", "E", 83, 17},
        {"10", "365", "E", 84, 18},  // pre-school
        {"10", "365", "E", 161, 18},
        {"10", "365", "E", 240, 18},
        {"10", "365", "E", 231, 17},
        {"10", "98", "E", 1, 27},
        {"10", "999", "E", 1, 29},   // not in the table: "Inativos"
        {"366", "363", "E", 1, 15},
    };
    for (const auto &c : casos) {
        TPastaFalsa p(QString::fromLatin1(c.exib), QString::fromLatin1(c.subf), QString::fromLatin1(c.classe), c.ordem);
        EXPECT_EQ(d.LinhaDaPasta(p), c.linha) << c.exib << " " << c.subf << " " << c.classe << " " << c.ordem;
    }
    // This is the combination that enters. Each call below changes one argument of it, and that
    // alone keeps the folder out.
    EXPECT_TRUE(TDadosDemonstrativoFuncaoEducacao::PastaEntra(QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("10"), false));
    EXPECT_FALSE(TDadosDemonstrativoFuncaoEducacao::PastaEntra(QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("99"), false));
    EXPECT_FALSE(TDadosDemonstrativoFuncaoEducacao::PastaEntra(QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("10"), true));
    EXPECT_FALSE(TDadosDemonstrativoFuncaoEducacao::PastaEntra(QStringLiteral("R"), QStringLiteral("E"), QStringLiteral("10"), false));
    EXPECT_FALSE(TDadosDemonstrativoFuncaoEducacao::PastaEntra(QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("10"), false));
}

TEST(TDadosDemonstrativoFuncaoEducacao, ComputedFromFoldersMatchesHandSums)
{
    TDadosDemonstrativoFuncaoEducacao d;
    d.Limpa();
    // The user typed a free row before the computation.
    d.Planilha().SetCells(0, 30, QStringLiteral("999 - Outra"));
    d.Planilha().SetCells(1, 30, QStringLiteral("10,5"));

    // Fundamental: accumulator 3 of DE 1.000,00 with retirement 100,00 and pensions 50,00.
    TPastaFalsa fundamental(QStringLiteral("361"), QString());
    // The amounts differ between the classes, so a mix-up of columns would show. The 0,0001 in DP
    // checks that the fourth decimal place survives both the subtraction and the transfer to
    // "Inativos".
    fundamental.Coluna(QStringLiteral("DE"), "1000", "100", "50")
        .Coluna(QStringLiteral("DL"), "800", "80", "40")
        .Coluna(QStringLiteral("DP"), "700,0001", "0", "0,0001");
    // A second fundamental folder adds to the same row.
    TPastaFalsa fundamental2(QStringLiteral("12"), QStringLiteral("361"));
    fundamental2.Coluna(QStringLiteral("DE"), "0,25").Coluna(QStringLiteral("DL"), "0,25").Coluna(QStringLiteral("DP"), "0,25");
    // Order 70 sends this folder to row 17, while order 90 sends the next one to row 18, although
    // both have subfunction 365.
    TPastaFalsa creche(QStringLiteral("20"), QStringLiteral("365"), QStringLiteral("E"), 70);
    creche.Coluna(QStringLiteral("DE"), "300", "30").Coluna(QStringLiteral("DL"), "200").Coluna(QStringLiteral("DP"), "100");
    TPastaFalsa pre(QStringLiteral("21"), QStringLiteral("365"), QStringLiteral("E"), 90);
    pre.Coluna(QStringLiteral("DE"), "50").Coluna(QStringLiteral("DL"), "40").Coluna(QStringLiteral("DP"), "30");
    // A subfunction outside the table contributes nothing, not even its retirement pay.
    TPastaFalsa fora(QStringLiteral("30"), QStringLiteral("999"));
    fora.Coluna(QStringLiteral("DE"), "5000", "400", "400");
    // A folder without a DP column: 0 there.
    TPastaFalsa semDP(QStringLiteral("366"), QStringLiteral("361"));
    // The column list is replaced before the amounts are stored, since Coluna looks up positions
    // in it.
    semDP.FColunas = {QStringLiteral("DA"), QStringLiteral("DE"), QStringLiteral("DL")};
    semDP.Coluna(QStringLiteral("DE"), "60").Coluna(QStringLiteral("DL"), "60");

    // Left-overs of an earlier computation are replaced.
    d.Planilha().SetCells(1, 13, QStringLiteral("123456"));
    // The folders are passed by address and stay alive as locals for the whole test. The 123456
    // written above must disappear, as row 13 is computed afresh and not added to.
    d.CalculaDemonstrativoFuncaoEducacao({&fundamental, &fundamental2, &creche, &pre, &fora, &semDP});

    EXPECT_EQ(d.Valor(1, 13), M("850,25"));   // 1000 - 100 - 50 + 0,25
    EXPECT_EQ(d.Valor(2, 13), M("680,25"));   // 800 - 80 - 40 + 0,25
    EXPECT_EQ(d.Valor(3, 13), M("700,25"));   // 700,0001 - 0,0001 + 0,25
    // 300 - 30: the creche's retirement pay moves to row 29.
    EXPECT_EQ(d.Valor(1, 17), M("270"));
    EXPECT_EQ(d.Valor(1, 18), M("50"));
    EXPECT_EQ(d.Valor(1, 19), M("320"));      // creche + pre-school
    EXPECT_EQ(d.Valor(3, 19), M("130"));
    EXPECT_EQ(d.Valor(1, 20), M("60"));
    // A computed cell with no amount shows "0" and is not left blank.
    EXPECT_EQ(d.Planilha().Cells(3, 20), QStringLiteral("0"));
    // The 400 + 400 of the folder with subfunction 999 are absent: a folder without a row is
    // skipped before its retirement and pension pay is collected.
    EXPECT_EQ(d.Valor(1, 29), M("180"));      // 100 + 50 + 30
    EXPECT_EQ(d.Valor(2, 29), M("120"));
    EXPECT_EQ(d.Valor(3, 29), M("0,0001"));
    // Row 1 gets no amount at all, not even "0", so not all rows above the free ones are filled by
    // the computation.
    EXPECT_TRUE(d.Planilha().Cells(1, 1).isEmpty());
    EXPECT_EQ(d.Valor(1, 30), M("10,5"));     // the free row stays
    // Total: every row but 19, free rows and "Inativos" included.
    EXPECT_EQ(d.Valor(1, 35), M("850,25") + M("270") + M("50") + M("60") + M("180") + M("10,5"));
    // Row 19 repeats rows 17 and 18 (200 + 40 = 240 in this column), so adding it would count them
    // twice. The right sum is 1100,25.
    EXPECT_EQ(d.Valor(2, 35), M("680,25") + M("200") + M("40") + M("60") + M("120"));
    EXPECT_EQ(d.Valor(3, 35), M("700,25") + M("100") + M("30") + M("0,0001"));
    // The two parts of "Inativos" are also kept apart: 100 + 30 for retirement and 50 for
    // pensions, together the 180 of row 29.
    EXPECT_EQ(d.ValorContaAposentadoria(1), M("130"));
    EXPECT_EQ(d.ValorContaPensoes(1), M("50"));

    // Classes at other positions (no "DA"): the retirement pay still lands in
    // the "Inativos" cell of its own class, never in another's or nowhere.
    TPastaFalsa deslocada(QStringLiteral("361"), QString());
    // DE moves from position 1 to 0, so code that used fixed column numbers would read the wrong
    // class here.
    deslocada.FColunas = {QStringLiteral("DE"), QStringLiteral("DL"), QStringLiteral("DP")};
    deslocada.Coluna(QStringLiteral("DE"), "500", "70", "30").Coluna(QStringLiteral("DP"), "90", "9");
    d.CalculaDemonstrativoFuncaoEducacao({&deslocada});
    // 500 - 70 - 30. Nothing remains of the first computation, whose folders are not in this list.
    EXPECT_EQ(d.Valor(1, 13), M("400"));
    EXPECT_EQ(d.Valor(1, 29), M("100"));
    EXPECT_EQ(d.Valor(2, 29), M("0"));
    EXPECT_EQ(d.Valor(3, 29), M("9"));
    EXPECT_EQ(d.Valor(3, 13), M("81"));
}

TEST(TDadosDemonstrativoFuncaoEducacao, EditingAFreeRowUpdatesTheTotalAndMarksTheChange)
{
    TDadosDemonstrativoFuncaoEducacao d;
    d.Limpa();
    int alteracoes = 0;
    // Connected after Limpa, which signals a change of its own and would shift the counts.
    QObject::connect(&d, &TDadosFormulario::Alterado, [&] { ++alteracoes; });
    // Typing goes through SetEditText, which brings the total up to date. The rewritten total
    // raises no second signal, so one edit counts once.
    ASSERT_TRUE(d.Planilha().SetEditText(2, 31, QStringLiteral("12,34")));
    EXPECT_EQ(alteracoes, 1);
    EXPECT_EQ(d.Valor(2, 35), M("12,34"));
    ASSERT_TRUE(d.Planilha().SetEditText(0, 31, QStringLiteral("Outra subfunção")));
    EXPECT_EQ(alteracoes, 2);
    // Computed rows are read-only.
    EXPECT_FALSE(d.Planilha().SetEditText(1, 13, QStringLiteral("5")));
    // The refused edit leaves the column total at zero.
    EXPECT_EQ(d.Valor(1, 35), TMoeda());
}

#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "model/cPasta.h"
#include "support/declaracao/ArvoreTeste.h"

namespace {

// Builds a direct expense folder at level 2. The order matters beyond sorting, since it decides
// between creche and pre-school for subfunction 365; dr can turn the folder into a revenue one.
TLinhaPasta PastaDespesa(int orde, int past, const char *exib, const char *subf, const char *tipo = "E",
                         const char *dr = "D")
{
    TLinhaPasta p = ArvoreTeste::Pasta(QStringLiteral("D"), orde, 2, past, QString::fromLatin1(tipo),
                                       QStringLiteral("Pasta %1").arg(past), QString::fromLatin1(dr));
    // The display code and subfunction are not parameters of the shared helper, so they are filled
    // in afterwards.
    p.Cod_Exib = QString::fromLatin1(exib);
    p.Cod_Subf = QString::fromLatin1(subf);
    return p;
}

} // namespace

TEST(TDadosDemonstrativoFuncaoEducacao, ComputedFromASmallTree)
{
    // Declared before the tree, which keeps a pointer to it, so that it is destroyed after the
    // tree.
    TMetadadosPastaMemoria m;
    m.AdicionaPasta(PastaDespesa(1, 1, "361", ""));
    m.AdicionaPasta(PastaDespesa(90, 2, "20", "365"));
    m.AdicionaPasta(PastaDespesa(3, 3, "99", "361"));            // display code 99: left out
    m.AdicionaPasta(PastaDespesa(4, 4, "361", "", "E", "R"));    // revenue: left out
    m.AdicionaPasta(ArvoreTeste::Pasta(QStringLiteral("D"), 5, 2, 6, QStringLiteral("E"),
                                       QStringLiteral("Demonstrativo da Função Educação")));
    // The items of folder 6 are the row labels that RotulosDosMetadados reads further down.
    ArvoreTeste::Item(m, 6, 601, QStringLiteral("1"), 1, 0, 0, QStringLiteral("116 - TRUV"));
    ArvoreTeste::Item(m, 6, 602, QStringLiteral("2"), 2, 0, 0, QStringLiteral("117 - KELM"));
    for (int past : {1, 2, 3, 4}) {
        for (int k = 0; k < 5; ++k)
            ArvoreTeste::Item(m, past, past * 10 + k, QString::number(k + 1), k + 1, 0, 0);
        int c = 0;
        for (const char *cl : {"DA", "DE", "DL", "DP"})
            m.AdicionaColuna({2020, past, ++c, QString::fromLatin1(cl), c, QString::fromLatin1(cl)});
        m.AdicionaAcumulador({2020, 1, past, 3, QStringLiteral("Total"), {}, 1});
        // One "+" formula for each item makes accumulator 3 the sum of all five. For folder 1 that
        // is 100 + 200 + 300 + 40 + 10 = 650.
        for (int k = 0; k < 5; ++k)
            m.AdicionaFormula({3, QStringLiteral("+"), past * 10 + k, past * 10 + k});
    }
    TArvore arvore;
    // The store must be set before Inicializa picks the year and InicializaPastas creates the
    // folders from it.
    arvore.SetMetadados(&m);
    arvore.Inicializa(2020, 1, QStringLiteral("M"));
    arvore.InicializaPastas();

    // Items 3 and 4 carry retirement and pension pay.
    const struct { int past; const char *valores[5]; } dados[] = {
        {1, {"100", "200", "300", "40", "10"}},
        {2, {"10", "0", "0", "5", "5"}},
        {3, {"1000", "0", "0", "0", "0"}},
        {4, {"1000", "0", "0", "7", "7"}},
    };
    for (const auto &d : dados) {
        TPasta *p = arvore.GetPasta(arvore.IndexOfCodPast(d.past));
        ASSERT_NE(p, nullptr) << d.past;
        // The items and columns have to be loaded before values can be entered.
        p->CarregaListasPlanilha();
        for (int k = 0; k < 5; ++k) {
            // Item positions count from 0, so items 3 and 4 are the ones with codes "4" and "5":
            // 40 and 10 in folder 1. Columns 1 and 3 are DE and DP; DL gets no value, which is why
            // column 2 ends with a zero total.
            p->SetItemValue(1, k, QString::fromLatin1(d.valores[k]));
            p->SetItemValue(3, k, QString::fromLatin1(d.valores[k]));
        }
    }
    // The folder that holds the statement labels is metadata only and has no node in the tree.
    EXPECT_EQ(arvore.IndexOfCodPast(6), -1);

    TDadosDemonstrativoFuncaoEducacao demonstrativo;
    demonstrativo.InicializaLista(TDadosDemonstrativoFuncaoEducacao::RotulosDosMetadados(m, 2020));
    EXPECT_EQ(demonstrativo.ListaItens(), (QStringList{QStringLiteral("116 - TRUV"), QStringLiteral("117 - KELM")}));
    // Back to the default labels, because the checks below use the row numbers of the full 36-row
    // layout.
    demonstrativo.InicializaLista(TDadosDemonstrativoFuncaoEducacao::RotulosPadrao());
    demonstrativo.Limpa();
    demonstrativo.CalculaDemonstrativoFuncaoEducacao(arvore);

    // Fundamental: 650 - 40 - 10; pre-school (order 90): 20 - 5 - 5; "Inativos": 40 + 10 + 5 + 5.
    for (int c : {1, 3}) {
        EXPECT_EQ(demonstrativo.Valor(c, 13), M("600")) << c;
        EXPECT_EQ(demonstrativo.Valor(c, 17), TMoeda()) << c;
        EXPECT_EQ(demonstrativo.Valor(c, 18), M("10")) << c;
        EXPECT_EQ(demonstrativo.Valor(c, 19), M("10")) << c;
        EXPECT_EQ(demonstrativo.Valor(c, 29), M("60")) << c;
        // 600 + 10 + 60, again without row 19. Folders 3 and 4 would each have brought in 1000 or
        // more if they had not been left out.
        EXPECT_EQ(demonstrativo.Valor(c, 35), M("670")) << c;
    }
    EXPECT_EQ(demonstrativo.Valor(2, 35), TMoeda());
}

TEST(TDadosDemonstrativoFuncaoEducacao, AFolderCellHoldingNoNumberCountsAsZero)
{
    TMetadadosPastaMemoria m;
    m.AdicionaPasta(PastaDespesa(1, 1, "361", ""));
    for (int k = 0; k < 5; ++k)
        ArvoreTeste::Item(m, 1, 10 + k, QString::number(k + 1), k + 1, 0, 0);
    int c = 0;
    for (const char *cl : {"DA", "DE", "DL", "DP"})
        m.AdicionaColuna({2020, 1, ++c, QString::fromLatin1(cl), c, QString::fromLatin1(cl)});
    m.AdicionaAcumulador({2020, 1, 1, 3, QStringLiteral("Total"), {}, 1});
    // Accumulator 3 adds up all five items, so the cell with the bare sign is read twice: in the
    // sum and as retirement pay.
    for (int k = 0; k < 5; ++k)
        m.AdicionaFormula({3, QStringLiteral("+"), 10 + k, 10 + k});
    TArvore arvore;
    arvore.SetMetadados(&m);
    arvore.Inicializa(2020, 1, QStringLiteral("M"));
    arvore.InicializaPastas();
    TPasta *p = arvore.GetPasta(arvore.IndexOfCodPast(1));
    ASSERT_NE(p, nullptr);
    p->CarregaListasPlanilha();
    p->SetItemValue(1, 0, QStringLiteral("100"));
    // Written straight to the grid, past the folder's own setter. The fixed columns come first, so
    // this is class DE. Grid row 4 is item position 3, the retirement pay, as row 0 is the
    // heading.
    p->Planilha()->SetCells(p->ColunasFixas() + 1, 4, QStringLiteral("-"));  // a sign, no digit yet
    p->SetItemValue(1, 4, QStringLiteral("10"));

    TDadosDemonstrativoFuncaoEducacao demonstrativo;
    demonstrativo.Limpa();
    ASSERT_NO_THROW(demonstrativo.CalculaDemonstrativoFuncaoEducacao(arvore));
    EXPECT_EQ(demonstrativo.Valor(1, 13), M("100"));   // 110 - 0 - 10
    EXPECT_EQ(demonstrativo.Valor(1, 29), M("10"));
}

TEST(TDadosDemonstrativoFuncaoEducacao, FewerMetadataLabelsKeepTheFreeRowsOutOfTheComputation)
{
    // A year whose statement folder has fewer items (or none) than the fixed rows.
    for (const QStringList &rotulos : {QStringList{QStringLiteral("116 - TRUV"), QStringLiteral("117 - KELM")},
                                       QStringList{}}) {
        // A short label list must not shrink the grid so far that the free rows slide up into the
        // rows the computation writes.
        TDadosDemonstrativoFuncaoEducacao d;
        d.InicializaLista(rotulos);
        d.Limpa();
        const int total = d.LinhaTotal();
        // The search starts below the heading. The free rows are looked up because their position
        // may depend on the number of labels.
        int livre = 1;
        while (livre < total && !d.LinhaLivre(livre))
            ++livre;
        ASSERT_LT(livre, total) << rotulos.size();
        EXPECT_GT(livre, TDadosDemonstrativoFuncaoEducacao::LinhasCalculadas) << rotulos.size();
        // The fixed rows keep their own labels, whatever list was given.
        EXPECT_EQ(d.Planilha().Cells(0, 13), QStringLiteral("361 - Ensino Fundamental")) << rotulos.size();
        ASSERT_TRUE(d.Planilha().SetEditText(0, livre, QStringLiteral("999 - Outra")));
        ASSERT_TRUE(d.Planilha().SetEditText(1, livre, QStringLiteral("7")));

        TPastaFalsa fundamental(QStringLiteral("361"), QString());
        fundamental.Coluna(QStringLiteral("DE"), "100", "10");
        d.CalculaDemonstrativoFuncaoEducacao({&fundamental});
        EXPECT_EQ(d.Planilha().Cells(0, livre), QStringLiteral("999 - Outra")) << rotulos.size();
        EXPECT_EQ(d.Valor(1, livre), M("7")) << rotulos.size();
        EXPECT_EQ(d.Valor(1, 13), M("90")) << rotulos.size();
        // 90 net, 10 in "Inativos" and 7 typed by the user: 107. A free row inside the computed
        // range would have lost the 7.
        EXPECT_EQ(d.Valor(1, total), M("90") + M("10") + M("7")) << rotulos.size();
    }
}
