#pragma once

#include "common/Moeda.h"
#include "computed/ValoresCalculados.h"

#include <QString>
#include <memory>
#include <vector>

// One cell of a statement template: its line and column labels, its text or
// its value. The element id and the printed text follow from them.
// Its identifier is always 0.
class TItemRelatorio : public TValorCalculado {
public:
    explicit TItemRelatorio(const QString &Coluna = {}) : TValorCalculado(0, Coluna) {}

    QString Linha;
    // When not empty the item is a text cell and its value is not shown.
    QString Texto;

    // "r" + line for a text cell ("ruf", "rRodape"); "r" + line + "_c" +
    // column otherwise ("r1.1_c3").
    QString GetId() const;
    // The text, or the value in the fixed Brazilian form ("1.234,56",
    // "-12,50", "0,00") whatever the machine's or the program's number form.
    QString AsString() const;
    // Stores 100 x Numerador / Denominador: the quotient rounded to four
    // decimals (0 for a zero denominator), times 100.
    void GetDivisao(TMoeda Numerador, TMoeda Denominador);
};

// A value in the fixed form of the statements: "." between thousands, ","
// and two decimals, halves away from zero.
QString TextoValorRelatorio(TMoeda Valor);

// The cells of one statement, in the order they fill the template; owns them.
class TItensRelatorio {
public:
    TItensRelatorio() = default;
    virtual ~TItensRelatorio();
    TItensRelatorio(const TItensRelatorio &) = delete;
    TItensRelatorio &operator=(const TItensRelatorio &) = delete;

    int Count() const { return int(FList.size()); }
    // Null for a position outside 0 to Count - 1.
    const TItemRelatorio *GetItem(int Indice) const;

protected:
    int Adiciona(std::unique_ptr<TItemRelatorio> Item);
    void AdicionaItem(const QString &Linha, const QString &Coluna, const QString &Texto, TMoeda Valor,
                      const QString &ArquivoLog = {}, bool Silent = false);
    void AdicionaItemPercentual(const QString &Linha, const QString &Coluna, const QString &Texto, TMoeda Numerador,
                                TMoeda Denominador, const QString &ArquivoLog = {}, bool Silent = false);
    void AdicionaLinhaValor(const QString &Linha, const QString &ArquivoLog, TMoeda Valor, bool Silent = false);
    void AdicionaLinhaTexto(const QString &Linha, const QString &Texto, const QString &ArquivoLog = {},
                            bool Silent = false);
    // (C1, V1), (C2, V2), (C3, V3), (C4, V3 / V2 in percent).
    void AdicionaLinhaQuatroColunas(const QString &Linha, const QString &C1, const QString &C2, const QString &C3,
                                    const QString &C4, TMoeda V1, TMoeda V2, TMoeda V3, const QString &ArquivoLog,
                                    bool Silent = false);
    // Columns "1" to "7": V1, V2, V3, V3 / V2 %, V4, V4 / V2 %, V3 - V4.
    void AdicionaLinhaSeteColunas(const QString &Linha, const QString &ArquivoLog, TMoeda V1, TMoeda V2, TMoeda V3,
                                  TMoeda V4, bool Silent = false);
    // Writes "prefixo + texto" to the log file, when one is given.
    static void RegistraLogEtapa(const QString &Texto, const QString &ArquivoLog, bool Silent);

    std::vector<std::unique_ptr<TItemRelatorio>> FList;
};
