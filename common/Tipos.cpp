/*
 * Builds period descriptions and month lists, and implements the owning lists of an entity's
 * reference data along with their searches. Each stored item supplies a text key through Chave,
 * which the list template takes once, at insertion. Searches do not use that key: they walk the
 * items in order and compare fields, so the first match wins and list order matters when items are
 * alike. Lookups that return a reference answer a miss with a shared empty object, while the
 * yes/no searches turn the found pointer into a bool.
 */
#include "common/Tipos.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"

namespace {

// The ok flag is what separates a real 0 from a failed parse, since toInt returns 0 for both;
// without it "abc" would find an item with id 0.
int CodigoInteiro(const QString &codigo)
{
    bool ok = false;
    const int v = codigo.toInt(&ok);
    if (!ok)
        throw EConversao(QStringLiteral("'%1' não é um valor inteiro válido.").arg(codigo));
    return v;
}

// One default-built object per type, living until the program ends, so a lookup can return it by
// reference. Every miss for that type yields the same object, so callers can't tell misses apart
// by address.
template <typename T>
const T &Vazio()
{
    static const T vazio;
    return vazio;
}

}  // namespace

// A Tipo other than A, S or B leaves the description empty, the month list empty and
// UltimoPeriodoAno false.
TAnoPeriodo::TAnoPeriodo(int Ano, int Periodo, const QString &Tipo_) : Tipo(Tipo_), FAno(Ano), FPeriodo(Periodo)
{
    if (Tipo == u"A") {
        UltimoPeriodoAno = Periodo == 1;
        DescricaoPeriodo = QStringLiteral("Anual");
        for (int m = 1; m <= 12; ++m)
            ListaMesesPeriodo.push_back(m);
    } else if (Tipo == u"S") {
        UltimoPeriodoAno = Periodo == 2;
        DescricaoPeriodo = QStringLiteral("Semestral");
        // Period 2 gives months 7 to 12; any other period number gives 1 to 6.
        const int primeiro = UltimoPeriodoAno ? 7 : 1;
        for (int m = primeiro; m < primeiro + 6; ++m)
            ListaMesesPeriodo.push_back(m);
    } else if (Tipo == u"B") {
        UltimoPeriodoAno = Periodo == 6;
        DescricaoPeriodo = QStringLiteral("Bimestre");
        // Period 3 gives months 5 and 6. Out of range, the list still has two entries, but both
        // are 0, which is no month.
        if (Periodo >= 1 && Periodo <= 6)
            ListaMesesPeriodo = {2 * Periodo - 1, 2 * Periodo};
        else
            ListaMesesPeriodo = {0, 0};
    }
}

// The last format serves S and any unrecognised Tipo. Only the B text shows the period number.
QString TAnoPeriodo::DescricaoAnoPeriodo() const
{
    if (Tipo == u"B")
        return QStringLiteral("%1º %2/%3").arg(FPeriodo).arg(DescricaoPeriodo).arg(FAno);
    if (Tipo == u"A")
        return QStringLiteral("%1/%2").arg(DescricaoPeriodo).arg(FAno);
    return QStringLiteral("%1 %2").arg(FAno).arg(DescricaoPeriodo);
}

TConfiguracaoSistema::TConfiguracaoSistema(int Ano, int Periodo, const QString &Tipo_, const QString &Declaracao_)
    : AnoPeriodo(std::make_unique<TAnoPeriodo>(Ano, Periodo, Tipo_)), Declaracao(Declaracao_)
{
}

// The pointer refers into the vector's own storage, so a later Adiciona or Limpa can invalidate
// it.
const TCriticaRemuneracao *TCriticasRemuneracao::Get(int Index) const
{
    return (Index >= 0 && Index < Total()) ? &FItens[std::size_t(Index)] : nullptr;
}

TConfiguracaoDeclaracao::TConfiguracaoDeclaracao() : EnteFederado(std::make_unique<TEnteFederado>()) {}

// Defined here because the header only forward-declares TEnteFederado before this class, and
// unique_ptr needs the complete type to delete it.
TConfiguracaoDeclaracao::~TConfiguracaoDeclaracao() = default;

QString TCriticaInibida::Chave() const
{
    return QStringLiteral("%1-%2").arg(Num_Crit).arg(Num_Cond);
}

QString TDesbloqueioLinha::Chave() const
{
    // CodExib and the value go in through a single arg call, which replaces both places at once;
    // chained calls would let a "%7" inside CodExib be taken for the value's place.
    return QStringLiteral("%1-%2-%3-%4-%5-%6-%7")
        .arg(CodPast)
        .arg(CodItem)
        .arg(NuOrdem)
        .arg(NumNive)
        .arg(CodItemPai)
        .arg(CodExib, TextoCurtoValor(Valor));
}

