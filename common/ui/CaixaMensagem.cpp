/*
 * Builds a modal box from a TPergunta and turns the user's click, Enter or Esc into a
 * TResultadoModal. The constructor lays out icon, text, optional tick box and buttons, picks the
 * buttons that Enter and Esc answer, and then fits the box to the screen. Button clicks with an
 * answer go through Responde, which stores the result and ends the exec() started by Executa.
 * Executa then runs the tick callback and returns the stored result. TInteracaoJanelas is a thin
 * front that makes one such box per call.
 */
#include "common/ui/CaixaMensagem.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace {
// Upper limit in pixels for the text's width; longer lines wrap.
constexpr int LarguraMaximaTexto = 480;

// One row per button kind: the flag that requests it, its two captions and the answer it gives.
// Row order is display order, so moving a row moves the button.
struct TDefinicaoBotao {
    TBotao Botao;
    const char16_t *Traduzido;
    const char16_t *Original;
    TResultadoModal Resultado;
};

// In the order the box shows them.
constexpr std::array<TDefinicaoBotao, 9> Definicoes{{
    {TBotao::mbSim, u"&Sim", u"&Yes", TResultadoModal::mrSim},
    {TBotao::mbNao, u"&Não", u"&No", TResultadoModal::mrNao},
    {TBotao::mbOK, u"OK", u"OK", TResultadoModal::mrOK},
    {TBotao::mbCancelar, u"&Cancelar", u"Cancel", TResultadoModal::mrCancelar},
    {TBotao::mbAbortar, u"&Abortar", u"&Abort", TResultadoModal::mrAbortar},
    {TBotao::mbRepetir, u"&Repetir", u"&Retry", TResultadoModal::mrRepetir},
    {TBotao::mbIgnorar, u"&Ignorar", u"&Ignore", TResultadoModal::mrIgnorar},
    {TBotao::mbTodos, u"&Todos", u"&All", TResultadoModal::mrTodos},
    {TBotao::mbAjuda, u"A&juda", u"&Help", TResultadoModal::mrNenhum},
}};

// mtPersonalizado leaves the switch and gets the program's name as its title, whichever language
// is asked for.
QString Titulo(TTipoDialogo tipo, bool traduzir)
{
    switch (tipo) {
    case TTipoDialogo::mtConfirmacao: return traduzir ? QStringLiteral("Confirmação") : QStringLiteral("Confirm");
    case TTipoDialogo::mtAviso: return traduzir ? QStringLiteral("Aviso") : QStringLiteral("Warning");
    case TTipoDialogo::mtErro: return traduzir ? QStringLiteral("Erro") : QStringLiteral("Error");
    case TTipoDialogo::mtInformacao: return traduzir ? QStringLiteral("Informação") : QStringLiteral("Information");
    case TTipoDialogo::mtPersonalizado: break;
    }
    return QStringLiteral(ORVAK_NOME_PROGRAMA);
}

// SP_CustomBase stands for "no icon": the constructor tests for it and then adds no image label.
QStyle::StandardPixmap Icone(TTipoDialogo tipo)
{
    switch (tipo) {
    case TTipoDialogo::mtConfirmacao: return QStyle::SP_MessageBoxQuestion;
    case TTipoDialogo::mtAviso: return QStyle::SP_MessageBoxWarning;
    case TTipoDialogo::mtErro: return QStyle::SP_MessageBoxCritical;
    case TTipoDialogo::mtInformacao: return QStyle::SP_MessageBoxInformation;
    case TTipoDialogo::mtPersonalizado: break;
    }
    return QStyle::SP_CustomBase;
}
}  // namespace

