/*
 * Builds the general-data form of a declaration and ties each control to a data object that the
 * caller owns. Values pass between controls and data through the Vincula bindings set up in the
 * two constructors, while Acompanha reruns a method here when one field changes, such as the city
 * filter or the rectification panel. One person frame is made four times, once per person in
 * charge, and the outer form passes lists and the CPF handler down to all four. Controls are found
 * again by object name, so those names are part of the contract with the data classes. After
 * construction the form still needs SetListas for its lookups and Initialize for the captions of
 * the totals.
 */
#include "model/ui/frmDadosGerais.h"

#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/Tipos.h"
#include "common/ui/Protecao.h"
#include "common/ui/Utils.h"
#include "common/ui/kvValor.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The parent given here owns the label, so callers need not keep the pointer.
QLabel *Rotulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The object name is what Controle searches for, so it has to match the name that NomeControle
// gives for the field. The limit comes from the data class, so the box stops typing at the length
// the data declares.
QLineEdit *Texto(QWidget *pai, const char *nome, int limite)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(limite);
    return e;
}

// A label whose text (rich) ends with a link; the link opens in the browser
// and turns purple once visited.
QLabel *Link(const QString &antes, const QString &texto, const QString &endereco, QWidget *pai, const char *nome)
{
    // The text before the link goes in as HTML, so it may carry tags such as <b>; the address and
    // the link text are escaped.
    auto *l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    // The three-argument arg fills its places in one pass, so a percent sign inside an address is
    // not taken for another place. It applies to the literal alone, which leaves the leading text
    // untouched. The lambda copies both strings because it is called again on a click, long after
    // Link has returned.
    const auto monta = [antes, texto](const QString &url, bool visitado) {
        return antes + QStringLiteral("<a %1href=\"%2\">%3</a>")
                           .arg(visitado ? QStringLiteral("style=\"color:purple\" ") : QString(), url.toHtmlEscaped(),
                                texto.toHtmlEscaped());
    };
    l->setText(monta(endereco, false));
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // With external links on, QLabel would open the page itself and not emit linkActivated, and
    // the colour change below would not run.
    l->setOpenExternalLinks(false);
    // The signal hands back the href, so the same address is opened and then used to rebuild the
    // text with the visited style. The label is also the context object, so the connection ends
    // with it.
    QObject::connect(l, &QLabel::linkActivated, l, [l, monta](const QString &url) {
        QDesktopServices::openUrl(QUrl(url));
        l->setText(monta(url, true));
    });
    return l;
}

QPlainTextEdit *Memo(QWidget *pai, const char *nome)
{
    auto *m = new QPlainTextEdit(pai);
    m->setObjectName(QString::fromLatin1(nome));
    // Tab moves to the next control instead of typing a tab character into the text.
    m->setTabChangesFocus(true);
    return m;
}

// Turns a totals field into an index of FValores and FRotulos: RecePrevAtua gives 0 and the field
// declared after it gives 1. This holds while the 13 totals fields stay consecutive in the
// enumeration, starting with RecePrevAtua.
constexpr int PrimeiroValor = int(TCampoDadosGerais::RecePrevAtua);

} // namespace

// ---------------------------------------------------------------------------

