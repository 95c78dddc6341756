/*
 * Turns an enciphered package back into its content: the package is deciphered into a zip file,
 * the zip is unpacked and the result ends up in the package's folder. ExtraiArquivoPacote works on
 * a copy in a temporary folder and delivers the first extracted file; ExtraiConteudoPacote unpacks
 * straight beside the package and returns the whole list. Both run these steps through Extrai,
 * which rewords lower-layer failures as EExtracaoArquivo.
 */
#include "package/ExtracaoArquivo.h"

#include "package/Criptografia.h"
#include "common/Log.h"
#include "common/Sistema.h"
#include "package/ZipUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace {

// A file deleted on every way out.
class TArquivoTemporario {
public:
    // Takes just the path; the file need not exist yet, so the guard can stand before the step
    // that creates it.
    explicit TArquivoTemporario(QString caminho) : FCaminho(std::move(caminho)) {}
    ~TArquivoTemporario() { QFile::remove(FCaminho); }
    // A copy would delete the file while the other object still relied on it.
    TArquivoTemporario(const TArquivoTemporario &) = delete;
    TArquivoTemporario &operator=(const TArquivoTemporario &) = delete;

private:
    QString FCaminho;
};

// The path with its last extension replaced by ".zip" (appended when it has none).
QString TrocaExtensaoZip(const QString &caminho)
{
    const qsizetype barra = caminho.lastIndexOf(QLatin1Char('/'));
    const qsizetype ponto = caminho.lastIndexOf(QLatin1Char('.'));
    // A dot counts only after the last slash: "/a.b/pacote" has its dot at 2 and its slash at 4,
    // so it becomes "/a.b/pacote.zip", while "/a/p.x.dat" becomes "/a/p.x.zip".
    return (ponto > barra ? caminho.left(ponto) : caminho) + QStringLiteral(".zip");
}

QString MensagemExtracao(const QString &pacote, const QString &interna)
{
    // One arg call fills both markers in a single pass, so a "%2" inside the file name stays as it
    // is.
    return QStringLiteral("Ocorreu erro tentar extrair o conteúdo do arquivo %1. Foi retornada a seguinte mensagem: %2")
        .arg(QFileInfo(pacote).fileName(), interna);
}

QString MensagemCopia(const QString &de, const QString &para, int codigo)
{
    return QStringLiteral("Não foi possível copiar o arquivo de %1 para %2.Código do erro retornado pelo sistema "
                          "operacional: %3")
        .arg(de, para)
        .arg(codigo);
}

// The system's code for a failed copy.
int CodigoCopia(const QString &de, const QString &para, bool falhaSeExistir)
{
    // Read first, because the existence checks below may change errno.
    const int e = errno;
    if (!QFileInfo::exists(de))
        return ENOENT;
    if (falhaSeExistir && QFileInfo::exists(para))
        return EEXIST;
    // The callers zero errno before copying, so zero here means the copy left no code; EIO stands
    // in for it.
    return e != 0 ? e : EIO;
}

// Runs the deciphering and unzipping steps and turns their failures into EExtracaoArquivo.
template <typename Passos>
auto Extrai(const QString &pacote, Passos passos)
{
    try {
        // The first handler lets an error already raised as EExtracaoArquivo keep its own code
        // instead of being wrapped twice.
        return passos();
    } catch (const EExtracaoArquivo &) {
        throw;
    } catch (const EDecrypt &e) {
        // The message keeps the deciphering code while ErrNum gets this layer's: 99887703 (wrong
        // key) becomes 88776601, any other EDecrypt code 88776602.
        throw EExtracaoArquivo(MensagemExtracao(pacote, QStringLiteral("Erro: %1. %2").arg(e.ErrNum()).arg(e.Mensagem())),
                               e.ErrNum() == ErroDecryptChaveIncorreta ? ErroExtracaoChaveIncorreta
                                                                        : ErroExtracaoDescriptografia);
    } catch (const EZipException &e) {
        throw EExtracaoArquivo(MensagemExtracao(pacote, QStringLiteral("Erro: %1. %2").arg(e.ErrCode()).arg(e.Mensagem())),
                               ErroExtracaoZip);
    } catch (const EOrvak &e) {
        throw EExtracaoArquivo(MensagemExtracao(pacote, e.Mensagem()), 0);
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        throw EExtracaoArquivo(MensagemExtracao(pacote, QString::fromUtf8(e.what())), 0);
    }
}

// Puts the payload beside the package, replacing a file there: moved when the
// temporary folder is on the same file system (the folder is deleted anyway), else copied.
bool MoveOuCopia(const QString &de, const QString &para)
{
    // On POSIX systems rename replaces an existing file in one step, but fails between file
    // systems; the copy below covers that case.
    if (!QFileInfo(para).isDir() && std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0)
        return true;
    // Drops the failed rename's code, which would otherwise be reported as the copy's.
    errno = 0;
    return CopiaArquivo(de, para, false);
}

