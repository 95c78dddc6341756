/*
 * Runs three imports against in-memory or temporary data: accounting balances from a
 * semicolon-separated matrix, school staff from a census file, and control packages installed into
 * the metadata store. The fixture builds a tree with one revenue and one expense folder, plus the
 * entity's filters, account links and staff category, which the imports use to decide where each
 * line goes. Each test writes its input to a temporary folder, calls the import and compares the
 * return value, the stored data and the recorded messages. Refused input must leave the earlier
 * data as it was.
 */
#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Tipos.h"
#include "files/ImportacaoCenso.h"
#include "files/ImportacaoMatrizSaldos.h"
#include "files/InstalacaoArquivoControle.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "model/cPasta.h"
#include "model/cRemuneracaoProfissional.h"
#include "package/GravacaoArquivo.h"
#include "store/DataGeral.h"
#include "store/Metadados.h"
#include "support/declaracao/ArvoreTeste.h"
#include "support/LojaTeste.h"
#include "support/ZipTeste.h"
#include "table/TabelaDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ArvoreTeste;

namespace {

// Lets expected amounts be written with a point: "100.75" becomes "100,75" before the conversion,
// which is given a decimal comma.
TMoeda V(const char *t) { return ConverteTextoValor(QString::fromLatin1(t).replace(u'.', u',')); }

// Truncates the file, so a test can reuse one path for several contents. The file is closed when f
// goes out of scope, before the import opens it. A failed ASSERT leaves just this helper, and the
// calling test goes on.
void Escreve(const QString &arquivo, const QStringList &linhas)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString &l : linhas)
        f.write(l.toUtf8() + "\r\n");
}

// A revenue folder (1) with items "11", "12" and "13" (13 not linked to the
// matrix) and the columns "RR" and "RO"; an expense folder (2).
TMetadadosPastaMemoria Loja()
{
    TMetadadosPastaMemoria m;
    m.AdicionaPasta(Pasta("D", 1, 2, 1, "E", QStringLiteral("Receitas"), QStringLiteral("R")));
    m.AdicionaPasta(Pasta("D", 2, 2, 2, "E", QStringLiteral("Despesas")));
    // Cells are addressed by column and then row, both from zero and in the order given here: item
    // "11" is row 0, "12" row 1 and "13" row 2, while "RR" is column 0 and "RO" column 1.
    Item(m, 1, 101, QStringLiteral("11"), 1, 0, 0, QStringLiteral("Impostos"));
    Item(m, 1, 102, QStringLiteral("12"), 2, 0, 0, QStringLiteral("Taxas"));
    Item(m, 1, 103, QStringLiteral("13"), 3, 0, 0, QStringLiteral("Outras"));
    m.AdicionaColuna({2020, 1, 1, QStringLiteral("Realizada"), 1, QStringLiteral("RR")});
    m.AdicionaColuna({2020, 1, 2, QStringLiteral("Orçada"), 2, QStringLiteral("RO")});
    Item(m, 2, 201, QStringLiteral("3"), 1, 0, 0);
    m.AdicionaColuna({2020, 2, 1, QStringLiteral("Empenhada"), 1, QStringLiteral("DE")});
    return m;
}

// Accounts "62120000" go to column "RR"; pair 1 must be the funding source
// "FR"/"100" when it is given; natures "111250010" and "111250020" are
// linked to items "11" and "12".
struct ImportacoesTest : ::testing::Test {
    // The tree keeps working with the address of this store, so the store is declared first and
    // destroyed after it.
    TMetadadosPastaMemoria loja = Loja();
    TArvore arvore;
    TEnteFederado ente;
    // Period 1 of kind "B" covers two months: the tests accept matrix headers for 2020-01 and
    // 2020-02, and refuse 2020-03. The census import fills months 1 and 2 for the same reason.
    TAnoPeriodo periodo{2020, 1, QStringLiteral("B")};
    QTemporaryDir dir;
    TInteracaoGravada interacao;
    TInteracaoInstalada instalada{interacao};
    TPasta *receita = nullptr;

