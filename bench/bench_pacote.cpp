// Throughput of the package format on 20 MB: enciphering and deciphering against
// `openssl enc -bf-cbc` on the same file, and writing/reading a package of a table
// against plain zipping/unzipping. Each figure on its own line with its target;
// the two sides run in turn in the same run and the median ratio is shown.
#include "Medicao.h"
#include "package/Criptografia.h"
#include "package/ExtracaoArquivo.h"
#include "package/GravacaoArquivo.h"
#include "package/ZipUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Both inputs are made exactly this long, so MBs can turn a time into a rate without asking for a
// size. It is also a multiple of 8 bytes, the Blowfish block, which openssl needs for -nopad.
constexpr qint64 Tamanho = 20 * 1024 * 1024;
constexpr int Rodadas = 7;

// Our side (A) and the reference (B) taken in turn, A B A B ...: the median
// time of each and the median of the per-round ratios A/B.
struct TComparacao {
    double A = 0, B = 0, Razao = 0;
};

// Taking turns lets a slow spell of the machine fall on both sides. Razao comes from the rounds
// and not from A / B, so the two can differ: with A taking 1, 2, 6 s and B taking 2, 4, 3 s, the
// ratios are 0.5, 0.5, 2 and Razao is 0.5, while the medians 2 and 3 would give 0.67.
TComparacao Compara(const std::function<void()> &a, const std::function<void()> &b)
{
    std::vector<double> ta, tb, razoes;
    for (int i = 0; i < Rodadas; ++i) {
        ta.push_back(Segundos(a));
        tb.push_back(Segundos(b));
        razoes.push_back(ta.back() / tb.back());
    }
    return {Mediana(ta), Mediana(tb), Mediana(razoes)};
}

// Peak resident memory of the process so far, in KiB.
long PicoMemoria()
{
    // The kernel keeps this as a high-water mark that never falls, so the difference of two
    // readings shows just the growth beyond the earlier peak.
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// MB here means 1024 * 1024 bytes: 0.1 s for the 20 MB file is 200 MB/s.
double MBs(double s)
{
    return Tamanho / (1024.0 * 1024.0) / s;
}

// Waits for the child to end, so a timed call includes the start of the process as well as the
// cipher work.
bool Openssl(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    // The wait comes first because exit status and code mean something only once the process has
    // ended. A program that cannot start, or one still running after 120 s, fails here too.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "openssl falhou: %s\n", p.readAllStandardError().constData());
        return false;
    }
    return true;
}

void GravaAleatorio(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QByteArray bloco(1 << 20, '\0');
    for (qint64 escrito = 0; escrito < Tamanho; escrito += bloco.size()) {
        // fillRange counts 32-bit words, hence the division by 4. One block is 1 MiB, so 20 writes
        // reach Tamanho exactly.
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bloco.data()), bloco.size() / 4);
        f.write(bloco);
    }
}

