// The revenue, transfer, direct-administration and duplicate revenue checks
// (rules 205 to 411).
#include "model/cArvore.h"
#include "model/cPasta.h"
#include "validation/ControleCriticas.h"
#include "validation/Verificacoes.h"

namespace {

using V = TControleCriticas::TVerificacao;

int Ano(const TControleCriticas &c)
{
    return c.AnoConfigurado();
}

// The account is looked up in the consolidated revenue folder on each call, so a check that was
// registered once still sees the figures held at the moment it runs.
TMoeda RR(const TControleCriticas &c, const char *conta)
{
    return TControleCriticas::ObtemValorDaConta(c.PastaConsolidadaReceita(), QStringLiteral("RR"),
                                                QString::fromLatin1(conta));
}

// The finding points at the folder given by PrimeiraPastaEntradaFolha, not at the consolidated
// folder from which RR takes the amount. Both use column RR.
TTarget AlvoReceita(const TControleCriticas &c, const char *conta)
{
    return TTarget::Pasta(c.PrimeiraPastaEntradaFolha(QStringLiteral("R")), QString::fromLatin1(conta),
                          QStringLiteral("RR"));
}

// Callers use the result without a null check. When DadosEnte gives null they get one shared
// default object, which is static, so the reference outlives the call.
const TDadosEnteFederado &Dados(const TControleCriticas &c)
{
    static const TDadosEnteFederado vazio;
    const TDadosEnteFederado *d = c.DadosEnte();
    return d ? *d : vazio;
}

// sign(valor x num - m x ref x den ... ) written for the comparisons of the
// table: compares `r` with m x ref x num / den exactly.
int Compara(TMoeda r, TMoeda m, TMoeda ref, int num = 1, int den = 1)
{
    // Amounts are integer counts of units, TMoeda::Escala to one whole. The product m x ref
    // carries that scale twice, so r is multiplied by Escala to match. Moving den to this side
    // avoids a division and its rounding; den must be positive or the sign would flip. With r =
    // 110, m = 1, ref = 120 and 11/12, both sides come to 1320 x Escala squared and the result is
    // 0.
    const __int128 a = __int128(r.Unidades()) * TMoeda::Escala * den;
    const __int128 b = __int128(m.Unidades()) * ref.Unidades() * num;
    return a < b ? -1 : (a > b ? 1 : 0);
}

// A check of one condition per row against a reference value: `falha`
// answers whether the finding's condition fails for margin m.
V ContraReferencia(const char *conta, std::function<bool(TControleCriticas &, int, TMoeda)> falha)
{
    // The lambda keeps conta as a bare pointer, so the text must live as long as the registered
    // check. String literals, as passed below, meet this.
    return [conta, falha](TControleCriticas &c, TCritica &critica) {
        // Status is set before the tests, so a disabled row ends as csOk. The order of the && also
        // matters: for such a row neither the margin nor falha is evaluated.
        critica.Status = TCriticaStatus::csOk;
        if (c.CriticaHabilitada(critica) && falha(c, critica.NumeroCondicao, c.Margem(critica)))
            c.Falha(critica, AlvoReceita(c, conta));
    };
}

// ContraReferencia wraps this function, so the row is already known to be enabled, and the finding
// names account 41721010200 whichever condition fails. Rows 1 and 2 fail under and over m x fpm;
// an equal amount passes both.
bool Critica230(TControleCriticas &c, int cond, TMoeda m)
{
    const TMoeda a = RR(c, "41721010200"), b = RR(c, "41721010210"), k = RR(c, "41721010220");
    const TMoeda fpm = Dados(c).ValorFPM;
    switch (cond) {
    case 1: return Compara(a, m, fpm) < 0;
    case 2: return Compara(a, m, fpm) > 0;
    // Row 3 cannot fail unless b is positive. Once it is, a zero k fails the row whatever a and m
    // hold.
    case 3: return b > TMoeda() && (ComparaProduto(a, m, k) > 0 || k.EhZero());
    default: return false;
    }
}

// Rules 235 and 237: the same inequality, judged by the row of the
// reference value's size class.
std::function<bool(TControleCriticas &, int, TMoeda)> PorFaixa(const char *contaA, const char *contaB,
                                                                TMoeda TDadosEnteFederado::*referencia)
{
    return [=](TControleCriticas &c, int cond, TMoeda m) {
        const TMoeda s = RR(c, contaA) + RR(c, contaB);
        // The pointer to member is applied when the check runs, so one function serves both rules
        // and reads the data then current.
        const TMoeda ref = Dados(c).*referencia;
        // A reference of exactly 5000 counts as large and belongs to row 1; 4999 belongs to row 2.
        // One reference is therefore never judged by both rows. With ref = 8000 and m = 0.5, a sum
        // of 3900 fails row 1 because it is under 4000, while row 2 returns false.
        const bool grande = ref >= TMoeda::DeInteiro(5000);
        if ((cond == 1 && !grande) || (cond == 2 && grande) || (cond != 1 && cond != 2))
            return false;
        return Compara(s, m, ref) < 0;
    };
}

// Row 1 fails under m x reference and row 2 over it, so equality passes. For a reference of 1000,
// margins of 0.9 on row 1 and 1.1 on row 2 accept 900 to 1100, both ends included. With soMenor
// set, row 2 can no longer fail.
std::function<bool(TControleCriticas &, int, TMoeda)> MenorMaior(const char *conta, TMoeda TDadosEnteFederado::*referencia,
                                                                  bool soMenor = false)
{
    return [=](TControleCriticas &c, int cond, TMoeda m) {
        const TMoeda r = RR(c, conta);
        const TMoeda ref = Dados(c).*referencia;
        if (cond == 1)
            return Compara(r, m, ref) < 0;
        if (cond == 2 && !soMenor)
            return Compara(r, m, ref) > 0;
        return false;
    };
}

void Critica240(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    if (!c.CriticaHabilitada(critica))
        return;
    const TMoeda r = RR(c, "41721360000"), lc = Dados(c).ValorLC, m = c.Margem(critica);
    // Row 1 asks for only eleven twelfths of the scaled reference, while row 2 measures against
    // all of it. With lc = 1200 and m = 1 on both rows, 1099 fails row 1, 1100 to 1200 passes both
    // and 1201 fails row 2. Any other row number gives false.
    const bool falhou = critica.NumeroCondicao == 1 ? Compara(r, m, lc, 11, 12) < 0
                                                    : critica.NumeroCondicao == 2 && Compara(r, m, lc) > 0;
    if (falhou)
        c.Falha(critica, AlvoReceita(c, "41721360000"));
}

void Critica250(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    // Only an amount of exactly zero fails; a negative one passes. No margin is involved.
    if (critica.NumeroCondicao == 1 && RR(c, "41722010200").EhZero() && c.CriticaHabilitada(critica))
        c.Falha(critica, AlvoReceita(c, "41722010200"));
}

void Critica263(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    if (!c.CriticaHabilitada(critica))
        return;
    const TMoeda r = RR(c, "41724010000");
    // Both rows look for a counterpart to money received, so zero or negative revenue ends the
    // check as csOk.
    if (!(r > TMoeda()))
        return;
    bool falhou = false;
    if (critica.NumeroCondicao == 1) {
        const TMatriculasNivel &m = Dados(c).Matriculas;
        // A single enrolment in either count is enough to pass.
        falhou = m.Num_Matr_361 == 0 && m.Num_Matr_365 == 0;
    } else if (critica.NumeroCondicao == 2) {
        TMoeda d;
        const TArvore *arvore = c.Arvore();
        // This loop covers the whole tree, whereas Critica381 and Critica400 stop at
        // FimParteDireta. Only leaf folders of class F are added. Without a tree nothing is added,
        // d stays zero and the row fails.
        for (int i = 0; arvore && i < arvore->Count(); ++i)
            if (c.EhPastaEntradaGrupo3(i, QStringLiteral("D")) && !arvore->TemFilho(i)
                && arvore->GetPasta(i)->Idn_Clas() == QLatin1String("F"))
                d += TControleCriticas::ObtemValorDoAcumulador(arvore->GetPasta(i), QStringLiteral("DE"), 3);
        falhou = d.EhZero();
    }
    if (falhou)
        c.Falha(critica, AlvoReceita(c, "41724010000"));
}

void Critica265(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    if (!c.CriticaHabilitada(critica))
        return;
    const TMoeda r = RR(c, "41724020000"), k = Dados(c).ValorComplementacaoFundeb, m = c.Margem(critica);
    // This flag splits the rows: 1 to 3 apply only when a complement is expected, row 4 only when
    // none is. With k = 1000 and a margin of 0.9, r = 0 fails rows 1 and 2 alike, while r = 900
    // passes both.
    const bool recebe = k > TMoeda();
    bool falhou = false;
    switch (critica.NumeroCondicao) {
    case 1: falhou = recebe && r.EhZero(); break;
    case 2: falhou = recebe && Compara(r, m, k) < 0; break;
    case 3: falhou = recebe && Compara(r, m, k) > 0; break;
    case 4: falhou = !recebe && r > TMoeda(); break;
    default: break;
    }
    if (falhou)
        c.Falha(critica, AlvoReceita(c, "41724020000"));
}

void Critica271(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    // For a Cod_UF other than 53 the finding stays csOk and no account is read.
    if (c.Cod_UF() != 53 || !c.CriticaHabilitada(critica))
        return;
    const TMoeda a = RR(c, "49721010200"), b = RR(c, "41721010210"), m = c.Margem(critica);
    const bool falhou = critica.NumeroCondicao == 1 ? ComparaProduto(m, b, a) > 0
                                                    : critica.NumeroCondicao == 2 && ComparaProduto(b, m, a) < 0;
    if (falhou)
        c.Falha(critica, AlvoReceita(c, "49721010200"));
}

void Critica381(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    const TArvore *arvore = c.Arvore();
    if (c.Cod_UF() != 53 || !arvore || !c.CriticaHabilitada(critica))
        return;
    const int fim = c.FimParteDireta();
    // The scan starts at index 1, so the folder at index 0 is not examined, and fim itself is
    // excluded. NumeroCondicao is not consulted: the same test serves whichever row is enabled.
    for (int i = 1; i < fim; ++i) {
        const TPasta *p = arvore->GetPasta(i);
        if (p && p->Idn_Tipo_Past() == QLatin1String("E") && p->Idn_Desp_Rece == QLatin1String("D")
            && !arvore->TemFilho(i) && p->Cod_Exib() == QLatin1String("99") && p->Preenchida()) {
            critica.Clicavel = false;  // nothing to show
            // The target is empty, and Clicavel is cleared before the finding is handed over.
            // Returning at the first filled folder keeps it to one Falha per run, however many
            // folders match.
            c.Falha(critica, {});
            return;
        }
    }
}

void Critica388(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    if (c.Cod_UF() != 53 || !c.CriticaHabilitada(critica))
        return;
    const TMoeda r = RR(c, "41721099901");
    // The rows state opposite expectations: an amount of zero fails row 1 and passes row 2, any
    // other amount does the reverse. Which row is enabled decides what is demanded.
    if ((critica.NumeroCondicao == 1 && r.EhZero()) || (critica.NumeroCondicao == 2 && !r.EhZero()))
        c.Falha(critica, AlvoReceita(c, "41721099901"));
}

void Critica400(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    const TArvore *arvore = c.Arvore();
    if (!arvore || !c.CriticaHabilitada(critica))
        return;
    // The whole direct part: R from the last revenue entry folder of group 3,
    // E summed over every leaf expense folder "99".
    const int fim = c.FimParteDireta();
    TPasta *despesa = nullptr;
    TMoeda r, e;
    for (int i = 1; i < fim; ++i) {
        TPasta *p = arvore->GetPasta(i);
        if (!p || !p->Planilha())
            continue;
        if (c.EhPastaEntradaGrupo3(i, QStringLiteral("R"))) {
            // Resetting r here makes the last revenue folder win instead of adding them up. If an
            // earlier folder holds 50 and the last one lacks the account, r ends at zero and the
            // check passes.
            r = TMoeda();
            std::vector<int> itens;
            // When the code occurs in several rows, only the first is read, across all columns.
            if (p->Itens.GetIndexesOfCodExib(QStringLiteral("49909900000"), itens))
                for (int col = 0; col < p->Colunas.Count(); ++col)
                    r += p->GetItemValue(col, itens.front());
        } else if (p->Idn_Tipo_Past() == QLatin1String("E") && p->Idn_Desp_Rece == QLatin1String("D")
                   && !arvore->TemFilho(i) && p->Cod_Exib() == QLatin1String("99")) {
            // The first matching expense folder is kept as the target. It is set before e can
            // change, so e > 0 below guarantees that despesa is not null.
            if (!despesa)
                despesa = p;
            // Every row and column is added without separating totals from details. That is enough
            // because e is only tested for being positive, never compared with an amount.
            for (int k = 0; k < p->Itens.Count(); ++k)
                for (int col = 0; col < p->Colunas.Count(); ++col)
                    e += p->GetItemValue(col, k);
        }
    }
    // The target names an expense column, so selecting it finds a cell.
    if (r > TMoeda() && e > TMoeda())
        c.Falha(critica, TTarget::Pasta(despesa, {}, QStringLiteral("DE")));
}

V Relacao(const char *a, const char *b)
{
    return [=](TControleCriticas &c, TCritica &critica) {
        c.VerificaRelacaoContasReceita(critica, QStringLiteral("RR"), QString::fromLatin1(a), QString::fromLatin1(b));
    };
}

V Referencia(QStringList contas, TMoeda TRepassesBrux::*repasse)
{
    // The list is copied into the lambda, but the transfer amount is fetched through the member
    // pointer on each run, so data loaded after registration is seen.
    return [=](TControleCriticas &c, TCritica &critica) {
        c.VerificaReceitaReferencia(critica, contas, Dados(c).RepassesBrux.*repasse, QStringLiteral("RR"));
    };
}

V Conta(const char *conta)
{
    return [=](TControleCriticas &c, TCritica &critica) { c.VerificaContaReceitaInformada(critica, QString::fromLatin1(conta)); };
}

// The revenue that finances a direct-administration expense: the sum of the
// first accounts less the last ones.
V DespesaDireta(const char *conta, QList<const char *> soma, QList<const char *> menos)
{
    return [=](TControleCriticas &c, TCritica &critica) {
        // The amount is built afresh on each run and can go negative when the deductions exceed
        // the sum. For rule 360, 100 + 20 + 30 + 10 less 15 gives 145.
        TMoeda v;
        for (const char *x : soma)
            v += RR(c, x);
        for (const char *x : menos)
            v -= RR(c, x);
        c.VerificaDespesaAdministracaoDireta(critica, QString::fromLatin1(conta), v);
    };
}

}  // namespace