    void SetUp() override
    {
        // The metadata source is set before the tree is initialized and its folders are built,
        // because the folder looked up below comes from that store.
        arvore.SetMetadados(&loja);
        arvore.Inicializa(2020, 1, QStringLiteral("M"));
        arvore.InicializaPastas();
        receita = arvore.GetPasta(arvore.IndexOfCodPast(1));
        // A fatal failure in SetUp makes the test body be skipped, so no test goes on to use a
        // null folder pointer.
        ASSERT_TRUE(receita);
        receita->CarregaListasPlanilha();
        ente.Cod_UF = 35;
        ente.Sig_UF = QStringLiteral("SP");
        ente.Cod_Muni = 350760;
        if (!ente.Dados)
            ente.Dados = std::make_unique<TDadosEnteFederado>();
        // Fresh, empty lists replace whatever the entity held, so the filters and links added
        // below are the complete set the matrix import sees.
        ente.Dados->ListaFiltrosMatriz = std::make_unique<TListaFiltroMatriz>();
        ente.Dados->ListaContasVinculadas = std::make_unique<TListaContaVinculada>();
        // The filter holds the first eight digits of the ten-digit accounts in the test lines:
        // 6212000001 falls under 62120000, while 6213000001 does not.
        Filtro(0, QStringLiteral("RR"), QStringLiteral("62120000"));
        Filtro(1, QStringLiteral("FR"), QStringLiteral("100"));
        Vincula(QStringLiteral("111250010"), QStringLiteral("11"));
        Vincula(QStringLiteral("111250020"), QStringLiteral("12"));
        ente.Dados->ListaTipoCategoria = std::make_unique<TListaTipoCategoria>();
        auto t = std::make_unique<TTipoCategoria>();
        // The census lines name the category "Magistério" in words; the import must find it here
        // by description and store this id.
        t->id = 2;
        t->descricao = QStringLiteral("Magistério");
        ente.Dados->ListaTipoCategoria->Insere(0, std::move(t));
    }
    // Appends at the end of the list, which takes over ownership of the filter. The number tells
    // which part of a line is compared: 0 for the account, 1 for the first value and type pair.
    void Filtro(int n, const QString &tipo, const QString &info)
    {
        auto f = std::make_unique<TFiltrosMatriz>();
        f->numero = n;
        f->Tipo = tipo;
        f->informacao = info;
        ente.Dados->ListaFiltrosMatriz->Insere(ente.Dados->ListaFiltrosMatriz->Count(), std::move(f));
    }
    void Vincula(const QString &natureza, const QString &codExib)
    {
        auto c = std::make_unique<TContaVinculada>();
        c->contaSTN = natureza;
        c->CodExib = codExib;
        ente.Dados->ListaContasVinculadas->Insere(ente.Dados->ListaContasVinculadas->Count(), std::move(c));
    }
    // A matrix data line: account, funding source, nature, amount, kind.
    static QString Linha(const QString &conta, const QString &fonte, const QString &natureza, const QString &valor,
                         const QString &tipo = QStringLiteral("ending_balance"))
    {
        // Sixteen fields: the account, then value and type pairs (source with "FR", "x" with "PO",
        // nature with "NR"), six empty fields for three unused pairs, and last the amount, the
        // balance kind and the letter "C". The amount is therefore field 14; a shift of the empty
        // fields would move it.
        return QStringList{conta, fonte, QStringLiteral("FR"), QStringLiteral("x"), QStringLiteral("PO"), natureza,
                           QStringLiteral("NR"), {}, {}, {}, {}, {}, {}, valor, tipo, QStringLiteral("C")}
            .join(u';');
    }
    QString Matriz() const { return dir.filePath(QStringLiteral("msc.csv")); }
};

