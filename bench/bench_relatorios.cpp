// The two statement PDFs of the fully filled sample declaration, as the
// transmission makes them: the items computed, the template read and filled,
// the pages laid out and the file written into the declarations folder.
#include "Medicao.h"
#include "computed/Valores_Calculados_Mun.h"
#include "model/DeclaracaoResponsabilidade.h"
#include "reports/GeraPDF.h"
#include "reports/ItensRelatorio.h"
#include "store/Metadados.h"
#include "support/declaracao/DeclaracaoAmostra.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int rodadas = 15;


}  // namespace

int main(int argc, char *argv[])
{
    // Must run before the application object exists, since Qt picks its platform plugin while
    // QGuiApplication is being constructed.
    PlataformaSemTela();
    QGuiApplication app(argc, argv);
    TDeclaracaoAmostra amostra;
    auto valores = amostra.Valores();
    TDadosDeclaracaoResponsabilidade responsabilidade;
    responsabilidade.SetNotaRodapeRREO(TTextoMemo(QStringLiteral("Nota do anexo.\nSegunda linha.")));
    responsabilidade.SetNotaRodapeFUNDEB(TTextoMemo(QStringLiteral("Nota do FUNDEB.")));
    // The first argument names another metadata folder. Without it the path starts at the
    // executable's folder, so the working directory does not matter.
    const QString dirLoja = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Metadados_Mun_2020/");
    // absolutePath drops a trailing slash, so adding one here gives exactly one whether or not the
    // argument had it.
    TControleMetadados loja(QDir(dirLoja).absolutePath() + u'/');
    QTemporaryDir pasta;
    for (const char *tipo : {"RREO", "FUNDEB"}) {
        const QString t = QString::fromLatin1(tipo);
        // Extracted once per type, outside the timed call: the PDF figure covers Execute alone.
        const QString modelo = TGeraPDF::ExtraiModelo(loja, t, QStringLiteral("Municipal"), 2020);
        TGeraPDF gera;
        QString nome;
        const double ms = MedianaMs(rodadas, [&] {
            nome = gera.Execute(modelo, QStringLiteral("Municipal"), 6, 2020, TDeclaracaoAmostra::Cod_Muni, *valores,
                                responsabilidade, t, pasta.path());
        });
        std::printf("%s PDF (items, fill, layout, write): %.1f ms (target <= 300 ms)\n", qPrintable(nome), ms);
        // The items are timed again in rounds of their own, not inside Execute, so this figure is
        // an estimate of their share and can vary independently of the one above.
        const double itens = MedianaMs(rodadas, [&] { TGeraPDF::CriaItens(t, *valores, responsabilidade); });
        std::printf("  of which the items: %.1f ms\n", itens);
    }
    return 0;
}
