#pragma once

#include "files/OrvakNet.h"

#include <QString>
#include <array>
#include <functional>

class TdtmGeral;

// The pages of the transmission wizard, in their order.
enum class TPagina : int {
    pgIndices,
    pgAviso,
    pgEmail,
    pgAutenticacao,
    pgTransmitindo,
    pgTransmitidoSucesso,
    pgErro,
    pgAutenticacaoHomolog,
};

// Which buttons a page shows and which of them are enabled.
struct TEstadoBotao {
    bool Visivel = false;
    bool Habilitado = false;
    bool operator==(const TEstadoBotao &) const = default;
};
struct TEstadoBotoes {
    TEstadoBotao Anterior;
    TEstadoBotao Proximo;
    TEstadoBotao Enviar;
    TEstadoBotao Proxy;
    TEstadoBotao Cancelar;
    TEstadoBotao Fechar;
    TEstadoBotao TentarNovamente;
    TEstadoBotao OK;
};

// One legal indicator as the indices page shows it.
struct TIndiceLegal {
    QString Rotulo;
    QString Texto;        // two decimals and " %"
    bool ForaDoLimite = false;  // shown red and bold
};

// The text of a notice of the reference data by its code; empty when none.
using TLeitorAviso = std::function<QString(const QString &codigo)>;

// The transmission wizard without its widgets: the pages, their step
// texts, the buttons' states, the typed values, the countdown of the result
// pages and the staging mode. The dialog shows it and forwards the user's
// actions to it.
class TModeloOrvakNet {
public:
    static constexpr int SegundosEspera = 10;

    TModeloOrvakNet(const TConfiguracaoSistema &Configuracao, TLeitorAviso LeitorAviso);

    // Takes the parameters (not owned) and prepares the first page.
    void Inicia(TParametros &Parametros);
    // Ends the run: on success the typed e-mail becomes the declaration's
    // receipt e-mail. The staging flag is cleared in every case, so that no
    // later transmission goes to the staging server unseen. Returns whether
    // the declaration was transmitted.
    bool Encerra();

    TPagina Pagina() const { return FPagina; }
    // Pages 0 to 7; others are ignored.
    void MostraPagina(int pagina);
    void MostraPagina(TPagina pagina) { MostraPagina(int(pagina)); }
    void Proximo();
    void Anterior();
    bool IndicesEmUso() const { return FIndicesEmUso; }
    TPagina PrimeiraPagina() const { return FIndicesEmUso ? TPagina::pgIndices : TPagina::pgAviso; }
    // "Passo %d de %d", or empty past the password page.
    QString TextoPassos() const;
    TEstadoBotoes Botoes() const;

    // " HOMOLOGAÇÃO " whenever the staging flag is on.
    QString Titulo() const;
    QString TextoEnte() const;
    bool Homologacao() const;
    QString TextoHomologacao() const;

    // The notices and the awareness label.
    QString TextoAviso() const { return FTextoAviso; }
    QString TextoNovaSenha() const { return FTextoNovaSenha; }
    QString TextoArquivoTransmitido() const { return FTextoArquivoTransmitido; }
    QString RotuloCiente() const;
    const std::array<TIndiceLegal, 4> &Indices() const { return FIndices; }
    QString RotuloPaginaEmail() const;

    // What the user types.
    bool Ciente() const { return FCiente; }
    void DefineCiente(bool ciente);
    QString Email() const { return FEmail; }
    QString ConfirmacaoEmail() const { return FConfirmacaoEmail; }
    void DefineEmail(const QString &email);
    void DefineConfirmacaoEmail(const QString &email);
    QString Usuario() const { return FUsuario; }
    QString Senha() const { return FSenha; }
    void DefineSenha(const QString &senha);
    TCredenciaisTransmissao Credenciais() const { return {FUsuario, FSenha, FEmail}; }

    // Sending: the transmitting page, then the result page with its countdown.
    // An empty message is success.
    void IniciaEnvio();
    void ConcluiEnvio(const QString &mensagemErro);
    QString MensagemErro() const { return FMensagemErro; }
    // Runs the checks and both requests; the message for the error page,
    // empty on success. Touches nothing of the wizard, so it may run on
    // another thread.
    static QString Transmite(TOrvakNet &OrvakNet, const TCredenciaisTransmissao &Credenciais);

    // Countdown of the result pages: one tick a second.
    void Tique();
    bool EsperaAtiva() const { return FEsperaAtiva; }
    QString TextoEspera() const;
    void TentarNovamente();

    // Staging mode: its page, and the password that switches it on.
    void MostraHomologacao();
    // False (after "Senha Inválida.") when the password does not match.
    bool ConfirmaHomologacao(const QString &senha);

    // Whether the window may close now, and whether closing now is the
    // success result.
    bool PodeFechar() const;
    bool Transmitido() const { return FPagina == TPagina::pgTransmitidoSucesso; }

    const TParametros *Parametros() const { return FParametros; }
    const TConfiguracaoSistema &Configuracao() const { return FConfiguracao; }

    // The notices of the reference module.
    static TLeitorAviso LeitorAvisos(TdtmGeral &dtmGeral);
    // Formats of the indices page.
    static QString TextoIndice(TMoeda valor);

private:
    TDadosEnteFederado *DadosEnte() const;
    void CarregaTextosAviso();
    void MostraIndices();
    void PreencheSenhaHomologacao();

    const TConfiguracaoSistema &FConfiguracao;
    TLeitorAviso FLeitorAviso;
    TParametros *FParametros = nullptr;
    TPagina FPagina = TPagina::pgIndices;
    bool FIndicesEmUso = false;
    QString FTitulo;
    QString FTextoAviso;
    QString FTextoNovaSenha;
    QString FTextoArquivoTransmitido;
    std::array<TIndiceLegal, 4> FIndices;
    bool FCiente = false;
    QString FEmail;
    QString FConfirmacaoEmail;
    QString FUsuario;
    QString FSenha;
    QString FMensagemErro;
    int FEsperou = 0;
    bool FEsperaAtiva = false;
    bool FTentarHabilitado = false;
};
