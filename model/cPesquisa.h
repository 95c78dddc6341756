#pragma once

#include <QString>
#include <algorithm>

// A code typed into a masked search box: the run of digits from the first
// digit to the first blank, and where that first digit stands. A code
// matches when the run first occurs there (typed from the start: the code
// begins with it).
class TPesquisaCodigo {
public:
    explicit TPesquisaCodigo(const QString &digitado)
    {
        while (FPosicao < digitado.size() && !digitado[FPosicao].isDigit())
            ++FPosicao;
        FSequencia = digitado.mid(FPosicao);
        if (const qsizetype branco = FSequencia.indexOf(u' '); branco >= 0)
            FSequencia.truncate(branco);
    }
    // No digit typed: nothing matches.
    bool Vazia() const { return FSequencia.isEmpty(); }
    bool Casa(const QString &codigo) const { return !Vazia() && codigo.trimmed().indexOf(FSequencia) == FPosicao; }

private:
    QString FSequencia;
    qsizetype FPosicao = 0;
};

// The first index, from `inicial` to the end and then from the top, that
// passes the test; -1 when none does.
template <typename Teste>
int ProcuraCircular(int n, int inicial, Teste teste)
{
    inicial = std::clamp(inicial, 0, n);
    for (int i = inicial; i < n; ++i)
        if (teste(i))
            return i;
    for (int i = 0; i < inicial; ++i)
        if (teste(i))
            return i;
    return -1;
}
