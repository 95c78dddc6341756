/*
 * Prints a folder's spreadsheet as a landscape banded report. DadosPlanilha gathers what the print
 * needs from the folder, and MontaRelPlanilha turns it into columns and rows, using ImagensFiguras
 * to change each row's figure codes into pictures. Grid rows and figure strings are joined by
 * position alone, so both must keep the same order.
 */
#include "reports/RelPlanilha.h"

#include "common/Funcoes.h"
#include "common/Tipos.h"
#include "common/VariantGrid.h"
#include "model/cPasta.h"
#include "model/cVisaoPasta.h"

TDadosRelPlanilha DadosPlanilha(const TPasta &Pasta, const QString &Estado, const QString &Municipio,
                                const QString &Nom_Inst, const TConfiguracaoSistema *Configuracao)
{
    TDadosRelPlanilha d;
    // Only the pointer is kept, as with Configuracao below, so the grid must stay alive and
    // unchanged until the report has been built.
    d.Planilha = Pasta.Planilha();
    d.Pasta = Pasta.Texto();
    d.Idn_Desp_Rece = Pasta.Idn_Desp_Rece;
    d.Estado = Estado;
    d.Municipio = Municipio;
    d.Nom_Inst = Nom_Inst;
    d.Configuracao = Configuracao;
    d.NomeContaVisivel = Pasta.ExibeNomeItem();
    for (const TLineFigs &f : FigurasPasta(Pasta))
        d.Figuras.push_back(f.Codigos());
    return d;
}

QString TextoPeriodoRelatorio(const TConfiguracaoSistema &Configuracao)
{
    const TAnoPeriodo &p = *Configuracao.AnoPeriodo;
    if (p.Tipo != u"A")
        return QStringLiteral("Período: ") + p.DescricaoAnoPeriodo() + QStringLiteral("  ");
    // Both forms end in two spaces; a caller that wants the bare text trims it, as the summary
    // table does.
    return QStringLiteral("Exercício de %1  ").arg(p.Ano());
}

std::vector<TImagemFigura> ImagensFiguras(const QString &Codigos)
{
    std::vector<TImagemFigura> imagens;
    // An unknown code still adds an empty picture, so later figures keep their slot: "105" gives
    // Vertical, Nenhuma and CirculoVertical. Codes beyond MaximoFiguras are dropped.
    for (int slot = 0; slot < Codigos.size() && slot < TRelatorioBandas::MaximoFiguras; ++slot) {
        TImagemFigura imagem = TImagemFigura::Nenhuma;
        switch (Codigos[slot].unicode()) {
        case u'1': imagem = TImagemFigura::Vertical; break;
        case u'2': imagem = TImagemFigura::VerticalHorizontal; break;
        case u'3': imagem = TImagemFigura::Curva; break;
        case u'4': imagem = TImagemFigura::Horizontal; break;
        // The one code whose picture depends on its place: a plain circle in the first slot, a
        // circle with a vertical in the others.
        case u'5': imagem = slot == 0 ? TImagemFigura::Circulo : TImagemFigura::CirculoVertical; break;
        case u'8': imagem = TImagemFigura::Circulo; break;
        default: break;
        }
        imagens.push_back(imagem);
    }
    return imagens;
}

TRelatorioBandas MontaRelPlanilha(const TDadosRelPlanilha &Dados)
{
    TCabecalhoBandas cab;
    cab.Titulo = Dados.Nom_Inst.isEmpty() ? Dados.Pasta : Dados.Nom_Inst + QStringLiteral(" - ") + Dados.Pasta;
    cab.UF = Dados.Estado;
    cab.Municipio = Dados.Municipio;
    if (Dados.Configuracao)
        cab.Periodo = TextoPeriodoRelatorio(*Dados.Configuracao);
    TRelatorioBandas rel(cab, QPageLayout::Landscape);

    const TVariantGrid *g = Dados.Planilha;
    // Leading grid columns that are not values. With names shown and 5 grid columns, the values
    // are columns 2 to 4; without names, column 1 already counts as a value.
    const int fixas = Dados.NomeContaVisivel ? 2 : 1;
    std::vector<TColunaBanda> colunas;
    TColunaBanda codigo;
    codigo.Titulo = QStringLiteral("Códigos");
    codigo.Largura = 206;
    codigo.Alinhamento = Qt::AlignLeft;
    codigo.Fixa = true;
    codigo.Figuras = true;
    colunas.push_back(codigo);
    if (Dados.NomeContaVisivel)
        colunas.push_back(TColunaBanda::Rotulo(Dados.Idn_Desp_Rece != u"R"
                                                   ? QStringLiteral("Sub-funções/Natureza da Despesa")
                                                   : QStringLiteral("Natureza da Receita"),
                                               358, true));
    // A null grid gives no value columns and, through the loop condition below, no rows; the
    // heading is still built.
    const int ncols = g ? g->ColCount() : 0;
    for (int c = fixas; c < ncols; ++c)
        colunas.push_back(TColunaBanda::Valor(u' ' + g->Cells(c, 0), 120));
    rel.SetColunas(std::move(colunas));

    for (int r = g ? g->FixedRows() : 0; g && r < g->RowCount(); ++r) {
        TLinhaBanda linha;
        // Figures are counted from the first data row: with one fixed row, grid row 3 takes
        // Figuras[2]. A row past the end of the list gets no figures.
        const std::size_t indice = std::size_t(r - g->FixedRows());
        const QString figuras = indice < Dados.Figuras.size() ? Dados.Figuras[indice] : QString();
        linha.Figuras = ImagensFiguras(figuras);
        // A picture in the fourth slot pushes the code two spaces to the right.
        const bool quarta = linha.Figuras.size() >= 4 && linha.Figuras[3] != TImagemFigura::Nenhuma;
        linha.Celulas.push_back((quarta ? QStringLiteral("  ") : QString()) + g->Cells(0, r));
        if (Dados.NomeContaVisivel)
            linha.Celulas.push_back(g->Cells(1, r));
        for (int c = fixas; c < ncols; ++c) {
            const QString texto = g->Cells(c, r);
            // A blank cell stays empty instead of going through the number formatting.
            linha.Celulas.push_back(texto.trimmed().isEmpty() ? QString() : FormataTextoValor(texto));
        }
        rel.AdicionaLinha(std::move(linha));
    }
    return rel;
}
