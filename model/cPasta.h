#pragma once

#include "common/Moeda.h"
#include "model/cNodo.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TPasta;
class TVariantGrid;
class TTabelasInfComp;
class IMetadadosPasta;
struct TLinhaPasta;
enum class TTabelaInfComplementar;

class TListaItem;
class TListaColuna;
class TListaAcumulador;
class TListaItemFormula;
class TListaCelula;

// An account row of a folder.
class TItem {
public:
    TItem() = default;

    // The display code: the first 11 characters of the stored code (10 in
    // 2005); empty without an owner list, folder or items.
    QString Cod_Exib() const;
    const QString &Cod_Exib_Extended() const { return FCodigo; }
    void SetCod_Exib(const QString &codigo);
    // The display code through the folder's mask.
    QString Cod_Exib_Formatado() const;

    int Cod_Item = -1;
    QString Nom_Item;
    QString Nom_Abrv;
    QString Des_Item;
    int Num_Orde = -1;
    int Num_Nive = -1;
    int Num_Help = 0;
    int Cod_Item_Pai = -1;
    // Text of the item in lists: the masked code, " - " and the name.
    QString TextoLista;

    TListaItem *Owner() const { return FOwner; }

private:
    friend class TListaItem;
    QString FCodigo;
    TListaItem *FOwner = nullptr;
};

class TColuna {
public:
    int Cod_Colu = -1;
    QString Nom_Colu;
    QString Idn_Clas;
    TListaColuna *Owner() const { return FOwner; }

private:
    friend class TListaColuna;
    TListaColuna *FOwner = nullptr;
};

class TItemFormula {
public:
    int Cod_Item = -1;
    QString Idn_Oper;  // "-" subtracts the item; any other text adds it
    TListaItemFormula *Owner() const { return FOwner; }

private:
    friend class TListaItemFormula;
    TListaItemFormula *FOwner = nullptr;
};

class TCelula {
public:
    int Cod_Colu = -1;
    int Cod_Item = -1;
    TListaCelula *Owner() const { return FOwner; }

private:
    friend class TListaCelula;
    TListaCelula *FOwner = nullptr;
};

class TListaItemFormula {
public:
    explicit TListaItemFormula(class TAcumulador *acumulador) : FAcumulador(acumulador) {}
    int Count() const { return int(FItens.size()); }
    TItemFormula *GetItemFormula(int index) const;
    int GetIndexOfItemFormula(int codItem) const;
    // Refuses a repeated item with an error box; returns the index or -1.
    int Insere(int index, std::unique_ptr<TItemFormula> item);
    int Adiciona(std::unique_ptr<TItemFormula> item) { return Insere(Count(), std::move(item)); }
    void LoadFromDatabase(const IMetadadosPasta &metadados, int codAcum);
    void Limpa() { FItens.clear(); }
    TAcumulador *Acumulador() const { return FAcumulador; }

private:
    TAcumulador *FAcumulador;
    std::vector<std::unique_ptr<TItemFormula>> FItens;
};

class TAcumulador {
public:
    TAcumulador() : ItensFormula(this) {}
    int Cod_Acum = -1;
    QString Nom_Acum;
    QString Des_Acum;
    TListaItemFormula ItensFormula;
    TListaAcumulador *Owner() const { return FOwner; }

private:
    friend class TListaAcumulador;
    TListaAcumulador *FOwner = nullptr;
};

class TListaItem {
public:
    explicit TListaItem(TPasta *pasta) : FPasta(pasta) {}
    TPasta *Pasta() const { return FPasta; }
    int Count() const { return int(FItens.size()); }
    TItem *GetItem(int index) const;
    int GetIndexOf(int codItem) const;
    // A text of the stored code's length (12; 11 in 2005) is compared with the
    // whole stored code, any other text with the display code.
    int GetIndexOfCodExib(const QString &codExib) const;
    bool GetIndexesOfCodExib(const QString &codExib, std::vector<int> &indexes) const;
    // The first item, from the top, whose display code begins with `prefixo`.
    int GetIndexOfCodExibIniciadoPor(const QString &prefixo) const;
    int GetIndexOfItemPai(int index) const;
    bool TemFilho(int index) const;
    int Insere(int index, std::unique_ptr<TItem> item, bool child);
    int Adiciona(std::unique_ptr<TItem> item, bool child = false) { return Insere(Count(), std::move(item), child); }
    void LoadFromDatabase(const IMetadadosPasta &metadados, int ano, int codPast);
    void Limpa();

