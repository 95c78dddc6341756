#pragma once

#include <QString>

// The HTTP client's proxy record: an empty server means no proxy.
struct TParametrosProxy {
    QString Servidor;
    int Porta = 0;
    bool AutenticacaoBasica = false;
    QString Usuario;
    QString Senha;

    bool TemServidor() const { return !Servidor.isEmpty(); }
    void Limpa() { *this = TParametrosProxy(); }
};

// The proxy settings kept in "Proxy.ini" beside the program, section "Proxy".
// The password is kept in the enciphered text form.
class TConfiguracaoProxy {
public:
    // The settings file; ArquivoConfiguracaoProxy() when empty.
    explicit TConfiguracaoProxy(QString arquivo = {});

    // Loads the settings into the record. Without "UseProxy" the record is
    // cleared. With "UseWindowsSettings" server and port come from the
    // environment's proxy for Destino (empty and 0 when none applies), and
    // the credentials of its address serve when the file asks for none.
    // A port outside 1..65535 or a server that is no host name leaves no
    // proxy. Never raises.
    void RecuperaConfiguracaoProxy(TParametrosProxy &ProxyParams, const QString &Destino = {});
    // Writes the record and the flag to the file (created with mode 0600).
    // False when the file could not be written; the record is kept anyway.
    bool Grava(const TParametrosProxy &ProxyParams, bool UseWindowsSettings);

    // The "UseWindowsSettings" flag read by the last load.
    bool UseWindowsSettings() const { return FUseWindowsSettings; }
    const QString &Arquivo() const { return FArquivo; }

private:
    QString FArquivo;
    bool FUseWindowsSettings = true;
};

QString ArquivoConfiguracaoProxy();

// The environment's proxy (https_proxy or http_proxy by the scheme of
// Destino, lower case first, then upper case; no_proxy honoured) as a
// record. Accepts "host:port" and the URL form
// "http://user:password@host:port/". False when none applies.
bool LeProxyAmbiente(const QString &Destino, TParametrosProxy &Proxy);
// Parses one proxy value of the environment; false when it is not a usable
// HTTP proxy.
bool InterpretaProxyAmbiente(const QString &valor, TParametrosProxy &Proxy);
// Whether the host of Destino is excluded by a no_proxy list.
bool HostExcluidoProxy(const QString &Destino, const QString &listaNoProxy);
// A server and port that can be handed to the HTTP client.
bool ProxyValido(const QString &Servidor, int Porta);
