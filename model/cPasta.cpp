/*
 * Holds one folder of the declaration: its lists of items, columns, accumulators and inhibited
 * cells, and the grid or tables with its values. The lists come from the metadata,
 * InicializaPlanilha shapes the grid from them, and ResolveFormulas turns item keys into row
 * indexes. A changed cell then goes through AlteracaoCelula, which updates parents, accumulators
 * and complementary sums. That chain relies on FOldValues holding the grid's former texts and on
 * FValores caching the parsed numbers by item and column, so both must follow the grid.
 * EscreveValores runs the same chain for many cells in one batch.
 */
#include "model/cPasta.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"

#include "common/Interacao.h"
#include "common/VariantGrid.h"
#include "model/cMetadadosPasta.h"
#include "model/cTabelasInfComp.h"

#include <QScopedValueRollback>
#include <QSet>
#include <algorithm>
#include <utility>

namespace {

const QString Vazio;
const QString MensagemValorRecusado = QStringLiteral("Valor recusado na planilha \"%1\", conta %2, coluna \"%3\": %4.");

// These three kinds keep their values in the pair FPlanilha and FOldValues; kind "I" uses FTabelas
// instead, and other kinds hold no values.
bool EhTipoPlanilha(const QString &t)
{
    return t == QLatin1String("E") || t == QLatin1String("C") || t == QLatin1String("N");
}

QString SemMilhar(QString v)
{
    // Every dot goes, so "1.234,56" becomes "1234,56"; the decimal mark of the text has to be
    // something other than a dot.
    v.remove(u'.');
    return v;
}

}  // namespace

// ---------------------------------------------------------------- items

QString TItem::Cod_Exib() const
{
    // The code length depends on the folder's year, so an item outside a folder has no code to
    // show.
    if (!FOwner || !FOwner->Pasta() || FOwner->Count() == 0)
        return {};
    // A longer FCodigo keeps its tail, which is cut only for display and which the full-code index
    // still tells apart.
    return FCodigo.left(FOwner->TamanhoCodigo());
}

void TItem::SetCod_Exib(const QString &codigo)
{
    // Only the code index goes stale here; the index by Cod_Item does not read the code and stays
    // valid.
    FCodigo = codigo;
    if (FOwner)
        FOwner->FIndexado = false;
}

QString TItem::Cod_Exib_Formatado() const
{
    const bool temPasta = FOwner && FOwner->Pasta();
    const QStringView codigo =
        temPasta && FOwner->Count() > 0 ? QStringView(FCodigo).left(FOwner->TamanhoCodigo()) : QStringView();
    if (!temPasta)
        return codigo.toString();
    const QString &tipo = FOwner->Pasta()->Idn_Tipo_Past();
    if (tipo == QLatin1String("E") || tipo == QLatin1String("C"))
        return TPasta::AplicaMascara(codigo, u"9.99.99.99.99.99");
    if (tipo == QLatin1String("N")) {
        // Level and length choose the mask: at level 1 "12" becomes "1.2" and "171" becomes
        // "17.1", while at level 2 "411" becomes "4.1.1" and "1651" becomes "16.5.1". Other levels
        // show the plain code.
        if (Num_Nive == 1)
            return TPasta::AplicaMascara(codigo, codigo.size() == 2 ? u"9.99" : u"99.99");
        if (Num_Nive == 2)
            return TPasta::AplicaMascara(codigo, codigo.size() == 3 ? u"9.9.9" : u"99.9.9");
    }
    return codigo.toString();
}

// Decides how much of a code counts for display and lookup: 10 characters in 2005, 11 in other
// years and also when the list has no folder.
int TListaItem::TamanhoCodigo() const { return FPasta && FPasta->Num_Ano == 2005 ? 10 : 11; }

TItem *TListaItem::GetItem(int index) const
{
    return index >= 0 && index < Count() ? FItens[index].get() : nullptr;
}

// Runs on the first code lookup after a change. Indexes are added in list order, so the front of
// each vector is the first item with that code.
void TListaItem::Indexa() const
{
    if (FIndexado)
        return;
    FPorCodigo.clear();
    FPorCompleto.clear();
    const int n = TamanhoCodigo();
    for (int i = 0; i < Count(); ++i) {
        const TItem &it = *FItens[i];
        // Items whose codes differ only past the shown length share one entry here and have
        // separate ones in FPorCompleto.
        FPorCodigo[it.FCodigo.left(n)].push_back(i);
        FPorCompleto[it.FCodigo].push_back(i);
    }
    FIndexado = true;
}

int TListaItem::GetIndexOf(int codItem) const
{
    // The keys apart from the codes: reading a file looks items up by key only.
    if (!FIndexadoChaves) {
        // The map is rebuilt only after Insere or Limpa, so an item needs its final Cod_Item
        // before it enters the list.
        FPorChave.clear();
        FPorChave.reserve(Count());
        // From the last item up, so that a repeated key keeps its first item.
        for (int i = Count() - 1; i >= 0; --i)
            FPorChave.insert(FItens[i]->Cod_Item, i);
        FIndexadoChaves = true;
    }
    return FPorChave.value(codItem, -1);
}

bool TListaItem::GetIndexesOfCodExib(const QString &codExib, std::vector<int> &indexes) const
{
    Indexa();
    // Cleared before the search, so a code that is not found leaves the caller an empty vector and
    // not its former contents.
    indexes.clear();
    // One character beyond the shown length means a full code: with a length of 11, a 12-character
    // text is looked up in FPorCompleto and a text of another length in FPorCodigo.
    const auto &mapa = codExib.size() == TamanhoCodigo() + 1 ? FPorCompleto : FPorCodigo;
    auto it = mapa.constFind(codExib);
    if (it != mapa.constEnd())
        indexes = *it;
    return !indexes.empty();
}

int TListaItem::GetIndexOfCodExib(const QString &codExib) const
{
    Indexa();
    const auto &mapa = codExib.size() == TamanhoCodigo() + 1 ? FPorCompleto : FPorCodigo;
    auto it = mapa.constFind(codExib);
    return it == mapa.constEnd() ? -1 : it->front();
}

int TListaItem::GetIndexOfCodExibIniciadoPor(const QString &prefixo) const
{
    // The maps cannot answer a prefix search, so the list is walked and the first match in list
    // order wins. Codes are cut to the shown length first, so a longer prefix matches nothing.
    const int n = TamanhoCodigo();
    for (int i = 0; i < Count(); ++i)
        if (QStringView(FItens[i]->FCodigo).left(n).startsWith(prefixo))
            return i;
    return -1;
}

// Looks only upward, because a parent stands before its children, and takes the nearest item with
// the parent's key. A result is therefore smaller than index, which the deferred parent updates
// depend on. Parent keys 0 and -1 mean there is no parent.
int TListaItem::GetIndexOfItemPai(int index) const
{
    const TItem *it = GetItem(index);
    if (!it || it->Cod_Item_Pai == 0 || it->Cod_Item_Pai == -1)
        return -1;
    for (int i = index - 1; i >= 0; --i)
        if (FItens[i]->Cod_Item == it->Cod_Item_Pai)
            return i;
    return -1;
}

bool TListaItem::TemFilho(int index) const
{
    // The list is in tree order, so a first child can only be the very next item: levels 1, 2 give
    // true for the first of them, levels 2, 2 give false, and the last item has no child.
    return index >= 0 && index + 1 < Count() && FItens[index + 1]->Num_Nive > FItens[index]->Num_Nive;
}

// Takes ownership and returns the final index, or -1 for a null item. An index outside 0 to
// Count() appends.
int TListaItem::Insere(int index, std::unique_ptr<TItem> item, bool child)
{
    if (!item)
        return -1;
    if (index < 0 || index > Count())
        index = Count();
    item->FOwner = this;
    const TItem *antes = index > 0 ? FItens[index - 1].get() : nullptr;
    // Level -1 means not set: after a level 2 item a child gets 3 and a sibling 2, and an item put
    // at the front gets 0.
    if (item->Num_Nive == -1)
        item->Num_Nive = antes ? antes->Num_Nive + (child ? 1 : 0) : 0;
    // Top-level items have parent key 0. A key of -1 is filled from the item above: that item's
    // own key for a child, its parent's key for a sibling.
    if (item->Num_Nive == 0)
        item->Cod_Item_Pai = 0;
    else if (item->Cod_Item_Pai == -1 && antes)
        item->Cod_Item_Pai = child ? antes->Cod_Item : antes->Cod_Item_Pai;
    TItem *novo = item.get();
    FItens.insert(FItens.begin() + index, std::move(item));
    // Read only after the insertion: Cod_Exib_Formatado gives an empty code while the list is
    // empty, so the first item would otherwise lose its code in TextoLista.
    const QString codigo = novo->Cod_Exib_Formatado();
    novo->TextoLista = codigo.isEmpty() ? novo->Nom_Item : codigo + QStringLiteral(" - ") + novo->Nom_Item;
    // The deeper rows that follow now belong to the new item. Put at level 1 before rows of levels
    // 2, 3, 2, 1, it becomes the parent of both level 2 rows; the level 3 row keeps its parent and
    // the level 1 row ends the walk.
    if (index + 1 < Count())
        for (int i = index + 1; i < Count() && FItens[i]->Num_Nive > novo->Num_Nive; ++i)
            if (FItens[i]->Num_Nive == novo->Num_Nive + 1)
                FItens[i]->Cod_Item_Pai = novo->Cod_Item;
    FIndexado = FIndexadoChaves = false;
    return index;
}

