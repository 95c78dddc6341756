#pragma once

#include "common/Excecoes.h"
#include "common/Moeda.h"
#include "common/Tipos.h"
#include "validation/cCritica.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class TArvore;
class TPasta;
class TValoresCalculados;
class TConfiguracaoSistema;
class TDadosDeclaracao;
class TDadosResponsavel;
class TDadosEnteFederado;
class TCentralDados;
class TRemuneracaoProfissional;
class TClsControleLeituraCriticas;
enum class TCampoDadosGerais;

// Ends a verification without results (the previous period's declaration a
// check needs is missing); the caller shows the message.
class EVerificacaoInterrompida : public EErro {
public:
    using EErro::EErro;
};

// The validation controller: the rule table, the eight groups of findings and
// a verification run over them. Each rule number is evaluated by the check
// registered for it; the checks use the readers and shared operations below.
class TControleCriticas {
public:
    using TVerificacao = std::function<void(TControleCriticas &, TCritica &)>;
    static constexpr int NumeroGrupos = 8;
    static const std::array<const char *, NumeroGrupos> NomesGrupos;

    TControleCriticas();
    virtual ~TControleCriticas();
    TControleCriticas(const TControleCriticas &) = delete;
    TControleCriticas &operator=(const TControleCriticas &) = delete;

    bool Interrompida() const { return FInterrompida; }
    // Asks the run under way to report itself interrupted.
    void Interrompe() { FInterrompida = true; }
    bool EmExecucao() const { return FEmExecucao; }

    // The tree and computed values of the current run (not owned).
    TArvore *Arvore() const { return FArvore; }
    TValoresCalculados *ValoresCalculados() const { return FValoresCalculados; }

    TGruposCriticas &GruposCriticas() { return FGruposCriticas; }
    const TGruposCriticas &GruposCriticas() const { return FGruposCriticas; }
    // Group by IDN_TIPO (1 to 8); nullptr outside.
    TGrupoCriticas *Grupo(int idnTipo) const;
    TGrupoCriticas &CriticasDadosGerais() const { return *FGrupos[0]; }
    TGrupoCriticas &CriticasReceitas() const { return *FGrupos[1]; }
    TGrupoCriticas &CriticasDuplicatas() const { return *FGrupos[2]; }
    TGrupoCriticas &CriticasDespesas() const { return *FGrupos[3]; }
    TGrupoCriticas &CriticasValoresCalculados() const { return *FGrupos[4]; }
    TGrupoCriticas &CriticasInformacoesComplementares() const { return *FGrupos[5]; }
    TGrupoCriticas &CriticasDemonstrativoFuncaoEducacao() const { return *FGrupos[6]; }
    TGrupoCriticas &CriticasDeclaracaoResponsabilidade() const { return *FGrupos[7]; }

    // Not owned; set by the main window.
    TConfiguracaoSistema *ConfiguracaoSistema = nullptr;
    TClsControleLeituraCriticas *ControleLeituraCriticas = nullptr;
    // The data objects of the entry frames and the staff pay the checks read.
    TDadosDeclaracao *DadosDeclaracao = nullptr;
    TCentralDados *CentralDados = nullptr;
    // Called after each row so the window can repaint and take Cancel.
    std::function<void()> ProcessaMensagens;

    TCriticasTeste &ListaTestesCriticas() { return FTestes; }
    const TCriticasTeste &ListaTestesCriticas() const { return FTestes; }
    TCriticasRemuneracao &ListaCriticasRemuneracao() { return FCriticasRemuneracao; }

    // Looked up in the tree at each read.
    TPasta *PastaConsolidadaReceita() const;
    TPasta *PastaConsolidadaDespesa() const;

    // Read by rule 540.
    QString ContaEspecifica;
    QString ContaGeral;

    // Appends the rows of the rule table file. A row whose kind, group or
    // numbers are malformed refuses the whole table, naming the row.
    void CarregaTestesCriticas(const QString &ArquivoTestesCriticas);

    // Binds the run's tree and values, clears the previous findings; the base
    // evaluates nothing and returns false.
    virtual bool Execute(TArvore *Arvore, TValoresCalculados *ValoresCalculados);

    void Registra(int NumeroCritica, TVerificacao Verificacao);
    // Runs the check registered for the finding's rule; none leaves it undefined.
    void Verifica(TCritica &Critica);
    bool TemVerificacao(int NumeroCritica) const { return FVerificacoes.contains(NumeroCritica); }

    // Readers.
    static TMoeda ObtemValorDaConta(const TPasta *Pasta, const QString &Coluna, const QString &Conta);
    static TMoeda ObtemValorDoAcumulador(const TPasta *Pasta, const QString &Coluna, int CodAcum);
    struct TValoresDespesa {
        TMoeda DE, DL, DP;
    };
    static TValoresDespesa ObtemValoresDespesaConta(const QString &Conta, const TPasta *Pasta);
    // Each "%" and ASCII letter takes the next value; with no value left it stays.
    static QString SubstituiParametros(const QString &Texto, const QStringList &Valores);

