#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The dialog types of the message boxes.
enum class TTipoDialogo { mtAviso, mtErro, mtInformacao, mtConfirmacao, mtPersonalizado };

// Buttons of the question box.
enum class TBotao : unsigned {
    mbSim = 0x1,
    mbNao = 0x2,
    mbOK = 0x4,
    mbCancelar = 0x8,
    mbAbortar = 0x10,
    mbRepetir = 0x20,
    mbIgnorar = 0x40,
    mbTodos = 0x80,
    mbAjuda = 0x100,
};
Q_DECLARE_FLAGS(TBotoes, TBotao)
Q_DECLARE_OPERATORS_FOR_FLAGS(TBotoes)

// The answer of a modal box.
enum class TResultadoModal { mrNenhum, mrOK, mrCancelar, mrAbortar, mrRepetir, mrIgnorar, mrSim, mrNao, mrTodos };

// One question asked of the user.
struct TPergunta {
    QString Mensagem;
    TTipoDialogo Tipo = TTipoDialogo::mtConfirmacao;
    TBotoes Botoes;
    TResultadoModal BotaoPadrao = TResultadoModal::mrNenhum;
    bool Traduzir = true;
    bool ComMarcar = false;
    QString TextoMarcar;
    std::function<void()> AoMarcar;  // called when the tick box is ticked on closing
    int HelpContext = 0;
};

// How logic tells and asks the user. The widget side implements it with the
// program's own boxes; tests script it.
class IInteracaoUsuario {
public:
    virtual ~IInteracaoUsuario() = default;
    virtual void Mensagem(const QString &texto, TTipoDialogo tipo) = 0;
    virtual TResultadoModal Pergunta(const TPergunta &pergunta) = 0;
};

// The current implementation; a recording one until the program installs its own.
IInteracaoUsuario &InteracaoUsuario();
// Installs an implementation (not owned); nullptr restores the default.
void DefineInteracaoUsuario(IInteracaoUsuario *interacao);

// The message boxes as the program calls them.
void MostraMensagemErro(const QString &mensagem);
void MostraMensagemInformacao(const QString &mensagem);
void MostraMensagem(const QString &mensagem, TTipoDialogo tipo);
TResultadoModal MostraConfirmacao(const QString &mensagem, TBotoes botoes, TResultadoModal botaoPadrao);
TResultadoModal MostraMensagemDialogo(const QString &mensagem, TTipoDialogo tipo, TBotoes botoes,
                                      std::function<void()> aoMarcar = {}, const QString &textoMarcar = {},
                                      bool comMarcar = false, bool traduzir = true,
                                      TResultadoModal botaoPadrao = TResultadoModal::mrNenhum, int helpContext = 0);

// Records what was told and answers questions from a script; for tests and
// for runs without a screen.
class TInteracaoGravada : public IInteracaoUsuario {
public:
    struct TRegistro {
        QString Texto;
        TTipoDialogo Tipo;
        bool EhPergunta;
    };
    void Mensagem(const QString &texto, TTipoDialogo tipo) override;
    TResultadoModal Pergunta(const TPergunta &pergunta) override;

    // Answers given in order; when none is left the default button answers.
    void Responde(TResultadoModal resposta) { FRespostas.push_back(resposta); }
    // Whether the tick box is ticked on the next questions that carry one.
    void MarcaCaixa(bool marcar) { FMarcar = marcar; }
    const std::vector<TRegistro> &Registros() const { return FRegistros; }
    QStringList Textos() const;
    void Limpa() { FRegistros.clear(); FRespostas.clear(); }

private:
    std::vector<TRegistro> FRegistros;
    std::vector<TResultadoModal> FRespostas;
    bool FMarcar = false;
};

// Installs an implementation for the lifetime of the guard.
class TInteracaoInstalada {
public:
    explicit TInteracaoInstalada(IInteracaoUsuario &i);
    ~TInteracaoInstalada();
    TInteracaoInstalada(const TInteracaoInstalada &) = delete;
    TInteracaoInstalada &operator=(const TInteracaoInstalada &) = delete;

private:
    IInteracaoUsuario *FAnterior;
};
