/*
 * Checks a notice window that holds back its OK button during a five second countdown and writes
 * to the message it is given whether it was shown and stays active. Tests drive it by Reset and
 * hand-made ticks, by ShowUp with a message, or by SetText alone for the height. ShowUp blocks for
 * a popup, so the clicks are registered beforehand with QuandoModal; with SetIsPopup(false) it
 * returns and the test works on the window directly.
 */
#include "common/ui/ExibeMensagemUsuario.h"

#include "common/MensagemUsuario.h"
#include "support/Modal.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Debug is turned off so that the countdown applies; the remaining fields keep the values
// TMensagemUsuario starts with.
TMensagemUsuario Aviso(const QString &texto)
{
    TMensagemUsuario m;
    m.Debug = false;
    m.Texto = texto;
    return m;
}
}  // namespace

TEST(ExibeMensagemUsuario, ContagemLiberaOOK)
{
    TfrmExibeMensagemUsuario janela;
    EXPECT_EQ(janela.windowTitle(), "Aviso");
    EXPECT_EQ(janela.lblTempo()->text(), "Aguarde 5 segundos");
    EXPECT_FALSE(janela.btnOK()->isEnabled());
    janela.Reset(true, true, true);
    EXPECT_TRUE(janela.Timer()->isActive());
    // Tick is called by hand, so no real time passes, and with no event loop running the live
    // timer adds no ticks of its own. s = 1 leaves 4 seconds and s = 4 leaves 1; the fifth call,
    // after the loop, ends the count.
    for (int s = 1; s < 5; ++s) {
        janela.Tick();
        EXPECT_EQ(janela.lblTempo()->text(), QString("Aguarde %1 segundos").arg(5 - s));
        EXPECT_FALSE(janela.btnOK()->isEnabled());
    }
    janela.Tick();
    EXPECT_TRUE(janela.btnOK()->isEnabled());
    EXPECT_TRUE(janela.btnOK()->isDefault());
    EXPECT_FALSE(janela.Timer()->isActive());
    EXPECT_TRUE(janela.lblTempo()->isHidden());
}

TEST(ExibeMensagemUsuario, PopupRecusaFecharDuranteAContagem)
{
    TfrmExibeMensagemUsuario janela;
    // Shortens the time between ticks so that the whole countdown fits in the 2000 ms wait below.
    janela.SetIntervaloTimer(1);
    TMensagemUsuario m = Aviso("Confira os valores antes de enviar.");
    bool recusouEsc = false, recusouFechar = false;
    QuandoModal([&](QWidget *w) {
        QTest::keyClick(janela.memAviso(), Qt::Key_Escape);
        recusouEsc = w->isVisible();
        // close() returns false when the window rejects the close event, and the window must also
        // still be on screen.
        recusouFechar = !w->close() && w->isVisible();
        // the timer ends the countdown; then Esc acts as OK
        QTimer::singleShot(0, [&] {
            // qWaitFor keeps processing events, so the window's timer goes on ticking during the
            // wait.
            EXPECT_TRUE(QTest::qWaitFor([&] { return janela.btnOK()->isEnabled(); }, 2000));
            // Unticking the box is what should leave the message with Ativa false after closing.
            janela.chbSempreExibirAviso()->setChecked(false);
            QTest::keyClick(janela.memAviso(), Qt::Key_Escape);
        });
    });
    janela.ShowUp(&m);
    EXPECT_TRUE(recusouEsc);
    EXPECT_TRUE(recusouFechar);
    // Esc in a QDialog normally rejects; here, once the count is over, it must count as
    // acceptance.
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_TRUE(m.JaExibiu);
    EXPECT_FALSE(m.Ativa);
    EXPECT_EQ(janela.memAviso()->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xBB));
}

TEST(ExibeMensagemUsuario, QuandoAvisoEhExibido)
{
    TfrmExibeMensagemUsuario janela;
    janela.SetIsPopup(false);
    TMensagemUsuario vazia = Aviso("");
    janela.ShowUp(&vazia);
    EXPECT_FALSE(janela.isVisible());
    // An empty message is not marked as shown, so it has not used up its first showing.
    EXPECT_FALSE(vazia.JaExibiu);

    // inactive but never shown: shown once
    TMensagemUsuario inativa = Aviso("Texto");
    inativa.Ativa = false;
    janela.ShowUp(&inativa);
    EXPECT_TRUE(janela.isVisible());
    EXPECT_TRUE(inativa.JaExibiu);
    EXPECT_FALSE(janela.chbSempreExibirAviso()->isChecked());
    janela.hide();
    // Now the message is both inactive and already shown, so ShowUp must leave the window hidden;
    // the hide() before it makes that visible to the check.
    janela.ShowUp(&inativa);
    EXPECT_FALSE(janela.isVisible());

    // embedded: light blue box, the "Atenção!" panel, no caption
    EXPECT_EQ(janela.memAviso()->palette().color(QPalette::Base), QColor(0xBF, 0xEB, 0xFF));
    EXPECT_FALSE(janela.PainelTopo()->isHidden());
    EXPECT_TRUE(janela.windowTitle().isEmpty());
    janela.SetShowCaption(true);
    EXPECT_EQ(janela.windowTitle(), "Aviso");
}

