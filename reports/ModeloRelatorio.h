#pragma once

#include <QDomDocument>
#include <QHash>
#include <QString>

class TItensRelatorio;

// A statement template, read whole into memory and filled by element id.
// The file itself is never written. The template is XHTML; the entity
// "&nbsp;" (which XML does not know) becomes a blank before parsing.
class TModeloRelatorio {
public:
    // Raises EErro naming the file when it cannot be read or is not
    // well-formed. `RemoveEspacoFixo` also drops every "&#160;" (the viewer's form).
    static TModeloRelatorio Le(const QString &Arquivo, bool RemoveEspacoFixo = false);
    static TModeloRelatorio DoTexto(const QByteArray &Texto, const QString &Nome, bool RemoveEspacoFixo = false);

    // The first element under the root's "body", depth first in document
    // order (an element before its children), whose attribute "id" is `Id`.
    QDomElement ObtemNodoPorId(const QString &Id) const;
    // Replaces the children of that element by one text node (so a text is
    // always shown as text, never read as markup); false when there is none.
    bool PreencheElemento(const QString &Id, const QString &Texto);
    // Fills every item in list order.
    void Preenche(const TItensRelatorio &Itens);

    const QDomDocument &Documento() const { return FDoc; }
    QString Html() const;
    const QString &Nome() const { return FNome; }

private:
    void Indexa();
    QDomDocument FDoc;
    QString FNome;
    QDomElement FBody;
    // first element per id, in document order; checked still in place on use
    QHash<QString, QDomElement> FIndice;
};