TfrmResponsavel::TfrmResponsavel(TDadosResponsavel &dados, QWidget *parent) : QWidget(parent), FDados(dados)
{
    using C = TCampoResponsavel;
    // Qt's default tab order follows the creation of the widgets, so creating the boxes in another
    // order would also change how Tab walks through the form.
    auto *g = new QGridLayout(this);
    auto *nome = Texto(this, "edtNome", TDadosResponsavel::LimiteNome);
    FCPF = NovaMascara(QStringLiteral("999.999.999-99"), this, QStringLiteral("mseCPF"));
    auto *endereco = Texto(this, "edtEndereco", TDadosResponsavel::LimiteEndereco);
    auto *numero = NovaMascara(QStringLiteral("99999"), this, QStringLiteral("mseNumero"));
    auto *complemento = Texto(this, "edtComplemento", TDadosResponsavel::LimiteComplemento);
    auto *bairro = Texto(this, "edtBairro", TDadosResponsavel::LimiteBairro);
    FUF = new TLookupCombo(this);
    FUF->setObjectName(QStringLiteral("dblUF"));
    FUF->setMinimumContentsLength(3);
    FCidade = new TLookupCombo(this);
    FCidade->setObjectName(QStringLiteral("dblCidade"));
    FCidade->setMinimumContentsLength(20);
    auto *cep = NovaMascara(QStringLiteral("99999-999"), this, QStringLiteral("mseCEP"));
    auto *telefone = NovaMascara(QStringLiteral("(99)9999-9999"), this, QStringLiteral("mseTelefone"));
    auto *email = Texto(this, "edtEmail", TDadosResponsavel::LimiteEmail);
    // A masked box has a fixed number of characters, so its width is measured from the mask. The
    // section call drops what follows a semicolon, which in a Qt mask is the blank character and
    // not part of the text; 24 pixels are added for the frame and margins.
    for (QLineEdit *m : {FCPF, numero, cep, telefone})
        m->setMaximumWidth(m->fontMetrics().horizontalAdvance(m->inputMask().section(u';', 0, 0)) + 24);

    g->addWidget(Rotulo(QStringLiteral("Nome:"), this), 0, 0);
    // The name spans columns 1 to 3, which puts the CPF in the same last pair of columns as the
    // complement, city and e-mail.
    g->addWidget(nome, 0, 1, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("CPF:"), this), 0, 4);
    g->addWidget(FCPF, 0, 5);
    g->addWidget(Rotulo(QStringLiteral("Endereço:"), this), 1, 0);
    g->addWidget(endereco, 1, 1);
    g->addWidget(Rotulo(QStringLiteral("Nº:"), this), 1, 2);
    g->addWidget(numero, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Complemento:"), this), 1, 4);
    g->addWidget(complemento, 1, 5);
    g->addWidget(Rotulo(QStringLiteral("Bairro:"), this), 2, 0);
    g->addWidget(bairro, 2, 1);
    g->addWidget(Rotulo(QStringLiteral("UF:"), this), 2, 2);
    g->addWidget(FUF, 2, 3);
    g->addWidget(Rotulo(QStringLiteral("Cidade:"), this), 2, 4);
    g->addWidget(FCidade, 2, 5);
    g->addWidget(Rotulo(QStringLiteral("CEP:"), this), 3, 0);
    g->addWidget(cep, 3, 1);
    g->addWidget(Rotulo(QStringLiteral("Telefone:"), this), 3, 2);
    g->addWidget(telefone, 3, 3);
    g->addWidget(Rotulo(QStringLiteral("E-mail:"), this), 3, 4);
    g->addWidget(email, 3, 5);
    // Spare width is shared 3 to 2 between columns 1 and 5, and the empty row 4 takes the spare
    // height, so the rows stay together at the top.
    g->setColumnStretch(1, 3);
    g->setColumnStretch(5, 2);
    g->setRowStretch(4, 1);

    // The lambdas below capture the data object itself and not the frame, so the data must stay
    // alive for as long as the bindings can run.
    TDadosResponsavel &d = FDados;
    VinculaTexto(nome, d, int(C::Nome), [&d] { return d.Nome(); }, [&d](const QString &v) { d.SetNome(v); });
    VinculaMascara(FCPF, d, int(C::CPF), [&d] { return d.CPF(); }, [&d](const QString &v) { d.SetCPF(v); });
    VinculaTexto(endereco, d, int(C::Endereco), [&d] { return d.Endereco(); },
                 [&d](const QString &v) { d.SetEndereco(v); });
    VinculaMascara(numero, d, int(C::Numero), [&d] { return d.Numero(); }, [&d](const QString &v) { d.SetNumero(v); });
    VinculaTexto(complemento, d, int(C::Complemento), [&d] { return d.Complemento(); },
                 [&d](const QString &v) { d.SetComplemento(v); });
    VinculaTexto(bairro, d, int(C::Bairro), [&d] { return d.Bairro(); }, [&d](const QString &v) { d.SetBairro(v); });
    VinculaLookup(FUF, d, int(C::UF), [&d] { return d.UF(); }, [&d](const TValorLookup &v) { d.SetUF(v); });
    VinculaLookup(FCidade, d, int(C::Cidade), [&d] { return d.Cidade(); },
                  [&d](const TValorLookup &v) { d.SetCidade(v); });
    VinculaMascara(cep, d, int(C::CEP), [&d] { return d.CEP(); }, [&d](const QString &v) { d.SetCEP(v); });
    VinculaMascara(telefone, d, int(C::Telefone), [&d] { return d.Telefone(); },
                   [&d](const QString &v) { d.SetTelefone(v); });
    VinculaTexto(email, d, int(C::Email), [&d] { return d.Email(); }, [&d](const QString &v) { d.SetEmail(v); });
    // The person's state restricts the person's cities, whoever sets it.
    Acompanha(d, int(C::UF), this, [this] { FiltraMunicipio(FDados.UF().Chave); });

    // Without this filter the frame would not see the box lose the focus, and OnCPFExit would not
    // be called.
    FCPF->installEventFilter(this);
    // The default check reads the CPF from the data and not from the box; the box passed in serves
    // to get the focus back. SetOnCPFExit on the outer form replaces this handler.
    OnCPFExit = [this](QLineEdit *caixa) {
        if (const auto falha = FDados.VerificaCPF()) {
            MostraMensagemErro(falha->Mensagem);
            // Back to the box once the focus change that left it is over.
            QTimer::singleShot(0, caixa, [caixa] { caixa->setFocus(Qt::OtherFocusReason); });
        }
    };
}

