/*
 * Walks the transmission window and the proxy settings window page by page, sending a small file
 * to upload servers run by the test itself. The fixture writes the server addresses to settings in
 * a temporary folder and fills the parameters; a test changes what it needs, and Abre then hands
 * them to a new window. Checks cover both the widgets and the requests that reached the production
 * or the staging server. Countdowns are advanced by calling Tique, so no test waits ten seconds.
 */
#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Sistema.h"
#include "common/Tipos.h"
#include "common/ui/NumberEdit.h"
#include "files/ui/frmConfiguracaoProxy.h"
#include "files/ui/frmOrvakNet.h"
#include "support/PassosOrvakNet.h"
#include "support/ServidorUpload.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Returns void because the ASSERT macros need it. A failure leaves only this function: the test is
// marked as failed but its caller goes on.
void Grava(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(dados), dados.size());
}

// A picture of the window for a look at it, when ORVAK_CAPTURAS names a folder.
void Captura(QWidget *janela, const char *nome)
{
    const QString pasta = qEnvironmentVariable("ORVAK_CAPTURAS");
    if (pasta.isEmpty())
        return;
    // Lets pending layout and paint events run, so the picture shows the state the test has just
    // reached.
    QApplication::processEvents();
    janela->grab().save(pasta + u'/' + QString::fromLatin1(nome) + QStringLiteral(".png"));
}

// State shared by the transmission tests. gtest builds a new fixture for each test, so servers,
// declaration and recorded messages start afresh; the program folder is global and has to be reset
// in TearDown.
class FrmOrvakNetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // Must come first: the settings, the user's files and the log that follow are all placed
        // under these folders.
        DefineDiretorioPrograma(Dir.path() + QStringLiteral("/programa"), Dir.path() + QStringLiteral("/usuario"));
        // Both addresses lead to servers of this fixture, so a request sent to the wrong
        // environment shows up in the other one's list instead of getting lost.
        GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("UrlUpload"), Producao.Url());
        GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("UrlUploadHomologacao"), Homologacao.Url());
        GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("SiteOrvak"), QStringLiteral("https://www.orvak.example"));
        const QString pasta = DiretorioArquivosUsuario(2020);
        ASSERT_TRUE(QDir().mkpath(pasta));
        Parametros.ArquivoCML = Dir.path() + QStringLiteral("/317130_2020_1.cml");
        Grava(Parametros.ArquivoCML, QByteArray(3000, 'z'));
        Grava(pasta + QStringLiteral("FUNDEB.pdf"), "%PDF-1.4 a");
        Grava(pasta + QStringLiteral("RREO.pdf"), "%PDF-1.4 b");
        Parametros.DemonstrativoFUNDEB = QStringLiteral("FUNDEB.pdf");
        Parametros.RREO_Anexo = QStringLiteral("RREO.pdf");
        // Taken after the file is written, since it has to match those 3000 bytes; the window
        // compares the two before sending.
        Parametros.Checksum = CalculaChecksum(Parametros.ArquivoCML);
        // A pointer, so the window writes the new e-mail into this same declaration and the tests
        // can read it there afterwards.
        Parametros.ConfiguracaoDeclaracao = &Declaracao;
        // DeUnidades counts ten-thousandths: 249900 is 24.99, which the first page shows as "24,99
        // %", 381234 is 38.1234 and 62000 is 6.20. DeInteiro(60) is a plain 60.
        Parametros.ValorIndicadoresLegais = {TMoeda::DeUnidades(249900), TMoeda::DeInteiro(60),
                                             TMoeda::DeUnidades(381234), TMoeda::DeUnidades(62000)};
        Declaracao.EnteFederado->Cod_UF = 31;
        Declaracao.EnteFederado->Cod_Muni = 317130;
        Declaracao.EnteFederado->Nom_Muni = QStringLiteral("Sabará");
        Declaracao.EnteFederado->Sig_UF = QStringLiteral("MG");
        Declaracao.EnteFederado->Dados->SenhaHomolog = QStringLiteral("homolog-123");
        Declaracao.EmailEnvioRecibo = QStringLiteral("antigo@pm.example");
        Sistema.Versao = QStringLiteral("2.0.25");
        // One transmission takes two requests, answered in this order: the first gets protocol
        // number 4242, the second the result. Only one successful transmission to production is
        // provided for.
        Producao.RespondeXml(TServidorUploadTeste::XmlProtocolo(4242));
        Producao.RespondeXml(TServidorUploadTeste::XmlResultado("1"));
    }
    void TearDown() override { DefineDiretorioPrograma({}); }

    std::unique_ptr<TfrmOrvakNet> Abre()
    {
        // The second argument supplies the notice as HTML for a given code; this one shows the
        // code itself and enough text to need scrolling.
        auto f = std::make_unique<TfrmOrvakNet>(Sistema, [](const QString &codigo) {
            return QStringLiteral("<p><b>%1</b></p><p>Texto do aviso da transmissão, com várias linhas para mostrar a "
                                  "rolagem do quadro de texto.</p>")
                .arg(codigo);
        });
        // Replaces the real proxy dialog, which would block the test, and records the aviso flag
        // of each opening.
        f->DefineDialogoProxy([this](TParametrosProxy *p, bool aviso, const QString &) {
            DialogosProxy.push_back(aviso);
            (void)p;
            // Answers as if nothing had been confirmed. Sending still goes on with the saved
            // proxy, as the proxy test below shows.
            return false;
        });
        f->Prepara(Parametros);
        f->show();
        // Key events and focus need an active window, which a test platform may not provide by
        // itself.
        QApplication::setActiveWindow(f.get());
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        return f;
    }

    // Indices, notice, e-mail and password, up to the Enviar button.
    void AtePaginaSenha(TfrmOrvakNet &f)
    {
        // Called both from the first page and, after the staging login, from the notice page, so
        // the helper has to cope with either start.
        AvancaAteSenha(f, QStringLiteral("fin@pm.example"), QStringLiteral("segredo"));
    }

    void Espera10s(TfrmOrvakNet &f)
    {
        // Ten ticks made by hand are the whole countdown, which starts at 10 and frees the buttons
        // at 0.
        for (int i = 0; i < 10; ++i)
            f.Tique();
    }

    QTemporaryDir Dir;
    TServidorUploadTeste Producao;
    TServidorUploadTeste Homologacao;
    TConfiguracaoSistema Sistema{2020, 1, QStringLiteral("B"), QStringLiteral("M")};
    TConfiguracaoDeclaracao Declaracao;
    TParametros Parametros;
    // One entry for each opening of the proxy dialog: true when sending opens it with the notice,
    // false when the user presses the button.
    std::vector<bool> DialogosProxy;
    // Declared before Instalada, which refers to it and must be destroyed first.
    TInteracaoGravada Interacao;
    TInteracaoInstalada Instalada{Interacao};
};

