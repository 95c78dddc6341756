/*
 * Checks the two ways of opening an enciphered zip package: ExtraiArquivoPacote, which brings out
 * one file and gives its path, and ExtraiConteudoPacote, which brings out all entries and returns
 * their paths. The fixture builds packages in a folder of their own, so the tests can list exactly
 * what an extraction leaves beside them. Failures are compared by error code and message, and
 * after each test the temporary folder must be empty again.
 */
#include "package/ExtracaoArquivo.h"

#include "package/Criptografia.h"
#include "common/Funcoes.h"
#include "package/GravacaoArquivo.h"

#include "support/ZipTeste.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

namespace {

class ExtracaoArquivo : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(P("pacotes")); }
    void TearDown() override
    {
        DefinePrefixoChaveCriptografia(QString());
        // Every way out removes the temporary folder.
        EXPECT_EQ(tmp.Restantes(), QStringList());
    }

    QString P(const QString &nome) const { return dir.filePath(nome); }

    // A package holding the given entries.
    QString Pacote(const QString &nome, const TEntradasZip &entradas) const
    {
        // The zip is built outside "pacotes" so that it does not show up in the listing of that
        // folder. The package is enciphered with the prefix in force at the call, which is how a
        // test can make one with a foreign key.
        CriaZipTeste(P("fonte.zip"), entradas);
        const QString pacote = P("pacotes/" + nome);
        CriptografaArquivo(P("fonte.zip"), pacote, QString());
        return pacote;
    }

    // Folders are listed too, and the order is by name, so the result can be compared with a fixed
    // list.
    QStringList Beside() const { return QDir(P("pacotes")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name); }

    QTemporaryDir dir;
    // Declared after dir because its path is taken from it.
    TTemporarioTeste tmp{dir.filePath("tmp")};
};

struct TFalha {
    // Stays at -1 when nothing was thrown, so a missing failure shows up as a wrong code.
    int errNum = -1;
    QString mensagem;
};

// Only EExtracaoArquivo is turned into a result; another exception leaves the function and fails
// the test.
template <typename F>
TFalha Falha(F f)
{
    try {
        f();
    } catch (const EExtracaoArquivo &e) {
        return {e.ErrNum(), e.Mensagem()};
    }
    return {};
}

QString Mensagem(const QString &pacote, const QString &interna)
{
    // Both values go in with a single arg call, so a percent sign followed by a digit in the
    // package name is not taken for the second marker.
    return QStringLiteral("Ocorreu erro tentar extrair o conteúdo do arquivo %1. Foi retornada a seguinte mensagem: %2")
        .arg(pacote, interna);
}

} // namespace

TEST_F(ExtracaoArquivo, TwoEntryPackage)
{
    const QString pacote = Pacote("Modelo.czip", {{"Modelo.xml", "primeira"}, {"img/logo.png", "segunda"}});
    QString extraido = "antigo";
    // The package has two entries, but only the first is brought out, and the old value of
    // extraido is replaced by its path.
    ExtraiArquivoPacote(pacote, extraido, QString(), true, QString());
    EXPECT_EQ(extraido, P("pacotes/Modelo.xml"));
    EXPECT_EQ(LeArquivoTeste(extraido), "primeira");
    EXPECT_EQ(Beside(), (QStringList{"Modelo.czip", "Modelo.xml"}));

    // Removed so that the next call has to write the file again itself.
    QFile::remove(extraido);
    // The paths come back in the order of the package, and the folder of the second entry is
    // created on the way.
    EXPECT_EQ(ExtraiConteudoPacote(pacote), (QStringList{P("pacotes/Modelo.xml"), P("pacotes/img/logo.png")}));
    EXPECT_EQ(LeArquivoTeste(P("pacotes/img/logo.png")), "segunda");
    EXPECT_EQ(Beside(), (QStringList{"Modelo.czip", "Modelo.xml", "img"}));
}

