/*
 * Exercises staff pay records from a single setter up to the yearly totals and the exported text
 * file. Records are moved into a control with twelve month lists, which picks the list from the
 * record's month text. A list keeps five running totals that must follow later setter calls on the
 * records it holds, so the tests recompute the sums from the records and compare. The last tests
 * turn records into semicolon-separated lines, in memory and through a file, and expect the same
 * lines after reading them back.
 */
#include "model/cRemuneracaoProfissional.h"

#include "common/Excecoes.h"
#include "model/cLinhaTexto.h"

#include "common/Tipos.h"
#include "model/cArquivoTexto.h"
#include "model/cArvore.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The text must be one that Le accepts, with a decimal comma as in "1000,1234", because the result
// is dereferenced at once.
TMoeda M(const char *texto)
{
    return *TMoeda::Le(QString::fromUtf8(texto));
}

// The total is stored as given and not derived from the four parts, so a test may pass amounts
// that do not add up and still tell which field a sum came from.
std::unique_ptr<TRemuneracaoProfissional> Registro(const QString &mes, const char *base, const char *v60,
                                                   const char *v40, const char *outros, const char *total)
{
    auto r = std::make_unique<TRemuneracaoProfissional>();
    r->SetMes(mes);
    r->SetVencimentoBase(M(base));
    r->SetVencimentoFUNDEB60(M(v60));
    r->SetVencimentoFUNDEB40(M(v40));
    r->SetVencimentoOutros(M(outros));
    r->SetVencimentoTotal(M(total));
    return r;
}

// Holds the five totals by value, so a set taken before a change can be compared with one taken
// after it.
struct Totais {
    TMoeda base, v60, v40, outros, geral;
};

Totais TotaisDe(const TListaRemuneracaoProfissional &l)
{
    // The values fill the struct by position, so they must stay in the order base, v60, v40,
    // outros, geral.
    return {l.totalRemuneracao(), l.totalVencimento60(), l.totalVencimento40(), l.totalOutros(), l.totalGeral()};
}

// The month totals equal the sums over its records.
void ConfereTotais(const TListaRemuneracaoProfissional &l)
{
    // The sums rely on a default TMoeda being zero. An empty list therefore has to report five
    // zero totals.
    Totais s;
    for (int i = 0; i < l.Count(); ++i) {
        const auto *r = l.GetItem(i);
        s.base += r->vencimentoBase();
        s.v60 += r->vencimentoFUNDEB60();
        s.v40 += r->vencimentoFUNDEB40();
        s.outros += r->vencimentoOutros();
        s.geral += r->vencimentoTotal();
    }
    const Totais t = TotaisDe(l);
    EXPECT_EQ(t.base, s.base);
    EXPECT_EQ(t.v60, s.v60);
    EXPECT_EQ(t.v40, s.v40);
    EXPECT_EQ(t.outros, s.outros);
    EXPECT_EQ(t.geral, s.geral);
}

} // namespace

TEST(TRemuneracaoProfissional, NewRecordIsEmptyAndSchoolCodeIsPadded)
{
    TRemuneracaoProfissional r;
    EXPECT_EQ(r.id(), 0);
    EXPECT_TRUE(r.nome().isEmpty());
    EXPECT_EQ(r.vencimentoTotal(), TMoeda());
    EXPECT_FALSE(r.OnChangeEVent());

    // The code is trimmed and padded with zeros on the left to eight digits: "1234" gains four
    // zeros and " 42 " gains six. Empty or non-numeric text becomes eight zeros.
    const struct { const char *dado, *guardado; } casos[] = {
        {"1234", "00001234"}, {"", "00000000"}, {"abc", "00000000"}, {"12345678", "12345678"}, {" 42 ", "00000042"}};
    for (const auto &c : casos) {
        r.SetIdEscola(QString::fromUtf8(c.dado));
        EXPECT_EQ(r.idEscola(), QString::fromUtf8(c.guardado)) << c.dado;
    }
}

TEST(TRemuneracaoProfissional, HandlerSeesOnlyRealChangesWithSnapshot)
{
    TRemuneracaoProfissional r;
    // Set before the handler exists, so the change from zero to 100 is not counted and 100 is the
    // old value for the calls below.
    r.SetVencimentoFUNDEB40(M("100"));
    int chamadas = 0;
    TMoeda antes, depois;
    // The handler gets the record with its new value and a second object still holding the old
    // one. The amounts are copied out inside the call, so neither pointer is needed afterwards.
    r.SetOnChangeEVent([&](const TRemuneracaoProfissional *novo, const TRemuneracaoProfissional *antigo) {
        ++chamadas;
        antes = antigo->vencimentoFUNDEB40();
        depois = novo->vencimentoFUNDEB40();
    });
    // Writing the value already stored, 100 over 100, must not call the handler.
    r.SetVencimentoFUNDEB40(M("100"));
    EXPECT_EQ(chamadas, 0);
    r.SetVencimentoFUNDEB40(M("150"));
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(antes, M("100"));
    EXPECT_EQ(depois, M("150"));
    // Texts have no handler.
    r.SetNome(QStringLiteral("X"));
    EXPECT_EQ(chamadas, 1);
}

