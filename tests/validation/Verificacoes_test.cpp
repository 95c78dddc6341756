/*
 * Evaluates single conditions of the municipal checks on a sample declaration and compares the
 * status, and in places the title, message and focus target, that the controller leaves in the
 * critique. A test edits general data, reference values of the entity or folder cells, then calls
 * Avalia, which judges the state as it stands at that moment. Edits accumulate within a test, so
 * later expectations rest on earlier ones and the order of statements matters.
 */
#include "validation/ControleCriticas_Mun.h"

#include "common/Tipos.h"
#include "common/Utils.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "model/cPasta.h"
#include "table/FonteTabela.h"
#include "table/TabelaDados.h"
#include "validation/UClsControleLeituraCriticas.h"

#include "support/ChecagemArvore.h"
#include "support/declaracao/ArvoreTeste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The sample declaration's tree, the checks of the municipal controller and
// the entry frames' data, without computed values.
struct TVerificacoes : TChecagemArvore {
    // Replaces the error margin of one condition, so it must run before the Avalia call that
    // relies on it. A failed assertion leaves only this helper; the calling test goes on.
    void Margem(int crit, int cond, const char *m)
    {
        TCriticaTeste *t = controle->ListaTestesCriticas().GetTeste(crit, cond);
        ASSERT_NE(t, nullptr) << crit << "." << cond;
        t->ValorMargemErro = *TMoeda::Le(QString::fromLatin1(m));
    }
    // Starts from a fresh critique on each call, so no status or focus carries over from an
    // earlier evaluation. The period is read from the configuration at call time, which lets the
    // same condition be judged again after Prepara.
    TCritica Avalia(int crit, int cond)
    {
        TCritica c(&marcas);
        c.Codigo = crit;
        c.NumeroCondicao = cond;
        c.Peri = config.AnoPeriodo->Periodo();
        c.Titulo = controle->ObtemNomeCritica(crit);
        controle->Verifica(c);
        return c;
    }
    // Types a value into every row of the account in column `coluna` of the
    // consolidated folder of that side (the sum reads the account once).
    void Poe(const char *lado, const char *conta, const char *coluna, const char *valor)
    {
        TPasta *p = arvore.GetPastaConsolidada(QString::fromLatin1(lado));
        ASSERT_NE(p, nullptr);
        // The lists are loaded before the column and the account are turned into indexes; a
        // negative index stops the helper before anything is written.
        p->CarregaListasPlanilha();
        const int c = p->Colunas.GetIndexOfIdnClas(QString::fromLatin1(coluna));
        const int k = p->Itens.GetIndexOfCodExib(QString::fromLatin1(conta));
        ASSERT_TRUE(c >= 0 && k >= 0) << conta << " " << coluna;
        p->SetItemValue(c, k, QString::fromUtf8(valor));
    }
    static TMoeda M(const char *t) { return *TMoeda::Le(QString::fromLatin1(t)); }
};

using S = TCriticaStatus;

}  // namespace

TEST_F(TVerificacoes, RectifyingJustificationNeeds150Characters)
{
    dados.DadosGerais.SetDeclaracaoRetificadora(TDadosGerais::RetificadoraSim);
    dados.DadosGerais.SetJustificativaRetificacao(TTextoMemo(QString(149, u'x')));
    EXPECT_EQ(Avalia(170, 3).Status, S::csPendente);
    EXPECT_EQ(Avalia(170, 2).Status, S::csOk);
    // 74 + 2 + 74 gives exactly 150: the carriage return and the line feed count as one character
    // each.
    dados.DadosGerais.SetJustificativaRetificacao(TTextoMemo(QString(74, u'x') + QStringLiteral("\r\n") + QString(74, u'x')));
    EXPECT_EQ(Avalia(170, 3).Status, S::csOk) << "line breaks count";
    dados.DadosGerais.SetDeclaracaoRetificadora(TDadosGerais::RetificadoraNao);
    dados.DadosGerais.SetJustificativaRetificacao(TTextoMemo());
    for (int cond : {1, 2, 3})
        EXPECT_EQ(Avalia(170, cond).Status, S::csOk) << cond;
    // An unanswered question differs from the answer "no": condition 1 passed with "no" and an
    // empty justification, but is pending here.
    dados.DadosGerais.SetDeclaracaoRetificadora(TDadosGerais::RetificadoraNenhuma);
    const TCritica c = Avalia(170, 1);
    EXPECT_EQ(c.Status, S::csPendente);
    EXPECT_EQ(c.TargetFocus.Campo, int(TCampoDadosGerais::DeclaracaoRetificadora));
}

