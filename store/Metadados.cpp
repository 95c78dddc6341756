/*
 * Hands out the tables of a metadata store and keeps that store whole while a package in it is
 * replaced. Opening a controller first rolls back an install that was cut short, then extracts and
 * opens the index, whose rows admit and check the other packages. A request resolves the name
 * ignoring case, compares the checksum with the index row, copies the package to the output folder
 * and extracts it there. The install class works on the same folder under a lock file: backups
 * first, then a note, and the note's presence tells a later start whether to restore or merely
 * tidy up.
 */
#include "store/Metadados.h"

#include "common/Excecoes.h"
#include "package/ExtracaoArquivo.h"
#include "package/ZipUtils.h"
#include "common/Log.h"
#include "common/Sistema.h"
#include "table/TabelaDados.h"
#include "common/Tipos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <cerrno>

const QString TControleMetadados::ArquivoIndice = QStringLiteral("Metadados.cml");
const QString TControleMetadados::ArquivoParametro = QStringLiteral("Parametro.cml");
const QString TControleMetadados::ArquivoMatriculas = QStringLiteral("Matricula_Nivel.cml");

namespace {

const QString Reinstale = QStringLiteral("Para resolver esse problema, reinstale o sistema Orvak.");

[[noreturn]] void NaoEncontrado(const QString &arquivo)
{
    throw EErro(QStringLiteral("O arquivo %1 não foi encontrado.").arg(arquivo) + u' ' + Reinstale);
}

[[noreturn]] void CopiaFalhou(const QString &origem, const QString &dirSaida, int codigo)
{
    throw EErro(QStringLiteral("Não foi possível copiar o arquivo %1 para %2. Por favor, informe esse erro à equipe "
                               "de suporte do Orvak. Código do erro retornado pelo sistema operacional: %3")
                    .arg(origem, dirSaida)
                    .arg(codigo));
}

// An empty log path turns logging off, so callers can pass their own ArquivoLog through without
// testing it first.
void Log(const QString &prefixo, const QString &linha, const QString &arquivoLog, bool silent)
{
    if (!arquivoLog.isEmpty())
        RegistraLogArquivo(prefixo + linha, arquivoLog, silent);
}

// An empty folder stays empty: adding the slash would turn it into "/", the root of the file
// system. "/dados/meta" becomes "/dados/meta/", and a path that already ends in a slash is
// unchanged, so the rest of the code can join folder and file name directly.
QString ComBarra(const QString &dir)
{
    if (dir.isEmpty() || dir.endsWith(u'/'))
        return dir;
    return dir + u'/';
}

// The store was made on a file system that ignores case: a package asked
// for in other letters is the file of that name in any case. The store test
// and every extraction find their packages by this one rule.
QString NomeNaPasta(const QString &dir, const QString &nome)
{
    // The exact spelling wins, which avoids listing the folder and settles the choice when two
    // files differ only in case.
    if (QFileInfo::exists(dir + nome))
        return nome;
    const QStringList nomes = QDir(dir).entryList(QDir::Files);
    for (const QString &n : nomes)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return n;
    // With no match the name comes back as asked. Callers that read then fail their own file test
    // and report it, while an import or a first install creates the file under that spelling.
    return nome;
}

// Deletes the file when the guard goes.
struct TApagaArquivo {
    // Clearing this name disarms the guard, and the file then outlives the scope.
    QString Arquivo;
    ~TApagaArquivo()
    {
        if (!Arquivo.isEmpty())
            QFile::remove(Arquivo);
    }
};

}  // namespace

QString NomePastaMetadados(int Ano) { return QStringLiteral("Metadados_Mun_%1").arg(Ano); }

