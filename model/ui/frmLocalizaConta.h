#pragma once

#include <QDialog>

class QButtonGroup;
class QLineEdit;

// "Procurar": a search by code (or CPF) or by name. The text's mask follows
// the kind chosen.
class TfrmLocalizaConta : public QDialog {
    Q_OBJECT
public:
    static const QString MascaraCodigo;
    static const QString MascaraCPF;

    // With `cpf` the code choice searches CPF numbers.
    explicit TfrmLocalizaConta(bool cpf = false, QWidget *parent = nullptr);

    // 0 by code (or CPF), 1 by name.
    int Tipo() const;
    // Sets the kind and the mask; the text stays.
    void SetTipo(int tipo);
    // The typed text: without the mask's literals for a code (blanks where
    // nothing was typed), as typed for a name.
    QString Texto() const;
    void SetTexto(const QString &texto);
    bool Cpf() const { return FCpf; }

    QButtonGroup *rdgPesquisarPor() const { return FTipo; }
    QLineEdit *mseTexto() const { return FTexto; }

private:
    void AplicaMascara();
    bool FCpf;
    QButtonGroup *FTipo;
    QLineEdit *FTexto;
};
