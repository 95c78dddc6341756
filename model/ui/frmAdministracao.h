#pragma once

#include "model/AdministracaoDireta.h"
#include "model/AdministracaoIndireta.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TArvore;
class TInstituicao;
class TListaInstituicao;

// The identity of the consolidated administration, bound to its data.
class TfrmAdministracaoDireta : public QWidget {
    Q_OBJECT
public:
    TfrmAdministracaoDireta(TDadosAdministracaoDireta &dados, QWidget *parent = nullptr);

    TDadosAdministracaoDireta &Dados() const { return FDados; }
    QWidget *Controle(TCampoAdministracaoDireta campo) const;
    bool SelecionaCampo(TCampoAdministracaoDireta campo) const;
    // Called with the CNPJ box when it is left; by default the CNPJ check.
    std::function<void(QLineEdit *)> OnCNPJExit;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    TDadosAdministracaoDireta &FDados;
    QLineEdit *FCNPJ;
};

// The check on leaving a CNPJ box: an empty box passes; a wrong CNPJ shows
// "CNPJ inválido." and the focus goes back to the box.
void ValidaCNPJSaida(QLineEdit *caixa);

// The dialog of one institution: name, CNPJ, person in charge, telephone and
// e-mail, checked on OK in that order.
class TfrmDadosInstituicao : public QDialog {
    Q_OBJECT
public:
    TfrmDadosInstituicao(const QString &titulo, QWidget *parent = nullptr);

    TDadosInstituicao &Dados() { return FDados; }
    QWidget *Controle(TCampoInstituicao campo) const;
    // The OK button: runs the checks; the first failure shows its box and
    // focuses its control, and the dialog stays open. Returns whether it closed.
    bool Confirma();
    std::function<void(QLineEdit *)> OnCNPJExit;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    TDadosInstituicao FDados;
    QLineEdit *FCNPJ;
};

// The institutions of the indirect administration: the list page, the page
// of one institution, and adding, changing and deleting through the dialog.
class TfrmAdministracaoIndireta : public QWidget {
    Q_OBJECT
public:
    TfrmAdministracaoIndireta(TDadosInstituicao &pagina, TListaInstituicao &lista, QWidget *parent = nullptr);

    void Initialize(TArvore *Arvore);
    // The page's fields are cleared by their owner; the list is refreshed.
    void Limpa();
    void MostraListaInstituicoes();
    void MostraInstituicao(TInstituicao *Instituicao);
    bool PaginaLista() const;
    // The institution the buttons act on: the grid's current row on the
    // list page, the shown institution on its page.
    TInstituicao *InstituicaoAtual() const;
    QWidget *Controle(TCampoInstituicao campo) const;

    void btnAdicionarClick();
    void btnAlterarClick();
    void btnExcluirClick();

    // Shows the dialog; true on OK. Tests replace it to answer the dialog.
    std::function<bool(TfrmDadosInstituicao &)> ExecutaDialogo;
    std::function<void(QLineEdit *)> OnCNPJExit;

    QTableWidget *grdInstituicoes() const { return FGrade; }
    QPushButton *btnAdicionar() const { return FAdicionar; }
    QPushButton *btnAlterar() const { return FAlterar; }
    QPushButton *btnExcluir() const { return FExcluir; }

signals:
    // The tree changed: an institution was added (its node), changed or deleted.
    void InstituicaoAdicionada(TInstituicao *Instituicao);
    void InstituicaoAlterada(TInstituicao *Instituicao);
    void InstituicaoExcluida();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void MostraGrade();
    void AtualizaBotoes();
    bool Dialogo(TfrmDadosInstituicao &dialogo, const std::function<bool()> &aceita);

    TDadosInstituicao &FPagina;
    TListaInstituicao &FLista;
    TArvore *FArvore = nullptr;
    TInstituicao *FMostrada = nullptr;
    QStackedWidget *FPaginas;
    QTableWidget *FGrade;
    QPushButton *FAdicionar;
    QPushButton *FAlterar;
    QPushButton *FExcluir;
    QLineEdit *FCNPJ;
};
