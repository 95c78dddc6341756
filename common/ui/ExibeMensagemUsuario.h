#pragma once

#include <QColor>
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;
class QWidget;
class TMensagemUsuario;

// Shows a notice: as a modal pop-up whose OK button unlocks after a
// countdown, or as a panel embedded in a frame. The pop-up is owned by, and
// centred on, the window it is created for.
class TfrmExibeMensagemUsuario : public QDialog {
    Q_OBJECT
public:
    static constexpr int AlturaLinha = 17;
    static constexpr int AlturaMinima = 205;

    explicit TfrmExibeMensagemUsuario(QWidget *parent = nullptr);
    ~TfrmExibeMensagemUsuario() override;

    // Attaches the notice and shows it when it has a text and is active or
    // was never shown; otherwise hides the window.
    void ShowUp(TMensagemUsuario *mensagem);
    // A pop-up is shown modally; an embedded window is shown.
    void ShowUp();
    void Reset(bool habilitaTimer, bool permitirDesativarAviso, bool marcarSempreExibirAviso);

    bool IsPopup() const { return FPopup; }
    // Embedded: a child panel of `parent` (the frame).
    void SetIsPopup(bool popup, QWidget *parent = nullptr);
    QColor DefaultColor() const { return FCorPadrao; }
    int TempoEspera() const { return FTempoEspera; }
    void SetTempoEspera(int segundos);
    bool AutoSizeHeight() const { return FAjustaAltura; }
    void SetAutoSizeHeight(bool ajusta) { FAjustaAltura = ajusta; }
    bool ShowCaption() const { return FMostraTitulo; }
    void SetShowCaption(bool mostra);
    QString Text() const;
    void SetText(const QString &texto);
    bool IsEmpty() const;
    // HTML or plain text from a file.
    void LoadFromFile(const QString &arquivo);

    // The countdown's step; the timer calls it every second.
    void Tick();
    // Milliseconds between steps (tests shorten it).
    void SetIntervaloTimer(int ms);

    QTextEdit *memAviso() const { return FTexto; }
    QCheckBox *chbSempreExibirAviso() const { return FSempre; }
    QLabel *lblTempo() const { return FTempo; }
    QPushButton *btnOK() const { return FOK; }
    QWidget *PainelTopo() const { return FTopo; }
    QTimer *Timer() const { return FTimer; }

signals:
    void OnChangeText();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void showEvent(QShowEvent *event) override;

private:
    void Ok();
    void Fechando();
    void AtualizaEstadoTexto();
    void AplicaCor();
    void AjustaAltura();
    // The text's lines as wrapped at the box's width.
    int LinhasExibidas();
    // The screen area of the owner's screen.
    QRect AreaDisponivel() const;
    // Centres a pop-up on its owner's window (the screen without one),
    // inside the screen.
    void Centraliza();
    void MostraTempo();

    QWidget *FTopo;
    QTextEdit *FTexto;
    QCheckBox *FSempre;
    QLabel *FTempo;
    QPushButton *FOK;
    QTimer *FTimer;
    TMensagemUsuario *FMensagem = nullptr;  // not owned
    bool FPopup = true;
    QColor FCorPadrao;
    int FTempoEspera = 5;
    int FEsperado = 0;
    bool FAjustaAltura = false;
    bool FMostraTitulo = true;
    QString FTituloSalvo;
};
