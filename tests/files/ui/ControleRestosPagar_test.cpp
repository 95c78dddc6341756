/*
 * Checks the dialog of outstanding payments against the object that calculates them. A sample
 * declaration feeds a TClsRestosAPagar, Execute fills the grid from it, and the cells are compared
 * with the same getters passed through FormataValor. The test therefore holds for whatever amounts
 * the sample carries.
 */
#include "files/ui/ControleRestosPagar.h"

#include "common/Funcoes.h"
#include "files/UClsRestosAPagar.h"
#include "model/cArvore.h"

#include "common/ui/support/Captura.h"
#include "support/declaracao/DeclaracaoAmostra.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

TEST(ControleRestosPagar, ShowsBothRowsTheirTotalAndTheYears)
{
    TDeclaracaoAmostra amostra;
    const TClsRestosAPagar r(&amostra.Arvore, nullptr);
    TfrmControleRestosPagar f;
    // The year gives both headings checked below: 2020 for the second column and 2020 - 1 = 2019
    // for the first.
    f.Execute(2020, r);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Captura(&f, "controle_restos_pagar");

    EXPECT_EQ(f.windowTitle(), u"Controle de Restos a Pagar");
    QTableWidget *g = f.grdValores();
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), u"RP (Exerc. 2019)");
    EXPECT_EQ(g->horizontalHeaderItem(1)->text(), u"RP (Exerc. 2020)");
    EXPECT_EQ(g->horizontalHeaderItem(4)->text(), u"RP (saldo atual)");
    EXPECT_EQ(g->verticalHeaderItem(1)->text(), u"Despesas com o FUNDEB");
    // The getters must stay in the order of grid columns 0 to 4, since one index walks both.
    const TMoeda proprias[] = {r.vfDespPropriasExercAnt(), r.vfDespPropriasExercAtual(), r.vfDespPropriasCanc(),
                               r.vfDespPropriasPago(), r.vfDespPropriasSaldoAtual()};
    const TMoeda fundeb[] = {r.vfDespFundebExercAnt(), r.vfDespFundebExercAtual(), r.vfDespFundebCanc(),
                             r.vfDespFundebPago(), r.vfDespFundebSaldoAtual()};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(g->item(0, c)->text(), FormataValor(proprias[c])) << c;
        EXPECT_EQ(g->item(1, c)->text(), FormataValor(fundeb[c])) << c;
        // The total is added as money and then formatted, so it does not depend on the text of the
        // rows above.
        EXPECT_EQ(g->item(2, c)->text(), FormataValor(proprias[c] + fundeb[c])) << c;
    }
    EXPECT_TRUE(f.lblObservacao()->text().startsWith(u"Obs.: Os Restos a Pagar referentes"));
    EXPECT_TRUE(f.btnOk()->isDefault());
    QTest::mouseClick(f.btnOk(), Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(f.isVisible());
}
