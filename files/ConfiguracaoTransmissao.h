#pragma once

#include <QString>

// Where the transmission sends and how long it waits: the settings file's
// section "OrvakNet". No address or credential is built into the program;
// the defaults below only name the maker's example hosts.

// One upload server: its address and its basic-authentication credentials
// (no credentials are sent while the user name is empty).
struct TServidorUpload {
    QString Url;
    QString Usuario;
    QString Senha;
};

struct TConfiguracaoTransmissao {
    TServidorUpload Producao;
    TServidorUpload Homologacao;
    int TempoLimiteConexao = 30;   // seconds to connect
    int TempoLimiteResposta = 60;  // seconds without a byte moving either way
    QString UserAgent;
    // Plain HTTP is refused (the password travels in the form) unless the
    // server is this machine or the setting allows it.
    bool PermiteHttp = false;

    // Reads the settings file (ArquivoIni() when arquivo is empty).
    static TConfiguracaoTransmissao Le(const QString &arquivo = {});
};

// The maker's web-site address named in the messages and links.
QString EnderecoSiteOrvak();
// The sender of the receipt messages, named in the e-mail page.
QString RemetenteReciboOrvak();
// A staging transmission password put into the password box in staging mode;
// empty when none is configured.
QString SenhaTransmissaoHomologacao();
