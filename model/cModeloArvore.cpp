/*
 * Mirrors the tree's flat node list as the parent-and-row structure a Qt view needs. Monta derives
 * it from node depths, and the item-model overrides find their rows in the stored copy,
 * FEstrutura, not in the tree's list. Signals that change the list lead to a new Monta, reported
 * as one row inserted, one row removed or a full reset. FEstrutura is replaced between the
 * matching begin and end calls, because views may still ask for the old rows at begin and need the
 * new ones at end.
 */
#include "model/cModeloArvore.h"

#include "model/cArvore.h"
#include "model/cPasta.h"

#include <QFont>
#include <QSet>

// A null tree is accepted and gives an empty model.
TModeloArvore::TModeloArvore(TArvore *arvore, QObject *parent) : QAbstractItemModel(parent), FArvore(arvore)
{
    if (FArvore) {
        connect(FArvore, &TArvore::NodoInserido, this, &TModeloArvore::NodoInserido);
        connect(FArvore, &TArvore::NodosAExcluir, this, &TModeloArvore::NodosAExcluir);
        connect(FArvore, &TArvore::NodosExcluidos, this, &TModeloArvore::NodosExcluidos);
        connect(FArvore, &TArvore::ListaAReconstruir, this, &TModeloArvore::ListaAReconstruir);
        connect(FArvore, &TArvore::ListaReconstruida, this, &TModeloArvore::ListaReconstruida);
        connect(FArvore, &TArvore::NodoAlterado, this, &TModeloArvore::AtualizaNodo);
        connect(FArvore, &TArvore::SelecaoNodo, this, &TModeloArvore::SelecionaNodo);
        connect(FArvore, &TArvore::ExpansaoNodo, this, &TModeloArvore::ExpandeNodo);
        // QPointer is already null when destroyed is emitted, so Reconstroi gets an empty
        // structure from Monta and the views let go of their indexes. A model that is already
        // empty needs no reset.
        connect(FArvore, &QObject::destroyed, this, [this] {
            if (!FEstrutura.Entradas.isEmpty())
                Reconstroi();
        });
    }
    FEstrutura = Monta();
}

TModeloArvore::~TModeloArvore() = default;

TModeloArvore::TEstrutura TModeloArvore::Monta() const
{
    TEstrutura e;
    if (!FArvore)
        return e;
    // Shown items by depth: the last item shown at each level.
    std::vector<TNodo *> ultimoNoNivel;
    std::vector<int> niveis;
    for (int i = 0; i < FArvore->Count(); ++i) {
        TNodo *n = FArvore->GetNodo(i);
        // A hidden folder is skipped before it reaches the stack, so deeper nodes after it attach
        // to the nearest shown item: with levels 1, 2 (hidden) and 3, the last goes under the
        // first.
        if (auto *p = FArvore->GetPasta(i);
            p && p->Idn_Tipo_Past() == QLatin1String("C") && !FArvore->MostrarTodasPastas())
            continue;
        const int nivel = n->Num_Nive();
        // The parent is the nearest shown item less deep than this one.
        while (!niveis.empty() && niveis.back() >= nivel) {
            // With levels 1, 2, 3, 2, the fourth node pops the 3 and the first 2, and becomes row
            // 1 under the level 1 node.
            niveis.pop_back();
            ultimoNoNivel.pop_back();
        }
        TNodo *pai = ultimoNoNivel.empty() ? nullptr : ultimoNoNivel.back();
        // This reference may point into the hash, and the insert below can move the hash's
        // entries, so the row number and the push_back must come first.
        auto &irmaos = pai ? e.Entradas[pai].Filhos : e.Topo;
        TEntrada entrada;
        entrada.Pai = pai;
        entrada.Linha = int(irmaos.size());
        irmaos.push_back(n);
        e.Entradas.insert(n, std::move(entrada));
        niveis.push_back(nivel);
        ultimoNoNivel.push_back(n);
    }
    return e;
}

