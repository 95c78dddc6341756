/*
 * Gathers what reports need from a declaration into one value, raising EErro when the
 * configuration or its period is absent.
 */
#include "reports/ContextoRelatorio.h"

#include "common/Excecoes.h"
#include "common/Tipos.h"
#include "model/cArvore.h"

TContextoRelatorio TContextoRelatorio::DaArvore(const TArvore &Arvore)
{
    const TConfiguracaoSistema *config = Arvore.ConfiguracaoSistema;
    if (!config || !config->AnoPeriodo)
        throw EErro(QStringLiteral("A configuração do sistema não foi definida para a declaração."));
    TContextoRelatorio c;
    // Without an entity its texts stay empty and Cod_Muni stays 0.
    if (const TEnteFederado *ente = Arvore.ConfiguracaoDeclaracao().EnteFederado.get()) {
        c.Sig_UF = ente->Sig_UF;
        c.Nom_UF = ente->Nom_UF;
        c.Nom_Muni = ente->Nom_Muni;
        c.Cod_Muni = ente->Cod_Muni;
    }
    c.Num_Ano = Arvore.Num_Ano();
    // Borrowed pointer: the configuration must keep this period alive while the context is used.
    c.AnoPeriodo = config->AnoPeriodo.get();
    c.ColunaFechamento = config->AnoPeriodo->UltimoPeriodoAno ? QStringLiteral("DE") : QStringLiteral("DL");
    return c;
}
