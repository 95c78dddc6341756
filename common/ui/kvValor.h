#pragma once

#include "common/Moeda.h"

#include <QClipboard>
#include <QLineEdit>

// A money field that works like a calculator display: typed digits enter at
// the right end, the value is the digit string over 10^Decimals, and the text
// always shows the value with thousand separators. Minus and plus flip the sign.
class TkvValor : public QLineEdit {
    Q_OBJECT
public:
    explicit TkvValor(QWidget *parent = nullptr);

    TMoeda Value() const { return FValor; }
    void SetValue(TMoeda valor);
    // The text; writing reads it as typed digits.
    QString AsString() const { return text(); }
    void SetAsString(const QString &texto);
    // Value 0 and an empty text.
    void Clear();

    int Decimals() const { return FCasas; }
    void SetDecimals(int casas);
    // Longest text that may still grow; taken only below 19 and above
    // Decimals + 1, and lowered by one when the integer part would start
    // with a separator.
    int MaxLength() const { return FTamanhoMaximo; }
    void SetMaxLength(int tamanho);
    bool NegativeValue() const { return FPermiteNegativo; }
    void SetNegativeValue(bool permite) { FPermiteNegativo = permite; }
    bool AutoSelect() const { return FAutoSelecao; }
    void SetAutoSelect(bool autoSelecao) { FAutoSelecao = autoSelecao; }
    // Whether the bound data accept a change now (the data link's state).
    bool Editavel() const { return FEditavel; }
    void SetEditavel(bool editavel) { FEditavel = editavel; }

    // The value's display form.
    QString TextoFormatado(TMoeda valor) const;
    // A text read as typed digits (a minus kept only in front); 0 when empty
    // or too long.
    TMoeda LeDigitos(const QString &texto) const;

signals:
    // The value changed by the user or by a setter.
    void ValorAlterado();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool PodeAlterar() const { return FEditavel && !isReadOnly() && isEnabled(); }
    void Mostra(TMoeda valor, const QString &texto);
    void MostraValor(TMoeda valor) { Mostra(valor, TextoFormatado(valor)); }
    void Cola(QClipboard::Mode modo = QClipboard::Clipboard);
    bool TudoSelecionado() const;
    // Digits a value of this field can hold.
    int MaximoDigitos() const { return 18 - (TMoeda::Casas - FCasas); }

    TMoeda FValor;
    int FCasas = 2;
    int FTamanhoMaximo = 16;
    bool FPermiteNegativo = true;
    bool FAutoSelecao = true;
    bool FEditavel = true;
};
