#pragma once

#include "files/ConfiguracaoProxy.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TNumberEdit;

// The proxy settings dialog: loads "Proxy.ini" into the record, shows it and,
// on OK, updates the record and writes the file back.
class TfrmConfiguracaoProxy : public QDialog {
    Q_OBJECT
public:
    // ProxyParams may be null (a record of the dialog's own is used).
    // Destino is the address the proxy serves, for the environment's proxy.
    TfrmConfiguracaoProxy(TParametrosProxy *ProxyParams, bool ShowWarningMessage, QString Destino = {},
                          QWidget *parent = nullptr);
    ~TfrmConfiguracaoProxy() override;

    // Shows the dialog modally; True when the user confirmed.
    bool Execute();
    // The same in one call.
    static bool Execute(TParametrosProxy *ProxyParams, bool ShowWarningMessage, const QString &Destino = {},
                        QWidget *parent = nullptr);

    QCheckBox *chbUsarWindows() const { return FUsarWindows; }
    QLineEdit *edtServidor() const { return FServidor; }
    TNumberEdit *edtPorta() const { return FPorta; }
    QCheckBox *chbAutenticacao() const { return FAutenticacao; }
    QLineEdit *edtUsuario() const { return FUsuario; }
    QLineEdit *edtSenha() const { return FSenha; }
    QLabel *lblAviso() const { return FAviso; }
    QPushButton *btnOk() const { return FOk; }

public slots:
    void accept() override;

private:
    void UsarWindowsClick();
    void AutenticacaoClick();

    TParametrosProxy FProprios;
    TParametrosProxy *FParams;
    TConfiguracaoProxy FConfiguracao;
    TParametrosProxy WinProxyParams;
    QString FDestino;
    QLabel *FAviso = nullptr;
    QCheckBox *FUsarWindows = nullptr;
    QLineEdit *FServidor = nullptr;
    TNumberEdit *FPorta = nullptr;
    QCheckBox *FAutenticacao = nullptr;
    QLineEdit *FUsuario = nullptr;
    QLineEdit *FSenha = nullptr;
    QPushButton *FOk = nullptr;
};
