/*
 * Sends a finished report to the modal preview or straight to the default printer.
 */
#include "reports/ui/ImprimeRelatorio.h"

#include "common/Interacao.h"
#include "common/Relatorio.h"
#include "common/ui/PreviewReport.h"

#include <QPrinter>
#include <QPrinterInfo>

void ImprimeOuVisualiza(const TRelatorio &Relatorio, bool bPrint)
{
    if (!bPrint) {
        VisualizaRelModal(Relatorio);
        return;
    }
    // Checked only when printing, so the preview, and saving as PDF from it, works without a
    // printer.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        MostraMensagemErro(QStringLiteral("Nenhuma impressora está instalada. Instale uma impressora ou visualize o "
                                          "relatório para salvá-lo em PDF."));
        return;
    }
    QPrinter impressora(QPrinterInfo::defaultPrinter());
    // The printer has its own page setup, so the report's orientation is copied before printing.
    impressora.setPageOrientation(Relatorio.Layout().orientation());
    // Pages count from 0: a report of three pages prints 0 to 2.
    Relatorio.Imprime(impressora, 0, Relatorio.PageCount() - 1);
}