QString TItemDescrito::Chave() const
{
    return QStringLiteral("%1-%2").arg(id).arg(descricao);
}

QString TEscola::Chave() const
{
    return QStringLiteral("%1-%2").arg(id).arg(Nome);
}

QString TContaVinculada::Chave() const
{
    return contaSTN + u'-' + CodExib;
}

QString TFiltrosMatriz::Chave() const
{
    return QString::number(numero) + u'-' + Tipo;
}

// Two items count as equal on year, period, rule and condition alone; UF and CodMuni take no part.
// A refused item is freed on return, so the caller must not keep a raw pointer to it.
int TListaCriticaInibida::Insere(int Index, std::unique_ptr<TCriticaInibida> item)
{
    if (!item)
        return -1;
    const bool podeRepetir = item->Num_Crit == 530 && item->Num_Cond == 1;
    if (!podeRepetir) {
        const TCriticaInibida &n = *item;
        if (Procura([&](const TCriticaInibida &c) {
                return c.Num_Ano == n.Num_Ano && c.Num_Peri == n.Num_Peri && c.Num_Crit == n.Num_Crit
                    && c.Num_Cond == n.Num_Cond;
            }))
            return -1;
    }
    // Set before the move, after which item no longer points to the object.
    item->AOwner = this;
    return InsereItem(Index, std::move(item));
}

// Matches whatever the year, period or entity of the stored item.
bool TListaCriticaInibida::Inibida(int _Num_Crit, int _Num_Cond) const
{
    return Procura([&](const TCriticaInibida &c) { return c.Num_Crit == _Num_Crit && c.Num_Cond == _Num_Cond; });
}

bool TListaCriticaInibida::InibidaAnoAnterior(int _Num_Crit, int _Num_Cond, int _Num_Ano, int _UF, int _CodMuni) const
{
    return Procura([&](const TCriticaInibida &c) {
        return c.Num_Crit == _Num_Crit && c.Num_Cond == _Num_Cond && c.UF == _UF && c.CodMuni == _CodMuni
            && c.Num_Ano == _Num_Ano;
    });
}

// The year is an upper bound that includes itself: asked for 2019, items of 2018 and 2019 match
// and one of 2020 does not.
bool TListaCriticaInibida::InibidaAlgumAnoAnterior(int _Num_Crit, int _Num_Cond, int _Num_Ano, int _UF,
                                                   int _CodMuni) const
{
    return Procura([&](const TCriticaInibida &c) {
        return c.Num_Crit == _Num_Crit && c.Num_Cond == _Num_Cond && c.UF == _UF && c.CodMuni == _CodMuni
            && c.Num_Ano <= _Num_Ano;
    });
}

// Unlike the list of inhibited findings, this one accepts repeated items.
int TListaDesbloqueioLinha::Insere(int Index, std::unique_ptr<TDesbloqueioLinha> item)
{
    if (!item)
        return -1;
    item->AOwner = this;
    return InsereItem(Index, std::move(item));
}

namespace {
// Compares the same seven fields that form the item's key. The value is among them, so an unlock
// stops matching once the line's amount changes.
bool MesmaLinha(const TDesbloqueioLinha &d, int codPast, int codItem, int nuOrdem, int numNive, int codItemPai,
                const QString &codExib, TMoeda valor)
{
    return d.CodPast == codPast && d.CodItem == codItem && d.NuOrdem == nuOrdem && d.NumNive == numNive
        && d.CodItemPai == codItemPai && d.CodExib == codExib && d.Valor == valor;
}
}  // namespace

bool TListaDesbloqueioLinha::Desbloqueio(int _CodPast, int _CodItem, int _NuOrdem, int _NumNive, int _CodItemPai,
                                         const QString &_CodExib, TMoeda _Valor) const
{
    return Procura([&](const TDesbloqueioLinha &d) {
        return MesmaLinha(d, _CodPast, _CodItem, _NuOrdem, _NumNive, _CodItemPai, _CodExib, _Valor);
    });
}

// Adds the entity and exactly the given year to the line comparison; the period is not compared.
bool TListaDesbloqueioLinha::DesbloqueioAnoAnterior(int _CodPast, int _CodItem, int _NuOrdem, int _NumNive,
                                                    int _CodItemPai, int _Num_Ano, int _UF, int _CodMuni,
                                                    const QString &_CodExib, TMoeda _Valor) const
{
    return Procura([&](const TDesbloqueioLinha &d) {
        return MesmaLinha(d, _CodPast, _CodItem, _NuOrdem, _NumNive, _CodItemPai, _CodExib, _Valor) && d.UF == _UF
            && d.CodMuni == _CodMuni && d.Num_Ano == _Num_Ano;
    });
}

