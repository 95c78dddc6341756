// Builds the whole declaration tree of the sample store and applies random
// cell edits through the change chain; builds it again through the store
// beside the program, and through a copy of that store with ten times the
// account rows (bench_arvore [sources [store]]).
#include "store/DataClassesCDS.h"
#include "store/Metadados.h"
#include "common/Tipos.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "model/cMetadadosPastaCDS.h"
#include "model/cPasta.h"
#include "table/TabelaDados.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Mede repeats its work this many times and keeps the fastest round, which is the one least
// disturbed by the rest of the machine.
constexpr int rodadas = 20;

// Times are in milliseconds. The struct also carries the tree out of Mede, so it can be moved but
// not copied.
struct TMedida {
    // The start value is far above a real time, so the first round replaces it through std::min.
    double melhorMontagem = 1e9, melhorCarga = 1e9;
    // The first round is kept apart because, over the file store, main reports its load as the one
    // that reads the tables from their files.
    double primeiraMontagem = 0, primeiraCarga = 0;
    // The tree of the last round, already loaded; main takes the one from the memory store and
    // edits its cells.
    std::unique_ptr<TArvore> arvore;
};

// Builds the tree and loads every folder, `rodadas` times.
TMedida Mede(const IMetadadosPasta &loja, TConfiguracaoSistema &config)
{
    TMedida m;
    std::unique_ptr<TArvore> &arvore = m.arvore;
    for (int r = 0; r < rodadas; ++r) {
        // Assigning the new tree destroys the one of the previous round. That happens before the
        // timer starts, so the teardown is not part of a figure.
        arvore = std::make_unique<TArvore>();
        arvore->SetMetadados(&loja);
        // The tree holds this as a plain pointer, so config has to outlive the tree that is handed
        // back in TMedida.
        arvore->ConfiguracaoSistema = &config;
        // Set before Inicializa, so the flag is already in place while the nodes are built and the
        // institution is inserted.
        arvore->ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
        QElapsedTimer t;
        t.start();
        arvore->Inicializa(2020, 1, QStringLiteral("M"));
        arvore->InicializaPastas();
        // Preparing the node falls inside the timed span. Ownership then passes to the tree, and
        // inst must not be used after the move.
        auto inst = std::make_unique<TNodo>();
        inst->SetTipo(TTipoNodo::tnInstituicao);
        inst->SetTexto(QStringLiteral("Autarquia"));
        inst->SetNum_Nive(2);
        arvore->InsereInstituicao(std::move(inst));
        // Nanoseconds to milliseconds: 2500000 ns gives 2.5 ms.
        const double montagem = t.nsecsElapsed() / 1e6;
        // Restarting sets the clock back to zero, so the load does not include the assembly. A
        // node for which GetPasta gives null is passed over in the loop.
        t.restart();
        for (int i = 0; i < arvore->Count(); ++i)
            if (TPasta *p = arvore->GetPasta(i))
                p->CarregaListasPlanilha();
        const double carga = t.nsecsElapsed() / 1e6;
        if (r == 0) {
            m.primeiraMontagem = montagem;
            m.primeiraCarga = carga;
        }
        m.melhorMontagem = std::min(m.melhorMontagem, montagem);
        m.melhorCarga = std::min(m.melhorCarga, carga);
    }
    return m;
}

