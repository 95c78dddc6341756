/*
 * The main window of the program: it owns the metadata store, the declaration tree and the modules
 * over them, and turns menu actions into work on them. The constructor builds only the interface;
 * ConfiguraSistema then creates the store and an empty tree for a year and period, and opening or
 * creating a declaration fills that tree. Selecting a tree node leads through NodoMudou to the
 * page that shows it. The tree's changed flag decides whether saving is enabled and whether the
 * save question is asked. Long steps run inside TModoOcupado, and messages wait until it has
 * ended.
 */
#include "app/Orvak_Base.h"

#include "app/DadosEscolasCenso.h"
#include "app/ModoOcupado.h"
#include "app/SelecaoAcao.h"
#include "app/Sobre.h"
#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Sistema.h"
#include "common/Utils.h"
#include "common/ui/ExibeMensagemUsuario.h"
#include "common/ui/Protecao.h"
#include "common/ui/Status.h"
#include "common/ui/Utils.h"
#include "computed/OrcamentoMunicipio.h"
#include "computed/ValoresCalculados.h"
#include "files/ArquivoCSVDeclaracao.h"
#include "files/ControleArquivoDeclaracao.h"
#include "files/CopiaSeguranca.h"
#include "files/LeitorDeclaracao.h"
#include "files/AtualizacaoMetadados.h"
#include "files/ImportacaoCenso.h"
#include "files/InstalacaoArquivoControle.h"
#include "files/ui/frmConfiguracaoProxy.h"
#include "files/ui/frmNovoArquivo.h"
#include "files/ui/frmSelecaoArquivos.h"
#include "files/ImportacaoMatrizSaldos.h"
#include "files/VersaoMetadados.h"
#include "model/Consolidacao.h"
#include "model/cArvore.h"
#include "model/cMetadadosPastaCDS.h"
#include "model/cModeloArvore.h"
#include "model/cPasta.h"
#include "model/cRemuneracaoProfissional.h"
#include "model/ui/frmAdministracao.h"
#include "model/ui/frmDadosGerais.h"
#include "model/ui/frmDeclaracaoResponsabilidade.h"
#include "model/ui/frmDemonstrativoFuncaoEducacao.h"
#include "model/ui/frmPastaInfComp.h"
#include "model/ui/frmPastaPlanilha.h"
#include "model/ui/frmRemuneracaoProfissional.h"
#include "store/DataClassesCDS.h"
#include "store/DataGeral.h"
#include "store/Metadados.h"
#include "validation/ControleCriticas.h"
#include "validation/UClsControleLeituraCriticas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

const QString TfrmOrvak_Base::LinhaInicioExecucao =
    QString(26, u'-') + QStringLiteral(" Início da execução do Orvak ") + QString(25, u'-');

namespace {
// One text for both ways of saying it: NaoDisponivel shows it in a box, while code that cannot go
// on throws it as an EErro.
const QString AcaoNaoDisponivel = QStringLiteral("Esta funcionalidade ainda não está disponível nesta versão do Orvak.");

// The actions that need an open declaration.
const QStringList AcoesDeclaracao{
    QStringLiteral("actVerificarDados"),           QStringLiteral("actTransmitirDados"),
    QStringLiteral("actIncorporarDados"),          QStringLiteral("actImportarDadosTelim"),
    QStringLiteral("actExportarDadosArquivoCSV"),  QStringLiteral("actImportarDadosArquivoCSV"),
    QStringLiteral("actDemonstrativoFundeb"),      QStringLiteral("actRREO"),
    QStringLiteral("actIndicadores"),              QStringLiteral("actQuadroResumoDespesas"),
    QStringLiteral("actQuadroConsolidadoReceitas"), QStringLiteral("actQuadroConsolidadoDespesas"),
    QStringLiteral("actDemonstrativoFuncaoEducacao"), QStringLiteral("actMatriculas"),
    QStringLiteral("actListaEscolasCenso"),        QStringLiteral("actImportarMatrizSaldos"),
    QStringLiteral("actCriticasRemuneracao"),      QStringLiteral("actQuadroConsolidadoFUNDEB"),
    QStringLiteral("actImportarProfissionaisCenso"), QStringLiteral("actControleRestosPagar"),
    QStringLiteral("actPreencheDadosTeste"),       QStringLiteral("actPreenchePlanilhaSelecionadaRandomicamente"),
    QStringLiteral("actLimpaPlanilhaSelecionada"), QStringLiteral("actMostraPastasConsolidadas"),
    QStringLiteral("actMostraIndicadores"),        QStringLiteral("actLocalExercicio"),
    QStringLiteral("actCriticasDaRemuneracao"),
};

// Removes the temporary folders that earlier runs left behind (those not
// touched for a day, so that a running copy keeps its own).
void LimpaTemporariosAntigos()
{
    // Without a temporary base folder there is nothing to search, and an empty path would make
    // QDir look in the current directory.
    const QString base = ObtemDiretorioTemporario();
    if (base.isEmpty())
        return;
    // A folder last modified 30 hours ago lies before the limit and is deleted; one modified 2
    // hours ago is kept.
    const QDateTime limite = QDateTime::currentDateTime().addDays(-1);
    const QDir dir(base);
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("TMP*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A symbolic link is passed over, so the clean-up does not follow it to a folder
        // elsewhere.
        if (info.isSymLink() || info.lastModified() > limite)
            continue;
        ApagaDiretorio(info.absoluteFilePath() + u'/', false);
    }
}

// The keys are the state codes as text, the form in which DadosGerais keeps its choice. The third
// field stays empty because a state has no parent entry.
QVector<TItemLookup> ListaUFs(const TdtmGeral &dados)
{
    QVector<TItemLookup> itens;
    for (const TLinhaUF &uf : dados.UFs())
        itens.push_back({QString::number(uf.Cod_UF), uf.Nom_UF, {}});
    return itens;
}

// The third field holds the state's code, written like the key in ListaUFs, which ties a
// municipality to its state. The entries come out grouped by state, in the order of UFs.
QVector<TItemLookup> ListaMunicipios(const TdtmGeral &dados)
{
    QVector<TItemLookup> itens;
    for (const TLinhaUF &uf : dados.UFs())
        for (const TLinhaMunicipio &m : dados.Municipios(uf.Cod_UF))
            itens.push_back({QString::number(m.Cod_Muni), m.Nom_Muni, QString::number(m.Cod_UF)});
    return itens;
}
}  // namespace

// Several node types can share a page, as with an institution and the node of the indirect
// administration. A type without a page gives Nenhuma, which MostraPagina takes as an instruction
// to leave the current page in place.
TPaginaPrincipal PaginaNodo(TTipoNodo Tipo)
{
    switch (Tipo) {
    case TTipoNodo::tnDadosGerais: return TPaginaPrincipal::DadosGerais;
    case TTipoNodo::tnAdmDireta: return TPaginaPrincipal::AdministracaoConsolidada;
    case TTipoNodo::tnAdmIndireta:
    case TTipoNodo::tnInstituicao: return TPaginaPrincipal::AdministracaoIndireta;
    case TTipoNodo::tnPasta: return TPaginaPrincipal::Planilhas;
    case TTipoNodo::tnDespConsolSubfuncao: return TPaginaPrincipal::DemonstrativoFuncaoEducacao;
    case TTipoNodo::tnDeclaracaoResponsabilidade: return TPaginaPrincipal::DeclaracaoResponsabilidade;
    case TTipoNodo::tnRemuneracaoProfissional: return TPaginaPrincipal::Remuneracoes;
    case TTipoNodo::tnRemuneracaoProfissional1:
    case TTipoNodo::tnRemuneracaoProfissional2: return TPaginaPrincipal::RemuneracaoProfissionais;
    default: return TPaginaPrincipal::Nenhuma;
    }
}

namespace {
// The state and municipality names of the reference data.
class TReferenciaGeral : public IReferenciaEntes {
public:
    // Only a reference is kept, so the TdtmGeral object has to outlive this one. ConfiguraSistema
    // respects that by dropping the declaration file object before it resets the store modules.
    explicit TReferenciaGeral(TdtmGeral &geral) : FGeral(geral) {}
    QString NomeUF(int Cod_UF) const override
    {
        // A code that the reference data does not hold gives an empty name and not an error.
        // NomeMunicipio follows the same rule.
        const std::optional<TLinhaUF> uf = FGeral.UF(Cod_UF);
        return uf ? uf->Nom_UF : QString();
    }
    QString NomeMunicipio(int Cod_UF, int Cod_Muni) const override
    {
        const std::optional<TLinhaMunicipio> m = FGeral.Municipio(Cod_UF, Cod_Muni);
        return m ? m->Nom_Muni : QString();
    }

private:
    TdtmGeral &FGeral;
};

// The declaration file of the open declaration through its controller.
class TArquivoDeclaracaoPadrao : public IArquivoDeclaracao {
public:
    // The sources are those the window holds at this moment: its tree, form data, central data and
    // check reader. An instance therefore belongs to one configuration and must be made again
    // after ConfiguraSistema replaces them.
    explicit TArquivoDeclaracaoPadrao(TfrmOrvak_Base &j)
        : FReferencia(*j.dtmGeral()),
          FControle(j.ConfiguracaoSistema(),
                    TFontesDeclaracao{j.Arvore(), &j.Dados(), InstanciaCentralDados(), j.ControleLeituraCriticas()})
    {
        // The controller is given the address of a member of this same object, so both share one
        // lifetime. FReferencia is declared first and is therefore destroyed after FControle.
        FControle.Referencia = &FReferencia;
    }
    bool ArquivoValido(const QString &Arquivo, TConfiguracaoDeclaracao &Configuracao, bool PeriodoAnterior) override
    {
        return FControle.ArquivoValido(Arquivo, Configuracao, PeriodoAnterior);
    }
    bool AbreArquivo(const QString &Arquivo) override { return FControle.AbreArquivo(Arquivo); }
    void SalvaArquivo(const QString &Arquivo, const TValorIndicadores &Indicadores) override
    {
        FControle.SalvaArquivo(Arquivo, Indicadores);
    }
    void IncorporarDados(const QString &Arquivo, const TTipoPastas &Selecao) override
    {
        FControle.IncorporarDados(Arquivo, Selecao);
    }

private:
    TReferenciaGeral FReferencia;
    TControleArquivoDeclaracao FControle;
};
}  // namespace

// The default for an implementation that cannot incorporate data: the call ends in an EErro and
// nothing is changed. TArquivoDeclaracaoPadrao overrides it.
void IArquivoDeclaracao::IncorporarDados(const QString &, const TTipoPastas &)
{
    throw EErro(AcaoNaoDisponivel);
}

// The order of the three building steps matters. CriaLayout sets icons on actions made by
// CriaAcoes, and CriaMenus hangs a menu on the debug button made by CriaLayout. No store or tree
// exists yet when the constructor ends; they come with ConfiguraSistema.
TfrmOrvak_Base::TfrmOrvak_Base(std::unique_ptr<TConfiguracaoSistema> Configuracao, QWidget *parent)
    : QMainWindow(parent), FConfiguracao(std::move(Configuracao))
{
    ResizeFile(ArquivoLogSistema(), 256);
    LimpaTemporariosAntigos();
    FfrmDadosGerais = nullptr;
    CriaAcoes();
    CriaLayout();
    CriaMenus();
    // This and the next two assignments are defaults held in function members, so a caller can put
    // another behaviour in their place. The code that uses them tests for an empty function first.
    VerificaVersao = [this] {
        VerificaVersaoMetadados(true, *FConfiguracao, nullptr);
    };
    CriaArquivoDeclaracao = [](TfrmOrvak_Base &j) -> std::unique_ptr<IArquivoDeclaracao> {
        return std::make_unique<TArquivoDeclaracaoPadrao>(j);
    };
    // Uses FdtmGeral and the folder of the declaration files, so ConfiguraSistema must have run
    // before; CriaNovaDeclaracao sees to that. The choice is written only after the dialog is
    // accepted, and a cancelled dialog leaves the caller's values alone.
    ExecutaNovaDeclaracao = [this](TEscolhaNovaDeclaracao &e) {
        TfrmNovoArquivo dialogo(FontesLookupGeral(*FdtmGeral), this);
        if (!dialogo.Execute(FDirArquivosXML, *FConfiguracao->AnoPeriodo))
            return false;
        e.Tipo = dialogo.Opcao();
        e.Cod_UF = dialogo.CodigoUF();
        e.Cod_Muni = dialogo.CodigoMunicipio();
        e.Ano = dialogo.Ano();
        e.Periodo = dialogo.Periodo();
        return true;
    };
    // Liga has just enabled the actions that got a handler. With no tree DeclaracaoAberta is
    // false, so this call turns those that need a declaration off again.
    HabilitaAcoes();
}

