/*
 * Checks the enciphering of files and of short texts against fixed results and against a second
 * construction of both formats made here from Blowfish and SHA-1 primitives. The reference
 * functions share Digesto for the key and Bloco for single blocks, while the tests call the
 * package functions and compare bytes, error codes and messages. The key text is a process-wide
 * prefix, followed for files by an optional password. Tests that change the prefix affect what
 * follows, so the fixture resets it after each one.
 */
#include "package/Criptografia.h"
#include "common/Log.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/sha.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Straightforward construction of the package file form, block by block with the
// library's ECB primitive, kept apart from the code under test.
QByteArray Bloco(const BF_KEY &k, QByteArray in)
{
    // Exactly eight bytes go in and come out. The primitive reads eight whatever the size of the
    // array, so callers must not pass a shorter one.
    QByteArray out(8, '\0');
    BF_ecb_encrypt(reinterpret_cast<const unsigned char *>(in.constData()), reinterpret_cast<unsigned char *>(out.data()),
                   &k, BF_ENCRYPT);
    return out;
}

QByteArray Xor(const QByteArray &a, const QByteArray &b)
{
    // The result has the length of a, and b must be at least as long; the caller with a short tail
    // cuts the other operand to fit.
    QByteArray r(a.size(), '\0');
    for (qsizetype i = 0; i < a.size(); ++i)
        r[i] = char(a[i] ^ b[i]);
    return r;
}

// Hashes the key text as UTF-16LE, but gives SHA-1 as many bytes as there are characters, which is
// half of the buffer. A text of seven characters fills 14 bytes, of which the first seven count.
// Passing the full byte size would give another key and no longer match the format.
QByteArray Digesto(const QString &textoChave)
{
    QByteArray utf16le;
    for (QChar c : textoChave) {
        utf16le.append(char(c.unicode() & 0xFF));
        utf16le.append(char(c.unicode() >> 8));
    }
    unsigned char d[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char *>(utf16le.constData()), size_t(textoChave.size()), d);
    return QByteArray(reinterpret_cast<const char *>(d), SHA_DIGEST_LENGTH);
}

// Builds the whole enciphered file: a 32-byte check block, then the data, which keeps its length.
// Both parts start their chain from the same initial vector.
QByteArray ReferenciaArquivo(const QByteArray &claro, const QString &textoChave)
{
    // The 20 bytes of the digest are filled up with 0xFF to the 32 bytes of the key.
    const QByteArray chave = Digesto(textoChave) + QByteArray(12, char(0xFF));
    BF_KEY k;
    BF_set_key(&k, 32, reinterpret_cast<const unsigned char *>(chave.constData()));
    // The initial vector is not stored in the file: it is eight 0xFF bytes enciphered with the
    // key, so anyone holding the key can work it out again.
    const QByteArray iv = Bloco(k, QByteArray(8, char(0xFF)));
    QByteArray out, cv = iv;
    // The check block is the key itself enciphered in four chained blocks. It depends on nothing
    // but the key, which lets a reader detect a wrong one before touching the data.
    for (int i = 0; i < 32; i += 8) {
        cv = Bloco(k, Xor(chave.mid(i, 8), cv));
        out += cv;
    }
    cv = iv;
    // Data is taken in chunks of 1025 bytes, which is not a multiple of eight, so a full chunk is
    // 128 blocks and one byte over. The chain value carries on from one chunk to the next.
    for (qsizetype pos = 0; pos < claro.size(); pos += 1025) {
        const QByteArray trecho = claro.mid(pos, 1025);
        qsizetype i = 0;
        for (; i + 8 <= trecho.size(); i += 8) {
            cv = Bloco(k, Xor(trecho.mid(i, 8), cv));
            out += cv;
        }
        const QByteArray cauda = trecho.mid(i);
        // Bytes that do not fill a block are combined with the enciphered chain value, and cv
        // stays as it was. With 1030 bytes, the second chunk of five bytes therefore still uses
        // the value left by block 128.
        out += Xor(cauda, Bloco(k, cv).left(cauda.size()));
    }
    return out;
}

