/*
 * Drives the findings dialog against a fake controller that adds a listed set of findings instead
 * of checking data. The dialog's Execute runs the controller behind a modal wait window, then
 * shows a box, the dialog or nothing. As Execute blocks while the dialog is open, the fixture uses
 * a timer to act on it from inside its event loop. Controller, read marks and tree belong to the
 * fixture, so they outlive each dialog and can be checked after it closes.
 */
#include "validation/ui/Criticas.h"

#include "common/Excecoes.h"
#include "common/Interacao.h"
#include "common/Tipos.h"
#include "common/ui/Espera.h"
#include "common/ui/NumberEdit.h"
#include "common/ui/PreviewReport.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "validation/ControleCriticas.h"
#include "validation/UClsControleLeituraCriticas.h"
#include "validation/ui/Critica.h"

#include "support/Mensagens.h"
#include "support/Modal.h"
#include "common/ui/support/Captura.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A controller whose run yields the findings the test lists, letting events
// through after each one as the real run does.
class TControleFalso : public TControleCriticas {
public:
    // The two flags are independent, because a finding may be clickable without having a target to
    // go to.
    struct TFalha {
        int Grupo;
        int Codigo;
        int Condicao;
        TCriticaStatus Status;
        bool Clicavel = false;
        bool ComAlvo = false;
    };
    std::vector<TFalha> Falhas;
    // Set by SetUp once the tree has nodes; it is read only for findings with ComAlvo.
    TNodo *Alvo = nullptr;
    // Runs once, from inside the run's first message pump.
    std::function<void()> DuranteExecucao;
    bool Levanta = false;
    int Execucoes = 0;

    bool Execute(TArvore *arvore, TValoresCalculados *valores) override
    {
        ++Execucoes;
        IniciaExecucao(arvore, valores);
        // Each run adds this one pay finding whatever Falhas holds, so the list handed to the tree
        // is never empty after a run.
        TCriticaRemuneracao r;
        r.NumeroCritica = 900;
        r.NumeroCondicao = 5;
        ListaCriticasRemuneracao().Adiciona(r);
        for (const TFalha &f : Falhas) {
            auto c = std::make_unique<TCritica>(ControleLeituraCriticas);
            c->Codigo = f.Codigo;
            c->NumeroCondicao = f.Condicao;
            c->Status = f.Status;
            c->Titulo = QStringLiteral("Regra %1").arg(f.Codigo);
            c->Texto = QStringLiteral("Explicação da regra %1.%2").arg(f.Codigo).arg(f.Condicao);
            c->Clicavel = f.Clicavel;
            if (f.ComAlvo)
                c->TargetFocus = TTarget::DoNodo(Alvo);
            Grupo(f.Grupo)->Adiciona(std::move(c));
            // The callback is optional: the dialog sets it for the run, and it is empty at other
            // times.
            if (ProcessaMensagens)
                ProcessaMensagens();
            if (DuranteExecucao) {
                // Moved out and cleared before the call, so the action cannot start a second time
                // if it lets events through or when the next finding is added.
                auto acao = std::move(DuranteExecucao);
                DuranteExecucao = {};
                acao();
            }
        }
        // Thrown after all findings are added, so the dialog has to cope with a failure that
        // leaves filled groups behind.
        if (Levanta)
            throw EErro(QStringLiteral("Falha na verificação."));
        // A cancelled run still adds every listed finding; only the result tells the dialog to
        // discard them.
        return !Interrompida();
    }
};

struct CriticasTeste : ::testing::Test {
    TInteracaoGravada interacao;
    TInteracaoInstalada instalada{interacao};
    TConfiguracaoSistema config{2020, 1, QStringLiteral("B"), QStringLiteral("M")};
    TMetadadosPastaMemoria loja;
    TArvore arvore;
    TClsControleLeituraCriticas marcas;
    TControleFalso controle;
    QWidget principal;

