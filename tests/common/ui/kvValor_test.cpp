/*
 * Drives the money edit box with synthetic key presses, pastes and direct setters, then compares
 * the text it shows with the TMoeda it holds. Digits enter at the right end with a fixed number of
 * decimals, so a key moves the whole amount instead of editing at a cursor. Each test builds its
 * own widgets, while the clipboard is shared by the process. A running QApplication has to exist
 * before the first widget is created.
 */
#include "common/ui/kvValor.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Turns a character into a key by its distance from '0', so '7' gives Qt::Key_7. The string must
// hold digits alone; a comma or a sign would produce an unrelated key code.
void Digita(QWidget *w, const char *digitos)
{
    for (const char *p = digitos; *p; ++p)
        QTest::keyClick(w, Qt::Key(Qt::Key_0 + (*p - '0')));
}
}  // namespace

TEST(kvValor, DigitosEntramPelaDireita)
{
    TkvValor v;
    v.Clear();
    const char *esperados[] = {"0,01", "0,12", "1,23", "12,34", "123,45"};
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(&v, Qt::Key(Qt::Key_1 + i));
        EXPECT_EQ(v.text(), esperados[i]);
        EXPECT_EQ(v.cursorPosition(), v.text().size());
    }
    // DeUnidades counts ten-thousandths, so 123,45 is 1234500 units.
    EXPECT_EQ(v.Value(), TMoeda::DeUnidades(1234500));
    QTest::keyClick(&v, Qt::Key_Backspace);
    EXPECT_EQ(v.text(), "12,34");
    Digita(&v, "5678");
    EXPECT_EQ(v.text(), "123.456,78");
    // the keypad digits count as digits; letters are swallowed
    QTest::keyClick(&v, Qt::Key_9, Qt::KeypadModifier);
    QTest::keyClick(&v, Qt::Key_A);
    // The comma moves nothing because the decimal position is fixed: 123.456,78 followed by 9 is
    // already 1.234.567,89.
    QTest::keyClick(&v, Qt::Key_Comma);
    EXPECT_EQ(v.text(), "1.234.567,89");
}

TEST(kvValor, TamanhoMaximoLimitaOsDigitos)
{
    TkvValor v;
    v.Clear();
    Digita(&v, "1234567890123456");
    EXPECT_EQ(v.text(), "12.345.678.901,23");  // eleven integer digits, then refused
    // with the whole text selected a digit starts again
    v.selectAll();
    QTest::keyClick(&v, Qt::Key_7);
    EXPECT_EQ(v.text(), "0,07");

    // a digit the value cannot hold is refused, the value stays
    TkvValor inteiros;
    inteiros.SetDecimals(0);
    Digita(&inteiros, "123456789012345");
    EXPECT_EQ(inteiros.text(), "12345678901234");
    EXPECT_EQ(inteiros.Value(), TMoeda::DeInteiro(12345678901234));
}

TEST(kvValor, SinalEApagar)
{
    TkvValor v;
    v.Clear();
    QTest::keyClick(&v, Qt::Key_Minus);
    EXPECT_EQ(v.Value(), TMoeda());
    Digita(&v, "500");
    QTest::keyClick(&v, Qt::Key_Minus);
    EXPECT_EQ(v.text(), "-5,00");
    // A new digit extends the magnitude and keeps the sign: -5,00 becomes -50,01.
    Digita(&v, "1");
    EXPECT_EQ(v.text(), "-50,01");
    QTest::keyClick(&v, Qt::Key_Plus);
    EXPECT_EQ(v.text(), "50,01");
    v.SetNegativeValue(false);
    QTest::keyClick(&v, Qt::Key_Minus);
    EXPECT_EQ(v.text(), "50,01");

    v.selectAll();
    // Deleting the whole selection leaves an empty text, not 0,00, although the value reads zero.
    QTest::keyClick(&v, Qt::Key_Delete);
    EXPECT_EQ(v.text(), "");
    EXPECT_EQ(v.Value(), TMoeda());

    v.SetValue(TMoeda::DeUnidades(123400));
    v.setReadOnly(true);
    Digita(&v, "9");
    QTest::keyClick(&v, Qt::Key_Backspace);
    QTest::keyClick(&v, Qt::Key_Minus);
    EXPECT_EQ(v.text(), "12,34");
}

