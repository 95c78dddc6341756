#pragma once

#include <QString>
#include <memory>

class QLockFile;
class TTabela;

// The metadata store: a folder of packages with the index "Metadados.cml",
// which lists every package with its checksum. The controller checks the
// store and hands out its tables: each request copies the package into the
// controller's own output folder, checks it against the index, and extracts
// the table file there. Raises EErro with the store's messages.
class TControleMetadados {
public:
    // DirSaida is DiretorioTemporario, or a new temporary folder when it is
    // empty; it is deleted with its content by the destructor. Without that
    // folder the controller refuses (EErro). Opens the index.
    TControleMetadados(const QString &DirMetadados, const QString &ArquivoLog = {},
                       const QString &DiretorioTemporario = {}, bool Silent = false);
    ~TControleMetadados();
    TControleMetadados(const TControleMetadados &) = delete;
    TControleMetadados &operator=(const TControleMetadados &) = delete;

    const QString &DirSaida() const { return FDirSaida; }
    const QString &DirMetadados() const { return FDirMetadados; }
    void SetDirMetadados(const QString &dir);
    const QString &Versao() const { return FVersao; }
    int Ano() const { return FAno; }
    TTabela &cdsMetadados() { return *FcdsMetadados; }
    // Reads the index again from the store.
    void RecarregaIndice();

    // Checks every package of the index and the parameter table; refused
    // when its year or its type differs from the given ones (one store
    // serves every period of its year, so the period is not compared).
    void Testa(int Ano, int Periodo, const QString &Tipo);
    // The path of a package in the store, found ignoring letter case.
    QString CaminhoPacote(const QString &Pacote) const;

    // Extracts the table of the package (with the checksum test) and returns
    // the path of the table file in DirSaida; every call extracts again.
    QString ObtemArquivoXML(const QString &ArquivoCML, const QString &ArquivoLog = {}, bool Silent = true);
    void ExtraiArquivo(const QString &ArquivoPacote, QString &ArquivoExtraido, bool TestarArquivo,
                       const QString &ArquivoLog = {}, bool Silent = true);
    // Extracts every entry of a package (a report template) into DirSaida.
    void ExtraiConteudo(const QString &ArquivoPacote, const QString &ArquivoLog = {}, bool Silent = true);

    // Copy the file over the store's package of that table; true when the
    // copy succeeded (a failed copy leaves the package as it was).
    bool ImportaArquivoCriticasInibidas(const QString &ArquivoCML);
    bool ImportaArquivoDesbloqueioLinha(const QString &ArquivoCML);
    bool ImportaArquivoMatriculas(const QString &ArquivoCML);

    // Names of the store.
    static const QString ArquivoIndice;      // "Metadados.cml"
    static const QString ArquivoParametro;   // "Parametro.cml"
    static const QString ArquivoMatriculas;  // "Matricula_Nivel.cml"

private:
    void TestaChecksumArquivo(const QString &Arquivo, const QString &ArquivoLog, bool Silent, double X, double Y);
    bool Importa(const QString &ArquivoCML, const QString &pacote);

    QString FDirMetadados;
    QString FDirSaida;
    QString FVersao;
    int FAno = 0;
    std::unique_ptr<TTabela> FcdsMetadados;
};

// One table installed into the store, so that an install cut short (the
// program killed between replacing the package and re-packing the index) is
// undone at the next configuration. The previous package and index are kept
// as "<table>.old" and "Metadados.old"; then a note names the package while
// the store is being changed. Every copy is written beside its file and
// renamed into place.
class TInstalacaoPacote {
public:
    // Locks the store against other installs and recoveries, makes the
    // backups, then the note; raises EErro when the lock or a backup cannot
    // be had (the store is untouched).
    TInstalacaoPacote(const QString &DirMetadados, const QString &Tabela);
    // Undoes the install when it was neither concluded nor undone.
    ~TInstalacaoPacote();
    TInstalacaoPacote(const TInstalacaoPacote &) = delete;
    TInstalacaoPacote &operator=(const TInstalacaoPacote &) = delete;

    // The install is complete: the note goes, then the backups.
    void Conclui();
    // Puts the previous package and index back. False when a copy failed:
    // the note and the backups stay for the next configuration.
    bool Desfaz();

    // At configuration: undoes an install whose note remains and says so in
    // the program log; removes backups left without a note. Leaves the store
    // alone while another process is installing. Raises EErro when the store
    // cannot be restored.
    static void Recupera(const QString &DirMetadados);

    static const QString ArquivoNota;  // "Instalacao.pendente"

private:
    static bool Restaura(const QString &Dir, const QString &Pacote, bool TinhaPacote);
    static void ApagaCopias(const QString &Dir, const QString &Pacote);

    QString FDir;
    QString FPacote;
    std::unique_ptr<QLockFile> FTrava;  // one install at a time, and no recovery meanwhile
    bool FTinhaPacote = false;
    bool FPendente = false;
};

// The store folder's name for a year: "Metadados_Mun_" + year.
QString NomePastaMetadados(int Ano);
