/*
 * Checks both directions between the general-data frame and its data object: what is typed or
 * clicked reaches the object, and what is set on the object shows in the controls. The fixture
 * connects the declaration to a tree, builds the frame on the declaration's general data, loads
 * the state and city lists and sets the period. It clears the tree's changed flag last, so a flag
 * found set later comes from the test's own steps. Messages are recorded and read back as texts.
 * One test stands apart from the fixture: it reads lookup items out of a table and feeds them to a
 * lookup box.
 */
#include "model/ui/frmDadosGerais.h"

#include "table/TabelaDados.h"

#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/Tipos.h"
#include "common/ui/kvValor.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "support/Janelas.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {
// Items are key, text and group. A state has an empty group, while a city's group is the key of
// its state.
QVector<TItemLookup> UFs()
{
    return {{QStringLiteral("31"), QStringLiteral("MG"), {}}, {QStringLiteral("35"), QStringLiteral("SP"), {}}};
}
// Two cities belong to group 31 and one to group 35. The counts of 2 and 1 expected after
// filtering come from here, so adding a city changes them.
QVector<TItemLookup> Municipios()
{
    return {{QStringLiteral("3106200"), QStringLiteral("Belo Horizonte"), QStringLiteral("31")},
            {QStringLiteral("3136702"), QStringLiteral("Juiz de Fora"), QStringLiteral("31")},
            {QStringLiteral("3550308"), QStringLiteral("São Paulo"), QStringLiteral("35")}};
}

// The order of the members matters because C++ destroys them in reverse: the window takes the
// frame with it while the data and the tree still exist. The recorder likewise comes before the
// object that installs it.
struct FrameDadosGerais : ::testing::Test {
    TArvore arvore;
    TDadosDeclaracao dados;
    QWidget janela;
    // A child of the window, which deletes it; the tests must not.
    TfrmDadosGerais *frame = nullptr;
    TInteracaoGravada gravada;
    TInteracaoInstalada instalada{gravada};

    void SetUp() override
    {
        dados.Conecta(&arvore);
        frame = new TfrmDadosGerais(dados.DadosGerais, &janela);
        frame->resize(1000, 700);
        frame->SetListas(UFs(), Municipios());
        // Third bimester of 2020, which the label test expects to read back as "3º Bimestre/2020".
        TAnoPeriodo periodo(2020, 3, QStringLiteral("B"));
        frame->Initialize(periodo);
        // Qt gives keyboard focus only inside an active window, and the tests below depend on
        // focus.
        MostraAtivo(janela);
        arvore.SetDataChanged(false);
    }
    // Gives null when the control of that field is not a T, so a wrong type shows up as a null
    // pointer and not as a bad cast.
    template <typename T>
    T *Em(TfrmResponsavel *r, TCampoResponsavel c)
    {
        return qobject_cast<T *>(r->Controle(c));
    }
};
}  // namespace