// The four person frames use the same object names. The search starts at this frame, so it finds
// this person's control and not another's; it gives null if no child has the name.
QWidget *TfrmResponsavel::Controle(TCampoResponsavel campo) const
{
    return findChild<QWidget *>(TDadosResponsavel::NomeControle(campo));
}

// The filter comes after the items because FiltraMunicipio does nothing on an empty list. It is
// applied again here since the state may have been set in the data before the lists arrived.
void TfrmResponsavel::SetListas(const QVector<TItemLookup> &ufs, const QVector<TItemLookup> &municipios)
{
    FUF->SetItens(ufs);
    FCidade->SetItens(municipios);
    FiltraMunicipio(FDados.UF().Chave);
}

// Runs from SetListas and on each change of the person's state. A state set before the list is
// loaded is not lost, because SetListas reads it again from the data.
void TfrmResponsavel::FiltraMunicipio(const QString &Cod_UF)
{
    if (FCidade->Itens().isEmpty())
        return;
    FCidade->Filtra(Cod_UF);
}

// Disabling a box that has the focus also makes it lose the focus, and the isEnabled test keeps
// the check from running then. An empty OnCPFExit turns the check off. The event is passed on and
// not consumed, so the box still does its own focus handling.
bool TfrmResponsavel::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == FCPF && evento->type() == QEvent::FocusOut && OnCPFExit && FCPF->isEnabled())
        Protege([this] { OnCPFExit(FCPF); });
    return QWidget::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------

QString TfrmDadosGerais::SiteOrvak()
{
    return QStringLiteral("https://www.orvak.gov.br");
}

// Both pages are built on SiteOrvak, so a change of host there moves them together, along with the
// address shown in the receipt link.
QString TfrmDadosGerais::PaginaFaleConosco()
{
    return SiteOrvak() + QStringLiteral("/orvakfaleconosco/index.php/publico");
}

QString TfrmDadosGerais::PaginaRecibos()
{
    return SiteOrvak() + QStringLiteral("/orvak/recibosTransmissao.do");
}

