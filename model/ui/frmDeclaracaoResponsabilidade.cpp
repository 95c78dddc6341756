/*
 * Builds a scrollable form over a data object held by reference and ties the two together with the
 * binding helpers from Vinculos.h. The constructor creates the widgets first and binds them
 * afterwards, so edits reach the data through its setters. Clicks on the explanatory labels come
 * in through eventFilter, which changes the data and leaves the buttons alone. Controle finds a
 * field's widget through the object names given in the constructor, so those names must keep
 * matching NomeControle. The data object has to outlive the form.
 */
#include "model/ui/frmDeclaracaoResponsabilidade.h"

#include "model/ui/Vinculos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The height may grow to twice the minimum: 80 gives 80 to 160 pixels. Tab moves to the next
// control instead of typing a tab, so the keyboard can leave the memo.
QPlainTextEdit *Memo(QWidget *pai, const QString &nome, int altura)
{
    auto *m = new QPlainTextEdit(pai);
    m->setObjectName(nome);
    m->setTabChangesFocus(true);
    m->setMinimumHeight(altura);
    m->setMaximumHeight(altura * 2);
    return m;
}

// The hand cursor promises a click, but a label does nothing with one by itself: the caller must
// also install the event filter.
QLabel *Explicacao(const QString &texto, QWidget *pai, const char *nome)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setWordWrap(true);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace

QString TfrmDeclaracaoResponsabilidade::SiteOrvak()
{
    return QStringLiteral("www.orvak.gov.br");
}

