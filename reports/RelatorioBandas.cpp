/*
 * Lays out and paints a table whose columns may not fit on one page. Gera drives the work:
 * GruposColunas splits the columns, Larguras gives their widths, AlturaLinha measures each row,
 * and the Pinta methods draw it, each block starting at the y where the one before ended. All
 * positions are in pixels of 1/96 inch, and one scale set on each page's painter turns them into
 * device units. Measuring and painting must use the same fonts, padding and indents, or text would
 * be cut at the cell borders. Columns and rows have to be set before Gera is called.
 */
#include "reports/RelatorioBandas.h"

#include "reports/FontesRelatorio.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPicture>
#include <algorithm>
#include <numeric>

namespace {

constexpr double Folga = 3;           // text inside a cell
// Kept free at the bottom of every page: Gera breaks the rows above this strip and PintaRodape
// writes in it.
constexpr double AlturaRodape = 20;
constexpr double RecuoCodigo = 13;    // where a figure column's text starts
const QColor CorTotal(192, 192, 192);
const QColor CorTitulo(230, 230, 230);

}  // namespace

TColunaBanda TColunaBanda::Rotulo(const QString &titulo, double largura, bool estica)
{
    TColunaBanda c;
    c.Titulo = titulo;
    c.Largura = largura;
    c.Alinhamento = Qt::AlignLeft;
    c.Fixa = true;
    c.Estica = estica;
    c.Quebra = true;
    return c;
}

// Without wrapping, a value too long for its width does not make the row taller; PintaLinha clips
// it at the cell border.
TColunaBanda TColunaBanda::Valor(const QString &titulo, double largura, bool fixa)
{
    TColunaBanda c;
    c.Titulo = titulo;
    c.Largura = largura;
    c.Fixa = fixa;
    return c;
}

// Three titles give five columns. "Total" is not fixed, so it prints once, at the end of the last
// group, and not on every page as a fixed label does.
std::vector<TColunaBanda> ColunasCruzadas(const TColunaBanda &rotulo, const std::vector<QString> &titulos,
                                          double largura)
{
    std::vector<TColunaBanda> colunas{rotulo};
    for (const QString &t : titulos)
        colunas.push_back(TColunaBanda::Valor(t, largura));
    colunas.push_back(TColunaBanda::Valor(QStringLiteral("Total"), largura));
    return colunas;
}

TRelatorioBandas::TRelatorioBandas(TCabecalhoBandas cabecalho, QPageLayout::Orientation orientacao)
    : FCabecalho(std::move(cabecalho)), FOrientacao(orientacao), FFamilia(FamiliaSerif())
{
}

