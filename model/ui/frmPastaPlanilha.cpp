/*
 * Shows a folder's spreadsheet with its notice and the current account's description, and in a
 * second widget the children of a tree node. Moving the cursor refreshes the description, while a
 * grid reset refreshes the tree figures and column widths. Notices go through FTelaAviso, and its
 * show and hide events make the surrounding panel follow. Full screen moves the same frame into a
 * separate window and back, with FStatus telling which state holds. Throughout, grid row 0 is the
 * header and row r is item r - 1, with accumulator rows after the items.
 */
#include "model/ui/frmPastaPlanilha.h"

#include "common/VariantGrid.h"
#include "common/ui/ExibeMensagemUsuario.h"
#include "common/ui/Protecao.h"
#include "common/ui/VariantGridView.h"
#include "common/Interacao.h"
#include "model/cArvore.h"
#include "model/cPasta.h"
#include "model/ui/frmLocalizaConta.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

const QString TfrmPastaPlanilha::DicaPlanilha = QStringLiteral("Dê um duplo clique aqui para maximizar a planilha");
const QString TfrmPastaPlanilha::DicaPlanilhaZoom =
    QStringLiteral("Clique em OK ou dê um duplo clique aqui para voltar");
const QColor TfrmPastaPlanilha::CorSomenteLeitura = QColor(0x00, 0xFF, 0xFF);
const QColor TfrmPastaPlanilha::CorFoco = QColor(0x3C, 0x9D, 0xFF);
const QColor TfrmPastaPlanilha::CorAvisoConta = QColor(0xFF, 0xFF, 0xCE);

namespace {

const QString DicaTelaCheia = QStringLiteral("Maximizar planilha");
const QString DicaRestaura = QStringLiteral("Restaurar planilha");
const QString MensagemNomeInexistente = QStringLiteral("O nome da conta digitado não existe na planilha.");
const QString MensagemCodigoInexistente = QStringLiteral("O código da conta digitado não existe na planilha.");
const QColor CorLinhaAtual(0xFF, 0xFF, 0x00);

QFont FonteTitulo(const QFont &base)
{
    QFont f = base;
    f.setBold(true);
    f.setPointSize(16);
    return f;
}

// One tree-line figure in its slot, dotted and grey.
void DesenhaFigura(QPainter &p, TFigure fig, const QRect &slot)
{
    // Lines run from the centre of the slot to its edges, so figures in neighbouring slots and
    // rows join up. A slot starting at 20 and 16 wide has its centre at x = 28.
    const int x = slot.left() + slot.width() / 2;
    const int y = slot.top() + slot.height() / 2;
    const int raio = 3;
    switch (fig) {
    case TFigure::fiVert: p.drawLine(x, slot.top(), x, slot.bottom()); break;
    case TFigure::fiVertHoriz:
        p.drawLine(x, slot.top(), x, slot.bottom());
        p.drawLine(x, y, slot.right(), y);
        break;
    case TFigure::fiCurva:
        p.drawLine(x, slot.top(), x, y);
        p.drawLine(x, y, slot.right(), y);
        break;
    case TFigure::fiHoriz: p.drawLine(slot.left(), y, slot.right(), y); break;
    case TFigure::fiCircVert:
        p.drawEllipse(QPoint(x, y), raio, raio);
        // Starts at the lower edge of the circle, so that the line does not cross its inside.
        p.drawLine(x, y + raio, x, slot.bottom());
        break;
    case TFigure::fiCirc: p.drawEllipse(QPoint(x, y), raio, raio); break;
    // These draw nothing, yet their slot still takes up its width, because paint moves on after
    // every figure.
    case TFigure::fiHorizCirc:
    case TFigure::fiHorizCircVert:
    case TFigure::fiVazio: break;
    }
}

// The code column: the cursor's row in yellow, the row's tree-line figures,
// then the masked code.
class TDelegadoCodigo : public QStyledItemDelegate {
public:
    // Keeps no state but the frame: cursor, figures and items are read from it at each paint, so
    // nothing here has to be refreshed.
    TDelegadoCodigo(TfrmPastaPlanilha &frame, QObject *parent) : QStyledItemDelegate(parent), FFrame(frame) {}

