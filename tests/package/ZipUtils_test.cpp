/*
 * Packs small files with CompactaArquivo and CompactaArquivos, then lists or extracts the archives
 * and compares names, contents and reported errors. Extraction is tested for where it may write:
 * entry names, links already in the target and declared sizes can each stop it. Failures arrive as
 * EZipException, with the libzip code and a message that names the archive or the entry. Each test
 * works in a temporary folder of its own, and the places next to the target are inspected too, so
 * that a stray write is noticed.
 */
#include "package/ZipUtils.h"

#include "support/ZipTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

namespace {

class ZipUtils : public ::testing::Test {
protected:
    QString P(const QString &nome) const { return dir.filePath(nome); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ZipUtils, EntriesKeepFoldersUnderARootOrTheNameAlone)
{
    GravaArquivoTeste(P("raiz/a.xml"), "primeiro");
    GravaArquivoTeste(P("raiz/sub/b.xml"), "segundo");

    // With a root, the entry name is the path relative to it: raiz/sub/b.xml under raiz becomes
    // "sub/b.xml".
    CompactaArquivos(P("com.zip"), {P("raiz/a.xml"), P("raiz/sub/b.xml")}, P("raiz"));
    QList<int> metodos;
    EXPECT_EQ(NomesZipTeste(P("com.zip"), &metodos), (QStringList{"a.xml", "sub/b.xml"}));
    EXPECT_EQ(metodos, (QList<int>{ZIP_CM_DEFLATE, ZIP_CM_DEFLATE}));

    // An empty root drops every folder, so files from different folders can end up with the same
    // entry name; the next step relies on this.
    CompactaArquivo(P("sem.zip"), P("raiz/sub/b.xml"), QString());
    EXPECT_EQ(NomesZipTeste(P("sem.zip")), QStringList{"b.xml"});

    // Adding to an existing archive keeps its entries and replaces one of the same name.
    GravaArquivoTeste(P("outro/b.xml"), "novo");
    // outro/b.xml takes over the existing "b.xml" in its old position and a.xml is appended, which
    // is why b.xml comes first in the list.
    CompactaArquivos(P("sem.zip"), {P("outro/b.xml"), P("raiz/a.xml")}, QString());
    EXPECT_EQ(NomesZipTeste(P("sem.zip")), (QStringList{"b.xml", "a.xml"}));

    // Starts with an old value to show that a successful extraction leaves only the paths it
    // wrote, in archive order.
    QStringList extraidos{"antigo"};
    // Neither destino nor destino/novo exists yet; extraction creates them, and the folder "sub"
    // that the second entry needs.
    DescompactaArquivos(P("com.zip"), P("destino/novo"), &extraidos);
    EXPECT_EQ(extraidos, (QStringList{P("destino/novo/a.xml"), P("destino/novo/sub/b.xml")}));
    EXPECT_EQ(LeArquivoTeste(P("destino/novo/a.xml")), "primeiro");
    EXPECT_EQ(LeArquivoTeste(P("destino/novo/sub/b.xml")), "segundo");

    // destino/novo/sub/b.xml is already there with "segundo"; extraction overwrites it without an
    // error.
    DescompactaArquivo(P("sem.zip"), P("destino/novo/sub"));
    EXPECT_EQ(LeArquivoTeste(P("destino/novo/sub/b.xml")), "novo");
}

TEST_F(ZipUtils, AFileThatCannotBeAddedIsReportedAndTheOthersKept)
{
    GravaArquivoTeste(P("a.txt"), "a");
    try {
        // The missing file comes first on purpose: a.txt can only be in the archive if the loop
        // goes on after the failure and the error is thrown at the end.
        CompactaArquivos(P("z.zip"), {P("ausente.txt"), P("a.txt")}, QString());
        FAIL();
    } catch (const EZipException &e) {
        EXPECT_EQ(e.ErrCode(), ZIP_ER_NOENT);
        // Only the start is compared, up to the code; the text after it is left open.
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Não foi possível adicionar um ou mais arquivos. Foi "
                                                           "retornada a seguinte mensagem: Erro: %1. ")
                                                .arg(ZIP_ER_NOENT)))
            << e.what();
    }
    EXPECT_EQ(NomesZipTeste(P("z.zip")), QStringList{"a.txt"});
}

