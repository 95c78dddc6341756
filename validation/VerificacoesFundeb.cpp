// The FUNDEB financial-control checks (rules 700 to 770).
#include "common/Tipos.h"
#include "computed/OperadorArvore.h"
#include "computed/ValoresCalculados.h"
#include "model/cArvore.h"
#include "model/cPasta.h"
#include "validation/ControleCriticas.h"
#include "validation/Verificacoes.h"

namespace {

// Reads the item through the tree operator held by the computed values when they exist, and
// otherwise through a temporary operator over the control's own tree, so checks that only need
// items still work without computed values.
TMoeda Item(TControleCriticas &c, const QString &codigo)
{
    TValoresCalculados *v = c.ValoresCalculados();
    if (v)
        return v->OperadorArvore().GetValorInformacoesComplementares(codigo);
    return TOperadorArvore(c.Arvore()).GetValorInformacoesComplementares(codigo);
}

TMoeda Item(TControleCriticas &c, const char *codigo)
{
    return Item(c, QString::fromLatin1(codigo));
}

// The last ("alvo item") or the first folder of type "N" in tree order.
TPasta *PastaN(const TControleCriticas &c, bool ultima)
{
    // A missing tree skips the loop, so the result is null both then and when no folder has type
    // "N"; callers must test for it.
    const TArvore *a = c.Arvore();
    TPasta *achada = nullptr;
    for (int i = 0; a && i < a->Count(); ++i)
        if (TPasta *p = a->GetPasta(i); p && p->Idn_Tipo_Past() == QLatin1String("N")) {
            // Each later match overwrites the earlier one, which yields the last folder; when the
            // first is wanted, the break below stops at once.
            achada = p;
            if (!ultima)
                break;
        }
    return achada;
}

// Points a failure at column "OU" of the last "N" folder. Without such a folder the target is a
// default one, so the failure is still reported, just without a place.
TTarget AlvoItem(const TControleCriticas &c, const QString &codigo)
{
    TPasta *n = PastaN(c, true);
    return n ? TTarget::Pasta(n, codigo, QStringLiteral("OU")) : TTarget();
}

TTarget AlvoItem(const TControleCriticas &c, const char *codigo)
{
    return AlvoItem(c, QString::fromLatin1(codigo));
}

// Falls back to a default-constructed record, so callers can read balances without a null test. It
// is static because the function returns a reference that must outlive the call.
const TDadosEnteFederado &Dados(const TControleCriticas &c)
{
    static const TDadosEnteFederado vazio;
    const TDadosEnteFederado *d = c.DadosEnte();
    return d ? *d : vazio;
}

// Net(folder, column): accumulator 3 less the inactive staff's accounts.
TMoeda Liquido(const TPasta *p, const QString &coluna)
{
    // A folder without a sheet or without this column adds nothing to a sum. Otherwise, an
    // accumulator of 100 with 10 and 5 in the two accounts gives 85.
    if (!p->Planilha() || p->Colunas.GetIndexOfIdnClas(coluna) < 0)
        return {};
    return TControleCriticas::ObtemValorDoAcumulador(p, coluna, 3)
        - TControleCriticas::ObtemValorDaConta(p, coluna, QStringLiteral("33190010000"))
        - TControleCriticas::ObtemValorDaConta(p, coluna, QStringLiteral("33190030000"));
}

// Sums of Net over the leaf expense entry folders of group 3 that pass.
template <typename F>
std::pair<TMoeda, TMoeda> SomaLiquida(const TControleCriticas &c, F aceita)
{
    TMoeda e, p;
    const TArvore *a = c.Arvore();
    for (int i = 0; a && i < a->Count(); ++i) {
        const TPasta *f = a->GetPasta(i);
        // The null test must stay first, since the later tests and the caller's filter dereference
        // the folder. Taking leaves only keeps a parent and its child from both being counted, and
        // folders with code "306" are left out whatever the filter says.
        if (!f || a->TemFilho(i) || !c.EhPastaEntradaGrupo3(i, QStringLiteral("D")) || f->Cod_Exib() == QLatin1String("306")
            || !aceita(*f))
            continue;
        e += Liquido(f, QStringLiteral("DE"));
        p += Liquido(f, QStringLiteral("DP"));
    }
    // The order matters to callers: first is the "DE" total, second the "DP" total.
    return {e, p};
}

bool ClasseF(const TPasta &f)
{
    return f.Idn_Clas() == QLatin1String("F");
}

// Conditions 1 and 2 test a prior-year balance against two items, both with the margin and
// directly. Conditions 3 and 4 split those same two tests over items 1651, 1652 and 1653.
void Critica700(TControleCriticas &c, TCritica &critica)
{
    const int cond = critica.NumeroCondicao;
    if (cond < 1 || cond > 4 || !c.CriticaHabilitada(critica))
        return;
    const TMoeda m = c.Margem(critica);
    bool falhou = false;
    const char *alvo = "1652";
    if (cond == 1 || cond == 2) {
        const TMoeda a = cond == 1 ? Dados(c).ValorSaldoExercicioAnteriorFUNDEB : Dados(c).ValorSaldoExercicioAnteriorProprio;
        const TMoeda s = cond == 1 ? Item(c, "421") + Item(c, "14") : Item(c, "422") + Item(c, "15");
        // The second test ignores the margin: with items of 60 and 30, a balance of 80 fails
        // because it is below 90.
        falhou = ComparaProduto(a, m, s) > 0 || a < s;
        alvo = cond == 1 ? "421" : "422";
    } else {
        const TMoeda s = Item(c, "1652") + Item(c, "1653");
        const TMoeda i = Item(c, "1651");
        falhou = cond == 3 ? ComparaProduto(i, m, s) > 0 : i < s;
    }
    if (falhou)
        c.Falha(critica, AlvoItem(c, alvo));
}

// Rebuilds a closing balance from the prior balance, the items and the difference between the "DE"
// and "DP" totals, then compares it with the declared item. Condition 1 covers class "F",
// condition 2 class "I" in subfunctions 361 and 365; other numbers do nothing.
void Critica701(TControleCriticas &c, TCritica &critica)
{
    const int cond = critica.NumeroCondicao;
    if (cond == 1) {
        const auto [e, p] = SomaLiquida(c, ClasseF);
        if (!c.CriticaHabilitada(critica))
            return;
        // For example, 100 - 20 - 10 + (50 - 30) - (5 + 5) gives 80, which item 431 has to match.
        const TMoeda x = Dados(c).ValorSaldoExercicioAnteriorFUNDEB - Item(c, "421") - Item(c, "14") + (e - p)
            - (Item(c, "31") + Item(c, "32"));
        const TMoeda i431 = Item(c, "431");
        // A negative item fails even when it equals the rebuilt balance.
        if (!(x - i431).EhZero() || i431 < TMoeda())
            c.Falha(critica, AlvoItem(c, "431"));
    } else if (cond == 2) {
        const auto [e, p] = SomaLiquida(c, [](const TPasta &f) {
            return f.Idn_Clas() == QLatin1String("I") && (f.Cod_Subf == QLatin1String("361") || f.Cod_Subf == QLatin1String("365"));
        });
        if (!c.CriticaHabilitada(critica))
            return;
        const TMoeda x = Dados(c).ValorSaldoExercicioAnteriorProprio - Item(c, "422") - Item(c, "15") + (e - p) - Item(c, "2");
        const TMoeda i432 = Item(c, "432");
        if (!(x - i432).EhZero() || i432 < TMoeda())
            c.Falha(critica, AlvoItem(c, "432"));
    }
}

// Both conditions look at the same excess of spending over resources. A positive excess concerns
// only condition 1, a zero or negative one only condition 2, so they cannot both fail on the same
// figures.
void Critica702(TControleCriticas &c, TCritica &critica)
{
    const int cond = critica.NumeroCondicao;
    TValoresCalculados *v = c.ValoresCalculados();
    if ((cond != 1 && cond != 2) || !v || !c.CriticaHabilitada(critica))
        return;
    const TMoeda e = SomaLiquida(c, ClasseF).first;
    const QString fb = QStringLiteral("FB");
    const TMoeda r = v->GetSaldoFinanceiro31DezembroExercicioAnterior(fb) + v->GetIngressoRecursosBimestre(fb)
        + v->GetReceitaAplicacaoFinanceiraRecursosBimestre(fb) + Item(c, "421");
    // With spending of 120, resources of 100 and item 411 at 10, the excess is 120 - 90 = 30.
    // Condition 1 then wants items 31 and 32 to total exactly 30; had the excess been zero or
    // less, condition 2 would want them to total zero.
    const TMoeda d = e - (r - Item(c, "411"));
    const TMoeda u = Item(c, "31") + Item(c, "32");
    const bool falhou = cond == 1 ? d > TMoeda() && d != u : d <= TMoeda() && !u.EhZero();
    if (falhou)
        c.Falha(critica, AlvoItem(c, "31"));
}

void Critica710(TControleCriticas &c, TCritica &critica)
{
    // Set before the guards, so that each early return leaves the check as passed.
    critica.Status = TCriticaStatus::csOk;
    // Row order is the rule: condition n uses row n - 1, so condition 3 compares column "FB" with
    // item 1711. Rows must stay in step with the range test below.
    static const std::pair<const char *, const char *> tabela[] = {{"SE", "1721"}, {"SE", "1722"}, {"FB", "1711"},
                                                                   {"FB", "1712"}, {"SE", "1723"}, {"SE", "1724"},
                                                                   {"FB", "1713"}, {"FB", "1714"}};
    const int cond = critica.NumeroCondicao;
    TValoresCalculados *v = c.ValoresCalculados();
    if (cond < 1 || cond > 8 || !v || !c.CriticaHabilitada(critica))
        return;
    const auto &[coluna, item] = tabela[cond - 1];
    const TMoeda b = v->GetSaldoFinanceiroConciliado(QString::fromLatin1(coluna));
    if (ComparaProduto(b, c.Margem(critica), Item(c, item)) < 0)
        c.Falha(critica, AlvoItem(c, item));
}

void Critica750(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    // Uses the first "N" folder, while AlvoItem takes the last. The failure target at the end is
    // therefore built by hand, to point at the folder the value was read from.
    TPasta *n = PastaN(c, false);
    // Keeps its default value if the folder, its sheet, the column or item "1" is missing.
    TMoeda v;
    if (n && n->Planilha()) {
        const int col = n->Colunas.GetIndexOfIdnClas(QStringLiteral("OU"));
        const int k = n->Itens.GetIndexOfCodExib(QStringLiteral("1"));
        if (col >= 0 && k >= 0)
            v = n->GetItemValue(col, k);
    }
    const TMoeda r = TControleCriticas::ObtemValorDaConta(c.PastaConsolidadaReceita(), QStringLiteral("RR"), QStringLiteral("41724020000"));
    const int cond = critica.NumeroCondicao;
    bool falhou = false;
    // Conditions 1 to 3 are skipped without an "N" folder; condition 4 still runs.
    if (cond == 1 && n)
        falhou = c.CriticaHabilitada(critica) && ComparaProduto(r, c.Margem(critica), v) > 0;
    else if (cond == 2 && n)
        falhou = c.ValoresCalculados() && v > c.ValoresCalculados()->GetComplementacaoUniaoFUNDEB_RR() + TMoeda::DeInteiro(1)
            && c.CriticaHabilitada(critica);
    else if (cond == 3 && n)
        falhou = v > TMoeda() && c.CriticaHabilitada(critica);
    else if (cond == 4) {
        // Totals accumulator 4 of column "DE" over the leaf expense folders of type "E", group 3
        // and class "U".
        TMoeda f;
        const TArvore *a = c.Arvore();
        for (int i = 0; a && i < a->Count(); ++i) {
            const TPasta *p = a->GetPasta(i);
            if (p && !a->TemFilho(i) && p->Idn_Tipo_Past() == QLatin1String("E") && p->Cod_Grup == 3
                && p->Idn_Clas() == QLatin1String("U") && p->Idn_Desp_Rece == QLatin1String("D"))
                f += TControleCriticas::ObtemValorDoAcumulador(p, QStringLiteral("DE"), 4);
        }
        // The match must be exact, with no margin. Without an "N" folder the declared side is a
        // default amount, so the comparison still takes place.
        falhou = (n ? v : TMoeda()) != f && c.CriticaHabilitada(critica);
    }
    if (falhou)
        c.Falha(critica, n ? TTarget::Pasta(n, QStringLiteral("1"), QStringLiteral("OU")) : TTarget());
}

// Runs up to three tests in one call and stops at the first failure, which leaves the condition
// number at the test that failed.
void Critica760(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    TValoresCalculados *v = c.ValoresCalculados();
    if (!v)
        return;
    const int anterior = c.AnoConfigurado() - 1;
    // The previous year fills both message arguments: a configured year of 2021 passes 2020 twice.
    if (c.CriticaHabilitada(critica)
        && v->GetDespesasCusteadasSaldo_Ate_1_Trimestre() > v->GetRecursosRecebidosFUNDEB_ExercicioAnterior_NaoUtilizados())
        c.Falha(critica, AlvoItem(c, "6"), {QString::number(anterior), QString::number(anterior)});
    if (critica.Falhou())
        return;
    const TMoeda saldo = v->GetSaldoFinanceiro31DezembroExercicioAnterior(QStringLiteral("DE"));
    const TMoeda superavit = v->GetDespesasCusteadasSuperavitFinanceiraExercicioAnteriorFUNDEB();
    // The number must change before the calls below, because they receive the check itself and
    // would otherwise see the previous condition.
    critica.NumeroCondicao = 2;
    if (c.CriticaHabilitada(critica) && ComparaProduto(saldo, c.Margem(critica), superavit) > 0)
        c.Falha(critica, AlvoItem(c, "8"));
    if (critica.Falhou())
        return;
    critica.NumeroCondicao = 3;
    if (c.CriticaHabilitada(critica) && ComparaProduto(saldo, c.Margem(critica), superavit) < 0)
        c.Falha(critica, AlvoItem(c, "8"));
}

// Conditions 3 to 6 need only items; 1 and 2 also need the computed values and pass when these are
// absent.
void Critica761(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    TValoresCalculados *v = c.ValoresCalculados();
    const int cond = critica.NumeroCondicao;
    if (cond < 1 || cond > 6 || !c.CriticaHabilitada(critica))
        return;
    const TMoeda m = c.Margem(critica);
    const TMoeda i161 = Item(c, "161"), i162 = Item(c, "162"), i163 = Item(c, "163");
    bool falhou = false;
    // Conditions 4 to 6 keep this target; the first three replace it.
    const char *alvo = "163";
    switch (cond) {
    case 1:
        falhou = v && Item(c, "11") != v->GetValorSaldoAnterior();
        alvo = "11";
        break;
    case 2:
        falhou = v && (v->GetSaldoFinanceiroExercicioAtual(QStringLiteral("FB")) < TMoeda()
                       || v->GetSaldoFinanceiroExercicioAtual(QStringLiteral("SE")) < TMoeda());
        alvo = "11";
        break;
    case 3:
        falhou = i161 <= TMoeda();
        alvo = "161";
        break;
    // A comparison result of zero fails here, whereas condition 6 accepts it.
    case 4: falhou = ComparaProduto(i161 + i162, m, i163) >= 0; break;
    // With items 161, 162 and 163 at 50, 30 and 20, a total of 100 for items 164 and 1653 passes
    // and 101 fails.
    case 5: falhou = Item(c, "164") + Item(c, "1653") > i161 + i162 + i163; break;
    case 6: falhou = ComparaProduto(i162, m, i163 - i161) < 0; break;
    }
    if (falhou)
        c.Falha(critica, AlvoItem(c, alvo));
}

void Critica770(TControleCriticas &c, TCritica &critica)
{
    if (!c.CriticaHabilitada(critica))
        return;
    const TDadosEnteFederado *d = c.DadosEnte();
    // Borrowed from the record, which keeps ownership. With no record or no list the loop does not
    // run and nothing fails.
    const TListaDesbloqueioLinha *linhas = d ? d->ListaDesbloqueioLinha.get() : nullptr;
    TPasta *n = PastaN(c, false);
    for (int i = 0; linhas && i < linhas->Count(); ++i) {
        const TDesbloqueioLinha *l = linhas->GetDesbloqueioLinha(i);
        // Each line must equal the current item exactly, and each mismatch is reported separately,
        // so one run can record several failures.
        if (Item(c, l->CodExib) != l->Valor)
            c.Falha(critica, n ? TTarget::Pasta(n, l->CodExib, QStringLiteral("OU")) : TTarget());
    }
}

}  // namespace

// The checks have internal linkage, so this registration is how code elsewhere reaches them; a new
// check in this namespace needs its own line here.
void RegistraVerificacoesFundeb(TControleCriticas &controle)
{
    controle.Registra(700, Critica700);
    controle.Registra(701, Critica701);
    controle.Registra(702, Critica702);
    controle.Registra(710, Critica710);
    controle.Registra(750, Critica750);
    controle.Registra(760, Critica760);
    controle.Registra(761, Critica761);
    controle.Registra(770, Critica770);
}
