/*
 * Packs one file into a zip inside a temporary folder, then writes an encrypted form of that zip
 * to the destination. Both public functions run the same steps and differ only in the cipher call
 * chosen at the end. The intermediate zip lives in a folder owned by a guard object, so it is
 * cleaned up after success and after an exception alike. Zip and encryption exceptions reach the
 * caller as EErro with one general message for each stage.
 */
#include "common/GravacaoArquivo.h"

#include "common/Criptografia.h"
#include "common/Excecoes.h"
#include "common/ZipUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// TEMPORARIO-SISTEMA
#include <QRandomGenerator>
namespace {
// Draws random names until one is not taken, and returns the new folder with a trailing slash, or
// an empty text when it cannot be made.
QString CriaDiretorioTemporario()
{
    const QString base = QDir::tempPath() + QStringLiteral("/Orvak_pacotes/");
    QDir().mkpath(base);
    for (;;) {
        const QString p = base + QStringLiteral("TMP%1/").arg(QRandomGenerator::global()->bounded(2147483647));
        if (QDir(p).exists())
            continue;
        return QDir().mkdir(p) ? p : QString();
    }
}
void ApagaDiretorio(const QString &d, bool)
{
    // QDir reads an empty path as the current directory, so without this test a failed creation
    // could end in deleting that.
    if (!d.isEmpty())
        QDir(d).removeRecursively();
}
bool CopiaArquivo(const QString &o, const QString &d, bool falha)
{
    // QFile::copy refuses to overwrite, so an existing target has to go first unless falha asks
    // for a failure.
    if (!falha)
        QFile::remove(d);
    return QFile::copy(o, d);
}
} // namespace
// FIM-TEMPORARIO-SISTEMA

namespace {

// A temporary folder of the program, deleted with its content on every way out.
class TPastaTemporaria {
public:
    TPastaTemporaria() : FCaminho(CriaDiretorioTemporario())
    {
        if (FCaminho.isEmpty())
            throw EErro(QStringLiteral("Não foi possível criar o diretório temporário."));
    }
    ~TPastaTemporaria() { ApagaDiretorio(FCaminho, false); }
    TPastaTemporaria(const TPastaTemporaria &) = delete;
    TPastaTemporaria &operator=(const TPastaTemporaria &) = delete;
    QString Arquivo(const QString &nome) const { return QDir(FCaminho).filePath(nome); }

private:
    QString FCaminho;
};

// The file name with its last extension replaced (or ".zip" appended when it has none).
QString NomeZip(const QString &arquivo)
{
    const QString nome = QFileInfo(arquivo).fileName();
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    return (ponto < 0 ? nome : nome.left(ponto)) + QStringLiteral(".zip");
}

enum class TCifragem { Criptografa, Encripta };

void CompactaCifra(const QString &origem, const QString &destino, TCifragem cifragem)
{
    TPastaTemporaria pasta;
    if (!QFileInfo::exists(origem))
        LancaErro(QStringLiteral("O arquivo %1 não existe."), origem);

    const QString zip = pasta.Arquivo(NomeZip(origem));
    try {
        // A file with the lower-case suffix "zip" is copied as it is rather than zipped again; the
        // comparison is case-sensitive.
        if (QFileInfo(origem).suffix() == QLatin1String("zip")) {
            if (!CopiaArquivo(origem, zip, false))
                LancaErro(QStringLiteral("Não foi possível copiar o arquivo de %1 para %2."), origem, zip);
        } else {
            CompactaArquivo(zip, origem, QString());
        }
    } catch (const EZipException &) {
        throw EErro(QStringLiteral("Ocorreu erro ao tentar compactar arquivo."));
    }

    try {
        // EncriptaArquivo reports failure through a non-empty result, raised here as EEncrypt so
        // that both ciphers end in the handler below.
        if (cifragem == TCifragem::Criptografa)
            CriptografaArquivo(zip, destino, QString());
        else if (!EncriptaArquivo(zip, destino, QString()).isEmpty())
            throw EEncrypt(QString(), 0);
    } catch (const EEncrypt &) {
        throw EErro(QStringLiteral("Ocorreu erro ao tentar criptografar arquivo."));
    }
}

} // namespace

void CompactaCriptografaArquivo(const QString &Origem, const QString &Destino)
{
    CompactaCifra(Origem, Destino, TCifragem::Criptografa);
}

void CompactaEncriptaArquivo(const QString &Origem, const QString &Destino)
{
    CompactaCifra(Origem, Destino, TCifragem::Encripta);
}
