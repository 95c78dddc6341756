#pragma once

#include <QString>
#include <memory>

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

// The store folder's name for a year: "Metadados_Mun_" + year.
QString NomePastaMetadados(int Ano);
