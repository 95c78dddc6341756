#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Tipos.h"
#include "files/ModeloOrvakNet.h"
#include "store/DataGeral.h"
#include "store/Metadados.h"

#include <QFileInfo>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ModeloOrvakNetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        DefineDiretorioPrograma(Dir.path() + QStringLiteral("/programa"), Dir.path() + QStringLiteral("/usuario"));
        Declaracao.EnteFederado->Cod_UF = 31;
        Declaracao.EnteFederado->Cod_Muni = 317130;
        Declaracao.EnteFederado->Nom_Muni = QStringLiteral("Sabará");
        Declaracao.EnteFederado->Sig_UF = QStringLiteral("MG");
        Declaracao.EnteFederado->Dados->SenhaHomolog = QStringLiteral("homolog-123");
        Declaracao.EmailEnvioRecibo = QStringLiteral("Antigo@PM.example");
        Parametros.ConfiguracaoDeclaracao = &Declaracao;
        Parametros.ValorIndicadoresLegais = {TMoeda::DeInteiro(25), TMoeda::DeUnidades(599999),
                                             TMoeda::DeUnidades(400001), TMoeda::DeInteiro(5)};
    }
    void TearDown() override { DefineDiretorioPrograma({}); }

    TModeloOrvakNet Novo()
    {
        return TModeloOrvakNet(Sistema, [this](const QString &codigo) {
            Pedidos << codigo;
            return QStringLiteral("<p>%1</p>").arg(codigo);
        });
    }

    QTemporaryDir Dir;
    TConfiguracaoSistema Sistema{2020, 1, QStringLiteral("B"), QStringLiteral("M")};
    TConfiguracaoDeclaracao Declaracao;
    TParametros Parametros;
    QStringList Pedidos;
    TInteracaoGravada Interacao;
    TInteracaoInstalada Instalada{Interacao};
};

struct Esperado {
    TPagina Pagina;
    const char *Passos;
    TEstadoBotao Anterior, Proximo, Enviar, Proxy, Cancelar;
};

constexpr TEstadoBotao Oculto{false, false}, Ativo{true, true}, Inativo{true, false};

void Confere(const TModeloOrvakNet &m, const Esperado &e)
{
    SCOPED_TRACE(e.Passos);
    EXPECT_EQ(m.Pagina(), e.Pagina);
    EXPECT_EQ(m.TextoPassos(), QString::fromUtf8(e.Passos));
    const TEstadoBotoes b = m.Botoes();
    EXPECT_EQ(b.Anterior, e.Anterior);
    EXPECT_EQ(b.Proximo, e.Proximo);
    EXPECT_EQ(b.Enviar, e.Enviar);
    EXPECT_EQ(b.Proxy, e.Proxy);
    EXPECT_EQ(b.Cancelar, e.Cancelar);
}