    void paint(QPainter *p, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        // The view uses one painter for many cells, so pen, font and hints must be restored before
        // returning.
        p->save();
        const int linha = indice.row();
        // Compares rows only, so the code is highlighted whichever column holds the cursor. This
        // relies on the viewport being repainted when the cursor moves.
        const bool atual = FFrame.Planilha()->currentIndex().row() == linha;
        p->fillRect(opcao.rect, atual ? CorLinhaAtual : opcao.palette.color(QPalette::Button));
        int x = opcao.rect.left();
        const auto &figuras = FFrame.Figuras();
        // Figures start at row 1 and may end before the grid does: with 3 entries rows 1 to 3 have
        // figures, and row 4 is drawn without them.
        if (linha >= 1 && std::size_t(linha - 1) < figuras.size()) {
            const TLineFigs &f = figuras[std::size_t(linha - 1)];
            QPen caneta(QColor(Qt::gray));
            caneta.setStyle(Qt::DotLine);
            p->setPen(caneta);
            p->setRenderHint(QPainter::Antialiasing, false);
            for (int k = 0; k < f.Count(); ++k) {
                DesenhaFigura(*p, f.GetFig(k),
                              QRect(x, opcao.rect.top(), TfrmPastaPlanilha::LarguraFigura, opcao.rect.height()));
                x += TfrmPastaPlanilha::LarguraFigura;
            }
        }
        QFont fonte = opcao.font;
        // GetItem gives null for a row beyond the items, which is how an accumulator is recognised
        // here.
        if (FFrame.Pasta().Itens.GetItem(linha - 1) == nullptr)
            fonte.setBold(true);  // accumulator rows
        p->setFont(fonte);
        p->setPen(opcao.palette.color(QPalette::Text));
        // By now x lies after the last figure, so a row with more figures has its code further to
        // the right.
        p->drawText(QRect(x + 2, opcao.rect.top(), opcao.rect.right() - x - 2, opcao.rect.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, indice.data(Qt::DisplayRole).toString());
        p->restore();
    }

private:
    TfrmPastaPlanilha &FFrame;
};

} // namespace

// ---------------------------------------------------------------------------

TfrmZoomPlanilha::TfrmZoomPlanilha(QWidget *parent) : QDialog(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // The window is an empty shell: AlternaTelaCheia puts the frame into its layout and FechaZoom
    // takes it out again.
    setObjectName(QStringLiteral("frmZoomPlanilha"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    // A frameless window has no title bar, but the desktop can still use the title to list it.
    if (parent)
        setWindowTitle(parent->window()->windowTitle());
}

void TfrmZoomPlanilha::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject on Escape. Accepting makes the key end the dialog the same way as the
    // frame's own button does.
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------

TfrmPastaPlanilha::TfrmPastaPlanilha(TPasta &Pasta, bool ShowPopup, QWidget *parent)
    : QWidget(parent), FPasta(Pasta), FPopup(ShowPopup)
{
    setObjectName(QStringLiteral("frmPastaPlanilha"));
    // The two steps that wait for the user are held as callables. spbPesquisaClick and
    // AlternaTelaCheia go through them and never call exec themselves.
    ExecutaPesquisa = [](TfrmLocalizaConta &d) { return d.exec() == QDialog::Accepted; };
    ExecutaZoom = [](TfrmZoomPlanilha &z) {
        // Comes before exec, which on its own would show the window at its normal size.
        z.showMaximized();
        z.exec();
    };
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto *titulo = new QFrame(this);
    titulo->setObjectName(QStringLiteral("panTitulo"));
    titulo->setFixedHeight(54);
    titulo->setFrameShape(QFrame::StyledPanel);
    auto *h = new QHBoxLayout(titulo);
    FPesquisa = new QToolButton(titulo);
    FPesquisa->setObjectName(QStringLiteral("spbPesquisa"));
    FPesquisa->setToolTip(QStringLiteral("Localizar conta - CTRL + F"));
    FPesquisa->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    FPesquisa->setIconSize(QSize(24, 24));
    FTelaCheia = new QToolButton(titulo);
    FTelaCheia->setObjectName(QStringLiteral("spbTelaCheia"));
    FTelaCheia->setToolTip(DicaTelaCheia);
    FTelaCheia->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    FTelaCheia->setIconSize(QSize(24, 24));
    FTitulo = new QLabel(titulo);
    FTitulo->setObjectName(QStringLiteral("lblTitulo"));
    FTitulo->setFont(FonteTitulo(font()));
    FTitulo->setMinimumWidth(0);
    // The Ignored policy keeps a long title from widening the window. The text may be cut off, and
    // Mostra puts it in full in the tooltip.
    FTitulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FExibeNome = new QCheckBox(QStringLiteral("Exibir nomes das contas"), titulo);
    FExibeNome->setObjectName(QStringLiteral("chkExibeNomeItem"));
    h->addWidget(FPesquisa);
    h->addWidget(FTelaCheia);
    h->addWidget(FTitulo, 1);
    h->addWidget(FExibeNome);
    v->addWidget(titulo);

    FDivisao = new QSplitter(Qt::Vertical, this);
    FDivisao->setChildrenCollapsible(false);
    FPainelAviso = new QWidget(FDivisao);
    FPainelAviso->setObjectName(QStringLiteral("panTelaAviso"));
    auto *vAviso = new QVBoxLayout(FPainelAviso);
    vAviso->setContentsMargins(0, 0, 0, 0);
    FDivisao->addWidget(FPainelAviso);

    TVariantGrid &g = *FPasta.Planilha();
    g.SetEmptyText(QStringLiteral("-"));
    FVista = new TVariantGridView(g, FDivisao);
    FVista->setObjectName(QStringLiteral("Planilha"));
    FVista->setToolTip(DicaPlanilha);
    FVista->SetReadOnlyCellColor(CorSomenteLeitura);
    // Double click is left out of the edit triggers because it switches full screen on and off.
    FVista->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // The view does not take ownership of a column delegate, so the view is also passed as its
    // parent.
    FVista->setItemDelegateForColumn(0, new TDelegadoCodigo(*this, FVista));
    FVista->OnGetCellColor = [this](int row, int col, QStyle::State estado, QColor &fundo, QColor &texto,
                                    QFont &fonte) {
        const TVariantGrid &grade = *FPasta.Planilha();
        // Fixed cells are settled first and leave early, so none of the item rules below touches
        // them.
        if (grade.IsFixed(col, row)) {
            if (row == FVista->currentIndex().row())
                fundo = CorLinhaAtual;
            return;
        }
        // The first match wins: accumulator, then inhibited cell, then item with children. With 20
        // items row 20 is item 19, and row 21 is already an accumulator.
        const int item = row - 1;
        if (item >= FPasta.Itens.Count()) {
            fonte.setBold(true);  // accumulator rows
        } else if (grade.IsInhibited(col, row)) {
            fundo = CorSomenteLeitura;
            fonte.setBold(true);
        } else if (FPasta.Itens.TemFilho(item)) {
            texto = QColor(Qt::black);
            fonte.setBold(true);
        }
        // Tested last so that the focus colours replace those chosen above; a bold font stays.
        if (estado & QStyle::State_HasFocus) {
            texto = QColor(Qt::white);
            fundo = CorFoco;
        }
    };
    FDivisao->addWidget(FVista);

    auto *dados = new QWidget(FDivisao);
    dados->setObjectName(QStringLiteral("panDadosItem"));
    auto *vDados = new QVBoxLayout(dados);
    vDados->setContentsMargins(0, 0, 0, 0);
    vDados->setSpacing(2);
    FNomItem = new QLabel(dados);
    FNomItem->setObjectName(QStringLiteral("panNomItem"));
    QFont fn = font();
    fn.setBold(true);
    fn.setPointSize(13);
    FNomItem->setFont(fn);
    FNomItem->setFrameShape(QFrame::StyledPanel);
    FNomItem->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FDescricao = new QPlainTextEdit(dados);
    FDescricao->setObjectName(QStringLiteral("memAviso"));
    FDescricao->setReadOnly(true);
    QPalette pd = FDescricao->palette();
    pd.setColor(QPalette::Base, CorAvisoConta);
    FDescricao->setPalette(pd);
    vDados->addWidget(FNomItem);
    vDados->addWidget(FDescricao, 1);
    FDivisao->addWidget(dados);
    // Extra height goes to the grid, while the notice and the description keep their sizes.
    FDivisao->setStretchFactor(0, 0);
    FDivisao->setStretchFactor(1, 1);
    FDivisao->setStretchFactor(2, 0);
    FDivisao->setSizes({145, 400, 100});
    v->addWidget(FDivisao, 1);

    // The notice window: embedded in its panel (which shows and hides with
    // it) or popping up.
    FTelaAviso = std::make_unique<TfrmExibeMensagemUsuario>(FPopup ? nullptr : FPainelAviso);
    FTelaAviso->setWindowTitle(QStringLiteral("Aviso"));
    // In popup mode the notice stays out of the layout and has no event filter, so the panel
    // remains hidden for good.
    if (!FPopup) {
        FTelaAviso->SetIsPopup(false, FPainelAviso);
        // The panel becomes the Qt parent, but the unique_ptr remains the owner. Members are
        // destroyed before the base class deletes its children, so the window is freed once.
        vAviso->addWidget(FTelaAviso.get());
        FTelaAviso->installEventFilter(this);
    }
    FTelaAviso->hide();
    FPainelAviso->setVisible(false);

    // The whole viewport is repainted because the row highlight also covers cells that did not
    // gain or lose the cursor.
    connect(FVista->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        AtualizaConta();
        FVista->viewport()->update();
    });
    connect(FVista, &QAbstractItemView::clicked, this,
            Protegido([this](const QModelIndex &i) { PlanilhaClick(i.column(), i.row()); }));
    connect(FVista, &QAbstractItemView::doubleClicked, this, Protegido([this] { AlternaTelaCheia(); }));
    connect(FTelaCheia, &QToolButton::clicked, this, Protegido([this] { AlternaTelaCheia(); }));
    connect(FPesquisa, &QToolButton::clicked, this, Protegido([this] { spbPesquisaClick(); }));
    auto *localizar = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    // Limits Ctrl+F to the time when the focus is inside this frame. The shortcut belongs to the
    // frame, so it goes along into the full-screen window.
    localizar->setContext(Qt::WidgetWithChildrenShortcut);
    connect(localizar, &QShortcut::activated, this, Protegido([this] { spbPesquisaClick(); }));
    connect(FExibeNome, &QCheckBox::toggled, this, Protegido([this](bool exibe) {
                FPasta.SetExibeNomeItem(exibe);
                FVista->setFocus();
            }));
    connect(&g, &TVariantGrid::GridReset, this, [this] {
        // Rebuilt or reshaped (the name column set elsewhere): figures and box follow.
        const QSignalBlocker bloqueio(FExibeNome);
        // With signals open this call would run the toggled handler, which sets the name column
        // again and pulls the focus to the grid.
        FExibeNome->setChecked(FPasta.ExibeNomeItem());
        AtualizaFiguras();
    });
    FVista->installEventFilter(this);

    // Folders of type N start with the names shown. This has to come before the check box copies
    // the folder's state.
    if (FPasta.Idn_Tipo_Past() == u"N")
        FPasta.SetExibeNomeItem(true);
    FExibeNome->setChecked(FPasta.ExibeNomeItem());
    AtualizaFiguras();
    AtualizaConta();
}

TfrmPastaPlanilha::~TfrmPastaPlanilha()
{
    // Freed while full screen: the empty window goes too, without calling back.
    if (FZoom) {
        // Without the disconnect, closing would emit finished and call FechaZoom on a frame that
        // is being destroyed.
        FZoom->disconnect(this);
        FZoom->close();
    }
}

void TfrmPastaPlanilha::AtualizaFiguras()
{
    // The figures come first because the width below depends on the longest run of them.
    FFiguras = FigurasPasta(FPasta);
    // The code column holds the figures before the code.
    int maior = 0;
    for (const TLineFigs &f : FFiguras)
        maior = std::max(maior, f.Count());
    TVariantGrid &g = *FPasta.Planilha();
    int texto = 0;
    for (int r = 0; r < g.RowCount(); ++r)
        texto = std::max(texto, FVista->fontMetrics().horizontalAdvance(g.DisplayText(0, r)));
    // If a row has at most 4 figures and the widest code takes 90 pixels, the width is 4 *
    // LarguraFigura + 102. It never falls below 100.
    const int largura = std::max(100, maior * LarguraFigura + texto + 12);
    g.SetColWidth(0, largura);
    FVista->setColumnWidth(0, largura);
    // The name column is widened to 300 when narrower, and a wider one is kept: 160 becomes 300,
    // 450 stays.
    if (FPasta.ExibeNomeItem() && g.ColCount() > 1) {
        g.SetColWidth(1, std::max(g.ColWidth(1), 300));
        FVista->setColumnWidth(1, std::max(FVista->columnWidth(1), 300));
    }
}

void TfrmPastaPlanilha::AtualizaConta()
{
    // Without items or columns the old texts stay in place; Mostra hides the frame in that same
    // case.
    if (FPasta.Itens.Count() == 0 || FPasta.Colunas.Count() == 0)
        return;
    // Takes the grid row as it stands, not the item index.
    const TDadosConta conta = DadosContaLinha(FPasta, FVista->currentIndex().row());
    FNomItem->setText(conta.Titulo);
    FNomItem->setToolTip(conta.Titulo);
    FDescricao->setPlainText(conta.Descricao);
}

void TfrmPastaPlanilha::Mostra()
{
    AtualizaConta();
    FTitulo->setText(FPasta.Texto());
    FTitulo->setToolTip(FPasta.Texto());
    setVisible(FPasta.Itens.Count() > 0 && FPasta.Colunas.Count() > 0);
    // ShowUp receives a pointer to the member, so the message lives as long as the frame. The
    // panel is set afterwards from what the window really did, since ShowUp may leave it hidden.
    FAvisoEntrada.Texto = FPasta.Des_Avis_Entr();
    FTelaAviso->ShowUp(&FAvisoEntrada);
    SincronizaPainel();
}

// Asks isHidden and not isVisible: a child of a hidden panel is never visible, so the panel could
// not be opened again by that test.
void TfrmPastaPlanilha::SincronizaPainel()
{
    // The panel shows exactly while its embedded notice does.
    if (!FPopup)
        FPainelAviso->setVisible(!FTelaAviso->isHidden());
}

void TfrmPastaPlanilha::MostraAviso(TAvisoConta Aviso)
{
    const QString texto = TextoAvisoConta(FPasta, Aviso);
    // A kind without a text also takes down the notice of the previous click.
    if (Aviso == TAvisoConta::Nenhum || texto.isEmpty()) {
        FTelaAviso->hide();
    } else {
        // Each kind has its own message and so its own Ativa and JaExibiu. Nenhum was ruled out
        // above and has no place in the array, so a kind of value 1 uses entry 0.
        TMensagemUsuario &aviso = FAvisosConta[std::size_t(Aviso) - 1];
        aviso.Texto = texto;
        FTelaAviso->ShowUp(&aviso);
    }
    SincronizaPainel();
}

namespace {
// Off: inactive and counted as shown, so that not even a first showing comes.
void AtivaDica(TMensagemUsuario &Aviso, bool Ativa)
{
    // Switching on again sets Ativa alone; JaExibiu keeps its value.
    Aviso.Ativa = Ativa;
    if (!Ativa)
        Aviso.JaExibiu = true;
}
}  // namespace

void TfrmPastaPlanilha::SetDicasAtivas(bool Ativas)
{
    AtivaDica(FAvisoEntrada, Ativas);
    for (TMensagemUsuario &aviso : FAvisosConta)
        AtivaDica(aviso, Ativas);
    // The flags do not close a notice already on screen, so it is hidden here.
    if (!Ativas) {
        FTelaAviso->hide();
        SincronizaPainel();
    }
}

void TfrmPastaPlanilha::PlanilhaClick(int col, int row)
{
    const int item = row - 1;
    // Only folders of type E have notices per account. A click on the header or on an accumulator
    // leaves the current notice alone.
    if (FPasta.Idn_Tipo_Past() == u"E" && item >= 0 && item < FPasta.Itens.Count()) {
        // The column is counted from the first one that is not fixed: with 2 fixed columns grid
        // column 3 becomes 1. A click on a fixed column gives a negative number.
        const TAvisoConta aviso = EscolheAvisoConta(FPasta, item, col - FPasta.ColunasFixas());
        MostraAviso(aviso);
    }
    FVista->viewport()->update();
}

void TfrmPastaPlanilha::SelecionaCelula(const QString &Idn_Clas, const QString &Cod_Exib)
{
    // The cursor's cell is the starting value, moved into the data area if needed. With no cursor
    // both indexes are -1, which gives row 1 and the first column that is not fixed.
    int col = std::max(FVista->currentIndex().column(), FPasta.ColunasFixas());
    int row = std::max(FVista->currentIndex().row(), 1);
    // When no cell is found, cursor and focus stay where they are.
    if (!ResolveCelula(FPasta, Idn_Clas, Cod_Exib, col, row))
        return;
    FVista->SelecionaCelula(col, row);
    FVista->setFocus(Qt::OtherFocusReason);
}

void TfrmPastaPlanilha::spbPesquisaClick()
{
    TfrmLocalizaConta dialogo(false, window());
    // The kind goes first because it sets the mask that the text is then fitted to.
    dialogo.SetTipo(FPasta.PesquisaItem.Tipo);
    dialogo.SetTexto(FPasta.PesquisaItem.Texto);
    if (!ExecutaPesquisa(dialogo))
        return;
    // Stored before the search, so that the next opening offers the same text even when nothing is
    // found. Cancelling leaves the earlier search in place.
    FPasta.PesquisaItem.Tipo = dialogo.Tipo();
    FPasta.PesquisaItem.Texto = dialogo.Texto();
    // From the item after the cursor's item (the first when the cursor is on
    // the header), wrapping to the top.
    const int inicio = std::max(FVista->currentIndex().row(), 0);
    // The cursor's grid row is at the same time the index of the next item: on row 5 the cursor is
    // at item 4, and the search starts at item 5.
    const int achado = FPasta.PesquisaItem.Tipo == 1 ? LocalizaItemNom(FPasta, FPasta.PesquisaItem.Texto, inicio)
                                                     : LocalizaItemCod(FPasta, FPasta.PesquisaItem.Texto, inicio);
    if (achado < 0) {
        MostraMensagemInformacao(FPasta.PesquisaItem.Tipo == 1 ? MensagemNomeInexistente : MensagemCodigoInexistente);
        return;
    }
    // Turns the item index back into a grid row, item 7 being row 8. The column is kept unless it
    // is a fixed one.
    FVista->SelecionaCelula(std::max(FVista->currentIndex().column(), FPasta.ColunasFixas()), achado + 1);
    FVista->setFocus(Qt::OtherFocusReason);
}

void TfrmPastaPlanilha::AlternaTelaCheia()
{
    // Already in full screen: accepting the window emits finished, and FechaZoom does the rest.
    if (FStatus == TVisualStatus::vsZoom) {
        if (FZoom)
            FZoom->accept();
        return;
    }
    // Must be noted before the frame enters the new layout, which changes its parent.
    FHospedeiro = parentWidget();
    FZoom = new TfrmZoomPlanilha(window());
    FZoom->setAttribute(Qt::WA_DeleteOnClose);
    FZoom->layout()->addWidget(this);
    // Changing a widget's parent hides it, so it has to be shown again.
    show();
    // State and connection must be ready before ExecutaZoom, which by default returns only once
    // the window has closed.
    FStatus = TVisualStatus::vsZoom;
    FVista->setToolTip(DicaPlanilhaZoom);
    FTelaCheia->setToolTip(DicaRestaura);
    connect(FZoom, &QDialog::finished, this, [this] { FechaZoom(); });
    ExecutaZoom(*FZoom);
}

void TfrmPastaPlanilha::FechaZoom()
{
    if (FStatus != TVisualStatus::vsZoom)
        return;
    // Set before the window is closed below. If that close emits finished again, the second call
    // finds vsNormal and returns at once.
    FStatus = TVisualStatus::vsNormal;
    FVista->setToolTip(DicaPlanilha);
    FTelaCheia->setToolTip(DicaTelaCheia);
    // Back to the host before the window goes.
    setParent(FHospedeiro);
    // Without a host the frame becomes a window of its own. With one, it is added at the end of
    // the host's layout.
    if (FHospedeiro && FHospedeiro->layout())
        FHospedeiro->layout()->addWidget(this);
    show();
    if (FZoom)
        FZoom->close();
}

bool TfrmPastaPlanilha::eventFilter(QObject *objeto, QEvent *evento)
{
    // The notice can also be closed from its own window, with no call from this class, so the
    // panel follows its events.
    if (objeto == FTelaAviso.get()) {
        if (evento->type() == QEvent::Hide || evento->type() == QEvent::Show)
            SincronizaPainel();
    } else if (objeto == FVista && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        // Tab keeps the focus on the grid.
        if (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab)
            return true;
        // The grid has the focus and sees the key before the window does, so full screen is left
        // from here. Otherwise Escape goes on to the grid.
        if (tecla->key() == Qt::Key_Escape && FStatus == TVisualStatus::vsZoom) {
            AlternaTelaCheia();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------

TfrmTelaItensArvore::TfrmTelaItensArvore(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTelaItensArvore"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto *titulo = new QFrame(this);
    titulo->setFrameShape(QFrame::StyledPanel);
    auto *h = new QHBoxLayout(titulo);
    FTitulo = new QLabel(titulo);
    FTitulo->setObjectName(QStringLiteral("lblTitulo"));
    FTitulo->setFont(FonteTitulo(font()));
    FTitulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    h->addWidget(FTitulo);
    v->addWidget(titulo);
    auto *divisao = new QSplitter(Qt::Vertical, this);
    FPainelAviso = new QFrame(divisao);
    FPainelAviso->setObjectName(QStringLiteral("panTelaAviso"));
    static_cast<QFrame *>(FPainelAviso)->setFrameShape(QFrame::Panel);
    auto *vAviso = new QVBoxLayout(FPainelAviso);
    vAviso->setContentsMargins(0, 0, 0, 0);
    divisao->addWidget(FPainelAviso);
    FLista = new QListWidget(divisao);
    FLista->setObjectName(QStringLiteral("lsbItens"));
    QFont fl = font();
    fl.setPointSize(12);
    FLista->setFont(fl);
    FLista->setToolTip(QStringLiteral("Dê um duplo clique no item desejado para abri-lo"));
    divisao->addWidget(FLista);
    divisao->setStretchFactor(1, 1);
    v->addWidget(divisao, 1);

    FTelaAviso = std::make_unique<TfrmExibeMensagemUsuario>(FPainelAviso);
    FTelaAviso->setWindowTitle(QStringLiteral("Aviso"));
    FTelaAviso->SetIsPopup(false, FPainelAviso);
    vAviso->addWidget(FTelaAviso.get());
    FTelaAviso->installEventFilter(this);
    FTelaAviso->hide();
    FPainelAviso->setVisible(false);
    FPainelAviso->setMinimumHeight(140);
    // The panel's height depends on the text, so it is worked out again whenever the notice's text
    // changes.
    connect(FTelaAviso.get(), &TfrmExibeMensagemUsuario::OnChangeText, this, [this] { AjustaPainel(); });
    // Reads back the pointer Insere stored. Both sides convert between TNodo and void, and that
    // type must stay the same in the two places.
    connect(FLista, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        emit NodoEscolhido(static_cast<TNodo *>(item->data(Qt::UserRole).value<void *>()));
    });
}

TfrmTelaItensArvore::~TfrmTelaItensArvore() = default;

void TfrmTelaItensArvore::SetMostraAvisosEmPopup(bool popup)
{
    // The mode is kept here as well, because in popup mode the panel must not follow the notice.
    FPopup = popup;
    FTelaAviso->SetIsPopup(popup, FPainelAviso);
}

void TfrmTelaItensArvore::Insere(const QString &Nome, TNodo *Objeto)
{
    // Passing the list as parent also adds the item to it. The list does not own the node, which
    // must exist for as long as it is listed.
    auto *item = new QListWidgetItem(Nome, FLista);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(Objeto)));
}

void TfrmTelaItensArvore::Limpa()
{
    FLista->clear();
}

void TfrmTelaItensArvore::SetDicasAtivas(bool Ativas)
{
    AtivaDica(FAviso, Ativas);
    if (!Ativas) {
        FTelaAviso->hide();
        if (!FPopup)
            FPainelAviso->hide();
    }
}

void TfrmTelaItensArvore::CarregaItensArvore(TArvore &Arvore, TNodo &Nodo)
{
    // A folder shows its code before its name if it is flagged to and the code is not empty: "1.2"
    // and "Receitas" give "1.2 - Receitas". Other nodes use their plain text.
    QString titulo = Nodo.Texto();
    if (auto *p = dynamic_cast<TPasta *>(&Nodo))
        titulo = p->Idn_Exib_Codi() && !p->Cod_Exib().isEmpty() ? p->Cod_Exib() + QStringLiteral(" - ") + p->Nom_Past()
                                                                 : p->Nom_Past();
    FTitulo->setText(titulo);
    FTitulo->setToolTip(titulo);
    Limpa();
    // The node's children: the following nodes one level deeper, up to the
    // first node that is not deeper than it.
    const int i = Arvore.GetIndexOfNodo(&Nodo);
    // A node missing from the tree has a negative index and lists nothing. With levels 1, 2, 3, 2,
    // 1 and the first as the node, both level 2 nodes are listed, the 3 is skipped and the last 1
    // ends the loop.
    for (int k = i + 1; i >= 0 && k < Arvore.Count(); ++k) {
        TNodo *n = Arvore.GetNodo(k);
        if (n->Num_Nive() <= Nodo.Num_Nive())
            break;
        if (n->Num_Nive() == Nodo.Num_Nive() + 1)
            Insere(n->Texto(), n);
    }
    show();
    if (auto *p = dynamic_cast<TPasta *>(&Nodo)) {
        FAviso.Texto = p->Des_Avis_Entr();
        FTelaAviso->ShowUp(&FAviso);
    }
    if (!FPopup)
        FPainelAviso->setVisible(!FTelaAviso->isHidden());
}

void TfrmTelaItensArvore::AjustaPainel()
{
    // 17 pixels a line of text, plus the notice's own title and buttons.
    const int linhas = FTelaAviso->memAviso()->document()->lineCount();
    const int outros = FTelaAviso->PainelTopo()->sizeHint().height() + FTelaAviso->btnOK()->sizeHint().height() + 12;
    // If title and button take 60 pixels, 2 lines need 94 and get 140, 5 lines get 145, and 10
    // lines need 230 and are held at 210.
    FPainelAviso->setFixedHeight(std::clamp(17 * linhas + outros, 140, 210));
}

bool TfrmTelaItensArvore::eventFilter(QObject *objeto, QEvent *evento)
{
    // Covers a notice closed by its own button as well as one hidden by this class.
    if (objeto == FTelaAviso.get() && !FPopup
        && (evento->type() == QEvent::Hide || evento->type() == QEvent::Show))
        FPainelAviso->setVisible(!FTelaAviso->isHidden());
    return QWidget::eventFilter(objeto, evento);
}
