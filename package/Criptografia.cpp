/*
 * Enciphers and deciphers whole files and short texts with Blowfish, under keys digested from a
 * configurable prefix, to which files add the caller's password. A file becomes a 32-byte check
 * block followed by data of the same length as the input, ciphered chunk by chunk through one
 * running chain. Reading it back compares the check block before creating any output. A text takes
 * another path: the prefix is put in front, its UTF-16 bytes go through an 8-bit feedback stream
 * and the result is written as Base64. Both forms share the key digest and the key schedule class,
 * and both directions must run the same steps in the same order.
 */
#include "package/Criptografia.h"

#include "common/Sistema.h"

#include "common/Log.h"

// The single-block Blowfish primitives are deprecated in OpenSSL 3 but still part of
// libcrypto; the chaining around them is ours, because the file format is fixed.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <QByteArray>
#include <QFile>

#include <array>
#include <cstring>
#include <vector>

namespace {

// Part of the file format: 1025 is 128 blocks of 8 bytes plus one tail byte, so every full chunk
// ends in a tail. Another size moves the tails and existing files no longer decipher.
constexpr qsizetype TamanhoTrecho = 1025;    // plain bytes per chunk
// Affects only memory and the number of reads (64 chunks are 65600 bytes). The buffer must stay a
// whole number of chunks, or chunk borders would shift at each read.
constexpr qsizetype TrechosPorLeitura = 64;  // chunks read from disk at once
constexpr qsizetype TamanhoChaveArquivo = 32;
// The check block is the key itself enciphered, hence the same length; 32 bytes are four whole
// blocks, with no tail.
constexpr qsizetype TamanhoCheque = TamanhoChaveArquivo;

// Set for the run by DefinePrefixoChaveCriptografia; empty: the settings file decides.
QString &PrefixoDefinido()
{
    static QString prefixo;
    return prefixo;
}

// Overwrites key material with 0xFF in a way the compiler cannot drop.
void Apaga(void *p, size_t n)
{
    volatile unsigned char *b = static_cast<volatile unsigned char *>(p);
    for (size_t i = 0; i < n; ++i)
        b[i] = 0xFF;
}

// A byte buffer holding key material, erased when it goes out of scope.
template <size_t N>
struct TSegredo {
    std::array<unsigned char, N> b{};
    TSegredo() = default;
    // Copying is barred so that no second copy of the bytes escapes the erasing destructor.
    TSegredo(const TSegredo &) = delete;
    TSegredo &operator=(const TSegredo &) = delete;
    ~TSegredo() { Apaga(b.data(), N); }
    unsigned char *data() { return b.data(); }
};

// The SHA-1 of the first N bytes of the UTF-16LE form of the key text, N being its length.
void DigestoChave(const QString &textoChave, unsigned char digesto[SHA_DIGEST_LENGTH])
{
    // The buffer gets 2n bytes, low byte first, but n is also the length passed to SHA1. A
    // 10-character key fills 20 bytes, of which the first 10 are digested. Existing files and
    // texts depend on this length.
    const qsizetype n = textoChave.size();
    std::vector<unsigned char> bytes(static_cast<size_t>(2 * n));
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = textoChave.at(i).unicode();
        bytes[2 * i] = static_cast<unsigned char>(u & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(u >> 8);
    }
    SHA1(bytes.data(), static_cast<size_t>(n), digesto);
    Apaga(bytes.data(), bytes.size());
}

// Blocks are read and written big-endian whatever the machine's byte order, so files can move
// between platforms.
inline BF_LONG LeBE(const unsigned char *p)
{
    return (static_cast<BF_LONG>(p[0]) << 24) | (static_cast<BF_LONG>(p[1]) << 16) | (static_cast<BF_LONG>(p[2]) << 8) |
           static_cast<BF_LONG>(p[3]);
}

inline void GravaBE(BF_LONG v, unsigned char *p)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// A Blowfish key schedule with its initial vector (0xFF x 8 enciphered once) and
// chaining value; all of it is erased on destruction.
class TCifra {
public:
    // The schedule must be set before the vector is enciphered, and the vector must be ready
    // before Reinicia copies it into the chain.
    TCifra(const unsigned char *chave, int tamanho)
    {
        BF_set_key(&FChave, tamanho, chave);
        FVetor[0] = FVetor[1] = 0xFFFFFFFFu;
        BF_encrypt(FVetor, &FChave);
        Reinicia();
    }
    TCifra(const TCifra &) = delete;
    TCifra &operator=(const TCifra &) = delete;
    ~TCifra()
    {
        Apaga(&FChave, sizeof FChave);
        Apaga(FVetor, sizeof FVetor);
        Apaga(FCadeia, sizeof FCadeia);
    }

