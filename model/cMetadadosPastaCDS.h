#pragma once

#include "model/cMetadadosPasta.h"

#include <QHash>
#include <QSet>
#include <QString>

class TdtmClassesCDS;
class TTabela;

// The folder metadata read from the store's tables of the data module, in
// each table's order; every table's filter is left as it was. The folder table
// is read afresh for every request and closed afterwards; the other tables are
// opened and read whole on first use, and read again when the module binds
// them to another file.
class TMetadadosPastaCDS : public IMetadadosPasta {
public:
    explicit TMetadadosPastaCDS(TdtmClassesCDS &dados);
    ~TMetadadosPastaCDS() override;

    std::vector<TLinhaPasta> Pastas(const QString &idnDireIndi, int ano) const override;
    std::vector<TLinhaItem> Itens(int ano, int codPast) const override;
    TLinhaNomeItem NomeItem(int codItem) const override;
    std::vector<TLinhaColuna> Colunas(int ano, int codPast) const override;
    std::vector<TLinhaAcumulador> Acumuladores(int ano, int periodo, int codPast) const override;
    std::vector<TLinhaFormula> Formula(int codAcum) const override;
    std::vector<TLinhaCelula> CelulasInibidas(int ano, int codPast) const override;
    bool TemDesbloqueio() const override;
    bool ExisteDesbloqueio(int ano, int periodo, int codUf, int codMuni, const QString &codExib) const override;

private:
    // Opens the table, or reads it again when it is bound to another file;
    // `reaberta` tells whether it was read now.
    TTabela &Abre(TTabela &tabela, bool *reaberta = nullptr) const;
    bool Aberta(const TTabela &tabela) const;

    TdtmClassesCDS &FDados;
    mutable QHash<const TTabela *, QString> FArquivoLido;  // the file each open table was read from
    // The rows of each table read whole, by the keys they are asked by.
    mutable QHash<quint64, std::vector<TLinhaItem>> FItens;
    mutable QHash<int, TLinhaNomeItem> FNomes;
    mutable QHash<quint64, std::vector<TLinhaColuna>> FColunas;
    mutable QHash<quint64, std::vector<TLinhaAcumulador>> FAcumuladores;
    mutable QHash<int, std::vector<TLinhaFormula>> FFormulas;
    mutable QHash<quint64, std::vector<TLinhaCelula>> FCelulas;
    // Field position of the row-unlock table, read once a row.
    mutable int FCampoExibDesbloqueio = -1;
    // Its rows as keys, when its fields are of the kinds that allow it.
    mutable bool FDesbloqueiosPorConjunto = false;
    mutable QSet<QString> FDesbloqueios;
};