TEST_F(FrmOrvakNetTest, TransmissaoCompletaDoInicioAoFechar)
{
    auto f = Abre();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Orvak-Net - Transmissão de dados"));
    EXPECT_EQ(f->width(), 640);
    EXPECT_EQ(f->lblTitulo()->text(), QStringLiteral("Orvak-Net - Ano base 2020 Bimestre"));
    EXPECT_EQ(f->lblPassos()->text(), QStringLiteral("Passo 1 de 4"));
    EXPECT_FALSE(f->lblHomologacao()->isVisible());
    EXPECT_EQ(f->lblValorIndice(0)->text(), QStringLiteral("24,99 %"));
    EXPECT_TRUE(f->lblValorIndice(0)->font().bold());
    EXPECT_EQ(f->lblValorIndice(0)->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(f->lblValorIndice(1)->font().bold());
    EXPECT_TRUE(f->lblValorIndice(3)->font().bold());
    EXPECT_FALSE(f->btnAnterior()->isVisible());
    Captura(f.get(), "1_indices");

    Clica(f->btnProximo());
    EXPECT_EQ(f->lblPassos()->text(), QStringLiteral("Passo 2 de 4"));
    EXPECT_FALSE(f->btnProximo()->isEnabled());
    // Clicking the text must tick the box as well, and the tick is what enables the next page.
    QTest::mouseClick(f->lblCiente(), Qt::LeftButton);
    EXPECT_TRUE(f->chbCiente()->isChecked());
    EXPECT_TRUE(f->btnProximo()->isEnabled());
    Captura(f.get(), "2_aviso");
    Clica(f->btnProximo());

    EXPECT_EQ(f->edtEmail()->text(), QStringLiteral("antigo@pm.example"));
    // Typed in mixed case on purpose: the field turns it into small letters, and that form must
    // reach both the server and the declaration.
    f->edtEmail()->clear();
    QTest::keyClicks(f->edtEmail(), QStringLiteral("Fin@PM.Example"));
    EXPECT_EQ(f->edtEmail()->text(), QStringLiteral("fin@pm.example"));
    // The right address is put in both the clipboard and the mouse selection, so an empty field
    // afterwards proves that pasting was blocked and not that there was nothing to paste.
    QApplication::clipboard()->setText(QStringLiteral("fin@pm.example"));
    QApplication::clipboard()->setText(QStringLiteral("fin@pm.example"), QClipboard::Selection);
    f->edtConfirmacaoEmail()->setFocus();
    QTest::keySequence(f->edtConfirmacaoEmail(), QKeySequence::Paste);
    // Ctrl+V and Shift+Insert are tried separately because the keys behind QKeySequence::Paste
    // vary with the platform.
    QTest::keyClick(f->edtConfirmacaoEmail(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(f->edtConfirmacaoEmail(), Qt::Key_Insert, Qt::ShiftModifier);
    QTest::mouseClick(f->edtConfirmacaoEmail(), Qt::MiddleButton);
    EXPECT_EQ(f->edtConfirmacaoEmail()->text(), QString());
    EXPECT_EQ(f->edtConfirmacaoEmail()->contextMenuPolicy(), Qt::PreventContextMenu);
    EXPECT_FALSE(f->edtConfirmacaoEmail()->acceptDrops());
    // One letter short of the address keeps the button disabled; the final "e" makes both fields
    // equal and enables it.
    QTest::keyClicks(f->edtConfirmacaoEmail(), QStringLiteral("fin@pm.exampl"));
    EXPECT_FALSE(f->btnProximo()->isEnabled());
    QTest::keyClicks(f->edtConfirmacaoEmail(), QStringLiteral("e"));
    EXPECT_TRUE(f->btnProximo()->isEnabled());
    EXPECT_EQ(f->lblPassos()->text(), QStringLiteral("Passo 3 de 4"));
    Captura(f.get(), "3_email");
    Clica(f->btnProximo());

    // The user name is built from the municipality code and cannot be edited; only the password is
    // typed.
    EXPECT_EQ(f->edtUsuario()->text(), QStringLiteral("Orvak_317130"));
    EXPECT_TRUE(f->edtUsuario()->isReadOnly());
    EXPECT_EQ(f->edtSenha()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(f->btnEnviar()->isEnabled());
    EXPECT_TRUE(f->btnProxy()->isVisible());
    QTest::keyClicks(f->edtSenha(), QStringLiteral("segredo"));
    Captura(f.get(), "4_senha");
    // The checks follow with no wait, so the transmission has to be over when the click returns.
    Clica(f->btnEnviar());

    EXPECT_EQ(f->Modelo().Pagina(), TPagina::pgTransmitidoSucesso);
    // The enum value is used as the page index, so the pages must be stacked in the order of
    // TPagina.
    EXPECT_EQ(f->Paginas()->currentIndex(), int(TPagina::pgTransmitidoSucesso));
    EXPECT_EQ(f->lblPassos()->text(), QString());
    EXPECT_TRUE(f->lblEspera()->isVisible());
    EXPECT_EQ(f->lblEspera()->text(), QStringLiteral("Aguarde 10 segundos"));
    EXPECT_TRUE(f->Temporizador()->isActive());
    EXPECT_FALSE(f->btnFechar()->isEnabled());
    Captura(f.get(), "6_sucesso");
    // Neither the window's close nor Esc ends the countdown.
    f->close();
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    // Nine ticks take the countdown from 10 to 1 and the window stays locked; the tenth stops the
    // timer, hides the text and enables the button.
    for (int i = 0; i < 9; ++i)
        f->Tique();
    EXPECT_EQ(f->lblEspera()->text(), QStringLiteral("Aguarde 1 segundos"));
    EXPECT_FALSE(f->btnFechar()->isEnabled());
    f->Tique();
    EXPECT_FALSE(f->Temporizador()->isActive());
    EXPECT_FALSE(f->lblEspera()->isVisible());
    Clica(f->btnFechar());
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->Encerra());
    // The address goes back to the declaration after a success; the tests that fail or cancel find
    // the old one still there.
    EXPECT_EQ(Declaracao.EmailEnvioRecibo, QStringLiteral("fin@pm.example"));

    const auto recebidas = Producao.Recebidas();
    ASSERT_EQ(recebidas.size(), 2u);
    // The second request carries the e-mail, the password and the protocol number that the first
    // answer gave.
    EXPECT_EQ(recebidas[1].Parte("email_recibo")->Conteudo, "fin@pm.example");
    EXPECT_EQ(recebidas[1].Parte("senha")->Conteudo, "segredo");
    EXPECT_EQ(recebidas[1].Parte("protocolo")->Conteudo, "4242");
    // With no proxy configured, sending must not open the proxy dialog.
    EXPECT_TRUE(DialogosProxy.empty());
}

TEST_F(FrmOrvakNetTest, FalhaMostraOErroEPermiteTentarDeNovoDepoisDaContagem)
{
    TServidorUploadTeste falho;
    falho.Responde({500, "<html><body>erro interno</body></html>", "text/html", 0});
    // Replaces the production address before the window opens, so the two answers queued in
    // Producao stay unused for the second attempt.
    GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("UrlUpload"), falho.Url());
    auto f = Abre();
    AtePaginaSenha(*f);
    Clica(f->btnEnviar());
    EXPECT_EQ(f->Modelo().Pagina(), TPagina::pgErro);
    EXPECT_TRUE(f->memErro()->toPlainText().startsWith(QStringLiteral("Ocorreu erro ao tentar transmitir o arquivo.\n\n")));
    EXPECT_TRUE(f->memErro()->toPlainText().contains(QStringLiteral("HTTP 500")));
    {
        QFile log(ArquivoLogSistema());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // The error must be logged once, not again by each layer it passes. The text searched is
        // plain ASCII, so the encoding of the log does not matter.
        EXPECT_EQ(log.readAll().count("EHTTP: o servidor respondeu com o c"), 1);
    }
    EXPECT_TRUE(f->btnProxy()->isVisible());
    // During the countdown the proxy, retry and close buttons are visible but locked, and closing
    // the window has no effect either.
    EXPECT_FALSE(f->btnProxy()->isEnabled());
    EXPECT_FALSE(f->btnTentarNovamente()->isEnabled());
    EXPECT_FALSE(f->btnFechar()->isEnabled());
    Captura(f.get(), "7_erro");
    f->close();
    EXPECT_TRUE(f->isVisible());
    Espera10s(*f);
    Clica(f->btnProxy());
    // Opened by the button, so without the notice that comes up when sending.
    EXPECT_EQ(DialogosProxy, std::vector<bool>{false});
    // Changed with the window still open: the next attempt reads the address again, which lets a
    // user correct the settings without starting over.
    GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("UrlUpload"), Producao.Url());
    // Trying again returns to the password page and sends nothing yet. The password typed before
    // is still there, so Enviar can be pressed at once.
    Clica(f->btnTentarNovamente());
    EXPECT_EQ(f->Modelo().Pagina(), TPagina::pgAutenticacao);
    Clica(f->btnEnviar());
    EXPECT_EQ(f->Modelo().Pagina(), TPagina::pgTransmitidoSucesso);
    Espera10s(*f);
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->Encerra());
}

