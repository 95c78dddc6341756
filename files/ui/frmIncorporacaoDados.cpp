#include "files/ui/frmIncorporacaoDados.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmIncorporacaoDados::TfrmIncorporacaoDados(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Incorporar dados"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    auto *raiz = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral("Selecione quais dados deseja incorporar"), this);
    auto *lg = new QVBoxLayout(grupo);
    for (int i = 0; i < TEscolhaIncorporacao::NumeroPartes; ++i) {
        auto *c = new QCheckBox(QString::fromUtf8(TEscolhaIncorporacao::Rotulos[std::size_t(i)]), grupo);
        FCaixas[std::size_t(i)] = c;
        lg->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { FOk->setEnabled(Escolha().AlgumaMarcada()); });
    }
    raiz->addWidget(grupo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    FOk = new QPushButton(QStringLiteral("&OK"), this);
    FOk->setDefault(true);
    FOk->setEnabled(false);
    FCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    FCancelar->setAutoDefault(false);
    botoes->addWidget(FOk);
    botoes->addWidget(FCancelar);
    raiz->addLayout(botoes);
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancelar, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

TEscolhaIncorporacao TfrmIncorporacaoDados::Escolha() const
{
    TEscolhaIncorporacao e;
    for (int i = 0; i < TEscolhaIncorporacao::NumeroPartes; ++i)
        e.Marcadas[std::size_t(i)] = FCaixas[std::size_t(i)]->isChecked();
    return e;
}

bool TfrmIncorporacaoDados::Execute()
{
    if (exec() != QDialog::Accepted)
        return false;
    FSelecaoPastas = Escolha().SelecaoPastas();
    return true;
}
