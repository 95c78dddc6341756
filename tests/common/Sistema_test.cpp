/*
 * Checks file checksums, temporary folders, deletion, copying, confirmed output, dates, versions
 * and error reports against the real file system. The checksum is compared with TReferencia, which
 * repeats the double sums in integers and rounds them by hand, for random data and for lengths
 * around block edges. The file tests look at permissions, leftovers and files outside the target
 * as well as at the result. Some change process-wide settings, such as the current folder or the
 * vector form, and put them back before they end.
 */
#include "common/Excecoes.h"
#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Sistema.h"
#include "common/Tipos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Grava(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(dados), dados.size());
}

QByteArray Le(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An integer rounded to the nearest double, ties to even, in exact arithmetic.
std::uint64_t ArredondaDouble(std::uint64_t v)
{
    // Up to 53 bits a double holds the integer exactly. It also keeps zero away from
    // __builtin_clzll, which is undefined for it.
    if (v < (std::uint64_t(1) << 53))
        return v;
    const int bits = 64 - __builtin_clzll(v);
    // The number of low bits that do not fit in 53, at least 1 here.
    const int e = bits - 53;
    std::uint64_t q = v >> e;
    const std::uint64_t r = v & ((std::uint64_t(1) << e) - 1);
    const std::uint64_t meio = std::uint64_t(1) << (e - 1);
    // For 2^53 + 1 the rest is exactly half and q is even, so it goes down to 2^53. For 2^53 + 3 q
    // is odd, so it goes up to 2^53 + 4.
    if (r > meio || (r == meio && (q & 1)))
        ++q;
    return q << e;
}

double ArredondaComSinal(std::int64_t v)
{
    // The integer has been rounded already, so the conversion to double is exact.
    const double a = double(ArredondaDouble(std::uint64_t(v < 0 ? -v : v)));
    return v < 0 ? -a : a;
}

// The checksum computed in integers only: each double addition is an exact
// sum rounded to 53 bits; the final step is exact in extended precision.
struct TReferencia {
    // S1 is the sum of the bytes and S2 the sum of the running values of S1, rounded at each step
    // as a double would be. S2Exato leaves the rounding out, so a test can prove that it took
    // place.
    std::uint64_t S1 = 0, S2 = 0, S2Exato = 0;
    void Acumula(const QByteArray &dados)
    {
        for (char c : dados) {
            // char may be signed; without the cast byte FF would count as -1.
            S1 += static_cast<unsigned char>(c);
            S2 = ArredondaDouble(S2 + S1);
            S2Exato += S1;
        }
    }
    TChecksum Resultado() const
    {
        // Bytes 01 02 give S1 = 3 and S2 = 1 + 3 = 4, so X = 2047 * 3 - 4 = 6137 and Y = 4 - 2046
        // * 3 = -6134. The differences are exact in 64 bits and rounded once, at the end.
        return {ArredondaComSinal(std::int64_t(2047 * S1) - std::int64_t(S2)),
                ArredondaComSinal(std::int64_t(S2) - std::int64_t(2046 * S1))};
    }
};

QByteArray Aleatorios(std::size_t n, unsigned semente)
{
    // The standard fixes this generator's output, so a seed gives the same bytes on each run.
    std::mt19937_64 g(semente);
    QByteArray b(qsizetype(n), Qt::Uninitialized);
    for (std::size_t i = 0; i < n; i += 8) {
        const std::uint64_t v = g();
        // Spreads the 64-bit number over eight bytes, lowest first; the second condition stops
        // inside the last group when n is not a multiple of 8.
        for (std::size_t k = 0; k < 8 && i + k < n; ++k)
            b[qsizetype(i + k)] = char(v >> (8 * k));
    }
    return b;
}

}  // namespace