void TListaItem::LoadFromDatabase(const IMetadadosPasta &metadados, int ano, int codPast)
{
    // Levels and parent keys come ready from the metadata, so its row order has to place parents
    // ahead of their children; TemFilho and GetIndexOfItemPai read the hierarchy from that order.
    for (const TLinhaItem &l : metadados.Itens(ano, codPast)) {
        auto it = std::make_unique<TItem>();
        it->Cod_Item = l.Cod_Item;
        it->FCodigo = l.Cod_Exib;
        it->Num_Orde = l.Num_Orde;
        it->Num_Nive = l.Num_Nive;
        it->Num_Help = l.Num_Help;
        it->Cod_Item_Pai = l.Cod_Item_Pai;
        const TLinhaNomeItem nome = metadados.NomeItem(l.Cod_Item);
        it->Nom_Item = nome.Nom_Item;
        it->Nom_Abrv = nome.Nom_Abrv;
        it->Des_Item = nome.Des_Item;
        Adiciona(std::move(it));
    }
}

void TListaItem::Limpa()
{
    // Destroys the items, which ends the life of pointers taken from GetItem. Row indexes kept in
    // FPai, FFilhos and FTermos stop being valid too and are cleared by LimpaListasPlanilha.
    FItens.clear();
    FIndexado = FIndexadoChaves = false;
}

// ---------------------------------------------------------------- columns, accumulators, cells

TColuna *TListaColuna::GetColuna(int index) const
{
    return index >= 0 && index < Count() ? FColunas[index].get() : nullptr;
}

int TListaColuna::GetIndexOfCodColu(int codColu) const
{
    for (int i = 0; i < Count(); ++i)
        if (FColunas[i]->Cod_Colu == codColu)
            return i;
    return -1;
}

int TListaColuna::GetIndexOfIdnClas(const QString &idnClas) const
{
    for (int i = 0; i < Count(); ++i)
        if (FColunas[i]->Idn_Clas == idnClas)
            return i;
    return -1;
}

int TListaColuna::Insere(int index, std::unique_ptr<TColuna> coluna)
{
    if (!coluna)
        return -1;
    // Cod_Colu has to stay unique, as inhibited cells are matched to columns by it. A refused
    // column is reported and does not enter the list.
    if (GetIndexOfCodColu(coluna->Cod_Colu) >= 0) {
        MostraMensagemErro(QStringLiteral("Esta coluna já existe na pasta!"));
        return -1;
    }
    if (index < 0 || index > Count())
        index = Count();
    coluna->FOwner = this;
    FColunas.insert(FColunas.begin() + index, std::move(coluna));
    return index;
}

void TListaColuna::LoadFromDatabase(const IMetadadosPasta &metadados, int ano, int codPast)
{
    for (const TLinhaColuna &l : metadados.Colunas(ano, codPast)) {
        auto c = std::make_unique<TColuna>();
        c->Cod_Colu = l.Cod_Colu;
        c->Nom_Colu = l.Nom_Colu;
        c->Idn_Clas = l.Idn_Clas;
        Adiciona(std::move(c));
    }
}

TItemFormula *TListaItemFormula::GetItemFormula(int index) const
{
    return index >= 0 && index < Count() ? FItens[index].get() : nullptr;
}

int TListaItemFormula::GetIndexOfItemFormula(int codItem) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItens[i]->Cod_Item == codItem)
            return i;
    return -1;
}

int TListaItemFormula::Insere(int index, std::unique_ptr<TItemFormula> item)
{
    if (!item)
        return -1;
    // An item may enter a formula once; a second term for it is refused, not merged, even if it
    // has the other sign.
    if (GetIndexOfItemFormula(item->Cod_Item) >= 0) {
        MostraMensagemErro(QStringLiteral("Este item já existe na fórmula do acumulador!"));
        return -1;
    }
    if (index < 0 || index > Count())
        index = Count();
    item->FOwner = this;
    FItens.insert(FItens.begin() + index, std::move(item));
    return index;
}

void TListaItemFormula::LoadFromDatabase(const IMetadadosPasta &metadados, int codAcum)
{
    for (const TLinhaFormula &l : metadados.Formula(codAcum)) {
        auto f = std::make_unique<TItemFormula>();
        f->Cod_Item = l.Cod_Item;
        // Only the first character is kept, so ResolveFormulas can compare the operator with a
        // plain "-".
        f->Idn_Oper = l.Idn_Oper.left(1);
        Adiciona(std::move(f));
    }
}

TAcumulador *TListaAcumulador::GetAcumulador(int index) const
{
    return index >= 0 && index < Count() ? FAcumuladores[index].get() : nullptr;
}

int TListaAcumulador::GetIndexOfCodAcum(int codAcum) const
{
    // Searched from the end, so of accumulators sharing a code the last one is found; Insere keeps
    // the names apart, not the codes.
    for (int i = Count() - 1; i >= 0; --i)
        if (FAcumuladores[i]->Cod_Acum == codAcum)
            return i;
    return -1;
}

int TListaAcumulador::Insere(int index, std::unique_ptr<TAcumulador> acumulador)
{
    if (!acumulador)
        return -1;
    for (const auto &a : FAcumuladores)
        if (a->Nom_Acum == acumulador->Nom_Acum) {
            MostraMensagemErro(QStringLiteral("Este acumulador já existe na pasta!"));
            return -1;
        }
    if (index < 0 || index > Count())
        index = Count();
    acumulador->FOwner = this;
    FAcumuladores.insert(FAcumuladores.begin() + index, std::move(acumulador));
    return index;
}

void TListaAcumulador::LoadFromDatabase(const IMetadadosPasta &metadados, int ano, int periodo, int codPast)
{
    for (const TLinhaAcumulador &l : metadados.Acumuladores(ano, periodo, codPast)) {
        auto a = std::make_unique<TAcumulador>();
        a->Cod_Acum = l.Cod_Acum;
        a->Nom_Acum = l.Nom_Acum.trimmed();
        a->Des_Acum = l.Des_Acum.trimmed();
        TAcumulador *acum = a.get();
        // After the move the list owns the accumulator or has refused it, so acum may be used only
        // when Adiciona returns an index.
        if (Adiciona(std::move(a)) >= 0)
            acum->ItensFormula.LoadFromDatabase(metadados, acum->Cod_Acum);
    }
}

TCelula *TListaCelula::GetCelula(int index) const
{
    return index >= 0 && index < Count() ? FCelulas[index].get() : nullptr;
}

int TListaCelula::GetIndexOfCelula(int codItem, int codColu) const
{
    // Item key in the high 32 bits, column key in the low ones: item 5 with column 3 gives 5 *
    // 2^32 + 3. Going through quint32 keeps a negative column key from spreading its sign over the
    // item's half. Insere has to build the same key.
    return FPorChave.value((quint64(quint32(codItem)) << 32) | quint32(codColu), -1);
}

int TListaCelula::Insere(int index, std::unique_ptr<TCelula> celula)
{
    if (!celula)
        return -1;
    if (GetIndexOfCelula(celula->Cod_Item, celula->Cod_Colu) >= 0) {
        MostraMensagemErro(QStringLiteral("Esta célula já está inibida na pasta!"));
        return -1;
    }
    if (index < 0 || index > Count())
        index = Count();
    celula->FOwner = this;
    FCelulas.insert(FCelulas.begin() + index, std::move(celula));
    // An insertion shifts the indexes of the cells behind it, so the whole map is built again.
    // Each insertion costs a pass over the list.
    FPorChave.clear();
    for (int i = 0; i < Count(); ++i)
        FPorChave.insert((quint64(quint32(FCelulas[i]->Cod_Item)) << 32) | quint32(FCelulas[i]->Cod_Colu), i);
    return index;
}

void TListaCelula::LoadFromDatabase(const IMetadadosPasta &metadados, int ano, int codPast)
{
    for (const TLinhaCelula &l : metadados.CelulasInibidas(ano, codPast)) {
        auto c = std::make_unique<TCelula>();
        c->Cod_Colu = l.Cod_Colu;
        c->Cod_Item = l.Cod_Item;
        Adiciona(std::move(c));
    }
}

// ---------------------------------------------------------------- folder

const QString TPasta::AvisoMagisterio =
    QStringLiteral("Esta conta refere-se à remuneração dos profissionais do magistério em efetivo exercício.");
const QString TPasta::AvisoOutrosProfissionais = QStringLiteral(
    "Esta conta refere-se as despesas diversas consideradas como de manutenção e desenvolvimento do ensino.");
