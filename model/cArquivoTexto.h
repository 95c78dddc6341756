#pragma once

#include "common/Tipos.h"

#include <QString>
#include <QStringList>

// The program's text files of ";"-separated lines: the system code page,
// each line ended by CR LF.

// Writes the lines of one export: an existing file makes the call fail with
// fwaAbort (nothing written), takes them at its end with fwaAppend, and is
// replaced by a file of only these lines with fwaRewrite; a missing file is
// created. A new or replaced file is written beside its place and renamed
// over it, so on a failure the old file stays whole. Raises EErro when the
// file cannot be written.
bool GravaLinhasTexto(const QString &NomeArquivo, TFileExistWriteAction FileExistWriteAction,
                      const QStringList &Linhas);
// The title line of a node path: "T;" + the captions from the top down, joined by " \ ".
QString LinhaTituloTexto(const QStringList &Caminho);
class TNodo;

// The captions of a node's ancestors from the top down and its own caption.
QStringList CaminhoNodo(const TNodo &Nodo);
// The node's export: prepares the file and writes the node's title line when
// asked. False when the file exists and fwaAbort is given, or when the file
// is missing afterwards. Raises EErro on an input or output error.
bool ExportaNodoParaArquivo(const TNodo &Nodo, const QString &NomeArquivo, TFileExistWriteAction FileExistWriteAction,
                            bool ImprimeTitulo);
// The same export followed by a node's own lines, all in one write.
bool ExportaLinhasComTitulo(const TNodo &Nodo, const QString &NomeArquivo, TFileExistWriteAction FileExistWriteAction,
                            bool ImprimeTitulo, const QStringList &Linhas);
// Every line of the file, line ends removed (a last empty line is dropped).
// The file is in the system code page, or in UTF-8 when it begins with the
// UTF-8 byte-order mark. False when the file cannot be opened.
bool LeLinhasTexto(const QString &NomeArquivo, QStringList &Linhas);
