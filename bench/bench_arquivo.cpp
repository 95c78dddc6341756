// Save and open of the fully filled sample declaration, and the open against
// `xmllint --noout` on the same file, the two run in turn; each figure on its
// own line with its target.
#include "files/ControleArquivoDeclaracao.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "model/cRemuneracaoProfissional.h"
#include "Medicao.h"
#include "support/declaracao/DeclaracaoAmostra.h"
#include "validation/UClsControleLeituraCriticas.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// An odd count gives the median a true middle value: of 15 sorted figures, Mediana takes index 7.
constexpr int Rodadas = 15;


// An empty declaration of the sample's year and period, ready to be opened into.
struct TDestino {
    explicit TDestino(TDeclaracaoAmostra &a) : Central(&Arvore)
    {
        // The configuration and metadata are borrowed by pointer, so the sample must outlive every
        // TDestino made from it.
        Arvore.ConfiguracaoSistema = &a.Configuracao;
        Arvore.SetMetadados(&a.Metadados);
        Arvore.ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
        Arvore.Inicializa(2020, a.Configuracao.AnoPeriodo->Periodo(), QStringLiteral("M"));
        Arvore.InicializaPastas();
        Dados.Limpa();
        // Controle receives the addresses of this object's own members, so a TDestino must stay
        // where it was built.
        Controle = std::make_unique<TControleArquivoDeclaracao>(
            a.Configuracao, TFontesDeclaracao{&Arvore, &Dados, &Central, &Lidas});
    }
    // The order of these members matters: Arvore is built before Central, which takes its address,
    // and Controle is destroyed before the members it points to.
    TArvore Arvore;
    TDadosDeclaracao Dados;
    TCentralDados Central;
    TClsControleLeituraCriticas Lidas;
    std::unique_ptr<TControleArquivoDeclaracao> Controle;
};

}  // namespace

int main()
{
    TDeclaracaoAmostra amostra;
    amostra.Configuracao.VersaoSistema = QStringLiteral("2.0.0.25");
    TDadosDeclaracao dados;
    dados.Limpa();
    dados.DadosGerais.SetUF({QString::number(TDeclaracaoAmostra::Cod_UF), QStringLiteral("São Paulo")});
    dados.DadosGerais.SetMunicipio({QString::number(TDeclaracaoAmostra::Cod_Muni), QStringLiteral("Bragança Paulista")});
    // Fills the education statement from the sample's tree before the first save, outside any
    // timing.
    dados.DemonstrativoFuncaoEducacao.CalculaDemonstrativoFuncaoEducacao(amostra.Arvore);
    TCentralDados central(&amostra.Arvore);
    TClsControleLeituraCriticas lidas;
    TValorIndicadores indicadores;
    TControleArquivoDeclaracao controle(amostra.Configuracao, {&amostra.Arvore, &dados, &central, &lidas});

    // Removes the folder and the saved file when main ends.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("M350760_2020_6.xml"));
    // An untimed save first: it gives the size to print, and the timed saves all write over an
    // existing file.
    controle.SalvaArquivo(arquivo, indicadores);
    std::printf("arquivo: %lld bytes\n", static_cast<long long>(QFile(arquivo).size()));

    std::vector<double> salvar;
    for (int i = 0; i < Rodadas; ++i)
        salvar.push_back(Segundos([&] { controle.SalvaArquivo(arquivo, indicadores); }));

    // Our open (A) and xmllint (B) in turn, A B A B ...
    bool temXmllint = true;
    std::vector<double> abrir, xmllint, razoes;
    for (int i = 0; i < Rodadas; ++i) {
        // A fresh, empty destination for each round, built outside the timed call so that its
        // setup does not count as opening time.
        TDestino destino(amostra);
        // The figure covers the validity check and the open together.
        abrir.push_back(Segundos([&] {
            if (!destino.Controle->ArquivoValido(arquivo, destino.Arvore.ConfiguracaoDeclaracao(), false) ||
                !destino.Controle->AbreArquivo(arquivo))
                std::fprintf(stderr, "o arquivo não abriu\n");
        }));
        // Includes starting the process, not just the parsing.
        xmllint.push_back(Segundos([&] {
            QProcess p;
            p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), arquivo});
            // A tool that cannot start also ends up here; one failed round is enough to drop the
            // xmllint figures from the report.
            if (!p.waitForFinished(60000) || p.exitCode() != 0)
                temXmllint = false;
        }));
        // Each ratio pairs two neighbouring runs, so a slow spell of the machine tends to affect
        // both sides. The median of these differs from the ratio of medians: 10/5, 12/4 and 20/8
        // give 2.5, whereas 12/5 gives 2.4.
        razoes.push_back(abrir.back() / xmllint.back());
    }
    // Segundos returns seconds, hence the factor 1000; the targets are only printed and do not
    // affect the exit code.
    std::printf("salvar a declaração preenchida: %.2f ms (meta <= 15 ms)\n", Mediana(salvar) * 1000);
    std::printf("abrir a declaração preenchida: %.2f ms (meta <= 15 ms)\n", Mediana(abrir) * 1000);
    if (temXmllint) {
        std::printf("xmllint --noout no mesmo arquivo: %.2f ms\n", Mediana(xmllint) * 1000);
        std::printf("abrir / xmllint (mediana das razões): %.2f (meta <= 3)\n", Mediana(razoes));
    } else {
        std::printf("xmllint indisponível: razão não medida (meta <= 3)\n");
    }
    return 0;
}
