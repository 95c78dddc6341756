/*
 * Lists a folder's saved declarations for one year as a state, municipality and period tree, and
 * keeps the user's choice. The constructor builds the widgets and then scans the folder: readable
 * headers are sorted, grouped into nodes and numbered, and the number of a period node leads to
 * its path in FEntradas. Selecting a node sets or clears FArquivo, which feeds the rule of the OK
 * button. OK and double-click both run Confirma before closing, so the action is set when Execute
 * returns.
 */
#include "app/SelecaoAcao.h"

#include "common/Funcoes.h"
#include "common/Log.h"
#include "common/ui/Protecao.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int PapelIndice = Qt::UserRole + 1;

// Blanks around the number are accepted; empty or non-numeric text returns false and leaves valor
// at 0.
bool LeInteiro(const QString &texto, int &valor)
{
    bool ok = false;
    valor = texto.trimmed().toInt(&ok);
    return ok;
}
}  // namespace

// Cabecalho may be partly filled when this returns false, so callers must use it only on success.
bool LeCabecalhoListagem(const QString &Arquivo, TCabecalhoListagem &Cabecalho)
{
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QDomDocument doc;
    if (!doc.setContent(&f))
        return false;
    // Only the first element under the root is looked at, and the root's own name is not checked.
    const QDomElement config = doc.documentElement().firstChildElement();
    if (config.isNull() || config.tagName() != QLatin1String("Configuracao"))
        return false;
    // A missing element reads as empty text: the names may therefore be blank, while a missing
    // number makes the whole header fail.
    auto texto = [&](const char *nome) { return config.firstChildElement(QLatin1String(nome)).text(); };
    Cabecalho.Nom_UF = texto("Nom_UF");
    Cabecalho.Nom_Muni = texto("Nom_Muni");
    Cabecalho.Periodo = texto("Periodo");
    return LeInteiro(texto("Num_Ano"), Cabecalho.Num_Ano) && LeInteiro(texto("Num_Peri"), Cabecalho.Num_Peri)
           && LeInteiro(texto("Cod_Muni"), Cabecalho.Cod_Muni) && Cabecalho.Num_Peri >= 1 && Cabecalho.Num_Peri <= 6;
}

TfrmSelecaoAcao::TfrmSelecaoAcao(const QString &Dir, bool SomenteAbrir, int Ano, QWidget *parent)
    : QDialog(parent), FDir(Dir), FAno(Ano), FSomenteAbrir(SomenteAbrir)
{
    setWindowTitle(QStringLiteral("Orvak"));
    auto *layout = new QVBoxLayout(this);
    FOpcoes = new QGroupBox(this);
    auto *opcoes = new QHBoxLayout(FOpcoes);
    FNovo = new QRadioButton(QStringLiteral("Criar novo arquivo"), FOpcoes);
    FAbrir = new QRadioButton(QStringLiteral("Abrir arquivo"), FOpcoes);
    opcoes->addWidget(FNovo);
    opcoes->addWidget(FAbrir);
    opcoes->addStretch();
    layout->addWidget(FOpcoes);
    FArvore = new QTreeWidget(this);
    FArvore->setHeaderHidden(true);
    FArvore->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FArvore->setMinimumSize(420, 300);
    layout->addWidget(FArvore);
    auto *botoes = new QDialogButtonBox(this);
    FOK = botoes->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    layout->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, Protegido([this] {
        if (FOK->isEnabled()) {
            Confirma();
            accept();
        }
    }));
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FNovo, &QRadioButton::clicked, this, Protegido([this] { AtualizaBotaoOK(); }));
    connect(FAbrir, &QRadioButton::clicked, this, Protegido([this] { AtualizaBotaoOK(); }));
    connect(FArvore, &QTreeWidget::currentItemChanged, this,
            Protegido([this](QTreeWidgetItem *atual, QTreeWidgetItem *) { SelecaoMudou(atual); }));
    // The first click of the pair has already made the node current, so FArquivo is up to date
    // here. It is empty on state and municipality nodes, where a double-click must not close the
    // dialog.
    connect(FArvore, &QTreeWidget::itemDoubleClicked, this, Protegido([this] {
        if (!FArquivo.isEmpty()) {
            Confirma();
            accept();
        } else
            AtualizaBotaoOK();
    }));
    if (FSomenteAbrir)
        FOpcoes->hide();
    // Has to come last, because loading fills the tree and sets the radio buttons and the OK
    // button.
    Carrega();
}

