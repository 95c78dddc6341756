#pragma once

#include "reports/RelatorioBandas.h"

#include <QString>
#include <vector>

class TVariantGrid;
class TConfiguracaoSistema;
class TPasta;

// What a printed spreadsheet copies: the folder's grid (header row, then one
// row per item and accumulator), its caption and kind, the entity, and the
// tree-line figures of every data row as their one-character codes ("1"
// vertical ... "8" circle, "0" empty).
struct TDadosRelPlanilha {
    const TVariantGrid *Planilha = nullptr;
    QString Pasta;
    QString Idn_Desp_Rece;
    QString Estado;
    QString Municipio;
    QString Nom_Inst;
    const TConfiguracaoSistema *Configuracao = nullptr;
    std::vector<QString> Figuras;  // per data row
    bool NomeContaVisivel = false;
};

// What a folder prints: its grid, caption, kind, name column and line figures.
TDadosRelPlanilha DadosPlanilha(const TPasta &Pasta, const QString &Estado, const QString &Municipio,
                                const QString &Nom_Inst, const TConfiguracaoSistema *Configuracao);

// The period line of a report header: "Período: " and the period for a
// period type other than "A", "Exercício de " and the year for an annual one.
QString TextoPeriodoRelatorio(const TConfiguracaoSistema &Configuracao);

// The pictures of a row's first five figure slots.
std::vector<TImagemFigura> ImagensFiguras(const QString &Codigos);

// The banded report of a spreadsheet, A4 landscape: the codes with their
// figures and the names (when shown) on every page, the value columns in
// groups that fit the page.
TRelatorioBandas MontaRelPlanilha(const TDadosRelPlanilha &Dados);