// Three of the six lines count: 100.50 and 0.25 add up to 100.75 in item "11" although another
// line stands between them, and 20 goes to item "12" with no funding source given. The three 999
// lines each fail one condition: balance kind, account or source. The result 2 is the number of
// filled cells, not of accepted lines.
TEST_F(ImportacoesTest, MatrixAddsRunsOfEndingBalancesIntoTheRevenueSheet)
{
    // This cell is in the "RO" column of the unlinked item, which no matrix line can reach, so
    // finding it empty later can come from the clearing alone.
    receita->SetItemValue(1, 2, QStringLiteral("5"));
    Escreve(Matriz(), {QStringLiteral("350760EX;2020-02"),
                       Linha("6212000001", "100", "111250010", "100.50"),
                       Linha("6212000001", "", "111250020", "20"),
                       Linha("6212000001", "100", "111250010", "0.25"),
                       Linha("6212000001", "100", "111250010", "999", "beginning_balance"),
                       Linha("6213000001", "100", "111250010", "999"),
                       Linha("6212000001", "200", "111250010", "999")});
    EXPECT_EQ(ImportaMatrizSaldos(Matriz(), arvore, ente, periodo), 2);
    EXPECT_EQ(receita->GetItemValue(0, 0), V("100.75"));
    EXPECT_EQ(receita->GetItemValue(0, 1), V("20"));
    // The sheet was cleared before the import.
    EXPECT_EQ(receita->GetItemValue(1, 2), TMoeda());
    EXPECT_TRUE(interacao.Textos().last().startsWith(QStringLiteral("Arquivo importado com sucesso")));
}

TEST_F(ImportacoesTest, RefusedMatrixLeavesTheSheetUntouched)
{
    struct TCaso {
        const char *Nome;
        QStringList Linhas;
        // Left empty when the full wording is not pinned down; then just the beginning of the
        // message is compared.
        QString Mensagem;
    };
    const QString boa = Linha("6212000001", "100", "111250010", "10");
    const TCaso casos[] = {
        {"outro município", {QStringLiteral("310620EX;2020-02"), boa},
         QStringLiteral("arquivo selecionado não pertence ao município da declaração.")},
        {"outro ano", {QStringLiteral("350760EX;2019-02"), boa},
         QStringLiteral("arquivo selecionado não pertence período da declaração.")},
        {"outro bimestre", {QStringLiteral("350760EX;2020-03"), boa},
         QStringLiteral("arquivo selecionado não pertence período da declaração.")},
        {"valor ilegível", {QStringLiteral("350760EX;2020-01"), boa, Linha("6212000001", "100", "111250010", "1x2"), boa},
         QStringLiteral("O arquivo não foi importado: a linha 3 tem um valor que não é numérico (\"1x2\", conta "
                        "111250010).")},
        {"linha curta", {QStringLiteral("350760EX;2020-01"), boa, QStringLiteral("6212000001;100;FR"), boa},
         QStringLiteral("O arquivo não foi importado: a linha 3 não tem os campos da matriz de saldos contábeis.")},
        {"valor negativo", {QStringLiteral("350760EX;2020-01"), boa, Linha("6212000001", "100", "111250020", "-3")},
         {}},
    };
    for (const TCaso &c : casos) {
        receita->SetItemValue(0, 0, QStringLiteral("7"));
        // Cleared after the cell is set, so that a raised flag at the end can come from the import
        // and not from this preparation.
        arvore.SetDataChanged(false);
        // Messages pile up across the cases of the loop; without this the check for exactly one
        // message would fail from the second case on.
        interacao.Limpa();
        Escreve(Matriz(), c.Linhas);
        EXPECT_EQ(ImportaMatrizSaldos(Matriz(), arvore, ente, periodo), 0) << c.Nome;
        EXPECT_EQ(receita->GetItemValue(0, 0), V("7")) << c.Nome;
        EXPECT_FALSE(arvore.DataChanged()) << c.Nome;
        ASSERT_EQ(interacao.Textos().size(), 1) << c.Nome;
        if (!c.Mensagem.isEmpty())
            EXPECT_EQ(interacao.Textos()[0], c.Mensagem) << c.Nome;
        else
            EXPECT_TRUE(interacao.Textos()[0].startsWith(QStringLiteral("O arquivo não foi importado: a linha 3")))
                << interacao.Textos()[0].toStdString();
    }
}

