#pragma once

#include "files/ConfiguracaoProxy.h"
#include "files/ModeloOrvakNet.h"

#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class TControleMetadados;

// A line edit into which nothing can be pasted: no paste keys, no context
// menu, no middle-click selection and no drops.
class TEditSemColar : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditSemColar(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
};

// The transmission wizard: shows the wizard model's pages and sends the
// declaration off the user-interface thread.
class TfrmOrvakNet : public QDialog {
    Q_OBJECT
public:
    TfrmOrvakNet(const TConfiguracaoSistema &ConfiguracaoSistema, TLeitorAviso LeitorAviso, QWidget *parent = nullptr);
    ~TfrmOrvakNet() override;

    void SetControleMetadados(TControleMetadados *controle) { FControleMetadados = controle; }
    TControleMetadados *ControleMetadados() const { return FControleMetadados; }

    // Runs the wizard modally; True when the declaration was transmitted and
    // the wizard then closed. The typed e-mail is then the declaration's
    // receipt e-mail.
    bool Execute(TParametros &Parametros);
    // The steps of Execute around the modal run, for callers that show the
    // window themselves.
    void Prepara(TParametros &Parametros);
    bool Encerra();

    // Shows the proxy dialog; replaceable (the test scripts it).
    using TDialogoProxy = std::function<bool(TParametrosProxy *params, bool aviso, const QString &destino)>;
    void DefineDialogoProxy(TDialogoProxy dialogo) { FDialogoProxy = std::move(dialogo); }

    const TModeloOrvakNet &Modelo() const { return FModelo; }
    QTimer *Temporizador() { return &FTimer; }

    // The parts, for the tests.
    QStackedWidget *Paginas() const { return FPaginas; }
    QLabel *lblTitulo() const { return FTitulo; }
    QLabel *lblPassos() const { return FPassos; }
    QLabel *lblHomologacao() const { return FFaixaHomologacao; }
    QLabel *lblEspera() const { return FEspera; }
    QCheckBox *chbCiente() const { return FCiente; }
    QLabel *lblCiente() const { return FRotuloCiente; }
    TEditSemColar *edtEmail() const { return FEmail; }
    TEditSemColar *edtConfirmacaoEmail() const { return FConfirmacaoEmail; }
    QLineEdit *edtUsuario() const { return FUsuario; }
    QLineEdit *edtSenha() const { return FSenha; }
    QLineEdit *edtSenhaHomolog() const { return FSenhaHomolog; }
    QPlainTextEdit *memErro() const { return FMemoErro; }
    QLabel *lblValorIndice(int i) const { return FValoresIndices[std::size_t(i)]; }
    QPushButton *btnAnterior() const { return FAnterior; }
    QPushButton *btnProximo() const { return FProximo; }
    QPushButton *btnEnviar() const { return FEnviar; }
    QPushButton *btnProxy() const { return FProxy; }
    QPushButton *btnTentarNovamente() const { return FTentar; }
    QPushButton *btnOK() const { return FOK; }
    QPushButton *btnFechar() const { return FFechar; }
    QPushButton *btnCancelar() const { return FCancelar; }

public slots:
    // One second of the countdown.
    void Tique();
    // The staging page (Alt+F10, or Ctrl+Shift+F10 where the desktop takes Alt+F10).
    void MostraHomologacao();
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Monta();
    void Atualiza();
    void Enviar();
    void ConfiguraProxy();
    void ConfirmaHomologacao();
    void CarregaPaginas();

    const TConfiguracaoSistema &FConfiguracaoSistema;
    TModeloOrvakNet FModelo;
    TParametros *FParametros = nullptr;
    TControleMetadados *FControleMetadados = nullptr;
    TParametrosProxy FParametrosProxy;
    TDialogoProxy FDialogoProxy;
    QTimer FTimer;
    bool FFechando = false;

    QLabel *FTitulo = nullptr;
    QLabel *FEnte = nullptr;
    QLabel *FPassos = nullptr;
    QLabel *FFaixaHomologacao = nullptr;
    QStackedWidget *FPaginas = nullptr;
    std::array<QLabel *, 4> FRotulosIndices{};
    std::array<QLabel *, 4> FValoresIndices{};
    QTextBrowser *FAviso = nullptr;
    QCheckBox *FCiente = nullptr;
    QLabel *FRotuloCiente = nullptr;
    TEditSemColar *FEmail = nullptr;
    TEditSemColar *FConfirmacaoEmail = nullptr;
    QLabel *FDicaEmail = nullptr;
    QLineEdit *FUsuario = nullptr;
    QLineEdit *FSenha = nullptr;
    QTextBrowser *FNovaSenha = nullptr;
    QTextBrowser *FTransmitido = nullptr;
    QLabel *FSite = nullptr;
    QPlainTextEdit *FMemoErro = nullptr;
    QLineEdit *FSenhaHomolog = nullptr;
    QLabel *FEspera = nullptr;
    QPushButton *FAnterior = nullptr;
    QPushButton *FProximo = nullptr;
    QPushButton *FEnviar = nullptr;
    QPushButton *FProxy = nullptr;
    QPushButton *FTentar = nullptr;
    QPushButton *FOK = nullptr;
    QPushButton *FFechar = nullptr;
    QPushButton *FCancelar = nullptr;
};
