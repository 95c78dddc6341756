/*
 * Exercises the metadata version check, the store update and the census download against local
 * servers on 127.0.0.1. Each test gets a temporary program folder with an installed store, a root
 * directory for the FTP server and a version service that answers 8 while the installed version is
 * 7. The marker files ATUAL.txt and NOVA.txt tell which store is in place after an update. The FTP
 * server must be started before Conexao is called with its port, and answers to questions must be
 * queued before the call that asks.
 */
#include "common/Excecoes.h"
#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Sistema.h"
#include "common/Tipos.h"
#include "files/AtualizacaoMetadados.h"
#include "files/DownloadCenso.h"
#include "files/DownloadFtp.h"
#include "files/ImportacaoCenso.h"
#include "files/OrvakNet.h"
#include "files/VersaoMetadados.h"
#include "model/cArvore.h"
#include "model/cRemuneracaoProfissional.h"
#include "store/Metadados.h"
#include "support/LojaTeste.h"
#include "support/ServidorFtp.h"
#include "support/ServidorUpload.h"
#include "support/ZipTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// The account the test FTP server accepts. Conexao leaves the user and password as the settings
// give them, so these two must equal the built-in defaults or the downloads fail at login.
const QString Usuario = QStringLiteral("hulmocer");
const QString Senha = QStringLiteral("Rt5mWqLe");

