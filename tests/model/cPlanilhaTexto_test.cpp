/*
 * Exercises the export of a folder's value grid to a semicolon-separated text file and the import
 * of such a file back into the folder. The fixture builds a small tree over in-memory metadata;
 * its tests fill cells or write lines by hand, run the export or import, and compare the cell
 * texts. A V line carries institution, folder, row code, name and then the values in column order,
 * while T lines hold titles, headers and totals and are passed over on import. Import must check
 * the lines before it touches the folder, so several tests look at the cells after a refused file.
 * The last two tests run the whole round trip over a sample declaration.
 */
#include "model/cPlanilhaTexto.h"

#include "common/Excecoes.h"
#include "common/Tipos.h"
#include "model/cArquivoTexto.h"
#include "model/cArvore.h"
#include "model/cInstituicao.h"
#include "model/cMetadadosPasta.h"
#include "model/cPasta.h"
#include "model/cRemuneracaoProfissional.h"
#include "support/declaracao/ArvoreTeste.h"
#include "support/declaracao/DeclaracaoAmostra.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace ArvoreTeste;

namespace {

// An expense folder (2) with a parent row, two children, a code used twice
// and an accumulator over the children; a complementary folder (5); an
// indirect folder (10).
TMetadadosPastaMemoria Loja()
{
    TMetadadosPastaMemoria m;
    m.AdicionaPasta(Pasta("D", 1, 2, 2, "E", QStringLiteral("Despesas; Ensino")));
    m.AdicionaPasta(Pasta("D", 2, 2, 5, "N", QStringLiteral("Informações Complementares")));
    m.AdicionaPasta(Pasta("I", 1, 3, 10, "E", QStringLiteral("Despesas da Instituição")));
    for (int past : {2, 10}) {
        // Folder 2 gets item codes from 201 and folder 10 from 1001, so the same rows can exist in
        // both without a clash.
        const int b = past * 100;
        Item(m, past, b + 1, QStringLiteral("2"), 1, 0, 0, QStringLiteral("Pessoal"));
        Item(m, past, b + 2, QStringLiteral("21"), 2, 1, b + 1, QStringLiteral("Salários; ativos"));
        Item(m, past, b + 3, QStringLiteral("22"), 3, 1, b + 1, QStringLiteral("Encargos"));
        // Code 3 is repeated on purpose: the code alone cannot tell these two rows apart, so
        // import has to go by their order.
        Item(m, past, b + 4, QStringLiteral("3"), 4, 0, 0, QStringLiteral("Outras A"));
        Item(m, past, b + 5, QStringLiteral("3"), 5, 0, 0, QStringLiteral("Outras B"));
        m.AdicionaColuna({2020, past, 1, QStringLiteral("Empenhada"), 1, QStringLiteral("DE")});
        m.AdicionaColuna({2020, past, 2, QStringLiteral("Liquidada"), 2, QStringLiteral("DL")});
        m.AdicionaAcumulador({2020, 1, past, b + 90, QStringLiteral("Total"), {}, 1});
        // The total adds the parent row b + 1, which already holds its children, and the first
        // code 3 row b + 4. The second code 3 row, b + 5, is in no formula.
        m.AdicionaFormula({b + 90, QStringLiteral("+"), b + 1, 1});
        m.AdicionaFormula({b + 90, QStringLiteral("+"), b + 4, 2});
    }
    Item(m, 5, 501, QStringLiteral("411"), 1, 0, 0);
    Item(m, 5, 502, QStringLiteral("7"), 2, 0, 0);
    Item(m, 5, 503, QStringLiteral("3"), 3, 0, 0);
    m.AdicionaColuna({2020, 5, 1, QStringLiteral("Valor"), 1, QStringLiteral("OU")});
    return m;
}

// Member order matters: arquivo is built from dir, and arvore is given a pointer to loja, so loja
// is declared first and destroyed after it. Row indexes in the tests count from 0: in folder 2,
// row 0 is the parent, 1 and 2 its children, 3 and 4 the rows sharing code 3.
struct TPlanilhaTextoTeste : ::testing::Test {
    TMetadadosPastaMemoria loja = Loja();
    TArvore arvore;
    QTemporaryDir dir;
    QString arquivo = dir.filePath(QStringLiteral("planilhas.csv"));
    TPasta *despesa = nullptr;
    TPasta *infComp = nullptr;

