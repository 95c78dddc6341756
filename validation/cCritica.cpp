/*
 * Holds the results of a verification and the rule rows behind them. A group owns its findings,
 * while the collection of groups only borrows pointers, so a group has to outlive its entry there.
 * Totals and unread counts are recomputed from the findings at each call, so a changed status or
 * read mark shows at once. On the rule side, a row first turns its stored "%p" into the
 * placeholder its rule uses; only then can FormataMensagem fill that place with a value.
 */
#include "validation/cCritica.h"

#include "validation/UClsControleLeituraCriticas.h"

TTarget TTarget::Controle(TNodo *nodo, int campo, int responsavel)
{
    TTarget t;
    t.Nodo = nodo;
    t.TargetType = TTargetType::ttWinControl;
    t.Campo = campo;
    t.Responsavel = responsavel;
    return t;
}

// Item and column are cut to 12 and 2 characters: a 15-character item keeps its first 12, and
// shorter text stays whole. A comparison with Item or Coluna has to allow for the cut.
TTarget TTarget::Pasta(TNodo *pasta, const QString &item, const QString &coluna)
{
    TTarget t;
    t.Nodo = pasta;
    t.TargetType = TTargetType::ttPasta;
    t.Item = item.left(TamanhoItem);
    t.Coluna = coluna.left(TamanhoColuna);
    return t;
}

TTarget TTarget::DoNodo(TNodo *nodo)
{
    TTarget t;
    t.Nodo = nodo;
    t.TargetType = TTargetType::ttNodo;
    return t;
}

TTarget TTarget::Demonstrativo(TNodo *nodo, int col, int row)
{
    TTarget t;
    t.Nodo = nodo;
    t.TargetType = TTargetType::ttDemonstrativoFuncaoEducacao;
    t.Col = col;
    t.Row = row;
    return t;
}

TCritica::TCritica(TClsControleLeituraCriticas *poControleLeituraCriticas)
    : FControleLeitura(poControleLeituraCriticas)
{
}

TCriticaStatusLeitura TCritica::StatusLeitura() const
{
    // Without a read-mark set the finding counts as unread, so a failed one stays in
    // TotalLeituraPendente.
    return FControleLeitura && FControleLeitura->CriticaLida(Codigo, NumeroCondicao) ? TCriticaStatusLeitura::cslLida
                                                                                       : TCriticaStatusLeitura::cslNaoLida;
}

void TCritica::SetStatusLeitura(TCriticaStatusLeitura status)
{
    // Any status other than cslLida, cslIndefinido included, is passed on as not read. With no set
    // the call does nothing.
    if (FControleLeitura)
        FControleLeitura->AtualizarStatus(Codigo, NumeroCondicao, status == TCriticaStatusLeitura::cslLida);
}

QString TCritica::Chave() const
{
    return TClsControleLeituraCriticas::Chave(Codigo, NumeroCondicao);
}

int TGrupoCriticas::Adiciona(std::unique_ptr<TCritica> Objeto)
{
    FCriticas.push_back(std::move(Objeto));
    // Total() already includes the new finding, so one less is its index.
    return Total() - 1;
}

int TGrupoCriticas::Total(TCriticaStatus Status) const
{
    int n = 0;
    for (const auto &c : FCriticas)
        n += c->Status == Status;
    return n;
}

int TGrupoCriticas::TotalLeituraPendente() const
{
    int n = 0;
    for (const auto &c : FCriticas)
        n += c->Falhou() && c->StatusLeitura() == TCriticaStatusLeitura::cslNaoLida;
    return n;
}

TCritica *TGrupoCriticas::GetCritica(int Index) const
{
    return Index >= 0 && Index < Total() ? FCriticas[std::size_t(Index)].get() : nullptr;
}

TGrupoCriticas *TGruposCriticas::Get(int Index) const
{
    return Index >= 0 && Index < Total() ? FGrupos[std::size_t(Index)] : nullptr;
}

int TGruposCriticas::Soma(TCriticaStatus status) const
{
    int n = 0;
    for (const TGrupoCriticas *g : FGrupos)
        n += g->Total(status);
    return n;
}

