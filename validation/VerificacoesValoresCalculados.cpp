// The computed-value and indicator checks (rules 628 to 660).
#include "common/Funcoes.h"
#include "common/Tipos.h"
#include "computed/OperadorArvore.h"
#include "computed/ValoresCalculados.h"
#include "model/cArvore.h"
#include "model/cPasta.h"
#include "validation/ControleCriticas.h"
#include "validation/Verificacoes.h"

#include <map>

namespace {

using V = TControleCriticas::TVerificacao;
const QString DE = QStringLiteral("DE");

// Unlike a single lookup, this adds up all listed accounts: an empty list gives zero, and an
// account listed twice counts twice.
TMoeda RR(const TControleCriticas &c, const QStringList &contas)
{
    TMoeda s;
    for (const QString &x : contas)
        s += TControleCriticas::ObtemValorDaConta(c.PastaConsolidadaReceita(), QStringLiteral("RR"), x);
    return s;
}

// A missing DadosEnte yields a shared default object, so the level checks need no null test of
// their own.
const TMatriculasNivel &Matriculas(const TControleCriticas &c)
{
    static const TMatriculasNivel vazio;
    const TDadosEnteFederado *d = c.DadosEnte();
    return d ? d->Matriculas : vazio;
}

int Matricula(const TMatriculasNivel &m, const QString &nivel)
{
    // Each level code is tied to the field that holds its count. Level 365 exists here only as its
    // two parts, 365_1 and 365_2.
    static const std::map<QString, int TMatriculasNivel::*> campos = {
        {"361", &TMatriculasNivel::Num_Matr_361},   {"362", &TMatriculasNivel::Num_Matr_362},
        {"363", &TMatriculasNivel::Num_Matr_363},   {"364", &TMatriculasNivel::Num_Matr_364},
        {"365_1", &TMatriculasNivel::Num_Matr_365_1}, {"365_2", &TMatriculasNivel::Num_Matr_365_2},
        {"366", &TMatriculasNivel::Num_Matr_366},   {"367", &TMatriculasNivel::Num_Matr_367}};
    const auto it = campos.find(nivel);
    // An unknown code, plain "365" included, reads as zero enrolments. FalhaNivel then ignores it,
    // so a new level must be added to the table before it can fail a check.
    return it == campos.end() ? 0 : m.*(it->second);
}

// A class "V" folder: entry, group 3, class "V".
bool EhV(const TPasta *p)
{
    return p && p->Idn_Tipo_Past() == QLatin1String("E") && p->Cod_Grup == 3 && p->Idn_Clas() == QLatin1String("V");
}

TMoeda Acc(const TPasta *p, int k)
{
    return TControleCriticas::ObtemValorDoAcumulador(p, DE, k);
}

// Indice is the folder's position in the tree, which lets Critica638 walk on to the folders after
// it. Pasta is borrowed from the tree and stays usable after the vector is gone, as long as the
// tree keeps the folder.
struct TPastaV {
    int Indice;
    TPasta *Pasta;
    bool Folha;
};

// Folders come in tree order, which is what makes "first" and "last" meaningful in the callers.
// Parents are included and marked by Folha, so a caller that wants leaves must filter. Without a
// tree the result is empty.
std::vector<TPastaV> PastasV(const TControleCriticas &c)
{
    std::vector<TPastaV> r;
    const TArvore *a = c.Arvore();
    for (int i = 0; a && i < a->Count(); ++i)
        if (TPasta *p = a->GetPasta(i); EhV(p))
            r.push_back({i, p, !a->TemFilho(i)});
    return r;
}

// The first folder with this code is used. If none has it the target is empty, and callers still
// report the finding, just without a place to show.
TTarget AlvoPasta(const std::vector<TPastaV> &pastas, int codPast)
{
    for (const TPastaV &p : pastas)
        if (p.Pasta->Cod_Past == codPast)
            return TTarget::Pasta(p.Pasta, QStringLiteral("33000000000"), DE);
    return {};
}

// One level is enough to fail: it has enrolments but its sum is absent or zero. With 40 pupils in
// 362 and an amount only under 361, the answer is true; with no pupils in 362 that level is
// skipped.
bool FalhaNivel(const TMatriculasNivel &m, const std::map<QString, TMoeda> &somas, const QStringList &niveis)
{
    for (const QString &n : niveis) {
        const auto it = somas.find(n);
        if (Matricula(m, n) > 0 && (it == somas.end() || it->second.EhZero()))
            return true;
    }
    return false;
}

// This is an early exit for the callers. With no enrolments FalhaNivel would also return false,
// but only after the sums had been built.
bool AlgumaMatricula(const TMatriculasNivel &m, const QStringList &niveis)
{
    for (const QString &n : niveis)
        if (Matricula(m, n) > 0)
            return true;
    return false;
}

// Rules 628 and 629: the share of a transfer spent in a subfunction, and by
// level of education.
V PorSubfuncao(const char *conta, const char *subfuncao, int alvo, QStringList niveis,
               std::function<QString(const TPasta *)> nivelDe)
{
    // The level list and nivelDe are copied into the lambda, while conta and subfuncao stay bare
    // pointers and so must be literals or live equally long.
    return [=](TControleCriticas &c, TCritica &critica) {
        critica.Status = TCriticaStatus::csOk;
        const TMoeda r = RR(c, {QString::fromLatin1(conta)});
        const auto pastas = PastasV(c);
        const TTarget destino = AlvoPasta(pastas, alvo);
        if (critica.NumeroCondicao == 1) {
            if (!c.CriticaHabilitada(critica))
                return;
            TMoeda s;
            // Selection is by subfunction alone: Folha is not tested, so a parent folder carrying
            // the code is added as well.
            for (const TPastaV &p : pastas)
                if (p.Pasta->Cod_Subf == QLatin1String(subfuncao))
                    s += Acc(p.Pasta, 4);
            if (ComparaProduto(r, c.Margem(critica), s) > 0)
                c.Falha(critica, destino);
        } else if (critica.NumeroCondicao == 2) {
            const TMatriculasNivel &m = Matriculas(c);
            // The level test makes sense only if the transfer was received and somebody is
            // enrolled; otherwise the finding stays csOk.
            if (!c.CriticaHabilitada(critica) || !(r > TMoeda()) || !AlgumaMatricula(m, niveis))
                return;
            std::map<QString, TMoeda> somas;
            for (const TPastaV &p : pastas)
                if (p.Pasta->Cod_Subf == QLatin1String(subfuncao))
                    if (const QString n = nivelDe(p.Pasta); !n.isEmpty())
                        somas[n] += Acc(p.Pasta, 4);
            if (FalhaNivel(m, somas, niveis))
                c.Falha(critica, destino);
        }
    };
}

void Critica630(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    const TMoeda r = RR(c, {QStringLiteral("41721350100")});
    TMoeda s;
    TPasta *ultima = nullptr;
    for (const TPastaV &p : PastasV(c))
        if (p.Folha) {
            // The last leaf becomes the target even if its subfunction is not the one summed, so a
            // finding has a folder to show when no folder matches.
            ultima = p.Pasta;
            if (p.Pasta->Cod_Subf == QLatin1String("98"))
                s += Acc(p.Pasta, 4);
        }
    // The folder's own expense total: the revenue account has no row there.
    const TTarget alvo = ultima ? TTarget::Pasta(ultima, QStringLiteral("33000000000"), DE) : TTarget();
    // Row 1 needs no margin: it fails when revenue came in and nothing at all was spent. Row 2
    // weighs the two amounts with the margin.
    if (critica.NumeroCondicao == 1 && r > TMoeda() && s.EhZero() && c.CriticaHabilitada(critica))
        c.Falha(critica, alvo);
    if (critica.NumeroCondicao == 2 && c.CriticaHabilitada(critica) && ComparaProduto(r, c.Margem(critica), s) > 0)
        c.Falha(critica, alvo);
}

void Critica631(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    const int cond = critica.NumeroCondicao;
    if ((cond != 1 && cond != 2) || !c.CriticaHabilitada(critica))
        return;
    // The two rows share one procedure and differ in three choices that must stay in step: the
    // accounts here, the subfunction in the loop and the target folder at the end.
    const QStringList contas = cond == 1
        ? QStringList{"41721350500", "41721350600", "41721350700", "41721359900"}
        : QStringList{"41761020000", "41762020000", "41763020000", "42471020000", "42472020000", "42473020000"};
    const TMoeda r = RR(c, contas);
    const auto pastas = PastasV(c);
    TMoeda s;
    for (const TPastaV &p : pastas)
        if (p.Folha && p.Pasta->Cod_Exib() != QLatin1String("94")
            && p.Pasta->Cod_Subf == (cond == 1 ? QLatin1String("119") : QLatin1String("120")))
            s += Acc(p.Pasta, 3);
    if (ComparaProduto(r, c.Margem(critica), s) > 0)
        c.Falha(critica, AlvoPasta(pastas, cond == 1 ? 992 : 987));
}

void Critica632(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    if (c.Cod_UF() != 53 || !c.CriticaHabilitada(critica))
        return;
    const TMoeda r = RR(c, {QStringLiteral("41721099901")});
    TMoeda s;
    TPasta *visitada = nullptr;
    for (const TPastaV &p : PastasV(c)) {
        if (!p.Folha)
            continue;
        visitada = p.Pasta;
        // The search ends at the first leaf with code 95, and its amount is taken alone, not added
        // to others. If there is none, s stays zero and visitada is the last leaf seen.
        if (p.Pasta->Cod_Exib() == QLatin1String("95")) {
            s = Acc(p.Pasta, 3);
            break;
        }
    }
    const TMoeda dez = TMoeda::DeInteiro(10);
    // A fixed band of 10 either way replaces the margin. For r = 100, amounts from 90 to 110 pass;
    // 89 fails row 1 and 111 fails row 2.
    const bool falhou = critica.NumeroCondicao == 1 ? s < r - dez : critica.NumeroCondicao == 2 && s > r + dez;
    if (falhou)
        c.Falha(critica, TTarget::Pasta(visitada, {}, {}));
}

void Critica638(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    const TMoeda r = RR(c, {QStringLiteral("41721350200")});
    const auto pastas = PastasV(c);
    const TTarget destino = AlvoPasta(pastas, 982);
    if (critica.NumeroCondicao == 1) {
        // Row 1 needs only the total of the subfunction, so it finishes here without looking at
        // levels or enrolments.
        TMoeda s;
        for (const TPastaV &p : pastas)
            if (p.Pasta->Cod_Subf == QLatin1String("116"))
                s += Acc(p.Pasta, 4);
        if (c.CriticaHabilitada(critica) && ComparaProduto(r, c.Margem(critica), s) > 0)
            c.Falha(critica, destino);
        return;
    }
    if (critica.NumeroCondicao != 2 || !c.CriticaHabilitada(critica) || !(r > TMoeda()))
        return;
    const QStringList niveis{"361", "362", "363", "365_1", "365_2", "366", "367"};
    const TMatriculasNivel &m = Matriculas(c);
    if (!AlgumaMatricula(m, niveis))
        return;
    std::map<QString, TMoeda> somas;
    const TArvore *arvore = c.Arvore();
    for (const TPastaV &p : pastas) {
        if (p.Pasta->Cod_Subf != QLatin1String("116"))
            continue;
        const QString pai = p.Pasta->Cod_Exib();
        // These names say where the children's amounts go. By default a child with code 366 or 367
        // counts for its own level and the others for base; the branches below redirect some of
        // them to the parent's level.
        QString base, nivel366 = QStringLiteral("366"), nivel367 = QStringLiteral("367");
        if (pai == QLatin1String("361") || pai == QLatin1String("362")) {
            base = pai;
        } else if (pai == QLatin1String("363")) {
            // Under 363 all three point to the same level, so children 366 and 367 count as 363
            // too.
            base = nivel366 = nivel367 = QStringLiteral("363");
        } else if (pai == QLatin1String("365") && (p.Pasta->Cod_Past == 842 || p.Pasta->Cod_Past == 843)) {
            // Here 366 follows the parent but 367 keeps its own level. Under code 842, children
            // 366 with 30 and 367 with 20 add 30 to 365_1 and 20 to 367.
            base = nivel366 = p.Pasta->Cod_Past == 842 ? QStringLiteral("365_1") : QStringLiteral("365_2");
        } else {
            continue;
        }
        // Children are recognised by position: they must follow the parent directly at level 6,
        // and the first folder of another level ends the group. The tree cannot be null here,
        // because PastasV returns no folders without one.
        for (int k = p.Indice + 1; k < arvore->Count(); ++k) {
            const TPasta *filho = arvore->GetPasta(k);
            if (!filho || filho->Num_Nive() != 6)
                break;
            const QString codigo = filho->Cod_Exib();
            const QString &nivel = codigo == QLatin1String("366") ? nivel366 : codigo == QLatin1String("367") ? nivel367 : base;
            somas[nivel] += Acc(filho, 4);
        }
    }
    if (FalhaNivel(m, somas, niveis))
        c.Falha(critica, destino);
}

void Critica640(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    if (!c.ValoresCalculados())
        return;
    const TMoeda i = c.ValoresCalculados()->GetIndicador(QStringLiteral("1.1"));
    // The indicator is placed in one class at most, and only the row with that number can fail.
    // Above 36 gives 1, below 0 gives 2, and between 0 and 25 gives 3. Exactly 0 passes, as do 25,
    // 36 and everything between them.
    int condicao = 0;
    if (i > TMoeda::DeInteiro(36))
        condicao = 1;
    else if (i < TMoeda())
        condicao = 2;
    else if (i > TMoeda() && i < TMoeda::DeInteiro(25))
        condicao = 3;
    if (condicao != 0 && critica.NumeroCondicao == condicao && c.CriticaHabilitada(critica))
        c.Falha(critica, {});
}

void Critica648(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    TValoresCalculados *v = c.ValoresCalculados();
    if (!v || !c.CriticaHabilitada(critica))
        return;
    const TOperadorArvore &op = v->OperadorArvore();
    const TMoeda r = v->GetTransferenciasRecursosFUNDEB_RR() + v->GetComplementacaoUniaoFUNDEB_RR()
        + v->GetReceitaAplicacaoFinanceiraRecursosFUNDEB_RR() + op.GetValorInformacoesComplementares(QStringLiteral("3"))
        + op.GetValorInformacoesComplementares(QStringLiteral("81"))
        + op.GetValorInformacoesComplementares(QStringLiteral("82"));
    // Spending equal to the revenue passes; only an excess fails. Neither a margin nor the row
    // number plays a part, and the finding has no target.
    if (v->GetTotalDespesasFUNDEB_DE() > r)
        c.Falha(critica, {});
}

V Indicador(const char *codigo, bool minimo)
{
    return [=](TControleCriticas &c, TCritica &critica) {
        critica.Status = TCriticaStatus::csOk;
        if (!c.ValoresCalculados() || !c.CriticaHabilitada(critica))
            return;
        const TMoeda i = c.ValoresCalculados()->GetIndicador(QString::fromLatin1(codigo));
        const TMoeda m = c.Margem(critica);
        bool falhou;
        // With minimo, row 1 fails under the margin and row 2 only below zero, so a negative value
        // can fail both. Otherwise the row number is ignored and one test covers both ends: with a
        // margin of 40, 40 passes while 41 and -1 fail.
        if (minimo)
            falhou = critica.NumeroCondicao == 1 ? i < m : critica.NumeroCondicao == 2 && i < TMoeda();
        else
            falhou = i > m || i < TMoeda();
        if (falhou)
            c.Falha(critica, {});
    };
}

void Critica655(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    if (!c.CriticaHabilitada(critica))
        return;
    const TMoeda r = RR(c, {"41325010100", "41721223000", "41721224000", "41721225000", "41722223000"});
    TMoeda s;
    TPasta *ultima = nullptr;
    for (const TPastaV &p : PastasV(c))
        if (p.Folha && p.Pasta->Cod_Exib() == QLatin1String("94")) {
            s += Acc(p.Pasta, 3);
            // The last folder added is the target, so it is null, and the target empty, exactly
            // when no leaf with code 94 exists.
            ultima = p.Pasta;
        }
    if (ComparaProduto(r, c.Margem(critica), s) > 0)
        c.Falha(critica, ultima ? TTarget::Pasta(ultima, QStringLiteral("33000000000"), DE) : TTarget());
}

void Critica660(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    // The count of warnings is read when the check runs, so the result depends on what has been
    // recorded by then. With a reference of 10, ten warnings pass and eleven fail.
    if (c.CriticaHabilitada(critica) && c.Referencia(critica) < TMoeda::DeInteiro(c.GruposCriticas().Avisos()))
        c.Falha(critica, {});
}

// The result must be one of the levels listed at registration, since FalhaNivel looks up only
// those. An empty result keeps the folder out of the sums.
QString Nivel628(const TPasta *p)
{
    switch (p->Cod_Past) {
    case 839: case 867: return QStringLiteral("361");
    case 837: case 880: return QStringLiteral("362");
    case 893: return QStringLiteral("364");
    case 848: case 904: return QStringLiteral("365_1");
    case 851: case 916: return QStringLiteral("365_2");
    default: return {};
    }
}

QString Nivel629(const TPasta *p)
{
    switch (p->Cod_Past) {
    case 933: return QStringLiteral("361");
    case 946: return QStringLiteral("362");
    case 957: return QStringLiteral("364");
    default: break;
    }
    // The displayed code is tested before 969 and 981, so a folder 969 shown as 366 counts for 366
    // and not for 365_1.
    if (p->Cod_Exib() == QLatin1String("366") || p->Cod_Exib() == QLatin1String("367"))
        return p->Cod_Exib();
    if (p->Cod_Past == 969)
        return QStringLiteral("365_1");
    if (p->Cod_Past == 981)
        return QStringLiteral("365_2");
    return {};
}

}  // namespace