    void SetUp() override
    {
        arvore.ConfiguracaoSistema = &config;
        arvore.SetMetadados(&loja);
        arvore.Inicializa(2020, 1, QStringLiteral("M"));
        arvore.InsereNodosIniciais(false);
        arvore.ConfiguracaoDeclaracao().EnteFederado->Nom_Muni = QStringLiteral("Sabará");
        arvore.ConfiguracaoDeclaracao().EnteFederado->Sig_UF = QStringLiteral("MG");
        controle.ControleLeituraCriticas = &marcas;
        controle.ConfiguracaoSistema = &config;
        ASSERT_GT(arvore.Count(), 0);
        // The target is the tree's first node, which exists only after the initial nodes were
        // inserted.
        controle.Alvo = arvore.GetNodo(0);
        principal.resize(900, 700);
        principal.show();
    }
    // The findings of the usual run: general data, expenses, responsibility.
    void Usuais()
    {
        using S = TCriticaStatus;
        // The values are group, rule, condition, status, clickable and with target. Ok and
        // suppressed entries get no frame, so four of the six are shown, two pending and two
        // warnings, on three tabs.
        controle.Falhas = {{1, 110, 1, S::csPendente, true, true}, {1, 111, 0, S::csOk},
                           {4, 500, 1, S::csPendente, true, false}, {4, 501, 1, S::csInibida},
                           {4, 503, 2, S::csAviso},                 {8, 800, 1, S::csAviso}};
    }
    // Runs the dialog; `acao` acts on it once it is shown and must close it.
    bool Executa(TfrmCriticas &f, bool ultimo, std::function<void(TfrmCriticas &)> acao, bool mostrar = true)
    {
        bool mostrado = false;
        // The wait window is modal too while the run is under way: wait for the dialog.
        auto *timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            if (QApplication::activeModalWidget() != &f || !f.isVisible())
                return;
            // Stopped before the action, which may open another modal window whose event loop
            // would otherwise fire this timer again.
            timer->stop();
            // The timer is inside its own signal here, so it is deleted later and not at once.
            timer->deleteLater();
            mostrado = true;
            acao(f);
            // A failed ASSERT returns from the action early and leaves the dialog open; without
            // this, Execute would never return.
            if (f.isVisible())
                f.reject();
        });
        timer->start();
        const bool r = f.Execute(&arvore, nullptr, ultimo, mostrar);
        // An action that never ran would make the test pass without checking anything.
        EXPECT_TRUE(mostrado || !acao);
        return r;
    }
};

TfrmCritica *Quadro(TfrmCriticas &f, int aba, int indice)
{
    TPainelCriticas *p = f.Painel(aba);
    return p ? p->GetQuadro(indice) : nullptr;
}

}  // namespace

