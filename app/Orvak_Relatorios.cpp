// The main window's report actions.
#include "app/DadosEscolasCenso.h"
#include "app/Matriculas.h"
#include "app/Orvak_Base.h"
#include "common/Funcoes.h"
#include "common/Tipos.h"
#include "computed/ValoresCalculados.h"
#include "model/DemonstrativoFuncaoEducacao.h"
#include "model/cArvore.h"
#include "model/cInstituicao.h"
#include "model/cMetadadosPastaCDS.h"
#include "model/cPasta.h"
#include "model/ui/frmDadosGerais.h"
#include "model/ui/frmPastaPlanilha.h"
#include "reports/GeraPDF.h"
#include "reports/ItensRelatorio.h"
#include "reports/RelPlanilha.h"
#include "reports/ui/ImprimeRelatorio.h"
#include "reports/ui/RelatoriosImpressos.h"
#include "reports/ui/VisualizadorRelatorio.h"
#include "store/DataGeral.h"
#include "store/Metadados.h"

#include <QComboBox>

namespace {
// Passed as the entity type when a statement's template is extracted.
const QString TipoEnte = QStringLiteral("Municipal");
}  // namespace

// Single exit for the reports of this window. A callback set in MostraPrevia receives the prepared
// data in place of the screen; otherwise the report's own function shows it. Those functions hold
// references to the callers' local variables, so they must be run before this call returns and not
// stored.
void TfrmOrvak_Base::Previa(const TPreviaRelatorio &Previa)
{
    if (MostraPrevia)
        MostraPrevia(Previa);
    else if (Previa.Mostra)
        Previa.Mostra();
}

// Same arrangement for dialogs: the callback stands in for exec() and its result is read as the
// dialog's.
int TfrmOrvak_Base::Dialogo(QDialog &Dialogo)
{
    return ExecutaDialogo ? ExecutaDialogo(Dialogo) : Dialogo.exec();
}

// Reads the text on display in the general data form, so that form must exist. If the control is
// not a combo box the result is empty, and the report goes on without it.
QString TfrmOrvak_Base::TextoUF() const
{
    const auto *c = qobject_cast<QComboBox *>(FfrmDadosGerais->Controle(TCampoDadosGerais::UF));
    return c ? c->currentText() : QString();
}

QString TfrmOrvak_Base::TextoMunicipio() const
{
    const auto *c = qobject_cast<QComboBox *>(FfrmDadosGerais->Controle(TCampoDadosGerais::Municipio));
    return c ? c->currentText() : QString();
}

void TfrmOrvak_Base::MostraDemonstrativo(const QString &Tipo, const QString &Titulo)
{
    // Items 12 and 13 and the derived values first, so that the statement on
    // screen shows what its PDF shows.
    PreparaDemonstrativos();
    // Comes after the consolidation done in the call above and before the items are built, since
    // those are made from the calculated values.
    PreencheDerivados();
    // This function owns the items; the preview gets a bare pointer to them, valid until the end
    // of the call.
    const std::unique_ptr<TItensRelatorio> itens =
        TGeraPDF::CriaItens(Tipo, *FValoresCalculados, FDados.DeclaracaoResponsabilidade);
    TPreviaRelatorio previa;
    previa.Titulo = Titulo;
    previa.Modelo = TGeraPDF::ExtraiModelo(*FControleMetadados, Tipo, TipoEnte, FConfiguracao->AnoPeriodo->Ano());
    previa.Itens = itens.get();
    previa.Mostra = [this, &previa] {
        TfrmVisualizadorRelatorio visualizador(this);
        visualizador.Execute(previa.Titulo, *previa.Itens, previa.Modelo);
    };
    Previa(previa);
}

