/*
 * Runs the verification behind a wait window and then shows the failed findings in a modal dialog,
 * one tab per group that has some. Execute drives the controller, stores the tree and the
 * last-period flag for later use, and calls MostraCriticas, which builds the tabs and blocks until
 * the dialog closes. Clicking a linked title stores its target and accepts the dialog. The frames
 * refer directly to the controller's findings, so these must not be released while the tabs exist.
 */
#include "validation/ui/Criticas.h"

#include "common/Interacao.h"
#include "common/Tipos.h"
#include "common/ui/Espera.h"
#include "common/ui/NumberEdit.h"
#include "common/ui/Protecao.h"
#include "model/cArvore.h"
#include "validation/ControleCriticas.h"
#include "validation/ResultadoCriticas.h"
#include "validation/ui/Critica.h"
#include "validation/ui/RelCriticas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QKeyEvent>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

TPainelCriticas::TPainelCriticas(QTabWidget *APageControl, const QString &Nome) : QWidget(APageControl)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    FScrollBox = new QScrollArea(this);
    FScrollBox->setFrameShape(QFrame::NoFrame);
    FScrollBox->setWidgetResizable(true);
    FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FConteudo = new QWidget(FScrollBox);
    FLista = new QVBoxLayout(FConteudo);
    FLista->setContentsMargins(0, 0, 0, 0);
    FLista->setSpacing(0);
    // This stretch stays last in the list and pushes the frames to the top when they do not fill
    // the panel.
    FLista->addStretch(1);
    FScrollBox->setWidget(FConteudo);
    l->addWidget(FScrollBox);
    APageControl->addTab(this, Nome);
}

int TPainelCriticas::AdicionaCritica(TCritica &Critica)
{
    auto *quadro = new TfrmCritica(FConteudo, Critica);
    // Inserting at count() - 1 puts the frame before the closing stretch and after the earlier
    // frames.
    FLista->insertWidget(FLista->count() - 1, quadro);
    // The panel may not have its final size yet, so at least 600 is assumed; resizeEvent measures
    // again with the real width.
    quadro->Configura(std::max(width(), 600));
    FQuadros.push_back(quadro);
    return int(FQuadros.size()) - 1;
}

TfrmCritica *TPainelCriticas::GetQuadro(int Index) const
{
    return Index >= 0 && Index < Count() ? FQuadros[std::size_t(Index)] : nullptr;
}

void TPainelCriticas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The viewport's width leaves out the vertical scroll bar, so text is measured at the width
    // the frames really get.
    const int largura = FScrollBox->viewport()->width();
    for (TfrmCritica *q : FQuadros)
        q->Configura(largura);
}

TfrmCriticas::TfrmCriticas(QWidget *AOwner, TControleCriticas &ControleCriticas)
    : QDialog(AOwner), FControle(ControleCriticas)
{
    setWindowTitle(QStringLiteral("Críticas"));
    resize(760, 560);
    auto *raiz = new QVBoxLayout(this);
    FPaginas = new QTabWidget(this);
    FPaginas->setObjectName(QStringLiteral("pgcCriticas"));
    raiz->addWidget(FPaginas, 1);

    auto *totais = new QHBoxLayout;
    const auto icone = [this](QStyle::StandardPixmap qual, const QString &dica) {
        auto *l = new QLabel(this);
        l->setPixmap(style()->standardIcon(qual).pixmap(20, 20));
        l->setToolTip(dica);
        return l;
    };
    const auto total = [this](const char *nome) {
        auto *e = new TNumberEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setFixedWidth(60);
        e->setAlignment(Qt::AlignRight);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, QColor(255, 255, 225));
        e->setPalette(p);
        e->SetValue(0);
        return e;
    };
    FTotalPendente = total("edtTotalPendente");
    FTotalAviso = total("edtTotalAviso");
    totais->addWidget(icone(QStyle::SP_MessageBoxCritical, QStringLiteral("Pendente")));
    totais->addWidget(FTotalPendente);
    totais->addWidget(new QLabel(QStringLiteral("Críticas que impedem a transmissão"), this));
    totais->addSpacing(24);
    totais->addWidget(icone(QStyle::SP_MessageBoxWarning, QStringLiteral("Aviso")));
    totais->addWidget(FTotalAviso);
    totais->addWidget(new QLabel(QStringLiteral("Avisos"), this));
    totais->addStretch(1);
    raiz->addLayout(totais);

    auto *barra = new QHBoxLayout;
    FImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    FImprimir->setObjectName(QStringLiteral("BitBtn1"));
    // Without this the button could become the default when focused, and Enter would print instead
    // of pressing OK.
    FImprimir->setAutoDefault(false);
    FOk = new QPushButton(QStringLiteral("OK"), this);
    FOk->setObjectName(QStringLiteral("btnOk"));
    FOk->setDefault(true);
    barra->addStretch(1);
    barra->addWidget(FImprimir);
    barra->addWidget(FOk);
    raiz->addLayout(barra);
    connect(FImprimir, &QPushButton::clicked, this, Protegido([this] { Imprimir(); }));
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);

    // The keys are previewed before any control of the dialog takes them.
    qApp->installEventFilter(this);

    // Printing goes through a replaceable function; by default it opens the report dialog with
    // this dialog as parent.
    ImprimeRelatorio = [this](const TGruposCriticas &grupos, const QString &municipio, const QString &uf, int ano) {
        TfrmRelCriticas::Execute(grupos, municipio, uf, ano, false, this);
    };
}

