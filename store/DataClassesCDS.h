#pragma once

#include "table/TabelaDados.h"

#include <QString>

class TControleMetadados;

// The tables the declaration tree builds its folders from: folders, their
// accounts, columns, accumulators and formula terms, inhibited cells, the
// account catalogue and the unlocked lines. Setting the store controller
// binds each table to a fresh extract of its package; the tree opens them
// with its own filters. Every table is filtered (an empty filter shows every
// row) and ordered as its package's use needs.
class TdtmClassesCDS {
public:
    TdtmClassesCDS();
    ~TdtmClassesCDS();
    TdtmClassesCDS(const TdtmClassesCDS &) = delete;
    TdtmClassesCDS &operator=(const TdtmClassesCDS &) = delete;

    TTabela cdsPasta{QStringLiteral("cdsPasta")};                          // "ME_Pasta.cml", NUM_ORDE;NOM_PAST
    TTabela cdsPastaItem{QStringLiteral("cdsPastaItem")};                  // "ME_Pasta_Item.cml", NUM_ORDE
    TTabela cdsPastaColuna{QStringLiteral("cdsPastaColuna")};              // "ME_Pasta_Coluna.cml", NUM_ORDE
    TTabela cdsPastaAcum{QStringLiteral("cdsPastaAcum")};                  // "ME_Pasta_Acumulador.cml", NUM_ORDE
    TTabela cdsPastaAcumForm{QStringLiteral("cdsPastaAcumForm")};          // "ME_Acum_Formula.cml", NUM_ORDE
    TTabela cdsPastaCelInib{QStringLiteral("cdsPastaCelInib")};            // "ME_Pasta_CelInib.cml"
    TTabela cdsItem{QStringLiteral("cdsItem")};                            // "ME_Item.cml", COD_ITEM
    TTabela cdsDesbloqueioLinha{QStringLiteral("cdsDesbloqueioLinha")};    // "ME_Desbloqueio_Linhas.cml"

    // The controller in use (not owned). Setting it binds every table, in the
    // order cdsPasta, cdsItem, cdsPastaColuna, cdsPastaItem, cdsPastaAcum,
    // cdsPastaAcumForm, cdsPastaCelInib, cdsDesbloqueioLinha; open tables keep
    // their rows until they are reopened.
    TControleMetadados *ControleMetadados() const { return FControleMetadados; }
    void SetControleMetadados(TControleMetadados *controle);

    // Binds the six folder tables to the given files directly.
    void SetFileNames(const QString &Pastas, const QString &PastaColuna, const QString &PastaItem,
                      const QString &PastaAcum, const QString &PastaAcumForm, const QString &PastaCelInib);

    // COD_ITEM of the cdsItem row whose COD_EXIB is exactly Cod_Exib; -1 when
    // there is none. cdsItem must be open.
    int GetCodItem(const QString &Cod_Exib);

private:
    TControleMetadados *FControleMetadados = nullptr;
};
