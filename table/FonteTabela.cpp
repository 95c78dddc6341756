/*
 * Turns tab-separated text into an in-memory table and writes a table back in the same form. The
 * first line that is neither blank nor a "#" comment declares the fields as NAME:type, and each
 * later one is a row. Lines are split at tabs before escapes are undone, so a value can carry a
 * tab or line break written as an escape. A memo may instead name a file below the table's folder.
 * Problems in the text are raised as EErro with the source name and line number.
 */
#include "table/FonteTabela.h"

#include "common/Excecoes.h"
#include "table/TabelaDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

[[noreturn]] void Falha(const QString &nome, int linha, const QString &problema)
{
    throw EErro(QStringLiteral("%1:%2: %3").arg(nome).arg(linha).arg(problema));
}

// Breaks one declaration into name, type and sizes: "VALOR:fixed(15,2)" gives a width of 15 and 2
// decimals, while "ID:i4" leaves both at 0.
TDefinicaoCampo LeDeclaracao(const QString &texto, const QString &nome, int linha)
{
    // The closing anchor makes the match try the longer names: without it "dateTime" would stop at
    // "date" and "string.uni" at "string".
    static const QRegularExpression forma(
        QStringLiteral(R"(^([A-Za-z_][A-Za-z0-9_]*):(i2|i4|i8|r8|boolean|date|dateTime|memo|string|string\.uni|fixed)(?:\((\d+)(?:,(\d+))?\))?$)"));
    const auto m = forma.match(texto.trimmed());
    if (!m.hasMatch())
        Falha(nome, linha, QStringLiteral("a declaração de campo \"%1\" não está na forma NOME:tipo.").arg(texto));
    const QString tipo = m.captured(2);
    const bool temLargura = m.capturedLength(3) > 0, temDecimais = m.capturedLength(4) > 0;
    TDefinicaoCampo d;
    d.Nome = m.captured(1);
    d.Largura = m.captured(3).toInt();
    d.Decimais = m.captured(4).toInt();
    // Sizes must be present exactly when the type calls for them, so "i4(3)" is refused just as
    // "fixed(10)" is.
    auto exige = [&](bool largura, bool decimais) {
        if (temLargura != largura || temDecimais != decimais)
            Falha(nome, linha, QStringLiteral("o tipo de %1 pede %2.").arg(d.Nome,
                  largura ? (decimais ? QStringLiteral("(largura,decimais)") : QStringLiteral("(largura)"))
                          : QStringLiteral("nenhum tamanho")));
    };
    static const std::pair<const char16_t *, TTipoCampo> tipos[] = {
        {u"i2", TTipoCampo::Inteiro2}, {u"i4", TTipoCampo::Inteiro4}, {u"i8", TTipoCampo::Inteiro8},
        {u"r8", TTipoCampo::Real}, {u"boolean", TTipoCampo::Logico}, {u"date", TTipoCampo::Data},
        {u"dateTime", TTipoCampo::DataHora}, {u"memo", TTipoCampo::Memo},
        {u"string", TTipoCampo::Texto}, {u"string.uni", TTipoCampo::TextoUni}, {u"fixed", TTipoCampo::Fixo},
    };
    // This list has to name every type the pattern accepts. One added only to the pattern would
    // match here with nothing and keep the default type.
    for (const auto &[n, t] : tipos)
        if (tipo == QStringView(n))
            d.Tipo = t;
    if (d.Tipo == TTipoCampo::Texto || d.Tipo == TTipoCampo::TextoUni)
        exige(true, false);
    else if (d.Tipo == TTipoCampo::Fixo)
        exige(true, true);
    else
        exige(false, false);
    return d;
}

// Reverses Escapa. An unknown escape or a lone backslash at the end is an error and is not kept as
// text.
QString Desfaz(QStringView v, const QString &nome, int linha)
{
    if (!v.contains(u'\\'))
        return v.toString();
    QString r;
    r.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] != u'\\') {
            r += v[i];
            continue;
        }
        // Steps onto the character after the backslash and consumes it, so two backslashes
        // followed by "t" give one backslash and a "t", not a tab.
        if (++i >= v.size())
            Falha(nome, linha, QStringLiteral("barra invertida no fim do valor."));
        switch (v[i].unicode()) {
        case u't': r += u'\t'; break;
        case u'n': r += u'\n'; break;
        case u'\\': r += u'\\'; break;
        default: Falha(nome, linha, QStringLiteral("escape desconhecido \"\\%1\".").arg(v[i]));
        }
    }
    return r;
}

// Works character by character in a single pass, so the backslashes it adds are not escaped again.
QString Escapa(const QString &v)
{
    QString r;
    r.reserve(v.size());
    for (QChar c : v) {
        if (c == u'\\') r += QStringLiteral("\\\\");
        else if (c == u'\t') r += QStringLiteral("\\t");
        else if (c == u'\n') r += QStringLiteral("\\n");
        else r += c;
    }
    return r;
}

