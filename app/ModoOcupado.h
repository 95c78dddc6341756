#pragma once

#include "app/Orvak_Base.h"
#include "common/ui/Protecao.h"
#include "common/ui/Status.h"

#include <QApplication>
#include <QProgressBar>
#include <algorithm>
#include <cstdint>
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

    // Bytes received of a transfer and its size (0 when unknown), shown under
    // the step's text.
    void Progresso(std::int64_t Recebidos, std::int64_t Total)
    {
        QProgressBar *barra = FStatus->Progresso();
        if (Total > 0) {
            barra->setRange(0, 100);
            barra->setValue(int(std::min<std::int64_t>(100, Recebidos * 100 / Total)));
        } else {
            barra->setRange(0, 0);
        }
        barra->setFormat(QStringLiteral("%1 KB").arg(Recebidos / 1024));
        barra->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    TfrmOrvak_Base &FJanela;
    std::unique_ptr<TfrmStatus> FStatus;
};

