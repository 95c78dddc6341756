/*
 * Collects the kind, state and municipality of a new declaration on two stacked pages, keeping the
 * choices in a model object rather than in the widgets. Widget signals pass codes to the model,
 * and the Mostra methods copy its answers back. Execute creates the model before it touches the
 * combo boxes, since their handlers use it without a check. The look-up rows come from two
 * functions given to the constructor, so the dialog itself does not read tables. Confirming hands
 * the decision to the model, and only its acceptance closes the dialog as accepted.
 */
#include "files/ui/frmNovoArquivo.h"

#include "common/Interacao.h"
#include "common/ui/Protecao.h"
#include "common/ui/Utils.h"
#include "store/DataGeral.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// Both functions keep a reference to Geral, so the data module must outlive the returned structure
// and any dialog holding it. Nothing is read here; the tables are walked when the functions are
// called.
TFontesLookup FontesLookupGeral(TdtmGeral &Geral)
{
    const auto linhas = [](TTabela &t, const char *codigo, const char *nome) {
        std::vector<TOpcaoLookup> r;
        // A closed table yields an empty list, which leaves the combo box with just its blank row.
        if (!t.Active())
            return r;
        // This moves the cursor of the shared table itself and leaves it at the end, so a caller
        // cannot count on its former position.
        for (t.First(); !t.Eof(); t.Next())
            r.push_back({int(t.FieldByName(QString::fromLatin1(codigo)).AsInteger()),
                         t.FieldByName(QString::fromLatin1(nome)).AsString()});
        return r;
    };
    TFontesLookup f;
    f.UFs = [&Geral, linhas] { return linhas(Geral.cdsUF, "COD_UF", "NOM_UF"); };
    f.Municipios = [&Geral, linhas](int Cod_UF) {
        // The filter must be set before the rows are read, and it stays on the shared table
        // afterwards.
        Geral.FiltraMunicipio(Cod_UF);
        return linhas(Geral.cdsMunicipio, "COD_MUNI", "NOM_MUNI");
    };
    return f;
}

namespace {
QLabel *TextoOpcao(const char *texto, QWidget *pai)
{
    auto *l = new QLabel(QString::fromUtf8(texto), pai);
    l->setWordWrap(true);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}
}  // namespace

