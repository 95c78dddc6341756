#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Shows a frame in its own window and makes it active, so that focus moves.
inline void MostraAtivo(QWidget &janela)
{
    janela.show();
    QApplication::setActiveWindow(&janela);
    (void)QTest::qWaitForWindowExposed(&janela);
}

// Gives a control the focus and types a text into it as a user would.
inline void Digita(QWidget *controle, const QString &texto)
{
    controle->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(controle, texto);
}

// Types each character into whatever has the focus, as a keyboard does (a
// grid's first key opens its cell editor, the rest go to the editor).
inline void DigitaNoFoco(const QString &texto)
{
    for (QChar c : texto)
        if (QWidget *foco = QApplication::focusWidget())
            QTest::keyClicks(foco, QString(c));
}
