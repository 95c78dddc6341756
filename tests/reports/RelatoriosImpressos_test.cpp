/*
 * Checks the figures and layout of four printed reports: the FUNDEB cross table, the summary by
 * subfunction and nature, the indicators and the education function statement. The two summaries
 * run on a TArvorePequena, a real folder tree built in memory from a short list of TFolha, so that
 * each expected total can be worked out by hand. The other two start from a small table or grid.
 * In each case a function first computes plain rows or columns, and a MontaRel function then turns
 * them into bands, whose cells are compared as printed text.
 */
#include "reports/RelDemonstrativoFuncaoEducacao.h"
#include "reports/RelIndicadores.h"
#include "reports/RelQuadroResumo.h"
#include "reports/RelQuadroResumoFUNDEBMunicipal.h"

#include "common/Tipos.h"
#include "common/VariantGrid.h"
#include "model/cArvore.h"
#include "model/cPasta.h"
#include "support/Pdf.h"
#include "support/declaracao/ArvoreTeste.h"
#include "table/TabelaDados.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// Reads an amount written with a decimal comma, such as 25,5. The result of Le is dereferenced
// unchecked, so the literal must be a readable number.
TMoeda M(const char *t)
{
    return *TMoeda::Le(QString::fromLatin1(t));
}

// One leaf expense folder of a small tree: its codes and the values of its
// accounts in the liquidated column.
struct TFolha {
    // Also the base of the item codes: folder 3 has items 300, 301 and so on.
    int Past;
    // For subfunction 365 this order picks the level: in the FUNDEB test 127 and 143 count as day
    // care, 161 as pre-school and 144 as neither.
    int Orde;
    // Chooses the column in the FUNDEB table, whereas the display code in Exib chooses the row.
    const char *Subf;
    const char *Exib;
    const char *Clas;
    // Accounts not listed here are never set, which is not the same as zero: the summary prints a
    // dash for a folder without values.
    std::map<QString, const char *> Valores;  // stored account code -> value
};

// A tree of leaf expense folders sharing one account list, the columns DA,
// DE, DL and DP, and accumulator 4 over the first account.
class TArvorePequena {
public:
    TArvorePequena(const std::vector<TFolha> &folhas, const QStringList &contas)
    {
        // First pass: describe all folders in the metadata, before the tree is initialised from
        // it.
        for (const TFolha &f : folhas) {
            TLinhaPasta p = ArvoreTeste::Pasta(QStringLiteral("D"), f.Orde, 2, f.Past, QStringLiteral("E"),
                                               QStringLiteral("Pasta %1").arg(f.Past), QStringLiteral("D"),
                                               QString::fromLatin1(f.Clas));
            p.Cod_Exib = QString::fromLatin1(f.Exib);
            p.Cod_Subf = QString::fromLatin1(f.Subf);
            Metadados.AdicionaPasta(p);
            // The item code is Past * 100 + k, so codes of different folders stay apart as long as
            // there are fewer than 100 accounts.
            for (int k = 0; k < contas.size(); ++k)
                ArvoreTeste::Item(Metadados, f.Past, f.Past * 100 + k, contas[k], k + 1, 0, 0);
            int c = 0;
            for (const char *cl : {"DA", "DE", "DL", "DP"})
                Metadados.AdicionaColuna({2020, f.Past, ++c, QString::fromLatin1(cl), c, QString::fromLatin1(cl)});
            Metadados.AdicionaAcumulador({2020, 1, f.Past, 4, QStringLiteral("Exceto inativos"), {}, 1});
            // Past * 100 is the item made with k = 0, so the accumulator adds up the first account
            // of the list and nothing else.
            Metadados.AdicionaFormula({4, QStringLiteral("+"), f.Past * 100, 1});
        }
        Arvore.SetMetadados(&Metadados);
        // The year and the 1 match those written into the metadata above.
        Arvore.Inicializa(2020, 1, QStringLiteral("M"));
        Arvore.InicializaPastas();
        // Second pass: the folders can be looked up only now that the tree has built them, and
        // their values are entered here.
        for (const TFolha &f : folhas) {
            TPasta *p = Arvore.GetPasta(Arvore.IndexOfCodPast(f.Past));
            // An ASSERT cannot be used in a constructor because it returns a value-less failure
            // from the function, so the missing folder is reported here and then skipped.
            EXPECT_NE(p, nullptr) << f.Past;
            if (!p)
                continue;
            // Loads the folder's lists first, as the column lookup and the values below work on
            // them.
            p->CarregaListasPlanilha();
            const int dl = p->Colunas.GetIndexOfIdnClas(QStringLiteral("DL"));
            // The position of the account in contas serves as its row, matching the order in which
            // the items were added. A code missing from contas would give -1, so Valores may use
            // only listed accounts.
            for (const auto &[conta, valor] : f.Valores)
                p->SetItemValue(dl, contas.indexOf(conta), QString::fromLatin1(valor));
        }
    }
    // Declared before Arvore, which is given its address: members are destroyed in reverse order,
    // so the metadata outlives the tree.
    TMetadadosPastaMemoria Metadados;
    TArvore Arvore;
};

