#pragma once

#include "common/Tipos.h"
#include "model/DadosDeclaracao.h"
#include "model/ui/Vinculos.h"
#include "model/cNodo.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;
class QTreeView;
class TArvore;
class TClsControleLeituraCriticas;
class TControleCriticas;
class TControleMetadados;
class TMetadadosPastaCDS;
class TModeloArvore;
class TPasta;
class TPreenchimentoComplementares;
class TValoresCalculados;
class TdtmClassesCDS;
class TdtmGeral;
class TfrmAdministracaoDireta;
class TfrmAdministracaoIndireta;
class TfrmDadosGerais;
class TfrmDeclaracaoResponsabilidade;
class TfrmDemonstrativoFuncaoEducacao;
class TfrmRemuneracaoProfissional;
class TfrmSelecaoAcao;
class TfrmStatus;
class TfrmOrvakNet;
class TParametros;
class TfrmTelaItensArvore;
class QTextEdit;
struct TValorIndicadores;
struct TTarget;

enum class TEstadoSistema { esDisponivel, esOcupado };

// The pages of the main window, in stack order.
enum class TPaginaPrincipal {
    Nenhuma = -1,
    DadosGerais,
    AdministracaoConsolidada,
    AdministracaoIndireta,
    Planilhas,
    DemonstrativoFuncaoEducacao,
    DeclaracaoResponsabilidade,
    RemuneracaoProfissionais,
    Remuneracoes,
};
// The page a node of the given kind shows; Nenhuma keeps the current page.
TPaginaPrincipal PaginaNodo(TTipoNodo Tipo);

// Reading and writing the open declaration's file.
class IArquivoDeclaracao {
public:
    virtual ~IArquivoDeclaracao() = default;
    virtual bool ArquivoValido(const QString &Arquivo, TConfiguracaoDeclaracao &Configuracao, bool PeriodoAnterior) = 0;
    virtual bool AbreArquivo(const QString &Arquivo) = 0;
    virtual void SalvaArquivo(const QString &Arquivo, const TValorIndicadores &Indicadores) = 0;
};

// What the new-declaration dialog chose.
struct TEscolhaNovaDeclaracao {
    TTipoDeclaracao Tipo = TTipoDeclaracao::tdDeclaracaoDados;
    int Cod_UF = 0;
    int Cod_Muni = 0;
    int Ano = 0;
    int Periodo = 0;
};

