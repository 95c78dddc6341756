/*
 * Holds a table in memory by columns and gives a cursor over the rows that pass a filter, in the
 * order of an index. Loading fills the columns from a packet, or copies them from a shared cache
 * of packets already read. Changes to filter, index or values only clear flags; MontaVisao
 * rebuilds order, expression and row list when the cursor or a count is next needed. TCampo works
 * on the cursor's row and calls Invalida after a write, which keeps the cursor on it. Equality
 * filters and Locate share hash indexes, dropped when their column or the rows change.
 */
#include "table/TabelaDados.h"

#include "common/Excecoes.h"
#include "table/LeitorPacote.h"

#include <QCollator>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QSaveFile>
#include <QTime>
#include <QXmlStreamWriter>
#include <algorithm>
#include <map>
#include <optional>

namespace {

// How a column keeps its values.
enum class TArmazem { Inteiro, Real, Texto };

// Booleans are kept as 0 or 1, dates as a Julian day, and date-times as milliseconds. Fixed values
// stay as text with memos and strings, so 1.50 is saved again as 1.50 and not as 1.5.
TArmazem ArmazemDe(TTipoCampo t)
{
    switch (t) {
    case TTipoCampo::Inteiro2: case TTipoCampo::Inteiro4: case TTipoCampo::Inteiro8:
    case TTipoCampo::Logico: case TTipoCampo::Data: case TTipoCampo::DataHora:
        return TArmazem::Inteiro;
    case TTipoCampo::Real:
        return TArmazem::Real;
    default:
        return TArmazem::Texto;
    }
}

// One field with its values. Only the vector Arm points to is filled, together with Nulo; the
// other two stay empty, so code must choose by Arm before it indexes.
struct TColuna {
    TDefinicaoCampo Def;
    TArmazem Arm = TArmazem::Texto;
    std::vector<qint64> I;
    std::vector<double> R;
    std::vector<QString> T;
    // 1 for a null. The value vector still has an entry at that row, whose content means nothing
    // while the mark is set.
    std::vector<uint8_t> Nulo;

