/*
 * Keeps pay records in twelve monthly lists with running totals, and converts a record to and from
 * text fields. A list's Add installs a handler on the record; MudaValor calls it with the old and
 * new states, and the list corrects its totals by the difference. The control object picks the
 * list from the record's month and sums totals over chosen months. TCentralDados asks it for the
 * totals of the configured period. One shared TCentralDados is held for the program, and it must
 * be set through DefineInstanciaCentralDados before InstanciaCentralDados returns anything but
 * null.
 */
#include "model/cRemuneracaoProfissional.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "model/cArquivoTexto.h"
#include "model/cLinhaTexto.h"

#include "model/cArvore.h"

#include <QFileInfo>

namespace {

const QString TituloRemuneracao = QStringLiteral("Remuneração dos Profissionais de Educação");
const QString NomeControle = QStringLiteral("Remuneracao_Profissional");
const QString MensagemMesInvalido = QStringLiteral("TControlListaRemuneracaoProfissional.Add: Mês inválido.");
const QString MensagemIndiceLista = QStringLiteral("Índice de lista fora dos limites (%1).");

// The holder is created on the first call and stays null until an instance is defined.
std::unique_ptr<TCentralDados> &Instancia()
{
    static std::unique_ptr<TCentralDados> instancia;
    return instancia;
}

// Shortest decimal form of an amount: 1234.5 -> "1234,5", 0 -> "0".
QString TextoValorCurto(TMoeda valor, QChar separadorDecimal)
{
    QString t = valor.Texto(TMoeda::Casas, separadorDecimal);
    const qsizetype sep = t.indexOf(separadorDecimal);
    if (sep >= 0) {
        qsizetype fim = t.size();
        // Stops just after the separator, so zeros of the whole part are never cut: "100,00"
        // shrinks to "100," and then, with the separator dropped, to "100".
        while (fim > sep + 1 && t[fim - 1] == u'0')
            --fim;
        if (fim == sep + 1)
            fim = sep;
        t.truncate(fim);
    }
    return t;
}

} // namespace

// ---------------------------------------------------------------------------

void TRemuneracaoProfissional::SetIdEscola(const QString &valor)
{
    // Pads the number to eight digits: "123" becomes "00000123". Empty or non-numeric text becomes
    // eight zeros, and a longer number is kept whole.
    bool ok = false;
    const qlonglong numero = valor.trimmed().toLongLong(&ok);
    FidEscola = ok ? QStringLiteral("%1").arg(numero, 8, 10, QChar(u'0')) : QStringLiteral("00000000");
}

void TRemuneracaoProfissional::MudaValor(TMoeda TRemuneracaoProfissional::*campo, TMoeda valor)
{
    // With no handler, or with an unchanged value, the field is simply assigned and nobody is
    // told.
    if (FOnChange && this->*campo != valor) {
        // The old state must be copied before the assignment, because the handler subtracts it
        // from the totals. The copy carries no handler of its own, since CopyTo leaves that out.
        TRemuneracaoProfissional anterior;
        CopyTo(&anterior);
        this->*campo = valor;
        FOnChange(this, &anterior);
    } else {
        this->*campo = valor;
    }
}

// Writes the fields directly, so the target's handler is not called: totals of a list holding the
// target would not follow. The handler itself is not copied.
void TRemuneracaoProfissional::CopyTo(TRemuneracaoProfissional *outro) const
{
    if (!outro)
        return;
    outro->Fid = Fid;
    outro->Fmes = Fmes;
    outro->Fcpf = Fcpf;
    outro->Fnome = Fnome;
    outro->FidEscola = FidEscola;
    outro->FnomeEscola = FnomeEscola;
    outro->FcargaHoraria = FcargaHoraria;
    outro->FidTipoCategoria = FidTipoCategoria;
    outro->FtipoCategoria = FtipoCategoria;
    outro->FidCategoria = FidCategoria;
    outro->Fcategoria = Fcategoria;
    outro->idSituacao = idSituacao;
    outro->situacao = situacao;
    outro->FvencimentoBase = FvencimentoBase;
    outro->FvencimentoFUNDEB60 = FvencimentoFUNDEB60;
    outro->FvencimentoFUNDEB40 = FvencimentoFUNDEB40;
    outro->FvencimentoOutros = FvencimentoOutros;
    outro->FvencimentoTotal = FvencimentoTotal;
}