TEST_F(FrmOrvakNetTest, ArquivoAlteradoNaoChegaAoServidor)
{
    // One unit off is enough to make the file differ from its checksum. It has to be done before
    // Abre, which passes the parameters to the window.
    Parametros.Checksum.X += 1;
    auto f = Abre();
    AtePaginaSenha(*f);
    Clica(f->btnEnviar());
    EXPECT_EQ(f->Modelo().Pagina(), TPagina::pgErro);
    EXPECT_TRUE(f->memErro()->toPlainText().startsWith(QStringLiteral("O arquivo de transmissão foi gravado com erro.")));
    // The file is compared before any connection is made, so not even the first request leaves.
    EXPECT_TRUE(Producao.Recebidas().empty());
    Espera10s(*f);
    f->close();
    // Closing after an error counts as not transmitted, and the e-mail typed in this attempt is
    // not kept.
    EXPECT_FALSE(f->Encerra());
    EXPECT_EQ(Declaracao.EmailEnvioRecibo, QStringLiteral("antigo@pm.example"));
}

TEST_F(FrmOrvakNetTest, HomologacaoPelaTeclaVaiAoServidorDeTestes)
{
    // A declaration without balance has no indices page: notice, e-mail and password make three
    // steps, and the window opens on the first of them.
    Declaracao.TipoDeclaracao = TTipoDeclaracao::tdDeclaracaoSemBalanco;
    Homologacao.RespondeXml(TServidorUploadTeste::XmlProtocolo(9));
    auto f = Abre();
    EXPECT_EQ(f->lblPassos()->text(), QStringLiteral("Passo 1 de 3"));
    EXPECT_FALSE(f->btnAnterior()->isVisible());
    QTest::keyClick(f.get(), Qt::Key_F10, Qt::AltModifier);
    EXPECT_EQ(f->Modelo().Pagina(), TPagina::pgAutenticacaoHomolog);
    EXPECT_TRUE(f->btnOK()->isVisible());
    QTest::keyClicks(f->edtSenhaHomolog(), QStringLiteral("errada"));
    Captura(f.get(), "8_homologacao");
    Clica(f->btnOK());
    // A wrong password gives one message and leaves the page as it was, so the user can type it
    // again.
    EXPECT_EQ(Interacao.Textos(), QStringList{QStringLiteral("Senha Inválida.")});
    EXPECT_EQ(f->Modelo().Pagina(), TPagina::pgAutenticacaoHomolog);
    f->edtSenhaHomolog()->clear();
    QTest::keyClicks(f->edtSenhaHomolog(), QStringLiteral("homolog-123"));
    Clica(f->btnOK());
    // The staging login leads to the notice, from where the usual steps follow; the title and the
    // label now show the environment.
    EXPECT_EQ(f->Modelo().Pagina(), TPagina::pgAviso);
    EXPECT_EQ(f->lblTitulo()->text(), QStringLiteral(" HOMOLOGAÇÃO "));
    EXPECT_TRUE(f->lblHomologacao()->isVisible());
    Captura(f.get(), "2b_aviso_homologacao");
    AtePaginaSenha(*f);
    Clica(f->btnEnviar());
    EXPECT_EQ(f->Modelo().Pagina(), TPagina::pgTransmitidoSucesso);
    EXPECT_EQ(Homologacao.Recebidas().size(), 2u);
    // The point of the test: both requests went to staging and none to production.
    EXPECT_TRUE(Producao.Recebidas().empty());
    Espera10s(*f);
    f->close();
    EXPECT_TRUE(f->Encerra());
    // The staging mark must not outlive the window, or the next transmission of this declaration
    // would go to the test server.
    EXPECT_FALSE(Declaracao.EnteFederado->Dados->AmbienteHomolog);
    // The second way to the staging page.
    auto g = Abre();
    QTest::keyClick(g.get(), Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(g->Modelo().Pagina(), TPagina::pgAutenticacaoHomolog);
}

TEST_F(FrmOrvakNetTest, ProxyConfiguradoPassaPeloDialogoComAvisoEPeloProxy)
{
    TProxyTeste proxy("agente", "chave");
    // Saved before the window sends, because the proxy is taken from this file and not from the
    // parameters. The credentials are those the test proxy asks for.
    TConfiguracaoProxy(ArquivoConfiguracaoProxy())
        .Grava({QStringLiteral("127.0.0.1"), proxy.Porta(), true, QStringLiteral("agente"), QStringLiteral("chave")},
               false);
    auto f = Abre();
    AtePaginaSenha(*f);
    Clica(f->btnEnviar());
    EXPECT_EQ(DialogosProxy, std::vector<bool>{true});
    EXPECT_EQ(f->Modelo().Pagina(), TPagina::pgTransmitidoSucesso) << f->Modelo().MensagemErro().toStdString();
    // Both requests are seen by the proxy and by the server behind it, so none took the direct
    // way, although the address is local.
    EXPECT_EQ(proxy.Alvos().size(), 2u);
    EXPECT_EQ(Producao.Recebidas().size(), 2u);
}

TEST_F(FrmOrvakNetTest, CancelarAntesDeEnviarDevolveFalso)
{
    auto f = Abre();
    Clica(f->btnProximo());
    Clica(f->btnCancelar());
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->Encerra());
    EXPECT_EQ(Declaracao.EmailEnvioRecibo, QStringLiteral("antigo@pm.example"));
}

