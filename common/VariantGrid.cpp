/*
 * Keeps the texts of a grid in one vector, row after row, with formats and marks held apart in
 * sets keyed by column and row. Changes end in Alterada or Reiniciada, which signal at once or,
 * inside a batch, leave a flag for the last EndUpdate. User edits come through SetEditText,
 * Esvazia and Cola, which check the cell, store through SetCells and then emit EditText. Numeric
 * cells store plain number text, and the display form is built when asked for. Changes of shape
 * must move the texts while FColunas still has its old value, because Indice depends on it.
 */
#include "common/VariantGrid.h"

#include "common/Funcoes.h"
#include "common/Interacao.h"

#include <algorithm>

namespace {
QChar SeparadorDecimal()
{
    return FormatoNumerico().SeparadorDecimal;
}
QChar SeparadorMilhar()
{
    return FormatoNumerico().SeparadorMilhar;
}
int CasasMoeda()
{
    return FormatoNumerico().CasasMoeda;
}

const QString MsgColagemMaior = QStringLiteral("O valor a ser colado é maior que o permitido.");

bool EhDigitoAscii(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Integer and decimal parts of a cell text for the edit limits.
void Partes(const QString &texto, QString &inteira, QString &decimal)
{
    // Both parts are made comparable: with two currency decimals "12" gives "12" and "00", and
    // ",5" gives "0" and "50", so completing zeros does not count as a change.
    const int p = texto.indexOf(SeparadorDecimal());
    if (p < 0) {
        inteira = texto;
        decimal.clear();
    } else {
        inteira = texto.left(p);
        decimal = texto.mid(p + 1);
    }
    if (inteira.isEmpty())
        inteira = QStringLiteral("0");
    while (decimal.size() < CasasMoeda())
        decimal += u'0';
}

// A spreadsheet program copies one cell as its text and a line break.
QString SemQuebraFinal(QString texto)
{
    // "12\r\n" becomes "12", which lets a single copied cell pass as a number.
    if (texto.endsWith(u'\n')) {
        texto.chop(1);
        if (texto.endsWith(u'\r'))
            texto.chop(1);
        if (texto.contains(u'\n'))
            texto += u'\n';  // more than one line: keep it as it came
    }
    return texto;
}

// Rounds a well-formed pasted number to the currency decimals, half up, and
// writes it as the shortest general text.
QString ArredondaColado(QStringView texto)
{
    // Expects a text NumeroColavel accepted: characters other than digits and the decimal
    // separator are dropped. Works on digits, not on a double, so no binary rounding enters. With
    // two decimals "9,995" gives the digits "999" and a round up, the carry turns them into
    // "1000", and the result is "10".
    QString inteira, decimais;
    bool depois = false;
    for (QChar c : texto) {
        if (c == SeparadorDecimal())
            depois = true;
        else if (EhDigitoAscii(c))
            (depois ? decimais : inteira) += c;
    }
    decimais.truncate(10);
    bool sobe = decimais.size() > CasasMoeda() && decimais.at(CasasMoeda()) >= u'5';
    decimais.truncate(CasasMoeda());
    while (decimais.size() < CasasMoeda())
        decimais += u'0';
    QString digitos = inteira + decimais;
    if (sobe) {
        int i = digitos.size() - 1;
        for (; i >= 0; --i) {
            if (digitos[i] == u'9') {
                digitos[i] = u'0';
            } else {
                digitos[i] = QChar(digitos[i].unicode() + 1);
                break;
            }
        }
        // The carry ran through nines only, so the number gains a digit in front.
        if (i < 0)
            digitos.prepend(u'1');
    }
    QString parteInteira = digitos.left(digitos.size() - CasasMoeda());
    QString parteDecimal = digitos.right(CasasMoeda());
    while (parteInteira.size() > 1 && parteInteira.startsWith(u'0'))
        parteInteira.remove(0, 1);
    if (parteInteira.isEmpty())
        parteInteira = QStringLiteral("0");
    while (parteDecimal.endsWith(u'0'))
        parteDecimal.chop(1);
    return parteDecimal.isEmpty() ? parteInteira : parteInteira + SeparadorDecimal() + parteDecimal;
}

template <typename Mapa>
Mapa DeslocaColunas(const Mapa &origem, int col, int delta)
{
    // A key holds the column in its upper 32 bits and the row in the lower ones. The moved keys go
    // into a new set, since a key moved in place could fall on one still waiting to move. Closing
    // column 2 drops its keys, leaves column 1 alone and turns column 3 into 2.
    Mapa destino;
    for (auto it = origem.cbegin(); it != origem.cend(); ++it) {
        const quint64 chave = *it;
        int c = int(quint32(chave >> 32));
        const int r = int(quint32(chave));
        if (delta < 0 && c == col)
            continue;
        if (c >= col + (delta < 0 ? 1 : 0))
            c += delta;
        destino.insert((quint64(quint32(c)) << 32) | quint32(r));
    }
    return destino;
}
}  // namespace

void TCellList::AbreColuna(int col)
{
    FCelulas = DeslocaColunas(FCelulas, col, +1);
}

void TCellList::FechaColuna(int col)
{
    FCelulas = DeslocaColunas(FCelulas, col, -1);
}

bool TCellsFormat::SetFormat(int col, int row, TCellFormat format)
{
    if (format == TCellFormat::cfText)
        return FFormatos.remove(Chave(col, row));
    const qsizetype antes = FFormatos.size();
    // operator[] adds a record when there is none, so an unchanged size means the cell already had
    // one, and that one stays. To replace a format, set cfText first.
    TCellFormat &f = FFormatos[Chave(col, row)];
    if (FFormatos.size() == antes)
        return false;
    f = format;
    return true;
}

TCellFormat TCellsFormat::GetFormat(int col, int row) const
{
    return FFormatos.value(Chave(col, row), TCellFormat::cfText);
}

void TCellsFormat::AbreColuna(int col)
{
    // Same move as DeslocaColunas, written out because each key also carries a format.
    QHash<quint64, TCellFormat> novo;
    for (auto it = FFormatos.cbegin(); it != FFormatos.cend(); ++it) {
        int c = int(quint32(it.key() >> 32));
        const int r = int(quint32(it.key()));
        if (c >= col)
            ++c;
        novo.insert(Chave(c, r), it.value());
    }
    FFormatos = std::move(novo);
}

void TCellsFormat::FechaColuna(int col)
{
    QHash<quint64, TCellFormat> novo;
    for (auto it = FFormatos.cbegin(); it != FFormatos.cend(); ++it) {
        int c = int(quint32(it.key() >> 32));
        const int r = int(quint32(it.key()));
        if (c == col)
            continue;
        if (c > col)
            --c;
        novo.insert(Chave(c, r), it.value());
    }
    FFormatos = std::move(novo);
}

TVariantGrid::TVariantGrid(QObject *parent) : QObject(parent)
{
    FCelulas.resize(std::size_t(FColunas) * FLinhas);
    FLarguras.assign(FColunas, FLarguraPadrao);
}

TVariantGrid::~TVariantGrid() = default;

void TVariantGrid::Redimensiona(int colunas, int linhas)
{
    // A negative size counts as zero, and an unchanged size returns without a signal. Only the
    // texts in the area common to both sizes are kept. Formats and marks are not touched here, so
    // they outlive a shrink.
    colunas = std::max(0, colunas);
    linhas = std::max(0, linhas);
    if (colunas == FColunas && linhas == FLinhas)
        return;
    std::vector<QString> novas(std::size_t(colunas) * linhas);
    const int cs = std::min(colunas, FColunas), ls = std::min(linhas, FLinhas);
    // Indice still counts with the old FColunas, while the target index uses the new width.
    // FColunas may only change after this loop.
    for (int r = 0; r < ls; ++r)
        for (int c = 0; c < cs; ++c)
            novas[std::size_t(r) * colunas + c] = std::move(FCelulas[Indice(c, r)]);
    FCelulas = std::move(novas);
    FLarguras.resize(colunas, FLarguraPadrao);
    FColunas = colunas;
    FLinhas = linhas;
    // Keeps the fixed counts within the new shape.
    FColunasFixas = std::min(FColunasFixas, FColunas);
    FLinhasFixas = std::min(FLinhasFixas, FLinhas);
    Reiniciada();
}

void TVariantGrid::SetRowCount(int linhas)
{
    Redimensiona(FColunas, linhas);
}

void TVariantGrid::SetColCount(int colunas)
{
    Redimensiona(colunas, FLinhas);
}

void TVariantGrid::SetSize(int colunas, int linhas)
{
    Redimensiona(colunas, linhas);
}

void TVariantGrid::SetFixedRows(int n)
{
    FLinhasFixas = std::clamp(n, 0, FLinhas);
    Reiniciada();
}

void TVariantGrid::SetFixedCols(int n)
{
    FColunasFixas = std::clamp(n, 0, FColunas);
    Reiniciada();
}

int TVariantGrid::ColWidth(int col) const
{
    return col >= 0 && col < FColunas ? FLarguras[col] : FLarguraPadrao;
}

void TVariantGrid::SetColWidth(int col, int largura)
{
    if (col >= 0 && col < FColunas)
        FLarguras[col] = largura;
}

QString TVariantGrid::Cells(int col, int row) const
{
    return IsValidCell(col, row) ? FCelulas[Indice(col, row)] : QString();
}

const QString &TVariantGrid::CellText(int col, int row) const
{
    // One lasting empty text, so that a reference can be returned for a cell outside the grid. A
    // reference to a real cell ends when a resize or a column change replaces FCelulas.
    static const QString vazia;
    return IsValidCell(col, row) ? FCelulas[Indice(col, row)] : vazia;
}

void TVariantGrid::SetCells(int col, int row, const QString &texto)
{
    if (!IsValidCell(col, row))
        return;
    QString &celula = FCelulas[Indice(col, row)];
    // A null and an empty QString compare equal, so isNull is compared too; otherwise changing one
    // into the other would be lost.
    if (celula == texto && celula.isNull() == texto.isNull())
        return;
    celula = texto;
    Alterada(col, row);
}

void TVariantGrid::Alterada(int col, int row)
{
    // The position is not kept during a batch, which is why EndUpdate answers with a reset of the
    // whole grid.
    if (FLote > 0)
        FLoteAlterado = true;
    else
        emit CellChanged(col, row);
}

void TVariantGrid::Reiniciada()
{
    if (FLote > 0)
        FLoteAlterado = true;
    else
        emit GridReset();
}

void TVariantGrid::BeginUpdate()
{
    ++FLote;
}

void TVariantGrid::EndUpdate()
{
    // Batches nest, and only the outermost end goes on. A call without a matching BeginUpdate is
    // ignored, so the count does not go below zero.
    if (FLote == 0 || --FLote > 0)
        return;
    if (FLoteAlterado) {
        // Cleared before the signal, so a batch opened by a receiver starts without an old flag.
        FLoteAlterado = false;
        emit GridReset();
    }
}

void TVariantGrid::SetFormat(int col, int row, TCellFormat format)
{
    if (FFormatos.SetFormat(col, row, format))
        Alterada(col, row);
}

void TVariantGrid::ClearFormats()
{
    FFormatos.Clear();
    Reiniciada();
}

void TVariantGrid::SetReadOnly(int col, int row, bool somenteLeitura)
{
    // Setting the mark a cell already has signals nothing.
    if (FSomenteLeitura.IsFound(col, row) == somenteLeitura)
        return;
    if (somenteLeitura)
        FSomenteLeitura.Add(col, row);
    else
        FSomenteLeitura.Delete(col, row);
    Alterada(col, row);
}

void TVariantGrid::ClearReadOnly()
{
    FSomenteLeitura.Clear();
    Reiniciada();
}

void TVariantGrid::SetInhibited(int col, int row, bool inibida)
{
    // The edit methods of this class do not look at this mark; it is kept for the owner to ask
    // about.
    if (FInibidas.IsFound(col, row) == inibida)
        return;
    if (inibida)
        FInibidas.Add(col, row);
    else
        FInibidas.Delete(col, row);
    Alterada(col, row);
}

void TVariantGrid::ClearInhibited()
{
    FInibidas.Clear();
    Reiniciada();
}

void TVariantGrid::SetEditingAllowed(bool permite)
{
    if (permite == FPermiteEdicao)
        return;
    FPermiteEdicao = permite;
    Reiniciada();
}

void TVariantGrid::SetEmptyText(const QString &texto)
{
    FTextoVazio = texto;
    Reiniciada();
}

void TVariantGrid::ClearValues()
{
    // Read-only cells are emptied as well; only the fixed rows and columns keep their texts.
    // Formats and marks stay.
    for (int r = FLinhasFixas; r < FLinhas; ++r)
        for (int c = FColunasFixas; c < FColunas; ++c)
            FCelulas[Indice(c, r)].clear();
    Reiniciada();
}

TMoeda TVariantGrid::ValorTexto(QStringView texto)
{
    if (texto.isEmpty())
        return {};
    // Without a dot the view is read as it is, sparing a copy. Otherwise the dots go first:
    // "1.234,50" is read as "1234,50". A text TMoeda::Le refuses gives TMoeda().
    if (!texto.contains(u'.'))
        return TMoeda::Le(texto).value_or(TMoeda());
    QString t = texto.toString();
    t.remove(u'.');
    t = t.trimmed();
    if (t.isEmpty())
        return {};
    return TMoeda::Le(t).value_or(TMoeda());
}

void TVariantGrid::InsertColumn(int col, int largura, bool fixa)
{
    // A position beyond either end is pulled to the nearest one, so a large `col` appends.
    col = std::clamp(col, 0, FColunas);
    const int colunas = FColunas + 1;
    std::vector<QString> novas(std::size_t(colunas) * FLinhas);
    for (int r = 0; r < FLinhas; ++r)
        for (int c = 0; c < FColunas; ++c)
            novas[std::size_t(r) * colunas + (c >= col ? c + 1 : c)] = std::move(FCelulas[Indice(c, r)]);
    FCelulas = std::move(novas);
    FLarguras.insert(FLarguras.begin() + col, largura);
    FColunas = colunas;
    // The marks and formats are keyed by column number and must shift together with the texts, or
    // they would belong to the neighbouring column.
    FSomenteLeitura.AbreColuna(col);
    FInibidas.AbreColuna(col);
    FFormatos.AbreColuna(col);
    // Fixed columns are counted from the left, so this widens the fixed area by one and does not
    // mark the new column itself.
    if (fixa)
        FColunasFixas = std::min(FColunasFixas + 1, FColunas);
    Reiniciada();
}

void TVariantGrid::DeleteColumn(int col)
{
    if (col < 0 || col >= FColunas)
        return;
    const int colunas = FColunas - 1;
    std::vector<QString> novas(std::size_t(colunas) * FLinhas);
    for (int r = 0; r < FLinhas; ++r)
        for (int c = 0; c < FColunas; ++c)
            if (c != col)
                novas[std::size_t(r) * colunas + (c > col ? c - 1 : c)] = std::move(FCelulas[Indice(c, r)]);
    FCelulas = std::move(novas);
    FLarguras.erase(FLarguras.begin() + col);
    FColunas = colunas;
    FSomenteLeitura.FechaColuna(col);
    FInibidas.FechaColuna(col);
    FFormatos.FechaColuna(col);
    // Removing a heading column shrinks the fixed area; otherwise the next data column would
    // become fixed.
    if (col < FColunasFixas)
        --FColunasFixas;
    Reiniciada();
}

QString TVariantGrid::DisplayText(int col, int row) const
{
    const QString t = Cells(col, row);
    return IsNumeric(col, row) ? TextoExibicao(t, FTextoVazio) : t;
}

QString TVariantGrid::TextoExibicao(QStringView texto, QStringView textoVazio)
{
    if (texto.isEmpty())
        return textoVazio.toString();
    QString t = texto.toString();
    int p = t.indexOf(SeparadorDecimal());
    if (p < 0) {
        t += SeparadorDecimal();
        p = t.size() - 1;
    }
    // Decimals are only added, never cut: with two currency decimals "7" becomes "7,00" and
    // "7,1234" stays.
    while (t.size() - p - 1 < CasasMoeda())
        t += u'0';
    if (t.startsWith(SeparadorDecimal())) {
        t.prepend(u'0');
    } else {
        // "007,00" becomes "7,00", while the zero of "0,50" stays because the separator follows
        // it.
        while (t.size() > 1 && t[0] == u'0' && t[1] != SeparadorDecimal())
            t.remove(0, 1);
    }
    p = t.indexOf(SeparadorDecimal());
    const int inicio = t.startsWith(u'-') ? 1 : 0;
    // Goes from right to left, so an insertion does not shift the places still to come.
    // "1234567,50" has p = 7 and takes separators at 4 and 1, giving "1.234.567,50". Stopping
    // above `inicio` keeps "-123,00" from getting one after the sign.
    for (int i = p - 3; i > inicio; i -= 3)
        t.insert(i, SeparadorMilhar());
    return t;
}

bool TVariantGrid::NumeroColavel(QStringView texto)
{
    // Rows: states 0..6; columns: digit, neutral, decimal, thousand, other.
    static constexpr int Transicao[7][5] = {
        {1, 0, 2, 7, 7}, {1, 1, 2, 3, 7}, {2, 2, 7, 7, 7}, {4, 4, 7, 7, 7},
        {5, 5, 7, 7, 7}, {6, 6, 7, 7, 7}, {4, 4, 2, 3, 7},
    };
    // State 0 is the start, 1 the integer digits, 2 the decimal part, 3 follows a thousand
    // separator, 4 to 6 count the digits of a group, and 7 refuses. "1.234,5" goes through 1, 3,
    // 4, 5, 6, 2, 2. A minus sign falls in the last class and is refused at once.
    int estado = 0;
    for (QChar c : texto) {
        int classe = 4;
        if (EhDigitoAscii(c))
            classe = 0;
        else if (c == u'\b' || c == u'\r' || c == QChar(0x1b))
            classe = 1;
        else if (c == SeparadorDecimal())
            classe = 2;
        else if (c == SeparadorMilhar())
            classe = 3;
        estado = Transicao[estado][classe];
        if (estado == 7)
            return false;
    }
    // The text may not stop inside a group: "1." ends in 3 and "1.23" in 5, and both are refused.
    return estado == 1 || estado == 2 || estado == 6;
}

TVariantGrid::TNumeroCelula TVariantGrid::LeNumeroCelula(QStringView texto)
{
    TNumeroCelula n;
    n.Original = texto.toString();
    LeNumero(texto, n);
    return n;
}

TVariantGrid::TNumeroCelula TVariantGrid::LeNumeroCelula(const QString &texto)
{
    TNumeroCelula n;
    // Sharing the caller's QString lets the result's Texto share it too when nothing has to be
    // removed.
    n.Original = texto;
    LeNumero(texto, n);
    return n;
}

// Reads `texto`, which `n.Original` holds; the texts it gives share
// `n.Original` where they are the whole of it.
void TVariantGrid::LeNumero(QStringView texto, TNumeroCelula &n)
{
    using TFalha = TNumeroCelula::TFalha;
    const QStringView t =
        !texto.isEmpty() && (texto.front().isSpace() || texto.back().isSpace()) ? texto.trimmed() : texto;
    // Falha starts as Forma, so a bare return below means a malformed text; each accepted path has
    // to set Nenhuma itself. A blank text is accepted and leaves Texto empty.
    if (t.isEmpty()) {
        n.Falha = TFalha::Nenhuma;
        return;
    }
    const QChar decimal = SeparadorDecimal(), milhar = SeparadorMilhar();
    qsizetype i = 0;
    if (t[i] == u'-') {
        n.Negativo = true;
        ++i;
    }
    const qsizetype inicio = i;
    // Integer part: digits, or a first group of one to three and groups of three.
    qsizetype inteiros = 0;
    int grupo = 0;
    bool agrupado = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (EhDigitoAscii(c)) {
            ++inteiros;
            ++grupo;
        } else if (c == milhar) {
            // The first group has one to three digits and later ones exactly three: "1234.567"
            // stops here with a group of four. The last group has no separator after it and is
            // checked after the loop, where "12.34" is refused.
            if (grupo == 0 || (agrupado ? grupo != 3 : grupo > 3))
                return;
            agrupado = true;
            grupo = 0;
        } else {
            break;
        }
    }
    if (agrupado && grupo != 3)
        return;
    qsizetype casas = 0;
    const bool temDecimal = i < t.size() && t[i] == decimal;
    if (temDecimal)
        for (++i; i < t.size() && EhDigitoAscii(t[i]); ++i)
            ++casas;
    // Something other than decimals is left over, such as a letter or a second decimal separator.
    if (i != t.size())
        return;
    // A view as long as Original is the whole of it, so the shared text is returned in place of a
    // new copy.
    auto textoDe = [&](QStringView v) { return v.size() == n.Original.size() ? n.Original : v.toString(); };
    if (inteiros == 0 && casas == 0) {
        // A lone separator is what a user may leave in a cell: zero.
        if (!temDecimal || n.Negativo)
            return;
        n.Texto = textoDe(t);
        n.Falha = TFalha::Nenhuma;
        return;
    }
    // Tested before TMoeda::Le, so that too many decimals get their own reason and not the one for
    // the limit.
    if (casas > TMoeda::Casas) {
        n.Falha = TFalha::Decimais;
        return;
    }
    // The number without its sign and thousand separators.
    QString semMilhar;
    QStringView numero = t.sliced(inicio);
    if (agrupado) {
        semMilhar.reserve(numero.size());
        for (QChar c : numero)
            if (c != milhar)
                semMilhar += c;
        numero = semMilhar;
    }
    // The form is already checked, so a refusal here is reported as the limit. The sign is left
    // out, which makes the limit apply to the size of the number alone.
    if (!TMoeda::Le(numero, decimal)) {
        n.Falha = TFalha::Limite;
        return;
    }
    // Counting starts at the first digit other than zero: "007" counts 1 and "0" counts 0. The
    // first `inteiros` characters of `numero` are all digits, since sign and separators are gone.
    for (qsizetype k = 0; k < inteiros; ++k)
        if (n.DigitosInteiros > 0 || numero[k] != u'0')
            ++n.DigitosInteiros;
    if (!agrupado)
        n.Texto = textoDe(t);
    else
        n.Texto = n.Negativo ? u'-' + semMilhar : semMilhar;
    n.Falha = TFalha::Nenhuma;
}