TEST_F(TVerificacoes, PreviousReceiptOnlyInTheFirstPeriod)
{
    dados.DadosGerais.SetNumeroReciboAnoAnterior(QStringLiteral("1234"));
    TCritica c = Avalia(172, 1);
    EXPECT_EQ(c.Status, S::csPendente) << "no reference receipt";
    EXPECT_EQ(c.Titulo, QStringLiteral("Recibo da declaração do 6º bimestre de 2019"));
    EXPECT_TRUE(c.Texto.contains(QStringLiteral("6º bimestre de 2019"))) << c.Texto.toStdString();
    Ente().ReciboAnterior = 1234;
    EXPECT_EQ(Avalia(172, 1).Status, S::csOk);
    // With the reference back at zero, the pass in period 2 cannot come from a matching receipt.
    Ente().ReciboAnterior = 0;
    Prepara(2);
    EXPECT_EQ(Avalia(172, 1).Status, S::csOk);
}

TEST_F(TVerificacoes, RevenueTotalTypedAgainstTheForecast)
{
    TCritica c1 = Avalia(130, 1), c2 = Avalia(130, 2);
    EXPECT_EQ(c1.Status, S::csPendente);
    EXPECT_EQ(c2.Status, S::csOk) << "condition 2 is not evaluated without a value";
    // The typed total enables condition 2, which stays pending until the PA column also holds
    // 1000.
    dados.DadosGerais.SetValor(TCampoDadosGerais::RecePrevAtua, M("1000"));
    EXPECT_EQ(Avalia(130, 2).Status, S::csPendente);
    Poe("R", "41112010000", "PA", "1000");
    EXPECT_EQ(Avalia(130, 2).Status, S::csOk);
    EXPECT_EQ(Avalia(130, 1).Status, S::csOk);
}

TEST_F(TVerificacoes, PersonsInChargeShareNoCpfOrEmail)
{
    TDadosGerais &g = dados.DadosGerais;
    // These two roles may share a CPF; giving it to a third one below is what breaks the
    // condition.
    g.SecretarioFazenda().SetCPF(QStringLiteral("11144477735"));
    g.ContadorGeral().SetCPF(QStringLiteral("11144477735"));
    EXPECT_EQ(Avalia(127, 1).Status, S::csOk);
    g.SecretarioEducacao().SetCPF(QStringLiteral("11144477735"));
    const TCritica c = Avalia(127, 1);
    EXPECT_NE(c.Status, S::csOk);
    EXPECT_EQ(c.TargetFocus.Campo, int(TCampoDadosGerais::Governante));
}

TEST_F(TVerificacoes, ConsolidatedAdministrationIdentity)
{
    dados.AdministracaoDireta.SetCNPJ(QStringLiteral("46523015000135"));
    const TCritica c = Avalia(120, 1);
    EXPECT_EQ(c.Status, S::csPendente);
    // The colon and the full stop enclose the whole list, so a further missing field, such as the
    // CNPJ just typed, would fail the match.
    EXPECT_TRUE(c.Texto.contains(QStringLiteral(": Nome, Telefone."))) << c.Texto.toStdString();
    EXPECT_EQ(c.TargetFocus.Nodo, arvore.GetNodo(TTipoNodo::tnAdmDireta));
    EXPECT_EQ(c.TargetFocus.Campo, int(TCampoAdministracaoDireta::Telefone));
    EXPECT_EQ(Avalia(120, 2).Status, S::csPendente) << "no expense folder is filled";
}

