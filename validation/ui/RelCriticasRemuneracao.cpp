/*
 * Shows the staff-pay findings in a four-column grid and exports them to a CSV file. The
 * constructor builds the widgets and borrows a pointer to the list held by the tree's declaration
 * settings; the first show fills the grid from it. The button then writes the file from that same
 * list, not from the grid cells. Nothing here copies or frees the list, so it must outlive the
 * dialog.
 */
#include "validation/ui/RelCriticasRemuneracao.h"

#include "common/Interacao.h"
#include "common/Tipos.h"
#include "common/ui/Protecao.h"
#include "common/ui/Utils.h"
#include "model/cArvore.h"
#include "validation/RelatorioCriticas.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Data rows alternate light cyan and the window colour.
const QColor CorLinhaImpar(0xE0, 0xFF, 0xFF);
}

TfrmCriticasRemuneracao::TfrmCriticasRemuneracao(QWidget *AOwner, TArvore *AArvore) : QDialog(AOwner), FArvore(AArvore)
{
    setWindowTitle(QStringLiteral("Criticas das Remunerações"));
    auto *raiz = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    FExportar = new QToolButton(barra);
    FExportar->setObjectName(QStringLiteral("btnExportar"));
    FExportar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    FExportar->setText(QStringLiteral("Exportar"));
    FExportar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FExportar->setToolTip(QStringLiteral("Exportar uma lista para arquivo em formato (*.CSV)."));
    // Stays off until Preenche finds at least one record.
    FExportar->setEnabled(false);
    barra->addWidget(FExportar);
    raiz->addWidget(barra);

    auto *caixa = new QGroupBox(QStringLiteral("  Criticas das Remunerações dos Profissionais de Educação  "), this);
    auto *lc = new QVBoxLayout(caixa);
    FGrade = new QTableWidget(0, 4, caixa);
    FGrade->setObjectName(QStringLiteral("grdLista"));
    FGrade->setHorizontalHeaderLabels(
        {QStringLiteral("Crítica"), QStringLiteral("Mês"), QStringLiteral("CPF"), QStringLiteral("Nome Profissional")});
    FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrade->setSelectionBehavior(QAbstractItemView::SelectItems);
    FGrade->verticalHeader()->hide();
    FGrade->verticalHeader()->setDefaultSectionSize(20);
    FGrade->setWordWrap(false);
    FGrade->setTextElideMode(Qt::ElideRight);
    QHeaderView *cab = FGrade->horizontalHeader();
    QFont negrito = cab->font();
    negrito.setBold(true);
    cab->setFont(negrito);
    cab->setFixedHeight(30);
    cab->setDefaultAlignment(Qt::AlignCenter);
    const int larguras[4] = {122, 70, 130, 452};
    int total = 0;
    for (int c = 0; c < 4; ++c) {
        FGrade->setColumnWidth(c, larguras[c]);
        total += larguras[c];
    }
    // The columns add up to 122 + 70 + 130 + 452 = 774, so the grid is at least 798 pixels wide.
    FGrade->setMinimumWidth(total + 24);
    FGrade->setMinimumHeight(320);
    lc->addWidget(FGrade);
    raiz->addWidget(caixa, 1);
    FTotal = new QLabel(QStringLiteral("Total de Registros: 0"), this);
    FTotal->setObjectName(QStringLiteral("LabelTotal"));
    raiz->addWidget(FTotal);
    // Has to follow the widgets and their minimum sizes, because the hint is taken once from the
    // layout as it stands here.
    setFixedSize(sizeHint());

    EscolheArquivo = [this] {
        return QFileDialog::getSaveFileName(this, QString(), QString(),
                                            QStringLiteral("Texto separado por vírgula (*.csv)"));
    };
    connect(FExportar, &QToolButton::clicked, this, Protegido([this] { Exportar(); }));

    // Without a tree FLista stays null, which Preenche and Exporta both check.
    if (FArvore)
        FLista = FArvore->ConfiguracaoDeclaracao().ListaCriticasRemuneracao;
}

void TfrmCriticasRemuneracao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event again after each hide, so the flag keeps the grid from being filled
    // twice.
    if (FPreenchida)
        return;
    FPreenchida = true;
    Preenche();
}

void TfrmCriticasRemuneracao::Preenche()
{
    FExportar->setEnabled(false);
    // The timer fires once control is back in the event loop; having the dialog as context cancels
    // it if the dialog is destroyed first.
    if (!FLista) {
        // After the window is up, so that the box stands over it.
        QTimer::singleShot(0, this, Protegido([] { MostraMensagemInformacao(QStringLiteral("Não há remunerações criticadas")); }));
        return;
    }
    // A list that exists but is empty gives no message: the grid keeps zero rows and the button
    // stays off.
    if (FLista->Total() == 0)
        return;
    FExportar->setEnabled(true);
    const auto linhas = LinhasCriticasRemuneracao(*FLista);
    FGrade->setUpdatesEnabled(false);
    FGrade->setRowCount(int(linhas.size()));
    for (int r = 0; r < int(linhas.size()); ++r)
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(linhas[std::size_t(r)][std::size_t(c)]);
            // Rows count from 0, so the first and third (r = 0, 2) are coloured and the second
            // keeps the default.
            if (r % 2 == 0)
                item->setBackground(CorLinhaImpar);
            // The table takes ownership of the item.
            FGrade->setItem(r, c, item);
        }
    FGrade->setUpdatesEnabled(true);
    FTotal->setText(QStringLiteral("Total de Registros: ") + QString::number(linhas.size()));
}

void TfrmCriticasRemuneracao::Exportar()
{
    const QString escolhido = EscolheArquivo ? EscolheArquivo() : QString();
    if (escolhido.isEmpty())
        return;
    Exporta(escolhido);
}

void TfrmCriticasRemuneracao::Exporta(const QString &Arquivo)
{
    if (!FLista)
        return;
    const QString arquivo = NomeArquivoExportacaoCsv(Arquivo);
    {
        // The inner block ends the wait cursor before the message box opens; an exception from the
        // export skips that message.
        TCursorEspera cursor;
        ExportaCriticasRemuneracao(arquivo, *FLista);
    }
    MostraMensagem(QStringLiteral("Exportação de arquivo realizado com sucesso.") + u'\n' + QStringLiteral("Arquivo: \"")
                       + arquivo + u'"',
                   TTipoDialogo::mtConfirmacao);
}
