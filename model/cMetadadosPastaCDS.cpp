/*
 * Answers folder-metadata requests by turning rows of the data module's tables into plain structs.
 * Pastas filters, reopens and closes its table on every call. The other row requests go through
 * Abre, which tells whether the table was read just now; only then is the matching cache refilled,
 * with LeTudo walking the rows, and the answer is taken from that cache by key. ExisteDesbloqueio
 * can instead filter its open table. The const methods share table cursors, filters and mutable
 * caches with no lock, so calls have to come one at a time.
 */
#include "model/cMetadadosPastaCDS.h"

#include "store/DataClassesCDS.h"
#include "table/TabelaDados.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Filters the table for one request and puts its filter back on the way out.
class TFiltroTemporario {
public:
    // The initialisers save the filter text and its on/off state before the body changes either.
    // The destructor also runs when reading the rows throws, so the guard must live exactly as
    // long as the filter is needed.
    TFiltroTemporario(TTabela &tabela, const QString &filtro)
        : FTabela(tabela), FFiltro(tabela.Filter()), FFiltrado(tabela.Filtered())
    {
        FTabela.SetFilter(filtro);
        FTabela.SetFiltered(true);
    }
    ~TFiltroTemporario()
    {
        FTabela.SetFilter(FFiltro);
        FTabela.SetFiltered(FFiltrado);
    }
    // A copy would put the old filter back a second time, possibly over a filter set in between.
    TFiltroTemporario(const TFiltroTemporario &) = delete;
    TFiltroTemporario &operator=(const TFiltroTemporario &) = delete;

private:
    TTabela &FTabela;
    QString FFiltro;
    bool FFiltrado;
};

// A text literal of a filter expression.
QString Aspas(const QString &texto)
{
    // A quote inside the text is doubled so that it does not end the literal: D'Oeste becomes
    // 'D''Oeste'.
    QString r = texto;
    r.replace(u'\'', QStringLiteral("''"));
    return u'\'' + r + u'\'';
}

// The row loops look up each position once through this and then read by number, which spares a
// search by name in every row.
int Coluna(TTabela &t, const char *campo) { return t.FieldByName(QLatin1String(campo)).Indice(); }
int Inteiro(TTabela &t, int coluna) { return int(t.Field(coluna).AsInteger()); }
QString Texto(TTabela &t, int coluna) { return t.Field(coluna).AsString(); }

}  // namespace

TMetadadosPastaCDS::TMetadadosPastaCDS(TdtmClassesCDS &dados) : FDados(dados) {}

TMetadadosPastaCDS::~TMetadadosPastaCDS() = default;

bool TMetadadosPastaCDS::Aberta(const TTabela &tabela) const
{
    // Being active is not enough: the table may have been given another file name since its rows
    // were read, and the cached rows would then belong to the former file.
    const auto lido = FArquivoLido.constFind(&tabela);
    return tabela.Active() && lido != FArquivoLido.cend() && *lido == tabela.FileName();
}

TTabela &TMetadadosPastaCDS::Abre(TTabela &tabela, bool *reaberta) const
{
    const bool aberta = Aberta(tabela);
    // A caller that keeps rows must refill its cache when this comes back true, because the next
    // call will report the same table as already read.
    if (reaberta)
        *reaberta = !aberta;
    if (aberta)
        return tabela;
    tabela.Close();
    tabela.Open();
    // Recorded only after Open returns, so an Open that throws does not mark the new file as read.
    FArquivoLido.insert(&tabela, tabela.FileName());
    return tabela;
}

