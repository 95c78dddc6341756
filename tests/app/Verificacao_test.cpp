/*
 * Drives checking and transmission of a declaration through the main window, against a local
 * upload server and a scripted user. The fixture copies the metadata store into a temporary
 * folder, writes a filled sample declaration to disk and opens it, so that the window works on
 * what it read back. Questions take their answers from a queue filled beforehand, modal dialogs
 * are handled by a timer that watches for them, and the wizard is run by a callback that records
 * what it was handed. Tests then compare the messages, the server's requests, the files left on
 * disk and the state of the tree. Others check where a finding's target moves the focus and when
 * the pay findings list can open.
 */
#include "support/JanelaTeste.h"

#include "common/Funcoes.h"
#include "common/Log.h"
#include "common/Sistema.h"
#include "common/Utils.h"
#include "common/ui/VariantGridView.h"
#include "computed/Valores_Calculados_Mun.h"
#include "files/ControleArquivoDeclaracao.h"
#include "files/OrvakNet.h"
#include "files/ui/frmOrvakNet.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "model/cPasta.h"
#include "model/cRemuneracaoProfissional.h"
#include "model/ui/frmDadosGerais.h"
#include "model/ui/frmDeclaracaoResponsabilidade.h"
#include "model/ui/frmDemonstrativoFuncaoEducacao.h"
#include "model/ui/frmPastaPlanilha.h"
#include "model/ui/frmRemuneracaoProfissional.h"
#include "package/ExtracaoArquivo.h"
#include "reports/GeraPDF.h"
#include "support/LeituraPdf.h"
#include "support/PassosOrvakNet.h"
#include "support/ServidorUpload.h"
#include "support/LojaTeste.h"
#include "support/declaracao/DeclaracaoAmostra.h"
#include "validation/ControleCriticas.h"
#include "validation/UClsControleLeituraCriticas.h"
#include "validation/ui/Critica.h"
#include "validation/ui/Criticas.h"
#include "validation/ui/RelCriticasRemuneracao.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Just the opening words of the question; tests match it with startsWith, since the amounts after
// it vary.
const QString PerguntaTotais = QStringLiteral("Confira os totais abaixo");
const QString AvisoNaoLidas = QStringLiteral("Existem criticas que não foram lidas, por gentileza verificar.");
// The receipt of the 6th bimester of 2019 the store holds for the sample's municipality.
const QString ReciboAnterior = QStringLiteral("4812377");

// Gives an empty array when the file cannot be opened, the same as for an empty file, so callers
// that need content must check for it.
QByteArray Le(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs `acao` on each modal dialog of type T that shows, while it lives.
template <typename T>
class TAoMostrar {
public:
    // A modal dialog blocks the code that opened it but keeps running the event loop, so a timer
    // started beforehand still fires and can act on the dialog from inside. The object must live
    // for as long as dialogs may show.
    explicit TAoMostrar(std::function<void(T &)> acao) : FAcao(std::move(acao))
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
            // The timer keeps firing while the dialog stays open; remembering the last one handled
            // makes the action run once per dialog.
            if (!w || !w->isVisible() || w == FUltimo)
                return;
            // Noted before the action runs, because the action may process events and let the
            // timer fire again on the same dialog.
            FUltimo = w;
            ++Vezes;
            FAcao(*w);
        });
        FTimer.start();
    }
    int Vezes = 0;

private:
    std::function<void(T &)> FAcao;
    QTimer FTimer;
    // A QPointer turns null when its dialog is destroyed, so a later dialog that happens to get
    // the same address is still taken as new.
    QPointer<T> FUltimo;
};

// What the wizard was handed and what the server got, as the test saw it.
struct TTransmissao {
    // Zero means that the wizard was never reached.
    int Vezes = 0;
    TParametros Parametros;
    // The bytes are kept here because the package file is gone once the transmission ends.
    QByteArray Pacote;
    bool AssistenteHabilitado = false;
    // True if both the central widget and the menu bar were disabled when the wizard was called.
    bool JanelaBloqueada = false;
    QDateTime Declaracao;  // when the declaration file was last written
};

