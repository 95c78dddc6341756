/*
 * Saves a declaration tree to a file and fills the tree from one, either whole on opening or by
 * chosen parts on incorporation. Both ways of filling go through Le, which parses and refuses, and
 * then Aplica, which finishes its checks before it changes the tree or the data. ArquivoValido
 * reads the header only, and the parsed document it leaves in FRaizAnalisada is reused by a later
 * read of the same bytes. The reason for a refusal is kept in FUltimoErro; Recusa also logs it and
 * throws an EErro with a general message.
 */
#include "files/ControleArquivoDeclaracao.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Sistema.h"
#include "common/Utils.h"
#include "files/EscritorDeclaracao.h"
#include "files/LeitorDeclaracao.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "model/cInstituicao.h"
#include "model/cMetadadosPasta.h"
#include "model/cPasta.h"
#include "model/cRemuneracaoProfissional.h"
#include "validation/UClsControleLeituraCriticas.h"
#include "common/VariantGrid.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <map>

// The general text thrown for every refusal made through Recusa; the precise reason goes to
// FUltimoErro and the log instead.
const QString TControleArquivoDeclaracao::MensagemArquivoInvalido = QStringLiteral("O arquivo selecionado é inválido.");

namespace {

// %1 is the institution's name and %2 its formatted CNPJ. Asked in Aplica only while the mode is
// ttConfirm_Create.
const QString PerguntaInstituicao = QStringLiteral(
    "A instituição de administração indireta %1, com o CNPJ %2, não está cadastrada. Deseja incorporá-la?");

// Opening an empty file succeeds and gives empty dados, so emptiness has to be dealt with by the
// caller; erro is set only when the file cannot be opened.
bool LeArquivo(const QString &arquivo, QByteArray &dados, QString &erro)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        erro = f.errorString();
        return false;
    }
    dados = f.readAll();
    return true;
}

// Where the cells of a file's folder go: a folder of the tree (or, for an
// institution still to be created, a stand-in built from the metadata to
// check the values against) and the cells by list position.
struct TAlvoPasta {
    // Borrowed from TDeclaracaoLida::Pastas, so the read declaration must outlive the target and
    // its list must not change meanwhile.
    const TPastaLida *Lida = nullptr;
    struct TCelula {
        int Coluna, Item;
        QString Texto;  // the cell text the folder's check gave
    };
    // Stays empty when the file's folder has no cells, or none with a place in the list; the
    // writing loop of Aplica then passes over the target.
    std::vector<TCelula> Celulas;
};

bool Escolhida(const TPastaLida &p, const TTipoPastas &s)
{
    if (p.Idn_Tipo_Past == u"N")
        return s.PastaInfComplementares;
    if (p.Idn_Tipo_Past != u"E")
        return false;
    const bool direta = p.Idn_Dire_Indi == u"D";
    const bool indireta = p.Idn_Dire_Indi == u"I";
    if (p.Idn_Desp_Rece == u"D")
        return (direta && s.PastaDespesaDireta) || (indireta && s.PastaDespesaIndireta);
    if (p.Idn_Desp_Rece == u"R")
        return (direta && s.PastaReceitaDireta) || (indireta && s.PastaReceitaIndireta);
    return false;
}

// The folder of the tree a file's folder fills; -1 when there is none.
int ProcuraPasta(const TArvore &a, const TPastaLida &p)
{
    // The index of the indirect-administration node splits the tree: direct folders are searched
    // before it, folders of institutions after it.
    const TNodo *nodoIndireta = a.GetNodo(TTipoNodo::tnAdmIndireta);
    const int indireta = nodoIndireta ? a.GetIndexOfNodo(nodoIndireta) : -1;
    int inicio, fim;
    bool dentro;
    // Direct folders need no institution above them, so dentro starts true. The search begins at
    // index 2, passing over the first two nodes, and stops at the indirect node or, without one,
    // at No_Desp_Consolidas.
    if (p.Idn_Dire_Indi == u"D") {
        inicio = 2;
        fim = indireta >= 0 ? indireta : a.No_Desp_Consolidas;
        dentro = true;
    } else {
        if (indireta < 0)
            return -1;
        inicio = indireta + 1;
        fim = a.Count();
        // Nothing matches until the node of the named institution has been passed.
        dentro = false;
    }
    // Each institution node switches dentro on or off, because the same Cod_Past can occur under
    // several institutions. With the nodes A, folder 7, B, folder 7 and Nom_Inst "b", the first
    // folder 7 is passed over and the second is returned, as names are compared without case. The
    // second bound keeps No_Desp_Consolidas from leading past the end of the tree.
    for (int i = inicio; i < fim && i < a.Count(); ++i) {
        const TNodo *n = a.GetNodo(i);
        if (p.Idn_Dire_Indi != u"D" && n->Tipo() == TTipoNodo::tnInstituicao)
            dentro = n->Texto().compare(p.Nom_Inst, Qt::CaseInsensitive) == 0;
        else if (dentro && n->Tipo() == TTipoNodo::tnPasta && static_cast<const TPasta *>(n)->Cod_Past == p.Cod_Past)
            return i;
    }
    return -1;
}

