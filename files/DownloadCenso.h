#pragma once

#include "files/ConfiguracaoAtualizacao.h"

#include <QString>
#include <cstdint>
#include <functional>

// The local census folder of a year: "Arquivos_Censo_" + year in the
// program's writable folder, with a trailing "/".
QString DiretorioArquivosCenso(int Ano);
// "Profissionais_Censo_Mun_" + the state abbreviation + ".csv".
QString NomeArquivoCenso(const QString &Sig_UF);

// Downloads the state's census staff file into the year's census folder
// (created when missing) and returns its path. The older file is replaced
// only by a complete download and kept otherwise. Raises EErro with the
// messages of the census download ("Arquivo não encontrado no servidor.", ...).
QString BaixaArquivoCenso(int Ano, const QString &Sig_UF,
                          const TConfiguracaoAtualizacao &Conexao = TConfiguracaoAtualizacao::Le(),
                          const std::function<bool(std::int64_t, std::int64_t)> &Progresso = {});