// An unknown nature is handled differently from an unreadable amount: it skips its own line, while
// the 3 of the next line is still stored and counted as 1.
TEST_F(ImportacoesTest, MatrixUnlinkedNatureIsLoggedAndTheRestImported)
{
    Escreve(Matriz(), {QStringLiteral("350760EX;2020-02"), Linha("6212000001", "100", "111259999", "4"),
                       Linha("6212000001", "100", "111250020", "3")});
    EXPECT_EQ(ImportaMatrizSaldos(Matriz(), arvore, ente, periodo), 1);
    EXPECT_EQ(receita->GetItemValue(0, 1), V("3"));
    EXPECT_EQ(interacao.Textos().last(), QStringLiteral("Existem erros no arquivo, favor verificar o arquivo de log."));
    QFile log(ArquivoLogSistema());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The searched text is plain ASCII and stops at the "n", so the check does not depend on how
    // the log encodes an accented letter after it.
    EXPECT_TRUE(QString::fromLatin1(log.readAll()).contains(QStringLiteral("A conta 111259999 n")));

    // Nothing matched: said so, not "success".
    Escreve(Matriz(), {QStringLiteral("350760EX;2020-02"), Linha("7000000001", "100", "111250020", "3")});
    // Account 7000000001 matches no filter, so zero cells are filled even though the file itself
    // is well formed.
    EXPECT_EQ(ImportaMatrizSaldos(Matriz(), arvore, ente, periodo), 0);
    EXPECT_FALSE(interacao.Textos().last().contains(QStringLiteral("sucesso")));

    // No declaration open: nothing happens.
    TArvore vazia;
    // This tree was never given a store or a period, and the import has to return 0 instead of
    // looking for a revenue folder in it.
    EXPECT_EQ(ImportaMatrizSaldos(Matriz(), vazia, ente, periodo), 0);
}

// A census line of the municipality: school, CPF, name, hours, category
// type name, category, situation and the five amounts.
QString LinhaCenso(const QString &muni, const QString &cpf, const QString &base, const QString &total)
{
    // Eighteen fields with no header line in the file. The municipality is the third and decides
    // whether the line is taken; the last five are the amounts, written with a point for thousands
    // and a decimal comma.
    return QStringList{QStringLiteral("I"), QStringLiteral("x"), muni, QStringLiteral("35000001"),
                       QStringLiteral("Escola A"), cpf, QStringLiteral("Ana"), QStringLiteral("40"),
                       QStringLiteral("Magistério"), QStringLiteral("3"), QStringLiteral("Professor"),
                       QStringLiteral("1"), QStringLiteral("Ativo"), base, QStringLiteral("1.000,00"),
                       QStringLiteral("0"), QStringLiteral("0"), total}
        .join(u';');
}

