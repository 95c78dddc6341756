#pragma once

#include "common/Moeda.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringView>
#include <vector>

// How a cell's text is read and shown.
enum class TCellFormat { cfText, cfNumeric };

// A set of cells, each named by the key "column/row".
class TCellList {
public:
    static QString Key(int col, int row) { return QString::number(col) + u'/' + QString::number(row); }

    void Add(int col, int row) { FCelulas.insert(Chave(col, row)); }
    void Delete(int col, int row) { FCelulas.remove(Chave(col, row)); }
    void Clear() { FCelulas.clear(); }
    bool IsFound(int col, int row) const { return FCelulas.contains(Chave(col, row)); }
    int Count() const { return int(FCelulas.size()); }

    // Column moves of the grid: cells of `col` and to its right shift by one.
    void AbreColuna(int col);
    void FechaColuna(int col);

private:
    static quint64 Chave(int col, int row) { return (quint64(quint32(col)) << 32) | quint32(row); }
    QSet<quint64> FCelulas;
};

// The format of each cell; cells without a record are text cells.
class TCellsFormat {
public:
    // A non-text format is recorded once per cell (a later different one is
    // ignored); cfText removes the cell's record. True when the cell's
    // format changed.
    bool SetFormat(int col, int row, TCellFormat format);
    void Reserva(qsizetype celulas) { FFormatos.reserve(celulas); }
    TCellFormat GetFormat(int col, int row) const;
    void Clear() { FFormatos.clear(); }
    int Count() const { return int(FFormatos.size()); }

    void AbreColuna(int col);
    void FechaColuna(int col);

private:
    static quint64 Chave(int col, int row) { return (quint64(quint32(col)) << 32) | quint32(row); }
    QHash<quint64, TCellFormat> FFormatos;
};

// What the cell editor holds while a cell is being edited.
struct TEstadoEditor {
    bool Editando = false;
    QString Texto;
    int InicioSelecao = 0;
    int TamanhoSelecao = 0;
};

// The data of a numeric grid: rows x columns of text cells, fixed header rows
// and columns, the format and read-only state of each cell, and the rules of
// what an edit or a paste may put into a cell. Numeric cells keep plain
// number text (decimal comma, no thousand separators); the display form adds
// them. Views show it through a table model; folders keep their values in it.
class TVariantGrid : public QObject {
    Q_OBJECT
public:
    static constexpr int MaximoDigitosInteiros = 13;
    static constexpr int MaximoCaracteresTexto = 200;

    explicit TVariantGrid(QObject *parent = nullptr);
    ~TVariantGrid() override;

    // Shape. A new grid has 5 x 5 cells, one fixed row and one fixed column.
    int RowCount() const { return FLinhas; }
    int ColCount() const { return FColunas; }
    void SetRowCount(int linhas);
    void SetColCount(int colunas);
    void SetSize(int colunas, int linhas);
    int FixedRows() const { return FLinhasFixas; }
    int FixedCols() const { return FColunasFixas; }
    void SetFixedRows(int n);
    void SetFixedCols(int n);
    bool IsFixed(int col, int row) const { return col < FColunasFixas || row < FLinhasFixas; }
    bool IsValidCell(int col, int row) const { return col >= 0 && row >= 0 && col < FColunas && row < FLinhas; }

    int DefaultColWidth() const { return FLarguraPadrao; }
    void SetDefaultColWidth(int largura) { FLarguraPadrao = largura; }
    int ColWidth(int col) const;
    void SetColWidth(int col, int largura);

    // Cell text; a cell outside the grid reads empty and is not written.
    QString Cells(int col, int row) const;
    // The same text without a copy (an empty one outside the grid).
    const QString &CellText(int col, int row) const;
    void SetCells(int col, int row, const QString &texto);

    // Whether the user may change cells at all (the grid's editing option).
    bool EditingAllowed() const { return FPermiteEdicao; }
    void SetEditingAllowed(bool permite);

    const TCellsFormat &CellsFormat() const { return FFormatos; }
    void ClearFormats();
    TCellFormat Format(int col, int row) const { return FFormatos.GetFormat(col, row); }
    // Room for that many cell formats (a grid about to set them all).
    void ReservaFormatos(qsizetype celulas) { FFormatos.Reserva(celulas); }
    void SetFormat(int col, int row, TCellFormat format);
    bool IsNumeric(int col, int row) const { return Format(col, row) == TCellFormat::cfNumeric; }

    const TCellList &ReadOnlyCells() const { return FSomenteLeitura; }
    void ClearReadOnly();
    bool IsReadOnly(int col, int row) const { return FSomenteLeitura.IsFound(col, row); }
    void SetReadOnly(int col, int row, bool somenteLeitura);

    // Cells whose edits the owner puts back; the grid only keeps the mark.
    const TCellList &InhibitedCells() const { return FInibidas; }
    void ClearInhibited();
    bool IsInhibited(int col, int row) const { return FInibidas.IsFound(col, row); }
    void SetInhibited(int col, int row, bool inibida);

    // What an empty numeric cell shows.
    const QString &EmptyText() const { return FTextoVazio; }
    void SetEmptyText(const QString &texto);

    // Empties every non-fixed cell; no edit-text event.
    void ClearValues();
    // The cell read as money, exactly: thousand separators dropped, 0 when
    // empty or not a number.
    TMoeda Value(int col, int row) const { return ValorTexto(Cells(col, row)); }
    static TMoeda ValorTexto(QStringView texto);

