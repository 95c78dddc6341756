/*
 * Turns numbers, documents and names into the program's texts and back, under one number format
 * shared by the whole process. Money texts are read through LeValor, which drops thousand
 * separators before parsing, and written with the separators and decimal places of that format; a
 * change of format therefore affects later calls at once. Check digits for CPF and CNPJ come from
 * one weighted-sum routine driven by a mode letter and a weight string. The remaining functions
 * split, mask, indent and re-encode text without touching shared state other than that format.
 */
#include "common/Funcoes.h"

#include "common/Excecoes.h"

#include <QFile>

namespace {

// Created on first use, so it is ready even for code that runs during static initialisation. Only
// this file gets the mutable reference; others read it through FormatoNumerico.
TFormatoNumerico &Formato()
{
    static TFormatoNumerico formato;
    return formato;
}

// Separators must differ for any number text to be read back.
TFormatoNumerico AjustaSeparadores(TFormatoNumerico f)
{
    // Two commas become comma and point; any other equal pair keeps its thousand separator and
    // takes a comma for decimals, so two points also end as point and comma.
    if (f.SeparadorDecimal == f.SeparadorMilhar) {
        if (f.SeparadorDecimal == u',')
            f.SeparadorMilhar = u'.';
        else
            f.SeparadorDecimal = u',';
    }
    // The places shown are kept within 0 and what TMoeda stores.
    if (f.CasasMoeda < 0)
        f.CasasMoeda = 0;
    if (f.CasasMoeda > TMoeda::Casas)
        f.CasasMoeda = TMoeda::Casas;
    return f;
}

// Weights are single hexadecimal digits so that 10 and 11 fit in one character: 'A' is 10, 'B' is
// 11. Lower case and anything else weigh 0.
int Peso(QChar c)
{
    char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return 0;
}

int Digito(QChar c)
{
    char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') ? u - u'0' : 0;
}

// True for an empty text, so callers test the length first. Only ASCII digits pass, not those of
// other scripts.
bool SoDigitos(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    return true;
}

// Each 9 in the mask takes the next digit, or a space once they run out; digits beyond the mask
// are dropped. The CPF mask turns "123" into "123.   .   -  ".
QString AplicaMascara(const QString &texto, QStringView mascara)
{
    const QString digitos = ObtemSomenteDigitos(texto);
    QString r;
    qsizetype k = 0;
    for (QChar m : mascara) {
        if (m == u'9')
            r += k < digitos.size() ? digitos[k++] : QChar(u' ');
        else
            r += m;
    }
    return r;
}

QString SemMilhar(const QString &texto)
{
    QString s = texto;
    s.remove(FormatoNumerico().SeparadorMilhar);
    return s;
}

// Reads a money text of the program's form; blank is zero.
TMoeda LeValor(const QString &texto)
{
    // A copy only when there are separators to drop.
    const QChar milhar = FormatoNumerico().SeparadorMilhar;
    // Declared outside the block because the view s may point into it until the parse is done.
    QString semMilhar;
    QStringView s(texto);
    if (s.contains(milhar)) {
        semMilhar = SemMilhar(texto);
        s = semMilhar;
    }
    s = s.trimmed();
    if (s.isEmpty())
        return TMoeda();
    auto v = TMoeda::Le(s, FormatoNumerico().SeparadorDecimal);
    // The message quotes the text as it was received, separators and spaces included.
    if (!v)
        throw EConversao(QStringLiteral("'%1' não é um valor numérico válido.").arg(texto));
    return *v;
}

// Inserts the thousand separator into a run of digits.
QString AgrupaMilhares(const QString &digitos)
{
    QString r;
    const qsizetype n = digitos.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes in where the digits left are a multiple of three: "1234567" gets one
        // before 2 (six left) and one before 5 (three left). The test on i keeps "123456" from
        // starting with one.
        if (i > 0 && (n - i) % 3 == 0)
            r += FormatoNumerico().SeparadorMilhar;
        r += digitos[i];
    }
    return r;
}

}  // namespace

const TFormatoNumerico &FormatoNumerico()
{
    return Formato();
}

void DefineFormatoNumerico(const TFormatoNumerico &formato)
{
    Formato() = AjustaSeparadores(formato);
}

// Keeps the format in force and restores it on destruction. Nested instances must end in reverse
// order, or an older format comes back too early.
TFormatoNumericoInstalado::TFormatoNumericoInstalado(const TFormatoNumerico &formato) : FAnterior(Formato())
{
    DefineFormatoNumerico(formato);
}

