// The main window's fills: merging another declaration, the sibling-system
// import, the unpaid commitments and the debug actions.
#include "app/Orvak_Base.h"

#include "app/Sobre.h"
#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/Utils.h"
#include "common/ui/ExibeMensagemUsuario.h"
#include "common/ui/Utils.h"
#include "files/ImportacaoTelim.h"
#include "files/PreenchimentoComplementares.h"
#include "files/ui/ControleRestosPagar.h"
#include "files/ui/frmIncorporacaoDados.h"
#include "model/cArvore.h"
#include "model/cModeloArvore.h"
#include "model/cPasta.h"
#include "store/DataGeral.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QTreeView>
#include <chrono>
#include <limits>
#include <random>

namespace {

const QString TextoIncorporados = QStringLiteral(
    "Os dados do arquivo selecionado foram incorporados. \r\rVerifique se alguma instituição de administração "
    "indireta foi criada mais de uma vez. Isto pode ocorrer caso o arquivo incorporado possua uma instituição que "
    "você já tenha criado, porém com diferença de grafia nos nomes. Caso isso tenha ocorrido feche seu arquivo sem "
    "salvar, abra o arquivo a ser incorporado e corrija o nome da instituição, abra novamente seu arquivo e "
    "incorpore os dados.");

// Random letters and amounts, seeded from the clock.
class TAleatorio {
public:
    // The clock reading is the whole seed, so a run can't be repeated, and two generators built on
    // the same clock tick produce the same sequence.
    TAleatorio() : FGerador(std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count())) {}

    // N capital letters "A" to "Z".
    QString Texto(int N)
    {
        // Both bounds are inclusive, so 25 is the offset of "Z" from "A".
        std::uniform_int_distribution<int> letra(0, 25);
        QString s;
        s.reserve(N);
        for (int i = 0; i < N; ++i)
            s += QChar(u'A' + letra(FGerador));
        return s;
    }
    // Joins four random pieces into an address-shaped text of 20 characters: 7, "@", 5, ".", 3,
    // "." and 2.
    QString Email() { return Texto(7) + u'@' + Texto(5) + u'.' + Texto(3) + u'.' + Texto(2); }
    // A whole number from 0 to Limite - 1 (0 for an empty range).
    std::int64_t Inteiro(std::int64_t Limite)
    {
        // A limit of 1 leaves 0 as the sole result. A lower limit would put the distribution's
        // upper bound below its lower one, which the standard library does not allow.
        if (Limite <= 1)
            return 0;
        // The distribution includes its upper bound, hence the minus 1: a limit of 10000 draws
        // from 0 to 9999.
        return std::uniform_int_distribution<std::int64_t>(0, Limite - 1)(FGerador);
    }

private:
    // Keeps its state between calls, so the texts and numbers drawn from one object continue a
    // single sequence.
    std::mt19937_64 FGerador;
};

// Accepts the folder types "E" and "N" and no other. The random fill asks this in both of its
// forms; the wipe asks it when clearing all folders, but not for a single selected one.
bool PastaEntradaOuComplementar(const TPasta &p)
{
    return p.Idn_Tipo_Past() == QLatin1String("E") || p.Idn_Tipo_Past() == QLatin1String("N");
}

}  // namespace

// The list is static so that the returned reference stays valid after the call. It is empty, so
// the import of revenue data below runs without equivalences from here.
const std::vector<std::pair<QString, QString>> &TfrmOrvak_Base::EquivalenciasTelim() const
{
    static const std::vector<std::pair<QString, QString>> nenhuma;
    return nenhuma;
}

