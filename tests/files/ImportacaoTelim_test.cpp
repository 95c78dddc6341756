/*
 * Builds small Telim XML files as strings, imports them into a small declaration and checks the
 * revenue folder, the messages and the return value. The helpers nest: Item makes one amount,
 * Grupo wraps items with a group and folder number, and Telim adds the year, period and
 * municipality that the import compares with the declaration. The fixture writes the text to a
 * temporary file and passes it to the import with a table of code equivalences. Code translation
 * is also tested alone, without a file.
 */
#include "files/ImportacaoTelim.h"

#include "common/Excecoes.h"
#include "common/Interacao.h"
#include "model/cPasta.h"
#include "support/DeclaracaoPequena.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Telim(const char *ano, const char *periodo, const QByteArray &grupos, const char *muni = "350760")
{
    // The chain starts from a QByteArray because two C string literals cannot be joined with a
    // plus; the first operand makes each later plus a byte array concatenation.
    return QByteArray("<?xml version=\"1.0\"?><Telim><Configuracao><ANO_BASE>") + ano + "</ANO_BASE><PERIODO>" +
           periodo + "</PERIODO></Configuracao><DadosGerais><CO_UF>35</CO_UF><CO_MUNICIPIO>" + muni +
           "</CO_MUNICIPIO></DadosGerais><ListaPastas>" + grupos + "</ListaPastas></Telim>";
}

QByteArray Item(const char *codigo, const char *coluna, const char *valor)
{
    return QByteArray("<ITEM><CO_ITEM_EXIBICAO>") + codigo + "</CO_ITEM_EXIBICAO><COLUNA><CO_TIPO>" + coluna +
           "</CO_TIPO><NU_VALOR>" + valor + "</NU_VALOR></COLUNA></ITEM>";
}

QByteArray Grupo(const char *grupo, const char *pasta, const QByteArray &itens)
{
    return QByteArray("<G><GRUPO>") + grupo + "</GRUPO><CO_PASTA>" + pasta + "</CO_PASTA>" + itens + "</G>";
}

struct TTelimTeste : ::testing::Test {
    TDeclaracaoPequena d;
    QTemporaryDir dir;
    QString arquivo = dir.filePath(QStringLiteral("receita.ops"));
    TInteracaoGravada interacao;
    // Members are built in declaration order and destroyed in reverse, so the recorder has to
    // stand before the object that refers to it, just as dir stands before arquivo.
    TInteracaoInstalada instalada{interacao};
    const TEquivalenciasTelim equivalencias{{QStringLiteral("99"), QStringLiteral("22")},
                                            {QStringLiteral("3100"), QStringLiteral("3")}};
    TPasta *receita = nullptr;

    void SetUp() override { receita = d.Arvore.GetPasta(d.Arvore.IndexOfCodPast(2)); }
    int Importa(const QByteArray &conteudo)
    {
        QFile f(arquivo);
        // An ASSERT macro returns without a value, which does not compile in a function returning
        // int, hence the EXPECT here.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        // Closing flushes the buffered bytes, so the import, which opens the file by its path,
        // finds the whole text.
        f.close();
        return ImportarDadosReceitaTelim(arquivo, d.Arvore, d.Dados.DadosGerais, d.Configuracao, equivalencias);
    }
};

}  // namespace

// A table entry does not win over every ignore rule: 4110 and 000 are replaced, but 41121 comes
// back unchanged as Ignora although the table maps it to Y. Moving the table lookup ahead of all
// the rules would break that case.
TEST(ImportacaoTelim, CodesAreTranslatedStrictlyInOrder)
{
    const TEquivalenciasTelim eq{{QStringLiteral("4110"), QStringLiteral("X")},
                                 {QStringLiteral("41121"), QStringLiteral("Y")},
                                 {QStringLiteral("000"), QStringLiteral("Z")}};
    const struct {
        const char *codigo, *depois;
        TTraducaoTelim t;
    } casos[] = {
        {"4110", "X", TTraducaoTelim::Substitui}, {"41125", "41125", TTraducaoTelim::Ignora},
        {"41121", "41121", TTraducaoTelim::Ignora}, {"000", "Z", TTraducaoTelim::Substitui},
        {"0001", "0001", TTraducaoTelim::Ignora},  {"52", "52", TTraducaoTelim::Mantem},
    };
    for (const auto &c : casos) {
        QString codigo = QString::fromLatin1(c.codigo);
        EXPECT_EQ(TraduzCodigoTelim(codigo, eq), c.t) << c.codigo;
        EXPECT_EQ(codigo, QString::fromLatin1(c.depois)) << c.codigo;
    }
}