std::vector<TLinhaPasta> TMetadadosPastaCDS::Pastas(const QString &idnDireIndi, int ano) const
{
    TTabela &t = FDados.cdsPasta;
    std::vector<TLinhaPasta> r;
    {
        // For "D" and 2010 this gives Idn_Dire_Indi='D' and Num_Ano=2010. Both values go in
        // through one arg call, so a "%2" inside the text is not taken for the place of the year.
        TFiltroTemporario filtro(t, QStringLiteral("Idn_Dire_Indi=%1 and Num_Ano=%2").arg(Aspas(idnDireIndi), QString::number(ano)));
        t.Close();
        t.Open();
        const int cAno = Coluna(t, "NUM_ANO"), cPast = Coluna(t, "COD_PAST"), cGrup = Coluna(t, "COD_GRUP"),
                  cExib = Coluna(t, "COD_EXIB"), cSubf = Coluna(t, "COD_SUBF"), cCodi = Coluna(t, "IDN_EXIB_CODI"),
                  cNome = Coluna(t, "NOM_PAST"), cAbrv = Coluna(t, "NOM_ABRV"), cDR = Coluna(t, "IDN_DESP_RECE"),
                  cDI = Coluna(t, "IDN_DIRE_INDI"), cTipo = Coluna(t, "IDN_TIPO_PAST"), cClas = Coluna(t, "IDN_CLAS"),
                  cNive = Coluna(t, "NUM_NIVE"), cOrde = Coluna(t, "NUM_ORDE"), cAviso = Coluna(t, "DES_AVIS_ENTR");
        r.reserve(t.RecordCount());
        for (t.First(); !t.Eof(); t.Next()) {
            TLinhaPasta p;
            p.Num_Ano = Inteiro(t, cAno);
            p.Cod_Past = Inteiro(t, cPast);
            // A null group leaves the optional empty, which keeps "no group" apart from a group
            // whose code is 0.
            if (!t.Field(cGrup).IsNull())
                p.Cod_Grup = Inteiro(t, cGrup);
            p.Cod_Exib = Texto(t, cExib);
            p.Cod_Subf = Texto(t, cSubf);
            p.Idn_Exib_Codi = Texto(t, cCodi);
            p.Nom_Past = Texto(t, cNome);
            p.Nom_Abrv = Texto(t, cAbrv);
            p.Idn_Desp_Rece = Texto(t, cDR);
            p.Idn_Dire_Indi = Texto(t, cDI);
            p.Idn_Tipo_Past = Texto(t, cTipo);
            p.Idn_Clas = Texto(t, cClas);
            p.Num_Nive = Inteiro(t, cNive);
            p.Num_Orde = Inteiro(t, cOrde);
            p.Des_Avis_Entr = Texto(t, cAviso);
            r.push_back(std::move(p));
        }
    }
    // The inner block has ended, so the filter is already back when the table closes. Removing the
    // record keeps the folder table out of those Aberta can report as read.
    t.Close();
    FArquivoLido.remove(&t);
    return r;
}

namespace {

// Reads every row of a table in its index order, whatever its filter, and
// puts the filter back.
template <typename Linha>
void LeTudo(TTabela &t, Linha &&linha)
{
    // Declared before `volta`, which holds a reference to it: locals are destroyed in reverse
    // order, so the text is still alive when ~TVolta puts it back, even if `linha` throws.
    const QString filtro = t.Filter();
    const bool filtrado = t.Filtered();
    t.SetFiltered(false);
    struct TVolta {
        TTabela &t;
        const QString &filtro;
        bool filtrado;
        ~TVolta()
        {
            t.SetFilter(filtro);
            t.SetFiltered(filtrado);
        }
    } volta{t, filtro, filtrado};
    // `linha` gets no argument and reads the current row through the table it captured, so it must
    // not move the cursor itself.
    for (t.First(); !t.Eof(); t.Next())
        linha();
}

// Builds a key such as "2010;6;35;7;1.2". The separators keep 1 and 23 apart from 12 and 3, and
// the free text comes last, so a semicolon inside it cannot be confused with them. The numbers are
// 64 bits wide so that values from the table are not cut to int before they are compared.
QString ChaveDesbloqueio(qint64 ano, qint64 periodo, qint64 codUf, qint64 codMuni, const QString &codExib)
{
    return QStringLiteral("%1;%2;%3;%4;").arg(ano).arg(periodo).arg(codUf).arg(codMuni) + codExib;
}

// The year fills the upper 32 bits and the folder the lower 32. Going through quint32 first stops
// a negative folder code from spreading its sign bits over the year.
quint64 Chave(int ano, int codPast) { return (quint64(quint32(ano)) << 32) | quint32(codPast); }
quint64 Chave(int ano, int periodo, int codPast)
{
    // Year in bits 48 to 63, period in bits 32 to 47, folder in the lower 32: 2010, 3 and 7 give
    // 2010<<48 | 3<<32 | 7. Keys stay distinct only while year and period each fit in 16 bits.
    return (quint64(quint16(ano)) << 48) | (quint64(quint16(periodo)) << 32) | quint32(codPast);
}

template <typename Mapa, typename K>
auto Grupo(const Mapa &mapa, K chave)
{
    // constFind adds nothing to the map for an unknown key; the caller then gets an empty vector.
    // A known group is returned as a copy, so callers may change it without touching the cache.
    const auto it = mapa.constFind(chave);
    return it == mapa.cend() ? typename Mapa::mapped_type() : *it;
}

}  // namespace

