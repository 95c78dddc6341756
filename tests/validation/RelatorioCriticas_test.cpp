/*
 * Checks how findings become a printed report and how staff-pay findings become a CSV file. The
 * fixture puts findings into the controller's groups; MontaDadosRelCriticas turns these into
 * report data, GeraRelatorioCriticas into pages, and the PDF is read back as text to see what
 * reached the paper. The PDF tests need the GUI application to exist before they draw. The CSV
 * tests do without the fixture and go from file name to single row to whole file, ending with
 * writes that fail.
 */
#include "validation/RelatorioCriticas.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Tipos.h"
#include "validation/ControleCriticas.h"
#include "validation/ResultadoCriticas.h"
#include "validation/UClsControleLeituraCriticas.h"

#include "support/DiscoCheio.h"
#include "support/LeituraPdf.h"
#include "support/Mensagens.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/AplicacaoGui.h"

namespace {

// The PDF tests ask for this first, because Qt needs a QGuiApplication before fonts and text can
// be used.
bool Aplicacao() { return GaranteAplicacaoGui("orvak_validation_tests"); }

// The findings are built with a pointer to `marcas`. Members are destroyed in reverse order of
// declaration, so `controle`, whose groups receive the findings, goes before `marcas`; keep the
// two in this order.
struct TGruposTeste : ::testing::Test {
    TClsControleLeituraCriticas marcas;
    TControleCriticas controle;

    // The reference is taken before the unique_ptr is moved and stays good afterwards, since the
    // move hands over ownership and leaves the finding where it is on the heap. Without a text,
    // rule 500 condition 1 gets "Texto da regra 500.1".
    TCritica &Adiciona(TGrupoCriticas &g, int codigo, int condicao, TCriticaStatus status, const QString &texto = {})
    {
        auto c = std::make_unique<TCritica>(&marcas);
        c->Codigo = codigo;
        c->NumeroCondicao = condicao;
        c->Status = status;
        c->Titulo = QStringLiteral("Regra %1").arg(codigo);
        c->Texto = texto.isEmpty() ? QStringLiteral("Texto da regra %1.%2").arg(codigo).arg(condicao) : texto;
        TCritica &r = *c;
        g.Adiciona(std::move(c));
        return r;
    }
    // Every word of the report's PDF, page by page.
    std::vector<QString> TextoPaginas(const TRelatorio &r)
    {
        EXPECT_TRUE(Aplicacao());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("criticas.pdf"));
        r.SalvaPdf(pdf);
        // Has one entry per page the report claims, so a page on which no word was found shows up
        // as an empty string instead of shifting the later ones.
        std::vector<QString> paginas(std::size_t(r.PageCount()));
        // Page numbers start at 1 and the vector at 0. The blank added after a word lets the tests
        // search for phrases of several words.
        for (const TPalavraPdf &p : PalavrasPdf(pdf))
            if (p.Pagina >= 1 && p.Pagina <= int(paginas.size()))
                paginas[std::size_t(p.Pagina - 1)] += p.Texto + u' ';
        return paginas;
    }
};

}  // namespace

TEST_F(TGruposTeste, PeriodRuleTurnsPendingOutsideGeneralDataIntoWarnings)
{
    // Of the two pending findings, the one in general data keeps its status and the expense one
    // depends on the period. Outside the last period it becomes a warning: one change, 1 pending
    // and 2 warnings. In the last period nothing changes: 2 pending and 1 warning.
    for (bool ultimo : {false, true}) {
        Adiciona(controle.CriticasDadosGerais(), 110, 1, TCriticaStatus::csPendente);
        Adiciona(controle.CriticasDespesas(), 500, 1, TCriticaStatus::csPendente);
        Adiciona(controle.CriticasDespesas(), 501, 1, TCriticaStatus::csInibida);
        Adiciona(controle.CriticasDeclaracaoResponsabilidade(), 800, 1, TCriticaStatus::csAviso);
        EXPECT_EQ(AplicaRegraUltimoPeriodo(controle, ultimo), ultimo ? 0 : 1);
        const TResumoCriticas r = ResumoDasCriticas(controle.GruposCriticas());
        EXPECT_EQ(r.Pendentes, ultimo ? 2 : 1) << ultimo;
        EXPECT_EQ(r.Avisos, ultimo ? 1 : 2) << ultimo;
        EXPECT_EQ(r.Inibidas, 1);
        EXPECT_EQ(controle.CriticasDadosGerais().GetCritica(0)->Status, TCriticaStatus::csPendente);
        EXPECT_EQ(controle.CriticasDespesas().GetCritica(1)->Status, TCriticaStatus::csInibida);
        // Both rounds use the same controller, so its groups are emptied here. Otherwise the
        // second round would count the first round's findings too, and GetCritica(0) would return
        // an old one.
        for (int g = 1; g <= 8; ++g)
            controle.Grupo(g)->Limpa();
    }
}

