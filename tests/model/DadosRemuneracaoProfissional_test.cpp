/*
 * Checks the staff-pay dialog data and the monthly lists it feeds. Typed text is held as text,
 * verified field by field, then copied to a record by ParaRegistro and read back by DeRegistro.
 * Records live in one list per month inside a control object; free functions number them, copy the
 * previous month, search by name or CPF and add up totals. ParaRegistro is meant for data that
 * Verifica has accepted, the order used here.
 */
#include "model/DadosRemuneracaoProfissional.h"

#include "model/cRemuneracaoProfissional.h"

#include <gtest/gtest.h>

namespace {

// A dialog that passes every check.
void Valido(TDadosRemuneracaoProfissional &d)
{
    // The month is set first but is not among the fields the checks below spoil.
    d.SetMes(QStringLiteral("03"));
    d.SetCPF(QStringLiteral("52998224725"));
    d.SetNome(QStringLiteral("joão da silva"));
    d.SetEscolaCenso({QStringLiteral("31000001"), QStringLiteral("Escola A")});
    d.SetCargaHoraria(QStringLiteral("40"));
    d.SetTipoCategoria({QStringLiteral("1"), QStringLiteral("Magistério")});
    d.SetCategoria({QStringLiteral("11"), QStringLiteral("Professor")});
    d.SetSituacao({QStringLiteral("1"), QStringLiteral("Efetivo")});
    // The dot groups thousands and the comma marks decimals, so this is 2500.
    d.SetVencimento(QStringLiteral("2.500,00"));
    // The three sources of pay add up to the total: 1500 + 0 + 1000,5 = 2500,5.
    d.SetFUNDEB60(QStringLiteral("1500"));
    d.SetFUNDEB40(QStringLiteral("0"));
    d.SetOutrosRecursos(QStringLiteral("1000,5"));
}

// Makes a record for March with just the fields the list functions read. The caller owns it until
// it is moved into a list.
std::unique_ptr<TRemuneracaoProfissional> Registro(int id, const char *cpf, const char *nome, const char *total = "1")
{
    auto r = std::make_unique<TRemuneracaoProfissional>();
    r->SetId(id);
    r->SetMes(QStringLiteral("3"));
    r->SetCpf(QString::fromLatin1(cpf));
    r->SetNome(QString::fromUtf8(nome));
    // The result of Le is dereferenced unchecked, so the text passed in has to be a readable
    // amount.
    r->SetVencimentoTotal(*TMoeda::Le(QString::fromLatin1(total)));
    return r;
}

} // namespace

