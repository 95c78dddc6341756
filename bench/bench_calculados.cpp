// The computed values over the fully filled sample declaration: the 46
// indicators, and every identifier in every column, each read on its own (as a
// check or a report cell reads it) and inside one batch of reads.
#include "Medicao.h"
#include "computed/Valores_Calculados_Mun.h"
#include "support/declaracao/DeclaracaoAmostra.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// An even count of rounds handed to MedianaMs for each figure below.
constexpr int rodadas = 30;

const char *const Colunas[] = {"PI", "PA", "RR", "DI", "DA", "DE", "DL", "DP", "FB", "SE", ""};


// Returns the sum of all the reads, which gives main one value per way of reading to compare. The
// identifiers run from 0 to 277, both ends included.
TMoeda TodosIdentificadores(TValoresCalculados &v)
{
    TMoeda soma;
    for (const char *coluna : Colunas) {
        const QString c = QString::fromLatin1(coluna);
        for (int id = 0; id <= 277; ++id)
            soma += v.GetValor(id, c);
    }
    return soma;
}

}  // namespace

// Builds the sample once and takes all the figures from the same calculation object. The
// indicators come first because the one-by-one reading takes its codes from their result, and the
// exit code tells whether both ways of reading agreed.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QElapsedTimer montagem;
    montagem.start();
    TDeclaracaoAmostra amostra;
    std::printf("sample declaration built: %.1f ms\n", double(montagem.nsecsElapsed()) / 1e6);
    auto valores = amostra.Valores();

    TValorIndicadores indicadores;
    // The result is assigned to an outer variable, so the last round's indicators remain for the
    // printout and for the codes used below.
    const double msIndicadores = MedianaMs(rodadas, [&] { indicadores = valores->CalculaIndicadores(); });
    std::printf("46 indicators (CalculaIndicadores): %.3f ms (target <= 2 ms)\n", msIndicadores);
    std::printf("  1.1 = %s, 1.2 = %s, 1.3 = %s, 1.4 = %s\n", qPrintable(indicadores[1].Valor.Texto(2)),
                qPrintable(indicadores[2].Valor.Texto(2)), qPrintable(indicadores[3].Valor.Texto(2)),
                qPrintable(indicadores[4].Valor.Texto(2)));

    // An entry with an empty code cannot be asked for by code and is skipped, so fewer reads are
    // made than there are entries.
    const double msGetIndicador = MedianaMs(rodadas, [&] {
        for (int i = 1; i <= TValorIndicadores::Total; ++i)
            if (!indicadores[i].Cod_Exib.isEmpty())
                valores->GetIndicador(indicadores[i].Cod_Exib);
    });
    std::printf("40 indicators one by one (GetIndicador): %.3f ms\n", msGetIndicador);

    TMoeda soma, somaLote;
    const double msTodos = MedianaMs(rodadas, [&] { soma = TodosIdentificadores(*valores); });
    const double msLote = MedianaMs(rodadas, [&] {
        // The batch lasts as long as this object. It ends with the lambda, so each round opens a
        // batch of its own and gains nothing from the batch of the round before.
        TValoresCalculados::TLote lote(*valores);
        somaLote = TodosIdentificadores(*valores);
    });
    // 278 identifiers times 11 columns make 3058 reads a round.
    std::printf("every identifier in every column, %d reads, one batch: %.3f ms (target <= 10 ms)\n",
                278 * int(std::size(Colunas)), msLote);
    std::printf("every identifier in every column, each read on its own: %.3f ms\n", msTodos);
    // Reading in a batch must not change a value. A difference in the sums is printed with both
    // totals and makes the program exit with 1.
    if (soma != somaLote) {
        std::printf("batch and single reads differ: %s / %s\n", qPrintable(soma.Texto(4)),
                    qPrintable(somaLote.Texto(4)));
        return 1;
    }
    return 0;
}
