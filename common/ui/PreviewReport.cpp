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
#include <QLabel>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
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

// One page at the current zoom.
class TPaginaPreview : public QWidget {
public:
    TPaginaPreview(const TRelatorio &relatorio, QWidget *parent) : QWidget(parent), FRelatorio(relatorio) {}
    int Pagina = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        FRelatorio.Desenha(p, Pagina, QRectF(rect()));
        p.setPen(Qt::darkGray);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    const TRelatorio &FRelatorio;
};

namespace {
QPointer<TfrmPreviewReport> &Instancia()
{
    static QPointer<TfrmPreviewReport> instancia;
    return instancia;
}
}  // namespace

TfrmPreviewReport::TfrmPreviewReport(const TRelatorio &relatorio, QWidget *parent)
    : QDialog(parent), FRelatorio(relatorio), FImpressora(QPrinter::HighResolution)
{
    setWindowTitle(QStringLiteral("Visualização do relatório"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(730, 533);
    FImpressora.setPageLayout(FRelatorio.Layout());
    FImpressora.setDocName(FRelatorio.Titulo());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FBarra = new QToolBar(this);
    FBarra->setIconSize(QSize(25, 25));
    layout->addWidget(FBarra);

    auto acao = [this](QStyle::StandardPixmap icone, const QString &texto, const QString &dica, auto slot) {
        QAction *a = FBarra->addAction(style()->standardIcon(icone), texto);
        a->setToolTip(dica);
        a->setStatusTip(dica);
        a->setData(dica);
        connect(a, &QAction::triggered, this, Protegido([this, slot] { (this->*slot)(); }));
        return a;
    };
    acao(QStyle::SP_FileDialogContentsView, QStringLiteral("Página"), QStringLiteral("Página inteira"),
         &TfrmPreviewReport::PaginaInteira);
    acao(QStyle::SP_FileDialogDetailedView, QStringLiteral("Largura"), QStringLiteral("Ajustar largura"),
         &TfrmPreviewReport::AjustarLargura);
    QAction *zoom = acao(QStyle::SP_FileDialogInfoView, QStringLiteral("Zoom"),
                         QStringLiteral("Personalizar Zoom (Ctrl + Z)"), &TfrmPreviewReport::PersonalizarZoom);
    FMenuZoom = new QMenu(this);
    for (int z = 10; z <= 200; z += 10) {
        QAction *item = FMenuZoom->addAction(QStringLiteral("%1%").arg(z));
        connect(item, &QAction::triggered, this, Protegido([this, item] { ZoomDoMenu(item->text()); }));
    }
    connect(FMenuZoom->addAction(QStringLiteral("Personalizar...")), &QAction::triggered, this,
            Protegido([this] { PersonalizarZoom(); }));
    zoom->setMenu(FMenuZoom);
    if (auto *botao = qobject_cast<QToolButton *>(FBarra->widgetForAction(zoom)))
        botao->setPopupMode(QToolButton::MenuButtonPopup);
    FBarra->addSeparator();
    acao(QStyle::SP_MediaSkipBackward, QStringLiteral("Primeira"), QStringLiteral("Primeira página"),
         &TfrmPreviewReport::PrimeiraPagina);
    acao(QStyle::SP_MediaSeekBackward, QStringLiteral("Anterior"), QStringLiteral("Página anterior"),
         &TfrmPreviewReport::PaginaAnterior);
    acao(QStyle::SP_MediaSeekForward, QStringLiteral("Próxima"), QStringLiteral("Próxima página"),
         &TfrmPreviewReport::ProximaPagina);
    acao(QStyle::SP_MediaSkipForward, QStringLiteral("Última"), QStringLiteral("Última página"),
         &TfrmPreviewReport::UltimaPagina);
    FBarra->addSeparator();
    acao(QStyle::SP_ComputerIcon, QStringLiteral("Impressora"), QStringLiteral("Configurar Impressora"),
         &TfrmPreviewReport::ConfigurarImpressora);
    acao(QStyle::SP_FileDialogStart, QStringLiteral("Imprimir"), QStringLiteral("Imprimir (Ctrl+P)"),
         &TfrmPreviewReport::Imprimir);
    acao(QStyle::SP_DialogSaveButton, QStringLiteral("Salvar"), QStringLiteral("Salvar relatório (Ctrl+S)"),
         &TfrmPreviewReport::Salvar);
    acao(QStyle::SP_DialogOpenButton, QStringLiteral("Abrir"), QStringLiteral("Abrir relatório (Ctrl+O)"),
         &TfrmPreviewReport::Abrir);
    FBarra->addSeparator();
    QAction *fechar = FBarra->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Fechar"));
    fechar->setToolTip(QStringLiteral("Fechar"));
    fechar->setData(QStringLiteral("Fechar"));
    connect(fechar, &QAction::triggered, this, &QDialog::reject);

    FRolagem = new QScrollArea(this);
    FRolagem->setAlignment(Qt::AlignCenter);
    FRolagem->setBackgroundRole(QPalette::Dark);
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
        const auto slot = a.slot;
        connect(atalho, &QShortcut::activated, this, Protegido([this, slot] { (this->*slot)(); }));
    }
    Atualiza();
}

TfrmPreviewReport::~TfrmPreviewReport()
{
    if (FCursorTrocado)
        QGuiApplication::restoreOverrideCursor();
}

QAction *TfrmPreviewReport::Acao(const QString &dica) const
{
    for (QAction *a : FBarra->actions())
        if (a->data().toString() == dica)
            return a;
    return nullptr;
}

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

void TfrmPreviewReport::Atualiza()
{
    FVista->Pagina = FPagina - 1;
    FVista->resize(TamanhoEmTela(FZoom));
    FVista->update();
    FStatusPagina->setText(TextoPagina());
    FStatusZoom->setText(TextoZoom());
}

void TfrmPreviewReport::SetZoom(int zoom)
{
    FZoom = std::clamp(zoom, TfrmPersonalizaZoom::ZoomMinimo, TfrmPersonalizaZoom::ZoomMaximo);
    Atualiza();
}

void TfrmPreviewReport::PaginaInteira()
{
    const QSize cem = TamanhoEmTela(100);
    const QSize area = FRolagem->viewport()->size();
    SetZoom(int(std::min(area.width() * 100.0 / cem.width(), area.height() * 100.0 / cem.height())));
}

void TfrmPreviewReport::AjustarLargura()
{
    const QSize cem = TamanhoEmTela(100);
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
    const int ultima = std::max(1, FRelatorio.PageCount());
    if (FPagina != ultima) {
        FPagina = ultima;
        Atualiza();
    }
}

void TfrmPreviewReport::ZoomDoMenu(const QString &rotulo)
{
    QString t = rotulo;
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
    if (dialogo.exec() == QDialog::Accepted)
        SetZoom(dialogo.Zoom);
}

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
    impressora.setFullPage(true);
    FRelatorio.Imprime(impressora, de, ate);
}

void TfrmPreviewReport::Imprimir()
{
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
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(arquivo).absoluteFilePath()));
}

void TfrmPreviewReport::Abrir()
{
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir relatório"), QString(),
                                                         QStringLiteral("Arquivo PDF (*.pdf)"));
    if (!arquivo.isEmpty())
        Abre(arquivo);
}

void TfrmPreviewReport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!FCursorTrocado) {
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        FCursorTrocado = true;
    }
    setWindowTitle(QStringLiteral("Visualização de relatório: ") + FRelatorio.Titulo());
}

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
    Atualiza();
}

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
    janela->setAttribute(Qt::WA_DeleteOnClose);
    Instancia() = janela;
    Instancia()->setWindowState(Qt::WindowMaximized);
    Instancia()->show();
    Instancia()->raise();
}