TfrmDeclaracaoResponsabilidade::TfrmDeclaracaoResponsabilidade(TDadosDeclaracaoResponsabilidade &dados,
                                                               QWidget *parent)
    : QWidget(parent), FDados(dados)
{
    using C = TCampoDeclaracaoResponsabilidade;
    using D = TDadosDeclaracaoResponsabilidade;
    setObjectName(QStringLiteral("frmDeclaracaoResponsabilidade"));
    QVBoxLayout *v = CorpoRolavel(this);
    QWidget *corpo = v->parentWidget();

    auto *grpResp = new QGroupBox(QStringLiteral("Responsabilidade pelas informações"), corpo);
    auto *vResp = new QVBoxLayout(grpResp);
    FNomeAdministracao = new QLabel(grpResp);
    FNomeAdministracao->setObjectName(QStringLiteral("lblNomeAdministracaoDireta"));
    // Kept in a variable because the notice at the bottom uses the same bold font.
    QFont negrito = FNomeAdministracao->font();
    negrito.setBold(true);
    FNomeAdministracao->setFont(negrito);
    vResp->addWidget(FNomeAdministracao);

    auto *grpEscolha =
        new QGroupBox(QStringLiteral("Assumo a responsabilidade pelas informações prestadas ao Orvak, esclarecendo que:"),
                      grpResp);
    grpEscolha->setObjectName(QStringLiteral("rdgEsclarecimentoMetodologia"));
    auto *vEsc = new QVBoxLayout(grpEscolha);
    FEscolha = new QButtonGroup(grpEscolha);
    const QStringList textos = D::TextosEsclarecimentoMetodologia();
    // The index serves as button id, name suffix and stored choice. The order of the texts is
    // therefore the meaning of the stored number: the second text is choice 1.
    for (int i = 0; i < textos.size(); ++i) {
        // A radio button does not wrap its text: the label beside it does.
        auto *linha = new QHBoxLayout;
        auto *b = new QRadioButton(grpEscolha);
        b->setObjectName(QStringLiteral("rdgEsclarecimentoMetodologia%1").arg(i));
        FEscolha->addButton(b, i);
        auto *l = new QLabel(textos[i], grpEscolha);
        l->setWordWrap(true);
        // A buddy reacts to a keyboard mnemonic in the label, not to the mouse, which is why the
        // event filter is needed as well.
        l->setBuddy(b);
        l->installEventFilter(this);
        // eventFilter tests whether this property exists, not its value, because 0 is a real
        // choice.
        l->setProperty("escolha", i);
        linha->addWidget(b, 0, Qt::AlignTop);
        linha->addWidget(l, 1);
        vEsc->addLayout(linha);
    }
    vResp->addWidget(grpEscolha);

    FGrupoDiferencas = new QGroupBox(D::TituloDiferencasMetodologia(), grpResp);
    FGrupoDiferencas->setObjectName(QStringLiteral("grbDiferencasMetodologia"));
    auto *vDif = new QVBoxLayout(FGrupoDiferencas);
    FDiferencas = Memo(FGrupoDiferencas, D::NomeControle(C::DiferencasMetodologia), 80);
    vDif->addWidget(FDiferencas);
    vResp->addWidget(FGrupoDiferencas);

    auto *grpOutros = new QGroupBox(QStringLiteral("Outros esclarecimentos:"), grpResp);
    auto *gOut = new QGridLayout(grpOutros);
    auto *certidao = new QCheckBox(grpOutros);
    certidao->setObjectName(D::NomeControle(C::CertidaoTC));
    FRotuloCertidao = Explicacao(D::TextoCertidaoTC(), grpOutros, "lblCertidaoTC");
    auto *decisao = new QCheckBox(grpOutros);
    decisao->setObjectName(D::NomeControle(C::DecisaoJudicial));
    FRotuloDecisao = Explicacao(D::TextoDecisaoJudicial(), grpOutros, "lblDecisaoJudicial");
    gOut->addWidget(certidao, 0, 0, Qt::AlignTop);
    gOut->addWidget(FRotuloCertidao, 0, 1);
    gOut->addWidget(decisao, 1, 0, Qt::AlignTop);
    gOut->addWidget(FRotuloDecisao, 1, 1);
    gOut->setColumnStretch(1, 1);
    FRotuloCertidao->installEventFilter(this);
    FRotuloDecisao->installEventFilter(this);
    vResp->addWidget(grpOutros);
    v->addWidget(grpResp);

    auto *grpRREO = new QGroupBox(QStringLiteral("  Nota de esclarecimento - RREO  "), corpo);
    grpRREO->setObjectName(QStringLiteral("grbNotaRodapeRREO"));
    auto *vR = new QVBoxLayout(grpRREO);
    auto *notaRREO = Memo(grpRREO, D::NomeControle(C::NotaRodapeRREO), 60);
    vR->addWidget(notaRREO);
    v->addWidget(grpRREO);
    auto *grpFUNDEB = new QGroupBox(QStringLiteral("  Nota de esclarecimentos Demonstrativo do FUNDEB  "), corpo);
    grpFUNDEB->setObjectName(QStringLiteral("grbNotaRodapeFUNDEB"));
    auto *vF = new QVBoxLayout(grpFUNDEB);
    auto *notaFUNDEB = Memo(grpFUNDEB, D::NomeControle(C::NotaRodapeFUNDEB), 60);
    vF->addWidget(notaFUNDEB);
    v->addWidget(grpFUNDEB);

    auto *aviso = new QLabel(QStringLiteral("ATENÇÃO: Todas as informações transmitidas ao Orvak serão disponibilizadas "
                                            "no sítio do Brux - ")
                                 + SiteOrvak(),
                             corpo);
    aviso->setWordWrap(true);
    aviso->setFrameShape(QFrame::Box);
    aviso->setMargin(6);
    aviso->setFont(negrito);
    v->addWidget(aviso);
    v->addStretch(1);

    // The lambdas below capture d, which refers to the data object itself, so they stay usable
    // after the constructor returns.
    TDadosDeclaracaoResponsabilidade &d = FDados;
    VinculaEscolha(FEscolha, d, int(C::EsclarecimentoMetodologia), [&d] { return d.EsclarecimentoMetodologia(); },
                   [&d](int x) { d.SetEsclarecimentoMetodologia(x); });
    // The condition is asked of the data object and not worked out from the chosen button, so the
    // rule stays in one place. Group and memo are both set from it.
    Acompanha(d, int(C::EsclarecimentoMetodologia), this, [this] {
        const bool difere = FDados.DiferencasMetodologiaHabilitada();
        FGrupoDiferencas->setEnabled(difere);
        FDiferencas->setEnabled(difere);
    });
    VinculaMemo(FDiferencas, d, int(C::DiferencasMetodologia), D::LimiteDiferencas,
                [&d] { return d.DiferencasMetodologia(); },
                [&d](const TTextoMemo &x) { d.SetDiferencasMetodologia(x); });
    VinculaCaixa(certidao, d, int(C::CertidaoTC), [&d] { return d.CertidaoTC(); }, [&d](bool x) { d.SetCertidaoTC(x); });
    VinculaCaixa(decisao, d, int(C::DecisaoJudicial), [&d] { return d.DecisaoJudicial(); },
                 [&d](bool x) { d.SetDecisaoJudicial(x); });
    VinculaMemo(notaRREO, d, int(C::NotaRodapeRREO), D::LimiteNota, [&d] { return d.NotaRodapeRREO(); },
                [&d](const TTextoMemo &x) { d.SetNotaRodapeRREO(x); });
    VinculaMemo(notaFUNDEB, d, int(C::NotaRodapeFUNDEB), D::LimiteNota, [&d] { return d.NotaRodapeFUNDEB(); },
                [&d](const TTextoMemo &x) { d.SetNotaRodapeFUNDEB(x); });
    // The name label has no binding helper, so it is read again when the data restarts; the line
    // after this one gives it its first text.
    connect(&d, &TDadosFormulario::Reiniciado, this, [this] { FNomeAdministracao->setText(FDados.NomeAdministracaoDireta()); });
    FNomeAdministracao->setText(d.NomeAdministracaoDireta());
}