// Each table is read whole once, when it is opened, into its rows by key:
// every folder then takes its own rows without a pass over the table.
std::vector<TLinhaItem> TMetadadosPastaCDS::Itens(int ano, int codPast) const
{
    bool reaberta = false;
    TTabela &t = Abre(FDados.cdsPastaItem, &reaberta);
    if (reaberta) {
        // Without this, the rows of a newly bound file would be appended to those of the former
        // one.
        FItens.clear();
        const int cAno = Coluna(t, "NUM_ANO"), cPast = Coluna(t, "COD_PAST"), cItem = Coluna(t, "COD_ITEM"),
                  cExib = Coluna(t, "COD_EXIB"), cOrde = Coluna(t, "NUM_ORDE"), cNive = Coluna(t, "NUM_NIVE"),
                  cHelp = Coluna(t, "NUM_HELP"), cPai = Coluna(t, "COD_ITEM_PAI");
        LeTudo(t, [&] {
            // The values fill TLinhaItem by position, so their order must follow the order in
            // which the struct declares its fields. The other row structs built this way depend on
            // the same rule.
            TLinhaItem l{Inteiro(t, cAno), Inteiro(t, cPast), Inteiro(t, cItem), Texto(t, cExib), Inteiro(t, cOrde),
                         Inteiro(t, cNive), Inteiro(t, cHelp), Inteiro(t, cPai)};
            // Appending in reading order keeps each folder's rows in the table's order, with no
            // sort afterwards.
            FItens[Chave(l.Num_Ano, l.Cod_Past)].push_back(std::move(l));
        });
    }
    return Grupo(FItens, Chave(ano, codPast));
}

TLinhaNomeItem TMetadadosPastaCDS::NomeItem(int codItem) const
{
    bool reaberta = false;
    TTabela &t = Abre(FDados.cdsItem, &reaberta);
    if (reaberta) {
        FNomes.clear();
        const int cItem = Coluna(t, "COD_ITEM"), cNome = Coluna(t, "NOM_ITEM"), cAbrv = Coluna(t, "NOM_ABRV"),
                  cDes = Coluna(t, "DES_ITEM");
        LeTudo(t, [&] {
            const int cod = Inteiro(t, cItem);
            // When a code appears on several rows, the first one read supplies the names.
            if (!FNomes.contains(cod))
                FNomes.insert(cod, {Texto(t, cNome), Texto(t, cAbrv), Texto(t, cDes)});
        });
    }
    // An unknown code gives a TLinhaNomeItem with three empty strings, not an error.
    return FNomes.value(codItem);
}

