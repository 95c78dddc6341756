/*
 * Shows a bold title above a grid view that works directly on the statement's own TVariantGrid, so
 * no second copy of the cells is kept here. The constructor sets the column widths on that grid
 * before it creates the view. The notice text is held in FAviso, and the window that shows it is
 * made on first need.
 */
#include "model/ui/frmDemonstrativoFuncaoEducacao.h"

#include "common/VariantGrid.h"
#include "common/ui/ExibeMensagemUsuario.h"
#include "common/ui/VariantGridView.h"
#include "model/DemonstrativoFuncaoEducacao.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

const QColor TfrmDemonstrativoFuncaoEducacao::CorSomenteLeitura = QColor(0x00, 0xFF, 0xFF);

TfrmDemonstrativoFuncaoEducacao::TfrmDemonstrativoFuncaoEducacao(TDadosDemonstrativoFuncaoEducacao &dados,
                                                                 QWidget *parent)
    : QWidget(parent), FDados(dados)
{
    setObjectName(QStringLiteral("frmDemonstrativoFuncaoEducacao"));
    FAviso.Texto = TDadosDemonstrativoFuncaoEducacao::TextoAviso();
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(TDadosDemonstrativoFuncaoEducacao::Titulo(), this);
    titulo->setObjectName(QStringLiteral("panTituloDemFuncaoEduc"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    titulo->setFrameShape(QFrame::StyledPanel);
    titulo->setMargin(6);
    v->addWidget(titulo);

    TVariantGrid &g = dados.Planilha();
    // Column 0 is the wide one, at 330; the columns from 1 on get 160 each.
    g.SetColWidth(0, 330);
    for (int c = 1; c < g.ColCount(); ++c)
        g.SetColWidth(c, 160);
    FVista = new TVariantGridView(g, this);
    FVista->setObjectName(QStringLiteral("Planilha"));
    FVista->SetReadOnlyCellColor(CorSomenteLeitura);
    FVista->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The focused cell: white on blue.
    FVista->OnGetCellColor = [](int, int, QStyle::State estado, QColor &fundo, QColor &texto, QFont &) {
        // The colours arrive by reference, so a cell without focus keeps those it came with.
        if (estado & QStyle::State_HasFocus) {
            fundo = QColor(Qt::blue);
            texto = QColor(Qt::white);
        }
    };
    v->addWidget(FVista, 1);
}

// Defined here because the header only declares TfrmExibeMensagemUsuario, and the unique_ptr needs
// the complete type to delete it.
TfrmDemonstrativoFuncaoEducacao::~TfrmDemonstrativoFuncaoEducacao() = default;

void TfrmDemonstrativoFuncaoEducacao::MostraMensagemAviso()
{
    // An inactive notice creates no window. Once made, the window is kept and used again by later
    // calls.
    if (!FAviso.Ativa)
        return;
    if (!FJanelaAviso) {
        FJanelaAviso = std::make_unique<TfrmExibeMensagemUsuario>(window());
        FJanelaAviso->setWindowTitle(QStringLiteral("Aviso"));
    }
    FJanelaAviso->ShowUp(&FAviso);
}

void TfrmDemonstrativoFuncaoEducacao::SelecionaCelula(int Coluna, int Linha)
{
    FVista->SelecionaCelula(Coluna, Linha);
    FVista->setFocus(Qt::OtherFocusReason);
}
