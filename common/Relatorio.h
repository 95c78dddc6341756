#pragma once

#include <QPageLayout>
#include <QPicture>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// A printed report: its title, its paper and its pages. Each page is painted
// with Qt Gui in page units (`Resolucao()` units per inch, the full sheet
// being `TamanhoPagina()`); the preview, the printer and the PDF replay the
// pages at their own resolution.
class TRelatorio {
public:
    explicit TRelatorio(QString titulo = {}, QPageLayout::Orientation orientacao = QPageLayout::Portrait);
    TRelatorio(const TRelatorio &outro);
    TRelatorio &operator=(const TRelatorio &outro);
    TRelatorio(TRelatorio &&) noexcept;
    TRelatorio &operator=(TRelatorio &&) noexcept;
    ~TRelatorio();

    const QString &Titulo() const { return FTitulo; }
    void SetTitulo(const QString &titulo) { FTitulo = titulo; }
    // A4 with 10 mm margins unless set.
    const QPageLayout &Layout() const { return FLayout; }
    void SetLayout(const QPageLayout &layout) { FLayout = layout; }
    bool Paisagem() const { return FLayout.orientation() == QPageLayout::Landscape; }

    // Page units per inch.
    int Resolucao() const;
    // The whole sheet and the part inside the margins, in page units.
    QSizeF TamanhoPagina() const;
    QRectF AreaImpressao() const;

    // Starts a new page (ending the one being painted) and gives its painter.
    QPainter &NovaPagina();
    // Ends the page being painted.
    void Termina();
    int PageCount() const;
    const QPicture &Pagina(int indice) const;

    // Appends the pages of a text document laid out in the printable area.
    void AdicionaDocumento(QTextDocument &documento);

    // Paints a page into `alvo`, the sheet fitted whole and centred.
    void Desenha(QPainter &painter, int indice, const QRectF &alvo) const;
    // Paints pages `de` to `ate` (from 0) on a paged device whose painting
    // covers the whole sheet (a printer in full-page mode, a PDF without
    // margins), one page each. Raises EErro when the device cannot be painted.
    void Imprime(QPagedPaintDevice &dispositivo, int de, int ate) const;
    // Writes the report as a PDF; the previous file is kept on failure.
    // Raises EErro when it cannot be written.
    void SalvaPdf(const QString &arquivo) const;

private:
    QString FTitulo;
    QPageLayout FLayout;
    std::vector<QPicture> FPaginas;
    std::unique_ptr<QPainter> FPintor;
};
