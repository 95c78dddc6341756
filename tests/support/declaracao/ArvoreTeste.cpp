/*
 * Makes short work of filling test trees: Pasta returns a folder row with fixed defaults, and Item
 * adds an item and its name to a store in memory.
 */
#include "ArvoreTeste.h"

namespace ArvoreTeste {

TLinhaPasta Pasta(const QString &kind, int orde, int nive, int past, const QString &tipo, const QString &nome,
                  const QString &dr, const QString &clas)
{
    TLinhaPasta p;
    p.Num_Ano = 2020;
    p.Cod_Past = past;
    p.Cod_Grup = 3;
    p.Nom_Past = nome;
    p.Idn_Dire_Indi = kind;
    p.Idn_Tipo_Past = tipo;
    p.Idn_Desp_Rece = dr;
    p.Idn_Clas = clas;
    p.Num_Nive = nive;
    p.Num_Orde = orde;
    p.Idn_Exib_Codi = QStringLiteral("N");
    return p;
}

// An empty nome becomes "Conta " plus the code, so "1.1" is named "Conta 1.1".
void Item(TMetadadosPastaMemoria &m, int past, int codItem, const QString &codigo, int orde, int nive, int pai,
          const QString &nome, int ano)
{
    m.AdicionaItem({ano, past, codItem, codigo, orde, nive, 0, pai});
    m.AdicionaNome(codItem, {nome.isEmpty() ? QStringLiteral("Conta ") + codigo : nome, {}, {}});
}

QString PastaFontes() { return QStringLiteral(ORVAK_SOURCE_DIR "/data/tabelas"); }

}  // namespace ArvoreTeste
