#pragma once

#include <QString>
#include <QStringList>
#include <QObject>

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

// Base of the data objects behind the entry frames. Every change through a
// setter emits the changed field (an identifier of the object's own field
// enumeration) and then the change as a whole; any number of frames and the
// declaration's changed flag follow them. Clearing emits Reiniciado instead:
// every field may differ, yet nothing was changed by the user.
class TDadosFormulario : public QObject {
    Q_OBJECT
public:
    TDadosFormulario() = default;
    ~TDadosFormulario() override = default;
    TDadosFormulario(const TDadosFormulario &) = delete;
    TDadosFormulario &operator=(const TDadosFormulario &) = delete;

signals:
    // One field took a new value.
    void CampoAlterado(int Campo);
    // Some field took a new value (after CampoAlterado).
    void Alterado();
    // Every field was set again without a change to mark (cleared or laid out).
    void Reiniciado();

protected:
    void Altera(int campo)
    {
        emit CampoAlterado(campo);
        emit Alterado();
    }
    template <typename C>
    void Altera(C campo)
    {
        Altera(int(campo));
    }
    // Stores the value and signals a change when it differs.
    template <typename T, typename C>
    void Muda(T &campo, const T &valor, C id)
    {
        if (campo == valor)
            return;
        campo = valor;
        Altera(int(id));
    }
    // Memos are cut to the control's limit of characters.
    template <typename C>
    void MudaMemo(TTextoMemo &campo, const TTextoMemo &valor, int limite, C id)
    {
        const QString t = valor.Texto();
        Muda(campo, t.size() > limite ? TTextoMemo(t.left(limite)) : valor, id);
    }
    // Texts are cut to the control's limit (0 for none).
    template <typename C>
    void MudaTexto(QString &campo, const QString &valor, int limite, C id)
    {
        Muda(campo, limite > 0 ? valor.left(limite) : valor, id);
    }
};
