/*
 * Turns a folder's grid into delimited text lines and takes such lines back into a folder. An
 * export collects the lines in LinhasPlanilhaTexto and hands them to the shared file writer. An
 * import has two stages: LeLinhas parses the lines whole into FValores and indexes them by folder
 * code, then Prepara settles the rows and texts for one folder before ImportaPasta writes a cell.
 * Le or LeLinhas must therefore run before a folder is offered the lines. Export and import find
 * the institution code by different walks over the tree.
 */
#include "model/cPlanilhaTexto.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/VariantGrid.h"
#include "model/cArquivoTexto.h"
#include "model/cArvore.h"
#include "model/cInstituicao.h"
#include "model/cLinhaTexto.h"
#include "model/cPasta.h"

#include <QFileInfo>
#include <QSet>

namespace {

// The leading "T" makes LeLinhas skip this line when an export is read back; the captions of the
// grid's columns are appended after it.
const QString CabecalhoPlanilha = QStringLiteral("T;Cod. Instituição;Cód. Planilha");
const QString MensagemLinhaInvalida = QStringLiteral("Arquivo %1, linha %2: %3. Nenhum dado foi importado.");
const QString MotivoTipo = QStringLiteral("tipo de linha desconhecido \"%1\"");
const QString MotivoCampos = QStringLiteral("faltam campos na linha de valores");
const QString MotivoInstituicao = QStringLiteral("código da instituição inválido \"%1\"");
const QString MotivoPlanilha = QStringLiteral("código da planilha inválido \"%1\"");
const QString MensagemValorRecusado =
    QStringLiteral("Arquivo %1, linha %2: %3. Os dados da planilha \"%4\" não foram importados.");

// Rows the system derives or fills; lines for them are refused.
const QSet<QString> &CodigosRecusados()
{
    // Whole codes are compared, so "4" refuses row 4 but not 41. Entries hold digits only, which
    // is why Prepara strips other characters before the lookup.
    static const QSet<QString> codigos = {
        QStringLiteral("4"),   QStringLiteral("411"), QStringLiteral("412"), QStringLiteral("43"),   QStringLiteral("431"),
        QStringLiteral("432"), QStringLiteral("5"),   QStringLiteral("51"),  QStringLiteral("52"),   QStringLiteral("11"),
        QStringLiteral("12"),  QStringLiteral("13"),  QStringLiteral("161"), QStringLiteral("162"),  QStringLiteral("164"),
        QStringLiteral("165"), QStringLiteral("1651"), QStringLiteral("1654"), QStringLiteral("166")};
    return codigos;
}

bool EhInstituicao(const TNodo *n)
{
    return n && n->Tipo() == TTipoNodo::tnInstituicao;
}

// Gives 0 for a null node as well as for one that is not a TInstituicao, since the cast yields
// null in both cases.
int CodigoDe(const TNodo *n)
{
    const auto *i = dynamic_cast<const TInstituicao *>(n);
    return i ? i->Cod_Inst : 0;
}

// Loads the lists for the export, forces the account names on and puts both back.
class TPreparoExportacao {
public:
    // Both flags record the folder's state before the body changes it; the destructor relies on
    // them to undo only what was done here.
    explicit TPreparoExportacao(TPasta &p) : FPasta(p), FCarregou(!p.ListasPlanilhaCarregadas()), FNomes(p.ExibeNomeItem())
    {
        if (FCarregou)
            FPasta.CarregaListasPlanilha();
        if (!FNomes)
            FPasta.SetExibeNomeItem(true);
    }
    // Runs on early returns and exceptions too, so the folder gets its state back however the
    // export ends. The steps are undone in reverse order.
    ~TPreparoExportacao()
    {
        if (!FNomes)
            FPasta.SetExibeNomeItem(false);
        if (FCarregou)
            FPasta.LimpaListasPlanilha();
    }
    // A copy would restore the folder a second time, possibly while the first object is still in
    // use.
    TPreparoExportacao(const TPreparoExportacao &) = delete;
    TPreparoExportacao &operator=(const TPreparoExportacao &) = delete;

private:
    TPasta &FPasta;
    bool FCarregou;
    // The setting as found on entry: false means this object switched it on.
    bool FNomes;
};

} // namespace