// Two pairs of a group and a part that is taken off it. Codes ending in 2 feed the 40 % table and
// codes ending in 1 the 60 % table, with row 122 as the exception shown below.
const QStringList ContasFUNDEB = {"331000000002", "331900100002", "331000000001", "331900100001"};

}  // namespace

// Rows by subfunction, columns by level; the day-care and pre-school ranges
// at their edges; unfilled and excluded sheets; exact totals.
TEST(RelQuadroResumoFUNDEB, CruzamentoEmUmaArvorePequena)
{
    // Folder 1 gives 100 - 10 = 90 in the 40 % table and 1000 - 100 = 900 in the 60 % table.
    // Folder 5 has display code 122, so its 40 % figure is 7 + 3 - 1 = 9, and its 3 is also added
    // to row 361 of the 60 % table, making 903.
    TArvorePequena t({
                         {1, 10, "361", "361", "F", {{"331000000002", "100"}, {"331900100002", "10"}, {"331000000001", "1000"}, {"331900100001", "100"}}},
                         {2, 127, "365", "365", "F", {{"331000000002", "200"}, {"331000000001", "2000"}}},
                         {3, 143, "365", "365", "F", {{"331000000002", "5"}}},
                         {4, 161, "365", "365", "F", {{"331000000002", "30"}, {"331000000001", "300"}}},
                         // another subfunction row: the 40 % gross is the whole group, 60 % goes to row 361
                         {5, 20, "361", "122", "F", {{"331000000002", "7"}, {"331000000001", "3"}, {"331900100002", "1"}}},
                         {6, 144, "365", "365", "F", {{"331000000002", "50"}}},  // between the ranges
                         {7, 30, "361", "361", "F", {}},                           // not filled
                         {8, 40, "361", "306", "F", {{"331000000002", "999"}}},   // display code 306: left out
                         {9, 50, "361", "361", "I", {{"331000000002", "999"}}},   // not FUNDEB
                     },
                     ContasFUNDEB);
    const TQuadroResumoFUNDEB q = CalculaQuadroResumoFUNDEB(t.Arvore);
    ASSERT_EQ(q.Colunas.size(), 4u);
    EXPECT_EQ(q.Colunas[0].Chave, QStringLiteral("361-F"));
    EXPECT_EQ(q.Colunas[0].Titulo, QStringLiteral("361 - Ensino Fundamental"));
    EXPECT_EQ(q.Colunas[1].Chave, QStringLiteral("365-F"));
    EXPECT_EQ(q.Colunas[1].Titulo, QStringLiteral("365 - Educação Infantil"));
    EXPECT_EQ(q.Colunas[2].Titulo, QStringLiteral("365 - Educação Infantil (Creche)"));
    EXPECT_EQ(q.Colunas[3].Titulo, QStringLiteral("365 - Educação Infantil (Pré-Escola)"));
    ASSERT_EQ(q.Linhas40.size(), 18u);
    ASSERT_EQ(q.Linhas60.size(), 4u);
    // Returns a copy of the row. An unknown code gives an empty row, whose missing values then
    // fail the comparison.
    auto linha = [](const std::vector<TQuadroResumoFUNDEB::TLinha> &ls, const char *codigo) {
        for (const auto &l : ls)
            if (l.Codigo == QLatin1String(codigo))
                return l;
        return TQuadroResumoFUNDEB::TLinha{};
    };
    using V = std::vector<TMoeda>;
    EXPECT_EQ(linha(q.Linhas40, "361").Valores, (V{M("90"), M("0"), M("0"), M("0")}));
    // 127 and 143 in the day-care column, 161 in the pre-school one, 144 in its own
    EXPECT_EQ(linha(q.Linhas40, "365").Valores, (V{M("0"), M("50"), M("205"), M("30")}));
    EXPECT_EQ(linha(q.Linhas40, "122").Valores, (V{M("9"), M("0"), M("0"), M("0")}));
    // 50 + 205 + 30, where 205 is 200 from folder 2 and 5 from folder 3.
    EXPECT_EQ(linha(q.Linhas40, "365").Total, M("285"));
    // Column totals: 90 + 9 in the first, the others from row 365 alone; together 384.
    EXPECT_EQ(q.Total40, (V{M("99"), M("50"), M("205"), M("30")}));
    EXPECT_EQ(q.TotalGeral40, M("384"));
    EXPECT_EQ(linha(q.Linhas60, "361").Valores, (V{M("903"), M("0"), M("0"), M("0")}));
    EXPECT_EQ(linha(q.Linhas60, "365").Valores, (V{M("0"), M("0"), M("2000"), M("300")}));
    // 903 + 2000 + 300.
    EXPECT_EQ(q.TotalGeral60, M("3203"));

    TConfiguracaoSistema config(2020, 1, QStringLiteral("B"), QStringLiteral("M"));
    const TRelatorioBandas bandas = MontaRelQuadroResumoFUNDEB(QStringLiteral("SP"), QStringLiteral("Bragança Paulista"), config, q);
    EXPECT_EQ(bandas.Cabecalho().Titulo, QStringLiteral("Relatório das Críticas da Remuneração"));
    // 2 part titles, 22 rows, 2 part totals; the total column last
    ASSERT_EQ(bandas.Linhas().size(), 26u);
    EXPECT_EQ(bandas.Colunas().back().Titulo, QStringLiteral("Total"));
    // Row 0 is the first part's title and rows 1 to 18 its lines, so row 19 is the 40 % total.
    EXPECT_EQ(bandas.Linhas()[19].Celulas.back(), QStringLiteral("384,00"));
    // five value columns and the labels do not fit one landscape page: two column groups
    EXPECT_EQ(bandas.GruposColunas().size(), 2u);
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("fundeb.pdf"));
    bandas.Gera().SalvaPdf(arquivo);
    const QString texto = pdf::Texto(arquivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("Total Despesas Fundeb 60%")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Relatório das Críticas da Remuneração")));
    EXPECT_TRUE(texto.contains(QStringLiteral("3.203,00")));
    if (qEnvironmentVariableIsSet("ORVAK_IMAGENS"))
        QFile::copy(arquivo, qEnvironmentVariable("ORVAK_IMAGENS") + QStringLiteral("/fundeb_cruzado.pdf"));
}

