// Saving and reading tables at the edges: values XML cannot carry, a disk that
// fills up, and packets beyond the reader's limits.
#include "common/Excecoes.h"
#include "table/TabelaDados.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/DiscoCheio.h"
#include "support/Mensagens.h"

namespace {

// Builds a table of linhas rows with codes from 1 up and puts valor in the last row only. With
// linhas 3 the names are "nome 0", "nome 1" and valor, so an error about valor has to name row 3.
std::unique_ptr<TTabela> UmTexto(const QString &valor, int linhas = 1)
{
    auto t = std::make_unique<TTabela>("cdsNomes");
    t->AddField({"COD", TTipoCampo::Inteiro4});
    t->AddField({"NOM", TTipoCampo::TextoUni, 50});
    t->CreateDataSet();
    for (int i = 0; i < linhas; ++i) {
        t->Append();
        t->FieldByName("COD").SetInteger(i + 1);
        t->FieldByName("NOM").SetString(i + 1 == linhas ? valor : QStringLiteral("nome %1").arg(i));
    }
    return t;
}

// Gives an empty array both for an empty file and for one that cannot be opened.
QByteArray Le(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(TabelaDadosGravacao, CaracteresQueOXmlNaoLevaSaoRecusadosComOCampo)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("nomes.xml");
    UmTexto("anterior")->SaveToFile(arquivo);
    // Kept to show later that a refused save leaves the file's bytes as they were.
    const QByteArray anterior = Le(arquivo);

    // codigo is the UTF-16 unit as the message prints it, in decimal: 0x1F gives 31 and 0xFFFE
    // gives 65534.
    struct Caso { QString valor; int codigo; };
    const Caso recusados[] = {
        {QStringLiteral("a") + QChar(0x01) + u'b', 1},
        {QStringLiteral("fim") + QChar(0x1F), 31},
        {QStringLiteral("x") + QChar(0x00), 0},
        {QStringLiteral("y") + QChar(0xFFFE), 0xFFFE},
        {QStringLiteral("z") + QChar(0xD800) + u'!', 0xD800},  // a lone surrogate
    };
    for (const auto &c : recusados) {
        const auto t = UmTexto(c.valor, 3);
        const QString esperada =
            QStringLiteral("cdsNomes: o campo NOM da linha 3 contém um caractere que não pode ser gravado (código %1).")
                .arg(c.codigo);
        EXPECT_EQ(MensagemDe([&] { t->SaveToXml(); }), esperada);
        EXPECT_EQ(MensagemDe([&] { t->SaveToFile(arquivo); }), esperada);
        EXPECT_EQ(Le(arquivo), anterior);
    }
    // What XML carries is written and read back unchanged.
    for (const QString &v : {QStringLiteral("tab\there"), QStringLiteral("linha 1\r\nlinha 2\n"), QStringLiteral("Ação 😀 &<>\"'")}) {
        UmTexto(v)->SaveToFile(arquivo);
        TTabela relida("cdsNomes");
        relida.LoadFromFile(arquivo);
        relida.First();
        EXPECT_EQ(relida.FieldByName("NOM").AsString(), v);
    }
    // The folder holds just the saved file, so neither the refused saves nor the good ones leave
    // another visible file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"nomes.xml"}));
}

TEST(TabelaDadosGravacao, DiscoCheioDeixaOArquivoAnterior)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("nomes.xml");
    UmTexto("anterior")->SaveToFile(arquivo);
    const QByteArray anterior = Le(arquivo);
    const auto grande = UmTexto("último", 20000);
    // The packet has to be far larger than the 65536 given to TDiscoCheio, or the save could
    // finish before the limit is met.
    ASSERT_GT(grande->SaveToXml().size(), 200000);

    // Declared outside the block so that cheio is destroyed before the file is read and compared.
    QString mensagem;
    {
        TDiscoCheio cheio(65536);
        ASSERT_TRUE(cheio.Ativo());
        mensagem = MensagemDe([&] { grande->SaveToFile(arquivo); });
    }

    EXPECT_EQ(mensagem, "Não foi possível gravar o arquivo " + arquivo + ".");
    EXPECT_EQ(Le(arquivo), anterior);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"nomes.xml"}));
}

TEST(TabelaDadosGravacao, PacotesAlemDosLimitesSaoRecusados)
{
    // Fields are C0, C1 and so on, and each row is an empty element, so the packet stays modest
    // while the table it asks for, rows times fields, is large.
    auto pacote = [](int campos, qint64 linhas) {
        QByteArray x = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
        for (int i = 0; i < campos; ++i)
            x += "<FIELD attrname=\"C" + QByteArray::number(i) + "\" fieldtype=\"i4\"/>";
        x += "</FIELDS><PARAMS/></METADATA><ROWDATA>";
        x += QByteArray("<ROW/>").repeated(linhas);
        return x + "</ROWDATA></DATAPACKET>";
    };
    const QString limite = QStringLiteral("cdsGrande: a tabela passa do limite de 1000000 linhas ou de 5000000 valores "
                                          "(linhas vezes campos) e não foi lida.");
    struct Caso { int campos; qint64 linhas; bool aceito; };
    // 5000 fields by 1000 rows is exactly 5000000 values and passes; one more row makes 5005000
    // and fails although 1001 rows is far below the row limit. With one field only the row limit
    // can be met.
    const Caso casos[] = {
        {5000, 1000, true},
        {5000, 1001, false},  // 60,000 empty rows of many fields once took gigabytes
        {1, TTabela::LinhasMaximas, true},
        {1, TTabela::LinhasMaximas + 1, false},
    };
    for (const auto &c : casos) {
        TTabela t("cdsGrande");
        const QByteArray xml = pacote(c.campos, c.linhas);
        if (c.aceito) {
            ASSERT_NO_THROW(t.LoadFromXml(xml)) << c.campos << " x " << c.linhas;
            EXPECT_EQ(t.RecordCount(), c.linhas);
        } else {
            EXPECT_EQ(MensagemDe([&] { t.LoadFromXml(xml); }), limite) << c.campos << " x " << c.linhas;
            EXPECT_FALSE(t.Active());
        }
    }

    // A file beyond the size limit is refused before it is read (a sparse file here).
    QTemporaryDir dir;
    QFile f(dir.filePath("grande.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // resize extends the file without writing its content. The limit is 256 * 1024 * 1024 =
    // 268435456 bytes, and the extra byte gives the 268435457 in the message.
    ASSERT_TRUE(f.resize(TTabela::TamanhoMaximoArquivo + 1));
    f.close();
    TTabela t("cdsGrande");
    EXPECT_EQ(MensagemDe([&] { t.LoadFromFile(f.fileName()); }),
              QStringLiteral("O arquivo %1 tem 268435457 bytes, mais que o limite de 268435456 bytes de uma tabela.")
                  .arg(f.fileName()));
}