    // A batch of changes: between the first BeginUpdate and the last
    // EndUpdate no change is signalled cell by cell; the last EndUpdate
    // signals one GridReset when anything changed.
    void BeginUpdate();
    void EndUpdate();

    // Adds a column at `col`; that column and those to its right move right
    // with their texts, marks, formats and widths. The new column is a text
    // column of width `largura`, a fixed one when `fixa`.
    void InsertColumn(int col, int largura, bool fixa);
    // Removes a column; those to its right move left with everything they hold.
    void DeleteColumn(int col);

    // The text shown for a cell: the display form for numeric cells, the
    // text itself for the others.
    QString DisplayText(int col, int row) const;
    // Display form of a numeric text: decimals completed, leading zeros
    // dropped, thousand separators added; an empty text shows `textoVazio`.
    static QString TextoExibicao(QStringView texto, QStringView textoVazio = {});

    // Whether a text is a well-formed unsigned number with the program's
    // separators (thousand groups of three, one decimal part).
    static bool NumeroColavel(QStringView texto);

    // A number text that the program itself (a folder's value writer, a
    // file reader) puts into a numeric cell, read strictly. Valid: optional
    // blanks around, an optional leading minus, digits with optional
    // thousand separators in groups of three, an optional decimal part of at
    // most four digits, and a value money holds; a blank text or a lone
    // decimal separator is zero. `Texto` is the trimmed text without
    // thousand separators: it reads as exactly the value counted.
    struct TNumeroCelula {
        enum class TFalha { Nenhuma, Forma, Decimais, Limite };
        TFalha Falha = TFalha::Forma;
        bool Valido() const { return Falha == TFalha::Nenhuma; }
        bool Negativo = false;
        int DigitosInteiros = 0;  // leading zeros not counted
        QString Texto;
        QString Original;
        // Why the text is refused ("valor negativo \"-5\""); empty when it is
        // accepted. A cell the user types into (`digitavel`) also refuses what
        // typing cannot give: a sign and more than 13 integer digits.
        QString Recusa(bool digitavel) const;
        // Whether the text holds what typing cannot give.
        bool AlemDaDigitacao() const { return Negativo || DigitosInteiros > MaximoDigitosInteiros; }
    };
    static TNumeroCelula LeNumeroCelula(QStringView texto);
    // The same, keeping the text's own data where it can (no copy).
    static TNumeroCelula LeNumeroCelula(const QString &texto);

    // Fixed cells (the row and column headings) are never changed by the
    // user: every operation below refuses them as it refuses read-only cells.

    // The cell editor reports a new text. A read-only cell keeps its text;
    // a numeric cell refuses an integer part over 13 characters or more
    // decimals than the currency has (when that part changed), and then keeps
    // its last accepted text. An accepted text is stored and reported through
    // EditText. Returns whether it was accepted.
    bool SetEditText(int col, int row, const QString &texto);
    // The text a refused edit goes back to: the cell's last accepted text.
    QString LastCellText(int col, int row) const { return Cells(col, row); }

    // Whether a typed character may reach the cell editor.
    bool AceitaTecla(int col, int row, QChar tecla, const TEstadoEditor &editor) const;
    // Where Enter moves from a cell: down one row, or from the last row to
    // the first data row of the next column. False at the last column.
    bool ProximaCelulaEnter(int &col, int &row) const;
    // Empties a cell that is not read-only when editing is allowed (Del, Cut);
    // reports the change through EditText. Returns whether it emptied it.
    bool Esvazia(int col, int row);
    // Pastes a clipboard text into a cell. Returns whether it was pasted.
    // A numeric cell takes only a well-formed number, rounded to the currency
    // decimals; an integer part over 13 digits shows an error box. A text
    // cell being edited takes it at the editor's selection, up to 200
    // characters. One value copied with a trailing line break pastes as that
    // value.
    bool Cola(int col, int row, QString texto, const TEstadoEditor &editor = {});

signals:
    // An accepted change of a cell by the user (edit, delete, cut, paste).
    void EditText(int col, int row, const QString &texto);
    // A change of a cell's text, format, read-only or inhibited mark.
    void CellChanged(int col, int row);
    // Shape, many cells, or the looks of cells changed.
    void GridReset();

private:
    static void LeNumero(QStringView texto, TNumeroCelula &n);
    void Redimensiona(int colunas, int linhas);
    // Signal a change, or keep it for the end of the batch.
    void Alterada(int col, int row);
    void Reiniciada();
    int Indice(int col, int row) const { return row * FColunas + col; }

    int FColunas = 5;
    int FLinhas = 5;
    int FColunasFixas = 1;
    int FLinhasFixas = 1;
    int FLarguraPadrao = 64;
    bool FPermiteEdicao = true;
    std::vector<QString> FCelulas;
    std::vector<int> FLarguras;
    TCellsFormat FFormatos;
    TCellList FSomenteLeitura;
    TCellList FInibidas;
    QString FTextoVazio;
    int FLote = 0;
    bool FLoteAlterado = false;
};

// Holds a grid's batch of changes for as long as it lives.
class TLoteGrade {
public:
    explicit TLoteGrade(TVariantGrid &grade) : FGrade(grade) { FGrade.BeginUpdate(); }
    ~TLoteGrade() { FGrade.EndUpdate(); }
    TLoteGrade(const TLoteGrade &) = delete;
    TLoteGrade &operator=(const TLoteGrade &) = delete;

private:
    TVariantGrid &FGrade;
};