// Unlike CopyTo, goes through the setters, so the school code passes through the padding of
// SetIdEscola again.
void TRemuneracaoProfissional::CopyFrom(const TRemuneracaoProfissional *outro)
{
    if (!outro)
        return;
    SetId(outro->Fid);
    SetMes(outro->Fmes);
    SetCpf(outro->Fcpf);
    SetNome(outro->Fnome);
    SetIdEscola(outro->FidEscola);
    SetNomeEscola(outro->FnomeEscola);
    SetCargaHoraria(outro->FcargaHoraria);
    SetIdTipoCategoria(outro->FidTipoCategoria);
    SetTipoCategoria(outro->FtipoCategoria);
    SetIdCategoria(outro->FidCategoria);
    SetCategoria(outro->Fcategoria);
    idSituacao = outro->idSituacao;
    situacao = outro->situacao;
    SetVencimentoBase(outro->FvencimentoBase);
    SetVencimentoFUNDEB60(outro->FvencimentoFUNDEB60);
    SetVencimentoFUNDEB40(outro->FvencimentoFUNDEB40);
    SetVencimentoOutros(outro->FvencimentoOutros);
    SetVencimentoTotal(outro->FvencimentoTotal);
}

// The order is a contract with LeCamposTexto, which reads by position: 0 to 12 are the identifying
// fields and 13 to 17 the amounts. A field moved here must be moved there too.
QStringList TRemuneracaoProfissional::CamposTexto() const
{
    const QChar sep = FormatoNumerico().SeparadorDecimal;
    return {QString::number(Fid), Fmes, Fcpf, Fnome, FidEscola, FnomeEscola, FcargaHoraria,
            FidTipoCategoria, FtipoCategoria, FidCategoria, Fcategoria, idSituacao, situacao,
            TextoValorCurto(FvencimentoBase, sep), TextoValorCurto(FvencimentoFUNDEB60, sep),
            TextoValorCurto(FvencimentoFUNDEB40, sep), TextoValorCurto(FvencimentoOutros, sep),
            TextoValorCurto(FvencimentoTotal, sep)};
}

// Everything that can fail is checked before the first setter, so false leaves the record as it
// was. The leading "I" written by LinhaTexto must be removed by the caller, or field 0 is not a
// number and the read fails. Fields beyond the 18th are ignored.
bool TRemuneracaoProfissional::LeCamposTexto(const QStringList &campos)
{
    if (campos.size() < 18)
        return false;
    bool ok = false;
    const int numero = campos[0].trimmed().toInt(&ok);
    if (!ok)
        return false;
    std::array<TMoeda, 5> valores;
    for (std::size_t i = 0; i < valores.size(); ++i) {
        // Amount i sits at field 13 + i, so the last one, i = 4, is field 17. The separator is the
        // one in force at reading time, so text written under another one may not be read the same
        // way.
        const auto v = TMoeda::Le(campos[qsizetype(13 + i)].trimmed(), FormatoNumerico().SeparadorDecimal);
        if (!v)
            return false;
        valores[i] = *v;
    }
    SetId(numero);
    SetMes(campos[1]);
    SetCpf(campos[2]);
    SetNome(campos[3]);
    SetIdEscola(campos[4]);
    SetNomeEscola(campos[5]);
    SetCargaHoraria(campos[6]);
    SetIdTipoCategoria(campos[7]);
    SetTipoCategoria(campos[8]);
    SetIdCategoria(campos[9]);
    SetCategoria(campos[10]);
    idSituacao = campos[11];
    situacao = campos[12];
    SetVencimentoBase(valores[0]);
    SetVencimentoFUNDEB60(valores[1]);
    SetVencimentoFUNDEB40(valores[2]);
    SetVencimentoOutros(valores[3]);
    SetVencimentoTotal(valores[4]);
    return true;
}

QString TRemuneracaoProfissional::LinhaTexto() const
{
    // The "I" marks the line's kind; the spreadsheet import skips lines marked so.
    return JuntaCamposTexto(QStringList{QStringLiteral("I")} + CamposTexto());
}

bool TRemuneracaoProfissional::ExportaParaArquivo(const QString &NomeArquivo, TFileExistWriteAction FileExistWriteAction,
                                                  bool ImprimeTitulo) const
{
    QStringList linhas;
    if (ImprimeTitulo)
        linhas << LinhaTituloTexto({TituloRemuneracao});
    linhas << LinhaTexto();
    // A write reported as successful still gives false when the file is not there afterwards.
    return GravaLinhasTexto(NomeArquivo, FileExistWriteAction, linhas) && QFileInfo::exists(NomeArquivo);
}

// ---------------------------------------------------------------------------

TListaRemuneracaoProfissional::TListaRemuneracaoProfissional(int mes, TControlListaRemuneracaoProfissional *owner,
                                                             TListaRemuneracaoProfissional *mesAnterior)
    : FMes(mes), FOwner(owner), FMesAnterior(mesAnterior)
{
}

TListaRemuneracaoProfissional::~TListaRemuneracaoProfissional() = default;

