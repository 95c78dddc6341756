#pragma once

#include "model/cNodo.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class TPasta;
class TConfiguracaoDeclaracao;
class TConfiguracaoSistema;
class IMetadadosPasta;

// The declaration tree: every part of one open declaration as a node of a
// flat list in pre-order, each node with its depth. It owns its nodes and
// carries the unsaved-changes flag of the declaration. It signals every node
// it inserts or removes; its views follow those signals.
class TArvore : public QObject, public IDonoNodo {
    Q_OBJECT
public:
    static const QString MensagemNivelMaximo;
    static const QString NomePastaDemonstrativo;

    explicit TArvore(QObject *parent = nullptr);
    ~TArvore() override;

    bool MostrarTodasPastas() const { return FMostrarTodasPastas; }
    void SetMostrarTodasPastas(bool mostrar);

    int Num_Ano() const { return FAno; }
    int Num_Peri() const { return FPeriodo; }
    const QString &Tipo() const { return FTipo; }

    // Remembered list positions.
    int No_Adm_Indireta = 0;
    int No_Desp_Consolidas = 0;
    int No_Limites_Constitucionais = 0;
    int No_Declaracao_Responsabilidade = 0;

    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);

    // The declaration settings (owned); their indirect-administration and
    // consolidated-balance flags decide the indirect-administration node.
    TConfiguracaoDeclaracao &ConfiguracaoDeclaracao() const { return *FConfiguracaoDeclaracao; }
    bool InsereAdmIndiretaPelasOpcoes() const;

    // The running configuration (not owned).
    TConfiguracaoSistema *ConfiguracaoSistema = nullptr;
    TArvore *Arvore() override { return this; }
    // The configured period; the tree's own period without a configuration.
    int PeriodoConfigurado() const override;

    // The declaration's state and municipality codes (row-unlock test).
    int Cod_UF() const override;
    int Cod_Muni() const override;

    // The folder metadata the folders are built from (not owned).
    const IMetadadosPasta *Metadados() const override { return FMetadados; }
    void SetMetadados(const IMetadadosPasta *metadados) { FMetadados = metadados; }

    bool DataChanged() const { return FDataChanged; }
    // Setting true signals DataChange every time.
    void SetDataChanged(bool changed) override;

    bool ArquivoAnterior = false;
    bool Edited = false;

    void Limpa();
    void Inicializa(int ano, int periodo, const QString &tipo);
    void InicializaPastas();
    void LimpaPlanilhas();

    // Structure. Insertion takes the node only when it is accepted; a refused
    // node (-1) stays with the caller.
    int Adiciona(std::unique_ptr<TNodo> &nodo, bool child);
    int Insere(int index, std::unique_ptr<TNodo> &nodo, bool child);
    int Adiciona(std::unique_ptr<TNodo> &&nodo, bool child) { return Adiciona(nodo, child); }
    int Insere(int index, std::unique_ptr<TNodo> &&nodo, bool child) { return Insere(index, nodo, child); }
    void InsereNodosIniciais(bool insereAdmIndireta);
    void InsereNodoAdmIndireta();
    // Inserts an institution node (kind tnInstituicao, depth 2) before the
    // education-function statement, with the indirect-administration folders
    // below it; returns its index.
    int InsereInstituicao(std::unique_ptr<TNodo> instituicao);
    int LoadSubArvoreAdministracao(const QString &tipoAdm, int indexOfPredecessor);
    void Exclui(int index);
    void ExcluiInstituicoes(bool excluiNodoAdmIndireta);

    // Lookups; an index out of range gives null, false or -1.
    int Count() const { return int(FLista.size()); }
    TNodo *GetNodo(int index) const;
    TNodo *GetNodo(TTipoNodo tipo) const;
    TPasta *GetPasta(int index) const;
    bool IsPasta(int index) const;
    int GetIndexOfNodo(const TNodo *nodo) const;
    int IndexOfCodPast(int codPast) const;
    TNodo *GetPaiOf(int index) const;
    bool TemFilho(int index) const;
    TPasta *GetPastaConsolidada(const QString &idnDespRece) const;

    // Tree view: views rebuild what they show; a node is selected (and
    // expanded) or expanded.
    void MostrarArvore();
    void SelecionaNodo(TNodo *nodo) override;
    void ExpandeNodo(TNodo *nodo);
    // A node's looks changed (a folder became filled or empty).
    void AtualizaNodo(TNodo *nodo) override;

signals:
    void DataChange();
    // The node now at `index` was inserted.
    void NodoInserido(int index);
    // The nodes from `primeiro` to `ultimo` (a node and its subtree) are
    // about to be removed; then they are gone.
    void NodosAExcluir(int primeiro, int ultimo);
    void NodosExcluidos();
    // The whole list is about to change, or what the views show of it; then
    // it has changed.
    void ListaAReconstruir();
    void ListaReconstruida();
    void NodoAlterado(TNodo *nodo);
    void SelecaoNodo(TNodo *nodo);
    void ExpansaoNodo(TNodo *nodo);

private:
    void ExcluiPosicao(int index);
    void NodoRemovido(int k);

    bool FMostrarTodasPastas = false;
    int FAno = -1;
    int FPeriodo = -1;
    QString FTipo;
    bool FVisible = true;
    std::unique_ptr<TConfiguracaoDeclaracao> FConfiguracaoDeclaracao;
    const IMetadadosPasta *FMetadados = nullptr;
    bool FDataChanged = false;
    std::vector<std::unique_ptr<TNodo>> FLista;
};
