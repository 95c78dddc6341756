/*
 * Builds the whole list of cells of the municipal annex inside one constructor. Tables pair the
 * line labels of the template with the ids of computed values, and the lambdas receita, despesa,
 * simples and duasCelulas read the wanted columns from V and add the cells through the base
 * class's helpers. The cells go in from the heading through revenue, expense and control lines to
 * the footer, and the finished list can fill a template by element id.
 */
#include "reports/RREO_Anexo_X_Mun.h"

#include "common/Tipos.h"
#include "computed/ValoresCalculados.h"
#include "model/DeclaracaoResponsabilidade.h"
#include "model/cArvore.h"
#include "reports/ContextoRelatorio.h"

namespace {

// Linha becomes part of the element id, so it must match the template exactly; Id is the number
// passed to GetValor.
struct TLinhaId {
    const char *Linha;
    int Id;
};

// Lines shown in four columns by receita. The ids do not follow the line order ("2.2" is 67 but
// "2.7" is 65), so neither can be worked out from the other.
const TLinhaId LinhasReceita[] = {
    {"1", 7},     {"1.1", 28},  {"1.1.1", 29}, {"1.1.2", 30}, {"1.1.3", 31}, {"1.1.4", 32}, {"1.1.5", 33},
    {"1.2", 34},  {"1.2.1", 35}, {"1.2.2", 36}, {"1.2.3", 37}, {"1.2.4", 38}, {"1.2.5", 39},
    {"1.3", 40},  {"1.3.1", 41}, {"1.3.2", 42}, {"1.3.3", 43}, {"1.3.4", 44}, {"1.3.5", 45},
    {"1.4", 46},  {"1.4.1", 47}, {"1.4.2", 48}, {"1.4.3", 49}, {"1.4.4", 50}, {"1.4.5", 51},
    {"1.5", 52},  {"1.5.1", 53}, {"1.5.2", 54}, {"1.5.3", 55}, {"1.5.4", 56}, {"1.5.5", 57},
    {"2", 58},    {"2.1", 59},  {"2.1.1", 60}, {"2.1.2", 61}, {"2.1.3", 62},
    {"2.2", 67},  {"2.3", 63},  {"2.4", 64},   {"2.5", 66},   {"2.6", 68},   {"2.7", 65},
    {"3", 70},    {"4", 76},    {"5", 77},     {"5.1", 78},   {"5.2", 79},   {"5.3", 80},
    {"5.4", 81},  {"5.5", 82},  {"5.6", 83},
    {"6", 84},    {"6.1", 85},  {"6.2", 86},   {"7", 87},     {"8", 88},     {"9", 89},
    {"10", 90},   {"10.1", 91}, {"10.2", 94},  {"10.3", 93},  {"10.4", 92},  {"10.5", 95},  {"10.6", 96},
    {"11", 97},   {"11.1", 98}, {"11.2", 99},  {"11.3", 100}, {"12", 107},
};

// Lines shown in seven columns by despesa, as are LinhasDespesa2 and LinhasDespesa3. They are
// split because other kinds of line come between them.
const TLinhaId LinhasDespesa1[] = {
    {"13", 108}, {"13.1", 109}, {"13.2", 110}, {"14", 113}, {"14.1", 114}, {"14.2", 117}, {"15", 118},
};

const TLinhaId LinhasDespesa2[] = {
    {"23", 138},  {"23.1", 139}, {"23.1.1", 140}, {"23.1.2", 141}, {"23.2", 142},
    {"23.2.1", 143}, {"23.2.2", 144}, {"24", 146}, {"24.1", 147}, {"24.2", 148},
    {"25", 149},  {"26", 150},   {"27", 151},     {"28", 154},     {"29", 155},
};

const TLinhaId LinhasDespesa3[] = {
    {"40", 165}, {"41", 166}, {"42", 167}, {"43", 168}, {"44", 169}, {"45", 170},
};

// Two-cell lines. "491" and "492" are written without a dot, and their cells are accordingly
// "r491_c1", "r492_c1" and so on.
const TLinhaId LinhasControle[] = {
    {"48", 176}, {"49", 177}, {"491", 178}, {"492", 179}, {"50", 180},   {"51", 181},
    {"52", 182}, {"52.1", 183}, {"52.2", 184}, {"52.3", 185}, {"52.4", 186}, {"53", 187},
};

// Single-value lines: "-" reads the column-less value, "F" the closing
// column, anything else that column.
struct TLinhaSimples {
    const char *Linha;
    int Id;
    const char *Coluna;
};

const TLinhaSimples Simples1[] = {
    {"16", 123, "-"},  {"16.1", 124, "-"}, {"16.2", 125, "-"}, {"17", 126, "-"}, {"17.1", 127, "-"},
    {"17.2", 128, "-"}, {"18", 130, "-"},  {"19.1", 132, "F"}, {"19.2", 133, "F"}, {"19.3", 134, "F"},
};

// Line "30" reads value 107 in "RR", the same figure that line "12" shows in its third column.
const TLinhaSimples Simples2[] = {
    {"30", 107, "RR"}, {"31", 157, "-"}, {"32", 158, "RR"}, {"33", 129, "-"}, {"34", 159, "-"},
    {"35", 160, "-"},  {"36", 161, "-"}, {"37", 162, "F"},  {"38", 163, "F"}, {"39", 164, "F"},
};

const QString PrefixoLog = QStringLiteral("RREO_Anexo_X_Municipal - ");

}  // namespace