// Refusal is reported as -1 here, so it differs from a count of staff. The old list may be
// replaced after the whole file has been read without error, not before.
TEST_F(ImportacoesTest, CensusStaffReplacesThePeriodMonthsOnlyFromAGoodFile)
{
    TCentralDados central(&arvore);
    // A reference to the list inside the central data object, so the checks below see what the
    // import changed there.
    TControlListaRemuneracaoProfissional &lista = *central.ListaRemuneracoesProfissionais();
    auto antigo = std::make_unique<TRemuneracaoProfissional>();
    // Month "01" is inside the declared period, so this typed record is one that a successful
    // import replaces.
    antigo->SetMes(QStringLiteral("01"));
    antigo->SetNome(QStringLiteral("Digitado"));
    lista.Add(std::move(antigo));

    const QString pasta = dir.filePath(QStringLiteral("censo"));
    QDir().mkpath(pasta);
    const QString arquivo = pasta + QStringLiteral("/Profissionais_Censo_Mun_SP.csv");
    // A bad amount in the middle: refused, the typed record stays.
    Escreve(arquivo, {LinhaCenso("350760", "52998224725", "2.500,50", "1.000,00"),
                      LinhaCenso("350760", "11144477735", "abc", "1.000,00"),
                      LinhaCenso("350760", "11144477735", "10", "1.000,00")});
    EXPECT_EQ(ImportaProfissionaisCenso(arquivo, central, ente, periodo), -1);
    ASSERT_EQ(lista.GetItemList(1)->Count(), 1);
    EXPECT_EQ(lista.GetItem(1, 0)->nome(), QStringLiteral("Digitado"));
    EXPECT_TRUE(interacao.Textos().last().contains(QStringLiteral("linha 2")));

    // Another state's file is refused by its name.
    const QString mg = pasta + QStringLiteral("/Profissionais_Censo_Mun_MG.csv");
    // The content is a valid line of the right municipality, which leaves the "MG" in the file
    // name, against the entity's "SP", as the reason for refusal.
    Escreve(mg, {LinhaCenso("350760", "52998224725", "10", "1.000,00")});
    EXPECT_EQ(ImportaProfissionaisCenso(mg, central, ente, periodo), -1);
    EXPECT_EQ(interacao.Textos().last(), QStringLiteral("O dados não podem ser importados porque o arquivo selecionado "
                                                        "não contém dados de SP."));
    EXPECT_EQ(lista.GetItem(1, 0)->nome(), QStringLiteral("Digitado"));

    // A good file: lines of other municipalities skipped, both months filled.
    Escreve(arquivo, {LinhaCenso("350760", "52998224725", "2.500,50", "1.000,00"),
                      LinhaCenso("310620", "11144477735", "10", "1.000,00"), QString(),
                      LinhaCenso("350760", "1144477735", "10", "1.000,00")});
    // Of four lines, the one from 310620 and the empty one are skipped. The result 2 counts
    // people, although each is stored twice, once for each month.
    EXPECT_EQ(ImportaProfissionaisCenso(arquivo, central, ente, periodo), 2);
    for (int mes : {1, 2}) {
        // Exactly two records in each month also shows that the typed record is gone from month 1.
        ASSERT_EQ(lista.GetItemList(mes)->Count(), 2) << mes;
        const TRemuneracaoProfissional *r = lista.GetItem(mes, 0);
        EXPECT_EQ(r->nome(), QStringLiteral("Ana"));
        EXPECT_EQ(r->vencimentoBase(), V("2500.50"));
        EXPECT_EQ(r->vencimentoFUNDEB60(), V("1000"));
        // The id of the category found by its name "Magistério", not the "3" that the line carries
        // in the next field.
        EXPECT_EQ(r->idTipoCategoria(), QStringLiteral("2"));
        // The file gives this CPF with ten digits, 1144477735; the import restores the leading
        // zero to reach the eleven digits of a CPF.
        EXPECT_EQ(lista.GetItem(mes, 1)->cpf(), QStringLiteral("01144477735"));
    }
    EXPECT_EQ(lista.GetItem(2, 0)->mes(), QStringLiteral("02"));
}

// The store of the program folder, with its data module.
struct TLojaInstalacao {
    // The declaration order matters: the control object is built from the folder of the store
    // above it, and the data module holds a pointer to the control object, so it must be destroyed
    // first.
    std::unique_ptr<TLojaTeste> Loja = TLojaTeste::Completa();
    TControleMetadados Controle{Loja->Dir()};
    TdtmGeral Geral;
    TLojaInstalacao()
    {
        // The control object is tested for year and period before the data module receives it, and
        // the parameter dataset is opened once the module has it.
        Controle.Testa(2020, 1, QStringLiteral("M"));
        Geral.SetControleMetadados(&Controle);
        Geral.cdsParametro.Open();
    }
};