// Recovery has to come before the index is extracted; otherwise the controller could open an index
// that an interrupted install had already changed. The output folder must also be settled before
// ObtemArquivoXML, which writes into it.
TControleMetadados::TControleMetadados(const QString &DirMetadados, const QString &ArquivoLog,
                                       const QString &DiretorioTemporario, bool Silent)
{
    const QString p = QStringLiteral("Criação Metadados - ");
    FDirMetadados = ComBarra(DirMetadados);
    Log(p, QStringLiteral("Diretório"), ArquivoLog, Silent);
    TInstalacaoPacote::Recupera(FDirMetadados);
    // Without its own folder the controller would work in the current one.
    FDirSaida = DiretorioTemporario.isEmpty() ? CriaDiretorioTemporario()
                                              : ComBarra(QFileInfo(DiretorioTemporario).absoluteFilePath());
    ExigeDiretorioTemporario(FDirSaida);
    Log(p, QStringLiteral("Diretório = ") + FDirSaida, ArquivoLog, Silent);
    Log(p, QStringLiteral("Criando o ClientDataSet"), ArquivoLog, Silent);
    FcdsMetadados = std::make_unique<TTabela>(QStringLiteral("cdsMetadados"));
    Log(p, QStringLiteral("Configurando o arquivo = ") + ArquivoIndice, ArquivoLog, Silent);
    // The destructor does not run for an object whose constructor throws, so the output folder has
    // to be deleted here before the error goes on.
    try {
        FcdsMetadados->SetFileName(ObtemArquivoXML(ArquivoIndice, ArquivoLog, Silent));
        Log(p, QStringLiteral("Abrindo o ClientDataSet"), ArquivoLog, Silent);
        FcdsMetadados->Open();
    } catch (...) {
        ApagaDiretorio(FDirSaida, false);
        throw;
    }
    Log(p, QStringLiteral("ClientDataSet aberto"), ArquivoLog, Silent);
}

// The table is closed and released before its folder is deleted, because the index file it was
// opened from lies in that folder.
TControleMetadados::~TControleMetadados()
{
    FcdsMetadados->Close();
    FcdsMetadados.reset();
    ApagaDiretorio(FDirSaida, false);
}

// The table is closed first because the extraction replaces the file it was opened from.
// Extracting the index needs no open table: ExtraiArquivo skips the lookup for that one package.
// If the extraction throws, the index stays closed.
void TControleMetadados::RecarregaIndice()
{
    FcdsMetadados->Close();
    FcdsMetadados->SetFileName(ObtemArquivoXML(ArquivoIndice));
    FcdsMetadados->Open();
}

QString TControleMetadados::CaminhoPacote(const QString &Pacote) const
{
    return FDirMetadados + NomeNaPasta(FDirMetadados, Pacote);
}

// Changes only where packages are looked for. The open index still describes the former folder
// until RecarregaIndice is called, and the output folder stays the same.
void TControleMetadados::SetDirMetadados(const QString &dir) { FDirMetadados = ComBarra(dir); }

// Returns quietly when the file matches and raises EErro when it is missing or differs. The
// enrolment table is excused only from a differing checksum; if it is missing, that is still an
// error.
void TControleMetadados::TestaChecksumArquivo(const QString &Arquivo, const QString &ArquivoLog, bool Silent,
                                              double X, double Y)
{
    const QString p = QStringLiteral("Testar arquivo - ");
    Log(p, QStringLiteral("Testando o arquivo = ") + Arquivo, ArquivoLog, Silent);
    if (!QFileInfo(Arquivo).isFile()) {
        Log(p, QStringLiteral("O arquivo não existe"), ArquivoLog, Silent);
        NaoEncontrado(Arquivo);
    }
    Log(p, QStringLiteral("CheckSum do arquivo "), ArquivoLog, Silent);
    const TChecksum c = CalculaChecksum(Arquivo);
    Log(p, QStringLiteral("CheckSum realizado com sucesso."), ArquivoLog, Silent);
    // Both halves must be equal to the index values exactly; there is no tolerance.
    if (c.X == X && c.Y == Y)
        return;
    Log(p, QStringLiteral("CheckSum inválido: ") + Arquivo, ArquivoLog, Silent);
    // The enrolment table may be replaced by the user.
    if (QFileInfo(Arquivo).fileName() == ArquivoMatriculas)
        return;
    const QStringList linhas = {
        QStringLiteral("O arquivo %1 é inválido ou está corrompido.").arg(Arquivo),
        Reinstale,
        QString(),
        QStringLiteral("1º Faça uma cópia de segurança em outro local diferente do local atualmente instalado;"),
        QStringLiteral("2º Remova o sistema e apague todas as pastas e arquivos contido no local de instalação, e;"),
        QStringLiteral("3º Instale a nova versão e recupere a cópia de segurança."),
    };
    throw EErro(linhas.join(u'\n'));
}

