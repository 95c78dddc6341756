/*
 * Checks how the declaration tree is built from folder metadata, how institutions are inserted and
 * removed, and how the tree is shown through a Qt item model. The tree is a flat list in display
 * order in which depth alone defines parents, so each insertion or removal shifts the stored No_
 * positions that follow it. A tree needs its metadata store first, then Inicializa with the year,
 * then InicializaPastas, which can be repeated when the configuration changes. Most tests share a
 * small store, and one runs over the full sample store and checks general rules.
 */
#include "model/cArvore.h"

#include "common/Funcoes.h"
#include "common/Log.h"
#include "common/Tipos.h"
#include "model/cMetadadosPasta.h"
#include "model/cModeloArvore.h"
#include "model/cPasta.h"
#include "support/declaracao/ArvoreTeste.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ArvoreTeste;

namespace {

// Two direct folders, one statement-label folder, one complementary folder,
// one indirect folder and the two consolidated folders.
TMetadadosPastaMemoria LojaPequena()
{
    // The arguments after the group are order, level and folder code. The level becomes the node's
    // depth, so folder 3 at level 3 hangs under folder 2 at level 2.
    TMetadadosPastaMemoria m;
    m.AdicionaPasta(Pasta("D", 1, 2, 1, "E", "Receitas", "R"));
    m.AdicionaPasta(Pasta("D", 2, 2, 2, "G", "Despesas"));
    m.AdicionaPasta(Pasta("D", 3, 3, 3, "E", "Ensino Fundamental"));
    m.AdicionaPasta(Pasta("D", 4, 2, 4, "E", QString::fromUtf8("Demonstrativo da Função Educação")));
    m.AdicionaPasta(Pasta("D", 5, 2, 5, "N", QString::fromUtf8("Informações Complementares")));
    m.AdicionaPasta(Pasta("I", 1, 3, 10, "E", QString::fromUtf8("Receitas da Instituição"), "R"));
    m.AdicionaPasta(Pasta("I", 2, 3, 11, "E", QString::fromUtf8("Despesas da Instituição")));
    m.AdicionaPasta(Pasta("A", 9, 1, 20, "C", "Receitas Consolidadas", "R"));
    m.AdicionaPasta(Pasta("A", 10, 1, 21, "C", "Despesas Consolidadas", "D"));
    return m;
}

QStringList Textos(const TArvore &a)
{
    // Each entry is the depth, a space and the text, so a single list comparison checks order,
    // nesting and labels together.
    QStringList r;
    for (int i = 0; i < a.Count(); ++i)
        r << QString::number(a.GetNodo(i)->Num_Nive()) + u' ' + a.GetNodo(i)->Texto();
    return r;
}

// The store and the configuration are declared before the tree, which holds pointers to both.
// Members are destroyed in reverse order, so the tree goes first.
struct TArvoreTeste : ::testing::Test {
    TMetadadosPastaMemoria loja = LojaPequena();
    TConfiguracaoSistema config{2020, 2, QStringLiteral("B"), QStringLiteral("M")};
    TArvore arvore;
    // Can be called again on the same tree: the second call rebuilds it with the new flags. The
    // flags must be set before InicializaPastas, which acts on them.
    void Monta(bool indireta, bool consolidado = false)
    {
        arvore.SetMetadados(&loja);
        arvore.ConfiguracaoSistema = &config;
        arvore.ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = indireta;
        arvore.ConfiguracaoDeclaracao().BalancoConsolidado = consolidado;
        arvore.Inicializa(2020, 1, QStringLiteral("M"));
        arvore.InicializaPastas();
    }
};

}  // namespace

