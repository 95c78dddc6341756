#pragma once

#include "common/Moeda.h"
#include "common/Tipos.h"
#include "computed/OrcamentoMunicipio.h"
#include "model/DadosGerais.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"

#include <QString>
#include <memory>
#include <vector>

class TPasta;
class TValoresCalculados_Mun;
class TDadosDeclaracao;
class TCentralDados;

// The fully filled sample declaration: the tree of the sample store's folders
// (direct administration and one institution), every entry folder and the
// complementary information filled with deterministic values, the
// consolidated folders consolidated from them, the six tables of the type-"I"
// folders, the entity's reference data
// (Bragança Paulista, SP), its budget rows and the general-data totals.
// A typed value depends only on the folder, the account and the column, or
// follows another account of the folder (a deduction, a contribution); the
// figures that close the accounts (the FUNDEB transfer, folder 99, the
// complementary information, the reference values and the general-data
// totals) follow the filled folders, so that the sample passes the checks
// a plausible city's declaration passes.
class TDeclaracaoAmostra {
public:
    enum class TPreenchimento {
        Completo,    // every writable cell, the consolidated folders too
        Digitaveis,  // only the cells a spreadsheet import takes; nothing consolidated
    };

    static constexpr int Cod_UF = 35;
    static constexpr int Cod_Muni = 350760;

    // Period 6 of a bimonthly 2020 (the year's last: indicators in "DE").
    explicit TDeclaracaoAmostra(int Periodo = 6, TPreenchimento Preenchimento = TPreenchimento::Completo);
    TDeclaracaoAmostra(const TDeclaracaoAmostra &) = delete;
    TDeclaracaoAmostra &operator=(const TDeclaracaoAmostra &) = delete;

    TMetadadosPastaMemoria Metadados;
    TConfiguracaoSistema Configuracao;
    TArvore Arvore;
    TDadosGerais DadosGerais;
    std::vector<TLinhaOrcamento> ReceitasOrcadas;
    std::vector<TLinhaOrcamento> DespesasOrcadas;

    // A computed-value service over the tree with the consolidated folders,
    // the budget and the general data set.
    std::unique_ptr<TValoresCalculados_Mun> Valores();
    std::unique_ptr<TOrcamentoMemoria> Orcamento() const;

    // The entry pages as the municipality's staff fills them: the four
    // persons in charge, the consolidated administration, the totals of the
    // general data, the rectifying choice and the responsibility statement.
    void PreencheDadosDeclaracao(TDadosDeclaracao &Dados) const;

    // The staff pay of the year as monthly totals: what the FUNDEB folders
    // pay their active professionals, the 60% and the 40% parts.
    std::unique_ptr<TCentralDados> CentralDados();

    // The folder with that code (the direct administration's first), or null.
    TPasta *Pasta(int Cod_Past) const;
    // Every folder of the tree, in node order.
    std::vector<TPasta *> Pastas() const;

    // The value the builder types into a cell.
    static TMoeda ValorCelula(const TPasta &Pasta, int IndiceItem, const QString &ClasseColuna);

private:
    void Preenche(TPreenchimento Preenchimento);
    // The numeric cells of the six tables of a folder of type "I".
    static void PreencheTabelas(TPasta &Pasta);
    void Consolida();
    // The FUNDEB transfer from the fund's expense.
    void AjustaReceitaFundeb();
    // Folder 99, the complementary information and the balances on record.
    void AjustaRepasses();
};
