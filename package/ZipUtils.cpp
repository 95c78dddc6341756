/*
 * Packs files into zip archives and unpacks them through libzip. Extraction makes two passes: the
 * first checks the names and declared sizes of the entries before the target folder is touched,
 * the second creates folders, writes files and gathers their paths. Its helpers throw the plain
 * TFalhaZip, which DescompactaArquivos catches and rewords as EZipException with the archive's
 * name. Packing instead remembers the first failed file, goes on with the rest, and raises that
 * failure after the archive has been written.
 */
#include "package/ZipUtils.h"

#include "common/Sistema.h"

#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <zip.h>

#include <cerrno>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// The user-facing text of a libzip error code.
QString MensagemZip(int codigo)
{
    switch (codigo) {
    case ZIP_ER_OK: return QStringLiteral("Nenhum erro.");
    case ZIP_ER_MULTIDISK: return QStringLiteral("Arquivos compactados em vários volumes não são suportados.");
    case ZIP_ER_RENAME: return QStringLiteral("Falha ao renomear o arquivo temporário.");
    case ZIP_ER_CLOSE: return QStringLiteral("Falha ao fechar o arquivo compactado.");
    case ZIP_ER_SEEK: return QStringLiteral("Erro de posicionamento no arquivo.");
    case ZIP_ER_READ: return QStringLiteral("Erro de leitura.");
    case ZIP_ER_WRITE: return QStringLiteral("Erro de gravação.");
    case ZIP_ER_CRC: return QStringLiteral("Erro de CRC: o conteúdo está corrompido.");
    case ZIP_ER_NOENT: return QStringLiteral("Arquivo não encontrado.");
    case ZIP_ER_EXISTS: return QStringLiteral("O arquivo já existe.");
    case ZIP_ER_OPEN: return QStringLiteral("Não foi possível abrir o arquivo.");
    case ZIP_ER_TMPOPEN: return QStringLiteral("Não foi possível criar o arquivo temporário.");
    case ZIP_ER_ZLIB: return QStringLiteral("Erro na descompressão dos dados.");
    case ZIP_ER_MEMORY: return QStringLiteral("Memória insuficiente.");
    case ZIP_ER_COMPNOTSUPP: return QStringLiteral("Método de compressão não suportado.");
    case ZIP_ER_EOF: return QStringLiteral("Fim de arquivo inesperado.");
    case ZIP_ER_INVAL: return QStringLiteral("Argumento inválido.");
    case ZIP_ER_NOZIP: return QStringLiteral("O arquivo não é um arquivo compactado (zip).");
    case ZIP_ER_INCONS: return QStringLiteral("O arquivo compactado está inconsistente.");
    case ZIP_ER_REMOVE: return QStringLiteral("Não foi possível remover o arquivo.");
    case ZIP_ER_ENCRNOTSUPP: return QStringLiteral("Método de criptografia não suportado.");
    case ZIP_ER_RDONLY: return QStringLiteral("Arquivo compactado somente para leitura.");
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return QStringLiteral("O arquivo compactado está protegido por senha.");
    case ZIP_ER_COMPRESSED_DATA: return QStringLiteral("Os dados compactados são inválidos.");
    default: {
        // Codes without a text of their own use libzip's. That string may belong to the error
        // object, so it is copied into a QString before zip_error_fini releases it.
        zip_error_t e;
        zip_error_init_with_code(&e, codigo);
        const QString m = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return m;
    }
    }
}

// Discarding closes the archive without writing pending changes, so leaving early by an exception
// keeps the file on disk as it was. A written archive must go through zip_close and then be
// released from the pointer.
struct TFechaZip {
    void operator()(zip_t *z) const { zip_discard(z); }
};
using TZip = std::unique_ptr<zip_t, TFechaZip>;

// ExtraiEntrada opens and drops this handle within one call, so it is closed before the archive it
// belongs to.
struct TFechaEntrada {
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};
using TEntrada = std::unique_ptr<zip_file_t, TFechaEntrada>;

