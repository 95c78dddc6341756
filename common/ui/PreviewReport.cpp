/*
 * Shows a report page by page in a dialog, and prints it or saves it as PDF. FPagina and FZoom are
 * the state of the view: the navigation and zoom methods change them and call Atualiza, which
 * passes them to the page widget and the status bar. Toolbar, zoom menu and shortcuts lead to the
 * same methods. The two free functions at the end open the window, share one instance pointer and
 * close an earlier preview first.
 */
#include "common/ui/PreviewReport.h"

#include "common/Excecoes.h"
#include "common/Interacao.h"
#include "common/ui/PersonalizaZoom.h"
#include "common/ui/Protecao.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPointer>
#include <QPrintDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

// One page at the current zoom.
class TPaginaPreview : public QWidget {
public:
    TPaginaPreview(const TRelatorio &relatorio, QWidget *parent) : QWidget(parent), FRelatorio(relatorio) {}
    // Counted from 0, unlike the window's FPagina, which starts at 1.
    int Pagina = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // The whole widget is the target area, so zooming is just a matter of the widget's size,
        // which Atualiza sets.
        FRelatorio.Desenha(p, Pagina, QRectF(rect()));
        p.setPen(Qt::darkGray);
        // A one-pixel outline reaches one pixel beyond its rectangle's width and height; without
        // the adjustment the right and bottom edges would be cut off.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    const TRelatorio &FRelatorio;
};

namespace {
// The toolbar's own pictures, drawn so that each says what its button does
// whatever icons the style or the desktop provide.
enum class TDesenho { PaginaInteira, Largura, Zoom, ConfigurarImpressora, Imprimir };

// Draws a sheet with its top right corner cut by 30% of the width, then text lines every 4 units
// below the cut. For the sheet at (9, 6) sized 14 x 20 the cut is 4.2, and the lines fall at 13.2,
// 17.2 and 21.2.
void DesenhaFolha(QPainter &p, const QRectF &folha)
{
    const qreal dobra = folha.width() * 0.3;
    QPolygonF contorno;
    contorno << folha.topLeft() << QPointF(folha.right() - dobra, folha.top())
             << QPointF(folha.right(), folha.top() + dobra) << folha.bottomRight() << folha.bottomLeft();
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    p.setBrush(Qt::white);
    p.drawPolygon(contorno);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1.5));
    for (qreal y = folha.top() + dobra + 3; y < folha.bottom() - 3; y += 4)
        p.drawLine(QPointF(folha.left() + 3, y), QPointF(folha.right() - 3, y));
}

// Painting order gives the depth: the body covers the lower end of the paper going in, and the
// printed sheet is laid over the body.
void DesenhaImpressora(QPainter &p)
{
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));  // paper going in
    p.setBrush(QColor(0x70, 0x78, 0x80));
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 19, 16, 10));  // the printed sheet
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1.2));
    p.drawLine(QPointF(11, 23), QPointF(21, 23));
    p.drawLine(QPointF(11, 26), QPointF(19, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0xC0, 0x40));
    p.drawEllipse(QPointF(25, 15), 1.5, 1.5);
}

// Eight teeth, 45 degrees apart, reach from 0.55 to 1.15 of the radius; the disc of 0.8 then hides
// their inner ends. With radius 6.5 at (24, 24) the teeth end at about 31.5, just inside the
// 32-pixel picture. The saved state undoes the translation for the caller.
void DesenhaEngrenagem(QPainter &p, const QPointF &centro, qreal raio)
{
    p.save();
    p.translate(centro);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x50, 0xA0));
    for (int i = 0; i < 8; ++i) {
        p.drawRect(QRectF(-raio * 0.22, -raio * 1.15, raio * 0.44, raio * 0.6));
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), raio * 0.8, raio * 0.8);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), raio * 0.32, raio * 0.32);
    p.restore();
}