[[noreturn]] void NenhumExtraido()
{
    // Thrown inside Extrai, so the caller sees ErroExtracaoZip, with the -1 only in the text.
    throw EZipException(QStringLiteral("Nenhum arquivo foi extraído."), -1);
}

} // namespace

void ExtraiArquivoPacote(const QString &ArquivoPacote, QString &ArquivoExtraido, const QString &ArquivoLog,
                         bool Silent, const QString &Senha)
{
    // Cleared before anything can fail, so a failed first copy also leaves it empty.
    ArquivoExtraido.clear();
    auto log = [&](const QString &m) {
        if (!ArquivoLog.isEmpty())
            RegistraLogArquivo(QStringLiteral("Extrai arquivo. - ") + m, ArquivoLog, Silent);
    };

    TDiretorioTemporario pasta;
    ExigeDiretorioTemporario(pasta);
    const QString copia = QDir(pasta.Caminho()).filePath(QFileInfo(ArquivoPacote).fileName());
    log(QStringLiteral("Diretório temporário de entrada = ") + copia);
    errno = 0;
    if (!CopiaArquivo(ArquivoPacote, copia, true)) {
        const int codigo = CodigoCopia(ArquivoPacote, copia, true);
        log(QStringLiteral("Não foi possível copiar o arquivo ") + ArquivoPacote + QStringLiteral(" para o destino ") + copia);
        // This copy runs outside Extrai, so its failure reaches the caller as EErro, not
        // EExtracaoArquivo.
        throw EErro(MensagemCopia(ArquivoPacote, pasta.Caminho(), codigo));
    }

    Extrai(ArquivoPacote, [&] {
        log(QStringLiteral("ChangeFileExt"));
        const QString zip = TrocaExtensaoZip(copia);
        log(QStringLiteral("ChangeFileExt sucesso."));
        log(QStringLiteral("Descriptografando o arquivo = ") + copia);
        DescriptografaArquivo(copia, zip, Senha);
        log(QStringLiteral("Descriptografado o arquivo = ") + zip);

        log(QStringLiteral("Descompactando o arquivo = ") + zip);
        QStringList extraidos;
        DescompactaArquivos(zip, pasta.Caminho(), &extraidos);
        log(QStringLiteral("Descompactado o arquivo = ") + zip);
        // DescompactaArquivos leaves the list untouched when it extracts no file, so it is still
        // empty here.
        if (extraidos.isEmpty()) {
            log(QStringLiteral("Nenhum arquivo foi descompactado"));
            NenhumExtraido();
        }

        const QString carga = extraidos.first();
        const QString pastaPacote = QFileInfo(ArquivoPacote).absolutePath();
        // Only the file name is kept: a first entry "sub/a.db" lands beside the package as "a.db".
        // Other entries stay behind in the temporary folder.
        const QString destino = QDir(pastaPacote).filePath(QFileInfo(carga).fileName());
        ArquivoExtraido = destino;
        log(QStringLiteral("Copiando o arquivo ") + carga + QStringLiteral(" para o destino ") + destino);
        errno = 0;
        if (!MoveOuCopia(carga, destino)) {
            const int codigo = CodigoCopia(carga, destino, false);
            log(QStringLiteral("Não foi possível copiar o arquivo"));
            ArquivoExtraido.clear();
            // Already in its final form with ErroExtracaoCopia; Extrai passes it on unchanged.
            throw EExtracaoArquivo(MensagemExtracao(ArquivoPacote, MensagemCopia(carga, pastaPacote, codigo)),
                                   ErroExtracaoCopia);
        }
    });
}

QStringList ExtraiConteudoPacote(const QString &ArquivoPacote)
{
    const QFileInfo info(ArquivoPacote);
    // Never the package itself, which a ".zip" package would be.
    QString zip = TrocaExtensaoZip(info.absoluteFilePath());
    // "/d/p.dat" gives "/d/p.zip", but "/d/p.zip" would give itself and so becomes "/d/p.zip.zip".
    if (zip == info.absoluteFilePath())
        zip += QStringLiteral(".zip");
    // Set up before deciphering, so the intermediate zip also goes when a later step throws.
    TArquivoTemporario apagaZip(zip);

    return Extrai(ArquivoPacote, [&] {
        DescriptografaArquivo(ArquivoPacote, zip, QString());
        QStringList extraidos;
        // Writes directly into the package's folder; entries already written stay there when a
        // later one fails.
        DescompactaArquivos(zip, info.absolutePath(), &extraidos);
        if (extraidos.isEmpty())
            NenhumExtraido();
        return extraidos;
    });
}
