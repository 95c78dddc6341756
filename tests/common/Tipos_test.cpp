/*
 * Checks the shared declaration types: period arithmetic, default configurations, and the lists
 * that hold suppressions, line releases, schools, categories, accounts and filters. Entries are
 * built as unique_ptr, filled field by field and moved into a list, which from then on is queried
 * by index, key or code. Lookups by code answer a miss with a blank item, while lookups by index
 * answer with a null pointer. The tests share no state beyond the Inibicao helper, but within a
 * test the order matters, because expected indexes follow from earlier insertions.
 */
#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Tipos.h"

#include <gtest/gtest.h>

TEST(Tipos, AnoPeriodoPorTipo)
{
    struct Caso {
        const char *tipo;
        int periodo;
        bool ultimo;
        std::vector<int> meses;
        const char *descricao;
    };
    // Bimester p covers months 2p-1 and 2p, so period 3 gives 5 and 6. Period 7 is out of range:
    // its months become zeros and it is not the last period, yet the description is still
    // composed. An unknown type gives no months and only the year in the text.
    const Caso casos[] = {
        {"B", 1, false, {1, 2}, "1º Bimestre/2020"},
        {"B", 3, false, {5, 6}, "3º Bimestre/2020"},
        {"B", 6, true, {11, 12}, "6º Bimestre/2020"},
        {"B", 7, false, {0, 0}, "7º Bimestre/2020"},
        {"A", 1, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "Anual/2020"},
        {"S", 1, false, {1, 2, 3, 4, 5, 6}, "2020 Semestral"},
        {"S", 2, true, {7, 8, 9, 10, 11, 12}, "2020 Semestral"},
        {"X", 1, false, {}, "2020 "},
    };
    for (const auto &c : casos) {
        const TAnoPeriodo p(2020, c.periodo, QString::fromUtf8(c.tipo));
        EXPECT_EQ(p.Ano(), 2020);
        EXPECT_EQ(p.Periodo(), c.periodo);
        EXPECT_EQ(p.UltimoPeriodoAno, c.ultimo) << c.tipo << c.periodo;
        EXPECT_EQ(p.ListaMesesPeriodo, c.meses) << c.tipo << c.periodo;
        EXPECT_EQ(p.DescricaoAnoPeriodo(), QString::fromUtf8(c.descricao)) << c.tipo << c.periodo;
    }
}

TEST(Tipos, ConfiguracoesNovas)
{
    // The third argument is the period type used for the description; the fourth feeds both Tipo()
    // and Declaracao.
    const TConfiguracaoSistema s(2020, 1, u"B"_qs, u"M"_qs);
    EXPECT_EQ(s.Tipo(), "M");
    EXPECT_EQ(s.Declaracao, "M");
    // ASSERT ends the test here, so a null AnoPeriodo is never dereferenced below.
    ASSERT_TRUE(s.AnoPeriodo);
    EXPECT_EQ(s.AnoPeriodo->DescricaoAnoPeriodo(), "1º Bimestre/2020");

    const TConfiguracaoDeclaracao d;
    EXPECT_EQ(d.TipoDeclaracao, TTipoDeclaracao::tdDeclaracaoDados);
    EXPECT_FALSE(d.BalancoConsolidado);
    EXPECT_FALSE(d.InstituicaoAdministracaoIndireta);
    EXPECT_EQ(d.Checksum, (TChecksum{0, 0}));
    EXPECT_TRUE(d.Arquivo.isEmpty());
    EXPECT_TRUE(d.EmailEnvioRecibo.isEmpty());
    ASSERT_TRUE(d.EnteFederado);
    ASSERT_TRUE(d.EnteFederado->Dados);
    EXPECT_EQ(d.EnteFederado->Dados->CriticasInibidas->Count(), 0);
    EXPECT_EQ(d.ListaCriticasRemuneracao, nullptr);
    EXPECT_EQ(d.ConsolidadoAnterior.size(), 36u);

    // Valid indexes are 1 to 46. Index 0 and index 47 throw instead of reaching outside the
    // storage.
    TValorIndicadores v;
    v[46].Valor = TMoeda::DeInteiro(3);
    v[1].Cod_Exib = u"1.1"_qs;
    EXPECT_EQ(v[46].Valor, TMoeda::DeInteiro(3));
    EXPECT_THROW(v[0], std::out_of_range);
    EXPECT_THROW(v[47], std::out_of_range);
}

TEST(Tipos, CriticasRemuneracaoGuardaCopias)
{
    TCriticaRemuneracao a, b;
    b.NumeroCritica = 900;
    TCriticasRemuneracao l;
    l.Adiciona(a);
    l.Adiciona(b);
    // Changing b after insertion must not reach the list: the stored entry still holds 900.
    b.NumeroCritica = 1;
    EXPECT_EQ(l.Total(), 2);
    ASSERT_NE(l.Get(1), nullptr);
    EXPECT_EQ(l.Get(1)->NumeroCritica, 900);
    // Positions just before the first entry and just past the last give null, not an exception.
    EXPECT_EQ(l.Get(-1), nullptr);
    EXPECT_EQ(l.Get(l.Total()), nullptr);
    l.Limpa();
    EXPECT_EQ(l.Total(), 0);
}