TEST(Sistema, ChecksumExemplos)
{
    QTemporaryDir dir;
    struct Caso { QByteArray dados; double x, y; };
    // The byte FF has to count as 255, and an empty file gives two zeros.
    const Caso casos[] = {
        {QByteArray("\x07", 1), 14322, -14315},
        {QByteArray("\x01\x02", 2), 6137, -6134},
        {QByteArray(), 0, 0},
        {QByteArray("\xFF", 1), 255.0 * 2046, 255.0 * -2045},
    };
    for (const auto &c : casos) {
        const QString arquivo = dir.filePath(u"a.bin"_qs);
        Grava(arquivo, c.dados);
        const TChecksum k = CalculaChecksum(arquivo);
        EXPECT_EQ(k.X, c.x) << c.dados.toHex().constData();
        EXPECT_EQ(k.Y, c.y) << c.dados.toHex().constData();
        // The file and memory forms must agree on the same bytes.
        EXPECT_EQ(k, CalculaChecksumDados(c.dados));
    }
    // A missing file or a folder gives the pair 1, 1, which differs from the 0, 0 of an empty
    // file.
    EXPECT_EQ(CalculaChecksum(dir.filePath(u"nao-existe"_qs)), (TChecksum{1, 1}));
    EXPECT_EQ(CalculaChecksum(dir.path()), (TChecksum{1, 1}));
    // The second sum weighs early bytes more.
    EXPECT_NE(CalculaChecksumDados("\x01\x02"), CalculaChecksumDados("\x02\x01"));
}

TEST(Sistema, ChecksumConcordaComContaInteiraNumArquivoGrande)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(u"grande.bin"_qs);
    // With an average byte of 127.5, S2 reaches about 127.5 * n * n / 2, or 2.8 * 10^16. That is
    // past 2^54, where doubles are 4 apart and additions have to round.
    const QByteArray dados = Aleatorios(21 * 1000 * 1000 + 77, 20201216);
    Grava(arquivo, dados);
    TReferencia ref;
    ref.Acumula(dados);
    // The double sums do round on this file.
    ASSERT_GT(ref.S2Exato, std::uint64_t(1) << 54);
    ASSERT_NE(ref.S2, ref.S2Exato);
    const TChecksum esperado = ref.Resultado();
    const TChecksum k = CalculaChecksum(arquivo);
    EXPECT_EQ(k.X, esperado.X);
    EXPECT_EQ(k.Y, esperado.Y);
}

TEST(Sistema, ChecksumIgualEmQualquerTamanhoDeBloco)
{
    // Lengths around the integer blocks and the switch to double sums, with
    // and without the vector form.
    for (bool vetorial : {true, false}) {
        // The choice is global, so the earlier one is kept and restored. EXPECT in the loop,
        // rather than ASSERT, lets a mismatch still reach the restoring call.
        const bool anterior = DefineChecksumVetorial(vetorial);
        for (std::size_t n : {31u, 32u, 33u, 4095u, 4097u, 32767u, 32769u, 1048577u, 12000000u}) {
            // The longest case uses the largest byte: 255 * n * (n + 1) / 2 is about 1.84 * 10^16,
            // so the sum passes 2^53 and then 2^54 on the way.
            const QByteArray dados = n == 12000000u ? QByteArray(qsizetype(n), '\xFF') : Aleatorios(n, unsigned(n));
            TReferencia ref;
            ref.Acumula(dados);
            EXPECT_EQ(CalculaChecksumDados(dados), ref.Resultado()) << n << (vetorial ? " vetorial" : "");
        }
        DefineChecksumVetorial(anterior);
    }
}

