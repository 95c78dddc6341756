#pragma once

#include "common/Moeda.h"
#include "reports/RelatorioBandas.h"

#include <QString>
#include <array>
#include <vector>

class TVariantGrid;

// One printed line of the education-function statement.
struct TLinhaDemonstrativoFuncao {
    QString Rotulo;
    std::array<TMoeda, 3> Valores{};  // committed, liquidated, paid
    bool Total = false;
};

// The statement grid's rows after its header, the rows whose four cells are
// all empty left out; the grid's last row is the total.
std::vector<TLinhaDemonstrativoFuncao> LinhasDemonstrativoFuncao(const TVariantGrid &Planilha);

TRelatorioBandas MontaRelDemonstrativoFuncaoEducacao(const QString &UF, const QString &Municipio, int Ano,
                                                     const std::vector<TLinhaDemonstrativoFuncao> &Linhas);
