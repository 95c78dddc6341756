/*
 * Drives the direct administration frame, the institution dialog and the indirect administration
 * frame as a user would, with real focus and key events. The frames are bound to the declaration
 * data, so typing must reach the data and mark the tree as changed, and changes made to the data
 * must show in the boxes. Messages and questions go to a recording object that must be installed
 * before the code under test can ask anything. The last test replaces the dialog's execution with
 * a function that fills it in and confirms or cancels.
 */
#include "model/ui/frmAdministracao.h"
#include "model/ui/Vinculos.h"

#include "common/Interacao.h"
#include "model/DadosDeclaracao.h"
#include "model/cInstituicao.h"
#include "support/Amostra.h"
#include "support/Janelas.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {
// Digits without the mask punctuation, which is how the data holds the number. Changing the last
// digit to 2 gives the invalid number used further down.
const QString CNPJValido = QStringLiteral("11222333000181");

void Preenche(TfrmDadosInstituicao &d, const QString &nome, const QString &cnpj = CNPJValido)
{
    Digita(d.Controle(TCampoInstituicao::Nome), nome);
    auto *c = qobject_cast<QLineEdit *>(d.Controle(TCampoInstituicao::CNPJ));
    c->setFocus();
    // The box has a mask, and typed digits go in at the cursor, so it must stand at the start.
    c->setCursorPosition(0);
    QTest::keyClicks(c, cnpj);
}
}  // namespace

TEST(TfrmAdministracaoDireta, TypingAndChangesElsewhereAndTheCNPJExit)
{
    TArvore arvore;
    TDadosDeclaracao dados;
    dados.Conecta(&arvore);
    TInteracaoGravada gravada;
    TInteracaoInstalada instalada(gravada);
    QWidget janela;
    // The parent window owns the frame and deletes it.
    auto *frame = new TfrmAdministracaoDireta(dados.AdministracaoDireta, &janela);
    MostraAtivo(janela);

    Digita(frame->Controle(TCampoAdministracaoDireta::Nome), QStringLiteral("Prefeitura de Itaobim"));
    EXPECT_EQ(dados.AdministracaoDireta.Nome(), QStringLiteral("Prefeitura de Itaobim"));
    EXPECT_TRUE(arvore.DataChanged());
    dados.AdministracaoDireta.SetCNPJ(CNPJValido);
    auto *cnpj = qobject_cast<QLineEdit *>(frame->Controle(TCampoAdministracaoDireta::CNPJ));
    // The data holds bare digits, and the box adds the punctuation.
    EXPECT_EQ(cnpj->text(), QStringLiteral("11.222.333/0001-81"));
    dados.AdministracaoDireta.Limpa();
    // An emptied masked box still holds its dots, slash and dash, so these are stripped before
    // comparing.
    EXPECT_EQ(TextoSemLiterais(cnpj), QString());

    // Fourteen equal digits are refused on leaving the box.
    frame->SelecionaCampo(TCampoAdministracaoDireta::CNPJ);
    cnpj->setCursorPosition(0);
    QTest::keyClicks(cnpj, QStringLiteral("11111111111111"));
    // Moving the focus away is what triggers the check of the number.
    frame->Controle(TCampoAdministracaoDireta::Email)->setFocus();
    EXPECT_EQ(gravada.Textos(), QStringList{QStringLiteral("CNPJ inválido.")});
    // Lets pending events run before checking that the focus has come back to the refused box.
    QTest::qWait(20);
    EXPECT_EQ(QApplication::focusWidget(), cnpj);
}

