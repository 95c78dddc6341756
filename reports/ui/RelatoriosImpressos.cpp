/*
 * Produces the statements in two or three steps: the raw tree, table or grid is first reduced to
 * plain figures or rows, a MontaRel function lays those out, and the output of Gera goes to
 * ImprimeOuVisualiza. No state is kept here between calls, so each call calculates its figures
 * afresh.
 */
#include "reports/ui/RelatoriosImpressos.h"

#include "common/Relatorio.h"
#include "reports/RelDemonstrativoFuncaoEducacao.h"
#include "reports/RelIndicadores.h"
#include "reports/RelPlanilha.h"
#include "reports/RelQuadroResumo.h"
#include "reports/RelQuadroResumoFUNDEBMunicipal.h"
#include "reports/ui/ImprimeRelatorio.h"

// Has no reduction step, because Dados already arrives in the form the layout takes.
void ShowRelPlanilha(const TDadosRelPlanilha &Dados, bool bPrint)
{
    ImprimeOuVisualiza(MontaRelPlanilha(Dados).Gera(), bPrint);
}

void ShowRelQuadroResumoFUNDEB(const QString &UF, const QString &Municipio, const TConfiguracaoSistema &Configuracao,
                               TArvore &Arvore, const QString &FaseDespesa, bool bPrint)
{
    // The expense phase only steers the calculation here; unlike in ShowRelQuadroResumo, it is not
    // handed to the layout.
    const TQuadroResumoFUNDEB quadro = CalculaQuadroResumoFUNDEB(Arvore, FaseDespesa);
    ImprimeOuVisualiza(MontaRelQuadroResumoFUNDEB(UF, Municipio, Configuracao, quadro).Gera(), bPrint);
}

// Municipio comes before UF, the reverse of the sibling functions. Both are QString, so swapped
// arguments would still compile.
void ShowRelIndicadores(const QString &Municipio, const QString &UF, const TConfiguracaoSistema &Configuracao,
                        TTabela &Indicadores, const TValorIndicadores &ValorIndicadores, bool bPrint)
{
    const auto linhas = LinhasIndicadores(Indicadores, ValorIndicadores);
    ImprimeOuVisualiza(MontaRelIndicadores(Municipio, UF, Configuracao, linhas).Gera(), bPrint);
}

void ShowRelQuadroResumo(const QString &UF, const QString &Municipio, const TConfiguracaoSistema &Configuracao,
                         TArvore &Arvore, const QString &FaseDespesa, const QStringList &RotulosSubfuncoes,
                         bool bPrint)
{
    const TQuadroResumo quadro = CalculaQuadroResumo(Arvore, FaseDespesa, RotulosSubfuncoes);
    ImprimeOuVisualiza(MontaRelQuadroResumo(UF, Municipio, Configuracao, FaseDespesa, quadro).Gera(), bPrint);
}

void ShowRelDemonstrativoFuncaoEducacao(const QString &UF, const QString &Municipio, int Ano,
                                        const TVariantGrid &Planilha, bool bPrint)
{
    const auto linhas = LinhasDemonstrativoFuncao(Planilha);
    ImprimeOuVisualiza(MontaRelDemonstrativoFuncaoEducacao(UF, Municipio, Ano, linhas).Gera(), bPrint);
}
