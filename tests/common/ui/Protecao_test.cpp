/*
 * Checks that exceptions thrown in guarded calls and slots end as recorded dialogs instead of
 * escaping, and that the application supplies Brazilian Portuguese text. The first two tests
 * install a TInteracaoGravada through a TInteracaoInstalada, run code that throws, then read
 * Registros() to see which throws left a record. The last two read application-wide state that no
 * line in them sets up.
 */
#include "common/ui/Protecao.h"

#include "common/Excecoes.h"
#include "common/Interacao.h"
#include "support/Aplicacao.h"

#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(Protecao, ErroVaiParaACaixaEAbortoSilencia)
{
    TInteracaoGravada gravada;
    TInteracaoInstalada instalada(gravada);
    EXPECT_TRUE(Protege([] {}));
    EXPECT_FALSE(Protege([] { throw EErro("Arquivo inexistente."); }));
    EXPECT_FALSE(Protege([] { throw EAbort(); }));
    EXPECT_FALSE(Protege([] { throw std::runtime_error("falha"); }));
    EXPECT_FALSE(Protege([] { throw 42; }));
    // Five calls leave three records, in call order: EErro, std::runtime_error and the thrown int
    // add one each, while the empty lambda and the EAbort add none.
    ASSERT_EQ(gravada.Registros().size(), 3u);
    EXPECT_EQ(gravada.Registros()[0].Texto, "Arquivo inexistente.");
    EXPECT_EQ(gravada.Registros()[0].Tipo, TTipoDialogo::mtErro);
    EXPECT_EQ(gravada.Registros()[1].Texto, "falha");
}

TEST(Protecao, SlotProtegidoEUltimaRede)
{
    TInteracaoGravada gravada;
    TInteracaoInstalada instalada(gravada);
    QPushButton botao("x");
    int recebido = -1;
    // A button that is not checkable sends clicked(false), so recebido goes from -1 to 0, which
    // proves the handler ran before it threw.
    QObject::connect(&botao, &QPushButton::clicked, &botao, Protegido([&](bool marcado) {
        recebido = marcado;
        throw EErro("no clique");
    }));
    QObject::connect(&botao, &QPushButton::clicked, &botao, Protegido([] { throw EAbort(); }));
    QTest::mouseClick(&botao, Qt::LeftButton);
    EXPECT_EQ(recebido, 0);
    // One click fires both slots but leaves one record, because the second slot's EAbort is
    // silent.
    ASSERT_EQ(gravada.Registros().size(), 1u);
    EXPECT_EQ(gravada.Registros()[0].Texto, "no clique");

    // an exception from an event handler is caught by the application
    struct TJanela : QWidget {
        void keyPressEvent(QKeyEvent *) override { throw EErro("na tecla"); }
    } janela;
    QTest::keyClick(&janela, Qt::Key_A);
    ASSERT_EQ(gravada.Registros().size(), 2u);
    EXPECT_EQ(gravada.Registros()[1].Texto, "na tecla");
}

TEST(Protecao, AplicacaoInstalaAsCaixasDoPrograma)
{
    EXPECT_TRUE(GJanelasInstaladas);
}

TEST(Protecao, DialogosDoQtEmPortuguesDoBrasil)
{
    // the test runs under whatever locale the machine has
    EXPECT_EQ(QLocale().name(), "pt_BR");
    QDateEdit data(QDate(2020, 2, 29));
    EXPECT_EQ(data.text(), "29/02/2020");
    EXPECT_EQ(QLocale().toString(QDate(2020, 2, 29), QLocale::LongFormat), "sábado, 29 de fevereiro de 2020");

    QDialogButtonBox botoes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text().remove(u'&'), "Cancelar");
    EXPECT_EQ(botoes.button(QDialogButtonBox::Save)->text().remove(u'&'), "Salvar");

    QFileDialog arquivo(nullptr, "Salvar relatório");
    // findChildren sees labels and buttons only in Qt's own dialog; a native one has no child
    // widgets to read.
    arquivo.setOption(QFileDialog::DontUseNativeDialog);
    arquivo.setAcceptMode(QFileDialog::AcceptSave);
    QStringList rotulos;
    for (QLabel *l : arquivo.findChildren<QLabel *>())
        rotulos << l->text().remove(u'&');
    EXPECT_TRUE(rotulos.contains("Nome do arquivo:") || rotulos.contains("Nome do ficheiro:"))
        << rotulos.join(" | ").toStdString();
    QStringList textos;
    for (QPushButton *b : arquivo.findChildren<QPushButton *>())
        textos << b->text().remove(u'&');
    EXPECT_TRUE(textos.contains("Salvar")) << textos.join(" | ").toStdString();
    EXPECT_TRUE(textos.contains("Cancelar")) << textos.join(" | ").toStdString();
}
