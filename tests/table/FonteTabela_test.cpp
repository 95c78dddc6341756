/*
 * Exercises LeFonteTabelaTexto and EscreveFonteTabela, which turn tab-separated text into a
 * TTabela and back. One test reads a small source, checks types, values and nulls, then writes the
 * table and reads it again, comparing both tables through SaveToXml. The other feeds one malformed
 * source at a time and compares the whole message, so the name and line at its start are checked
 * too. Both pass a temporary folder against which @arquivo: paths are resolved.
 */
#include "common/Excecoes.h"
#include "table/FonteTabela.h"
#include "table/TabelaDados.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/Mensagens.h"

TEST(FonteTabela, LeCabecalhoTipadoEscapesNulosEMemosDeArquivo)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("textos");
    // The memo of row 2 names this file relative to the folder, so it must be written and closed
    // before the source is read.
    QFile f(dir.filePath("textos/aviso.txt"));
    f.open(QIODevice::WriteOnly);
    f.write("Aviso com acentuação\nem duas linhas");
    f.close();

    // A \\t here reaches the reader as a backslash and a t, an escape inside a value, while \t is
    // the real tab between fields. Row 2 stops after eight of the eleven values.
    const QString fonte = QString::fromUtf8(
        "# comentário antes do cabeçalho\n"
        "\n"
        "COD:i4\tNOME:string(5)\tVAL:fixed(14,2)\tTAXA:r8\tOK:boolean\tDIA:date\tINCL:dateTime\tTXT:memo\tU:string.uni(3)\tG:i8\tP:i2\r\n"
        "1\tMunicípio longo\t1234.56\t0.5\tTRUE\t20200131\t20200215T13:45:10123\tum\\ttab\\ne\\\\barra\tAç\t-9000000000\t7\n"
        "# linha de comentário entre linhas\n"
        "2\t\t\t\tFALSE\t\t\t@arquivo:textos/aviso.txt\n");
    const auto t = LeFonteTabelaTexto(fonte, "Teste", dir.path());
    ASSERT_EQ(t->FieldCount(), 11);
    EXPECT_EQ(t->FieldDef(1).Largura, 5);
    EXPECT_EQ(t->FieldDef(2).Tipo, TTipoCampo::Fixo);
    EXPECT_EQ(t->FieldDef(2).Decimais, 2);
    EXPECT_EQ(t->FieldDef(7).Tipo, TTipoCampo::Memo);
    ASSERT_EQ(t->RecordCount(), 2);
    t->First();
    EXPECT_EQ(t->FieldByName("NOME").AsString(), QString::fromUtf8("Município longo"));
    // 1234.56 is 12345600 units, so one unit is a ten-thousandth.
    EXPECT_EQ(t->FieldByName("VAL").AsMoney(), TMoeda::DeUnidades(12345600));
    EXPECT_EQ(t->FieldByName("TXT").AsString(), "um\ttab\ne\\barra");
    EXPECT_EQ(t->FieldByName("INCL").AsDateTime(), QDateTime(QDate(2020, 2, 15), QTime(13, 45, 10, 123), Qt::UTC));
    EXPECT_EQ(t->FieldByName("G").AsInteger(), -9000000000LL);
    t->Next();
    EXPECT_TRUE(t->FieldByName("NOME").IsNull());
    EXPECT_TRUE(t->FieldByName("VAL").IsNull());
    EXPECT_TRUE(t->FieldByName("U").IsNull());  // missing trailing values are nulls
    EXPECT_FALSE(t->FieldByName("OK").AsBoolean());
    EXPECT_EQ(t->FieldByName("TXT").AsString(), QString::fromUtf8("Aviso com acentuação\nem duas linhas"));

    // Written back in the same form, read back to the same table.
    const QString escrito = EscreveFonteTabela(*t);
    EXPECT_TRUE(escrito.startsWith("COD:i4\tNOME:string(5)\tVAL:fixed(14,2)\tTAXA:r8\tOK:boolean\tDIA:date\tINCL:dateTime\tTXT:memo\t"));
    const auto relido = LeFonteTabelaTexto(escrito, "Teste", dir.path());
    EXPECT_EQ(relido->SaveToXml(), t->SaveToXml());
}

TEST(FonteTabela, ErrosNomeiamArquivoELinha)
{
    QTemporaryDir dir;
    struct Caso { const char *fonte; const char *erro; };
    const Caso casos[] = {
        {"# só comentário\n", "T:1: falta a linha que declara os campos."},
        {"A:int\n", "T:1: a declaração de campo \"A:int\" não está na forma NOME:tipo."},
        {"A:string\n", "T:1: o tipo de A pede (largura)."},
        {"A:i4(3)\n", "T:1: o tipo de A pede nenhum tamanho."},
        {"A:fixed(14)\n", "T:1: o tipo de A pede (largura,decimais)."},
        {"A:i4\ta:i4\n", "T:1: o campo a está repetido."},
        {"A:i4\n1\n\nx\n", "T:4: O valor 'x' não é válido para o campo A (i4)."},
        {"A:i4\n1\t2\n", "T:2: a linha tem 2 valores e a tabela 1 campos."},
        {"A:date\n20200230\n", "T:2: O valor '20200230' não é válido para o campo A (date)."},
        {"A:string(3)\nfim\\\n", "T:2: barra invertida no fim do valor."},
        {"A:string(3)\n\\r\n", "T:2: escape desconhecido \"\\r\"."},
        {"A:memo\n@arquivo:../fora.txt\n", "T:2: o caminho \"../fora.txt\" sai da pasta das tabelas."},
        {"A:memo\n@arquivo:/etc/passwd\n", "T:2: o caminho \"/etc/passwd\" deve ser relativo à pasta das tabelas."},
        {"A:memo\n@arquivo:nao.txt\n", "T:2: não foi possível ler o arquivo nao.txt."},
    };
    for (const auto &c : casos) {
        try {
            LeFonteTabelaTexto(QString::fromUtf8(c.fonte), "T", dir.path());
            // Reached only when no error was thrown.
            ADD_FAILURE() << c.fonte;
        } catch (const EErro &e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(c.erro)) << c.fonte;
        }
    }
}