TEST_F(CriticasTeste, NothingFoundShowsTheBoxAndNoDialog)
{
    // Neither status is shown in the dialog, so the run counts as having found nothing.
    controle.Falhas = {{1, 110, 1, TCriticaStatus::csOk}, {4, 501, 1, TCriticaStatus::csInibida}};
    TfrmCriticas f(&principal, controle);
    EXPECT_TRUE(f.Execute(&arvore, nullptr, false, true));
    EXPECT_EQ(interacao.Textos(), QStringList{QStringLiteral("Os dados foram verificados e nenhuma pendência foi encontrada.")});
    EXPECT_EQ(f.pgcCriticas()->count(), 0);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Espera(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The tree gets the pay findings even when there is nothing to show.
    EXPECT_EQ(arvore.ConfiguracaoDeclaracao().ListaCriticasRemuneracao, &controle.ListaCriticasRemuneracao());
}

TEST_F(CriticasTeste, PeriodRuleDecidesWhatBlocks)
{
    for (const bool ultimo : {false, true}) {
        // Refilled on each pass, as both start from the same two pending and two warning findings.
        // With ultimo false the pending 500.1 of the expenses is lowered to a warning, giving 1
        // and 3; with ultimo true the counts stay 2 and 2.
        Usuais();
        TfrmCriticas f(&principal, controle);
        const bool r = Executa(f, ultimo, [&](TfrmCriticas &d) {
            ASSERT_EQ(d.pgcCriticas()->count(), 3);
            EXPECT_EQ(d.pgcCriticas()->tabText(0), QStringLiteral("Dados Gerais"));
            EXPECT_EQ(d.pgcCriticas()->tabText(1), QStringLiteral("Despesas"));
            EXPECT_EQ(d.pgcCriticas()->tabText(2), QStringLiteral("Declaração de Responsabilidade"));
            EXPECT_EQ(d.pgcCriticas()->currentIndex(), 0);
            if (!ultimo) {
                Captura(&d, "criticas_dados_gerais");
                d.pgcCriticas()->setCurrentIndex(1);
                Captura(&d, "criticas_despesas");
                // Back to the first tab, so the checks that follow see the same state in both
                // passes.
                d.pgcCriticas()->setCurrentIndex(0);
            }
            // Only pending and warning findings, in group order.
            ASSERT_EQ(d.Painel(1)->Count(), 2);
            TfrmCritica *despesa = Quadro(d, 1, 0);
            EXPECT_EQ(despesa->lblTitulo()->text(), QStringLiteral("500.1 - Regra 500"));
            // The expenses tab is not the current one, so plain isVisible would be false for both
            // icons; isVisibleTo asks only about the icon within its frame.
            EXPECT_EQ(despesa->imgAviso()->isVisibleTo(despesa), !ultimo);
            EXPECT_EQ(despesa->imgPendente()->isVisibleTo(despesa), ultimo);
            EXPECT_EQ(despesa->memTexto()->toPlainText(), QStringLiteral("Explicação da regra 500.1"));
            TfrmCritica *geral = Quadro(d, 0, 0);
            EXPECT_TRUE(geral->imgPendente()->isVisibleTo(geral));
            EXPECT_EQ(d.edtTotalPendente()->Value(), ultimo ? 2 : 1);
            EXPECT_EQ(d.edtTotalAviso()->Value(), ultimo ? 2 : 3);
            EXPECT_TRUE(d.edtTotalPendente()->isReadOnly());
            EXPECT_EQ(d.focusWidget(), d.btnOk());
            QTest::keyClick(&d, Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible());
        });
        // Leaving with Escape still returns true, even with pending findings; the empty target
        // shows that no title was clicked.
        EXPECT_TRUE(r);
        EXPECT_EQ(f.Target().TargetType, TTargetType::ttNenhum);
        // The counts the road stores are those after the change.
        EXPECT_EQ(controle.GruposCriticas().Pendentes(), ultimo ? 2 : 1);
        EXPECT_TRUE(interacao.Textos().isEmpty());
    }
}

TEST_F(CriticasTeste, ClickingATitleHandsBackTheTarget)
{
    Usuais();
    {
        TfrmCriticas f(&principal, controle);
        Executa(f, true, [&](TfrmCriticas &d) {
            TTituloCritica *t = Quadro(d, 0, 0)->lblTitulo();
            // The enter and leave events are sent straight to the title, so the result does not
            // depend on where the real pointer is.
            QEnterEvent entra(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QApplication::sendEvent(t, &entra);
            EXPECT_TRUE(t->AparenciaLink());
            EXPECT_TRUE(t->font().underline());
            EXPECT_EQ(t->toolTip(), QStringLiteral("Clique aqui para visualizar o dado relacionado à esta crítica"));
            QEvent sai(QEvent::Leave);
            QApplication::sendEvent(t, &sai);
            EXPECT_FALSE(t->AparenciaLink());
            EXPECT_TRUE(t->toolTip().isEmpty());
            QTest::mouseClick(t, Qt::LeftButton);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(f.Target().TargetType, TTargetType::ttNodo);
        EXPECT_EQ(f.Target().Nodo, arvore.GetNodo(0));
    }
    {
        // Clickable without a target node: no link look, but a click still closes.
        TfrmCriticas f(&principal, controle);
        Executa(f, true, [&](TfrmCriticas &d) {
            // Frame 0 of this tab is 500.1, clickable but without a target. Frame 1 is the warning
            // 503.2, since the suppressed 501.1 between them gets no frame.
            TTituloCritica *t = Quadro(d, 1, 0)->lblTitulo();
            QEnterEvent entra(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QApplication::sendEvent(t, &entra);
            EXPECT_FALSE(t->AparenciaLink());
            EXPECT_TRUE(t->toolTip().isEmpty());
            // A finding that is not clickable does nothing.
            QTest::mouseClick(Quadro(d, 1, 1)->lblTitulo(), Qt::LeftButton);
            EXPECT_TRUE(d.isVisible());
            QTest::mouseClick(t, Qt::LeftButton);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(f.Target().TargetType, TTargetType::ttNenhum);
        // The click accepts the dialog although there is no target to hand back.
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
}

TEST_F(CriticasTeste, ReadMarkIsSharedByRuleAndCondition)
{
    using S = TCriticaStatus;
    // 500.1 appears in two groups and so on two tabs; 600.1 sits beside the second copy to show
    // that other rules are not marked.
    controle.Falhas = {{4, 500, 1, S::csAviso}, {5, 500, 1, S::csAviso}, {5, 600, 1, S::csAviso}};
    TfrmCriticas f(&principal, controle);
    Executa(f, true, [&](TfrmCriticas &d) {
        QCheckBox *a = Quadro(d, 0, 0)->ChbConfirmaLeituraAviso();
        QCheckBox *b = Quadro(d, 1, 0)->ChbConfirmaLeituraAviso();
        EXPECT_EQ(a->text(), QStringLiteral("Confirmo a leitura deste aviso"));
        EXPECT_FALSE(b->isChecked());
        QTest::mouseClick(a, Qt::LeftButton);
        EXPECT_TRUE(marcas.CriticaLida(500, 1));
        // The copy on the other tab follows at once, without a new run.
        EXPECT_TRUE(b->isChecked());
        EXPECT_FALSE(Quadro(d, 1, 1)->ChbConfirmaLeituraAviso()->isChecked());
    });
    // A later verification shows the mark.
    TfrmCriticas g(&principal, controle);
    Executa(g, true, [&](TfrmCriticas &d) {
        EXPECT_TRUE(Quadro(d, 0, 0)->ChbConfirmaLeituraAviso()->isChecked());
        // The mark is cleared through the second copy, so the link is shown to work in both
        // directions.
        QTest::mouseClick(Quadro(d, 1, 0)->ChbConfirmaLeituraAviso(), Qt::LeftButton);
        EXPECT_FALSE(Quadro(d, 0, 0)->ChbConfirmaLeituraAviso()->isChecked());
    });
    EXPECT_FALSE(marcas.CriticaLida(500, 1));
}

TEST_F(CriticasTeste, ControlTabWalksTheTabsAndWraps)
{
    Usuais();
    TfrmCriticas f(&principal, controle);
    Executa(f, true, [&](TfrmCriticas &d) {
        QTabWidget *t = d.pgcCriticas();
        QTest::keyClick(&d, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(t->currentIndex(), 1);
        QTest::keyClick(&d, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(&d, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(t->currentIndex(), 0);
        // From the first tab, going back wraps to the last one, index 2.
        QTest::keyClick(&d, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(t->currentIndex(), 2);
        // With the middle tab hidden, going back from index 2 must skip 1 and land on 0.
        t->setTabVisible(1, false);
        QTest::keyClick(&d, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(t->currentIndex(), 0);
    });
}

TEST_F(CriticasTeste, WithoutShowingNothingIsShownAndStatusesStay)
{
    Usuais();
    TfrmCriticas f(&principal, controle);
    EXPECT_TRUE(f.Execute(&arvore, nullptr, false, false));
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(interacao.Textos().isEmpty());
    // Still two pending although ultimo is false: the period rule that lowers 500.1 is applied
    // only when the dialog is to be shown.
    EXPECT_EQ(controle.GruposCriticas().Pendentes(), 2);
    ASSERT_NE(arvore.ConfiguracaoDeclaracao().ListaCriticasRemuneracao, nullptr);
    EXPECT_EQ(arvore.ConfiguracaoDeclaracao().ListaCriticasRemuneracao->Total(), 1);
}

TEST_F(CriticasTeste, RunIsModalAndCancelThroughTheWaitWindowShowsNothing)
{
    Usuais();
    TfrmCriticas f(&principal, controle);
    bool visto = false;
    // Runs inside Execute, after the first finding, while the wait window is still up; an ASSERT
    // that fails here leaves only this lambda.
    controle.DuranteExecucao = [&] {
        visto = true;
        TfrmEspera *e = f.Espera();
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(e->Rotulo(), QStringLiteral("Verificando os dados. Aguarde..."));
        // Nothing else takes input while the run is under way.
        EXPECT_EQ(QApplication::activeModalWidget(), e);
        EXPECT_TRUE(e->isModal());
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        // Cancelling hides the window at once and only flags the run as interrupted; Execute
        // returns false when the run ends.
        QTest::mouseClick(e->btnCancelar(), Qt::LeftButton);
        EXPECT_TRUE(controle.Interrompida());
        EXPECT_FALSE(e->isVisible());
    };
    EXPECT_FALSE(f.Execute(&arvore, nullptr, false, true));
    EXPECT_TRUE(visto);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(interacao.Textos().isEmpty());
    EXPECT_EQ(f.Espera(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A cancelled run still links its pay findings to the tree.
    EXPECT_EQ(arvore.ConfiguracaoDeclaracao().ListaCriticasRemuneracao, &controle.ListaCriticasRemuneracao());
    // The controller outlives the dialog, so the callback set for the run must not stay in it.
    EXPECT_FALSE(bool(controle.ProcessaMensagens));
}

TEST_F(CriticasTeste, ErrorOfTheRunReachesTheCallerAfterTheWaitWindow)
{
    Usuais();
    controle.Levanta = true;
    TfrmCriticas f(&principal, controle);
    EXPECT_EQ(MensagemDe([&] { f.Execute(&arvore, nullptr, false, true); }), QStringLiteral("Falha na verificação."));
    // The wait window and the busy cursor must be gone on the error path too, or the application
    // would stay blocked after the message.
    EXPECT_EQ(f.Espera(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(CriticasTeste, PrintOpensTheReportOfTheDeclaration)
{
    Usuais();
    TfrmCriticas f(&principal, controle);
    int paginas = 0;
    Executa(f, false, [&](TfrmCriticas &d) {
        // Registered before the click, because the click does not return until the preview is
        // closed.
        QuandoModal([&](QWidget *w) {
            auto *preview = qobject_cast<TfrmPreviewReport *>(w);
            ASSERT_NE(preview, nullptr);
            paginas = preview->Relatorio().PageCount();
            EXPECT_EQ(preview->Relatorio().Titulo(), QStringLiteral("Relatório de Críticas do Orvak"));
            preview->reject();
        });
        QTest::mouseClick(d.btnImprimir(), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        QString municipio;
        int ano = 0;
        // Replaces the preview for the second click, so that the arguments the dialog passes can
        // be checked directly.
        d.ImprimeRelatorio = [&](const TGruposCriticas &g, const QString &m, const QString &uf, int a) {
            municipio = m + u'/' + uf;
            ano = a;
            EXPECT_EQ(&g, &controle.GruposCriticas());
        };
        QTest::mouseClick(d.btnImprimir(), Qt::LeftButton);
        // The name and state come from the tree's entity data filled in by SetUp.
        EXPECT_EQ(municipio, QStringLiteral("Sabará/MG"));
        EXPECT_EQ(ano, 2020);
    });
    // Stays 0 if the preview never opened, so this also proves that the modal action ran.
    EXPECT_EQ(paginas, 3);
}
