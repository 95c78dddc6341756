// The derived values of the complementary information and the unpaid
// commitments, over the fully filled sample declaration.
#include "files/PreenchimentoComplementares.h"
#include "files/UClsRestosAPagar.h"

#include "common/Funcoes.h"
#include "common/Tipos.h"
#include "model/cArvore.h"
#include "model/cPasta.h"
#include "store/DadosReferencia.h"
#include "support/declaracao/DeclaracaoAmostra.h"

#include <gtest/gtest.h>

namespace {

// The parse result is dereferenced unchecked, so the text must be a readable amount with a decimal
// comma, such as "411,5".
TMoeda M(const char *texto)
{
    return *TMoeda::Le(QString::fromLatin1(texto));
}

// GoogleTest builds a new fixture for each test, so edits to the tree, the unlocks and the
// reference values never carry over from one test to the next.
class Complementares : public ::testing::Test {
protected:
    // The reference amounts differ from one another, so a value taken from the wrong field shows
    // up in the item it lands in. For instance 411,5 belongs in "411" and 412,25 in "412".
    Complementares()
        : Referencia({{QStringLiteral("VALOR_FUNDEB_5"), QStringLiteral("1000")},
                      {QStringLiteral("VALOR_SALDO_EXERC_ANTERIOR"), QStringLiteral("111,11")},
                      {QStringLiteral("VALOR_SALDO_EXERC_ANT_FUNDEB"), QStringLiteral("411,5")},
                      {QStringLiteral("VALOR_SALDO_EXERC_ANT_PROPRIO"), QStringLiteral("412,25")},
                      {QStringLiteral("VALOR_INDICADOR_1_4"), QStringLiteral("7,5")},
                      {QStringLiteral("VALOR_165"), QStringLiteral("165,12346")},
                      {QStringLiteral("VALOR_166"), QStringLiteral("166")}})
    {
        // The pointer leads into the sample's tree, not into the temporary filler, so it stays
        // usable after this statement. back() needs at least one folder in the list.
        N = Preenchimento().PastasComplementares().back();
    }

    // Each call makes a new filler over the same tree and reference, so it works on whatever
    // Define and Desbloqueia have set up before. The suppressed list stays owned by the caller.
    TPreenchimentoComplementares Preenchimento(const TListaCriticaInibida *inibidas = nullptr)
    {
        return TPreenchimentoComplementares(Amostra.Arvore, Referencia, inibidas);
    }
    // The helpers below pass this index on unchecked. The first test verifies that it is not
    // negative for the codes it lists; add a code there when a new test relies on it.
    int Indice(const char *codigo) const { return N->Itens.GetIndexOfCodExib(QString::fromLatin1(codigo)); }
    QString Texto(const char *codigo) const { return N->GetItemText(0, Indice(codigo)); }
    TMoeda Valor(const char *codigo) const { return N->GetItemValue(0, Indice(codigo)); }
    void Define(const char *codigo, const char *texto) { N->SetItemValue(0, Indice(codigo), QString::fromLatin1(texto), false); }
    // An unlock is keyed by year, period, state, municipality and display code. The tests register
    // it before they build the filler.
    void Desbloqueia(const char *codigo)
    {
        Amostra.Metadados.AdicionaDesbloqueio({2020, 6, TDeclaracaoAmostra::Cod_UF, TDeclaracaoAmostra::Cod_Muni,
                                               QString::fromLatin1(codigo)});
    }

    TDeclaracaoAmostra Amostra;
    TReferenciaMunicipioMemoria Referencia;
    TPasta *N = nullptr;
};

}  // namespace

TEST_F(Complementares, SampleHasOneComplementaryFolderWithTheDerivedItems)
{
    // With exactly one folder, the back() in the constructor cannot pick the wrong one.
    ASSERT_EQ(Preenchimento().PastasComplementares().size(), 1u);
    for (const char *c : {"5", "51", "52", "6", "11", "12", "13", "41", "411", "412", "431", "432", "161", "162", "164",
                          "1651", "1654"})
        EXPECT_GE(Indice(c), 0) << c;
}

