/*
 * Exercises the editable grid: cell formats, display text, typed and pasted input, protection
 * marks, column changes and change signals. Input goes through SetEditText, Cola, Esvazia or
 * AceitaTecla, which apply the protection rules, while SetCells loads text directly and emits no
 * EditText. Stored text stays plain, with a decimal comma; thousand separators and padding appear
 * only when DisplayText formats it. Tests on the fixture share its grid layout and a recorder that
 * captures the dialogs a refused paste may show. Signal spies verify that refused or repeated
 * operations stay silent.
 */
#include "common/VariantGrid.h"

#include "common/Interacao.h"

#include <QPoint>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
// A 4 x 3 grid: column 0 and row 0 fixed, columns 1 and 2 numeric, column 3 text.
struct VariantGridCelulas : ::testing::Test {
    TVariantGrid g;
    TInteracaoGravada interacao;
    // Must be declared after interacao: members are built in declaration order and destroyed in
    // reverse, so the recorder it refers to outlives it.
    TInteracaoInstalada instalada{interacao};
    VariantGridCelulas()
    {
        // The fixed row and column are the grid's initial ones; nothing here sets them.
        g.SetSize(4, 3);
        for (int r = 1; r < 3; ++r)
            for (int c = 1; c < 3; ++c)
                g.SetFormat(c, r, TCellFormat::cfNumeric);
    }
};
}  // namespace

TEST(VariantGrid, ListasDeCelulasEFormatos)
{
    // Column comes first, then row, here and in the grid's own calls; swapping them addresses
    // another cell.
    EXPECT_EQ(TCellList::Key(3, 12), "3/12");
    TCellList l;
    l.Add(3, 12);
    // Adding a marked cell again and deleting an absent one are both harmless, so callers need not
    // test first.
    l.Add(3, 12);
    EXPECT_EQ(l.Count(), 1);
    EXPECT_TRUE(l.IsFound(3, 12));
    EXPECT_FALSE(l.IsFound(12, 3));
    l.Delete(3, 12);
    l.Delete(3, 12);
    EXPECT_EQ(l.Count(), 0);

    TCellsFormat f;
    EXPECT_EQ(f.GetFormat(1, 1), TCellFormat::cfText);
    f.SetFormat(1, 1, TCellFormat::cfNumeric);
    EXPECT_EQ(f.GetFormat(1, 1), TCellFormat::cfNumeric);
    // Text is the default format and is not stored: going back to it removes the entry, leaving
    // Count at 0.
    f.SetFormat(1, 1, TCellFormat::cfText);
    EXPECT_EQ(f.GetFormat(1, 1), TCellFormat::cfText);
    EXPECT_EQ(f.Count(), 0);
}

