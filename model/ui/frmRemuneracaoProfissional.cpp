/*
 * Shows one month's pay records for education professionals in a grid with three total rows
 * beneath, and edits a single record in a modal form. SetMes hands in the list, kept only as a
 * pointer; MostrarLista draws its rows and AtualizarTotalizadores the sums. Adding and changing
 * pass through the form's FDados, and the list is touched only after the dialog is confirmed. Each
 * completed change redraws what it affects and flags the tree through MarcaAlterada. Grid row i
 * stands for list item i, so the grid must not be sorted or given rows ahead of the records.
 */
#include "model/ui/frmRemuneracaoProfissional.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/ui/Protecao.h"
#include "common/ui/Utils.h"
#include "common/ui/kvValor.h"
#include "model/cArvore.h"
#include "model/cRemuneracaoProfissional.h"
#include "model/ui/frmLocalizaConta.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The form's style sheet spells the same pale yellow as #FFFFE1; change both together to keep them
// alike.
const QColor CorAviso(0xFF, 0xFF, 0xE1);
// Background of the current month's total only; the other two total rows take the palette's
// highlight colour.
const QColor CorTotalMes(0x00, 0xFF, 0xFF);

// Builds a numeric field owned by pai. The object name matters: Controle finds a field's widget by
// it, so it has to equal what NomeControle returns for that field.
TkvValor *Valor(QWidget *pai, const char *nome, int casas, int limite, bool negativo)
{
    auto *v = new TkvValor(pai);
    v->setObjectName(QString::fromLatin1(nome));
    v->SetDecimals(casas);
    v->SetMaxLength(limite);
    v->SetNegativeValue(negativo);
    v->setMinimumWidth(140);
    return v;
}

// Builds a lookup over a prepared list of items, named by the same rule as in Valor. The 36
// characters are a floor for the width, so an empty or short list still leaves a usable combo.
TLookupCombo *Lookup(QWidget *pai, const char *nome, const QVector<TItemLookup> &itens)
{
    auto *l = new TLookupCombo(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setMinimumContentsLength(36);
    l->SetItens(itens);
    return l;
}

QString Dinheiro(TMoeda v)
{
    return FormataValor(v);
}

} // namespace

// ---------------------------------------------------------------------------

