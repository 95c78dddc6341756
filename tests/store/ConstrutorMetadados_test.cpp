#include "store/ConstrutorMetadados.h"
#include "common/Excecoes.h"
#include "store/Metadados.h"
#include "table/TabelaDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Grava(const QString &arquivo, const QByteArray &conteudo)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    f.write(conteudo);
}

}  // namespace

TEST(ConstrutorMetadados, ConstroiDasFontesESoSubstituiQuandoTudoDaCerto)
{
    QTemporaryDir tmp;
    const QString fontes = tmp.filePath("data"), destino = tmp.filePath("bin/Metadados_Mun_2020");
    Grava(fontes + "/tabelas/Parametro.tsv",
          "NUM_ANO:i4\tNUM_PERI:i4\tIDN_TIPO:string(1)\tNUM_VERS_META:i4\tVERSAO:string(25)\tDAT_VERS_META:dateTime\n"
          "2020\t1\tM\t3\t2.0.25\t20200302T09:00:00000\n");
    Grava(fontes + "/tabelas/textos/aviso.txt", "texto longo");
    Grava(fontes + "/tabelas/ME_Avisos.tsv", "CO_AVISO:i4\tDS_AVISO_OBSER:memo\n1\t@arquivo:textos/aviso.txt\n");
    Grava(fontes + "/modelos/RREO/RREO.html", "<html/>");
    Grava(fontes + "/modelos/RREO/css/estilo.css", "p{}");

    const QStringList pacotes = ConstroiMetadados(fontes, destino);
    EXPECT_EQ(pacotes, (QStringList{"ME_Avisos.cml", "Parametro.cml", "RREO.czip"}));
    {
        TControleMetadados c(destino);
        c.Testa(2020, 1, "M");
        EXPECT_EQ(c.Versao(), "3");
        EXPECT_EQ(c.cdsMetadados().RecordCount(), 3);  // the index does not list itself
        TTabela t;
        t.LoadFromFile(c.ObtemArquivoXML("ME_Avisos.cml"));
        EXPECT_EQ(t.FieldByName("DS_AVISO_OBSER").AsString(), "texto longo");
        c.ExtraiConteudo("RREO.czip");
        EXPECT_TRUE(QFileInfo::exists(c.DirSaida() + "css/estilo.css"));
    }

    // A bad source stops the build and leaves the store that was there.
    Grava(fontes + "/tabelas/Quebrada.tsv", "A:i4\nnão é número\n");
    try {
        ConstroiMetadados(fontes, destino);
        ADD_FAILURE();
    } catch (const EErro &e) {
        EXPECT_TRUE(e.Mensagem().startsWith("Quebrada.tsv:2: ")) << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(destino + ".novo"));
    EXPECT_EQ(QDir(destino).entryList(QDir::Files).size(), 4);
    EXPECT_NO_THROW(TControleMetadados(destino).Testa(2020, 1, "M"));

    // A template without its page is refused.
    QFile::remove(fontes + "/tabelas/Quebrada.tsv");
    QFile::remove(fontes + "/modelos/RREO/RREO.html");
    EXPECT_THROW(ConstroiMetadados(fontes, destino), EErro);
    EXPECT_TRUE(QFileInfo::exists(destino + "/RREO.czip"));
}

TEST(ConstrutorMetadados, ConstrucaoInterrompidaNaoApagaAUltimaLojaBoa)
{
    QTemporaryDir tmp;
    const QString fontes = tmp.filePath("data"), destino = tmp.filePath("bin/Metadados_Mun_2020");
    Grava(fontes + "/tabelas/Parametro.tsv",
          "NUM_ANO:i4\tNUM_PERI:i4\tIDN_TIPO:string(1)\tNUM_VERS_META:i4\tVERSAO:string(25)\tDAT_VERS_META:dateTime\n"
          "2020\t1\tM\t3\t2.0.25\t20200302T09:00:00000\n");
    ConstroiMetadados(fontes, destino);

    // A build killed between its two renames: the good store lies under the
    // old name, the new one half-written beside it, none in place.
    ASSERT_TRUE(QDir().rename(destino, destino + ".antigo"));
    Grava(destino + ".novo/Parametro.cml", "metade");
    // The next build fails on a bad source, and still the last good store is back.
    Grava(fontes + "/tabelas/Quebrada.tsv", "A:i4\nnão é número\n");
    EXPECT_THROW(ConstroiMetadados(fontes, destino), EErro);
    EXPECT_FALSE(QFileInfo::exists(destino + ".antigo"));
    EXPECT_FALSE(QFileInfo::exists(destino + ".novo"));
    EXPECT_NO_THROW(TControleMetadados(destino).Testa(2020, 1, "M"));

    // Killed after the exchange: the old store is left under the new name;
    // the next build removes it and keeps the store in place.
    QFile::remove(fontes + "/tabelas/Quebrada.tsv");
    Grava(destino + ".novo/Parametro.cml", "antiga");
    EXPECT_EQ(ConstroiMetadados(fontes, destino), QStringList{"Parametro.cml"});
    EXPECT_FALSE(QFileInfo::exists(destino + ".novo"));
    EXPECT_FALSE(QFileInfo::exists(destino + ".antigo"));
    EXPECT_NO_THROW(TControleMetadados(destino).Testa(2020, 1, "M"));
}
