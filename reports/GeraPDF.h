#pragma once

#include <QString>
#include <memory>

class QPageLayout;
class QPagedPaintDevice;
class QTextDocument;
class TControleMetadados;
class TDadosDeclaracaoResponsabilidade;
class TItensRelatorio;
class TModeloRelatorio;
class TValoresCalculados;

// Page geometry of the statements: A4 portrait at a fixed 96 units per
// inch, 10 mm margins, so the same data breaks pages the same way on every
// machine whatever its screen.
namespace PaginaRelatorio {
constexpr int Resolucao = 96;
// A document of the filled template: the report fonts (EErro when
// missing), no remote or outside resources; laid out for `Dispositivo` when
// given, else for the screen.
std::unique_ptr<QTextDocument> Documento(const TModeloRelatorio &Modelo, QPagedPaintDevice *Dispositivo = nullptr);
// A4 portrait, 10 mm margins.
QPageLayout Layout();
// Lays the document out on the device's page (its paper, margins and
// resolution) and paints every page; EErro when the device cannot be painted.
void Desenha(QTextDocument &Documento, QPagedPaintDevice &Dispositivo);
}  // namespace PaginaRelatorio

// Fills a statement template with its items and writes it as PDF into the
// declarations folder.
class TGeraPDF {
public:
    // "RREO_" (or "RREO_FUNDEB_" for "FUNDEB") + Tipo + "_" + entity + "_" +
    // period + "_" + year + ".pdf".
    static QString NomeArquivo(const QString &tipoArquivo, const QString &Tipo, int CodigoEnt, int Num_Peri,
                               int Num_Ano);
    // The store package of a statement's template: "RREO_Municipal_2020.czip"
    // for "RREO", "RREO_FUNDEB_Municipal_2020.czip" for "FUNDEB".
    static QString PacoteModelo(const QString &tipoArquivo, const QString &Tipo, int Num_Ano);
    // Extracts the template from the store into its output folder and
    // returns the path of its ".html" file; EErro when it is missing.
    static QString ExtraiModelo(TControleMetadados &Metadados, const QString &tipoArquivo, const QString &Tipo,
                                int Num_Ano);
    // The declarations folder of a year.
    static QString DiretorioDeclaracoes(int Num_Ano);

    // Reads the template (never writes it), fills it, renders it and writes
    // the PDF into `Diretorio` (the declarations folder of the year when
    // empty) through a save-and-rename, so an older file of the name stays
    // whole when anything fails. Returns the bare file name. Every failure
    // raises EErro with the reason.
    QString Execute(const QString &ArquivoRelatorio, const QString &Tipo, int Num_Peri, int Num_Ano, int CodigoEnt,
                    const TItensRelatorio &Itens, const QString &tipoArquivo, const QString &Diretorio = {},
                    const QString &ArquivoLog = {}, bool Silent = true);

    // The items of a statement: the annex for "RREO", the FUNDEB statement otherwise.
    static std::unique_ptr<TItensRelatorio> CriaItens(const QString &tipoArquivo, TValoresCalculados &ValoresCalculados,
                                                      const TDadosDeclaracaoResponsabilidade &Declaracao,
                                                      const QString &ArquivoLog = {}, bool Silent = true);
    // The same, with the items of the statement computed first.
    QString Execute(const QString &ArquivoRelatorio, const QString &Tipo, int Num_Peri, int Num_Ano, int CodigoEnt,
                    TValoresCalculados &ValoresCalculados, const TDadosDeclaracaoResponsabilidade &Declaracao,
                    const QString &tipoArquivo, const QString &Diretorio = {}, const QString &ArquivoLog = {},
                    bool Silent = true);

    // Renders a filled template into a PDF file; EErro on failure.
    static void GeraArquivoPDF(const TModeloRelatorio &Modelo, const QString &ArquivoPDF, const QString &Titulo);
};
