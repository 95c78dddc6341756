/*
 * Loads an ini file into a list of lines, looks up and edits values in that list, and writes the
 * whole list back. The constructor detects the encoding and the line ends and remembers both for
 * Grava, so edits stay in memory until Grava is called. Lookups find a section header first and
 * then scan forward to the next header. A file that exists but failed to load blocks Grava, which
 * would otherwise replace it with an empty one.
 */
#include "common/PerfilIni.h"

#include "common/Funcoes.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

// A header needs just the opening bracket: without a closing one, the rest of the line is the
// name. Text after the closing bracket is ignored.
bool EhSecao(const QString &linha, QString *nome = nullptr)
{
    const QString t = linha.trimmed();
    if (!t.startsWith(u'['))
        return false;
    if (nome) {
        const qsizetype fim = t.indexOf(u']');
        *nome = (fim < 0 ? t.mid(1) : t.mid(1, fim - 1)).trimmed();
    }
    return true;
}

// A "key=value" line; comments never are.
bool EhChave(const QString &linha, QString &chave, QString *valor = nullptr)
{
    const QString t = linha.trimmed();
    if (t.startsWith(u';') || t.startsWith(u'['))
        return false;
    // Searched in the untrimmed line, since the cuts below use positions in that same string.
    const qsizetype igual = linha.indexOf(u'=');
    if (igual < 0)
        return false;
    chave = linha.left(igual).trimmed();
    if (valor) {
        QString v = linha.mid(igual + 1).trimmed();
        // The size test keeps a lone quote from counting as both ends of a pair.
        if (v.size() >= 2 && v.front() == v.back() && (v.front() == u'"' || v.front() == u'\''))
            v = v.mid(1, v.size() - 2);
        *valor = v;
    }
    return true;
}

bool Igual(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The text in Windows-1252, or nothing when a character has no byte there.
std::optional<QByteArray> ParaCp1252(const QString &texto)
{
    QByteArray r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        // Each character is converted alone and read back; a difference shows that the code page
        // replaced it, which a conversion of the whole text would not reveal.
        const QString um(c);
        QByteArray b = ParaCodePage(um);
        if (DeCodePage(b) != um) {
            // The bytes the code page leaves undefined read back as themselves.
            if (c.unicode() < 0x80 || c.unicode() >= 0xA0)
                return std::nullopt;
            // Only 0x80 to 0x9F reach this point, so the value fits one byte. The second round
            // trip confirms that the byte reads back as the same character.
            b = QByteArray(1, char(c.unicode()));
            if (DeCodePage(b) != um)
                return std::nullopt;
        }
        r += b;
    }
    return r;
}

QByteArray ParaUtf16(const QString &texto, bool bigEndian)
{
    QByteArray r;
    r.reserve(2 + 2 * texto.size());
    auto par = [&](char16_t u) {
        const char alto = char(u >> 8), baixo = char(u & 0xFF);
        r += bigEndian ? alto : baixo;
        r += bigEndian ? baixo : alto;
    };
    // The byte order mark goes through the same lambda as the text, so its bytes come out in the
    // chosen order.
    par(0xFEFF);
    for (QChar c : texto)
        par(c.unicode());
    return r;
}

}  // namespace

TPerfilIni::TPerfilIni(QString Arquivo) : FArquivo(std::move(Arquivo))
{
    QFile f(FArquivo);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        FLido = false;
        return;
    }
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        FLido = false;
        return;
    }
    QString texto;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        FCodificacao = TCodificacao::Utf8Bom;
        texto = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool be = bytes.startsWith("\xFE\xFF");
        FCodificacao = be ? TCodificacao::Utf16Be : TCodificacao::Utf16Le;
        QStringDecoder d(be ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
        texto = d(bytes.mid(2));
    } else {
        // Text that is valid UTF-8 and not plain ASCII was written in UTF-8;
        // anything else is read in the system's code page.
        QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString utf8 = d(bytes);
        // A plain ASCII file keeps the default Cp1252, so an accented letter added later is
        // written in the code page and not in UTF-8.
        const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return (c & 0x80) == 0; });
        if (!d.hasError() && !ascii) {
            FCodificacao = TCodificacao::Utf8;
            texto = utf8;
        } else {
            texto = DeCodePage(bytes);
        }
    }
    if (texto.isEmpty())
        return;
    const qsizetype primeira = texto.indexOf(u'\n');
    // The first line break decides for the whole file: with mixed line ends, Grava writes them all
    // like the first.
    if (primeira >= 0)
        FFimLinha = primeira > 0 && texto.at(primeira - 1) == u'\r' ? QStringLiteral("\r\n") : QStringLiteral("\n");
    FFimNaUltima = texto.endsWith(u'\n');
    FLinhas = texto.split(u'\n');
    // Splitting after a final line break leaves an empty last item that is no line of the file;
    // Grava adds the break again from FFimNaUltima.
    if (FFimNaUltima)
        FLinhas.removeLast();
    for (QString &l : FLinhas)
        if (l.endsWith(u'\r'))
            l.chop(1);
}

