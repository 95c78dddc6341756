/*
 * Puts the screen side of back-up and restore in Qt dialogs: a check list of files, a folder
 * picker and a replace question. The check list builds a selection model from the given list,
 * passes each tick to it, then redraws rows and the OK button from its answer. Chosen files reach
 * the caller only on acceptance. The back-up object passes itself to the free back-up and restore
 * functions as their source of dialogs.
 */
#include "files/ui/frmSelecaoArquivos.h"

#include "common/ui/Utils.h"

#include "common/Interacao.h"

#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfrmSelecaoArquivos::TfrmSelecaoArquivos(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Seleção de arquivos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    auto *raiz = new QVBoxLayout(this);
    FLista = new QListWidget(this);
    FLista->setObjectName(QStringLiteral("chlArquivos"));
    raiz->addWidget(FLista, 1);
    AdicionaBotoesOkCancelar(this, raiz, FOk, FCancelar, QStringLiteral("&Cancelar"));
    // User ticks reach the model through this signal, so code that sets check states itself has to
    // block the list's signals first.
    connect(FLista, &QListWidget::itemChanged, this, &TfrmSelecaoArquivos::Marcado);
    setFixedSize(460, 300);
}

TfrmSelecaoArquivos::~TfrmSelecaoArquivos() = default;

bool TfrmSelecaoArquivos::Execute(const QString &Dir, QChar TipoEnteFederado, int Ano, std::vector<TArquivo> &Arquivos)
{
    const TListaArquivos lista = ListaArquivosDeclaracao(Dir, TipoEnteFederado, Ano);
    if (const QString m = MensagemArquivosRecusados(lista); !m.isEmpty())
        MostraMensagemErro(m);
    return Mostra(lista, Arquivos);
}

bool TfrmSelecaoArquivos::Mostra(const TListaArquivos &Lista, std::vector<TArquivo> &Arquivos)
{
    // A fresh model for each showing, so ticks from an earlier run of the same dialog don't carry
    // over.
    FSelecao = std::make_unique<TSelecaoArquivos>(Lista.Arquivos);
    {
        // Setting flags or a check state on an item already in the list emits itemChanged, which
        // would run Marcado while the rows are still being filled.
        const QSignalBlocker bloqueio(FLista);
        FLista->clear();
        for (int i = 0; i < FSelecao->Count(); ++i) {
            auto *item = new QListWidgetItem(FSelecao->Arquivo(i).Legenda(), FLista);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    }
    FOk->setEnabled(FSelecao->OkHabilitado());
    if (exec() != QDialog::Accepted)
        return false;
    // The files are appended, so entries already in Arquivos stay; on cancel the vector is
    // untouched.
    for (const TArquivo &a : FSelecao->Escolhidos())
        Arquivos.push_back(a);
    return true;
}

void TfrmSelecaoArquivos::Marcado(QListWidgetItem *item)
{
    // There is no model until Mostra has run once.
    if (!FSelecao)
        return;
    const int i = FLista->row(item);
    const std::vector<int> mudadas = FSelecao->Marca(i, item->checkState() == Qt::Checked);
    // Without the block, each check state changed below would enter Marcado again.
    const QSignalBlocker bloqueio(FLista);
    for (int m : mudadas)
        FLista->item(m)->setCheckState(FSelecao->Marcado(m) ? Qt::Checked : Qt::Unchecked);
    FOk->setEnabled(FSelecao->OkHabilitado());
}

void TdtmCopiaSeguranca::CriaCopiaSeguranca(const TAnoPeriodo &AnoPeriodo, const QString &DirOrigem)
{
    ::CriaCopiaSeguranca(AnoPeriodo, DirOrigem, *this);
}

bool TdtmCopiaSeguranca::RestauraCopiaSeguranca(const TAnoPeriodo &AnoPeriodo, const QString &DirDestino)
{
    // The :: reaches the free function; a plain name would find this two-parameter method instead.
    return ::RestauraCopiaSeguranca(AnoPeriodo, DirDestino, *this);
}

bool TdtmCopiaSeguranca::SelecionaArquivos(const TListaArquivos &Lista, std::vector<TArquivo> &Escolhidos)
{
    TfrmSelecaoArquivos f(FOwner);
    return f.Mostra(Lista, Escolhidos);
}

QString TdtmCopiaSeguranca::EscolhePasta(const QString &Titulo)
{
    const QString pasta = QFileDialog::getExistingDirectory(FOwner, Titulo, FSelecao);
    // A cancelled picker returns an empty string, which must not replace the remembered start
    // folder.
    if (!pasta.isEmpty())
        FSelecao = pasta;
    return pasta;
}

TRespostaSubstituicao TdtmCopiaSeguranca::PerguntaSubstituicao(const QString &Mensagem)
{
    QMessageBox caixa(QMessageBox::Question, QStringLiteral("Confirmação"), Mensagem, QMessageBox::NoButton, FOwner);
    struct TBotaoResposta {
        QMessageBox::StandardButton Botao;
        const char *Texto;
        TRespostaSubstituicao Resposta;
    };
    const TBotaoResposta botoes[] = {
        {QMessageBox::Yes, "&Sim", TRespostaSubstituicao::rsSim},
        {QMessageBox::No, "&Não", TRespostaSubstituicao::rsNao},
        {QMessageBox::Cancel, "&Cancelar", TRespostaSubstituicao::rsCancelar},
        {QMessageBox::NoToAll, "Não para t&odos", TRespostaSubstituicao::rsNaoParaTodos},
        {QMessageBox::YesToAll, "Sim para &todos", TRespostaSubstituicao::rsSimParaTodos},
    };
    for (const TBotaoResposta &b : botoes)
        caixa.addButton(b.Botao)->setText(QString::fromUtf8(b.Texto));
    caixa.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as Cancel.
    caixa.setEscapeButton(QMessageBox::Cancel);
    const int r = caixa.exec();
    for (const TBotaoResposta &b : botoes)
        if (r == b.Botao)
            return b.Resposta;
    return TRespostaSubstituicao::rsCancelar;
}
