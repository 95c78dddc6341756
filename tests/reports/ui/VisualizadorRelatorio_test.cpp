/*
 * Tests the report viewer window and direct printing. A small item list and a template written to
 * a temporary folder go through Prepara, and the checks read the browser's text, the window title
 * and the template's bytes. The printing test needs a machine without printers and records the
 * dialog instead of showing it.
 */
#include "reports/ui/VisualizadorRelatorio.h"

#include "reports/ItensRelatorio.h"
#include "reports/ui/ImprimeRelatorio.h"

#include "common/Interacao.h"
#include "common/Relatorio.h"

#include <QFile>
#include <QPrinterInfo>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
class TItens : public TItensRelatorio {
public:
    TItens()
    {
        AdicionaItem(QStringLiteral("municipio"), {}, QStringLiteral("Bragança Paulista"), {});
        // The test expects this amount grouped and with two decimals, 1.234.567,80, in place of
        // the "x" in the template's cell.
        AdicionaLinhaValor(QStringLiteral("1"), {}, *TMoeda::Le(u"1234567,8"));
        // Markup inside a value must show as literal text and not turn into italics.
        AdicionaItem(QStringLiteral("Rodape"), {}, QStringLiteral("<i>nota</i>"), {});
    }
};

// The template writes the hard space both as a numeric reference and as the named entity, which
// plain XML does not define. QFile closes on return, so the bytes are on disk before the path is
// used.
QString Modelo(const QTemporaryDir &dir)
{
    const QString arquivo = dir.filePath(QStringLiteral("modelo.html"));
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html><head><title>t</title></head><body>"
            "<p>Município:&#160;<span id=\"rmunicipio\"></span>&nbsp;fim</p>"
            "<table><tr><td>1- Receitas</td><td id=\"r1_c1\">x</td></tr></table>"
            "<p id=\"rRodape\">nota</p></body></html>");
    return arquivo;
}

QByteArray Conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(VisualizadorRelatorio, MostraOModeloPreenchidoSemGravaLo)
{
    QTemporaryDir dir;
    const QString modelo = Modelo(dir);
    const QByteArray antes = Conteudo(modelo);
    TItens itens;
    TfrmVisualizadorRelatorio janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Visualização de Relatório"));
    // An empty name must leave the bare title, with no dangling dash.
    janela.Prepara(QString(), itens, modelo);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Visualização de Relatório"));
    janela.Prepara(QStringLiteral("Demonstrativo FUNDEB"), itens, modelo);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Visualização de Relatório - Demonstrativo FUNDEB"));
    const QString texto = janela.Navegador()->toPlainText();
    // The expected text has nothing where the template has the numeric reference and an ordinary
    // space where it has the named entity.
    EXPECT_TRUE(texto.contains(QStringLiteral("Município:Bragança Paulista fim"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QChar(0xa0)));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.234.567,80")));
    EXPECT_TRUE(texto.contains(QStringLiteral("<i>nota</i>")));
    EXPECT_TRUE(janela.Navegador()->isReadOnly());
    EXPECT_EQ(janela.BotaoConfiguraPagina()->text(), QStringLiteral("Configura página de impressão"));
    EXPECT_EQ(Conteudo(modelo), antes);

    // printing lays the statement out on the device's page
    const QString saida = dir.filePath(QStringLiteral("impresso.pdf"));
    {
        // The inner scope ends the writer, which completes the PDF, before its size is read.
        QPdfWriter pdf(saida);
        janela.Imprime(pdf);
    }
    EXPECT_GT(Conteudo(saida).size(), 1000);
    // Only on request: saves a picture of the window with a real template for viewing by eye;
    // nothing is checked here.
    if (qEnvironmentVariableIsSet("ORVAK_IMAGENS")) {
        janela.Prepara(QStringLiteral("Demonstrativo FUNDEB"), itens,
                       QStringLiteral(ORVAK_SOURCE_DIR "/data/modelos/RREO_FUNDEB_Municipal_2020/RREO_FUNDEB_Municipal_2020.html"));
        janela.resize(900, 600);
        janela.show();
        janela.grab().save(qEnvironmentVariable("ORVAK_IMAGENS") + QStringLiteral("/visualizador.png"));
    }
}

TEST(VisualizadorRelatorio, ModeloInvalidoEUmErro)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("ruim.html"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The paragraph is never closed, so the template is not well-formed XML.
    f.write("<html><body><p></body>");
    f.close();
    TItens itens;
    TfrmVisualizadorRelatorio janela;
    EXPECT_ANY_THROW(janela.Prepara(QStringLiteral("x"), itens, arquivo));
    EXPECT_EQ(Conteudo(arquivo), QByteArray("<html><body><p></body>"));
}

// Printing at once with no printer tells the user and prints nothing.
TEST(ImprimeRelatorio, SemImpressoraAvisa)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    TInteracaoGravada gravada;
    // Declared after the recorder, so it is destroyed first and the recorder outlives it.
    TInteracaoInstalada instalada(gravada);
    TRelatorio r(QStringLiteral("x"));
    r.NovaPagina();
    r.Termina();
    ImprimeOuVisualiza(r, true);
    // Must stop the test on a wrong count, because the next lines index the first record.
    ASSERT_EQ(gravada.Registros().size(), 1u);
    EXPECT_EQ(gravada.Registros()[0].Tipo, TTipoDialogo::mtErro);
    EXPECT_TRUE(gravada.Registros()[0].Texto.startsWith(QStringLiteral("Nenhuma impressora")));
}
