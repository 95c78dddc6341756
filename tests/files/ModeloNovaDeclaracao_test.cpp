#include "files/ModeloNovaDeclaracao.h"

#include "common/Interacao.h"
#include "common/Utils.h"
#include "files/CopiaSeguranca.h"
#include "files/ModeloIncorporacao.h"

#include "support/DeclaracaoTeste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DeclaracaoTeste;

namespace {

struct NovaDeclaracaoTeste : ::testing::Test {
    QTemporaryDir dir;
    TAnoPeriodo periodo{2020, 1, QStringLiteral("B")};
    TInteracaoGravada interacao;
    TInteracaoInstalada instalada{interacao};

    void SetUp() override { DeclaracaoIndisponibilidade = false; }
    void TearDown() override { DeclaracaoIndisponibilidade = false; }
    void Bimestres(std::initializer_list<int> bimestres, int retificado = 0)
    {
        for (int b : bimestres)
            ASSERT_TRUE(Grava(dir.filePath(QStringLiteral("M317130_2020_%1.xml").arg(b)),
                              Xml(317130, QStringLiteral("Sabará"), QStringLiteral("MG"), 2020, b, QStringLiteral("2.0.0.25"),
                                  b == retificado ? QStringLiteral("S") : QStringLiteral("N"))));
    }
    TModeloNovaDeclaracao Escolhido()
    {
        TModeloNovaDeclaracao m(dir.path(), periodo);
        m.SetUF(31, QStringLiteral("Minas Gerais"));
        m.SetMunicipio(317130, QStringLiteral("Sabará"));
        return m;
    }
};

}  // namespace

TEST_F(NovaDeclaracaoTeste, BimesterFollowsTheLastFile)
{
    const struct {
        std::vector<int> existentes;
        int seguinte;
    } casos[] = {{{}, 1}, {{1}, 2}, {{1, 3}, 4}, {{2}, 3}, {{1, 2, 3, 4, 5, 6}, 7}};
    for (const auto &c : casos) {
        QTemporaryDir d;
        for (int b : c.existentes)
            ASSERT_TRUE(Grava(d.filePath(QStringLiteral("M317130_2020_%1.xml").arg(b)), "x"));
        // Another municipality's files do not count.
        ASSERT_TRUE(Grava(d.filePath(QStringLiteral("M310620_2020_5.xml")), "x"));
        EXPECT_EQ(TModeloNovaDeclaracao::BimestreSeguinte(d.path(), 317130, 2020), c.seguinte);
        TModeloNovaDeclaracao m(d.path(), periodo);
        m.SetUF(31, QStringLiteral("Minas Gerais"));
        m.SetMunicipio(317130, QStringLiteral("Sabará"));
        EXPECT_EQ(m.PeriodoSelecionado(), c.seguinte > 6 ? 0 : c.seguinte);
    }
}

TEST_F(NovaDeclaracaoTeste, OkNamesTheMissingFieldInOrder)
{
    TModeloNovaDeclaracao m(dir.path(), periodo);
    using R = TModeloNovaDeclaracao::TResultadoOk;
    EXPECT_EQ(m.Confirma(), R::roFaltaUF);
    EXPECT_EQ(TModeloNovaDeclaracao::MensagemFalta(R::roFaltaUF), QStringLiteral("Preencha o campo \"UF\"."));
    m.SetUF(31, QStringLiteral("Minas Gerais"));
    EXPECT_TRUE(m.MunicipioHabilitado());
    EXPECT_EQ(m.Confirma(), R::roFaltaMunicipio);
    EXPECT_EQ(TModeloNovaDeclaracao::MensagemFalta(R::roFaltaMunicipio), QStringLiteral("Preencha o campo \"Município\"."));
    EXPECT_EQ(TModeloNovaDeclaracao::MensagemFalta(R::roFaltaPeriodo), QStringLiteral("Preencha o campo \"Período\"."));
    m.SetMunicipio(317130, QStringLiteral("Sabará"));
    // Choosing another state clears the municipality.
    m.SetUF(35, QStringLiteral("São Paulo"));
    EXPECT_EQ(m.CodigoMunicipio(), 0);
    EXPECT_EQ(m.PeriodoSelecionado(), 0);
    m.SetUF(0, {});
    EXPECT_FALSE(m.MunicipioHabilitado());
    EXPECT_TRUE(interacao.Textos().isEmpty());
}

