#pragma once

#include <QString>
#include <QVariant>

// Where the program's files lie. The program folder is the executable's own
// folder; when it cannot be written, what the program writes (declarations,
// log, ini, proxy settings, copies of the store) goes to the per-user data
// folder instead. Both end with "/".
// The executable's path and name are in Sistema.
QString DiretorioPrograma();
QString DiretorioDadosUsuario();
QString DiretorioGravacao();        // the program folder, or the user's data folder when it is read-only
// The path of a file the program writes, relative to DiretorioGravacao().
QString CaminhoGravacao(const QString &relativo);
// Points the program folder (and optionally the user's data folder)
// elsewhere; empty texts restore the real ones. The log's and ini's paths
// follow and the log folder is created.
void DefineDiretorioPrograma(const QString &diretorio, const QString &dadosUsuario = {});

// The program log: log/<program>_log.csv in the writable folder.
QString ArquivoLogSistema();
// The program's settings file: <program>.ini in the writable folder.
QString ArquivoIni();

// Appends one line to the program log; never raises.
void RegistraLog(const QString &Mensagem);
// Appends one line to the given log file; a failure is logged to the program
// log (Silent) or shown in an error box. Never raises.
void RegistraLogArquivo(const QString &Mensagem, const QString &ArquivoLog, bool Silent);
// The line RegistraLogArquivo writes, without its line end.
QString LinhaLog(const QString &Mensagem);
// Deletes the file; a failure is written to the program log when RegistraFalha.
bool ExcluiArquivo(const QString &Arquivo, bool RegistraFalha);
// Cuts a log larger than 2 MiB to its last Blocos * 2048 bytes; the trimmed
// copy replaces the log in one rename.
bool ResizeFile(const QString &Arquivo, int Blocos);

// Settings-file values (ArquivoIni() when arquivo is empty), read and written
// as TPerfilIni does; GravaIni writes flags as "1" and "0", and false when the
// file could not be read or written (an unreadable file is left alone).
QVariant LeIni(const QString &secao, const QString &chave, const QVariant &padrao = {}, const QString &arquivo = {});
int LeIniInteiro(const QString &secao, const QString &chave, int padrao, const QString &arquivo = {});
QString LeIniTexto(const QString &secao, const QString &chave, const QString &padrao, const QString &arquivo = {});
bool GravaIni(const QString &secao, const QString &chave, const QVariant &valor, const QString &arquivo = {});