// Common ground for the verification tests: a private program folder, a test server for both
// upload addresses and a watcher that closes the findings dialog. A test usually opens the sample,
// installs the wizard script if it may get that far, and then triggers the action.
class Verificacao : public JanelaPrincipal {
protected:
    void SetUp() override
    {
        JanelaPrincipal::SetUp();
        // A copy of the program folder with its store: what the road writes
        // (PDFs, settings, log) stays in the test's folder.
        const QString programa = FDados.path() + QStringLiteral("/programa/");
        // The copy has to exist before the program folder is pointed at it.
        ASSERT_TRUE(CopiaArquivosPasta(QStringLiteral(ORVAK_PROGRAM_DIR "/Metadados_Mun_2020"),
                                       programa + QStringLiteral("Metadados_Mun_2020")));
        DefineDiretorioPrograma(programa, FDados.path() + QStringLiteral("/usuario/"));
        // Confirms that files written by the program go to the copy before any test writes one.
        ASSERT_EQ(DiretorioGravacao(), programa);
        Janela->PastaArquivos = programa;
        // Closing the findings is the default, because a modal dialog that nobody closes would
        // hang the test.
        FechaCriticas = std::make_unique<TAoMostrar<TfrmCriticas>>([](TfrmCriticas &f) { f.reject(); });
        // Written after the folders were switched, so the settings land in the test's own copy.
        // Both address keys lead to the same test server.
        GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("UrlUpload"), Servidor.Url());
        GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("UrlUploadHomologacao"), Servidor.Url());
    }

    // The fully filled sample of the period, saved into the declarations
    // folder and opened in the window; `Altera` changes its entry pages first.
    void AbreAmostra(int periodo = 1, const std::function<void(TDadosDeclaracao &, TArvore &)> &Altera = {})
    {
        // Comes first, because the sample takes the system version from the configuration it sets
        // up.
        Janela->ConfiguraSistema();
        TDeclaracaoAmostra amostra(periodo);
        amostra.Configuracao.VersaoSistema = Janela->ConfiguracaoSistema().VersaoSistema;
        TDadosDeclaracao d;
        amostra.PreencheDadosDeclaracao(d);
        // Runs after the sample is filled and before it is saved, so the changes reach the file
        // and come back through the normal reading.
        if (Altera)
            Altera(d, amostra.Arvore);
        std::unique_ptr<TCentralDados> central = amostra.CentralDados();
        TClsControleLeituraCriticas lidas;
        // Works on the sample's own tree and entry pages, not on the window's; the window gets the
        // data only by opening the file.
        TControleArquivoDeclaracao controle(amostra.Configuracao, {&amostra.Arvore, &d, central.get(), &lidas});
        // Period 1 gives M350760_2020_1.xml. The package tests expect the same base name with the
        // ending .cml.
        Arquivo = Janela->DirArquivosXML() + QStringLiteral("M350760_2020_%1.xml").arg(periodo);
        controle.SalvaArquivo(Arquivo, amostra.Valores()->CalculaIndicadores());
        ASSERT_TRUE(Janela->AbreDeclaracao(Arquivo)) << Interacao.Textos().join(u'|').toStdString();
        ASSERT_TRUE(Janela->DeclaracaoAberta());
        Janela->show();
        // Messages from opening are dropped, so in the tests index 0 is the first message of the
        // step under test.
        Interacao.Limpa();
    }
    // The sample with the previous receipt typed: no finding blocks it.
    void AbreAmostraTransmissivel()
    {
        // The receipt typed is the one the store holds, so the two agree.
        AbreAmostra(1, [](TDadosDeclaracao &d, TArvore &) { d.DadosGerais.SetNumeroReciboAnoAnterior(ReciboAnterior); });
    }

    // The wizard driven like a user: through its pages to Enviar, then the
    // countdown and Fechar on the result page (`Pagina`).
    void AssistentePorPaginas(const QString &email, const QString &senha = QStringLiteral("segredo"),
                              TPagina Pagina = TPagina::pgTransmitidoSucesso)
    {
        // The script runs later, after this helper has returned, so the arguments are captured by
        // value.
        Janela->ExecutaTransmissao = [this, email, senha, Pagina](TfrmOrvakNet &f, TParametros &p) {
            ++Enviada.Vezes;
            Enviada.Parametros = p;
            // Everything is recorded on entry, before the wizard does anything: the package can
            // still be read, and the file time shows whether the declaration is saved again
            // afterwards.
            Enviada.Pacote = Le(p.ArquivoCML);
            Enviada.Declaracao = QFileInfo(Arquivo).lastModified();
            Enviada.JanelaBloqueada = !Janela->centralWidget()->isEnabled() && !Janela->menuBar()->isEnabled();
            f.Prepara(p);
            f.show();
            QApplication::setActiveWindow(&f);
            // A dialog whose parent is disabled can end up disabled too, so the wizard must be
            // usable although the main window is blocked.
            Enviada.AssistenteHabilitado = f.isEnabled() && f.btnProximo()->isEnabled();
            AvancaAteSenha(f, email, senha);
            Clica(f.btnEnviar());
            // The page is checked after sending and before closing, since it is the wizard's own
            // account of the server's answer.
            EXPECT_EQ(f.Modelo().Pagina(), Pagina);
            // The countdown is driven by calling its tick directly, ten times, instead of waiting
            // for real time to pass.
            for (int i = 0; i < 10; ++i)
                f.Tique();
            Clica(f.btnFechar());
            // The wizard's closing result goes back to the window as if the dialog had been run
            // normally.
            return f.Encerra();
        };
    }

    // Closes the results dialog without choosing a finding.
    std::unique_ptr<TAoMostrar<TfrmCriticas>> FechaCriticas;

    // Looks for any package, whatever its name, so a leftover under another name is noticed as
    // well.
    bool PacoteNaPastaTemporaria() const
    {
        return !QDir(Janela->DirTemp()).entryList({QStringLiteral("*.cml")}, QDir::Files).isEmpty();
    }

    void Transmite()
    {
        // The question is asked inside the triggered action, which does not return until the whole
        // process is over, so the answer has to be queued first.
        Interacao.Responde(TResultadoModal::mrSim);  // the totals
        Janela->Acao(QStringLiteral("actTransmitirDados"))->trigger();
    }

    QString Arquivo;
    TServidorUploadTeste Servidor;
    TTransmissao Enviada;
};

}  // namespace

