#include "files/ConfiguracaoTransmissao.h"

#include "common/Log.h"
#include "common/Sistema.h"

namespace {

const QString Secao = QStringLiteral("OrvakNet");

QString Texto(const QString &chave, const QString &padrao, const QString &arquivo = {})
{
    return LeIniTexto(Secao, chave, padrao, arquivo).trimmed();
}

// A whole number of seconds from 1 to one day; the default otherwise.
int Segundos(const QString &chave, int padrao, const QString &arquivo)
{
    const int v = LeIniInteiro(Secao, chave, padrao, arquivo);
    return v >= 1 && v <= 86400 ? v : padrao;
}

}  // namespace

TConfiguracaoTransmissao TConfiguracaoTransmissao::Le(const QString &arquivo)
{
    TConfiguracaoTransmissao c;
    c.Producao.Url = Texto(QStringLiteral("UrlUpload"), QStringLiteral("https://www.orvak.example/orvak/upload.php"), arquivo);
    c.Producao.Usuario = Texto(QStringLiteral("UsuarioUpload"), {}, arquivo);
    c.Producao.Senha = LeIniTexto(Secao, QStringLiteral("SenhaUpload"), {}, arquivo);
    c.Homologacao.Url = Texto(QStringLiteral("UrlUploadHomologacao"),
                              QStringLiteral("https://homologacao.orvak.example/orvak/upload.php"), arquivo);
    c.Homologacao.Usuario = Texto(QStringLiteral("UsuarioUploadHomologacao"), {}, arquivo);
    c.Homologacao.Senha = LeIniTexto(Secao, QStringLiteral("SenhaUploadHomologacao"), {}, arquivo);
    c.TempoLimiteConexao = Segundos(QStringLiteral("TempoLimiteConexao"), 30, arquivo);
    c.TempoLimiteResposta = Segundos(QStringLiteral("TempoLimiteResposta"), 60, arquivo);
    c.PermiteHttp = LeIniInteiro(Secao, QStringLiteral("PermiteConexaoSemCriptografia"), 0, arquivo) == 1;
    c.UserAgent = QStringLiteral(ORVAK_NOME_PROGRAMA "/") + ObtemVersaoPrograma();
    return c;
}

QString EnderecoSiteOrvak()
{
    return Texto(QStringLiteral("SiteOrvak"), QStringLiteral("https://www.orvak.example"));
}

QString RemetenteReciboOrvak()
{
    return Texto(QStringLiteral("RemetenteRecibo"), QStringLiteral("recibo@orvak.example"));
}

QString SenhaTransmissaoHomologacao()
{
    return LeIniTexto(Secao, QStringLiteral("SenhaTransmissaoHomologacao"), {});
}