    void SetUp() override
    {
        arvore.SetMetadados(&loja);
        arvore.Inicializa(2020, 1, QStringLiteral("M"));
        arvore.InicializaPastas();
        despesa = arvore.GetPasta(arvore.IndexOfCodPast(2));
        infComp = arvore.GetPasta(arvore.IndexOfCodPast(5));
        // A fatal failure here keeps the next line from using a null folder.
        ASSERT_TRUE(despesa && infComp);
        // The lists of infComp are left unloaded, because tests check that export and import load
        // them and when they unload them again.
        despesa->CarregaListasPlanilha();
    }
    // Replaces the whole file at each call. The text goes out as Latin-1 without a byte order
    // mark, and the file is closed when f leaves scope, before an import opens it.
    void Escreve(const QStringList &linhas)
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString &l : linhas)
            f.write(l.toLatin1() + "\r\n");
    }
    // Reads one row as displayed text, one entry per column. An empty cell gives an empty string,
    // so it is told apart from a typed value.
    QStringList Linha(TPasta *p, int item) const
    {
        QStringList r;
        for (int c = 0; c < p->Colunas.Count(); ++c)
            r << p->GetItemText(c, item);
        return r;
    }
};

} // namespace

TEST_F(TPlanilhaTextoTeste, ExportWritesTitleHeaderItemAndAccumulatorLines)
{
    despesa->SetItemValue(0, 1, QStringLiteral("10,5"));
    despesa->SetItemValue(1, 2, QStringLiteral("2"));
    ASSERT_FALSE(despesa->ExibeNomeItem());
    ASSERT_TRUE(ExportaPastaParaArquivo(*despesa, arquivo, TFileExistWriteAction::fwaRewrite, true));
    // The lines checked below carry the item names although the folder has their display turned
    // off; the export must leave that setting as it found it.
    EXPECT_FALSE(despesa->ExibeNomeItem());
    QStringList linhas;
    ASSERT_TRUE(LeLinhasTexto(arquivo, linhas));
    // Title, column header, five item rows and one accumulator make 8.
    ASSERT_EQ(linhas.size(), 8);
    // The folder name contains the separator, so the field is quoted; otherwise it would split in
    // two.
    EXPECT_EQ(linhas[0], QStringLiteral("T;\"Dados Gerais \\ Administração Consolidada \\ Despesas; Ensino\""));
    EXPECT_EQ(linhas[1], QStringLiteral("T;Cod. Instituição;Cód. Planilha;Código;Descrição;Empenhada 2020;Liquidada 2020"));
    EXPECT_EQ(linhas[2].left(14), QStringLiteral("V;1;2;2;Pessoa"));
    // The stored code 21 is written with its mask as 2.1, and the closing semicolon stands for the
    // empty second column.
    EXPECT_EQ(linhas[3], QStringLiteral("V;1;2;2.1;\"Salários; ativos\";10,5;"));
    EXPECT_EQ(linhas[4], QStringLiteral("V;1;2;2.2;Encargos;;2"));
    // An accumulator goes out as a T line with an empty code, so a later import does not take it
    // for a row. The parent contributes 10,5 and row 3 is empty.
    EXPECT_TRUE(linhas[7].startsWith(QStringLiteral("T;1;2;;Total;10,5")));
    // The quoted name keeps the values in their fields.
    despesa->LimpaPlanilha();
    ASSERT_TRUE(ImportaPastaDeArquivo(*despesa, arquivo));
    EXPECT_EQ(Linha(despesa, 1), (QStringList{QStringLiteral("10,5"), QString()}));
    EXPECT_EQ(Linha(despesa, 2), (QStringList{QString(), QStringLiteral("2")}));

    // A folder whose lists are not loaded is loaded for the export and unloaded after it.
    TPasta *inst = arvore.GetPasta(arvore.IndexOfCodPast(10));
    EXPECT_EQ(inst, nullptr);  // no institution yet
    EXPECT_FALSE(infComp->ListasPlanilhaCarregadas());
    // The last argument decides whether the title line is written; with false, folder 5 adds its
    // header but no title.
    ASSERT_TRUE(ExportaPastaParaArquivo(*infComp, arquivo, TFileExistWriteAction::fwaAppend, false));
    EXPECT_FALSE(infComp->ListasPlanilhaCarregadas());
    ASSERT_TRUE(LeLinhasTexto(arquivo, linhas));
    EXPECT_EQ(linhas.size(), 8 + 4);  // header and three rows
    // The file already exists, so the abort action gives false instead of an exception.
    EXPECT_FALSE(ExportaPastaParaArquivo(*infComp, arquivo, TFileExistWriteAction::fwaAbort, false));
}

