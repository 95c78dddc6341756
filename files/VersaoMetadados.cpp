/*
 * Asks the server for a version number with a multipart POST and compares it with the configured
 * one. Transport, HTTP and parsing failures go through Falha, a refusal carries the server's own
 * text, and an unusable number has its own exception type, so that VerificaVersaoMetadados can
 * catch just that case at start-up.
 */
#include "files/VersaoMetadados.h"

#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Tipos.h"
#include "files/ClienteCurl.h"
#include "files/OrvakNet.h"

namespace {

// The cause goes only to the log; the exception carries the general message alone. The message
// loses its last character so that ". " can join it to the cause.
[[noreturn]] void Falha(const QString &tipo, const QString &causa)
{
    RegistraLog(MensagemErroTransmissao().chopped(1) + QStringLiteral(". ")
                + QStringLiteral("Foi retornada a seguinte mensagem: %1").arg(tipo + QStringLiteral(": ") + causa));
    throw EErro(MensagemErroTransmissao());
}

}  // namespace

QString MensagemVersaoMetadadosInvalida()
{
    return QStringLiteral("Não foi possível verificar a versão dos dados do Orvak: a resposta do servidor não "
                          "informa um número de versão válido.\r\nTente novamente mais tarde.");
}

int ObtemVersaoMetadadosServidor(const TConfiguracaoSistema &Configuracao, const TConfiguracaoAtualizacao &Conexao,
                                 const TParametrosProxy &Proxy)
{
    TRequisicaoCurl r;
    CURL *h = r.Curl();
    if (!h)
        Falha(QStringLiteral("ECurl"), QStringLiteral("não foi possível iniciar a comunicação."));
    TVigiaInatividade vigia;
    vigia.Limite = Conexao.TempoLimiteResposta;
    r.ConfiguraTempos(Conexao.TempoLimiteConexao, vigia);
    const QByteArray url = Conexao.UrlVersaoMetadados.toUtf8();
    // curl keeps only the pointer to this buffer, so it must outlive Executa.
    QByteArray corpo;
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: a 302 reaches the status check below and ends as an EHTTP
    // failure.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, RecebeCorpoCurl);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &corpo);
    // A header name without a value makes curl leave out its own Expect header. It is added before
    // the list is handed over.
    r.Cabecalho("Expect:");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, r.Cabecalhos());
    r.ConfiguraProxy(Proxy);
    const QByteArray ano = QByteArray::number(Configuracao.AnoPeriodo->Ano());
    const QByteArray tipo = Configuracao.Declaracao.toUtf8();
    for (const auto &[nome, valor] : {std::pair{"num_ano", &ano}, std::pair{"idn_tipo", &tipo}}) {
        curl_mimepart *parte = curl_mime_addpart(r.Mime());
        curl_mime_name(parte, nome);
        curl_mime_data(parte, valor->constData(), std::size_t(valor->size()));
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, r.Mime());
    const CURLcode res = r.Executa();
    if (res != CURLE_OK) {
        // curl's general text for the code stands in when the detail is null or empty.
        const char *d = r.Detalhe();
        Falha(QStringLiteral("ECurl"), d && *d ? QString::fromUtf8(d) : QString::fromUtf8(curl_easy_strerror(res)));
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299)
        Falha(QStringLiteral("EHTTP"), QStringLiteral("o servidor respondeu com o código HTTP %1.").arg(status));
    TRespostaOrvakNet resposta;
    try {
        resposta = InterpretaRespostaOrvakNet(corpo);
    } catch (const EErro &e) {
        Falha(QStringLiteral("EXML"), e.Mensagem());
    }
    // Any result other than "1", a missing one included, is a refusal. A code that is not a number
    // becomes 0.
    if (resposta.Resultado != QStringLiteral("1")) {
        bool ok = false;
        const int codigo = resposta.Codigo.toInt(&ok);
        throw EOrvakNetException(resposta.Texto, ok ? codigo : 0);
    }
    bool ok = false;
    const int versao = resposta.NumeroVersao.toInt(&ok);
    // The conversion fails for empty text and for a number too large for an int. The logged text
    // is cut to 100 characters.
    if (!ok) {
        RegistraLog(QStringLiteral("A versão dos dados informada pelo servidor não é um número: \"%1\".")
                        .arg(resposta.NumeroVersao.left(100)));
        throw EVersaoMetadadosInvalida();
    }
    return versao;
}

bool VerificaVersaoMetadados(bool ModoInicio, const TConfiguracaoSistema &Configuracao, TDadosEnteFederado *Dados,
                             const TConfiguracaoAtualizacao &Conexao, const TParametrosProxy &Proxy)
{
    if (Dados)
        Dados->AmbienteHomolog = false;
    int versao = 0;
    try {
        versao = ObtemVersaoMetadadosServidor(Configuracao, Conexao, Proxy);
    } catch (const EVersaoMetadadosInvalida &e) {
        if (!ModoInicio)
            throw;
        // Only an unusable number is absorbed here, and the caller gets false; a failed
        // transmission still raises at start-up.
        MostraMensagemErro(e.Mensagem());
        return false;
    }
    // Local 5 against 7 from the server is newer; 7 against 7, or 8 against 7, counts as up to
    // date.
    const bool maisNova = Configuracao.VersaoMetadados < versao;
    if (ModoInicio) {
        if (maisNova)
            MostraMensagemInformacao(QStringLiteral("Os dados estão desatualizados, é necessário executar a "
                                                    "atualização.\rAntes é aconselhável realizar backup."));
        return maisNova;
    }
    if (!maisNova) {
        MostraMensagemInformacao(
            QStringLiteral("Os dados já estão atualizados, não é necessário efetuar este procedimento."));
        // Outside start-up the function therefore returns only true; every other outcome is an
        // exception.
        throw EAbort();
    }
    return true;
}
