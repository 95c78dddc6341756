#include "common/ui/ExibeMensagemUsuario.h"

#include "common/MensagemUsuario.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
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
    FOK->setEnabled(false);
    FOK->setAutoDefault(false);
    linha->addWidget(FOK);
    principal->addWidget(base);

    FTimer = new QTimer(this);
    FTimer->setInterval(1000);
    connect(FTimer, &QTimer::timeout, this, &TfrmExibeMensagemUsuario::Tick);
    connect(FOK, &QPushButton::clicked, this, &TfrmExibeMensagemUsuario::Ok);

    MostraTempo();
    SetIsPopup(true);
    resize(492, AlturaMinima);
}

TfrmExibeMensagemUsuario::~TfrmExibeMensagemUsuario()
{
    FMensagem = nullptr;
}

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

void TfrmExibeMensagemUsuario::ShowUp(TMensagemUsuario *mensagem)
{
    FMensagem = mensagem;
    if (mensagem && !mensagem->Texto.isEmpty() && (mensagem->Ativa || !mensagem->JaExibiu)) {
        mensagem->JaExibiu = true;
        if (mensagem->Debug)
            mensagem->HabilitarTimer = false;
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
    if (FEsperado >= FTempoEspera) {
        FTempo->hide();
        FTimer->stop();
        FOK->setEnabled(true);
        if (FPopup) {
            FOK->setDefault(true);
            FOK->setFocus();
        }
    }
}

void TfrmExibeMensagemUsuario::SetIsPopup(bool popup, QWidget *parent)
{
    FPopup = popup;
    const bool visivel = isVisible();
    if (popup) {
        setParent(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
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
    emit OnChangeText();
    AtualizaEstadoTexto();
}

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
    QTextCursor c = FTexto->textCursor();
    c.movePosition(QTextCursor::Start);
    FTexto->setTextCursor(c);
}

void TfrmExibeMensagemUsuario::AjustaAltura()
{
    const int linhas = IsEmpty() ? 0 : FTexto->document()->blockCount();
    const int altura = std::max(AlturaMinima, linhas * AlturaLinha + AlturaTopo + AlturaBase);
    resize(width(), altura);
    if (FPopup) {
        if (QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen()) {
            const QRect area = tela->availableGeometry();
            move(x(), area.top() + (area.height() - frameGeometry().height()) / 2);
        }
    }
}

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

void TfrmExibeMensagemUsuario::reject()
{
    // Esc acts as OK once the countdown is over
    if (FPopup && FOK->isEnabled())
        Ok();
}

void TfrmExibeMensagemUsuario::closeEvent(QCloseEvent *event)
{
    if (!FOK->isEnabled()) {
        event->ignore();
        return;
    }
    Fechando();
    QDialog::closeEvent(event);
}