bool CodigoRecusadoImportacao(const QString &Codigo)
{
    return CodigosRecusados().contains(Codigo);
}

int CodigoInstituicaoExportacao(const TPasta &Pasta)
{
    if (Pasta.Idn_Dire_Indi == QLatin1String("D"))
        return 1;
    const TArvore *arvore = Pasta.AOwner();
    if (!arvore)
        return 0;
    // Walks back through the tree's index order, not through parents, so the institution found
    // need not be an ancestor of the folder.
    for (int i = arvore->GetIndexOfNodo(&Pasta) - 1; i >= 0; --i)
        if (EhInstituicao(arvore->GetNodo(i)))
            return CodigoDe(arvore->GetNodo(i));
    return 0;
}

int CodigoInstituicaoImportacao(const TPasta &Pasta)
{
    const TArvore *arvore = Pasta.AOwner();
    if (!arvore)
        return 1;
    int indice = arvore->GetIndexOfNodo(&Pasta);
    // Climbs one parent at a time, turning each parent back into an index for the next lookup. It
    // ends at index 0 or when there is no parent, and the code is then 1.
    while (indice > 0) {
        const TNodo *pai = arvore->GetPaiOf(indice);
        if (!pai)
            break;
        if (EhInstituicao(pai))
            return CodigoDe(pai);
        indice = arvore->GetIndexOfNodo(pai);
    }
    return 1;
}

QStringList LinhasPlanilhaTexto(TPasta &Pasta)
{
    QStringList linhas;
    if (!Pasta.TemPlanilha())
        return linhas;
    // Must live until the last cell is read: its destructor may unload the lists. The grid is
    // fetched after it for the same reason.
    TPreparoExportacao preparo(Pasta);
    const TVariantGrid *g = Pasta.Planilha();
    if (!g)
        return linhas;
    QStringList cabecalho;
    for (int c = 0; c < g->ColCount(); ++c)
        cabecalho << g->Cells(c, 0);
    linhas << CabecalhoPlanilha + u';' + JuntaCamposTexto(cabecalho);

    const QString inst = QString::number(CodigoInstituicaoExportacao(Pasta));
    const QString past = QString::number(Pasta.Cod_Past);
    const int itens = Pasta.Itens.Count();
    for (int r = 1; r < g->RowCount(); ++r) {
        // Grid row 0 holds the captions, so items fill rows 1 to Itens.Count(). With 3 items, rows
        // 1 to 3 become "V" and row 4 onwards "T", which an import skips.
        QStringList campos{r <= itens ? QStringLiteral("V") : QStringLiteral("T"), inst, past};
        for (int c = 0; c < g->ColCount(); ++c)
            campos << g->Cells(c, r).trimmed();
        linhas << JuntaCamposTexto(campos);
    }
    return linhas;
}

bool ExportaPastaParaArquivo(TPasta &Pasta, const QString &NomeArquivo, TFileExistWriteAction FileExistWriteAction,
                             bool ImprimeTitulo)
{
    // Tested before the lines are built, so a refused export does not load the folder's lists.
    if (FileExistWriteAction == TFileExistWriteAction::fwaAbort && QFileInfo::exists(NomeArquivo))
        return false;
    return ExportaLinhasComTitulo(Pasta, NomeArquivo, FileExistWriteAction, ImprimeTitulo, LinhasPlanilhaTexto(Pasta));
}

bool ExportaNodoOuPastaParaArquivo(TNodo &Nodo, const QString &NomeArquivo, TFileExistWriteAction FileExistWriteAction,
                                   bool ImprimeTitulo)
{
    // The cast is made on a pointer so that a node of another kind gives null instead of an
    // exception.
    if (auto *pasta = dynamic_cast<TPasta *>(&Nodo))
        return ExportaPastaParaArquivo(*pasta, NomeArquivo, FileExistWriteAction, ImprimeTitulo);
    return ExportaNodoParaArquivo(Nodo, NomeArquivo, FileExistWriteAction, ImprimeTitulo);
}