TEST_F(TPlanilhaTextoTeste, ImportRulesForCodesRowsAndColumns)
{
    despesa->SetItemValue(0, 2, QStringLiteral("99"));  // emptied first: type "E"
    Escreve({QStringLiteral("T;anything"),
             QStringLiteral(""),
             QStringLiteral("V;1;2;2.1;x;1,25;2,5"),   // masked code
             QStringLiteral("V;1;2;2;x;7;7"),          // parent row: skipped
             QStringLiteral("V;1;2;3;x;1;1"),          // first row of code 3
             QStringLiteral("V;1;2;3;x;2"),            // second row of code 3, one value only
             QStringLiteral("V;1;2;3;x;3;3"),          // no empty row left: dropped
             QStringLiteral("V;2;2;22;x;5;5"),         // another institution
             QStringLiteral("V;1;9;22;x;5;5"),         // another folder
             QStringLiteral("V;1;2;99;x;5;5"),         // unknown code
             QStringLiteral("I;3;11222333000181;Inst")});
    ASSERT_TRUE(ImportaPastaDeArquivo(*despesa, arquivo));
    EXPECT_EQ(Linha(despesa, 1), (QStringList{QStringLiteral("1,25"), QStringLiteral("2,5")}));
    // Neither line with code 22 belongs to this institution and folder, so the 99 set at the start
    // is gone and nothing replaces it.
    EXPECT_EQ(Linha(despesa, 2), (QStringList{QString(), QString()}));
    EXPECT_EQ(Linha(despesa, 3), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    // A line may carry fewer values than there are columns; the remaining cells stay empty.
    EXPECT_EQ(Linha(despesa, 4), (QStringList{QStringLiteral("2"), QString()}));
    // The parent row and the accumulator follow by the chain.
    EXPECT_EQ(despesa->GetItemValue(0, 0), *TMoeda::Le(u"1,25"));
    // 1,25 from the parent plus 1 from the first code 3 row; the 2 in the second one is not part
    // of the total.
    EXPECT_EQ(despesa->GetAcumuladorValue(0, 0), *TMoeda::Le(u"2,25"));

    // Complementary information: "411" is refused, "7" is taken; with no line it ends empty.
    Escreve({QStringLiteral("V;1;5;411;x;8"), QStringLiteral("V;1;5;7;x;9"), QStringLiteral("V;1;5;3;x;4")});
    ASSERT_TRUE(ImportaPastaDeArquivo(*infComp, arquivo));
    ASSERT_TRUE(infComp->ListasPlanilhaCarregadas());
    EXPECT_EQ(infComp->GetItemText(0, 0), QString());
    EXPECT_EQ(infComp->GetItemText(0, 1), QStringLiteral("9"));
    EXPECT_TRUE(infComp->LinhaSomenteLeitura(2));  // read-only on screen, yet taken
    EXPECT_EQ(infComp->GetItemText(0, 2), QStringLiteral("4"));
    Escreve({QStringLiteral("V;1;2;21;x;1")});
    // The file has lines for folder 2 alone. That still counts as a successful import, and the
    // folder is left unloaded rather than loaded and blank.
    ASSERT_TRUE(ImportaPastaDeArquivo(*infComp, arquivo));
    EXPECT_FALSE(infComp->ListasPlanilhaCarregadas());

    // A missing file changes nothing.
    EXPECT_FALSE(ImportaPastaDeArquivo(*despesa, dir.filePath(QStringLiteral("nenhum.csv"))));
    EXPECT_EQ(Linha(despesa, 1), (QStringList{QStringLiteral("1,25"), QStringLiteral("2,5")}));
}

TEST_F(TPlanilhaTextoTeste, ABadLineIsReportedByNumberAndNothingChanges)
{
    despesa->SetItemValue(0, 1, QStringLiteral("5"));
    // Each case pairs one malformed line with a fragment of the message it must cause. The faults
    // cover a value in the first or second column, a line that stops after the code, both numeric
    // keys and the type letter.
    const struct { const char *linha, *motivo; } casos[] = {
        {"V;1;2;21;x;abc", "valor inválido \"abc\""},
        {"V;1;2;21;x;1234.56", "valor inválido \"1234.56\""},  // never read as 123456
        {"V;1;2;21;x;1;1,23456", "valor com mais de 4 casas decimais \"1,23456\""},
        {"V;1;2;21;x;99999999999999999999", "acima do maior valor permitido"},
        {"V;1;2;21", "faltam campos"},
        {"V;x;2;21;x;1", "código da instituição inválido"},
        {"V;1;;21;x;1", "código da planilha inválido"},
        {"Z;1;2;21;x;1", "tipo de linha desconhecido"},
    };
    for (const auto &c : casos) {
        // Two good lines come before the bad one. An import that applied lines as it read them
        // would leave 1 in rows 1 and 2, which the checks after the catch would reveal.
        Escreve({QStringLiteral("V;1;2;21;x;1;1"), QStringLiteral("V;1;2;22;x;1;1"), QString::fromUtf8(c.linha)});
        try {
            ImportaPastaDeArquivo(*despesa, arquivo);
            // Reached only when the import did not throw.
            ADD_FAILURE() << c.linha;
        } catch (const EErro &e) {
            EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("planilhas.csv, linha 3: "))) << e.what();
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(c.motivo))) << e.what();
        }
        // The 5 also shows that the folder was not emptied before the file was found bad.
        EXPECT_EQ(despesa->GetItemText(0, 1), QStringLiteral("5")) << c.linha;
        EXPECT_EQ(despesa->GetItemText(0, 2), QString()) << c.linha;
    }
}

