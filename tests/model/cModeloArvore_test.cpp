/*
 * Puts a tree through insertions, removals and a change of what it shows, and checks that the item
 * model over it reports them to Qt as row signals or one reset while the selection follows its
 * node. The fixture fills the tree from an in-memory store with the model already attached. Two
 * listings made in different ways are compared: one walks the model through its indexes, the other
 * reads the tree's flat list and works out depth from the parents.
 */
#include "model/cModeloArvore.h"

#include "common/Tipos.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "model/cPasta.h"
#include "support/declaracao/ArvoreTeste.h"
#include "support/FalhasModelo.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace ArvoreTeste;

namespace {


// Makes a node that belongs to no tree yet; InsereInstituicao takes over its ownership.
std::unique_ptr<TNodo> Instituicao(const char *nome)
{
    auto n = std::make_unique<TNodo>();
    n->SetTipo(TTipoNodo::tnInstituicao);
    n->SetTexto(QString::fromUtf8(nome));
    n->SetNum_Nive(2);
    return n;
}

// The model is made before the tree is filled and watched by Qt's model tester.
struct TModeloArvoreTeste : ::testing::Test {
    TMetadadosPastaMemoria loja;
    TConfiguracaoSistema config{2020, 1, QStringLiteral("B"), QStringLiteral("M")};
    TArvore arvore;
    // Members are destroyed in reverse order, so the tester goes before the model it watches, and
    // the model before the tree it points to.
    std::unique_ptr<TFalhasModelo> falhas;
    std::unique_ptr<TModeloArvore> modelo;
    std::unique_ptr<QAbstractItemModelTester> testador;

