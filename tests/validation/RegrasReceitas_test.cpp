/*
 * Tests the revenue rules by upsetting, for each one, a balance that the sample holds, and stating
 * the finding and the account it must point to. Many rules compare a realized revenue with a
 * forecast, a budget or a reference value of the municipality, and the fault may move either side.
 * Small factories return lambdas that scale one of these values, and others wrap the lambda in an
 * entry with its key and text. The lambdas run only once VerificaRegras has the list.
 */
#include "support/ExecucaoAmostra.h"

// The revenue rules, each spoiled in one place of the sample.
// Left out:
// - 268.1 and 269.1: they have no check, so their findings are never judged.
// - 271.1 and 271.2 run only for the Federal District: see the transfer tests.
namespace {

using S = TCriticaStatus;
using T = TTargetType;
using F = std::function<void(TExecucao &)>;

// A num of 0 leaves the account without revenue, as 210.1 needs, while 10 makes a deduction too
// large, as in 270.2.
F Receita(const char *conta, int num, int den = 1) { return ReceitaVezes(conta, num, den); }

// A reference value of the municipality scaled by num/den.
F Referencia(TMoeda TDadosEnteFederado::*campo, int num, int den = 1)
{
    // The pointer to member lets one helper serve each reference value. The typed revenue stays as
    // it is, so the finding reads the other way round: if both are 1000, a factor of 2 makes the
    // reference 2000 and the revenue "menor", and 1/2 makes it 500 and the revenue "maior".
    return [=](TExecucao &e) { e.Ente().*campo = Parte(e.Ente().*campo, num, den); };
}

// A total of the consolidated revenue folder (accumulator 5) scaled by num/den.
F Total(const char *coluna, int num, int den = 1)
{
    // The pointer coluna is copied here, not its text, so callers should pass literals, which are
    // still there when the lambda runs. The same holds for Celula.
    return [=](TExecucao &e) {
        TPasta *r = e.ReceitaConsolidada();
        // Reads and writes the same accumulator, so the change is relative to the sample. With a
        // forecast of 1000 and a realized revenue of 900, 1/2 gives 500 and the revenue is above
        // it (205.1); 20 gives 20000 and the revenue is far below (205.2).
        e.Acumulador(r, coluna, 5, Parte(e.Acumulador(r, coluna, 5), num, den));
    };
}

// An account of the direct administration's revenue folder in a column
// scaled by num/den.
F Celula(const char *conta, const char *coluna, int num, int den = 1)
{
    // Works on a single account of an entry folder, where Total works on a sum of the consolidated
    // one. That is why 205.3 and 205.4 name an account and 205.1 and 205.2 have no target.
    return [=](TExecucao &e) {
        TPasta *p = e.PastaEntrada("R");
        e.Celula(p, conta, coluna, Parte(e.ValorCelula(p, conta, coluna), num, den));
    };
}

// The account and column are where the finding must appear, not what altera changes. In 230.3 the
// revenue of 41721010220 is removed, yet the finding belongs to 41721010200. Entries that spoil PA
// or RO name that column, since the default is RR.
TRegra Rec(const char *chave, F altera, const char *texto, const char *conta, const char *coluna = "RR")
{
    return RegraReceita(chave, std::move(altera), texto, conta, coluna);
}

// A finding on a total of the revenue folders, with no target.
TRegra Soma(const char *chave, F altera, const char *texto) { return {chave, std::move(altera), S::csAviso, texto}; }

}  // namespace