    // Display-code length of the folder's year.
    int TamanhoCodigo() const;

private:
    friend class TItem;
    void Indexa() const;
    TPasta *FPasta;
    std::vector<std::unique_ptr<TItem>> FItens;
    mutable bool FIndexado = false;        // the two code indexes
    mutable bool FIndexadoChaves = false;  // the key index
    mutable QHash<QString, std::vector<int>> FPorCodigo;    // display code
    mutable QHash<QString, std::vector<int>> FPorCompleto;  // whole stored code
    mutable QHash<int, int> FPorChave;
};

class TListaColuna {
public:
    explicit TListaColuna(TPasta *pasta) : FPasta(pasta) {}
    TPasta *Pasta() const { return FPasta; }
    int Count() const { return int(FColunas.size()); }
    TColuna *GetColuna(int index) const;
    int GetIndexOfCodColu(int codColu) const;
    int GetIndexOfIdnClas(const QString &idnClas) const;
    int Insere(int index, std::unique_ptr<TColuna> coluna);
    int Adiciona(std::unique_ptr<TColuna> coluna) { return Insere(Count(), std::move(coluna)); }
    void LoadFromDatabase(const IMetadadosPasta &metadados, int ano, int codPast);
    void Limpa() { FColunas.clear(); }

private:
    TPasta *FPasta;
    std::vector<std::unique_ptr<TColuna>> FColunas;
};

class TListaAcumulador {
public:
    explicit TListaAcumulador(TPasta *pasta) : FPasta(pasta) {}
    TPasta *Pasta() const { return FPasta; }
    int Count() const { return int(FAcumuladores.size()); }
    TAcumulador *GetAcumulador(int index) const;
    // The last index with that code.
    int GetIndexOfCodAcum(int codAcum) const;
    int Insere(int index, std::unique_ptr<TAcumulador> acumulador);
    int Adiciona(std::unique_ptr<TAcumulador> acumulador) { return Insere(Count(), std::move(acumulador)); }
    void LoadFromDatabase(const IMetadadosPasta &metadados, int ano, int periodo, int codPast);
    void Limpa() { FAcumuladores.clear(); }

private:
    TPasta *FPasta;
    std::vector<std::unique_ptr<TAcumulador>> FAcumuladores;
};

class TListaCelula {
public:
    explicit TListaCelula(TPasta *pasta) : FPasta(pasta) {}
    TPasta *Pasta() const { return FPasta; }
    int Count() const { return int(FCelulas.size()); }
    TCelula *GetCelula(int index) const;
    int GetIndexOfCelula(int codItem, int codColu) const;
    int Insere(int index, std::unique_ptr<TCelula> celula);
    int Adiciona(std::unique_ptr<TCelula> celula) { return Insere(Count(), std::move(celula)); }
    void LoadFromDatabase(const IMetadadosPasta &metadados, int ano, int codPast);
    void Limpa() { FCelulas.clear(); FPorChave.clear(); }

private:
    TPasta *FPasta;
    std::vector<std::unique_ptr<TCelula>> FCelulas;
    QHash<quint64, int> FPorChave;
};

// The account search of a folder view: kind 0 by code, 1 by name.
struct TPesquisaItem {
    int Tipo = 0;
    QString Texto;
};

using TPlanilhaChangeEvent = std::function<void(TPasta *)>;

// A spreadsheet folder of the declaration tree. Its values live in the cells
// of its grid (`Planilha`), one number text a cell; every change of a cell
// runs the change chain.
class TPasta : public TNodo {
public:
    static const QString AvisoMagisterio;
    static const QString AvisoOutrosProfissionais;
    static const QString AvisoDespesaOrcada;

