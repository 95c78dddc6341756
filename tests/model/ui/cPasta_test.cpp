// A folder's grid shown in a view that stays open while the folder builds,
// reshapes and fills its grid.
#include "model/cPasta.h"

#include "common/Tipos.h"
#include "common/VariantGrid.h"
#include "common/ui/VariantGridView.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "support/declaracao/ArvoreTeste.h"
#include "support/FalhasModelo.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <gtest/gtest.h>

TEST(TPastaVisao, AViewKeptOpenShowsTheGridTheFolderBuilds)
{
    TMetadadosPastaMemoria loja;
    loja.AdicionaPasta(ArvoreTeste::Pasta("D", 1, 2, 1, "E", "Despesas"));
    ArvoreTeste::Item(loja, 1, 10, QStringLiteral("33000000000"), 0, 0, 0, QStringLiteral("Conta 10"));
    // Placing this item one level below item 10 makes item 10 a parent, which decides the edit
    // flags checked below.
    ArvoreTeste::Item(loja, 1, 11, QStringLiteral("33100000000"), 1, 1, 10, QStringLiteral("Conta 11"));
    loja.AdicionaColuna({2020, 1, 12, QStringLiteral("Despesa Empenhada"), 0, QStringLiteral("DE")});
    loja.AdicionaColuna({2020, 1, 15, QStringLiteral("Despesa Liquidada"), 1, QStringLiteral("DL")});
    TConfiguracaoSistema config{2020, 1, QStringLiteral("B"), QStringLiteral("M")};
    TArvore arvore;
    arvore.SetMetadados(&loja);
    arvore.ConfiguracaoSistema = &config;
    arvore.Inicializa(2020, 1, QStringLiteral("M"));
    arvore.InicializaPastas();
    // GetPasta takes a position, so the folder code 1 is turned into an index first.
    TPasta *p = arvore.GetPasta(arvore.IndexOfCodPast(1));
    ASSERT_NE(p, nullptr);

    TFalhasModelo falhas;
    TVariantGridView vista(*p->Planilha());
    vista.show();
    // In Warning mode the tester logs inconsistencies without failing the test, so the check on
    // falhas at the end is what counts them.
    QAbstractItemModelTester testador(&vista.Modelo(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // The grid, the header and the model must agree on the width after each reshape. The row count
    // includes the header, which is row 0 of the grid.
    auto confere = [&](int colunas, int linhas) {
        EXPECT_EQ(p->Planilha()->ColCount(), colunas);
        EXPECT_EQ(vista.horizontalHeader()->count(), colunas);
        EXPECT_EQ(vista.model()->columnCount(), colunas);
        EXPECT_EQ(vista.model()->rowCount(), linhas);
        for (int c = 0; c < colunas; ++c)
            EXPECT_EQ(vista.model()->headerData(c, Qt::Horizontal).toString(), p->Planilha()->Cells(c, 0)) << c;
    };

    p->CarregaListasPlanilha();  // 1 + 2 columns, header + 2 rows
    confere(3, 3);
    // The column title is the stored name followed by the year.
    EXPECT_EQ(vista.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Despesa Empenhada 2020"));
    EXPECT_FALSE(vista.model()->flags(vista.model()->index(1, 1)) & Qt::ItemIsEditable);  // a parent row
    EXPECT_TRUE(vista.model()->flags(vista.model()->index(2, 1)) & Qt::ItemIsEditable);

    p->SetExibeNomeItem(true);
    // The item name becomes column 1 and pushes the two value columns one place to the right.
    confere(4, 3);
    EXPECT_EQ(vista.model()->index(2, 1).data().toString(), QStringLiteral("Conta 11"));
    p->SetItemValue(0, 1, QStringLiteral("1234,5"));
    // The value shows in column 2 while names are visible and in column 1 once they are hidden,
    // formatted from "1234,5" to "1.234,50".
    EXPECT_EQ(vista.model()->index(1, 2).data().toString(), QStringLiteral("1.234,50"));
    p->SetExibeNomeItem(false);
    confere(3, 3);
    EXPECT_EQ(vista.model()->index(1, 1).data().toString(), QStringLiteral("1.234,50"));
    p->LimpaListasPlanilha();
    // An emptied grid keeps one cell and does not shrink to zero.
    confere(1, 1);
    EXPECT_TRUE(falhas.Vazio()) << falhas.Texto().toStdString();
}
