/*
 * Keeps a list of text keys, one per rule and condition, and converts it to and from stored text.
 * Lookups, insertions and removals share one binary search, so the list must stay sorted by the
 * comparison used there.
 */
#include "validation/UClsControleLeituraCriticas.h"

#include <QRegularExpression>
#include <algorithm>

QString TClsControleLeituraCriticas::Chave(int piCritica, int piCondicao)
{
    return QStringLiteral("%1.%2").arg(piCritica).arg(piCondicao);
}

qsizetype TClsControleLeituraCriticas::Posicao(const QString &chave, bool &achou) const
{
    // The order is that of text, not of numbers: "1000.1" comes before "530.1".
    const auto menor = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    const auto it = std::lower_bound(FChaves.begin(), FChaves.end(), chave, menor);
    achou = it != FChaves.end() && it->compare(chave, Qt::CaseInsensitive) == 0;
    return it - FChaves.begin();
}

void TClsControleLeituraCriticas::Adiciona(const QString &chave)
{
    bool achou = false;
    const qsizetype i = Posicao(chave, achou);
    if (!achou)
        FChaves.insert(i, chave);
}

bool TClsControleLeituraCriticas::CriticaLida(int piCritica, int piCondicao) const
{
    bool achou = false;
    Posicao(Chave(piCritica, piCondicao), achou);
    return achou;
}

void TClsControleLeituraCriticas::AtualizarStatus(int piCritica, int piCondicao, bool pbLida)
{
    const QString chave = Chave(piCritica, piCondicao);
    if (pbLida) {
        Adiciona(chave);
        return;
    }
    bool achou = false;
    const qsizetype i = Posicao(chave, achou);
    if (achou)
        FChaves.removeAt(i);
}

QString TClsControleLeituraCriticas::StringParaArmazenamento() const
{
    QString r;
    for (const QString &c : FChaves)
        r += c + QStringLiteral("\r\n");
    return r;
}

void TClsControleLeituraCriticas::SetStringParaArmazenamento(const QString &texto)
{
    FChaves.clear();
    // The CR LF pair is tried first, so it counts as one break.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    // Inserting through Adiciona sorts the lines and drops repeats, so the stored text may come in
    // any order.
    for (const QString &linha : texto.split(quebra))
        if (!linha.isEmpty())
            Adiciona(linha);
}
