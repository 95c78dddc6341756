/*
 * Drives TVariantGridView as a user would, with keys, mouse and clipboard, and checks the
 * TVariantGrid behind it. The first key typed on a cell opens an editor, each accepted change goes
 * straight into the grid, and refused text leaves editor and grid as they were. Changes made on
 * the grid itself must show in the view without a further call. Column 0 and row 0 are fixed and
 * must not become the current cell. The grid and SelecionaCelula take the column first, while
 * model indexes take the row first.
 */
#include "common/ui/VariantGridView.h"

#include "common/Interacao.h"
#include "common/VariantGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QDropEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A 4 x 4 grid: names in column 0, numeric columns 1 and 2, a text column 3.
struct VariantGridViewJanela : ::testing::Test {
    // Declaration order matters: instalada takes interacao and vista takes grade, so each is built
    // after, and destroyed before, the object it was given.
    TVariantGrid grade;
    TInteracaoGravada interacao;
    TInteracaoInstalada instalada{interacao};
    std::unique_ptr<TVariantGridView> vista;
    VariantGridViewJanela()
    {
        grade.SetSize(4, 4);
        // Starts at 1 because row 0 is the heading row, which the view hides from its body and
        // shows in its header.
        for (int r = 1; r < 4; ++r) {
            grade.SetCells(0, r, QString("Conta %1").arg(r));
            grade.SetFormat(1, r, TCellFormat::cfNumeric);
            grade.SetFormat(2, r, TCellFormat::cfNumeric);
        }
        vista = std::make_unique<TVariantGridView>(grade);
        vista->resize(500, 200);
        vista->show();
        QApplication::setActiveWindow(vista.get());
        vista->setFocus();
    }
    void Digita(const QString &texto)
    {
        for (QChar c : texto) {
            // Looked up again for each character: the first one goes to the view and opens the
            // editor, and the next ones must go to that editor.
            QWidget *alvo = vista->Editor() ? static_cast<QWidget *>(vista->Editor()) : vista.get();
            QTest::keyClicks(alvo, QString(c));
        }
    }
};
}  // namespace