// Common frame for the fill steps. It builds one filler over the open tree, the municipality's
// reference data and the checks, then lets the callback choose which steps to run and in what
// order. Steps passed in one call share that filler.
void TfrmOrvak_Base::ExecutaPreenchimentos(const std::function<void(TPreenchimentoComplementares &)> &Passos)
{
    // Without a tree, the data module or an open declaration the call quietly does nothing, so
    // callers need no test of their own. Past this point the declaration must have its entity,
    // which is dereferenced at once.
    if (!FArvore || !FdtmGeral || !DeclaracaoAberta())
        return;
    const TEnteFederado &ente = *FArvore->ConfiguracaoDeclaracao().EnteFederado;
    const TReferenciaMunicipioDados referencia(*FdtmGeral, ente.Cod_UF, ente.Cod_Muni);
    // The inhibited checks go in as a bare pointer that stays owned by the entity. It is null
    // while the entity has no data or the list has not been loaded, which actVerificarDadosExecute
    // does.
    TPreenchimentoComplementares preenchimento(*FArvore, referencia,
                                               ente.Dados ? ente.Dados->CriticasInibidas.get() : nullptr,
                                               FControleCriticas.get());
    // The filler lives in this call's frame, so the callback must not keep the reference after it
    // returns.
    Passos(preenchimento);
}

void TfrmOrvak_Base::PreencheComplementaresAbertura()
{
    ExecutaPreenchimentos([](TPreenchimentoComplementares &p) { p.PreencheComplementaresAbertura(); });
}

void TfrmOrvak_Base::PreencheNovaDeclaracao()
{
    ExecutaPreenchimentos([](TPreenchimentoComplementares &p) { p.PreencheNovaDeclaracao(); });
}

void TfrmOrvak_Base::PreencheDerivados()
{
    ExecutaPreenchimentos([](TPreenchimentoComplementares &p) { p.PreencheDerivados(); });
}

// A callback set in EscolheArquivo replaces the system dialog, which lets the actions run without
// one. Callers take an empty result as a cancelled choice, and that is what Qt's dialog returns on
// cancel.
QString TfrmOrvak_Base::EscolheArquivoAbrir(const QString &Filtro, const QString &Pasta)
{
    if (EscolheArquivo)
        return EscolheArquivo(Filtro, Pasta);
    return QFileDialog::getOpenFileName(this, QString(), Pasta, Filtro);
}

// ---------------------------------------------------------------------------
// Merge and the sibling-system import

void TfrmOrvak_Base::actIncorporarDadosExecute()
{
    // Asked before anything else, since the merge changes the open declaration. A refusal here
    // ends the action with nothing touched.
    if (!ConfirmaSalvarAlteracoes())
        return;
    const QString arquivo = EscolheArquivoAbrir(QStringLiteral("Arquivos do Orvak (*.xml)"), FDirArquivosXML);
    if (arquivo.isEmpty())
        return;
    // Created on first use and kept in the window for later merges.
    if (!FArquivoDeclaracao)
        FArquivoDeclaracao = CriaArquivoDeclaracao(*this);

    // The header check fills a settings object of its own; the program-wide
    // flag it sets from the file is the open declaration's again right after.
    TConfiguracaoDeclaracao doArquivo;
    bool valido = false;
    {
        // Copies the flag when built and puts it back in the destructor, so the open declaration
        // gets its value back even if the header check throws.
        struct TRestaura {
            bool valor = DeclaracaoIndisponibilidade;
            ~TRestaura() { DeclaracaoIndisponibilidade = valor; }
        } restaura;
        valido = FArquivoDeclaracao->ArquivoValido(arquivo, doArquivo, false);
    }
    if (!valido) {
        MostraMensagemErro(QStringLiteral("O arquivo selecionado é inválido."));
        return;
    }
    const TEnteFederado &ente = *doArquivo.EnteFederado;
    // The municipality key of the open declaration is text, so the file's numeric code is turned
    // into text for the comparison. The check comes before the merge because nothing here undoes
    // one.
    if (QString::number(ente.Cod_Muni) != FDados.DadosGerais.Municipio().Chave) {
        MostraMensagemErro(QStringLiteral("Impossível incorporar os dados do arquivo selecionado, pois o arquivo "
                                          "pertence ao município %1/%2.")
                               .arg(ente.Nom_Muni, ente.Nom_UF));
        return;
    }
    // A declaration of unavailability passes the header check as a valid file, so it has to be
    // turned away separately here.
    if (doArquivo.TipoDeclaracao != TTipoDeclaracao::tdDeclaracaoDados) {
        MostraMensagemErro(QStringLiteral("O arquivo %1 é uma declaração de indisponibilidade de informações oficiais "
                                          "para preenchimento do Orvak e, por isso, os dados não podem ser "
                                          "incorporados.")
                               .arg(QFileInfo(arquivo).fileName()));
        return;
    }

    // The dialog keeps an enabled parent: a disabled one would disable it too.
    TfrmIncorporacaoDados dialogo(this);
    if (!(ExecutaIncorporacao ? ExecutaIncorporacao(dialogo) : dialogo.Execute()))
        return;
    {
        // The wait cursor ends with this block, before the notice below asks for the user's
        // attention.
        TCursorEspera espera;
        FArquivoDeclaracao->IncorporarDados(arquivo, dialogo.SelecaoPastas());
        // Runs after the merge because the derived values have to be worked out from the merged
        // data.
        PreencheDerivados();
    }
    if (MostraAvisos) {
        TfrmExibeMensagemUsuario aviso(this);
        aviso.SetText(TextoIncorporados);
        aviso.SetShowCaption(false);
        aviso.Reset(true, false, false);
        aviso.ShowUp();
    }
    HabilitaAcoes();
}

