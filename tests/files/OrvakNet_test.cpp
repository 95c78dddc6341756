#include "common/Funcoes.h"
#include "common/Log.h"
#include "common/Sistema.h"
#include "common/Tipos.h"
#include "files/OrvakNet.h"
#include "support/ServidorUpload.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList LinhasLog()
{
    QFile f(ArquivoLogSistema());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

void Grava(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(dados), dados.size());
}

// A program folder with the settings, a package and both PDFs, and the
// declaration of a municipality with data, sent to a loopback server.
class OrvakNetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        DefineDiretorioPrograma(Dir.path() + QStringLiteral("/programa"), Dir.path() + QStringLiteral("/usuario"));
        ApontaServidores(Producao.Url(), Homologacao.Url());
        GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("UsuarioUpload"), QStringLiteral("orvak_prod"));
        GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("SenhaUpload"), QStringLiteral("s3gr3d0"));
        GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("UsuarioUploadHomologacao"), QStringLiteral("orvak_homo"));
        GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("SenhaUploadHomologacao"), QStringLiteral("teste"));
        GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("SiteOrvak"), QStringLiteral("https://www.orvak.example"));

        const QString pasta = DiretorioArquivosUsuario(2020);
        ASSERT_TRUE(QDir().mkpath(pasta));
        Pacote = QByteArray(5000, Qt::Uninitialized);
        for (int i = 0; i < Pacote.size(); ++i)
            Pacote[i] = char((i * 31 + 7) % 251);
        Parametros.ArquivoCML = Dir.path() + QStringLiteral("/317130_2020_1.cml");
        Grava(Parametros.ArquivoCML, Pacote);
        Grava(pasta + QStringLiteral("FUNDEB.pdf"), "%PDF-1.4 fundeb");
        Grava(pasta + QStringLiteral("RREO.pdf"), "%PDF-1.4 rreo");
        Parametros.DemonstrativoFUNDEB = QStringLiteral("FUNDEB.pdf");
        Parametros.RREO_Anexo = QStringLiteral("RREO.pdf");
        Parametros.Checksum = CalculaChecksum(Parametros.ArquivoCML);
        Parametros.ConfiguracaoDeclaracao = &Declaracao;
        Parametros.NumeroReciboAnoAnterior = 0;
        Parametros.ValorIndicadoresLegais = {TMoeda::DeUnidades(253140), TMoeda::DeInteiro(60),
                                             TMoeda::DeUnidades(253250), TMoeda::DeUnidades(-12345)};
        Declaracao.EnteFederado->Cod_UF = 31;
        Declaracao.EnteFederado->Cod_Muni = 317130;
        Sistema.Versao = QStringLiteral("2.0.25");
        Sistema.VersaoMetadados = 7;
        Sistema.DataVersaoMetadados = QDateTime(QDate(2020, 3, 5), QTime(14, 30));
        Credenciais = {QStringLiteral("Orvak_317130"), QStringLiteral("senha-ção"), QStringLiteral("fin@pm.gov.example")};
    }
    void TearDown() override { DefineDiretorioPrograma({}); }

    void ApontaServidores(const QString &producao, const QString &homologacao)
    {
        GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("UrlUpload"), producao);
        GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("UrlUploadHomologacao"), homologacao);
    }

    TOrvakNet Cliente() { return TOrvakNet(Sistema, Parametros); }

    QTemporaryDir Dir;
    TServidorUploadTeste Producao;
    TServidorUploadTeste Homologacao;
    TConfiguracaoSistema Sistema{2020, 1, QStringLiteral("B"), QStringLiteral("M")};
    TConfiguracaoDeclaracao Declaracao;
    TParametros Parametros;
    TCredenciaisTransmissao Credenciais;
    QByteArray Pacote;
};

std::string Conteudo(const TServidorUploadTeste::TRequisicao &r, const char *nome)
{
    const auto *p = r.Parte(nome);
    return p ? p->Conteudo : std::string("<ausente>");
}

