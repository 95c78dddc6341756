/*
 * Shows a TVariantGrid in a table view and sends the user's keys, pastes and edits back to it.
 * TModeloGrade answers Qt's questions straight from the grid and turns the grid's signals into
 * model signals, TDelegadoGrade draws the cells and opens the line editor, and TVariantGridView
 * handles keys, the current cell, column widths and a second table laid over the left edge for the
 * fixed columns. Accepted edits enter the grid as they are typed, so closing the editor writes
 * nothing and Esc has to restore the old text. With fixed rows, row 0 becomes the header and is
 * hidden as a row. The grid is held by reference and must outlive its use here.
 */
#include "common/ui/VariantGridView.h"

#include "common/Funcoes.h"
#include "common/VariantGrid.h"
#include "common/ui/Protecao.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

// The grid speaks in (col, row) and Qt in (row, col), so the order is swapped here. Row 0 also
// feeds the header, so a change there is announced twice.
TModeloGrade::TModeloGrade(TVariantGrid &grade, QObject *parent) : QAbstractTableModel(parent), FGrade(grade)
{
    connect(&grade, &TVariantGrid::CellChanged, this, [this](int col, int row) {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i);
        if (row == 0)
            emit headerDataChanged(Qt::Horizontal, col, col);
    });
    // Both halves of the reset are sent together when the grid reports it; the view uses the first
    // half to note its current cell.
    connect(&grade, &TVariantGrid::GridReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
}


int TModeloGrade::rowCount(const QModelIndex &parent) const
{
    // A table has no tree below its cells, so a valid parent has no rows.
    return parent.isValid() ? 0 : FGrade.RowCount();
}

int TModeloGrade::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FGrade.ColCount();
}

QVariant TModeloGrade::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int col = index.column(), row = index.row();
    // Being fixed is tested before being read-only: a fixed cell takes the button colour even if
    // the grid also calls it read-only.
    const bool fixa = FGrade.IsFixed(col, row);
    switch (role) {
    case Qt::DisplayRole:
        return FGrade.DisplayText(col, row);
    case Qt::EditRole:
        return FGrade.Cells(col, row);
    case Qt::TextAlignmentRole:
        // The alignment travels as an int, and createEditor converts it back so that the editor
        // lines up with the cell.
        return int((FGrade.IsNumeric(col, row) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (fixa)
            return QApplication::palette().color(QPalette::Button);
        if (FGrade.IsReadOnly(col, row))
            return ReadOnlyCellColor;
        // An empty answer leaves the brush unset, which is how the delegate's paint tells an
        // ordinary cell from one with colours of its own.
        return {};
    case Qt::ForegroundRole:
        if (!fixa && FGrade.IsReadOnly(col, row))
            return ReadOnlyTextColor;
        return {};
    default:
        return {};
    }
}

bool TModeloGrade::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // No dataChanged is emitted here; that is left to the CellChanged handler in the constructor.
    return FGrade.SetEditText(index.column(), index.row(), value.toString());
}

QVariant TModeloGrade::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only row 0 feeds the header. Further fixed rows stay in the table as ordinary rows with
    // fixed cells.
    if (orientation == Qt::Horizontal && FGrade.FixedRows() > 0) {
        if (role == Qt::DisplayRole)
            return FGrade.Cells(section, 0);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TModeloGrade::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int col = index.column(), row = index.row();
    // A fixed cell is enabled, so it is not drawn greyed out, but it can be neither selected nor
    // edited.
    if (FGrade.IsFixed(col, row))
        return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (FGrade.EditingAllowed() && !FGrade.IsReadOnly(col, row))
        f |= Qt::ItemIsEditable;
    return f;
}

