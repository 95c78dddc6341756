#pragma once

#include "common/ui/Espera.h"
#include "validation/cCritica.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;
class TArvore;
class TControleCriticas;
class TfrmCritica;
class TNumberEdit;
class TValoresCalculados;

// One tab of the results: the frames of one group's findings in a scroll box.
class TPainelCriticas : public QWidget {
    Q_OBJECT
public:
    TPainelCriticas(QTabWidget *APageControl, const QString &Nome);

    // A frame for the finding, placed after the others; returns its index.
    int AdicionaCritica(TCritica &Critica);
    // nullptr outside the list.
    TfrmCritica *GetQuadro(int Index) const;
    int Count() const { return int(FQuadros.size()); }
    QScrollArea *ScrollBox() const { return FScrollBox; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QScrollArea *FScrollBox;
    QWidget *FConteudo;
    QVBoxLayout *FLista;
    std::vector<TfrmCritica *> FQuadros;
};

// "Críticas": runs a verification under the wait window, then shows the
// pending and warning findings group by group. The target of the finding
// whose title was clicked is left in Target().
class TfrmCriticas : public QDialog {
    Q_OBJECT
public:
    TfrmCriticas(QWidget *AOwner, TControleCriticas &ControleCriticas);
    ~TfrmCriticas() override;

    // True when the run ended; false when it was interrupted (nothing shown).
    // Errors of the run go on to the caller once the wait window is gone.
    bool Execute(TArvore *Arvore, TValoresCalculados *ValoresCalculados, bool UltimoPeriodo, bool MostrarCriticas);
    const TTarget &Target() const { return FTarget; }

    QTabWidget *pgcCriticas() const { return FPaginas; }
    TNumberEdit *edtTotalPendente() const { return FTotalPendente; }
    TNumberEdit *edtTotalAviso() const { return FTotalAviso; }
    QPushButton *btnImprimir() const { return FImprimir; }
    QPushButton *btnOk() const { return FOk; }
    // The wait window while the run is under way.
    TfrmEspera *Espera() const { return FEspera; }
    TPainelCriticas *Painel(int Index) const;

    // The report preview of "Imprimir"; replaceable for tests.
    std::function<void(const TGruposCriticas &, const QString &, const QString &, int)> ImprimeRelatorio;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *event) override;

private:
    void MostraCriticas();
    void SelecionaCritica(TCritica &Critica);
    void Imprimir();
    void MudaAba(int passo);
    void AtualizaLeituras();

    TControleCriticas &FControle;
    TArvore *FArvore = nullptr;
    bool FUltimoPeriodo = false;
    TTarget FTarget;
    QPointer<TfrmEspera> FEspera;
    QTabWidget *FPaginas;
    TNumberEdit *FTotalPendente;
    TNumberEdit *FTotalAviso;
    QPushButton *FImprimir;
    QPushButton *FOk;
};
