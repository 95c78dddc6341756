#pragma once

#include <QString>
#include <QStringList>

// The findings the user marked as read, by rule and condition ("530.1"),
// kept sorted as text (ignoring case) without repeats. Saved with the
// declaration.
class TClsControleLeituraCriticas {
public:
    static QString Chave(int piCritica, int piCondicao);

    bool CriticaLida(int piCritica, int piCondicao) const;
    void AtualizarStatus(int piCritica, int piCondicao, bool pbLida);

    // Every key followed by CR LF, in sorted order.
    QString StringParaArmazenamento() const;
    // Replaces the set by the lines of the text (blank lines skipped).
    void SetStringParaArmazenamento(const QString &texto);

    int Count() const { return int(FChaves.size()); }

private:
    // Index where the key is or would go.
    qsizetype Posicao(const QString &chave, bool &achou) const;
    void Adiciona(const QString &chave);
    QStringList FChaves;
};
