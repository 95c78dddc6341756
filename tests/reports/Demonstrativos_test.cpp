/*
 * Builds the two municipal statements from a sample declaration and checks them at three levels:
 * the ids the item builders produce, the values the items hold, and the PDFs that TGeraPDF makes
 * from them. Templates come out of the sample store through ExtraiModelo; Execute fills one and
 * writes the PDF into the given folder, returning only its name. The id lists are read from the
 * source tree, so a builder change that adds, drops or reorders an id needs the list changed with
 * it. The failure test checks that an existing PDF outlives each kind of error.
 */
#include "reports/GeraPDF.h"
#include "reports/RREO_Anexo_X_Mun.h"
#include "reports/RelDemonstrativoFundebMunicipal.h"

#include "computed/Valores_Calculados_Mun.h"
#include "store/Metadados.h"
#include "support/Amostra.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "common/Excecoes.h"
#include "support/Pdf.h"
#include <QSet>
#include <gtest/gtest.h>

namespace {
// Keeps the builder's order and any duplicates, as the callers check both.
QStringList Ids(const TItensRelatorio &itens)
{
    QStringList ids;
    for (int i = 0; i < itens.Count(); ++i)
        ids << itens.GetItem(i)->GetId();
    return ids;
}

// A list that cannot be opened comes back empty, just as an empty one does; callers must assert
// that it is not empty, or the comparisons say nothing about the ids.
QStringList ListaIds(const char *nome)
{
    QFile f(QStringLiteral(ORVAK_SOURCE_DIR "/tests/reports/dados/") + QString::fromLatin1(nome));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
}  // namespace

// The builders fill exactly the checked-in ids, once each, and the sample
// store's templates hold every one of them.
TEST(Demonstrativos, IdsDosConstrutoresEDosModelos)
{
    TAmostraRelatorios a;
    TItensRREO_Anexo_X_Mun anexo(*a.Valores, a.Responsabilidade);
    TItensRREO_FUNDEB_Mun fundeb(*a.Valores, a.Responsabilidade);
    auto loja = LojaAmostra();
    const struct {
        const TItensRelatorio *itens;
        const char *lista;
        const char *tipo;
    } casos[] = {{&anexo, "ids_rreo.txt", "RREO"}, {&fundeb, "ids_fundeb.txt", "FUNDEB"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        const QStringList lista = ListaIds(c.lista);
        ASSERT_FALSE(lista.isEmpty());
        const QStringList ids = Ids(*c.itens);
        // A duplicate would make the set smaller than the list. The comparison after it also fixes
        // the order.
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        EXPECT_EQ(ids, lista);
        const QString modelo = TGeraPDF::ExtraiModelo(*loja, QString::fromLatin1(c.tipo), QStringLiteral("Municipal"), 2020);
        // The check goes one way only: the template may hold ids beyond the list, but an id
        // missing from it would leave a value with no place to go.
        const QStringList doModelo = IdsModelo(modelo);
        ASSERT_FALSE(doModelo.isEmpty());
        for (const QString &id : lista)
            EXPECT_TRUE(doModelo.contains(id)) << id.toStdString();
    }
}

namespace {
// An unreadable file gives an empty array, so a comparison with known contents fails instead of
// stopping the test.
QByteArray Conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// Both statements of the filled sample, made headless, read back as a reader sees them.
TEST(Demonstrativos, PdfsDaDeclaracaoAmostra)
{
    TAmostraRelatorios a;
    auto loja = LojaAmostra();
    QTemporaryDir pasta;
    // The texts are in printed form, with thousands separators and two decimals. In the second
    // case the markup in the note must appear as literal characters, which shows that notes are
    // escaped before they enter the template.
    const struct {
        const char *tipo;
        const char *arquivo;
        QStringList textos;
        int paginas;
    } casos[] = {
        {"RREO", "RREO_Municipal_350760_6_2020.pdf",
         // 67,42 = 119.599.840,00 / 177.406.929,00; 1.502.582,62 = 15.025.826,10 - 13.523.243,48;
         // 13.024.102,39 the unpaid commitments of the complementary information
         {"Bragança Paulista", "6º Bimestre/2020", "119.599.840,00", "177.406.929,00", "67,42", "15.025.826,10",
          "1.502.582,62", "ACRÉSCIMO RESULTANTE", "Nota do anexo: valores conferidos.", "13.024.102,39"},
         4},
        {"FUNDEB", "RREO_FUNDEB_Municipal_350760_6_2020.pdf",
         // 60 % and 40 % of 23.120.895,69
         {"Bragança Paulista", "6º Bimestre/2020", "DESPESA EMPENHADA", "23.120.895,69", "13.872.537,41",
          "9.248.358,28", "Nota do FUNDEB <b>sem marcação</b> & fim."},
         1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        const QString tipo = QString::fromLatin1(c.tipo);
        const QString modelo = TGeraPDF::ExtraiModelo(*loja, tipo, QStringLiteral("Municipal"), 2020);
        // Read before Execute runs, to be compared with the template afterwards.
        const QByteArray original = Conteudo(modelo);
        TGeraPDF gera;
        const QString nome = gera.Execute(modelo, QStringLiteral("Municipal"), 6, 2020, TDeclaracaoAmostra::Cod_Muni,
                                          *a.Valores, a.Responsabilidade, tipo, pasta.path());
        // The same items that the first Execute call builds for itself from the values, made here
        // to feed the overload that takes them ready.
        const auto itens = TGeraPDF::CriaItens(tipo, *a.Valores, a.Responsabilidade);
        EXPECT_EQ(nome, QString::fromLatin1(c.arquivo));
        const QString arquivo = QDir(pasta.path()).filePath(nome);
        const QString texto = pdf::Texto(arquivo);
        for (const QString &t : c.textos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString();
        // the shipped fonts, whatever the machine has
        const QStringList fontes = pdf::Fontes(arquivo);
        // Without this check a PDF with no fonts would pass, since the loop below would have
        // nothing to test.
        EXPECT_FALSE(fontes.isEmpty());
        for (const QString &f : fontes)
            EXPECT_TRUE(f.contains(QStringLiteral("LiberationSans"))) << f.toStdString();
        // the template is never written
        EXPECT_EQ(Conteudo(modelo), original);
        // the same data gives the same pages
        // A4 at a fixed resolution with the shipped fonts: the same pages on every machine
        const int paginas = pdf::Paginas(arquivo);
        EXPECT_EQ(paginas, c.paginas);
        // The second run writes to the same name in the same folder, so the page count read next
        // is that of the replaced file.
        gera.Execute(modelo, QStringLiteral("Municipal"), 6, 2020, TDeclaracaoAmostra::Cod_Muni, *itens, tipo,
                     pasta.path());
        EXPECT_EQ(pdf::Paginas(arquivo), paginas);
        // Set the variable to an existing folder to keep the PDFs for viewing; the temporary
        // folder is deleted at the end of the test. QFile::copy does not overwrite, so a file
        // already there under that name stays.
        if (qEnvironmentVariableIsSet("ORVAK_IMAGENS"))
            QFile::copy(arquivo, qEnvironmentVariable("ORVAK_IMAGENS") + u'/' + nome);
    }
}

TEST(Demonstrativos, NomesDosArquivos)
{
    // The type RREO stands alone in the name, while FUNDEB gets "RREO_" in front. Municipality and
    // period are written without padding: period 3 is "3", not "03".
    EXPECT_EQ(TGeraPDF::NomeArquivo(QStringLiteral("RREO"), QStringLiteral("Municipal"), 123456, 3, 2020),
              QStringLiteral("RREO_Municipal_123456_3_2020.pdf"));
    EXPECT_EQ(TGeraPDF::NomeArquivo(QStringLiteral("FUNDEB"), QStringLiteral("Municipal"), 123456, 3, 2020),
              QStringLiteral("RREO_FUNDEB_Municipal_123456_3_2020.pdf"));
    // The template's package name has no municipality and no period: one template serves them all
    // for a year.
    EXPECT_EQ(TGeraPDF::PacoteModelo(QStringLiteral("FUNDEB"), QStringLiteral("Municipal"), 2020),
              QStringLiteral("RREO_FUNDEB_Municipal_2020.czip"));
    // Only the end of the path is compared. It includes the slash, so a file name can be appended
    // directly.
    EXPECT_TRUE(TGeraPDF::DiretorioDeclaracoes(2020).endsWith(QStringLiteral("Arquivos_2020/")));
}

// A PDF that cannot be made is an error with its reason, and the older file survives.
TEST(Demonstrativos, FalhasSaoErrosEOArquivoAnteriorFica)
{
    TAmostraRelatorios a;
    TItensRREO_FUNDEB_Mun itens(*a.Valores, a.Responsabilidade);
    QTemporaryDir pasta;
    // Municipality 1, period 6 and year 2020 must match the arguments given to Execute below;
    // otherwise the old file would not be the one at risk.
    const QString nome = TGeraPDF::NomeArquivo(QStringLiteral("FUNDEB"), QStringLiteral("Municipal"), 1, 6, 2020);
    const QString destino = QDir(pasta.path()).filePath(nome);
    {
        QFile antigo(destino);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
    }
    const QString ruim = QDir(pasta.path()).filePath(QStringLiteral("ruim.html"));
    {
        QFile f(ruim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The p element is left open when body closes, so the markup is not well formed and
        // Execute refuses it before replacing the old PDF.
        f.write("<html><body><p id=\"r1_c1\">x</body></html>");
    }
    TGeraPDF gera;
    try {
        gera.Execute(ruim, QStringLiteral("Municipal"), 6, 2020, 1, itens, QStringLiteral("FUNDEB"), pasta.path());
        ADD_FAILURE() << "no error";
    } catch (const EErro &e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("não é válido"))) << e.what();
    }
    EXPECT_EQ(Conteudo(destino), QByteArray("antigo"));

    // a folder that cannot take the file
    const QString modelo = QStringLiteral(ORVAK_SOURCE_DIR "/data/modelos/RREO_FUNDEB_Municipal_2020/RREO_FUNDEB_Municipal_2020.html");
    // A regular file placed where Execute expects a folder, so the output cannot be created inside
    // it. The template and items are good, which leaves the destination as the only cause.
    const QString arquivoNoLugar = QDir(pasta.path()).filePath(QStringLiteral("arquivo"));
    {
        QFile f(arquivoNoLugar);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_THROW(gera.Execute(modelo, QStringLiteral("Municipal"), 6, 2020, 1, itens, QStringLiteral("FUNDEB"),
                              arquivoNoLugar),
                 EErro);
    // a missing template
    EXPECT_THROW(gera.Execute(pasta.filePath(QStringLiteral("nada.html")), QStringLiteral("Municipal"), 6, 2020, 1,
                              itens, QStringLiteral("FUNDEB"), pasta.path()),
                 EErro);
    // Checked again after the other two failures, since the missing template was also aimed at the
    // folder with the old file.
    EXPECT_EQ(Conteudo(destino), QByteArray("antigo"));
}

namespace {
// Linear search that returns the first match, or nullptr when the builder made no such item; the
// footnote checks depend on that nullptr. The item still belongs to the list, so the pointer must
// not outlive it.
const TItemRelatorio *Item(const TItensRelatorio &itens, const QString &id)
{
    for (int i = 0; i < itens.Count(); ++i)
        if (itens.GetItem(i)->GetId() == id)
            return itens.GetItem(i);
    return nullptr;
}
}  // namespace

// The year's last period reads committed amounts, the others liquidated ones.
TEST(Demonstrativos, ColunaDeFechamentoAnosERodapeVazio)
{
    for (int periodo : {6, 3}) {
        SCOPED_TRACE(periodo);
        TAmostraRelatorios a(periodo);
        // The closing column by period: 6 takes "DE", while 3 stands for the earlier ones and
        // takes "DL". The lines below expect both builders to switch together, heading text
        // included.
        const QString fecha = periodo == 6 ? QStringLiteral("DE") : QStringLiteral("DL");
        TItensRREO_Anexo_X_Mun anexo(*a.Valores, a.Responsabilidade);
        TItensRREO_FUNDEB_Mun fundeb(*a.Valores, a.Responsabilidade);
        ASSERT_NE(Item(anexo, QStringLiteral("r19.1_c1")), nullptr);
        EXPECT_EQ(Item(anexo, QStringLiteral("r19.1_c1"))->Valor(), a.Valores->GetValor(132, fecha));
        EXPECT_EQ(Item(anexo, QStringLiteral("r46_c2"))->Valor(), a.Valores->GetValor(172, fecha));
        EXPECT_EQ(Item(anexo, QStringLiteral("r46_c1"))->Valor(), a.Valores->GetValor(172, QStringLiteral("DA")));
        EXPECT_EQ(Item(fundeb, QStringLiteral("r2_c1"))->Valor(), a.Valores->GetValor(108, fecha));
        EXPECT_EQ(Item(fundeb, QStringLiteral("rtipo"))->AsString(),
                  periodo == 6 ? QStringLiteral("DESPESA EMPENHADA") : QStringLiteral("DESPESA LIQUIDADA"));
        // The leading blanks belong to the text and differ: two in this statement, one in the
        // other.
        EXPECT_EQ(Item(fundeb, QStringLiteral("rano"))->AsString(), QStringLiteral("  %1º Bimestre/2020").arg(periodo));
        EXPECT_EQ(Item(anexo, QStringLiteral("rano"))->AsString(), QStringLiteral(" %1º Bimestre/2020").arg(periodo));
    }
    TAmostraRelatorios a;
    // The notes are emptied before the builders are constructed, because the items are made from
    // what the responsibility data holds at that moment.
    a.Responsabilidade.SetNotaRodapeRREO(TTextoMemo());
    a.Responsabilidade.SetNotaRodapeFUNDEB(TTextoMemo());
    TItensRREO_Anexo_X_Mun anexo(*a.Valores, a.Responsabilidade);
    TItensRREO_FUNDEB_Mun fundeb(*a.Valores, a.Responsabilidade);
    EXPECT_EQ(Item(anexo, QStringLiteral("r20_ANO"))->AsString(), QStringLiteral(" 2019"));
    EXPECT_EQ(Item(anexo, QStringLiteral("r47_ANO"))->AsString(), QStringLiteral(" 2019"));
    EXPECT_EQ(Item(anexo, QStringLiteral("r53_ANO"))->AsString(), QStringLiteral(" 2020"));
    EXPECT_EQ(Item(fundeb, QStringLiteral("r12_ANO"))->AsString(), QStringLiteral("2019"));
    // an empty footnote fills no element: the template keeps its own text
    EXPECT_EQ(Item(anexo, QStringLiteral("rRodape")), nullptr);
    // An item with neither text nor column gets an id ending in "_c". It still exists, but under
    // an id that does not match the template's "rRodape".
    EXPECT_NE(Item(anexo, QStringLiteral("rRodape_c")), nullptr);
    EXPECT_NE(Item(fundeb, QStringLiteral("rRodape_c")), nullptr);
    // the nine blanks of line 52 leave its value cells alone
    EXPECT_EQ(Item(anexo, QStringLiteral("r52"))->AsString(), QString(9, u' '));
}
