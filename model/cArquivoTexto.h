#pragma once

#include "common/Tipos.h"

#include <QString>
#include <QStringList>

// The program's text files of ";"-separated lines: the system code page,
// each line ended by CR LF.

// Prepares a file for an export: an existing file makes the call fail with
// fwaAbort, is kept for fwaAppend and emptied for fwaRewrite; a missing file
// is created empty. Raises EErro when the file cannot be created or emptied.
bool PreparaArquivoTexto(const QString &NomeArquivo, TFileExistWriteAction FileExistWriteAction);
// Appends the lines. Raises EErro when the file cannot be written.
void AcrescentaLinhasTexto(const QString &NomeArquivo, const QStringList &Linhas);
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
// Every line of the file, line ends removed (a last empty line is dropped).
// False when the file cannot be opened.
bool LeLinhasTexto(const QString &NomeArquivo, QStringList &Linhas);