    // An empty folder: codes and numbers -1, type "E", display code shown.
    TPasta();
    TPasta(int num_Ano, int num_Peri, int cod_Past, int cod_Grup, const QString &cod_Exib, const QString &cod_Subf,
           bool idn_Exib_Codi, const QString &nom_Past, const QString &nom_Abrv, const QString &idn_Desp_Rece,
           const QString &idn_Dire_Indi, const QString &idn_Tipo_Past, const QString &idn_Clas, int num_Nive,
           int num_Orde, const QString &des_Avis_Entr, const QDate &dat_Incl);
    // The folder of a metadata row, for a tree's year and period.
    static std::unique_ptr<TPasta> DaLinha(const TLinhaPasta &linha, int ano, int periodo, IDonoNodo *arvore);
    ~TPasta() override;

    // Caption fields; setting one recomputes the node's caption.
    const QString &Cod_Exib() const { return FCod_Exib; }
    void SetCod_Exib(const QString &v) { FCod_Exib = v; AtualizaTexto(); }
    bool Idn_Exib_Codi() const { return FIdn_Exib_Codi; }
    void SetIdn_Exib_Codi(bool v) { FIdn_Exib_Codi = v; AtualizaTexto(); }
    const QString &Nom_Abrv() const { return FNom_Abrv; }
    void SetNom_Abrv(const QString &v) { FNom_Abrv = v; AtualizaTexto(); }
    const QString &Nom_Past() const { return FNom_Past; }
    void SetNom_Past(const QString &v) { FNom_Past = v; AtualizaTexto(); }
    const QString &Des_Avis_Entr() const { return FDes_Avis_Entr; }
    void SetDes_Avis_Entr(const QString &v) { FDes_Avis_Entr = v; }

    bool ExibeNomeItem() const { return FExibeNomeItem; }
    // Adds or removes the account-name column of the grid (only on a change).
    void SetExibeNomeItem(bool exibe);

    const QString &Idn_Tipo_Past() const { return FIdn_Tipo_Past; }
    // Setting type "I" creates the six tables.
    void SetIdn_Tipo_Past(const QString &tipo);
    const QString &Idn_Clas() const { return FIdn_Clas; }
    void SetIdn_Clas(const QString &clas);

    bool Preenchida() const { return FPreenchida; }
    TArvore *Arvore() const { return FArvore ? FArvore->Arvore() : nullptr; }
    void SetArvore(IDonoNodo *arvore) { FArvore = arvore; }

    TPlanilhaChangeEvent OnPlanilhaChange;
    TPesquisaItem PesquisaItem;

    int Num_Ano = -1;
    int Num_Peri = -1;
    int Cod_Past = -1;
    int Cod_Grup = -1;
    QString Cod_Subf;
    QString Idn_Dire_Indi;
    QString Idn_Desp_Rece;
    int Num_Orde = -1;
    QString Des_Avis_Desp_Orc;
    QDate Dat_Incl;

    TListaItem Itens;
    TListaColuna Colunas;
    TListaAcumulador Acumuladores;
    TListaCelula CelInibidas;
    bool ListasPlanilhaCarregadas() const { return FListasCarregadas; }

    // The grid of values and the last accepted text of every cell (null
    // for types without a spreadsheet).
    TVariantGrid *Planilha() const { return FPlanilha.get(); }
    TVariantGrid *OldValues() const { return FOldValues.get(); }
    int ColunasFixas() const { return FExibeNomeItem ? 2 : 1; }

    // Types with a spreadsheet: "E", "C", "N".
    bool TemPlanilha() const;

    // Loads the four lists once from the tree's metadata and builds the grid.
    void CarregaListasPlanilha();
    void CarregaListasPlanilha(const IMetadadosPasta &metadados);
    // Loads the four lists only, for a folder that values are checked
    // against before it is shown, if ever: `InicializaPlanilha` then builds
    // its grid (`CarregaListasPlanilha` no longer does).
    void CarregaListas(const IMetadadosPasta &metadados);
    void LimpaListasPlanilha();
    // Builds the grid from the lists and marks the read-only cells.
    void InicializaPlanilha(bool processoIndicador = false);