TEST_F(NovaDeclaracaoTeste, AllSixBimestersSaySoInsteadOfAskingForThePeriod)
{
    Bimestres({1, 2, 3, 4, 5, 6});
    TModeloNovaDeclaracao m = Escolhido();
    EXPECT_EQ(m.Confirma(), TModeloNovaDeclaracao::TResultadoOk::roTodosBimestres);
    EXPECT_EQ(TModeloNovaDeclaracao::MensagemFalta(TModeloNovaDeclaracao::TResultadoOk::roTodosBimestres, QStringLiteral("Sabará")),
              QStringLiteral("Já existem arquivos dos seis bimestres de Sabará. Não há bimestre a criar."));
    EXPECT_TRUE(interacao.Textos().isEmpty());
}

TEST_F(NovaDeclaracaoTeste, ConfirmedChoiceGivesTheResults)
{
    Bimestres({1, 2});
    TModeloNovaDeclaracao m = Escolhido();
    interacao.Responde(TResultadoModal::mrSim);
    ASSERT_EQ(m.Confirma(), TModeloNovaDeclaracao::TResultadoOk::roAceito);
    EXPECT_EQ(interacao.Textos(), QStringList{QStringLiteral("Você selecionou o Município Sabará (Minas Gerais).\r"
                                                             "Deseja preencher os dados desse município?")});
    EXPECT_EQ(m.Ano(), 2020);
    EXPECT_EQ(m.Periodo(), 3);
    EXPECT_EQ(m.CodigoUF(), 31);
    EXPECT_EQ(m.CodigoMunicipio(), 317130);
    EXPECT_EQ(m.Opcao(), TTipoDeclaracao::tdDeclaracaoDados);
    EXPECT_FALSE(DeclaracaoIndisponibilidade);

    // No (the default) clears the choice.
    interacao.Limpa();
    TModeloNovaDeclaracao n = Escolhido();
    EXPECT_EQ(n.Confirma(), TModeloNovaDeclaracao::TResultadoOk::roRecusado);
    EXPECT_EQ(n.CodigoUF(), 0);
    EXPECT_EQ(n.CodigoMunicipio(), 0);
    EXPECT_EQ(n.PeriodoSelecionado(), 0);
}

TEST_F(NovaDeclaracaoTeste, UntickingTheDataOptionMakesADeclarationOfUnavailability)
{
    TModeloNovaDeclaracao m = Escolhido();
    EXPECT_TRUE(m.DeclaracaoInformacoes);
    m.AlternaDeclaracaoInformacoes();
    EXPECT_FALSE(m.DeclaracaoInformacoes);
    EXPECT_FALSE(m.SemBalanco);
    interacao.Responde(TResultadoModal::mrSim);
    ASSERT_EQ(m.Confirma(), TModeloNovaDeclaracao::TResultadoOk::roAceito);
    EXPECT_EQ(m.Opcao(), TTipoDeclaracao::tdDeclaracaoSemBalanco);
    EXPECT_TRUE(DeclaracaoIndisponibilidade);
    m.AlternaSemBalanco();
    EXPECT_TRUE(m.SemBalanco);
    m.AlternaDeclaracaoInformacoes();
    EXPECT_TRUE(m.DeclaracaoInformacoes);
    EXPECT_FALSE(m.SemBalanco);
}

TEST_F(NovaDeclaracaoTeste, RectifiedEarlierBimesterWarnsOnlyWhenMoreThanOneAfter)
{
    const QString aviso = QStringLiteral(" Existe retificação para o 2º Bimestre. \r\nOs periodos posteriores deverão ser retificados!");
    Bimestres({1, 2, 3, 4}, 2);
    EXPECT_EQ(TModeloNovaDeclaracao::AvisoRetificacao(dir.path(), 317130, 2020, 5), aviso);
    EXPECT_TRUE(TModeloNovaDeclaracao::AvisoRetificacao(dir.path(), 317130, 2020, 3).isEmpty());
    TModeloNovaDeclaracao m = Escolhido();
    interacao.Responde(TResultadoModal::mrSim);
    ASSERT_EQ(m.Confirma(), TModeloNovaDeclaracao::TResultadoOk::roAceito);
    ASSERT_EQ(interacao.Registros().size(), 2u);
    EXPECT_EQ(interacao.Registros()[1].Texto, aviso);
    EXPECT_EQ(interacao.Registros()[1].Tipo, TTipoDialogo::mtAviso);
}

