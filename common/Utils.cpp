/*
 * Answers small questions about texts in the program's number form and cuts texts into fields. The
 * separators come from FormatoNumerico() at each use and are not kept here. ExisteNaLista walks a
 * list and leaves the comparison of one element to Igual, which compares as number, logical value
 * or text by the element's type. ObtemCampo is ObtemCampos with both ends at the same field.
 */
#include "common/Utils.h"

#include "common/Funcoes.h"

#include <QVariantList>

bool DeclaracaoIndisponibilidade = false;

namespace {
QChar SeparadorDecimal()
{
    return FormatoNumerico().SeparadorDecimal;
}

bool EhBrancoOuControle(QChar c)
{
    return c.unicode() <= 0x20;
}

// A text in the program's number form read as a double.
bool LeNumero(const QString &texto, double &valor)
{
    QString t = texto.trimmed();
    if (t.contains(FormatoNumerico().SeparadorMilhar))
        return false;
    t.replace(SeparadorDecimal(), u'.');
    bool ok = false;
    valor = t.toDouble(&ok);
    return ok;
}

bool Igual(const QString &valor, const QVariant &elemento)
{
    if (!elemento.isValid() || elemento.isNull())
        return false;
    // The element's type decides: with a decimal comma, "5,0" matches the number 5 but not the
    // text "5".
    switch (elemento.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        double v = 0;
        return LeNumero(valor, v) && v == elemento.toDouble();
    }
    case QMetaType::Bool:
        return valor.compare(elemento.toBool() ? u"True" : u"False", Qt::CaseInsensitive) == 0;
    default:
        return elemento.toString() == valor;
    }
}
}  // namespace

bool TextoVazio(QStringView texto)
{
    for (QChar c : texto)
        if (!EhBrancoOuControle(c))
            return false;
    return true;
}

bool EhDigito(QChar caractere)
{
    return caractere.isDigit();
}

bool EhNumerico(QStringView texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (!EhDigito(c) && c != SeparadorDecimal())
            return false;
    return true;
}

bool ExisteNaLista(const QString &valor, const QVariant &lista)
{
    if (!lista.isValid() || lista.isNull())
        return false;
    if (lista.typeId() == QMetaType::QVariantList || lista.typeId() == QMetaType::QStringList) {
        const QVariantList elementos = lista.toList();
        for (const QVariant &e : elementos)
            if (Igual(valor, e))
                return true;
        return false;
    }
    return lista.typeId() == QMetaType::QString && lista.toString() == valor;
}

QString ObtemCampos(const QString &texto, QChar separador, int de, int ate)
{
    if (de < 1 || ate < de)
        return {};
    // start of each field and the position just past it
    int campo = 1, inicio = -1, i = 0;
    if (de == 1)
        inicio = 0;
    for (; i < texto.size(); ++i) {
        if (texto[i] != separador)
            continue;
        // The end is tested before the count moves on. For "a;b;c" and fields 2 to 3, inicio
        // becomes 2, no separator closes field 3, and the rest, "b;c", is returned below.
        if (campo == ate)
            return texto.mid(inicio, i - inicio);
        ++campo;
        if (campo == de)
            inicio = i + 1;
    }
    // inicio is still -1 when the text has fewer than `de` fields.
    return inicio < 0 ? QString() : texto.mid(inicio);
}

QString ObtemCampo(const QString &texto, QChar separador, int indice)
{
    return ObtemCampos(texto, separador, indice, indice);
}
