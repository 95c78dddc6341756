#pragma once

#include "reports/ItensRelatorio.h"

class TValoresCalculados;
class TDadosDeclaracaoResponsabilidade;

// Every cell of the municipal RREO education annex, from the computed values
// of the service's tree and the responsibility statement's footnote.
class TItensRREO_Anexo_X_Mun : public TItensRelatorio {
public:
    TItensRREO_Anexo_X_Mun(TValoresCalculados &ValoresCalculados,
                           const TDadosDeclaracaoResponsabilidade &DeclaracaoResponsabilidade,
                           const QString &ArquivoLog = {}, bool Silent = false);
};

// The footnote text of a memo: every line ended by a line break.
class TTextoMemo;
QString TextoRodape(const TTextoMemo &Memo);