TEST_F(OrvakNetTest, AsDuasEtapasEnviamCadaCampoNaOrdemEComOValorDoServidor)
{
    Producao.RespondeXml(TServidorUploadTeste::XmlProtocolo(9876543210LL));
    Producao.RespondeXml(TServidorUploadTeste::XmlResultado("2"));
    TOrvakNet net = Cliente();
    net.VerificaArquivos();
    const std::int64_t protocolo = net.ObtemProtocolo(Credenciais);
    EXPECT_EQ(protocolo, 9876543210LL);
    net.EnviaArquivo(Credenciais, protocolo);

    const auto recebidas = Producao.Recebidas();
    ASSERT_EQ(recebidas.size(), 2u);
    EXPECT_TRUE(Homologacao.Recebidas().empty());
    const auto &p1 = recebidas[0];
    EXPECT_EQ(p1.Nomes(), (std::vector<std::string>{"ano", "periodo", "tipo_periodo", "uf", "municipio", "usuario",
                                                    "senha", "versao_orvak", "versao_metadados", "data_versao_orvak",
                                                    "tipo_declaracao", "declaracao_retificadora",
                                                    "numero_recibo_ano_anterior"}));
    const std::vector<std::pair<const char *, std::string>> valores1 = {
        {"ano", "2020"}, {"periodo", "1"}, {"tipo_periodo", "B"}, {"uf", "31"}, {"municipio", "317130"},
        {"usuario", "Orvak_317130"}, {"senha", "senha-ção"}, {"versao_orvak", "2.0.25"}, {"versao_metadados", "7"},
        {"data_versao_orvak", "05/03/2020"}, {"tipo_declaracao", "1"}, {"declaracao_retificadora", "N"},
        {"numero_recibo_ano_anterior", ""}};
    for (const auto &[nome, valor] : valores1)
        EXPECT_EQ(Conteudo(p1, nome), valor) << nome;
    EXPECT_EQ(p1.Autorizacao, "Basic " + QByteArray("orvak_prod:s3gr3d0").toBase64().toStdString());
    EXPECT_NE(p1.AgenteUsuario.find("Orvak_Mun_2020/"), std::string::npos);

    const auto &p2 = recebidas[1];
    EXPECT_EQ(p2.Nomes(), (std::vector<std::string>{
                              "ano", "periodo", "tipo_periodo", "uf", "municipio", "usuario", "senha", "versao_orvak",
                              "declaracao_retificadora", "versao_metadados", "data_versao_orvak",
                              "numero_recibo_ano_anterior", "email_recibo", "protocolo", "filesize", "checksum_x",
                              "checksum_y", "userfile", "pdf_fundeb", "pdf_rreo", "Indicadores_1_1", "Indicadores_1_2",
                              "Indicadores_1_3", "Indicadores_1_4"}));
    const auto *pacote = p2.Parte("userfile");
    ASSERT_NE(pacote, nullptr);
    EXPECT_EQ(pacote->Arquivo, "317130_2020_1.cml");
    EXPECT_EQ(pacote->Tipo, "application/octet-stream");
    EXPECT_EQ(QByteArray::fromStdString(pacote->Conteudo), Pacote);
    const TChecksum soma = CalculaChecksumDados(QByteArray::fromStdString(pacote->Conteudo));
    EXPECT_EQ(Conteudo(p2, "filesize"), std::to_string(pacote->Conteudo.size()));
    EXPECT_EQ(Conteudo(p2, "checksum_x"), TextoChecksumOrvakNet(soma.X).toStdString());
    EXPECT_EQ(Conteudo(p2, "checksum_y"), TextoChecksumOrvakNet(soma.Y).toStdString());
    EXPECT_EQ(Conteudo(p2, "protocolo"), "9876543210");
    EXPECT_EQ(Conteudo(p2, "email_recibo"), "fin@pm.gov.example");
    EXPECT_EQ(p2.Parte("pdf_fundeb")->Conteudo, "%PDF-1.4 fundeb");
    EXPECT_EQ(p2.Parte("pdf_fundeb")->Tipo, "pdf");
    EXPECT_EQ(p2.Parte("pdf_rreo")->Conteudo, "%PDF-1.4 rreo");
    EXPECT_EQ(p2.Parte("pdf_rreo")->Arquivo, "RREO.pdf");
    EXPECT_EQ(Conteudo(p2, "Indicadores_1_1"), "25.31");
    EXPECT_EQ(Conteudo(p2, "Indicadores_1_2"), "60");
    EXPECT_EQ(Conteudo(p2, "Indicadores_1_3"), "25.33");
    EXPECT_EQ(Conteudo(p2, "Indicadores_1_4"), "-1.23");
    EXPECT_EQ(p2.Parte("tipo_declaracao"), nullptr);
}