const QString TPasta::AvisoDespesaOrcada = QStringLiteral(
    "Caso o seu município não disponha do detalhamento de Despesa Orçada por subelemento informe em Outras Despesas.");

TPasta::TPasta() : Itens(this), Colunas(this), Acumuladores(this), CelInibidas(this)
{
    SetTipo(TTipoNodo::tnPasta);
    // Creates the grid pair, so even a default-built folder has one before its lists are loaded.
    SetIdn_Tipo_Past(QStringLiteral("E"));
    AtualizaTexto();
}

TPasta::TPasta(int num_Ano, int num_Peri, int cod_Past, int cod_Grup, const QString &cod_Exib, const QString &cod_Subf,
               bool idn_Exib_Codi, const QString &nom_Past, const QString &nom_Abrv, const QString &idn_Desp_Rece,
               const QString &idn_Dire_Indi, const QString &idn_Tipo_Past, const QString &idn_Clas, int num_Nive,
               int num_Orde, const QString &des_Avis_Entr, const QDate &dat_Incl)
    : TPasta()
{
    Num_Ano = num_Ano;
    Num_Peri = num_Peri;
    Cod_Past = cod_Past;
    Cod_Grup = cod_Grup;
    FCod_Exib = cod_Exib;
    Cod_Subf = cod_Subf;
    FIdn_Exib_Codi = idn_Exib_Codi;
    FNom_Past = nom_Past;
    FNom_Abrv = nom_Abrv;
    Idn_Desp_Rece = idn_Desp_Rece;
    Idn_Dire_Indi = idn_Dire_Indi;
    FIdn_Clas = idn_Clas;
    SetNum_Nive(num_Nive);
    Num_Orde = num_Orde;
    FDes_Avis_Entr = des_Avis_Entr;
    Dat_Incl = dat_Incl;
    // Set after the other fields because kind "I" lays out its tables from FIdn_Clas and Num_Ano.
    // The delegated constructor has already made an "E" grid, which "E", "C" and "N" go on using
    // and other kinds discard here.
    SetIdn_Tipo_Past(idn_Tipo_Past);
    AtualizaTexto();
}

std::unique_ptr<TPasta> TPasta::DaLinha(const TLinhaPasta &l, int ano, int periodo, IDonoNodo *arvore)
{
    // A row without a group gets Cod_Grup -1. The tree is set only after construction, so the
    // constructor's own steps run without one.
    auto p = std::make_unique<TPasta>(ano, periodo, l.Cod_Past, l.Cod_Grup.value_or(-1), l.Cod_Exib, l.Cod_Subf,
                                      l.Idn_Exib_Codi == QLatin1String("S"), l.Nom_Past, l.Nom_Abrv, l.Idn_Desp_Rece,
                                      l.Idn_Dire_Indi, l.Idn_Tipo_Past, l.Idn_Clas, l.Num_Nive, l.Num_Orde,
                                      l.Des_Avis_Entr, QDate(2003, 1, 1));
    p->SetArvore(arvore);
    return p;
}

TPasta::~TPasta() = default;

void TPasta::AtualizaTexto()
{
    // The abbreviated name wins when there is one. With the code flag on, code "12" and name
    // "Ensino" give "12 - Ensino"; an empty code leaves no stray dash.
    const QString &nome = FNom_Abrv.isEmpty() ? FNom_Past : FNom_Abrv;
    SetTexto(FIdn_Exib_Codi && !FCod_Exib.isEmpty() ? FCod_Exib + QStringLiteral(" - ") + nome : nome);
}

bool TPasta::TemPlanilha() const { return EhTipoPlanilha(FIdn_Tipo_Past); }

// Keeps one kind of storage at a time: tables for "I", the grid pair for "E", "C" and "N", nothing
// for the rest. Leaving a storage destroys its values, so pointers to the grid or to a table must
// not be kept across a change of kind.
void TPasta::SetIdn_Tipo_Past(const QString &tipo)
{
    FIdn_Tipo_Past = tipo;
    if (tipo == QLatin1String("I")) {
        FPlanilha.reset();
        FOldValues.reset();
        FTabelas = std::make_unique<TTabelasInfComp>();
        FTabelas->Inicializa_Planilhas(FIdn_Clas, Num_Ano);
        ConectaTabelas();
    } else {
        FTabelas.reset();
        if (EhTipoPlanilha(tipo))
            CriaPlanilha();
        else {
            FPlanilha.reset();
            FOldValues.reset();
        }
    }
}

void TPasta::SetIdn_Clas(const QString &clas)
{
    // The tables are laid out by class, so a new class initialises them again and the filled flag
    // is worked out anew. Setting the same class leaves the tables alone.
    const bool mudou = clas != FIdn_Clas;
    FIdn_Clas = clas;
    if (mudou && FTabelas) {
        FTabelas->Inicializa_Planilhas(FIdn_Clas, Num_Ano);
        AtualizaPreenchida();
    }
}

void TPasta::CriaPlanilha()
{
    // A switch among "E", "C" and "N" keeps the grid, its values and its connections; connecting
    // again would run each handler twice.
    if (FPlanilha)
        return;
    FPlanilha = std::make_unique<TVariantGrid>();
    FOldValues = std::make_unique<TVariantGrid>();
    FPlanilha->SetEmptyText(QString());
    ConectaPlanilha();
}

void TPasta::ConectaPlanilha()
{
    // The grid is both sender and context, so the connections end with it, and as the folder owns
    // the grid the captured this outlives them. EditText starts the change chain, while
    // CellChanged only keeps the cached numbers and the count of outside changes up to date.
    QObject::connect(FPlanilha.get(), &TVariantGrid::EditText, FPlanilha.get(),
                     [this](int col, int row, const QString &texto) { AlteracaoCelula(col, row, texto); });
    QObject::connect(FPlanilha.get(), &TVariantGrid::CellChanged, FPlanilha.get(),
                     [this](int col, int row) { CelulaAlterada(col, row); });
    // A reset does not tell which cells changed, so all values are read again unless the code that
    // wrote them has already updated FValores.
    QObject::connect(FPlanilha.get(), &TVariantGrid::GridReset, FPlanilha.get(), [this] {
        // A bulk write notes every value as it writes it.
        if (!FEmLote && !FContagemFeita)
            RecontaNaoZero();
    });
}

void TPasta::ConectaTabelas()
{
    // Table cells have no parents or accumulators to update here: an edit marks the data as
    // changed, tells the listener and refreshes the filled flag.
    for (int i = 0; i < TTabelasInfComp::NumeroTabelas; ++i)
        QObject::connect(FTabelas->Tabela(i), &TVariantGrid::EditText, FTabelas->Tabela(i), [this](int, int, const QString &) {
            if (FArvore)
                FArvore->SetDataChanged(true);
            if (OnPlanilhaChange)
                OnPlanilhaChange(this);
            AtualizaPreenchida();
        });
}

void TPasta::CarregaListasPlanilha()
{
    // Without a tree or metadata nothing is loaded and the flag stays false, so a later call tries
    // again. Once loaded, further calls cost nothing.
    if (FListasCarregadas || !TemPlanilha())
        return;
    if (FArvore && FArvore->Metadados())
        CarregaListasPlanilha(*FArvore->Metadados());
}

void TPasta::CarregaListasPlanilha(const IMetadadosPasta &metadados)
{
    if (FListasCarregadas || !TemPlanilha())
        return;
    CarregaListas(metadados);
    InicializaPlanilha(false);
}

void TPasta::CarregaListas(const IMetadadosPasta &metadados)
{
    // Loads the lists without shaping the grid. CarregaListasPlanilha returns at once after this,
    // so a caller has to run InicializaPlanilha itself before it writes values.
    if (FListasCarregadas || !TemPlanilha())
        return;
    Itens.LoadFromDatabase(metadados, Num_Ano, Cod_Past);
    Colunas.LoadFromDatabase(metadados, Num_Ano, Cod_Past);
    Acumuladores.LoadFromDatabase(metadados, Num_Ano, Num_Peri, Cod_Past);
    CelInibidas.LoadFromDatabase(metadados, Num_Ano, Cod_Past);
    FListasCarregadas = true;
}

void TPasta::LimpaListasPlanilha()
{
    if (!TemPlanilha())
        return;
    const TLoteGrade lote(*FPlanilha), loteAntigos(*FOldValues);
    // The lists are emptied before the values, so the recount inside LimpaPlanilha already finds
    // no items. The typed values are lost as well, and the cleared flag allows a fresh load.
    Itens.Limpa();
    Colunas.Limpa();
    Acumuladores.Limpa();
    CelInibidas.Limpa();
    FListasCarregadas = false;
    LimpaPlanilha();
    FPlanilha->SetSize(1, 1);
    FOldValues->SetSize(1, 1);
    // These hold indexes into the lists just emptied and would point past their ends.
    FPai.clear();
    FFilhos.clear();
    FTermos.clear();
    FAcumuladoresDoItem.clear();
    RecontaNaoZero();
}

