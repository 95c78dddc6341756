#pragma once

#include "reports/ItensRelatorio.h"

// An item list the tests fill through the builders' line operations.
class TItensTeste : public TItensRelatorio {
public:
    using TItensRelatorio::AdicionaItem;
    using TItensRelatorio::AdicionaItemPercentual;
    using TItensRelatorio::AdicionaLinhaQuatroColunas;
    using TItensRelatorio::AdicionaLinhaSeteColunas;
    using TItensRelatorio::AdicionaLinhaTexto;
    using TItensRelatorio::AdicionaLinhaValor;
};
