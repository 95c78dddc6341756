#pragma once

#include <QString>
#include <QStringList>

// Poppler's tools over a PDF file.
namespace pdf {
// The text, in layout order ("pdftotext -layout").
QString Texto(const QString &arquivo);
// The page count ("pdfinfo"); -1 when it cannot be read.
int Paginas(const QString &arquivo);
// The names of the fonts the file embeds ("pdffonts").
QStringList Fontes(const QString &arquivo);
// Renders page 1 to a PNG beside `prefixo` ("pdftoppm"); returns the path.
QString Imagem(const QString &arquivo, const QString &prefixo, int dpi = 60);
}  // namespace pdf
