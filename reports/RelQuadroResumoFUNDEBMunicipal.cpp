/*
 * Builds the FUNDEB summary in two steps: CalculaQuadroResumoFUNDEB turns the expense sheets into
 * a table of exact sums, and MontaRelQuadroResumoFUNDEB lays that table out as report rows. The
 * calculation goes over the sheets twice, first to fix the set and order of the columns, then to
 * add the money of the filled ones. A sheet's column comes from its Cod_Subf through ChaveColuna,
 * while its row comes from Cod_Exib, so the two can differ.
 */
#include "reports/RelQuadroResumoFUNDEBMunicipal.h"

#include "common/Tipos.h"
#include "model/cPasta.h"
#include "reports/ItensRelatorio.h"
#include "reports/PastasRelatorio.h"
#include "reports/RelPlanilha.h"

#include <QMap>

namespace {

// Codigo is read as Latin-1 and Titulo as UTF-8, so accents belong in the titles only.
struct TRotulo {
    const char *Codigo;
    const char *Titulo;
};

// The order here is the printed order of the 40 % rows. TituloColuna also looks up its names in
// this table, so a new entry adds a row and names a column at once.
const TRotulo Rotulos40[] = {
    {"121", "Planejamento e Orçamento"},  {"122", "Administração Geral"},
    {"123", "Administração Financeira"},  {"125", "Normatização e Fiscalização"},
    {"126", "Tecnologia da Informação"},  {"128", "Formação de Recursos Humanos"},
    {"131", "Comunicação Social"},        {"331", "Proteção e Benefícios ao Trabalhador"},
    {"361", "Ensino Fundamental"},        {"365", "Educação Infantil"},
    {"366", "Educação de Jovens e Adultos"}, {"367", "Educação Especial"},
    {"782", "Transporte Escolar"},        {"841", "Refinanciamento da Dívida Interna"},
    {"842", "Refinanciamento da Dívida Externa"}, {"843", "Serviço da Dívida Interna"},
    {"844", "Serviço da Dívida Externa"}, {"846", "Outros Encargos Especiais"},
};
const TRotulo Rotulos60[] = {
    {"361", "Ensino Fundamental"}, {"365", "Educação Infantil"},
    {"366", "Educação de Jovens e Adultos"}, {"367", "Educação Especial"},
};

// The three lists hold the same six accounts: 11 digits in Deducoes40Outras, the same with a final
// 2 here and with a final 1 in Deducoes60. The gross account passed with each list follows the
// same pattern.
const char *const Deducoes40Nivel[] = {"331900100002", "331900300002", "331900415002",
                                       "331901300002", "331910415002", "331911300002"};
const char *const Deducoes40Outras[] = {"33190010000", "33190030000", "33190041500",
                                        "33190130000", "33191041500", "33191130000"};
const char *const Deducoes60[] = {"331900100001", "331900300001", "331900415001",
                                  "331901300001", "331910415001", "331911300001"};

// These are the codes of Rotulos60. In the 40 % table they pick the 12-digit accounts; the other
// rows use the 11-digit ones.
bool Nivel(const QString &codigo)
{
    return codigo == u"361" || codigo == u"365" || codigo == u"366" || codigo == u"367";
}

// N is taken from the array itself, so a list can grow without a count to update. The result is
// not cut at zero: 100 gross with 120 of deductions gives -20.
template <std::size_t N>
TMoeda Liquido(const TPasta &p, const QString &fase, const char *bruto, const char *const (&deducoes)[N])
{
    TMoeda v = PastasRelatorio::Soma(p, fase, QString::fromLatin1(bruto));
    for (const char *d : deducoes)
        v -= PastasRelatorio::Soma(p, fase, QString::fromLatin1(d));
    return v;
}

}  // namespace

