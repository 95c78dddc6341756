/*
 * Builds a package from one file by zipping it in a temporary folder and enciphering that zip to
 * the destination. Both public functions share CompactaCifra and differ in the enciphering call.
 * Zip and enciphering failures are replaced by two fixed EErro texts, so their codes do not reach
 * the caller.
 */
#include "package/GravacaoArquivo.h"

#include "package/Criptografia.h"
#include "common/Excecoes.h"
#include "common/Sistema.h"
#include "package/ZipUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace {

// The file name with its last extension replaced (or ".zip" appended when it has none).
QString NomeZip(const QString &arquivo)
{
    // Working on the bare name keeps dots in folder names out: "/a.b/dados" gives "dados.zip".
    const QString nome = QFileInfo(arquivo).fileName();
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    return (ponto < 0 ? nome : nome.left(ponto)) + QStringLiteral(".zip");
}

enum class TCifragem { Criptografa, Encripta };

void CompactaCifra(const QString &origem, const QString &destino, TCifragem cifragem)
{
    TDiretorioTemporario pasta;
    ExigeDiretorioTemporario(pasta);
    if (!QFileInfo::exists(origem))
        LancaErro(QStringLiteral("O arquivo %1 não existe."), origem);

    const QString zip = QDir(pasta.Caminho()).filePath(NomeZip(origem));
    try {
        // The comparison is case-sensitive, so "a.ZIP" is zipped again, as an entry of "a.zip".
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
