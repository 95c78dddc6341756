#pragma once

#include "common/Moeda.h"
#include "reports/RelatorioBandas.h"

#include <QString>
#include <vector>

class TTabela;
class TValorIndicadores;
class TConfiguracaoSistema;

// One line of the indicator report.
struct TLinhaIndicador {
    QString Cod_Exib;
    QString Nome;
    QString Valor;  // formatted by the indicator's value type
};

// A value by its type's first letter: "I" the number, "M" "R$ " before it,
// "P" " %" after it; any other type (or none) an empty cell.
QString TextoValorIndicador(const QString &TipoValor, TMoeda Valor);

// One line per row of the indicator table ("COD_GRUP_INDI;COD_INDI" order),
// valued by the first record of the same code; a code without a record
// prints an empty value. The table's own order is put back afterwards.
std::vector<TLinhaIndicador> LinhasIndicadores(TTabela &Indicadores, const TValorIndicadores &Valores);

// A4 portrait: code, name (wrapped) and value.
TRelatorioBandas MontaRelIndicadores(const QString &Municipio, const QString &UF,
                                     const TConfiguracaoSistema &Configuracao,
                                     const std::vector<TLinhaIndicador> &Linhas);
