/*
 * Exercises the institution node and the list that shows institutions, first apart and then inside
 * a TArvore. The tree takes ownership of an inserted institution, while a TListaInstituicao keeps
 * pointers to it, so the same object can sit in the tree and in one or more lists. The later tests
 * build both through TListaNaArvore, free institutions by several routes and read the list
 * afterwards, which must have dropped the freed entries by itself. The last test turns the order
 * round: the lists let go first, and the tree is freed after them.
 */
#include "model/cInstituicao.h"

#include "common/Tipos.h"
#include "model/cArquivoTexto.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "support/declaracao/ArvoreTeste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

TEST(TInstituicao, NewCopyAndLine)
{
    TInstituicao a;
    EXPECT_EQ(a.Tipo(), TTipoNodo::tnInstituicao);
    EXPECT_EQ(a.Cod_Inst, 0);
    EXPECT_TRUE(a.Idn_Dire_Indi.isEmpty());
    EXPECT_EQ(a.Num_Nive(), -1);

    a.SetNom_Inst(QStringLiteral("Autarquia; Ensino"));
    a.Cod_Inst = 3;
    a.Num_Cnpj = QStringLiteral("11222333000181");
    a.Nom_Resp = QStringLiteral("José");
    a.Num_Tele = QStringLiteral("3133334444");
    a.Des_Emai = QStringLiteral("a@b.br");
    a.Idn_Dire_Indi = QStringLiteral("I");
    TInstituicao b;
    a.CopyTo(&b);
    EXPECT_EQ(b.Nom_Inst(), a.Nom_Inst());
    EXPECT_EQ(b.Cod_Inst, 3);
    EXPECT_EQ(b.Des_Emai, a.Des_Emai);
    EXPECT_EQ(b.Idn_Dire_Indi, QStringLiteral("I"));
    // A null partner is accepted in both directions and changes nothing: the next check still
    // finds the copied values in b.
    a.CopyTo(nullptr);
    b.CopyFrom(nullptr);
    // The name holds the field separator, so it alone is quoted; the order is the letter I, the
    // code, the CNPJ and the name.
    EXPECT_EQ(b.LinhaTexto(), QStringLiteral("I;3;11222333000181;\"Autarquia; Ensino\""));
}

TEST(TInstituicao, ExportInTheTreeWithAndWithoutTitle)
{
    TMetadadosPastaMemoria loja;
    // This folder is stored under kind "I", so inserting an institution brings a copy of it in as
    // the institution's child.
    loja.AdicionaPasta(ArvoreTeste::Pasta("I", 1, 3, 10, "E", QStringLiteral("Receitas da Instituição"), "R"));
    TArvore arvore;
    arvore.SetMetadados(&loja);
    // Set before InicializaPastas, which decides from this flag whether the tnAdmIndireta parent
    // node exists.
    arvore.ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
    arvore.Inicializa(2020, 1, QStringLiteral("M"));
    arvore.InicializaPastas();
    auto nova = std::make_unique<TInstituicao>();
    // The raw pointer is taken first because std::move below empties nova; the tree keeps the same
    // object, not a copy.
    TInstituicao *inst = nova.get();
    inst->SetNom_Inst(QStringLiteral("Fundação Educacional"));
    inst->Cod_Inst = 3;
    inst->Num_Cnpj = QStringLiteral("11222333000181");
    inst->SetNum_Nive(2);
    const int i = arvore.InsereInstituicao(std::move(nova));
    ASSERT_GT(i, 0);
    EXPECT_EQ(arvore.GetNodo(i), inst);
    EXPECT_EQ(arvore.GetPaiOf(i)->Tipo(), TTipoNodo::tnAdmIndireta);
    // The folder stands right after its institution, and its path starts at "Dados Gerais".
    EXPECT_EQ(CaminhoNodo(*arvore.GetNodo(i + 1)),
              (QStringList{QStringLiteral("Dados Gerais"), QStringLiteral("Administração Indireta"),
                           QStringLiteral("Fundação Educacional"), QStringLiteral("Receitas da Instituição")}));

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("x.csv"));
    // The file does not exist yet, so append creates it. The calls write one line without title,
    // then a title and a line, then nothing because fwaAbort refuses an existing file: three lines
    // in all.
    ASSERT_TRUE(inst->ExportaParaArquivo(arquivo, TFileExistWriteAction::fwaAppend, false));
    ASSERT_TRUE(inst->ExportaParaArquivo(arquivo, TFileExistWriteAction::fwaAppend, true));
    EXPECT_FALSE(inst->ExportaParaArquivo(arquivo, TFileExistWriteAction::fwaAbort, true));
    QStringList linhas;
    ASSERT_TRUE(LeLinhasTexto(arquivo, linhas));
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("I;3;11222333000181;Fundação Educacional"),
                                   QStringLiteral("T;Dados Gerais \\ Administração Indireta \\ Fundação Educacional"),
                                   QStringLiteral("I;3;11222333000181;Fundação Educacional")}));
}

