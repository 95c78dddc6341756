#pragma once

#include "common/Moeda.h"
#include "model/cDadosFormulario.h"

#include <array>
#include <memory>
#include <vector>

class TVariantGrid;
class TArvore;
class IMetadadosPasta;

// What the statement reads of one leaf expense folder: its codes and the
// values of its grid by the folder's own item and column positions.
class IPastaDemonstrativo {
public:
    virtual ~IPastaDemonstrativo() = default;
    virtual QString Cod_Exib() const = 0;
    virtual QString Cod_Subf() const = 0;
    virtual QString Idn_Clas() const = 0;
    virtual int Num_Orde() const = 0;
    // Position of the folder's column of a class ("DE", "DL", "DP"); -1 when none.
    virtual int IndiceColuna(const QString &Classe) const = 0;
    // The item's value in a column; 0 when either is missing.
    virtual TMoeda ValorItem(int Item, int Coluna) const = 0;
    // The value in a column of the last accumulator whose Cod_Acum is 3; 0
    // when there is none.
    virtual TMoeda ValorAcumulador3(int Coluna) const = 0;
};

// The statement's one field: its grid (a finding names a cell of it).
enum class TCampoDemonstrativoFuncaoEducacao { Planilha };

// The education-function statement of the consolidated administration: a
// grid of subfunctions by committed, liquidated and paid expense. Its grid is
// the statement's storage.
class TDadosDemonstrativoFuncaoEducacao : public TDadosFormulario {
public:
    static constexpr int LinhasLivres = 5;
    static constexpr int LinhasCalculadas = 29;
    static constexpr int LinhaEducacaoInfantil = 19;
    static constexpr int LinhaInativos = 29;

    TDadosDemonstrativoFuncaoEducacao();
    ~TDadosDemonstrativoFuncaoEducacao() override;

    // The 29 labels of the computed rows, in row order.
    static const QStringList &RotulosPadrao();
    static QString TextoAviso();
    static QString Titulo() { return QStringLiteral("Função: 12 (Educação)"); }

    // The item names of the metadata folder "Demonstrativo da Função
    // Educação" of the year, in item order; empty when there is none.
    static QStringList RotulosDosMetadados(const IMetadadosPasta &Metadados, int Ano);
    // Row labels of the statement's metadata folder, in item order.
    void InicializaLista(const QStringList &Rotulos);
    const QStringList &ListaItens() const { return FListaItens; }

    // Empties the cells and lays the grid out again: labels, free rows,
    // total row; then recomputes the total and signals a change.
    void Limpa();

    TVariantGrid &Planilha() { return *FPlanilha; }
    const TVariantGrid &Planilha() const { return *FPlanilha; }
    int LinhaTotal() const;
    bool LinhaLivre(int Linha) const;

    // A cell as money; 0 when it is empty or not a number.
    TMoeda Valor(int Coluna, int Linha) const;
    void SetValor(int Coluna, int Linha, TMoeda Valor);

    // Recomputes rows 1 to 29 from the leaf expense folders given in tree
    // order, then the total row. The free rows keep what was typed.
    void CalculaDemonstrativoFuncaoEducacao(const std::vector<const IPastaDemonstrativo *> &Pastas);
    // The same over the tree: every leaf expense entry folder in tree order
    // (lists loaded as needed).
    void CalculaDemonstrativoFuncaoEducacao(TArvore &Arvore);
    // The last row: the sum of the rows above it, row 19 left out.
    void CalculaTotalDespesaConsolidadaSubfuncao();

    // The row a folder's values go to (1 to 29; 29 is "Inativos").
    int LinhaDaPasta(const IPastaDemonstrativo &Pasta) const;
    // Whether a folder takes part: an expense entry folder ("D", "E") without
    // children whose display code is not "99".
    static bool PastaEntra(const QString &Idn_Desp_Rece, const QString &Idn_Tipo_Past, const QString &Cod_Exib,
                           bool TemFilho);

    // Retirement and pension pay taken out of the rows, by statement column 1 to 3.
    TMoeda ValorContaAposentadoria(int Coluna) const { return FAposentadoria[std::size_t(Coluna)]; }
    TMoeda ValorContaPensoes(int Coluna) const { return FPensoes[std::size_t(Coluna)]; }

private:
    void EdicaoCelula();
    // Rows 1 to this hold labels: the label list, at least the computed rows.
    int LinhasRotulo() const;

    std::unique_ptr<TVariantGrid> FPlanilha;
    QStringList FListaItens;
    std::array<TMoeda, 4> FAposentadoria{};
    std::array<TMoeda, 4> FPensoes{};
};