TEST_F(Verificacao, AmostraVerificadaImpressaEmPdfEmpacotadaETransmitidaGuardaORecibo)
{
    // Answers are used in the order queued: the first request gets protocol 4242, the second the
    // result "1", which the wizard shows as success.
    Servidor.RespondeXml(TServidorUploadTeste::XmlProtocolo(4242));
    Servidor.RespondeXml(TServidorUploadTeste::XmlResultado("1"));
    AbreAmostraTransmissivel();
    AssistentePorPaginas(QStringLiteral("fin@pm.example"));
    bool criticasHabilitadas = false;
    // Takes the place of the default watcher and starts its own count at zero. It notes whether
    // the dialog could be used before it closes it.
    FechaCriticas = std::make_unique<TAoMostrar<TfrmCriticas>>([&](TfrmCriticas &f) {
        criticasHabilitadas = f.isEnabled() && f.btnOk()->isEnabled();
        f.reject();
    });
    Transmite();

    // The road: the totals, the findings (closed unread), the wizard; no
    // dialog under a disabled window.
    EXPECT_TRUE(criticasHabilitadas);
    ASSERT_EQ(Enviada.Vezes, 1) << Interacao.Textos().join(u'|').toStdString();
    EXPECT_EQ(FechaCriticas->Vezes, 1);
    // Two messages and no more: the totals question and the notice about unread findings, in that
    // order.
    ASSERT_EQ(Interacao.Textos().size(), 2) << Interacao.Textos().join(u'|').toStdString();
    EXPECT_TRUE(Interacao.Textos()[0].startsWith(PerguntaTotais));
    EXPECT_EQ(Interacao.Textos()[1], AvisoNaoLidas);
    EXPECT_TRUE(Enviada.JanelaBloqueada);
    EXPECT_TRUE(Enviada.AssistenteHabilitado);
    EXPECT_TRUE(Janela->centralWidget()->isEnabled());
    EXPECT_TRUE(Janela->menuBar()->isEnabled());

    // The findings summary went into the saved declaration.
    const TGruposCriticas &grupos = Janela->ControleCriticas()->GruposCriticas();
    const TResumoCriticas &resumo = Janela->Arvore()->ConfiguracaoDeclaracao().ResumoCriticas;
    EXPECT_EQ(resumo.Pendentes, 0);
    EXPECT_EQ(resumo.Avisos, grupos.Avisos());
    // Without this check the comparison above would also hold for a sample with no notices at all,
    // 0 against 0.
    EXPECT_GT(resumo.Avisos, 0);

    // The server's record, part by part.
    const auto recebidas = Servidor.Recebidas();
    // The first request carries the declaration type, the second the files and the other fields
    // checked here.
    ASSERT_EQ(recebidas.size(), 2u);
    const TServidorUploadTeste::TRequisicao &envio = recebidas[1];
    // A missing part fails the expectation and reads as empty text, so the checks after it still
    // run; a lambda that returns a value cannot use ASSERT.
    auto parte = [&](const char *nome) -> std::string {
        const auto *p = envio.Parte(nome);
        EXPECT_NE(p, nullptr) << nome;
        return p ? p->Conteudo : std::string();
    };
    // The package: what the wizard was handed, the saved declaration enciphered.
    ASSERT_FALSE(Enviada.Pacote.isEmpty());
    // Compared with == inside EXPECT_TRUE, so that a failure does not print the whole binary
    // content.
    EXPECT_TRUE(parte("userfile") == Enviada.Pacote.toStdString());
    EXPECT_EQ(parte("filesize"), std::to_string(Enviada.Pacote.size()));
    const TChecksum soma = CalculaChecksumDados(Enviada.Pacote);
    EXPECT_EQ(parte("checksum_x"), TextoChecksumOrvakNet(soma.X).toStdString());
    // The checksum is worked out again from the bytes, then compared with both the field sent and
    // the value the wizard was given.
    EXPECT_TRUE(soma == Enviada.Parametros.Checksum);
    QTemporaryDir copia;
    // The copy keeps the package's file name and is unpacked in a fresh folder, since the original
    // was deleted at the end of the transmission.
    const QString pacote = copia.filePath(QFileInfo(Enviada.Parametros.ArquivoCML).fileName());
    Grava(pacote, Enviada.Pacote);
    EXPECT_EQ(QFileInfo(pacote).fileName(), "M350760_2020_1.cml");
    QString extraido;
    ExtraiArquivoPacote(pacote, extraido, {}, true, {});
    ASSERT_FALSE(extraido.isEmpty());
    // The file on disk has been saved again by now, so equal bytes also show that the later save
    // did not change the content that was packed.
    EXPECT_TRUE(Le(extraido) == Le(Arquivo));

    // Both statements, as PDFs left in the declarations folder.
    EXPECT_EQ(Enviada.Parametros.RREO_Anexo, "RREO_Municipal_350760_1_2020.pdf");
    EXPECT_EQ(Enviada.Parametros.DemonstrativoFUNDEB, "RREO_FUNDEB_Municipal_350760_1_2020.pdf");
    for (const auto &[nome, arquivo] : {std::pair{"pdf_rreo", Enviada.Parametros.RREO_Anexo},
                                        std::pair{"pdf_fundeb", Enviada.Parametros.DemonstrativoFUNDEB}}) {
        // Each PDF is checked three ways: it is a real PDF, the server got the same bytes, and its
        // text can be read back.
        const QString pdf = Janela->DirArquivosXML() + arquivo;
        const QByteArray bytes = Le(pdf);
        ASSERT_TRUE(bytes.startsWith("%PDF")) << nome;
        EXPECT_TRUE(parte(nome) == bytes.toStdString()) << nome;
        const std::vector<TPalavraPdf> palavras = PalavrasPdf(pdf);
        EXPECT_NE(AchaPalavraPdf(palavras, QStringLiteral("FUNDEB")), nullptr) << nome;
    }

    // The four legal indicators, the declaration's data.
    TValoresCalculados &valores = *Janela->ValoresCalculados();
    for (const char *codigo : {"1.1", "1.2", "1.3", "1.4"}) {
        const TMoeda v = valores.GetIndicador(QString::fromLatin1(codigo));
        std::string campo = "Indicadores_1_";
        // The third character of the code ends the field name: "1.3" gives Indicadores_1_3.
        campo += codigo[2];
        EXPECT_EQ(parte(campo.c_str()), TextoIndicadorOrvakNet(v).toStdString()) << codigo;
    }
    // At least one indicator must be above zero, otherwise the comparisons in the loop could all
    // be between zeros.
    EXPECT_GT(valores.GetIndicador(QStringLiteral("1.1")), TMoeda());
    const auto *tipo = recebidas[0].Parte("tipo_declaracao");
    ASSERT_NE(tipo, nullptr);
    EXPECT_EQ(tipo->Conteudo, "1");
    EXPECT_EQ(parte("declaracao_retificadora"), "N");
    EXPECT_EQ(parte("numero_recibo_ano_anterior"), ReciboAnterior.toStdString());
    EXPECT_EQ(parte("municipio"), "350760");
    EXPECT_EQ(parte("periodo"), "1");
    EXPECT_EQ(parte("email_recibo"), "fin@pm.example");
    EXPECT_EQ(parte("protocolo"), "4242");

    // After the road: the package gone, the declaration saved again, the
    // receipt e-mail kept outside the unchanged file format.
    EXPECT_FALSE(QFile::exists(Enviada.Parametros.ArquivoCML));
    EXPECT_FALSE(PacoteNaPastaTemporaria());
    EXPECT_FALSE(Janela->Arvore()->DataChanged());
    EXPECT_EQ(Janela->Arvore()->ConfiguracaoDeclaracao().EmailEnvioRecibo, "fin@pm.example");
    EXPECT_FALSE(Le(Arquivo).contains("fin@pm.example"));
    // Opens the file afresh. The file does not contain the address, so finding it again shows that
    // it was kept elsewhere, under the declaration's file name.
    Janela->ConfiguraSistema();
    ASSERT_TRUE(Janela->AbreDeclaracao(Arquivo));
    EXPECT_EQ(Janela->Arvore()->ConfiguracaoDeclaracao().EmailEnvioRecibo, "fin@pm.example");
}

