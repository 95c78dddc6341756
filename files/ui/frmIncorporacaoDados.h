#pragma once

#include "common/Tipos.h"
#include "files/ModeloIncorporacao.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QPushButton;

// "Incorporar dados": which parts of another declaration file to merge.
class TfrmIncorporacaoDados : public QDialog {
    Q_OBJECT
public:
    explicit TfrmIncorporacaoDados(QWidget *parent = nullptr);

    // Modal; on OK fills SelecaoPastas from the boxes and returns true.
    bool Execute();
    const TTipoPastas &SelecaoPastas() const { return FSelecaoPastas; }

    QCheckBox *Caixa(int Index) const { return FCaixas[std::size_t(Index)]; }
    QPushButton *btnOk() const { return FOk; }
    QPushButton *btnCancelar() const { return FCancelar; }

private:
    TEscolhaIncorporacao Escolha() const;

    TTipoPastas FSelecaoPastas;
    std::array<QCheckBox *, TEscolhaIncorporacao::NumeroPartes> FCaixas{};
    QPushButton *FOk;
    QPushButton *FCancelar;
};