// ---------------------------------------------------------------------------

bool TArquivoImportacaoPlanilhas::Le(const QString &NomeArquivo)
{
    QStringList linhas;
    if (!LeLinhasTexto(NomeArquivo, linhas))
        return false;
    LeLinhas(linhas, NomeArquivo);
    return true;
}

// Works on a local vector and replaces the members only at the end, so a bad line leaves the lines
// of an earlier read in place.
void TArquivoImportacaoPlanilhas::LeLinhas(const QStringList &Linhas, const QString &NomeArquivo)
{
    std::vector<TLinhaValor> valores;
    const QString nome = QFileInfo(NomeArquivo).fileName();
    for (qsizetype n = 0; n < Linhas.size(); ++n) {
        const QStringList campos = SeparaCamposTexto(Linhas[n]);
        bool vazia = true;
        // A line whose fields are all blank is skipped but still counted in the numbering. The
        // test also covers a line with no fields, so campos[0] below exists.
        for (const QString &c : campos)
            vazia = vazia && c.trimmed().isEmpty();
        if (vazia)
            continue;
        const int numero = int(n + 1);
        // The checks below depend on this raising: none of them returns after calling it, and the
        // field accesses that follow assume the check passed.
        auto falha = [&](const QString &motivo) { LancaErro(MensagemLinhaInvalida, nome, numero, motivo); };
        const QString tipo = campos[0].trimmed();
        if (tipo == u"T" || tipo == u"I")
            continue;
        if (tipo != u"V")
            falha(MotivoTipo.arg(campos[0]));
        // Values start at field 5, and field 4 must be present but is not kept. A "V" line of 5
        // fields is accepted with no values; one of 7 fields has two.
        if (campos.size() < 5)
            falha(MotivoCampos);
        TLinhaValor v;
        v.Linha = numero;
        bool ok = false;
        v.Cod_Inst = campos[1].trimmed().toInt(&ok);
        if (!ok)
            falha(MotivoInstituicao.arg(campos[1]));
        v.Cod_Past = campos[2].trimmed().toInt(&ok);
        if (!ok)
            falha(MotivoPlanilha.arg(campos[2]));
        v.Codigo = campos[3];
        // The form of a number here; what its cell takes when the line is imported.
        for (qsizetype k = 5; k < campos.size(); ++k) {
            const TVariantGrid::TNumeroCelula valor = TVariantGrid::LeNumeroCelula(campos[k]);
            if (!valor.Valido())
                falha(valor.Recusa(false));
            v.Valores << valor.Texto;
        }
        valores.push_back(std::move(v));
    }
    FValores = std::move(valores);
    FNomeArquivo = nome;
    FPorPasta.clear();
    // Positions are appended in file order, which Prepara needs to share out lines that have the
    // same code.
    for (std::size_t i = 0; i < FValores.size(); ++i)
        FPorPasta[FValores[i].Cod_Past].push_back(i);
}