TEST_F(Verificacao, PdfOuPacoteQueNaoSaemParamAEstradaAntesDoAssistente)
{
    AbreAmostraTransmissivel();
    AssistentePorPaginas(QStringLiteral("fin@pm.example"));
    // A folder where a statement's PDF would go: it cannot be written.
    for (const char *tipo : {"RREO", "FUNDEB"}) {
        SCOPED_TRACE(tipo);
        const QString pdf = Janela->DirArquivosXML()
                            + TGeraPDF::NomeArquivo(QString::fromLatin1(tipo), QStringLiteral("Municipal"), 350760, 1, 2020);
        // An existing file of that name would keep the folder from being created, so it goes
        // first.
        QFile::remove(pdf);
        // A folder that bears the PDF's name makes opening that name for writing fail on any
        // platform, without changing permissions.
        ASSERT_TRUE(QDir().mkpath(pdf));
        Interacao.Limpa();
        Transmite();
        EXPECT_EQ(Enviada.Vezes, 0);
        EXPECT_TRUE(Servidor.Recebidas().empty());
        EXPECT_FALSE(PacoteNaPastaTemporaria());
        const QStringList textos = Interacao.Textos();
        // The totals question, the notice about unread findings, the PDF error and the refusal to
        // transmit; the last two are at positions 2 and 3.
        ASSERT_EQ(textos.size(), 4) << textos.join(u'|').toStdString();
        EXPECT_TRUE(textos[2].startsWith(QStringLiteral("Finalizando a geração do PDF com o erro - Não foi possível gravar")))
            << textos[2].toStdString();
        // The refusal names the statement that failed: "Anexo" for RREO, "Demonstrativo do FUNDEB"
        // for the other. Comparing through std::string compares the text and not the pointers.
        EXPECT_TRUE(textos[3].startsWith(QStringLiteral("Os dados não foram transmitidos: não foi possível gerar o PDF do ")
                                         + (tipo == std::string("RREO") ? QStringLiteral("Anexo")
                                                                        : QStringLiteral("Demonstrativo do FUNDEB"))))
            << textos[3].toStdString();
        EXPECT_EQ(Interacao.Registros()[3].Tipo, TTipoDialogo::mtErro);
        EXPECT_TRUE(Janela->centralWidget()->isEnabled());
        // The obstacle is cleared so that the next round, and the package case after the loop,
        // fail for their own reason.
        ASSERT_TRUE(QDir(pdf).removeRecursively());
        // The statements' fills marked the declaration changed: saved again
        // before the next attempt.
        Janela->SalvaArquivo(QStringLiteral("Salvando arquivo..."), {});
    }
    // A package that cannot be written: its error, and no wizard.
    const QString pacote = QDir(Janela->DirTemp()).filePath(QStringLiteral("M350760_2020_1.cml"));
    // The same trick, with a folder in the place of the package file.
    ASSERT_TRUE(QDir().mkpath(pacote));
    Interacao.Limpa();
    Transmite();
    EXPECT_EQ(Enviada.Vezes, 0);
    EXPECT_TRUE(Servidor.Recebidas().empty());
    const QStringList textos = Interacao.Textos();
    // Just the totals question and the package error: neither the unread notice nor a PDF message
    // appears in this case.
    ASSERT_EQ(textos.size(), 2) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos[1].startsWith(QStringLiteral("Ocorreu erro ao tentar criptografar arquivo."))) << textos[1].toStdString();
    EXPECT_EQ(Interacao.Registros()[1].Tipo, TTipoDialogo::mtErro);
    EXPECT_TRUE(Janela->centralWidget()->isEnabled());
    // No attempt in this test reached the wizard, so no receipt address may have been stored.
    EXPECT_TRUE(Janela->Arvore()->ConfiguracaoDeclaracao().EmailEnvioRecibo.isEmpty());
}

