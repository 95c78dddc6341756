/*
 * Checks a numeric field that uses a comma for decimals and a period for thousands. Without focus
 * it shows its value through a mask, with focus it shows plain text to edit, and on leaving that
 * text is read back into the value. The fixture's two fields exist to move the focus between them,
 * since that move sets off both conversions.
 */
#include "common/ui/NumberEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(NumberEdit, Mascaras)
{
    struct Caso { double valor; const char *mascara, *texto; };
    // A # drops a zero that isn't needed, so 0.5 gives ",5", while 0 forces a digit, so 7 gives
    // "007". 12.5 becomes 13: the half rounds away from zero, not to the even 12.
    const Caso casos[] = {
        {1234.5, "#,##0.00", "1.234,50"}, {1234.5, "", "1234,5"}, {82, "#0", "82"}, {0, "#,##0.00", "0,00"},
        {-1234567.891, "#,##0.00", "-1.234.567,89"}, {0.5, "#.##", ",5"}, {3.14159, "0.0###", "3,1416"},
        {7, "000", "007"}, {12.5, "#0", "13"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TNumberEdit::FormataMascara(c.valor, c.mascara), QString::fromUtf8(c.texto)) << c.mascara;
}

struct NumberEditJanela : ::testing::Test {
    QWidget janela;
    TNumberEdit *edicao = new TNumberEdit;
    QLineEdit *outro = new QLineEdit;
    NumberEditJanela()
    {
        auto *l = new QVBoxLayout(&janela);
        // Adding the fields to the layout makes them children of janela, which deletes them.
        l->addWidget(edicao);
        l->addWidget(outro);
        janela.show();
        // Focus events need an active window; outro then takes the focus, so that Entra is a real
        // change.
        QApplication::setActiveWindow(&janela);
        outro->setFocus();
    }
    void Entra() { edicao->setFocus(); }
    void Sai() { outro->setFocus(); }
};

TEST_F(NumberEditJanela, MostraPelaMascaraForaEValorSimplesDentro)
{
    edicao->SetMask("#,##0.00");
    edicao->SetValue(1234.5);
    EXPECT_EQ(edicao->text(), "1.234,50");
    Entra();
    EXPECT_EQ(edicao->text(), "1234,5");
    EXPECT_EQ(edicao->selectedText(), "1234,5");
    Sai();
    EXPECT_EQ(edicao->text(), "1.234,50");
}

TEST_F(NumberEditJanela, TeclasRecusadas)
{
    edicao->SetMask("#0");
    Entra();
    // Of these keys the letter, the comma (the mask has no decimals) and the minus away from the
    // start are dropped, leaving 125.
    QTest::keyClicks(edicao, "12a,5-");
    EXPECT_EQ(edicao->text(), "125");
    edicao->setCursorPosition(0);
    QTest::keyClick(edicao, Qt::Key_Minus);
    EXPECT_EQ(edicao->text(), "-125");
    Sai();
    EXPECT_EQ(edicao->Value(), -125);

    edicao->SetMask("#,##0.00");
    Entra();
    QTest::keyClicks(edicao, "3,25");
    Sai();
    EXPECT_DOUBLE_EQ(edicao->Value(), 3.25);
    EXPECT_EQ(edicao->text(), "3,25");

    // on entry the whole text is selected: a sign typed then starts the new text
    Entra();
    QTest::keyClicks(edicao, "-7");
    EXPECT_EQ(edicao->text(), "-7");
    Sai();
    EXPECT_DOUBLE_EQ(edicao->Value(), -7);
}

TEST_F(NumberEditJanela, SegundoSeparadorDecimalRecusadoAoDigitar)
{
    edicao->SetMask("#,##0.00");
    Entra();
    QTest::keyClicks(edicao, "1,5,2");
    EXPECT_EQ(edicao->text(), "1,52");
    QTest::keyClick(edicao, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(edicao->text(), "1,52");
    // a separator inside the selection is replaced, so a new one is taken
    edicao->setSelection(1, 2);
    QTest::keyClicks(edicao, ",");
    EXPECT_EQ(edicao->text(), "1,2");
    Sai();
    EXPECT_DOUBLE_EQ(edicao->Value(), 1.2);
}

TEST_F(NumberEditJanela, LeituraNaSaida)
{
    struct Caso { const char *colado; double valor; };
    // The order counts: "1,2,3" can't be read and keeps the -8.5 of the case before it, and "x-3"
    // loses a minus that isn't in front, giving the 3 that is cut below.
    const Caso casos[] = {{"1.234,5", 1234.5}, {"R$ 12", 12}, {"", 0}, {"-8,5", -8.5}, {"1,2,3", -8.5}, {"x-3", 3}};
    for (const auto &c : casos) {
        Entra();
        QApplication::clipboard()->setText(QString::fromUtf8(c.colado));
        QTest::keyClick(edicao, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edicao->text(), QString::fromUtf8(c.colado));
        Sai();
        EXPECT_DOUBLE_EQ(edicao->Value(), c.valor) << c.colado;
    }
    Entra();
    QTest::keyClick(edicao, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edicao->text(), "0");
    EXPECT_EQ(QApplication::clipboard()->text(), "3");
}
