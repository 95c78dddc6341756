/*
 * Guides the user through sending a declaration, page by page, with a model object deciding which
 * page, texts and buttons apply. Handlers pass input to the model and then call Atualiza, which
 * copies its state to the widgets. Prepara must come before sending, because it supplies the
 * parameters and starts the model. Enviar runs the requests on a worker thread while a local event
 * loop keeps the window alive, then hands the outcome to the model. A one-second timer drives the
 * wait that follows, and closing is subject to the model's consent.
 */
#include "files/ui/frmOrvakNet.h"

#include "common/Log.h"
#include "common/ui/Protecao.h"
#include "common/ui/Utils.h"
#include "files/ConfiguracaoTransmissao.h"
#include "files/ui/frmConfiguracaoProxy.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

// ---------------------------------------------------------------------------

TEditSemColar::TEditSemColar(QWidget *parent) : QLineEdit(parent)
{
    // Refusing drops and the context menu removes two ways of inserting text without typing it;
    // the event handlers below deal with the keyboard, the middle button and input methods.
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void TEditSemColar::keyPressEvent(QKeyEvent *event)
{
    // Three forms of paste are caught: the platform's own key sequence, Shift+Insert, and
    // character 22, the control character that Ctrl+V produces. Accepting the event keeps it from
    // being passed on to the parent widget.
    const bool colar = event->matches(QKeySequence::Paste)
        || (event->key() == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier))
        || event->text() == QString(QChar(22));
    if (colar) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEditSemColar::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}

void TEditSemColar::mousePressEvent(QMouseEvent *event)
{
    // The press is swallowed along with the release, so the base class does not see half of a
    // middle click.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void TEditSemColar::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection on release.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEditSemColar::dragEnterEvent(QDragEnterEvent *event)
{
    event->ignore();
}

void TEditSemColar::dropEvent(QDropEvent *event)
{
    event->ignore();
}

void TEditSemColar::inputMethodEvent(QInputMethodEvent *event)
{
    // An input method may commit a whole pasted text at once; single
    // characters of typing go through.
    if (event->commitString().size() > 1) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

// ---------------------------------------------------------------------------

namespace {

QLabel *Rotulo(const QString &texto, QWidget *pai, bool negrito = false)
{
    auto *l = new QLabel(texto, pai);
    l->setWordWrap(true);
    if (negrito) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// Without a focus policy the browser is skipped by Tab, so the keyboard moves between the input
// fields and buttons.
QTextBrowser *TextoRico(QWidget *pai)
{
    auto *t = new QTextBrowser(pai);
    t->setReadOnly(true);
    t->setOpenExternalLinks(false);
    t->setFocusPolicy(Qt::NoFocus);
    return t;
}

// A page's place in the stack is set by the order of these calls. Atualiza uses the numeric value
// of TPagina as the index, so pages must be created in the order of that enumeration.
QWidget *NovaPagina(QStackedWidget *paginas)
{
    auto *p = new QWidget(paginas);
    paginas->addWidget(p);
    return p;
}

// Lower-cases the box as it is typed, keeping the cursor.
void MinusculasAoDigitar(QLineEdit *edit)
{
    // textEdited is sent for user edits and not for setText, so the correction does not call
    // itself. setText moves the cursor to the end, hence the saved position: typing B between a
    // and c gives aBc with the cursor at 2, and abc keeps it at 2.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &t) {
        const QString m = t.toLower();
        if (m != t) {
            const int c = edit->cursorPosition();
            edit->setText(m);
            edit->setCursorPosition(c);
        }
    });
}

}  // namespace

TfrmOrvakNet::TfrmOrvakNet(const TConfiguracaoSistema &ConfiguracaoSistema, TLeitorAviso LeitorAviso, QWidget *parent)
    : QDialog(parent), FConfiguracaoSistema(ConfiguracaoSistema), FModelo(ConfiguracaoSistema, std::move(LeitorAviso))
{
    setWindowTitle(QStringLiteral("Orvak-Net - Transmissão de dados"));
    // No close button is requested for the title bar, so leaving goes through the dialog's buttons
    // or Esc, which both end in closeEvent.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    // The proxy dialog is reached through a function member, so Enviar and ConfiguraProxy share
    // one way of opening it, with this window as parent.
    FDialogoProxy = [this](TParametrosProxy *params, bool aviso, const QString &destino) {
        return TfrmConfiguracaoProxy::Execute(params, aviso, destino, this);
    };
    Monta();
    // The interval is in milliseconds, so Tique runs once a second. The timer is not started until
    // a transmission has ended.
    FTimer.setInterval(1000);
    connect(&FTimer, &QTimer::timeout, this, &TfrmOrvakNet::Tique);
    for (const QKeySequence &tecla : {QKeySequence(Qt::ALT | Qt::Key_F10), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F10)}) {
        auto *atalho = new QShortcut(tecla, this);
        // The window context lets both key combinations work whichever field of the dialog has the
        // focus.
        atalho->setContext(Qt::WindowShortcut);
        connect(atalho, &QShortcut::activated, this, &TfrmOrvakNet::MostraHomologacao);
    }
}