TEST_F(TArvoreTeste, FixedNodesAndFoldersInOrderWithAndWithoutIndirectAdministration)
{
    const QStringList inicio = {"0 Dados Gerais", QString::fromUtf8("1 Administração Consolidada"), "2 Receitas",
                                "2 Despesas", "3 Ensino Fundamental", QString::fromUtf8("2 Informações Complementares")};
    // The month nodes, March and April, match period 2 with "B" in config, not the 1 and "M" given
    // to Inicializa.
    const QStringList fim = {QString::fromUtf8("1 Demonstrativo da Função Educação (Administração Consolidada)"),
                             QString::fromUtf8("1 Declaração de Responsabilidade"),
                             QString::fromUtf8("1 Remuneração dos Profissionais de Educação"), "2 03 - Março",
                             "2 04 - Abril", "1 Receitas Consolidadas", "1 Despesas Consolidadas"};
    Monta(true);
    // The two folders of group "I" are absent even with the indirect administration on; they
    // appear only below an inserted institution.
    EXPECT_EQ(Textos(arvore), inicio + QStringList{QString::fromUtf8("1 Administração Indireta")} + fim);
    EXPECT_EQ(arvore.No_Adm_Indireta, 6);
    EXPECT_EQ(arvore.No_Desp_Consolidas, 7);
    EXPECT_EQ(arvore.No_Declaracao_Responsabilidade, 8);
    EXPECT_EQ(arvore.GetPaiOf(10), arvore.GetNodo(9));  // month node under the staff-pay node
    // Building the tree does not count as an edit.
    EXPECT_FALSE(arvore.DataChanged());
    EXPECT_FALSE(arvore.Edited);

    // The consolidated balance leaves the indirect administration out.
    Monta(true, true);
    EXPECT_EQ(Textos(arvore), inicio + fim);
    // With no indirect node, its stored position equals that of the statement node, here 6. The
    // position therefore cannot tell whether the node exists; looking it up by type can.
    EXPECT_EQ(arvore.No_Adm_Indireta, arvore.No_Desp_Consolidas);
    EXPECT_EQ(arvore.GetNodo(TTipoNodo::tnAdmIndireta), nullptr);
    EXPECT_EQ(arvore.IndexOfCodPast(4), -1);  // the statement-label folder is never a node
    // The argument is a node position, which here happens to equal the folder code 5.
    EXPECT_TRUE(arvore.GetPasta(5)->ExibeNomeItem());
}

TEST_F(TArvoreTeste, TurningTheIndirectAdministrationOnInsertsItBeforeTheStatementAndClearsSpreadsheets)
{
    // One column and one item give the folder a single cell that can hold a value.
    loja.AdicionaColuna({2020, 3, 1, QStringLiteral("Despesa"), 0, QStringLiteral("DE")});
    Item(loja, 3, 100, QStringLiteral("33000000000"), 0, 0, 0);
    Monta(false);
    TPasta *p = arvore.GetPasta(arvore.IndexOfCodPast(3));
    p->CarregaListasPlanilha();
    p->SetItemValue(0, 0, QStringLiteral("12,5"));
    ASSERT_TRUE(p->Preenchida());

    arvore.ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
    arvore.InicializaPastas();
    // Found by type, because the inserted node has moved the statement down.
    const int statement = arvore.GetIndexOfNodo(arvore.GetNodo(TTipoNodo::tnDespConsolSubfuncao));
    EXPECT_EQ(arvore.GetNodo(statement - 1)->Tipo(), TTipoNodo::tnAdmIndireta);
    EXPECT_EQ(arvore.No_Adm_Indireta, statement - 1);
    EXPECT_EQ(arvore.No_Desp_Consolidas, statement);
    // The same TPasta object outlives the second InicializaPastas, so p is still valid; only its
    // values are gone.
    EXPECT_EQ(p->GetItemText(0, 0), QString());
    EXPECT_FALSE(p->Preenchida());
    // Losing the typed value this way does not mark the declaration as changed.
    EXPECT_FALSE(arvore.DataChanged());

    // Off again: the node goes and both positions meet.
    arvore.ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = false;
    arvore.InicializaPastas();
    EXPECT_EQ(arvore.GetNodo(TTipoNodo::tnAdmIndireta), nullptr);
    EXPECT_EQ(arvore.No_Adm_Indireta, arvore.No_Desp_Consolidas);
}