// The cells of a file's folder that a folder takes, each checked as the
// folder's value setter would check it. False, with the reason, on a value
// the folder refuses. A stand-in (`modelo`) has its lists only: its grid,
// which the check reads for a sign or a long integer part only, is built
// when a text may have one.
bool CelulasDaPasta(TPasta &pasta, const TPastaLida &lida, std::vector<TAlvoPasta::TCelula> &celulas, QString &erro,
                    bool modelo = false)
{
    // A folder without cells is accepted before its lists are loaded, which spares that work.
    if (lida.Celulas.empty())
        return true;
    pasta.CarregaListasPlanilha();
    bool semPlanilha = modelo;
    const bool n = pasta.Idn_Tipo_Past() == QLatin1String("N");
    for (const TPastaLida::TCelula &c : lida.Celulas) {
        // The file names items and columns by code, while the grid is addressed by list position.
        // A code missing from the lists drops the cell without refusing the file, and so does an
        // item with children unless the folder is of type N.
        const int item = pasta.Itens.GetIndexOf(c.Cod_Item);
        const int coluna = pasta.Colunas.GetIndexOfCodColu(c.Cod_Colu);
        if (item < 0 || coluna < 0 || (!n && pasta.Itens.TemFilho(item)))
            continue;
        // The grid must exist before RecusaValor sees such a text. It is built at most once per
        // call, and blanks are trimmed first so that " -5" counts as signed too.
        if (semPlanilha && (c.Texto.size() > TVariantGrid::MaximoDigitosInteiros ||
                            QStringView(c.Texto).trimmed().startsWith(u'-'))) {
            pasta.InicializaPlanilha(false);
            semPlanilha = false;
        }
        QString texto;
        // An empty reason means the value is accepted; texto then holds the text to be written
        // later, which takes the place of the raw text from the file.
        const QString motivo = pasta.RecusaValor(coluna, item, c.Texto, &texto);
        if (!motivo.isEmpty()) {
            erro = QStringLiteral("planilha %1, item %2, coluna %3: %4")
                       .arg(lida.Cod_Past)
                       .arg(c.Cod_Item)
                       .arg(c.Cod_Colu)
                       .arg(motivo);
            // celulas may already hold the cells accepted before this one, so a caller must not
            // use it after false.
            return false;
        }
        celulas.push_back({coluna, item, std::move(texto)});
    }
    return true;
}

// Lets a name lookup fail without stopping the read: an EErro becomes an empty name. Exceptions of
// other types still pass through.
QString NomeOuVazio(const std::function<QString()> &busca)
{
    try {
        return busca();
    } catch (const EErro &) {
        return {};
    }
}

}  // namespace

TControleArquivoDeclaracao::TControleArquivoDeclaracao(const TConfiguracaoSistema &ConfiguracaoSistema,
                                                       const TFontesDeclaracao &Fontes)
    : FConfiguracao(ConfiguracaoSistema), F(Fontes)
{
}

TControleArquivoDeclaracao::~TControleArquivoDeclaracao() = default;

// Writes the whole declaration in one piece and only then updates the state in memory. Throws
// EErro on failure, in which case the tree keeps its changed mark and its former path.
void TControleArquivoDeclaracao::SalvaArquivo(const QString &Arquivo, const TValorIndicadores &ValorIndicadores)
{
    const QByteArray dados = EscreveDeclaracao(F, FConfiguracao, ValorIndicadores, Ambiente);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), which is why
    // the previous file survives a failed write.
    QSaveFile f(Arquivo);
    // flush() before commit(): a failed buffered write must fail the save.
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.flush() || !f.commit()) {
        // The reason is taken before cancelWriting(), so that the message reports the failure that
        // led here.
        const QString motivo = f.errorString();
        f.cancelWriting();
        throw EErro(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2. O arquivo anterior foi mantido.")
                        .arg(QDir::toNativeSeparators(Arquivo), motivo));
    }
    // Reached only after a successful commit, so the values, path, checksum and unchanged mark
    // always describe a file that was really written.
    FValorIndicadores = ValorIndicadores;
    TConfiguracaoDeclaracao &cd = F.Arvore->ConfiguracaoDeclaracao();
    cd.Arquivo = Arquivo;
    // Calculated from the bytes just written, so the file need not be read back.
    cd.Checksum = CalculaChecksumDados(dados);
    F.Arvore->SetDataChanged(false);
}