// Each line gets a line break after it, the last one included; a memo without lines gives an empty
// text.
QString TextoRodape(const TTextoMemo &Memo)
{
    QString texto;
    for (const QString &linha : Memo.Linhas())
        texto += linha + u'\n';
    return texto;
}

TItensRREO_Anexo_X_Mun::TItensRREO_Anexo_X_Mun(TValoresCalculados &V, const TDadosDeclaracaoResponsabilidade &D,
                                               const QString &ArquivoLog, bool Silent)
{
    const TContextoRelatorio c = TContextoRelatorio::DaArvore(*V.Arvore());
    const QString fecha = c.ColunaFechamento;
    // An empty column name asks GetValor for the value that has no column.
    const QString semColuna;
    // The lambdas capture by reference, which is sound because they are used just while the
    // constructor runs.
    auto etapa = [&](const QString &rotulo) { RegistraLogEtapa(PrefixoLog + rotulo, ArquivoLog, Silent); };
    auto valor = [&](int id, const QString &coluna) { return V.GetValor(id, coluna); };
    // Columns 1 to 3 are "PI", "PA" and "RR"; the fourth is "RR" as a percentage of "PA". The row
    // helper logs the line itself, so the path is passed on and the entry has no PrefixoLog.
    auto receita = [&](const QString &linha, int id) {
        AdicionaLinhaQuatroColunas(linha, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("4"), valor(id, QStringLiteral("PI")),
                                   valor(id, QStringLiteral("PA")), valor(id, QStringLiteral("RR")), ArquivoLog,
                                   Silent);
    };
    auto despesa = [&](const TLinhaId &l) {
        const QString linha = QString::fromLatin1(l.Linha);
        etapa(QStringLiteral("Linha ") + linha);
        // The four columns go in as V1 to V4, so the percentages are "DE" and "DL" over "DA", and
        // the last cell is "DE" minus "DL". The log path is empty because etapa has already logged
        // the line.
        AdicionaLinhaSeteColunas(linha, QString(), valor(l.Id, QStringLiteral("DI")), valor(l.Id, QStringLiteral("DA")),
                                 valor(l.Id, QStringLiteral("DE")), valor(l.Id, QStringLiteral("DL")));
    };
    auto simples = [&](const QString &linha, int id, const QString &coluna) {
        etapa(QStringLiteral("Linha ") + linha);
        AdicionaLinhaValor(linha, QString(), valor(id, coluna));
    };
    auto tabela = [&](const auto &linhas) {
        for (const TLinhaSimples &l : linhas) {
            const QString coluna = QString::fromLatin1(l.Coluna);
            // The closing column is known only at run time, from the tree, so the tables hold the
            // mark "F" and it is replaced here.
            simples(QString::fromLatin1(l.Linha), l.Id,
                    coluna == u"-" ? semColuna : coluna == u"F" ? fecha : coluna);
        }
    };
    // A text cell, since the leading blank and the number are never empty: "20_ANO" fills the
    // element "r20_ANO", with " 2019" when Num_Ano is 2020.
    auto ano = [&](const char *linha, int numero) {
        AdicionaItem(QString::fromLatin1(linha), QString(), u' ' + QString::number(numero), TMoeda());
    };

    // Must be a named object: it then lives to the end of the constructor and spans the reads
    // below, while an unnamed one would end on this line.
    const TValoresCalculados::TLote lote(V);
    AdicionaItem(QStringLiteral("uf"), QString(), c.Sig_UF, TMoeda());
    AdicionaItem(QStringLiteral("municipio"), QString(), c.Nom_Muni, TMoeda());
    AdicionaItem(QStringLiteral("ano"), QString(), u' ' + c.AnoPeriodo->DescricaoAnoPeriodo(), TMoeda());

    for (const TLinhaId &l : LinhasReceita)
        receita(QString::fromLatin1(l.Linha), l.Id);
    etapa(QStringLiteral("Linha 12.1"));
    AdicionaLinhaTexto(QStringLiteral("12.1"), valor(107, QStringLiteral("RR")) >= TMoeda()
                                                   ? QStringLiteral("ACRÉSCIMO RESULTANTE DAS TRANSFERÊNCIAS DO FUNDEB")
                                                   : QStringLiteral("DECRÉSCIMO RESULTANTE DAS TRANSFERÊNCIAS DO FUNDEB"));
    for (const TLinhaId &l : LinhasDespesa1)
        despesa(l);

    tabela(Simples1);
    simples(QStringLiteral("20"), 135, semColuna);
    ano("20_ANO", c.Num_Ano - 1);
    simples(QStringLiteral("21"), 136, semColuna);
    ano("21_ANO", c.Num_Ano);

    etapa(QStringLiteral("Linha 22"));
    receita(QStringLiteral("22"), 137);
    for (const TLinhaId &l : LinhasDespesa2)
        despesa(l);

    tabela(Simples2);
    for (const TLinhaId &l : LinhasDespesa3)
        despesa(l);

    ano("46_ANO", c.Num_Ano);
    // Gives the cells "r" + line + "_c1" and "_c2" from two columns of the same value id.
    auto duasCelulas = [&](const QString &linha, int id, const QString &c1, const QString &c2) {
        etapa(QStringLiteral("Linha ") + linha + QStringLiteral(" - 1"));
        AdicionaItem(linha, QStringLiteral("1"), QString(), valor(id, c1));
        etapa(QStringLiteral("Linha ") + linha + QStringLiteral(" - 2"));
        AdicionaItem(linha, QStringLiteral("2"), QString(), valor(id, c2));
    };
    duasCelulas(QStringLiteral("46"), 172, QStringLiteral("DA"), fecha);
    duasCelulas(QStringLiteral("461"), 173, QStringLiteral("DA"), fecha);
    duasCelulas(QStringLiteral("462"), 174, QStringLiteral("DA"), fecha);
    // From here on the two cells are "FB" and "SE", no longer "DA" and the closing column.
    duasCelulas(QStringLiteral("47"), 175, QStringLiteral("FB"), QStringLiteral("SE"));
    ano("47_ANO", c.Num_Ano - 1);
    for (const TLinhaId &l : LinhasControle)
        duasCelulas(QString::fromLatin1(l.Linha), l.Id, QStringLiteral("FB"), QStringLiteral("SE"));

    etapa(QStringLiteral("Rodapé"));
    AdicionaItem(QStringLiteral("Rodape"), QString(), TextoRodape(D.NotaRodapeRREO()), TMoeda());
    ano("53_ANO", c.Num_Ano);
    // Blanks are not an empty text, so this is a text cell with the id "r52", distinct from the
    // "r52_c1" and "r52_c2" added from LinhasControle.
    AdicionaLinhaTexto(QStringLiteral("52"), QString(9, u' '));
}
