#pragma once

#include "common/Moeda.h"

#include <QChar>
#include <QString>

// The program's number form. It is Brazilian whatever the machine's locale:
// "," before the decimals, "." between thousands, two currency decimals.
struct TFormatoNumerico {
    QChar SeparadorDecimal = u',';
    QChar SeparadorMilhar = u'.';
    QChar SeparadorData = u'/';
    QChar SeparadorHora = u':';
    int CasasMoeda = 2;
};

// The number form every text conversion of the program uses.
const TFormatoNumerico &FormatoNumerico();
// Replaces the number form. When the two separators are equal, the thousand
// separator becomes "." if they share ","; otherwise the decimal separator becomes ",".
void DefineFormatoNumerico(const TFormatoNumerico &formato);

// Puts a number form in place for its lifetime (tests).
class TFormatoNumericoInstalado {
public:
    explicit TFormatoNumericoInstalado(const TFormatoNumerico &formato);
    ~TFormatoNumericoInstalado();
    TFormatoNumericoInstalado(const TFormatoNumericoInstalado &) = delete;
    TFormatoNumericoInstalado &operator=(const TFormatoNumericoInstalado &) = delete;

private:
    TFormatoNumerico FAnterior;
};

// Document numbers and contact data.
bool ValidaCPF(const QString &CPF);
bool ValidaCNPJ(const QString &CNPJ);
// One check digit over the first length-1 characters of Numero; weights are
// "0".."9" and "A".."F"; modes "A" to "F".
QString CalculaDigitoVerificador(const QString &Numero, const QString &Modo, const QString &Pesos);
bool VerificaDigitoVerificador(const QString &Numero, const QString &Modo, const QString &Pesos);
QString FormataCPF(const QString &Texto);
QString FormataCNPJ(const QString &Texto);
bool ValidaTelefone(const QString &Telefone);
bool ValidaEmail(const QString &Email);

// Money and numbers, in the program's number form.
// Blank is 0; thousand separators are dropped; exact to four decimals (ties
// to even). Raises EConversao for a text that is not a number.
TMoeda ConverteTextoValor(const QString &Texto);
// Thousand separators and two decimals: 1234,5 -> "1.234,50".
QString FormataValor(TMoeda Valor);
// The shortest plain text of a value in the program's form: "1234,5", "0"
// (no thousand separators, no trailing decimal zeros).
QString TextoCurtoValor(TMoeda Valor);
// The display form of a numeric text: "1234567,8" -> "1.234.567,80".
QString FormataTextoValor(const QString &Texto);
// ParaLocal: file form ("," decimals, "." thousands) to the program's form;
// otherwise the reverse.
QString ConverteSeparadores(const QString &Texto, bool ParaLocal);
// Exact Total - Antigo + Novo, with the currency decimals and no thousand
// separators. Raises EConversao for a text that is not a number.
QString AtualizaSomaTexto(const QString &Total, const QString &Antigo, const QString &Novo);
// Numerador / Denominador rounded to four decimals (ties to even); 0 for a zero divisor.
TMoeda CalculaDivisao(TMoeda Numerador, TMoeda Denominador);
bool ValorEntre(TMoeda Valor, TMoeda Minimo, TMoeda Maximo);
void SeparaParteDecimal(const QString &Texto, QString &Inteira, QString &Decimal);
void CompletaDecimais(QString &Decimal);

// Other text helpers.
QString RemoveEspacos(const QString &Texto);
QString ObtemSomenteDigitos(const QString &Texto);
// Takes the field before the first Separador out of Texto.
void ExtraiCampo(QString &Texto, QString &Campo, QChar Separador);
QString IdentaTexto(const QString &Texto, int Niveis);
QString ObtemTituloColuna(const QString &Codigo);
QString ObtemNomeArquivoDeclaracao(int Cod_Muni, int Ano, int Periodo);
QString ObtemNomeArquivoTransmissao(int Cod_Muni, int Ano, int Periodo);

// The system code page of the program's text files (Windows-1252).
// Characters it lacks become "?".
QByteArray ParaCodePage(const QString &Texto);
QString DeCodePage(const QByteArray &Bytes);