// Stops at the first package that fails. The year and type are compared only after every package
// in the index has passed, so a damaged store is reported as damaged and not as one of the wrong
// version.
void TControleMetadados::Testa(int Ano, int, const QString &Tipo)
{
    TTabela &idx = *FcdsMetadados;
    // A filter left on the index would hide rows, and their packages would go unchecked. The
    // filter is not put back afterwards.
    idx.SetFiltered(false);
    for (idx.First(); !idx.Eof(); idx.Next())
        TestaChecksumArquivo(CaminhoPacote(idx.FieldByName(QStringLiteral("ARQUIVO")).AsString()), {}, true,
                             idx.FieldByName(QStringLiteral("CHECKSUM_X")).AsFloat(),
                             idx.FieldByName(QStringLiteral("CHECKSUM_Y")).AsFloat());

    TTabela parametro(QStringLiteral("cdsParametro"));
    // This call locates the parameter package in the same index table and so moves its cursor. It
    // has to stay after the loop above, which depends on that cursor.
    parametro.SetFileName(ObtemArquivoXML(ArquivoParametro));
    parametro.Open();
    parametro.First();
    // One store serves every period of its year: the period is not compared.
    const bool anoDifere = parametro.FieldByName(QStringLiteral("NUM_ANO")).AsInteger() != Ano;
    const bool tipoDifere = parametro.FieldByName(QStringLiteral("IDN_TIPO")).AsString() != Tipo;
    if (anoDifere || tipoDifere)
        throw EErro(QStringLiteral("Não foram encontrados arquivos de metadados válidos para esta versão do Orvak. ")
                    + Reinstale);
    // Reached only when year and type both agree, so a refused test leaves Versao() and Ano() as
    // they were.
    FVersao = parametro.FieldByName(QStringLiteral("NUM_VERS_META")).AsString();
    FAno = Ano;
    parametro.Close();
}

QString TControleMetadados::ObtemArquivoXML(const QString &ArquivoCML, const QString &ArquivoLog, bool Silent)
{
    const QString p = QStringLiteral("Obtem arquivo XML - ");
    QString extraido;
    Log(p, QStringLiteral("Extrai o arquivo"), ArquivoLog, Silent);
    ExtraiArquivo(ArquivoCML, extraido, true, ArquivoLog, Silent);
    Log(p, QStringLiteral("Extraído o arquivo"), ArquivoLog, Silent);
    return extraido;
}

