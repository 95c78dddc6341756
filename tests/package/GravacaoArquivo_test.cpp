/*
 * Runs the two package writers over files in a temporary folder, deciphers what they wrote and
 * checks the archive inside it. Each success goes source file, writer, .cml package, Decifra,
 * decifrado.zip, whose entries are then listed. The failure tests compare the exact message of the
 * EErro and look for a leftover package. The fixture also points the program's temporary folder at
 * its own directory, so that leftovers there can be counted.
 */
#include "package/GravacaoArquivo.h"

#include "package/Criptografia.h"
#include "common/Excecoes.h"

#include "support/ZipTeste.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <functional>

namespace {

class GravacaoArquivo : public ::testing::Test {
protected:
    QString P(const QString &nome) const { return dir.filePath(nome); }

    // The plain archive inside a package.
    QByteArray Decifra(const QString &pacote) const
    {
        // The deciphered archive stays in the folder after the return, so a test can list its
        // entries with NomesZipTeste; the next call replaces it.
        DescriptografaArquivo(pacote, P("decifrado.zip"), QString());
        return LeArquivoTeste(P("decifrado.zip"));
    }

    // Must stay declared before tmp, whose initialiser takes its path from dir.
    QTemporaryDir dir;
    TTemporarioTeste tmp{dir.filePath("tmp")};
};

using TEscreve = std::function<void(const QString &, const QString &)>;
const std::pair<const char *, TEscreve> Variantes[] = {{"Criptografa", CompactaCriptografaArquivo},
                                                       {"Encripta", CompactaEncriptaArquivo}};

} // namespace

TEST_F(GravacaoArquivo, PackageHoldsTheFileAloneUnderItsName)
{
    for (const auto &[nome, escreve] : Variantes) {
        SCOPED_TRACE(nome);
        // The source lies in a subfolder and has two dots in its name: the entry must drop "sub/"
        // yet keep "Tabela.v1.xml" whole.
        GravaArquivoTeste(P("sub/Tabela.v1.xml"), QByteArray(5000, 'x') + "fim");
        escreve(P("sub/Tabela.v1.xml"), P("Tabela.cml"));
        Decifra(P("Tabela.cml"));
        QList<int> metodos;
        EXPECT_EQ(NomesZipTeste(P("decifrado.zip"), &metodos), QStringList{"Tabela.v1.xml"});
        EXPECT_EQ(metodos, QList<int>{ZIP_CM_DEFLATE});
        EXPECT_EQ(tmp.Restantes(), QStringList());
    }
}

TEST_F(GravacaoArquivo, ZipIsEncipheredUnchangedButZIPIsZippedAgain)
{
    CriaZipTeste(P("a.zip"), {{"dentro.txt", "conteudo"}});
    const QByteArray original = LeArquivoTeste(P("a.zip"));
    CompactaCriptografaArquivo(P("a.zip"), P("a.cml"));
    EXPECT_EQ(Decifra(P("a.cml")), original);

    // The extension is compared with its case: "a.zip" is enciphered byte for byte, while the same
    // bytes named "b.ZIP" become the single entry of a new archive.
    ASSERT_TRUE(QFile::copy(P("a.zip"), P("b.ZIP")));
    CompactaCriptografaArquivo(P("b.ZIP"), P("b.cml"));
    EXPECT_NE(Decifra(P("b.cml")), original);
    EXPECT_EQ(NomesZipTeste(P("decifrado.zip")), QStringList{"b.ZIP"});
}

TEST_F(GravacaoArquivo, Failures)
{
    GravaArquivoTeste(P("ok.txt"), "dados");
    QDir().mkpath(P("pasta"));
    // Each case stops at a different step: the check that the source exists, the compression of a
    // folder, and the enciphering into a folder that does not exist.
    const struct {
        QString origem, destino, mensagem;
    } casos[] = {
        {P("ausente.txt"), P("x.cml"), QStringLiteral("O arquivo %1 não existe.").arg(P("ausente.txt"))},
        {P("pasta"), P("x.cml"), QStringLiteral("Ocorreu erro ao tentar compactar arquivo.")},
        {P("ok.txt"), P("nao/existe/x.cml"), QStringLiteral("Ocorreu erro ao tentar criptografar arquivo.")},
    };
    for (const auto &[nome, escreve] : Variantes) {
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(nome) + " " + c.mensagem.toStdString());
            try {
                escreve(c.origem, c.destino);
                ADD_FAILURE();
            } catch (const EErro &e) {
                EXPECT_EQ(e.Mensagem(), c.mensagem);
            }
            EXPECT_FALSE(QFile::exists(P("x.cml")));
            EXPECT_EQ(tmp.Restantes(), QStringList());
        }
    }
}

TEST_F(GravacaoArquivo, NoTemporaryFolderStopsTheWriter)
{
    GravaArquivoTeste(P("ok.txt"), "dados");
    // ok.txt is a regular file, so no folder can be created beneath it, whatever rights the test
    // runs with.
    TTemporarioTeste semTemporario(P("ok.txt") + "/sub");
    for (const auto &[nome, escreve] : Variantes) {
        try {
            escreve(P("ok.txt"), P("x.cml"));
            ADD_FAILURE() << nome;
        } catch (const EErro &e) {
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Não foi possível criar o diretório temporário do programa."));
        }
        EXPECT_FALSE(QFile::exists(P("x.cml")));
    }
}