// A copy of a table with every row repeated `vezes` times; the copies of a
// row take new codes in `codigos` (the same offset for a code and its parent)
// and, for an ordered table, come after the whole table's previous copy.
void Multiplica(TTabela &origem, const QString &arquivo, int vezes, const QStringList &codigos,
                const QString &ordem)
{
    // Copy v adds v times this to a code, so code 90032 becomes 30090032 in copy 3. Copies stay
    // apart as long as the source codes are below this value, and the largest offset used here, 9
    // * 10000000, still fits in 32 bits.
    constexpr qint64 deslocamento = 10000000;
    // With the filter off the walk below also meets rows that a current filter would hide.
    // Filtering is switched on again after the walk, whatever its state was on entry.
    origem.SetFiltered(false);
    TTabela copia(origem.Nome());
    // The fields are added in the order of the source, so column c means the same field in both
    // tables; the copying loop relies on that.
    for (int c = 0; c < origem.FieldCount(); ++c)
        copia.AddField(origem.FieldDef(c));
    copia.CreateDataSet();
    // The copies are the outer loop, so the whole table is written once before its next copy
    // starts. Copy 0 has offset 0 and reproduces the source values.
    for (int v = 0; v < vezes; ++v)
        for (origem.First(); !origem.Eof(); origem.Next()) {
            copia.Append();
            for (int c = 0; c < origem.FieldCount(); ++c) {
                TCampo de = origem.Field(c);
                // A null is not written as a value; the field stays as Append left it.
                if (de.IsNull())
                    continue;
                const QString &nome = origem.FieldDef(c).Nome;
                // A zero code is not shifted, so a row whose parent code is 0 keeps 0 in each copy
                // instead of pointing at a row that does not exist. The order column has no such
                // exception: order 31 becomes 20000031 in copy 2.
                if (codigos.contains(nome) && de.AsInteger() != 0)
                    copia.Field(c).SetInteger(de.AsInteger() + v * deslocamento);
                else if (nome == ordem)
                    copia.Field(c).SetInteger(de.AsInteger() + v * deslocamento);
                else
                    copia.Field(c).SetString(de.AsFileText());
            }
        }
    origem.SetFiltered(true);
    copia.SaveToFile(arquivo);
}

void Linha(const char *figura, double valor, const char *unidade, const char *alvo)
{
    std::printf("%-72s %10.3f %s   (target %s)\n", figura, valor, unidade, alvo);
}

}  // namespace

