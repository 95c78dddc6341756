/*
 * Shows a single finding as a framed box whose title can act as a link and whose check box records
 * that it was read. The frame keeps a reference to the finding, which therefore has to outlive it.
 * A click on the title goes from the label's signal to OnTitleClick. A click on the check box
 * writes the read mark first and then emits LeituraAlterada, so listeners already see the new
 * state.
 */
#include "validation/ui/Critica.h"

#include "common/ui/Protecao.h"
#include "validation/RelatorioCriticas.h"
#include "validation/cCritica.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {
const QString DicaTitulo = QStringLiteral("Clique aqui para visualizar o dado relacionado à esta crítica");
}

void TTituloCritica::enterEvent(QEnterEvent *event)
{
    // EhLink is tested first because calling an empty std::function throws. It is asked at each
    // entry, so a handler set after construction still turns the title into a link.
    Aparencia(EhLink && EhLink());
    QLabel::enterEvent(event);
}

void TTituloCritica::leaveEvent(QEvent *event)
{
    Aparencia(false);
    QLabel::leaveEvent(event);
}

void TTituloCritica::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off the label and released outside does not count as a click. The
    // signal does not depend on the link look; the receiver decides whether to act.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicado();
}

void TTituloCritica::Aparencia(bool link)
{
    FLink = link;
    // Starting from the current font keeps the bold set by TfrmCritica; only the underline
    // changes.
    QFont f = font();
    f.setUnderline(link);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, link ? QColor(Qt::blue) : QApplication::palette().color(QPalette::WindowText));
    setPalette(p);
    setToolTip(link ? DicaTitulo : QString());
    if (link)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

TfrmCritica::TfrmCritica(QWidget *parent, TCritica &Critica) : QFrame(parent), FCritica(Critica)
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 2, 4, 2);
    FCaixa = new QGroupBox(this);
    raiz->addWidget(FCaixa);
    auto *l = new QVBoxLayout(FCaixa);
    l->setContentsMargins(8, 6, 8, 6);

    auto *topo = new QHBoxLayout;
    const int lado = 20;
    FImgAviso = new QLabel(FCaixa);
    FImgAviso->setObjectName(QStringLiteral("imgAviso"));
    FImgAviso->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(lado, lado));
    FImgAviso->setToolTip(QStringLiteral("Aviso"));
    FImgAviso->setFixedSize(lado, lado);
    FImgPendente = new QLabel(FCaixa);
    FImgPendente->setObjectName(QStringLiteral("imgPendente"));
    FImgPendente->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(lado, lado));
    FImgPendente->setToolTip(QStringLiteral("Pendente"));
    FImgPendente->setFixedSize(lado, lado);
    // The status is read once, here: a later change to it does not switch the icons of an existing
    // frame.
    FImgAviso->setVisible(Critica.Status == TCriticaStatus::csAviso);
    FImgPendente->setVisible(Critica.Status == TCriticaStatus::csPendente);
    topo->addWidget(FImgAviso);
    topo->addWidget(FImgPendente);
    FTitulo = new TTituloCritica(FCaixa);
    FTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont negrito = FTitulo->font();
    negrito.setBold(true);
    FTitulo->setFont(negrito);
    FTitulo->setText(TituloCritica(Critica, true));
    FTitulo->setWordWrap(true);
    FTitulo->EhLink = [this] { return FCritica.TargetFocus.Nodo != nullptr && bool(OnTitleClick); };
    connect(FTitulo, &TTituloCritica::Clicado, this, Protegido([this] {
        if (OnTitleClick)
            OnTitleClick(FCritica);
    }));
    topo->addWidget(FTitulo, 1);
    l->addLayout(topo);

    FTexto = new QPlainTextEdit(FCaixa);
    FTexto->setObjectName(QStringLiteral("memTexto"));
    FTexto->setReadOnly(true);
    FTexto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FTexto->setPlainText(Critica.Texto);
    FTexto->setFocusPolicy(Qt::ClickFocus);
    l->addWidget(FTexto, 1);

    FPainelInferior = new QWidget(FCaixa);
    auto *baixo = new QHBoxLayout(FPainelInferior);
    baixo->setContentsMargins(0, 0, 0, 0);
    baixo->addStretch(1);
    FConfirma = new QCheckBox(QStringLiteral("Confirmo a leitura deste aviso"), FPainelInferior);
    FConfirma->setObjectName(QStringLiteral("ChbConfirmaLeituraAviso"));
    FConfirma->setChecked(Critica.StatusLeitura() == TCriticaStatusLeitura::cslLida);
    // The clicked signal comes from the user only, not from setChecked. AtualizaLeitura can
    // therefore set the box without writing the mark again or starting a round of refreshes.
    connect(FConfirma, &QCheckBox::clicked, this, Protegido([this](bool marcado) {
        FCritica.SetStatusLeitura(marcado ? TCriticaStatusLeitura::cslLida : TCriticaStatusLeitura::cslNaoLida);
        emit LeituraAlterada();
    }));
    baixo->addWidget(FConfirma);
    l->addWidget(FPainelInferior);
}

void TfrmCritica::Configura(int Largura)
{
    // The text's lines as the memo wraps them at this width.
    const QFontMetrics fm(FTexto->font());
    // 70 pixels are taken off for margins and scroll bar, so a width of 600 wraps at 530. The
    // floor of 80 keeps very narrow frames measurable.
    const int util = std::max(80, Largura - 70);
    int linhas = 0;
    const QStringList paragrafos = FCritica.Texto.split(u'\n');
    for (const QString &p : paragrafos) {
        // An empty paragraph is measured as one space, so blank lines take up height too.
        const QRect r = fm.boundingRect(QRect(0, 0, util, 100000), Qt::TextWordWrap, p.isEmpty() ? QStringLiteral(" ") : p);
        linhas += std::max(1, r.height() / std::max(1, fm.lineSpacing()));
    }
    const int painel = FPainelInferior->sizeHint().height();
    // The last term raises 13 pixels per line to the font's real spacing: 3 lines at a spacing of
    // 16 give 39 + 9 = 48, plus the panel and 60. A spacing below 13 still counts as 13.
    setFixedHeight(13 * linhas + painel + 60 + std::max(0, fm.lineSpacing() - 13) * linhas);
}

void TfrmCritica::AtualizaLeitura()
{
    FConfirma->setChecked(FCritica.StatusLeitura() == TCriticaStatusLeitura::cslLida);
}
