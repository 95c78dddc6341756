/*
 * Drives the file dialogs and the replace question through real mouse and key events. Execute
 * blocks while its dialog is open, so a test first arms a timer with the user's steps and then
 * calls Execute: expectations inside the steps see the open dialog, those after the call see what
 * it returned. Messages go to a recorder, which also hands out answers queued beforehand.
 * Declaration files are written to a temporary folder that belongs to one test.
 */
#include "files/ui/frmIncorporacaoDados.h"
#include "files/ui/frmNovoArquivo.h"
#include "files/ui/frmSelecaoArquivos.h"

#include "common/Interacao.h"
#include "common/Utils.h"

#include "support/DeclaracaoTeste.h"
#include "common/ui/support/Captura.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace DeclaracaoTeste;

namespace {

// Runs `acao` once the dialog is shown modally.
void QuandoVisivel(QDialog *d, std::function<void()> acao)
{
    // Polls every 5 ms because the dialog does not exist as a modal window until Execute gets
    // there, and Execute may read files first. Must be called before Execute, as nothing after it
    // runs until the dialog closes.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [d, timer, acao] {
        if (QApplication::activeModalWidget() != d || !d->isVisible())
            return;
        // Stopped before the steps run: clicks and pictures can process events, and a live timer
        // would start the same steps again. deleteLater is needed because this code runs inside
        // the timer's own signal.
        timer->stop();
        timer->deleteLater();
        acao();
        // Steps that leave the dialog open would keep Execute from returning. That includes a
        // failed ASSERT, which leaves only the lambda and not the test, so the dialog is rejected
        // here.
        if (d->isVisible())
            d->reject();
    });
    timer->start();
}

void Enter(QWidget *w)
{
    // The key goes to w itself; in a dialog, a Return that the widget does not use presses the
    // default button if that is enabled.
    QTest::keyClick(w, Qt::Key_Return);
}

// interacao must be declared before instalada, which holds it by reference and is destroyed first.
// DeclaracaoIndisponibilidade is global, so it is put back after each test and cannot leak into
// the next one.
struct DialogosTeste : ::testing::Test {
    TInteracaoGravada interacao;
    TInteracaoInstalada instalada{interacao};
    QTemporaryDir dir;
    void TearDown() override { DeclaracaoIndisponibilidade = false; }
};

// Fixed states and municipalities in place of the real lookup. Code 31 gives two municipalities
// and any other code gives one, so changing the state visibly changes the second list.
TFontesLookup Fontes()
{
    TFontesLookup f;
    f.UFs = [] { return std::vector<TOpcaoLookup>{{31, QStringLiteral("Minas Gerais")}, {35, QStringLiteral("São Paulo")}}; };
    f.Municipios = [](int uf) {
        if (uf == 31)
            return std::vector<TOpcaoLookup>{{310620, QStringLiteral("Belo Horizonte")}, {317130, QStringLiteral("Sabará")}};
        return std::vector<TOpcaoLookup>{{355030, QStringLiteral("São Paulo")}};
    };
    return f;
}

}  // namespace

TEST_F(DialogosTeste, IncorporationOkFollowsTheBoxes)
{
    TfrmIncorporacaoDados f;
    bool r = true;
    QuandoVisivel(&f, [&] {
        Captura(&f, "incorporacao");
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Incorporar dados"));
        EXPECT_FALSE(f.btnOk()->isEnabled());
        Enter(&f);  // the disabled default button does nothing
        EXPECT_TRUE(f.isVisible());
        QTest::mouseClick(f.Caixa(0), Qt::LeftButton);
        EXPECT_TRUE(f.btnOk()->isEnabled());
        // The button follows what is ticked now, not whether something was ever ticked: clearing
        // the only box disables it again.
        QTest::mouseClick(f.Caixa(0), Qt::LeftButton);
        EXPECT_FALSE(f.btnOk()->isEnabled());
        EXPECT_EQ(f.Caixa(3)->text(), QStringLiteral("Demonstrativo da Função Educação"));
        // Box 3 is the one that sets PastaDespConsolSubfuncao. Box 0 was ticked and unticked
        // before, so PastaReceitaDireta has to come back false.
        QTest::mouseClick(f.Caixa(3), Qt::LeftButton);
        Enter(&f);
        EXPECT_FALSE(f.isVisible());
    });
    r = f.Execute();
    EXPECT_TRUE(r);
    EXPECT_TRUE(f.SelecaoPastas().PastaDespConsolSubfuncao);
    EXPECT_FALSE(f.SelecaoPastas().PastaReceitaDireta);

    // Cancel returns false whatever is ticked and keeps the selection.
    TfrmIncorporacaoDados g;
    QuandoVisivel(&g, [&] {
        QTest::mouseClick(g.Caixa(0), Qt::LeftButton);
        QTest::mouseClick(g.btnCancelar(), Qt::LeftButton);
    });
    EXPECT_FALSE(g.Execute());
    EXPECT_FALSE(g.SelecaoPastas().PastaReceitaDireta);
}