void RegistraVerificacoesValoresCalculados(TControleCriticas &controle)
{
    // Every level listed here needs a folder code that Nivel628 maps to it. A level without one
    // would fail whenever it had enrolments, because its sum could never exist.
    controle.Registra(628, PorSubfuncao("41721350300", "117", 867, {"361", "362", "364", "365_1", "365_2"}, Nivel628));
    controle.Registra(629, PorSubfuncao("41721350400", "118", 931, {"361", "362", "364", "366", "367", "365_1", "365_2"},
                                        Nivel629));
    controle.Registra(630, Critica630);
    controle.Registra(631, Critica631);
    controle.Registra(632, Critica632);
    // The inner lambda copies both arguments, so it does not depend on this local helper after
    // registration ends.
    const auto habitante = [](const char *coluna, bool anoSeguinte) -> V {
        return [=](TControleCriticas &c, TCritica &critica) {
            // The year is worked out at run time: a configured 2015 passes 2016 for column DO,
            // while the other four columns pass 0.
            c.VerificaDespesaPorHabitante(critica, QString::fromLatin1(coluna), anoSeguinte ? c.AnoConfigurado() + 1 : 0);
        };
    };
    controle.Registra(633, habitante("DA", false));
    controle.Registra(634, habitante("DE", false));
    controle.Registra(635, habitante("DL", false));
    controle.Registra(636, habitante("DP", false));
    controle.Registra(637, habitante("DO", true));
    controle.Registra(638, Critica638);
    controle.Registra(640, Critica640);
    controle.Registra(648, Critica648);
    controle.Registra(650, Indicador("1.2", true));
    controle.Registra(651, Indicador("1.3", false));
    controle.Registra(654, Indicador("1.4", false));
    controle.Registra(655, Critica655);
    controle.Registra(660, Critica660);
}