// Draws a line with a head at both ends, using the caller's pen. d is the direction scaled to
// length 4 and n its perpendicular: from (2, 17) to (30, 17) d is (4, 0), so the right head runs
// back to (26, 21) and (26, 13). The two points must differ, as their distance is a divisor.
void DesenhaSeta(QPainter &p, QPointF de, QPointF ate)
{
    p.drawLine(de, ate);
    const QPointF d = (ate - de) / std::hypot(ate.x() - de.x(), ate.y() - de.y()) * 4;
    const QPointF n(-d.y(), d.x());
    for (const QPointF ponta : {ate, de}) {
        const QPointF sentido = ponta == ate ? d : -d;
        p.drawLine(ponta, ponta - sentido + n);
        p.drawLine(ponta, ponta - sentido - n);
    }
}

QIcon Icone(TDesenho desenho)
{
    QPixmap imagem(32, 32);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen azul(QColor(0x20, 0x50, 0xA0), 2.2, Qt::SolidLine, Qt::RoundCap);
    switch (desenho) {
    case TDesenho::PaginaInteira:
        // the whole sheet inside the four corners of the view
        DesenhaFolha(p, QRectF(9, 6, 14, 20));
        p.setPen(azul);
        for (const QPointF canto : {QPointF(3, 3), QPointF(29, 3), QPointF(29, 29), QPointF(3, 29)}) {
            // The signs turn each bracket inwards: from (29, 3) the strokes go to (23, 3) and (29,
            // 9).
            const qreal sx = canto.x() < 16 ? 1 : -1, sy = canto.y() < 16 ? 1 : -1;
            p.drawLine(canto, canto + QPointF(6 * sx, 0));
            p.drawLine(canto, canto + QPointF(0, 6 * sy));
        }
        break;
    case TDesenho::Largura:
        // the sheet stretched from side to side
        DesenhaFolha(p, QRectF(6, 3, 20, 26));
        p.setPen(azul);
        DesenhaSeta(p, QPointF(2, 17), QPointF(30, 17));
        break;
    case TDesenho::Zoom:
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2.5));
        p.setBrush(QColor(0xD8, 0xEC, 0xFF));
        p.drawEllipse(QPointF(13, 13), 9, 9);
        p.setPen(QPen(QColor(0x60, 0x40, 0x20), 4.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 20), QPointF(28, 28));
        p.setPen(azul);
        p.drawLine(QPointF(9, 13), QPointF(17, 13));
        p.drawLine(QPointF(13, 9), QPointF(13, 17));
        break;
    case TDesenho::ConfigurarImpressora:
        DesenhaImpressora(p);
        DesenhaEngrenagem(p, QPointF(24, 24), 6.5);
        break;
    case TDesenho::Imprimir:
        DesenhaImpressora(p);
        break;
    }
    // The painter has to release the pixmap before it is copied into the icon.
    p.end();
    return QIcon(imagem);
}

// The QPointer becomes null by itself when the window is deleted, so a preview that was closed and
// freed leaves no dangling pointer here.
QPointer<TfrmPreviewReport> &Instancia()
{
    static QPointer<TfrmPreviewReport> instancia;
    return instancia;
}
}  // namespace

