/*
 * Gives municipal check tests a controller already bound to an empty tree. The folder metadata and
 * the rule file are built once and shared, while the controller and the central data are rebuilt
 * by each preparation. A preparation sets up the tree first, then the computed values and central
 * data that depend on it, and runs the controller last. Tests then fill in data and call the
 * checks themselves.
 */
#pragma once

#include "validation/ControleCriticas_Mun.h"

#include "common/Tipos.h"
#include "common/Utils.h"
#include "computed/ValoresCalculados.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "model/cRemuneracaoProfissional.h"
#include "table/FonteTabela.h"
#include "table/TabelaDados.h"
#include "validation/UClsControleLeituraCriticas.h"

#include "support/declaracao/ArvoreTeste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The sample store's folders and rule table, read once per test program.
struct TLojaRegras {
    TMetadadosPastaMemoria pastas;
    // The directory lives as long as the static instance, so the rule file stays readable for
    // every fixture that loads it.
    QTemporaryDir dir;
    QString regras;
    TLojaRegras()
    {
        pastas.CarregaFontes(ArvoreTeste::PastaFontes());
        regras = dir.filePath(QStringLiteral("ME_Criticas_Teste.xml"));
        LeFonteTabela(ArvoreTeste::PastaFontes() + QStringLiteral("/ME_Criticas_Teste.tsv"))->SaveToFile(regras);
    }
    static TLojaRegras &Instancia()
    {
        static TLojaRegras loja;
        return loja;
    }
};

// An empty tree of the sample store for municipality 350760, the municipal
// checks bound to it and the entry frames' data. The computed values are the
// fixture's choice (none by default).
struct TChecagemArvore : ::testing::Test {
    TConfiguracaoSistema config{2020, 1, QStringLiteral("B"), QStringLiteral("M")};
    TClsControleLeituraCriticas marcas;
    std::unique_ptr<TControleCriticas_Mun> controle;
    TDadosDeclaracao dados;
    TArvore arvore;
    std::unique_ptr<TValoresCalculados> valores;
    std::unique_ptr<TCentralDados> central;

    void SetUp() override { Prepara(1); }
    // The flag is global, so a test that sets it would otherwise change the tests that run after
    // it.
    void TearDown() override { DeclaracaoIndisponibilidade = false; }
    virtual std::unique_ptr<TValoresCalculados> CriaValores() { return nullptr; }
    void Prepara(int periodo)
    {
        DeclaracaoIndisponibilidade = false;
        // Assigned in place: the tree and the controller keep the address of this member, so a
        // test can call Prepara again with another period.
        config = TConfiguracaoSistema{2020, periodo, QStringLiteral("B"), QStringLiteral("M")};
        arvore.ConfiguracaoSistema = &config;
        arvore.SetMetadados(&TLojaRegras::Instancia().pastas);
        arvore.Inicializa(2020, periodo, QStringLiteral("M"));
        arvore.InicializaPastas();
        arvore.ConfiguracaoDeclaracao().EnteFederado->Cod_UF = 35;
        arvore.ConfiguracaoDeclaracao().EnteFederado->Cod_Muni = 350760;
        // Called once the tree is initialised and its entity codes are set, so an override can
        // build its values from the tree.
        valores = CriaValores();
        central = std::make_unique<TCentralDados>(&arvore);
        // A new controller for each preparation keeps findings of an earlier one from carrying
        // over.
        controle = std::make_unique<TControleCriticas_Mun>();
        controle->ConfiguracaoSistema = &config;
        controle->ControleLeituraCriticas = &marcas;
        controle->DadosDeclaracao = &dados;
        controle->CentralDados = central.get();
        controle->CarregaTestesCriticas(TLojaRegras::Instancia().regras);
        controle->Execute(&arvore, valores.get());  // binds the tree; findings are made by the tests
    }
    TDadosEnteFederado &Ente() { return *arvore.ConfiguracaoDeclaracao().EnteFederado->Dados; }
};