// Prints one folder's sheet, loading its lists first if needed. A folder without a sheet prints
// nothing and gives no message. An empty institution name is accepted, as the consolidated reports
// pass one.
void TfrmOrvak_Base::ImprimePasta(TPasta &Pasta, const QString &Nom_Inst)
{
    if (!Pasta.ListasPlanilhaCarregadas() && Pasta.TemPlanilha())
        Pasta.CarregaListasPlanilha();
    if (!Pasta.Planilha())
        return;
    // Has to outlive the preview, because the display function below refers to it and produces the
    // pages only when called.
    const TRelatorioBandas relatorio =
        MontaRelPlanilha(DadosPlanilha(Pasta, TextoUF(), TextoMunicipio(), Nom_Inst, FConfiguracao.get()));
    TPreviaRelatorio previa;
    previa.Titulo = relatorio.Cabecalho().Titulo;
    previa.UF = relatorio.Cabecalho().UF;
    previa.Municipio = relatorio.Cabecalho().Municipio;
    previa.Nom_Inst = Nom_Inst;
    previa.Mostra = [&relatorio] { ImprimeOuVisualiza(relatorio.Gera(), false); };
    Previa(previa);
}

// Switches the hints in the given view and in any sheets nested inside it. A null view is ignored.
void TfrmOrvak_Base::AplicaDicas(QWidget *Visao, bool Ativas)
{
    if (!Visao)
        return;
    if (auto *planilha = qobject_cast<TfrmPastaPlanilha *>(Visao))
        planilha->SetDicasAtivas(Ativas);
    // Qt's child search leaves out the widget it starts from, which is why the view itself is
    // handled separately above.
    for (TfrmPastaPlanilha *planilha : Visao->findChildren<TfrmPastaPlanilha *>())
        planilha->SetDicasAtivas(Ativas);
}

void TfrmOrvak_Base::actDemonstrativoFundebExecute()
{
    MostraDemonstrativo(QStringLiteral("FUNDEB"), QStringLiteral("Demonstrativo FUNDEB"));
}

void TfrmOrvak_Base::actRREOExecute()
{
    MostraDemonstrativo(QStringLiteral("RREO"),
                        QStringLiteral("ANEXO 8 - Relatório Resumido da Execução Orçamentária - RREO"));
}

void TfrmOrvak_Base::actIndicadoresExecute()
{
    // Consolidation goes first because it hands the consolidated folders to the calculated values,
    // from which the indicators are then computed.
    ConsolidaPastas();
    PreencheDerivados();
    const TValorIndicadores indicadores = FValoresCalculados->CalculaIndicadores();
    TTabela &nomes = FdtmGeral->cdsIndicador;
    // The table of indicator names is opened on first need and left open.
    if (!nomes.Active())
        nomes.Open();
    TPreviaRelatorio previa;
    previa.Titulo = QStringLiteral("Relatório de Indicadores");
    previa.UF = TextoUF();
    previa.Municipio = TextoMunicipio();
    previa.Mostra = [&] { ShowRelIndicadores(previa.Municipio, previa.UF, *FConfiguracao, nomes, indicadores, false); };
    Previa(previa);
}

void TfrmOrvak_Base::actQuadroResumoDespesasExecute()
{
    // Stays empty when the dialog is cancelled, and that is the test used below to give up. The
    // inner block destroys the dialog before the report is prepared.
    QString fase;
    {
        TfrmSelecionaColuna dialogo(this);
        if (Dialogo(dialogo) == QDialog::Accepted)
            fase = dialogo.Classe();
    }
    if (fase.isEmpty())
        return;
    // The row labels come from the metadata of the declaration's year; if that year has none, the
    // statement's own list of items takes their place.
    QStringList rotulos = TDadosDemonstrativoFuncaoEducacao::RotulosDosMetadados(*FMetadadosPasta,
                                                                                 FConfiguracao->AnoPeriodo->Ano());
    if (rotulos.isEmpty())
        rotulos = FDados.DemonstrativoFuncaoEducacao.ListaItens();
    TPreviaRelatorio previa;
    previa.Titulo = QStringLiteral("Quadro Resumo da ") + ObtemTituloColuna(fase)
                    + QStringLiteral(" Segundo Subfunções/Natureza");
    previa.UF = TextoUF();
    previa.Municipio = TextoMunicipio();
    previa.Fase = fase;
    previa.Mostra = [&] {
        ShowRelQuadroResumo(previa.UF, previa.Municipio, *FConfiguracao, *FArvore, fase, rotulos, false);
    };
    Previa(previa);
}

