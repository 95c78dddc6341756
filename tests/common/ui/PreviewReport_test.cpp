/*
 * Checks the print preview window: toolbar, page movement, zoom, saving, printing and the modal
 * call. The fixture opens it on a finished three page report, with an interaction object that
 * records messages so a test can count them. Tests act through actions, keys and direct calls,
 * then read back the page, zoom or files produced. Printing goes to PDF files, whose words and
 * pixels are examined, so no printer is needed.
 */
#include "common/ui/PreviewReport.h"

#include "common/Interacao.h"
#include "common/ui/NumberEdit.h"
#include "common/ui/PersonalizaZoom.h"
#include "support/LeituraPdf.h"
#include "support/Modal.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Draws a numbered page per pass and closes the report with Termina before it is handed over.
TRelatorio TresPaginas()
{
    TRelatorio r("Críticas");
    for (int i = 0; i < 3; ++i)
        r.NovaPagina().drawText(r.AreaImpressao(), QString("Página %1").arg(i + 1));
    r.Termina();
    return r;
}

// The member order matters: the recorder is created and installed before the window, and
// destruction runs in reverse, so the window goes while the recorder is still in place.
struct PreviewReportJanela : ::testing::Test {
    TInteracaoGravada interacao;
    TInteracaoInstalada instalada{interacao};
    TfrmPreviewReport janela{TresPaginas()};
    PreviewReportJanela()
    {
        janela.show();
        // Qt's keyboard shortcuts work only in an active window, and the key tests rely on them.
        QApplication::setActiveWindow(&janela);
    }
};
}  // namespace

TEST_F(PreviewReportJanela, BarraETitulo)
{
    EXPECT_EQ(janela.windowTitle(), "Visualização de relatório: Críticas");
    for (const char *dica : {"Página inteira", "Ajustar largura", "Personalizar Zoom (Ctrl + Z)", "Primeira página",
                             "Página anterior", "Próxima página", "Última página", "Configurar Impressora",
                             "Imprimir (Ctrl+P)", "Salvar relatório (Ctrl+S)", "Abrir relatório (Ctrl+O)", "Fechar"}) {
        // Actions are looked up by their tip text, so these strings also act as keys in the other
        // tests; rewording one means changing it there too.
        QAction *a = janela.Acao(QString::fromUtf8(dica));
        ASSERT_TRUE(a) << dica;
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(dica));
    }
    EXPECT_EQ(janela.TextoPagina(), "Página: 1/3");
    EXPECT_EQ(janela.TextoZoom(), "Zoom: 100%");
    ASSERT_EQ(janela.MenuZoom()->actions().size(), 21);
    EXPECT_EQ(janela.MenuZoom()->actions().first()->text(), "10%");
    EXPECT_EQ(janela.MenuZoom()->actions().last()->text(), "Personalizar...");
}

TEST_F(PreviewReportJanela, BotoesComIconesProprios)
{
    // every button shows a picture of its own and says what it does when pointed at
    std::vector<std::pair<QString, QImage>> vistos;
    for (QAction *a : janela.BarraFerramentas()->actions()) {
        // A separator has no tool button behind it, so the cast below would give null.
        if (a->isSeparator())
            continue;
        auto *botao = qobject_cast<QToolButton *>(janela.BarraFerramentas()->widgetForAction(a));
        ASSERT_TRUE(botao) << a->text().toStdString();
        EXPECT_FALSE(botao->icon().isNull()) << a->text().toStdString();
        EXPECT_FALSE(botao->toolTip().isEmpty()) << a->text().toStdString();
        EXPECT_EQ(botao->toolTip(), a->data().toString());
        // Icons are compared as pixels, so all are drawn at the same size; each one is checked
        // against those already seen.
        const QImage imagem = botao->icon().pixmap(25, 25).toImage();
        for (const auto &[outro, dele] : vistos)
            EXPECT_NE(imagem, dele) << a->text().toStdString() << " / " << outro.toStdString();
        vistos.emplace_back(a->text(), imagem);
    }
    // Matches the twelve tips listed in BarraETitulo, so a button added to the bar has to be added
    // there and here.
    EXPECT_EQ(vistos.size(), 12u);
    // no button borrows a picture that means something else (a computer, a start flag, an info sign)
    for (QStyle::StandardPixmap generico : {QStyle::SP_ComputerIcon, QStyle::SP_FileDialogStart,
                                           QStyle::SP_FileDialogInfoView, QStyle::SP_FileDialogContentsView}) {
        const QImage estilo = janela.style()->standardIcon(generico).pixmap(25, 25).toImage();
        for (const auto &[texto, imagem] : vistos)
            EXPECT_NE(imagem, estilo) << texto.toStdString();
    }
}

