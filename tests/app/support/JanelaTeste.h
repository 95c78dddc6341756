#pragma once

#include "app/Principal.h"
#include "common/Interacao.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Writes a file whole.
void Grava(const QString &arquivo, const QByteArray &conteudo);
// A declaration file with only its header.
QByteArray Cabecalho(const QString &uf, const QString &muni, int codMuni, int ano, int periodo, const QString &texto);

// The main window over the store beside the program, the declarations in a
// temporary folder, questions answered by a script.
class JanelaPrincipal : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void Nova(TTipoDeclaracao tipo = TTipoDeclaracao::tdDeclaracaoDados);

    QTemporaryDir FDados;
    TInteracaoGravada Interacao;
    TInteracaoInstalada Instalada{Interacao};
    std::unique_ptr<TfrmOrvak> Janela;
};