// Draws the cells and opens the line editor of the view.
class TDelegadoGrade : public QStyledItemDelegate {
public:
    // The view is the parent and deletes the delegate, so the reference holds for the delegate's
    // life.
    explicit TDelegadoGrade(TVariantGridView &vista) : QStyledItemDelegate(&vista), FVista(vista) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &indice) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        // The line editor's own menu has a paste entry that would not go through TeclaNoEditor.
        editor->setContextMenuPolicy(Qt::NoContextMenu);
        editor->setAlignment(Qt::Alignment(indice.data(Qt::TextAlignmentRole).toInt()));
        // Registers the editor before Qt fills it or sends it a key; eventFilter compares against
        // the pointer set there.
        FVista.EditorCriado(editor, indice);
        return editor;
    }

    // Qt calls this again when the cell's data changes under an open editor. Filling only an empty
    // editor keeps the user's text and cursor in place while the keystrokes are reaching the grid.
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override
    {
        if (auto *e = qobject_cast<QLineEdit *>(editor))
            if (e->text().isEmpty())
                e->setText(indice.data(Qt::EditRole).toString());
    }

    // every keystroke already reached the grid
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}

    // The view's key rules come before the delegate's own Enter and Esc.
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress && objeto == FVista.FEditor) {
            // If the key handler throws, this stays false and the key goes on to the delegate's
            // normal handling.
            bool consumida = false;
            Protege([&] { consumida = FVista.TeclaNoEditor(static_cast<QKeyEvent *>(evento)); });
            if (consumida)
                return true;
        }
        return QStyledItemDelegate::eventFilter(objeto, evento);
    }

    // A cell in colours of its own (the owner's, or read-only) keeps them
    // when it is current: a frame in the highlight colour marks it instead.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &indice) const override
    {
        QStyleOptionViewItem opcao = option;
        initStyleOption(&opcao, indice);
        const bool selecionada = opcao.state & QStyle::State_Selected;
        // The text colour is compared with the option as it came in, so a change by the model or
        // by the owner's callback counts as a colour of its own.
        const bool corPropria = opcao.backgroundBrush.style() != Qt::NoBrush
                                || opcao.palette.color(QPalette::Text) != option.palette.color(QPalette::Text);
        // Without the selected state the style does not paint its highlight over the cell's own
        // colours.
        if (selecionada && corPropria)
            opcao.state &= ~QStyle::State_Selected;
        const QWidget *widget = opcao.widget;
        QStyle *estilo = widget ? widget->style() : QApplication::style();
        estilo->drawControl(QStyle::CE_ItemViewItem, &opcao, painter, widget);
        if (selecionada && corPropria) {
            painter->save();
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
            painter->setBrush(Qt::NoBrush);
            // The pen is 2 wide and centred on its line, so the inset of 1 keeps the frame inside
            // the cell. In a cell 100 wide the left line runs at 1 and covers 0 to 2, the right
            // one at 99 covers 98 to 100.
            painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
            painter->restore();
        }
    }

    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        const TVariantGrid &g = FVista.Grade();
        const int col = indice.column(), row = indice.row();
        const bool fixa = g.IsFixed(col, row);
        // Clears just the text; background and frame are still drawn, so an owner can paint its
        // own text there.
        if (fixa ? !FVista.AutoDrawFixedText : !FVista.AutoDrawNonFixedText)
            opcao->text.clear();
        if (FVista.OnGetCellColor) {
            // The callback needs a real colour to start from, so an unset brush is passed as the
            // palette's base colour.
            QColor fundo = opcao->backgroundBrush.style() == Qt::NoBrush
                               ? opcao->palette.color(QPalette::Base)
                               : opcao->backgroundBrush.color();
            QColor texto = opcao->palette.color(QPalette::Text);
            const QColor fundoAntes = fundo, textoAntes = texto;
            // This callback takes the row before the column, unlike the grid's own methods.
            FVista.OnGetCellColor(row, col, opcao->state, fundo, texto, opcao->font);
            // Colours are written back only when the callback changed them. Storing the base
            // colour regardless would make each cell look coloured by its owner, and paint would
            // then frame the current cell instead of highlighting it.
            if (fundo != fundoAntes)
                opcao->backgroundBrush = fundo;
            if (texto != textoAntes)
                opcao->palette.setColor(QPalette::Text, texto);
        }
    }