TEST_F(Verificacao, RecusaDoServidorNaoContaComoEnviada)
{
    Servidor.RespondeXml(TServidorUploadTeste::XmlProtocolo(77));
    // The second answer is a refusal, with result "0", a code and a text; the wizard must end on
    // its error page.
    Servidor.RespondeXml(TServidorUploadTeste::XmlResultado("0", "31", "Senha de transmissão inválida."));
    AbreAmostraTransmissivel();
    AssistentePorPaginas(QStringLiteral("fin@pm.example"), QStringLiteral("errada"), TPagina::pgErro);
    Transmite();
    ASSERT_EQ(Enviada.Vezes, 1);
    EXPECT_EQ(Servidor.Recebidas().size(), 2u);
    EXPECT_TRUE(Janela->Arvore()->ConfiguracaoDeclaracao().EmailEnvioRecibo.isEmpty());
    // The e-mail is looked up in the settings as well as in memory, since a successful
    // transmission keeps it outside the declaration file.
    EXPECT_TRUE(LeIniTexto(QStringLiteral("EmailRecibo"), QFileInfo(Arquivo).fileName(), {}).isEmpty());
    EXPECT_FALSE(QFile::exists(Enviada.Parametros.ArquivoCML));
    EXPECT_FALSE(PacoteNaPastaTemporaria());
    // Saved before packing, not again.
    EXPECT_EQ(QFileInfo(Arquivo).lastModified(), Enviada.Declaracao);
    // The refusal is shown on the wizard's page, so the messages are still the totals question and
    // the unread notice.
    EXPECT_EQ(Interacao.Textos().size(), 2) << Interacao.Textos().join(u'|').toStdString();
}

TEST_F(Verificacao, NaoNosTotaisParaAVerificacaoEATransmissao)
{
    AbreAmostraTransmissivel();
    AssistentePorPaginas(QStringLiteral("fin@pm.example"));
    // Answering no must end the check before the findings dialog, which the zero count of the
    // watcher confirms.
    Interacao.Responde(TResultadoModal::mrNao);
    EXPECT_FALSE(Janela->VerificaDados());
    EXPECT_EQ(FechaCriticas->Vezes, 0);
    ASSERT_EQ(Interacao.Registros().size(), 1u);
    EXPECT_TRUE(Interacao.Registros()[0].EhPergunta);
    EXPECT_EQ(Interacao.Registros()[0].Tipo, TTipoDialogo::mtConfirmacao);

    // The totals are the consolidated ones, in the money form.
    TPasta *receita = Janela->Arvore()->GetPastaConsolidada(QStringLiteral("R"));
    TPasta *despesa = Janela->Arvore()->GetPastaConsolidada(QStringLiteral("D"));
    ASSERT_TRUE(receita && despesa);
    // The expected totals are read from the consolidated folders by column and accumulator code,
    // after the check has filled them.
    const TMoeda rr = receita->GetAcumuladorValue(receita->Colunas.GetIndexOfIdnClas(QStringLiteral("RR")),
                                                  receita->Acumuladores.GetIndexOfCodAcum(5));
    const TMoeda de = despesa->GetAcumuladorValue(despesa->Colunas.GetIndexOfIdnClas(QStringLiteral("DE")),
                                                  despesa->Acumuladores.GetIndexOfCodAcum(3));
    // Shows that the sample has revenue, so the text comparison is not made with a zero amount.
    EXPECT_GT(rr, TMoeda());
    EXPECT_TRUE(Interacao.Textos()[0].contains(QStringLiteral("\r\n\r\nReceita Realizada Total: ") + FormataValor(rr)
                                               + QStringLiteral("\r\nDespesa Empenhada com Educação: ") + FormataValor(de)
                                               + QStringLiteral(" \r\n\r\nDeseja que o Orvak continue")));

    // A second run gives the same totals (the consolidated folders start empty).
    Interacao.Limpa();
    Interacao.Responde(TResultadoModal::mrNao);
    EXPECT_FALSE(Janela->VerificaDados());
    // If a second run added to the earlier totals, the amount in the question would be doubled.
    EXPECT_TRUE(Interacao.Textos()[0].contains(FormataValor(rr)));

    // Transmission refuses a declaration with unsaved changes, and the check may have marked it as
    // changed, so it is saved to let the action get as far as the question.
    Janela->SalvaArquivo(QStringLiteral("Salvando arquivo..."), {});
    Interacao.Limpa();
    Janela->Acao(QStringLiteral("actTransmitirDados"))->trigger();  // "No": the default
    EXPECT_EQ(Interacao.Textos().size(), 1);
    EXPECT_EQ(Enviada.Vezes, 0);
    EXPECT_FALSE(PacoteNaPastaTemporaria());
    EXPECT_TRUE(Servidor.Recebidas().empty());
}

