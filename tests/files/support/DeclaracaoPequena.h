#pragma once

#include "common/Tipos.h"
#include "files/ControleArquivoDeclaracao.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "model/cRemuneracaoProfissional.h"
#include "validation/UClsControleLeituraCriticas.h"

#include <QByteArray>
#include <memory>

// A declaration of the first bimester of 2020 with every kind of part of the
// declaration file: revenue, nested expense, complementary and marked
// folders of the direct administration, a consolidated folder, one
// institution with its folder, the statement with a typed row, the
// responsibility statement, staff pay, read marks, suppressed rules and the
// 46 indicators, on a small folder store.
class TDeclaracaoPequena {
public:
    // An empty declaration (entity named, nothing filled) when not Preenchida.
    explicit TDeclaracaoPequena(bool Preenchida = true, int Periodo = 1);
    TDeclaracaoPequena(const TDeclaracaoPequena &) = delete;
    TDeclaracaoPequena &operator=(const TDeclaracaoPequena &) = delete;

    TMetadadosPastaMemoria Metadados;
    TConfiguracaoSistema Configuracao;
    TArvore Arvore;
    TDadosDeclaracao Dados;
    TCentralDados CentralDados{&Arvore};
    TClsControleLeituraCriticas LeituraCriticas;
    TValorIndicadores Indicadores;

    TFontesDeclaracao Fontes();
    // A controller with the clock at 15/03/2020 and an unknown system.
    std::unique_ptr<TControleArquivoDeclaracao> Controle();
    // The file the declaration gives now, in memory.
    QByteArray Arquivo();

    // What the header takes from the last verification and the entity's
    // reference data, not from a file: the counts and two suppressed rules.
    void PreencheVerificacao();

private:
    void Preenche();
};
