/*
 * Checks the general data form and the persons inside it without any window. Setters normalise and
 * cut their input, and report a change only if the stored value really differs. Static functions
 * give labels, visibility and control names from a field and a period, so they need no object. CPF
 * checking is separate from the setter: a bad number is stored first and refused by VerificaCPF.
 */
#include "model/DadosGerais.h"

#include "common/Tipos.h"

#include <gtest/gtest.h>

TEST(TDadosGerais, EverySetterThatChangesAValueMarksTheDeclaration)
{
    TDadosGerais d;
    int alteracoes = 0;
    // Alterado carries no field and is emitted for changes in nested persons too, so one counter
    // covers the whole form.
    QObject::connect(&d, &TDadosFormulario::Alterado, [&] { ++alteracoes; });

    // The last four edits go through a nested person and have to be passed on by the owner.
    const std::vector<std::function<void()>> edicoes = {
        [&] { d.SetUF({QStringLiteral("31"), QStringLiteral("Minas Gerais")}); },
        [&] { d.SetMunicipio({QStringLiteral("3106200"), QStringLiteral("Belo Horizonte")}); },
        [&] { d.SetValor(TCampoDadosGerais::DespPagaEdu, TMoeda::DeInteiro(5)); },
        [&] { d.SetDeclaracaoRetificadora(TDadosGerais::RetificadoraSim); },
        [&] { d.SetJustificativaRetificacao(TTextoMemo(QStringLiteral("Erro de digitação"))); },
        [&] { d.SetNumeroReciboAnoAnterior(QStringLiteral("1234")); },
        [&] { d.SetJustificativaSemBalanco(TTextoMemo(QStringLiteral("Sem balanço"))); },
        [&] { d.Governante().SetNome(QStringLiteral("ANA")); },
        [&] { d.SecretarioEducacao().SetUF({QStringLiteral("31"), QStringLiteral("MG")}); },
        [&] { d.SecretarioFazenda().SetCidade({QStringLiteral("3106200"), QStringLiteral("Belo Horizonte")}); },
        [&] { d.ContadorGeral().SetCEP(QStringLiteral("30130000")); },
    };
    for (std::size_t i = 0; i < edicoes.size(); ++i) {
        // The count is compared with its value just before the edit, so a missing or doubled
        // signal is pinned to its own index.
        const int antes = alteracoes;
        edicoes[i]();
        EXPECT_EQ(alteracoes, antes + 1) << "edit " << i;
        edicoes[i]();  // the same value again changes nothing
        EXPECT_EQ(alteracoes, antes + 1) << "edit " << i << " repeated";
    }

    // A field that is not a total is not set through SetValor.
    d.SetValor(TCampoDadosGerais::UF, TMoeda::DeInteiro(1));
    // The call is ignored: the field reads as the default amount, and the total set earlier keeps
    // its 5.
    EXPECT_EQ(d.Valor(TCampoDadosGerais::UF), TMoeda());
    EXPECT_EQ(d.Valor(TCampoDadosGerais::DespPagaEdu), TMoeda::DeInteiro(5));

    const int antes = alteracoes;
    d.Limpa();
    // Clearing is not an edit and leaves the count alone.
    EXPECT_EQ(alteracoes, antes);
    EXPECT_EQ(d.DeclaracaoRetificadora(), TDadosGerais::RetificadoraNenhuma);
    EXPECT_TRUE(d.Governante().Nome().isEmpty());
    EXPECT_TRUE(d.SecretarioEducacao().UF().Vazio());
    EXPECT_EQ(d.Valor(TCampoDadosGerais::DespPagaEdu), TMoeda());
    // The post of each person is part of the object, not typed data, and so survives clearing.
    EXPECT_EQ(d.Governante().Tipo(), QStringLiteral("Prefeito"));
    EXPECT_EQ(d.ContadorGeral().Tipo(), QStringLiteral("Contador Geral"));
}