TEST_F(Verificacao, TransmissaoRecusadaComAlteracoesNaoSalvasOuExecutavelDesatualizado)
{
    AbreAmostraTransmissivel();
    AssistentePorPaginas(QStringLiteral("fin@pm.example"));
    // Marks the tree as changed without changing anything; the mark alone is enough for the
    // refusal.
    Janela->Arvore()->SetDataChanged(true);
    Janela->Acao(QStringLiteral("actTransmitirDados"))->trigger();
    EXPECT_EQ(Interacao.Textos(),
              QStringList{QStringLiteral("É necessário salvar ou cancelar as alterações antes de transmitir os dados.")});
    EXPECT_EQ(Interacao.Registros()[0].Tipo, TTipoDialogo::mtAviso);

    Interacao.Limpa();
    // One build behind the system is already too old. The tree is still marked as changed, yet
    // only the version message comes, so the version is tested before unsaved changes.
    Janela->ConfiguracaoSistema().BuildExecutavel = Janela->ConfiguracaoSistema().BuildSistema - 1;
    Janela->Acao(QStringLiteral("actTransmitirDados"))->trigger();
    EXPECT_EQ(Interacao.Textos(), QStringList{QStringLiteral("ATENÇÃO: Executável não está com a versão atualizada. Por favor, "
                                                             "reinicie o computador e efetue novamente a atualização da "
                                                             "versão do Orvak.")});
    EXPECT_EQ(Interacao.Registros()[0].Tipo, TTipoDialogo::mtErro);
    EXPECT_EQ(Enviada.Vezes, 0);
    EXPECT_EQ(FechaCriticas->Vezes, 0);
    // A refused transmission neither saves the declaration nor clears its changed mark.
    EXPECT_TRUE(Janela->Arvore()->DataChanged());
}

TEST_F(Verificacao, IndisponibilidadeVerificadaSemConsolidarNemPerguntarTotais)
{
    Nova(TTipoDeclaracao::tdDeclaracaoSemBalanco);
    ASSERT_TRUE(Janela->DeclaracaoAberta());
    TPasta *receita = Janela->Arvore()->GetPastaConsolidada(QStringLiteral("R"));
    ASSERT_NE(receita, nullptr);
    receita->CarregaListasPlanilha();
    const int c = receita->Colunas.GetIndexOfIdnClas(QStringLiteral("RR"));
    // A value typed straight into the consolidated folder serves as a marker: consolidating would
    // rebuild the folder and lose it.
    receita->SetItemValue(c, 0, "12,34", false);
    Interacao.Limpa();
    EXPECT_TRUE(Janela->VerificaDados());
    for (const QString &t : Interacao.Textos())
        EXPECT_FALSE(t.startsWith(PerguntaTotais));
    // The marker is still there, 12,34 being 123400 units of a ten-thousandth, so no consolidation
    // took place.
    EXPECT_EQ(receita->GetItemValue(c, 0), TMoeda::DeUnidades(123400));
    EXPECT_TRUE(Janela->Arvore()->DataChanged());
}

