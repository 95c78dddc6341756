// Builds the whole declaration tree of the sample store and applies random
// cell edits through the change chain; builds it again through the store
// beside the program (bench_arvore [sources [store]]).
#include "store/DataClassesCDS.h"
#include "store/Metadados.h"
#include "common/Tipos.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "model/cMetadadosPastaCDS.h"
#include "model/cPasta.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>
#include <vector>

namespace {

constexpr int rodadas = 20;

struct TMedida {
    double melhorMontagem = 1e9, melhorCarga = 1e9;
    double primeiraMontagem = 0, primeiraCarga = 0;
    std::unique_ptr<TArvore> arvore;
};

// Builds the tree and loads every folder, `rodadas` times.
TMedida Mede(const IMetadadosPasta &loja, TConfiguracaoSistema &config)
{
    TMedida m;
    std::unique_ptr<TArvore> &arvore = m.arvore;
    for (int r = 0; r < rodadas; ++r) {
        arvore = std::make_unique<TArvore>();
        arvore->SetMetadados(&loja);
        arvore->ConfiguracaoSistema = &config;
        arvore->ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
        QElapsedTimer t;
        t.start();
        arvore->Inicializa(2020, 1, QStringLiteral("M"));
        arvore->InicializaPastas();
        auto inst = std::make_unique<TNodo>();
        inst->SetTipo(TTipoNodo::tnInstituicao);
        inst->SetTexto(QStringLiteral("Autarquia"));
        inst->SetNum_Nive(2);
        arvore->InsereInstituicao(std::move(inst));
        const double montagem = t.nsecsElapsed() / 1e6;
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

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString fontes = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../data/tabelas");
    const QString dirLoja = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                     : QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/") +
                                           NomePastaMetadados(2020);
    TMetadadosPastaMemoria loja;
    loja.CarregaFontes(fontes);

    TConfiguracaoSistema config(2020, 1, QStringLiteral("B"), QStringLiteral("M"));
    TMedida memoria = Mede(loja, config);
    const double melhorMontagem = memoria.melhorMontagem, melhorCarga = memoria.melhorCarga;
    std::unique_ptr<TArvore> arvore = std::move(memoria.arvore);

    // Editable leaf cells of every spreadsheet.
    struct TCelulaAlvo {
        TPasta *pasta;
        int coluna, item;
    };
    std::vector<TCelulaAlvo> alvos;
    for (int i = 0; i < arvore->Count(); ++i) {
        TPasta *p = arvore->GetPasta(i);
        if (!p || !p->TemPlanilha())
            continue;
        for (int k = 0; k < p->Itens.Count(); ++k)
            if (!p->LinhaSomenteLeitura(k))
                for (int c = 0; c < p->Colunas.Count(); ++c)
                    alvos.push_back({p, c, k});
    }
    QRandomGenerator rnd(2020);
    constexpr int edicoes = 10000;
    std::vector<QString> valores;
    for (int e = 0; e < edicoes; ++e)
        valores.push_back(TMoeda::DeUnidades(rnd.bounded(1000000000)).Texto(4));
    QElapsedTimer t;
    t.start();
    for (int e = 0; e < edicoes; ++e) {
        const TCelulaAlvo &a = alvos[rnd.bounded(int(alvos.size()))];
        a.pasta->SetItemValue(a.coluna, a.item, valores[e], true);
    }
    const double porEdicao = t.nsecsElapsed() / 1e3 / edicoes;

    std::printf("tree: %d nodes, %zu editable cells\n", arvore->Count(), alvos.size());
    std::printf("build the tree (fixed nodes, folders, one institution): %.3f ms (best of %d; target <= 50 ms)\n",
                melhorMontagem, rodadas);
    std::printf("load every folder's lists and grid: %.3f ms (best of %d)\n", melhorCarga, rodadas);
    std::printf("cell edit with its chain: %.2f us per edit over %d edits (target <= 50 us)\n", porEdicao, edicoes);

    // The same tree through the store's tables.
    TControleMetadados controle(dirLoja);
    controle.Testa(2020, 1, QStringLiteral("M"));
    TdtmClassesCDS dados;
    dados.SetControleMetadados(&controle);
    TMetadadosPastaCDS cds(dados);
    const TMedida daLoja = Mede(cds, config);
    std::printf("through the store: build the tree: %.3f ms (best of %d; target <= 50 ms)\n", daLoja.melhorMontagem,
                rodadas);
    std::printf("through the store: load every folder's lists and grid: %.3f ms (best of %d)\n", daLoja.melhorCarga,
                rodadas);
    std::printf("through the store, first time (tables read from their files): build %.3f ms, load %.3f ms\n",
                daLoja.primeiraMontagem, daLoja.primeiraCarga);
    return 0;
}
