/*
 * Gives the test program one QGuiApplication, created before the first test runs and deleted after
 * the last, through a global googletest environment registered during static initialization.
 */
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {
// Painting and laying out text need a GUI application; one serves every test.
class TAmbienteGui : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt keeps references to argc and argv for the application's whole life, so they must be
        // static.
        static int argc = 1;
        static char nome[] = "orvak_reports_tests";
        static char *argv[] = {nome, nullptr};
        if (!QCoreApplication::instance())
            FAplicacao = new QGuiApplication(argc, argv);
    }
    void TearDown() override
    {
        delete FAplicacao;
        FAplicacao = nullptr;
    }

private:
    QGuiApplication *FAplicacao = nullptr;
};

[[maybe_unused]] const ::testing::Environment *const Registro =
    ::testing::AddGlobalTestEnvironment(new TAmbienteGui);
}  // namespace