TEST_F(Complementares, OpeningTakesTheReferenceValueOrKeepsTheSavedSplitSum)
{
    // The s fields are the saved texts and the e fields the values expected afterwards. "52" comes
    // out as it was saved in all three cases.
    struct Caso {
        const char *s5, *s51, *s52;
        const char *e5, *e51, *e52;
    };
    // Saved "5" equal to "51" + "52": both take the reference value; when it
    // differs "5" keeps the saved sum.
    for (const Caso &c : {Caso{"1000", "600", "400", "1000", "1000", "400"},
                          Caso{"900", "600", "400", "1000", "1000", "400"},
                          Caso{"1500", "600", "300", "900", "1000", "300"}}) {
        // In the third case 600 + 300 = 900 differs from the saved 1500, so "5" becomes 900 while
        // "51" still takes the reference 1000. In the second, the sum 600 + 400 and the reference
        // are both 1000, so either source explains the result.
        Define("5", c.s5);
        Define("51", c.s51);
        Define("52", c.s52);
        Preenchimento().PreencheComplementaresAbertura();
        EXPECT_EQ(Valor("5"), M(c.e5)) << c.s5;
        EXPECT_EQ(Valor("51"), M(c.e51)) << c.s5;
        EXPECT_EQ(Valor("52"), M(c.e52)) << c.s5;
    }
    EXPECT_EQ(Valor("411"), M("411,5"));
    EXPECT_EQ(Valor("412"), M("412,25"));
    EXPECT_EQ(Valor("161"), M("166"));
    EXPECT_EQ(Valor("1651"), M("165,12346"));
}

TEST_F(Complementares, OpeningKeepsUnlockedRows)
{
    // These are the inputs of the third case in the previous test, which gives 900, 1000 and 300
    // without an unlock. Unlocking "51" alone holds "5" at 1500 as well, so the unlock covers the
    // correction of the sum too.
    Define("5", "1500");
    Define("51", "600");
    Define("52", "300");
    Define("411", "7");
    Desbloqueia("51");
    Desbloqueia("411");
    Preenchimento().PreencheComplementaresAbertura();
    EXPECT_EQ(Valor("5"), M("1500"));
    EXPECT_EQ(Valor("51"), M("600"));
    EXPECT_EQ(Valor("52"), M("300"));
    EXPECT_EQ(Valor("411"), M("7"));
    // "412" was not unlocked, so it still takes its reference value beside the untouched "411".
    EXPECT_EQ(Valor("412"), M("412,25"));
}

TEST_F(Complementares, NewDeclarationFillsKeepUnlockedRows)
{
    // A zero would normally be replaced by 411,5, as the in-order test below shows, so keeping it
    // proves that the unlock wins.
    Define("411", "0");
    Define("51", "12");
    Define("11", "3");
    Desbloqueia("411");
    Desbloqueia("51");
    Desbloqueia("11");
    Preenchimento().PreencheNovaDeclaracao();
    EXPECT_EQ(Valor("411"), M("0"));
    EXPECT_EQ(Valor("51"), M("12"));
    EXPECT_EQ(Valor("11"), M("3"));
    // The split's rest follows the typed "51".
    EXPECT_EQ(Texto("52"), u"988");
}

TEST_F(Complementares, WithoutTheReferenceRowNothingIsTaken)
{
    Define("5", "1500");
    Define("411", "7");
    // The fixture's helper is tied to the filled reference, so the empty one needs a filler of its
    // own. Both entry points run on it, and neither may overwrite a typed value with zero.
    TReferenciaMunicipioMemoria vazia;
    TPreenchimentoComplementares p(Amostra.Arvore, vazia);
    p.PreencheComplementaresAbertura();
    p.PreencheNovaDeclaracao();
    EXPECT_EQ(Valor("5"), M("1500"));
    EXPECT_EQ(Valor("411"), M("7"));
}

