/*
 * Sums the expense folders of a tree into a table of natures by subfunction and prints it in
 * landscape. CalculaQuadroResumo asks Chave which column a folder belongs to, has Titulo name the
 * column when its key first appears, and adds up the folder's amounts; a second pass then puts the
 * columns in key order and works out the totals. MontaRelQuadroResumo prints the finished table
 * without touching the tree. One nature index runs through accounts, labels, values and totals.
 */
#include "reports/RelQuadroResumo.h"

#include "common/Funcoes.h"
#include "common/Tipos.h"
#include "model/cPasta.h"
#include "reports/ItensRelatorio.h"
#include "reports/PastasRelatorio.h"
#include "reports/RelPlanilha.h"

#include <QMap>

// Contas and Rotulos are read with the same index, so entry 3, "33390300000", prints as "Material
// de Consumo". Reorder both together, along with whatever GrupoPrincipal decides by that index.
const std::array<const char *, TQuadroResumo::Naturezas> TQuadroResumo::Contas = {
    "33100000000", "33200000000", "33300000000", "33390300000", "33390360000",
    "33390390000", "34400000000", "34500000000", "34600000000"};
const std::array<const char *, TQuadroResumo::Naturezas> TQuadroResumo::Rotulos = {
    "Pessoal e Encargos Sociais", "Juros e Encargos da Dívida", "Outras Despesas Correntes",
    "Material de Consumo", "Serviços de Terceiros (P/Física)", "Serviços de Terceiros (P/Jurídica)",
    "Investimentos", "Inversões Financeiras", "Amortização da Dívida"};

QString TQuadroResumo::Chave(const QString &Cod_Subf, const QString &Idn_Clas, const QString &Cod_Exib, int Num_Orde,
                             QString *Especial)
{
    // The general key is built first and then replaced by narrower ones, so the last match wins.
    // Subfunction 365 with class "F" and order 70 gives "3651-F", but if its display code is "367"
    // the final key is "367-F".
    QString chave = Cod_Subf + u'-' + Idn_Clas;
    if (Cod_Subf == u"365") {
        if (PastasRelatorio::NaFaixa(Num_Orde, {{66, 82}, {127, 143}, {219, 231}}))
            chave = QStringLiteral("3651-") + Idn_Clas;
        else if (PastasRelatorio::NaFaixa(Num_Orde, {{84, 100}, {145, 161}, {233, 245}}))
            chave = QStringLiteral("3652-") + Idn_Clas;
    }
    QString especial;
    if (Idn_Clas.startsWith(u'F') || Idn_Clas.startsWith(u'I') || Idn_Clas.startsWith(u'V')) {
        // The special key drops the subfunction, so folders of 361 and 362 with code 366 share one
        // column per class. Code 367 also takes in folders of 365, while 366 does not.
        if ((Cod_Subf == u"361" || Cod_Subf == u"362") && Cod_Exib == u"366")
            especial = QStringLiteral("366");
        else if ((Cod_Subf == u"361" || Cod_Subf == u"362" || Cod_Subf == u"365") && Cod_Exib == u"367")
            especial = QStringLiteral("367");
        if (!especial.isEmpty())
            chave = especial + u'-' + Idn_Clas;
    }
    // Written even when empty, so a string reused by the caller never keeps an earlier code. A
    // null pointer means the caller does not want it.
    if (Especial)
        *Especial = especial;
    return chave;
}