namespace {
// Six main groups, 331 to 333 and 344 to 346, plus three accounts that are parts of 333. Their
// order is the order of the lines in the summary.
const QStringList ContasNatureza = {"331000000000", "332000000000", "333000000000", "333903000000", "333903600000",
                                    "333903900000", "344000000000", "345000000000", "346000000000"};

// Gives each nature the same amount, so a folder's grand total is six times base: 10 gives 60. The
// map stores the pointer itself, so base must outlive it; the tests pass literals.
std::map<QString, const char *> Naturezas(const char *base)
{
    std::map<QString, const char *> v;
    for (const QString &c : ContasNatureza)
        v[c] = base;
    return v;
}
}  // namespace

TEST(RelQuadroResumo, ColunasChavesETotais)
{
    TArvorePequena t(
        {
            {1, 10, "361", "361", "F", Naturezas("10")},
            {2, 11, "361", "361", "F", Naturezas("1")},  // same key: summed
            {3, 70, "365", "365", "I", Naturezas("2")},  // day care
            {4, 90, "365", "365", "I", Naturezas("3")},  // pre-school
            {5, 12, "361", "366", "V", Naturezas("4")},  // youth and adult special code
            {6, 13, "999", "999", "I", {}},  // not in the labels; not filled
            {7, 14, "122", "122", "I", Naturezas("6")},
            {8, 15, "361", "361", "I", Naturezas("7")},
            {9, 16, "361", "361", "O", Naturezas("100")},  // class O: left out
        },
        ContasNatureza);
    const QStringList rotulos = {"361 - Ensino Fundamental", "122 - Administração Geral", "366 - Educação de Jovens e Adultos"};
    // The DL column is the one the small tree fills.
    const TQuadroResumo q = CalculaQuadroResumo(t.Arvore, QStringLiteral("DL"), rotulos);
    QStringList chaves, titulos;
    for (const auto &c : q.Colunas) {
        chaves << c.Chave;
        titulos << c.Titulo;
    }
    // Columns come in the text order of their keys, not in folder order, which puts 3651 and 3652
    // between 361 and 366. Folder 5 has subfunction 361, but its display code 366 decides the key.
    EXPECT_EQ(chaves, (QStringList{"122-I", "361-F", "361-I", "3651-I", "3652-I", "366-V", "999-I"}));
    EXPECT_EQ(titulos, (QStringList{"122 - Administração Geral\n(Despesas Próprias)", "361 - Ensino Fundamental\n(FUNDEB)",
                                    "361 - Ensino Fundamental\n(Despesas Próprias)",
                                    "365 - Educação Infantil (Creche)\n(Despesas Próprias)",
                                    "365 - Educação Infantil (Pré-Escola)\n(Despesas Próprias)",
                                    "366 - Educação de Jovens e Adultos\n(Despesas Vinculadas)",
                                    "Subfunção 999\n(Despesas Próprias)"}));
    const auto &fundeb = q.Colunas[1];
    EXPECT_EQ(fundeb.Valores[0], M("11"));
    // six main groups of 11 each; lines 4 to 6 are parts of group 3
    EXPECT_EQ(fundeb.TotalInclui, M("66"));
    EXPECT_EQ(fundeb.TotalExceto, M("11"));  // accumulator 4 over the first account
    // A folder without values still gets its column, but no line of it is marked as filled.
    EXPECT_FALSE(q.Colunas[6].Tem[0]);
    EXPECT_TRUE(q.Colunas[5].Tem[0]);
    // totals: per nature 11 + 7 + 2 + 3 + 4 + 6
    EXPECT_EQ(q.Total[0], M("33"));
    EXPECT_EQ(q.Total[3], M("33"));
    // Six main groups of 33 each.
    EXPECT_EQ(q.TotalInclui, M("198"));
    EXPECT_EQ(q.TotalExceto, M("33"));

    TConfiguracaoSistema config(2020, 2, QStringLiteral("B"), QStringLiteral("M"));
    const TRelatorioBandas bandas = MontaRelQuadroResumo(QStringLiteral("SP"), QString(), config, QStringLiteral("DL"), q);
    EXPECT_EQ(bandas.Cabecalho().Titulo, QStringLiteral("Quadro Resumo da Despesa Liquidada Segundo Subfunções/Natureza"));
    // seven columns: six in the first group, the seventh and the total in the second
    const auto grupos = bandas.GruposColunas();
    ASSERT_EQ(grupos.size(), 2u);
    EXPECT_EQ(grupos[0].size(), 6u);
    EXPECT_EQ(grupos[1].size(), 2u);
    ASSERT_EQ(bandas.Linhas().size(), 11u);
    // Cell 0 is the label and cells 1 to 7 the columns, so cell 7 is key 999-I and cell 2 is
    // 361-F.
    EXPECT_EQ(bandas.Linhas()[1].Celulas[7], QStringLiteral("-"));  // the unfilled 999 folder
    EXPECT_EQ(bandas.Linhas()[1].Celulas[2], QStringLiteral("11,00"));
    // Rows 0 to 8 are the nine natures, row 9 the total with all groups and row 10 the
    // accumulator's total.
    EXPECT_EQ(bandas.Linhas()[9].Celulas.back(), QStringLiteral("198,00"));
    EXPECT_EQ(bandas.Linhas()[10].Celulas.back(), QStringLiteral("33,00"));
}