private:
    TVariantGridView &FVista;
};

TVariantGridView::TVariantGridView(TVariantGrid &grade, QWidget *parent)
    : QTableView(parent), FModelo(new TModeloGrade(grade, this))
{
    // Setting the model also creates the selection model, so this has to come before
    // CriaColunasFixas, which shares both with the second table.
    setModel(FModelo);
    setItemDelegate(new TDelegadoGrade(*this));
    // the first fixed row is the header, so it stays in view while the rows scroll
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(19);
    verticalHeader()->setMinimumSectionSize(10);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    // Tab in the table itself moves on to the next control. Tab in an open editor still goes from
    // cell to cell, because closing the editor asks moveCursor for the next one.
    setTabKeyNavigation(false);
    // the data columns slide under the fixed ones
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int largura) {
        // Stores the new width in the grid and copies it to the fixed table. The two headers
        // report to each other, and the comparison of widths stops the echo.
        Grade().SetColWidth(col, largura);
        if (FFixas && col < Grade().FixedCols() && FFixas->columnWidth(col) != largura)
            FFixas->setColumnWidth(col, largura);
        PosicionaColunasFixas();
    });
    CriaColunasFixas();
    // a reshaped grid keeps a current data cell near the one before
    connect(FModelo, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The reset clears the current index, so the position is kept as plain numbers. Without a
        // current cell both are -1, which the handler below skips.
        FCelulaAntes = QPoint(currentIndex().column(), currentIndex().row());
    });
    // The model connected to this signal first, in its constructor, and Qt calls slots in the
    // order of connection. So the model is already reset, with the new row and column counts, when
    // this runs.
    connect(&grade, &TVariantGrid::GridReset, this, [this] {
        // The order matters: first the grid's widths, then the header row, then the widening to
        // fit the text, and last the fixed table, which copies the final widths and hidden rows.
        AplicaLarguras();
        AplicaCabecalho();
        AjustaLarguras();
        AplicaColunasFixas();
        // After a reset with no current cell the old position is brought into the new grid: with
        // column 5 current and only columns 0 to 3 left, column 3 is chosen. The other branch
        // moves off a cell that has become fixed.
        if (!currentIndex().isValid() && FCelulaAntes.x() >= 0 && FCelulaAntes.y() >= 0)
            setCurrentIndex(CelulaDeDados(FCelulaAntes.x(), FCelulaAntes.y()));
        else if (CelulaFixa(currentIndex()))
            setCurrentIndex(CelulaDeDados(currentIndex().column(), currentIndex().row()));
    });
    connect(&grade, &TVariantGrid::CellChanged, this, [this](int col, int row) { AjustaColuna(col, row); });
    AplicaLarguras();
    AplicaCabecalho();
    AjustaLarguras();
    AplicaColunasFixas();
    // Starts on the first data cell; a grid with nothing but fixed cells keeps no current cell.
    if (grade.ColCount() > grade.FixedCols() && grade.RowCount() > grade.FixedRows())
        SelecionaCelula(grade.FixedCols(), grade.FixedRows());
}

TVariantGridView::~TVariantGridView() = default;

void TVariantGridView::SetReadOnlyCellColor(QColor cor)
{
    // The model reads this colour each time a cell is drawn, so a repaint is enough and no change
    // signal is needed.
    FModelo->ReadOnlyCellColor = cor;
    viewport()->update();
}

void TVariantGridView::SetReadOnlyTextColor(QColor cor)
{
    FModelo->ReadOnlyTextColor = cor;
    viewport()->update();
}

QLineEdit *TVariantGridView::Editor() const
{
    return FEditor;
}

void TVariantGridView::SelecionaCelula(int col, int row)
{
    setCurrentIndex(CelulaDeDados(col, row));
}

bool TVariantGridView::CelulaFixa(const QModelIndex &indice) const
{
    // An invalid index, such as a point outside the cells, is not fixed, so clicks there keep
    // their normal handling.
    return indice.isValid() && Grade().IsFixed(indice.column(), indice.row());
}

