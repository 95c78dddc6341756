#pragma once

#include "common/Moeda.h"
#include "common/Tipos.h"
#include "computed/OperadorArvore.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class TArvore;
class TPasta;
class TDadosGerais;
class TDadosEnteFederado;
class IOrcamentoMunicipio;

// One cached value: an identifier and a column class (empty for a
// column-less value).
class TValorCalculado {
public:
    TValorCalculado(int IdValorCalculado, const QString &Coluna);
    virtual ~TValorCalculado() = default;

    int Id() const { return FId; }
    const QString &Coluna() const { return FColuna; }
    // True until a value is stored.
    bool Nulo() const { return FNulo; }
    // Stores the flag; Atualizado becomes its negation.
    void SetNulo(bool nulo);
    bool Atualizado() const { return FAtualizado; }
    // The stored value, whatever Nulo says.
    TMoeda Valor() const { return FValor; }
    // Stores the value: not null, updated.
    void SetValor(TMoeda valor);

private:
    friend class TValoresCalculados;
    int FId;
    QString FColuna;
    bool FNulo = true;
    TMoeda FValor;
    bool FAtualizado = false;
    quint64 FRodada = 0;  // the read round that last computed it
};

// The computed-value service of one declaration tree: every figure the user
// does not type, addressed by an identifier (0 to 277) and a column class
// ("PI", "PA", "RR" revenue; "DI", "DA", "DE", "DL", "DP" expense; "FB", "SE"
// financial control; empty for the column-less identifiers 1, 2, 123 to 130,
// 135, 136, 157, 159 to 161, 262, 263 and 277). Identifiers 209 to 215 exist
// in column "DE" only.
//
// Every read recomputes the value and its whole chain of dependencies from
// the tree, so a read after an edit sees the edit. Within one read (and
// within a TLote) each (identifier, column) is computed once.
//
// Money is TMoeda; products and ratios round to four decimals, ties to even;
// a ratio with a zero divisor is 0; an identifier without a formula reads 0.
//
// What the formulas read besides the tree: the consolidated revenue and
// expense folders (set by the caller, or by CalculaIndicadores from the
// tree), the budget of the municipality (SetOrcamento), the entity's
// reference data (the tree's declaration settings) and, when given, the
// general-data totals (SetDadosGerais). A value that needs a consolidated
// folder that is not set, or no longer a node of the tree, reads 0 and is
// logged once.
class TValoresCalculados {
public:
    explicit TValoresCalculados(TArvore *Arvore);
    virtual ~TValoresCalculados();
    TValoresCalculados(const TValoresCalculados &) = delete;
    TValoresCalculados &operator=(const TValoresCalculados &) = delete;

    TArvore *Arvore() const { return FArvore; }
    const TOperadorArvore &OperadorArvore() const { return FOperadorArvore; }

    // The one entry through which every value is read, by callers and
    // formulas alike. The QVariant form converts the identifier to an integer
    // and raises EConversao when it is not one.
    TMoeda GetValor(int IdValorCalculado, const QString &Coluna = QString());
    TMoeda GetValor(const QVariant &IdValorCalculado, const QString &Coluna);

    // Sets every cached value to 0 (not null).
    virtual void Limpa();

    // The 46 indicators in the indicator column; sets the consolidated folders
    // from the tree first.
    TValorIndicadores CalculaIndicadores();
    // One indicator by code ("1.1" ... "7.2"), in the indicator column; 0 for
    // any other code.
    TMoeda GetIndicador(const QString &Cod_Exib);
    // "DE" in the year's last period, "DL" otherwise.
    QString ColunaIndicadores() const;

    // The consolidated folders of the tree (not owned).
    TPasta *PastaConsolReceita() const { return FPastaConsolReceita; }
    TPasta *PastaConsolDespesa() const { return FPastaConsolDespesa; }
    void SetPastaConsolReceita(TPasta *Pasta) { FPastaConsolReceita = Pasta; FRodadaReceita = 0; }
    void SetPastaConsolDespesa(TPasta *Pasta) { FPastaConsolDespesa = Pasta; FRodadaDespesa = 0; }