TFormatoNumericoInstalado::~TFormatoNumericoInstalado()
{
    Formato() = FAnterior;
}

QString CalculaDigitoVerificador(const QString &Numero, const QString &Modo, const QString &Pesos)
{
    const qsizetype n = Numero.size();
    const bool modoA = Modo == u"A";
    long long s = 0;
    // The last character is the check digit itself and stays out of the sum. Positions beyond the
    // weights count as 0.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const int w = i < Pesos.size() ? Peso(Pesos[i]) : 0;
        const int p = w * Digito(Numero[i]);
        // Mode A adds the digits of a two-digit product, so 16 counts as 7.
        s += modoA ? (p % 10 + p / 10) : p;
    }
    long long d = 0;
    if (modoA || Modo == u"D") {
        d = (10 - s % 10) % 10;
    } else if (Modo == u"B") {
        // A remainder of 10 becomes 0. With s = 162, 1620 % 11 = 3 and the digit is 3.
        d = (10 * s % 11) % 10;
    } else if (Modo == u"C") {
        d = s % 10;
    } else if (Modo == u"E") {
        d = 10 * s % 11;
        // Mode E never yields 0: remainders of 10 and 0 both become 1.
        if (d == 10 || d == 0)
            d = 1;
    } else if (Modo == u"F") {
        d = (s % 11) % 10;
    }
    return QString::number(d);
}

bool VerificaDigitoVerificador(const QString &Numero, const QString &Modo, const QString &Pesos)
{
    if (Numero.isEmpty())
        return false;
    return QString(Numero.back()) == CalculaDigitoVerificador(Numero, Modo, Pesos);
}

bool ValidaCPF(const QString &CPF)
{
    const QString c = RemoveEspacos(CPF);
    if (c.size() != 11 || !SoDigitos(c))
        return false;
    // Eleven equal digits satisfy both check digits (all ones sum to 54, and 540 % 11 = 1), so
    // they have to be refused separately.
    if (c == QString(11, c[0]))
        return false;
    // The first call checks the tenth digit over the nine before it; the second checks the
    // eleventh, with the tenth now part of the sum and the weights starting at 11.
    return VerificaDigitoVerificador(c.left(10), QStringLiteral("B"), QStringLiteral("A98765432"))
        && VerificaDigitoVerificador(c, QStringLiteral("B"), QStringLiteral("BA98765432"));
}

bool ValidaCNPJ(const QString &CNPJ)
{
    const QString c = RemoveEspacos(CNPJ);
    // All zeros give a sum of 0 and a digit of 0 twice, so the check digits alone would accept
    // them.
    if (c.size() != 14 || !SoDigitos(c) || c == u"00000000000000")
        return false;
    return VerificaDigitoVerificador(c.left(13), QStringLiteral("B"), QStringLiteral("543298765432"))
        && VerificaDigitoVerificador(c, QStringLiteral("B"), QStringLiteral("6543298765432"));
}

QString FormataCPF(const QString &Texto)
{
    return AplicaMascara(Texto, u"999.999.999-99");
}

QString FormataCNPJ(const QString &Texto)
{
    return AplicaMascara(Texto, u"99.999.999/9999-99");
}

bool ValidaTelefone(const QString &Telefone)
{
    // At least ten characters besides spaces; punctuation counts towards them.
    return RemoveEspacos(Telefone).size() > 9;
}

bool ValidaEmail(const QString &Email)
{
    if (Email.contains(u' '))
        return false;
    const qsizetype arroba = Email.indexOf(u'@');
    if (arroba < 0)
        return false;
    const QString dominio = Email.mid(arroba + 1);
    const qsizetype ponto = dominio.indexOf(u'.');
    return ponto >= 0 && ponto + 1 < dominio.size();
}

TMoeda ConverteTextoValor(const QString &Texto)
{
    return LeValor(Texto);
}

QString FormataValor(TMoeda Valor)
{
    // Two decimals, the halves rounded away from zero as the number format does.
    std::int64_t u = Valor.Unidades();
    const bool negativo = u < 0;
    // Negated as unsigned because the lowest 64-bit value has no positive counterpart.
    std::uint64_t a = negativo ? std::uint64_t(0) - std::uint64_t(u) : std::uint64_t(u);
    // Ten-thousandths become hundredths: 12345 gives 123 and shows 1,23, while 12350 gives 124 and
    // shows 1,24.
    a = (a + 50) / 100;
    QString s = AgrupaMilhares(QString::number(a / 100)) + FormatoNumerico().SeparadorDecimal
        + QString::number(a % 100).rightJustified(2, u'0');
    // An amount that rounds to nothing loses its sign: -40 units shows 0,00, not -0,00.
    if (negativo && a != 0)
        s.prepend(u'-');
    return s;
}