QString TVariantGrid::TNumeroCelula::Recusa(bool digitavel) const
{
    auto aspas = [this] { return u'"' + Original + u'"'; };
    switch (Falha) {
    case TFalha::Forma:
        return QStringLiteral("valor inválido %1").arg(aspas());
    case TFalha::Decimais:
        // The quoted text goes in last, so a percent sign inside it is not taken for a place
        // marker.
        return QStringLiteral("valor com mais de %1 casas decimais %2").arg(TMoeda::Casas).arg(aspas());
    case TFalha::Limite:
        return QStringLiteral("valor acima do maior valor permitido %1").arg(aspas());
    case TFalha::Nenhuma:
        break;
    }
    // These two depend on the cell: "-5" is a valid number and is refused only where the user
    // could type.
    if (digitavel && Negativo)
        return QStringLiteral("valor negativo %1").arg(aspas());
    if (digitavel && DigitosInteiros > MaximoDigitosInteiros)
        return QStringLiteral("valor com mais de %1 dígitos na parte inteira %2").arg(MaximoDigitosInteiros).arg(aspas());
    return {};
}

bool TVariantGrid::SetEditText(int col, int row, const QString &texto)
{
    if (!IsValidCell(col, row) || IsFixed(col, row) || IsReadOnly(col, row))
        return false;
    if (IsNumeric(col, row)) {
        QString inteiraNova, decimalNova, inteiraVelha, decimalVelha;
        Partes(texto, inteiraNova, decimalNova);
        Partes(LastCellText(col, row), inteiraVelha, decimalVelha);
        // A part is measured only when it changed. A stored number with 14 integer digits, put
        // there by the program, can still have its decimals edited, but its integer part can only
        // change to one within the limit.
        if ((inteiraNova != inteiraVelha && inteiraNova.size() > MaximoDigitosInteiros)
            || (decimalNova != decimalVelha && decimalNova.size() > CasasMoeda()))
            return false;
    }
    // Stored before the signal, so a receiver of EditText already reads the new text. A batch
    // holds back CellChanged but not EditText.
    SetCells(col, row, texto);
    emit EditText(col, row, texto);
    return true;
}