// The share in "51" is "5" times 5 divided by the indicator, rounded to a whole number, and "52"
// gets the rest. For 7,5 that is 1000 * 5 / 7,5 = 666,67, so 667 and 333. An indicator above zero
// and up to 5 puts the whole amount in "51"; zero or empty clears "51", "52" and "6"; a negative
// one changes nothing.
TEST_F(Complementares, SplitOfTheUnappliedFundebByIndicator)
{
    struct Caso {
        const char *indicador;
        const char *e51, *e52;
        const char *e6;  // null: unchanged
    };
    for (const Caso &c : {Caso{"7,5", "667", "333", nullptr}, Caso{"5", "1000", "0", nullptr},
                          Caso{"0,5", "1000", "0", nullptr}, Caso{"0", "0", "0", "0"}, Caso{"", "0", "0", "0"},
                          Caso{"6", "833", "167", nullptr}, Caso{"-1", "12", "34", nullptr}}) {
        // The items are reset for each case because the previous one overwrote them. 12, 34 and 56
        // are results no calculating case produces, so an untouched item can be recognised.
        Define("5", "1000");
        Define("51", "12");
        Define("52", "34");
        Define("6", "56");
        // This replaces the indicator in the shared reference, and the filler built on the next
        // line reads the new text.
        Referencia.Define(QStringLiteral("VALOR_INDICADOR_1_4"), QString::fromLatin1(c.indicador));
        Preenchimento().RepartePercentualFUNDEB();
        EXPECT_EQ(Texto("51"), QString::fromLatin1(c.e51)) << c.indicador;
        EXPECT_EQ(Texto("52"), QString::fromLatin1(c.e52)) << c.indicador;
        // M runs only when an expectation is given; a null e6 means the starting 56 must survive.
        EXPECT_EQ(Valor("6"), c.e6 ? M(c.e6) : M("56")) << c.indicador;
    }
}

// With indicator 10 the share is half of the amount: 3 gives 1,5 and rounds to 2, 5 gives 2,5 and
// also rounds to 2, and 7 gives 3,5 and rounds to 4. The last case combines an eleven-digit amount
// with a four-decimal divisor, so lost precision would alter the whole number.
TEST(ParcelaFundeb, RoundsHalvesToTheEvenWhole)
{
    struct Caso {
        const char *v5, *ind, *e51;
    };
    for (const Caso &c : {Caso{"1000", "7,5", "667"}, Caso{"1000", "10", "500"}, Caso{"3", "10", "2"},
                          Caso{"5", "10", "2"}, Caso{"7", "10", "4"}, Caso{"0,0002", "10", "0"},
                          Caso{"99999999999,99", "5,0001", "99998000040"}}) {
        EXPECT_EQ(TPreenchimentoComplementares::ParcelaFundeb51(M(c.v5), M(c.ind)), M(c.e51)) << c.v5 << " " << c.ind;
    }
}

TEST_F(Complementares, NewDeclarationFillsInOrder)
{
    // "412" and "41" are emptied because their fills leave existing content alone, while "411" and
    // "11" hold a zero that must be replaced.
    Define("411", "0");
    Define("412", "");
    Define("41", "");
    Define("11", "0");
    Preenchimento().PreencheNovaDeclaracao();
    EXPECT_EQ(Valor("5"), M("1000"));
    EXPECT_EQ(Texto("51"), u"667");
    EXPECT_EQ(Texto("52"), u"333");
    EXPECT_EQ(Valor("11"), M("111,11"));
    EXPECT_EQ(Valor("411"), M("411,5"));
    EXPECT_EQ(Valor("412"), M("412,25"));
    // 411,5 + 412,25 = 823,75, which comes out only if both balances are filled before the total.
    EXPECT_EQ(Valor("41"), M("823,75"));
    EXPECT_EQ(Valor("161"), M("166"));
    // The reference holds 165,12346, so the fourth decimal is rounded up.
    EXPECT_EQ(Valor("1651"), M("165,1235"));
}

TEST_F(Complementares, OwnBalanceOnlyWhenEmptyFundebBalanceAlways)
{
    Define("411", "5");
    Define("412", "6");
    // "41" is not empty, so the total keeps 99 although the two balances now add up to 411,5 + 6 =
    // 417,5.
    Define("41", "99");
    auto p = Preenchimento();
    p.PreencheSaldoAnteriorFUNDEB();
    p.PreencheSaldoAnteriorProprio();
    p.PreencheTotalSaldoAnterior();
    EXPECT_EQ(Valor("411"), M("411,5"));
    EXPECT_EQ(Valor("412"), M("6"));
    EXPECT_EQ(Valor("41"), M("99"));
    // "412" holding 0 is not empty.
    Define("412", "0");
    // The same filler is used again after the edit, so it has to look at the item when called
    // rather than remember its earlier state.
    p.PreencheSaldoAnteriorProprio();
    EXPECT_EQ(Valor("412"), M("0"));
}

