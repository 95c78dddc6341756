/*
 * Lays out six small grids whose shape, captions and visibility depend on the first letter of a
 * folder class and on a year. The grids are allocated once at construction, and each
 * initialization resets them, builds the ones that apply and then derives the heights from the
 * result. Grid, visibility flag and height of a table share one index from 0 to 5. Cell
 * coordinates go column first, then row. Clearing and the test for entered values work on whatever
 * layout the last initialization left.
 */
#include "model/cTabelasInfComp.h"

#include "common/VariantGrid.h"

TTabelasInfComp::TTabelasInfComp()
{
    // The grids are created here once and later only reshaped, so a pointer obtained from Tabela
    // stays valid as long as this object lives.
    for (auto &t : FTabelas) {
        t = std::make_unique<TVariantGrid>();
        t->SetEmptyText(QStringLiteral("-"));
        t->SetEditingAllowed(true);
        t->SetColWidth(0, 100);
        t->SetColWidth(1, 125);
    }
}

// Defined here because the header only forward-declares TVariantGrid, and unique_ptr needs the
// complete type to delete it.
TTabelasInfComp::~TTabelasInfComp() = default;

// The grid stays owned by this object; an index outside 0 to 5 gives nullptr.
TVariantGrid *TTabelasInfComp::Tabela(int indice) const
{
    return indice >= 0 && indice < NumeroTabelas ? FTabelas[indice].get() : nullptr;
}

// The enumerator's position is the table index: ticRestosInscritos is 0, the grid built as Table
// 1. Reordering the enumeration would redirect callers to other tables.
TVariantGrid *TTabelasInfComp::Tabela(TTabelaInfComplementar tabela) const { return Tabela(int(tabela)); }

namespace {

// Short-lived helper that borrows one grid by reference while its table is built.
struct TMontagem {
    TVariantGrid &g;
    // Row 0 and column 0 become fixed and hold the captions; Preenchida relies on this to skip
    // them. Both counts include the fixed ones.
    void Forma(int colunas, int linhas, int larguraColuna1)
    {
        g.SetSize(colunas, linhas);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        g.SetColWidth(1, larguraColuna1);
    }
    // Fills row 0 from the left. The number of texts must match the column count given to Forma,
    // which has to run first.
    void Cabecalho(std::initializer_list<QString> textos)
    {
        int c = 0;
        for (const auto &t : textos)
            g.SetCells(c++, 0, t);
    }
    void Numerica(int col, int row) { g.SetFormat(col, row, TCellFormat::cfNumeric); }
};

}  // namespace

