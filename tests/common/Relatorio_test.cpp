/*
 * Checks that a report recorded page by page comes out in the same place on images and in PDF
 * files. Tests paint on the painter that NovaPagina returns, close the report with Termina, then
 * replay a page with Desenha or write the pages with SalvaPdf. Results are measured as dark
 * pixels, or as words and page sizes read back from the PDF, and compared with the sheet's
 * geometry.
 */
#include "common/Relatorio.h"

#include "common/Excecoes.h"
#include "support/LeituraPdf.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "support/AplicacaoGui.h"

namespace {
// Drawing text needs a QGuiApplication; when none can be had the tests skip instead of failing.
bool Aplicacao() { return GaranteAplicacaoGui("orvak_common_tests"); }

TRelatorio DuasPaginas()
{
    TRelatorio r("Demonstrativo");
    for (int i = 0; i < 2; ++i) {
        QPainter &p = r.NovaPagina();
        // Only the printable area is filled, so the margins stay white when the page is replayed.
        p.fillRect(r.AreaImpressao(), Qt::black);
    }
    r.Termina();
    return r;
}
}  // namespace

TEST(Relatorio, PaginasEmUnidadesDaFolha)
{
    if (!Aplicacao())
        GTEST_SKIP() << "needs a GUI application";
    TRelatorio r = DuasPaginas();
    EXPECT_EQ(r.PageCount(), 2);
    EXPECT_FALSE(r.Paisagem());
    const QSizeF folha = r.TamanhoPagina();
    // Dividing by the resolution gives inches, so the check holds whatever units the sheet is
    // measured in: 210 mm is about 8.27 inches.
    EXPECT_NEAR(folha.width() / r.Resolucao(), 210 / 25.4, 0.01);
    EXPECT_NEAR(folha.height() / r.Resolucao(), 297 / 25.4, 0.01);
    EXPECT_NEAR(r.AreaImpressao().left() / r.Resolucao(), 10 / 25.4, 0.01);

    // replayed at another size the margins scale with the sheet
    QImage imagem(420, 594, QImage::Format_RGB32);
    // On A4 this image has two pixels per millimetre, so the 10 mm margin takes 20 pixels. White
    // beneath lets unpainted parts show.
    imagem.fill(Qt::white);
    {
        // The painter must finish before the pixels are read, which the inner block ensures.
        QPainter p(&imagem);
        r.Desenha(p, 0, QRectF(0, 0, 420, 594));
    }
    EXPECT_EQ(imagem.pixelColor(10, 10), QColor(Qt::white));     // inside the 20-pixel margin
    EXPECT_EQ(imagem.pixelColor(210, 297), QColor(Qt::black));  // the painted area
    EXPECT_EQ(imagem.pixelColor(410, 584), QColor(Qt::white));

    TRelatorio paisagem("x", QPageLayout::Landscape);
    EXPECT_TRUE(paisagem.Paisagem());
    EXPECT_GT(paisagem.TamanhoPagina().width(), paisagem.TamanhoPagina().height());
}

namespace {
// Two pages, each with a dark square in the bottom-right corner of the
// printable area and the word "FIM" right-aligned just above it.
TRelatorio MarcaNoCanto(const QPageLayout &layout)
{
    TRelatorio r("Marca");
    // Set before the first page, so that AreaImpressao already gives the area of this layout.
    r.SetLayout(layout);
    for (int i = 0; i < 2; ++i) {
        QPainter &p = r.NovaPagina();
        const QRectF area = r.AreaImpressao();
        p.fillRect(QRectF(area.right() - 10, area.bottom() - 10, 10, 10), Qt::black);
        // The box ends 12 units above the area's bottom, 2 above the top of the square, so word
        // and square do not overlap.
        p.drawText(QRectF(area.left(), area.bottom() - 40, area.width(), 28), Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("FIM"));
    }
    r.Termina();
    return r;
}
}  // namespace

TEST(Relatorio, MarcaNoCantoDaAreaImpressaChegaAoCantoDoPdf)
{
    if (!Aplicacao())
        GTEST_SKIP() << "needs a GUI application";
    const QMarginsF margens(10, 10, 10, 10);
    // The last layout has four different margins, so swapping two of them or turning them with the
    // sheet would move the mark.
    const QPageLayout layouts[] = {
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margens, QPageLayout::Millimeter),
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, margens, QPageLayout::Millimeter),
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, margens, QPageLayout::Millimeter),
        QPageLayout(QPageSize(QPageSize::Legal), QPageLayout::Landscape, QMarginsF(20, 15, 5, 25),
                    QPageLayout::Millimeter),
    };
    for (const QPageLayout &layout : layouts) {
        SCOPED_TRACE(layout.pageSize().name().toStdString() + (layout.orientation() ? " landscape" : " portrait"));
        const TRelatorio r = MarcaNoCanto(layout);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath("marca.pdf");
        r.SalvaPdf(arquivo);
        // Points are the unit in which the PDF's words and pages are compared below.
        const QSizeF folha = layout.fullRect(QPageLayout::Point).size();
        const QRectF area = layout.paintRect(QPageLayout::Point);

        const auto palavras = PalavrasPdf(arquivo);
        // Pages of the PDF count from 1 here, while Desenha counts from 0.
        for (int pagina = 1; pagina <= 2; ++pagina) {
            const TPalavraPdf *fim = AchaPalavraPdf(palavras, "FIM", pagina);
            ASSERT_TRUE(fim) << "page " << pagina;
            EXPECT_NEAR(fim->Folha.width(), folha.width(), 1);
            EXPECT_NEAR(fim->Folha.height(), folha.height(), 1);
            EXPECT_NEAR(fim->Caixa.right(), area.right(), 3);
            EXPECT_LT(fim->Caixa.bottom(), area.bottom());
            EXPECT_GT(fim->Caixa.top(), area.bottom() - 40);

            // at 72 dots per inch a pixel is a point
            const QImage imagem = ImagemPaginaPdf(arquivo, pagina, 72);
            ASSERT_FALSE(imagem.isNull());
            EXPECT_NEAR(imagem.width(), folha.width(), 1);
            EXPECT_NEAR(imagem.height(), folha.height(), 1);
            const QRect escuro = AreaEscura(imagem);
            // QRect::right() is the last column inside, so the edge lies one further.
            EXPECT_NEAR(escuro.right() + 1, area.right(), 1.5);
            EXPECT_NEAR(escuro.bottom() + 1, area.bottom(), 1.5);
            EXPECT_GT(escuro.top(), area.bottom() - 40);
            // The dark area encloses the word and the square. A stray mark elsewhere, or a
            // mirrored page, would stretch it past the middle.
            EXPECT_GT(escuro.left(), area.center().x());
        }
    }
}

