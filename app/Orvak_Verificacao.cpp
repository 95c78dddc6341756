// The main window's verification and transmission road.
#include "app/ModoOcupado.h"
#include "app/Orvak_Base.h"
#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Sistema.h"
#include "common/Utils.h"
#include "common/ui/Utils.h"
#include "computed/ValoresCalculados.h"
#include "files/ModeloOrvakNet.h"
#include "files/OrvakNet.h"
#include "files/PreenchimentoComplementares.h"
#include "files/ui/frmOrvakNet.h"
#include "model/Consolidacao.h"
#include "model/cArvore.h"
#include "model/cPasta.h"
#include "model/cRemuneracaoProfissional.h"
#include "model/ui/frmAdministracao.h"
#include "model/ui/frmDadosGerais.h"
#include "model/ui/frmDeclaracaoResponsabilidade.h"
#include "model/ui/frmDemonstrativoFuncaoEducacao.h"
#include "model/ui/frmPastaPlanilha.h"
#include "model/ui/frmRemuneracaoProfissional.h"
#include "package/GravacaoArquivo.h"
#include "reports/GeraPDF.h"
#include "store/DataGeral.h"
#include "validation/ControleCriticas.h"
#include "validation/cCritica.h"
#include "validation/ui/Criticas.h"
#include "validation/ui/RelCriticasRemuneracao.h"

#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>

namespace {
// The two placeholders take the revenue and expense totals read in ConfereTotais.
const QString TextoTotais = QStringLiteral(
    "Confira os totais abaixo para saber se estão iguais ao seu balanço. Caso haja diferença clique em NÃO abaixo e "
    "visualize os relatórios \"Quadro Resumo\" e \"Quadro Consolidado\" para identificar onde houve erro e corrigir os "
    "dados digitados. Caso os valores estejam corretos clique em SIM para que o Orvak continue a verificação de "
    "dados.\r\n\r\nReceita Realizada Total: %1\r\nDespesa Empenhada com Educação: %2 \r\n\r\nDeseja que o Orvak "
    "continue a verificação de dados?");
const QString SalvandoArquivo = QStringLiteral("Salvando arquivo...");
const QString TipoEnte = QStringLiteral("Municipal");
// The settings section of the receipt e-mails, keyed by declaration file name.
const QString SecaoEmailRecibo = QStringLiteral("EmailRecibo");

// Looks the total up by column class and accumulator code, so it does not depend on their
// positions in the folder. A missing folder, column or accumulator gives zero instead of an error.
TMoeda Acumulador(const TPasta *p, const char *classe, int codigo)
{
    if (!p)
        return {};
    const int c = p->Colunas.GetIndexOfIdnClas(QLatin1String(classe));
    const int a = p->Acumuladores.GetIndexOfCodAcum(codigo);
    return c < 0 || a < 0 ? TMoeda() : p->GetAcumuladorValue(c, a);
}

// The whole part of a typed number, 0 when it is none.
int ParteInteira(const QString &texto)
{
    try {
        // Amounts are counted in ten-thousandths, so the division drops the fraction: twelve and
        // three quarters is 127500 units and yields 12.
        const qint64 u = ConverteTextoValor(texto).Unidades() / 10000;
        // Zero, negative amounts and numbers too large for an int all come back as 0.
        return u > 0 && u <= std::numeric_limits<int>::max() ? int(u) : 0;
    } catch (const std::exception &) {
        // Text that can't be converted throws, and is treated like an empty number.
        return 0;
    }
}

// Gives the name used in the message about a failed PDF. Any type other than "FUNDEB" takes the
// second name.
QString NomeRelatorio(const QString &Tipo)
{
    return Tipo == u"FUNDEB" ? QStringLiteral("Demonstrativo do FUNDEB")
                             : QStringLiteral("Anexo do Relatório Resumido da Execução Orçamentária");
}
}  // namespace