TEST(TListaInstituicao, IndexListLookupsAndGridRows)
{
    // These nodes live on the stack, so the list must never delete them; Limpa(false) below
    // empties it and a is read afterwards to prove it survived.
    TInstituicao a, b, c;
    a.SetNom_Inst(QStringLiteral("FUNDAÇÃO MUNICIPAL"));
    a.Num_Cnpj = QStringLiteral("1");
    b.SetNom_Inst(QStringLiteral("Autarquia"));
    b.Num_Cnpj = QStringLiteral("2");
    c.SetNom_Inst(QStringLiteral("Consórcio"));
    TListaInstituicao lista;
    int redesenhos = 0;
    lista.OnAtualizacao = [&] { ++redesenhos; };
    // An empty list still shows one blank row.
    EXPECT_EQ(lista.MostrarLista(), QStringList{QString()});
    EXPECT_EQ(lista.Adiciona(&a), 0);
    EXPECT_EQ(lista.Adiciona(&b), 1);
    EXPECT_EQ(lista.Insere(0, &c), 0);
    // An index past the end appends: with three entries in place, 99 becomes 3. The same node may
    // be listed twice.
    EXPECT_EQ(lista.Insere(99, &c), 3);
    EXPECT_EQ(redesenhos, 4);
    lista.Exclui(3);
    EXPECT_EQ(lista.MostrarLista(),
              (QStringList{QStringLiteral("Consórcio"), QStringLiteral("FUNDAÇÃO MUNICIPAL"), QStringLiteral("Autarquia")}));
    // The search ignores case, accented letters included, but needs the whole name, so the prefix
    // "Fundação" finds nothing.
    EXPECT_EQ(lista.IndexOfInstituicao(QStringLiteral("Fundação Municipal")), 1);
    EXPECT_EQ(lista.IndexOfInstituicao(QStringLiteral("Fundação")), -1);
    EXPECT_EQ(lista.IndexOfCNPJ(QStringLiteral("2")), 2);
    EXPECT_EQ(lista.IndexOfCNPJ(QStringLiteral("3")), -1);
    EXPECT_EQ(lista.GetInstituicao(5), nullptr);
    lista.Limpa(false);
    EXPECT_EQ(lista.Count(), 0);
    EXPECT_EQ(a.Nom_Inst(), QStringLiteral("FUNDAÇÃO MUNICIPAL"));
}

namespace {

// A tree with the indirect administration, two institutions with their
// folders, and the frame's list of them.
struct TListaNaArvore {
    // Members are destroyed in reverse order: the list goes before the tree, and the tree before
    // the metadata it points to.
    TMetadadosPastaMemoria loja;
    std::unique_ptr<TArvore> arvore = std::make_unique<TArvore>();
    TListaInstituicao lista;
    int redesenhos = 0;