TEST(TDadosRemuneracaoProfissional, ChecksOnOkInOrder)
{
    using C = TCampoRemuneracao;
    // Each row spoils a valid dialog and names the message and the field expected. A blank field
    // and a zero amount have different messages. A zero in one source of pay is allowed; only when
    // all three are zero, as in the last row, is the total at fault.
    const struct {
        std::function<void(TDadosRemuneracaoProfissional &)> muda;
        const char *mensagem;
        C campo;
    } casos[] = {
        {[](auto &d) { d.SetCPF(QString()); }, "Preencha o campo \"CPF do profissional\".", C::CPF},
        {[](auto &d) { d.SetCPF(QStringLiteral("529")); }, "CPF inválido.", C::CPF},
        {[](auto &d) { d.SetCPF(QStringLiteral("529        ")); }, "CPF inválido.", C::CPF},
        {[](auto &d) { d.SetCPF(QStringLiteral("52998224724")); }, "CPF inválido.", C::CPF},
        // filled with zeros, the gap would make the valid 52998220738
        {[](auto &d) { d.SetCPF(QStringLiteral("529982 0738")); }, "CPF inválido.", C::CPF},
        {[](auto &d) { d.SetCPF(QStringLiteral("           ")); }, "Preencha o campo \"CPF do profissional\".", C::CPF},
        {[](auto &d) { d.SetNome(QStringLiteral("  ")); }, "Preencha o campo \"Nome do profissional\".", C::Nome},
        // a name that would split the file's staff-pay line
        {[](auto &d) { d.SetNome(QStringLiteral("Ana; 12345678909")); },
         "O nome do profissional não pode conter ponto e vírgula (;) nem quebra de linha.", C::Nome},
        {[](auto &d) { d.SetNome(QStringLiteral("Ana\nSouza")); },
         "O nome do profissional não pode conter ponto e vírgula (;) nem quebra de linha.", C::Nome},
        {[](auto &d) { d.SetNome(QStringLiteral("Ana\r")); },
         "O nome do profissional não pode conter ponto e vírgula (;) nem quebra de linha.", C::Nome},
        {[](auto &d) { d.SetEscolaCenso({}); }, "Preencha o campo \"Local de exercício\".", C::EscolaCenso},
        {[](auto &d) { d.SetCargaHoraria(QString()); }, "Preencha o campo \"Carga horária\".", C::CargaHoraria},
        {[](auto &d) { d.SetCargaHoraria(QStringLiteral("0")); }, "Valor informado deve ser maior que zero.", C::CargaHoraria},
        {[](auto &d) { d.SetCargaHoraria(QStringLiteral("61")); }, "Carga Horária inválida. Informe a carga horária semanal", C::CargaHoraria},
        {[](auto &d) { d.SetTipoCategoria({}); }, "Preencha o campo \"Tipo de Categoria\".", C::TipoCategoria},
        {[](auto &d) { d.SetCategoria({}); }, "Preencha o campo \"Categoria profissional\".", C::Categoria},
        {[](auto &d) { d.SetSituacao({}); }, "Preencha o campo \"Situação profissional\".", C::Situacao},
        {[](auto &d) { d.SetVencimento(QString()); }, "Preencha o campo \"Salário ou vencimento básico\".", C::Vencimento},
        {[](auto &d) { d.SetVencimento(QStringLiteral("0")); }, "Valor informado deve ser maior que zero.", C::Vencimento},
        {[](auto &d) { d.SetFUNDEB60(QString()); }, "Preencha o campo \"Mínimo de 60% do FUNDEB\".", C::FUNDEB60},
        {[](auto &d) { d.SetFUNDEB40(QString()); }, "Preencha o campo \"Máximo de 40% do FUNDEB\".", C::FUNDEB40},
        {[](auto &d) { d.SetOutrosRecursos(QString()); }, "Preencha o campo \"Outras receitas\".", C::OutrosRecursos},
        {[](auto &d) { d.SetFUNDEB60(QStringLiteral("0")); d.SetOutrosRecursos(QStringLiteral("0")); },
         "Valor informado deve ser maior que zero.", C::Total},
    };
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        TDadosRemuneracaoProfissional d;
        // Filled before the row's change, so that the change is the only fault Verifica can meet.
        Valido(d);
        casos[i].muda(d);
        const auto falha = d.Verifica();
        // ASSERT stops here, because the next lines read through the optional.
        ASSERT_TRUE(falha.has_value()) << i;
        EXPECT_EQ(falha->Mensagem, QString::fromUtf8(casos[i].mensagem)) << i;
        EXPECT_EQ(falha->Campo, int(casos[i].campo)) << i;
    }

    TDadosRemuneracaoProfissional d;
    Valido(d);
    // The highest weekly load accepted; 61 is refused in the table above.
    d.SetCargaHoraria(QStringLiteral("60"));
    // A typed total does not last: Verifica works it out again from the three sources, and 2500,5
    // replaces the 1.
    d.SetTotal(QStringLiteral("1"));
    EXPECT_FALSE(d.Verifica().has_value());
    EXPECT_EQ(d.Total(), QStringLiteral("2500,5"));
    // The setter turns the name to capitals, accented letters included.
    EXPECT_EQ(d.Nome(), QStringLiteral("JOÃO DA SILVA"));

    TRemuneracaoProfissional r;
    d.ParaRegistro(r);
    EXPECT_EQ(r.cpf(), QStringLiteral("52998224725"));
    // For the school the record keeps the key, while category and situation keep the text.
    EXPECT_EQ(r.idEscola(), QStringLiteral("31000001"));
    EXPECT_EQ(r.categoria(), QStringLiteral("Professor"));
    EXPECT_EQ(r.situacao, QStringLiteral("Efetivo"));
    EXPECT_EQ(r.vencimentoBase(), TMoeda::DeInteiro(2500));
    EXPECT_EQ(r.vencimentoTotal(), *TMoeda::Le(u"2500,5"));

    // The way back must give data that passes the checks again, or a saved record could not be
    // edited and confirmed.
    TDadosRemuneracaoProfissional volta;
    volta.DeRegistro(r);
    EXPECT_EQ(volta.EscolaCenso().Chave, QStringLiteral("31000001"));
    EXPECT_EQ(volta.CargaHoraria(), QStringLiteral("60"));
    EXPECT_EQ(volta.OutrosRecursos(), QStringLiteral("1000,5"));
    EXPECT_FALSE(volta.Verifica().has_value());
}

