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
    TColunaBanda rotulo;
    rotulo.Titulo = QStringLiteral("Subfunções");
    rotulo.Largura = 300;
    rotulo.Alinhamento = Qt::AlignLeft;
    rotulo.Fixa = true;
    rotulo.Estica = true;
    rotulo.Quebra = true;
    std::vector<TColunaBanda> colunas{rotulo};
    for (const char *t : {"Despesas Empenhadas", "Despesas Liquidadas", "Despesas Pagas"}) {
        TColunaBanda v;
        v.Titulo = QString::fromUtf8(t);
        v.Largura = 130;
        v.Fixa = true;
        colunas.push_back(v);
    }
    rel.SetColunas(std::move(colunas));
    for (const TLinhaDemonstrativoFuncao &l : Linhas) {
        TLinhaBanda b;
        b.Celulas = {l.Rotulo, TextoValorRelatorio(l.Valores[0]), TextoValorRelatorio(l.Valores[1]),
                     TextoValorRelatorio(l.Valores[2])};
        b.Estilo = l.Total ? TEstiloLinha::Total : TEstiloLinha::Normal;
        rel.AdicionaLinha(std::move(b));
    }
    return rel;
}