// Tests the header without reading the body or throwing a refusal. cd and
// DeclaracaoIndisponibilidade are filled only after all tests pass; on false they are as before
// and FUltimoErro holds the reason. PeriodoAnterior lifts the test of year, period and version,
// since a file from an earlier period cannot match the current one.
bool TControleArquivoDeclaracao::ArquivoValido(const QString &Arquivo, TConfiguracaoDeclaracao &cd, bool PeriodoAnterior)
{
    FUltimoErro.clear();
    QByteArray dados;
    const TElementoXml *raiz = nullptr;
    TCabecalhoDeclaracao c;
    // The order matters: raiz is set only when LeDocumento succeeds, and the second call
    // dereferences it.
    if (!LeDocumento(Arquivo, dados, raiz, FUltimoErro) || !LeCabecalhoDeclaracao(*raiz, c, FUltimoErro))
        return false;
    const TAnoPeriodo &ap = *FConfiguracao.AnoPeriodo;
    // Compared as text after trimming: " 6 " matches period 6, but "06" does not.
    if (!PeriodoAnterior && (c.Num_Ano.trimmed() != QString::number(ap.Ano()) ||
                             c.Num_Peri.trimmed() != QString::number(ap.Periodo()) || c.VersaoOrvak.isEmpty())) {
        FUltimoErro = QStringLiteral("ano, período ou versão não conferem");
        return false;
    }
    const QString tipo = FConfiguracao.Tipo();
    // Type M must come with a municipality code and type E without one; for another type neither
    // case is refused.
    if ((tipo == u"M" && c.Cod_Muni_Texto.isEmpty()) || (tipo == u"E" && !c.Cod_Muni_Texto.isEmpty())) {
        FUltimoErro = QStringLiteral("o código do município não cabe no tipo de ente");
        return false;
    }
    // An existing entity object is kept and only its codes and names are overwritten, so the
    // reference data hanging from it stays in place.
    if (!cd.EnteFederado)
        cd.EnteFederado = std::make_unique<TEnteFederado>();
    TEnteFederado &e = *cd.EnteFederado;
    e.Cod_UF = c.Cod_UF;
    e.Nom_UF = c.Nom_UF;
    e.Sig_UF = c.Sig_UF;
    e.Cod_Muni = c.Cod_Muni;
    e.Nom_Muni = c.Nom_Muni;
    cd.EmailEnvioRecibo = c.EmailRecibo;
    cd.InstituicaoAdministracaoIndireta = c.UtilizaIndireta;
    cd.BalancoConsolidado = c.BalancoConsolidado;
    cd.TipoDeclaracao = c.SemBalanco ? TTipoDeclaracao::tdDeclaracaoSemBalanco : TTipoDeclaracao::tdDeclaracaoDados;
    DeclaracaoIndisponibilidade = c.SemBalanco;
    return true;
}

// Never returns normally. Callers rely on the throw and go on as if the tested condition held, so
// a version that returned would let refused data through.
void TControleArquivoDeclaracao::Recusa(const QString &Arquivo, const QString &Motivo)
{
    FUltimoErro = Motivo;
    RegistraLog(QStringLiteral("Arquivo de declaração recusado: %1 (%2)").arg(Arquivo, Motivo));
    throw EErro(MensagemArquivoInvalido);
}

// Fills Lida and hands back the raw bytes, from which AbreArquivo takes its checksum. The three
// steps run in order and stop at the first failure, each needing what the one before it produced.
void TControleArquivoDeclaracao::Le(const QString &Arquivo, TDeclaracaoLida &Lida, QByteArray &Dados)
{
    FUltimoErro.clear();
    const TElementoXml *raiz = nullptr;
    QString erro;
    if (!LeDocumento(Arquivo, Dados, raiz, erro) || !LeCabecalhoDeclaracao(*raiz, Lida.Cabecalho, erro) ||
        !LeCorpoDeclaracao(*raiz, Lida, erro))
        Recusa(Arquivo, erro);
}

// Reads the file each time but parses it only when its bytes differ from those last parsed, so a
// file changed on disk is noticed. Raiz points into the member FRaizAnalisada: it holds only until
// the next parse or until IncorporarDados resets that member.
bool TControleArquivoDeclaracao::LeDocumento(const QString &Arquivo, QByteArray &Dados, const TElementoXml *&Raiz,
                                             QString &Erro)
{
    if (!LeArquivo(Arquivo, Dados, Erro))
        return false;
    // Empty FDadosAnalisados means that nothing is cached. An empty file would compare equal to
    // it, hence the separate test, which sends such a file to the parser.
    if (Dados.isEmpty() || Dados != FDadosAnalisados) {
        // Cleared before parsing and set again only on success; otherwise a failed parse could
        // leave old bytes standing for a tree that no longer matches them.
        FDadosAnalisados.clear();
        if (!LeDocumentoXml(Dados, FRaizAnalisada, Erro))
            return false;
        FDadosAnalisados = Dados;
    }
    Raiz = &FRaizAnalisada;
    return true;
}

