/*
 * Checks the folder's grid view together with its helpers: the notices, the account search, full
 * screen, the view of complementary tables and the list of child nodes. The fixture takes a folder
 * from the sample tree, loads its lists, places the frame in a shown window and calls Mostra.
 * Tests then act through the grid or the frame's own methods and read the result from the folder,
 * the view's model or the focus. Two kinds of position meet here: grid row 0 is the header, so
 * item k is on row k + 1, and grid columns start with the folder's fixed ones.
 */
#include "model/ui/frmPastaPlanilha.h"

#include "common/Interacao.h"
#include "common/VariantGrid.h"
#include "common/ui/ExibeMensagemUsuario.h"
#include "common/ui/VariantGridView.h"
#include "model/cPasta.h"
#include "model/cTabelasInfComp.h"
#include "model/ui/frmLocalizaConta.h"
#include "model/ui/frmPastaInfComp.h"
#include "support/Amostra.h"
#include "support/Janelas.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// The sample and the window are members declared in this order, so the window and its frame are
// destroyed before the folder they show.
struct FramePlanilha : ::testing::Test {
    TAmostra amostra;
    TPasta *pasta = nullptr;
    QWidget janela;
    TfrmPastaPlanilha *frame = nullptr;
    TInteracaoGravada gravada;
    TInteracaoInstalada instalada{gravada};

    void SetUp() override
    {
        pasta = amostra.Pasta(QStringLiteral("Ensino Fundamental"));
        ASSERT_NE(pasta, nullptr);
        // The lists are loaded before the frame is built on the folder.
        pasta->CarregaListasPlanilha();
        auto *v = new QVBoxLayout(&janela);
        frame = new TfrmPastaPlanilha(*pasta, false, &janela);
        v->addWidget(frame);
        janela.resize(1200, 800);
        MostraAtivo(janela);
        frame->Mostra();
    }
    TVariantGridView *Vista() const { return frame->Planilha(); }
    int Coluna(const char *classe) const
    {
        // Turns a column class into a grid column. Calls on the folder itself need the fixed
        // columns subtracted again.
        return pasta->Colunas.GetIndexOfIdnClas(QString::fromLatin1(classe)) + pasta->ColunasFixas();
    }
    // The first item whose account notice is that one.
    int ItemComAviso(TAvisoConta aviso) const
    {
        for (int k = 0; k < pasta->Itens.Count(); ++k)
            if (EscolheAvisoConta(*pasta, k, 0) == aviso)
                return k;
        // -1 means no such item. Callers assert on it first, because adding 1 would otherwise
        // point at the header row.
        return -1;
    }
    // The first leaf item that can be typed into.
    int ItemLivre() const
    {
        // Parents are passed over because their values come from their children.
        for (int k = 0; k < pasta->Itens.Count(); ++k)
            if (!pasta->Itens.TemFilho(k) && !pasta->LinhaSomenteLeitura(k))
                return k;
        return -1;
    }
};
}  // namespace