// Views, form data and tree model all refer to nodes of the tree. They are let go here, while the
// tree still exists, because the members are destroyed only after this body has run.
TfrmOrvak_Base::~TfrmOrvak_Base()
{
    LiberaVisoes();
    FDados.Conecta(nullptr);
    // The view is detached before the model is deleted, so it holds no indexes into a model that
    // is going away.
    if (FModelo)
        FTrvPastas->setModel(nullptr);
    delete FModelo;
    FModelo = nullptr;
}

// ---------------------------------------------------------------------------
// Layout

QAction *TfrmOrvak_Base::NovaAcao(const QString &nome, const QString &texto, const QKeySequence &atalho)
{
    auto *acao = new QAction(texto, this);
    // The name serves both as the Qt object name and as the key in FAcoes, through which the rest
    // of the class finds the action.
    acao->setObjectName(nome);
    if (!atalho.isEmpty()) {
        acao->setShortcut(atalho);
        acao->setShortcutContext(Qt::WindowShortcut);
    }
    acao->setEnabled(false);  // enabled when it gets a handler
    FAcoes.insert(nome, acao);
    return acao;
}

// Connects a handler to an action that NovaAcao has registered; an unknown name is ignored without
// a message, so a misspelt one shows only as an action that stays disabled. With declaracao set,
// the handler can rely on an open declaration and need not test for it.
void TfrmOrvak_Base::Liga(const QString &nome, std::function<void()> tratador, bool declaracao)
{
    QAction *acao = FAcoes.value(nome);
    if (!acao)
        return;
    acao->setEnabled(true);
    connect(acao, &QAction::triggered, this, Protegido([this, tratador = std::move(tratador), declaracao] {
        // The test is made when the action is triggered and not when it is connected, since
        // declarations come and go during a run.
        if (declaracao && !ExigeDeclaracao())
            return;
        tratador();
    }));
}

void TfrmOrvak_Base::NaoDisponivel()
{
    MostraMensagemInformacao(AcaoNaoDisponivel);
}

// Tests and explains in one call: false means that the user has been told already, so the caller
// just returns.
bool TfrmOrvak_Base::ExigeDeclaracao()
{
    if (DeclaracaoAberta())
        return true;
    MostraMensagemInformacao(QStringLiteral("Nenhuma declaração está aberta. Crie uma nova declaração ou abra um arquivo de dados."));
    return false;
}

// Works in two passes: the first registers the actions by name, the second connects handlers to
// them. A new action needs an entry in both, and one in AcoesDeclaracao when it should be off
// without a declaration.
void TfrmOrvak_Base::CriaAcoes()
{
    NovaAcao(QStringLiteral("actNovoArquivo"), QStringLiteral("Novo"), QKeySequence(Qt::CTRL | Qt::Key_N));
    NovaAcao(QStringLiteral("actAbrirArquivo"), QStringLiteral("Abrir arquivo de dados"), QKeySequence(Qt::CTRL | Qt::Key_A));
    NovaAcao(QStringLiteral("actSalvarDados"), QStringLiteral("Salvar dados"), QKeySequence(Qt::CTRL | Qt::Key_S));
    NovaAcao(QStringLiteral("actIncorporarDados"), QStringLiteral("Incorporar dados"), QKeySequence(Qt::CTRL | Qt::Key_I));
    NovaAcao(QStringLiteral("actVerificarDados"), QStringLiteral("Verificar Dados"));
    NovaAcao(QStringLiteral("actImportarDadosTelim"), QStringLiteral("Importar dados de receita do Telim"))->setVisible(false);
    NovaAcao(QStringLiteral("actTransmitirDados"), QStringLiteral("Transmitir dados - Orvak-Net"));
    NovaAcao(QStringLiteral("actPreencheDadosTeste"), QStringLiteral("Preenche dados de teste"));
    NovaAcao(QStringLiteral("actPreenchePlanilhaSelecionadaRandomicamente"), QStringLiteral("Preenche a planilha selecionada randomicamente "));
    NovaAcao(QStringLiteral("actLimpaPlanilhaSelecionada"), QStringLiteral("Limpa a planilha selecionada"));
    NovaAcao(QStringLiteral("actMostraPastasConsolidadas"), QStringLiteral("Mostra pastas consolidadas"));
    NovaAcao(QStringLiteral("actMostraIndicadores"), QStringLiteral("Mostra indicadores"));
    NovaAcao(QStringLiteral("actSair"), QStringLiteral("Sair do Orvak"));
    NovaAcao(QStringLiteral("actManualInstrucoes"), QStringLiteral("Manual de Instruções"));
    NovaAcao(QStringLiteral("actSobre"), QStringLiteral("Sobre o Orvak"));
    NovaAcao(QStringLiteral("actInformacoesContato"), QStringLiteral("Informações de contato"));
    NovaAcao(QStringLiteral("actCriarCopiaSeguranca"), QStringLiteral("Criar cópia de segurança"));
    NovaAcao(QStringLiteral("actRestaurarCopiaSeguranca"), QStringLiteral("Restaurar cópia de segurança"));
    NovaAcao(QStringLiteral("actImportarArquivoCriticasInibidas"), QStringLiteral("Importar arquivo de críticas inibidas"));
    NovaAcao(QStringLiteral("actDesbloqueioLinha"), QStringLiteral("Importar desbloqueio de linha"));
    NovaAcao(QStringLiteral("actExportarDadosArquivoCSV"), QStringLiteral("Exportar dados para arquivo CSV"));
    NovaAcao(QStringLiteral("actImportarDadosArquivoCSV"), QStringLiteral("Importar dados de arquivo CSV"));
    NovaAcao(QStringLiteral("actDemonstrativoFundeb"), QStringLiteral("Demonstrativo FUNDEB"));
    NovaAcao(QStringLiteral("actRREO"), QStringLiteral("ANEXO 8 - Relatório Resumido da Execução Orçamentária (RREO)"));
    NovaAcao(QStringLiteral("actIndicadores"), QStringLiteral("Indicadores"));
    NovaAcao(QStringLiteral("actQuadroResumoDespesas"), QStringLiteral("Quadro Resumo das Despesas"));
    NovaAcao(QStringLiteral("actQuadroConsolidadoReceitas"), QStringLiteral("Quadro Consolidado de Receitas"));
    NovaAcao(QStringLiteral("actQuadroConsolidadoDespesas"), QStringLiteral("Quadro Consolidado de Despesas"));
    NovaAcao(QStringLiteral("actQuadroConsolidadoFUNDEB"), QStringLiteral("Críticas da Remuneração"));
    NovaAcao(QStringLiteral("actPlanilhaSelecionada"), QStringLiteral("Planilha Selecionada"));
    NovaAcao(QStringLiteral("actDemonstrativoFuncaoEducacao"), QStringLiteral("Demonstrativo da Função Educação (Administração Consolidada)"));
    NovaAcao(QStringLiteral("actMatriculas"), QStringLiteral("Matrículas"));
    NovaAcao(QStringLiteral("actControleRestosPagar"), QStringLiteral("Controle de Restos a Pagar"));
    NovaAcao(QStringLiteral("actImportarProfissionaisCenso"), QStringLiteral("Profissionais de Educação - Censo"));
    NovaAcao(QStringLiteral("actAtualizarDadosOrvak"), QStringLiteral("Dados do Orvak"));
    NovaAcao(QStringLiteral("actListaEscolasCenso"), QStringLiteral("Local de Exercício"));
    // This action and the next start hidden. HabilitaAcoes shows them once the tree's year is
    // after 2018.
    NovaAcao(QStringLiteral("actImportarMatrizSaldos"), QStringLiteral("Importar Matriz de Saldos Contábeis"))->setVisible(false);
    NovaAcao(QStringLiteral("actImportarMatriculas"), QStringLiteral("Importar Arquivo de Matrículas"))->setVisible(false);
    NovaAcao(QStringLiteral("actCriticasRemuneracao"), QStringLiteral("Detalhamento das Críticas 900.5, 900.6 e 900.7"));
    NovaAcao(QStringLiteral("actConfigurarProxy"), QStringLiteral("Configurar Proxy..."));

    Liga(QStringLiteral("actNovoArquivo"), [this] { CriaNovaDeclaracao(); });
    Liga(QStringLiteral("actAbrirArquivo"), [this] { actAbrirArquivoExecute(); });
    Liga(QStringLiteral("actSalvarDados"), [this] { actSalvarDadosExecute(); }, true);
    Liga(QStringLiteral("actSair"), [] { QApplication::exit(0); });
    Liga(QStringLiteral("actManualInstrucoes"), [this] { actManualInstrucoesExecute(); });
    Liga(QStringLiteral("actSobre"), [this] { actSobreExecute(); });
    Liga(QStringLiteral("actInformacoesContato"), [this] { actInformacoesContatoExecute(); });
    Liga(QStringLiteral("actExportarDadosArquivoCSV"), [this] { actExportarDadosArquivoCSVExecute(); }, true);
    Liga(QStringLiteral("actImportarDadosArquivoCSV"), [this] { actImportarDadosArquivoCSVExecute(); }, true);
    Liga(QStringLiteral("actImportarMatrizSaldos"), [this] { actImportarMatrizSaldosExecute(); }, true);
    Liga(QStringLiteral("actListaEscolasCenso"), [this] { actListaEscolasCensoExecute(); }, true);
    // The copy is given the folder of declaration files and not the open tree, so pending changes
    // have to be on disk to be part of it. Answering "Cancelar", or a save that leaves changes
    // pending, stops the copy.
    Liga(QStringLiteral("actCriarCopiaSeguranca"), [this] {
        if (!ConfirmaSalvarAlteracoes())
            return;
        TdtmCopiaSeguranca copia(this);
        copia.CriaCopiaSeguranca(*FConfiguracao->AnoPeriodo, FDirArquivosXML);
    });
    Liga(QStringLiteral("actRestaurarCopiaSeguranca"), [this] {
        if (!ConfirmaSalvarAlteracoes())
            return;
        TdtmCopiaSeguranca copia(this);
        // The save question was answered already: the open goes straight to its dialog.
        if (copia.RestauraCopiaSeguranca(*FConfiguracao->AnoPeriodo, FDirArquivosXML))
            AbreSemPergunta();
    });
    // The kind of control file travels as an int, which InstalaControle casts back to the enum.
    // The three actions share that one method.
    Liga(QStringLiteral("actImportarArquivoCriticasInibidas"), [this] { InstalaControle(int(TArquivoControle::acCriticasInibidas)); });
    Liga(QStringLiteral("actDesbloqueioLinha"), [this] { InstalaControle(int(TArquivoControle::acDesbloqueioLinha)); });
    Liga(QStringLiteral("actImportarMatriculas"), [this] { InstalaControle(int(TArquivoControle::acMatriculas)); });
    Liga(QStringLiteral("actConfigurarProxy"), [this] { actConfigurarProxyExecute(); });
    Liga(QStringLiteral("actAtualizarDadosOrvak"), [this] {
        if (!ConfirmaSalvarAlteracoes())
            return;
        TAtualizacaoMetadados atualizacao(*FConfiguracao, DiretorioPrograma());
        // The entity's data exist only with a tree; without one the update is run with a null
        // pointer.
        TDadosEnteFederado *dados = FArvore ? FArvore->ConfiguracaoDeclaracao().EnteFederado->Dados.get() : nullptr;
        // Busy mode for the download and install only: the questions and
        // messages before and after it need an enabled window.
        std::optional<TModoOcupado> ocupado;
        // Each step has a text of its own: a new text ends the present busy mode and starts
        // another with its own status window, and an empty text only ends it, which leaves the
        // window enabled for a question.
        atualizacao.Estado = [&](const QString &texto) {
            ocupado.reset();
            if (!texto.isEmpty())
                ocupado.emplace(*this, texto);
        };
        atualizacao.Progresso = [&](std::int64_t recebidos, std::int64_t total) {
            // A progress report that arrives outside busy mode has no status window to go to and
            // is dropped. The answer is true in either case.
            if (ocupado)
                ocupado->Progresso(recebidos, total);
            return true;
        };
        const bool instalado = atualizacao.Executa(dados);
        // Busy mode may still be on if the last report carried a text. It ends here, so that the
        // window is enabled before it is asked to close.
        ocupado.reset();
        if (instalado) {
            // The save question was answered at the start. Clearing the flag keeps closeEvent from
            // asking it again while the program closes after the update.
            if (FArvore)
                FArvore->SetDataChanged(false);
            close();
        }
    });
    Liga(QStringLiteral("actImportarProfissionaisCenso"), [this] {
        // Busy mode for the download only: the question comes before it and
        // the import tells its outcome in boxes a disabled window would disable.
        std::optional<TModoOcupado> ocupado;
        // Counts the texts reported so far. The first, with passo at 0, enters busy mode; the
        // second and later ones only leave it, so that what follows runs in an enabled window.
        int passo = 0;
        ImportarProfissionaisCenso(*InstanciaCentralDados(), *FArvore->ConfiguracaoDeclaracao().EnteFederado,
                                   *FConfiguracao->AnoPeriodo, TConfiguracaoAtualizacao::Le(),
                                   [&](const QString &texto) {
                                       ocupado.reset();
                                       if (passo++ == 0)
                                           ocupado.emplace(*this, texto);
                                   });
        // Needed when only one text was reported, as busy mode is then still on. The page is
        // refreshed afterwards because the remuneration list on show may have gained entries.
        ocupado.reset();
        AtualizaPagina();
    }, true);
    Liga(QStringLiteral("actVerificarDados"), [this] { actVerificarDadosExecute(); }, true);
    Liga(QStringLiteral("actTransmitirDados"), [this] { actTransmitirDadosExecute(); }, true);
    Liga(QStringLiteral("actCriticasRemuneracao"), [this] { actCriticasRemuneracaoExecute(); }, true);
    Liga(QStringLiteral("actDemonstrativoFundeb"), [this] { actDemonstrativoFundebExecute(); }, true);
    Liga(QStringLiteral("actRREO"), [this] { actRREOExecute(); }, true);
    Liga(QStringLiteral("actIndicadores"), [this] { actIndicadoresExecute(); }, true);
    Liga(QStringLiteral("actQuadroResumoDespesas"), [this] { actQuadroResumoDespesasExecute(); }, true);
    Liga(QStringLiteral("actQuadroConsolidadoReceitas"), [this] { actQuadroConsolidadoReceitasExecute(); }, true);
    Liga(QStringLiteral("actQuadroConsolidadoDespesas"), [this] { actQuadroConsolidadoDespesasExecute(); }, true);
    Liga(QStringLiteral("actQuadroConsolidadoFUNDEB"), [this] { actQuadroConsolidadoFUNDEBExecute(); }, true);
    Liga(QStringLiteral("actPlanilhaSelecionada"), [this] { actPlanilhaSelecionadaExecute(); }, true);
    Liga(QStringLiteral("actDemonstrativoFuncaoEducacao"), [this] { actDemonstrativoFuncaoEducacaoExecute(); }, true);
    Liga(QStringLiteral("actMatriculas"), [this] { actMatriculasExecute(); }, true);
    Liga(QStringLiteral("actIncorporarDados"), [this] { actIncorporarDadosExecute(); }, true);
    Liga(QStringLiteral("actControleRestosPagar"), [this] { actControleRestosPagarExecute(); }, true);
    Liga(QStringLiteral("actPreencheDadosTeste"), [this] { actPreencheDadosTesteExecute(); }, true);
    Liga(QStringLiteral("actPreenchePlanilhaSelecionadaRandomicamente"),
         [this] { actPreenchePlanilhaSelecionadaRandomicamenteExecute(); }, true);
    Liga(QStringLiteral("actLimpaPlanilhaSelecionada"), [this] { actLimpaPlanilhaSelecionadaExecute(); }, true);
    Liga(QStringLiteral("actMostraPastasConsolidadas"), [this] { actMostraPastasConsolidadasExecute(); }, true);
    Liga(QStringLiteral("actImportarDadosTelim"), [this] { actImportarDadosTelimExecute(); }, true);
}