TEST_F(TGruposTeste, ReportListsOnlyGroupsAndFindingsThatBlockOrWarn)
{
    // Puts a finding of each status into the expense group, so the listing has something to leave
    // out: of these five, just 500.1 and 503.1 may appear.
    Adiciona(controle.CriticasDespesas(), 500, 1, TCriticaStatus::csPendente);
    Adiciona(controle.CriticasDespesas(), 500, 2, TCriticaStatus::csOk);
    Adiciona(controle.CriticasDespesas(), 501, 1, TCriticaStatus::csInibida);
    Adiciona(controle.CriticasDespesas(), 502, 0, TCriticaStatus::csIndefined);
    Adiciona(controle.CriticasDespesas(), 503, 1, TCriticaStatus::csAviso);
    Adiciona(controle.CriticasReceitas(), 205, 1, TCriticaStatus::csOk);
    Adiciona(controle.CriticasDeclaracaoResponsabilidade(), 800, 0, TCriticaStatus::csAviso);
    const TDadosRelCriticas d =
        MontaDadosRelCriticas(controle.GruposCriticas(), QStringLiteral("Sabará"), QStringLiteral("MG"), 2020);
    EXPECT_EQ(d.Exercicio, QStringLiteral("Orvak 2020"));
    EXPECT_EQ(d.TotalPendencias, 1);
    // The two warnings are 503.1 and 800.0. The suppressed finding below is counted in its total
    // although it is not listed.
    EXPECT_EQ(d.TotalAvisos, 2);
    EXPECT_EQ(d.TotalInibidas, 1);
    // The revenue group holds nothing but an ok finding, so it drops out and leaves two groups.
    ASSERT_EQ(d.Grupos.size(), 2u);
    EXPECT_EQ(d.Grupos[0].Nome, QStringLiteral("Despesas"));
    ASSERT_EQ(d.Grupos[0].Itens.size(), 2u);
    EXPECT_EQ(d.Grupos[0].Itens[0].CodigoNome, QStringLiteral("500.1 - Regra 500"));
    EXPECT_EQ(d.Grupos[0].Itens[0].Status, QStringLiteral("Pendente"));
    EXPECT_EQ(d.Grupos[0].Itens[1].CodigoNome, QStringLiteral("503.1 - Regra 503"));
    EXPECT_EQ(d.Grupos[0].Itens[1].Status, QStringLiteral("Aviso"));
    // The last group ends the report normally; the report keeps ".0".
    EXPECT_EQ(d.Grupos[1].Nome, QStringLiteral("Declaração de Responsabilidade"));
    EXPECT_EQ(d.Grupos[1].Itens[0].CodigoNome, QStringLiteral("800.0 - Regra 800"));
    EXPECT_EQ(TextoStatusCritica(TCriticaStatus::csInibida), QStringLiteral("Inibida"));
    EXPECT_EQ(TextoStatusCritica(TCriticaStatus::csIndefined), QStringLiteral("Não avaliada"));
    // QString treats a null and an empty string as equal, so either result would pass.
    EXPECT_EQ(TextoStatusCritica(TCriticaStatus::csOk), QString());
}