// ArquivoExtraido receives the path of the table file. The index skips the lookup and the checksum
// since it is itself the list they rely on, and while the constructor runs it is not open yet.
// FDirSaida may change during the call when the folder has gone and cannot be made again.
void TControleMetadados::ExtraiArquivo(const QString &ArquivoPacote, QString &ArquivoExtraido, bool TestarArquivo,
                                       const QString &ArquivoLog, bool Silent)
{
    const QString p = QStringLiteral("Extrai arquivo - ");
    auto log = [&](const QString &l) { Log(p, l, ArquivoLog, Silent); };

    // 1. The package must be in the store.
    log(QStringLiteral("Verificando se o pacote existe - Diretório = ") + FDirMetadados + QStringLiteral(" Pacote = ")
        + ArquivoPacote);
    // The source takes the spelling found in the store, while the copy keeps the spelling of the
    // request. Asking for "parametro.cml" when the store holds "Parametro.cml" reads the latter
    // and writes "parametro.cml" in the output folder.
    const QString origem = CaminhoPacote(ArquivoPacote);
    if (!QFileInfo(origem).isFile()) {
        log(QStringLiteral("O arquivo não existe"));
        NaoEncontrado(FDirMetadados + ArquivoPacote);
    }
    log(QStringLiteral("O arquivo existe"));

    // 2. Every package but the index must be listed, and is tested on request.
    if (ArquivoPacote != ArquivoIndice) {
        log(QStringLiteral("O arquivo é diferente do metados"));
        TTabela &idx = *FcdsMetadados;
        // A successful Locate leaves the cursor on the package's row, and the checksum fields
        // below are read from that row. Nothing may move the cursor in between.
        if (!idx.Locate(QStringLiteral("ARQUIVO"), ArquivoPacote, TOpcaoLocaliza::IgnoraCaixa)) {
            log(QStringLiteral("Não foi encontrado o pacote no metadados = ") + ArquivoPacote);
            throw EErro(QStringLiteral("O arquivo %1 não é um arquivo de metadados.").arg(ArquivoPacote));
        }
        if (TestarArquivo) {
            log(QStringLiteral("Testando a informação"));
            const QString listado = idx.FieldByName(QStringLiteral("ARQUIVO")).AsString();
            TestaChecksumArquivo(CaminhoPacote(listado), ArquivoLog, Silent,
                                 idx.FieldByName(QStringLiteral("CHECKSUM_X")).AsFloat(),
                                 idx.FieldByName(QStringLiteral("CHECKSUM_Y")).AsFloat());
            log(QStringLiteral("Testado a informação"));
        }
    }

    // 3. An older copy goes first.
    QString destino = FDirSaida + ArquivoPacote;
    log(QStringLiteral("Copiando o arquivo - Origem = ") + FDirMetadados + ArquivoPacote + QStringLiteral(" Destino = ")
        + destino);
    if (QFileInfo::exists(destino)) {
        log(QStringLiteral("O arquivo ") + destino + QStringLiteral(" já existe"));
        // A failed removal is only logged; whether the extraction goes on is decided by the result
        // of the copy below.
        const bool apagado = QFile::remove(destino);
        log(QStringLiteral("O arquivo ") + destino + (apagado ? QStringLiteral(" foi apagado.") : QStringLiteral(" não foi apagado.")));
    } else {
        log(QStringLiteral("O arquivo ") + destino + QStringLiteral(" não existe"));
    }

    // 4. The output folder.
    log(QStringLiteral("Verificando se o diretório existe ") + FDirSaida);
    // The test for an empty name is needed because QDir takes an empty path as the current folder,
    // which would count as existing.
    if (!FDirSaida.isEmpty() && QDir(FDirSaida).exists()) {
        log(QStringLiteral("O diretório existe = ") + FDirSaida);
    } else {
        log(QStringLiteral("O diretório não existe"));
        log(QStringLiteral("Criando o diretório = ") + FDirSaida);
        if (FDirSaida.isEmpty() || !QDir().mkpath(FDirSaida)) {
            log(QStringLiteral("O diretório não existe"));
            log(QStringLiteral("Criar um diretório temporário"));
            const QString novo = CriaDiretorioTemporario();
            ExigeDiretorioTemporario(novo);
            // The member changes only after the new folder has been accepted. The destination was
            // built from the old folder and has to be built again, and the destructor will delete
            // the new one.
            FDirSaida = novo;
            log(QStringLiteral("Diretório temporário criado = ") + FDirSaida);
            destino = FDirSaida + ArquivoPacote;
        }
    }

    // 5, 6. The copy. A copy that fails stops here, even when an older
    // file of that name is still there: it was never tested.
    log(QStringLiteral("Verificando se o arquivo existe"));
    log(QStringLiteral("O arquivo = ") + origem
        + (QFileInfo::exists(origem) ? QStringLiteral(" existe.") : QStringLiteral(" não existe.")));
    // A working copy: no need to wait for the disk.
    errno = 0;
    if (!CopiaArquivo(origem, destino, true)) {
        // The code is saved at once, since the file tests and log calls that follow may overwrite
        // errno. It was cleared before the copy, so a failure that sets no system error is
        // reported as 0 and not with a leftover code.
        const int codigo = errno;
        log(QStringLiteral("Verificando se o arquivo existe"));
        if (!QFileInfo::exists(destino))
            log(QStringLiteral("O arquivo = ") + destino + QStringLiteral(" não existe."));
        else
            log(QStringLiteral("O arquivo = ") + destino + QStringLiteral(" existe."));
        CopiaFalhou(origem, FDirSaida, codigo);
    }

    // 7. The table beside the copy; the copy goes in every case, unless the
    // table inside bears the package's own name and has just replaced it.
    TApagaArquivo apaga{destino};
    log(QStringLiteral("Extraindo o arquivo - ") + destino);
    ExtraiArquivoPacote(destino, ArquivoExtraido, ArquivoLog, Silent, QString());
    // If "X.cml" holds an entry also called "X.cml", result and copy are one file; with the guard
    // still armed, the caller would get the path of a file deleted on return.
    if (QFileInfo(ArquivoExtraido) == QFileInfo(destino))
        apaga.Arquivo.clear();
    log(QStringLiteral("O arquivo foi extraído = ") + ArquivoExtraido);
}

