/*
 * Turns a list of fields into one separated line and back. Writing passes each field through
 * CampoTexto, which decides on quoting; reading takes a quoted field where one closes properly and
 * plain text up to the next separator otherwise. Both directions must keep the same quoting rule.
 */
#include "model/cLinhaTexto.h"

namespace {

constexpr QChar Separador = u';';
constexpr QChar Aspas = u'"';

QString CampoTexto(QString campo)
{
    // The pair goes first so that CR LF becomes one blank, not two.
    campo.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    campo.replace(u'\r', u' ');
    campo.replace(u'\n', u' ');
    if (!campo.contains(Separador) && !campo.startsWith(Aspas))
        return campo;
    // For example, a;"b" is written as "a;""b""".
    campo.replace(Aspas, QStringLiteral("\"\""));
    return Aspas + campo + Aspas;
}

} // namespace

QString JuntaCamposTexto(const QStringList &campos)
{
    QString linha;
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (i > 0)
            linha += Separador;
        linha += CampoTexto(campos[i]);
    }
    return linha;
}

QStringList SeparaCamposTexto(const QString &linha)
{
    QStringList campos;
    qsizetype i = 0;
    const qsizetype n = linha.size();
    while (true) {
        if (i < n && linha[i] == Aspas) {
            // A quoted field ends at a lone quote followed by ";" or the end.
            QString campo;
            qsizetype j = i + 1;
            bool fechado = false;
            while (j < n) {
                if (linha[j] == Aspas) {
                    if (j + 1 < n && linha[j + 1] == Aspas) {
                        campo += Aspas;
                        j += 2;
                        continue;
                    }
                    if (j + 1 == n || linha[j + 1] == Separador) {
                        fechado = true;
                        ++j;
                    }
                    break;
                }
                campo += linha[j++];
            }
            if (fechado) {
                campos << campo;
                if (j == n)
                    break;
                i = j + 1;
                continue;
            }
        }
        // Also reached for a quote that is not properly closed: in "ab"c;d the first field is read
        // as "ab"c, quotes included.
        const qsizetype fim = linha.indexOf(Separador, i);
        if (fim < 0) {
            // With i at the end this adds an empty field, so a; yields two fields and an empty
            // line yields one.
            campos << linha.mid(i);
            break;
        }
        campos << linha.mid(i, fim - i);
        i = fim + 1;
    }
    return campos;
}
