#include "files/DocumentoDeclaracao.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

TEST(DocumentoDeclaracao, ReadsTheXmlTheFileUsesAndRefusesTheRest)
{
    const struct {
        const char *xml;
        bool ok;
        const char *texto;  // the text of the root's first child, when it is read
    } casos[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n <b>x &amp; y &lt;&gt;&quot;&apos;</b>\n</a>", true, "x & y <>\"'"},
        {"\xEF\xBB\xBF<a><b>BOM</b></a>", true, "BOM"},
        {"<!-- c --><a x=\"1\" y='&amp;'><b><![CDATA[<raw> & ]]></b><?pi x?></a><!-- fim -->", true, "<raw> & "},
        {"<a><b>l1\r\nl2\rl3&#13;</b></a>", true, "l1\nl2\nl3\r"},
        {"<a><b>&#x1F600;&#233;</b></a>", true, "\xF0\x9F\x98\x80\xC3\xA9"},
        {"<a><b/></a>", true, ""},
        {"<a><b>um</b ></a>", true, "um"},
        {"<a><b>um<!-- c -->dois<?pi?>tr&#234;s</b></a>", true, "umdoistr\xC3\xAAs"},
        {"<a><b> \r\n <c/>\r\n &amp; <![CDATA[x]]></b></a>", true, ""},
        {"", false, ""},
        {"   ", false, ""},
        {"texto", false, ""},
        {"<a><b></a></b>", false, ""},
        {"<a><b>", false, ""},
        {"<a></a><a></a>", false, ""},
        {"<a></a>x", false, ""},
        {"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false, ""},
        {"<a>&nbsp;</a>", false, ""},
        {"<a>&#0;</a>", false, ""},
        {"<a>&#xD800;</a>", false, ""},
        {"<a>&#-1;</a>", false, ""},
        {"<a>\x01</a>", false, ""},
        {"<a>\xFF\xFE</a>", false, ""},
        {"<a>]]></a>", false, ""},
        {"<a b=c></a>", false, ""},
        {"<a b=\"<\"></a>", false, ""},
        {"<a\"b\"></a>", false, ""},
        {"<1a></1a>", false, ""},
    };
    for (const auto &c : casos) {
        TElementoXml raiz;
        QString erro;
        const bool ok = LeDocumentoXml(QByteArray(c.xml), raiz, erro);
        EXPECT_EQ(ok, c.ok) << c.xml << " " << erro.toStdString();
        if (ok && c.ok) {
            ASSERT_FALSE(raiz.Filhos.empty()) << c.xml;
            EXPECT_EQ(raiz.Filhos.front().Texto, QString::fromUtf8(c.texto)) << c.xml;
        }
        if (!ok) {
            EXPECT_FALSE(erro.isEmpty());
            EXPECT_TRUE(raiz.Filhos.empty());
        }
    }
    // Nesting deeper than any declaration file is refused before the stack suffers.
    QByteArray fundo;
    for (int i = 0; i < 100000; ++i)
        fundo += "<a>";
    TElementoXml raiz;
    QString erro;
    EXPECT_FALSE(LeDocumentoXml(fundo, raiz, erro));
}