QString TextoCurtoValor(TMoeda Valor)
{
    const QChar sep = FormatoNumerico().SeparadorDecimal;
    QString t = Valor.Texto(TMoeda::Casas, sep);
    // The separator stops this loop, so zeros of the integer part survive: 100,0000 ends as 100
    // and 1,5000 as 1,5.
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(sep))
        t.chop(1);
    return t;
}

// Works on the characters and cuts extra decimals without rounding: with two places, "0012,345"
// becomes "12,34" and "1234" becomes "1.234,00". The text must come without thousand separators,
// since the grouping counts every character of the integer part.
QString FormataTextoValor(const QString &Texto)
{
    const QChar dec = FormatoNumerico().SeparadorDecimal;
    const int casas = FormatoNumerico().CasasMoeda;
    QString s = Texto;
    if (!s.contains(dec))
        s += dec;
    while (s.size() - s.indexOf(dec) - 1 < casas)
        s += u'0';
    if (s.startsWith(dec)) {
        s.prepend(u'0');
    } else {
        while (s.size() > 1 && s[0] == u'0' && s[1] != dec)
            s.remove(0, 1);
    }
    const qsizetype p = s.indexOf(dec);
    s.truncate(p + 1 + casas);
    // Thousand separators in the integer part, never after a leading sign.
    qsizetype inicio = (s.startsWith(u'-') || s.startsWith(u'+')) ? 1 : 0;
    return s.left(inicio) + AgrupaMilhares(s.mid(inicio, p - inicio)) + s.mid(p);
}

QString ConverteSeparadores(const QString &Texto, bool ParaLocal)
{
    const TFormatoNumerico &f = FormatoNumerico();
    const QChar decOrigem = ParaLocal ? QChar(u',') : f.SeparadorDecimal;
    const QChar milOrigem = ParaLocal ? QChar(u'.') : f.SeparadorMilhar;
    const QChar decDestino = ParaLocal ? f.SeparadorDecimal : QChar(u',');
    const QChar milDestino = ParaLocal ? f.SeparadorMilhar : QChar(u'.');
    QString s = Texto;
    // The A marks the separators of the source, so one just written is not converted again. For a
    // local format with point decimals, "1.234,5" goes through "1A.234A,5" and "1A.234.5" to
    // "1,234.5"; without marks the new point would turn into a comma.
    s.replace(decOrigem, QString(u'A') + decOrigem);
    s.replace(milOrigem, QString(u'A') + milOrigem);
    s.replace(QString(u'A') + decOrigem, QString(decDestino));
    s.replace(QString(u'A') + milOrigem, QString(milDestino));
    return s;
}

QString AtualizaSomaTexto(const QString &Total, const QString &Antigo, const QString &Novo)
{
    // A cell holding only the sign counts as zero, as an empty one does.
    auto parcela = [](const QString &texto) {
        return SemMilhar(texto).trimmed() == u"-" ? TMoeda() : LeValor(texto);
    };
    // Adjusts the total by the change in one cell instead of adding the column again: 10,00 with
    // 3,00 replaced by 4,50 gives 11,50. The result has no thousand separators.
    const TMoeda r = parcela(Total) - parcela(Antigo) + parcela(Novo);
    return r.Texto(FormatoNumerico().CasasMoeda, FormatoNumerico().SeparadorDecimal);
}

TMoeda CalculaDivisao(TMoeda Numerador, TMoeda Denominador)
{
    // A zero denominator gives zero, so callers get a value and not a division error.
    if (Denominador.EhZero())
        return TMoeda();
    return Numerador.Dividido(Denominador);
}

bool ValorEntre(TMoeda Valor, TMoeda Minimo, TMoeda Maximo)
{
    return Minimo <= Valor && Valor <= Maximo;
}

