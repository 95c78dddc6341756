/*
 * Shows a small fixed-size waiting window whose Cancel button only reports the request, through
 * the Cancelado signal and then the OnCancel callback. The window stays open until its owner
 * closes it.
 */
#include "common/ui/Espera.h"

#include "common/ui/Protecao.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEspera::TfrmEspera(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    // Closing destroys the object, so create it with new and drop the pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Orvak"));
    auto *layout = new QVBoxLayout(this);
    FRotulo = new QLabel(QStringLiteral("Verificando os dados. Aguarde..."), this);
    FRotulo->setObjectName(QStringLiteral("lblRotulo"));
    FRotulo->setAlignment(Qt::AlignCenter);
    QFont fonte = FRotulo->font();
    fonte.setPixelSize(12);
    fonte.setBold(true);
    FRotulo->setFont(fonte);
    layout->addWidget(FRotulo, 1);
    FCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    // Keeps Enter from pressing Cancel by accident.
    FCancelar->setAutoDefault(false);
    layout->addWidget(FCancelar, 0, Qt::AlignHCenter);
    connect(FCancelar, &QPushButton::clicked, this, Protegido([this] {
        emit Cancelado();
        if (OnCancel)
            OnCancel();
    }));
    setFixedSize(324, 93);
}

QString TfrmEspera::Rotulo() const
{
    return FRotulo->text();
}

void TfrmEspera::SetRotulo(const QString &rotulo)
{
    FRotulo->setText(rotulo);
}

void TfrmEspera::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Esc with reject() and close the window.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
