#include "model/cMetadadosPastaCDS.h"

#include "store/DataClassesCDS.h"
#include "table/TabelaDados.h"

#include <QFileInfo>

namespace {

// Filters the table for one request and puts its filter back on the way out.
class TFiltroTemporario {
public:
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
    QString r = texto;
    r.replace(u'\'', QStringLiteral("''"));
    return u'\'' + r + u'\'';
}

int Coluna(TTabela &t, const char *campo) { return t.FieldByName(QLatin1String(campo)).Indice(); }
int Inteiro(TTabela &t, int coluna) { return int(t.Field(coluna).AsInteger()); }
QString Texto(TTabela &t, int coluna) { return t.Field(coluna).AsString(); }

QString FiltroAnoPasta(int ano, int codPast)
{
    return QStringLiteral("Num_Ano=%1 and Cod_Past=%2").arg(ano).arg(codPast);
}

}  // namespace

TMetadadosPastaCDS::TMetadadosPastaCDS(TdtmClassesCDS &dados) : FDados(dados) {}

TMetadadosPastaCDS::~TMetadadosPastaCDS() = default;

bool TMetadadosPastaCDS::Aberta(const TTabela &tabela) const
{
    const auto lido = FArquivoLido.constFind(&tabela);
    return tabela.Active() && lido != FArquivoLido.cend() && *lido == tabela.FileName();
}

TTabela &TMetadadosPastaCDS::Abre(TTabela &tabela, bool *reaberta) const
{
    const bool aberta = Aberta(tabela);
    if (reaberta)
        *reaberta = !aberta;
    if (aberta)
        return tabela;
    tabela.Close();
    tabela.Open();
    FArquivoLido.insert(&tabela, tabela.FileName());
    return tabela;
}