// A 9 in the mask takes the next character of the code and anything else is copied as it stands,
// until the code runs out. "3190" with "9.99.99" gives "3.19.0", and "319" gives "3.19" with no
// dot at the end. Characters the mask has no room for are dropped.
QString TPasta::AplicaMascara(QStringView codigo, QStringView mascara)
{
    QString r(mascara.size(), Qt::Uninitialized);
    QChar *d = r.data();
    qsizetype c = 0, n = 0;
    for (QChar m : mascara) {
        if (c >= codigo.size())
            break;
        d[n++] = m == u'9' ? codigo[c++] : m;
    }
    r.truncate(n);
    return r;
}

bool TPasta::ExisteDesbloqueioLinha(const QString &codExib) const
{
    // When the metadata has no unlocks at all, the lookup by year, period, state, municipality and
    // code is not made for each row.
    if (!FArvore || !FArvore->Metadados() || !FArvore->Metadados()->TemDesbloqueio())
        return false;
    return FArvore->Metadados()->ExisteDesbloqueio(Num_Ano, Num_Peri, FArvore->Cod_UF(), FArvore->Cod_Muni(), codExib);
}

void TPasta::PreencheLinhas()
{
    // Item i sits in row i + 1, below the headings, and accumulator j in row Itens.Count() + j +
    // 1. The whole class converts indexes to rows this way.
    const int fixas = ColunasFixas();
    TVariantGrid &g = *FPlanilha;
    for (int i = 0; i < Itens.Count(); ++i) {
        const TItem *it = Itens.GetItem(i);
        const QString codigo = it->Cod_Exib_Formatado();
        // Level 2 gives 6 + 12 = 18 spaces; the max keeps an unset level of -1 at the base indent
        // of 6.
        const qsizetype recuo = 6 + 6 * std::max(0, it->Num_Nive);
        QString texto(recuo + codigo.size(), Qt::Uninitialized);
        std::fill_n(texto.data(), recuo, QChar(u' '));
        std::copy_n(codigo.constData(), codigo.size(), texto.data() + recuo);
        g.SetCells(0, i + 1, texto);
        if (fixas == 2)
            g.SetCells(1, i + 1, it->Nom_Abrv.isEmpty() ? it->Nom_Item : it->Nom_Abrv);
    }
    for (int j = 0; j < Acumuladores.Count(); ++j) {
        const int row = Itens.Count() + j + 1;
        g.SetCells(0, row, QString());
        if (fixas == 2)
            g.SetCells(1, row, QString(6, u' ') + Acumuladores.GetAcumulador(j)->Nom_Acum);
    }
}

// Turns item keys into list indexes once, so the change chain need not search. It has to run again
// whenever items, accumulators or formulas change. A term for an item the folder does not have is
// dropped and adds nothing.
void TPasta::ResolveFormulas()
{
    FTermos.assign(Acumuladores.Count(), {});
    FAcumuladoresDoItem.assign(Itens.Count(), {});
    FMarcaAcumulador.assign(Acumuladores.Count(), 0);
    for (int j = 0; j < Acumuladores.Count(); ++j) {
        const TListaItemFormula &f = Acumuladores.GetAcumulador(j)->ItensFormula;
        for (int t = 0; t < f.Count(); ++t) {
            const int i = Itens.GetIndexOf(f.GetItemFormula(t)->Cod_Item);
            if (i < 0)
                continue;
            // A "-" subtracts; a term with another operator, or with none, adds.
            FTermos[j].push_back({i, f.GetItemFormula(t)->Idn_Oper == QLatin1String("-")});
            // j only grows, so a look at the last entry is enough to list an accumulator once per
            // item.
            if (FAcumuladoresDoItem[i].empty() || FAcumuladoresDoItem[i].back() != j)
                FAcumuladoresDoItem[i].push_back(j);
        }
    }
    FPai.assign(Itens.Count(), -1);
    FFilhos.assign(Itens.Count(), {});
    for (int i = 0; i < Itens.Count(); ++i) {
        // A parent's index is below its child's, so following FPai upward ends at -1, the mark of
        // an item without a parent.
        FPai[i] = Itens.GetIndexOfItemPai(i);
        if (FPai[i] >= 0)
            FFilhos[FPai[i]].push_back(i);
    }
}

// Shapes the grid from the loaded lists: size, headings, row captions, number formats, read-only
// and inhibited marks. It may run again on a filled grid and then carries the values over.
// processoIndicador matters only for row "6" of an "N" folder.
void TPasta::InicializaPlanilha(bool processoIndicador)
{
    if (!FPlanilha)
        return;
    ResolveFormulas();
    TVariantGrid &g = *FPlanilha;
    // Without items or columns there is nothing to show, so both grids shrink to a single cell and
    // the recount leaves the folder unfilled.
    if (Itens.Count() == 0 || Colunas.Count() == 0) {
        g.SetSize(1, 1);
        FOldValues->SetSize(1, 1);
        RecontaNaoZero();
        return;
    }
    // The counts made at the end stand for the reset the batch signals then.
    const QScopedValueRollback<bool> contada(FContagemFeita, false);
    // Declared after the rollback so that the batches end first: the reset they signal still finds
    // FContagemFeita true and skips a second recount, and only then does the flag go back to
    // false.
    const TLoteGrade lote(g), loteAntigos(*FOldValues);
    const int fixas = ColunasFixas();
    const int colunas = fixas + Colunas.Count();
    const int linhas = 1 + Itens.Count() + Acumuladores.Count();
    // Keep values already typed (a rebuild after the derived fills).
    std::vector<QString> valores(size_t(linhas) * colunas);
    // Values go back by row and column position, limited to what both shapes have, so a rebuild
    // expects the items and columns in the same order as before.
    for (int r = 1; r < std::min(linhas, g.RowCount()); ++r)
        for (int c = fixas; c < std::min(colunas, g.ColCount()); ++c)
            valores[size_t(r) * colunas + c] = g.Cells(c, r);
    g.SetSize(colunas, linhas);
    g.SetFixedRows(1);
    g.SetFixedCols(fixas);
    // Marks of the former layout would otherwise stay on rows that may now hold other items.
    g.ClearReadOnly();
    g.ClearInhibited();
    g.ClearFormats();
    g.SetCells(0, 0, QStringLiteral("Código"));
    g.SetColWidth(0, 100);
    if (fixas == 2) {
        g.SetCells(1, 0, QStringLiteral("Descrição"));
        g.SetColWidth(1, 300);
    }
    for (int k = 0; k < Colunas.Count(); ++k) {
        const TColuna *c = Colunas.GetColuna(k);
        const QString &cl = c->Idn_Clas;
        QString titulo = c->Nom_Colu;
        // With Num_Ano 2005 an "RO" or "DO" column is headed 2006, "OU", "FF", "FB" and "SB"
        // columns get no year, and the others are headed 2005.
        if (cl == QLatin1String("RO") || cl == QLatin1String("DO"))
            titulo += u' ' + QString::number(Num_Ano + 1);
        else if (cl != QLatin1String("OU") && cl != QLatin1String("FF") && cl != QLatin1String("FB") &&
                 cl != QLatin1String("SB"))
            titulo += u' ' + QString::number(Num_Ano);
        g.SetCells(fixas + k, 0, titulo);
    }
    PreencheLinhas();
    g.ReservaFormatos(qsizetype(linhas - 1) * (colunas - fixas));
    for (int r = 1; r < linhas; ++r)
        for (int c = fixas; c < colunas; ++c) {
            g.SetFormat(c, r, TCellFormat::cfNumeric);
            g.SetCells(c, r, valores[size_t(r) * colunas + c]);
        }

    // Read-only rows.
    static const QSet<QString> derivadasN = {
        QStringLiteral("3"),   QStringLiteral("4"),    QStringLiteral("41"),   QStringLiteral("42"),
        QStringLiteral("43"),  QStringLiteral("411"),  QStringLiteral("412"),  QStringLiteral("161"),
        QStringLiteral("162"), QStringLiteral("164"),  QStringLiteral("165"),  QStringLiteral("1651"),
        QStringLiteral("1654"), QStringLiteral("166"), QStringLiteral("431"),  QStringLiteral("432"),
        QStringLiteral("5"),   QStringLiteral("51"),   QStringLiteral("52"),   QStringLiteral("12"),
        QStringLiteral("13")};
    const bool tipoN = FIdn_Tipo_Past == QLatin1String("N");
    // The tree's configured period wins; the folder's own serves only when there is no tree.
    const int periodo = FArvore ? FArvore->PeriodoConfigurado() : Num_Peri;
    for (int i = 0; i < Itens.Count(); ++i) {
        const QString codigo = Itens.GetItem(i)->Cod_Exib();
        bool somenteLeitura;
        // The first match decides: a parent row is read-only, then in "N" the listed codes, then
        // code "6" from period 3 on or, in "N", when processoIndicador is set. The remaining rows
        // can be typed into.
        if (Itens.TemFilho(i))
            somenteLeitura = true;
        else if (tipoN && derivadasN.contains(codigo))
            somenteLeitura = true;
        else if (codigo == QLatin1String("6"))
            somenteLeitura = periodo >= 3 || (tipoN && processoIndicador);
        else
            somenteLeitura = false;
        // An unlock overrides all the cases above, parents included. AtualizaPai recognises such a
        // parent by its missing read-only mark and moves it by differences, so that a typed value
        // is not replaced by a sum.
        if (somenteLeitura && ExisteDesbloqueioLinha(codigo))
            somenteLeitura = false;
        for (int k = 0; k < Colunas.Count(); ++k) {
            g.SetReadOnly(fixas + k, i + 1, somenteLeitura);
            // Inhibition is a mark apart from read-only; AlteracaoCelula looks at CelInibidas
            // itself and puts the former text back.
            if (CelulaInibida(k, i))
                g.SetInhibited(fixas + k, i + 1, true);
        }
        if (fixas == 2 && Itens.TemFilho(i))
            g.SetReadOnly(1, i + 1, true);
    }
    for (int j = 0; j < Acumuladores.Count(); ++j) {
        for (int c = fixas; c < colunas; ++c)
            g.SetReadOnly(c, Itens.Count() + j + 1, true);
        if (fixas == 2)
            g.SetReadOnly(1, Itens.Count() + j + 1, true);
    }

    // FOldValues has the same shape as the grid, so one pair of coordinates serves both. It starts
    // equal to the grid, which makes the first change of a cell a difference from the value
    // carried over.
    FOldValues->SetSize(colunas, linhas);
    FOldValues->SetFixedRows(1);
    FOldValues->SetFixedCols(fixas);
    for (int r = 1; r < linhas; ++r)
        for (int c = fixas; c < colunas; ++c)
            FOldValues->SetCells(c, r, g.Cells(c, r));
    RecontaNaoZero();
    FContagemFeita = true;
}

