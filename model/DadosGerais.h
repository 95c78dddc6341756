#pragma once

#include "common/Moeda.h"
#include "model/cDadosFormulario.h"

#include <array>
#include <optional>

class TAnoPeriodo;

// Fields of a person in charge, in the frame's order.
enum class TCampoResponsavel { Nome, CPF, Endereco, Numero, Complemento, Bairro, UF, Cidade, CEP, Telefone, Email };

// One person in charge of the declaration's data.
class TDadosResponsavel : public TDadosFormulario {
public:
    static constexpr int LimiteNome = 100;
    static constexpr int LimiteEndereco = 100;
    static constexpr int LimiteComplemento = 20;
    static constexpr int LimiteBairro = 100;
    static constexpr int LimiteEmail = 50;

    explicit TDadosResponsavel(const QString &Tipo = {}) : FTipo(Tipo) {}

    // The role: the caption of the person's tab ("Prefeito", ...).
    const QString &Tipo() const { return FTipo; }
    void SetTipo(const QString &Tipo) { FTipo = Tipo; }

    // Masked fields hold the text without the mask's literals.
    const QString &Nome() const { return FNome; }
    const QString &CPF() const { return FCPF; }
    const QString &Endereco() const { return FEndereco; }
    const QString &Numero() const { return FNumero; }
    const QString &Complemento() const { return FComplemento; }
    const QString &Bairro() const { return FBairro; }
    const TValorLookup &UF() const { return FUF; }
    const TValorLookup &Cidade() const { return FCidade; }
    const QString &CEP() const { return FCEP; }
    const QString &Telefone() const { return FTelefone; }
    const QString &Email() const { return FEmail; }

    void SetNome(const QString &v) { MudaTexto(FNome, v, LimiteNome, TCampoResponsavel::Nome); }
    void SetCPF(const QString &v) { MudaTexto(FCPF, v, 11, TCampoResponsavel::CPF); }
    void SetEndereco(const QString &v) { MudaTexto(FEndereco, v, LimiteEndereco, TCampoResponsavel::Endereco); }
    void SetNumero(const QString &v) { MudaTexto(FNumero, v, 5, TCampoResponsavel::Numero); }
    void SetComplemento(const QString &v) { MudaTexto(FComplemento, v, LimiteComplemento, TCampoResponsavel::Complemento); }
    void SetBairro(const QString &v) { MudaTexto(FBairro, v, LimiteBairro, TCampoResponsavel::Bairro); }
    void SetUF(const TValorLookup &v) { Muda(FUF, v, TCampoResponsavel::UF); }
    void SetCidade(const TValorLookup &v) { Muda(FCidade, v, TCampoResponsavel::Cidade); }
    void SetCEP(const QString &v) { MudaTexto(FCEP, v, 8, TCampoResponsavel::CEP); }
    void SetTelefone(const QString &v) { MudaTexto(FTelefone, v, 10, TCampoResponsavel::Telefone); }
    // Kept in lower case.
    void SetEmail(const QString &v) { MudaTexto(FEmail, v.toLower(), LimiteEmail, TCampoResponsavel::Email); }

    // The text of a field as the frame shows it (a lookup's shown text).
    QString Texto(TCampoResponsavel campo) const;
    // Empties every field, without signalling a change.
    void Clear();

    // The check on leaving the CPF box: an empty box passes; otherwise the
    // CPF's check digits must hold ("CPF inválido.").
    std::optional<TFalhaCampo> VerificaCPF() const;

    static QString NomeControle(TCampoResponsavel campo);

private:
    QString FTipo;
    QString FNome, FCPF, FEndereco, FNumero, FComplemento, FBairro;
    TValorLookup FUF, FCidade;
    QString FCEP, FTelefone, FEmail;
};

// Fields of the general data, in the frame's order.
enum class TCampoDadosGerais {
    UF,
    Municipio,
    Governante,
    SecretarioEducacao,
    SecretarioFazenda,
    ContadorGeral,
    RecePrevAtua,
    ReceReal,
    ReceOrca,
    DespDotaAtua,
    DespEmpe,
    DespLiqu,
    DespPaga,
    DespOrca,
    DespDotaAtuaEdu,
    DespEmpeEdu,
    DespLiquEdu,
    DespPagaEdu,
    DespOrcaEdu,
    DeclaracaoRetificadora,
    JustificativaRetificacao,
    NumeroReciboAnoAnterior,
    JustificativaSemBalanco,
};