// The text form without the prefix in front, to build texts a caller did not make.
QString ReferenciaTextoSemPrefixo(const QString &texto)
{
    const QByteArray chave = Digesto(PrefixoChaveCriptografia());
    BF_KEY k;
    // The text form uses the 20 digest bytes alone as the key, without the 0xFF filling of the
    // file form.
    BF_set_key(&k, 20, reinterpret_cast<const unsigned char *>(chave.constData()));
    QByteArray reg = Bloco(k, QByteArray(8, char(0xFF))), out;
    for (QChar ch : texto) {
        // Each character gives its low byte and then its high byte. A byte is combined with the
        // first byte of the enciphered register, and the result is pushed into the register from
        // the right, so each output byte influences the next eight.
        for (unsigned char p : {static_cast<unsigned char>(ch.unicode() & 0xFF), static_cast<unsigned char>(ch.unicode() >> 8)}) {
            const char c = char(p ^ static_cast<unsigned char>(Bloco(k, reg)[0]));
            out += c;
            reg = reg.mid(1) + c;
        }
    }
    return QString::fromLatin1(out.toBase64());
}

// Gives repeatable test data: the first bytes are 7, 138 and 13 (269 cut to eight bits). As 131 is
// odd, 256 bytes in a row hold each value once, so shifted or swapped blocks show up.
QByteArray Bytes(qsizetype n)
{
    QByteArray b(n, '\0');
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char((i * 131 + 7) & 0xFF);
    return b;
}

class Criptografia : public ::testing::Test {
protected:
    // The prefix outlives the test that set it, and other tests expect the default one.
    void TearDown() override { DefinePrefixoChaveCriptografia(QString()); }

    QString Caminho(const QString &nome) const { return dir.filePath(nome); }

    QString Grava(const QString &nome, const QByteArray &dados) const
    {
        QFile f(Caminho(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
        return f.fileName();
    }

    static QByteArray Le(const QString &caminho)
    {
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        return f.readAll();
    }

    QTemporaryDir dir;
};

// Runs f and returns the code carried by an exception of type E, or 0 when nothing is thrown. An
// exception of another type passes through and fails the test.
template <typename E>
int CodigoDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const E &e) {
        return e.ErrNum();
    }
    return 0;
}

} // namespace

TEST_F(Criptografia, FixedBytesOfASmallFile)
{
    // Worked out from the format alone (32-byte check block, two CBC blocks, five tail bytes).
    const QByteArray esperado = QByteArray::fromHex(
        "fd507412a87fb92e00c7f8281e712af1cf10ed61a887ba9d77abd4ffce0c706b"
        "51339d414167504420eccb8a723603274a3c558e99");
    // The text has 21 bytes, two blocks of eight and five over, so the file has 32 + 21 = 53
    // bytes.
    const QString claro = Grava("claro.txt", "Dados da declaracao\r\n");
    CriptografaArquivo(claro, Caminho("cifrado"), QString());
    EXPECT_EQ(Le(Caminho("cifrado")).toHex(), esperado.toHex());

    // An empty file gives the check block alone, and deciphers to an empty file.
    CriptografaArquivo(Grava("vazio", {}), Caminho("vazio.cml"), QString());
    // Both files use the same key, so the empty one must equal the first 32 bytes of the other.
    EXPECT_EQ(Le(Caminho("vazio.cml")).toHex(), esperado.left(32).toHex());
    DescriptografaArquivo(Caminho("vazio.cml"), Caminho("vazio.out"), QString());
    EXPECT_TRUE(QFile::exists(Caminho("vazio.out")));
    EXPECT_TRUE(Le(Caminho("vazio.out")).isEmpty());
}

