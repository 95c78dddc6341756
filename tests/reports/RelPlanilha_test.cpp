/*
 * Checks the printed form of a folder's grid, from the input data to the text of the finished PDF.
 * Most tests put a grid and a configuration into TDadosRelPlanilha, let MontaRelPlanilha turn them
 * into bands and inspect the header, columns and rows; two go on to Gera and read the saved PDF
 * back. Grade supplies artificial grids, while the last test takes a real folder of the sample
 * declaration through DadosPlanilha. The data holds plain pointers to the grid and the
 * configuration, so both must outlive each call that uses them.
 */
#include "reports/RelPlanilha.h"

#include "common/Tipos.h"
#include "common/VariantGrid.h"
#include "model/cPasta.h"
#include "support/Pdf.h"
#include "support/declaracao/DeclaracaoAmostra.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A grid as a folder builds it: "Código", optionally "Descrição", then the value columns.
std::unique_ptr<TVariantGrid> Grade(bool nomes, int valores, int linhas)
{
    auto g = std::make_unique<TVariantGrid>();
    const int fixas = nomes ? 2 : 1;
    // The size is given as columns, then rows, with one row more than linhas for the headers in
    // row 0.
    g->SetSize(fixas + valores, linhas + 1);
    g->SetFixedRows(1);
    g->SetFixedCols(fixas);
    g->SetCells(0, 0, QStringLiteral("Código"));
    if (nomes)
        g->SetCells(1, 0, QStringLiteral("Descrição"));
    for (int c = 0; c < valores; ++c)
        g->SetCells(fixas + c, 0, QStringLiteral("Coluna %1").arg(c + 1));
    for (int r = 1; r <= linhas; ++r) {
        g->SetCells(0, r, QStringLiteral("1.1.%1").arg(r));
        if (nomes)
            g->SetCells(1, r, QStringLiteral("Conta %1").arg(r));
        // The leading number tells the cells apart: row 1 with c = 0 gives 10234,5 and row 3 with
        // c = 6 gives 36234,5. It stays unique up to ten value columns.
        for (int c = 0; c < valores; ++c)
            g->SetCells(fixas + c, r, QString::number(r * 10 + c) + QStringLiteral("234,5"));
    }
    return g;
}

}  // namespace

TEST(RelPlanilha, ImagensDasFigurasPorSlot)
{
    using F = TImagemFigura;
    // Each digit fills one slot, read from the left.
    const std::vector<F> esperado = {F::Vertical, F::VerticalHorizontal, F::Curva, F::Horizontal, F::CirculoVertical};
    EXPECT_EQ(ImagensFiguras(QStringLiteral("12345")), esperado);
    // the circle-with-line figure is a plain circle in the first slot
    EXPECT_EQ(ImagensFiguras(QStringLiteral("5")), std::vector<F>{F::Circulo});
    EXPECT_EQ(ImagensFiguras(QStringLiteral("8")), std::vector<F>{F::Circulo});
    // empty and undrawn figures leave their slots empty; only five slots print
    EXPECT_EQ(ImagensFiguras(QStringLiteral("067111")), (std::vector<F>{F::Nenhuma, F::Nenhuma, F::Nenhuma, F::Vertical, F::Vertical}));
}

TEST(RelPlanilha, TituloCabecalhoENomes)
{
    TConfiguracaoSistema config(2020, 3, QStringLiteral("B"), QStringLiteral("M"));
    config.AnoPeriodo->DescricaoPeriodo = QStringLiteral("Bimestre");
    auto g = Grade(true, 3, 2);
    TDadosRelPlanilha dados;
    dados.Planilha = g.get();
    dados.Pasta = QStringLiteral("Despesas com Ensino Fundamental");
    dados.Idn_Desp_Rece = QStringLiteral("D");
    dados.Estado = QStringLiteral("São Paulo");
    dados.Municipio = QStringLiteral("Bragança Paulista");
    dados.Nom_Inst = QStringLiteral("Fundação Municipal");
    dados.Configuracao = &config;
    // One text per data row: the first has a single slot, the second has four, which is what
    // indents the second code below.
    dados.Figuras = {QStringLiteral("8"), QStringLiteral("1113")};
    dados.NomeContaVisivel = true;
    const TRelatorioBandas bandas = MontaRelPlanilha(dados);
    EXPECT_EQ(bandas.Cabecalho().Titulo, QStringLiteral("Fundação Municipal - Despesas com Ensino Fundamental"));
    EXPECT_EQ(bandas.Cabecalho().Periodo, QStringLiteral("Período: 3º Bimestre/2020  "));
    // The code, the name and three value columns.
    ASSERT_EQ(bandas.Colunas().size(), 5u);
    EXPECT_EQ(bandas.Colunas()[1].Titulo, QStringLiteral("Sub-funções/Natureza da Despesa"));
    EXPECT_EQ(bandas.Colunas()[2].Titulo, QStringLiteral(" Coluna 1"));
    ASSERT_EQ(bandas.Linhas().size(), 2u);
    // the fourth figure slot shown puts two blanks before the code
    EXPECT_EQ(bandas.Linhas()[1].Celulas[0], QStringLiteral("  1.1.2"));
    EXPECT_EQ(bandas.Linhas()[0].Celulas[0], QStringLiteral("1.1.1"));
    // The grid's 10234,5 is printed with a thousands point and two decimals.
    EXPECT_EQ(bandas.Linhas()[0].Celulas[2], QStringLiteral("10.234,50"));

    // a revenue folder of the direct administration: caption alone, the revenue header
    dados.Nom_Inst.clear();
    dados.Idn_Desp_Rece = QStringLiteral("R");
    const TRelatorioBandas receita = MontaRelPlanilha(dados);
    EXPECT_EQ(receita.Cabecalho().Titulo, dados.Pasta);
    EXPECT_EQ(receita.Colunas()[1].Titulo, QStringLiteral("Natureza da Receita"));

    // without names: no name column, no nature header
    dados.NomeContaVisivel = false;
    // Kept in its own variable because dados only borrows the grid.
    auto semNomes = Grade(false, 3, 1);
    dados.Planilha = semNomes.get();
    const TRelatorioBandas sem = MontaRelPlanilha(dados);
    EXPECT_EQ(sem.Colunas().size(), 4u);
    EXPECT_EQ(sem.Linhas()[0].Celulas.size(), 4u);

    // an annual configuration
    TConfiguracaoSistema anual(2020, 1, QStringLiteral("A"), QStringLiteral("M"));
    dados.Configuracao = &anual;
    // An annual report names the year alone, without the period number.
    EXPECT_EQ(MontaRelPlanilha(dados).Cabecalho().Periodo, QStringLiteral("Exercício de 2020  "));
}

