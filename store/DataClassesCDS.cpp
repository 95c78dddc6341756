/*
 * Configures eight tables for the declaration tree and ties each to the file its rows come from.
 * The constructor fixes order, required columns and read-only access while the file names are
 * still empty. SetControleMetadados or SetFileNames supplies the names afterwards. None of these
 * opens a table, so a new name shows its rows only once the caller opens or reopens that table.
 */
#include "store/DataClassesCDS.h"

#include "store/Metadados.h"

namespace {

// Turns filtering on at once, so whoever opens the table later only has to set the filter text.
void Prepara(TTabela &t, const QString &indice, const QStringList &campos)
{
    t.SetFileName({});
    t.SetIndexFieldNames(indice);
    t.SetFiltered(true);
    t.SetRequiredFields(campos);
    t.SetReadOnly(true);
}

}  // namespace

TdtmClassesCDS::TdtmClassesCDS()
{
    // Two sort keys: folders that share a NUM_ORDE come out by NOM_PAST.
    Prepara(cdsPasta, QStringLiteral("NUM_ORDE;NOM_PAST"),
            {"NUM_ANO", "NUM_PERI", "COD_PAST", "COD_EXIB", "COD_SUBF", "NOM_PAST", "COD_GRUP", "NUM_NIVE",
             "NUM_ORDE", "IDN_DESP_RECE", "IDN_DIRE_INDI", "IDN_TIPO_PAST", "IDN_CLAS", "NOM_ABRV",
             "DES_AVIS_ENTR", "DAT_INCL", "IDN_EXIB_CODI"});
    Prepara(cdsPastaItem, QStringLiteral("NUM_ORDE"),
            {"COD_EXIB", "NUM_HELP", "NUM_ANO", "NUM_PERI", "COD_PAST", "COD_ITEM", "NUM_ORDE", "COD_ITEM_PAI",
             "NUM_NIVE"});
    Prepara(cdsPastaColuna, QStringLiteral("NUM_ORDE"),
            {"NUM_ANO", "NUM_PERI", "COD_PAST", "COD_COLU", "NOM_COLU", "NUM_ORDE", "IDN_CLAS"});
    Prepara(cdsPastaAcum, QStringLiteral("NUM_ORDE"),
            {"NUM_ANO", "NUM_PERI", "COD_PAST", "COD_ACUM", "NOM_ACUM", "DES_ACUM", "NUM_ORDE"});
    Prepara(cdsPastaAcumForm, QStringLiteral("NUM_ORDE"), {"COD_ACUM", "IDN_OPER", "COD_ITEM", "NUM_ORDE"});
    Prepara(cdsPastaCelInib, {}, {"NUM_ANO", "NUM_PERI", "COD_PAST", "COD_ITEM", "COD_COLU"});
    Prepara(cdsItem, QStringLiteral("COD_ITEM"), {"COD_ITEM", "COD_EXIB", "NOM_ITEM", "NOM_ABRV", "DES_ITEM"});
    Prepara(cdsDesbloqueioLinha, {},
            {"NUM_ANO", "NUM_PERI", "COD_UF", "COD_MUNI", "COD_PAST", "COD_ITEM", "NUM_ORDE", "NUM_NIVE",
             "COD_ITEM_PAI", "COD_EXIB", "VL_ITEM"});
}

TdtmClassesCDS::~TdtmClassesCDS()
{
    for (TTabela *t : {&cdsPasta, &cdsPastaItem, &cdsPastaColuna, &cdsPastaAcum, &cdsPastaAcumForm,
                       &cdsPastaCelInib, &cdsItem, &cdsDesbloqueioLinha})
        t->Close();
}

void TdtmClassesCDS::SetControleMetadados(TControleMetadados *controle)
{
    // Stored before the null check, so a null clears the controller while the tables keep their
    // present file names.
    FControleMetadados = controle;
    if (!controle)
        return;
    const std::pair<TTabela *, const char *> tabelas[] = {
        {&cdsPasta, "ME_Pasta.cml"},
        {&cdsItem, "ME_Item.cml"},
        {&cdsPastaColuna, "ME_Pasta_Coluna.cml"},
        {&cdsPastaItem, "ME_Pasta_Item.cml"},
        {&cdsPastaAcum, "ME_Pasta_Acumulador.cml"},
        {&cdsPastaAcumForm, "ME_Acum_Formula.cml"},
        {&cdsPastaCelInib, "ME_Pasta_CelInib.cml"},
        {&cdsDesbloqueioLinha, "ME_Desbloqueio_Linhas.cml"},
    };
    // If the controller raises for one package, the tables before it are already bound and the
    // later ones keep their former names.
    for (const auto &[tabela, pacote] : tabelas)
        tabela->SetFileName(controle->ObtemArquivoXML(QString::fromLatin1(pacote)));
}

void TdtmClassesCDS::SetFileNames(const QString &Pastas, const QString &PastaColuna, const QString &PastaItem,
                                  const QString &PastaAcum, const QString &PastaAcumForm, const QString &PastaCelInib)
{
    // cdsItem, cdsDesbloqueioLinha and the stored controller are left as they were.
    cdsPasta.SetFileName(Pastas);
    cdsPastaColuna.SetFileName(PastaColuna);
    cdsPastaItem.SetFileName(PastaItem);
    cdsPastaAcum.SetFileName(PastaAcum);
    cdsPastaAcumForm.SetFileName(PastaAcumForm);
    cdsPastaCelInib.SetFileName(PastaCelInib);
}

int TdtmClassesCDS::GetCodItem(const QString &Cod_Exib)
{
    // A match also moves cdsItem to that row, which is where the code is then read from.
    if (!cdsItem.Locate(QStringLiteral("COD_EXIB"), Cod_Exib))
        return -1;
    return int(cdsItem.FieldByName(QStringLiteral("COD_ITEM")).AsInteger());
}