TfrmCriticas::~TfrmCriticas()
{
    // The wait window may be a child of this dialog's parent, in which case destroying the dialog
    // would not destroy it.
    delete FEspera.data();
}

TPainelCriticas *TfrmCriticas::Painel(int Index) const
{
    // Gives nullptr for an index without a page as well as for a page of another type.
    return qobject_cast<TPainelCriticas *>(FPaginas->widget(Index));
}

// Returns false only when the controller reports an unfinished run; a finished run returns true
// whatever it found. With MostrarCriticas false, findings are not shown, but the message that
// there are none still appears.
bool TfrmCriticas::Execute(TArvore *Arvore, TValoresCalculados *ValoresCalculados, bool UltimoPeriodo,
                           bool MostrarCriticas)
{
    // Cursor, wait window and the controller's message pump are put back on
    // every way out.
    struct TGuarda {
        TfrmCriticas &f;
        std::function<void()> bomba;
        bool cursor = true;
        // The callback is copied before Execute replaces it, so the destructor can put the earlier
        // one back.
        explicit TGuarda(TfrmCriticas &form) : f(form), bomba(form.FControle.ProcessaMensagens)
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        void RestauraCursor()
        {
            // Override cursors form a stack in Qt, so each set needs exactly one restore. The flag
            // lets Execute restore early without the destructor popping a second time.
            if (cursor)
                QApplication::restoreOverrideCursor();
            cursor = false;
        }
        ~TGuarda()
        {
            f.FControle.ProcessaMensagens = bomba;
            delete f.FEspera.data();
            RestauraCursor();
        }
    } guarda(*this);

    // The wait window is application-modal: while the run lets events through
    // for its Cancel button, no other window takes input, so nothing can
    // change or release the declaration under the run.
    FEspera = new TfrmEspera(parentWidget() ? parentWidget() : this);
    FEspera->SetRotulo(QStringLiteral("Verificando os dados. Aguarde..."));
    FEspera->setWindowModality(Qt::ApplicationModal);
    // Cancel only asks the controller to stop and hides the window; the guard deletes it later,
    // once the run has returned and the window's own callback is no longer active.
    FEspera->OnCancel = [this] {
        FControle.Interrompe();
        if (FEspera)
            FEspera->hide();
    };
    FEspera->show();
    // Events processed during the run are what lets a click on Cancel arrive while Execute is
    // still busy in the controller.
    FControle.ProcessaMensagens = [] { QApplication::processEvents(); };
    QApplication::processEvents();

    FArvore = Arvore;
    FUltimoPeriodo = UltimoPeriodo;
    const bool concluida = FControle.Execute(Arvore, ValoresCalculados);
    // Done before the completion test, so an interrupted run also updates it. The configuration
    // keeps only the address of the controller's list, which has to stay alive while it is used.
    if (Arvore)
        Arvore->ConfiguracaoDeclaracao().ListaCriticasRemuneracao = &FControle.ListaCriticasRemuneracao();
    if (!concluida)
        return false;

    // The guard would do this only when Execute returns, after the message or dialog had closed,
    // leaving the wait cursor over both.
    guarda.RestauraCursor();
    FEspera->hide();
    const TGruposCriticas &grupos = FControle.GruposCriticas();
    if (grupos.Pendentes() == 0 && grupos.Avisos() == 0)
        MostraMensagemInformacao(QStringLiteral("Os dados foram verificados e nenhuma pendência foi encontrada."));
    else if (MostrarCriticas)
        MostraCriticas();
    return true;
}