// Runs in three stages: the tree over rows in memory, whose result also serves the cell edits,
// then the same tree over the table files, then over the enlarged files. The last stage is
// compared with the second, so both go through the same store object.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Without an argument the sources are looked for relative to the path this file was compiled
    // from, while the store folder below is relative to the running program.
    const QString fontes = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../data/tabelas");
    const QString dirLoja = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                     : QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/") +
                                           NomePastaMetadados(2020);
    TMetadadosPastaMemoria loja;
    loja.CarregaFontes(fontes);

    TConfiguracaoSistema config(2020, 1, QStringLiteral("B"), QStringLiteral("M"));
    TMedida memoria = Mede(loja, config);
    const double melhorMontagem = memoria.melhorMontagem, melhorCarga = memoria.melhorCarga;
    // Declared after loja and config, so it is destroyed before them and its pointers stay valid
    // to the end.
    std::unique_ptr<TArvore> arvore = std::move(memoria.arvore);

    // Editable leaf cells of every spreadsheet.
    struct TCelulaAlvo {
        // Points into the tree, which owns the folder; the target list is usable only while that
        // tree lives.
        TPasta *pasta;
        int coluna, item;
    };
    std::vector<TCelulaAlvo> alvos;
    for (int i = 0; i < arvore->Count(); ++i) {
        TPasta *p = arvore->GetPasta(i);
        if (!p || !p->TemPlanilha())
            continue;
        // The row alone decides what is a target: 12 rows that are not read-only and 5 columns
        // give 60 cells.
        for (int k = 0; k < p->Itens.Count(); ++k)
            if (!p->LinhaSomenteLeitura(k))
                for (int c = 0; c < p->Colunas.Count(); ++c)
                    alvos.push_back({p, c, k});
    }
    // The fixed seed repeats the same values and the same choice of cells on each run, so the
    // figures of two runs can be compared.
    QRandomGenerator rnd(2020);
    constexpr int edicoes = 10000;
    // The texts are made beforehand, which keeps random numbers and formatting out of the timed
    // edits.
    std::vector<QString> valores;
    for (int e = 0; e < edicoes; ++e)
        valores.push_back(TMoeda::DeUnidades(rnd.bounded(1000000000)).Texto(4));
    std::vector<double> tempos(edicoes);
    QElapsedTimer t;
    for (int e = 0; e < edicoes; ++e) {
        // The cell is drawn before the timer starts. Cells are drawn with repetition, and the draw
        // needs at least one target.
        const TCelulaAlvo &a = alvos[rnd.bounded(int(alvos.size()))];
        t.start();
        a.pasta->SetItemValue(a.coluna, a.item, valores[e], true);
        // Nanoseconds to microseconds, the unit of the edit targets.
        tempos[e] = t.nsecsElapsed() / 1e3;
    }
    double soma = 0;
    for (double x : tempos)
        soma += x;
    const double media = soma / edicoes;
    // The percentile is read by position, so the times must be in ascending order. 10000 * 0.99 is
    // index 9900, which has 9900 times before it and 99 after it.
    std::sort(tempos.begin(), tempos.end());
    const double p99 = tempos[size_t(edicoes * 0.99)];

    std::printf("tree: %d nodes, %zu editable cells; best of %d runs\n", arvore->Count(), alvos.size(), rodadas);
    Linha("build the tree (fixed nodes, folders, one institution)", melhorMontagem, "ms", "<= 50 ms");
    Linha("load every folder's lists and grid (rows in memory)", melhorCarga, "ms", "<= 20 ms");
    Linha("cell edit with its chain, mean", media, "us", "<= 5 us");
    Linha("cell edit with its chain, 99th percentile", p99, "us", "<= 20 us");

    // The same tree through the store's tables.
    TControleMetadados controle(dirLoja);
    // The store is tested for the year and period before the data module is bound to it.
    controle.Testa(2020, 1, QStringLiteral("M"));
    TdtmClassesCDS dados;
    dados.SetControleMetadados(&controle);
    TMetadadosPastaCDS cds(dados);
    const TMedida daLoja = Mede(cds, config);
    Linha("through the store: build the tree", daLoja.melhorMontagem, "ms", "<= 50 ms");
    Linha("through the store: load every folder's lists and grid", daLoja.melhorCarga, "ms", "<= 20 ms");
    Linha("through the store, tables read from their files: load every folder", daLoja.primeiraCarga, "ms",
          "<= 20 ms plus the reading of the tables");

    // Ten times the account rows: the load grows with the rows, no faster.
    constexpr int vezes = 10;
    // Holds the enlarged table files and is deleted with them when main ends.
    QTemporaryDir temporaria;
    const QString itens = temporaria.filePath(QStringLiteral("ME_Pasta_Item.xml"));
    const QString nomes = temporaria.filePath(QStringLiteral("ME_Item.xml"));
    dados.cdsPastaItem.Open();
    dados.cdsItem.Open();
    // A code and its parent move by the same offset, so each copy keeps its own hierarchy: item 50
    // under 40 becomes 20000050 under 20000040.
    Multiplica(dados.cdsPastaItem, itens, vezes, {QStringLiteral("COD_ITEM"), QStringLiteral("COD_ITEM_PAI")},
               QStringLiteral("NUM_ORDE"));
    // The names take the same offsets as the account rows, so a shifted row still finds its name
    // under its new code.
    Multiplica(dados.cdsItem, nomes, vezes, {QStringLiteral("COD_ITEM")}, QString());
    // Both tables are closed before their file names change, so that the next opening reads the
    // enlarged files.
    dados.cdsPastaItem.Close();
    dados.cdsItem.Close();
    dados.cdsPastaItem.SetFileName(itens);
    dados.cdsItem.SetFileName(nomes);
    const TMedida dez = Mede(cds, config);
    Linha("through the store, 10x the account rows: load every folder", dez.melhorCarga, "ms", "linear growth");
    // A ratio of the best loads: 12 ms against 1.2 ms prints 10. Work that passed over all rows
    // for each row would grow by 10 * 10.
    Linha("growth of the load at 10x the rows (1x = 1)", dez.melhorCarga / daLoja.melhorCarga, "x",
          "about 10 x: linear; a pass per row would be about 100 x");
    return 0;
}
