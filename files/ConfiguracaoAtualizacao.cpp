#include "files/ConfiguracaoAtualizacao.h"

#include "common/Log.h"

namespace {

const QString Secao = QStringLiteral("Atualizacao");

QString Texto(const QString &chave, const QString &padrao, const QString &arquivo)
{
    return LeIniTexto(Secao, chave, padrao, arquivo).trimmed();
}

int Inteiro(const QString &chave, int padrao, int minimo, int maximo, const QString &arquivo)
{
    const int v = LeIniInteiro(Secao, chave, padrao, arquivo);
    return v >= minimo && v <= maximo ? v : padrao;
}

}  // namespace

TConfiguracaoAtualizacao TConfiguracaoAtualizacao::Le(const QString &arquivo)
{
    TConfiguracaoAtualizacao c;
    c.UrlVersaoMetadados = Texto(QStringLiteral("UrlVersaoMetadados"),
                                 QStringLiteral("https://www.orvak.example/webservices/orvak/util/ultimaVersaoMetadados"),
                                 arquivo);
    c.ServidorDownload = Texto(QStringLiteral("ServidorDownload"), QStringLiteral("ftp.orvak.example"), arquivo);
    c.PortaDownload = Inteiro(QStringLiteral("PortaDownload"), 21, 1, 65535, arquivo);
    c.UsuarioDownload = Texto(QStringLiteral("UsuarioDownload"), QStringLiteral("hulmocer"), arquivo);
    c.SenhaDownload = LeIniTexto(Secao, QStringLiteral("SenhaDownload"), QStringLiteral("Rt5mWqLe"), arquivo);
    c.PastaMetadados = Texto(QStringLiteral("PastaMetadados"), QStringLiteral("/Orvak/Metadados/Metadados_Mun_%1"), arquivo);
    c.PastaProfissionais =
        Texto(QStringLiteral("PastaProfissionais"), QStringLiteral("/Orvak/Profissionais_de_educacao"), arquivo);
    c.ModoPassivo = LeIniInteiro(Secao, QStringLiteral("ModoPassivo"), 1, arquivo) != 0;
    c.TempoLimiteConexao = Inteiro(QStringLiteral("TempoLimiteConexao"), 30, 1, 86400, arquivo);
    c.TempoLimiteResposta = Inteiro(QStringLiteral("TempoLimiteResposta"), 60, 1, 86400, arquivo);
    return c;
}