TEST_F(OrvakNetTest, DeclaracaoDeIndisponibilidadeRetificadoraComReciboAnterior)
{
    Declaracao.TipoDeclaracao = TTipoDeclaracao::tdDeclaracaoSemBalanco;
    Parametros.Retificadora = true;
    Parametros.NumeroReciboAnoAnterior = 123456;
    TOrvakNet net = Cliente();
    net.ObtemProtocolo(Credenciais);
    const auto r = Producao.Recebidas().at(0);
    EXPECT_EQ(Conteudo(r, "tipo_declaracao"), "2");
    EXPECT_EQ(Conteudo(r, "declaracao_retificadora"), "S");
    EXPECT_EQ(Conteudo(r, "numero_recibo_ano_anterior"), "123456");
}

// The step-result table: what each reply means in each step.
TEST_F(OrvakNetTest, ResultadoDeCadaEtapa)
{
    struct Caso {
        std::string Resultado;
        bool Sucesso1;
        bool Sucesso2;
    };
    for (const Caso &c : {Caso{"1", true, true}, Caso{"0", false, false}, Caso{"2", false, true},
                          Caso{"", false, true}, Caso{" 1 ", true, true}}) {
        SCOPED_TRACE(c.Resultado);
        std::string corpo1 = TServidorUploadTeste::XmlResultado(c.Resultado, "17", "Senha incorreta.");
        if (c.Sucesso1)
            corpo1 = "<r><status><result>" + c.Resultado + "</result></status><body><row><protocolo>55</protocolo>"
                     "</row></body></r>";
        Producao.RespondeXml(corpo1);
        Producao.RespondeXml(TServidorUploadTeste::XmlResultado(c.Resultado, "17", "Senha incorreta."));
        TOrvakNet net = Cliente();
        try {
            EXPECT_EQ(net.ObtemProtocolo(Credenciais), 55);
            EXPECT_TRUE(c.Sucesso1);
        } catch (const EOrvakNetException &e) {
            EXPECT_FALSE(c.Sucesso1);
            EXPECT_EQ(e.ErrCode(), 17);
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Senha incorreta."));
        }
        try {
            net.EnviaArquivo(Credenciais, 55);
            EXPECT_TRUE(c.Sucesso2);
        } catch (const EOrvakNetException &e) {
            EXPECT_FALSE(c.Sucesso2);
            EXPECT_EQ(e.ErrCode(), 17);
        }
    }
}

TEST_F(OrvakNetTest, RecusaSemCodigoMostraOTextoComCodigoZero)
{
    Producao.RespondeXml(TServidorUploadTeste::XmlResultado("0", "", "Prazo encerrado."));
    Producao.RespondeXml(TServidorUploadTeste::XmlResultado("0", "abc", "Arquivo inválido."));
    TOrvakNet net = Cliente();
    try {
        net.ObtemProtocolo(Credenciais);
        FAIL();
    } catch (const EOrvakNetException &e) {
        EXPECT_EQ(e.ErrCode(), 0);
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Prazo encerrado."));
    }
    try {
        net.EnviaArquivo(Credenciais, 1);
        FAIL();
    } catch (const EOrvakNetException &e) {
        EXPECT_EQ(e.ErrCode(), 0);
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Arquivo inválido."));
    }
}