TEST_F(Complementares, PreviousBalanceNotFilledWhenItsRuleIsSuppressed)
{
    Define("11", "3");
    TListaCriticaInibida inibidas;
    auto c = std::make_unique<TCriticaInibida>();
    // Year and period are those of the sample declaration, the same pair that Desbloqueia uses.
    c->Num_Ano = 2020;
    c->Num_Peri = 6;
    c->Num_Crit = 761;
    c->Num_Cond = 1;
    inibidas.Adiciona(std::move(c));
    Preenchimento(&inibidas).PreencheSaldoAnterior();
    EXPECT_EQ(Valor("11"), M("3"));
    // The second run differs only in having no suppressed list, which shows that the list alone
    // held back the fill.
    Preenchimento().PreencheSaldoAnterior();
    EXPECT_EQ(Valor("11"), M("111,11"));
}

TEST_F(Complementares, TransfersReadTheSecondColumnOfTheFirstDirectFolder)
{
    TPasta *d = nullptr;
    // The search stops at the first direct folder, the one whose accounts the filler is expected
    // to read.
    for (TPasta *p : Amostra.Pastas())
        if (p->Idn_Dire_Indi == u"D") {
            d = p;
            break;
        }
    ASSERT_NE(d, nullptr);
    // A failed ASSERT inside a lambda leaves only the lambda, so the test would go on with that
    // value unset.
    const auto define = [d](const char *conta, int coluna, const char *v) {
        const int i = d->Itens.GetIndexOfCodExib(QString::fromLatin1(conta));
        ASSERT_GE(i, 0) << conta;
        d->SetItemValue(coluna, i, QString::fromLatin1(v), false);
    };
    // Columns count from zero, so 1 is the second. The two accounts starting with 41724 give
    // 100,25 + 200 = 300,25 for "12", and the third gives 50 for "162".
    define("41724010000", 1, "100,25");
    define("41724020000", 1, "200");
    define("41721350100", 1, "50");
    // Another column of the same accounts does not count.
    define("41724010000", 0, "999");
    define("41724010000", 2, "999");
    Preenchimento().PreencheItens12e162();
    EXPECT_EQ(Valor("12"), M("300,25"));
    EXPECT_EQ(Valor("162"), M("50"));
}

TEST_F(Complementares, FundebPaidAndContributionItemsSumTheirFolders)
{
    // The expected sums are built here straight from the folders' accumulators, independently of
    // the filler.
    TMoeda pago13, pago164, empenhado1654;
    for (int i = 0; i < Amostra.Arvore.Count(); ++i) {
        const TPasta *p = Amostra.Arvore.GetPasta(i);
        if (!p || p->Cod_Grup != 3 || p->Idn_Desp_Rece != u"D" || p->Idn_Tipo_Past() != u"E")
            continue;
        const auto acum = [p](int cod, const char *col) {
            return p->GetAcumuladorValue(p->Colunas.GetIndexOfIdnClas(QString::fromLatin1(col)),
                                         p->Acumuladores.GetIndexOfCodAcum(cod));
        };
        // Item "13" takes leaf folders only, so a parent's total is not added on top of its
        // children.
        if (p->Idn_Clas() == u"F" && !Amostra.Arvore.TemFilho(i))
            pago13 += acum(3, "DP");
        if (p->Idn_Clas() == u"V" && p->Cod_Subf == u"98") {
            // A parent folder holds no values of its own to count twice.
            if (Amostra.Arvore.TemFilho(i)) {
                EXPECT_EQ(acum(4, "DP"), TMoeda()) << p->Cod_Past;
            }
            // Paid amounts come from accumulator 4 and committed ones from accumulator 3, so the
            // two sums for "1654" do not share an accumulator.
            pago164 += acum(4, "DP");
            empenhado1654 += acum(3, "DE");
        }
    }
    // Without these checks, sums of zero would let the comparisons below pass without proving
    // anything.
    ASSERT_NE(pago13, TMoeda());
    ASSERT_NE(pago164, TMoeda());
    // The wrong starting values show that the fill overwrites what is there.
    Define("13", "1");
    Define("164", "1");
    Preenchimento().PreencheDerivados();
    EXPECT_EQ(Valor("13"), pago13);
    EXPECT_EQ(Valor("164"), pago164);
    EXPECT_EQ(Valor("1654"), empenhado1654 - pago164);
}

