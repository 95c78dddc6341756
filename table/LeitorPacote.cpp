/*
 * Turns the bytes of a data packet into calls to one callback, each carrying a reported element
 * and its attributes. A hand-written scanner goes first and gives up with false at a construct
 * outside the plain form. LePacoteXml then sends Recomeco, so that the callback drops what it was
 * told, and reads the bytes again through QXmlStreamReader. Both readers keep a stack of open
 * elements and share the functions that map a parent and a name to a node, so they report the same
 * places of the tree.
 */
#include "table/LeitorPacote.h"

#include "common/Excecoes.h"

#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The places of the tree the readers tell apart. Outro stands both for an element they don't know
// and for the level above the root, which is why the root is looked up as a child of Outro.
enum class TNo { Outro, Raiz, Metadados, Campos, Campo, Params, Linhas, Linha };

// One step down the tree. The parent counts as much as the name: DATAPACKET, ROWDATA, ROW in a
// chain give Raiz, Linhas, Linha, while a ROW directly under DATAPACKET gives Outro and is passed
// over. Names are compared with their case.
TNo NoFilho(TNo pai, std::string_view nome)
{
    switch (pai) {
    case TNo::Outro: return nome == "DATAPACKET" ? TNo::Raiz : TNo::Outro;
    case TNo::Raiz:
        if (nome == "METADATA") return TNo::Metadados;
        if (nome == "ROWDATA") return TNo::Linhas;
        return TNo::Outro;
    case TNo::Metadados:
        if (nome == "FIELDS") return TNo::Campos;
        if (nome == "PARAMS") return TNo::Params;
        return TNo::Outro;
    case TNo::Campos: return nome == "FIELD" ? TNo::Campo : TNo::Outro;
    case TNo::Linhas: return nome == "ROW" ? TNo::Linha : TNo::Outro;
    // Campo, Params and Linha have no known children, so what lies inside them is read for its
    // form but not reported.
    default: return TNo::Outro;
    }
}

// The element reported for a node, when it is reported.
bool Reportado(TNo no, TElementoPacote &e)
{
    // Raiz, Metadados and Outro leave e as the caller set it. Callers start it as Recomeco and
    // must look at the result before using it.
    switch (no) {
    case TNo::Campos: e = TElementoPacote::Campos; return true;
    case TNo::Campo: e = TElementoPacote::Campo; return true;
    case TNo::Params: e = TElementoPacote::Params; return true;
    case TNo::Linhas: e = TElementoPacote::Linhas; return true;
    case TNo::Linha: e = TElementoPacote::Linha; return true;
    default: return false;
    }
}

// The four characters XML counts as white space. The isspace of the C library would accept others,
// such as the form feed, and depends on the locale.
bool Branco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A name of the plain form: ASCII letters, digits and "_.-", not starting
// with a digit, "." or "-", and not a namespace declaration. Other names
// (prefixed ones among them) are left to the full reader, whose namespace
// rules then decide.
bool NomeSimples(std::string_view n)
{
    // The prefix test takes in whatever starts with xmlns, so both xmlns and xmlns:x go to the
    // full reader.
    if (n.empty() || n.substr(0, 5) == "xmlns")
        return false;
    for (std::size_t i = 0; i < n.size(); ++i) {
        const char c = n[i];
        const bool letra = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool outro = (c >= '0' && c <= '9') || c == '.' || c == '-';
        // Digits, dot and hyphen count only after the first character: a1 passes, 1a does not. A
        // colon or a byte of an accented letter is in neither set and refuses the name.
        if (!letra && !(i > 0 && outro))
            return false;
    }
    return true;
}

