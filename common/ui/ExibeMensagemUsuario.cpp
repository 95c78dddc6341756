/*
 * Displays a TMensagemUsuario either as a modal pop-up or as a panel inside another window. ShowUp
 * attaches the notice, Reset sets the countdown and tick box, and SetText fills the text and
 * refreshes colour, enabled state and height. Tick counts the seconds and unlocks OK, whose state
 * also governs Esc and closing. On the way out Fechando writes the tick box back into the notice,
 * so the notice must outlive its display.
 */
#include "common/ui/ExibeMensagemUsuario.h"

#include "common/MensagemUsuario.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QAbstractTextDocumentLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Heights of the top and bottom strips; AjustaAltura adds the same values to the text's height.
constexpr int AlturaTopo = 25;
constexpr int AlturaBase = 30;
const QColor CorPopup(0xFF, 0xFF, 0xBB);
const QColor CorEmbutida(0xBF, 0xEB, 0xFF);
}  // namespace

TfrmExibeMensagemUsuario::TfrmExibeMensagemUsuario(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Aviso"));
    setMinimumHeight(70);

    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);

    FTopo = new QWidget(this);
    FTopo->setFixedHeight(AlturaTopo);
    auto *topo = new QHBoxLayout(FTopo);
    topo->setContentsMargins(6, 0, 6, 0);
    auto *atencao = new QLabel(QStringLiteral("Atenção!"), FTopo);
    QFont fonteAtencao(QStringLiteral("Arial"));
    fonteAtencao.setPixelSize(17);
    fonteAtencao.setBold(true);
    atencao->setFont(fonteAtencao);
    QPalette pa = atencao->palette();
    pa.setColor(QPalette::WindowText, QColor(0xB7, 0x25, 0x20));
    atencao->setPalette(pa);
    topo->addWidget(atencao);
    principal->addWidget(FTopo);

    FTexto = new QTextEdit(this);
    FTexto->setObjectName(QStringLiteral("memAviso"));
    FTexto->setReadOnly(true);
    FTexto->setFocusPolicy(Qt::ClickFocus);
    // A permanent scroll bar keeps the wrap width independent of the text's length; LinhasExibidas
    // subtracts its width.
    FTexto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fonteTexto(QStringLiteral("Tahoma"));
    fonteTexto.setPixelSize(13);
    FTexto->setFont(fonteTexto);
    principal->addWidget(FTexto, 1);

    auto *base = new QWidget(this);
    base->setFixedHeight(AlturaBase);
    auto *linha = new QHBoxLayout(base);
    linha->setContentsMargins(6, 2, 6, 2);
    FSempre = new QCheckBox(QStringLiteral("Sempre exibir este aviso"), base);
    FSempre->setObjectName(QStringLiteral("chbSempreExibirAviso"));
    FSempre->setChecked(true);
    linha->addWidget(FSempre);
    linha->addStretch(1);
    FTempo = new QLabel(base);
    FTempo->setObjectName(QStringLiteral("lblTempo"));
    QFont fonteTempo(QStringLiteral("Arial"));
    fonteTempo.setPixelSize(12);
    fonteTempo.setBold(true);
    FTempo->setFont(fonteTempo);
    linha->addWidget(FTempo);
    FOK = new QPushButton(QStringLiteral("OK"), base);
    FOK->setObjectName(QStringLiteral("btnOK"));
    // Locked until Reset runs without a countdown or Tick finishes one.
    FOK->setEnabled(false);
    FOK->setAutoDefault(false);
    linha->addWidget(FOK);
    principal->addWidget(base);

    FTimer = new QTimer(this);
    FTimer->setInterval(1000);
    connect(FTimer, &QTimer::timeout, this, &TfrmExibeMensagemUsuario::Tick);
    connect(FOK, &QPushButton::clicked, this, &TfrmExibeMensagemUsuario::Ok);

    MostraTempo();
    // Comes after the widgets are built, since it touches FTopo and FTexto.
    SetIsPopup(true);
    resize(492, AlturaMinima);
}

TfrmExibeMensagemUsuario::~TfrmExibeMensagemUsuario()
{
    FMensagem = nullptr;
}

// Shows the seconds left: with a wait of 5 the label starts at 5 and reads 1 after the fourth
// tick. The fifth tick hides it.
void TfrmExibeMensagemUsuario::MostraTempo()
{
    FTempo->setText(QStringLiteral("Aguarde %1 segundos").arg(FTempoEspera - FEsperado));
}

void TfrmExibeMensagemUsuario::SetTempoEspera(int segundos)
{
    FTempoEspera = segundos;
    MostraTempo();
}

void TfrmExibeMensagemUsuario::SetIntervaloTimer(int ms)
{
    FTimer->setInterval(ms);
}

