/*
 * Serves computed figures of a declaration tree through a cache in which a round number decides
 * whether a stored value still counts. An outside read opens a new round, and the subclass's
 * CalculaValor then runs the formula, whose own reads come back through GetValor and share that
 * round. TLote stretches one round over many reads. Folder checks follow the same rounds, while
 * the budget index is built on the first look-up and kept until SetOrcamento replaces the source.
 * The indicator table at the end maps display codes to identifiers and drives both indicator
 * methods.
 */
#include "computed/ValoresCalculados.h"

#include "common/Excecoes.h"
#include "common/Log.h"
#include "computed/OrcamentoMunicipio.h"
#include "model/DadosGerais.h"
#include "model/cArvore.h"
#include "model/cPasta.h"

#include <array>
#include <optional>

TValorCalculado::TValorCalculado(int IdValorCalculado, const QString &Coluna)
    : FId(IdValorCalculado), FColuna(Coluna)
{
}

void TValorCalculado::SetNulo(bool nulo)
{
    // The stored amount is left untouched, so a value marked null still returns its old figure
    // from Valor().
    FNulo = nulo;
    FAtualizado = !nulo;
}

void TValorCalculado::SetValor(TMoeda valor)
{
    FValor = valor;
    FNulo = false;
    FAtualizado = true;
}

TValoresCalculados::TValoresCalculados(TArvore *Arvore) : FArvore(Arvore), FOperadorArvore(Arvore) {}

// Defined here because the header only forward-declares IOrcamentoMunicipio, and the unique_ptr
// needs the complete type to delete it.
TValoresCalculados::~TValoresCalculados() = default;

QString TValoresCalculados::Chave(int Id, const QString &Coluna)
{
    // Upper-casing makes "de" and "DE" share one entry; the entry itself keeps the spelling of its
    // first request.
    return Coluna.isEmpty() ? QString::number(Id) : QString::number(Id) + u'.' + Coluna.toUpper();
}

const TValorCalculado *TValoresCalculados::Valor(int Index) const
{
    return Index >= 0 && Index < TotalValores() ? FLista[std::size_t(Index)].get() : nullptr;
}

const TValorCalculado *TValoresCalculados::Procura(int Id, const QString &Coluna) const
{
    // A look-up neither creates an entry nor computes one, so the figure found may date from an
    // earlier round.
    const auto it = FIndice.constFind(Chave(Id, Coluna));
    return it == FIndice.constEnd() ? nullptr : FLista[std::size_t(*it)].get();
}

TValorCalculado *TValoresCalculados::Entrada(int Id, const QString &Coluna)
{
    // The cast is legitimate because the entries in FLista are created non-const; it lets both
    // look-ups share one search.
    return const_cast<TValorCalculado *>(Procura(Id, Coluna));
}

TValorCalculado &TValoresCalculados::Obtem(int Id, const QString &Coluna)
{
    const QString chave = Chave(Id, Coluna);
    const auto it = FIndice.constFind(chave);
    if (it != FIndice.constEnd())
        return *FLista[std::size_t(*it)];
    // Each entry has its own allocation, so a reference to it survives the growth of FLista.
    // GetValor relies on this: it holds its entry while the formula may add others.
    FLista.push_back(std::make_unique<TValorCalculado>(Id, Coluna));
    // The index is taken after the push: the first entry makes the total 1 and is stored as
    // position 0.
    FIndice.insert(chave, TotalValores() - 1);
    return *FLista.back();
}