TEST_F(TArvoreTeste, InstitutionsGoBeforeTheStatementEachWithItsFolders)
{
    Monta(true);
    // Depth 2 places the institution right under the indirect administration, which is at depth 1.
    auto instituicao = [](const char *nome) {
        auto n = std::make_unique<TNodo>();
        n->SetTipo(TTipoNodo::tnInstituicao);
        n->SetTexto(QString::fromUtf8(nome));
        n->SetNum_Nive(2);
        return n;
    };
    // The tree takes ownership of the node and returns its position, directly after the indirect
    // administration at 6.
    const int primeira = arvore.InsereInstituicao(instituicao("Autarquia A"));
    const int segunda = arvore.InsereInstituicao(instituicao("Fundação B"));
    EXPECT_EQ(primeira, 7);
    EXPECT_EQ(segunda, 10);  // after the first one's two folders
    EXPECT_EQ(arvore.GetPaiOf(segunda)->Tipo(), TTipoNodo::tnAdmIndireta);
    EXPECT_EQ(arvore.GetPaiOf(segunda + 1), arvore.GetNodo(segunda));
    // Each institution takes three places, itself and its two folders, so the statement moves from
    // 7 to 7 + 2 * 3 = 13.
    EXPECT_EQ(arvore.No_Desp_Consolidas, 13);
    EXPECT_EQ(arvore.GetNodo(13)->Tipo(), TTipoNodo::tnDespConsolSubfuncao);
    EXPECT_EQ(arvore.No_Declaracao_Responsabilidade, 14);

    // With false only the institutions and their folders go; with true the indirect administration
    // node is removed as well, and its position falls back to that of the statement.
    arvore.ExcluiInstituicoes(false);
    EXPECT_EQ(arvore.No_Desp_Consolidas, 7);
    EXPECT_EQ(arvore.No_Adm_Indireta, 6);
    EXPECT_EQ(arvore.No_Declaracao_Responsabilidade, 8);
    arvore.ExcluiInstituicoes(true);
    EXPECT_EQ(arvore.GetNodo(TTipoNodo::tnAdmIndireta), nullptr);
    EXPECT_EQ(arvore.No_Adm_Indireta, 6);
    EXPECT_EQ(arvore.No_Desp_Consolidas, 6);
}

TEST_F(TArvoreTeste, BeforeTwoThousandNineTheLimitsNodeTakesTheDeclarationsPlace)
{
    // Monta is not used because it always sets the year to 2020.
    arvore.ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
    arvore.Inicializa(2008, 1, QStringLiteral("M"));
    arvore.InicializaPastas();  // no folder of 2008 in the store: fixed nodes only
    ASSERT_EQ(arvore.Count(), 8);
    EXPECT_EQ(arvore.GetNodo(4)->Tipo(), TTipoNodo::tnLimitesConstitucionais);
    EXPECT_EQ(arvore.GetNodo(4)->Texto(),
              QString::fromUtf8("Justificativa para o Cumprimento dos Limites Constitucionais"));
    EXPECT_EQ(arvore.GetNodo(TTipoNodo::tnDeclaracaoResponsabilidade), nullptr);
    EXPECT_EQ(arvore.No_Limites_Constitucionais, 4);
    auto inst = std::make_unique<TNodo>();
    inst->SetTipo(TTipoNodo::tnInstituicao);
    inst->SetNum_Nive(2);
    // No group "I" folder exists for 2008, so the institution comes alone and the later nodes move
    // by one place, not three.
    EXPECT_EQ(arvore.InsereInstituicao(std::move(inst)), 3);
    EXPECT_EQ(arvore.No_Desp_Consolidas, 4);
    EXPECT_EQ(arvore.No_Limites_Constitucionais, 5);
    // A node that does not exist keeps position 0. Insertions and removals must not shift it, or
    // it would point at some other node.
    EXPECT_EQ(arvore.No_Declaracao_Responsabilidade, 0);
    arvore.ExcluiInstituicoes(true);
    EXPECT_EQ(arvore.No_Adm_Indireta, 2);
    EXPECT_EQ(arvore.No_Desp_Consolidas, 2);
    EXPECT_EQ(arvore.GetNodo(arvore.No_Limites_Constitucionais)->Tipo(), TTipoNodo::tnLimitesConstitucionais);
    EXPECT_EQ(arvore.No_Declaracao_Responsabilidade, 0);
}

