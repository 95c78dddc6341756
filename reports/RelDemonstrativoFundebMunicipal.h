#pragma once

#include "reports/ItensRelatorio.h"

class TValoresCalculados;
class TDadosDeclaracaoResponsabilidade;

// Every cell of the municipal FUNDEB statement, from the computed values of
// the service's tree and the responsibility statement's footnote. Never logs.
class TItensRREO_FUNDEB_Mun : public TItensRelatorio {
public:
    TItensRREO_FUNDEB_Mun(TValoresCalculados &ValoresCalculados,
                          const TDadosDeclaracaoResponsabilidade &DeclaracaoResponsabilidade,
                          const QString &ArquivoLog = {}, bool Silent = false);
};