TMoeda TValoresCalculados::GetValor(int IdValorCalculado, const QString &Coluna)
{
    // A read from outside starts a new round, so everything is computed again.
    std::optional<TOperadorArvore::TVisao> visao;
    // Only an outermost read with no batch open gets here. With FRodada at 7 it moves to 8, so
    // entries stamped 7 or less count as stale; the reads made by its formulas see a depth above 0
    // and stay in round 8. The view is held until this read returns.
    if (FProfundidade == 0 && FLotes == 0) {
        ++FRodada;
        visao.emplace(FOperadorArvore);
    }
    // The destructor lowers the depth even when a formula throws. A depth stuck above 0 would stop
    // later reads from opening a round, and they would return old figures.
    struct TNivel {
        int &n;
        explicit TNivel(int &p) : n(p) { ++n; }
        ~TNivel() { --n; }
    } nivel(FProfundidade);
    TValorCalculado &entrada = Obtem(IdValorCalculado, Coluna);
    if (entrada.FRodada != FRodada) {
        // Stamped before the formula runs, so a formula that leads back to this same entry gets
        // what the entry holds at that moment instead of recursing without end.
        entrada.FRodada = FRodada;
        CalculaValor(IdValorCalculado, Coluna);
    }
    // CalculaValor returns nothing; the result is whatever the entry holds once it has run.
    return entrada.Valor();
}

TMoeda TValoresCalculados::GetValor(const QVariant &IdValorCalculado, const QString &Coluna)
{
    // Without this check a failed conversion would pass as 0 and read identifier 0. It comes
    // before any round or cache entry is touched.
    bool ok = false;
    const int id = IdValorCalculado.toInt(&ok);
    if (!ok)
        throw EConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(IdValorCalculado.toString()));
    return GetValor(id, Coluna);
}

void TValoresCalculados::Limpa()
{
    for (auto &v : FLista) {
        v->SetNulo(true);
        // Must follow SetNulo, since storing the value is what leaves the entry not null and
        // updated.
        v->SetValor(TMoeda());
        // Rounds in use start at 1, so 0 forces a new computation on the next read, even inside an
        // open batch. The entries stay in the list, which keeps the positions in FIndice valid.
        v->FRodada = 0;
    }
}

TValoresCalculados::TLote::TLote(TValoresCalculados &Valores) : FValores(Valores), FVisao(Valores.FOperadorArvore)
{
    // Only the outermost batch opens a round; a nested one keeps the values already computed.
    if (FValores.FLotes++ == 0)
        ++FValores.FRodada;
}

// The round is not advanced here, because the next read outside a batch does that itself.
TValoresCalculados::TLote::~TLote() { --FValores.FLotes; }

void TValoresCalculados::AvisaUmaVez(const QString &texto)
{
    // The full text is the key, so the warnings for revenue and expense are each logged once.
    if (FAvisos.contains(texto))
        return;
    FAvisos.insert(texto);
    RegistraLog(texto);
}

TPasta *TValoresCalculados::Consolidada(TPasta *pasta, quint64 &rodadaVista, bool &valida, const QString &nome)
{
    if (!pasta) {
        AvisaUmaVez(QStringLiteral("Valores calculados: a pasta consolidada de %1 não foi definida; "
                                   "os valores que dependem dela ficam zerados.").arg(nome));
        return nullptr;
    }
    // The tree is searched once per round and the answer kept in valida. The setters put
    // rodadaVista back to 0 so that a new folder is checked again. The test for round 0 covers
    // calls before the first read, when both numbers are 0 and the folder would wrongly seem
    // checked already.
    if (rodadaVista != FRodada || FRodada == 0) {
        rodadaVista = FRodada;
        valida = FOperadorArvore.ContemPasta(pasta);
    }
    if (!valida) {
        AvisaUmaVez(QStringLiteral("Valores calculados: a pasta consolidada de %1 não pertence mais à "
                                   "árvore; os valores que dependem dela ficam zerados.").arg(nome));
        return nullptr;
    }
    return pasta;
}

TPasta *TValoresCalculados::ConsolReceita()
{
    return Consolidada(FPastaConsolReceita, FRodadaReceita, FReceitaValida, QStringLiteral("receitas"));
}

TPasta *TValoresCalculados::ConsolDespesa()
{
    return Consolidada(FPastaConsolDespesa, FRodadaDespesa, FDespesaValida, QStringLiteral("despesas"));
}

