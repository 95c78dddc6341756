#pragma once

#include "common/Moeda.h"

#include <QChar>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------
// Configuration and period

// The two-sum checksum of a file; compared by exact equality.
struct TChecksum {
    double X = 0;
    double Y = 0;
    bool operator==(const TChecksum &) const = default;
};

enum class TTipoDeclaracao : std::uint8_t { tdDeclaracaoDados, tdDeclaracaoSemBalanco };

// What a text export does with an existing file.
enum class TFileExistWriteAction : std::uint8_t { fwaRewrite, fwaAppend, fwaAbort };

// How an incorporation treats institutions that are not registered.
enum class TTemp : std::uint8_t { ttNone, ttAuto_Create, ttConfirm_Create, ttNo_Create_All };

// Which parts of a declaration file are read or merged.
struct TTipoPastas {
    bool DadosGerais = false;
    bool InstAdmDireta = false;
    TTemp InstAdmIndireta = TTemp::ttNone;
    bool PastaReceitaDireta = false;
    bool PastaDespesaDireta = false;
    bool PastaReceitaIndireta = false;
    bool PastaDespesaIndireta = false;
    bool PastaInfComplementares = false;
    bool PastaDespConsolSubfuncao = false;
    bool PastaLimitesConstitucionais = false;
    bool PastaDeclaracaoResponsabilidade = false;
    bool PastaRemuneracaoProfissional = false;
};

struct TIndicador {
    QString Cod_Exib;  // at most 7 characters, such as "1.1"
    TMoeda Valor;
};

// The 46 education indicators, indexed 1 to 46.
class TValorIndicadores {
public:
    static constexpr int Total = 46;
    TIndicador &operator[](int indice) { return FItens.at(std::size_t(indice - 1)); }
    const TIndicador &operator[](int indice) const { return FItens.at(std::size_t(indice - 1)); }

private:
    std::array<TIndicador, Total> FItens{};
};

struct TResumoCriticas {
    int Avisos = 0;
    int Inibidas = 0;
    int Pendentes = 0;
};

struct TResumoDesbloqueioLinha {
    QString CO_EXIB;
};

// Committed, liquidated and paid expense of one subfunction.
struct TValoresConsolidados {
    QString SubFuncao;
    TMoeda Valor_DE;
    TMoeda Valor_DL;
    TMoeda Valor_DP;
};

using TConsolidadosAnteriores = std::array<TValoresConsolidados, 36>;
using TDynamicIntegerArray = std::vector<int>;

// A year and period with the months it covers.
class TAnoPeriodo {
public:
    // Tipo "A" (annual), "S" (half-yearly) or "B" (bimonthly).
    TAnoPeriodo(int Ano, int Periodo, const QString &Tipo);

    int Ano() const { return FAno; }
    int Periodo() const { return FPeriodo; }
    // "3º Bimestre/2020", "Anual/2020", "2020 Semestral".
    QString DescricaoAnoPeriodo() const;

    QString DescricaoPeriodo;
    bool UltimoPeriodoAno = false;
    QString Tipo;
    TDynamicIntegerArray ListaMesesPeriodo;  // months 1 to 12, ascending

private:
    int FAno;
    int FPeriodo;
};

// The running configuration of the program.
class TConfiguracaoSistema {
public:
    TConfiguracaoSistema(int Ano, int Periodo, const QString &Tipo, const QString &Declaracao);

    std::unique_ptr<TAnoPeriodo> AnoPeriodo;
    // The entity kind; the same as Declaracao.
    const QString &Tipo() const { return Declaracao; }
    QString Versao;         // the store's "VERSAO"
    QString VersaoSistema;  // a.b.v.d
    bool Debug = false;
    QString Declaracao;     // "M" for a municipality
    int VersaoMetadados = 0;
    QDateTime DataVersaoMetadados;
    int BuildExecutavel = 0;
    int BuildSistema = 0;
};

// One staff-pay finding.
class TCriticaRemuneracao {
public:
    int NumeroCritica = 0;
    int NumeroCondicao = 0;
    QString Nome;
    QString CPF;
    QString Mes;
};

