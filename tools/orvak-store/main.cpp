// orvak-store: builds, checks and reads the metadata store.
#include "ComandosLoja.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout), erro(stderr);
    const int codigo = ExecutaComandoLoja(app.arguments().mid(1), saida, erro);
    saida.flush();
    erro.flush();
    return codigo;
}