TEST_F(TPlanilhaTextoTeste, AValueItsCellRefusesStopsTheFolderBeforeItChanges)
{
    despesa->SetItemValue(0, 1, QStringLiteral("5"));
    // These values are well-formed numbers, but the cell does not accept them: one is negative,
    // the other has 14 integer digits where 13 are allowed. In the second case the first column is
    // valid, so a half-written row would show up too.
    const struct { const char *linha, *motivo; } casos[] = {
        {"V;1;2;22;x;-1", "linha 2: valor negativo \"-1\""},
        {"V;1;2;22;x;1;12345678901234", "linha 2: valor com mais de 13 dígitos na parte inteira \"12345678901234\""},
    };
    for (const auto &c : casos) {
        Escreve({QStringLiteral("V;1;2;21;x;1;1"), QString::fromUtf8(c.linha)});
        try {
            ImportaPastaDeArquivo(*despesa, arquivo);
            ADD_FAILURE() << c.linha;
        } catch (const EErro &e) {
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(c.motivo))) << e.what();
            // The message also names the folder that was not imported, besides the line and the
            // value.
            EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("Os dados da planilha \"Despesas; Ensino\" não foram importados")))
                << e.what();
        }
        EXPECT_EQ(Linha(despesa, 1), (QStringList{QStringLiteral("5"), QString()})) << c.linha;
        EXPECT_EQ(Linha(despesa, 2), (QStringList{QString(), QString()})) << c.linha;
    }
    // A folder whose lists the import loaded is left unloaded.
    Escreve({QStringLiteral("V;1;5;7;x;-1")});
    // The negative value is found after the lists were loaded for the import, so the failure path
    // has to unload them as well.
    EXPECT_THROW(ImportaPastaDeArquivo(*infComp, arquivo), EErro);
    EXPECT_FALSE(infComp->ListasPlanilhaCarregadas());
    // Lines the folder does not take do not count: a parent row, a derived row.
    Escreve({QStringLiteral("V;1;2;2;x;-7;-7"), QStringLiteral("V;1;2;21;x;1;1"), QStringLiteral("V;1;5;411;x;-8"),
             QStringLiteral("V;1;5;7;x;9")});
    // The -7 and -8 would be errors if their rows were taken. One file serves both imports, each
    // folder picking out its own lines.
    ASSERT_TRUE(ImportaPastaDeArquivo(*despesa, arquivo));
    EXPECT_EQ(Linha(despesa, 1), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    ASSERT_TRUE(ImportaPastaDeArquivo(*infComp, arquivo));
    EXPECT_EQ(infComp->GetItemText(0, 1), QStringLiteral("9"));
}