const std::vector<TNodo *> &TModeloArvore::Filhos(const TNodo *pai) const
{
    // Static, so that an unknown node can also be answered with a reference that outlives the
    // call.
    static const std::vector<TNodo *> nenhum;
    if (!pai)
        return FEstrutura.Topo;
    const auto it = FEstrutura.Entradas.constFind(pai);
    return it == FEstrutura.Entradas.cend() ? nenhum : it->Filhos;
}

QModelIndex TModeloArvore::IndiceEm(const TEstrutura &estrutura, const TNodo *nodo) const
{
    // A null or unshown node gives the invalid index, which is also how Qt names the root; top
    // items therefore get the right parent.
    const auto it = estrutura.Entradas.constFind(nodo);
    if (!nodo || it == estrutura.Entradas.cend())
        return {};
    return createIndex(it->Linha, 0, const_cast<TNodo *>(nodo));
}

bool TModeloArvore::SoAcrescenta(const TEstrutura &nova, const TNodo *nodo) const
{
    const auto novo = nova.Entradas.constFind(nodo);
    // The new node must have no children: a level 2 node placed between a 1 and a 3 takes over the
    // 3, which one inserted row cannot describe.
    if (novo == nova.Entradas.cend() || !novo->Filhos.empty() ||
        nova.Entradas.size() != FEstrutura.Entradas.size() + 1)
        return false;
    for (auto it = FEstrutura.Entradas.cbegin(); it != FEstrutura.Entradas.cend(); ++it) {
        const auto n = nova.Entradas.constFind(it.key());
        if (n == nova.Entradas.cend() || n->Pai != it->Pai)
            return false;
        // Only siblings at or after the new row move. With A, B, C at rows 0, 1, 2 and a new node
        // at row 1, A stays while B and C must be at 2 and 3.
        const int desloca = it->Pai == novo->Pai && it->Linha >= novo->Linha ? 1 : 0;
        if (n->Linha != it->Linha + desloca)
            return false;
    }
    return true;
}

void TModeloArvore::NodoInserido(int index)
{
    TEstrutura nova = Monta();
    const TNodo *nodo = FArvore ? FArvore->GetNodo(index) : nullptr;
    if (!nova.Entradas.contains(nodo) && nova.Entradas.size() == FEstrutura.Entradas.size()) {
        FEstrutura = std::move(nova);  // a hidden node: nothing shown changes
        return;
    }
    if (!SoAcrescenta(nova, nodo)) {
        beginResetModel();
        FEstrutura = std::move(nova);
        endResetModel();
        return;
    }
    const TEntrada &e = nova.Entradas[nodo];
    // The parent index comes from the current structure, the row from the new one. `e` refers into
    // `nova`, so it must not be used once `nova` has been moved.
    beginInsertRows(IndiceEm(FEstrutura, e.Pai), e.Linha, e.Linha);
    FEstrutura = std::move(nova);
    endInsertRows();
}

void TModeloArvore::NodosAExcluir(int primeiro, int ultimo)
{
    // The shown items of the removed nodes whose parent stays.
    std::vector<const TNodo *> raizes;
    QSet<const TNodo *> removidos;
    for (int i = primeiro; FArvore && i <= ultimo; ++i)
        removidos.insert(FArvore->GetNodo(i));
    // Descendants of a removed node go with it and are not listed: removing a level 2 node with
    // its two level 3 children leaves one root. Top items have a null parent, so they count as
    // roots.
    for (const TNodo *n : removidos) {
        const auto it = FEstrutura.Entradas.constFind(n);
        if (it != FEstrutura.Entradas.cend() && !removidos.contains(it->Pai))
            raizes.push_back(n);
    }
    if (raizes.empty()) {
        FPendente = TPendente::Nada;
    } else if (raizes.size() == 1 && FArvore && raizes.front() == FArvore->GetNodo(primeiro)) {
        // One root that opens the range is reported as a single row, which takes its whole subtree
        // along. Several roots, or one that comes after a hidden node in the range, lead to a
        // reset.
        const TEntrada &e = *FEstrutura.Entradas.constFind(raizes.front());
        FPendente = TPendente::Remocao;
        beginRemoveRows(IndiceEm(FEstrutura, e.Pai), e.Linha, e.Linha);
    } else {
        FPendente = TPendente::Reinicio;
        beginResetModel();
    }
}