void TPasta::SetExibeNomeItem(bool exibe)
{
    if (exibe == FExibeNomeItem)
        return;
    // Stored even when the grid has no layout yet; the change of columns below needs one.
    FExibeNomeItem = exibe;
    if (!FPlanilha || FPlanilha->ColCount() <= 1 || Itens.Count() == 0 || Colunas.Count() == 0)
        return;
    TVariantGrid &g = *FPlanilha;
    const TLoteGrade lote(g), loteAntigos(*FOldValues);
    if (!exibe) {
        // Both grids lose or gain the same column, since FOldValues is read with the grid's
        // coordinates.
        g.DeleteColumn(1);
        FOldValues->DeleteColumn(1);
        g.SetFixedCols(1);
        FOldValues->SetFixedCols(1);
    } else {
        g.InsertColumn(1, 300, true);
        FOldValues->InsertColumn(1, 300, true);
        g.SetFixedCols(2);
        FOldValues->SetFixedCols(2);
        g.SetCells(1, 0, QStringLiteral("Descrição"));
        PreencheLinhas();
        for (int i = 0; i < Itens.Count(); ++i)
            if (Itens.TemFilho(i))
                g.SetReadOnly(1, i + 1, true);
        for (int j = 0; j < Acumuladores.Count(); ++j)
            g.SetReadOnly(1, Itens.Count() + j + 1, true);
    }
    // The value columns have moved by one, so the numbers are read again from their new places.
    // This also makes the next change compute every accumulator.
    RecontaNaoZero();
}

// ---------------------------------------------------------------- values

TMoeda TPasta::LeValor(QStringView texto)
{
    return TVariantGrid::ValorTexto(texto);
}

QString TPasta::TextoGeral(TMoeda valor)
{
    // Written backwards into a buffer: one allocation, as the chain writes
    // a text for every ancestor of every cell it changes.
    const std::int64_t u = valor.Unidades();
    // Negated as unsigned, because the most negative 64-bit number has no positive signed
    // counterpart.
    std::uint64_t a = u < 0 ? std::uint64_t(0) - std::uint64_t(u) : std::uint64_t(u);
    char16_t buffer[32];
    int p = 32;
    std::uint64_t fracao = a % std::uint64_t(TMoeda::Escala);
    int casas = TMoeda::Casas;
    // Trailing zeros are cut: 12,5 is held as 125000 units, its fraction 5000 shrinks to 5 and one
    // decimal is left. A whole number ends with casas at 0 and gets no separator.
    for (; casas > 0 && fracao % 10 == 0; --casas)
        fracao /= 10;
    for (int k = 0; k < casas; ++k, fracao /= 10)
        buffer[--p] = char16_t(u'0' + fracao % 10);
    if (casas > 0)
        buffer[--p] = FormatoNumerico().SeparadorDecimal.unicode();
    a /= std::uint64_t(TMoeda::Escala);
    // Runs at least once, so a value below 1 keeps its leading 0 and zero itself is written as
    // "0".
    do {
        buffer[--p] = char16_t(u'0' + a % 10);
        a /= 10;
    } while (a != 0);
    if (u < 0)
        buffer[--p] = u'-';
    return QString(reinterpret_cast<const QChar *>(buffer + p), 32 - p);
}

QString TPasta::GetItemText(int indiceColuna, int indiceItem) const
{
    // Indexes out of range give an empty text, not an error; ValorInfCompl counts on this when its
    // search returns -1.
    if (!FPlanilha || indiceColuna < 0 || indiceItem < 0 || indiceItem >= Itens.Count() ||
        indiceColuna >= Colunas.Count())
        return {};
    return FPlanilha->Cells(indiceColuna + ColunasFixas(), indiceItem + 1);
}

TMoeda TPasta::GetItemValue(int indiceColuna, int indiceItem) const
{
    return LeValor(GetItemText(indiceColuna, indiceItem));
}

bool TPasta::CelulaDeItem(int indiceColuna, int indiceItem) const
{
    return FPlanilha && indiceColuna >= 0 && indiceItem >= 0 && indiceItem < Itens.Count() &&
           indiceColuna < Colunas.Count();
}

QString TPasta::MensagemRecusa(int indiceColuna, int indiceItem, const QString &recusa) const
{
    return MensagemValorRecusado.arg(Texto(), Itens.GetItem(indiceItem)->Cod_Exib_Formatado(),
                                     Colunas.GetColuna(indiceColuna)->Nom_Colu, recusa);
}

void TPasta::GravaCelula(int col, int row, const QString &texto)
{
    // Outside a bulk write the CellChanged signal updates FValores. Inside one the batch holds
    // signals back, so the value is noted here; otherwise the parents of this cell would be worked
    // out from its former number.
    FPlanilha->SetCells(col, row, texto);
    if (FEmLote)
        MarcaNaoZero(col, row);
}

void TPasta::GravaCelula(int col, int row, const QString &texto, TMoeda valor)
{
    // In a bulk write the number the caller already has is stored without parsing the text again.
    FPlanilha->SetCells(col, row, texto);
    if (FEmLote)
        NotaValor(row - 1, col - ColunasFixas(), valor);
}

// Writes one value and, if asked, runs the change chain for it. Cells outside the folder are
// ignored, while a refused text throws. With atualizaDependentes false, parents, accumulators and
// complementary sums stay as they were; the write still counts as an outside change, so a later
// chain knows the accumulators are behind.
void TPasta::SetItemValue(int indiceColuna, int indiceItem, const QString &valor, bool atualizaDependentes)
{
    if (!CelulaDeItem(indiceColuna, indiceItem))
        return;
    const int col = indiceColuna + ColunasFixas(), row = indiceItem + 1;
    // Nothing is written before the text is accepted.
    QString texto;
    if (const QString recusa = RecusaValor(indiceColuna, indiceItem, valor, &texto); !recusa.isEmpty())
        throw EErro(MensagemRecusa(indiceColuna, indiceItem, recusa));
    GravaCelula(col, row, texto);
    // The chain takes the change as new minus old, so FOldValues must still hold the former text
    // when it starts.
    if (atualizaDependentes)
        AlteracaoCelula(col, row, texto);
    // What the cell holds now is the accepted text (an inhibited cell was put back).
    FOldValues->SetCells(col, row, FPlanilha->Cells(col, row));
    // A silent write (the file reader) still shows in the filled flag.
    if (!atualizaDependentes)
        AtualizaPreenchida();
}

