/*
 * Exercises two status windows: one whose Debug flag decides whether it shows while its text keeps
 * updating, and one that reports its cancel button through a callback.
 */
#include "common/ui/Espera.h"
#include "common/ui/Status.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(Status, MostraOPassoOuFicaOcultoEmDebug)
{
    TfrmStatus status;
    EXPECT_EQ(status.windowTitle(), "Orvak");
    status.Debug = false;
    status.SetStatus("Abrindo declaração...");
    EXPECT_EQ(status.panStatus()->text(), "Abrindo declaração...");
    EXPECT_TRUE(status.isVisible());
    status.Debug = true;
    status.SetStatus("Salvando...");
    EXPECT_FALSE(status.isVisible());
    EXPECT_EQ(status.panStatus()->text(), "Salvando...");
}

TEST(Status, EsperaComCancelar)
{
    // Held in a QPointer because closing the window is expected to delete it, and the pointer
    // turning null is how the last line detects that.
    QPointer<TfrmEspera> espera = new TfrmEspera;
    EXPECT_EQ(espera->Rotulo(), "Verificando os dados. Aguarde...");
    EXPECT_EQ(espera->btnCancelar()->text(), "&Cancelar");
    EXPECT_TRUE(espera->windowFlags() & Qt::WindowStaysOnTopHint);
    int cancelou = 0;
    espera->OnCancel = [&] { ++cancelou; };
    espera->show();
    QTest::mouseClick(espera->btnCancelar(), Qt::LeftButton);
    EXPECT_EQ(cancelou, 1);
    QTest::keyClick(espera, Qt::Key_Escape);
    EXPECT_TRUE(espera->isVisible());
    espera->SetRotulo("Outro");
    EXPECT_EQ(espera->Rotulo(), "Outro");
    espera->close();
    // Deletion may wait for the event loop, so the test runs it for up to 1000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return espera.isNull(); }, 1000));
}