// Opens a file with everything selected that its kind allows. The result is true whenever it
// returns; a refused file leaves by the exception of Recusa.
bool TControleArquivoDeclaracao::AbreArquivo(const QString &Arquivo)
{
    TDeclaracaoLida lida;
    QByteArray dados;
    Le(Arquivo, lida, dados);
    TTipoPastas s;
    s.DadosGerais = true;
    s.InstAdmDireta = true;
    // A SemBalanco file brings only the general data and the direct administration, so the other
    // selections keep their defaults.
    if (!lida.Cabecalho.SemBalanco) {
        // Opening creates the file's unregistered institutions without asking, provided the tree
        // has a node to hold them.
        s.InstAdmIndireta = TTemp::ttAuto_Create;
        s.PastaReceitaDireta = s.PastaDespesaDireta = s.PastaReceitaIndireta = s.PastaDespesaIndireta = true;
        s.PastaInfComplementares = s.PastaDespConsolSubfuncao = true;
        s.PastaDeclaracaoResponsabilidade = s.PastaRemuneracaoProfissional = true;
    }
    Aplica(Arquivo, lida, s, false);
    TConfiguracaoDeclaracao &cd = F.Arvore->ConfiguracaoDeclaracao();
    cd.TipoDeclaracao = lida.Cabecalho.SemBalanco ? TTipoDeclaracao::tdDeclaracaoSemBalanco
                                                  : TTipoDeclaracao::tdDeclaracaoDados;
    DeclaracaoIndisponibilidade = lida.Cabecalho.SemBalanco;
    // For a file of an earlier period the path and checksum are not taken, so the new declaration
    // does not point at the old file.
    if (!F.Arvore->ArquivoAnterior) {
        cd.Arquivo = Arquivo;
        FChecksum = CalculaChecksumDados(dados);
    }
    // An empty text is stored when the file has none, which replaces what a previously opened file
    // may have left.
    if (F.LeituraCriticas)
        F.LeituraCriticas->SetStringParaArmazenamento(lida.TemLeituraCriticas ? lida.LeituraCriticas : QString());
    // Comes after Aplica because loading values is not an edit by the user.
    F.Arvore->SetDataChanged(false);
    if (lida.Cabecalho.SemBalanco && F.Arvore->Count() > 0) {
        F.Arvore->ExpandeNodo(F.Arvore->GetNodo(0));
        if (F.Arvore->Count() > 1)
            F.Arvore->ExpandeNodo(F.Arvore->GetNodo(1));
        F.Arvore->SelecionaNodo(F.Arvore->GetNodo(0));
    }
    return true;
}

// Merges the selected parts of a file into the open declaration. Unlike AbreArquivo it leaves the
// path, the checksum and the declaration type alone.
void TControleArquivoDeclaracao::IncorporarDados(const QString &Arquivo, const TTipoPastas &SelecaoPastas)
{
    TDeclaracaoLida lida;
    QByteArray dados;
    Le(Arquivo, lida, dados);
    Aplica(Arquivo, lida, SelecaoPastas, true);
    // Bytes and tree are released together: if the bytes stayed, LeDocumento would take the
    // emptied root for the parsed form of the same file.
    FDadosAnalisados.clear();
    FRaizAnalisada = TElementoXml();
    F.Arvore->Edited = false;
    // The merged values are not yet in the declaration's own file, so it has to count as changed.
    F.Arvore->SetDataChanged(true);
    if (F.Arvore->Count() > 0) {
        F.Arvore->ExpandeNodo(F.Arvore->GetNodo(0));
        if (F.Arvore->Count() > 1)
            F.Arvore->ExpandeNodo(F.Arvore->GetNodo(1));
        F.Arvore->SelecionaNodo(F.Arvore->GetNodo(0));
    }
}

