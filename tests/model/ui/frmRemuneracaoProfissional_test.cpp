/*
 * Drives the pay record dialog and the monthly grid through simulated keys and clicks, with no
 * modal window waiting for a user. The helpers fill controls found by field name,
 * TInteracaoGravada records the messages and supplies the answers, and the frame's ExecutaDialogo
 * and ExecutaPesquisa callbacks stand in for running a dialog. The first test checks the dialog
 * alone. The second keeps one frame over two month lists, and its steps build on each other: the
 * totals expected in February come from the records added and changed in January.
 */
#include "model/ui/frmRemuneracaoProfissional.h"

#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/ui/kvValor.h"
#include "model/cArvore.h"
#include "model/cRemuneracaoProfissional.h"
#include "model/ui/frmLocalizaConta.h"
#include "support/Janelas.h"

#include <QButtonGroup>
#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {
using C = TCampoRemuneracao;

TListasRemuneracao Listas()
{
    // The third member of a category is the key of its type: "Professor" belongs to "1" and
    // "Secretário Escolar" to "2". Choosing type "1" therefore leaves a single category to pick.
    TListasRemuneracao l;
    l.Escolas = {{QStringLiteral("31000001"), QStringLiteral("EE JOSE BONIFACIO"), {}}};
    l.TiposCategoria = {{QStringLiteral("1"), QStringLiteral("Magistério"), {}},
                        {QStringLiteral("2"), QStringLiteral("Outros Profissionais"), {}}};
    l.Categorias = {{QStringLiteral("10"), QStringLiteral("Professor"), QStringLiteral("1")},
                    {QStringLiteral("20"), QStringLiteral("Secretário Escolar"), QStringLiteral("2")}};
    l.Situacoes = {{QStringLiteral("1"), QStringLiteral("Efetivo"), {}}};
    return l;
}

void Escolhe(QWidget *w, int indice)
{
    // Setting the index from code does not make Qt emit activated, which is reserved for a choice
    // by the user. It is emitted by hand so that the dialog's reaction to a choice runs too.
    auto *l = qobject_cast<TLookupCombo *>(w);
    l->setCurrentIndex(indice);
    emit l->activated(indice);
}

void DigitaValor(QWidget *w, const char *digitos)
{
    // In the money fields the last two digits typed are the cents, so "300000" reads as 3.000,00.
    // Selecting everything first makes the new digits replace the old value instead of joining it.
    auto *v = qobject_cast<TkvValor *>(w);
    v->setFocus();
    v->selectAll();
    QTest::keyClicks(v, QString::fromLatin1(digitos));
}

// Types a whole record into the dialog as a user would.
void Preenche(TfrmDadosRemuneracaoProfissional &d, const char *cpf, const char *nome, const char *carga = "40")
{
    // The CPF box has an input mask, and typing goes in at the cursor, so the cursor is put at the
    // start before the digits are sent.
    auto *caixa = qobject_cast<QLineEdit *>(d.Controle(C::CPF));
    caixa->setFocus();
    caixa->setCursorPosition(0);
    QTest::keyClicks(caixa, QString::fromLatin1(cpf));
    Digita(d.Controle(C::Nome), QString::fromLatin1(nome));
    Escolhe(d.Controle(C::EscolaCenso), 0);
    DigitaValor(d.Controle(C::CargaHoraria), carga);
    // The type has to be chosen before the category, because it decides which categories are
    // listed and so what index 0 means in the next line.
    Escolhe(d.Controle(C::TipoCategoria), 0);
    Escolhe(d.Controle(C::Categoria), 0);
    Escolhe(d.Controle(C::Situacao), 0);
    DigitaValor(d.Controle(C::Vencimento), "300000");
    DigitaValor(d.Controle(C::FUNDEB60), "200000");
    DigitaValor(d.Controle(C::FUNDEB40), "50000");
    DigitaValor(d.Controle(C::OutrosRecursos), "0");
    d.Controle(C::Nome)->setFocus();  // leaving (c) sets the total
}
}  // namespace

