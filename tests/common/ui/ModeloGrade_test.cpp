/*
 * Checks that an open view follows the changes made to the grid behind it. Two spies count the
 * model's signals, so the test fixes how a change is announced as well as its outcome: a batch
 * gives one reset and no cell signals, a mark on one cell gives one dataChanged. The counts add up
 * through the test, so its steps depend on their order.
 */
#include "common/ui/VariantGridView.h"

#include "common/VariantGrid.h"
#include "support/FalhasModelo.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(TModeloGrade, AViewKeptOpenFollowsBatchesMarksAndReshapes)
{
    TFalhasModelo falhas;
    TVariantGrid grade;
    TVariantGridView vista(grade);
    vista.show();
    // Rechecks the model's consistency as its signals arrive; Warning mode reports a failure as a
    // message instead of aborting.
    QAbstractItemModelTester testador(&vista.Modelo(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(vista.horizontalHeader()->count(), 5);

    QSignalSpy dados(&vista.Modelo(), &QAbstractItemModel::dataChanged);
    QSignalSpy reinicios(&vista.Modelo(), &QAbstractItemModel::modelReset);
    {
        // The batch lasts until the closing brace, which is why the reset is counted only after
        // it.
        const TLoteGrade lote(grade);
        grade.SetSize(3, 2);
        grade.SetCells(1, 1, QStringLiteral("12,5"));
        grade.SetFormat(1, 1, TCellFormat::cfNumeric);
    }
    EXPECT_EQ(reinicios.count(), 1);
    EXPECT_EQ(dados.count(), 0);
    EXPECT_EQ(vista.horizontalHeader()->count(), 3);
    EXPECT_EQ(vista.model()->rowCount(), 2);
    EXPECT_EQ(vista.model()->index(1, 1).data().toString(), QStringLiteral("12,50"));

    // a mark changes what the view shows and allows for that cell
    const QModelIndex celula = vista.model()->index(1, 1);
    EXPECT_TRUE(vista.model()->flags(celula) & Qt::ItemIsEditable);
    grade.SetReadOnly(1, 1, true);
    ASSERT_EQ(dados.count(), 1);
    EXPECT_EQ(dados.at(0).at(0).value<QModelIndex>(), celula);
    EXPECT_FALSE(vista.model()->flags(celula) & Qt::ItemIsEditable);
    grade.SetEditingAllowed(false);
    EXPECT_EQ(reinicios.count(), 2);

    grade.InsertColumn(1, 40, false);
    grade.DeleteColumn(0);
    grade.SetRowCount(6);
    EXPECT_EQ(vista.horizontalHeader()->count(), grade.ColCount());
    EXPECT_EQ(vista.model()->rowCount(), 6);
    EXPECT_TRUE(falhas.Vazio()) << falhas.Texto().toStdString();
}