    // Puts the chain back at the initial vector, so the next chunk is ciphered as the first of a
    // stream.
    void Reinicia()
    {
        FCadeia[0] = FVetor[0];
        FCadeia[1] = FVetor[1];
    }

    // One chunk of the file form, in place: whole blocks in CBC, the tail bytes XORed
    // with E(CV) without changing CV.
    void CifraTrecho(unsigned char *p, qsizetype n)
    {
        // The chain outlives the call: the next chunk continues from the last cipher block of this
        // one. With n = 1025 the loop covers bytes 0 to 1023 and the tail is byte 1024; with n
        // below 8 there is only a tail.
        BF_LONG d[2];
        qsizetype i = 0;
        for (; i + 8 <= n; i += 8) {
            d[0] = LeBE(p + i) ^ FCadeia[0];
            d[1] = LeBE(p + i + 4) ^ FCadeia[1];
            BF_encrypt(d, &FChave);
            FCadeia[0] = d[0];
            FCadeia[1] = d[1];
            GravaBE(d[0], p + i);
            GravaBE(d[1], p + i + 4);
        }
        if (i < n)
            XorCauda(p + i, n - i);
    }

    void DecifraTrecho(unsigned char *p, qsizetype n)
    {
        BF_LONG d[2];
        qsizetype i = 0;
        for (; i + 8 <= n; i += 8) {
            // The cipher words are saved first because the plain text overwrites them in place,
            // and they are the chaining value for the next block.
            const BF_LONG c0 = LeBE(p + i), c1 = LeBE(p + i + 4);
            d[0] = c0;
            d[1] = c1;
            BF_decrypt(d, &FChave);
            GravaBE(d[0] ^ FCadeia[0], p + i);
            GravaBE(d[1] ^ FCadeia[1], p + i + 4);
            FCadeia[0] = c0;
            FCadeia[1] = c1;
        }
        if (i < n)
            XorCauda(p + i, n - i);
    }

    // The first byte of E(register) for the 8-bit feedback of the text form.
    unsigned char ByteFluxo(const unsigned char registro[8]) const
    {
        // BF_encrypt works in place, so the register is copied and left as it was; the caller
        // advances it.
        BF_LONG d[2] = {LeBE(registro), LeBE(registro + 4)};
        BF_encrypt(d, &FChave);
        const unsigned char k = static_cast<unsigned char>(d[0] >> 24);
        Apaga(d, sizeof d);
        return k;
    }

    void VetorInicial(unsigned char registro[8]) const
    {
        GravaBE(FVetor[0], registro);
        GravaBE(FVetor[1], registro + 4);
    }

private:
    void XorCauda(unsigned char *p, qsizetype n)
    {
        // Enciphers a copy of the chain, leaving FCadeia as it was. XOR undoes itself, so
        // enciphering and deciphering share this method, both with BF_encrypt. The callers pass 1
        // to 7 bytes, within the 8 of k.
        BF_LONG d[2] = {FCadeia[0], FCadeia[1]};
        BF_encrypt(d, &FChave);
        unsigned char k[8];
        GravaBE(d[0], k);
        GravaBE(d[1], k + 4);
        for (qsizetype j = 0; j < n; ++j)
            p[j] ^= k[j];
        Apaga(d, sizeof d);
        Apaga(k, sizeof k);
    }