TEST_F(TGruposTeste, ReportPdfShowsGroupsTotalsAndFindings)
{
    ASSERT_TRUE(Aplicacao());
    Adiciona(controle.CriticasDadosGerais(), 110, 1, TCriticaStatus::csPendente, QStringLiteral("Informe o CPF."));
    Adiciona(controle.CriticasDespesas(), 500, 1, TCriticaStatus::csAviso, QStringLiteral("Despesa zerada."));
    Adiciona(controle.CriticasDespesas(), 500, 2, TCriticaStatus::csOk, QStringLiteral("Nunca impresso."));
    const TRelatorio r = GeraRelatorioCriticas(
        MontaDadosRelCriticas(controle.GruposCriticas(), QStringLiteral("Sabará"), QStringLiteral("MG"), 2020));
    EXPECT_EQ(r.Titulo(), QStringLiteral("Relatório de Críticas do Orvak"));
    // A copy to look at, when ORVAK_CAPTURAS names a folder.
    if (const QString pasta = qEnvironmentVariable("ORVAK_CAPTURAS"); !pasta.isEmpty())
        r.SalvaPdf(pasta + QStringLiteral("/relatorio_criticas.pdf"));
    // Two groups with one listed finding apiece take two pages, so a group starts on a page of its
    // own even when the one before it has room left.
    ASSERT_EQ(r.PageCount(), 2);
    const auto paginas = TextoPaginas(r);
    ASSERT_EQ(paginas.size(), 2u);
    // The totals cover the whole report and not just this page: the one warning belongs to the
    // expense group, which is printed on page 2.
    for (const char *t : {"UF: MG", "Município: Sabará", "Orvak 2020", "transmissão: 1", "Avisos: 1",
                          "Inibidas: 0", "Dados Gerais", "110.1 - Regra 110", "Status: Pendente", "Informe o CPF.",
                          "Página: 1"})
        EXPECT_TRUE(paginas[0].contains(QString::fromUtf8(t))) << t << " | " << paginas[0].toStdString();
    for (const char *t : {"Despesas", "500.1 - Regra 500", "Status: Aviso", "Despesa zerada.", "Página: 2"})
        EXPECT_TRUE(paginas[1].contains(QString::fromUtf8(t))) << t << " | " << paginas[1].toStdString();
    // The ok finding has the same rule number as the printed warning, so findings must be filtered
    // one by one and not by rule.
    EXPECT_FALSE(paginas[1].contains(QStringLiteral("Nunca"))) << paginas[1].toStdString();
}

TEST_F(TGruposTeste, LongGroupGoesOnToMorePagesWithItsHeader)
{
    ASSERT_TRUE(Aplicacao());
    // The sentence has 43 characters with its final blank, so a finding carries 860 and the thirty
    // together 25,800, which cannot fit on two pages.
    const QString longo = QStringLiteral("Uma linha comprida de explicação da regra. ").repeated(20);
    for (int i = 1; i <= 30; ++i)
        Adiciona(controle.CriticasDespesas(), 500, i, TCriticaStatus::csPendente, longo);
    const TRelatorio r = GeraRelatorioCriticas(
        MontaDadosRelCriticas(controle.GruposCriticas(), QStringLiteral("Sabará"), QStringLiteral("MG"), 2020));
    ASSERT_GT(r.PageCount(), 2);
    const auto paginas = TextoPaginas(r);
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("Despesas"))) << p;
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("Página: %1").arg(p + 1))) << p;
    }
    // The last finding has to be on the last page; a group cut off at a page break would lose it.
    EXPECT_TRUE(paginas.back().contains(QStringLiteral("500.30 - Regra 500")));
}

