#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

// A PDF read back with poppler's tools, as a reader would see it.

// One word of a page: its text, its page (from 1) and its box in points
// from the sheet's top-left corner, beside the sheet's size in points.
struct TPalavraPdf {
    QString Texto;
    int Pagina = 0;
    QRectF Caixa;
    QSizeF Folha;
};
// Every word of the file (`pdftotext -bbox`); empty when it cannot be read.
std::vector<TPalavraPdf> PalavrasPdf(const QString &arquivo);
// The first word with the text, or nullptr.
const TPalavraPdf *AchaPalavraPdf(const std::vector<TPalavraPdf> &palavras, const QString &texto, int pagina = 0);

// One page (from 1) turned into a picture (`pdftoppm`) at `dpi` dots per
// inch; a null image when it cannot be made.
QImage ImagemPaginaPdf(const QString &arquivo, int pagina, int dpi);
// The box of the dark pixels of an image (null when it has none).
QRect AreaEscura(const QImage &imagem);