// The XML declaration in its usual form: version, then optionally encoding
// (UTF-8 only) and standalone, each name="value" or name='value'.
bool DeclaracaoSimples(std::string_view d)
{
    // The cursor both lambdas below move. The text in d starts right after "xml", so it must begin
    // with a blank.
    std::size_t i = 0;
    auto branco = [&] {
        const std::size_t antes = i;
        while (i < d.size() && Branco(d[i]))
            ++i;
        return i > antes;
    };
    // Reads one name="value" at the cursor, blanks allowed around the equals sign, and leaves the
    // cursor after the quote that matches the opening one. A failure may leave the cursor midway,
    // which is harmless because the callers then return false at once.
    auto par = [&](std::string_view nome, std::string_view &valor) {
        if (d.substr(i, nome.size()) != nome)
            return false;
        i += nome.size();
        branco();
        if (i >= d.size() || d[i] != '=')
            return false;
        ++i;
        branco();
        if (i >= d.size() || (d[i] != '"' && d[i] != '\''))
            return false;
        const char q = d[i++];
        const std::size_t f = d.find(q, i);
        if (f == std::string_view::npos)
            return false;
        valor = d.substr(i, f - i);
        i = f + 1;
        return true;
    };
    std::string_view v;
    if (!branco() || !par("version", v) || v != "1.0")
        return false;
    const bool b1 = branco();
    if (b1 && d.substr(i, 8) == "encoding") {
        if (!par("encoding", v) || (v != "UTF-8" && v != "utf-8"))
            return false;
    }
    // Without an encoding, the blanks before standalone were already taken by the call above; b1
    // carries that answer, since this call then finds none.
    const bool b2 = branco() || b1;
    if (b2 && d.substr(i, 10) == "standalone") {
        if (!par("standalone", v) || (v != "yes" && v != "no"))
            return false;
        branco();
    }
    // Leftover text refuses the declaration. With standalone written before encoding, for example,
    // the encoding is still unread here.
    return i == d.size();
}

// The scanner of the plain form: elements, attributes in either quote,
// the five named entities and character references, comments and
// processing instructions. Returns false on anything else.
class TVarredor {
public:
    TVarredor(const char *inicio, const char *termino, const TLeitorElemento &elemento)
        : p(inicio), fim(termino), FElemento(elemento) {}

