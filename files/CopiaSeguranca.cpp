/*
 * Lists the declaration files of a folder by their XML headers and copies the ones the user picks
 * to a backup folder or back from one. Backup and restore follow the same path: list, report
 * refused files, let the user pick, then copy file by file, with a "for all" answer carried from
 * one file to the next. They differ on cancel: the backup puts replaced targets back from a
 * temporary folder, while the restore keeps what it has done. A device and inode comparison guards
 * both the folder choice and the single copies, so that a file is not copied onto itself through a
 * link. The tick rules of the picking list are held here too, apart from the dialogs.
 */
#include "files/CopiaSeguranca.h"

#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Sistema.h"
#include "common/Tipos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <algorithm>
#include <sys/stat.h>

namespace {

QString ComBarra(const QString &dir)
{
    // An empty folder stays empty, because adding the slash would turn it into the root; "/dados"
    // becomes "/dados/".
    if (dir.isEmpty() || dir.endsWith(u'/'))
        return dir;
    return dir + u'/';
}

// Tells whether the trimmed text is a whole number that fits an int. On failure `valor` still gets
// a value, 0, so callers must test the result first. Empty text fails, which lets the listing use
// this as a check for presence as well.
bool Inteiro(const QString &texto, int *valor = nullptr)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (valor)
        *valor = v;
    return ok;
}

}  // namespace

// Makes one forward pass that tracks the element depth: the root is 1, its sections are 2 and
// their fields are 3. The pass goes on to the end of the file after the header is complete, so a
// file cut off later is refused too.
std::optional<TCabecalhoArquivo> LeCabecalhoArquivo(const QString &Arquivo, QString *Motivo)
{
    auto falha = [Motivo](const QString &m) -> std::optional<TCabecalhoArquivo> {
        if (Motivo)
            *Motivo = m;
        return std::nullopt;
    };
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return falha(QStringLiteral("não pode ser lido (%1)").arg(f.errorString()));
    QXmlStreamReader xml(&f);
    TCabecalhoArquivo c;
    int profundidade = 0;
    bool primeiroFilho = true;
    bool noCabecalho = false;
    bool cabecalhoLido = false;
    bool emDadosGerais = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++profundidade;
            const QStringView nome = xml.name();
            if (profundidade == 1 && nome != u"Orvak")
                return falha(QStringLiteral("não é um arquivo de declaração"));
            if (profundidade == 2) {
                // Only the first child of the root can be the header, so a "Configuracao" further
                // down is not taken for it.
                noCabecalho = primeiroFilho && nome == u"Configuracao";
                if (primeiroFilho && !noCabecalho)
                    return falha(QStringLiteral("não tem o cabeçalho da declaração"));
                primeiroFilho = false;
                // Set anew at each section, so it drops back to false as soon as the next section
                // opens.
                emDadosGerais = nome == u"Dados_Gerais";
            } else if (profundidade == 3 && emDadosGerais
                       && (nome == u"Declaracao_Retificadora" || nome == u"Tipo_Declaracao")) {
                QString &alvo = nome == u"Tipo_Declaracao" ? c.Tipo_Declaracao : c.Declaracao_Retificadora;
                alvo = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                // Reading the text also consumes the field's end tag, so the loop never sees it
                // and the depth must be lowered here. For a field, the depth goes from 2 to 3 at
                // its start tag and back to 2 here. Without this the end of the section would be
                // met at depth 3 and the header would not count as read.
                --profundidade;
            } else if (profundidade == 3 && noCabecalho) {
                const QString campo = nome.toString();
                // A field not named here leaves the pointer null, and its content is then passed
                // over by the normal depth count. When a field occurs twice, the last one wins.
                QString *alvo = campo == u"Cod_Muni"      ? &c.Cod_Muni
                                : campo == u"Nom_Muni"    ? &c.Nom_Muni
                                : campo == u"Sig_UF"      ? &c.Sig_UF
                                : campo == u"Num_Ano"     ? &c.Num_Ano
                                : campo == u"Num_Peri"    ? &c.Num_Peri
                                : campo == u"VersaoOrvak" ? &c.VersaoOrvak
                                                          : nullptr;
                if (alvo) {
                    *alvo = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    --profundidade;
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // The header counts as read only at its end tag.
            if (profundidade == 2 && noCabecalho) {
                noCabecalho = false;
                cabecalhoLido = true;
            }
            --profundidade;
        }
    }
    // The loop also ends on a parse error, so the end of input must be told apart from a failure
    // here, before the header is trusted.
    if (xml.hasError())
        return falha(QStringLiteral("não é um XML válido (linha %1: %2)").arg(xml.lineNumber()).arg(xml.errorString()));
    // Reached by a well-formed file whose root has no child elements.
    if (!cabecalhoLido)
        return falha(QStringLiteral("não tem o cabeçalho da declaração"));
    return c;
}

