#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Test archives built directly with libzip, names taken as given (hostile ones too).
using TEntradasZip = QList<QPair<QString, QByteArray>>;
void CriaZipTeste(const QString &arquivoZip, const TEntradasZip &entradas);
// The entry names of an archive in its order, and the compression method of each.
QStringList NomesZipTeste(const QString &arquivoZip, QList<int> *metodos = nullptr);
QByteArray LeArquivoTeste(const QString &caminho);
void GravaArquivoTeste(const QString &caminho, const QByteArray &dados);

// Points the system's temporary folder (TMPDIR) at a folder of the test for its
// lifetime, so that the program's temporary folders left behind can be counted.
class TTemporarioTeste {
public:
    explicit TTemporarioTeste(const QString &pasta);
    ~TTemporarioTeste();
    // The "TMP..." folders now in the program's temporary folder.
    QStringList Restantes() const;

private:
    QByteArray FAnterior;
    bool FTinha;
};