TfrmDadosRemuneracaoProfissional::TfrmDadosRemuneracaoProfissional(const QString &titulo, bool novo,
                                                                   const TListasRemuneracao &listas, QWidget *parent)
    : QDialog(parent), FNovo(novo)
{
    using C = TCampoRemuneracao;
    // The form is built in stages: controls, bindings to FDados, event filters, then the fixed
    // size. The bindings need their controls to exist, and the size is taken last, when the
    // layouts hold all their rows.
    setObjectName(QStringLiteral("frmDadosRemuneracaoProfissional"));
    setWindowTitle(titulo);
    setModal(true);
    auto *v = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral("  Remuneração do Profissional de Educação  "), this);
    auto *f = new QFormLayout(grupo);
    auto *mes = new QLineEdit(grupo);
    mes->setObjectName(QStringLiteral("edtMes"));
    mes->setMaxLength(2);
    // The user cannot edit the month: it reaches the form through SetMes for a new record or
    // DeRegistro for an existing one.
    mes->setEnabled(false);
    mes->setMaximumWidth(40);
    FCPF = NovaMascara(TfrmLocalizaConta::MascaraCPF, grupo, QStringLiteral("edtCPF"));
    FCPF->setMaximumWidth(130);
    // Kept hidden and out of the form layout; it gives the code field a control to bind to, like
    // the other fields.
    auto *codigo = new QLineEdit(grupo);
    codigo->setObjectName(QStringLiteral("edtCodigo"));
    codigo->setVisible(false);
    auto *nome = new QLineEdit(grupo);
    nome->setObjectName(QStringLiteral("edtNome"));
    nome->setMaxLength(TDadosRemuneracaoProfissional::LimiteNome);
    auto *escola = Lookup(grupo, "dblEscolaCenso", listas.Escolas);
    auto *carga = Valor(grupo, "edtCargaHoraria", 0, TDadosRemuneracaoProfissional::LimiteCargaHoraria, true);
    carga->setMinimumWidth(60);
    carga->setMaximumWidth(60);
    auto *tipo = Lookup(grupo, "dblTipoCategoria", listas.TiposCategoria);
    auto *categoria = Lookup(grupo, "dblCategoria", listas.Categorias);
    auto *situacao = Lookup(grupo, "dblSituacao", listas.Situacoes);
    f->addRow(QStringLiteral("Mês:"), mes);
    f->addRow(QStringLiteral("CPF:"), FCPF);
    f->addRow(QStringLiteral("Nome:"), nome);
    f->addRow(QStringLiteral("Local de Exercício:"), escola);
    f->addRow(QStringLiteral("Carga Horária Semanal:"), carga);
    f->addRow(QStringLiteral("Tipo Categoria:"), tipo);
    f->addRow(QStringLiteral("Categoria Profissional:"), categoria);
    f->addRow(QStringLiteral("Situação:"), situacao);
    v->addWidget(grupo);

    auto *valores = new QGroupBox(QStringLiteral("    Valor Bruto da Remuneração (R$) , exceto as obrigações patronais   "),
                                  this);
    // The style sheet below selects by this object name, which ties the yellow background and bold
    // title to this one box.
    valores->setObjectName(QStringLiteral("grbValores"));
    valores->setStyleSheet(QStringLiteral("QGroupBox#grbValores { background-color: #FFFFE1; font-weight: bold; }"
                                          "QGroupBox#grbValores QLabel, QGroupBox#grbValores QLineEdit "
                                          "{ font-weight: normal; }"));
    auto *fv = new QFormLayout(valores);
    const int limite = TDadosRemuneracaoProfissional::LimiteValor;
    auto *vencimento = Valor(valores, "edtVencimento", 2, limite, false);
    auto *a = Valor(valores, "edtFUNDEB60", 2, limite, false);
    auto *b = Valor(valores, "edtFUNDEB40", 2, limite, false);
    FOutros = Valor(valores, "edtOutrosRecursos", 2, limite, false);
    auto *total = Valor(valores, "edtTotal", 2, limite, false);
    // The total is derived from the parts, so it takes no typing; leaving field (c) makes
    // eventFilter call AtualizaTotal.
    total->setEnabled(false);
    fv->addRow(QStringLiteral("Salário ou Vencimento Básico (R$):"), vencimento);
    fv->addRow(QStringLiteral("Pago com parcela mínima de 60% do FUNDEB (a):"), a);
    fv->addRow(QStringLiteral("Pago com parcela máxima de 40% do FUNDEB (b):"), b);
    fv->addRow(QStringLiteral("Pago com outras Receitas (c):"), FOutros);
    fv->addRow(QStringLiteral("Total (a + b + c):"), total);
    v->addWidget(valores);

    // The confirm action goes through Confirma rather than straight to accept, so the data is
    // checked first.
    BotoesConfirmacao(this, v, [this] { Confirma(); });

    // The lambdas reach the member FDados through d, not a copy, so what the callers read after
    // the dialog is what the controls wrote. Each binding takes the control, its field number, a
    // getter and a setter. Verifica's failures are mapped back to controls through the same field
    // numbering, so number and control must agree.
    TDadosRemuneracaoProfissional &d = FDados;
    VinculaTexto(mes, d, int(C::Mes), [&d] { return d.Mes(); }, [&d](const QString &x) { d.SetMes(x); });
    VinculaMascara(FCPF, d, int(C::CPF), [&d] { return d.CPF(); }, [&d](const QString &x) { d.SetCPF(x); });
    VinculaTexto(codigo, d, int(C::Codigo), [&d] { return d.Codigo(); }, [&d](const QString &x) { d.SetCodigo(x); });
    VinculaTexto(nome, d, int(C::Nome), [&d] { return d.Nome(); }, [&d](const QString &x) { d.SetNome(x); });
    VinculaLookup(escola, d, int(C::EscolaCenso), [&d] { return d.EscolaCenso(); },
                  [&d](const TValorLookup &x) { d.SetEscolaCenso(x); });
    VinculaValorTexto(carga, d, int(C::CargaHoraria), [&d] { return d.CargaHoraria(); },
                      [&d](const QString &x) { d.SetCargaHoraria(x); });
    VinculaLookup(tipo, d, int(C::TipoCategoria), [&d] { return d.TipoCategoria(); },
                  [&d](const TValorLookup &x) { d.SetTipoCategoria(x); });
    VinculaLookup(categoria, d, int(C::Categoria), [&d] { return d.Categoria(); },
                  [&d](const TValorLookup &x) { d.SetCategoria(x); });
    VinculaLookup(situacao, d, int(C::Situacao), [&d] { return d.Situacao(); },
                  [&d](const TValorLookup &x) { d.SetSituacao(x); });
    // A chosen category type restricts the categories to that type.
    Acompanha(d, int(C::TipoCategoria), categoria, [categoria, &d] { categoria->Filtra(d.TipoCategoria().Chave); });
    VinculaValorTexto(vencimento, d, int(C::Vencimento), [&d] { return d.Vencimento(); },
                      [&d](const QString &x) { d.SetVencimento(x); });
    VinculaValorTexto(a, d, int(C::FUNDEB60), [&d] { return d.FUNDEB60(); }, [&d](const QString &x) { d.SetFUNDEB60(x); });
    VinculaValorTexto(b, d, int(C::FUNDEB40), [&d] { return d.FUNDEB40(); }, [&d](const QString &x) { d.SetFUNDEB40(x); });
    VinculaValorTexto(FOutros, d, int(C::OutrosRecursos), [&d] { return d.OutrosRecursos(); },
                      [&d](const QString &x) { d.SetOutrosRecursos(x); });
    VinculaValorTexto(total, d, int(C::Total), [&d] { return d.Total(); }, [&d](const QString &x) { d.SetTotal(x); });
    // Only these two fields are watched for loss of focus. Another one would need its own
    // installEventFilter as well as a branch in eventFilter.
    FCPF->installEventFilter(this);
    FOutros->installEventFilter(this);
    AtualizaCorControle(mes);
    AtualizaCorControle(total);
    setFixedSize(sizeHint());
}