// Goes through the folder in file name order, turns each header into a list entry or a refusal,
// and sorts by caption at the end. `motivo` decides between the two outcomes: while it is empty
// the file is accepted.
TListaArquivos ListaArquivosDeclaracao(const QString &Dir, QChar TipoEnteFederado, int Ano,
                                       const TLeitorCabecalho &Leitor)
{
    TListaArquivos lista;
    const QString dir = ComBarra(Dir);
    const QDir pasta(Dir);
    const QFileInfoList arquivos =
        pasta.entryInfoList({QStringLiteral("*")}, QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name);
    for (const QFileInfo &fi : arquivos) {
        // Files with another extension are skipped without a log line and are not counted as
        // refused.
        if (fi.suffix().compare(QStringLiteral("xml"), Qt::CaseInsensitive) != 0)
            continue;
        QString motivo;
        // An injected reader takes the place of the built-in one. It must fill the reason whenever
        // it returns nothing, because the test below goes by the reason alone and an accepted
        // header is then dereferenced.
        const auto cabecalho = Leitor ? Leitor(fi.filePath(), &motivo) : LeCabecalhoArquivo(fi.filePath(), &motivo);
        if (cabecalho) {
            int ano = 0;
            int periodo = 0;
            // The checks run in order and stop at the first that fails, so one reason is logged
            // for each file. Year and period are compared as numbers, so " 2020 " passes for 2020.
            if (!Inteiro(cabecalho->Num_Ano, &ano) || ano != Ano)
                motivo = QStringLiteral("não é uma declaração de %1").arg(Ano);
            else if (!Inteiro(cabecalho->Num_Peri, &periodo) || periodo < 1)
                motivo = QStringLiteral("tem um período inválido");
            else if (cabecalho->VersaoOrvak.trimmed().isEmpty())
                motivo = QStringLiteral("não tem a versão do programa");
            else if (TipoEnteFederado == u'M' ? !Inteiro(cabecalho->Cod_Muni)
                                              : !cabecalho->Cod_Muni.trimmed().isEmpty())
                motivo = QStringLiteral("tem um código de município que não cabe neste programa");
        }
        if (!motivo.isEmpty()) {
            RegistraLog(QStringLiteral("Arquivo \"%1\" deixado de fora da lista: %2.").arg(fi.filePath(), motivo));
            lista.Recusados << fi.fileName();
            continue;
        }
        TArquivo a;
        a.Codigo = cabecalho->Cod_Muni.trimmed();
        a.Dir = dir;
        a.Nome = fi.fileName();
        a.Dono = cabecalho->Nom_Muni + QStringLiteral(" - ") + cabecalho->Sig_UF;
        a.Ano = cabecalho->Num_Ano.trimmed();
        a.Periodo = cabecalho->Num_Peri.trimmed();
        // Looks only at files accepted so far and only at the code. With periods 1 and 2 of one
        // municipality in the folder, the second by file name is marked, though its period
        // differs. The mark is set before the sort, so it follows file name order and not the
        // order shown.
        a.Repetido = std::any_of(lista.Arquivos.begin(), lista.Arquivos.end(),
                                 [&](const TArquivo &b) { return b.Codigo == a.Codigo; });
        lista.Arquivos.push_back(std::move(a));
    }
    // Stable, so captions that differ only in case keep their file name order.
    std::stable_sort(lista.Arquivos.begin(), lista.Arquivos.end(), [](const TArquivo &a, const TArquivo &b) {
        return a.Legenda().compare(b.Legenda(), Qt::CaseInsensitive) < 0;
    });
    return lista;
}