// Builds the window from top to bottom and ends with Atualiza, which needs FVista and both status
// labels to exist.
TfrmPreviewReport::TfrmPreviewReport(const TRelatorio &relatorio, QWidget *parent)
    : QDialog(parent), FRelatorio(relatorio), FImpressora(QPrinter::HighResolution)
{
    setWindowTitle(QStringLiteral("Visualização do relatório"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // The window is still hidden, so the resize event waits until it is shown; handled now, it
    // would reach Atualiza before FVista is created.
    resize(730, 533);
    // Gives the printer the report's own page layout, so the print and setup dialogs start from
    // it.
    FImpressora.setPageLayout(FRelatorio.Layout());
    FImpressora.setDocName(FRelatorio.Titulo());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FBarra = new QToolBar(this);
    FBarra->setIconSize(QSize(25, 25));
    layout->addWidget(FBarra);

    // Adds one button whose click calls a member function of this window. The hint is also stored
    // as the action's data, which is the key Acao searches by, so changing a hint changes that key
    // too.
    auto acao = [this](const QIcon &icone, const QString &texto, const QString &dica, auto slot) {
        QAction *a = FBarra->addAction(icone, texto);
        a->setToolTip(dica);
        a->setStatusTip(dica);
        a->setData(dica);
        connect(a, &QAction::triggered, this, Protegido([this, slot] { (this->*slot)(); }));
        return a;
    };
    acao(Icone(TDesenho::PaginaInteira), QStringLiteral("Página"), QStringLiteral("Página inteira"),
         &TfrmPreviewReport::PaginaInteira);
    acao(Icone(TDesenho::Largura), QStringLiteral("Largura"), QStringLiteral("Ajustar largura"),
         &TfrmPreviewReport::AjustarLargura);
    QAction *zoom = acao(Icone(TDesenho::Zoom), QStringLiteral("Zoom"),
                         QStringLiteral("Personalizar Zoom (Ctrl + Z)"), &TfrmPreviewReport::PersonalizarZoom);
    FMenuZoom = new QMenu(this);
    // Twenty fixed steps from 10% to 200%; zooms above that are reached through the dialog.
    for (int z = 10; z <= 200; z += 10) {
        QAction *item = FMenuZoom->addAction(QStringLiteral("%1%").arg(z));
        connect(item, &QAction::triggered, this, Protegido([this, item] { ZoomDoMenu(item->text()); }));
    }
    connect(FMenuZoom->addAction(QStringLiteral("Personalizar...")), &QAction::triggered, this,
            Protegido([this] { PersonalizarZoom(); }));
    zoom->setMenu(FMenuZoom);
    // Splits the button in two: its body opens the zoom dialog and its arrow opens the menu.
    if (auto *botao = qobject_cast<QToolButton *>(FBarra->widgetForAction(zoom)))
        botao->setPopupMode(QToolButton::MenuButtonPopup);
    FBarra->addSeparator();
    acao(style()->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("Primeira"), QStringLiteral("Primeira página"),
         &TfrmPreviewReport::PrimeiraPagina);
    acao(style()->standardIcon(QStyle::SP_MediaSeekBackward), QStringLiteral("Anterior"), QStringLiteral("Página anterior"),
         &TfrmPreviewReport::PaginaAnterior);
    acao(style()->standardIcon(QStyle::SP_MediaSeekForward), QStringLiteral("Próxima"), QStringLiteral("Próxima página"),
         &TfrmPreviewReport::ProximaPagina);
    acao(style()->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("Última"), QStringLiteral("Última página"),
         &TfrmPreviewReport::UltimaPagina);
    FBarra->addSeparator();
    acao(Icone(TDesenho::ConfigurarImpressora), QStringLiteral("Impressora"), QStringLiteral("Configurar Impressora"),
         &TfrmPreviewReport::ConfigurarImpressora);
    acao(Icone(TDesenho::Imprimir), QStringLiteral("Imprimir"), QStringLiteral("Imprimir (Ctrl+P)"),
         &TfrmPreviewReport::Imprimir);
    acao(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Salvar"), QStringLiteral("Salvar relatório (Ctrl+S)"),
         &TfrmPreviewReport::Salvar);
    acao(style()->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Abrir"), QStringLiteral("Abrir relatório (Ctrl+O)"),
         &TfrmPreviewReport::Abrir);
    FBarra->addSeparator();
    QAction *fechar = FBarra->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Fechar"));
    fechar->setToolTip(QStringLiteral("Fechar"));
    fechar->setData(QStringLiteral("Fechar"));
    connect(fechar, &QAction::triggered, this, &QDialog::reject);

    FRolagem = new QScrollArea(this);
    FRolagem->setAlignment(Qt::AlignCenter);
    FRolagem->setBackgroundRole(QPalette::Dark);
    // The view keeps a reference, so it is given the member and not the constructor's argument,
    // which may be gone while a non-modal window is still open.
    FVista = new TPaginaPreview(FRelatorio, FRolagem);
    FRolagem->setWidget(FVista);
    layout->addWidget(FRolagem, 1);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    FStatusPagina = new QLabel(status);
    FStatusPagina->setMinimumWidth(100);
    FStatusZoom = new QLabel(status);
    FStatusZoom->setMinimumWidth(50);
    status->addWidget(FStatusPagina);
    status->addWidget(FStatusZoom);
    layout->addWidget(status);

    // Shortcuts are matched before the focused widget receives the key, so Page Up and Page Down
    // turn pages instead of scrolling FRolagem.
    struct Atalho { QKeySequence tecla; void (TfrmPreviewReport::*slot)(); };
    const Atalho atalhos[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_O), &TfrmPreviewReport::Abrir},
        {QKeySequence(Qt::CTRL | Qt::Key_P), &TfrmPreviewReport::Imprimir},
        {QKeySequence(Qt::CTRL | Qt::Key_S), &TfrmPreviewReport::Salvar},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), &TfrmPreviewReport::PersonalizarZoom},
        {QKeySequence(Qt::Key_PageUp), &TfrmPreviewReport::PaginaAnterior},
        {QKeySequence(Qt::Key_PageDown), &TfrmPreviewReport::ProximaPagina},
        {QKeySequence(Qt::Key_End), &TfrmPreviewReport::UltimaPagina},
        {QKeySequence(Qt::Key_Home), &TfrmPreviewReport::PrimeiraPagina},
    };
    for (const auto &a : atalhos) {
        auto *atalho = new QShortcut(a.tecla, this);
        // Copied so that the lambda does not refer to the local table, which ends with the
        // constructor.
        const auto slot = a.slot;
        connect(atalho, &QShortcut::activated, this, Protegido([this, slot] { (this->*slot)(); }));
    }
    Atualiza();
}