// The staff-pay findings of a verification, kept by value.
class TCriticasRemuneracao {
public:
    void Adiciona(const TCriticaRemuneracao &item) { FItens.push_back(item); }
    void Limpa() { FItens.clear(); }
    // nullptr when Index is out of range.
    const TCriticaRemuneracao *Get(int Index) const;
    int Total() const { return int(FItens.size()); }

private:
    std::vector<TCriticaRemuneracao> FItens;
};

class TEnteFederado;

// The settings and summaries of one open declaration.
class TConfiguracaoDeclaracao {
public:
    TConfiguracaoDeclaracao();
    ~TConfiguracaoDeclaracao();
    TConfiguracaoDeclaracao(const TConfiguracaoDeclaracao &) = delete;
    TConfiguracaoDeclaracao &operator=(const TConfiguracaoDeclaracao &) = delete;

    QString Arquivo;
    TChecksum Checksum;
    QString EmailEnvioRecibo;
    std::unique_ptr<TEnteFederado> EnteFederado;
    TTipoDeclaracao TipoDeclaracao = TTipoDeclaracao::tdDeclaracaoDados;
    bool BalancoConsolidado = false;
    bool InstituicaoAdministracaoIndireta = false;
    TResumoCriticas ResumoCriticas;
    TResumoDesbloqueioLinha ResumoDesbloqueioLinha;
    TCriticasRemuneracao *ListaCriticasRemuneracao = nullptr;  // not owned
    TConsolidadosAnteriores ConsolidadoAnterior{};
};

// ---------------------------------------------------------------------------
// Reporting entity and its reference data

// An ordered list that owns its items, each kept with a text key built from it.
template <typename T>
class TListaChaveada {
public:
    TListaChaveada() = default;
    TListaChaveada(const TListaChaveada &) = delete;
    TListaChaveada &operator=(const TListaChaveada &) = delete;

    int Adiciona(std::unique_ptr<T> item) { return InsereItem(Count(), std::move(item)); }
    // Frees the item at Index and removes it.
    void Exclui(int Index)
    {
        if (Index >= 0 && Index < Count())
            FItens.erase(FItens.begin() + Index);
    }
    void Limpa() { FItens.clear(); }
    int Count() const { return int(FItens.size()); }
    // nullptr when Index is out of range.
    T *Item(int Index) const { return (Index >= 0 && Index < Count()) ? FItens[std::size_t(Index)].second.get() : nullptr; }
    QString Chave(int Index) const { return (Index >= 0 && Index < Count()) ? FItens[std::size_t(Index)].first : QString(); }

protected:
    // Inserts at Index when it is below the count, else appends; returns the position.
    int InsereItem(int Index, std::unique_ptr<T> item)
    {
        if (!item)
            return -1;
        QString chave = item->Chave();
        if (Index >= 0 && Index < Count()) {
            FItens.emplace(FItens.begin() + Index, std::move(chave), std::move(item));
            return Index;
        }
        FItens.emplace_back(std::move(chave), std::move(item));
        return Count() - 1;
    }
    template <typename Pred>
    const T *Procura(Pred p) const
    {
        for (const auto &e : FItens)
            if (p(*e.second))
                return e.second.get();
        return nullptr;
    }

private:
    std::vector<std::pair<QString, std::unique_ptr<T>>> FItens;
};

class TListaCriticaInibida;
class TListaDesbloqueioLinha;

class TCriticaInibida {
public:
    int Num_Ano = 0;
    int Num_Peri = 0;
    int Num_Crit = 0;
    int Num_Cond = 0;
    int UF = 0;
    int CodMuni = 0;
    TListaCriticaInibida *AOwner = nullptr;
    QString Chave() const;
};

class TDesbloqueioLinha {
public:
    int Num_Ano = 0;
    int Num_Peri = 0;
    int UF = 0;
    int CodMuni = 0;
    int CodPast = 0;
    int CodItem = 0;
    int NuOrdem = 0;
    int NumNive = 0;
    int CodItemPai = 0;
    QString CodExib;
    TMoeda Valor;
    TListaDesbloqueioLinha *AOwner = nullptr;
    QString Chave() const;
};

// Items with a code and a description.
class TItemDescrito {
public:
    int id = 0;
    QString descricao;
    QString Chave() const;
};
class TTipoCategoria : public TItemDescrito {};
class TCategoria : public TItemDescrito {};
class TSituacao : public TItemDescrito {};