void TfrmOrvak_Base::actImportarDadosTelimExecute()
{
    const TEnteFederado &ente = *FArvore->ConfiguracaoDeclaracao().EnteFederado;
    const TAnoPeriodo &ap = *FConfiguracao->AnoPeriodo;
    // Takes the declaration's own file name for this municipality and period and swaps the last
    // extension: a name such as "x.y.xml" would become "x.y.ops". The message shows it as the file
    // to look for, but the choice made afterwards is not compared with it.
    const QString nome =
        QFileInfo(ObtemNomeArquivoDeclaracao(ente.Cod_Muni, ap.Ano(), ap.Periodo())).completeBaseName() + QStringLiteral(".ops");
    MostraMensagemInformacao(QStringLiteral("Para importar dados de receita do Telim, é necessário o arquivo de dados "
                                            "do Telim %1 de seu %2. Este arquivo deve ser encontrado na pasta em que o "
                                            "Telim foi instalado e seu nome deve ser \"%3\".")
                                 .arg(ap.DescricaoAnoPeriodo(), QStringLiteral("município"), nome));
    const QString arquivo = EscolheArquivoAbrir(QStringLiteral("Arquivos do Orvak (*.ops)"), FDirArquivosXML);
    if (arquivo.isEmpty())
        return;
    // Writes straight into the open tree and the general data, and the actions are refreshed
    // afterwards to match the new state.
    ImportarDadosReceitaTelim(arquivo, *FArvore, FDados.DadosGerais, *FConfiguracao, EquivalenciasTelim());
    HabilitaAcoes();
}

// ---------------------------------------------------------------------------
// Unpaid commitments

void TfrmOrvak_Base::actControleRestosPagarExecute()
{
    TfrmControleRestosPagar::Mostra(FArvore.get(), FControleCriticas.get(), FConfiguracao->AnoPeriodo->Ano(), this);
}

// ---------------------------------------------------------------------------
// Debug

bool TfrmOrvak_Base::ModoDebug() const
{
    return FConfiguracao->Debug;
}

