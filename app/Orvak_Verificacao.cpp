// The main window's verification and transmission road.
#include "app/ModoOcupado.h"
#include "app/Orvak_Base.h"
#include "computed/ValoresCalculados.h"
#include "model/Consolidacao.h"
#include "model/cArvore.h"
#include "validation/cCritica.h"

void TfrmOrvak_Base::ConsolidaPastas()
{
    if (!FArvore)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestauraCursor {
        ~TRestauraCursor() { QApplication::restoreOverrideCursor(); }
    } restaura;
    ::ConsolidaPastas(*FArvore);
    if (FValoresCalculados) {
        FValoresCalculados->SetPastaConsolReceita(FArvore->GetPastaConsolidada(QStringLiteral("R")));
        FValoresCalculados->SetPastaConsolDespesa(FArvore->GetPastaConsolidada(QStringLiteral("D")));
    }
}

QString TfrmOrvak_Base::ColunaFase() const
{
    return FConfiguracao->AnoPeriodo && FConfiguracao->AnoPeriodo->UltimoPeriodoAno ? QStringLiteral("DE")
                                                                                       : QStringLiteral("DL");
}

bool TfrmOrvak_Base::VerificaDados()
{
    NaoDisponivel();
    return false;
}

bool TfrmOrvak_Base::ConfereTotais() { return false; }

bool TfrmOrvak_Base::PreparaArquivoTransmissao(QString &) { return false; }

QString TfrmOrvak_Base::GeraPDFRelatorio(const QString &) { return {}; }

void TfrmOrvak_Base::FocaAlvoCritica(const TTarget &) {}

void TfrmOrvak_Base::actVerificarDadosExecute() { NaoDisponivel(); }

void TfrmOrvak_Base::actTransmitirDadosExecute() { NaoDisponivel(); }

void TfrmOrvak_Base::actCriticasRemuneracaoExecute() { NaoDisponivel(); }