const TDadosEnteFederado *TValoresCalculados::DadosEnte() const
{
    if (!FArvore)
        return nullptr;
    const TEnteFederado *ente = FArvore->ConfiguracaoDeclaracao().EnteFederado.get();
    return ente ? ente->Dados.get() : nullptr;
}

TMoeda TValoresCalculados::ReceitaRealizadaMunicipio() const
{
    // When general data is set it wins outright: a total of 0 there is returned as it is, with no
    // fall-back to the entity's figure.
    if (FDadosGerais)
        return FDadosGerais->Valor(TCampoDadosGerais::ReceReal);
    const TDadosEnteFederado *d = DadosEnte();
    return d ? d->ValorReceitaRealizadaMunicipio : TMoeda();
}

TMoeda TValoresCalculados::DespesaEmpenhadaMunicipio() const
{
    if (FDadosGerais)
        return FDadosGerais->Valor(TCampoDadosGerais::DespEmpe);
    const TDadosEnteFederado *d = DadosEnte();
    return d ? d->ValorDespesaEmpenhadaMunicipio : TMoeda();
}

TMoeda TValoresCalculados::GetValorSaldoAnterior() const
{
    // Comes from the entity alone; SetDadosGerais has no effect on it.
    const TDadosEnteFederado *d = DadosEnte();
    return d ? d->ValorSaldoExercicioAnterior : TMoeda();
}

TMoeda TValoresCalculados::GetRestosPagarInscritosExercicioSemDisponibilidadeFinanceiraRecursosVinculadoaoEnsino()
{
    return FOperadorArvore.GetValorInformacoesComplementares(QStringLiteral("32"));
}

TMoeda TValoresCalculados::GetRestosPagarInscritosExercicioSemDisponibilidadeFinanceiraRecursosTotal()
{
    // Adds a cached read, identifier 123, to a direct one that bypasses the cache and its rounds.
    return GetRestosPagarInscritosExercicioSemDisponibilidadeFinanceiraRecursosFUNDEB() +
           GetRestosPagarInscritosExercicioSemDisponibilidadeFinanceiraRecursosVinculadoaoEnsino();
}

// ---------------------------------------------------------------------------
// Budget

namespace {

QString ChaveOrcamento(int uf, int muni, const QString &codigo, const QString &classe)
{
    // Used both to build the index and to search it, so the two must keep the same form: state 35,
    // municipality 355030, code " 12 " and class "RO" give "35|355030|12|RO". Trimming lets padded
    // codes match. Code and class go in through one call, so a percent sign in the code is not
    // taken as a place marker.
    return QStringLiteral("%1|%2|%3|%4").arg(uf).arg(muni).arg(codigo.trimmed(), classe.trimmed());
}

// First row of a key wins, but a row of the declaration's year wins over rows
// of other years.
void Indexa(const std::vector<TLinhaOrcamento> &linhas, int ano, QHash<QString, TMoeda> &indice)
{
    QHash<QString, int> anoDaLinha;
    for (const TLinhaOrcamento &l : linhas) {
        const QString chave = ChaveOrcamento(l.Cod_UF, l.Cod_Muni, l.Codigo, l.Idn_Clas);
        const auto it = anoDaLinha.constFind(chave);
        // With ano 2020 and rows of 2019 (10), 2020 (20) and 2020 (30) under one key, 10 is
        // stored, 20 replaces it, and 30 is ignored because the stored row already has the right
        // year. The result is 20.
        if (it == anoDaLinha.constEnd() || (*it != ano && l.Num_Ano == ano)) {
            indice.insert(chave, l.Valor);
            anoDaLinha.insert(chave, l.Num_Ano);
        }
    }
}

}  // namespace

void TValoresCalculados::SetOrcamento(std::unique_ptr<IOrcamentoMunicipio> Orcamento)
{
    FOrcamento = std::move(Orcamento);
    // Resetting the flag and emptying both tables makes the next look-up index the new source; a
    // null source leaves every look-up at 0.
    FOrcamentoIndexado = false;
    FReceitasOrcadas.clear();
    FDespesasOrcadas.clear();
}