void TModeloArvore::NodosExcluidos()
{
    FEstrutura = Monta();
    const TPendente pendente = FPendente;
    // Cleared before the end call, so code that runs in response finds no operation pending.
    FPendente = TPendente::Nada;
    if (pendente == TPendente::Remocao)
        endRemoveRows();
    else if (pendente == TPendente::Reinicio)
        endResetModel();
}

void TModeloArvore::ListaAReconstruir()
{
    // A reset is already open; a second begin would have no end of its own, as ListaReconstruida
    // closes just one.
    if (FPendente == TPendente::Reinicio)
        return;
    FPendente = TPendente::Reinicio;
    beginResetModel();
}

void TModeloArvore::ListaReconstruida()
{
    // Opens the reset here if none was announced, so that endResetModel has its begin.
    if (FPendente != TPendente::Reinicio)
        beginResetModel();
    FPendente = TPendente::Nada;
    FEstrutura = Monta();
    endResetModel();
}

void TModeloArvore::Reconstroi()
{
    beginResetModel();
    FEstrutura = Monta();
    endResetModel();
}

QModelIndex TModeloArvore::index(int row, int column, const QModelIndex &parent) const
{
    // A stale parent must be refused here: Nodo would turn it into null, and Filhos would then
    // answer with the top items.
    if (column != 0 || row < 0 || (parent.isValid() && !Nodo(parent)))
        return {};
    const std::vector<TNodo *> &filhos = Filhos(Nodo(parent));
    if (row >= int(filhos.size()))
        return {};
    return createIndex(row, 0, filhos[row]);
}

QModelIndex TModeloArvore::parent(const QModelIndex &child) const
{
    const TNodo *n = Nodo(child);
    if (!n)
        return {};
    // Nodo has just found the node in Entradas, so the lookup can be dereferenced without a check.
    return IndiceEm(FEstrutura, FEstrutura.Entradas.constFind(n)->Pai);
}

int TModeloArvore::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(FEstrutura.Topo.size());
    const TNodo *n = Nodo(parent);
    // Only column 0 has children, as Qt's tree models expect, and a stale parent has none.
    return n && parent.column() == 0 ? int(Filhos(n).size()) : 0;
}

int TModeloArvore::columnCount(const QModelIndex &) const { return 1; }

QVariant TModeloArvore::data(const QModelIndex &index, int role) const
{
    TNodo *n = Nodo(index);
    if (!n)
        return {};
    if (role == Qt::DisplayRole)
        return n->Texto();
    // The cast relies on the type test before it, so the order of these conditions matters.
    if (role == Qt::FontRole && n->Tipo() == TTipoNodo::tnPasta && static_cast<TPasta *>(n)->Preenchida()) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}

TNodo *TModeloArvore::Nodo(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    auto *n = static_cast<TNodo *>(index.internalPointer());
    // The pointer is only looked up, not dereferenced, so an index kept from a removed node gives
    // null without touching that node.
    return FEstrutura.Entradas.contains(n) ? n : nullptr;
}

QModelIndex TModeloArvore::Indice(const TNodo *nodo) const
{
    return IndiceEm(FEstrutura, nodo);
}

void TModeloArvore::AtualizaNodo(TNodo *nodo)
{
    const QModelIndex i = Indice(nodo);
    // A node that is not shown has no index, and no signal is sent for it.
    if (i.isValid())
        emit dataChanged(i, i);
}

void TModeloArvore::SelecionaNodo(TNodo *nodo)
{
    const QModelIndex i = Indice(nodo);
    if (i.isValid()) {
        // Expansion is asked for first, so a view that acts at once has already opened the item
        // when it selects it.
        emit ExpansaoPedida(i);
        emit SelecaoPedida(i);
    }
}

void TModeloArvore::ExpandeNodo(TNodo *nodo)
{
    const QModelIndex i = Indice(nodo);
    if (i.isValid())
        emit ExpansaoPedida(i);
}