TEST_F(ZipUtils, ExtractionFailures)
{
    GravaArquivoTeste(P("naozip.zip"), QByteArray(100, 'x'));
    // Both cases fail when the archive is opened: one file exists but is no zip, the other is
    // absent. The codes tell them apart, and the message repeats the archive's path.
    const struct {
        QString arquivo;
        int codigo;
    } casos[] = {{P("naozip.zip"), ZIP_ER_NOZIP}, {P("ausente.zip"), ZIP_ER_NOENT}};
    for (const auto &c : casos) {
        try {
            DescompactaArquivo(c.arquivo, P("destino"));
            ADD_FAILURE() << c.arquivo.toStdString();
        } catch (const EZipException &e) {
            EXPECT_EQ(e.ErrCode(), c.codigo);
            EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Ocorreu erro ao extrair um ou mais arquivos de '%1'. "
                                                               "Foi retornada a seguinte mensagem: Erro: %2. Mensagem: ")
                                                    .arg(c.arquivo)
                                                    .arg(c.codigo)))
                << e.what();
        }
    }

    // No archive name: nothing happens. An archive without entries leaves the list alone.
    EXPECT_NO_THROW(DescompactaArquivo(QString(), P("destino")));
    GravaArquivoTeste(P("vazio.zip"), QByteArray::fromHex("504b0506000000000000000000000000000000000000"));
    QStringList lista{"fica"};
    DescompactaArquivos(P("vazio.zip"), P("destino"), &lista);
    EXPECT_EQ(lista, QStringList{"fica"});
}

TEST_F(ZipUtils, HostileEntriesWriteNothingAnywhere)
{
    // An absolute path inside the test's own folder, so a write through it would be found by the
    // check at the end of the loop.
    const QString fora = P("fora/x");
    // Covers parent steps at the start and after a folder, absolute paths and drive letters, with
    // both kinds of slash. A backslash counts as a separator even where the platform allows it in
    // file names.
    const QString nomes[] = {"../x", "..\\x", "sub/../../x", "/tmp/x", fora, "\\fora\\x", "C:/x", "C:\\x"};
    for (const QString &hostil : nomes) {
        SCOPED_TRACE(hostil.toStdString());
        // Clears the target between rounds, so that a file from an earlier name cannot affect the
        // checks of the next one.
        QDir(P("alvo")).removeRecursively();
        // The good entry comes first: since bom.txt must not appear either, all names have to be
        // checked before the first write.
        CriaZipTeste(P("hostil.zip"), {{"bom.txt", "ok"}, {hostil, "mal"}});
        QStringList lista;
        try {
            DescompactaArquivos(P("hostil.zip"), P("alvo/dentro"), &lista);
            ADD_FAILURE();
        } catch (const EZipException &e) {
            EXPECT_TRUE(e.Mensagem().contains(hostil)) << e.what();
            EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("fora da pasta de destino"))) << e.what();
        }
        EXPECT_TRUE(lista.isEmpty());
        EXPECT_FALSE(QFile::exists(P("alvo/dentro/bom.txt")));
        EXPECT_FALSE(QFile::exists(P("alvo/x")));
        EXPECT_FALSE(QFile::exists(P("x")));
        EXPECT_FALSE(QFile::exists(fora));
    }
}

TEST_F(ZipUtils, ALinkInTheTargetDoesNotLeadOutside)
{
    QDir().mkpath(P("fora"));
    QDir().mkpath(P("alvo"));
    ASSERT_TRUE(QFile::link(P("fora"), P("alvo/sub")));
    // A link to a file that does not exist yet. Opening alvo/arquivo for writing would follow it
    // and create fora/arquivo, so the link has to be removed first.
    ASSERT_TRUE(QFile::link(P("fora/arquivo"), P("alvo/arquivo")));
    CriaZipTeste(P("z.zip"), {{"arquivo", "dentro"}, {"sub/x", "mal"}});
    // Links are judged entry by entry, unlike names: "arquivo" is written in full before "sub/x"
    // throws, so a failed extraction can leave earlier entries behind.
    EXPECT_THROW(DescompactaArquivo(P("z.zip"), P("alvo")), EZipException);
    EXPECT_FALSE(QFile::exists(P("fora/x")));
    EXPECT_FALSE(QFile::exists(P("fora/arquivo")));
    // The link was replaced by the entry's own file.
    EXPECT_EQ(LeArquivoTeste(P("alvo/arquivo")), "dentro");
}