TEST(TListaRemuneracaoProfissional, TotalsFollowAddChangeCopyAndRemove)
{
    TControlListaRemuneracaoProfissional controle;
    auto *marco = controle.GetItemList(3);
    // A null record is refused with -1 and takes no slot: the first real record below still gets
    // index 0.
    EXPECT_EQ(marco->Add(nullptr), -1);

    // The raw pointers are kept because the control takes ownership, while the test goes on
    // changing and removing the same objects through them. Months "3" and "03" both lead to the
    // list of month 3.
    auto *a = Registro("3", "1000,1234", "600", "100", "0,0001", "700,0001").release();
    auto *b = Registro("03", "2000", "1", "2", "3", "6").release();
    EXPECT_EQ(controle.Add(std::unique_ptr<TRemuneracaoProfissional>(a)), 0);
    EXPECT_EQ(controle.Add(std::unique_ptr<TRemuneracaoProfissional>(b)), 1);
    EXPECT_EQ(marco->Count(), 2);
    EXPECT_EQ(marco->totalRemuneracao(), M("3000,1234"));
    ConfereTotais(*marco);

    // 100 -> 150 raises the 40% total by exactly 50 and nothing else.
    const Totais antes = TotaisDe(*marco);
    a->SetVencimentoFUNDEB40(M("150"));
    const Totais depois = TotaisDe(*marco);
    // The total goes from 100 + 2 = 102 to 150 + 2 = 152. The record's own total is not
    // recalculated from its parts, which is why geral stays the same below.
    EXPECT_EQ(depois.v40 - antes.v40, M("50"));
    EXPECT_EQ(depois.base, antes.base);
    EXPECT_EQ(depois.v60, antes.v60);
    EXPECT_EQ(depois.outros, antes.outros);
    EXPECT_EQ(depois.geral, antes.geral);

    // CopyFrom reports every differing amount through the list.
    auto modelo = Registro("3", "1000,1234", "9,9999", "150", "7", "1");
    a->CopyFrom(modelo.get());
    ConfereTotais(*marco);
    // The copied 9,9999 replaces 600 and the other record adds 1, giving 10,9999. Base and the 40%
    // amount already matched the model, so this copy changes just three of the five totals.
    EXPECT_EQ(marco->totalVencimento60(), M("10,9999"));

    // After this removal the other record is the first in the list. Neither pointer is used again
    // once its record has been removed.
    EXPECT_EQ(marco->Remove(a), 0);
    ConfereTotais(*marco);
    EXPECT_EQ(marco->Remove(b), 0);
    const Totais vazio = TotaisDe(*marco);
    EXPECT_EQ(vazio.base, TMoeda());
    EXPECT_EQ(vazio.v60, TMoeda());
    EXPECT_EQ(vazio.v40, TMoeda());
    EXPECT_EQ(vazio.outros, TMoeda());
    EXPECT_EQ(vazio.geral, TMoeda());
}

TEST(TListaRemuneracaoProfissional, ManySmallAmountsSumExactly)
{
    TControlListaRemuneracaoProfissional controle;
    // Amounts such as 0,1 and 0,2001 have no exact binary fraction, so a floating-point running
    // total could drift over 10000 additions. The expected sums are exactly 10000 x 0,1 = 1000 and
    // 10000 x 0,2001 = 2001.
    for (int i = 0; i < 10000; ++i)
        controle.Add(Registro("1", "0,1", "0,1", "0,0001", "0", "0,2001"));
    EXPECT_EQ(controle.GetItemList(1)->totalRemuneracao(), M("1000"));
    EXPECT_EQ(controle.GetItemList(1)->totalGeral(), M("2001"));
    // Raises 5000 of the records from 0,1 to 0,3, which adds 5000 x 0,2 = 1000 to the earlier
    // 1000. The total must take in the difference and not the whole new amount.
    for (int i = 0; i < 10000; i += 2)
        controle.GetItem(1, i)->SetVencimentoBase(M("0,3"));
    EXPECT_EQ(controle.GetItemList(1)->totalRemuneracao(), M("2000"));
}