void TValoresCalculados::IndexaOrcamento()
{
    if (FOrcamentoIndexado)
        return;
    FOrcamentoIndexado = true;
    if (!FOrcamento)
        return;
    // The year is taken at the moment of indexing, so a later change of the tree's year does not
    // reorder rows already chosen.
    const int ano = FArvore ? FArvore->Num_Ano() : 0;
    Indexa(FOrcamento->ReceitasOrcadas(), ano, FReceitasOrcadas);
    Indexa(FOrcamento->DespesasOrcadas(), ano, FDespesasOrcadas);
}

TMoeda TValoresCalculados::GetValorContaReceitaOrcada(const QString &CodExibConta)
{
    IndexaOrcamento();
    // State and municipality are taken from the tree on each look-up, unlike the index. A key
    // without a row yields the hash's default, a zero amount.
    const int uf = FArvore ? FArvore->Cod_UF() : 0, muni = FArvore ? FArvore->Cod_Muni() : 0;
    return FReceitasOrcadas.value(ChaveOrcamento(uf, muni, CodExibConta, QStringLiteral("RO")));
}

TMoeda TValoresCalculados::GetValorContaDespesaOrcada(const QString &CodSubFuncao)
{
    IndexaOrcamento();
    const int uf = FArvore ? FArvore->Cod_UF() : 0, muni = FArvore ? FArvore->Cod_Muni() : 0;
    return FDespesasOrcadas.value(ChaveOrcamento(uf, muni, CodSubFuncao, QStringLiteral("DO")));
}

TMoeda TValoresCalculados::GetValorConta(const TPasta *Pasta, int IndColu, const QString &Cod_Exib) const
{
    return Pasta ? TOperadorArvore::Item(*Pasta, Cod_Exib, IndColu) : TMoeda();
}

// ---------------------------------------------------------------------------
// Indicators

namespace {

// What CalculaIndicadores fills in: code and value, nothing at all, the code alone, or code and
// value with column "FB" in place of the indicator column.
enum class TGuarda { Valor, EmBranco, SoCodigo, ColunaFB };

// The two identifiers differ only for "1.2" (217 and 132) and "1.3" (218 and 133), so a change to
// either formula must consider both ways of reading the indicator.
struct TIndicadorDef {
    const char *Codigo;
    int Id;          // identifier stored by CalculaIndicadores
    int IdLeitura;   // identifier read by GetIndicador
    TGuarda Guarda;
};

// Positions 1 to 46.
constexpr std::array<TIndicadorDef, TValorIndicadores::Total> Indicadores{{
    {"1.1", 216, 216, TGuarda::Valor},   {"1.2", 217, 132, TGuarda::Valor},
    {"1.3", 218, 133, TGuarda::Valor},   {"1.4", 219, 219, TGuarda::Valor},
    {"2.1", 220, 220, TGuarda::Valor},   {"2.2", 221, 221, TGuarda::Valor},
    {"2.3", 222, 222, TGuarda::Valor},   {"2.4", 223, 223, TGuarda::Valor},
    {"2.5", 224, 224, TGuarda::Valor},   {"2.6", 225, 225, TGuarda::Valor},
    {"2.7", 226, 226, TGuarda::Valor},   {"2.8", 227, 227, TGuarda::Valor},
    {"2.9", 228, 228, TGuarda::Valor},   {"2.10", 229, 229, TGuarda::Valor},
    {"2.11", 230, 230, TGuarda::Valor},  {"2.12", 231, 231, TGuarda::Valor},
    {"2.13", 232, 232, TGuarda::EmBranco}, {"2.14", 233, 233, TGuarda::EmBranco},
    {"3.1", 234, 234, TGuarda::Valor},   {"3.2", 235, 235, TGuarda::Valor},
    {"3.3", 236, 236, TGuarda::EmBranco}, {"3.4", 237, 237, TGuarda::EmBranco},
    {"3.5", 238, 238, TGuarda::Valor},   {"3.6", 239, 239, TGuarda::Valor},
    {"4.1", 240, 240, TGuarda::Valor},   {"4.2", 241, 241, TGuarda::Valor},
    {"4.3", 242, 242, TGuarda::Valor},   {"4.4", 243, 243, TGuarda::Valor},
    {"4.5", 244, 244, TGuarda::Valor},   {"4.6", 245, 245, TGuarda::Valor},
    {"4.7", 246, 246, TGuarda::Valor},   {"4.8", 247, 247, TGuarda::Valor},
    {"4.9", 248, 248, TGuarda::Valor},   {"4.10", 249, 249, TGuarda::Valor},
    {"4.11", 250, 250, TGuarda::Valor},  {"4.12", 251, 251, TGuarda::Valor},
    {"4.13", 252, 252, TGuarda::SoCodigo}, {"4.14", 253, 253, TGuarda::Valor},
    {"4.15", 254, 254, TGuarda::Valor},  {"5.1", 255, 255, TGuarda::EmBranco},
    {"5.2", 256, 256, TGuarda::EmBranco}, {"6.1", 257, 257, TGuarda::Valor},
    {"6.2", 258, 258, TGuarda::Valor},   {"6.3", 259, 259, TGuarda::Valor},
    {"7.1", 260, 260, TGuarda::Valor},   {"7.2", 261, 261, TGuarda::ColunaFB},
}};

}  // namespace

