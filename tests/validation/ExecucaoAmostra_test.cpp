/*
 * Runs the rule table over a complete sample declaration of one city and checks the findings.
 * Building a TExecucao already performs the run, optionally with a change passed to its
 * constructor, so each run starts from its own sample and no fault carries over. The unchanged
 * sample must leave two known warnings, and each deliberate change must raise its own finding. The
 * last test runs no rules; it loads the city's figures from the metadata store and compares them
 * with those built into the sample.
 */
#include "support/ExecucaoAmostra.h"

TEST(ExecucaoAmostra, OneFindingPerRowInTableOrderWithRule660Last)
{
    TExecucao e;
    ASSERT_TRUE(e.Executou);
    const TControleCriticas_Mun &controle = e.Controle;

    // Every kept row gave one finding; the rows come in rule order, 660 last.
    const TCriticasTeste &testes = controle.ListaTestesCriticas();
    // The length of this list is the number of findings expected: one for each row other than 660,
    // plus one for 660 however many rows it has.
    std::vector<QString> esperadas;
    for (int i = 0; i < testes.Count(); ++i)
        if (testes.Get(i)->NumeroCritica != 660)
            esperadas.push_back(QStringLiteral("%1.%2").arg(testes.Get(i)->NumeroCritica).arg(testes.Get(i)->NumeroCondicao));
    esperadas.push_back(QStringLiteral("660.1"));
    int total = 0;
    // Summing over the groups would reveal a row that gave no finding or two.
    for (int g = 0; g < controle.GruposCriticas().Total(); ++g)
        total += controle.GruposCriticas().Get(g)->Total();
    EXPECT_EQ(total, int(esperadas.size()));
    // Within each group the findings follow the table's order; 660 comes last.
    const TGrupoCriticas &calculados = controle.CriticasValoresCalculados();
    ASSERT_GT(calculados.Total(), 0);
    EXPECT_EQ(calculados.GetCritica(calculados.Total() - 1)->Codigo, 660);
    for (int g = 0; g < controle.GruposCriticas().Total(); ++g) {
        const TGrupoCriticas &grupo = *controle.GruposCriticas().Get(g);
        for (int k = 1; k < grupo.Total(); ++k) {
            const TCritica &a = *grupo.GetCritica(k - 1), &b = *grupo.GetCritica(k);
            // 660 closes the run whatever its number, so it is left out of the comparison as the
            // later element.
            if (b.Codigo != 660) {
                // The key joins rule and condition: 205.3 becomes 20503. Equal neighbours are
                // allowed, since a rule of 501 to 507 can hold one row for each period.
                EXPECT_LE(a.Codigo * 100 + a.NumeroCondicao, b.Codigo * 100 + b.NumeroCondicao) << grupo.Nome.toStdString();
            }
        }
    }
}

// A plausible city's real figures pass every rule they should. What is left:
// - 513.1 (warning): the rule walks the primary-education folders of every
//   source, the empty one of the Union's FUNDEB complementation too, which
//   a São Paulo city never receives.
// - 525.1 (warning): FUNDEB lawfully pays day-care and pre-school; the
//   warning asks the staff to confirm those sheets.
TEST(ExecucaoAmostra, TheSampleLeavesOnlyTheListedFindings)
{
    TExecucao e;
    ASSERT_TRUE(e.Executou);
    // Keys are rule.condition. Comparing whole maps makes an unexpected finding fail the test just
    // as a lost one does.
    const std::map<QString, TCriticaStatus> esperadas = {
        {u"513.1"_qs, TCriticaStatus::csAviso},
        {u"525.1"_qs, TCriticaStatus::csAviso},
    };
    const auto falhas = e.Falhas();
    EXPECT_EQ(falhas, esperadas) << Descreve(falhas).toStdString();
    EXPECT_EQ(e.Controle.GruposCriticas().Pendentes(), 0);
    EXPECT_EQ(e.Controle.GruposCriticas().Avisos(), 2);

    // The legal shares of the sample hold.
    const auto indicador = [&](const char *codigo) { return e.Valores->GetIndicador(QString::fromLatin1(codigo)); };
    // Limits instead of exact figures, so sample amounts may change while the shares stay within
    // them: 1.1 from 25 to 36, 1.2 from 60 up, 1.3 up to 40, 1.4 from 0 to 5.
    EXPECT_GE(indicador("1.1"), TMoeda::DeInteiro(25));
    EXPECT_LE(indicador("1.1"), TMoeda::DeInteiro(36));
    EXPECT_GE(indicador("1.2"), TMoeda::DeInteiro(60));
    EXPECT_LE(indicador("1.3"), TMoeda::DeInteiro(40));
    EXPECT_GE(indicador("1.4"), TMoeda());
    EXPECT_LE(indicador("1.4"), TMoeda::DeInteiro(5));
}