TfrmOrvakNet::~TfrmOrvakNet() = default;

void TfrmOrvakNet::Monta()
{
    setFixedWidth(640);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);

    auto *cabecalho = new QWidget(this);
    // A plain widget does not paint its palette background unless this is set, so the white below
    // would not show.
    cabecalho->setAutoFillBackground(true);
    QPalette pc = cabecalho->palette();
    pc.setColor(QPalette::Window, Qt::white);
    cabecalho->setPalette(pc);
    auto *lc = new QGridLayout(cabecalho);
    lc->setContentsMargins(14, 10, 14, 10);
    FTitulo = Rotulo({}, cabecalho, true);
    QFont ft = FTitulo->font();
    // The title grows with the font in use: a 10 point font gives 13.5 points.
    ft.setPointSizeF(ft.pointSizeF() * 1.35);
    FTitulo->setFont(ft);
    FEnte = Rotulo({}, cabecalho);
    FPassos = Rotulo({}, cabecalho, true);
    FPassos->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lc->addWidget(FTitulo, 0, 0);
    lc->addWidget(FPassos, 0, 1);
    lc->addWidget(FEnte, 1, 0, 1, 2);
    lc->setColumnStretch(0, 1);
    raiz->addWidget(cabecalho);

    FFaixaHomologacao = Rotulo({}, this, true);
    FFaixaHomologacao->setAutoFillBackground(true);
    QPalette ph = FFaixaHomologacao->palette();
    ph.setColor(QPalette::Window, QColor(0xB0, 0x00, 0x20));
    ph.setColor(QPalette::WindowText, Qt::white);
    FFaixaHomologacao->setPalette(ph);
    FFaixaHomologacao->setContentsMargins(14, 6, 14, 6);
    FFaixaHomologacao->hide();
    raiz->addWidget(FFaixaHomologacao);

    FPaginas = new QStackedWidget(this);
    FPaginas->setMinimumHeight(300);
    raiz->addWidget(FPaginas, 1);

    // pgIndices
    {
        QWidget *p = NovaPagina(FPaginas);
        auto *l = new QGridLayout(p);
        l->setContentsMargins(14, 12, 14, 6);
        l->addWidget(Rotulo(QStringLiteral("Índices constitucionais e legais calculados pelo Orvak"), p, true), 0, 0, 1, 2);
        for (int i = 0; i < 4; ++i) {
            FRotulosIndices[std::size_t(i)] = Rotulo({}, p);
            FValoresIndices[std::size_t(i)] = Rotulo({}, p);
            FValoresIndices[std::size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            FValoresIndices[std::size_t(i)]->setMinimumWidth(90);
            l->addWidget(FRotulosIndices[std::size_t(i)], i + 1, 0);
            l->addWidget(FValoresIndices[std::size_t(i)], i + 1, 1);
        }
        l->setColumnStretch(0, 1);
        // The heading is in row 0 and the four indices in rows 1 to 4, so the empty row 5 takes
        // the spare height and keeps them at the top.
        l->setRowStretch(5, 1);
    }
    // pgAviso
    {
        QWidget *p = NovaPagina(FPaginas);
        auto *l = new QVBoxLayout(p);
        l->setContentsMargins(14, 12, 14, 6);
        FAviso = TextoRico(p);
        l->addWidget(FAviso, 1);
        auto *linha = new QHBoxLayout;
        FCiente = new QCheckBox(p);
        FRotuloCiente = Rotulo({}, p);
        // The statement is in a separate label because a check box does not wrap its text;
        // eventFilter makes a click on the label act on the box.
        FRotuloCiente->installEventFilter(this);
        linha->addWidget(FCiente, 0, Qt::AlignTop);
        linha->addWidget(FRotuloCiente, 1);
        l->addLayout(linha);
        connect(FCiente, &QCheckBox::toggled, this, Protegido([this](bool marcado) {
            FModelo.DefineCiente(marcado);
            Atualiza();
        }));
    }
    // pgEmail
    {
        QWidget *p = NovaPagina(FPaginas);
        auto *l = new QVBoxLayout(p);
        l->setContentsMargins(14, 12, 14, 6);
        l->addWidget(Rotulo(QStringLiteral("Informe o e-mail para recebimento do recibo"), p, true));
        auto *f = new QFormLayout;
        FEmail = new TEditSemColar(p);
        FConfirmacaoEmail = new TEditSemColar(p);
        f->addRow(QStringLiteral("E-mail:"), FEmail);
        f->addRow(QStringLiteral("Confirmação do e-mail:"), FConfirmacaoEmail);
        l->addLayout(f);
        FDicaEmail = Rotulo({}, p);
        l->addWidget(FDicaEmail);
        l->addStretch();
        MinusculasAoDigitar(FEmail);
        MinusculasAoDigitar(FConfirmacaoEmail);
        // textChanged also fires when the program sets the text, so an address loaded by
        // CarregaPaginas reaches the model the same way as a typed one.
        connect(FEmail, &QLineEdit::textChanged, this, Protegido([this](const QString &t) {
            FModelo.DefineEmail(t);
            Atualiza();
        }));
        connect(FConfirmacaoEmail, &QLineEdit::textChanged, this, Protegido([this](const QString &t) {
            FModelo.DefineConfirmacaoEmail(t);
            Atualiza();
        }));
    }
    // pgAutenticacao
    {
        QWidget *p = NovaPagina(FPaginas);
        auto *l = new QVBoxLayout(p);
        l->setContentsMargins(14, 12, 14, 6);
        l->addWidget(Rotulo(QStringLiteral("Informe a senha de transmissão"), p, true));
        auto *f = new QFormLayout;
        FUsuario = new QLineEdit(p);
        FUsuario->setReadOnly(true);
        AtualizaCorControle(FUsuario);
        FSenha = new QLineEdit(p);
        FSenha->setEchoMode(QLineEdit::Password);
        FSenha->setContextMenuPolicy(Qt::PreventContextMenu);
        f->addRow(QStringLiteral("Usuário:"), FUsuario);
        f->addRow(QStringLiteral("Senha:"), FSenha);
        l->addLayout(f);
        FNovaSenha = TextoRico(p);
        l->addWidget(FNovaSenha, 1);
        connect(FSenha, &QLineEdit::textChanged, this, Protegido([this](const QString &t) {
            FModelo.DefineSenha(t);
            Atualiza();
        }));
    }
    // pgTransmitindo
    {
        QWidget *p = NovaPagina(FPaginas);
        auto *l = new QVBoxLayout(p);
        auto *t = Rotulo(QStringLiteral("Transmitindo arquivo. Aguarde..."), p, true);
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
    }
    // pgTransmitidoSucesso
    {
        QWidget *p = NovaPagina(FPaginas);
        auto *l = new QVBoxLayout(p);
        l->setContentsMargins(14, 12, 14, 6);
        l->addWidget(Rotulo(QStringLiteral("O arquivo foi transmitido com sucesso."), p, true));
        l->addWidget(Rotulo(QStringLiteral("Por favor, leia com atenção:"), p));
        FTransmitido = TextoRico(p);
        l->addWidget(FTransmitido, 1);
        l->addWidget(Rotulo(QStringLiteral("- Acompanhe o processamento do arquivo no Relatório de Processamento de "
                                           "Arquivos na página do Orvak em"),
                            p));
        FSite = new QLabel(p);
        FSite->setTextFormat(Qt::RichText);
        FSite->setCursor(Qt::PointingHandCursor);
        l->addWidget(FSite);
        connect(FSite, &QLabel::linkActivated, this, Protegido([this](const QString &endereco) {
            QDesktopServices::openUrl(QUrl(endereco));
            // The link is rewritten in purple to look visited; CarregaPaginas puts the normal
            // colour back. Escaping keeps characters such as & in the address from being read as
            // markup.
            FSite->setText(QStringLiteral("<a href=\"%1\" style=\"color:purple\">%1</a>").arg(endereco.toHtmlEscaped()));
        }));
    }
    // pgErro
    {
        QWidget *p = NovaPagina(FPaginas);
        auto *l = new QVBoxLayout(p);
        l->setContentsMargins(14, 12, 14, 6);
        l->addWidget(Rotulo(QStringLiteral("Não foi possível transmitir o arquivo."), p, true));
        FMemoErro = new QPlainTextEdit(p);
        FMemoErro->setReadOnly(true);
        l->addWidget(FMemoErro, 1);
    }
    // pgAutenticacaoHomolog
    {
        QWidget *p = NovaPagina(FPaginas);
        auto *l = new QVBoxLayout(p);
        l->setContentsMargins(14, 12, 14, 6);
        l->addWidget(Rotulo(QStringLiteral("Informe a senha de transmissão para Homologação"), p, true));
        auto *f = new QFormLayout;
        auto *usuario = new QLineEdit(QStringLiteral("Orvak"), p);
        usuario->setReadOnly(true);
        AtualizaCorControle(usuario);
        FSenhaHomolog = new QLineEdit(p);
        FSenhaHomolog->setEchoMode(QLineEdit::Password);
        FSenhaHomolog->setContextMenuPolicy(Qt::PreventContextMenu);
        f->addRow(QStringLiteral("Usuário:"), usuario);
        f->addRow(QStringLiteral("Senha:"), FSenhaHomolog);
        l->addLayout(f);
        l->addStretch();
    }

    auto *rodape = new QHBoxLayout;
    rodape->setContentsMargins(14, 0, 14, 0);
    FEspera = new QLabel(this);
    QFont fe = FEspera->font();
    fe.setBold(true);
    FEspera->setFont(fe);
    rodape->addWidget(FEspera);
    rodape->addStretch();
    FAnterior = new QPushButton(QStringLiteral("&Anterior"), this);
    FProximo = new QPushButton(QStringLiteral("&Próximo"), this);
    FEnviar = new QPushButton(QStringLiteral("&Enviar"), this);
    FProxy = new QPushButton(QStringLiteral("Pro&xy"), this);
    FTentar = new QPushButton(QStringLiteral("&Tentar novamente"), this);
    FOK = new QPushButton(QStringLiteral("OK"), this);
    FFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    FCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    for (QPushButton *b : {FAnterior, FProximo, FEnviar, FProxy, FTentar, FOK, FFechar, FCancelar}) {
        // In a dialog, Enter presses an auto-default button. Turning this off keeps Enter in a
        // text field from triggering navigation or sending.
        b->setAutoDefault(false);
        rodape->addWidget(b);
    }
    raiz->addLayout(rodape);

    connect(FAnterior, &QPushButton::clicked, this, Protegido([this] { FModelo.Anterior(); Atualiza(); }));
    connect(FProximo, &QPushButton::clicked, this, Protegido([this] { FModelo.Proximo(); Atualiza(); }));
    connect(FEnviar, &QPushButton::clicked, this, Protegido([this] { Enviar(); }));
    connect(FProxy, &QPushButton::clicked, this, Protegido([this] { ConfiguraProxy(); }));
    connect(FTentar, &QPushButton::clicked, this, Protegido([this] {
        FModelo.TentarNovamente();
        Atualiza();
    }));
    connect(FOK, &QPushButton::clicked, this, Protegido([this] { ConfirmaHomologacao(); }));
    connect(FFechar, &QPushButton::clicked, this, Protegido([this] { close(); }));
    connect(FCancelar, &QPushButton::clicked, this, Protegido([this] { close(); }));
    // The height is the larger of 470 and what the layout asks for: a hint of 430 gives 470, and
    // one of 520 stays 520. Fixing it keeps the window from changing size between pages.
    setFixedHeight(sizeHint().height() < 470 ? 470 : sizeHint().height());
}