TEST(RelatorioCriticas, CsvFileNameKeepsCsvInAnyCase)
{
    // An ending of "csv" in any case is kept as typed and another ending is replaced by ".CSV".
    // Just the last one counts, so "lista.2020.txt" becomes "lista.2020.CSV". A dot in a folder's
    // name or at the start of the file name does not begin an ending, so there ".CSV" is added.
    const struct {
        const char *escolhido;
        const char *gravado;
    } casos[] = {
        {"/tmp/a/lista.csv", "/tmp/a/lista.csv"},   {"/tmp/a/lista.CsV", "/tmp/a/lista.CsV"},
        {"/tmp/a/lista.txt", "/tmp/a/lista.CSV"},   {"/tmp/a/lista", "/tmp/a/lista.CSV"},
        {"/tmp/a.b/lista", "/tmp/a.b/lista.CSV"},   {"/tmp/a/lista.2020.txt", "/tmp/a/lista.2020.CSV"},
        {"/tmp/a/.oculto", "/tmp/a/.oculto.CSV"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NomeArquivoExportacaoCsv(QString::fromUtf8(c.escolhido)), QString::fromUtf8(c.gravado)) << c.escolhido;
}

TEST(RelatorioCriticas, CsvQuotesFieldsThatWouldBreakTheRow)
{
    // Accents, dots and hyphens do not call for quotes.
    EXPECT_EQ(LinhaCsv({QStringLiteral("900.5"), QStringLiteral("Março"), QStringLiteral("123.456.789-09"),
                        QStringLiteral("José")}),
              QStringLiteral("900.5;Março;123.456.789-09;José"));
    // A semicolon, a quote or a line break puts the field in quotes, and inner quotes are doubled.
    // The empty last field adds nothing after its separator, which is why the row ends in a
    // semicolon.
    EXPECT_EQ(LinhaCsv({QStringLiteral("a;b"), QStringLiteral("di \"x\""), QStringLiteral("l1\r\nl2"), {}}),
              QStringLiteral("\"a;b\";\"di \"\"x\"\"\";\"l1\r\nl2\";"));
}

TEST(RelatorioCriticas, ExportWritesOneLinePerFindingInTheCodePage)
{
    TCriticasRemuneracao lista;
    // The three findings differ in condition (5, 6, 7) and in the CPF's last digit, so a swapped
    // or repeated row would show. The second name has a semicolon to force quoting in a real file.
    for (int i = 0; i < 3; ++i) {
        TCriticaRemuneracao c;
        c.NumeroCritica = 900;
        c.NumeroCondicao = 5 + i;
        c.Mes = QStringLiteral("Março");
        c.CPF = QStringLiteral("1234567890%1").arg(i);
        c.Nome = i == 1 ? QStringLiteral("Ana; da Silva") : QStringLiteral("João Conceição");
        lista.Adiciona(c);
    }
    const auto linhas = LinhasCriticasRemuneracao(lista);
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[1][0], QStringLiteral("900.6"));
    EXPECT_EQ(linhas[0][2], FormataCPF(QStringLiteral("12345678900")));

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("lista.csv"));
    ExportaCriticasRemuneracao(arquivo, lista);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dados = f.readAll();
    // The arg call with three values fills the places in one pass, so text inside a value is not
    // taken for another place mark. The row break also follows the last row.
    EXPECT_EQ(dados, ParaCodePage(QStringLiteral("900.5;Março;%1;João Conceição\r\n900.6;Março;%2;\"Ana; da Silva\"\r\n"
                                                 "900.7;Março;%3;João Conceição\r\n")
                                      .arg(linhas[0][2], linhas[1][2], linhas[2][2])));
    // The comparison above uses the program's own conversion on the expected side, so this byte
    // checks the encoding independently. UTF-8 would store the letter as the two bytes C3 A7.
    EXPECT_TRUE(dados.contains(char(0xE7)));  // "ç" in Windows-1252

    // A write that fails half-way (a full disk): an error, the old file untouched.
    {
        // The inner block ends the full-disk condition before the next case, which must fail for
        // its own reason.
        TDiscoCheio cheio(64);
        ASSERT_TRUE(cheio.Ativo());
        EXPECT_TRUE(MensagemDe([&] { ExportaCriticasRemuneracao(arquivo, lista); })
                        .startsWith(QStringLiteral("Não foi possível gravar o arquivo")));
    }
    // The folder "falta" is not created, so the file cannot be opened; the user gets the same
    // message as for a full disk.
    EXPECT_TRUE(MensagemDe([&] { ExportaCriticasRemuneracao(dir.filePath(QStringLiteral("falta/x.csv")), lista); })
                    .startsWith(QStringLiteral("Não foi possível gravar o arquivo")));
    // Reads through a new QFile and expects the bytes of the first export, so the failed write
    // neither emptied nor shortened the existing file.
    QFile g(arquivo);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), dados);
}