void TfrmOrvak_Base::actQuadroConsolidadoReceitasExecute()
{
    ConsolidaPastas();
    // The lookup can come back null after consolidating, in which case nothing is printed.
    if (TPasta *pasta = FArvore->GetPastaConsolidada(QStringLiteral("R")))
        ImprimePasta(*pasta, {});
}

void TfrmOrvak_Base::actQuadroConsolidadoDespesasExecute()
{
    ConsolidaPastas();
    if (TPasta *pasta = FArvore->GetPastaConsolidada(QStringLiteral("D")))
        ImprimePasta(*pasta, {});
}

void TfrmOrvak_Base::actQuadroConsolidadoFUNDEBExecute()
{
    // The cross of the staff pay reads the liquidated expense in every period.
    TPreviaRelatorio previa;
    previa.Titulo = QStringLiteral("Relatório das Críticas da Remuneração");
    previa.UF = TextoUF();
    previa.Municipio = TextoMunicipio();
    previa.Fase = QStringLiteral("DL");
    previa.Mostra = [&] {
        ShowRelQuadroResumoFUNDEB(previa.UF, previa.Municipio, *FConfiguracao, *FArvore, previa.Fase, false);
    };
    Previa(previa);
}

// Chooses the heading by the folder's administration mark: "D" gets a fixed title, "I" the name of
// its institution, "A" an empty name. Other marks print nothing.
void TfrmOrvak_Base::actPlanilhaSelecionadaExecute()
{
    auto *pasta = dynamic_cast<TPasta *>(NodoSelecionado());
    if (!pasta)
        return;
    if (pasta->Idn_Dire_Indi == u"D") {
        ImprimePasta(*pasta, QStringLiteral("Administração Consolidada"));
    } else if (pasta->Idn_Dire_Indi == u"I") {
        // The institution it belongs to: the nearest one before it, no
        // further back than the indirect administration.
        for (int i = FArvore->GetIndexOfNodo(pasta) - 1; i >= 0; --i) {
            TNodo *nodo = FArvore->GetNodo(i);
            // Reaching the indirect administration node means no institution precedes the folder
            // there, so the search ends without printing.
            if (nodo->Tipo() == TTipoNodo::tnAdmIndireta)
                break;
            if (nodo->Tipo() == TTipoNodo::tnInstituicao) {
                ImprimePasta(*pasta, nodo->Texto());
                break;
            }
        }
    } else if (pasta->Idn_Dire_Indi == u"A") {
        ImprimePasta(*pasta, {});
    }
}

void TfrmOrvak_Base::actDemonstrativoFuncaoEducacaoExecute()
{
    TDadosDemonstrativoFuncaoEducacao &demonstrativo = FDados.DemonstrativoFuncaoEducacao;
    // Recalculated from the tree on each use, so the report reflects what has been typed since the
    // last time. The display function reads this same object.
    demonstrativo.CalculaDemonstrativoFuncaoEducacao(*FArvore);
    TPreviaRelatorio previa;
    previa.Titulo = QStringLiteral("Demonstrativo da Função Educação (Administração Consolidada)");
    previa.UF = TextoUF();
    previa.Municipio = TextoMunicipio();
    previa.Mostra = [&] {
        ShowRelDemonstrativoFuncaoEducacao(previa.UF, previa.Municipio, FConfiguracao->AnoPeriodo->Ano(),
                                           demonstrativo.Planilha(), false);
    };
    Previa(previa);
}

void TfrmOrvak_Base::actMatriculasExecute()
{
    TfrmMatriculas dialogo(this);
    const TEnteFederado *ente = FArvore->ConfiguracaoDeclaracao().EnteFederado.get();
    // An entity without data still opens the dialog, with default enrolment figures.
    const TMatriculasNivel matriculas = ente && ente->Dados ? ente->Dados->Matriculas : TMatriculasNivel{};
    // The phase column depends on the period, so the figures follow the "DE" or "DL" choice made
    // in ColunaFase.
    dialogo.Preenche(matriculas, *FValoresCalculados, ColunaFase());
    Dialogo(dialogo);
}
