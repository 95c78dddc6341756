/*
 * Computes file checksums, creates and deletes temporary folders, writes and copies files so that
 * a failed write leaves no partial result, and reports the program's path and version. Checksums
 * run through one accumulator, fed from a file or from memory. Temporary names come from a shared
 * random generator behind a mutex and live in a private folder per user, whose path also decides
 * how TArquivoSaida writes. Its order of calls is Abre, writing through Dispositivo, then
 * Confirma; without Confirma the destructor discards the output. Failures show up as empty
 * strings, false or exceptions, depending on the function.
 */
#include "common/Sistema.h"

#include "common/Excecoes.h"
#include "common/Interacao.h"
#include "common/Tipos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <immintrin.h>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Atomic because DefineChecksumVetorial may change it while another thread sums. Both settings
// give the same checksum, so a relaxed read is enough.
std::atomic<bool> UsaAvx2{__builtin_cpu_supports("avx2") != 0};

// Running sums of the checksum. They stay in exact 64-bit integers while the
// second sum is at most 2^53, where every double addition is exact too; from
// there on they follow the double additions one byte at a time.
class TSomasChecksum {
public:
    // Whole blocks go through the integer sums while they fit. The first one that may not fit
    // turns both sums into doubles, exactly, since they are still within 2^53, and the object does
    // not return to integers.
    void Acumula(const unsigned char *p, std::size_t n)
    {
        while (n > 0 && FInteiro) {
            const std::size_t k = std::min(n, Bloco);
            if (!CabeInteiro(k)) {
                FInteiro = false;
                FD1 = static_cast<double>(FI1);
                FD2 = static_cast<double>(FI2);
                break;
            }
            AcumulaInteiro(p, k);
            p += k;
            n -= k;
        }
        double s1 = FD1, s2 = FD2;
        // Past 2^53 the additions round, so their order is part of the result: grouping bytes here
        // would change the checksum.
        for (std::size_t i = 0; i < n; ++i) {
            s1 += p[i];
            s2 += s1;
        }
        FD1 = s1;
        FD2 = s2;
    }

    TChecksum Resultado() const
    {
        const double s1 = FInteiro ? static_cast<double>(FI1) : FD1;
        const double s2 = FInteiro ? static_cast<double>(FI2) : FD2;
        // The two results add up to s1 before rounding. A single byte of value 1 gives s1 = s2 =
        // 1, hence x = 2046 and y = -2045; no data gives 0 and 0.
        const long double x = 2047.0L * static_cast<long double>(s1) - static_cast<long double>(s2);
        const long double y = static_cast<long double>(s2) - 2046.0L * static_cast<long double>(s1);
        return TChecksum{static_cast<double>(x), static_cast<double>(y)};
    }

private:
    // Equals 1024 groups of 32 bytes, the most that AcumulaAvx2 takes in one call.
    static constexpr std::size_t Bloco = 32768;

    // Whether k more bytes of 255 keep the second sum within 2^53.
    bool CabeInteiro(std::size_t k) const
    {
        // k bytes add k times the current first sum, plus each byte times the number of steps
        // left. With FI1 = 10, FI2 = 0 and two bytes of 255, that is 20 + 255 * 3 = 785, the same
        // as adding them one by one. The 128-bit type keeps the products from wrapping.
        const unsigned __int128 limite = static_cast<unsigned __int128>(FI2)
            + static_cast<unsigned __int128>(k) * FI1 + static_cast<unsigned __int128>(255) * k * (k + 1) / 2;
        return limite <= (static_cast<unsigned __int128>(1) << 53);
    }

    void AcumulaInteiro(const unsigned char *p, std::size_t k)
    {
        // The vector path does whole groups of 32, and the loop below finishes the tail, or does
        // everything when it returns 0.
        std::size_t feitos = UsaAvx2.load(std::memory_order_relaxed) ? AcumulaAvx2(p, k) : 0;
        // Byte i of a run of m enters the second sum m - i times; runs of at
        // most 4096 bytes keep the weighted sum below 2^32.
        while (feitos < k) {
            const std::size_t m = std::min<std::size_t>(k - feitos, 4096);
            const unsigned char *q = p + feitos;
            std::uint32_t soma = 0, ponderada = 0;
            for (std::size_t i = 0; i < m; ++i) {
                soma += q[i];
                ponderada += static_cast<std::uint32_t>(m - i) * q[i];
            }
            // The second sum is updated first because it needs FI1 as it was before the run. From
            // zero, the bytes 1, 2, 3 give ponderada = 3 + 4 + 3 = 10 and soma = 6.
            FI2 += static_cast<std::uint64_t>(m) * FI1 + ponderada;
            FI1 += soma;
            feitos += m;
        }
    }