TEST_F(Verificacao, IndisponibilidadeTransmitidaSemIndicadoresLegais)
{
    Servidor.RespondeXml(TServidorUploadTeste::XmlProtocolo(5));
    Servidor.RespondeXml(TServidorUploadTeste::XmlResultado("1"));
    // The declaration type is changed in the sample before saving, so the window learns of it from
    // the file.
    AbreAmostra(1, [](TDadosDeclaracao &d, TArvore &a) {
        a.ConfiguracaoDeclaracao().TipoDeclaracao = TTipoDeclaracao::tdDeclaracaoSemBalanco;
        d.DadosGerais.SetNumeroReciboAnoAnterior(ReciboAnterior);
        d.DadosGerais.SetJustificativaSemBalanco(TTextoMemo(QStringLiteral("Balanço ainda não encerrado.")));
    });
    // Opening the file must have set this flag before the transmission starts.
    ASSERT_TRUE(DeclaracaoIndisponibilidade);
    AssistentePorPaginas(QStringLiteral("fin@pm.example"));
    // Triggered directly and not through Transmite, because no totals question comes that would
    // use up a queued answer.
    Janela->Acao(QStringLiteral("actTransmitirDados"))->trigger();
    ASSERT_EQ(Enviada.Vezes, 1) << Interacao.Textos().join(u'|').toStdString();
    for (const QString &t : Interacao.Textos())
        EXPECT_FALSE(t.startsWith(PerguntaTotais));
    EXPECT_EQ(Enviada.Parametros.ConfiguracaoDeclaracao->TipoDeclaracao, TTipoDeclaracao::tdDeclaracaoSemBalanco);
    const auto recebidas = Servidor.Recebidas();
    ASSERT_EQ(recebidas.size(), 2u);
    // This declaration type is sent as "2", where the ordinary one is sent as "1".
    EXPECT_EQ(recebidas[0].Parte("tipo_declaracao")->Conteudo, "2");
    // The four fields are still sent, each with "0", and are not left out.
    for (const char *campo : {"Indicadores_1_1", "Indicadores_1_2", "Indicadores_1_3", "Indicadores_1_4"})
        EXPECT_EQ(recebidas[1].Parte(campo)->Conteudo, "0") << campo;
    EXPECT_NE(recebidas[1].Parte("pdf_rreo"), nullptr);
    EXPECT_EQ(Janela->Arvore()->ConfiguracaoDeclaracao().EmailEnvioRecibo, "fin@pm.example");
}

TEST_F(Verificacao, AlvoDaCriticaLevaAPaginaAoControleEACelula)
{
    AbreAmostra();  // the previous receipt not typed: finding 172.1
    // The default watcher would also react to the findings dialog and might close it before the
    // click.
    FechaCriticas.reset();
    // The finding's title clicked in the results dialog.
    TAoMostrar<TfrmCriticas> clica([](TfrmCriticas &f) {
        for (int a = 0; a < f.pgcCriticas()->count(); ++a)
            for (int i = 0; i < f.Painel(a)->Count(); ++i)
                if (TfrmCritica *q = f.Painel(a)->GetQuadro(i); q->Critica().Chave() == "172.1") {
                    // The click is meant to close the dialog and choose the finding, so the search
                    // returns at once and does not touch the panels again.
                    QTest::mouseClick(q->lblTitulo(), Qt::LeftButton);
                    return;
                }
        // If the finding is not there the dialog is still closed; the test then fails on its later
        // checks instead of hanging.
        f.reject();
    });
    Interacao.Responde(TResultadoModal::mrSim);
    // Starts from another node, so that ending on the general data page proves that the finding
    // moved the selection.
    Janela->SelecionaNodo(Janela->Arvore()->GetNodo(TTipoNodo::tnDeclaracaoResponsabilidade));
    ASSERT_TRUE(Janela->VerificaDados());
    EXPECT_EQ(clica.Vezes, 1);
    QWidget *recibo = Janela->frmDadosGerais()->Controle(TCampoDadosGerais::NumeroReciboAnoAnterior);
    ASSERT_NE(recibo, nullptr);
    EXPECT_EQ(Janela->PaginaAtual(), TPaginaPrincipal::DadosGerais);
    EXPECT_EQ(Janela->NodoSelecionado(), Janela->Arvore()->GetNodo(TTipoNodo::tnDadosGerais));
    EXPECT_EQ(Janela->focusWidget(), recibo);
    // A control can hold the focus inside a tab that is not in front, so each parent up to the
    // window is checked for visibility. A failure names the widget class that hides it.
    for (QWidget *w = recibo; w && w != Janela.get(); w = w->parentWidget())
        EXPECT_TRUE(w->isVisibleTo(Janela.get())) << w->metaObject()->className();

    // A person's field on its tab of the persons' tabs.
    TNodo *geral = Janela->Arvore()->GetNodo(TTipoNodo::tnDadosGerais);
    // The last argument picks the person: 3 must lead to the CPF field of ContadorGeral.
    Janela->FocaAlvoCritica(TTarget::Controle(geral, int(TCampoResponsavel::CPF), 3));
    QWidget *cpf = Janela->frmDadosGerais()->Controle(TCampoDadosGerais::ContadorGeral, TCampoResponsavel::CPF);
    EXPECT_EQ(Janela->focusWidget(), cpf);
    EXPECT_TRUE(cpf->isVisibleTo(Janela.get()));

    // A field of the responsibility statement.
    TNodo *responsabilidade = Janela->Arvore()->GetNodo(TTipoNodo::tnDeclaracaoResponsabilidade);
    Janela->FocaAlvoCritica(TTarget::Controle(responsabilidade, int(TCampoDeclaracaoResponsabilidade::EsclarecimentoMetodologia)));
    EXPECT_EQ(Janela->PaginaAtual(), TPaginaPrincipal::DeclaracaoResponsabilidade);
    EXPECT_EQ(Janela->focusWidget(),
              Janela->frmDeclaracaoResponsabilidade()->Controle(TCampoDeclaracaoResponsabilidade::EsclarecimentoMetodologia));

    // A spreadsheet cell: the folder's page with its cell current.
    TPasta *pasta = nullptr;
    for (int i = 0; i < Janela->Arvore()->Count() && !pasta; ++i)
        if (TPasta *p = Janela->Arvore()->GetPasta(i); p && p->Idn_Tipo_Past() == "E" && p->Idn_Desp_Rece == "R"
                                                        && !Janela->Arvore()->TemFilho(i))
            pasta = p;
    ASSERT_NE(pasta, nullptr);
    pasta->CarregaListasPlanilha();
    // The last item is used because a grid that merely stayed on its first row would not pass.
    const int item = pasta->Itens.Count() - 1;
    const QString codigo = pasta->Itens.GetItem(item)->Cod_Exib();
    Janela->FocaAlvoCritica(TTarget::Pasta(pasta, codigo, QStringLiteral("RR")));
    EXPECT_EQ(Janela->PaginaAtual(), TPaginaPrincipal::Planilhas);
    EXPECT_EQ(Janela->NodoSelecionado(), pasta);
    auto *visao = qobject_cast<TfrmPastaPlanilha *>(Janela->VisaoPasta(pasta));
    ASSERT_NE(visao, nullptr);
    // The grid has one row ahead of the items, so item 9 is on row 10. Columns are shifted in the
    // same way by the number of fixed columns.
    EXPECT_EQ(visao->Planilha()->currentIndex().row(), item + 1);
    EXPECT_EQ(visao->Planilha()->currentIndex().column(), pasta->ColunasFixas() + pasta->Colunas.GetIndexOfIdnClas("RR"));
    EXPECT_EQ(Janela->focusWidget(), visao->Planilha());

    // A cell of the education-function statement.
    TNodo *demonstrativo = Janela->Arvore()->GetNodo(TTipoNodo::tnDespConsolSubfuncao);
    // The target gives the column first and then the row; two different numbers would expose a
    // swap.
    Janela->FocaAlvoCritica(TTarget::Demonstrativo(demonstrativo, 2, 3));
    EXPECT_EQ(Janela->PaginaAtual(), TPaginaPrincipal::DemonstrativoFuncaoEducacao);
    TVariantGridView *grade = Janela->frmDemonstrativoFuncaoEducacao()->Planilha();
    EXPECT_EQ(grade->currentIndex().column(), 2);
    EXPECT_EQ(grade->currentIndex().row(), 3);
    EXPECT_EQ(Janela->focusWidget(), grade);

    // The staff pay's grid of a month.
    TNodo *mes = Janela->Arvore()->GetNodo(TTipoNodo::tnRemuneracaoProfissional2);
    ASSERT_NE(mes, nullptr);
    // CampoGrade stands for the grid as a whole instead of a single field, so the check is on
    // focus and not on a current cell.
    Janela->FocaAlvoCritica(TTarget::Controle(mes, TTarget::CampoGrade));
    EXPECT_EQ(Janela->PaginaAtual(), TPaginaPrincipal::RemuneracaoProfissionais);
    EXPECT_EQ(Janela->focusWidget(), Janela->frmRemuneracaoProfissional()->grdRemuneracoes());
}