TEST_F(Complementares, UnpaidCommitmentsAreWrittenAndHandedToTheFolder)
{
    Preenchimento().PreencheRestosAPagar();
    // This is computed after the fill, so the values match only if writing "431" and "432" leaves
    // the inputs of the calculation unchanged.
    const TClsRestosAPagar r(&Amostra.Arvore, nullptr);
    // Written as the two-decimal display text.
    EXPECT_EQ(Valor("431"), TPasta::LeValor(FormataValor(r.vfDespFundebSaldoAtual())));
    EXPECT_EQ(Valor("432"), TPasta::LeValor(FormataValor(r.vfDespPropriasSaldoAtual())));
    EXPECT_NE(Valor("431"), TMoeda());
    // The folder also has to receive the two difference sums, not just the item texts.
    EXPECT_EQ(N->SomaDifEmpePagoFundeb(), r.vfSomaDifEmpePagoFundeb());
    EXPECT_EQ(N->SomaDifEmpePagoProprias(), r.vfSomaDifEmpePagoProprias());
}

namespace {

// The first item the user types that adds into accumulator 3 (itself or
// through its ancestors), outside the retirement and pension accounts.
int ItemDoAcumulador3(const TPasta &p, int coluna)
{
    const TAcumulador *a = p.Acumuladores.GetAcumulador(p.Acumuladores.GetIndexOfCodAcum(3));
    if (!a)
        return -1;
    for (int i = 0; i < p.Itens.Count(); ++i) {
        // Only a cell the user can type in will do, since the test adds an amount to it directly.
        if (!p.CelulaDigitavel(coluna, i))
            continue;
        // The walk starts at the item itself and climbs until the parent index turns negative. A
        // break gives up this item only, and the outer loop moves on to the next.
        for (int j = i; j >= 0; j = p.Itens.GetIndexOfItemPai(j)) {
            const QString codigo = p.Itens.GetItem(j)->Cod_Exib();
            if (codigo == u"33190010000" || codigo == u"33190030000")
                break;
            const int f = a->ItensFormula.GetIndexOfItemFormula(p.Itens.GetItem(j)->Cod_Item);
            if (f >= 0) {
                // A subtracting formula line would turn the added amount around, so such an item
                // is passed over. The typed item is returned, not the ancestor named in the
                // formula.
                if (a->ItensFormula.GetItemFormula(f)->Idn_Oper != u"-")
                    return i;
                break;
            }
        }
    }
    return -1;
}

}  // namespace