TEST(TfrmDadosInstituicao, ChecksOnOkInOrderKeepTheDialogOpen)
{
    TInteracaoGravada gravada;
    TInteracaoInstalada instalada(gravada);
    TfrmDadosInstituicao d(QStringLiteral("Nova Instituição de Administração Indireta"));
    // Without the check on leaving the box, the messages recorded below come from Confirma alone.
    d.OnCNPJExit = nullptr;
    MostraAtivo(d);
    EXPECT_FALSE(d.Confirma());
    EXPECT_EQ(QApplication::focusWidget(), d.Controle(TCampoInstituicao::Nome));
    Digita(d.Controle(TCampoInstituicao::Nome), QStringLiteral("Autarquia"));
    EXPECT_FALSE(d.Confirma());
    EXPECT_EQ(QApplication::focusWidget(), d.Controle(TCampoInstituicao::CNPJ));
    // Fourteen digits with a wrong check digit get past the test for an empty field and reach the
    // test for validity.
    d.Dados().SetCNPJ(QStringLiteral("11222333000182"));
    EXPECT_FALSE(d.Confirma());
    // Three refused confirmations give exactly three messages, so a refusal stops at the first
    // failing check.
    EXPECT_EQ(gravada.Textos(), (QStringList{QStringLiteral("Preencha o campo \"Nome\"."),
                                             QStringLiteral("Preencha o campo \"CNPJ\"."),
                                             QStringLiteral("CNPJ inválido.")}));
    EXPECT_TRUE(d.isVisible());
    d.Dados().SetCNPJ(CNPJValido);
    EXPECT_TRUE(d.Confirma());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST(TfrmAdministracaoIndireta, AddChangeAndDeleteThroughTheDialog)
{
    TAmostra amostra;
    TDadosDeclaracao dados;
    dados.Conecta(&amostra.Arvore);
    TInteracaoGravada gravada;
    TInteracaoInstalada instalada(gravada);
    QWidget janela;
    auto *frame = new TfrmAdministracaoIndireta(dados.InstituicaoSelecionada, dados.Instituicoes, &janela);
    frame->Initialize(&amostra.Arvore);
    MostraAtivo(janela);

    // With no institution: one empty row, Alterar and Excluir disabled.
    EXPECT_EQ(frame->grdInstituicoes()->rowCount(), 1);
    EXPECT_FALSE(frame->btnAlterar()->isEnabled());
    EXPECT_FALSE(frame->btnExcluir()->isEnabled());

    int dialogos = 0;
    // Stands in for running the dialog and returns whether it was accepted. The counter picks the
    // answer for each opening.
    frame->ExecutaDialogo = [&](TfrmDadosInstituicao &d) {
        ++dialogos;
        if (dialogos == 1)
            Preenche(d, QStringLiteral("Fundo Municipal"));
        else if (dialogos == 2)
            Preenche(d, QStringLiteral("Autarquia de Ensino"));
        else if (dialogos == 3) {
            // Another letter case of an existing name: refused, the dialog comes back
            // with what was typed.
            Preenche(d, QStringLiteral("FUNDO MUNICIPAL"));
        } else if (dialogos == 4) {
            EXPECT_EQ(d.Dados().Nome(), QStringLiteral("FUNDO MUNICIPAL"));
            // Cancelling here ends the cycle of refusal and reopening.
            return false;
        }
        return d.Confirma();
    };
    const int nodos = amostra.Arvore.Count();
    // Cleared so that the later check proves the additions themselves set it.
    amostra.Arvore.SetDataChanged(false);
    frame->btnAdicionarClick();
    frame->btnAdicionarClick();
    ASSERT_EQ(dados.Instituicoes.Count(), 2);
    // The codes of added institutions start at 2, while positions in the list start at 0.
    EXPECT_EQ(dados.Instituicoes.GetInstituicao(0)->Cod_Inst, 2);
    EXPECT_EQ(dados.Instituicoes.GetInstituicao(1)->Cod_Inst, 3);
    EXPECT_GT(amostra.Arvore.Count(), nodos);
    EXPECT_TRUE(amostra.Arvore.DataChanged());
    EXPECT_EQ(frame->grdInstituicoes()->item(1, 0)->text(), QStringLiteral("Autarquia de Ensino"));
    EXPECT_TRUE(frame->btnAlterar()->isEnabled());
    frame->btnAdicionarClick();
    // The third click opened two dialogs: the refused one and the one that came back and was
    // cancelled.
    EXPECT_EQ(dialogos, 4);
    EXPECT_EQ(gravada.Textos(),
              QStringList{QStringLiteral("Já existe instituição de administração indireta cadastrada com este nome.")});
    EXPECT_EQ(dados.Instituicoes.Count(), 2);

    // Alterar opens with the institution's own fields; its own name is accepted.
    frame->grdInstituicoes()->setCurrentCell(0, 0);
    frame->ExecutaDialogo = [&](TfrmDadosInstituicao &d) {
        EXPECT_EQ(d.Dados().Nome(), QStringLiteral("Fundo Municipal"));
        EXPECT_EQ(d.Dados().CNPJ(), CNPJValido);
        d.Dados().SetResponsavel(QStringLiteral("Rita"));
        return d.Confirma();
    };
    frame->btnAlterarClick();
    EXPECT_EQ(dados.Instituicoes.GetInstituicao(0)->Nom_Resp, QStringLiteral("Rita"));
    // Changing the responsible person must leave the other fields as they were.
    EXPECT_EQ(dados.Instituicoes.GetInstituicao(0)->Num_Cnpj, CNPJValido);

    // The institution page shows one; Adicionar hides there.
    TInstituicao *segunda = dados.Instituicoes.GetInstituicao(1);
    frame->MostraInstituicao(segunda);
    EXPECT_FALSE(frame->btnAdicionar()->isVisibleTo(frame));
    EXPECT_EQ(qobject_cast<QLineEdit *>(frame->Controle(TCampoInstituicao::Nome))->text(),
              QStringLiteral("Autarquia de Ensino"));

    // Excluir on the list page takes the grid's row, by the object itself.
    frame->MostraListaInstituicoes();
    frame->grdInstituicoes()->setCurrentCell(1, 0);
    // Drops the earlier messages so that the delete question is the first one recorded.
    gravada.Limpa();
    // Answering no must leave both institutions in place.
    gravada.Responde(TResultadoModal::mrNao);
    frame->btnExcluirClick();
    EXPECT_EQ(dados.Instituicoes.Count(), 2);
    gravada.Responde(TResultadoModal::mrSim);
    frame->btnExcluirClick();
    ASSERT_EQ(dados.Instituicoes.Count(), 1);
    EXPECT_EQ(dados.Instituicoes.GetInstituicao(0)->Nom_Inst(), QStringLiteral("Fundo Municipal"));
    // A negative index means the tree no longer has a node for the removed institution.
    EXPECT_LT(amostra.Arvore.GetIndexOfNodo(segunda), 0);
    // An empty list also shows one row, so the count of institutions above is what proves that one
    // is left.
    EXPECT_EQ(frame->grdInstituicoes()->rowCount(), 1);
    EXPECT_EQ(gravada.Textos().value(0), QStringLiteral("Deseja realmente excluir a instituição selecionada?"));
}