TfrmPreviewReport::~TfrmPreviewReport()
{
    // Covers a window destroyed without going through done(); otherwise its cursor would stay on
    // the application's override stack.
    if (FCursorTrocado)
        QGuiApplication::restoreOverrideCursor();
}

// The hint must match exactly, shortcut included, as in "Imprimir (Ctrl+P)". A hint that no action
// carries gives nullptr.
QAction *TfrmPreviewReport::Acao(const QString &dica) const
{
    for (QAction *a : FBarra->actions())
        if (a->data().toString() == dica)
            return a;
    return nullptr;
}

// Page units divided by the resolution give inches, which become pixels through the screen's DPI:
// 8 inches at 96 DPI and 150% are 1152 pixels.
QSize TfrmPreviewReport::TamanhoEmTela(int zoom) const
{
    const QSizeF pagina = FRelatorio.TamanhoPagina() / FRelatorio.Resolucao();  // inches
    return QSize(qRound(pagina.width() * logicalDpiX() * zoom / 100.0),
                 qRound(pagina.height() * logicalDpiY() * zoom / 100.0));
}

QString TfrmPreviewReport::TextoPagina() const
{
    return QStringLiteral("Página: %1/%2").arg(FPagina).arg(FRelatorio.PageCount());
}

QString TfrmPreviewReport::TextoZoom() const
{
    return QStringLiteral("Zoom: %1%").arg(FZoom);
}

// Has to follow every change of FPagina or FZoom, as the view and the labels keep their own
// copies.
void TfrmPreviewReport::Atualiza()
{
    FVista->Pagina = FPagina - 1;
    FVista->resize(TamanhoEmTela(FZoom));
    // Turning a page leaves the size as it was, and resize() alone would then not repaint.
    FVista->update();
    FStatusPagina->setText(TextoPagina());
    FStatusZoom->setText(TextoZoom());
}