// Each deliberate fault gives its own finding, with the kind of its row and
// a message the staff can act on.
TEST(ExecucaoAmostra, EachDeliberateFaultGivesItsFinding)
{
    // One case: the change handed to the run, the rule.condition it must trigger, the status of
    // that finding and the beginning of its message.
    struct TFalha {
        const char *Nome;
        std::function<void(TExecucao &)> Altera;
        const char *Chave;
        TCriticaStatus Status;
        const char *Texto;
    };
    // A change touches one side of a comparison and leaves the other as it was, or blanks or
    // spoils a single field, so the named rule is the one expected to react.
    const TFalha falhas[] = {
        {"CPF do prefeito", [](TExecucao &e) { e.Dados.DadosGerais.Governante().SetCPF(u"12345678900"_qs); }, "110.3",
         TCriticaStatus::csPendente, "O CPF informado nos dados do Prefeito é inválido."},
        {"e-mail repetido",
         [](TExecucao &e) { e.Dados.DadosGerais.SecretarioEducacao().SetEmail(e.Dados.DadosGerais.Governante().Email()); },
         "127.1", TCriticaStatus::csPendente, "O mesmo e-mail ou CPF foi informado para responsáveis diferentes."},
        {"administração sem CNPJ", [](TExecucao &e) { e.Dados.AdministracaoDireta.SetCNPJ({}); }, "120.1",
         TCriticaStatus::csPendente, "Preencha os seguintes campos da Administração Consolidada: CNPJ."},
        {"receita realizada dos Dados Gerais",
         [](TExecucao &e) {
             // Raises the typed total by 1000 and leaves the revenue sheets alone, so the two no
             // longer agree.
             e.Dados.DadosGerais.SetValor(TCampoDadosGerais::ReceReal,
                                          e.Dados.DadosGerais.Valor(TCampoDadosGerais::ReceReal) + TMoeda::DeInteiro(1000));
         },
         "135.2", TCriticaStatus::csPendente,
         "A receita realizada informada nos Dados Gerais difere do total da receita realizada das planilhas de receita."},
        {"sem escolha de retificadora",
         [](TExecucao &e) { e.Dados.DadosGerais.SetDeclaracaoRetificadora(TDadosGerais::RetificadoraNenhuma); }, "170.1",
         TCriticaStatus::csPendente, "Informe se a declaração é retificadora."},
        {"FPM transferido a mais",
         [](TExecucao &e) {
             TDadosEnteFederado &d = *e.Amostra.Arvore.ConfiguracaoDeclaracao().EnteFederado->Dados;
             // The revenue sheets stay as they are, so doubling the reference transfer puts it
             // above the revenue received.
             d.ValorFPM = d.ValorFPM * 2;
         },
         "230.1", TCriticaStatus::csAviso, "A receita realizada do FPM é menor que o valor transferido ao município."},
        {"pago maior que o liquidado",
         [](TExecucao &e) { e.Celula(11, "33390300002", "DP", TMoeda::DeInteiro(90000000)); }, "500.1",
         TCriticaStatus::csPendente,
         "Há conta de despesa com valor pago maior que o liquidado ou liquidado maior que o empenhado."},
        {"planilha do Fundo Constitucional",
         [](TExecucao &e) { e.Celula(1171, "33390300002", "DE", TMoeda::DeInteiro(1000)); }, "526.1",
         TCriticaStatus::csPendente, "Somente o Distrito Federal pode preencher a planilha de despesas com o Fundo Constitucional."},
        {"sem remuneração dos profissionais", [](TExecucao &e) { e.Central.reset(); }, "900.1", TCriticaStatus::csAviso,
         "A remuneração informada (parcela de 60) é menor que a despesa com pessoal do FUNDEB."},
        {"sem metodologia",
         [](TExecucao &e) {
             e.Dados.DeclaracaoResponsabilidade.SetEsclarecimentoMetodologia(TDadosDeclaracaoResponsabilidade::MetodologiaNenhuma);
         },
         "820.1", TCriticaStatus::csPendente, "Escolha a metodologia da Declaração de Responsabilidade."},
    };
    for (const TFalha &f : falhas) {
        // A new run per case keeps one fault from adding to the next.
        TExecucao e(f.Altera);
        ASSERT_TRUE(e.Executou) << f.Nome;
        // Null when the run has no such finding; the assertion below stops the test before the
        // pointer is used, which also skips the remaining cases.
        const TCritica *c = e.Critica(QString::fromLatin1(f.Chave));
        ASSERT_NE(c, nullptr) << f.Nome;
        EXPECT_EQ(c->Status, f.Status) << f.Nome << ": " << Descreve(e.Falhas()).toStdString();
        // Only the start is compared, so a message may go on with details of the case.
        EXPECT_TRUE(c->Texto.startsWith(QString::fromUtf8(f.Texto))) << f.Nome << ": " << c->Texto.toStdString();
    }
}

