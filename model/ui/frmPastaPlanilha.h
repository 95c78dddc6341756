#pragma once

#include "common/MensagemUsuario.h"
#include "model/cVisaoPasta.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QSplitter;
class QToolButton;
class TArvore;
class TNodo;
class TPasta;
class TVariantGridView;
class TfrmExibeMensagemUsuario;
class TfrmLocalizaConta;

enum class TVisualStatus { vsNormal, vsZoom };

// The borderless window that shows a spreadsheet frame full screen.
class TfrmZoomPlanilha : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZoomPlanilha(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A spreadsheet folder on screen: title with search, full screen and the
// account-name choice; the notice panel; the grid over the folder's own grid
// with the accounts' tree lines; the current account's panel.
class TfrmPastaPlanilha : public QWidget {
    Q_OBJECT
public:
    static const QString DicaPlanilha;
    static const QString DicaPlanilhaZoom;
    static const QColor CorSomenteLeitura;
    static const QColor CorFoco;
    static const QColor CorAvisoConta;
    static constexpr int LarguraFigura = 18;

    // With ShowPopup notices pop up as windows; otherwise they show in the
    // panel above the grid.
    TfrmPastaPlanilha(TPasta &Pasta, bool ShowPopup, QWidget *parent = nullptr);
    ~TfrmPastaPlanilha() override;

    TPasta &Pasta() const { return FPasta; }
    TVariantGridView *Planilha() const { return FVista; }
    TVisualStatus VisualStatus() const { return FStatus; }
    const std::vector<TLineFigs> &Figuras() const { return FFiguras; }

    // The folder shown: account panel, title, the frame visible only with
    // items and columns; then the folder's entry notice.
    void Mostra();
    // Moves the cursor to a finding's cell (column class, display code) and
    // focuses the grid.
    void SelecionaCelula(const QString &Idn_Clas, const QString &Cod_Exib);
    // The search: the dialog with the folder's last kind and text; from the
    // item after the cursor's, wrapping to the top.
    void spbPesquisaClick();
    // Normal to full screen and back.
    void AlternaTelaCheia();
    // A click on a cell: the account's notice (expense folders).
    void PlanilhaClick(int col, int row);
    // Switches the folder's entry notice and its three account notices on or
    // off; switched off they stay hidden, the one showing too.
    void SetDicasAtivas(bool Ativas);

    // Shows the search dialog; true on OK. Tests replace it to answer.
    std::function<bool(TfrmLocalizaConta &)> ExecutaPesquisa;
    // Shows the full-screen window (modal by default).
    std::function<void(TfrmZoomPlanilha &)> ExecutaZoom;

    QLabel *lblTitulo() const { return FTitulo; }
    QCheckBox *chkExibeNomeItem() const { return FExibeNome; }
    QToolButton *spbTelaCheia() const { return FTelaCheia; }
    QToolButton *spbPesquisa() const { return FPesquisa; }
    QWidget *panTelaAviso() const { return FPainelAviso; }
    QLabel *panNomItem() const { return FNomItem; }
    QPlainTextEdit *memAviso() const { return FDescricao; }
    TfrmExibeMensagemUsuario *TelaAviso() const { return FTelaAviso.get(); }
    TfrmZoomPlanilha *Zoom() const { return FZoom; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void AtualizaFiguras();
    void AtualizaConta();
    void MostraAviso(TAvisoConta Aviso);
    void SincronizaPainel();
    void FechaZoom();

    TPasta &FPasta;
    bool FPopup;
    TVisualStatus FStatus = TVisualStatus::vsNormal;
    std::vector<TLineFigs> FFiguras;
    QLabel *FTitulo;
    QToolButton *FPesquisa;
    QToolButton *FTelaCheia;
    QCheckBox *FExibeNome;
    QSplitter *FDivisao;
    QWidget *FPainelAviso;
    TVariantGridView *FVista;
    QLabel *FNomItem;
    QPlainTextEdit *FDescricao;
    std::unique_ptr<TfrmExibeMensagemUsuario> FTelaAviso;
    TMensagemUsuario FAvisoEntrada;
    std::array<TMensagemUsuario, 3> FAvisosConta;  // teaching, other staff, budgeted
    QPointer<TfrmZoomPlanilha> FZoom;
    QWidget *FHospedeiro = nullptr;
};

// A folder with sub-folders: its title and the list of its children.
class TfrmTelaItensArvore : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTelaItensArvore(QWidget *parent = nullptr);
    ~TfrmTelaItensArvore() override;

    // Shows the folder: title, its children's captions, then its entry notice.
    void CarregaItensArvore(TArvore &Arvore, TNodo &Nodo);
    void Insere(const QString &Nome, TNodo *Objeto);
    void Limpa();
    bool MostraAvisosEmPopup() const { return FPopup; }
    void SetMostraAvisosEmPopup(bool popup);
    TfrmExibeMensagemUsuario *TelaAviso() const { return FTelaAviso.get(); }
    // Switches the entry notice on or off, as the spreadsheet frame does.
    void SetDicasAtivas(bool Ativas);

    QLabel *lblTitulo() const { return FTitulo; }
    QListWidget *lsbItens() const { return FLista; }
    QWidget *panTelaAviso() const { return FPainelAviso; }

signals:
    // A double click on a child: the main window selects and expands it.
    void NodoEscolhido(TNodo *Nodo);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void AjustaPainel();
    QLabel *FTitulo;
    QWidget *FPainelAviso;
    QListWidget *FLista;
    std::unique_ptr<TfrmExibeMensagemUsuario> FTelaAviso;
    TMensagemUsuario FAviso;
    bool FPopup = false;
};
