/*
 * Lists folders and downloads files over FTP with libcurl. Lista and Baixa both build an address
 * with Url and run it through Executa; they differ in the write callback, which gathers the bytes
 * in memory or passes them to a QSaveFile. A failed transfer leaves Executa as EConexaoDownload,
 * with the libcurl result mapped to the codes callers switch on. Baixa commits the local file only
 * after the transfer ended and the byte count agreed.
 */
#include "files/DownloadFtp.h"

#include "common/Log.h"
#include "files/ClienteCurl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace {

// The system code of a failed transfer.
int CodigoFalha(CURLcode c)
{
    switch (c) {
    case CURLE_REMOTE_FILE_NOT_FOUND:
    // A refused folder or file counts as not found, so the caller sees one code for both.
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
        return EConexaoDownload::CodigoNaoEncontrado;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return EConexaoDownload::CodigoSemConexao;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_WEIRD_SERVER_REPLY:
        return EConexaoDownload::CodigoConexaoPerdida;
    default:
        // Other results keep their libcurl number, for example 67 for a refused login, which can't
        // collide with the class constants.
        return int(c);
    }
}

// State shared between Baixa and the write callback. Falhou tells a local write failure from a
// network one, and Gravados is compared with the announced size.
struct TEscrita {
    QSaveFile *Arquivo = nullptr;
    bool Falhou = false;
    std::int64_t Gravados = 0;
};

std::size_t GravaArquivo(char *dados, std::size_t tamanho, std::size_t n, void *destino)
{
    auto *e = static_cast<TEscrita *>(destino);
    const qint64 total = qint64(tamanho * n);
    if (e->Arquivo->write(dados, total) != total) {
        e->Falhou = true;
        // Returning fewer bytes than were offered makes libcurl abort the transfer with a write
        // error; Baixa then finds Falhou set and reports the disk, not the server.
        return 0;
    }
    e->Gravados += total;
    return tamanho * n;
}

}  // namespace

TClienteFtp::TClienteFtp(TConfiguracaoAtualizacao Configuracao) : FConfiguracao(std::move(Configuracao)) {}

QByteArray TClienteFtp::Url(const QString &Pasta, const QString &Nome) const
{
    // Each part is percent-encoded by itself so the slashes between parts survive. Folder
    // "\dados\a b" with file "x y.csv" gives the path "dados/a%20b/x%20y.csv". Empty parts are
    // dropped, so a leading slash doesn't change the path, and an empty name leaves a trailing
    // slash, which libcurl takes as a folder to list.
    QStringList partes;
    for (const QString &p : QString(Pasta).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts))
        partes << QString::fromLatin1(QUrl::toPercentEncoding(p));
    QString url = QStringLiteral("ftp://%1:%2/").arg(FConfiguracao.ServidorDownload).arg(FConfiguracao.PortaDownload);
    if (!partes.isEmpty())
        url += partes.join(u'/') + u'/';
    if (!Nome.isEmpty())
        url += QString::fromLatin1(QUrl::toPercentEncoding(Nome));
    return url.toUtf8();
}

