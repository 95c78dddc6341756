#pragma once

#include "common/Excecoes.h"

#include <QString>
#include <functional>
#include <ostream>

// Shows QString values in assertion failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// The message of the program's exception that `f` raises.
inline QString MensagemDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EOrvak &e) {
        return e.Mensagem();
    }
    return QStringLiteral("(nada foi levantado)");
}