    TListaNaArvore()
    {
        loja.AdicionaPasta(ArvoreTeste::Pasta("I", 1, 3, 10, "E", QStringLiteral("Receitas da Instituição"), "R"));
        arvore->SetMetadados(&loja);
        arvore->ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
        arvore->Inicializa(2020, 1, QStringLiteral("M"));
        arvore->InicializaPastas();
        for (const char *nome : {"Fundação", "Autarquia"}) {
            auto inst = std::make_unique<TInstituicao>();
            inst->SetNom_Inst(QString::fromUtf8(nome));
            inst->SetNum_Nive(2);
            // The list gets its pointer before the move, since inst is null afterwards.
            lista.Adiciona(inst.get());
            arvore->InsereInstituicao(std::move(inst));
        }
        // Attached after the two additions, so redesenhos counts only what the tested action
        // causes.
        lista.OnAtualizacao = [this] {
            ++redesenhos;
            lista.MostrarLista();  // the frame reads the names as the list changes
        };
    }
};

}  // namespace

TEST(TListaInstituicao, FollowsTheTreeWhenItFreesTheInstitutions)
{
    // Each action frees institutions by another route; restam is how many entries the list must
    // keep.
    const struct {
        const char *caso;
        std::function<void(TListaNaArvore &)> acao;
        int restam;
    } casos[] = {
        {"indirect administration deleted",
         [](TListaNaArvore &t) {
             t.arvore->ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = false;
             t.arvore->InicializaPastas();
             // A failed ASSERT returns from the lambda only, so the checks in the loop below still
             // run.
             ASSERT_EQ(t.arvore->GetNodo(TTipoNodo::tnAdmIndireta), nullptr);
         },
         0},
        {"rebuild", [](TListaNaArvore &t) { t.arvore->InicializaPastas(); }, 0},
        {"institutions deleted", [](TListaNaArvore &t) { t.arvore->ExcluiInstituicoes(false); }, 0},
        {"new tree", [](TListaNaArvore &t) { t.arvore->Inicializa(2020, 2, QStringLiteral("M")); }, 0},
        {"tree freed", [](TListaNaArvore &t) { t.arvore.reset(); }, 0},
        {"one node deleted",
         [](TListaNaArvore &t) { t.arvore->Exclui(t.arvore->GetIndexOfNodo(t.lista.GetInstituicao(0))); }, 1},
    };
    for (const auto &c : casos) {
        // Every case gets a fresh fixture, because the actions destroy parts of it.
        TListaNaArvore t;
        ASSERT_EQ(t.lista.Count(), 2) << c.caso;
        c.acao(t);
        // Reads every entry's name: a freed node shows under AddressSanitizer.
        EXPECT_EQ(t.lista.IndexOfInstituicao(QStringLiteral("Fundação")), -1) << c.caso;
        ASSERT_EQ(t.lista.Count(), c.restam) << c.caso;
        EXPECT_GT(t.redesenhos, 0) << c.caso;
        // The case that frees the tree ends in this branch, so the null t.arvore is not used.
        if (c.restam == 0) {
            EXPECT_EQ(t.lista.MostrarLista(), QStringList{QString()}) << c.caso;
        } else {
            EXPECT_EQ(t.lista.GetInstituicao(0)->Nom_Inst(), QStringLiteral("Autarquia")) << c.caso;
            EXPECT_GT(t.arvore->GetIndexOfNodo(t.lista.GetInstituicao(0)), 0) << c.caso;
        }
    }
}

TEST(TListaInstituicao, AListGoneBeforeTheTreeOrTakenOutOfItLeavesNoTrace)
{
    TListaNaArvore t;
    {
        TListaInstituicao outra;
        // One node now sits in two lists, and twice in this one. Removing one entry must keep the
        // link to the tree alive for the other, and emptying t.lista must not touch outra.
        outra.Adiciona(t.lista.GetInstituicao(1));
        outra.Adiciona(t.lista.GetInstituicao(1));
        outra.Exclui(0);  // still shown once
        t.lista.Exclui(0);
        t.lista.Limpa(false);
        EXPECT_EQ(outra.Count(), 1);
    }
    // Both lists are gone or empty: freeing the nodes reaches neither.
    t.arvore.reset();
    EXPECT_EQ(t.lista.Count(), 0);
}
