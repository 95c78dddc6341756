/*
 * Checks a message box built from a TPergunta: its title, captions, results, keys, tick box and
 * size. Executa blocks while the box is open, so a test first registers a lambda with QuandoModal
 * and then calls Executa, which returns once the lambda has pressed something. What the lambda
 * sees is kept in locals and checked afterwards. Tests that look only at captions or widths build
 * the box without running it.
 */
#include "common/ui/CaixaMensagem.h"

#include "support/Modal.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Makes the question the tests start from. Fields not set here, such as BotaoPadrao and ComMarcar,
// keep the values TPergunta starts with, and a test that needs them sets them on the returned
// object.
TPergunta Pergunta(TTipoDialogo tipo, TBotoes botoes, bool traduzir = true)
{
    TPergunta p;
    p.Mensagem = "Deseja salvar as alterações realizadas?";
    p.Tipo = tipo;
    p.Botoes = botoes;
    p.Traduzir = traduzir;
    return p;
}
}  // namespace

TEST(CaixaMensagem, TitulosPorTipo)
{
    struct Caso { TTipoDialogo tipo; const char *titulo; };
    const Caso casos[] = {
        {TTipoDialogo::mtConfirmacao, "Confirmação"}, {TTipoDialogo::mtAviso, "Aviso"},
        {TTipoDialogo::mtErro, "Erro"}, {TTipoDialogo::mtInformacao, "Informação"},
    };
    for (const auto &c : casos) {
        TCaixaMensagem caixa(Pergunta(c.tipo, TBotao::mbOK));
        EXPECT_EQ(caixa.windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(caixa.Texto()->text(), "Deseja salvar as alterações realizadas?");
    }
    TCaixaMensagem naoTraduzida(Pergunta(TTipoDialogo::mtErro, TBotao::mbOK, false));
    // Only the difference is fixed: with Traduzir off the same type must not give the translated
    // title, whatever else it gives.
    EXPECT_NE(naoTraduzida.windowTitle(), "Erro");
}

TEST(CaixaMensagem, RotulosDosBotoesPresentes)
{
    TCaixaMensagem simNao(Pergunta(TTipoDialogo::mtConfirmacao, TBotao::mbSim | TBotao::mbNao));
    // ASSERT leaves the test on failure, which keeps the next line from dereferencing a null
    // button.
    ASSERT_TRUE(simNao.Botao(TBotao::mbSim));
    EXPECT_EQ(simNao.Botao(TBotao::mbSim)->text(), "&Sim");
    EXPECT_EQ(simNao.Botao(TBotao::mbNao)->text(), "&Não");
    // A button that was not asked for does not exist at all, rather than being hidden; the count
    // of two push buttons confirms it.
    EXPECT_EQ(simNao.Botao(TBotao::mbCancelar), nullptr);
    EXPECT_EQ(simNao.findChildren<QPushButton *>().size(), 2);
    EXPECT_EQ(simNao.CaixaMarcar(), nullptr);

    const TBotoes todos = TBotao::mbSim | TBotao::mbNao | TBotao::mbCancelar | TBotao::mbAbortar
                          | TBotao::mbRepetir | TBotao::mbIgnorar | TBotao::mbTodos | TBotao::mbAjuda;
    TCaixaMensagem caixa(Pergunta(TTipoDialogo::mtAviso, todos));
    struct Caso { TBotao botao; const char *rotulo; };
    // The & marks the shortcut letter. Ajuda uses j, which leaves A to Abortar, so the eight
    // letters stay distinct when all these buttons share one box.
    const Caso casos[] = {
        {TBotao::mbSim, "&Sim"}, {TBotao::mbNao, "&Não"}, {TBotao::mbCancelar, "&Cancelar"},
        {TBotao::mbAbortar, "&Abortar"}, {TBotao::mbRepetir, "&Repetir"}, {TBotao::mbIgnorar, "&Ignorar"},
        {TBotao::mbTodos, "&Todos"}, {TBotao::mbAjuda, "A&juda"},
    };
    for (const auto &c : casos) {
        ASSERT_TRUE(caixa.Botao(c.botao)) << c.rotulo;
        EXPECT_EQ(caixa.Botao(c.botao)->text(), QString::fromUtf8(c.rotulo));
    }
}

TEST(CaixaMensagem, DevolveOBotaoPressionado)
{
    struct Caso { TBotao botao; TResultadoModal resultado; };
    const Caso casos[] = {
        {TBotao::mbSim, TResultadoModal::mrSim}, {TBotao::mbNao, TResultadoModal::mrNao},
        {TBotao::mbCancelar, TResultadoModal::mrCancelar},
    };
    for (const auto &c : casos) {
        // A new box for each case, so that a result can't be left over from the previous run.
        TCaixaMensagem caixa(Pergunta(TTipoDialogo::mtConfirmacao,
                                      TBotao::mbSim | TBotao::mbNao | TBotao::mbCancelar));
        QAbstractButton *b = caixa.Botao(c.botao);
        QuandoModal([b](QWidget *) { QTest::mouseClick(b, Qt::LeftButton); });
        EXPECT_EQ(caixa.Executa(), c.resultado);
    }
}

TEST(CaixaMensagem, EnterAtendeOPadraoEEscOCancelar)
{
    TPergunta p = Pergunta(TTipoDialogo::mtConfirmacao, TBotao::mbSim | TBotao::mbNao | TBotao::mbCancelar);
    // No is neither the first button listed nor the cancel one, so Enter answering mrNao points to
    // BotaoPadrao being followed.
    p.BotaoPadrao = TResultadoModal::mrNao;
    {
        TCaixaMensagem caixa(p);
        // The key goes to the focused child when there is one, as a real key press would; the
        // window itself is the fallback.
        QuandoModal([](QWidget *w) { QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return); });
        EXPECT_EQ(caixa.Executa(), TResultadoModal::mrNao);
    }
    {
        TCaixaMensagem caixa(p);
        QuandoModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        EXPECT_EQ(caixa.Executa(), TResultadoModal::mrCancelar);
    }
    {
        // Enter answers the button the user moved the focus to
        TCaixaMensagem caixa(p);
        QuandoModal([&caixa](QWidget *) {
            caixa.Botao(TBotao::mbCancelar)->setFocus();
            QTest::keyClick(caixa.Botao(TBotao::mbCancelar), Qt::Key_Return);
        });
        EXPECT_EQ(caixa.Executa(), TResultadoModal::mrCancelar);
    }
    {
        // without a cancel button Esc answers No
        TCaixaMensagem caixa(Pergunta(TTipoDialogo::mtConfirmacao, TBotao::mbSim | TBotao::mbNao));
        QuandoModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        EXPECT_EQ(caixa.Executa(), TResultadoModal::mrNao);
    }
}