TEST_F(DialogosTeste, SelectionListsTheGoodFilesAndSaysWhatWasSkipped)
{
    const QString d = dir.path() + u'/';
    // Six files, three of them good: both bimesters and a copy of the first under another name.
    // The others are of another year, cut short, or of a different root element, and must be named
    // in the message instead of the list.
    ASSERT_TRUE(Grava(d + QStringLiteral("M317130_2020_1.xml"), Xml(317130, QStringLiteral("Sabará"), QStringLiteral("MG"), 2020, 1)));
    ASSERT_TRUE(Grava(d + QStringLiteral("M317130_2020_2.xml"), Xml(317130, QStringLiteral("Sabará"), QStringLiteral("MG"), 2020, 2)));
    ASSERT_TRUE(Grava(d + QStringLiteral("copia.xml"), Xml(317130, QStringLiteral("Sabará"), QStringLiteral("MG"), 2020, 1)));
    ASSERT_TRUE(Grava(d + QStringLiteral("2019.xml"), Xml(317130, QStringLiteral("Sabará"), QStringLiteral("MG"), 2019, 1)));
    ASSERT_TRUE(Grava(d + QStringLiteral("quebrado.xml"), "<Orvak><Configuracao>"));
    ASSERT_TRUE(Grava(d + QStringLiteral("planilha.xml"), "<Workbook/>"));
    TfrmSelecaoArquivos f;
    std::vector<TArquivo> escolhidos;
    QuandoVisivel(&f, [&] {
        Captura(&f, "selecao_arquivos");
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Seleção de arquivos"));
        QListWidget *l = f.Lista();
        ASSERT_EQ(l->count(), 3);
        // The copy comes first because the names are not ordered by raw character codes, where the
        // capital M would precede the small c.
        EXPECT_EQ(l->item(0)->text(), QStringLiteral("Sabará - MG (copia.xml)"));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(l->item(i)->checkState(), Qt::Checked);
        // Ticking the first bimester's file unticks its copy only.
        l->item(1)->setCheckState(Qt::Unchecked);
        // Items 0 and 1 both hold the first bimester. All three items start checked, the copy
        // included, so duplicates are resolved when one is ticked and not when the list is filled.
        // Item 1 is unticked first because only a change of state triggers this.
        l->item(1)->setCheckState(Qt::Checked);
        EXPECT_EQ(l->item(0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(l->item(2)->checkState(), Qt::Checked);
        l->item(1)->setCheckState(Qt::Unchecked);
        l->item(2)->setCheckState(Qt::Unchecked);
        // With nothing checked OK is disabled, and Return must not get round it.
        EXPECT_FALSE(f.btnOk()->isEnabled());
        Enter(&f);
        EXPECT_TRUE(f.isVisible());
        l->item(2)->setCheckState(Qt::Checked);
        ASSERT_TRUE(f.btnOk()->isEnabled());
        QTest::mouseClick(f.btnOk(), Qt::LeftButton);
    });
    EXPECT_TRUE(f.Execute(d, u'M', 2020, escolhidos));
    // One message names all the skipped files together, whatever the reason for each.
    EXPECT_EQ(interacao.Textos(), QStringList{QStringLiteral("Não foi possível abrir o(s) seguinte(s) arquivo(s): 2019.xml, "
                                                             "planilha.xml, quebrado.xml.")});
    ASSERT_EQ(escolhidos.size(), 1u);
    EXPECT_EQ(escolhidos[0].Caminho(), d + QStringLiteral("M317130_2020_2.xml"));
}

TEST_F(DialogosTeste, ReplaceQuestionOffersTheFiveAnswers)
{
    TdtmCopiaSeguranca dtm;
    const struct {
        const char *botao;
        TRespostaSubstituicao resposta;
    } casos[] = {{"&Sim", TRespostaSubstituicao::rsSim},
                 {"&Não", TRespostaSubstituicao::rsNao},
                 {"&Cancelar", TRespostaSubstituicao::rsCancelar},
                 {"Não para t&odos", TRespostaSubstituicao::rsNaoParaTodos},
                 {"Sim para &todos", TRespostaSubstituicao::rsSimParaTodos}};
    for (const auto &c : casos) {
        // QuandoVisivel needs the dialog beforehand, but this box is created inside
        // PerguntaSubstituicao, so the timer looks for whichever message box is active. Capturing
        // c by reference works because the call below blocks until the box closes, within the same
        // pass of the loop.
        auto *timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, &c] {
            auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!caixa || !caixa->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            EXPECT_EQ(caixa->windowTitle(), QStringLiteral("Confirmação"));
            EXPECT_EQ(caixa->text(), QStringLiteral("O arquivo x já existe. Deseja substituí-lo?"));
            EXPECT_EQ(caixa->buttons().size(), 5);
            // The label must match exactly, its & included, since this click is what closes the
            // box and lets the call return.
            for (QAbstractButton *b : caixa->buttons())
                if (b->text() == QString::fromUtf8(c.botao))
                    b->click();
        });
        timer->start();
        EXPECT_EQ(dtm.PerguntaSubstituicao(QStringLiteral("O arquivo x já existe. Deseja substituí-lo?")), c.resposta) << c.botao;
    }
}

