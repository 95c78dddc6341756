#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>

class QFile;
class QFileDevice;
class QSaveFile;

struct TChecksum;

// The executable's path, and the program file's name with its extension.
QString ArquivoPrograma();
QString NomeArquivoPrograma();

// The two-sum checksum of a file's bytes; 1, 1 when it cannot be read.
TChecksum CalculaChecksum(const QString &Arquivo);
// The same over bytes in memory.
TChecksum CalculaChecksumDados(QByteArrayView Dados);
// Turns the vector form of the integer sums on (where the processor has it)
// or off; returns the previous state. For tests and benchmarks.
bool DefineChecksumVetorial(bool ativo);

// The program's temporary folder (per user, mode 0700) with a trailing "/",
// created when absent; empty when it cannot be made safely.
QString ObtemDiretorioTemporario();
// A new folder "TMP<number>/" inside the program's temporary folder, created
// exclusively (mode 0700); empty on failure.
QString CriaDiretorioTemporario();
// A path "TMP<number>" that does not exist yet in Diretorio (which ends with
// "/"), or in the program's temporary folder when Diretorio is empty. The
// file is not created. Empty when the program's temporary folder cannot be made.
QString ObtemArquivoTemporario(const QString &Diretorio);
// A random number 0..2147483646 from a generator seeded once from the system.
std::uint32_t NumeroAleatorio();

// A new temporary folder deleted with everything in it when the guard goes.
class TDiretorioTemporario {
public:
    TDiretorioTemporario();
    ~TDiretorioTemporario();
    TDiretorioTemporario(const TDiretorioTemporario &) = delete;
    TDiretorioTemporario &operator=(const TDiretorioTemporario &) = delete;
    // The folder with a trailing "/"; empty when it could not be created.
    const QString &Caminho() const { return FCaminho; }
    bool Valido() const { return !FCaminho.isEmpty(); }
    // Keeps the folder: the guard no longer deletes it.
    QString Libera();

private:
    QString FCaminho;
};

// Whether the path lies inside the program's temporary folder.
bool NoDiretorioTemporario(const QString &Arquivo);

// A file written aside and put in place by Confirma, so the old file stays
// on any failure. Files that must survive a crash are forced to disk first
// (QSaveFile); throw-away copies inside the program's temporary folder are
// only renamed into place.
class TArquivoSaida {
public:
    explicit TArquivoSaida(const QString &Destino);
    ~TArquivoSaida();  // without Confirma, the partial file goes
    TArquivoSaida(const TArquivoSaida &) = delete;
    TArquivoSaida &operator=(const TArquivoSaida &) = delete;

    bool Abre();
    QFileDevice &Dispositivo();
    bool Confirma();
    void Cancela();
    bool Descartavel() const { return FSimples != nullptr; }

private:
    QString FDestino, FParcial;  // FParcial: the file written, removed unless confirmed
    std::unique_ptr<QSaveFile> FSeguro;
    std::unique_ptr<QFile> FSimples;
};

// Deletes the folder's files and (unless SomenteDiretorio) its sub-folders,
// then the folder itself. Does nothing for an empty, relative or root path or
// a folder that does not exist; what cannot be deleted stays. Symbolic links
// are removed, never followed.
void ApagaDiretorio(const QString &Diretorio, bool SomenteDiretorio);
// Whether ApagaDiretorio acts on the path: absolute, not empty, not the root.
bool DiretorioApagavel(const QString &Diretorio);
// Copies the file keeping the source's modification time; false on failure
// or when Destino exists and FalhaSeExistir.
bool CopiaArquivo(const QString &Origem, const QString &Destino, bool FalhaSeExistir);
// The file's last modification time; invalid when the file does not exist.
QDateTime ObtemDataArquivo(const QString &Arquivo);
// Raises EErro when the file is not found.
std::int64_t ObtemTamanhoArquivo(const QString &Arquivo);
QDateTime ObtemDataExecutavel();

// The version of the program's files (the build's version a.b.c.d, or a.b.c
// when not Completa); "disabled" for a file that carries none.
QString ObtemVersaoArquivo(const QString &Arquivo, bool Completa);
// The program's own version a.b.c.d.
QString ObtemVersaoPrograma();
// The name of the running operating system, and its numbers.
QString ObtemVersaoWindows();
struct TVersaoPlataforma {
    int Plataforma = 0;
    int Maior = 0;
    int Menor = 0;
    int Build = 0;
    QString ServicePack;
};
TVersaoPlataforma ObtemVersaoPlataforma();
// The file's four-part version with its third part replaced by Versao.
QString ObtemVersaoSistema(const QString &Arquivo, const QString &Versao);
// The third part of a version text (0 for an empty text); EConversao when it is not a number.
int ObtemBuildVersao(const QString &Versao);
// The fourth part of the file's version; EConversao when it has none.
int ObtemBuildArquivo(const QString &Arquivo);

// Raises EErro with the message (Levanta) or shows it in an error box.
void MostraErro(const QString &Mensagem, bool Levanta);