// Builds the sections from top to bottom and binds the entity, choice, justifications and receipt
// at the end; the totals are bound as they are created. Widgets get a parent on creation, which
// deletes them, so the members are plain pointers.
TfrmDadosGerais::TfrmDadosGerais(TDadosGerais &dados, QWidget *parent) : QWidget(parent), FDados(dados)
{
    using C = TCampoDadosGerais;
    setObjectName(QStringLiteral("frmDadosGerais"));
    QVBoxLayout *v = CorpoRolavel(this);
    // Sections are parented to the widget that carries the returned layout, not to the form
    // itself.
    QWidget *corpo = v->parentWidget();

    // Entity.
    auto *entidade = new QHBoxLayout;
    auto *panUF = new QWidget(corpo);
    panUF->setObjectName(QStringLiteral("panUF"));
    auto *hUF = new QHBoxLayout(panUF);
    hUF->setContentsMargins(0, 0, 0, 0);
    FUF = new TLookupCombo(panUF);
    FUF->setObjectName(QStringLiteral("dblUF"));
    FUF->setMinimumContentsLength(16);
    hUF->addWidget(new QLabel(QStringLiteral("UF:"), panUF));
    hUF->addWidget(FUF, 1);
    auto *panMunicipio = new QWidget(corpo);
    panMunicipio->setObjectName(QStringLiteral("panMunicipio"));
    auto *hMun = new QHBoxLayout(panMunicipio);
    hMun->setContentsMargins(0, 0, 0, 0);
    FMunicipio = new TLookupCombo(panMunicipio);
    FMunicipio->setObjectName(QStringLiteral("dblMunicipio"));
    FMunicipio->setMinimumContentsLength(30);
    hMun->addWidget(new QLabel(QStringLiteral("Município:"), panMunicipio));
    hMun->addWidget(FMunicipio, 1);
    entidade->addWidget(panUF, 1);
    entidade->addWidget(panMunicipio, 2);
    v->addLayout(entidade);
    // The entity is chosen when the declaration is created: shown only.
    panUF->setEnabled(false);
    // SetHabilitaComponentes leaves these two panels out, so enabling the form does not open the
    // entity for editing.
    panMunicipio->setEnabled(false);
    HabilitaLookupComboBox(FUF, false);
    HabilitaLookupComboBox(FMunicipio, false);

    // Persons in charge.
    FDadosContato = new QTabWidget(corpo);
    FDadosContato->setObjectName(QStringLiteral("pgcDadosContato"));
    // The page is created but not added as a tab; SetIndisponibilidade inserts and removes it.
    FAbaAdministracao = new QWidget(FDadosContato);
    FAbaAdministracao->setObjectName(QStringLiteral("tshAdministracaoDireta"));
    // An empty layout, installed on the page by its constructor, ready for a frame put there
    // through tshAdministracaoDireta.
    new QVBoxLayout(FAbaAdministracao);
    FAbaResponsaveis = new QWidget(FDadosContato);
    FAbaResponsaveis->setObjectName(QStringLiteral("tshResponsaveis"));
    auto *vResp = new QVBoxLayout(FAbaResponsaveis);
    FPessoas = new QTabWidget(FAbaResponsaveis);
    FPessoas->setObjectName(QStringLiteral("pgcResponsaveis"));
    static const char *const abas[] = {"tshGovernante", "tshSecretarioEducacao", "tshSecretarioFazenda",
                                       "tshContadorGeral"};
    // The index i serves as tab position, place in FResponsaveis and distance from Governante, so
    // the four persons must stay consecutive in the enumeration and in the order of abas. For
    // example, i = 2 is the field two after Governante and gets "tshSecretarioFazenda".
    // Responsavel is dereferenced without a test, so it has to return an object for these four
    // fields.
    for (int i = 0; i < 4; ++i) {
        const auto campo = C(int(C::Governante) + i);
        TDadosResponsavel &pessoa = *FDados.Responsavel(campo);
        auto *frame = new TfrmResponsavel(pessoa, FPessoas);
        frame->setObjectName(TDadosGerais::NomeControle(campo));
        frame->setProperty("aba", QString::fromLatin1(abas[i]));
        FResponsaveis[std::size_t(i)] = frame;
        FPessoas->addTab(frame, pessoa.Tipo());
    }
    vResp->addWidget(FPessoas);
    FDadosContato->addTab(FAbaResponsaveis, QStringLiteral("Responsáveis pelas informações"));
    v->addWidget(FDadosContato);

    // Totals.
    FPainelTotais = new QWidget(corpo);
    FPainelTotais->setObjectName(QStringLiteral("panTotais"));
    auto *vTot = new QVBoxLayout(FPainelTotais);
    vTot->setContentsMargins(0, 0, 0, 0);
    FTotais = new QTabWidget(FPainelTotais);
    FTotais->setObjectName(QStringLiteral("pgcTotais"));
    // The order within each list is the order of the rows on the page. The lists hold 3 + 5 + 5 =
    // 13 fields, the size of FValores and FRotulos; a field left out would leave a null pointer
    // that Initialize then uses.
    const std::vector<std::pair<QString, std::vector<C>>> paginas = {
        {QStringLiteral("Receita total do Município"), {C::RecePrevAtua, C::ReceReal, C::ReceOrca}},
        {QStringLiteral("Despesa total do Município"),
         {C::DespDotaAtua, C::DespEmpe, C::DespLiqu, C::DespPaga, C::DespOrca}},
        {QStringLiteral("Despesa com Educação (Função 12 - Anexo XI - Lei 4.320/64)"),
         {C::DespDotaAtuaEdu, C::DespEmpeEdu, C::DespLiquEdu, C::DespPagaEdu, C::DespOrcaEdu}},
    };
    static const char *const nomesAbas[] = {"tshReceitaTotal", "tshDespesaTotal", "TabSheet1"};
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        auto *pagina = new QWidget(FTotais);
        pagina->setObjectName(QString::fromLatin1(nomesAbas[p]));
        auto *g = new QGridLayout(pagina);
        int linha = 0;
        for (C campo : paginas[p].second) {
            // The place in the arrays comes from the field and not from the page or row, so fields
            // can be moved between pages without changing Valor, Rotulo or Initialize.
            const std::size_t k = std::size_t(int(campo) - PrimeiroValor);
            auto *rot = new QLabel(pagina);
            // The caption takes the control's name with its first three letters exchanged for
            // "lbl". Its text stays empty until Initialize, because it depends on the period.
            rot->setObjectName(TDadosGerais::NomeControle(campo).replace(0, 3, QStringLiteral("lbl")));
            rot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto *valor = new TkvValor(pagina);
            valor->setObjectName(TDadosGerais::NomeControle(campo));
            valor->SetDecimals(2);
            valor->SetMaxLength(16);
            valor->SetNegativeValue(true);
            valor->setMinimumWidth(180);
            g->addWidget(rot, linha, 0);
            g->addWidget(valor, linha, 1);
            FRotulos[k] = rot;
            FValores[k] = valor;
            TDadosGerais &d = FDados;
            // The field is captured by value because the loop variable is gone when the binding
            // runs; d refers to the caller's data object, which outlives the loop.
            VinculaValor(valor, d, int(campo), [&d, campo] { return d.Valor(campo); },
                         [&d, campo](TMoeda m) { d.SetValor(campo, m); });
            ++linha;
        }
        // Empty column 2 and the row after the last field absorb the spare space, which keeps
        // captions and boxes together in the top left corner.
        g->setColumnStretch(2, 1);
        g->setRowStretch(linha, 1);
        FTotais->addTab(pagina, paginas[p].first);
    }
    vTot->addWidget(FTotais);
    v->addWidget(FPainelTotais);

    // Rectifying declaration.
    auto *grpRetificadora = new QGroupBox(QStringLiteral("Esta é uma declaração retificadora?"), corpo);
    grpRetificadora->setObjectName(QStringLiteral("grbDeclaracaoRetificadora"));
    auto *gRet = new QGridLayout(grpRetificadora);
    FRetificadora = new QButtonGroup(grpRetificadora);
    FRetificadora->setObjectName(QStringLiteral("rdgDeclaracaoRetificadora"));
    auto *sim = new QRadioButton(QStringLiteral("Sim"), grpRetificadora);
    sim->setObjectName(QStringLiteral("rdgDeclaracaoRetificadoraSim"));
    auto *nao = new QRadioButton(QStringLiteral("Não"), grpRetificadora);
    nao->setObjectName(QStringLiteral("rdgDeclaracaoRetificadoraNao"));
    // The button ids are the values of the data field, so VinculaEscolha can work with the chosen
    // id and needs no table between the two.
    FRetificadora->addButton(sim, TDadosGerais::RetificadoraSim);
    FRetificadora->addButton(nao, TDadosGerais::RetificadoraNao);
    gRet->addWidget(sim, 0, 0);
    gRet->addWidget(nao, 0, 1);
    auto *faleConosco = Link(QStringLiteral("<b>Aviso:</b> Para transmitir declaração retificadora do 6º bimestre, é "
                                            "necessário solicitar autorização à equipe técnica por meio do "),
                             QStringLiteral("Orvak Fale Conosco."), PaginaFaleConosco(), grpRetificadora,
                             "lblOrvakFaleConosco");
    auto *atencao = new QLabel(
        QStringLiteral("<b>Atenção:</b> O envio de retificadora do 1º ao 5º bimestre pode ser efetuada sem autorização."),
        grpRetificadora);
    atencao->setWordWrap(true);
    gRet->addWidget(faleConosco, 1, 0, 1, 3);
    gRet->addWidget(atencao, 2, 0, 1, 3);
    gRet->setColumnStretch(2, 1);
    FPainelRetificacao = new QGroupBox(QStringLiteral("Justificativa técnica para a realização de declaração retificadora:"),
                                       grpRetificadora);
    FPainelRetificacao->setObjectName(QStringLiteral("panJustificativaRetificacao"));
    auto *vJus = new QVBoxLayout(FPainelRetificacao);
    FJustificativaRetificacao = Memo(FPainelRetificacao, "memJustificativaRetificacao");
    FJustificativaRetificacao->setMinimumHeight(70);
    FJustificativaRetificacao->setMaximumHeight(110);
    vJus->addWidget(FJustificativaRetificacao);
    gRet->addWidget(FPainelRetificacao, 3, 0, 1, 3);
    v->addWidget(grpRetificadora);

    // Previous receipt.
    auto *grpRecibo = new QWidget(corpo);
    auto *gRec = new QGridLayout(grpRecibo);
    gRec->setContentsMargins(0, 0, 0, 0);
    auto *lblRecibo = new QLabel(QStringLiteral("Número do recibo de transmissão do período anterior"), grpRecibo);
    lblRecibo->setObjectName(QStringLiteral("lblNumRecbAnoAnterior"));
    FNumeroRecibo = new TkvValor(grpRecibo);
    FNumeroRecibo->setObjectName(QStringLiteral("edtNumeroReciboAnoAnterior"));
    FNumeroRecibo->SetDecimals(0);
    FNumeroRecibo->SetMaxLength(TDadosGerais::LimiteNumeroRecibo);
    FNumeroRecibo->setMinimumWidth(120);
    gRec->addWidget(lblRecibo, 0, 0);
    gRec->addWidget(FNumeroRecibo, 0, 1);
    gRec->addWidget(new QLabel(QStringLiteral("<b>Observação:</b> Não informar o dígito verificador neste campo"),
                               grpRecibo),
                    0, 2);
    // The visible text is the site's address, while a click opens the receipts page.
    FSite = Link(QStringLiteral("<b>Observação:</b> O número do recibo de transmissão do período anterior pode ser "
                                "consultado na página do Orvak em "),
                 SiteOrvak(), PaginaRecibos(), grpRecibo, "lblSiteOrvak");
    gRec->addWidget(FSite, 1, 0, 1, 4);
    gRec->setColumnStretch(3, 1);
    v->addWidget(grpRecibo);

    // Justification without balance.
    FPainelSemBalanco = new QGroupBox(QStringLiteral("Justificativa:"), corpo);
    FPainelSemBalanco->setObjectName(QStringLiteral("panJustificativaSemBalanco"));
    auto *vSem = new QVBoxLayout(FPainelSemBalanco);
    FJustificativaSemBalanco = Memo(FPainelSemBalanco, "memJustificativaSemBalanco");
    FJustificativaSemBalanco->setMaximumHeight(110);
    vSem->addWidget(FJustificativaSemBalanco);
    v->addWidget(FPainelSemBalanco);
    // The form starts in the same state as after SetIndisponibilidade(false): totals shown, this
    // panel hidden and no tab for the consolidated administration.
    FPainelSemBalanco->setVisible(false);
    v->addStretch(1);

    // Bindings.
    TDadosGerais &d = FDados;
    VinculaLookup(FUF, d, int(C::UF), [&d] { return d.UF(); }, [&d](const TValorLookup &x) { d.SetUF(x); });
    VinculaLookup(FMunicipio, d, int(C::Municipio), [&d] { return d.Municipio(); },
                  [&d](const TValorLookup &x) { d.SetMunicipio(x); });
    VinculaEscolha(FRetificadora, d, int(C::DeclaracaoRetificadora), [&d] { return d.DeclaracaoRetificadora(); },
                   [&d](int x) { d.SetDeclaracaoRetificadora(x); });
    // Following the data field, not the radio buttons, updates the panel also when the choice is
    // set by code.
    Acompanha(d, int(C::DeclaracaoRetificadora), this, [this] { MostraRetificadora(); });
    // The limit is passed to the binding because QPlainTextEdit has no maximum length of its own.
    VinculaMemo(FJustificativaRetificacao, d, int(C::JustificativaRetificacao), TDadosGerais::LimiteJustificativa,
                [&d] { return d.JustificativaRetificacao(); },
                [&d](const TTextoMemo &x) { d.SetJustificativaRetificacao(x); });
    VinculaMemo(FJustificativaSemBalanco, d, int(C::JustificativaSemBalanco), TDadosGerais::LimiteJustificativa,
                [&d] { return d.JustificativaSemBalanco(); },
                [&d](const TTextoMemo &x) { d.SetJustificativaSemBalanco(x); });
    // The receipt holds digits; the box shows them as a number.
    VinculaValorTexto(FNumeroRecibo, d, int(C::NumeroReciboAnoAnterior), [&d] { return d.NumeroReciboAnoAnterior(); },
                      [&d](const QString &x) { d.SetNumeroReciboAnoAnterior(ObtemSomenteDigitos(x)); });
}

