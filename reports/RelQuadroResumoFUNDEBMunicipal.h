#pragma once

#include "common/Moeda.h"
#include "reports/RelatorioBandas.h"

#include <QString>
#include <vector>

class TArvore;
class TConfiguracaoSistema;

// The FUNDEB expense cross table: the personnel expense of the FUNDEB
// sheets, gross less its deductions, by subfunction (rows) and level of
// education (columns), for the 40 % and the 60 % shares, with a total column.
struct TQuadroResumoFUNDEB {
    struct TColuna {
        QString Chave;   // "361-F", "3651-F" (day care), "3652-F" (pre-school)
        QString Titulo;
    };
    struct TLinha {
        QString Codigo;  // the subfunction
        QString Titulo;
        std::vector<TMoeda> Valores;  // one per column
        TMoeda Total;                 // the sum of the row's columns
    };
    std::vector<TColuna> Colunas;  // in key order
    std::vector<TLinha> Linhas40;
    std::vector<TLinha> Linhas60;
    std::vector<TMoeda> Total40, Total60;  // per column
    TMoeda TotalGeral40, TotalGeral60;

    // The column key of a FUNDEB sheet: subfunction and class; for
    // subfunction 365, "3651-" (Num_Orde 127 to 143) or "3652-" (145 to 161),
    // and "365-" outside both.
    static QString ChaveColuna(const QString &Cod_Subf, const QString &Idn_Clas, int Num_Orde);
    static QString TituloColuna(const QString &Chave);
};

// Computes the table over the FUNDEB sheets of the tree (leaf expense entry
// folders of class "F", display code other than "306"); only filled sheets
// count, in the column of the phase class (the main window passes "DL").
TQuadroResumoFUNDEB CalculaQuadroResumoFUNDEB(TArvore &Arvore, const QString &FaseDespesa = QStringLiteral("DL"));

// A4 landscape; as many columns as fit per page group, the total column last.
TRelatorioBandas MontaRelQuadroResumoFUNDEB(const QString &UF, const QString &Municipio,
                                            const TConfiguracaoSistema &Configuracao, const TQuadroResumoFUNDEB &Quadro);
