#pragma once

#include "validation/ControleCriticas.h"

// The municipal controller: the walk over the rule rows with the checks of
// every rule number registered.
class TControleCriticas_Mun : public TControleCriticas {
public:
    TControleCriticas_Mun();

    // Evaluates every row that applies, rule 660 last; true unless the run
    // was interrupted. Raises when a run is already under way.
    bool Execute(TArvore *Arvore, TValoresCalculados *ValoresCalculados) override;

    // The rules evaluated for a declaration of unavailability (and 660).
    static bool AvaliadaSemBalanco(int NumeroCritica);
};
