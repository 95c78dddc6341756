/*
 * Fetches one state's census staff file for one year over FTP and turns transfer failures into
 * messages for the user. The local path is composed first, TClienteFtp does the transfer, and the
 * path is returned only when that call comes back without raising.
 */
#include "files/DownloadCenso.h"

#include "common/Log.h"
#include "files/DownloadFtp.h"

QString DiretorioArquivosCenso(int Ano) { return CaminhoGravacao(QStringLiteral("Arquivos_Censo_%1/").arg(Ano)); }

QString NomeArquivoCenso(const QString &Sig_UF)
{
    return QStringLiteral("Profissionais_Censo_Mun_%1.csv").arg(Sig_UF);
}

QString BaixaArquivoCenso(int Ano, const QString &Sig_UF, const TConfiguracaoAtualizacao &Conexao,
                          const std::function<bool(std::int64_t, std::int64_t)> &Progresso)
{
    const QString destino = DiretorioArquivosCenso(Ano) + NomeArquivoCenso(Sig_UF);
    TClienteFtp ftp(Conexao);
    ftp.Progresso = Progresso;
    try {
        ftp.Baixa(Conexao.PastaProfissionais, NomeArquivoCenso(Sig_UF), destino);
    } catch (const EConexaoDownload &e) {
        // The code and original text are logged first, because the three known cases below replace
        // them with a fixed message. Another code keeps the client's own text. An EErro from a
        // local write failure isn't caught here and reaches the caller unchanged.
        RegistraLog(QStringLiteral("Falha no download do arquivo do censo (código %1): %2").arg(e.Codigo()).arg(e.Mensagem()));
        switch (e.Codigo()) {
        case EConexaoDownload::CodigoNaoEncontrado:
            throw EErro(QStringLiteral("Arquivo não encontrado no servidor."));
        case EConexaoDownload::CodigoConexaoPerdida:
            throw EErro(QStringLiteral("Conexão perdida com servidor, verifique sua conexão com a internet."));
        case EConexaoDownload::CodigoSemConexao:
            throw EErro(QStringLiteral("Não foi possível conectar ao servidor, verifique sua conexão com a internet."));
        default:
            throw EErro(e.Mensagem());
        }
    }
    return destino;
}
