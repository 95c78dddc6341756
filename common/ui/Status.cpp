/*
 * Builds a small fixed-size window that tells the user which step a long operation has reached.
 * The constructor lays out the label and a progress bar and reads the debug flag; SetStatus looks
 * at that flag on each call to show or hide the window, then lets pending events run.
 */
#include "common/ui/Status.h"

#include "common/MensagemUsuario.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TfrmStatus::TfrmStatus(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Debug(ParametroDebug())
{
    setWindowTitle(QStringLiteral("Orvak"));
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(12);
    fonte.setBold(true);
    setFont(fonte);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("panStatus"));
    FStatus->setAlignment(Qt::AlignCenter);
    FStatus->setWordWrap(true);
    FStatus->setFrameShape(QFrame::Panel);
    FStatus->setFrameShadow(QFrame::Sunken);
    QFont fonteStatus(QStringLiteral("Arial"));
    fonteStatus.setPixelSize(13);
    fonteStatus.setBold(true);
    FStatus->setFont(fonteStatus);
    layout->addWidget(FStatus, 1);
    FProgresso = new QProgressBar(this);
    // A hidden widget takes no room in the layout, so the label fills the window until a caller
    // shows the bar.
    FProgresso->hide();
    layout->addWidget(FProgresso);
    setFixedSize(282, 76);
    // The pointer is null when there is no screen; the window then keeps its default position.
    if (QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    if (!Debug)
        show();
}

void TfrmStatus::SetStatus(const QString &status)
{
    FStatus->setText(status);
    if (Debug) {
        hide();
    } else {
        show();
        raise();
    }
    // The caller is usually still inside its long operation, so the paint has to be run from here.
    // User input stays queued, which keeps a click from starting something else halfway.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmStatus::Beep()
{
    QApplication::beep();
}