TEST_F(VariantGridViewJanela, MostraAFormaDeExibicaoECores)
{
    grade.SetCells(1, 1, "1234567,8");
    grade.SetEmptyText("-");
    grade.SetReadOnly(2, 1, true);
    const TModeloGrade &m = vista->Modelo();
    // The display role groups thousands and pads to two decimals, while the edit role returns the
    // stored text unchanged.
    EXPECT_EQ(m.data(m.index(1, 1), Qt::DisplayRole).toString(), "1.234.567,80");
    EXPECT_EQ(m.data(m.index(1, 1), Qt::EditRole).toString(), "1234567,8");
    EXPECT_EQ(m.data(m.index(2, 1), Qt::DisplayRole).toString(), "-");
    // This is the read-only cell set above as (2, 1), column first; the model index has the row
    // first, hence (1, 2).
    EXPECT_EQ(m.data(m.index(1, 2), Qt::BackgroundRole).value<QColor>(), QColor(0xD6, 0xD6, 0xD6));
    EXPECT_FALSE(m.flags(m.index(1, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.flags(m.index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.flags(m.index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(vista->verticalHeader()->defaultSectionSize(), 19);
    // a long text widens its column
    const int antes = vista->columnWidth(3);
    grade.SetCells(3, 2, QString(60, u'W'));
    EXPECT_GT(vista->columnWidth(3), antes);
}

TEST_F(VariantGridViewJanela, DigitacaoRecusadaRestauraOTexto)
{
    QSignalSpy edicoes(&grade, &TVariantGrid::EditText);
    vista->SelecionaCelula(1, 1);
    Digita("1234567890123");
    ASSERT_TRUE(vista->Editor());
    EXPECT_EQ(grade.Cells(1, 1), "1234567890123");
    // Thirteen digits fit and the fourteenth is refused, so the editor has to go back to the text
    // it held before the key.
    Digita("4");
    EXPECT_EQ(vista->Editor()->text(), "1234567890123");
    EXPECT_EQ(grade.Cells(1, 1), "1234567890123");
    Digita("a");
    EXPECT_EQ(vista->Editor()->text(), "1234567890123");
    // One signal for each accepted digit; the refused "4" and "a" emit none.
    EXPECT_EQ(edicoes.count(), 13);
    // Enter moves down
    QTest::keyClick(vista->Editor(), Qt::Key_Return);
    EXPECT_EQ(vista->Editor(), nullptr);
    EXPECT_EQ(vista->LinhaAtual(), 2);
    EXPECT_EQ(vista->ColunaAtual(), 1);

    Digita("5,12");
    Digita("3");
    // A third decimal is refused here and a second comma below, so the text stays "5,12" through
    // both.
    EXPECT_EQ(grade.Cells(1, 2), "5,12");
    Digita(",");
    EXPECT_EQ(vista->Editor()->text(), "5,12");
    // Esc puts the text of before the edit back
    QTest::keyClick(vista->Editor(), Qt::Key_Escape);
    // Every accepted key had already been stored in the grid, so Escape has to write the earlier
    // text back, here an empty one.
    EXPECT_EQ(grade.Cells(1, 2), "");
}

TEST_F(VariantGridViewJanela, TextoQueNaoVemDoTecladoPassaPelasMesmasRegras)
{
    vista->SelecionaCelula(1, 1);
    Digita("12");
    QLineEdit *editor = vista->Editor();
    ASSERT_TRUE(editor);
    // what reaches the editor without a key press (a drop, an input method)
    for (const char *texto : {"a", "-", " ", ",5,", "1e5"}) {
        editor->setCursorPosition(int(editor->text().size()));
        // The whole result is judged, not the inserted part: ",5," would make "12,5,", with two
        // commas, and is refused entirely instead of being cut to "12,5".
        editor->insert(QString::fromUtf8(texto));
        EXPECT_EQ(grade.Cells(1, 1), "12") << texto;
        EXPECT_EQ(editor->text(), "12") << texto;
    }
    QMimeData dados;
    dados.setText("x9");
    QDropEvent soltar(QPointF(2, 2), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &soltar);
    EXPECT_EQ(grade.Cells(1, 1), "12");
    editor->insert(",5");
    EXPECT_EQ(grade.Cells(1, 1), "12,5");

    // a text cell takes what the keyboard may type, up to 200 characters
    QTest::keyClick(editor, Qt::Key_Return);
    vista->SelecionaCelula(3, 1);
    Digita("a");
    ASSERT_TRUE(vista->Editor());
    // The limit applies to the resulting text: 1 + 250 = 251 characters is refused whole, not
    // truncated, while 1 + 199 = 200 just fits.
    vista->Editor()->insert(QString(250, u'b'));
    EXPECT_EQ(grade.Cells(3, 1), "a");
    vista->Editor()->insert(QString(199, u'b'));
    EXPECT_EQ(grade.Cells(3, 1).size(), 200);
}

TEST_F(VariantGridViewJanela, EnterNaUltimaLinhaVaiParaAProximaColuna)
{
    vista->SelecionaCelula(1, 3);
    Digita("7");
    QTest::keyClick(vista->Editor(), Qt::Key_Enter);
    // Row 3 is the last of the four, so Enter wraps to row 1, the first below the heading, one
    // column to the right.
    EXPECT_EQ(vista->ColunaAtual(), 2);
    EXPECT_EQ(vista->LinhaAtual(), 1);
}

TEST_F(VariantGridViewJanela, ApagarRecortarColarComOTeclado)
{
    grade.SetCells(1, 1, "10");
    grade.SetCells(2, 1, "20");
    grade.SetReadOnly(2, 1, true);

    vista->SelecionaCelula(2, 1);
    QTest::keyClick(vista.get(), Qt::Key_Delete);
    EXPECT_EQ(grade.Cells(2, 1), "20");
    // Emptied first so that "20" can come only from the Ctrl+X below. On a read-only cell that key
    // still copies, but leaves the text in place.
    QApplication::clipboard()->clear();
    QTest::keyClick(vista.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "20");
    EXPECT_EQ(grade.Cells(2, 1), "20");

    vista->SelecionaCelula(1, 1);
    QTest::keyClick(vista.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "10");
    EXPECT_EQ(grade.Cells(1, 1), "");

    // Pasting a number drops the thousands dot and the line break and rounds to two decimals:
    // 1.234,567 becomes 1234,57.
    QApplication::clipboard()->setText("1.234,567\n");
    QTest::keyClick(vista.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grade.Cells(1, 1), "1234,57");
    QApplication::clipboard()->setText("letras");
    QTest::keyClick(vista.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grade.Cells(1, 1), "1234,57");
    EXPECT_TRUE(interacao.Registros().empty());
    // Both bad pastes leave the cell alone, but letters are ignored silently while this 14-digit
    // number, one digit too long, also records a dialog.
    QApplication::clipboard()->setText("12345678901234");
    QTest::keyClick(vista.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grade.Cells(1, 1), "1234,57");
    ASSERT_EQ(interacao.Registros().size(), 1u);

    QTest::keyClick(vista.get(), Qt::Key_Delete);
    EXPECT_EQ(grade.Cells(1, 1), "");
    // the keypad's Del empties too; its decimal key starts an edit with the decimal comma
    grade.SetCells(1, 1, "10");
    QTest::keyClick(vista.get(), Qt::Key_Delete, Qt::KeypadModifier);
    EXPECT_EQ(grade.Cells(1, 1), "");
    QTest::keyClick(vista.get(), Qt::Key_Period, Qt::KeypadModifier);
    ASSERT_TRUE(vista->Editor());
    EXPECT_EQ(vista->Editor()->text(), ",");
    EXPECT_EQ(grade.Cells(1, 1), ",");
    QTest::keyClick(vista->Editor(), Qt::Key_Escape);
    EXPECT_EQ(grade.Cells(1, 1), "");

    // pasting while editing a numeric cell replaces its text
    Digita("9");
    ASSERT_TRUE(vista->Editor());
    QApplication::clipboard()->setText("42");
    QTest::keyClick(vista->Editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grade.Cells(1, 1), "42");
    EXPECT_EQ(vista->Editor()->text(), "42");
}

TEST_F(VariantGridViewJanela, CabecalhoFixoECelulaPostaDeVolta)
{
    grade.SetCells(1, 0, "Receita\nRealizada");
    EXPECT_TRUE(vista->isRowHidden(0));
    EXPECT_EQ(vista->Modelo().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Receita\nRealizada");

    // an owner that puts an inhibited cell back: the editor shows the cell, not the typed text
    grade.SetCells(2, 1, "8");
    grade.SetInhibited(2, 1, true);
    // The slot writes to the grid in the middle of an edit. The editor must take its text from the
    // cell afterwards, or it would show "5" while the grid holds "8".
    QObject::connect(&grade, &TVariantGrid::EditText, &grade, [this](int col, int row, const QString &) {
        if (grade.IsInhibited(col, row))
            grade.SetCells(col, row, "8");
    });
    vista->SelecionaCelula(2, 1);
    Digita("5");
    ASSERT_TRUE(vista->Editor());
    EXPECT_EQ(vista->Editor()->text(), "8");
    EXPECT_EQ(grade.Cells(2, 1), "8");
}

TEST_F(VariantGridViewJanela, CelulaFixaNuncaFicaAtualNemMuda)
{
    // Requires a current cell outside the fixed row and column, then sends delete, cut and paste
    // and checks that the names survived. It overwrites the clipboard and the current cell's
    // content, so callers must not rely on either afterwards.
    auto conferir = [this](const char *como) {
        EXPECT_GE(vista->ColunaAtual(), 1) << como;
        EXPECT_GE(vista->LinhaAtual(), 1) << como;
        QApplication::clipboard()->setText("99");
        QTest::keyClick(vista.get(), Qt::Key_Delete);
        QTest::keyClick(vista.get(), Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(vista.get(), Qt::Key_V, Qt::ControlModifier);
        for (int r = 1; r < 4; ++r)
            EXPECT_EQ(grade.Cells(0, r), QString("Conta %1").arg(r)) << como;
    };
    vista->SelecionaCelula(2, 2);
    QTest::keyClick(vista.get(), Qt::Key_Home);
    EXPECT_EQ(vista->ColunaAtual(), 1);
    conferir("Home");
    QTest::keyClick(vista.get(), Qt::Key_Left);
    EXPECT_EQ(vista->ColunaAtual(), 1);
    conferir("Left");
    QTest::keyClick(vista.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(vista->LinhaAtual(), 1);
    QTest::keyClick(vista.get(), Qt::Key_Up);
    EXPECT_EQ(vista->LinhaAtual(), 1);
    conferir("Ctrl+Home, Up");
    vista->SelecionaCelula(0, 2);
    EXPECT_EQ(vista->ColunaAtual(), 1);
    conferir("SelecionaCelula");

    // Shift+Tab while editing the first data cell of a row goes to the row above's last
    vista->SelecionaCelula(1, 2);
    Digita("5");
    ASSERT_TRUE(vista->Editor());
    QTest::keyClick(vista->Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(vista->ColunaAtual(), 3);
    EXPECT_EQ(vista->LinhaAtual(), 1);
    // Tab may leave an editor open on the new cell; it is closed so that the keys sent by conferir
    // act on the view itself.
    if (vista->Editor())
        QTest::keyClick(vista->Editor(), Qt::Key_Escape);
    conferir("Shift+Tab");
    // Tab from a row's last cell goes to the next row's first data cell
    vista->SelecionaCelula(3, 1);
    Digita("x");
    ASSERT_TRUE(vista->Editor());
    QTest::keyClick(vista->Editor(), Qt::Key_Tab);
    EXPECT_EQ(vista->ColunaAtual(), 1);
    EXPECT_EQ(vista->LinhaAtual(), 2);
    if (vista->Editor())
        QTest::keyClick(vista->Editor(), Qt::Key_Escape);
    conferir("Tab");

    // a click on an account name, in the fixed columns or under them
    vista->SelecionaCelula(2, 3);
    QTableView *fixas = vista->ColunasFixas();
    ASSERT_TRUE(fixas);
    QTest::mouseClick(fixas->viewport(), Qt::LeftButton, {}, fixas->visualRect(fixas->model()->index(1, 0)).center());
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(vista->model()->index(1, 0)).center());
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(vista->model()->index(1, 0)).center());
    // None of the clicks on a name may move the current cell from column 2, row 3.
    EXPECT_EQ(vista->ColunaAtual(), 2);
    EXPECT_EQ(vista->LinhaAtual(), 3);
    conferir("click");
}

TEST_F(VariantGridViewJanela, ColunasFixasFicamNoLugarAoRolarDeLado)
{
    // Eleven data columns of 150 pixels need 1650, far more than the 420-pixel view, which gives
    // the horizontal scroll bar a range to move through.
    grade.SetColCount(12);
    for (int c = 1; c < 12; ++c)
        vista->setColumnWidth(c, 150);
    vista->resize(420, 200);
    QApplication::processEvents();
    QTableView *fixas = vista->ColunasFixas();
    ASSERT_TRUE(fixas);
    EXPECT_TRUE(fixas->isVisible());
    EXPECT_EQ(fixas->width(), vista->columnWidth(0));
    EXPECT_TRUE(fixas->isColumnHidden(1));
    EXPECT_TRUE(fixas->isRowHidden(0));
    // each name beside its row's values, under a header as high as the view's
    for (int r = 1; r < 4; ++r)
        EXPECT_EQ(fixas->viewport()->mapTo(vista.get(), fixas->visualRect(fixas->model()->index(r, 0)).topLeft()).y(),
                  vista->viewport()->mapTo(vista.get(), vista->visualRect(vista->model()->index(r, 1)).topLeft()).y())
            << r;
    EXPECT_EQ(fixas->horizontalHeader()->height(), vista->horizontalHeader()->height());

    const int largura = vista->columnWidth(0);
    // Covers the width of the fixed column from just inside the frame. Equal images before and
    // after scrolling show that the names did not move.
    const QRect faixa(vista->frameWidth(), vista->frameWidth(), largura, 100);
    const QImage antes = vista->grab(faixa).toImage();
    QScrollBar *barra = vista->horizontalScrollBar();
    ASSERT_GT(barra->maximum(), 0);
    barra->setValue(barra->maximum());
    QApplication::processEvents();
    EXPECT_EQ(vista->grab(faixa).toImage(), antes);
    // the names are still drawn there
    int escuros = 0;
    for (int y = 0; y < antes.height(); ++y)
        for (int x = 0; x < antes.width(); ++x)
            escuros += qGray(antes.pixel(x, y)) < 100;
    // Two blank strips would also compare equal, so enough dark pixels must be present to prove
    // that text was drawn.
    EXPECT_GT(escuros, 20);

    // back to the first data column with the keyboard: it shows beside the names
    vista->SelecionaCelula(11, 1);
    // Ten presses lead from column 11 to column 1; the other two check that Left stops there
    // instead of entering the fixed column.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(vista.get(), Qt::Key_Left);
    EXPECT_EQ(vista->ColunaAtual(), 1);
    // The fixed columns lie over the view's left edge, so a cell scrolled to position 0 would be
    // visible to Qt yet hidden beneath them.
    EXPECT_GE(vista->visualRect(vista->currentIndex()).left(), largura);

    // the rows scroll together
    grade.SetRowCount(40);
    QApplication::processEvents();
    vista->verticalScrollBar()->setValue(10);
    EXPECT_EQ(fixas->verticalScrollBar()->value(), 10);
    EXPECT_EQ(fixas->rowAt(0), vista->rowAt(0));

    // a second fixed column joins them; without any, nothing is laid over the values
    grade.InsertColumn(1, 90, true);
    EXPECT_FALSE(fixas->isColumnHidden(1));
    EXPECT_EQ(fixas->width(), vista->columnWidth(0) + vista->columnWidth(1));
    // The new fixed column pushes the data columns one place right, so the first data column is
    // now 2.
    EXPECT_GE(vista->ColunaAtual(), 2);
    // Index 0 is deleted twice because the second fixed column moves into it after the first
    // deletion. The table held in fixas outlives this, hidden, although ColunasFixas() then
    // returns null.
    grade.DeleteColumn(0);
    grade.DeleteColumn(0);
    EXPECT_EQ(vista->ColunasFixas(), nullptr);
    EXPECT_FALSE(fixas->isVisible());
}

TEST_F(VariantGridViewJanela, EnterForaDaEdicaoNaoAcionaOBotaoPadrao)
{
    QDialog dialogo;
    auto *layout = new QVBoxLayout(&dialogo);
    // A second view on the same grid. Being declared after dialogo, it is destroyed first and
    // leaves its parent's child list; otherwise the dialog would try to delete an object on the
    // stack.
    TVariantGridView naGrade(grade, &dialogo);
    layout->addWidget(&naGrade);
    auto *ok = new QPushButton("OK", &dialogo);
    ok->setDefault(true);
    layout->addWidget(ok);
    QSignalSpy cliques(ok, &QPushButton::clicked);
    dialogo.show();
    QApplication::setActiveWindow(&dialogo);
    naGrade.setFocus();
    naGrade.SelecionaCelula(1, 1);
    QTest::keyClick(&naGrade, Qt::Key_Return);
    QTest::keyClick(&naGrade, Qt::Key_Enter, Qt::KeypadModifier);
    // An Enter that the view did not accept would travel up to the dialog and click its default
    // button. Here both only move down, from row 1 to row 3.
    EXPECT_EQ(cliques.count(), 0);
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_EQ(naGrade.LinhaAtual(), 3);
    EXPECT_EQ(naGrade.ColunaAtual(), 1);
}

TEST_F(VariantGridViewJanela, CorDoDonoApareceNaCelulaAtual)
{
    grade.SetCells(1, 1, "10");
    // The callback receives the row before the column, the reverse of the grid's order.
    vista->OnGetCellColor = [](int row, int col, QStyle::State, QColor &fundo, QColor &, QFont &) {
        if (row == 1 && col == 1)
            fundo = QColor(255, 0, 0);
    };
    grade.SetReadOnly(2, 1, true);
    vista->SetReadOnlyCellColor(QColor(0, 255, 255));
    // Column 1 takes its colour from the callback and column 2 from the read-only colour; both
    // must show through the highlight of the current cell.
    for (int col : {1, 2}) {
        vista->SelecionaCelula(col, 1);
        ASSERT_EQ(vista->ColunaAtual(), col);
        QApplication::processEvents();
        const QRect celula = vista->visualRect(vista->currentIndex());
        const QImage imagem = vista->viewport()->grab(celula).toImage();
        // the cell's own colour near its left edge, inside the frame that marks it
        const QColor cor = imagem.pixelColor(5, imagem.height() / 2);
        const QColor esperada = col == 1 ? QColor(255, 0, 0) : QColor(0, 255, 255);
        // Adds up the differences of the three channels and allows less than 90, which leaves room
        // for a light tint. Red and cyan are 765 apart, so they cannot be confused.
        auto perto = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 90;
        };
        EXPECT_TRUE(perto(cor, esperada)) << col << " " << cor.name().toStdString();
        EXPECT_FALSE(perto(imagem.pixelColor(0, imagem.height() / 2), esperada)) << col;
    }
}