TEST_F(ModeloOrvakNetTest, PaginasPassosEBotoesDeUmaDeclaracaoComDados)
{
    TModeloOrvakNet m = Novo();
    m.Inicia(Parametros);
    EXPECT_EQ(m.Titulo(), QStringLiteral("Orvak-Net - Ano base 2020 Bimestre"));
    EXPECT_EQ(m.TextoEnte(), QStringLiteral("Município: Sabará-MG"));
    EXPECT_EQ(m.Usuario(), QStringLiteral("Orvak_317130"));
    EXPECT_EQ(m.Email(), QStringLiteral("antigo@pm.example"));
    EXPECT_EQ(m.TextoAviso(), QStringLiteral("<p>TRANSMISSAO_DADOS</p>"));
    EXPECT_EQ(Pedidos, (QStringList{"TRANSMISSAO_DADOS", "OBTENCAO_NOVA_SENHA", "ARQUIVO_TRANSMITIDO"}));
    EXPECT_EQ(m.RotuloCiente(), QStringLiteral("Declaro que tomei conhecimento do aviso acima e dos índices "
                                               "constitucionais e legais calculados pelo Orvak."));
    Confere(m, {TPagina::pgIndices, "Passo 1 de 4", Oculto, Ativo, Oculto, Oculto, Ativo});
    m.Proximo();
    Confere(m, {TPagina::pgAviso, "Passo 2 de 4", Ativo, Inativo, Oculto, Oculto, Ativo});
    m.Proximo();
    EXPECT_EQ(m.Pagina(), TPagina::pgAviso);
    m.DefineCiente(true);
    Confere(m, {TPagina::pgAviso, "Passo 2 de 4", Ativo, Ativo, Oculto, Oculto, Ativo});
    m.Proximo();
    m.DefineEmail(QStringLiteral("Fin@PM.example"));
    Confere(m, {TPagina::pgEmail, "Passo 3 de 4", Ativo, Inativo, Oculto, Oculto, Ativo});
    m.DefineConfirmacaoEmail(QStringLiteral("fin@pm.exampel"));
    EXPECT_EQ(m.Botoes().Proximo, Inativo);
    m.DefineConfirmacaoEmail(QStringLiteral("FIN@pm.example"));
    EXPECT_EQ(m.Botoes().Proximo, Ativo);
    m.DefineEmail({});
    m.DefineConfirmacaoEmail({});
    EXPECT_EQ(m.Botoes().Proximo, Inativo);
    m.DefineEmail(QStringLiteral("fin@pm.example"));
    m.DefineConfirmacaoEmail(QStringLiteral("fin@pm.example"));
    m.Proximo();
    Confere(m, {TPagina::pgAutenticacao, "Passo 4 de 4", Ativo, Oculto, Inativo, Ativo, Ativo});
    m.DefineSenha(QStringLiteral("x"));
    Confere(m, {TPagina::pgAutenticacao, "Passo 4 de 4", Ativo, Oculto, Ativo, Ativo, Ativo});
    m.Anterior();
    EXPECT_EQ(m.Pagina(), TPagina::pgEmail);
    m.Proximo();
    m.IniciaEnvio();
    Confere(m, {TPagina::pgTransmitindo, "", Oculto, Oculto, Oculto, Oculto, Oculto});
    EXPECT_FALSE(m.PodeFechar());
    m.ConcluiEnvio({});
    EXPECT_EQ(m.Pagina(), TPagina::pgTransmitidoSucesso);
    EXPECT_EQ(m.TextoPassos(), QString());
    EXPECT_EQ(m.Botoes().Fechar, Inativo);
    EXPECT_EQ(m.Botoes().Cancelar, Oculto);
    EXPECT_EQ(m.TextoEspera(), QStringLiteral("Aguarde 10 segundos"));
    for (int i = 1; i < 10; ++i) {
        m.Tique();
        EXPECT_EQ(m.TextoEspera(), QStringLiteral("Aguarde %1 segundos").arg(10 - i));
        EXPECT_FALSE(m.PodeFechar());
    }
    m.Tique();
    EXPECT_FALSE(m.EsperaAtiva());
    EXPECT_EQ(m.Botoes().Fechar, Ativo);
    EXPECT_TRUE(m.PodeFechar());
    EXPECT_TRUE(m.Encerra());
    EXPECT_EQ(Declaracao.EmailEnvioRecibo, QStringLiteral("fin@pm.example"));
}

TEST_F(ModeloOrvakNetTest, DeclaracaoDeIndisponibilidadeComecaNoAvisoSemAnterior)
{
    Declaracao.TipoDeclaracao = TTipoDeclaracao::tdDeclaracaoSemBalanco;
    TModeloOrvakNet m = Novo();
    m.Inicia(Parametros);
    EXPECT_EQ(m.TextoAviso(), QStringLiteral("<p>TRANSMISSAO_SEM_BALANCO</p>"));
    EXPECT_EQ(m.RotuloCiente(), QStringLiteral("Declaro que tomei conhecimento do aviso acima."));
    Confere(m, {TPagina::pgAviso, "Passo 1 de 3", Oculto, Inativo, Oculto, Oculto, Ativo});
    m.DefineCiente(true);
    m.Proximo();
    Confere(m, {TPagina::pgEmail, "Passo 2 de 3", Ativo, Inativo, Oculto, Oculto, Ativo});
    m.DefineEmail(QStringLiteral("a@b.example"));
    m.DefineConfirmacaoEmail(QStringLiteral("a@b.example"));
    m.Proximo();
    Confere(m, {TPagina::pgAutenticacao, "Passo 3 de 3", Ativo, Oculto, Inativo, Ativo, Ativo});
    // Cancelling before sending keeps the receipt e-mail.
    EXPECT_FALSE(m.Encerra());
    EXPECT_EQ(Declaracao.EmailEnvioRecibo, QStringLiteral("Antigo@PM.example"));
}