TEST(RelIndicadores, ValoresPorTipo)
{
    EXPECT_EQ(TextoValorIndicador(QStringLiteral("P"), M("25,5")), QStringLiteral("25,50 %"));
    EXPECT_EQ(TextoValorIndicador(QStringLiteral("M"), M("1234,5")), QStringLiteral("R$ 1.234,50"));
    EXPECT_EQ(TextoValorIndicador(QStringLiteral("I"), M("-3")), QStringLiteral("-3,00"));
    // An empty or unknown type prints nothing, even though there is a value.
    EXPECT_EQ(TextoValorIndicador(QString(), M("3")), QString());
    EXPECT_EQ(TextoValorIndicador(QStringLiteral("X"), M("3")), QString());

    TTabela t(QStringLiteral("cdsIndicador"));
    for (const char *campo : {"COD_GRUP_INDI", "COD_INDI"})
        t.AddField({QString::fromLatin1(campo), TTipoCampo::Inteiro4});
    for (const char *campo : {"COD_EXIB", "NOM_INDI", "IDN_TIPO_VALR"})
        t.AddField({QString::fromLatin1(campo), TTipoCampo::Texto, 100});
    // The fields must be in place before the data set is created and rows are appended.
    t.CreateDataSet();
    // Entered out of order on purpose: the result must be sorted by group and then by indicator,
    // giving 1.1, 1.2, 2.1 and 9.9.
    const struct { int g, i; const char *exib, *nome, *tipo; } linhas[] = {
        {2, 1, "2.1", "Segundo grupo", "M"}, {1, 2, "1.2", "Primeiro, segundo", "P"}, {1, 1, "1.1", "Primeiro", "I"},
        {3, 1, "9.9", "Sem valor", "I"},
    };
    for (const auto &l : linhas) {
        t.Append();
        t.FieldByName(QStringLiteral("COD_GRUP_INDI")).SetInteger(l.g);
        t.FieldByName(QStringLiteral("COD_INDI")).SetInteger(l.i);
        t.FieldByName(QStringLiteral("COD_EXIB")).SetString(QString::fromLatin1(l.exib));
        t.FieldByName(QStringLiteral("NOM_INDI")).SetString(QString::fromLatin1(l.nome));
        t.FieldByName(QStringLiteral("IDN_TIPO_VALR")).SetString(QString::fromLatin1(l.tipo));
    }
    // Values are matched by the display code they carry, not by the map key. The value 999 under
    // key 4 repeats code 1.1 and must lose to the 7 under key 1.
    TValorIndicadores v;
    v[1] = {QStringLiteral("1.1"), M("7")};
    v[2] = {QStringLiteral("1.2"), M("25,5")};
    v[3] = {QStringLiteral("2.1"), M("1234,5")};
    v[4] = {QStringLiteral("1.1"), M("999")};  // only the first of a code counts
    const auto ls = LinhasIndicadores(t, v);
    ASSERT_EQ(ls.size(), 4u);
    EXPECT_EQ(ls[0].Cod_Exib, QStringLiteral("1.1"));
    EXPECT_EQ(ls[0].Valor, QStringLiteral("7,00"));
    EXPECT_EQ(ls[1].Valor, QStringLiteral("25,50 %"));
    EXPECT_EQ(ls[2].Valor, QStringLiteral("R$ 1.234,50"));
    // Indicator 9.9 has no value, yet its line stays, with an empty text instead of zero.
    EXPECT_EQ(ls[3].Valor, QString());

    TConfiguracaoSistema anual(2020, 1, QStringLiteral("A"), QStringLiteral("M"));
    const TRelatorioBandas sem = MontaRelIndicadores(QString(), QStringLiteral("SP"), anual, ls);
    EXPECT_EQ(sem.Cabecalho().Periodo, QStringLiteral("Exercício de 2020"));
    EXPECT_TRUE(sem.Cabecalho().Municipio.isEmpty());
    EXPECT_EQ(sem.Cabecalho().Rodape, QStringLiteral("Orvak - Anual"));
}

