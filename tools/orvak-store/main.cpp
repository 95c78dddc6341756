// orvak-store: builds, checks and reads the metadata store.
#include "ComandosLoja.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    // Nothing leaves the tool unreported: what the verbs do not catch is printed here.
    try {
        QCoreApplication app(argc, argv);
        QTextStream saida(stdout), erro(stderr);
        const int codigo = ExecutaComandoLoja(app.arguments().mid(1), saida, erro);
        saida.flush();
        erro.flush();
        return codigo;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "orvak-store: %s\n", e.what());
        return 1;
    }
}
