#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QStyle>
#include <QTableView>
#include <functional>

class QLineEdit;
class TVariantGrid;

// The table model over a grid's data: every cell, fixed ones included.
class TModeloGrade : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TModeloGrade(TVariantGrid &grade, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    // The first fixed row shows as the horizontal header.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    TVariantGrid &Grade() const { return FGrade; }
    QColor ReadOnlyCellColor = QColor(0xD6, 0xD6, 0xD6);
    QColor ReadOnlyTextColor = QColor(Qt::black);

private:
    TVariantGrid &FGrade;
};

// The numeric grid on screen: shows a grid's data, edits it through the
// grid's rules (every keystroke is checked, a refused one restores the cell's
// text), copies, cuts, pastes and deletes from the keyboard and moves down on
// Enter. Fixed cells are never current: the cursor keys, Tab and clicks stop
// on the data cells. The fixed columns stay in place while the others scroll
// sideways under them.
class TVariantGridView : public QTableView {
    Q_OBJECT
public:
    // Fired before a cell is drawn: the owner may change its colours and font.
    using TGridColorEvent = std::function<void(int row, int col, QStyle::State estado, QColor &fundo,
                                               QColor &texto, QFont &fonte)>;

    explicit TVariantGridView(TVariantGrid &grade, QWidget *parent = nullptr);
    ~TVariantGridView() override;

    TVariantGrid &Grade() const { return FModelo->Grade(); }
    TModeloGrade &Modelo() const { return *FModelo; }

    bool AutoColumnWidth = true;
    bool AutoDrawFixedText = true;
    bool AutoDrawNonFixedText = true;
    TGridColorEvent OnGetCellColor;
    QColor ReadOnlyCellColor() const { return FModelo->ReadOnlyCellColor; }
    void SetReadOnlyCellColor(QColor cor);
    QColor ReadOnlyTextColor() const { return FModelo->ReadOnlyTextColor; }
    void SetReadOnlyTextColor(QColor cor);

    // Moves the current cell (a fixed cell gives the nearest data cell).
    void SelecionaCelula(int col, int row);
    int ColunaAtual() const { return currentIndex().column(); }
    int LinhaAtual() const { return currentIndex().row(); }
    // The open cell editor, nullptr when none.
    QLineEdit *Editor() const;
    // Widens the columns whose texts do not fit.
    void AjustaLarguras();
    // The view of the fixed columns laid over the left edge; nullptr when
    // the grid has no fixed column.
    QTableView *ColunasFixas() const;

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    friend class TDelegadoGrade;
    void EditorCriado(QLineEdit *editor, const QModelIndex &indice);
    void TextoEditado(const QString &texto);
    bool TeclaNoEditor(QKeyEvent *event);
    void AplicaLarguras();
    void AplicaCabecalho();
    void AjustaColuna(int col, int row);
    int LarguraTexto(int col, int row) const;
    void DesceComEnter();
    // The data cell nearest to a cell: inside the data columns and rows,
    // on a visible row and column; invalid when the grid has none.
    QModelIndex CelulaDeDados(int col, int row) const;
    bool CelulaFixa(const QModelIndex &indice) const;
    void CriaColunasFixas();
    void AplicaColunasFixas();
    void PosicionaColunasFixas();
    int LarguraColunasFixas() const;

    TModeloGrade *FModelo;
    QTableView *FFixas = nullptr;
    QPoint FCelulaAntes{-1, -1};
    QPointer<QLineEdit> FEditor;
    int FColEditor = -1;
    int FLinhaEditor = -1;
    QString FTextoOriginal;
};