// Fills the direct administration, the four officials, the eight totals and the responsibility
// statement with throwaway data. Names, addresses and e-mails are random; document and phone
// numbers are fixed digits. What was there before is overwritten without a question.
void TfrmOrvak_Base::actPreencheDadosTesteExecute()
{
    if (!ModoDebug())
        return;
    TAleatorio aleatorio;
    TDadosAdministracaoDireta &adm = FDados.AdministracaoDireta;
    adm.SetNome(aleatorio.Texto(32));
    adm.SetCNPJ(QStringLiteral("00000000000000"));
    adm.SetTelefone(QStringLiteral("5555555555"));
    adm.SetEmail(aleatorio.Email());

    TDadosGerais &g = FDados.DadosGerais;
    // The list holds pointers so that the setters change the officials inside the general data and
    // not copies of them.
    for (TDadosResponsavel *r : {&g.Governante(), &g.SecretarioEducacao(), &g.SecretarioFazenda(), &g.ContadorGeral()}) {
        r->SetNome(aleatorio.Texto(16));
        r->SetCPF(QStringLiteral("00000000000"));
        r->SetEndereco(aleatorio.Texto(24));
        r->SetNumero(QStringLiteral("5555"));
        r->SetComplemento(aleatorio.Texto(8));
        r->SetBairro(aleatorio.Texto(12));
        r->SetCEP(QStringLiteral("1200000000"));
        r->SetTelefone(QStringLiteral("5555555555"));
        r->SetEmail(aleatorio.Email());
    }
    // The eight totals differ from each other, from 10000000 to 80000000 in equal steps, so a
    // figure seen in a report can be traced back to its field.
    const std::pair<TCampoDadosGerais, int> totais[] = {
        {TCampoDadosGerais::RecePrevAtua, 10000000}, {TCampoDadosGerais::ReceReal, 20000000},
        {TCampoDadosGerais::ReceOrca, 30000000},     {TCampoDadosGerais::DespDotaAtua, 40000000},
        {TCampoDadosGerais::DespEmpe, 50000000},     {TCampoDadosGerais::DespLiqu, 60000000},
        {TCampoDadosGerais::DespPaga, 70000000},     {TCampoDadosGerais::DespOrca, 80000000},
    };
    for (const auto &[campo, valor] : totais)
        g.SetValor(campo, TMoeda::DeInteiro(valor));
    g.SetDeclaracaoRetificadora(TDadosGerais::RetificadoraSim);
    g.SetNumeroReciboAnoAnterior(QStringLiteral("1"));

    TDadosDeclaracaoResponsabilidade &resp = FDados.DeclaracaoResponsabilidade;
    resp.SetEsclarecimentoMetodologia(TDadosDeclaracaoResponsabilidade::MetodologiaDifere);
    resp.SetDiferencasMetodologia(TTextoMemo(aleatorio.Texto(128)));
    HabilitaAcoes();
}

int TfrmOrvak_Base::PerguntaValorMaximo()
{
    // Serves as both the starting value and the result of the input box. Negative numbers are
    // accepted here; PreenchePastaAleatoria turns them into a limit of 0.
    int valor = 100;
    // A cancelled box keeps the default, which is used as well.
    InputBoxInteiro(valor, QString(), QStringLiteral("Valor máximo"), 100, std::numeric_limits<int>::min(),
                    std::numeric_limits<int>::max(), PerguntaNumero);
    return valor;
}

// Gathers the accepted cells first and writes them in one call at the end. Rows with children are
// passed over, so amounts land on the lowest rows alone.
void TfrmOrvak_Base::PreenchePastaAleatoria(TPasta &Pasta, int Maximo)
{
    // The sheet's lists are loaded on demand, so a folder not opened yet must load them before its
    // columns and rows can be walked.
    if (!Pasta.ListasPlanilhaCarregadas() && Pasta.TemPlanilha())
        Pasta.CarregaListasPlanilha();
    if (!Pasta.Planilha())
        return;
    TAleatorio aleatorio;
    // Hundredths from 0 to maximum x 100 - 1, in 64 bits; nothing above 0 for
    // a maximum of 0 or less.
    const std::int64_t limite = std::max<std::int64_t>(std::int64_t(Maximo) * 100, 0);
    std::vector<TPasta::TValorCelula> celulas;
    for (int coluna = 0; coluna < Pasta.Colunas.Count(); ++coluna)
        for (int item = Pasta.Itens.Count() - 1; item >= 0; --item) {
            if (Pasta.Itens.TemFilho(item))
                continue;
            // The draw is in hundredths and the money type counts ten-thousandths, hence the
            // factor of 100. With a maximum of 100 the limit is 10000; a draw of 1234 becomes
            // 123400 units, which is 12.34.
            const TMoeda valor = TMoeda::DeUnidades(aleatorio.Inteiro(limite) * 100);
            const QString texto = FormataValor(valor);
            // Cells that take no value (inhibited, read-only) are left alone.
            if (Pasta.RecusaValor(coluna, item, texto).isEmpty())
                celulas.push_back({coluna, item, texto});
        }
    Pasta.EscreveValores(celulas);
}

