#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Test archives built directly with libzip, names taken as given (hostile ones too).
using TEntradasZip = QList<QPair<QString, QByteArray>>;
void CriaZipTeste(const QString &arquivoZip, const TEntradasZip &entradas);
// The entry names of an archive in its order, and the compression method of each.
QStringList NomesZipTeste(const QString &arquivoZip, QList<int> *metodos = nullptr);
QByteArray LeArquivoTeste(const QString &caminho);
void GravaArquivoTeste(const QString &caminho, const QByteArray &dados);