void TfrmPreviewReport::SetZoom(int zoom)
{
    FZoom = std::clamp(zoom, TfrmPersonalizaZoom::ZoomMinimo, TfrmPersonalizaZoom::ZoomMaximo);
    Atualiza();
}

// Takes the tighter of the two ratios, so that both sides fit. With 800 x 1100 pixels at 100% and
// an area of 1000 x 600, the ratios are 125 and 54.5, and the cast cuts the result down to 54,
// since rounding up could overflow the area. SetZoom's lower limit still applies.
void TfrmPreviewReport::PaginaInteira()
{
    const QSize cem = TamanhoEmTela(100);
    const QSize area = FRolagem->viewport()->size();
    SetZoom(int(std::min(area.width() * 100.0 / cem.width(), area.height() * 100.0 / cem.height())));
}

void TfrmPreviewReport::AjustarLargura()
{
    const QSize cem = TamanhoEmTela(100);
    // Room for the vertical scroll bar is set aside beforehand: a page as wide as the view is
    // often taller than it, and the bar would then cover part of the width. With 817 pixels, a bar
    // of 17 and a page of 800, the zoom is 100.
    const int largura = FRolagem->viewport()->width() - FRolagem->verticalScrollBar()->sizeHint().width();
    SetZoom(int(largura * 100.0 / cem.width()));
}

void TfrmPreviewReport::PrimeiraPagina()
{
    if (FPagina != 1) {
        FPagina = 1;
        Atualiza();
    }
}

void TfrmPreviewReport::PaginaAnterior()
{
    if (FPagina > 1) {
        --FPagina;
        Atualiza();
    }
}

void TfrmPreviewReport::ProximaPagina()
{
    if (FPagina < FRelatorio.PageCount()) {
        ++FPagina;
        Atualiza();
    }
}

void TfrmPreviewReport::UltimaPagina()
{
    // An empty report still counts as one page here, so FPagina never falls to 0.
    const int ultima = std::max(1, FRelatorio.PageCount());
    if (FPagina != ultima) {
        FPagina = ultima;
        Atualiza();
    }
}

void TfrmPreviewReport::ZoomDoMenu(const QString &rotulo)
{
    QString t = rotulo;
    // A menu caption can carry an & as its mnemonic mark, so it is removed along with the percent
    // sign. A caption that is then no integer leaves the zoom alone.
    t.remove(u'&').remove(u'%');
    bool ok = false;
    const int zoom = t.trimmed().toInt(&ok);
    if (ok)
        SetZoom(zoom);
}

void TfrmPreviewReport::PersonalizarZoom()
{
    TfrmPersonalizaZoom dialogo(this);
    dialogo.SetZoomInicial(FZoom);
    // Cancelling leaves FZoom untouched, as the dialog works on its own number.
    if (dialogo.exec() == QDialog::Accepted)
        SetZoom(dialogo.Zoom);
}

// Turns the printer's range, counted from 1, into page indexes counted from 0, both ends included.
// Pages 3 to 5 of a four-page report give 2 to 3, because the end is held to the last page. A
// from-page of 0 means that no range was set, so the whole report is printed; a range left empty
// prints nothing.
void TfrmPreviewReport::Imprime(QPrinter &impressora) const
{
    int de = 0;
    int ate = FRelatorio.PageCount() - 1;
    switch (impressora.printRange()) {
    case QPrinter::PageRange:
        if (impressora.fromPage() > 0) {
            de = impressora.fromPage() - 1;
            ate = std::min(ate, impressora.toPage() > 0 ? impressora.toPage() - 1 : ate);
        }
        break;
    case QPrinter::CurrentPage:
        de = ate = FPagina - 1;
        break;
    default:
        break;
    }
    if (de > ate)
        return;
    // Puts the origin at the corner of the paper instead of at the printer's margins.
    impressora.setFullPage(true);
    FRelatorio.Imprime(impressora, de, ate);
}

