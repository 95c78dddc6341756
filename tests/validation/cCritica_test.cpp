/*
 * Checks the finding classes without a tree or a controller. Findings go into groups and groups
 * into a list that sums their counts, while one shared register, keyed by rule and condition,
 * holds the read marks, so it is declared first and outlives the findings that point to it. The
 * remaining tests cover the rule rows: which placeholder a stored message gets, which status a
 * row's letter means, and how rows are looked up. The last one covers how values are put into a
 * message template.
 */
#include "validation/cCritica.h"

#include "validation/UClsControleLeituraCriticas.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TCritica> Critica(TClsControleLeituraCriticas *marcas, int codigo, int condicao, TCriticaStatus status)
{
    auto c = std::make_unique<TCritica>(marcas);
    c->Codigo = codigo;
    c->NumeroCondicao = condicao;
    c->Status = status;
    return c;
}

}  // namespace

TEST(cCritica, CountsAndUnreadFailures)
{
    TClsControleLeituraCriticas marcas;
    TGrupoCriticas a(QStringLiteral("Dados Gerais")), b(QStringLiteral("Receitas"));
    TGruposCriticas grupos;
    grupos.Adiciona(&a);
    grupos.Adiciona(&b);
    // The five findings carry five different statuses, so each total below can be traced to one of
    // them.
    a.Adiciona(Critica(&marcas, 110, 1, TCriticaStatus::csPendente));
    a.Adiciona(Critica(&marcas, 110, 2, TCriticaStatus::csOk));
    a.Adiciona(Critica(&marcas, 113, 1, TCriticaStatus::csInibida));
    b.Adiciona(Critica(&marcas, 205, 1, TCriticaStatus::csAviso));
    b.Adiciona(Critica(&marcas, 205, 2, TCriticaStatus::csIndefined));
    EXPECT_EQ(grupos.Total(), 2);
    EXPECT_EQ(grupos.Pendentes(), 1);
    EXPECT_EQ(grupos.Avisos(), 1);
    EXPECT_EQ(grupos.Inibidas(), 1);
    // The two unread ones are the pending 110.1 and the warning 205.1.
    EXPECT_EQ(grupos.NaoLidas(), 2);

    // Read marks never count for ok, suppressed or undefined findings; a mark
    // is shared by every finding of the same rule and condition.
    for (int i = 0; i < a.Total(); ++i)
        a.GetCritica(i)->SetStatusLeitura(TCriticaStatusLeitura::cslLida);
    // Every finding of group a was marked, so only 205.1 in group b is still unread.
    EXPECT_EQ(grupos.NaoLidas(), 1);
    // This finding joins no group and was never marked itself; it reads as marked only because the
    // register already holds 110.1.
    auto outra = Critica(&marcas, 110, 1, TCriticaStatus::csPendente);
    EXPECT_EQ(outra->StatusLeitura(), TCriticaStatusLeitura::cslLida);
    a.GetCritica(0)->SetStatusLeitura(TCriticaStatusLeitura::cslNaoLida);
    EXPECT_EQ(outra->StatusLeitura(), TCriticaStatusLeitura::cslNaoLida);

    // Group a has indexes 0 to 2, so -1 and 3 are the nearest ones outside; both give null instead
    // of failing.
    EXPECT_EQ(a.GetCritica(-1), nullptr);
    EXPECT_EQ(a.GetCritica(3), nullptr);
    EXPECT_EQ(grupos.Get(2), nullptr);
    a.Limpa();
    EXPECT_EQ(a.Total(), 0);
}

TEST(cCritica, ReadMarksKeepTextOrderWithoutRepeats)
{
    TClsControleLeituraCriticas marcas;
    marcas.AtualizarStatus(110, 1, true);
    EXPECT_EQ(marcas.StringParaArmazenamento(), QStringLiteral("110.1\r\n"));
    // The input has a repeated entry, a line ended by a bare \n and entries out of order. Text
    // order puts 110.10 before 110.2, where numeric order would do the opposite.
    marcas.SetStringParaArmazenamento(QStringLiteral("110.1\r\n110.1\r\n530.0\n110.10\r\n110.2\r\n"));
    EXPECT_EQ(marcas.StringParaArmazenamento(), QStringLiteral("110.1\r\n110.10\r\n110.2\r\n530.0\r\n"));
    EXPECT_TRUE(marcas.CriticaLida(530, 0));
    marcas.AtualizarStatus(530, 0, false);
    // Clearing a mark that was never set changes nothing: four distinct marks were loaded and only
    // 530.0 is removed, which leaves three.
    marcas.AtualizarStatus(999, 9, false);
    EXPECT_FALSE(marcas.CriticaLida(530, 0));
    EXPECT_EQ(marcas.Count(), 3);
}

