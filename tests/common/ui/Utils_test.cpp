/*
 * Checks the helpers that colour, enable, focus and validate form fields. The colour tests change
 * a widget's state and then call AtualizaCorControle, because the palette and tab focus are read
 * only after that call; HabilitaControles and HabilitaLookupComboBox are expected to set the state
 * and the colour together. Readability of disabled text is measured from the palette and again
 * from grabbed pixels. The focus tests show and activate their window first, since the result is
 * read back from QApplication.
 */
#include "common/ui/Utils.h"

#include "common/Excecoes.h"
#include "common/Interacao.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>

namespace {
QColor Fundo(QWidget *w)
{
    // The colour comes from the palette's current group, so it depends on the widget's enabled
    // state at the time of the call.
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

    // a field switched on while its window is disabled for a moment is
    // painted by its own state
    QWidget janela;
    auto *campo = new QLineEdit(&janela);
    campo->setEnabled(false);
    AtualizaCorControle(campo);
    janela.setEnabled(false);
    // With its parent disabled, campo->isEnabled() stays false even after this call. Colouring by
    // isEnabled() would therefore leave the field grey, and it would still look disabled once the
    // window came back.
    campo->setEnabled(true);
    AtualizaCorControle(campo);
    EXPECT_EQ(Fundo(campo), QColor(Qt::white));
    EXPECT_TRUE(campo->focusPolicy() & Qt::TabFocus);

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
    // addTab gives pagina a parent, which puts naPagina below janela, within reach of the calls
    // that follow.
    paginas->addTab(pagina, "p");

    HabilitaControles(&janela, false);
    // The containers and the label must stay enabled: in Qt a disabled parent disables its
    // children too. The helper has to reach the input fields themselves, including those inside
    // the group box and the tab page.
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

namespace {
// Contrast ratio of two colours (1 to 21), as accessibility guides measure it.
double Contraste(QColor a, QColor b)
{
    auto luminancia = [](QColor c) {
        auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    const double la = luminancia(a), lb = luminancia(b);
    // The lighter colour goes on top, so the argument order does not matter and equal colours give
    // 1. White on black gives (1 + 0.05) / (0 + 0.05) = 21, and the 0.05 keeps the divisor above
    // zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
}  // namespace

TEST(UtilsUi, TextoDesabilitadoSeLe)
{
    QWidget janela;
    auto *layout = new QVBoxLayout(&janela);
    auto *edicao = new QLineEdit("1.234,56");
    auto *memo = new QPlainTextEdit("Observação");
    auto *lista = new QComboBox;
    lista->addItem("Municipal");
    auto *data = new QDateEdit(QDate(2020, 2, 29));
    auto *opcao = new QRadioButton("Sim");
    for (QWidget *w : {static_cast<QWidget *>(edicao), static_cast<QWidget *>(memo), static_cast<QWidget *>(lista),
                       static_cast<QWidget *>(data), static_cast<QWidget *>(opcao)})
        layout->addWidget(w);
    HabilitaControles(&janela, false);
    HabilitaLookupComboBox(lista, false);
    for (QWidget *w : {static_cast<QWidget *>(edicao), static_cast<QWidget *>(memo), static_cast<QWidget *>(lista),
                       static_cast<QWidget *>(data)}) {
        // The Disabled group is named outright, and both text roles are checked because a style
        // may draw a combo box with ButtonText and a line edit with Text.
        const QPalette &p = w->palette();
        EXPECT_GE(Contraste(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Disabled, QPalette::Base)),
                  4.5)
            << w->metaObject()->className();
        EXPECT_GE(Contraste(p.color(QPalette::Disabled, QPalette::ButtonText),
                            p.color(QPalette::Disabled, QPalette::Base)),
                  4.5)
            << w->metaObject()->className();
    }
    EXPECT_GE(Contraste(opcao->palette().color(QPalette::Disabled, QPalette::WindowText),
                        opcao->palette().color(QPalette::Disabled, QPalette::Window)),
              4.5);

    // on screen: the darkest pixel inside the field against its background
    janela.show();
    // Cutting 4 pixels from each side keeps the frame out of the image, so the darkest pixel
    // belongs to the text and the top right corner shows plain background.
    const QImage imagem = edicao->grab(edicao->rect().adjusted(4, 4, -4, -4)).toImage();
    QColor escura(Qt::white);
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (qGray(imagem.pixel(x, y)) < qGray(escura.rgb()))
                escura = imagem.pixelColor(x, y);
    EXPECT_EQ(imagem.pixelColor(imagem.width() - 1, 0), QColor("#C0C0C0"));
    EXPECT_GE(Contraste(escura, QColor("#C0C0C0")), 4.5) << escura.name().toStdString();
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
    // Called after setReadOnly because this is what takes the tab focus away from the field.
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
    // A false condition returns false and shows nothing. A true one does not return: it records
    // the error and throws EAbort, the exception that Protege swallows without a second dialog.
    EXPECT_FALSE(MostraErroEAborta(false, "Preencha o campo \"Nome\"."));
    EXPECT_TRUE(gravada.Registros().empty());

    QWidget janela;
    auto *campo = new QLineEdit(&janela);
    auto *outro = new QLineEdit(&janela);
    janela.show();
    QApplication::setActiveWindow(&janela);
    outro->setFocus();
    // The wait cursor and the focus on outro are set up so the test can tell that the helper
    // clears the one and moves the other.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    EXPECT_THROW(MostraErroEAborta(true, "Preencha o campo \"Nome\".", campo), EAbort);
    ASSERT_EQ(gravada.Registros().size(), 1u);
    EXPECT_EQ(gravada.Registros()[0].Texto, "Preencha o campo \"Nome\".");
    EXPECT_EQ(gravada.Registros()[0].Tipo, TTipoDialogo::mtErro);
    EXPECT_EQ(QApplication::focusWidget(), campo);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
