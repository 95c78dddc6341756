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
// Every line of the file, line ends removed (a last empty line is dropped).
// False when the file cannot be opened.
bool LeLinhasTexto(const QString &NomeArquivo, QStringList &Linhas);
