/*
 * Runs poppler's command-line tools as child processes and turns their output into word boxes or a
 * picture, which the two search functions then examine. A tool that fails gives an empty result,
 * not an exception.
 */
#include "support/LeituraPdf.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {
// Success needs an end within 60 seconds, no crash and exit code 0; a program that cannot start
// fails the wait as well.
QByteArray Executa(const QString &programa, const QStringList &argumentos, bool *ok)
{
    QProcess processo;
    processo.start(programa, argumentos);
    *ok = processo.waitForFinished(60000) && processo.exitStatus() == QProcess::NormalExit &&
          processo.exitCode() == 0;
    return processo.readAllStandardOutput();
}
}  // namespace

std::vector<TPalavraPdf> PalavrasPdf(const QString &arquivo)
{
    bool ok = false;
    const QByteArray xhtml = Executa(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arquivo, QStringLiteral("-")}, &ok);
    std::vector<TPalavraPdf> palavras;
    if (!ok)
        return palavras;
    QXmlStreamReader leitor(xhtml);
    int pagina = 0;
    QSizeF folha;
    auto numero = [&](const char *nome) { return leitor.attributes().value(QLatin1String(nome)).toDouble(); };
    while (!leitor.atEnd()) {
        if (leitor.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (leitor.name() == QLatin1String("page")) {
            // Words lie inside their page element, so the latest page number and size apply to
            // them.
            ++pagina;
            folha = QSizeF(numero("width"), numero("height"));
        } else if (leitor.name() == QLatin1String("word")) {
            TPalavraPdf p;
            p.Pagina = pagina;
            p.Folha = folha;
            p.Caixa = QRectF(QPointF(numero("xMin"), numero("yMin")), QPointF(numero("xMax"), numero("yMax")));
            // Must come after the box is read, since it moves the reader on to the closing tag.
            p.Texto = leitor.readElementText();
            palavras.push_back(p);
        }
    }
    return palavras;
}

// Page 0 means any page. The pointer leads into the vector and lasts only while that is unchanged.
const TPalavraPdf *AchaPalavraPdf(const std::vector<TPalavraPdf> &palavras, const QString &texto, int pagina)
{
    for (const TPalavraPdf &p : palavras)
        if (p.Texto == texto && (pagina == 0 || p.Pagina == pagina))
            return &p;
    return nullptr;
}

QImage ImagemPaginaPdf(const QString &arquivo, int pagina, int dpi)
{
    QTemporaryDir pasta;
    const QString base = pasta.filePath(QStringLiteral("pagina"));
    bool ok = false;
    Executa(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
             QString::number(pagina), QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-singlefile"),
             arquivo, base},
            &ok);
    // Loaded into memory before the temporary folder goes; -singlefile keeps the page number out
    // of the name.
    return ok ? QImage(base + QStringLiteral(".png")) : QImage();
}

QRect AreaEscura(const QImage &imagem)
{
    QRect area;
    // Dark pixels at (2,3) and (5,4) give a box at (2,3), 4 wide and 2 high.
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (qGray(imagem.pixel(x, y)) < 128)
                area |= QRect(x, y, 1, 1);
    return area;
}