    // Groups of 32 bytes: the second sum gains 32 times the first sum before
    // the group plus the bytes weighted 32 down to 1. Returns the bytes done.
    __attribute__((target("avx2"))) std::size_t AcumulaAvx2(const unsigned char *p, std::size_t k)
    {
        // The cap bounds the 32-bit lanes of ponderada: a lane gains at most 255 * (32 + 31 + 30 +
        // 29) = 31110 per group, about 32 million over 1024 groups.
        const std::size_t grupos = std::min<std::size_t>(k / 32, 1024);
        if (grupos == 0)
            return 0;
        const __m256i pesos = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                                               15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
        const __m256i um = _mm256_set1_epi16(1);
        const __m256i zero = _mm256_setzero_si256();
        __m256i antes = zero, soma = zero, ponderada = zero;
        for (std::size_t g = 0; g < grupos; ++g) {
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 32 * g));
            // Must precede the update of soma, since antes collects the sum before each group.
            // Groups adding up to 5 and 7 leave antes at 5, later multiplied by 32.
            antes = _mm256_add_epi64(antes, soma);
            soma = _mm256_add_epi64(soma, _mm256_sad_epu8(b, zero));
            // The 16-bit step saturates at 32767, but a pair reaches at most 255 * (32 + 31) =
            // 16065, so nothing is clipped.
            ponderada = _mm256_add_epi32(ponderada, _mm256_madd_epi16(_mm256_maddubs_epi16(b, pesos), um));
        }
        alignas(32) std::uint64_t a[4], s[4];
        alignas(32) std::uint32_t w[8];
        _mm256_store_si256(reinterpret_cast<__m256i *>(a), antes);
        _mm256_store_si256(reinterpret_cast<__m256i *>(s), soma);
        _mm256_store_si256(reinterpret_cast<__m256i *>(w), ponderada);
        std::uint64_t totalAntes = a[0] + a[1] + a[2] + a[3];
        std::uint64_t totalSoma = s[0] + s[1] + s[2] + s[3];
        std::uint64_t totalPonderada = 0;
        for (std::uint32_t x : w)
            totalPonderada += x;
        FI2 += grupos * 32 * FI1 + 32 * totalAntes + totalPonderada;
        FI1 += totalSoma;
        return grupos * 32;
    }

    bool FInteiro = true;
    std::uint64_t FI1 = 0, FI2 = 0;
    double FD1 = 0, FD2 = 0;
};

// Guards the generator, whose state changes with every draw.
std::mutex MutexAleatorio;

std::mt19937 &Gerador()
{
    static std::mt19937 gerador = [] {
        std::random_device rd;
        std::seed_seq semente{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
        return std::mt19937(semente);
    }();
    return gerador;
}

QString NomeSemExtensao()
{
    return QFileInfo(NomeArquivoPrograma()).completeBaseName();
}

// Deletes the contents of an existing real folder, then the folder.
void ApagaConteudo(const QString &dir, bool somenteDiretorio)
{
    // lstat does not follow links: a link passed as the folder is left alone, and a link found
    // inside is unlinked without touching its target.
    const QByteArray nativo = QFile::encodeName(dir);
    struct stat st;
    if (::lstat(nativo.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    // A read-only folder keeps its entries; let the owner remove them.
    if ((st.st_mode & S_IRWXU) != S_IRWXU)
        ::chmod(nativo.constData(), (st.st_mode & 07777) | S_IRWXU);
    const QFileInfoList entradas =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entradas) {
        const QString caminho = e.absoluteFilePath();
        const QByteArray c = QFile::encodeName(caminho);
        struct stat se;
        if (::lstat(c.constData(), &se) != 0)
            continue;
        if (S_ISDIR(se.st_mode)) {
            // With somenteDiretorio the files still go but the subfolders stay, and the final
            // rmdir then succeeds only if nothing is left.
            if (!somenteDiretorio)
                ApagaConteudo(caminho, false);
        } else {
            ::unlink(c.constData());
        }
    }
    ::rmdir(nativo.constData());
}

// A missing part gives an empty string, which ConverteInteiro turns into EConversao.
QString ParteVersao(const QString &versao, int indice)
{
    const QStringList partes = versao.split(u'.');
    return indice < partes.size() ? partes[indice] : QString();
}

int ConverteInteiro(const QString &texto)
{
    bool ok = false;
    const int v = texto.toInt(&ok);
    if (!ok)
        throw EConversao(QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto));
    return v;
}

}  // namespace

