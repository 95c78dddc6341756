#pragma once

#include "model/DadosRemuneracaoProfissional.h"
#include "model/ui/Vinculos.h"

#include <QDialog>
#include <QHeaderView>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TArvore;
class TfrmLocalizaConta;
class TkvValor;
class TListaRemuneracaoProfissional;

// The reference lists of the staff-pay dialog's lookups; a category's group
// is its category type.
struct TListasRemuneracao {
    QVector<TItemLookup> Escolas, TiposCategoria, Categorias, Situacoes;
};

// One professional's monthly pay, typed and checked on OK.
class TfrmDadosRemuneracaoProfissional : public QDialog {
    Q_OBJECT
public:
    TfrmDadosRemuneracaoProfissional(const QString &titulo, bool novo, const TListasRemuneracao &listas,
                                     QWidget *parent = nullptr);

    TDadosRemuneracaoProfissional &Dados() { return FDados; }
    bool novo() const { return FNovo; }
    QWidget *Controle(TCampoRemuneracao campo) const;
    // The OK button: the checks in order; the first failure shows its box,
    // focuses its control and keeps the dialog open. Returns whether it closed.
    bool Confirma();
    // Called with the CPF box when it is left (none by default).
    std::function<void(QLineEdit *)> OnCNPJExit;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    TDadosRemuneracaoProfissional FDados;
    bool FNovo;
    QLineEdit *FCPF;
    TkvValor *FOutros;
};

// The header of the staff-pay grid: lines centred, and the band over the
// four pay columns.
class TCabecalhoRemuneracao : public QHeaderView {
    Q_OBJECT
public:
    static const QString TextoFaixa;
    explicit TCabecalhoRemuneracao(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

// The staff pay of one month: the records' grid with its three total rows,
// and adding, changing, deleting, copying and searching records.
class TfrmRemuneracaoProfissional : public QWidget {
    Q_OBJECT
public:
    static constexpr int Colunas = 13;

    explicit TfrmRemuneracaoProfissional(QWidget *parent = nullptr);

    void Initialize(TArvore *Arvore);
    // The month shown: its list, its two-digit number and the period label
    // ("Janeiro de 2020"); the copy button shows when the month has a previous one.
    void SetMes(TListaRemuneracaoProfissional *Lista, const QString &mes, const QString &periodo,
                bool primeiroMesPeriodo);
    void SetListas(const TListasRemuneracao &listas) { FListas = listas; }
    // The notice text below the grid.
    void SetAviso(const QString &texto);
    void Limpa();

    void MostrarLista(bool defaultTituloGrig);
    void MostrarLista(int index, const TRemuneracaoProfissional &Remuneracao);
    void AtualizarTotalizadores();
    int LinhaRegistro(int indice) const { return indice + 1; }
    // The record of a grid row; null on the header and total rows.
    TRemuneracaoProfissional *RegistroDaLinha(int linha) const;

    void btnAdicionarClick();
    void btnAlterarClick();
    void btnExcluirClick();
    void spbPesquisaClick();
    void btnCloneMesAnteriorClick();

    // Shows a dialog; true on OK. Tests replace them to answer.
    std::function<bool(TfrmDadosRemuneracaoProfissional &)> ExecutaDialogo;
    std::function<bool(TfrmLocalizaConta &)> ExecutaPesquisa;
    std::function<void(QLineEdit *)> OnCNPJExit;

    QTableWidget *grdRemuneracoes() const { return FGrade; }
    QPushButton *btnAlterar() const { return FAlterar; }
    QPushButton *btnExcluir() const { return FExcluir; }
    QPushButton *btnCloneMesAnterior() const { return FClonar; }
    QLabel *lblPeriodo() const { return FPeriodo; }
    const QString &mes() const { return FMes; }

private:
    void MarcaAlterada();
    void Titulos();
    void LinhaTotal(int linha, const QString &c0, const QString &c1, const QString &c2, const TTotaisRemuneracao &t,
                    const QColor &cor);

    TArvore *FArvore = nullptr;
    TListaRemuneracaoProfissional *FLista = nullptr;
    QString FMes;
    TListasRemuneracao FListas;
    QLabel *FPeriodo;
    QTableWidget *FGrade;
    QPlainTextEdit *FAviso;
    QPushButton *FAdicionar, *FAlterar, *FExcluir, *FPesquisa, *FClonar;
    int FPesquisaTipo = 0;
    QString FPesquisaTexto;
};