TEST_F(Criptografia, ChunksTailsAndChainAcrossChunks)
{
    // 1025: 128 blocks and one tail byte; 1030: a second chunk of five tail bytes;
    // 2050: two whole chunks and an empty last read; 3000: chain over three chunks.
    const struct {
        qsizetype tamanho;
        QString senha;
    } casos[] = {{1, {}}, {7, {}}, {8, {}}, {1024, {}}, {1025, {}}, {1030, {}}, {2050, {}}, {3000, {}},
                 {70000, {}}, {1030, QStringLiteral("segredo")}};
    // Sizes 1 and 7 are all tail, 8 and 1024 have none, and 70000 makes 68 whole chunks and one of
    // 300 bytes. The last case adds a password after the prefix.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tamanho);
        const QByteArray claro = Bytes(c.tamanho);
        const QString origem = Grava("claro", claro);
        CriptografaArquivo(origem, Caminho("cifrado"), c.senha);
        const QByteArray cifrado = Le(Caminho("cifrado"));
        // The format adds exactly the check block and no padding. A wrong length ends the test
        // before the byte comparison.
        ASSERT_EQ(cifrado.size(), c.tamanho + 32);
        EXPECT_EQ(cifrado, ReferenciaArquivo(claro, PrefixoChaveCriptografia() + c.senha));

        DescriptografaArquivo(Caminho("cifrado"), Caminho("decifrado"), c.senha);
        EXPECT_EQ(Le(Caminho("decifrado")), claro);
    }
}

TEST_F(Criptografia, SameInputGivesSameOutputAndMayBeEncipheredInPlace)
{
    const QString origem = Grava("claro", Bytes(5000));
    CriptografaArquivo(origem, Caminho("a"), QString());
    CriptografaArquivo(origem, Caminho("b"), QString());
    EXPECT_EQ(Le(Caminho("a")), Le(Caminho("b")));

    // Source and target are the same file here. With 5000 bytes it spans five chunks, so opening
    // the target for writing before the source was read would lose data and break the comparison.
    CriptografaArquivo(origem, origem, QString());
    EXPECT_EQ(Le(origem), Le(Caminho("a")));
}

TEST_F(Criptografia, WrongKeyIsRefusedBeforeAnyOutput)
{
    const QString origem = Grava("claro", Bytes(100));
    CriptografaArquivo(origem, Caminho("cifrado"), QString());

    const QString saida = Caminho("saida");
    auto decifra = [&](const QString &senha) { DescriptografaArquivo(Caminho("cifrado"), saida, senha); };
    EXPECT_EQ(CodigoDe<EDecrypt>([&] { decifra("x"); }), ErroDecryptChaveIncorreta);
    // The key is checked before the output is created, so a refusal must not leave even an empty
    // file behind.
    EXPECT_FALSE(QFile::exists(saida));

    // The password is the same as when enciphering; only the prefix differs, and that alone must
    // be enough to refuse.
    DefinePrefixoChaveCriptografia("Outra!!");
    EXPECT_EQ(CodigoDe<EDecrypt>([&] { decifra(QString()); }), ErroDecryptChaveIncorreta);
    EXPECT_FALSE(QFile::exists(saida));

    // A plain file that is no package fails the same way.
    EXPECT_EQ(CodigoDe<EDecrypt>([&] { DescriptografaArquivo(origem, saida, QString()); }), ErroDecryptChaveIncorreta);
    EXPECT_FALSE(QFile::exists(saida));
    try {
        decifra(QString());
    } catch (const EDecrypt &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Chave de criptografia incorreta."));
    }
}

