/*
 * Checks how the rule controller loads a table of rule rows, runs them over a declaration tree and
 * sorts the findings into groups. A test writes its rows to a table file, loads it, registers a
 * recording check for the rules and calls Execute; the assertions then compare the recorded order
 * with the groups' contents and counters. Loading has to come before registering, because
 * RegistraFalhas walks the rows already loaded. The unavailability flag outlives a fixture, so it
 * is cleared both before and after each fixture test.
 */
#include "validation/ControleCriticas_Mun.h"

#include "common/Excecoes.h"
#include "common/Tipos.h"
#include "common/Utils.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "model/cInstituicao.h"
#include "model/cMetadadosPasta.h"
#include "model/cPasta.h"
#include "table/FonteTabela.h"
#include "table/TabelaDados.h"
#include "validation/UClsControleLeituraCriticas.h"

#include "support/declaracao/ArvoreTeste.h"
#include "support/Mensagens.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ArvoreTeste;

namespace {

// Thirteen tab-separated columns as name:type. Linha must give its fields in this same order, with
// an empty field kept as adjacent tabs, or later values land in the wrong column.
const char *const Cabecalho =
    "NUM_CRIT:i4\tNUM_COND:i4\tNUM_ANO:i4\tNUM_PERI:i4\tNOM_CRIT:string.uni(500)\tIDN_TIPO:string(1)\t"
    "VAL_MARG_ERRO:fixed(5,2)\tVAL_REFE:fixed(14,2)\tIDN_TIPO_COND:string(1)\tDES_COLU:string.uni(100)\t"
    "DES_TEST:string.uni(500)\tDES_COND:string.uni(500)\tDES_MENS_ERRO:string.uni(2000)\n";

// One rule row in the source form.
QString Linha(int crit, int cond, const QString &grupo, const QString &tipo = QStringLiteral("P"), int peri = 1,
              const QString &mensagem = QStringLiteral("Falhou."), const QString &margem = {},
              const QString &referencia = {}, const QString &titulo = {})
{
    // The three numbers fill %1 to %3, then one call fills %4 to %9 in a single pass, so a percent
    // sign inside a title or message is not expanded again. Linha(110, 1, "1") gives rule 110,
    // condition 1, year 2020, period 1, title "Crítica 110", group 1, type P and message
    // "Falhou.".
    return QStringLiteral("%1\t%2\t2020\t%3\t%4\t%5\t%6\t%7\t%8\t\t\t\t%9\n")
        .arg(crit)
        .arg(cond)
        .arg(peri)
        .arg(titulo.isEmpty() ? QStringLiteral("Crítica %1").arg(crit) : titulo, grupo, margem, referencia, tipo,
             mensagem);
}

// Writes a rule table file from its rows.
QString Tabela(const QTemporaryDir &dir, const QString &linhas)
{
    const QString arquivo = dir.filePath(QStringLiteral("ME_Criticas_Teste.xml"));
    auto t = LeFonteTabelaTexto(QString::fromUtf8(Cabecalho) + linhas, QStringLiteral("ME_Criticas_Teste"), dir.path());
    t->SaveToFile(arquivo);
    return arquivo;
}

struct TControleTeste : ::testing::Test {
    QTemporaryDir dir;
    TConfiguracaoSistema config{2020, 1, QStringLiteral("B"), QStringLiteral("M")};
    TClsControleLeituraCriticas marcas;
    TControleCriticas_Mun controle;
    TArvore arvore;
    TMetadadosPastaMemoria loja;
    // Evaluated rows in order, as rule number times 10 plus condition: 1101 is rule 110, condition
    // 1. The form is unambiguous for conditions 0 to 9.
    std::vector<int> avaliadas;