    BF_KEY FChave;
    BF_LONG FVetor[2];
    // The last cipher block processed, or FVetor after a restart.
    BF_LONG FCadeia[2];
};

// The cipher of the file form: the 32-byte key (0xFF with the digest in front) and,
// kept aside, the check block it gives.
class TCifraArquivo {
public:
    // The comma expression fills FChave before its pointer reaches the cipher's constructor.
    explicit TCifraArquivo(const QString &textoChave)
        : FCifra((MontaChave(textoChave, FChave.data()), FChave.data()), TamanhoChaveArquivo)
    {
        // The key is copied because CifraTrecho works in place. That call also advances the chain,
        // so it is reset for the file's data to start from the initial vector.
        std::memcpy(FCheque.data(), FChave.data(), TamanhoCheque);
        FCifra.CifraTrecho(FCheque.data(), TamanhoCheque);
        FCifra.Reinicia();
    }

    const unsigned char *Cheque() { return FCheque.data(); }
    TCifra &Cifra() { return FCifra; }

private:
    static void MontaChave(const QString &textoChave, unsigned char *chave)
    {
        // The 20-byte digest overwrites the front of the fill, leaving bytes 20 to 31 at 0xFF.
        std::memset(chave, 0xFF, TamanhoChaveArquivo);
        DigestoChave(textoChave, chave);
    }