// Builds the menus from the actions already in FAcoes. The top menus are also stored in FMenus
// under their titles, and ConfiguraTitulos looks up "Exibir" and "Relatórios" there, so those
// titles are keys as well as captions.
void TfrmOrvak_Base::CriaMenus()
{
    auto a = [this](const char *nome) { return FAcoes.value(QLatin1String(nome)); };
    auto *barra = menuBar();
    auto menu = [&](const QString &titulo) {
        QMenu *m = barra->addMenu(titulo);
        FMenus.insert(titulo, m);
        return m;
    };
    QMenu *arquivo = menu(QStringLiteral("Arquivo"));
    arquivo->addActions({a("actNovoArquivo"), a("actAbrirArquivo"), a("actSalvarDados"), a("actIncorporarDados")});
    arquivo->addSeparator();
    arquivo->addActions({a("actCriarCopiaSeguranca"), a("actRestaurarCopiaSeguranca")});
    arquivo->addSeparator();
    arquivo->addAction(a("actVerificarDados"));
    arquivo->addSeparator();
    arquivo->addActions({a("actExportarDadosArquivoCSV"), a("actImportarDadosArquivoCSV")});
    arquivo->addSeparator();
    arquivo->addAction(a("actImportarDadosTelim"));
    QMenu *atualizar = arquivo->addMenu(QStringLiteral("Atualizar Dados"));
    atualizar->addActions({a("actImportarProfissionaisCenso"), a("actAtualizarDadosOrvak")});
    // The proxy of the version service and the downloads, reachable here.
    atualizar->addSeparator();
    atualizar->addAction(a("actConfigurarProxy"));
    arquivo->addSeparator();
    arquivo->addActions({a("actImportarArquivoCriticasInibidas"), a("actDesbloqueioLinha"), a("actImportarMatrizSaldos"),
                         a("actImportarMatriculas")});
    arquivo->addSeparator();
    arquivo->addAction(a("actSair"));

    QMenu *exibir = menu(QStringLiteral("Exibir"));
    QMenu *dicas = exibir->addMenu(QStringLiteral("Dicas de preenchimento"));
    // The four entries for hints and the description column are not in FAcoes, so HabilitaAcoes
    // does not touch them. Their handlers have to cope with there being no open declaration.
    connect(dicas->addAction(QStringLiteral("Habilitar em todas as planilhas")), &QAction::triggered, this,
            Protegido([this] { AlternaDicasPreenchimento(true); }));
    connect(dicas->addAction(QStringLiteral("Desabilitar em todas as planilhas")), &QAction::triggered, this,
            Protegido([this] { AlternaDicasPreenchimento(false); }));
    QMenu *coluna = exibir->addMenu(QStringLiteral("Coluna de descrição das contas"));
    connect(coluna->addAction(QStringLiteral("Habilitar em todas as planilhas")), &QAction::triggered, this,
            Protegido([this] { AlternaColunaDescricao(true); }));
    connect(coluna->addAction(QStringLiteral("Desabilitar em todas as planilhas")), &QAction::triggered, this,
            Protegido([this] { AlternaColunaDescricao(false); }));

    menu(QStringLiteral("Transmissão"))->addAction(a("actTransmitirDados"));

    QMenu *relatorios = menu(QStringLiteral("Relatórios"));
    relatorios->addActions({a("actDemonstrativoFundeb"), a("actRREO"), a("actIndicadores"), a("actQuadroResumoDespesas"),
                            a("actQuadroConsolidadoReceitas"), a("actQuadroConsolidadoDespesas")});
    relatorios->addSeparator();
    relatorios->addActions({a("actPlanilhaSelecionada"), a("actDemonstrativoFuncaoEducacao"), a("actMatriculas"),
                            a("actQuadroConsolidadoFUNDEB"), a("actControleRestosPagar"), a("actListaEscolasCenso"),
                            a("actCriticasRemuneracao")});

    QMenu *atualizacao = menu(QStringLiteral("Atualização"));
    atualizacao->addAction(a("actConfigurarProxy"));
    // The menu as a whole is hidden, but its action stays reachable, since the same QAction object
    // is also in the "Atualizar Dados" submenu.
    atualizacao->menuAction()->setVisible(false);

    QMenu *ajuda = menu(QStringLiteral("Ajuda"));
    ajuda->addActions({a("actManualInstrucoes"), a("actSobre"), a("actInformacoesContato")});

    // This menu is not in the menu bar. It opens from the tool button, whose visibility
    // VerificaModoDebug controls.
    auto *debug = new QMenu(this);
    debug->addActions({a("actPreencheDadosTeste"), a("actPreenchePlanilhaSelecionadaRandomicamente"),
                       a("actLimpaPlanilhaSelecionada")});
    debug->addSeparator();
    debug->addActions({a("actMostraPastasConsolidadas"), a("actMostraIndicadores")});
    FBotaoDebug->setMenu(debug);
}

// Builds the tool bar, the tree on the left and the stacked pages on the right, and makes the
// lasting connections. Those that depend on a tree model are made in ConfiguraSistema, because
// they have to be renewed with each model.
void TfrmOrvak_Base::CriaLayout()
{
    auto a = [this](const char *nome) { return FAcoes.value(QLatin1String(nome)); };
    auto *barra = addToolBar(QStringLiteral("Ferramentas"));
    barra->setObjectName(QStringLiteral("tlbPrincipal"));
    barra->setMovable(false);
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto icone = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };
    a("actNovoArquivo")->setIcon(icone(QStyle::SP_FileIcon));
    a("actAbrirArquivo")->setIcon(icone(QStyle::SP_DialogOpenButton));
    a("actSalvarDados")->setIcon(icone(QStyle::SP_DialogSaveButton));
    a("actVerificarDados")->setIcon(icone(QStyle::SP_DialogApplyButton));
    a("actTransmitirDados")->setIcon(icone(QStyle::SP_ArrowUp));
    a("actManualInstrucoes")->setIcon(icone(QStyle::SP_DialogHelpButton));
    a("actSair")->setIcon(icone(QStyle::SP_DialogCloseButton));
    barra->addActions({a("actNovoArquivo"), a("actAbrirArquivo"), a("actSalvarDados")});
    barra->addSeparator();
    barra->addActions({a("actVerificarDados"), a("actTransmitirDados")});
    barra->addSeparator();
    barra->addAction(a("actManualInstrucoes"));
    barra->addAction(a("actSair"));
    FBotaoDebug = new QToolButton(barra);
    FBotaoDebug->setObjectName(QStringLiteral("tbtDebug"));
    FBotaoDebug->setText(QStringLiteral("Debug"));
    FBotaoDebug->setPopupMode(QToolButton::InstantPopup);
    // A widget in a tool bar is shown and hidden through the action that addWidget returns, not
    // through the widget itself. That action is therefore the one kept in FAcoes under the
    // button's name.
    QAction *acaoDebug = barra->addWidget(FBotaoDebug);
    acaoDebug->setObjectName(QStringLiteral("acaoBotaoDebug"));
    FAcoes.insert(QStringLiteral("tbtDebug"), acaoDebug);
    acaoDebug->setVisible(false);
    FRotuloAnoPeriodo = new QLabel(barra);
    FRotuloAnoPeriodo->setObjectName(QStringLiteral("lblAnoPeriodo"));
    QFont fonte = FRotuloAnoPeriodo->font();
    fonte.setBold(true);
    fonte.setPointSize(16);
    FRotuloAnoPeriodo->setFont(fonte);
    FRotuloAnoPeriodo->setStyleSheet(QStringLiteral("color: navy;"));
    barra->addWidget(FRotuloAnoPeriodo);

    auto *divisao = new QSplitter(Qt::Horizontal, this);
    FTrvPastas = new QTreeView(divisao);
    FTrvPastas->setObjectName(QStringLiteral("trvPastas"));
    FTrvPastas->setHeaderHidden(true);
    FTrvPastas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTrvPastas->setMouseTracking(true);
    FTrvPastas->setContextMenuPolicy(Qt::CustomContextMenu);
    FTrvPastas->setMinimumWidth(180);
    // Expand and collapse act on the current node, read before the menu opens. Without a current
    // node the menu still appears, but a choice has no effect.
    connect(FTrvPastas, &QTreeView::customContextMenuRequested, this, Protegido([this](const QPoint &p) {
        QMenu menu(this);
        QAction *expandir = menu.addAction(QStringLiteral("Expandir"));
        QAction *recolher = menu.addAction(QStringLiteral("Recolher"));
        const QModelIndex i = FTrvPastas->currentIndex();
        QAction *escolha = menu.exec(FTrvPastas->viewport()->mapToGlobal(p));
        if (!i.isValid())
            return;
        if (escolha == expandir)
            FTrvPastas->expandRecursively(i);
        else if (escolha == recolher) {
            // Closes the children before the node itself, so that the branch opens only one level
            // when the user expands it again. Collapsing just the top node would leave the inner
            // ones expanded.
            std::function<void(const QModelIndex &)> recolhe = [&](const QModelIndex &x) {
                for (int r = 0; r < FTrvPastas->model()->rowCount(x); ++r)
                    recolhe(FTrvPastas->model()->index(r, 0, x));
                FTrvPastas->collapse(x);
            };
            recolhe(i);
        }
    }));
    connect(FTrvPastas, &QTreeView::expanded, this, Protegido([this](const QModelIndex &i) {
        // Expanding a node by hand selects it; the view opening the parents
        // of a node being selected does not.
        if (!FSelecionandoNodo)
            FTrvPastas->setCurrentIndex(i);
    }));
    // A click on the node that is already current raises no currentChanged, so NodoMudou does not
    // run. This handler brings the folder's content back in that case.
    connect(FTrvPastas, &QTreeView::clicked, this, Protegido([this](const QModelIndex &i) {
        if (FModelo && FModelo->Nodo(i) && FModelo->Nodo(i)->Tipo() == TTipoNodo::tnPasta)
            MostraPasta(FModelo->Nodo(i));
    }));

    auto *direita = new QWidget(divisao);
    auto *colunas = new QVBoxLayout(direita);
    colunas->setContentsMargins(0, 0, 0, 0);
    FPainelEnte = new QWidget(direita);
    FPainelEnte->setObjectName(QStringLiteral("panEnteFederado"));
    auto *linhaEnte = new QHBoxLayout(FPainelEnte);
    linhaEnte->setContentsMargins(6, 4, 6, 4);
    FRotuloEnte = new QLabel(FPainelEnte);
    QFont negrito = FRotuloEnte->font();
    negrito.setBold(true);
    FRotuloEnte->setFont(negrito);
    linhaEnte->addWidget(FRotuloEnte);
    colunas->addWidget(FPainelEnte);
    FPaginas = new QStackedWidget(direita);
    FPaginas->setObjectName(QStringLiteral("pgcPastas"));
    colunas->addWidget(FPaginas, 1);

    // Most of the pages are made without a parent; adding them to the stacked widget below gives
    // them one, and with it an owner.
    FfrmDadosGerais = new TfrmDadosGerais(FDados.DadosGerais);
    // The direct administration form sits inside a page of its own because ConfiguraTitulos can
    // move the form into a tab of the general data. The page then stays in the stack and keeps its
    // index.
    FPaginaAdmDireta = new QWidget;
    auto *layoutAdm = new QVBoxLayout(FPaginaAdmDireta);
    FfrmAdmDireta = new TfrmAdministracaoDireta(FDados.AdministracaoDireta, FPaginaAdmDireta);
    layoutAdm->addWidget(FfrmAdmDireta);
    FfrmAdmIndireta = new TfrmAdministracaoIndireta(FDados.InstituicaoSelecionada, FDados.Instituicoes);
    FPaginaPlanilhas = new QWidget;
    auto *layoutPlan = new QVBoxLayout(FPaginaPlanilhas);
    layoutPlan->setContentsMargins(0, 0, 0, 0);
    FItensArvore = new TfrmTelaItensArvore(FPaginaPlanilhas);
    layoutPlan->addWidget(FItensArvore);
    FfrmDemonstrativo = new TfrmDemonstrativoFuncaoEducacao(FDados.DemonstrativoFuncaoEducacao);
    FfrmResponsabilidade = new TfrmDeclaracaoResponsabilidade(FDados.DeclaracaoResponsabilidade);
    FfrmRemuneracao = new TfrmRemuneracaoProfissional;
    FRemuneracoes = new QTextEdit;
    FRemuneracoes->setReadOnly(true);
    // The order of this list is the order of the TPaginaPrincipal values: PaginaAtual and
    // MostraPagina convert directly between the enum and the stack index. A page put in the middle
    // of only one of them would make nodes open the wrong page.
    for (QWidget *w : std::initializer_list<QWidget *>{FfrmDadosGerais, FPaginaAdmDireta, FfrmAdmIndireta, FPaginaPlanilhas,
                                                       FfrmDemonstrativo, FfrmResponsabilidade, FfrmRemuneracao,
                                                       FRemuneracoes})
        FPaginas->addWidget(w);
    divisao->addWidget(FTrvPastas);
    divisao->addWidget(direita);
    divisao->setStretchFactor(1, 1);
    divisao->setSizes({265, 900});
    setCentralWidget(divisao);

    // Choosing an item in the list of a parent folder goes through the tree selection, so the page
    // is changed by NodoMudou just as if the node had been picked in the tree.
    connect(FItensArvore, &TfrmTelaItensArvore::NodoEscolhido, this, Protegido([this](TNodo *n) {
        SelecionaNodo(n);
        if (FModelo)
            FTrvPastas->expand(FModelo->Indice(n));
    }));
    connect(FfrmAdmIndireta, &TfrmAdministracaoIndireta::InstituicaoAdicionada, this, Protegido([this] { HabilitaAcoes(); }));
    FfrmAdmDireta->OnCNPJExit = ValidaCNPJSaida;
    FfrmAdmIndireta->OnCNPJExit = ValidaCNPJSaida;
    resize(1200, 800);
}

