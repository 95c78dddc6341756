#include "files/ClienteCurl.h"

#include <mutex>

void IniciaCurl()
{
    static std::once_flag feito;
    std::call_once(feito, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t RecebeCorpoCurl(char *dados, std::size_t tamanho, std::size_t n, void *destino)
{
    static_cast<QByteArray *>(destino)->append(dados, qsizetype(tamanho * n));
    return tamanho * n;
}

namespace {

int VigiaProgresso(void *dados, curl_off_t total, curl_off_t baixado, curl_off_t, curl_off_t enviado)
{
    auto *v = static_cast<TVigiaInatividade *>(dados);
    const auto agora = std::chrono::steady_clock::now();
    if (baixado != v->Baixado || enviado != v->Enviado) {
        v->Baixado = baixado;
        v->Enviado = enviado;
        v->Ultimo = agora;
    } else if (agora - v->Ultimo >= std::chrono::seconds(v->Limite)) {
        v->Esgotado = true;
        return 1;
    }
    if (v->Progresso && !v->Progresso(std::int64_t(baixado), std::int64_t(total))) {
        v->Interrompido = true;
        return 1;
    }
    return 0;
}

}  // namespace

TRequisicaoCurl::TRequisicaoCurl()
{
    IniciaCurl();
    FCurl = curl_easy_init();
}

TRequisicaoCurl::~TRequisicaoCurl()
{
    if (FMime)
        curl_mime_free(FMime);
    if (FCabecalhos)
        curl_slist_free_all(FCabecalhos);
    if (FCurl)
        curl_easy_cleanup(FCurl);
}

curl_mime *TRequisicaoCurl::Mime()
{
    if (!FMime)
        FMime = curl_mime_init(FCurl);
    return FMime;
}

void TRequisicaoCurl::ConfiguraTempos(int TempoLimiteConexao, TVigiaInatividade &Vigia)
{
    FVigia = &Vigia;
    curl_easy_setopt(FCurl, CURLOPT_ERRORBUFFER, FDetalhe);
    curl_easy_setopt(FCurl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(FCurl, CURLOPT_CONNECTTIMEOUT, long(TempoLimiteConexao));
    curl_easy_setopt(FCurl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(FCurl, CURLOPT_XFERINFOFUNCTION, VigiaProgresso);
    curl_easy_setopt(FCurl, CURLOPT_XFERINFODATA, &Vigia);
}

void TRequisicaoCurl::ConfiguraProxy(const TParametrosProxy &Proxy)
{
    if (!Proxy.TemServidor()) {
        curl_easy_setopt(FCurl, CURLOPT_PROXY, "");
        return;
    }
    FProxy = Proxy.Servidor.toUtf8();
    curl_easy_setopt(FCurl, CURLOPT_PROXY, FProxy.constData());
    curl_easy_setopt(FCurl, CURLOPT_PROXYPORT, long(Proxy.Porta));
    curl_easy_setopt(FCurl, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
    curl_easy_setopt(FCurl, CURLOPT_NOPROXY, "");
    if (Proxy.AutenticacaoBasica) {
        FProxyUsuario = Proxy.Usuario.toUtf8();
        FProxySenha = Proxy.Senha.toUtf8();
        curl_easy_setopt(FCurl, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(FCurl, CURLOPT_PROXYUSERNAME, FProxyUsuario.constData());
        curl_easy_setopt(FCurl, CURLOPT_PROXYPASSWORD, FProxySenha.constData());
    }
}

CURLcode TRequisicaoCurl::Executa()
{
    CURLcode res = curl_easy_perform(FCurl);
    if (res == CURLE_ABORTED_BY_CALLBACK && FVigia && FVigia->Esgotado)
        res = CURLE_OPERATION_TIMEDOUT;
    return res;
}