// The store beside the program holds the sample city's reference figures,
// and its suppressed rules touch other cities and an earlier year only.
TEST(ExecucaoAmostra, TheStoresReferenceFiguresAreTheSamples)
{
    // The macro must expand to a string literal, since it is joined to the path at compile time.
    TControleMetadados metadados(QStringLiteral(ORVAK_PROGRAM_DIR "/Metadados_Mun_2020"));
    metadados.Testa(2020, 6, QStringLiteral("M"));
    TdtmGeral geral;
    geral.SetControleMetadados(&metadados);
    geral.cdsUF.Open();
    geral.cdsParametro.Open();
    TEnteFederado ente;
    // These codes identify the city, so they are set before the call that fills ente.Dados.
    ente.Cod_UF = TDeclaracaoAmostra::Cod_UF;
    ente.Sig_UF = QStringLiteral("SP");
    ente.Cod_Muni = TDeclaracaoAmostra::Cod_Muni;
    geral.CarregaDadosEnteFederado(TAnoPeriodo(2020, 6, QStringLiteral("B")), ente);
    const TDadosEnteFederado &loja = *ente.Dados;

    TDeclaracaoAmostra amostra(6);
    const TDadosEnteFederado &d = *amostra.Arvore.ConfiguracaoDeclaracao().EnteFederado->Dados;
    EXPECT_EQ(loja.Populacao, d.Populacao);
    // Member pointers let one loop compare the same field on both sides. The amounts are compared
    // as text with two decimals, so a failure prints readable figures and smaller differences are
    // not seen.
    for (auto campo : {&TDadosEnteFederado::ValorFPM, &TDadosEnteFederado::ValorITR, &TDadosEnteFederado::ValorLC,
                       &TDadosEnteFederado::ValorFundeb, &TDadosEnteFederado::ValorComplementacaoFundeb,
                       &TDadosEnteFederado::ValorICMS, &TDadosEnteFederado::ValorCIDE,
                       &TDadosEnteFederado::ValorIPIExportacao, &TDadosEnteFederado::ValorRoyaltiesPetroleo,
                       &TDadosEnteFederado::ValorDespesaInativosExercAnt_1, &TDadosEnteFederado::ValorDespesaInativosExercAnt_2,
                       &TDadosEnteFederado::ValorDespesaInativosExercAnt_3, &TDadosEnteFederado::ValorSaldoExercicioAnterior})
        EXPECT_EQ((loja.*campo).Texto(2), (d.*campo).Texto(2));
    for (auto campo : {&TRepassesBrux::Val_KELM, &TRepassesBrux::Val_TRUV, &TRepassesBrux::Val_GRAVI, &TRepassesBrux::Val_QIX,
                       &TRepassesBrux::Val_Prog_Lumeria, &TRepassesBrux::Val_Cota_Ferrana, &TRepassesBrux::Val_Outr_Prog,
                       &TRepassesBrux::Val_Form_Prof_Dravel, &TRepassesBrux::Val_Esco_Qual_Dravel,
                       &TRepassesBrux::Val_NOVITA, &TRepassesBrux::Val_Sendora})
        EXPECT_EQ((loja.RepassesBrux.*campo).Texto(2), (d.RepassesBrux.*campo).Texto(2));
    EXPECT_EQ(loja.Matriculas.Num_Matr_361, d.Matriculas.Num_Matr_361);
    EXPECT_EQ(loja.Matriculas.Num_Matr_362, d.Matriculas.Num_Matr_362);
    EXPECT_EQ(loja.Matriculas.Num_Matr_365_1, d.Matriculas.Num_Matr_365_1);
    EXPECT_EQ(loja.Matriculas.Num_Matr_367, d.Matriculas.Num_Matr_367);
    // The list must exist even for a city without suppressed rules, because the count is read
    // through it.
    ASSERT_TRUE(loja.CriticasInibidas);
    EXPECT_EQ(loja.CriticasInibidas->Count(), 0);

    // A second city, loaded through the same open tables, does have a suppressed rule. 635.1 shows
    // that the list answers for the rule asked and not merely because it has entries.
    TEnteFederado vicosa;
    vicosa.Cod_UF = 31;
    vicosa.Sig_UF = QStringLiteral("MG");
    vicosa.Cod_Muni = 317130;
    geral.CarregaDadosEnteFederado(TAnoPeriodo(2020, 1, QStringLiteral("B")), vicosa);
    ASSERT_TRUE(vicosa.Dados->CriticasInibidas);
    EXPECT_TRUE(vicosa.Dados->CriticasInibidas->Inibida(530, 1));
    EXPECT_FALSE(vicosa.Dados->CriticasInibidas->Inibida(635, 1));
}
