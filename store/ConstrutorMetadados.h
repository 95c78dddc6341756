#pragma once

#include <QString>
#include <QStringList>

class TTabela;

// Writes a metadata store: each table a data packet zipped and enciphered
// into its package "<NOME>.cml" (entry "<NOME>.xml"), report templates as
// "<NOME>.czip", and the index "Metadados.cml" with every package's checksum.
class TConstrutorMetadados {
public:
    // The store's folder, created when absent.
    explicit TConstrutorMetadados(const QString &DirDestino);

    const QString &DirDestino() const { return FDir; }
    // The packages written so far, in order.
    const QStringList &Pacotes() const { return FPacotes; }

    // Writes the package of the table: "<Nome>.cml" holding "<Nome>.xml".
    void AdicionaTabela(const TTabela &Tabela, const QString &Nome);
    // Writes "<Nome>.czip" with every file of the folder (relative names);
    // the folder must hold "<Nome>.html" at its root.
    void AdicionaModelo(const QString &Pasta, const QString &Nome);
    // Writes the index over the given packages (every package written so far
    // when empty), with the checksum of each package file as it lies now.
    void GravaIndice(const QStringList &Pacotes = {});

private:
    QString FDir;
    QStringList FPacotes;
};

// Builds the store from a source folder (tabelas/*.tsv, modelos/<NOME>/) into
// Destino: written beside it first, then put in its place, so a failed build
// leaves the previous store. Returns the packages written.
QStringList ConstroiMetadados(const QString &Fontes, const QString &Destino);