// Checks every text first and writes afterwards, so one refused value throws with the grid
// untouched. With Aceitos true the texts are written as given, and the caller answers for their
// having passed RecusaValor. Cells outside the folder are skipped in both passes.
void TPasta::EscreveValores(const std::vector<TValorCelula> &celulas, bool Aceitos)
{
    std::vector<QString> textos(celulas.size());
    bool algum = false;
    for (std::size_t n = 0; n < celulas.size(); ++n) {
        const TValorCelula &c = celulas[n];
        if (!CelulaDeItem(c.Coluna, c.Item))
            continue;
        if (Aceitos)
            textos[n] = c.Texto;
        else if (const QString recusa = RecusaValor(c.Coluna, c.Item, c.Texto, &textos[n]); !recusa.isEmpty())
            throw EErro(MensagemRecusa(c.Coluna, c.Item, recusa));
        algum = true;
    }
    // When no cell belongs to the folder, nothing is marked as changed and no listener is called.
    if (!algum)
        return;
    if (FValores.size() != size_t(Itens.Count()) * Colunas.Count())
        RecontaNaoZero();
    const int fixas = ColunasFixas();
    // Leaves of a folder whose parents add up their children pass their
    // changes up once, after the last of them, parents after their children
    // (the file reader writes only leaves). Not when a written row may start
    // a complementary sum: those read the parents as each cell changes.
    bool adia = FIdn_Tipo_Past == QLatin1String("C") || FIdn_Tipo_Past == QLatin1String("E");
    // A single written parent, or a single code of four characters or fewer, turns the deferral
    // off for the whole call. A list of leaves with 11-character codes keeps it on.
    for (std::size_t n = 0; adia && n < celulas.size(); ++n) {
        const TValorCelula &c = celulas[n];
        if (CelulaDeItem(c.Coluna, c.Item))
            adia = !Itens.TemFilho(c.Item) &&
                   std::min<qsizetype>(Itens.GetItem(c.Item)->Cod_Exib_Extended().size(), Itens.TamanhoCodigo()) > 4;
    }
    {
        // The flags are declared before the batches and so outlive them: when the batches end and
        // signal their reset, FEmLote is still true and the values already noted are not counted
        // again.
        const QScopedValueRollback<bool> emLote(FEmLote, true);
        const QScopedValueRollback<bool> adiados(FAncestraisAdiados, adia);
        const TLoteGrade lote(*FPlanilha), loteAntigos(*FOldValues);
        if (adia) {
            // One slot per item and column, laid out as in FValores. All start at zero, so nothing
            // pending from an earlier call is applied again.
            FVariacoes.assign(FValores.size(), TMoeda());
            FPendentes.assign(FValores.size(), 0);
            FColunasPendentes.assign(size_t(Colunas.Count()), 0);
        }
        for (std::size_t n = 0; n < celulas.size(); ++n) {
            const TValorCelula &c = celulas[n];
            if (!CelulaDeItem(c.Coluna, c.Item))
                continue;
            // The old text is brought up to date within each turn, so a cell listed twice works:
            // from 10 to 30 and then to 25 it passes up +20 and -5, which leaves its parent with
            // +15.
            const int col = c.Coluna + fixas, row = c.Item + 1;
            GravaCelula(col, row, textos[n]);
            AlteracaoCelula(col, row, textos[n]);
            FOldValues->SetCells(col, row, FPlanilha->Cells(col, row));
        }
        // Parents are settled before the accumulators, whose formulas may read them. Columns in
        // which no change was noted are skipped.
        if (adia)
            for (int k = 0; k < Colunas.Count(); ++k)
                if (FColunasPendentes[size_t(k)])
                    AtualizaAncestraisAdiados(k);
        CalculaAcumuladores();
    }
    // The accumulators follow every value.
    FAlteracoesFora = 0;
    // Done once for the whole call, since AlteracaoCelula leaves out the signals while FEmLote is
    // set.
    if (FArvore)
        FArvore->SetDataChanged(true);
    if (OnPlanilhaChange)
        OnPlanilhaChange(this);
    AtualizaPreenchida();
}

TMoeda TPasta::GetAcumuladorValue(int indiceColuna, int indiceAcumulador) const
{
    if (!FPlanilha || indiceColuna < 0 || indiceAcumulador < 0 || indiceAcumulador >= Acumuladores.Count() ||
        indiceColuna >= Colunas.Count())
        return {};
    return LeValor(FPlanilha->Cells(indiceColuna + ColunasFixas(), Itens.Count() + indiceAcumulador + 1));
}

void TPasta::SetAcumuladorValue(int indiceColuna, int indiceAcumulador, const QString &valor)
{
    if (!FPlanilha || indiceColuna < 0 || indiceAcumulador < 0 || indiceAcumulador >= Acumuladores.Count() ||
        indiceColuna >= Colunas.Count())
        return;
    const int col = indiceColuna + ColunasFixas(), row = Itens.Count() + indiceAcumulador + 1;
    // The text is stored without the change chain, and in FOldValues as well. It lasts only until
    // the accumulator is next computed; as an outside change it even makes the next chain
    // recompute them all.
    const QString texto = SemMilhar(valor);
    FPlanilha->SetCells(col, row, texto);
    FOldValues->SetCells(col, row, texto);
}

bool TPasta::CelulaDigitavel(int indiceColuna, int indiceItem) const
{
    // The grid must exist and both indexes must be in range; RecusaValor checks this before the
    // call. A parent or an unlocked row does not count as typable here, even without a read-only
    // mark.
    return !FPlanilha->IsReadOnly(indiceColuna + ColunasFixas(), indiceItem + 1) && !Itens.TemFilho(indiceItem) &&
           !ExisteDesbloqueioLinha(Itens.GetItem(indiceItem)->Cod_Exib());
}

// Returns the reason for a refusal, or an empty text when the value is accepted. The normalised
// text is handed out in both cases, so the caller has to look at the result before writing it.
QString TPasta::RecusaValor(int indiceColuna, int indiceItem, const QString &valor, QString *texto) const
{
    const TVariantGrid::TNumeroCelula numero = TVariantGrid::LeNumeroCelula(valor);
    // The cell's kind is looked up only for a text that typing cannot give.
    const bool digitavel = numero.Valido() && numero.AlemDaDigitacao() && FPlanilha && indiceItem >= 0 &&
                           indiceItem < Itens.Count() && indiceColuna >= 0 && indiceColuna < Colunas.Count() &&
                           CelulaDigitavel(indiceColuna, indiceItem);
    if (texto)
        *texto = numero.Texto;
    return numero.Recusa(digitavel);
}

bool TPasta::CelulaInibida(int indiceColuna, int indiceItem) const
{
    const TItem *it = Itens.GetItem(indiceItem);
    const TColuna *c = Colunas.GetColuna(indiceColuna);
    // Indexes out of range find no item or column and count as not inhibited.
    return it && c && CelInibidas.GetIndexOfCelula(it->Cod_Item, c->Cod_Colu) >= 0;
}

bool TPasta::LinhaSomenteLeitura(int indiceItem) const
{
    // The first value column speaks for the row, because InicializaPlanilha gives all value cells
    // of a row the same read-only mark.
    return FPlanilha && Colunas.Count() > 0 && FPlanilha->IsReadOnly(ColunasFixas(), indiceItem + 1);
}

namespace {

// The text of an accumulator: two decimals, halves rounded away from zero,
// as the money form writes them.
QString TextoAcumulador(TMoeda soma)
{
    const std::int64_t u = soma.Unidades();
    // Units are ten-thousandths and the division drops the remainder towards zero, so half a cent
    // is added first in the value's own direction: 12350 gives 124, or 1,24, while 12349 gives 123
    // and -12350 gives -124.
    const std::int64_t centesimos = (u < 0 ? u - 50 : u + 50) / 100;
    return TMoeda::DeUnidades(centesimos * 100).Texto(2);
}

}  // namespace

// Works out accumulator j in column k from FValores, not from the grid's texts. Callers hold
// FNaCadeia, so that this write does not count as an outside change.
void TPasta::CalculaAcumulador(int j, int k)
{
    TMoeda soma;
    const size_t base = size_t(Colunas.Count());
    // The sum keeps full precision and is rounded only at the end: 1,234 + 1,234 gives 2,47, where
    // rounded terms would give 2,46.
    for (const TTermo &t : FTermos[j]) {
        const TMoeda v = FValores[size_t(t.Item) * base + k];
        if (t.Subtrai)
            soma -= v;
        else
            soma += v;
    }
    const QString texto = TextoAcumulador(soma);
    const int col = k + ColunasFixas(), row = Itens.Count() + j + 1;
    FPlanilha->SetCells(col, row, texto);
    FOldValues->SetCells(col, row, texto);
}

void TPasta::CalculaAcumuladores()
{
    if (!FPlanilha || Colunas.Count() == 0)
        return;
    // Lists or grid may have changed since the last chain; sizes that disagree mean the resolved
    // indexes or cached numbers are stale and have to be built before they are read.
    if (int(FTermos.size()) != Acumuladores.Count() || int(FAcumuladoresDoItem.size()) != Itens.Count())
        ResolveFormulas();
    if (FValores.size() != size_t(Itens.Count()) * Colunas.Count())
        RecontaNaoZero();
    const QScopedValueRollback<bool> naCadeia(FNaCadeia, true);
    for (int j = 0; j < Acumuladores.Count(); ++j)
        for (int k = 0; k < Colunas.Count(); ++k)
            CalculaAcumulador(j, k);
    FAlteracoesFora = 0;
}