// Rebuilds the consolidated folders and then points the calculated values at them, so it has to
// run before anything that reads indicators or totals. Without a tree it does nothing.
void TfrmOrvak_Base::ConsolidaPastas()
{
    if (!FArvore)
        return;
    TCursorEspera cursor;
    ::ConsolidaPastas(*FArvore);
    if (FValoresCalculados) {
        // Both pointers are set again after each consolidation so that the calculations don't go
        // on reading a folder from an earlier one. The tree may have no such folder, and then null
        // is passed.
        FValoresCalculados->SetPastaConsolReceita(FArvore->GetPastaConsolidada(QStringLiteral("R")));
        FValoresCalculados->SetPastaConsolDespesa(FArvore->GetPastaConsolidada(QStringLiteral("D")));
    }
}

// Picks the expense column by period: "DE" in the last period of the year, "DL" in the others and
// also when no period is set.
QString TfrmOrvak_Base::ColunaFase() const
{
    return FConfiguracao->AnoPeriodo && FConfiguracao->AnoPeriodo->UltimoPeriodoAno ? QStringLiteral("DE")
                                                                                       : QStringLiteral("DL");
}

// Asks the user to compare two totals with the balance sheet. The folders must have been
// consolidated already, otherwise the figures are out of date. A missing total appears as zero,
// and closing the question counts as "Não".
bool TfrmOrvak_Base::ConfereTotais()
{
    const TMoeda receita = Acumulador(FArvore->GetPastaConsolidada(QStringLiteral("R")), "RR", 5);
    const TMoeda despesa = Acumulador(FArvore->GetPastaConsolidada(QStringLiteral("D")), "DE", 3);
    return MostraConfirmacao(TextoTotais.arg(FormataValor(receita), FormataValor(despesa)),
                             TBotao::mbSim | TBotao::mbNao, TResultadoModal::mrNao)
           == TResultadoModal::mrSim;
}

// Refreshes the data, has the user confirm the totals, runs the checks and moves the focus to the
// item picked in their dialog. True means the checks ran to the end, not that none is pending;
// PreparaArquivoTransmissao looks at the pending ones itself.
bool TfrmOrvak_Base::VerificaDados()
{
    activateWindow();
    // A declaration of unavailability skips the consolidation, the statement and the question
    // about totals, and goes straight to the checks.
    if (!DeclaracaoIndisponibilidade) {
        // The order matters: the statement and the derived values are worked out after the folders
        // are consolidated, and the totals are shown last, when they are up to date.
        ConsolidaPastas();
        FArvore->ConfiguracaoDeclaracao().ConsolidadoAnterior = FDemonstrativoAnterior;
        FDados.DemonstrativoFuncaoEducacao.CalculaDemonstrativoFuncaoEducacao(*FArvore);
        PreencheDerivados();
        // A "Não" leaves before the checks run and before the declaration is marked as changed.
        if (!ConfereTotais())
            return false;
    }
    ExecutaPreenchimentos([](TPreenchimentoComplementares &p) { p.PreencheRestosAPagar(); });
    TfrmCriticas dialogo(this, *FControleCriticas);
    const bool concluida = dialogo.Execute(FArvore.get(), FValoresCalculados.get(),
                                           FConfiguracao->AnoPeriodo->UltimoPeriodoAno, true);
    // A verified declaration is saved again before it can be sent.
    FArvore->SetDataChanged(true);
    // The dialog is still alive at this point, so its target can be read even though it has
    // closed.
    FocaAlvoCritica(dialogo.Target());
    return concluida;
}

