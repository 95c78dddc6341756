#pragma once

#include <QFrame>
#include <QLabel>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class TCritica;

// The title of a finding: a link to its target while the mouse is over it,
// when the finding has a target node and someone listens.
class TTituloCritica : public QLabel {
    Q_OBJECT
public:
    explicit TTituloCritica(QWidget *parent = nullptr) : QLabel(parent) {}
    std::function<bool()> EhLink;
    bool AparenciaLink() const { return FLink; }

signals:
    void Clicado();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Aparencia(bool link);
    bool FLink = false;
};

// One finding: its icon, title, text and read-confirmation box.
class TfrmCritica : public QFrame {
    Q_OBJECT
public:
    using TNotifyCritica = std::function<void(TCritica &)>;

    TfrmCritica(QWidget *parent, TCritica &Critica);

    TCritica &Critica() const { return FCritica; }
    TNotifyCritica OnTitleClick;
    // Height after the text at the given width: 13 pixels per text line plus
    // the bottom panel plus 60.
    void Configura(int Largura);
    // Shows the read mark again (another frame may have changed it).
    void AtualizaLeitura();

    QLabel *imgAviso() const { return FImgAviso; }
    QLabel *imgPendente() const { return FImgPendente; }
    TTituloCritica *lblTitulo() const { return FTitulo; }
    QPlainTextEdit *memTexto() const { return FTexto; }
    QCheckBox *ChbConfirmaLeituraAviso() const { return FConfirma; }

signals:
    void LeituraAlterada();

private:
    TCritica &FCritica;
    QGroupBox *FCaixa;
    QLabel *FImgAviso;
    QLabel *FImgPendente;
    TTituloCritica *FTitulo;
    QPlainTextEdit *FTexto;
    QWidget *FPainelInferior;
    QCheckBox *FConfirma;
};
