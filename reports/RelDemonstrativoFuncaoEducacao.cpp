/*
 * Turns the statement grid into typed lines, then into a portrait banded report.
 * LinhasDemonstrativoFuncao parses the cell texts into amounts, and
 * MontaRelDemonstrativoFuncaoEducacao formats them again without seeing the grid, so the total
 * mark set while reading is the only thing that decides a line's style in print.
 */
#include "reports/RelDemonstrativoFuncaoEducacao.h"

#include "common/VariantGrid.h"
#include "model/cPasta.h"
#include "reports/ItensRelatorio.h"

std::vector<TLinhaDemonstrativoFuncao> LinhasDemonstrativoFuncao(const TVariantGrid &Planilha)
{
    std::vector<TLinhaDemonstrativoFuncao> linhas;
    for (int r = 1; r < Planilha.RowCount(); ++r) {
        bool vazia = true;
        for (int c = 0; c < 4; ++c)
            vazia = vazia && Planilha.Cells(c, r).trimmed().isEmpty();
        if (vazia)
            continue;
        TLinhaDemonstrativoFuncao l;
        l.Rotulo = Planilha.Cells(0, r);
        for (int c = 1; c <= 3; ++c)
            l.Valores[std::size_t(c - 1)] = TPasta::LeValor(Planilha.Cells(c, r));
        // Tested against the grid row, not against the lines kept: in a grid of 10 rows only row 9
        // can be the total, and when row 9 is blank the result has no total line at all.
        l.Total = r == Planilha.RowCount() - 1;
        linhas.push_back(l);
    }
    return linhas;
}

TRelatorioBandas MontaRelDemonstrativoFuncaoEducacao(const QString &UF, const QString &Municipio, int Ano,
                                                     const std::vector<TLinhaDemonstrativoFuncao> &Linhas)
{
    TCabecalhoBandas cab;
    cab.Titulo = QStringLiteral("Demonstrativo da Função Educação (Administração Consolidada)");
    cab.UF = UF;
    cab.Municipio = Municipio;
    cab.Periodo = QStringLiteral("Exercício de %1").arg(Ano);
    cab.Unidade = QStringLiteral("Valores em R$1,00");
    TRelatorioBandas rel(cab, QPageLayout::Portrait);
    std::vector<TColunaBanda> colunas{TColunaBanda::Rotulo(QStringLiteral("Subfunções"), 300, true)};
    for (const char *t : {"Despesas Empenhadas", "Despesas Liquidadas", "Despesas Pagas"})
        colunas.push_back(TColunaBanda::Valor(QString::fromUtf8(t), 130, true));
    rel.SetColunas(std::move(colunas));
    for (const TLinhaDemonstrativoFuncao &l : Linhas) {
        TLinhaBanda b;
        // Cell order must follow the columns set above: the label, then the three amounts.
        b.Celulas = {l.Rotulo, TextoValorRelatorio(l.Valores[0]), TextoValorRelatorio(l.Valores[1]),
                     TextoValorRelatorio(l.Valores[2])};
        b.Estilo = l.Total ? TEstiloLinha::Total : TEstiloLinha::Normal;
        rel.AdicionaLinha(std::move(b));
    }
    return rel;
}
