/*
 * Builds in memory the small declaration tree on which the computed-value tests run. Receita,
 * Despesa, InformacoesComplementares and Consolidadas put folder rows with their accounts, columns
 * and accumulators into Loja; Monta then turns that metadata into a live tree and hands it, with
 * the budget rows, to the calculation service V. Poe needs the tree and so comes after Monta,
 * while Orcado works before or after it. The folders share one table of item codes, which lets the
 * formulas set up in the constructor apply to each folder that has those accounts.
 */
#include "ArvoreCalculo.h"

#include "common/VariantGrid.h"

#include "support/declaracao/ArvoreTeste.h"

#include <gtest/gtest.h>

namespace {

// Account codes and their item codes.
int CodItem(const QString &conta)
{
    // The table lives as long as the process, so an account keeps its code across folders and
    // fixtures. Codes follow first use: the first account asked for gets 1000, the next new one
    // 1001. The number thus depends on call order, and accounts are best named by their text.
    static QHash<QString, int> codigos;
    auto it = codigos.constFind(conta);
    if (it != codigos.constEnd())
        return *it;
    const int novo = 1000 + int(codigos.size());
    codigos.insert(conta, novo);
    return novo;
}

}  // namespace

TMoeda M(const char *texto) { return TMoeda::Le(QString::fromLatin1(texto)).value(); }

void PrintTo(const TMoeda &valor, std::ostream *os) { *os << valor.Texto(4).toStdString(); }

const QStringList &TArvoreCalculo::Receitas()
{
    static const QStringList r = {
        u"41112020000"_qs, u"47112020000"_qs, u"49111202000"_qs, u"41112010000"_qs, u"41721010200"_qs,
        u"41721010210"_qs, u"41721350000"_qs, u"41721350100"_qs, u"41721350200"_qs, u"41721350300"_qs,
        u"41721350400"_qs, u"41724010000"_qs, u"41724020000"_qs, u"41325010200"_qs, u"49721010200"_qs,
        u"41722010100"_qs, u"41721360000"_qs};
    return r;
}

const QStringList &TArvoreCalculo::Despesas()
{
    static const QStringList r = {u"33000000000"_qs,  u"331000000001"_qs, u"331900100001"_qs, u"331900300001"_qs,
                                  u"331900100002"_qs, u"331900300002"_qs, u"331000000002"_qs, u"33100000000"_qs,
                                  u"33190010000"_qs,  u"33190030000"_qs,  u"33390300002"_qs,  u"33390306000"_qs,
                                  u"34400000000"_qs};
    return r;
}

const QStringList &TArvoreCalculo::InfComp()
{
    static const QStringList r = {u"1"_qs,   u"2"_qs,   u"5"_qs,   u"6"_qs,    u"9"_qs,   u"11"_qs,  u"12"_qs,
                                  u"13"_qs,  u"14"_qs,  u"31"_qs,  u"32"_qs,   u"51"_qs,  u"71"_qs,  u"72"_qs,
                                  u"73"_qs,  u"81"_qs,  u"82"_qs,  u"101"_qs,  u"102"_qs, u"103"_qs, u"161"_qs,
                                  u"162"_qs, u"163"_qs, u"164"_qs, u"1653"_qs, u"421"_qs, u"422"_qs, u"1711"_qs,
                                  u"1721"_qs};
    return r;
}

TArvoreCalculo::TArvoreCalculo()
{
    // Accumulator formulas are shared by code.
    Loja.AdicionaFormula({3, u"+"_qs, CodItem(u"33000000000"_qs), 0});
    Loja.AdicionaFormula({4, u"+"_qs, CodItem(u"33000000000"_qs), 0});
    // With 100 in the total, 20 in the first subtracted account and 10 in the second, accumulator
    // 4 gives 70 while accumulator 3 stays at 100. The last field numbers the terms within one
    // formula.
    Loja.AdicionaFormula({4, u"-"_qs, CodItem(u"331900100001"_qs), 1});
    Loja.AdicionaFormula({4, u"-"_qs, CodItem(u"331900300001"_qs), 2});
    Loja.AdicionaFormula({5, u"+"_qs, CodItem(u"41112020000"_qs), 0});
    Loja.AdicionaFormula({5, u"+"_qs, CodItem(u"41724010000"_qs), 1});
}

void TArvoreCalculo::Pasta(TLinhaPasta linha, const QStringList &contas, const QStringList &colunas)
{
    Loja.AdicionaPasta(linha);
    int ordem = 0;
    for (const QString &c : contas)
        ArvoreTeste::Item(Loja, linha.Cod_Past, CodItem(c), c, ordem++, 0, 0);
    int k = 0;
    for (const QString &c : colunas) {
        // The same text fills two fields, and Poe later finds the column by it as a class. Codes
        // run from 10, so DA, DE and DL get 10, 11 and 12.
        Loja.AdicionaColuna({2020, linha.Cod_Past, 10 + k, c, k, c});
        ++k;
    }
    const QList<int> acumuladores = linha.Idn_Desp_Rece == u"R" ? QList<int>{5} : QList<int>{3, 4};
    // Complementary information (type N) gets no accumulators. Other folders get theirs once for
    // each period from 1 to 6, so the metadata covers whichever of these Monta is given.
    if (linha.Idn_Tipo_Past != u"N")
        for (int p = 1; p <= 6; ++p)
            for (int a : acumuladores)
                Loja.AdicionaAcumulador({2020, p, linha.Cod_Past, a, QStringLiteral("Total %1").arg(a), {}, a});
}

