/*
 * Builds the entry pages for the consolidated and the indirect administration, and the modal
 * dialog that adds or alters an institution. Fields are bound to data objects, and an event filter
 * on each CNPJ box runs OnCNPJExit when the focus leaves it. On the indirect page a button goes
 * through the dialog to functions that change the tree and the list together, then a signal tells
 * the owner. The grid is redrawn from the list, and row numbers serve as list indexes. Initialize
 * has to supply the tree before the buttons do anything.
 */
#include "model/ui/frmAdministracao.h"

#include "common/Interacao.h"
#include "common/ui/Protecao.h"
#include "model/cArvore.h"
#include "model/cInstituicao.h"
#include "model/ui/Vinculos.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString MensagemCNPJInvalido = QStringLiteral("CNPJ inválido.");
const QString PerguntaExcluir = QStringLiteral("Deseja realmente excluir a instituição selecionada?");
// The masks have 14 and 10 digit positions. The bound fields hold only those digits, without the
// punctuation.
const QString MascaraCNPJ = QStringLiteral("99.999.999/9999-99");
const QString MascaraTelefone = QStringLiteral("(99)9999-9999");

// The object name matters: the Controle methods find a box by the name that the data class gives
// for a field.
QLineEdit *Texto(QWidget *pai, const char *nome, int limite)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(limite);
    return e;
}

// The five fields of an institution in a form, bound to its data.
QLineEdit *FormularioInstituicao(QFormLayout *f, QWidget *pai, TDadosInstituicao &d)
{
    using C = TCampoInstituicao;
    // Used by both the dialog and the second page of the indirect administration, so a change here
    // shows in both. Returns the CNPJ box because the caller has to install its event filter on
    // it.
    auto *nome = Texto(pai, "edtNome", TDadosInstituicao::LimiteNome);
    auto *cnpj = NovaMascara(MascaraCNPJ, pai, QStringLiteral("mseCNPJ"));
    auto *responsavel = Texto(pai, "edtResponsavel", TDadosInstituicao::LimiteResponsavel);
    auto *telefone = NovaMascara(MascaraTelefone, pai, QStringLiteral("mseTelefone"));
    auto *email = Texto(pai, "edtEmail", TDadosInstituicao::LimiteEmail);
    nome->setMinimumWidth(360);
    cnpj->setMaximumWidth(160);
    telefone->setMaximumWidth(120);
    f->addRow(QStringLiteral("Nome:"), nome);
    f->addRow(QStringLiteral("CNPJ:"), cnpj);
    f->addRow(QStringLiteral("Responsável:"), responsavel);
    f->addRow(QStringLiteral("Telefone:"), telefone);
    f->addRow(QStringLiteral("E-mail:"), email);
    // The lambdas hold `d` by reference, so the data object must exist for as long as the boxes
    // can be edited.
    VinculaTexto(nome, d, int(C::Nome), [&d] { return d.Nome(); }, [&d](const QString &v) { d.SetNome(v); });
    VinculaMascara(cnpj, d, int(C::CNPJ), [&d] { return d.CNPJ(); }, [&d](const QString &v) { d.SetCNPJ(v); });
    VinculaTexto(responsavel, d, int(C::Responsavel), [&d] { return d.Responsavel(); },
                 [&d](const QString &v) { d.SetResponsavel(v); });
    VinculaMascara(telefone, d, int(C::Telefone), [&d] { return d.Telefone(); },
                   [&d](const QString &v) { d.SetTelefone(v); });
    VinculaTexto(email, d, int(C::Email), [&d] { return d.Email(); }, [&d](const QString &v) { d.SetEmail(v); });
    return cnpj;
}

// A box that loses the focus because it was disabled is not treated as left by the user, so no
// check runs then.
bool SaidaDe(QObject *objeto, QEvent *evento, QLineEdit *caixa)
{
    return objeto == caixa && evento->type() == QEvent::FocusOut && caixa->isEnabled();
}

} // namespace