TEST(cCritica, PlaceholderOfEachRule)
{
    struct Caso {
        int critica, condicao;
        const char *armazenado, *esperado;
    };
    // The rule, and for some rules the condition, decides the replacement. 530 turns %p into %d
    // for condition 1 but leaves it for condition 2, and 514.3 gets %s while 515.3 keeps its text.
    // Case matters too: 900 replaces a capital %P, which 600 leaves alone.
    const Caso casos[] = {
        {900, 1, "Falta %P no mês", "Falta %s no mês"},
        {600, 1, "Falta %P no mês", "Falta %P no mês"},
        {172, 1, "Ano %p", "Ano %d"},
        {501, 1, "Valor %p", "Valor %d"},
        {530, 1, "Valor %p", "Valor %d"},
        {530, 2, "Valor %p", "Valor %p"},
        {760, 1, "Valor %p", "Valor %d"},
        {760, 2, "Valor %p", "Valor %p"},
        {127, 1, "Campos: %p.", "Campos: %s."},
        {387, 1, "%p e %p", "%s e %s"},
        {514, 3, "%p", "%s"},
        {515, 3, "%p", "%p"},
    };
    for (const Caso &c : casos) {
        TCriticaTeste t(c.critica, c.condicao);
        t.MensagemErroArmazenada = QString::fromUtf8(c.armazenado);
        t.NomeCriticaArmazenado = QStringLiteral("Título %P");
        EXPECT_EQ(t.DescricaoMensagemErro(), QString::fromUtf8(c.esperado)) << c.critica << "." << c.condicao;
        // The title does not follow the rule: its %P becomes %d in every row.
        EXPECT_EQ(t.NomeCritica(), QStringLiteral("Título %d"));
    }
    TCriticaTeste p(1, 1), a(1, 1), x(1, 1);
    p.IdentificadorTipoCondicao = QStringLiteral("P");
    a.IdentificadorTipoCondicao = QStringLiteral("A");
    // The letter is compared with case, so a small p is not pending and falls through to ok.
    x.IdentificadorTipoCondicao = QStringLiteral("p");
    EXPECT_EQ(p.StatusCritica(), TCriticaStatus::csPendente);
    EXPECT_EQ(a.StatusCritica(), TCriticaStatus::csAviso);
    EXPECT_EQ(x.StatusCritica(), TCriticaStatus::csOk);
}

TEST(cCritica, RowLookupsTakeTheFirstLoaded)
{
    TCriticasTeste testes;
    // Both rows have the key 503.1 and differ only in period, so a lookup without the period has
    // to choose between them.
    for (int peri : {1, 2}) {
        auto t = std::make_unique<TCriticaTeste>(503, 1);
        t->NumPeri = peri;
        testes.Adiciona(std::move(t));
    }
    EXPECT_EQ(testes.GetTeste(503, 1), testes.Get(0));
    EXPECT_EQ(testes.GetTestePeriodo(503, 1, 2), testes.Get(1));
    // An unknown period gives null; it does not fall back to another row of the same rule.
    EXPECT_EQ(testes.GetTestePeriodo(503, 1, 3), nullptr);
    EXPECT_FALSE(testes.ExisteCriticaCondicao(503, 2));
    EXPECT_EQ(testes.Get(2), nullptr);
}

TEST(cCritica, HostileTemplatesFormatDeterministically)
{
    struct Caso {
        const char *modelo;
        QStringList valores;
        const char *esperado;
    };
    // %s and %d, in either case, take the values in order; a marker left without a value stays as
    // written and spare values are dropped. Other conversions stay and use up nothing, so in
    // "Largura %5.2f %s" the v goes to %s. A doubled %% becomes one % and the letter after it is
    // plain text, so "%%s literal" gives "%s literal".
    const Caso casos[] = {
        {"Faltam %s.", {"Nome, CPF"}, "Faltam Nome, CPF."},
        {"De %d a %d", {"2021", "2020"}, "De 2021 a 2020"},
        {"Só %s", {}, "Só %s"},
        {"%s e %s e %s", {"a"}, "a e %s e %s"},
        {"Sem marcador", {"a", "b"}, "Sem marcador"},
        {"10% do total", {"x"}, "10% do total"},
        {"100%% aplicado", {}, "100% aplicado"},
        {"Ponteiro %p e %n e %x", {"1", "2"}, "Ponteiro %p e %n e %x"},
        {"Largura %5.2f %s", {"v"}, "Largura %5.2f v"},
        {"Fim %", {"v"}, "Fim %"},
        {"%S maiúsculo %D", {"a", "1"}, "a maiúsculo 1"},
        {"%%s literal", {"v"}, "%s literal"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FormataMensagem(QString::fromUtf8(c.modelo), c.valores), QString::fromUtf8(c.esperado)) << c.modelo;
}
