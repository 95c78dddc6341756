#pragma once

#include "files/DocumentoDeclaracao.h"

#include <QByteArray>
#include <QString>

class TConfiguracaoSistema;
class TValorIndicadores;

// The names of the declaration file's fixed elements that its readers share.
namespace ElementosDeclaracao {
inline const QString Raiz = QStringLiteral("Orvak");
inline const QString Remuneracao = QStringLiteral("Remuneracao_Profissional");
}  // namespace ElementosDeclaracao

// The whole declaration file, in memory, as it goes to disk and to the
// collecting server: UTF-8, elements only, in the file's fixed order. Texts
// lose the characters XML cannot carry.
QByteArray EscreveDeclaracao(const TFontesDeclaracao &Fontes, const TConfiguracaoSistema &Configuracao,
                             const TValorIndicadores &ValorIndicadores, const TAmbienteGravacao &Ambiente);

// A staff-pay field as its ";"-separated line can carry it: the separator
// and line breaks become blanks.
QString CampoLinhaRemuneracao(const QString &Campo);