namespace {

// One FTP request on the client's settings; raises EConexaoDownload.
// Returns the size the server announced, -1 when it announced none.
std::int64_t Executa(const TConfiguracaoAtualizacao &c, const QByteArray &url, bool listar, curl_write_callback escreve,
             void *destino, const std::function<bool(std::int64_t, std::int64_t)> &progresso)
{
    TRequisicaoCurl r;
    CURL *h = r.Curl();
    if (!h)
        throw EConexaoDownload(QStringLiteral("não foi possível iniciar a comunicação."), -1);
    // The watcher is read again after the transfer, to word the error, so it has to live through
    // the whole call.
    TVigiaInatividade vigia;
    vigia.Limite = c.TempoLimiteResposta;
    vigia.Progresso = progresso;
    r.ConfiguraTempos(c.TempoLimiteConexao, vigia);
    const QByteArray usuario = c.UsuarioDownload.toUtf8();
    const QByteArray senha = c.SenhaDownload.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(h, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    curl_easy_setopt(h, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, senha.constData());
    // A null port option means passive mode; "-" asks for active mode on the machine's default
    // address.
    curl_easy_setopt(h, CURLOPT_FTPPORT, c.ModoPassivo ? nullptr : "-");
    curl_easy_setopt(h, CURLOPT_FTP_USE_EPSV, 0L);
    // Binary mode keeps line ends unconverted, so the bytes written can match the announced size.
    curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(h, CURLOPT_DIRLISTONLY, listar ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    // FTP through an HTTP proxy is not what the server expects: always direct.
    r.ConfiguraProxy({});
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, escreve);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, destino);
    const CURLcode res = r.Executa();
    if (res == CURLE_OK) {
        curl_off_t tamanho = -1;
        curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &tamanho);
        return std::int64_t(tamanho);
    }
    const char *d = r.Detalhe();
    QString texto = d && *d ? QString::fromUtf8(d) : QString::fromUtf8(curl_easy_strerror(res));
    // libcurl uses one timeout result for several causes, so the idle message is chosen only when
    // the watcher itself ran out.
    if (res == CURLE_OPERATION_TIMEDOUT && vigia.Esgotado)
        texto = QStringLiteral("nenhum dado recebido em %1 segundos").arg(c.TempoLimiteResposta);
    if (res == CURLE_ABORTED_BY_CALLBACK && vigia.Interrompido)
        texto = QStringLiteral("transferência cancelada");
    throw EConexaoDownload(texto.trimmed(), CodigoFalha(res));
}

}  // namespace

QStringList TClienteFtp::Lista(const QString &Pasta)
{
    QByteArray corpo;
    Executa(FConfiguracao, Url(Pasta, {}), true, RecebeCorpoCurl, &corpo, Progresso);
    QStringList nomes;
    for (const QString &linha : QString::fromUtf8(corpo).split(u'\n', Qt::SkipEmptyParts)) {
        // Trimming removes the CR of CRLF line ends. Some servers answer with paths: "dados/a.csv"
        // becomes "a.csv", and without a slash lastIndexOf gives -1, so mid(0) keeps the whole
        // name.
        const QString n = linha.trimmed();
        if (!n.isEmpty())
            nomes << n.mid(n.lastIndexOf(u'/') + 1);
    }
    return nomes;
}

void TClienteFtp::Baixa(const QString &Pasta, const QString &Nome, const QString &Destino)
{
    const QFileInfo info(Destino);
    if (!QDir().mkpath(info.absolutePath()))
        throw EErro(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(info.absolutePath())));
    // QSaveFile writes beside the file and renames only on commit.
    QSaveFile arquivo(Destino);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw EErro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                        .arg(QDir::toNativeSeparators(Destino), arquivo.errorString()));
    TEscrita escrita{&arquivo, false};
    const QString falhaGravacao = QStringLiteral("Não foi possível gravar o arquivo %1: %2");
    try {
        const std::int64_t anunciado = Executa(FConfiguracao, Url(Pasta, Nome), false, GravaArquivo, &escrita, Progresso);
        // A size of -1 means none was announced and skips the check. With 1000 announced and 800
        // written, the download counts as a lost connection even though libcurl reported success.
        if (anunciado >= 0 && anunciado != escrita.Gravados)
            throw EConexaoDownload(QStringLiteral("recebidos %1 de %2 bytes").arg(escrita.Gravados).arg(anunciado),
                                   EConexaoDownload::CodigoConexaoPerdida);
    } catch (const EConexaoDownload &) {
        // The temporary copy goes with the QSaveFile; Destino is untouched.
        if (escrita.Falhou)
            throw EErro(falhaGravacao.arg(QDir::toNativeSeparators(Destino), arquivo.errorString()));
        throw;
    }
    // Until this call the older file is still in place; a failed commit is reported as a local
    // write error.
    if (!arquivo.commit())
        throw EErro(falhaGravacao.arg(QDir::toNativeSeparators(Destino), arquivo.errorString()));
}
