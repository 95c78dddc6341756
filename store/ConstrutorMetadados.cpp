/*
 * Packs tables and report templates into a store folder and swaps a finished store into place.
 * ConstroiMetadados drives the class: it fills a folder beside the destination, tables first and
 * then templates, and writes the index last because the index holds checksums of the package files
 * on disk. The class remembers the packages written in FPacotes, which serves as the default list
 * for the index. Errors leave as exceptions, and the half-built folder is deleted on the way out.
 */
#include "store/ConstrutorMetadados.h"

#include "common/Excecoes.h"
#include "table/FonteTabela.h"
#include "package/GravacaoArquivo.h"
#include "store/Metadados.h"
#include "common/Sistema.h"
#include "table/TabelaDados.h"
#include "common/Tipos.h"
#include "package/ZipUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <stdio.h>

namespace {

// Paths are built below by plain concatenation, so a folder must end in exactly one added slash:
// "a/b" becomes "a/b/", and "a/b/" stays as it is.
QString ComBarra(const QString &dir) { return dir.endsWith(u'/') ? dir : dir + u'/'; }

}  // namespace

TConstrutorMetadados::TConstrutorMetadados(const QString &DirDestino) : FDir(ComBarra(DirDestino))
{
    if (!QDir().mkpath(FDir))
        throw EErro(QStringLiteral("Não foi possível criar o diretório %1.").arg(FDir));
}

void TConstrutorMetadados::AdicionaTabela(const TTabela &Tabela, const QString &Nome)
{
    TDiretorioTemporario tmp;
    if (!tmp.Valido())
        throw EErro(QStringLiteral("Não foi possível criar um diretório temporário."));
    const QString xml = tmp.Caminho() + Nome + QStringLiteral(".xml");
    // The plain XML goes to a temporary folder; the store folder receives just the finished
    // package.
    Tabela.SaveToFile(xml);
    const QString pacote = Nome + QStringLiteral(".cml");
    CompactaCriptografaArquivo(xml, FDir + pacote);
    // A package written again replaces its file, so its name is listed once and moves to the end:
    // A, B, A gives B, A. The list changes after the write, so a failed write adds no name.
    FPacotes.removeAll(pacote);
    FPacotes << pacote;
}

