#pragma once

#include <QColor>
#include <QString>

class QBoxLayout;
class QComboBox;
class QDialog;
class QPushButton;
class QWidget;

// Background of editable controls and of read-only or disabled ones.
QColor CorEditavel();
QColor CorSomenteLeitura();
// Text of a disabled control: dark enough to read on either background.
QColor CorTextoDesabilitado();

// Whether a control counts as read-only (its own read-only state, or the
// "somenteLeitura" property for controls that have none).
bool ControleSomenteLeitura(const QWidget *controle);

// Colours one control by its state and sets whether Tab stops on it.
void AtualizaCorControle(QWidget *controle);
// Enables or disables the controls inside a container, recursively; panels,
// frames, group boxes and pages keep their own state.
void HabilitaControles(QWidget *container, bool habilitado);
// A lookup box: colour and Tab stop by `habilitado`.
void HabilitaLookupComboBox(QComboBox *controle, bool habilitado);
// Focuses the first control of the container in tab order.
void FocaPrimeiroControle(QWidget *container);
// When `erro`: shows the error box, focuses the control, restores the mouse
// cursor and ends the operation with the silent abort. Otherwise false.
bool MostraErroEAborta(bool erro, const QString &mensagem, QWidget *controle = nullptr);
// Adds to the dialog's layout a right-aligned row of "&OK" (the default
// button, disabled until the caller enables it) and the cancel button,
// connected to accept and reject.
void AdicionaBotoesOkCancelar(QDialog *Dialogo, QBoxLayout *Layout, QPushButton *&Ok, QPushButton *&Cancelar,
                              const QString &TextoCancelar);

// The hourglass for the guard's lifetime.
class TCursorEspera {
public:
    TCursorEspera();
    ~TCursorEspera();
    TCursorEspera(const TCursorEspera &) = delete;
    TCursorEspera &operator=(const TCursorEspera &) = delete;
};