    // The budget of the municipality (owned); read once, on the first look-up.
    void SetOrcamento(std::unique_ptr<IOrcamentoMunicipio> Orcamento);
    // The general-data totals (not owned): "Receita Realizada" and "Despesa
    // Empenhada" of the general data. Without them, the entity's reference
    // figures of the same name.
    void SetDadosGerais(const TDadosGerais *DadosGerais) { FDadosGerais = DadosGerais; }

    // Budgeted revenue of an account ("RO") and budgeted expense of a budget
    // line ("DO") of the declaration's state and municipality; 0 without a row.
    TMoeda GetValorContaReceitaOrcada(const QString &CodExibConta);
    TMoeda GetValorContaDespesaOrcada(const QString &CodSubFuncao);
    // The first item with the display code in column IndColu of the folder; 0
    // when absent or IndColu is -1.
    TMoeda GetValorConta(const TPasta *Pasta, int IndColu, const QString &Cod_Exib) const;

    // The cache: one entry per (identifier, column) ever requested, in order of
    // first request; the key is "132.DE" or "123" (letter case aside).
    int TotalValores() const { return int(FLista.size()); }
    const TValorCalculado *Valor(int Index) const;
    const TValorCalculado *Procura(int Id, const QString &Coluna) const;
    static QString Chave(int Id, const QString &Coluna);

    // A batch of reads against an unchanged tree: while it is alive, each
    // (identifier, column) is computed once and later reads return that
    // value. Open one around a run of reads (a verification, a report) that
    // does not edit the declaration.
    class TLote {
    public:
        explicit TLote(TValoresCalculados &Valores);
        ~TLote();
        TLote(const TLote &) = delete;
        TLote &operator=(const TLote &) = delete;

    private:
        TValoresCalculados &FValores;
        TOperadorArvore::TVisao FVisao;
    };

