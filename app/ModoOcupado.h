#pragma once

#include "app/Orvak_Base.h"
#include "common/ui/Protecao.h"
#include "common/ui/Status.h"

#include <QApplication>
#include <memory>

// Busy mode: the window disabled with a status window, left on every way out.
// Dialogs must not be shown while it lasts (a disabled parent disables them).
class TfrmOrvak_Base::TModoOcupado {
public:
    TModoOcupado(TfrmOrvak_Base &janela, const QString &texto) : FJanela(janela)
    {
        FJanela.setEnabled(false);
        FJanela.FEstado = TEstadoSistema::esOcupado;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FStatus = std::make_unique<TfrmStatus>(&janela);
        FStatus->Debug = janela.FConfiguracao->Debug;
        FStatus->SetStatus(texto);
    }
    ~TModoOcupado()
    {
        FJanela.setEnabled(true);
        FJanela.FEstado = TEstadoSistema::esDisponivel;
        Protege([this] { FJanela.HabilitaAcoes(); });
        FStatus.reset();
        QApplication::restoreOverrideCursor();
    }

private:
    TfrmOrvak_Base &FJanela;
    std::unique_ptr<TfrmStatus> FStatus;
};