void TfrmOrvakNet::Prepara(TParametros &Parametros)
{
    // Only the address is kept and Enviar reads through it later, so the caller's object must live
    // as long as the dialog can send.
    FParametros = &Parametros;
    FFechando = false;
    // The model has to be started first, since CarregaPaginas and Atualiza both read from it.
    FModelo.Inicia(Parametros);
    CarregaPaginas();
    Atualiza();
}

void TfrmOrvakNet::CarregaPaginas()
{
    FEnte->setText(FModelo.TextoEnte());
    const auto &indices = FModelo.Indices();
    for (std::size_t i = 0; i < 4; ++i) {
        FRotulosIndices[i]->setText(indices[i].Rotulo);
        QLabel *valor = FValoresIndices[i];
        valor->setText(indices[i].Texto);
        QFont f = valor->font();
        // Weight and colour are set in both cases, not just for values out of range, so a second
        // Prepara removes the marks left by the first.
        f.setBold(indices[i].ForaDoLimite);
        valor->setFont(f);
        QPalette p = valor->palette();
        p.setColor(QPalette::WindowText, indices[i].ForaDoLimite ? QColor(Qt::red) : palette().color(QPalette::WindowText));
        valor->setPalette(p);
    }
    FAviso->setHtml(FModelo.TextoAviso());
    FRotuloCiente->setText(FModelo.RotuloCiente());
    {
        // Blocked so that loading the tick is not reported to the model as a choice by the user,
        // with a redraw before the other pages are loaded.
        const QSignalBlocker b(FCiente);
        FCiente->setChecked(FModelo.Ciente());
    }
    FEmail->setText(FModelo.Email());
    // The address may come filled in from the model, but its confirmation starts empty and has to
    // be typed.
    FConfirmacaoEmail->clear();
    FDicaEmail->setText(FModelo.RotuloPaginaEmail());
    FUsuario->setText(FModelo.Usuario());
    FSenha->setText(FModelo.Senha());
    FNovaSenha->setHtml(FModelo.TextoNovaSenha());
    FTransmitido->setHtml(FModelo.TextoArquivoTransmitido());
    const QString site = EnderecoSiteOrvak();
    FSite->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(site.toHtmlEscaped()));
}