std::vector<TLinhaColuna> TMetadadosPastaCDS::Colunas(int ano, int codPast) const
{
    bool reaberta = false;
    TTabela &t = Abre(FDados.cdsPastaColuna, &reaberta);
    if (reaberta) {
        FColunas.clear();
        const int cAno = Coluna(t, "NUM_ANO"), cPast = Coluna(t, "COD_PAST"), cColu = Coluna(t, "COD_COLU"),
                  cNome = Coluna(t, "NOM_COLU"), cOrde = Coluna(t, "NUM_ORDE"), cClas = Coluna(t, "IDN_CLAS");
        LeTudo(t, [&] {
            TLinhaColuna l{Inteiro(t, cAno), Inteiro(t, cPast), Inteiro(t, cColu), Texto(t, cNome), Inteiro(t, cOrde),
                           Texto(t, cClas)};
            FColunas[Chave(l.Num_Ano, l.Cod_Past)].push_back(std::move(l));
        });
    }
    return Grupo(FColunas, Chave(ano, codPast));
}

std::vector<TLinhaAcumulador> TMetadadosPastaCDS::Acumuladores(int ano, int periodo, int codPast) const
{
    bool reaberta = false;
    TTabela &t = Abre(FDados.cdsPastaAcum, &reaberta);
    if (reaberta) {
        FAcumuladores.clear();
        const int cAno = Coluna(t, "NUM_ANO"), cPeri = Coluna(t, "NUM_PERI"), cPast = Coluna(t, "COD_PAST"),
                  cAcum = Coluna(t, "Cod_Acum"), cNome = Coluna(t, "Nom_Acum"), cDes = Coluna(t, "Des_Acum"),
                  cOrde = Coluna(t, "NUM_ORDE");
        LeTudo(t, [&] {
            TLinhaAcumulador l{Inteiro(t, cAno),  Inteiro(t, cPeri), Inteiro(t, cPast), Inteiro(t, cAcum),
                               Texto(t, cNome),   Texto(t, cDes),    Inteiro(t, cOrde)};
            // The period is part of this key, so accumulators of one folder and year are held in a
            // separate group for each period.
            FAcumuladores[Chave(l.Num_Ano, l.Num_Peri, l.Cod_Past)].push_back(std::move(l));
        });
    }
    return Grupo(FAcumuladores, Chave(ano, periodo, codPast));
}

std::vector<TLinhaFormula> TMetadadosPastaCDS::Formula(int codAcum) const
{
    bool reaberta = false;
    TTabela &t = Abre(FDados.cdsPastaAcumForm, &reaberta);
    if (reaberta) {
        FFormulas.clear();
        const int cAcum = Coluna(t, "COD_ACUM"), cOper = Coluna(t, "IDN_OPER"), cItem = Coluna(t, "COD_ITEM"),
                  cOrde = Coluna(t, "NUM_ORDE");
        LeTudo(t, [&] {
            TLinhaFormula l{Inteiro(t, cAcum), Texto(t, cOper), Inteiro(t, cItem), Inteiro(t, cOrde)};
            // Formula rows carry no year or folder, so the accumulator code alone is the key.
            FFormulas[l.Cod_Acum].push_back(std::move(l));
        });
    }
    return Grupo(FFormulas, codAcum);
}

std::vector<TLinhaCelula> TMetadadosPastaCDS::CelulasInibidas(int ano, int codPast) const
{
    bool reaberta = false;
    TTabela &t = Abre(FDados.cdsPastaCelInib, &reaberta);
    if (reaberta) {
        FCelulas.clear();
        const int cAno = Coluna(t, "NUM_ANO"), cPast = Coluna(t, "COD_PAST"), cItem = Coluna(t, "Cod_Item"),
                  cColu = Coluna(t, "Cod_Colu");
        LeTudo(t, [&] {
            TLinhaCelula l{Inteiro(t, cAno), Inteiro(t, cPast), Inteiro(t, cItem), Inteiro(t, cColu)};
            FCelulas[Chave(l.Num_Ano, l.Cod_Past)].push_back(l);
        });
    }
    // A folder without rows in this table has no group, and the answer is an empty vector.
    return Grupo(FCelulas, Chave(ano, codPast));
}