// findChild searches all descendants, so fields inside the group boxes are reached too. A name
// with no matching widget gives null.
QWidget *TfrmDadosRemuneracaoProfissional::Controle(TCampoRemuneracao campo) const
{
    return findChild<QWidget *>(TDadosRemuneracaoProfissional::NomeControle(campo));
}

// MostraFalha gets the result of the check and a way to turn a failing field's number into its
// control. On a failure the dialog stays open with the typed data; otherwise accept ends it as
// accepted.
bool TfrmDadosRemuneracaoProfissional::Confirma()
{
    if (MostraFalha(FDados.Verifica(), [this](int campo) { return Controle(TCampoRemuneracao(campo)); }))
        return false;
    accept();
    return true;
}

// Reacts to a loss of focus and still returns the base class's answer, so the field gets its own
// focus handling. Leaving (c) updates the total; leaving the CPF passes that field to OnCNPJExit,
// if one is set. The isVisible test skips a focus loss that arrives while the dialog is off
// screen.
bool TfrmDadosRemuneracaoProfissional::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusOut) {
        if (objeto == FOutros)
            FDados.AtualizaTotal();
        else if (objeto == FCPF && OnCNPJExit && isVisible())
            Protege([this] { OnCNPJExit(FCPF); });
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------

const QString TCabecalhoRemuneracao::TextoFaixa =
    QStringLiteral("Valor Bruto da Remuneração (R$), exceto as obrigações patronais");

// Titles take no clicks and do not light up with the selection; the row order has to stay that of
// the list, so no sorting starts here.
TCabecalhoRemuneracao::TCabecalhoRemuneracao(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
}

// Makes room for four text lines, the band plus a title of up to three, with 8 pixels to spare and
// never less than 61. A font 16 pixels high gives 16 * 4 + 8 = 72; one of 12 gives 56 and is
// raised to 61. Titulos fixes the header at this height.
QSize TCabecalhoRemuneracao::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    s.setHeight(std::max(61, fontMetrics().height() * 4 + 8));
    return s;
}