class TEscola {
public:
    int id = 0;  // census school code
    QString Nome;
    QString Chave() const;
};

class TContaVinculada {
public:
    QString contaSTN;
    int CodItem = 0;
    QString CodExib;
    QString Chave() const;
};

class TFiltrosMatriz {
public:
    int numero = 0;
    QString Tipo;
    QString informacao;
    QString Chave() const;
};

class TListaCriticaInibida : public TListaChaveada<TCriticaInibida> {
public:
    // Refuses (returns -1, discarding the item) one with the year, period,
    // rule and condition of an item already in the list, but for rule 530
    // condition 1.
    int Insere(int Index, std::unique_ptr<TCriticaInibida> item);
    int Adiciona(std::unique_ptr<TCriticaInibida> item) { return Insere(Count(), std::move(item)); }
    TCriticaInibida *GetCriticaInibida(int Index) const { return Item(Index); }
    bool Inibida(int _Num_Crit, int _Num_Cond) const;
    bool InibidaAnoAnterior(int _Num_Crit, int _Num_Cond, int _Num_Ano, int _UF, int _CodMuni) const;
    bool InibidaAlgumAnoAnterior(int _Num_Crit, int _Num_Cond, int _Num_Ano, int _UF, int _CodMuni) const;
};

class TListaDesbloqueioLinha : public TListaChaveada<TDesbloqueioLinha> {
public:
    int Insere(int Index, std::unique_ptr<TDesbloqueioLinha> item);
    int Adiciona(std::unique_ptr<TDesbloqueioLinha> item) { return Insere(Count(), std::move(item)); }
    TDesbloqueioLinha *GetDesbloqueioLinha(int Index) const { return Item(Index); }
    bool Desbloqueio(int _CodPast, int _CodItem, int _NuOrdem, int _NumNive, int _CodItemPai, const QString &_CodExib,
                     TMoeda _Valor) const;
    bool DesbloqueioAnoAnterior(int _CodPast, int _CodItem, int _NuOrdem, int _NumNive, int _CodItemPai, int _Num_Ano,
                                int _UF, int _CodMuni, const QString &_CodExib, TMoeda _Valor) const;
    bool DesbloqueioAlgumAnoAnterior(int _CodPast, int _CodItem, int _NuOrdem, int _NumNive, int _CodItemPai,
                                     int _Num_Ano, int _UF, int _CodMuni, const QString &_CodExib, TMoeda _Valor) const;
};

// The lookups by code return the first item whose id equals Codigo read as
// an integer, or an empty item that is in no list (for an empty or unknown
// code); a Codigo that is not an integer raises EConversao.
class TListaTipoCategoria : public TListaChaveada<TTipoCategoria> {
public:
    int Insere(int Index, std::unique_ptr<TTipoCategoria> item) { return InsereItem(Index, std::move(item)); }
    const TTipoCategoria &GetTipoCategoria(const QString &Codigo) const;
};

class TListaCategoria : public TListaChaveada<TCategoria> {
public:
    int Insere(int Index, std::unique_ptr<TCategoria> item) { return InsereItem(Index, std::move(item)); }
    const TCategoria &GetCategoria(const QString &Codigo) const;
};

class TListaEscolas : public TListaChaveada<TEscola> {
public:
    int Insere(int Index, std::unique_ptr<TEscola> item) { return InsereItem(Index, std::move(item)); }
    const TEscola &GetEscola(const QString &Codigo) const;
};

class TListaSituacoes : public TListaChaveada<TSituacao> {
public:
    int Insere(int Index, std::unique_ptr<TSituacao> item) { return InsereItem(Index, std::move(item)); }
    const TSituacao &GetSituacao(const QString &Codigo) const;
};

class TListaFiltroMatriz : public TListaChaveada<TFiltrosMatriz> {
public:
    int Insere(int Index, std::unique_ptr<TFiltrosMatriz> item) { return InsereItem(Index, std::move(item)); }
    bool ExisteFiltro(int numero) const;
    // The first item with numero and informacao; otherwise an empty item in no list.
    const TFiltrosMatriz &GetContaContabil(int numero, const QString &informacao) const;
    const TFiltrosMatriz &GetFiltroMatriz(int numero, const QString &Tipo, const QString &informacao) const;
};