// A table-like file: rows of an XML dataset, compressible as the real tables are.
void GravaTabela(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><ROWDATA>\n");
    auto *g = QRandomGenerator::global();
    // The size is tested before each row, so the last row may pass Tamanho; the resize after the
    // loop cuts the excess.
    for (qint64 i = 0; f.size() < Tamanho; ++i)
        f.write(QStringLiteral("<ROW CODIGO=\"%1\" DESCRICAO=\"Conta de receita %2\" VALOR=\"%3,%4\" ATIVO=\"S\"/>\n")
                    .arg(i)
                    .arg(g->bounded(100000))
                    .arg(g->bounded(1000000))
                    .arg(g->bounded(100), 2, 10, QLatin1Char('0'))
                    .toUtf8());
    f.write("</ROWDATA></DATAPACKET>\n");
    f.resize(Tamanho);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString claro = dir.filePath("claro.bin");
    const QString cifrado = dir.filePath("cifrado.cml");
    const QString decifrado = dir.filePath("decifrado.bin");
    GravaAleatorio(claro);
    // Read after the input is written, so the block used by GravaAleatorio is already in the peak
    // and is not charged to the cipher.
    const long memoriaAntes = PicoMemoria();

    // OpenSSL 3 keeps Blowfish in its legacy provider, and naming one provider stops the automatic
    // loading of the default one, so both are named. -K gives the raw key, which leaves password
    // derivation out of the measured time.
    const QStringList base{"enc", "-bf-cbc", "-provider", "legacy", "-provider", "default", "-nopad",
                           "-K", "00112233445566778899aabbccddeeff", "-iv", "0011223344556677"};
    const QString osslCif = dir.filePath("ossl.enc"), osslDec = dir.filePath("ossl.dec");
    // An untimed first run finds out whether this openssl can do the cipher before any round is
    // measured.
    if (!Openssl(base + QStringList{"-e", "-in", claro, "-out", osslCif})) {
        std::printf("openssl enc -bf-cbc indisponível: sem referência para a cifra\n");
        return 1;
    }
    std::printf("arquivo de 20 MB, %d rodadas alternadas (A B A B ...), medianas\n", Rodadas);
    const TComparacao cifra = Compara([&] { CriptografaArquivo(claro, cifrado, QString()); },
                                      [&] { Openssl(base + QStringList{"-e", "-in", claro, "-out", osslCif}); });
    // Deciphering reads the files that the last enciphering round left, so this comparison must
    // come after the one above.
    const TComparacao decifra = Compara([&] { DescriptografaArquivo(cifrado, decifrado, QString()); },
                                        [&] { Openssl(base + QStringList{"-d", "-in", osslCif, "-out", osslDec}); });
    std::printf("criptografa: %.3f s = %.1f MB/s\n", cifra.A, MBs(cifra.A));
    std::printf("openssl enc -bf-cbc -e: %.3f s = %.1f MB/s\n", cifra.B, MBs(cifra.B));
    std::printf("razão criptografa / openssl: %.2f (meta: <= 1,10)\n", cifra.Razao);
    std::printf("descriptografa: %.3f s = %.1f MB/s\n", decifra.A, MBs(decifra.A));
    std::printf("openssl enc -bf-cbc -d: %.3f s = %.1f MB/s\n", decifra.B, MBs(decifra.B));
    std::printf("razão descriptografa / openssl: %.2f (meta: <= 1,10)\n", decifra.Razao);
    std::printf("memória a mais no pico ao cifrar e decifrar: %ld KiB (sem meta; lido em trechos, não inteiro)\n",
                PicoMemoria() - memoriaAntes);

    const QString tabela = dir.filePath("Tabela.xml");
    GravaTabela(tabela);
    const QString pacote = dir.filePath("pacote/Tabela.cml");
    QDir().mkpath(dir.filePath("pacote"));
    const QString zip = dir.filePath("Tabela.zip");
    const TComparacao grava = Compara([&] { CompactaCriptografaArquivo(tabela, pacote); },
                                      [&] {
                                          // Removed so that each round starts with no zip in
                                          // place; the removal is inside the measured time.
                                          QFile::remove(zip);
                                          CompactaArquivo(zip, tabela, QString());
                                      });
    QString extraido;
    // Reads the package and the zip left by the last writing round, so it depends on the
    // comparison above having run.
    const TComparacao le = Compara([&] { ExtraiArquivoPacote(pacote, extraido, QString(), true, QString()); },
                                   [&] { DescompactaArquivo(zip, dir.filePath("unzip")); });
    std::printf("tabela de 20 MB: %lld bytes compactados\n", static_cast<long long>(QFile(zip).size()));
    std::printf("grava pacote: %.3f s\n", grava.A);
    std::printf("compacta (zip): %.3f s\n", grava.B);
    std::printf("razão grava pacote / compacta: %.2f (sem meta; o pacote é o zip mais a cifra)\n", grava.Razao);
    std::printf("lê pacote: %.3f s\n", le.A);
    std::printf("descompacta (zip): %.3f s\n", le.B);
    std::printf("razão lê pacote / descompacta: %.2f (sem meta; o pacote é copiado, decifrado e descompactado)\n", le.Razao);
    return 0;
}