TEST(Relatorio, DesenhaMantemAsProporcoesDaFolha)
{
    if (!Aplicacao())
        GTEST_SKIP() << "needs a GUI application";
    // an A4 page on a square target: fitted by its height, centred sideways
    TRelatorio r("Folha");
    // The origin is the corner of the sheet, not of the printable area, so this covers the margins
    // too.
    r.NovaPagina().fillRect(QRectF(QPointF(0, 0), r.TamanhoPagina()), Qt::black);
    r.Termina();
    QImage imagem(600, 600, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        QPainter p(&imagem);
        r.Desenha(p, 0, QRectF(0, 0, 600, 600));
    }
    const QRect escuro = AreaEscura(imagem);
    EXPECT_EQ(escuro.top(), 0);
    EXPECT_EQ(escuro.bottom(), 599);
    // The height fits exactly, and the width follows as 600 * 210 / 297, about 424 pixels, leaving
    // some 88 on either side.
    EXPECT_NEAR(escuro.width(), 600 * 210 / 297.0, 2);
    EXPECT_NEAR(escuro.center().x(), 300, 2);

    // replayed on a device of another resolution, the page is scaled once
    QImage fino(600, 600, QImage::Format_RGB32);
    // The image claims 300 dots per inch but still has 600 by 600 pixels. The target rectangle is
    // in pixels, so the declared resolution must not change the result.
    fino.setDotsPerMeterX(qRound(300 / 0.0254));
    fino.setDotsPerMeterY(qRound(300 / 0.0254));
    fino.fill(Qt::white);
    {
        QPainter p(&fino);
        r.Desenha(p, 0, QRectF(0, 0, 600, 600));
    }
    EXPECT_EQ(AreaEscura(fino), escuro);
}

TEST(Relatorio, DocumentoDeTextoEmPaginasEPdf)
{
    if (!Aplicacao())
        GTEST_SKIP() << "needs a GUI application";
    QTextDocument doc;
    QString html;
    // Enough paragraphs to force a page break.
    for (int i = 0; i < 200; ++i)
        html += QString("<p>Linha %1 do relatório</p>").arg(i);
    doc.setHtml(html);
    TRelatorio r("Relatório de críticas");
    r.AdicionaDocumento(doc);
    EXPECT_GT(r.PageCount(), 1);

    QTemporaryDir dir;
    const QString arquivo = dir.filePath("relatorio.pdf");
    r.SalvaPdf(arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    EXPECT_TRUE(conteudo.startsWith("%PDF-"));
    // The line end after "/Page" keeps the page tree, "/Type /Pages", out of the count.
    EXPECT_EQ(conteudo.count("/Type /Page\n"), r.PageCount());

    // The parent folders do not exist, and the failure must reach the caller as an exception.
    EXPECT_THROW(r.SalvaPdf(dir.filePath("nao/existe/x.pdf")), EErro);
}

TEST(Relatorio, PaginaNaoHerdaACanetaDoDestino)
{
    if (!Aplicacao())
        GTEST_SKIP() << "needs a GUI application";
    // text painted with the default pen, replayed on a painter that had a white one
    TRelatorio r("Texto");
    QTextDocument doc;
    doc.setPlainText("Linha do relatório");
    // One page comes from a text document and the next from direct painting, since either could
    // pick up the pen in its own way.
    r.AdicionaDocumento(doc);
    r.NovaPagina().drawText(r.AreaImpressao(), QStringLiteral("Página"));
    r.Termina();
    for (int pagina = 0; pagina < r.PageCount(); ++pagina) {
        QImage imagem(420, 594, QImage::Format_RGB32);
        imagem.fill(Qt::white);
        {
            QPainter p(&imagem);
            // If the page inherited these, its text would be white on white and the count below
            // would stay at zero.
            p.setPen(Qt::white);
            p.setBrush(Qt::white);
            r.Desenha(p, pagina, QRectF(0, 0, 420, 594));
        }
        // Counts pixels darker than middle grey; smoothed glyph edges may be lighter, so one dark
        // pixel is enough.
        int escuros = 0;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x)
                escuros += qGray(imagem.pixel(x, y)) < 128;
        EXPECT_GT(escuros, 0) << pagina;
    }
}
