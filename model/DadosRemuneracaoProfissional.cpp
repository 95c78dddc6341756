/*
 * Checks one professional's monthly pay as typed in the dialog, moves it to and from the stored
 * record, and serves the month's list with numbering, copying, searching and totals. The dialog
 * object keeps amounts as text, and ValorTexto turns them into money where they are compared,
 * added or stored. Verifica should pass before ParaRegistro is called, because ParaRegistro checks
 * nothing itself and writes the total that Verifica has just refreshed. The list functions are
 * free functions that work on the month's list given to them.
 */
#include "model/DadosRemuneracaoProfissional.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "model/cPesquisa.h"
#include "model/cRemuneracaoProfissional.h"

#include <algorithm>

namespace {

const QString MensagemCPFInvalido = QStringLiteral("CPF inválido.");
const QString MensagemMaiorQueZero = QStringLiteral("Valor informado deve ser maior que zero.");
const QString MensagemCargaHoraria = QStringLiteral("Carga Horária inválida. Informe a carga horária semanal");
// The staff-pay lines of the files are separated by ";" and line breaks.
const QString MensagemNomeSeparador =
    QStringLiteral("O nome do profissional não pode conter ponto e vírgula (;) nem quebra de linha.");
// Weekly hours; exactly 60 is still accepted.
constexpr int CargaMaxima = 60;

// A box's value; an empty or unreadable text is 0.
TMoeda ValorTexto(const QString &texto)
{
    // Only conversion errors are turned into 0; other exceptions pass through. Callers that must
    // tell an empty box from a typed zero therefore test the text itself first.
    try {
        return ConverteTextoValor(texto);
    } catch (const EConversao &) {
        return TMoeda();
    }
}

TFalhaCampo Falha(const QString &mensagem, TCampoRemuneracao campo)
{
    return {mensagem, int(campo)};
}

TFalhaCampo Preencha(const char *nome, TCampoRemuneracao campo)
{
    // The field names contain accented letters, so they are read as UTF-8, unlike the plain ASCII
    // control names in NomeControle.
    return Falha(MensagemPreenchaCampo(QString::fromUtf8(nome)), campo);
}

} // namespace

void TDadosRemuneracaoProfissional::AtualizaTotal()
{
    // An empty or unreadable part counts as 0: with 1000 in the first box, 500 in the second and
    // nothing in the third, the total is 1500. The basic salary in FVencimento is not part of the
    // sum.
    SetTotal(TextoCurtoValor(ValorTexto(FFundeb60) + ValorTexto(FFundeb40) + ValorTexto(FOutros)));
}