QString TQuadroResumo::Titulo(const QString &Chave, const QString &Especial, const QString &Cod_Subf,
                              const QString &Idn_Clas, const QStringList &RotulosSubfuncoes,
                              const QString &NomePasta)
{
    // For 365 the code is the part of the key before the dash, so "3651-I" gives "3651" and
    // reaches the Creche title below. An order outside both sets of ranges leaves "365", which is
    // looked up among the labels.
    const QString codigo = !Especial.isEmpty() ? Especial : (Cod_Subf == u"365" ? Chave.section(u'-', 0, 0) : Cod_Subf);
    QString sufixo;
    if (Idn_Clas == u"F")
        sufixo = QStringLiteral("\n(FUNDEB)");
    else if (Idn_Clas == u"I")
        sufixo = QStringLiteral("\n(Despesas Próprias)");
    else if (Idn_Clas == u"V")
        sufixo = QStringLiteral("\n(Despesas Vinculadas)");
    if (codigo.startsWith(u"95"))
        return QStringLiteral("095 - Despesas do Distrito Federal com o FCDF") + sufixo;
    if (codigo.startsWith(u"98"))
        return QStringLiteral("098 - Contribuição Social do Ferrana") + sufixo;
    if (codigo.startsWith(u"3651"))
        return QStringLiteral("365 - Educação Infantil (Creche)") + sufixo;
    if (codigo.startsWith(u"3652"))
        return QStringLiteral("365 - Educação Infantil (Pré-Escola)") + sufixo;
    // A folder without a subfunction is named by itself (every label would
    // begin with an empty code).
    if (codigo.isEmpty())
        return (NomePasta.isEmpty() ? QStringLiteral("Sem subfunção") : NomePasta.trimmed()) + sufixo;
    // The first label that begins with the code wins, so the order of the list matters if two
    // labels share a prefix.
    for (const QString &r : RotulosSubfuncoes)
        if (r.startsWith(codigo))
            return r + sufixo;
    return QStringLiteral("Subfunção ") + codigo + sufixo;
}

TQuadroResumo CalculaQuadroResumo(TArvore &Arvore, const QString &FaseDespesa, const QStringList &RotulosSubfuncoes)
{
    TQuadroResumo q;
    QMap<QString, std::size_t> indice;  // key, case aside -> column
    // The map holds positions rather than pointers, because adding a column can move the vector's
    // elements.
    std::vector<TQuadroResumo::TColuna> colunas;
    for (TPasta *p : PastasRelatorio::FolhasDespesa(Arvore)) {
        if (p->Idn_Clas() == u"O")
            continue;
        QString especial;
        const QString chave = TQuadroResumo::Chave(p->Cod_Subf, p->Idn_Clas(), p->Cod_Exib(), p->Num_Orde, &especial);
        // Looked up in upper case, so keys that differ only in case share a column, which keeps
        // the key and title of the first folder met.
        auto it = indice.find(chave.toUpper());
        if (it == indice.end()) {
            TQuadroResumo::TColuna c;
            c.Chave = chave;
            c.Titulo = TQuadroResumo::Titulo(chave, especial, p->Cod_Subf, p->Idn_Clas(), RotulosSubfuncoes, p->Nom_Past());
            colunas.push_back(c);
            it = indice.insert(chave.toUpper(), colunas.size() - 1);
        }
        // Checked after the column is created: a folder not filled in still gets its column,
        // printed with dashes if no other folder adds to it.
        if (!p->Preenchida())
            continue;
        const int coluna = p->Colunas.GetIndexOfIdnClas(FaseDespesa);
        if (coluna < 0)
            continue;
        TQuadroResumo::TColuna &c = colunas[*it];
        for (int n = 0; n < TQuadroResumo::Naturezas; ++n) {
            // Tells an account that was found with a zero amount from one that was not found. Once
            // a folder sets the flag it stays set, and the print shows a number instead of a dash.
            bool achou = false;
            c.Valores[std::size_t(n)] +=
                PastasRelatorio::Soma(*p, FaseDespesa, QString::fromLatin1(TQuadroResumo::Contas[std::size_t(n)]), &achou);
            c.Tem[std::size_t(n)] = c.Tem[std::size_t(n)] || achou;
        }
        // This total comes from the folder's accumulator 4, not from the natures summed above, so
        // it is independent of TotalInclui. A folder without that accumulator adds nothing to it.
        const int acumulador = p->Acumuladores.GetIndexOfCodAcum(4);
        if (acumulador >= 0)
            c.TotalExceto += p->GetAcumuladorValue(coluna, acumulador);
    }
    // The map runs in key order, which fixes the order of the printed columns: "361-F", "361-I",
    // "365-F", then "3651-F", since the dash sorts before digits.
    for (auto it = indice.begin(); it != indice.end(); ++it) {
        TQuadroResumo::TColuna c = colunas[it.value()];
        for (int n = 0; n < TQuadroResumo::Naturezas; ++n) {
            // Only natures accepted by GrupoPrincipal enter the column total, while every nature
            // gets its own row total. The printed rows therefore need not add up to the total
            // line.
            if (TQuadroResumo::GrupoPrincipal(n))
                c.TotalInclui += c.Valores[std::size_t(n)];
            q.Total[std::size_t(n)] += c.Valores[std::size_t(n)];
        }
        q.TotalInclui += c.TotalInclui;
        q.TotalExceto += c.TotalExceto;
        q.Colunas.push_back(c);
    }
    return q;
}

