#pragma once

#include <QString>
#include <utility>
#include <vector>

class TArvore;
class TConfiguracaoSistema;
class TDadosGerais;

// A sibling-system display code and the one used here instead.
using TEquivalenciasTelim = std::vector<std::pair<QString, QString>>;

enum class TTraducaoTelim { Mantem, Substitui, Ignora };

// Translates a sibling-system display code through the equivalences, tried
// strictly in order: an equal entry replaces the code; an entry whose part
// before its trailing zeros begins the code skips it.
TTraducaoTelim TraduzCodigoTelim(QString &Codigo, const TEquivalenciasTelim &Equivalencias);

// Adds the revenue values of a sibling-system export into the direct
// administration's revenue folder. The whole file is read and checked
// before the folder is emptied and filled; a refusal or an error changes
// nothing. Tells the user the outcome; returns the number of cells written.
// Raises EErro for a file that is not XML or whose numbers are not numbers.
int ImportarDadosReceitaTelim(const QString &ArquivoTelim, TArvore &Arvore, const TDadosGerais &DadosGerais,
                              const TConfiguracaoSistema &Configuracao, const TEquivalenciasTelim &Equivalencias);