void TfrmPreviewReport::Imprimir()
{
    // The dialog edits FImpressora itself, so choices made here or in ConfigurarImpressora last as
    // long as the window.
    QPrintDialog dialogo(&FImpressora, this);
    dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage);
    dialogo.setMinMax(1, std::max(1, FRelatorio.PageCount()));
    if (dialogo.exec() == QDialog::Accepted)
        Imprime(FImpressora);
}

void TfrmPreviewReport::ConfigurarImpressora()
{
    QPageSetupDialog dialogo(&FImpressora, this);
    dialogo.exec();
}

void TfrmPreviewReport::Salva(const QString &arquivo) const
{
    FRelatorio.SalvaPdf(arquivo);
}

void TfrmPreviewReport::Salvar()
{
    QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar relatório"),
                                                   FRelatorio.Titulo() + QStringLiteral(".pdf"),
                                                   QStringLiteral("Arquivo PDF (*.pdf)"));
    if (arquivo.isEmpty())
        return;
    // A name typed with another extension is kept; the ending is added just when there is none.
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".pdf");
    Salva(arquivo);
}

void TfrmPreviewReport::Abre(const QString &arquivo)
{
    if (!QFileInfo::exists(arquivo)) {
        MostraMensagemInformacao(QStringLiteral("Arquivo inexistente."));
        return;
    }
    // The path is made absolute because a relative one would not form a complete file URL for the
    // system.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(arquivo).absoluteFilePath()));
}

void TfrmPreviewReport::Abrir()
{
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir relatório"), QString(),
                                                         QStringLiteral("Arquivo PDF (*.pdf)"));
    if (!arquivo.isEmpty())
        Abre(arquivo);
}

// A busy cursor set by the caller would cover the preview too, so an arrow is pushed on top of it.
// The flag is needed because a window can be shown more than once, and each push must be matched
// by one pop.
void TfrmPreviewReport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!FCursorTrocado) {
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        FCursorTrocado = true;
    }
    setWindowTitle(QStringLiteral("Visualização de relatório: ") + FRelatorio.Titulo());
}

// Accepting, rejecting and closing a visible dialog all end here. The cursor goes back before the
// base call, so code reacting to finished() already has the caller's cursor, and clearing the flag
// stops the destructor from popping one that belongs to someone else.
void TfrmPreviewReport::done(int resultado)
{
    if (FCursorTrocado) {
        QGuiApplication::restoreOverrideCursor();
        FCursorTrocado = false;
    }
    QDialog::done(resultado);
}

void TfrmPreviewReport::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The zoom does not follow the window: after PaginaInteira or AjustarLargura the percentage
    // stays fixed until one of them is called again.
    Atualiza();
}

// The unique_ptr owns the window and frees it on return, even if exec() throws. That is why
// WA_DeleteOnClose is not set here: the window would be deleted twice.
void VisualizaRelModal(const TRelatorio &relatorio)
{
    std::unique_ptr<TfrmPreviewReport> janela;
    if (Instancia())
        Instancia()->close();
    janela = std::make_unique<TfrmPreviewReport>(relatorio, QApplication::activeWindow());
    Instancia() = janela.get();
    janela->setWindowState(Qt::WindowMaximized);
    janela->exec();
    Instancia() = nullptr;
}

void VisualizaRel(const TRelatorio &relatorio)
{
    // the window shows the latest report
    if (Instancia())
        Instancia()->close();
    auto *janela = new TfrmPreviewReport(relatorio, QApplication::activeWindow());
    // Nobody waits for this window, so it frees itself on closing, which also clears the pointer
    // held by Instancia().
    janela->setAttribute(Qt::WA_DeleteOnClose);
    Instancia() = janela;
    Instancia()->setWindowState(Qt::WindowMaximized);
    Instancia()->show();
    Instancia()->raise();
}