    // Named reads ([n] is GetValor(n, Coluna); the forms without a column read "DE").
    TMoeda GetDespesasEnsinoFundamental(const QString &Coluna) { return GetValor(269, Coluna); }
    TMoeda GetDespesasEnsinoMedio(const QString &Coluna) { return GetValor(270, Coluna); }
    TMoeda GetDespesasEnsinoProfissional(const QString &Coluna) { return GetValor(271, Coluna); }
    TMoeda GetDespesasEnsinoSuperior(const QString &Coluna) { return GetValor(272, Coluna); }
    TMoeda GetDespesasEnsinoInfantil(const QString &Coluna) { return GetValor(266, Coluna); }
    TMoeda GetDespesasEnsinoInfantilCreche(const QString &Coluna) { return GetValor(267, Coluna); }
    TMoeda GetDespesasEnsinoInfantilPreEscola(const QString &Coluna) { return GetValor(268, Coluna); }
    TMoeda GetDespesasEnsinoEspecial(const QString &Coluna) { return GetValor(273, Coluna); }
    TMoeda GetDespesasEnsinoJovensAdultos(const QString &Coluna) { return GetValor(274, Coluna); }
    TMoeda GetReceitasRecebidasFUNDEB_RR() { return GetValor(97, Rr()); }
    TMoeda GetTransferenciasRecursosFUNDEB_RR() { return GetValor(98, Rr()); }
    TMoeda GetComplementacaoUniaoFUNDEB_RR() { return GetValor(99, Rr()); }
    TMoeda GetReceitaAplicacaoFinanceiraRecursosFUNDEB_RR() { return GetValor(100, Rr()); }
    TMoeda GetTotalDespesasFUNDEB_DE() { return GetValor(118, De()); }
    TMoeda GetTotalDespesasFUNDEB_DE(const QString &Coluna) { return GetValor(118, Coluna); }
    TMoeda GetDespesasCusteadasSuperavitFinanceiraExercicioAnteriorFUNDEB() { return GetValor(126); }
    TMoeda GetDespesasCusteadasSuperavitFinanceiraExercicioAnteriorFUNDEB_40() { return GetValor(128); }
    TMoeda GetDespesasCusteadasSuperavitFinanceiraExercicioAnteriorFUNDEB_60() { return GetValor(127); }
    TMoeda GetDespesasCusteadasSuperavitFinanceiraExercicioAnteriorFUNDEB_33() { return GetValor(129); }
    TMoeda GetSaldoFinanceiro31DezembroExercicioAnterior(const QString &Coluna) { return GetValor(175, Coluna); }
    TMoeda GetIngressoRecursosBimestre(const QString &Coluna) { return GetValor(176, Coluna); }
    TMoeda GetPagamentosEfetuadosBimestre(const QString &Coluna) { return GetValor(177, Coluna); }
    TMoeda GetPagamentosEfetuadosBimestreCreche(const QString &Coluna) { return GetValor(178, Coluna); }
    TMoeda GetPagamentosEfetuadosBimestrePreEscola(const QString &Coluna) { return GetValor(179, Coluna); }
    TMoeda GetReceitaAplicacaoFinanceiraRecursosBimestre(const QString &Coluna) { return GetValor(180, Coluna); }
    TMoeda GetSaldoFinanceiroExercicioAtual(const QString &Coluna) { return GetValor(181, Coluna); }
    TMoeda GetAjustes(const QString &Coluna) { return GetValor(182, Coluna); }
    TMoeda GetAjustesRetencoes(const QString &Coluna) { return GetValor(183, Coluna); }
    TMoeda GetAjustesConciliacao(const QString &Coluna) { return GetValor(184, Coluna); }
    TMoeda GetAjustesRecuperar(const QString &Coluna) { return GetValor(185, Coluna); }
    TMoeda GetAjustesExtraOrcamentario(const QString &Coluna) { return GetValor(186, Coluna); }
    TMoeda GetSaldoFinanceiroConciliado(const QString &Coluna) { return GetValor(187, Coluna); }
    TMoeda GetPagamentoProfissionaisMagisterio_DE() { return GetValor(108, De()); }
    TMoeda GetPagamentoProfissionaisMagisterio_DE(const QString &Coluna) { return GetValor(108, Coluna); }
    TMoeda GetPagamentoProfissionaisMagisterio_EnsinoFundamental_DE() { return GetValor(110, De()); }
    TMoeda GetPagamentoProfissionaisMagisterio_EnsinoFundamental_DE(const QString &Coluna) { return GetValor(110, Coluna); }
    // Secondary education has no formula in this edition: 0.
    TMoeda GetPagamentoProfissionaisMagisterio_EnsinoMedio_DE() { return GetValor(119, De()); }
    TMoeda GetPagamentoProfissionaisMagisterio_EnsinoMedio_DE(const QString &Coluna) { return GetValor(119, Coluna); }
    TMoeda GetPagamentoProfissionaisMagisterio_EnsinoInfantil_DE() { return GetValor(109, De()); }
    TMoeda GetPagamentoProfissionaisMagisterio_EnsinoInfantil_DE(const QString &Coluna) { return GetValor(109, Coluna); }
    TMoeda GetPagamentoProf_EnsinoInfantil_Creche_DE() { return GetValor(111, De()); }
    TMoeda GetPagamentoProf_EnsinoInfantil_Creche_DE(const QString &Coluna) { return GetValor(111, Coluna); }
    TMoeda GetPagamentoProf_EnsinoInfantil_PreEscola_DE() { return GetValor(112, De()); }
    TMoeda GetPagamentoProf_EnsinoInfantil_PreEscola_DE(const QString &Coluna) { return GetValor(112, Coluna); }
    TMoeda GetOutrasDespesas_DE() { return GetValor(113, De()); }
    TMoeda GetOutrasDespesas_DE(const QString &Coluna) { return GetValor(113, Coluna); }
    TMoeda GetOutrasDespesas_EnsinoFundamental_DE() { return GetValor(117, De()); }
    TMoeda GetOutrasDespesas_EnsinoFundamental_DE(const QString &Coluna) { return GetValor(117, Coluna); }
    TMoeda GetOutrasDespesas_EnsinoMedio_DE() { return GetValor(120, De()); }
    TMoeda GetOutrasDespesas_EnsinoMedio_DE(const QString &Coluna) { return GetValor(120, Coluna); }
    TMoeda GetOutrasDespesas_EnsinoInfantil_DE() { return GetValor(114, De()); }
    TMoeda GetOutrasDespesas_EnsinoInfantil_DE(const QString &Coluna) { return GetValor(114, Coluna); }
    TMoeda GetOutrasDespesas_EnsinoInfantil_Creche_DE() { return GetValor(115, De()); }
    TMoeda GetOutrasDespesas_EnsinoInfantil_Creche_DE(const QString &Coluna) { return GetValor(115, Coluna); }
    TMoeda GetOutrasDespesas_EnsinoInfantil_PreEscola_DE() { return GetValor(116, De()); }
    TMoeda GetOutrasDespesas_EnsinoInfantil_PreEscola_DE(const QString &Coluna) { return GetValor(116, Coluna); }
    TMoeda GetRestosPagarInscritosExercicioSemDisponibilidadeFinanceiraRecursosFUNDEB() { return GetValor(123); }
    TMoeda GetRestosPagarInscritosExercicioSemDisponibilidadeFinanceiraRecursosFUNDEB60() { return GetValor(124); }
    TMoeda GetRestosPagarInscritosExercicioSemDisponibilidadeFinanceiraRecursosFUNDEB40() { return GetValor(125); }
    // Complementary-information item "32", read directly.
    TMoeda GetRestosPagarInscritosExercicioSemDisponibilidadeFinanceiraRecursosVinculadoaoEnsino();
    TMoeda GetRestosPagarInscritosExercicioSemDisponibilidadeFinanceiraRecursosTotal();
    TMoeda GetTotalDeducoesConsideradasFinsLimiteFUNDEB() { return GetValor(123) + GetValor(126); }
    TMoeda GetTotalDespesasFinsLimite() { return GetValor(163, De()); }
    TMoeda GetMinimo60FUNDEB19_1(const QString &Coluna) { return GetValor(132, Coluna); }
    TMoeda GetMinimo60FUNDEB19_2(const QString &Coluna) { return GetValor(133, Coluna); }
    TMoeda GetMinimo60FUNDEB19_3(const QString &Coluna) { return GetValor(134, Coluna); }
    TMoeda GetMaximo40FUNDEB() { return GetValor(277); }
    TMoeda GetDespesasCusteadasSaldo_Ate_1_Trimestre() { return GetValor(136); }
    TMoeda GetRecursosRecebidosFUNDEB_ExercicioAnterior_NaoUtilizados() { return GetValor(135); }
    TMoeda GetDespesasCusteadasSuperavitFinanceiraExercicioAnteriorFUNDEB_Total() { return GetValor(127) + GetValor(128); }
    // The entity's reference figure, not a cached value.
    TMoeda GetValorSaldoAnterior() const;

protected:
    // Runs the formula of the identifier for the column.
    virtual void CalculaValor(int Id, const QString &Coluna) = 0;

