// The main window's fills: merging another declaration, the unpaid
// commitments and the debug actions.
#include "app/Orvak_Base.h"

void TfrmOrvak_Base::actIncorporarDadosExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actControleRestosPagarExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actPreencheDadosTesteExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actPreenchePlanilhaSelecionadaRandomicamenteExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actLimpaPlanilhaSelecionadaExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actMostraPastasConsolidadasExecute() { NaoDisponivel(); }
