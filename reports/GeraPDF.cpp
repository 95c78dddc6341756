/*
 * Turns a statement template and its items into a PDF file. The Execute that takes computed values
 * first builds the items with CriaItens, then calls the other one, which reads the template, fills
 * it, settles name and folder and hands over to GeraArquivoPDF. There PaginaRelatorio::Documento
 * lays the filled HTML out for the PDF writer and Desenha paints it page by page. ExtraiModelo is
 * a separate step that unpacks a template from the store and gives the path of its HTML file.
 */
#include "reports/GeraPDF.h"

#include "common/Excecoes.h"
#include "common/Log.h"
#include "reports/FontesRelatorio.h"
#include "reports/ItensRelatorio.h"
#include "reports/ModeloRelatorio.h"
#include "reports/RREO_Anexo_X_Mun.h"
#include "reports/RelDemonstrativoFundebMunicipal.h"
#include "store/Metadados.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

namespace {

const QString PrefixoLog = QStringLiteral("GeraPDF - ");

void Etapa(const QString &texto, const QString &arquivoLog, bool silent)
{
    if (!arquivoLog.isEmpty())
        RegistraLogArquivo(PrefixoLog + texto, arquivoLog, silent);
}

// The one definition of the page, shared by Layout and GeraArquivoPDF so that both give the same
// geometry.
QPageLayout LayoutPagina()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

// A template is outside input: it may show pictures of its own folder,
// nothing else (no network, no other files).
class TDocumentoModelo : public QTextDocument {
public:
    // The canonical form has links and ".." resolved, as loadResource compares it with canonical
    // paths. A folder that does not exist gives an empty string, and every picture is then
    // refused.
    explicit TDocumentoModelo(const QString &pasta) : FPasta(QDir(pasta).canonicalPath()) {}

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type != QTextDocument::ImageResource || FPasta.isEmpty())
            return {};
        if (!name.scheme().isEmpty() && name.scheme() != u"file")
            return {};
        const QString relativo = name.isLocalFile() ? name.toLocalFile() : name.path();
        // A relative name is taken from the template's folder, an absolute one as it stands. The
        // result is empty for a file that does not exist.
        const QString caminho = QFileInfo(QDir(FPasta), relativo).canonicalFilePath();
        // The added slash keeps sibling folders out: with the folder "/m/rreo", "/m/rreo2/a.png"
        // does not pass.
        if (caminho.isEmpty() || !caminho.startsWith(FPasta + u'/'))
            return {};
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

private:
    QString FPasta;
};

}  // namespace

std::unique_ptr<QTextDocument> PaginaRelatorio::Documento(const TModeloRelatorio &Modelo, QPagedPaintDevice *Dispositivo)
{
    // The fonts must be registered before the layout measures any text.
    CarregaFontesRelatorio();
    const QString pasta = Modelo.Nome().isEmpty() ? QString() : QFileInfo(Modelo.Nome()).absolutePath();
    auto doc = std::make_unique<TDocumentoModelo>(pasta);
    QFont fonte(FamiliaSans());
    fonte.setPointSizeF(8);
    doc->setDefaultFont(fonte);
    doc->setUseDesignMetrics(true);
    doc->setUndoRedoEnabled(false);
    // The margins come from the device's page layout; the document's own would add to them.
    doc->setDocumentMargin(0);
    // the page is set before the content, so the content is laid out once
    if (Dispositivo) {
        doc->documentLayout()->setPaintDevice(Dispositivo);
        // For A4 with 10 mm margins at 96 units per inch this is about 718 by 1047 units.
        doc->setPageSize(Dispositivo->pageLayout().paintRectPixels(Dispositivo->logicalDpiX()).size());
    }
    doc->setHtml(Modelo.Html());
    return doc;
}

QPageLayout PaginaRelatorio::Layout()
{
    return LayoutPagina();
}

