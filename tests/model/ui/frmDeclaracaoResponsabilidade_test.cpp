/*
 * Checks that the choices, check boxes and notes of the responsibility frame and its data object
 * follow each other in both directions. It is one long scenario on one connected declaration, so
 * later steps start from the state left by earlier ones. The final clearing of the object empties
 * the whole frame, after which a field is selected by name and must receive the focus.
 */
#include "model/ui/frmDeclaracaoResponsabilidade.h"

#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "support/Janelas.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

// The tree and the data are declared before the window, so they outlive the frame, which the
// window deletes as its child.
TEST(TfrmDeclaracaoResponsabilidade, ChoicesBoxesAndNotesFollowTheObjectBothWays)
{
    using C = TCampoDeclaracaoResponsabilidade;
    TArvore arvore;
    TDadosDeclaracao dados;
    dados.Conecta(&arvore);
    QWidget janela;
    auto *frame = new TfrmDeclaracaoResponsabilidade(dados.DeclaracaoResponsabilidade, &janela);
    janela.resize(900, 700);
    MostraAtivo(janela);
    TDadosDeclaracaoResponsabilidade &d = dados.DeclaracaoResponsabilidade;

    // After clearing the divergence memo is disabled; "difere" enables it,
    // "igual" disables it again and its text stays.
    auto *diferencas = qobject_cast<QPlainTextEdit *>(frame->Controle(C::DiferencasMetodologia));
    EXPECT_FALSE(diferencas->isEnabled());
    // Button 1 is "difere" and button 0 is "igual".
    QTest::mouseClick(frame->rdgEsclarecimentoMetodologia()->button(1), Qt::LeftButton);
    EXPECT_EQ(d.EsclarecimentoMetodologia(), TDadosDeclaracaoResponsabilidade::MetodologiaDifere);
    EXPECT_TRUE(diferencas->isEnabled());
    EXPECT_TRUE(arvore.DataChanged());
    Digita(diferencas, QStringLiteral("Outra base"));
    EXPECT_EQ(d.DiferencasMetodologia().Texto(), QStringLiteral("Outra base"));
    d.SetEsclarecimentoMetodologia(TDadosDeclaracaoResponsabilidade::MetodologiaIgual);
    EXPECT_TRUE(frame->rdgEsclarecimentoMetodologia()->button(0)->isChecked());
    EXPECT_FALSE(diferencas->isEnabled());
    EXPECT_EQ(diferencas->toPlainText(), QStringLiteral("Outra base"));

    // A click on the text of a clarification toggles its box and marks the change.
    auto *certidao = qobject_cast<QCheckBox *>(frame->Controle(C::CertidaoTC));
    arvore.SetDataChanged(false);
    // A plain QLabel does nothing when clicked, so the frame must pass the click on to the check
    // box.
    QTest::mouseClick(frame->lblCertidaoTC(), Qt::LeftButton);
    EXPECT_TRUE(d.CertidaoTC());
    EXPECT_TRUE(certidao->isChecked());
    EXPECT_TRUE(arvore.DataChanged());
    // The box is now checked, so a click on the box itself must clear it once, not twice.
    QTest::mouseClick(certidao, Qt::LeftButton);
    EXPECT_FALSE(d.CertidaoTC());
    d.SetDecisaoJudicial(true);
    EXPECT_TRUE(qobject_cast<QCheckBox *>(frame->Controle(C::DecisaoJudicial))->isChecked());

    // A note longer than 500 characters cannot be typed.
    auto *nota = qobject_cast<QPlainTextEdit *>(frame->Controle(C::NotaRodapeRREO));
    // One character short of the limit: of "abc" only the a fits, 499 + 1 = 500.
    d.SetNotaRodapeRREO(TTextoMemo(QString(499, u'n')));
    EXPECT_EQ(nota->toPlainText().size(), 499);
    nota->setFocus();
    nota->moveCursor(QTextCursor::End);
    QTest::keyClicks(nota, QStringLiteral("abc"));
    EXPECT_EQ(d.NotaRodapeRREO().Texto(), QString(499, u'n') + u'a');
    EXPECT_EQ(nota->toPlainText().size(), 500);

    // The name is given to the frame and not to the object, yet clearing the object empties this
    // label too.
    frame->SetNomeAdministracaoDireta(QStringLiteral("Prefeitura de Itaobim"));
    EXPECT_EQ(frame->lblNomeAdministracaoDireta()->text(), QStringLiteral("Prefeitura de Itaobim"));
    d.Limpa();
    EXPECT_EQ(frame->rdgEsclarecimentoMetodologia()->checkedId(), -1);
    EXPECT_FALSE(certidao->isChecked());
    EXPECT_TRUE(nota->toPlainText().isEmpty());
    EXPECT_TRUE(frame->lblNomeAdministracaoDireta()->text().isEmpty());
    EXPECT_TRUE(frame->SelecionaCampo(C::NotaRodapeFUNDEB));
    EXPECT_EQ(QApplication::focusWidget(), frame->Controle(C::NotaRodapeFUNDEB));
}