// The metadata-version service on 127.0.0.1: answers every POST with the
// current body and records the form fields.
class TServicoVersao {
public:
    TServicoVersao()
    {
        FServidor.Post("/webservices/orvak/util/ultimaVersaoMetadados",
                       [this](const httplib::Request &req, httplib::Response &res) {
                           std::lock_guard<std::mutex> t(FTrava);
                           // Only the fields of the latest request are kept.
                           FCampos.clear();
                           // The parts of a multipart form arrive in a map ordered by name, so the
                           // recorded list is sorted whatever order the client sent: idn_tipo
                           // comes before num_ano.
                           for (const auto &[nome, parte] : req.files)
                               FCampos.push_back(nome + "=" + parte.content);
                           res.set_content(FCorpo, "text/xml");
                       });
        // Binding happens before the thread starts, so the port the system picked is known by the
        // time the constructor ends and Url can use it.
        FPorta = FServidor.bind_to_any_port("127.0.0.1");
        FLinha = std::thread([this] { FServidor.listen_after_bind(); });
        // Waits at most 500 times 5 ms, or 2.5 s, for the server to listen, so that the first
        // request does not arrive too early.
        for (int i = 0; i < 500 && !FServidor.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~TServicoVersao()
    {
        // Stopping makes the listening call return. Without it the join would wait forever, and a
        // thread still joinable when destroyed would end the process.
        FServidor.stop();
        FLinha.join();
    }
    void Responde(std::string corpo)
    {
        std::lock_guard<std::mutex> t(FTrava);
        FCorpo = std::move(corpo);
    }
    void RespondeVersao(const std::string &versao)
    {
        // The version goes in as raw text, not as a number, so a test can also send an empty or
        // malformed one.
        Responde("<orvak><status><result>1</result></status><body><num_vers>" + versao + "</num_vers></body></orvak>");
    }
    std::vector<std::string> Campos()
    {
        std::lock_guard<std::mutex> t(FTrava);
        return FCampos;
    }
    QString Url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/webservices/orvak/util/ultimaVersaoMetadados").arg(FPorta);
    }

private:
    httplib::Server FServidor;
    std::thread FLinha;
    // Guards FCorpo and FCampos, which the server's threads and the test's thread both use. Campos
    // returns a copy made under the lock, so the caller can read it while requests come in.
    std::mutex FTrava;
    std::string FCorpo;
    std::vector<std::string> FCampos;
    int FPorta = 0;
};

// Every file of a folder as archive entries, under an optional prefix.
TEntradasZip EntradasDaPasta(const QString &pasta)
{
    TEntradasZip e;
    // Without the subdirectories flag only the files directly in the folder are visited, and each
    // entry carries its bare name, so the archive is flat.
    QDirIterator it(pasta, QDir::Files);
    while (it.hasNext()) {
        it.next();
        e.append({it.fileName(), LeArquivoTeste(it.filePath())});
    }
    return e;
}

// A program folder with the current store (marked "ATUAL.txt"), an FTP
// root with the server's folders, and the version service.
class AtualizacaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // Comes before any step that resolves a path, so that what the tested code reads and
        // writes falls inside the temporary directory.
        DefineDiretorioPrograma(Dir.filePath(QStringLiteral("programa")), Dir.filePath(QStringLiteral("usuario")));
        Base = Dir.filePath(QStringLiteral("programa"));
        // Loja stays the clean source and the program folder gets a copy. Tests can rename or
        // replace the installed store and still build packages from the original.
        Loja = TLojaTeste::Completa();
        ASSERT_TRUE(CopiaArquivosPasta(Loja->Dir(), Atual()));
        GravaArquivoTeste(Atual() + QStringLiteral("/ATUAL.txt"), "atual");
        Raiz = Dir.filePath(QStringLiteral("ftp"));
        QDir().mkpath(Raiz + QStringLiteral("/Orvak/Metadados/Metadados_Mun_2020"));
        QDir().mkpath(Raiz + QStringLiteral("/Orvak/Profissionais_de_educacao"));
        // Installed 7 against served 8: unless a test changes one of them, an update is available.
        Configuracao.VersaoMetadados = 7;
        Servico.RespondeVersao("8");
    }
    // The program folder is set for the whole process, so it is cleared before the temporary
    // directory goes away.
    void TearDown() override { DefineDiretorioPrograma({}); }

    QString Atual() const { return Base + QStringLiteral("/Metadados_Mun_2020"); }
    QString Pacote() const { return Raiz + QStringLiteral("/Orvak/Metadados/Metadados_Mun_2020/Metadados_Mun_2020.zip"); }
    // The new store's archive, marked "NOVA.txt", with extra entries.
    void PublicaPacote(const TEntradasZip &extra = {})
    {
        // Taken from Loja and not from the installed copy, so the package never contains ATUAL.txt
        // and the two markers cannot be confused.
        TEntradasZip e = EntradasDaPasta(Loja->Dir());
        e.append({QStringLiteral("NOVA.txt"), QByteArray("nova")});
        e.append(extra);
        CriaZipTeste(Pacote(), e);
    }
    TConfiguracaoAtualizacao Conexao(int porta) const
    {
        // Starts from the stored settings and replaces only addresses, port and time limits; user,
        // password and passive mode stay as read.
        TConfiguracaoAtualizacao c = TConfiguracaoAtualizacao::Le();
        c.UrlVersaoMetadados = Servico.Url();
        c.ServidorDownload = QStringLiteral("127.0.0.1");
        c.PortaDownload = porta;
        c.TempoLimiteConexao = 5;
        c.TempoLimiteResposta = 5;
        return c;
    }
    // The program can start on the store the folder holds.
    void StoreAbre()
    {
        TControleMetadados controle(Atual() + u'/');
        // The test throws on a store that cannot be used. EXPECT, unlike ASSERT, lets the calling
        // test go on after a failure.
        EXPECT_NO_THROW(controle.Testa(2020, 1, QStringLiteral("M")));
    }

    QTemporaryDir Dir;
    QString Base;
    QString Raiz;
    std::unique_ptr<TLojaTeste> Loja;
    TConfiguracaoSistema Configuracao{2020, 1, QStringLiteral("B"), QStringLiteral("M")};
    // Already listening once constructed, so SetUp only has to give it its first answer.
    TServicoVersao Servico;
    TInteracaoGravada Interacao;
    TInteracaoInstalada Instalada{Interacao};
};

