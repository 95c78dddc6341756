#pragma once

#include "store/DadosReferencia.h"

#include "common/Moeda.h"

#include <QString>
#include <vector>

class TdtmGeral;

// Where the computed values read the budget of the municipality. The rows are
// read once and indexed by the reader, so an implementation only lists them.
class IOrcamentoMunicipio {
public:
    virtual ~IOrcamentoMunicipio() = default;
    virtual std::vector<TLinhaOrcamento> ReceitasOrcadas() const = 0;
    virtual std::vector<TLinhaOrcamento> DespesasOrcadas() const = 0;
};

// Budget rows held in memory (tests, and callers that already hold the rows).
class TOrcamentoMemoria : public IOrcamentoMunicipio {
public:
    std::vector<TLinhaOrcamento> Receitas;
    std::vector<TLinhaOrcamento> Despesas;
    std::vector<TLinhaOrcamento> ReceitasOrcadas() const override { return Receitas; }
    std::vector<TLinhaOrcamento> DespesasOrcadas() const override { return Despesas; }
};

// The budget tables of one state through the reference-data module: each list
// loads the state's table ("RO_Municipio" / "DO_Municipio" + state
// abbreviation) and copies its rows. Values are rounded to four decimals, the
// codes are kept whole whatever width the table declares.
class TOrcamentoDtmGeral : public IOrcamentoMunicipio {
public:
    TOrcamentoDtmGeral(TdtmGeral &Geral, const QString &Sig_UF, int Cod_Muni);
    std::vector<TLinhaOrcamento> ReceitasOrcadas() const override;
    std::vector<TLinhaOrcamento> DespesasOrcadas() const override;

private:
    TdtmGeral &FGeral;
    QString FSig_UF;
    int FCod_Muni;
};
