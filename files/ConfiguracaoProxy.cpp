#include "files/ConfiguracaoProxy.h"

#include "common/Excecoes.h"
#include "common/Log.h"
#include "package/Criptografia.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString Secao = QStringLiteral("Proxy");

bool LeLogico(const QString &chave, bool padrao, const QString &arquivo)
{
    const QString v = LeIniTexto(Secao, chave, padrao ? QStringLiteral("1") : QStringLiteral("0"), arquivo).trimmed();
    if (v.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n != 0 : padrao;
}

bool TemChave(const QString &chave, const QString &arquivo)
{
    return LeIni(Secao, chave, QVariant(), arquivo).isValid();
}

QString Ambiente(const char *nome)
{
    return qEnvironmentVariable(nome).trimmed();
}

// The first environment value that is set, lower case before upper case.
QString PrimeiroAmbiente(std::initializer_list<const char *> nomes)
{
    for (const char *n : nomes) {
        const QString v = Ambiente(n);
        if (!v.isEmpty())
            return v;
    }
    return {};
}

// Creates the file readable and writable by its owner only when it does not exist yet.
void CriaArquivoPrivado(const QString &arquivo)
{
    const QByteArray nome = QFile::encodeName(arquivo);
    const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

}  // namespace

QString ArquivoConfiguracaoProxy()
{
    return CaminhoGravacao(QStringLiteral("Proxy.ini"));
}

TConfiguracaoProxy::TConfiguracaoProxy(QString arquivo)
    : FArquivo(arquivo.isEmpty() ? ArquivoConfiguracaoProxy() : std::move(arquivo))
{
}

void TConfiguracaoProxy::RecuperaConfiguracaoProxy(TParametrosProxy &ProxyParams, const QString &Destino)
{
    FUseWindowsSettings = LeLogico(QStringLiteral("UseWindowsSettings"), true, FArquivo);
    if (!LeLogico(QStringLiteral("UseProxy"), false, FArquivo)) {
        ProxyParams.Limpa();
        return;
    }
    TParametrosProxy ambiente;
    if (!FUseWindowsSettings) {
        ProxyParams.Servidor = LeIniTexto(Secao, QStringLiteral("ProxyServer"), ProxyParams.Servidor, FArquivo).trimmed();
        ProxyParams.Porta = LeIniInteiro(Secao, QStringLiteral("ProxyPort"), ProxyParams.Porta, FArquivo);
    } else {
        if (LeProxyAmbiente(Destino, ambiente)) {
            // The flag is kept in the file; a file that cannot be written
            // changes nothing here.
            if (!TemChave(QStringLiteral("UseWindowsSettings"), FArquivo))
                GravaIni(Secao, QStringLiteral("UseWindowsSettings"), true, FArquivo);
            ProxyParams.Servidor = ambiente.Servidor;
            ProxyParams.Porta = ambiente.Porta;
        } else {
            ProxyParams.Servidor.clear();
            ProxyParams.Porta = 0;
        }
    }
    ProxyParams.AutenticacaoBasica = LeLogico(QStringLiteral("BasicAuthentication"), false, FArquivo);
    ProxyParams.Usuario = LeIniTexto(Secao, QStringLiteral("ProxyUsername"), {}, FArquivo);
    ProxyParams.Senha.clear();
    const QString cifrada = LeIniTexto(Secao, QStringLiteral("ProxyPassword"), {}, FArquivo).trimmed();
    if (!cifrada.isEmpty()) {
        try {
            ProxyParams.Senha = DescriptografaTexto(cifrada);
        } catch (const std::exception &) {
            RegistraLog(QStringLiteral("A senha do proxy gravada em \"%1\" não pôde ser lida e foi ignorada.")
                            .arg(QFileInfo(FArquivo).fileName()));
        }
    }
    // Credentials in the environment's proxy address serve when the file asks for none.
    if (!ProxyParams.AutenticacaoBasica && ambiente.AutenticacaoBasica) {
        ProxyParams.AutenticacaoBasica = true;
        ProxyParams.Usuario = ambiente.Usuario;
        ProxyParams.Senha = ambiente.Senha;
    }
    if (ProxyParams.TemServidor() && !ProxyValido(ProxyParams.Servidor, ProxyParams.Porta)) {
        RegistraLog(QStringLiteral("A configuração de proxy é inválida (servidor \"%1\", porta %2) e não será usada.")
                        .arg(ProxyParams.Servidor)
                        .arg(ProxyParams.Porta));
        ProxyParams.Limpa();
    }
}

bool TConfiguracaoProxy::Grava(const TParametrosProxy &ProxyParams, bool UseWindowsSettings)
{
    CriaArquivoPrivado(FArquivo);
    const bool autentica = ProxyParams.AutenticacaoBasica;
    bool ok = GravaIni(Secao, QStringLiteral("UseWindowsSettings"), UseWindowsSettings, FArquivo);
    ok = GravaIni(Secao, QStringLiteral("ProxyServer"), ProxyParams.Servidor, FArquivo) && ok;
    ok = GravaIni(Secao, QStringLiteral("ProxyPort"), ProxyParams.Porta, FArquivo) && ok;
    ok = GravaIni(Secao, QStringLiteral("BasicAuthentication"), autentica, FArquivo) && ok;
    ok = GravaIni(Secao, QStringLiteral("ProxyUsername"), autentica ? ProxyParams.Usuario : QString(), FArquivo) && ok;
    ok = GravaIni(Secao, QStringLiteral("ProxyPassword"),
                  autentica ? CriptografaTexto(ProxyParams.Senha) : QString(), FArquivo) && ok;
    ok = GravaIni(Secao, QStringLiteral("UseProxy"), ProxyParams.TemServidor(), FArquivo) && ok;
    if (QFileInfo::exists(FArquivo))
        ok = QFile::setPermissions(FArquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner) && ok;
    FUseWindowsSettings = UseWindowsSettings;
    if (!ok)
        RegistraLog(QStringLiteral("Não foi possível gravar a configuração de proxy em \"%1\".").arg(FArquivo));
    return ok;
}

bool ProxyValido(const QString &Servidor, int Porta)
{
    static const QRegularExpression host(
        QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9]([A-Za-z0-9._-]*[A-Za-z0-9])?)$"));
    return Porta >= 1 && Porta <= 65535 && host.match(Servidor).hasMatch();
}