QWidget *TfrmDeclaracaoResponsabilidade::Controle(TCampoDeclaracaoResponsabilidade campo) const
{
    // The choice has one button per option and no single control name, so it cannot be found by
    // name. A negative value means nothing is chosen and falls back to the first button: -1 gives
    // button 0, 2 gives button 2.
    if (campo == TCampoDeclaracaoResponsabilidade::EsclarecimentoMetodologia) {
        const int escolha = FDados.EsclarecimentoMetodologia();
        return FEscolha->button(escolha < 0 ? 0 : escolha);
    }
    // Searches the descendants at every depth and gives null when none bears the name.
    return findChild<QWidget *>(TDadosDeclaracaoResponsabilidade::NomeControle(campo));
}

bool TfrmDeclaracaoResponsabilidade::SelecionaCampo(TCampoDeclaracaoResponsabilidade campo) const
{
    return MostraControle(Controle(campo));
}

void TfrmDeclaracaoResponsabilidade::SetNomeAdministracaoDireta(const QString &nome)
{
    // The label is set here too, since otherwise it is refreshed only on Reiniciado.
    FDados.SetNomeAdministracaoDireta(nome);
    FNomeAdministracao->setText(nome);
}

bool TfrmDeclaracaoResponsabilidade::eventFilter(QObject *objeto, QEvent *evento)
{
    // Acts on the release of the left button, and not on a disabled label. The cast to QWidget
    // holds because the constructor installs this filter on labels alone.
    if (evento->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton
        && static_cast<QWidget *>(objeto)->isEnabled()) {
        // A click on the text beside a box toggles it, or makes its choice.
        if (objeto == FRotuloCertidao)
            FDados.AlternaCertidaoTC();
        else if (objeto == FRotuloDecisao)
            FDados.AlternaDecisaoJudicial();
        else if (const QVariant escolha = objeto->property("escolha"); escolha.isValid())
            FDados.SetEsclarecimentoMetodologia(escolha.toInt());
    }
    // The event is not consumed, so the label still receives its own mouse release.
    return QWidget::eventFilter(objeto, evento);
}
