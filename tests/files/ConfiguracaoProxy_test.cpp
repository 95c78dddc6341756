#include "common/Log.h"
#include "files/ConfiguracaoProxy.h"
#include "package/Criptografia.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Runs with the environment's proxy variables cleared and restores them.
class AmbienteProxyLimpo {
public:
    AmbienteProxyLimpo()
    {
        for (const char *n : Nomes) {
            FValores.push_back(qgetenv(n));
            FDefinidos.push_back(qEnvironmentVariableIsSet(n));
            qunsetenv(n);
        }
    }
    ~AmbienteProxyLimpo()
    {
        for (std::size_t i = 0; i < std::size(Nomes); ++i) {
            if (FDefinidos[i])
                qputenv(Nomes[i], FValores[i]);
            else
                qunsetenv(Nomes[i]);
        }
    }
    static constexpr const char *Nomes[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy",
                                            "NO_PROXY"};

private:
    std::vector<QByteArray> FValores;
    std::vector<bool> FDefinidos;
};

class ConfiguracaoProxyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Arquivo = Dir.path() + QStringLiteral("/Proxy.ini");
    }
    QString Le(const char *chave) { return LeIniTexto(QStringLiteral("Proxy"), QString::fromLatin1(chave), QStringLiteral("<ausente>"), Arquivo); }

    AmbienteProxyLimpo Ambiente;
    QTemporaryDir Dir;
    QString Arquivo;
};

TEST_F(ConfiguracaoProxyTest, ArquivoAusenteESemProxy)
{
    TParametrosProxy p{QStringLiteral("velho"), 8080, true, QStringLiteral("u"), QStringLiteral("s")};
    TConfiguracaoProxy c(Arquivo);
    c.RecuperaConfiguracaoProxy(p);
    EXPECT_FALSE(p.TemServidor());
    EXPECT_EQ(p.Porta, 0);
    EXPECT_FALSE(p.AutenticacaoBasica);
    EXPECT_TRUE(p.Usuario.isEmpty());
    EXPECT_TRUE(p.Senha.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Arquivo));
}

TEST_F(ConfiguracaoProxyTest, GravaELeDeVoltaComASenhaCifradaEModo0600)
{
    TConfiguracaoProxy c(Arquivo);
    const TParametrosProxy gravado{QStringLiteral("proxy.prefeitura.example"), 3128, true, QStringLiteral("joão"),
                                   QStringLiteral("s3nh@ção")};
    ASSERT_TRUE(c.Grava(gravado, false));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Arquivo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Le("UseProxy"), "1");
    EXPECT_EQ(Le("UseWindowsSettings"), "0");
    EXPECT_EQ(Le("ProxyServer"), "proxy.prefeitura.example");
    EXPECT_EQ(Le("ProxyPort"), "3128");
    EXPECT_EQ(Le("BasicAuthentication"), "1");
    EXPECT_EQ(Le("ProxyUsername"), QStringLiteral("joão"));
    EXPECT_NE(Le("ProxyPassword"), QStringLiteral("s3nh@ção"));
    EXPECT_EQ(DescriptografaTexto(Le("ProxyPassword")), QStringLiteral("s3nh@ção"));

    TParametrosProxy lido;
    TConfiguracaoProxy(Arquivo).RecuperaConfiguracaoProxy(lido);
    EXPECT_EQ(lido.Servidor, gravado.Servidor);
    EXPECT_EQ(lido.Porta, 3128);
    EXPECT_TRUE(lido.AutenticacaoBasica);
    EXPECT_EQ(lido.Usuario, gravado.Usuario);
    EXPECT_EQ(lido.Senha, gravado.Senha);
}

TEST_F(ConfiguracaoProxyTest, SemAutenticacaoGravaUsuarioESenhaVaziosEServidorVazioDesligaOProxy)
{
    TConfiguracaoProxy c(Arquivo);
    ASSERT_TRUE(c.Grava({QStringLiteral("10.0.0.1"), 8080, false, QStringLiteral("u"), QStringLiteral("s")}, false));
    EXPECT_EQ(Le("ProxyUsername"), "");
    EXPECT_EQ(Le("ProxyPassword"), "");
    ASSERT_TRUE(c.Grava({QString(), 8080, true, QStringLiteral("u"), QStringLiteral("s")}, false));
    EXPECT_EQ(Le("UseProxy"), "0");
    TParametrosProxy p{QStringLiteral("x"), 1, true, QStringLiteral("u"), QStringLiteral("s")};
    c.RecuperaConfiguracaoProxy(p);
    EXPECT_FALSE(p.TemServidor());
    EXPECT_FALSE(p.AutenticacaoBasica);
    EXPECT_TRUE(p.Usuario.isEmpty());
}

