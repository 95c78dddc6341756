/*
 * Records each report page as a QPicture and replays those pictures on a screen, a printer or a
 * PDF. NovaPagina opens a painter on a new last page, and Termina closes it; copying, printing and
 * destroying a report close it too, since a recording is complete only once its painter has ended.
 * Desenha maps one page into a rectangle, Imprime calls it for a range of pages, and SalvaPdf runs
 * Imprime on a PDF writer. Positions are in page units measured from the corner of the sheet, not
 * of the margins.
 */
#include "common/Relatorio.h"

#include "common/Excecoes.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <algorithm>

TRelatorio::TRelatorio(QString titulo, QPageLayout::Orientation orientacao)
    : FTitulo(std::move(titulo)),
      FLayout(QPageSize(QPageSize::A4), orientacao, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)
{
}

TRelatorio::TRelatorio(const TRelatorio &outro) : FTitulo(outro.FTitulo), FLayout(outro.FLayout)
{
    // The source's open page must be finished before its pictures are copied. The painter itself
    // is not shared: the copy starts without one.
    const_cast<TRelatorio &>(outro).Termina();
    FPaginas = outro.FPaginas;
}

TRelatorio &TRelatorio::operator=(const TRelatorio &outro)
{
    if (this != &outro) {
        Termina();
        const_cast<TRelatorio &>(outro).Termina();
        FTitulo = outro.FTitulo;
        FLayout = outro.FLayout;
        FPaginas = outro.FPaginas;
    }
    return *this;
}

// Moving the vector hands over its buffer, so a painter that moves along still points at its page.
TRelatorio::TRelatorio(TRelatorio &&) noexcept = default;
TRelatorio &TRelatorio::operator=(TRelatorio &&) noexcept = default;

TRelatorio::~TRelatorio()
{
    Termina();
}

int TRelatorio::Resolucao() const
{
    // Page units are the picture's own resolution, asked once and kept.
    static const int resolucao = QPicture().logicalDpiX();
    return resolucao;
}

QSizeF TRelatorio::TamanhoPagina() const
{
    const QRectF r = FLayout.fullRect(QPageLayout::Inch);
    return r.size() * Resolucao();
}

QRectF TRelatorio::AreaImpressao() const
{
    const QRectF r = FLayout.paintRect(QPageLayout::Inch);
    return QRectF(r.topLeft() * Resolucao(), r.size() * Resolucao());
}

QPainter &TRelatorio::NovaPagina()
{
    // Must come before the vector grows: growth can move the pictures while an open painter still
    // points at the last one. For the same reason the returned reference holds only until the next
    // NovaPagina or Termina.
    Termina();
    FPaginas.emplace_back();
    FPintor = std::make_unique<QPainter>(&FPaginas.back());
    FPintor->setRenderHint(QPainter::TextAntialiasing);
    return *FPintor;
}

void TRelatorio::Termina()
{
    if (FPintor) {
        FPintor->end();
        FPintor.reset();
    }
}

int TRelatorio::PageCount() const
{
    return int(FPaginas.size());
}

const QPicture &TRelatorio::Pagina(int indice) const
{
    // A bad index, negative ones included, raises std::out_of_range, whereas Desenha ignores it.
    return FPaginas.at(std::size_t(indice));
}

void TRelatorio::AdicionaDocumento(QTextDocument &documento)
{
    const QRectF area = AreaImpressao();
    documento.setPageSize(area.size());
    // Counted after setPageSize, which lays the document out again.
    const int paginas = documento.pageCount();
    for (int p = 0; p < paginas; ++p) {
        QPainter &painter = NovaPagina();
        painter.translate(area.topLeft());
        painter.setClipRect(QRectF(QPointF(0, 0), area.size()));
        // Shifts page p up into view: with a height of 1000, page 2 covers 2000 to 3000 in the
        // document and lands on 0 to 1000. The painter's clip was set before this shift and so
        // stays on the printable area, while contexto.clip is in document coordinates.
        painter.translate(0, -p * area.height());
        QAbstractTextDocumentLayout::PaintContext contexto;
        contexto.clip = QRectF(0, p * area.height(), area.width(), area.height());
        documento.documentLayout()->draw(&painter, contexto);
    }
    Termina();
}

void TRelatorio::Desenha(QPainter &painter, int indice, const QRectF &alvo) const
{
    if (indice < 0 || indice >= PageCount())
        return;
    const QSizeF pagina = TamanhoPagina();
    // the sheet keeps its proportions: fitted whole and centred in the target
    const double escala = std::min(alvo.width() / pagina.width(), alvo.height() / pagina.height());
    // A sheet of 800 x 1100 in a target of 400 x 1100 gets the scale 0.5, becomes 400 x 550 and
    // leaves 275 above and below.
    const QPointF origem = alvo.center() - QPointF(pagina.width() * escala, pagina.height() * escala) / 2;
    painter.save();
    // a page records only what its painting changed from a fresh painter;
    // the rest must not come from the target (a widget paints in its own colours)
    painter.setPen(QPen());
    painter.setBrush(Qt::NoBrush);
    painter.setFont(QFont());
    painter.setBackground(Qt::white);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setOpacity(1);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.translate(origem);
    painter.scale(escala, escala);
    painter.setClipRect(QRectF(QPointF(0, 0), pagina));
    // a picture replayed on a device scales itself by the device's resolution
    // over its own; the scale above already holds that, so it is taken back
    if (const QPaintDevice *dispositivo = painter.device()) {
        // With 96 page units per inch and a 300 dpi device, the replay enlarges by 300/96 and this
        // factor of 96/300 cancels it.
        if (dispositivo->logicalDpiX() > 0 && dispositivo->logicalDpiY() > 0)
            painter.scale(double(Resolucao()) / dispositivo->logicalDpiX(),
                          double(Resolucao()) / dispositivo->logicalDpiY());
    }
    painter.drawPicture(0, 0, FPaginas[std::size_t(indice)]);
    painter.restore();
}

void TRelatorio::Imprime(QPagedPaintDevice &dispositivo, int de, int ate) const
{
    const_cast<TRelatorio *>(this)->Termina();
    de = std::max(de, 0);
    ate = std::min(ate, PageCount() - 1);
    QPainter painter;
    if (!painter.begin(&dispositivo))
        LancaErro(QStringLiteral("Não foi possível imprimir o relatório."));
    const QRectF folha(0, 0, dispositivo.width(), dispositivo.height());
    for (int i = de; i <= ate; ++i) {
        // begin() has already opened the first sheet, so a new one is needed only between pages.
        if (i > de)
            dispositivo.newPage();
        Desenha(painter, i, folha);
    }
}

void TRelatorio::SalvaPdf(const QString &arquivo) const
{
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        LancaErro(QStringLiteral("Não foi possível gravar o arquivo %1."), arquivo);
    {
        // The inner block destroys the writer, which writes into saida, before that file is
        // committed. An exception on the way leaves saida uncommitted and the earlier file in
        // place.
        QPdfWriter pdf(&saida);
        pdf.setTitle(FTitulo);
        pdf.setCreator(QStringLiteral(ORVAK_NOME_PROGRAMA));
        // Margins are zero because the page coordinates already include them; the layout's own
        // margins would inset the sheet twice.
        pdf.setPageLayout(QPageLayout(FLayout.pageSize(), FLayout.orientation(), QMarginsF(0, 0, 0, 0)));
        pdf.setResolution(300);
        Imprime(pdf, 0, PageCount() - 1);
    }
    if (!saida.flush() || !saida.commit())
        LancaErro(QStringLiteral("Não foi possível gravar o arquivo %1."), arquivo);
}