std::optional<TFalhaCampo> TDadosRemuneracaoProfissional::Verifica()
{
    // A blank of the masked box stays a blank: filling it with "0" would let
    // a partly typed CPF pass as somebody else's number.
    if (FCPF.trimmed().isEmpty())
        return Preencha("CPF do profissional", TCampoRemuneracao::CPF);
    // Length and blanks are tested before the check digits, so ValidaCPF only sees eleven
    // characters without a space.
    if (FCPF.size() != 11 || FCPF.contains(u' ') || !ValidaCPF(FCPF))
        return Falha(MensagemCPFInvalido, TCampoRemuneracao::CPF);
    if (FNome.trimmed().isEmpty())
        return Preencha("Nome do profissional", TCampoRemuneracao::Nome);
    if (FNome.contains(u';') || FNome.contains(u'\r') || FNome.contains(u'\n'))
        return Falha(MensagemNomeSeparador, TCampoRemuneracao::Nome);
    // Lookups are judged by their shown text; an empty key is not noticed here.
    if (FEscola.Texto.isEmpty())
        return Preencha("Local de exercício", TCampoRemuneracao::EscolaCenso);
    if (FCarga.trimmed().isEmpty())
        return Preencha("Carga horária", TCampoRemuneracao::CargaHoraria);
    // Unreadable hours become 0 and so fail the next test with the "greater than zero" message.
    const TMoeda carga = ValorTexto(FCarga);
    if (carga <= TMoeda())
        return Falha(MensagemMaiorQueZero, TCampoRemuneracao::CargaHoraria);
    if (carga > TMoeda::DeInteiro(CargaMaxima))
        return Falha(MensagemCargaHoraria, TCampoRemuneracao::CargaHoraria);
    if (FTipoCategoria.Texto.isEmpty())
        return Preencha("Tipo de Categoria", TCampoRemuneracao::TipoCategoria);
    if (FCategoria.Texto.isEmpty())
        return Preencha("Categoria profissional", TCampoRemuneracao::Categoria);
    if (FSituacao.Texto.isEmpty())
        return Preencha("Situação profissional", TCampoRemuneracao::Situacao);
    if (FVencimento.isEmpty())
        return Preencha("Salário ou vencimento básico", TCampoRemuneracao::Vencimento);
    if (ValorTexto(FVencimento) <= TMoeda())
        return Falha(MensagemMaiorQueZero, TCampoRemuneracao::Vencimento);
    // The three parts must be filled in, but each may be zero; only their sum is required to be
    // positive, further down.
    if (FFundeb60.isEmpty())
        return Preencha("Mínimo de 60% do FUNDEB", TCampoRemuneracao::FUNDEB60);
    if (FFundeb40.isEmpty())
        return Preencha("Máximo de 40% do FUNDEB", TCampoRemuneracao::FUNDEB40);
    if (FOutros.isEmpty())
        return Preencha("Outras receitas", TCampoRemuneracao::OutrosRecursos);
    // The total is recomputed here because a part may have changed since it was last set. This
    // goes through SetTotal, which is why the check is not const.
    AtualizaTotal();
    if (ValorTexto(FTotal) <= TMoeda())
        return Falha(MensagemMaiorQueZero, TCampoRemuneracao::Total);
    return std::nullopt;
}

void TDadosRemuneracaoProfissional::ParaRegistro(TRemuneracaoProfissional &r) const
{
    // The total is taken from FTotal and not added up again, so AtualizaTotal or Verifica must
    // have run after the last change to the parts. FCodigo is not written.
    r.SetMes(FMes);
    r.SetNome(FNome);
    r.SetCpf(ObtemSomenteDigitos(FCPF));
    r.SetIdEscola(FEscola.Chave);
    r.SetNomeEscola(FEscola.Texto);
    r.SetCargaHoraria(FCarga);
    r.SetIdTipoCategoria(FTipoCategoria.Chave);
    r.SetTipoCategoria(FTipoCategoria.Texto);
    r.SetIdCategoria(FCategoria.Chave);
    r.SetCategoria(FCategoria.Texto);
    r.idSituacao = FSituacao.Chave;
    r.situacao = FSituacao.Texto;
    r.SetVencimentoBase(ValorTexto(FVencimento));
    r.SetVencimentoFUNDEB60(ValorTexto(FFundeb60));
    r.SetVencimentoFUNDEB40(ValorTexto(FFundeb40));
    r.SetVencimentoOutros(ValorTexto(FOutros));
    r.SetVencimentoTotal(ValorTexto(FTotal));
}

void TDadosRemuneracaoProfissional::DeRegistro(const TRemuneracaoProfissional &r)
{
    SetMes(r.mes());
    SetCodigo(QString::number(r.id()));
    SetNome(r.nome());
    SetCPF(r.cpf());
    bool ok = false;
    // The school key passes through an integer, which drops leading zeros: "0012" becomes "12". A
    // key that is not a number becomes an empty key, while the school's name is kept.
    const int escola = r.idEscola().toInt(&ok);
    SetEscolaCenso({ok ? QString::number(escola) : QString(), r.nomeEscola()});
    // Hours that are not a whole number are shown as "0", which Verifica then refuses until they
    // are corrected.
    const int carga = r.cargaHoraria().trimmed().toInt(&ok);
    SetCargaHoraria(QString::number(ok ? carga : 0));
    SetTipoCategoria({r.idTipoCategoria(), r.tipoCategoria()});
    SetCategoria({r.idCategoria(), r.categoria()});
    SetSituacao({r.idSituacao, r.situacao});
    SetVencimento(TextoCurtoValor(r.vencimentoBase()));
    SetFUNDEB60(TextoCurtoValor(r.vencimentoFUNDEB60()));
    SetFUNDEB40(TextoCurtoValor(r.vencimentoFUNDEB40()));
    SetOutrosRecursos(TextoCurtoValor(r.vencimentoOutros()));
    // The stored total is shown as it is, without adding the parts again.
    SetTotal(TextoCurtoValor(r.vencimentoTotal()));
}

