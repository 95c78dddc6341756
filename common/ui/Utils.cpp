/*
 * Keeps the colours, Tab stops and focus of form controls in step with their state, and holds a
 * few dialog helpers. HabilitaControles walks a container through Filhos, sets each control's
 * enabled state and hands it to AtualizaCorControle, which picks the background and the focus
 * policy by control type. The palette work goes through PintaFundo and the Tab stops through
 * ParadaTab. MostraErroEAborta ends an operation by throwing EAbort, and TCursorEspera ties the
 * wait cursor to a scope.
 */
#include "common/ui/Utils.h"

#include "common/Excecoes.h"
#include "common/Interacao.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace {
// Sets `papel` in all three colour groups, so the background stays the same when the window loses
// focus or the control is disabled.
void PintaFundo(QWidget *w, QColor cor, QPalette::ColorRole papel)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Active, papel, cor);
    p.setColor(QPalette::Inactive, papel, cor);
    p.setColor(QPalette::Disabled, papel, cor);
    // a drop-down list without an edit line is drawn as a button
    if (papel == QPalette::Base && qobject_cast<const QComboBox *>(w)) {
        for (QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(grupo, QPalette::Button, cor);
    }
    // the style's grey for disabled text nearly matches the grey behind it
    for (QPalette::ColorRole texto : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, texto, CorTextoDesabilitado());
    w->setPalette(p);
}

// A control that already takes Tab keeps its policy, so a combo box with wheel focus is left
// alone. Switching off gives click focus, which still lets the user click into a read-only text to
// select it. Switching on again gives StrongFocus, whatever the policy was at first.
void ParadaTab(QWidget *w, bool para)
{
    const Qt::FocusPolicy atual = w->focusPolicy();
    if (para) {
        if (!(atual & Qt::TabFocus))
            w->setFocusPolicy(Qt::StrongFocus);
    } else if (atual & Qt::TabFocus) {
        w->setFocusPolicy(Qt::ClickFocus);
    }
}

bool EhEdicao(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QComboBox *>(w);
}

// Controls whose inner widgets belong to the control itself.
bool EhFolha(const QWidget *w)
{
    return EhEdicao(w) || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractButton *>(w)
           || qobject_cast<const QAbstractScrollArea *>(w);
}

// Panels, frames, group boxes, pages: anything that is not a control.
bool EhConteiner(const QWidget *w)
{
    return !EhFolha(w) && !qobject_cast<const QAbstractSlider *>(w) && !qobject_cast<const QLabel *>(w);
}

// The child controls of a container, in order.
QList<QWidget *> Filhos(QWidget *w)
{
    QList<QWidget *> l;
    if (auto *t = qobject_cast<QTabWidget *>(w)) {
        // The pages are asked for by index because the direct children of a tab widget are its
        // internal stack and tab bar.
        for (int i = 0; i < t->count(); ++i)
            l << t->widget(i);
    } else if (auto *s = qobject_cast<QStackedWidget *>(w)) {
        for (int i = 0; i < s->count(); ++i)
            l << s->widget(i);
    } else if (auto *a = qobject_cast<QScrollArea *>(w)) {
        if (a->widget())
            l << a->widget();
    } else {
        // Dialogs can be children of a container too, but they are windows of their own and are
        // left out.
        for (QWidget *f : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!f->isWindow())
                l << f;
    }
    return l;
}
}  // namespace

QColor CorEditavel()
{
    return QColor(Qt::white);
}

QColor CorSomenteLeitura()
{
    return QColor(0xC0, 0xC0, 0xC0);
}

QColor CorTextoDesabilitado()
{
    return QColor(0x30, 0x30, 0x30);
}

bool ControleSomenteLeitura(const QWidget *controle)
{
    if (auto *e = qobject_cast<const QLineEdit *>(controle))
        return e->isReadOnly();
    if (auto *e = qobject_cast<const QTextEdit *>(controle))
        return e->isReadOnly();
    if (auto *e = qobject_cast<const QPlainTextEdit *>(controle))
        return e->isReadOnly();
    if (auto *e = qobject_cast<const QAbstractSpinBox *>(controle))
        return e->isReadOnly();
    // A control without the property yields an invalid variant, which converts to false: not
    // read-only.
    return controle->property("somenteLeitura").toBool();
}

