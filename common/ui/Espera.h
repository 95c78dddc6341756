#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// "Verificando os dados. Aguarde..." with a Cancel button, on top of the
// other windows. Closing deletes it.
class TfrmEspera : public QDialog {
    Q_OBJECT
public:
    using TCustomEvent = std::function<void()>;

    explicit TfrmEspera(QWidget *parent = nullptr);

    QString Rotulo() const;
    void SetRotulo(const QString &rotulo);
    TCustomEvent OnCancel;
    QPushButton *btnCancelar() const { return FCancelar; }

signals:
    void Cancelado();

protected:
    // Esc does not close it: only the caller does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *FRotulo;
    QPushButton *FCancelar;
};