TEST(VariantGrid, FormaDeExibicao)
{
    struct Caso { const char *texto, *exibe; };
    // Display drops leading zeros, groups thousands and pads to two decimals, but does not cut
    // longer ones: "12,3456" stays whole. Grouping leaves the sign alone, so "-123456" does not
    // become "-.123.456,00".
    const Caso casos[] = {
        {"0", "0,00"}, {"007,5", "7,50"}, {"0,5", "0,50"}, {",5", "0,50"}, {"000", "0,00"},
        {"1234567,8", "1.234.567,80"}, {"-123456", "-123.456,00"}, {"123", "123,00"},
        {"1234", "1.234,00"}, {"12,3456", "12,3456"}, {"-1", "-1,00"}, {"100000", "100.000,00"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TVariantGrid::TextoExibicao(QString::fromUtf8(c.texto)), QString::fromUtf8(c.exibe)) << c.texto;
    EXPECT_EQ(TVariantGrid::TextoExibicao(u"", u"-"), "-");
}

TEST_F(VariantGridCelulas, ExibicaoPorTipoDeCelula)
{
    g.SetCells(1, 1, "1234,5");
    g.SetCells(3, 1, "1234,5");
    EXPECT_EQ(g.DisplayText(1, 1), "1.234,50");
    EXPECT_EQ(g.DisplayText(3, 1), "1234,5");
    // The replacement for empty cells applies to numeric cells; an empty text cell still shows
    // nothing.
    g.SetEmptyText("-");
    EXPECT_EQ(g.DisplayText(2, 2), "-");
    EXPECT_EQ(g.DisplayText(3, 2), "");
}

TEST_F(VariantGridCelulas, ValoresNumericos)
{
    // Values are counted in ten-thousandths: "12,5" is 125000 units and "1.234,5" is 12345000.
    g.SetCells(1, 1, "12,5");
    g.SetCells(1, 2, "abc");
    g.SetCells(2, 1, "1.234,5");
    // money is read exactly, to the last of thirteen integer digits
    EXPECT_EQ(g.Value(1, 1), TMoeda::DeUnidades(125000));
    // Unreadable text, an empty cell and a cell outside the grid all read as zero, so Value alone
    // cannot tell them apart.
    EXPECT_EQ(g.Value(1, 2), TMoeda());
    EXPECT_EQ(g.Value(2, 1), TMoeda::DeUnidades(12345000));
    EXPECT_EQ(g.Value(2, 2), TMoeda());
    EXPECT_EQ(g.Value(9, 9), TMoeda());
    // This amount is 99999999999999900 units, above 2^53 and not representable as a double, so a
    // conversion passing through floating point would fail here.
    g.SetCells(2, 2, "9999999999999,99");
    EXPECT_EQ(g.Value(2, 2), TMoeda::DeUnidades(99999999999999900));
    // The sign must survive an integer part of zero.
    g.SetCells(2, 2, "-0,01");
    EXPECT_EQ(g.Value(2, 2), TMoeda::DeUnidades(-100));
    // outside the grid nothing is written
    g.SetCells(7, 7, "x");
    EXPECT_EQ(g.Cells(7, 7), "");
}

TEST_F(VariantGridCelulas, LimpaSoCelulasNaoFixas)
{
    g.SetCells(0, 1, "nome");
    g.SetCells(1, 0, "cabeçalho");
    g.SetCells(1, 1, "5");
    QSignalSpy edicoes(&g, &TVariantGrid::EditText);
    g.ClearValues();
    EXPECT_EQ(g.Cells(0, 1), "nome");
    EXPECT_EQ(g.Cells(1, 0), "cabeçalho");
    EXPECT_EQ(g.Cells(1, 1), "");
    EXPECT_EQ(edicoes.count(), 0);
}

TEST_F(VariantGridCelulas, EdicaoNumericaLimitaInteirosEDecimais)
{
    QSignalSpy edicoes(&g, &TVariantGrid::EditText);
    QString t;
    // Each step passes the whole text typed so far, as an editor does, and each accepted step
    // emits one signal. The fourteenth integer digit is refused, leaving both the text and the
    // count at thirteen.
    for (char d : std::string("1234567890123")) {
        t += QChar(d);
        EXPECT_TRUE(g.SetEditText(1, 1, t)) << t.toStdString();
    }
    EXPECT_FALSE(g.SetEditText(1, 1, t + "4"));
    EXPECT_EQ(g.Cells(1, 1), "1234567890123");
    EXPECT_EQ(edicoes.count(), 13);

    EXPECT_TRUE(g.SetEditText(2, 1, "5,1"));
    EXPECT_TRUE(g.SetEditText(2, 1, "5,12"));
    EXPECT_FALSE(g.SetEditText(2, 1, "5,123"));
    EXPECT_EQ(g.Cells(2, 1), "5,12");
    // Thirteen signals from the first cell plus the two accepted edits here; the third decimal was
    // refused without a signal.
    EXPECT_EQ(edicoes.count(), 15);
    EXPECT_EQ(edicoes.last().at(2).toString(), "5,12");
}

TEST_F(VariantGridCelulas, TextoARestaurarEhDaPropriaCelula)
{
    // a refused edit in one cell never brings the text of another
    EXPECT_TRUE(g.SetEditText(1, 1, "77"));
    EXPECT_TRUE(g.SetEditText(2, 2, "3,25"));
    // The cell edited last was (2, 2), so restoring from one shared "last text" would put "3,25"
    // here.
    EXPECT_FALSE(g.SetEditText(1, 1, "77,123"));
    EXPECT_EQ(g.Cells(1, 1), "77");
    EXPECT_EQ(g.LastCellText(1, 1), "77");
    // a text loaded with more decimals may still change its integer part
    g.SetCells(1, 2, "1,2345");
    // SetCells let four decimals in, past the two that typing may create. This edit adds none, so
    // it passes.
    EXPECT_TRUE(g.SetEditText(1, 2, "11,2345"));
}

TEST_F(VariantGridCelulas, CelulaSomenteLeituraNaoMuda)
{
    g.SetCells(1, 1, "10");
    g.SetReadOnly(1, 1, true);
    QSignalSpy edicoes(&g, &TVariantGrid::EditText);
    // A read-only mark must stop all four ways of changing a cell: typing, emptying, pasting and
    // single keys.
    EXPECT_FALSE(g.SetEditText(1, 1, "11"));
    EXPECT_FALSE(g.Esvazia(1, 1));
    EXPECT_FALSE(g.Cola(1, 1, "5"));
    EXPECT_FALSE(g.AceitaTecla(1, 1, u'5', {}));
    EXPECT_EQ(g.Cells(1, 1), "10");
    EXPECT_EQ(edicoes.count(), 0);

    g.SetCells(2, 1, "3");
    // This switch blocks the whole grid without touching the marks, so switching it back makes (2,
    // 1) editable again.
    g.SetEditingAllowed(false);
    EXPECT_FALSE(g.Esvazia(2, 1));
    EXPECT_FALSE(g.Cola(2, 1, "5"));
    g.SetEditingAllowed(true);
    EXPECT_TRUE(g.Esvazia(2, 1));
    EXPECT_EQ(g.Cells(2, 1), "");
    // The one signal comes from the successful emptying; the refused attempts added none.
    ASSERT_EQ(edicoes.count(), 1);
}

TEST_F(VariantGridCelulas, CelulaFixaNuncaEhEditada)
{
    // the account name of a row and a column heading, numeric or text
    g.SetCells(0, 1, "Conta");
    g.SetCells(1, 0, "Receita");
    // A numeric format must not open a fixed cell to input, so one fixed cell gets it.
    g.SetFormat(0, 2, TCellFormat::cfNumeric);
    g.SetCells(0, 2, "12");
    QSignalSpy edicoes(&g, &TVariantGrid::EditText);
    // A row name, a column heading, a numeric fixed cell and the corner where the fixed row and
    // column meet.
    const QPoint fixas[] = {{0, 1}, {1, 0}, {0, 2}, {0, 0}};
    for (const QPoint &f : fixas) {
        const QString antes = g.Cells(f.x(), f.y());
        EXPECT_FALSE(g.SetEditText(f.x(), f.y(), "5")) << f.x() << "/" << f.y();
        EXPECT_FALSE(g.Esvazia(f.x(), f.y()));
        EXPECT_FALSE(g.Cola(f.x(), f.y(), "5"));
        // An editor state passed along with the paste must not get around the protection either.
        EXPECT_FALSE(g.Cola(f.x(), f.y(), "5", {true, antes, 0, 0}));
        EXPECT_FALSE(g.AceitaTecla(f.x(), f.y(), u'5', {}));
        EXPECT_EQ(g.Cells(f.x(), f.y()), antes);
    }
    EXPECT_EQ(edicoes.count(), 0);
    // a grid without fixed columns edits its first column
    g.SetFixedCols(0);
    EXPECT_TRUE(g.SetEditText(0, 1, "Outra"));
}

TEST_F(VariantGridCelulas, TeclasAceitas)
{
    TEstadoEditor vazio;
    // The control codes are copy, paste, cut, backspace, Enter and Escape; a numeric cell has to
    // let them through along with digits and the comma.
    for (QChar c : {QChar(u'0'), QChar(u'9'), QChar(u','), QChar(0x03), QChar(0x16), QChar(0x18), QChar(0x08), QChar(0x0d), QChar(0x1b)})
        EXPECT_TRUE(g.AceitaTecla(1, 1, c, vazio)) << int(c.unicode());
    // A minus cannot be typed, though a loaded negative text is read correctly by Value.
    for (char16_t c : {u'a', u'.', u'-', u'+', u' ', u'e'})
        EXPECT_FALSE(g.AceitaTecla(1, 1, QChar(c), vazio)) << int(c);
    // The last two fields are the selection's start and length. With nothing selected, a second
    // comma is refused.
    TEstadoEditor comVirgula{true, "12,5", 4, 0};
    EXPECT_FALSE(g.AceitaTecla(1, 1, u',', comVirgula));
    // The selection covers ",5", so the typed comma replaces the existing one and the text still
    // has just one.
    TEstadoEditor virgulaSelecionada{true, "12,5", 2, 2};
    EXPECT_TRUE(g.AceitaTecla(1, 1, u',', virgulaSelecionada));

    EXPECT_TRUE(g.AceitaTecla(3, 1, u'a', vazio));
    // A text cell holds at most 200 characters. Backspace still works when it is full, and so does
    // a character that replaces a selection.
    TEstadoEditor cheio{true, QString(200, u'x'), 200, 0};
    EXPECT_FALSE(g.AceitaTecla(3, 1, u'a', cheio));
    EXPECT_TRUE(g.AceitaTecla(3, 1, QChar(0x08), cheio));
    cheio.InicioSelecao = 0;
    cheio.TamanhoSelecao = 5;
    EXPECT_TRUE(g.AceitaTecla(3, 1, u'a', cheio));
}

TEST_F(VariantGridCelulas, EnterDesceEPassaAColunaSeguinte)
{
    // Both arguments are read and updated. From (1, 1) the focus goes down to (1, 2), then to the
    // top of the next column at row 1, because row 0 is fixed.
    int c = 1, r = 1;
    ASSERT_TRUE(g.ProximaCelulaEnter(c, r));
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 2);
    ASSERT_TRUE(g.ProximaCelulaEnter(c, r));
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 1);
    c = 3;
    r = 2;
    // The last cell of the last column has no successor.
    EXPECT_FALSE(g.ProximaCelulaEnter(c, r));
}

