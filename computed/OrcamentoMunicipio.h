#pragma once

#include "common/Moeda.h"

#include <QString>
#include <vector>

class TdtmGeral;

// One row of the budget tables of a state: budgeted revenue ("RO_Municipio",
// `Codigo` is the account's display code) or budgeted expense
// ("DO_Municipio", `Codigo` is the budget line, "98" to "2322").
struct TLinhaOrcamento {
    int Num_Ano = 0;
    int Num_Peri = 0;
    int Cod_UF = 0;
    int Cod_Muni = 0;
    QString Codigo;
    QString Idn_Clas;
    TMoeda Valor;
};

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
