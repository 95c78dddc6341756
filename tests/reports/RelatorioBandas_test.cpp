#include "reports/RelatorioBandas.h"

#include "support/Pdf.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Rows run on to further pages under the same page and column headers, each
// page numbered in its footer; a long text wraps and makes its band taller.
TEST(RelatorioBandas, PaginasCabecalhosERodapes)
{
    TCabecalhoBandas cab;
    cab.Titulo = QStringLiteral("Relatório de teste");
    cab.UF = QStringLiteral("BA");
    cab.Municipio = QStringLiteral("Jequié");
    cab.Periodo = QStringLiteral("Exercício de 2020");
    TRelatorioBandas rel(cab, QPageLayout::Portrait);
    rel.SetColunas({TColunaBanda::Rotulo(QStringLiteral("Conta"), 300, true), TColunaBanda::Valor(QStringLiteral("Valor"), 130, true)});
    for (int i = 1; i <= 120; ++i)
        rel.AdicionaLinha({{QStringLiteral("Linha %1").arg(i), QStringLiteral("%1,00").arg(i)}, {}, TEstiloLinha::Normal});
    TLinhaBanda longa;
    longa.Celulas = {QString(60, u'x').replace(u'x', QStringLiteral("palavra ")), QStringLiteral("1,00")};
    longa.Estilo = TEstiloLinha::Total;
    rel.AdicionaLinha(longa);
    const TRelatorio r = rel.Gera();
    ASSERT_GE(r.PageCount(), 3);
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("bandas.pdf"));
    r.SalvaPdf(arquivo);
    const QString texto = pdf::Texto(arquivo);
    EXPECT_EQ(texto.count(QStringLiteral("Relatório de teste")), r.PageCount());
    EXPECT_EQ(texto.count(QStringLiteral("Município: Jequié")), r.PageCount());
    for (int p = 1; p <= r.PageCount(); ++p)
        EXPECT_TRUE(texto.contains(QStringLiteral("Página: %1").arg(p))) << p;
    EXPECT_TRUE(texto.contains(QStringLiteral("Linha 120")));
    EXPECT_EQ(texto.count(QStringLiteral("Linha 77 ")), 1);
    EXPECT_EQ(texto.count(QStringLiteral("palavra")), 60);

    // without a municipality its line is left out
    TCabecalhoBandas semMunicipio = cab;
    semMunicipio.Municipio.clear();
    TRelatorioBandas outro(semMunicipio, QPageLayout::Portrait);
    outro.SetColunas(rel.Colunas());
    outro.AdicionaLinha({{QStringLiteral("a"), QStringLiteral("b")}, {}, TEstiloLinha::Normal});
    const QString arquivo2 = dir.filePath(QStringLiteral("sem.pdf"));
    outro.Gera().SalvaPdf(arquivo2);
    EXPECT_FALSE(pdf::Texto(arquivo2).contains(QStringLiteral("Município")));
}

TEST(RelatorioBandas, GruposDeColunas)
{
    TRelatorioBandas rel({}, QPageLayout::Landscape);
    std::vector<QString> titulos;
    for (int i = 0; i < 7; ++i)
        titulos.push_back(QStringLiteral("C%1").arg(i));
    rel.SetColunas(ColunasCruzadas(TColunaBanda::Rotulo(QStringLiteral("Rótulo"), 190), titulos, 140));
    // seven columns and the total at six a group at most: 6 + 2
    rel.SetMaximoColunasGrupo(6);
    auto grupos = rel.GruposColunas();
    ASSERT_EQ(grupos.size(), 2u);
    EXPECT_EQ(grupos[0], (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(grupos[1], (std::vector<int>{7, 8}));
    // with no cap, as many as fit the width: (1047 - 190) / 140 = 6
    rel.SetMaximoColunasGrupo(0);
    grupos = rel.GruposColunas();
    EXPECT_EQ(grupos[0].size(), std::size_t((rel.LarguraUtil() - 190) / 140));
    // only fixed columns: one group with none of its own
    TRelatorioBandas fixas({}, QPageLayout::Portrait);
    fixas.SetColunas({TColunaBanda::Rotulo(QStringLiteral("a"), 100)});
    ASSERT_EQ(fixas.GruposColunas().size(), 1u);
    EXPECT_TRUE(fixas.GruposColunas()[0].empty());
}