TEST(RelDemonstrativoFuncaoEducacao, LinhasVaziasFicamDeForaETotalPorUltimo)
{
    TVariantGrid g;
    // Four columns by five rows: a label and three amounts, with the headers in row 0.
    g.SetSize(4, 5);
    g.SetCells(0, 0, QStringLiteral("Subfunções"));
    g.SetCells(0, 1, QStringLiteral("361 - Ensino Fundamental"));
    g.SetCells(1, 1, QStringLiteral("1234,5"));
    g.SetCells(2, 1, QStringLiteral("1000"));
    g.SetCells(3, 1, QStringLiteral("10"));
    // row 2 entirely empty: left out
    g.SetCells(0, 3, QStringLiteral("Livre só com nome"));
    g.SetCells(0, 4, QStringLiteral("Total da função educação"));
    g.SetCells(1, 4, QStringLiteral("1234,5"));
    const auto ls = LinhasDemonstrativoFuncao(g);
    // Of the four rows below the header only the empty one is dropped; a row with just a name is
    // kept.
    ASSERT_EQ(ls.size(), 3u);
    EXPECT_EQ(ls[1].Rotulo, QStringLiteral("Livre só com nome"));
    // Empty cells read as zero and are printed as 0,00 here, unlike the dash in the summary.
    EXPECT_EQ(ls[1].Valores[0], TMoeda());
    EXPECT_TRUE(ls[2].Total);
    EXPECT_FALSE(ls[0].Total);
    const TRelatorioBandas bandas = MontaRelDemonstrativoFuncaoEducacao(QStringLiteral("SP"), QStringLiteral("Jequié"), 2020, ls);
    EXPECT_EQ(bandas.Linhas()[0].Celulas[1], QStringLiteral("1.234,50"));
    EXPECT_EQ(bandas.Linhas()[1].Celulas[3], QStringLiteral("0,00"));
    EXPECT_EQ(bandas.Linhas()[2].Estilo, TEstiloLinha::Total);
    EXPECT_EQ(bandas.Cabecalho().Periodo, QStringLiteral("Exercício de 2020"));
    EXPECT_EQ(bandas.Linhas()[2].Celulas.size(), 4u);
}