TEST_F(ExtracaoArquivo, WrittenPackageOpensAndReplacesThePayload)
{
    GravaArquivoTeste(P("Tabela.xml"), QByteArray(100000, 'a') + "\nlinha");
    CompactaCriptografaArquivo(P("Tabela.xml"), P("pacotes/Tabela.cml"));
    // An older file with the same name is already there and must be replaced by the payload.
    GravaArquivoTeste(P("pacotes/Tabela.xml"), "velho");
    QString extraido;
    ExtraiArquivoPacote(P("pacotes/Tabela.cml"), extraido, QString(), true, QString());
    EXPECT_EQ(LeArquivoTeste(extraido), LeArquivoTeste(P("Tabela.xml")));

    // A package named ".zip" is deciphered beside itself without being lost.
    CompactaCriptografaArquivo(P("Tabela.xml"), P("pacotes/Dados.zip"));
    // The bytes are kept for comparison, since a deciphered copy named by changing the extension
    // to ".zip" would land on the package itself.
    const QByteArray pacote = LeArquivoTeste(P("pacotes/Dados.zip"));
    EXPECT_EQ(ExtraiConteudoPacote(P("pacotes/Dados.zip")), QStringList{P("pacotes/Tabela.xml")});
    EXPECT_EQ(LeArquivoTeste(P("pacotes/Dados.zip")), pacote);
}

TEST_F(ExtracaoArquivo, FailuresAreReportedByCause)
{
    // The package is made under another prefix and the usual one is then restored, so reading it
    // meets a wrong key.
    DefinePrefixoChaveCriptografia("Outra!!");
    const QString outraChave = Pacote("Outra.cml", {{"a.xml", "a"}});
    DefinePrefixoChaveCriptografia(QString());

    // Five bytes, too short for the 32-byte check block, so the key cannot be verified.
    GravaArquivoTeste(P("pacotes/Curto.cml"), "curto");
    // Enciphered correctly, but the content is no zip. Deciphering succeeds and the failure comes
    // from the unzip step.
    GravaArquivoTeste(P("lixo.bin"), QByteArray(3000, 'z'));
    CriptografaArquivo(P("lixo.bin"), P("pacotes/Lixo.cml"), QString());
    GravaArquivoTeste(P("vazio.zip"), QByteArray::fromHex("504b0506000000000000000000000000000000000000"));
    CriptografaArquivo(P("vazio.zip"), P("pacotes/Vazio.cml"), QString());

    const struct {
        QString pacote;
        int errNum;
        QString interna;  // empty: only the start is compared
    } casos[] = {
        {outraChave, ErroExtracaoChaveIncorreta, "Erro: 99887703. Chave de criptografia incorreta."},
        {P("pacotes/Curto.cml"), ErroExtracaoDescriptografia,
         "Erro: 99887702. Não foi possível verificar a chave de criptografia."},
        {P("pacotes/Lixo.cml"), ErroExtracaoZip, QStringLiteral("Erro: %1. ").arg(ZIP_ER_NOZIP)},
        {P("pacotes/Vazio.cml"), ErroExtracaoZip, "Erro: -1. Nenhum arquivo foi extraído."},
    };
    const QStringList antes = Beside();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pacote.toStdString());
        const QString nome = QFileInfo(c.pacote).fileName();
        QString extraido = "x";
        // Both functions are run on each package and must report the same code and message.
        const TFalha um = Falha([&] { ExtraiArquivoPacote(c.pacote, extraido, QString(), true, QString()); });
        const TFalha todos = Falha([&] { ExtraiConteudoPacote(c.pacote); });
        for (const TFalha &f : {um, todos}) {
            EXPECT_EQ(f.errNum, c.errNum);
            // Only the start is compared, because the text after the libzip error number is not
            // fixed by the test.
            EXPECT_TRUE(f.mensagem.startsWith(Mensagem(nome, c.interna))) << f.mensagem.toStdString();
        }
        // The path handed in as "x" must be cleared on failure, so a caller cannot mistake it for
        // a result.
        EXPECT_TRUE(extraido.isEmpty());
        EXPECT_EQ(Beside(), antes);
    }
}

TEST_F(ExtracaoArquivo, HostilePackageWritesNothingOutside)
{
    // From the package folder, "../x" would resolve to x one level up, the path checked at the
    // end. Both functions must refuse the package.
    const QString pacote = Pacote("Hostil.cml", {{"../x", "mal"}, {"/tmp/x", "mal"}});
    for (int i = 0; i < 2; ++i) {
        const TFalha f = Falha([&] {
            if (i == 0) {
                QString extraido;
                ExtraiArquivoPacote(pacote, extraido, QString(), true, QString());
            } else {
                ExtraiConteudoPacote(pacote);
            }
        });
        EXPECT_EQ(f.errNum, ErroExtracaoZip);
        EXPECT_TRUE(f.mensagem.contains("fora da pasta de destino")) << f.mensagem.toStdString();
    }
    EXPECT_FALSE(QFile::exists(P("x")));
    EXPECT_EQ(Beside(), QStringList{"Hostil.cml"});
}

