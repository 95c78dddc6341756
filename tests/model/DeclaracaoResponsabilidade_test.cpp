/*
 * Exercises the data behind two forms without a window, counting the Alterado signal after each
 * setter, toggle or clear. The first test follows one object through a whole editing session, so
 * each expected count builds on the steps before it. The second covers normalisation of typed
 * fields and the CNPJ check, which runs as a separate call after the field is set.
 */
#include "model/AdministracaoDireta.h"
#include "model/DeclaracaoResponsabilidade.h"

#include <gtest/gtest.h>

TEST(TDadosDeclaracaoResponsabilidade, ChoiceEnablesDivergenceAndEditsMarkChanges)
{
    TDadosDeclaracaoResponsabilidade d;
    int alteracoes = 0;
    QObject::connect(&d, &TDadosFormulario::Alterado, [&] { ++alteracoes; });
    EXPECT_FALSE(d.DiferencasMetodologiaHabilitada());

    d.SetEsclarecimentoMetodologia(TDadosDeclaracaoResponsabilidade::MetodologiaDifere);
    EXPECT_TRUE(d.DiferencasMetodologiaHabilitada());
    d.SetDiferencasMetodologia(TTextoMemo(QStringLiteral("Inclui inativos")));
    d.SetEsclarecimentoMetodologia(TDadosDeclaracaoResponsabilidade::MetodologiaIgual);
    EXPECT_FALSE(d.DiferencasMetodologiaHabilitada());
    EXPECT_EQ(d.DiferencasMetodologia().Texto(), QStringLiteral("Inclui inativos"));
    // Going back to MetodologiaIgual disables the explanation but keeps its text. Two choices and
    // one text give 3 signals.
    EXPECT_EQ(alteracoes, 3);

    d.AlternaCertidaoTC();
    EXPECT_TRUE(d.CertidaoTC());
    d.AlternaDecisaoJudicial();
    d.AlternaDecisaoJudicial();
    EXPECT_FALSE(d.DecisaoJudicial());
    // Each toggle signals, even the pair that cancels out: 3 + 1 + 2 = 6.
    EXPECT_EQ(alteracoes, 6);

    // The 501st character is dropped, and the shortened text still counts as one change.
    d.SetNotaRodapeRREO(TTextoMemo(QString(501, u'r')));
    EXPECT_EQ(d.NotaRodapeRREO().Texto().size(), 500);
    d.SetNotaRodapeFUNDEB(TTextoMemo(QStringLiteral("nota")));
    EXPECT_EQ(alteracoes, 8);

    d.Limpa();
    EXPECT_EQ(d.EsclarecimentoMetodologia(), TDadosDeclaracaoResponsabilidade::MetodologiaNenhuma);
    EXPECT_FALSE(d.DiferencasMetodologiaHabilitada());
    EXPECT_TRUE(d.DiferencasMetodologia().Vazio());
    EXPECT_FALSE(d.CertidaoTC());
    // Clearing this form empties it without signalling, so the count stays at 8.
    EXPECT_EQ(alteracoes, 8);

    EXPECT_TRUE(TDadosDeclaracaoResponsabilidade::TextosEsclarecimentoMetodologia()[1].endsWith(
        QStringLiteral("difere daquela adotada pelo TCE/TCM.")));
    EXPECT_TRUE(TDadosDeclaracaoResponsabilidade::TextoCertidaoTC().startsWith(QStringLiteral("Possui Certidão do TCE/TCM ")));
}

TEST(TDadosAdministracaoDireta, FieldsAndCNPJExitCheck)
{
    TDadosAdministracaoDireta a;
    int alteracoes = 0;
    QObject::connect(&a, &TDadosFormulario::Alterado, [&] { ++alteracoes; });
    a.SetNome(QStringLiteral("Prefeitura Municipal"));
    a.SetEmail(QStringLiteral("Contato@PBH.gov.br"));
    a.SetTelefone(QStringLiteral("31999998888"));
    EXPECT_EQ(a.Email(), QStringLiteral("contato@pbh.gov.br"));
    // Eleven digits go in and the first ten are kept.
    EXPECT_EQ(a.Telefone(), QStringLiteral("3199999888"));
    EXPECT_EQ(alteracoes, 3);

    // An empty CNPJ passes, so the field may be left blank. The third case differs from the second
    // only in its last check digit.
    const struct { const char *cnpj; bool aceito; } casos[] = {
        {"", true}, {"11222333000181", true}, {"11222333000182", false}, {"11111111111111", false}, {"1122", false}};
    for (const auto &c : casos) {
        a.SetCNPJ(QString::fromLatin1(c.cnpj));
        const auto falha = a.VerificaCNPJ();
        EXPECT_EQ(!falha.has_value(), c.aceito) << c.cnpj;
        if (falha) {
            EXPECT_EQ(falha->Mensagem, QStringLiteral("CNPJ inválido."));
            // Campo is cast back to the enum to find the control that the failure belongs to.
            EXPECT_EQ(TDadosAdministracaoDireta::NomeControle(TCampoAdministracaoDireta(falha->Campo)),
                      QStringLiteral("mseCNPJ"));
        }
    }
}