// ---------------------------------------------------------------------------
// Configuration

void TfrmOrvak_Base::ConfiguraSistema()
{
    // Builds everything that depends on the configured year and period, and can run again on a
    // window already in use. The new objects are first made in local variables; only when all of
    // them stand are the old ones released and replaced. Callers set FConfiguracao->AnoPeriodo
    // beforehand and fill the tree afterwards.
    const int ano = FConfiguracao->AnoPeriodo->Ano();
    const int periodo = FConfiguracao->AnoPeriodo->Periodo();

    // 1-2. Folders.
    const QString dirAplicacao = DiretorioGravacao();
    // For the year 2024 the folder is Arquivos_2024/ under the chosen base. PastaArquivos, when
    // set, takes the place of the application folder and must end in a separator, because the name
    // is appended directly.
    const QString dirArquivos =
        (PastaArquivos.isEmpty() ? dirAplicacao : PastaArquivos) + QStringLiteral("Arquivos_%1/").arg(ano);
    if (!QDir().mkpath(dirArquivos))
        MostraErro(QStringLiteral("Não foi possível criar o diretório %1.").arg(dirArquivos), true);
    const QString dirMetadados = DiretorioPrograma() + NomePastaMetadados(ano) + u'/';
    // Each configuration gets a temporary folder of its own. When it cannot be made, the method
    // throws before the store is opened, and the present state remains in use.
    const QString dirTemp = CriaDiretorioTemporario();
    if (dirTemp.isEmpty()) {
        const QString texto = QStringLiteral("Não foi possível criar o diretório %1.").arg(ObtemDiretorioTemporario());
        RegistraLog(QStringLiteral("Falhou! ") + texto);
        throw EErro(texto);
    }

    // 3-5. The new store, tested, and the modules over it; nothing of the old
    // state is touched until all of it stands.
    std::unique_ptr<TControleMetadados> controle;
    std::unique_ptr<TdtmGeral> geral;
    std::unique_ptr<TdtmClassesCDS> classes;
    std::unique_ptr<TMetadadosPastaCDS> metadados;
    std::unique_ptr<TArvore> arvore;
    std::unique_ptr<TClsControleLeituraCriticas> leitura;
    try {
        // Works on the same folder that the store opens next, so it has to come first.
        TInstalacaoPacote::Recupera(dirMetadados);
        controle = std::make_unique<TControleMetadados>(dirMetadados, QString(), QString(), false);
        // The store is tested for this year, period and type before any module is built on it. An
        // exception here goes to the handler below while the members still hold the old objects.
        controle->Testa(ano, periodo, FConfiguracao->Tipo());
        geral = std::make_unique<TdtmGeral>();
        geral->SetControleMetadados(controle.get());
        geral->cdsUF.Open();
        geral->cdsParametro.Open();
        classes = std::make_unique<TdtmClassesCDS>();
        classes->SetControleMetadados(controle.get());
        metadados = std::make_unique<TMetadadosPastaCDS>(*classes);
        arvore = std::make_unique<TArvore>();
        // The tree is given its configuration and metadata before Inicializa. The modules point to
        // one another through plain pointers, which stay valid when the unique_ptrs are moved into
        // the members later, as a move does not relocate the object.
        arvore->ConfiguracaoSistema = FConfiguracao.get();
        arvore->SetMetadados(metadados.get());
        arvore->Inicializa(ano, periodo, FConfiguracao->Tipo());
        leitura = std::make_unique<TClsControleLeituraCriticas>();
    } catch (...) {
        // The old store stays valid; the window shows no declaration.
        ApagaDiretorio(dirTemp, false);
        // The old tree is emptied but not destroyed, since the other modules still refer to it.
        // The views go before its nodes do, and clearing the flag keeps a later close from
        // offering to save a tree without content.
        LiberaVisoes();
        if (FArvore) {
            FArvore->Limpa();
            FArvore->SetDataChanged(false);
        }
        if (FfrmDadosGerais)
            LimpaFrames();
        HabilitaAcoes();
        // The caller still learns of the failure; the steps above only bring the window to a
        // consistent state first.
        throw;
    }

    // The swap: views of the old tree go first, then the old state.
    LiberaVisoes();
    // The form data are unhooked from the old tree before it is destroyed and connected to the new
    // one further down.
    FDados.Conecta(nullptr);
    if (FModelo) {
        FTrvPastas->setModel(nullptr);
        delete FModelo;
        FModelo = nullptr;
    }
    // Released from the users down to what they use: checks, computed values and the file object
    // first, then the central data, the tree, the metadata and finally the store. Another order
    // would leave an object pointing to one already gone.
    FControleCriticas.reset();
    FValoresCalculados.reset();
    FArquivoDeclaracao.reset();
    DefineInstanciaCentralDados(nullptr);
    FArvore.reset();
    FMetadadosPasta.reset();
    FdtmClassesCDS.reset();
    FdtmGeral.reset();
    FControleMetadados.reset();
    // The previous temporary folder is only noted here. closeEvent deletes the whole list together
    // with the current one.
    if (!FDirTemp.isEmpty())
        FDirTempAnteriores << FDirTemp;

    FDirAplicacao = dirAplicacao;
    FDirArquivosXML = dirArquivos;
    FDirMetadados = dirMetadados;
    FDirTemp = dirTemp;
    FControleMetadados = std::move(controle);
    FdtmGeral = std::move(geral);
    FdtmClassesCDS = std::move(classes);
    FMetadadosPasta = std::move(metadados);
    FArvore = std::move(arvore);
    FControleLeituraCriticas = std::move(leitura);
    // A finding goes to the log and does not stop the configuration.
    if (const QString aviso = ConfereUnicidadePastasConsolidadas(*FArvore); !aviso.isEmpty())
        RegistraLog(aviso);
    LeVersoes();

    // 7-9. The tree and its view.
    FModelo = new TModeloArvore(FArvore.get(), this);
    FTrvPastas->setModel(FModelo);
    // The model asks for a selection by index; it is translated to a node and takes the same path
    // as the other selections, through SelecionaNodo.
    connect(FModelo, &TModeloArvore::SelecaoPedida, this, Protegido([this](const QModelIndex &i) {
        SelecionaNodo(FModelo->Nodo(i));
    }));
    // An expansion requested by the model must not select the node, which the handler of expanded
    // would otherwise do. The flag goes back to its earlier value and not simply to false, because
    // the request can come while another method has it set.
    connect(FModelo, &TModeloArvore::ExpansaoPedida, this, [this](const QModelIndex &i) {
        const bool antes = FSelecionandoNodo;
        FSelecionandoNodo = true;
        FTrvPastas->expand(i);
        FSelecionandoNodo = antes;
    });
    // setModel gives the view a new selection model, so this connection has to be made again for
    // each one. It is what drives NodoMudou.
    connect(FTrvPastas->selectionModel(), &QItemSelectionModel::currentChanged, this,
            Protegido([this](const QModelIndex &atual, const QModelIndex &) { NodoMudou(FModelo ? FModelo->Nodo(atual) : nullptr); }));
    // The Save action depends on the tree's changed flag, so the actions are worked out again with
    // every change the tree reports.
    connect(FArvore.get(), &TArvore::DataChange, this, Protegido([this] { HabilitaAcoes(); }));
    FDados.Conecta(FArvore.get());
    // The shared instance is built over the new tree before the forms, the checks and the file
    // object that take it from InstanciaCentralDados.
    DefineInstanciaCentralDados(std::make_unique<TCentralDados>(FArvore.get()));

    // 11-14. Labels, titles and frames.
    FRotuloAnoPeriodo->setText(QStringLiteral("  ") + FConfiguracao->AnoPeriodo->DescricaoAnoPeriodo());
    // The look-up lists change only with the store (an update closes the
    // program), so one reading serves every configuration over it.
    if (FListasDe != FDirMetadados || FListaUFs.isEmpty()) {
        FListaUFs = ListaUFs(*FdtmGeral);
        FListaMunicipios = ListaMunicipios(*FdtmGeral);
        FListasDe = FDirMetadados;
        FfrmDadosGerais->SetListas(FListaUFs, FListaMunicipios);
    }
    FfrmAdmIndireta->Initialize(FArvore.get());
    FfrmRemuneracao->Initialize(FArvore.get());
    ConfiguraTitulos();
    LimpaFrames();

    // 15-16. Checks and computed values.
    FControleCriticas = CriaControleCriticas();
    // The checks only borrow these objects. They must all exist by now, and the check file comes
    // from the new store, so this block cannot move above the swap.
    FControleCriticas->ConfiguracaoSistema = FConfiguracao.get();
    FControleCriticas->ControleLeituraCriticas = FControleLeituraCriticas.get();
    FControleCriticas->DadosDeclaracao = &FDados;
    FControleCriticas->CentralDados = InstanciaCentralDados();
    FControleCriticas->CarregaTestesCriticas(FControleMetadados->ObtemArquivoXML(QStringLiteral("ME_Criticas_Teste.cml")));
    // Only the general data are attached here. The budget source needs the state and municipality
    // of a declaration, so LigaOrcamentoEnte adds it when one is opened or created.
    FValoresCalculados = CriaValoresCalculados();
    FValoresCalculados->SetDadosGerais(&FDados.DadosGerais);

    VerificaModoDebug();
    // Filling and clearing the forms can mark the tree as changed. A configuration without user
    // input counts as unchanged, so the flag is cleared last, before the actions are worked out
    // from it.
    FArvore->SetDataChanged(false);
    HabilitaAcoes();
    show();
}