TEST_F(ExtracaoArquivo, CopyBesideThePackageFails)
{
    const QString pacote = Pacote("Tabela.cml", {{"Tabela.xml", "a"}});
    // A folder that is not empty takes the name of the file to be written, so the final copy
    // cannot replace it.
    QDir().mkpath(P("pacotes/Tabela.xml/ocupado"));
    QString extraido;
    const TFalha f = Falha([&] { ExtraiArquivoPacote(pacote, extraido, QString(), true, QString()); });
    EXPECT_EQ(f.errNum, ErroExtracaoCopia);
    EXPECT_TRUE(f.mensagem.startsWith(Mensagem("Tabela.cml", "Não foi possível copiar o arquivo de "))) << f.mensagem.toStdString();
    EXPECT_TRUE(f.mensagem.contains(QStringLiteral(" para %1.Código do erro retornado pelo sistema operacional: ").arg(P("pacotes"))))
        << f.mensagem.toStdString();
    EXPECT_TRUE(extraido.isEmpty());
}

TEST_F(ExtracaoArquivo, MissingPackageIsACopyError)
{
    QString extraido;
    try {
        ExtraiArquivoPacote(P("pacotes/Ausente.cml"), extraido, QString(), true, QString());
        FAIL();
    } catch (const EExtracaoArquivo &) {
        // This handler comes first to reject the specific type: a missing package must surface as
        // a plain EErro, with the copy message.
        FAIL();
    } catch (const EErro &e) {
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Não foi possível copiar o arquivo de %1 para ").arg(P("pacotes/Ausente.cml"))))
            << e.what();
        // 2 is the system's code for a file that was not found.
        EXPECT_TRUE(e.Mensagem().endsWith(".Código do erro retornado pelo sistema operacional: 2")) << e.what();
    }
}

TEST_F(ExtracaoArquivo, StepLog)
{
    const QString pacote = Pacote("Tabela.cml", {{"Tabela.xml", "a"}});
    QString extraido;
    ExtraiArquivoPacote(pacote, extraido, P("passos.log"), true, QString());
    // The log is read back from its code page to Unicode, or the accented words would not match.
    const QStringList linhas = DeCodePage(LeArquivoTeste(P("passos.log"))).split("\r\n", Qt::SkipEmptyParts);
    const QStringList esperadas{"Diretório temporário de entrada = ", "ChangeFileExt", "ChangeFileExt sucesso.",
                                "Descriptografando o arquivo = ", "Descriptografado o arquivo = ",
                                "Descompactando o arquivo = ", "Descompactado o arquivo = ",
                                "Copiando o arquivo "};
    // A different number of lines ends the test here, before the loop reads both lists by the same
    // index.
    ASSERT_EQ(linhas.size(), esperadas.size()) << linhas.join('\n').toStdString();
    for (qsizetype i = 0; i < linhas.size(); ++i)
        EXPECT_TRUE(linhas[i].contains("Extrai arquivo. - " + esperadas[i])) << linhas[i].toStdString();
    // The last step must name the same path that the caller received.
    EXPECT_TRUE(linhas.last().endsWith(" para o destino " + extraido)) << linhas.last().toStdString();

    // No log file: nothing written.
    ExtraiArquivoPacote(pacote, extraido, QString(), true, QString());
    EXPECT_EQ(QDir(dir.path()).entryList({"*.log"}), QStringList{"passos.log"});
}

TEST_F(ExtracaoArquivo, NoTemporaryFolderStopsTheReader)
{
    const QString pacote = Pacote("Tabela.cml", {{"Tabela.xml", "a"}});
    GravaArquivoTeste(P("arquivo"), "");
    // "arquivo" is a plain file, so no folder can be created below it and the temporary folder
    // cannot be set up.
    TTemporarioTeste semTemporario(P("arquivo") + "/sub");
    QString extraido = "x";
    try {
        ExtraiArquivoPacote(pacote, extraido, QString(), true, QString());
        FAIL();
    } catch (const EErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Não foi possível criar o diretório temporário do programa."));
    }
    // The path is cleared even though the failure came before any deciphering, and nothing is
    // added beside the package.
    EXPECT_TRUE(extraido.isEmpty());
    EXPECT_EQ(Beside(), QStringList{"Tabela.cml"});
}