TEST_F(TArvoreTeste, TreeViewShowsConsolidatedFoldersOnlyWhenAskedAndMapsRowsToNodes)
{
    // The model is attached to a still empty tree, so it has to follow the building that comes
    // next.
    TModeloArvore modelo(&arvore);
    Monta(false);
    const int primeiraC = arvore.IndexOfCodPast(20);
    // The consolidated folders are the last nodes, so the position of the first one is also the
    // number of nodes shown while they are hidden.
    EXPECT_EQ(modelo.TotalItens(), primeiraC);
    ASSERT_EQ(modelo.rowCount(), 1);
    const QModelIndex raiz = modelo.index(0, 0);
    EXPECT_EQ(modelo.Nodo(raiz), arvore.GetNodo(0));
    EXPECT_EQ(modelo.rowCount(raiz), 4);  // administration, statement, declaration, staff pay
    const QModelIndex adm = modelo.index(0, 0, raiz);
    // "Ensino Fundamental" is nested under "Despesas", so the third direct child is the
    // complementary folder.
    EXPECT_EQ(modelo.data(modelo.index(2, 0, adm)).toString(), QString::fromUtf8("Informações Complementares"));
    EXPECT_EQ(modelo.parent(modelo.index(1, 0, adm)), adm);

    arvore.SetMostrarTodasPastas(true);
    EXPECT_EQ(modelo.TotalItens(), arvore.Count());
    // A node is found by identity, whatever its position.
    TNodo *despesas = arvore.GetNodo(arvore.IndexOfCodPast(2));
    // Removing "Receitas" moves "Despesas" up one place, which would break a model index that
    // relied on the old position.
    arvore.Exclui(arvore.IndexOfCodPast(1));
    EXPECT_EQ(modelo.Nodo(modelo.Indice(despesas)), despesas);
    EXPECT_EQ(modelo.rowCount(modelo.Indice(despesas)), 1);

    QSignalSpy selecao(&modelo, &TModeloArvore::SelecaoPedida);
    // The node knows nothing of the view: focus reaches it as a signal from the model that carries
    // the index to select.
    despesas->SetFocus();
    ASSERT_EQ(selecao.count(), 1);
    EXPECT_EQ(modelo.Nodo(selecao.at(0).at(0).value<QModelIndex>()), despesas);
}

TEST_F(TArvoreTeste, DepthAboveNineIsRefusedWithTheLogLine)
{
    QTemporaryDir dir;
    // Sends the log to a temporary folder, so that only the lines written by this test are counted
    // below.
    DefineDiretorioPrograma(dir.path());
    arvore.Inicializa(2020, 1, QStringLiteral("M"));
    // The flag asks for a child of the preceding node. The first node is a root and each later one
    // goes a level deeper, so position and depth are both equal to nivel.
    for (int nivel = 0; nivel <= 9; ++nivel) {
        std::unique_ptr<TNodo> n = std::make_unique<TNodo>();
        ASSERT_EQ(arvore.Adiciona(n, nivel > 0), nivel);
    }
    EXPECT_EQ(arvore.GetNodo(9)->Num_Nive(), 9);
    std::unique_ptr<TNodo> fundo = std::make_unique<TNodo>();
    // On refusal the pointer is not emptied: the caller still owns the node, which has received
    // neither a depth nor an owner.
    EXPECT_EQ(arvore.Adiciona(fundo, true), -1);
    ASSERT_TRUE(fundo);
    EXPECT_EQ(fundo->Num_Nive(), -1);
    EXPECT_EQ(fundo->AOwner(), nullptr);
    EXPECT_EQ(arvore.Count(), 10);

    std::unique_ptr<TNodo> fixo = std::make_unique<TNodo>();
    fixo->SetNum_Nive(10);
    // With false the node's own depth, 10, is used, and the limit of 9 applies to it as well.
    EXPECT_EQ(arvore.Insere(0, fixo, false), -1);
    EXPECT_EQ(fixo->Num_Nive(), 10);

    QFile log(ArquivoLogSistema());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is stored in a code page, so it must be decoded before the accented text can be
    // found.
    const QString texto = DeCodePage(log.readAll());
    EXPECT_EQ(texto.count(QString::fromUtf8("Inserção de subpasta atingiu o nível máximo.")), 2);
    // Undoes the setting, which is shared by the whole program and would otherwise affect later
    // tests.
    DefineDiretorioPrograma({});
}