TEST_F(TTelimTeste, AmountsOfTheChosenGroupsAddUpIntoTheEmptiedRevenueFolder)
{
    // Item 21 gets 10,5 + 1.5 = 12, so both decimal marks are read; 99 becomes 22 and takes 7 in
    // the second column; item 3 takes 4 from group 0. The 100 given for parent row 2 is not used,
    // since that row is computed. Three cells are filled, hence the result 3.
    const QByteArray grupos = Grupo("1", "3", Item("21", "1", "10,5") + Item("21", "1", "1.5") + Item("99", "2", "7") +
                                                  Item("2", "1", "100") + Item("31", "1", "5") + Item("77", "1", "5")) +
                              Grupo("1", "2", Item("3", "1", "9")) + Grupo("0", "7", Item("3", "1", "4"));
    EXPECT_EQ(Importa(Telim("2020", "3", grupos)), 3);
    EXPECT_EQ(receita->GetItemValue(0, 1), TMoeda::DeInteiro(12));
    EXPECT_EQ(receita->GetItemValue(1, 2), TMoeda::DeInteiro(7));
    EXPECT_EQ(receita->GetItemValue(0, 3), TMoeda::DeInteiro(4));
    EXPECT_EQ(receita->GetItemValue(1, 1), TMoeda()) << "the folder was emptied first";
    EXPECT_EQ(receita->GetItemValue(0, 0), TMoeda::DeInteiro(12)) << "the parent row sums its children";
    ASSERT_FALSE(interacao.Textos().isEmpty());
    EXPECT_TRUE(interacao.Textos().last().startsWith(QStringLiteral("Os dados da receita do Telim foram importados")));
    // A second import gives the same values.
    EXPECT_EQ(Importa(Telim("2020", "3", grupos)), 3);
    EXPECT_EQ(receita->GetItemValue(0, 1), TMoeda::DeInteiro(12));
}

TEST_F(TTelimTeste, ARefusedOrBadFileChangesNothing)
{
    const QByteArray antes = d.Arquivo();
    const QByteArray item = Grupo("0", "3", Item("21", "1", "10"));
    EXPECT_EQ(Importa(Telim("2019", "3", item)), 0);
    EXPECT_TRUE(interacao.Textos().last().contains(QStringLiteral("mesmo ano e período")));
    EXPECT_EQ(Importa(Telim("2020", "1", item)), 0);
    EXPECT_EQ(Importa(Telim("2020", "3", item, "350770")), 0);
    EXPECT_EQ(interacao.Textos().last(),
              QStringLiteral("O dados não podem ser importados porque o arquivo selecionado não contém dados de SP."));
    EXPECT_EQ(Importa(Telim("2020", "3", Grupo("0", "3", Item("55", "1", "10")))), 0);
    EXPECT_TRUE(interacao.Textos().last().contains(QStringLiteral("nada foi importado")));
    // The first two files hold a valid item 21 before the bad one, so a value written while still
    // reading would show up in the final comparison with the saved bytes.
    for (const QByteArray &ruim : {Telim("2020", "3", Grupo("0", "3", Item("21", "1", "10") + Item("22", "x", "1"))),
                                   Telim("2020", "3", Grupo("0", "3", Item("21", "1", "10") + Item("22", "1", "1,2,3"))),
                                   Telim("2020", "3", Grupo("0", "3", Item("21", "1", "-5"))),
                                   Telim("20x0", "3", item), QByteArray("<Telim>")})
        EXPECT_THROW(Importa(ruim), EErro) << ruim.constData();
    EXPECT_TRUE(d.Arquivo() == antes);
}
