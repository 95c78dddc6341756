#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// A lookup choice as a frame hands it on: the key of the chosen row and the
// text it shows; both empty when nothing is chosen.
struct TValorLookup {
    QString Chave;
    QString Texto;
    bool Vazio() const { return Chave.isEmpty() && Texto.isEmpty(); }
    bool operator==(const TValorLookup &) const = default;
};

// The text of a memo kept as its lines.
class TTextoMemo {
public:
    TTextoMemo() = default;
    // Line breaks of any form split the text into lines.
    explicit TTextoMemo(const QString &texto);
    const QStringList &Linhas() const { return FLinhas; }
    // The lines joined by CR LF, as the memo's text reads.
    QString Texto() const { return FLinhas.join(QStringLiteral("\r\n")); }
    // Each line followed by CR LF (the form the declaration file writes).
    QString TextoArquivo() const;
    bool Vazio() const { return Texto().isEmpty(); }
    bool operator==(const TTextoMemo &) const = default;

private:
    QStringList FLinhas;
};

// The first failed check of a frame's data: the message to show and the
// field (a field identifier of the data object) that gets the focus.
struct TFalhaCampo {
    QString Mensagem;
    int Campo = -1;
};

// The "Preencha o campo "%s"." message for a field's name.
QString MensagemPreenchaCampo(const QString &NomeCampo);

// Base of the data objects behind the entry frames: every change through a
// setter calls the change handler (the main window marks the declaration
// changed there).
class TDadosFormulario {
public:
    using TAlteracao = std::function<void()>;

    TDadosFormulario() = default;
    virtual ~TDadosFormulario() = default;
    TDadosFormulario(const TDadosFormulario &) = delete;
    TDadosFormulario &operator=(const TDadosFormulario &) = delete;

    const TAlteracao &OnAlteracao() const { return FOnAlteracao; }
    virtual void SetOnAlteracao(TAlteracao handler) { FOnAlteracao = std::move(handler); }

protected:
    void Altera() const
    {
        if (FOnAlteracao)
            FOnAlteracao();
    }
    // Stores the value and signals a change when it differs.
    template <typename T>
    void Muda(T &campo, const T &valor)
    {
        if (campo == valor)
            return;
        campo = valor;
        Altera();
    }
    // Memos are cut to the control's limit of characters.
    void MudaMemo(TTextoMemo &campo, const TTextoMemo &valor, int limite)
    {
        const QString t = valor.Texto();
        Muda(campo, t.size() > limite ? TTextoMemo(t.left(limite)) : valor);
    }
    // Texts are cut to the control's limit (0 for none).
    void MudaTexto(QString &campo, const QString &valor, int limite) { Muda(campo, limite > 0 ? valor.left(limite) : valor); }

private:
    TAlteracao FOnAlteracao;
};