// Failures that are no answer of the collecting server: the user's message
// with its cause, one log line with the raw reply, and nothing told as success.
TEST_F(OrvakNetTest, FalhasDeComunicacaoTrazemACausaEUmaLinhaDeLog)
{
    GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("TempoLimiteResposta"), 1);
    struct Caso {
        const char *Nome;
        TServidorUploadTeste::TResposta Resposta;
        bool Passo2;
        const char *Causa;
        const char *NoLog;
    };
    const std::vector<Caso> casos = {
        {"500 com HTML", {500, "<html><body><h1>Internal Server Error</h1></body></html>", "text/html", 0}, false,
         "código HTTP 500", "EHTTP: o servidor respondeu com o código HTTP 500. Resposta do servidor: <html>"},
        {"200 sem XML", {200, "Bem-vindo ao portal", "text/plain", 0}, false, "não é um documento XML",
         "EXML: a resposta do servidor não é um documento XML"},
        {"XML sem status no passo 2", {200, "<html><body>Acesso bloqueado</body></html>", "text/html", 0}, true,
         "não traz o resultado", "Resposta do servidor: <html><body>Acesso bloqueado"},
        {"protocolo que não é número", {200, "<r><status><result>1</result></status><body><row><protocolo>12a"
                                             "</protocolo></row></body></r>", "text/xml", 0},
         false, "não é um número inteiro", "EConversao"},
        {"resposta lenta", {200, TServidorUploadTeste::XmlProtocolo(1), "text/xml", 2500}, false, "tempo limite",
         "ECurl"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        if (c.Passo2)
            Producao.RespondeXml(TServidorUploadTeste::XmlProtocolo(3));
        Producao.Responde(c.Resposta);
        TOrvakNet net = Cliente();
        const qsizetype antes = LinhasLog().size();
        try {
            if (c.Passo2)
                net.EnviaArquivo(Credenciais, net.ObtemProtocolo(Credenciais));
            else
                net.ObtemProtocolo(Credenciais);
            FAIL() << "reported as success";
        } catch (const EOrvakNetException &) {
            FAIL() << "reported as a refusal";
        } catch (const EErro &e) {
            EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Ocorreu erro ao tentar transmitir o arquivo.")));
            EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("Causa: "))) << e.what();
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(c.Causa))) << e.what();
        }
        const QStringList log = LinhasLog();
        ASSERT_EQ(log.size(), antes + 1);
        EXPECT_TRUE(log.last().contains(QStringLiteral("Foi retornada a seguinte mensagem: "))) << log.last().toStdString();
        EXPECT_TRUE(log.last().contains(QString::fromUtf8(c.NoLog))) << log.last().toStdString();
        EXPECT_FALSE(log.last().contains(QStringLiteral("s3gr3d0")));
    }
}

TEST_F(OrvakNetTest, CredenciaisErradasEConexaoRecusada)
{
    Producao.ExigeAutenticacao("orvak_prod", "outra");
    const qsizetype antes = LinhasLog().size();
    try {
        Cliente().ObtemProtocolo(Credenciais);
        FAIL();
    } catch (const EErro &e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("recusou a autenticação (HTTP 401)"))) << e.what();
    }
    ApontaServidores(QStringLiteral("http://127.0.0.1:%1/orvak/upload.php").arg(PortaSemServidor()), {});
    try {
        Cliente().ObtemProtocolo(Credenciais);
        FAIL();
    } catch (const EErro &e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("não foi possível conectar"))) << e.what();
        EXPECT_TRUE(e.Mensagem().endsWith(QStringLiteral("Fale Conosco na página do Orvak em https://www.orvak.example."
                                                         "\r\n\r\nCausa: não foi possível conectar ao servidor de "
                                                         "transmissão.")))
            << e.what();
    }
    const QStringList log = LinhasLog();
    ASSERT_EQ(log.size(), antes + 2);
    EXPECT_FALSE(log.join(u'\n').contains(QStringLiteral("s3gr3d0")));
    EXPECT_FALSE(log.join(u'\n').contains(QStringLiteral("senha-ção")));
}