// Adds the record's amounts with sinal 1 and takes them out with -1. The general total sums each
// record's own total amount; it is not worked out from the other four.
void TListaRemuneracaoProfissional::Soma(const TRemuneracaoProfissional &r, int sinal)
{
    FtotalRemuneracao += r.vencimentoBase() * sinal;
    FtotalVencimento60 += r.vencimentoFUNDEB60() * sinal;
    FtotalVencimento40 += r.vencimentoFUNDEB40() * sinal;
    FtotalOutros += r.vencimentoOutros() * sinal;
    FtotalGeral += r.vencimentoTotal() * sinal;
}

// Takes ownership and returns the new record's index, or -1 for null, so the list holds no null
// entries.
int TListaRemuneracaoProfissional::Add(std::unique_ptr<TRemuneracaoProfissional> AObject)
{
    if (!AObject)
        return -1;
    // Replaces the record's whole contribution: with a base total of 1000, a change from 300 to
    // 350 gives 1000 - 300 + 350 = 1050. The handler captures this list's address, so the list
    // must not move while it holds records.
    AObject->SetOnChangeEVent([this](const TRemuneracaoProfissional *novo, const TRemuneracaoProfissional *antigo) {
        if (antigo)
            Soma(*antigo, -1);
        if (novo)
            Soma(*novo, 1);
    });
    Soma(*AObject, 1);
    FLista.push_back(std::move(AObject));
    return Count() - 1;
}

// Compares addresses, not contents: an equal copy of a record is not found, and null gives -1.
int TListaRemuneracaoProfissional::IndexOf(const TRemuneracaoProfissional *AObject) const
{
    for (int i = 0; i < Count(); ++i)
        if (FLista[std::size_t(i)].get() == AObject)
            return i;
    return -1;
}

int TListaRemuneracaoProfissional::Remove(TRemuneracaoProfissional *AObject)
{
    const int indice = IndexOf(AObject);
    if (indice < 0)
        return -1;
    // Must come before the erase, which destroys the record and leaves AObject dangling. Later
    // records then move down one index.
    Soma(*AObject, -1);
    FLista.erase(FLista.begin() + indice);
    return indice;
}

void TListaRemuneracaoProfissional::Clear()
{
    // Totals are reset directly instead of subtracting record by record. Pointers obtained from
    // GetItem are invalid after the lists are emptied.
    FtotalGeral = FtotalVencimento60 = FtotalVencimento40 = FtotalRemuneracao = FtotalOutros = TMoeda();
    FLista.clear();
}

TRemuneracaoProfissional *TListaRemuneracaoProfissional::GetItem(int Index) const
{
    // An index out of range gives null here, whereas a month out of range in GetItemList raises.
    return (Index >= 0 && Index < Count()) ? FLista[std::size_t(Index)].get() : nullptr;
}

// ---------------------------------------------------------------------------

TControlListaRemuneracaoProfissional::TControlListaRemuneracaoProfissional() : FName()
{
    // Each list is given the one of the month before; January gets null. Month m is stored at
    // position m - 1.
    TListaRemuneracaoProfissional *anterior = nullptr;
    for (int m = 1; m <= 12; ++m) {
        FMeses[std::size_t(m - 1)] = std::make_unique<TListaRemuneracaoProfissional>(m, this, anterior);
        anterior = FMeses[std::size_t(m - 1)].get();
    }
}

TControlListaRemuneracaoProfissional::~TControlListaRemuneracaoProfissional() = default;

int TControlListaRemuneracaoProfissional::Add(std::unique_ptr<TRemuneracaoProfissional> AObject)
{
    if (!AObject)
        return -1;
    bool ok = false;
    // The month text decides the list, so "03" goes to March. Text that is not a number counts as
    // 0 and raises here, while 13 or -1 raises in GetItemList. Either way the record is destroyed
    // with the argument, as ownership was already handed over.
    int mes = AObject->mes().trimmed().toInt(&ok);
    if (!ok)
        mes = 0;
    if (mes == 0)
        throw EErro(MensagemMesInvalido);
    return GetItemList(mes)->Add(std::move(AObject));
}

TListaRemuneracaoProfissional *TControlListaRemuneracaoProfissional::GetItemList(int IndexMes) const
{
    if (IndexMes < 1 || IndexMes > 12)
        LancaErro(MensagemIndiceLista, IndexMes - 1);
    return FMeses[std::size_t(IndexMes - 1)].get();
}

TRemuneracaoProfissional *TControlListaRemuneracaoProfissional::GetItem(int mes, int Index) const
{
    return GetItemList(mes)->GetItem(Index);
}

void TControlListaRemuneracaoProfissional::Clear()
{
    for (auto &lista : FMeses)
        lista->Clear();
}

