// Throughput of the file checksum against sha1sum on the same 20 MB file, the
// two run in turn; each figure on its own line with its target.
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

// Decimal megabytes: 20000000 bytes, matching the division by 1e6 in the rates.
constexpr qint64 Tamanho = 20 * 1000 * 1000;
// An odd count, so the median is a measured value: index 7 of 15, with seven on each side.
constexpr int Rodadas = 15;

}  // namespace

int main()
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("aleatorio.bin"));
    {
        // A fixed seed gives the same bytes, and so the same checksum, on each run.
        std::mt19937_64 g(42);
        QByteArray dados(Tamanho, Qt::Uninitialized);
        // Eight bytes are written per number. The std::min keeps a last short piece inside the
        // buffer: with a size of 20, the step at 16 would copy 4 bytes.
        for (qint64 i = 0; i < Tamanho; i += 8) {
            const std::uint64_t v = g();
            std::memcpy(dados.data() + i, &v, std::min<qint64>(8, Tamanho - i));
        }
        QFile f(arquivo);
        // A short write counts as a failure too. The enclosing block closes the file and frees the
        // buffer before the first read of it.
        if (!f.open(QIODevice::WriteOnly) || f.write(dados) != Tamanho) {
            std::fprintf(stderr, "não foi possível gravar %s\n", qPrintable(arquivo));
            return 1;
        }
    }

    TChecksum k = CalculaChecksum(arquivo);  // page cache
    // Our checksum (A) and sha1sum (B) in turn, A B A B ...
    auto segundos = [](auto f) {
        // steady_clock does not jump when the system time is adjusted.
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    // A single failed round clears this, and then neither the sha1sum rate nor the ratio is
    // printed.
    bool temSha1 = true;
    std::vector<double> ta, tb, razoes, tPortavel;
    for (int i = 0; i < Rodadas; ++i) {
        ta.push_back(segundos([&] { k = CalculaChecksum(arquivo); }));
        tb.push_back(segundos([&] {
            QProcess p;
            p.start(QStringLiteral("sha1sum"), {arquivo});
            // A program that cannot be started makes the wait return false, as does one that runs
            // beyond 60 seconds.
            if (!p.waitForFinished(60000) || p.exitCode() != 0)
                temSha1 = false;
        }));
        // The ratio is taken within a round, so a slow spell of the machine tends to touch both
        // sides. 0.010 s against 0.020 s gives 0.5, half the time of sha1sum.
        razoes.push_back(ta.back() / tb.back());
    }
    // Returns the setting it replaces, which is put back after the rounds without vectors.
    const bool anterior = DefineChecksumVetorial(false);
    for (int i = 0; i < Rodadas; ++i)
        tPortavel.push_back(segundos([&] { CalculaChecksum(arquivo); }));
    DefineChecksumVetorial(anterior);
    // Takes its vector by value, so sorting leaves the caller's times in the order they were
    // measured.
    auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };

    const double mb = double(Tamanho) / 1e6;
    std::printf("arquivo: %.0f MB de bytes aleatórios; %d rodadas alternadas, medianas (X=%.17g Y=%.17g)\n", mb,
                Rodadas, k.X, k.Y);
    std::printf("CalculaChecksum: %.1f MB/s (sem meta própria)\n", mb / mediana(ta));
    std::printf("CalculaChecksum sem vetores: %.1f MB/s (sem meta)\n", mb / mediana(tPortavel));
    if (!temSha1) {
        std::printf("sha1sum: não disponível\n");
        // A missing sha1sum is not an error: the program's own rates are already printed.
        return 0;
    }
    std::printf("sha1sum, com o início do processo: %.1f MB/s (referência)\n", mb / mediana(tb));
    std::printf("razão CalculaChecksum / sha1sum: %.2f (meta: <= 1,00)\n", mediana(razoes));
    return 0;
}
