/*
 * Creates the application before the window, shows it maximised and returns ExecutaOrvak's exit
 * code.
 */
#include "app/Principal.h"
#include "common/ui/Protecao.h"

int main(int argc, char *argv[])
{
    TAplicacao app(argc, argv);
    TAplicacao::setApplicationName(QStringLiteral("Orvak"));
    TfrmOrvak janela;
    janela.showMaximized();
    return ExecutaOrvak(janela);
}
