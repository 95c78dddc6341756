#include "support/AmbienteJanelas.h"
#include "common/Interacao.h"

namespace {
// Messages are recorded by the tests, never shown.
[[maybe_unused]] const ::testing::Environment *const Registro = RegistraAmbienteJanelas("orvak_model_ui_tests");
}  // namespace