    void SetUp() override
    {
        controle.ConfiguracaoSistema = &config;
        controle.ControleLeituraCriticas = &marcas;
        arvore.ConfiguracaoSistema = &config;
        arvore.SetMetadados(&loja);
        arvore.Inicializa(2020, 1, QStringLiteral("M"));
        DeclaracaoIndisponibilidade = false;
    }
    void TearDown() override { DeclaracaoIndisponibilidade = false; }
    void Carrega(const QString &linhas) { controle.CarregaTestesCriticas(Tabela(dir, linhas)); }
    // Every rule of the table but 999 records its evaluation and fails.
    void RegistraFalhas()
    {
        for (int i = 0; i < controle.ListaTestesCriticas().Count(); ++i) {
            const int n = controle.ListaTestesCriticas().Get(i)->NumeroCritica;
            if (n == 999)
                continue;
            // A rule with several conditions is registered again for each row under the same
            // number. This adds no second call: 660 has two rows in one test and is still recorded
            // once.
            controle.Registra(n, [this](TControleCriticas &c, TCritica &critica) {
                // Recorded before the enable test, so a suppressed row still counts as evaluated.
                avaliadas.push_back(critica.Codigo * 10 + critica.NumeroCondicao);
                if (c.CriticaHabilitada(critica))
                    c.Falha(critica, {});
            });
        }
    }
    TDadosEnteFederado &Dados() { return *arvore.ConfiguracaoDeclaracao().EnteFederado->Dados; }
    void Inibe(int crit, int cond, int ano = 2020)
    {
        auto c = std::make_unique<TCriticaInibida>();
        c->Num_Crit = crit;
        c->Num_Cond = cond;
        c->Num_Ano = ano;
        Dados().CriticasInibidas->Adiciona(std::move(c));
    }
    std::vector<int> Codigos(const TGrupoCriticas &g) const
    {
        std::vector<int> r;
        for (int i = 0; i < g.Total(); ++i)
            r.push_back(g.GetCritica(i)->Codigo);
        return r;
    }
};

}  // namespace

TEST_F(TControleTeste, EightGroupsInOrder)
{
    ASSERT_EQ(controle.GruposCriticas().Total(), 8);
    EXPECT_EQ(controle.GruposCriticas().Get(0)->Nome, QStringLiteral("Dados Gerais"));
    EXPECT_EQ(controle.GruposCriticas().Get(5)->Nome, QStringLiteral("Informações Complementares"));
    EXPECT_EQ(&controle.CriticasDeclaracaoResponsabilidade(), controle.GruposCriticas().Get(7));
}

TEST_F(TControleTeste, LoadOrdersRowsAndRefusesMalformedOnes)
{
    // The rows go in out of order and come out sorted by rule, then condition: 110.1, 110.2,
    // 205.1, 205.2. The last one has type "A", which makes it a warning.
    Carrega(Linha(205, 2, "2", "A") + Linha(110, 2, "1") + Linha(205, 1, "2") + Linha(110, 1, "1"));
    const TCriticasTeste &t = controle.ListaTestesCriticas();
    ASSERT_EQ(t.Count(), 4);
    EXPECT_EQ(t.Get(0)->NumeroCritica * 10 + t.Get(0)->NumeroCondicao, 1101);
    EXPECT_EQ(t.Get(3)->NumeroCritica * 10 + t.Get(3)->NumeroCondicao, 2052);
    EXPECT_EQ(t.Get(3)->StatusCritica(), TCriticaStatus::csAviso);

    struct Caso {
        QString linhas;
        const char *parte;
    };
    // Type letters are case-sensitive, and the group must be an existing number. The last case
    // puts a good row before one without a rule number, so one bad row must discard the good one
    // too.
    const Caso casos[] = {
        {Linha(110, 1, "1", "p"), "tipo da condição \"p\""},
        {Linha(110, 1, "1", ""), "tipo da condição \"\""},
        {Linha(110, 1, "x"), "grupo \"x\" não é um número"},
        {Linha(110, 1, ""), "grupo \"\" não é um número"},
        {Linha(110, 1, "9"), "grupo 9 não existe"},
        {Linha(110, 1, "1") + QStringLiteral("\t1\t2020\t1\tSem número\t1\t\t\tP\t\t\t\t\n"), "ausente"},
    };
    for (const Caso &c : casos) {
        TControleCriticas_Mun outro;
        outro.ConfiguracaoSistema = &config;
        QTemporaryDir d;
        const QString arquivo = Tabela(d, c.linhas);
        // The streamed message is built only when the expectation fails, by loading the same file
        // a second time.
        EXPECT_TRUE(MensagemDe([&] { outro.CarregaTestesCriticas(arquivo); }).contains(QString::fromUtf8(c.parte)))
            << MensagemDe([&] { outro.CarregaTestesCriticas(arquivo); }).toStdString();
        EXPECT_EQ(outro.ListaTestesCriticas().Count(), 0) << "nothing is kept from a refused table";
    }
}