TEST(RegrasReceitas, EachRuleFailsOnItsFaultAndPassesOnTheSample)
{
    using D = TDadosEnteFederado;
    // The deduction rules from 270.1 on work in pairs on one account: times 0 it falls below what
    // is expected, times 10 it rises above. The sample must therefore hold a deduction other than
    // zero there, or the factor 10 would change nothing.
    VerificaRegras({
        Soma("205.1", Total("PA", 1, 2), "A receita realizada é maior que a previsão atualizada."),
        Soma("205.2", Total("PA", 20), "A receita realizada é muito menor que a previsão atualizada."),
        Rec("205.3", Celula("41112040000", "PA", 1, 2), "Há conta de receita com valor realizado maior que a previsão",
            "41112040000", "PA"),
        Rec("205.4", Celula("41112040000", "PA", 20), "Há conta de receita com valor realizado muito menor que a previsão",
            "41112040000", "PA"),
        Soma("207.1", Total("RO", 1, 2), "A receita realizada é maior que a receita orçada."),
        Soma("207.2", Total("RO", 20), "A receita realizada é muito menor que a receita orçada."),
        Rec("207.3", Celula("41112040000", "RO", 1, 2), "Há conta de receita com valor realizado maior que a receita orçada",
            "41112040000", "RO"),
        Rec("207.4", Celula("41112040000", "RO", 20), "Há conta de receita com valor realizado muito menor que a receita orçada",
            "41112040000", "RO"),
        Rec("210.1", Receita("41112020000", 0), "Não foi informada receita realizada na conta 4.11.12.02.00.00 (IPTU).",
            "41112020000"),
        Rec("215.1", Receita("41112040000", 0), "Não foi informada receita realizada na conta 4.11.12.04.00.00", "41112040000"),
        Rec("220.1", Receita("41112080000", 0), "Não foi informada receita realizada na conta 4.11.12.08.00.00 (ITBI).",
            "41112080000"),
        Rec("225.1", Receita("41113050000", 0), "Não foi informada receita realizada na conta 4.11.13.05.00.00 (ISS).",
            "41113050000"),
        Rec("230.1", Referencia(&D::ValorFPM, 2), "A receita realizada do FPM é menor", "41721010200"),
        Rec("230.2", Referencia(&D::ValorFPM, 1, 2), "A receita realizada do FPM é maior", "41721010200"),
        Rec("230.3", Receita("41721010220", 0), "Verifique a receita da parcela adicional do FPM de dezembro.", "41721010200"),
        Rec("235.1", Referencia(&D::ValorITR, 2), "A receita realizada do ITR é menor", "41112010000"),
        // A small transfer whose revenue was not typed.
        Rec("235.2",
            [](TExecucao &e) {
                // Doubling the reference, as 235.1 does, expects only "menor"; this entry expects
                // "muito menor" and so sets both sides itself.
                e.Ente().ValorITR = TMoeda::DeInteiro(4999);
                // ITR revenue sits in two accounts, and both are emptied so that nothing typed
                // remains to set against the transfer. The finding points to the first.
                e.Receita("41112010000", "RR", TMoeda());
                e.Receita("41721010500", "RR", TMoeda());
            },
            "A receita realizada do ITR é muito menor", "41112010000"),
        Rec("237.1", Referencia(&D::ValorCIDE, 2), "A receita realizada da CIDE é menor", "41721011300"),
        Rec("237.2",
            [](TExecucao &e) {
                // Same pattern as 235.2, with the two CIDE accounts emptied and the finding on
                // 41721011300.
                e.Ente().ValorCIDE = TMoeda::DeInteiro(4999);
                e.Receita("41721011300", "RR", TMoeda());
                e.Receita("41722011300", "RR", TMoeda());
            },
            "A receita realizada da CIDE é muito menor", "41721011300"),
        Rec("240.1", Referencia(&D::ValorLC, 2), "A receita realizada da LC 87/96 é menor", "41721360000"),
        Rec("240.2", Referencia(&D::ValorLC, 1, 2), "A receita realizada da LC 87/96 é maior", "41721360000"),
        Rec("245.1", Referencia(&D::ValorICMS, 2), "A receita realizada do ICMS é menor", "41722010100"),
        Rec("250.1", Receita("41722010200", 0), "Não foi informada receita realizada da cota-parte do IPVA.", "41722010200"),
        Rec("255.1", Referencia(&D::ValorIPIExportacao, 2), "A receita realizada do IPI-Exportação é menor", "41722010400"),
        Rec("255.2", Referencia(&D::ValorIPIExportacao, 1, 2), "A receita realizada do IPI-Exportação é maior", "41722010400"),
        Rec("260.1", Referencia(&D::ValorFundeb, 2), "A receita realizada das transferências do FUNDEB é menor", "41724010000"),
        Rec("260.2", Referencia(&D::ValorFundeb, 1, 2), "A receita realizada das transferências do FUNDEB é maior",
            "41724010000"),
        Rec("263.1",
            [](TExecucao &e) {
                // Both counts go to zero, because the finding speaks of a municipality without
                // enrolments and either count alone would still be some.
                e.Ente().Matriculas.Num_Matr_361 = 0;
                e.Ente().Matriculas.Num_Matr_365 = 0;
            },
            "O município recebeu transferências do FUNDEB, mas não possui matrículas", "41724010000"),
        Rec("263.2",
            [](TExecucao &e) {
                // The finding requires that no expense be informed, so the accumulator is cleared
                // in every expense folder of class F. Folders without a DE column are passed over,
                // as they have no such total to clear.
                for (TPasta *p : e.Amostra.Pastas())
                    if (p->Idn_Desp_Rece == QLatin1String("D") && p->Idn_Clas() == QLatin1String("F")
                        && p->Colunas.GetIndexOfIdnClas(QStringLiteral("DE")) >= 0)
                        e.Acumulador(p, "DE", 3, TMoeda());
            },
            "O município recebeu transferências do FUNDEB, mas não informou despesas", "41724010000"),
        Rec("265.1", [](TExecucao &e) { e.Ente().ValorComplementacaoFundeb = TMoeda::DeInteiro(1000); },
            "O município recebeu complementação da União ao FUNDEB, mas não a informou", "41724020000"),
        Rec("265.2", [](TExecucao &e) { e.Ente().ValorComplementacaoFundeb = TMoeda::DeInteiro(1000); },
            "A receita realizada da complementação da União ao FUNDEB é menor", "41724020000"),
        // The complement the city receives and the larger revenue it typed.
        Rec("265.3",
            [](TExecucao &e) {
                // 1000 received against 2000 typed makes the revenue the larger side. With the
                // first line alone the fault would be that of 265.1 and 265.2, where nothing is
                // typed; with revenue alone it would be that of 265.4, where nothing was received.
                e.Ente().ValorComplementacaoFundeb = TMoeda::DeInteiro(1000);
                e.Receita("41724020000", "RR", TMoeda::DeInteiro(2000));
            },
            "A receita realizada da complementação da União ao FUNDEB é maior", "41724020000"),
        Rec("265.4", [](TExecucao &e) { e.Receita("41724020000", "RR", TMoeda::DeInteiro(1000)); },
            "Foi informada complementação da União ao FUNDEB, mas o município não a recebeu.", "41724020000"),
        Rec("270.1", Receita("49721010200", 0), "A dedução para a formação do FUNDEB sobre o FPM é menor", "49721010200"),
        Rec("270.2", Receita("49721010200", 10), "A dedução para a formação do FUNDEB sobre o FPM é maior", "49721010200"),
        Rec("273.1", Receita("49721010500", 0), "A dedução para a formação do FUNDEB sobre o ITR é menor", "49721010500"),
        Rec("273.2", Receita("49721010500", 10), "A dedução para a formação do FUNDEB sobre o ITR é maior", "49721010500"),
        Rec("275.1", Receita("49721360000", 0), "A dedução para a formação do FUNDEB sobre o LC 87/96 é menor", "49721360000"),
        Rec("275.2", Receita("49721360000", 10), "A dedução para a formação do FUNDEB sobre o LC 87/96 é maior",
            "49721360000"),
    });
}