TEST_F(AtualizacaoTest, VersionCheckAtStartUpAndBeforeAnUpdate)
{
    TDadosEnteFederado dados;
    dados.AmbienteHomolog = true;
    // No FTP server runs in this test: the version check talks to Servico alone, and the port is
    // just a filler.
    const TConfiguracaoAtualizacao c = Conexao(21);
    EXPECT_TRUE(VerificaVersaoMetadados(true, Configuracao, &dados, c));
    // The check clears the flag when it is given the entity's data; the calls below pass null,
    // which it accepts.
    EXPECT_FALSE(dados.AmbienteHomolog);
    EXPECT_EQ(Servico.Campos(), (std::vector<std::string>{"idn_tipo=M", "num_ano=2020"}));
    ASSERT_EQ(Interacao.Textos().size(), 1);
    EXPECT_EQ(Interacao.Textos()[0], QStringLiteral("Os dados estão desatualizados, é necessário executar a "
                                                    "atualização.\rAntes é aconselhável realizar backup."));
    Interacao.Limpa();
    // False means the user has already asked for an update, so a newer version is the expected
    // case and calls for no message.
    EXPECT_TRUE(VerificaVersaoMetadados(false, Configuracao, nullptr, c));
    EXPECT_TRUE(Interacao.Textos().isEmpty());

    // Same or older: silent at start-up, told and ended before an update.
    for (const char *versao : {"7", "6"}) {
        // Neither 7 nor 6 is newer than the installed 7, so an equal version counts as up to date.
        Servico.RespondeVersao(versao);
        Interacao.Limpa();
        EXPECT_FALSE(VerificaVersaoMetadados(true, Configuracao, nullptr, c));
        EXPECT_TRUE(Interacao.Textos().isEmpty());
        // The explanation is shown first and the exception then ends the procedure, which is why
        // exactly one text is recorded.
        EXPECT_THROW(VerificaVersaoMetadados(false, Configuracao, nullptr, c), EAbort);
        ASSERT_EQ(Interacao.Textos().size(), 1);
        EXPECT_EQ(Interacao.Textos()[0],
                  QStringLiteral("Os dados já estão atualizados, não é necessário efetuar este procedimento."));
    }
}

TEST_F(AtualizacaoTest, EndpointsAndCredentialsAreSettings)
{
    // Nothing has been written to the settings of this fresh folder yet, so this reads the
    // built-in defaults.
    TConfiguracaoAtualizacao c = TConfiguracaoAtualizacao::Le();
    EXPECT_EQ(c.UsuarioDownload, QStringLiteral("hulmocer"));
    EXPECT_EQ(c.SenhaDownload, QStringLiteral("Rt5mWqLe"));
    EXPECT_EQ(c.PortaDownload, 21);
    EXPECT_TRUE(c.ModoPassivo);
    EXPECT_TRUE(c.UrlVersaoMetadados.endsWith(QStringLiteral("/webservices/orvak/util/ultimaVersaoMetadados")));
    const QString secao = QStringLiteral("Atualizacao");
    GravaIni(secao, QStringLiteral("ServidorDownload"), QStringLiteral("ftp.exemplo"));
    // Above 65535, the highest port there is, so reading falls back to 21 instead of keeping or
    // truncating the number.
    GravaIni(secao, QStringLiteral("PortaDownload"), 70000);
    GravaIni(secao, QStringLiteral("SenhaDownload"), QStringLiteral("outra"));
    GravaIni(secao, QStringLiteral("ModoPassivo"), 0);
    // Le returns a snapshot: c keeps its old values until the settings are read again.
    c = TConfiguracaoAtualizacao::Le();
    EXPECT_EQ(c.ServidorDownload, QStringLiteral("ftp.exemplo"));
    EXPECT_EQ(c.PortaDownload, 21);
    EXPECT_EQ(c.SenhaDownload, QStringLiteral("outra"));
    EXPECT_FALSE(c.ModoPassivo);
}