    // The cache entry of (Id, Coluna), null when it was never requested.
    TValorCalculado *Entrada(int Id, const QString &Coluna);
    // The consolidated folders when set and still nodes of the tree; null
    // otherwise (logged once).
    TPasta *ConsolReceita();
    TPasta *ConsolDespesa();
    // The entity's reference data; null without an entity.
    const TDadosEnteFederado *DadosEnte() const;
    // Realised revenue and committed expense of the municipality.
    TMoeda ReceitaRealizadaMunicipio() const;
    TMoeda DespesaEmpenhadaMunicipio() const;
    // Logs a text once for the life of the service.
    void AvisaUmaVez(const QString &texto);

private:
    static QString Rr() { return QStringLiteral("RR"); }
    static QString De() { return QStringLiteral("DE"); }
    TValorCalculado &Obtem(int Id, const QString &Coluna);
    TPasta *Consolidada(TPasta *pasta, quint64 &rodadaVista, bool &valida, const QString &nome);
    void IndexaOrcamento();

    TArvore *FArvore;
    TOperadorArvore FOperadorArvore;
    std::vector<std::unique_ptr<TValorCalculado>> FLista;
    QHash<QString, int> FIndice;
    TPasta *FPastaConsolReceita = nullptr;
    TPasta *FPastaConsolDespesa = nullptr;
    quint64 FRodadaReceita = 0, FRodadaDespesa = 0;
    bool FReceitaValida = false, FDespesaValida = false;
    std::unique_ptr<IOrcamentoMunicipio> FOrcamento;
    bool FOrcamentoIndexado = false;
    QHash<QString, TMoeda> FReceitasOrcadas;
    QHash<QString, TMoeda> FDespesasOrcadas;
    const TDadosGerais *FDadosGerais = nullptr;
    QSet<QString> FAvisos;
    // Reads in progress and the round they belong to.
    int FProfundidade = 0;
    int FLotes = 0;
    quint64 FRodada = 0;
};