// Translates a check's target into the widget to focus. The field number is cast to the enum of
// the form that belongs to the node's kind, so those enums must keep the numbering the checks use.
// Null means there is nothing to focus.
QWidget *TfrmOrvak_Base::ControleAlvo(const TTarget &Target) const
{
    if (!Target.Nodo || Target.Campo < 0)
        return nullptr;
    switch (Target.Nodo->Tipo()) {
    case TTipoNodo::tnDadosGerais:
        // The person's number is added to the first official in the enum: 0 gives Governante and 2
        // the entry two places after it. The officials must therefore stay together in the enum
        // and in that order.
        if (Target.Responsavel >= 0)
            return FfrmDadosGerais->Controle(TCampoDadosGerais(int(TCampoDadosGerais::Governante) + Target.Responsavel),
                                             TCampoResponsavel(Target.Campo));
        return FfrmDadosGerais->Controle(TCampoDadosGerais(Target.Campo));
    case TTipoNodo::tnAdmDireta: return FfrmAdmDireta->Controle(TCampoAdministracaoDireta(Target.Campo));
    case TTipoNodo::tnAdmIndireta:
    // The indirect administration and a single institution share one form and one set of fields.
    case TTipoNodo::tnInstituicao: return FfrmAdmIndireta->Controle(TCampoInstituicao(Target.Campo));
    case TTipoNodo::tnDeclaracaoResponsabilidade:
        return FfrmResponsabilidade->Controle(TCampoDeclaracaoResponsabilidade(Target.Campo));
    case TTipoNodo::tnRemuneracaoProfissional:
    case TTipoNodo::tnRemuneracaoProfissional1:
    // For the staff pay nodes the whole grid is the target, whatever the field number says.
    case TTipoNodo::tnRemuneracaoProfissional2: return FfrmRemuneracao->grdRemuneracoes();
    default: return nullptr;
    }
}

void TfrmOrvak_Base::FocaAlvoCritica(const TTarget &Target)
{
    // The node is looked up in the current tree before it is selected. A target without a node
    // passes both tests and still reaches the switch, since some targets need none.
    if (Target.Nodo && FArvore && FArvore->GetIndexOfNodo(Target.Nodo) >= 0)
        SelecionaNodo(Target.Nodo);
    else if (Target.Nodo)
        return;  // a node of a tree no longer open
    switch (Target.TargetType) {
    case TTargetType::ttWinControl: {
        QWidget *controle = ControleAlvo(Target);
        if (!controle)
            return;
        // Every page on the way up is made current: tab sheets in their tab
        // widget, pages of a stack (the window's own pages among them).
        for (QWidget *w = controle; w && w != this; w = w->parentWidget()) {
            // A tab widget keeps its pages in an inner stacked widget, so both kinds of page are
            // recognised by the same parent type.
            auto *pilha = qobject_cast<QStackedWidget *>(w->parentWidget());
            if (!pilha)
                continue;
            // A stack that sits inside a tab widget is changed through the tab widget, which keeps
            // the tab bar in step with the page.
            if (auto *abas = qobject_cast<QTabWidget *>(pilha->parentWidget()))
                abas->setCurrentWidget(w);
            else
                pilha->setCurrentWidget(w);
        }
        // Comes after the pages are switched, so that the control is on a page in view when it
        // takes the focus.
        controle->setFocus(Qt::OtherFocusReason);
        break;
    }
    case TTargetType::ttPasta: {
        auto *pasta = dynamic_cast<TPasta *>(Target.Nodo);
        // A node that is not a folder, or a view that is not a sheet, ends here with no cell
        // selected.
        if (auto *visao = qobject_cast<TfrmPastaPlanilha *>(VisaoPasta(pasta)))
            visao->SelecionaCelula(Target.Coluna, Target.Item);
        break;
    }
    case TTargetType::ttDemonstrativoFuncaoEducacao:
        // The page is brought up first, then the cell is selected in it.
        MostraPagina(TPaginaPrincipal::DemonstrativoFuncaoEducacao);
        FfrmDemonstrativo->SelecionaCelula(Target.Col, Target.Row);
        break;
    default: break;
    }
}

