#include "common/ui/Utils.h"

#include "common/Excecoes.h"
#include "common/Interacao.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
QColor Fundo(QWidget *w)
{
    return w->palette().color(QPalette::Base);
}
}  // namespace

TEST(UtilsUi, CoresPorEstado)
{
    QLineEdit edicao;
    AtualizaCorControle(&edicao);
    EXPECT_EQ(Fundo(&edicao), QColor(Qt::white));
    EXPECT_TRUE(edicao.focusPolicy() & Qt::TabFocus);
    edicao.setReadOnly(true);
    AtualizaCorControle(&edicao);
    EXPECT_EQ(Fundo(&edicao), QColor("#C0C0C0"));
    EXPECT_FALSE(edicao.focusPolicy() & Qt::TabFocus);
    edicao.setReadOnly(false);
    AtualizaCorControle(&edicao);
    EXPECT_TRUE(edicao.focusPolicy() & Qt::TabFocus);

    // a radio button and a date follow only their enabled state
    QRadioButton opcao("a");
    QDateEdit data;
    data.setReadOnly(true);
    AtualizaCorControle(&data);
    EXPECT_EQ(Fundo(&data), QColor(Qt::white));
    opcao.setEnabled(false);
    AtualizaCorControle(&opcao);
    EXPECT_EQ(opcao.palette().color(QPalette::Window), QColor("#C0C0C0"));
    EXPECT_FALSE(opcao.focusPolicy() & Qt::TabFocus);

    QComboBox lista;
    HabilitaLookupComboBox(&lista, false);
    EXPECT_EQ(Fundo(&lista), QColor("#C0C0C0"));
    EXPECT_FALSE(lista.focusPolicy() & Qt::TabFocus);
    HabilitaLookupComboBox(&lista, true);
    EXPECT_EQ(Fundo(&lista), QColor(Qt::white));
}

TEST(UtilsUi, HabilitaControlesDeUmPainel)
{
    QWidget janela;
    auto *painel = new QWidget(&janela);
    auto *edicao = new QLineEdit(painel);
    auto *memo = new QPlainTextEdit(painel);
    auto *rotulo = new QLabel("Nome", painel);
    auto *grupo = new QGroupBox("g", painel);
    auto *dentro = new QLineEdit(grupo);
    auto *paginas = new QTabWidget(painel);
    auto *pagina = new QWidget;
    auto *naPagina = new QLineEdit(pagina);
    paginas->addTab(pagina, "p");

    HabilitaControles(&janela, false);
    EXPECT_TRUE(painel->isEnabled());
    EXPECT_TRUE(grupo->isEnabled());
    EXPECT_TRUE(paginas->isEnabled());
    EXPECT_TRUE(rotulo->isEnabled());
    for (QWidget *w : {static_cast<QWidget *>(edicao), static_cast<QWidget *>(memo), static_cast<QWidget *>(dentro),
                       static_cast<QWidget *>(naPagina)}) {
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
        EXPECT_EQ(Fundo(w), QColor("#C0C0C0"));
    }
    HabilitaControles(&janela, true);
    EXPECT_TRUE(edicao->isEnabled());
    EXPECT_EQ(Fundo(memo), QColor(Qt::white));
    EXPECT_TRUE(naPagina->isEnabled());
}

TEST(UtilsUi, FocaPrimeiroControlePulaOsSomenteLeitura)
{
    QWidget janela;
    auto *layout = new QVBoxLayout(&janela);
    auto *rotulo = new QLabel("x");
    auto *fixa = new QLineEdit;
    auto *livre = new QLineEdit;
    layout->addWidget(rotulo);
    layout->addWidget(fixa);
    layout->addWidget(livre);
    fixa->setReadOnly(true);
    AtualizaCorControle(fixa);
    janela.show();
    QApplication::setActiveWindow(&janela);
    FocaPrimeiroControle(&janela);
    EXPECT_EQ(QApplication::focusWidget(), livre);
}

TEST(UtilsUi, MostraErroEAborta)
{
    TInteracaoGravada gravada;
    TInteracaoInstalada instalada(gravada);
    EXPECT_FALSE(MostraErroEAborta(false, "Preencha o campo \"Nome\"."));
    EXPECT_TRUE(gravada.Registros().empty());

    QWidget janela;
    auto *campo = new QLineEdit(&janela);
    auto *outro = new QLineEdit(&janela);
    janela.show();
    QApplication::setActiveWindow(&janela);
    outro->setFocus();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    EXPECT_THROW(MostraErroEAborta(true, "Preencha o campo \"Nome\".", campo), EAbort);
    ASSERT_EQ(gravada.Registros().size(), 1u);
    EXPECT_EQ(gravada.Registros()[0].Texto, "Preencha o campo \"Nome\".");
    EXPECT_EQ(gravada.Registros()[0].Tipo, TTipoDialogo::mtErro);
    EXPECT_EQ(QApplication::focusWidget(), campo);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
