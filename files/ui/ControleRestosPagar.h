#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class TArvore;
class TClsRestosAPagar;
class TControleCriticas;

// The unpaid-commitments panel: own-resource and FUNDEB rows, their total,
// by the previous year's and this year's commitments, cancelled, paid and
// current balance.
class TfrmControleRestosPagar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmControleRestosPagar(QWidget *parent = nullptr);

    // Fills the table for the year; the caller shows the panel.
    void Execute(int piAno, const TClsRestosAPagar &poRestosAPagar);

    // The menu action: the calculator over the tree, the panel shown modally.
    static void Mostra(TArvore *Arvore, TControleCriticas *ControleCriticas, int Ano, QWidget *parent);

    QTableWidget *grdValores() const { return FValores; }
    QLabel *lblObservacao() const { return FObservacao; }
    QPushButton *btnOk() const { return FOk; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTableWidget *FValores = nullptr;
    QLabel *FObservacao = nullptr;
    QPushButton *FOk = nullptr;
};