void TfrmSelecaoAcao::Carrega()
{
    // "M??????_<year>_?.xml", the extension in any letter case.
    const QRegularExpression mascara(
        QRegularExpression::anchoredPattern(QStringLiteral("M.{6}_%1_.\\.xml").arg(FAno)),
        QRegularExpression::CaseInsensitiveOption);
    struct TEntrada {
        QString Chave;
        TCabecalhoListagem C;
    };
    std::vector<TEntrada> entradas;
    const QDir dir(FDir);
    for (const QString &nome : dir.entryList(QDir::Files, QDir::Name)) {
        // With FAno 2020, M350760_2020_6.xml and m350760_2020_6.XML match; M350760_2019_6.xml is
        // passed over without entering FIgnorados, which holds only matching files whose header
        // failed.
        if (!mascara.match(nome).hasMatch())
            continue;
        TCabecalhoListagem c;
        if (!LeCabecalhoListagem(dir.filePath(nome), c)) {
            FIgnorados << nome;
            RegistraLog(QStringLiteral("Arquivo de declaração ignorado por não poder ser lido: %1").arg(dir.filePath(nome)));
            continue;
        }
        // State and municipality lead the key so that entries of one group end up side by side.
        // The numbers compare as text, which keeps periods in order because they are single digits
        // from 1 to 6.
        const QStringList partes{c.Nom_UF, c.Nom_Muni, QString::number(c.Cod_Muni), QString::number(c.Num_Ano),
                                 QString::number(c.Num_Peri), c.Periodo};
        entradas.push_back({partes.join(u';'), c});
    }
    std::sort(entradas.begin(), entradas.end(), [](const TEntrada &a, const TEntrada &b) { return a.Chave < b.Chave; });

    FArvore->clear();
    QTreeWidgetItem *uf = nullptr, *muni = nullptr;
    // Points into entradas, which must not grow or be reordered during the loop.
    const TEntrada *anterior = nullptr;
    // One counter runs over all three levels: a state with one municipality and two periods gets
    // 0, 1, 2 and 3, and FEntradas receives only the entries for 2 and 3.
    int indice = 0;
    for (const TEntrada &e : entradas) {
        if (!anterior || e.C.Nom_UF != anterior->C.Nom_UF) {
            uf = new QTreeWidgetItem(FArvore, {e.C.Nom_UF});
            uf->setData(0, PapelIndice, indice++);
        }
        // The state is compared too, so municipalities of the same name in different states get
        // separate nodes.
        if (!anterior || e.C.Nom_UF != anterior->C.Nom_UF || e.C.Nom_Muni != anterior->C.Nom_Muni) {
            muni = new QTreeWidgetItem(uf, {e.C.Nom_Muni});
            muni->setData(0, PapelIndice, indice++);
        }
        auto *peri = new QTreeWidgetItem(muni, {e.C.Periodo});
        peri->setData(0, PapelIndice, indice);
        // The file name is rebuilt from the header's code, year and period, not taken from the
        // name found in the folder. FDir is put in front as it stands, with no separator added
        // here.
        FEntradas << QStringLiteral("%1;%2").arg(indice).arg(
            FDir + ObtemNomeArquivoDeclaracao(e.C.Cod_Muni, e.C.Num_Ano, e.C.Num_Peri));
        ++indice;
        anterior = &e;
    }
    FArvore->expandAll();
    // With nothing to open, a new declaration is the only choice left; in open-only mode OK simply
    // stays disabled.
    if (FArvore->topLevelItemCount() == 0) {
        FNovo->setChecked(true);
        FAbrir->setEnabled(false);
    } else
        FAbrir->setChecked(true);
    if (FSomenteAbrir)
        setWindowTitle(windowTitle() + QStringLiteral(" - Abrir arquivo"));
    AtualizaBotaoOK();
}

void TfrmSelecaoAcao::SelecaoMudou(QTreeWidgetItem *atual)
{
    FArquivo.clear();
    // Only a period node has a grandparent; for other nodes, or no node, FArquivo stays empty.
    if (atual && atual->childCount() == 0 && atual->parent() && atual->parent()->parent()) {
        // The semicolon belongs to the prefix, so that node 1 looks for "1;" and does not match
        // the entry "12;...".
        const QString chave = QString::number(atual->data(0, PapelIndice).toInt()) + u';';
        for (const QString &e : FEntradas)
            if (e.startsWith(chave))
                FArquivo = e.mid(chave.size());
    }
    AtualizaBotaoOK();
}

void TfrmSelecaoAcao::AtualizaBotaoOK()
{
    const bool arquivo = !FArquivo.isEmpty();
    // Open-only mode ignores the radio buttons, since an empty tree checks FNovo even while the
    // options are hidden.
    FOK->setEnabled(FSomenteAbrir ? arquivo : (FNovo->isChecked() || arquivo));
}

void TfrmSelecaoAcao::Confirma()
{
    FAcao = (!FSomenteAbrir && FNovo->isChecked()) ? TAcao::acNovo : TAcao::acAbrir;
}

bool TfrmSelecaoAcao::Execute()
{
    AtualizaBotaoOK();
    // Cancelling skips Confirma, so FAcao keeps its earlier value, acNenhuma on a first run, while
    // FArquivo may still hold the selected path.
    if (exec() != QDialog::Accepted)
        return false;
    return true;
}
