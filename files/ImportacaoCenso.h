#pragma once

#include "files/ConfiguracaoAtualizacao.h"

#include <QString>
#include <functional>

class TAnoPeriodo;
class TCentralDados;
class TEnteFederado;

// Fills the staff pay of the period's months from the state's census staff
// file: one record per line of the entity's municipality, repeated in each
// month of the period. The file must bear the state's census name. Every
// line is read and checked first; a line whose amounts cannot be read
// refuses the file, naming the line, and the staff pay stays as it was.
// Otherwise the period's months are replaced. Returns the number of
// professionals imported (-1 when the file was refused or not readable).
int ImportaProfissionaisCenso(const QString &Arquivo, TCentralDados &Central, const TEnteFederado &Ente,
                              const TAnoPeriodo &AnoPeriodo);

// The menu action "Importar Profissionais do Censo": asks, downloads the
// census file (EErro with the download's messages), imports it and tells
// the user. Estado receives the status text of each step ("Baixando
// arquivo...", "Importando arquivo..."). True when the staff pay was replaced.
bool ImportarProfissionaisCenso(TCentralDados &Central, const TEnteFederado &Ente, const TAnoPeriodo &AnoPeriodo,
                                const TConfiguracaoAtualizacao &Conexao = TConfiguracaoAtualizacao::Le(),
                                const std::function<void(const QString &)> &Estado = {});
