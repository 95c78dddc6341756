/*
 * Fills the item list of the municipal FUNDEB statement entirely in the constructor, one named
 * item per printed cell. The tree behind the computed values gives the place, the period and the
 * closing column, and that column is passed to the expense getters that depend on a phase. Most
 * numbers go straight from a getter to an item; 8.1 to 9.2 are worked out here from amounts
 * already read for items 1 to 6.
 */
#include "reports/RelDemonstrativoFundebMunicipal.h"

#include "common/Tipos.h"
#include "computed/ValoresCalculados.h"
#include "model/DeclaracaoResponsabilidade.h"
#include "model/cArvore.h"
#include "reports/ContextoRelatorio.h"
#include "reports/RREO_Anexo_X_Mun.h"

TItensRREO_FUNDEB_Mun::TItensRREO_FUNDEB_Mun(TValoresCalculados &V, const TDadosDeclaracaoResponsabilidade &D,
                                             const QString &, bool)
{
    // The tree pointer is dereferenced at once, so the computed values must already have a tree.
    const TContextoRelatorio c = TContextoRelatorio::DaArvore(*V.Arvore());
    const QString fecha = c.ColunaFechamento;
    const QString fb = QStringLiteral("FB");
    // Lives until the constructor ends, so its scope covers every getter call below.
    const TValoresCalculados::TLote lote(V);
    auto linha = [&](const char *nome, TMoeda valor) { AdicionaLinhaValor(QString::fromLatin1(nome), QString(), valor); };

    AdicionaItem(QStringLiteral("uf"), QString(), c.Sig_UF, TMoeda());
    AdicionaItem(QStringLiteral("municipio"), QString(), c.Nom_Muni, TMoeda());
    // Any closing column other than "DE" takes the second caption. The same column goes to the
    // phase getters, which keeps the caption in step with the figures.
    AdicionaLinhaTexto(QStringLiteral("tipo"),
                       fecha == u"DE" ? QStringLiteral("DESPESA EMPENHADA") : QStringLiteral("DESPESA LIQUIDADA"));
    AdicionaItem(QStringLiteral("ano"), QString(),
                 QStringLiteral("  ") + (c.AnoPeriodo->Tipo == u"A" ? QString::number(c.Num_Ano)
                                                                   : c.AnoPeriodo->DescricaoAnoPeriodo()),
                 TMoeda());

    // Kept in locals because each amount is printed as its own item and used again in 8.1 to 9.2;
    // both uses therefore show the same number.
    const TMoeda receitas = V.GetReceitasRecebidasFUNDEB_RR();
    const TMoeda magisterio = V.GetPagamentoProfissionaisMagisterio_DE(fecha);
    const TMoeda outras = V.GetOutrasDespesas_DE(fecha);
    const TMoeda restos60 = V.GetRestosPagarInscritosExercicioSemDisponibilidadeFinanceiraRecursosFUNDEB60();
    const TMoeda restos40 = V.GetRestosPagarInscritosExercicioSemDisponibilidadeFinanceiraRecursosFUNDEB40();
    const TMoeda superavit60 = V.GetDespesasCusteadasSuperavitFinanceiraExercicioAnteriorFUNDEB_60();
    const TMoeda superavit40 = V.GetDespesasCusteadasSuperavitFinanceiraExercicioAnteriorFUNDEB_40();
    linha("1", receitas);
    linha("1.1", V.GetTransferenciasRecursosFUNDEB_RR());
    linha("1.2", V.GetComplementacaoUniaoFUNDEB_RR());
    linha("1.3", V.GetReceitaAplicacaoFinanceiraRecursosFUNDEB_RR());
    linha("2", magisterio);
    linha("2.1", V.GetPagamentoProfissionaisMagisterio_EnsinoFundamental_DE(fecha));
    linha("2.2", V.GetPagamentoProfissionaisMagisterio_EnsinoInfantil_DE(fecha));
    linha("3", outras);
    linha("3.1", V.GetOutrasDespesas_EnsinoFundamental_DE(fecha));
    linha("3.2", V.GetOutrasDespesas_EnsinoInfantil_DE(fecha));
    linha("3.2.1", V.GetOutrasDespesas_EnsinoInfantil_Creche_DE(fecha));
    linha("3.2.2", V.GetOutrasDespesas_EnsinoInfantil_PreEscola_DE(fecha));
    linha("4", V.GetTotalDespesasFUNDEB_DE(fecha));
    linha("5", V.GetRestosPagarInscritosExercicioSemDisponibilidadeFinanceiraRecursosFUNDEB());
    linha("5.1", restos60);
    linha("5.2", restos40);
    linha("6", V.GetDespesasCusteadasSuperavitFinanceiraExercicioAnteriorFUNDEB_Total());
    linha("6.1", superavit60);
    linha("6.2", superavit40);
    linha("7", V.GetTotalDeducoesConsideradasFinsLimiteFUNDEB());
    // 8.1 and 9.1 split the same receipts in the proportion 6000 to 4000, so changing one factor
    // calls for the matching change in the other.
    linha("8.1", receitas * TMoeda::DeUnidades(6000));
    // Item 2 less items 5.1 and 6.1: 700 with 50 and 20 to deduct gives 630. Nothing holds the
    // result at zero, so larger deductions print a negative amount.
    linha("8.2", magisterio - restos60 - superavit60);
    linha("9.1", receitas * TMoeda::DeUnidades(4000));
    // The same deduction for item 3, with items 5.2 and 6.2: 300 less 30 and 10 gives 260.
    linha("9.2", outras - restos40 - superavit40);
    linha("10", V.GetMinimo60FUNDEB19_1(fecha));
    linha("11", V.GetMinimo60FUNDEB19_2(fecha));
    linha("12", V.GetSaldoFinanceiro31DezembroExercicioAnterior(fb));
    // The year that belongs to the opening balance of item 12: 2009 when the context's year is
    // 2010.
    AdicionaItem(QStringLiteral("12_ANO"), QString(), QString::number(c.Num_Ano - 1), TMoeda());
    linha("13", V.GetIngressoRecursosBimestre(fb));
    linha("14", V.GetPagamentosEfetuadosBimestre(fb));
    linha("14.1", V.GetPagamentosEfetuadosBimestreCreche(fb));
    linha("14.2", V.GetPagamentosEfetuadosBimestrePreEscola(fb));
    linha("15", V.GetReceitaAplicacaoFinanceiraRecursosBimestre(fb));
    linha("16", V.GetSaldoFinanceiroExercicioAtual(fb));
    linha("17", V.GetAjustes(fb));
    linha("17.1", V.GetAjustesRetencoes(fb));
    linha("17.2", V.GetAjustesConciliacao(fb));
    linha("17.3", V.GetAjustesRecuperar(fb));
    linha("17.4", V.GetAjustesExtraOrcamentario(fb));
    linha("18", V.GetSaldoFinanceiroConciliado(fb));
    AdicionaItem(QStringLiteral("Rodape"), QString(), TextoRodape(D.NotaRodapeFUNDEB()), TMoeda());
}