TEST_F(TArvoreTeste, DataChangedSignalsEveryTimeItBecomesTrue)
{
    QSignalSpy spy(&arvore, &TArvore::DataChange);
    arvore.SetDataChanged(true);
    arvore.SetDataChanged(true);
    arvore.SetDataChanged(false);
    // Setting true signals even if it was true already, while setting false is silent.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(arvore.DataChanged());
}

TEST_F(TArvoreTeste, LookupsOutOfRangeGiveNothing)
{
    Monta(false);
    // Just before the start, just past the end and far beyond it.
    for (int i : {-1, arvore.Count(), 1000}) {
        EXPECT_EQ(arvore.GetNodo(i), nullptr);
        EXPECT_EQ(arvore.GetPasta(i), nullptr);
        EXPECT_FALSE(arvore.IsPasta(i));
        EXPECT_FALSE(arvore.TemFilho(i));
        EXPECT_EQ(arvore.GetPaiOf(i), nullptr);
    }
    EXPECT_EQ(arvore.GetPasta(0), nullptr);  // a fixed node is not a folder
    EXPECT_EQ(arvore.GetPaiOf(0), nullptr);
    EXPECT_FALSE(arvore.TemFilho(arvore.Count() - 1));
    EXPECT_EQ(arvore.GetPastaConsolidada(QStringLiteral("R"))->Cod_Past, 20);
    EXPECT_EQ(arvore.GetPastaConsolidada(QStringLiteral("D"))->Cod_Past, 21);
    EXPECT_EQ(arvore.GetPastaConsolidada(QStringLiteral("X")), nullptr);
}