TEST(ExibeMensagemUsuario, ModoDebugSemContagem)
{
    TfrmExibeMensagemUsuario janela;
    janela.SetIsPopup(false);
    TMensagemUsuario m = Aviso("Texto");
    m.Debug = true;
    janela.ShowUp(&m);
    EXPECT_TRUE(janela.btnOK()->isEnabled());
    EXPECT_TRUE(janela.lblTempo()->isHidden());
    EXPECT_FALSE(janela.Timer()->isActive());
    // Debug mode also switches the timer off in the message itself, not only in the window.
    EXPECT_FALSE(m.HabilitarTimer);
    // OK hides an embedded window and keeps the tick box's choice
    janela.chbSempreExibirAviso()->setChecked(false);
    QTest::mouseClick(janela.btnOK(), Qt::LeftButton);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_FALSE(m.Ativa);
}

TEST(ExibeMensagemUsuario, AlturaPeloTextoETextoVazio)
{
    TfrmExibeMensagemUsuario janela;
    janela.SetAutoSizeHeight(true);
    QStringList linhas;
    for (int i = 1; i <= 20; ++i)
        linhas << QString("Linha %1").arg(i);
    janela.SetText(linhas.join(u'\n'));
    // 17 pixels a line plus 55 for the rest: 20 lines give 395.
    EXPECT_EQ(janela.height(), 20 * 17 + 55);
    EXPECT_EQ(janela.memAviso()->textCursor().position(), 0);
    janela.SetText("Curta");
    // One line would come to 17 + 55 = 72, so 205 shows that a minimum height applies.
    EXPECT_EQ(janela.height(), 205);

    // Starts a countdown first, so that the empty text has a running timer to stop.
    janela.Reset(true, true, true);
    janela.SetText("");
    EXPECT_TRUE(janela.IsEmpty());
    EXPECT_FALSE(janela.memAviso()->isEnabled());
    EXPECT_FALSE(janela.Timer()->isActive());
    EXPECT_TRUE(janela.btnOK()->isEnabled());
    EXPECT_TRUE(janela.chbSempreExibirAviso()->isHidden());

    janela.SetText("<p>Um <b>aviso</b></p>");
    // Markup is interpreted on the way in and Text returns plain text.
    EXPECT_EQ(janela.Text(), "Um aviso");
}

TEST(ExibeMensagemUsuario, AlturaSegueAsLinhasQuebradas)
{
    TfrmExibeMensagemUsuario janela;
    janela.SetAutoSizeHeight(true);
    // one paragraph long enough to wrap into many lines at the box's width
    QStringList palavras;
    for (int i = 0; i < 150; ++i)
        palavras << QString("palavra%1").arg(i);
    janela.SetText(palavras.join(u' '));
    const QTextDocument *documento = janela.memAviso()->document();
    int linhas = 0;
    // Counts lines as laid out, not paragraphs: the text is a single block that wraps.
    for (QTextBlock b = documento->begin(); b.isValid(); b = b.next())
        linhas += b.layout()->lineCount();
    EXPECT_GT(linhas, 10);
    EXPECT_EQ(janela.height(), linhas * 17 + 55);
    // shown, the text fits without scrolling
    janela.show();
    // Lets pending layout and resize events run before the scroll bar is read.
    QApplication::processEvents();
    EXPECT_EQ(janela.memAviso()->verticalScrollBar()->maximum(), 0);
    janela.hide();
}

TEST(ExibeMensagemUsuario, PopupPertenceAJanelaECentraNela)
{
    QWidget principal;
    principal.setGeometry(60, 40, 640, 480);
    principal.show();
    // The parent owns this window and deletes it when principal goes out of scope, so there is no
    // delete here.
    auto *janela = new TfrmExibeMensagemUsuario(&principal);
    EXPECT_EQ(janela->parentWidget(), &principal);
    EXPECT_TRUE(janela->isWindow());
    TMensagemUsuario m = Aviso("Texto do aviso");
    // Without the countdown OK can be clicked as soon as the window opens.
    m.HabilitarTimer = false;
    QPoint centro, esperado = principal.frameGeometry().center();
    QuandoModal([&](QWidget *w) {
        centro = w->frameGeometry().center();
        QTest::mouseClick(static_cast<TfrmExibeMensagemUsuario *>(w)->btnOK(), Qt::LeftButton);
    });
    janela->ShowUp(&m);
    // A distance of up to 2 pixels is allowed, since halving odd sizes rounds the centres.
    EXPECT_LE((centro - esperado).manhattanLength(), 2) << centro.x() << "," << centro.y();

    // switched to embedded and back, it stays with its owner; freed with it
    janela->SetIsPopup(false, &principal);
    // No owner is passed this time, yet the parent given earlier must remain.
    janela->SetIsPopup(true);
    EXPECT_EQ(janela->parentWidget(), &principal);
    QPointer<TfrmExibeMensagemUsuario> vigia(janela);
    auto outra = std::make_unique<QWidget>();
    // A QPointer becomes null when its object is deleted, so it shows whether destroying outra
    // takes this window along; vigia, whose owner is still alive, serves as the contrast.
    QPointer<TfrmExibeMensagemUsuario> vigiaDela(new TfrmExibeMensagemUsuario(outra.get()));
    EXPECT_TRUE(vigiaDela);
    outra.reset();
    EXPECT_FALSE(vigiaDela);
    EXPECT_TRUE(vigia);
}
