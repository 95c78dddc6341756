#pragma once

#include "model/cNodo.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class TPasta;
class TModeloArvore;
class TConfiguracaoDeclaracao;
class TConfiguracaoSistema;
class IMetadadosPasta;

// The declaration tree: every part of one open declaration as a node of a
// flat list in pre-order, each node with its depth. It owns its nodes and
// carries the unsaved-changes flag of the declaration.
class TArvore : public QObject {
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
    // The configured period; the tree's own period without a configuration.
    int PeriodoConfigurado() const;

    // The declaration's state and municipality codes (row-unlock test).
    int Cod_UF() const;
    int Cod_Muni() const;

    // The folder metadata the folders are built from (not owned).
    const IMetadadosPasta *Metadados() const { return FMetadados; }
    void SetMetadados(const IMetadadosPasta *metadados) { FMetadados = metadados; }

    bool DataChanged() const { return FDataChanged; }
    // Setting true signals DataChange every time.
    void SetDataChanged(bool changed);

    bool ArquivoAnterior = false;
    bool Edited = false;

    // The item model that mirrors the tree in the tree view (not owned).
    TModeloArvore *TreeView() const { return FTreeView; }
    void SetTreeView(TModeloArvore *modelo) { FTreeView = modelo; }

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

    // Tree view.
    void MostrarArvore();
    void SelecionaNodo(TNodo *nodo);
    // A node's looks changed (a folder became filled or empty).
    void AtualizaNodo(TNodo *nodo);

signals:
    void DataChange();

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
    TModeloArvore *FTreeView = nullptr;
    std::vector<std::unique_ptr<TNodo>> FLista;
};
