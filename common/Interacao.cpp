/*
 * Routes messages and questions from the program's logic to whichever implementation is current. A
 * single pointer holds that choice, and while it is null a static recording object answers
 * instead. The free functions only build the call and pass it on, so replacing the implementation
 * changes them all at once. The pointer is not owned and has no lock: an installed object must
 * outlive its installation.
 */
#include "common/Interacao.h"

namespace {
TInteracaoGravada &Padrao()
{
    static TInteracaoGravada padrao;
    return padrao;
}
IInteracaoUsuario *Atual = nullptr;
}  // namespace

IInteracaoUsuario &InteracaoUsuario()
{
    return Atual ? *Atual : Padrao();
}

void DefineInteracaoUsuario(IInteracaoUsuario *interacao)
{
    Atual = interacao;
}

void MostraMensagemErro(const QString &mensagem)
{
    InteracaoUsuario().Mensagem(mensagem, TTipoDialogo::mtErro);
}

void MostraMensagemInformacao(const QString &mensagem)
{
    InteracaoUsuario().Mensagem(mensagem, TTipoDialogo::mtInformacao);
}

void MostraMensagem(const QString &mensagem, TTipoDialogo tipo)
{
    InteracaoUsuario().Mensagem(mensagem, tipo);
}

// Goes through the general question box with no tick box and with translation on.
TResultadoModal MostraConfirmacao(const QString &mensagem, TBotoes botoes, TResultadoModal botaoPadrao)
{
    return MostraMensagemDialogo(mensagem, TTipoDialogo::mtConfirmacao, botoes, {}, {}, false, true, botaoPadrao, 0);
}

TResultadoModal MostraMensagemDialogo(const QString &mensagem, TTipoDialogo tipo, TBotoes botoes,
                                      std::function<void()> aoMarcar, const QString &textoMarcar, bool comMarcar,
                                      bool traduzir, TResultadoModal botaoPadrao, int helpContext)
{
    TPergunta p;
    p.Mensagem = mensagem;
    p.Tipo = tipo;
    p.Botoes = botoes;
    p.BotaoPadrao = botaoPadrao;
    p.Traduzir = traduzir;
    p.ComMarcar = comMarcar;
    p.TextoMarcar = textoMarcar;
    p.AoMarcar = std::move(aoMarcar);
    p.HelpContext = helpContext;
    return InteracaoUsuario().Pergunta(p);
}

void TInteracaoGravada::Mensagem(const QString &texto, TTipoDialogo tipo)
{
    FRegistros.push_back({texto, tipo, false});
}

// Records the question first, then takes the oldest scripted answer and removes it. With answers
// mrSim and mrNao queued, the third question gets its own BotaoPadrao.
TResultadoModal TInteracaoGravada::Pergunta(const TPergunta &pergunta)
{
    FRegistros.push_back({pergunta.Mensagem, pergunta.Tipo, true});
    TResultadoModal r = pergunta.BotaoPadrao;
    if (!FRespostas.empty()) {
        r = FRespostas.front();
        FRespostas.erase(FRespostas.begin());
    }
    // The callback runs before the answer is returned, and only if the question has a tick box,
    // ticking is switched on and a callback was given.
    if (pergunta.ComMarcar && FMarcar && pergunta.AoMarcar)
        pergunta.AoMarcar();
    return r;
}

QStringList TInteracaoGravada::Textos() const
{
    QStringList l;
    for (const auto &r : FRegistros)
        l << r.Texto;
    return l;
}

TInteracaoInstalada::TInteracaoInstalada(IInteracaoUsuario &i) : FAnterior(Atual)
{
    Atual = &i;
}

// Puts back what was current before, null included. Nested guards must therefore end in the
// reverse order of their creation.
TInteracaoInstalada::~TInteracaoInstalada()
{
    Atual = FAnterior;
}