// Admits a package as ExtraiArquivo does, but the checksum test is not optional and writes nothing
// to the log. The extracted paths are not returned: the caller finds the entries in DirSaida,
// where they stay until the controller is destroyed.
void TControleMetadados::ExtraiConteudo(const QString &ArquivoPacote, const QString &ArquivoLog, bool Silent)
{
    const QString p = QStringLiteral("Metadados - ");
    auto log = [&](const QString &l) { Log(p, l, ArquivoLog, Silent); };

    log(QStringLiteral("Verificando se existe o arquivo - Diretório ") + FDirMetadados + QStringLiteral(" Arquivo ")
        + ArquivoPacote);
    const QString origem = CaminhoPacote(ArquivoPacote);
    if (!QFileInfo(origem).isFile()) {
        log(QStringLiteral("O arquivo não existe ") + FDirMetadados + ArquivoPacote);
        NaoEncontrado(FDirMetadados + ArquivoPacote);
    }
    if (ArquivoPacote != ArquivoIndice) {
        log(QStringLiteral("Localizando o arquivo no metadados"));
        TTabela &idx = *FcdsMetadados;
        if (!idx.Locate(QStringLiteral("ARQUIVO"), ArquivoPacote, TOpcaoLocaliza::IgnoraCaixa))
            throw EErro(QStringLiteral("O arquivo %1 não é um arquivo de metadados.").arg(ArquivoPacote));
        log(QStringLiteral("Checando o CheckSum"));
        const QString listado = idx.FieldByName(QStringLiteral("ARQUIVO")).AsString();
        TestaChecksumArquivo(CaminhoPacote(listado), {}, true,
                             idx.FieldByName(QStringLiteral("CHECKSUM_X")).AsFloat(),
                             idx.FieldByName(QStringLiteral("CHECKSUM_Y")).AsFloat());
    }
    log(QStringLiteral("Copia o arquivo para o diretório temporário"));
    // Unlike ExtraiArquivo, this does not fall back on a new temporary folder: one that cannot be
    // made ends the call with an error.
    if (!QDir(FDirSaida).exists() && !QDir().mkpath(FDirSaida))
        CopiaFalhou(origem, FDirSaida, errno);
    const QString destino = FDirSaida + ArquivoPacote;
    errno = 0;
    if (QFileInfo::exists(destino))
        QFile::remove(destino);
    if (!CopiaArquivo(origem, destino, true))
        CopiaFalhou(origem, FDirSaida, errno);
    TApagaArquivo apaga{destino};
    log(QStringLiteral("Extrai o arquivo"));
    for (const QString &extraido : ExtraiConteudoPacote(destino))
        if (QFileInfo(extraido) == QFileInfo(destino))
            apaga.Arquivo.clear();  // an entry of the package's own name replaced the copy
}

// Resolving the name through CaminhoPacote overwrites a package stored in other letters instead of
// adding a second file beside it. The index is not updated here, so a package other than the
// enrolment table passes the checksum test again only once its row matches the new file.
bool TControleMetadados::Importa(const QString &ArquivoCML, const QString &pacote)
{
    // The copy is written beside the package and renamed over it.
    return CopiaArquivo(ArquivoCML, CaminhoPacote(pacote), false);
}

