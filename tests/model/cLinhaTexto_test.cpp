/*
 * Joins fields into one semicolon-separated line and splits such lines again. The first test
 * checks that the pair undoes itself; the second pins the exact text in each direction, including
 * quotes that do not enclose a whole field.
 */
#include "model/cLinhaTexto.h"

#include <gtest/gtest.h>

TEST(cLinhaTexto, FieldsReadBackWhateverTheyHold)
{
    const QList<QStringList> casos = {
        {QStringLiteral("V"), QStringLiteral("1"), QStringLiteral("837")},
        {QStringLiteral("a;b"), QStringLiteral(""), QStringLiteral(";")},
        {QStringLiteral("\"citado\""), QStringLiteral("meio \"x\" fim"), QStringLiteral("\"")},
        {QStringLiteral("")},
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("ação; educação"), QStringLiteral("\";\"")},
    };
    for (const QStringList &campos : casos) {
        const QString linha = JuntaCamposTexto(campos);
        EXPECT_EQ(SeparaCamposTexto(linha), campos) << linha.toStdString();
    }
}

TEST(cLinhaTexto, PlainFieldsAreWrittenAsTheyStand)
{
    EXPECT_EQ(JuntaCamposTexto({QStringLiteral("T"), QStringLiteral("Cod. Instituição"), QStringLiteral("a \"b\"")}),
              QStringLiteral("T;Cod. Instituição;a \"b\""));
    // Line breaks become a single space, CR LF counting as one, so a record stays on one line;
    // such fields do not read back unchanged.
    EXPECT_EQ(JuntaCamposTexto({QStringLiteral("a\r\nb"), QStringLiteral("c\nd")}), QStringLiteral("a b;c d"));
    // Lines of other writers: an unclosed quote is read as it stands.
    EXPECT_EQ(SeparaCamposTexto(QStringLiteral("\"abc;d")), (QStringList{QStringLiteral("\"abc"), QStringLiteral("d")}));
    EXPECT_EQ(SeparaCamposTexto(QStringLiteral("\"ab\"c;d")), (QStringList{QStringLiteral("\"ab\"c"), QStringLiteral("d")}));
    // Three separators make four fields, and Qt compares null and empty strings as equal.
    EXPECT_EQ(SeparaCamposTexto(QStringLiteral("I;3;;")), (QStringList{QStringLiteral("I"), QStringLiteral("3"), QString(), QString()}));
}