TEST_F(ImportacoesTest, ControlFileInstallNeverWritesWhereTheFileWasChosen)
{
    TLojaInstalacao s;
    // The chosen file already bears the table's name, in a folder of its own.
    const QString escolhida = dir.filePath(QStringLiteral("escolhida"));
    QDir().mkpath(escolhida);
    // The file name is appended directly, so the store's folder path must end with a separator.
    QFile::copy(s.Loja->Dir() + QStringLiteral("ME_Desbloqueio_Linhas.cml"),
                escolhida + QStringLiteral("/ME_Desbloqueio_Linhas.cml"));
    const QString arquivo = escolhida + QStringLiteral("/ME_Desbloqueio_Linhas.cml");
    // Kept to prove later that installing leaves the chosen file byte for byte the same.
    const QByteArray conteudo = LeArquivoTeste(arquivo);

    // Unsaved changes refuse it.
    TResultadoInstalacao r =
        InstalaArquivoControle(TArquivoControle::acDesbloqueioLinha, arquivo, s.Geral, periodo, &ente, true);
    // The last argument, true, reports unsaved changes. The same call with false succeeds below,
    // so the flag alone causes this refusal.
    EXPECT_FALSE(r.Instalado);
    EXPECT_EQ(interacao.Textos().last(),
              QStringLiteral("Só é possível realizar o desbloqueio de linha, após salvar as informações."));

    r = InstalaArquivoControle(TArquivoControle::acDesbloqueioLinha, arquivo, s.Geral, periodo, &ente, false);
    EXPECT_TRUE(r.Instalado);
    EXPECT_TRUE(r.FechaPrograma);
    EXPECT_EQ(LeArquivoTeste(arquivo), conteudo);
    // Besides the unchanged content, no extra file may appear beside the chosen one.
    EXPECT_EQ(QDir(escolhida).entryList(QDir::Files), QStringList{QStringLiteral("ME_Desbloqueio_Linhas.cml")});
    // The install also loads the new unlock list into the entity it was given; the pointer is
    // asserted before the count reads through it.
    ASSERT_TRUE(ente.Dados->ListaDesbloqueioLinha);
    EXPECT_GT(ente.Dados->ListaDesbloqueioLinha->Count(), 0);
    EXPECT_EQ(interacao.Textos().last(), QStringLiteral("O arquivo de desbloqueio de linha foi importado com "
                                                        "sucesso.\rO sistema será encerrado automaticamente"));

    // The store's own package, chosen: installed over itself, still there.
    const QString doStore = s.Loja->Dir() + QStringLiteral("ME_Desbloqueio_Linhas.cml");
    // Source and target are the same file here, so removing the target before copying would lose
    // the package. The null entity shows that installing works without one to update.
    r = InstalaArquivoControle(TArquivoControle::acDesbloqueioLinha, doStore, s.Geral, periodo, nullptr, false);
    EXPECT_TRUE(r.Instalado);
    EXPECT_TRUE(QFile::exists(doStore));
    // A new control object reads the store from disk again, so the check does not lean on anything
    // s.Controle already holds.
    EXPECT_NO_THROW(TControleMetadados(s.Loja->Dir()).Testa(2020, 1, QStringLiteral("M")));

    // A file that is no package: raised, the store as it was.
    const QString lixo = escolhida + QStringLiteral("/lixo.cml");
    GravaArquivoTeste(lixo, "lixo");
    // Bad content raises an exception instead of returning Instalado as false, so callers have to
    // handle both ways of failing.
    EXPECT_THROW(InstalaArquivoControle(TArquivoControle::acMatriculas, lixo, s.Geral, periodo, nullptr, false), EOrvak);
    EXPECT_TRUE(QFile::exists(lixo));
    EXPECT_NO_THROW(TControleMetadados(s.Loja->Dir()).Testa(2020, 1, QStringLiteral("M")));
}

}  // namespace