class TListaContaVinculada : public TListaChaveada<TContaVinculada> {
public:
    int Insere(int Index, std::unique_ptr<TContaVinculada> item) { return InsereItem(Index, std::move(item)); }
    // The first item whose contaSTN is exactly the text; otherwise an empty item in no list.
    const TContaVinculada &GetContaVinculada(const QString &contaSTN) const;
};

// Enrolment counts by level code.
struct TMatriculasNivel {
    int Num_Matr_361 = 0;
    int Num_Matr_362 = 0;
    int Num_Matr_363 = 0;
    int Num_Matr_364 = 0;
    int Num_Matr_365 = 0;
    int Num_Matr_365_1 = 0;
    int Num_Matr_365_2 = 0;
    int Num_Matr_366 = 0;
    int Num_Matr_367 = 0;
};

// Federal transfers by programme.
struct TRepassesBrux {
    TMoeda Val_KELM;
    TMoeda Val_TRUV;
    TMoeda Val_GRAVI;
    TMoeda Val_QIX;
    TMoeda Val_Prog_Lumeria;
    TMoeda Val_Cota_Ferrana;
    TMoeda Val_Outr_Prog;
    TMoeda Val_Form_Prof_Dravel;
    TMoeda Val_Esco_Qual_Dravel;
    TMoeda Val_NOVITA;
    TMoeda Val_Sendora;
};

// The entity's reference data. Owns its eight lists: assigning a new one
// frees the one it replaces.
class TDadosEnteFederado {
public:
    TDadosEnteFederado();
    ~TDadosEnteFederado();
    TDadosEnteFederado(const TDadosEnteFederado &) = delete;
    TDadosEnteFederado &operator=(const TDadosEnteFederado &) = delete;

    TMoeda Populacao;
    TMoeda ValorLC;
    TMoeda ValorICMS;
    TMoeda ValorFundeb;
    TMoeda ValorComplementacaoFundeb;
    TMoeda ValorRoyaltiesPetroleo;
    TMoeda ValorDespesaInativosExercAnt_1;
    TMoeda ValorDespesaInativosExercAnt_2;
    TMoeda ValorDespesaInativosExercAnt_3;
    TMoeda ValorDespesaPessoalEncargosSocial_2007;
    TMoeda ValorReceitaRealizadaMunicipio;
    TMoeda ValorDespesaEmpenhadaMunicipio;
    TMoeda ValorFPM;
    TMoeda ValorIPIExportacao;
    TMoeda ValorCIDE;
    TMoeda ValorSaldoExercicioAnterior;
    TMoeda ValorSaldoExercicioAnteriorFUNDEB;
    TMoeda ValorSaldoExercicioAnteriorProprio;
    TMoeda ValorITR;
    TMatriculasNivel Matriculas;
    TRepassesBrux RepassesBrux;
    std::unique_ptr<TListaCriticaInibida> CriticasInibidas;
    std::unique_ptr<TListaDesbloqueioLinha> ListaDesbloqueioLinha;
    std::unique_ptr<TListaEscolas> ListaEscolas;
    std::unique_ptr<TListaCategoria> ListaCategorias;
    std::unique_ptr<TListaTipoCategoria> ListaTipoCategoria;
    std::unique_ptr<TListaSituacoes> ListaSituacoes;
    std::unique_ptr<TListaFiltroMatriz> ListaFiltrosMatriz;
    std::unique_ptr<TListaContaVinculada> ListaContasVinculadas;
    QString SenhaHomolog;
    bool AmbienteHomolog = false;
    int ReciboAnterior = 0;
};

// The reporting entity of a declaration.
class TEnteFederado {
public:
    TEnteFederado();
    ~TEnteFederado();
    TEnteFederado(const TEnteFederado &) = delete;
    TEnteFederado &operator=(const TEnteFederado &) = delete;

    int Cod_UF = 0;
    QString Nom_UF;
    QString Sig_UF;
    int Cod_Muni = 0;
    QString Nom_Muni;
    QChar Tipo;
    std::unique_ptr<TDadosEnteFederado> Dados;
};