    // Callers do this to every column of the table for a new row, so that one row number is good
    // in all of them.
    void AdicionaNulo()
    {
        switch (Arm) {
        case TArmazem::Inteiro: I.push_back(0); break;
        case TArmazem::Real: R.push_back(0); break;
        case TArmazem::Texto: T.emplace_back(); break;
        }
        Nulo.push_back(1);
    }
    // The rows after it move down by one, so row numbers held elsewhere go stale. Delete calls it
    // on each column and then discards the indexes.
    void Remove(int linha)
    {
        switch (Arm) {
        case TArmazem::Inteiro: I.erase(I.begin() + linha); break;
        case TArmazem::Real: R.erase(R.begin() + linha); break;
        case TArmazem::Texto: T.erase(T.begin() + linha); break;
        }
        Nulo.erase(Nulo.begin() + linha);
    }
};

constexpr qint64 MsPorDia = 86400000;

// Case folding, not plain lower case. Field names go through it both when they are indexed and
// when they are looked up, and the two must stay the same.
QString Minusculo(QStringView s) { return s.toString().toCaseFolded(); }

// Fixed-width digits of a date or date-time text; -1 when not digits.
int Digitos(QStringView s, qsizetype de, qsizetype n)
{
    // A text that is too short gives -1 like one with a letter, so callers need a single test.
    // Digitos of 20240315 from 4 for 2 characters gives 3.
    if (de + n > s.size())
        return -1;
    int v = 0;
    for (qsizetype i = de; i < de + n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// Takes exactly eight digits. QDate then refuses days the calendar lacks: 20230229 gives nothing.
std::optional<qint64> LeData(QStringView s)
{
    if (s.size() != 8)
        return std::nullopt;
    const int ano = Digitos(s, 0, 4), mes = Digitos(s, 4, 2), dia = Digitos(s, 6, 2);
    if (ano < 0 || mes < 0 || dia < 0)
        return std::nullopt;
    const QDate d(ano, mes, dia);
    if (!d.isValid())
        return std::nullopt;
    return d.toJulianDay();
}

// "yyyymmddThh:nn:ssmmm"; the milliseconds, or the whole time, may be absent.
std::optional<qint64> LeDataHora(QStringView s)
{
    const auto dia = LeData(s.left(8));
    if (!dia)
        return std::nullopt;
    qint64 ms = 0;
    if (s.size() > 8) {
        // The length is tested before positions 11 and 14 are read.
        if (s[8] != u'T' || s.size() < 17 || s[11] != u':' || s[14] != u':')
            return std::nullopt;
        const int h = Digitos(s, 9, 2), n = Digitos(s, 12, 2), seg = Digitos(s, 15, 2);
        int mil = 0;
        if (s.size() > 17) {
            // Only 17 or 20 characters are accepted: the milliseconds come as three digits or not
            // at all.
            if (s.size() != 20)
                return std::nullopt;
            mil = Digitos(s, 17, 3);
        }
        if (h < 0 || h > 23 || n < 0 || n > 59 || seg < 0 || seg > 59 || mil < 0)
            return std::nullopt;
        // 20240315T10:30:00 gives (10 * 60 + 30) * 60 * 1000 = 37800000, added to the day times
        // MsPorDia.
        ms = ((h * 60LL + n) * 60 + seg) * 1000 + mil;
    }
    return *dia * MsPorDia + ms;
}

QString TextoData(qint64 dia) { return QDate::fromJulianDay(dia).toString(u"yyyyMMdd"); }

QString TextoDataHora(qint64 v)
{
    qint64 dia = v / MsPorDia, ms = v % MsPorDia;
    // Division truncates toward zero, so a moment before Julian day 0 leaves a negative remainder.
    // For -1 the day goes from 0 to -1 and ms becomes 86399999.
    if (ms < 0) { ms += MsPorDia; --dia; }
    // The milliseconds are written even when zero: half past ten becomes T10:30:00000, which
    // LeDataHora reads back by its 20-character form.
    return TextoData(dia) + QTime::fromMSecsSinceStartOfDay(int(ms)).toString(u"'T'hh:mm:sszzz");
}

// The shortest text that reads back as the same double. It serves the file form, and the keys of
// the hash indexes on real columns, so a change here must suit both.
QString TextoReal(double r) { return QString::number(r, 'g', QLocale::FloatingPointShortest); }

std::optional<bool> LeLogico(QStringView s)
{
    if (s.compare(u"TRUE", Qt::CaseInsensitive) == 0 || s == u"1")
        return true;
    if (s.compare(u"FALSE", Qt::CaseInsensitive) == 0 || s == u"0")
        return false;
    return std::nullopt;
}

// A decimal text with "." (fixed values).
bool EhDecimal(QStringView s)
{
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        ++i;
    bool digito = false, ponto = false;
    for (; i < s.size(); ++i) {
        // isDigit alone also accepts the digits of other scripts; the second test keeps to ASCII.
        if (s[i].isDigit() && s[i].unicode() < 128)
            digito = true;
        else if (s[i] == u'.' && !ponto)
            ponto = true;
        else
            return false;
    }
    return digito;
}

// Being noreturn, it lets the callers use the parsed value right after their check.
[[noreturn]] void ValorInvalido(QStringView valor, const TDefinicaoCampo &def)
{
    throw EConversao(QStringLiteral("O valor '%1' não é válido para o campo %2 (%3).")
                         .arg(valor.toString(), def.Nome, NomeTipoCampo(def.Tipo)));
}

// Stores the file form of a value.
void GravaValor(TColuna &c, int linha, QStringView v)
{
    // Each case parses before it stores, so a refused value leaves the cell as it was. The null
    // mark is cleared last, for the same reason. An empty text is an error for numbers, dates and
    // booleans; SetString turns it into a null before coming here.
    switch (c.Def.Tipo) {
    case TTipoCampo::Inteiro2: case TTipoCampo::Inteiro4: case TTipoCampo::Inteiro8: {
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        if (!ok)
            ValorInvalido(v, c.Def);
        c.I[linha] = n;
        break;
    }
    case TTipoCampo::Logico: {
        const auto b = LeLogico(v);
        if (!b)
            ValorInvalido(v, c.Def);
        c.I[linha] = *b ? 1 : 0;
        break;
    }
    case TTipoCampo::Data: {
        const auto d = LeData(v);
        if (!d)
            ValorInvalido(v, c.Def);
        c.I[linha] = *d;
        break;
    }
    case TTipoCampo::DataHora: {
        const auto d = LeDataHora(v);
        if (!d)
            ValorInvalido(v, c.Def);
        c.I[linha] = *d;
        break;
    }
    case TTipoCampo::Real: {
        bool ok = false;
        const double r = v.toDouble(&ok);
        if (!ok)
            ValorInvalido(v, c.Def);
        c.R[linha] = r;
        break;
    }
    case TTipoCampo::Fixo:
        if (!EhDecimal(v))
            ValorInvalido(v, c.Def);
        c.T[linha] = v.toString();
        break;
    default:
        c.T[linha] = v.toString();
        break;
    }
    c.Nulo[linha] = 0;
}

// The inverse of GravaValor. It does not look at the null mark, so callers must test it first or
// they get the filler value as text.
QString TextoArquivo(const TColuna &c, int linha)
{
    switch (c.Def.Tipo) {
    case TTipoCampo::Inteiro2: case TTipoCampo::Inteiro4: case TTipoCampo::Inteiro8:
        return QString::number(c.I[linha]);
    case TTipoCampo::Logico: return c.I[linha] ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case TTipoCampo::Data: return TextoData(c.I[linha]);
    case TTipoCampo::DataHora: return TextoDataHora(c.I[linha]);
    case TTipoCampo::Real: return TextoReal(c.R[linha]);
    default: return c.T[linha];
    }
}

// The position of the first character that XML 1.0 cannot carry (control
// characters but tab and line ends, lone surrogates, U+FFFE and U+FFFF), or -1.
qsizetype CaractereForaDoXml(QStringView texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto[i].unicode();
        if (u >= 0x20 && u < 0xD800)
            continue;
        if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0xE000 && u <= 0xFFFD))
            continue;
        // A pair of surrogates is one character and is skipped whole. A high one without its low
        // one, or a low one alone, falls to the return below.
        if (QChar::isHighSurrogate(u) && i + 1 < texto.size() && QChar::isLowSurrogate(texto[i + 1].unicode())) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

std::optional<TTipoCampo> TipoDoArquivo(QStringView tipo, QStringView subtipo)
{
    // Unsigned types go to the next wider signed one, so that 255 of a ui1 or 65535 of a ui2 fits.
    // The original name is not kept: a field read as ui2 is written as i4, and fixedFMT as fixed.
    static const std::pair<const char16_t *, TTipoCampo> tipos[] = {
        {u"i2", TTipoCampo::Inteiro2}, {u"i4", TTipoCampo::Inteiro4}, {u"i8", TTipoCampo::Inteiro8},
        {u"ui1", TTipoCampo::Inteiro2}, {u"ui2", TTipoCampo::Inteiro4}, {u"ui4", TTipoCampo::Inteiro8},
        {u"i1", TTipoCampo::Inteiro2},
        {u"string", TTipoCampo::Texto}, {u"string.uni", TTipoCampo::TextoUni},
        {u"r8", TTipoCampo::Real}, {u"fixed", TTipoCampo::Fixo}, {u"fixedFMT", TTipoCampo::Fixo},
        {u"boolean", TTipoCampo::Logico}, {u"date", TTipoCampo::Data},
        {u"dateTime", TTipoCampo::DataHora}, {u"SQLdateTime", TTipoCampo::DataHora},
    };
    // The same type name covers memos and binary fields; only the subtype tells them apart.
    if (tipo == u"bin.hex")
        return subtipo.compare(u"Text", Qt::CaseInsensitive) == 0 ? TTipoCampo::Memo : TTipoCampo::Binario;
    for (const auto &[nome, t] : tipos)
        if (tipo == QStringView(nome))
            return t;
    return std::nullopt;
}

// ---- values compared by filters and Locate ----

struct TValor {
    enum Tipo { Nulo, Inteiro, Real, Texto } K = Nulo;
    qint64 I = 0;
    double R = 0;
    // A view, not a copy: it points into a column's text, a literal's Texto or the string a caller
    // keeps, and is good only while that text is unchanged.
    QStringView S;
};

std::optional<double> NumeroDoTexto(QStringView s)
{
    bool ok = false;
    const double r = s.trimmed().toDouble(&ok);
    if (ok)
        return r;
    return std::nullopt;
}

// <0, 0, >0; nullopt when a null takes part.
std::optional<int> Compara(const TValor &a, const TValor &b, bool ignoraCaixa = false)
{
    // A null is neither equal nor different, smaller nor greater. Avalia turns the empty result
    // into false; Locate deals with nulls before calling here.
    if (a.K == TValor::Nulo || b.K == TValor::Nulo)
        return std::nullopt;
    auto sinal = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    // Integers are compared as such, because a double cannot tell neighbours apart beyond 2 to the
    // 53rd.
    if (a.K == TValor::Inteiro && b.K == TValor::Inteiro)
        return sinal(a.I, b.I);
    auto numero = [](const TValor &v) -> std::optional<double> {
        switch (v.K) {
        case TValor::Inteiro: return double(v.I);
        case TValor::Real: return v.R;
        case TValor::Texto: return NumeroDoTexto(v.S);
        default: return std::nullopt;
        }
    };
    // Here at least one side is a number, and a text on the other is read as one if it can be: the
    // text 10 is greater than the number 9. Two texts are compared character by character at the
    // end, where 10 comes before 9.
    if (a.K != TValor::Texto || b.K != TValor::Texto) {
        const auto x = numero(a), y = numero(b);
        if (x && y)
            return sinal(*x, *y);
        // A text that is not a number against a number: compare the texts.
        auto texto = [](const TValor &v) {
            return v.K == TValor::Texto ? v.S.toString()
                   : v.K == TValor::Inteiro ? QString::number(v.I) : TextoReal(v.R);
        };
        return texto(a).compare(texto(b), ignoraCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive);
    }
    return a.S.compare(b.S, ignoraCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

TValor ValorDe(const TColuna &c, int linha)
{
    TValor v;
    if (c.Nulo[linha])
        return v;
    switch (c.Arm) {
    case TArmazem::Inteiro: v.K = TValor::Inteiro; v.I = c.I[linha]; break;
    case TArmazem::Real: v.K = TValor::Real; v.R = c.R[linha]; break;
    case TArmazem::Texto:
        // Fixed values are stored as text but compared as numbers, so 1.5 and 1.50 are equal.
        if (c.Def.Tipo == TTipoCampo::Fixo) {
            v.K = TValor::Real;
            v.R = c.T[linha].toDouble();
        } else {
            v.K = TValor::Texto;
            v.S = c.T[linha];
        }
        break;
    }
    return v;
}

// The key a hash index keeps for a row; empty optional for a null.
std::optional<QString> ChaveLinha(const TColuna &c, int linha, bool ignoraCaixa)
{
    if (c.Nulo[linha])
        return std::nullopt;
    // These texts must be spelt exactly as ChaveValor spells them for the same value, or the index
    // would miss rows that a scan finds.
    switch (c.Arm) {
    case TArmazem::Inteiro: return QString::number(c.I[linha]);
    case TArmazem::Real: return TextoReal(c.R[linha]);
    default: return ignoraCaixa ? c.T[linha].toCaseFolded() : c.T[linha];
    }
}

// Whether a column can answer equality with the value through its hash
// index, and the key to look up (an empty key text that no row holds when
// no row can be equal).
bool Hashavel(const TColuna &c)
{
    // Equal fixed values may have different texts, 1.5 and 1.50, and so would get different keys.
    // Such fields are left to the scan.
    return c.Def.Tipo != TTipoCampo::Fixo;
}

// Has three outcomes. A key means the index answers. No key means the caller must scan, because
// equality here is not equality of texts. With semLinhas set no row can match, and the caller may
// stop.
std::optional<QString> ChaveValor(const TColuna &c, const TValor &v, bool ignoraCaixa, bool &semLinhas)
{
    semLinhas = false;
    if (v.K == TValor::Nulo || !Hashavel(c))
        return std::nullopt;
    switch (c.Arm) {
    case TArmazem::Inteiro: {
        if (v.K == TValor::Inteiro)
            return QString::number(v.I);
        const auto r = v.K == TValor::Real ? std::optional<double>(v.R) : NumeroDoTexto(v.S);
        if (!r) {
            if (v.K == TValor::Texto)
                return std::nullopt;  // compared as texts; let the scan decide
            semLinhas = true;
            return QString();
        }
        // A number with a fraction equals no integer: 2.5 sets semLinhas, while 3.0 goes on to the
        // key 3.
        if (*r != double(qint64(*r)) || std::abs(*r) > 9.0e15) {
            semLinhas = true;
            return QString();
        }
        return QString::number(qint64(*r));
    }
    case TArmazem::Real: {
        const auto r = v.K == TValor::Inteiro ? std::optional<double>(double(v.I))
                       : v.K == TValor::Real ? std::optional<double>(v.R) : NumeroDoTexto(v.S);
        if (!r)
            return std::nullopt;
        // Both sides go through TextoReal, so an integer 2 and a stored 2.0 meet under the same
        // key.
        return TextoReal(*r);
    }
    default:
        // The text 007 equals the number 7 when compared, but a lookup of the key 7 would not find
        // it.
        if (v.K != TValor::Texto)
            return std::nullopt;  // a text field against a number compares numerically
        return ignoraCaixa ? v.S.toString().toCaseFolded() : v.S.toString();
    }
}

// A text value is copied into guarda and the result points there, so guarda must live as long as
// the result.
TValor ValorDeVariant(const QVariant &q, QString &guarda)
{
    TValor v;
    if (!q.isValid() || q.isNull())
        return v;
    switch (q.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        v.K = TValor::Inteiro; v.I = q.toLongLong(); return v;
    case QMetaType::Bool:
        // Booleans become 1 or 0 to match the way boolean columns are stored.
        v.K = TValor::Inteiro; v.I = q.toBool() ? 1 : 0; return v;
    case QMetaType::Double: case QMetaType::Float:
        v.K = TValor::Real; v.R = q.toDouble(); return v;
    default:
        guarda = q.toString();
        v.K = TValor::Texto; v.S = guarda; return v;
    }
}

// ---- filter expressions ----

struct TOperando {
    // -1 marks a literal, held in Literal; otherwise it is a column number fixed when the
    // expression is parsed, so the expression must go when the fields change.
    int Coluna = -1;  // a field, or a literal
    TValor Literal;
    QString Texto;    // storage of a text literal
};

// A node of a parsed filter, owning its children. E and Ou use A and B, Nao only A, Comparacao
// uses X and Y, and EhNulo only X. The packet reader has another type of this name; each sits in
// an anonymous namespace, so the two must stay in separate source files.
struct TNo {
    enum Tipo { E, Ou, Nao, Comparacao, EhNulo } K = Comparacao;
    enum Op { Igual, Diferente, Menor, Maior, MenorIgual, MaiorIgual } Operador = Igual;
    bool Negado = false;  // IS NOT NULL
    std::unique_ptr<TNo> A, B;
    TOperando X, Y;
};

// A recursive descent parser with one method per level: Ou calls E, E calls Nao, Nao calls
// Primario. That nesting gives the precedence: A = 1 OR B = 2 AND C = 3 groups the last two.
// FSimbolo holds the next symbol not yet used, and each method leaves it at the first one it does
// not understand.
class TAnalisador {
public:
    // Both arguments are kept by reference and must outlive the parser. MontaVisao uses it within
    // a single statement.
    TAnalisador(const QString &texto, const QHash<QString, int> &nomes)
        : FTexto(texto), FNomes(nomes) {}

    std::unique_ptr<TNo> Analisa()
    {
        // Loads the first symbol, which the methods below expect to find ready.
        Avanca();
        auto no = Ou();
        // Anything left over is an error, such as a second comparison without AND or OR between
        // them.
        if (FSimbolo.K != TSimbolo::Fim)
            Erro();
        return no;
    }

private:
    struct TSimbolo {
        enum Tipo { Fim, Nome, Numero, Texto, Operador, AbreP, FechaP } K = Fim;
        QString Valor;
    };

    [[noreturn]] void Erro() const
    {
        throw EErro(QStringLiteral("A expressão de filtro \"%1\" não é válida.").arg(FTexto));
    }

    void Avanca()
    {
        const qsizetype n = FTexto.size();
        while (FPos < n && FTexto[FPos].isSpace())
            ++FPos;
        // Resets to Fim, so running out of text needs no further step.
        FSimbolo = {};
        if (FPos >= n)
            return;
        const QChar c = FTexto[FPos];
        if (c == u'(' || c == u')') {
            FSimbolo.K = c == u'(' ? TSimbolo::AbreP : TSimbolo::FechaP;
            ++FPos;
        } else if (c == u'\'') {
            ++FPos;
            QString v;
            for (;;) {
                if (FPos >= n)
                    Erro();
                if (FTexto[FPos] == u'\'') {
                    // A doubled quote stands for one: 'D''Oeste' gives D'Oeste. The loop ends at a
                    // single quote, or raises when the text runs out first.
                    if (FPos + 1 < n && FTexto[FPos + 1] == u'\'') {
                        v += u'\'';
                        FPos += 2;
                        continue;
                    }
                    ++FPos;
                    break;
                }
                v += FTexto[FPos++];
            }
            FSimbolo.K = TSimbolo::Texto;
            FSimbolo.Valor = v;
        } else if (c == u'[') {
            // Brackets allow field names with blanks or signs, which the plain form below would
            // split.
            const qsizetype fim = FTexto.indexOf(u']', FPos);
            if (fim < 0)
                Erro();
            FSimbolo.K = TSimbolo::Nome;
            FSimbolo.Valor = FTexto.mid(FPos + 1, fim - FPos - 1);
            FPos = fim + 1;
        } else if (c.isDigit() || ((c == u'-' || c == u'.') && FPos + 1 < n && (FTexto[FPos + 1].isDigit() || FTexto[FPos + 1] == u'.'))) {
            const qsizetype ini = FPos++;
            while (FPos < n && (FTexto[FPos].isDigit() || FTexto[FPos] == u'.'))
                ++FPos;
            FSimbolo.K = TSimbolo::Numero;
            FSimbolo.Valor = FTexto.mid(ini, FPos - ini);
        } else if (c.isLetter() || c == u'_') {
            const qsizetype ini = FPos++;
            while (FPos < n && (FTexto[FPos].isLetterOrNumber() || FTexto[FPos] == u'_'))
                ++FPos;
            FSimbolo.K = TSimbolo::Nome;
            FSimbolo.Valor = FTexto.mid(ini, FPos - ini);
        } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
            const qsizetype ini = FPos++;
            // Joins the two-character operators: <=, >=, <> and !=. A pair such as == is also
            // taken as one symbol and then refused by Primario.
            if (FPos < n && (FTexto[FPos] == u'=' || (c == u'<' && FTexto[FPos] == u'>')))
                ++FPos;
            FSimbolo.K = TSimbolo::Operador;
            FSimbolo.Valor = FTexto.mid(ini, FPos - ini);
            if (FSimbolo.Valor == u"!")
                Erro();
        } else {
            Erro();
        }
    }

    // Keywords have no symbol kind of their own: they are names recognised by their place, in
    // upper or lower case.
    bool EhPalavra(const char16_t *p) const
    {
        return FSimbolo.K == TSimbolo::Nome && FSimbolo.Valor.compare(QStringView(p), Qt::CaseInsensitive) == 0;
    }

    std::unique_ptr<TNo> Ou()
    {
        auto a = E();
        // A loop and not a recursion, so A OR B OR C groups from the left and the tree built so
        // far becomes the left child.
        while (EhPalavra(u"OR")) {
            Avanca();
            auto no = std::make_unique<TNo>();
            no->K = TNo::Ou;
            no->A = std::move(a);
            no->B = E();
            a = std::move(no);
        }
        return a;
    }

    std::unique_ptr<TNo> E()
    {
        auto a = Nao();
        while (EhPalavra(u"AND")) {
            Avanca();
            auto no = std::make_unique<TNo>();
            no->K = TNo::E;
            no->A = std::move(a);
            no->B = Nao();
            a = std::move(no);
        }
        return a;
    }

    std::unique_ptr<TNo> Nao()
    {
        if (EhPalavra(u"NOT")) {
            Avanca();
            auto no = std::make_unique<TNo>();
            no->K = TNo::Nao;
            // Calls itself, so NOT may be repeated, and it binds tighter than AND: NOT A = 1 AND B
            // = 2 negates only the first comparison.
            no->A = Nao();
            return no;
        }
        return Primario();
    }

    std::unique_ptr<TNo> Primario()
    {
        // Parentheses enclose a whole condition; around a single operand they are refused, since
        // Ou expects a comparison inside.
        if (FSimbolo.K == TSimbolo::AbreP) {
            Avanca();
            auto no = Ou();
            if (FSimbolo.K != TSimbolo::FechaP)
                Erro();
            Avanca();
            return no;
        }
        auto no = std::make_unique<TNo>();
        no->X = Operando();
        // IS NULL is tested before the operators because it has no right operand.
        if (EhPalavra(u"IS")) {
            Avanca();
            no->K = TNo::EhNulo;
            if (EhPalavra(u"NOT")) {
                no->Negado = true;
                Avanca();
            }
            if (!EhPalavra(u"NULL"))
                Erro();
            Avanca();
            return no;
        }
        if (FSimbolo.K != TSimbolo::Operador)
            Erro();
        const QString op = FSimbolo.Valor;
        if (op == u"=") no->Operador = TNo::Igual;
        else if (op == u"<>" || op == u"!=") no->Operador = TNo::Diferente;
        else if (op == u"<") no->Operador = TNo::Menor;
        else if (op == u">") no->Operador = TNo::Maior;
        else if (op == u"<=") no->Operador = TNo::MenorIgual;
        else if (op == u">=") no->Operador = TNo::MaiorIgual;
        else Erro();
        Avanca();
        no->Y = Operando();
        return no;
    }

    TOperando Operando()
    {
        TOperando o;
        switch (FSimbolo.K) {
        case TSimbolo::Texto:
            o.Texto = FSimbolo.Valor;
            o.Literal.K = TValor::Texto;
            break;
        case TSimbolo::Numero: {
            bool ok = false;
            // An integer is tried first and keeps all its digits. 10.5, or a number too long for
            // 64 bits, becomes a double.
            const qint64 i = FSimbolo.Valor.toLongLong(&ok);
            if (ok) {
                o.Literal.K = TValor::Inteiro;
                o.Literal.I = i;
            } else {
                o.Literal.R = FSimbolo.Valor.toDouble(&ok);
                if (!ok)
                    Erro();
                o.Literal.K = TValor::Real;
            }
            break;
        }
        case TSimbolo::Nome:
            // Taken as 1 and 0, the stored form of boolean columns, so ATIVO = TRUE compares two
            // integers.
            if (EhPalavra(u"TRUE") || EhPalavra(u"FALSE")) {
                o.Literal.K = TValor::Inteiro;
                o.Literal.I = EhPalavra(u"TRUE") ? 1 : 0;
                break;
            }
            // The literal stays null, so a comparison with it is false in each row; IS NULL is the
            // form that finds nulls.
            if (EhPalavra(u"NULL"))
                break;
            o.Coluna = FNomes.value(Minusculo(FSimbolo.Valor), -1);
            if (o.Coluna < 0)
                throw EErro(QStringLiteral("Campo '%1' não encontrado.").arg(FSimbolo.Valor));
            break;
        default:
            Erro();
        }
        Avanca();
        return o;
    }

    const QString &FTexto;
    const QHash<QString, int> &FNomes;
    qsizetype FPos = 0;
    TSimbolo FSimbolo;
};

TValor ValorOperando(const TOperando &o, const std::vector<TColuna> &colunas, int linha)
{
    if (o.Coluna >= 0)
        return ValorDe(colunas[o.Coluna], linha);
    // The parser leaves Literal.S empty. The view is made here, on a copy, from the Texto of an
    // operand that is already in its final place.
    TValor v = o.Literal;
    if (v.K == TValor::Texto)
        v.S = o.Texto;
    return v;
}

// Uses plain true and false, without a third value. A comparison with a null is false, so A <> 1
// leaves out rows where A is null, while NOT (A = 1) lets them in.
bool Avalia(const TNo &no, const std::vector<TColuna> &colunas, int linha)
{
    switch (no.K) {
    case TNo::E: return Avalia(*no.A, colunas, linha) && Avalia(*no.B, colunas, linha);
    case TNo::Ou: return Avalia(*no.A, colunas, linha) || Avalia(*no.B, colunas, linha);
    case TNo::Nao: return !Avalia(*no.A, colunas, linha);
    case TNo::EhNulo: {
        const bool nulo = ValorOperando(no.X, colunas, linha).K == TValor::Nulo;
        return no.Negado ? !nulo : nulo;
    }
    case TNo::Comparacao: {
        const auto c = Compara(ValorOperando(no.X, colunas, linha), ValorOperando(no.Y, colunas, linha));
        if (!c)
            return false;
        switch (no.Operador) {
        case TNo::Igual: return *c == 0;
        case TNo::Diferente: return *c != 0;
        case TNo::Menor: return *c < 0;
        case TNo::Maior: return *c > 0;
        case TNo::MenorIgual: return *c <= 0;
        case TNo::MaiorIgual: return *c >= 0;
        }
    }
    }
    return false;
}

void Conjuncoes(const TNo &no, std::vector<const TNo *> &saida)
{
    // Takes apart the ANDs at the top only: A = 1 AND (B = 2 OR C = 3) gives two parts. A row must
    // satisfy each of them, so one part alone may narrow the search. The pointers belong to the
    // tree.
    if (no.K == TNo::E) {
        Conjuncoes(*no.A, saida);
        Conjuncoes(*no.B, saida);
    } else {
        saida.push_back(&no);
    }
}

using THashColuna = QHash<QString, std::vector<int>>;

}  // namespace

QString NomeTipoCampo(TTipoCampo tipo)
{
    switch (tipo) {
    case TTipoCampo::Inteiro2: return QStringLiteral("i2");
    case TTipoCampo::Inteiro4: return QStringLiteral("i4");
    case TTipoCampo::Inteiro8: return QStringLiteral("i8");
    case TTipoCampo::Texto: return QStringLiteral("string");
    case TTipoCampo::TextoUni: return QStringLiteral("string.uni");
    case TTipoCampo::Real: return QStringLiteral("r8");
    case TTipoCampo::Fixo: return QStringLiteral("fixed");
    case TTipoCampo::Logico: return QStringLiteral("boolean");
    case TTipoCampo::Data: return QStringLiteral("date");
    case TTipoCampo::DataHora: return QStringLiteral("dateTime");
    // Both are bin.hex in the file, so SaveToXml adds the SUBTYPE that lets TipoDoArquivo tell
    // them apart again.
    case TTipoCampo::Memo: case TTipoCampo::Binario: return QStringLiteral("bin.hex");
    }
    return {};
}

// The contents behind a table, in layers: the columns as stored, the order of the index over them,
// and the view that the filter leaves. Rows are known by their storage number, and the cursor is a
// position in Visao.
struct TTabela::TDados {
    std::vector<TColuna> Colunas;
    QHash<QString, int> Nomes;  // case-folded name -> column
    QHash<QString, int> Exatos;  // each field's own name -> what Nomes gives for it
    int Linhas = 0;
    QList<std::pair<QString, QString>> Params;

    // View: the rows that pass the filter, in index order.
    bool VisaoValida = false;
    std::vector<int> Visao;
    std::vector<int> PosVisao;  // row -> position in the view, -1 when hidden
    bool OrdemValida = false;
    std::vector<int> Ordem;     // every row in index order
    // The inverse of Ordem: with Ordem 2, 0, 1 it holds 1, 2, 0. It lets a handful of rows be put
    // in index order without walking all of them.
    std::vector<int> Posto;     // row -> position in Ordem (empty: row order)
    std::unique_ptr<TNo> Expressao;
    QString TextoExpressao;
    bool ExpressaoValida = false;
    // By column and whether case is ignored, then by key to the rows that hold it. Built on first
    // use and stale once a row number changes.
    std::map<std::pair<int, bool>, THashColuna> Hashes;

    void Limpa()
    {
        Colunas.clear();
        Nomes.clear();
        Exatos.clear();
        Linhas = 0;
        Params.clear();
        InvalidaTudo();
    }
    void InvalidaTudo()
    {
        // The vectors keep their old contents; the flags are what forbids their use. The
        // expression goes too, since it holds column numbers.
        VisaoValida = OrdemValida = ExpressaoValida = false;
        Expressao.reset();
        Hashes.clear();
    }
    void IndexaNomes()
    {
        Nomes.clear();
        Exatos.clear();
        for (int i = 0; i < int(Colunas.size()); ++i)
            Nomes.insert(Minusculo(Colunas[i].Def.Nome), i);
        // Takes the answer from Nomes and not the loop's own position. If NOME and Nome both
        // exist, the later one wins in Nomes, and both spellings must then lead FindField to that
        // same column.
        for (const TColuna &c : Colunas)
            Exatos.insert(c.Def.Nome, Nomes.value(Minusculo(c.Def.Nome)));
    }
    const THashColuna &Hash(int coluna, bool ignoraCaixa)
    {
        // The result is a reference into a std::map, whose entries stay in place as others are
        // added. MontaVisao relies on that when it keeps a list from one column while building the
        // index of another.
        auto [it, novo] = Hashes.try_emplace({coluna, ignoraCaixa});
        if (novo) {
            const TColuna &c = Colunas[coluna];
            it->second.reserve(Linhas);
            // Rows are added in ascending order, so without an index the lists are already in view
            // order. Nulls are left out.
            for (int l = 0; l < Linhas; ++l)
                if (auto k = ChaveLinha(c, l, ignoraCaixa))
                    it->second[*k].push_back(l);
        }
        return it->second;
    }
    int PostoDe(int linha) const { return Posto.empty() ? linha : Posto[linha]; }
};

namespace {

// The rows and fields of the packets read last, by their bytes: a store's
// configuration reads the same tables again and again (from a new working
// copy each time), and a packet of the same bytes always reads the same.
// Only packets read whole and well are kept; a table takes a copy.
class TPacotesLidos {
public:
    struct TLido {
        std::vector<TColuna> Colunas;
        int Linhas = 0;
        QList<std::pair<QString, QString>> Params;
    };
    static constexpr int EntradasMaximas = 48;
    static constexpr qint64 BytesMaximos = qint64(64) * 1024 * 1024;

    static TPacotesLidos &Instancia()
    {
        // One cache for the whole program, created on first use.
        static TPacotesLidos p;
        return p;
    }
    bool Procura(const QByteArray &xml, TLido &lido)
    {
        const QMutexLocker trava(&FTrava);
        const auto it = FLidos.constFind(xml);
        if (it == FLidos.constEnd())
            return false;
        // Copied while the lock is held, as another thread may remove the entry right after.
        lido = *it;
        return true;
    }
    void Guarda(const QByteArray &xml, TLido lido)
    {
        // A packet above 16 MiB, a quarter of the total, is not kept, so one big table cannot push
        // out most of the others.
        if (xml.size() > BytesMaximos / 4)
            return;
        const QMutexLocker trava(&FTrava);
        // The lock is not held between Procura and Guarda, so another thread may have stored the
        // same packet meanwhile. Adding it twice would count its bytes twice.
        if (FLidos.contains(xml))
            return;
        // A copy of the bytes of its own: the caller's may be borrowed.
        const QByteArray chave(xml.constData(), xml.size());
        // Makes room before inserting, dropping the entries stored longest ago; a hit in Procura
        // does not renew an entry. The limit counts the packets' bytes, not the memory of the
        // columns read from them.
        while (!FOrdem.empty() && (FOrdem.size() >= EntradasMaximas || FBytes + chave.size() > BytesMaximos)) {
            FBytes -= FOrdem.front().size();
            FLidos.remove(FOrdem.front());
            FOrdem.erase(FOrdem.begin());
        }
        FLidos.insert(chave, std::move(lido));
        FOrdem.push_back(chave);
        FBytes += chave.size();
    }

private:
    // Guards the three members below, which must change together: each key in FLidos is also in
    // FOrdem and counted in FBytes.
    QMutex FTrava;
    QHash<QByteArray, TLido> FLidos;
    std::vector<QByteArray> FOrdem;  // oldest first
    qint64 FBytes = 0;
};

}  // namespace

TTabela::TTabela(QString nome) : FNome(std::move(nome)), FDados(std::make_unique<TDados>()) {}

// Defined here, where TDados is complete, because destroying or replacing a table destroys its
// TDados.
TTabela::~TTabela() = default;
TTabela::TTabela(TTabela &&) noexcept = default;
TTabela &TTabela::operator=(TTabela &&) noexcept = default;

// ---- file ----

void TTabela::Open()
{
    // Opening an open table does not read the file again; ReabreDataSet closes it first for that.
    if (FAtiva)
        return;
    if (FFileName.isEmpty())
        throw EErro(QStringLiteral("%1: não foi indicado o arquivo da tabela.").arg(FNome));
    LoadFromFile(FFileName);
}

void TTabela::Close()
{
    // Cleared even for a closed table, so that no row number from earlier use reaches the next
    // opening.
    FLinhaPendente = FLinhaNova = -1;
    if (!FAtiva)
        return;
    FAtiva = false;
    // The field definitions and Params survive, which lets CreateDataSet start an empty table with
    // the same fields.
    for (auto &c : FDados->Colunas) {
        c.I = {}; c.R = {}; c.T = {}; c.Nulo = {};
    }
    FDados->Linhas = 0;
    FDados->InvalidaTudo();
    FPosicao = 0;
}

void TTabela::LoadFromFile(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EErro(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(arquivo));
    // Checked before reading, so an oversized file does not get into memory.
    if (f.size() > TamanhoMaximoArquivo)
        throw EErro(QStringLiteral("O arquivo %1 tem %2 bytes, mais que o limite de %3 bytes de uma tabela.")
                        .arg(arquivo)
                        .arg(f.size())
                        .arg(TamanhoMaximoArquivo));
    const QByteArray dados = f.readAll();
    f.close();
    // Both handlers add the file's name and keep the kind of exception, so callers can still tell
    // a bad value from other errors.
    try {
        LoadFromXml(dados);
    } catch (const EConversao &e) {
        throw EConversao(QStringLiteral("%1 (%2)").arg(e.Mensagem(), arquivo));
    } catch (const EErro &e) {
        throw EErro(QStringLiteral("%1 (%2)").arg(e.Mensagem(), arquivo));
    }
}

void TTabela::LoadFromXml(const QByteArray &xml)
{
    // The old contents go before the new packet is looked at. A failed load leaves the table
    // closed and without fields, not with what it had.
    Close();
    TDados &d = *FDados;
    d.Limpa();
    // Empties the table before raising, so a half-read packet does not remain. It does not return,
    // and the checks below count on that.
    auto erro = [&](const QString &m) {
        d.Limpa();
        throw EErro(QStringLiteral("%1: a tabela não está no formato esperado: %2").arg(FNome, m));
    };

    TPacotesLidos::TLido lido;
    if (TPacotesLidos::Instancia().Procura(xml, lido)) {
        d.Colunas = std::move(lido.Colunas);
        d.Linhas = lido.Linhas;
        d.Params = std::move(lido.Params);
        // A packet from the cache still goes through Abre, because the required fields belong to
        // this table and not to the packet.
        Abre();
        return;
    }

    bool temCampos = false;
    bool temLinhas = false;
    QHash<QString, int> exatos;
    // For each column, the last row in which it got a value. Comparing with the current row finds
    // repeats without clearing the list for each row.
    std::vector<int> vistaNaLinha;
    auto elemento = [&](TElementoPacote e, const TAtributosPacote &atributos) {
        switch (e) {
        case TElementoPacote::Recomeco:
            // The scanner may have delivered fields and rows already. They are dropped with the
            // flags, or the second reading would be refused for having FIELD after ROWDATA.
            d.Limpa();
            temCampos = temLinhas = false;
            break;
        case TElementoPacote::Campos:
            temCampos = true;
            break;
        case TElementoPacote::Campo: {
            // A column added now would have fewer entries than the rows already counted.
            if (temLinhas)
                erro(QStringLiteral("FIELD depois de ROWDATA"));
            QStringView nome, tipo, subtipo, largura, decimais;
            for (const auto &[n, v] : atributos) {
                if (n == u"attrname") nome = v;
                else if (n == u"fieldtype") tipo = v;
                else if (n == u"SUBTYPE") subtipo = v;
                else if (n == u"WIDTH") largura = v;
                else if (n == u"DECIMALS") decimais = v;
            }
            TColuna c;
            // Copied, since the attribute views end with the call.
            c.Def.Nome = nome.toString();
            c.Def.SubTipo = subtipo.toString();
            if (c.Def.Nome.isEmpty())
                erro(QStringLiteral("campo sem nome"));
            const auto t = TipoDoArquivo(tipo, subtipo);
            if (!t)
                erro(QStringLiteral("o campo %1 tem o tipo desconhecido \"%2\"").arg(c.Def.Nome, tipo.toString()));
            c.Def.Tipo = *t;
            // A missing or unreadable width or number of decimals becomes 0.
            c.Def.Largura = largura.toInt();
            c.Def.Decimais = decimais.toInt();
            c.Arm = ArmazemDe(c.Def.Tipo);
            d.Colunas.push_back(std::move(c));
            break;
        }
        case TElementoPacote::Params:
            for (const auto &[n, v] : atributos)
                d.Params.append({n.toString(), v.toString()});
            break;
        case TElementoPacote::Linhas:
            if (!temCampos)
                erro(QStringLiteral("ROWDATA antes de METADATA"));
            temLinhas = true;
            // The fields are complete at this point. The local map gives each exact name its own
            // column, unlike Exatos, so two fields that differ only in case each receive their own
            // values.
            d.IndexaNomes();
            exatos.clear();
            vistaNaLinha.assign(d.Colunas.size(), -1);
            for (int i = 0; i < int(d.Colunas.size()); ++i)
                exatos.insert(d.Colunas[i].Def.Nome, i);
            break;
        case TElementoPacote::Linha: {
            const int nc = int(d.Colunas.size());
            // Checked before the row is added. The product is taken in 64 bits, as rows times
            // fields may exceed an int.
            if (d.Linhas >= LinhasMaximas || qint64(d.Linhas + 1) * nc > ValoresMaximos) {
                d.Limpa();
                throw EErro(QStringLiteral("%1: a tabela passa do limite de %2 linhas ou de %3 valores "
                                           "(linhas vezes campos) e não foi lida.")
                                .arg(FNome)
                                .arg(LinhasMaximas)
                                .arg(ValoresMaximos));
            }
            const int linha = d.Linhas++;
            // The row starts as nulls in each column, so an attribute that is absent from it needs
            // no further care.
            for (auto &c : d.Colunas)
                c.AdicionaNulo();
            int esperada = 0;
            for (const auto &[nome, valor] : atributos) {
                int c = -1;
                // Rows mostly follow the order of the fields, so the next column is tried before a
                // lookup. With fields A, B, C and a row holding A and C, A matches at 0, B is
                // expected and missed, the lookup finds C at 2, and 3 is expected next.
                if (esperada < nc && nome == d.Colunas[esperada].Def.Nome) {
                    c = esperada;
                } else {
                    const QString n = nome.toString();
                    c = exatos.value(n, -1);
                    if (c < 0)
                        c = d.Nomes.value(n.toCaseFolded(), -1);
                }
                if (c < 0)
                    continue;  // RowState and other attributes
                // XML only forbids the same spelling twice. NOME and Nome are two attributes to
                // the reader but may lead to one column, and the second would overwrite the first.
                if (vistaNaLinha[c] == linha)
                    erro(QStringLiteral("o atributo %1 está repetido na linha %2").arg(nome.toString()).arg(linha + 1));
                vistaNaLinha[c] = linha;
                GravaValor(d.Colunas[c], linha, valor);
                esperada = c + 1;
            }
            break;
        }
        }
    };
    try {
        LePacoteXml(xml, elemento);
    } catch (const EConversao &e) {
        d.Limpa();
        throw EConversao(QStringLiteral("%1: %2").arg(FNome, e.Mensagem()));
    } catch (const EErro &e) {
        // An error raised inside the callback already starts with the table's name and goes on
        // unchanged; one from the XML reader gets the prefix here.
        if (e.Mensagem().startsWith(FNome + u':'))
            throw;
        erro(e.Mensagem());
    }
    // A packet with fields but no ROWDATA is accepted and opens with no rows.
    if (!temCampos)
        erro(QStringLiteral("falta METADATA/FIELDS"));
    // Stored before Abre, so the packet is kept even if this table then misses a required field:
    // the packet itself was read well.
    TPacotesLidos::Instancia().Guarda(xml, {d.Colunas, d.Linhas, d.Params});
    Abre();
}

void TTabela::Abre()
{
    TDados &d = *FDados;
    // Needed here as well as at ROWDATA, since neither a cached packet nor one without ROWDATA has
    // indexed its names.
    d.IndexaNomes();
    // The required fields are checked before FAtiva is set, so a table lacking one does not become
    // open.
    for (const QString &campo : std::as_const(FExigidos))
        if (FindField(campo) < 0) {
            d.Limpa();
            throw EErro(QStringLiteral("%1: Campo '%2' não encontrado.").arg(FNome, campo));
        }
    FAtiva = true;
    FPosicao = 0;
}

// Writes the stored rows in storage order, whatever the filter and index say. A null is left out
// of its row while an empty text is written as an empty attribute, which keeps the two apart on
// reading.
QByteArray TTabela::SaveToXml() const
{
    const TDados &d = *FDados;
    QByteArray saida;
    saida.reserve(64 + d.Linhas * int(d.Colunas.size()) * 12);
    QXmlStreamWriter w(&saida);
    w.setAutoFormatting(false);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    for (const auto &c : d.Colunas) {
        w.writeStartElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), c.Def.Nome);
        w.writeAttribute(QStringLiteral("fieldtype"), NomeTipoCampo(c.Def.Tipo));
        // A memo is marked Text whatever its SubTipo holds, because without the mark it would come
        // back as a binary field.
        if (c.Def.Tipo == TTipoCampo::Memo)
            w.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Text"));
        else if (c.Def.Tipo == TTipoCampo::Binario && !c.Def.SubTipo.isEmpty())
            w.writeAttribute(QStringLiteral("SUBTYPE"), c.Def.SubTipo);
        if (c.Def.Tipo == TTipoCampo::Fixo)
            w.writeAttribute(QStringLiteral("DECIMALS"), QString::number(c.Def.Decimais));
        if ((c.Def.Tipo == TTipoCampo::Texto || c.Def.Tipo == TTipoCampo::TextoUni || c.Def.Tipo == TTipoCampo::Fixo)
            && c.Def.Largura > 0)
            w.writeAttribute(QStringLiteral("WIDTH"), QString::number(c.Def.Largura));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("PARAMS"));
    for (const auto &[nome, valor] : d.Params)
        w.writeAttribute(nome, valor);
    w.writeEndElement();
    w.writeEndElement();  // METADATA
    w.writeStartElement(QStringLiteral("ROWDATA"));
    for (int l = 0; l < d.Linhas; ++l) {
        w.writeStartElement(QStringLiteral("ROW"));
        for (const auto &c : d.Colunas)
            if (!c.Nulo[l]) {
                const QString valor = TextoArquivo(c, l);
                // Checked before writing, so the save fails with the field and row named instead
                // of producing a packet that cannot be read again.
                if (const qsizetype i = CaractereForaDoXml(valor); i >= 0)
                    throw EErro(QStringLiteral("%1: o campo %2 da linha %3 contém um caractere que não pode ser "
                                               "gravado (código %4).")
                                    .arg(FNome, c.Def.Nome)
                                    .arg(l + 1)
                                    .arg(valor.at(i).unicode()));
                w.writeAttribute(c.Def.Nome, valor);
            }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return saida;
}

void TTabela::SaveToFile(const QString &arquivo) const
{
    // Built before the file is touched, so a value that cannot be written leaves the existing file
    // alone.
    const QByteArray xml = SaveToXml();
    // A short write (a full disk) leaves the previous file in place.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size() || !f.flush() || !f.commit())
        throw EErro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
}

// The list itself, not a copy: what a caller changes in it goes into the next SaveToXml.
QList<std::pair<QString, QString>> &TTabela::Params() { return FDados->Params; }

// ---- building ----

void TTabela::ClearFields()
{
    Close();
    FDados->Limpa();
}

void TTabela::AddField(const TDefinicaoCampo &definicao)
{
    // A column added to an open table would have no entries for its existing rows.
    if (FAtiva)
        throw EErro(QStringLiteral("%1: não é possível incluir campos numa tabela aberta.").arg(FNome));
    // FindField ignores case, so a name differing only in case counts as repeated.
    if (FindField(definicao.Nome) >= 0)
        throw EErro(QStringLiteral("%1: o campo %2 está repetido.").arg(FNome, definicao.Nome));
    TColuna c;
    c.Def = definicao;
    if (c.Def.Tipo == TTipoCampo::Memo)
        c.Def.SubTipo = QStringLiteral("Text");
    c.Arm = ArmazemDe(c.Def.Tipo);
    FDados->Colunas.push_back(std::move(c));
    // Renewed after each field, as the next call's check for repeats reads it.
    FDados->IndexaNomes();
}

void TTabela::CreateDataSet()
{
    // Drops the rows of an open table while keeping its fields, so calling this again empties the
    // table.
    Close();
    FDados->Linhas = 0;
    FDados->InvalidaTudo();
    FAtiva = true;
    FPosicao = 0;
}

void TTabela::Append()
{
    ExigeAtiva();
    ExigeGravavel();
    // Comes first because only one row can be pending: the last edited or added one must take its
    // place before the new one is marked.
    Assenta();
    TDados &d = *FDados;
    for (auto &c : d.Colunas)
        c.AdicionaNulo();
    const int linha = d.Linhas++;
    // The indexes lack the new row and would hide it from Locate.
    d.Hashes.clear();
    // With no index and no filter at work the view is just the rows in order, so the new one goes
    // at its end. This spares a rebuild for each row when a table is being filled.
    if (d.VisaoValida && FIndice.isEmpty() && !(FFiltrado && !FFiltro.trimmed().isEmpty())) {
        d.Visao.push_back(linha);
        d.PosVisao.push_back(int(d.Visao.size()) - 1);
        FPosicao = int(d.Visao.size()) - 1;
        return;
    }
    // The new row is current even when the filter hides it, until the cursor moves.
    d.VisaoValida = d.OrdemValida = false;
    // The first mark brings the cursor to the row at the next rebuild; the second lets the row
    // into the view although the filter rejects it.
    FLinhaPendente = linha;
    FLinhaNova = linha;
}

void TTabela::Delete()
{
    ExigeLinha();
    ExigeGravavel();
    TDados &d = *FDados;
    // Taken before the columns change, since it is a number in the old storage.
    const int linha = LinhaAtual();
    for (auto &c : d.Colunas)
        c.Remove(linha);
    --d.Linhas;
    // The rows after the deleted one changed their numbers, so order, view and hash lists are
    // stale together.
    d.InvalidaTudo();
    FLinhaPendente = FLinhaNova = -1;
    MontaVisao();
    // The position is kept, so the cursor lands on the row that followed. Deleting the last of
    // three leaves position 2 in a view of two rows, which is Eof.
    FPosicao = std::min(FPosicao, int(d.Visao.size()));
}

int TTabela::FieldCount() const { return int(FDados->Colunas.size()); }

// The at call raises std::out_of_range for a bad column number.
const TDefinicaoCampo &TTabela::FieldDef(int coluna) const { return FDados->Colunas.at(coluna).Def; }

int TTabela::FindField(const QString &nome) const
{
    // A name spelt as the field is found without folding its case.
    if (const auto it = FDados->Exatos.constFind(nome); it != FDados->Exatos.cend())
        return *it;
    return FDados->Nomes.value(Minusculo(nome), -1);
}

TCampo TTabela::FieldByName(const QString &nome)
{
    const int c = FindField(nome);
    if (c < 0)
        throw EErro(QStringLiteral("%1: Campo '%2' não encontrado.").arg(FNome, nome));
    // The field object holds the table and the column, not a row: what it reads follows the
    // cursor.
    return TCampo(this, c);
}

// ---- filter, order, cursor ----

void TTabela::SetFilter(const QString &expressao)
{
    // Setting the same text again keeps the cursor where it is; a different one sends it to the
    // start.
    if (expressao == FFiltro)
        return;
    FFiltro = expressao;
    // The text is not parsed here. A mistake in it raises at the next use of the cursor or count,
    // and only while the filter is switched on. The index order does not depend on the filter and
    // stays valid.
    FDados->ExpressaoValida = false;
    FDados->Expressao.reset();
    FDados->VisaoValida = false;
    FPosicao = 0;
    FLinhaPendente = FLinhaNova = -1;
}

void TTabela::SetFiltered(bool filtrado)
{
    if (filtrado == FFiltrado)
        return;
    FFiltrado = filtrado;
    FDados->VisaoValida = false;
    FPosicao = 0;
    FLinhaPendente = FLinhaNova = -1;
}

void TTabela::SetIndexFieldNames(const QString &campos)
{
    if (campos == FIndice)
        return;
    // The row's number must be taken under the old order, before the flags are cleared.
    const int linha = (FAtiva && !Eof()) ? LinhaAtual() : -1;
    FIndice = campos;
    FDados->OrdemValida = false;
    FDados->VisaoValida = false;
    if (linha >= 0) {
        FLinhaPendente = linha;  // the cursor stays on its row, a new one included
        MontaVisao();
        // PosVisao is -1 for a row that is not in the view, and the cursor then goes to the start.
        FPosicao = std::max(0, FDados->PosVisao[linha]);
    } else {
        FPosicao = 0;
    }
}

// Brings the view up to date and puts the cursor back on its row. It is const because reading
// methods such as Eof need it, yet it changes the cursor's position and the pending marks. It
// works in stages: order, expression, rows, positions, pending row. An unknown index field or a
// bad filter raises from here.
void TTabela::MontaVisao() const
{
    TDados &d = *FDados;
    if (d.VisaoValida)
        return;
    // Sorting is the costly stage and has its own flag, so changing only the filter does not
    // repeat it.
    if (!d.OrdemValida) {
        d.Ordem.clear();
        d.Posto.clear();
        const QStringList campos = FIndice.split(u';', Qt::SkipEmptyParts);
        // Without index fields Ordem and Posto stay empty, and the code below reads that as plain
        // row order.
        if (!campos.isEmpty()) {
            std::vector<int> colunas;
            for (const QString &c : campos) {
                const int i = FindField(c.trimmed());
                if (i < 0)
                    throw EErro(QStringLiteral("%1: Campo '%2' não encontrado.").arg(FNome, c.trimmed()));
                colunas.push_back(i);
            }
            d.Ordem.resize(d.Linhas);
            for (int l = 0; l < d.Linhas; ++l)
                d.Ordem[l] = l;
            // Compares texts by the rules of Brazilian Portuguese instead of by character code.
            // One per thread, so that sorts in different threads do not share it.
            static thread_local QCollator colacao{QLocale(QLocale::Portuguese, QLocale::Brazil)};
            auto compara = [&](int a, int b) {
                for (int c : colunas) {
                    const TColuna &col = d.Colunas[c];
                    const bool na = col.Nulo[a], nb = col.Nulo[b];
                    // Nulls come before values. Two nulls tie and leave the decision to the next
                    // field.
                    if (na || nb) {
                        if (na != nb)
                            return na;
                        continue;
                    }
                    int r = 0;
                    if (col.Arm == TArmazem::Inteiro)
                        r = col.I[a] < col.I[b] ? -1 : (col.I[b] < col.I[a] ? 1 : 0);
                    else if (col.Arm == TArmazem::Real)
                        r = col.R[a] < col.R[b] ? -1 : (col.R[b] < col.R[a] ? 1 : 0);
                    else if (col.Def.Tipo == TTipoCampo::Fixo) {
                        // As texts, 10.00 would come before 9.50.
                        const double x = col.T[a].toDouble(), y = col.T[b].toDouble();
                        r = x < y ? -1 : (y < x ? 1 : 0);
                    } else
                        r = colacao.compare(col.T[a], col.T[b]);
                    if (r != 0)
                        return r < 0;
                }
                // Equal rows must give false in both directions, as the sort requires; being
                // stable, it then keeps them in storage order.
                return false;
            };
            std::stable_sort(d.Ordem.begin(), d.Ordem.end(), compara);
            d.Posto.resize(d.Linhas);
            for (int p = 0; p < d.Linhas; ++p)
                d.Posto[d.Ordem[p]] = p;
        }
        d.OrdemValida = true;
    }
    const bool filtra = FFiltrado && !FFiltro.trimmed().isEmpty();
    if (filtra && !d.ExpressaoValida) {
        d.Expressao = TAnalisador(FFiltro, d.Nomes).Analisa();
        d.ExpressaoValida = true;
    }
    d.Visao.clear();
    d.PosVisao.assign(d.Linhas, -1);
    // Visits the rows in index order, so whatever is collected through it needs no sorting.
    auto todas = [&](auto &&f) {
        if (d.Ordem.empty())
            for (int l = 0; l < d.Linhas; ++l) f(l);
        else
            for (int l : d.Ordem) f(l);
    };
    if (!filtra) {
        d.Visao.reserve(d.Linhas);
        todas([&](int l) { d.Visao.push_back(l); });
    } else {
        // The equality of the conjunction that leaves the fewest rows answers
        // through its field's hash index.
        std::vector<const TNo *> partes;
        Conjuncoes(*d.Expressao, partes);
        const std::vector<int> *candidatasHash = nullptr;
        bool comHash = false, nenhuma = false;
        for (const TNo *p : partes) {
            // Only an equality between a field and a literal can use an index, and the field may
            // be on either side, as in 5 = CODIGO.
            if (p->K != TNo::Comparacao || p->Operador != TNo::Igual)
                continue;
            const TOperando *campo = p->X.Coluna >= 0 ? &p->X : &p->Y;
            const TOperando *literal = p->X.Coluna >= 0 ? &p->Y : &p->X;
            if (campo->Coluna < 0 || literal->Coluna >= 0)
                continue;
            TValor v = literal->Literal;
            if (v.K == TValor::Texto)
                v.S = literal->Texto;
            bool semLinhas = false;
            const auto k = ChaveValor(d.Colunas[campo->Coluna], v, false, semLinhas);
            if (semLinhas) {
                // One equality that cannot hold makes the whole AND false, so the view stays empty
                // and the other parts need no look.
                nenhuma = true;
                break;
            }
            if (k) {
                const THashColuna &hash = d.Hash(campo->Coluna, false);
                const auto it = hash.constFind(*k);
                if (it == hash.cend()) {
                    nenhuma = true;
                    break;
                }
                // Keeps the shortest list: with 3 rows for one equality and 400 for another, only
                // the 3 are tested.
                if (!comHash || it.value().size() < candidatasHash->size())
                    candidatasHash = &it.value();
                comHash = true;
            }
        }
        if (nenhuma) {
        } else if (comHash) {
            // A copy, because the sort below must not disturb the index, which promises its rows
            // in ascending order.
            std::vector<int> candidatas = *candidatasHash;
            if (!d.Posto.empty())
                std::sort(candidatas.begin(), candidatas.end(), [&](int a, int b) { return d.Posto[a] < d.Posto[b]; });
            // The whole expression is tested again, as the index answered for just one of its
            // parts.
            for (int l : candidatas)
                if (Avalia(*d.Expressao, d.Colunas, l))
                    d.Visao.push_back(l);
        } else {
            todas([&](int l) {
                if (Avalia(*d.Expressao, d.Colunas, l))
                    d.Visao.push_back(l);
            });
        }
    }
    for (int p = 0; p < int(d.Visao.size()); ++p)
        d.PosVisao[d.Visao[p]] = p;
    // Set again below if the new row still has to be forced in; Assenta reads it to know whether
    // to take the row out.
    FNovaForcada = false;
    if (FLinhaPendente >= 0 && FLinhaPendente < d.Linhas) {
        const int linha = FLinhaPendente;
        if (d.PosVisao[linha] < 0 && linha == FLinhaNova) {
            // A new row stays current while its fields are set.
            const auto ondeInserir = std::min<std::size_t>(std::max(FPosicao, 0), d.Visao.size());
            d.Visao.insert(d.Visao.begin() + ondeInserir, linha);
            // The insertion moved the rows behind it, so the positions are numbered again.
            for (int p = 0; p < int(d.Visao.size()); ++p)
                d.PosVisao[d.Visao[p]] = p;
            FNovaForcada = true;
        }
        if (d.PosVisao[linha] >= 0)
            FPosicao = d.PosVisao[linha];
        else  // an edited row the filter now hides: the cursor is on the row after it
            FPosicao = std::min(FPosicao, int(d.Visao.size()));
    }
    // Reached only if nothing raised above. After a bad filter the pending row and the invalid
    // flag remain, and the next call tries again.
    FLinhaPendente = -1;
    d.VisaoValida = true;
}

void TTabela::ExigeAtiva() const
{
    if (!FAtiva)
        throw EErro(QStringLiteral("%1: a tabela está fechada.").arg(FNome));
}

void TTabela::ExigeGravavel() const
{
    if (FSomenteLeitura)
        throw EErro(QStringLiteral("%1: a tabela é somente de leitura.").arg(FNome));
}

void TTabela::ExigeLinha() const
{
    ExigeAtiva();
    if (Eof())
        throw EErro(QStringLiteral("%1: não há registro corrente.").arg(FNome));
}

int TTabela::LinhaAtual() const
{
    // Turns the cursor's position into a storage row. The position is not checked, so callers must
    // first make sure the table is not at Eof.
    MontaVisao();
    return FDados->Visao[FPosicao];
}

void TTabela::Invalida(int coluna)
{
    TDados &d = *FDados;
    // Only the indexes on the changed column go, in both case variants; those on other columns
    // still hold.
    for (auto it = d.Hashes.begin(); it != d.Hashes.end();)
        it = it->first.first == coluna ? d.Hashes.erase(it) : std::next(it);
    // The view then does not depend on values and remains good, so editing a plain table costs no
    // rebuild.
    if (FIndice.isEmpty() && !(FFiltrado && !FFiltro.trimmed().isEmpty()))
        return;
    // The order or the filter may move the row: keep the cursor on it.
    if (FAtiva && !Eof())
        FLinhaPendente = LinhaAtual();
    // Cleared after LinhaAtual has given the row. The new-row mark is left alone, so a row being
    // filled in stays visible through several writes.
    d.VisaoValida = d.OrdemValida = false;
}

// Settles the last change before the cursor moves: an edited row takes its
// place in the order and filter, and a new row the filter hides leaves the
// view. True when the current row left the view (the cursor is then on the
// row that followed it).
bool TTabela::Assenta()
{
    TDados &d = *FDados;
    // Read before MontaVisao, which clears it. With a valid view nothing is waiting.
    const int pendente = d.VisaoValida ? -1 : FLinhaPendente;
    MontaVisao();
    bool saiu = pendente >= 0 && pendente < d.Linhas && d.PosVisao[pendente] < 0;
    const int nova = FLinhaNova;
    // Cleared before the second rebuild, or the row would be forced into the view again.
    FLinhaNova = -1;
    if (nova >= 0 && FNovaForcada && nova < d.Linhas) {
        const int pos = d.PosVisao[nova];
        saiu = saiu || pos == FPosicao;
        d.VisaoValida = false;
        MontaVisao();
        // With a view of rows 0, 7, 3, where 7 is the new one, the second rebuild gives 0, 3. A
        // cursor at 1 now stands on row 3, which followed; a cursor at 2 must step back to stay on
        // it.
        if (FPosicao > pos)
            --FPosicao;
    }
    return saiu;
}

void TTabela::First() { ExigeAtiva(); Assenta(); FPosicao = 0; }
// When the current row has just left the view, the cursor already stands on its successor and a
// step would skip that one.
void TTabela::Next() { ExigeAtiva(); if (!Assenta() && !Eof()) ++FPosicao; }
void TTabela::Prior() { ExigeAtiva(); Assenta(); if (FPosicao > 0) --FPosicao; }
// In an empty view the position stays 0, which is also Eof.
void TTabela::Last() { ExigeAtiva(); Assenta(); FPosicao = std::max(0, RecordCount() - 1); }

bool TTabela::Eof() const
{
    // A closed table counts as at its end, so a loop until Eof does nothing instead of failing.
    if (!FAtiva)
        return true;
    MontaVisao();
    return FPosicao >= int(FDados->Visao.size());
}

bool TTabela::Bof() const { return !FAtiva || FPosicao == 0; }

int TTabela::RecordCount() const
{
    if (!FAtiva)
        return 0;
    // Counts the rows the filter lets through, and may rebuild the view for it; TotalRows gives
    // the stored ones.
    MontaVisao();
    return int(FDados->Visao.size());
}

// Counts from 1, with 0 when there is no current row.
int TTabela::RecNo() const { return Eof() ? 0 : FPosicao + 1; }

void TTabela::SetRecNo(int recNo)
{
    ExigeAtiva();
    Assenta();
    // The upper limit is the count itself, so a number too large leaves the cursor at Eof: of 5
    // rows, 9 gives position 5. Zero and below give the first row.
    FPosicao = std::clamp(recNo - 1, 0, RecordCount());
}

int TTabela::TotalRows() const { return FDados->Linhas; }

// Looks for the first row of the view whose fields equal the values, starting at the top and not
// at the cursor. Without a match the cursor is not moved to another row, beyond the settling of a
// pending change.
bool TTabela::Locate(const QString &campos, const QVariantList &valores, TOpcaoLocaliza opcao)
{
    ExigeAtiva();
    TDados &d = *FDados;
    const bool ignora = opcao == TOpcaoLocaliza::IgnoraCaixa;
    const QStringList nomes = campos.split(u';', Qt::SkipEmptyParts);
    if (nomes.isEmpty() || nomes.size() != valores.size())
        throw EErro(QStringLiteral("%1: a localização pede um valor para cada campo.").arg(FNome));
    std::vector<int> colunas;
    // Owns the texts that the entries of alvos point to, so it must live until the search ends.
    std::vector<QString> guardas(nomes.size());
    std::vector<TValor> alvos;
    for (int i = 0; i < nomes.size(); ++i) {
        colunas.push_back(FieldByName(nomes[i].trimmed()).Indice());
        alvos.push_back(ValorDeVariant(valores[i], guardas[i]));
    }
    // The search must run over the settled view: a new row that the filter rejects is no longer
    // there to be found.
    Assenta();
    auto confere = [&](int l) {
        for (std::size_t i = 0; i < colunas.size(); ++i) {
            const TValor v = ValorDe(d.Colunas[colunas[i]], l);
            // A null matches a null here, unlike in a filter, where an equality with a null is
            // false.
            if (alvos[i].K == TValor::Nulo || v.K == TValor::Nulo) {
                if (alvos[i].K != v.K)
                    return false;
                continue;
            }
            const auto c = Compara(v, alvos[i], ignora);
            if (!c || *c != 0)
                return false;
        }
        return true;
    };
    bool semLinhas = false;
    const TColuna &primeira = d.Colunas[colunas[0]];
    // Case matters only in text columns. The others use one index for both options instead of
    // building it twice.
    const bool caixa = ignora && primeira.Arm == TArmazem::Texto;
    // Covers the first field only; confere then checks the rest. A null as first value has no key
    // and leads to the scan.
    const auto chave = ChaveValor(primeira, alvos[0], caixa, semLinhas);
    if (semLinhas)
        return false;
    if (chave) {
        const THashColuna &hash = d.Hash(colunas[0], caixa);
        const auto it = hash.constFind(*chave);
        if (it == hash.cend())
            return false;
        // The list is in storage order, but the answer must be the first in view order. If rows 4
        // and 9 match at positions 6 and 2, row 9 is taken.
        int melhor = -1;
        for (int l : it.value())
            if (d.PosVisao[l] >= 0 && (melhor < 0 || d.PosVisao[l] < d.PosVisao[melhor]) && confere(l))
                melhor = l;
        if (melhor < 0)
            return false;
        FPosicao = d.PosVisao[melhor];
        return true;
    }
    // The plain way, already in view order, so the first match is the answer.
    for (int p = 0; p < int(d.Visao.size()); ++p)
        if (confere(d.Visao[p])) {
            FPosicao = p;
            return true;
        }
    return false;
}

// ---- fields ----

const QString &TCampo::Nome() const { return FTabela->FieldDef(FColuna).Nome; }

TTipoCampo TCampo::Tipo() const { return FTabela->FieldDef(FColuna).Tipo; }

bool TCampo::IsNull() const
{
    // At Eof, or in a closed table, a field reads as null. The As methods test this first, so they
    // return an empty or zero value there instead of indexing past the view.
    if (FTabela->Eof())
        return true;
    return FTabela->FDados->Colunas[FColuna].Nulo[FTabela->LinhaAtual()] != 0;
}

// The form shown to people: day first, a comma for decimals, True and False. AsFileText gives the
// form of the packet, which GravaValor can read.
QString TCampo::AsString() const
{
    if (IsNull())
        return {};
    const TColuna &c = FTabela->FDados->Colunas[FColuna];
    const int l = FTabela->LinhaAtual();
    switch (c.Def.Tipo) {
    case TTipoCampo::Inteiro2: case TTipoCampo::Inteiro4: case TTipoCampo::Inteiro8:
        return QString::number(c.I[l]);
    case TTipoCampo::Logico: return c.I[l] ? QStringLiteral("True") : QStringLiteral("False");
    case TTipoCampo::Data: return QDate::fromJulianDay(c.I[l]).toString(u"dd/MM/yyyy");
    case TTipoCampo::DataHora: {
        const QDateTime dh = AsDateTime();
        // Midnight counts as a date without a time and is shown without hours.
        return dh.time() == QTime(0, 0) ? dh.date().toString(u"dd/MM/yyyy") : dh.toString(u"dd/MM/yyyy hh:mm:ss");
    }
    case TTipoCampo::Real: return TextoReal(c.R[l]).replace(u'.', u',');
    case TTipoCampo::Fixo: return QString(c.T[l]).replace(u'.', u',');
    default: return c.T[l];
    }
}

qint64 TCampo::AsInteger() const
{
    if (IsNull())
        return 0;
    const TColuna &c = FTabela->FDados->Colunas[FColuna];
    const int l = FTabela->LinhaAtual();
    switch (c.Arm) {
    // Dates give their stored number: a Julian day, or milliseconds for a date-time.
    case TArmazem::Inteiro: return c.I[l];
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    case TArmazem::Real: return qint64(std::llround(c.R[l]));
    default: {
        bool ok = false;
        const qint64 n = c.T[l].trimmed().toLongLong(&ok);
        if (ok)
            return n;
        // Only a fixed field is rounded. A plain text such as 2.5 is refused, since it is not
        // written as an integer.
        if (c.Def.Tipo == TTipoCampo::Fixo)
            return qint64(std::llround(c.T[l].toDouble()));
        throw EConversao(QStringLiteral("'%1' não é um valor inteiro válido.").arg(c.T[l]));
    }
    }
}

double TCampo::AsFloat() const
{
    if (IsNull())
        return 0;
    const TColuna &c = FTabela->FDados->Colunas[FColuna];
    const int l = FTabela->LinhaAtual();
    switch (c.Arm) {
    case TArmazem::Inteiro: return double(c.I[l]);
    case TArmazem::Real: return c.R[l];
    default: {
        bool ok = false;
        QString t = c.T[l].trimmed();
        double r = t.toDouble(&ok);
        // A text field may hold 1,5 as typed by a person, so the comma is tried after the point.
        // 1.234,5 becomes 1.234.5 and is still refused.
        if (!ok && c.Def.Tipo != TTipoCampo::Fixo)
            r = t.replace(u',', u'.').toDouble(&ok);
        if (!ok)
            throw EConversao(QStringLiteral("'%1' não é um valor de ponto flutuante válido.").arg(c.T[l]));
        return r;
    }
    }
}

TMoeda TCampo::AsMoney() const
{
    if (IsNull())
        return {};
    const TColuna &c = FTabela->FDados->Colunas[FColuna];
    const int l = FTabela->LinhaAtual();
    switch (c.Arm) {
    case TArmazem::Inteiro: return TMoeda::DeInteiro(c.I[l]);
    case TArmazem::Real: {
        // The 'f' format writes the shortest digits without an exponent, where TextoReal could
        // give 1e-05.
        const auto m = TMoeda::Le(QString::number(c.R[l], 'f', QLocale::FloatingPointShortest), u'.');
        if (!m)
            throw EConversao(QStringLiteral("'%1' não é um valor monetário válido.").arg(TextoReal(c.R[l])));
        return *m;
    }
    default: {
        const QString t = c.T[l].trimmed();
        auto m = TMoeda::Le(t, u'.');
        // The point is tried first, and the comma only in free text; fixed values are stored with
        // a point.
        if (!m && c.Def.Tipo != TTipoCampo::Fixo)
            m = TMoeda::Le(t, u',');
        if (!m)
            throw EConversao(QStringLiteral("'%1' não é um valor monetário válido.").arg(c.T[l]));
        return *m;
    }
    }
}

bool TCampo::AsBoolean() const
{
    if (IsNull())
        return false;
    const TColuna &c = FTabela->FDados->Colunas[FColuna];
    const int l = FTabela->LinhaAtual();
    if (c.Arm == TArmazem::Inteiro)
        return c.I[l] != 0;
    if (c.Arm == TArmazem::Real)
        return c.R[l] != 0;
    // Text must be TRUE or FALSE in any case, or 1 or 0; an empty text raises, while a null gave
    // false above.
    const auto b = LeLogico(c.T[l].trimmed());
    if (!b)
        throw EConversao(QStringLiteral("'%1' não é um valor lógico válido.").arg(c.T[l]));
    return *b;
}

QDateTime TCampo::AsDateTime() const
{
    if (IsNull())
        return {};
    const TColuna &c = FTabela->FDados->Colunas[FColuna];
    const int l = FTabela->LinhaAtual();
    // Dates and times as written, whatever the machine's time zone: no local
    // time is skipped or repeated by a change of daylight-saving time.
    if (c.Def.Tipo == TTipoCampo::Data)
        return QDateTime(QDate::fromJulianDay(c.I[l]), QTime(0, 0), Qt::UTC);
    if (c.Def.Tipo == TTipoCampo::DataHora) {
        // Splits the stored milliseconds the way TextoDataHora does, correction for negative
        // values included.
        qint64 dia = c.I[l] / MsPorDia, ms = c.I[l] % MsPorDia;
        if (ms < 0) { ms += MsPorDia; --dia; }
        return QDateTime(QDate::fromJulianDay(dia), QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
    }
    if (c.Arm == TArmazem::Texto) {
        const QString t = c.T[l].trimmed();
        // Splits at the first blank. Without a second part the time stays midnight, and the
        // seconds may be left out.
        const QString dia = t.section(u' ', 0, 0), hora = t.section(u' ', 1);
        const QDate d = QDate::fromString(dia, u"dd/MM/yyyy");
        QTime h(0, 0);
        if (!hora.isEmpty()) {
            h = QTime::fromString(hora, u"hh:mm:ss");
            if (!h.isValid())
                h = QTime::fromString(hora, u"hh:mm");
        }
        if (!d.isValid() || !h.isValid())
            throw EConversao(QStringLiteral("'%1' não é uma data válida.").arg(c.T[l]));
        return QDateTime(d, h, Qt::UTC);
    }
    // Integers, booleans and reals end here: their numbers are not taken for dates.
    throw EConversao(QStringLiteral("O campo %1 não é uma data.").arg(c.Def.Nome));
}

// A null gives an invalid variant, which Locate in turn takes as a null. Fixed values leave as
// doubles and lose trailing zeros.
QVariant TCampo::AsVariant() const
{
    if (IsNull())
        return {};
    const TColuna &c = FTabela->FDados->Colunas[FColuna];
    switch (c.Def.Tipo) {
    case TTipoCampo::Inteiro2: case TTipoCampo::Inteiro4: case TTipoCampo::Inteiro8: return AsInteger();
    case TTipoCampo::Logico: return AsBoolean();
    case TTipoCampo::Data: case TTipoCampo::DataHora: return AsDateTime();
    case TTipoCampo::Real: case TTipoCampo::Fixo: return AsFloat();
    default: return AsString();
    }
}

QString TCampo::AsFileText() const
{
    if (IsNull())
        return {};
    return TextoArquivo(FTabela->FDados->Colunas[FColuna], FTabela->LinhaAtual());
}

namespace {
// The current row, for writing.
int LinhaParaGravar(TTabela *t)
{
    if (t->ReadOnly())
        throw EErro(QStringLiteral("%1: a tabela é somente de leitura.").arg(t->Nome()));
    if (t->Eof())
        throw EErro(QStringLiteral("%1: não há registro corrente.").arg(t->Nome()));
    // A position in the view, not a storage row. The setters below call this for its checks and
    // take the row they write from LinhaAtual.
    return t->RecNo() - 1;
}
}  // namespace

void TCampo::Clear()
{
    LinhaParaGravar(FTabela);
    TColuna &c = FTabela->FDados->Colunas[FColuna];
    const int l = FTabela->LinhaAtual();
    c.Nulo[l] = 1;
    // A text is emptied to release it; in the other columns the old number stays under the null
    // mark, which readers test first.
    if (c.Arm == TArmazem::Texto)
        c.T[l].clear();
    // Comes after the write. It may move the row in the order or hide it, so a row number taken
    // before is still good for storage but the cursor's position may change.
    FTabela->Invalida(FColuna);
}

void TCampo::SetString(const QString &valor)
{
    LinhaParaGravar(FTabela);
    TColuna &c = FTabela->FDados->Colunas[FColuna];
    const int l = FTabela->LinhaAtual();
    // An empty text is a value in a text field and a null in the others, which have no empty
    // value.
    if (c.Arm == TArmazem::Texto && c.Def.Tipo != TTipoCampo::Fixo) {
        c.T[l] = valor;
        c.Nulo[l] = 0;
    } else if (valor.isEmpty()) {
        c.Nulo[l] = 1;
    } else {
        // Expects the file form, not what AsString gives: 20240315 for a date and a point for
        // decimals. A refused value raises before Invalida, with the cell unchanged.
        GravaValor(c, l, valor);
    }
    FTabela->Invalida(FColuna);
}

void TCampo::SetInteger(qint64 valor)
{
    LinhaParaGravar(FTabela);
    TColuna &c = FTabela->FDados->Colunas[FColuna];
    const int l = FTabela->LinhaAtual();
    switch (c.Arm) {
    // Stored as given, so in a date field the number is taken as a Julian day, and in a date-time
    // field as milliseconds.
    case TArmazem::Inteiro: c.I[l] = valor; break;
    case TArmazem::Real: c.R[l] = double(valor); break;
    case TArmazem::Texto: c.T[l] = QString::number(valor); break;
    }
    c.Nulo[l] = 0;
    FTabela->Invalida(FColuna);
}

void TCampo::SetFloat(double valor)
{
    LinhaParaGravar(FTabela);
    TColuna &c = FTabela->FDados->Colunas[FColuna];
    const int l = FTabela->LinhaAtual();
    switch (c.Arm) {
    case TArmazem::Inteiro: c.I[l] = qint64(std::llround(valor)); break;
    case TArmazem::Real: c.R[l] = valor; break;
    case TArmazem::Texto:
        // A fixed field is written with its own number of decimals: 2.5 with two of them becomes
        // 2.50.
        c.T[l] = c.Def.Tipo == TTipoCampo::Fixo ? QString::number(valor, 'f', c.Def.Decimais) : TextoReal(valor);
        break;
    }
    c.Nulo[l] = 0;
    FTabela->Invalida(FColuna);
}

void TCampo::SetMoney(TMoeda valor)
{
    LinhaParaGravar(FTabela);
    TColuna &c = FTabela->FDados->Colunas[FColuna];
    // In text storage, fixed fields included, the amount goes from TMoeda to text without passing
    // through a double. SetFloat does its own marking in the other branch.
    if (c.Arm == TArmazem::Texto) {
        const int l = FTabela->LinhaAtual();
        c.T[l] = valor.Texto(4, u'.');
        c.Nulo[l] = 0;
        FTabela->Invalida(FColuna);
    } else {
        SetFloat(valor.ParaDouble());
    }
}

void TCampo::SetBoolean(bool valor)
{
    LinhaParaGravar(FTabela);
    TColuna &c = FTabela->FDados->Colunas[FColuna];
    // A fixed field must hold a number, so it takes the path of SetInteger and stores 1 or 0.
    if (c.Arm == TArmazem::Texto && c.Def.Tipo != TTipoCampo::Fixo) {
        const int l = FTabela->LinhaAtual();
        c.T[l] = valor ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        c.Nulo[l] = 0;
        FTabela->Invalida(FColuna);
    } else {
        SetInteger(valor ? 1 : 0);
    }
}

void TCampo::SetDateTime(const QDateTime &valor)
{
    LinhaParaGravar(FTabela);
    TColuna &c = FTabela->FDados->Colunas[FColuna];
    const int l = FTabela->LinhaAtual();
    // The date and time as given: a local time that daylight saving skips is kept.
    if (!valor.date().isValid()) {
        Clear();
        return;
    }
    const qint64 dia = valor.date().toJulianDay();
    // Each branch fits its storage, and a date field drops the time. The text form is the one
    // AsDateTime reads. A column that takes no dates raises before its null mark changes.
    if (c.Def.Tipo == TTipoCampo::Data)
        c.I[l] = dia;
    else if (c.Def.Tipo == TTipoCampo::DataHora)
        c.I[l] = dia * MsPorDia + valor.time().msecsSinceStartOfDay();
    else if (c.Arm == TArmazem::Texto)
        c.T[l] = valor.date().toString(u"dd/MM/yyyy") + u' ' + valor.time().toString(u"hh:mm:ss");
    else
        throw EConversao(QStringLiteral("O campo %1 não recebe datas.").arg(c.Def.Nome));
    c.Nulo[l] = 0;
    FTabela->Invalida(FColuna);
}

void ReabreDataSet(TTabela &tabela)
{
    // Needed because Open does nothing on an open table. The file is read anew, so changes not
    // saved are lost.
    if (tabela.Active())
        tabela.Close();
    tabela.Open();
}
