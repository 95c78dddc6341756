/*
 * Decides where the program may write, and builds the log, the settings access and the log
 * trimming on that decision. The paths are worked out once, on first need, and kept in one static
 * record that DefineDiretorioPrograma resets and fills again. Log lines are converted to the
 * program's code page and appended through POSIX calls, so that a partial write can be undone. A
 * failed append is reported through the program log or an error box. Settings go through
 * TPerfilIni, opened anew for each read or write.
 */
#include "common/Log.h"

#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/PerfilIni.h"
#include "common/Sistema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct TCaminhos {
    QString Programa;       // empty: the executable's folder
    QString DadosUsuario;   // empty: the standard per-user data folder
    QString Gravacao;
    QString Log;
    QString Ini;
    // While false, the next Calcula fills in Gravacao, Log and Ini; the two folders above are
    // inputs and are not touched by it.
    bool Prontos = false;
};

TCaminhos &Caminhos()
{
    static TCaminhos c;
    return c;
}

// cleanPath drops a trailing slash except on the root, so the test keeps "/" from becoming "//".
QString ComBarra(QString d)
{
    d = QDir::cleanPath(d);
    if (!d.endsWith(u'/'))
        d += u'/';
    return d;
}

// Whether files can be created in the folder (made when missing).
bool PodeGravar(const QString &dir)
{
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be made
    // fails here.
    if (!QDir().mkpath(dir))
        return false;
    QFileInfo fi(dir);
    return fi.isDir() && fi.isWritable();
}

// The name part of the program file: up to its first ".".
QString NomeBase()
{
    const QString n = NomeArquivoPrograma();
    const qsizetype p = n.indexOf(u'.');
    return p >= 0 ? n.left(p) : n;
}

// The choice of folder is made once. A later change in permissions goes unnoticed until
// DefineDiretorioPrograma clears Prontos. The folder functions called here must not call Calcula
// themselves, since Prontos is still false at this point.
void Calcula()
{
    TCaminhos &c = Caminhos();
    if (c.Prontos)
        return;
    const QString programa = DiretorioPrograma();
    c.Gravacao = PodeGravar(programa) ? programa : DiretorioDadosUsuario();
    c.Log = c.Gravacao + QStringLiteral("log/") + NomeBase() + QStringLiteral("_log.csv");
    c.Ini = c.Gravacao + NomeBase() + QStringLiteral(".ini");
    QDir().mkpath(c.Gravacao + QStringLiteral("log"));
    c.Prontos = true;
}

// Appends the bytes in one piece or not at all: a write cut short (a full
// disk) is taken back. Empty on success, else the system's error text.
QString AcrescentaLinha(const QString &arquivo, const QByteArray &bytes)
{
    // O_APPEND places each write at the current end of the file, even if another process has added
    // lines since it was opened.
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    qint64 escritos = 0;
    int erro = 0;
    while (escritos < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + escritos, std::size_t(bytes.size() - escritos));
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so it is reported as a full disk; without the
            // break the loop could run forever.
            erro = n < 0 ? errno : ENOSPC;
            break;
        }
        escritos += n;
    }
    if (erro != 0 && escritos > 0) {
        // After an append the offset stands at the end of what was written. If 40 bytes of a line
        // went into a file of 1000, fim is 1040 and the file is cut back to 1000.
        const off_t fim = ::lseek(fd, 0, SEEK_CUR);
        if (fim >= escritos)
            (void)::ftruncate(fd, fim - escritos);
    }
    // Closing can report a delayed write error; an earlier error is kept because it is the first
    // cause.
    if (::close(fd) != 0 && erro == 0)
        erro = errno;
    return erro == 0 ? QString() : QString::fromLocal8Bit(std::strerror(erro));
}

const QString MensagemFalhaLog = QStringLiteral(
    "Não foi possível registrar log de erro. Por favor anote a mensagem abaixo e a informe ao suporte.");

}  // namespace

QString DiretorioPrograma()
{
    const TCaminhos &c = Caminhos();
    if (!c.Programa.isEmpty())
        return c.Programa;
    return ComBarra(QFileInfo(ArquivoPrograma()).absolutePath());
}

