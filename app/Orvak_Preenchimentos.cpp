// The main window's fills: merging another declaration, the unpaid
// commitments and the debug actions.
#include "app/Orvak_Base.h"
#include "files/PreenchimentoComplementares.h"
#include "model/cArvore.h"
#include "store/DataGeral.h"

void TfrmOrvak_Base::ExecutaPreenchimentos(const std::function<void(TPreenchimentoComplementares &)> &Passos)
{
    if (!FArvore || !FdtmGeral || !DeclaracaoAberta())
        return;
    const TEnteFederado &ente = *FArvore->ConfiguracaoDeclaracao().EnteFederado;
    const TReferenciaMunicipioDados referencia(*FdtmGeral, ente.Cod_UF, ente.Cod_Muni);
    TPreenchimentoComplementares preenchimento(*FArvore, referencia,
                                               ente.Dados ? ente.Dados->CriticasInibidas.get() : nullptr,
                                               FControleCriticas.get());
    Passos(preenchimento);
}

void TfrmOrvak_Base::actIncorporarDadosExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actControleRestosPagarExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actPreencheDadosTesteExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actPreenchePlanilhaSelecionadaRandomicamenteExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actLimpaPlanilhaSelecionadaExecute() { NaoDisponivel(); }
void TfrmOrvak_Base::actMostraPastasConsolidadasExecute() { NaoDisponivel(); }
