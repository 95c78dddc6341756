#pragma once

#include <QString>

class TArvore;

// Rebuilds both consolidated folders from the entry folders: each leaf
// entry folder adds its cells and accumulators into the consolidated folder
// of its side, matched by column code, item display code and accumulator
// code. Expense folders of class "O" never count. The consolidated folders
// are the tree's (GetPastaConsolidada), so every reader sums the same ones.
void ConsolidaPastas(TArvore &Arvore);

// Empty when each side has exactly one leaf consolidated folder; otherwise
// the line for the log.
QString ConfereUnicidadePastasConsolidadas(const TArvore &Arvore);