    // Values by item, accumulator and column index (0-based list positions).
    // `SetItemValue` raises EErro, changing nothing, for a text `RecusaValor` refuses.
    QString GetItemText(int indiceColuna, int indiceItem) const;
    TMoeda GetItemValue(int indiceColuna, int indiceItem) const;
    void SetItemValue(int indiceColuna, int indiceItem, const QString &valor, bool atualizaDependentes = true);
    // Many item cells at once, in their order, leaving the folder as many
    // `SetItemValue` calls would (ancestors, accumulators, complementary
    // sums, filled flag, the tree's changed flag) with the grid signalling
    // once and one `OnPlanilhaChange`. Every text is checked first: one that
    // is refused raises EErro as `SetItemValue` does and nothing is written.
    // `Aceitos`: every text is already the cell text `RecusaValor` gave for
    // its cell, and is written as it stands.
    struct TValorCelula {
        int Coluna;
        int Item;
        QString Texto;
    };
    void EscreveValores(const std::vector<TValorCelula> &celulas, bool Aceitos = false);
    TMoeda GetAcumuladorValue(int indiceColuna, int indiceAcumulador) const;
    void SetAcumuladorValue(int indiceColuna, int indiceAcumulador, const QString &valor);
    void CalculaAcumuladores();
    void LimpaPlanilha();

    // Whether an item row is read-only in the grid.
    bool LinhaSomenteLeitura(int indiceItem) const;
    bool CelulaInibida(int indiceColuna, int indiceItem) const;
    // Whether the user types a cell's values: an editable leaf cell of a row
    // the row-unlock table does not name (those may carry computed values).
    bool CelulaDigitavel(int indiceColuna, int indiceItem) const;
    // Why `SetItemValue` refuses a text for a cell, empty when it takes it
    // (then `texto` gets the cell text): the grid's reading of a number, and
    // in a cell the user types into, no sign and at most 13 integer digits.
    QString RecusaValor(int indiceColuna, int indiceItem, const QString &valor, QString *texto = nullptr) const;

    // Complementary information (types "N" and "I").
    void InicializaSomatoriosDespesas(TMoeda somaDifEmpePagoProprias, TMoeda somaDifEmpePagoFundeb);
    TMoeda SomaDifEmpePagoProprias() const { return FSomaDifProprias; }
    TMoeda SomaDifEmpePagoFundeb() const { return FSomaDifFundeb; }
    void AtualizarSomatoriosInfCompl(const QString &codExibLinhaAlterada);
    TTabelasInfComp *TabelasInfComp() const { return FTabelas.get(); }
    TVariantGrid *GetTabelaInfComplementar(TTabelaInfComplementar tabela) const;
    TMoeda GetInfComplementarValue(TTabelaInfComplementar tabela, int indiceColuna, int indiceLinha) const;
    int GetInfCompNumLinhas(TTabelaInfComplementar tabela) const;
    int GetInfCompNumColunas(TTabelaInfComplementar tabela) const;

