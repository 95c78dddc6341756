// A tree view kept open on the declaration tree while institutions come and go.
#include "model/cModeloArvore.h"

#include "common/Tipos.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "support/declaracao/ArvoreTeste.h"

#include <QTreeView>
#include <gtest/gtest.h>

TEST(TModeloArvoreVisao, ATreeViewKeepsItsExpansionAndCurrentItemAcrossInserts)
{
    TMetadadosPastaMemoria loja;
    loja.AdicionaPasta(ArvoreTeste::Pasta("I", 1, 3, 10, "E", QString::fromUtf8("Receitas da Instituição"), "R"));
    TConfiguracaoSistema config{2020, 1, QStringLiteral("B"), QStringLiteral("M")};
    TArvore arvore;
    arvore.SetMetadados(&loja);
    arvore.ConfiguracaoSistema = &config;
    arvore.ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
    TModeloArvore modelo(&arvore);
    QTreeView vista;
    // The view is attached and shown before the tree is initialised, so it has to follow the nodes
    // as they appear and not merely read a finished tree.
    vista.setModel(&modelo);
    vista.show();
    arvore.Inicializa(2020, 1, QStringLiteral("M"));
    arvore.InicializaPastas();

    TNodo *pagamento = arvore.GetNodo(TTipoNodo::tnRemuneracaoProfissional);
    vista.expandAll();
    vista.setCurrentIndex(modelo.Indice(pagamento));
    const int antes = arvore.Count();
    auto n = std::make_unique<TNodo>();
    n->SetTipo(TTipoNodo::tnInstituicao);
    n->SetTexto(QStringLiteral("Autarquia"));
    n->SetNum_Nive(2);
    arvore.InsereInstituicao(std::move(n));
    // One insertion adds two nodes: the institution itself and one more that the tree creates
    // along with it.
    ASSERT_EQ(arvore.Count(), antes + 2);
    // A model reset would make the view drop its expansion and its current item. Finding both
    // intact shows that the new rows were announced as an insertion.
    EXPECT_TRUE(vista.isExpanded(modelo.Indice(pagamento)));
    EXPECT_TRUE(vista.isExpanded(modelo.Indice(arvore.GetNodo(TTipoNodo::tnAdmDireta))));
    // the tree asks for the new institution to be shown; the view was not reset
    EXPECT_EQ(modelo.Nodo(vista.currentIndex()), pagamento);
}
