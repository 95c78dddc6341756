#include "model/cVisaoPasta.h"

#include "common/Excecoes.h"
#include "model/cPasta.h"

#include <gtest/gtest.h>

namespace {
QStringList Codigos(const std::vector<TLineFigs> &f)
{
    QStringList r;
    for (const TLineFigs &l : f)
        r << l.Codigos();
    return r;
}

// Whether each row has a deeper row right after it.
std::vector<bool> Filhos(const std::vector<int> &niveis)
{
    std::vector<bool> f;
    for (std::size_t j = 0; j < niveis.size(); ++j)
        f.push_back(j + 1 < niveis.size() && niveis[j + 1] > niveis[j]);
    return f;
}

void Item(TPasta &p, const char *codigo, int nivel, const char *nome, const char *abrev = "")
{
    auto i = std::make_unique<TItem>();
    i->Cod_Item = p.Itens.Count() + 1;
    i->SetCod_Exib(QString::fromLatin1(codigo));
    i->Num_Nive = nivel;
    i->Nom_Item = QString::fromUtf8(nome);
    i->Nom_Abrv = QString::fromUtf8(abrev);
    p.Itens.Adiciona(std::move(i), nivel > 0);
}
}  // namespace

// "1" vertical, "2" vertical with branch, "3" corner, "4" horizontal,
// "5" circle with line down, "8" circle, "0" empty.
TEST(cVisaoPasta, LineFiguresOfSmallTrees)
{
    const struct {
        std::vector<int> niveis;
        int acumuladores;
        QStringList esperado;
    } casos[] = {
        {{0}, 0, {"8"}},
        {{0, 0}, 1, {"8", "8", "8"}},
        // a parent, two children, then a top row
        {{0, 1, 1, 0}, 0, {"5", "20", "30", "8"}},
        // grandchildren: the parent's line runs on past them to its last child
        {{0, 1, 2, 2, 1, 0}, 0, {"5", "25", "120", "130", "30", "8"}},
        // two top parents: each line stops at its own last child
        {{0, 1, 0, 1, 1}, 2, {"5", "30", "5", "20", "30", "8", "8"}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Codigos(CalculaFiguras(c.niveis, Filhos(c.niveis), c.acumuladores)), c.esperado)
            << c.esperado.join(u' ').toStdString();
}

TEST(cVisaoPasta, ADepthBeyondTheTableIsClampedNotWrittenPast)
{
    std::vector<int> niveis;
    for (int i = 0; i <= 20; ++i)
        niveis.push_back(i);
    const auto f = CalculaFiguras(niveis, Filhos(niveis), 0);
    ASSERT_EQ(f.size(), niveis.size());
    EXPECT_EQ(f[20].Count(), NiveisFiguras);
    EXPECT_EQ(f[14].Count(), NiveisFiguras);

    EXPECT_EQ(TLineFigs::FigOfValue(u'7'), TFigure::fiHorizCircVert);
    try {
        TLineFigs::FigOfValue(u'9');
        FAIL();
    } catch (const EErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("O valor \"9\" não é válido para o método TLineFigs.FigOfValue."));
    }
}

TEST(cVisaoPasta, SearchesWrapAroundFromTheItemAfterTheCursor)
{
    TPasta p;
    Item(p, "12000000000", 0, "Receitas Correntes");
    Item(p, "12100000000", 1, "Impostos");
    Item(p, "13000000000", 0, "Remuneração dos Profissionais do Magistério");
    Item(p, "12200000000", 1, "Taxas", "Taxas Municipais");
    // by code: from item 1 finds 1, from 2 finds 3, from 4 (past the end) wraps to 0
    EXPECT_EQ(LocalizaItemCod(p, QStringLiteral("12"), 1), 1);
    EXPECT_EQ(LocalizaItemCod(p, QStringLiteral("12"), 2), 3);
    EXPECT_EQ(LocalizaItemCod(p, QStringLiteral("12"), 4), 0);
    EXPECT_EQ(LocalizaItemCod(p, QStringLiteral("13"), 0), 2);
    // a digit run typed further in the mask must stand at that position
    EXPECT_EQ(LocalizaItemCod(p, QStringLiteral(" 2"), 0), 0);
    EXPECT_EQ(LocalizaItemCod(p, QStringLiteral(" 3"), 0), 2);
    EXPECT_EQ(LocalizaItemCod(p, QStringLiteral("  1"), 0), -1);
    EXPECT_EQ(LocalizaItemCod(p, QStringLiteral("9"), 0), -1);
    EXPECT_EQ(LocalizaItemCod(p, QStringLiteral("   "), 0), -1);
    // by name: accents and case aside, short name first
    EXPECT_EQ(LocalizaItemNom(p, QStringLiteral(" magistério "), 0), 2);
    EXPECT_EQ(LocalizaItemNom(p, QStringLiteral("municipais"), 0), 3);
    EXPECT_EQ(LocalizaItemNom(p, QStringLiteral("impostos"), 2), 1);
    EXPECT_EQ(LocalizaItemNom(p, QString(), 0), -1);
}

TEST(cVisaoPasta, NoticeChoice)
{
    TPasta p;
    Item(p, "31000000000", 0, "Remuneração dos Profissionais do Magistério");
    Item(p, "31100000000", 1, "Vencimentos");
    Item(p, "32000000000", 0, "Outros Profissionais de Educação");
    Item(p, "33000000000", 0, "Material");
    for (const char *classe : {"DE", "DO"}) {
        auto c = std::make_unique<TColuna>();
        c->Idn_Clas = QString::fromLatin1(classe);
        c->Cod_Colu = p.Colunas.Count() + 1;
        p.Colunas.Adiciona(std::move(c));
    }
    EXPECT_EQ(EscolheAvisoConta(p, 1, 0), TAvisoConta::Magisterio);
    EXPECT_EQ(EscolheAvisoConta(p, 2, 0), TAvisoConta::OutrosProfissionais);
    EXPECT_EQ(EscolheAvisoConta(p, 3, 0), TAvisoConta::Nenhum);
    // a budgeted column wins, even under a teaching-staff account
    EXPECT_EQ(EscolheAvisoConta(p, 1, 1), TAvisoConta::DespesaOrcada);
    EXPECT_EQ(TextoAvisoConta(p, TAvisoConta::DespesaOrcada), TPasta::AvisoDespesaOrcada);
    EXPECT_EQ(TextoAvisoConta(p, TAvisoConta::Magisterio), TPasta::AvisoMagisterio);
}
