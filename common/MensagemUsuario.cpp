/*
 * Looks for DEBUG among the command-line arguments, skipping the program's own path at index 0,
 * and sets each new notice's Debug from it.
 */
#include "common/MensagemUsuario.h"

#include <QCoreApplication>
#include <QStringList>

bool ParametroDebug()
{
    if (!QCoreApplication::instance())
        return false;
    const QStringList argumentos = QCoreApplication::arguments();
    for (int i = 1; i < argumentos.size(); ++i)
        if (argumentos[i].toUpper() == u"DEBUG")
            return true;
    return false;
}

TMensagemUsuario::TMensagemUsuario() : Debug(ParametroDebug()) {}