QString MensagemArquivosRecusados(const TListaArquivos &Lista)
{
    if (Lista.Recusados.isEmpty())
        return {};
    return QStringLiteral("Não foi possível abrir o(s) seguinte(s) arquivo(s): ") + Lista.Recusados.join(QStringLiteral(", "))
           + u'.';
}

// The ticks are sized from the member, not from the moved parameter. This relies on FArquivos
// being declared before FMarcas, since members are initialised in declaration order.
TSelecaoArquivos::TSelecaoArquivos(std::vector<TArquivo> Arquivos)
    : FArquivos(std::move(Arquivos)), FMarcas(FArquivos.size(), true)
{
}

// Sets one tick and, when ticking, clears its rivals. With files 0 and 1 of the same municipality,
// year and period both ticked, ticking 0 again returns {1}; ticking 1 after that returns {1, 0}.
// An index out of range changes nothing and returns an empty list.
std::vector<int> TSelecaoArquivos::Marca(int Index, bool Marcado)
{
    std::vector<int> mudadas;
    if (Index < 0 || Index >= Count())
        return mudadas;
    // Recorded before the tick is overwritten, so an index whose tick stays as it was is left out
    // of the result.
    if (FMarcas[std::size_t(Index)] != Marcado)
        mudadas.push_back(Index);
    FMarcas[std::size_t(Index)] = Marcado;
    if (!Marcado)
        return mudadas;
    const TArquivo &a = Arquivo(Index);
    for (int i = 0; i < Count(); ++i) {
        const TArquivo &b = Arquivo(i);
        if (i != Index && FMarcas[std::size_t(i)] && b.Codigo == a.Codigo && b.Ano == a.Ano && b.Periodo == a.Periodo) {
            FMarcas[std::size_t(i)] = false;
            mudadas.push_back(i);
        }
    }
    return mudadas;
}

bool TSelecaoArquivos::OkHabilitado() const
{
    return std::find(FMarcas.begin(), FMarcas.end(), true) != FMarcas.end();
}

std::vector<TArquivo> TSelecaoArquivos::Escolhidos() const
{
    std::vector<TArquivo> r;
    for (int i = 0; i < Count(); ++i)
        if (Marcado(i))
            r.push_back(Arquivo(i));
    return r;
}