TEST(VariantGrid, AutomatoDeColagem)
{
    // Points must separate full groups of three digits, with up to three before the first; at most
    // one comma may follow, with digits on either side optional. A final carriage return is
    // tolerated, a line feed is not.
    for (const char *bom : {"1", "12,5", ",5", "5,", "1.234", "1.234.567,89", "123.456", "1\r", "0012"})
        EXPECT_TRUE(TVariantGrid::NumeroColavel(QString::fromUtf8(bom))) << bom;
    for (const char *ruim : {"", "1.2345", "1.23", "1.2", ".5", "1,2,3", "1,2.3", "-1", "abc", "1 234", "1\n", "12,3a"})
        EXPECT_FALSE(TVariantGrid::NumeroColavel(QString::fromUtf8(ruim))) << ruim;
}

TEST_F(VariantGridCelulas, ColagemNumerica)
{
    struct Caso { const char *colado, *guardado; };
    // Pasted numbers are stored normalised: separators and needless zeros go, and a third decimal
    // of 5 rounds up, so "12,345" gives "12,35" and "0,995" gives "1". The limit of thirteen
    // integer digits counts digits, not the separators between them.
    const Caso casos[] = {
        {"1.234.567,89", "1234567,89"}, {"12,345", "12,35"}, {"12,344", "12,34"}, {"0,995", "1"},
        {"99,999", "100"}, {"007", "7"}, {"12,30", "12,3"}, {",5", "0,5"}, {"3,14159265358979", "3,14"},
        {"42\n", "42"}, {"42\r\n", "42"}, {"1234567890123", "1234567890123"},
        // thirteen integer digits with their thousand separators, as typed
        {"1.234.567.890.123,45", "1234567890123,45"}, {"20.000.000.000", "20000000000"},
    };
    QSignalSpy edicoes(&g, &TVariantGrid::EditText);
    for (const auto &c : casos) {
        // A different starting text makes sure the stored result comes from this paste and not
        // from the case before.
        g.SetCells(1, 1, "old");
        EXPECT_TRUE(g.Cola(1, 1, QString::fromUtf8(c.colado))) << c.colado;
        EXPECT_EQ(g.Cells(1, 1), QString::fromUtf8(c.guardado)) << c.colado;
    }
    // One signal per paste: the SetCells resets contribute none.
    EXPECT_EQ(edicoes.count(), int(std::size(casos)));
    EXPECT_TRUE(interacao.Registros().empty());
}

