/*
 * Sums the leaf folders of a tree into its consolidated folders, one for "R" and one for "D", and
 * separately checks that exactly one of each exists. Columns, items and accumulators are matched
 * by code, not by position, and codes the target lacks are skipped.
 */
#include "model/Consolidacao.h"

#include "common/Funcoes.h"
#include "model/cArvore.h"
#include "model/cPasta.h"

namespace {
bool EhTipo(const TPasta &p, const char *tipo) { return p.Idn_Tipo_Past() == QLatin1String(tipo); }
}  // namespace

void ConsolidaPastas(TArvore &Arvore)
{
    TPasta *receita = Arvore.GetPastaConsolidada(QStringLiteral("R"));
    TPasta *despesa = Arvore.GetPastaConsolidada(QStringLiteral("D"));
    for (TPasta *alvo : {receita, despesa})
        if (alvo) {
            alvo->CarregaListasPlanilha();
            alvo->SetExibeNomeItem(true);
            // The sums below add to what the target holds, so it is emptied first; otherwise a
            // second run would count each leaf twice.
            alvo->LimpaPlanilha();
        }
    for (int i = 0; i < Arvore.Count(); ++i) {
        TPasta *folha = Arvore.GetPasta(i);
        // Folders with children are skipped, as are "D" folders of class "O".
        if (!folha || !EhTipo(*folha, "E") || Arvore.TemFilho(i)
            || (folha->Idn_Desp_Rece == QLatin1String("D") && folha->Idn_Clas() == QLatin1String("O")))
            continue;
        TPasta *alvo = folha->Idn_Desp_Rece == QLatin1String("R") ? receita : despesa;
        if (!alvo || alvo == folha)
            continue;
        // A folder whose lists were never loaded holds no values.
        if (!folha->ListasPlanilhaCarregadas())
            continue;
        for (int c = 0; c < folha->Colunas.Count(); ++c) {
            // Positions may differ between folders: a code at column 2 of the leaf may sit at
            // column 0 of the target.
            const int ca = alvo->Colunas.GetIndexOfCodColu(folha->Colunas.GetColuna(c)->Cod_Colu);
            if (ca < 0)
                continue;
            // Each value is added to the running total: a target at 100 and a leaf at 25 give 125.
            for (int k = 0; k < folha->Itens.Count(); ++k) {
                const int ka = alvo->Itens.GetIndexOfCodExib(folha->Itens.GetItem(k)->Cod_Exib());
                if (ka >= 0)
                    alvo->SetItemValue(ca, ka, FormataValor(alvo->GetItemValue(ca, ka) + folha->GetItemValue(c, k)),
                                       false);
            }
            // Accumulators are added from the leaf's own values, in the same matched column.
            for (int a = 0; a < folha->Acumuladores.Count(); ++a) {
                const int aa = alvo->Acumuladores.GetIndexOfCodAcum(folha->Acumuladores.GetAcumulador(a)->Cod_Acum);
                if (aa >= 0)
                    alvo->SetAcumuladorValue(
                        ca, aa, FormataValor(alvo->GetAcumuladorValue(ca, aa) + folha->GetAcumuladorValue(c, a)));
            }
        }
    }
}

QString ConfereUnicidadePastasConsolidadas(const TArvore &Arvore)
{
    int receita = 0, despesa = 0;
    for (int i = 0; i < Arvore.Count(); ++i) {
        const TPasta *p = Arvore.GetPasta(i);
        if (!p || !EhTipo(*p, "C") || Arvore.TemFilho(i))
            continue;
        if (p->Idn_Desp_Rece == QLatin1String("R"))
            ++receita;
        else if (p->Idn_Desp_Rece == QLatin1String("D"))
            ++despesa;
    }
    // One of each returns an empty text; two and one return the message with both counts.
    if (receita == 1 && despesa == 1)
        return {};
    return QStringLiteral("A árvore de pastas tem %1 pasta(s) consolidada(s) de receita e %2 de despesa; "
                          "esperava-se uma de cada.")
        .arg(receita)
        .arg(despesa);
}
