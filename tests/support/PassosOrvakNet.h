#pragma once

// The user's steps through the transmission wizard, for the tests that drive it.
#include "files/ui/frmOrvakNet.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// Clicks a button the user can see and press.
inline void Clica(QPushButton *botao)
{
    ASSERT_TRUE(botao->isVisible());
    ASSERT_TRUE(botao->isEnabled());
    QTest::mouseClick(botao, Qt::LeftButton);
}

// Indices, notice, e-mail (typed twice) and password, up to the Enviar button.
inline void AvancaAteSenha(TfrmOrvakNet &f, const QString &email, const QString &senha)
{
    if (f.Modelo().Pagina() == TPagina::pgIndices)
        Clica(f.btnProximo());
    QTest::mouseClick(f.lblCiente(), Qt::LeftButton);
    Clica(f.btnProximo());
    f.edtEmail()->clear();
    QTest::keyClicks(f.edtEmail(), email);
    QTest::keyClicks(f.edtConfirmacaoEmail(), email);
    Clica(f.btnProximo());
    QTest::keyClicks(f.edtSenha(), senha);
}