// Pages are reached by position: 0 is the Governante person, 2 SecretarioFazenda and 3
// ContadorGeral. Each step first changes one side and then reads the other.
TEST_F(FrameDadosGerais, TypingReachesThePersonAndChangesElsewhereShow)
{
    TfrmResponsavel *prefeito = frame->Responsavel(0);
    auto *nome = Em<QLineEdit>(prefeito, TCampoResponsavel::Nome);
    ASSERT_NE(nome, nullptr);
    Digita(nome, QStringLiteral("Ana Souza"));
    EXPECT_EQ(dados.DadosGerais.Governante().Nome(), QStringLiteral("Ana Souza"));
    EXPECT_TRUE(arvore.DataChanged());

    // The e-mail is kept in lower case and shown as kept.
    auto *email = Em<QLineEdit>(prefeito, TCampoResponsavel::Email);
    Digita(email, QStringLiteral("Ana@X.br"));
    EXPECT_EQ(dados.DadosGerais.Governante().Email(), QStringLiteral("ana@x.br"));
    EXPECT_EQ(email->text(), QStringLiteral("ana@x.br"));

    // Masked boxes hold the digits without the literals, blanks where untyped.
    auto *cpf = Em<QLineEdit>(prefeito, TCampoResponsavel::CPF);
    cpf->setFocus();
    // In a masked box typing goes in at the cursor, so it has to start on the first blank of the
    // mask.
    cpf->setCursorPosition(0);
    // Six of the eleven digits are typed. The box then holds the mask's punctuation and blanks
    // too, but the object must receive just "529982".
    QTest::keyClicks(cpf, QStringLiteral("529982"));
    EXPECT_EQ(dados.DadosGerais.Governante().CPF(), QStringLiteral("529982"));
    dados.DadosGerais.Governante().SetCPF(QStringLiteral("52998224725"));
    EXPECT_EQ(cpf->text(), QStringLiteral("529.982.247-25"));
    dados.DadosGerais.SecretarioFazenda().SetTelefone(QStringLiteral("3132101234"));
    EXPECT_EQ(Em<QLineEdit>(frame->Responsavel(2), TCampoResponsavel::Telefone)->text(),
              QStringLiteral("(31)3210-1234"));

    // The person's state restricts the person's cities, whoever sets it.
    auto *uf = Em<TLookupCombo>(prefeito, TCampoResponsavel::UF);
    auto *cidade = Em<TLookupCombo>(prefeito, TCampoResponsavel::Cidade);
    arvore.SetDataChanged(false);
    uf->setCurrentIndex(1);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it by hand. Index 1 is the second state, SP with key 35.
    emit uf->activated(1);
    EXPECT_EQ(dados.DadosGerais.Governante().UF().Chave, QStringLiteral("35"));
    EXPECT_TRUE(arvore.DataChanged());
    // São Paulo is the one city of group 35.
    EXPECT_EQ(cidade->count(), 1);
    // Setting the state on the object must run the same filter as choosing it in the box: group 31
    // has two cities.
    dados.DadosGerais.Governante().SetUF({QStringLiteral("31"), QStringLiteral("MG")});
    EXPECT_EQ(uf->currentText(), QStringLiteral("MG"));
    EXPECT_EQ(cidade->count(), 2);
    dados.DadosGerais.Governante().SetCidade({QStringLiteral("3136702"), QStringLiteral("Juiz de Fora")});
    EXPECT_EQ(cidade->currentText(), QStringLiteral("Juiz de Fora"));

    // Clearing the object empties the frame.
    dados.DadosGerais.Limpa();
    EXPECT_TRUE(nome->text().isEmpty());
    EXPECT_EQ(cidade->currentIndex(), -1);
}

TEST_F(FrameDadosGerais, TotalsReceiptAndMemosFollowTheObject)
{
    auto *receita = frame->Valor(TCampoDadosGerais::ReceReal);
    receita->setFocus();
    // The last two digits typed are cents: 123456 is read as 1.234,56. With ten thousand units to
    // one, that is 12345600 units.
    QTest::keyClicks(receita, QStringLiteral("123456"));
    EXPECT_EQ(dados.DadosGerais.Valor(TCampoDadosGerais::ReceReal), TMoeda::DeUnidades(12345600));
    EXPECT_TRUE(arvore.DataChanged());
    dados.DadosGerais.SetValor(TCampoDadosGerais::DespPagaEdu, TMoeda::DeInteiro(1234567));
    EXPECT_EQ(frame->Valor(TCampoDadosGerais::DespPagaEdu)->text(), QStringLiteral("1.234.567,00"));

    auto *recibo = qobject_cast<TkvValor *>(frame->Controle(TCampoDadosGerais::NumeroReciboAnoAnterior));
    recibo->setFocus();
    QTest::keyClicks(recibo, QStringLiteral("4521"));
    EXPECT_EQ(dados.DadosGerais.NumeroReciboAnoAnterior(), QStringLiteral("4521"));
    // No receipt is an empty box, not a 0.
    dados.DadosGerais.SetNumeroReciboAnoAnterior(QString());
    EXPECT_TRUE(recibo->text().isEmpty());
    dados.DadosGerais.SetNumeroReciboAnoAnterior(QStringLiteral("12345678"));
    // Only the digits are compared, so the check does not depend on how the box groups them.
    EXPECT_EQ(ObtemSomenteDigitos(recibo->text()), QStringLiteral("12345678"));

    // Typing into a memo (not only clicking it) marks the declaration changed.
    auto *sem = qobject_cast<QPlainTextEdit *>(frame->Controle(TCampoDadosGerais::JustificativaSemBalanco));
    arvore.SetDataChanged(false);
    Digita(sem, QStringLiteral("Sem balanco"));
    EXPECT_EQ(dados.DadosGerais.JustificativaSemBalanco().Texto(), QStringLiteral("Sem balanco"));
    EXPECT_TRUE(arvore.DataChanged());
    // The object may hold CR LF line ends, but QPlainTextEdit separates lines with a single LF.
    dados.DadosGerais.SetJustificativaSemBalanco(TTextoMemo(QStringLiteral("a\r\nb")));
    EXPECT_EQ(sem->toPlainText(), QStringLiteral("a\nb"));
    // Beyond the limit nothing more is taken.
    dados.DadosGerais.SetJustificativaSemBalanco(TTextoMemo(QString(TDadosGerais::LimiteJustificativa, u'x')));
    sem->moveCursor(QTextCursor::End);
    QTest::keyClicks(sem, QStringLiteral("yz"));
    EXPECT_EQ(dados.DadosGerais.JustificativaSemBalanco().Texto().size(), TDadosGerais::LimiteJustificativa);
    // The size alone would also match if a typed letter had pushed out an x, so the content is
    // checked as well.
    EXPECT_FALSE(dados.DadosGerais.JustificativaSemBalanco().Texto().contains(u'y'));
}

