#pragma once

#include "common/Excecoes.h"

#include <QString>

// Enciphered files (the outer layer of every package) and enciphered setting texts.
//
// File form: a 32-byte check block, then the plain data enciphered in 1025-byte
// chunks; always 32 bytes longer than the plain data. Text form: 8-bit cipher
// feedback over the UTF-16LE bytes of prefix + text, in Base64.

class EEncrypt : public EOrvakCodigo {
public:
    EEncrypt(QString mensagem, int errNum) : EOrvakCodigo(std::move(mensagem), errNum) {}
    int ErrNum() const noexcept { return Codigo(); }
};

class EDecrypt : public EOrvakCodigo {
public:
    EDecrypt(QString mensagem, int errNum) : EOrvakCodigo(std::move(mensagem), errNum) {}
    int ErrNum() const noexcept { return Codigo(); }
};

// Codes of EEncrypt and EDecrypt.
enum : int {
    ErroEncryptAbrirEntrada = 88776601,
    ErroEncryptAbrirSaida = 88776602,
    ErroEncryptCriptografar = 88776603,
    ErroDecryptAbrirArquivo = 99887701,
    ErroDecryptVerificarChave = 99887702,
    ErroDecryptChaveIncorreta = 99887703,
    ErroDecryptCriarArquivo = 99887704,
    ErroDecryptDescriptografar = 99887705,
};

// The key prefix that starts every key text: the settings file's [Criptografia]
// PrefixoChave, "Tq#7pZr" when absent or empty.
QString PrefixoChaveCriptografia();
// Replaces the key prefix for the rest of the run (an empty text returns to the setting).
void DefinePrefixoChaveCriptografia(const QString &prefixo);
// The built-in default of the key prefix.
QString PrefixoChaveCriptografiaPadrao();

// Writes the enciphered form of Origem to Destino (created or replaced). Raises EEncrypt.
void CriptografaArquivo(const QString &Origem, const QString &Destino, const QString &Senha);

// The same file form; returns a message instead of raising when a file cannot be opened
// (empty on success). A failure while enciphering still raises EEncrypt.
QString EncriptaArquivo(const QString &Origem, const QString &Destino, const QString &Senha);

// Checks the key and writes the plain data of Origem to Destino. Raises EDecrypt; with a
// wrong key no output file is created.
void DescriptografaArquivo(const QString &Origem, const QString &Destino, const QString &Senha);

// Enciphered text form (Base64) of a setting text.
QString CriptografaTexto(const QString &Texto);
// Reverses CriptografaTexto; raises EErro when the text is not valid Base64.
QString DescriptografaTexto(const QString &Texto);
