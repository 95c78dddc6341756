#pragma once

#include "common/Excecoes.h"

#include <QString>
#include <QStringList>

// A package that could not be extracted. The message always names the package's file
// and carries the inner message; ErrNum tells the cause.
class EExtracaoArquivo : public EOrvakCodigo {
public:
    EExtracaoArquivo(QString mensagem, int errNum) : EOrvakCodigo(std::move(mensagem), errNum) {}
    int ErrNum() const noexcept { return Codigo(); }
};

// Codes of EExtracaoArquivo (0: any other failure).
enum : int {
    ErroExtracaoChaveIncorreta = 88776601,
    ErroExtracaoDescriptografia = 88776602,
    ErroExtracaoZip = 88776603,
    ErroExtracaoCopia = 88776604,
};

// Deciphers and unzips the package in a temporary folder and puts its payload (the
// archive's first entry) beside the package; ArquivoExtraido receives its path (empty
// on failure). With an ArquivoLog every step writes a line to it.
void ExtraiArquivoPacote(const QString &ArquivoPacote, QString &ArquivoExtraido, const QString &ArquivoLog,
                         bool Silent, const QString &Senha);

// Deciphers the package and unzips every entry into the package's own folder; returns
// the extracted files in the archive's order.
QStringList ExtraiConteudoPacote(const QString &ArquivoPacote);