TfrmNovoArquivo::TfrmNovoArquivo(TFontesLookup Fontes, QWidget *parent) : QDialog(parent), FFontes(std::move(Fontes))
{
    setWindowTitle(QStringLiteral("Novo"));
    auto *raiz = new QVBoxLayout(this);
    FPaginas = new QStackedWidget(this);
    raiz->addWidget(FPaginas);

    // Type page.
    {
        auto *p = new QWidget(FPaginas);
        auto *l = new QVBoxLayout(p);
        auto *grade = new QGridLayout;
        FDados = new QRadioButton(p);
        FDados->setObjectName(QStringLiteral("rbtDeclaracaoInformacoes"));
        FSemBalanco = new QRadioButton(p);
        FSemBalanco->setObjectName(QStringLiteral("rbtSemBalanco"));
        // The model decides the ticks: clicking a ticked option's text unticks it.
        FDados->setAutoExclusive(false);
        FSemBalanco->setAutoExclusive(false);
        FTextoDados = TextoOpcao("Declaração das informações sobre orçamentos públicos em educação", p);
        FTextoSemBalanco = TextoOpcao("Declaração de indisponibilidade de informações oficiais que permitam o "
                                      "preenchimento do Orvak (balanços, por exemplo)",
                                      p);
        // A label has no click signal, so the mouse release is caught in eventFilter.
        FTextoDados->installEventFilter(this);
        FTextoSemBalanco->installEventFilter(this);
        grade->addWidget(FDados, 0, 0, Qt::AlignTop);
        grade->addWidget(FTextoDados, 0, 1);
        grade->addWidget(FSemBalanco, 1, 0, Qt::AlignTop);
        grade->addWidget(FTextoSemBalanco, 1, 1);
        grade->setColumnStretch(1, 1);
        l->addLayout(grade);
        l->addStretch(1);
        auto *b = new QHBoxLayout;
        b->addStretch(1);
        FProximo = new QPushButton(QStringLiteral("&Próximo"), p);
        FCancelar = new QPushButton(QStringLiteral("&Cancelar"), p);
        b->addWidget(FProximo);
        b->addWidget(FCancelar);
        l->addLayout(b);
        FPaginas->addWidget(p);
        // The handler listens to clicked and not toggled, so the setChecked calls in MostraOpcoes
        // do not call it again. Without auto-exclusion a click on a ticked button unticks it;
        // setting the flag to true and redrawing ticks it again.
        connect(FDados, &QRadioButton::clicked, this, [this] {
            FModelo->DeclaracaoInformacoes = true;
            FModelo->SemBalanco = false;
            MostraOpcoes();
        });
        connect(FSemBalanco, &QRadioButton::clicked, this, [this] {
            FModelo->SemBalanco = true;
            FModelo->DeclaracaoInformacoes = false;
            MostraOpcoes();
        });
        connect(FProximo, &QPushButton::clicked, this, [this] {
            FPaginas->setCurrentIndex(1);
            FUF->setFocus();
            FOk->setDefault(true);
        });
        connect(FCancelar, &QPushButton::clicked, this, &QDialog::reject);
    }
    // Identification page.
    {
        auto *p = new QWidget(FPaginas);
        auto *l = new QVBoxLayout(p);
        auto *form = new QFormLayout;
        FUF = new QComboBox(p);
        FUF->setObjectName(QStringLiteral("cbxUF"));
        FMunicipio = new QComboBox(p);
        FMunicipio->setObjectName(QStringLiteral("cbxMunicipio"));
        FPeriodo = new QComboBox(p);
        FPeriodo->setObjectName(QStringLiteral("cbxPeriodo"));
        // The blank first row makes the row index equal to the bimester number: bimester 2 sits at
        // index 2, and 0 means none. MostraPeriodo relies on this when it uses the model's value
        // as an index.
        FPeriodo->addItem(QString());
        for (int b = 1; b <= TModeloNovaDeclaracao::NumeroBimestres; ++b)
            FPeriodo->addItem(QStringLiteral("%1º Bimestre").arg(b));
        FRotuloPeriodo = new QLabel(QStringLiteral("Período:"), p);
        form->addRow(QStringLiteral("UF:"), FUF);
        form->addRow(QStringLiteral("Município:"), FMunicipio);
        form->addRow(FRotuloPeriodo, FPeriodo);
        l->addLayout(form);
        l->addStretch(1);
        auto *b = new QHBoxLayout;
        b->addStretch(1);
        FAnterior = new QPushButton(QStringLiteral("&Anterior"), p);
        FAnterior->setAutoDefault(false);
        FOk = new QPushButton(QStringLiteral("&Ok"), p);
        auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), p);
        cancelar->setAutoDefault(false);
        b->addWidget(FAnterior);
        b->addWidget(FOk);
        b->addWidget(cancelar);
        l->addLayout(b);
        FPaginas->addWidget(p);
        connect(FAnterior, &QPushButton::clicked, this, [this] {
            FPaginas->setCurrentIndex(0);
            FProximo->setDefault(true);
        });
        connect(FOk, &QPushButton::clicked, this, Protegido([this] { Ok(); }));
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        // These two handlers need FModelo, which is null until Execute runs; the boxes are still
        // empty while the constructor works, so nothing fires here.
        connect(FUF, &QComboBox::currentIndexChanged, this, Protegido([this] { UFEscolhida(); }));
        connect(FMunicipio, &QComboBox::currentIndexChanged, this, Protegido([this] { MunicipioEscolhido(); }));
    }
    setFixedWidth(465);
    setMinimumHeight(200);
}

TfrmNovoArquivo::~TfrmNovoArquivo() = default;

bool TfrmNovoArquivo::Execute(const QString &DirArquivosXML, const TAnoPeriodo &AnoPeriodo)
{
    // Each run gets a new model, so choices from an earlier run do not carry over. The result
    // getters read this object and may be called only after Execute.
    FModelo = std::make_unique<TModeloNovaDeclaracao>(DirArquivosXML, AnoPeriodo);
    {
        // Clearing and refilling would change the current index and call UFEscolhida on a
        // half-filled list. Limpa calls it once when the list is ready.
        const QSignalBlocker b(FUF);
        FUF->clear();
        FUF->addItem(QString(), 0);
        if (FFontes.UFs)
            for (const TOpcaoLookup &i : FFontes.UFs())
                FUF->addItem(i.Nome, i.Codigo);
    }
    Limpa();
    MostraOpcoes();
    FRotuloPeriodo->setVisible(FModelo->PeriodoVisivel());
    FPeriodo->setVisible(FModelo->PeriodoVisivel());
    FPeriodo->setEnabled(false);
    FPaginas->setCurrentIndex(0);
    FProximo->setDefault(true);
    adjustSize();
    return exec() == QDialog::Accepted;
}