namespace {

// A font of `pontos` points on a page painted in pixels.
QFont Fonte(const QString &familia, double pontos, bool negrito, int resolucao)
{
    QFont f(familia);
    // The painter is already scaled by resolution / 96, so the size is divided by the same factor.
    // At a resolution of 192, 8 points become 4 here and the scale of 2 brings them back to 8.
    f.setPointSizeF(pontos * TRelatorioBandas::PixelsPorPolegada / resolucao);
    f.setBold(negrito);
    f.setKerning(false);
    // Hinting would fit the glyphs to whole pixels at the small size, and the measured widths
    // would no longer scale evenly.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Read once from a throwaway report and kept, so it relies on all reports having the same
// resolution; Gera takes its scale from the report it paints.
int Resolucao()
{
    static const int r = TRelatorio().Resolucao();
    return r;
}

// Text that does not wrap, or is empty, counts as one line. Otherwise the text is wrapped in a box
// of practically endless height and the height it needs is returned.
double AlturaTexto(const QFont &fonte, const QString &texto, double largura, bool quebra)
{
    const QFontMetricsF m(fonte, nullptr);
    if (!quebra || texto.isEmpty())
        return m.height();
    // The lower limit of 1 covers narrow columns, where padding and indent can leave a width of
    // zero or less.
    const QRectF r = m.boundingRect(QRectF(0, 0, std::max(1.0, largura), 1e6), Qt::TextWordWrap, texto);
    return r.height();
}

}  // namespace

// Builds a report just to ask for its print area, so callers keep the result in a local instead of
// asking again in a loop. An area 2080 units wide at a resolution of 192 gives 1040 pixels.
double TRelatorioBandas::LarguraUtil() const
{
    TRelatorio relatorio(FCabecalho.Titulo, FOrientacao);
    return relatorio.AreaImpressao().width() * PixelsPorPolegada / relatorio.Resolucao();
}

// The fixed columns take their width from every group first. With 206 fixed, 201 per column and
// 1040 usable, four columns reach 1010 and the fifth, at 1211, opens a new group.
std::vector<std::vector<int>> TRelatorioBandas::GruposColunas() const
{
    double fixas = 0;
    std::vector<int> livres;
    for (int i = 0; i < int(FColunas.size()); ++i) {
        if (FColunas[std::size_t(i)].Fixa)
            fixas += FColunas[std::size_t(i)].Largura;
        else
            livres.push_back(i);
    }
    std::vector<std::vector<int>> grupos;
    const double util = LarguraUtil();
    std::vector<int> grupo;
    double largura = fixas;
    for (int i : livres) {
        const double w = FColunas[std::size_t(i)].Largura;
        // The 0.01 absorbs rounding, so columns that fill the width exactly still fit.
        const bool cheio = (FMaximoGrupo > 0 && int(grupo.size()) >= FMaximoGrupo) || (largura + w > util + 0.01);
        // A group is closed only when it holds something, so a column wider than the page gets a
        // group of its own and no empty group is made.
        if (!grupo.empty() && cheio) {
            grupos.push_back(grupo);
            grupo.clear();
            largura = fixas;
        }
        grupo.push_back(i);
        largura += w;
    }
    // With fixed columns alone, one empty group is returned, so that Gera still prints the rows.
    if (!grupo.empty() || grupos.empty())
        grupos.push_back(grupo);
    return grupos;
}

// The result runs parallel to colunas, not to FColunas. A stretching column counts as 0 in the sum
// and then takes what is left; only the first one is widened, so a group should have one at most.
std::vector<double> TRelatorioBandas::Larguras(const std::vector<int> &colunas) const
{
    std::vector<double> larguras;
    double soma = 0;
    int estica = -1;
    for (std::size_t k = 0; k < colunas.size(); ++k) {
        const TColunaBanda &c = FColunas[std::size_t(colunas[k])];
        larguras.push_back(c.Estica ? 0 : c.Largura);
        soma += larguras.back();
        if (c.Estica && estica < 0)
            estica = int(k);
    }
    const double util = LarguraUtil();
    // Largura is the minimum of the stretching column: with 1000 usable and 600 taken it gets 400,
    // and with 900 taken a column of 200 stays at 200.
    if (estica >= 0)
        larguras[std::size_t(estica)] =
            std::max(FColunas[std::size_t(colunas[std::size_t(estica)])].Largura, util - soma);
    return larguras;
}

// The tallest cell sets the height, never below AlturaMinimaLinha. The bold font of shaded rows,
// the padding and the figure indent repeat those of PintaLinha; change them in both places.
double TRelatorioBandas::AlturaLinha(const TLinhaBanda &linha, const std::vector<int> &colunas,
                                     const std::vector<double> &larguras) const
{
    const QFont fonte = Fonte(FFamilia, FPontos, linha.Estilo != TEstiloLinha::Normal, Resolucao());
    double altura = AlturaMinimaLinha;
    for (std::size_t k = 0; k < colunas.size(); ++k) {
        const TColunaBanda &c = FColunas[std::size_t(colunas[k])];
        const std::size_t i = std::size_t(colunas[k]);
        // A row may have fewer cells than there are columns, as part titles do.
        const QString texto = i < linha.Celulas.size() ? linha.Celulas[i] : QString();
        const double recuo = c.Figuras ? RecuoCodigo : 0;
        altura = std::max(altura, AlturaTexto(fonte, texto, larguras[k] - 2 * Folga - recuo, c.Quebra) + 2 * Folga);
    }
    return altura;
}

// Returns the y where the column titles start, 4 pixels below the frame.
double TRelatorioBandas::PintaCabecalho(QPainter &p, double largura) const
{
    const int res = Resolucao();
    const QFont normal = Fonte(FFamilia, 9, false, res);
    const QFont negrito = Fonte(FFamilia, 9, true, res);
    const QFont titulo = Fonte(FFamilia, 11, true, res);
    const double linha = QFontMetricsF(normal, nullptr).height() + 2;
    double y = 4;
    auto rotulo = [&](double yy, const QString &nome, const QString &valor) {
        p.setFont(negrito);
        const double w = QFontMetricsF(negrito, nullptr).horizontalAdvance(nome + u' ');
        p.drawText(QRectF(6, yy, w, linha), Qt::AlignLeft | Qt::AlignVCenter, nome);
        p.setFont(normal);
        p.drawText(QRectF(6 + w, yy, largura / 2 - w, linha), Qt::AlignLeft | Qt::AlignVCenter, valor);
    };
    // The left and right texts share a line, so y moves on even when the state or the municipality
    // is left out.
    if (FCabecalho.MostraUF)
        rotulo(y, QStringLiteral("UF:"), FCabecalho.UF);
    p.setFont(normal);
    p.drawText(QRectF(largura / 2, y, largura / 2 - 6, linha), Qt::AlignRight | Qt::AlignVCenter, FCabecalho.Periodo);
    y += linha;
    if (!FCabecalho.Municipio.isEmpty())
        rotulo(y, QStringLiteral("Município:"), FCabecalho.Municipio);
    p.setFont(normal);
    p.drawText(QRectF(largura / 2, y, largura / 2 - 6, linha), Qt::AlignRight | Qt::AlignVCenter, FCabecalho.Unidade);
    y += linha + 2;
    p.setFont(titulo);
    const double alturaTitulo = AlturaTexto(titulo, FCabecalho.Titulo, largura - 12, true);
    p.drawText(QRectF(6, y, largura - 12, alturaTitulo), Qt::AlignHCenter | Qt::TextWordWrap, FCabecalho.Titulo);
    y += alturaTitulo + 4;
    // The frame comes last because its height is known only after the title has been wrapped and
    // measured.
    p.drawRect(QRectF(0, 0, largura, y));
    return y + 4;
}

// All titles wrap, whatever the column's Quebra says, and the tallest sets the height of the whole
// band, 34 pixels at least.
double TRelatorioBandas::PintaTitulos(QPainter &p, double y, const std::vector<int> &colunas,
                                      const std::vector<double> &larguras) const
{
    const QFont fonte = Fonte(FFamilia, FPontos + 1, true, Resolucao());
    double altura = 34;
    for (std::size_t k = 0; k < colunas.size(); ++k)
        altura = std::max(altura, AlturaTexto(fonte, FColunas[std::size_t(colunas[k])].Titulo,
                                              larguras[k] - 2 * Folga, true) + 2 * Folga);
    p.setFont(fonte);
    double x = 0;
    for (std::size_t k = 0; k < colunas.size(); ++k) {
        const QRectF celula(x, y, larguras[k], altura);
        p.drawRect(celula);
        p.drawText(celula.adjusted(Folga, Folga, -Folga, -Folga), Qt::AlignCenter | Qt::TextWordWrap,
                   FColunas[std::size_t(colunas[k])].Titulo);
        x += larguras[k];
    }
    return y + altura;
}

void TRelatorioBandas::PintaLinha(QPainter &p, double y, double altura, const TLinhaBanda &linha,
                                  const std::vector<int> &colunas, const std::vector<double> &larguras) const
{
    const QFont fonte = Fonte(FFamilia, FPontos, linha.Estilo != TEstiloLinha::Normal, Resolucao());
    const double total = std::accumulate(larguras.begin(), larguras.end(), 0.0);
    // The shade goes down before the borders and texts, which it would otherwise cover.
    if (linha.Estilo != TEstiloLinha::Normal)
        p.fillRect(QRectF(0, y, total, altura), linha.Estilo == TEstiloLinha::Total ? CorTotal : CorTitulo);
    p.setFont(fonte);
    double x = 0;
    for (std::size_t k = 0; k < colunas.size(); ++k) {
        const TColunaBanda &c = FColunas[std::size_t(colunas[k])];
        const std::size_t i = std::size_t(colunas[k]);
        const QRectF celula(x, y, larguras[k], altura);
        p.drawRect(celula);
        double recuo = 0;
        if (c.Figuras) {
            // Figures past the fifth are ignored. Slots are 21 pixels apart, so the third starts
            // at x + 43. They keep the minimum row height, so in a taller row they stay at the
            // top.
            const int n = std::min<int>(MaximoFiguras, int(linha.Figuras.size()));
            for (int f = 0; f < n; ++f)
                DesenhaFigura(p, linha.Figuras[std::size_t(f)], x + 1 + f * (LarguraFigura + 1), y,
                              AlturaMinimaLinha);
            recuo = RecuoCodigo;
        }
        const QString texto = i < linha.Celulas.size() ? linha.Celulas[i] : QString();
        const int quebra = c.Quebra ? int(Qt::TextWordWrap) : 0;
        const QRectF area = celula.adjusted(Folga + recuo, Folga, -Folga, -Folga);
        // The clip must end with the cell; left in place, it would hide the border of the next
        // one.
        p.save();
        p.setClipRect(celula);
        p.drawText(area, int(c.Alinhamento | Qt::AlignVCenter) | quebra, texto);
        p.restore();
        x += larguras[k];
    }
}

// Page number and extra line share one strip at the bottom edge, so the page height must be the
// full printable height, not the height left for rows.
void TRelatorioBandas::PintaRodape(QPainter &p, double largura, double altura, int pagina) const
{
    const QFont fonte = Fonte(FFamilia, 9, true, Resolucao());
    p.setFont(fonte);
    const QRectF r(0, altura - AlturaRodape, largura, AlturaRodape);
    p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Página: %1 ").arg(pagina));
    if (!FCabecalho.Rodape.isEmpty())
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, FCabecalho.Rodape);
}

