#include "validation/ControleCriticas.h"
#include "validation/Verificacoes.h"

void RegistraVerificacoesDespesas(TControleCriticas &)
{
}
