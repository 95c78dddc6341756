// No two units of the model include each other, directly or round a circle.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Unit name -> the units of the same folder its header and source include.
QHash<QString, QSet<QString>> Inclusoes(const QString &pasta)
{
    // The capture drops the .h, so an included header and a unit name compare directly.
    static const QRegularExpression inclusao(QStringLiteral(R"(^\s*#\s*include\s*"([^"]+)\.h")"),
                                             QRegularExpression::MultilineOption);
    const QDir dir(QStringLiteral(ORVAK_SOURCE_DIR "/") + pasta);
    QHash<QString, QSet<QString>> r;
    for (const QFileInfo &arquivo : dir.entryInfoList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files)) {
        QFile f(arquivo.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString unidade = arquivo.completeBaseName();
        // The header and source share one base name and so add to one set. The entry is made even
        // when nothing is included, which keeps the graph's size equal to the number of units
        // read.
        QSet<QString> &destinos = r[unidade];
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = inclusao.globalMatch(texto); m.hasNext();) {
            const QString nome = m.next().captured(1);
            // Keeps only direct members of the folder and drops a source's include of its own
            // header, which would otherwise be a circle of one.
            if (nome.startsWith(pasta + u'/') && nome.count(u'/') == 1 && nome.mid(pasta.size() + 1) != unidade)
                destinos.insert(nome.mid(pasta.size() + 1));
        }
    }
    return r;
}

// A circle of units, empty when there is none.
QStringList Circulo(const QHash<QString, QSet<QString>> &grafo)
{
    // A unit not yet seen has no entry, and value() then gives 0.
    QHash<QString, int> estado;  // 1 being visited, 2 done
    QStringList caminho;
    std::function<bool(const QString &)> visita = [&](const QString &u) {
        estado[u] = 1;
        caminho << u;
        QStringList destinos(grafo.value(u).cbegin(), grafo.value(u).cend());
        // Hash order can change between runs; sorting makes the reported circle the same each
        // time.
        destinos.sort();
        for (const QString &v : destinos) {
            // A target still being visited lies on the current path, so this edge closes a circle.
            // It is added again to end the path where the circle began.
            if (estado.value(v) == 1) {
                caminho << v;
                return true;
            }
            if (estado.value(v) == 0 && visita(v))
                return true;
        }
        caminho.removeLast();
        // Done units are not entered again, so shared targets cost one visit each.
        estado[u] = 2;
        return false;
    };
    QStringList unidades = grafo.keys();
    unidades.sort();
    // Cuts off the way into the circle: a path x a b c a becomes a b c a, from the first place of
    // its last unit.
    for (const QString &u : unidades)
        if (estado.value(u) == 0 && visita(u))
            return caminho.mid(caminho.indexOf(caminho.last()));
    return {};
}

}  // namespace

TEST(CirculosInclusao, NoModelUnitIncludesItselfRoundACircle)
{
    const auto grafo = Inclusoes(QStringLiteral("model"));
    // This and the known edge below prove that files were found and includes parsed; an empty
    // graph would have no circle either.
    ASSERT_GT(grafo.size(), 10);
    EXPECT_TRUE(grafo.value(QStringLiteral("cModeloArvore")).contains(QStringLiteral("cArvore")));
    const QStringList circulo = Circulo(grafo);
    EXPECT_TRUE(circulo.isEmpty()) << circulo.join(QStringLiteral(" -> ")).toStdString();

    // the check itself finds a circle of three
    const QHash<QString, QSet<QString>> tres = {
        {QStringLiteral("a"), {QStringLiteral("b")}},
        {QStringLiteral("b"), {QStringLiteral("c")}},
        {QStringLiteral("c"), {QStringLiteral("a")}},
    };
    EXPECT_EQ(Circulo(tres).join(u' ').toStdString(), "a b c a");
}
