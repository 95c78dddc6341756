#pragma once

#include <QString>
#include <memory>

class TTabela;

// The readable source form of a store table: UTF-8, tab-separated; the first
// line that is not a comment ("#") or blank declares the fields as
// NOME:tipo (i2, i4, i8, r8, boolean, date, dateTime, string(N),
// string.uni(N), fixed(W,D), memo); every other line is one row. An empty
// value is a null; escapes \t, \n, \\; a memo "@arquivo:caminho" takes the
// text of that file, relative to PastaBase and inside it.
//
// Raises EErro "<arquivo>:<linha>: <problema>" on a bad header or value.
std::unique_ptr<TTabela> LeFonteTabela(const QString &Arquivo);
std::unique_ptr<TTabela> LeFonteTabelaTexto(const QString &Texto, const QString &Nome, const QString &PastaBase);

// The rows of an open table in the same form (values in the file form).
QString EscreveFonteTabela(TTabela &Tabela);
