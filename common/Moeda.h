#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

// Raises EErro: a money computation left the range of the type.
[[noreturn]] void EstouroMoeda();

// Money, percentages and ratios: a 64-bit count of ten-thousandths. No
// operation wraps: a result outside the range raises EErro.
class TMoeda {
public:
    static constexpr int Casas = 4;
    static constexpr std::int64_t Escala = 10000;

    constexpr TMoeda() = default;
    static constexpr TMoeda DeUnidades(std::int64_t dezMilesimos) { TMoeda m; m.FValor = dezMilesimos; return m; }
    static constexpr TMoeda DeInteiro(std::int64_t inteiro) { return DeUnidades(Multiplica(inteiro, Escala)); }

    constexpr std::int64_t Unidades() const { return FValor; }
    constexpr bool EhZero() const { return FValor == 0; }
    double ParaDouble() const { return double(FValor) / double(Escala); }

    constexpr TMoeda operator-() const { return DeUnidades(Subtrai(0, FValor)); }
    constexpr TMoeda operator+(TMoeda o) const { return DeUnidades(Soma(FValor, o.FValor)); }
    constexpr TMoeda operator-(TMoeda o) const { return DeUnidades(Subtrai(FValor, o.FValor)); }
    constexpr TMoeda &operator+=(TMoeda o) { FValor = Soma(FValor, o.FValor); return *this; }
    constexpr TMoeda &operator-=(TMoeda o) { FValor = Subtrai(FValor, o.FValor); return *this; }
    // Product and quotient rounded to four decimals, ties to even.
    TMoeda operator*(TMoeda o) const;
    constexpr TMoeda operator*(std::int64_t n) const { return DeUnidades(Multiplica(FValor, n)); }
    // Quotient rounded to four decimals, ties to even; the divisor must not be zero.
    TMoeda Dividido(TMoeda divisor) const;
    constexpr auto operator<=>(const TMoeda &) const = default;

    // Exact reading of a decimal text: optional sign, digits, optional
    // separator and digits; more than four decimals round ties to even.
    // Thousand separators are not accepted here. Empty optional on a bad text.
    static std::optional<TMoeda> Le(QStringView texto, QChar separadorDecimal = u',');
    // Plain text without thousand separators and with `casas` decimals
    // (0 to 4), rounded ties to even.
    QString Texto(int casas = 2, QChar separadorDecimal = u',') const;

private:
    static constexpr std::int64_t Soma(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r))
            EstouroMoeda();
        return r;
    }
    static constexpr std::int64_t Subtrai(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r))
            EstouroMoeda();
        return r;
    }
    static constexpr std::int64_t Multiplica(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            EstouroMoeda();
        return r;
    }

    std::int64_t FValor = 0;
};

// Rounds a count of units to a multiple of 10^digitos, ties to even.
std::int64_t ArredondaParaPar(std::int64_t valor, std::int64_t divisor);