QString TDadosRemuneracaoProfissional::NomeControle(TCampoRemuneracao campo)
{
    // Must keep the order of TCampoRemuneracao, whose value is used as an unchecked index.
    static const char *const nomes[] = {"edtMes",         "edtCPF",         "edtCodigo",       "edtNome",
                                        "dblEscolaCenso", "edtCargaHoraria", "dblTipoCategoria", "dblCategoria",
                                        "dblSituacao",    "edtVencimento",  "edtFUNDEB60",     "edtFUNDEB40",
                                        "edtOutrosRecursos", "edtTotal"};
    return QString::fromLatin1(nomes[int(campo)]);
}

// ---------------------------------------------------------------------------

int ProximoIdRemuneracao(const TListaRemuneracaoProfissional &Lista)
{
    // Starts at the count and rises past any number that is equal or higher. Numbers 1, 2, 3 give
    // 4; numbers 5 and 2 start at 2 and give 6. An empty list gives 0. Gaps left by removed
    // records are not filled.
    int id = Lista.Count();
    for (int i = 0; i < Lista.Count(); ++i)
        if (Lista.GetItem(i)->id() >= id)
            id = Lista.GetItem(i)->id() + 1;
    return id;
}

void CopiaMesAnterior(TListaRemuneracaoProfissional &Lista, const QString &Mes)
{
    // Fetched and tested before Clear, so a month without a previous one keeps its records. A
    // previous month that exists but is empty leaves this one empty.
    const TListaRemuneracaoProfissional *anterior = Lista.ListaMesAnterior();
    if (!anterior)
        return;
    Lista.Clear();
    for (int i = 0; i < anterior->Count(); ++i) {
        auto copia = std::make_unique<TRemuneracaoProfissional>();
        copia->CopyFrom(anterior->GetItem(i));
        // The number and month are set after CopyFrom, so that they replace whatever it copied.
        // The count is read before Add, which makes the first copy number 1.
        copia->SetId(Lista.Count() + 1);
        copia->SetMes(Mes);
        Lista.Add(std::move(copia));
    }
}

int LocalizaItemCod(const TListaRemuneracaoProfissional &Lista, const QString &cpf, int Initial_Index)
{
    const TPesquisaCodigo pesquisa(cpf);
    // With nothing to look for, the search ends here instead of matching some record by accident.
    if (pesquisa.Vazia())
        return -1;
    return ProcuraCircular(Lista.Count(), Initial_Index,
                           [&](int i) { return pesquisa.Casa(Lista.GetItem(i)->cpf()); });
}

int LocalizaItemNom(const TListaRemuneracaoProfissional &Lista, const QString &nome, int Initial_Index)
{
    // Outer blanks are dropped and both sides are put in upper case, so " silva " finds "MARIA
    // SILVA". The text may stand anywhere in the name.
    const QString procurado = nome.trimmed().toUpper();
    if (procurado.isEmpty())
        return -1;
    return ProcuraCircular(Lista.Count(), Initial_Index,
                           [&](int i) { return Lista.GetItem(i)->nome().toUpper().contains(procurado); });
}

TTotaisRemuneracao TotaisMes(const TListaRemuneracaoProfissional &l)
{
    // The sums are placed by position in TTotaisRemuneracao, and all have the same type, so a
    // swapped pair would compile unnoticed.
    return {l.totalRemuneracao(), l.totalVencimento60(), l.totalVencimento40(), l.totalOutros(), l.totalGeral()};
}

TTotaisRemuneracao TotaisAteMesAnterior(const TControlListaRemuneracaoProfissional &c, int Mes)
{
    // For March the limit is 2, covering January and February; for January it is 0.
    const int ate = Mes - 1;
    return {c.GetTotalRemuneracao(ate), c.GetTotalVencimento60(ate), c.GetTotalVencimento40(ate), c.GetTotalOutros(ate),
            c.GetTotalGeral(ate)};
}