TEST_F(AtualizacaoTest, VersionCheckGoesThroughTheConfiguredProxy)
{
    TProxyTeste proxy("usuario", "senha");
    TParametrosProxy p;
    p.Servidor = QStringLiteral("127.0.0.1");
    p.Porta = proxy.Porta();
    p.AutenticacaoBasica = true;
    p.Usuario = QStringLiteral("usuario");
    p.Senha = QStringLiteral("senha");
    EXPECT_EQ(ObtemVersaoMetadadosServidor(Configuracao, Conexao(21), p), 8);
    // The version service would also answer a direct connection, so the 8 alone proves nothing
    // about the route. The single target recorded by the proxy does.
    ASSERT_EQ(proxy.Alvos().size(), 1u);
    EXPECT_NE(proxy.Alvos()[0].find("/webservices/orvak/util/ultimaVersaoMetadados"), std::string::npos);
}

TEST_F(AtualizacaoTest, VersionCheckFailuresAreMessagesNeverACrash)
{
    const TConfiguracaoAtualizacao c = Conexao(21);
    // No number, or not a number: told at start-up and the program goes on.
    for (const char *versao : {"", "8a", "oito"}) {
        Servico.RespondeVersao(versao);
        Interacao.Limpa();
        EXPECT_FALSE(VerificaVersaoMetadados(true, Configuracao, nullptr, c)) << versao;
        EXPECT_EQ(Interacao.Textos(), QStringList{MensagemVersaoMetadadosInvalida()});
        EXPECT_THROW(VerificaVersaoMetadados(false, Configuracao, nullptr, c), EVersaoMetadadosInvalida);
    }
    // Not XML: the failed-transmission message, the cause in the log.
    Servico.Responde("<html>erro");
    // The invalid-version exception has its own handler ahead of the general one, so an unreadable
    // answer reported as a bad version number fails the test.
    try {
        VerificaVersaoMetadados(false, Configuracao, nullptr, c);
        ADD_FAILURE();
    } catch (const EVersaoMetadadosInvalida &) {
        ADD_FAILURE();
    } catch (const EErro &e) {
        EXPECT_EQ(e.Mensagem(), MensagemErroTransmissao());
    }
    // A refusal carries the server's text and code.
    Servico.Responde("<o><status><result>0</result><error><message><code>42</code><text>Ano inválido</text>"
                     "</message></error></status></o>");
    // Unlike an unusable number, a refusal by the server is thrown to the caller even at start-up.
    try {
        VerificaVersaoMetadados(true, Configuracao, nullptr, c);
        ADD_FAILURE();
    } catch (const EOrvakNetException &e) {
        EXPECT_EQ(e.ErrCode(), 42);
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Ano inválido"));
    }
    // Server down.
    TConfiguracaoAtualizacao fora = c;
    fora.UrlVersaoMetadados = QStringLiteral("http://127.0.0.1:%1/x").arg(PortaSemServidor());
    EXPECT_THROW(VerificaVersaoMetadados(true, Configuracao, nullptr, fora), EErro);
    // The user sees a general text, so the technical cause must be found in the log, which
    // collects the failures of this whole test.
    QFile log(ArquivoLogSistema());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(log.readAll()).contains(QStringLiteral("Foi retornada a seguinte mensagem: ECurl")));
}