TEST(DocumentoDeclaracao, ReadsUtf8ByteByByte)
{
    // The expected texts as they stand, a U+FEFF at their start kept.
    auto Utf8 = [](const char *t) {
        QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return QString(d(QByteArray(t)));
    };
    // Names and texts beyond ASCII; a U+FEFF inside the document is a
    // character, only the one opening the file is a byte order mark.
    const struct {
        const char *xml;
        const char *nome;   // the root's first child
        const char *texto;  // its text
    } lidos[] = {
        {"<a><a\xC3\xA7\xC3\xA3o>S\xC3\xA3o Paulo \xE2\x82\xAC \xF0\x9F\x98\x80</a\xC3\xA7\xC3\xA3o></a>",
         "a\xC3\xA7\xC3\xA3o", "S\xC3\xA3o Paulo \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"<a><\xF0\x9F\x98\x80>x</\xF0\x9F\x98\x80></a>", "\xF0\x9F\x98\x80", "x"},
        {"\xEF\xBB\xBF<a><b>\xEF\xBB\xBFx</b></a>", "b", "\xEF\xBB\xBFx"},
        {"<a><\xEF\xBB\xBF""b>y\r\xEF\xBB\xBFz</\xEF\xBB\xBF""b></a>", "\xEF\xBB\xBF""b", "y\n\xEF\xBB\xBFz"},
        {"<a><b>x<![CDATA[\xEF\xBB\xBF\xC3\xA9]]></b></a>", "b", "x\xEF\xBB\xBF\xC3\xA9"},
        // An unfinished sequence at the very end is not read.
        {"<a><b>x</b></a>\xF0\x9F\x98", "b", "x"},
    };
    for (const auto &c : lidos) {
        TElementoXml raiz;
        QString erro;
        ASSERT_TRUE(LeDocumentoXml(QByteArray(c.xml), raiz, erro)) << c.xml << " " << erro.toStdString();
        ASSERT_EQ(raiz.Filhos.size(), 1u) << c.xml;
        EXPECT_EQ(raiz.Filhos.front().Nome, Utf8(c.nome)) << c.xml;
        EXPECT_EQ(raiz.Filhos.front().Texto, Utf8(c.texto)) << c.xml;
    }
    // Bytes that are not UTF-8: overlong forms, encoded surrogates, codes
    // past U+10FFFF, stray continuation bytes, a sequence cut short.
    for (const char *xml : {"<a>\xC0\x80</a>", "<a>\xE0\x80\x80</a>", "<a>\xED\xA0\x80</a>", "<a>\xF4\x90\x80\x80</a>",
                            "<a>\xF5\x80\x80\x80</a>", "<a>\x80</a>", "<a>\xC3</a>", "<a/>\xC3\xC3"}) {
        TElementoXml raiz;
        QString erro;
        EXPECT_FALSE(LeDocumentoXml(QByteArray(xml), raiz, erro)) << xml;
        EXPECT_EQ(erro, QStringLiteral("texto que não é UTF-8")) << xml;
    }
    // Positions count the characters of the text, a character past U+FFFF as two.
    TElementoXml raiz;
    QString erro;
    EXPECT_FALSE(LeDocumentoXml(QByteArray("<a>\xC3\xA9\xF0\x9F\x98\x80\x01</a>"), raiz, erro));
    EXPECT_EQ(erro, QStringLiteral("caractere inválido (posição 6)"));
    EXPECT_FALSE(LeDocumentoXml(QByteArray("<a>&\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
                                           "\xF0\x9F\x98\x80xx\xF0\x9F\x98\x80;</a>"),
                                raiz, erro));
    EXPECT_EQ(erro, QStringLiteral("referência malformada (posição 16)"));
    // The twelve characters a reference may take end inside a pair.
    EXPECT_FALSE(LeDocumentoXml(QByteArray("<a>&xxxxxxxxxxx\xF0\x9F\x98\x80;</a>"), raiz, erro));
    EXPECT_EQ(erro, QStringLiteral("referência malformada (posição 16)"));
}

TEST(DocumentoDeclaracao, TextsLoseTheCharactersXmlCannotCarry)
{
    EXPECT_EQ(TextoXml(QStringLiteral("a\tb\r\nc")), QStringLiteral("a\tb\r\nc"));
    EXPECT_EQ(TextoXml(QString::fromUtf16(u"a\u0001b\u001Fc\uFFFEd")), QStringLiteral("abcd"));
    EXPECT_EQ(TextoXml(QString::fromUtf16(u"\U0001F600")), QString::fromUtf16(u"\U0001F600"));
    const QChar sozinho[] = {QChar(u'x'), QChar(0xD800), QChar(u'y')};
    EXPECT_EQ(TextoXml(QString(sozinho, 3)), QStringLiteral("xy"));
}