void TfrmOrvak_Base::LeVersoes()
{
    // Copies the store's versions into the configuration, from which the window title and the
    // about box take them. Without a parameter row the earlier values stay.
    const std::optional<TLinhaParametro> p = FdtmGeral->Parametro();
    if (!p)
        return;
    FConfiguracao->Versao = p->Versao;
    // A text that is not a number gives version 0.
    FConfiguracao->VersaoMetadados = p->Num_Vers_Meta.toInt();
    FConfiguracao->DataVersaoMetadados = p->Dat_Vers_Meta;
    const QString programa = QApplication::applicationFilePath();
    // A failure while the build numbers are worked out is only logged. Values already assigned
    // stay, and the program goes on, since the numbers are not needed to work with a declaration.
    try {
        // The store's version number is the third part of "VERSAO".
        FConfiguracao->BuildSistema = ObtemBuildVersao(p->Versao);
        FConfiguracao->VersaoSistema = ObtemVersaoSistema(programa, QString::number(FConfiguracao->BuildSistema));
        FConfiguracao->BuildExecutavel = ObtemBuildArquivo(programa);
    } catch (const std::exception &e) {
        RegistraLog(QString::fromUtf8(e.what()));
    }
}

// The program's own name is argument 0, so the search starts at 1. The word counts in any mixture
// of case: debug, Debug and DEBUG all switch the mode on. The result is stored in the
// configuration, where the status and notice windows read it.
void TfrmOrvak_Base::VerificaModoDebug()
{
    bool debug = false;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i)
        debug = debug || args[i].toUpper() == QLatin1String("DEBUG");
    FConfiguracao->Debug = debug;
    FAcoes.value(QStringLiteral("tbtDebug"))->setVisible(debug);
    for (const char *nome : {"actPreencheDadosTeste", "actPreenchePlanilhaSelecionadaRandomicamente",
                             "actLimpaPlanilhaSelecionada", "actMostraPastasConsolidadas", "actMostraIndicadores"})
        FAcoes.value(QLatin1String(nome))->setVisible(debug);
}

// Brings the pages to the state of a window without a declaration. The general data fields are
// also disabled; ConfiguraTitulos or CriaNovaDeclaracao enables them once there is something to
// fill in.
void TfrmOrvak_Base::LimpaFrames()
{
    MostraPagina(TPaginaPrincipal::DadosGerais);
    FPainelEnte->hide();
    FDados.Limpa();
    FfrmDadosGerais->Limpa();
    FfrmDadosGerais->SetHabilitaComponentes(false);
    FfrmAdmIndireta->Limpa();
    FfrmRemuneracao->Limpa();
    FItensArvore->Limpa();
}

// FVisoes is keyed by folder pointers and its views show those folders, so it must be emptied
// before the folders are freed. The QPointer is null for a view that Qt has already destroyed, and
// deleting null does nothing.
void TfrmOrvak_Base::LiberaVisoes()
{
    for (const QPointer<QWidget> &v : std::as_const(FVisoes))
        delete v.data();
    FVisoes.clear();
    if (FItensArvore)
        FItensArvore->Limpa();
}

void TfrmOrvak_Base::MostraAvisoAberturaSistema()
{
    // A failed version check does not keep the program from opening. Each failure is logged, but
    // the box appears only once in the life of the window.
    if (VerificaVersao) {
        try {
            VerificaVersao();
        } catch (const std::exception &e) {
            const QString texto = QString::fromUtf8(e.what());
            RegistraLog(QStringLiteral("Não foi possível verificar a versão dos metadados: ") + texto);
            if (!FVersaoAvisada) {
                FVersaoAvisada = true;
                MostraMensagem(QStringLiteral("Não foi possível verificar se há uma nova versão dos dados do Orvak. "
                                              "O programa continuará com a versão instalada."),
                               TTipoDialogo::mtAviso);
            }
        }
    }
    if (!FdtmGeral)
        return;
    // Only the first notice with text is shown; blank ones are passed over.
    const std::vector<TLinhaAviso> avisos = FdtmGeral->Avisos(QStringLiteral("ABERTURA_SISTEMA"));
    for (const TLinhaAviso &a : avisos)
        if (!a.Ds_Aviso_Obser.trimmed().isEmpty()) {
            MostraAviso(a.Ds_Aviso_Obser);
            break;
        }
}

// Setting MostraAvisos to false silences these windows throughout, since both the opening notice
// and the entity's notices pass through here.
void TfrmOrvak_Base::MostraAviso(const QString &texto)
{
    if (texto.trimmed().isEmpty() || !MostraAvisos)
        return;
    TfrmExibeMensagemUsuario janela(this);
    janela.SetText(texto);
    janela.SetShowCaption(true);
    janela.Reset(!FConfiguracao->Debug, false, false);
    janela.resize(janela.width(), 260);
    janela.ShowUp();
}

void TfrmOrvak_Base::SelecionaAcao()
{
    // The wait cursor covers only the construction of the dialog, which is given the folder of
    // files. It is restored before the dialog is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TfrmSelecaoAcao dialogo(FDirArquivosXML, false, FConfiguracao->AnoPeriodo->Ano(), this);
    QApplication::restoreOverrideCursor();
    auto executa = [&] { return ExecutaSelecao ? ExecutaSelecao(dialogo) : dialogo.Execute(); };
    // A file that AbreDeclaracao refuses brings the dialog back for another choice. Choosing a new
    // declaration ends the loop even when its own dialog is cancelled, and so does cancelling this
    // one.
    while (executa()) {
        if (dialogo.Acao() == TAcao::acNovo) {
            CriaNovaDeclaracao();
            break;
        }
        if (dialogo.Acao() == TAcao::acAbrir && AbreDeclaracao(dialogo.Arquivo()))
            break;
    }
}

// ---------------------------------------------------------------------------
// Declarations

bool TfrmOrvak_Base::DeclaracaoAberta() const
{
    // A configured tree alone is not a declaration: it must have nodes, and both state and
    // municipality must have a name. After ConfiguraSistema the forms are blank, so the answer is
    // false until a file or a new declaration fills them.
    return FArvore && FArvore->Count() > 0 && !FDados.DadosGerais.UF().Texto.isEmpty()
           && !FDados.DadosGerais.Municipio().Texto.isEmpty();
}

// True means that the caller may go on: nothing was changed, the changes were saved or the user
// gave them up. False stops the caller's action.
bool TfrmOrvak_Base::ConfirmaSalvarAlteracoes()
{
    if (!FArvore || !FArvore->DataChanged())
        return true;
    switch (MostraConfirmacao(QStringLiteral("Deseja salvar as alterações realizadas?"),
                              TBotao::mbSim | TBotao::mbNao | TBotao::mbCancelar, TResultadoModal::mrNao)) {
    case TResultadoModal::mrCancelar: return false;
    case TResultadoModal::mrSim:
        // What counts is the changed flag after the attempt and not that the call came back. A
        // save that failed leaves the flag set, so the answer is false and the changes are not
        // lost.
        Protege([this] { actSalvarDadosExecute(); });
        return !FArvore->DataChanged();
    default: return true;
    }
}

void TfrmOrvak_Base::LigaFormulariosArvore()
{
    // InicializaPastas comes first because the nodes searched for below have to exist.
    // CriaNovaDeclaracao runs this method a second time when the previous file's options call for
    // another layout.
    FArvore->ConfiguracaoSistema = FConfiguracao.get();
    FArvore->InicializaPastas();
    auto liga = [this](TTipoNodo tipo, QObject *frame) {
        // A node type missing from the present layout gives null, as does a node that is not a
        // TFormulario, and then no form is attached.
        if (auto *f = dynamic_cast<TFormulario *>(FArvore->GetNodo(tipo)))
            f->SetFrame(frame);
    };
    liga(TTipoNodo::tnDadosGerais, FfrmDadosGerais);
    liga(TTipoNodo::tnAdmDireta, FfrmAdmDireta);
    liga(TTipoNodo::tnAdmIndireta, FfrmAdmIndireta);
    liga(TTipoNodo::tnDespConsolSubfuncao, FfrmDemonstrativo);
    liga(TTipoNodo::tnDeclaracaoResponsabilidade, FfrmResponsabilidade);
    // The two remuneration nodes share one form. AtualizaPagina loads the month that fits the
    // selected node into it.
    liga(TTipoNodo::tnRemuneracaoProfissional1, FfrmRemuneracao);
    liga(TTipoNodo::tnRemuneracaoProfissional2, FfrmRemuneracao);
    FfrmAdmIndireta->Initialize(FArvore.get());
    FfrmRemuneracao->Initialize(FArvore.get());
    // The view model is rebuilt only after the folders have been laid out, so that it shows the
    // new nodes.
    if (FModelo)
        FModelo->Reconstroi();
    // Opening the first level raises the expanded signal, whose handler would make each opened
    // node the current one. The flag holds that back.
    FSelecionandoNodo = true;
    FTrvPastas->expandToDepth(0);
    FSelecionandoNodo = false;
}

void TfrmOrvak_Base::CarregaDadosEnte()
{
    // The entity's codes must be set beforehand, as the loads use them. Dados is tested after the
    // first two loads, and the list of unlocked rows is read only when it is there.
    TEnteFederado &ente = *FArvore->ConfiguracaoDeclaracao().EnteFederado;
    FdtmGeral->CarregaDadosEnteFederado(*FConfiguracao->AnoPeriodo, ente);
    FdtmGeral->CarregaDadosRemuneracao(*FConfiguracao->AnoPeriodo, ente);
    if (ente.Dados)
        FdtmGeral->CarregaDesbloqueioLinha(*FConfiguracao->AnoPeriodo, ente.Cod_UF, ente.Cod_Muni,
                                           ente.Dados->ListaDesbloqueioLinha);
}