std::vector<TLinhaPasta> TMetadadosPastaCDS::Pastas(const QString &idnDireIndi, int ano) const
{
    TTabela &t = FDados.cdsPasta;
    std::vector<TLinhaPasta> r;
    {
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
    t.Close();
    FArquivoLido.remove(&t);
    return r;
}

std::vector<TLinhaItem> TMetadadosPastaCDS::Itens(int ano, int codPast) const
{
    TTabela &t = Abre(FDados.cdsPastaItem);
    TFiltroTemporario filtro(t, FiltroAnoPasta(ano, codPast));
    const int cAno = Coluna(t, "NUM_ANO"), cPast = Coluna(t, "COD_PAST"), cItem = Coluna(t, "COD_ITEM"),
              cExib = Coluna(t, "COD_EXIB"), cOrde = Coluna(t, "NUM_ORDE"), cNive = Coluna(t, "NUM_NIVE"),
              cHelp = Coluna(t, "NUM_HELP"), cPai = Coluna(t, "COD_ITEM_PAI");
    std::vector<TLinhaItem> r;
    r.reserve(t.RecordCount());
    for (t.First(); !t.Eof(); t.Next())
        r.push_back({Inteiro(t, cAno), Inteiro(t, cPast), Inteiro(t, cItem), Texto(t, cExib), Inteiro(t, cOrde),
                     Inteiro(t, cNive), Inteiro(t, cHelp), Inteiro(t, cPai)});
    return r;
}

TLinhaNomeItem TMetadadosPastaCDS::NomeItem(int codItem) const
{
    bool reaberta = false;
    TTabela &t = Abre(FDados.cdsItem, &reaberta);
    if (reaberta || FCampoNome < 0) {
        FCampoNome = Coluna(t, "NOM_ITEM");
        FCampoAbrv = Coluna(t, "NOM_ABRV");
        FCampoDes = Coluna(t, "DES_ITEM");
    }
    TFiltroTemporario filtro(t, QStringLiteral("COD_ITEM =%1").arg(codItem));
    t.First();
    if (t.Eof())
        return {};
    return {Texto(t, FCampoNome), Texto(t, FCampoAbrv), Texto(t, FCampoDes)};
}

std::vector<TLinhaColuna> TMetadadosPastaCDS::Colunas(int ano, int codPast) const
{
    TTabela &t = Abre(FDados.cdsPastaColuna);
    TFiltroTemporario filtro(t, FiltroAnoPasta(ano, codPast));
    const int cAno = Coluna(t, "NUM_ANO"), cPast = Coluna(t, "COD_PAST"), cColu = Coluna(t, "COD_COLU"),
              cNome = Coluna(t, "NOM_COLU"), cOrde = Coluna(t, "NUM_ORDE"), cClas = Coluna(t, "IDN_CLAS");
    std::vector<TLinhaColuna> r;
    r.reserve(t.RecordCount());
    for (t.First(); !t.Eof(); t.Next())
        r.push_back({Inteiro(t, cAno), Inteiro(t, cPast), Inteiro(t, cColu), Texto(t, cNome), Inteiro(t, cOrde),
                     Texto(t, cClas)});
    return r;
}

std::vector<TLinhaAcumulador> TMetadadosPastaCDS::Acumuladores(int ano, int periodo, int codPast) const
{
    TTabela &t = Abre(FDados.cdsPastaAcum);
    TFiltroTemporario filtro(
        t, QStringLiteral("Num_Ano=%1 and Num_Peri=%2 and Cod_Past=%3").arg(ano).arg(periodo).arg(codPast));
    const int cAno = Coluna(t, "NUM_ANO"), cPeri = Coluna(t, "NUM_PERI"), cPast = Coluna(t, "COD_PAST"),
              cAcum = Coluna(t, "Cod_Acum"), cNome = Coluna(t, "Nom_Acum"), cDes = Coluna(t, "Des_Acum"),
              cOrde = Coluna(t, "NUM_ORDE");
    std::vector<TLinhaAcumulador> r;
    r.reserve(t.RecordCount());
    for (t.First(); !t.Eof(); t.Next())
        r.push_back({Inteiro(t, cAno), Inteiro(t, cPeri), Inteiro(t, cPast), Inteiro(t, cAcum), Texto(t, cNome),
                     Texto(t, cDes), Inteiro(t, cOrde)});
    return r;
}

std::vector<TLinhaFormula> TMetadadosPastaCDS::Formula(int codAcum) const
{
    TTabela &t = Abre(FDados.cdsPastaAcumForm);
    TFiltroTemporario filtro(t, QStringLiteral("Cod_Acum=%1").arg(codAcum));
    const int cAcum = Coluna(t, "COD_ACUM"), cOper = Coluna(t, "IDN_OPER"), cItem = Coluna(t, "COD_ITEM"),
              cOrde = Coluna(t, "NUM_ORDE");
    std::vector<TLinhaFormula> r;
    r.reserve(t.RecordCount());
    for (t.First(); !t.Eof(); t.Next())
        r.push_back({Inteiro(t, cAcum), Texto(t, cOper), Inteiro(t, cItem), Inteiro(t, cOrde)});
    return r;
}

std::vector<TLinhaCelula> TMetadadosPastaCDS::CelulasInibidas(int ano, int codPast) const
{
    TTabela &t = Abre(FDados.cdsPastaCelInib);
    TFiltroTemporario filtro(t, FiltroAnoPasta(ano, codPast));
    const int cAno = Coluna(t, "NUM_ANO"), cPast = Coluna(t, "COD_PAST"), cItem = Coluna(t, "Cod_Item"),
              cColu = Coluna(t, "Cod_Colu");
    std::vector<TLinhaCelula> r;
    r.reserve(t.RecordCount());
    for (t.First(); !t.Eof(); t.Next())
        r.push_back({Inteiro(t, cAno), Inteiro(t, cPast), Inteiro(t, cItem), Inteiro(t, cColu)});
    return r;
}

bool TMetadadosPastaCDS::TemDesbloqueio() const
{
    const TTabela &t = FDados.cdsDesbloqueioLinha;
    return Aberta(t) || (!t.FileName().isEmpty() && QFileInfo::exists(t.FileName()));
}

bool TMetadadosPastaCDS::ExisteDesbloqueio(int ano, int periodo, int codUf, int codMuni, const QString &codExib) const
{
    if (!TemDesbloqueio())
        return false;
    bool reaberta = false;
    TTabela &t = Abre(FDados.cdsDesbloqueioLinha, &reaberta);
    if (reaberta || FCampoExibDesbloqueio < 0)
        FCampoExibDesbloqueio = Coluna(t, "COD_EXIB");
    TFiltroTemporario filtro(t, QStringLiteral("Num_Ano=%1 and Num_Peri=%2 and Cod_UF=%3 and Cod_Muni=%4 and Cod_Exib= %5")
                                    .arg(ano)
                                    .arg(periodo)
                                    .arg(codUf)
                                    .arg(codMuni)
                                    .arg(Aspas(codExib)));
    t.First();
    return !t.Eof() && Texto(t, FCampoExibDesbloqueio) == codExib;
}