TEST_F(AtualizacaoTest, UpdateInstallsTheNewStoreKeepingTheOldOne)
{
    PublicaPacote();
    TServidorFtpTeste ftp(Raiz, Usuario, Senha);
    ASSERT_TRUE(ftp.Iniciado());
    TAtualizacaoMetadados a(Configuracao, Base, Conexao(ftp.Porta()));
    QStringList estados;
    qsizetype textosAoEncerrar = -1;
    // An empty text marks the end of the steps. The number of dialogs shown by then is noted, to
    // be compared with the final count.
    a.Estado = [&](const QString &t) {
        estados << t;
        if (t.isEmpty())
            textosAoEncerrar = Interacao.Textos().size();
    };
    Interacao.Responde(TResultadoModal::mrSim);
    EXPECT_TRUE(a.Executa(nullptr));
    EXPECT_EQ(estados, (QStringList{QStringLiteral("Baixando arquivo..."), QStringLiteral("Instalando os dados do Orvak..."),
                                    QString()}));
    // The steps end before the closing message, which the window shows enabled.
    EXPECT_EQ(textosAoEncerrar, Interacao.Textos().size() - 1);
    // An update swaps folders: the new store takes the current name, the old one is kept under its
    // own name, and the folder used for preparing the new one is gone.
    EXPECT_TRUE(QFile::exists(Atual() + QStringLiteral("/NOVA.txt")));
    EXPECT_TRUE(QFile::exists(PastaMetadadosAntiga(Base, 2020) + QStringLiteral("/ATUAL.txt")));
    EXPECT_FALSE(QFile::exists(PastaMetadadosNova(Base, 2020)));
    EXPECT_EQ(Interacao.Textos().last(), QStringLiteral("Download concluido. O programa será fechado.\nAguarde..."));
    StoreAbre();
    // The next successful start lets the old store go.
    ConcluiAtualizacaoMetadados(Base, 2020);
    EXPECT_FALSE(QFile::exists(PastaMetadadosAntiga(Base, 2020)));
}

TEST_F(AtualizacaoTest, DeclinedOrMissingArchiveDownloadsNothing)
{
    TServidorFtpTeste ftp(Raiz, Usuario, Senha);
    ASSERT_TRUE(ftp.Iniciado());
    TAtualizacaoMetadados a(Configuracao, Base, Conexao(ftp.Porta()));
    // No answers: the default button (No) declines.
    EXPECT_FALSE(a.Executa(nullptr));
    // The archive under another letter case counts as missing.
    CriaZipTeste(Raiz + QStringLiteral("/Orvak/Metadados/Metadados_Mun_2020/metadados_mun_2020.zip"),
                 EntradasDaPasta(Loja->Dir()));
    Interacao.Limpa();
    // This time the user agrees, so only the missing archive can stop the update.
    Interacao.Responde(TResultadoModal::mrSim);
    EXPECT_FALSE(a.Executa(nullptr));
    EXPECT_TRUE(Interacao.Textos().last().startsWith(QStringLiteral("Não foi possível atualizar os dados do Orvak")));
    EXPECT_TRUE(QFile::exists(Atual() + QStringLiteral("/ATUAL.txt")));
    // No folder for the old store means that the swap never began.
    EXPECT_FALSE(QFile::exists(PastaMetadadosAntiga(Base, 2020)));
}

