// A whole verification (every row of the sample rule table) over the fully
// filled sample declaration, as the results dialog runs it.
#include "computed/Valores_Calculados_Mun.h"
#include "model/DadosDeclaracao.h"
#include "table/FonteTabela.h"
#include "table/TabelaDados.h"
#include "validation/ControleCriticas_Mun.h"
#include "validation/UClsControleLeituraCriticas.h"

#include "support/declaracao/ArvoreTeste.h"
#include "support/declaracao/DeclaracaoAmostra.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// An even count: index 15 of the 30 sorted times is reported, the upper of the two middle ones.
constexpr int rodadas = 30;

}  // namespace

// Prepares the sample, its general data and the rules once, then times Execute alone. The same
// controller serves all the rounds, and the counts printed at the end are read from it after the
// last one.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TDeclaracaoAmostra amostra(6);
    auto valores = amostra.Valores();
    TDadosDeclaracao dados;
    // Copies a run of general figures from the sample, both ends included. Stepping through the
    // enumeration by number relies on its values being consecutive, so an enumerator inserted
    // between the two ends is copied as well.
    for (int c = int(TCampoDadosGerais::RecePrevAtua); c <= int(TCampoDadosGerais::DespOrcaEdu); ++c)
        dados.DadosGerais.SetValor(TCampoDadosGerais(c), amostra.DadosGerais.Valor(TCampoDadosGerais(c)));

    QTemporaryDir dir;
    const QString regras = dir.filePath(QStringLiteral("ME_Criticas_Teste.xml"));
    // The controller loads its rules from a table file, so the text source is first converted into
    // one in the temporary folder.
    LeFonteTabela(ArvoreTeste::PastaFontes() + QStringLiteral("/ME_Criticas_Teste.tsv"))->SaveToFile(regras);
    TClsControleLeituraCriticas marcas;
    TControleCriticas_Mun controle;
    // The controller is given addresses of objects local to main. They are set before the first
    // Execute and stay alive through all the rounds.
    controle.ConfiguracaoSistema = &amostra.Configuracao;
    controle.ControleLeituraCriticas = &marcas;
    controle.DadosDeclaracao = &dados;
    controle.CarregaTestesCriticas(regras);

    std::vector<double> ms;
    for (int r = 0; r < rodadas; ++r) {
        QElapsedTimer t;
        t.start();
        // False means the run did not finish. Its time would describe part of the work, so the
        // program stops without printing a figure.
        if (!controle.Execute(&amostra.Arvore, valores.get())) {
            std::printf("the run reported itself interrupted\n");
            return 1;
        }
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // Adds the findings of each group. With groups of 3, 0 and 5 findings the total is 8.
    int achados = 0;
    for (int g = 0; g < controle.GruposCriticas().Total(); ++g)
        achados += controle.GruposCriticas().Get(g)->Total();
    std::printf("rule rows %d, findings %d (pending %d, warnings %d, suppressed %d)\n",
                controle.ListaTestesCriticas().Count(), achados, controle.GruposCriticas().Pendentes(),
                controle.GruposCriticas().Avisos(), controle.GruposCriticas().Inibidas());
    std::printf("whole verification of the filled sample declaration (TControleCriticas_Mun::Execute): %.3f ms "
                "(target <= 20 ms)\n",
                ms[ms.size() / 2]);
    return 0;
}