// An inactive notice is still shown once, because JaExibiu is false until then; a null or empty
// one hides the window. For a pop-up this call returns only after the user closes it.
void TfrmExibeMensagemUsuario::ShowUp(TMensagemUsuario *mensagem)
{
    FMensagem = mensagem;
    if (mensagem && !mensagem->Texto.isEmpty() && (mensagem->Ativa || !mensagem->JaExibiu)) {
        mensagem->JaExibiu = true;
        // Debug notices skip the wait, and the change stays in the notice itself.
        if (mensagem->Debug)
            mensagem->HabilitarTimer = false;
        // Goes before SetText, so that a text which renders to an empty document can still stop
        // the countdown and unlock OK.
        Reset(mensagem->HabilitarTimer, mensagem->PermitirDesativarAviso, mensagem->Ativa);
        SetText(mensagem->Texto);
        ShowUp();
    } else {
        hide();
    }
}

void TfrmExibeMensagemUsuario::ShowUp()
{
    if (FPopup)
        exec();
    else
        show();
}

// Restarts the count from zero and makes OK the opposite of the countdown: locked while it runs,
// free without it. The window is reused between notices, so each of these states has to be set
// again here.
void TfrmExibeMensagemUsuario::Reset(bool habilitaTimer, bool permitirDesativarAviso, bool marcarSempreExibirAviso)
{
    FEsperado = 0;
    MostraTempo();
    if (habilitaTimer)
        FTimer->start();
    else
        FTimer->stop();
    FTempo->setVisible(habilitaTimer);
    FOK->setEnabled(!habilitaTimer);
    if (!habilitaTimer && FPopup)
        FOK->setDefault(true);
    FSempre->setVisible(permitirDesativarAviso);
    FSempre->setChecked(marcarSempreExibirAviso);
}

void TfrmExibeMensagemUsuario::Tick()
{
    ++FEsperado;
    MostraTempo();
    // With a wait of 5 and the default interval, OK unlocks on the fifth tick, about five seconds
    // after Reset.
    if (FEsperado >= FTempoEspera) {
        FTempo->hide();
        FTimer->stop();
        FOK->setEnabled(true);
        // Only a pop-up takes the focus; an embedded panel must not pull it from the frame around
        // it.
        if (FPopup) {
            FOK->setDefault(true);
            FOK->setFocus();
        }
    }
}