TEST_F(VariantGridCelulas, ColagemRecusada)
{
    g.SetCells(1, 1, "5");
    // Text that is not a number is refused quietly, with no dialog. Only a final line break is
    // dropped, so two lines are not joined into one number.
    for (const char *ruim : {"1.2345", "abc", "", "-3", "1\n2\n", "\n"})
        EXPECT_FALSE(g.Cola(1, 1, QString::fromUtf8(ruim))) << ruim;
    EXPECT_EQ(g.Cells(1, 1), "5");
    EXPECT_TRUE(interacao.Registros().empty());

    // fourteen integer digits, also when the rounding makes the fourteenth
    for (const char *grande : {"12345678901234", "12.345.678.901.234", "9999999999999,995"}) {
        // Cleared in each round so that the single record checked below belongs to this case.
        // "9999999999999,995" rounds up to 10000000000000, which has fourteen digits, so the limit
        // has to be applied after rounding.
        interacao.Limpa();
        EXPECT_FALSE(g.Cola(1, 1, QString::fromUtf8(grande))) << grande;
        EXPECT_EQ(g.Cells(1, 1), "5");
        ASSERT_EQ(interacao.Registros().size(), 1u) << grande;
        EXPECT_EQ(interacao.Registros()[0].Texto, "O valor a ser colado é maior que o permitido.");
        EXPECT_EQ(interacao.Registros()[0].Tipo, TTipoDialogo::mtErro);
    }
}