// Needed once the period is known, and again when it changes. Fields that do not apply to the
// period are hidden with their captions, but their data is left as it is. The index 0 chosen at
// the end is the consolidated administration if that tab is inserted, otherwise the persons in
// charge.
void TfrmDadosGerais::Initialize(const TAnoPeriodo &AnoPeriodo)
{
    for (int k = 0; k < 13; ++k) {
        const auto campo = TCampoDadosGerais(PrimeiroValor + k);
        FRotulos[std::size_t(k)]->setText(TDadosGerais::Rotulo(campo, AnoPeriodo));
        const bool visivel = TDadosGerais::Visivel(campo, AnoPeriodo);
        FRotulos[std::size_t(k)]->setVisible(visivel);
        FValores[std::size_t(k)]->setVisible(visivel);
    }
    FDadosContato->setCurrentIndex(0);
    FPessoas->setCurrentIndex(0);
    FTotais->setCurrentIndex(0);
}

// Selects the persons page by widget and not by index, since it is tab 1 while the consolidated
// administration is inserted and tab 0 otherwise.
void TfrmDadosGerais::Limpa()
{
    FDadosContato->setCurrentWidget(FAbaResponsaveis);
    FPessoas->setCurrentIndex(0);
    FTotais->setCurrentIndex(0);
    SetHabilitaComponentes(false);
}