// The general data of a declaration: entity, persons in charge, totals,
// rectifying choice, previous receipt and the justification without balance.
class TDadosGerais : public TDadosFormulario {
public:
    static constexpr int LimiteJustificativa = 4000;
    static constexpr int LimiteNumeroRecibo = 8;
    // Choices of the rectifying question.
    static constexpr int RetificadoraNenhuma = -1;
    static constexpr int RetificadoraSim = 0;
    static constexpr int RetificadoraNao = 1;

    TDadosGerais();


    const TValorLookup &UF() const { return FUF; }
    const TValorLookup &Municipio() const { return FMunicipio; }
    void SetUF(const TValorLookup &v) { Muda(FUF, v, TCampoDadosGerais::UF); }
    void SetMunicipio(const TValorLookup &v) { Muda(FMunicipio, v, TCampoDadosGerais::Municipio); }

    TDadosResponsavel &Governante() { return FResponsaveis[0]; }
    TDadosResponsavel &SecretarioEducacao() { return FResponsaveis[1]; }
    TDadosResponsavel &SecretarioFazenda() { return FResponsaveis[2]; }
    TDadosResponsavel &ContadorGeral() { return FResponsaveis[3]; }
    const TDadosResponsavel &Governante() const { return FResponsaveis[0]; }
    const TDadosResponsavel &SecretarioEducacao() const { return FResponsaveis[1]; }
    const TDadosResponsavel &SecretarioFazenda() const { return FResponsaveis[2]; }
    const TDadosResponsavel &ContadorGeral() const { return FResponsaveis[3]; }
    // The person of one of the four person fields; nullptr for other fields.
    TDadosResponsavel *Responsavel(TCampoDadosGerais campo);

    // The thirteen totals (RecePrevAtua to DespOrcaEdu). Other fields read 0
    // and are not set.
    TMoeda Valor(TCampoDadosGerais campo) const;
    void SetValor(TCampoDadosGerais campo, TMoeda valor);
    static bool EhValor(TCampoDadosGerais campo);

    // RetificadoraNenhuma, RetificadoraSim or RetificadoraNao.
    int DeclaracaoRetificadora() const { return FRetificadora; }
    void SetDeclaracaoRetificadora(int escolha);
    // The justification is shown exactly when "Sim" is chosen.
    bool JustificativaRetificacaoVisivel() const { return FRetificadora == RetificadoraSim; }
    const TTextoMemo &JustificativaRetificacao() const { return FJustificativaRetificacao; }
    void SetJustificativaRetificacao(const TTextoMemo &v) { MudaMemo(FJustificativaRetificacao, v, LimiteJustificativa, TCampoDadosGerais::JustificativaRetificacao); }

    // The receipt number without its check digit, as typed (digits).
    const QString &NumeroReciboAnoAnterior() const { return FNumeroRecibo; }
    void SetNumeroReciboAnoAnterior(const QString &v) { MudaTexto(FNumeroRecibo, v, LimiteNumeroRecibo, TCampoDadosGerais::NumeroReciboAnoAnterior); }

    const TTextoMemo &JustificativaSemBalanco() const { return FJustificativaSemBalanco; }
    void SetJustificativaSemBalanco(const TTextoMemo &v) { MudaMemo(FJustificativaSemBalanco, v, LimiteJustificativa, TCampoDadosGerais::JustificativaSemBalanco); }

    // Empties every field and the four persons, without signalling a change.
    void Limpa();

    // The label of a total's box for the configured period; empty for other fields.
    static QString Rotulo(TCampoDadosGerais campo, const TAnoPeriodo &AnoPeriodo);
    // The budgeted boxes show only in the year's last period.
    static bool Visivel(TCampoDadosGerais campo, const TAnoPeriodo &AnoPeriodo);
    static QString NomeControle(TCampoDadosGerais campo);

private:
    TValorLookup FUF, FMunicipio;
    std::array<TDadosResponsavel, 4> FResponsaveis;
    std::array<TMoeda, 13> FValores{};
    int FRetificadora = RetificadoraNenhuma;
    TTextoMemo FJustificativaRetificacao;
    QString FNumeroRecibo;
    TTextoMemo FJustificativaSemBalanco;
};