// Qt calls this separately for each visible section. Columns 9 to 12 give up their top strip to a
// shared band and centre their own title in the space below it. save and restore keep the pen and
// clip set here from leaking into the next section.
void TCabecalhoRemuneracao::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, palette().color(QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    // A one-pixel outline extends one pixel past the rectangle's width and height, hence the -1 on
    // both.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->setPen(palette().color(QPalette::ButtonText));
    QRect area = rect;
    if (logicalIndex >= 9 && logicalIndex <= 12) {
        // The band over columns 9 to 12, drawn once across them.
        const int faixa = fontMetrics().height() + 4;
        // The rectangle covers all four columns, even those scrolled out of view: widths of 130,
        // 130, 100 and 100 make it 460 wide. Each section draws the whole centred text clipped to
        // itself, and the pieces join into one line. Without the clip the text would run over
        // neighbouring sections. The four columns must stay side by side in this order.
        int x0 = sectionViewportPosition(9), x1 = sectionViewportPosition(12) + sectionSize(12);
        QRect banda(x0, rect.top(), x1 - x0, faixa);
        painter->setClipRect(rect);
        painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), faixa), palette().color(QPalette::Button));
        painter->drawText(banda, Qt::AlignCenter, TextoFaixa);
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawLine(rect.left(), rect.top() + faixa, rect.right(), rect.top() + faixa);
        painter->setPen(palette().color(QPalette::ButtonText));
        area.setTop(rect.top() + faixa);
    }
    const QString texto = model()->headerData(logicalIndex, Qt::Horizontal).toString();
    painter->drawText(area.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextWordWrap, texto);
    painter->restore();
}

// ---------------------------------------------------------------------------

