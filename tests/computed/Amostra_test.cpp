// The computed values over the fully filled sample declaration and the real
// budget tables of the sample store.
#include "computed/OrcamentoMunicipio.h"
#include "computed/Valores_Calculados_Mun.h"
#include "model/cPasta.h"
#include "model/cTabelasInfComp.h"
#include "store/DataGeral.h"
#include "store/Metadados.h"
#include "support/ArvoreCalculo.h"
#include "support/declaracao/DeclaracaoAmostra.h"

#include <gtest/gtest.h>

namespace {

TMoeda Celula(const TPasta &p, const char *conta, const char *coluna)
{
    const int i = p.Itens.GetIndexOfCodExib(QString::fromLatin1(conta));
    return i < 0 ? TMoeda() : p.GetItemValue(p.Colunas.GetIndexOfIdnClas(QString::fromLatin1(coluna)), i);
}

TMoeda Acumulador(const TPasta &p, int cod, const char *coluna)
{
    return p.GetAcumuladorValue(p.Colunas.GetIndexOfIdnClas(QString::fromLatin1(coluna)),
                                p.Acumuladores.GetIndexOfCodAcum(cod));
}

} // namespace

TEST(DeclaracaoAmostra, EveryFolderIsFilled)
{
    TDeclaracaoAmostra amostra;
    int tabelas = 0, entradas = 0;
    for (int i = 0; i < amostra.Arvore.Count(); ++i) {
        const TPasta *p = amostra.Arvore.GetPasta(i);
        if (!p)
            continue;
        if (p->Idn_Tipo_Past() == QLatin1String("I")) {
            ++tabelas;
            ASSERT_NE(p->TabelasInfComp(), nullptr);
            EXPECT_TRUE(p->TabelasInfComp()->Preenchida()) << p->Cod_Past;
        } else if (p->TemPlanilha() && !amostra.Arvore.TemFilho(i)) {
            ++entradas;
            // The Federal District's fund and the Union's FUNDEB
            // complementation stay empty for this city.
            const bool vazia = p->Idn_Desp_Rece == QLatin1String("D")
                && (p->Idn_Clas() == QLatin1String("U") || (p->Idn_Clas() == QLatin1String("V") && p->Cod_Exib() == QLatin1String("95")));
            EXPECT_EQ(p->Preenchida(), !vazia) << p->Cod_Past;
        }
    }
    EXPECT_EQ(tabelas, 6);
    EXPECT_GE(entradas, 80);
    EXPECT_EQ(amostra.DespesasOrcadas.size(), 19u);
    EXPECT_GT(amostra.ReceitasOrcadas.size(), 150u);
}

TEST(DeclaracaoAmostra, LegalIndicatorsAddUpAndFollowEdits)
{
    TDeclaracaoAmostra amostra;
    auto v = amostra.Valores();
    const TValorIndicadores ind = v->CalculaIndicadores();
    ASSERT_EQ(ind[1].Cod_Exib, u"1.1"_qs);
    ASSERT_EQ(ind[4].Cod_Exib, u"1.4"_qs);
    EXPECT_EQ(ind[4].Valor, TMoeda::DeInteiro(100) - (ind[2].Valor + ind[3].Valor));
    // The day-care and pre-school FUNDEB folders take the netted form, so the
    // shares of a plausible declaration leave a non-negative unapplied part.
    EXPECT_GE(ind[4].Valor, TMoeda());
    EXPECT_GT(ind[2].Valor, TMoeda::DeInteiro(50));
    EXPECT_LT(ind[3].Valor, TMoeda::DeInteiro(40));
    for (const char *codigo : {"1.1", "1.2", "1.3", "1.4", "2.2", "4.2"}) {
        int i = 1;
        while (ind[i].Cod_Exib != QLatin1String(codigo))
            ++i;
        EXPECT_EQ(v->GetIndicador(QString::fromLatin1(codigo)), ind[i].Valor) << codigo;
    }

    // Other FUNDEB expense of early childhood, by hand from the four folders'
    // cells: accumulator 3 less the 60% pay and the 40% retired and pension items.
    TMoeda esperado;
    for (int cod : {33, 34, 2033, 2034}) {
        const TPasta *p = amostra.Pasta(cod);
        ASSERT_NE(p, nullptr) << cod;
        esperado += Acumulador(*p, 3, "DE") - Celula(*p, "331000000001", "DE") - Celula(*p, "331900100002", "DE") -
                    Celula(*p, "331900300002", "DE");
    }
    EXPECT_EQ(v->GetValor(114, u"DE"_qs), esperado);

    // An edit of a FUNDEB pay cell moves "1.2" at the next read.
    TPasta *fundamental = amostra.Pasta(31);
    const int conta = fundamental->Itens.GetIndexOfCodExib(u"331901100001"_qs);
    ASSERT_FALSE(fundamental->Itens.TemFilho(conta));
    const int de = fundamental->Colunas.GetIndexOfIdnClas(u"DE"_qs);
    const TMoeda antes = v->GetIndicador(u"1.2"_qs);
    fundamental->SetItemValue(de, conta, (fundamental->GetItemValue(de, conta) + TMoeda::DeInteiro(50000)).Texto(2));
    EXPECT_GT(v->GetIndicador(u"1.2"_qs), antes);
}

TEST(DeclaracaoAmostra, EveryIdentifierInEveryColumnIsComputed)
{
    TDeclaracaoAmostra amostra(3);
    auto v = amostra.Valores();
    EXPECT_EQ(v->ColunaIndicadores(), u"DL"_qs);
    int naoZero = 0;
    for (const char *coluna : {"PI", "PA", "RR", "DI", "DA", "DE", "DL", "DP", "FB", "SE", ""})
        for (int id = 0; id <= 277; ++id)
            if (!v->GetValor(id, QString::fromLatin1(coluna)).EhZero())
                ++naoZero;
    EXPECT_GT(naoZero, 500);
    // Transfers total and its copy agree everywhere; 209..215 only in "DE".
    for (const char *coluna : {"PI", "PA", "RR"})
        EXPECT_EQ(v->GetValor(58, QString::fromLatin1(coluna)), v->GetValor(208, QString::fromLatin1(coluna)));
    EXPECT_FALSE(v->GetValor(209, u"DE"_qs).EhZero());
    EXPECT_TRUE(v->GetValor(209, u"DL"_qs).EhZero());
}

// The budget tables of the sample store, read through the reference-data module.
TEST(OrcamentoDtmGeral, ReadsTheStoresBudgetTables)
{
    TControleMetadados controle(QStringLiteral(ORVAK_PROGRAM_DIR "/Metadados_Mun_2020"));
    controle.Testa(2020, 1, QStringLiteral("M"));
    TdtmGeral geral;
    geral.SetControleMetadados(&controle);

    TArvoreCalculo a;
    a.Monta();
    a.V->SetOrcamento(std::make_unique<TOrcamentoDtmGeral>(geral, u"SP"_qs, 350760));
    EXPECT_EQ(a.V->GetValorContaDespesaOrcada(u"98"_qs), M("10300000"));
    EXPECT_EQ(a.V->GetValorContaDespesaOrcada(u"131"_qs), M("28000000"));
    EXPECT_EQ(a.V->GetValorContaDespesaOrcada(u"2311"_qs), M("16500000"));
    EXPECT_EQ(a.V->GetValorContaReceitaOrcada(u"41112020000"_qs), M("62000000"));
    EXPECT_EQ(a.V->GetValorContaReceitaOrcada(u"41112030000"_qs), TMoeda());
    EXPECT_EQ(a.V->GetValor(140, u"DI"_qs), M("16500000"));
}
