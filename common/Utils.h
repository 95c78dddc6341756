#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>


// The open declaration is a declaration of unavailability of information.
extern bool DeclaracaoIndisponibilidade;

// The text is empty once blanks and control characters are trimmed at both ends.
bool TextoVazio(QStringView texto);
// The character is a digit.
bool EhDigito(QChar caractere);
// Not empty, and every character a digit or the decimal comma.
bool EhNumerico(QStringView texto);
// `lista` is a list holding `valor`, or a text equal to it. Numbers in the
// list compare as numbers when `valor` reads as one.
bool ExisteNaLista(const QString &valor, const QVariant &lista);
// Fields `de` to `ate` (numbered from 1) of a text cut at `separador`, the
// separators between them included; `ate` past the last field counts as the
// last; `de` below 1 or past the last field, or `ate` below `de`, give "".
QString ObtemCampos(const QString &texto, QChar separador, int de, int ate);
QString ObtemCampo(const QString &texto, QChar separador, int indice);
inline QVariant EscolheValor(bool condicao, const QVariant &seVerdadeiro, const QVariant &seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

