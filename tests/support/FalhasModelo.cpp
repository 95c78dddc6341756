/*
 * Routes Qt's messages to the living collector through one global pointer, so collectors must not
 * overlap; messages of other categories are dropped meanwhile.
 */
#include "FalhasModelo.h"

namespace {
QStringList *GFalhas = nullptr;
}  // namespace

TFalhasModelo::TFalhasModelo()
{
    GFalhas = &FFalhas;
    FAnterior = qInstallMessageHandler(&TFalhasModelo::Guarda);
}

TFalhasModelo::~TFalhasModelo()
{
    qInstallMessageHandler(FAnterior);
    GFalhas = nullptr;
}

void TFalhasModelo::Guarda(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto)
{
    if (GFalhas && tipo != QtDebugMsg && contexto.category && QByteArray(contexto.category).startsWith("qt.modeltest"))
        *GFalhas << texto;
}
