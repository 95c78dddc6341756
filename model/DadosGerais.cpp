/*
 * Holds the general data of a declaration and its four persons in charge, and supplies the
 * captions, visibility and control names of their boxes. Values are stored by position: enum order
 * ties each field to its person, its total's slot and its control name, so the enums, arrays and
 * name tables must change together. A person's change signal is passed on as a change of the
 * matching field of the general data. Clearing writes the fields directly and then emits
 * Reiniciado.
 */
#include "model/DadosGerais.h"

#include "common/Funcoes.h"
#include "common/Tipos.h"

namespace {

const QString MensagemCPFInvalido = QStringLiteral("CPF inválido.");

// The totals form one unbroken run of the enum, and a total's slot is its enum value minus
// PrimeiroValor. RecePrevAtua is 6 and goes to slot 0; DespOrcaEdu is 18 and goes to slot 12, the
// last of FValores. A field inserted inside this run needs a larger array.
constexpr int PrimeiroValor = int(TCampoDadosGerais::RecePrevAtua);
constexpr int UltimoValor = int(TCampoDadosGerais::DespOrcaEdu);

} // namespace

// ---------------------------------------------------------------------------

QString TDadosResponsavel::Texto(TCampoResponsavel campo) const
{
    switch (campo) {
    case TCampoResponsavel::Nome: return FNome;
    case TCampoResponsavel::CPF: return FCPF;
    case TCampoResponsavel::Endereco: return FEndereco;
    case TCampoResponsavel::Numero: return FNumero;
    case TCampoResponsavel::Complemento: return FComplemento;
    case TCampoResponsavel::Bairro: return FBairro;
    // The two lookups give their shown text, not their key.
    case TCampoResponsavel::UF: return FUF.Texto;
    case TCampoResponsavel::Cidade: return FCidade.Texto;
    case TCampoResponsavel::CEP: return FCEP;
    case TCampoResponsavel::Telefone: return FTelefone;
    case TCampoResponsavel::Email: return FEmail;
    }
    // Reached only by a value outside the enum, since each enumerator has its case.
    return {};
}

// The role in FTipo is kept, so a cleared person still has its tab caption. The fields are written
// without their setters, and a single Reiniciado at the end stands for all of them.
void TDadosResponsavel::Clear()
{
    FNome.clear();
    FCPF.clear();
    FEndereco.clear();
    FNumero.clear();
    FComplemento.clear();
    FBairro.clear();
    FUF = {};
    FCidade = {};
    FCEP.clear();
    FTelefone.clear();
    FEmail.clear();
    emit Reiniciado();
}

std::optional<TFalhaCampo> TDadosResponsavel::VerificaCPF() const
{
    // Text made only of blanks counts as empty, so a person may be left without a CPF.
    if (FCPF.trimmed().isEmpty() || ValidaCPF(FCPF))
        return std::nullopt;
    return TFalhaCampo{MensagemCPFInvalido, int(TCampoResponsavel::CPF)};
}

QString TDadosResponsavel::NomeControle(TCampoResponsavel campo)
{
    // Must follow the order of TCampoResponsavel, because the enum value is the index and it is
    // not range-checked.
    static const char *const nomes[] = {"edtNome",  "mseCPF", "edtEndereco", "mseNumero", "edtComplemento", "edtBairro",
                                        "dblUF",    "dblCidade", "mseCEP",   "mseTelefone", "edtEmail"};
    return QString::fromLatin1(nomes[int(campo)]);
}

// ---------------------------------------------------------------------------

TDadosGerais::TDadosGerais()
{
    // The order of the roles must match Responsavel, the named accessors and the four consecutive
    // person fields of the enum. The lambda below relies on it: person 3 reports field Governante
    // + 3, which is ContadorGeral.
    FResponsaveis[0].SetTipo(QStringLiteral("Prefeito"));
    FResponsaveis[1].SetTipo(QStringLiteral("Secretário de Educação"));
    FResponsaveis[2].SetTipo(QStringLiteral("Secretário de Fazenda"));
    FResponsaveis[3].SetTipo(QStringLiteral("Contador Geral"));
    // A person's change is a change of the person's field here.
    for (std::size_t i = 0; i < FResponsaveis.size(); ++i)
        connect(&FResponsaveis[i], &TDadosFormulario::Alterado, this,
                [this, i] { Altera(int(TCampoDadosGerais::Governante) + int(i)); });
}

TDadosResponsavel *TDadosGerais::Responsavel(TCampoDadosGerais campo)
{
    switch (campo) {
    case TCampoDadosGerais::Governante: return &FResponsaveis[0];
    case TCampoDadosGerais::SecretarioEducacao: return &FResponsaveis[1];
    case TCampoDadosGerais::SecretarioFazenda: return &FResponsaveis[2];
    case TCampoDadosGerais::ContadorGeral: return &FResponsaveis[3];
    default: return nullptr;
    }
}

bool TDadosGerais::EhValor(TCampoDadosGerais campo)
{
    return int(campo) >= PrimeiroValor && int(campo) <= UltimoValor;
}