TEST(CaixaMensagem, CaixaDeMarcarChamaOProcedimento)
{
    for (bool marcar : {true, false}) {
        // Declared inside the loop so the count restarts, and before the box so it outlives the
        // callback that holds a reference to it.
        int chamadas = 0;
        TPergunta p = Pergunta(TTipoDialogo::mtInformacao, TBotao::mbOK);
        p.ComMarcar = true;
        p.TextoMarcar = "Não exibir novamente";
        p.AoMarcar = [&] { ++chamadas; };
        TCaixaMensagem caixa(p);
        ASSERT_TRUE(caixa.CaixaMarcar());
        EXPECT_EQ(caixa.CaixaMarcar()->text(), "Não exibir novamente");
        QuandoModal([&caixa, marcar](QWidget *) {
            caixa.CaixaMarcar()->setChecked(marcar);
            caixa.Botao(TBotao::mbOK)->click();
        });
        EXPECT_EQ(caixa.Executa(), TResultadoModal::mrOK);
        // The exact count matters: a callback run both on the tick and again on closing would give
        // 2.
        EXPECT_EQ(chamadas, marcar ? 1 : 0);
    }
}

TEST(CaixaMensagem, InteracaoJanelasAtendeALogica)
{
    TInteracaoJanelas janelas;
    // Declared after janelas, so it is destroyed first, while the object it refers to still
    // exists.
    TInteracaoInstalada instalada(janelas);
    QString titulo;
    QuandoModal([&titulo](QWidget *w) {
        // The box is created inside MostraMensagemErro and is out of reach once that returns, so
        // the title is copied out before the click. The cast below is unchecked and relies on the
        // modal widget being a TCaixaMensagem.
        titulo = w->windowTitle();
        static_cast<TCaixaMensagem *>(w)->Botao(TBotao::mbOK)->click();
    });
    MostraMensagemErro("Falhou.");
    EXPECT_EQ(titulo, "Erro");

    QuandoModal([](QWidget *w) { static_cast<TCaixaMensagem *>(w)->Botao(TBotao::mbSim)->click(); });
    // The default is No but Yes is clicked, so mrSim shows that the click decides and not the
    // default.
    EXPECT_EQ(MostraConfirmacao("Continuar?", TBotao::mbSim | TBotao::mbNao, TResultadoModal::mrNao),
              TResultadoModal::mrSim);
}

