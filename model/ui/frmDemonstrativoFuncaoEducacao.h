#pragma once

#include "common/MensagemUsuario.h"

#include <QWidget>
#include <memory>

class QLabel;
class TDadosDemonstrativoFuncaoEducacao;
class TVariantGridView;
class TfrmExibeMensagemUsuario;

// The education-function statement: its title and a grid view over the
// statement's own grid (the storage of the statement).
class TfrmDemonstrativoFuncaoEducacao : public QWidget {
    Q_OBJECT
public:
    static const QColor CorSomenteLeitura;

    TfrmDemonstrativoFuncaoEducacao(TDadosDemonstrativoFuncaoEducacao &dados, QWidget *parent = nullptr);
    ~TfrmDemonstrativoFuncaoEducacao() override;

    TDadosDemonstrativoFuncaoEducacao &Dados() const { return FDados; }
    TVariantGridView *Planilha() const { return FVista; }
    TMensagemUsuario &MensagemAviso() { return FAviso; }
    // Shows the notice when it is active ("Aviso").
    void MostraMensagemAviso();
    // A finding's cell: made current, the grid focused.
    void SelecionaCelula(int Coluna, int Linha);

private:
    TDadosDemonstrativoFuncaoEducacao &FDados;
    TVariantGridView *FVista;
    TMensagemUsuario FAviso;
    std::unique_ptr<TfrmExibeMensagemUsuario> FJanelaAviso;
};