TEST_F(AtualizacaoTest, HostileOrBrokenArchivesLeaveTheStoreAsItWas)
{
    TServidorFtpTeste ftp(Raiz, Usuario, Senha);
    ASSERT_TRUE(ftp.Iniciado());
    // A store whose index no longer matches one of its packages.
    TLojaTeste estragada;
    ASSERT_TRUE(CopiaArquivosPasta(Loja->Dir(), estragada.Dir()));
    // The climbing entry and the absolute one both aim at this file: two levels up from a folder
    // inside Base is the temporary directory itself. If it does not exist afterwards, nothing was
    // written outside the program folder.
    const QString fora = Dir.filePath(QStringLiteral("fora.txt"));
    struct TCaso {
        const char *Nome;
        TEntradasZip Entradas;
    };
    // Flipping bits in the middle of one file keeps its size but always changes the byte, since
    // the mask is not zero. The archive is made from the altered data and unpacks normally, so the
    // fault only shows when the store itself is tested.
    TEntradasZip falhaTeste = EntradasDaPasta(Loja->Dir());
    for (auto &e : falhaTeste)
        if (e.first == QStringLiteral("UF.cml"))
            e.second[e.second.size() / 2] = char(e.second[e.second.size() / 2] ^ 0x5a);
    const TCaso casos[] = {
        {"pai", {{QStringLiteral("../../fora.txt"), "x"}}},
        {"absoluto", {{fora, "x"}}},
        {"barra invertida", {{QStringLiteral("sub\\x.cml"), "x"}}},
        {"unidade", {{QStringLiteral("C:x.cml"), "x"}}},
    };
    for (const TCaso &c : casos) {
        // The bad entry is added to an otherwise complete store, so one unacceptable name must be
        // enough to refuse the whole package.
        PublicaPacote(c.Entradas);
        Interacao.Limpa();
        Interacao.Responde(TResultadoModal::mrSim);
        TAtualizacaoMetadados a(Configuracao, Base, Conexao(ftp.Porta()));
        EXPECT_THROW(a.Executa(nullptr), EErro) << c.Nome;
        EXPECT_FALSE(QFile::exists(fora)) << c.Nome;
        EXPECT_TRUE(QFile::exists(Atual() + QStringLiteral("/ATUAL.txt"))) << c.Nome;
        // Neither work folder may remain, which also gives the next case the same starting point.
        EXPECT_FALSE(QFile::exists(PastaMetadadosNova(Base, 2020))) << c.Nome;
        EXPECT_FALSE(QFile::exists(PastaMetadadosAntiga(Base, 2020))) << c.Nome;
    }
    // A store that fails its test.
    CriaZipTeste(Pacote(), falhaTeste);
    Interacao.Limpa();
    Interacao.Responde(TResultadoModal::mrSim);
    TAtualizacaoMetadados a(Configuracao, Base, Conexao(ftp.Porta()));
    // Written out with try and catch because the text is checked too: it must name the failed test
    // of the downloaded data.
    try {
        a.Executa(nullptr);
        ADD_FAILURE();
    } catch (const EErro &e) {
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Ocorreu o seguinte erro durante o processamento: Os dados "
                                                           "baixados não passaram no teste")))
            << e.Mensagem().toStdString();
    }
    EXPECT_TRUE(QFile::exists(Atual() + QStringLiteral("/ATUAL.txt")));
    EXPECT_FALSE(QFile::exists(PastaMetadadosNova(Base, 2020)));
    // Beyond the marker still being there, the old store must open.
    StoreAbre();
}

TEST_F(AtualizacaoTest, TransferCutOffMidwayLeavesTheStoreAsItWas)
{
    // A large archive, sent slowly; the server dies once bytes flow.
    TEntradasZip grande = EntradasDaPasta(Loja->Dir());
    // Random bytes hardly compress, so the archive stays large enough to be caught in
    // mid-transfer. The fixed seed gives the same bytes on each run.
    QByteArray ruido(512 * 1024, '\0');
    QRandomGenerator gerador(20201);
    for (char &c : ruido)
        c = char(gerador.bounded(256));
    grande.append({QStringLiteral("ruido.bin"), ruido});
    CriaZipTeste(Pacote(), grande);
    TServidorFtpTeste ftp(Raiz, Usuario, Senha, true);
    ASSERT_TRUE(ftp.Iniciado());
    TAtualizacaoMetadados a(Configuracao, Base, Conexao(ftp.Porta()));
    bool parado = false;
    // The flag makes the server stop just once, on the first report of received bytes. Returning
    // true lets the transfer go on, so the error comes from the lost connection and not from a
    // cancelled download.
    a.Progresso = [&](std::int64_t baixado, std::int64_t) {
        if (baixado > 0 && !parado) {
            parado = true;
            ftp.Para();
        }
        return true;
    };
    Interacao.Responde(TResultadoModal::mrSim);
    try {
        a.Executa(nullptr);
        ADD_FAILURE();
    } catch (const EErro &e) {
        EXPECT_TRUE(e.Mensagem().startsWith(
            QStringLiteral("Conexão perdida com servidor, verifique sua conexão com a internet.\n")))
            << e.Mensagem().toStdString();
    }
    // Shows that data had begun to arrive, so this was a broken transfer and not a failed
    // connection.
    EXPECT_TRUE(parado);
    EXPECT_TRUE(QFile::exists(Atual() + QStringLiteral("/ATUAL.txt")));
    EXPECT_FALSE(QFile::exists(PastaMetadadosNova(Base, 2020)));
    StoreAbre();
}

