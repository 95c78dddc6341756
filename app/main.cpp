#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("Orvak Municipal 2020"));
    janela.resize(1024, 700);
    janela.show();
    return app.exec();
}
