#pragma once

#include "files/ConfiguracaoProxy.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <curl/curl.h>
#include <functional>

// The libcurl setup every request of the program shares: one global start,
// an easy handle released in every case, time limits on connecting and on a
// transfer in which nothing moves, an optional progress report and the proxy
// decided by the program (never taken from the environment).

void IniciaCurl();

// Appends the received bytes to the QByteArray given as the write data.
std::size_t RecebeCorpoCurl(char *dados, std::size_t tamanho, std::size_t n, void *destino);

// Watches a transfer: ends it when no byte moved either way for Limite
// seconds, and reports the bytes received (and the expected total, 0 when
// unknown) to Progresso, which may end it by returning false.
struct TVigiaInatividade {
    std::chrono::steady_clock::time_point Ultimo = std::chrono::steady_clock::now();
    curl_off_t Baixado = -1;
    curl_off_t Enviado = -1;
    int Limite = 60;
    bool Esgotado = false;
    bool Interrompido = false;
    std::function<bool(std::int64_t baixado, std::int64_t total)> Progresso;
};

// One easy handle with its form and header list, released in every case.
class TRequisicaoCurl {
public:
    TRequisicaoCurl();
    ~TRequisicaoCurl();
    TRequisicaoCurl(const TRequisicaoCurl &) = delete;
    TRequisicaoCurl &operator=(const TRequisicaoCurl &) = delete;

    CURL *Curl() const { return FCurl; }
    curl_mime *Mime();
    void Cabecalho(const char *linha) { FCabecalhos = curl_slist_append(FCabecalhos, linha); }
    curl_slist *Cabecalhos() const { return FCabecalhos; }
    // The libcurl error text of the last transfer.
    const char *Detalhe() const { return FDetalhe; }

    // The common options: error buffer, no signals, the connect time limit
    // and the inactivity watch (which must outlive the transfer).
    void ConfiguraTempos(int TempoLimiteConexao, TVigiaInatividade &Vigia);
    // Through the proxy when it has a server, otherwise directly.
    void ConfiguraProxy(const TParametrosProxy &Proxy);
    // Runs the transfer; a transfer ended by the watch for inactivity gives
    // CURLE_OPERATION_TIMEDOUT.
    CURLcode Executa();

private:
    CURL *FCurl;
    curl_mime *FMime = nullptr;
    curl_slist *FCabecalhos = nullptr;
    TVigiaInatividade *FVigia = nullptr;
    QByteArray FProxy;
    QByteArray FProxyUsuario;
    QByteArray FProxySenha;
    char FDetalhe[CURL_ERROR_SIZE] = {};
};