TEST_F(VariantGridCelulas, ColagemEmCelulaDeTexto)
{
    EXPECT_TRUE(g.Cola(3, 1, "Escola Municipal de Ensino Fundamental\n"));
    EXPECT_EQ(g.Cells(3, 1), "Escola Municipal de Ensino Fundamental");
    TEstadoEditor editor{true, "abcdef", 2, 2};
    // The paste replaces the editor's selection "cd", giving "ab" + "XY" + "ef". It works on the
    // editor's text, not on the stored cell, which was still empty.
    EXPECT_TRUE(g.Cola(3, 2, "XY", editor));
    EXPECT_EQ(g.Cells(3, 2), "abXYef");
    TEstadoEditor quaseCheio{true, QString(199, u'x'), 199, 0};
    // 199 + 2 would be 201 characters: the paste is refused as a whole rather than cut to fit. One
    // character reaches exactly 200.
    EXPECT_FALSE(g.Cola(3, 2, "ab", quaseCheio));
    EXPECT_TRUE(g.Cola(3, 2, "a", quaseCheio));
    EXPECT_EQ(g.Cells(3, 2).size(), 200);
}

TEST(VariantGrid, ColunasInseridasEExcluidasLevamMarcasEFormatos)
{
    TVariantGrid g;
    g.SetSize(4, 3);
    g.SetFixedCols(2);
    // Text and width both carry the original column number, so a moved column can be recognised by
    // either.
    for (int c = 0; c < 4; ++c) {
        g.SetCells(c, 1, QString::number(c));
        g.SetColWidth(c, 10 + c);
    }
    g.SetReadOnly(2, 1, true);
    g.SetInhibited(3, 2, true);
    g.SetFormat(3, 1, TCellFormat::cfNumeric);
    g.SetReadOnly(1, 1, true);

    // deleting a fixed column keeps every other cell's state
    g.DeleteColumn(1);
    EXPECT_EQ(g.ColCount(), 3);
    // The deleted column was one of the two fixed ones, so the fixed count drops with it.
    EXPECT_EQ(g.FixedCols(), 1);
    // Old columns 2 and 3 are now 1 and 2, and text, width, marks and formats must move together.
    // A mark left at its old position would protect the wrong cell.
    EXPECT_EQ(g.Cells(1, 1), "2");
    EXPECT_EQ(g.ColWidth(1), 12);
    EXPECT_TRUE(g.IsReadOnly(1, 1));
    EXPECT_FALSE(g.IsReadOnly(0, 1));
    EXPECT_TRUE(g.IsInhibited(2, 2));
    EXPECT_TRUE(g.IsNumeric(2, 1));
    // Just the moved mark remains; that of the deleted column went with it.
    EXPECT_EQ(g.ReadOnlyCells().Count(), 1);

    // The new column starts blank and unmarked, and those from 1 onwards move right with their
    // state. The last argument says whether it joins the fixed columns.
    g.InsertColumn(1, 30, false);
    EXPECT_EQ(g.ColCount(), 4);
    EXPECT_EQ(g.Cells(1, 1), "");
    EXPECT_EQ(g.ColWidth(1), 30);
    EXPECT_FALSE(g.IsReadOnly(1, 1));
    EXPECT_TRUE(g.IsReadOnly(2, 1));
    EXPECT_TRUE(g.IsNumeric(3, 1));
    EXPECT_TRUE(g.IsInhibited(3, 2));
    EXPECT_EQ(g.Cells(2, 1), "2");
    EXPECT_EQ(g.FixedCols(), 1);
    g.InsertColumn(0, 20, true);
    EXPECT_EQ(g.FixedCols(), 2);
    EXPECT_EQ(g.Cells(1, 1), "0");
}

