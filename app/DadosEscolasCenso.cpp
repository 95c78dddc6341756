/*
 * Two dialogs: a read-only grid of census schools that can be exported to CSV, and a radio-button
 * choice of expense phase. The school dialog keeps its own copy of the list in FEscolas and fills
 * the grid from it once, in the constructor; the export reads that list and not the grid, so the
 * two agree as long as neither changes afterwards. In the phase dialog the button ids are the
 * option numbers, and Opcao, SetOpcao and Classe all work through them.
 */
#include "app/DadosEscolasCenso.h"

#include "common/Interacao.h"
#include "common/Sistema.h"
#include "common/ui/Protecao.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmEscolasCenso::TfrmEscolasCenso(std::vector<TLinhaEscola> Escolas, QWidget *parent)
    : QDialog(parent), FEscolas(std::move(Escolas))
{
    setWindowTitle(QStringLiteral("Local de Exercício"));
    auto *layout = new QVBoxLayout(this);
    FExportar = new QPushButton(QStringLiteral("Exportar"), this);
    FExportar->setToolTip(QStringLiteral("Exportar uma lista de escolas do censo em formato (*.CSV)."));
    layout->addWidget(FExportar, 0, Qt::AlignLeft);
    auto *grupo = new QGroupBox(QStringLiteral("Local de Exercício"), this);
    auto *lg = new QVBoxLayout(grupo);
    FGrade = new QTableWidget(0, 2, grupo);
    FGrade->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome Escola")});
    QFont negrito = FGrade->horizontalHeader()->font();
    negrito.setBold(true);
    FGrade->horizontalHeader()->setFont(negrito);
    FGrade->horizontalHeader()->setMinimumHeight(30);
    FGrade->horizontalHeader()->setStretchLastSection(true);
    FGrade->verticalHeader()->hide();
    FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrade->setAlternatingRowColors(true);
    FGrade->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: #E0FFFF; }"));
    FGrade->setTextElideMode(Qt::ElideRight);
    FGrade->setWordWrap(false);
    lg->addWidget(FGrade);
    layout->addWidget(grupo, 1);
    FTotal = new QLabel(QStringLiteral("Total de Registros: 0"), this);
    layout->addWidget(FTotal);
    resize(620, 480);
    connect(FExportar, &QPushButton::clicked, this, Protegido([this] { ExportarClick(); }));

    // An empty list leaves the grid without rows, the total at the 0 set above and the export
    // disabled. The return comes before updates are suspended, so the grid is not left frozen.
    if (FEscolas.empty()) {
        FExportar->setEnabled(false);
        return;
    }
    // Repainting is held back while the rows are filled and turned on again at the end, so a long
    // list is drawn once.
    FGrade->setUpdatesEnabled(false);
    FGrade->setRowCount(int(FEscolas.size()));
    for (int r = 0; r < int(FEscolas.size()); ++r) {
        FGrade->setItem(r, 0, new QTableWidgetItem(QString::number(FEscolas[std::size_t(r)].Cod_Escola)));
        FGrade->setItem(r, 1, new QTableWidgetItem(FEscolas[std::size_t(r)].Nom_Escola));
    }
    FGrade->setColumnWidth(0, 110);
    FTotal->setText(QStringLiteral("Total de Registros: %1").arg(FEscolas.size()));
    FGrade->setUpdatesEnabled(true);
}

// QSaveFile writes to a temporary file and puts it in place of the target only in commit, so a
// failed export leaves an earlier file of that name as it was.
bool TfrmEscolasCenso::Exporta(const QString &Arquivo) const
{
    QSaveFile f(Arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Quotes are doubled before the field is wrapped, otherwise the outer pair would be doubled
    // too. With code 12 and the name Escola "A"; B the line becomes 12;"Escola ""A""; B"; a plain
    // name goes out unquoted.
    auto campo = [](QString t) {
        if (t.contains(u';') || t.contains(u'"')) {
            t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            t = u'"' + t + u'"';
        }
        return t;
    };
    for (const TLinhaEscola &e : FEscolas)
        f.write((QString::number(e.Cod_Escola) + u';' + campo(e.Nom_Escola) + QStringLiteral("\r\n")).toUtf8());
    // An error in any of the writes makes commit return false, which is why their results are not
    // checked one by one.
    return f.commit();
}

void TfrmEscolasCenso::ExportarClick()
{
    // The extension is settled before the dialog, so its overwrite question
    // is about the file that will really be written.
    QString arquivo = QFileDialog::getSaveFileName(this, QString(), QStringLiteral("Escolas.CSV"),
                                                   QStringLiteral("Texto separado por vírgula (*.csv *.CSV)"));
    if (arquivo.isEmpty())
        return;
    if (QFileInfo(arquivo).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0)
        arquivo += QStringLiteral(".CSV");
    if (!Exporta(arquivo)) {
        MostraMensagemErro(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo));
        return;
    }
    MostraMensagem(QStringLiteral("Exportação de arquivo realizado com sucesso.") + u'\r'
                       + QStringLiteral("Arquivo: \"%1\"").arg(arquivo),
                   TTipoDialogo::mtConfirmacao);
}

TfrmSelecionaColuna::TfrmSelecionaColuna(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Selecionar coluna de despesa"));
    auto *layout = new QVBoxLayout(this);
    auto *texto = new QLabel(
        QStringLiteral("Informe abaixo qual a fase de despesa deseja visualizar no quadro resumo de despesas"), this);
    texto->setWordWrap(true);
    layout->addWidget(texto);
    auto *grupo = new QGroupBox(QStringLiteral("Fase de Despesa"), this);
    auto *lg = new QVBoxLayout(grupo);
    // Ids count up from 0 in the order of the names below. Classe indexes its table with the same
    // number, so a change of order here must be made there too.
    FFases = new QButtonGroup(this);
    int i = 0;
    for (const char *nome : {"Dotação Atualizada", "Despesa Empenhada", "Despesa Liquidada", "Despesa Paga", "Despesa Orçada"}) {
        auto *b = new QRadioButton(QString::fromUtf8(nome), grupo);
        FFases->addButton(b, i++);
        lg->addWidget(b);
    }
    layout->addWidget(grupo);
    auto *botoes = new QDialogButtonBox(this);
    QPushButton *ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botoes);
    // The dialog opens with "Despesa Empenhada" chosen.
    SetOpcao(1);
}

int TfrmSelecionaColuna::Opcao() const
{
    return FFases->checkedId();
}

// A number without a button is ignored and the present choice stays.
void TfrmSelecionaColuna::SetOpcao(int opcao)
{
    if (QAbstractButton *b = FFases->button(opcao))
        b->setChecked(true);
}

// Option 2, "Despesa Liquidada", gives "DL". With no button checked Opcao is -1, and the range
// test turns that into an empty string instead of an index.
QString TfrmSelecionaColuna::Classe() const
{
    static const char *const classes[] = {"DA", "DE", "DL", "DP", "DO"};
    const int i = Opcao();
    return i >= 0 && i < 5 ? QString::fromLatin1(classes[i]) : QString();
}

// A plain Esc has to be caught before QDialog sees it, since QDialog would reject. Other keys, and
// Esc with a modifier, go on to the base class.
void TfrmSelecionaColuna::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}