std::vector<TArquivoImportacaoPlanilhas::TEscrita> TArquivoImportacaoPlanilhas::Prepara(TPasta &Pasta,
                                                                                        bool &recebeu) const
{
    // Noted before any loading, so that a refusal unloads only lists that this call loaded.
    const bool carregadas = Pasta.ListasPlanilhaCarregadas();
    const int inst = CodigoInstituicaoImportacao(Pasta);
    // Every target row and value is settled before the folder changes. Rows
    // sharing a display code take that code's lines in order: a line takes
    // the first row no earlier line took, even when its values are empty,
    // so an export read back puts every line on the row it came from.
    std::vector<TEscrita> escritas;
    QSet<int> tomadas;
    recebeu = false;
    std::vector<int> indices;
    // A folder code with no lines gives an empty vector, so the loop does not run and the lists
    // are not loaded.
    for (std::size_t posicao : FPorPasta.value(Pasta.Cod_Past)) {
        const TLinhaValor &v = FValores[posicao];
        if (v.Cod_Past != Pasta.Cod_Past || v.Cod_Inst != inst)
            continue;
        Pasta.CarregaListasPlanilha();
        const QString codigo = ObtemSomenteDigitos(v.Codigo);
        if (CodigosRecusados().contains(codigo))
            continue;
        const int primeiro = Pasta.Itens.GetIndexOfCodExib(codigo);
        if (primeiro < 0 || Pasta.Itens.TemFilho(primeiro))
            continue;
        // Set once the code fits a usable row, even if the line is then dropped because every row
        // with that code is taken.
        recebeu = true;
        Pasta.Itens.GetIndexesOfCodExib(codigo, indices);
        // If a code stands on rows 4 and 9, its first line takes 4, its second 9, and a third
        // finds no row and is dropped.
        int alvo = -1;
        for (int indice : indices)
            if (!tomadas.contains(indice)) {
                alvo = indice;
                break;
            }
        if (alvo < 0)
            continue;
        tomadas.insert(alvo);
        TEscrita escrita{alvo, {}};
        // Follows the folder's columns, not the line's values. With 3 columns, a line of 2 values
        // has its third checked as empty text, and a line of 5 loses its last two.
        for (int c = 0; c < Pasta.Colunas.Count(); ++c) {
            QString texto;
            const QString recusa = Pasta.RecusaValor(c, alvo, c < v.Valores.size() ? v.Valores[c] : QString(), &texto);
            if (!recusa.isEmpty()) {
                if (!carregadas)
                    Pasta.LimpaListasPlanilha();
                throw EErro(MensagemValorRecusado.arg(FNomeArquivo, QString::number(v.Linha), recusa, Pasta.Texto()));
            }
            escrita.Valores << texto;
        }
        escritas.push_back(std::move(escrita));
    }
    return escritas;
}

bool TArquivoImportacaoPlanilhas::VerificaPasta(TPasta &Pasta) const
{
    if (Pasta.Idn_Tipo_Past() != QLatin1String("E") && Pasta.Idn_Tipo_Past() != QLatin1String("N"))
        return false;
    const bool carregadas = Pasta.ListasPlanilhaCarregadas();
    bool recebeu = false;
    Prepara(Pasta, recebeu);
    // Lists loaded by the check stay loaded when the folder would take a line.
    if (!carregadas && !recebeu)
        Pasta.LimpaListasPlanilha();
    return recebeu;
}

bool TArquivoImportacaoPlanilhas::ImportaPasta(TPasta &Pasta) const
{
    const bool tipoE = Pasta.Idn_Tipo_Past() == QLatin1String("E");
    const bool tipoN = Pasta.Idn_Tipo_Past() == QLatin1String("N");
    if (!tipoE && !tipoN)
        return false;
    bool recebeu = false;
    // Must come before the folder is emptied: a refused value raises here, while the old contents
    // are still intact.
    const std::vector<TEscrita> escritas = Prepara(Pasta, recebeu);
    // Type "E" is emptied even when no line was taken; type "N" keeps the values of rows that no
    // line reaches.
    if (tipoE)
        Pasta.LimpaPlanilha();
    for (const TEscrita &e : escritas)
        for (int c = 0; c < e.Valores.size(); ++c)
            Pasta.SetItemValue(c, e.Alvo, e.Valores[c]);
    if (!recebeu)
        Pasta.LimpaListasPlanilha();
    Pasta.CalculaAcumuladores();
    return recebeu;
}

bool ImportaPastaDeArquivo(TPasta &Pasta, const QString &NomeArquivo)
{
    // Other types report success without opening the file, so a missing file goes unnoticed for
    // them.
    if (Pasta.Idn_Tipo_Past() != QLatin1String("E") && Pasta.Idn_Tipo_Past() != QLatin1String("N"))
        return true;
    TArquivoImportacaoPlanilhas arquivo;
    if (!arquivo.Le(NomeArquivo))
        return false;
    // The result is dropped: true from this function means the file was read, not that the folder
    // took a line.
    arquivo.ImportaPasta(Pasta);
    return true;
}