TEST(TfrmDadosRemuneracaoProfissional, TypedFieldsReachTheDataAndTheChecksRunInOrder)
{
    TInteracaoGravada gravada;
    TInteracaoInstalada instalada(gravada);
    TfrmDadosRemuneracaoProfissional d(QStringLiteral("Nova Remuneração de Profissional da Educação"), true, Listas());
    MostraAtivo(d);
    Preenche(d, "52998224725", "joao da silva");
    // The data holds the bare eleven digits, without the separators the mask shows, and the name
    // typed in small letters arrives in capitals both here and in the box.
    EXPECT_EQ(d.Dados().CPF(), QStringLiteral("52998224725"));
    EXPECT_EQ(d.Dados().Nome(), QStringLiteral("JOAO DA SILVA"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(d.Controle(C::Nome))->text(), QStringLiteral("JOAO DA SILVA"));
    EXPECT_EQ(d.Dados().EscolaCenso().Chave, QStringLiteral("31000001"));
    EXPECT_EQ(d.Dados().Categoria().Texto, QStringLiteral("Professor"));
    // The category type restricts the categories.
    EXPECT_EQ(qobject_cast<TLookupCombo *>(d.Controle(C::Categoria))->count(), 1);
    EXPECT_EQ(ConverteTextoValor(d.Dados().Vencimento()), TMoeda::DeInteiro(3000));
    // The total is 2.000,00 + 500,00 + 0,00. The 3.000,00 of Vencimento is not part of it.
    EXPECT_EQ(qobject_cast<TkvValor *>(d.Controle(C::Total))->text(), QStringLiteral("2.500,00"));

    // 60 hours pass, 61 do not, 0 is not positive; (a), (b), (c) all 0 fail at the total.
    DigitaValor(d.Controle(C::CargaHoraria), "61");
    // A refused confirmation also puts the focus on the field at fault, which the next line
    // checks.
    EXPECT_FALSE(d.Confirma());
    EXPECT_EQ(QApplication::focusWidget(), d.Controle(C::CargaHoraria));
    DigitaValor(d.Controle(C::CargaHoraria), "0");
    EXPECT_FALSE(d.Confirma());
    DigitaValor(d.Controle(C::CargaHoraria), "60");
    DigitaValor(d.Controle(C::FUNDEB60), "0");
    DigitaValor(d.Controle(C::FUNDEB40), "0");
    EXPECT_FALSE(d.Confirma());
    // A CPF typed with only its first three digits.
    d.Dados().SetCPF(QStringLiteral("529"));
    // Setting the CPF through the data refreshes the box as well. The separators of the mask stay
    // in the text even with no digits between them, hence "529..-".
    EXPECT_EQ(qobject_cast<QLineEdit *>(d.Controle(C::CPF))->text(), QStringLiteral("529..-"));
    // The total is still zero at this point, yet the message recorded is the one about the CPF, so
    // the CPF is checked before the total.
    EXPECT_FALSE(d.Confirma());
    // One message for each refusal, in order: 61 hours, 0 hours, a zero total and the short CPF.
    // Each Confirma stops at its first failure, otherwise the list would be longer than four.
    EXPECT_EQ(gravada.Textos(), (QStringList{QStringLiteral("Carga Horária inválida. Informe a carga horária semanal"),
                                             QStringLiteral("Valor informado deve ser maior que zero."),
                                             QStringLiteral("Valor informado deve ser maior que zero."),
                                             QStringLiteral("CPF inválido.")}));
    d.Dados().SetCPF(QStringLiteral("52998224725"));
    // A single "1" is one cent, which is enough to make the total positive.
    DigitaValor(d.Controle(C::FUNDEB60), "1");
    EXPECT_TRUE(d.Confirma());
}

TEST(TfrmRemuneracaoProfissional, AddChangeDeleteCopyAndSearch)
{
    TArvore arvore;
    TControlListaRemuneracaoProfissional controle;
    TInteracaoGravada gravada;
    TInteracaoInstalada instalada(gravada);
    QWidget janela;
    janela.resize(1300, 600);
    // The window owns the frame. It is declared after the tree and the month lists, so it is
    // destroyed before them and the frame does not outlive what it points to.
    auto *frame = new TfrmRemuneracaoProfissional(&janela);
    frame->resize(1300, 600);
    frame->Initialize(&arvore);
    frame->SetListas(Listas());
    // The frame edits this very list, so the test can look at the records through janeiro after
    // each button.
    TListaRemuneracaoProfissional *janeiro = controle.GetItemList(1);
    frame->SetMes(janeiro, QStringLiteral("01"), QStringLiteral("Janeiro de 2020"), true);
    MostraAtivo(janela);
    QTableWidget *g = frame->grdRemuneracoes();
    // isVisibleTo asks whether the button itself is hidden within the frame, whatever the state of
    // the windows above it.
    EXPECT_FALSE(frame->btnCloneMesAnterior()->isVisibleTo(frame));
    // A month without records still has three total rows: up to the previous month, the month
    // itself, and both together.
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("Total Até Mês/Ano Anterior"));
    EXPECT_EQ(g->item(0, 8)->text(), QStringLiteral("0,00"));

    const char *nomes[] = {"joao da silva", "maria souza"};
    const char *cpfs[] = {"52998224725", "11144477735"};
    int n = 0;
    // Stands in for running the dialog: it receives the dialog already carrying the month, and its
    // result tells the frame whether the user confirmed. The counter n gives each call its own
    // person.
    frame->ExecutaDialogo = [&](TfrmDadosRemuneracaoProfissional &d) {
        EXPECT_EQ(d.Dados().Mes(), QStringLiteral("01"));
        Preenche(d, cpfs[n], nomes[n]);
        ++n;
        return d.Confirma();
    };
    frame->btnAdicionarClick();
    frame->btnAdicionarClick();
    ASSERT_EQ(janeiro->Count(), 2);
    EXPECT_EQ(janeiro->GetItem(0)->id(), 0);  // an empty month numbers from its count
    EXPECT_EQ(janeiro->GetItem(1)->id(), 1);
    EXPECT_TRUE(arvore.DataChanged());
    EXPECT_EQ(g->rowCount(), 5);
    EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(g->item(1, 2)->text(), QStringLiteral("MARIA SOUZA"));
    // With two records in rows 0 and 1, the totals move down to rows 2 to 4. Row 3 is the month,
    // with its count in column 0 and its sum in column 12: 2 × 2.500,00 = 5.000,00. Row 4 adds the
    // earlier months, still zero.
    EXPECT_EQ(g->item(3, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(g->item(3, 12)->text(), QStringLiteral("5.000,00"));
    EXPECT_EQ(g->item(4, 12)->text(), QStringLiteral("5.000,00"));

    // Changing: the dialog opens with the record; OK writes it back.
    g->setCurrentCell(1, 0);
    frame->ExecutaDialogo = [&](TfrmDadosRemuneracaoProfissional &d) {
        EXPECT_EQ(d.Dados().Nome(), QStringLiteral("MARIA SOUZA"));
        // "10000" is 100,00, so this record goes from 2.500,00 to 2.600,00 and the month from
        // 5.000,00 to 5.100,00. The id must survive the change.
        DigitaValor(d.Controle(C::OutrosRecursos), "10000");
        d.Controle(C::Nome)->setFocus();
        return d.Confirma();
    };
    frame->btnAlterarClick();
    EXPECT_EQ(janeiro->GetItem(1)->vencimentoTotal(), TMoeda::DeInteiro(2600));
    EXPECT_EQ(janeiro->GetItem(1)->id(), 1);
    EXPECT_EQ(g->item(3, 12)->text(), QStringLiteral("5.100,00"));
    // Change on a total row does nothing.
    g->setCurrentCell(3, 0);
    int dialogos = 0;
    // The comma expression counts the call and then answers as a cancelled dialog, so a dialog
    // opened by mistake would show in the counter without altering a record.
    frame->ExecutaDialogo = [&](TfrmDadosRemuneracaoProfissional &) { return ++dialogos, false; };
    frame->btnAlterarClick();
    EXPECT_EQ(dialogos, 0);

    // Searching by name, letter case aside; an absent name says so.
    frame->ExecutaPesquisa = [](TfrmLocalizaConta &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Procurar"));
        // Button 1 searches by name and kind 0, used further down, by CPF.
        QTest::mouseClick(d.rdgPesquisarPor()->button(1), Qt::LeftButton);
        d.SetTexto(QStringLiteral("silva"));
        return true;
    };
    // The search starts from the other record, so that ending in row 0 proves that the selection
    // moved.
    g->setCurrentCell(1, 0);
    frame->spbPesquisaClick();
    EXPECT_EQ(g->currentRow(), 0);
    gravada.Limpa();
    frame->ExecutaPesquisa = [](TfrmLocalizaConta &d) {
        EXPECT_EQ(d.Tipo(), 1);  // the last kind and text come back
        EXPECT_EQ(d.Texto(), QStringLiteral("silva"));
        d.SetTexto(QStringLiteral("pereira"));
        return true;
    };
    frame->spbPesquisaClick();
    EXPECT_EQ(gravada.Textos(), QStringList{QStringLiteral("O nome do profissional não existe na planilha.")});
    // By CPF: digits typed in the middle of the mask match the same positions.
    frame->ExecutaPesquisa = [](TfrmLocalizaConta &d) {
        d.SetTipo(0);
        // The blanks are positions left open. Only 111.444.777-35 has 444 in the second group,
        // where the other CPF has 982, so row 1 is the match.
        d.mseTexto()->setText(QStringLiteral("   .444.   -  "));
        return true;
    };
    frame->spbPesquisaClick();
    EXPECT_EQ(g->currentRow(), 1);

    // February copies January: exactly its records, numbered from 1.
    TListaRemuneracaoProfissional *fevereiro = controle.GetItemList(2);
    frame->SetMes(fevereiro, QStringLiteral("02"), QStringLiteral("Fevereiro de 2020"), false);
    EXPECT_TRUE(frame->btnCloneMesAnterior()->isVisibleTo(frame));
    EXPECT_EQ(g->item(0, 12)->text(), QStringLiteral("5.100,00"));  // up to January
    // The answer is queued before the click, because the question comes up inside the click
    // handler.
    gravada.Responde(TResultadoModal::mrSim);
    frame->btnCloneMesAnteriorClick();
    ASSERT_EQ(fevereiro->Count(), 2);
    EXPECT_EQ(fevereiro->GetItem(0)->id(), 1);
    EXPECT_EQ(fevereiro->GetItem(1)->id(), 2);
    // The copies take the new month; keeping "01" would leave them marked as January's records.
    EXPECT_EQ(fevereiro->GetItem(1)->mes(), QStringLiteral("02"));
    EXPECT_EQ(fevereiro->totalGeral(), janeiro->totalGeral());
    // January's 5.100,00 plus the same amount copied into February.
    EXPECT_EQ(g->item(4, 12)->text(), QStringLiteral("10.200,00"));

    // Deleting asks first, naming the row.
    g->setCurrentCell(0, 0);
    // Earlier messages are dropped so that the first text recorded is the question about deleting.
    gravada.Limpa();
    gravada.Responde(TResultadoModal::mrSim);
    frame->btnExcluirClick();
    EXPECT_EQ(fevereiro->Count(), 1);
    // value(0) gives an empty string when nothing was recorded, so a missing question fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(gravada.Textos().value(0),
              QStringLiteral("Deseja realmente excluir a remuneração do profissional\n529.982.247-25 - JOAO DA SILVA?"));
}