namespace {
// Returns an owning pointer ready to be moved into a list. The defaults keep the year, period and
// place equal between calls, so a test varies just the field it is about.
std::unique_ptr<TCriticaInibida> Inibicao(int crit, int cond, int ano = 2020, int peri = 1, int uf = 35, int muni = 1)
{
    auto c = std::make_unique<TCriticaInibida>();
    c->Num_Crit = crit;
    c->Num_Cond = cond;
    c->Num_Ano = ano;
    c->Num_Peri = peri;
    c->UF = uf;
    c->CodMuni = muni;
    return c;
}
}  // namespace

TEST(Tipos, CriticasInibidas)
{
    TListaCriticaInibida l;
    // Adiciona returns the index of the new entry, or -1 when an equal one is already there; the
    // refused entry leaves Count unchanged.
    EXPECT_EQ(l.Adiciona(Inibicao(100, 2)), 0);
    EXPECT_EQ(l.Adiciona(Inibicao(100, 2)), -1);
    EXPECT_EQ(l.Count(), 1);
    EXPECT_EQ(l.Adiciona(Inibicao(100, 2, 2020, 2)), 1);  // another period
    // Number 530 is exempt from the duplicate check: the same pair enters twice, at indexes 2 and
    // 3.
    EXPECT_EQ(l.Adiciona(Inibicao(530, 1)), 2);
    EXPECT_EQ(l.Adiciona(Inibicao(530, 1)), 3);
    // Insertion at 0 shifts the other entries up by one. A position past the end is brought back
    // to it, so 99 becomes 5 when five entries exist.
    EXPECT_EQ(l.Insere(0, Inibicao(200, 1, 2018)), 0);
    EXPECT_EQ(l.Insere(99, Inibicao(201, 1, 2021)), 5);
    EXPECT_EQ(l.Count(), 6);
    EXPECT_EQ(l.Chave(0), "200-1");
    EXPECT_EQ(l.GetCriticaInibida(1)->AOwner, &l);

    EXPECT_TRUE(l.Inibida(100, 2));
    EXPECT_FALSE(l.Inibida(100, 3));
    // "Some earlier year" needs a stored year below the one given: 2018 counts for 2020, 2021 does
    // not. The municipality must match too.
    EXPECT_TRUE(l.InibidaAlgumAnoAnterior(200, 1, 2020, 35, 1));
    EXPECT_FALSE(l.InibidaAlgumAnoAnterior(201, 1, 2020, 35, 1));
    EXPECT_FALSE(l.InibidaAlgumAnoAnterior(200, 1, 2020, 35, 2));
    // Despite its name this one compares the year for equality: an entry of 2018 answers to 2018
    // and not to 2020.
    EXPECT_TRUE(l.InibidaAnoAnterior(200, 1, 2018, 35, 1));
    EXPECT_FALSE(l.InibidaAnoAnterior(200, 1, 2020, 35, 1));

    TListaCriticaInibida uma;
    uma.Adiciona(Inibicao(1, 1));
    uma.Exclui(0);
    EXPECT_EQ(uma.Count(), 0);
    EXPECT_EQ(uma.GetCriticaInibida(0), nullptr);
    l.Limpa();
    EXPECT_EQ(l.Count(), 0);
}

TEST(Tipos, DesbloqueioLinha)
{
    TListaDesbloqueioLinha l;
    auto d = std::make_unique<TDesbloqueioLinha>();
    d->CodPast = 1;
    d->CodItem = 2;
    d->NuOrdem = 3;
    d->NumNive = 4;
    d->CodItemPai = 5;
    d->CodExib = u"1.1.1"_qs;
    d->Valor = ConverteTextoValor(u"1234,5"_qs);
    d->Num_Ano = 2019;
    d->UF = 35;
    d->CodMuni = 7;
    EXPECT_EQ(l.Adiciona(std::move(d)), 0);
    // The key ends with the value as plain text: decimal comma, no thousand separator and no
    // padding zeros.
    EXPECT_EQ(l.Chave(0), "1-2-3-4-5-1.1.1-1234,5");
    EXPECT_EQ(l.GetDesbloqueioLinha(0)->AOwner, &l);
    const TMoeda v = ConverteTextoValor(u"1234,5"_qs);
    EXPECT_TRUE(l.Desbloqueio(1, 2, 3, 4, 5, u"1.1.1"_qs, v));
    // One unit is a ten-thousandth, and even that difference prevents a match.
    EXPECT_FALSE(l.Desbloqueio(1, 2, 3, 4, 5, u"1.1.1"_qs, v + TMoeda::DeUnidades(1)));
    // The display code is compared whole, so a code that merely begins with the stored one is not
    // released.
    EXPECT_FALSE(l.Desbloqueio(1, 2, 3, 4, 5, u"1.1.10"_qs, v));
    // Here the year must equal the stored 2019; the next variant wants a stored year below the
    // argument, so 2020 finds it and 2018 does not.
    EXPECT_TRUE(l.DesbloqueioAnoAnterior(1, 2, 3, 4, 5, 2019, 35, 7, u"1.1.1"_qs, v));
    EXPECT_FALSE(l.DesbloqueioAnoAnterior(1, 2, 3, 4, 5, 2020, 35, 7, u"1.1.1"_qs, v));
    EXPECT_TRUE(l.DesbloqueioAlgumAnoAnterior(1, 2, 3, 4, 5, 2020, 35, 7, u"1.1.1"_qs, v));
    EXPECT_FALSE(l.DesbloqueioAlgumAnoAnterior(1, 2, 3, 4, 5, 2018, 35, 7, u"1.1.1"_qs, v));
}