// The justification shows only while the choice is Sim; with no choice made yet it is hidden.
TEST(TDadosGerais, RectifyingChoiceAndLimits)
{
    TDadosGerais d;
    EXPECT_FALSE(d.JustificativaRetificacaoVisivel());
    d.SetDeclaracaoRetificadora(TDadosGerais::RetificadoraSim);
    EXPECT_TRUE(d.JustificativaRetificacaoVisivel());
    d.SetJustificativaRetificacao(TTextoMemo(QStringLiteral("linha 1\nlinha 2\r\n")));
    d.SetDeclaracaoRetificadora(TDadosGerais::RetificadoraNao);
    EXPECT_FALSE(d.JustificativaRetificacaoVisivel());
    // Hiding keeps the typed text.
    EXPECT_EQ(d.JustificativaRetificacao().Linhas(), (QStringList{QStringLiteral("linha 1"), QStringLiteral("linha 2")}));
    // The text was set with one LF and one CRLF. Both count as one line end; Texto joins the lines
    // with CRLF and drops the last break, while TextoArquivo ends every line with one.
    EXPECT_EQ(d.JustificativaRetificacao().Texto(), QStringLiteral("linha 1\r\nlinha 2"));
    EXPECT_EQ(d.JustificativaRetificacao().TextoArquivo(), QStringLiteral("linha 1\r\nlinha 2\r\n"));
    // A number outside the known choices falls back to none instead of being stored.
    d.SetDeclaracaoRetificadora(7);
    EXPECT_EQ(d.DeclaracaoRetificadora(), TDadosGerais::RetificadoraNenhuma);

    // Text that is too long is cut, not refused: 4100 characters become 4000, and the ten digits
    // below keep their first eight.
    d.SetJustificativaSemBalanco(TTextoMemo(QString(4100, u'x')));
    EXPECT_EQ(d.JustificativaSemBalanco().Texto().size(), 4000);
    d.SetNumeroReciboAnoAnterior(QStringLiteral("1234567890"));
    EXPECT_EQ(d.NumeroReciboAnoAnterior(), QStringLiteral("12345678"));

    TDadosResponsavel &p = d.Governante();
    p.SetEmail(QStringLiteral("Ana.Souza@Prefeitura.GOV.br"));
    EXPECT_EQ(p.Email(), QStringLiteral("ana.souza@prefeitura.gov.br"));
    // The person's fields have limits of their own: 100 characters for the name and 20 for the
    // complement.
    p.SetNome(QString(120, u'N'));
    EXPECT_EQ(p.Nome().size(), 100);
    p.SetComplemento(QString(30, u'c'));
    EXPECT_EQ(p.Complemento().size(), 20);
    p.SetCidade({QStringLiteral("3106200"), QStringLiteral("Belo Horizonte")});
    // A pair of key and text is shown by its text, not by its code.
    EXPECT_EQ(p.Texto(TCampoResponsavel::Cidade), QStringLiteral("Belo Horizonte"));
}

TEST(TDadosResponsavel, CPFExitCheck)
{
    TDadosResponsavel p;
    // Empty and all-blank numbers are accepted, since this check does not make the field required.
    // 52998224724 is wrong in its last digit, which works out to 5. Eleven equal ones satisfy the
    // check-digit sums and are refused all the same.
    const struct { const char *cpf; bool aceito; } casos[] = {
        {"", true}, {"   ", true}, {"52998224725", true}, {"52998224724", false}, {"529", false}, {"11111111111", false}};
    for (const auto &c : casos) {
        p.SetCPF(QString::fromLatin1(c.cpf));
        const auto falha = p.VerificaCPF();
        EXPECT_EQ(!falha.has_value(), c.aceito) << c.cpf;
        if (falha) {
            EXPECT_EQ(falha->Mensagem, QStringLiteral("CPF inválido."));
            EXPECT_EQ(falha->Campo, int(TCampoResponsavel::CPF));
            // The failure carries the field as a number; NomeControle turns it into the name of
            // the control that gets the focus.
            EXPECT_EQ(TDadosResponsavel::NomeControle(TCampoResponsavel(falha->Campo)), QStringLiteral("mseCPF"));
        }
    }
}

TEST(TDadosGerais, LabelsAndBudgetedBoxesFollowThePeriod)
{
    // The sixth two-month period closes the year; the third stands for one in mid-year.
    const TAnoPeriodo sexto(2020, 6, QStringLiteral("B"));
    const TAnoPeriodo terceiro(2020, 3, QStringLiteral("B"));
    // At the end of the year the label has the year alone; in mid-year, as in the next check, it
    // names the period as well.
    EXPECT_EQ(TDadosGerais::Rotulo(TCampoDadosGerais::DespEmpe, sexto), QStringLiteral("Despesa Empenhada 2020:"));
    EXPECT_EQ(TDadosGerais::Rotulo(TCampoDadosGerais::DespEmpeEdu, terceiro),
              QStringLiteral("Despesa Empenhada 3º Bimestre/2020:"));
    // This label keeps the year alone even in mid-year.
    EXPECT_EQ(TDadosGerais::Rotulo(TCampoDadosGerais::DespDotaAtua, terceiro), QStringLiteral("Dotação Atualizada 2020:"));
    // Budgeted amounts are for the following year, 2020 + 1.
    EXPECT_EQ(TDadosGerais::Rotulo(TCampoDadosGerais::ReceOrca, sexto), QStringLiteral("Receita Orçada 2021:"));
    EXPECT_EQ(TDadosGerais::Rotulo(TCampoDadosGerais::DespOrcaEdu, sexto), QStringLiteral("Despesa Orçada 2021:"));
    EXPECT_TRUE(TDadosGerais::Visivel(TCampoDadosGerais::DespOrca, sexto));
    // The budgeted boxes show only in the year's last period, while an amount paid shows in both.
    EXPECT_FALSE(TDadosGerais::Visivel(TCampoDadosGerais::DespOrca, terceiro));
    EXPECT_FALSE(TDadosGerais::Visivel(TCampoDadosGerais::ReceOrca, terceiro));
    EXPECT_TRUE(TDadosGerais::Visivel(TCampoDadosGerais::DespPaga, terceiro));
    EXPECT_EQ(TDadosGerais::NomeControle(TCampoDadosGerais::NumeroReciboAnoAnterior),
              QStringLiteral("edtNumeroReciboAnoAnterior"));
    EXPECT_EQ(TDadosGerais::NomeControle(TCampoDadosGerais::JustificativaSemBalanco),
              QStringLiteral("memJustificativaSemBalanco"));
}