// A failure with its code and its message, raised at the end by the caller's form.
struct TFalhaZip {
    int codigo;
    QString mensagem;
};

[[noreturn]] void FalhaCompactacao(const TFalhaZip &f)
{
    // The message is filled in last, so a percent sign in a file path it carries is not taken for
    // a marker of this text.
    throw EZipException(QStringLiteral("Não foi possível adicionar um ou mais arquivos. Foi retornada a seguinte "
                                       "mensagem: Erro: %1. %2")
                            .arg(f.codigo)
                            .arg(f.mensagem),
                        f.codigo);
}

[[noreturn]] void FalhaExtracao(const QString &arquivoZip, const TFalhaZip &f)
{
    throw EZipException(QStringLiteral("Ocorreu erro ao extrair um ou mais arquivos de '%1'. Foi retornada a "
                                       "seguinte mensagem: Erro: %2. Mensagem: %3")
                            .arg(arquivoZip)
                            .arg(f.codigo)
                            .arg(f.mensagem),
                        f.codigo);
}

// The entry name of a file: relative to the root when it lies inside it, else its name.
QString NomeEntrada(const QString &arquivo, const QString &raiz)
{
    const QFileInfo info(arquivo);
    if (!raiz.isEmpty()) {
        const QString relativo = QDir(raiz).relativeFilePath(info.absoluteFilePath());
        // With root "/r", "/r/a/b.db" is stored as "a/b.db"; "/x/b.db" comes out as "../x/b.db"
        // and falls back to "b.db". A path that stays absolute, as between Windows drives, falls
        // back too.
        if (!relativo.startsWith(QLatin1String("../")) && relativo != QLatin1String("..") && !QDir::isAbsolutePath(relativo))
            return relativo;
    }
    return info.fileName();
}

// The entry's path parts, or an empty list when the name could lead outside the target
// folder (absolute, drive-qualified or holding a ".." part). Both separators count,
// since archives made on Windows may use either.
QStringList PartesSeguras(const QString &nome, bool &segura)
{
    // The flag is needed beside the list because an empty list can also be valid: "./" has no
    // parts left but is accepted, and the caller then treats it as a folder.
    segura = false;
    QString n = nome;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.isEmpty() || n.startsWith(QLatin1Char('/')) || (n.size() >= 2 && n.at(1) == QLatin1Char(':')))
        return {};
    QStringList partes;
    for (const QString &p : n.split(QLatin1Char('/'))) {
        // Any ".." refuses the whole name, even one that would stay inside, such as "a/../b".
        // Empty and "." parts are just dropped, so "a//./b" gives "a" and "b".
        if (p == QLatin1String(".."))
            return {};
        if (!p.isEmpty() && p != QLatin1String("."))
            partes << p;
    }
    segura = true;
    return partes;
}

bool Dentro(const QString &caminhoCanonico, const QString &raizCanonica)
{
    // The added slash keeps siblings out: "/dest2/x" starts with "/dest" but not with "/dest/".
    // Both paths must be canonical, since this compares text and resolves no links.
    return caminhoCanonico == raizCanonica || caminhoCanonico.startsWith(raizCanonica + QLatin1Char('/'));
}

// One archive entry as the checking pass hands it to the writing pass. An entry that is not a
// folder has at least one part, the last being its file name.
struct TEntradaZip {
    // Entries are opened by index, so two with the same name are still told apart.
    zip_uint64_t indice;
    // The name as the archive gives it, used for messages; paths on disk are built from the parts.
    QString nome;
    QStringList partes;
    bool pasta;
};

[[noreturn]] void Fora(const QString &entrada)
{
    // TFalhaZip is no EOrvak error, so this may be called only below the try block of
    // DescompactaArquivos.
    throw TFalhaZip{ZIP_ER_INVAL, QStringLiteral("A entrada \"%1\" seria gravada fora da pasta de destino.").arg(entrada)};
}

