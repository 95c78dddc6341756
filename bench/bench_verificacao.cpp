// The main window's verification and transmission road over the fully filled
// sample declaration: from the "Verificar Dados" action to the findings on
// screen, and the whole road of "Transmitir dados" (verification, save,
// counts, package, both PDFs) up to the wizard, then the two requests to a
// loopback collecting server; each figure on its own line with its target.
#include "app/Principal.h"
#include "common/Interacao.h"
#include "common/Log.h"
#include "common/ui/Protecao.h"
#include "files/ControleArquivoDeclaracao.h"
#include "files/OrvakNet.h"
#include "files/ui/frmOrvakNet.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "model/cRemuneracaoProfissional.h"
#include "model/ui/frmDemonstrativoFuncaoEducacao.h"
#include "Medicao.h"
#include "support/LojaTeste.h"
#include "support/ServidorUpload.h"
#include "support/declaracao/DeclaracaoAmostra.h"
#include "computed/Valores_Calculados_Mun.h"
#include "validation/UClsControleLeituraCriticas.h"
#include "validation/ui/Criticas.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {
constexpr int Rodadas = 9;

// Notes when the results dialog shows and closes it at once.
class TFechaCriticas : public QObject {
public:
    QElapsedTimer Relogio;
    double Mostrou = -1;
    int Vezes = 0;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show) {
            if (auto *f = qobject_cast<TfrmCriticas *>(objeto)) {
                Mostrou = double(Relogio.nsecsElapsed()) / 1e9;
                ++Vezes;
                QMetaObject::invokeMethod(f, &QDialog::reject, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

}  // namespace

int main(int argc, char *argv[])
{
    PlataformaSemTela();
    TAplicacao app(argc, argv);
    QTemporaryDir tmp;
    // A copy of the program folder: the PDFs, settings and log stay here.
    const QString programa = tmp.path() + QStringLiteral("/programa/");
    const QString loja = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Metadados_Mun_2020"));
    if (!CopiaArquivosPasta(loja, programa + QStringLiteral("Metadados_Mun_2020"))) {
        std::printf("the store could not be copied from %s\n", qPrintable(loja));
        return 1;
    }
    DefineDiretorioPrograma(programa, tmp.path() + QStringLiteral("/usuario/"));
    TInteracaoGravada interacao;
    TInteracaoInstalada instalada(interacao);
    TServidorUploadTeste servidor;
    GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("UrlUpload"), servidor.Url());

    TfrmOrvak janela;
    janela.PastaArquivos = programa;
    janela.MostraAvisos = false;
    janela.VerificaVersao = [] {};
    janela.frmDemonstrativoFuncaoEducacao()->MensagemAviso().Ativa = false;
    janela.ConfiguraSistema();

    // The sample of the first bimester with its previous receipt: nothing blocks it.
    TDeclaracaoAmostra amostra(1);
    amostra.Configuracao.VersaoSistema = janela.ConfiguracaoSistema().VersaoSistema;
    TDadosDeclaracao d;
    amostra.PreencheDadosDeclaracao(d);
    d.DadosGerais.SetNumeroReciboAnoAnterior(QStringLiteral("4812377"));
    std::unique_ptr<TCentralDados> central = amostra.CentralDados();
    TClsControleLeituraCriticas lidas;
    TControleArquivoDeclaracao controle(amostra.Configuracao, {&amostra.Arvore, &d, central.get(), &lidas});
    const QString arquivo = janela.DirArquivosXML() + QStringLiteral("M350760_2020_1.xml");
    controle.SalvaArquivo(arquivo, amostra.Valores()->CalculaIndicadores());
    if (!janela.AbreDeclaracao(arquivo)) {
        std::printf("the sample could not be opened: %s\n", qPrintable(interacao.Textos().join(u'|')));
        return 1;
    }
    janela.show();

    TFechaCriticas fecha;
    app.installEventFilter(&fecha);

    std::vector<double> verificacao;
    for (int r = 0; r < Rodadas; ++r) {
        interacao.Limpa();
        interacao.Responde(TResultadoModal::mrSim);  // the totals
        fecha.Mostrou = -1;
        fecha.Relogio.start();
        janela.Acao(QStringLiteral("actVerificarDados"))->trigger();
        if (fecha.Mostrou < 0) {
            std::printf("the findings were not shown: %s\n", qPrintable(interacao.Textos().join(u'|')));
            return 1;
        }
        verificacao.push_back(fecha.Mostrou);
    }
    std::printf("verificacao da declaracao completa, da acao ate as criticas na tela: %.1f ms (meta <= 100 ms)\n",
                Mediana(verificacao) * 1000);

    // The road up to the wizard; the wizard then sends to the loopback server.
    double ateAssistente = -1;
    double envio = -1;
    QString falhaEnvio;
    janela.ExecutaTransmissao = [&](TfrmOrvakNet &, TParametros &p) {
        ateAssistente = double(fecha.Relogio.nsecsElapsed()) / 1e9;
        servidor.RespondeXml(TServidorUploadTeste::XmlProtocolo(4242));
        servidor.RespondeXml(TServidorUploadTeste::XmlResultado("1"));
        TOrvakNet net(janela.ConfiguracaoSistema(), p);
        const TCredenciaisTransmissao credenciais{QStringLiteral("Orvak_350760"), QStringLiteral("segredo"),
                                                  QStringLiteral("fin@pm.example")};
        QElapsedTimer t;
        t.start();
        try {
            net.VerificaArquivos();
            net.EnviaArquivo(credenciais, net.ObtemProtocolo(credenciais));
        } catch (const EErro &e) {
            falhaEnvio = e.Mensagem();
        }
        envio = double(t.nsecsElapsed()) / 1e9;
        return false;  // closed without saving again: the next round starts alike
    };
    std::vector<double> estrada, envios;
    for (int r = 0; r < Rodadas; ++r) {
        if (janela.Arvore()->DataChanged())
            janela.SalvaArquivo(QStringLiteral("Salvando arquivo..."), {});
        interacao.Limpa();
        interacao.Responde(TResultadoModal::mrSim);
        ateAssistente = -1;
        fecha.Relogio.start();
        janela.Acao(QStringLiteral("actTransmitirDados"))->trigger();
        if (ateAssistente < 0 || !falhaEnvio.isEmpty()) {
            std::printf("the road did not reach the server: %s %s\n", qPrintable(interacao.Textos().join(u'|')),
                        qPrintable(falhaEnvio));
            return 1;
        }
        estrada.push_back(ateAssistente);
        envios.push_back(envio);
    }
    std::printf("transmissao: verificacao, gravacao, contagens, pacote e os dois PDFs ate o assistente: %.1f ms "
                "(meta <= 1500 ms)\n",
                Mediana(estrada) * 1000);
    std::printf("envio ao servidor local (protocolo e arquivo): %.1f ms\n", Mediana(envios) * 1000);
    return 0;
}