// Turns any position into that of a visible data cell, or an invalid index when there is none.
// Callers that set the current cell go through here, which keeps it off fixed and hidden cells.
QModelIndex TVariantGridView::CelulaDeDados(int col, int row) const
{
    const TVariantGrid &g = Grade();
    // This test has to come before the clamps, which need a lower limit no greater than the upper
    // one.
    if (g.ColCount() <= g.FixedCols() || g.RowCount() <= g.FixedRows())
        return {};
    col = std::clamp(col, g.FixedCols(), g.ColCount() - 1);
    row = std::clamp(row, g.FixedRows(), g.RowCount() - 1);
    // the nearest shown column and row, rightwards and downwards first
    auto proxima = [](int inicio, int minimo, int fim, auto oculta) {
        for (int i = inicio; i < fim; ++i)
            if (!oculta(i))
                return i;
        // Going back starts just before the first position tried. With data columns 1 to 5 and 4
        // and 5 hidden, a start at 4 tries 4 and 5, then finds 3.
        for (int i = inicio - 1; i >= minimo; --i)
            if (!oculta(i))
                return i;
        return -1;
    };
    col = proxima(col, g.FixedCols(), g.ColCount(), [this](int c) { return isColumnHidden(c); });
    row = proxima(row, g.FixedRows(), g.RowCount(), [this](int r) { return isRowHidden(r); });
    if (col < 0 || row < 0)
        return {};
    return FModelo->index(row, col);
}

QModelIndex TVariantGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const TVariantGrid &g = Grade();
    const QModelIndex atual = currentIndex();
    if (!atual.isValid() || CelulaFixa(atual))
        return CelulaDeDados(g.FixedCols(), g.FixedRows());
    if (cursorAction == MoveNext || cursorAction == MovePrevious) {
        // Tab and Shift+Tab go round the data cells only: past the row's
        // last data cell to the next row's first, and back
        const int passo = cursorAction == MoveNext ? 1 : -1;
        const int colunas = g.ColCount() - g.FixedCols(), linhas = g.RowCount() - g.FixedRows();
        // Numbers the data cells row by row from 0. With one fixed row, one fixed column, three
        // data columns and two data rows, the cell at column 3, row 1 is number 2; the next is 3,
        // which is column 1, row 2.
        int posicao = (atual.row() - g.FixedRows()) * colunas + (atual.column() - g.FixedCols());
        for (int i = 0; i < colunas * linhas; ++i) {
            // Adding the total before taking the remainder keeps it from going negative: back from
            // 0 among 6 cells gives (0 - 1 + 6) % 6 = 5. The loop tries each cell at most once, so
            // a grid with all cells hidden still ends.
            posicao = (posicao + passo + colunas * linhas) % (colunas * linhas);
            const int col = g.FixedCols() + posicao % colunas, row = g.FixedRows() + posicao / colunas;
            if (!isColumnHidden(col) && !isRowHidden(row))
                return FModelo->index(row, col);
        }
        return atual;
    }
    const QModelIndex destino = QTableView::moveCursor(cursorAction, modifiers);
    if (!destino.isValid() || !CelulaFixa(destino))
        return destino;
    // Home, Left, Up and the like stop at the first data column or row
    const int col = destino.column() < g.FixedCols() ? g.FixedCols() : destino.column();
    const int row = destino.row() < g.FixedRows() ? g.FixedRows() : destino.row();
    // With one fixed column, Left from column 1 lands on fixed column 0 and is brought back to 1,
    // so the current cell does not move.
    const QModelIndex dados = CelulaDeDados(col, row);
    // Staying put is the fallback when no data cell is visible.
    return dados.isValid() ? dados : atual;
}

