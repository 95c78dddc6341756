#include "files/DocumentoDeclaracao.h"

#include "common/Funcoes.h"

#include <QHash>
#include <QByteArrayView>

#include <cstdint>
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
        if (f.Nome.size() == nome.size() && (nome.isEmpty() || f.Nome.front() == nome.front()) &&
            std::memcmp(f.Nome.constData(), nome.data(), bytes) == 0)
            return &f;
    return nullptr;
}

QString TElementoXml::TextoFilho(QStringView nome) const
{
    const TElementoXml *f = Filho(nome);
    return f ? f->Texto : QString();
}

namespace {

// Bytes of a UTF-8 sequence that a lead byte starts; 0 for a byte that
// starts none.
int TamanhoUtf8(unsigned char c)
{
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return 2;
    if (c >= 0xE0 && c <= 0xEF)
        return 3;
    if (c >= 0xF0 && c <= 0xF4)
        return 4;
    return 0;
}

bool Continuacao(unsigned char c) { return (c & 0xC0) == 0x80; }

// Checks that `dados` is UTF-8 (no overlong form, surrogate or code above
// U+10FFFF). An unfinished sequence at the very end is not an error: the
// text ends before it. Gives where the text ends; null when it is not UTF-8.
const char *FimUtf8(const char *ini, const char *fim)
{
    const auto *p = reinterpret_cast<const unsigned char *>(ini);
    const auto *f = reinterpret_cast<const unsigned char *>(fim);
    while (p < f) {
        // Eight ASCII bytes at a time.
        while (f - p >= 8) {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            if (v & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == f)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        const int n = TamanhoUtf8(c);
        if (n == 0)
            return nullptr;
        const qsizetype resto = f - p;
        for (qsizetype k = 1; k < n && k < resto; ++k)
            if (!Continuacao(p[k]))
                return nullptr;
        if (resto < n)
            return reinterpret_cast<const char *>(p);
        const unsigned char c1 = p[1];
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) ||
            (c == 0xF4 && c1 > 0x8F))
            return nullptr;
        p += n;
    }
    return fim;
}

// The code point of the UTF-8 sequence at `p`, which is known to be whole
// and well formed; `n` gets its size in bytes.
char32_t CodigoUtf8(const char *p, int &n)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    n = TamanhoUtf8(u[0]);
    switch (n) {
    case 1:
        return u[0];
    case 2:
        return char32_t(u[0] & 0x1F) << 6 | (u[1] & 0x3F);
    case 3:
        return char32_t(u[0] & 0x0F) << 12 | char32_t(u[1] & 0x3F) << 6 | (u[2] & 0x3F);
    default:
        return char32_t(u[0] & 0x07) << 18 | char32_t(u[1] & 0x3F) << 12 | char32_t(u[2] & 0x3F) << 6 |
               (u[3] & 0x3F);
    }
}