TEST(Tipos, BuscasPorCodigoDevolvemItemVazioForaDaLista)
{
    TListaEscolas escolas;
    auto e = std::make_unique<TEscola>();
    e->id = 35000011;
    e->Nome = u"EMEF Centro"_qs;
    escolas.Adiciona(std::move(e));
    EXPECT_EQ(escolas.Chave(0), "35000011-EMEF Centro");
    EXPECT_EQ(escolas.GetEscola(u"35000011"_qs).Nome, "EMEF Centro");
    // An empty code and an unknown one both give a blank school. The blank is not added to the
    // list, as Count shows afterwards.
    for (const QString &codigo : {QString(), u"123"_qs}) {
        const TEscola &vazia = escolas.GetEscola(codigo);
        EXPECT_EQ(vazia.id, 0);
        EXPECT_TRUE(vazia.Nome.isEmpty());
    }
    EXPECT_EQ(escolas.Count(), 1);
    // A code that is not a number raises a conversion error instead of giving the blank school.
    EXPECT_THROW(escolas.GetEscola(u"12a"_qs), EConversao);

    TListaCategoria categorias;
    auto c = std::make_unique<TCategoria>();
    c->id = 2;
    c->descricao = u"Professor"_qs;
    categorias.Adiciona(std::move(c));
    EXPECT_EQ(categorias.GetCategoria(u"2"_qs).descricao, "Professor");
    EXPECT_EQ(categorias.GetCategoria(u"3"_qs).id, 0);

    TListaContaVinculada contas;
    auto k = std::make_unique<TContaVinculada>();
    k->contaSTN = u"1.1.1"_qs;
    k->CodItem = 9;
    contas.Adiciona(std::move(k));
    EXPECT_EQ(contas.GetContaVinculada(u"1.1.1"_qs).CodItem, 9);
    // Account codes match by exact text; the trailing space is enough to miss.
    EXPECT_EQ(contas.GetContaVinculada(u"1.1.1 "_qs).CodItem, 0);

    TListaFiltroMatriz filtros;
    auto f = std::make_unique<TFiltrosMatriz>();
    f->numero = 4;
    f->Tipo = u"C"_qs;
    f->informacao = u"19"_qs;
    filtros.Adiciona(std::move(f));
    EXPECT_EQ(filtros.Chave(0), "4-C");
    EXPECT_TRUE(filtros.ExisteFiltro(4));
    EXPECT_FALSE(filtros.ExisteFiltro(5));
    // This lookup ignores the type and matches on number and information; GetFiltroMatriz also
    // requires the type, so "D" misses.
    EXPECT_EQ(filtros.GetContaContabil(4, u"19"_qs).Tipo, "C");
    EXPECT_EQ(filtros.GetFiltroMatriz(4, u"D"_qs, u"19"_qs).numero, 0);
    EXPECT_EQ(filtros.Count(), 1);
}

TEST(Tipos, DadosDoEnteLiberamSuasListas)
{
    // A new list replaces (and frees) the old; destroying the data frees all of them.
    TEnteFederado ente;
    ente.Dados->CriticasInibidas->Adiciona(Inibicao(1, 1));
    auto nova = std::make_unique<TListaCriticaInibida>();
    nova->Adiciona(Inibicao(2, 1));
    ente.Dados->CriticasInibidas = std::move(nova);
    EXPECT_FALSE(ente.Dados->CriticasInibidas->Inibida(1, 1));
    EXPECT_TRUE(ente.Dados->CriticasInibidas->Inibida(2, 1));
    EXPECT_EQ(ente.Dados->ReciboAnterior, 0);
    EXPECT_TRUE(ente.Dados->Populacao.EhZero());
}
