#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QTextEdit;
class QWidget;


// The about box.
class TfrmSobre : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSobre(QWidget *parent = nullptr);
    void Execute(const QString &VersaoGestor, const QString &VersaoSistema);
    // Fills the labels without showing the box.
    void Prepara(const QString &VersaoGestor, const QString &VersaoSistema);
    QLabel *lblVersao() const { return FVersao; }
    QLabel *lblVersaoGestor() const { return FVersaoGestor; }

protected:
    QLabel *FNome = nullptr, *FMinisterio = nullptr, *FVersao = nullptr, *FVersaoGestor = nullptr, *FSite = nullptr;
    void MontaCabecalho(class QVBoxLayout *layout);
};

// The contact box: the same header over the contact text the caller fills.
class TfrmInformacoesContato : public TfrmSobre {
    Q_OBJECT
public:
    explicit TfrmInformacoesContato(QWidget *parent = nullptr);
    void Execute(const QString &VersaoGestor, const QString &VersaoSistema, const QString &tpTela);
    QTextEdit *memContato() const { return FContato; }

private:
    QTextEdit *FContato;
};

// The version text of the about box: "Versão TI <version> - dd/mm/yyyy".
QString TextoVersaoTI(const QString &VersaoSistema);

// Asks for a whole number between Minimo and Maximo; "Valor inválido." and
// the question again for anything else. False when cancelled (Valor then
// holds the default). Perguntar replaces the input box (tests).
bool InputBoxInteiro(int &Valor, const QString &Titulo, const QString &Prompt, int Padrao, int Minimo, int Maximo,
                     const std::function<bool(const QString &titulo, const QString &prompt, QString &resposta)> &Perguntar = {});