void TfrmOrvak_Base::actPreenchePlanilhaSelecionadaRandomicamenteExecute()
{
    if (!ModoDebug())
        return;
    const TResultadoModal resposta =
        MostraConfirmacao(QStringLiteral("Deseja realmente preencher randomicamente a(s) planilha(s) selecinada(s)?"),
                          TBotao::mbSim | TBotao::mbNao | TBotao::mbTodos, TResultadoModal::mrNao);
    // Its destructor marks the tree as changed and refreshes the actions on every way out from
    // here, the early returns and a "Não" included.
    struct TMarca {
        TfrmOrvak_Base &j;
        ~TMarca()
        {
            j.FArvore->SetDataChanged(true);
            j.HabilitaAcoes();
        }
    } marca{*this};
    TNodo *nodo = NodoSelecionado();
    const int inicio = nodo ? FArvore->GetIndexOfNodo(nodo) : -1;
    if (inicio < 0)
        return;
    if (resposta == TResultadoModal::mrSim) {
        TPasta *pasta = FArvore->GetPasta(inicio);
        // The folder is tested before the maximum is asked for, so no input box appears for a
        // folder that can't be filled.
        if (pasta && PastaEntradaOuComplementar(*pasta))
            PreenchePastaAleatoria(*pasta, PerguntaValorMaximo());
    } else if (resposta == TResultadoModal::mrTodos) {
        // Asked once for the whole branch, and before the wait cursor is set.
        const int maximo = PerguntaValorMaximo();
        {
            TCursorEspera espera;
            const int nivel = nodo->Num_Nive();
            // The branch is read as the run of deeper nodes right after the start. With levels 1,
            // 2, 3, 2, 1 from index 0, the loop visits indexes 0 to 3 and stops at 4, whose level
            // is not above 1.
            for (int i = inicio; i < FArvore->Count() && (i == inicio || FArvore->GetNodo(i)->Num_Nive() > nivel); ++i)
                if (TPasta *p = FArvore->GetPasta(i); p && PastaEntradaOuComplementar(*p) && !FArvore->TemFilho(i))
                    PreenchePastaAleatoria(*p, maximo);
        }
        MostraMensagem(QStringLiteral("Planilhas preenchidas."), TTipoDialogo::mtInformacao);
    }
}

void TfrmOrvak_Base::actLimpaPlanilhaSelecionadaExecute()
{
    if (!ModoDebug())
        return;
    const TResultadoModal resposta = MostraConfirmacao(QStringLiteral("Deseja realmente apagar o conteúdo da planilha?"),
                                                       TBotao::mbSim | TBotao::mbNao | TBotao::mbTodos,
                                                       TResultadoModal::mrNao);
    if (resposta == TResultadoModal::mrSim) {
        // The cast gives null both when nothing is selected and when the selected node is not a
        // folder, so either case clears nothing.
        if (auto *pasta = dynamic_cast<TPasta *>(NodoSelecionado()))
            pasta->LimpaPlanilha();
    } else if (resposta == TResultadoModal::mrTodos) {
        TCursorEspera espera;
        for (int i = 0; i < FArvore->Count(); ++i)
            if (TPasta *p = FArvore->GetPasta(i); p && PastaEntradaOuComplementar(*p) && !FArvore->TemFilho(i))
                p->LimpaPlanilha();
    }
    FArvore->SetDataChanged(true);
    HabilitaAcoes();
}

void TfrmOrvak_Base::actMostraPastasConsolidadasExecute()
{
    if (!ModoDebug())
        return;
    // Switches the setting over on each use; the tree then has to be shown again for the change to
    // appear.
    FArvore->SetMostrarTodasPastas(!FArvore->MostrarTodasPastas());
    FArvore->MostrarArvore();
    if (!FModelo || FArvore->Count() == 0)
        return;
    FTrvPastas->expand(FModelo->Indice(FArvore->GetNodo(0)));
    // The view's last-but-one node.
    int vistos = 0;
    // Walks backwards and counts just the nodes the view has an index for. With six nodes and
    // index 4 hidden, index 5 counts as one and index 3 as two, so index 3 is selected.
    for (int i = FArvore->Count() - 1; i >= 0; --i)
        if (FModelo->Indice(FArvore->GetNodo(i)).isValid() && ++vistos == 2) {
            SelecionaNodo(FArvore->GetNodo(i));
            break;
        }
}