void TConstrutorMetadados::AdicionaModelo(const QString &Pasta, const QString &Nome)
{
    // An absolute root makes the iterator return absolute paths, which CompactaArquivos receives
    // together with the same root.
    const QString raiz = ComBarra(QDir(Pasta).absolutePath());
    if (!QFileInfo(raiz + Nome + QStringLiteral(".html")).isFile())
        throw EErro(QStringLiteral("O modelo %1 não tem o arquivo %1.html.").arg(Nome));
    QStringList arquivos;
    QDirIterator it(raiz, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        arquivos << it.next();
    // QDirIterator promises no order; sorting keeps the order of the entries independent of the
    // file system.
    arquivos.sort();
    TDiretorioTemporario tmp;
    if (!tmp.Valido())
        throw EErro(QStringLiteral("Não foi possível criar um diretório temporário."));
    const QString zip = tmp.Caminho() + Nome + QStringLiteral(".zip");
    CompactaArquivos(zip, arquivos, raiz);
    const QString pacote = Nome + QStringLiteral(".czip");
    CompactaCriptografaArquivo(zip, FDir + pacote);
    FPacotes.removeAll(pacote);
    FPacotes << pacote;
}

// Call it after the last package is written: a package rewritten later would no longer match its
// recorded checksum. The index is not added to FPacotes, so Pacotes does not gain it.
void TConstrutorMetadados::GravaIndice(const QStringList &Pacotes)
{
    const QStringList lista = Pacotes.isEmpty() ? FPacotes : Pacotes;
    TTabela idx(QStringLiteral("cdsMetadados"));
    idx.AddField({QStringLiteral("ARQUIVO"), TTipoCampo::Texto, 100});
    idx.AddField({QStringLiteral("CHECKSUM_X"), TTipoCampo::Real});
    idx.AddField({QStringLiteral("CHECKSUM_Y"), TTipoCampo::Real});
    idx.CreateDataSet();
    for (const QString &p : lista) {
        // The index cannot hold its own checksum, since writing it would change the file being
        // summed.
        if (p == TControleMetadados::ArquivoIndice)
            continue;
        const TChecksum c = CalculaChecksum(FDir + p);
        idx.Append();
        idx.FieldByName(QStringLiteral("ARQUIVO")).SetString(p);
        idx.FieldByName(QStringLiteral("CHECKSUM_X")).SetFloat(c.X);
        idx.FieldByName(QStringLiteral("CHECKSUM_Y")).SetFloat(c.Y);
    }
    TDiretorioTemporario tmp;
    if (!tmp.Valido())
        throw EErro(QStringLiteral("Não foi possível criar um diretório temporário."));
    const QString xml = tmp.Caminho() + QStringLiteral("Metadados.xml");
    idx.SaveToFile(xml);
    CompactaCriptografaArquivo(xml, FDir + TControleMetadados::ArquivoIndice);
}

QStringList ConstroiMetadados(const QString &Fontes, const QString &Destino)
{
    // The absolute path has no trailing slash, so the suffixes make siblings: "/x/store/" gives
    // "/x/store.novo" and "/x/store.antigo". The renames then stay inside one parent folder.
    const QString destino = QDir(Destino).absolutePath();
    const QString novo = destino + QStringLiteral(".novo");
    const QString antigo = destino + QStringLiteral(".antigo");
    QDir pai = QFileInfo(destino).dir();
    // A build cut short between its two renames left the last good store
    // under the old name: it goes back in place before anything is deleted.
    if (!QFileInfo::exists(destino) && QFileInfo(antigo).isDir() && !pai.rename(antigo, destino))
        throw EErro(QStringLiteral("Não foi possível restaurar o diretório %1 a partir de %2.").arg(destino, antigo));
    ApagaDiretorio(novo, false);
    // The old copy is deleted only while a store stands at the destination; otherwise it might be
    // the last one left.
    if (QFileInfo::exists(destino))
        ApagaDiretorio(antigo, false);
    QStringList pacotes;
    try {
        TConstrutorMetadados c(novo);
        const QDir tabelas(Fontes + QStringLiteral("/tabelas"));
        // Sorted by name, so packages and index rows come in the same order on each build. A
        // missing folder yields an empty list, not an error.
        const QStringList fontes = tabelas.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
        for (const QString &f : fontes) {
            const auto t = LeFonteTabela(tabelas.filePath(f));
            // completeBaseName cuts just the last suffix: "A.B.tsv" gives the table name "A.B".
            c.AdicionaTabela(*t, QFileInfo(f).completeBaseName());
        }
        const QDir modelos(Fontes + QStringLiteral("/modelos"));
        for (const QString &m : modelos.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            c.AdicionaModelo(modelos.filePath(m), m);
        c.GravaIndice();
        pacotes = c.Pacotes();
    } catch (...) {
        // Removes the partial build and passes the same exception on; the destination has not been
        // touched by the build yet.
        ApagaDiretorio(novo, false);
        throw;
    }
    // The new store takes the old one's place in one exchange where the file
    // system can, so a store is always in place; else in two renames, which
    // the next build completes after a crash between them.
    const QByteArray n = QFile::encodeName(novo), d = QFile::encodeName(destino);
    if (QFileInfo::exists(destino)
        && ::renameat2(AT_FDCWD, n.constData(), AT_FDCWD, d.constData(), RENAME_EXCHANGE) == 0) {
        // After the exchange the name "novo" holds the previous store, so this deletes the old
        // one.
        ApagaDiretorio(novo, false);
        return pacotes;
    }
    if (QFileInfo::exists(destino) && !pai.rename(destino, antigo)) {
        ApagaDiretorio(novo, false);
        throw EErro(QStringLiteral("Não foi possível substituir o diretório %1.").arg(destino));
    }
    if (!pai.rename(novo, destino)) {
        // The old store goes back under its own name before the error is reported. On a first
        // build there is none, and this rename simply fails.
        pai.rename(antigo, destino);
        ApagaDiretorio(novo, false);
        throw EErro(QStringLiteral("Não foi possível substituir o diretório %1.").arg(destino));
    }
    ApagaDiretorio(antigo, false);
    return pacotes;
}
