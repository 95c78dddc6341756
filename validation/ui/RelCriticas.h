#pragma once

#include <QString>

class QWidget;
class TGruposCriticas;

// The printed findings report.
class TfrmRelCriticas {
public:
    // Builds the report; prints it on the default printer when bImprimir,
    // else shows it in the preview window.
    static void Execute(const TGruposCriticas &GruposCriticas, const QString &Municipio, const QString &UF, int Ano,
                        bool bImprimir, QWidget *parent = nullptr);
};