// Without a parent the box attaches to the active window, which also decides the screen it is
// fitted to. The question is copied into FPergunta because Executa needs its callback after the
// box closes.
TCaixaMensagem::TCaixaMensagem(const TPergunta &pergunta, QWidget *parent)
    : QDialog(parent ? parent : QApplication::activeWindow()), FPergunta(pergunta)
{
    setWindowTitle(Titulo(pergunta.Tipo, pergunta.Traduzir));
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
                   & ~Qt::WindowContextHelpButtonHint);

    auto *principal = new QVBoxLayout(this);
    auto *linha = new QHBoxLayout;
    if (const auto icone = Icone(pergunta.Tipo); icone != QStyle::SP_CustomBase) {
        auto *imagem = new QLabel(this);
        const int lado = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        imagem->setPixmap(style()->standardIcon(icone, nullptr, this).pixmap(lado, lado));
        imagem->setAlignment(Qt::AlignTop);
        linha->addWidget(imagem);
    }
    FTexto = new QLabel(pergunta.Mensagem, this);
    // Plain text shows characters such as < literally and keeps the line breaks, which the width
    // measurement below relies on.
    FTexto->setTextFormat(Qt::PlainText);
    FTexto->setWordWrap(true);
    FTexto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // a long text wraps at a readable width instead of the label's narrow guess
    int maisLarga = 0;
    for (const QString &l : pergunta.Mensagem.split(u'\n'))
        maisLarga = std::max(maisLarga, FTexto->fontMetrics().horizontalAdvance(l));
    // The widest line plus one pixel, up to the limit: a 200 pixel line gives 201, a 900 pixel
    // line gives 480 and wraps.
    const int largura = std::min(maisLarga + 1, LarguraMaximaTexto);
    FTexto->setMinimumWidth(largura);
    // the text scrolls when the box would not fit the screen
    FRolagem = new QScrollArea(this);
    FRolagem->setFrameShape(QFrame::NoFrame);
    FRolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FRolagem->setWidgetResizable(true);
    FRolagem->setWidget(FTexto);
    FRolagem->viewport()->setAutoFillBackground(false);
    // Must come after setWidget, which switches the label's background filling on.
    FTexto->setAutoFillBackground(false);
    // Exactly the height of the wrapped text, so nothing scrolls at first. CabeNaTela reads this
    // value back as minimumHeight() and shortens it when needed.
    FRolagem->setFixedHeight(FTexto->heightForWidth(largura));
    FRolagem->setMinimumWidth(largura);
    linha->addWidget(FRolagem, 1);
    principal->addLayout(linha);

    if (pergunta.ComMarcar) {
        FMarcar = new QCheckBox(pergunta.TextoMarcar, this);
        principal->addWidget(FMarcar);
    }

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    TBotoes pedidos = pergunta.Botoes;
    // A question that requests no button still gets OK, so the box can be answered.
    if (!pedidos)
        pedidos = TBotao::mbOK;
    for (const auto &d : Definicoes) {
        if (!pedidos.testFlag(d.Botao))
            continue;
        auto *b = new QPushButton(QString::fromUtf16(pergunta.Traduzir ? d.Traduzido : d.Original), this);
        b->setAutoDefault(true);  // Enter answers the focused button
        FBotoes[d.Botao] = b;
        botoes->addWidget(b);
        // Help gets no connection, so clicking it does not close the box; a caller can reach it
        // through Botao.
        if (d.Botao != TBotao::mbAjuda) {
            const TResultadoModal r = d.Resultado;
            connect(b, &QPushButton::clicked, this, [this, r] { Responde(r); });
        }
        // Help carries mrNenhum too, so without the second test a question with no default answer
        // would make Help the default.
        if (d.Resultado == pergunta.BotaoPadrao && pergunta.BotaoPadrao != TResultadoModal::mrNenhum)
            FPadrao = b;
    }
    botoes->addStretch(1);
    principal->addLayout(botoes);

    // With no usable default from the question, the first present of OK, Yes and Retry takes
    // Enter. Esc is chosen separately from Cancel, No and OK: a Yes/No box answers Yes to Enter
    // and No to Esc, while a lone OK serves both.
    if (!FPadrao)
        for (TBotao b : {TBotao::mbOK, TBotao::mbSim, TBotao::mbRepetir})
            if ((FPadrao = Botao(b)))
                break;
    for (TBotao b : {TBotao::mbCancelar, TBotao::mbNao, TBotao::mbOK})
        if ((FCancelar = Botao(b)))
            break;
    if (auto *p = qobject_cast<QPushButton *>(FPadrao))
        p->setDefault(true);
    // Has to run last, because it measures the finished layout and then fixes the box's size.
    CabeNaTela();
}