void TTabelasInfComp::Inicializa_Planilhas(const QString &idn_Clas, int ano)
{
    // Only the first letter counts, and case matters. An empty class becomes a null character,
    // which matches none of the letters below.
    const QChar c = idn_Clas.isEmpty() ? QChar() : idn_Clas.at(0);
    switch (c.unicode()) {
    case 'E': FTitulo = QStringLiteral(" Despesas Próprias - 365-Educação Infantil"); break;
    case 'F': FTitulo = QStringLiteral(" FUNDEF"); break;
    case 'I': FTitulo = QStringLiteral(" Despesas Próprias - Outras Subfunções"); break;
    case 'M': FTitulo = QStringLiteral(" Despesas Próprias - 362-Ensino Médio"); break;
    case 'P': FTitulo = QStringLiteral(" Despesas Próprias - 361-Ensino Fundamental"); break;
    case 'V': FTitulo = QStringLiteral(" Despesas Vinculadas"); break;
    default: break;
    }
    const bool propria = c == u'P' || c == u'M' || c == u'E' || c == u'I';
    const bool conhecida = propria || c == u'F' || c == u'V';
    const QString y = QString::number(ano), y1 = QString::number(ano - 1);
    // Each grid is shrunk, emptied and hidden first, because the blocks below rebuild only the
    // tables that apply and a class change must not leave earlier contents behind.
    for (auto &t : FTabelas) {
        t->SetSize(2, 2);
        t->ClearValues();
    }
    FVisivel.fill(false);

    // Table 1
    if (ano != -1 && conhecida) {
        TMontagem m{*FTabelas[0]};
        m.Forma(3, 2, 100);
        m.Cabecalho({QStringLiteral("Restos a Pagar Inscritos (Recursos Vinculados a Educação) "),
                     QStringLiteral("Com Disponibilidade"), QStringLiteral("Sem Disponibilidade")});
        // For class M and year 2006 the label ends in "Legais) - 2006 ".
        QString rotulo = propria ? QStringLiteral("Fonte: Impostos (inclusive Transferências Constitucionais e Legais) - ")
                       : c == u'F' ? QStringLiteral("Fonte: Recursos do FUNDEF - ")
                                   : QStringLiteral("Fonte: Recursos Vinculados - ");
        FTabelas[0]->SetCells(0, 1, rotulo + y + u' ');
        m.Numerica(1, 1);
        m.Numerica(2, 1);
        FVisivel[0] = true;
    }
    // Table 2
    if (ano != -1) {
        TMontagem m{*FTabelas[1]};
        m.Forma(2, 5, 100);
        m.Cabecalho({QStringLiteral("Controle de Restos a Pagar Vinculados a Educação"), QStringLiteral("Valor")});
        // The prefix stays empty for an unknown class, as this table depends on the year alone;
        // its rows then start directly with "Aplic." and the like.
        QString p;
        if (c == u'P' || c == u'F')
            p = QStringLiteral("Restos a Pagar de Despesas com Ensino Fundamental - ");
        else if (c == u'M' || c == u'E' || c == u'I')
            p = QStringLiteral("Restos a Pagar de Despesas com MDE - ");
        else if (c == u'V')
            p = QStringLiteral("Restos a Pagar - Recursos Vinculados - ");
        // The first three rows refer to the previous year and the fourth to the current one: with
        // 2006, the minimum, calculated and enrolled amounts name 2005 and the cancellations name
        // 2006.
        FTabelas[1]->SetCells(0, 1, p + QStringLiteral("Aplic. Mínima em ") + y1 + u' ');
        FTabelas[1]->SetCells(0, 2, p + QStringLiteral("Aplic. Apurada em ") + y1 + u' ');
        FTabelas[1]->SetCells(0, 3, p + QStringLiteral("Inscritos em 31/12/") + y1 + u' ');
        FTabelas[1]->SetCells(0, 4, p + QStringLiteral("Cancelados em ") + y + u' ');
        for (int r = 1; r <= 4; ++r)
            m.Numerica(1, r);
        FVisivel[1] = true;
    }
    // Table 3
    {
        TMontagem m{*FTabelas[2]};
        // This table does not depend on the year. Class F takes two value rows, separating
        // teachers from the other professionals, where the other known classes take one.
        if (propria) {
            m.Forma(2, 2, 100);
            m.Cabecalho({QStringLiteral("Repasses Patronais"), QStringLiteral("Repasses")});
            FTabelas[2]->SetCells(0, 1, QStringLiteral("Repasse Patronal ao Regime Próprio de Previdência Social - RPPS"));
            m.Numerica(1, 1);
            FVisivel[2] = true;
        } else if (c == u'F') {
            m.Forma(2, 3, 100);
            m.Cabecalho({QStringLiteral("Repasses Patronais "), QStringLiteral("Repasses ")});
            FTabelas[2]->SetCells(0, 1, QStringLiteral("Repasse Patronal de Docentes ao Regime Próprio de Previdência Social - RPPS "));
            FTabelas[2]->SetCells(0, 2, QStringLiteral("Repasse Patronal aos Demais Profissionais de Manutenção e Desenvolvimento do Ensino "));
            m.Numerica(1, 1);
            m.Numerica(1, 2);
            FVisivel[2] = true;
        } else if (c == u'V') {
            m.Forma(2, 2, 100);
            m.Cabecalho({QStringLiteral("Repasses Patronais "), QStringLiteral("Repasses ")});
            FTabelas[2]->SetCells(0, 1, QStringLiteral("Repasse Patronal ao Regime Próprio de Previdência Social "));
            m.Numerica(1, 1);
            FVisivel[2] = true;
        }
    }
    // Table 4
    if (c == u'F') {
        TMontagem m{*FTabelas[3]};
        m.Forma(3, 2, 110);
        // Column 1 is the balance at the end of the previous year, column 2 the one in the current
        // year.
        m.Cabecalho({QStringLiteral("Saldo Financeiro do FUNDEF "), QStringLiteral("Em 31/12/") + y1, QStringLiteral("Em ") + y});
        FTabelas[3]->SetCells(0, 1, QStringLiteral("Saldo Financeiro da Conta Bancária do FUNDEF "));
        m.Numerica(1, 1);
        m.Numerica(2, 1);
        FVisivel[3] = true;
    }
    // Table 5
    if (ano != -1) {
        TMontagem m{*FTabelas[4]};
        m.Forma(2, 2, 100);
        m.Cabecalho({QStringLiteral("Compensação de Restos a Pagar Cancelados em ") + y, QStringLiteral("Valor ")});
        QString rotulo;
        if (c == u'P' || c == u'F')
            rotulo = QStringLiteral("Ensino Fundamental ");
        else if (c == u'M' || c == u'E' || c == u'I')
            rotulo = QStringLiteral("Manutenção e Desenvolvimento do Ensino ");
        else if (c == u'V')
            rotulo = QStringLiteral("Compensação de Restos a Pagar - Recursos Vinculados ");
        FTabelas[4]->SetCells(0, 1, rotulo);
        m.Numerica(1, 1);
        FVisivel[4] = true;
    }
    // Table 6
    if (c == u'F') {
        TMontagem m{*FTabelas[5]};
        m.Forma(2, 2, 100);
        m.Cabecalho({QStringLiteral("Superávit Financeiro do Ganho e da Complementação do FUNDEF "), QStringLiteral("Valor ")});
        FTabelas[5]->SetCells(0, 1, QStringLiteral("Despesas Vinculadas ao Superávit Financeiro do Ganho e da Complementação do FUNDEF do Exercício Anterior "));
        m.Numerica(1, 1);
        FVisivel[5] = true;
    }
    // Must come after all tables are built, since it reads their final row counts. Table 2 has 5
    // rows, giving 5 * 19 + 19 + 30 = 144; a two-row table gives 87, and a hidden one takes no
    // space.
    for (int i = 0; i < NumeroTabelas; ++i)
        FAltura[i] = FVisivel[i] ? FTabelas[i]->RowCount() * AlturaLinha + AlturaLinha + 30 : 0;
}

// Title, visibility and heights are left alone, so the tables can be filled in again without
// another initialization.
void TTabelasInfComp::Limpa()
{
    for (auto &t : FTabelas)
        t->ClearValues();
}

bool TTabelasInfComp::Preenchida() const
{
    // Starting after the fixed rows and columns keeps captions from counting as data. Hidden
    // tables are scanned too, and an entered zero counts as not filled.
    for (const auto &t : FTabelas)
        for (int r = t->FixedRows(); r < t->RowCount(); ++r)
            for (int c = t->FixedCols(); c < t->ColCount(); ++c)
                if (!t->Value(c, r).EhZero())
                    return true;
    return false;
}
