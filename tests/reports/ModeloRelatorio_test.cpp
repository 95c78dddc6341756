/*
 * Checks how a report template is filled by element id. The tests parse the small inline template;
 * the first fills it from a list of items and reads the texts back through Texto, which uses
 * Coleta to search only below body. The second covers fixed blanks and the input that must be
 * refused.
 */
#include "reports/ModeloRelatorio.h"

#include "common/Excecoes.h"
#include "support/Itens.h"

#include <gtest/gtest.h>

namespace {
const QByteArray Modelo =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<html><head><title id=\"r1_c1\">título</title></head><body>"
    "<p id=\"ruf\">XX</p>"
    "<div id=\"r1_c1\"><span id=\"r2_c1\">dentro</span></div>"
    "<p id=\"r1_c1\">segundo</p>"
    "<p id=\"r2_c1\">depois</p>"
    "<p id=\"rRodape\">nota&nbsp;padrão&#160;fim</p>"
    "</body></html>";

void Coleta(const QDomElement &e, const QString &id, QStringList &textos)
{
    if (e.attribute(QStringLiteral("id")) == id)
        textos << e.text();
    // The search goes on below a match, so nested elements of the same id count too, in document
    // order.
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        Coleta(c, id, textos);
}

// The text of the n-th element of the id under body.
QString Texto(const TModeloRelatorio &m, const QString &id, int n = 0)
{
    QStringList textos;
    Coleta(m.Documento().documentElement().firstChildElement(QStringLiteral("body")), id, textos);
    // n counts from 0. Past the last match the marker comes back, so a missing element fails the
    // comparison instead of indexing out of range.
    return n < textos.size() ? textos[n] : QStringLiteral("<nenhum>");
}
}  // namespace

TEST(ModeloRelatorio, PrimeiroElementoSobBodyRecebeOTexto)
{
    TModeloRelatorio m = TModeloRelatorio::DoTexto(Modelo, QStringLiteral("modelo.html"));
    TItensTeste itens;
    itens.AdicionaLinhaValor(QStringLiteral("1"), {}, *TMoeda::Le(u"1234,5"));
    itens.AdicionaLinhaValor(QStringLiteral("2"), {}, *TMoeda::Le(u"7"));
    itens.AdicionaItem(QStringLiteral("Rodape"), {}, QStringLiteral("<b>negrito</b> & <script>x</script>"), {});
    // No element of the template has an id for this item, and Preenche must carry on without it.
    itens.AdicionaItem(QStringLiteral("nada"), {}, QStringLiteral("sem elemento"), {});
    m.Preenche(itens);
    // the head's element is never filled; the first under body is, the second keeps its text
    EXPECT_EQ(m.Documento().documentElement().firstChildElement(QStringLiteral("head")).text(), QStringLiteral("título"));
    EXPECT_EQ(Texto(m, QStringLiteral("r1_c1")), QStringLiteral("1.234,50"));
    EXPECT_EQ(Texto(m, QStringLiteral("r1_c1"), 1), QStringLiteral("segundo"));
    // the inner element went with the filled one: the next of that id gets the text
    EXPECT_EQ(Texto(m, QStringLiteral("r2_c1")), QStringLiteral("7,00"));
    // No item is meant for this id, so the template's own text stays.
    EXPECT_EQ(Texto(m, QStringLiteral("ruf")), QStringLiteral("XX"));
    // user text stays text: no element was made of it
    const QDomElement rodape = m.ObtemNodoPorId(QStringLiteral("rRodape"));
    EXPECT_EQ(rodape.text(), QStringLiteral("<b>negrito</b> & <script>x</script>"));
    EXPECT_TRUE(rodape.firstChildElement().isNull());
    EXPECT_TRUE(m.Html().contains(QStringLiteral("&lt;b>negrito&lt;/b> &amp; &lt;script>")));
}

TEST(ModeloRelatorio, EspacosFixosEModeloInvalido)
{
    const TModeloRelatorio pdf = TModeloRelatorio::DoTexto(Modelo, QStringLiteral("m"));
    EXPECT_EQ(pdf.ObtemNodoPorId(QStringLiteral("rRodape")).text(), QStringLiteral("nota padrão\u00a0fim"));
    const TModeloRelatorio tela = TModeloRelatorio::DoTexto(Modelo, QStringLiteral("m"), true);
    // With the third argument true the numeric entity vanishes, while nbsp becomes a plain blank
    // in both forms.
    EXPECT_EQ(tela.ObtemNodoPorId(QStringLiteral("rRodape")).text(), QStringLiteral("nota padrãofim"));
    // The unclosed p makes this malformed XML, which raises EErro just as a missing file does.
    EXPECT_THROW(TModeloRelatorio::DoTexto("<html><body><p></body></html>", QStringLiteral("m")), EErro);
    EXPECT_THROW(TModeloRelatorio::Le(QStringLiteral("/nao/existe.html")), EErro);
}