TEST_F(ConfiguracaoProxyTest, ArquivoQueNaoPodeSerGravadoNaoImpedeALeitura)
{
    // A file where a folder should be: nothing can be written below it.
    QFile bloqueio(Dir.path() + QStringLiteral("/arquivo"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    TConfiguracaoProxy c(bloqueio.fileName() + QStringLiteral("/Proxy.ini"));
    EXPECT_FALSE(c.Grava({QStringLiteral("10.0.0.1"), 8080, false, {}, {}}, true));
    qputenv("http_proxy", "10.0.0.2:3128");
    TParametrosProxy p;
    c.RecuperaConfiguracaoProxy(p, QStringLiteral("http://www.orvak.example/"));
    EXPECT_FALSE(p.TemServidor());  // no file: no proxy
}

TEST_F(ConfiguracaoProxyTest, PortaOuServidorInvalidosNaoSaoUsados)
{
    for (const auto &[servidor, porta] : std::vector<std::pair<QString, int>>{
             {QStringLiteral("10.0.0.1"), 0}, {QStringLiteral("10.0.0.1"), -1}, {QStringLiteral("10.0.0.1"), 65536},
             {QStringLiteral("host com espaço"), 80}, {QStringLiteral("http://h"), 80}, {QStringLiteral("a@b"), 80}}) {
        GravaIni(QStringLiteral("Proxy"), QStringLiteral("UseProxy"), true, Arquivo);
        GravaIni(QStringLiteral("Proxy"), QStringLiteral("UseWindowsSettings"), false, Arquivo);
        GravaIni(QStringLiteral("Proxy"), QStringLiteral("ProxyServer"), servidor, Arquivo);
        GravaIni(QStringLiteral("Proxy"), QStringLiteral("ProxyPort"), porta, Arquivo);
        TParametrosProxy p;
        TConfiguracaoProxy(Arquivo).RecuperaConfiguracaoProxy(p);
        EXPECT_FALSE(p.TemServidor()) << servidor.toStdString() << ":" << porta;
    }
    EXPECT_TRUE(ProxyValido(QStringLiteral("proxy-1.example"), 1));
    EXPECT_TRUE(ProxyValido(QStringLiteral("[::1]"), 65535));
}

TEST_F(ConfiguracaoProxyTest, ConfiguracaoDoAmbiente)
{
    GravaIni(QStringLiteral("Proxy"), QStringLiteral("UseProxy"), true, Arquivo);
    GravaIni(QStringLiteral("Proxy"), QStringLiteral("ProxyServer"), QStringLiteral("ignorado"), Arquivo);
    GravaIni(QStringLiteral("Proxy"), QStringLiteral("ProxyPort"), 1, Arquivo);
    TParametrosProxy p;
    TConfiguracaoProxy c(Arquivo);
    // No variable set: an empty server and port 0.
    c.RecuperaConfiguracaoProxy(p, QStringLiteral("https://www.orvak.example/orvak/upload.php"));
    EXPECT_TRUE(c.UseWindowsSettings());
    EXPECT_FALSE(p.TemServidor());
    EXPECT_EQ(p.Porta, 0);

    qputenv("HTTPS_PROXY", "http://agente:p%40ss@proxy.example:3128/");
    c.RecuperaConfiguracaoProxy(p, QStringLiteral("https://www.orvak.example/orvak/upload.php"));
    EXPECT_EQ(p.Servidor, "proxy.example");
    EXPECT_EQ(p.Porta, 3128);
    EXPECT_EQ(Le("UseWindowsSettings"), "1");
    // The lower-case variable comes first; an http address reads http_proxy.
    qputenv("https_proxy", "outro.example:8080");
    qputenv("http_proxy", "http-only.example:81");
    c.RecuperaConfiguracaoProxy(p, QStringLiteral("https://www.orvak.example/orvak/upload.php"));
    EXPECT_EQ(p.Servidor, "outro.example");
    c.RecuperaConfiguracaoProxy(p, QStringLiteral("http://www.orvak.example/orvak/upload.php"));
    EXPECT_EQ(p.Servidor, "http-only.example");
    EXPECT_EQ(p.Porta, 81);
    qputenv("no_proxy", "localhost, .orvak.example");
    c.RecuperaConfiguracaoProxy(p, QStringLiteral("http://www.orvak.example/orvak/upload.php"));
    EXPECT_FALSE(p.TemServidor());
}

TEST(ProxyAmbiente, FormasDoValor)
{
    struct Caso {
        const char *Valor;
        bool Ok;
        const char *Servidor;
        int Porta;
        const char *Usuario;
        const char *Senha;
    };
    for (const Caso &c : {Caso{"proxy.example:3128", true, "proxy.example", 3128, "", ""},
                          Caso{"http://u:s@10.1.2.3:8080/", true, "10.1.2.3", 8080, "u", "s"},
                          Caso{"http://proxy.example", true, "proxy.example", 1080, "", ""},
                          Caso{"http://[::1]:3128", true, "[::1]", 3128, "", ""},
                          Caso{"socks5://proxy.example:1080", false, "", 0, "", ""},
                          Caso{"http=h:80;https=h:443", false, "", 0, "", ""}, Caso{"", false, "", 0, "", ""},
                          Caso{"proxy.example:99999", false, "", 0, "", ""}}) {
        TParametrosProxy p;
        EXPECT_EQ(InterpretaProxyAmbiente(QString::fromLatin1(c.Valor), p), c.Ok) << c.Valor;
        EXPECT_EQ(p.Servidor, QString::fromLatin1(c.Servidor)) << c.Valor;
        EXPECT_EQ(p.Porta, c.Porta) << c.Valor;
        EXPECT_EQ(p.Usuario, QString::fromLatin1(c.Usuario)) << c.Valor;
        EXPECT_EQ(p.Senha, QString::fromLatin1(c.Senha)) << c.Valor;
        EXPECT_EQ(p.AutenticacaoBasica, *c.Usuario != 0) << c.Valor;
    }
    EXPECT_TRUE(HostExcluidoProxy(QStringLiteral("http://a.orvak.example/x"), QStringLiteral(".orvak.example")));
    EXPECT_TRUE(HostExcluidoProxy(QStringLiteral("http://orvak.example/x"), QStringLiteral("orvak.example:80")));
    EXPECT_TRUE(HostExcluidoProxy(QStringLiteral("http://x.y/"), QStringLiteral("*")));
    EXPECT_FALSE(HostExcluidoProxy(QStringLiteral("http://malorvak.example/"), QStringLiteral("orvak.example")));
}

}  // namespace
