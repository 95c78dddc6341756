// The logic libraries run headless: no header or source outside a ui/ folder
// (and the application) includes a header of Qt's widget or print modules.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Reads the sources as text, so a forbidden include is found even when the code would compile and
// link.
TEST(CamadasLogicas, NoWidgetHeaderOutsideUiFolders)
{
    const QString cabecalhos = QLibraryInfo::path(QLibraryInfo::HeadersPath);
    const QStringList modulosWidgets = {QStringLiteral("QtWidgets"), QStringLiteral("QtPrintSupport")};
    // Without this header in place the lookup of bare names below would find nothing, and the test
    // would pass without checking them.
    ASSERT_TRUE(QFileInfo::exists(cabecalhos + QStringLiteral("/QtWidgets/QWidget")));
    // A name is a widget header if it carries the module, as in QtWidgets/QWidget, or is found in
    // the module's folder, as a bare QWidget is.
    auto ehWidget = [&](const QString &nome) {
        for (const QString &m : modulosWidgets) {
            if (nome.startsWith(m + u'/') || nome == m)
                return true;
            if (QFileInfo::exists(cabecalhos + u'/' + m + u'/' + nome))
                return true;
        }
        return false;
    };
    // MultilineOption lets ^ match at the start of each line, not only of the text. The capture is
    // the name without its quotes or angle brackets.
    static const QRegularExpression inclusao(QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"),
                                             QRegularExpression::MultilineOption);
    // Counts the files read, so that a wrong source path, which yields no files, fails the test at
    // the end.
    int lidos = 0;
    QStringList achados;
    for (const char *pasta : {"common", "package", "table", "store", "model", "computed", "validation", "files", "reports"}) {
        QDirIterator it(QStringLiteral(ORVAK_SOURCE_DIR "/") + QString::fromLatin1(pasta),
                        {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString arquivo = it.next();
            // the checkout's own path may hold a "ui" folder: look only inside it
            if (QDir(QStringLiteral(ORVAK_SOURCE_DIR)).relativeFilePath(arquivo).contains(QStringLiteral("/ui/")))
                continue;
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
            ++lidos;
            const QString texto = QString::fromUtf8(f.readAll());
            for (auto m = inclusao.globalMatch(texto); m.hasNext();) {
                const QString nome = m.next().captured(1);
                // Offenders are collected rather than failing at once, so one run lists them all.
                if (ehWidget(nome))
                    achados << arquivo + QStringLiteral(": ") + nome;
            }
        }
    }
    EXPECT_GT(lidos, 10);
    EXPECT_TRUE(achados.isEmpty()) << achados.join(u'\n').toStdString();
}
