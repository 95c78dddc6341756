/*
 * Parses a template into a DOM tree and replaces the contents of its elements by id. Le and
 * DoTexto build the model: clean the text, parse it, find "body", then index the ids. Preenche
 * sends each item through PreencheElemento, which finds its element with ObtemNodoPorId, and Html
 * gives the tree back as text. The index is built once, so each lookup checks that the element
 * found is still in the tree.
 */
#include "reports/ModeloRelatorio.h"

#include "common/Excecoes.h"
#include "reports/ItensRelatorio.h"

#include <QFile>

TModeloRelatorio TModeloRelatorio::Le(const QString &Arquivo, bool RemoveEspacoFixo)
{
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        LancaErro(QStringLiteral("Não foi possível ler o modelo do relatório %1: %2"), Arquivo, f.errorString());
    return DoTexto(f.readAll(), Arquivo, RemoveEspacoFixo);
}

TModeloRelatorio TModeloRelatorio::DoTexto(const QByteArray &Texto, const QString &Nome, bool RemoveEspacoFixo)
{
    QByteArray texto = Texto;
    texto.replace("&nbsp;", " ");
    if (RemoveEspacoFixo)
        texto.replace("&#160;", "");
    TModeloRelatorio m;
    m.FNome = Nome;
    QString erro;
    int linha = 0, coluna = 0;
    if (!m.FDoc.setContent(texto, &erro, &linha, &coluna))
        LancaErro(QStringLiteral("O modelo do relatório %1 não é válido (linha %2, coluna %3): %4"), Nome,
                  QString::number(linha), QString::number(coluna), erro);
    // Without a "body" this is null, the index stays empty and each fill returns false.
    m.FBody = m.FDoc.documentElement().firstChildElement(QStringLiteral("body"));
    m.Indexa();
    // QDom objects are handles to shared nodes, so FBody and FIndice still point into the returned
    // document. A copy of a model shares its tree, and filling one changes the other.
    return m;
}

void TModeloRelatorio::Indexa()
{
    FIndice.clear();
    if (FBody.isNull())
        return;
    // depth first, document order, the body itself first
    QDomNode n = FBody;
    while (!n.isNull()) {
        if (n.isElement()) {
            const QDomElement e = n.toElement();
            if (e.hasAttribute(QStringLiteral("id"))) {
                const QString id = e.attribute(QStringLiteral("id"));
                // With a repeated id the first element in document order is kept.
                if (!FIndice.contains(id))
                    FIndice.insert(id, e);
            }
        }
        if (n.hasChildNodes()) {
            n = n.firstChild();
            continue;
        }
        // Climbs until a node has a next sibling; reaching the body means that all of it was
        // visited, and nothing beside the body is entered.
        while (!n.isNull() && n != FBody && n.nextSibling().isNull())
            n = n.parentNode();
        if (n.isNull() || n == FBody)
            break;
        n = n.nextSibling();
    }
}

namespace {
bool SobBody(QDomNode n, const QDomElement &body)
{
    for (; !n.isNull(); n = n.parentNode())
        if (n == body)
            return true;
    return false;
}

QDomElement Procura(const QDomElement &e, const QString &id)
{
    // attribute gives an empty string when "id" is absent, so hasAttribute is needed to keep an
    // empty id from matching such elements.
    if (e.attribute(QStringLiteral("id")) == id && e.hasAttribute(QStringLiteral("id")))
        return e;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const QDomElement achado = Procura(c, id);
        if (!achado.isNull())
            return achado;
    }
    return {};
}
}  // namespace

QDomElement TModeloRelatorio::ObtemNodoPorId(const QString &Id) const
{
    const auto it = FIndice.constFind(Id);
    if (it == FIndice.constEnd())
        return {};
    if (SobBody(*it, FBody))
        return *it;
    // a fill removed it: the next one in document order, if any
    return Procura(FBody, Id);
}

bool TModeloRelatorio::PreencheElemento(const QString &Id, const QString &Texto)
{
    QDomElement e = ObtemNodoPorId(Id);
    if (e.isNull())
        return false;
    // This also drops nested elements that have ids of their own; their index entries remain,
    // which is why ObtemNodoPorId checks with SobBody.
    while (e.hasChildNodes())
        e.removeChild(e.firstChild());
    e.appendChild(FDoc.createTextNode(Texto));
    return true;
}

void TModeloRelatorio::Preenche(const TItensRelatorio &Itens)
{
    for (int i = 0; i < Itens.Count(); ++i) {
        const TItemRelatorio *item = Itens.GetItem(i);
        // The result is ignored: an item with no element in the template is skipped. When two
        // items share an id, the later text replaces the earlier.
        PreencheElemento(item->GetId(), item->AsString());
    }
}

QString TModeloRelatorio::Html() const
{
    // With -1 no line breaks or indentation are added, which could otherwise show up as blanks on
    // the page.
    return FDoc.toString(-1);
}
