/*
 * Pins how report items get their ids and printed text, apart from any real statement. TItensTeste
 * is filled through the same kinds of calls the statements use, for a single item, a text line, a
 * value line, or a line of four or seven columns, and the items are read back by index in the
 * order they were added. The column tests also fix the rounding and division rules, and the last
 * test reads the log file those calls write.
 */
#include "reports/ItensRelatorio.h"

#include "common/Funcoes.h"
#include "support/Itens.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Takes the decimal comma, even while another number form is installed. The result is dereferenced
// unchecked, so the text must be a valid amount.
TMoeda M(const char *texto)
{
    return *TMoeda::Le(QString::fromLatin1(texto));
}
}  // namespace

TEST(ItensRelatorio, IdsETextos)
{
    TItensTeste itens;
    itens.AdicionaItem(QStringLiteral("uf"), QString(), QStringLiteral("SP"), TMoeda());
    itens.AdicionaItem(QStringLiteral("uf"), QString(), QString(), TMoeda());  // empty abbreviation
    itens.AdicionaLinhaTexto(QStringLiteral("12.1"), QString());               // empty text: a value cell
    itens.AdicionaLinhaValor(QStringLiteral("46"), QString(), M("-12,5"));
    itens.AdicionaItem(QStringLiteral("1.1"), QStringLiteral("3"), QString(), M("1234567,891"));
    ASSERT_EQ(itens.Count(), 5);
    EXPECT_EQ(itens.GetItem(0)->GetId(), QStringLiteral("ruf"));
    EXPECT_EQ(itens.GetItem(0)->AsString(), QStringLiteral("SP"));
    EXPECT_EQ(itens.GetItem(1)->GetId(), QStringLiteral("ruf_c"));
    EXPECT_EQ(itens.GetItem(2)->GetId(), QStringLiteral("r12.1_c1"));
    EXPECT_EQ(itens.GetItem(2)->AsString(), QStringLiteral("0,00"));
    EXPECT_EQ(itens.GetItem(3)->GetId(), QStringLiteral("r46_c1"));
    EXPECT_EQ(itens.GetItem(3)->AsString(), QStringLiteral("-12,50"));
    EXPECT_EQ(itens.GetItem(4)->GetId(), QStringLiteral("r1.1_c3"));
    EXPECT_EQ(itens.GetItem(4)->AsString(), QStringLiteral("1.234.567,89"));
    EXPECT_FALSE(itens.GetItem(4)->Nulo());
    EXPECT_EQ(itens.GetItem(4)->Id(), 0);
    // Indexes outside 0 to 4 return nullptr, on both sides.
    EXPECT_EQ(itens.GetItem(-1), nullptr);
    EXPECT_EQ(itens.GetItem(5), nullptr);
}

// The statements print the Brazilian form even when the program's number form is another.
TEST(ItensRelatorio, FormaBrasileiraFixa)
{
    TFormatoNumerico ingles;
    ingles.SeparadorDecimal = u'.';
    ingles.SeparadorMilhar = u',';
    // Puts the English form in place while this object lives; the amounts below must ignore it.
    TFormatoNumericoInstalado instalado(ingles);
    EXPECT_EQ(TextoValorRelatorio(M("1234,5")), QStringLiteral("1.234,50"));
    EXPECT_EQ(TextoValorRelatorio(M("-1234,56")), QStringLiteral("-1.234,56"));
    // The sign is taken after rounding, so there is no "-0,00". Halves round up, as 0,005 shows,
    // and the carry in the last case adds a thousands group.
    EXPECT_EQ(TextoValorRelatorio(M("-0,004")), QStringLiteral("0,00"));
    EXPECT_EQ(TextoValorRelatorio(M("0,005")), QStringLiteral("0,01"));
    EXPECT_EQ(TextoValorRelatorio(M("999999,995")), QStringLiteral("1.000.000,00"));
}

TEST(ItensRelatorio, LinhasDeQuatroESeteColunas)
{
    TItensTeste itens;
    // revenue: PI, PA, RR and RR / PA
    itens.AdicionaLinhaQuatroColunas(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"),
                                     QStringLiteral("3"), QStringLiteral("4"), M("100"), M("300"), M("100"), {});
    // expense: DI, DA, DE, DE / DA, DL, DL / DA, DE - DL
    itens.AdicionaLinhaSeteColunas(QStringLiteral("13"), {}, M("10"), M("800"), M("600"), M("250,5"));
    // a zero updated forecast and allocation
    itens.AdicionaLinhaQuatroColunas(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2"),
                                     QStringLiteral("3"), QStringLiteral("4"), M("1"), M("0"), M("5"), {});
    // Again the divisor is zero, here for both quotients, columns 4 and 6. The result is 0,00
    // rather than an error.
    itens.AdicionaLinhaSeteColunas(QStringLiteral("14"), {}, M("1"), M("0"), M("5"), M("2"));
    ASSERT_EQ(itens.Count(), 4 + 7 + 4 + 7);
    QStringList ids, textos;
    for (int i = 0; i < itens.Count(); ++i) {
        ids << itens.GetItem(i)->GetId();
        textos << itens.GetItem(i)->AsString();
    }
    EXPECT_EQ(ids.mid(0, 4), (QStringList{"r1_c1", "r1_c2", "r1_c3", "r1_c4"}));
    // the quotient rounds to four decimals before the factor 100: 0,3333 -> 33,33
    EXPECT_EQ(textos.mid(0, 4), (QStringList{"100,00", "300,00", "100,00", "33,33"}));
    // The stored value is rounded too, not just its text.
    EXPECT_EQ(itens.GetItem(3)->Valor(), M("33,33"));
    EXPECT_EQ(ids.mid(4, 7), (QStringList{"r13_c1", "r13_c2", "r13_c3", "r13_c4", "r13_c5", "r13_c6", "r13_c7"}));
    // Column 4 is 600 / 800 = 0,75; column 6 is 250,5 / 800 = 0,313125, cut to 0,3131 and then
    // 31,31; column 7 is 600 - 250,5.
    EXPECT_EQ(textos.mid(4, 7), (QStringList{"10,00", "800,00", "600,00", "75,00", "250,50", "31,31", "349,50"}));
    EXPECT_EQ(textos[14], QStringLiteral("0,00"));
    EXPECT_EQ(textos[18], QStringLiteral("0,00"));
    EXPECT_EQ(textos[20], QStringLiteral("0,00"));
}

TEST(ItensRelatorio, UmaLinhaDeLogPorLinha)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("itens.log"));
    TItensTeste itens;
    // Seven items are added here but only one log line is expected, and it names no column; a
    // single item's line does.
    itens.AdicionaLinhaSeteColunas(QStringLiteral("13"), log, M("1"), M("2"), M("3"), M("4"), true);
    itens.AdicionaItem(QStringLiteral("46"), QStringLiteral("2"), QString(), M("1"), log, true);
    itens.AdicionaLinhaValor(QStringLiteral("16"), QString(), M("1"));  // no log file: nothing
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("Linha - 13"))) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].contains(QStringLiteral("Linha - 46 - Coluna - 2"))) << linhas[1].toStdString();
}
