#pragma once

#include "common/Tipos.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"

#include <memory>

// A declaration tree over the sample store's sources, with two institutions
// of the indirect administration when asked.
struct TAmostra {
    explicit TAmostra(int periodo = 1, bool instituicoes = false);

    TMetadadosPastaMemoria Loja;
    std::unique_ptr<TConfiguracaoSistema> Config;
    TArvore Arvore;

    // The first folder with that name (trimmed); null when none.
    TPasta *Pasta(const QString &nome) const;
};