TRelatorioBandas MontaRelQuadroResumo(const QString &UF, const QString &Municipio,
                                      const TConfiguracaoSistema &Configuracao, const QString &FaseDespesa,
                                      const TQuadroResumo &Q)
{
    TCabecalhoBandas cab;
    cab.Titulo = QStringLiteral("Quadro Resumo da ") + ObtemTituloColuna(FaseDespesa) +
                 QStringLiteral(" Segundo Subfunções/Natureza");
    cab.UF = UF;
    cab.Municipio = Municipio;
    cab.Periodo = TextoPeriodoRelatorio(Configuracao).trimmed();
    TRelatorioBandas rel(cab, QPageLayout::Landscape);
    rel.SetMaximoColunasGrupo(6);
    std::vector<QString> titulos;
    for (const auto &c : Q.Colunas)
        titulos.push_back(c.Titulo);
    // Each row below has the label, one cell per column and a closing total: with 4 subfunction
    // columns, 6 cells. The columns built here must match that count.
    rel.SetColunas(ColunasCruzadas(TColunaBanda::Rotulo(QStringLiteral("Natureza da despesa / Sub-funcões"), 190),
                                   titulos, 140));
    for (int n = 0; n < TQuadroResumo::Naturezas; ++n) {
        TLinhaBanda b;
        b.Celulas.push_back(QString::fromUtf8(TQuadroResumo::Rotulos[std::size_t(n)]));
        for (const auto &c : Q.Colunas)
            b.Celulas.push_back(c.Tem[std::size_t(n)] ? TextoValorRelatorio(c.Valores[std::size_t(n)]) : QStringLiteral("-"));
        b.Celulas.push_back(TextoValorRelatorio(Q.Total[std::size_t(n)]));
        rel.AdicionaLinha(std::move(b));
    }
    TLinhaBanda inclui;
    inclui.Estilo = TEstiloLinha::Total;
    inclui.Celulas.push_back(QStringLiteral("DESPESA TOTAL (Inclui Inativos)"));
    // Copied while inclui holds only its label, to take over the total style; the next line then
    // replaces the copied label.
    TLinhaBanda exceto = inclui;
    exceto.Celulas = {QStringLiteral("DESPESA TOTAL (Exceto Inativos)")};
    for (const auto &c : Q.Colunas) {
        inclui.Celulas.push_back(TextoValorRelatorio(c.TotalInclui));
        exceto.Celulas.push_back(TextoValorRelatorio(c.TotalExceto));
    }
    inclui.Celulas.push_back(TextoValorRelatorio(Q.TotalInclui));
    exceto.Celulas.push_back(TextoValorRelatorio(Q.TotalExceto));
    rel.AdicionaLinha(std::move(inclui));
    rel.AdicionaLinha(std::move(exceto));
    return rel;
}