bool TfrmNovoArquivo::eventFilter(QObject *objeto, QEvent *event)
{
    // FModelo is tested because the filter is installed in the constructor, before any model
    // exists. A release that is handled here goes no further.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && (objeto == FTextoDados || objeto == FTextoSemBalanco) && FModelo) {
        if (objeto == FTextoDados)
            FModelo->AlternaDeclaracaoInformacoes();
        else
            FModelo->AlternaSemBalanco();
        MostraOpcoes();
        return true;
    }
    return QDialog::eventFilter(objeto, event);
}

void TfrmNovoArquivo::MostraOpcoes()
{
    FDados->setChecked(FModelo->DeclaracaoInformacoes);
    FSemBalanco->setChecked(FModelo->SemBalanco);
}

void TfrmNovoArquivo::UFEscolhida()
{
    // Row 0 is the blank one and an empty box has index -1; both give code 0, meaning no state.
    const int codigo = FUF->currentIndex() > 0 ? FUF->currentData().toInt() : 0;
    FModelo->SetUF(codigo, FUF->currentText());
    // Refilling must not call MunicipioEscolhido for rows in passing; the period is refreshed once
    // at the end instead. With code 0 the list is left without even a blank row.
    const QSignalBlocker b(FMunicipio);
    FMunicipio->clear();
    if (codigo && FFontes.Municipios) {
        FMunicipio->addItem(QString(), 0);
        for (const TOpcaoLookup &i : FFontes.Municipios(codigo))
            FMunicipio->addItem(i.Nome, i.Codigo);
    }
    HabilitaLookupComboBox(FMunicipio, FModelo->MunicipioHabilitado());
    FMunicipio->setEnabled(FModelo->MunicipioHabilitado());
    MostraPeriodo();
}

void TfrmNovoArquivo::MunicipioEscolhido()
{
    const int codigo = FMunicipio->currentIndex() > 0 ? FMunicipio->currentData().toInt() : 0;
    FModelo->SetMunicipio(codigo, FMunicipio->currentText());
    MostraPeriodo();
}

void TfrmNovoArquivo::MostraPeriodo()
{
    // The period box shows what the model selected and is disabled again after each refresh, so
    // the user cannot change it.
    FPeriodo->setCurrentIndex(FModelo->PeriodoSelecionado());
    FPeriodo->setEnabled(false);
}

void TfrmNovoArquivo::Limpa()
{
    {
        // Setting index 0 would signal from another row but not from row 0 itself. Blocking the
        // signal and calling the handler directly runs it exactly once in both cases.
        const QSignalBlocker b(FUF);
        FUF->setCurrentIndex(0);
    }
    UFEscolhida();
}

void TfrmNovoArquivo::Ok()
{
    using R = TModeloNovaDeclaracao::TResultadoOk;
    // The missing-field results name the box the message concerns. A refusal empties the
    // identification page and keeps the dialog open for another choice.
    const R r = FModelo->Confirma();
    switch (r) {
    case R::roFaltaUF: MostraErroEAborta(true, TModeloNovaDeclaracao::MensagemFalta(r), FUF); break;
    case R::roFaltaMunicipio: MostraErroEAborta(true, TModeloNovaDeclaracao::MensagemFalta(r), FMunicipio); break;
    case R::roFaltaPeriodo: MostraErroEAborta(true, TModeloNovaDeclaracao::MensagemFalta(r), FPeriodo); break;
    case R::roTodosBimestres:
        MostraErroEAborta(true, TModeloNovaDeclaracao::MensagemFalta(r, FModelo->NomeMunicipio()), FMunicipio);
        break;
    case R::roRecusado:
        Limpa();
        FUF->setFocus();
        break;
    case R::roAceito: accept(); break;
    }
}