// Column titles by code; a folder without a subfunction is named by itself,
// never by the first label.
TEST(RelQuadroResumo, TitulosDasColunas)
{
    // The empty subfunction of the second case would be a prefix of any label, so a plain prefix
    // search would wrongly pick 116.
    const QStringList rotulos = {"116 - TRUV", "361 - Ensino Fundamental"};
    // The day-care title and that of 98, padded to 098, are not in the labels passed in, so Titulo
    // supplies them itself; 999 is known nowhere and falls back to its number.
    struct {
        const char *chave, *especial, *subf, *classe, *nome, *titulo;
    } casos[] = {
        {"361-F", "", "361", "F", "", "361 - Ensino Fundamental\n(FUNDEB)"},
        {"-V", "", "", "V", "Outras Transferências - Royalties", "Outras Transferências - Royalties\n(Despesas Vinculadas)"},
        {"3651-I", "", "365", "I", "", "365 - Educação Infantil (Creche)\n(Despesas Próprias)"},
        {"98-I", "", "98", "I", "", "098 - Contribuição Social do Ferrana\n(Despesas Próprias)"},
        {"999-I", "", "999", "I", "", "Subfunção 999\n(Despesas Próprias)"},
    };
    // The texts are read as UTF-8 because of their accents, and the key is shown to tell which
    // case failed.
    for (const auto &c : casos)
        EXPECT_EQ(TQuadroResumo::Titulo(QString::fromUtf8(c.chave), QString::fromUtf8(c.especial),
                                        QString::fromUtf8(c.subf), QString::fromUtf8(c.classe), rotulos,
                                        QString::fromUtf8(c.nome)),
                  QString::fromUtf8(c.titulo))
            << c.chave;
}
