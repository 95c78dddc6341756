#pragma once

#include "common/Excecoes.h"
#include "files/ConfiguracaoAtualizacao.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// A failure of the download server, by the system code the messages go by:
// CodigoNaoEncontrado (the file or folder is not on the server),
// CodigoConexaoPerdida (the connection dropped or stalled mid-transfer),
// CodigoSemConexao (the server could not be reached), or another code. The
// message is the system's text of the failure.
class EConexaoDownload : public EOrvakCodigo {
public:
    using EOrvakCodigo::EOrvakCodigo;
    static constexpr int CodigoNaoEncontrado = 550;
    static constexpr int CodigoConexaoPerdida = 10054;
    static constexpr int CodigoSemConexao = 11004;
};

// The program's FTP client: IPv4, binary transfers, passive unless the
// settings say otherwise, with time limits on connecting and on a transfer
// in which nothing moves. Folders are paths on the server ("/" between
// parts), taken from the login folder.
class TClienteFtp {
public:
    explicit TClienteFtp(TConfiguracaoAtualizacao Configuracao = TConfiguracaoAtualizacao::Le());

    // Reports the bytes received and the expected total (0 when unknown);
    // returning false cancels the transfer.
    std::function<bool(std::int64_t baixado, std::int64_t total)> Progresso;

    // The names in the folder. Raises EConexaoDownload.
    QStringList Lista(const QString &Pasta);
    // Downloads the file to Destino through a temporary name beside it: an
    // older Destino is replaced only when the whole file arrived, and is left
    // as it was otherwise. Raises EConexaoDownload, or EErro when the local
    // file cannot be written.
    void Baixa(const QString &Pasta, const QString &Nome, const QString &Destino);

    const TConfiguracaoAtualizacao &Configuracao() const { return FConfiguracao; }

private:
    QByteArray Url(const QString &Pasta, const QString &Nome) const;

    TConfiguracaoAtualizacao FConfiguracao;
};