// Uses the owner window's screen, or the primary one without an owner. An empty rectangle means no
// screen was found, and callers then skip the fitting.
QRect TCaixaMensagem::AreaDisponivel() const
{
    const QWidget *dono = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen *tela = dono && dono->screen() ? dono->screen() : QGuiApplication::primaryScreen();
    return tela ? tela->availableGeometry() : QRect();
}

void TCaixaMensagem::CabeNaTela()
{
    const QRect area = AreaDisponivel();
    // room for the title bar and the borders the window system adds
    const int moldura = 2 * style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 8;
    // Pixels by which the box is too tall. With a hint of 1200, an area of 1040 and a 24 pixel
    // title bar, moldura is 56 and sobra is 1200 - 984 = 216. Without a valid area it is 0.
    const int sobra = sizeHint().height() - (area.isValid() ? area.height() - moldura : sizeHint().height());
    if (sobra > 0) {
        // Only the text area gives up height, so the buttons stay whole; it keeps at least three
        // lines.
        FRolagem->setFixedHeight(std::max(FTexto->fontMetrics().height() * 3, FRolagem->minimumHeight() - sobra));
        FRolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Widened by the scroll bar, so the text keeps the width its height was computed for.
        FRolagem->setMinimumWidth(FTexto->minimumWidth() + FRolagem->verticalScrollBar()->sizeHint().width());
        // the nested layouts keep their sizes until told
        for (QLayout *l : layout()->findChildren<QLayout *>())
            l->invalidate();
        layout()->invalidate();
    }
    setFixedSize(sizeHint());
}

TCaixaMensagem::~TCaixaMensagem() = default;

QAbstractButton *TCaixaMensagem::Botao(TBotao botao) const
{
    auto it = FBotoes.find(botao);
    return it == FBotoes.end() ? nullptr : it->second;
}

// The result is stored before done() ends the modal loop, since Executa returns FResultado and
// ignores the value of exec().
void TCaixaMensagem::Responde(TResultadoModal resultado)
{
    FResultado = resultado;
    done(int(resultado));
}

// Replaces the base behaviour so that a dismissed box still records an answer through Responde. An
// Abort/Retry/Ignore box has no FCancelar and therefore returns mrCancelar, though it shows no
// such button.
void TCaixaMensagem::reject()
{
    // Esc answers the cancel button; closing the window answers Cancel
    if (FCancelar && FCancelar->isEnabled())
        FCancelar->click();
    else
        Responde(TResultadoModal::mrCancelar);
}

void TCaixaMensagem::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // the whole box, its buttons too, inside the screen
    const QRect area = AreaDisponivel();
    if (area.isValid()) {
        const QRect atual = frameGeometry();
        QPoint canto = atual.topLeft();
        // right() is the last pixel inside the area, hence the + 1: on a 1920 wide screen starting
        // at 0, a 400 wide box may start at 1520 at most. The inner max keeps the upper bound from
        // falling below the lower one, which std::clamp requires; an oversized box lines up with
        // the left edge.
        canto.setX(std::clamp(canto.x(), area.left(), std::max(area.left(), area.right() + 1 - atual.width())));
        canto.setY(std::clamp(canto.y(), area.top(), std::max(area.top(), area.bottom() + 1 - atual.height())));
        if (canto != atual.topLeft())
            move(pos() + (canto - atual.topLeft()));
    }
    // Enter follows the focus among these buttons, so the default must hold it when the box
    // appears.
    if (FPadrao)
        FPadrao->setFocus();
}

TResultadoModal TCaixaMensagem::Executa()
{
    exec();
    // Runs after the box has closed and whatever the answer was, a cancel included.
    if (FMarcar && FMarcar->isChecked() && FPergunta.AoMarcar)
        FPergunta.AoMarcar();
    return FResultado;
}

void TInteracaoJanelas::Mensagem(const QString &texto, TTipoDialogo tipo)
{
    TPergunta p;
    p.Mensagem = texto;
    p.Tipo = tipo;
    p.Botoes = TBotao::mbOK;
    TCaixaMensagem caixa(p);
    caixa.Executa();
}

TResultadoModal TInteracaoJanelas::Pergunta(const TPergunta &pergunta)
{
    TCaixaMensagem caixa(pergunta);
    return caixa.Executa();
}
