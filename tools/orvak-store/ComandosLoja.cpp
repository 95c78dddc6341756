/*
 * Runs the verbs of a command-line tool that builds, checks, dumps and unpacks a store of metadata
 * packages. ExecutaComandoLoja takes the verb, checks the argument count and either hands the
 * remaining arguments to a helper or handles the verb itself. The helpers report failures by
 * throwing, and the dispatcher turns the exceptions it catches into one line on erro. Exit codes
 * are 0 for success, 1 for a caught exception and 2 for wrong usage.
 */
#include "ComandosLoja.h"

#include "store/ConstrutorMetadados.h"
#include "common/Excecoes.h"
#include "package/ExtracaoArquivo.h"
#include "table/FonteTabela.h"
#include "package/GravacaoArquivo.h"
#include "store/Metadados.h"
#include "common/Sistema.h"
#include "table/TabelaDados.h"
#include "common/Tipos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <new>

namespace {

const char *const Uso =
    "uso: orvak-store <verbo> ...\n"
    "  build SRC OUT        fontes (SRC/tabelas/*.tsv, SRC/modelos/<NOME>/) -> repositório OUT\n"
    "  verify STORE [ANO PERIODO TIPO]\n"
    "                       o teste do repositório (2020 1 M) e a abertura de todos os pacotes\n"
    "  dump STORE TABELA    as linhas da tabela na forma das fontes\n"
    "  pack ARQUIVO PACOTE  um arquivo -> pacote\n"
    "  unpack PACOTE DIR    todo o conteúdo do pacote -> DIR\n"
    "  checksum ARQUIVO     X e Y da soma de verificação (17 algarismos)\n";

// Built ahead, so that the bad_alloc handler has no message text to allocate.
const QString MemoriaInsuficiente = QStringLiteral("memória insuficiente para concluir a operação.");

// Unpack appends relative paths directly to the result, so it must end in a slash: /a/b becomes
// /a/b/ and the root stays as it is.
QString Barra(const QString &d) { return d.endsWith(u'/') ? d : d + u'/'; }

int Build(const QStringList &a, QTextStream &saida)
{
    const QStringList pacotes = ConstroiMetadados(a[0], a[1]);
    saida << "repositório " << QDir(a[1]).absolutePath() << ": " << pacotes.size() << " pacotes e o índice\n";
    return 0;
}

// Walks the index and opens each package it lists; the first one that cannot be opened throws and
// ends the check. Packages lying in the folder but not in the index only produce warnings and
// leave the exit code at 0.
int Verify(const QStringList &a, QTextStream &saida, QTextStream &erro)
{
    bool ok = true;
    const int ano = a.size() > 1 ? a[1].toInt(&ok) : 2020;
    const int periodo = a.size() > 2 ? a[2].toInt(&ok) : 1;
    const QString tipo = a.size() > 3 ? a[3] : QStringLiteral("M");
    if (!ok)
        throw EErro(QStringLiteral("O ano e o período devem ser números."));
    TControleMetadados c(Barra(QDir(a[0]).absolutePath()));
    c.Testa(ano, periodo, tipo);
    TTabela &idx = c.cdsMetadados();
    QSet<QString> listados;
    int tabelas = 0, modelos = 0;
    for (idx.First(); !idx.Eof(); idx.Next()) {
        const QString pacote = idx.FieldByName(QStringLiteral("ARQUIVO")).AsString();
        listados.insert(pacote);
        const int posicao = idx.RecNo();
        if (pacote.endsWith(QStringLiteral(".czip"), Qt::CaseInsensitive)) {
            c.ExtraiConteudo(pacote);
            // completeBaseName drops only the last suffix, so A.B.czip must yield A.B.html.
            const QString html = QFileInfo(pacote).completeBaseName() + QStringLiteral(".html");
            if (!QFileInfo(c.DirSaida() + html).isFile())
                throw EErro(QStringLiteral("O modelo %1 não tem o arquivo %2.").arg(pacote, html));
            ++modelos;
        } else {
            // The table is loaded just to prove that it opens, then discarded.
            TTabela t(pacote);
            t.LoadFromFile(c.ObtemArquivoXML(pacote));
            ++tabelas;
        }
        idx.SetRecNo(posicao);  // the lookups of the extraction move the index
    }
    int avisos = 0;
    // The name filter ignores case but the set lookup does not, so a file whose case differs from
    // its index entry is reported as unlisted.
    for (const QString &f : QDir(c.DirMetadados()).entryList({"*.cml", "*.czip"}, QDir::Files, QDir::Name))
        if (f != TControleMetadados::ArquivoIndice && !listados.contains(f)) {
            erro << "aviso: o pacote " << f << " não está no índice\n";
            ++avisos;
        }
    saida << "repositório válido (versão " << c.Versao() << "): " << tabelas << " tabelas e " << modelos
          << " modelos abertos";
    if (avisos)
        saida << ", " << avisos << " pacotes fora do índice";
    saida << "\n";
    return 0;
}

int Dump(const QStringList &a, QTextStream &saida)
{
    TControleMetadados c(Barra(QDir(a[0]).absolutePath()));
    QString pacote = a[1];
    // The table may be named with or without the suffix: X and X.cml read the same package.
    if (!pacote.endsWith(QStringLiteral(".cml"), Qt::CaseInsensitive))
        pacote += QStringLiteral(".cml");
    TTabela t(pacote);
    t.LoadFromFile(c.ObtemArquivoXML(pacote));
    saida << EscreveFonteTabela(t);
    return 0;
}

// Extracts inside a temporary folder and then copies each entry to DIR under the same relative
// path, printing the target after its copy succeeds.
int Unpack(const QStringList &a, QTextStream &saida)
{
    if (!QFileInfo(a[0]).isFile())
        throw EErro(QStringLiteral("O arquivo %1 não existe.").arg(a[0]));
    const QString dir = Barra(QDir(a[1]).absolutePath());
    if (!QDir().mkpath(dir))
        throw EErro(QStringLiteral("Não foi possível criar o diretório %1.").arg(dir));
    // The package is read from a copy in the target folder, where its
    // entries are extracted.
    TDiretorioTemporario tmp;
    if (!tmp.Valido())
        throw EErro(QStringLiteral("Não foi possível criar um diretório temporário."));
    const QString copia = tmp.Caminho() + QFileInfo(a[0]).fileName();
    if (!CopiaArquivo(a[0], copia, false))
        throw EErro(QStringLiteral("Não foi possível copiar o arquivo %1 para %2.").arg(a[0], tmp.Caminho()));
    const QStringList extraidos = ExtraiConteudoPacote(copia);
    for (const QString &e : extraidos) {
        // An entry at tmp/x/y.html gives x/y.html, which is then placed under the target folder.
        const QString relativo = QDir(tmp.Caminho()).relativeFilePath(e);
        const QString alvo = dir + relativo;
        QDir().mkpath(QFileInfo(alvo).absolutePath());
        if (!CopiaArquivo(e, alvo, false))
            throw EErro(QStringLiteral("Não foi possível copiar o arquivo %1 para %2.").arg(relativo, dir));
        saida << alvo << "\n";
    }
    return 0;
}

}  // namespace

