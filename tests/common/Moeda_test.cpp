/*
 * Checks that money is held as an integer count of ten-thousandths, read from and written to text
 * with a decimal comma, with no binary fractions on the way.
 */
#include "common/Moeda.h"

#include <gtest/gtest.h>

TEST(Moeda, LeituraExataComArredondamentoParaPar)
{
    struct Caso { const char *texto; std::int64_t unidades; };
    // Digits past the fourth are rounded, ties to even: 0,00005 is half a unit and gives 0,
    // 0,00015 is 1.5 and gives 2, and 0,000051 is above half and gives 1.
    const Caso casos[] = {
        {"0", 0}, {"1234,5", 12345000}, {"-0,5", -5000}, {",5", 5000},
        {"0,00005", 0}, {"0,00015", 2}, {"0,000051", 1}, {"-0,00015", -2},
        {"99999999999999,9999", 999999999999999999LL},
        {"0000000000000000000012,5", 125000},  // zero-padded
    };
    for (const auto &c : casos) {
        auto m = TMoeda::Le(QString::fromUtf8(c.texto));
        ASSERT_TRUE(m.has_value()) << c.texto;
        EXPECT_EQ(m->Unidades(), c.unidades) << c.texto;
    }
    // 1000000000000000 would need 10^19 units, beyond 64 bits. The escapes are non-ASCII digits,
    // which Unicode also classes as digits.
    for (const char *ruim : {"", "-", "1.234,5", "1,2,3", "abc", "1e5", ",", "1000000000000000",
                             "\u0661\u0662", "\uFF11\uFF12", "1,\u0665"})
        EXPECT_FALSE(TMoeda::Le(QString::fromUtf8(ruim)).has_value()) << ruim;
}

TEST(Moeda, TextoEDivisao)
{
    EXPECT_EQ(TMoeda::DeUnidades(12345000).Texto(), "1234,50");
    EXPECT_EQ(TMoeda::DeUnidades(-5000).Texto(), "-0,50");
    EXPECT_EQ(TMoeda::DeUnidades(125).Texto(2), "0,01");   // 0,0125 -> 0,01 (tie to even)
    EXPECT_EQ(TMoeda::DeUnidades(135).Texto(2), "0,01");   // 0,0135 -> 0,01
    EXPECT_EQ(TMoeda::DeUnidades(150).Texto(2), "0,02");   // 0,015 -> 0,02
    EXPECT_EQ(TMoeda::DeInteiro(1).Dividido(TMoeda::DeInteiro(3)).Unidades(), 3333);
    EXPECT_EQ(TMoeda::DeInteiro(2).Dividido(TMoeda::DeInteiro(3)).Unidades(), 6667);
    TMoeda soma;
    // A tenth has no exact binary form, so a double sum would drift here.
    for (int i = 0; i < 100000; ++i)
        soma += *TMoeda::Le(u"0,1");
    EXPECT_EQ(soma, TMoeda::DeInteiro(10000));
}
