#pragma once

#include "model/cMetadadosPasta.h"

#include <QString>

// Small folder-metadata stores made on the fly for the tree tests.
namespace ArvoreTeste {

// A folder row of 2020.
TLinhaPasta Pasta(const QString &kind, int orde, int nive, int past, const QString &tipo, const QString &nome,
                  const QString &dr = QStringLiteral("D"), const QString &clas = QString());

// Adds an item row (and its name) to the store.
void Item(TMetadadosPastaMemoria &m, int past, int codItem, const QString &codigo, int orde, int nive, int pai,
          const QString &nome = QString(), int ano = 2020);

// The store's source tables beside the sources.
QString PastaFontes();

}  // namespace ArvoreTeste