int ExecutaComandoLoja(const QStringList &argumentos, QTextStream &saida, QTextStream &erro)
{
    // With no arguments value(0) is empty and matches no verb, so the usage text is printed.
    const QString verbo = argumentos.value(0);
    const QStringList a = argumentos.mid(1);
    // Counts exclude the verb. A wrong count prints the usage here, so callers only have to return
    // 2.
    auto aceita = [&](int minimo, int maximo) {
        if (a.size() >= minimo && a.size() <= maximo)
            return true;
        erro << Uso;
        return false;
    };
    try {
        if (verbo == u"build")
            return aceita(2, 2) ? Build(a, saida) : 2;
        if (verbo == u"verify")
            return aceita(1, 4) ? Verify(a, saida, erro) : 2;
        if (verbo == u"dump")
            return aceita(2, 2) ? Dump(a, saida) : 2;
        if (verbo == u"pack") {
            if (!aceita(2, 2))
                return 2;
            CompactaCriptografaArquivo(a[0], a[1]);
            return 0;
        }
        if (verbo == u"unpack")
            return aceita(2, 2) ? Unpack(a, saida) : 2;
        if (verbo == u"checksum") {
            if (!aceita(1, 1))
                return 2;
            if (!QFileInfo(a[0]).isFile())
                throw EErro(QStringLiteral("O arquivo %1 não existe.").arg(a[0]));
            const TChecksum c = CalculaChecksum(a[0]);
            // Seventeen significant digits are enough to read a double back to the same value.
            saida << "X = " << QString::number(c.X, 'g', 17) << "\nY = " << QString::number(c.Y, 'g', 17) << "\n";
            return 0;
        }
        erro << Uso;
        return 2;
    } catch (const EOrvak &e) {
        erro << "orvak-store " << verbo << ": " << e.Mensagem() << "\n";
        return 1;
    } catch (const std::bad_alloc &) {
        // bad_alloc derives from std::exception, so it has to be caught first to keep its own
        // message.
        erro << "orvak-store " << verbo << ": " << MemoriaInsuficiente << "\n";
        return 1;
    } catch (const std::exception &e) {
        erro << "orvak-store " << verbo << ": " << QString::fromLocal8Bit(e.what()) << "\n";
        return 1;
    }
}
