#pragma once

#include "common/Tipos.h"

class TControleCriticas;
class TGruposCriticas;

// Outside the year's last period only general-data findings may block a
// transmission: every pending finding of the other groups becomes a warning.
// In the last period nothing changes. Returns how many findings changed.
int AplicaRegraUltimoPeriodo(TControleCriticas &Controle, bool UltimoPeriodo);

// The counts of a verification as the declaration settings keep them.
TResumoCriticas ResumoDasCriticas(const TGruposCriticas &Grupos);