QString DiretorioDadosUsuario()
{
    const TCaminhos &c = Caminhos();
    if (!c.DadosUsuario.isEmpty())
        return c.DadosUsuario;
    // AppDataLocation already contains the application name. Without one, the program's base name
    // is added to the generic folder to keep its files apart.
    if (QCoreApplication::instance() && !QCoreApplication::applicationName().isEmpty())
        return ComBarra(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return ComBarra(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + NomeBase());
}

QString DiretorioGravacao()
{
    Calcula();
    return Caminhos().Gravacao;
}

QString CaminhoGravacao(const QString &relativo)
{
    return DiretorioGravacao() + relativo;
}

// Relative folders are made absolute now, so a later change of the working directory does not move
// them.
void DefineDiretorioPrograma(const QString &diretorio, const QString &dadosUsuario)
{
    TCaminhos &c = Caminhos();
    c.Programa = diretorio.isEmpty() ? QString() : ComBarra(QFileInfo(diretorio).absoluteFilePath());
    c.DadosUsuario = dadosUsuario.isEmpty() ? QString() : ComBarra(QFileInfo(dadosUsuario).absoluteFilePath());
    c.Prontos = false;
    Calcula();
}

QString ArquivoLogSistema()
{
    Calcula();
    return Caminhos().Log;
}

QString ArquivoIni()
{
    Calcula();
    return Caminhos().Ini;
}

QString LinhaLog(const QString &Mensagem)
{
    const TFormatoNumerico &f = FormatoNumerico();
    const QDateTime agora = QDateTime::currentDateTime();
    // With the default separators this becomes "dd/MM/yyyy;HH:mm:ss;", which gives the date and
    // the time a column each.
    const QString data = QStringLiteral("dd%1MM%1yyyy;HH%2mm%2ss;").arg(f.SeparadorData).arg(f.SeparadorHora);
    QString msg = Mensagem;
    // A CR LF pair inside the message would split the entry over two lines of the file.
    msg.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return agora.toString(data) + NomeArquivoPrograma().trimmed() + u' '
        + ObtemVersaoArquivo(ArquivoPrograma(), true) + u';' + msg;
}

void RegistraLog(const QString &Mensagem)
{
    RegistraLogArquivo(Mensagem, ArquivoLogSistema(), false);
}

void RegistraLogArquivo(const QString &Mensagem, const QString &ArquivoLog, bool Silent)
{
    QString linha;
    QString erro;
    try {
        linha = LinhaLog(Mensagem);
        erro = AcrescentaLinha(ArquivoLog, ParaCodePage(linha + QStringLiteral("\r\n")));
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    if (erro.isEmpty())
        return;
    const QString aviso = MensagemFalhaLog + u'\r' + erro + u'\r' + u'(' + linha + u')';
    try {
        // RegistraLog passes Silent as false, so if the program log fails too, the second failure
        // goes to the error box and the recursion ends there.
        if (Silent)
            RegistraLog(aviso);
        else
            MostraMensagemErro(aviso);
    } catch (...) {
    }
}

bool ExcluiArquivo(const QString &Arquivo, bool RegistraFalha)
{
    // Removing a file that does not exist also returns false, so that case is logged too when
    // RegistraFalha is set.
    const bool ok = QFile::remove(Arquivo);
    if (!ok && RegistraFalha)
        RegistraLog(QStringLiteral("Não foi possível excluir o arquivo %1.").arg(Arquivo));
    return ok;
}

// Returns true when there is nothing to trim: the file is missing or has at most Limite bytes.
bool ResizeFile(const QString &Arquivo, int Blocos)
{
    constexpr qint64 Limite = 2097152;
    constexpr qint64 TamanhoBloco = 2048;
    if (!QFileInfo::exists(Arquivo))
        return true;
    QFile log(Arquivo);
    if (!log.open(QIODevice::ReadOnly)) {
        MostraMensagemErro(QStringLiteral("Não foi possível registrar o erro a seguir. Por favor copie esta "
                                          "mensagem e envie para o suporte:")
                           + u'\r' + QStringLiteral("Erro na função ResizeFile - Falha ao abrir o arquivo ")
                           + u'"' + Arquivo + u'"' + u'\r' + log.errorString());
        return false;
    }
    const qint64 tamanho = log.size();
    if (tamanho <= Limite)
        return true;
    // The tail goes to a file beside the log, which then takes the log's place
    // in one rename: a failure leaves the untrimmed log.
    QSaveFile copia(Arquivo);
    if (!copia.open(QIODevice::WriteOnly))
        return false;
    // For a log of 3000000 bytes and 100 blocks, 204800 bytes are kept, starting at 2795200. Zero
    // or negative Blocos keeps nothing, and a count beyond the file's size keeps it whole. The cut
    // is by bytes, so the first line kept may be incomplete.
    const qint64 inicio = std::max<qint64>(0, tamanho - qint64(std::max(Blocos, 0)) * TamanhoBloco);
    if (!log.seek(inicio))
        return false;
    char bloco[TamanhoBloco];
    for (;;) {
        const qint64 lidos = log.read(bloco, TamanhoBloco);
        if (lidos < 0)
            return false;
        if (lidos == 0)
            break;
        if (copia.write(bloco, lidos) != lidos)
            return false;
    }
    log.close();
    // Until commit the original is untouched; the early returns above leave copia uncommitted, and
    // QSaveFile then discards it.
    return copia.flush() && copia.commit();
}

QVariant LeIni(const QString &secao, const QString &chave, const QVariant &padrao, const QString &arquivo)
{
    const TPerfilIni ini(arquivo.isEmpty() ? ArquivoIni() : arquivo);
    // An absent key gives no value and yields padrao with its own type, while a stored one comes
    // back as text.
    const std::optional<QString> v = ini.Valor(secao, chave);
    return v ? QVariant(*v) : padrao;
}

int LeIniInteiro(const QString &secao, const QString &chave, int padrao, const QString &arquivo)
{
    bool ok = false;
    // Surrounding blanks are accepted, so " 12 " reads as 12; "12a", an empty text or a number
    // beyond int falls back to padrao.
    const int v = LeIni(secao, chave, padrao, arquivo).toString().trimmed().toInt(&ok);
    return ok ? v : padrao;
}

QString LeIniTexto(const QString &secao, const QString &chave, const QString &padrao, const QString &arquivo)
{
    return LeIni(secao, chave, padrao, arquivo).toString();
}

bool GravaIni(const QString &secao, const QString &chave, const QVariant &valor, const QString &arquivo)
{
    TPerfilIni ini(arquivo.isEmpty() ? ArquivoIni() : arquivo);
    // Flags are written "1" and "0", the form of the program's ini files.
    const QString texto = valor.typeId() == QMetaType::Bool ? QString(valor.toBool() ? u'1' : u'0') : valor.toString();
    // Grava runs only if DefineValor succeeded, so a refused change does not rewrite the file.
    return ini.DefineValor(secao, chave, texto) && ini.Grava();
}
