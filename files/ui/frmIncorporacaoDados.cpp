/*
 * Shows one check box for each part that can be merged and turns the ticked ones into a folder
 * selection. The boxes are read through Escolha, which serves both the handler that enables OK and
 * the final result. Execute stores the selection only after an accepted dialog, so a cancelled run
 * leaves the earlier one as it was.
 */
#include "files/ui/frmIncorporacaoDados.h"

#include "common/ui/Utils.h"

#include <QCheckBox>
#include <QGroupBox>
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
        // FOk gets its value further down, from AdicionaBotoesOkCancelar, so no box may be toggled
        // before that call.
        connect(c, &QCheckBox::toggled, this, [this] { FOk->setEnabled(Escolha().AlgumaMarcada()); });
    }
    raiz->addWidget(grupo);
    AdicionaBotoesOkCancelar(this, raiz, FOk, FCancelar, QStringLiteral("Cancelar"));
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