bool TMetadadosPastaCDS::TemDesbloqueio() const
{
    const TTabela &t = FDados.cdsDesbloqueioLinha;
    // A table already read counts without a look at the disk. Otherwise the file only has to
    // exist; it is not opened here.
    return Aberta(t) || (!t.FileName().isEmpty() && QFileInfo::exists(t.FileName()));
}

bool TMetadadosPastaCDS::ExisteDesbloqueio(int ano, int periodo, int codUf, int codMuni, const QString &codExib) const
{
    // Leaves before Abre, which would otherwise try to open a file that is not there.
    if (!TemDesbloqueio())
        return false;
    bool reaberta = false;
    TTabela &t = Abre(FDados.cdsDesbloqueioLinha, &reaberta);
    // The setup runs again after each reading, since another file may have its fields at other
    // positions or of other kinds. The -1 covers the case where the position was never found.
    if (reaberta || FCampoExibDesbloqueio < 0) {
        FCampoExibDesbloqueio = Coluna(t, "COD_EXIB");
        // With whole-number keys and a text code, the rows are read once
        // into a set: what the filter below finds is a row whose five
        // fields are present and equal to the ones asked.
        const int colunas[4] = {Coluna(t, "Num_Ano"), Coluna(t, "Num_Peri"), Coluna(t, "Cod_UF"), Coluna(t, "Cod_Muni")};
        // Keys are built with AsInteger, so only fields that already hold whole numbers can use
        // the set; other kinds go through the filter.
        auto inteiro = [&t](int c) {
            const TTipoCampo tipo = t.FieldDef(c).Tipo;
            return tipo == TTipoCampo::Inteiro2 || tipo == TTipoCampo::Inteiro4 || tipo == TTipoCampo::Inteiro8;
        };
        const TTipoCampo tipoExib = t.FieldDef(FCampoExibDesbloqueio).Tipo;
        FDesbloqueiosPorConjunto = std::all_of(std::begin(colunas), std::end(colunas), inteiro) &&
                                   (tipoExib == TTipoCampo::Texto || tipoExib == TTipoCampo::TextoUni);
        // Emptied even when the new file cannot use the set, so no key of the former file remains.
        FDesbloqueios.clear();
        if (FDesbloqueiosPorConjunto)
            LeTudo(t, [&] {
                // The return leaves only the lambda, skipping this row. A null that reads as 0
                // would otherwise match a request for 0.
                for (int c : colunas)
                    if (t.Field(c).IsNull())
                        return;
                if (t.Field(FCampoExibDesbloqueio).IsNull())
                    return;
                FDesbloqueios.insert(ChaveDesbloqueio(t.Field(colunas[0]).AsInteger(), t.Field(colunas[1]).AsInteger(),
                                                      t.Field(colunas[2]).AsInteger(), t.Field(colunas[3]).AsInteger(),
                                                      Texto(t, FCampoExibDesbloqueio)));
            });
    }
    if (FDesbloqueiosPorConjunto)
        return FDesbloqueios.contains(ChaveDesbloqueio(ano, periodo, codUf, codMuni, codExib));
    // The code goes in with the last arg call, so a percent sign in it is not taken for a place
    // still to be filled.
    TFiltroTemporario filtro(t, QStringLiteral("Num_Ano=%1 and Num_Peri=%2 and Cod_UF=%3 and Cod_Muni=%4 and Cod_Exib= %5")
                                    .arg(ano)
                                    .arg(periodo)
                                    .arg(codUf)
                                    .arg(codMuni)
                                    .arg(Aspas(codExib)));
    t.First();
    // The result is computed before `filtro` is destroyed, so the row is still read under the
    // filter. The text is compared again in full, so a row the filter accepts but whose code
    // differs does not count.
    return !t.Eof() && Texto(t, FCampoExibDesbloqueio) == codExib;
}