void TPasta::AtualizaAcumuladores(int k, const std::vector<int> &itens)
{
    // A new round number makes all earlier marks invalid without clearing them. When the counter
    // wraps to 0, the value of an unused mark, the marks are cleared and counting restarts at 1;
    // otherwise old marks could pass for current ones.
    if (++FRodadaAcumuladores == 0) {
        std::fill(FMarcaAcumulador.begin(), FMarcaAcumulador.end(), 0u);
        FRodadaAcumuladores = 1;
    }
    // A leaf and its parents may feed the same accumulator; the mark makes sure it is computed
    // once for all of them.
    for (int i : itens)
        for (int j : FAcumuladoresDoItem[i])
            if (FMarcaAcumulador[j] != FRodadaAcumuladores) {
                FMarcaAcumulador[j] = FRodadaAcumuladores;
                CalculaAcumulador(j, k);
            }
}

void TPasta::AtualizaAncestrais(int indiceItem, int indiceColuna, TMoeda antigo, std::vector<int> &alteradas)
{
    // A parent the user may type into (an unlocked row) moves by the change
    // of its child, so that what was typed into it stays; every other parent
    // is the exact sum of its children.
    const int col = indiceColuna + ColunasFixas();
    const size_t base = size_t(Colunas.Count());
    auto valor = [&](int i) { return FValores[size_t(i) * base + indiceColuna]; };
    TMoeda novo = valor(indiceItem);
    // Each turn treats the parent just updated as the child of the next one. If a leaf goes from
    // 100 to 130 under an unlocked parent holding 500, the parent becomes 530 and the grandparent
    // is then given 500 and 530. The leaf's new number must already be in FValores.
    for (int p = FPai.empty() ? -1 : FPai[indiceItem]; p >= 0; p = FPai[p]) {
        const TMoeda antes = valor(p);
        if (!AtualizaPai(p, col, antigo, novo))
            break;  // nothing above it changes
        alteradas.push_back(p);
        antigo = antes;
        novo = valor(p);
    }
}

// Brings parent p in line with its children and tells whether its text changed. antigo and novo
// are a child's values before and after; only a parent without the read-only mark uses them, as
// 500 - 100 + 130 = 530.
bool TPasta::AtualizaPai(int p, int col, TMoeda antigo, TMoeda novo)
{
    const size_t base = size_t(Colunas.Count());
    const int indiceColuna = col - ColunasFixas();
    auto valor = [&](int i) { return FValores[size_t(i) * base + indiceColuna]; };
    QString texto;
    TMoeda escrito;
    if (!FPlanilha->IsReadOnly(col, p + 1)) {
        escrito = valor(p) - antigo + novo;
        texto = TextoGeral(escrito);
    } else {
        TMoeda soma;
        bool algum = false;
        // If all children are blank the parent becomes blank too, not "0"; one child holding a
        // zero is enough to make it show the sum.
        for (int f : FFilhos[p]) {
            soma += valor(f);
            algum = algum || !FPlanilha->CellText(col, f + 1).isEmpty();
        }
        if (algum) {
            escrito = soma;
            texto = TextoGeral(soma);
        }
    }
    // An unchanged text ends the walk, since nothing above this parent can differ either.
    if (texto == FPlanilha->CellText(col, p + 1))
        return false;
    GravaCelula(col, p + 1, texto, escrito);
    FOldValues->SetCells(col, p + 1, texto);
    return true;
}

void TPasta::AnotaAncestral(int indiceItem, int indiceColuna, TMoeda antigo)
{
    // Only the direct parent is noted; AtualizaAncestraisAdiados carries the change further up.
    const int p = FPai.empty() ? -1 : FPai[indiceItem];
    if (p < 0)
        return;
    const size_t base = size_t(Colunas.Count());
    const size_t i = size_t(p) * base + indiceColuna;
    // Changes of several children add up: +30 from one and -10 from another leave the parent a
    // single change of +20.
    FVariacoes[i] += FValores[size_t(indiceItem) * base + indiceColuna] - antigo;
    FPendentes[i] = 1;
    FColunasPendentes[size_t(indiceColuna)] = 1;
}

void TPasta::AtualizaAncestraisAdiados(int indiceColuna)
{
    // A parent comes before its children in the list: from the last row up,
    // every parent is reached after all of its children are final. Each is
    // worked out as the change chain works it out for one cell.
    const int col = indiceColuna + ColunasFixas();
    const size_t base = size_t(Colunas.Count());
    auto valor = [&](int i) { return FValores[size_t(i) * base + indiceColuna]; };
    for (int p = Itens.Count() - 1; p >= 0; --p) {
        const size_t ip = size_t(p) * base + indiceColuna;
        if (!FPendentes[ip])
            continue;
        FPendentes[ip] = 0;
        const TMoeda antes = valor(p);
        // Takes the change and leaves zero in its slot. Passed on as old value 0 and new value
        // variacao, it makes an unlocked parent with 500 and a change of 20 become 520; a
        // read-only parent ignores both and sums its children.
        const TMoeda variacao = std::exchange(FVariacoes[ip], TMoeda());
        if (!AtualizaPai(p, col, TMoeda(), variacao))
            continue;  // nothing above it changes
        // The grandparent has a lower index, so this same downward loop still reaches it.
        if (const int avo = FPai[p]; avo >= 0) {
            const size_t ia = size_t(avo) * base + indiceColuna;
            FVariacoes[ia] += valor(p) - antes;
            FPendentes[ia] = 1;
        }
    }
    FColunasPendentes[size_t(indiceColuna)] = 0;
}

// Carries one changed cell through the folder: first its parents, then the accumulators, then the
// complementary sums that read it. On entry the grid holds the new text and FOldValues the former
// one. In a bulk write the accumulators, the signals and the filled flag are left to
// EscreveValores. A cell outside the items' values skips the first two steps and triggers every
// complementary sum.
void TPasta::AlteracaoCelula(int col, int row, const QString &texto)
{
    if (!FPlanilha)
        return;
    const int fixas = ColunasFixas();
    const int indiceItem = row - 1, indiceColuna = col - fixas;
    const bool linhaItem = indiceItem >= 0 && indiceItem < Itens.Count() && indiceColuna >= 0 &&
                           indiceColuna < Colunas.Count();
    if (linhaItem) {
        // Only this cell changed since the accumulators were computed.
        const bool soEsta =
            FAlteracoesFora == 0 || (FAlteracoesFora == 1 && FColunaFora == col && FLinhaFora == row);
        // The write of this very cell was itself counted by CelulaAlterada, so it is taken off. If
        // other cells changed too the count stays, and CalculaAcumuladores computes everything and
        // clears it.
        if (soEsta)
            FAlteracoesFora = 0;
        // Parents and accumulators written below must not count as outside changes, or each chain
        // would force a full computation on the next.
        const QScopedValueRollback<bool> naCadeia(FNaCadeia, true);
        // The former text goes back and nothing is passed up, as the cell's value has not changed
        // in the end.
        if (CelulaInibida(indiceColuna, indiceItem)) {
            GravaCelula(col, row, FOldValues->Cells(col, row));
        } else {
            if (FValores.size() != size_t(Itens.Count()) * Colunas.Count())
                RecontaNaoZero();
            // Starts with the cell itself; AtualizaAncestrais adds each parent it changes, and the
            // accumulators to recompute are found from this list.
            FAlteradas.assign(1, indiceItem);
            // A leaf, or a parent the user may type into, passes its change up.
            if (FAncestraisAdiados)
                AnotaAncestral(indiceItem, indiceColuna, LeValor(FOldValues->Cells(col, row)));
            else if ((FIdn_Tipo_Past == QLatin1String("C") || FIdn_Tipo_Past == QLatin1String("E")) &&
                     (!Itens.TemFilho(indiceItem) || !FPlanilha->IsReadOnly(col, row)))
                AtualizaAncestrais(indiceItem, indiceColuna, LeValor(FOldValues->Cells(col, row)), FAlteradas);
            FOldValues->SetCells(col, row, texto);
            // A bulk write computes every accumulator at its end.
            if (!FEmLote) {
                if (soEsta)
                    AtualizaAcumuladores(indiceColuna, FAlteradas);
                else
                    CalculaAcumuladores();
            }
        }
    }
    if (!FEmLote) {
        if (FArvore)
            FArvore->SetDataChanged(true);
        if (OnPlanilhaChange)
            OnPlanilhaChange(this);
    }
    // No complementary sum reads a code longer than four characters.
    if ((Itens.Count() > 0 || Colunas.Count() > 0) &&
        (!linhaItem ||
         std::min<qsizetype>(Itens.GetItem(indiceItem)->Cod_Exib_Extended().size(), Itens.TamanhoCodigo()) <= 4))
        AtualizarSomatoriosInfCompl(linhaItem ? Itens.GetItem(indiceItem)->Cod_Exib() : QString());
    // Comes last, because the complementary sums may have written further values.
    if (!FEmLote)
        AtualizaPreenchida();
}

void TPasta::CelulaAlterada(int col, int row)
{
    // Typing into one cell counts 1, which the chain recognises by its place. A silent write
    // before it makes 2, and the chain then no longer trusts the accumulators. Only the latest
    // place is kept.
    if (!FNaCadeia && row >= 1 && col >= ColunasFixas()) {
        ++FAlteracoesFora;
        FColunaFora = col;
        FLinhaFora = row;
    }
    MarcaNaoZero(col, row);
}