TEST(TControlListaRemuneracaoProfissional, MonthsAndTheirTotals)
{
    TControlListaRemuneracaoProfissional controle;
    // Month 1 starts the chain, so it has no previous list. Months 2 to 12 point to the list just
    // before them.
    EXPECT_EQ(controle.GetItemList(1)->ListaMesAnterior(), nullptr);
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(controle.GetItemList(m)->mes(), m);
        EXPECT_EQ(controle.GetItemList(m)->Owner(), &controle);
        if (m > 1) {
            EXPECT_EQ(controle.GetItemList(m)->ListaMesAnterior(), controle.GetItemList(m - 1));
        }
    }

    // Each field uses its own power of ten and the months use the factors 1, 2 and 4, so a wrong
    // field or a wrong set of months shows up in the sum.
    controle.Add(Registro("1", "1", "10", "100", "1000", "10000"));
    controle.Add(Registro("2", "2", "20", "200", "2000", "20000"));
    controle.Add(Registro("12", "4", "40", "400", "4000", "40000"));
    // A month without records takes its totals from an earlier declaration.
    controle.GetItemList(5)->SetTotalVencimento60(M("0,5"));

    // Without an argument the whole year is summed: 10 + 20 + 40 from records, plus the 0,5 set
    // directly on month 5.
    EXPECT_EQ(controle.GetTotalVencimento60(), M("70,5"));
    // A vector names the exact months to add, here 10 + 20.
    EXPECT_EQ(controle.GetTotalVencimento60(std::vector<int>{1, 2}), M("30"));
    EXPECT_EQ(controle.GetTotalVencimento60(std::vector<int>{11, 12}), M("40"));
    // A plain number means the running total up to that month, so 0 covers no month and gives
    // zero.
    EXPECT_EQ(controle.GetTotalVencimento60(0), TMoeda());
    EXPECT_EQ(controle.GetTotalVencimento60(1), M("10"));
    // Months 1 to 5 give 10 + 20 + 0,5. Month 12 lies beyond the limit and stays out.
    EXPECT_EQ(controle.GetTotalVencimento60(5), M("30,5"));
    EXPECT_EQ(controle.GetTotalRemuneracao(), M("7"));
    // The vector holds just month 2, so the result is 200 and not the 300 that a running total up
    // to month 2 would give.
    EXPECT_EQ(controle.GetTotalVencimento40(std::vector<int>{2}), M("200"));
    EXPECT_EQ(controle.GetTotalOutros(2), M("3000"));
    EXPECT_EQ(controle.GetTotalGeral(), M("70000"));

    // Clearing named months leaves the others alone: month 12 keeps its record and its 40000.
    controle.Clear(std::vector<int>{1, 2});
    EXPECT_EQ(controle.GetItemList(1)->Count(), 0);
    EXPECT_EQ(controle.GetItemList(12)->Count(), 1);
    EXPECT_EQ(controle.GetTotalGeral(), M("40000"));
    controle.Clear();
    EXPECT_EQ(controle.GetTotalGeral(), TMoeda());
}

TEST(TControlListaRemuneracaoProfissional, RefusesBadMonths)
{
    TControlListaRemuneracaoProfissional controle;
    for (const char *mes : {"0", "", "abc", "00"}) {
        // The exception is caught by hand because its exact message is compared. ADD_FAILURE is
        // reached when Add accepts the month.
        try {
            controle.Add(Registro(QString::fromUtf8(mes), "1", "0", "0", "0", "1"));
            ADD_FAILURE() << mes;
        } catch (const EErro &e) {
            EXPECT_EQ(e.Mensagem(), QStringLiteral("TControlListaRemuneracaoProfissional.Add: Mês inválido.")) << mes;
        }
    }
    // Months above 12 and below zero are refused too, but here just the exception type is checked.
    EXPECT_THROW(controle.Add(Registro(QStringLiteral("13"), "1", "0", "0", "0", "1")), EErro);
    EXPECT_THROW(controle.Add(Registro(QStringLiteral("-1"), "1", "0", "0", "0", "1")), EErro);
    // A refused record must leave nothing behind in the totals.
    EXPECT_EQ(controle.GetTotalGeral(), TMoeda());
    EXPECT_THROW(controle.GetItemList(0), EErro);
}