bool TVariantGrid::AceitaTecla(int col, int row, QChar tecla, const TEstadoEditor &editor) const
{
    if (IsFixed(col, row) || IsReadOnly(col, row))
        return false;
    const ushort k = tecla.unicode();
    constexpr ushort CtrlC = 0x03, CtrlV = 0x16, CtrlX = 0x18, Backspace = 0x08, Enter = 0x0d, Esc = 0x1b;
    if (IsNumeric(col, row)) {
        if (k == CtrlC || k == CtrlV || k == CtrlX || k == Backspace || k == Enter || k == Esc || EhDigitoAscii(tecla))
            return true;
        if (tecla != SeparadorDecimal())
            return false;
        // The typed character replaces the selection, so only the text outside it counts: in "1,5"
        // with ",5" selected a new separator is accepted, with nothing selected it is not.
        const QString fora = editor.Texto.left(editor.InicioSelecao)
                             + editor.Texto.mid(editor.InicioSelecao + editor.TamanhoSelecao);
        return !fora.contains(SeparadorDecimal());
    }
    if (k == Backspace || k == Enter || k == Esc)
        return true;
    // At 200 characters a key is still accepted when it replaces a selection.
    return !(editor.TamanhoSelecao == 0 && editor.Texto.size() >= MaximoCaracteresTexto);
}

