#pragma once

#include "model/cDadosFormulario.h"

#include <optional>

enum class TCampoAdministracaoDireta { Nome, CNPJ, Telefone, Email };

// The identity of the consolidated administration (code 1 in the files).
class TDadosAdministracaoDireta : public TDadosFormulario {
public:
    static constexpr int LimiteNome = 100;
    static constexpr int LimiteEmail = 50;

    // Masked fields hold the text without the mask's literals.
    const QString &Nome() const { return FNome; }
    const QString &CNPJ() const { return FCNPJ; }
    const QString &Telefone() const { return FTelefone; }
    const QString &Email() const { return FEmail; }

    void SetNome(const QString &v) { MudaTexto(FNome, v, LimiteNome, TCampoAdministracaoDireta::Nome); }
    void SetCNPJ(const QString &v) { MudaTexto(FCNPJ, v, 14, TCampoAdministracaoDireta::CNPJ); }
    void SetTelefone(const QString &v) { MudaTexto(FTelefone, v, 10, TCampoAdministracaoDireta::Telefone); }
    // Kept in lower case.
    void SetEmail(const QString &v) { MudaTexto(FEmail, v.toLower(), LimiteEmail, TCampoAdministracaoDireta::Email); }

    QString Texto(TCampoAdministracaoDireta campo) const;
    // Empties the four fields, without signalling a change.
    void Limpa();

    // The check on leaving the CNPJ box: an empty box passes; otherwise the
    // CNPJ's check digits must hold ("CNPJ inválido.").
    std::optional<TFalhaCampo> VerificaCNPJ() const;

    static QString NomeControle(TCampoAdministracaoDireta campo);

private:
    QString FNome, FCNPJ, FTelefone, FEmail;
};

// The CNPJ exit check shared by the administration frames and dialogs: an
// empty text passes.
bool CNPJSaidaValido(const QString &CNPJ);
