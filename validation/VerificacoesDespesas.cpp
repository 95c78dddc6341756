// The expense checks (rules 500 to 542).
#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Tipos.h"
#include "common/VariantGrid.h"
#include "computed/ValoresCalculados.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "model/cInstituicao.h"
#include "model/cPasta.h"
#include "validation/ControleCriticas.h"
#include "validation/Verificacoes.h"

#include <functional>

namespace {

using V = TControleCriticas::TVerificacao;
const QString DE = QStringLiteral("DE"), DL = QStringLiteral("DL"), DP = QStringLiteral("DP");

int Ano(const TControleCriticas &c)
{
    return c.AnoConfigurado();
}

// The last period is recognised by the expense column in use: "DE" means the year's last period.
bool UltimoPeriodo(const TControleCriticas &c)
{
    return c.ObtemColunaDespesa() == QLatin1String("DE");
}

// Gives an empty record when there is none, so callers can read its fields without a null test.
// The static object keeps the returned reference valid.
const TDadosEnteFederado &Dados(const TControleCriticas &c)
{
    static const TDadosEnteFederado vazio;
    const TDadosEnteFederado *d = c.DadosEnte();
    return d ? *d : vazio;
}

// A(X, n): an accumulator of the consolidated expense folder.
TMoeda A(const TControleCriticas &c, const QString &coluna, int acumulador)
{
    return TControleCriticas::ObtemValorDoAcumulador(c.PastaConsolidadaDespesa(), coluna, acumulador);
}

TMoeda Vf(const TPasta *p, const QString &coluna, const QString &conta)
{
    return TControleCriticas::ObtemValorDaConta(p, coluna, conta);
}

// Accepts a null folder and answers false. The group is not tested here, unlike in
// EhPastaEntradaGrupo3.
bool EhEntradaDespesa(const TPasta *p)
{
    return p && p->Idn_Tipo_Past() == QLatin1String("E") && p->Idn_Desp_Rece == QLatin1String("D");
}

// An empty class gives a null character, which matches none of the letters tested in this unit.
QChar Classe(const TPasta *p)
{
    return p->Idn_Clas().isEmpty() ? QChar() : p->Idn_Clas()[0];
}

// A class outside these four gives an empty text, and the message then has a blank in that place.
QString TextoClasse(QChar classe)
{
    switch (classe.unicode()) {
    case 'F': return QStringLiteral("Despesas com o FUNDEB");
    case 'I': return QStringLiteral("Despesas Próprias Custeadas com Impostos e Transferências");
    case 'U': return QStringLiteral("Despesas Custeadas c/ Recurso da Complementação da União do FUNDEB");
    case 'V': return QStringLiteral("Despesas Custeadas c/ Recursos Vinculados");
    default: return {};
    }
}

// The walk of the tree with the folders in order, the last institution name
// met and the last folder with sub-folders met.
struct TPassoArvore {
    int Indice;
    TPasta *Pasta;
    // Empty until the walk meets the first institution node.
    QString Instituicao;
    // Null until such a folder is met. It is the latest one in walk order, which need not be the
    // parent of Pasta.
    const TPasta *UltimoGrupo;
};

// The callback returns true to go on and false to end the walk. It is not called without a tree,
// and Pasta is never null in it.
void Percorre(const TControleCriticas &c, const std::function<bool(const TPassoArvore &)> &f)
{
    const TArvore *arvore = c.Arvore();
    if (!arvore)
        return;
    QString instituicao;
    const TPasta *grupo = nullptr;
    for (int i = 0; i < arvore->Count(); ++i) {
        TNodo *n = arvore->GetNodo(i);
        // An institution node only updates the name that goes with the folders after it.
        if (n->Tipo() == TTipoNodo::tnInstituicao) {
            instituicao = static_cast<TInstituicao *>(n)->Nom_Inst();
            continue;
        }
        TPasta *p = arvore->GetPasta(i);
        if (!p)
            continue;
        // The callback runs before the group is updated, so a folder with children still sees the
        // previous group and not itself.
        if (!f({i, p, instituicao, grupo}))
            return;
        if (arvore->TemFilho(i))
            grupo = p;
    }
}

// Needs a tree; the calls inside Percorre have one by then.
bool Folha(const TControleCriticas &c, int indice)
{
    return !c.Arvore()->TemFilho(indice);
}

// A level other than these two gives 0, which makes PastaNivel reject the folder.
int Matriculas(const TControleCriticas &c, const QString &nivel)
{
    const TMatriculasNivel &m = Dados(c).Matriculas;
    return nivel == QLatin1String("361") ? m.Num_Matr_361 : nivel == QLatin1String("362") ? m.Num_Matr_362 : 0;
}

// A level folder of "361" or "362" met in the walk.
bool PastaNivel(const TControleCriticas &c, const TPassoArvore &p, const QString &nivel)
{
    // A level without enrolments is not checked at all. A folder that does not have Idn_Exib_Codi
    // set counts only when the last group met carries the same level code.
    return c.EhPastaEntradaGrupo3(p.Indice, QStringLiteral("D")) && p.Pasta->Cod_Exib() == nivel
        && Matriculas(c, nivel) > 0
        && (p.Pasta->Idn_Exib_Codi() || (p.UltimoGrupo && p.UltimoGrupo->Cod_Exib() == nivel));
}

QString Caminho(const TControleCriticas &c, const TPassoArvore &p)
{
    // Without a parent the path begins with "/".
    const TNodo *pai = c.Arvore()->GetPaiOf(p.Indice);
    return (pai ? pai->Texto() : QString()) + QStringLiteral("/") + p.Pasta->Texto();
}

// The first of "DE", "DL", "DP" whose sum is 0; empty when none is.
QString ColunaZerada(const TControleCriticas::TValoresDespesa &v)
{
    return v.DE.EhZero() ? DE : v.DL.EhZero() ? DL : v.DP.EhZero() ? DP : QString();
}

bool Incompleta(const TControleCriticas::TValoresDespesa &v)
{
    // One stage at zero is enough: amounts of 100, 80 and 0 make the account incomplete, and
    // ColunaZerada then gives "DP".
    return v.DE.EhZero() || v.DL.EhZero() || v.DP.EhZero();
}

QString Administracao(const QString &instituicao, const char *consolidada, const char *indireta)
{
    // The institution name is appended directly, so the indirect text must end with a space.
    return instituicao.trimmed().isEmpty() ? QString::fromUtf8(consolidada) : QString::fromUtf8(indireta) + instituicao;
}

// The sign tells how a times m stands against b: positive when the product is larger. With a 200,
// m 0.5 and b 120, the product 100 gives a negative result.
int Compara(TMoeda a, TMoeda m, TMoeda b)
{
    return ComparaProduto(a, m, b);
}

// ---------------------------------------------------------------------------

void Critica500(TControleCriticas &c, TCritica &critica)
{
    // Condition 1 compares the stages item by item in the folders. The other conditions compare
    // accumulator 4 of the consolidated folder, which has no single cell to point to.
    critica.Status = TCriticaStatus::csOk;
    const int cond = critica.NumeroCondicao;
    const TMoeda m = c.Margem(critica);
    if (cond == 1) {
        if (!c.CriticaHabilitada(critica))
            return;
        TTarget alvo;
        bool falhou = false;
        // This callback returns true throughout, so the walk reaches the end and alvo is left on
        // the last failing folder, at its first failing item.
        Percorre(c, [&](const TPassoArvore &p) {
            if (!EhEntradaDespesa(p.Pasta) || !p.Pasta->Planilha())
                return true;
            const TPasta *f = p.Pasta;
            // A column the folder lacks has index -1 and its amounts read as zero. A folder
            // without "DE" therefore fails as soon as an item has a positive "DL".
            const int ce = f->Colunas.GetIndexOfIdnClas(DE), cl = f->Colunas.GetIndexOfIdnClas(DL),
                      cp = f->Colunas.GetIndexOfIdnClas(DP);
            for (int k = 0; k < f->Itens.Count(); ++k) {
                const TMoeda e = ce >= 0 ? f->GetItemValue(ce, k) : TMoeda();
                const TMoeda l = cl >= 0 ? f->GetItemValue(cl, k) : TMoeda();
                const TMoeda pg = cp >= 0 ? f->GetItemValue(cp, k) : TMoeda();
                // The order required is paid <= settled <= committed, with equality allowed.
                if (pg <= l && l <= e)
                    continue;
                falhou = true;
                // Chooses the column to correct. With 100, 80 and 90 in "DE", "DL" and "DP" the
                // focus is "DP"; with 100, 0 and 10 it is "DL", and also with 50, 80 and 10.
                alvo = TTarget::Pasta(p.Pasta, f->Itens.GetItem(k)->Cod_Exib(), l.EhZero() || l > e ? DL : DP);
                break;
            }
            return true;
        });
        if (falhou)
            c.Falha(critica, alvo);
        return;
    }
    critica.Clicavel = false;
    const TMoeda de = A(c, DE, 4);
    if (cond == 2) {
        // Fails when paid times margin exceeds the "DO" total.
        if (c.CriticaHabilitada(critica) && Compara(A(c, DP, 4), m, A(c, QStringLiteral("DO"), 4)) > 0)
            c.Falha(critica, {});
    } else if (cond >= 3 && cond <= 7) {
        // The data first: a suppressed condition whose stages agree stays ok.
        const QString coluna = cond == 3 ? DL : cond == 4 ? DP : cond == 7 ? QStringLiteral("DA") : QStringLiteral("DO");
        const TMoeda v = A(c, coluna, 4);
        // Both totals must be above zero, so a declaration with one of them still blank does not
        // fail.
        if (!(de > TMoeda()) || !(v > TMoeda()))
            return;
        const int r = Compara(de, m, v);
        // Conditions 3, 4 and 6 fail when "DE" times margin is below the other total, 5 and 7 when
        // it is above. With a margin of 1, "DE" 100 and "DL" 120, condition 3 fails.
        const bool falhou = cond <= 4 ? r < 0 : cond == 6 ? r < 0 : r > 0;
        if (falhou && c.CriticaHabilitada(critica))
            c.Falha(critica, {});
    }
}

// Rules 501 to 507: the expense of a level against its enrolments.
V PorAluno(std::function<TMoeda(TValoresCalculados &, const QString &, int)> despesa,
           std::function<int(const TMatriculasNivel &, int)> matriculas, std::function<bool(int)> total)
{
    // The three functions are captured by value, since the returned check is stored and runs after
    // this call has ended.
    return [=](TControleCriticas &c, TCritica &critica) {
        critica.Clicavel = false;
        critica.Status = TCriticaStatus::csOk;
        // The test is looked up for the configured period. If there is none, the finding stays ok,
        // as it does without calculated values.
        const TCriticaTeste *teste = c.ObtemTestePeriodo(critica.Codigo, critica.NumeroCondicao, c.PeriodoConfigurado());
        TValoresCalculados *valores = c.ValoresCalculados();
        if (!teste || !valores || !c.CriticaHabilitada(critica))
            return;
        const int cond = critica.NumeroCondicao;
        const TMoeda d = despesa(*valores, c.ObtemColunaDespesa(), cond);
        const int n = matriculas(Dados(c).Matriculas, cond);
        // A level with neither pupils nor expense has nothing to compare.
        if (!(n > 0 || d > TMoeda()))
            return;
        // The reference is an amount per pupil. With 200 pupils and a reference of 3000 the limit
        // is 600000: where total(cond) is true an expense of 500000 fails as too low, elsewhere
        // 700000 fails as too high.
        const TMoeda ref = teste->ValorReferencia;
        // D / N > ref read exactly as D > ref x N.
        const bool falhou = total(cond) ? d < ref * n : n > 0 && d > ref * n;
        if (!falhou)
            return;
        // The text and status are taken from the period's own test and set directly, without going
        // through Falha.
        critica.Texto = FormataMensagem(teste->DescricaoMensagemErro(), {QString::number(n)});
        critica.Status = teste->StatusCritica();
    };
}

// Builds the check of a level from one getter and one enrolment field. Condition 1 is the minimum
// per pupil, any other condition the maximum.
V Nivel(TMoeda (TValoresCalculados::*getter)(const QString &), int TMatriculasNivel::*campo)
{
    return PorAluno([getter](TValoresCalculados &v, const QString &col, int) { return (v.*getter)(col); },
                    [campo](const TMatriculasNivel &m, int) { return m.*campo; }, [](int cond) { return cond == 1; });
}

// Compares the typed education totals with accumulator 3 of the consolidated folder and gathers
// all the differing ones into a single message.
void Critica508(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    if (!c.CriticaHabilitada(critica) || !c.DadosDeclaracao)
        return;
    const TDadosGerais &g = c.DadosDeclaracao->DadosGerais;
    using C = TCampoDadosGerais;
    struct Par {
        C campo;
        const char *coluna, *rotulo;
    };
    const Par pares[] = {{C::DespDotaAtuaEdu, "DA", ", Dotação Atualizada"},
                         {C::DespEmpeEdu, "DE", ", Despesa Empenhada"},
                         {C::DespLiquEdu, "DL", ", Despesa Liquidada"},
                         {C::DespPagaEdu, "DP", ", Despesa Paga"},
                         {C::DespOrcaEdu, "DO", ", Despesa Orçada"}};
    QString texto;
    for (const Par &p : pares) {
        // The "DO" total is compared in the last period only.
        if (p.campo == C::DespOrcaEdu && !UltimoPeriodo(c))
            continue;
        if (g.Valor(p.campo) != A(c, QString::fromLatin1(p.coluna), 3))
            texto += QString::fromUtf8(p.rotulo);
    }
    // mid(1) drops the leading comma but leaves the space after it: " Dotação Atualizada, Despesa
    // Paga". The focus is the first field, whichever column differs.
    if (!texto.isEmpty())
        c.Falha(critica, c.AlvoDadosGerais(C::DespDotaAtuaEdu), {texto.mid(1)});
}

void Critica512(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    const QString conta = QStringLiteral("33190110000");
    // The first pass goes through the level's folders of all classes but evaluates class "F"; the
    // second takes class "I" alone, for condition 2. Each pass stops at the first incomplete
    // folder it evaluates.
    const auto passo = [&](bool segunda) {
        Percorre(c, [&](const TPassoArvore &p) {
            if (!PastaNivel(c, p, QStringLiteral("361")))
                return true;
            const QChar classe = Classe(p.Pasta);
            if (segunda && classe != u'I')
                return true;
            const auto v = TControleCriticas::ObtemValoresDespesaConta(conta, p.Pasta);
            if (!Incompleta(v))
                return true;
            // The focus is set before the folder is evaluated, so it can point to an incomplete
            // folder even when no failure is raised.
            critica.TargetFocus = TTarget::Pasta(p.Pasta, conta, ColunaZerada(v));
            const bool avalia = segunda ? critica.NumeroCondicao == 2 : classe == u'F';
            if (!avalia)
                return true;
            if (c.CriticaHabilitada(critica)) {
                const QString adm = segunda
                    ? Administracao(p.Instituicao, "Administração Consolidada", "entidade de administração indireta ")
                    : Administracao(p.Instituicao, "da Administração Consolidada", "da entidade de administração indireta ");
                const TTarget alvo = critica.TargetFocus;
                c.Falha(critica, alvo, {Caminho(c, p), TextoClasse(classe), adm, TControleCriticas::CodigoFormatado(conta)});
            }
            // Ends the walk even for a suppressed condition, as the first evaluated folder settles
            // the result.
            return false;
        });
    };
    passo(false);
    // The second pass would otherwise replace the failure already found in a class "F" folder.
    if (!critica.Falhou())
        passo(true);
}

void Critica513(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    Percorre(c, [&](const TPassoArvore &p) {
        if (!PastaNivel(c, p, QStringLiteral("361")))
            return true;
        // The accounts are tried in this order within each folder, and the first incomplete one is
        // reported. Unlike rule 512, folders of all classes are evaluated.
        for (const char *x : {"33390300000", "33390390000", "34400000000"}) {
            const QString conta = QString::fromLatin1(x);
            const auto v = TControleCriticas::ObtemValoresDespesaConta(conta, p.Pasta);
            if (!Incompleta(v))
                continue;
            const TTarget alvo = TTarget::Pasta(p.Pasta, conta, ColunaZerada(v));
            critica.TargetFocus = alvo;
            if (c.CriticaHabilitada(critica))
                c.Falha(critica, alvo,
                        {Caminho(c, p), TextoClasse(Classe(p.Pasta)),
                         Administracao(p.Instituicao, "Administração Consolidada", "entidade de administração indireta "),
                         TControleCriticas::CodigoFormatado(conta)});
            // A suppressed condition leaves the status ok, so the search goes on and the focus
            // moves to each later incomplete account.
            if (critica.Status != TCriticaStatus::csOk)
                return false;
        }
        return true;
    });
}

void Critica514(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    Percorre(c, [&](const TPassoArvore &p) {
        // Folders outside level "362" get a null class, so the test below rejects them together
        // with the other classes.
        const QChar classe = PastaNivel(c, p, QStringLiteral("362")) ? Classe(p.Pasta) : QChar();
        if (classe != u'F' && classe != u'I')
            return true;
        // A folder fails only if all four accounts are incomplete; one account with its three
        // stages filled clears it.
        for (const char *x : {"33190000000", "33390300000", "33390390000", "34400000000"})
            if (!Incompleta(TControleCriticas::ObtemValoresDespesaConta(QString::fromLatin1(x), p.Pasta)))
                return true;
        // The first such folder settles the rule, so a suppressed condition ends the walk here
        // too.
        if (!c.CriticaHabilitada(critica))
            return false;
        // Read again to find the column for the focus. This account is known to be incomplete at
        // this point, so ColunaZerada does not return empty.
        const auto v = TControleCriticas::ObtemValoresDespesaConta(QStringLiteral("33190000000"), p.Pasta);
        c.Falha(critica, TTarget::Pasta(p.Pasta, QStringLiteral("33190000000"), ColunaZerada(v)),
                {Administracao(p.Instituicao, "Administração Consolidada", "entidade de administração indireta ")});
        return false;
    });
}

// Builds the same check for one stage; rules 519, 520 and 521 differ only in the column passed.
V Critica519(const QString coluna)
{
    return [coluna](TControleCriticas &c, TCritica &critica) {
        critica.Status = TCriticaStatus::csOk;
        TPasta *referencia = nullptr;
        TMoeda s[4];
        const char *contas[] = {"331909900001", "331900000001", "331909900002", "331900000002"};
        Percorre(c, [&](const TPassoArvore &p) {
            const TPasta *f = p.Pasta;
            // The folder used as focus is the first one matching both codes, and it may have
            // children. The sums below take leaves only and do not look at Cod_Exib.
            if (!referencia && f->Cod_Grup == 3 && f->Idn_Desp_Rece == QLatin1String("D") && Classe(f) == u'F'
                && f->Cod_Subf == QLatin1String("361") && f->Cod_Exib() == QLatin1String("361"))
                referencia = p.Pasta;
            if (c.EhPastaEntradaGrupo3(p.Indice, QStringLiteral("D")) && Folha(c, p.Indice) && Classe(f) == u'F'
                && f->Cod_Subf == QLatin1String("361"))
                for (int k = 0; k < 4; ++k)
                    s[k] += Vf(f, coluna, QString::fromLatin1(contas[k]));
            return true;
        });
        // The walk has already run even if the condition is suppressed, because Clicavel depends
        // on whether a reference folder was found.
        const TMoeda m = c.Margem(critica);
        if (critica.NumeroCondicao == 1) {
            critica.Clicavel = referencia != nullptr;
            // The second account less the first is the remainder, and it times the margin must
            // reach the first. With s[0] 60, s[1] 100 and a margin of 1, the remainder 40 is below
            // 60 and the condition fails.
            if (c.CriticaHabilitada(critica) && Compara(s[1] - s[0], m, s[0]) < 0)
                c.Falha(critica, referencia ? TTarget::DoNodo(referencia) : TTarget());
        } else if (critica.NumeroCondicao == 2) {
            critica.Clicavel = false;
            if (c.CriticaHabilitada(critica) && Compara(s[3] - s[2], m, s[2]) < 0)
                c.Falha(critica, {});
        }
    };
}

void Critica525(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    // State code 53 is exempt from this rule, and from rule 526.
    if (c.Cod_UF() == 53 || !c.CriticaHabilitada(critica))
        return;
    Percorre(c, [&](const TPassoArvore &p) {
        const TPasta *f = p.Pasta;
        if (!EhEntradaDespesa(f) || !Folha(c, p.Indice) || Classe(f) != u'F' || f->Cod_Subf != QLatin1String("365")
            || !f->Planilha())
            return true;
        // The first non-zero cell fails the rule. Items are in the outer loop, so a cell of an
        // earlier item is found before one in an earlier column of a later item.
        for (int k = 0; k < f->Itens.Count(); ++k)
            for (int col = 0; col < f->Colunas.Count(); ++col)
                if (!f->GetItemValue(col, k).EhZero()) {
                    c.Falha(critica, TTarget::Pasta(p.Pasta, f->Itens.GetItem(k)->Cod_Exib(), f->Colunas.GetColuna(col)->Idn_Clas));
                    return false;
                }
        return true;
    });
}

void Critica526(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    if (c.Cod_UF() == 53 || !c.CriticaHabilitada(critica))
        return;
    Percorre(c, [&](const TPassoArvore &p) {
        const TPasta *f = p.Pasta;
        if (!EhEntradaDespesa(f) || Classe(f) != u'V' || f->Cod_Exib() != QLatin1String("95") || !f->Preenchida())
            return true;
        // The loops have no early exit, so the focus is the last non-zero cell of the folder. The
        // walk itself stops at the first filled folder.
        TTarget alvo;
        for (int k = 0; k < f->Itens.Count(); ++k)
            for (int col = 0; col < f->Colunas.Count(); ++col)
                if (!f->GetItemValue(col, k).EhZero())
                    alvo = TTarget::Pasta(p.Pasta, f->Itens.GetItem(k)->Cod_Exib(), f->Colunas.GetColuna(col)->Idn_Clas);
        c.Falha(critica, alvo);
        return false;
    });
}

void Critica530(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    TMoeda soma;
    TPasta *comValores = nullptr, *primeira = nullptr;
    Percorre(c, [&](const TPassoArvore &p) {
        if (!c.EhPastaEntradaGrupo3(p.Indice, QStringLiteral("D")))
            return true;
        // The two accounts are summed over all group 3 entry folders, whatever their class and
        // whether or not they have children.
        soma += Vf(p.Pasta, DE, QStringLiteral("33190010000")) + Vf(p.Pasta, DE, QStringLiteral("33190030000"));
        const QChar classe = Classe(p.Pasta);
        if (classe == u'F' || classe == u'I') {
            if (!primeira)
                primeira = p.Pasta;
            if (!comValores && p.Pasta->Preenchida())
                comValores = p.Pasta;
        }
        return true;
    });
    // Prefers the first class "F" or "I" folder that has values and falls back to the first one of
    // those classes. The focus is set even when the condition is suppressed.
    TPasta *alvo = comValores ? comValores : primeira;
    critica.TargetFocus = alvo ? TTarget::Pasta(alvo, QStringLiteral("33190010000"), DE) : TTarget();
    if (!c.CriticaHabilitada(critica))
        return;
    const TMoeda m = c.Margem(critica);
    const TDadosEnteFederado &d = Dados(c);
    // Fails when either earlier year times the margin is above the current sum. With a margin of
    // 0.9, 1000 in one earlier year and a sum of 850, 900 exceeds 850. For 2020 the message names
    // 2018 and 2019.
    if (Compara(m, d.ValorDespesaInativosExercAnt_1, soma) > 0 || Compara(m, d.ValorDespesaInativosExercAnt_2, soma) > 0)
        c.Falha(critica, critica.TargetFocus, {QString::number(Ano(c) - 2), QString::number(Ano(c) - 1)});
}

// The first leaf expense entry folder of group 3 where one of the accounts
// (in order) is above 0 in "DE": that folder and account.
TTarget AlvoContas(const TControleCriticas &c, const QStringList &contas)
{
    TTarget alvo;
    Percorre(c, [&](const TPassoArvore &p) {
        if (!c.EhPastaEntradaGrupo3(p.Indice, QStringLiteral("D")) || !Folha(c, p.Indice))
            return true;
        // Folder order comes before account order: a later account in an earlier folder wins over
        // the first account in a later folder.
        for (const QString &conta : contas)
            if (Vf(p.Pasta, DE, conta) > TMoeda()) {
                alvo = TTarget::Pasta(p.Pasta, conta, DE);
                return false;
            }
        return true;
    });
    // An empty target when no account has a positive amount.
    return alvo;
}

// Adds the "DE" amounts of the accounts in all group 3 entry folders. There is no leaf test here,
// while AlvoContas looks at leaves only.
TMoeda SomaGrupo3(const TControleCriticas &c, const QStringList &contas)
{
    TMoeda s;
    Percorre(c, [&](const TPassoArvore &p) {
        if (c.EhPastaEntradaGrupo3(p.Indice, QStringLiteral("D")))
            for (const QString &conta : contas)
                s += Vf(p.Pasta, DE, conta);
        return true;
    });
    return s;
}

void Critica531(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    // b is the base and a is the amount expected to be near b times the margin.
    const TMoeda a = SomaGrupo3(c, {"33190130000", "33191130000"}), b = SomaGrupo3(c, {"33190110000", "33190120000"});
    const TMoeda m = c.Margem(critica);
    // Condition 1 fails when a is above the product: with b 1000 and a margin of 0.2, the product
    // is 200 and an a of 250 fails. The excess is in a, so only its accounts are searched for the
    // focus.
    if (critica.NumeroCondicao == 1 && c.CriticaHabilitada(critica) && Compara(b, m, a) < 0)
        c.Falha(critica, AlvoContas(c, {"33190130000", "33191130000"}));
    // Condition 2 fails when a is below the product. As a may be zero, the accounts of b are
    // searched as well.
    if (critica.NumeroCondicao == 2 && c.CriticaHabilitada(critica) && Compara(b, m, a) > 0)
        c.Falha(critica, AlvoContas(c, {"33190130000", "33191130000", "33190110000", "33190120000"}));
}

void Critica532(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    if (!c.CriticaHabilitada(critica))
        return;
    // Two independent pairs: a is compared with base k, and b with base d.
    const TMoeda a = SomaGrupo3(c, {"33190041500"}), b = SomaGrupo3(c, {"33191041500"}),
                 k = SomaGrupo3(c, {"33190040000"}), d = SomaGrupo3(c, {"33191040000"});
    // Without a positive base in either pair there is nothing to compare. With one base positive,
    // both pairs are still compared below.
    if (!(k > TMoeda() || d > TMoeda()))
        return;
    const TMoeda m = c.Margem(critica);
    // One pair out of line is enough to fail, in this condition and in the next.
    if (critica.NumeroCondicao == 1 && (Compara(k, m, a) < 0 || Compara(d, m, b) < 0))
        c.Falha(critica, AlvoContas(c, {"33190041500", "33191041500"}));
    if (critica.NumeroCondicao == 2 && (Compara(k, m, a) > 0 || Compara(d, m, b) > 0))
        c.Falha(critica, AlvoContas(c, {"33190041500", "33191041500", "33190040000", "33191040000"}));
}

void Critica533(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    const QStringList primeiras{"33350430101", "33350430102", "33350430500"};
    const QString ultima = QStringLiteral("33350430103");
    TMoeda somas[3], s;
    TTarget alvo1, alvo2;
    Percorre(c, [&](const TPassoArvore &p) {
        const QChar classe = Classe(p.Pasta);
        // The class is read before the folder test, which is fine for an empty class because
        // Classe then gives a null character.
        if (!c.EhPastaEntradaGrupo3(p.Indice, QStringLiteral("D")) || !Folha(c, p.Indice) || (classe != u'I' && classe != u'F'))
            return true;
        for (int k = 0; k < 3; ++k) {
            const TMoeda v = Vf(p.Pasta, DE, primeiras[k]);
            somas[k] += v;
            // Keeps the first cell with a positive amount; later folders add to the sums without
            // moving the focus.
            if (alvo1.TargetType == TTargetType::ttNenhum && v > TMoeda())
                alvo1 = TTarget::Pasta(p.Pasta, primeiras[k], DE);
        }
        const TMoeda v = Vf(p.Pasta, DE, ultima);
        s += v;
        if (alvo2.TargetType == TTargetType::ttNenhum && v > TMoeda())
            alvo2 = TTarget::Pasta(p.Pasta, ultima, DE);
        return true;
    });
    // Condition 1 fails on any positive sum in the first three accounts; the margin plays no part.
    if (critica.NumeroCondicao == 1 && c.CriticaHabilitada(critica)
        && (somas[0] > TMoeda() || somas[1] > TMoeda() || somas[2] > TMoeda()))
        c.Falha(critica, alvo1);
    // The account is measured against the rest of the total, not the whole. With a total of 1000,
    // s 200 and a margin of 0.1, the limit is 800 x 0.1 = 80, so 200 fails.
    if (critica.NumeroCondicao == 2 && c.CriticaHabilitada(critica) && s > TMoeda() && c.ValoresCalculados()
        && s > (c.ValoresCalculados()->GetTotalDespesasFinsLimite() - s) * c.Margem(critica))
        c.Falha(critica, alvo2);
}

// Compares the spending on levels "361" and "365" with their enrolments. The flag chooses the code
// that tells the level, Cod_Subf or Cod_Exib, and also the direction of the comparison.
V Critica535(bool porSubfuncao)
{
    return [porSubfuncao](TControleCriticas &c, TCritica &critica) {
        critica.Status = TCriticaStatus::csOk;
        critica.Clicavel = false;
        const TMatriculasNivel &mat = Dados(c).Matriculas;
        // Both levels need enrolments, or the proportion between them means nothing.
        if (!c.CriticaHabilitada(critica) || mat.Num_Matr_361 <= 0 || mat.Num_Matr_365 <= 0)
            return;
        TMoeda s361, s365;
        TPasta *outras = nullptr;
        Percorre(c, [&](const TPassoArvore &p) {
            const TPasta *f = p.Pasta;
            // Must come before the class filter below, which drops class "O" folders. The folder
            // found here serves only as the focus and adds nothing to the sums.
            if (!outras && EhEntradaDespesa(f) && Classe(f) == u'O' && f->Cod_Past == 2)
                outras = p.Pasta;
            const QChar classe = Classe(f);
            if (!EhEntradaDespesa(f) || !Folha(c, p.Indice) || !f->Preenchida() || (classe != u'F' && classe != u'I'))
                return true;
            const QString nivel = porSubfuncao ? f->Cod_Subf : f->Cod_Exib();
            const TMoeda v = TControleCriticas::ObtemValorDoAcumulador(f, DE, 4);
            if (nivel == QLatin1String("361"))
                s361 += v;
            else if (nivel == QLatin1String("365"))
                s365 += v;
            return true;
        });
        const TMoeda m = c.Margem(critica);
        const TMoeda n361 = TMoeda::DeInteiro(mat.Num_Matr_361), n365 = TMoeda::DeInteiro(mat.Num_Matr_365);
        // Fails when the level with clearly more pupils does not get more money. With 900 and 400
        // pupils and a margin of 0.5, 450 exceeds 400, so rule 535 fails if s361 is not above
        // s365. Rule 536 swaps the levels.
        const bool falhou = porSubfuncao ? s361 <= s365 && Compara(n361, m, n365) > 0
                                         : s361 >= s365 && Compara(n365, m, n361) > 0;
        if (falhou)
            c.Falha(critica, TTarget::Pasta(outras, {}, {}));
    };
}

void Critica540(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    // The pair of accounts comes from the controller, so it must be set there before this check
    // runs.
    const QString &especifica = c.ContaEspecifica, &geral = c.ContaGeral;
    // Two of the specific accounts have a sub-account that is to be left out; for any other
    // account nothing is deducted.
    const QString menos = especifica == QLatin1String("33390369900") ? QStringLiteral("33390369901")
        : especifica == QLatin1String("33390399900")                 ? QStringLiteral("33390399903")
                                                                      : QString();
    const TMoeda m = c.Margem(critica);
    Percorre(c, [&](const TPassoArvore &p) {
        const QChar classe = Classe(p.Pasta);
        if (!c.EhPastaEntradaGrupo3(p.Indice, QStringLiteral("D")) || !Folha(c, p.Indice) || (classe != u'I' && classe != u'F'))
            return true;
        const TMoeda deduz = menos.isEmpty() ? TMoeda() : Vf(p.Pasta, DE, menos);
        // The deduction is taken from both amounts, so their difference stays the same. With 100
        // specific, 150 general and 30 deducted, e is 70 and g - e is 50; a margin of 1 makes the
        // folder fail.
        const TMoeda e = Vf(p.Pasta, DE, especifica) - deduz, g = Vf(p.Pasta, DE, geral) - deduz;
        if (Compara(g - e, m, e) < 0 && c.CriticaHabilitada(critica)) {
            c.Falha(critica, TTarget::Pasta(p.Pasta, especifica, DE));
            // Only a reported folder ends the walk; a suppressed condition goes through the whole
            // tree and stays ok.
            return false;
        }
        return true;
    });
}

void Critica541(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    TMoeda s;
    TTarget alvo;
    Percorre(c, [&](const TPassoArvore &p) {
        const QChar classe = Classe(p.Pasta);
        // Folders with display code "306" or without a "DE" column are left out of the sum.
        if (!c.EhPastaEntradaGrupo3(p.Indice, QStringLiteral("D")) || !Folha(c, p.Indice) || (classe != u'I' && classe != u'F')
            || p.Pasta->Cod_Exib() == QLatin1String("306") || p.Pasta->Colunas.GetIndexOfIdnClas(DE) < 0)
            return true;
        const TMoeda a = Vf(p.Pasta, DE, QStringLiteral("33390300700")), b = Vf(p.Pasta, DE, QStringLiteral("33390394100"));
        s += a + b;
        // The focus is the first folder where either account is non-zero, on the first account if
        // that one is filled.
        if (alvo.TargetType == TTargetType::ttNenhum && (!a.EhZero() || !b.EhZero()))
            alvo = TTarget::Pasta(p.Pasta, !a.EhZero() ? QStringLiteral("33390300700") : QStringLiteral("33390394100"), DE);
        return true;
    });
    const TMoeda r = TControleCriticas::ObtemValorDaConta(c.PastaConsolidadaReceita(), QStringLiteral("RR"), QStringLiteral("41721350300"));
    // Fails when the revenue times the margin does not cover the expense: with a margin of 1,
    // revenue 500 and expense 600 fail. With both at zero the rule passes.
    if (c.CriticaHabilitada(critica) && Compara(r, c.Margem(critica), s) < 0)
        c.Falha(critica, alvo);
}

// Record r of the previous period's statement is compared with grid row r:
// the records are numbered like the grid's rows, from 1 (record 1 holds
// "Erro" when the previous declaration was not found).
void Critica542(TControleCriticas &c, TCritica &critica)
{
    // In the first period, or without data, the status is left untouched: there is no earlier
    // period to compare with.
    if (c.PeriodoConfigurado() <= 1 || !c.DadosDeclaracao || !c.Arvore())
        return;
    critica.Status = TCriticaStatus::csOk;
    // A suppressed rule neither compares nor stops the run for a missing
    // previous declaration.
    if (!c.CriticaHabilitada(critica))
        return;
    const TVariantGrid &g = c.DadosDeclaracao->DemonstrativoFuncaoEducacao.Planilha();
    const TDadosDemonstrativoFuncaoEducacao &d = c.DadosDeclaracao->DemonstrativoFuncaoEducacao;
    const TConsolidadosAnteriores &anteriores = c.Arvore()->ConfiguracaoDeclaracao().ConsolidadoAnterior;
    const int colNome = g.FixedCols();
    const TValoresConsolidados *registro = nullptr;
    bool confere = false;
    TMoeda liquidado, pago;
    const TMoeda m = c.Margem(critica);
    // Covers the calculated rows only, and stops earlier if the grid is shorter.
    for (int row = 1; row <= TDadosDemonstrativoFuncaoEducacao::LinhasCalculadas && row < g.RowCount(); ++row) {
        const QString nome = g.Cells(colNome, row);
        // A row with a blank name continues the last named one and keeps its record.
        if (!nome.isEmpty()) {
            registro = &anteriores.at(std::size_t(row));
            // The names must match exactly. On a mismatch the rows are not compared until a later
            // named row matches.
            confere = nome == registro->SubFuncao;
        }
        // Raises an exception instead of marking a failure, so the caller has to handle the
        // interrupted run.
        if (registro && registro->SubFuncao == QLatin1String("Erro"))
            throw EVerificacaoInterrompida(QStringLiteral(
                "Para a verificação da crítica é necessário que arquivo “xml” do período anterior, esteja presente no "
                "Diretório de Instalação do Orvak"));
        // A blank cell keeps the amount of an earlier row, so liquidado and pago carry over from
        // row to row. They must be updated before the continue below, even for rows that are not
        // compared.
        if (!g.Cells(2, row).isEmpty())
            liquidado = d.Valor(2, row);
        if (!g.Cells(3, row).isEmpty())
            pago = d.Valor(3, row);
        if (!confere || !registro)
            continue;
        // Fails when an amount of the previous period times the margin is above the current one.
        // With a margin of 1, 1000 settled before and 900 now fail. The first failing row ends the
        // check.
        if (Compara(registro->Valor_DL, m, liquidado) > 0 || Compara(registro->Valor_DP, m, pago) > 0) {
            c.Falha(critica, TTarget::Demonstrativo(c.Arvore()->GetNodo(c.Arvore()->No_Desp_Consolidas), colNome, row),
                    {nome});
            return;
        }
    }
}

}  // namespace