// Inode numbers are unique only within a device, so both values are compared. When either path
// cannot be examined, such as a target not yet created, the comparison falls back to text.
bool MesmoCaminho(const QString &A, const QString &B)
{
    // The same file or folder on the same device (a link, a bind mount, a hard link).
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(A).constData(), &a) == 0 && ::stat(QFile::encodeName(B).constData(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    const auto forma = [](const QString &p) {
        const QFileInfo fi(p);
        const QString canonico = fi.canonicalFilePath();
        // The canonical path is empty for a path that does not exist; the cleaned absolute path
        // then stands in, without "." parts or a trailing slash.
        return canonico.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonico;
    };
    return forma(A) == forma(B);
}

namespace {

enum class TModoSubstituicao { Perguntar, Nenhum, Todos };

// Copies one file onto its target, never onto itself; the target is replaced
// only once the copy is complete.
bool Copia(const QString &origem, const QString &destino)
{
    if (MesmoCaminho(origem, destino)) {
        RegistraLog(QStringLiteral("Cópia recusada: \"%1\" e \"%2\" são o mesmo arquivo.").arg(origem, destino));
        return false;
    }
    return CopiaArquivo(origem, destino, false);
}

// Whether an existing target is replaced, asking while the mode says so;
// `Cancelado` when the user cancelled.
bool Substitui(TModoSubstituicao &modo, IDialogosCopiaSeguranca &dialogos, const QString &pergunta, bool &Cancelado)
{
    Cancelado = false;
    // An earlier "for all" answer settles the matter without a question. The callers keep `modo`
    // outside their loops so that it lasts for the whole run.
    if (modo != TModoSubstituicao::Perguntar)
        return modo == TModoSubstituicao::Todos;
    switch (dialogos.PerguntaSubstituicao(pergunta)) {
    case TRespostaSubstituicao::rsSim: return true;
    case TRespostaSubstituicao::rsNao: return false;
    case TRespostaSubstituicao::rsNaoParaTodos: modo = TModoSubstituicao::Nenhum; return false;
    case TRespostaSubstituicao::rsSimParaTodos: modo = TModoSubstituicao::Todos; return true;
    case TRespostaSubstituicao::rsCancelar: break;
    }
    // A plain "no" and a cancel both return false; this flag is what tells the caller to stop
    // instead of going on to the next file.
    Cancelado = true;
    return false;
}

QString Lista(const QStringList &nomes)
{
    return nomes.join(QStringLiteral(", "));
}

}  // namespace

// Copies under the files' own names. Each existing target is first copied to a temporary folder
// and noted in `substituidos`, which is what a later cancel uses to undo the replacements.
void CriaCopiaSeguranca(const TAnoPeriodo &AnoPeriodo, const QString &DirOrigem, IDialogosCopiaSeguranca &Dialogos)
{
    const TListaArquivos lista = ListaArquivosDeclaracao(DirOrigem, u'M', AnoPeriodo.Ano());
    if (const QString m = MensagemArquivosRecusados(lista); !m.isEmpty())
        MostraMensagemErro(m);
    std::vector<TArquivo> escolhidos;
    if (!Dialogos.SelecionaArquivos(lista, escolhidos)) {
        MostraMensagem(QStringLiteral("O processo de cópia de segurança do(s) arquivo(s) foi cancelado."),
                       TTipoDialogo::mtAviso);
        return;
    }
    const QString escolhida = Dialogos.EscolhePasta(QStringLiteral("Selecione a pasta de destino da cópia de segurança"));
    if (escolhida.isEmpty())
        return;
    const QString destino = ComBarra(escolhida);
    // Checked before any file is touched, and by identity, so a link to the declarations folder is
    // refused as well.
    if (MesmoCaminho(destino, DirOrigem)) {
        MostraMensagemErro(QStringLiteral(
            "Não é possível realizar a cópia de segurança porque as pastas de origem e de destino são iguais."));
        return;
    }
    TDiretorioTemporario guardados;
    struct TGuardado {
        QString Copia;
        QString Alvo;
    };
    std::vector<TGuardado> substituidos;
    QStringList falhas;
    TModoSubstituicao modo = TModoSubstituicao::Perguntar;
    for (const TArquivo &a : escolhidos) {
        const QString alvo = destino + a.Nome;
        const QFileInfo info(alvo);
        // A link whose target is missing does not count as existing, so it is tested separately;
        // otherwise it would be taken for a free name and no question asked.
        if (info.exists() || info.isSymLink()) {
            bool cancelado = false;
            if (!Substitui(modo, Dialogos, QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?").arg(alvo),
                           cancelado)) {
                if (!cancelado)
                    continue;
                QStringList naoRestaurados;
                // Goes backwards through the replacements, undoing the latest first. Only replaced
                // targets are in this list; files copied to names that were free stay in the
                // destination.
                for (auto it = substituidos.rbegin(); it != substituidos.rend(); ++it)
                    if (!CopiaArquivo(it->Copia, it->Alvo, false))
                        naoRestaurados << it->Alvo;
                MostraMensagem(QStringLiteral("A cópia dos arquivos foi cancelada."), TTipoDialogo::mtAviso);
                if (!naoRestaurados.isEmpty())
                    MostraMensagemErro(QStringLiteral("Não foi possível devolver o conteúdo anterior do(s) seguinte(s) "
                                                      "arquivo(s): %1. A cópia anterior está em \"%2\".")
                                           .arg(Lista(naoRestaurados), guardados.Libera()));
                return;
            }
            // The old target is kept aside first; without that copy it is not replaced.
            const QString guarda = guardados.Valido()
                                       ? guardados.Caminho() + QString::number(substituidos.size()) + u'_' + a.Nome
                                       : QString();
            // The temporary folder is checked only here, so files going to free names are copied
            // even when it is not usable. A failure skips this file and the loop goes on with the
            // rest.
            if (guarda.isEmpty() || MesmoCaminho(a.Caminho(), alvo) || !CopiaArquivo(alvo, guarda, true)) {
                falhas << a.Nome;
                continue;
            }
            // Noted before the copy is tried, so a cancel on a later file restores this target
            // even when its own copy failed. The list size also numbers the kept files: the first
            // is "0_" plus the name, the next "1_".
            substituidos.push_back({guarda, alvo});
        }
        if (!Copia(a.Caminho(), alvo))
            falhas << a.Nome;
    }
    if (!falhas.isEmpty()) {
        MostraMensagemErro(QStringLiteral("A cópia de segurança não foi concluída. Não foi possível copiar o(s) "
                                          "seguinte(s) arquivo(s) para \"%1\": %2.")
                               .arg(QDir::toNativeSeparators(escolhida), Lista(falhas)));
        return;
    }
    MostraMensagemInformacao(QStringLiteral("Processo de cópia de segurança concluído."));
}

// Here the folder is asked for first, because the list comes from it. Nothing is set aside, so a
// replacement cannot be undone by a cancel.
bool RestauraCopiaSeguranca(const TAnoPeriodo &AnoPeriodo, const QString &DirDestino,
                            IDialogosCopiaSeguranca &Dialogos)
{
    const QString escolhida = Dialogos.EscolhePasta(QStringLiteral("Selecione a pasta da cópia de segurança"));
    if (escolhida.isEmpty())
        return false;
    const QString origem = ComBarra(escolhida);
    if (MesmoCaminho(origem, DirDestino)) {
        MostraMensagemErro(QStringLiteral(
            "Não é possível restaurar cópia de segurança porque as pastas de origem e de destino são iguais."));
        return false;
    }
    const TListaArquivos lista = ListaArquivosDeclaracao(origem, u'M', AnoPeriodo.Ano());
    if (const QString m = MensagemArquivosRecusados(lista); !m.isEmpty())
        MostraMensagemErro(m);
    std::vector<TArquivo> escolhidos;
    if (!Dialogos.SelecionaArquivos(lista, escolhidos)) {
        MostraMensagem(QStringLiteral("O processo de restauração de cópia de segurança do(s) arquivo(s) foi cancelado."),
                       TTipoDialogo::mtAviso);
        return false;
    }
    const QString destino = ComBarra(DirDestino);
    int copiados = 0;
    QStringList falhas;
    TModoSubstituicao modo = TModoSubstituicao::Perguntar;
    for (const TArquivo &a : escolhidos) {
        // The listing took only files with a numeric code, year and period.
        const QString alvo =
            destino + ObtemNomeArquivoDeclaracao(a.Codigo.toInt(), a.Ano.toInt(), a.Periodo.toInt());
        const QFileInfo info(alvo);
        if (info.exists() || info.isSymLink()) {
            bool cancelado = false;
            if (!Substitui(modo, Dialogos,
                           QStringLiteral("Já existe um arquivo de \"%1\". Deseja substituí-lo?").arg(a.Dono), cancelado)) {
                if (!cancelado)
                    continue;
                MostraMensagem(QStringLiteral("A restauração de um ou mais arquivos de cópia de segurança foi cancelada."),
                               TTipoDialogo::mtAviso);
                // Leaves the loop instead of the function, so files restored before the cancel
                // still count in the result and failures are still reported.
                break;
            }
        }
        if (Copia(a.Caminho(), alvo))
            ++copiados;
        else
            falhas << a.Nome;
    }
    if (!falhas.isEmpty())
        MostraMensagemErro(QStringLiteral("Não foi possível restaurar o(s) seguinte(s) arquivo(s): %1.").arg(Lista(falhas)));
    // Covers the case where each file was declined or failed, as well as an empty selection. Past
    // this point the result is true even if some files failed.
    if (copiados == 0) {
        MostraMensagem(QStringLiteral("Nenhum arquivo de cópia de segurança foi de restaurado."), TTipoDialogo::mtAviso);
        return false;
    }
    if (falhas.isEmpty())
        MostraMensagemInformacao(QStringLiteral("Processo de restauração de cópia de segurança concluído."));
    return true;
}
