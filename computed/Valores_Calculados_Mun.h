#pragma once

#include "computed/Valores_Calculados_Base.h"

// The computed values of a municipality: the class the program makes, over
// the declaration tree. Its catalogue holds the formula of every identifier,
// one line each, in identifier order (Valores_Calculados_Mun.cpp).
class TValoresCalculados_Mun final : public TValoresCalculados_Base {
public:
    using TValoresCalculados_Base::TValoresCalculados_Base;

    // Whether an identifier has a formula (those without read 0).
    static bool TemFormula(int Id);
    // The kind of an identifier with a formula (per column otherwise).
    static TTipoIdentificador Tipo(int Id);

protected:
    void CalculaValor(int Id, const QString &Coluna) override;

private:
    using TCalculo = TMoeda (*)(TValoresCalculados_Mun &v, const QString &c);
    struct TFormula {
        int Id;
        TTipoIdentificador Tipo;
        bool Municipal;     // a formula only municipalities have, or fill
        TCalculo Calcula;   // null: no value, the entry keeps its value
    };
    static const TFormula *Formula(int Id);
};
