#include "common/ui/Protecao.h"

#include "common/Excecoes.h"
#include "common/Interacao.h"
#include "common/ui/CaixaMensagem.h"

void MostraExcecao(std::exception_ptr excecao) noexcept
{
    try {
        try {
            std::rethrow_exception(excecao);
        } catch (const EAbort &) {
        } catch (const EOrvak &e) {
            MostraMensagemErro(e.Mensagem());
        } catch (const std::exception &e) {
            MostraMensagemErro(QString::fromUtf8(e.what()));
        } catch (...) {
            MostraMensagemErro(QStringLiteral("Ocorreu um erro inesperado."));
        }
    } catch (...) {
        // the error box itself failed: nothing more can be shown
    }
}

TAplicacao::TAplicacao(int &argc, char **argv)
    : QApplication(argc, argv), FJanelas(std::make_unique<TInteracaoJanelas>())
{
    DefineInteracaoUsuario(FJanelas.get());
}

TAplicacao::~TAplicacao()
{
    if (&InteracaoUsuario() == FJanelas.get())
        DefineInteracaoUsuario(nullptr);
}

bool TAplicacao::notify(QObject *receiver, QEvent *event)
{
    bool resultado = false;
    Protege([&] { resultado = QApplication::notify(receiver, event); });
    return resultado;
}