TEST_F(TControleTeste, RunWalksGroupsAndEvaluatesRule660Last)
{
    // Group 9 after a row of group 4 stays in "Despesas"; two rows of 660:
    // only the later one, after every other row.
    Carrega(Linha(110, 1, "1") + Linha(500, 1, "4") + Linha(520, 1, "9", "A") + Linha(660, 1, "5")
            + Linha(660, 2, "5") + Linha(700, 1, "6") + Linha(999, 1, "8"));
    RegistraFalhas();
    ASSERT_TRUE(controle.Execute(&arvore, nullptr));
    // 520 asks for group 9 but is recorded between 500 and 700, and 660.2 comes after 700 although
    // its number is lower. 999 has no check and leaves no entry.
    EXPECT_EQ(avaliadas, (std::vector<int>{1101, 5001, 5201, 7001, 6602}));
    EXPECT_EQ(Codigos(controle.CriticasDespesas()), (std::vector<int>{500, 520}));
    EXPECT_EQ(Codigos(controle.CriticasValoresCalculados()), (std::vector<int>{660}));
    // A rule without a check stays undefined.
    ASSERT_EQ(controle.CriticasDeclaracaoResponsabilidade().Total(), 1);
    EXPECT_EQ(controle.CriticasDeclaracaoResponsabilidade().GetCritica(0)->Status, TCriticaStatus::csIndefined);
    // Pending are 110, 500, 660 and 700; the warning is 520. The undefined 999 enters neither
    // count.
    EXPECT_EQ(controle.GruposCriticas().Pendentes(), 4);
    EXPECT_EQ(controle.GruposCriticas().Avisos(), 1);
    const TCritica &c = *controle.CriticasDadosGerais().GetCritica(0);
    EXPECT_TRUE(c.Clicavel);
    EXPECT_EQ(c.Titulo, QStringLiteral("Crítica 110"));
    EXPECT_EQ(c.Texto, QStringLiteral("Falhou."));

    // A second run starts from empty groups.
    avaliadas.clear();
    ASSERT_TRUE(controle.Execute(&arvore, nullptr));
    EXPECT_EQ(controle.CriticasDespesas().Total(), 2);
}

TEST_F(TControleTeste, UnavailabilityEvaluatesOnlyItsRules)
{
    Carrega(Linha(110, 1, "1") + Linha(127, 1, "1") + Linha(175, 1, "1") + Linha(205, 1, "2") + Linha(660, 1, "5"));
    RegistraFalhas();
    DeclaracaoIndisponibilidade = true;
    controle.Execute(&arvore, nullptr);
    // 127 and 205 are skipped, and a skipped rule leaves no finding either: the next line sees 110
    // and 175 alone.
    EXPECT_EQ(avaliadas, (std::vector<int>{1101, 1751, 6601}));
    EXPECT_EQ(Codigos(controle.CriticasDadosGerais()), (std::vector<int>{110, 175}));
}

TEST_F(TControleTeste, CancelStillEvaluatesEveryRow)
{
    Carrega(Linha(110, 1, "1") + Linha(113, 1, "1") + Linha(115, 1, "1"));
    RegistraFalhas();
    // The run calls this hook while it works. The interruption changes the result to false but
    // does not cut the walk short.
    controle.ProcessaMensagens = [this] { controle.Interrompe(); };
    EXPECT_FALSE(controle.Execute(&arvore, nullptr));
    EXPECT_EQ(avaliadas.size(), 3u);
    // The next run starts uninterrupted.
    controle.ProcessaMensagens = nullptr;
    EXPECT_TRUE(controle.Execute(&arvore, nullptr));
}

TEST_F(TControleTeste, ARunCannotStartInsideAnother)
{
    Carrega(Linha(110, 1, "1"));
    bool recusada = false;
    // The inner call throws EErro, which is caught inside the check so that the outer run can
    // finish and clear its running state.
    controle.Registra(110, [&](TControleCriticas &c, TCritica &) {
        try {
            c.Execute(&arvore, nullptr);
        } catch (const EErro &) {
            recusada = true;
        }
    });
    controle.Execute(&arvore, nullptr);
    EXPECT_TRUE(recusada);
    EXPECT_FALSE(controle.EmExecucao());
}

