#include "files/InstalacaoArquivoControle.h"

#include "common/Excecoes.h"
#include "common/Interacao.h"
#include "common/Sistema.h"
#include "common/Tipos.h"
#include "package/ZipUtils.h"
#include "store/DataGeral.h"

#include <QFileInfo>

TResultadoInstalacao InstalaArquivoControle(TArquivoControle Tipo, const QString &Arquivo, TdtmGeral &Dados,
                                            const TAnoPeriodo &AnoPeriodo, TEnteFederado *Ente,
                                            bool AlteracoesPendentes)
{
    TResultadoInstalacao r;
    if (AlteracoesPendentes && Tipo == TArquivoControle::acDesbloqueioLinha) {
        MostraMensagem(QStringLiteral("Só é possível realizar o desbloqueio de linha, após salvar as informações."),
                       TTipoDialogo::mtInformacao);
        return r;
    }
    if (AlteracoesPendentes && Tipo == TArquivoControle::acMatriculas) {
        MostraMensagem(QStringLiteral("Salve as alterações no arquivo antes de fazer a atualização."),
                       TTipoDialogo::mtAviso);
        return r;
    }
    if (!QFileInfo(Arquivo).isFile())
        throw EErro(QStringLiteral("O arquivo %1 não foi encontrado.").arg(Arquivo));
    const int ano = AnoPeriodo.Ano();
    // The staging copy lives in a temporary folder of its own, deleted with it.
    TDiretorioTemporario tmp;
    ExigeDiretorioTemporario(tmp);
    const QString nome = Tipo == TArquivoControle::acCriticasInibidas ? QStringLiteral("ME_Criticas_Inibidas.cml")
                         : Tipo == TArquivoControle::acDesbloqueioLinha ? QStringLiteral("ME_Desbloqueio_Linhas.cml")
                                                                        : QStringLiteral("Matricula_Nivel.cml");
    const QString copia = tmp.Caminho() + nome;
    if (!CopiaArquivo(Arquivo, copia, true))
        throw EErro(QStringLiteral("Não foi possível copiar o arquivo %1.").arg(Arquivo));
    bool instalado = false;
    switch (Tipo) {
    case TArquivoControle::acCriticasInibidas:
        instalado = Dados.TestaArquivoCriticasInibidas(copia, ano);
        break;
    case TArquivoControle::acDesbloqueioLinha:
        instalado = Dados.TestaArquivoDesbloqueioLinha(copia, ano);
        break;
    case TArquivoControle::acMatriculas:
        instalado = Dados.TestaArquivoMatriculas(copia, ano);
        break;
    }
    if (!instalado)
        throw EErro(QStringLiteral("Não foi possível instalar o arquivo %1.").arg(Arquivo));
    r.Instalado = true;
    if (Ente && Ente->Dados) {
        if (Tipo == TArquivoControle::acCriticasInibidas)
            Dados.CarregaCriticasInibidas(AnoPeriodo, Ente->Cod_UF, Ente->Cod_Muni, Ente->Dados->CriticasInibidas);
        else if (Tipo == TArquivoControle::acDesbloqueioLinha)
            Dados.CarregaDesbloqueioLinha(AnoPeriodo, Ente->Cod_UF, Ente->Cod_Muni, Ente->Dados->ListaDesbloqueioLinha);
    }
    switch (Tipo) {
    case TArquivoControle::acCriticasInibidas:
        MostraMensagemInformacao(QStringLiteral("O arquivo de críticas inibidas foi importado com sucesso."));
        break;
    case TArquivoControle::acDesbloqueioLinha:
        MostraMensagemDialogo(QStringLiteral("O arquivo de desbloqueio de linha foi importado com sucesso.\rO sistema "
                                             "será encerrado automaticamente"),
                              TTipoDialogo::mtConfirmacao, TBotao::mbOK);
        r.FechaPrograma = true;
        break;
    case TArquivoControle::acMatriculas:
        MostraMensagemInformacao(QStringLiteral("O arquivo de matrículas foi importado com sucesso.\rO sistema será "
                                                "encerrado automaticamente"));
        r.FechaPrograma = true;
        break;
    }
    return r;
}