void TVariantGridView::mousePressEvent(QMouseEvent *event)
{
    // a click on a fixed cell changes nothing
    if (CelulaFixa(indexAt(event->position().toPoint()))) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TVariantGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (CelulaFixa(indexAt(event->position().toPoint()))) {
        // Taking the event here also keeps the base class from emitting doubleClicked for a fixed
        // cell.
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void TVariantGridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // The base class counts the whole viewport as visible and knows nothing of the table lying
    // over its left edge, so its result is corrected below.
    QTableView::scrollTo(index, hint);
    // a data cell must not end up under the fixed columns
    if (!FFixas || !FFixas->isVisible() || !index.isValid() || index.column() < Grade().FixedCols())
        return;
    // With fixed columns 60 wide and the cell's left edge at 45, 15 pixels are covered and the bar
    // goes back by 15. This relies on the per-pixel scroll mode set in the constructor, where the
    // bar's value is in pixels.
    const int escondido = LarguraColunasFixas() - visualRect(index).left();
    if (escondido > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - escondido);
}

QTableView *TVariantGridView::ColunasFixas() const
{
    // The second table exists even when the grid has no fixed columns; it is then hidden and
    // callers get null.
    return FFixas && Grade().FixedCols() > 0 ? FFixas : nullptr;
}

// Builds a second table over this one that shows the same rows but not the data columns. It shares
// the model, delegate and selection, so text, colours and selection agree without copying.
void TVariantGridView::CriaColunasFixas()
{
    FFixas = new QTableView(this);
    FFixas->setObjectName(QStringLiteral("ColunasFixas"));
    FFixas->setModel(FModelo);
    FFixas->setItemDelegate(itemDelegate());
    // A selection model belongs to one model, so the same model must already be set on the second
    // table.
    FFixas->setSelectionModel(selectionModel());
    FFixas->setFocusPolicy(Qt::NoFocus);
    FFixas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FFixas->setFrameShape(QFrame::NoFrame);
    FFixas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFixas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFixas->verticalHeader()->hide();
    FFixas->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    FFixas->verticalHeader()->setMinimumSectionSize(verticalHeader()->minimumSectionSize());
    FFixas->horizontalHeader()->setSectionsClickable(false);
    FFixas->horizontalHeader()->setHighlightSections(false);
    // Both tables need the same mode, since their scroll bars pass raw values to each other.
    FFixas->setVerticalScrollMode(verticalScrollMode());
    FFixas->viewport()->installEventFilter(this);
    // Puts the fixed table in front of this view's viewport, so the data columns pass beneath it.
    viewport()->stackUnder(FFixas);
    // both scroll together up and down; widths and heights follow each other
    connect(FFixas->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    // The two links form a circle that ends by itself: a scroll bar given the value it already has
    // emits nothing.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, FFixas->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(FFixas->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int largura) {
        // The main table holds the width that counts; its own resize handler then stores it in the
        // grid.
        if (col < Grade().FixedCols() && columnWidth(col) != largura)
            setColumnWidth(col, largura);
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int altura) {
        FFixas->setRowHeight(row, altura);
    });
}

void TVariantGridView::AplicaColunasFixas()
{
    const TVariantGrid &g = Grade();
    FFixas->horizontalHeader()->setVisible(!horizontalHeader()->isHidden());
    {
        // Hiding a column reports a resize to width 0. Unblocked, that would reach the handler in
        // CriaColunasFixas and shrink the same column in the main table.
        const QSignalBlocker bloqueio(FFixas->horizontalHeader());
        for (int c = 0; c < g.ColCount(); ++c) {
            FFixas->setColumnHidden(c, c >= g.FixedCols() || isColumnHidden(c));
            if (c < g.FixedCols())
                FFixas->setColumnWidth(c, columnWidth(c));
        }
    }
    for (int r = 0; r < g.RowCount(); ++r) {
        // Rows must match in both visibility and height, or the fixed cells would drift away from
        // their data rows.
        FFixas->setRowHidden(r, isRowHidden(r));
        FFixas->setRowHeight(r, rowHeight(r));
    }
    FFixas->setVisible(g.FixedCols() > 0);
    PosicionaColunasFixas();
}

int TVariantGridView::LarguraColunasFixas() const
{
    int largura = 0;
    // Both limits are needed, as the grid may have fewer columns than its count of fixed ones.
    for (int c = 0; c < Grade().FixedCols() && c < Grade().ColCount(); ++c)
        if (!isColumnHidden(c))
            largura += columnWidth(c);
    return largura;
}

