/*
 * Checks shared helpers for document numbers, text, money, separators, code page and file
 * deletion, mostly by running tables of inputs and expected results in a loop that prints the
 * failing entry. CPF results are also compared with a check-digit calculation written here, and
 * wrong numbers are made by changing one digit of a right one. Money is counted in
 * ten-thousandths, so 1,5 is 15000 units. Expected texts use a decimal comma unless a scoped
 * object installs other separators. That format and the program directory are shared state, so a
 * test that changes them resets them.
 */
#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>

namespace {

// The registries' modulus-11 digit, written out independently.
int DigitoMod11(const std::string &numero, const std::vector<int> &pesos)
{
    int s = 0;
    // The loop follows pesos, so numero needs at least as many digits. For 529982247 with weights
    // 10 to 2 the sum is 295, 295 mod 11 is 9 and the digit is 11 - 9 = 2.
    for (std::size_t i = 0; i < pesos.size(); ++i)
        s += (numero[i] - '0') * pesos[i];
    const int r = s % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
    return r < 2 ? 0 : 11 - r;
}

std::string ComDigitosCPF(std::string base9)
{
    base9 += char('0' + DigitoMod11(base9, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    // The second digit also covers the first, so the order of the two appends matters. 5299822472
    // sums to 347; 347 mod 11 is 6 and the digit is 5.
    base9 += char('0' + DigitoMod11(base9, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return base9;
}

// Gives nine variants per position, leaving out the original: 99 for an 11-digit CPF, 126 for a
// 14-digit CNPJ.
std::vector<std::string> TrocasDeUmDigito(const std::string &numero)
{
    std::vector<std::string> r;
    for (std::size_t i = 0; i < numero.size(); ++i)
        for (char d = '0'; d <= '9'; ++d)
            if (d != numero[i]) {
                std::string m = numero;
                m[i] = d;
                r.push_back(m);
            }
    return r;
}

QString Q(const std::string &s) { return QString::fromStdString(s); }

}  // namespace

TEST(Funcoes, CPFAceitaValidosERecusaCadaTrocaDeUmDigito)
{
    for (const std::string cpf : {"52998224725", "11144477735"}) {
        EXPECT_TRUE(ValidaCPF(Q(cpf))) << cpf;
        for (const auto &m : TrocasDeUmDigito(cpf))
            EXPECT_FALSE(ValidaCPF(Q(m))) << m;
    }
    EXPECT_TRUE(ValidaCPF(u" 529 982 247 25 "_qs));
    // Spaces are ignored but dots and dashes are refused. Repeated digits need a rule of their own
    // because their check digits are right: 11111111111 gives 54 mod 11 = 10, then 65 mod 11 = 10,
    // hence 1 and 1.
    for (const char *ruim : {"", "5299822472", "529982247250", "529.982.247-25", "00000000000", "11111111111",
                             "99999999999", "5299822472a"})
        EXPECT_FALSE(ValidaCPF(QString::fromUtf8(ruim))) << ruim;
}

TEST(Funcoes, CPFConcordaComORegistroEmNumerosAleatorios)
{
    // The fixed seed repeats the same draws on each run, so a failure can be reproduced.
    std::mt19937 g(12345);
    std::uniform_int_distribution<int> d(0, 9);
    for (int n = 0; n < 2000; ++n) {
        std::string base;
        for (int i = 0; i < 9; ++i)
            base += char('0' + d(g));
        const std::string cpf = ComDigitosCPF(base);
        // Nine equal draws yield a fully repeated CPF, which must be refused although its check
        // digits are right.
        const bool repetido = cpf == std::string(11, cpf[0]);
        EXPECT_EQ(ValidaCPF(Q(cpf)), !repetido) << cpf;
        std::string outro = cpf;
        // Adds 1 to 9 modulo 10, so the last digit changes whatever is drawn. From 5, a draw of 9
        // adds 1 and gives 6; a draw of 8 adds 9 and gives 4.
        outro[10] = char('0' + (outro[10] - '0' + 1 + d(g) % 9) % 10);
        EXPECT_FALSE(ValidaCPF(Q(outro))) << outro;
    }
}

TEST(Funcoes, CNPJAceitaValidosERecusaCadaTrocaDeUmDigito)
{
    for (const std::string cnpj : {"11222333000181", "45997418000153"}) {
        EXPECT_TRUE(ValidaCNPJ(Q(cnpj))) << cnpj;
        for (const auto &m : TrocasDeUmDigito(cnpj))
            EXPECT_FALSE(ValidaCNPJ(Q(m))) << m;
    }
    EXPECT_TRUE(ValidaCNPJ(u"11 222 333 0001 81"_qs));
    for (const char *ruim : {"", "00000000000000", "1122233300018", "112223330001810", "11.222.333/0001-81"})
        EXPECT_FALSE(ValidaCNPJ(QString::fromUtf8(ruim))) << ruim;
}

TEST(Funcoes, DigitoVerificadorPorModo)
{
    // Weights 2,1,2,1 over 1,2,3,4: products 2,2,6,4.
    struct Caso { const char *modo; const char *digito; };
    const Caso casos[] = {
        {"A", "6"},  // S = 2+2+6+4 = 14 -> (10 - 4) mod 10
        {"B", "8"},  // 10*14 mod 11 = 8
        {"C", "4"},  // 14 mod 10
        {"D", "6"},
        {"E", "8"},
        {"F", "3"},  // 14 mod 11
        {"X", "0"},
    };
    // The trailing ? holds the place of the digit being calculated and is not summed. X, outside A
    // to F, gives 0.
    for (const auto &c : casos)
        EXPECT_EQ(CalculaDigitoVerificador(u"1234?"_qs, QString::fromUtf8(c.modo), u"2121"_qs), c.digito) << c.modo;
    // Mode A adds the two digits of a product: 9*7 = 63 -> 6 + 3.
    EXPECT_EQ(CalculaDigitoVerificador(u"7?"_qs, u"A"_qs, u"9"_qs), "1");
    // Weights A..F are 10..15; mode E turns 0 and 10 into 1.
    EXPECT_EQ(CalculaDigitoVerificador(u"1?"_qs, u"C"_qs, u"F"_qs), "5");
    EXPECT_EQ(CalculaDigitoVerificador(u"0?"_qs, u"E"_qs, u"9"_qs), "1");
    EXPECT_EQ(CalculaDigitoVerificador(u"1?"_qs, u"E"_qs, u"1"_qs), "1");  // 10 mod 11 = 10
    EXPECT_EQ(CalculaDigitoVerificador(u"5"_qs, u"B"_qs, u"9"_qs), "0");
    // The last digit is compared with the one calculated from the rest: 1234 gives 8 in mode B, so
    // 12348 passes and 12349 fails.
    EXPECT_TRUE(VerificaDigitoVerificador(u"12348"_qs, u"B"_qs, u"2121"_qs));
    EXPECT_FALSE(VerificaDigitoVerificador(u"12349"_qs, u"B"_qs, u"2121"_qs));
    EXPECT_FALSE(VerificaDigitoVerificador(QString(), u"B"_qs, u"2121"_qs));
}

TEST(Funcoes, MascarasEContatos)
{
    EXPECT_EQ(FormataCPF(u"52998224725"_qs), "529.982.247-25");
    // Characters that are not digits are dropped before masking; a short number leaves blanks in
    // the places it does not reach.
    EXPECT_EQ(FormataCPF(u"529.982.247/25x"_qs), "529.982.247-25");
    EXPECT_EQ(FormataCPF(u"5299"_qs), "529.9  .   -  ");
    EXPECT_EQ(FormataCNPJ(u"11222333000181"_qs), "11.222.333/0001-81");

    EXPECT_FALSE(ValidaTelefone(u"123456789"_qs));
    EXPECT_TRUE(ValidaTelefone(u"1234567890"_qs));
    // Thirteen characters but only nine digits: spaces do not count towards the minimum of ten.
    EXPECT_FALSE(ValidaTelefone(u" 1234 5678 9 "_qs));

    struct Caso { const char *email; bool valido; };
    // The check is loose: a dot right after the @ and a second @ both pass, while a final dot, a
    // space or a missing @ does not.
    const Caso casos[] = {
        {"joao@prefeitura.gov.br", true}, {"joao@prefeitura.", false}, {"joao.prefeitura.br", false},
        {"joao silva@pref.br", false},    {"joao@.br", true},           {"a@b@c.d", true},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValidaEmail(QString::fromUtf8(c.email)), c.valido) << c.email;
}

TEST(Funcoes, ConverteTextoValorExato)
{
    struct Caso { const char *texto; std::int64_t unidades; };
    // Blank text is zero. A tie beyond the fourth decimal goes to the even unit: 0,00005 is half a
    // unit and gives 0, 0,00015 is one and a half and gives 2.
    const Caso casos[] = {
        {" ", 0},          {"", 0},           {"1.234,5", 12345000},    {"-1.234.567,8912", -12345678912},
        {"0,1", 1000},     {"0,00005", 0},    {"0,00015", 2},           {"92233720368547,7580", 922337203685477580},
        {" 12 ", 120000},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ConverteTextoValor(QString::fromUtf8(c.texto)).Unidades(), c.unidades) << c.texto;
    // A lone sign is an error here, unlike in AtualizaSomaTexto, which takes it as zero.
    for (const char *ruim : {"abc", "1,2,3", "-", "1e3", "12a"})
        EXPECT_THROW(ConverteTextoValor(QString::fromUtf8(ruim)), EConversao) << ruim;
}

TEST(Funcoes, FormataValorEFormaDeExibicao)
{
    struct Caso { std::int64_t unidades; const char *texto; };
    // Display rounds to cents with ties away from zero, so 50 units (0,0050) show as 0,01 and -50
    // as -0,01. A negative amount that rounds to zero loses its sign, as -49 does, and rounding
    // can carry into a new thousands group: 9999999 units are 999,9999 and show as 1.000,00.
    const Caso casos[] = {
        {12345000, "1.234,50"}, {0, "0,00"}, {-12345678900, "-1.234.567,89"}, {9999999, "1.000,00"},
        {125, "0,01"},          {50, "0,01"}, {-50, "-0,01"},  {49, "0,00"}, {-49, "0,00"}, {1234567890000, "123.456.789,00"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FormataValor(TMoeda::DeUnidades(c.unidades)), c.texto) << c.unidades;

    struct CasoTexto { const char *entrada; const char *saida; };
    // Works from typed text: leading zeros go, a missing integer part becomes 0 and decimals are
    // filled to two places.
    const CasoTexto textos[] = {
        {"1234567,8", "1.234.567,80"}, {"007,5", "7,50"}, {",5", "0,50"},      {"-123456", "-123.456,00"},
        {"0", "0,00"},                 {"1,2345", "1,23"}, {"123", "123,00"}, {"-100", "-100,00"},
        {"", "0,00"},                  {"000", "0,00"},    {"-1234567,891", "-1.234.567,89"},
    };
    for (const auto &c : textos)
        EXPECT_EQ(FormataTextoValor(QString::fromUtf8(c.entrada)), c.saida) << c.entrada;
}

TEST(Funcoes, SomaTextoExata)
{
    // The arguments are the total, the old value to take out and the new one to put in: 1234,56 -
    // 100 + 200 = 1334,56. The result has no thousands separators.
    EXPECT_EQ(AtualizaSomaTexto(u"1.234,56"_qs, u"100,00"_qs, u"200,00"_qs), "1334,56");
    EXPECT_EQ(AtualizaSomaTexto(u"10,00"_qs, u"10,50"_qs, u"0"_qs), "-0,50");
    EXPECT_EQ(AtualizaSomaTexto(QString(), QString(), QString()), "0,00");
    EXPECT_EQ(AtualizaSomaTexto(u"-5"_qs, u"0,5"_qs, u"-1,25"_qs), "-6,75");
    EXPECT_EQ(AtualizaSomaTexto(u"12,50"_qs, u"-"_qs, u"2,5"_qs), "15,00");  // a lone sign is zero
    EXPECT_EQ(AtualizaSomaTexto(u"1.000,00"_qs, u"-0,25"_qs, u"-"_qs), "1000,25");
    // Values beyond what a double holds to the cent.
    EXPECT_EQ(AtualizaSomaTexto(u"90071992547409,93"_qs, u"0,01"_qs, u"0,02"_qs), "90071992547409,94");
    QString total = u"0"_qs;
    // Each result is fed back as the next total, so a tiny error per step, as binary fractions
    // would give for 0,10, would build up over 10000 rounds.
    for (int i = 0; i < 10000; ++i)
        total = AtualizaSomaTexto(total, QString(), u"0,10"_qs);
    EXPECT_EQ(total, "1000,00");
    EXPECT_THROW(AtualizaSomaTexto(u"x"_qs, QString(), QString()), EConversao);
}

TEST(Funcoes, SomasDivisoesEProdutosQueExcedemOLimiteLevantamErro)
{
    auto M = [](const char16_t *t) { return ConverteTextoValor(QString::fromUtf16(t)); };
    // One unit is a ten-thousandth, so this is 922.337.203.685.477,5807.
    const TMoeda maximo = TMoeda::DeUnidades(INT64_MAX);
    struct Caso { const char *nome; std::function<void()> conta; };
    // Each entry passes the limit by one route, such as 900000000000000 / 0,5 = 1800000000000000.
    // The negative cases subtract two units because INT64_MIN lies one unit below -maximo, so a
    // single unit would still fit. INT64_MIN itself has no positive counterpart, which is why
    // changing its sign must fail.
    const Caso casos[] = {
        {"soma de textos", [] { AtualizaSomaTexto(u"900000000000000"_qs, u"0"_qs, u"900000000000000"_qs); }},
        {"soma negativa", [] { AtualizaSomaTexto(u"-900000000000000"_qs, u"900000000000000"_qs, u"0"_qs); }},
        {"divisão", [&] { CalculaDivisao(maximo, M(u"0,0001")); }},
        {"divisão por fração", [&] { CalculaDivisao(M(u"900000000000000"), M(u"0,5")); }},
        {"produto", [&] { (void)(M(u"900000000000000") * M(u"2")); }},
        {"produto por inteiro", [&] { (void)(M(u"900000000000000") * std::int64_t(2)); }},
        {"inteiro", [] { (void)TMoeda::DeInteiro(1000000000000000); }},
        {"soma", [&] { (void)(maximo + M(u"0,0001")); }},
        {"acumulação", [&] { TMoeda m = maximo; m += M(u"0,0001"); }},
        {"subtração", [&] { (void)(-maximo - M(u"0,0002")); }},
        {"acumulação negativa", [&] { TMoeda m = -maximo; m -= M(u"0,0002"); }},
        {"troca de sinal", [] { (void)-TMoeda::DeUnidades(INT64_MIN); }},
    };
    for (const auto &c : casos) {
        try {
            // Returning without an exception is a failure. EConversao is caught first so that a
            // text conversion error cannot pass for the overflow error expected from EErro.
            c.conta();
            ADD_FAILURE() << c.nome;
        } catch (const EConversao &e) {
            ADD_FAILURE() << c.nome << ": " << e.what();
        } catch (const EErro &e) {
            EXPECT_TRUE(e.Mensagem().contains(u"excede o maior valor monetário permitido"_qs)) << e.what();
        }
    }
    // The edges themselves are exact.
    EXPECT_EQ(AtualizaSomaTexto(u"800000000000000"_qs, u"0"_qs, u"100000000000000"_qs), "900000000000000,00");
    EXPECT_EQ(maximo - M(u"0,0001") + M(u"0,0001"), maximo);
    // Scaling the dividend by 10000 would not fit in 64 bits, yet the quotient must still be
    // exactly 1.
    EXPECT_EQ(CalculaDivisao(maximo, maximo), M(u"1"));
    EXPECT_EQ(M(u"-900000000000000") * M(u"0,5"), M(u"-450000000000000"));
}

TEST(Funcoes, DivisaoEIntervalo)
{
    auto M = [](const char16_t *t) { return ConverteTextoValor(QString::fromUtf16(t)); };
    EXPECT_EQ(CalculaDivisao(M(u"1"), M(u"3")), M(u"0,3333"));
    // The fifth decimal rounds the fourth: 0,66666... becomes 0,6667, and the negative case
    // mirrors it.
    EXPECT_EQ(CalculaDivisao(M(u"2"), M(u"3")), M(u"0,6667"));
    EXPECT_EQ(CalculaDivisao(M(u"-2"), M(u"3")), M(u"-0,6667"));
    // Dividing by zero gives zero and raises no error.
    EXPECT_EQ(CalculaDivisao(M(u"123,45"), M(u"0")), M(u"0"));
    EXPECT_EQ(CalculaDivisao(M(u"0,00005"), M(u"1")), M(u"0"));
    // Both bounds belong to the interval; one unit above the upper one is outside.
    EXPECT_TRUE(ValorEntre(M(u"1"), M(u"1"), M(u"2")));
    EXPECT_TRUE(ValorEntre(M(u"2"), M(u"1"), M(u"2")));
    EXPECT_FALSE(ValorEntre(M(u"2,0001"), M(u"1"), M(u"2")));
}

TEST(Funcoes, SeparadoresEPartesDecimais)
{
    EXPECT_EQ(ConverteSeparadores(u"1.234,56"_qs, true), "1.234,56");
    {
        // Installs a decimal point and a thousands comma until the block ends. With true the text
        // goes from the comma-decimal form to the installed one, with false the other way.
        TFormatoNumericoInstalado f({u'.', u',', u'/', u':', 2});
        EXPECT_EQ(ConverteSeparadores(u"1.234,56"_qs, true), "1,234.56");
        EXPECT_EQ(ConverteSeparadores(u"1,234.56"_qs, false), "1.234,56");
        // The swap marks through "A": an "A" already before a separator is taken in.
        EXPECT_EQ(ConverteSeparadores(u"A,1"_qs, true), ",1");
        EXPECT_EQ(ConverteSeparadores(u"1.2,3"_qs, true), "1,2.3");
        // Parsing and display follow the installed separators too, not just ConverteSeparadores.
        EXPECT_EQ(ConverteTextoValor(u"1,234.5"_qs).Unidades(), 12345000);
        EXPECT_EQ(FormataValor(TMoeda::DeUnidades(12345000)), "1,234.50");
    }
    {
        // Equal separators: a shared "," keeps the decimals, anything else gives them ",".
        TFormatoNumericoInstalado f({u',', u',', u'/', u':', 2});
        EXPECT_EQ(FormatoNumerico().SeparadorDecimal, u',');
        EXPECT_EQ(FormatoNumerico().SeparadorMilhar, u'.');
    }
    {
        TFormatoNumericoInstalado f({u' ', u' ', u'/', u':', 2});
        EXPECT_EQ(FormatoNumerico().SeparadorDecimal, u',');
        EXPECT_EQ(FormatoNumerico().SeparadorMilhar, u' ');
    }
    // The default separators are back once the scoped objects are gone.
    EXPECT_EQ(FormatoNumerico().SeparadorMilhar, u'.');

    struct Caso { const char *texto; const char *inteira; const char *decimal; };
    // A negative number carries its sign into the decimal part, and there -5 is left unpadded,
    // while 12,5 gives 50. Longer decimals are kept whole, as 234 shows.
    const Caso casos[] = {
        {"12,5", "12", "50"}, {"-12,5", "-12", "-5"}, {"", "0", "00"}, {"-", "0", "00"}, {"7", "7", "00"},
        {"1,234", "1", "234"},
    };
    for (const auto &c : casos) {
        QString i, d;
        SeparaParteDecimal(QString::fromUtf8(c.texto), i, d);
        EXPECT_EQ(i, c.inteira) << c.texto;
        EXPECT_EQ(d, c.decimal) << c.texto;
    }
    QString d = u"-5"_qs;
    // The sign does not count as a decimal place, so -5 is still one digit short and gets a zero.
    CompletaDecimais(d);
    EXPECT_EQ(d, "-50");
}

TEST(Funcoes, TextosAuxiliares)
{
    EXPECT_EQ(RemoveEspacos(u"  a b  c "_qs), "abc");
    EXPECT_EQ(ObtemSomenteDigitos(u"a1-2.3/4 "_qs), "1234");

    QString linha = u"a;b;c"_qs, campo;
    QStringList campos;
    while (!linha.isEmpty()) {
        // ExtraiCampo removes the field and its separator from linha, which is what ends the loop:
        // a;b;c leaves b;c, then c, then nothing. An empty field is still a field, as the ;x case
        // below shows.
        ExtraiCampo(linha, campo, u';');
        campos << campo;
    }
    EXPECT_EQ(campos, QStringList({u"a"_qs, u"b"_qs, u"c"_qs}));
    linha = u";x"_qs;
    ExtraiCampo(linha, campo, u';');
    EXPECT_EQ(campo, "");
    EXPECT_EQ(linha, "x");

    const QString g(6, u' ');
    EXPECT_EQ(IdentaTexto(u"x"_qs, 2), g + g + u"x"_qs);
    // One level is six spaces. Removing more levels than exist stops at the text, and five spaces
    // are less than a level, so they stay.
    EXPECT_EQ(IdentaTexto(g + u"x"_qs, -3), "x");
    EXPECT_EQ(IdentaTexto(g + g + u"x"_qs, -1), g + u"x"_qs);
    EXPECT_EQ(IdentaTexto(u"     x"_qs, -1), "     x");
    EXPECT_EQ(IdentaTexto(g + u"x"_qs, 0), g + u"x"_qs);

    EXPECT_EQ(ObtemTituloColuna(u"DE"_qs), "Despesa Empenhada");
    EXPECT_EQ(ObtemTituloColuna(u"RO"_qs), "Receita Orçada");
    // Column codes are case-sensitive, and an unknown one gives an empty title.
    EXPECT_EQ(ObtemTituloColuna(u"de"_qs), "");
    EXPECT_EQ(ObtemNomeArquivoDeclaracao(3550308, 2020, 1), "M3550308_2020_1.xml");
    EXPECT_EQ(ObtemNomeArquivoTransmissao(3550308, 2020, 6), "M3550308_2020_6.cml");
}

TEST(Funcoes, CodePage)
{
    const QString t = u"Não é € – “x”"_qs;
    const QByteArray b = ParaCodePage(t);
    // These are the Windows-1252 bytes, where the euro sign, the dash and the curly quotes take
    // one byte each.
    EXPECT_EQ(b, QByteArray("N\xE3o \xE9 \x80 \x96 \x93x\x94"));
    EXPECT_EQ(DeCodePage(b), t);
    // A character outside the code page becomes a question mark, so it cannot be recovered by
    // DeCodePage.
    EXPECT_EQ(ParaCodePage(u"日"_qs), "?");
}

TEST(Funcoes, ExcluiArquivoRegistraFalha)
{
    QTemporaryDir dir;
    DefineDiretorioPrograma(dir.path());
    const QString arquivo = dir.filePath(u"a.txt"_qs);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Closed before deletion because Windows does not normally delete a file that is still open.
    f.close();
    EXPECT_TRUE(ExcluiArquivo(arquivo, true));
    EXPECT_FALSE(QFile::exists(ArquivoLogSistema()));
    // The file is already gone, so deletion fails; false keeps that out of the log. The checks
    // that no log exists must come before the call with true, which creates it.
    EXPECT_FALSE(ExcluiArquivo(arquivo, false));
    EXPECT_FALSE(QFile::exists(ArquivoLogSistema()));
    EXPECT_FALSE(ExcluiArquivo(arquivo, true));
    QFile log(ArquivoLogSistema());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is read back through DeCodePage because its accented letters are stored as single
    // bytes.
    EXPECT_TRUE(DeCodePage(log.readAll()).contains(u"Não foi possível excluir o arquivo "_qs + arquivo + u"."_qs));
    DefineDiretorioPrograma(QString());
}