bool TVariantGrid::ProximaCelulaEnter(int &col, int &row) const
{
    // `col` and `row` change only when true is returned. In a new 5 x 5 grid, column 1 row 4 leads
    // to column 2 row 1, past the heading row. Read-only cells are not skipped.
    if (row + 1 < FLinhas) {
        ++row;
        return true;
    }
    if (col + 1 < FColunas) {
        ++col;
        row = FLinhasFixas;
        return true;
    }
    return false;
}

bool TVariantGrid::Esvazia(int col, int row)
{
    if (!IsValidCell(col, row) || IsFixed(col, row) || IsReadOnly(col, row) || !FPermiteEdicao)
        return false;
    // An already empty cell is also reported through EditText and returns true.
    SetCells(col, row, QString());
    emit EditText(col, row, QString());
    return true;
}

bool TVariantGrid::Cola(int col, int row, QString texto, const TEstadoEditor &editor)
{
    if (!IsValidCell(col, row) || IsFixed(col, row) || IsReadOnly(col, row) || !FPermiteEdicao)
        return false;
    texto = SemQuebraFinal(std::move(texto));
    // Pasting nothing is refused, so a paste does not empty a cell.
    if (texto.isEmpty())
        return false;
    const bool numerica = IsNumeric(col, row);
    if (numerica) {
        if (!NumeroColavel(texto))
            return false;
        // the digits of the integer part count, as in typing; the rounding may add one
        texto = ArredondaColado(texto);
        const int p = texto.indexOf(SeparadorDecimal());
        if ((p < 0 ? texto.size() : p) > MaximoDigitosInteiros) {
            MostraMensagemErro(MsgColagemMaior);
            return false;
        }
    } else if (editor.Editando) {
        // The selected characters are replaced and do not count: with 195 characters and 10 of
        // them selected, 15 more fit exactly and 16 are refused. A text cell that is not being
        // edited skips this branch and takes the pasted text in place of its own.
        if (editor.Texto.size() + texto.size() - editor.TamanhoSelecao > MaximoCaracteresTexto)
            return false;
        texto = editor.Texto.left(editor.InicioSelecao) + texto
                + editor.Texto.mid(editor.InicioSelecao + editor.TamanhoSelecao);
    }
    SetCells(col, row, texto);
    emit EditText(col, row, texto);
    return true;
}
