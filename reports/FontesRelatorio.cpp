/*
 * Registers the Liberation font files with Qt and makes the usual font names fall back to them, so
 * that reports are laid out with known fonts. CarregaFontesRelatorio is the guarded entry: under a
 * mutex it runs CarregaFontesDe over the default folders until one run succeeds, and later calls
 * return at once. Each file is looked up folder by folder, and a single missing file stops the
 * whole load with an error.
 */
#include "reports/FontesRelatorio.h"

#include "common/Excecoes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QMutex>
#include <QStringList>

namespace {

const QStringList ArquivosFonte = {
    QStringLiteral("LiberationSans-Regular.ttf"),  QStringLiteral("LiberationSans-Bold.ttf"),
    QStringLiteral("LiberationSans-Italic.ttf"),   QStringLiteral("LiberationSans-BoldItalic.ttf"),
    QStringLiteral("LiberationSerif-Regular.ttf"), QStringLiteral("LiberationSerif-Bold.ttf"),
    QStringLiteral("LiberationSerif-Italic.ttf"),  QStringLiteral("LiberationSerif-BoldItalic.ttf"),
};

QStringList PastasFonte()
{
    QStringList pastas;
    // applicationDirPath needs a live application object; without one just the system folders are
    // searched. The program folder comes first, so its copy of a file wins.
    if (QCoreApplication::instance())
        pastas << QCoreApplication::applicationDirPath() + QStringLiteral("/fontes");
    pastas << QStringLiteral("/usr/share/fonts/truetype/liberation2")
           << QStringLiteral("/usr/share/fonts/truetype/liberation");
    return pastas;
}

QString ProcuraFonte(const QStringList &pastas, const QString &arquivo)
{
    for (const QString &pasta : pastas) {
        const QString caminho = QDir(pasta).filePath(arquivo);
        if (QFileInfo::exists(caminho))
            return caminho;
    }
    return {};
}

}  // namespace

QString FamiliaSans()
{
    return QStringLiteral("Liberation Sans");
}

QString FamiliaSerif()
{
    return QStringLiteral("Liberation Serif");
}

void CarregaFontesRelatorio()
{
    static QMutex trava;
    static bool carregadas = false;
    QMutexLocker guarda(&trava);
    if (carregadas)
        return;
    CarregaFontesDe(PastasFonte());
    // Set after the load returns: if it throws, the flag stays false and the next call tries
    // again.
    carregadas = true;
}

void CarregaFontesDe(const QStringList &Pastas)
{
    for (const QString &arquivo : ArquivosFonte) {
        const QString caminho = ProcuraFonte(Pastas, arquivo);
        // addApplicationFont returns -1 for a file Qt cannot load, so an unreadable font raises
        // the same error as an absent one.
        if (caminho.isEmpty() || QFontDatabase::addApplicationFont(caminho) < 0)
            LancaErro(QStringLiteral("A fonte %1 dos relatórios não foi encontrada. Instale o pacote "
                                     "fonts-liberation2 e tente novamente."),
                      arquivo);
    }
    // the names the templates and the report layouts use
    for (const char *nome : {"Arial", "Helvetica", "sans-serif"})
        QFont::insertSubstitution(QString::fromLatin1(nome), FamiliaSans());
    for (const char *nome : {"Times New Roman", "Times", "serif"})
        QFont::insertSubstitution(QString::fromLatin1(nome), FamiliaSerif());
}