// The main window: the open declaration with its tree, pages and actions,
// and its life cycle (configuration, open, new, save, close).
class TfrmOrvak_Base : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmOrvak_Base(std::unique_ptr<TConfiguracaoSistema> Configuracao, QWidget *parent = nullptr);
    ~TfrmOrvak_Base() override;

    // Resets every per-declaration state over a fresh store controller; the
    // new state is built and tested before the old one goes. On failure the
    // window holds no declaration and the error propagates.
    void ConfiguraSistema();
    void MostraAvisoAberturaSistema();
    void SelecionaAcao();
    bool AbreDeclaracao(const QString &Arquivo);
    void CriaNovaDeclaracao();
    bool ConfirmaSalvarAlteracoes();
    void SalvaArquivo(const QString &MsgExecucaoAcao, const QString &MsgFinal);
    void LimpaFrames();
    void HabilitaAcoes();
    void ConfiguraTitulos();

    // Whether a declaration is open (its state and municipality chosen).
    bool DeclaracaoAberta() const;
    TEstadoSistema EstadoSistema() const { return FEstado; }

    QAction *Acao(const QString &nome) const { return FAcoes.value(nome); }
    QMenu *Menu(const QString &titulo) const { return FMenus.value(titulo); }
    const QHash<QString, QAction *> &Acoes() const { return FAcoes; }

    TConfiguracaoSistema &ConfiguracaoSistema() const { return *FConfiguracao; }
    TArvore *Arvore() const { return FArvore.get(); }
    TDadosDeclaracao &Dados() { return FDados; }
    TdtmGeral *dtmGeral() const { return FdtmGeral.get(); }
    TControleCriticas *ControleCriticas() const { return FControleCriticas.get(); }
    TClsControleLeituraCriticas *ControleLeituraCriticas() const { return FControleLeituraCriticas.get(); }
    TValoresCalculados *ValoresCalculados() const { return FValoresCalculados.get(); }
    const QString &DirAplicacao() const { return FDirAplicacao; }
    const QString &DirArquivosXML() const { return FDirArquivosXML; }
    const QString &DirMetadados() const { return FDirMetadados; }
    const QString &DirTemp() const { return FDirTemp; }

    QTreeView *trvPastas() const { return FTrvPastas; }
    QStackedWidget *pgcPastas() const { return FPaginas; }
    TPaginaPrincipal PaginaAtual() const;
    QWidget *panEnteFederado() const { return FPainelEnte; }
    QLabel *lblEnteFederado() const { return FRotuloEnte; }
    QLabel *lblAnoPeriodo() const { return FRotuloAnoPeriodo; }
    TfrmDadosGerais *frmDadosGerais() const { return FfrmDadosGerais; }
    TfrmAdministracaoDireta *frmAdministracaoDireta() const { return FfrmAdmDireta; }
    TfrmAdministracaoIndireta *frmAdministracaoIndireta() const { return FfrmAdmIndireta; }
    TfrmRemuneracaoProfissional *frmRemuneracaoProfissional() const { return FfrmRemuneracao; }
    TfrmDemonstrativoFuncaoEducacao *frmDemonstrativoFuncaoEducacao() const { return FfrmDemonstrativo; }
    TfrmDeclaracaoResponsabilidade *frmDeclaracaoResponsabilidade() const { return FfrmResponsabilidade; }
    // The view shown for a folder (made on first use).
    QWidget *VisaoPasta(TPasta *Pasta);

    // Selects the node in the tree view (and shows its page).
    void SelecionaNodo(TNodo *Nodo);
    TNodo *NodoSelecionado() const;

    // Seams: the declaration file, the dialogs and the version check. Tests
    // and the program's edition set them.
    std::function<std::unique_ptr<IArquivoDeclaracao>(TfrmOrvak_Base &)> CriaArquivoDeclaracao;
    std::function<bool(TEscolhaNovaDeclaracao &)> ExecutaNovaDeclaracao;
    std::function<bool(TfrmSelecaoAcao &)> ExecutaSelecao;
    std::function<void()> VerificaVersao;
    // The folder that holds the declarations folder (the writable program
    // folder when empty).
    QString PastaArquivos;
    // Whether the opening notice waits for the user (off in tests).
    bool MostraAvisos = true;

    static const QString LinhaInicioExecucao;

    // --- Verification and transmission (Orvak_Verificacao.cpp)
    // Rebuilds the consolidated folders and hands them to the computed values.
    void ConsolidaPastas();
    bool VerificaDados();
    bool ConfereTotais();
    bool PreparaArquivoTransmissao(QString &Arquivo);
    QString GeraPDFRelatorio(const QString &Tipo);
    // "DE" in the year's last period, else "DL".
    QString ColunaFase() const;
    void FocaAlvoCritica(const TTarget &Target);
    // The receipt e-mail of the open declaration kept beside the program's
    // settings (the declaration file does not carry it): written after a
    // transmission, read back when the declaration opens.
    void GravaEmailRecibo();
    void LeEmailRecibo();
    // Seam: runs the transmission wizard (by default modally). Tests drive it.
    std::function<bool(TfrmOrvakNet &, TParametros &)> ExecutaTransmissao;