bool TfrmOrvak_Base::AbreDeclaracao(const QString &Arquivo)
{
    // The header is read and checked before anything is reconfigured.
    int ano = 0, periodo = 0;
    // This first part only reads and compares, so a refused file leaves the open declaration and
    // its configuration untouched. The reason goes to the log, and the caller gets false.
    bool indisponibilidade = false;
    {
        // Scanned whole, without a tree.
        QString motivo;
        const std::optional<TCabecalhoArquivo> cabecalho = LeCabecalhoArquivo(Arquivo, &motivo);
        if (!cabecalho) {
            RegistraLog(QStringLiteral("Arquivo recusado: %1 %2").arg(Arquivo, motivo));
            return false;
        }
        bool okAno = false, okPeri = false;
        ano = cabecalho->Num_Ano.trimmed().toInt(&okAno);
        periodo = cabecalho->Num_Peri.trimmed().toInt(&okPeri);
        // The year must be the one the program is set to, and the period must lie from 1 to 6.
        // With 2024 configured, a header with 2023 or with period 7 is refused, as is one whose
        // year or period is not a number.
        if (!okAno || !okPeri || ano != FConfiguracao->AnoPeriodo->Ano() || periodo < 1 || periodo > 6) {
            RegistraLog(QStringLiteral("Arquivo recusado por ano ou período inválido: %1").arg(Arquivo));
            return false;
        }
        indisponibilidade = cabecalho->Tipo_Declaracao.trimmed() == QLatin1String("2");
    }
    {
        // The braces limit busy mode to the configuration; the next block opens one with another
        // text. ConfiguraSistema reads year and period from FConfiguracao, so these are replaced
        // before the call.
        TModoOcupado ocupado(*this, QStringLiteral("Configurando sistema..."));
        FConfiguracao->AnoPeriodo = std::make_unique<TAnoPeriodo>(ano, periodo, QStringLiteral("B"));
        ConfiguraSistema();
    }
    DeclaracaoIndisponibilidade = indisponibilidade;
    bool resultado = false;
    QString recusa;
    {
        TModoOcupado ocupado(*this, QStringLiteral("Abrindo arquivo..."));
        LimpaFrames();
        if (!CriaArquivoDeclaracao)
            throw EErro(AcaoNaoDisponivel);
        // Made anew for each opening, because the object binds to the tree and the central data
        // that ConfiguraSistema has just created.
        FArquivoDeclaracao = CriaArquivoDeclaracao(*this);
        // The check also receives the declaration settings, from which the folders are laid out
        // next. A false here skips both blocks below, and the method returns false without a
        // message.
        bool valido = FArquivoDeclaracao->ArquivoValido(Arquivo, FArvore->ConfiguracaoDeclaracao(), false);
        if (valido) {
            indisponibilidade = DeclaracaoIndisponibilidade;
            FRotuloAnoPeriodo->setText(QStringLiteral("  ") + FConfiguracao->AnoPeriodo->DescricaoAnoPeriodo());
            // The nodes and the entity's reference data must be in place before AbreArquivo reads
            // values into them. A declaration of unavailability carries no such data, so that load
            // is left out.
            LigaFormulariosArvore();
            if (!DeclaracaoIndisponibilidade)
                CarregaDadosEnte();
            QCoreApplication::processEvents();
            try {
                // Only an EErro is treated as a refusal of the file. Any other exception goes on
                // to the caller, and the destructor of ocupado still enables the window on the way
                // out.
                resultado = FArquivoDeclaracao->AbreArquivo(Arquivo);
            } catch (const EErro &e) {
                // A refused file leaves the window without a declaration; the
                // message waits for the end of busy mode.
                RegistraLog(e.Mensagem());
                FArvore->Limpa();
                LimpaFrames();
                FArvore->SetDataChanged(false);
                recusa = e.Mensagem();
                valido = false;
            }
        }
        // Completes the entity with what the store and not the file supplies, and then attaches
        // the budget source. The complementary fills come after that and only when the file was
        // read successfully.
        if (valido) {
            FDemonstrativoAnterior = FArvore->ConfiguracaoDeclaracao().ConsolidadoAnterior;
            LeEmailRecibo();
            TEnteFederado &ente = *FArvore->ConfiguracaoDeclaracao().EnteFederado;
            if (ente.Dados) {
                ente.Dados->SenhaHomolog = FdtmGeral->SenhaHomolog();
                ente.Dados->ReciboAnterior = FdtmGeral->ObtemReciboAnterior(ente.Cod_UF, ente.Cod_Muni);
            }
            LigaOrcamentoEnte();
            if (resultado && !DeclaracaoIndisponibilidade)
                PreencheComplementaresAbertura();
            ConfiguraTitulos();
            // Reading and filling can mark the tree as changed. Clearing the flag as the last step
            // makes a declaration just opened count as saved.
            FArvore->SetDataChanged(false);
        }
    }
    // The text was kept until here because the window is enabled again only after the busy block
    // has ended.
    if (!recusa.isEmpty()) {
        MostraMensagemErro(recusa);
        return false;
    }
    return resultado;
}

// The system is configured before the dialog is shown, since the dialog needs the look-up data. As
// that has already released the old tree, cancelling afterwards leaves the window without a
// declaration.
void TfrmOrvak_Base::CriaNovaDeclaracao()
{
    if (!ConfirmaSalvarAlteracoes())
        return;
    {
        TModoOcupado ocupado(*this, QStringLiteral("Configurando sistema..."));
        ConfiguraSistema();
    }
    TEscolhaNovaDeclaracao escolha;
    escolha.Ano = FConfiguracao->AnoPeriodo->Ano();
    escolha.Periodo = FConfiguracao->AnoPeriodo->Periodo();
    if (!ExecutaNovaDeclaracao) {
        NaoDisponivel();
        return;
    }
    if (!ExecutaNovaDeclaracao(escolha))
        return;
    QCoreApplication::processEvents();
    TConfiguracaoDeclaracao &decl = FArvore->ConfiguracaoDeclaracao();
    // The choices go into the declaration settings before LigaFormulariosArvore lays out the
    // folders. Any type other than tdDeclaracaoDados counts as unavailability.
    decl.TipoDeclaracao = escolha.Tipo;
    DeclaracaoIndisponibilidade = escolha.Tipo != TTipoDeclaracao::tdDeclaracaoDados;
    TEnteFederado &ente = *decl.EnteFederado;
    ente.Cod_UF = escolha.Cod_UF;
    ente.Cod_Muni = escolha.Cod_Muni;
    decl.InstituicaoAdministracaoIndireta = false;
    decl.BalancoConsolidado = true;

    // Lasts until the end of the method and is left on an exception as well.
    TModoOcupado ocupado(*this, QStringLiteral("Criando arquivo..."));
    LimpaFrames();
    // Another period only needs the tree initialized again; the store that ConfiguraSistema opened
    // remains in use.
    if (escolha.Ano != FConfiguracao->AnoPeriodo->Ano() || escolha.Periodo != FConfiguracao->AnoPeriodo->Periodo()) {
        FConfiguracao->AnoPeriodo = std::make_unique<TAnoPeriodo>(escolha.Ano, escolha.Periodo, QStringLiteral("B"));
        FArvore->Inicializa(escolha.Ano, escolha.Periodo, FConfiguracao->Tipo());
    }
    LeVersoes();
    // A new file object takes the place of one from an earlier declaration. Without a factory the
    // declaration is still created, and only the carry-over from the previous period is left out.
    if (CriaArquivoDeclaracao)
        FArquivoDeclaracao = CriaArquivoDeclaracao(*this);

    FfrmDadosGerais->SetHabilitaComponentes(true);
    const std::optional<TLinhaUF> uf = FdtmGeral->UF(escolha.Cod_UF);
    const std::optional<TLinhaMunicipio> muni = FdtmGeral->Municipio(escolha.Cod_UF, escolha.Cod_Muni);
    ente.Nom_UF = uf ? uf->Nom_UF : QString();
    ente.Sig_UF = uf ? uf->Sig_UF : QString();
    ente.Nom_Muni = muni ? muni->Nom_Muni : QString();
    // These two names, together with the nodes laid out below, are what makes DeclaracaoAberta
    // answer true.
    FDados.DadosGerais.SetUF({QString::number(escolha.Cod_UF), ente.Nom_UF});
    FDados.DadosGerais.SetMunicipio({QString::number(escolha.Cod_Muni), ente.Nom_Muni});

    FRotuloAnoPeriodo->setText(QStringLiteral("  ") + FConfiguracao->AnoPeriodo->DescricaoAnoPeriodo());
    LigaFormulariosArvore();
    CarregaDadosEnte();

    // The previous bimester's file carries its data over; when its settings
    // disagree with the chosen ones, the chosen type wins and the tree is laid
    // out again from the flags the file brought.
    if (escolha.Periodo > 1 && FArquivoDeclaracao) {
        // For period 3 this is the file of period 2 of the same municipality and year. Period 1
        // has no predecessor within the year, so the outer condition skips it.
        const QString anterior =
            FDirArquivosXML + ObtemNomeArquivoDeclaracao(escolha.Cod_Muni, escolha.Ano, escolha.Periodo - 1);
        if (QFileInfo::exists(anterior) && FArquivoDeclaracao->ArquivoValido(anterior, decl, true)) {
            // ArquivoValido was given decl and may have changed the type in it, so the user's
            // choice is written again, together with the flag derived from it.
            decl.TipoDeclaracao = escolha.Tipo;
            DeclaracaoIndisponibilidade = escolha.Tipo != TTipoDeclaracao::tdDeclaracaoDados;
            // The folders are laid out again only when the need for the indirect administration,
            // by the options now in force, differs from whether its node exists.
            if (FArvore->InsereAdmIndiretaPelasOpcoes() != (FArvore->GetNodo(TTipoNodo::tnAdmIndireta) != nullptr))
                LigaFormulariosArvore();
            // The mark covers just this reading, so that the tree can tell data carried over from
            // data of the declaration itself.
            FArvore->ArquivoAnterior = true;
            FArquivoDeclaracao->AbreArquivo(anterior);
            FArvore->ArquivoAnterior = false;
        }
    }
    LigaOrcamentoEnte();
    if (!DeclaracaoIndisponibilidade)
        PreencheNovaDeclaracao();
    ConfiguraTitulos();
    // A new declaration is not on disk yet. Marked as changed, it can be saved at once, and
    // closing asks about it.
    FArvore->SetDataChanged(true);
}

// Has to run after ConfiguraSistema, which creates FValoresCalculados, and after the entity's
// state abbreviation and municipality are known. Each declaration opened or created replaces the
// source of the one before.
void TfrmOrvak_Base::LigaOrcamentoEnte()
{
    const TEnteFederado &ente = *FArvore->ConfiguracaoDeclaracao().EnteFederado;
    FValoresCalculados->SetOrcamento(std::make_unique<TOrcamentoDtmGeral>(*FdtmGeral, ente.Sig_UF, ente.Cod_Muni));
}

void TfrmOrvak_Base::actSalvarDadosExecute()
{
    TEnteFederado &ente = *FArvore->ConfiguracaoDeclaracao().EnteFederado;
    // The inhibited checks are read only when they are not there yet, so later saves of the same
    // declaration reuse them.
    if (ente.Dados && !ente.Dados->CriticasInibidas)
        FdtmGeral->CarregaCriticasInibidas(*FConfiguracao->AnoPeriodo, ente.Cod_UF, ente.Cod_Muni,
                                           ente.Dados->CriticasInibidas);
    SalvaArquivo(QStringLiteral("Salvando arquivo..."), QStringLiteral("Arquivo salvo corretamente."));
}

void TfrmOrvak_Base::SalvaArquivo(const QString &MsgExecucaoAcao, const QString &MsgFinal)
{
    // Without a file object and without a factory to make one the save cannot succeed, so it fails
    // before busy mode starts and before anything is recalculated.
    if (!CriaArquivoDeclaracao && !FArquivoDeclaracao)
        throw EErro(AcaoNaoDisponivel);
    {
        TModoOcupado ocupado(*this, MsgExecucaoAcao);
        // Derived figures are brought up to date before they are written: the folders are
        // consolidated first, then come the fills and the statement. A declaration of
        // unavailability has none of these.
        if (!DeclaracaoIndisponibilidade) {
            ConsolidaPastas();
            PreencheDerivados();
            FDados.DemonstrativoFuncaoEducacao.CalculaDemonstrativoFuncaoEducacao(*FArvore);
        }
        bool ok = false;
        // The municipality's key is text; an empty one, as when none has been chosen, is not a
        // number and ends the save. The exception also ends busy mode through the destructor of
        // ocupado.
        const int codMuni = FDados.DadosGerais.Municipio().Chave.toInt(&ok);
        if (!ok)
            throw EErro(QStringLiteral("Selecione o município antes de salvar a declaração."));
        // The name follows from municipality, year and period, so saving again writes to the same
        // file. CriaNovaDeclaracao builds the name of the previous period's file in the same way.
        const QString arquivo = FDirArquivosXML
                                + ObtemNomeArquivoDeclaracao(codMuni, FConfiguracao->AnoPeriodo->Ano(),
                                                             FConfiguracao->AnoPeriodo->Periodo());
        if (!FArquivoDeclaracao)
            FArquivoDeclaracao = CriaArquivoDeclaracao(*this);
        // The indicators are worked out after the consolidation above, so that they agree with the
        // values written beside them.
        const TValorIndicadores indicadores = FValoresCalculados->CalculaIndicadores();
        FArquivoDeclaracao->SalvaArquivo(arquivo, indicadores);
    }
    // Shown after the busy block, with the window enabled again. An empty text makes the save
    // finish without a box.
    if (!MsgFinal.isEmpty())
        MostraConfirmacao(MsgFinal, TBotao::mbOK, TResultadoModal::mrOK);
}

void TfrmOrvak_Base::actAbrirArquivoExecute()
{
    if (ConfirmaSalvarAlteracoes())
        AbreSemPergunta();
}

// The loop offers the dialog again after a refused file and ends when one opens or the user
// cancels. Callers must have dealt with unsaved changes already.
void TfrmOrvak_Base::AbreSemPergunta()
{
    TfrmSelecaoAcao dialogo(FDirArquivosXML, true, FConfiguracao->AnoPeriodo->Ano(), this);
    auto executa = [&] { return ExecutaSelecao ? ExecutaSelecao(dialogo) : dialogo.Execute(); };
    while (executa()) {
        QCoreApplication::processEvents();
        if (AbreDeclaracao(dialogo.Arquivo()))
            break;
    }
}

void TfrmOrvak_Base::closeEvent(QCloseEvent *evento)
{
    // Starts as false, so the window closes only when the question comes back with true.
    bool fecha = false;
    Protege([&] { fecha = ConfirmaSalvarAlteracoes(); });
    if (!fecha) {
        evento->ignore();
        return;
    }
    // The reader is destroyed while the checks may live on, so their pointer to it is cleared at
    // once.
    FControleLeituraCriticas.reset();
    if (FControleCriticas)
        FControleCriticas->ControleLeituraCriticas = nullptr;
    // Runs only after the close has been accepted. Temporary folders of earlier configurations
    // were kept until now and go together with the current one.
    ApagaDiretorio(FDirTemp, false);
    for (const QString &d : std::as_const(FDirTempAnteriores))
        ApagaDiretorio(d, false);
    evento->accept();
}