void TControlListaRemuneracaoProfissional::Clear(const std::vector<int> &ListaMesesPeriodo)
{
    // Months outside 1 to 12 are passed over here instead of raising.
    for (int mes : ListaMesesPeriodo)
        if (mes >= 1 && mes <= 12)
            FMeses[std::size_t(mes - 1)]->Clear();
}

// Calls the given total getter on each listed month. A repeated month counts again: {1, 1, 13}
// adds January twice and ignores 13.
TMoeda TControlListaRemuneracaoProfissional::Soma(TTotal total, const std::vector<int> &meses) const
{
    TMoeda soma;
    for (int mes : meses)
        if (mes >= 1 && mes <= 12)
            soma += (FMeses[std::size_t(mes - 1)].get()->*total)();
    return soma;
}

TMoeda TControlListaRemuneracaoProfissional::SomaAte(TTotal total, int CountMesFim) const
{
    TMoeda soma;
    // A limit of 0 or less gives zero, and one above 12 stops at December.
    for (int mes = 1; mes <= CountMesFim && mes <= 12; ++mes)
        soma += (FMeses[std::size_t(mes - 1)].get()->*total)();
    return soma;
}

// Defines three overloads for each total: the whole year, a list of months, and January up to a
// given month. The argument's type matters: the number 3 sums January to March, but a vector
// holding 3 gives March alone.
#define ORVAK_TOTAIS(Nome, campo)                                                                        \
    TMoeda TControlListaRemuneracaoProfissional::Nome() const { return SomaAte(&TListaRemuneracaoProfissional::campo, 12); } \
    TMoeda TControlListaRemuneracaoProfissional::Nome(const std::vector<int> &meses) const                \
    {                                                                                                    \
        return Soma(&TListaRemuneracaoProfissional::campo, meses);                                       \
    }                                                                                                    \
    TMoeda TControlListaRemuneracaoProfissional::Nome(int CountMesFim) const                             \
    {                                                                                                    \
        return SomaAte(&TListaRemuneracaoProfissional::campo, CountMesFim);                              \
    }

ORVAK_TOTAIS(GetTotalRemuneracao, totalRemuneracao)
ORVAK_TOTAIS(GetTotalVencimento60, totalVencimento60)
ORVAK_TOTAIS(GetTotalVencimento40, totalVencimento40)
ORVAK_TOTAIS(GetTotalOutros, totalOutros)
ORVAK_TOTAIS(GetTotalGeral, totalGeral)
#undef ORVAK_TOTAIS

// ---------------------------------------------------------------------------

TCentralDados::TCentralDados(TArvore *AArvore)
    : FArvore(AArvore), FLista(std::make_unique<TControlListaRemuneracaoProfissional>())
{
    FLista->SetName(NomeControle);
}

TCentralDados::~TCentralDados() = default;

TListaRemuneracaoProfissional *TCentralDados::GetListaRemuneracoesProfissionais(int Mes) const
{
    return FLista->GetItemList(Mes);
}

TMoeda TCentralDados::GetValor_FUNDEB_40_Total(const std::vector<int> &ListaMesesPeriodo) const
{
    return FLista->GetTotalVencimento40(ListaMesesPeriodo);
}

TMoeda TCentralDados::GetValor_FUNDEB_60_Total(const std::vector<int> &ListaMesesPeriodo) const
{
    return FLista->GetTotalVencimento60(ListaMesesPeriodo);
}

namespace {

// An absent tree, configuration or period gives an empty list, and the totals built on it are then
// zero.
std::vector<int> MesesPeriodo(const TArvore *arvore)
{
    if (!arvore || !arvore->ConfiguracaoSistema || !arvore->ConfiguracaoSistema->AnoPeriodo)
        return {};
    return arvore->ConfiguracaoSistema->AnoPeriodo->ListaMesesPeriodo;
}

} // namespace

TMoeda TCentralDados::GetValor_FUNDEB_40_Total() const
{
    // The period is looked up on each call, so a change in the configuration shows in the next
    // total.
    return GetValor_FUNDEB_40_Total(MesesPeriodo(FArvore));
}

TMoeda TCentralDados::GetValor_FUNDEB_60_Total() const
{
    return GetValor_FUNDEB_60_Total(MesesPeriodo(FArvore));
}

void TCentralDados::Clear()
{
    FLista->Clear();
}

// The caller gets a pointer it does not own.
TCentralDados *InstanciaCentralDados()
{
    return Instancia().get();
}

void DefineInstanciaCentralDados(std::unique_ptr<TCentralDados> central)
{
    // Assigning destroys the previous instance, so pointers to it or to its lists must not be used
    // afterwards. Passing null leaves no instance.
    Instancia() = std::move(central);
}