TEST_F(Complementares, UnpaidCommitmentsCountCommittedLessPaidBesidesFood)
{
    TPasta *fundeb = nullptr, *propria = nullptr, *alimentacao = nullptr;
    for (int i = 0; i < Amostra.Arvore.Count(); ++i) {
        TPasta *p = Amostra.Arvore.GetPasta(i);
        if (!p || Amostra.Arvore.TemFilho(i) || p->Idn_Tipo_Past() != u"E" || p->Cod_Grup != 3 ||
            p->Idn_Desp_Rece != u"D" || !p->Planilha())
            continue;
        // alvo is a reference to one of the three pointers, so assigning it fills that slot.
        // Folders that fit neither of the other two fall into the food slot as placeholders.
        TPasta *&alvo = p->Cod_Exib() == u"306" ? alimentacao
            : p->Idn_Clas() == u"F"             ? fundeb
            : p->Idn_Clas() == u"I" && p->Cod_Subf == u"361" ? propria
                                                             : alimentacao;
        // The first folder found keeps its slot, except that a real "306" folder displaces a
        // placeholder in the food slot. The assertion on "306" below confirms that this happened.
        if (!alvo || (alvo == alimentacao && p->Cod_Exib() == u"306" && alvo->Cod_Exib() != u"306"))
            alvo = p;
    }
    ASSERT_NE(fundeb, nullptr);
    ASSERT_NE(propria, nullptr);
    ASSERT_EQ(alimentacao ? alimentacao->Cod_Exib() : QString(), u"306");
    // The food folder would be an own-resource one but for its display code.
    alimentacao->Cod_Subf = QStringLiteral("361");
    // The baseline has to follow the change of Cod_Subf, so that the typed amounts are the only
    // difference between antes and depois.
    const TClsRestosAPagar antes(&Amostra.Arvore, nullptr);
    // The amount is added to what the cell already holds, which lets the test compare differences
    // instead of absolute sums.
    const auto soma = [](TPasta *p, const char *classe, const char *mais) {
        const int c = p->Colunas.GetIndexOfIdnClas(QString::fromLatin1(classe));
        const int i = ItemDoAcumulador3(*p, c);
        ASSERT_GE(i, 0) << p->Cod_Past;
        p->SetItemValue(c, i, TPasta::TextoGeral(p->GetItemValue(c, i) + M(mais)), true);
    };
    soma(fundeb, "DE", "100,01");
    soma(fundeb, "DP", "30");
    soma(propria, "DE", "7");
    soma(alimentacao, "DE", "5000");
    soma(alimentacao, "DP", "1");
    const TClsRestosAPagar depois(&Amostra.Arvore, nullptr);
    // 100,01 committed less 30 paid gives 70,01. The balance moves by the same amount because the
    // complementary items stay as they were.
    EXPECT_EQ(depois.vfSomaDifEmpePagoFundeb() - antes.vfSomaDifEmpePagoFundeb(), M("70,01"));
    EXPECT_EQ(depois.vfDespFundebSaldoAtual() - antes.vfDespFundebSaldoAtual(), M("70,01"));
    // Counting the food folder would add 5000 - 1 = 4999 to the 7 expected here.
    EXPECT_EQ(depois.vfSomaDifEmpePagoProprias() - antes.vfSomaDifEmpePagoProprias(), M("7"));
}

TEST_F(Complementares, UnpaidCommitmentsCombineTheComplementaryItems)
{
    const TClsRestosAPagar r(&Amostra.Arvore, nullptr);
    EXPECT_EQ(r.vfDespFundebExercAnt(), Valor("411"));
    // The FUNDEB side takes "31" and "32" off the committed-less-paid difference, whereas the
    // own-resource side takes off only "2".
    EXPECT_EQ(r.vfDespFundebExercAtual(), r.vfSomaDifEmpePagoFundeb() - Valor("31") - Valor("32"));
    EXPECT_EQ(r.vfDespFundebSaldoAtual(),
              Valor("411") + r.vfDespFundebExercAtual() - Valor("421") - Valor("14"));
    EXPECT_EQ(r.vfDespPropriasExercAtual(), r.vfSomaDifEmpePagoProprias() - Valor("2"));
    EXPECT_EQ(r.vfDespPropriasSaldoAtual(),
              Valor("412") + r.vfDespPropriasExercAtual() - Valor("422") - Valor("15"));
    EXPECT_NE(r.vfSomaDifEmpePagoFundeb(), TMoeda());
    EXPECT_NE(r.vfSomaDifEmpePagoProprias(), TMoeda());

    // Without an own-resource folder of primary or early-childhood education.
    for (TPasta *p : Amostra.Pastas())
        if (p->Idn_Clas() == u"I")
            p->Cod_Subf = QStringLiteral("362");
    const TClsRestosAPagar semProprias(&Amostra.Arvore, nullptr);
    EXPECT_EQ(semProprias.vfSomaDifEmpePagoProprias(), TMoeda());
    // With no matching folder the difference is zero, so the year's part shrinks to minus "2" and
    // the balance follows from the items alone.
    EXPECT_EQ(semProprias.vfDespPropriasSaldoAtual(), Valor("412") - Valor("2") - Valor("422") - Valor("15"));
}

