#pragma once

#include "common/Tipos.h"

#include <array>

// The five parts a merge may take from another declaration file, in the
// order the incorporation dialog shows them.
struct TEscolhaIncorporacao {
    static constexpr int NumeroPartes = 5;
    static const std::array<const char *, NumeroPartes> Rotulos;

    std::array<bool, NumeroPartes> Marcadas{};

    bool AlgumaMarcada() const;
    // The file readers' selection: only the five parts; the general data,
    // the administrations' identification, the institutions and the staff
    // pay are never merged.
    TTipoPastas SelecaoPastas() const;
};