TEST(Sistema, DiretoriosTemporarios)
{
    const QString base = ObtemDiretorioTemporario();
    ASSERT_FALSE(base.isEmpty());
    EXPECT_TRUE(base.endsWith(u'/'));
    struct stat st;
    // lstat does not follow links, so a symbolic link standing in for the folder fails the
    // directory check.
    ASSERT_EQ(::lstat(QFile::encodeName(base).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type bits; what remains must give access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());

    std::set<QString> vistos;
    for (int i = 0; i < 20; ++i) {
        const QString d = CriaDiretorioTemporario();
        ASSERT_FALSE(d.isEmpty());
        EXPECT_TRUE(d.startsWith(base + u"TMP"_qs)) << d.toStdString();
        EXPECT_TRUE(d.endsWith(u'/'));
        ASSERT_EQ(::lstat(QFile::encodeName(d).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // insert reports false for a name handed out before. The set also serves to delete the
        // folders afterwards.
        EXPECT_TRUE(vistos.insert(d).second);
    }
    for (const QString &d : vistos)
        ApagaDiretorio(d, false);

    // Kept outside the block, so the path can be checked once the object is gone.
    QString guardado;
    {
        TDiretorioTemporario t;
        ASSERT_TRUE(t.Valido());
        guardado = t.Caminho();
        Grava(t.Caminho() + u"x.txt"_qs, "x");
        QDir().mkpath(t.Caminho() + u"sub/sub"_qs);
        // Only a name is given out; the file itself is not created.
        const QString arquivo = ObtemArquivoTemporario(t.Caminho());
        EXPECT_TRUE(arquivo.startsWith(t.Caminho() + u"TMP"_qs));
        EXPECT_FALSE(QFileInfo::exists(arquivo));
    }
    // The destructor removes the folder together with its files and nested folders.
    EXPECT_FALSE(QFileInfo::exists(guardado));
    // Without a folder, the name lies in the program's temporary folder.
    EXPECT_TRUE(ObtemArquivoTemporario(QString()).startsWith(base + u"TMP"_qs));
}

TEST(Sistema, ApagaDiretorioRecursivo)
{
    QTemporaryDir raiz;
    const QString alvo = raiz.filePath(u"alvo"_qs);
    const QString fora = raiz.filePath(u"fora"_qs);
    QDir().mkpath(alvo + u"/a/b"_qs);
    QDir().mkpath(fora);
    Grava(alvo + u"/.oculto"_qs, "x");
    Grava(alvo + u"/a/b/so-leitura.txt"_qs, "x");
    Grava(fora + u"/precioso.txt"_qs, "x");
    // The file is made read-only and its folder loses write permission, which is what deleting an
    // entry needs, except for root. The deletion must cope with both.
    QFile::setPermissions(alvo + u"/a/b/so-leitura.txt"_qs, QFileDevice::ReadOwner);
    ::chmod(QFile::encodeName(alvo + u"/a/b"_qs).constData(), 0555);
    // The link leads to a folder outside the target. Deletion must remove the link itself and not
    // go through it.
    ASSERT_EQ(::symlink(QFile::encodeName(fora).constData(), QFile::encodeName(alvo + u"/link"_qs).constData()), 0);

    // Only the files of the folder itself.
    Grava(alvo + u"/topo.txt"_qs, "x");
    // With true, subfolders and their content stay, and so does the folder.
    ApagaDiretorio(alvo, true);
    EXPECT_FALSE(QFileInfo::exists(alvo + u"/topo.txt"_qs));
    EXPECT_TRUE(QFileInfo::exists(alvo + u"/a/b/so-leitura.txt"_qs));
    EXPECT_TRUE(QFileInfo::exists(alvo));

    ApagaDiretorio(alvo + u"/"_qs, false);
    EXPECT_FALSE(QFileInfo::exists(alvo));
    // Proves that the link was not followed.
    EXPECT_TRUE(QFileInfo::exists(fora + u"/precioso.txt"_qs));
    ApagaDiretorio(alvo, false);  // missing: nothing happens
}

TEST(Sistema, ApagaDiretorioRecusaCaminhoVazioRelativoOuRaiz)
{
    // "/tmp/.." and "/." are absolute but resolve to the root, so looking at the text alone is not
    // enough.
    for (const char *c : {"/", "//", "/.", "/tmp/..", "", "  ", "relativo", "./x", "../x"})
        EXPECT_FALSE(DiretorioApagavel(QString::fromUtf8(c))) << c;
    EXPECT_TRUE(DiretorioApagavel(u"/tmp/x"_qs));

    QTemporaryDir raiz;
    // The current folder belongs to the whole process; it is put back at the end, before the
    // temporary one is deleted.
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(raiz.path()));
    // The relative path really exists, so its survival shows a refusal and not a miss.
    QDir().mkpath(u"alvo"_qs);
    Grava(u"alvo/arquivo.txt"_qs, "x");
    Grava(u"solto.txt"_qs, "x");
    ApagaDiretorio(u"alvo"_qs, false);
    // Resolved against the current folder, an empty path would mean the folder holding solto.txt.
    ApagaDiretorio(QString(), false);
    EXPECT_TRUE(QFileInfo::exists(u"alvo/arquivo.txt"_qs));
    EXPECT_TRUE(QFileInfo::exists(u"solto.txt"_qs));
    QDir::setCurrent(antes);
}

TEST(Sistema, CopiaMantemDataReal)
{
    // The same in a user's folder and in the program's temporary folder,
    // where copies are written without being forced to disk.
    QTemporaryDir usuario;
    TDiretorioTemporario temporaria;
    ASSERT_TRUE(temporaria.Valido());
    for (const QString &pasta : {usuario.path() + u'/', temporaria.Caminho()}) {
        SCOPED_TRACE(pasta.toStdString());
        QDir dir(pasta);
        const QString origem = dir.filePath(u"origem.txt"_qs);
        const QString destino = dir.filePath(u"destino.txt"_qs);
        Grava(origem, "conteudo");
        // A past date with half a second, so neither the time of copying nor a date cut to whole
        // seconds would match.
        const QDateTime data(QDate(2020, 12, 16), QTime(14, 35, 26, 500));
        {
            // ReadWrite keeps the content, and the block closes the file before it is copied.
            QFile f(origem);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(data, QFileDevice::FileModificationTime));
        }
        ASSERT_TRUE(CopiaArquivo(origem, destino, true));
        EXPECT_EQ(Le(destino), "conteudo");
        EXPECT_EQ(ObtemDataArquivo(destino), data);
        EXPECT_EQ(ObtemDataArquivo(destino), ObtemDataArquivo(origem));

        Grava(destino, "outro");
        // With true an existing destination is refused and left as it was; with false it is
        // replaced.
        EXPECT_FALSE(CopiaArquivo(origem, destino, true));
        EXPECT_EQ(Le(destino), "outro");
        EXPECT_TRUE(CopiaArquivo(origem, destino, false));
        EXPECT_EQ(Le(destino), "conteudo");
        EXPECT_FALSE(CopiaArquivo(dir.filePath(u"nada"_qs), dir.filePath(u"c"_qs), false));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"c"_qs)));
        EXPECT_FALSE(CopiaArquivo(origem, dir.filePath(u"sem/pasta.txt"_qs), false));
        // Two files are the source and the destination; hidden ones are counted too.
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no partial file is left";
    }
}