protected:
    virtual std::unique_ptr<TControleCriticas> CriaControleCriticas() = 0;
    virtual std::unique_ptr<TValoresCalculados> CriaValoresCalculados() = 0;

    void closeEvent(QCloseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    class TModoOcupado;
    friend class TModoOcupado;

    void CriaLayout();
    void CriaAcoes();
    void CriaMenus();
    QAction *NovaAcao(const QString &nome, const QString &texto, const QKeySequence &atalho = {});
    // Connects an action to a guarded handler; with `declaracao` the handler
    // refuses while no declaration is open.
    void Liga(const QString &nome, std::function<void()> tratador, bool declaracao = false);
    void NaoDisponivel();
    bool ExigeDeclaracao();

    void LigaFormulariosArvore();
    void CarregaDadosEnte();
    void LeVersoes();
    void VerificaModoDebug();
    void MostraAvisosEnte();
    void MostraAviso(const QString &texto);
    void LiberaVisoes();

    void NodoMudou(TNodo *nodo);
    void MostraPasta(TNodo *nodo);
    void AtualizaPagina();
    void MostraPagina(TPaginaPrincipal pagina);

    void actAbrirArquivoExecute();
    void AbreSemPergunta();
    void actSalvarDadosExecute();
    void actManualInstrucoesExecute();
    void actSobreExecute();
    void actInformacoesContatoExecute();
    void actExportarDadosArquivoCSVExecute();
    void actImportarDadosArquivoCSVExecute();
    void actImportarMatrizSaldosExecute();
    void actConfigurarProxyExecute();
    void InstalaControle(int tipo);
    void actListaEscolasCensoExecute();
    void AlternaDicasPreenchimento(bool habilita);
    void AlternaColunaDescricao(bool habilita);

    // --- Verification and transmission (Orvak_Verificacao.cpp)
    // The widget whose field a finding names, or null.
    QWidget *ControleAlvo(const TTarget &Target) const;
    // Whether a transmission is under way (the road is not re-entered).
    bool FTransmitindo = false;
    void actVerificarDadosExecute();
    void actTransmitirDadosExecute();
    void actCriticasRemuneracaoExecute();

    // --- Reports (Orvak_Relatorios.cpp)
    void actDemonstrativoFundebExecute();
    void actRREOExecute();
    void actIndicadoresExecute();
    void actQuadroResumoDespesasExecute();
    void actQuadroConsolidadoReceitasExecute();
    void actQuadroConsolidadoDespesasExecute();
    void actQuadroConsolidadoFUNDEBExecute();
    void actPlanilhaSelecionadaExecute();
    void actDemonstrativoFuncaoEducacaoExecute();
    void actMatriculasExecute();

    // --- Fills, merge, unpaid commitments and debug (Orvak_Preenchimentos.cpp)
    // Runs derived-value fills over the open declaration, the entity's
    // reference row looked up once; nothing without a declaration.
    void ExecutaPreenchimentos(const std::function<void(TPreenchimentoComplementares &)> &Passos);
    void actIncorporarDadosExecute();
    void actControleRestosPagarExecute();
    void actPreencheDadosTesteExecute();
    void actPreenchePlanilhaSelecionadaRandomicamenteExecute();
    void actLimpaPlanilhaSelecionadaExecute();
    void actMostraPastasConsolidadasExecute();

    std::unique_ptr<TConfiguracaoSistema> FConfiguracao;
    TEstadoSistema FEstado = TEstadoSistema::esDisponivel;
    QString FDirAplicacao, FDirArquivosXML, FDirMetadados, FDirTemp;
    QStringList FDirTempAnteriores;
    bool FVersaoAvisada = false;
    bool FSelecionandoNodo = false;

    // Per declaration, replaced together by ConfiguraSistema.
    std::unique_ptr<TControleMetadados> FControleMetadados;
    std::unique_ptr<TdtmGeral> FdtmGeral;
    std::unique_ptr<TdtmClassesCDS> FdtmClassesCDS;
    std::unique_ptr<TMetadadosPastaCDS> FMetadadosPasta;
    std::unique_ptr<TArvore> FArvore;
    std::unique_ptr<TClsControleLeituraCriticas> FControleLeituraCriticas;
    std::unique_ptr<TControleCriticas> FControleCriticas;
    std::unique_ptr<TValoresCalculados> FValoresCalculados;
    std::unique_ptr<IArquivoDeclaracao> FArquivoDeclaracao;
    TConsolidadosAnteriores FDemonstrativoAnterior{};

    TDadosDeclaracao FDados;
    QString FListasDe;
    QVector<TItemLookup> FListaUFs, FListaMunicipios;
    QHash<QString, QAction *> FAcoes;
    QHash<QString, QMenu *> FMenus;
    QHash<TPasta *, QPointer<QWidget>> FVisoes;
    QPointer<QWidget> FVisaoAtual;

    QTreeView *FTrvPastas = nullptr;
    TModeloArvore *FModelo = nullptr;
    QStackedWidget *FPaginas = nullptr;
    QWidget *FPainelEnte = nullptr;
    QLabel *FRotuloEnte = nullptr;
    QLabel *FRotuloAnoPeriodo = nullptr;
    QToolButton *FBotaoDebug = nullptr;
    QWidget *FPaginaPlanilhas = nullptr;
    TfrmTelaItensArvore *FItensArvore = nullptr;
    TfrmDadosGerais *FfrmDadosGerais = nullptr;
    TfrmAdministracaoDireta *FfrmAdmDireta = nullptr;
    TfrmAdministracaoIndireta *FfrmAdmIndireta = nullptr;
    TfrmDemonstrativoFuncaoEducacao *FfrmDemonstrativo = nullptr;
    TfrmDeclaracaoResponsabilidade *FfrmResponsabilidade = nullptr;
    TfrmRemuneracaoProfissional *FfrmRemuneracao = nullptr;
    QTextEdit *FRemuneracoes = nullptr;
    QWidget *FPaginaAdmDireta = nullptr;
};
