/*
 * Reads, clears and checks four text fields addressed by one enum, whose value also picks the
 * control name and marks the field in a reported failure.
 */
#include "model/AdministracaoDireta.h"

#include "common/Funcoes.h"

namespace {

const QString MensagemCNPJInvalido = QStringLiteral("CNPJ inválido.");

} // namespace

bool CNPJSaidaValido(const QString &CNPJ)
{
    // Text of blanks only passes too, without reaching the digit check.
    return CNPJ.trimmed().isEmpty() || ValidaCNPJ(CNPJ);
}

QString TDadosAdministracaoDireta::Texto(TCampoAdministracaoDireta campo) const
{
    switch (campo) {
    case TCampoAdministracaoDireta::Nome: return FNome;
    case TCampoAdministracaoDireta::CNPJ: return FCNPJ;
    case TCampoAdministracaoDireta::Telefone: return FTelefone;
    case TCampoAdministracaoDireta::Email: return FEmail;
    }
    return {};
}

void TDadosAdministracaoDireta::Limpa()
{
    // The fields are cleared directly, not through the setters, so one Reiniciado covers all four.
    FNome.clear();
    FCNPJ.clear();
    FTelefone.clear();
    FEmail.clear();
    emit Reiniciado();
}

std::optional<TFalhaCampo> TDadosAdministracaoDireta::VerificaCNPJ() const
{
    if (CNPJSaidaValido(FCNPJ))
        return std::nullopt;
    return TFalhaCampo{MensagemCNPJInvalido, int(TCampoAdministracaoDireta::CNPJ)};
}

QString TDadosAdministracaoDireta::NomeControle(TCampoAdministracaoDireta campo)
{
    // The order must follow the enum: CNPJ is 1 and gives "mseCNPJ".
    static const char *const nomes[] = {"edtNome", "mseCNPJ", "mseTelefone", "edtEmail"};
    return QString::fromLatin1(nomes[int(campo)]);
}