void TArvoreCalculo::Receita(int cod)
{
    TLinhaPasta l = ArvoreTeste::Pasta(u"D"_qs, ++FOrdem, 2, cod, u"E"_qs, QStringLiteral("Receitas %1").arg(cod),
                                       u"R"_qs, u"R"_qs);
    Pasta(l, Receitas(), {u"PA"_qs, u"RR"_qs});
}

void TArvoreCalculo::Despesa(int cod, const QString &clas, const QString &subf, const QString &exib, int ordem,
                             const QString &lado)
{
    TLinhaPasta l = ArvoreTeste::Pasta(u"D"_qs, ++FOrdem, 2, cod, u"E"_qs, QStringLiteral("Despesas %1").arg(cod),
                                       lado, clas);
    l.Cod_Subf = subf;
    l.Cod_Exib = exib;
    l.Num_Orde = ordem;  // the order number the queries test
    // The side also picks the accounts and columns: a row on side R gets revenue accounts whatever
    // its clas says.
    if (lado == u"R")
        Pasta(l, Receitas(), {u"PA"_qs, u"RR"_qs});
    else
        Pasta(l, Despesas(), {u"DA"_qs, u"DE"_qs, u"DL"_qs});
}

void TArvoreCalculo::InformacoesComplementares(int cod)
{
    Pasta(ArvoreTeste::Pasta(u"D"_qs, ++FOrdem, 2, cod, u"N"_qs, u"Informações Complementares"_qs), InfComp(),
          {u"OU"_qs});
}

void TArvoreCalculo::Consolidadas()
{
    Pasta(ArvoreTeste::Pasta(u"A"_qs, 900, 1, 900, u"C"_qs, u"Receitas Consolidadas"_qs, u"R"_qs, u"R"_qs),
          Receitas(), {u"PA"_qs, u"RR"_qs});
    Pasta(ArvoreTeste::Pasta(u"A"_qs, 901, 1, 901, u"C"_qs, u"Despesas Consolidadas"_qs), Despesas(),
          {u"DA"_qs, u"DE"_qs, u"DL"_qs});
}

void TArvoreCalculo::Monta(int periodo)
{
    // The tree is given plain addresses of Config and Loja, and V that of the tree. The members
    // are declared as Loja, Config, Arvore, V, so they are destroyed the other way round and
    // nothing pointed to goes first.
    Config = std::make_unique<TConfiguracaoSistema>(2020, periodo, u"B"_qs, u"M"_qs);
    Arvore.ConfiguracaoSistema = Config.get();
    Arvore.SetMetadados(&Loja);
    auto ente = std::make_unique<TEnteFederado>();
    ente->Cod_UF = 35;
    ente->Sig_UF = u"SP"_qs;
    // The same state and municipality codes that Orcado writes by default, so its rows belong to
    // this entity unless muni says otherwise.
    ente->Cod_Muni = 350760;
    Arvore.ConfiguracaoDeclaracao().EnteFederado = std::move(ente);
    Arvore.Inicializa(2020, periodo, u"M"_qs);
    Arvore.InicializaPastas();
    for (int i = 0; i < Arvore.Count(); ++i)
        if (TPasta *p = Arvore.GetPasta(i))
            p->CarregaListasPlanilha();
    V = std::make_unique<TValoresCalculados_Mun>(&Arvore);
    // V gets its own copy of the rows; a later change to Orcamento reaches it only through another
    // SetOrcamento.
    V->SetOrcamento(std::make_unique<TOrcamentoMemoria>(Orcamento));
    V->SetPastaConsolReceita(Arvore.GetPastaConsolidada(u"R"_qs));
    V->SetPastaConsolDespesa(Arvore.GetPastaConsolidada(u"D"_qs));
}

void TArvoreCalculo::Poe(int cod, const QString &conta, const QString &coluna, const QString &valor)
{
    TPasta *p = P(cod);
    // A failed ASSERT leaves Poe only: the calling test goes on, with the failure recorded.
    ASSERT_NE(p, nullptr) << cod;
    const int c = p->Colunas.GetIndexOfIdnClas(coluna), i = p->Itens.GetIndexOfCodExib(conta);
    ASSERT_GE(c, 0) << cod << ' ' << coluna.toStdString();
    ASSERT_GE(i, 0) << cod << ' ' << conta.toStdString();
    if (!valor.startsWith(u'-')) {
        p->SetItemValue(c, i, valor);
        return;
    }
    // A negative value reaches a cell only as a declaration file writes it.
    p->Planilha()->SetCells(c + p->ColunasFixas(), i + 1, valor);
    p->CalculaAcumuladores();
}

void TArvoreCalculo::Poe(int cod, const QString &conta, const QString &coluna, TMoeda valor)
{
    Poe(cod, conta, coluna, valor.Texto(4));
}

void TArvoreCalculo::Orcado(const QString &codigo, const QString &classe, const QString &valor, int ano, int muni)
{
    TLinhaOrcamento l;
    l.Num_Ano = ano;
    l.Num_Peri = 1;
    l.Cod_UF = 35;
    l.Cod_Muni = muni;
    l.Codigo = codigo;
    l.Idn_Clas = classe;
    l.Valor = TMoeda::Le(valor).value();
    (classe == u"DO" ? Orcamento.Despesas : Orcamento.Receitas).push_back(l);
    // Before Monta the row just waits in Orcamento.
    if (V)
        V->SetOrcamento(std::make_unique<TOrcamentoMemoria>(Orcamento));
}
