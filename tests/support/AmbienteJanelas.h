#pragma once

#include <QApplication>
#include <QByteArray>
#include <functional>
#include <gtest/gtest.h>

// One application object for every widget test of a test program, under the
// offscreen platform unless another is set. `AposCriar` runs once it exists.
template <class TAplicacaoTeste = QApplication>
class TAmbienteJanelas : public ::testing::Environment {
public:
    explicit TAmbienteJanelas(const char *Nome, std::function<void()> AposCriar = {})
        : FNome(Nome), FAposCriar(std::move(AposCriar))
    {
    }
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char *argv[] = {FNome.data(), nullptr};
        FAplicacao = new TAplicacaoTeste(argc, argv);
        if (FAposCriar)
            FAposCriar();
    }
    void TearDown() override
    {
        delete FAplicacao;
        FAplicacao = nullptr;
    }

private:
    QByteArray FNome;
    std::function<void()> FAposCriar;
    TAplicacaoTeste *FAplicacao = nullptr;
};

// Registers the environment for the whole test program.
template <class TAplicacaoTeste = QApplication>
const ::testing::Environment *RegistraAmbienteJanelas(const char *Nome, std::function<void()> AposCriar = {})
{
    return ::testing::AddGlobalTestEnvironment(new TAmbienteJanelas<TAplicacaoTeste>(Nome, std::move(AposCriar)));
}
