/*
 * Turns pending findings into warnings in every group but the general-data one, and copies the
 * group totals into a summary record.
 */
#include "validation/ResultadoCriticas.h"

#include "validation/ControleCriticas.h"

int AplicaRegraUltimoPeriodo(TControleCriticas &Controle, bool UltimoPeriodo)
{
    if (UltimoPeriodo)
        return 0;
    int alteradas = 0;
    const TGrupoCriticas *dadosGerais = &Controle.CriticasDadosGerais();
    const TGruposCriticas &grupos = Controle.GruposCriticas();
    for (int g = 0; g < grupos.Total(); ++g) {
        TGrupoCriticas *grupo = grupos.Get(g);
        // The group is recognised by its address, so CriticasDadosGerais must return the very
        // object that the list holds.
        if (grupo == dadosGerais)
            continue;
        for (int i = 0; i < grupo->Total(); ++i) {
            TCritica *c = grupo->GetCritica(i);
            // Other statuses stay as they are, so a second call returns 0.
            if (c->Status == TCriticaStatus::csPendente) {
                c->Status = TCriticaStatus::csAviso;
                ++alteradas;
            }
        }
    }
    return alteradas;
}

TResumoCriticas ResumoDasCriticas(const TGruposCriticas &Grupos)
{
    TResumoCriticas r;
    r.Avisos = Grupos.Avisos();
    r.Inibidas = Grupos.Inibidas();
    r.Pendentes = Grupos.Pendentes();
    return r;
}
