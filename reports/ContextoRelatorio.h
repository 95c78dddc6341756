#pragma once

#include <QString>

class TArvore;
class TAnoPeriodo;

// What the statements and reports read of the open declaration besides its
// values: the entity, the configured period and the year.
struct TContextoRelatorio {
    QString Sig_UF;
    QString Nom_UF;
    QString Nom_Muni;
    int Cod_Muni = 0;
    int Num_Ano = 0;
    const TAnoPeriodo *AnoPeriodo = nullptr;
    // "DE" in the year's last period, else "DL".
    QString ColunaFechamento;

    // Raises EErro when the tree has no running configuration.
    static TContextoRelatorio DaArvore(const TArvore &Arvore);
};
