/*
 * Shows the unpaid commitments in a read-only table of three rows by five columns. The constructor
 * creates the cells and fixes the geometry, and Execute only writes texts into them, so it can run
 * again on the same panel. Mostra chains the whole path: calculate, build, fill, show.
 */
#include "files/ui/ControleRestosPagar.h"

#include "common/Funcoes.h"
#include "files/UClsRestosAPagar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

TfrmControleRestosPagar::TfrmControleRestosPagar(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Controle de Restos a Pagar"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    FValores = new QTableWidget(3, 5, this);
    // The first two titles lack their year until Execute writes it.
    FValores->setHorizontalHeaderLabels({QStringLiteral("RP (Exerc. )"), QStringLiteral("RP (Exerc. )"),
                                         QStringLiteral("RP cancelado"), QStringLiteral("RP pago"),
                                         QStringLiteral("RP (saldo atual)")});
    FValores->setVerticalHeaderLabels({QStringLiteral("Despesas Próprias Custeadas com Impostos e Transferências"),
                                       QStringLiteral("Despesas com o FUNDEB"), QStringLiteral("Total")});
    FValores->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FValores->setSelectionMode(QAbstractItemView::NoSelection);
    FValores->setFocusPolicy(Qt::NoFocus);
    FValores->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FValores->horizontalHeader()->setDefaultSectionSize(130);
    FValores->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FValores->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FValores->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) {
            // Each cell needs its item now: item() returns null for a cell never set, and both the
            // bold loop and Execute dereference it. The table takes ownership.
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            FValores->setItem(r, c, item);
        }
    QFont negrito = FValores->font();
    negrito.setBold(true);
    for (int c = 0; c < 5; ++c)
        FValores->item(2, c)->setFont(negrito);
    FValores->resizeColumnsToContents();
    // The fixed size is the headers, the cells and the frame on both sides, with 5 x 130 = 650
    // pixels for the columns. With the scroll bars off, anything beyond it would be cut off.
    const int largura = FValores->verticalHeader()->sizeHint().width() + 5 * 130 + 2 * FValores->frameWidth();
    const int altura = FValores->horizontalHeader()->sizeHint().height() +
        3 * FValores->verticalHeader()->defaultSectionSize() + 2 * FValores->frameWidth();
    // The columns must have the same 130 pixels that the width above was worked out with.
    for (int c = 0; c < 5; ++c)
        FValores->setColumnWidth(c, 130);
    FValores->setFixedSize(largura, altura);

    FObservacao = new QLabel(QStringLiteral("Obs.: Os Restos a Pagar referentes às Planilhas de Alimentação e "
                                            "Nutrição e dos lançamentos de Pensões e Aposentadorias não são "
                                            "considerados nos cálculos"),
                             this);
    FObservacao->setWordWrap(true);
    FObservacao->setFixedWidth(largura);

    FOk = new QPushButton(QStringLiteral("OK"), this);
    FOk->setDefault(true);
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(FOk);
    botoes->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FValores);
    layout->addWidget(FObservacao);
    layout->addLayout(botoes);
    // Keeps the dialog at the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmControleRestosPagar::Execute(int piAno, const TClsRestosAPagar &poRestosAPagar)
{
    // For 2023 the titles read 2022 and 2023.
    FValores->horizontalHeaderItem(0)->setText(QStringLiteral("RP (Exerc. %1)").arg(piAno - 1));
    FValores->horizontalHeaderItem(1)->setText(QStringLiteral("RP (Exerc. %1)").arg(piAno));
    // The order of the values in both arrays must match the column titles, since the loop below
    // pairs them by index.
    const std::array<TMoeda, 5> proprias = {
        poRestosAPagar.vfDespPropriasExercAnt(), poRestosAPagar.vfDespPropriasExercAtual(),
        poRestosAPagar.vfDespPropriasCanc(), poRestosAPagar.vfDespPropriasPago(),
        poRestosAPagar.vfDespPropriasSaldoAtual()};
    const std::array<TMoeda, 5> fundeb = {
        poRestosAPagar.vfDespFundebExercAnt(), poRestosAPagar.vfDespFundebExercAtual(),
        poRestosAPagar.vfDespFundebCanc(), poRestosAPagar.vfDespFundebPago(), poRestosAPagar.vfDespFundebSaldoAtual()};
    for (int c = 0; c < 5; ++c) {
        FValores->item(0, c)->setText(FormataValor(proprias[c]));
        FValores->item(1, c)->setText(FormataValor(fundeb[c]));
        // The total is added as money, before formatting. It also balances across: own resources
        // 100 + 50 - 20 - 30 = 100 and FUNDEB 10 + 5 - 0 - 5 = 10 give 110 + 55 - 20 - 35 = 110.
        FValores->item(2, c)->setText(FormataValor(proprias[c] + fundeb[c]));
    }
}

// The amounts are those of the moment of the call; the modal panel does not refresh them while it
// is open.
void TfrmControleRestosPagar::Mostra(TArvore *Arvore, TControleCriticas *ControleCriticas, int Ano, QWidget *parent)
{
    const TClsRestosAPagar restos(Arvore, ControleCriticas);
    TfrmControleRestosPagar painel(parent);
    painel.Execute(Ano, restos);
    painel.exec();
}

void TfrmControleRestosPagar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centres the panel on the top-level window that holds the parent: a window centre of (960,
    // 540) and a panel of 800 x 200 give (561, 441), as the panel's own centre is (399, 99).
    // Without a parent the default placement stays.
    if (QWidget *dono = parentWidget())
        move(dono->window()->frameGeometry().center() - rect().center());
}