TEST(Sistema, ArquivoSaidaSoSubstituiAoConfirmar)
{
    QTemporaryDir usuario;
    TDiretorioTemporario temporaria;
    ASSERT_TRUE(temporaria.Valido());
    // descartavel is expected to be true for files in the program's temporary folder.
    struct Caso { QString pasta; bool descartavel; };
    const Caso casos[] = {{usuario.path() + u'/', false}, {temporaria.Caminho(), true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pasta.toStdString());
        const QString arquivo = c.pasta + u"tabela.xml"_qs;
        EXPECT_EQ(NoDiretorioTemporario(arquivo), c.descartavel);
        {
            // A new file that is never confirmed leaves nothing.
            TArquivoSaida s(arquivo);
            EXPECT_EQ(s.Descartavel(), c.descartavel);
            ASSERT_TRUE(s.Abre());
            // Confirma is not called, so leaving the block has to discard what was written.
            s.Dispositivo().write("parcial");
        }
        EXPECT_FALSE(QFileInfo::exists(arquivo));
        {
            TArquivoSaida s(arquivo);
            ASSERT_TRUE(s.Abre());
            s.Dispositivo().write("primeiro");
            ASSERT_TRUE(s.Confirma());
        }
        EXPECT_EQ(Le(arquivo), "primeiro");
        {
            // An existing file stays as it was until the new one is confirmed.
            TArquivoSaida s(arquivo);
            ASSERT_TRUE(s.Abre());
            s.Dispositivo().write("segundo");
            EXPECT_EQ(Le(arquivo), "primeiro");
            s.Cancela();
        }
        EXPECT_EQ(Le(arquivo), "primeiro");
        {
            TArquivoSaida s(arquivo);
            ASSERT_TRUE(s.Abre());
            s.Dispositivo().write("terceiro");
            ASSERT_TRUE(s.Confirma());
        }
        EXPECT_EQ(Le(arquivo), "terceiro");
        // A single file remains after four rounds, so neither the cancelled nor the abandoned
        // output left a temporary one behind.
        EXPECT_EQ(QDir(c.pasta).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    // The text starts with the temporary folder's path, but ".." leads out of it, so comparing
    // prefixes would be wrong.
    EXPECT_FALSE(NoDiretorioTemporario(ObtemDiretorioTemporario() + u"../fora.txt"_qs));
}

TEST(Sistema, TamanhoEDatas)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(u"a"_qs);
    Grava(a, QByteArray(1234, 'x'));
    EXPECT_EQ(ObtemTamanhoArquivo(a), 1234);
    // The message is checked as well as the type, so the exception is caught by hand; ADD_FAILURE
    // is reached only if nothing is thrown.
    try {
        ObtemTamanhoArquivo(dir.filePath(u"b"_qs));
        ADD_FAILURE();
    } catch (const EErro &e) {
        EXPECT_EQ(e.Mensagem(), "Não foi possível obter o tamanho do arquivo.");
    }
    // A missing file gives an invalid date here, where asking for its size throws.
    EXPECT_FALSE(ObtemDataArquivo(dir.filePath(u"b"_qs)).isValid());
    EXPECT_TRUE(ObtemDataExecutavel().isValid());
    EXPECT_EQ(ObtemDataExecutavel(), QFileInfo(ArquivoPrograma()).lastModified());
}

TEST(Sistema, Versoes)
{
    const QString v = ObtemVersaoPrograma();
    const QStringList p = v.split(u'.');
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(ObtemVersaoArquivo(ArquivoPrograma(), true), v);
    // With false the fourth number is dropped.
    EXPECT_EQ(ObtemVersaoArquivo(ArquivoPrograma(), false), p.mid(0, 3).join(u'.'));
    EXPECT_EQ(ObtemVersaoSistema(ArquivoPrograma(), u"7"_qs), p[0] + u'.' + p[1] + u".7."_qs + p[3]);
    EXPECT_EQ(ObtemBuildArquivo(ArquivoPrograma()), p[3].toInt());

    QTemporaryDir dir;
    const QString outro = dir.filePath(u"outro"_qs);
    Grava(outro, "x");
    // An existing file without a version and a missing one are treated alike.
    for (const QString &semVersao : {outro, dir.filePath(u"nada"_qs)}) {
        EXPECT_EQ(ObtemVersaoArquivo(semVersao, true), "disabled");
        EXPECT_EQ(ObtemVersaoSistema(semVersao, u"25"_qs), "disabled.25");
        EXPECT_THROW(ObtemBuildArquivo(semVersao), EConversao);
    }

    EXPECT_EQ(ObtemBuildVersao(u"2.0.25"_qs), 25);
    EXPECT_EQ(ObtemBuildVersao(u"2.0.25.9"_qs), 25);
    EXPECT_EQ(ObtemBuildVersao(QString()), 0);
    EXPECT_THROW(ObtemBuildVersao(u"2.0"_qs), EConversao);
    EXPECT_THROW(ObtemBuildVersao(u"2.0.x"_qs), EConversao);

    EXPECT_EQ(ObtemVersaoWindows(), "Desconhecido");
    const TVersaoPlataforma pl = ObtemVersaoPlataforma();
    EXPECT_EQ(pl.Plataforma + pl.Maior + pl.Menor + pl.Build, 0);
}

TEST(Sistema, MostraErro)
{
    TInteracaoGravada gravada;
    // Declared after gravada, so it is undone while the recorder still exists.
    TInteracaoInstalada instalada(gravada);
    MostraErro(u"Falhou."_qs, false);
    ASSERT_EQ(gravada.Registros().size(), 1u);
    EXPECT_EQ(gravada.Registros()[0].Texto, "Falhou.");
    EXPECT_EQ(gravada.Registros()[0].Tipo, TTipoDialogo::mtErro);
    try {
        // With true the text travels in the exception and no box is recorded, so the count below
        // stays at one.
        MostraErro(u"Levantou."_qs, true);
        ADD_FAILURE();
    } catch (const EErro &e) {
        EXPECT_EQ(e.Mensagem(), "Levantou.");
    }
    EXPECT_EQ(gravada.Registros().size(), 1u);
}
