#pragma once

#include <QString>
#include <QStringList>

// Fields of the program's ";"-separated text lines. A field is written as it
// stands unless it holds a ";" or begins with a double quote: then it is
// enclosed in double quotes with its own quotes doubled, so that the line
// reads back. Line breaks inside a field become blanks.
QString JuntaCamposTexto(const QStringList &campos);
// The fields of a line, undoing the quoting above. A field that begins with a
// quote but is not closed before the end of the line is read as it stands.
QStringList SeparaCamposTexto(const QString &linha);
