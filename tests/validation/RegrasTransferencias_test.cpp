/*
 * Builds a table of faulty cases for the revenue and expense rules and passes it in one call to
 * VerificaRegras. A case joins a rule's key and a closure that alters the sample with the expected
 * status, message and target. The helpers before the test just build closures, so nothing touches
 * the sample until a closure is run on a TExecucao. Ten rules share one pattern and are expanded
 * in a loop from a small table; the others are written out, because their faults or targets
 * differ. Message texts put together at run time are passed on as bare character pointers, so
 * their storage has to outlive the check.
 */
#include "support/ExecucaoAmostra.h"

#include <deque>

// The transfer, direct-administration and duplicate revenue rules, each
// spoiled in one place of the sample; the Federal District's rules on the
// sample moved to state code 53.
namespace {

using S = TCriticaStatus;
using T = TTargetType;
using F = std::function<void(TExecucao &)>;

// In the table below, 0 is passed for the "é menor" cases and 10 for the "é maior" ones, so the
// revenue is moved far from the expected amount on either side.
F Receita(const char *conta, int num, int den = 1) { return ReceitaVezes(conta, num, den); }

// The member pointer chooses which transfer amount to scale. The change falls on the amount the
// revenue is compared with, not on the revenue, so the direction turns round: doubling the
// transfer makes the untouched revenue too small.
F Repasse(TMoeda TRepassesBrux::*campo, int num, int den = 1)
{
    // Captures by value because the closure runs after this function has returned and its
    // parameters are gone.
    return [=](TExecucao &e) { e.Ente().RepassesBrux.*campo = Parte(e.Ente().RepassesBrux.*campo, num, den); };
}

// The same change on the sample of the Federal District.
F NoDistritoFederal(F altera = {})
{
    // The state moves first and the extra change comes after it, so the extra change acts on the
    // sample as it stands for state 53.
    return [=](TExecucao &e) {
        e.MudaUF(53);
        // Cases 381.1 and 388.2 pass no change, since the move itself is their fault. Calling an
        // empty std::function would throw std::bad_function_call.
        if (altera)
            altera(e);
    };
}

// The commitment of an account of the direct administration's folder 99
// scaled by num/den.
F Despesa99(const char *conta, int num, int den = 1)
{
    // Reads the present "DE" amount and writes back its fraction, leaving the other columns alone.
    // The factor 2 gives the "é maior" cases and 1/2 the "é menor" ones.
    return [=](TExecucao &e) {
        TPasta *p = e.PastaEntrada("D", false, "99");
        e.Celula(p, conta, "DE", Parte(e.ValorCelula(p, conta, "DE"), num, den));
    };
}

// The institution's revenue of an account in a column: the direct
// administration's plus `mais`.
F Duplicada(const char *coluna, TMoeda mais)
{
    // Copies the direct administration's amount into the other folder, plus `mais`. With zero the
    // two amounts match and the "mesmo valor" message is due; with 1 they differ and the "foi
    // informada" message is due.
    return [=](TExecucao &e) {
        e.Celula(e.PastaEntrada("R", true), "41721350000", coluna,
                 e.ValorCelula(e.PastaEntrada("R"), "41721350000", coluna) + mais);
    };
}

TRegra Rec(const char *chave, F altera, const char *texto, const char *conta, S status = S::csAviso)
{
    return RegraReceita(chave, std::move(altera), texto, conta, "RR", status);
}

// The target is a folder inside the tree of the execution under check, so the case carries a
// lookup to run on that execution instead of a pointer.
TRegra Repasse99(const char *chave, F altera, const char *texto, const char *conta)
{
    return {chave, std::move(altera), S::csAviso, texto, T::ttPasta, conta, "DE", -1,
            [](const TExecucao &e) -> const TNodo * { return e.PastaEntrada("D", false, "99"); }};
}

// Writes 1000 where the account must stay empty, and expects the finding on that same folder,
// account and column. The expected text breaks off just before the sheet's name.
TRegra Indevida(const char *chave, const char *coluna)
{
    return {chave,
            [=](TExecucao &e) { e.Celula(e.PastaEntrada("R", true), "41112020000", coluna, TMoeda::DeInteiro(1000)); },
            S::csPendente,
            "A conta 4.11.12.02.00.00 não deve ser preenchida na planilha ",
            T::ttPasta,
            "41112020000",
            coluna,
            -1,
            [](const TExecucao &e) -> const TNodo * { return e.PastaEntrada("R", true); }};
}

// The fault is written in the institution's folder, but the finding is expected on the direct
// administration's, hence the lookup without the `true` argument.
TRegra Duplicidade(const char *chave, const char *coluna, TMoeda mais, const char *texto)
{
    return {chave, Duplicada(coluna, mais), S::csAviso, texto, T::ttPasta, "41721350000", coluna, -1,
            [](const TExecucao &e) -> const TNodo * { return e.PastaEntrada("R"); }};
}

}  // namespace