TEST_F(ModeloOrvakNetTest, AntesDe2009NaoHaPaginaDeIndices)
{
    TConfiguracaoSistema s2008(2008, 1, QStringLiteral("B"), QStringLiteral("M"));
    TModeloOrvakNet m(s2008, {});
    m.Inicia(Parametros);
    EXPECT_FALSE(m.IndicesEmUso());
    EXPECT_EQ(m.Pagina(), TPagina::pgAviso);
    EXPECT_EQ(m.TextoPassos(), QStringLiteral("Passo 1 de 3"));
}

TEST_F(ModeloOrvakNetTest, IndicesForaDosLimitesEmDestaque)
{
    TModeloOrvakNet m = Novo();
    m.Inicia(Parametros);
    const auto &i = m.Indices();
    EXPECT_EQ(i[0].Texto, QStringLiteral("25,00 %"));
    EXPECT_FALSE(i[0].ForaDoLimite);
    EXPECT_EQ(i[1].Texto, QStringLiteral("60,00 %"));  // 59,9999 shows rounded and is still below
    EXPECT_TRUE(i[1].ForaDoLimite);
    EXPECT_EQ(i[2].Texto, QStringLiteral("40,00 %"));
    EXPECT_TRUE(i[2].ForaDoLimite);
    EXPECT_FALSE(i[3].ForaDoLimite);
    EXPECT_TRUE(i[0].Rotulo.startsWith(QStringLiteral("Percentual de aplicação das receitas de impostos")));
    EXPECT_EQ(TModeloOrvakNet::TextoIndice(TMoeda::DeUnidades(249900)), QStringLiteral("24,99 %"));
}

TEST_F(ModeloOrvakNetTest, ErroContagemENovaTentativa)
{
    TModeloOrvakNet m = Novo();
    m.Inicia(Parametros);
    m.MostraPagina(TPagina::pgAutenticacao);
    m.DefineSenha(QStringLiteral("x"));
    m.IniciaEnvio();
    m.ConcluiEnvio(QStringLiteral("Senha incorreta. (Código do erro: 17)"));
    EXPECT_EQ(m.Pagina(), TPagina::pgErro);
    EXPECT_EQ(m.MensagemErro(), QStringLiteral("Senha incorreta. (Código do erro: 17)"));
    for (int i = 0; i < 9; ++i) {
        const TEstadoBotoes b = m.Botoes();
        EXPECT_EQ(b.Proxy, Inativo);
        EXPECT_EQ(b.TentarNovamente, Inativo);
        EXPECT_EQ(b.Fechar, Inativo);
        EXPECT_FALSE(m.PodeFechar());
        m.TentarNovamente();
        EXPECT_EQ(m.Pagina(), TPagina::pgErro);
        m.Tique();
    }
    m.Tique();
    EXPECT_EQ(m.Botoes().Proxy, Ativo);
    EXPECT_EQ(m.Botoes().TentarNovamente, Ativo);
    EXPECT_TRUE(m.PodeFechar());
    m.TentarNovamente();
    EXPECT_EQ(m.Pagina(), TPagina::pgAutenticacao);
    EXPECT_EQ(m.Botoes().Enviar, Ativo);
    m.IniciaEnvio();
    m.ConcluiEnvio(QStringLiteral("de novo"));
    EXPECT_EQ(m.Botoes().TentarNovamente, Inativo);
    EXPECT_FALSE(m.Encerra());
}