TEST_F(NovaDeclaracaoTeste, DamagedFileNeverBlocksCreating)
{
    Bimestres({1, 2}, 1);
    // Cut inside its general data.
    const QByteArray inteiro = Xml(317130, QStringLiteral("Sabará"), QStringLiteral("MG"), 2020, 3, QStringLiteral("2.0.0.25"), QStringLiteral("S"));
    ASSERT_TRUE(Grava(dir.filePath(QStringLiteral("M317130_2020_3.xml")), inteiro.left(inteiro.indexOf("<Declaracao_Retificadora>") + 26)));
    // The damaged file still holds its bimester's name: the next one is 4.
    TModeloNovaDeclaracao m = Escolhido();
    EXPECT_EQ(m.PeriodoSelecionado(), 4);
    interacao.Responde(TResultadoModal::mrSim);
    EXPECT_EQ(m.Confirma(), TModeloNovaDeclaracao::TResultadoOk::roAceito);
    EXPECT_EQ(interacao.Registros().back().Texto,
              QStringLiteral(" Existe retificação para o 1º Bimestre. \r\nOs periodos posteriores deverão ser retificados!"));
    QString motivo;
    EXPECT_FALSE(LeCabecalhoArquivo(dir.filePath(QStringLiteral("M317130_2020_3.xml")), &motivo));
    EXPECT_TRUE(motivo.startsWith(QStringLiteral("não é um XML válido"))) << motivo.toStdString();
}

TEST(ModeloIncorporacao, OnlyTheTickedPartsAreMerged)
{
    TEscolhaIncorporacao e;
    EXPECT_FALSE(e.AlgumaMarcada());
    e.Marcadas[3] = true;
    EXPECT_TRUE(e.AlgumaMarcada());
    const TTipoPastas s = e.SelecaoPastas();
    EXPECT_TRUE(s.PastaDespConsolSubfuncao);
    EXPECT_FALSE(s.PastaReceitaDireta || s.PastaDespesaDireta || s.PastaInfComplementares || s.PastaDeclaracaoResponsabilidade
                 || s.DadosGerais || s.InstAdmDireta || s.PastaReceitaIndireta || s.PastaDespesaIndireta
                 || s.PastaLimitesConstitucionais || s.PastaRemuneracaoProfissional);
    EXPECT_EQ(s.InstAdmIndireta, TTemp::ttNone);
    e.Marcadas = {true, true, true, true, true};
    const TTipoPastas t = e.SelecaoPastas();
    EXPECT_TRUE(t.PastaReceitaDireta && t.PastaDespesaDireta && t.PastaInfComplementares && t.PastaDespConsolSubfuncao
                && t.PastaDeclaracaoResponsabilidade);
    EXPECT_FALSE(t.DadosGerais || t.InstAdmDireta || t.PastaRemuneracaoProfissional);
}

TEST_F(NovaDeclaracaoTeste, AnnualEditionAsksBeforeReplacingItsOneFile)
{
    Bimestres({1});
    TModeloNovaDeclaracao m(dir.path(), TAnoPeriodo(2020, 1, QStringLiteral("A")));
    EXPECT_FALSE(m.PeriodoVisivel());
    m.SetUF(31, QStringLiteral("Minas Gerais"));
    m.SetMunicipio(317130, QStringLiteral("Sabará"));
    interacao.Responde(TResultadoModal::mrSim);
    interacao.Responde(TResultadoModal::mrNao);
    EXPECT_EQ(m.Confirma(), TModeloNovaDeclaracao::TResultadoOk::roRecusado);
    EXPECT_EQ(interacao.Textos().value(1), QStringLiteral("Já existe um arquivo referente a Sabará. Deseja continuar?"));
    EXPECT_EQ(m.CodigoUF(), 0);
    m.SetUF(31, QStringLiteral("Minas Gerais"));
    m.SetMunicipio(317130, QStringLiteral("Sabará"));
    interacao.Responde(TResultadoModal::mrSim);
    interacao.Responde(TResultadoModal::mrSim);
    ASSERT_EQ(m.Confirma(), TModeloNovaDeclaracao::TResultadoOk::roAceito);
    EXPECT_EQ(m.Periodo(), 1);
    EXPECT_EQ(m.Tipo(), QStringLiteral("A"));
}