void TPasta::MarcaNaoZero(int col, int row)
{
    const int fixas = ColunasFixas();
    const int i = row - 1, k = col - fixas;
    // Headings, captions and accumulator rows have no slot in FValores.
    if (i < 0 || i >= Itens.Count() || k < 0 || k >= Colunas.Count())
        return;
    const size_t p = size_t(i) * Colunas.Count() + k;
    // The lists can grow before the recount has resized the arrays; such a cell is read when the
    // recount comes.
    if (p >= FNaoZero.size())
        return;
    NotaValor(i, k, LeValor(FPlanilha->CellText(col, row)));
}

void TPasta::NotaValor(int indiceItem, int indiceColuna, TMoeda v)
{
    const size_t p = size_t(indiceItem) * Colunas.Count() + indiceColuna;
    if (indiceItem < 0 || indiceColuna < 0 || indiceColuna >= Colunas.Count() || p >= FNaoZero.size())
        return;
    const unsigned char nz = v.EhZero() ? 0 : 1;
    FValores[p] = v;
    // The count moves by the difference of the flags: 5 to 0 takes one off, 0 to 5 adds one, 5 to
    // 7 leaves it. AtualizaPreenchida can then tell a filled folder without looking through the
    // cells.
    FContaNaoZero += int(nz) - int(FNaoZero[p]);
    FNaoZero[p] = nz;
}

void TPasta::RecontaNaoZero()
{
    // Both arrays take the size of the present lists and start at zero. If the grid is still
    // smaller than the lists they stay zero, and the folder counts as unfilled until the grid is
    // shaped.
    FValores.assign(size_t(Itens.Count()) * Colunas.Count(), TMoeda());
    FNaoZero.assign(size_t(Itens.Count()) * Colunas.Count(), 0);
    FContaNaoZero = 0;
    // A new shape or many new texts: the next chain computes every accumulator.
    FAlteracoesFora = 2;
    if (FPlanilha && FPlanilha->RowCount() > Itens.Count() && FPlanilha->ColCount() >= ColunasFixas() + Colunas.Count())
        for (int i = 0; i < Itens.Count(); ++i)
            for (int k = 0; k < Colunas.Count(); ++k)
                MarcaNaoZero(k + ColunasFixas(), i + 1);
    AtualizaPreenchida();
}

void TPasta::AtualizaPreenchida()
{
    const bool preenchida = FTabelas ? FTabelas->Preenchida() : FContaNaoZero > 0;
    // The tree is told only when the flag flips, so further values in a filled folder do not
    // refresh its node.
    if (preenchida != FPreenchida) {
        FPreenchida = preenchida;
        if (FArvore)
            FArvore->AtualizaNodo(this);
    }
}

void TPasta::LimpaPlanilha()
{
    if (TemPlanilha() && FPlanilha) {
        // Old texts go with the current ones; left behind, they would make the next change a
        // difference from a value that is gone.
        FPlanilha->ClearValues();
        FOldValues->ClearValues();
        RecontaNaoZero();
    } else if (FTabelas) {
        FTabelas->Limpa();
        AtualizaPreenchida();
    }
}

// ---------------------------------------------------------------- complementary information

void TPasta::InicializaSomatoriosDespesas(TMoeda somaDifEmpePagoProprias, TMoeda somaDifEmpePagoFundeb)
{
    // Only stores the two differences. Rows "431" and "432" take them in when one of their trigger
    // codes changes or when AtualizarSomatoriosInfCompl runs with an empty code.
    FSomaDifProprias = somaDifEmpePagoProprias;
    FSomaDifFundeb = somaDifEmpePagoFundeb;
}

TMoeda TPasta::ValorInfCompl(const QString &cod) const
{
    // Reads the first value column of the first item whose code begins with cod. A total such as
    // "2" therefore has to stand before the longer codes that share its beginning.
    return GetItemValue(0, Itens.GetIndexOfCodExibIniciadoPor(cod));
}

void TPasta::EscreveInfCompl(const QString &cod, TMoeda valor, bool duasCasas)
{
    // The row of the first item with exactly that code: never a row found by
    // its order number, which may be numbered with gaps and hit an input row.
    const int i = Itens.GetIndexOfCodExib(cod);
    if (i < 0)
        return;
    // Goes through the full chain, so the written total also reaches its accumulators and the
    // filled flag. An item that is missing has already been passed over without an error.
    SetItemValue(0, i, duasCasas ? valor.Texto(2) : TextoGeral(valor), true);
}

// Recomputes the totals that depend on the row with code cod. Each total written starts a chain of
// its own, which comes back here with that total's code. This ends at once because no written
// code, such as "3", "43" or "172", is among the triggers. A new rule has to keep this so, and
// where a total needs another one, as "43" needs "431", it is written right after it in the same
// block.
void TPasta::AtualizarSomatoriosInfCompl(const QString &cod)
{
    if (!FPlanilha || Colunas.Count() == 0 || Itens.Count() == 0)
        return;
    if (cod.size() > 4)
        return;  // no formula reads a longer code
    auto dispara = [&](std::initializer_list<const char *> gatilhos) {
        // An empty code stands for a change not tied to one item and fires every rule.
        if (cod.isEmpty())
            return true;
        for (const char *g : gatilhos)
            if (cod == QLatin1String(g))
                return true;
        return false;
    };
    auto v = [&](const char *c) { return ValorInfCompl(QLatin1String(c)); };
    auto escreve = [&](const char *c, TMoeda valor, bool duasCasas = false) {
        EscreveInfCompl(QLatin1String(c), valor, duasCasas);
    };
    if (dispara({"31", "32"}))
        escreve("3", v("31") + v("32"));
    if (dispara({"411", "412"}))
        escreve("41", v("411") + v("412"));
    if (dispara({"71", "72", "73"}))
        escreve("7", v("71") + v("72") + v("73"));
    if (dispara({"81", "82"}))
        escreve("8", v("81") + v("82"));
    if (dispara({"101", "102", "103"}))
        escreve("10", v("101") + v("102") + v("103"));
    if (dispara({"1651", "1652", "1653", "1654"}))
        escreve("165", v("1651") - v("1652") - v("1653") + v("1654"), true);
    // "1653" is subtracted here and in "165", so it triggers both sums.
    if (dispara({"161", "162", "163", "164", "1653"}))
        escreve("166", v("161") + v("162") + v("163") - (v("1653") + v("164")), true);
    if (dispara({"421", "422"}))
        escreve("42", v("421") + v("422"));
    if (dispara({"411", "31", "32", "421", "14"})) {
        // With 1000 in "411", a stored difference of 50, and 200, 100, 30 and 20 in "31", "32",
        // "421" and "14", the row gets 1000 + 50 - 350 = 700, written with two decimals.
        escreve("431", v("411") + FSomaDifFundeb - v("31") - v("32") - v("421") - v("14"), true);
        escreve("43", v("431") + v("432"));
    }
    if (dispara({"412", "2", "422", "15"})) {
        escreve("432", v("412") + FSomaDifProprias - v("2") - v("422") - v("15"), true);
        // With an empty code "43" was already written above from the former "432"; this second
        // write replaces it with the sum of both new parts.
        escreve("43", v("431") + v("432"));
    }
    if (dispara({"1711", "1712", "1713", "1714"})) {
        // The partial total is written first, because "17" reads it back from the grid.
        escreve("171", v("1711") + v("1712") + v("1713") + v("1714"));
        escreve("17", v("171") + v("172"));
    }
    if (dispara({"1721", "1722", "1723", "1724"})) {
        escreve("172", v("1721") + v("1722") + v("1723") + v("1724"));
        escreve("17", v("171") + v("172"));
    }
}

TVariantGrid *TPasta::GetTabelaInfComplementar(TTabelaInfComplementar tabela) const
{
    // Null for every folder that is not of kind "I"; the readers below turn that into an empty
    // value or a count of 0.
    return FTabelas ? FTabelas->Tabela(tabela) : nullptr;
}

TMoeda TPasta::GetInfComplementarValue(TTabelaInfComplementar tabela, int indiceColuna, int indiceLinha) const
{
    const TVariantGrid *g = GetTabelaInfComplementar(tabela);
    // A missing table or a row past the end reads as a default amount, so callers may ask for rows
    // that a table does not have.
    if (!g || indiceLinha >= g->RowCount())
        return {};
    return LeValor(g->Cells(indiceColuna, indiceLinha));
}

int TPasta::GetInfCompNumLinhas(TTabelaInfComplementar tabela) const
{
    const TVariantGrid *g = GetTabelaInfComplementar(tabela);
    return g ? g->RowCount() : 0;
}

int TPasta::GetInfCompNumColunas(TTabelaInfComplementar tabela) const
{
    const TVariantGrid *g = GetTabelaInfComplementar(tabela);
    return g ? g->ColCount() : 0;
}
