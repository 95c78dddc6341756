#pragma once

#include "files/CopiaSeguranca.h"

#include <QDialog>
#include <memory>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class TAnoPeriodo;

// "Seleção de arquivos": a check list of the declaration files of a folder.
class TfrmSelecaoArquivos : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelecaoArquivos(QWidget *parent = nullptr);
    ~TfrmSelecaoArquivos() override;

    // Lists the folder, names the files left out, shows the list; on OK adds
    // the ticked files to Arquivos and returns true.
    bool Execute(const QString &Dir, QChar TipoEnteFederado, int Ano, std::vector<TArquivo> &Arquivos);
    // Shows a list made before.
    bool Mostra(const TListaArquivos &Lista, std::vector<TArquivo> &Arquivos);

    QListWidget *Lista() const { return FLista; }
    QPushButton *btnOk() const { return FOk; }
    QPushButton *btnCancelar() const { return FCancelar; }

private:
    void Marcado(QListWidgetItem *item);

    std::unique_ptr<TSelecaoArquivos> FSelecao;
    QListWidget *FLista;
    QPushButton *FOk;
    QPushButton *FCancelar;
};

// The screen side of the back-up and restore: the check list, the folder
// picker (which keeps its folder between runs) and the replace question.
class TdtmCopiaSeguranca : public IDialogosCopiaSeguranca {
public:
    explicit TdtmCopiaSeguranca(QWidget *Owner = nullptr) : FOwner(Owner) {}

    void CriaCopiaSeguranca(const TAnoPeriodo &AnoPeriodo, const QString &DirOrigem);
    bool RestauraCopiaSeguranca(const TAnoPeriodo &AnoPeriodo, const QString &DirDestino);

    bool SelecionaArquivos(const TListaArquivos &Lista, std::vector<TArquivo> &Escolhidos) override;
    QString EscolhePasta(const QString &Titulo) override;
    TRespostaSubstituicao PerguntaSubstituicao(const QString &Mensagem) override;

private:
    QWidget *FOwner;
    QString FSelecao;
};
