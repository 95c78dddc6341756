#pragma once

#include <QString>

class TAnoPeriodo;
class TdtmGeral;
class TEnteFederado;

// The control files received from outside and installed into the store.
enum class TArquivoControle { acCriticasInibidas, acDesbloqueioLinha, acMatriculas };

struct TResultadoInstalacao {
    bool Instalado = false;
    // The program must close: the new table is read from the next start.
    bool FechaPrograma = false;
};

// Installs the chosen control file into the store the data module reads.
// The unlocked-line and enrolment files need the declaration saved first
// (AlteracoesPendentes refuses them with the message). The file is copied
// under the table's name into a temporary folder and installed from there:
// the chosen file and its folder are never written. With an entity, its
// suppressed rules or unlocked lines are loaded again. Tells the outcome;
// the store's errors raise EErro.
TResultadoInstalacao InstalaArquivoControle(TArquivoControle Tipo, const QString &Arquivo, TdtmGeral &Dados,
                                            const TAnoPeriodo &AnoPeriodo, TEnteFederado *Ente,
                                            bool AlteracoesPendentes);
