/*
 * Registers the window-test environment during static initialisation, before main runs.
 */
#include "support/AmbienteJanelas.h"

namespace {
[[maybe_unused]] const ::testing::Environment *const Registro = RegistraAmbienteJanelas("orvak_files_ui_tests");
}  // namespace