TEST_F(FrameDadosGerais, RectifyingChoiceShowsTheJustification)
{
    QButtonGroup *grupo = frame->rdgDeclaracaoRetificadora();
    // isVisibleTo(frame) tells whether the panel would show if the frame did, whatever the state
    // of the window around it.
    EXPECT_FALSE(frame->panJustificativaRetificacao()->isVisibleTo(frame));
    EXPECT_EQ(grupo->checkedId(), -1);
    // The ids in the group are the values of the object's own constants, so checkedId can be
    // compared with them directly. -1 means no choice made.
    QTest::mouseClick(grupo->button(TDadosGerais::RetificadoraSim), Qt::LeftButton);
    EXPECT_EQ(dados.DadosGerais.DeclaracaoRetificadora(), TDadosGerais::RetificadoraSim);
    EXPECT_TRUE(frame->panJustificativaRetificacao()->isVisibleTo(frame));
    EXPECT_TRUE(arvore.DataChanged());
    dados.DadosGerais.SetDeclaracaoRetificadora(TDadosGerais::RetificadoraNao);
    EXPECT_EQ(grupo->checkedId(), TDadosGerais::RetificadoraNao);
    EXPECT_FALSE(frame->panJustificativaRetificacao()->isVisibleTo(frame));
    dados.DadosGerais.Limpa();
    // While a QButtonGroup is exclusive, Qt does not let its checked button be unchecked.
    // Returning to no choice therefore takes more than setChecked(false), and both buttons are
    // checked besides the id.
    EXPECT_EQ(grupo->checkedId(), -1);
    EXPECT_FALSE(grupo->button(0)->isChecked());
    EXPECT_FALSE(grupo->button(1)->isChecked());
}

// In bimester 3 the labels name the bimester and the budgeted boxes are hidden. Bimester 6 closes
// the year, so the labels name only the year, and the budgeted boxes appear for the next one, 2020
// + 1 = 2021. The second Initialize works on a live frame.
TEST_F(FrameDadosGerais, PeriodLabelsAndBudgetedBoxes)
{
    EXPECT_EQ(frame->Rotulo(TCampoDadosGerais::DespEmpe)->text(), QStringLiteral("Despesa Empenhada 3º Bimestre/2020:"));
    EXPECT_FALSE(frame->Valor(TCampoDadosGerais::DespOrca)->isVisibleTo(frame));
    TAnoPeriodo sexto(2020, 6, QStringLiteral("B"));
    frame->Initialize(sexto);
    EXPECT_EQ(frame->Rotulo(TCampoDadosGerais::DespEmpeEdu)->text(), QStringLiteral("Despesa Empenhada 2020:"));
    EXPECT_EQ(frame->Rotulo(TCampoDadosGerais::ReceOrca)->text(), QStringLiteral("Receita Orçada 2021:"));
    EXPECT_TRUE(frame->Valor(TCampoDadosGerais::ReceOrca)->isVisibleTo(frame));
}