TEST_F(PreviewReportJanela, PaginaAparecePintadaNaTela)
{
    auto *rolagem = janela.findChild<QScrollArea *>();
    ASSERT_TRUE(rolagem && rolagem->widget());
    // grab() runs the widget's own painting into an image, so this covers what is drawn and not
    // just the state behind it.
    const QImage tela = rolagem->widget()->grab().toImage();
    // Counts pixels darker than 100 on the 0 to 255 grey scale; the text on the page must leave at
    // least one.
    int escuros = 0;
    for (int y = 0; y < tela.height(); ++y)
        for (int x = 0; x < tela.width(); ++x)
            escuros += qGray(tela.pixel(x, y)) < 100;
    EXPECT_GT(escuros, 0);
}

TEST_F(PreviewReportJanela, PaginasNosLimites)
{
    // Page movement stops at both ends instead of wrapping round: going back from page 1 stays on
    // 1, and going forward from page 3 stays on 3, by key and by button alike.
    QTest::keyClick(&janela, Qt::Key_PageUp);
    janela.Acao("Página anterior")->trigger();
    EXPECT_EQ(janela.PaginaAtual(), 1);
    QTest::keyClick(&janela, Qt::Key_PageDown);
    EXPECT_EQ(janela.TextoPagina(), "Página: 2/3");
    QTest::keyClick(&janela, Qt::Key_End);
    EXPECT_EQ(janela.PaginaAtual(), 3);
    QTest::keyClick(&janela, Qt::Key_PageDown);
    janela.Acao("Próxima página")->trigger();
    EXPECT_EQ(janela.PaginaAtual(), 3);
    QTest::keyClick(&janela, Qt::Key_Home);
    EXPECT_EQ(janela.PaginaAtual(), 1);
    janela.Acao("Última página")->trigger();
    janela.Acao("Primeira página")->trigger();
    EXPECT_EQ(janela.PaginaAtual(), 1);
}

