#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

// A picture of the window for a look at it, when ORVAK_CAPTURAS names a folder.
inline void Captura(QWidget *janela, const char *nome)
{
    const QString pasta = qEnvironmentVariable("ORVAK_CAPTURAS");
    if (pasta.isEmpty())
        return;
    QApplication::processEvents();
    janela->grab().save(pasta + u'/' + QString::fromLatin1(nome) + QStringLiteral(".png"));
}
