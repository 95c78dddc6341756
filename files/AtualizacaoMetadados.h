#pragma once

#include "files/ConfiguracaoAtualizacao.h"
#include "files/ConfiguracaoProxy.h"

#include <QString>
#include <cstdint>
#include <functional>

class TConfiguracaoSistema;
class TDadosEnteFederado;

// Installs a downloaded store archive of the year into DirBase (the folder
// that holds "Metadados_Mun_<year>"). The archive is refused before anything
// is written when an entry is absolute or holds "..", a drive letter or a
// backslash; it is extracted into the sibling staging folder
// "Metadados_Mun_<year>.nova", which must pass the store test for the year,
// period and kind; then the current store is renamed "Metadados_Mun_<year>.old"
// and the staging folder takes its name. On any failure the current store is
// left as it was and the staging folder goes. Raises EErro.
void InstalaArquivoMetadados(const QString &ArquivoZip, const QString &DirBase, int Ano, int Periodo,
                             const QString &Tipo);

// At start-up, before the store is opened: a store left renamed by an
// update cut short is put back, and a staging folder left behind goes.
void RecuperaAtualizacaoMetadados(const QString &DirBase, int Ano);
// At start-up, after the store passed its test: the previous store goes.
void ConcluiAtualizacaoMetadados(const QString &DirBase, int Ano);

QString PastaMetadadosNova(const QString &DirBase, int Ano);
QString PastaMetadadosAntiga(const QString &DirBase, int Ano);

// The menu action "Atualizar Dados" > "Dados do Orvak": asks the service,
// asks the user, lists and downloads the year's store archive and installs
// it. Messages and questions go through the program's message boxes.
class TAtualizacaoMetadados {
public:
    TAtualizacaoMetadados(const TConfiguracaoSistema &Configuracao, QString DirBase,
                          TConfiguracaoAtualizacao Conexao = TConfiguracaoAtualizacao::Le());

    // The proxy of the version request (the FTP transfers go directly).
    TParametrosProxy Proxy;
    // The status text of each step ("Baixando arquivo..."); empty when the
    // steps end and a message follows.
    std::function<void(const QString &)> Estado;
    // Bytes received of the archive and its size (0 when unknown); false cancels.
    std::function<bool(std::int64_t, std::int64_t)> Progresso;

    // True when a new store was installed: the program must close, and the
    // new store is used from the next start. False when the user declined
    // or the server holds no archive of the year (the warning was shown).
    // EAbort when the store is already up to date (told); EErro with the
    // action's messages on the other failures, the store left as it was.
    bool Executa(TDadosEnteFederado *Dados);

    // The archive's name on the server: "Metadados_Mun_<year>.zip".
    QString NomePacote() const;

private:
    const TConfiguracaoSistema &FConfiguracao;
    QString FDirBase;
    TConfiguracaoAtualizacao FConexao;
};

// The message of a failed download by the system code of the failure.
QString MensagemFalhaDownloadMetadados(int Codigo, const QString &Mensagem);