TEST_F(FrmOrvakNetTest, ExecuteModalDevolveFalsoAoCancelar)
{
    TfrmOrvakNet f(Sistema, {});
    // Execute blocks, so the click is queued first and runs as soon as the modal loop starts.
    // Unlike Abre, this test leaves preparing and showing the window to Execute.
    QTimer::singleShot(0, &f, [&f] {
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Modelo().Pagina(), TPagina::pgIndices);
        QTest::mouseClick(f.btnCancelar(), Qt::LeftButton);
    });
    EXPECT_FALSE(f.Execute(Parametros));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Declaracao.EmailEnvioRecibo, QStringLiteral("antigo@pm.example"));
}

class FrmConfiguracaoProxyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        DefineDiretorioPrograma(Dir.path() + QStringLiteral("/programa"), Dir.path() + QStringLiteral("/usuario"));
        // Without these variables a new configuration finds no proxy on the machine that runs the
        // tests. Both spellings are removed, as either may be set, and they stay removed for the
        // rest of the process.
        for (const char *n : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"})
            qunsetenv(n);
    }
    void TearDown() override { DefineDiretorioPrograma({}); }
    QTemporaryDir Dir;
    TInteracaoGravada Interacao;
    TInteracaoInstalada Instalada{Interacao};
};

TEST_F(FrmConfiguracaoProxyTest, CamposSeguemAsCaixasEOkGravaOArquivo)
{
    TParametrosProxy p;
    {
        // The inner block destroys this window before the settings are read back, so what is found
        // later comes from the file.
        TfrmConfiguracaoProxy d(&p, true);
        d.show();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Configuração de Proxy"));
        EXPECT_EQ(d.size(), QSize(400, 320));
        EXPECT_TRUE(d.lblAviso()->isVisible());
        // A fresh installation follows the environment, which has no proxy.
        EXPECT_TRUE(d.chbUsarWindows()->isChecked());
        EXPECT_FALSE(d.edtServidor()->isEnabled());
        EXPECT_EQ(d.edtServidor()->text(), QString());
        EXPECT_EQ(d.edtPorta()->Value(), 0);
        EXPECT_FALSE(d.edtUsuario()->isEnabled());
        Captura(&d, "9_proxy_aviso");
        d.chbUsarWindows()->click();
        EXPECT_TRUE(d.edtServidor()->isEnabled());
        d.edtServidor()->setText(QStringLiteral("proxy.prefeitura.example"));
        // 70000 is above 65535, the highest port number. The field accepts it and OK refuses it
        // with one message, leaving the window open to be corrected.
        d.edtPorta()->SetValue(70000);
        d.chbAutenticacao()->click();
        EXPECT_TRUE(d.edtUsuario()->isEnabled());
        d.edtUsuario()->setText(QStringLiteral("joao"));
        d.edtSenha()->setText(QStringLiteral("s3nha"));
        Clica(d.btnOk());
        EXPECT_EQ(Interacao.Textos().size(), 1);
        EXPECT_TRUE(d.isVisible());
        d.edtPorta()->SetValue(3128);
        Clica(d.btnOk());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // The caller's parameters are filled on OK as well as the file, so they can be used without
    // reading it again.
    EXPECT_EQ(p.Servidor, QStringLiteral("proxy.prefeitura.example"));
    EXPECT_EQ(p.Porta, 3128);
    EXPECT_TRUE(p.AutenticacaoBasica);
    TParametrosProxy lido;
    // A new object that has not seen the window, so the values it returns must have been stored.
    TConfiguracaoProxy c;
    c.RecuperaConfiguracaoProxy(lido);
    EXPECT_FALSE(c.UseWindowsSettings());
    EXPECT_EQ(lido.Servidor, p.Servidor);
    EXPECT_EQ(lido.Senha, QStringLiteral("s3nha"));

    // Without parameters to fill, the window works on the saved file alone. Leaving out the notice
    // makes it 45 pixels shorter, 275 instead of 320.
    TfrmConfiguracaoProxy semAviso(nullptr, false);
    semAviso.show();
    EXPECT_EQ(semAviso.size(), QSize(400, 275));
    EXPECT_FALSE(semAviso.lblAviso()->isVisible());
    EXPECT_EQ(semAviso.edtServidor()->text(), QStringLiteral("proxy.prefeitura.example"));
    EXPECT_TRUE(semAviso.edtSenha()->isEnabled());
    Captura(&semAviso, "9_proxy");
    // Turning authentication off must also drop the saved user.
    semAviso.chbAutenticacao()->click();
    Clica(semAviso.btnOk());
    // lido still holds the user from the first reading, so an empty name shows that this reading
    // replaced it.
    TConfiguracaoProxy(ArquivoConfiguracaoProxy()).RecuperaConfiguracaoProxy(lido);
    EXPECT_FALSE(lido.AutenticacaoBasica);
    EXPECT_TRUE(lido.Usuario.isEmpty());
}

}  // namespace
