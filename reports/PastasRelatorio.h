#pragma once

#include "common/Moeda.h"

#include <QString>
#include <vector>

class TArvore;
class TPasta;

// What the cross reports read of the tree's spreadsheets.
namespace PastasRelatorio {
// The leaf expense entry folders (no child, "D", "E") in tree order, their
// lists loaded.
std::vector<TPasta *> FolhasDespesa(TArvore &Arvore);
// The sum over every item of the folder with that display code (12
// characters: the whole stored code) in the column of that class; 0 when the
// folder has no such column or item. `Achou` tells whether an item was found.
TMoeda Soma(const TPasta &Pasta, const QString &Classe, const QString &Codigo, bool *Achou = nullptr);
// Whether Num_Orde lies in one of the [de, ate] pairs.
bool NaFaixa(int Num_Orde, std::initializer_list<std::pair<int, int>> Faixas);
}  // namespace PastasRelatorio