    // Reads a cell text as money: thousand separators dropped, empty is 0,
    // a text that is not a number is 0.
    static TMoeda LeValor(QStringView texto);
    // The plain text of a value: no thousand separators, no trailing zero decimals.
    static QString TextoGeral(TMoeda valor);
    // A code through a mask of "9" positions and literals; stops where the code ends.
    static QString AplicaMascara(QStringView codigo, QStringView mascara);

private:
    void AtualizaTexto();
    void CriaPlanilha();
    void ConectaPlanilha();
    void ConectaTabelas();
    // The chain after a change of a cell (grid coordinates).
    void AlteracaoCelula(int col, int row, const QString &texto);
    // Writes an item cell of the grid; during a bulk write its value is
    // noted at once (the grid signals only at the end).
    void GravaCelula(int col, int row, const QString &texto);
    // The same for a text known to read as `valor`.
    void GravaCelula(int col, int row, const QString &texto, TMoeda valor);
    bool CelulaDeItem(int indiceColuna, int indiceItem) const;
    QString MensagemRecusa(int indiceColuna, int indiceItem, const QString &recusa) const;
    // Passes a change of an item cell up to its ancestors; returns in
    // `alteradas` every item whose value the change reached.
    void AtualizaAncestrais(int indiceItem, int indiceColuna, TMoeda antigo, std::vector<int> &alteradas);
    // The same for a bulk write of leaves: each change is noted on the
    // parent, and the parents of a column are worked out once at the end.
    void AnotaAncestral(int indiceItem, int indiceColuna, TMoeda antigo);
    // Writes a parent (grid column `col`) after a child went from `antigo` to
    // `novo`; false when its text stays as it was.
    bool AtualizaPai(int p, int col, TMoeda antigo, TMoeda novo);
    void AtualizaAncestraisAdiados(int indiceColuna);
    // Recomputes, in one column, the accumulators whose terms hold one of `itens`.
    void AtualizaAcumuladores(int indiceColuna, const std::vector<int> &itens);
    void CalculaAcumulador(int indiceAcumulador, int indiceColuna);
    void AtualizaPreenchida();
    void CelulaAlterada(int col, int row);
    void MarcaNaoZero(int col, int row);
    void NotaValor(int indiceItem, int indiceColuna, TMoeda valor);
    void RecontaNaoZero();
    void PreencheLinhas();
    void ResolveFormulas();
    bool ExisteDesbloqueioLinha(const QString &codExib) const;
    TMoeda ValorInfCompl(const QString &cod) const;
    void EscreveInfCompl(const QString &cod, TMoeda valor, bool duasCasas);

    QString FCod_Exib;
    bool FIdn_Exib_Codi = true;
    bool FExibeNomeItem = false;
    QString FNom_Abrv;
    QString FNom_Past;
    QString FDes_Avis_Entr;
    QString FIdn_Tipo_Past;
    QString FIdn_Clas;
    bool FPreenchida = false;
    IDonoNodo *FArvore = nullptr;
    bool FListasCarregadas = false;
    TMoeda FSomaDifProprias;
    TMoeda FSomaDifFundeb;
    std::unique_ptr<TVariantGrid> FPlanilha;
    std::unique_ptr<TVariantGrid> FOldValues;
    std::unique_ptr<TTabelasInfComp> FTabelas;
    // Item rows x value columns: the value of each cell, and whether it is not zero.
    std::vector<TMoeda> FValores;
    std::vector<unsigned char> FNaoZero;
    int FContaNaoZero = 0;
    // Per accumulator, its terms found in the folder; per item, the
    // accumulators whose terms hold it.
    struct TTermo {
        int Item;
        bool Subtrai;
    };
    std::vector<std::vector<TTermo>> FTermos;
    std::vector<std::vector<int>> FAcumuladoresDoItem;
    std::vector<unsigned> FMarcaAcumulador;
    unsigned FRodadaAcumuladores = 0;
    std::vector<int> FAlteradas;
    // Value cells changed outside the chain since the accumulators were
    // computed, and where the last one is: when a cell other than the
    // chain's own changed, the chain computes every accumulator.
    bool FNaCadeia = false;
    // Inside `EscreveValores`: the chain leaves the accumulators, the flags
    // and the notices to its end.
    bool FEmLote = false;
    // The grid's values were just counted (the end of `InicializaPlanilha`).
    bool FContagemFeita = false;
    // In such a write of leaves: per item and column, the change its
    // children passed up and whether it is still to be worked out.
    bool FAncestraisAdiados = false;
    std::vector<TMoeda> FVariacoes;
    std::vector<unsigned char> FPendentes;
    std::vector<unsigned char> FColunasPendentes;
    int FAlteracoesFora = 0;
    int FColunaFora = -1, FLinhaFora = -1;
    // Per item: its parent's index; per parent: its children.
    std::vector<int> FPai;
    std::vector<std::vector<int>> FFilhos;
};