TEST_F(AtualizacaoTest, StartUpPutsBackAStoreLeftRenamed)
{
    // Recreates an update interrupted between its two renames: the old store has been moved aside
    // and the new one is not yet in place.
    ASSERT_TRUE(QDir().rename(Atual(), PastaMetadadosAntiga(Base, 2020)));
    QDir().mkpath(PastaMetadadosNova(Base, 2020));
    // The old store gets its name back, and the unfinished new folder is deleted instead of being
    // installed.
    RecuperaAtualizacaoMetadados(Base, 2020);
    EXPECT_TRUE(QFile::exists(Atual() + QStringLiteral("/ATUAL.txt")));
    EXPECT_FALSE(QFile::exists(PastaMetadadosNova(Base, 2020)));
    StoreAbre();
}

TEST_F(AtualizacaoTest, CensusDownloadReplacesTheFileOnlyWhenComplete)
{
    const QString remoto = Raiz + QStringLiteral("/Orvak/Profissionais_de_educacao/Profissionais_Censo_Mun_SP.csv");
    GravaArquivoTeste(remoto, "I;1;350760;novo\r\n");
    TServidorFtpTeste ftp(Raiz, Usuario, Senha);
    ASSERT_TRUE(ftp.Iniciado());
    const TConfiguracaoAtualizacao c = Conexao(ftp.Porta());
    const QString local = BaixaArquivoCenso(2020, QStringLiteral("SP"), c);
    EXPECT_EQ(local, CaminhoGravacao(QStringLiteral("Arquivos_Censo_2020/Profissionais_Censo_Mun_SP.csv")));
    EXPECT_EQ(LeArquivoTeste(local), QByteArray("I;1;350760;novo\r\n"));
    // Active transfers when the settings ask for them.
    TConfiguracaoAtualizacao ativo = c;
    ativo.ModoPassivo = false;
    // The earlier copy is removed first, so the file read below can only come from the active
    // transfer.
    QFile::remove(local);
    EXPECT_EQ(BaixaArquivoCenso(2020, QStringLiteral("SP"), ativo), local);
    EXPECT_EQ(LeArquivoTeste(local), QByteArray("I;1;350760;novo\r\n"));

    // Not on the server, a wrong password, no server: the older file stays.
    GravaArquivoTeste(local, "antigo");
    try {
        // The server has a file for SP only, so asking for MG gives the not-found message.
        BaixaArquivoCenso(2020, QStringLiteral("MG"), c);
        ADD_FAILURE();
    } catch (const EErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Arquivo não encontrado no servidor."));
    }
    // The same state's file now disappears from the server, and the local copy with other contents
    // must survive the failed attempt.
    QFile::remove(remoto);
    EXPECT_THROW(BaixaArquivoCenso(2020, QStringLiteral("SP"), c), EErro);
    EXPECT_EQ(LeArquivoTeste(local), QByteArray("antigo"));
    TConfiguracaoAtualizacao senha = c;
    senha.SenhaDownload = QStringLiteral("errada");
    EXPECT_THROW(BaixaArquivoCenso(2020, QStringLiteral("SP"), senha), EErro);
    // With the server stopped the connection itself fails, which has a message of its own,
    // different from that of a connection lost midway.
    ftp.Para();
    try {
        BaixaArquivoCenso(2020, QStringLiteral("SP"), c);
        ADD_FAILURE();
    } catch (const EErro &e) {
        EXPECT_EQ(e.Mensagem(),
                  QStringLiteral("Não foi possível conectar ao servidor, verifique sua conexão com a internet."));
    }
    EXPECT_EQ(LeArquivoTeste(local), QByteArray("antigo"));
    // Hidden files are listed too, so a partial or temporary download left behind by a failed
    // attempt would show up here.
    QDir pasta(DiretorioArquivosCenso(2020));
    EXPECT_EQ(pasta.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Profissionais_Censo_Mun_SP.csv")});
}

TEST_F(AtualizacaoTest, StalledServerEndsTheDownloadWithinTheLimit)
{
    const QString remoto = Raiz + QStringLiteral("/Orvak/Profissionais_de_educacao/Profissionais_Censo_Mun_SP.csv");
    GravaArquivoTeste(remoto, "I;1;350760;novo\r\n");
    TServidorFtpTeste ftp(Raiz, Usuario, Senha);
    ASSERT_TRUE(ftp.Iniciado());
    TConfiguracaoAtualizacao c = Conexao(ftp.Porta());
    // Replaces the 5 set by Conexao, so the test does not wait longer than it must.
    c.TempoLimiteResposta = 1;
    const QString local = DiretorioArquivosCenso(2020) + NomeArquivoCenso(QStringLiteral("SP"));
    GravaArquivoTeste(local, "antigo");
    // The server is still running but gives no progress, so only the time limit can end the
    // download.
    ftp.Suspende(true);
    QElapsedTimer relogio;
    relogio.start();
    try {
        BaixaArquivoCenso(2020, QStringLiteral("SP"), c);
        ADD_FAILURE();
    } catch (const EErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Conexão perdida com servidor, verifique sua conexão com a internet."));
    }
    // 15 s is far above the limit set, leaving room for a slow machine while still catching a
    // download that hangs.
    EXPECT_LT(relogio.elapsed(), 15000);
    ftp.Suspende(false);
    EXPECT_EQ(LeArquivoTeste(local), QByteArray("antigo"));
}

TEST_F(AtualizacaoTest, CensusImportActionDownloadsThenFillsTheStaffPay)
{
    // The municipality in the third field is the one given to ente below.
    GravaArquivoTeste(Raiz + QStringLiteral("/Orvak/Profissionais_de_educacao/Profissionais_Censo_Mun_SP.csv"),
                      "I;x;350760;35000001;Escola A;52998224725;Ana;40;Magistério;3;Professor;1;Ativo;2.500,50;"
                      "1.000,00;0;0;1.000,00\r\n");
    TServidorFtpTeste ftp(Raiz, Usuario, Senha);
    ASSERT_TRUE(ftp.Iniciado());
    TArvore arvore;
    arvore.Inicializa(2020, 1, QStringLiteral("M"));
    arvore.InsereNodosIniciais(false);
    TCentralDados central(&arvore);
    TEnteFederado ente;
    ente.Sig_UF = QStringLiteral("SP");
    ente.Cod_Muni = 350760;
    const TAnoPeriodo periodo(2020, 1, QStringLiteral("B"));
    // Declined: nothing downloaded.
    EXPECT_FALSE(ImportarProfissionaisCenso(central, ente, periodo, Conexao(ftp.Porta())));
    EXPECT_FALSE(QFile::exists(DiretorioArquivosCenso(2020) + NomeArquivoCenso(QStringLiteral("SP"))));
    Interacao.Responde(TResultadoModal::mrSim);
    EXPECT_TRUE(ImportarProfissionaisCenso(central, ente, periodo, Conexao(ftp.Porta())));
    // The file has one line with no month in it, and the import enters that person in both months
    // of the period, so each list holds one.
    EXPECT_EQ(central.ListaRemuneracoesProfissionais()->GetItemList(1)->Count(), 1);
    EXPECT_EQ(central.ListaRemuneracoesProfissionais()->GetItemList(2)->Count(), 1);
    EXPECT_TRUE(Interacao.Textos().last().startsWith(QStringLiteral("Senhor Gestor, Os dados do censo escolar")));
}

}  // namespace
