#pragma once

#include <QString>
#include <exception>
#include <string>

// Base of the program's exceptions: a Portuguese message the user can read.
class EOrvak : public std::exception {
public:
    explicit EOrvak(QString mensagem) : FMensagem(std::move(mensagem)), FUtf8(FMensagem.toStdString()) {}
    const QString &Mensagem() const noexcept { return FMensagem; }
    const char *what() const noexcept override { return FUtf8.c_str(); }

private:
    QString FMensagem;
    std::string FUtf8;
};

// The one error class for failures that carry only a message.
class EErro : public EOrvak {
public:
    using EOrvak::EOrvak;
};

// A text that is not a number (the platform's conversion error).
class EConversao : public EErro {
public:
    using EErro::EErro;
};

// Exceptions of the units that carry a numeric code.
class EOrvakCodigo : public EOrvak {
public:
    EOrvakCodigo(QString mensagem, int codigo) : EOrvak(std::move(mensagem)), FCodigo(codigo) {}
    int Codigo() const noexcept { return FCodigo; }

private:
    int FCodigo;
};

// Ends an operation after a message the user has already seen; shows nothing.
class EAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operação abortada"; }
};

// Raises EErro with a message built from a format text ("%1"-style arguments).
template <typename... Args>
[[noreturn]] void LancaErro(const QString &formato, const Args &...args)
{
    QString m = formato;
    ((m = m.arg(args)), ...);
    throw EErro(m);
}
