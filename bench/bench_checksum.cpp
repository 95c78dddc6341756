// Throughput of the file checksum against sha1sum on the same 20 MB file.
#include "common/Sistema.h"
#include "common/Tipos.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr qint64 Tamanho = 20 * 1000 * 1000;
constexpr int Rodadas = 15;

template <typename F>
double MelhorSegundos(F f)
{
    std::vector<double> tempos;
    for (int i = 0; i < Rodadas; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        tempos.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(tempos.begin(), tempos.end());
    return tempos[tempos.size() / 2];
}

}  // namespace

int main()
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("aleatorio.bin"));
    {
        std::mt19937_64 g(42);
        QByteArray dados(Tamanho, Qt::Uninitialized);
        for (qint64 i = 0; i < Tamanho; i += 8) {
            const std::uint64_t v = g();
            std::memcpy(dados.data() + i, &v, std::min<qint64>(8, Tamanho - i));
        }
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(dados) != Tamanho) {
            std::fprintf(stderr, "não foi possível gravar %s\n", qPrintable(arquivo));
            return 1;
        }
    }

    TChecksum k;
    CalculaChecksum(arquivo);  // page cache
    const double tChecksum = MelhorSegundos([&] { k = CalculaChecksum(arquivo); });
    const bool anterior = DefineChecksumVetorial(false);
    const double tPortavel = MelhorSegundos([&] { CalculaChecksum(arquivo); });
    DefineChecksumVetorial(anterior);

    double tSha1 = 0;
    bool temSha1 = true;
    tSha1 = MelhorSegundos([&] {
        if (!temSha1)
            return;
        QProcess p;
        p.start(QStringLiteral("sha1sum"), {arquivo});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            temSha1 = false;
    });

    const double mb = double(Tamanho) / 1e6;
    std::printf("arquivo: %.0f MB de bytes aleatórios\n", mb);
    std::printf("CalculaChecksum: %8.1f MB/s  (mediana %.2f ms; X=%.17g Y=%.17g)\n", mb / tChecksum,
                tChecksum * 1e3, k.X, k.Y);
    std::printf("  sem vetores:    %8.1f MB/s\n", mb / tPortavel);
    if (temSha1) {
        std::printf("sha1sum:         %8.1f MB/s  (mediana %.2f ms, com o início do processo)\n", mb / tSha1,
                    tSha1 * 1e3);
        std::printf("razão: %.2fx %s\n", tSha1 / tChecksum, tChecksum <= tSha1 ? "(meta atingida)" : "(abaixo da meta)");
    } else {
        std::printf("sha1sum: não disponível\n");
    }
    return 0;
}