TEST_F(OrvakNetTest, EnderecoSemHttpsFalhaSemEnviarASenha)
{
    ApontaServidores(QStringLiteral("http://servidor.orvak.example/orvak/upload.php"), {});
    try {
        Cliente().ObtemProtocolo(Credenciais);
        FAIL();
    } catch (const EErro &e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("não usa conexão segura (https)"))) << e.what();
    }
    // The setting allows it: the request is tried (and finds no server on
    // this other loopback address).
    const QString outro = QStringLiteral("http://127.0.0.2:%1/orvak/upload.php").arg(PortaSemServidor());
    ApontaServidores(outro, {});
    EXPECT_THROW(Cliente().ObtemProtocolo(Credenciais), EErro);
    GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("PermiteConexaoSemCriptografia"), 1);
    try {
        Cliente().ObtemProtocolo(Credenciais);
        FAIL();
    } catch (const EErro &e) {
        EXPECT_FALSE(e.Mensagem().contains(QStringLiteral("conexão segura"))) << e.what();
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("não foi possível conectar"))) << e.what();
    }
}

TEST_F(OrvakNetTest, HomologacaoVaiAoOutroServidorComSuasCredenciais)
{
    Declaracao.EnteFederado->Dados->AmbienteHomolog = true;
    TOrvakNet net = Cliente();
    net.ObtemProtocolo(Credenciais);
    Declaracao.EnteFederado->Dados->AmbienteHomolog = false;
    net.ObtemProtocolo(Credenciais);
    ASSERT_EQ(Homologacao.Recebidas().size(), 1u);
    ASSERT_EQ(Producao.Recebidas().size(), 1u);
    EXPECT_EQ(Homologacao.Recebidas()[0].Autorizacao,
              "Basic " + QByteArray("orvak_homo:teste").toBase64().toStdString());
    EXPECT_EQ(Producao.Recebidas()[0].Autorizacao,
              "Basic " + QByteArray("orvak_prod:s3gr3d0").toBase64().toStdString());
}

TEST_F(OrvakNetTest, PeloProxyComAutenticacaoBasica)
{
    TProxyTeste proxy("agente", "p@ss:1");
    TOrvakNet net = Cliente();
    net.Proxy.Servidor = QStringLiteral("127.0.0.1");
    net.Proxy.Porta = proxy.Porta();
    net.Proxy.AutenticacaoBasica = true;
    net.Proxy.Usuario = QStringLiteral("agente");
    net.Proxy.Senha = QStringLiteral("p@ss:1");
    Producao.RespondeXml(TServidorUploadTeste::XmlProtocolo(77));
    const std::int64_t protocolo = net.ObtemProtocolo(Credenciais);
    EXPECT_EQ(protocolo, 77);
    net.EnviaArquivo(Credenciais, protocolo);
    ASSERT_EQ(proxy.Alvos().size(), 2u);
    EXPECT_EQ(proxy.Alvos()[0], Producao.Url().toStdString());
    ASSERT_EQ(Producao.Recebidas().size(), 2u);
    EXPECT_EQ(QByteArray::fromStdString(Producao.Recebidas()[1].Parte("userfile")->Conteudo), Pacote);

    net.Proxy.Senha = QStringLiteral("errada");
    try {
        net.ObtemProtocolo(Credenciais);
        FAIL();
    } catch (const EErro &e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("HTTP 407"))) << e.what();
    }
    EXPECT_EQ(proxy.Recusadas(), 1);
}

