/*
 * Gives the widget tests one application object, created before the first test and deleted after
 * the last through a global test environment.
 */
#include "common/Interacao.h"
#include "common/ui/Protecao.h"

#include <gtest/gtest.h>

namespace {
// One application object for every widget test; the boxes are recorded.
class TAmbienteJanelas : public ::testing::Environment {
public:
    void SetUp() override
    {
        // A platform chosen by the caller is kept; otherwise no display is needed.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to these arguments, so they must outlive SetUp.
        static int argc = 1;
        static char nome[] = "orvak_model_ui_tests";
        static char *argv[] = {nome, nullptr};
        FAplicacao = new TAplicacao(argc, argv);
        DefineInteracaoUsuario(nullptr);
    }
    void TearDown() override
    {
        delete FAplicacao;
        FAplicacao = nullptr;
    }

private:
    TAplicacao *FAplicacao = nullptr;
};

[[maybe_unused]] const ::testing::Environment *const Registro =
    ::testing::AddGlobalTestEnvironment(new TAmbienteJanelas);
}  // namespace