int TPerfilIni::Secao(const QString &Secao) const
{
    QString nome;
    for (int i = 0; i < FLinhas.size(); ++i)
        if (EhSecao(FLinhas[i], &nome) && Igual(nome, Secao))
            return i;
    return -1;
}

int TPerfilIni::Chave(int Secao, const QString &Chave) const
{
    QString nome;
    // The scan ends at the next header, so keys in a later section of the same name are not found.
    for (int i = Secao + 1; i < FLinhas.size() && !EhSecao(FLinhas[i]); ++i)
        if (EhChave(FLinhas[i], nome) && Igual(nome, Chave))
            return i;
    return -1;
}

// With the header at 0, a key at 1, a blank line at 2 and the next header at 3, the result is 2: a
// new key goes above the blank line. An empty section gives the line after its header.
int TPerfilIni::FimSecao(int Secao) const
{
    int ultima = Secao;
    for (int i = Secao + 1; i < FLinhas.size() && !EhSecao(FLinhas[i]); ++i)
        if (!FLinhas[i].trimmed().isEmpty())
            ultima = i;
    return ultima + 1;
}

std::optional<QString> TPerfilIni::Valor(const QString &Secao, const QString &Chave) const
{
    // The parameters hide the methods of the same name, hence the this->.
    const int s = this->Secao(Secao);
    if (s < 0)
        return std::nullopt;
    const int k = this->Chave(s, Chave);
    if (k < 0)
        return std::nullopt;
    QString nome, valor;
    EhChave(FLinhas[k], nome, &valor);
    return valor;
}

bool TPerfilIni::DefineValor(const QString &Secao, const QString &Chave, const QString &Valor)
{
    auto quebra = [](const QString &t) { return t.contains(u'\n') || t.contains(u'\r'); };
    // A key with outer spaces is refused because lookups compare against the trimmed name and
    // would not find it again. A leading ";" or "[" would turn the line into a comment or a
    // header.
    if (quebra(Secao) || quebra(Chave) || quebra(Valor) || Secao.trimmed().isEmpty() || Secao.contains(u']')
        || Chave.trimmed().isEmpty() || Chave.trimmed() != Chave || Chave.contains(u'=') || Chave.startsWith(u';')
        || Chave.startsWith(u'['))
        return false;
    const QString linha = Chave + u'=' + Valor;
    const int s = this->Secao(Secao);
    if (s < 0) {
        FLinhas << u'[' + Secao + u']' << linha;
        return true;
    }
    const int k = this->Chave(s, Chave);
    if (k >= 0)
        FLinhas[k] = FLinhas[k].left(FLinhas[k].indexOf(u'=') + 1) + Valor;
    else
        FLinhas.insert(FimSecao(s), linha);
    return true;
}

bool TPerfilIni::Grava()
{
    if (!FLido)
        return false;
    QString texto = FLinhas.join(FFimLinha);
    if (FFimNaUltima && !FLinhas.isEmpty())
        texto += FFimLinha;
    QByteArray bytes;
    switch (FCodificacao) {
    case TCodificacao::Cp1252:
        if (const auto b = ParaCp1252(texto)) {
            bytes = *b;
            break;
        }
        // The change lasts in the object, so later calls to Grava also write UTF-8.
        FCodificacao = TCodificacao::Utf8;
        [[fallthrough]];
    case TCodificacao::Utf8: bytes = texto.toUtf8(); break;
    case TCodificacao::Utf8Bom: bytes = QByteArray("\xEF\xBB\xBF") + texto.toUtf8(); break;
    case TCodificacao::Utf16Le: bytes = ParaUtf16(texto, false); break;
    case TCodificacao::Utf16Be: bytes = ParaUtf16(texto, true); break;
    }
    QSaveFile f(FArquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        // Once cancelled, the temporary file is dropped and the existing file stays as it was.
        f.cancelWriting();
        return false;
    }
    return f.flush() && f.commit();
}
