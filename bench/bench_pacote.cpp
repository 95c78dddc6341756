// Throughput of the package format on 20 MB: enciphering and deciphering against
// `openssl enc -bf-cbc` on the same file, and writing/reading a package of a table
// against plain zipping/unzipping.
#include "package/Criptografia.h"
#include "package/ExtracaoArquivo.h"
#include "package/GravacaoArquivo.h"
#include "package/ZipUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr qint64 Tamanho = 20 * 1024 * 1024;
constexpr int Repeticoes = 3;

// Best wall time of a few runs, in seconds.
double Melhor(const std::function<void()> &f)
{
    double melhor = 1e9;
    for (int i = 0; i < Repeticoes; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        melhor = std::min(melhor, t.nsecsElapsed() / 1e9);
    }
    return melhor;
}

// Peak resident memory of the process so far, in KiB.
long PicoMemoria()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

double MBs(double s)
{
    return Tamanho / (1024.0 * 1024.0) / s;
}

bool Openssl(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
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
    const long memoriaAntes = PicoMemoria();

    const double cifra = Melhor([&] { CriptografaArquivo(claro, cifrado, QString()); });
    const double decifra = Melhor([&] { DescriptografaArquivo(cifrado, decifrado, QString()); });
    std::printf("Arquivo de 20 MB\n");
    std::printf("  criptografa:         %7.3f s  %7.1f MB/s\n", cifra, MBs(cifra));
    std::printf("  descriptografa:      %7.3f s  %7.1f MB/s\n", decifra, MBs(decifra));
    std::printf("  memória: pico do processo cresceu %ld KiB ao cifrar e decifrar\n", PicoMemoria() - memoriaAntes);

    const QStringList base{"enc", "-bf-cbc", "-provider", "legacy", "-provider", "default", "-nopad",
                           "-K", "00112233445566778899aabbccddeeff", "-iv", "0011223344556677"};
    const QString osslCif = dir.filePath("ossl.enc"), osslDec = dir.filePath("ossl.dec");
    bool ok = true;
    const double oCifra = Melhor([&] { ok = Openssl(base + QStringList{"-e", "-in", claro, "-out", osslCif}) && ok; });
    const double oDecifra = Melhor([&] { ok = Openssl(base + QStringList{"-d", "-in", osslCif, "-out", osslDec}) && ok; });
    if (ok) {
        std::printf("  openssl enc -bf-cbc: %7.3f s  %7.1f MB/s (cifra), %7.3f s  %7.1f MB/s (decifra)\n", oCifra,
                    MBs(oCifra), oDecifra, MBs(oDecifra));
        std::printf("  razão (alvo <= 1,30): cifra %.2f, decifra %.2f\n", cifra / oCifra, decifra / oDecifra);
    } else {
        std::printf("  openssl enc -bf-cbc indisponível\n");
    }

    const QString tabela = dir.filePath("Tabela.xml");
    GravaTabela(tabela);
    const QString pacote = dir.filePath("pacote/Tabela.cml");
    QDir().mkpath(dir.filePath("pacote"));
    const QString zip = dir.filePath("Tabela.zip");
    const double grava = Melhor([&] { CompactaCriptografaArquivo(tabela, pacote); });
    QString extraido;
    const double le = Melhor([&] { ExtraiArquivoPacote(pacote, extraido, QString(), true, QString()); });
    const double compacta = Melhor([&] {
        QFile::remove(zip);
        CompactaArquivo(zip, tabela, QString());
    });
    const double descompacta = Melhor([&] { DescompactaArquivo(zip, dir.filePath("unzip")); });
    std::printf("Tabela de 20 MB (%lld bytes compactados)\n", static_cast<long long>(QFile(zip).size()));
    std::printf("  grava pacote:        %7.3f s   compacta (zip):    %7.3f s   razão %.2f\n", grava, compacta,
                grava / compacta);
    std::printf("  lê pacote:           %7.3f s   descompacta (zip): %7.3f s   razão %.2f\n", le, descompacta,
                le / descompacta);
    return 0;
}
