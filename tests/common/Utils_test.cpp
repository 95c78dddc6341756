/*
 * Checks free helper functions for text classification, extraction of separated fields, membership
 * in variant lists and choice between two values. The field cases run from a table and then on a
 * 300-field text, so short and long inputs must obey the same rules.
 */
#include "common/Utils.h"


#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Utils, TestesDeTexto)
{
    EXPECT_TRUE(TextoVazio(u"   "));
    EXPECT_TRUE(TextoVazio(u""));
    EXPECT_TRUE(TextoVazio(u"\t\r\n "));
    EXPECT_FALSE(TextoVazio(u" a "));

    EXPECT_TRUE(EhDigito(u'7'));
    EXPECT_FALSE(EhDigito(u'a'));
    EXPECT_FALSE(EhDigito(u','));

    EXPECT_TRUE(EhNumerico(u"12,5"));
    EXPECT_TRUE(EhNumerico(u"007"));
    // Digits and a decimal comma are accepted; a sign, a point, an inner blank, a letter or an
    // empty text is refused.
    for (const char16_t *ruim : {u"", u"-1", u"1.5", u"1 2", u"12a"})
        EXPECT_FALSE(EhNumerico(ruim));
}

TEST(Utils, CamposDeTextoSeparado)
{
    struct Caso { const char *texto; int de, ate; const char *esperado; };
    // Fields count from 1 and the separators inside the range are kept, so 2..3 of "a;b;c" is
    // "b;c". An end past the last field is cut back, while a start of 0, a start past the last
    // field or a reversed range gives empty text. A final separator opens one more, empty field.
    const Caso casos[] = {
        {"a;b;c", 2, 2, "b"}, {"a;b;c", 4, 4, ""}, {"a;b;c", 2, 3, "b;c"}, {"a;b;c", 1, 1, "a"},
        {"a;b;c", 1, 9, "a;b;c"}, {"a;b;c", 0, 2, ""}, {"a;b;c", 3, 2, ""}, {"a;b;", 3, 3, ""},
        {"a;b;", 2, 3, "b;"}, {";;x", 3, 3, "x"}, {"", 1, 1, ""}, {"abc", 1, 1, "abc"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ObtemCampos(c.texto, u';', c.de, c.ate), QString(c.esperado))
            << c.texto << " " << c.de << ".." << c.ate;
    EXPECT_EQ(ObtemCampo("a;b;c", u';', 2), "b");

    // long texts with many fields are handled as any other
    QStringList campos;
    for (int i = 1; i <= 300; ++i)
        campos << QString::number(i);
    const QString longo = campos.join(u'|');
    EXPECT_EQ(ObtemCampo(longo, u'|', 250), "250");
    EXPECT_EQ(ObtemCampos(longo, u'|', 299, 400), "299|300");
}

TEST(Utils, ExisteNaListaEEscolheValor)
{
    // Items are compared as text, with a decimal comma for numbers: 3.5 is found as "3,5". Letter
    // case counts.
    const QVariantList lista{QString("SP"), 12, 3.5};
    EXPECT_TRUE(ExisteNaLista("SP", lista));
    EXPECT_FALSE(ExisteNaLista("sp", lista));
    EXPECT_TRUE(ExisteNaLista("12", lista));
    EXPECT_TRUE(ExisteNaLista("3,5", lista));
    EXPECT_FALSE(ExisteNaLista("13", lista));
    EXPECT_TRUE(ExisteNaLista("RJ", QStringList{"SP", "RJ"}));
    // A single variant acts as a list of one; a null variant holds nothing, not even the empty
    // text.
    EXPECT_TRUE(ExisteNaLista("MG", QVariant(QString("MG"))));
    EXPECT_FALSE(ExisteNaLista("MG", QVariant()));
    EXPECT_FALSE(ExisteNaLista("", QVariant()));
    EXPECT_FALSE(ExisteNaLista("x", QVariantList{}));

    EXPECT_EQ(EscolheValor(true, 1, "b"), QVariant(1));
    EXPECT_EQ(EscolheValor(false, 1, "b"), QVariant("b"));
    EXPECT_FALSE(DeclaracaoIndisponibilidade);
}
