#include "model/cModeloArvore.h"

#include "model/cArvore.h"
#include "model/cPasta.h"

#include <QFont>

TModeloArvore::TModeloArvore(TArvore *arvore, QObject *parent) : QAbstractItemModel(parent), FArvore(arvore)
{
    if (FArvore) {
        FArvore->SetTreeView(this);
        connect(FArvore, &QObject::destroyed, this, [this] { Reconstroi(); });
    }
    Reconstroi();
}

TModeloArvore::~TModeloArvore()
{
    if (FArvore && FArvore->TreeView() == this)
        FArvore->SetTreeView(nullptr);
}

void TModeloArvore::Reconstroi()
{
    beginResetModel();
    FEntradas.clear();
    FTopo.clear();
    FPorNodo.clear();
    if (FArvore) {
        // Shown items by depth: the last item shown at each level.
        std::vector<int> ultimoNoNivel;
        std::vector<int> niveis;
        for (int i = 0; i < FArvore->Count(); ++i) {
            TNodo *n = FArvore->GetNodo(i);
            if (auto *p = FArvore->GetPasta(i);
                p && p->Idn_Tipo_Past() == QLatin1String("C") && !FArvore->MostrarTodasPastas())
                continue;
            const int nivel = n->Num_Nive();
            // The parent is the nearest shown item less deep than this one.
            while (!niveis.empty() && niveis.back() >= nivel) {
                niveis.pop_back();
                ultimoNoNivel.pop_back();
            }
            const int pai = ultimoNoNivel.empty() ? -1 : ultimoNoNivel.back();
            const int e = int(FEntradas.size());
            auto &irmaos = pai < 0 ? FTopo : FEntradas[pai].Filhos;
            FEntradas.push_back({n, pai, int(irmaos.size()), {}});
            (pai < 0 ? FTopo : FEntradas[pai].Filhos).push_back(e);
            FPorNodo.insert(n, e);
            niveis.push_back(nivel);
            ultimoNoNivel.push_back(e);
        }
    }
    endResetModel();
}

QModelIndex TModeloArvore::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    const std::vector<int> &filhos = parent.isValid() ? FEntradas[parent.internalId()].Filhos : FTopo;
    if (row >= int(filhos.size()))
        return {};
    return createIndex(row, 0, quintptr(filhos[row]));
}

QModelIndex TModeloArvore::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const int pai = FEntradas[child.internalId()].Pai;
    if (pai < 0)
        return {};
    return createIndex(FEntradas[pai].Linha, 0, quintptr(pai));
}

int TModeloArvore::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(FTopo.size());
    return parent.column() == 0 ? int(FEntradas[parent.internalId()].Filhos.size()) : 0;
}

int TModeloArvore::columnCount(const QModelIndex &) const { return 1; }

QVariant TModeloArvore::data(const QModelIndex &index, int role) const
{
    TNodo *n = Nodo(index);
    if (!n)
        return {};
    if (role == Qt::DisplayRole)
        return n->Texto();
    if (role == Qt::FontRole && n->Tipo() == TTipoNodo::tnPasta && static_cast<TPasta *>(n)->Preenchida()) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}

TNodo *TModeloArvore::Nodo(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this || index.internalId() >= FEntradas.size())
        return nullptr;
    return FEntradas[index.internalId()].Nodo;
}

QModelIndex TModeloArvore::Indice(const TNodo *nodo) const
{
    const int e = FPorNodo.value(nodo, -1);
    if (e < 0)
        return {};
    return createIndex(FEntradas[e].Linha, 0, quintptr(e));
}

void TModeloArvore::AtualizaNodo(TNodo *nodo)
{
    const QModelIndex i = Indice(nodo);
    if (i.isValid())
        emit dataChanged(i, i);
}

void TModeloArvore::SelecionaNodo(TNodo *nodo)
{
    const QModelIndex i = Indice(nodo);
    if (i.isValid()) {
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
