/*
 * Keeps the choices of the new-declaration dialog and works out the bimester to create from the
 * files already in the declarations folder. Choosing a state drops the municipality, and choosing
 * a municipality recomputes the bimester. Confirma then checks them in that order, asks its
 * questions and, only when it accepts, sets the year, period and kind of declaration.
 */
#include "files/ModeloNovaDeclaracao.h"

#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Utils.h"
#include "files/CopiaSeguranca.h"

#include <QFileInfo>

TModeloNovaDeclaracao::TModeloNovaDeclaracao(QString DirArquivosXML, const TAnoPeriodo &AnoPeriodo)
    : FDir(std::move(DirArquivosXML)), FAnoOrvak(AnoPeriodo.Ano()), FTipo(AnoPeriodo.Tipo)
{
    // File names are appended directly to the folder, so a non-empty one must end in a slash; an
    // empty one stays empty and gives relative names.
    if (!FDir.isEmpty() && !FDir.endsWith(u'/'))
        FDir += u'/';
}

void TModeloNovaDeclaracao::AlternaDeclaracaoInformacoes()
{
    DeclaracaoInformacoes = !DeclaracaoInformacoes;
    // Only ticking clears the other option; unticking leaves it alone.
    if (DeclaracaoInformacoes)
        SemBalanco = false;
}

void TModeloNovaDeclaracao::AlternaSemBalanco()
{
    SemBalanco = !SemBalanco;
    if (SemBalanco)
        DeclaracaoInformacoes = false;
}

void TModeloNovaDeclaracao::SetUF(int Codigo, const QString &Nome)
{
    FCodigoUF = Codigo;
    FNomeUF = Codigo ? Nome : QString();
    // A municipality belongs to its state, so every call drops the municipality and the period,
    // even when the state code is unchanged.
    SetMunicipio(0, {});
}

void TModeloNovaDeclaracao::SetMunicipio(int Codigo, const QString &Nome)
{
    FCodigoMunicipio = FCodigoUF ? Codigo : 0;
    FNomeMunicipio = FCodigoMunicipio ? Nome : QString();
    FPeriodoSelecionado = 0;
    FTodosBimestres = false;
    if (!FCodigoMunicipio)
        return;
    const int b = BimestreSeguinte(FDir, FCodigoMunicipio, FAnoOrvak);
    // With bimester 3 as the last file, b is 4 and becomes the selection. With the sixth present,
    // b is 7: the selection stays 0 and the flag tells Confirma why.
    FTodosBimestres = b > NumeroBimestres;
    FPeriodoSelecionado = FTodosBimestres ? 0 : b;
}

int TModeloNovaDeclaracao::BimestreSeguinte(const QString &Dir, int CodMuni, int Ano)
{
    const QString dir = Dir.isEmpty() || Dir.endsWith(u'/') ? Dir : Dir + u'/';
    int seguinte = 1;
    // The scan does not stop at a gap: files for bimesters 1 and 4 give 5, not 2.
    for (int b = 1; b <= NumeroBimestres; ++b)
        if (QFileInfo::exists(dir + ObtemNomeArquivoDeclaracao(CodMuni, Ano, b)))
            seguinte = b + 1;
    return seguinte;
}

QString TModeloNovaDeclaracao::AvisoRetificacao(const QString &Dir, int CodMuni, int Ano, int Periodo)
{
    const QString dir = Dir.isEmpty() || Dir.endsWith(u'/') ? Dir : Dir + u'/';
    int retificado = 0;
    for (int b = 1; b <= NumeroBimestres; ++b) {
        const QString arquivo = dir + ObtemNomeArquivoDeclaracao(CodMuni, Ano, b);
        if (!QFileInfo::exists(arquivo))
            continue;
        QString motivo;
        const auto cabecalho = LeCabecalhoArquivo(arquivo, &motivo);
        if (!cabecalho) {
            RegistraLog(QStringLiteral("Arquivo \"%1\" ignorado na busca de retificações: %2.").arg(arquivo, motivo));
            continue;
        }
        // Later bimesters overwrite earlier ones, so the highest rectified one is kept.
        if (cabecalho->Declaracao_Retificadora.trimmed() == u"S")
            retificado = b;
    }
    // The bimester right after the rectified one gets no warning: with 2 rectified, 3 passes and 4
    // warns.
    if (retificado == 0 || Periodo <= retificado + 1)
        return {};
    return QStringLiteral(" Existe retificação para o ") + QString::number(retificado) + QStringLiteral("º Bimestre. ")
           + QStringLiteral("\r\n") + QStringLiteral("Os periodos posteriores deverão ser retificados!");
}

