#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

// Rows of the folder-metadata tables as the tree and its folders read them.
struct TLinhaPasta {
    int Num_Ano = 0;
    int Cod_Past = 0;
    std::optional<int> Cod_Grup;
    QString Cod_Exib;
    QString Cod_Subf;
    QString Idn_Exib_Codi;
    QString Nom_Past;
    QString Nom_Abrv;
    QString Idn_Desp_Rece;
    QString Idn_Dire_Indi;
    QString Idn_Tipo_Past;
    QString Idn_Clas;
    int Num_Nive = 0;
    int Num_Orde = 0;
    QString Des_Avis_Entr;
};

struct TLinhaItem {
    int Num_Ano = 0;
    int Cod_Past = 0;
    int Cod_Item = 0;
    QString Cod_Exib;
    int Num_Orde = 0;
    int Num_Nive = 0;
    int Num_Help = 0;
    int Cod_Item_Pai = 0;  // 0 for a top row (a null reads 0)
};

struct TLinhaNomeItem {
    QString Nom_Item;
    QString Nom_Abrv;
    QString Des_Item;
};

struct TLinhaColuna {
    int Num_Ano = 0;
    int Cod_Past = 0;
    int Cod_Colu = 0;
    QString Nom_Colu;
    int Num_Orde = 0;
    QString Idn_Clas;
};

struct TLinhaAcumulador {
    int Num_Ano = 0;
    int Num_Peri = 0;
    int Cod_Past = 0;
    int Cod_Acum = 0;
    QString Nom_Acum;
    QString Des_Acum;
    int Num_Orde = 0;
};

struct TLinhaFormula {
    int Cod_Acum = 0;
    QString Idn_Oper;
    int Cod_Item = 0;
    int Num_Orde = 0;
};

struct TLinhaCelula {
    int Num_Ano = 0;
    int Cod_Past = 0;
    int Cod_Item = 0;
    int Cod_Colu = 0;
};

struct TLinhaDesbloqueio {
    int Num_Ano = 0;
    int Num_Peri = 0;
    int Cod_UF = 0;
    int Cod_Muni = 0;
    QString Cod_Exib;
};

// What the tree and its folders ask of the folder-metadata tables. Every
// answer is in the tables' order-number order (folders: order number, then name).
class IMetadadosPasta {
public:
    virtual ~IMetadadosPasta() = default;
    virtual std::vector<TLinhaPasta> Pastas(const QString &idnDireIndi, int ano) const = 0;
    virtual std::vector<TLinhaItem> Itens(int ano, int codPast) const = 0;
    virtual TLinhaNomeItem NomeItem(int codItem) const = 0;
    virtual std::vector<TLinhaColuna> Colunas(int ano, int codPast) const = 0;
    virtual std::vector<TLinhaAcumulador> Acumuladores(int ano, int periodo, int codPast) const = 0;
    virtual std::vector<TLinhaFormula> Formula(int codAcum) const = 0;
    virtual std::vector<TLinhaCelula> CelulasInibidas(int ano, int codPast) const = 0;
    // False when the row-unlock table has no file.
    virtual bool TemDesbloqueio() const = 0;
    virtual bool ExisteDesbloqueio(int ano, int periodo, int codUf, int codMuni, const QString &codExib) const = 0;
};

// The folder metadata held in memory, filled row by row or from the store's
// source tables (one tab-separated file per table).
class TMetadadosPastaMemoria : public IMetadadosPasta {
public:
    void AdicionaPasta(const TLinhaPasta &l) { FPastas.push_back(l); FOrdenado = false; }
    void AdicionaItem(const TLinhaItem &l) { FItens[l.Cod_Past].push_back(l); FOrdenado = false; }
    void AdicionaNome(int codItem, const TLinhaNomeItem &nome) { FNomes.insert(codItem, nome); }
    void AdicionaColuna(const TLinhaColuna &l) { FColunas[l.Cod_Past].push_back(l); FOrdenado = false; }
    void AdicionaAcumulador(const TLinhaAcumulador &l) { FAcumuladores[l.Cod_Past].push_back(l); FOrdenado = false; }
    void AdicionaFormula(const TLinhaFormula &l) { FFormulas[l.Cod_Acum].push_back(l); FOrdenado = false; }
    void AdicionaCelula(const TLinhaCelula &l) { FCelulas[l.Cod_Past].push_back(l); }
    void AdicionaDesbloqueio(const TLinhaDesbloqueio &l) { FDesbloqueios.push_back(l); FTemDesbloqueio = true; }
    void SetTemDesbloqueio(bool tem) { FTemDesbloqueio = tem; }

    // Reads ME_Pasta, ME_Pasta_Item, ME_Item, ME_Pasta_Coluna, ME_Pasta_Acumulador,
    // ME_Acum_Formula and ME_Pasta_CelInib (and ME_Desbloqueio_Linhas when
    // present) from `pasta`. Raises EErro on a missing or malformed table.
    void CarregaFontes(const QString &pasta);

    std::vector<TLinhaPasta> Pastas(const QString &idnDireIndi, int ano) const override;
    std::vector<TLinhaItem> Itens(int ano, int codPast) const override;
    TLinhaNomeItem NomeItem(int codItem) const override;
    std::vector<TLinhaColuna> Colunas(int ano, int codPast) const override;
    std::vector<TLinhaAcumulador> Acumuladores(int ano, int periodo, int codPast) const override;
    std::vector<TLinhaFormula> Formula(int codAcum) const override;
    std::vector<TLinhaCelula> CelulasInibidas(int ano, int codPast) const override;
    bool TemDesbloqueio() const override { return FTemDesbloqueio; }
    bool ExisteDesbloqueio(int ano, int periodo, int codUf, int codMuni, const QString &codExib) const override;

private:
    void Ordena() const;

    mutable std::vector<TLinhaPasta> FPastas;
    mutable QHash<int, std::vector<TLinhaItem>> FItens;
    QHash<int, TLinhaNomeItem> FNomes;
    mutable QHash<int, std::vector<TLinhaColuna>> FColunas;
    mutable QHash<int, std::vector<TLinhaAcumulador>> FAcumuladores;
    mutable QHash<int, std::vector<TLinhaFormula>> FFormulas;
    QHash<int, std::vector<TLinhaCelula>> FCelulas;
    std::vector<TLinhaDesbloqueio> FDesbloqueios;
    bool FTemDesbloqueio = false;
    mutable bool FOrdenado = true;
};
