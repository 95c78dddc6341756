#pragma once

#include <QString>
#include <QStringList>

// The statements and printed reports are drawn with the Liberation fonts
// (Debian fonts-liberation2), metric-compatible with the Arial and Times New
// Roman the templates and reports name, so the same data lays out the same
// pages on every machine. They are loaded from the program folder's
// "fontes/" or the system's font folder, never guessed: without them
// CarregaFontesRelatorio raises EErro naming the package.
void CarregaFontesRelatorio();
// Loads the fonts from the first of the folders that holds each file; EErro
// naming the missing file and the package.
void CarregaFontesDe(const QStringList &Pastas);

QString FamiliaSans();   // "Liberation Sans"
QString FamiliaSerif();  // "Liberation Serif"
