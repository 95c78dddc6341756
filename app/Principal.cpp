/*
 * Supplies the municipal parts that the base window asks for: its configuration, the list of code
 * pairs and the two controllers, handed over through factory overrides. ExecutaOrvak then drives
 * any such window from configuration through the start dialog into the event loop, turning an
 * exception into a message, a log entry and exit code 1.
 */
#include "app/Principal.h"

#include "common/Excecoes.h"
#include "common/Interacao.h"
#include "common/Log.h"
#include "computed/Valores_Calculados_Mun.h"
#include "validation/ControleCriticas_Mun.h"

#include <QApplication>

TfrmOrvak::TfrmOrvak(QWidget *parent)
    : TfrmOrvak_Base(std::make_unique<TConfiguracaoSistema>(2020, 1, QStringLiteral("B"), QStringLiteral("M")), parent)
{
}

const std::vector<std::pair<QString, QString>> &TfrmOrvak::EquivalenciaItensTelim()
{
    // Built once, on the first call, and shared by reference afterwards. Right-hand codes can
    // repeat: 41911350000 and 41911360000 both pair with 41911990000, so a search by own code may
    // find more than one sibling code.
    static const std::vector<std::pair<QString, QString>> pares{
        {"41113050000", "41113050100"}, {"41300000000", "41390000000"}, {"41721090000", "41721990000"},
        {"41721011300", "41722011300"}, {"41722100000", "41722330000"}, {"41723000000", "41723990000"},
        {"41730000000", "41730990000"}, {"41740000000", "41740990000"}, {"41750000000", "41750990000"},
        {"41761000000", "41761990000"}, {"41762000000", "41762990000"}, {"41763000000", "41763990000"},
        {"41911350000", "41911990000"}, {"41911360000", "41911990000"}, {"41913350000", "41913990000"},
        {"41931350000", "41931990000"}, {"41931360000", "41931990000"}, {"42114000000", "42114990000"},
        {"42123000000", "42123990000"}, {"42421000000", "42421990000"}, {"42422000000", "42422990000"},
        {"42423000000", "42423990000"}, {"42430000000", "42430990000"}, {"42440000000", "42440990000"},
        {"42450000000", "42450990000"}, {"42471000000", "42471990000"}, {"42472000000", "42472990000"},
        {"42473000000", "42473990000"}, {"47113020000", "47113040000"},
    };
    return pares;
}

std::unique_ptr<TControleCriticas> TfrmOrvak::CriaControleCriticas()
{
    return std::make_unique<TControleCriticas_Mun>();
}

std::unique_ptr<TValoresCalculados> TfrmOrvak::CriaValoresCalculados()
{
    return std::make_unique<TValoresCalculados_Mun>(Arvore());
}

int ExecutaOrvak(TfrmOrvak_Base &Janela)
{
    // The handler also covers the event loop, but only for exceptions derived from std::exception.
    try {
        RegistraLog(TfrmOrvak_Base::LinhaInicioExecucao);
        Janela.ConfiguraSistema();
        Janela.MostraAvisoAberturaSistema();
        // Paints at once, since the event loop that would handle a queued paint starts only at the
        // end.
        Janela.repaint();
        Janela.SelecionaAcao();
        return QApplication::exec();
    } catch (const std::exception &e) {
        const QString texto = QString::fromUtf8(e.what());
        MostraMensagem(texto, TTipoDialogo::mtErro);
        RegistraLog(QStringLiteral("Falha ao tentar carregar o programa. Foi retornada a seguinte mensagem: ") + u' ' + texto);
        return 1;
    }
}