// Brings the widgets in line with the model and may be called at any time, even once a second from
// Tique. Steps that would disturb the user when repeated therefore need a guard, as the error text
// has.
void TfrmOrvakNet::Atualiza()
{
    FPaginas->setCurrentIndex(int(FModelo.Pagina()));
    FTitulo->setText(FModelo.Titulo());
    FPassos->setText(FModelo.TextoPassos());
    FFaixaHomologacao->setText(FModelo.TextoHomologacao());
    FFaixaHomologacao->setVisible(FModelo.Homologacao());
    const TEstadoBotoes b = FModelo.Botoes();
    const std::pair<QPushButton *, TEstadoBotao> botoes[] = {
        {FAnterior, b.Anterior}, {FProximo, b.Proximo}, {FEnviar, b.Enviar}, {FProxy, b.Proxy},
        {FTentar, b.TentarNovamente}, {FOK, b.OK}, {FFechar, b.Fechar}, {FCancelar, b.Cancelar}};
    for (const auto &[botao, estado] : botoes) {
        botao->setVisible(estado.Visivel);
        botao->setEnabled(estado.Habilitado);
    }
    // The countdown belongs to the two result pages; elsewhere it is hidden even if a wait is
    // still running.
    const bool resultado =
        FModelo.Pagina() == TPagina::pgTransmitidoSucesso || FModelo.Pagina() == TPagina::pgErro;
    FEspera->setVisible(resultado && FModelo.EsperaAtiva());
    FEspera->setText(FModelo.TextoEspera());
    if (FModelo.Pagina() == TPagina::pgErro) {
        QString m = FModelo.MensagemErro();
        // The text box returns its lines separated by a plain line feed. Without this step a
        // message with CR LF would differ in every comparison, and each timer tick would set it
        // again, losing the user's selection and scroll position.
        m.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (FMemoErro->toPlainText() != m)
            FMemoErro->setPlainText(m);
    }
    if (FModelo.Pagina() == TPagina::pgAviso)
        FCiente->setFocus();
}