QString ArquivoPrograma()
{
    // Worked out on the first call and kept for the rest of the run. The fallback needs an
    // application object, so the first call matters when /proc gives no path.
    static const QString arquivo = [] {
        QString a = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        if (a.isEmpty() && QCoreApplication::instance())
            a = QCoreApplication::applicationFilePath();
        return a;
    }();
    return arquivo;
}

QString NomeArquivoPrograma()
{
    return QStringLiteral(ORVAK_NOME_PROGRAMA);
}

// A file that cannot be opened or read gives {1, 1}, whereas an empty one gives {0, 0}.
TChecksum CalculaChecksum(const QString &Arquivo)
{
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return TChecksum{1, 1};
    TSomasChecksum somas;
    unsigned char buffer[64 * 1024];
    for (;;) {
        const qint64 lidos = f.read(reinterpret_cast<char *>(buffer), qint64(sizeof buffer));
        if (lidos < 0)
            return TChecksum{1, 1};
        if (lidos == 0)
            break;
        // The result does not depend on how the reads split the data: both forms of the sums are
        // exact up to 2^53, and beyond it the bytes are added singly.
        somas.Acumula(buffer, std::size_t(lidos));
    }
    return somas.Resultado();
}

TChecksum CalculaChecksumDados(QByteArrayView Dados)
{
    TSomasChecksum somas;
    somas.Acumula(reinterpret_cast<const unsigned char *>(Dados.data()), std::size_t(Dados.size()));
    return somas.Resultado();
}

// Returns the earlier setting so that a caller can restore it. Asking for AVX2 on a processor
// without it leaves it off.
bool DefineChecksumVetorial(bool ativo)
{
    const bool anterior = UsaAvx2.load();
    UsaAvx2.store(ativo && __builtin_cpu_supports("avx2"));
    return anterior;
}

std::uint32_t NumeroAleatorio()
{
    // Held from before Gerador() is called until the number is drawn. The range is 0 to
    // 2147483646, both included.
    std::lock_guard<std::mutex> trava(MutexAleatorio);
    std::uniform_int_distribution<std::uint32_t> d(0, 2147483646u);
    return d(Gerador());
}

