/*
 * Checks the grid of the education function: a typed amount goes through the view to the data
 * object, which updates its total row, and values set on the object show in the view. A model
 * tester watches the view's model meanwhile. The data object addresses cells by column then row,
 * while the Qt model takes row then column.
 */
#include "model/ui/frmDemonstrativoFuncaoEducacao.h"

#include "common/VariantGrid.h"
#include "common/ui/VariantGridView.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "support/Janelas.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <gtest/gtest.h>

TEST(TfrmDemonstrativoFuncaoEducacao, TypingAFreeRowUpdatesTheTotalAndChangesElsewhereShow)
{
    TArvore arvore;
    TDadosDeclaracao dados;
    TDadosDemonstrativoFuncaoEducacao &d = dados.DemonstrativoFuncaoEducacao;
    // Laid out before connecting, so this step cannot mark the tree as changed.
    d.Limpa();
    dados.Conecta(&arvore);
    QWidget janela;
    janela.resize(900, 700);
    auto *frame = new TfrmDemonstrativoFuncaoEducacao(d, &janela);
    frame->resize(900, 700);
    QAbstractItemModelTester tester(frame->Planilha()->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    MostraAtivo(janela);
    TVariantGridView *vista = frame->Planilha();
    // The first row after the computed ones, and so the first that takes typing.
    const int livre = TDadosDemonstrativoFuncaoEducacao::LinhasCalculadas + 1;
    ASSERT_TRUE(d.LinhaLivre(livre));

    frame->SelecionaCelula(1, livre);
    EXPECT_EQ(QApplication::focusWidget(), vista);
    DigitaNoFoco(QStringLiteral("1250,5"));
    QTest::keyClick(vista->Editor(), Qt::Key_Return);
    // Ten thousand units make one: 1250,5 is 12505000. As the only amount in the column, it is
    // also the total.
    EXPECT_EQ(d.Valor(1, livre), TMoeda::DeUnidades(12505000));
    EXPECT_EQ(d.Valor(1, d.LinhaTotal()), TMoeda::DeUnidades(12505000));
    EXPECT_TRUE(arvore.DataChanged());
    const QModelIndex total = vista->model()->index(d.LinhaTotal(), 1);
    EXPECT_EQ(total.data().toString(), QStringLiteral("1.250,50"));

    // A computed row written elsewhere shows at once; row 19 stays out of the total.
    d.SetValor(2, 13, TMoeda::DeInteiro(300));
    d.SetValor(2, TDadosDemonstrativoFuncaoEducacao::LinhaEducacaoInfantil, TMoeda::DeInteiro(999));
    // Setting values does not by itself bring the total up to date here; this call does. It gives
    // 300 and not 1299, because the 999 is left out.
    d.CalculaTotalDespesaConsolidadaSubfuncao();
    EXPECT_EQ(vista->model()->index(13, 2).data().toString(), QStringLiteral("300,00"));
    EXPECT_EQ(vista->model()->index(d.LinhaTotal(), 2).data().toString(), QStringLiteral("300,00"));

    // Computed rows take no typing.
    frame->SelecionaCelula(3, 13);
    DigitaNoFoco(QStringLiteral("7"));
    EXPECT_EQ(d.Valor(3, 13), TMoeda());

    // Laid out again, the view follows the new shape.
    d.Limpa();
    EXPECT_EQ(vista->model()->rowCount(), d.Planilha().RowCount());
    EXPECT_EQ(vista->model()->index(d.LinhaTotal(), 0).data().toString(), QStringLiteral("Total da função educação"));
}