TEST_F(FrameDadosGerais, CPFExitAndTheFieldToControlMap)
{
    TfrmResponsavel *contador = frame->Responsavel(3);
    EXPECT_TRUE(frame->SelecionaCampo(TCampoDadosGerais::ContadorGeral));
    EXPECT_EQ(frame->pgcResponsaveis()->currentWidget(), contador);
    auto *cpf = Em<QLineEdit>(contador, TCampoResponsavel::CPF);
    auto *nome = Em<QLineEdit>(contador, TCampoResponsavel::Nome);

    // An empty CPF box passes on leaving.
    MostraControle(cpf);
    // Moving the focus to another box is what runs the CPF check, so the CPF box must have it
    // first.
    nome->setFocus();
    EXPECT_TRUE(gravada.Textos().isEmpty());

    // The last digit is wrong. Weights 11 down to 2 over the first ten digits sum to 347, and 3470
    // mod 11 is 5, so the number should end in 5 and not 4.
    dados.DadosGerais.ContadorGeral().SetCPF(QStringLiteral("52998224724"));
    MostraControle(cpf);
    nome->setFocus();
    EXPECT_EQ(gravada.Textos(), QStringList{QStringLiteral("CPF inválido.")});
    // Runs the event loop briefly, so that a pending focus change is carried out before the check.
    QTest::qWait(20);
    EXPECT_EQ(QApplication::focusWidget(), cpf);

    // Every field has its control, on the right page.
    for (int c = 0; c <= int(TCampoDadosGerais::JustificativaSemBalanco); ++c) {
        const auto campo = TCampoDadosGerais(c);
        QWidget *controle = frame->Controle(campo);
        if (campo == TCampoDadosGerais::DeclaracaoRetificadora)
            continue;  // a group of buttons
        ASSERT_NE(controle, nullptr) << c;
        // The control's object name and NomeControle must agree, so renaming one means renaming
        // the other.
        EXPECT_EQ(controle->objectName(), TDadosGerais::NomeControle(campo));
    }
    EXPECT_TRUE(frame->SelecionaCampo(TCampoDadosGerais::DespLiquEdu));
    EXPECT_EQ(frame->pgcTotais()->currentIndex(), 2);
    EXPECT_EQ(frame->Controle(TCampoDadosGerais::Governante, TCampoResponsavel::Email)->objectName(),
              QStringLiteral("edtEmail"));
}

// Clearing the frame leaves it disabled until SetHabilitaComponentes(true). Declaring the data
// unavailable swaps the totals for the justification panel, and withdrawing that brings the totals
// back.
TEST_F(FrameDadosGerais, EnablingAndTheDeclarationOfUnavailability)
{
    auto *nome = frame->Controle(TCampoDadosGerais::Governante, TCampoResponsavel::Nome);
    frame->Limpa();
    EXPECT_FALSE(frame->HabilitaComponentes());
    EXPECT_FALSE(nome->isEnabled());
    EXPECT_FALSE(frame->Controle(TCampoDadosGerais::NumeroReciboAnoAnterior)->isEnabled());
    EXPECT_FALSE(frame->rdgDeclaracaoRetificadora()->button(0)->isEnabled());
    // The entity is shown, never typed.
    EXPECT_FALSE(frame->Controle(TCampoDadosGerais::UF)->isEnabled());
    frame->SetHabilitaComponentes(true);
    EXPECT_TRUE(nome->isEnabled());
    EXPECT_TRUE(frame->Controle(TCampoDadosGerais::DespOrcaEdu)->isEnabled());

    EXPECT_FALSE(frame->panJustificativaSemBalanco()->isVisibleTo(frame));
    frame->SetIndisponibilidade(true);
    EXPECT_TRUE(frame->panJustificativaSemBalanco()->isVisibleTo(frame));
    EXPECT_EQ(frame->pgcDadosContato()->tabText(0), QStringLiteral("Administração Consolidada"));
    EXPECT_FALSE(frame->Valor(TCampoDadosGerais::ReceReal)->isVisibleTo(frame));
    frame->SetIndisponibilidade(false);
    EXPECT_EQ(frame->pgcDadosContato()->count(), 1);
    EXPECT_TRUE(frame->Valor(TCampoDadosGerais::ReceReal)->isVisibleTo(frame));

    // A person frame whose city lookup has no list: filtering does nothing.
    TDadosResponsavel avulso;
    TfrmResponsavel semLista(avulso);
    semLista.FiltraMunicipio(QStringLiteral("31"));
    EXPECT_TRUE(semLista.dblCidade()->Filtro().isEmpty());
}