// Registration only stores functions under rule numbers; amounts, margins and the year are read
// later, when a check is called with its finding. One function serves all rows of a rule and tells
// them apart by NumeroCondicao where they differ.
void RegistraVerificacoesReceitas(TControleCriticas &controle)
{
    controle.Registra(205, [](TControleCriticas &c, TCritica &critica) {
        c.VerificaPrevisaoReceita(critica, Ano(c), QStringLiteral("PA"));
    });
    controle.Registra(207, [](TControleCriticas &c, TCritica &critica) {
        c.VerificaPrevisaoReceita(critica, Ano(c), QStringLiteral("RO"));
    });
    controle.Registra(210, Conta("41112020000"));
    controle.Registra(215, Conta("41112040000"));
    controle.Registra(220, Conta("41112080000"));
    controle.Registra(225, Conta("41113050000"));
    controle.Registra(230, ContraReferencia("41721010200", Critica230));
    // The account appears twice because the first use names the target and the second the amount
    // to read. The sum includes another account, yet the finding shows just this one.
    controle.Registra(235, ContraReferencia("41112010000", PorFaixa("41112010000", "41721010500", &TDadosEnteFederado::ValorITR)));
    controle.Registra(237, ContraReferencia("41721011300", PorFaixa("41721011300", "41722011300", &TDadosEnteFederado::ValorCIDE)));
    controle.Registra(240, Critica240);
    // The final true turns off row 2, so an amount above the reference is accepted here, unlike in
    // rules 255 and 260.
    controle.Registra(245, ContraReferencia("41722010100", MenorMaior("41722010100", &TDadosEnteFederado::ValorICMS, true)));
    controle.Registra(250, Critica250);
    controle.Registra(255, ContraReferencia("41722010400", MenorMaior("41722010400", &TDadosEnteFederado::ValorIPIExportacao)));
    controle.Registra(260, ContraReferencia("41724010000", MenorMaior("41724010000", &TDadosEnteFederado::ValorFundeb)));
    controle.Registra(263, Critica263);
    controle.Registra(265, Critica265);
    controle.Registra(268, [](TControleCriticas &, TCritica &) {});
    controle.Registra(269, [](TControleCriticas &, TCritica &) {});
    controle.Registra(270, Relacao("49721010200", "41721010210"));
    controle.Registra(271, Critica271);
    controle.Registra(273, [](TControleCriticas &c, TCritica &critica) {
        c.VerificaReceitaDiferencaContas(critica, QStringLiteral("49721010500"),
                                         {QStringLiteral("41721010500"), QStringLiteral("41931040000"), QStringLiteral("41913080000")},
                                         {QStringLiteral("49111201000"), QStringLiteral("41911080000")}, QStringLiteral("RR"));
    });
    controle.Registra(275, Relacao("49721360000", "41721360000"));

    controle.Registra(315, Relacao("49722010100", "41722010100"));
    controle.Registra(317, Relacao("49722010200", "41722010200"));
    controle.Registra(320, Relacao("49722010400", "41722010400"));
    controle.Registra(323, Referencia({"41721350200"}, &TRepassesBrux::Val_TRUV));
    controle.Registra(325, Referencia({"41721350300"}, &TRepassesBrux::Val_KELM));
    controle.Registra(335, Referencia({"41721350400"}, &TRepassesBrux::Val_GRAVI));
    controle.Registra(340, Referencia({"41721350700"}, &TRepassesBrux::Val_Prog_Lumeria));
    controle.Registra(350, Referencia({"41721359900"}, &TRepassesBrux::Val_Outr_Prog));
    controle.Registra(354, Referencia({"42471020030"}, &TRepassesBrux::Val_Sendora));
    controle.Registra(355, Referencia({"41721350100"}, &TRepassesBrux::Val_Cota_Ferrana));
    controle.Registra(356, Referencia({"41721350500"}, &TRepassesBrux::Val_Form_Prof_Dravel));
    controle.Registra(357, Referencia({"41721350600"}, &TRepassesBrux::Val_Esco_Qual_Dravel));
    controle.Registra(358, Referencia({"42471020040", "42471020050"}, &TRepassesBrux::Val_NOVITA));
    controle.Registra(359, [](TControleCriticas &c, TCritica &critica) {
        c.VerificaReceitaReferencia(critica, {QStringLiteral("41325010100"), QStringLiteral("41721220000"), QStringLiteral("41722220000")},
                                    Dados(c).ValorRoyaltiesPetroleo, QStringLiteral("RR"));
    });
    controle.Registra(360, DespesaDireta("33340810001", {"41113020100", "41911420000", "41913150000", "41931150000"}, {"49111302000"}));
    controle.Registra(370, DespesaDireta("33340810002", {"41112050000", "41911410000", "41913140000", "41931140000"}, {"49111205000"}));
    // With an empty deduction list the amount passed on is simply that of the one account.
    controle.Registra(380, DespesaDireta("33340810003", {"41721011200"}, {}));
    controle.Registra(381, Critica381);
    // Each lambda owns a QString made from its column, since the loop variables are gone by the
    // time the check runs.
    for (const auto &[n, coluna] : {std::pair{385, "PA"}, std::pair{386, "RR"}, std::pair{387, "RO"}})
        controle.Registra(n, [coluna = QString::fromLatin1(coluna)](TControleCriticas &c, TCritica &critica) {
            c.VerificaContasReceitaIndevidas(critica, coluna);
        });
    controle.Registra(388, Critica388);
    controle.Registra(400, Critica400);
    for (const auto &[n, coluna] : {std::pair{405, "PA"}, std::pair{410, "RR"}, std::pair{411, "RO"}})
        controle.Registra(n, [coluna = QString::fromLatin1(coluna)](TControleCriticas &c, TCritica &critica) {
            c.VerificaDuplicidadeReceitaIndireta(critica, QStringLiteral("41721350000"), QStringLiteral("41761020000"),
                                                 coluna, Ano(c));
        });
}
