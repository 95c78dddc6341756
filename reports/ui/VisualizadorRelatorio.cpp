/*
 * Fills a report template, shows it in a text browser and prints it. Prepara turns template and
 * items into one QTextDocument, which FDocumento owns and the browser merely displays. The two
 * buttons work on the shared FImpressora: page set-up changes it, and printing then uses it as it
 * was left. Printing draws from FDocumento, so Prepara has to run first.
 */
#include "reports/ui/VisualizadorRelatorio.h"

#include "common/Excecoes.h"
#include "common/ui/Protecao.h"
#include "reports/GeraPDF.h"
#include "reports/ModeloRelatorio.h"

#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
const QString Titulo = QStringLiteral("Visualização de Relatório");
}

TfrmVisualizadorRelatorio::TfrmVisualizadorRelatorio(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      FNavegador(new QTextBrowser(this)),
      FConfigura(new QPushButton(QStringLiteral("Configura página de impressão"), this)),
      FImprime(new QPushButton(QStringLiteral("Imprimir"), this))
{
    setObjectName(QStringLiteral("frmVisualizadorRelatorio"));
    setWindowTitle(Titulo);
    FNavegador->setObjectName(QStringLiteral("WebBrowser"));
    // A clicked link would otherwise make the browser load its target in place of the statement.
    FNavegador->setOpenLinks(false);
    FNavegador->setOpenExternalLinks(false);
    FConfigura->setObjectName(QStringLiteral("Button1"));
    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    // The 8 is the top and bottom margin of the button row, 4 + 4, which leaves 26 of the 34
    // pixels for the buttons.
    painel->setFixedHeight(26 + 8);
    auto *botoes = new QHBoxLayout(painel);
    botoes->setContentsMargins(4, 4, 4, 4);
    botoes->addWidget(FConfigura);
    botoes->addWidget(FImprime);
    botoes->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FNavegador);
    layout->addWidget(painel);
    // Gives the printer the report's page before either dialog can open, so printing without a
    // visit to the page set-up still uses that layout.
    FImpressora.setPageLayout(PaginaRelatorio::Layout());
    connect(FConfigura, &QPushButton::clicked, this, Protegido([this] { Button1Click(); }));
    connect(FImprime, &QPushButton::clicked, this, Protegido([this] { Imprimir(); }));
    resize(1000, 760);
}

TfrmVisualizadorRelatorio::~TfrmVisualizadorRelatorio()
{
    // The browser is a child widget, destroyed by the base class after the members are gone. It
    // must let go of the document before FDocumento deletes it.
    FNavegador->setDocument(nullptr);
}

void TfrmVisualizadorRelatorio::Prepara(const QString &TituloRelatorio, const TItensRelatorio &ItensRelatorio,
                                        const QString &ArquivoRelatorio)
{
    // Reading and filling come before any change to the window, so a template that fails here
    // leaves the caption and the shown document as they were.
    TModeloRelatorio modelo = TModeloRelatorio::Le(ArquivoRelatorio, true);
    modelo.Preenche(ItensRelatorio);
    if (!TituloRelatorio.isEmpty())
        setWindowTitle(Titulo + QStringLiteral(" - ") + TituloRelatorio);
    std::unique_ptr<QTextDocument> documento = PaginaRelatorio::Documento(modelo);
    // The browser switches to the new document before the assignment to FDocumento deletes the
    // previous one; in the opposite order it would briefly point at a destroyed document.
    FNavegador->setDocument(documento.get());
    FDocumento = std::move(documento);
}

void TfrmVisualizadorRelatorio::Execute(const QString &TituloRelatorio, const TItensRelatorio &ItensRelatorio,
                                        const QString &ArquivoRelatorio)
{
    Prepara(TituloRelatorio, ItensRelatorio, ArquivoRelatorio);
    // Adds the maximized flag to the current state instead of replacing the other flags.
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TfrmVisualizadorRelatorio::Button1Click()
{
    QPageSetupDialog dialogo(&FImpressora, this);
    dialogo.exec();
}

void TfrmVisualizadorRelatorio::Imprimir()
{
    QPrintDialog dialogo(&FImpressora, this);
    if (dialogo.exec() == QDialog::Accepted)
        Imprime(FImpressora);
}

void TfrmVisualizadorRelatorio::Imprime(QPagedPaintDevice &Dispositivo) const
{
    // Nothing has been prepared yet, so nothing is drawn.
    if (!FDocumento)
        return;
    // a copy is laid out on the printer's page; the one shown keeps the screen's
    std::unique_ptr<QTextDocument> copia(FDocumento->clone());
    PaginaRelatorio::Desenha(*copia, Dispositivo);
}