TEST_F(TPlanilhaTextoTeste, RowsSharingACodeGetBackTheirOwnValuesEvenBesideAnEmptyOne)
{
    // Code 3 has two rows: the first stays empty, the second holds values.
    despesa->SetItemValue(0, 4, QStringLiteral("7"));
    despesa->SetItemValue(1, 4, QStringLiteral("8,5"));
    // The empty row is exported too, as a line without values. On import that line uses up the
    // first code 3 row, so 7 and 8,5 land on the second; if it were left out, they would move up
    // to row 3.
    ASSERT_TRUE(ExportaPastaParaArquivo(*despesa, arquivo, TFileExistWriteAction::fwaRewrite, true));
    // Changed after the export, so row 3 can only end empty if the import clears it.
    despesa->SetItemValue(0, 3, QStringLiteral("1"));
    ASSERT_TRUE(ImportaPastaDeArquivo(*despesa, arquivo));
    EXPECT_EQ(Linha(despesa, 3), (QStringList{QString(), QString()}));
    EXPECT_EQ(Linha(despesa, 4), (QStringList{QStringLiteral("7"), QStringLiteral("8,5")}));
}

TEST_F(TPlanilhaTextoTeste, AFileWithTheUtf8ByteOrderMarkIsRead)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Raw bytes are written because Escreve produces Latin-1. A hex escape runs on over any
    // following hex digits, so the letters right after \xBF and \xA1 must not be one; V and r are
    // not.
    f.write("\xEF\xBB\xBFV;1;2;21;Sal\xC3\xA1rios;1,25;2\r\nV;1;2;22;x;3\r\n");
    f.close();
    QStringList linhas;
    ASSERT_TRUE(LeLinhasTexto(arquivo, linhas));
    // The mark has to be dropped from the text, or the first line would not start with its type
    // letter V.
    EXPECT_EQ(linhas.value(0), QStringLiteral("V;1;2;21;Salários;1,25;2"));
    ASSERT_TRUE(ImportaPastaDeArquivo(*despesa, arquivo));
    EXPECT_EQ(Linha(despesa, 1), (QStringList{QStringLiteral("1,25"), QStringLiteral("2")}));
    EXPECT_EQ(Linha(despesa, 2), (QStringList{QStringLiteral("3"), QString()}));
    // Without the mark the bytes are the system code page.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The single byte E1 is á in Latin-1, and followed by r it is not valid UTF-8, so reading this
    // file as UTF-8 would lose the letter.
    f.write("T;Sal\xE1rios\r\n");
    f.close();
    ASSERT_TRUE(LeLinhasTexto(arquivo, linhas));
    EXPECT_EQ(linhas, QStringList{QStringLiteral("T;Salários")});
}

