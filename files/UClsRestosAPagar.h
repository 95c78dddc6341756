#pragma once

#include "common/Moeda.h"
#include "computed/OperadorArvore.h"

#include <memory>

class TArvore;
class TPasta;
class TControleCriticas;

// The unpaid commitments of the open declaration: committed less paid of the
// year for the FUNDEB expense and for the own-resource education expense,
// combined with the carried-over, cancelled and paid balances of the
// complementary information. Everything is computed on construction, exactly
// in money; an empty tree gives zeros.
class TClsRestosAPagar {
public:
    TClsRestosAPagar(TArvore *poArvore, TControleCriticas *poControleCriticas);
    ~TClsRestosAPagar();
    TClsRestosAPagar(const TClsRestosAPagar &) = delete;
    TClsRestosAPagar &operator=(const TClsRestosAPagar &) = delete;

    TMoeda vfSomaDifEmpePagoProprias() const { return prtfSomaDifEmpePagoProprias; }
    TMoeda vfSomaDifEmpePagoFundeb() const { return prtfSomaDifEmpePagoFundeb; }

    TMoeda vfDespFundebExercAnt() const { return prtfInfCompl4_1_1; }
    TMoeda vfDespFundebExercAtual() const { return prtfSomaDifEmpePagoFundeb - (prtfInfCompl3_1 + prtfInfCompl3_2); }
    TMoeda vfDespFundebCanc() const { return prtfInfCompl4_2_1; }
    TMoeda vfDespFundebPago() const { return prtfInfCompl14; }
    TMoeda vfDespFundebSaldoAtual() const
    {
        return vfDespFundebExercAnt() + vfDespFundebExercAtual() - vfDespFundebCanc() - vfDespFundebPago();
    }

    TMoeda vfDespPropriasExercAnt() const { return prtfInfCompl4_1_2; }
    TMoeda vfDespPropriasExercAtual() const { return prtfSomaDifEmpePagoProprias - prtfInfCompl2; }
    TMoeda vfDespPropriasCanc() const { return prtfInfCompl4_2_2; }
    TMoeda vfDespPropriasPago() const { return prtfInfCompl15; }
    TMoeda vfDespPropriasSaldoAtual() const
    {
        return vfDespPropriasExercAnt() + vfDespPropriasExercAtual() - vfDespPropriasCanc() - vfDespPropriasPago();
    }

private:
    // Committed ("DE") less paid ("DP") of the selected leaf expense folders,
    // without the retirement and pension accounts.
    template <typename Filtro>
    TMoeda SomaDiferenca(Filtro &&seleciona) const;
    TMoeda ValorSemInativos(const TPasta &Pasta, const QString &Coluna) const;
    void CalculaSomas();
    void LeInformacoesComplementares();

    TMoeda prtfSomaDifEmpePagoProprias;
    TMoeda prtfSomaDifEmpePagoFundeb;
    TMoeda prtfInfCompl2;
    TMoeda prtfInfCompl3_1;
    TMoeda prtfInfCompl3_2;
    TMoeda prtfInfCompl4_1_1;
    TMoeda prtfInfCompl4_1_2;
    TMoeda prtfInfCompl4_2_1;
    TMoeda prtfInfCompl4_2_2;
    TMoeda prtfInfCompl14;
    TMoeda prtfInfCompl15;
    TArvore *prtoArvore;
    std::unique_ptr<TOperadorArvore> prtoOperadorArvore;
    TControleCriticas *prtoControleCriticas;
};