TEST(CaixaMensagem, TextoLongoQuebraNumaLarguraLegivel)
{
    TPergunta p = Pergunta(TTipoDialogo::mtErro, TBotao::mbOK);
    p.Mensagem = QString("O arquivo de declaração não pôde ser lido. ").repeated(6);
    TCaixaMensagem longa(p);
    // The width the message would take on a single line. The bound below is the smaller of this
    // and 400: a 1500 pixel line requires 400, while a 350 pixel line would require just 350.
    const int larguraLinha = longa.Texto()->fontMetrics().horizontalAdvance(p.Mensagem);
    EXPECT_GE(longa.width(), std::min(larguraLinha, 400));
    // a short text keeps a small box
    TCaixaMensagem curta(Pergunta(TTipoDialogo::mtErro, TBotao::mbOK));
    EXPECT_LT(curta.width(), longa.width());
}

TEST(CaixaMensagem, TextoMaisAltoQueATelaRolaECabeNela)
{
    QStringList linhas;
    for (int i = 1; i <= 120; ++i)
        linhas << QString("Regra %1: o valor informado difere do calculado.").arg(i);
    TPergunta p = Pergunta(TTipoDialogo::mtAviso, TBotao::mbSim | TBotao::mbNao);
    p.Mensagem = linhas.join(u'\n');
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    // Precondition of the test: the lines must be taller than the screen. At 15 pixels each they
    // take 1800; on a screen higher than that the test stops here, since nothing would need to
    // scroll.
    ASSERT_GT(120 * QFontMetrics(QApplication::font()).height(), tela.height());
    // All start false, so the checks after Executa fail if the lambda doesn't run.
    bool coube = false, rola = false, ultimaLinhaAlcancavel = false;
    QuandoModal([&](QWidget *w) {
        auto *caixa = static_cast<TCaixaMensagem *>(w);
        // Measured while the box is open, when its position and size are real; frameGeometry
        // includes the title bar and borders.
        coube = tela.contains(caixa->frameGeometry());
        for (TBotao b : {TBotao::mbSim, TBotao::mbNao}) {
            QWidget *botao = caixa->Botao(b);
            // A button's position is relative to its parent, so it is mapped to the screen before
            // the comparison. The && keeps an earlier failure.
            coube = coube && tela.contains(QRect(botao->mapToGlobal(QPoint(0, 0)), botao->size()));
        }
        QScrollBar *barra = caixa->RolagemTexto()->verticalScrollBar();
        rola = barra->isVisible() && barra->maximum() > 0;
        barra->setValue(barra->maximum());
        const QWidget *texto = caixa->Texto();
        // With the bar at its end, the bottom edge of the text must lie within the viewport. A
        // text 1800 high in a viewport of 600 scrolls by 1200, which puts its bottom at 600, just
        // visible.
        ultimaLinhaAlcancavel = texto->mapTo(caixa->RolagemTexto()->viewport(), QPoint(0, texto->height())).y()
                                <= caixa->RolagemTexto()->viewport()->height();
        caixa->Botao(TBotao::mbNao)->click();
    });
    TCaixaMensagem caixa(p);
    EXPECT_EQ(caixa.Executa(), TResultadoModal::mrNao);
    EXPECT_TRUE(coube);
    EXPECT_TRUE(rola);
    EXPECT_TRUE(ultimaLinhaAlcancavel);

    // a short text shows whole, without a scroll bar
    TCaixaMensagem curta(Pergunta(TTipoDialogo::mtErro, TBotao::mbOK));
    // Shown without blocking, so that the layout settles the sizes the next two checks read.
    curta.show();
    EXPECT_EQ(curta.RolagemTexto()->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(curta.RolagemTexto()->height(), curta.Texto()->sizeHint().height());
}
