/*
 * Stacks a title and one group box per table in a scrolling body, each box holding a view over a
 * table that belongs to FTabelas. The constructor makes the widgets once, and Atualiza then sets
 * what depends on the data: title, visibility and heights. CriaVisaoPasta, at the end, picks the
 * kind of view for a folder.
 */
#include "model/ui/frmPastaInfComp.h"

#include "common/VariantGrid.h"
#include "common/ui/VariantGridView.h"
#include "model/cPasta.h"
#include "model/cTabelasInfComp.h"
#include "model/ui/Vinculos.h"
#include "model/ui/frmPastaPlanilha.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

TfrmPastaInfComp::TfrmPastaInfComp(TTabelasInfComp &Tabelas, QWidget *parent) : QWidget(parent), FTabelas(Tabelas)
{
    setObjectName(QStringLiteral("frmPastaInfComp"));
    QVBoxLayout *v = CorpoRolavel(this);
    QWidget *corpo = v->parentWidget();
    FTitulo = new QLabel(corpo);
    FTitulo->setObjectName(QStringLiteral("panTitulo"));
    QFont f = font();
    f.setBold(true);
    f.setPointSize(14);
    FTitulo->setFont(f);
    FTitulo->setFrameShape(QFrame::StyledPanel);
    FTitulo->setMargin(4);
    v->addWidget(FTitulo);
    // FGrupos and FVistas have six places, so NumeroTabelas must not exceed six. Object names
    // count from 1: table 0 is stgPlan1.
    for (int i = 0; i < TTabelasInfComp::NumeroTabelas; ++i) {
        auto *grupo = new QGroupBox(Tabelas.TituloGrupo(i), corpo);
        grupo->setObjectName(QStringLiteral("grbTabela%1").arg(i + 1));
        auto *vg = new QVBoxLayout(grupo);
        TVariantGrid &g = *Tabelas.Tabela(i);
        auto *vista = new TVariantGridView(g, grupo);
        vista->setObjectName(QStringLiteral("stgPlan%1").arg(i + 1));
        vista->verticalHeader()->setDefaultSectionSize(TTabelasInfComp::AlturaLinha);
        // No scroll bars are needed, as Atualiza makes each view as tall as its rows and the outer
        // body scrolls.
        vista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        vista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Plain cells (neither fixed, selected nor focused) in bold.
        vista->OnGetCellColor = [&g](int row, int col, QStyle::State estado, QColor &, QColor &, QFont &fonte) {
            // The callback receives row then column, while IsFixed takes column then row.
            if (!g.IsFixed(col, row) && !(estado & (QStyle::State_Selected | QStyle::State_HasFocus)))
                fonte.setBold(true);
        };
        // Only the grid being typed into shows its cursor.
        vista->clearSelection();
        vg->addWidget(vista);
        v->addWidget(grupo);
        FGrupos[std::size_t(i)] = grupo;
        FVistas[std::size_t(i)] = vista;
        // A reset of one grid refreshes the whole form, title included.
        connect(&g, &TVariantGrid::GridReset, this, [this] { Atualiza(); });
    }
    v->addStretch(1);
    Atualiza();
}

void TfrmPastaInfComp::Atualiza()
{
    FTitulo->setText(FTabelas.Titulo());
    for (int i = 0; i < TTabelasInfComp::NumeroTabelas; ++i) {
        QGroupBox *grupo = FGrupos[std::size_t(i)];
        grupo->setVisible(FTabelas.Visivel(i));
        // The rows' height and the header; the group's own frame and title.
        const int linhas = FTabelas.Tabela(i)->RowCount();
        TVariantGridView *vista = FVistas[std::size_t(i)];
        const int cabecalho = vista->horizontalHeader()->sizeHint().height();
        // One grid row is counted as the header, whose height is added separately: 5 rows give the
        // header plus 4 times AlturaLinha, plus the frame at top and bottom.
        vista->setFixedHeight(cabecalho + (linhas - 1) * TTabelasInfComp::AlturaLinha + 2 * vista->frameWidth());
        // Leaves 30 pixels around the view, so a 150 pixel view needs a group of at least 180.
        grupo->setMinimumHeight(std::max(FTabelas.AlturaGrupo(i), vista->height() + 30));
    }
}

QWidget *CriaVisaoPasta(TPasta &Pasta, QWidget *parent)
{
    // The tables win over a spreadsheet if a folder has both. Years before 2010 show their notices
    // in a popup. The caller must expect null.
    if (Pasta.TabelasInfComp())
        return new TfrmPastaInfComp(*Pasta.TabelasInfComp(), parent);
    if (Pasta.TemPlanilha() && Pasta.Planilha())
        return new TfrmPastaPlanilha(Pasta, Pasta.Num_Ano < 2010, parent);
    return nullptr;
}