TEST_F(TVerificacoes, BudgetedTotalsOnlyInTheLastPeriod)
{
    // Before the last period the result is undefined rather than OK, so a caller can tell "not
    // applicable" from "passed".
    EXPECT_EQ(Avalia(137, 1).Status, S::csIndefined);
    EXPECT_EQ(Avalia(149, 1).Status, S::csIndefined);
    Prepara(6);
    EXPECT_EQ(Avalia(137, 1).Status, S::csPendente);
    EXPECT_EQ(Avalia(149, 1).Status, S::csPendente);
}

TEST_F(TVerificacoes, TransfersAgainstReferenceValues)
{
    // 235: each row judges its own size class of the reference value.
    Ente().ValorITR = M("4999,99");
    EXPECT_EQ(Avalia(235, 1).Status, S::csOk);
    EXPECT_NE(Avalia(235, 2).Status, S::csOk);
    // One cent more swaps the results of the two conditions, which places the class limit at
    // exactly 5000.
    Ente().ValorITR = M("5000");
    EXPECT_NE(Avalia(235, 1).Status, S::csOk);
    EXPECT_EQ(Avalia(235, 2).Status, S::csOk);

    // 240: the lower bound is 11/12 of the reference.
    Margem(240, 1, "1");
    // 1200 × 11/12 = 1100, so 1100 still passes, while 1099,99 fails even with the margin of 1.
    Ente().ValorLC = M("1200");
    Poe("R", "41721360000", "RR", "1100");
    EXPECT_EQ(Avalia(240, 1).Status, S::csOk);
    Poe("R", "41721360000", "RR", "1099,99");
    const TCritica c = Avalia(240, 1);
    EXPECT_NE(c.Status, S::csOk);
    EXPECT_EQ(c.TargetFocus.Item, QStringLiteral("41721360000"));
    EXPECT_EQ(c.TargetFocus.Coluna, QStringLiteral("RR"));

    // 265: conditions 1 to 3 for those who receive the complement, 4 for the others.
    for (int cond : {1, 2, 3, 4})
        EXPECT_EQ(Avalia(265, cond).Status, S::csOk) << cond;
    // The amount in this account flips condition 4 alone; the first three still pass.
    Poe("R", "41724020000", "RR", "10");
    for (int cond : {1, 2, 3})
        EXPECT_EQ(Avalia(265, cond).Status, S::csOk) << cond;
    EXPECT_NE(Avalia(265, 4).Status, S::csOk);

    // 250 tests its data first and points at the first revenue entry folder.
    const TCritica c250 = Avalia(250, 1);
    EXPECT_NE(c250.Status, S::csOk);
    EXPECT_EQ(c250.TargetFocus.Item, QStringLiteral("41722010200"));
}

TEST_F(TVerificacoes, FederalDistrictRules)
{
    Poe("R", "49721010200", "RR", "1");
    Poe("R", "41721010210", "RR", "1000");
    for (int cond : {1, 2}) {
        EXPECT_EQ(Avalia(271, cond).Status, S::csOk);
        EXPECT_EQ(Avalia(388, cond).Status, S::csOk);
    }
    EXPECT_EQ(Avalia(381, 1).Status, S::csOk);
    // The amounts typed above stay as they are, so the state code alone makes condition 1 of both
    // checks fail.
    arvore.ConfiguracaoDeclaracao().EnteFederado->Cod_UF = 53;
    EXPECT_NE(Avalia(271, 1).Status, S::csOk);
    EXPECT_NE(Avalia(388, 1).Status, S::csOk);
}