// ---------------------------------------------------------------------------
// State of the window

void TfrmOrvak_Base::HabilitaAcoes()
{
    // During busy mode the actions are left as they are. The destructor of TModoOcupado calls this
    // method again once the state is available, so changes made in between are taken into account
    // then.
    if (FEstado == TEstadoSistema::esOcupado)
        return;
    const bool aberta = DeclaracaoAberta();
    // Saving needs both an open declaration and pending changes. The && also protects the access
    // to the tree: DeclaracaoAberta is false without one.
    FAcoes.value(QStringLiteral("actSalvarDados"))->setEnabled(aberta && FArvore->DataChanged());
    // The list may hold names for which no action was created; the lookup gives null for them and
    // they are skipped.
    for (const QString &nome : AcoesDeclaracao)
        if (QAction *a = FAcoes.value(nome))
            a->setEnabled(aberta);
    FAcoes.value(QStringLiteral("tbtDebug"))->setEnabled(aberta);
    // Taken from the tree and not from the configuration, so nothing is shown before a tree
    // exists. A tree of 2019 shows both imports; one of 2018 does not.
    if (FArvore && FArvore->Num_Ano() > 2018) {
        FAcoes.value(QStringLiteral("actImportarMatrizSaldos"))->setVisible(true);
        FAcoes.value(QStringLiteral("actImportarMatriculas"))->setVisible(true);
    }
    TNodo *nodo = NodoSelecionado();
    // The value -1 stands for no tree or no selection, and the index test below then keeps the
    // action off. Only a folder without children has a sheet of its own to report on.
    const int indice = FArvore && nodo ? FArvore->GetIndexOfNodo(nodo) : -1;
    FAcoes.value(QStringLiteral("actPlanilhaSelecionada"))
        ->setEnabled(aberta && indice >= 0 && FArvore->IsPasta(indice) && !FArvore->TemFilho(indice));
}

// Adapts title, tabs, labels and menus to the declaration and then shows the entity's notices. It
// is also called while the tree is still empty, so the parts about a declaration test for nodes or
// for an entity.
void TfrmOrvak_Base::ConfiguraTitulos()
{
    const QString descricao = FConfiguracao->AnoPeriodo->DescricaoAnoPeriodo();
    const QString titulo = QStringLiteral("Orvak Municipal - ") + descricao;
    QApplication::setApplicationDisplayName(QString());
    setWindowTitle(titulo + QStringLiteral(" - Versão ") + FConfiguracao->Versao + QStringLiteral(" - ")
                   + ObtemDataExecutavel().date().toString(QStringLiteral("dd/MM/yyyy")));
    FfrmDadosGerais->Initialize(*FConfiguracao->AnoPeriodo);
    // The reduced layout applies only once the tree has nodes. A flag left from an earlier
    // declaration therefore does not hide the tree view of an empty configuration.
    const bool indisponivel = DeclaracaoIndisponibilidade && FArvore && FArvore->Count() > 0;
    FTrvPastas->setVisible(!indisponivel);
    FfrmDadosGerais->SetIndisponibilidade(indisponivel);
    // The one direct administration form moves between two homes: a tab of the general data for a
    // declaration of unavailability, otherwise its own page. Adding it to a layout makes it a
    // child of that layout's widget, so it is not duplicated, and the parent test avoids adding it
    // again where it already is.
    if (indisponivel) {
        if (QWidget *aba = FfrmDadosGerais->tshAdministracaoDireta()) {
            if (!aba->layout())
                new QVBoxLayout(aba);
            aba->layout()->addWidget(FfrmAdmDireta);
        }
    } else if (FfrmAdmDireta->parentWidget() != FPaginaAdmDireta)
        FPaginaAdmDireta->layout()->addWidget(FfrmAdmDireta);
    const TEnteFederado *ente = FArvore ? FArvore->ConfiguracaoDeclaracao().EnteFederado.get() : nullptr;
    FRotuloEnte->setText(QStringLiteral("UF: ") + (ente ? ente->Nom_UF : QString()) + QStringLiteral("     Município: ")
                         + (ente ? ente->Nom_Muni : QString()));
    // LimpaFrames disabled these fields; a tree with nodes means there is a declaration to edit.
    if (FArvore && FArvore->Count() > 0)
        FfrmDadosGerais->SetHabilitaComponentes(true);
    const bool comDados = !DeclaracaoIndisponibilidade;
    // A declaration of unavailability has no sheets, so the menus about sheets and reports are
    // hidden as a whole.
    FMenus.value(QStringLiteral("Exibir"))->menuAction()->setVisible(comDados);
    FMenus.value(QStringLiteral("Relatórios"))->menuAction()->setVisible(comDados);
    if (ente && FdtmGeral)
        MostraAvisosEnte();
}

void TfrmOrvak_Base::MostraAvisosEnte()
{
    const TEnteFederado &ente = *FArvore->ConfiguracaoDeclaracao().EnteFederado;
    const QDate hoje = QDate::currentDate();
    const QString codigo = QStringLiteral("AVISO_ENTE_FEDERADO");
    // Both ends count as valid: a notice whose last day is today still shows, and one that starts
    // tomorrow does not. A missing start date sets no lower limit.
    auto vigente = [&](const TLinhaAviso &a) {
        // A notice shows from its start date to its end date; no end date: no end.
        if (a.Ds_Aviso_Obser.trimmed().isEmpty())
            return false;
        if (a.Dt_Peri_Ini.isValid() && hoje < a.Dt_Peri_Ini.date())
            return false;
        return !a.Dt_Peri_Fim.isValid() || hoje <= a.Dt_Peri_Fim.date();
    };
    // Holds pointers into avisos below, so that vector must not change or go away before the final
    // loop has run.
    std::vector<const TLinhaAviso *> mostrar;
    const std::vector<TLinhaAviso> avisos = FdtmGeral->Avisos(codigo);
    // Collected from the general to the particular: notices without state or municipality, then
    // those of the state, then those of the municipality. Without a state chosen the first two
    // groups are left out, so a blank entity brings up no notices.
    if (ente.Cod_UF > 0) {
        for (const TLinhaAviso &a : avisos)
            if (!a.Co_UF && !a.Co_Muni && vigente(a))
                mostrar.push_back(&a);
        for (const TLinhaAviso &a : avisos)
            if (a.Co_UF == ente.Cod_UF && !a.Co_Muni && vigente(a))
                mostrar.push_back(&a);
    }
    if (ente.Cod_Muni > 0)
        for (const TLinhaAviso &a : avisos)
            if (a.Co_UF == ente.Cod_UF && a.Co_Muni == ente.Cod_Muni && vigente(a))
                mostrar.push_back(&a);
    // Shown only after the selection is complete, one window after the other.
    for (const TLinhaAviso *a : mostrar)
        MostraAviso(a->Ds_Aviso_Obser);
}

TNodo *TfrmOrvak_Base::NodoSelecionado() const
{
    // Without a model, before the first configuration, there is no selection and the answer is
    // null. Callers have to test for it.
    return FModelo ? FModelo->Nodo(FTrvPastas->currentIndex()) : nullptr;
}

// Making the index current raises currentChanged, so this call also switches the page through
// NodoMudou. A null node is ignored.
void TfrmOrvak_Base::SelecionaNodo(TNodo *Nodo)
{
    if (!FModelo || !Nodo)
        return;
    const QModelIndex i = FModelo->Indice(Nodo);
    // The parents are opened with the flag set, otherwise each of them would become current in
    // turn and load its page. The earlier value is put back at the end because the call can be
    // nested.
    const bool antes = FSelecionandoNodo;
    FSelecionandoNodo = true;
    for (QModelIndex p = i.parent(); p.isValid(); p = p.parent())
        FTrvPastas->expand(p);
    FTrvPastas->setCurrentIndex(i);
    FTrvPastas->scrollTo(i);
    FSelecionandoNodo = antes;
}

TPaginaPrincipal TfrmOrvak_Base::PaginaAtual() const
{
    return TPaginaPrincipal(FPaginas->currentIndex());
}

// Nenhuma leaves the present page on show, for node types that PaginaNodo does not map to one.
void TfrmOrvak_Base::MostraPagina(TPaginaPrincipal pagina)
{
    if (pagina != TPaginaPrincipal::Nenhuma)
        FPaginas->setCurrentIndex(int(pagina));
}

// Views are made when a folder is first shown and then kept in FVisoes until LiberaVisoes. The
// caller gets a hidden view to show, or null when the folder is null or no view could be made for
// it.
QWidget *TfrmOrvak_Base::VisaoPasta(TPasta *Pasta)
{
    if (!Pasta)
        return nullptr;
    // The brackets add an empty entry when the folder is new. A QPointer also turns null if its
    // view is destroyed elsewhere, so in both cases the view is built below.
    QPointer<QWidget> &v = FVisoes[Pasta];
    if (!v) {
        // The sheet's lists are read just before the first view needs them, and only for folders
        // that have a sheet or complementary tables.
        if (!Pasta->ListasPlanilhaCarregadas() && (Pasta->TemPlanilha() || Pasta->TabelasInfComp()))
            Pasta->CarregaListasPlanilha();
        v = CriaVisaoPasta(*Pasta, FPaginaPlanilhas);
        if (v) {
            FPaginaPlanilhas->layout()->addWidget(v);
            v->hide();
            // Hints switched off earlier were applied only to the views that existed then, so a
            // view made later has to be brought into line here.
            if (!FDicasAtivas)
                AplicaDicas(v, false);
        }
    }
    return v;
}

void TfrmOrvak_Base::MostraPasta(TNodo *nodo)
{
    // A folder with children shows the list of its items, and one without shows its own view.
    // Other nodes are ignored, which includes null. The view shown before is hidden first, as the
    // views share one page.
    auto *pasta = dynamic_cast<TPasta *>(nodo);
    if (!pasta)
        return;
    if (FVisaoAtual)
        FVisaoAtual->hide();
    FAcoes.value(QStringLiteral("actPlanilhaSelecionada"))->setText(QStringLiteral("Planilha Selecionada"));
    const int indice = FArvore->GetIndexOfNodo(pasta);
    if (FArvore->TemFilho(indice)) {
        FItensArvore->CarregaItensArvore(*FArvore, *pasta);
        FItensArvore->show();
        FVisaoAtual = FItensArvore;
        return;
    }
    FItensArvore->hide();
    QWidget *visao = VisaoPasta(pasta);
    // Only these two folder types put their name into the caption; for the others the plain text
    // set above stays.
    if (pasta->Idn_Tipo_Past() == QLatin1String("E") || pasta->Idn_Tipo_Past() == QLatin1String("N"))
        FAcoes.value(QStringLiteral("actPlanilhaSelecionada"))
            ->setText(QStringLiteral("Planilha Selecionada (") + pasta->Nom_Past() + u')');
    if (visao) {
        // A sheet view is prepared by Mostra before it becomes visible; other kinds of view are
        // simply shown.
        if (auto *p = qobject_cast<TfrmPastaPlanilha *>(visao))
            p->Mostra();
        visao->show();
        FVisaoAtual = visao;
    }
}

// The single place that reacts to a change of the current node: it prepares the content for the
// node's type, then changes the page and lastly works out the actions, which depend on the
// selection.
void TfrmOrvak_Base::NodoMudou(TNodo *nodo)
{
    TCursorEspera cursor;
    if (!nodo)
        return;
    // The bar with state and municipality would repeat what the general data page already shows.
    FPainelEnte->setVisible(nodo->Tipo() != TTipoNodo::tnDadosGerais);
    switch (nodo->Tipo()) {
    case TTipoNodo::tnAdmIndireta: FfrmAdmIndireta->MostraListaInstituicoes(); break;
    case TTipoNodo::tnInstituicao: FfrmAdmIndireta->MostraInstituicao(dynamic_cast<TInstituicao *>(nodo)); break;
    case TTipoNodo::tnPasta:
        MostraPasta(nodo);
        // This folder is recognized by its caption, so the text here must stay the same as the
        // node's. Its derived values are worked out again on each visit.
        if (nodo->Texto() == QLatin1String("Informações Complementares"))
            PreencheDerivados();
        break;
    case TTipoNodo::tnDespConsolSubfuncao:
        // The statement is calculated when it is shown, so edits made in the sheets since the last
        // visit are included. SalvaArquivo does the same before it writes.
        FDados.DemonstrativoFuncaoEducacao.CalculaDemonstrativoFuncaoEducacao(*FArvore);
        FfrmDemonstrativo->MostraMensagemAviso();
        break;
    case TTipoNodo::tnRemuneracaoProfissional:
        if (FdtmGeral) {
            const std::vector<TLinhaAviso> avisos = FdtmGeral->Avisos(QStringLiteral("PROFISSIONAIS_EDUCACAO"));
            // With no notice on file the page is emptied, so no earlier text stays.
            FRemuneracoes->setHtml(avisos.empty() ? QString() : avisos.front().Ds_Aviso_Obser);
        }
        break;
    default: break;
    }
    MostraPagina(PaginaNodo(nodo->Tipo()));
    AtualizaPagina();
    HabilitaAcoes();
}