TEST_F(ZipUtils, ALinkIsCheckedBeforeAnyFolderIsMadeThroughIt)
{
    QDir().mkpath(P("fora"));
    QDir().mkpath(P("alvo"));
    ASSERT_TRUE(QFile::link(P("fora"), P("alvo/sub")));
    // The link is made before its target folder; it only leads somewhere once alvo/interna is
    // created on the next line.
    ASSERT_TRUE(QFile::link(P("alvo/interna"), P("alvo/atalho")));
    QDir().mkpath(P("alvo/interna"));
    // A file entry needs its parent folder "nova", while an entry ending in a slash is that folder
    // itself. Both ways of making folders must check the link first.
    for (const QString &entrada : {QStringLiteral("sub/nova/x"), QStringLiteral("sub/nova/")}) {
        SCOPED_TRACE(entrada.toStdString());
        CriaZipTeste(P("z.zip"), {{entrada, "mal"}});
        try {
            DescompactaArquivo(P("z.zip"), P("alvo"));
            ADD_FAILURE();
        } catch (const EZipException &e) {
            EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("seria gravada fora da pasta de destino"))) << e.what();
        }
        // Even an empty "nova" in fora would fail here, which looking for the file x alone would
        // miss.
        EXPECT_EQ(QDir(P("fora")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
    // A link that stays inside the target is followed.
    CriaZipTeste(P("z.zip"), {{"atalho/nova/x", "bem"}});
    ASSERT_NO_THROW(DescompactaArquivo(P("z.zip"), P("alvo")));
    EXPECT_EQ(LeArquivoTeste(P("alvo/interna/nova/x")), "bem");
}

TEST_F(ZipUtils, AnEntryBeyondTheLimitIsRefusedBeforeAnythingIsWritten)
{
    // A small archive that would expand past the limit (zeros compress well).
    const QByteArray zeros(TamanhoMaximoEntradaZip + 1, '\0');
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(P("bomba.zip")).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(z, nullptr);
    // The last argument 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
    // zeros must live until then.
    zip_source_t *pequeno = zip_source_buffer(z, "ok", 2, 0);
    ASSERT_GE(zip_file_add(z, "primeiro.txt", pequeno, 0), 0);
    zip_source_t *grande = zip_source_buffer(z, zeros.constData(), zip_uint64_t(zeros.size()), 0);
    const zip_int64_t i = zip_file_add(z, "grande.bin", grande, 0);
    ASSERT_GE(i, 0);
    // Level 1 keeps the compression of 256 MiB quick; zeros shrink well enough even so.
    zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 1);
    ASSERT_EQ(zip_close(z), 0);
    // Confirms the premise: the file itself is below 2 MiB, so only the entry's uncompressed size
    // can give the reason for the refusal.
    ASSERT_LT(QFileInfo(P("bomba.zip")).size(), 2 * 1024 * 1024);

    QStringList lista;
    try {
        DescompactaArquivos(P("bomba.zip"), P("alvo"), &lista);
        ADD_FAILURE();
    } catch (const EZipException &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Ocorreu erro ao extrair um ou mais arquivos de '%1'. Foi retornada a "
                                               "seguinte mensagem: Erro: %2. Mensagem: A entrada \"grande.bin\" tem "
                                               "268435457 bytes descompactada, mais que o limite de 268435456 bytes; "
                                               "o arquivo compactado não foi extraído.")
                                    .arg(P("bomba.zip"))
                                    .arg(ZIP_ER_INVAL));
    }
    // primeiro.txt is small and comes first, yet it is neither listed nor written: the sizes of
    // all entries are checked before extraction starts.
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_FALSE(QFile::exists(P("alvo/primeiro.txt")));
    EXPECT_FALSE(QFile::exists(P("alvo/grande.bin")));
}

// The level shows in the deflate option bits of the entry's header (bits 1
// and 2 of the general-purpose flags): 0 for the usual level, not the slowest.
TEST_F(ZipUtils, PackagesAreDeflatedAtTheUsualLevel)
{
    QByteArray tabela;
    for (int i = 0; i < 2000; ++i)
        tabela += "<ROW COD_ITEM=\"" + QByteArray::number(i) + "\" NOM_ITEM=\"Receita de impostos\"/>\n";
    GravaArquivoTeste(P("Tabela.xml"), tabela);
    CompactaArquivo(P("t.zip"), P("Tabela.xml"), QString());
    QFile f(P("t.zip"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The fixed part of a local file header is 30 bytes, and with a single entry it starts at
    // offset 0.
    const QByteArray cabecalho = f.read(30);
    ASSERT_TRUE(cabecalho.startsWith("PK\x03\x04"));
    // The two flag bytes are stored low byte first. The casts keep a byte of 0x80 or more from
    // turning negative and filling the upper bits.
    const int flags = static_cast<unsigned char>(cabecalho[6]) | (static_cast<unsigned char>(cabecalho[7]) << 8);
    const int metodo = static_cast<unsigned char>(cabecalho[8]);
    EXPECT_EQ(metodo, ZIP_CM_DEFLATE);
    // Shifting out bit 0 leaves the two option bits: flags of 2 would give 1 and flags of 4 would
    // give 2, and both would fail.
    EXPECT_EQ((flags >> 1) & 3, 0);
    EXPECT_LT(f.size(), tabela.size() / 5);
}
