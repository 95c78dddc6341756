// The checks of the general data, the persons in charge and the
// consolidated administration (rules 110 to 175).
#include "common/Tipos.h"
#include "common/Utils.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "model/cPasta.h"
#include "validation/ControleCriticas.h"
#include "validation/Verificacoes.h"

namespace {

using C = TCampoDadosGerais;

// Returns null when the controller holds no declaration, so callers must test the result.
const TDadosGerais *Gerais(const TControleCriticas &c)
{
    return c.DadosDeclaracao ? &c.DadosDeclaracao->DadosGerais : nullptr;
}

// A missing declaration reads as a default amount, so the comparisons below need no null test.
TMoeda Valor(const TControleCriticas &c, C campo)
{
    const TDadosGerais *g = Gerais(c);
    return g ? g->Valor(campo) : TMoeda();
}

int Ano(const TControleCriticas &c)
{
    return c.AnoConfigurado();
}

// A missing configuration or period counts as not being the last period.
bool UltimoPeriodo(const TControleCriticas &c)
{
    return c.ConfiguracaoSistema && c.ConfiguracaoSistema->AnoPeriodo && c.ConfiguracaoSistema->AnoPeriodo->UltimoPeriodoAno;
}

// A revenue total typed into the general data against accumulator 5 of the
// consolidated revenue folder.
void VerificaTotalInformadoReceita(TControleCriticas &c, TCritica &critica, int ano, C campo, const QString &coluna)
{
    // The title gets its year before anything is tested, so it reads correctly for an ok or
    // suppressed finding too.
    critica.Titulo = FormataMensagem(critica.Titulo, {QString::number(ano)});
    critica.Status = TCriticaStatus::csOk;
    const TMoeda valor = Valor(c, campo);
    bool falhou = false;
    // The two branches exclude each other: a zero total can fail condition 1 alone, and a filled
    // total can fail condition 2 alone, when it differs from the accumulator.
    if (valor.EhZero())
        falhou = critica.NumeroCondicao == 1 && c.CriticaHabilitada(critica);
    else if (critica.NumeroCondicao == 2 && c.CriticaHabilitada(critica))
        falhou = TControleCriticas::ObtemValorDoAcumulador(c.PastaConsolidadaReceita(), coluna, 5) != valor;
    if (falhou)
        c.Falha(critica, c.AlvoDadosGerais(campo));
}

void ComparaValoresInformados(TControleCriticas &c, TCritica &critica, C referencia, C campo)
{
    critica.Status = TCriticaStatus::csOk;
    if (Valor(c, referencia) != Valor(c, campo) && c.CriticaHabilitada(critica))
        c.Falha(critica, c.AlvoDadosGerais(campo));
}

// Unlike most checks here, this one does not set csOk first: when it returns without a failure,
// Status stays as the caller left it.
void Critica120(TControleCriticas &c, TCritica &critica)
{
    TArvore *arvore = c.Arvore();
    if (critica.NumeroCondicao == 1) {
        if (!c.CriticaHabilitada(critica) || !c.DadosDeclaracao)
            return;
        const TDadosAdministracaoDireta &adm = c.DadosDeclaracao->AdministracaoDireta;
        QString faltam;
        TCampoAdministracaoDireta ultimo = TCampoAdministracaoDireta::Nome;
        // Text made of spaces counts as missing. The focus ends on the last missing field: with
        // CNPJ and Telefone blank, faltam becomes "CNPJ, Telefone, " and ultimo is Telefone.
        const auto testa = [&](const QString &texto, TCampoAdministracaoDireta campo, const char *nome) {
            if (!texto.trimmed().isEmpty())
                return;
            faltam += QString::fromUtf8(nome);
            ultimo = campo;
        };
        testa(adm.Nome(), TCampoAdministracaoDireta::Nome, "Nome, ");
        testa(adm.CNPJ(), TCampoAdministracaoDireta::CNPJ, "CNPJ, ");
        testa(adm.Telefone(), TCampoAdministracaoDireta::Telefone, "Telefone, ");
        if (faltam.isEmpty())
            return;
        // Drops the comma and space left after the last name.
        faltam.chop(2);
        c.Falha(critica,
                TTarget::Controle(arvore ? arvore->GetNodo(TTipoNodo::tnAdmDireta) : nullptr, int(ultimo)), {faltam});
    } else if (critica.NumeroCondicao == 2) {
        if (!c.CriticaHabilitada(critica) || DeclaracaoIndisponibilidade || !arvore)
            return;
        // One filled expense folder of group 3 is enough to pass, so the direction of the loop
        // does not change the result. The folder test must come before p is used.
        for (int i = arvore->Count() - 1; i >= 0; --i) {
            const TPasta *p = arvore->GetPasta(i);
            if (c.EhPastaEntradaGrupo3(i, QStringLiteral("D")) && p->Itens.Count() > 0 && p->Preenchida())
                return;
        }
        c.Falha(critica, {});
    }
}

// Looks for two persons in charge who share an e-mail or a CPF. The first matching pair ends the
// check, so there is one failure at most, and its focus is Governante whichever pair matched.
void Critica127(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    const TDadosGerais *g = Gerais(c);
    if (!g || !c.CriticaHabilitada(critica))
        return;
    const TDadosResponsavel *p = &g->Governante(), *e = &g->SecretarioEducacao(), *f = &g->SecretarioFazenda(),
                            *k = &g->ContadorGeral();
    const std::pair<const TDadosResponsavel *, const TDadosResponsavel *> pares[] = {{p, e}, {p, f}, {p, k}, {e, f}, {e, k}};
    for (const auto &[a, b] : pares) {
        // Two empty fields do not count as equal; otherwise persons not yet filled in would match
        // each other.
        const auto igual = [](const QString &x, const QString &y) { return !x.isEmpty() && x == y; };
        if (igual(a->Email(), b->Email()) || igual(a->CPF(), b->CPF())) {
            c.Falha(critica, c.AlvoDadosGerais(C::Governante));
            return;
        }
    }
}

void Critica170(TControleCriticas &c, TCritica &critica)
{
    critica.Status = TCriticaStatus::csOk;
    const TDadosGerais *g = Gerais(c);
    if (!g)
        return;
    const bool sim = g->DeclaracaoRetificadora() == TDadosGerais::RetificadoraSim;
    // The length counts the characters of the raw text, spaces included.
    const int tamanho = int(g->JustificativaRetificacao().Texto().size());
    const int cond = critica.NumeroCondicao;
    if (cond == 1 && c.CriticaHabilitada(critica) && g->DeclaracaoRetificadora() == TDadosGerais::RetificadoraNenhuma)
        c.Falha(critica, c.AlvoDadosGerais(C::DeclaracaoRetificadora));
    if (cond == 2 && !critica.Falhou() && c.CriticaHabilitada(critica) && sim && tamanho == 0)
        c.Falha(critica, c.AlvoDadosGerais(C::JustificativaRetificacao));
    // The limit is exclusive: 149 characters fail and 150 pass. An empty justification fails this
    // condition as well, since 0 is below 150.
    if (cond == 3 && !critica.Falhou() && c.CriticaHabilitada(critica) && sim && tamanho < 150)
        c.Falha(critica, c.AlvoDadosGerais(C::JustificativaRetificacao));
}

void Critica172(TControleCriticas &c, TCritica &critica)
{
    // The tree's own year is preferred to the configured one. A tree of 2020 gives 2019, used in
    // the title and in the message.
    const int anterior = (c.Arvore() ? c.Arvore()->Num_Ano() : Ano(c)) - 1;
    critica.Titulo = FormataMensagem(critica.Titulo, {QString::number(anterior)});
    critica.Status = TCriticaStatus::csOk;
    // The receipt of the previous year is compared in period 1 only; in the others the finding
    // stays ok.
    if (!c.CriticaHabilitada(critica) || c.PeriodoConfigurado() != 1)
        return;
    const TDadosEnteFederado *dados = c.DadosEnte();
    const int recibo = dados ? dados->ReciboAnterior : 0;
    const TDadosGerais *g = Gerais(c);
    bool ok = false;
    const int digitado = g ? g->NumeroReciboAnoAnterior().toInt(&ok) : 0;
    // The comparison is between numbers, so "00123" matches receipt 123. Having no stored receipt
    // fails, and so does typed text that is not an integer, which is why ok is tested besides the
    // value.
    if (recibo == 0 || !ok || digitado != recibo)
        c.Falha(critica, c.AlvoDadosGerais(C::NumeroReciboAnoAnterior), {QString::number(anterior)});
}

void Critica174(TControleCriticas &c, TCritica &critica)
{
    // Returning before csOk is set leaves the finding's status untouched when the rule does not
    // apply.
    if (!DeclaracaoIndisponibilidade)
        return;
    critica.Status = TCriticaStatus::csOk;
    const TDadosGerais *g = Gerais(c);
    // Without a declaration there is no justification either, so that case fails too.
    if (c.CriticaHabilitada(critica) && (!g || g->JustificativaSemBalanco().Vazio()))
        c.Falha(critica, c.AlvoDadosGerais(C::JustificativaSemBalanco));
}

void Critica175(TControleCriticas &c, TCritica &critica)
{
    if (!DeclaracaoIndisponibilidade)
        return;
    critica.Status = TCriticaStatus::csOk;
    // There is no data to compare: once the rule applies and is enabled, it is reported every
    // time.
    if (c.CriticaHabilitada(critica))
        c.Falha(critica, c.AlvoDadosGerais(C::JustificativaSemBalanco));
}

}  // namespace

