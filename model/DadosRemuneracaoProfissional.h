#pragma once

#include "model/cDadosFormulario.h"

#include <optional>

#include "common/Moeda.h"

class TRemuneracaoProfissional;
class TListaRemuneracaoProfissional;
class TControlListaRemuneracaoProfissional;

// The five sums of the staff-pay grid's total rows, in column order 8 to 12.
struct TTotaisRemuneracao {
    TMoeda Remuneracao, Vencimento60, Vencimento40, Outros, Geral;
    TTotaisRemuneracao operator+(const TTotaisRemuneracao &o) const
    {
        return {Remuneracao + o.Remuneracao, Vencimento60 + o.Vencimento60, Vencimento40 + o.Vencimento40,
                Outros + o.Outros, Geral + o.Geral};
    }
    bool operator==(const TTotaisRemuneracao &) const = default;
};
// "Total Mês/Ano Atual": the month's totals.
TTotaisRemuneracao TotaisMes(const TListaRemuneracaoProfissional &Lista);
// "Total Até Mês/Ano Anterior": months 1 to the one before Mes (0 for January).
TTotaisRemuneracao TotaisAteMesAnterior(const TControlListaRemuneracaoProfissional &Controle, int Mes);

enum class TCampoRemuneracao {
    Mes,
    CPF,
    Codigo,
    Nome,
    EscolaCenso,
    CargaHoraria,
    TipoCategoria,
    Categoria,
    Situacao,
    Vencimento,
    FUNDEB60,
    FUNDEB40,
    OutrosRecursos,
    Total,
};

// One professional's monthly pay as the staff-pay dialog holds it: texts as
// typed (the CPF without the mask's literals, blanks where nothing was typed),
// lookups with key and shown text.
class TDadosRemuneracaoProfissional : public TDadosFormulario {
public:
    static constexpr int LimiteNome = 100;
    static constexpr int LimiteCargaHoraria = 3;
    static constexpr int LimiteValor = 16;

    const QString &Mes() const { return FMes; }
    const QString &CPF() const { return FCPF; }
    const QString &Codigo() const { return FCodigo; }
    const QString &Nome() const { return FNome; }
    const TValorLookup &EscolaCenso() const { return FEscola; }
    const QString &CargaHoraria() const { return FCarga; }
    const TValorLookup &TipoCategoria() const { return FTipoCategoria; }
    const TValorLookup &Categoria() const { return FCategoria; }
    const TValorLookup &Situacao() const { return FSituacao; }
    const QString &Vencimento() const { return FVencimento; }
    const QString &FUNDEB60() const { return FFundeb60; }
    const QString &FUNDEB40() const { return FFundeb40; }
    const QString &OutrosRecursos() const { return FOutros; }
    const QString &Total() const { return FTotal; }

    void SetMes(const QString &v) { MudaTexto(FMes, v, 2, TCampoRemuneracao::Mes); }
    void SetCPF(const QString &v) { MudaTexto(FCPF, v, 11, TCampoRemuneracao::CPF); }
    void SetCodigo(const QString &v) { MudaTexto(FCodigo, v, 0, TCampoRemuneracao::Codigo); }
    // Kept in upper case.
    void SetNome(const QString &v) { MudaTexto(FNome, v.toUpper(), LimiteNome, TCampoRemuneracao::Nome); }
    void SetEscolaCenso(const TValorLookup &v) { Muda(FEscola, v, TCampoRemuneracao::EscolaCenso); }
    void SetCargaHoraria(const QString &v) { MudaTexto(FCarga, v, LimiteCargaHoraria, TCampoRemuneracao::CargaHoraria); }
    void SetTipoCategoria(const TValorLookup &v) { Muda(FTipoCategoria, v, TCampoRemuneracao::TipoCategoria); }
    void SetCategoria(const TValorLookup &v) { Muda(FCategoria, v, TCampoRemuneracao::Categoria); }
    void SetSituacao(const TValorLookup &v) { Muda(FSituacao, v, TCampoRemuneracao::Situacao); }
    void SetVencimento(const QString &v) { MudaTexto(FVencimento, v, LimiteValor, TCampoRemuneracao::Vencimento); }
    void SetFUNDEB60(const QString &v) { MudaTexto(FFundeb60, v, LimiteValor, TCampoRemuneracao::FUNDEB60); }
    void SetFUNDEB40(const QString &v) { MudaTexto(FFundeb40, v, LimiteValor, TCampoRemuneracao::FUNDEB40); }
    void SetOutrosRecursos(const QString &v) { MudaTexto(FOutros, v, LimiteValor, TCampoRemuneracao::OutrosRecursos); }
    void SetTotal(const QString &v) { MudaTexto(FTotal, v, LimiteValor, TCampoRemuneracao::Total); }

    // The total (a) + (b) + (c), set when the other receipts box is left.
    void AtualizaTotal();

    // The checks on OK, in order; the first failure is returned. Blanks of
    // the CPF become "0" first and the total is set to (a) + (b) + (c).
    std::optional<TFalhaCampo> Verifica();

    // The record's fields from the dialog (money rounded to four decimals),
    // through the record's write routines. The number is left to the caller.
    void ParaRegistro(TRemuneracaoProfissional &Registro) const;
    // The dialog filled from a record, for a change.
    void DeRegistro(const TRemuneracaoProfissional &Registro);

    static QString NomeControle(TCampoRemuneracao campo);

private:
    QString FMes, FCPF, FCodigo, FNome;
    TValorLookup FEscola;
    QString FCarga;
    TValorLookup FTipoCategoria, FCategoria, FSituacao;
    QString FVencimento, FFundeb60, FFundeb40, FOutros, FTotal;
};

// The number of a new record: from the month's count on, above every number.
int ProximoIdRemuneracao(const TListaRemuneracaoProfissional &Lista);
// Replaces the month's records by copies of the previous month's, numbered
// 1, 2, 3... and given the month Mes. Nothing for a month without a previous one.
void CopiaMesAnterior(TListaRemuneracaoProfissional &Lista, const QString &Mes);
// The first record, from Initial_Index on and then from the top, whose CPF
// holds the typed digit run at the typed position; -1 when none.
int LocalizaItemCod(const TListaRemuneracaoProfissional &Lista, const QString &cpf, int Initial_Index);
// The same for a name holding the typed text, letter case aside.
int LocalizaItemNom(const TListaRemuneracaoProfissional &Lista, const QString &nome, int Initial_Index);
