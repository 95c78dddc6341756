#pragma once

#include "common/Moeda.h"
#include "reports/RelatorioBandas.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class TArvore;
class TConfiguracaoSistema;

// The expense summary of one phase: one column per subfunction and resource
// class, one line per expense nature, two total lines and a total column.
// Every sum is exact money.
struct TQuadroResumo {
    static constexpr int Naturezas = 9;
    static const std::array<const char *, Naturezas> Contas;   // the nature accounts
    static const std::array<const char *, Naturezas> Rotulos;  // their labels
    // Lines 1 to 3 and 7 to 9 make up the expense total (4 to 6 are parts of 3).
    static bool GrupoPrincipal(int Natureza) { return Natureza < 3 || Natureza >= 6; }

    struct TColuna {
        QString Chave;
        QString Titulo;
        std::array<TMoeda, Naturezas> Valores{};
        std::array<bool, Naturezas> Tem{};  // some folder had the account
        TMoeda TotalInclui;   // the six main groups
        TMoeda TotalExceto;   // the folders' accumulator 4
    };
    std::vector<TColuna> Colunas;  // in key order
    std::array<TMoeda, Naturezas> Total{};
    TMoeda TotalInclui, TotalExceto;

    // The key of a leaf expense folder: subfunction and class; for 365 the
    // day-care ("3651-") and pre-school ("3652-") ranges of Num_Orde, and
    // "365-" outside them; then the special codes 366 and 367 of the funded,
    // own and tied classes. `Especial` gets the special code or is emptied.
    static QString Chave(const QString &Cod_Subf, const QString &Idn_Clas, const QString &Cod_Exib, int Num_Orde,
                         QString *Especial = nullptr);
    // The column title; a code that the statement's labels do not name gets
    // "Subfunção " and the code, a folder without a subfunction its own name.
    static QString Titulo(const QString &Chave, const QString &Especial, const QString &Cod_Subf,
                          const QString &Idn_Clas, const QStringList &RotulosSubfuncoes,
                          const QString &NomePasta = {});
};

// Over the leaf expense entry folders of classes other than "O"; only filled
// folders count, in the column of the phase class ("DA", "DE", "DL", "DP", "DO").
TQuadroResumo CalculaQuadroResumo(TArvore &Arvore, const QString &FaseDespesa, const QStringList &RotulosSubfuncoes);

// A4 landscape, six columns a group at most, the total column last.
TRelatorioBandas MontaRelQuadroResumo(const QString &UF, const QString &Municipio,
                                      const TConfiguracaoSistema &Configuracao, const QString &FaseDespesa,
                                      const TQuadroResumo &Quadro);
