#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// An ini file read and written line by line, as the Windows profile
// functions treat it: section and key names compared ignoring case, values
// taken verbatim (trimmed; one pair of enclosing quotes removed), every other
// line (comments, blank lines, lines it does not know) kept as it was. The
// file is written back in the encoding and line ends it was read in.
class TPerfilIni {
public:
    enum class TCodificacao { Cp1252, Utf8, Utf8Bom, Utf16Le, Utf16Be };

    // Reads the file; a missing file is an empty one.
    explicit TPerfilIni(QString Arquivo);

    // False when the file exists but could not be read.
    bool Lido() const { return FLido; }
    TCodificacao Codificacao() const { return FCodificacao; }

    // The value of the key in the first section of that name.
    std::optional<QString> Valor(const QString &Secao, const QString &Chave) const;
    // Sets the key's value, adding the key (after the section's last line)
    // or the section (at the end) when absent. False for names or values that
    // a line cannot hold (line breaks, "=" in a key, "]" in a section).
    bool DefineValor(const QString &Secao, const QString &Chave, const QString &Valor);
    // Writes the file beside itself and renames it into place. A value the
    // file's 8-bit code page cannot hold turns the file into UTF-8.
    bool Grava();

private:
    // Index of the section's header line, or -1.
    int Secao(const QString &Secao) const;
    // Index of the key's line in the section that starts at the header, or -1.
    int Chave(int Secao, const QString &Chave) const;
    // The index after the section's last line that is not blank.
    int FimSecao(int Secao) const;

    QString FArquivo;
    QStringList FLinhas;
    QString FFimLinha = QStringLiteral("\r\n");
    bool FFimNaUltima = true;
    bool FLido = true;
    TCodificacao FCodificacao = TCodificacao::Cp1252;
};