TEST_F(TPlanilhaTextoTeste, ARewriteThatFailsKeepsTheOldFileWhole)
{
    despesa->SetItemValue(0, 1, QStringLiteral("10,5"));
    ASSERT_TRUE(ExportaPastaParaArquivo(*despesa, arquivo, TFileExistWriteAction::fwaRewrite, true));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    // Makes sure the rewrite, which has about the same length, really runs into the 64-byte limit
    // below.
    ASSERT_GT(antes.size(), 200);

    // Writes beyond 64 bytes fail, as on a full disk.
    struct TLimite {
        // Lowers the process file size limit for as long as the object lives. SIGXFSZ is ignored
        // first because its default action ends the process; with it ignored, the write returns an
        // error that the export can report.
        rlimit anterior{};
        void (*sinal)(int) = signal(SIGXFSZ, SIG_IGN);
        TLimite()
        {
            getrlimit(RLIMIT_FSIZE, &anterior);
            rlimit r = anterior;
            // Only the soft limit is lowered. The hard limit stays, so an unprivileged process can
            // raise the soft one again.
            r.rlim_cur = 64;
            setrlimit(RLIMIT_FSIZE, &r);
        }
        ~TLimite()
        {
            // The limit goes back before the signal handling, so no write can meet the small limit
            // with the default action in force.
            setrlimit(RLIMIT_FSIZE, &anterior);
            signal(SIGXFSZ, sinal);
        }
    };
    despesa->SetItemValue(0, 1, QStringLiteral("99"));
    {
        // The limit holds for the whole process, so it is confined to this block; the export
        // further down needs it lifted.
        TLimite limite;
        EXPECT_THROW(ExportaPastaParaArquivo(*despesa, arquivo, TFileExistWriteAction::fwaRewrite, true), EErro);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    f.close();
    // The failed rewrite must not leave a partial or temporary file beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("planilhas.csv")});

    // A rewrite that succeeds holds only the new lines.
    ASSERT_TRUE(ExportaPastaParaArquivo(*despesa, arquivo, TFileExistWriteAction::fwaRewrite, false));
    QStringList linhas;
    ASSERT_TRUE(LeLinhasTexto(arquivo, linhas));
    // The earlier 8 lines less the title; more would mean that old content had survived.
    EXPECT_EQ(linhas.size(), 7);
    // Without the title, index 0 is the header and 1 the parent row, so 2 is the row with code 21.
    EXPECT_EQ(linhas.value(2), QStringLiteral("V;1;2;2.1;\"Salários; ativos\";99;"));
}

namespace {

// Fills the sample declaration's writable leaf cells with distinct values,
// leaving empty, when asked, the first of the rows that share a display code
// (the FUNDEB 60% rows beside their 40% rows); exports it, clears it, imports
// the file and compares every value.
void VoltaDaExportacao(bool primeiraRepetidaVazia)
{
    // Every cell an import takes, filled with the sample's values.
    TDeclaracaoAmostra amostra(1, TDeclaracaoAmostra::TPreenchimento::Digitaveis);
    TArvore &arvore = amostra.Arvore;
    std::vector<TInstituicao *> instituicoes;
    // The node type is checked before the static_cast, which makes no check of its own.
    for (int i = 0; i < arvore.Count(); ++i)
        if (arvore.GetNodo(i)->Tipo() == TTipoNodo::tnInstituicao)
            instituicoes.push_back(static_cast<TInstituicao *>(arvore.GetNodo(i)));
    ASSERT_EQ(instituicoes.size(), 1u);

    int repetidas = 0;
    // With the flag false the loop never runs and repetidas stays 0.
    for (int i = 0; primeiraRepetidaVazia && i < arvore.Count(); ++i) {
        TPasta *p = arvore.GetPasta(i);
        // The same filter as in retrato below: leaf folders of type E or N. The two must stay in
        // step, or rows emptied here would not be compared.
        if (!p || (p->Idn_Tipo_Past() != QLatin1String("E") && p->Idn_Tipo_Past() != QLatin1String("N")) ||
            arvore.TemFilho(i))
            continue;
        p->CarregaListasPlanilha();
        for (int k = 0; k < p->Itens.Count(); ++k) {
            // Skips parent rows, read-only rows and rows whose code the import refuses.
            if (p->Itens.TemFilho(k) || p->LinhaSomenteLeitura(k) ||
                CodigoRecusadoImportacao(p->Itens.GetItem(k)->Cod_Exib()))
                continue;
            std::vector<int> mesmoCodigo;
            p->Itens.GetIndexesOfCodExib(p->Itens.GetItem(k)->Cod_Exib(), mesmoCodigo);
            // Picks just the first row of a group. If rows 3 and 4 share a code, k = 3 is emptied,
            // while at k = 4 the front is still 3 and the row keeps its values.
            if (mesmoCodigo.size() > 1 && mesmoCodigo.front() == k) {
                ++repetidas;
                for (int c = 0; c < p->Colunas.Count(); ++c)
                    p->SetItemValue(c, k, QString());
            }
        }
    }
    // Checks both ways: nothing was emptied when not asked, and at least one row was when asked.
    // Without it the second test could pass on a sample that has no repeated codes.
    ASSERT_EQ(repetidas > 0, primeiraRepetidaVazia);
    // Takes a snapshot with one text per cell, made of folder, row, column and value; accumulator
    // rows are marked with A. The order is fixed, so two snapshots can be compared by index and a
    // difference names its own cell.
    auto retrato = [&arvore] {
        QStringList r;
        for (int i = 0; i < arvore.Count(); ++i) {
            TPasta *p = arvore.GetPasta(i);
            if (!p || (p->Idn_Tipo_Past() != QLatin1String("E") && p->Idn_Tipo_Past() != QLatin1String("N")) ||
                arvore.TemFilho(i))
                continue;
            p->CarregaListasPlanilha();
            for (int k = 0; k < p->Itens.Count(); ++k)
                for (int c = 0; c < p->Colunas.Count(); ++c)
                    r << QStringLiteral("%1/%2/%3=%4").arg(p->Cod_Past).arg(k).arg(c).arg(p->GetItemValue(c, k).Texto(4));
            for (int a = 0; a < p->Acumuladores.Count(); ++a)
                for (int c = 0; c < p->Colunas.Count(); ++c)
                    r << QStringLiteral("%1/A%2/%3=%4").arg(p->Cod_Past).arg(a).arg(c).arg(p->GetAcumuladorValue(c, a).Texto(4));
        }
        return r;
    };
    const QStringList antes = retrato();

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("declaracao.csv"));
    // The institution, the folders and the remuneration record all append to one file, so each
    // folder's import must find its own lines among the others.
    for (TInstituicao *inst : instituicoes)
        ASSERT_TRUE(inst->ExportaParaArquivo(arquivo, TFileExistWriteAction::fwaAppend, false));
    for (int i = 0; i < arvore.Count(); ++i)
        ASSERT_TRUE(ExportaNodoOuPastaParaArquivo(*arvore.GetNodo(i), arquivo, TFileExistWriteAction::fwaAppend, true));
    TRemuneracaoProfissional r;
    r.SetMes(QStringLiteral("1"));
    ASSERT_TRUE(r.ExportaParaArquivo(arquivo, TFileExistWriteAction::fwaAppend, false));

    arvore.LimpaPlanilhas();
    // Guards against an empty proof: if clearing had no effect, the final comparison would succeed
    // without any import.
    ASSERT_NE(retrato(), antes) << "the folders were not cleared";

    // The file is read once here and its lines are then handed to each leaf folder, where
    // ImportaPastaDeArquivo takes a file path for a single folder.
    TArquivoImportacaoPlanilhas linhas;
    ASSERT_TRUE(linhas.Le(arquivo));
    for (int i = 0; i < arvore.Count(); ++i)
        if (TPasta *p = arvore.GetPasta(i); p && !arvore.TemFilho(i))
            linhas.ImportaPasta(*p);
    const QStringList depois = retrato();
    // Must be fatal, since the loop below indexes depois with positions from antes.
    ASSERT_EQ(depois.size(), antes.size());
    QStringList diferencas;
    for (qsizetype i = 0; i < antes.size(); ++i)
        if (depois[i] != antes[i])
            diferencas << antes[i] + QStringLiteral(" -> ") + depois[i];
    // At most 20 differences are printed, each as old and new value, to keep a broad failure
    // readable.
    EXPECT_TRUE(diferencas.isEmpty()) << diferencas.mid(0, 20).join(u'\n').toStdString();
}

}  // namespace

// Here the rows that share a code keep all their sample values, so this covers the plain round
// trip.
TEST(cPlanilhaTextoLoja, ExportThenImportOfTheSampleDeclarationGivesTheSameValues)
{
    VoltaDaExportacao(false);
}

// Here the first row of each repeated code is emptied before the export, the case where values
// could slip onto the wrong row.
TEST(cPlanilhaTextoLoja, AnEmptyFundebSixtyPercentRowKeepsTheFortyPercentValuesOnTheirRow)
{
    VoltaDaExportacao(true);
}