void TVariantGridView::PosicionaColunasFixas()
{
    // Qt can lay out the view before the constructor has built the second table.
    if (!FFixas)
        return;
    const int esquerda = frameWidth() + (verticalHeader()->isHidden() ? 0 : verticalHeader()->width());
    const int cabecalho = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    // The second table draws its own header, so it starts at the top of the frame and its height
    // includes the header's. Its width stops at the viewport's, so wide fixed columns do not cover
    // the scroll bar.
    FFixas->setGeometry(esquerda, frameWidth(), std::min(LarguraColunasFixas(), viewport()->width()),
                        viewport()->height() + cabecalho);
    // A new size can change the scroll range of the fixed table, so its position is taken again
    // from this view.
    FFixas->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void TVariantGridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    PosicionaColunasFixas();
}

void TVariantGridView::updateGeometries()
{
    QTableView::updateGeometries();
    // Qt also calls this when headers or scroll bars change without a resize of the view.
    PosicionaColunasFixas();
}

bool TVariantGridView::eventFilter(QObject *objeto, QEvent *evento)
{
    // the fixed columns take no click: their cells never become current
    if (FFixas && objeto == FFixas->viewport()) {
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // Returning true ends the event here. Wheel events are not listed, so scrolling over
            // the fixed columns still works through the linked scroll bars.
            return true;
        default:
            break;
        }
    }
    return QTableView::eventFilter(objeto, evento);
}

void TVariantGridView::AplicaCabecalho()
{
    const bool cabecalho = Grade().FixedRows() > 0;
    horizontalHeader()->setVisible(cabecalho);
    // Sets each row anew, so the old header row reappears when a reset takes the fixed rows away.
    // Any other hidden row is shown again as well.
    for (int r = 0; r < Grade().RowCount(); ++r)
        setRowHidden(r, cabecalho && r == 0);
}

void TVariantGridView::AplicaLarguras()
{
    // These widths come from the grid. With the header's signals blocked they are not written back
    // to it, and the fixed table gets them later from AplicaColunasFixas.
    const QSignalBlocker bloqueio(horizontalHeader());
    for (int c = 0; c < Grade().ColCount(); ++c)
        setColumnWidth(c, Grade().ColWidth(c));
}

// Width needed for the displayed text plus margins. A 50 pixel text with a style margin of 2 needs
// 50 + 4 + 4 = 58 in a data cell and 62 in a fixed one.
int TVariantGridView::LarguraTexto(int col, int row) const
{
    const int extra = Grade().IsFixed(col, row) ? 8 : 4;
    return fontMetrics().horizontalAdvance(Grade().DisplayText(col, row)) + extra
           + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this);
}

void TVariantGridView::AjustaColuna(int col, int row)
{
    if (!AutoColumnWidth)
        return;
    const int largura = LarguraTexto(col, row);
    // Columns grow to fit but do not shrink with a shorter text. The resize is reported, so the
    // new width also reaches the grid and the fixed table.
    if (largura > columnWidth(col))
        setColumnWidth(col, largura);
}

void TVariantGridView::AjustaLarguras()
{
    if (!AutoColumnWidth)
        return;
    const TVariantGrid &g = Grade();
    for (int c = 0; c < g.ColCount(); ++c) {
        // Collects the widest text first, so a column is resized at most once however many rows it
        // has.
        int maior = columnWidth(c);
        for (int r = 0; r < g.RowCount(); ++r)
            maior = std::max(maior, LarguraTexto(c, r));
        if (maior > columnWidth(c))
            setColumnWidth(c, maior);
    }
}

