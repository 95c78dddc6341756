#pragma once

#include "common/Excecoes.h"

#include <QString>
#include <QStringList>

class TDiretorioTemporario;

// Zip archives (deflate entries). ErrCode is libzip's error code, or -1 when a package
// held no entry.
class EZipException : public EOrvakCodigo {
public:
    EZipException(QString mensagem, int errorCode) : EOrvakCodigo(std::move(mensagem), errorCode) {}
    int ErrCode() const noexcept { return Codigo(); }
};

// Adds the files to ArquivoZip (created when absent; entries of the same name are
// replaced). With a DiretorioRaiz the entries keep their folders relative to it,
// otherwise the file name only. Raises EZipException when any file is not added.
void CompactaArquivos(const QString &ArquivoZip, const QStringList &Arquivos, const QString &DiretorioRaiz);
void CompactaArquivo(const QString &ArquivoZip, const QString &Arquivo, const QString &DiretorioRaiz);

// The largest entry extraction accepts, uncompressed.
inline constexpr qint64 TamanhoMaximoEntradaZip = 256LL * 1024 * 1024;

// Extracts every entry into Diretorio (created with its parents), keeping the entries'
// folders and overwriting existing files. An entry with an absolute name or a ".." part,
// or declared larger than TamanhoMaximoEntradaZip, is refused before anything is
// written; each folder is checked to lie inside Diretorio before the next is made. When a list is given and an entry was
// extracted, the list receives the path of each extracted file in the archive's order.
// An empty archive name extracts nothing. Raises EZipException.
void DescompactaArquivos(const QString &ArquivoZip, const QString &Diretorio, QStringList *ArquivosExtraidos);
void DescompactaArquivo(const QString &ArquivoZip, const QString &Diretorio);

// Stops a package routine with its error when its temporary folder could not be made.
void ExigeDiretorioTemporario(const TDiretorioTemporario &Pasta);
// The same for a folder path, empty when it could not be made.
void ExigeDiretorioTemporario(const QString &Pasta);
