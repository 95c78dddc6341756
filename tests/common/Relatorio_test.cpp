#include "common/Relatorio.h"

#include "common/Excecoes.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
// Painting needs a GUI application; the logic tests have none of their own.
bool Aplicacao()
{
    static int argc = 1;
    static char nome[] = "orvak_common_tests";
    static char *argv[] = {nome, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

TRelatorio DuasPaginas()
{
    TRelatorio r("Demonstrativo");
    for (int i = 0; i < 2; ++i) {
        QPainter &p = r.NovaPagina();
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
    EXPECT_NEAR(folha.width() / r.Resolucao(), 210 / 25.4, 0.01);
    EXPECT_NEAR(folha.height() / r.Resolucao(), 297 / 25.4, 0.01);
    EXPECT_NEAR(r.AreaImpressao().left() / r.Resolucao(), 10 / 25.4, 0.01);

    // replayed at another size the margins scale with the sheet
    QImage imagem(420, 594, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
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

TEST(Relatorio, DocumentoDeTextoEmPaginasEPdf)
{
    if (!Aplicacao())
        GTEST_SKIP() << "needs a GUI application";
    QTextDocument doc;
    QString html;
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
    EXPECT_EQ(conteudo.count("/Type /Page\n"), r.PageCount());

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
    r.AdicionaDocumento(doc);
    r.NovaPagina().drawText(r.AreaImpressao(), QStringLiteral("Página"));
    r.Termina();
    for (int pagina = 0; pagina < r.PageCount(); ++pagina) {
        QImage imagem(420, 594, QImage::Format_RGB32);
        imagem.fill(Qt::white);
        {
            QPainter p(&imagem);
            p.setPen(Qt::white);
            p.setBrush(Qt::white);
            r.Desenha(p, pagina, QRectF(0, 0, 420, 594));
        }
        int escuros = 0;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x)
                escuros += qGray(imagem.pixel(x, y)) < 128;
        EXPECT_GT(escuros, 0) << pagina;
    }
}
