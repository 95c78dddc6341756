/*
 * Loads the folder metadata from tab-separated text files into memory and answers queries on it,
 * mostly by year and folder. CarregaFontes reads one table after another through LeTabela, finds
 * the needed columns by name and hands each row to an Adiciona method. The queries for rows with
 * an order number call Ordena first; it sorts the stored rows, so that the filtering afterwards
 * keeps them in order.
 */
#include "model/cMetadadosPasta.h"

#include "common/Excecoes.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

namespace {

// One source table: field names and rows of texts (an empty optional is a null).
struct TTabelaFonte {
    // Maps the upper-case field name to its position in a row, so lookups ignore letter case and a
    // file may order its columns freely.
    QHash<QString, int> Campos;
    std::vector<std::vector<std::optional<QString>>> Linhas;

    int Campo(const QString &nome, const QString &tabela) const
    {
        const int i = Campos.value(nome.toUpper(), -1);
        if (i < 0)
            LancaErro(QStringLiteral("A tabela %1 não tem o campo %2."), tabela, nome);
        return i;
    }
};

// Tabs and line ends separate fields and rows, so inside a value they are written as \t and \n.
// Any other character after a backslash stands for itself, which turns a doubled backslash into
// one; a lone backslash at the end is kept.
QString Desfaz(QStringView v)
{
    QString r;
    r.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == u'\\' && i + 1 < v.size()) {
            const QChar c = v[++i];
            r += c == u't' ? QChar(u'\t') : c == u'n' ? QChar(u'\n') : c;
        } else {
            r += v[i];
        }
    }
    return r;
}

// The first line that is neither empty nor starts with # is the header; the later ones are rows.
// False means an optional table that could not be opened.
bool LeTabela(const QString &arquivo, TTabelaFonte &t, bool obrigatoria)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        if (obrigatoria)
            LancaErro(QStringLiteral("Não foi possível ler a tabela %1."), arquivo);
        return false;
    }
    // The views below point into this string, so it must outlive the loop.
    const QString texto = QString::fromUtf8(f.readAll());
    bool cabecalho = true;
    for (QStringView linha : QStringView(texto).split(u'\n')) {
        if (linha.endsWith(u'\r'))
            linha.chop(1);
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        const auto partes = linha.split(u'\t');
        if (cabecalho) {
            // A header name ends at its colon: Cod_Past:x is stored as COD_PAST. Without a colon
            // indexOf gives -1, and left(-1) takes the whole field.
            for (int i = 0; i < partes.size(); ++i)
                t.Campos.insert(partes[i].left(partes[i].indexOf(u':')).toString().toUpper(), i);
            cabecalho = false;
            continue;
        }
        // One value per header name, null at first: a short line leaves the rest null, surplus
        // fields are dropped, and an empty field stays null.
        std::vector<std::optional<QString>> valores(t.Campos.size());
        for (int i = 0; i < partes.size() && i < int(valores.size()); ++i)
            if (!partes[i].isEmpty())
                valores[i] = Desfaz(partes[i]);
        t.Linhas.push_back(std::move(valores));
    }
    return true;
}

QString Texto(const std::vector<std::optional<QString>> &l, int i) { return l[i].value_or(QString()); }
// A null and a text that is not a number both give 0.
int Inteiro(const std::vector<std::optional<QString>> &l, int i) { return l[i] ? l[i]->toInt() : 0; }

}  // namespace