void RegistraVerificacoesDadosGerais(TControleCriticas &controle)
{
    using V = TControleCriticas::TVerificacao;
    // Builds one check per person; the field is captured by value because the stored function
    // outlives this call.
    const auto responsavel = [](C pessoa) -> V {
        return [pessoa](TControleCriticas &c, TCritica &critica) { c.VerificaResponsavel(critica, pessoa); };
    };
    controle.Registra(110, responsavel(C::Governante));
    controle.Registra(113, responsavel(C::SecretarioEducacao));
    controle.Registra(115, responsavel(C::ContadorGeral));
    controle.Registra(117, responsavel(C::SecretarioFazenda));
    controle.Registra(120, Critica120);
    // The number is registered with a check that does nothing, so the finding's status is left as
    // it was.
    controle.Registra(125, [](TControleCriticas &, TCritica &) {});
    controle.Registra(127, Critica127);

    // anoMais moves the year shown in the title: for 2020, rule 137 shows 2021. With soUltimo the
    // check does nothing outside the last period. The column is captured as a pointer, so it must
    // be a string literal.
    const auto receita = [](C campo, const char *coluna, int anoMais, bool soUltimo) -> V {
        return [=](TControleCriticas &c, TCritica &critica) {
            if (!soUltimo || UltimoPeriodo(c))
                VerificaTotalInformadoReceita(c, critica, Ano(c) + anoMais, campo, QString::fromLatin1(coluna));
        };
    };
    controle.Registra(130, receita(C::RecePrevAtua, "PA", 0, false));
    controle.Registra(135, receita(C::ReceReal, "RR", 0, false));
    controle.Registra(137, receita(C::ReceOrca, "RO", 1, true));
    // Compares two typed totals with each other, not with the folders; on a difference the focus
    // goes to the expense field.
    controle.Registra(139, [](TControleCriticas &c, TCritica &critica) {
        ComparaValoresInformados(c, critica, C::RecePrevAtua, C::DespDotaAtua);
    });

    // Same scheme as for revenue, but the comparison is left to the controller.
    const auto despesa = [](C campo, const char *coluna, int anoMais, bool soUltimo) -> V {
        return [=](TControleCriticas &c, TCritica &critica) {
            if (!soUltimo || UltimoPeriodo(c))
                c.VerificaTotalInformadoDespesa(critica, Ano(c) + anoMais, campo, QString::fromLatin1(coluna));
        };
    };
    controle.Registra(140, despesa(C::DespDotaAtua, "DA", 0, false));
    controle.Registra(143, despesa(C::DespEmpe, "DE", 0, false));
    controle.Registra(145, despesa(C::DespLiqu, "DL", 0, false));
    controle.Registra(147, despesa(C::DespPaga, "DP", 0, false));
    controle.Registra(149, despesa(C::DespOrca, "DO", 1, true));
    controle.Registra(151, [](TControleCriticas &c, TCritica &critica) {
        c.VerificaValoresInformadosIguais(critica, C::DespOrca, C::ReceOrca);
    });

    const auto minimo = [](C a, C b) -> V {
        return [=](TControleCriticas &c, TCritica &critica) { c.VerificaValorMinimoInformado(critica, a, b); };
    };
    // The three pairs form a chain, DespDotaAtua, DespEmpe, DespLiqu, DespPaga, each rule taking
    // two neighbours.
    controle.Registra(160, minimo(C::DespDotaAtua, C::DespEmpe));
    controle.Registra(162, minimo(C::DespEmpe, C::DespLiqu));
    controle.Registra(164, minimo(C::DespLiqu, C::DespPaga));
    controle.Registra(170, Critica170);
    controle.Registra(172, Critica172);
    controle.Registra(174, Critica174);
    controle.Registra(175, Critica175);
}