TEST_F(OrvakNetTest, ProxyDoAmbienteComUsuarioNaUrl)
{
    TProxyTeste proxy("agente", "p@ss");
    qputenv("http_proxy", QByteArray("http://agente:p%40ss@127.0.0.1:") + QByteArray::number(proxy.Porta()));
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
    const QString ini = ArquivoConfiguracaoProxy();
    GravaIni(QStringLiteral("Proxy"), QStringLiteral("UseProxy"), true, ini);
    TOrvakNet net = Cliente();
    TConfiguracaoProxy(ini).RecuperaConfiguracaoProxy(net.Proxy, Producao.Url());
    qunsetenv("http_proxy");
    EXPECT_EQ(net.Proxy.Porta, proxy.Porta());
    EXPECT_EQ(net.ObtemProtocolo(Credenciais), 1);
    EXPECT_EQ(proxy.Alvos().size(), 1u);
}

TEST_F(OrvakNetTest, SemProxyConfiguradoOAmbienteEIgnorado)
{
    const int morta = PortaSemServidor();
    qputenv("http_proxy", QByteArray("http://127.0.0.1:") + QByteArray::number(morta));
    qputenv("HTTP_PROXY", QByteArray("http://127.0.0.1:") + QByteArray::number(morta));
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
    EXPECT_EQ(Cliente().ObtemProtocolo(Credenciais), 1);
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
}

TEST_F(OrvakNetTest, ArquivosAusentesOuAlteradosParamAntesDeQualquerRequisicao)
{
    struct Caso {
        const char *Nome;
        std::function<void(TParametros &)> Altera;
        const char *Mensagem;
    };
    const std::vector<Caso> casos = {
        {"pacote ausente", [](TParametros &p) { p.ArquivoCML += QStringLiteral(".x"); },
         "O arquivo de transmissão \""},
        {"PDF não gerado", [](TParametros &p) { p.DemonstrativoFUNDEB.clear(); },
         "O Demonstrativo do FUNDEB em PDF não foi gerado."},
        {"PDF ausente", [](TParametros &p) { p.RREO_Anexo = QStringLiteral("outro.pdf"); }, "outro.pdf\" não foi encontrado."},
        {"pacote alterado", [](TParametros &p) { p.Checksum.Y += 1; },
         "O arquivo de transmissão foi gravado com erro. Por favor, feche e abra o Orvak e tente transmitir "
         "novamente. Se o problema persistir, entre em contato com a equipe do Orvak por meio do Orvak Fale "
         "Conosco na página do Orvak em https://www.orvak.example."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        TParametros p = Parametros;
        c.Altera(p);
        TOrvakNet net(Sistema, p);
        try {
            net.VerificaArquivos();
            FAIL();
        } catch (const EErro &e) {
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(c.Mensagem))) << e.what();
        }
    }
    EXPECT_TRUE(Producao.Recebidas().empty());
}

TEST(TextoOrvakNet, ChecksumNaFormaNumericaGeral)
{
    const std::vector<std::pair<double, const char *>> casos = {
        {0, "0"},
        {14322, "14322"},
        {-14315, "-14315"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {1234567890123456.0, "1,23456789012346E15"},
        {-98765432109876543.0, "-9,87654321098765E16"},
        {2.5e20, "2,5E20"},
        {123456.5, "123456,5"},
        {0.000015, "1,5E-5"},
    };
    for (const auto &[valor, texto] : casos)
        EXPECT_EQ(TextoChecksumOrvakNet(valor), QString::fromUtf8(texto)) << texto;
}

TEST(TextoOrvakNet, IndicadoresComPontoEDuasCasas)
{
    const TFormatoNumericoInstalado virgula(TFormatoNumerico{});
    const std::vector<std::pair<std::int64_t, const char *>> casos = {
        {253140, "25.31"}, {600000, "60"}, {253250, "25.33"}, {253249, "25.32"}, {5, "0"},
        {50, "0.01"},      {-253250, "-25.33"}, {1000000, "100"}, {10, "0"}, {99950, "10"},
    };
    for (const auto &[unidades, texto] : casos)
        EXPECT_EQ(TextoIndicadorOrvakNet(TMoeda::DeUnidades(unidades)), QString::fromUtf8(texto)) << texto;
}

}  // namespace