void AtualizaCorControle(QWidget *controle)
{
    if (!controle)
        return;
    // Its own state: the window may be disabled for a moment (busy mode)
    // while a frame is switched on.
    const bool habilitado = controle->isWindow() ? controle->isEnabled() : controle->isEnabledTo(controle->window());
    // The order of the tests matters: QDateTimeEdit is also a QAbstractSpinBox, so it has to be
    // tested before the general spin box branch, which sets the Tab stop and leaves the colour
    // alone.
    if (EhEdicao(controle)) {
        const bool livre = habilitado && !ControleSomenteLeitura(controle);
        PintaFundo(controle, livre ? CorEditavel() : CorSomenteLeitura(), QPalette::Base);
        ParadaTab(controle, livre);
    } else if (qobject_cast<QDateTimeEdit *>(controle)) {
        PintaFundo(controle, habilitado ? CorEditavel() : CorSomenteLeitura(), QPalette::Base);
        ParadaTab(controle, habilitado);
    } else if (qobject_cast<QRadioButton *>(controle)) {
        // A radio button does not fill its own background by default, so without this the Window
        // colour would not show.
        controle->setAutoFillBackground(true);
        PintaFundo(controle, habilitado ? CorEditavel() : CorSomenteLeitura(), QPalette::Window);
        ParadaTab(controle, habilitado);
    } else if (qobject_cast<QAbstractSpinBox *>(controle)) {
        ParadaTab(controle, habilitado && !ControleSomenteLeitura(controle));
    }
}

void HabilitaControles(QWidget *container, bool habilitado)
{
    if (!container)
        return;
    for (QWidget *filho : Filhos(container)) {
        if (qobject_cast<QLabel *>(filho))
            continue;
        if (EhConteiner(filho)) {
            HabilitaControles(filho, habilitado);
            continue;
        }
        // The state is set first because AtualizaCorControle reads it back to choose the colour.
        filho->setEnabled(habilitado);
        AtualizaCorControle(filho);
        if (!EhFolha(filho))
            HabilitaControles(filho, habilitado);
    }
}

// Leaves the enabled state as it is: `habilitado` decides the colour and the Tab stop, nothing
// else.
void HabilitaLookupComboBox(QComboBox *controle, bool habilitado)
{
    if (!controle)
        return;
    PintaFundo(controle, habilitado ? CorEditavel() : CorSomenteLeitura(), QPalette::Base);
    ParadaTab(controle, habilitado);
}

void FocaPrimeiroControle(QWidget *container)
{
    if (!container)
        return;
    // The focus chain is a ring through the whole window, so it can leave the container and enter
    // it again. Outside widgets are skipped rather than ending the search, and coming back to the
    // container ends it.
    for (QWidget *w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain()) {
        if (!container->isAncestorOf(w))
            continue;
        // Visibility is asked relative to the window, so the search also works before the window
        // is first shown.
        if (w->isVisibleTo(container->window()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Returns normally only when `erro` is false. Otherwise the throw skips the rest of the caller, so
// the call can stand alone as a check before the real work.
bool MostraErroEAborta(bool erro, const QString &mensagem, QWidget *controle)
{
    if (!erro)
        return false;
    MostraMensagemErro(mensagem);
    if (controle && controle->isEnabled() && controle->isVisible() && controle->focusPolicy() != Qt::NoFocus)
        controle->setFocus(Qt::OtherFocusReason);
    // Override cursors form a stack, and the loop empties it. TCursorEspera guards unwound by the
    // throw then restore on an empty stack, which does nothing.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    throw EAbort();
}

// `Ok` and `Cancelar` are outputs; the dialog is the parent of both buttons and deletes them.
void AdicionaBotoesOkCancelar(QDialog *Dialogo, QBoxLayout *Layout, QPushButton *&Ok, QPushButton *&Cancelar,
                              const QString &TextoCancelar)
{
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    Ok = new QPushButton(QStringLiteral("&OK"), Dialogo);
    Ok->setDefault(true);
    Ok->setEnabled(false);
    Cancelar = new QPushButton(TextoCancelar, Dialogo);
    // A push button in a dialog is auto-default, so with the focus on it Enter would press it;
    // this keeps Enter with the default button.
    Cancelar->setAutoDefault(false);
    botoes->addWidget(Ok);
    botoes->addWidget(Cancelar);
    Layout->addLayout(botoes);
    QObject::connect(Ok, &QPushButton::clicked, Dialogo, &QDialog::accept);
    QObject::connect(Cancelar, &QPushButton::clicked, Dialogo, &QDialog::reject);
}

// Each guard pushes one cursor and its destructor pops one, so guards may be nested.
TCursorEspera::TCursorEspera()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TCursorEspera::~TCursorEspera()
{
    QGuiApplication::restoreOverrideCursor();
}