// ItensLookup has to move through the records to read them, so it must restore the position it
// found. The second half feeds the result to a box and changes list, group and value in turn.
TEST(ItensLookup, ReadsTheReferenceTableAndPutsTheCursorBack)
{
    TTabela t(QStringLiteral("cdsMunicipio"));
    t.AddField({QStringLiteral("COD_MUNI"), TTipoCampo::Inteiro4});
    t.AddField({QStringLiteral("NOM_MUNI"), TTipoCampo::Texto, 60});
    t.AddField({QStringLiteral("COD_UF"), TTipoCampo::Inteiro4});
    t.CreateDataSet();
    // The rows follow neither code nor name order, so the checks on positions 1 and 2 also prove
    // that the items keep the table's order.
    const struct { int muni; const char *nome; int uf; } linhas[] = {
        {3106200, "Belo Horizonte", 31}, {3550308, "São Paulo", 35}, {3136702, "Juiz de Fora", 31}};
    for (const auto &l : linhas) {
        t.Append();
        t.FieldByName(QStringLiteral("COD_MUNI")).SetInteger(l.muni);
        t.FieldByName(QStringLiteral("NOM_MUNI")).SetString(QString::fromUtf8(l.nome));
        t.FieldByName(QStringLiteral("COD_UF")).SetInteger(l.uf);
    }
    // A middle record: a walk that stopped at either end would be noticed.
    t.SetRecNo(2);
    const auto itens = ItensLookup(t, QStringLiteral("COD_MUNI"), QStringLiteral("NOM_MUNI"), QStringLiteral("COD_UF"));
    ASSERT_EQ(itens.size(), 3);
    EXPECT_EQ(itens[1].Texto, QStringLiteral("São Paulo"));
    EXPECT_EQ(itens[2].Chave, QStringLiteral("3136702"));
    EXPECT_EQ(itens[0].Grupo, QStringLiteral("31"));
    EXPECT_EQ(t.RecNo(), 2);

    TLookupCombo cidades;
    cidades.SetItens(itens);
    cidades.Filtra(QStringLiteral("31"));
    EXPECT_EQ(cidades.count(), 2);
    // A value outside the filter still shows its text.
    cidades.SetValor({QStringLiteral("3550308"), QStringLiteral("São Paulo")});
    EXPECT_EQ(cidades.currentIndex(), -1);
    EXPECT_EQ(cidades.placeholderText(), QStringLiteral("São Paulo"));

    // The box follows every change of its list or group, also when the list
    // is given again or changes without changing size.
    cidades.SetValor({QStringLiteral("3136702"), QStringLiteral("Juiz de Fora")});
    cidades.SetItens(itens);
    EXPECT_EQ(cidades.count(), 2);
    EXPECT_EQ(cidades.currentText(), QStringLiteral("Juiz de Fora"));
    EXPECT_EQ(cidades.itemData(cidades.currentIndex()).toString(), QStringLiteral("3136702"));
    auto renomeados = itens;
    renomeados[2].Texto = QStringLiteral("Juiz de Fora (MG)");
    // Same number of items and same keys, only one text differs, so comparing sizes would miss the
    // change.
    cidades.SetItens(renomeados);
    // The filter 31 keeps items 0 and 2 of the list, so the renamed item 2 is entry 1 of the box.
    EXPECT_EQ(cidades.itemText(1), QStringLiteral("Juiz de Fora (MG)"));
    // An empty group means no filter, and the three cities return.
    cidades.Filtra(QString());
    EXPECT_EQ(cidades.count(), 3);
    cidades.Filtra(QStringLiteral("35"));
    ASSERT_EQ(cidades.count(), 1);
    EXPECT_EQ(cidades.itemText(0), QStringLiteral("São Paulo"));
    // The entries vanish while the group stays 35. Filtering by the same group again must refill
    // the box, not return early because the group is unchanged.
    cidades.clear();
    cidades.Filtra(QStringLiteral("35"));
    EXPECT_EQ(cidades.count(), 1);
}
