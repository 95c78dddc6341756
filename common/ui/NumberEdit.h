#pragma once

#include <QLineEdit>

// A numeric field: shows its value through a display mask when it is not
// focused and the plain number while it is edited.
class TNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumberEdit(QWidget *parent = nullptr);

    // Display mask: "0" digit, "#" optional digit, "." decimal point, ","
    // thousand separators; "" shows the general form.
    const QString &Mask() const { return FMascara; }
    void SetMask(const QString &mascara);
    double Value() const { return FValor; }
    void SetValue(double valor);

    // A number through a mask, with the program's separators.
    static QString FormataMascara(double valor, const QString &mascara);
    // The shortest general text of a number, with the program's separators.
    static QString TextoGeral(double valor);

signals:
    void ValorAlterado();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void LeTexto();

    QString FMascara;
    double FValor = 0;
};