TEST(TArvoreLoja, SampleStoreBuildsTheWholeDeclaration)
{
    // Loads the sample sources in place of the small store. Their content is large, so the loop
    // below checks rules that must hold for each node and not a fixed list.
    TMetadadosPastaMemoria loja;
    loja.CarregaFontes(PastaFontes());
    TArvore arvore;
    arvore.SetMetadados(&loja);
    arvore.ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
    arvore.Inicializa(2020, 1, QStringLiteral("M"));
    arvore.InicializaPastas();
    auto inst = std::make_unique<TNodo>();
    inst->SetTipo(TTipoNodo::tnInstituicao);
    inst->SetTexto(QStringLiteral("Autarquia Municipal de Ensino"));
    inst->SetNum_Nive(2);
    ASSERT_GT(arvore.InsereInstituicao(std::move(inst)), 0);

    // The first direct folder is the revenue entry folder of group 3.
    TPasta *receitas = arvore.GetPasta(2);
    ASSERT_NE(receitas, nullptr);
    EXPECT_EQ(receitas->Idn_Desp_Rece, QStringLiteral("R"));
    EXPECT_EQ(receitas->Cod_Grup, 3);
    EXPECT_FALSE(arvore.TemFilho(2));

    int tipoN = 0;
    for (int i = 0; i < arvore.Count(); ++i) {
        ASSERT_LE(arvore.GetNodo(i)->Num_Nive(), 9);
        if (i > 0) {
            // Depth may grow by only one from a node to the next, though it may drop by several,
            // as from 3 to 1. A larger jump would leave a node without a parent.
            ASSERT_LE(arvore.GetNodo(i)->Num_Nive(), arvore.GetNodo(i - 1)->Num_Nive() + 1) << i;
        }
        TPasta *p = arvore.GetPasta(i);
        if (!p)
            continue;
        ASSERT_NE(p->Nom_Past(), QString::fromUtf8("Demonstrativo da Função Educação"));
        if (p->Idn_Tipo_Past() == QLatin1String("N")) {
            ++tipoN;
            EXPECT_EQ(p->Texto(), QString::fromUtf8("Informações Complementares"));
        }
        // From the first consolidated folder on, only such folders may follow. The model relies on
        // this when it hides them by showing a shorter list. A node that is no folder gives an
        // empty type and fails here.
        if (p->Idn_Tipo_Past() == QLatin1String("C")) {
            for (int j = i; j < arvore.Count(); ++j)
                ASSERT_EQ(arvore.GetPasta(j) ? arvore.GetPasta(j)->Idn_Tipo_Past() : QString(), QStringLiteral("C"));
        }
        p->CarregaListasPlanilha();
        // Every parent row is read-only; the rows follow the depth rule.
        for (int k = 0; k < p->Itens.Count(); ++k) {
            if (p->Itens.TemFilho(k) && p->Colunas.Count() > 0) {
                ASSERT_TRUE(p->LinhaSomenteLeitura(k));
            }
            // The items follow the same flat scheme as the nodes: depth above 0 requires a parent
            // found earlier in the list.
            if (p->Itens.GetItem(k)->Num_Nive > 0) {
                ASSERT_GE(p->Itens.GetIndexOfItemPai(k), 0) << p->Cod_Past << ' ' << k;
            }
        }
    }
    EXPECT_EQ(tipoN, 1);
    TPasta *rc = arvore.GetPastaConsolidada(QStringLiteral("R"));
    TPasta *dc = arvore.GetPastaConsolidada(QStringLiteral("D"));
    ASSERT_TRUE(rc && dc);
    // The loop has already loaded these two folders, so this also shows that loading may be
    // repeated.
    rc->CarregaListasPlanilha();
    dc->CarregaListasPlanilha();
    EXPECT_GE(rc->Acumuladores.GetIndexOfCodAcum(5), 0);
    EXPECT_GE(dc->Acumuladores.GetIndexOfCodAcum(3), 0);
    EXPECT_GE(dc->Acumuladores.GetIndexOfCodAcum(4), 0);
    EXPECT_GE(rc->Itens.GetIndexOfCodExib(QStringLiteral("41721350100")), 0);
    EXPECT_EQ(rc->Colunas.GetIndexOfIdnClas(QStringLiteral("RR")), 1);
    EXPECT_EQ(dc->Colunas.GetIndexOfIdnClas(QStringLiteral("DE")), 1);
}

TEST(TModeloArvore, OutlivesItsTreeAsAnEmptyModel)
{
    TMetadadosPastaMemoria loja = LojaPequena();
    // Held by pointer so that the tree can be freed while the model still exists.
    auto arvore = std::make_unique<TArvore>();
    arvore->SetMetadados(&loja);
    arvore->Inicializa(2020, 1, QStringLiteral("M"));
    TModeloArvore modelo(arvore.get());
    arvore->InicializaPastas();
    ASSERT_GT(modelo.TotalItens(), 0);
    QSignalSpy reset(&modelo, &QAbstractItemModel::modelReset);
    arvore.reset();  // a new declaration frees the old tree first
    // The model hears of the tree's end and resets once, which makes views drop the indexes they
    // hold.
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(modelo.TotalItens(), 0);
    EXPECT_EQ(modelo.rowCount(), 0);
    // Rebuilding with no tree behind it must leave the model empty and not reach for the freed
    // one.
    modelo.Reconstroi();
    EXPECT_EQ(modelo.rowCount(), 0);
}
