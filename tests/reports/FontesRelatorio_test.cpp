#include "reports/FontesRelatorio.h"

#include "common/Excecoes.h"
#include "support/Mensagens.h"

#include <QFontDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Without the fonts the reports refuse with a message naming the package,
// never falling back to whatever the machine has.
TEST(FontesRelatorio, SemAsFontesUmErroClaro)
{
    QTemporaryDir vazia;
    const QString m = MensagemDe([&] { CarregaFontesDe({vazia.path()}); });
    EXPECT_TRUE(m.contains(QStringLiteral("fonts-liberation2"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("LiberationSans-Regular.ttf"))) << m.toStdString();

    CarregaFontesRelatorio();
    EXPECT_TRUE(QFontDatabase::families().contains(FamiliaSans()));
    EXPECT_TRUE(QFontDatabase::families().contains(FamiliaSerif()));
}