// Makes the folders of an entry under the target one level at a time, each
// checked before the next is made, so a link to elsewhere stops it before
// anything is created there. Returns the innermost folder.
QString CriaPastasDentro(const QString &raiz, const QStringList &partes, const QString &entrada)
{
    // The root must be canonical, because link targets are compared with it in canonical form.
    QString atual = raiz;
    for (const QString &p : partes) {
        const QString proxima = atual + QLatin1Char('/') + p;
        const QByteArray nativo = QFile::encodeName(proxima);
        struct stat st;
        // lstat looks at the link itself, where stat would follow it and hide that it is one.
        if (::lstat(nativo.constData(), &st) != 0) {
            // EEXIST is accepted because something else may have created the name since the first
            // lstat; the second one then checks that a real folder, not a link, is there.
            if (::mkdir(nativo.constData(), 0777) != 0 && errno != EEXIST)
                throw TFalhaZip{ZIP_ER_WRITE, QStringLiteral("Não foi possível criar o diretório \"%1\".").arg(proxima)};
            if (::lstat(nativo.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
                Fora(entrada);
            atual = proxima;
        } else if (S_ISLNK(st.st_mode)) {
            const QString alvo = QFileInfo(proxima).canonicalFilePath();
            // A broken link has an empty canonical path. With root "/d", a link to "/d/real" is
            // followed, one to "/e" stops the extraction.
            if (alvo.isEmpty() || !QFileInfo(alvo).isDir() || !Dentro(alvo, raiz))
                Fora(entrada);
            // Going on from the resolved target keeps the current path canonical for the next
            // level.
            atual = alvo;
        } else if (S_ISDIR(st.st_mode)) {
            atual = proxima;
        } else {
            // A plain file, or anything else that is neither folder nor link, occupies the name;
            // it is not replaced.
            throw TFalhaZip{ZIP_ER_WRITE, QStringLiteral("Não foi possível criar o diretório \"%1\".").arg(proxima)};
        }
    }
    return atual;
}

QString MensagemLimite(const QString &entrada, quint64 tamanho)
{
    // The size is the declared one when the first pass refuses, but the bytes read so far when
    // ExtraiEntrada stops midway.
    return QStringLiteral("A entrada \"%1\" tem %2 bytes descompactada, mais que o limite de %3 bytes; o arquivo "
                          "compactado não foi extraído.")
        .arg(entrada)
        .arg(tamanho)
        .arg(TamanhoMaximoEntradaZip);
}

// Writes one entry to its file, never through a link left in the folder.
void ExtraiEntrada(zip_t *z, const TEntradaZip &e, const QString &destino)
{
    // QFile::remove deletes the link, not what it points to, so the entry gets a file of its own.
    if (QFileInfo(destino).isSymLink() && !QFile::remove(destino))
        throw TFalhaZip{ZIP_ER_WRITE, QStringLiteral("Não foi possível substituir o arquivo \"%1\".").arg(destino)};
    TEntrada entrada(zip_fopen_index(z, e.indice, 0));
    if (!entrada) {
        const int c = zip_error_code_zip(zip_get_error(z));
        throw TFalhaZip{c, MensagemZip(c)};
    }
    TArquivoSaida arquivoSaida(destino);
    QFileDevice &saida = arquivoSaida.Dispositivo();
    if (!arquivoSaida.Abre())
        throw TFalhaZip{ZIP_ER_WRITE,
                        QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(destino, saida.errorString())};
    char buffer[64 * 1024];
    qint64 total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(entrada.get(), buffer, sizeof buffer);
        if (n < 0) {
            const int c = zip_error_code_zip(zip_file_get_error(entrada.get()));
            throw TFalhaZip{c, QStringLiteral("%1 (%2)").arg(MensagemZip(c), e.nome)};
        }
        if (n == 0)
            break;
        // The size the archive declares is checked first; this holds when it lies.
        total += n;
        // Checked before the block is written: an entry of exactly 268435456 bytes passes, and one
        // more byte throws with that block still unwritten.
        if (total > TamanhoMaximoEntradaZip)
            throw TFalhaZip{ZIP_ER_INVAL, MensagemLimite(e.nome, quint64(total))};
        if (saida.write(buffer, n) != n)
            throw TFalhaZip{ZIP_ER_WRITE,
                            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(destino, saida.errorString())};
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // Flushed first, since writing buffered data later would renew the modification time. The time
    // is optional: when the archive has none or it cannot be set, the extraction still succeeds.
    if (zip_stat_index(z, e.indice, 0, &st) == 0 && (st.valid & ZIP_STAT_MTIME) && saida.flush())
        saida.setFileTime(QDateTime::fromSecsSinceEpoch(st.mtime), QFileDevice::FileModificationTime);
    // Comes after all data and the time are in place; the failures above leave the function
    // without reaching it.
    if (!arquivoSaida.Confirma())
        throw TFalhaZip{ZIP_ER_WRITE,
                        QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(destino, saida.errorString())};
}

} // namespace

namespace {
constexpr zip_uint32_t NivelCompressao = 6;
}  // namespace

void CompactaArquivos(const QString &ArquivoZip, const QStringList &Arquivos, const QString &DiretorioRaiz)
{
    int erro = 0;
    // ZIP_CREATE without truncation opens an existing archive with its entries, so the files are
    // added to what is there.
    TZip z(zip_open(QFile::encodeName(ArquivoZip).constData(), ZIP_CREATE, &erro));
    if (!z)
        FalhaCompactacao({erro, MensagemZip(erro)});

    // Holds the first failure only: value_or returns the stored one when there is one. The loop
    // goes on, so the remaining files are still packed.
    std::optional<TFalhaZip> falha;
    for (const QString &arquivo : Arquivos) {
        if (!QFileInfo(arquivo).isFile()) {
            falha = falha.value_or(TFalhaZip{ZIP_ER_NOENT, QStringLiteral("%1 (%2)").arg(MensagemZip(ZIP_ER_NOENT), arquivo)});
            continue;
        }
        // The source covers the whole file (offset 0, length -1) and is read when zip_close runs,
        // so the files must stay in place until then and read errors show up there.
        zip_source_t *fonte = zip_source_file(z.get(), QFile::encodeName(arquivo).constData(), 0, -1);
        const zip_int64_t indice =
            fonte ? zip_file_add(z.get(), NomeEntrada(arquivo, DiretorioRaiz).toUtf8().constData(), fonte,
                                 ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                  : -1;
        if (indice < 0) {
            // The archive takes over the source only when the add succeeds; after a failure it
            // must be freed here.
            if (fonte)
                zip_source_free(fonte);
            const int c = zip_error_code_zip(zip_get_error(z.get()));
            falha = falha.value_or(TFalhaZip{c, QStringLiteral("%1 (%2)").arg(MensagemZip(c), arquivo)});
            continue;
        }
        // libzip's default deflate level is its slowest; zlib's usual level
        // packs the tables almost as small in a fraction of the time.
        zip_set_file_compression(z.get(), static_cast<zip_uint64_t>(indice), ZIP_CM_DEFLATE, NivelCompressao);
    }
    // This is where the archive is really compressed and written. On failure the handle stays
    // valid, and the smart pointer discards it.
    if (zip_close(z.get()) != 0) {
        const int c = zip_error_code_zip(zip_get_error(z.get()));
        FalhaCompactacao({c, MensagemZip(c)});
    }
    // A successful zip_close has already freed the handle; without the release the deleter would
    // free it again.
    z.release();
    // Raised only now, so the archive on disk already holds the files that could be added.
    if (falha)
        FalhaCompactacao(*falha);
}

void CompactaArquivo(const QString &ArquivoZip, const QString &Arquivo, const QString &DiretorioRaiz)
{
    CompactaArquivos(ArquivoZip, QStringList{Arquivo}, DiretorioRaiz);
}

void DescompactaArquivos(const QString &ArquivoZip, const QString &Diretorio, QStringList *ArquivosExtraidos)
{
    if (ArquivoZip.isEmpty())
        return;
    int erro = 0;
    TZip z(zip_open(QFile::encodeName(ArquivoZip).constData(), ZIP_RDONLY, &erro));
    if (!z)
        FalhaExtracao(ArquivoZip, {erro, MensagemZip(erro)});

    // Every name is checked before anything is written.
    std::vector<TEntradaZip> entradas;
    const zip_int64_t total = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < total; ++i) {
        const char *bruto = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        // An entry without a readable name becomes an empty one, which PartesSeguras refuses.
        const QString nome = bruto ? QString::fromUtf8(bruto) : QString();
        bool segura = false;
        QStringList partes = PartesSeguras(nome, segura);
        if (!segura)
            FalhaExtracao(ArquivoZip,
                          {ZIP_ER_INVAL, QStringLiteral("A entrada \"%1\" tem um nome absoluto ou com \"..\" e seria "
                                                        "gravada fora da pasta de destino; nada foi extraído.")
                                             .arg(nome)});
        // "a/b/" and "a\b\" count as folders, and so does a name with no parts left. This
        // guarantees a last part for every file entry.
        const bool pasta = nome.endsWith(QLatin1Char('/')) || nome.endsWith(QLatin1Char('\\')) || partes.isEmpty();
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry that declares no size passes here; the byte count in ExtraiEntrada still limits
        // it.
        if (!pasta && zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)
            && st.size > zip_uint64_t(TamanhoMaximoEntradaZip))
            FalhaExtracao(ArquivoZip, {ZIP_ER_INVAL, MensagemLimite(nome, st.size)});
        entradas.push_back({static_cast<zip_uint64_t>(i), nome, std::move(partes), pasta});
    }

    // Must come before the canonical path is taken, which is empty for a folder that does not
    // exist.
    if (!QDir().mkpath(Diretorio))
        FalhaExtracao(ArquivoZip,
                      {ZIP_ER_WRITE, QStringLiteral("Não foi possível criar o diretório \"%1\".").arg(Diretorio)});
    const QDir destino(Diretorio);
    const QString raiz = QFileInfo(destino.absolutePath()).canonicalFilePath();

    QStringList extraidos;
    try {
        for (const TEntradaZip &e : entradas) {
            const QString relativo = e.partes.join(QLatin1Char('/'));
            // A link inside the target must not lead the entry elsewhere.
            const QString pasta = CriaPastasDentro(raiz, e.pasta ? e.partes : e.partes.mid(0, e.partes.size() - 1), e.nome);
            if (e.pasta)
                continue;
            ExtraiEntrada(z.get(), e, pasta + QLatin1Char('/') + e.partes.last());
            // Reported under the folder as the caller wrote it, not under its canonical form or a
            // link's target.
            extraidos << QDir::cleanPath(Diretorio + QLatin1Char('/') + relativo);
        }
    } catch (const TFalhaZip &f) {
        FalhaExtracao(ArquivoZip, f);
    }

    // With nothing extracted the list keeps its old content, so a caller that tests it for
    // emptiness must pass it in empty.
    if (ArquivosExtraidos && !extraidos.isEmpty()) {
        ArquivosExtraidos->clear();
        for (const QString &f : extraidos)
            if (QFileInfo::exists(f))
                *ArquivosExtraidos << f;
    }
}

void DescompactaArquivo(const QString &ArquivoZip, const QString &Diretorio)
{
    DescompactaArquivos(ArquivoZip, Diretorio, nullptr);
}

void ExigeDiretorioTemporario(const TDiretorioTemporario &Pasta)
{
    ExigeDiretorioTemporario(Pasta.Caminho());
}

void ExigeDiretorioTemporario(const QString &Pasta)
{
    // Callers check this before building paths, because QDir takes an empty path as the current
    // directory.
    if (Pasta.isEmpty())
        throw EErro(QStringLiteral("Não foi possível criar o diretório temporário do programa."));
}