TEST_F(Criptografia, OnlyTheFirstNBytesOfTheKeyTextCount)
{
    // Seven characters give seven bytes: characters 1 to 3 and the low byte of the 4th.
    const QString origem = Grava("claro", Bytes(300));
    CriptografaArquivo(origem, Caminho("cifrado"), QString());
    // Only characters 5 to 7 differ from the default prefix, and they lie beyond the seven hashed
    // bytes, so the file still opens.
    DefinePrefixoChaveCriptografia(QStringLiteral("Tq#7abc"));
    DescriptografaArquivo(Caminho("cifrado"), Caminho("saida"), QString());
    EXPECT_EQ(Le(Caminho("saida")), Bytes(300));

    // The low byte of the 4th character counts, its high byte does not.
    DefinePrefixoChaveCriptografia(QStringLiteral("Tq#") + QChar(0x0137) + "pZr");
    // The 4th character is now U+0137. Its low byte 0x37 equals that of "7" and is the seventh
    // byte, while its high byte 0x01 is the eighth and is left out. With "8" the seventh byte
    // becomes 0x38 and the key is refused.
    DescriptografaArquivo(Caminho("cifrado"), Caminho("saida2"), QString());
    DefinePrefixoChaveCriptografia(QStringLiteral("Tq#8pZr"));
    EXPECT_EQ(CodigoDe<EDecrypt>([&] { DescriptografaArquivo(Caminho("cifrado"), Caminho("saida3"), QString()); }),
              ErroDecryptChaveIncorreta);
}

TEST_F(Criptografia, OpenAndCreateFailures)
{
    const QString ausente = Caminho("ausente");
    // The parent folder does not exist, so creating a file at this path has to fail.
    const QString semPasta = Caminho("nao/existe/arquivo");
    const QString origem = Grava("claro", Bytes(10));

    try {
        CriptografaArquivo(ausente, Caminho("x"), QString());
        FAIL();
    } catch (const EEncrypt &e) {
        EXPECT_EQ(e.ErrNum(), ErroEncryptAbrirEntrada);
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Não foi possível abrir o arquivo de entrada \"%1\".").arg(ausente));
    }
    try {
        CriptografaArquivo(origem, semPasta, QString());
        FAIL();
    } catch (const EEncrypt &e) {
        EXPECT_EQ(e.ErrNum(), ErroEncryptAbrirSaida);
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Não foi possível abrir o arquivo de saída \"%1\".").arg(semPasta));
    }
    // EncriptaArquivo reports the same failures as a returned text instead of an exception, with
    // wording of its own, and returns an empty string on success.
    EXPECT_EQ(EncriptaArquivo(ausente, Caminho("x"), QString()),
              QStringLiteral("Encripta: Não foi possível abrir o arquivo de entrada: \"%1\".").arg(ausente));
    EXPECT_EQ(EncriptaArquivo(origem, semPasta, QString()),
              QStringLiteral("Encripta: Não foi possível criar o arquivo de saída: \"%1\".").arg(semPasta));
    EXPECT_EQ(EncriptaArquivo(origem, Caminho("ok"), QString()), QString());
    EXPECT_EQ(Le(Caminho("ok")), ReferenciaArquivo(Bytes(10), PrefixoChaveCriptografia()));

    try {
        DescriptografaArquivo(ausente, Caminho("x"), QString());
        FAIL();
    } catch (const EDecrypt &e) {
        EXPECT_EQ(e.ErrNum(), ErroDecryptAbrirArquivo);
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(ausente));
    }
    // One byte less than the check block. The key cannot be verified at all, which has a different
    // code from a key that was verified and found wrong.
    const QString curto = Grava("curto", QByteArray(31, 'a'));
    EXPECT_EQ(CodigoDe<EDecrypt>([&] { DescriptografaArquivo(curto, Caminho("x"), QString()); }),
              ErroDecryptVerificarChave);
    EXPECT_FALSE(QFile::exists(Caminho("x")));

    CriptografaArquivo(origem, Caminho("cifrado"), QString());
    try {
        DescriptografaArquivo(Caminho("cifrado"), semPasta, QString());
        FAIL();
    } catch (const EDecrypt &e) {
        EXPECT_EQ(e.ErrNum(), ErroDecryptCriarArquivo);
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Não foi possível criar o arquivo \"%1\".").arg(semPasta));
    }
}

