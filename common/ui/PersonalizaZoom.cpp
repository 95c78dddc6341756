/*
 * Lets the user type a zoom percentage and hands it back in Zoom, which the caller reads once
 * exec() returns Accepted. SetZoomInicial is called before exec() so that the edit opens on the
 * current zoom.
 */
#include "common/ui/PersonalizaZoom.h"

#include "common/Excecoes.h"
#include "common/ui/NumberEdit.h"
#include "common/ui/Protecao.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TfrmPersonalizaZoom::TfrmPersonalizaZoom(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Personalizar zoom"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Zoom:"), this), 0, 0);
    FZoom = new TNumberEdit(this);
    FZoom->setObjectName(QStringLiteral("edtZoom"));
    FZoom->SetMask(QStringLiteral("#0"));
    layout->addWidget(FZoom, 0, 1, 1, 2);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    layout->addWidget(ok, 1, 1);
    layout->addWidget(cancelar, 1, 2);
    connect(ok, &QPushButton::clicked, this, Protegido([this] { Confirma(); }));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(177, 88);
}

void TfrmPersonalizaZoom::SetZoomInicial(int zoom)
{
    Zoom = zoom;
    FZoom->SetValue(zoom);
}

void TfrmPersonalizaZoom::Confirma()
{
    // The text is read instead of Value() because Enter confirms while the edit still has focus
    // and its value is not updated yet.
    const QString texto = FZoom->text().trimmed();
    bool ok = false;
    const int valor = texto.toInt(&ok);
    if (!ok)
        throw EConversao(QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto));
    // 5 becomes 10 and 900 becomes 500; the throw above leaves Zoom and the dialog as they were.
    Zoom = std::clamp(valor, ZoomMinimo, ZoomMaximo);
    FZoom->SetValue(Zoom);
    accept();
}