TEST(VariantGrid, RedimensionarGuardaOsTextos)
{
    TVariantGrid g;
    g.SetSize(3, 3);
    g.SetCells(2, 2, "x");
    g.SetCells(1, 1, "y");
    // Cells keep their column and row when the width changes; texts must not slide as the number
    // of columns grows or shrinks.
    g.SetSize(5, 4);
    EXPECT_EQ(g.Cells(2, 2), "x");
    EXPECT_EQ(g.Cells(1, 1), "y");
    g.SetSize(2, 2);
    EXPECT_EQ(g.Cells(1, 1), "y");
    // Shrinking left this position outside the grid, where reads give empty text.
    EXPECT_EQ(g.Cells(2, 2), "");
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.ColCount(), 2);
}

TEST(VariantGrid, MarcasAvisamSuaCelulaELoteTerminaComUmaReinicializacao)
{
    TVariantGrid g;
    QSignalSpy celulas(&g, &TVariantGrid::CellChanged);
    QSignalSpy reinicios(&g, &TVariantGrid::GridReset);
    // each mark tells its cell once, and only when it changes
    g.SetReadOnly(1, 1, true);
    g.SetReadOnly(1, 1, true);
    g.SetInhibited(2, 1, true);
    g.SetFormat(3, 1, TCellFormat::cfNumeric);
    g.SetFormat(3, 1, TCellFormat::cfNumeric);
    g.SetReadOnly(1, 1, false);
    // Seven calls would be too many: the two repeats change nothing, so two read-only changes, one
    // inhibition and one format leave four signals.
    ASSERT_EQ(celulas.count(), 4);
    EXPECT_EQ(celulas.at(1), (QList<QVariant>{2, 1}));
    EXPECT_EQ(reinicios.count(), 0);
    // Editing permission concerns the whole grid, so it is announced by one reset, not cell by
    // cell.
    g.SetEditingAllowed(false);
    EXPECT_EQ(reinicios.count(), 1);

    // a batch, nested or not, signals nothing until its end, then one reset
    celulas.clear();
    reinicios.clear();
    {
        // The batch lasts as long as this object; its destruction at the end of the block sends
        // the pending reset.
        const TLoteGrade lote(g);
        g.SetSize(3, 2);
        {
            const TLoteGrade dentro(g);
            g.SetCells(1, 1, QStringLiteral("7"));
            g.ClearReadOnly();
            g.ClearFormats();
            g.SetFixedCols(2);
        }
        g.SetInhibited(2, 1, false);
        // The inner batch has already ended, but the outer one is open, so its changes must still
        // be held back.
        EXPECT_EQ(reinicios.count(), 0);
    }
    EXPECT_EQ(celulas.count(), 0);
    EXPECT_EQ(reinicios.count(), 1);
    EXPECT_EQ(g.ColCount(), 3);
    EXPECT_EQ(g.InhibitedCells().Count(), 0);
    // a batch that changed nothing signals nothing
    { const TLoteGrade vazio(g); }
    // Still the reset from the earlier batch: opening and closing an empty one added nothing.
    EXPECT_EQ(reinicios.count(), 1);
}

