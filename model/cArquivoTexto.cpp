/*
 * Reads and writes the program's line-based text files and builds the title line that heads a
 * node's export. An export gathers its title, made from the captions on the node's path in the
 * tree, and its own lines into one list, then hands that list to a single write. Errors while
 * writing are raised, whereas a refused overwrite or a file that cannot be opened for reading is
 * reported as false.
 */
#include "model/cArquivoTexto.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "model/cArvore.h"
#include "model/cLinhaTexto.h"
#include "model/cNodo.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString MensagemCriar = QStringLiteral("Não foi possível criar o arquivo %1.");
const QString MensagemGravar = QStringLiteral("Não foi possível gravar no arquivo %1.");
const QString SeparadorCaminho = QStringLiteral(" \\ ");

} // namespace

bool GravaLinhasTexto(const QString &NomeArquivo, TFileExistWriteAction FileExistWriteAction,
                      const QStringList &Linhas)
{
    // Checked once: the answer selects both the way of writing and the error text.
    const bool existe = QFileInfo::exists(NomeArquivo);
    if (existe && FileExistWriteAction == TFileExistWriteAction::fwaAbort)
        return false;
    // The whole content is encoded before any file is opened, so the file is touched only when its
    // bytes are ready.
    QByteArray bytes;
    for (const QString &linha : Linhas) {
        bytes += ParaCodePage(linha);
        bytes += "\r\n";
    }
    // Appending works on the file in place, so a failure midway can leave part of the new bytes at
    // its end, unlike the replacement below.
    if (existe && FileExistWriteAction == TFileExistWriteAction::fwaAppend) {
        QFile arquivo(NomeArquivo);
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
            LancaErro(MensagemGravar, NomeArquivo);
        if (arquivo.write(bytes) != bytes.size() || !arquivo.flush())
            LancaErro(MensagemGravar, NomeArquivo);
        return true;
    }
    QSaveFile arquivo(NomeArquivo);
    // Leaving by an exception before commit() discards the temporary file.
    if (!arquivo.open(QIODevice::WriteOnly))
        LancaErro(existe ? MensagemGravar : MensagemCriar, NomeArquivo);
    // commit() alone may miss a failure of the buffered write: flush first.
    if (arquivo.write(bytes) != bytes.size() || !arquivo.flush() || !arquivo.commit())
        LancaErro(existe ? MensagemGravar : MensagemCriar, NomeArquivo);
    return true;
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
    const QByteArray bytes = arquivo.readAll();
    static const QByteArray MarcaUtf8("\xEF\xBB\xBF");
    const QString texto = bytes.startsWith(MarcaUtf8) ? QString::fromUtf8(bytes.mid(MarcaUtf8.size()))
                                                      : DeCodePage(bytes);
    // Splitting "A\r\nB\r\n" gives "A\r", "B\r" and an empty piece; the steps below turn that into
    // A and B. Lines ended by LF alone work too, and an empty file yields no lines.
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
    // The climb ends at the first node of the tree, and a node the tree does not hold (-1) keeps
    // just its own caption.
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
    return ExportaLinhasComTitulo(Nodo, NomeArquivo, FileExistWriteAction, ImprimeTitulo, {});
}

bool ExportaLinhasComTitulo(const TNodo &Nodo, const QString &NomeArquivo, TFileExistWriteAction FileExistWriteAction,
                            bool ImprimeTitulo, const QStringList &Linhas)
{
    QStringList todas;
    // Without a title and without lines an empty file is still created, or an existing one emptied
    // under fwaRewrite.
    if (ImprimeTitulo)
        todas << LinhaTituloTexto(CaminhoNodo(Nodo));
    todas += Linhas;
    return GravaLinhasTexto(NomeArquivo, FileExistWriteAction, todas) && QFileInfo::exists(NomeArquivo);
}
