#pragma once

class TRelatorio;

// Prints a report at once on the default printer (bPrint) or shows its
// preview modally. Without a printer the user is told so and nothing prints.
void ImprimeOuVisualiza(const TRelatorio &Relatorio, bool bPrint);