bool TControleMetadados::ImportaArquivoCriticasInibidas(const QString &ArquivoCML)
{
    return Importa(ArquivoCML, QStringLiteral("ME_Criticas_Inibidas.cml"));
}

bool TControleMetadados::ImportaArquivoDesbloqueioLinha(const QString &ArquivoCML)
{
    return Importa(ArquivoCML, QStringLiteral("ME_Desbloqueio_Linhas.cml"));
}

// Needs no change to the index, because TestaChecksumArquivo lets a differing checksum pass for
// this package.
bool TControleMetadados::ImportaArquivoMatriculas(const QString &ArquivoCML)
{
    return Importa(ArquivoCML, ArquivoMatriculas);
}

// ---- installs ----

const QString TInstalacaoPacote::ArquivoNota = QStringLiteral("Instalacao.pendente");

namespace {

// Backups must end in ".old", the pattern by which Recupera finds leftovers. The note and the lock
// have other endings so that this cleaning does not touch them.
const QString ArquivoCopiaIndice = QStringLiteral("Metadados.old");
const QString ArquivoTrava = QStringLiteral("Instalacao.trava");

// Only the last suffix is replaced: "A.B.cml" gives "A.B.old".
QString CopiaDe(const QString &pacote) { return QFileInfo(pacote).completeBaseName() + QStringLiteral(".old"); }

}  // namespace

// The order is lock, backups, note. Until the note exists the store has not been changed, so a
// stop before that point leaves at most stray backups, which Recupera deletes. FDir must stay
// declared before FPacote and FTrava, since both are initialised from it.
TInstalacaoPacote::TInstalacaoPacote(const QString &DirMetadados, const QString &Tabela)
    : FDir(ComBarra(DirMetadados)), FPacote(NomeNaPasta(FDir, Tabela + QStringLiteral(".cml"))),
      FTrava(std::make_unique<QLockFile>(FDir + ArquivoTrava))
{
    FTrava->setStaleLockTime(0);  // a lock is stale only when its process is gone
    // Waits up to five seconds for another install to finish. The lock is held until this object
    // is destroyed.
    if (!FTrava->tryLock(5000))
        throw EErro(QStringLiteral("O repositório de metadados %1 está sendo alterado por outro processo. Tente "
                                   "novamente em instantes.")
                        .arg(FDir));
    const auto copia = [](const QString &de, const QString &para) {
        if (!CopiaArquivo(de, para, false))
            throw EErro(QStringLiteral("Não foi possível copiar o arquivo %1 para %2.").arg(de, para));
    };
    // Remembers whether there is anything to go back to: for a package new to the store, undoing
    // means deleting it.
    FTinhaPacote = QFileInfo(FDir + FPacote).isFile();
    if (FTinhaPacote)
        copia(FDir + FPacote, FDir + CopiaDe(FPacote));
    copia(FDir + TControleMetadados::ArquivoIndice, FDir + ArquivoCopiaIndice);
    // QSaveFile writes to a temporary file and renames it on commit, so Recupera finds either the
    // whole note or none.
    QSaveFile nota(FDir + ArquivoNota);
    // Two lines, the package name and then 1 or 0 for whether it existed before. Replacing "X.cml"
    // gives "X.cml" and "1". Recupera reads them by position.
    const QByteArray texto = FPacote.toUtf8() + '\n' + (FTinhaPacote ? "1" : "0") + '\n';
    if (!nota.open(QIODevice::WriteOnly) || nota.write(texto) != texto.size() || !nota.flush() || !nota.commit()) {
        ApagaCopias(FDir, FPacote);
        throw EErro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(FDir + ArquivoNota));
    }
    FPendente = true;
}

// The undo runs in the body, before the members are destroyed, so the store is still locked while
// the old files are put back.
TInstalacaoPacote::~TInstalacaoPacote()
{
    if (FPendente)
        Desfaz();
}