// With class F, subfunction 365 at order 130 gives "3651-F" and at order 144, between the ranges,
// "365-F". For other subfunctions Num_Orde has no effect.
QString TQuadroResumoFUNDEB::ChaveColuna(const QString &Cod_Subf, const QString &Idn_Clas, int Num_Orde)
{
    if (Cod_Subf == u"365") {
        if (PastasRelatorio::NaFaixa(Num_Orde, {{127, 143}}))
            return QStringLiteral("3651-") + Idn_Clas;
        if (PastasRelatorio::NaFaixa(Num_Orde, {{145, 161}}))
            return QStringLiteral("3652-") + Idn_Clas;
    }
    return Cod_Subf + u'-' + Idn_Clas;
}

QString TQuadroResumoFUNDEB::TituloColuna(const QString &Chave)
{
    // The prefix tests come before the split at the hyphen because 3651 and 3652 are not in
    // Rotulos40 and would end up as bare codes.
    if (Chave.startsWith(u"3651"))
        return QStringLiteral("365 - Educação Infantil (Creche)");
    if (Chave.startsWith(u"3652"))
        return QStringLiteral("365 - Educação Infantil (Pré-Escola)");
    const QString codigo = Chave.section(u'-', 0, 0);
    for (const TRotulo &r : Rotulos40)
        if (codigo == QLatin1String(r.Codigo))
            return codigo + QStringLiteral(" - ") + QString::fromUtf8(r.Titulo);
    return codigo;
}

TQuadroResumoFUNDEB CalculaQuadroResumoFUNDEB(TArvore &Arvore, const QString &FaseDespesa)
{
    std::vector<std::pair<TPasta *, QString>> folhas;
    QMap<QString, int> chaves;  // key order, case aside
    // Unfilled sheets are kept in this pass, so their columns appear in the table even if all the
    // values stay zero.
    for (TPasta *p : PastasRelatorio::FolhasDespesa(Arvore)) {
        if (p->Idn_Clas() != u"F" || p->Cod_Exib() == u"306")
            continue;
        const QString chave = TQuadroResumoFUNDEB::ChaveColuna(p->Cod_Subf, p->Idn_Clas(), p->Num_Orde);
        folhas.emplace_back(p, chave);
        chaves.insert(chave.toUpper(), 0);
    }
    TQuadroResumoFUNDEB q;
    // The keys of chaves are upper case, so this map brings back a spelling for display. Keys that
    // differ only in case share one column, and the last sheet's spelling is kept.
    QMap<QString, QString> original;
    for (const auto &[p, chave] : folhas)
        original.insert(chave.toUpper(), chave);
    int k = 0;
    // The map is sorted, so k is the final place of the column. The hyphen sorts before digits:
    // 361-F, 365-F, 3651-F, 3652-F and 366-F would get 0 to 4.
    for (auto it = chaves.begin(); it != chaves.end(); ++it, ++k) {
        it.value() = k;
        const QString chave = original.value(it.key());
        q.Colunas.push_back({chave, TQuadroResumoFUNDEB::TituloColuna(chave)});
    }
    // The rows are sized from n, so the columns must be complete by now.
    const std::size_t n = q.Colunas.size();
    auto linhas = [&](const auto &rotulos, std::vector<TQuadroResumoFUNDEB::TLinha> &destino) {
        for (const TRotulo &r : rotulos)
            destino.push_back({QString::fromLatin1(r.Codigo), QString::fromUtf8(r.Titulo), std::vector<TMoeda>(n), {}});
    };
    linhas(Rotulos40, q.Linhas40);
    linhas(Rotulos60, q.Linhas60);
    for (const auto &[p, chave] : folhas) {
        if (!p->Preenchida())
            continue;
        // The first pass inserted this key, so the lookup cannot fall back to its default of 0,
        // which would be the first column.
        const std::size_t coluna = std::size_t(chaves.value(chave.toUpper()));
        const QString exib = p->Cod_Exib();
        for (auto &l : q.Linhas40) {
            if (exib != l.Codigo)
                continue;
            l.Valores[coluna] += Nivel(l.Codigo) ? Liquido(*p, FaseDespesa, "331000000002", Deducoes40Nivel)
                                                  : Liquido(*p, FaseDespesa, "33100000000", Deducoes40Outras);
        }
        for (auto &l : q.Linhas60) {
            // Row 361 takes every display code but 365, 366 and 367, so a filled sheet lands in
            // exactly one 60 % row: one shown as 122 goes to 361. In the 40 % table 122 has its
            // own row, and a code without a row adds nothing.
            const bool entra = l.Codigo == u"361" ? !(exib == u"365" || exib == u"366" || exib == u"367")
                                                  : exib == l.Codigo;
            if (entra)
                l.Valores[coluna] += Liquido(*p, FaseDespesa, "331000000001", Deducoes60);
        }
    }
    // Row totals and the grand total are added to, not reset, so this must run once per table. A
    // row with 100 and 50 adds 150 to geral and each part to its own column.
    auto totais = [&](std::vector<TQuadroResumoFUNDEB::TLinha> &ls, std::vector<TMoeda> &porColuna, TMoeda &geral) {
        porColuna.assign(n, TMoeda());
        for (auto &l : ls) {
            for (std::size_t c = 0; c < n; ++c) {
                l.Total += l.Valores[c];
                porColuna[c] += l.Valores[c];
            }
            geral += l.Total;
        }
    };
    totais(q.Linhas40, q.Total40, q.TotalGeral40);
    totais(q.Linhas60, q.Total60, q.TotalGeral60);
    return q;
}