    // Runs the whole scan: prologue, root element, then what may follow the root. It can return
    // false after elements were already reported, so a false result obliges the caller to cancel
    // them.
    bool Le()
    {
        if (fim - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
            p += 3;
        // Taken after the byte order mark, because a declaration is accepted only at this exact
        // position.
        FInicio = p;
        if (!Prologo())
            return false;
        if (p >= fim || *p != '<')
            return false;
        if (!Elementos())
            return false;
        // The same routine serves after the root. A declaration cannot pass there, as p has moved
        // on from FInicio; blanks and comments can.
        if (!Prologo())
            return false;
        return p == fim && FRaizVista;
    }

private:
    // Blanks, comments and processing instructions (the declaration: UTF-8 only).
    bool Prologo()
    {
        for (;;) {
            while (p < fim && Branco(*p))
                ++p;
            if (fim - p >= 4 && std::memcmp(p, "<!--", 4) == 0) {
                // Searches for "--" and not for "-->", since XML forbids two hyphens inside a
                // comment: in "a -- b" the first pair is not followed by ">" and the scan gives
                // up.
                const char *f = Procura(p + 4, "--");
                if (!f || f + 2 >= fim || f[2] != '>')
                    return false;
                p = f + 3;
            } else if (fim - p >= 2 && p[0] == '<' && p[1] == '?') {
                const char *f = Procura(p + 2, "?>");
                if (!f)
                    return false;
                // Only the declaration, at the very start and in its usual
                // form; other instructions are left to the full reader.
                const std::string_view pi(p + 2, f - p - 2);
                // The length is tested before pi[3] is read. The blank required there keeps out
                // instructions whose name merely begins with xml, such as xml-stylesheet.
                if (p != FInicio || pi.size() < 4 || pi.substr(0, 3) != "xml" || !Branco(pi[3])
                    || !DeclaracaoSimples(pi.substr(3)))
                    return false;
                p = f + 2;
            } else {
                return true;
            }
        }
    }

    // Searches up to the end of the packet, since the bytes are not treated as a zero-terminated
    // text. Callers first check that de does not pass fim.
    const char *Procura(const char *de, const char *texto) const
    {
        const std::string_view s(de, fim - de);
        const auto i = s.find(texto);
        return i == std::string_view::npos ? nullptr : de + i;
    }

    // Walks the tree with an explicit stack instead of recursion, so deep nesting uses heap and
    // not call stack. Each turn starts with p at "<"; the method returns true as soon as the stack
    // is empty again, that is, when the root has closed.
    bool Elementos()
    {
        struct TAberto { std::string_view Nome; TNo No; };
        std::vector<TAberto> pilha;
        do {
            // p at '<'
            if (p + 1 >= fim)
                return false;
            if (p[1] == '/') {
                p += 2;
                const char *n = p;
                while (p < fim && !Branco(*p) && *p != '>')
                    ++p;
                // The closing name must equal the innermost open one. The stack keeps views into
                // the packet, so no name is copied.
                if (pilha.empty() || std::string_view(n, p - n) != pilha.back().Nome)
                    return false;
                while (p < fim && Branco(*p))
                    ++p;
                if (p >= fim || *p != '>')
                    return false;
                ++p;
                pilha.pop_back();
            } else if (p[1] == '!') {
                if (fim - p < 4 || std::memcmp(p, "<!--", 4) != 0)
                    return false;  // CDATA, DOCTYPE
                const char *f = Procura(p + 4, "--");
                if (!f || f + 2 >= fim || f[2] != '>')
                    return false;
                p = f + 3;
            } else if (p[1] == '?') {
                return false;  // left to the full reader
            } else {
                ++p;
                const char *n = p;
                while (p < fim && !Branco(*p) && *p != '>' && *p != '/')
                    ++p;
                const std::string_view nome(n, p - n);
                if (!NomeSimples(nome))
                    return false;
                const TNo pai = pilha.empty() ? TNo::Outro : pilha.back().No;
                const TNo no = NoFilho(pai, nome);
                if (pilha.empty()) {
                    if (no != TNo::Raiz || FRaizVista)
                        return false;
                    FRaizVista = true;
                }
                TElementoPacote e = TElementoPacote::Recomeco;
                const bool reporta = Reportado(no, e);
                bool vazio = false;
                // Runs before the callback because it fills FAtributos and tells whether the tag
                // closed itself. Elements that are not reported go through it too, so a malformed
                // attribute in them also sends the packet to the full reader.
                if (!Atributos(true, vazio))
                    return false;
                if (reporta)
                    FElemento(e, FAtributos);
                // A self-closed tag has no closing tag to match and is not stacked. A root written
                // as <DATAPACKET/> therefore leaves the stack empty and ends the loop.
                if (!vazio)
                    pilha.push_back({nome, no});
            }
            if (pilha.empty())
                return true;
            // Only blanks between elements.
            while (p < fim && *p != '<') {
                // Text, references included, is not read here. The full reader passes over text
                // between elements, so a packet with some still loads, only by the slower way.
                if (!Branco(*p))
                    return false;
                ++p;
            }
        } while (p < fim);
        return false;
    }

    // No name twice in one tag. Tags repeat the names of the one before (the
    // rows of a packet), which is then known to be sound.
    bool NomesUnicos()
    {
        // The comparison covers order as well as names, so a row that leaves out a field or
        // changes the order takes the sorting path below.
        if (FNomes == FNomesVistos)
            return true;
        // Sorts a copy to bring equal names together: id, nome, id becomes id, id, nome, and the
        // neighbours match.
        FOrdenados = FNomes;
        std::sort(FOrdenados.begin(), FOrdenados.end());
        if (std::adjacent_find(FOrdenados.begin(), FOrdenados.end()) != FOrdenados.end())
            return false;
        FNomesVistos = FNomes;
        return true;
    }

    // Expects p just after the element's name and leaves it after ">". A first pass finds the end
    // of the tag to size the text buffer, a second one parses. On false the lists are half filled.
    bool Atributos(bool decodifica, bool &vazio)
    {
        FAtributos.clear();
        FNomes.clear();
        // Room for every decoded text of the tag: never more units than bytes.
        const char *f = p;
        char aspas = 0;
        while (f < fim) {
            // The open quote is remembered so that a ">" inside a value, as in a="x>y", does not
            // end the tag, and so that the other kind of quote counts as text.
            if (aspas) {
                if (*f == aspas)
                    aspas = 0;
            } else if (*f == '"' || *f == '\'') {
                aspas = *f;
            } else if (*f == '>') {
                break;
            }
            ++f;
        }
        if (f >= fim)
            return false;
        // Must happen before the first text is written: the views in FAtributos point into FArea,
        // and growing it midway would leave them dangling.
        if (decodifica && FArea.size() < std::size_t(f - p))
            FArea.resize(std::size_t(f - p) * 2);
        char16_t *saida = FArea.data();
        for (;;) {
            const char *antes = p;
            while (p < fim && Branco(*p))
                ++p;
            if (p >= fim)
                return false;
            if (*p == '>') {
                ++p;
                return NomesUnicos();
            }
            if (*p == '/') {
                if (p + 1 >= fim || p[1] != '>')
                    return false;
                p += 2;
                vazio = true;
                return NomesUnicos();
            }
            // Reached only when no blank came before the next name, as in a="1"b="2".
            if (p == antes)
                return false;  // attributes are separated by blanks
            const char *n = p;
            while (p < fim && !Branco(*p) && *p != '=' && *p != '>' && *p != '/')
                ++p;
            if (!NomeSimples(std::string_view(n, p - n)))
                return false;
            FNomes.emplace_back(n, p - n);
            const char *nfim = p;
            while (p < fim && Branco(*p))
                ++p;
            if (p >= fim || *p != '=')
                return false;
            ++p;
            while (p < fim && Branco(*p))
                ++p;
            if (p >= fim || (*p != '"' && *p != '\''))
                return false;
            const char q = *p++;
            const char *v = p;
            // A raw "<" is forbidden in an attribute value by XML, even inside quotes.
            while (p < fim && *p != q) {
                if (*p == '<')
                    return false;
                ++p;
            }
            if (p >= fim)
                return false;
            const char *vfim = p++;
            if (decodifica) {
                char16_t *nome = saida;
                // Decodifica moves saida forward, so names and values lie one after another in
                // FArea and each view is the stretch between two positions of it.
                if (!Decodifica(n, nfim, saida, false))
                    return false;
                const QStringView vNome(nome, saida - nome);
                char16_t *valor = saida;
                if (!Decodifica(v, vfim, saida, true))
                    return false;
                FAtributos.emplace_back(vNome, QStringView(valor, saida - valor));
            }
        }
    }

    // UTF-8 to UTF-16, with references and attribute-value normalisation.
    static bool Decodifica(const char *a, const char *b, char16_t *&s, bool valor)
    {
        // Works through the bytes from a to b and writes at s, without checking room: the caller
        // has reserved it. With valor false a "&" is refused.
        while (a < b) {
            const unsigned char c = static_cast<unsigned char>(*a);
            if (c < 0x80) {
                if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    return false;
                if (c == '&') {
                    // Referencia moves a past the ";" itself, hence the continue without a step.
                    if (!valor || !Referencia(a, b, s))
                        return false;
                    continue;
                }
                // CR LF gives one space, and so does a lone CR, LF or tab. Line ends written as
                // references, such as &#10;, go through Referencia and keep their character.
                if (c == '\r') {
                    *s++ = u' ';
                    ++a;
                    if (a < b && *a == '\n')
                        ++a;
                    continue;
                }
                *s++ = (c == '\n' || c == '\t') ? u' ' : char16_t(c);
                ++a;
                continue;
            }
            int n;
            char32_t cp;
            // The lead byte gives the number of bytes that follow and the top bits. C3 A7: n is 1
            // and cp is 3, then 3 * 64 + 39 = 231, which is U+00E7.
            if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; }
            else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
            else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; }
            else return false;
            if (b - a <= n)
                return false;
            for (int i = 1; i <= n; ++i) {
                const unsigned char d = static_cast<unsigned char>(a[i]);
                if ((d & 0xC0) != 0x80)
                    return false;
                cp = (cp << 6) | (d & 0x3F);
            }
            // The first three tests refuse a character written with more bytes than it needs, such
            // as C0 80 for zero.
            if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF
                || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
                return false;  // not an XML character
            a += n + 1;
            Poe(cp, s);
        }
        return true;
    }

    static void Poe(char32_t cp, char16_t *&s)
    {
        // Characters beyond 16 bits take two units. U+1F600 minus 0x10000 is 0xF600: the upper ten
        // bits give D83D, the lower ten DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *s++ = char16_t(0xD800 + (cp >> 10));
            *s++ = char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            *s++ = char16_t(cp);
        }
    }

    static bool Referencia(const char *&a, const char *b, char16_t *&s)
    {
        // Bounded by the end of the value, so an "&" without ";" cannot borrow one from the next
        // attribute.
        const char *f = static_cast<const char *>(std::memchr(a, ';', b - a));
        if (!f)
            return false;
        const std::string_view r(a + 1, f - a - 1);
        a = f + 1;
        if (r == "amp") { *s++ = u'&'; return true; }
        if (r == "lt") { *s++ = u'<'; return true; }
        if (r == "gt") { *s++ = u'>'; return true; }
        if (r == "quot") { *s++ = u'"'; return true; }
        if (r == "apos") { *s++ = u'\''; return true; }
        if (r.size() < 2 || r[0] != '#')
            return false;
        char32_t cp = 0;
        const bool hexa = r[1] == 'x';
        const std::size_t ini = hexa ? 2 : 1;
        // Eight digits at most keep cp within 32 bits even in hexadecimal. A longer reference,
        // with many leading zeros, is left to the full reader.
        if (ini >= r.size() || r.size() - ini > 8)
            return false;
        for (std::size_t i = ini; i < r.size(); ++i) {
            const char c = r[i];
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (hexa && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (hexa && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return false;
            cp = cp * (hexa ? 16 : 10) + char32_t(d);
        }
        const bool valido = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF)
                            || (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
        if (!valido)
            return false;
        Poe(cp, s);
        return true;
    }

    const char *p;
    const char *fim;
    const char *FInicio = nullptr;
    const TLeitorElemento &FElemento;
    bool FRaizVista = false;
    TAtributosPacote FAtributos;
    // Views into the packet's bytes, so they stay good from tag to tag. FNomes keeps the order of
    // the current tag, FNomesVistos the last list found without repeats.
    std::vector<std::string_view> FNomes, FNomesVistos, FOrdenados;
    std::vector<char16_t> FArea = std::vector<char16_t>(4096);
};

// The thorough reading, with the same tree rules. It reports as it goes, so an error found late
// comes after rows were already handed over, and the callback's owner must discard them.
void LeComLeitorXml(const QByteArray &xml, const TLeitorElemento &elemento)
{
    QXmlStreamReader r(xml);
    std::vector<TNo> pilha;
    TAtributosPacote atributos;
    std::vector<QString> guarda;
    bool raiz = false;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            const TNo pai = pilha.empty() ? TNo::Outro : pilha.back();
            // This is the local name: a namespace prefix does not change the node, while
            // attributes keep theirs through qualifiedName.
            const TNo no = NoFilho(pai, r.name().toUtf8().toStdString());
            if (pilha.empty()) {
                if (no != TNo::Raiz)
                    throw EErro(QStringLiteral("falta o elemento DATAPACKET"));
                raiz = true;
            }
            pilha.push_back(no);
            TElementoPacote e = TElementoPacote::Recomeco;
            if (Reportado(no, e)) {
                // Kept in a variable of its own because the views in atributos point into it
                // during the call.
                const QXmlStreamAttributes a = r.attributes();
                atributos.clear();
                for (const auto &x : a)
                    atributos.emplace_back(x.qualifiedName(), x.value());
                elemento(e, atributos);
            }
        } else if (t == QXmlStreamReader::EndElement) {
            pilha.pop_back();
        }
    }
    // Checked after the loop, since atEnd is true both at the end of the document and after an
    // error.
    if (r.hasError())
        throw EErro(QStringLiteral("%1 (linha %2)").arg(r.errorString()).arg(r.lineNumber()));
    if (!raiz)
        throw EErro(QStringLiteral("falta o elemento DATAPACKET"));
}

}  // namespace

// An exception raised by the callback during the fast scan goes straight to the caller; only a
// false result leads to the second reading.
void LePacoteXml(const QByteArray &xml, const TLeitorElemento &elemento)
{
    TVarredor varredor(xml.constData(), xml.constData() + xml.size(), elemento);
    if (varredor.Le())
        return;
    // Sent even when the scanner failed before reporting anything, so a callback must accept it as
    // the first call.
    elemento(TElementoPacote::Recomeco, {});
    // Blanks before the declaration are accepted.
    qsizetype inicio = xml.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (inicio < xml.size() && Branco(xml[inicio]))
        ++inicio;
    // The packet is copied only when something was skipped at its start.
    LeComLeitorXml(inicio == 0 ? xml : xml.mid(inicio), elemento);
}