void TfrmOrvak_Base::AtualizaPagina()
{
    // Brings the visible page up to date with data that changes elsewhere. Two pages need it: the
    // responsibility statement, which shows the name of the direct administration, and the monthly
    // list of professionals. Other pages are left alone.
    if (PaginaAtual() == TPaginaPrincipal::DeclaracaoResponsabilidade)
        FfrmResponsabilidade->SetNomeAdministracaoDireta(FDados.AdministracaoDireta.Nome());
    if (PaginaAtual() != TPaginaPrincipal::RemuneracaoProfissionais)
        return;
    TNodo *nodo = NodoSelecionado();
    if (!nodo || !InstanciaCentralDados())
        return;
    const QString texto = nodo->Texto();
    bool ok = false;
    // The caption of a month's node has to begin with the month in two digits, and its name is
    // taken from the fifth character on. "02" gives month 2; a caption that does not start with a
    // number leaves the form as it was.
    const int mes = texto.left(2).toInt(&ok);
    if (!ok)
        return;
    const TDynamicIntegerArray &meses = FConfiguracao->AnoPeriodo->ListaMesesPeriodo;
    // Tells the form whether this is the first month of the period. An empty list of months gives
    // false, and the test comes first because front needs an element.
    const bool primeiro = !meses.empty() && mes == meses.front();
    FfrmRemuneracao->SetMes(InstanciaCentralDados()->GetListaRemuneracoesProfissionais(mes), texto.left(2),
                            texto.mid(4) + QStringLiteral(" de ") + QString::number(FConfiguracao->AnoPeriodo->Ano()),
                            primeiro);
    FfrmRemuneracao->MostrarLista(true);
}

// Ctrl+F opens the search only on the page of professionals. Elsewhere the key goes to the base
// class.
void TfrmOrvak_Base::keyPressEvent(QKeyEvent *evento)
{
    if (evento->modifiers() & Qt::ControlModifier && evento->key() == Qt::Key_F
        && PaginaAtual() == TPaginaPrincipal::RemuneracaoProfissionais) {
        Protege([this] { FfrmRemuneracao->spbPesquisaClick(); });
        return;
    }
    QMainWindow::keyPressEvent(evento);
}

void TfrmOrvak_Base::AlternaDicasPreenchimento(bool habilita)
{
    TCursorEspera cursor;
    // The choice is remembered as well as applied: VisaoPasta uses it for the sheet views that
    // have not been made yet.
    FDicasAtivas = habilita;
    for (const QPointer<QWidget> &v : std::as_const(FVisoes))
        AplicaDicas(v, habilita);
    FItensArvore->SetDicasAtivas(habilita);
    FfrmDemonstrativo->MensagemAviso().Ativa = habilita;
}

void TfrmOrvak_Base::AlternaColunaDescricao(bool habilita)
{
    TCursorEspera cursor;
    // The condition on the tree makes the loop do nothing before the first configuration. Nodes
    // that are not folders give null and are skipped, and of the folders only those of type "E"
    // have the column changed.
    for (int i = 0; FArvore && i < FArvore->Count(); ++i)
        if (TPasta *p = FArvore->GetPasta(i); p && p->Idn_Tipo_Past() == QLatin1String("E"))
            p->SetExibeNomeItem(habilita);
}

// ---------------------------------------------------------------------------
// Help and files

void TfrmOrvak_Base::actManualInstrucoesExecute()
{
    // The manual's name carries the configured year, so each year needs its own file in the
    // program folder.
    const QString manual = DiretorioPrograma() + QStringLiteral("Manual_Orvak_Municipal_%1.pdf").arg(FConfiguracao->AnoPeriodo->Ano());
    if (!QFileInfo::exists(manual)) {
        MostraMensagemErro(QStringLiteral("Manual não disponível, aguarde a liberação de nova versão."));
        return;
    }
    // A false answer means that the system could not hand the file to a viewer. The user is told
    // what is needed, and the log gets the same text.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual))) {
        const QString texto = QStringLiteral(
            "Não foi possível abrir o manual. É possível que em seu computador não exista um programa para abrir "
            "arquivos PDF. Por favor, instale um programa que abra arquivos PDF para leitura.");
        MostraMensagemErro(texto);
        RegistraLog(texto + u' ' + QStringLiteral("Código do erro retornado pelo sistema operacional: %1").arg(0));
    }
}

void TfrmOrvak_Base::actSobreExecute()
{
    TfrmSobre sobre(this);
    sobre.Execute(FConfiguracao->Versao, FConfiguracao->VersaoSistema);
}

void TfrmOrvak_Base::actInformacoesContatoExecute()
{
    TfrmInformacoesContato contato(this);
    if (FdtmGeral) {
        // The box keeps its own text unless the store has a contact notice; the first one then
        // replaces it. Before the first configuration there is no store to ask.
        const std::vector<TLinhaAviso> avisos = FdtmGeral->Avisos(QStringLiteral("INFORMACAO_CONTATO"));
        if (!avisos.empty())
            contato.memContato()->setHtml(avisos.front().Ds_Aviso_Obser);
    }
    contato.Execute(FConfiguracao->Versao, FConfiguracao->VersaoSistema, QStringLiteral("2"));
}

namespace {
// "Todos os itens" or "Apenas o item selecionado e suas planilhas"; false when cancelled.
bool SelecionaSubArvore(QWidget *pai, const QString &titulo, bool &apenasSelecionado)
{
    // The dialog lives on the stack and owns its widgets, so they all go when the function
    // returns. The answer is read before that and written only on acceptance; a cancelled dialog
    // leaves apenasSelecionado unchanged.
    QDialog d(pai);
    d.setWindowTitle(titulo);
    auto *layout = new QVBoxLayout(&d);
    auto *todos = new QRadioButton(QStringLiteral("Todos os itens"), &d);
    auto *selecionado = new QRadioButton(QStringLiteral("Apenas o item selecionado e suas planilhas"), &d);
    todos->setChecked(true);
    layout->addWidget(todos);
    layout->addWidget(selecionado);
    auto *botoes = new QDialogButtonBox(&d);
    botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(botoes);
    if (d.exec() != QDialog::Accepted)
        return false;
    apenasSelecionado = selecionado->isChecked();
    return true;
}
}  // namespace

void TfrmOrvak_Base::actExportarDadosArquivoCSVExecute()
{
    bool apenas = false;
    if (!SelecionaSubArvore(this, QStringLiteral("Exportar para arquivo CSV..."), apenas))
        return;
    TNodo *nodo = NodoSelecionado();
    // Index 0 is the start of the tree and so stands for all items. It is also used when only the
    // selected item was asked for but nothing is selected.
    const int inicio = apenas && nodo ? FArvore->GetIndexOfNodo(nodo) : 0;
    const TEnteFederado &ente = *FArvore->ConfiguracaoDeclaracao().EnteFederado;
    // The proposed name is that of the declaration file with its last extension replaced by .csv,
    // so the two files stand side by side in the folder.
    QString nome = ObtemNomeArquivoDeclaracao(ente.Cod_Muni, FConfiguracao->AnoPeriodo->Ano(), FConfiguracao->AnoPeriodo->Periodo());
    nome = QFileInfo(nome).completeBaseName() + QStringLiteral(".csv");
    // The export asks before replacing a file; the dialog does not.
    QString arquivo = QFileDialog::getSaveFileName(this, QString(), FDirArquivosXML + nome,
                                                   QStringLiteral("Texto separado por vírgula (*.csv)"), nullptr,
                                                   QFileDialog::DontConfirmOverwrite);
    if (arquivo.isEmpty())
        return;
    // The default extension.
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".csv");
    TCursorEspera cursor;
    ExportaArquivoCSV(*FArvore, inicio, arquivo, FDados.Instituicoes, InstanciaCentralDados());
}

void TfrmOrvak_Base::actImportarDadosArquivoCSVExecute()
{
    // The file is chosen first and the range of items second; cancelling either one ends the
    // import before the tree is touched.
    const QString arquivo =
        EscolheArquivoAbrir(QStringLiteral("Arquivo para importação (*.csv);;Todos os arquivos (*)"), FDirArquivosXML);
    if (arquivo.isEmpty())
        return;
    bool apenas = false;
    const QString titulo = QStringLiteral("Importar arquivo CSV...");
    // A function placed in EscolheSubArvore answers in place of the dialog, under the same
    // contract: false cancels, and apenas carries the choice.
    if (!(EscolheSubArvore ? EscolheSubArvore(titulo, apenas) : SelecionaSubArvore(this, titulo, apenas)))
        return;
    TNodo *nodo = NodoSelecionado();
    const int inicio = apenas && nodo ? FArvore->GetIndexOfNodo(nodo) : 0;
    const int importados =
        ImportaArquivoCSV(*FArvore, std::max(inicio, 0), arquivo, FDados.Instituicoes, InstanciaCentralDados(),
                          *FArvore->ConfiguracaoDeclaracao().EnteFederado, *FConfiguracao->AnoPeriodo);
    // The fills of a new declaration follow only an import that changed
    // something; the view, rebuilt for new institutions, keeps the selection.
    if (importados > 0) {
        if (FModelo) {
            // The rebuild loses the view's selection, so the node read before the import is
            // selected again. The import adds to the tree and does not lay it out anew, so the
            // pointer can still be used here.
            FModelo->Reconstroi();
            SelecionaNodo(nodo);
        }
        PreencheNovaDeclaracao();
    }
    HabilitaAcoes();
}

void TfrmOrvak_Base::actImportarMatrizSaldosExecute()
{
    // "Não" is the default button, since the import fills in revenue values of the open
    // declaration. An answer other than "Sim" ends the action.
    if (MostraConfirmacao(QStringLiteral("Deseja preencher as informações de receita do arquivo,\r\n com os dados da "
                                         "matriz de saldos contábeis?"),
                          TBotao::mbSim | TBotao::mbNao, TResultadoModal::mrNao)
        != TResultadoModal::mrSim)
        return;
    const QString arquivo = EscolheArquivoAbrir(QStringLiteral("Arquivos do MSC (*.csv)"), FDirArquivosXML);
    if (arquivo.isEmpty())
        return;
    // The import tells its outcome in boxes, which a disabled window would
    // disable: the hourglass only.
    TCursorEspera cursor;
    ImportaMatrizSaldos(arquivo, *FArvore, *FArvore->ConfiguracaoDeclaracao().EnteFederado, *FConfiguracao->AnoPeriodo);
    // The tree may be marked as changed after the import, and the Save action has to follow.
    HabilitaAcoes();
}

// Installs one of the three kinds of control file chosen in CriaAcoes. The filter's last branch
// serves the enrolments, so a further kind would get that text unless a case is added.
void TfrmOrvak_Base::InstalaControle(int tipo)
{
    const auto t = TArquivoControle(tipo);
    const QString filtro = t == TArquivoControle::acCriticasInibidas   ? QStringLiteral("Arquivos de Críticas (*.cml)")
                           : t == TArquivoControle::acDesbloqueioLinha ? QStringLiteral("Arquivos de Desbloqueio de Linha (*.cml)")
                                                                       : QStringLiteral("Arquivos de matrículas (*.cml)");
    const QString arquivo = QFileDialog::getOpenFileName(this, QString(), QString(), filtro);
    if (arquivo.isEmpty())
        return;
    // The entity is passed only when a declaration is open; otherwise the installation gets a null
    // pointer. It is also told whether there are pending changes.
    TEnteFederado *ente = DeclaracaoAberta() ? FArvore->ConfiguracaoDeclaracao().EnteFederado.get() : nullptr;
    const TResultadoInstalacao r = InstalaArquivoControle(t, arquivo, *FdtmGeral, *FConfiguracao->AnoPeriodo, ente,
                                                          FArvore && FArvore->DataChanged());
    // When the result calls for the program to end, the changed flag is cleared first, so that
    // closeEvent does not put the save question.
    if (r.FechaPrograma) {
        if (FArvore)
            FArvore->SetDataChanged(false);
        close();
    }
}

void TfrmOrvak_Base::actConfigurarProxyExecute()
{
    TfrmConfiguracaoProxy::Execute(nullptr, false);
}

void TfrmOrvak_Base::actListaEscolasCensoExecute()
{
    // The tree is used without a test because Liga runs this handler only with an open
    // declaration.
    const TEnteFederado &ente = *FArvore->ConfiguracaoDeclaracao().EnteFederado;
    // The dialog receives the list of this entity's schools as its own and is modal, so its export
    // works on the list as it was read here.
    TfrmEscolasCenso lista(FdtmGeral->Escolas(ente.Sig_UF, ente.Cod_UF, ente.Cod_Muni), this);
    lista.exec();
}