void TMetadadosPastaMemoria::CarregaFontes(const QString &pasta)
{
    auto caminho = [&](const char *nome) { return pasta + u'/' + QLatin1String(nome) + QStringLiteral(".tsv"); };
    TTabelaFonte t;
    LeTabela(caminho("ME_Pasta"), t, true);
    {
        const QString n = QStringLiteral("ME_Pasta");
        const int ano = t.Campo("NUM_ANO", n), past = t.Campo("COD_PAST", n), grup = t.Campo("COD_GRUP", n),
                  exib = t.Campo("COD_EXIB", n), subf = t.Campo("COD_SUBF", n), codi = t.Campo("IDN_EXIB_CODI", n),
                  nome = t.Campo("NOM_PAST", n), abrv = t.Campo("NOM_ABRV", n), dr = t.Campo("IDN_DESP_RECE", n),
                  di = t.Campo("IDN_DIRE_INDI", n), tipo = t.Campo("IDN_TIPO_PAST", n), clas = t.Campo("IDN_CLAS", n),
                  nive = t.Campo("NUM_NIVE", n), orde = t.Campo("NUM_ORDE", n), aviso = t.Campo("DES_AVIS_ENTR", n);
        for (const auto &l : t.Linhas) {
            TLinhaPasta p;
            p.Num_Ano = Inteiro(l, ano);
            p.Cod_Past = Inteiro(l, past);
            // Inteiro would turn a missing group into 0; here Cod_Grup keeps its initial value
            // instead.
            if (l[grup])
                p.Cod_Grup = l[grup]->toInt();
            p.Cod_Exib = Texto(l, exib);
            p.Cod_Subf = Texto(l, subf);
            p.Idn_Exib_Codi = Texto(l, codi);
            p.Nom_Past = Texto(l, nome);
            p.Nom_Abrv = Texto(l, abrv);
            p.Idn_Desp_Rece = Texto(l, dr);
            p.Idn_Dire_Indi = Texto(l, di);
            p.Idn_Tipo_Past = Texto(l, tipo);
            p.Idn_Clas = Texto(l, clas);
            p.Num_Nive = Inteiro(l, nive);
            p.Num_Orde = Inteiro(l, orde);
            p.Des_Avis_Entr = Texto(l, aviso);
            AdicionaPasta(p);
        }
    }
    // LeTabela adds to what t holds, so the names and rows of the previous table must go first.
    t = {};
    LeTabela(caminho("ME_Pasta_Item"), t, true);
    {
        const QString n = QStringLiteral("ME_Pasta_Item");
        const int ano = t.Campo("NUM_ANO", n), past = t.Campo("COD_PAST", n), item = t.Campo("COD_ITEM", n),
                  exib = t.Campo("COD_EXIB", n), orde = t.Campo("NUM_ORDE", n), nive = t.Campo("NUM_NIVE", n),
                  help = t.Campo("NUM_HELP", n), pai = t.Campo("COD_ITEM_PAI", n);
        // The values fill the row by position. Two swapped integers would still compile, so keep
        // them in the order of the row's members.
        for (const auto &l : t.Linhas)
            AdicionaItem({Inteiro(l, ano), Inteiro(l, past), Inteiro(l, item), Texto(l, exib), Inteiro(l, orde),
                          Inteiro(l, nive), Inteiro(l, help), Inteiro(l, pai)});
    }
    t = {};
    LeTabela(caminho("ME_Item"), t, true);
    {
        const QString n = QStringLiteral("ME_Item");
        const int item = t.Campo("COD_ITEM", n), nome = t.Campo("NOM_ITEM", n), abrv = t.Campo("NOM_ABRV", n),
                  des = t.Campo("DES_ITEM", n);
        // Names carry no year: an item has the same name in all years.
        for (const auto &l : t.Linhas)
            AdicionaNome(Inteiro(l, item), {Texto(l, nome), Texto(l, abrv), Texto(l, des)});
    }
    t = {};
    LeTabela(caminho("ME_Pasta_Coluna"), t, true);
    {
        const QString n = QStringLiteral("ME_Pasta_Coluna");
        const int ano = t.Campo("NUM_ANO", n), past = t.Campo("COD_PAST", n), colu = t.Campo("COD_COLU", n),
                  nome = t.Campo("NOM_COLU", n), orde = t.Campo("NUM_ORDE", n), clas = t.Campo("IDN_CLAS", n);
        for (const auto &l : t.Linhas)
            AdicionaColuna({Inteiro(l, ano), Inteiro(l, past), Inteiro(l, colu), Texto(l, nome), Inteiro(l, orde),
                            Texto(l, clas)});
    }
    t = {};
    LeTabela(caminho("ME_Pasta_Acumulador"), t, true);
    {
        const QString n = QStringLiteral("ME_Pasta_Acumulador");
        const int ano = t.Campo("NUM_ANO", n), peri = t.Campo("NUM_PERI", n), past = t.Campo("COD_PAST", n),
                  acum = t.Campo("COD_ACUM", n), nome = t.Campo("NOM_ACUM", n), des = t.Campo("DES_ACUM", n),
                  orde = t.Campo("NUM_ORDE", n);
        for (const auto &l : t.Linhas)
            AdicionaAcumulador({Inteiro(l, ano), Inteiro(l, peri), Inteiro(l, past), Inteiro(l, acum),
                                Texto(l, nome), Texto(l, des), Inteiro(l, orde)});
    }
    t = {};
    LeTabela(caminho("ME_Acum_Formula"), t, true);
    {
        const QString n = QStringLiteral("ME_Acum_Formula");
        const int acum = t.Campo("COD_ACUM", n), oper = t.Campo("IDN_OPER", n), item = t.Campo("COD_ITEM", n),
                  orde = t.Campo("NUM_ORDE", n);
        // Formulas carry neither year nor period, so an accumulator code has the same formula
        // wherever it appears.
        for (const auto &l : t.Linhas)
            AdicionaFormula({Inteiro(l, acum), Texto(l, oper), Inteiro(l, item), Inteiro(l, orde)});
    }
    t = {};
    LeTabela(caminho("ME_Pasta_CelInib"), t, true);
    {
        const QString n = QStringLiteral("ME_Pasta_CelInib");
        const int ano = t.Campo("NUM_ANO", n), past = t.Campo("COD_PAST", n), item = t.Campo("COD_ITEM", n),
                  colu = t.Campo("COD_COLU", n);
        for (const auto &l : t.Linhas)
            AdicionaCelula({Inteiro(l, ano), Inteiro(l, past), Inteiro(l, item), Inteiro(l, colu)});
    }
    t = {};
    if (LeTabela(caminho("ME_Desbloqueio_Linhas"), t, false)) {
        const QString n = QStringLiteral("ME_Desbloqueio_Linhas");
        const int ano = t.Campo("NUM_ANO", n), peri = t.Campo("NUM_PERI", n), uf = t.Campo("COD_UF", n),
                  muni = t.Campo("COD_MUNI", n), exib = t.Campo("COD_EXIB", n);
        // Set by the presence of the file, even when it has no rows; while it is unset,
        // ExisteDesbloqueio answers false without a search.
        FTemDesbloqueio = true;
        for (const auto &l : t.Linhas)
            AdicionaDesbloqueio(
                {Inteiro(l, ano), Inteiro(l, peri), Inteiro(l, uf), Inteiro(l, muni), Texto(l, exib)});
    }
}

