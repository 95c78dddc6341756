/*
 * Does the rounding, parsing and formatting behind a fixed-point amount counted in
 * ten-thousandths. Products and quotients are formed in 128 bits, rounded half to even and
 * narrowed back to 64 bits, with an overflow ending in EErro. Text takes the opposite path to the
 * same count: reading returns an empty optional on bad or too large input instead of raising, and
 * writing rounds first and splits the digits afterwards.
 */
#include "common/Moeda.h"

#include "common/Excecoes.h"

#include <cstdint>
#include <cstdlib>

void EstouroMoeda()
{
    throw EErro(QStringLiteral("O resultado do cálculo excede o maior valor monetário permitido "
                               "(922.337.203.685.477,5807)."));
}

// Returns the rounded quotient, not multiplied back by the divisor, which must be positive. With
// divisor 10, 25 gives q = 2 and a tie, and 2 is even, so it stays 2; 35 gives 3, which is odd, so
// it becomes 4.
std::int64_t ArredondaParaPar(std::int64_t valor, std::int64_t divisor)
{
    std::int64_t q = valor / divisor;
    std::int64_t r = valor % divisor;
    std::int64_t dobro = std::llabs(r) * 2;
    if (dobro > divisor || (dobro == divisor && (q % 2 != 0)))
        q += (valor < 0) ? -1 : 1;
    return q;
}

namespace {
// Only the ASCII digits: other scripts' digits are no part of a money text.
bool DigitoAscii(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Quotient n / d rounded ties to even, in 128-bit arithmetic.
std::int64_t DivideParaPar(__int128 n, __int128 d)
{
    // The sign moves to the numerator, so that n < 0 below tells which way to round.
    if (d < 0) { n = -n; d = -d; }
    __int128 q = n / d;
    __int128 r = n % d;
    __int128 dobro = (r < 0 ? -r : r) * 2;
    if (dobro > d || (dobro == d && (q % 2 != 0)))
        q += (n < 0) ? -1 : 1;
    // Tested while still in 128 bits, because the cast below would silently drop the high bits.
    if (q > INT64_MAX || q < INT64_MIN)
        EstouroMoeda();
    return static_cast<std::int64_t>(q);
}
}  // namespace

TMoeda TMoeda::operator*(TMoeda o) const
{
    return DeUnidades(DivideParaPar(static_cast<__int128>(FValor) * o.FValor, Escala));
}

TMoeda TMoeda::Dividido(TMoeda divisor) const
{
    // Scaling before dividing keeps the four decimals: 1 / 3 is 10000 * 10000 / 30000, which
    // rounds to 3333 units.
    return DeUnidades(DivideParaPar(static_cast<__int128>(FValor) * Escala, divisor.FValor));
}

std::optional<TMoeda> TMoeda::Le(QStringView texto, QChar separadorDecimal)
{
    if (texto.isEmpty())
        return std::nullopt;
    if (texto.front().isSpace() || texto.back().isSpace())
        texto = texto.trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    bool negativo = false;
    qsizetype i = 0;
    if (texto[0] == u'-' || texto[0] == u'+') {
        negativo = texto[0] == u'-';
        ++i;
    }
    // At most 18 significant digits: the integer part fits in 64 bits.
    std::int64_t inteiro = 0;
    int digitosInteiros = 0;
    int significativos = 0;  // leading zeros do not count towards the limit
    for (; i < texto.size() && DigitoAscii(texto[i]); ++i, ++digitosInteiros) {
        const int d = texto[i].unicode() - u'0';
        if ((inteiro != 0 || d != 0) && ++significativos > 18)
            return std::nullopt;
        inteiro = inteiro * 10 + d;
    }
    int frac = 0;
    int casas = 0;
    bool resto = false;  // digits past the fifth decimal that are not zero
    int digitosFrac = 0;
    if (i < texto.size() && texto[i] == separadorDecimal) {
        ++i;
        for (; i < texto.size() && DigitoAscii(texto[i]); ++i, ++digitosFrac) {
            const int d = texto[i].unicode() - u'0';
            if (casas < Casas + 1) {
                frac = frac * 10 + d;
                ++casas;
            } else if (d != 0) {
                resto = true;
            }
        }
    }
    if (i != texto.size() || (digitosInteiros == 0 && digitosFrac == 0))
        return std::nullopt;
    // frac holds up to five decimals; round the fifth (and what follows) away.
    while (casas < Casas + 1) {
        frac *= 10;
        ++casas;
    }
    __int128 unidades = static_cast<__int128>(inteiro) * Escala;
    std::int64_t q = frac / 10;
    int quinto = static_cast<int>(frac % 10);
    // "0,00015" gives q = 1 and quinto = 5, a tie on an odd digit, so q becomes 2. "0,00005" stays
    // 0, but "0,000051" sets resto and rounds up to 1.
    if (quinto > 5 || (quinto == 5 && (resto || (q % 2 != 0))))
        ++q;
    unidades += q;
    if (unidades > INT64_MAX)
        return std::nullopt;
    if (negativo)
        unidades = -unidades;
    return DeUnidades(static_cast<std::int64_t>(unidades));
}

QString TMoeda::Texto(int casas, QChar separadorDecimal) const
{
    if (casas < 0) casas = 0;
    if (casas > Casas) casas = Casas;
    std::int64_t divisor = 1;
    for (int k = casas; k < Casas; ++k)
        divisor *= 10;
    std::int64_t v = ArredondaParaPar(FValor, divisor);
    bool negativo = v < 0;
    // Unsigned subtraction gives the magnitude even of the lowest 64-bit value, which has no
    // positive counterpart.
    std::uint64_t a = negativo ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
    std::uint64_t potencia = 1;
    for (int k = 0; k < casas; ++k)
        potencia *= 10;
    QString s = QString::number(a / potencia);
    // Padding keeps the inner zeros: a remainder of 5 with two decimals is written "05".
    if (casas > 0)
        s += separadorDecimal + QString::number(a % potencia).rightJustified(casas, u'0');
    if (negativo)
        s.prepend(u'-');
    return s;
}