TEST_F(TControleTeste, EnableTestSuppressionsAndPeriods)
{
    // Rows of 501 to 507 stay for every period; the run evaluates only the
    // configured period's row.
    Carrega(Linha(503, 1, "4", "P", 1) + Linha(503, 1, "4", "P", 2) + Linha(530, 1, "4") + Linha(530, 2, "4")
            + Linha(110, 1, "1"));
    RegistraFalhas();
    Inibe(110, 1);
    Inibe(530, 1, 2018);
    TEnteFederado &ente = *arvore.ConfiguracaoDeclaracao().EnteFederado;
    for (int i = 0; i < Dados().CriticasInibidas->Count(); ++i) {
        Dados().CriticasInibidas->GetCriticaInibida(i)->UF = ente.Cod_UF;
        Dados().CriticasInibidas->GetCriticaInibida(i)->CodMuni = ente.Cod_Muni;
    }
    controle.Execute(&arvore, nullptr);
    const TGrupoCriticas &d = controle.CriticasDespesas();
    // Two rows of 503 and two of 530: the row of another period is still listed, ok and without
    // text.
    ASSERT_EQ(d.Total(), 4);
    EXPECT_EQ(d.GetCritica(0)->Status, TCriticaStatus::csPendente);  // 503, period 1
    EXPECT_EQ(d.GetCritica(1)->Status, TCriticaStatus::csOk);        // 503, period 2
    EXPECT_TRUE(d.GetCritica(1)->Texto.isEmpty());
    EXPECT_EQ(d.GetCritica(2)->Status, TCriticaStatus::csInibida);  // 530.1 suppressed in 2018
    EXPECT_EQ(d.GetCritica(3)->Status, TCriticaStatus::csPendente);
    EXPECT_EQ(controle.CriticasDadosGerais().GetCritica(0)->Status, TCriticaStatus::csInibida);
    // 110.1 and 530.1; the year of an entry, 2018 for the second, makes no difference here.
    EXPECT_EQ(controle.GruposCriticas().Inibidas(), 2);
}

TEST(ControleCriticas, SubstituiParametrosNeverReadsPastItsValues)
{
    EXPECT_EQ(TControleCriticas::SubstituiParametros(QStringLiteral("De %d a %d"), {"2021", "2020"}),
              QStringLiteral("De 2021 a 2020"));
    // Both values are used up by the two %d, so the later %a stays as written.
    EXPECT_EQ(TControleCriticas::SubstituiParametros(QStringLiteral("%d, %d e 10%a mais"), {"1", "2"}),
              QStringLiteral("1, 2 e 10%a mais"));
    // A percent sign before a space or at the end is no placeholder, even with a value still
    // unused.
    EXPECT_EQ(TControleCriticas::SubstituiParametros(QStringLiteral("100% e %"), {"x"}), QStringLiteral("100% e %"));
    EXPECT_EQ(TControleCriticas::SubstituiParametros(QStringLiteral("%é"), {"x"}), QStringLiteral("%é"));
}

TEST(ControleCriticas, ExactProductComparison)
{
    // 100,0001 x 0,5 = 50,00005 needs five decimals, so the unrounded product must be compared.
    // The result is 1, 0 or -1 as the product is above, equal to or below the third argument.
    const TMoeda b = *TMoeda::Le(u"100,0001");
    const TMoeda m = *TMoeda::Le(u"0,5");
    EXPECT_EQ(ComparaProduto(b, m, *TMoeda::Le(u"50")), 1);
    EXPECT_EQ(ComparaProduto(b, m, *TMoeda::Le(u"50,0001")), -1);  // 50,00005 < 50,0001
    EXPECT_EQ(ComparaProduto(b, TMoeda::DeInteiro(2), *TMoeda::Le(u"200,0002")), 0);
    // The product of two such values does not fit in 64 bits, so the comparison needs a wider
    // intermediate result.
    const TMoeda grande = TMoeda::DeUnidades(INT64_MAX);
    EXPECT_EQ(ComparaProduto(grande, grande, grande), 1);
}