TEST(RegrasTransferencias, EachRuleFailsOnItsFaultAndPassesOnTheSample)
{
    using B = TRepassesBrux;
    const char *menor = "é menor que o valor repassado ao município.";
    const char *maior = "é maior que o valor repassado ao município.";
    const TMoeda um = TMoeda::DeInteiro(1);
    std::vector<TRegra> regras = {
        Rec("271.1", NoDistritoFederal(Receita("49721010200", 0)),
            "A dedução para a formação do FUNDEB sobre o FPM (Distrito Federal) é menor", "49721010200"),
        Rec("271.2", NoDistritoFederal(Receita("49721010200", 10)),
            "A dedução para a formação do FUNDEB sobre o FPM (Distrito Federal) é maior", "49721010200"),
        Rec("315.1", Receita("49722010100", 0), "A dedução para a formação do FUNDEB sobre o ICMS é menor", "49722010100"),
        Rec("315.2", Receita("49722010100", 10), "A dedução para a formação do FUNDEB sobre o ICMS é maior", "49722010100"),
        Rec("317.1", Receita("49722010200", 0), "A dedução para a formação do FUNDEB sobre o IPVA é menor", "49722010200"),
        Rec("317.2", Receita("49722010200", 10), "A dedução para a formação do FUNDEB sobre o IPVA é maior", "49722010200"),
        Rec("320.1", Receita("49722010400", 0), "A dedução para a formação do FUNDEB sobre o IPI-Exportação é menor",
            "49722010400"),
        Rec("320.2", Receita("49722010400", 10), "A dedução para a formação do FUNDEB sobre o IPI-Exportação é maior",
            "49722010400"),
    };
    // Ties a rule to the transfer field it reads, the revenue account it compares and the name its
    // message uses. To cover another transfer of this kind, add a row here.
    const struct {
        int Regra;
        TMoeda B::*Campo;
        const char *Conta;
        const char *Nome;
    } repasses[] = {
        {323, &B::Val_TRUV, "41721350200", "TRUV"},
        {325, &B::Val_KELM, "41721350300", "KELM"},
        {335, &B::Val_GRAVI, "41721350400", "GRAVI"},
        {340, &B::Val_Prog_Lumeria, "41721350700", "Lumeria"},
        {350, &B::Val_Outr_Prog, "41721359900", "outros programas do Brux"},
        {354, &B::Val_Sendora, "42471020030", "Sendora"},
        {355, &B::Val_Cota_Ferrana, "41721350100", "cota do Ferrana"},
        {356, &B::Val_Form_Prof_Dravel, "41721350500", "Formação de Profissionais - Dravel"},
        {357, &B::Val_Esco_Qual_Dravel, "41721350600", "Escolaridade e Qualificação - Dravel"},
        {358, &B::Val_NOVITA, "42471020040", "NOVITA"},
    };
    // A deque does not move its elements when it grows at the end, so the pointers from c_str()
    // stay valid while more texts are added. In a vector, a reallocation would leave the pointers
    // into short strings dangling. Being static, the texts also outlive the test body.
    static std::deque<std::string> textos;
    const auto texto = [](const std::string &t) { return textos.emplace_back(t).c_str(); };
    for (const auto &r : repasses) {
        const std::string n = std::to_string(r.Regra), de = std::string("A receita realizada de ") + r.Nome + " ";
        // With revenue and transfer both at 100, doubling the transfer to 200 makes the revenue
        // "menor"; halving it to 50 in the next case makes it "maior".
        regras.push_back(Rec(texto(n + ".1"), Repasse(r.Campo, 2), texto(de + menor), r.Conta));
        regras.push_back(Rec(texto(n + ".2"), Repasse(r.Campo, 1, 2), texto(de + maior), r.Conta));
    }
    const std::vector<TRegra> outras = {
        Rec("359.1",
            [](TExecucao &e) { e.Ente().ValorRoyaltiesPetroleo = e.Ente().ValorRoyaltiesPetroleo * 2; },
            "A receita realizada de royalties do petróleo é menor", "41325010100"),
        Rec("359.2",
            [](TExecucao &e) { e.Ente().ValorRoyaltiesPetroleo = Parte(e.Ente().ValorRoyaltiesPetroleo, 1, 2); },
            "A receita realizada de royalties do petróleo é maior", "41325010100"),
        Repasse99("360.1", Despesa99("33340810001", 2), "A despesa empenhada na planilha 99 com a primeira conta de repasse é maior",
                  "33340810001"),
        Repasse99("360.2", Despesa99("33340810001", 1, 2),
                  "A despesa empenhada na planilha 99 com a primeira conta de repasse é menor", "33340810001"),
        Repasse99("370.1", Despesa99("33340810002", 2), "A despesa empenhada na planilha 99 com a segunda conta de repasse é maior",
                  "33340810002"),
        Repasse99("370.2", Despesa99("33340810002", 1, 2),
                  "A despesa empenhada na planilha 99 com a segunda conta de repasse é menor", "33340810002"),
        Repasse99("380.1", Despesa99("33340810003", 2), "A despesa empenhada na planilha 99 com a terceira conta de repasse é maior",
                  "33340810003"),
        Repasse99("380.2", Despesa99("33340810003", 1, 2),
                  "A despesa empenhada na planilha 99 com a terceira conta de repasse é menor", "33340810003"),
        // The sample's folder 99 is filled, which the Federal District may not do.
        {"381.1", NoDistritoFederal(), S::csAviso, "O Distrito Federal deve preencher a planilha 99"},
        Indevida("385.1", "PA"),
        Indevida("386.1", "RR"),
        Indevida("387.1", "RO"),
        // The sample fills the Constitutional Fund's revenue, which only the
        // Federal District's rules look at.
        Rec("388.1", NoDistritoFederal(Receita("41721099901", 0)),
            "O Distrito Federal deve informar a receita do Fundo Constitucional.", "41721099901"),
        Rec("388.2", NoDistritoFederal(), "A receita do Fundo Constitucional só pode ser informada pelo Distrito Federal.",
            "41721099901", S::csPendente),
        {"400.1",
         [](TExecucao &e) {
             // Later matches overwrite earlier ones, so the last group 3 revenue folder of type
             // "E" wins. The sample has to hold such a folder, since the pointer starts null.
             TPasta *ultima = nullptr;
             const TArvore &a = e.Amostra.Arvore;
             // The search stops before the node No_Adm_Indireta, so folders from that index on are
             // not considered.
             for (int i = 1; i < a.No_Adm_Indireta; ++i)
                 if (TPasta *p = a.GetPasta(i); p && p->Idn_Tipo_Past() == QLatin1String("E")
                                               && p->Idn_Desp_Rece == QLatin1String("R") && p->Cod_Grup == 3)
                     ultima = p;
             // The fault goes into a revenue folder, while the finding is expected on the "DE"
             // column of expense folder 99: the rule objects to the two being filled together.
             e.Celula(ultima, "49909900000", "RR", TMoeda::DeInteiro(1000));
         },
         S::csAviso, "Há receita intraorçamentária e despesa na planilha 99 da administração direta.", T::ttPasta, "", "DE", -1,
         [](const TExecucao &e) -> const TNodo * { return e.PastaEntrada("D", false, "99"); }},
        Duplicidade("405.1", "PA", {}, "A conta 4.17.21.35.00.00 tem o mesmo valor na administração direta e na entidade"),
        Duplicidade("405.2", "PA", um, "A conta 4.17.21.35.00.00 foi informada na administração direta e na entidade"),
        Duplicidade("410.1", "RR", {}, "A conta 4.17.21.35.00.00 tem o mesmo valor na administração direta e na entidade"),
        Duplicidade("410.2", "RR", um, "A conta 4.17.21.35.00.00 foi informada na administração direta e na entidade"),
        Duplicidade("411.1", "RO", {}, "A conta 4.17.21.35.00.00 tem o mesmo valor na administração direta e na entidade"),
        Duplicidade("411.2", "RO", um, "A conta 4.17.21.35.00.00 foi informada na administração direta e na entidade"),
    };
    regras.insert(regras.end(), outras.begin(), outras.end());
    VerificaRegras(regras);
}