TRelatorio TRelatorioBandas::Gera() const
{
    // The fonts must be loaded before the first measurement, since row heights and page breaks
    // depend on them.
    CarregaFontesRelatorio();
    TRelatorio relatorio(FCabecalho.Titulo, FOrientacao);
    const QRectF area = relatorio.AreaImpressao();
    const double fator = relatorio.Resolucao() / PixelsPorPolegada;
    const double largura = area.width() / fator;
    const double altura = area.height() / fator;
    int pagina = 0;
    QPainter *p = nullptr;
    std::vector<int> colunas;
    std::vector<double> larguras;
    double y = 0;
    // Finishes the current page with its footer before p moves to the new one, then sets scale and
    // pen again and repeats both headers. It reads colunas and larguras, so these must be set for
    // the group before the call. The page number runs on across groups.
    auto novaPagina = [&]() {
        if (p)
            PintaRodape(*p, largura, altura, pagina);
        p = &relatorio.NovaPagina();
        ++pagina;
        p->translate(area.topLeft());
        p->scale(fator, fator);
        p->setPen(QPen(Qt::black, 0.8));
        y = PintaCabecalho(*p, largura);
        y = PintaTitulos(*p, y, colunas, larguras);
    };
    for (const std::vector<int> &grupo : GruposColunas()) {
        colunas.clear();
        for (int i = 0; i < int(FColunas.size()); ++i)
            if (FColunas[std::size_t(i)].Fixa)
                colunas.push_back(i);
        // Fixed columns go first in every group, whatever their place in FColunas.
        colunas.insert(colunas.end(), grupo.begin(), grupo.end());
        larguras = Larguras(colunas);
        novaPagina();
        // Where the first row of a page goes. The headers are equally high on all pages of a
        // group, so the value holds for each of them.
        const double primeira = y;
        for (const TLinhaBanda &linha : FLinhas) {
            const double h = AlturaLinha(linha, colunas, larguras);
            // With 700 pixels of height the rows end at 680: at y = 670 a row of 22 goes to a new
            // page. A row too tall for any page is painted at the top anyway, rather than leaving
            // a page with headers alone.
            if (y + h > altura - AlturaRodape && y > primeira)
                novaPagina();
            PintaLinha(*p, y, h, linha, colunas, larguras);
            y += h;
        }
    }
    // novaPagina closes only the page before it, so the last footer is painted here.
    if (p)
        PintaRodape(*p, largura, altura, pagina);
    relatorio.Termina();
    return relatorio;
}

