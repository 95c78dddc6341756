#include "files/ControleArquivoDeclaracao.h"

#include "common/Excecoes.h"
#include "common/Interacao.h"
#include "common/Utils.h"
#include "files/EscritorDeclaracao.h"
#include "files/LeitorDeclaracao.h"
#include "model/cInstituicao.h"
#include "model/cPasta.h"
#include "support/DeclaracaoPequena.h"
#include "support/DiscoCheio.h"
#include "common/VariantGrid.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Esperado = QStringLiteral(ORVAK_SOURCE_DIR "/tests/files/dados/M350760_2020_1.xml");

QByteArray Le(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Grava(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

// Opens a file into a declaration as the main window does: the header first.
void Abre(TDeclaracaoPequena &d, const QString &arquivo)
{
    auto c = d.Controle();
    ASSERT_TRUE(c->ArquivoValido(arquivo, d.Arvore.ConfiguracaoDeclaracao(), false)) << c->UltimoErro().toStdString();
    ASSERT_TRUE(c->AbreArquivo(arquivo));
}

}  // namespace

TEST(ControleArquivoDeclaracao, TheSmallDeclarationIsWrittenByteForByteAsTheExpectedFile)
{
    TDeclaracaoPequena d;
    const QByteArray escrito = d.Arquivo();
    const QByteArray esperado = Le(Esperado);
    if (escrito != esperado) {
        Grava(QDir::temp().filePath(QStringLiteral("M350760_2020_1.xml")), escrito);
        FAIL() << "differs from the expected file; written to " << QDir::temp().filePath(QStringLiteral("M350760_2020_1.xml")).toStdString();
    }
}

TEST(ControleArquivoDeclaracao, WriteReadWriteGivesTheSameBytes)
{
    TDeclaracaoPequena d;
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("M350760_2020_1.xml"));
    auto c = d.Controle();
    c->SalvaArquivo(arquivo, d.Indicadores);
    const QByteArray escrito = Le(arquivo);
    ASSERT_EQ(escrito, d.Arquivo());
    EXPECT_EQ(d.Arvore.ConfiguracaoDeclaracao().Arquivo, arquivo);
    EXPECT_FALSE(d.Arvore.DataChanged());

    TDeclaracaoPequena lida(TDeclaracaoPequena::TLoja::Pequena, false);
    lida.Indicadores = d.Indicadores;
    lida.PreencheVerificacao();
    Abre(lida, arquivo);
    if (lida.Arquivo() != escrito)
        Grava(QDir::temp().filePath(QStringLiteral("relido.xml")), lida.Arquivo());
    EXPECT_TRUE(lida.Arquivo() == escrito);
    EXPECT_EQ(lida.LeituraCriticas.Count(), 2);
    EXPECT_FALSE(lida.Arvore.DataChanged());
    EXPECT_EQ(lida.Dados.Instituicoes.Count(), 1);
}