    // Must stay declared before FCifra: members are built in this order, and the cipher's
    // initialiser writes into this buffer.
    TSegredo<TamanhoChaveArquivo> FChave;
    TSegredo<TamanhoCheque> FCheque;
    TCifra FCifra;
};

// A read-write buffer of whole chunks, erased on destruction (it holds plain data).
class TBuffer {
public:
    TBuffer() : FDados(static_cast<size_t>(TamanhoTrecho * TrechosPorLeitura)) {}
    ~TBuffer() { Apaga(FDados.data(), FDados.size()); }
    unsigned char *data() { return FDados.data(); }
    qsizetype size() const { return static_cast<qsizetype>(FDados.size()); }

private:
    std::vector<unsigned char> FDados;
};

// Fills the buffer as far as the file allows; -1 on a read error.
qsizetype LeCheio(QFile &f, unsigned char *p, qsizetype n)
{
    // A read may return fewer bytes than asked for, so it is repeated until the buffer is full or
    // the file ends. A short result therefore means end of file, which ProcessaTrechos relies on
    // to stop.
    qsizetype lidos = 0;
    while (lidos < n) {
        const qint64 r = f.read(reinterpret_cast<char *>(p + lidos), n - lidos);
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        lidos += r;
    }
    return lidos;
}

// Carries a device's message up to the public functions, which turn it into their own exception
// types. It does not derive from std::exception and needs its own handler.
struct TFalhaArquivo {
    QString mensagem;
};

QString MensagemLeitura(const QFile &f)
{
    return QStringLiteral("Falha ao ler o arquivo \"%1\": %2").arg(f.fileName(), f.errorString());
}

QString MensagemGravacao(const QFileDevice &f)
{
    return QStringLiteral("Falha ao gravar o arquivo \"%1\": %2").arg(f.fileName(), f.errorString());
}

// Processes the whole rest of the input in 1025-byte chunks (the last may be shorter)
// and writes it out; throws TFalhaArquivo on a read or write failure.
template <typename Processa>
void ProcessaTrechos(QFile &entrada, QFileDevice &saida, Processa processa)
{
    // A 70000-byte input takes two reads: 65600 bytes as 64 chunks, then 4400 as four full chunks
    // and one of 300. If the length is an exact multiple of the buffer, a last read of zero bytes
    // ends the loop with nothing written.
    TBuffer buffer;
    for (;;) {
        const qsizetype lidos = LeCheio(entrada, buffer.data(), buffer.size());
        if (lidos < 0)
            throw TFalhaArquivo{MensagemLeitura(entrada)};
        for (qsizetype pos = 0; pos < lidos; pos += TamanhoTrecho)
            processa(buffer.data() + pos, std::min(TamanhoTrecho, lidos - pos));
        if (lidos > 0 && saida.write(reinterpret_cast<const char *>(buffer.data()), lidos) != lidos)
            throw TFalhaArquivo{MensagemGravacao(saida)};
        if (lidos < buffer.size())
            return;
    }
}

// Covers only failures to open the input or output; later failures raise EEncrypt in both modes.
enum class TModoAbertura { Levanta, Retorna };

// Enciphers a file; on an open failure either raises or returns the caller's message.
QString Encripta(const QString &origem, const QString &destino, const QString &senha, TModoAbertura modo)
{
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly)) {
        if (modo == TModoAbertura::Retorna)
            return QStringLiteral("Encripta: Não foi possível abrir o arquivo de entrada: \"%1\".").arg(origem);
        throw EEncrypt(QStringLiteral("Não foi possível abrir o arquivo de entrada \"%1\".").arg(origem),
                       ErroEncryptAbrirEntrada);
    }
    // Written aside and put in place only when complete, so a failure never leaves a
    // truncated package (and Destino may be Origem itself).
    TArquivoSaida arquivoSaida(destino);
    QFileDevice &saida = arquivoSaida.Dispositivo();
    if (!arquivoSaida.Abre()) {
        entrada.close();
        if (modo == TModoAbertura::Retorna)
            return QStringLiteral("Encripta: Não foi possível criar o arquivo de saída: \"%1\".").arg(destino);
        throw EEncrypt(QStringLiteral("Não foi possível abrir o arquivo de saída \"%1\".").arg(destino),
                       ErroEncryptAbrirSaida);
    }
    try {
        // The check block goes out before any data, so an empty input still gives a 32-byte file.
        TCifraArquivo cifra(PrefixoChaveCriptografia() + senha);
        if (saida.write(reinterpret_cast<const char *>(cifra.Cheque()), TamanhoCheque) != TamanhoCheque)
            throw TFalhaArquivo{MensagemGravacao(saida)};
        ProcessaTrechos(entrada, saida,
                        [&](unsigned char *p, qsizetype n) { cifra.Cifra().CifraTrecho(p, n); });
        // The input is closed before the output is put in place, since both may be the same file
        // and some platforms refuse to replace an open one.
        entrada.close();
        if (!arquivoSaida.Confirma())
            throw TFalhaArquivo{MensagemGravacao(saida)};
    } catch (const TFalhaArquivo &f) {
        throw EEncrypt(QStringLiteral("Não foi possível criptografar o arquivo \"%1\".\r\n"
                                      "Foi retornada a seguinte mensagem: ")
                               .arg(origem) +
                           f.mensagem,
                       ErroEncryptCriptografar);
    } catch (const std::exception &e) {
        throw EEncrypt(QStringLiteral("Não foi possível criptografar o arquivo \"%1\".\r\n"
                                      "Foi retornada a seguinte mensagem: ")
                               .arg(origem) +
                           QString::fromUtf8(e.what()),
                       ErroEncryptCriptografar);
    }
    // An empty string tells the caller of the returning mode that all went well.
    return {};
}

// The cipher of the text form: the bare 20-byte digest of the prefix as the key.
class TCifraTexto {
public:
    // The register starts from the initial vector and moves with each byte, so one object serves
    // one text, in one direction, from its first byte.
    TCifraTexto() : FCifra((DigestoChave(PrefixoChaveCriptografia(), FChave.data()), FChave.data()), SHA_DIGEST_LENGTH)
    {
        FCifra.VetorInicial(FRegistro.data());
    }