void ValidaCNPJSaida(QLineEdit *caixa)
{
    // The check receives the text without the mask's literals, which is "" for an untouched box.
    if (CNPJSaidaValido(TextoSemLiterais(caixa)))
        return;
    MostraMensagemErro(MensagemCNPJInvalido);
    // The focus is still moving while FocusOut is handled, so taking it back waits for the next
    // turn of the event loop. With the box as context, the call is dropped if the box is destroyed
    // first.
    QTimer::singleShot(0, caixa, [caixa] { caixa->setFocus(Qt::OtherFocusReason); });
}

// ---------------------------------------------------------------------------

TfrmAdministracaoDireta::TfrmAdministracaoDireta(TDadosAdministracaoDireta &dados, QWidget *parent)
    : QWidget(parent), FDados(dados)
{
    // A default that can be replaced from outside; an empty function turns the exit check off, as
    // eventFilter tests it first.
    OnCNPJExit = ValidaCNPJSaida;
    using C = TCampoAdministracaoDireta;
    setObjectName(QStringLiteral("frmAdministracaoDireta"));
    auto *v = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral("Administração Consolidada"), this);
    auto *f = new QFormLayout(grupo);
    auto *nome = Texto(grupo, "edtNome", TDadosAdministracaoDireta::LimiteNome);
    nome->setMinimumWidth(360);
    FCNPJ = NovaMascara(MascaraCNPJ, grupo, QStringLiteral("mseCNPJ"));
    FCNPJ->setMaximumWidth(160);
    auto *telefone = NovaMascara(MascaraTelefone, grupo, QStringLiteral("mseTelefone"));
    telefone->setMaximumWidth(120);
    auto *email = Texto(grupo, "edtEmail", TDadosAdministracaoDireta::LimiteEmail);
    f->addRow(QStringLiteral("Nome:"), nome);
    f->addRow(QStringLiteral("CNPJ:"), FCNPJ);
    f->addRow(QStringLiteral("Telefone:"), telefone);
    f->addRow(QStringLiteral("E-mail:"), email);
    v->addWidget(grupo);
    v->addStretch(1);

    // A local reference lets the lambdas capture the data object instead of the page.
    TDadosAdministracaoDireta &d = FDados;
    VinculaTexto(nome, d, int(C::Nome), [&d] { return d.Nome(); }, [&d](const QString &x) { d.SetNome(x); });
    VinculaMascara(FCNPJ, d, int(C::CNPJ), [&d] { return d.CNPJ(); }, [&d](const QString &x) { d.SetCNPJ(x); });
    VinculaMascara(telefone, d, int(C::Telefone), [&d] { return d.Telefone(); },
                   [&d](const QString &x) { d.SetTelefone(x); });
    VinculaTexto(email, d, int(C::Email), [&d] { return d.Email(); }, [&d](const QString &x) { d.SetEmail(x); });
    FCNPJ->installEventFilter(this);
}

// Gives null when no child has the name, and SelecionaCampo then returns false through
// MostraControle.
QWidget *TfrmAdministracaoDireta::Controle(TCampoAdministracaoDireta campo) const
{
    return findChild<QWidget *>(TDadosAdministracaoDireta::NomeControle(campo));
}

bool TfrmAdministracaoDireta::SelecionaCampo(TCampoAdministracaoDireta campo) const
{
    return MostraControle(Controle(campo));
}

