#pragma once

#include "computed/ValoresCalculados.h"

#include <QString>
#include <QStringList>

struct TMatriculasNivel;

// How an identifier takes its column.
enum class TTipoIdentificador {
    PorColuna,  // computed for the requested column
    SemColuna,  // one value, requested with an empty column
    SoDE,       // column "DE" only (209 to 215)
};

// The notation the formulas of the catalogue are written in, over the tree
// queries, the consolidated folders, the budget and the reference data:
//   V(n, c)   identifier n in column c; V(n) the column-less identifier n
//   R(code)   revenue item: budget in "PI", the revenue entry folders otherwise
//   RC(code)  budget in "PI", the consolidated revenue folder otherwise
//   DC(code)  item of the consolidated expense folder; RCacc/DCacc accumulators
//   CI(code)  complementary-information value
//   B(line)   budgeted expense of a budget line
//   Razao     ratio rounded to four decimals, 0 for a zero divisor
//   Percentual 100 x Razao
class TValoresCalculados_Base : public TValoresCalculados {
public:
    using TValoresCalculados::TValoresCalculados;

protected:
    // Stores the value of a formula in the entry its kind writes: the
    // requested column, the column-less entry, or the "DE" entry. An entry
    // that a caller never requested in that form is not computed (logged once).
    template <typename F>
    void Grava(int Id, TTipoIdentificador Tipo, const QString &Coluna, F &&calcula)
    {
        TValorCalculado *alvo = Alvo(Id, Tipo, Coluna);
        if (alvo)
            alvo->SetValor(calcula());
    }

    TMoeda V(int Id, const QString &Coluna) { return GetValor(Id, Coluna); }
    TMoeda V(int Id) { return GetValor(Id, QString()); }
    TMoeda R(const QString &codigo, const QString &c);
    TMoeda R(const QString &item, const QString &orcado, const QString &c);
    TMoeda RC(const QString &codigo, const QString &c);
    TMoeda DC(const QString &codigo, const QString &c) { return ValorItemConsolDespesa(codigo, c); }
    TMoeda RCacc(int codigo, const QString &c) { return ValorAcumuladorConsolReceita(codigo, c); }
    TMoeda DCacc(int codigo, const QString &c) { return ValorAcumuladorConsolDespesa(codigo, c); }
    TMoeda CI(const QString &codigo) const { return OperadorArvore().GetValorInformacoesComplementares(codigo); }
    TMoeda B(const QString &linha) { return GetValorContaDespesaOrcada(linha); }
    static TMoeda Razao(TMoeda a, TMoeda b);
    static TMoeda Percentual(TMoeda a, TMoeda b);
    // An enrolment count as a money-form number (1234 pupils is 1234.0000).
    TMoeda Matriculas(int TMatriculasNivel::*campo) const;

    // Item and accumulator of one folder and of the consolidated folders.
    TMoeda ValorAcumuladorPasta(int CodAcum, const QString &Coluna, const TPasta *Pasta) const;
    TMoeda ValorAcumuladorConsolDespesa(int CodAcum, const QString &Coluna);
    TMoeda ValorAcumuladorConsolReceita(int CodAcum, const QString &Coluna);
    TMoeda ValorItemPasta(const QString &Cod_Exib, const QString &Coluna, const TPasta *Pasta) const;
    TMoeda ValorItemConsolDespesa(const QString &Cod_Exib, const QString &Coluna);
    TMoeda ValorItemConsolReceita(const QString &Cod_Exib, const QString &Coluna);

    // Sums of the expense side that are not tree queries of their own.
    // Level sum: accumulator 4 of the group-3 expense folders of class "F" or
    // "I" with the sub-function (empty: any) or the display code (empty: any)
    // given, leaving out `exceto`; `faixa` "C"/"P" applies the level ranges.
    TMoeda SomaNivel(const QString &subFuncao, const QString &codExib, const QStringList &exceto, const QString &c,
                     const QString &faixa = QStringLiteral("CP"));
    // Accumulator 4 of the leaf entry folders of type "E", class "I", display code "306".
    TMoeda SomaInativosClasseI(const QString &c);
    // Accumulator 4 of the leaf expense entry folders but the "306" ones.
    TMoeda SomaDespesasExceto306(const QString &c);
    // Items 33390300002 + 33390306000 + 3390300002 + 3390303000 of the leaf
    // expense entry folders of the basic-education sub-functions, not "306".
    TMoeda SomaItensAlimentacao(const QString &c);
    // Items 33190010000 + 33190030000 of the leaf expense entry folders "306".
    TMoeda SomaPessoal306(const QString &c);
    // Net staff pay over the group-3 basic-education folders; `segundo` picks
    // the second item set (twelve-character codes where the folder has them).
    TMoeda SomaPagamentoLiquido(const QString &c, bool segundo);
    // Accumulator 4 in column "DE" of the folders of a sub-function (209 to 215).
    TMoeda SomaSubFuncaoDE(const QString &S);

private:
    TValorCalculado *Alvo(int Id, TTipoIdentificador Tipo, const QString &Coluna);
};
