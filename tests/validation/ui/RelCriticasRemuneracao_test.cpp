/*
 * Drives the dialog that lists criticised remunerations through its real widgets, with message
 * boxes captured by a recorder and the save dialog replaced by a lambda. The fixture owns the
 * tree, the list and a temporary folder, and a test links the list to the tree before it builds a
 * dialog that should show it. One test follows three findings from the grid into the CSV file; the
 * other contrasts a missing list with an empty one.
 */
#include "validation/ui/RelCriticasRemuneracao.h"

#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/Tipos.h"
#include "model/cArvore.h"
#include "common/ui/support/Captura.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The recorder is declared before the object that installs it, because instalada takes a reference
// to it and members are built in declaration order.
struct RemuneracaoTeste : ::testing::Test {
    TInteracaoGravada interacao;
    TInteracaoInstalada instalada{interacao};
    TArvore arvore;
    TCriticasRemuneracao lista;
    QTemporaryDir dir;

    // Conditions 5, 6 and 7 give the codes 900.5 to 900.7, and the last CPF digit runs from 0 to
    // 2, so the rows can be told apart. The second name holds a semicolon to force quoting in the
    // CSV.
    void Tres()
    {
        const char *nomes[] = {"Maria José", "Ana; Souza", "João Conceição"};
        for (int i = 0; i < 3; ++i) {
            TCriticaRemuneracao c;
            c.NumeroCritica = 900;
            c.NumeroCondicao = 5 + i;
            c.Mes = QStringLiteral("Janeiro");
            c.CPF = QStringLiteral("5206311301%1").arg(i);
            c.Nome = QString::fromUtf8(nomes[i]);
            lista.Adiciona(c);
        }
        arvore.ConfiguracaoDeclaracao().ListaCriticasRemuneracao = &lista;
    }
};

}  // namespace

TEST_F(RemuneracaoTeste, ListsTheFindingsAndExportsThem)
{
    Tres();
    TfrmCriticasRemuneracao f(nullptr, &arvore);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Criticas das Remunerações"));
    // Export stays disabled until the dialog has been shown and its events processed; the same
    // button is expected to be enabled further down.
    EXPECT_FALSE(f.btnExportar()->isEnabled());
    f.show();
    QApplication::processEvents();
    Captura(&f, "criticas_remuneracao");
    QTableWidget *g = f.grdLista();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->horizontalHeaderItem(3)->text(), QStringLiteral("Nome Profissional"));
    EXPECT_EQ(g->columnWidth(3), 452);
    EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("900.5"));
    EXPECT_EQ(g->item(2, 1)->text(), QStringLiteral("Janeiro"));
    EXPECT_EQ(g->item(1, 2)->text(), FormataCPF(QStringLiteral("52063113011")));
    EXPECT_EQ(g->item(1, 3)->text(), QStringLiteral("Ana; Souza"));
    EXPECT_EQ(f.LabelTotal()->text(), QStringLiteral("Total de Registros: 3"));
    ASSERT_TRUE(f.btnExportar()->isEnabled());
    EXPECT_EQ(f.btnExportar()->toolTip(), QStringLiteral("Exportar uma lista para arquivo em formato (*.CSV)."));

    // A cancelled save dialog writes nothing.
    int pedidos = 0;
    QString escolhido;
    // Captures by reference, so assigning escolhido later changes the answer to the next click.
    f.EscolheArquivo = [&] {
        ++pedidos;
        return escolhido;
    };
    QTest::mouseClick(f.btnExportar(), Qt::LeftButton);
    EXPECT_EQ(pedidos, 1);
    EXPECT_TRUE(interacao.Textos().isEmpty());

    // ".txt" becomes ".CSV"; ".Csv" stays as typed.
    for (const char *nome : {"lista.txt", "outra.Csv"}) {
        escolhido = dir.filePath(QString::fromLatin1(nome));
        QTest::mouseClick(f.btnExportar(), Qt::LeftButton);
    }
    const QString csv = dir.filePath(QStringLiteral("lista.CSV"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("lista.txt"))));
    QFile a(csv);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = a.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 4);  // three lines and the end
    // Splitting removes only the line feed, so the carriage return stays; the text is in the code
    // page and the name with a semicolon is quoted.
    EXPECT_EQ(linhas[1], ParaCodePage(QStringLiteral("900.6;Janeiro;%1;\"Ana; Souza\"\r").arg(g->item(1, 2)->text())));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("outra.Csv"))));
    ASSERT_EQ(interacao.Registros().size(), 2u);
    EXPECT_EQ(interacao.Registros()[0].Texto,
              QStringLiteral("Exportação de arquivo realizado com sucesso.\nArquivo: \"%1\"").arg(csv));
    EXPECT_EQ(interacao.Registros()[0].Tipo, TTipoDialogo::mtConfirmacao);

    // A file that cannot be written: the error box, the dialog stays.
    interacao.Limpa();
    // The folder falta was never created, so opening the file for writing must fail.
    escolhido = dir.filePath(QStringLiteral("falta/lista.csv"));
    QTest::mouseClick(f.btnExportar(), Qt::LeftButton);
    ASSERT_EQ(interacao.Registros().size(), 1u);
    EXPECT_EQ(interacao.Registros()[0].Tipo, TTipoDialogo::mtErro);
    EXPECT_TRUE(interacao.Registros()[0].Texto.startsWith(QStringLiteral("Não foi possível gravar o arquivo")));
    // No wait cursor may remain after the failed export.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A tree without a list brings up the message; a linked list with no rows gives a silent dialog
// with a total of 0.
TEST_F(RemuneracaoTeste, NoListAndEmptyList)
{
    {
        TfrmCriticasRemuneracao f(nullptr, &arvore);
        f.show();
        QTest::qWait(20);
        EXPECT_EQ(interacao.Textos(), QStringList{QStringLiteral("Não há remunerações criticadas")});
        EXPECT_FALSE(f.btnExportar()->isEnabled());
    }
    interacao.Limpa();
    arvore.ConfiguracaoDeclaracao().ListaCriticasRemuneracao = &lista;
    TfrmCriticasRemuneracao f(nullptr, &arvore);
    f.show();
    QTest::qWait(20);
    EXPECT_TRUE(interacao.Textos().isEmpty());
    EXPECT_EQ(f.grdLista()->rowCount(), 0);
    EXPECT_EQ(f.LabelTotal()->text(), QStringLiteral("Total de Registros: 0"));
    EXPECT_FALSE(f.btnExportar()->isEnabled());
}
