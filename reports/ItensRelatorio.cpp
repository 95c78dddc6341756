/*
 * Turns statement cells into the element ids and texts that fill a template. Derived lists are
 * built with the protected helpers: the row helpers split a line into cells, work out percentages
 * and differences, and pass each cell to AdicionaItem or AdicionaItemPercentual, which append it
 * to FList. A reader then walks the list by position and asks each item for GetId and AsString,
 * which both decide between text and value by the same test.
 */
#include "reports/ItensRelatorio.h"

#include "common/Funcoes.h"
#include "common/Log.h"

// Texto alone decides the form, so a cell meant as text but given an empty one takes the value
// form: line "uf" without a column becomes "ruf_c".
QString TItemRelatorio::GetId() const
{
    if (!Texto.isEmpty())
        return u'r' + Linha;
    return u'r' + Linha + QStringLiteral("_c") + Coluna();
}

QString TItemRelatorio::AsString() const
{
    return Texto.isEmpty() ? TextoValorRelatorio(Valor()) : Texto;
}

void TItemRelatorio::GetDivisao(TMoeda Numerador, TMoeda Denominador)
{
    // The quotient has four decimals, so the percentage has two and printing loses nothing: 2 / 3
    // is 0.6667, shown as "66,67".
    SetValor(CalculaDivisao(Numerador, Denominador) * 100);
}

// Works on units of 1/10000: 12345650 (1234.5650) becomes 123457 cents and prints as "1.234,57".
QString TextoValorRelatorio(TMoeda Valor)
{
    const std::int64_t u = Valor.Unidades();
    const bool negativo = u < 0;
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart and
    // negating it signed would overflow.
    std::uint64_t a = negativo ? std::uint64_t(0) - std::uint64_t(u) : std::uint64_t(u);
    a = (a + 50) / 100;  // cents, halves away from zero
    QString inteiro = QString::number(a / 100);
    // Goes from right to left, so an insertion does not move the places still to come: "1234567"
    // becomes "1234.567", then "1.234.567". Stopping above 0 avoids a leading dot.
    for (int i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, u'.');
    QString s = inteiro + u',' + QString::number(a % 100).rightJustified(2, u'0');
    // A small negative that rounds to zero, such as -49 units, prints "0,00" without a sign.
    if (negativo && a != 0)
        s.prepend(u'-');
    return s;
}

TItensRelatorio::~TItensRelatorio() = default;

// The list keeps ownership; the pointer stays good while items are added, as the vector moves its
// unique_ptrs and not the items.
const TItemRelatorio *TItensRelatorio::GetItem(int Indice) const
{
    if (Indice < 0 || Indice >= Count())
        return nullptr;
    return FList[std::size_t(Indice)].get();
}

int TItensRelatorio::Adiciona(std::unique_ptr<TItemRelatorio> Item)
{
    FList.push_back(std::move(Item));
    return Count() - 1;
}

// Writes Texto as it stands, so a caller that wants a prefix puts it in beforehand.
void TItensRelatorio::RegistraLogEtapa(const QString &Texto, const QString &ArquivoLog, bool Silent)
{
    if (!ArquivoLog.isEmpty())
        RegistraLogArquivo(Texto, ArquivoLog, Silent);
}

void TItensRelatorio::AdicionaItem(const QString &Linha, const QString &Coluna, const QString &Texto, TMoeda Valor,
                                   const QString &ArquivoLog, bool Silent)
{
    RegistraLogEtapa(QStringLiteral("Linha - ") + Linha + QStringLiteral(" - Coluna - ") + Coluna, ArquivoLog, Silent);
    auto item = std::make_unique<TItemRelatorio>(Coluna);
    item->Linha = Linha;
    item->SetValor(Valor);
    item->Texto = Texto;
    Adiciona(std::move(item));
}

void TItensRelatorio::AdicionaItemPercentual(const QString &Linha, const QString &Coluna, const QString &Texto,
                                             TMoeda Numerador, TMoeda Denominador, const QString &ArquivoLog,
                                             bool Silent)
{
    RegistraLogEtapa(QStringLiteral("Linha - ") + Linha + QStringLiteral(" - Coluna - ") + Coluna, ArquivoLog, Silent);
    auto item = std::make_unique<TItemRelatorio>(Coluna);
    item->Linha = Linha;
    item->GetDivisao(Numerador, Denominador);
    item->Texto = Texto;
    Adiciona(std::move(item));
}

void TItensRelatorio::AdicionaLinhaValor(const QString &Linha, const QString &ArquivoLog, TMoeda Valor, bool Silent)
{
    RegistraLogEtapa(QStringLiteral("Linha - ") + Linha, ArquivoLog, Silent);
    // Called without the log path, so the line is logged once, above, and not again for its cell.
    // The other row helpers do the same.
    AdicionaItem(Linha, QStringLiteral("1"), QString(), Valor);
}

void TItensRelatorio::AdicionaLinhaTexto(const QString &Linha, const QString &Texto, const QString &ArquivoLog,
                                         bool Silent)
{
    RegistraLogEtapa(QStringLiteral("Linha - ") + Linha, ArquivoLog, Silent);
    AdicionaItem(Linha, QStringLiteral("1"), Texto, TMoeda());
}

void TItensRelatorio::AdicionaLinhaQuatroColunas(const QString &Linha, const QString &C1, const QString &C2,
                                                 const QString &C3, const QString &C4, TMoeda V1, TMoeda V2,
                                                 TMoeda V3, const QString &ArquivoLog, bool Silent)
{
    RegistraLogEtapa(QStringLiteral("Linha - ") + Linha, ArquivoLog, Silent);
    AdicionaItem(Linha, C1, QString(), V1);
    AdicionaItem(Linha, C2, QString(), V2);
    AdicionaItem(Linha, C3, QString(), V3);
    AdicionaItemPercentual(Linha, C4, QString(), V3, V2);
}

// With V2 = 1000, V3 = 600 and V4 = 450, column 4 shows "60,00", column 6 "45,00" and column 7
// "150,00".
void TItensRelatorio::AdicionaLinhaSeteColunas(const QString &Linha, const QString &ArquivoLog, TMoeda V1, TMoeda V2,
                                               TMoeda V3, TMoeda V4, bool Silent)
{
    RegistraLogEtapa(QStringLiteral("Linha - ") + Linha, ArquivoLog, Silent);
    AdicionaItem(Linha, QStringLiteral("1"), QString(), V1);
    AdicionaItem(Linha, QStringLiteral("2"), QString(), V2);
    AdicionaItem(Linha, QStringLiteral("3"), QString(), V3);
    AdicionaItemPercentual(Linha, QStringLiteral("4"), QString(), V3, V2);
    AdicionaItem(Linha, QStringLiteral("5"), QString(), V4);
    AdicionaItemPercentual(Linha, QStringLiteral("6"), QString(), V4, V2);
    AdicionaItem(Linha, QStringLiteral("7"), QString(), V3 - V4);
}
