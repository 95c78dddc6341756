/*
 * Turns exceptions into error messages and sets up the application object with its user
 * interaction, Brazilian locale and Qt translations. Events delivered by Qt pass through notify,
 * which runs them inside Protege.
 */
#include "common/ui/Protecao.h"

#include "common/Excecoes.h"
#include "common/Interacao.h"
#include "common/ui/CaixaMensagem.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void MostraExcecao(std::exception_ptr excecao) noexcept
{
    // Rethrowing lets the catch clauses sort the exception by type, and EAbort ends without a
    // message. The outer try is needed because an exception leaving a noexcept function terminates
    // the program.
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
    : QApplication(argc, argv), FJanelas(std::make_unique<TInteracaoJanelas>()),
      FTraducaoQt(std::make_unique<QTranslator>())
{
    // A plain pointer is registered; FJanelas stays the owner, so the destructor has to withdraw
    // it.
    DefineInteracaoUsuario(FJanelas.get());
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    // Qt's own texts (file, print and page dialogs, standard buttons); without
    // the translation files installed they stay in English
    if (FTraducaoQt->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(FTraducaoQt.get());
}

TAplicacao::~TAplicacao()
{
    // Another object may have been registered since, and that one must stay.
    if (&InteracaoUsuario() == FJanelas.get())
        DefineInteracaoUsuario(nullptr);
}

bool TAplicacao::notify(QObject *receiver, QEvent *event)
{
    bool resultado = false;
    // A handler that throws skips the assignment, leaving resultado false.
    Protege([&] { resultado = QApplication::notify(receiver, event); });
    return resultado;
}