TEST_F(Verificacao, DetalhamentoDasCriticasDeRemuneracaoSoComDeclaracaoAberta)
{
    // Nothing runs over an empty tree.
    EXPECT_FALSE(Janela->Acao(QStringLiteral("actCriticasRemuneracao"))->isEnabled());
    // Triggering a disabled QAction has no effect; this line makes sure that nothing reacts to it
    // by another way.
    Janela->Acao(QStringLiteral("actCriticasRemuneracao"))->trigger();
    EXPECT_TRUE(Interacao.Textos().isEmpty());

    AbreAmostra();
    EXPECT_TRUE(Janela->Acao(QStringLiteral("actCriticasRemuneracao"))->isEnabled());
    // A value that no row count can have: if the list never opens it stays -1 and the check below
    // fails.
    int linhas = -1;
    TAoMostrar<TfrmCriticasRemuneracao> lista([&](TfrmCriticasRemuneracao &f) {
        linhas = f.grdLista()->rowCount();
        f.reject();
    });
    Janela->Acao(QStringLiteral("actCriticasRemuneracao"))->trigger();
    EXPECT_EQ(lista.Vezes, 1);
    EXPECT_EQ(FechaCriticas->Vezes, 0);  // the findings themselves are not shown
    // The list may well be empty for this sample, so zero rows are accepted.
    EXPECT_GE(linhas, 0);
    EXPECT_TRUE(Interacao.Textos().isEmpty()) << Interacao.Textos().join(u'|').toStdString();
    // The addresses are compared, not the contents: the configuration points at the list held by
    // the findings control, so both see the same entries and the control must outlive that use.
    EXPECT_EQ(Janela->Arvore()->ConfiguracaoDeclaracao().ListaCriticasRemuneracao,
              &Janela->ControleCriticas()->ListaCriticasRemuneracao());
}