// Binds each rule number to its check. Several numbers share one builder and differ only in the
// getter, the column or the flag passed to it.
void RegistraVerificacoesDespesas(TControleCriticas &controle)
{
    controle.Registra(500, Critica500);
    controle.Registra(501, Nivel(&TValoresCalculados::GetDespesasEnsinoFundamental, &TMatriculasNivel::Num_Matr_361));
    controle.Registra(502, Nivel(&TValoresCalculados::GetDespesasEnsinoMedio, &TMatriculasNivel::Num_Matr_362));
    controle.Registra(503, Nivel(&TValoresCalculados::GetDespesasEnsinoProfissional, &TMatriculasNivel::Num_Matr_363));
    controle.Registra(504, Nivel(&TValoresCalculados::GetDespesasEnsinoSuperior, &TMatriculasNivel::Num_Matr_364));
    // Conditions 1 and 3 use the crèche expense and Num_Matr_365_1, the others the pre-school
    // expense and Num_Matr_365_2. Conditions 1 and 2 are minimums, the others maximums.
    controle.Registra(505, PorAluno(
        [](TValoresCalculados &v, const QString &col, int cond) {
            return cond == 1 || cond == 3 ? v.GetDespesasEnsinoInfantilCreche(col) : v.GetDespesasEnsinoInfantilPreEscola(col);
        },
        [](const TMatriculasNivel &m, int cond) { return cond == 1 || cond == 3 ? m.Num_Matr_365_1 : m.Num_Matr_365_2; },
        [](int cond) { return cond == 1 || cond == 2; }));
    controle.Registra(506, Nivel(&TValoresCalculados::GetDespesasEnsinoJovensAdultos, &TMatriculasNivel::Num_Matr_366));
    controle.Registra(507, Nivel(&TValoresCalculados::GetDespesasEnsinoEspecial, &TMatriculasNivel::Num_Matr_367));
    controle.Registra(508, Critica508);
    controle.Registra(512, Critica512);
    controle.Registra(513, Critica513);
    controle.Registra(514, Critica514);
    controle.Registra(519, Critica519(QStringLiteral("DE")));
    controle.Registra(520, Critica519(QStringLiteral("DL")));
    controle.Registra(521, Critica519(QStringLiteral("DP")));
    controle.Registra(525, Critica525);
    controle.Registra(526, Critica526);
    controle.Registra(530, Critica530);
    controle.Registra(531, Critica531);
    controle.Registra(532, Critica532);
    controle.Registra(533, Critica533);
    // The flag sets rule 535 to group by Cod_Subf and rule 536 by Cod_Exib.
    controle.Registra(535, Critica535(true));
    controle.Registra(536, Critica535(false));
    controle.Registra(540, Critica540);
    controle.Registra(541, Critica541);
    controle.Registra(542, Critica542);
}
