#include "common/ui/Protecao.h"

#include "common/Interacao.h"
#include "common/ui/CaixaMensagem.h"
#include "Aplicacao.h"

#include "support/AmbienteJanelas.h"

bool GJanelasInstaladas = false;

namespace {
// The application installs the program's boxes; tests record instead, so
// that a box nobody answers never blocks a run.
[[maybe_unused]] const ::testing::Environment *const Registro =
    RegistraAmbienteJanelas<TAplicacao>("orvak_common_ui_tests", [] {
        GJanelasInstaladas = dynamic_cast<TInteracaoJanelas *>(&InteracaoUsuario()) != nullptr;
        DefineInteracaoUsuario(nullptr);
    });
}  // namespace
