/*
 * Writes and lists zip archives with libzip, reads and writes plain files, and redirects TMPDIR
 * for the life of an object. Failures are reported through gtest, so these helpers belong inside a
 * running test.
 */
#include "ZipTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>
#include <zip.h>

void CriaZipTeste(const QString &arquivoZip, const TEntradasZip &entradas)
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(z, nullptr) << erro;
    for (const auto &[nome, dados] : entradas) {
        // The extra byte keeps the allocation nonzero for an empty entry. The last argument of
        // zip_source_buffer hands the copy to libzip, which reads it only at zip_close and frees
        // it; freeing it here would break the archive.
        void *copia = malloc(size_t(dados.size()) + 1);
        memcpy(copia, dados.constData(), size_t(dados.size()));
        zip_source_t *s = zip_source_buffer(z, copia, zip_uint64_t(dados.size()), 1);
        ASSERT_GE(zip_file_add(z, nome.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8), 0) << nome.toStdString();
    }
    ASSERT_EQ(zip_close(z), 0);
}

QStringList NomesZipTeste(const QString &arquivoZip, QList<int> *metodos)
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_RDONLY, &erro);
    // ASSERT_NE needs a function returning void, so this check is followed by an explicit return.
    EXPECT_NE(z, nullptr) << erro;
    QStringList nomes;
    if (!z)
        return nomes;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        nomes << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        if (metodos)
            *metodos << st.comp_method;
    }
    zip_discard(z);
    return nomes;
}

QByteArray LeArquivoTeste(const QString &caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return f.readAll();
}

void GravaArquivoTeste(const QString &caminho, const QByteArray &dados)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(dados);
}

// Both members read the old value before the body replaces it.
TTemporarioTeste::TTemporarioTeste(const QString &pasta) : FAnterior(qgetenv("TMPDIR")), FTinha(qEnvironmentVariableIsSet("TMPDIR"))
{
    QDir().mkpath(pasta);
    qputenv("TMPDIR", QFile::encodeName(pasta));
}

TTemporarioTeste::~TTemporarioTeste()
{
    // An unset variable differs from an empty one, so it is removed again and not set to "".
    if (FTinha)
        qputenv("TMPDIR", FAnterior);
    else
        qunsetenv("TMPDIR");
}

// Looks exactly one level down: "TMP*" entries inside each folder of the temporary folder,
// returned as "folder/entry".
QStringList TTemporarioTeste::Restantes() const
{
    QStringList r;
    QDir base(QDir::tempPath());
    for (const QString &programa : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &t : QDir(base.filePath(programa)).entryList({"TMP*"}, QDir::AllEntries | QDir::NoDotAndDotDot))
            r << programa + "/" + t;
    return r;
}