TEST_F(Criptografia, FixedTextForm)
{
    // Worked out from the format alone: 8-bit feedback over UTF-16LE of prefix + text.
    EXPECT_EQ(CriptografaTexto(QStringLiteral("Senha çã")), QStringLiteral("2WFDmVAT3kOiC1T7KbuAPFmsGKoJYo4CAVcitS4V"));
    // An empty text still enciphers the seven characters of the prefix: 14 bytes, or 20 Base64
    // characters. The first 18 equal those of the result above, since a byte depends only on those
    // before it.
    EXPECT_EQ(CriptografaTexto(QString()), QStringLiteral("2WFDmVAT3kOiC1T7Kbs="));
}

TEST_F(Criptografia, TextRoundTrip)
{
    // The third text repeats the default prefix, so removing the prefix must take away just one
    // copy. The last one starts with a character outside the basic plane, which QString keeps as
    // two units.
    const QString textos[] = {QString(),
                              QStringLiteral("a"),
                              QStringLiteral("Tq#7pZr"),
                              QStringLiteral("São João da Aliança — ação, pão, além"),
                              QStringLiteral("senha com espaço e \"aspas\" ; = +/"),
                              QString::fromUtf8("\xF0\x9F\x94\x91 chave")};
    for (const QString &t : textos) {
        const QString cifrado = CriptografaTexto(t);
        EXPECT_NE(cifrado, t);
        EXPECT_EQ(DescriptografaTexto(cifrado), t) << t.toStdString();
    }
    // Under another prefix the text opens only with that prefix.
    DefinePrefixoChaveCriptografia(QStringLiteral("Abc1234"));
    const QString outro = CriptografaTexto(QStringLiteral("x"));
    EXPECT_EQ(DescriptografaTexto(outro), QStringLiteral("x"));
    DefinePrefixoChaveCriptografia(QString());
    EXPECT_NE(DescriptografaTexto(outro), QStringLiteral("x"));
}

TEST_F(Criptografia, DecipheredTextWithoutPrefixIsReturnedWhole)
{
    // The text is enciphered without a prefix, so nothing may be cut from the front of the result.
    EXPECT_EQ(DescriptografaTexto(ReferenciaTextoSemPrefixo(QStringLiteral("sem prefixo"))), QStringLiteral("sem prefixo"));
    EXPECT_EQ(DescriptografaTexto(QString()), QString());
}

TEST_F(Criptografia, InvalidBase64Raises)
{
    // In turn: a length that is not a multiple of four, a character outside the alphabet, too many
    // fill signs, a fill sign in front, and one before the last character.
    for (const char *t : {"abc", "ab$d", "a===", "=abc", "ab=c"})
        EXPECT_THROW(DescriptografaTexto(QString::fromLatin1(t)), EErro) << t;
}

TEST_F(Criptografia, PrefixComesFromTheSettingsFile)
{
    // The settings are now looked up in the temporary folder, which has no file yet, so the
    // default prefix applies.
    DefineDiretorioPrograma(dir.path());
    EXPECT_EQ(PrefixoChaveCriptografia(), QStringLiteral("Tq#7pZr"));
    ASSERT_TRUE(GravaIni(QStringLiteral("Criptografia"), QStringLiteral("PrefixoChave"), QStringLiteral("Xy$9kLm")));
    // The new value is seen at once, although the prefix was already read before the file was
    // written.
    EXPECT_EQ(PrefixoChaveCriptografia(), QStringLiteral("Xy$9kLm"));
    const QString cifrado = CriptografaTexto(QStringLiteral("senha"));
    // The fixture resets only the prefix, so the program folder has to be put back here, or later
    // tests would go on using this one. The default prefix returns with it, and the text
    // enciphered under the other one no longer opens.
    DefineDiretorioPrograma(QString());
    EXPECT_EQ(PrefixoChaveCriptografia(), QStringLiteral("Tq#7pZr"));
    EXPECT_NE(DescriptografaTexto(cifrado), QStringLiteral("senha"));
}
