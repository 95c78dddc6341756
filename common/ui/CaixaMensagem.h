#pragma once

#include "common/Interacao.h"

#include <QDialog>
#include <map>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QScrollArea;

// The program's message and question box. It never grows past the screen:
// a long text scrolls.
class TCaixaMensagem : public QDialog {
    Q_OBJECT
public:
    explicit TCaixaMensagem(const TPergunta &pergunta, QWidget *parent = nullptr);
    ~TCaixaMensagem() override;

    // The button of a kind, nullptr when the box does not carry it.
    QAbstractButton *Botao(TBotao botao) const;
    QCheckBox *CaixaMarcar() const { return FMarcar; }
    QLabel *Texto() const { return FTexto; }
    QScrollArea *RolagemTexto() const { return FRolagem; }
    TResultadoModal Resultado() const { return FResultado; }
    // Shows the box modally; calls the tick procedure when the box is ticked.
    TResultadoModal Executa();

protected:
    void reject() override;
    void showEvent(QShowEvent *event) override;

private:
    void Responde(TResultadoModal resultado);
    QRect AreaDisponivel() const;
    // A text taller than the screen scrolls inside a box that fits it.
    void CabeNaTela();

    TPergunta FPergunta;
    std::map<TBotao, QAbstractButton *> FBotoes;
    QAbstractButton *FPadrao = nullptr;
    QAbstractButton *FCancelar = nullptr;
    QCheckBox *FMarcar = nullptr;
    QLabel *FTexto = nullptr;
    QScrollArea *FRolagem = nullptr;
    TResultadoModal FResultado = TResultadoModal::mrNenhum;
};

// The boxes of the program for the logic's messages and questions.
class TInteracaoJanelas : public IInteracaoUsuario {
public:
    void Mensagem(const QString &texto, TTipoDialogo tipo) override;
    TResultadoModal Pergunta(const TPergunta &pergunta) override;
};