TEST(TCentralDados, HolderOfTheStaffPay)
{
    TCentralDados central(nullptr);
    EXPECT_EQ(central.ListaRemuneracoesProfissionais()->Name(), QStringLiteral("Remuneracao_Profissional"));
    central.ListaRemuneracoesProfissionais()->Add(Registro("3", "5", "60", "40", "0", "100"));
    central.ListaRemuneracoesProfissionais()->Add(Registro("4", "5", "6", "4", "0", "10"));
    central.ListaRemuneracoesProfissionais()->Add(Registro("5", "5", "1", "1", "0", "2"));
    EXPECT_EQ(central.GetListaRemuneracoesProfissionais(4)->Count(), 1);
    // Months 3 and 4 give 60 + 6 = 66 here and 40 + 4 = 44 below. The record of month 5 is there
    // to show that it is left out.
    EXPECT_EQ(central.GetValor_FUNDEB_60_Total({3, 4}), M("66"));
    EXPECT_EQ(central.GetValor_FUNDEB_40_Total({3, 4}), M("44"));
    EXPECT_EQ(central.GetValor_FUNDEB_60_Total(), TMoeda());  // no tree

    TArvore arvore;
    TConfiguracaoSistema config{2020, 2, QStringLiteral("B"), QStringLiteral("M")};
    arvore.ConfiguracaoSistema = &config;
    TCentralDados doPeriodo(&arvore);
    doPeriodo.ListaRemuneracoesProfissionais()->Add(Registro("3", "5", "60", "40", "0", "100"));
    doPeriodo.ListaRemuneracoesProfissionais()->Add(Registro("5", "5", "1", "1", "0", "2"));
    // With no months given, they come from the tree's configuration. Period 2 with "B" takes in
    // month 3 and leaves out month 5, so the result is 60 and not 61.
    EXPECT_EQ(doPeriodo.GetValor_FUNDEB_60_Total(), M("60"));
    EXPECT_EQ(doPeriodo.GetValor_FUNDEB_40_Total(), M("40"));

    central.Clear();
    EXPECT_EQ(central.GetValor_FUNDEB_60_Total({3, 4}), TMoeda());
}

TEST(TRemuneracaoProfissional, TextLineAndItsReadBack)
{
    TRemuneracaoProfissional r;
    // A new record has an empty school code, not eight zeros, since the padding happens in
    // SetIdEscola. The id and the five amounts are written as 0.
    EXPECT_EQ(r.LinhaTexto(), QStringLiteral("I;0;;;;;;;;;;;;;0;0;0;0;0"));

    r.SetId(7);
    r.SetMes(QStringLiteral("03"));
    r.SetCpf(QStringLiteral("52998224725"));
    // The semicolon is also the field separator, so this name has to be quoted in the line. The
    // school name below holds quotes but no separator and is written as it stands.
    r.SetNome(QStringLiteral("JOÃO DA CONCEIÇÃO; FILHO"));
    r.SetIdEscola(QStringLiteral("1234"));
    r.SetNomeEscola(QStringLiteral("ESCOLA \"SÃO JOSÉ\""));
    r.SetCargaHoraria(QStringLiteral("40"));
    r.SetIdTipoCategoria(QStringLiteral("2"));
    r.SetTipoCategoria(QStringLiteral("Magistério"));
    r.SetIdCategoria(QStringLiteral("21"));
    r.SetCategoria(QStringLiteral("Professor"));
    r.idSituacao = QStringLiteral("1");
    r.situacao = QStringLiteral("Efetivo");
    r.SetVencimentoBase(M("1234,5"));
    r.SetVencimentoFUNDEB60(M("1000,0001"));
    r.SetVencimentoFUNDEB40(M("0"));
    r.SetVencimentoOutros(M("-2,25"));
    r.SetVencimentoTotal(M("997,7501"));
    const QString linha = r.LinhaTexto();
    EXPECT_EQ(linha, QStringLiteral("I;7;03;52998224725;\"JOÃO DA CONCEIÇÃO; FILHO\";00001234;ESCOLA \"SÃO JOSÉ\";40;2;"
                                    "Magistério;21;Professor;1;Efetivo;1234,5;1000,0001;0;-2,25;997,7501"));

    // Splitting must undo the quoting, so the semicolon inside the name does not produce a
    // twentieth field.
    const QStringList campos = SeparaCamposTexto(linha);
    ASSERT_EQ(campos.size(), 19);
    TRemuneracaoProfissional lido;
    // The leading "I" is dropped first, because LeCamposTexto expects the 18 fields that start
    // with the id.
    ASSERT_TRUE(lido.LeCamposTexto(campos.mid(1)));
    EXPECT_EQ(lido.LinhaTexto(), linha);
    EXPECT_EQ(lido.nome(), r.nome());
    EXPECT_EQ(lido.nomeEscola(), r.nomeEscola());
    EXPECT_EQ(lido.vencimentoOutros(), r.vencimentoOutros());

    // Seventeen fields, one short, so the read is refused.
    QStringList curto = campos.mid(1, 17);
    EXPECT_FALSE(lido.LeCamposTexto(curto));
    QStringList ruim = campos.mid(1);
    // Index 14, counted from the id, is the FUNDEB60 amount. A thousands separator makes the
    // amount unreadable and the read fails.
    ruim[14] = QStringLiteral("1.000,00");
    EXPECT_FALSE(lido.LeCamposTexto(ruim));
    // After both refusals the record still gives its earlier line.
    EXPECT_EQ(lido.LinhaTexto(), linha);
}