bool InterpretaProxyAmbiente(const QString &valor, TParametrosProxy &Proxy)
{
    QString v = valor.trimmed();
    if (v.isEmpty())
        return false;
    if (!v.contains(QStringLiteral("://")))
        v.prepend(QStringLiteral("http://"));
    const QUrl url(v, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QStringLiteral("http"), Qt::CaseInsensitive) != 0)
        return false;
    QString servidor = url.host(QUrl::FullyEncoded);
    if (servidor.contains(u':'))
        servidor = u'[' + servidor + u']';
    // The HTTP client's own default port for a proxy given without one.
    const int porta = url.port(1080);
    if (!ProxyValido(servidor, porta))
        return false;
    Proxy.Limpa();
    Proxy.Servidor = servidor;
    Proxy.Porta = porta;
    if (!url.userName().isEmpty()) {
        Proxy.AutenticacaoBasica = true;
        Proxy.Usuario = url.userName(QUrl::FullyDecoded);
        Proxy.Senha = url.password(QUrl::FullyDecoded);
    }
    return true;
}

bool HostExcluidoProxy(const QString &Destino, const QString &listaNoProxy)
{
    const QString host = QUrl(Destino).host().toLower();
    const QStringList itens = listaNoProxy.split(u',', Qt::SkipEmptyParts);
    for (QString item : itens) {
        item = item.trimmed().toLower();
        if (item == QStringLiteral("*"))
            return true;
        if (host.isEmpty() || item.isEmpty())
            continue;
        if (item.startsWith(u'.'))
            item.remove(0, 1);
        if (!item.startsWith(u'[')) {
            const qsizetype p = item.lastIndexOf(u':');
            if (p > 0 && item.indexOf(u':') == p)
                item.truncate(p);
        } else if (item.endsWith(u']')) {
            item = item.mid(1, item.size() - 2);
        }
        if (host == item || host.endsWith(u'.' + item))
            return true;
    }
    return false;
}

bool LeProxyAmbiente(const QString &Destino, TParametrosProxy &Proxy)
{
    const QString noProxy = PrimeiroAmbiente({"no_proxy", "NO_PROXY"});
    if (!Destino.isEmpty() && !noProxy.isEmpty() && HostExcluidoProxy(Destino, noProxy))
        return false;
    const QString esquema = QUrl(Destino).scheme().toLower();
    QString valor;
    if (esquema == QStringLiteral("https") || Destino.isEmpty())
        valor = PrimeiroAmbiente({"https_proxy", "HTTPS_PROXY"});
    if (valor.isEmpty() && esquema != QStringLiteral("https"))
        valor = PrimeiroAmbiente({"http_proxy", "HTTP_PROXY"});
    return InterpretaProxyAmbiente(valor, Proxy);
}
