/*
 * Runs Poppler's command-line tools as child processes and turns their standard output into values
 * the tests can compare. Each function goes through one helper that waits up to a minute and
 * yields an empty string when the tool cannot start or finish, so a missing tool reads as no text,
 * no fonts or -1 pages.
 */
#include "Pdf.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {
QString Executa(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

namespace pdf {
QString Texto(const QString &arquivo)
{
    return Executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
}

int Paginas(const QString &arquivo)
{
    const QString info = Executa(QStringLiteral("pdfinfo"), {arquivo});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QStringList Fontes(const QString &arquivo)
{
    QStringList nomes;
    const QStringList linhas = Executa(QStringLiteral("pdffonts"), {arquivo}).split(u'\n', Qt::SkipEmptyParts);
    // The first two lines are the column titles and the dashed rule; the font name is the first
    // column.
    for (int i = 2; i < linhas.size(); ++i)
        nomes << linhas[i].section(u' ', 0, 0);
    return nomes;
}

QString Imagem(const QString &arquivo, const QString &prefixo, int dpi)
{
    Executa(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), arquivo, prefixo});
    return prefixo + QStringLiteral(".png");
}
}  // namespace pdf