// Works in two phases, so a call to Recusa in the first one leaves the open declaration as it was.
// A new check that can refuse belongs before the hiding of the tree. With Incorporacao the chosen
// parts are cleared before they are written; on opening nothing is cleared beforehand except the
// staff records of the period's months.
void TControleArquivoDeclaracao::Aplica(const QString &Arquivo, const TDeclaracaoLida &L, TTipoPastas s,
                                        bool Incorporacao)
{
    TArvore &a = *F.Arvore;
    TDadosDeclaracao &d = *F.Dados;
    TConfiguracaoDeclaracao &cd = a.ConfiguracaoDeclaracao();
    const TAnoPeriodo &ap = *FConfiguracao.AnoPeriodo;
    // The rules for carrying data into a new period apply only on opening; incorporation treats
    // the file as one of the current period even if ArquivoAnterior is set.
    const bool anterior = a.ArquivoAnterior && !Incorporacao;

    // --- Everything is decided and checked before the first change. ---

    // The entity of the general data.
    std::optional<int> uf, muni;
    TValorLookup lookupUF, lookupMuni;
    if (s.DadosGerais) {
        bool ok1 = false, ok2 = false;
        // Both codes must be numeric, so an empty state or municipality refuses the file when the
        // general data is selected.
        const int u = L.UF.toInt(&ok1), m = L.Municipio.toInt(&ok2);
        if (!ok1 || !ok2)
            Recusa(Arquivo, QStringLiteral("estado ou município dos dados gerais não numéricos"));
        QString nomeUF = L.Cabecalho.Nom_UF, nomeMuni = L.Cabecalho.Nom_Muni;
        // With reference data the names come from there and an unknown code refuses the file;
        // without it the header's names are accepted as they are.
        if (Referencia) {
            nomeUF = Referencia->NomeUF(u);
            nomeMuni = Referencia->NomeMunicipio(u, m);
            if (nomeUF.isEmpty() || nomeMuni.isEmpty())
                Recusa(Arquivo, QStringLiteral("estado ou município fora dos dados de referência"));
        }
        uf = u;
        muni = m;
        lookupUF = {L.UF, nomeUF};
        lookupMuni = {L.Municipio, nomeMuni};
    }

    // Institutions: which are created, which are cleared, which are skipped.
    std::vector<const TInstituicaoLida *> criar;
    std::vector<QString> limpar;
    QStringList ignoradas;
    const bool temIndireta = a.GetNodo(TTipoNodo::tnAdmIndireta) != nullptr;
    // With ttNone no institution is created, cleared or asked about, yet folders of institutions
    // already in the tree can still be filled below.
    if (s.InstAdmIndireta != TTemp::ttNone && !L.Cabecalho.SemBalanco) {
        TTemp modo = s.InstAdmIndireta;
        for (const TInstituicaoLida &i : L.Instituicoes) {
            // The list of those to be created is searched too, so a name that occurs twice in the
            // file, even in different case, is created once.
            const bool registrada = d.Instituicoes.IndexOfInstituicao(i.Nome) >= 0 ||
                                    std::any_of(criar.begin(), criar.end(), [&i](const TInstituicaoLida *c) {
                                        return c->Nome.compare(i.Nome, Qt::CaseInsensitive) == 0;
                                    });
            if (registrada) {
                limpar.push_back(i.Nome);
                continue;
            }
            bool cria = modo == TTemp::ttAuto_Create;
            if (modo == TTemp::ttConfirm_Create) {
                const TResultadoModal r =
                    MostraConfirmacao(PerguntaInstituicao.arg(i.Nome, FormataCNPJ(i.CNPJ)),
                                      TBotoes(TBotao::mbSim) | TBotao::mbNao | TBotao::mbTodos | TBotao::mbCancelar,
                                      TResultadoModal::mrSim);
                cria = r == TResultadoModal::mrSim || r == TResultadoModal::mrTodos;
                if (r == TResultadoModal::mrTodos)
                    modo = TTemp::ttAuto_Create;
                else if (r == TResultadoModal::mrCancelar)
                    modo = TTemp::ttNo_Create_All;
            }
            // Without the indirect-administration node an institution has no place in the tree.
            if (cria && !temIndireta) {
                RegistraLog(QStringLiteral("Instituição %1 ignorada: a declaração não tem administração indireta.")
                                .arg(i.Nome));
                cria = false;
            }
            if (cria)
                criar.push_back(&i);
            else
                ignoradas << i.Nome;
        }
    }
    auto criada = [&criar](const QString &nome) {
        return std::any_of(criar.begin(), criar.end(),
                           [&nome](const TInstituicaoLida *c) { return c->Nome.compare(nome, Qt::CaseInsensitive) == 0; });
    };

    // Folder values: the existing targets checked against their folders; the
    // folders of institutions to be created against stand-ins of the metadata.
    std::map<int, std::unique_ptr<TPasta>> modelos;
    auto modelo = [&](int codPast) -> TPasta * {
        auto it = modelos.find(codPast);
        if (it != modelos.end())
            return it->second.get();
        TPasta *r = nullptr;
        if (a.Metadados())
            for (const TLinhaPasta &linha : a.Metadados()->Pastas(QStringLiteral("I"), a.Num_Ano()))
                if (linha.Cod_Past == codPast) {
                    auto p = TPasta::DaLinha(linha, a.Num_Ano(), a.Num_Peri(), &a);
                    p->CarregaListas(*a.Metadados());
                    r = p.get();
                    modelos.emplace(codPast, std::move(p));
                    break;
                }
        if (!r)
            modelos.emplace(codPast, nullptr);
        return r;
    };
    std::vector<TAlvoPasta> alvos;
    for (const TPastaLida &p : L.Pastas) {
        if (L.Cabecalho.SemBalanco || !Escolhida(p, s))
            continue;
        if (!p.Idn_Tipo_Past.startsWith(u'E') && !p.Idn_Tipo_Past.startsWith(u'N'))
            continue;
        TAlvoPasta alvo;
        alvo.Lida = &p;
        QString erro;
        if (p.Idn_Dire_Indi == u"I" && criada(p.Nom_Inst)) {
            if (TPasta *m = modelo(p.Cod_Past); m && !CelulasDaPasta(*m, p, alvo.Celulas, erro, true))
                Recusa(Arquivo, erro);
        } else {
            // Folders with no place in the tree are left out silently, among them those of an
            // institution that was declined.
            const int i = ProcuraPasta(a, p);
            if (i < 0)
                continue;
            if (!CelulasDaPasta(*a.GetPasta(i), p, alvo.Celulas, erro))
                Recusa(Arquivo, erro);
        }
        alvos.push_back(std::move(alvo));
    }

    // The statement rows the user typed: from the first free row to the row before the total.
    TDadosDemonstrativoFuncaoEducacao &dem = d.DemonstrativoFuncaoEducacao;
    const int primeiraLivre = dem.Planilha().FixedRows() + TDadosDemonstrativoFuncaoEducacao::LinhasCalculadas;
    const bool leDemonstrativo = s.PastaDespConsolSubfuncao && L.TemDemonstrativo && !L.Cabecalho.SemBalanco;

    // Earlier bimesters beside the file.
    const QString pasta = QFileInfo(Arquivo).absolutePath();
    const int codMuni = L.Cabecalho.Cod_Muni;
    // Expects the other bimester's file in the same directory, under the name built from the
    // municipality code, the year and that period.
    auto arquivoBimestre = [&](int periodo) {
        return QDir(pasta).filePath(ObtemNomeArquivoDeclaracao(codMuni, ap.Ano(), periodo));
    };
    std::optional<TDeclaracaoAnterior> demonstrativoAnterior;
    // The first period has no earlier one in the year; period 3 reads the file of period 2.
    if (leDemonstrativo && ap.Periodo() > 1)
        demonstrativoAnterior = LeDeclaracaoAnterior(arquivoBimestre(ap.Periodo() - 1));

    // Staff pay.
    const std::vector<int> &meses = ap.ListaMesesPeriodo;
    // The test for an empty month list protects the front() and back() calls that follow.
    const bool leRemuneracao =
        s.PastaRemuneracaoProfissional && L.TemRemuneracao && !L.Cabecalho.SemBalanco && F.CentralDados && !meses.empty();
    std::vector<std::unique_ptr<TRemuneracaoProfissional>> registros;
    std::vector<std::pair<int, TTotaisMes>> totaisAnteriores;
    if (leRemuneracao) {
        // May be null; the records are then still read, with their codes but without the looked-up
        // names.
        const TDadosEnteFederado *ref = cd.EnteFederado ? cd.EnteFederado->Dados.get() : nullptr;
        auto novo = [&](const TRemuneracaoLida &r, const QString &mes) {
            auto n = std::make_unique<TRemuneracaoProfissional>();
            n->SetId(r.id);
            n->SetMes(mes);
            n->SetCpf(r.cpf);
            n->SetNome(r.nome);
            n->SetCargaHoraria(r.cargaHoraria);
            n->SetIdEscola(r.idEscola);
            n->SetIdTipoCategoria(r.idTipoCategoria);
            n->SetIdCategoria(r.idCategoria);
            n->idSituacao = r.idSituacao;
            // An unknown or malformed code keeps the record with an empty name.
            if (ref) {
                if (!r.idEscola.isEmpty() && ref->ListaEscolas)
                    n->SetNomeEscola(NomeOuVazio([&] { return ref->ListaEscolas->GetEscola(r.idEscola).Nome; }));
                if (!r.idTipoCategoria.isEmpty() && ref->ListaTipoCategoria)
                    n->SetTipoCategoria(NomeOuVazio(
                        [&] { return ref->ListaTipoCategoria->GetTipoCategoria(r.idTipoCategoria).descricao; }));
                if (!r.idCategoria.isEmpty() && ref->ListaCategorias)
                    n->SetCategoria(
                        NomeOuVazio([&] { return ref->ListaCategorias->GetCategoria(r.idCategoria).descricao; }));
                if (!r.idSituacao.isEmpty() && ref->ListaSituacoes)
                    n->situacao = NomeOuVazio([&] { return ref->ListaSituacoes->GetSituacao(r.idSituacao).descricao; });
            }
            // The order of Valores is fixed: base, FUNDEB60, FUNDEB40, others, total.
            n->SetVencimentoBase(r.Valores[0]);
            n->SetVencimentoFUNDEB60(r.Valores[1]);
            n->SetVencimentoFUNDEB40(r.Valores[2]);
            n->SetVencimentoOutros(r.Valores[3]);
            n->SetVencimentoTotal(r.Valores[4]);
            return n;
        };
        // Pads the month to two digits, so 3 becomes "03".
        auto mesTexto = [](int mes) { return QStringLiteral("%1").arg(mes, 2, 10, QChar(u'0')); };
        for (const TRemuneracaoLida &r : L.Remuneracoes) {
            if (anterior) {
                // The previous period's last month is carried into every month of the new one.
                if (r.Mes != meses.front() - 1)
                    continue;
                // For a period of months 3 and 4, a record of month 2 becomes two records, "03"
                // and "04", and records of other months are dropped.
                for (int mes : meses)
                    registros.push_back(novo(r, mesTexto(mes)));
            } else if (r.Mes >= meses.front() && r.Mes <= meses.back()) {
                registros.push_back(novo(r, r.mes));
            }
        }
        // Period 3 reads the files of periods 1 and 2, in that order.
        if (ap.Tipo == u"B")
            for (int b = 1; b < ap.Periodo(); ++b) {
                const TDeclaracaoAnterior ant = LeDeclaracaoAnterior(arquivoBimestre(b));
                // Only months before the period: those of the period hold their own records.
                for (const auto &[mes, t] : ant.TotaisMes)
                    if (mes < meses.front())
                        totaisAnteriores.emplace_back(mes, t);
            }
    }

    // --- All of the file is good: apply it. ---
    a.SetVisible(false);
    if (s.DadosGerais) {
        TDadosGerais &dg = d.DadosGerais;
        dg.SetUF(lookupUF);
        dg.SetMunicipio(lookupMuni);
        // The 13 totals follow the order of TCampoDadosGerais from RecePrevAtua on, so inserting
        // or moving a member there would put values into the wrong fields.
        for (int i = 0; i < 13; ++i)
            dg.SetValor(TCampoDadosGerais(int(TCampoDadosGerais::RecePrevAtua) + i), L.Totais[std::size_t(i)]);
        if (cd.EnteFederado && cd.EnteFederado->Dados) {
            cd.EnteFederado->Dados->ValorReceitaRealizadaMunicipio = L.Totais[1];
            cd.EnteFederado->Dados->ValorDespesaEmpenhadaMunicipio = L.Totais[4];
        }
        // uf and muni can be dereferenced because the first phase set them under the same
        // DadosGerais condition.
        if (cd.EnteFederado) {
            cd.EnteFederado->Cod_UF = *uf;
            cd.EnteFederado->Cod_Muni = *muni;
            cd.EnteFederado->Nom_UF = L.Cabecalho.Nom_UF;
            cd.EnteFederado->Sig_UF = L.Cabecalho.Sig_UF;
            cd.EnteFederado->Nom_Muni = L.Cabecalho.Nom_Muni;
        }
        // The order here must match that of L.Responsaveis, as the two are paired by index.
        TDadosResponsavel *pessoas[4] = {&dg.Governante(), &dg.SecretarioEducacao(), &dg.SecretarioFazenda(),
                                         &dg.ContadorGeral()};
        for (int p = 0; p < 4; ++p) {
            const auto &c = L.Responsaveis[std::size_t(p)].Campos;
            TDadosResponsavel &r = *pessoas[p];
            r.SetNome(c[0]);
            r.SetCPF(c[1]);
            r.SetEndereco(c[2]);
            r.SetNumero(c[3]);
            r.SetComplemento(c[4]);
            r.SetBairro(c[5]);
            // toInt() gives 0 for an empty code, so emptiness is tested on the text below before
            // the reference data is asked.
            const int ufPessoa = c[6].toInt();
            QString nomeUF = c[6], nomeCidade = c[7];
            if (Referencia) {
                nomeUF = c[6].isEmpty() ? QString() : Referencia->NomeUF(ufPessoa);
                nomeCidade = c[7].isEmpty() ? QString() : Referencia->NomeMunicipio(ufPessoa, c[7].toInt());
            }
            // A code without a name gives an empty lookup, which drops the code as well instead of
            // showing a code alone.
            r.SetUF(nomeUF.isEmpty() ? TValorLookup() : TValorLookup{c[6], nomeUF});
            r.SetCidade(nomeCidade.isEmpty() ? TValorLookup() : TValorLookup{c[7], nomeCidade});
            r.SetCEP(c[8]);
            r.SetTelefone(c[9]);
            r.SetEmail(c[10]);
        }
        // A new bimester does not inherit the rectification or the receipt.
        if (!anterior) {
            dg.SetNumeroReciboAnoAnterior(L.NumeroRecibo);
            dg.SetDeclaracaoRetificadora(L.Retificadora);
            // The justification is kept only when Retificadora is 0; with another value an empty
            // text replaces it.
            dg.SetJustificativaRetificacao(TTextoMemo(L.Retificadora == 0 ? L.JustificativaRetificacao : QString()));
        }
        if (L.Cabecalho.SemBalanco)
            dg.SetJustificativaSemBalanco(TTextoMemo(L.JustificativaSemBalanco));
    }
    // A file without this section leaves the current data of the direct administration in place.
    if (s.InstAdmDireta && L.TemAdministracaoDireta) {
        TDadosAdministracaoDireta &ad = d.AdministracaoDireta;
        ad.SetNome(L.AdmNome);
        ad.SetCNPJ(L.AdmCNPJ);
        ad.SetTelefone(L.AdmTelefone);
        ad.SetEmail(L.AdmEmail);
    }
    // Clearing comes before writing so that a cell the file does not fill cannot keep its old
    // value. Direct revenue and expense folders and those of type N are cleared by selection
    // alone, even when the file holds no such folder.
    if (Incorporacao) {
        for (int i = 0; i < a.Count(); ++i) {
            TPasta *p = a.GetPasta(i);
            if (!p || p->Idn_Dire_Indi != QLatin1String("D"))
                continue;
            const bool e = p->Idn_Tipo_Past() == QLatin1String("E");
            if ((e && p->Idn_Desp_Rece == QLatin1String("R") && s.PastaReceitaDireta) ||
                (e && p->Idn_Desp_Rece == QLatin1String("D") && s.PastaDespesaDireta))
                p->LimpaPlanilha();
        }
        for (int i = 0; i < a.Count(); ++i)
            if (TPasta *p = a.GetPasta(i); p && p->Idn_Tipo_Past() == QLatin1String("N") && s.PastaInfComplementares)
                p->LimpaPlanilha();
        // Cleared only if the file really brings a statement, so its absence does not cost the
        // user the rows typed so far.
        if (leDemonstrativo)
            dem.Limpa();
        if (s.PastaDeclaracaoResponsabilidade && L.TemResponsabilidade)
            d.DeclaracaoResponsabilidade.Limpa();
    }
    // Registered institutions named in the file lose the chosen folders' values.
    const TNodo *nodoIndireta = a.GetNodo(TTipoNodo::tnAdmIndireta);
    if (Incorporacao && nodoIndireta)
        for (const QString &nome : limpar) {
            // Works as in ProcuraPasta: each institution node decides whether the folders after it
            // belong to the name being cleared.
            bool dentro = false;
            for (int i = a.GetIndexOfNodo(nodoIndireta) + 1; i < a.Count(); ++i) {
                TNodo *n = a.GetNodo(i);
                if (n->Tipo() == TTipoNodo::tnInstituicao)
                    dentro = n->Texto().compare(nome, Qt::CaseInsensitive) == 0;
                else if (TPasta *p = a.GetPasta(i); dentro && p && p->Idn_Tipo_Past() == QLatin1String("E") &&
                                                    p->Idn_Dire_Indi == QLatin1String("I") &&
                                                    ((p->Idn_Desp_Rece == QLatin1String("R") && s.PastaReceitaIndireta) ||
                                                     (p->Idn_Desp_Rece == QLatin1String("D") && s.PastaDespesaIndireta)))
                    p->LimpaPlanilha();
            }
        }
    for (const TInstituicaoLida *i : criar) {
        auto inst = std::make_unique<TInstituicao>();
        inst->SetNum_Nive(2);
        inst->Cod_Inst = i->Codigo;
        inst->SetNom_Inst(i->Nome);
        inst->Num_Cnpj = i->CNPJ;
        inst->Nom_Resp = i->Responsavel;
        inst->Num_Tele = i->Telefone;
        inst->Des_Emai = i->Email;
        inst->Idn_Dire_Indi = i->Direta_Indireta;
        // Taken before the move, because inst is empty afterwards. The institution is handed over
        // to the tree, and the list gets the plain pointer only if the insertion gave a position.
        TInstituicao *ptr = inst.get();
        if (a.InsereInstituicao(std::move(inst)) >= 0)
            d.Instituicoes.Adiciona(ptr);
    }
    for (const TAlvoPasta &alvo : alvos) {
        if (alvo.Celulas.empty())
            continue;
        // Searched again instead of being remembered from the check: inserting institutions can
        // shift positions, and the folders of new institutions exist only now.
        const int i = ProcuraPasta(a, *alvo.Lida);
        TPasta *p = a.GetPasta(i);
        if (!p)
            continue;
        p->CarregaListasPlanilha();
        std::vector<TPasta::TValorCelula> valores;
        valores.reserve(alvo.Celulas.size());
        for (const TAlvoPasta::TCelula &c : alvo.Celulas)
            valores.push_back({c.Coluna, c.Item, c.Texto});
        // Checked above against this folder or one of the same metadata row.
        p->EscreveValores(valores, true);
    }
    if (leDemonstrativo) {
        TVariantGrid &g = dem.Planilha();
        int r = primeiraLivre;
        for (const TDeclaracaoLida::TLinha &l : L.LinhasDigitadas) {
            // Stops before the total row so that it is not overwritten; further rows of the file
            // are dropped. With the first free row at 6 and the total at 10, rows 6 to 9 are
            // filled and a fifth entry is lost.
            if (r >= dem.LinhaTotal())
                break;
            g.SetCells(0, r, l.Subfuncao);
            for (int k = 0; k < 3; ++k)
                g.SetCells(k + 1, r, l.Valores[std::size_t(k)]);
            ++r;
        }
        if (demonstrativoAnterior) {
            TConsolidadosAnteriores &ca = cd.ConsolidadoAnterior;
            // Reset first, so that entries the earlier file does not have do not keep old values.
            ca = TConsolidadosAnteriores{};
            if (!demonstrativoAnterior->Lida)
                ca[1].SubFuncao = QStringLiteral("Erro");
            // At most as many rows as the array holds.
            for (std::size_t k = 0; k < demonstrativoAnterior->Demonstrativo.size() && k < ca.size(); ++k)
                ca[k] = demonstrativoAnterior->Demonstrativo[k];
        }
    }
    if (s.PastaDeclaracaoResponsabilidade && L.TemResponsabilidade && !L.Cabecalho.SemBalanco) {
        TDadosDeclaracaoResponsabilidade &r = d.DeclaracaoResponsabilidade;
        r.SetEsclarecimentoMetodologia(L.Metodologia);
        r.SetDiferencasMetodologia(TTextoMemo(L.Diferencas));
        r.SetNotaRodapeFUNDEB(TTextoMemo(L.NotaFUNDEB));
        r.SetNotaRodapeRREO(TTextoMemo(L.NotaRREO));
        r.SetCertidaoTC(L.Certidao);
        r.SetDecisaoJudicial(L.Decisao);
        // Taken from the declaration and not from the file, so it must run after the direct
        // administration was applied above.
        r.SetNomeAdministracaoDireta(d.AdministracaoDireta.Nome());
    }
    if (leRemuneracao) {
        TControlListaRemuneracaoProfissional &lista = *F.CentralDados->ListaRemuneracoesProfissionais();
        // The period's months take exactly the file's records.
        lista.Clear(meses);
        // Ownership moves to the list, and registros holds only empty pointers afterwards.
        for (auto &r : registros)
            lista.Add(std::move(r));
        // The files were read in ascending order, so if two of them give the same month, the
        // totals of the later one remain. The indexes follow the order used for the records: base,
        // 60, 40, others, total.
        for (const auto &[mes, t] : totaisAnteriores) {
            TListaRemuneracaoProfissional *m = lista.GetItemList(mes);
            m->SetTotalRemuneracao(t.Valores[0]);
            m->SetTotalVencimento60(t.Valores[1]);
            m->SetTotalVencimento40(t.Valores[2]);
            m->SetTotalOutros(t.Valores[3]);
            m->SetTotalGeral(t.Valores[4]);
        }
    }
    a.SetVisible(true);
    // Names both the institutions that were declined and those without an indirect-administration
    // node to hold them.
    if (!ignoradas.isEmpty())
        RegistraLog(QStringLiteral("Instituições não incorporadas: %1").arg(ignoradas.join(QStringLiteral(", "))));
}
