/*
 * Turns the ticks of the merge dialog into the folder selection the file readers take. Labels,
 * ticks and flags are tied by position only, so their order must change together.
 */
#include "files/ModeloIncorporacao.h"

#include <algorithm>

const std::array<const char *, TEscolhaIncorporacao::NumeroPartes> TEscolhaIncorporacao::Rotulos = {
    "Receita da Administração Consolidada", "Despesa da Administração Consolidada", "Informações Complementares",
    "Demonstrativo da Função Educação", "Declaração de Responsabilidade"};

bool TEscolhaIncorporacao::AlgumaMarcada() const
{
    return std::find(Marcadas.begin(), Marcadas.end(), true) != Marcadas.end();
}

TTipoPastas TEscolhaIncorporacao::SelecaoPastas() const
{
    TTipoPastas s;
    // Index 3, for example, is labelled "Demonstrativo da Função Educação" and sets
    // PastaDespConsolSubfuncao.
    s.PastaReceitaDireta = Marcadas[0];
    s.PastaDespesaDireta = Marcadas[1];
    s.PastaInfComplementares = Marcadas[2];
    s.PastaDespConsolSubfuncao = Marcadas[3];
    s.PastaDeclaracaoResponsabilidade = Marcadas[4];
    return s;
}