TfrmRemuneracaoProfissional::TfrmRemuneracaoProfissional(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRemuneracaoProfissional"));
    // Both dialogs run through these members, so a caller can replace them and answer without a
    // modal window. A replacement returns true only for a confirmed dialog.
    ExecutaDialogo = [](TfrmDadosRemuneracaoProfissional &d) { return d.exec() == QDialog::Accepted; };
    ExecutaPesquisa = [](TfrmLocalizaConta &d) { return d.exec() == QDialog::Accepted; };
    auto *v = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    FPeriodo = new QLabel(this);
    FPeriodo->setObjectName(QStringLiteral("lblPeriodo"));
    QFont negrito = FPeriodo->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.2);
    FPeriodo->setFont(negrito);
    auto botao = [this](const char *nome, const QString &texto, const QString &dica) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(dica);
        return b;
    };
    FAdicionar = botao("btnAdicionar", QStringLiteral("Adicionar"), QStringLiteral("Adicionar uma nova Remuneração de Profissional"));
    FAlterar = botao("btnAlterar", QStringLiteral("Alterar"), QStringLiteral("Alterar a Remuneração do Profissional"));
    FExcluir = botao("btnExcluir", QStringLiteral("Excluir"), QStringLiteral("Excluir a Remuneração do Profissional selecionado"));
    FPesquisa = botao("spbPesquisa", QStringLiteral("Localizar"), QStringLiteral("Localizar - CTRL + F"));
    FClonar = botao("btnCloneMesAnterior", QStringLiteral("Copiar mês anterior"),
                    QStringLiteral("Copiar a lista de Remunerações dos Profissionais do mês anterior"));
    for (QPushButton *b : {FAdicionar, FAlterar, FExcluir, FPesquisa, FClonar})
        topo->addWidget(b);
    topo->addStretch(1);
    topo->addWidget(FPeriodo);
    v->addLayout(topo);

    auto *grupo = new QGroupBox(QStringLiteral("  Remunerações dos Profissionais de Educação  "), this);
    auto *vg = new QVBoxLayout(grupo);
    FGrade = new QTableWidget(4, Colunas, grupo);
    FGrade->setObjectName(QStringLiteral("grdRemuneracoes"));
    // The header is installed before Titulos runs, because column widths and header height live in
    // the header object and a later replacement would lose them. The table takes ownership.
    FGrade->setHorizontalHeader(new TCabecalhoRemuneracao(FGrade));
    FGrade->verticalHeader()->setVisible(false);
    FGrade->verticalHeader()->setDefaultSectionSize(20);
    FGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrade->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are 20 pixels high, so long names stay on one line and end in an ellipsis.
    FGrade->setWordWrap(false);
    FGrade->setTextElideMode(Qt::ElideRight);
    vg->addWidget(FGrade, 1);
    FAviso = new QPlainTextEdit(grupo);
    FAviso->setObjectName(QStringLiteral("memAviso"));
    FAviso->setReadOnly(true);
    FAviso->setMaximumHeight(70);
    QPalette p = FAviso->palette();
    p.setColor(QPalette::Base, CorAviso);
    FAviso->setPalette(p);
    vg->addWidget(FAviso);
    v->addWidget(grupo, 1);

    connect(FAdicionar, &QPushButton::clicked, this, Protegido([this] { btnAdicionarClick(); }));
    connect(FAlterar, &QPushButton::clicked, this, Protegido([this] { btnAlterarClick(); }));
    connect(FExcluir, &QPushButton::clicked, this, Protegido([this] { btnExcluirClick(); }));
    connect(FPesquisa, &QPushButton::clicked, this, Protegido([this] { spbPesquisaClick(); }));
    connect(FClonar, &QPushButton::clicked, this, Protegido([this] { btnCloneMesAnteriorClick(); }));
    // A double click on a total row arrives here too; RegistroDaLinha then gives null and no form
    // opens.
    connect(FGrade, &QTableWidget::cellDoubleClicked, this, Protegido([this] { btnAlterarClick(); }));
    auto *localizar = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    // Ctrl+F answers only while the focus is in this widget or its children, which leaves the key
    // free for other screens in the same window.
    localizar->setContext(Qt::WidgetWithChildrenShortcut);
    connect(localizar, &QShortcut::activated, this, Protegido([this] { spbPesquisaClick(); }));
    Titulos();
    MostrarLista(true);
}

// The tree is not owned and may be null; changes are then simply not flagged.
void TfrmRemuneracaoProfissional::Initialize(TArvore *Arvore)
{
    FArvore = Arvore;
    Limpa();
}

// Moves the screen to another month. Lista is not owned and must stay alive while it is set here;
// null leaves just the total rows. In the first month of a period the copy button is hidden.
// Titles and column widths are reset as well.
void TfrmRemuneracaoProfissional::SetMes(TListaRemuneracaoProfissional *Lista, const QString &mes,
                                         const QString &periodo, bool primeiroMesPeriodo)
{
    FLista = Lista;
    FMes = mes;
    FPeriodo->setText(periodo);
    FClonar->setVisible(!primeiroMesPeriodo);
    MostrarLista(true);
}

void TfrmRemuneracaoProfissional::SetAviso(const QString &texto)
{
    FAviso->setPlainText(texto);
}

void TfrmRemuneracaoProfissional::Limpa()
{
    const bool tem = FGrade->rowCount() > 0;
    FAlterar->setEnabled(tem);
    FExcluir->setEnabled(tem);
}