void TfrmExibeMensagemUsuario::SetIsPopup(bool popup, QWidget *parent)
{
    FPopup = popup;
    // setParent hides the widget, so its visibility is noted first and restored at the end.
    // Without a new parent the present one is kept.
    const bool visivel = isVisible();
    if (popup) {
        // a window of its own, still owned by the window (or frame) it serves
        setParent(parent ? parent : parentWidget(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        FCorPadrao = CorPopup;
    } else {
        setParent(parent ? parent : parentWidget(), Qt::Widget);
        FCorPadrao = CorEmbutida;
        SetShowCaption(false);
    }
    FTopo->setVisible(!popup);
    AplicaCor();
    if (visivel)
        show();
}

void TfrmExibeMensagemUsuario::SetShowCaption(bool mostra)
{
    if (!mostra) {
        // Saves the title only when there is one, so hiding twice does not replace the saved title
        // with an empty string. Restoring likewise leaves a title set in the meantime alone.
        if (!windowTitle().isEmpty()) {
            FTituloSalvo = windowTitle();
            setWindowTitle(QString());
        }
    } else if (!FTituloSalvo.isEmpty() && windowTitle().isEmpty()) {
        setWindowTitle(FTituloSalvo);
    }
    FMostraTitulo = mostra;
}

QString TfrmExibeMensagemUsuario::Text() const
{
    return FTexto->toPlainText();
}

bool TfrmExibeMensagemUsuario::IsEmpty() const
{
    return FTexto->document()->isEmpty();
}

void TfrmExibeMensagemUsuario::SetText(const QString &texto)
{
    if (Qt::mightBeRichText(texto))
        FTexto->setHtml(texto);
    else
        FTexto->setPlainText(texto);
    // Listeners already see the new text, but colour, enabled state and height are updated only
    // after they return.
    emit OnChangeText();
    AtualizaEstadoTexto();
}

// A file that cannot be opened counts as an empty text, which disables the box and unlocks OK.
// OnChangeText is not emitted here.
void TfrmExibeMensagemUsuario::LoadFromFile(const QString &arquivo)
{
    QFile f(arquivo);
    QString texto;
    if (f.open(QIODevice::ReadOnly))
        texto = QString::fromUtf8(f.readAll());
    if (Qt::mightBeRichText(texto))
        FTexto->setHtml(texto);
    else
        FTexto->setPlainText(texto);
    AtualizaEstadoTexto();
}

// An empty box takes the dialog's button colour and blends into it. All three groups are set
// because an empty text also disables the box, which then paints from the Disabled group.
void TfrmExibeMensagemUsuario::AplicaCor()
{
    QPalette p = FTexto->palette();
    const QColor cor = IsEmpty() ? palette().color(QPalette::Button) : FCorPadrao;
    p.setColor(QPalette::Active, QPalette::Base, cor);
    p.setColor(QPalette::Inactive, QPalette::Base, cor);
    p.setColor(QPalette::Disabled, QPalette::Base, cor);
    FTexto->setPalette(p);
}

void TfrmExibeMensagemUsuario::AtualizaEstadoTexto()
{
    FTexto->setEnabled(!IsEmpty());
    AplicaCor();
    if (IsEmpty())
        Reset(false, false, false);
    if (FAjustaAltura)
        AjustaAltura();
    // Back to the start, so a long text is shown from its first line.
    QTextCursor c = FTexto->textCursor();
    c.movePosition(QTextCursor::Start);
    FTexto->setTextCursor(c);
}

int TfrmExibeMensagemUsuario::LinhasExibidas()
{
    if (IsEmpty())
        return 0;
    // the lines as the box wraps them at its present width
    if (QLayout *l = layout())
        l->activate();
    const int largura = FTexto->contentsRect().width() - FTexto->verticalScrollBar()->sizeHint().width();
    QTextDocument *documento = FTexto->document();
    // At least 1, because a width of -1 would turn wrapping off and give too few lines.
    documento->setTextWidth(std::max(1, largura));
    documento->documentLayout()->documentSize();
    int linhas = 0;
    for (QTextBlock b = documento->begin(); b.isValid(); b = b.next())
        if (b.isVisible() && b.layout())
            linhas += std::max(1, b.layout()->lineCount());
    return linhas;
}

QRect TfrmExibeMensagemUsuario::AreaDisponivel() const
{
    const QWidget *dono = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen *tela = dono && dono->screen() ? dono->screen() : (screen() ? screen() : QGuiApplication::primaryScreen());
    return tela ? tela->availableGeometry() : QRect();
}

void TfrmExibeMensagemUsuario::AjustaAltura()
{
    // Each line adds 17 pixels to the 55 of the two strips. Eight lines need 191 and stay at the
    // minimum of 205; nine give 208.
    int altura = std::max(AlturaMinima, LinhasExibidas() * AlturaLinha + AlturaTopo + AlturaBase);
    // never taller than the screen: the box scrolls the rest
    const QRect area = AreaDisponivel();
    if (FPopup && area.isValid())
        altura = std::min(altura, area.height() - (frameGeometry().height() - height()));
    resize(width(), altura);
    // Resizing keeps the top left corner, so a visible pop-up has to be centred again.
    if (FPopup && isVisible())
        Centraliza();
}

void TfrmExibeMensagemUsuario::Centraliza()
{
    const QRect area = AreaDisponivel();
    const QWidget *dono = parentWidget() ? parentWidget()->window() : nullptr;
    // A hidden owner gives no useful position, so the screen is used instead.
    const QRect alvo = dono && dono->isVisible() ? dono->frameGeometry() : area;
    const QSize moldura = frameGeometry().size();
    QPoint canto = alvo.center() - QPoint(moldura.width() / 2, moldura.height() / 2);
    if (area.isValid()) {
        // The upper bound never drops below the lower one, as std::clamp requires. A pop-up wider
        // than the area therefore starts at its left edge.
        canto.setX(std::clamp(canto.x(), area.left(), std::max(area.left(), area.right() + 1 - moldura.width())));
        canto.setY(std::clamp(canto.y(), area.top(), std::max(area.top(), area.bottom() + 1 - moldura.height())));
    }
    move(canto);
}

void TfrmExibeMensagemUsuario::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // the window is reused: every showing centres it on its owner
    if (FPopup)
        Centraliza();
}

// The tick box is hidden when the notice may not be switched off, so its state is saved only when
// the user could change it.
void TfrmExibeMensagemUsuario::Fechando()
{
    if (FMensagem && FMensagem->PermitirDesativarAviso)
        FMensagem->Ativa = FSempre->isChecked();
}

void TfrmExibeMensagemUsuario::Ok()
{
    if (!FOK->isEnabled())
        return;
    Fechando();
    if (FPopup)
        done(QDialog::Accepted);
    else
        hide();
}

// An embedded panel ignores Esc, and so does a pop-up while OK is locked.
void TfrmExibeMensagemUsuario::reject()
{
    // Esc acts as OK once the countdown is over
    if (FPopup && FOK->isEnabled())
        Ok();
}

void TfrmExibeMensagemUsuario::closeEvent(QCloseEvent *event)
{
    // The countdown cannot be skipped by closing the window.
    if (!FOK->isEnabled()) {
        event->ignore();
        return;
    }
    Fechando();
    // For a visible pop-up the base class calls reject(), which leads to Ok and saves the same
    // tick state a second time.
    QDialog::closeEvent(event);
}
