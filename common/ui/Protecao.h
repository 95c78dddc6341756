#pragma once

#include <QApplication>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

// Shows the error box for an exception caught at the edge of the event loop;
// the silent abort shows nothing.
void MostraExcecao(std::exception_ptr excecao) noexcept;

// Runs a slot, action handler or event override so that no exception leaves
// it: errors go to the error box, the silent abort is swallowed. Returns
// whether it ran to the end.
template <typename F>
bool Protege(F &&f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        MostraExcecao(std::current_exception());
        return false;
    }
}

namespace Protecao_detalhe {
// Calls `f` with the signal's arguments when it takes them, else without.
// F is a parameter here, so the branch not taken is never looked at.
template <typename F, typename... A>
void Chama(const F &f, A &&...args)
{
    if constexpr (std::is_invocable_v<const F &, A...>)
        Protege([&] { f(std::forward<A>(args)...); });
    else
        Protege([&] { f(); });
}
}  // namespace Protecao_detalhe

// The same as a callable to connect to a signal:
// connect(botao, &QPushButton::clicked, this, Protegido([this] { ... }));
template <typename F>
auto Protegido(F f)
{
    return [f = std::move(f)](auto &&...args) {
        Protecao_detalhe::Chama(f, std::forward<decltype(args)>(args)...);
    };
}

class QTranslator;
class TInteracaoJanelas;

// The application: installs the program's message boxes for the logic's
// messages and questions, speaks Brazilian Portuguese in Qt's own dialogs
// and date edits whatever the machine's locale, and is the last net for an
// exception thrown inside an event handler that no guard caught.
class TAplicacao : public QApplication {
    Q_OBJECT
public:
    TAplicacao(int &argc, char **argv);
    ~TAplicacao() override;
    bool notify(QObject *receiver, QEvent *event) override;

private:
    std::unique_ptr<TInteracaoJanelas> FJanelas;
    std::unique_ptr<QTranslator> FTraducaoQt;
};