TEST(TDadosRemuneracaoProfissional, NumbersCopiesAndSearches)
{
    TControlListaRemuneracaoProfissional controle;
    TListaRemuneracaoProfissional &marco = *controle.GetItemList(3);
    TListaRemuneracaoProfissional &abril = *controle.GetItemList(4);
    // An empty list starts at 0.
    EXPECT_EQ(ProximoIdRemuneracao(marco), 0);
    marco.Add(Registro(5, "52998224725", "JOAO DA SILVA", "10"));
    marco.Add(Registro(1, "11144477735", "MARIA SOUZA", "20"));
    // Highest id plus one, 5 + 1, although the record with 5 is not the last in the list.
    EXPECT_EQ(ProximoIdRemuneracao(marco), 6);
    marco.Add(Registro(6, "12345678909", "ANA SILVEIRA", "30"));

    // Two records that the copy has to replace, not add to.
    abril.Add(Registro(0, "1", "X"));
    abril.Add(Registro(1, "2", "Y"));
    // April ends with March's three records in the same order. Their ids are given anew as 1, 2, 3
    // instead of March's 5, 1, 6, and the month becomes the text passed in.
    CopiaMesAnterior(abril, QStringLiteral("04"));
    ASSERT_EQ(abril.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(abril.GetItem(i)->id(), i + 1);
        EXPECT_EQ(abril.GetItem(i)->mes(), QStringLiteral("04"));
        EXPECT_EQ(abril.GetItem(i)->cpf(), marco.GetItem(i)->cpf());
    }
    EXPECT_EQ(abril.totalGeral(), marco.totalGeral());
    CopiaMesAnterior(*controle.GetItemList(1), QStringLiteral("01"));  // January has none before it
    EXPECT_EQ(controle.GetItemList(1)->Count(), 0);

    // The search ignores case and matches any part of the name; the result is the list index, not
    // the id.
    EXPECT_EQ(LocalizaItemNom(marco, QStringLiteral("silva"), 0), 0);
    // Outer spaces are trimmed. Index 1 does not match, so ANA SILVEIRA at 2 is found; from 0 it
    // would be JOAO DA SILVA.
    EXPECT_EQ(LocalizaItemNom(marco, QStringLiteral(" silv "), 1), 2);  // from index 1 on
    EXPECT_EQ(LocalizaItemNom(marco, QStringLiteral("souza"), 2), 1);   // wraps to the top
    EXPECT_EQ(LocalizaItemNom(marco, QStringLiteral("pereira"), 0), -1);
    // A blank search finds nothing, rather than matching every name.
    EXPECT_EQ(LocalizaItemNom(marco, QStringLiteral("  "), 0), -1);

    // Typed digits at their mask positions; blanks where nothing was typed.
    EXPECT_EQ(LocalizaItemCod(marco, QStringLiteral("529"), 0), 0);
    // Three blanks, then 444 at positions 3 to 5, fit 11144477735. Without the blanks, as in the
    // next check, 444 would have to begin the number, and none does.
    EXPECT_EQ(LocalizaItemCod(marco, QStringLiteral("   444"), 0), 1);
    EXPECT_EQ(LocalizaItemCod(marco, QStringLiteral("444"), 0), -1);
    EXPECT_EQ(LocalizaItemCod(marco, QStringLiteral("12345678909"), 0), 2);
    // With no digit typed there is nothing to compare, so blanks do not match the first record.
    EXPECT_EQ(LocalizaItemCod(marco, QStringLiteral("   "), 0), -1);
    EXPECT_EQ(LocalizaItemCod(marco, QString(), 0), -1);
}

TEST(TDadosRemuneracaoProfissional, TotalRowsOfTheGrid)
{
    TControlListaRemuneracaoProfissional controle;
    // The control files a record by its own month, here March as set by Registro.
    controle.Add(Registro(0, "1", "A", "10"));
    auto fev = Registro(0, "2", "B", "2,5");
    // Has to be set before Add, which picks the list by month; 02 and 3 are both accepted forms.
    fev->SetMes(QStringLiteral("02"));
    fev->SetVencimentoFUNDEB40(*TMoeda::Le(u"1,5"));
    controle.Add(std::move(fev));
    // January: nothing before it, the last row equals the month.
    const TTotaisRemuneracao antesJaneiro = TotaisAteMesAnterior(controle, 1);
    EXPECT_EQ(antesJaneiro, TTotaisRemuneracao{});
    EXPECT_EQ(TotaisMes(*controle.GetItemList(1)).Geral, TMoeda());
    // Sums January and February: 0 + 2,5 in all, with 1,5 in the 40% column.
    const TTotaisRemuneracao antesMarco = TotaisAteMesAnterior(controle, 3);
    const TTotaisRemuneracao marco = TotaisMes(*controle.GetItemList(3));
    EXPECT_EQ(antesMarco.Geral, *TMoeda::Le(u"2,5"));
    EXPECT_EQ(antesMarco.Vencimento40, *TMoeda::Le(u"1,5"));
    EXPECT_EQ(marco.Geral, TMoeda::DeInteiro(10));
    // The grid's last row is the earlier months plus the month itself: 2,5 + 10 = 12,5.
    EXPECT_EQ((antesMarco + marco).Geral, *TMoeda::Le(u"12,5"));
}
