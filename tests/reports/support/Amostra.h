#pragma once

#include "support/declaracao/DeclaracaoAmostra.h"
#include "model/DeclaracaoResponsabilidade.h"

#include <QString>
#include <QStringList>
#include <memory>

class TValoresCalculados_Mun;
class TControleMetadados;

// The fully filled sample declaration with its computed values and a
// responsibility statement whose footnotes hold text.
struct TAmostraRelatorios {
    explicit TAmostraRelatorios(int Periodo = 6);
    ~TAmostraRelatorios();
    TDeclaracaoAmostra Declaracao;
    std::unique_ptr<TValoresCalculados_Mun> Valores;
    TDadosDeclaracaoResponsabilidade Responsabilidade;
};

// The store beside the program, with an output folder of its own.
std::unique_ptr<TControleMetadados> LojaAmostra();
// Every element id under "body" of a template file.
QStringList IdsModelo(const QString &Arquivo);
