#pragma once

#include <QGuiApplication>

// Painting needs a GUI application; a logic test program creates one on
// first use (offscreen unless a platform is set) and keeps it to the end.
inline bool GaranteAplicacaoGui(const char *Nome)
{
    static int argc = 1;
    static QByteArray nome(Nome);
    static char *argv[] = {nome.data(), nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}