// UTF-16 code units the UTF-8 text [i, f) makes.
qsizetype UnidadesUtf16(const char *i, const char *f)
{
    qsizetype n = 0;
    for (; i < f; ++i) {
        const auto c = static_cast<unsigned char>(*i);
        if (!Continuacao(c))
            n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

// The text of UTF-8 bytes, null when there are none. A U+FEFF that opens
// them is kept (QString::fromUtf8 would take it for a byte order mark).
QString DeUtf8(const char *i, const char *f)
{
    if (i == f)
        return QString();
    if (f - i >= 3 && std::memcmp(i, "\xEF\xBB\xBF", 3) == 0)
        return QChar(0xFEFF) + QString::fromUtf8(i + 3, f - i - 3);
    return QString::fromUtf8(i, f - i);
}
QString DeUtf8(QByteArrayView v) { return DeUtf8(v.data(), v.data() + v.size()); }

// What each byte is to the reader.
enum : unsigned char {
    InicioNomeAscii = 1,   // starts and continues a name
    MeioNomeAscii = 2,     // continues a name
    TextoSimples = 4,      // stands for itself in text: ASCII, no control, not "<", "&", "]" or CR
};

struct TClassesBytes {
    unsigned char c[256] = {};
    constexpr TClassesBytes()
    {
        for (int b = 0; b < 128; ++b) {
            const bool letra = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b == ':';
            if (letra)
                c[b] |= InicioNomeAscii | MeioNomeAscii;
            if ((b >= '0' && b <= '9') || b == '-' || b == '.')
                c[b] |= MeioNomeAscii;
            if (b >= 0x20 && b != '<' && b != '&' && b != ']')
                c[b] |= TextoSimples;
        }
    }
};
constexpr TClassesBytes ClassesBytes;

inline unsigned char Classe(char c) { return ClassesBytes.c[static_cast<unsigned char>(c)]; }

// A strict reader of the XML the declaration file uses, working on the
// file's UTF-8 bytes: elements, text, character and the five predefined
// entity references, CDATA sections, comments and processing instructions;
// attributes are read and ignored. A document type declaration is refused
// (no entity of its own is expanded). Positions in messages count UTF-16
// code units, as a text of the document would.
class TLeitorXml {
public:
    TLeitorXml(const char *ini_, const char *fim_, TElementoXml &raiz)
        : ini(ini_), p(ini_), fim(fim_), R(raiz), FFilhos(ProfundidadeMaxima + 1)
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
        erro += QStringLiteral(" (posição %1)").arg(UnidadesUtf16(ini, p) + FMeioDePar);
        return false;
    }

    static bool Branco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // A character beyond ASCII starts and continues a name unless it is a
    // blank: every letter and every mark, digit or sign.
    static bool NomeNaoAscii(char32_t c) { return c >= 0x10000 || QChar::isLetter(c) || !QChar::isSpace(c); }
    // Steps over one character of a name at `p`, when there is one.
    bool PassoNome(bool inicio)
    {
        const char c = *p;
        if (static_cast<unsigned char>(c) < 0x80) {
            const bool ok = Classe(c) & (inicio ? InicioNomeAscii : MeioNomeAscii);
            p += ok;
            return ok;
        }
        int n = 0;
        if (!NomeNaoAscii(CodigoUtf8(p, n)))
            return false;
        p += n;
        return true;
    }
    void Brancos()
    {
        while (p < fim && Branco(*p))
            ++p;
    }
    bool Comeca(const char *s) const
    {
        const char *q = p;
        for (; *s; ++s, ++q)
            if (q >= fim || *q != *s)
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
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            if (c >= 0x20 || c == 0x9 || c == 0xA || c == 0xD) {
                ++p;
                return true;
            }
        } else {
            int n = 0;
            const char32_t u = CodigoUtf8(p, n);
            if (u != 0xFFFE && u != 0xFFFF) {
                p += n;
                return true;
            }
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
        if (Comeca("\xEF\xBB\xBF"))
            p += 3;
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
        if (p == fim || *p != '<') {
            FErro = QStringLiteral("nenhum elemento");
            return false;
        }
        return true;
    }
    bool Nome(QByteArrayView &nome)
    {
        const char *i = p;
        if (p == fim || !PassoNome(true)) {
            FErro = QStringLiteral("nome esperado");
            return false;
        }
        while (true) {
            while (p < fim && (Classe(*p) & MeioNomeAscii))
                ++p;
            if (p == fim || static_cast<unsigned char>(*p) < 0x80 || !PassoNome(false))
                break;
        }
        nome = QByteArrayView(i, p - i);
        return true;
    }
    // The same name text shared by every element that has it. The names
    // met last at each depth are tried first: a file repeats a few names
    // over and over.
    QString Interna(QByteArrayView nome, int profundidade)
    {
        TRecente(&recentes)[2] = FRecentes[profundidade];
        for (const TRecente &r : recentes)
            if (r.Bytes == nome)
                return r.Nome;
        QString n;
        auto it = FNomes.constFind(QByteArray::fromRawData(nome.data(), nome.size()));
        if (it != FNomes.constEnd()) {
            n = *it;
        } else {
            n = DeUtf8(nome);
            FNomes.insert(nome.toByteArray(), n);
        }
        recentes[1] = std::move(recentes[0]);
        recentes[0] = {nome.toByteArray(), n};
        return n;
    }
    bool Referencia(QString &texto)
    {
        // At "&". At most twelve UTF-16 units up to the ";".
        ++p;
        const char *i = p;
        qsizetype unidades = 0;
        while (p < fim && *p != ';' && unidades < 12) {
            int n = 1;
            if (static_cast<unsigned char>(*p) >= 0x80)
                CodigoUtf8(p, n);
            const int u = n == 4 ? 2 : 1;
            if (unidades + u > 12) {
                // The limit falls inside a surrogate pair.
                FMeioDePar = 1;
                FErro = QStringLiteral("referência malformada");
                return false;
            }
            unidades += u;
            p += n;
        }
        if (p == fim || *p != ';') {
            FErro = QStringLiteral("referência malformada");
            return false;
        }
        const QByteArrayView bytes(i, p - i);
        ++p;
        if (bytes == "amp")
            texto += u'&';
        else if (bytes == "lt")
            texto += u'<';
        else if (bytes == "gt")
            texto += u'>';
        else if (bytes == "quot")
            texto += u'"';
        else if (bytes == "apos")
            texto += u'\'';
        else if (bytes.startsWith('#')) {
            const QString refTexto = DeUtf8(bytes);
            const QStringView ref(refTexto);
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
            if (*p == '>') {
                ++p;
                vazio = false;
                return true;
            }
            if (*p == '/') {
                if (p + 1 < fim && p[1] == '>') {
                    p += 2;
                    vazio = true;
                    return true;
                }
                FErro = QStringLiteral("marca malformada");
                return false;
            }
            QByteArrayView nome;
            if (!tinhaBranco || !Nome(nome))
                return false;
            Brancos();
            if (p == fim || *p != '=') {
                FErro = QStringLiteral("atributo malformado");
                return false;
            }
            ++p;
            Brancos();
            if (p == fim || (*p != '"' && *p != '\'')) {
                FErro = QStringLiteral("atributo malformado");
                return false;
            }
            const char aspas = *p++;
            QString descarte;
            while (p < fim && *p != aspas) {
                if (*p == '<') {
                    FErro = QStringLiteral("\"<\" em atributo");
                    return false;
                }
                if (*p == '&' ? !Referencia(descarte) : !Valido())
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
        QByteArrayView nome;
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
        const char *pedacoIni = nullptr;
        const char *pedacoFim = nullptr;
        bool juntado = false;
        auto junta = [&]() -> QString & {
            if (!juntado) {
                texto = DeUtf8(pedacoIni, pedacoFim);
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
            if (*p == '<') {
                if (p + 1 < fim && p[1] == '/') {
                    p += 2;
                    // The opening name followed by ">" at once; the full
                    // reading otherwise.
                    if (fim - p > nome.size() && std::memcmp(p, nome.data(), size_t(nome.size())) == 0 &&
                        p[nome.size()] == '>') {
                        p += nome.size();
                    } else {
                        QByteArrayView fecho;
                        if (!Nome(fecho))
                            return false;
                        Brancos();
                        if (fecho != nome || p == fim || *p != '>') {
                            FErro = QStringLiteral("marca de fim sem par");
                            return false;
                        }
                    }
                    ++p;
                    // Text between child elements is layout; only leaves keep theirs.
                    if (semFilhos()) {
                        e.Texto = juntado ? std::move(texto) : DeUtf8(pedacoIni, pedacoFim);
                    } else {
                        e.Filhos.reserve(filhos.size() - primeiroFilho);
                        std::move(filhos.begin() + qsizetype(primeiroFilho), filhos.end(),
                                  std::back_inserter(e.Filhos));
                        filhos.resize(primeiroFilho);
                    }
                    return true;
                }
                if (p + 1 < fim && p[1] != '!' && p[1] != '?') {
                    filhos.emplace_back();
                    if (!Elemento(filhos.back(), profundidade + 1))
                        return false;
                    continue;
                }
                const TPulo pulo = PulaComentarioOuInstrucao();
                if (pulo == TPulo::Erro)
                    return false;
                if (pulo == TPulo::Pulou)
                    continue;
                if (Comeca("<![CDATA[")) {
                    p += 9;
                    const char *i = p;
                    if (!Ate("]]>"))
                        return false;
                    QString cdata = i == p - 3 ? QStringLiteral("") : DeUtf8(i, p - 3);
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
            if (*p == '&') {
                if (!Referencia(destino()))
                    return false;
                continue;
            }
            const char *i = p;
            while (p < fim && *p != '<' && *p != '&' && *p != '\r') {
                // The common characters at once.
                if (Classe(*p) & TextoSimples) {
                    ++p;
                    while (p < fim && (Classe(*p) & TextoSimples))
                        ++p;
                    continue;
                }
                if (*p == ']' && Comeca("]]>")) {
                    FErro = QStringLiteral("\"]]>\" no texto");
                    return false;
                }
                if (!Valido())
                    return false;
            }
            if (p > i && semFilhos()) {
                if (!juntado && pedacoIni == pedacoFim) {
                    pedacoIni = i;
                    pedacoFim = p;
                } else {
                    junta() += DeUtf8(i, p);
                }
            }
            // Line ends read as LF, as XML asks.
            if (p < fim && *p == '\r') {
                destino() += u'\n';
                if (++p < fim && *p == '\n')
                    ++p;
            }
        }
    }

    struct TRecente {
        QByteArray Bytes;
        QString Nome;
    };

    const char *ini;
    const char *p;
    const char *fim;
    TElementoXml &R;
    QString FErro;
    int FMeioDePar = 0;
    QHash<QByteArray, QString> FNomes;
    TRecente FRecentes[ProfundidadeMaxima + 1][2];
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
    const char *ini = dados.constData();
    const char *fim = FimUtf8(ini, ini + dados.size());
    if (!fim) {
        erro = QStringLiteral("texto que não é UTF-8");
        return false;
    }
    // A byte order mark opening the text is not part of it.
    if (fim - ini >= 3 && std::memcmp(ini, "\xEF\xBB\xBF", 3) == 0)
        ini += 3;
    TLeitorXml leitor(ini, fim, raiz);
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