// Covers the strict number reader used on cell texts: what it accepts, how it classifies a
// failure, and the refusal message built from the result.
TEST(TVariantGridNumero, ReadsProgramNumberTextsStrictlyWhateverTheArgumentType)
{
    using TFalha = TVariantGrid::TNumeroCelula::TFalha;
    // limpo is the text without outer blanks and thousand points; digitos counts integer digits
    // without leading zeros, so "007" gives 1 and "0,01" gives 0. Four decimals are read and a
    // fifth fails as Decimais. Fourteen integer digits are still read, one more than typing
    // allows, while the sixteen-digit case fails as Limite. A lone comma reads as a number, but
    // "-," does not.
    const struct {
        const char *texto;
        TFalha falha;
        const char *limpo;
        bool negativo;
        int digitos;
    } casos[] = {
        {"", TFalha::Nenhuma, "", false, 0},
        {"   ", TFalha::Nenhuma, "", false, 0},
        {"0", TFalha::Nenhuma, "0", false, 0},
        {"007", TFalha::Nenhuma, "007", false, 1},
        {" 12,5 ", TFalha::Nenhuma, "12,5", false, 2},
        {",", TFalha::Nenhuma, ",", false, 0},
        {" , ", TFalha::Nenhuma, ",", false, 0},
        {"-,", TFalha::Forma, "", true, 0},
        {",5", TFalha::Nenhuma, ",5", false, 0},
        {"5,", TFalha::Nenhuma, "5,", false, 1},
        {"-1.234,5678", TFalha::Nenhuma, "-1234,5678", true, 4},
        {"1.234.567", TFalha::Nenhuma, "1234567", false, 7},
        {"-0,01", TFalha::Nenhuma, "-0,01", true, 0},
        {"12345678901234", TFalha::Nenhuma, "12345678901234", false, 14},
        {"1,23456", TFalha::Decimais, "", false, 0},
        {"99999999999999999999", TFalha::Limite, "", false, 0},
        {"1.999.999.999.999.999", TFalha::Limite, "", false, 0},
        {"1234.56", TFalha::Forma, "", false, 0},
        {".123", TFalha::Forma, "", false, 0},
        {"1.23", TFalha::Forma, "", false, 0},
        {"1,2,3", TFalha::Forma, "", false, 0},
        {"+5", TFalha::Forma, "", false, 0},
        {"-", TFalha::Forma, "", true, 0},
        {"1e5", TFalha::Forma, "", false, 0},
        {"12 3", TFalha::Forma, "", false, 0},
    };
    for (const auto &c : casos) {
        const QString texto = QString::fromLatin1(c.texto);
        // Runs the same checks on the QString and QStringView forms, which must agree. The view
        // points into texto, which stays alive for the whole loop.
        for (const TVariantGrid::TNumeroCelula &n :
             {TVariantGrid::LeNumeroCelula(texto), TVariantGrid::LeNumeroCelula(QStringView(texto))}) {
            EXPECT_EQ(n.Falha, c.falha) << c.texto;
            // The original text and the sign are reported even on failure, so a message can quote
            // the input as given.
            EXPECT_EQ(n.Original, texto) << c.texto;
            EXPECT_EQ(n.Negativo, c.negativo) << c.texto;
            // After a failure the cleaned text and the digit count are not compared.
            if (c.falha != TFalha::Nenhuma)
                continue;
            EXPECT_EQ(n.Texto, QString::fromLatin1(c.limpo)) << c.texto;
            EXPECT_EQ(n.DigitosInteiros, c.digitos) << c.texto;
            // Cleaning must not alter the amount: both texts have to convert to the same value.
            EXPECT_EQ(TVariantGrid::ValorTexto(n.Texto), TVariantGrid::ValorTexto(texto)) << c.texto;
            EXPECT_TRUE(n.Recusa(false).isEmpty()) << c.texto;
        }
    }
    // The argument adds a ban on negatives: "-5" reads without failure and is refused only because
    // of it. Malformed text is refused even without it.
    EXPECT_EQ(TVariantGrid::LeNumeroCelula(QStringLiteral("-5")).Recusa(true), QStringLiteral("valor negativo \"-5\""));
    EXPECT_EQ(TVariantGrid::LeNumeroCelula(QStringLiteral("x")).Recusa(false), QStringLiteral("valor inválido \"x\""));
}