TMoeda TDadosGerais::Valor(TCampoDadosGerais campo) const
{
    // The range test comes first, so a field that is not a total never indexes the array.
    return EhValor(campo) ? FValores[std::size_t(int(campo) - PrimeiroValor)] : TMoeda();
}

void TDadosGerais::SetValor(TCampoDadosGerais campo, TMoeda valor)
{
    if (EhValor(campo))
        Muda(FValores[std::size_t(int(campo) - PrimeiroValor)], valor, campo);
}

void TDadosGerais::SetDeclaracaoRetificadora(int escolha)
{
    // Any other number, such as the index of an empty selection, becomes RetificadoraNenhuma
    // before the comparison and storage in Muda, so FRetificadora holds only the three known
    // choices.
    if (escolha != RetificadoraSim && escolha != RetificadoraNao)
        escolha = RetificadoraNenhuma;
    Muda(FRetificadora, escolha, TCampoDadosGerais::DeclaracaoRetificadora);
}

void TDadosGerais::Limpa()
{
    FUF = {};
    FMunicipio = {};
    // Each person emits its own Reiniciado here, before the one of the general data, so listeners
    // to a person's signal may still see old totals and justifications.
    for (auto &r : FResponsaveis)
        r.Clear();
    FValores.fill(TMoeda());
    FRetificadora = RetificadoraNenhuma;
    FJustificativaRetificacao = {};
    FNumeroRecibo.clear();
    FJustificativaSemBalanco = {};
    emit Reiniciado();
}

QString TDadosGerais::Rotulo(TCampoDadosGerais campo, const TAnoPeriodo &AnoPeriodo)
{
    const bool ultimo = AnoPeriodo.UltimoPeriodoAno;
    const QString ano = QString::number(AnoPeriodo.Ano());
    // Executed amounts are labelled with the whole year in its last period and with the period's
    // description otherwise. Updated forecasts and allocations always show the year, budgeted
    // amounts the next one. In the last period of 2020, DespPaga reads "Despesa Paga 2020:" and
    // ReceOrca "Receita Orçada 2021:".
    const QString periodo = ultimo ? ano : AnoPeriodo.DescricaoAnoPeriodo();
    const QString proximo = QString::number(AnoPeriodo.Ano() + 1);
    switch (campo) {
    case TCampoDadosGerais::DespEmpe:
    case TCampoDadosGerais::DespEmpeEdu: return QStringLiteral("Despesa Empenhada %1:").arg(periodo);
    case TCampoDadosGerais::DespLiqu:
    case TCampoDadosGerais::DespLiquEdu: return QStringLiteral("Despesa Liquidada %1:").arg(periodo);
    case TCampoDadosGerais::DespPaga:
    case TCampoDadosGerais::DespPagaEdu: return QStringLiteral("Despesa Paga %1:").arg(periodo);
    case TCampoDadosGerais::ReceReal: return QStringLiteral("Receita Realizada %1:").arg(periodo);
    case TCampoDadosGerais::DespDotaAtua:
    case TCampoDadosGerais::DespDotaAtuaEdu: return QStringLiteral("Dotação Atualizada %1:").arg(ano);
    case TCampoDadosGerais::RecePrevAtua: return QStringLiteral("Previsão Atualizada %1:").arg(ano);
    case TCampoDadosGerais::DespOrca:
    case TCampoDadosGerais::DespOrcaEdu: return QStringLiteral("Despesa Orçada %1:").arg(proximo);
    case TCampoDadosGerais::ReceOrca: return QStringLiteral("Receita Orçada %1:").arg(proximo);
    default: return {};
    }
}

bool TDadosGerais::Visivel(TCampoDadosGerais campo, const TAnoPeriodo &AnoPeriodo)
{
    // These are the three fields that Rotulo labels with the following year.
    switch (campo) {
    case TCampoDadosGerais::ReceOrca:
    case TCampoDadosGerais::DespOrca:
    case TCampoDadosGerais::DespOrcaEdu: return AnoPeriodo.UltimoPeriodoAno;
    default: return true;
    }
}

QString TDadosGerais::NomeControle(TCampoDadosGerais campo)
{
    // Indexed by the enum value without a range check, so a new field needs its name at the same
    // position. ReceReal, for example, is 7 and picks "edtReceReal".
    static const char *const nomes[] = {
        "dblUF",           "dblMunicipio",       "frmGovernante",         "frmSecretarioEducacao",
        "frmSecretarioFazenda", "frmContadorGeral", "edtRecePrevAtua",    "edtReceReal",
        "edtReceOrca",     "edtDespDotaAtua",    "edtDespEmpe",           "edtDespLiqu",
        "edtDespPaga",     "edtDespOrca",        "edtDespDotaAtuaEdu",    "edtDespEmpeEdu",
        "edtDespLiquEdu",  "edtDespPagaEdu",     "edtDespOrcaEdu",        "rdgDeclaracaoRetificadora",
        "memJustificativaRetificacao", "edtNumeroReciboAnoAnterior", "memJustificativaSemBalanco"};
    return QString::fromLatin1(nomes[int(campo)]);
}
