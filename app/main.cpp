#include "common/ui/Protecao.h"

#include <QMainWindow>

int main(int argc, char *argv[])
{
    TAplicacao app(argc, argv);
    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("Orvak Municipal 2020"));
    janela.resize(1024, 700);
    janela.show();
    return app.exec();
}
