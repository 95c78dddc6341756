#include "model/cDadosFormulario.h"

#include <QRegularExpression>

TTextoMemo::TTextoMemo(const QString &texto)
{
    if (texto.isEmpty())
        return;
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    FLinhas = texto.split(quebra);
    // A break after the last line ends it; it starts no new line.
    if (FLinhas.size() > 1 && FLinhas.last().isEmpty())
        FLinhas.removeLast();
}

QString TTextoMemo::TextoArquivo() const
{
    QString t;
    for (const QString &linha : FLinhas)
        t += linha + QStringLiteral("\r\n");
    return t;
}

QString MensagemPreenchaCampo(const QString &NomeCampo)
{
    return QStringLiteral("Preencha o campo \"%1\".").arg(NomeCampo);
}