QString TModeloNovaDeclaracao::MensagemFalta(TResultadoOk Resultado, const QString &NomeMunicipio)
{
    const auto campo = [](const char *nome) {
        return QStringLiteral("Preencha o campo \"%1\".").arg(QString::fromUtf8(nome));
    };
    switch (Resultado) {
    case TResultadoOk::roFaltaUF: return campo("UF");
    case TResultadoOk::roFaltaMunicipio: return campo("Município");
    case TResultadoOk::roFaltaPeriodo: return campo("Período");
    case TResultadoOk::roTodosBimestres:
        return QStringLiteral("Já existem arquivos dos seis bimestres de %1. Não há bimestre a criar.").arg(NomeMunicipio);
    case TResultadoOk::roAceito:
    case TResultadoOk::roRecusado: break;
    }
    return {};
}

void TModeloNovaDeclaracao::Limpa()
{
    SetUF(0, {});
}

TModeloNovaDeclaracao::TResultadoOk TModeloNovaDeclaracao::Confirma()
{
    if (!FCodigoUF)
        return TResultadoOk::roFaltaUF;
    if (!FCodigoMunicipio)
        return TResultadoOk::roFaltaMunicipio;
    // Tested before the missing period, because the selection is 0 here too and would be reported
    // as roFaltaPeriodo.
    if (PeriodoVisivel() && FTodosBimestres)
        return TResultadoOk::roTodosBimestres;
    if (PeriodoVisivel() && !FPeriodoSelecionado)
        return TResultadoOk::roFaltaPeriodo;
    const TResultadoModal r = MostraConfirmacao(
        QStringLiteral("Você selecionou o Município %1 (%2).\rDeseja preencher os dados desse município?")
            .arg(FNomeMunicipio, FNomeUF),
        TBotao::mbSim | TBotao::mbNao, TResultadoModal::mrNao);
    if (r != TResultadoModal::mrSim) {
        Limpa();
        return TResultadoOk::roRecusado;
    }
    // Editions that do not ask for a period use 1, both in the file name and in the result.
    const int periodo = PeriodoVisivel() ? FPeriodoSelecionado : 1;
    // A selected bimester had no file when the municipality was chosen, so in bimonthly editions
    // this question arises only if one has appeared since.
    if (QFileInfo::exists(FDir + ObtemNomeArquivoDeclaracao(FCodigoMunicipio, FAnoOrvak, periodo))) {
        const TResultadoModal e = MostraConfirmacao(
            QStringLiteral("Já existe um arquivo referente a %1. Deseja continuar?").arg(FNomeMunicipio),
            TBotao::mbSim | TBotao::mbNao, TResultadoModal::mrNao);
        if (e != TResultadoModal::mrSim) {
            Limpa();
            return TResultadoOk::roRecusado;
        }
    }
    // The warning only informs; the declaration is accepted after it.
    if (const QString aviso = AvisoRetificacao(FDir, FCodigoMunicipio, FAnoOrvak, periodo); !aviso.isEmpty())
        MostraMensagem(aviso, TTipoDialogo::mtAviso);
    // Only DeclaracaoInformacoes is looked at, so with both options unticked the kind is the one
    // without balance sheet.
    FOpcao = DeclaracaoInformacoes ? TTipoDeclaracao::tdDeclaracaoDados : TTipoDeclaracao::tdDeclaracaoSemBalanco;
    DeclaracaoIndisponibilidade = FOpcao == TTipoDeclaracao::tdDeclaracaoSemBalanco;
    FAno = FAnoOrvak;
    FPeriodo = periodo;
    return TResultadoOk::roAceito;
}