void TVariantGridView::EditorCriado(QLineEdit *editor, const QModelIndex &indice)
{
    FEditor = editor;
    FColEditor = indice.column();
    FLinhaEditor = indice.row();
    // Since typing changes the cell itself, this copy is what Esc goes back to.
    FTextoOriginal = Grade().Cells(FColEditor, FLinhaEditor);
    // textEdited is not sent for setText, so the corrections made in TextoEditado do not call it
    // again.
    connect(editor, &QLineEdit::textEdited, this, Protegido([this](const QString &t) { TextoEditado(t); }));
}

namespace {
// Whether an editor text holds only what the keyboard may type into the cell:
// digits and one decimal separator in a numeric cell, at most 200 characters
// (or no more than the cell had) in a text cell. Drops and input methods
// reach the editor without a key press.
bool TextoDigitavel(const TVariantGrid &g, int col, int row, const QString &texto)
{
    // The second condition lets a text that is already over the limit be edited as long as it does
    // not grow.
    if (!g.IsNumeric(col, row))
        return texto.size() <= TVariantGrid::MaximoCaracteresTexto || texto.size() <= g.Cells(col, row).size();
    const QChar decimal = FormatoNumerico().SeparadorDecimal;
    int separadores = 0;
    for (QChar c : texto) {
        if (c == decimal)
            ++separadores;
        else if (c < u'0' || c > u'9')
            return false;
    }
    // With a comma as separator \"12,5\" and an empty text pass, while \"1,2,3\" and \"-4\" do
    // not.
    return separadores <= 1;
}
}  // namespace

// Runs after the line editor has already changed its text. The grid either takes the text, perhaps
// altering it, or the editor is set back to what the grid holds.
void TVariantGridView::TextoEditado(const QString &texto)
{
    if (!FEditor)
        return;
    if (TextoDigitavel(Grade(), FColEditor, FLinhaEditor, texto)
        && Grade().SetEditText(FColEditor, FLinhaEditor, texto)) {
        // the owner may have put the cell back (an inhibited cell)
        const QString agora = Grade().Cells(FColEditor, FLinhaEditor);
        // The editor is tested again because it can be closed while the grid handles the change.
        if (FEditor && agora != texto) {
            FEditor->setText(agora);
            FEditor->setCursorPosition(int(agora.size()));
        }
        return;
    }
    // refused: the cell's last accepted text comes back
    const int posicao = FEditor->cursorPosition();
    const QString volta = Grade().LastCellText(FColEditor, FLinhaEditor);
    FEditor->setText(volta);
    // Steps back over the refused character: an x typed after \"12\" leaves the cursor at 3, and
    // it returns to 2. The clamp covers a restored text that is shorter.
    FEditor->setCursorPosition(std::clamp(posicao - 1, 0, int(volta.size())));
}

void TVariantGridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Cleared before the base call, because with a hint to edit the next cell the base class may
    // open a new editor inside it. Clearing afterwards would lose the new pointer.
    if (editor == FEditor)
        FEditor = nullptr;
    QTableView::closeEditor(editor, hint);
}

void TVariantGridView::DesceComEnter()
{
    int col = currentIndex().column(), row = currentIndex().row();
    // The grid decides which cell follows and updates `col` and `row`; when it finds none, the
    // current cell stays.
    if (Grade().ProximaCelulaEnter(col, row))
        SelecionaCelula(col, row);
}

