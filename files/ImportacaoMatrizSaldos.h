#pragma once

#include <QString>

class TArvore;
class TEnteFederado;
class TAnoPeriodo;
class TPasta;

// Whether a declaration is open: every import and export needs one.
bool DeclaracaoAberta(const TArvore *Arvore);

// The revenue spreadsheet the accounting-balance matrix fills: the first
// folder in tree order of type "E" for revenue ("R"); null when none.
TPasta *PastaReceitaMatriz(const TArvore &Arvore);

// Fills the revenue spreadsheet from an accounting-balance matrix file. The
// whole file is read and checked first (its municipality and period, every
// line's fields and amounts, every cell it would write); a refused file
// changes nothing and the message says why. Otherwise the spreadsheet is
// cleared and the ending balances are added by item and column. Lines whose
// revenue nature has no linked account are logged and skipped. Tells the
// user the outcome; returns the number of cells written.
int ImportaMatrizSaldos(const QString &Arquivo, TArvore &Arvore, const TEnteFederado &Ente,
                        const TAnoPeriodo &AnoPeriodo);
