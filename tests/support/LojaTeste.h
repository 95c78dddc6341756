#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TConstrutorMetadados;

// Copies the files of a folder (not its subfolders) into another, made when
// missing; false at the first file that does not copy.
bool CopiaArquivosPasta(const QString &De, const QString &Para);

// A small metadata store made on the fly in a temporary folder, through the
// store builder. Tables are given in the source form (TSV with a typed header).
class TLojaTeste {
public:
    TLojaTeste();
    ~TLojaTeste();

    // The store folder, ending with "/".
    QString Dir() const;
    // Writes the package of the table from its source text.
    void Tabela(const QString &nome, const QString &fonte);
    // The parameter row of the store (the one Testa reads).
    void Parametro(int ano, int periodo, const QString &tipo);
    // Writes the index over every package written so far.
    void GravaIndice();
    // Changes one byte of a package file in place.
    void AlteraByte(const QString &pacote, qint64 posicao = 40);

    // A store with the parameter table and the tables of both data modules
    // (a few rows each), indexed.
    static std::unique_ptr<TLojaTeste> Completa();

private:
    QTemporaryDir FTmp;
    std::unique_ptr<TConstrutorMetadados> FConstrutor;
};