// Sorting waits for the first query that needs it, so loading row by row costs no repeated sorts.
// While FOrdenado is true nothing is sorted, so code that adds rows must clear it.
void TMetadadosPastaMemoria::Ordena() const
{
    if (FOrdenado)
        return;
    std::stable_sort(FPastas.begin(), FPastas.end(), [](const TLinhaPasta &a, const TLinhaPasta &b) {
        // Equal order numbers fall back to the name: (2, B), (1, Z), (2, A) becomes (1, Z), (2,
        // A), (2, B).
        return a.Num_Orde != b.Num_Orde ? a.Num_Orde < b.Num_Orde : a.Nom_Past < b.Nom_Past;
    });
    // Sorts the rows within each key, not the keys; rows with equal order numbers keep the order
    // they were stored in.
    auto porOrdem = [](auto &hash) {
        for (auto &v : hash)
            std::stable_sort(v.begin(), v.end(), [](const auto &a, const auto &b) { return a.Num_Orde < b.Num_Orde; });
    };
    porOrdem(FItens);
    porOrdem(FColunas);
    porOrdem(FAcumuladores);
    porOrdem(FFormulas);
    FOrdenado = true;
}

std::vector<TLinhaPasta> TMetadadosPastaMemoria::Pastas(const QString &idnDireIndi, int ano) const
{
    Ordena();
    std::vector<TLinhaPasta> r;
    for (const auto &p : FPastas)
        if (p.Idn_Dire_Indi == idnDireIndi && p.Num_Ano == ano)
            r.push_back(p);
    return r;
}

std::vector<TLinhaItem> TMetadadosPastaMemoria::Itens(int ano, int codPast) const
{
    Ordena();
    std::vector<TLinhaItem> r;
    // For an unknown folder value() gives an empty vector, so the result is empty and the hash
    // gains no entry.
    for (const auto &l : FItens.value(codPast))
        if (l.Num_Ano == ano)
            r.push_back(l);
    return r;
}

// An unknown code gives a default-constructed row, not an error.
TLinhaNomeItem TMetadadosPastaMemoria::NomeItem(int codItem) const { return FNomes.value(codItem); }

std::vector<TLinhaColuna> TMetadadosPastaMemoria::Colunas(int ano, int codPast) const
{
    Ordena();
    std::vector<TLinhaColuna> r;
    for (const auto &l : FColunas.value(codPast))
        if (l.Num_Ano == ano)
            r.push_back(l);
    return r;
}

std::vector<TLinhaAcumulador> TMetadadosPastaMemoria::Acumuladores(int ano, int periodo, int codPast) const
{
    Ordena();
    std::vector<TLinhaAcumulador> r;
    // The period must match exactly: a row for period 1 is not found when period 2 is asked for.
    for (const auto &l : FAcumuladores.value(codPast))
        if (l.Num_Ano == ano && l.Num_Peri == periodo)
            r.push_back(l);
    return r;
}

std::vector<TLinhaFormula> TMetadadosPastaMemoria::Formula(int codAcum) const
{
    Ordena();
    return FFormulas.value(codAcum);
}

// Cells have no order number and Ordena does not touch them, so they come in the order they were
// stored.
std::vector<TLinhaCelula> TMetadadosPastaMemoria::CelulasInibidas(int ano, int codPast) const
{
    std::vector<TLinhaCelula> r;
    for (const auto &l : FCelulas.value(codPast))
        if (l.Num_Ano == ano)
            r.push_back(l);
    return r;
}

bool TMetadadosPastaMemoria::ExisteDesbloqueio(int ano, int periodo, int codUf, int codMuni,
                                               const QString &codExib) const
{
    if (!FTemDesbloqueio)
        return false;
    // All five keys must match and 0 is no wildcard: a number left empty in the file was loaded as
    // 0 and matches only a 0.
    for (const auto &l : FDesbloqueios)
        if (l.Num_Ano == ano && l.Num_Peri == periodo && l.Cod_UF == codUf && l.Cod_Muni == codMuni &&
            l.Cod_Exib == codExib)
            return true;
    return false;
}
