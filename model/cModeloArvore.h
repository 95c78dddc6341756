#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QPointer>
#include <vector>

class TArvore;
class TNodo;

// The tree view's model of a declaration tree: one row per shown node, each
// row bound to its node (never to a position alone). Consolidated folders are
// left out unless the tree shows every folder. It follows the tree's signals:
// an inserted or removed node is reported as rows inserted or removed, so
// views keep their selection and expansion.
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
    int TotalItens() const { return int(FEstrutura.Entradas.size()); }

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
        TNodo *Pai = nullptr;  // null for a top item
        int Linha = 0;         // row under its parent
        std::vector<TNodo *> Filhos;
    };
    struct TEstrutura {
        QHash<const TNodo *, TEntrada> Entradas;
        std::vector<TNodo *> Topo;
    };
    // What the tree's list shows now.
    TEstrutura Monta() const;
    const std::vector<TNodo *> &Filhos(const TNodo *pai) const;
    QModelIndex IndiceEm(const TEstrutura &estrutura, const TNodo *nodo) const;
    // Whether `nova` is the current structure with the one leaf `nodo` added.
    bool SoAcrescenta(const TEstrutura &nova, const TNodo *nodo) const;

    void NodoInserido(int index);
    void NodosAExcluir(int primeiro, int ultimo);
    void NodosExcluidos();
    void ListaAReconstruir();
    void ListaReconstruida();

    // Null once the tree is gone; the model is then empty.
    QPointer<TArvore> FArvore;
    TEstrutura FEstrutura;
    enum class TPendente { Nada, Remocao, Reinicio } FPendente = TPendente::Nada;
};
