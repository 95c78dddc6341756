/*
 * Lets the user edit a proxy record and stores it. The constructor loads the saved settings into
 * the record and shows them, the two check boxes decide which fields can be edited, and accept
 * validates the fields before it writes them back to the record and saves them. Cancelling skips
 * that last step, so the record keeps what the constructor loaded.
 */
#include "files/ui/frmConfiguracaoProxy.h"

#include "common/Interacao.h"
#include "common/ui/NumberEdit.h"
#include "common/ui/Protecao.h"
#include "common/ui/Utils.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// FParams points to the caller's record, which must outlive the dialog, or to the dialog's own
// when null is passed, so the code below needs no null check.
TfrmConfiguracaoProxy::TfrmConfiguracaoProxy(TParametrosProxy *ProxyParams, bool ShowWarningMessage, QString Destino,
                                             QWidget *parent)
    : QDialog(parent), FParams(ProxyParams ? ProxyParams : &FProprios), FDestino(std::move(Destino))
{
    setWindowTitle(QStringLiteral("Configuração de Proxy"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);
    FAviso = new QLabel(QStringLiteral("Por favor, verifique as configurações de Proxy."), this);
    FAviso->setAutoFillBackground(true);
    QPalette pa = FAviso->palette();
    pa.setColor(QPalette::Window, Qt::white);
    FAviso->setPalette(pa);
    FAviso->setFixedHeight(45);
    FAviso->setContentsMargins(12, 0, 12, 0);
    QFont fa = FAviso->font();
    fa.setBold(true);
    FAviso->setFont(fa);
    raiz->addWidget(FAviso);

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(10, 4, 10, 0);
    auto *grupoServidor = new QGroupBox(this);
    auto *fs = new QFormLayout(grupoServidor);
    FUsarWindows = new QCheckBox(QStringLiteral("Usar configurações do Windows"), grupoServidor);
    FUsarWindows->setToolTip(QStringLiteral("Usa o proxy das variáveis de ambiente https_proxy e http_proxy."));
    FServidor = new QLineEdit(grupoServidor);
    FPorta = new TNumberEdit(grupoServidor);
    FPorta->SetMask(QStringLiteral("###0"));
    FPorta->setMaximumWidth(90);
    fs->addRow(FUsarWindows);
    fs->addRow(QStringLiteral("Servidor Proxy:"), FServidor);
    fs->addRow(QStringLiteral("Porta:"), FPorta);
    corpo->addWidget(grupoServidor);

    auto *grupoAutenticacao = new QGroupBox(this);
    auto *fa2 = new QFormLayout(grupoAutenticacao);
    FAutenticacao = new QCheckBox(QStringLiteral("Autenticação"), grupoAutenticacao);
    FUsuario = new QLineEdit(grupoAutenticacao);
    FSenha = new QLineEdit(grupoAutenticacao);
    FSenha->setEchoMode(QLineEdit::Password);
    fa2->addRow(FAutenticacao);
    fa2->addRow(QStringLiteral("Usuário:"), FUsuario);
    fa2->addRow(QStringLiteral("Senha:"), FSenha);
    corpo->addWidget(grupoAutenticacao);
    raiz->addLayout(corpo);
    raiz->addStretch();

    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(10, 0, 10, 0);
    botoes->addStretch();
    FOk = new QPushButton(QStringLiteral("&Ok"), this);
    FOk->setDefault(true);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addWidget(FOk);
    botoes->addWidget(cancelar);
    raiz->addLayout(botoes);
    // accept is virtual, so the button reaches the override below with its validation.
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(FUsarWindows, &QCheckBox::clicked, this, Protegido([this] { UsarWindowsClick(); }));
    connect(FAutenticacao, &QCheckBox::clicked, this, Protegido([this] { AutenticacaoClick(); }));

    // The settings go into the record first, then into the fields.
    FConfiguracao.RecuperaConfiguracaoProxy(*FParams, FDestino);
    FUsarWindows->setChecked(FConfiguracao.UseWindowsSettings());
    FServidor->setText(FParams->Servidor);
    FPorta->SetValue(FParams->Porta);
    FAutenticacao->setChecked(FParams->AutenticacaoBasica);
    FUsuario->setText(FParams->Usuario);
    FSenha->setText(FParams->Senha);

    FAviso->setVisible(ShowWarningMessage);
    // The difference of 45 pixels is the fixed height of the notice: 275 + 45 = 320.
    setFixedSize(400, ShowWarningMessage ? 320 : 275);
    // The boxes are connected to clicked, which setChecked does not emit, so both handlers are
    // called by hand to bring the fields in line with the loaded settings.
    UsarWindowsClick();
    AutenticacaoClick();
}

TfrmConfiguracaoProxy::~TfrmConfiguracaoProxy() = default;

// Ticking the box replaces the typed server and port with those read from the environment for
// FDestino. Unticking does not bring the typed ones back: the fields keep their content, with the
// server selected for overtyping.
void TfrmConfiguracaoProxy::UsarWindowsClick()
{
    const bool windows = FUsarWindows->isChecked();
    FServidor->setEnabled(!windows);
    FPorta->setEnabled(!windows);
    if (windows) {
        // Cleared first so that no value from an earlier click is left over.
        WinProxyParams.Limpa();
        LeProxyAmbiente(FDestino, WinProxyParams);
        FServidor->setText(WinProxyParams.Servidor);
        FPorta->SetValue(WinProxyParams.Porta);
    } else {
        FServidor->selectAll();
    }
    AtualizaCorControle(FServidor);
    AtualizaCorControle(FPorta);
}

// Unticking only disables the two fields. Their texts stay, and accept still copies them to the
// record beside the flag.
void TfrmConfiguracaoProxy::AutenticacaoClick()
{
    const bool autentica = FAutenticacao->isChecked();
    FUsuario->setEnabled(autentica);
    FSenha->setEnabled(autentica);
    AtualizaCorControle(FUsuario);
    AtualizaCorControle(FSenha);
}

void TfrmConfiguracaoProxy::accept()
{
    Protege([this] {
        const QString servidor = FServidor->text().trimmed();
        const double porta = FPorta->Value();
        // The range is tested before the conversion because a double that does not fit an int has
        // no defined result. 8080 stays 8080, while 70000 becomes -1.
        const int portaInteira = porta >= 0 && porta <= 65535 ? int(porta) : -1;
        // An empty server is accepted without any check of the port, which leaves the record
        // without a proxy server.
        if (!servidor.isEmpty() && !ProxyValido(servidor, portaInteira)) {
            MostraMensagemErro(QStringLiteral("Informe um servidor proxy válido e uma porta de 1 a 65535."));
            (portaInteira < 1 ? static_cast<QWidget *>(FPorta) : FServidor)->setFocus();
            return;
        }
        // With the environment's proxy chosen, the fields hold its values, so those enter the
        // record; the choice itself goes only to Grava.
        FParams->Servidor = servidor;
        // An out-of-range port gets this far only with an empty server, and is kept as 0.
        FParams->Porta = portaInteira < 0 ? 0 : portaInteira;
        FParams->AutenticacaoBasica = FAutenticacao->isChecked();
        FParams->Usuario = FUsuario->text();
        FParams->Senha = FSenha->text();
        // The record serves this transmission even when the file cannot be written.
        FConfiguracao.Grava(*FParams, FUsarWindows->isChecked());
        // The base class is named because a plain accept() would call this override again.
        QDialog::accept();
    });
}

bool TfrmConfiguracaoProxy::Execute()
{
    return exec() == QDialog::Accepted;
}

// Returns true only when the dialog was accepted; by then ProxyParams, if given, holds the new
// values.
bool TfrmConfiguracaoProxy::Execute(TParametrosProxy *ProxyParams, bool ShowWarningMessage, const QString &Destino,
                                    QWidget *parent)
{
    TfrmConfiguracaoProxy dlg(ProxyParams, ShowWarningMessage, Destino, parent);
    return dlg.Execute();
}