void TfrmCriticas::MostraCriticas()
{
    // Applied before any group is read, so tabs and totals are built from the same state.
    AplicaRegraUltimoPeriodo(FControle, FUltimoPeriodo);
    const TGruposCriticas &grupos = FControle.GruposCriticas();
    for (int g = 0; g < grupos.Total(); ++g) {
        TGrupoCriticas *grupo = grupos.Get(g);
        // A group with nothing pending and no warning gets no tab, so tab numbers and group
        // numbers can differ.
        if (grupo->Total(TCriticaStatus::csPendente) + grupo->Total(TCriticaStatus::csAviso) == 0)
            continue;
        auto *painel = new TPainelCriticas(FPaginas, grupo->Nome);
        for (int i = 0; i < grupo->Total(); ++i) {
            TCritica *c = grupo->GetCritica(i);
            if (!c->Falhou())
                continue;
            TfrmCritica *q = painel->GetQuadro(painel->AdicionaCritica(*c));
            // Otherwise OnTitleClick stays empty, and the title neither looks like a link nor
            // reacts to a click.
            if (c->Clicavel)
                q->OnTitleClick = [this](TCritica &critica) { SelecionaCritica(critica); };
            // The read mark is looked up by code and condition, so several findings can share one;
            // a change in one frame refreshes them all.
            connect(q, &TfrmCritica::LeituraAlterada, this, &TfrmCriticas::AtualizaLeituras);
        }
    }
    FTotalPendente->SetValue(grupos.Pendentes());
    FTotalAviso->SetValue(grupos.Avisos());
    if (FPaginas->count() > 0) {
        FPaginas->setCurrentIndex(FPaginas->count() - 1);
        FPaginas->setCurrentIndex(0);
    }
    exec();
}

void TfrmCriticas::SelecionaCritica(TCritica &Critica)
{
    // Stored before accept, so the target is in place when exec returns in MostraCriticas.
    FTarget = Critica.TargetFocus;
    accept();
}

// Hands over the controller's full groups, not just the findings that have a frame. Without a
// tree, the names stay empty and the year 0; with a tree but no entity, only the names stay empty.
void TfrmCriticas::Imprimir()
{
    QString municipio;
    QString uf;
    int ano = 0;
    if (FArvore) {
        const TEnteFederado *ente = FArvore->ConfiguracaoDeclaracao().EnteFederado.get();
        if (ente) {
            municipio = ente->Nom_Muni;
            uf = ente->Sig_UF;
        }
        ano = FArvore->Num_Ano();
    }
    if (ImprimeRelatorio)
        ImprimeRelatorio(FControle.GruposCriticas(), municipio, uf, ano);
}

void TfrmCriticas::MudaAba(int passo)
{
    const int n = FPaginas->count();
    if (n == 0)
        return;
    int i = FPaginas->currentIndex();
    for (int k = 0; k < n; ++k) {
        // Adding n keeps the result from going negative: with 3 tabs, going back from tab 0 gives
        // (0 - 1 + 3) % 3 = 2. Hidden tabs are stepped over, and n steps at most lead back to the
        // start.
        i = (i + passo + n) % n;
        if (FPaginas->isTabVisible(i)) {
            FPaginas->setCurrentIndex(i);
            return;
        }
    }
}

void TfrmCriticas::AtualizaLeituras()
{
    for (int p = 0; p < FPaginas->count(); ++p)
        if (TPainelCriticas *painel = Painel(p))
            for (int i = 0; i < painel->Count(); ++i)
                painel->GetQuadro(i)->AtualizaLeitura();
}

bool TfrmCriticas::eventFilter(QObject *objeto, QEvent *event)
{
    // The filter sits on the application and sees the events of all its objects. Only key presses
    // for widgets whose window is this dialog are handled; a report opened on top has its own
    // window and keeps its keys.
    if (event->type() != QEvent::KeyPress || !objeto->isWidgetType()
        || static_cast<QWidget *>(objeto)->window() != this)
        return QDialog::eventFilter(objeto, event);
    const auto *tecla = static_cast<QKeyEvent *>(event);
    const bool ctrl = tecla->modifiers() & Qt::ControlModifier;
    if (ctrl && (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab)) {
        // Shift+Tab can arrive as Backtab or as Tab with the Shift modifier; both go back one tab.
        const bool volta = tecla->key() == Qt::Key_Backtab || (tecla->modifiers() & Qt::ShiftModifier);
        MudaAba(volta ? -1 : 1);
        return true;
    }
    // Closes the dialog even when a text box has the focus. Escape with a modifier goes on to the
    // control.
    if (tecla->key() == Qt::Key_Escape && tecla->modifiers() == Qt::NoModifier) {
        reject();
        return true;
    }
    return QDialog::eventFilter(objeto, event);
}

void TfrmCriticas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FOk->setFocus();
    // Centres on the parent's top-level window, frame included, even when the parent is a widget
    // deep inside it. Without a parent the position is left alone.
    if (parentWidget())
        move(parentWidget()->window()->frameGeometry().center() - rect().center());
}
