#include "files/DocumentoDeclaracao.h"

#include "common/Funcoes.h"

#include <QHash>
#include <QStringDecoder>

#include <cstring>

namespace {

// The declaration file nests about a dozen levels; anything much deeper is
// not one.
constexpr int ProfundidadeMaxima = 64;
constexpr qsizetype TamanhoMaximo = qsizetype(256) * 1024 * 1024;

bool CaracterXml(char32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

const TElementoXml *TElementoXml::Filho(QStringView nome) const
{
    const auto bytes = size_t(nome.size()) * sizeof(QChar);
    for (const TElementoXml &f : Filhos)
        if (f.Nome.size() == nome.size() && std::memcmp(f.Nome.constData(), nome.data(), bytes) == 0)
            return &f;
    return nullptr;
}

QString TElementoXml::TextoFilho(QStringView nome) const
{
    const TElementoXml *f = Filho(nome);
    return f ? f->Texto : QString();
}

namespace {

// A strict reader of the XML the declaration file uses: elements, text,
// character and the five predefined entity references, CDATA sections,
// comments and processing instructions; attributes are read and ignored. A
// document type declaration is refused (no entity of its own is expanded).
class TLeitorXml {
public:
    TLeitorXml(const QString &texto, TElementoXml &raiz)
        : ini(texto.constData()), p(ini), fim(ini + texto.size()), R(raiz), FFilhos(ProfundidadeMaxima + 1)
    {
    }

    bool Le(QString &erro)
    {
        if (!Prologo() || !Elemento(R, 0))
            return Falha(erro);
        // Only comments, instructions and blanks after the root.
        while (true) {
            Brancos();
            if (p == fim)
                return true;
            const TPulo pulo = PulaComentarioOuInstrucao();
            if (pulo == TPulo::Nada)
                FErro = QStringLiteral("conteúdo após o elemento raiz");
            if (pulo != TPulo::Pulou)
                return Falha(erro);
        }
    }

private:
    bool Falha(QString &erro)
    {
        erro = FErro.isEmpty() ? QStringLiteral("documento malformado") : FErro;
        erro += QStringLiteral(" (posição %1)").arg(p - ini);
        return false;
    }

    static bool Branco(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
    static bool LetraAscii(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
    static bool InicioNome(QChar c)
    {
        const char16_t u = c.unicode();
        if (u < 0x80)
            return LetraAscii(u) || u == u'_' || u == u':';
        return c.isLetter() || !c.isSpace();
    }
    static bool CaracterNome(QChar c)
    {
        const char16_t u = c.unicode();
        if (u < 0x80)
            return LetraAscii(u) || u == u'_' || u == u':' || (u >= u'0' && u <= u'9') || u == u'-' || u == u'.';
        return InicioNome(c) || c.isDigit() || c == u'\u00B7';
    }
    void Brancos()
    {
        while (p < fim && Branco(*p))
            ++p;
    }
    bool Comeca(const char *s) const
    {
        const QChar *q = p;
        for (; *s; ++s, ++q)
            if (q >= fim || *q != QLatin1Char(*s))
                return false;
        return true;
    }
    bool Ate(const char *s)
    {
        while (p < fim) {
            if (Comeca(s)) {
                p += qstrlen(s);
                return true;
            }
            if (!Valido())
                return false;
        }
        FErro = QStringLiteral("fim inesperado");
        return false;
    }
    // Steps over one character that XML allows.
    bool Valido()
    {
        const char16_t c = p->unicode();
        if (QChar::isHighSurrogate(c)) {
            if (p + 1 < fim && QChar::isLowSurrogate(p[1].unicode())) {
                p += 2;
                return true;
            }
        } else if ((c >= 0x20 && !QChar::isLowSurrogate(c) && c != 0xFFFE && c != 0xFFFF) || c == 0x9 || c == 0xA ||
                   c == 0xD) {
            ++p;
            return true;
        }
        FErro = QStringLiteral("caractere inválido");
        return false;
    }
    enum class TPulo { Nada, Pulou, Erro };
    // Steps over a comment or a processing instruction when one starts here.
    TPulo PulaComentarioOuInstrucao()
    {
        const char *fecho = nullptr;
        if (Comeca("<!--")) {
            p += 4;
            fecho = "-->";
        } else if (Comeca("<?")) {
            p += 2;
            fecho = "?>";
        } else {
            return TPulo::Nada;
        }
        return Ate(fecho) ? TPulo::Pulou : TPulo::Erro;
    }
    bool Prologo()
    {
        if (p < fim && *p == QChar(0xFEFF))
            ++p;
        while (true) {
            Brancos();
            if (Comeca("<!DOCTYPE")) {
                FErro = QStringLiteral("declaração de tipo de documento não aceita");
                return false;
            }
            const TPulo pulo = PulaComentarioOuInstrucao();
            if (pulo == TPulo::Erro)
                return false;
            if (pulo == TPulo::Nada)
                break;
        }
        if (p == fim || *p != u'<') {
            FErro = QStringLiteral("nenhum elemento");
            return false;
        }
        return true;
    }
    bool Nome(QStringView &nome)
    {
        const QChar *i = p;
        if (p == fim || !InicioNome(*p)) {
            FErro = QStringLiteral("nome esperado");
            return false;
        }
        while (p < fim && CaracterNome(*p))
            ++p;
        nome = QStringView(i, p - i);
        return true;
    }
    // The same name text shared by every element that has it. The names
    // met last at each depth are tried first: a file repeats a few names
    // over and over.
    QString Interna(QStringView nome, int profundidade)
    {
        QString(&recentes)[2] = FRecentes[profundidade];
        for (const QString &r : recentes)
            if (r.size() == nome.size() && QStringView(r) == nome)
                return r;
        QString n;
        auto it = FNomes.constFind(QString::fromRawData(nome.data(), nome.size()));
        if (it != FNomes.constEnd()) {
            n = *it;
        } else {
            n = nome.toString();
            FNomes.insert(n, n);
        }
        recentes[1] = std::move(recentes[0]);
        recentes[0] = n;
        return n;
    }
    bool Referencia(QString &texto)
    {
        // At "&".
        ++p;
        const QChar *i = p;
        while (p < fim && *p != u';' && p - i < 12)
            ++p;
        if (p == fim || *p != u';') {
            FErro = QStringLiteral("referência malformada");
            return false;
        }
        const QStringView ref(i, p - i);
        ++p;
        if (ref == u"amp")
            texto += u'&';
        else if (ref == u"lt")
            texto += u'<';
        else if (ref == u"gt")
            texto += u'>';
        else if (ref == u"quot")
            texto += u'"';
        else if (ref == u"apos")
            texto += u'\'';
        else if (ref.startsWith(u'#')) {
            bool ok = false;
            const uint c = ref.startsWith(u"#x") ? ref.mid(2).toUInt(&ok, 16) : ref.mid(1).toUInt(&ok, 10);
            const bool valido = ok && ref.size() > 1 && !ref.mid(1).startsWith(u'+') && !ref.mid(1).startsWith(u'-') &&
                                (c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                                 (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF));
            if (!valido) {
                FErro = QStringLiteral("referência de caractere inválida");
                return false;
            }
            const char32_t u = c;
            texto += QString::fromUcs4(&u, 1);
        } else {
            FErro = QStringLiteral("entidade desconhecida");
            return false;
        }
        return true;
    }
    bool Atributos(bool &vazio)
    {
        while (true) {
            const bool tinhaBranco = p < fim && Branco(*p);
            Brancos();
            if (p == fim) {
                FErro = QStringLiteral("fim inesperado");
                return false;
            }
            if (*p == u'>') {
                ++p;
                vazio = false;
                return true;
            }
            if (*p == u'/') {
                if (p + 1 < fim && p[1] == u'>') {
                    p += 2;
                    vazio = true;
                    return true;
                }
                FErro = QStringLiteral("marca malformada");
                return false;
            }
            QStringView nome;
            if (!tinhaBranco || !Nome(nome))
                return false;
            Brancos();
            if (p == fim || *p != u'=') {
                FErro = QStringLiteral("atributo malformado");
                return false;
            }
            ++p;
            Brancos();
            if (p == fim || (*p != u'"' && *p != u'\'')) {
                FErro = QStringLiteral("atributo malformado");
                return false;
            }
            const QChar aspas = *p++;
            QString descarte;
            while (p < fim && *p != aspas) {
                if (*p == u'<') {
                    FErro = QStringLiteral("\"<\" em atributo");
                    return false;
                }
                if (*p == u'&' ? !Referencia(descarte) : !Valido())
                    return false;
            }
            if (p == fim) {
                FErro = QStringLiteral("fim inesperado");
                return false;
            }
            ++p;
        }
    }
    bool Elemento(TElementoXml &e, int profundidade)
    {
        if (profundidade >= ProfundidadeMaxima) {
            FErro = QStringLiteral("elementos aninhados em excesso");
            return false;
        }
        // At "<".
        ++p;
        QStringView nome;
        if (!Nome(nome))
            return false;
        e.Nome = Interna(nome, profundidade);
        bool vazio = false;
        if (!Atributos(vazio))
            return false;
        if (vazio)
            return true;
        // A leaf's text: a view of the document while it is one piece, built
        // only when pieces are joined. After a child no text is kept.
        QString texto;
        QStringView pedaco;
        bool juntado = false;
        auto junta = [&]() -> QString & {
            if (!juntado) {
                texto = pedaco.toString();
                juntado = true;
            }
            return texto;
        };
        // The children are gathered on this depth's stack and moved into
        // the element once, at its end, in a vector of their own size.
        std::vector<TElementoXml> &filhos = FFilhos[size_t(profundidade)];
        const size_t primeiroFilho = filhos.size();
        auto semFilhos = [&] { return filhos.size() == primeiroFilho; };
        QString descartado;
        auto destino = [&]() -> QString & {
            if (semFilhos())
                return junta();
            descartado.clear();
            return descartado;
        };
        while (true) {
            if (p == fim) {
                FErro = QStringLiteral("fim inesperado");
                return false;
            }
            if (*p == u'<') {
                if (p + 1 < fim && p[1] == u'/') {
                    p += 2;
                    QStringView fecho;
                    if (!Nome(fecho))
                        return false;
                    Brancos();
                    if (fecho != nome || p == fim || *p != u'>') {
                        FErro = QStringLiteral("marca de fim sem par");
                        return false;
                    }
                    ++p;
                    // Text between child elements is layout; only leaves keep theirs.
                    if (semFilhos()) {
                        e.Texto = juntado ? std::move(texto) : pedaco.toString();
                    } else {
                        e.Filhos.reserve(filhos.size() - primeiroFilho);
                        std::move(filhos.begin() + qsizetype(primeiroFilho), filhos.end(),
                                  std::back_inserter(e.Filhos));
                        filhos.resize(primeiroFilho);
                    }
                    return true;
                }
                const TPulo pulo = PulaComentarioOuInstrucao();
                if (pulo == TPulo::Erro)
                    return false;
                if (pulo == TPulo::Pulou)
                    continue;
                if (Comeca("<![CDATA[")) {
                    p += 9;
                    const QChar *i = p;
                    if (!Ate("]]>"))
                        return false;
                    QString cdata(i, p - 3 - i);
                    cdata.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                    cdata.replace(u'\r', u'\n');
                    destino() += cdata;
                } else if (Comeca("<!")) {
                    FErro = QStringLiteral("declaração não aceita");
                    return false;
                } else {
                    filhos.emplace_back();
                    if (!Elemento(filhos.back(), profundidade + 1))
                        return false;
                }
                continue;
            }
            if (*p == u'&') {
                if (!Referencia(destino()))
                    return false;
                continue;
            }
            const QChar *i = p;
            while (p < fim && *p != u'<' && *p != u'&' && *p != u'\r') {
                // The common characters at once: below the surrogates, not "]".
                if (const char16_t c = p->unicode(); c >= 0x20 && c < 0xD800 && c != u']') {
                    ++p;
                    continue;
                }
                if (*p == u']' && Comeca("]]>")) {
                    FErro = QStringLiteral("\"]]>\" no texto");
                    return false;
                }
                if (!Valido())
                    return false;
            }
            if (p > i && semFilhos()) {
                if (!juntado && pedaco.isEmpty())
                    pedaco = QStringView(i, p - i);
                else
                    junta().append(i, p - i);
            }
            // Line ends read as LF, as XML asks.
            if (p < fim && *p == u'\r') {
                destino() += u'\n';
                if (++p < fim && *p == u'\n')
                    ++p;
            }
        }
    }

    const QChar *ini;
    const QChar *p;
    const QChar *fim;
    TElementoXml &R;
    QString FErro;
    QHash<QString, QString> FNomes;
    QString FRecentes[ProfundidadeMaxima + 1][2];
    std::vector<std::vector<TElementoXml>> FFilhos;
};

}  // namespace

bool LeDocumentoXml(const QByteArray &dados, TElementoXml &raiz, QString &erro)
{
    raiz = TElementoXml();
    if (dados.size() > TamanhoMaximo) {
        erro = QStringLiteral("arquivo grande demais");
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(dados);
    if (utf8.hasError()) {
        erro = QStringLiteral("texto que não é UTF-8");
        return false;
    }
    TLeitorXml leitor(texto, raiz);
    if (!leitor.Le(erro)) {
        raiz = TElementoXml();
        return false;
    }
    return true;
}

namespace {

bool FormaDoArquivo()
{
    const TFormatoNumerico &f = FormatoNumerico();
    return f.SeparadorDecimal == u',' && f.SeparadorMilhar == u'.';
}

}  // namespace

QString NumeroParaArquivo(const QString &texto)
{
    return FormaDoArquivo() ? texto : ConverteSeparadores(texto, false);
}

QString NumeroDoArquivo(const QString &texto)
{
    return FormaDoArquivo() ? texto : ConverteSeparadores(texto, true);
}

QString TextoXml(const QString &texto)
{
    auto valido = [&texto](qsizetype i, qsizetype &passo) {
        const char16_t c = texto[i].unicode();
        passo = 1;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < texto.size() && QChar::isLowSurrogate(texto[i + 1].unicode())) {
                passo = 2;
                return true;
            }
            return false;
        }
        if (QChar::isLowSurrogate(c))
            return false;
        return CaracterXml(c);
    };
    qsizetype passo = 1;
    qsizetype i = 0;
    while (i < texto.size() && valido(i, passo))
        i += passo;
    if (i == texto.size())
        return texto;
    QString r = texto.left(i);
    while (i < texto.size()) {
        if (valido(i, passo))
            r += QStringView(texto).mid(i, passo);
        i += passo;
    }
    return r;
}