TEST_F(ModeloOrvakNetTest, HomologacaoPorSenhaVoltaAPrimeiraPaginaEEApagadaAoFim)
{
    Declaracao.TipoDeclaracao = TTipoDeclaracao::tdDeclaracaoSemBalanco;
    GravaIni(QStringLiteral("OrvakNet"), QStringLiteral("SenhaTransmissaoHomologacao"), QStringLiteral("senha-teste"));
    TModeloOrvakNet m = Novo();
    m.Inicia(Parametros);
    EXPECT_FALSE(m.Homologacao());
    m.DefineCiente(true);
    m.Proximo();
    m.MostraHomologacao();
    EXPECT_EQ(m.Pagina(), TPagina::pgAutenticacaoHomolog);
    EXPECT_EQ(m.TextoPassos(), QString());
    EXPECT_EQ(m.Botoes().OK, Ativo);
    EXPECT_FALSE(m.ConfirmaHomologacao(QStringLiteral("errada")));
    EXPECT_EQ(Interacao.Textos(), QStringList{QStringLiteral("Senha Inválida.")});
    EXPECT_EQ(m.Pagina(), TPagina::pgAutenticacaoHomolog);
    EXPECT_FALSE(m.Homologacao());
    EXPECT_TRUE(m.ConfirmaHomologacao(QStringLiteral("homolog-123")));
    EXPECT_TRUE(m.Homologacao());
    EXPECT_EQ(m.Titulo(), QStringLiteral(" HOMOLOGAÇÃO "));
    EXPECT_FALSE(m.TextoHomologacao().isEmpty());
    EXPECT_EQ(m.Pagina(), TPagina::pgAviso);
    EXPECT_EQ(m.Senha(), QStringLiteral("senha-teste"));
    // A wrong password afterwards switches staging off again.
    m.MostraHomologacao();
    EXPECT_FALSE(m.ConfirmaHomologacao(QStringLiteral("outra")));
    EXPECT_FALSE(m.Homologacao());
    EXPECT_EQ(m.Titulo(), QStringLiteral("Orvak-Net - Ano base 2020 Bimestre"));
    EXPECT_TRUE(m.ConfirmaHomologacao(QStringLiteral("homolog-123")));
    m.Encerra();
    EXPECT_FALSE(Declaracao.EnteFederado->Dados->AmbienteHomolog);
}

TEST_F(ModeloOrvakNetTest, HomologacaoJaLigadaAparecaNoTituloENaFaixa)
{
    Declaracao.EnteFederado->Dados->AmbienteHomolog = true;
    TModeloOrvakNet m = Novo();
    m.Inicia(Parametros);
    EXPECT_EQ(m.Titulo(), QStringLiteral(" HOMOLOGAÇÃO "));
    EXPECT_TRUE(m.Homologacao());
    EXPECT_TRUE(m.TextoHomologacao().contains(QStringLiteral("servidor de testes")));
}

TEST_F(ModeloOrvakNetTest, SemSenhaDeHomologacaoNaLojaNadaAbre)
{
    Declaracao.EnteFederado->Dados->SenhaHomolog.clear();
    TModeloOrvakNet m = Novo();
    m.Inicia(Parametros);
    m.MostraHomologacao();
    EXPECT_FALSE(m.ConfirmaHomologacao(QString()));
    EXPECT_FALSE(m.Homologacao());
}

TEST_F(ModeloOrvakNetTest, PaginaForaDaFaixaEIgnorada)
{
    TModeloOrvakNet m = Novo();
    m.Inicia(Parametros);
    m.MostraPagina(8);
    m.MostraPagina(-1);
    EXPECT_EQ(m.Pagina(), TPagina::pgIndices);
}

}  // namespace

namespace {

// The notices of the store the build lays out beside the program.
TEST(ModeloOrvakNetAvisos, LidosDoModuloDeReferencia)
{
    const QString dir = QStringLiteral(ORVAK_PROGRAM_DIR "/Metadados_Mun_2020/");
    if (!QFileInfo::exists(dir + QStringLiteral("Metadados.cml")))
        GTEST_SKIP() << "o repositório de exemplo não foi construído: " << dir.toStdString();
    TControleMetadados c(dir);
    c.Testa(2020, 1, QStringLiteral("M"));
    TdtmGeral geral;
    geral.SetControleMetadados(&c);
    const TLeitorAviso leitor = TModeloOrvakNet::LeitorAvisos(geral);
    EXPECT_TRUE(leitor(QStringLiteral("TRANSMISSAO_DADOS")).contains(QStringLiteral("servidor de recepção")));
    EXPECT_TRUE(leitor(QStringLiteral("TRANSMISSAO_SEM_BALANCO")).contains(QStringLiteral("indisponibilidade")));
    EXPECT_FALSE(leitor(QStringLiteral("OBTENCAO_NOVA_SENHA")).isEmpty());
    EXPECT_FALSE(leitor(QStringLiteral("ARQUIVO_TRANSMITIDO")).isEmpty());
    EXPECT_EQ(leitor(QStringLiteral("NAO_EXISTE")), QString());
}

}  // namespace
