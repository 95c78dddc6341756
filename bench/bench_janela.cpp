// The main window: start-up to the start dialog over the store beside the
// program, and the open of the fully filled sample declaration into the
// window; each figure on its own line with its target.
#include "app/Principal.h"
#include "app/SelecaoAcao.h"
#include "common/Interacao.h"
#include "common/Log.h"
#include "common/ui/Protecao.h"
#include "files/ControleArquivoDeclaracao.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "model/cRemuneracaoProfissional.h"
#include "model/ui/frmDemonstrativoFuncaoEducacao.h"
#include "Medicao.h"
#include "support/declaracao/DeclaracaoAmostra.h"
#include "validation/UClsControleLeituraCriticas.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
// An odd and small count, since each round builds or fills a whole window.
constexpr int Rodadas = 7;


// Puts a window in a state where it can run unattended: notices are off, the version check is
// replaced by a function that does nothing, and the warning of the function statement form is
// inactive. It is called before ConfiguraSistema, so the data folder is known when the
// configuration starts.
void Prepara(TfrmOrvak &j, const QString &dados)
{
    j.PastaArquivos = dados;
    j.MostraAvisos = false;
    j.VerificaVersao = [] {};
    j.frmDemonstrativoFuncaoEducacao()->MensagemAviso().Ativa = false;
}
}  // namespace

// Measures the start-up with a new window per round, then keeps one window for the rest. That
// window is configured before the sample is saved, because the sample takes its system version
// from it and the file goes to its folder.
int main(int argc, char *argv[])
{
    // Comes before the application object, since Qt chooses its platform plugin when that object
    // is constructed.
    PlataformaSemTela();
    TAplicacao app(argc, argv);
    QTemporaryDir tmp;
    // The closing slash is needed because file names are appended to folder names directly.
    const QString dados = tmp.path() + u'/';
    // Needs the application object, which supplies the program folder. cleanPath resolves the ".."
    // and drops a closing slash, so one is added again.
    DefineDiretorioPrograma(QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")) + u'/', dados);
    TInteracaoGravada interacao;
    // Declared after the recorder it refers to, so it is destroyed first and does not outlive it.
    TInteracaoInstalada instalada(interacao);

    std::vector<double> inicio;
    for (int r = 0; r < Rodadas; ++r)
        inicio.push_back(Segundos([&] {
            // The window and the dialog live inside the timed function, so their destruction
            // counts as well as their construction.
            TfrmOrvak j;
            Prepara(j, dados);
            j.ConfiguraSistema();
            j.MostraAvisoAberturaSistema();
            TfrmSelecaoAcao d(j.DirArquivosXML(), false, 2020, &j);
        }));
    std::printf("inicio ate o dialogo inicial: %.1f ms (meta <= 1000 ms)\n", Mediana(inicio) * 1000);

    // The fully filled sample, saved as the window's version writes it.
    TfrmOrvak janela;
    Prepara(janela, dados);
    janela.ConfiguraSistema();
    TDeclaracaoAmostra amostra;
    amostra.Configuracao.VersaoSistema = janela.ConfiguracaoSistema().VersaoSistema;
    TDadosDeclaracao d;
    d.Limpa();
    // The state and municipality carry the codes of the sample, so the general data written to the
    // file agrees with the tree.
    d.DadosGerais.SetUF({QString::number(TDeclaracaoAmostra::Cod_UF), QStringLiteral("São Paulo")});
    d.DadosGerais.SetMunicipio({QString::number(TDeclaracaoAmostra::Cod_Muni), QStringLiteral("Bragança Paulista")});
    TCentralDados central(&amostra.Arvore);
    TClsControleLeituraCriticas lidas;
    TControleArquivoDeclaracao controle(amostra.Configuracao, {&amostra.Arvore, &d, &central, &lidas});
    const QString arquivo = janela.DirArquivosXML() + QStringLiteral("M350760_2020_6.xml");
    // Saved once and not timed, with indicators left at their default values.
    controle.SalvaArquivo(arquivo, TValorIndicadores{});

    std::vector<double> configura;
    // Measured on the window that is already configured, to show how much of the opening below
    // this step accounts for.
    for (int r = 0; r < Rodadas; ++r)
        configura.push_back(Segundos([&] { janela.ConfiguraSistema(); }));
    std::printf("configuracao do sistema (parte da abertura): %.1f ms\n", Mediana(configura) * 1000);

    std::vector<double> abrir;
    for (int r = 0; r < Rodadas; ++r) {
        bool ok = false;
        abrir.push_back(Segundos([&] { ok = janela.AbreDeclaracao(arquivo); }));
        if (!ok) {
            // The recorded messages are printed, because a failed opening shows nothing on a
            // screen here.
            std::printf("a abertura falhou: %s\n", qPrintable(interacao.Textos().join(u'|')));
            return 1;
        }
        // Clears the changed mark outside the timed part, so the next round does not start from a
        // declaration with unsaved changes.
        janela.Arvore()->SetDataChanged(false);
    }
    std::printf("abertura da declaracao completa na janela: %.1f ms (meta <= 300 ms)\n", Mediana(abrir) * 1000);
    return 0;
}
