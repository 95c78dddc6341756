/*
 * Runs a Python FTP server as a child process and controls it with signals. The constructor writes
 * the script to FTmp, starts it and polls for a file in which the script reports its port; FPorta
 * stays 0 if any of this fails, which is what Iniciado tests.
 */
#include "support/ServidorFtp.h"

#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace {

// Port 0 lets the system pick a free port. The number is written to a .tmp file and then renamed,
// so the polling side never reads a half-written port.
const char *const Script = R"PY(
import logging, os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

raiz, usuario, senha, arquivo_porta, lento = sys.argv[1:6]
logging.basicConfig(level=logging.CRITICAL)
autorizador = DummyAuthorizer()
autorizador.add_user(usuario, senha, raiz, perm='elr')

class Tratador(FTPHandler):
    pass

Tratador.authorizer = autorizador
if lento == '1':
    class Lento(ThrottledDTPHandler):
        read_limit = 0
        write_limit = 16384
    Tratador.dtp_handler = Lento
servidor = FTPServer(('127.0.0.1', 0), Tratador)
with open(arquivo_porta + '.tmp', 'w') as f:
    f.write(str(servidor.socket.getsockname()[1]))
os.rename(arquivo_porta + '.tmp', arquivo_porta)
servidor.serve_forever()
)PY";

}  // namespace

TServidorFtpTeste::TServidorFtpTeste(const QString &Raiz, const QString &Usuario, const QString &Senha, bool Lento)
{
    const QString script = FTmp.filePath(QStringLiteral("servidor_ftp.py"));
    const QString porta = FTmp.filePath(QStringLiteral("porta"));
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(Script);
    f.close();
    FProcesso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The system's interpreter, which carries the Debian package.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                             : QStringLiteral("python3");
    FProcesso.start(python,
                    {script, Raiz, Usuario, Senha, porta, Lento ? QStringLiteral("1") : QStringLiteral("0")});
    if (!FProcesso.waitForStarted(10000))
        return;
    // Waits at most about 10 seconds (200 rounds of 50 ms) and gives up early when the process
    // ends, for example because pyftpdlib is not installed.
    for (int i = 0; i < 200 && FProcesso.state() == QProcess::Running; ++i) {
        QFile p(porta);
        if (p.open(QIODevice::ReadOnly)) {
            FPorta = p.readAll().trimmed().toInt();
            return;
        }
        QThread::msleep(50);
    }
}

TServidorFtpTeste::~TServidorFtpTeste() { Para(); }

// A second call does nothing, so the destructor may follow an explicit Para. FPorta is not reset:
// Porta() still gives the old number afterwards.
void TServidorFtpTeste::Para()
{
    if (FProcesso.state() != QProcess::NotRunning) {
        Suspende(false);
        FProcesso.kill();
        FProcesso.waitForFinished(5000);
    }
}

void TServidorFtpTeste::Suspende(bool suspenso)
{
    if (FProcesso.state() == QProcess::Running)
        ::kill(pid_t(FProcesso.processId()), suspenso ? SIGSTOP : SIGCONT);
}