TEST(TRemuneracaoProfissional, ExportWritesCodePageLinesThatReadBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString arquivo = dir.filePath(QStringLiteral("remuneracoes.csv"));

    TControlListaRemuneracaoProfissional origem;
    const QStringList nomes = {QStringLiteral("MARIA JOSÉ"), QStringLiteral("ANTÔNIO ; CÂNDIDO"), QStringLiteral("ÇÃO")};
    // The index gives months 3, 4 and 5, so each record stands alone at position 0 of its month
    // list.
    for (int i = 0; i < nomes.size(); ++i) {
        auto r = Registro(QStringLiteral("%1").arg(i + 3), "1500,75", "900", "300,5", "300,25", "1500,75");
        r->SetId(i);
        r->SetNome(nomes[i]);
        r->SetNomeEscola(QStringLiteral("Escola Açaí"));
        r->SetIdEscola(QString::number(1000 + i));
        origem.Add(std::move(r));
    }

    // An existing file refuses fwaAbort and writes nothing.
    { QFile f(arquivo); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); f.write("x\r\n"); }
    EXPECT_FALSE(origem.GetItem(3, 0)->ExportaParaArquivo(arquivo, TFileExistWriteAction::fwaAbort, false));
    // The three bytes are the "x", the carriage return and the line feed written above.
    EXPECT_EQ(QFileInfo(arquivo).size(), 3);

    // Rewriting replaces the old content, and the last argument asks for the title line. The two
    // appends pass false, so the title appears once.
    ASSERT_TRUE(origem.GetItem(3, 0)->ExportaParaArquivo(arquivo, TFileExistWriteAction::fwaRewrite, true));
    ASSERT_TRUE(origem.GetItem(4, 0)->ExportaParaArquivo(arquivo, TFileExistWriteAction::fwaAppend, false));
    ASSERT_TRUE(origem.GetItem(5, 0)->ExportaParaArquivo(arquivo, TFileExistWriteAction::fwaAppend, false));

    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Accented letters take one byte each, such as E7 for ç and C9 for É, where UTF-8 would take
    // two. The empty field between the month and the name is the CPF, which was not set.
    EXPECT_TRUE(bytes.startsWith("T;Remunera\xe7\xe3o dos Profissionais de Educa\xe7\xe3o\r\nI;0;3;;MARIA JOS\xc9;"));
    // One title and three records, with the last line ended as well.
    EXPECT_EQ(bytes.count("\r\n"), 4);

    QStringList linhas;
    ASSERT_TRUE(LeLinhasTexto(arquivo, linhas));
    ASSERT_EQ(linhas.size(), 4);
    TControlListaRemuneracaoProfissional destino;
    // Skips the title line, which starts with "T" and holds no record.
    for (const QString &linha : linhas.mid(1)) {
        const QStringList campos = SeparaCamposTexto(linha);
        ASSERT_EQ(campos.value(0), QStringLiteral("I"));
        auto r = std::make_unique<TRemuneracaoProfissional>();
        ASSERT_TRUE(r->LeCamposTexto(campos.mid(1)));
        // The month read from the text decides which list receives the record.
        destino.Add(std::move(r));
    }
    for (int mes = 3; mes <= 5; ++mes) {
        ASSERT_EQ(destino.GetItemList(mes)->Count(), 1);
        EXPECT_EQ(destino.GetItem(mes, 0)->LinhaTexto(), origem.GetItem(mes, 0)->LinhaTexto());
    }
    EXPECT_EQ(destino.GetItem(4, 0)->nome(), QStringLiteral("ANTÔNIO ; CÂNDIDO"));
    EXPECT_EQ(destino.GetTotalGeral(), origem.GetTotalGeral());
    // Three records of 300,5 each.
    EXPECT_EQ(destino.GetTotalVencimento40(), M("901,5"));
}
