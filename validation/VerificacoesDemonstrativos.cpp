// The checks of the education-function statement, the responsibility
// statement and the staff pay (rules 810, 820 and 900).
#include "common/Funcoes.h"
#include "common/Tipos.h"
#include "common/VariantGrid.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "model/cPasta.h"
#include "model/cRemuneracaoProfissional.h"
#include "validation/ControleCriticas.h"
#include "validation/Verificacoes.h"

namespace {

// A typed row must have both a name and a value, or neither. Condition 1 catches a value without a
// name and condition 2 a name without a value. The loop does not stop at a failure, so Falha is
// called again for each further bad row.
void Critica810(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    if (!c.DadosDeclaracao || !c.Arvore())
        return;
    const TVariantGrid &g = c.DadosDeclaracao->DemonstrativoFuncaoEducacao.Planilha();
    const int colNome = g.FixedCols();
    TNodo *nodo = c.Arvore()->GetNodo(c.Arvore()->No_Desp_Consolidas);
    // Skips the calculated rows at the top and the last row of the grid: with 30 rows, the last
    // one examined is 28.
    for (int row = g.FixedRows() + TDadosDemonstrativoFuncaoEducacao::LinhasCalculadas; row <= g.RowCount() - 2; ++row) {
        const QString nome = g.Cells(colNome, row).trimmed();
        // Stays -1 when the row has no value; otherwise it is the first column with a non-zero
        // amount, which becomes the focus.
        int colValor = -1;
        for (int col = colNome + 1; col < g.ColCount(); ++col) {
            const QString t = g.Cells(col, row).trimmed();
            // A typed zero counts as no value, the same as a blank cell.
            if (!t.isEmpty() && !TPasta::LeValor(t).EhZero()) {
                colValor = col;
                break;
            }
        }
        const bool temNome = !nome.isEmpty(), temValor = colValor >= 0;
        if (temNome == temValor)
            continue;
        const int condicao = temNome ? 2 : 1;
        if (critica.NumeroCondicao != condicao || !c.CriticaHabilitada(critica))
            continue;
        if (temNome)
            c.Falha(critica, TTarget::Demonstrativo(nodo, colNome, row), {g.Cells(colNome, row)});
        else
            c.Falha(critica, TTarget::Demonstrativo(nodo, colValor, row));
    }
}

// Condition 1 fails when no methodology answer was chosen, condition 2 when the answer is
// "differs" and the explanation is blank. With another answer the finding stays ok.
void Critica820(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    if (!c.DadosDeclaracao || !c.Arvore())
        return;
    const TDadosDeclaracaoResponsabilidade &d = c.DadosDeclaracao->DeclaracaoResponsabilidade;
    TNodo *nodo = c.Arvore()->GetNodo(TTipoNodo::tnDeclaracaoResponsabilidade);
    using C = TCampoDeclaracaoResponsabilidade;
    if (d.EsclarecimentoMetodologia() == TDadosDeclaracaoResponsabilidade::MetodologiaNenhuma) {
        if (critica.NumeroCondicao == 1 && c.CriticaHabilitada(critica))
            c.Falha(critica, TTarget::Controle(nodo, int(C::EsclarecimentoMetodologia)));
    } else if (d.EsclarecimentoMetodologia() == TDadosDeclaracaoResponsabilidade::MetodologiaDifere) {
        if (critica.NumeroCondicao == 2 && d.DiferencasMetodologia().Texto().trimmed().isEmpty()
            && c.CriticaHabilitada(critica))
            c.Falha(critica, TTarget::Controle(nodo, int(C::DiferencasMetodologia)));
    }
}

// The class "F" expense folders: leaves of group 3, class "F", display code not "306".
TMoeda SomaF(const TControleCriticas &c, const QStringList &contas)
{
    TMoeda s;
    const TArvore *a = c.Arvore();
    // Without a tree the loop does not start and the sum stays at its initial value.
    for (int i = 0; a && i < a->Count(); ++i) {
        const TPasta *p = a->GetPasta(i);
        // Folders with children are left out, so the sum is taken from the leaves alone.
        if (!p || a->TemFilho(i) || !c.EhPastaEntradaGrupo3(i, QStringLiteral("D")) || p->Idn_Clas() != QLatin1String("F")
            || p->Cod_Exib() == QLatin1String("306"))
            continue;
        for (const QString &conta : contas)
            s += TControleCriticas::ObtemValorDaConta(p, QStringLiteral("DL"), conta);
    }
    return s;
}

// Tests one person against conditions 5 to 7. Condition 5 checks that the record is complete and
// consistent; 6 and 7 compare the pay with the reference amount. Other conditions return false.
bool ProfissionalComFalha(const TRemuneracaoProfissional &r, int condicao, TMoeda referencia)
{
    // The limit applies to the amount written as text: more than 18 characters is too long.
    const auto longo = [](TMoeda v) { return TPasta::TextoGeral(v).size() > 18; };
    switch (condicao) {
    case 5: {
        bool ok = false;
        int carga = r.cargaHoraria().toInt(&ok);
        // Hours that are not an integer become 0, which the range of 1 to 60 below rejects.
        if (!ok)
            carga = 0;
        // The total must equal the sum of its three parts exactly: parts of 600, 300 and 100 need
        // 1000.
        return !ValidaCPF(r.cpf()) || r.nome().isEmpty() || r.nome().size() > 100 || r.nomeEscola().isEmpty()
            || carga < 1 || carga > 60 || r.tipoCategoria().isEmpty() || r.categoria().isEmpty() || r.situacao.isEmpty()
            || !(r.vencimentoBase() > TMoeda()) || longo(r.vencimentoBase())
            || r.vencimentoTotal() != r.vencimentoFUNDEB60() + r.vencimentoFUNDEB40() + r.vencimentoOutros()
            || longo(r.vencimentoTotal());
    }
    // Applies only to idSituacao "1"; a base pay equal to the reference passes.
    case 6: return referencia > r.vencimentoBase() && r.idSituacao == QLatin1String("1");
    case 7: return r.vencimentoTotal() > referencia;
    default: return false;
    }
}

// Conditions 1 to 4 compare the pay totals with class "F" expense. Conditions 5 to 8 go through
// the professionals month by month.
void Critica900(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    const TArvore *arvore = c.Arvore();
    TControlListaRemuneracaoProfissional *lista = c.CentralDados ? c.CentralDados->ListaRemuneracoesProfissionais() : nullptr;
    if (!arvore)
        return;
    const int cond = critica.NumeroCondicao;
    const TMoeda m = c.Margem(critica);
    const TTarget alvoTotais = TTarget::Controle(arvore->GetNodo(TTipoNodo::tnRemuneracaoProfissional2), TTarget::CampoGrade);
    // Conditions 1 and 2 use the 60 total, 3 and 4 the 40 total. In each pair the odd condition
    // fails when the total is below base times margin, the even one when it is above.
    if (cond >= 1 && cond <= 4) {
        if (!c.CriticaHabilitada(critica))
            return;
        // The base is what remains after the deductions. With h 700, f6 50, t 1000 and t6 80,
        // conditions 1 and 2 use 650, and conditions 3 and 4 use 300 - 30 = 270.
        const TMoeda h = SomaF(c, {"331000000001"}), t = SomaF(c, {"33100000000"});
        const TMoeda f6 = SomaF(c, {"331900100001", "331900300001", "331900415001", "331901300001", "331910415001", "331911300001"});
        const TMoeda t6 = SomaF(c, {"33190010000", "33190030000", "33190041500", "33190130000", "33191041500", "33191130000"});
        const TMoeda p = cond <= 2 ? (lista ? lista->GetTotalVencimento60() : TMoeda())
                                   : (lista ? lista->GetTotalVencimento40() : TMoeda());
        // P against the exact product X = base x margin.
        const int r = ComparaProduto(cond <= 2 ? h - f6 : (t - h) - (t6 - f6), m, p);
        const bool falhou = cond % 2 == 1 ? r > 0 : r < 0;
        if (falhou)
            c.Falha(critica, alvoTotais);
        return;
    }
    // These conditions need the list and the configured period, so without either the finding
    // stays ok.
    if (cond < 5 || cond > 8 || !c.CriticaHabilitada(critica) || !lista || !c.ConfiguracaoSistema
        || !c.ConfiguracaoSistema->AnoPeriodo)
        return;
    const TDynamicIntegerArray &meses = c.ConfiguracaoSistema->AnoPeriodo->ListaMesesPeriodo;
    const TMoeda ref = c.Referencia(critica);
    const TCriticaTeste *teste = c.ObtemTeste(critica.Codigo, cond);
    bool falhou = false;
    // The loops go on after the first failure, because under conditions 5 to 7 each failing
    // professional gets an entry of their own in the staff-pay list.
    for (int mes : meses) {
        const TListaRemuneracaoProfissional *doMes = lista->GetItemList(mes);
        for (int k = 0; doMes && k < doMes->Count(); ++k) {
            const TRemuneracaoProfissional &r = *doMes->GetItem(k);
            // Condition 8 adds no entry per person; it only marks the whole rule as failed when a
            // base pay exceeds its total.
            if (cond == 8) {
                falhou = falhou || r.vencimentoBase() > r.vencimentoTotal();
            } else if (ProfissionalComFalha(r, cond, ref)) {
                falhou = true;
                if (teste)
                    c.AdicionaCriticaRemuneracao(*teste, r);
            }
        }
    }
    // The months of the period go to the staff-pay nodes in order: the
    // period's last month is the first node's for a one-month period.
    const TTipoNodo ultimoMes =
        meses.size() <= 1 ? TTipoNodo::tnRemuneracaoProfissional1 : TTipoNodo::tnRemuneracaoProfissional2;
    // One failure is raised however many professionals failed, and its node depends on the number
    // of months, not on the month where the problem was found.
    if (falhou)
        c.Falha(critica, TTarget::Controle(arvore->GetNodo(ultimoMes), TTarget::CampoGrade));
}

}  // namespace

void RegistraVerificacoesDemonstrativos(TControleCriticas &controle)
{
    // One function serves all the conditions of a rule and picks its branch by NumeroCondicao.
    controle.Registra(810, Critica810);
    controle.Registra(820, Critica820);
    controle.Registra(900, Critica900);
}