TEST(kvValor, ColarLeDigitos)
{
    TkvValor v;
    struct Caso { const char *colado, *mostra; };
    // A paste replaces the previous amount and counts digits from the right, so "12" is twelve
    // hundredths. A minus matters in front of the digits but is dropped between them.
    const Caso casos[] = {{"12,34", "12,34"}, {"12", "0,12"}, {"R$ 1.234,56", "1.234,56"}, {"-7", "-0,07"},
                          {"abc", "0,00"}, {"1-2", "0,12"}};
    for (const auto &c : casos) {
        QApplication::clipboard()->setText(QString::fromUtf8(c.colado));
        QTest::keyClick(&v, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(v.text(), QString::fromUtf8(c.mostra)) << c.colado;
    }
    v.SetAsString("98765");
    EXPECT_EQ(v.text(), "987,65");
    EXPECT_EQ(v.AsString(), "987,65");
}

TEST(kvValor, MaxLengthEDecimais)
{
    struct Caso { int pedido, guardado; };
    // A length that would leave a separator with no digit before it loses one position:
    // 123.456.789,01 has 14 characters, so 15 is stored as 14. The requests 3, 19 and 25 come back
    // as 16.
    const Caso casos[] = {{15, 14}, {14, 14}, {19, 16}, {25, 16}, {3, 16}, {7, 6}, {11, 10}, {18, 18}};
    for (const auto &c : casos) {
        TkvValor v;
        v.SetMaxLength(c.pedido);
        EXPECT_EQ(v.MaxLength(), c.guardado) << c.pedido;
    }
    TkvValor semCasas;
    semCasas.SetDecimals(0);
    semCasas.SetValue(TMoeda::DeInteiro(1234567));
    // Without decimals the text has no thousands separators either.
    EXPECT_EQ(semCasas.text(), "1234567");
    TkvValor tres;
    tres.SetDecimals(3);
    // This amount is 1234,5678, which three decimals round to 1.234,568.
    tres.SetValue(TMoeda::DeUnidades(12345678));
    EXPECT_EQ(tres.text(), "1.234,568");
}

TEST(kvValor, EntradaSelecionaTudoOuVaiAoFim)
{
    QWidget janela;
    auto *v = new TkvValor(&janela);
    auto *outro = new TkvValor(&janela);
    outro->move(0, 30);
    v->SetValue(TMoeda::DeInteiro(1234));
    janela.show();
    QApplication::setActiveWindow(&janela);
    // Focus goes to the other box first, so that the next call really makes v gain it.
    outro->setFocus();
    v->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(v->selectedText(), "1.234,00");
    // typing over the selection starts a new value
    QTest::keyClick(v, Qt::Key_5);
    EXPECT_EQ(v->text(), "0,05");

    v->SetAutoSelect(false);
    outro->setFocus();
    v->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(v->hasSelectedText());
    EXPECT_EQ(v->cursorPosition(), v->text().size());
}

TEST(kvValor, TextoQueNaoVemDoTecladoMostraSoOValor)
{
    TkvValor v;
    v.show();
    v.SetAsString("1234");
    ASSERT_EQ(v.text(), "12,34");
    // text put in by the line edit itself (the selection's paste, undo)
    v.setCursorPosition(2);
    // insert() does not pass through the key handling, so the box has to rebuild its text from the
    // digits found: "12abc,34" goes back to 12,34.
    v.insert("abc");
    EXPECT_EQ(v.text(), v.TextoFormatado(v.Value()));
    EXPECT_EQ(v.text(), "12,34");
    v.setCursorPosition(int(v.text().size()));
    v.insert("5");
    EXPECT_EQ(v.text(), "123,45");
    EXPECT_EQ(v.Value(), TMoeda::DeUnidades(1234500));

    // the middle button pastes the selection as typed digits, or nothing where there is none
    QClipboard *area = QApplication::clipboard();
    if (area->supportsSelection())
        area->setText(QStringLiteral("R$ 9,87 a mais"), QClipboard::Selection);
    QTest::mouseClick(&v, Qt::MiddleButton, {}, v.rect().center());
    EXPECT_EQ(v.text(), v.TextoFormatado(v.Value()));
    if (area->supportsSelection()) {
        EXPECT_EQ(v.text(), "9,87");
    }

    // read-only: nothing changes the value
    v.setReadOnly(true);
    v.SetAsString("100");
    // Taken after SetAsString, so the check concerns insert() alone, whatever the setter did.
    const QString antes = v.text();
    v.insert("7");
    EXPECT_EQ(v.text(), antes);
}