// Loads the municipality's inhibited checks the first time and keeps them in the entity, where
// ExecutaPreenchimentos picks them up. The result of the verification is not needed here, as its
// dialog has already shown it.
void TfrmOrvak_Base::actVerificarDadosExecute()
{
    TEnteFederado &ente = *FArvore->ConfiguracaoDeclaracao().EnteFederado;
    if (ente.Dados && !ente.Dados->CriticasInibidas)
        FdtmGeral->CarregaCriticasInibidas(*FConfiguracao->AnoPeriodo, ente.Cod_UF, ente.Cod_Muni,
                                           ente.Dados->CriticasInibidas);
    VerificaDados();
}

// Verifies, saves and packs the declaration. On success the parameter holds the package's path;
// when verification stops or checks are pending it is left empty and the result is false.
bool TfrmOrvak_Base::PreparaArquivoTransmissao(QString &Arquivo)
{
    Arquivo.clear();
    bool pronto = false;
    const TGruposCriticas &grupos = FControleCriticas->GruposCriticas();
    // The verification stands first so that the pending count is read after the checks have run;
    // if it is abandoned, the count is not looked at.
    if (VerificaDados() && grupos.Pendentes() == 0) {
        TConfiguracaoDeclaracao &decl = FArvore->ConfiguracaoDeclaracao();
        decl.ResumoCriticas.Avisos = grupos.Avisos();
        decl.ResumoCriticas.Inibidas = grupos.Inibidas();
        decl.ResumoCriticas.Pendentes = grupos.Pendentes();
        // Must come before the packing, which reads the declaration from its file on disk. The
        // summary of checks is filled in just above so that it is in place when the file is saved.
        SalvaArquivo(SalvandoArquivo, {});
        const TEnteFederado &ente = *decl.EnteFederado;
        const QString pacote = QDir(FDirTemp).filePath(
            ObtemNomeArquivoTransmissao(ente.Cod_Muni, FConfiguracao->AnoPeriodo->Ano(), FConfiguracao->AnoPeriodo->Periodo()));
        try {
            CompactaCriptografaArquivo(decl.Arquivo, pacote);
        } catch (...) {
            // A half-made package never stays behind.
            ExcluiArquivo(pacote, false);
            throw;
        }
        // Set only once the package is complete. The caller deletes whatever path it finds here,
        // while a failed package has already been removed above.
        Arquivo = pacote;
        pronto = true;
    }
    // Shown whether or not the package was made. Unread checks are a warning and do not change the
    // result.
    if (grupos.NaoLidas() > 0)
        MostraMensagem(QStringLiteral("Existem criticas que não foram lidas, por gentileza verificar."),
                       TTipoDialogo::mtAviso);
    return pronto;
}

// The items are filled in before the consolidation so that the consolidated folders take them in.
// Both the statements on screen and their PDFs start from here.
void TfrmOrvak_Base::PreparaDemonstrativos()
{
    ExecutaPreenchimentos([](TPreenchimentoComplementares &p) {
        p.PreencheItens12e162();
        p.PreencheItem13();
    });
    ConsolidaPastas();
}

// Returns the path of the PDF, or an empty text if producing it fails. The failure is shown here,
// so the caller just tests for empty. The preparation stands outside the try, and an error in it
// goes on to the caller.
QString TfrmOrvak_Base::GeraPDFRelatorio(const QString &Tipo)
{
    PreparaDemonstrativos();
    const QString tipoArquivo = Tipo == u"FUNDEB" ? QStringLiteral("FUNDEB") : QStringLiteral("RREO");
    const int ano = FConfiguracao->AnoPeriodo->Ano();
    try {
        const QString modelo = TGeraPDF::ExtraiModelo(*FControleMetadados, tipoArquivo, TipoEnte, ano);
        TGeraPDF gerador;
        return gerador.Execute(modelo, TipoEnte, FConfiguracao->AnoPeriodo->Periodo(), ano,
                               FArvore->ConfiguracaoDeclaracao().EnteFederado->Cod_Muni, *FValoresCalculados,
                               FDados.DeclaracaoResponsabilidade, tipoArquivo);
    } catch (const std::exception &e) {
        // The program's own exception carries its message as Qt text; for the others the standard
        // message is read as UTF-8.
        const auto *erro = dynamic_cast<const EErro *>(&e);
        MostraMensagemInformacao(QStringLiteral("Finalizando a geração do PDF com o erro - ")
                                 + (erro ? erro->Mensagem() : QString::fromUtf8(e.what())));
        return {};
    }
}

