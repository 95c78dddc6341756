#include "common/ui/Protecao.h"

#include "common/Interacao.h"
#include "common/ui/CaixaMensagem.h"
#include "Aplicacao.h"

#include <gtest/gtest.h>

bool GJanelasInstaladas = false;

namespace {
// One application object for every widget test.
class TAmbienteJanelas : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "orvak_common_ui_tests";
        static char *argv[] = {nome, nullptr};
        FAplicacao = new TAplicacao(argc, argv);
        // the application installs the program's boxes; tests record instead,
        // so that a box nobody answers never blocks a run
        GJanelasInstaladas = dynamic_cast<TInteracaoJanelas *>(&InteracaoUsuario()) != nullptr;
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