TEST_F(PreviewReportJanela, Zoom)
{
    for (QAction *a : janela.MenuZoom()->actions())
        if (a->text() == "150%")
            a->trigger();
    EXPECT_EQ(janela.TextoZoom(), "Zoom: 150%");
    // Takes the text of a menu entry, shortcut mark included: "&80%" is read as 80.
    janela.ZoomDoMenu("&80%");
    EXPECT_EQ(janela.Zoom(), 80);
    janela.Acao("Ajustar largura")->trigger();
    // Fitting the whole page has to satisfy the height as well as the width, so its zoom can't
    // exceed this one.
    const int largura = janela.Zoom();
    janela.Acao("Página inteira")->trigger();
    EXPECT_LE(janela.Zoom(), largura);

    // the custom zoom refuses a text that is not an integer and keeps the dialog open
    QuandoModal([this](QWidget *w) {
        auto *d = static_cast<TfrmPersonalizaZoom *>(w);
        EXPECT_EQ(d->edtZoom()->text(), QString::number(janela.Zoom()));
        d->edtZoom()->setText("abc");
        // Takes the first push button found as the one that confirms, so this depends on the order
        // in which the dialog creates its buttons.
        d->findChildren<QPushButton *>().at(0)->click();
        EXPECT_TRUE(d->isVisible());
        d->edtZoom()->setText("120");
        d->findChildren<QPushButton *>().at(0)->click();
    });
    // The shortcut opens the modal dialog and returns only when it closes, so the lambda had to be
    // registered first.
    QTest::keyClick(&janela, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(janela.Zoom(), 120);
    // One record: "abc" caused an error message and 120 caused none.
    ASSERT_EQ(interacao.Registros().size(), 1u);
    EXPECT_EQ(interacao.Registros()[0].Tipo, TTipoDialogo::mtErro);
}

TEST_F(PreviewReportJanela, SalvarImprimirEAbrir)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("criticas.pdf");
    janela.Salva(pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF-"));

    QPrinter impressora;
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(dir.filePath("impresso.pdf"));
    janela.Imprime(impressora);
    EXPECT_TRUE(QFile::exists(dir.filePath("impresso.pdf")));

    janela.Abre(dir.filePath("nao-existe.pdf"));
    ASSERT_EQ(interacao.Registros().size(), 1u);
    EXPECT_EQ(interacao.Registros()[0].Texto, "Arquivo inexistente.");
    // A failed opening leaves the loaded report and the current page as they were.
    EXPECT_EQ(janela.Relatorio().PageCount(), 3);
    EXPECT_EQ(janela.PaginaAtual(), 1);
}

TEST(PreviewReport, ImprimeNoPapelEIntervaloEscolhidos)
{
    // three A4 pages, each with its number and a large square in the corner
    TRelatorio r("Quadrados");
    for (int i = 0; i < 3; ++i) {
        QPainter &p = r.NovaPagina();
        const QRectF area = r.AreaImpressao();
        p.fillRect(QRectF(area.right() - 100, area.bottom() - 100, 100, 100), Qt::black);
        p.drawText(area, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Folha%1").arg(i + 1));
    }
    r.Termina();
    TfrmPreviewReport janela(r);
    QTemporaryDir dir;

    // on Letter paper the A4 sheet is fitted whole, its square stays square
    QPrinter carta;
    carta.setOutputFormat(QPrinter::PdfFormat);
    carta.setOutputFileName(dir.filePath("carta.pdf"));
    carta.setPageSize(QPageSize(QPageSize::Letter));
    carta.setPrintRange(QPrinter::PageRange);
    // Prints pages 2 and 3 only, so Folha2 is expected on page 1 of the file and Folha3 on page 2.
    carta.setFromTo(2, 3);
    janela.Imprime(carta);
    const auto palavras = PalavrasPdf(dir.filePath("carta.pdf"));
    ASSERT_TRUE(AchaPalavraPdf(palavras, "Folha2", 1));
    ASSERT_TRUE(AchaPalavraPdf(palavras, "Folha3", 2));
    EXPECT_FALSE(AchaPalavraPdf(palavras, "Folha1"));
    // At 72 dots per inch one pixel equals one point, so the measures below can be read as points.
    const QImage folha = ImagemPaginaPdf(dir.filePath("carta.pdf"), 1, 72);
    ASSERT_FALSE(folha.isNull());
    EXPECT_NEAR(folha.width(), 612, 1);  // 8.5 x 11 inches in points
    EXPECT_NEAR(folha.height(), 792, 1);
    const TPalavraPdf *numero = AchaPalavraPdf(palavras, "Folha2", 1);
    // A4 is about 595 x 842 points. Fitting its height to 792 scales it by 0.94 to some 560 wide,
    // which leaves about 26 on each side of the 612 when centred; this check and the last one on
    // the square test both margins against 20.
    EXPECT_GT(numero->Caixa.left(), 20);
    // Keeps only the bottom right quarter, away from the text at the top left, so that the dark
    // area found is the square alone.
    QImage canto = folha.copy(QRect(folha.width() / 2, folha.height() / 2, folha.width() / 2, folha.height() / 2));
    const QRect quadrado = AreaEscura(canto);
    EXPECT_NEAR(quadrado.width(), quadrado.height(), 1);
    // 100 units are 75 points, and scaled by 0.94 they come to about 70.6.
    EXPECT_NEAR(quadrado.height(), 75 * 792 / 841.89, 2);  // 100 units of 1/96 inch, scaled to the height
    // The square was measured within the quarter, so half the sheet's width is added back.
    EXPECT_LT(quadrado.right() + folha.width() / 2, folha.width() - 20);

    // the current page alone
    janela.show();
    // Moves to page 3, which makes it the current page; it becomes page 1 of the printed file.
    janela.UltimaPagina();
    QPrinter atual;
    atual.setOutputFormat(QPrinter::PdfFormat);
    atual.setOutputFileName(dir.filePath("atual.pdf"));
    atual.setPrintRange(QPrinter::CurrentPage);
    janela.Imprime(atual);
    const auto soAtual = PalavrasPdf(dir.filePath("atual.pdf"));
    ASSERT_EQ(soAtual.size(), 1u);
    EXPECT_EQ(soAtual[0].Texto, "Folha3");
    EXPECT_EQ(soAtual[0].Pagina, 1);
}

TEST(PreviewReport, ModalFechaEDevolveOCursor)
{
    // Sets the busy cursor a caller might have on. The preview must show an arrow while open and
    // bring this one back when it closes.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool setaDurante = false;
    QuandoModal([&](QWidget *w) {
        // The cursor pointer is tested first, because it is null when no override is set.
        setaDurante = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::ArrowCursor;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    VisualizaRelModal(TresPaginas());
    EXPECT_TRUE(setaDurante);
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The override stack belongs to the whole application, so the cursor set by this test is
    // removed before other tests run.
    QGuiApplication::restoreOverrideCursor();
    // The preview must be gone once the call returns, not merely hidden, since topLevelWidgets
    // lists hidden windows too.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmPreviewReport *>(w), nullptr);
}