// Sets the titles and gives each column the larger of its default width and its widest title line
// plus 10 pixels: a line of 125 turns a default of 120 into 135. Widths dragged by the user are
// lost here, whereas MostrarLista(false) keeps them.
void TfrmRemuneracaoProfissional::Titulos()
{
    static const char *const titulos[Colunas] = {
        "Nº", "CPF", "Nome", "Local de Exercício", "Carga Horária\nSemanal", "Tipo\nCategoria",
        "Categoria\nProfissional", "Situação\nProfissional", "Salário ou\nVencimento Básico\n(R$)",
        "Com parcela mínima\nde 60% do FUNDEB\n(a)", "Com parcela máxima\nde 40% do FUNDEB\n(b)",
        "Outras\nReceitas\n(c)", "Total\n(a + b + c)"};
    static const int larguras[Colunas] = {40, 87, 150, 200, 60, 100, 150, 100, 120, 130, 130, 100, 100};
    QStringList t;
    for (const char *x : titulos)
        t << QString::fromUtf8(x);
    FGrade->setHorizontalHeaderLabels(t);
    for (int c = 0; c < Colunas; ++c) {
        // A column narrower than a header line grows to it.
        int largura = larguras[c];
        for (const QString &linha : t[c].split(u'\n'))
            largura = std::max(largura, FGrade->fontMetrics().horizontalAdvance(linha) + 10);
        if (c == 1)  // a whole masked CPF
            largura = std::max(largura, FGrade->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999-99")) + 10);
        FGrade->setColumnWidth(c, largura);
    }
    FGrade->horizontalHeader()->setFixedHeight(FGrade->horizontalHeader()->sizeHint().height());
}

// Redraws the whole grid. Five records make 8 rows: 0 to 4 hold the records and 5 to 7 the totals.
// Painting is held off while the cells are filled, so the user does not see the rows change one by
// one. Limpa comes last because it reads the row count.
void TfrmRemuneracaoProfissional::MostrarLista(bool defaultTituloGrig)
{
    FGrade->setUpdatesEnabled(false);
    if (defaultTituloGrig)
        Titulos();
    const int n = FLista ? FLista->Count() : 0;
    FGrade->setRowCount(n + 3);
    for (int i = 0; i < n; ++i)
        MostrarLista(i, *FLista->GetItem(i));
    AtualizarTotalizadores();
    FGrade->setUpdatesEnabled(true);
    Limpa();
}

// Fills one row; btnAlterarClick also calls it alone after a change. The texts must match the
// titles in Titulos in number and order, as both are indexed by column. setItem replaces the old
// items, so a row that used to be a total loses its colour and bold type.
void TfrmRemuneracaoProfissional::MostrarLista(int index, const TRemuneracaoProfissional &r)
{
    // The grid's rows are indexes of the month's list (no fixed header row here).
    const int linha = index;
    // The sequence number starts at 1 and uses Brazilian digit grouping: index 999 shows as 1.000.
    const QStringList textos = {QLocale(QLocale::Portuguese, QLocale::Brazil).toString(index + 1),
                                FormataCPF(r.cpf()),
                                r.nome(),
                                r.nomeEscola(),
                                r.cargaHoraria(),
                                r.tipoCategoria(),
                                r.categoria(),
                                r.situacao,
                                Dinheiro(r.vencimentoBase()),
                                Dinheiro(r.vencimentoFUNDEB60()),
                                Dinheiro(r.vencimentoFUNDEB40()),
                                Dinheiro(r.vencimentoOutros()),
                                Dinheiro(r.vencimentoTotal())};
    for (int c = 0; c < Colunas; ++c) {
        auto *item = new QTableWidgetItem(textos[c]);
        // The weekly hours and the money columns are figures, so they line up on the right.
        const bool direita = c == 4 || c >= 8;
        item->setTextAlignment((direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        FGrade->setItem(linha, c, item);
    }
}

// Writes one total row: three captions, five empty cells, then the five sums in columns 8 to 12.
// The text turns white on a dark background and black on a light one, since the highlight colour
// depends on the user's palette.
void TfrmRemuneracaoProfissional::LinhaTotal(int linha, const QString &c0, const QString &c1, const QString &c2,
                                             const TTotaisRemuneracao &t, const QColor &cor)
{
    const QStringList textos = {c0, c1, c2, {}, {}, {}, {}, {}, Dinheiro(t.Remuneracao), Dinheiro(t.Vencimento60),
                                Dinheiro(t.Vencimento40), Dinheiro(t.Outros), Dinheiro(t.Geral)};
    const bool escuro = cor.lightness() < 128;
    for (int c = 0; c < Colunas; ++c) {
        auto *item = new QTableWidgetItem(textos[c]);
        item->setBackground(cor);
        item->setForeground(escuro ? QColor(Qt::white) : QColor(Qt::black));
        item->setTextAlignment((c >= 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
        // Enabled but neither selectable nor editable, so a total row looks normal yet cannot be
        // selected like a record.
        item->setFlags(Qt::ItemIsEnabled);
        FGrade->setItem(linha, c, item);
    }
    // The total's caption runs over the school column.
    FGrade->setSpan(linha, 2, 1, 2);
}

// Rewrites the three total rows, and can run alone when the record rows are already right. Old
// spans go first because they stick to row numbers: when the list grows from 5 to 6, row 5 becomes
// a record but would keep its merged cells. With no owner the earlier months count as zero.
// Earlier months of 1000.00 and a current month of 250.00 give a last row of 1250.00.
void TfrmRemuneracaoProfissional::AtualizarTotalizadores()
{
    const int n = FLista ? FLista->Count() : 0;
    FGrade->clearSpans();
    FGrade->setRowCount(n + 3);
    TTotaisRemuneracao anterior{}, atual{};
    if (FLista) {
        atual = TotaisMes(*FLista);
        if (FLista->Owner())
            anterior = TotaisAteMesAnterior(*FLista->Owner(), FLista->mes());
    }
    const QColor titulo = QApplication::palette().color(QPalette::Highlight);
    LinhaTotal(n, {}, {}, QStringLiteral("Total Até Mês/Ano Anterior"), anterior, titulo);
    LinhaTotal(n + 1, QString::number(n), QStringLiteral("Registros"), QStringLiteral("Total Mês/Ano Atual"), atual,
               CorTotalMes);
    LinhaTotal(n + 2, {}, {}, QStringLiteral("Total Até Mês/Ano Atual"), anterior + atual, titulo);
}

// Gives null when there is no list, when no row is current (-1) and for the total rows, which are
// rows 5 to 7 with five records. The change and delete slots rely on this as their only row check.
// The list keeps ownership of the record.
TRemuneracaoProfissional *TfrmRemuneracaoProfissional::RegistroDaLinha(int linha) const
{
    return FLista && linha >= 0 && linha < FLista->Count() ? FLista->GetItem(linha) : nullptr;
}

void TfrmRemuneracaoProfissional::MarcaAlterada()
{
    if (FArvore)
        FArvore->SetDataChanged(true);
}

// Does nothing without a list, and a cancelled form leaves the list untouched. The month goes into
// the form before it opens, so its disabled field can show it.
void TfrmRemuneracaoProfissional::btnAdicionarClick()
{
    if (!FLista)
        return;
    TfrmDadosRemuneracaoProfissional dialogo(QStringLiteral("Nova Remuneração de Profissional da Educação"), true,
                                             FListas, window());
    dialogo.OnCNPJExit = OnCNPJExit;
    dialogo.Dados().SetMes(FMes);
    if (!ExecutaDialogo(dialogo))
        return;
    auto registro = std::make_unique<TRemuneracaoProfissional>();
    dialogo.Dados().ParaRegistro(*registro);
    // Id and month are set after ParaRegistro so that they prevail over whatever the form data
    // carried. The id is asked for before Add, while the list holds only the existing records.
    registro->SetId(ProximoIdRemuneracao(*FLista));
    registro->SetMes(FMes);
    FLista->Add(std::move(registro));
    MostrarLista(false);
    // Counts on Add placing the record last. The redraw has to come first, or this row would still
    // be showing the first total.
    FGrade->setCurrentCell(FLista->Count() - 1, 0);
    MarcaAlterada();
}

// r points at the list's own record, so that record must stay in the list while the form is open.
// The form works on FDados, and the record changes only on confirmation. No row moves, so
// redrawing this row and the totals is enough.
void TfrmRemuneracaoProfissional::btnAlterarClick()
{
    TRemuneracaoProfissional *r = RegistroDaLinha(FGrade->currentRow());
    if (!r)
        return;
    TfrmDadosRemuneracaoProfissional dialogo(QStringLiteral("Alteração de Remuneração de Profissional de Educação"),
                                             false, FListas, window());
    dialogo.OnCNPJExit = OnCNPJExit;
    dialogo.Dados().DeRegistro(*r);
    if (!ExecutaDialogo(dialogo))
        return;
    // Saved before ParaRegistro and put back after it, so the record keeps its id whatever the
    // form data holds.
    const int id = r->id();
    dialogo.Dados().ParaRegistro(*r);
    r->SetId(id);
    const int linha = FGrade->currentRow();
    MostrarLista(linha, *r);
    AtualizarTotalizadores();
    MarcaAlterada();
}

// The question quotes the CPF and name from the grid cells, just as the user sees them. Any answer
// but mrSim leaves the list alone. r must not be used once Remove has run, and the full redraw
// renumbers the records that follow.
void TfrmRemuneracaoProfissional::btnExcluirClick()
{
    const int linha = FGrade->currentRow();
    TRemuneracaoProfissional *r = RegistroDaLinha(linha);
    if (!r)
        return;
    const QString pergunta = QStringLiteral("Deseja realmente excluir a remuneração do profissional\n%1 - %2?")
                                 .arg(FGrade->item(linha, 1)->text(), FGrade->item(linha, 2)->text());
    if (MostraConfirmacao(pergunta, TBotao::mbSim | TBotao::mbNao, TResultadoModal::mrNao) != TResultadoModal::mrSim)
        return;
    FLista->Remove(r);
    MarcaAlterada();
    MostrarLista(false);
}

// Opens with the last kind and text, which are replaced only when the dialog is confirmed. Kind 0
// looks for a CPF, any other for a name. Both searches get 0 rather than the current row, so the
// result does not depend on the cursor. A negative index means no match: a message appears and the
// cursor stays put.
void TfrmRemuneracaoProfissional::spbPesquisaClick()
{
    if (!FLista)
        return;
    TfrmLocalizaConta dialogo(true, window());
    dialogo.SetTipo(FPesquisaTipo);
    dialogo.SetTexto(FPesquisaTexto);
    if (!ExecutaPesquisa(dialogo))
        return;
    FPesquisaTipo = dialogo.Tipo();
    FPesquisaTexto = dialogo.Texto();
    // The mask keeps untyped positions as blanks: digits typed at any
    // positions match the same positions of the CPF.
    const int achado = FPesquisaTipo == 0 ? LocalizaItemCod(*FLista, FPesquisaTexto, 0)
                                          : LocalizaItemNom(*FLista, FPesquisaTexto, 0);
    if (achado < 0) {
        MostraMensagemInformacao(FPesquisaTipo == 0 ? QStringLiteral("O CPF digitado não existe na planilha.")
                                                    : QStringLiteral("O nome do profissional não existe na planilha."));
        return;
    }
    // The index found in the list serves directly as the grid row.
    FGrade->setCurrentCell(achado, 0);
    FGrade->setFocus();
}

// Returns without asking when there is no list or no previous month's list. The copy overwrites
// the current month, so it waits for mrSim. The number of records may change, hence the full
// redraw, and the tree is flagged only after a copy was made.
void TfrmRemuneracaoProfissional::btnCloneMesAnteriorClick()
{
    if (!FLista || !FLista->ListaMesAnterior())
        return;
    if (MostraConfirmacao(QStringLiteral("Os dados do mês atual serão sobrepostos.\rDeseja copiar os dados de "
                                         "remuneração dos profissionais?"),
                          TBotao::mbSim | TBotao::mbNao, TResultadoModal::mrNao)
        != TResultadoModal::mrSim)
        return;
    CopiaMesAnterior(*FLista, FMes);
    MostrarLista(false);
    MarcaAlterada();
}