// A document that Documento has laid out for this same device passes both checks unchanged, so it
// is not laid out a second time.
void PaginaRelatorio::Desenha(QTextDocument &Documento, QPagedPaintDevice &Dispositivo)
{
    // laid out in the device's own units, never the screen's
    if (Documento.documentLayout()->paintDevice() != &Dispositivo)
        Documento.documentLayout()->setPaintDevice(&Dispositivo);
    const QSizeF pagina = Dispositivo.pageLayout().paintRectPixels(Dispositivo.logicalDpiX()).size();
    if (Documento.pageSize() != pagina)  // a new size lays everything out again
        Documento.setPageSize(pagina);
    const int paginas = Documento.pageCount();
    QPainter painter;
    if (!painter.begin(&Dispositivo))
        throw EErro(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
    // begin opens the first page, so newPage is called from the second on. The document is one
    // tall strip: page p is painted by shifting it up p page heights, 2 x 1047 = 2094 units for
    // the third page. save and restore keep the shifts from adding up.
    for (int p = 0; p < paginas; ++p) {
        if (p > 0)
            Dispositivo.newPage();
        painter.save();
        // Set before the shift, so this rectangle is in page coordinates; contexto.clip below
        // names the same area in document coordinates.
        painter.setClipRect(QRectF(QPointF(0, 0), pagina));
        painter.translate(0, -p * pagina.height());
        QAbstractTextDocumentLayout::PaintContext contexto;
        contexto.clip = QRectF(0, p * pagina.height(), pagina.width(), pagina.height());
        Documento.documentLayout()->draw(&painter, contexto);
        painter.restore();
    }
    painter.end();
}

// The two-argument arg fills %1 and %2 at once, then each single arg takes the lowest marker left,
// so the calls must stay in this order: "RREO", "Municipal", 15, 6, 2020 gives
// "RREO_Municipal_15_6_2020.pdf".
QString TGeraPDF::NomeArquivo(const QString &tipoArquivo, const QString &Tipo, int CodigoEnt, int Num_Peri,
                              int Num_Ano)
{
    const QString prefixo = tipoArquivo == u"FUNDEB" ? QStringLiteral("RREO_FUNDEB_") : QStringLiteral("RREO_");
    return QStringLiteral("%1%2_%3_%4_%5.pdf").arg(prefixo, Tipo).arg(CodigoEnt).arg(Num_Peri).arg(Num_Ano);
}

QString TGeraPDF::PacoteModelo(const QString &tipoArquivo, const QString &Tipo, int Num_Ano)
{
    const QString base = tipoArquivo == u"FUNDEB" ? QStringLiteral("RREO_FUNDEB_%1_%2") : QStringLiteral("RREO_%1_%2");
    return base.arg(Tipo).arg(Num_Ano) + QStringLiteral(".czip");
}

QString TGeraPDF::ExtraiModelo(TControleMetadados &Metadados, const QString &tipoArquivo, const QString &Tipo,
                               int Num_Ano)
{
    const QString pacote = PacoteModelo(tipoArquivo, Tipo, Num_Ano);
    Metadados.ExtraiConteudo(pacote);
    // The HTML file must bear the package's name: "RREO_Municipal_2020.czip" has to hold
    // "RREO_Municipal_2020.html".
    const QString html = QDir(Metadados.DirSaida()).filePath(QFileInfo(pacote).completeBaseName() + QStringLiteral(".html"));
    if (!QFileInfo::exists(html))
        LancaErro(QStringLiteral("O modelo do relatório %1 não foi encontrado no pacote %2."), QFileInfo(html).fileName(),
                  pacote);
    return html;
}

QString TGeraPDF::DiretorioDeclaracoes(int Num_Ano)
{
    return CaminhoGravacao(QStringLiteral("Arquivos_%1/").arg(Num_Ano));
}

// QSaveFile writes to a temporary file and puts it in place on commit. An exception or a failed
// flush before that drops the temporary file and leaves the old PDF as it was.
void TGeraPDF::GeraArquivoPDF(const TModeloRelatorio &Modelo, const QString &ArquivoPDF, const QString &Titulo)
{
    QSaveFile saida(ArquivoPDF);
    if (!saida.open(QIODevice::WriteOnly))
        LancaErro(QStringLiteral("Não foi possível gravar o arquivo %1: %2"), ArquivoPDF, saida.errorString());
    {
        // The inner block ends the document and the writer before the file is flushed and
        // committed. The document is declared after the writer so that it goes first, since its
        // layout points at the writer.
        QPdfWriter pdf(&saida);
        pdf.setResolution(PaginaRelatorio::Resolucao);
        pdf.setPageLayout(LayoutPagina());
        pdf.setTitle(Titulo);
        pdf.setCreator(QStringLiteral("Orvak"));
        std::unique_ptr<QTextDocument> doc = PaginaRelatorio::Documento(Modelo, &pdf);
        PaginaRelatorio::Desenha(*doc, pdf);
    }
    if (!saida.flush() || !saida.commit())
        LancaErro(QStringLiteral("Não foi possível gravar o arquivo %1: %2"), ArquivoPDF, saida.errorString());
}

QString TGeraPDF::Execute(const QString &ArquivoRelatorio, const QString &Tipo, int Num_Peri, int Num_Ano,
                          int CodigoEnt, const TItensRelatorio &Itens, const QString &tipoArquivo,
                          const QString &Diretorio, const QString &ArquivoLog, bool Silent)
{
    Etapa(QStringLiteral("Criando o XMLDoc"), ArquivoLog, Silent);
    RegistraLog(QStringLiteral("Configurando o nome do arquivo = ") + ArquivoRelatorio);
    TModeloRelatorio modelo = TModeloRelatorio::Le(ArquivoRelatorio);
    RegistraLog(QStringLiteral("Preenchendo o relatório com os itens do relatório"));
    modelo.Preenche(Itens);

    const QString nome = NomeArquivo(tipoArquivo, Tipo, CodigoEnt, Num_Peri, Num_Ano);
    RegistraLog(QStringLiteral("Nome do relatório = ") + nome);
    QString pasta = Diretorio.isEmpty() ? DiretorioDeclaracoes(Num_Ano) : Diretorio;
    if (!QDir().mkpath(pasta))
        LancaErro(QStringLiteral("Não foi possível criar a pasta %1."), pasta);
    const QString destino = QDir(pasta).filePath(nome);
    RegistraLog(QStringLiteral("Gravando o relatório = ") + destino);
    // Filling touches just elements under "body", so the title is the template's own. A template
    // without "head" or "title" gives an empty title, not an error.
    const QString titulo = modelo.Documento().documentElement().firstChildElement(QStringLiteral("head"))
                               .firstChildElement(QStringLiteral("title")).text();
    GeraArquivoPDF(modelo, destino, titulo);
    Etapa(QStringLiteral("Relatório gravado = ") + destino, ArquivoLog, Silent);
    return nome;
}

std::unique_ptr<TItensRelatorio> TGeraPDF::CriaItens(const QString &tipoArquivo, TValoresCalculados &ValoresCalculados,
                                                     const TDadosDeclaracaoResponsabilidade &Declaracao,
                                                     const QString &ArquivoLog, bool Silent)
{
    Etapa(QStringLiteral("Buscando os itens do relatório"), ArquivoLog, Silent);
    // This tests for "RREO" while the file and package names test for "FUNDEB", so tipoArquivo has
    // to be exactly one of these two for items and names to match.
    if (tipoArquivo == u"RREO")
        return std::make_unique<TItensRREO_Anexo_X_Mun>(ValoresCalculados, Declaracao, ArquivoLog, Silent);
    return std::make_unique<TItensRREO_FUNDEB_Mun>(ValoresCalculados, Declaracao, ArquivoLog, Silent);
}

QString TGeraPDF::Execute(const QString &ArquivoRelatorio, const QString &Tipo, int Num_Peri, int Num_Ano,
                          int CodigoEnt, TValoresCalculados &ValoresCalculados,
                          const TDadosDeclaracaoResponsabilidade &Declaracao, const QString &tipoArquivo,
                          const QString &Diretorio, const QString &ArquivoLog, bool Silent)
{
    const std::unique_ptr<TItensRelatorio> itens = CriaItens(tipoArquivo, ValoresCalculados, Declaracao, ArquivoLog, Silent);
    return Execute(ArquivoRelatorio, Tipo, Num_Peri, Num_Ano, CodigoEnt, *itens, tipoArquivo, Diretorio, ArquivoLog,
                   Silent);
}
