/*
 * Exercises the log, the trimming of large logs and the INI settings against real files in a
 * temporary program folder. The fixture redirects that folder before each test and records the
 * message boxes, so a failure can be checked both by what reached the disk and by what the user
 * was told. Failures are provoked with missing parent folders, a folder in place of a file, or
 * TDiscoCheio, which makes writes past a given size fail while it is in scope.
 */
#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Sistema.h"
#include "support/DiscoCheio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty, so a missing file and an empty one look alike here.
QByteArray Le(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces existing content. A failed ASSERT leaves only this helper, and the calling test goes
// on.
void Grava(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(dados), dados.size());
}

// Letters without line ends, whose sequence shifts by one at each 2048-byte block: byte 2048 is
// 'l', where i * 7 alone would give 'k'. A piece taken from the wrong offset therefore does not
// compare equal.
QByteArray Padrao(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char('a' + (i * 7 + i / 2048) % 26);
    return b;
}

// Points the program folder at a fresh temporary one for the test.
class Log : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so nothing is written outside the
        // temporary folder.
        ASSERT_TRUE(FDir.isValid());
        DefineDiretorioPrograma(FDir.path());
    }
    // Runs before FDir is destroyed, so the program folder no longer points at the temporary one
    // when that is deleted.
    void TearDown() override { DefineDiretorioPrograma(QString()); }
    QString Caminho(const QString &nome) const { return FDir.filePath(nome); }

    QTemporaryDir FDir;
    TInteracaoGravada FInteracao;
    // Declared after FInteracao, so it is destroyed first and the recorder outlives its
    // installation.
    TInteracaoInstalada FInstalada{FInteracao};
};

}  // namespace

TEST_F(Log, CaminhosNaPastaDoPrograma)
{
    // Canonical paths on both sides, because the temporary folder may be reached through a
    // symbolic link.
    const QString pasta = QDir(FDir.path()).canonicalPath() + u'/';
    EXPECT_EQ(QFileInfo(DiretorioPrograma()).canonicalFilePath() + u'/', pasta);
    EXPECT_EQ(DiretorioGravacao(), DiretorioPrograma());
    EXPECT_EQ(ArquivoLogSistema(), DiretorioPrograma() + u"log/Orvak_Mun_2020_log.csv"_qs);
    EXPECT_EQ(ArquivoIni(), DiretorioPrograma() + u"Orvak_Mun_2020.ini"_qs);
    EXPECT_EQ(CaminhoGravacao(u"Proxy.ini"_qs), DiretorioPrograma() + u"Proxy.ini"_qs);
    EXPECT_TRUE(QFileInfo(DiretorioPrograma() + u"log"_qs).isDir());
}

TEST_F(Log, PastaDoProgramaSemGravacaoUsaPastaDoUsuario)
{
    // A folder that cannot exist: its parent is a file.
    Grava(Caminho(u"arquivo"_qs), "x");
    // A file as parent makes creation fail for root too, which removing permissions would not. The
    // second argument is the folder to fall back on.
    DefineDiretorioPrograma(Caminho(u"arquivo/programa"_qs), Caminho(u"usuario"_qs));
    EXPECT_EQ(DiretorioGravacao(), Caminho(u"usuario/"_qs));
    EXPECT_EQ(ArquivoLogSistema(), Caminho(u"usuario/log/Orvak_Mun_2020_log.csv"_qs));
    EXPECT_EQ(ArquivoIni(), Caminho(u"usuario/Orvak_Mun_2020.ini"_qs));
    RegistraLog(u"x"_qs);
    EXPECT_TRUE(QFileInfo::exists(ArquivoLogSistema()));
}

