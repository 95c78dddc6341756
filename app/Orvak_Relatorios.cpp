// The main window's report actions.
#include "app/Orvak_Base.h"

void TfrmOrvak_Base::actDemonstrativoFundebExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actRREOExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actIndicadoresExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actQuadroResumoDespesasExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actQuadroConsolidadoReceitasExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actQuadroConsolidadoDespesasExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actQuadroConsolidadoFUNDEBExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actPlanilhaSelecionadaExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actDemonstrativoFuncaoEducacaoExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actMatriculasExecute() { NaoDisponivel(); }
