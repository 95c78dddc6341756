/*
 * Builds one report from the finding groups and either prints it at once or shows it in a modal
 * preview.
 */
#include "validation/ui/RelCriticas.h"

#include "common/ui/PreviewReport.h"
#include "validation/RelatorioCriticas.h"

#include <QPrinter>

void TfrmRelCriticas::Execute(const TGruposCriticas &GruposCriticas, const QString &Municipio, const QString &UF,
                              int Ano, bool bImprimir, QWidget *parent)
{
    const TRelatorio relatorio = GeraRelatorioCriticas(MontaDadosRelCriticas(GruposCriticas, Municipio, UF, Ano));
    if (bImprimir) {
        // Never shown on this path; the form only lends its Imprime to draw onto the printer.
        TfrmPreviewReport preview(relatorio, parent);
        QPrinter impressora(QPrinter::HighResolution);
        preview.Imprime(impressora);
        return;
    }
    VisualizaRelModal(relatorio);
}
