#include "model/cArquivoTexto.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "model/cArvore.h"
#include "model/cLinhaTexto.h"
#include "model/cNodo.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString MensagemCriar = QStringLiteral("Não foi possível criar o arquivo %1.");
const QString MensagemGravar = QStringLiteral("Não foi possível gravar no arquivo %1.");
const QString SeparadorCaminho = QStringLiteral(" \\ ");

} // namespace

bool PreparaArquivoTexto(const QString &NomeArquivo, TFileExistWriteAction FileExistWriteAction)
{
    const bool existe = QFileInfo::exists(NomeArquivo);
    if (existe && FileExistWriteAction == TFileExistWriteAction::fwaAbort)
        return false;
    if (existe && FileExistWriteAction == TFileExistWriteAction::fwaAppend)
        return true;
    QFile arquivo(NomeArquivo);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        LancaErro(MensagemCriar, NomeArquivo);
    return true;
}

void AcrescentaLinhasTexto(const QString &NomeArquivo, const QStringList &Linhas)
{
    QFile arquivo(NomeArquivo);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        LancaErro(MensagemGravar, NomeArquivo);
    QByteArray bytes;
    for (const QString &linha : Linhas) {
        bytes += ParaCodePage(linha);
        bytes += "\r\n";
    }
    if (arquivo.write(bytes) != bytes.size() || !arquivo.flush())
        LancaErro(MensagemGravar, NomeArquivo);
}

QString LinhaTituloTexto(const QStringList &Caminho)
{
    // The path is one field: a ";" in a caption is quoted with it.
    return JuntaCamposTexto({QStringLiteral("T"), Caminho.join(SeparadorCaminho)});
}

bool LeLinhasTexto(const QString &NomeArquivo, QStringList &Linhas)
{
    QFile arquivo(NomeArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    const QString texto = DeCodePage(arquivo.readAll());
    Linhas = texto.split(u'\n');
    for (QString &linha : Linhas)
        if (linha.endsWith(u'\r'))
            linha.chop(1);
    if (!Linhas.isEmpty() && Linhas.last().isEmpty())
        Linhas.removeLast();
    return true;
}

QStringList CaminhoNodo(const TNodo &Nodo)
{
    QStringList caminho{Nodo.Texto()};
    const TArvore *arvore = Nodo.AOwner();
    if (!arvore)
        return caminho;
    int indice = arvore->GetIndexOfNodo(&Nodo);
    while (indice > 0) {
        const TNodo *pai = arvore->GetPaiOf(indice);
        if (!pai)
            break;
        caminho.prepend(pai->Texto());
        indice = arvore->GetIndexOfNodo(pai);
    }
    return caminho;
}

bool ExportaNodoParaArquivo(const TNodo &Nodo, const QString &NomeArquivo, TFileExistWriteAction FileExistWriteAction,
                            bool ImprimeTitulo)
{
    if (!PreparaArquivoTexto(NomeArquivo, FileExistWriteAction))
        return false;
    if (ImprimeTitulo)
        AcrescentaLinhasTexto(NomeArquivo, {LinhaTituloTexto(CaminhoNodo(Nodo))});
    return QFileInfo::exists(NomeArquivo);
}
