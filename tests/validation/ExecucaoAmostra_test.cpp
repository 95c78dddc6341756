#include "validation/ControleCriticas_Mun.h"

#include "common/Utils.h"
#include "computed/Valores_Calculados_Mun.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "table/FonteTabela.h"
#include "table/TabelaDados.h"
#include "validation/UClsControleLeituraCriticas.h"

#include "support/declaracao/ArvoreTeste.h"
#include "support/declaracao/DeclaracaoAmostra.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The sample store's rule table as a table file.
QString TabelaRegras(const QTemporaryDir &dir)
{
    const QString arquivo = dir.filePath(QStringLiteral("ME_Criticas_Teste.xml"));
    LeFonteTabela(ArvoreTeste::PastaFontes() + QStringLiteral("/ME_Criticas_Teste.tsv"))->SaveToFile(arquivo);
    return arquivo;
}

}  // namespace

TEST(ExecucaoAmostra, OneFindingPerRowInTableOrderWithRule660Last)
{
    DeclaracaoIndisponibilidade = false;
    TDeclaracaoAmostra amostra(6);
    auto valores = amostra.Valores();
    TDadosDeclaracao dados;
    for (int c = int(TCampoDadosGerais::RecePrevAtua); c <= int(TCampoDadosGerais::DespOrcaEdu); ++c)
        dados.DadosGerais.SetValor(TCampoDadosGerais(c), amostra.DadosGerais.Valor(TCampoDadosGerais(c)));
    QTemporaryDir dir;
    TClsControleLeituraCriticas marcas;
    TControleCriticas_Mun controle;
    controle.ConfiguracaoSistema = &amostra.Configuracao;
    controle.ControleLeituraCriticas = &marcas;
    controle.DadosDeclaracao = &dados;
    controle.CarregaTestesCriticas(TabelaRegras(dir));
    ASSERT_TRUE(controle.Execute(&amostra.Arvore, valores.get()));

    // Every kept row gave one finding; the rows come in rule order, 660 last.
    const TCriticasTeste &testes = controle.ListaTestesCriticas();
    std::vector<QString> esperadas, obtidas;
    for (int i = 0; i < testes.Count(); ++i)
        if (testes.Get(i)->NumeroCritica != 660)
            esperadas.push_back(QStringLiteral("%1.%2").arg(testes.Get(i)->NumeroCritica).arg(testes.Get(i)->NumeroCondicao));
    esperadas.push_back(QStringLiteral("660.1"));
    int total = 0;
    for (int g = 0; g < controle.GruposCriticas().Total(); ++g) {
        const TGrupoCriticas &grupo = *controle.GruposCriticas().Get(g);
        total += grupo.Total();
    }
    EXPECT_EQ(total, int(esperadas.size()));
    // Within each group the findings follow the table's order; 660 comes last.
    const TGrupoCriticas &calculados = controle.CriticasValoresCalculados();
    ASSERT_GT(calculados.Total(), 0);
    EXPECT_EQ(calculados.GetCritica(calculados.Total() - 1)->Codigo, 660);
    for (int g = 0; g < controle.GruposCriticas().Total(); ++g) {
        const TGrupoCriticas &grupo = *controle.GruposCriticas().Get(g);
        for (int k = 1; k < grupo.Total(); ++k) {
            const TCritica &a = *grupo.GetCritica(k - 1), &b = *grupo.GetCritica(k);
            if (b.Codigo != 660) {
                EXPECT_LE(a.Codigo * 100 + a.NumeroCondicao, b.Codigo * 100 + b.NumeroCondicao) << grupo.Nome.toStdString();
            }
        }
    }
}