// As above, but any year up to and including _Num_Ano matches.
bool TListaDesbloqueioLinha::DesbloqueioAlgumAnoAnterior(int _CodPast, int _CodItem, int _NuOrdem, int _NumNive,
                                                         int _CodItemPai, int _Num_Ano, int _UF, int _CodMuni,
                                                         const QString &_CodExib, TMoeda _Valor) const
{
    return Procura([&](const TDesbloqueioLinha &d) {
        return MesmaLinha(d, _CodPast, _CodItem, _NuOrdem, _NumNive, _CodItemPai, _CodExib, _Valor) && d.UF == _UF
            && d.CodMuni == _CodMuni && d.Num_Ano <= _Num_Ano;
    });
}

namespace {
// The empty code must be handled first, because CodigoInteiro would raise on it. Comparison is by
// number, so "07" finds id 7. A found reference belongs to the list and lasts only while the item
// stays there.
template <typename T, typename Lista>
const T &PorCodigo(const Lista &lista, const QString &codigo)
{
    if (codigo.isEmpty())
        return Vazio<T>();
    const int id = CodigoInteiro(codigo);
    for (int i = 0; i < lista.Count(); ++i)
        if (lista.Item(i)->id == id)
            return *lista.Item(i);
    return Vazio<T>();
}
}  // namespace

const TTipoCategoria &TListaTipoCategoria::GetTipoCategoria(const QString &Codigo) const
{
    return PorCodigo<TTipoCategoria>(*this, Codigo);
}

const TCategoria &TListaCategoria::GetCategoria(const QString &Codigo) const
{
    return PorCodigo<TCategoria>(*this, Codigo);
}

const TEscola &TListaEscolas::GetEscola(const QString &Codigo) const
{
    return PorCodigo<TEscola>(*this, Codigo);
}

const TSituacao &TListaSituacoes::GetSituacao(const QString &Codigo) const
{
    return PorCodigo<TSituacao>(*this, Codigo);
}

bool TListaFiltroMatriz::ExisteFiltro(int numero) const
{
    return Procura([&](const TFiltrosMatriz &f) { return f.numero == numero; });
}

// Tipo is ignored here, so among filters differing only in Tipo the earliest in the list is
// returned; GetFiltroMatriz tells them apart.
const TFiltrosMatriz &TListaFiltroMatriz::GetContaContabil(int numero, const QString &informacao) const
{
    const TFiltrosMatriz *f =
        Procura([&](const TFiltrosMatriz &x) { return x.numero == numero && x.informacao == informacao; });
    return f ? *f : Vazio<TFiltrosMatriz>();
}

const TFiltrosMatriz &TListaFiltroMatriz::GetFiltroMatriz(int numero, const QString &Tipo, const QString &informacao) const
{
    const TFiltrosMatriz *f = Procura(
        [&](const TFiltrosMatriz &x) { return x.numero == numero && x.Tipo == Tipo && x.informacao == informacao; });
    return f ? *f : Vazio<TFiltrosMatriz>();
}

const TContaVinculada &TListaContaVinculada::GetContaVinculada(const QString &contaSTN) const
{
    const TContaVinculada *c = Procura([&](const TContaVinculada &x) { return x.contaSTN == contaSTN; });
    return c ? *c : Vazio<TContaVinculada>();
}

// Creates all eight lists empty, so they can be used without a null check until someone resets or
// moves one out.
TDadosEnteFederado::TDadosEnteFederado()
    : CriticasInibidas(std::make_unique<TListaCriticaInibida>()),
      ListaDesbloqueioLinha(std::make_unique<TListaDesbloqueioLinha>()),
      ListaEscolas(std::make_unique<TListaEscolas>()),
      ListaCategorias(std::make_unique<TListaCategoria>()),
      ListaTipoCategoria(std::make_unique<TListaTipoCategoria>()),
      ListaSituacoes(std::make_unique<TListaSituacoes>()),
      ListaFiltrosMatriz(std::make_unique<TListaFiltroMatriz>()),
      ListaContasVinculadas(std::make_unique<TListaContaVinculada>())
{
}

TDadosEnteFederado::~TDadosEnteFederado() = default;

// Creating the entity also creates its data and lists, so a new TConfiguracaoDeclaracao already
// holds the whole chain.
TEnteFederado::TEnteFederado() : Dados(std::make_unique<TDadosEnteFederado>()) {}

TEnteFederado::~TEnteFederado() = default;