// FHabilitado is kept because MostraRetificadora needs it later, when the rectifying choice
// changes. The entity boxes and the consolidated-administration page are not handled here.
void TfrmDadosGerais::SetHabilitaComponentes(bool habilita)
{
    FHabilitado = habilita;
    HabilitaControles(FPessoas, habilita);
    HabilitaControles(FTotais, habilita);
    // A QButtonGroup is not a widget and cannot be disabled as a whole, so each button is set in
    // turn.
    for (QAbstractButton *b : FRetificadora->buttons())
        b->setEnabled(habilita);
    FJustificativaRetificacao->setEnabled(habilita);
    FNumeroRecibo->setEnabled(habilita);
    FJustificativaSemBalanco->setEnabled(habilita);
    AtualizaCorControle(FJustificativaRetificacao);
    AtualizaCorControle(FNumeroRecibo);
    AtualizaCorControle(FJustificativaSemBalanco);
}

// Can be called repeatedly with the same value, because the tab's presence is tested first. With
// true, indexOf gives -1 and the page goes in at 0, pushing the persons to 1; a second true finds
// it at 0 and changes no tab. With false it is taken out again, and removeTab does not delete the
// page, so the frame inside keeps its state.
void TfrmDadosGerais::SetIndisponibilidade(bool indisponivel)
{
    FPainelTotais->setVisible(!indisponivel);
    FPainelSemBalanco->setVisible(indisponivel);
    const int aba = FDadosContato->indexOf(FAbaAdministracao);
    if (indisponivel && aba < 0)
        FDadosContato->insertTab(0, FAbaAdministracao, QStringLiteral("Administração Consolidada"));
    else if (!indisponivel && aba >= 0)
        FDadosContato->removeTab(aba);
    // Comes after the tab change, so index 0 means the consolidated administration when it was
    // inserted and the persons in charge when it was removed.
    FDadosContato->setCurrentIndex(0);
}

