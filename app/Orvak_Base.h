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
#include <utility>
#include <vector>

class QAction;
class QDialog;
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
class TfrmIncorporacaoDados;
class TfrmRemuneracaoProfissional;
class TfrmSelecaoAcao;
class TfrmStatus;
class TfrmOrvakNet;
class TParametros;
class TfrmTelaItensArvore;
class TItensRelatorio;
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
    // Merges the chosen parts of another declaration file; a refused file
    // raises EErro and changes nothing.
    virtual void IncorporarDados(const QString &Arquivo, const TTipoPastas &Selecao);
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
    // Items 12 and 13 of the complementary information, then the
    // consolidation: what both statements read.
    void PreparaDemonstrativos();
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

    // --- Fills, merge, unpaid commitments and debug (Orvak_Preenchimentos.cpp)
    // Seams of the file, sub-tree, merge and number dialogs of the imports,
    // the merge and the debug actions; tests set them.
    std::function<QString(const QString &Filtro, const QString &Pasta)> EscolheArquivo;
    std::function<bool(const QString &Titulo, bool &ApenasSelecionado)> EscolheSubArvore;
    std::function<bool(TfrmIncorporacaoDados &)> ExecutaIncorporacao;
    std::function<bool(const QString &Titulo, const QString &Prompt, QString &Resposta)> PerguntaNumero;
    // The highest value of the random fill, asked of the user (100 by default).
    int PerguntaValorMaximo();
    // Fills every leaf item cell of a folder with a random amount from 0 to
    // the maximum, two decimals.
    void PreenchePastaAleatoria(TPasta &Pasta, int Maximo);

protected:
    virtual std::unique_ptr<TControleCriticas> CriaControleCriticas() = 0;
    virtual std::unique_ptr<TValoresCalculados> CriaValoresCalculados() = 0;
    // The sibling-system revenue codes and the ones used here (none by default).
    virtual const std::vector<std::pair<QString, QString>> &EquivalenciasTelim() const;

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
    // The computed values read the entity's budget from the reference data.
    void LigaOrcamentoEnte();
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
public:
    // A report about to be shown: what its action prepared and the step that
    // shows it.
    struct TPreviaRelatorio {
        QString Titulo;
        QString UF, Municipio;
        QString Modelo;                          // statements: the template file
        const TItensRelatorio *Itens = nullptr;  // statements: their items
        QString Nom_Inst;                        // folder prints
        QString Fase;                            // reports over one expense phase
        std::function<void()> Mostra;
    };
    // Every preview and statement viewer of the report actions is shown
    // through MostraPrevia, every dialog of theirs through ExecutaDialogo;
    // empty, they show it for real (tests look without a modal loop).
    std::function<void(const TPreviaRelatorio &)> MostraPrevia;
    std::function<int(QDialog &)> ExecutaDialogo;

private:
    void Previa(const TPreviaRelatorio &Previa);
    int Dialogo(QDialog &Dialogo);
    // The state's and the municipality's texts of the general data.
    QString TextoUF() const;
    QString TextoMunicipio() const;
    // The two statements: fills, consolidation, then the viewer.
    void MostraDemonstrativo(const QString &Tipo, const QString &Titulo);
    void ImprimePasta(TPasta &Pasta, const QString &Nom_Inst);
    // "Dicas de preenchimento": the choice holds for the folder views made
    // later too.
    bool FDicasAtivas = true;
    static void AplicaDicas(QWidget *Visao, bool Ativas);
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
    // After a declaration was read; the seven fills of a new declaration; the
    // derived values refreshed before saving and after a merge.
    void PreencheComplementaresAbertura();
    void PreencheNovaDeclaracao();
    void PreencheDerivados();
    void actIncorporarDadosExecute();
    void actControleRestosPagarExecute();
    void actPreencheDadosTesteExecute();
    void actPreenchePlanilhaSelecionadaRandomicamenteExecute();
    void actLimpaPlanilhaSelecionadaExecute();
    void actMostraPastasConsolidadasExecute();
    void actImportarDadosTelimExecute();
    // The open-file dialog, or its seam.
    QString EscolheArquivoAbrir(const QString &Filtro, const QString &Pasta);
    // Debug actions answer only in debug mode.
    bool ModoDebug() const;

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