// The note has to go first, and the backups only once it is gone: a note without its backups makes
// Recupera refuse the store. The second test covers a note that was never there, for which remove
// returns false.
void TInstalacaoPacote::ApagaCopias(const QString &Dir, const QString &Pacote)
{
    if (QFile::remove(Dir + ArquivoNota) || !QFileInfo::exists(Dir + ArquivoNota)) {
        QFile::remove(Dir + CopiaDe(Pacote));
        QFile::remove(Dir + ArquivoCopiaIndice);
    }
}

// Both files are put back even if the first one fails. The backups are copied, not moved, so a
// restore that failed halfway can be repeated in full from the same files.
bool TInstalacaoPacote::Restaura(const QString &Dir, const QString &Pacote, bool TinhaPacote)
{
    const bool pacote = TinhaPacote ? CopiaArquivo(Dir + CopiaDe(Pacote), Dir + Pacote, false)
                                    : (QFile::remove(Dir + Pacote) || !QFileInfo::exists(Dir + Pacote));
    const bool indice = CopiaArquivo(Dir + ArquivoCopiaIndice, Dir + TControleMetadados::ArquivoIndice, false);
    if (!pacote || !indice) {
        RegistraLog(QStringLiteral("Não foi possível restaurar o pacote %1 e o índice do repositório de metadados %2; "
                                   "a restauração será tentada de novo na próxima abertura.")
                        .arg(Pacote, Dir));
        return false;
    }
    ApagaCopias(Dir, Pacote);
    return true;
}

// Removing the note is what makes the install final. If the program stops before that, the next
// Recupera brings the old files back; if it stops after, only leftover backups remain to be
// deleted.
void TInstalacaoPacote::Conclui()
{
    FPendente = false;
    ApagaCopias(FDir, FPacote);
}

// The flag is cleared even when the restore fails, so the destructor does not try again. The note
// that stays behind hands the work to Recupera.
bool TInstalacaoPacote::Desfaz()
{
    FPendente = false;
    return Restaura(FDir, FPacote, FTinhaPacote);
}

void TInstalacaoPacote::Recupera(const QString &DirMetadados)
{
    const QString dir = ComBarra(DirMetadados);
    const bool temNota = QFileInfo::exists(dir + ArquivoNota);
    const QStringList copias = QDir(dir).entryList({QStringLiteral("*.old")}, QDir::Files);
    // In the usual case nothing was left behind, and the store is opened without creating a lock
    // file.
    if (!temNota && copias.isEmpty())
        return;
    // An install under way in another process is left to finish.
    QLockFile trava(dir + ArquivoTrava);
    trava.setStaleLockTime(0);
    // Does not wait: if the lock is held, opening the store goes on at once with the files as they
    // are.
    if (!trava.tryLock(0))
        return;
    if (!temNota) {
        // Backups without a note: the install had not begun, or had ended.
        for (const QString &old : copias)
            QFile::remove(dir + old);
        return;
    }
    const QString falha = QStringLiteral("Não foi possível restaurar o repositório de metadados %1 depois de uma "
                                         "instalação interrompida. ")
                              .arg(dir)
        + Reinstale;
    QFile nota(dir + ArquivoNota);
    if (!nota.open(QIODevice::ReadOnly))
        throw EErro(falha);
    // value() gives an empty string for a line that is not there, so an empty note yields an empty
    // package name, which is refused below.
    const QStringList linhas = QString::fromUtf8(nota.readAll()).split(u'\n');
    // Closed before the restore, which deletes this file; some systems do not delete a file that
    // is open.
    nota.close();
    const QString pacote = linhas.value(0);
    const bool tinhaPacote = linhas.value(1) == u"1";
    // Restaura comes last so that nothing in the store is touched until the note and its backups
    // have proved usable. A name with a slash is refused because it would lead out of the store
    // folder.
    if (pacote.isEmpty() || pacote.contains(u'/') || !QFileInfo::exists(dir + ArquivoCopiaIndice)
        || (tinhaPacote && !QFileInfo::exists(dir + CopiaDe(pacote))) || !Restaura(dir, pacote, tinhaPacote))
        throw EErro(falha);
    RegistraLog(QStringLiteral("Instalação interrompida do pacote %1 desfeita: o pacote e o índice anteriores do "
                               "repositório de metadados %2 foram restaurados.")
                    .arg(pacote, dir));
}
