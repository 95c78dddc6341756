#pragma once

// The banded table report every printed report of the program is drawn with:
// a framed page header (state, municipality, title, period and the unit
// line), a framed column header, one framed detail band per row with its
// column slots, and a footer with "Página: N ".
//
// Columns are given in page pixels (96 per inch). The fixed columns (codes,
// names) print at the left of every page; the other columns are split into
// groups that fit the printable width (or at most a given number per group),
// and every group prints all rows, starting on a new page, so no column is
// ever squeezed or drawn over another.
//
// A column may draw the tree-line figures of the printed spreadsheet before
// its text, five 20-pixel slots at most. Rows may be shaded (totals) or be
// part titles. Everything is painted with Qt Gui into a TRelatorio, which
// the preview window shows, prints and saves as PDF.

#include "common/Relatorio.h"

#include <QColor>
#include <QString>
#include <vector>

class QPainter;

// The pictures of the figure slots, by their place in the program's figure list.
enum class TImagemFigura {
    Nenhuma = -1,
    CirculoVertical = 0,     // small circle with a short line down
    VerticalHorizontal = 1,  // vertical line with a branch to the right
    Vertical = 2,            // vertical line through the slot
    Curva = 3,               // upper half of the vertical line with a branch to the right
    Horizontal = 4,          // horizontal line
    Circulo = 5,             // small circle
};

struct TCabecalhoBandas {
    QString Titulo;
    QString UF;          // after "UF:"
    bool MostraUF = true;
    QString Municipio;   // after "Município:"; empty leaves the line out
    QString Periodo;     // at the right of the title
    QString Unidade = QStringLiteral("Valores em R$1,00 ");
    QString Rodape;      // an extra line in the footer, at the left
};

struct TColunaBanda {
    QString Titulo;
    double Largura = 120;  // pixels
    Qt::Alignment Alinhamento = Qt::AlignRight;
    bool Fixa = false;     // printed on every page, before the grouped columns
    bool Estica = false;   // takes the width the group leaves free
    bool Figuras = false;  // draws the row's figures before its text
    bool Quebra = false;   // long texts wrap onto more lines

    // A left-aligned fixed text column that wraps.
    static TColunaBanda Rotulo(const QString &titulo, double largura, bool estica = false);
    // A right-aligned value column.
    static TColunaBanda Valor(const QString &titulo, double largura, bool fixa = false);
};

// A cross table's columns: the row labels, one value column per title and "Total".
std::vector<TColunaBanda> ColunasCruzadas(const TColunaBanda &rotulo, const std::vector<QString> &titulos,
                                          double largura);

enum class TEstiloLinha { Normal, Titulo, Total };

struct TLinhaBanda {
    std::vector<QString> Celulas;  // one per column; missing cells are empty
    std::vector<TImagemFigura> Figuras;
    TEstiloLinha Estilo = TEstiloLinha::Normal;
};

class TRelatorioBandas {
public:
    static constexpr double PixelsPorPolegada = 96;
    static constexpr double AlturaMinimaLinha = 22;
    static constexpr double LarguraFigura = 20;
    static constexpr int MaximoFiguras = 5;

    TRelatorioBandas(TCabecalhoBandas cabecalho, QPageLayout::Orientation orientacao);

    const TCabecalhoBandas &Cabecalho() const { return FCabecalho; }
    void SetColunas(std::vector<TColunaBanda> colunas) { FColunas = std::move(colunas); }
    const std::vector<TColunaBanda> &Colunas() const { return FColunas; }
    // Grouped columns per group at most; 0: as many as fit.
    void SetMaximoColunasGrupo(int maximo) { FMaximoGrupo = maximo; }
    void SetFonte(const QString &familia, double pontos) { FFamilia = familia; FPontos = pontos; }
    void AdicionaLinha(TLinhaBanda linha) { FLinhas.push_back(std::move(linha)); }
    const std::vector<TLinhaBanda> &Linhas() const { return FLinhas; }

    // The printable width in pixels.
    double LarguraUtil() const;
    // The grouped columns (indexes into Colunas) of each column group, in order.
    std::vector<std::vector<int>> GruposColunas() const;

    // Paints every page. Raises EErro when the report fonts are missing.
    TRelatorio Gera() const;

private:
    double AlturaLinha(const TLinhaBanda &linha, const std::vector<int> &colunas,
                       const std::vector<double> &larguras) const;
    std::vector<double> Larguras(const std::vector<int> &colunas) const;
    double PintaCabecalho(QPainter &p, double largura) const;
    double PintaTitulos(QPainter &p, double y, const std::vector<int> &colunas, const std::vector<double> &larguras) const;
    void PintaLinha(QPainter &p, double y, double altura, const TLinhaBanda &linha, const std::vector<int> &colunas,
                    const std::vector<double> &larguras) const;
    void PintaRodape(QPainter &p, double largura, double altura, int pagina) const;

    TCabecalhoBandas FCabecalho;
    QPageLayout::Orientation FOrientacao;
    std::vector<TColunaBanda> FColunas;
    std::vector<TLinhaBanda> FLinhas;
    int FMaximoGrupo = 0;
    QString FFamilia;
    double FPontos = 8;
};

// Draws one figure picture in a slot of LarguraFigura x AlturaMinimaLinha at (x, y).
void DesenhaFigura(QPainter &p, TImagemFigura figura, double x, double y, double altura);