TEST_F(FramePlanilha, ShowsTheFolderAndTypingRunsTheChain)
{
    QAbstractItemModelTester tester(Vista()->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->lblTitulo()->text(), pasta->Texto());
    // The entry notice shows in the panel above the grid (from 2010 on).
    EXPECT_TRUE(frame->panTelaAviso()->isVisible());
    EXPECT_EQ(frame->TelaAviso()->Text(), pasta->Des_Avis_Entr());

    const int k = ItemLivre();
    ASSERT_GE(k, 0);
    const int col = Coluna("DE");
    Vista()->SelecionaCelula(col, k + 1);
    Vista()->setFocus();
    EXPECT_EQ(frame->panNomItem()->text(),
              QStringLiteral("  ") + pasta->Itens.GetItem(k)->Cod_Exib_Formatado() + QStringLiteral(" - ")
                  + pasta->Itens.GetItem(k)->Nom_Item);
    DigitaNoFoco(QStringLiteral("1500"));
    // While a cell is being edited the focus is on its editor, not on the grid, so Return goes to
    // whatever has it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(pasta->GetItemValue(col - pasta->ColunasFixas(), k), TMoeda::DeInteiro(1500));
    EXPECT_TRUE(amostra.Arvore.DataChanged());
    // The parent follows (the chain), and the view shows it.
    const int pai = pasta->Itens.GetIndexOfItemPai(k);
    // A top-level item would have no parent row to check.
    ASSERT_GE(pai, 0);
    // Nothing was typed into the parent: the 1.500,00 travelled up from the child.
    EXPECT_EQ(Vista()->model()->index(pai + 1, col).data().toString(), QStringLiteral("1.500,00"));
    // A value set elsewhere shows at once.
    pasta->SetItemValue(col - pasta->ColunasFixas(), k, QStringLiteral("20,5"));
    EXPECT_EQ(Vista()->model()->index(k + 1, col).data().toString(), QStringLiteral("20,50"));

    // Tab keeps the focus on the grid.
    Vista()->setFocus();
    // Qt's usual Tab would move on to the next widget.
    QTest::keyClick(Vista(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Vista());

    // Account names: the column comes and goes with the box.
    const int colunas = pasta->Planilha()->ColCount();
    // The click takes the focus to the check box, and the frame must hand it back to the grid.
    QTest::mouseClick(frame->chkExibeNomeItem(), Qt::LeftButton);
    EXPECT_TRUE(pasta->ExibeNomeItem());
    EXPECT_EQ(Vista()->model()->columnCount(), colunas + 1);
    EXPECT_EQ(QApplication::focusWidget(), Vista());
    // Changed from code this time, without a click: the column must go all the same.
    frame->chkExibeNomeItem()->setChecked(false);
    EXPECT_EQ(Vista()->model()->columnCount(), colunas);

}

// The column is looked at before the account: DO gives the budgeted notice even on a row that has
// its own, while DE gives the account's. An account without a notice must also take away the one
// left from the previous cell.
TEST_F(FramePlanilha, NoticesOfAccountsAndTheBudgetedColumn)
{
    // An account under "Profissionais do Magistério".
    const int magisterio = ItemComAviso(TAvisoConta::Magisterio);
    ASSERT_GE(magisterio, 0);
    frame->PlanilhaClick(Coluna("DE"), magisterio + 1);
    EXPECT_EQ(frame->TelaAviso()->Text(), TPasta::AvisoMagisterio);
    EXPECT_TRUE(frame->panTelaAviso()->isVisible());
    // The budgeted column always shows its own notice, even there.
    frame->PlanilhaClick(Coluna("DO"), magisterio + 1);
    EXPECT_EQ(frame->TelaAviso()->Text(), TextoAvisoConta(*pasta, TAvisoConta::DespesaOrcada));
    // An account with no notice hides the window and its panel.
    const int semAviso = ItemComAviso(TAvisoConta::Nenhum);
    ASSERT_GE(semAviso, 0);
    frame->PlanilhaClick(Coluna("DE"), semAviso + 1);
    EXPECT_FALSE(frame->panTelaAviso()->isVisible());
}

TEST_F(FramePlanilha, FillInTipsSwitchOffAndBackOn)
{
    const int magisterio = ItemComAviso(TAvisoConta::Magisterio);
    ASSERT_GE(magisterio, 0);
    ASSERT_TRUE(frame->panTelaAviso()->isVisible());
    // Off: the notice showing goes, and neither the entry notice nor an
    // account's notice comes back.
    frame->SetDicasAtivas(false);
    EXPECT_FALSE(frame->panTelaAviso()->isVisible());
    frame->Mostra();
    EXPECT_FALSE(frame->panTelaAviso()->isVisible());
    // DE brings the account's notice and DO the column's, so both sources are tried while the tips
    // are off.
    for (const char *classe : {"DE", "DO"}) {
        frame->PlanilhaClick(Coluna(classe), magisterio + 1);
        EXPECT_FALSE(frame->panTelaAviso()->isVisible()) << classe;
    }
    // A fresh frame switched off before its first showing stays quiet too.
    TfrmPastaPlanilha novo(*pasta, false, &janela);
    novo.SetDicasAtivas(false);
    novo.Mostra();
    // isHidden looks at the notice itself, so a hidden parent alone would not make this pass.
    EXPECT_TRUE(novo.TelaAviso()->isHidden());
    // On again: every notice shows.
    frame->SetDicasAtivas(true);
    // The entry notice belongs to showing the folder, so Mostra is called again to bring it back.
    frame->Mostra();
    EXPECT_TRUE(frame->panTelaAviso()->isVisible());
    EXPECT_EQ(frame->TelaAviso()->Text(), pasta->Des_Avis_Entr());
    frame->PlanilhaClick(Coluna("DE"), magisterio + 1);
    EXPECT_EQ(frame->TelaAviso()->Text(), TPasta::AvisoMagisterio);
}

TEST_F(FramePlanilha, SearchWrapsAndRemembersItsKindAndText)
{
    // Two items whose code begins with the first item's first two digits.
    const QString prefixo = pasta->Itens.GetItem(0)->Cod_Exib().left(2);
    // Positions of the matches in row order. Item 0 matches its own prefix, so achados[0] is 0 and
    // the first search, started there, must reach achados[1].
    std::vector<int> achados;
    for (int k = 0; k < pasta->Itens.Count(); ++k)
        if (pasta->Itens.GetItem(k)->Cod_Exib().startsWith(prefixo))
            achados.push_back(k);
    ASSERT_GE(achados.size(), 2u);
    // Takes the place of running the dialog: it fills in the fields and returns true, as if
    // confirmed. Kind 0 searches by code and kind 1 by name. These functions hold references to
    // locals of the test, so they must not run after it ends.
    frame->ExecutaPesquisa = [&](TfrmLocalizaConta &d) {
        d.SetTipo(0);
        d.SetTexto(prefixo);
        return true;
    };
    Vista()->SelecionaCelula(Coluna("DE"), 1);  // on the first item
    frame->spbPesquisaClick();
    EXPECT_EQ(Vista()->currentIndex().row(), achados[1] + 1);
    EXPECT_EQ(Vista()->currentIndex().column(), Coluna("DE"));
    // From the last match it wraps to the top.
    Vista()->SelecionaCelula(Coluna("DE"), achados.back() + 1);
    frame->spbPesquisaClick();
    EXPECT_EQ(Vista()->currentIndex().row(), achados[0] + 1);

    const QString nome = pasta->Itens.GetItem(achados[1])->Nom_Item;
    frame->ExecutaPesquisa = [&](TfrmLocalizaConta &d) {
        d.SetTipo(1);
        // Given in lower case to show that the search by name ignores case.
        d.SetTexto(nome.toLower());
        return true;
    };
    frame->spbPesquisaClick();
    // Names are compared and not rows, since another account could bear the same name and be found
    // first.
    EXPECT_EQ(pasta->Itens.GetItem(Vista()->currentIndex().row() - 1)->Nom_Item.toUpper(), nome.toUpper());
    // Reopened, the dialog shows "&Nome", the last name and no mask.
    frame->ExecutaPesquisa = [&](TfrmLocalizaConta &d) {
        EXPECT_EQ(d.Tipo(), 1);
        EXPECT_TRUE(d.rdgPesquisarPor()->button(1)->isChecked());
        EXPECT_EQ(d.Texto(), nome.toLower());
        EXPECT_TRUE(d.mseTexto()->inputMask().isEmpty());
        d.SetTexto(QStringLiteral("conta que não existe"));
        return true;
    };
    frame->spbPesquisaClick();
    // Exactly one message: the searches that found something raised none.
    EXPECT_EQ(gravada.Textos(), QStringList{QStringLiteral("O nome da conta digitado não existe na planilha.")});
    // A click on the code kind empties the text and sets the code mask.
    TfrmLocalizaConta d;
    d.SetTipo(1);
    d.SetTexto(QStringLiteral("abc"));
    QTest::mouseClick(d.rdgPesquisarPor()->button(0), Qt::LeftButton);
    EXPECT_EQ(d.Texto(), QString());
    EXPECT_TRUE(d.mseTexto()->inputMask().startsWith(TfrmLocalizaConta::MascaraCodigo));
}

// A cell can be selected by column class and account code, as well as by position. Full screen
// moves the frame itself into another window and back, so the same grid, with its selection,
// serves both.
TEST_F(FramePlanilha, FindingTargetsAndFullScreen)
{
    const TItem *item = pasta->Itens.GetItem(ItemLivre());
    frame->SelecionaCelula(QStringLiteral("DL"), item->Cod_Exib());
    EXPECT_EQ(Vista()->currentIndex().column(), Coluna("DL"));
    EXPECT_EQ(Vista()->currentIndex().row(), pasta->Itens.GetIndexOfCodExib(item->Cod_Exib()) + 1);
    EXPECT_EQ(QApplication::focusWidget(), Vista());

    // Shown without waiting for it to close, so the test can go on while the frame is in full
    // screen.
    frame->ExecutaZoom = [](TfrmZoomPlanilha &z) { z.show(); };
    frame->AlternaTelaCheia();
    ASSERT_NE(frame->Zoom(), nullptr);
    EXPECT_EQ(frame->VisualStatus(), TVisualStatus::vsZoom);
    // window() gives the topmost widget around the frame, which proves that the frame has really
    // moved.
    EXPECT_EQ(frame->window(), frame->Zoom());
    EXPECT_EQ(Vista()->toolTip(), TfrmPastaPlanilha::DicaPlanilhaZoom);
    EXPECT_EQ(frame->spbTelaCheia()->toolTip(), QStringLiteral("Restaurar planilha"));
    // Esc in full screen returns.
    QTest::keyClick(Vista(), Qt::Key_Escape);
    EXPECT_EQ(frame->VisualStatus(), TVisualStatus::vsNormal);
    EXPECT_EQ(frame->window(), &janela);
    EXPECT_EQ(frame->spbTelaCheia()->toolTip(), QStringLiteral("Maximizar planilha"));
    EXPECT_EQ(Vista()->toolTip(), TfrmPastaPlanilha::DicaPlanilha);
}

// The second argument decides how notices appear. With true the notice is a popup outside the
// panel, which stays hidden; with false it sits inside the panel.
TEST(TfrmPastaPlanilha, BeforeTwentyTenNoticesPopUp)
{
    TPasta p;
    p.InicializaPlanilha();
    TfrmPastaPlanilha frame(p, true);
    EXPECT_TRUE(frame.TelaAviso()->IsPopup());
    EXPECT_NE(frame.TelaAviso()->parentWidget(), frame.panTelaAviso());
    EXPECT_FALSE(frame.panTelaAviso()->isVisibleTo(&frame));
    TfrmPastaPlanilha embutido(p, false);
    EXPECT_FALSE(embutido.TelaAviso()->IsPopup());
    EXPECT_EQ(embutido.TelaAviso()->parentWidget(), embutido.panTelaAviso());
}

TEST(TfrmPastaPlanilha, AFolderWithoutColumnsShowsNoGridButItsNotice)
{
    TPasta p;
    p.SetNom_Past(QStringLiteral("Sem colunas"));
    p.SetDes_Avis_Entr(QStringLiteral("Aviso de entrada"));
    auto i = std::make_unique<TItem>();
    i->SetCod_Exib(QStringLiteral("10000000000"));
    // The folder takes ownership of the item, and i is null from here on.
    p.Itens.Adiciona(std::move(i));
    p.InicializaPlanilha();
    QWidget janela;
    auto *v = new QVBoxLayout(&janela);
    auto *frame = new TfrmPastaPlanilha(p, false, &janela);
    v->addWidget(frame);
    MostraAtivo(janela);
    frame->Mostra();
    // Mostra was called and the window is visible, yet the frame stays hidden for want of columns.
    // The entry notice still gets its text.
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(frame->TelaAviso()->Text(), QStringLiteral("Aviso de entrada"));
}

TEST(TfrmPastaInfComp, TablesByClassFollowTheirGrids)
{
    TAmostra amostra;
    TPasta *fundef = amostra.Pasta(QStringLiteral("FUNDEF"));
    TPasta *fundamental = amostra.Pasta(QStringLiteral("Despesas Próprias - 361-Ensino Fundamental"));
    ASSERT_NE(fundef, nullptr);
    ASSERT_NE(fundamental, nullptr);
    QWidget janela;
    auto *v = new QVBoxLayout(&janela);
    // CriaVisaoPasta chooses the view from the folder. The cast gives null if it chose another
    // class than the complementary one.
    auto *f = qobject_cast<TfrmPastaInfComp *>(CriaVisaoPasta(*fundef, &janela));
    auto *p = qobject_cast<TfrmPastaInfComp *>(CriaVisaoPasta(*fundamental, &janela));
    ASSERT_NE(f, nullptr);
    ASSERT_NE(p, nullptr);
    v->addWidget(f);
    v->addWidget(p);
    MostraAtivo(janela);
    EXPECT_EQ(f->panTitulo()->text(), QStringLiteral(" FUNDEF"));
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(f->Grupo(i)->isVisibleTo(f)) << i;
        EXPECT_EQ(f->Grupo(i)->title(), QStringLiteral("Tabela %1").arg(i + 1));
    }
    // This folder shows tables 1, 2, 3 and 5. The hidden ones keep their positions, so an index
    // means the same table in either folder.
    const bool visiveis[] = {true, true, true, false, true, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p->Grupo(i)->isVisibleTo(p), visiveis[i]) << i;

    // Typing into a table reaches the folder's table and fills the folder.
    TVariantGridView *t3 = f->Tabela(2);
    t3->SelecionaCelula(1, 1);
    t3->setFocus();
    DigitaNoFoco(QStringLiteral("75"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(fundef->GetInfComplementarValue(TTabelaInfComplementar::ticRepassesPatronais, 1, 1),
              TMoeda::DeInteiro(75));
    EXPECT_TRUE(fundef->Preenchida());
    // Cleared elsewhere, the view shows it.
    fundef->TabelasInfComp()->Limpa();
    // A cleared cell reads "-" in the view, not "0,00".
    EXPECT_EQ(t3->model()->index(1, 1).data().toString(), QStringLiteral("-"));
}

// The list shows the children of a folder and a double click sends out the node behind the line.
TEST(TfrmTelaItensArvore, ListsTheChildrenAndHandsBackTheChosenNode)
{
    TAmostra amostra;
    TPasta *grupo = amostra.Pasta(QStringLiteral("Despesas Próprias Custeadas com Impostos e Transferências"));
    ASSERT_NE(grupo, nullptr);
    TfrmTelaItensArvore frame;
    MostraAtivo(frame);
    frame.CarregaItensArvore(amostra.Arvore, *grupo);
    EXPECT_EQ(frame.lblTitulo()->text(), grupo->Nom_Past());
    ASSERT_GT(frame.lsbItens()->count(), 1);
    EXPECT_EQ(frame.lsbItens()->item(0)->text(), QStringLiteral("361 - Ensino Fundamental"));
    TNodo *escolhido = nullptr;
    QObject::connect(&frame, &TfrmTelaItensArvore::NodoEscolhido, [&](TNodo *n) { escolhido = n; });
    // The signal is emitted directly, so no mouse position over the line has to be worked out.
    emit frame.lsbItens()->itemDoubleClicked(frame.lsbItens()->item(0));
    // Pointers are compared: the listener must receive the tree's own node, not a copy with the
    // same name.
    EXPECT_EQ(escolhido, amostra.Pasta(QStringLiteral("Ensino Fundamental")));
}
