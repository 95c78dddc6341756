#pragma once

#include <QDialog>
#include <QPrinter>
#include <memory>

class QPushButton;
class QTextBrowser;
class QTextDocument;
class TItensRelatorio;

// Shows a statement filled with its items: the template is read and filled
// in memory (the file is never written), shown read-only, with the page
// set-up and printing on the same page layout as the statement's PDF.
class TfrmVisualizadorRelatorio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVisualizadorRelatorio(QWidget *parent = nullptr);
    ~TfrmVisualizadorRelatorio() override;

    // Fills and shows the statement without waiting; EErro when the template
    // cannot be read or parsed. The item list stays the caller's.
    void Prepara(const QString &TituloRelatorio, const TItensRelatorio &ItensRelatorio, const QString &ArquivoRelatorio);
    // Prepara, then shows the window modally.
    void Execute(const QString &TituloRelatorio, const TItensRelatorio &ItensRelatorio, const QString &ArquivoRelatorio);

    QTextBrowser *Navegador() const { return FNavegador; }
    QPushButton *BotaoConfiguraPagina() const { return FConfigura; }
    QPushButton *BotaoImprimir() const { return FImprime; }
    QPrinter &Impressora() { return FImpressora; }
    // The page set-up dialog.
    void Button1Click();
    // The print dialog, then Imprime.
    void Imprimir();
    // Prints the statement on a printer (or any paged device) as set up.
    void Imprime(QPagedPaintDevice &Dispositivo) const;

private:
    QTextBrowser *FNavegador;
    QPushButton *FConfigura;
    QPushButton *FImprime;
    QPrinter FImpressora;
    std::unique_ptr<QTextDocument> FDocumento;
};