QString TValoresCalculados::ColunaIndicadores() const
{
    // Any missing link in the settings counts as not being the last period, which gives "DL".
    const TConfiguracaoSistema *config = FArvore ? FArvore->ConfiguracaoSistema : nullptr;
    const bool ultimo = config && config->AnoPeriodo && config->AnoPeriodo->UltimoPeriodoAno;
    return ultimo ? QStringLiteral("DE") : QStringLiteral("DL");
}

TValorIndicadores TValoresCalculados::CalculaIndicadores()
{
    // Done before the first read so that the formulas find the folders in place. Without a tree,
    // the folders set earlier remain.
    if (FArvore) {
        SetPastaConsolReceita(FArvore->GetPastaConsolidada(QStringLiteral("R")));
        SetPastaConsolDespesa(FArvore->GetPastaConsolidada(QStringLiteral("D")));
    }
    TValorIndicadores r;
    const QString coluna = ColunaIndicadores();
    // Puts all the reads below in one round, so dependencies shared between indicators are
    // computed once; otherwise each GetValor would start over.
    TLote lote(*this);
    for (int i = 0; i < TValorIndicadores::Total; ++i) {
        const TIndicadorDef &d = Indicadores[std::size_t(i)];
        // The result counts from 1 and the table from 0: entry 0, "1.1", goes to r[1], and entry
        // 45, "7.2", to r[46].
        TIndicador &ind = r[i + 1];
        switch (d.Guarda) {
        case TGuarda::EmBranco:
            break;
        case TGuarda::SoCodigo:
            ind.Cod_Exib = QString::fromLatin1(d.Codigo);
            break;
        case TGuarda::Valor:
            ind.Cod_Exib = QString::fromLatin1(d.Codigo);
            ind.Valor = GetValor(d.Id, coluna);
            break;
        case TGuarda::ColunaFB:
            ind.Cod_Exib = QString::fromLatin1(d.Codigo);
            ind.Valor = GetValor(d.Id, QStringLiteral("FB"));
            break;
        }
    }
    return r;
}

TMoeda TValoresCalculados::GetIndicador(const QString &Cod_Exib)
{
    // The code must match exactly. Guarda is not consulted, so "2.13" reads identifier 232 here
    // although CalculaIndicadores leaves that position blank.
    for (const TIndicadorDef &d : Indicadores)
        if (Cod_Exib == QLatin1String(d.Codigo))
            return GetValor(d.IdLeitura, ColunaIndicadores());
    return {};
}
