#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// An FTP server on 127.0.0.1 and a free port for the tests (python3 with
// pyftpdlib), serving the folder Raiz read-only to one user. Lento sends
// at 16 KiB/s, so that a test can stop the server mid-transfer. Started by
// the constructor (bounded wait), stopped by Para or the destructor.
class TServidorFtpTeste {
public:
    TServidorFtpTeste(const QString &Raiz, const QString &Usuario, const QString &Senha, bool Lento = false);
    ~TServidorFtpTeste();
    TServidorFtpTeste(const TServidorFtpTeste &) = delete;
    TServidorFtpTeste &operator=(const TServidorFtpTeste &) = delete;

    bool Iniciado() const { return FPorta > 0; }
    int Porta() const { return FPorta; }
    // Ends the server at once, dropping its connections.
    void Para();
    // Freezes the server (its connections stay open, nothing moves) or lets it go on.
    void Suspende(bool suspenso);

private:
    QTemporaryDir FTmp;
    QProcess FProcesso;
    int FPorta = 0;
};
