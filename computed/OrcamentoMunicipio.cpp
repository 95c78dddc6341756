#include "computed/OrcamentoMunicipio.h"

#include "store/DataGeral.h"


TOrcamentoDtmGeral::TOrcamentoDtmGeral(TdtmGeral &Geral, const QString &Sig_UF, int Cod_Muni)
    : FGeral(Geral), FSig_UF(Sig_UF), FCod_Muni(Cod_Muni)
{
}

std::vector<TLinhaOrcamento> TOrcamentoDtmGeral::ReceitasOrcadas() const
{
    // The state's code is the first two digits of the municipality's.
    return FGeral.ReceitasOrcadas(FSig_UF, FCod_Muni / 10000, FCod_Muni);
}

std::vector<TLinhaOrcamento> TOrcamentoDtmGeral::DespesasOrcadas() const
{
    return FGeral.DespesasOrcadas(FSig_UF, FCod_Muni / 10000, FCod_Muni);
}