    // Lookups of the checks.
    TCriticaTeste *ObtemTeste(int NumeroCritica, int NumeroCondicao) const;
    TCriticaTeste *ObtemTestePeriodo(int NumeroCritica, int NumeroCondicao, int NumPeri) const;
    QString ObtemNomeCritica(int NumeroCritica) const;
    // "DE" in the year's last period, else "DL".
    QString ObtemColunaDespesa() const;
    int PeriodoConfigurado() const;
    // The configured year (the tree's without a configuration).
    int AnoConfigurado() const;
    bool CriticaHabilitada(TCritica &Critica) const;
    void AdicionaCriticaRemuneracao(const TCriticaTeste &Teste, const TRemuneracaoProfissional &Profissional);
    void ExecutaCritica(const TCriticaTeste &Teste, TGrupoCriticas &Grupo);

    // The failure fill: the row's message (formatted with `valores` when
    // given), its status and the target.
    void Falha(TCritica &Critica, const TTarget &Alvo);
    void Falha(TCritica &Critica, const TTarget &Alvo, const QStringList &valores);
    // The row's margin and reference value (0 without a row).
    TMoeda Margem(const TCritica &Critica) const;
    TMoeda Referencia(const TCritica &Critica) const;

    // The declaration's reference data; nullptr when not loaded.
    const TDadosEnteFederado *DadosEnte() const;
    int Cod_UF() const;
    // Targets.
    TTarget AlvoDadosGerais(TCampoDadosGerais Campo, int Responsavel = -1) const;
    // Entry folders ("E") of group 3 of a side, in tree order.
    bool EhPastaEntradaGrupo3(int indice, const QString &despRece) const;
    // The node after the direct part of the tree: the indirect-administration
    // node, or the end of the tree without one.
    int FimParteDireta() const;
    // Each revenue entry folder of group 3 of the indirect part, with the name
    // of the institution it belongs to, until `f` answers false.
    void ParaCadaReceitaIndireta(const std::function<bool(TPasta *, const QString &)> &f) const;
    TPasta *PrimeiraPastaEntradaFolha(const QString &despRece) const;
    // An account code through the display mask of entry folders.
    static QString CodigoFormatado(const QString &conta);

    // Shared operations of the numbered checks.
    void VerificaValorMinimoInformado(TCritica &Critica, TCampoDadosGerais ValorA, TCampoDadosGerais ValorB);
    void VerificaTotalInformadoDespesa(TCritica &Critica, int Ano, TCampoDadosGerais Valor, const QString &Coluna);
    void VerificaValoresInformadosIguais(TCritica &Critica, TCampoDadosGerais ValorA, TCampoDadosGerais ValorB);
    void VerificaPrevisaoReceita(TCritica &Critica, int Ano, const QString &Coluna);
    void VerificaContaReceitaInformada(TCritica &Critica, const QString &Conta);
    void VerificaRelacaoContasReceita(TCritica &Critica, const QString &Coluna, const QString &ContaA,
                                      const QString &ContaB);
    void VerificaReceitaDiferencaContas(TCritica &Critica, const QString &Conta, const QStringList &ContasA,
                                        const QStringList &ContasB, const QString &Coluna);
    void VerificaReceitaReferencia(TCritica &Critica, const QStringList &Contas, TMoeda Valor, const QString &Coluna);
    void VerificaDespesaAdministracaoDireta(TCritica &Critica, const QString &Conta, TMoeda Valor);
    void VerificaContasReceitaIndevidas(TCritica &Critica, const QString &Coluna);
    void VerificaDuplicidadeReceitaIndireta(TCritica &Critica, const QString &Conta, const QString &ContaB,
                                            const QString &Coluna, int Ano);
    void VerificaDespesaPorHabitante(TCritica &Critica, const QString &Coluna, int Numero);
    // Rules 110 to 117: the person of a general-data person field.
    void VerificaResponsavel(TCritica &Critica, TCampoDadosGerais Responsavel);
    void VerificaDadosResponsavel(const TDadosResponsavel &Responsavel, int IndiceResponsavel, TCritica &Critica);

    static const QStringList ContasReceitaIndevidas;
    static const QStringList ContasPrevisaoReceita205;

protected:
    void IniciaExecucao(TArvore *arvore, TValoresCalculados *valores);
    void MarcaExecucao(bool emExecucao) { FEmExecucao = emExecucao; }

private:
    void Falha(TCritica &Critica, const TTarget &Alvo, const QStringList *valores);

private:
    TMoeda ValorGeral(TCampoDadosGerais campo) const;

    bool FInterrompida = false;
    bool FEmExecucao = false;
    TArvore *FArvore = nullptr;
    TValoresCalculados *FValoresCalculados = nullptr;
    TGruposCriticas FGruposCriticas;
    std::array<std::unique_ptr<TGrupoCriticas>, NumeroGrupos> FGrupos;
    TCriticasTeste FTestes;
    TCriticasRemuneracao FCriticasRemuneracao;
    QHash<int, TVerificacao> FVerificacoes;
};

// Exact comparisons of a product of two money values with a third: the
// product keeps its eight decimals.
int ComparaProduto(TMoeda a, TMoeda b, TMoeda c);