    unsigned char Cifra(unsigned char p)
    {
        const unsigned char c = p ^ FCifra.ByteFluxo(FRegistro.data());
        Avanca(c);
        return c;
    }

    unsigned char Decifra(unsigned char c)
    {
        const unsigned char p = c ^ FCifra.ByteFluxo(FRegistro.data());
        // The register takes the cipher byte, here the input and in Cifra the output, which keeps
        // both directions in step.
        Avanca(c);
        return p;
    }

private:
    void Avanca(unsigned char c)
    {
        // Drops the oldest byte and appends the new one; the ranges overlap, hence memmove.
        std::memmove(FRegistro.data(), FRegistro.data() + 1, 7);
        FRegistro.b[7] = c;
    }

    TSegredo<SHA_DIGEST_LENGTH> FChave;
    TSegredo<8> FRegistro;
    TCifra FCifra;
};

bool Base64Valido(const QByteArray &t)
{
    // Accepts the empty text and at most two padding signs at the end: "QQ==" passes, while "Q==="
    // fails because its third sign from the end counts as data. Inner spaces and line breaks are
    // refused.
    if (t.size() % 4 != 0)
        return false;
    qsizetype fim = t.size();
    int pad = 0;
    while (pad < 2 && fim > 0 && t.at(fim - 1) == '=') {
        --fim;
        ++pad;
    }
    for (qsizetype i = 0; i < fim; ++i) {
        const char c = t.at(i);
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'))
            return false;
    }
    return true;
}

} // namespace

QString PrefixoChaveCriptografiaPadrao()
{
    return QStringLiteral("Tq#7pZr");
}

QString PrefixoChaveCriptografia()
{
    // The order is the prefix defined for the run, then the settings file, then the default, which
    // also replaces an empty setting.
    if (!PrefixoDefinido().isEmpty())
        return PrefixoDefinido();
    const QString lido = LeIniTexto(QStringLiteral("Criptografia"), QStringLiteral("PrefixoChave"),
                                    PrefixoChaveCriptografiaPadrao());
    return lido.isEmpty() ? PrefixoChaveCriptografiaPadrao() : lido;
}

void DefinePrefixoChaveCriptografia(const QString &prefixo)
{
    // The prefix is looked up anew by each operation, so a change applies from the next call; the
    // same one must be in force when the data is read back.
    PrefixoDefinido() = prefixo;
}

void CriptografaArquivo(const QString &Origem, const QString &Destino, const QString &Senha)
{
    Encripta(Origem, Destino, Senha, TModoAbertura::Levanta);
}

QString EncriptaArquivo(const QString &Origem, const QString &Destino, const QString &Senha)
{
    // Only open failures come back as text; the caller must still expect EEncrypt for the rest.
    return Encripta(Origem, Destino, Senha, TModoAbertura::Retorna);
}

