/*
 * Selects the expense leaf folders of a tree and sums their cells by column class and display
 * code. FolhasDespesa loads each folder's lists before returning it, so that Soma can look up its
 * columns and items.
 */
#include "reports/PastasRelatorio.h"

#include "model/cArvore.h"
#include "model/cPasta.h"

namespace PastasRelatorio {

std::vector<TPasta *> FolhasDespesa(TArvore &Arvore)
{
    std::vector<TPasta *> pastas;
    for (int i = 0; i < Arvore.Count(); ++i) {
        if (!Arvore.IsPasta(i) || Arvore.TemFilho(i))
            continue;
        TPasta *p = Arvore.GetPasta(i);
        if (p->Idn_Desp_Rece != u"D" || p->Idn_Tipo_Past() != u"E")
            continue;
        p->CarregaListasPlanilha();
        pastas.push_back(p);
    }
    return pastas;
}

TMoeda Soma(const TPasta &Pasta, const QString &Classe, const QString &Codigo, bool *Achou)
{
    // Cleared first, so every early return leaves it false, even when the item exists but the
    // column does not.
    if (Achou)
        *Achou = false;
    const int coluna = Pasta.Colunas.GetIndexOfIdnClas(Classe);
    if (coluna < 0)
        return {};
    std::vector<int> itens;
    if (!Pasta.Itens.GetIndexesOfCodExib(Codigo, itens))
        return {};
    if (Achou)
        *Achou = !itens.empty();
    TMoeda soma;
    // Several items may share the code, and all of them count.
    for (int i : itens)
        soma += Pasta.GetItemValue(coluna, i);
    return soma;
}

bool NaFaixa(int Num_Orde, std::initializer_list<std::pair<int, int>> Faixas)
{
    // Both ends belong to the range: 3 lies in {1, 3}. An empty list gives false.
    for (const auto &[de, ate] : Faixas)
        if (Num_Orde >= de && Num_Orde <= ate)
            return true;
    return false;
}

}  // namespace PastasRelatorio