// Returns true when the key is dealt with and the line editor must not see it, false to let it
// through.
bool TVariantGridView::TeclaNoEditor(QKeyEvent *event)
{
    TVariantGrid &g = Grade();
    const int col = FColEditor, row = FLinhaEditor;
    TEstadoEditor estado;
    estado.Editando = true;
    estado.Texto = FEditor->text();
    // selectionStart gives -1 without a selection, so the cursor position stands in for it.
    estado.InicioSelecao = FEditor->hasSelectedText() ? FEditor->selectionStart() : FEditor->cursorPosition();
    estado.TamanhoSelecao = int(FEditor->selectedText().size());

    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget *e = FEditor;
        // The editor is closed first, so that the current cell moves with no edit open.
        closeEditor(e, QAbstractItemDelegate::NoHint);
        DesceComEnter();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        // An unchanged cell is not written again, so a plain Esc causes no change in the grid.
        if (g.Cells(col, row) != FTextoOriginal)
            g.SetEditText(col, row, FTextoOriginal);
        QWidget *e = FEditor;
        closeEditor(e, QAbstractItemDelegate::NoHint);
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        // The grid does the paste and the editor then takes the cell's resulting text. The key is
        // consumed even when the grid refuses, so the line editor's own paste does not run.
        if (g.Cola(col, row, QApplication::clipboard()->text(), estado)) {
            FEditor->setText(g.Cells(col, row));
            FEditor->setCursorPosition(FEditor->text().size());
        }
        return true;
    }
    // The line editor does these itself; text removed by a cut reaches the grid through
    // textEdited.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut))
        return false;
    QString texto = event->text();
    if (event->key() == Qt::Key_Period && (event->modifiers() & Qt::KeypadModifier)
        && g.IsNumeric(col, row)) {
        // In a numeric cell the keypad's decimal key gives the program's separator, whatever
        // character the keyboard sends.
        texto = FormatoNumerico().SeparadorDecimal;
        if (g.AceitaTecla(col, row, texto.at(0), estado)) {
            FEditor->insert(texto);
            TextoEditado(FEditor->text());
        }
        return true;
    }
    // Arrows, Backspace, Tab and control combinations carry no printable text and go on to the
    // editor.
    if (texto.isEmpty() || !texto.at(0).isPrint())
        return false;
    // A character the grid refuses is consumed here, so it never appears in the editor.
    return !g.AceitaTecla(col, row, texto.at(0), estado);
}

void TVariantGridView::keyPressEvent(QKeyEvent *event)
{
    Protege([&] {
        TVariantGrid &g = Grade();
        const QModelIndex atual = currentIndex();
        // Without a current cell both are -1, so the uses below sit behind atual.isValid().
        const int col = atual.column(), row = atual.row();
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
            // Enter belongs to the grid: it moves down and never reaches a
            // dialog's default button
            event->accept();
            if (atual.isValid())
                DesceComEnter();
            return;
        }
        if (atual.isValid() && state() != EditingState) {
            // The keypad flag is dropped so that Delete on the keypad also empties the cell.
            const Qt::KeyboardModifiers modificadores = event->modifiers() & ~Qt::KeypadModifier;
            if (event->key() == Qt::Key_Delete && modificadores == Qt::NoModifier) {
                g.Esvazia(col, row);
                return;
            }
            if (event->key() == Qt::Key_Period && (event->modifiers() & Qt::KeypadModifier)
                && g.IsNumeric(col, row)) {
                // the keypad's decimal key types the program's decimal separator
                QKeyEvent separador(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier,
                                    QString(FormatoNumerico().SeparadorDecimal));
                // The empty state tells the grid that no editor is open. The base class then
                // treats the made-up key like a typed one: it opens the editor and passes the key
                // on.
                if (g.AceitaTecla(col, row, FormatoNumerico().SeparadorDecimal, {}))
                    QTableView::keyPressEvent(&separador);
                return;
            }
            if (event->matches(QKeySequence::Copy)) {
                // Copies the cell's content, which may differ from the formatted text on screen.
                QApplication::clipboard()->setText(g.Cells(col, row));
                return;
            }
            if (event->matches(QKeySequence::Cut)) {
                // The clipboard is filled first, since emptying the cell would lose the text.
                QApplication::clipboard()->setText(g.Cells(col, row));
                g.Esvazia(col, row);
                return;
            }
            if (event->matches(QKeySequence::Paste)) {
                g.Cola(col, row, QApplication::clipboard()->text());
                return;
            }
            const QString texto = event->text();
            // A refused character stops here; passed on, it would open an editor through
            // AnyKeyPressed.
            if (!texto.isEmpty() && texto.at(0).isPrint() && !g.AceitaTecla(col, row, texto.at(0), {}))
                return;
        }
        // What is left goes to Qt: movement keys come back through moveCursor, and an accepted
        // character opens the editor.
        QTableView::keyPressEvent(event);
    });
}