TEST_F(Log, FormatoDaLinha)
{
    // The CR LF inside the message must become one space, while the lone LF stays; otherwise one
    // message would span two records.
    RegistraLog(u"Falhou! Não foi possível\r\ncriar\no diretório."_qs);
    RegistraLog(u"segunda"_qs);
    const QByteArray bytes = Le(ArquivoLogSistema());
    const QStringList linhas = DeCodePage(bytes).split(u"\r\n"_qs);
    // Two records, each ended by CR LF, split into three pieces with the last one empty.
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_TRUE(linhas[2].isEmpty());
    // The version is escaped because its dots would otherwise match any character.
    const QRegularExpression forma(u"^\\d\\d/\\d\\d/\\d{4};\\d\\d:\\d\\d:\\d\\d;Orvak_Mun_2020 "_qs
                                   + QRegularExpression::escape(ObtemVersaoPrograma())
                                   + u";Falhou! Não foi possível criar\no diretório\\.$"_qs);
    EXPECT_TRUE(forma.match(linhas[0]).hasMatch()) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].endsWith(u";segunda"_qs));
    EXPECT_TRUE(bytes.contains("N\xE3o"));  // the system code page
    // 19 characters are the 10 of the date, the semicolon and the 8 of the time.
    const QDateTime quando = QDateTime::fromString(linhas[0].left(19), u"dd/MM/yyyy;HH:mm:ss"_qs);
    EXPECT_LE(std::abs(quando.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_TRUE(FInteracao.Registros().empty());
}

TEST_F(Log, FalhaAoRegistrar)
{
    // The parent folders do not exist, so the file cannot be opened for writing.
    const QString impossivel = Caminho(u"nao/existe/x.csv"_qs);
    RegistraLogArquivo(u"mensagem"_qs, impossivel, false);
    ASSERT_EQ(FInteracao.Registros().size(), 1u);
    const QString aviso = FInteracao.Registros()[0].Texto;
    EXPECT_EQ(FInteracao.Registros()[0].Tipo, TTipoDialogo::mtErro);
    EXPECT_TRUE(aviso.startsWith(u"Não foi possível registrar log de erro. Por favor anote a mensagem abaixo e a "
                                 "informe ao suporte.\r"_qs));
    EXPECT_TRUE(aviso.endsWith(u";mensagem)"_qs));

    // Silent: the failure goes to the program log instead of a box.
    FInteracao.Limpa();
    RegistraLogArquivo(u"outra"_qs, impossivel, true);
    EXPECT_TRUE(FInteracao.Registros().empty());
    // The program log is a different file from the impossible one, so it can still take the
    // failure text, which carries the lost line in parentheses.
    const QString log = DeCodePage(Le(ArquivoLogSistema()));
    EXPECT_TRUE(log.contains(u"Não foi possível registrar log de erro."_qs));
    EXPECT_TRUE(log.contains(u";outra)"_qs));
}

TEST_F(Log, LinhaInteiraOuNada)
{
    // The disk fills up in the middle of the line (writes beyond 64 KiB fail,
    // for root too): the part written is taken back.
    const QString log = Caminho(u"x.csv"_qs);
    // 65516 letters and a line end make 65518 bytes, 18 short of the limit. The date and time
    // alone take 19, so even the short message cannot fit.
    const QByteArray antes = Padrao(65536 - 20) + "\r\n";
    Grava(log, antes);
    {
        // The inner block lifts the limit before the file is checked and written again.
        TDiscoCheio cheio(65536);
        ASSERT_TRUE(cheio.Ativo());
        RegistraLogArquivo(u"uma mensagem que não cabe no que resta do disco"_qs, log, false);
        RegistraLogArquivo(u"curta"_qs, log, true);
    }
    EXPECT_EQ(Le(log), antes);
    // Two calls failed but one was silent, so a single box is expected.
    ASSERT_EQ(FInteracao.Registros().size(), 1u);
    EXPECT_TRUE(FInteracao.Registros()[0].Texto.endsWith(u";uma mensagem que não cabe no que resta do disco)"_qs));

    // With room, the line is there whole.
    RegistraLogArquivo(u"curta"_qs, log, false);
    const QByteArray depois = Le(log);
    ASSERT_TRUE(depois.startsWith(antes));
    EXPECT_TRUE(depois.endsWith(";curta\r\n"));
    // One line end comes from the old content and one from the new line.
    EXPECT_EQ(depois.count("\r\n"), 2);
}

TEST_F(Log, ResizeFileCortaSoAcimaDoLimite)
{
    const QString log = Caminho(u"grande.csv"_qs);
    EXPECT_TRUE(ResizeFile(log, 256));  // missing: nothing to do

    // Exactly 2 MiB is still within the limit; one byte more triggers the cut.
    const QByteArray limite = Padrao(2097152);
    Grava(log, limite);
    EXPECT_TRUE(ResizeFile(log, 256));
    EXPECT_EQ(Le(log), limite);

    const QByteArray maior = Padrao(2097153);
    Grava(log, maior);
    EXPECT_TRUE(ResizeFile(log, 256));
    // The newest bytes are kept, 524288 = 256 * 2048, counted from the end without regard to line
    // starts.
    EXPECT_EQ(Le(log), maior.right(524288));
    // Nothing is left beside the log.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({u"grande.csv"_qs}));
    EXPECT_TRUE(FInteracao.Registros().empty());

    Grava(log, maior);
    // Still above the limit, and with nothing to keep the file is emptied rather than removed.
    EXPECT_TRUE(ResizeFile(log, 0));
    EXPECT_EQ(Le(log), QByteArray());
}

TEST_F(Log, ResizeFileQueNaoAbre)
{
    const QString pasta = Caminho(u"e-uma-pasta"_qs);
    // A folder exists but cannot be opened as a file, so this fails, unlike a missing log, which
    // counts as success.
    QDir().mkpath(pasta);
    EXPECT_FALSE(ResizeFile(pasta, 256));
    ASSERT_EQ(FInteracao.Registros().size(), 1u);
    EXPECT_TRUE(FInteracao.Registros()[0].Texto.startsWith(
        u"Não foi possível registrar o erro a seguir. Por favor copie esta mensagem e envie para o suporte:\r"
        "Erro na função ResizeFile - Falha ao abrir o arquivo \""_qs
        + pasta + u"\"\r"_qs));
}

TEST_F(Log, ResizeFileQueFalhaMantemOLog)
{
    const QString log = Caminho(u"x.csv"_qs);
    // Large enough to need trimming, and the 524288 bytes to keep exceed the 65536 that can be
    // written.
    const QByteArray maior = Padrao(2097153 + 4096);
    Grava(log, maior);
    // Writes beyond 64 KiB fail, so the trimmed copy cannot be made.
    bool ok = true;
    {
        TDiscoCheio cheio(65536);
        ASSERT_TRUE(cheio.Ativo());
        ok = ResizeFile(log, 256);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(Le(log), maior);
    // Hidden names are listed too, so an abandoned temporary copy would show.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({u"x.csv"_qs}));
    EXPECT_TRUE(FInteracao.Registros().empty());
}

TEST_F(Log, Ini)
{
    EXPECT_EQ(LeIniInteiro(u"TelaAbertura"_qs, u"Ordem0"_qs, 0), 0);
    ASSERT_TRUE(GravaIni(u"TelaAbertura"_qs, u"Ordem1"_qs, 2));
    EXPECT_EQ(LeIniInteiro(u"TelaAbertura"_qs, u"Ordem1"_qs, 0), 2);
    EXPECT_TRUE(QFileInfo::exists(ArquivoIni()));

    const QString proxy = CaminhoGravacao(u"Proxy.ini"_qs);
    // The comma in the user name must come back as text, not split into a list, and the port is
    // deliberately not a number.
    Grava(proxy, "[Proxy]\r\nProxyServer=10.0.0.1\r\nProxyPort=abc\r\nProxyUsername=joao,silva\r\n");
    EXPECT_EQ(LeIniTexto(u"Proxy"_qs, u"ProxyServer"_qs, QString(), proxy), "10.0.0.1");
    EXPECT_EQ(LeIniTexto(u"Proxy"_qs, u"ProxyUsername"_qs, QString(), proxy), "joao,silva");
    ASSERT_TRUE(GravaIni(u"Proxy"_qs, u"ProxyPassword"_qs, u"a,b;c\\d"_qs, proxy));
    EXPECT_EQ(LeIniTexto(u"Proxy"_qs, u"ProxyPassword"_qs, QString(), proxy), "a,b;c\\d");
    ASSERT_TRUE(GravaIni(u"Proxy"_qs, u"UseProxy"_qs, true, proxy));
    ASSERT_TRUE(GravaIni(u"Proxy"_qs, u"BasicAuthentication"_qs, false, proxy));
    EXPECT_EQ(LeIniTexto(u"Proxy"_qs, u"UseProxy"_qs, QString(), proxy), "1");
    // The default 7 proves that the 0 came from the file: false is stored as a number, not left
    // out.
    EXPECT_EQ(LeIniInteiro(u"Proxy"_qs, u"BasicAuthentication"_qs, 7, proxy), 0);
    EXPECT_TRUE(LeIni(u"Proxy"_qs, u"UseProxy"_qs, false, proxy).toBool());
    // "abc" does not convert, so the default is returned as if the key were missing.
    EXPECT_EQ(LeIniInteiro(u"Proxy"_qs, u"ProxyPort"_qs, 8080, proxy), 8080);
}