// The entity's municipality box gets the whole list with no filter set here, while each person
// frame restricts its own cities to that person's state.
void TfrmDadosGerais::SetListas(const QVector<TItemLookup> &ufs, const QVector<TItemLookup> &municipios)
{
    FUF->SetItens(ufs);
    FMunicipio->SetItens(municipios);
    for (TfrmResponsavel *r : FResponsaveis)
        r->SetListas(ufs, municipios);
}

// Replaces the default check in the four frames, each with its own copy of the handler. An empty
// handler switches the check off.
void TfrmDadosGerais::SetOnCPFExit(std::function<void(QLineEdit *)> handler)
{
    for (TfrmResponsavel *r : FResponsaveis)
        r->OnCPFExit = handler;
}

QWidget *TfrmDadosGerais::Controle(TCampoDadosGerais campo) const
{
    return findChild<QWidget *>(TDadosGerais::NomeControle(campo));
}

// The person's distance from Governante picks the frame, so Governante gives 0 and the last person
// 3. A field outside that range gives null instead of reading past the array.
QWidget *TfrmDadosGerais::Controle(TCampoDadosGerais pessoa, TCampoResponsavel campo) const
{
    const int i = int(pessoa) - int(TCampoDadosGerais::Governante);
    if (i < 0 || i > 3)
        return nullptr;
    return FResponsaveis[std::size_t(i)]->Controle(campo);
}

bool TfrmDadosGerais::SelecionaCampo(TCampoDadosGerais campo)
{
    return MostraControle(Controle(campo));
}

// EhValor guards the subtraction, which for a field before RecePrevAtua would be negative and
// become a huge index. Callers get null for a field that is not a total; Rotulo works the same
// way.
TkvValor *TfrmDadosGerais::Valor(TCampoDadosGerais campo) const
{
    return TDadosGerais::EhValor(campo) ? FValores[std::size_t(int(campo) - PrimeiroValor)] : nullptr;
}

QLabel *TfrmDadosGerais::Rotulo(TCampoDadosGerais campo) const
{
    return TDadosGerais::EhValor(campo) ? FRotulos[std::size_t(int(campo) - PrimeiroValor)] : nullptr;
}

// Runs when the rectifying choice changes. The data decides whether the justification applies, and
// the box is enabled only if the form is too: with the panel visible and FHabilitado false, the
// text can be seen but not edited.
void TfrmDadosGerais::MostraRetificadora()
{
    const bool visivel = FDados.JustificativaRetificacaoVisivel();
    FPainelRetificacao->setVisible(visivel);
    FJustificativaRetificacao->setEnabled(visivel && FHabilitado);
}
