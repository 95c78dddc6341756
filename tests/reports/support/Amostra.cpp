/*
 * Supplies shared sample data for the report tests: a declaration with footnotes, the metadata
 * store and the ids found in a template.
 */
#include "Amostra.h"

#include "computed/Valores_Calculados_Mun.h"
#include "store/Metadados.h"

#include <QDomDocument>
#include <QFile>

// Valores is taken from Declaracao, which must therefore be declared first in the class.
TAmostraRelatorios::TAmostraRelatorios(int Periodo) : Declaracao(Periodo), Valores(Declaracao.Valores())
{
    Responsabilidade.SetNotaRodapeRREO(TTextoMemo(QStringLiteral("Nota do anexo: valores conferidos.\nSegunda linha.")));
    Responsabilidade.SetNotaRodapeFUNDEB(TTextoMemo(QStringLiteral("Nota do FUNDEB <b>sem marcação</b> & fim.")));
}

TAmostraRelatorios::~TAmostraRelatorios() = default;

std::unique_ptr<TControleMetadados> LojaAmostra()
{
    // Each call creates a store that the caller owns.
    return std::make_unique<TControleMetadados>(QStringLiteral(ORVAK_PROGRAM_DIR "/Metadados_Mun_2020"));
}

namespace {
void Coleta(const QDomElement &e, QStringList &ids)
{
    if (e.hasAttribute(QStringLiteral("id")))
        ids << e.attribute(QStringLiteral("id"));
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        Coleta(c, ids);
}
}  // namespace

QStringList IdsModelo(const QString &Arquivo)
{
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray texto = f.readAll();
    // XML does not define nbsp, so it is replaced before parsing.
    texto.replace("&nbsp;", " ");
    QDomDocument doc;
    // An unreadable or malformed file gives an empty list, the same as a template without ids.
    if (!doc.setContent(texto))
        return {};
    QStringList ids;
    Coleta(doc.documentElement().firstChildElement(QStringLiteral("body")), ids);
    return ids;
}