TRelatorioBandas MontaRelQuadroResumoFUNDEB(const QString &UF, const QString &Municipio,
                                            const TConfiguracaoSistema &Configuracao, const TQuadroResumoFUNDEB &Q)
{
    TCabecalhoBandas cab;
    cab.Titulo = QStringLiteral("Relatório das Críticas da Remuneração");
    cab.UF = UF;
    cab.Municipio = Municipio;
    cab.Periodo = QStringLiteral("Período: ") + Configuracao.AnoPeriodo->DescricaoAnoPeriodo();
    TRelatorioBandas rel(cab, QPageLayout::Landscape);
    std::vector<QString> titulos;
    for (const auto &c : Q.Colunas)
        titulos.push_back(c.Titulo);
    // Four value columns and the label take 206 + 4 x 201 = 1010 pixels; a fifth would need 1211,
    // more than the whole width of a landscape A4 page (about 1123). Longer tables go on in
    // further column groups.
    rel.SetColunas(ColunasCruzadas(TColunaBanda::Rotulo(QStringLiteral("Subfunção"), 206), titulos, 201));

    // Cells go by position, so a row must follow the column order: label, values as in Q.Colunas,
    // total. The part title fills only the first cell and the others print empty.
    auto parte = [&](const QString &titulo, const std::vector<TQuadroResumoFUNDEB::TLinha> &ls,
                     const std::vector<TMoeda> &porColuna, TMoeda geral, const QString &rotuloTotal) {
        TLinhaBanda t;
        t.Celulas = {titulo};
        t.Estilo = TEstiloLinha::Titulo;
        rel.AdicionaLinha(t);
        for (const auto &l : ls) {
            TLinhaBanda b;
            b.Celulas.push_back(l.Codigo + QStringLiteral(" - ") + l.Titulo);
            for (TMoeda v : l.Valores)
                b.Celulas.push_back(TextoValorRelatorio(v));
            b.Celulas.push_back(TextoValorRelatorio(l.Total));
            rel.AdicionaLinha(b);
        }
        TLinhaBanda s;
        s.Estilo = TEstiloLinha::Total;
        s.Celulas.push_back(rotuloTotal);
        for (TMoeda v : porColuna)
            s.Celulas.push_back(TextoValorRelatorio(v));
        s.Celulas.push_back(TextoValorRelatorio(geral));
        rel.AdicionaLinha(s);
    };
    parte(QStringLiteral("Despesas com FUNDEB 40%"), Q.Linhas40, Q.Total40, Q.TotalGeral40,
          QStringLiteral("Total Despesas Fundeb 40%"));
    parte(QStringLiteral("Despesas com FUNDEB 60%"), Q.Linhas60, Q.Total60, Q.TotalGeral60,
          QStringLiteral("Total Despesas Fundeb 60%"));
    return rel;
}