QString ObtemDiretorioTemporario()
{
    const QString base = QDir::tempPath();
    if (!QDir().mkpath(base))
        return {};
    const QString dir = base + u'/' + NomeSemExtensao() + u'-' + QString::number(::geteuid());
    const QByteArray nativo = QFile::encodeName(dir);
    // An existing entry is accepted for now; the checks below decide whether it can be used.
    if (::mkdir(nativo.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    // Only a real folder of this user will do.
    struct stat st;
    if (::lstat(nativo.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {};
    if ((st.st_mode & 07777) != 0700 && ::chmod(nativo.constData(), 0700) != 0)
        return {};
    return dir + u'/';
}

QString CriaDiretorioTemporario()
{
    const QString base = ObtemDiretorioTemporario();
    if (base.isEmpty())
        return {};
    for (int tentativa = 0; tentativa < 1000; ++tentativa) {
        const QString dir = base + QStringLiteral("TMP") + QString::number(NumeroAleatorio());
        // mkdir tests and creates in one step, so a taken name shows up as EEXIST and another is
        // tried. Any other error would repeat, so it ends the search.
        if (::mkdir(QFile::encodeName(dir).constData(), 0700) == 0)
            return dir + u'/';
        if (errno != EEXIST)
            return {};
    }
    return {};
}

QString ObtemArquivoTemporario(const QString &Diretorio)
{
    const QString dir = Diretorio.isEmpty() ? ObtemDiretorioTemporario() : Diretorio;
    if (dir.isEmpty())
        return {};
    for (int tentativa = 0; tentativa < 1000; ++tentativa) {
        // The name is appended directly, so Diretorio must end in a separator. Only a name is
        // returned; the file is not created.
        const QString arquivo = dir + QStringLiteral("TMP") + QString::number(NumeroAleatorio());
        const QFileInfo fi(arquivo);
        // exists() follows links and is false for a dangling one, hence the separate link test.
        if (!fi.exists() && !fi.isSymLink())
            return arquivo;
    }
    return {};
}

TDiretorioTemporario::TDiretorioTemporario() : FCaminho(CriaDiretorioTemporario()) {}

TDiretorioTemporario::~TDiretorioTemporario()
{
    if (!FCaminho.isEmpty())
        ApagaDiretorio(FCaminho, false);
}

// Hands the folder over to the caller: with the path cleared, the destructor deletes nothing.
QString TDiretorioTemporario::Libera()
{
    QString c = FCaminho;
    FCaminho.clear();
    return c;
}

bool DiretorioApagavel(const QString &Diretorio)
{
    if (Diretorio.trimmed().isEmpty() || QDir::isRelativePath(Diretorio))
        return false;
    // Cleaned before the root test, so that "/tmp/.." is recognised as "/" and refused.
    const QString limpo = QDir::cleanPath(Diretorio);
    return limpo != u"/" && !QDir(limpo).isRoot();
}

void ApagaDiretorio(const QString &Diretorio, bool SomenteDiretorio)
{
    if (DiretorioApagavel(Diretorio))
        ApagaConteudo(QDir::cleanPath(Diretorio), SomenteDiretorio);
}

bool NoDiretorioTemporario(const QString &Arquivo)
{
    // Must match the path built in ObtemDiretorioTemporario. The final slash keeps a folder ending
    // in -10001 from passing for the one ending in -1000.
    const QString base = QDir::cleanPath(QDir::tempPath()) + u'/' + NomeSemExtensao() + u'-'
                         + QString::number(::geteuid()) + u'/';
    return QDir::cleanPath(QFileInfo(Arquivo).absoluteFilePath()).startsWith(base);
}

TArquivoSaida::TArquivoSaida(const QString &Destino) : FDestino(Destino)
{
    if (NoDiretorioTemporario(Destino)) {
        // A new file is written in place (a partial one goes on failure);
        // one that exists is replaced only when the new one is complete.
        const QFileInfo fi(Destino);
        FParcial = fi.exists() || fi.isSymLink() ? Destino + QStringLiteral(".~") + QString::number(NumeroAleatorio())
                                                 : Destino;
        FSimples = std::make_unique<QFile>(FParcial);
    } else {
        // Exactly one of FSeguro and FSimples is set here, and the other methods choose their
        // branch by testing FSeguro.
        FSeguro = std::make_unique<QSaveFile>(Destino);
    }
}

TArquivoSaida::~TArquivoSaida() { Cancela(); }

bool TArquivoSaida::Abre()
{
    if (FSeguro)
        return FSeguro->open(QIODevice::WriteOnly);
    if (FSimples->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    // NewOnly fails on an existing file; forgetting the name keeps Cancela from deleting it.
    FParcial.clear();  // not ours
    return false;
}

QFileDevice &TArquivoSaida::Dispositivo()
{
    if (FSeguro)
        return *FSeguro;
    return *FSimples;
}

bool TArquivoSaida::Confirma()
{
    if (FSeguro)
        return FSeguro->flush() && FSeguro->commit();
    if (!FSimples->isOpen())
        return false;
    // The error state is read before close(), and the file is closed before it is renamed over the
    // destination.
    const bool gravado = FSimples->flush() && FSimples->error() == QFileDevice::NoError;
    FSimples->close();
    if (gravado
        && (FParcial == FDestino
            || ::rename(QFile::encodeName(FParcial).constData(), QFile::encodeName(FDestino).constData()) == 0)) {
        // From here on the destructor's call to Cancela finds nothing to remove, so the finished
        // file stays.
        FParcial.clear();
        return true;
    }
    Cancela();
    return false;
}

void TArquivoSaida::Cancela()
{
    if (FSeguro) {
        if (FSeguro->isOpen())
            FSeguro->cancelWriting();
        return;
    }
    if (FSimples->isOpen())
        FSimples->close();
    if (!FParcial.isEmpty()) {
        QFile::remove(FParcial);
        FParcial.clear();
    }
}

bool CopiaArquivo(const QString &Origem, const QString &Destino, bool FalhaSeExistir)
{
    const QFileInfo destino(Destino);
    if (FalhaSeExistir && (destino.exists() || destino.isSymLink()))
        return false;
    QFile origem(Origem);
    if (!origem.open(QIODevice::ReadOnly))
        return false;
    struct stat st;
    // Checked on the open handle, so the mode and times copied later belong to the very file being
    // read. Folders and devices are refused.
    if (::fstat(origem.handle(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    TArquivoSaida copia(Destino);
    if (!copia.Abre())
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 lidos = origem.read(buffer, qint64(sizeof buffer));
        // On this and the other early returns, the destructor of copia discards the partial copy.
        if (lidos < 0)
            return false;
        if (lidos == 0)
            break;
        if (copia.Dispositivo().write(buffer, lidos) != lidos)
            return false;
    }
    // Mode and times set on the open file, which the rename keeps.
    QFileDevice &saida = copia.Dispositivo();
    // Data still buffered would be written after futimens and change the modification time again.
    if (!saida.flush())
        return false;
    const struct timespec tempos[2] = {st.st_atim, st.st_mtim};
    const bool datado = ::fchmod(saida.handle(), st.st_mode & 07777) == 0 && ::futimens(saida.handle(), tempos) == 0;
    // Confirma runs first, so a complete copy is kept even when its mode or times could not be
    // set; the result is then false.
    return copia.Confirma() && datado;
}

QDateTime ObtemDataArquivo(const QString &Arquivo)
{
    const QFileInfo fi(Arquivo);
    if (!fi.exists())
        return {};
    return fi.lastModified();
}

std::int64_t ObtemTamanhoArquivo(const QString &Arquivo)
{
    const QFileInfo fi(Arquivo);
    // Raises for a missing file, unlike ObtemDataArquivo, which returns an invalid date.
    if (!fi.exists())
        throw EErro(QStringLiteral("Não foi possível obter o tamanho do arquivo."));
    return fi.size();
}

QDateTime ObtemDataExecutavel()
{
    return ObtemDataArquivo(ArquivoPrograma());
}

QString ObtemVersaoPrograma()
{
    return QStringLiteral(ORVAK_VERSAO_PROGRAMA);
}

QString ObtemVersaoArquivo(const QString &Arquivo, bool Completa)
{
    // Both paths are canonical, so a link to the program counts as the program. Other files and
    // missing ones give "disabled".
    const QString arquivo = QFileInfo(Arquivo).canonicalFilePath();
    if (arquivo.isEmpty() || arquivo != ArquivoPrograma())
        return QStringLiteral("disabled");
    const QString v = ObtemVersaoPrograma();
    if (Completa)
        return v;
    return ParteVersao(v, 0) + u'.' + ParteVersao(v, 1) + u'.' + ParteVersao(v, 2);
}

QString ObtemVersaoWindows()
{
    return QStringLiteral("Desconhecido");
}

TVersaoPlataforma ObtemVersaoPlataforma()
{
    return {};
}

QString ObtemVersaoSistema(const QString &Arquivo, const QString &Versao)
{
    const QString v = ObtemVersaoArquivo(Arquivo, true);
    if (v == u"disabled")
        return v + u'.' + Versao;
    return ParteVersao(v, 0) + u'.' + ParteVersao(v, 1) + u'.' + Versao + u'.' + ParteVersao(v, 3);
}

int ObtemBuildVersao(const QString &Versao)
{
    if (Versao.isEmpty())
        return 0;
    // Takes the third part of a version text, while ObtemBuildArquivo takes the fourth of a file's
    // version.
    return ConverteInteiro(ParteVersao(Versao, 2));
}

int ObtemBuildArquivo(const QString &Arquivo)
{
    return ConverteInteiro(ParteVersao(ObtemVersaoArquivo(Arquivo, true), 3));
}

void MostraErro(const QString &Mensagem, bool Levanta)
{
    if (Levanta)
        throw EErro(Mensagem);
    MostraMensagemErro(Mensagem);
}