// Wide folders never squeeze or overlap columns: what does not fit moves to
// further pages, with the codes and names repeated.
TEST(RelPlanilha, ColunasQueNaoCabemVaoParaOutraPagina)
{
    TConfiguracaoSistema config(2020, 1, QStringLiteral("B"), QStringLiteral("M"));
    auto g = Grade(true, 7, 3);
    TDadosRelPlanilha dados;
    dados.Planilha = g.get();
    dados.Pasta = QStringLiteral("Receitas");
    dados.Idn_Desp_Rece = QStringLiteral("R");
    dados.Estado = QStringLiteral("SP");
    dados.Configuracao = &config;
    dados.NomeContaVisivel = true;
    const TRelatorioBandas bandas = MontaRelPlanilha(dados);
    const auto grupos = bandas.GruposColunas();
    ASSERT_EQ(grupos.size(), 2u);
    EXPECT_EQ(grupos[0].size() + grupos[1].size(), 7u);
    for (const auto &grupo : grupos) {
        // The code and name columns take 206 + 358 = 564 in each group, since they are repeated on
        // its pages, and only the rest of the width is left for values.
        double largura = 206 + 358;
        for (int i : grupo)
            largura += bandas.Colunas()[std::size_t(i)].Largura;
        EXPECT_LE(largura, bandas.LarguraUtil());
    }

    const TRelatorio rel = bandas.Gera();
    // Three rows fit on one page, so the two pages come from the two column groups alone.
    EXPECT_EQ(rel.PageCount(), 2);
    EXPECT_TRUE(rel.Paisagem());
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("planilha.pdf"));
    rel.SalvaPdf(arquivo);
    const QString texto = pdf::Texto(arquivo);
    for (int c = 1; c <= 7; ++c)
        EXPECT_TRUE(texto.contains(QStringLiteral("Coluna %1").arg(c))) << c;
    // The last row's name is found once per page, which shows that the names are repeated beside
    // the second group.
    EXPECT_EQ(texto.count(QStringLiteral("Conta 3")), 2);
    EXPECT_TRUE(texto.contains(QStringLiteral("Página: 2")));
    EXPECT_TRUE(texto.contains(QStringLiteral("36.234,50")));  // row 3, column 7
    // The temporary folder is deleted when the test ends; setting this variable keeps a copy to
    // look at. QFile::copy does not replace an existing file, so an older planilha.pdf there
    // stays.
    if (qEnvironmentVariableIsSet("ORVAK_IMAGENS"))
        QFile::copy(arquivo, qEnvironmentVariable("ORVAK_IMAGENS") + QStringLiteral("/planilha.pdf"));
}

// A folder of the sample declaration prints its figures, codes and values.
TEST(RelPlanilha, PastaDaDeclaracaoAmostra)
{
    TDeclaracaoAmostra a;
    // Takes the first revenue folder of type E whose grid has more than 20 rows, the header
    // included.
    TPasta *pasta = nullptr;
    for (TPasta *p : a.Pastas())
        if (p->Idn_Desp_Rece == u"R" && p->Idn_Tipo_Past() == u"E" && p->Planilha() && p->Planilha()->RowCount() > 20) {
            pasta = p;
            break;
        }
    // Ends the test here if no folder matched, because the pointer is used from now on.
    ASSERT_NE(pasta, nullptr);
    // Set before DadosPlanilha is called, whose result must then report the names as visible.
    pasta->SetExibeNomeItem(true);
    const TDadosRelPlanilha dados = DadosPlanilha(*pasta, QStringLiteral("São Paulo"), QStringLiteral("Bragança Paulista"),
                                                  QString(), &a.Configuracao);
    // One figure text for each row except the header.
    EXPECT_EQ(dados.Figuras.size(), std::size_t(pasta->Planilha()->RowCount() - 1));
    EXPECT_TRUE(dados.NomeContaVisivel);
    const TRelatorioBandas bandas = MontaRelPlanilha(dados);
    ASSERT_EQ(bandas.Linhas().size(), dados.Figuras.size());
    EXPECT_FALSE(bandas.Linhas()[0].Figuras.empty());
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("pasta.pdf"));
    bandas.Gera().SalvaPdf(arquivo);
    // Only the first 12 characters are looked for, as a long name may wrap in the PDF and break up
    // its text.
    EXPECT_TRUE(pdf::Texto(arquivo).contains(pasta->Planilha()->Cells(1, 1).left(12)));
    if (qEnvironmentVariableIsSet("ORVAK_IMAGENS"))
        QFile::copy(arquivo, qEnvironmentVariable("ORVAK_IMAGENS") + QStringLiteral("/pasta.pdf"));
}