// The key is the file name without its folder, so two declarations with the same name in different
// folders share one entry. A declaration without a file is skipped, and a failed write is logged
// without stopping the action.
void TfrmOrvak_Base::GravaEmailRecibo()
{
    const TConfiguracaoDeclaracao &decl = FArvore->ConfiguracaoDeclaracao();
    const QString chave = QFileInfo(decl.Arquivo).fileName();
    if (chave.isEmpty())
        return;
    if (!GravaIni(SecaoEmailRecibo, chave, decl.EmailEnvioRecibo))
        RegistraLog(QStringLiteral("Não foi possível guardar o e-mail de recebimento do recibo de %1.").arg(chave));
}

void TfrmOrvak_Base::LeEmailRecibo()
{
    if (!FArvore)
        return;
    TConfiguracaoDeclaracao &decl = FArvore->ConfiguracaoDeclaracao();
    const QString chave = QFileInfo(decl.Arquivo).fileName();
    if (chave.isEmpty())
        return;
    const QString email = LeIniTexto(SecaoEmailRecibo, chave, {});
    // With no stored address, the one already in the declaration is kept.
    if (!email.isEmpty())
        decl.EmailEnvioRecibo = email;
}

// Runs verification, saving, packing, both PDFs and the transmission wizard, in that order. A step
// that fails ends the action there. The receipt e-mail is stored and the declaration saved once
// more only after the wizard reports success.
void TfrmOrvak_Base::actTransmitirDadosExecute()
{
    // The dialogs of this action keep handling events while it runs, so a second start is turned
    // away.
    if (FTransmitindo)
        return;
    if (FConfiguracao->BuildExecutavel < FConfiguracao->BuildSistema) {
        MostraMensagemErro(QStringLiteral("ATENÇÃO: Executável não está com a versão atualizada. Por favor, reinicie o "
                                          "computador e efetue novamente a atualização da versão do Orvak."));
        return;
    }
    // Tested before the verification, because VerificaDados itself marks the declaration as
    // changed.
    if (FArvore->DataChanged()) {
        MostraMensagem(QStringLiteral("É necessário salvar ou cancelar as alterações antes de transmitir os dados."),
                       TTipoDialogo::mtAviso);
        return;
    }

    // The window's parts are disabled rather than the window itself: the
    // dialogs of the road are its children and would be disabled with it.
    // On every way out they come back and the package goes.
    QString pacote;
    // Holds a reference to the package's path, not a copy. The path is still empty when this
    // object is built and is filled in later, and the destructor has to see that later value to
    // delete the file.
    struct TEstrada {
        TfrmOrvak_Base &j;
        QString &pacote;
        std::vector<QWidget *> partes;
        TEstrada(TfrmOrvak_Base &janela, QString &p) : j(janela), pacote(p)
        {
            j.FTransmitindo = true;
            partes.push_back(j.centralWidget());
            partes.push_back(j.menuBar());
            // Toolbars placed directly in the window are enough here; those deeper down are
            // disabled along with their parent.
            for (QToolBar *b : j.findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
                partes.push_back(b);
            for (QWidget *w : partes)
                w->setEnabled(false);
        }
        ~TEstrada()
        {
            for (QWidget *w : partes)
                w->setEnabled(true);
            if (!pacote.isEmpty())
                ExcluiArquivo(pacote, false);
            j.FTransmitindo = false;
        }
    } estrada(*this, pacote);

    if (!PreparaArquivoTransmissao(pacote))
        return;
    const QString rreo = GeraPDFRelatorio(QStringLiteral("RREO"));
    // The second PDF is not attempted when the first has failed, so the user gets one error and
    // the message below names the right statement.
    const QString fundeb = rreo.isEmpty() ? QString() : GeraPDFRelatorio(QStringLiteral("FUNDEB"));
    if (rreo.isEmpty() || fundeb.isEmpty()) {
        // Nothing leaves without both statements.
        MostraMensagemErro(QStringLiteral("Os dados não foram transmitidos: não foi possível gerar o PDF do %1. "
                                          "Corrija o problema informado e tente transmitir novamente.")
                               .arg(NomeRelatorio(rreo.isEmpty() ? QStringLiteral("RREO") : QStringLiteral("FUNDEB"))));
        return;
    }

    TConfiguracaoDeclaracao &decl = FArvore->ConfiguracaoDeclaracao();
    TParametros parametros;
    // The wizard works on the declaration's own settings through this pointer, which is how the
    // typed e-mail comes back.
    parametros.ConfiguracaoDeclaracao = &decl;
    if (DeclaracaoIndisponibilidade)
        decl.TipoDeclaracao = TTipoDeclaracao::tdDeclaracaoSemBalanco;
    else {
        decl.TipoDeclaracao = TTipoDeclaracao::tdDeclaracaoDados;
        // The indicators are sent for a declaration with data and left at their defaults for one
        // of unavailability, where no consolidation was made during verification.
        parametros.ValorIndicadoresLegais = {FValoresCalculados->GetIndicador(QStringLiteral("1.1")),
                                             FValoresCalculados->GetIndicador(QStringLiteral("1.2")),
                                             FValoresCalculados->GetIndicador(QStringLiteral("1.3")),
                                             FValoresCalculados->GetIndicador(QStringLiteral("1.4"))};
    }
    parametros.Retificadora = FDados.DadosGerais.DeclaracaoRetificadora() == TDadosGerais::RetificadoraSim;
    // A receipt number that is empty or not a positive whole number is sent as 0.
    parametros.NumeroReciboAnoAnterior = ParteInteira(FDados.DadosGerais.NumeroReciboAnoAnterior());
    parametros.DemonstrativoFUNDEB = fundeb;
    parametros.RREO_Anexo = rreo;
    parametros.ArquivoCML = pacote;
    // Computed from the finished package, so the file must not change between here and the
    // sending.
    parametros.Checksum = CalculaChecksum(pacote);

    TfrmOrvakNet assistente(*FConfiguracao, TModeloOrvakNet::LeitorAvisos(*FdtmGeral), this);
    assistente.SetControleMetadados(FControleMetadados.get());
    const bool transmitido =
        ExecutaTransmissao ? ExecutaTransmissao(assistente, parametros) : assistente.Execute(parametros);
    // A cancelled or failed transmission stores no e-mail and leaves the second save out. The
    // package is still deleted, by the destructor above.
    if (!transmitido)
        return;
    // The wizard left the typed e-mail in the declaration's settings; the
    // declaration file has no place for it.
    GravaEmailRecibo();
    SalvaArquivo(SalvandoArquivo, {});
}

void TfrmOrvak_Base::actCriticasRemuneracaoExecute()
{
    ConsolidaPastas();
    // Both steps run on the freshly consolidated folders and before the checks, which read what
    // they fill in.
    ExecutaPreenchimentos([](TPreenchimentoComplementares &p) {
        p.PreencheDerivados();
        p.PreencheRestosAPagar();
    });
    // Kept outside the block so that the checks dialog is gone before the list of pay checks
    // opens.
    bool concluida = false;
    {
        TfrmCriticas dialogo(this, *FControleCriticas);
        concluida = dialogo.Execute(FArvore.get(), FValoresCalculados.get(),
                                    FConfiguracao->AnoPeriodo->UltimoPeriodoAno, false);
    }
    // Unless the checks ran to the end, their results would be incomplete, so the list is not
    // shown.
    if (!concluida)
        return;
    TfrmCriticasRemuneracao lista(this, FArvore.get());
    lista.exec();
}