void DescriptografaArquivo(const QString &Origem, const QString &Destino, const QString &Senha)
{
    QFile entrada(Origem);
    if (!entrada.open(QIODevice::ReadOnly))
        throw EDecrypt(QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(Origem), ErroDecryptAbrirArquivo);

    TCifraArquivo cifra(PrefixoChaveCriptografia() + Senha);
    TSegredo<TamanhoCheque> cheque;
    // An input shorter than 32 bytes and a read error both end here.
    if (LeCheio(entrada, cheque.data(), TamanhoCheque) != TamanhoCheque)
        throw EDecrypt(QStringLiteral("Não foi possível verificar a chave de criptografia."), ErroDecryptVerificarChave);
    if (std::memcmp(cheque.data(), cifra.Cheque(), TamanhoCheque) != 0)
        throw EDecrypt(QStringLiteral("Chave de criptografia incorreta."), ErroDecryptChaveIncorreta);

    // Opened only after the key has matched, so a wrong password leaves the destination untouched.
    TArquivoSaida arquivoSaida(Destino);
    QFileDevice &saida = arquivoSaida.Dispositivo();
    if (!arquivoSaida.Abre())
        throw EDecrypt(QStringLiteral("Não foi possível criar o arquivo \"%1\".").arg(Destino), ErroDecryptCriarArquivo);
    try {
        // The input now stands just past the check block, so chunks are counted from the same byte
        // as when enciphering.
        ProcessaTrechos(entrada, saida, [&](unsigned char *p, qsizetype n) { cifra.Cifra().DecifraTrecho(p, n); });
        entrada.close();
        if (!arquivoSaida.Confirma())
            throw TFalhaArquivo{MensagemGravacao(saida)};
    } catch (const TFalhaArquivo &) {
        throw EDecrypt(QStringLiteral("Erro ao descriptografar o arquivo \"%1\".").arg(Origem),
                       ErroDecryptDescriptografar);
    }
}

QString CriptografaTexto(const QString &Texto)
{
    const QString claro = PrefixoChaveCriptografia() + Texto;
    std::vector<unsigned char> bytes(static_cast<size_t>(2 * claro.size()));
    TCifraTexto cifra;
    for (qsizetype i = 0; i < claro.size(); ++i) {
        const char16_t u = claro.at(i).unicode();
        // The low byte must go first: each byte's stream depends on the cipher bytes before it,
        // and DescriptografaTexto takes them in this order.
        bytes[2 * i] = cifra.Cifra(static_cast<unsigned char>(u & 0xFF));
        bytes[2 * i + 1] = cifra.Cifra(static_cast<unsigned char>(u >> 8));
    }
    // Four characters for every three bytes or part of three, plus the terminating zero that
    // EVP_EncodeBlock writes and leaves out of n. Ten characters are 20 bytes and give 28
    // characters in a buffer of 29.
    std::vector<unsigned char> base64(4 * ((bytes.size() + 2) / 3) + 1);
    const int n = EVP_EncodeBlock(base64.data(), bytes.data(), static_cast<int>(bytes.size()));
    return QString::fromLatin1(reinterpret_cast<const char *>(base64.data()), n);
}

QString DescriptografaTexto(const QString &Texto)
{
    const QByteArray entrada = Texto.trimmed().toLatin1();
    if (!Base64Valido(entrada))
        LancaErro(QStringLiteral("O texto criptografado não é um texto Base64 válido."));
    if (entrada.isEmpty())
        return {};

    std::vector<unsigned char> bytes(static_cast<size_t>(entrada.size() / 4 * 3 + 1));
    int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char *>(entrada.constData()),
                            static_cast<int>(entrada.size()));
    if (n < 0)
        LancaErro(QStringLiteral("O texto criptografado não é um texto Base64 válido."));
    // EVP_DecodeBlock counts padding as decoded bytes: 28 characters ending in one '=' give 21,
    // corrected here to 20.
    n -= entrada.endsWith("==") ? 2 : entrada.endsWith('=') ? 1 : 0;

    TCifraTexto cifra;
    QString claro;
    claro.reserve(n / 2);
    // Bytes are taken in pairs, one UTF-16 unit each; an odd last byte is ignored.
    for (int i = 0; i + 1 < n; i += 2) {
        const unsigned char lo = cifra.Decifra(bytes[i]);
        const unsigned char hi = cifra.Decifra(bytes[i + 1]);
        claro.append(QChar(static_cast<char16_t>(lo | (hi << 8))));
    }
    Apaga(bytes.data(), bytes.size());
    const QString prefixo = PrefixoChaveCriptografia();
    // The prefix added by CriptografaTexto is removed only if found; otherwise the deciphered text
    // is returned whole.
    if (claro.startsWith(prefixo))
        claro.remove(0, prefixo.size());
    return claro;
}