    void SetUp() override
    {
        loja.AdicionaPasta(Pasta("D", 1, 2, 1, "E", "Receitas", "R"));
        loja.AdicionaPasta(Pasta("D", 2, 2, 2, "E", "Despesas"));
        loja.AdicionaPasta(Pasta("D", 3, 3, 3, "E", "Ensino Fundamental"));
        loja.AdicionaPasta(Pasta("I", 1, 3, 10, "E", QString::fromUtf8("Receitas da Instituição"), "R"));
        loja.AdicionaPasta(Pasta("I", 2, 3, 11, "E", QString::fromUtf8("Despesas da Instituição")));
        loja.AdicionaPasta(Pasta("A", 9, 1, 20, "C", "Receitas Consolidadas", "R"));
        // The collector comes before the tester, which already checks the model while being
        // constructed and could warn then.
        falhas = std::make_unique<TFalhasModelo>();
        modelo = std::make_unique<TModeloArvore>(&arvore);
        testador = std::make_unique<QAbstractItemModelTester>(
            modelo.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
        arvore.SetMetadados(&loja);
        arvore.ConfiguracaoSistema = &config;
        arvore.ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
        arvore.Inicializa(2020, 1, QStringLiteral("M"));
        arvore.InicializaPastas();
    }
    void TearDown() override
    {
        testador.reset();
        EXPECT_TRUE(falhas->Vazio()) << falhas->Texto().toStdString();
        falhas.reset();
    }
    // Every shown node, depth first, with its depth in the model.
    void Percorre(const QModelIndex &pai, int nivel, QStringList &r) const
    {
        for (int i = 0; i < modelo->rowCount(pai); ++i) {
            const QModelIndex f = modelo->index(i, 0, pai);
            // Depth and text share one string, so comparing the two lists checks order, nesting
            // and names together.
            r << QString::number(nivel) + u' ' + f.data().toString();
            Percorre(f, nivel + 1, r);
        }
    }
    // What the tree's own list says the view shows.
    QStringList Esperado() const
    {
        QStringList r;
        for (int i = 0; i < arvore.Count(); ++i) {
            // GetPasta gives null for a node that is not a folder, which stays in the list. Folder
            // 9 of the store has type C and is left out until all folders are shown.
            const TPasta *p = arvore.GetPasta(i);
            if (p && p->Idn_Tipo_Past() == QLatin1String("C") && !arvore.MostrarTodasPastas())
                continue;
            const TNodo *n = arvore.GetNodo(i);
            int nivel = 0;
            // GetPaiOf takes a position, so a parent is turned back into one to climb further; a
            // root has no parent and gets depth 0.
            for (const TNodo *a = arvore.GetPaiOf(i); a; a = arvore.GetPaiOf(arvore.GetIndexOfNodo(a)))
                ++nivel;
            r << QString::number(nivel) + u' ' + n->Texto();
        }
        return r;
    }
    QStringList Mostrado() const
    {
        QStringList r;
        Percorre({}, 0, r);
        return r;
    }
};

}  // namespace

TEST_F(TModeloArvoreTeste, InsertsAndRemovalsAreReportedAsRowsAndKeepSelection)
{
    ASSERT_EQ(Mostrado(), Esperado());
    QItemSelectionModel selecao(modelo.get());
    TNodo *despesas = arvore.GetNodo(arvore.IndexOfCodPast(2));
    TNodo *indireta = arvore.GetNodo(TTipoNodo::tnAdmIndireta);
    selecao.setCurrentIndex(modelo->Indice(despesas), QItemSelectionModel::ClearAndSelect);
    // Qt moves a persistent index only as the model announces its rows; this one must turn invalid
    // when its node is removed below.
    const QPersistentModelIndex guardado = modelo->Indice(indireta);

    QSignalSpy inseridas(modelo.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removidas(modelo.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reinicios(modelo.get(), &QAbstractItemModel::modelReset);
    QSignalSpy pedidas(modelo.get(), &TModeloArvore::SelecaoPedida);

    // An institution and its two folders: three rows inserted, one by one.
    const int a = arvore.InsereInstituicao(Instituicao("Autarquia A"));
    EXPECT_EQ(inseridas.count(), 3);
    // Argument 0 of rowsInserted is the parent: the first row goes under the indirect
    // administration, the second under the new institution.
    EXPECT_EQ(inseridas.at(0).at(0).value<QModelIndex>(), modelo->Indice(indireta));
    EXPECT_EQ(inseridas.at(1).at(0).value<QModelIndex>(), modelo->Indice(arvore.GetNodo(a)));
    ASSERT_EQ(pedidas.count(), 1);
    EXPECT_EQ(modelo->Nodo(pedidas.at(0).at(0).value<QModelIndex>()), arvore.GetNodo(a));
    arvore.InsereInstituicao(Instituicao("Fundação B"));
    EXPECT_EQ(inseridas.count(), 6);
    EXPECT_EQ(Mostrado(), Esperado());

    // Removing an institution removes its one row with its folders.
    arvore.Exclui(a);
    EXPECT_EQ(removidas.count(), 1);
    EXPECT_EQ(Mostrado(), Esperado());
    arvore.ExcluiInstituicoes(true);  // two folders, the institution, the indirect administration
    // Counts run on: 1 removal above plus 4 here make 5. A reset instead would drop the selection,
    // hence the zero below.
    EXPECT_EQ(removidas.count(), 5);
    EXPECT_EQ(reinicios.count(), 0);
    EXPECT_EQ(Mostrado(), Esperado());
    EXPECT_FALSE(guardado.isValid());

    // The selection and the indexes kept by views follow their nodes.
    EXPECT_EQ(modelo->Nodo(selecao.currentIndex()), despesas);
    EXPECT_TRUE(selecao.isSelected(modelo->Indice(despesas)));

    // Back on: the indirect administration is inserted as one row.
    arvore.InsereNodoAdmIndireta();
    EXPECT_EQ(inseridas.count(), 7);
    EXPECT_EQ(Mostrado(), Esperado());
    EXPECT_EQ(modelo->Nodo(selecao.currentIndex()), despesas);

    // What the tree shows changes as a whole: one reset.
    arvore.SetMostrarTodasPastas(true);
    EXPECT_EQ(reinicios.count(), 1);
    EXPECT_EQ(Mostrado(), Esperado());
    EXPECT_EQ(modelo->TotalItens(), arvore.Count());
}
