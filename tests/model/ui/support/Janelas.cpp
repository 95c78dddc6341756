#include "common/Interacao.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
// One application object for every frame test; messages are recorded by the
// tests, never shown.
class TAmbienteFrames : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "orvak_model_ui_tests";
        static char *argv[] = {nome, nullptr};
        FAplicacao = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete FAplicacao;
        FAplicacao = nullptr;
    }

private:
    QApplication *FAplicacao = nullptr;
};

[[maybe_unused]] const ::testing::Environment *const Registro =
    ::testing::AddGlobalTestEnvironment(new TAmbienteFrames);
}  // namespace