QString TextoDoArquivoMemo(const QString &caminho, const QString &pastaBase, const QString &nome, int linha)
{
    if (caminho.isEmpty() || QDir::isAbsolutePath(caminho))
        Falha(nome, linha, QStringLiteral("o caminho \"%1\" deve ser relativo à pasta das tabelas.").arg(caminho));
    const QString base = QDir(pastaBase).absolutePath();
    // The path is cleaned before the prefix test so that ".." is already resolved. With base
    // "/d/tab", "../tab2/x" becomes "/d/tab2/x" and is refused; the slash in the prefix is what
    // tells "tab2" from "tab".
    const QString alvo = QDir::cleanPath(base + u'/' + caminho);
    if (!alvo.startsWith(base + u'/'))
        Falha(nome, linha, QStringLiteral("o caminho \"%1\" sai da pasta das tabelas.").arg(caminho));
    QFile f(alvo);
    if (!f.open(QIODevice::ReadOnly))
        Falha(nome, linha, QStringLiteral("não foi possível ler o arquivo %1.").arg(caminho));
    return QString::fromUtf8(f.readAll());
}

}  // namespace

std::unique_ptr<TTabela> LeFonteTabelaTexto(const QString &Texto, const QString &Nome, const QString &PastaBase)
{
    auto tabela = std::make_unique<TTabela>(Nome);
    const QStringList linhas = Texto.split(u'\n');
    bool temCabecalho = false;
    int nc = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        QStringView l = linhas[i];
        if (l.endsWith(u'\r'))
            l.chop(1);
        // A line of nothing but tabs counts as blank and adds no row.
        if (l.trimmed().isEmpty() || l.startsWith(u'#'))
            continue;
        // Counted from 1 and including skipped lines, so the number matches what a text editor
        // shows.
        const int numero = i + 1;
        const auto partes = l.split(u'\t');
        if (!temCabecalho) {
            for (const auto &p : partes) {
                const TDefinicaoCampo d = LeDeclaracao(p.toString(), Nome, numero);
                if (tabela->FindField(d.Nome) >= 0)
                    Falha(Nome, numero, QStringLiteral("o campo %1 está repetido.").arg(d.Nome));
                tabela->AddField(d);
            }
            // The data set is created once all fields of the header are known; rows can be
            // appended only after that.
            tabela->CreateDataSet();
            nc = tabela->FieldCount();
            temCabecalho = true;
            continue;
        }
        // Fewer values than fields are accepted: the remaining fields stay as Append left them, as
        // does a field whose value is empty.
        if (partes.size() > nc)
            Falha(Nome, numero, QStringLiteral("a linha tem %1 valores e a tabela %2 campos.").arg(partes.size()).arg(nc));
        tabela->Append();
        for (int c = 0; c < int(partes.size()); ++c) {
            if (partes[c].isEmpty())
                continue;
            QString valor = Desfaz(partes[c], Nome, numero);
            const TDefinicaoCampo &d = tabela->FieldDef(c);
            // The prefix is 9 characters long, hence mid(9). The file's text goes into the memo as
            // it stands, without undoing escapes.
            if (d.Tipo == TTipoCampo::Memo && valor.startsWith(u"@arquivo:"))
                valor = TextoDoArquivoMemo(valor.mid(9), PastaBase, Nome, numero);
            try {
                // A value that does not fit the field's type raises EConversao, which is raised
                // again with the source name and line.
                tabela->Field(c).SetString(valor);
            } catch (const EConversao &e) {
                Falha(Nome, numero, e.Mensagem());
            }
        }
    }
    if (!temCabecalho)
        Falha(Nome, 1, QStringLiteral("falta a linha que declara os campos."));
    tabela->First();
    return tabela;
}

std::unique_ptr<TTabela> LeFonteTabela(const QString &Arquivo)
{
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EErro(QStringLiteral("Não foi possível ler o arquivo %1.").arg(Arquivo));
    // The file's own folder becomes the base for memo paths, so a table and its memo files can be
    // moved together.
    const QFileInfo info(Arquivo);
    auto t = LeFonteTabelaTexto(QString::fromUtf8(f.readAll()), info.fileName(), info.absolutePath());
    return t;
}

// Walks the table with its own cursor, which ends up past the last row. Memo text is written
// inline, so a table read with "@arquivo:" does not get those references back.
QString EscreveFonteTabela(TTabela &Tabela)
{
    QStringList cabecalho;
    for (int c = 0; c < Tabela.FieldCount(); ++c) {
        const TDefinicaoCampo &d = Tabela.FieldDef(c);
        QString tipo = d.Tipo == TTipoCampo::Memo ? QStringLiteral("memo") : NomeTipoCampo(d.Tipo);
        if (d.Tipo == TTipoCampo::Texto || d.Tipo == TTipoCampo::TextoUni)
            tipo += QStringLiteral("(%1)").arg(d.Largura);
        else if (d.Tipo == TTipoCampo::Fixo)
            tipo += QStringLiteral("(%1,%2)").arg(d.Largura).arg(d.Decimais);
        cabecalho << d.Nome + u':' + tipo;
    }
    QString saida = cabecalho.join(u'\t') + u'\n';
    for (Tabela.First(); !Tabela.Eof(); Tabela.Next()) {
        QStringList valores;
        // Escaping keeps a tab or line break inside a value from being read back as a new column
        // or row.
        for (int c = 0; c < Tabela.FieldCount(); ++c)
            valores << Escapa(Tabela.Field(c).AsFileText());
        saida += valores.join(u'\t') + u'\n';
    }
    return saida;
}
