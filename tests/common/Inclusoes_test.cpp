// The common units include one another downwards only: no unit reaches
// itself through its header's or source's includes.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Unit -> the units of the same folder its header and source include.
QMap<QString, QSet<QString>> Inclusoes(const QString &pasta, const QString &prefixo)
{
    // MultilineOption lets ^ match at the start of each line, not just of the text. The capture
    // drops ".h", so "common/Log.h" yields "common/Log"; includes in angle brackets do not match.
    static const QRegularExpression inclusao(QStringLiteral(R"(^\s*#\s*include\s*"([^"]+)\.h")"),
                                             QRegularExpression::MultilineOption);
    QMap<QString, QSet<QString>> grafo;
    const QFileInfoList arquivos = QDir(pasta).entryInfoList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files);
    for (const QFileInfo &a : arquivos) {
        // Log.h and Log.cpp both give "Log", so a unit's header and source feed one node.
        const QString unidade = a.completeBaseName();
        QFile f(a.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString texto = QString::fromUtf8(f.readAll());
        // Taking the reference creates the entry even when the unit includes nothing, so
        // contains() tells whether a unit was read.
        QSet<QString> &destinos = grafo[unidade];
        for (auto m = inclusao.globalMatch(texto); m.hasNext();) {
            const QString nome = m.next().captured(1);
            // With the prefix "common/", "common/Log" becomes "Log" and "common/sub/X" is dropped.
            // A source including its own header is left out, or it would count as a circle of one.
            if (nome.startsWith(prefixo) && !nome.mid(prefixo.size()).contains(u'/') && nome.mid(prefixo.size()) != unidade)
                destinos.insert(nome.mid(prefixo.size()));
        }
    }
    return grafo;
}

// The first circle found, as "A -> B -> A", or empty.
QString Circulo(const QMap<QString, QSet<QString>> &grafo)
{
    // Aberto marks a unit on the current path, Fechado one whose includes are explored without a
    // circle.
    enum Estado { Novo, Aberto, Fechado };
    QMap<QString, Estado> estado;
    QStringList caminho;
    QString achado;
    std::function<void(const QString &)> visita = [&](const QString &u) {
        estado[u] = Aberto;
        caminho << u;
        QStringList destinos = grafo.value(u).values();
        // QSet has no fixed order; sorting makes the same graph report the same circle.
        destinos.sort();
        for (const QString &v : destinos) {
            if (!achado.isEmpty())
                return;
            if (estado.value(v, Novo) == Aberto) {
                // The path is cut at the first sight of v: X, A, B meeting A again gives "A -> B
                // -> A", without X.
                achado = caminho.mid(caminho.indexOf(v)).join(QStringLiteral(" -> ")) + QStringLiteral(" -> ") + v;
                return;
            }
            if (estado.value(v, Novo) == Novo)
                visita(v);
        }
        caminho.removeLast();
        estado[u] = Fechado;
    };
    for (auto it = grafo.cbegin(); it != grafo.cend() && achado.isEmpty(); ++it)
        if (estado.value(it.key(), Novo) == Novo)
            visita(it.key());
    return achado;
}

}  // namespace

TEST(Inclusoes, DetectaUmCirculo)
{
    QMap<QString, QSet<QString>> g;
    g[u"A"_qs] = {u"B"_qs};
    g[u"B"_qs] = {u"C"_qs};
    g[u"C"_qs] = {u"A"_qs};
    EXPECT_EQ(Circulo(g), "A -> B -> C -> A");
    g[u"C"_qs] = {};
    EXPECT_EQ(Circulo(g), "");
}

TEST(Inclusoes, UnidadesComunsSemCirculos)
{
    const auto grafo = Inclusoes(QStringLiteral(ORVAK_SOURCE_DIR "/common"), QStringLiteral("common/"));
    // An empty graph has no circles, so a wrong folder would pass without these two checks.
    ASSERT_TRUE(grafo.contains(u"Log"_qs));
    ASSERT_TRUE(grafo.contains(u"Sistema"_qs));
    EXPECT_EQ(Circulo(grafo), "");
}
