#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QPointer>
#include <vector>

class TArvore;
class TNodo;

// The tree view's model of a declaration tree: one row per shown node, each
// row bound to its node (never to a position alone). Consolidated folders are
// left out unless the tree shows every folder.
class TModeloArvore : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TModeloArvore(TArvore *arvore, QObject *parent = nullptr);
    ~TModeloArvore() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    TNodo *Nodo(const QModelIndex &index) const;
    QModelIndex Indice(const TNodo *nodo) const;
    // Number of shown items.
    int TotalItens() const { return int(FEntradas.size()); }

    // Rebuilds the items from the tree's list.
    void Reconstroi();
    void AtualizaNodo(TNodo *nodo);
    void SelecionaNodo(TNodo *nodo);
    void ExpandeNodo(TNodo *nodo);

signals:
    // Asks the view to select (and show) or to expand an item.
    void SelecaoPedida(const QModelIndex &index);
    void ExpansaoPedida(const QModelIndex &index);

private:
    struct TEntrada {
        TNodo *Nodo;
        int Pai;   // entry index, -1 for a top item
        int Linha; // row under its parent
        std::vector<int> Filhos;
    };
    // Null once the tree is gone; the model is then empty.
    QPointer<TArvore> FArvore;
    std::vector<TEntrada> FEntradas;
    std::vector<int> FTopo;
    QHash<const TNodo *, int> FPorNodo;
};