int TGruposCriticas::NaoLidas() const
{
    int n = 0;
    for (const TGrupoCriticas *g : FGrupos)
        n += g->TotalLeituraPendente();
    return n;
}

namespace {

QString TrocaP(const QString &texto, const QString &marcador)
{
    QString r = texto;
    r.replace(QStringLiteral("%p"), marcador, Qt::CaseInsensitive);
    return r;
}

}  // namespace

// Rules 530 and 760 have a placeholder only for condition 1: 530.1 gives "%d", while 530.2 passes
// all the tests and gives an empty string.
QString TCriticaTeste::MarcadorMensagem(int n, int condicao)
{
    const auto entre = [n](int de, int ate) { return n >= de && n <= ate; };
    if (n == 172 || n == 207 || n == 506 || n == 507)
        return QStringLiteral("%d");
    if (entre(501, 505) || n == 637 || (n == 530 && condicao == 1) || (n == 760 && condicao == 1))
        return QStringLiteral("%d");
    if (entre(110, 127) || n == 205 || entre(385, 387) || entre(405, 411) || entre(512, 514) || n == 810 || n == 900)
        return QStringLiteral("%s");
    return {};
}

QString TCriticaTeste::NomeCritica() const
{
    return TrocaP(NomeCriticaArmazenado, QStringLiteral("%d"));
}

QString TCriticaTeste::DescricaoMensagemErro() const
{
    const QString m = MarcadorMensagem(NumeroCritica, NumeroCondicao);
    // An empty marker must not reach TrocaP, which would delete each "%p" instead of leaving it in
    // the text.
    return m.isEmpty() ? MensagemErroArmazenada : TrocaP(MensagemErroArmazenada, m);
}

TCriticaStatus TCriticaTeste::StatusCritica() const
{
    if (IdentificadorTipoCondicao == QLatin1String("P"))
        return TCriticaStatus::csPendente;
    if (IdentificadorTipoCondicao == QLatin1String("A"))
        return TCriticaStatus::csAviso;
    return TCriticaStatus::csOk;
}

TCriticaTeste *TCriticasTeste::Get(int Index) const
{
    return Index >= 0 && Index < Count() ? FTestes[std::size_t(Index)].get() : nullptr;
}

// Rows that differ only in period are not told apart here: the earliest loaded one wins.
// GetTestePeriodo also matches the period.
TCriticaTeste *TCriticasTeste::GetTeste(int NumeroCritica, int NumeroCondicao) const
{
    for (const auto &t : FTestes)
        if (t->NumeroCritica == NumeroCritica && t->NumeroCondicao == NumeroCondicao)
            return t.get();
    return nullptr;
}

TCriticaTeste *TCriticasTeste::GetTestePeriodo(int NumeroCritica, int NumeroCondicao, int NumPeri) const
{
    for (const auto &t : FTestes)
        if (t->NumeroCritica == NumeroCritica && t->NumeroCondicao == NumeroCondicao && t->NumPeri == NumPeri)
            return t.get();
    return nullptr;
}

bool TCriticasTeste::ExisteCriticaCondicao(int NumeroCritica, int NumeroCondicao) const
{
    return GetTeste(NumeroCritica, NumeroCondicao) != nullptr;
}

// One pass from left to right: "%s de 100%%" with the value "5" gives "5 de 100%", and "%d e %d"
// with only "7" gives "7 e %d". Inserted values are not scanned again, so a "%s" inside a value
// stays literal.
QString FormataMensagem(const QString &modelo, const QStringList &valores)
{
    QString r;
    r.reserve(modelo.size());
    qsizetype proximo = 0;
    for (qsizetype i = 0; i < modelo.size(); ++i) {
        const QChar c = modelo[i];
        // A "%" at the very end has no partner to look at and is copied like ordinary text.
        if (c != u'%' || i + 1 >= modelo.size()) {
            r += c;
            continue;
        }
        const QChar e = modelo[i + 1];
        if (e == u'%') {
            r += u'%';
            ++i;
        } else if ((e.toLower() == u's' || e.toLower() == u'd') && proximo < valores.size()) {
            r += valores[proximo++];
            ++i;
        } else {
            // Only the "%" is copied and i is not advanced further, so the character after it goes
            // through the loop as ordinary text.
            r += c;
        }
    }
    return r;
}
