#pragma once

#include "common/Relatorio.h"

#include <QDialog>
#include <QPrinter>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QToolBar;
class QToolButton;
class TPaginaPreview;

// The preview of every printed report: pages, zoom, print, printer setup,
// save as PDF and open a saved report.
class TfrmPreviewReport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPreviewReport(const TRelatorio &relatorio, QWidget *parent = nullptr);
    ~TfrmPreviewReport() override;

    const TRelatorio &Relatorio() const { return FRelatorio; }
    // Current page from 1.
    int PaginaAtual() const { return FPagina; }
    int Zoom() const { return FZoom; }
    void SetZoom(int zoom);
    void PaginaInteira();
    void AjustarLargura();
    void PrimeiraPagina();
    void PaginaAnterior();
    void ProximaPagina();
    void UltimaPagina();
    // The zoom dialog.
    void PersonalizarZoom();
    // A zoom-menu item's caption: "150%" (or "&150%") is 150.
    void ZoomDoMenu(const QString &rotulo);

    // Prints through the print dialog; `Imprime` prints on a given printer.
    void Imprimir();
    void Imprime(QPrinter &impressora) const;
    void ConfigurarImpressora();
    // Save dialog, then `Salva`: the report as a PDF.
    void Salvar();
    void Salva(const QString &arquivo) const;
    // Open dialog, then `Abre`: a saved report opens in the system's viewer;
    // a missing file shows "Arquivo inexistente.".
    void Abrir();
    void Abre(const QString &arquivo);

    QString TextoPagina() const;
    QString TextoZoom() const;
    QToolBar *BarraFerramentas() const { return FBarra; }
    QMenu *MenuZoom() const { return FMenuZoom; }
    // The toolbar action with a hint.
    QAction *Acao(const QString &dica) const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultado) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Atualiza();
    QSize TamanhoEmTela(int zoom) const;

    TRelatorio FRelatorio;
    QPrinter FImpressora;
    QToolBar *FBarra;
    QMenu *FMenuZoom;
    QScrollArea *FRolagem;
    TPaginaPreview *FVista;
    QLabel *FStatusPagina;
    QLabel *FStatusZoom;
    int FPagina = 1;
    int FZoom = 100;
    bool FCursorTrocado = false;
};

// Shows the report's preview modally and frees it afterwards.
void VisualizaRelModal(const TRelatorio &relatorio);
// Shows the report's preview without waiting (one window at most).
void VisualizaRel(const TRelatorio &relatorio);
