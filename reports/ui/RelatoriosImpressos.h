#pragma once

#include <QString>
#include <QStringList>

class TArvore;
class TConfiguracaoSistema;
class TTabela;
class TValorIndicadores;
class TVariantGrid;
struct TDadosRelPlanilha;

// The printed reports of the main window: each is built headless, then
// printed at once (bPrint) or previewed, with print and save as PDF there.
void ShowRelPlanilha(const TDadosRelPlanilha &Dados, bool bPrint);
void ShowRelQuadroResumoFUNDEB(const QString &UF, const QString &Municipio, const TConfiguracaoSistema &Configuracao,
                               TArvore &Arvore, const QString &FaseDespesa, bool bPrint);
void ShowRelIndicadores(const QString &Municipio, const QString &UF, const TConfiguracaoSistema &Configuracao,
                        TTabela &Indicadores, const TValorIndicadores &ValorIndicadores, bool bPrint);
void ShowRelQuadroResumo(const QString &UF, const QString &Municipio, const TConfiguracaoSistema &Configuracao,
                         TArvore &Arvore, const QString &FaseDespesa, const QStringList &RotulosSubfuncoes,
                         bool bPrint);
void ShowRelDemonstrativoFuncaoEducacao(const QString &UF, const QString &Municipio, int Ano,
                                        const TVariantGrid &Planilha, bool bPrint);