// An empty slot draws nothing, but PintaLinha still counts its place, which keeps deeper figures
// aligned. Vertical lines span the full height given, so they join up between rows of minimum
// height.
void DesenhaFigura(QPainter &p, TImagemFigura figura, double x, double y, double altura)
{
    if (figura == TImagemFigura::Nenhuma)
        return;
    // Restored at the end, because the white brush of the circle would otherwise fill the cells
    // drawn next and hide their shade.
    p.save();
    QPen pen(QColor(96, 96, 96), 0.8, Qt::DotLine);
    p.setPen(pen);
    const double cx = x + TRelatorioBandas::LarguraFigura / 2;
    const double cy = y + altura / 2;
    const double direita = x + TRelatorioBandas::LarguraFigura;
    constexpr double raio = 3;
    switch (figura) {
    case TImagemFigura::Vertical:
        p.drawLine(QPointF(cx, y), QPointF(cx, y + altura));
        break;
    case TImagemFigura::VerticalHorizontal:
        p.drawLine(QPointF(cx, y), QPointF(cx, y + altura));
        p.drawLine(QPointF(cx, cy), QPointF(direita, cy));
        break;
    case TImagemFigura::Curva:
        p.drawLine(QPointF(cx, y), QPointF(cx, cy));
        p.drawLine(QPointF(cx, cy), QPointF(direita, cy));
        break;
    case TImagemFigura::Horizontal:
        p.drawLine(QPointF(x, cy), QPointF(direita, cy));
        break;
    case TImagemFigura::CirculoVertical:
        // The line starts at the lower edge of the circle, 3 pixels under the centre, and the case
        // falls through to draw the circle itself.
        p.drawLine(QPointF(cx, cy + raio), QPointF(cx, y + altura));
        [[fallthrough]];
    case TImagemFigura::Circulo:
        p.setPen(QPen(Qt::black, 0.8));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(cx, cy), raio, raio);
        break;
    case TImagemFigura::Nenhuma:
        break;
    }
    p.restore();
}
