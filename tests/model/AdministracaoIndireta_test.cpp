/*
 * Checks how the data typed for an institution becomes a node of the tree and an entry of the
 * institution list. The dialog data is verified alone first; then adding, changing and deleting
 * run against a real TArvore whose folders come from a store in memory. Tree and list point to the
 * same TInstituicao objects, so the tests compare both after a step. The store and the
 * configuration are set before Inicializa and InicializaPastas build the nodes.
 */
#include "model/AdministracaoIndireta.h"

#include "model/cArvore.h"
#include "model/cInstituicao.h"
#include "model/cMetadadosPasta.h"
#include "support/declaracao/ArvoreTeste.h"

#include <gtest/gtest.h>

namespace {

// The default CNPJ has correct check digits, so a test that varies only the name meets no other
// refusal. The mixed-case e-mail shows that the setter stores lower case.
void Preenche(TDadosInstituicao &d, const QString &nome, const QString &cnpj = QStringLiteral("11222333000181"))
{
    d.SetNome(nome);
    d.SetCNPJ(cnpj);
    d.SetResponsavel(QStringLiteral("Maria"));
    d.SetTelefone(QStringLiteral("3133334444"));
    d.SetEmail(QStringLiteral("Maria@Inst.br"));
}

} // namespace

TEST(TDadosInstituicao, DialogChecksInOrder)
{
    // The first row leaves both fields blank and expects the name's message, so the name is
    // checked before the CNPJ. Spaces count as empty. 11222333000182 is wrong only in its last
    // digit, which works out to 1.
    const struct { const char *nome, *cnpj, *mensagem; TCampoInstituicao campo; } casos[] = {
        {"  ", "", "Preencha o campo \"Nome\".", TCampoInstituicao::Nome},
        {"Autarquia", " ", "Preencha o campo \"CNPJ\".", TCampoInstituicao::CNPJ},
        {"Autarquia", "11111111111111", "CNPJ inválido.", TCampoInstituicao::CNPJ},
        {"Autarquia", "11222333000182", "CNPJ inválido.", TCampoInstituicao::CNPJ},
    };
    for (const auto &c : casos) {
        TDadosInstituicao d;
        d.SetNome(QString::fromUtf8(c.nome));
        d.SetCNPJ(QString::fromUtf8(c.cnpj));
        const auto falha = d.Verifica();
        ASSERT_TRUE(falha.has_value()) << c.nome << c.cnpj;
        EXPECT_EQ(falha->Mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(falha->Campo, int(c.campo));
    }
    TDadosInstituicao d;
    Preenche(d, QStringLiteral("Autarquia"));
    EXPECT_FALSE(d.Verifica().has_value());
    EXPECT_EQ(d.Email(), QStringLiteral("maria@inst.br"));
}

TEST(TDadosInstituicao, CodesAndDuplicateNames)
{
    TListaInstituicao lista;
    // Numbering starts at 2 even with an empty list.
    EXPECT_EQ(ProximoCodigoInstituicao(lista), 2);
    TInstituicao a, b, c;
    a.Cod_Inst = 2;
    b.Cod_Inst = 5;
    c.Cod_Inst = 3;
    a.SetNom_Inst(QStringLiteral("FUNDAÇÃO"));
    lista.Adiciona(&a);
    lista.Adiciona(&b);
    lista.Adiciona(&c);
    // Highest code plus one, 5 + 1, whatever the order in the list; the unused 4 is not filled.
    EXPECT_EQ(ProximoCodigoInstituicao(lista), 6);
    EXPECT_TRUE(NomeInstituicaoDuplicado(lista, QStringLiteral("Fundação")));
    // The last argument is the list index left out of the search.
    EXPECT_FALSE(NomeInstituicaoDuplicado(lista, QStringLiteral("Fundação"), 0));  // its own name again
    EXPECT_FALSE(NomeInstituicaoDuplicado(lista, QStringLiteral("Outra")));
}

TEST(TDadosInstituicao, AddChangeAndDeleteInTheTree)
{
    TMetadadosPastaMemoria loja;
    loja.AdicionaPasta(ArvoreTeste::Pasta("I", 1, 3, 10, "E", QStringLiteral("Despesas da Instituição")));
    loja.AdicionaPasta(ArvoreTeste::Pasta("I", 2, 3, 11, "E", QStringLiteral("Receitas da Instituição"), "R"));
    TArvore arvore;
    arvore.SetMetadados(&loja);
    arvore.ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
    arvore.Inicializa(2020, 1, QStringLiteral("M"));
    arvore.InicializaPastas();
    // Base for the counts below: an institution adds its own node and one for each of the two
    // folders, so 3.
    const int nos = arvore.Count();
    TListaInstituicao lista;

    TDadosInstituicao d;
    Preenche(d, QStringLiteral("Fundação"));
    TInstituicao *f = AdicionaInstituicao(arvore, lista, d);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(arvore.DataChanged());
    EXPECT_EQ(f->Cod_Inst, 2);
    EXPECT_EQ(f->Idn_Dire_Indi, QStringLiteral("I"));
    EXPECT_EQ(f->Num_Cnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(arvore.Count(), nos + 3);
    Preenche(d, QStringLiteral("FUNDAÇÃO"));
    // A name that differs only in case is refused with nullptr, and the tree stays as it was.
    EXPECT_EQ(AdicionaInstituicao(arvore, lista, d), nullptr);
    EXPECT_EQ(arvore.Count(), nos + 3);
    Preenche(d, QStringLiteral("Autarquia"));
    TInstituicao *a = AdicionaInstituicao(arvore, lista, d);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Cod_Inst, 3);
    EXPECT_LT(arvore.GetIndexOfNodo(f), arvore.GetIndexOfNodo(a));

    // Index 1 is Autarquia, and the name asked for belongs to index 0.
    Preenche(d, QStringLiteral("Fundação"));
    EXPECT_FALSE(AlteraInstituicao(arvore, lista, 1, d));
    Preenche(d, QStringLiteral("Autarquia Municipal"));
    d.SetResponsavel(QStringLiteral("João"));
    EXPECT_TRUE(AlteraInstituicao(arvore, lista, 1, d));
    EXPECT_EQ(a->Texto(), QStringLiteral("Autarquia Municipal"));
    EXPECT_EQ(a->Nom_Resp, QStringLiteral("João"));
    EXPECT_EQ(lista.MostrarLista(), (QStringList{QStringLiteral("Fundação"), QStringLiteral("Autarquia Municipal")}));

    EXPECT_FALSE(ExcluiInstituicao(arvore, lista, arvore.GetNodo(TTipoNodo::tnAdmIndireta)));
    ASSERT_TRUE(ExcluiInstituicao(arvore, lista, f));
    EXPECT_EQ(lista.Count(), 1);
    // Again 3 above the base: the deleted institution took its folders along, and the remaining
    // one is still followed by its own first folder.
    EXPECT_EQ(arvore.Count(), nos + 3);
    EXPECT_EQ(arvore.GetNodo(arvore.GetIndexOfNodo(a) + 1)->Texto(), QStringLiteral("Despesas da Instituição"));
}

TEST(TDadosInstituicao, DeletingKeepsTheListInStepWithTheTreeWhenNamesDifferOnlyInCase)
{
    TMetadadosPastaMemoria loja;
    loja.AdicionaPasta(ArvoreTeste::Pasta("I", 1, 3, 10, "E", QStringLiteral("Despesas da Instituição")));
    TArvore arvore;
    arvore.SetMetadados(&loja);
    arvore.ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
    arvore.Inicializa(2020, 1, QStringLiteral("M"));
    arvore.InicializaPastas();
    TListaInstituicao lista;
    // A declaration file may bring two names that differ only in letter case.
    TInstituicao *instituicoes[2] = {};
    const QString nomes[2] = {QStringLiteral("Escola"), QStringLiteral("ESCOLA")};
    for (int i = 0; i < 2; ++i) {
        TDadosInstituicao d;
        Preenche(d, nomes[i]);
        // Built and inserted step by step, because AdicionaInstituicao would refuse the second
        // name as a duplicate.
        auto nova = NovaInstituicao(d, lista);
        // The plain pointer is taken before the move below, which leaves nova null.
        instituicoes[i] = nova.get();
        ASSERT_GE(arvore.InsereInstituicao(std::move(nova)), 0);
        lista.Adiciona(instituicoes[i]);
    }

    // The second of the pair is deleted: a search by name that ignores case would drop the first
    // entry and leave the list pointing to the institution removed from the tree.
    ASSERT_TRUE(ExcluiInstituicao(arvore, lista, instituicoes[1]));
    ASSERT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.GetInstituicao(0), instituicoes[0]);
    EXPECT_GE(arvore.GetIndexOfNodo(instituicoes[0]), 0);
    EXPECT_EQ(lista.MostrarLista(), QStringList{QStringLiteral("Escola")});
}