void TfrmOrvakNet::Tique()
{
    Protege([this] {
        // The model counts first and the timer stops when no wait is left; the redraw comes last
        // so the buttons reflect the end of the wait.
        FModelo.Tique();
        if (!FModelo.EsperaAtiva())
            FTimer.stop();
        Atualiza();
    });
}

void TfrmOrvakNet::Enviar()
{
    // Checks the model again rather than relying on the button, and leaves if Prepara has not yet
    // supplied the parameters.
    if (!FModelo.Botoes().Enviar.Habilitado || !FParametros)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on any way out, including an exception.
    const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // Read once, so the address used to find the proxy and the settings given to the transmission
    // come from the same reading.
    const TConfiguracaoTransmissao conexao = TConfiguracaoTransmissao::Le();
    const QString destino = FModelo.Homologacao() ? conexao.Homologacao.Url : conexao.Producao.Url;
    TConfiguracaoProxy(ArquivoConfiguracaoProxy()).RecuperaConfiguracaoProxy(FParametrosProxy, destino);
    if (FParametrosProxy.TemServidor()) {
        // The wait cursor is lifted while the user works in the proxy dialog. Override cursors
        // form a stack, so this removal is matched by the new one set after the dialog.
        QApplication::restoreOverrideCursor();
        const TParametrosProxy carregado = FParametrosProxy;
        // The dialog works directly on the record, so cancelling puts the loaded values back.
        // Cancelling does not stop the transmission, which goes on with those values.
        if (!FDialogoProxy(&FParametrosProxy, true, destino))
            FParametrosProxy = carregado;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // The model changes state before the thread starts, so the page and buttons already match a
    // running transmission when events are handled again.
    FModelo.IniciaEnvio();
    Atualiza();

    // The requests run on a thread of their own; the window keeps painting.
    auto net = std::make_shared<TOrvakNet>(FConfiguracaoSistema, *FParametros, conexao);
    net->Proxy = FParametrosProxy;
    // Log lines are written here, on the window's thread, once the requests end.
    auto linhasLog = std::make_shared<QStringList>();
    // The worker appends to this list and the window reads it only after the thread has ended, so
    // no lock is needed.
    net->Registra = [linhasLog](const QString &linha) { linhasLog->append(linha); };
    // Copied before the thread starts, so the worker uses its own credentials and does not touch
    // FModelo, which the window goes on using.
    const TCredenciaisTransmissao credenciais = FModelo.Credenciais();
    auto mensagem = std::make_shared<QString>();
    QEventLoop espera;
    std::unique_ptr<QThread> linha(QThread::create([net, credenciais, mensagem] {
        *mensagem = TModeloOrvakNet::Transmite(*net, credenciais);
    }));
    // The event loop belongs to this thread, so the signal from the worker is queued. A thread
    // that ends before exec is entered still makes the loop quit.
    connect(linha.get(), &QThread::finished, &espera, &QEventLoop::quit);
    linha->start();
    espera.exec();
    // The finished signal comes shortly before the thread is really over. Waiting here makes the
    // message and log lines complete, and a QThread must not be destroyed while it runs.
    linha->wait();
    for (const QString &l : *linhasLog)
        RegistraLog(l);

    FModelo.ConcluiEnvio(*mensagem);
    // If the model has no wait active, the first tick stops the timer again.
    FTimer.start();
    Atualiza();
}

void TfrmOrvakNet::ConfiguraProxy()
{
    const TConfiguracaoTransmissao conexao = TConfiguracaoTransmissao::Le();
    const QString destino = FModelo.Homologacao() ? conexao.Homologacao.Url : conexao.Producao.Url;
    // The answer is not needed, because Enviar loads the settings again before it sends.
    FDialogoProxy(&FParametrosProxy, false, destino);
}

void TfrmOrvakNet::MostraHomologacao()
{
    Protege([this] {
        FModelo.MostraHomologacao();
        // The model may decline to change page. Only if it did is the timer stopped and the
        // password field emptied.
        if (FModelo.Pagina() == TPagina::pgAutenticacaoHomolog) {
            FTimer.stop();
            FSenhaHomolog->clear();
            FSenhaHomolog->setFocus();
        }
        Atualiza();
    });
}

void TfrmOrvakNet::ConfirmaHomologacao()
{
    if (FModelo.ConfirmaHomologacao(FSenhaHomolog->text())) {
        // The password comes from the model, so the signal is blocked to avoid sending it straight
        // back through DefineSenha.
        const QSignalBlocker b(FSenha);
        FSenha->setText(FModelo.Senha());
    }
    Atualiza();
}

bool TfrmOrvakNet::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == FRotuloCiente && evento->type() == QEvent::MouseButtonRelease) {
        // Toggling the box emits its own signal, so the model is informed exactly as if the box
        // had been clicked.
        FCiente->toggle();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Esc arrives here. The base version would end the dialog without a close event, and so without
// asking PodeFechar.
void TfrmOrvakNet::reject()
{
    close();
}

void TfrmOrvakNet::closeEvent(QCloseEvent *event)
{
    // A refused close leaves the window open, with the timer still running if it was.
    if (!FModelo.PodeFechar()) {
        event->ignore();
        return;
    }
    FTimer.stop();
    event->accept();
    // done ends exec with a result that tells whether the file was sent. The base closeEvent is
    // not called because it calls reject, which here would call close again.
    done(FModelo.Transmitido() ? QDialog::Accepted : QDialog::Rejected);
}

bool TfrmOrvakNet::Encerra()
{
    FTimer.stop();
    return FModelo.Encerra();
}

// The return value comes from the model through Encerra, not from the dialog code that exec gives.
// Since Prepara restarts the model, the same dialog can be run more than once.
bool TfrmOrvakNet::Execute(TParametros &Parametros)
{
    Prepara(Parametros);
    exec();
    return Encerra();
}