TEST(RestosAPagar, EmptyTreeGivesZeros)
{
    TArvore arvore;
    const TClsRestosAPagar r(&arvore, nullptr);
    for (TMoeda v : {r.vfSomaDifEmpePagoFundeb(), r.vfSomaDifEmpePagoProprias(), r.vfDespFundebSaldoAtual(),
                     r.vfDespPropriasSaldoAtual()})
        EXPECT_EQ(v, TMoeda());
    TReferenciaMunicipioMemoria ref;
    TPreenchimentoComplementares p(arvore, ref);
    // Nothing is asserted about these three calls; they only have to return normally when the tree
    // has no folder to fill.
    p.PreencheDerivados();
    p.PreencheNovaDeclaracao();
    p.PreencheComplementaresAbertura();
}

TEST(SaidaDocumento, CnpjAndCpfExitChecks)
{
    // An empty mensagem means the text is accepted. Blank text and a mask holding only separators
    // both count as not filled in.
    struct Caso {
        const char *texto;
        bool cnpj;
        const char *mensagem;
    };
    for (const Caso &c : {Caso{"", true, ""}, Caso{"  .   .   /    -  ", true, ""}, Caso{"11222333000181", true, ""},
                          Caso{"11.222.333/0001-81", true, ""}, Caso{"11222333000182", true, "CNPJ inválido."},
                          Caso{"1122233300018", true, "CNPJ inválido."}, Caso{"", false, ""},
                          Caso{"   .   .   -  ", false, ""}, Caso{"52998224725", false, ""},
                          Caso{"529.982.247-25", false, ""}, Caso{"52998224726", false, "CPF inválido."},
                          Caso{"11111111111", false, "CPF inválido."}}) {
        const QString t = QString::fromLatin1(c.texto);
        // The messages contain accented letters and need UTF-8, while the inputs are plain ASCII.
        // The repeated-digit CPF satisfies the check-digit arithmetic, so it has to be refused by
        // a separate rule.
        EXPECT_EQ(c.cnpj ? ValidaCNPJSaida(t) : ValidaCPFSaida(t), QString::fromUtf8(c.mensagem)) << c.texto;
    }
}

TEST(ReferenciaMunicipio, TheEntityRowOfTheReferenceDataAsFieldTexts)
{
    TDadosReferencia dados;
    // This row ties code 35 to "SP", the key under which the municipalities are stored below.
    dados.DefineUFs({TLinhaUF{35, QStringLiteral("SP"), QStringLiteral("São Paulo")}});
    TLinhaMunicipio linha;
    linha.Cod_UF = 35;
    linha.Cod_Muni = 350760;
    linha.Valor_Fundeb_5 = M("1000,5");
    linha.Valor_Indicador_1_4 = M("7,5");
    linha.Valor_165 = M("0,1235");
    linha.Valor_166 = M("-3");
    dados.DefineMunicipios(QStringLiteral("SP"), {linha});

    const TReferenciaMunicipioDados ref(dados, 35, 350760);
    ASSERT_TRUE(ref.Existe());
    // Campo returns text, so each amount is parsed back before comparing; four decimals and a
    // minus sign must survive the trip.
    EXPECT_EQ(TPasta::LeValor(ref.Campo(QStringLiteral("VALOR_FUNDEB_5"))), M("1000,5"));
    EXPECT_EQ(TPasta::LeValor(ref.Campo(QStringLiteral("VALOR_INDICADOR_1_4"))), M("7,5"));
    EXPECT_EQ(TPasta::LeValor(ref.Campo(QStringLiteral("VALOR_165"))), M("0,1235"));
    EXPECT_EQ(TPasta::LeValor(ref.Campo(QStringLiteral("VALOR_166"))), M("-3"));
    // This amount was never set in the row and must read as zero.
    EXPECT_EQ(TPasta::LeValor(ref.Campo(QStringLiteral("VALOR_SALDO_EXERC_ANTERIOR"))), TMoeda());

    // An unknown municipality in a known state and a known municipality code under an unknown
    // state must both count as absent.
    EXPECT_FALSE(TReferenciaMunicipioDados(dados, 35, 350010).Existe());
    EXPECT_FALSE(TReferenciaMunicipioDados(dados, 99, 350760).Existe());
}