void SeparaParteDecimal(const QString &Texto, QString &Inteira, QString &Decimal)
{
    const QChar dec = FormatoNumerico().SeparadorDecimal;
    const qsizetype p = Texto.indexOf(dec);
    if (p >= 0) {
        Inteira = Texto.left(p);
        Decimal = Texto.mid(p + 1);
        // The decimal part carries the sign too: "-0,25" splits into "-0" and "-25", so a reader
        // of the decimals alone still sees a negative amount.
        if (Texto.startsWith(u'-'))
            Decimal.prepend(u'-');
    } else {
        Inteira = (Texto.isEmpty() || Texto == u"-") ? QStringLiteral("0") : Texto;
        Decimal.clear();
    }
    while (Decimal.size() < FormatoNumerico().CasasMoeda)
        Decimal += u'0';
}

void CompletaDecimais(QString &Decimal)
{
    // The sign is not counted as a place: with two places "-5" becomes "-50".
    const qsizetype alvo = FormatoNumerico().CasasMoeda + (Decimal.startsWith(u'-') ? 1 : 0);
    while (Decimal.size() < alvo)
        Decimal += u'0';
}

QString RemoveEspacos(const QString &Texto)
{
    QString s = Texto.trimmed();
    s.remove(u' ');
    return s;
}

QString ObtemSomenteDigitos(const QString &Texto)
{
    QString r;
    for (QChar c : Texto)
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
            r += c;
    return r;
}

// Made for repeated calls that eat a text from the left: "a;b" gives "a" and leaves "b", then
// gives "b" and leaves nothing. Texto and Campo must be different strings.
void ExtraiCampo(QString &Texto, QString &Campo, QChar Separador)
{
    const qsizetype p = Texto.indexOf(Separador);
    if (p >= 0) {
        Campo = Texto.left(p);
        Texto = Texto.mid(p + 1);
    } else {
        Campo = Texto;
        Texto.clear();
    }
}

QString IdentaTexto(const QString &Texto, int Niveis)
{
    static const QString grupo(6, u' ');
    if (Niveis > 0)
        return grupo.repeated(Niveis) + Texto;
    QString s = Texto;
    // Removes only whole groups of six spaces and stops at the first that is incomplete, so a text
    // with less indentation than asked keeps the rest.
    for (int i = 0; i < -Niveis && s.startsWith(grupo); ++i)
        s.remove(0, grupo.size());
    return s;
}

QString ObtemTituloColuna(const QString &Codigo)
{
    static const struct { const char16_t *codigo; const char16_t *titulo; } titulos[] = {
        {u"PA", u"Previsão Atualizada"}, {u"RR", u"Receita Realizada"}, {u"RO", u"Receita Orçada"},
        {u"DA", u"Dotação Atualizada"},  {u"DE", u"Despesa Empenhada"}, {u"DL", u"Despesa Liquidada"},
        {u"DP", u"Despesa Paga"},        {u"DO", u"Despesa Orçada"},
    };
    for (const auto &t : titulos)
        if (Codigo == QStringView(t.codigo))
            return QString::fromUtf16(t.titulo);
    return {};
}

QString ObtemNomeArquivoDeclaracao(int Cod_Muni, int Ano, int Periodo)
{
    return QStringLiteral("M%1_%2_%3.xml").arg(Cod_Muni).arg(Ano).arg(Periodo);
}

QString ObtemNomeArquivoTransmissao(int Cod_Muni, int Ano, int Periodo)
{
    return QStringLiteral("M%1_%2_%3.cml").arg(Cod_Muni).arg(Ano).arg(Periodo);
}

namespace {
// Windows-1252 0x80..0x9F; 0 where the code page has no character.
constexpr char16_t Cp1252Altos[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};
}  // namespace

QByteArray ParaCodePage(const QString &Texto)
{
    QByteArray r;
    r.reserve(Texto.size());
    for (QChar c : Texto) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            r += char(u);
            continue;
        }
        char b = '?';
        // Searches the table for the character's byte: the euro sign is entry 0 and becomes 0x80.
        // With no match the '?' stays, and a character outside the basic plane gives two, one per
        // surrogate.
        for (int i = 0; i < 32; ++i)
            if (Cp1252Altos[i] == u && u != 0) {
                b = char(0x80 + i);
                break;
            }
        r += b;
    }
    return r;
}

QString DeCodePage(const QByteArray &Bytes)
{
    QString r;
    r.reserve(Bytes.size());
    for (char ch : Bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        // A byte with no character in the table keeps its own number, 0x81 becoming U+0081;
        // ParaCodePage writes that one back as '?'.
        if (b >= 0x80 && b < 0xA0)
            r += QChar(Cp1252Altos[b - 0x80] ? Cp1252Altos[b - 0x80] : char16_t(b));
        else
            r += QChar(char16_t(b));
    }
    return r;
}