// The filter sees the event before the box does, so the check and its message run first. The event
// is then passed on, because the box still has to finish its own focus handling.
bool TfrmAdministracaoDireta::eventFilter(QObject *objeto, QEvent *evento)
{
    if (SaidaDe(objeto, evento, FCNPJ) && OnCNPJExit)
        Protege([this] { OnCNPJExit(FCNPJ); });
    return QWidget::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------

TfrmDadosInstituicao::TfrmDadosInstituicao(const QString &titulo, QWidget *parent)
    : QDialog(parent)
{
    OnCNPJExit = ValidaCNPJSaida;
    setObjectName(QStringLiteral("frmDadosInstituicao"));
    setWindowTitle(titulo);
    setModal(true);
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    FCNPJ = FormularioInstituicao(f, this, FDados);
    v->addLayout(f);
    // The result of Confirma is ignored here; it closes the dialog itself when the data passes.
    BotoesConfirmacao(this, v, [this] { Confirma(); });
    FCNPJ->installEventFilter(this);
    // Has to follow the fields and buttons, because the fixed size is taken from the layout as it
    // stands at this point.
    setFixedSize(sizeHint());
}

QWidget *TfrmDadosInstituicao::Controle(TCampoInstituicao campo) const
{
    return findChild<QWidget *>(TDadosInstituicao::NomeControle(campo));
}

bool TfrmDadosInstituicao::Confirma()
{
    // The failure carries its field as an int, which is turned back into the enum to find the
    // control. The dialog stays open until Verifica reports no failure.
    if (MostraFalha(FDados.Verifica(), [this](int campo) { return Controle(TCampoInstituicao(campo)); }))
        return false;
    accept();
    return true;
}

bool TfrmDadosInstituicao::eventFilter(QObject *objeto, QEvent *evento)
{
    // A FocusOut that arrives once the dialog is hidden, as when it closes, must not open an error
    // box, hence the visibility test.
    if (SaidaDe(objeto, evento, FCNPJ) && OnCNPJExit && isVisible())
        Protege([this] { OnCNPJExit(FCNPJ); });
    return QDialog::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------

TfrmAdministracaoIndireta::TfrmAdministracaoIndireta(TDadosInstituicao &pagina, TListaInstituicao &lista,
                                                     QWidget *parent)
    : QWidget(parent), FPagina(pagina), FLista(lista)
{
    OnCNPJExit = ValidaCNPJSaida;
    setObjectName(QStringLiteral("frmAdministracaoIndireta"));
    // Held as a function so that the way a dialog is run can be replaced; true stands for
    // accepted.
    ExecutaDialogo = [](TfrmDadosInstituicao &d) { return d.exec() == QDialog::Accepted; };
    auto *v = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    FAdicionar = new QPushButton(QStringLiteral("Adicionar"), this);
    FAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    FAlterar = new QPushButton(QStringLiteral("Alterar"), this);
    FAlterar->setObjectName(QStringLiteral("btnAlterar"));
    FExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    FExcluir->setObjectName(QStringLiteral("btnExcluir"));
    barra->addWidget(FAdicionar);
    barra->addWidget(FAlterar);
    barra->addWidget(FExcluir);
    barra->addStretch(1);
    v->addLayout(barra);

    // Page order is fixed: index 0 is the list and index 1 the single institution. PaginaLista,
    // the Mostra methods and Controle rely on these numbers.
    FPaginas = new QStackedWidget(this);
    FPaginas->setObjectName(QStringLiteral("pgcInstituicoes"));
    auto *lista_ = new QGroupBox(QStringLiteral("Instituições de Administração Indireta"), FPaginas);
    lista_->setObjectName(QStringLiteral("tshListaInstituicoes"));
    auto *vl = new QVBoxLayout(lista_);
    FGrade = new QTableWidget(1, 1, lista_);
    FGrade->setObjectName(QStringLiteral("grdInstituicoes"));
    FGrade->setHorizontalHeaderLabels({QStringLiteral("Nome")});
    FGrade->horizontalHeader()->setStretchLastSection(true);
    FGrade->verticalHeader()->setVisible(false);
    FGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrade->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vl->addWidget(FGrade);
    FPaginas->addWidget(lista_);

    auto *inst = new QGroupBox(QStringLiteral("Instituição de Administração Indireta"), FPaginas);
    inst->setObjectName(QStringLiteral("tshInstituicao"));
    auto *vi = new QVBoxLayout(inst);
    auto *f = new QFormLayout;
    FCNPJ = FormularioInstituicao(f, inst, FPagina);
    vi->addLayout(f);
    vi->addStretch(1);
    FPaginas->addWidget(inst);
    v->addWidget(FPaginas, 1);
    FCNPJ->installEventFilter(this);

    connect(FAdicionar, &QPushButton::clicked, this, Protegido([this] { btnAdicionarClick(); }));
    connect(FAlterar, &QPushButton::clicked, this, Protegido([this] { btnAlterarClick(); }));
    connect(FExcluir, &QPushButton::clicked, this, Protegido([this] { btnExcluirClick(); }));
    connect(FPaginas, &QStackedWidget::currentChanged, this, [this] { AtualizaBotoes(); });
    // Editing the page marks the declaration changed (through its owner) and
    // updates the buttons; it changes no institution.
    connect(&FPagina, &TDadosFormulario::Alterado, this, [this] { AtualizaBotoes(); });
    // The callback holds this page by pointer, so the list may call it only while the page exists.
    // Assigning another function to it later would stop the grid from following the list.
    FLista.OnAtualizacao = [this] { MostraGrade(); };
    MostraGrade();
}

// While FArvore is null the three button handlers return at once.
void TfrmAdministracaoIndireta::Initialize(TArvore *Arvore)
{
    FArvore = Arvore;
    MostraListaInstituicoes();
}

// Drops the pointer before the grid is redrawn, since the institutions may have been replaced. The
// current page does not change.
void TfrmAdministracaoIndireta::Limpa()
{
    FMostrada = nullptr;
    MostraGrade();
}

void TfrmAdministracaoIndireta::MostraListaInstituicoes()
{
    FMostrada = nullptr;
    FPaginas->setCurrentIndex(0);
    // Called directly because currentChanged is not emitted when the list page was already
    // current.
    AtualizaBotoes();
}

// The fields are copied into FPagina, so later changes to the institution show only after another
// call. With null the page opens with the fields it had before.
void TfrmAdministracaoIndireta::MostraInstituicao(TInstituicao *Instituicao)
{
    FMostrada = Instituicao;
    if (Instituicao)
        FPagina.MostraInstituicao(*Instituicao);
    FPaginas->setCurrentIndex(1);
    AtualizaBotoes();
}

bool TfrmAdministracaoIndireta::PaginaLista() const
{
    return FPaginas->currentIndex() == 0;
}

// On the institution page the stored pointer is returned only if the list still has it. On the
// list page the current row is the index, and no current row gives null.
TInstituicao *TfrmAdministracaoIndireta::InstituicaoAtual() const
{
    if (!PaginaLista())
        return FLista.IndexOf(FMostrada) >= 0 ? FMostrada : nullptr;
    const int linha = FGrade->currentRow();
    return linha >= 0 ? FLista.GetInstituicao(linha) : nullptr;
}

QWidget *TfrmAdministracaoIndireta::Controle(TCampoInstituicao campo) const
{
    return FPaginas->widget(1)->findChild<QWidget *>(TDadosInstituicao::NomeControle(campo));
}

void TfrmAdministracaoIndireta::MostraGrade()
{
    const QStringList nomes = FLista.MostrarLista();
    // Read before setRowCount, which can move or drop the current row when the grid shrinks.
    const int atual = FGrade->currentRow();
    FGrade->setRowCount(int(nomes.size()));
    for (int i = 0; i < nomes.size(); ++i)
        FGrade->setItem(i, 0, new QTableWidgetItem(nomes[i]));
    // With row 4 current and three institutions left, the selection goes to row 2; with none
    // current (-1) it goes to row 0. The test for an empty list is needed because clamp requires
    // its upper bound not to be below the lower one.
    if (FLista.Count() > 0)
        FGrade->setCurrentCell(std::clamp(atual, 0, FLista.Count() - 1), 0);
    // An institution that has left the list must not stay as the shown one.
    if (FMostrada && FLista.IndexOf(FMostrada) < 0)
        FMostrada = nullptr;
    AtualizaBotoes();
}

// Alterar and Excluir depend on the list having institutions, not on a selection, so their
// handlers still check that InstituicaoAtual returns one.
void TfrmAdministracaoIndireta::AtualizaBotoes()
{
    const bool tem = FLista.Count() > 0;
    FAlterar->setEnabled(tem);
    FExcluir->setEnabled(tem);
    FAdicionar->setVisible(PaginaLista());
}

// Runs the dialog until it is cancelled (false) or `aceita` agrees (true). `aceita` makes the
// change itself and returns false to have the duplicate-name notice shown.
bool TfrmAdministracaoIndireta::Dialogo(TfrmDadosInstituicao &dialogo, const std::function<bool()> &aceita)
{
    // Passes on this page's own check, so replacing it here also applies to the dialogs it opens.
    dialogo.OnCNPJExit = OnCNPJExit;
    // A refused name shows the dialog again with what was typed.
    while (ExecutaDialogo(dialogo)) {
        if (aceita())
            return true;
        MostraMensagemInformacao(MensagemInstituicaoDuplicada());
    }
    return false;
}

void TfrmAdministracaoIndireta::btnAdicionarClick()
{
    if (!FArvore)
        return;
    TfrmDadosInstituicao dialogo(QStringLiteral("Nova Instituição de Administração Indireta"), window());
    TInstituicao *nova = nullptr;
    const bool ok = Dialogo(dialogo, [&] {
        // Tested before anything is added, so a refused name leaves tree and list as they were.
        if (NomeInstituicaoDuplicado(FLista, dialogo.Dados().Nome()))
            return false;
        nova = AdicionaInstituicao(*FArvore, FLista, dialogo.Dados());
        return true;
    });
    // Emitted after the dialog loop has ended, so a receiver does not run while the dialog is
    // open.
    if (ok && nova)
        emit InstituicaoAdicionada(nova);
}

void TfrmAdministracaoIndireta::btnAlterarClick()
{
    TInstituicao *inst = InstituicaoAtual();
    if (!FArvore || !inst)
        return;
    TfrmDadosInstituicao dialogo(QStringLiteral("Alteração de Instituição de Administração Indireta"), window());
    // The dialog opens with the institution's fields, so that accepting it
    // without typing them all again erases nothing.
    dialogo.Dados().MostraInstituicao(*inst);
    const bool ok = Dialogo(dialogo, [&] {
        // The index is looked up at each attempt rather than kept from before the dialog. A false
        // result brings the dialog back with the duplicate-name notice.
        return AlteraInstituicao(*FArvore, FLista, FLista.IndexOf(inst), dialogo.Dados());
    });
    if (!ok)
        return;
    // The page works on a copy of the fields, so it has to be loaded again when it shows the
    // altered institution.
    if (FMostrada == inst)
        FPagina.MostraInstituicao(*inst);
    MostraGrade();
    emit InstituicaoAlterada(inst);
}

void TfrmAdministracaoIndireta::btnExcluirClick()
{
    TInstituicao *inst = InstituicaoAtual();
    if (!FArvore || !inst)
        return;
    // The default answer is No, and anything other than Yes leaves the institution in place.
    if (MostraConfirmacao(PerguntaExcluir, TBotao::mbSim | TBotao::mbNao, TResultadoModal::mrNao)
        != TResultadoModal::mrSim)
        return;
    // Cleared before the deletion, so that a redraw triggered by the list meanwhile does not work
    // with the pointer being removed.
    if (FMostrada == inst)
        FMostrada = nullptr;
    if (!ExcluiInstituicao(*FArvore, FLista, inst))
        return;
    // The institution page has nothing left to show, so the list comes back before the signal goes
    // out. The signal carries no pointer, since `inst` is no longer to be used.
    MostraListaInstituicoes();
    emit InstituicaoExcluida();
}

bool TfrmAdministracaoIndireta::eventFilter(QObject *objeto, QEvent *evento)
{
    // Covers only the box on the institution page; the dialogs filter their own.
    if (SaidaDe(objeto, evento, FCNPJ) && OnCNPJExit)
        Protege([this] { OnCNPJExit(FCNPJ); });
    return QWidget::eventFilter(objeto, evento);
}