TEST_F(DialogosTeste, NewDeclarationWalkedAsAUser)
{
    // With the first bimester already in the folder, choosing Sabará must propose the second,
    // although Execute below is given bimester 1.
    ASSERT_TRUE(Grava(dir.filePath(QStringLiteral("M317130_2020_1.xml")), Xml(317130, QStringLiteral("Sabará"), QStringLiteral("MG"), 2020, 1)));
    TfrmNovoArquivo f(Fontes());
    // Queued for the two confirmations in the order they come: No to the first, which clears the
    // choice, and Yes to the second, which closes the dialog.
    interacao.Responde(TResultadoModal::mrNao);
    interacao.Responde(TResultadoModal::mrSim);
    QuandoVisivel(&f, [&] {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Novo"));
        EXPECT_EQ(f.width(), 465);
        Captura(&f, "novo_tipo");
        EXPECT_TRUE(f.rbtDeclaracaoInformacoes()->isChecked());
        // Clicking the ticked option's text unticks it; the other text ticks its own.
        QTest::mouseClick(f.lblDeclaracaoInformacoes(), Qt::LeftButton);
        EXPECT_FALSE(f.rbtDeclaracaoInformacoes()->isChecked());
        EXPECT_FALSE(f.rbtSemBalanco()->isChecked());
        QTest::mouseClick(f.lblSemBalanco(), Qt::LeftButton);
        EXPECT_TRUE(f.rbtSemBalanco()->isChecked());
        QTest::mouseClick(f.rbtDeclaracaoInformacoes(), Qt::LeftButton);
        EXPECT_TRUE(f.rbtDeclaracaoInformacoes()->isChecked());
        EXPECT_FALSE(f.rbtSemBalanco()->isChecked());
        QTest::mouseClick(f.btnProximo(), Qt::LeftButton);
        EXPECT_EQ(f.Paginas()->currentIndex(), 1);
        EXPECT_FALSE(f.cbxMunicipio()->isEnabled());
        EXPECT_FALSE(f.cbxPeriodo()->isEnabled());
        EXPECT_TRUE(f.cbxPeriodo()->isVisibleTo(&f));

        QTest::mouseClick(f.btnOk(), Qt::LeftButton);
        // value(0) gives an empty string when no message was recorded, so a missing warning fails
        // the comparison instead of stopping the test.
        EXPECT_EQ(interacao.Textos().value(0), QStringLiteral("Preencha o campo \"UF\"."));
        EXPECT_EQ(f.focusWidget(), f.cbxUF());
        // Index 0 is the blank entry, so 1 is Minas Gerais. Its two municipalities and their own
        // blank make the count of 3, and index 2 is Sabará.
        f.cbxUF()->setCurrentIndex(1);
        ASSERT_TRUE(f.cbxMunicipio()->isEnabled());
        ASSERT_EQ(f.cbxMunicipio()->count(), 3);
        Enter(f.cbxUF());
        EXPECT_EQ(interacao.Textos().value(1), QStringLiteral("Preencha o campo \"Município\"."));
        EXPECT_TRUE(f.isVisible());
        f.cbxMunicipio()->setCurrentIndex(2);
        EXPECT_EQ(f.cbxPeriodo()->currentText(), QStringLiteral("2º Bimestre"));
        Captura(&f, "novo_identificacao");
        // Another state clears the municipality.
        f.cbxUF()->setCurrentIndex(2);
        EXPECT_EQ(f.cbxMunicipio()->currentIndex(), 0);
        EXPECT_EQ(f.cbxPeriodo()->currentIndex(), 0);
        f.cbxUF()->setCurrentIndex(1);
        f.cbxMunicipio()->setCurrentIndex(2);
        // No clears the choice; Yes closes.
        QTest::mouseClick(f.btnOk(), Qt::LeftButton);
        EXPECT_EQ(f.cbxUF()->currentIndex(), 0);
        EXPECT_FALSE(f.cbxMunicipio()->isEnabled());
        EXPECT_TRUE(f.isVisible());
        f.cbxUF()->setCurrentIndex(1);
        f.cbxMunicipio()->setCurrentIndex(2);
        QTest::mouseClick(f.btnOk(), Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    });
    ASSERT_TRUE(f.Execute(dir.path(), TAnoPeriodo(2020, 1, QStringLiteral("B"))));
    // The choices are read after the dialog has closed, so it must keep them: 31 and 317130 from
    // the lookup, period 2 from the files found.
    EXPECT_EQ(f.CodigoUF(), 31);
    EXPECT_EQ(f.CodigoMunicipio(), 317130);
    EXPECT_EQ(f.Periodo(), 2);
    EXPECT_EQ(f.Ano(), 2020);
    EXPECT_EQ(f.Opcao(), TTipoDeclaracao::tdDeclaracaoDados);
}

TEST_F(DialogosTeste, NewDeclarationWithEveryBimesterSaysSo)
{
    // The six files have the same empty content, so only their names can tell which bimesters are
    // taken.
    for (int b = 1; b <= 6; ++b)
        ASSERT_TRUE(Grava(dir.filePath(QStringLiteral("M317130_2020_%1.xml").arg(b)), "<Orvak/>"));
    TfrmNovoArquivo f(Fontes());
    QuandoVisivel(&f, [&] {
        QTest::mouseClick(f.btnProximo(), Qt::LeftButton);
        f.cbxUF()->setCurrentIndex(1);
        f.cbxMunicipio()->setCurrentIndex(2);
        EXPECT_EQ(f.cbxPeriodo()->currentIndex(), 0);
        QTest::mouseClick(f.btnOk(), Qt::LeftButton);
        // With no bimester to create OK does not close the dialog; QuandoVisivel then rejects it,
        // which is why Execute returns false.
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_FALSE(f.Execute(dir.path(), TAnoPeriodo(2020, 1, QStringLiteral("B"))));
    // The list holds a single text: choosing the municipality and then pressing OK must not report
    // the same thing twice.
    EXPECT_EQ(interacao.Textos(), QStringList{QStringLiteral("Já existem arquivos dos seis bimestres de Sabará. Não há bimestre a criar.")});
}
