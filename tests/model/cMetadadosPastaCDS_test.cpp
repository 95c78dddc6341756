/*
 * Checks folder metadata read from a store on disk against the same metadata loaded from the
 * source tables, then pins the store's filtering on a small store written to a temporary folder.
 * Every test opens its store through TLojaAberta, where the controller feeds the data module and
 * TMetadadosPastaCDS answers from that module. MontaArvore builds a full tree from either source,
 * and Descreve flattens it into text lines that can be compared one by one. TLojaPequena supplies
 * rows whose years, periods and folders differ just enough for a wrong filter or sort order to
 * show.
 */
#include "model/cMetadadosPastaCDS.h"

#include "store/ConstrutorMetadados.h"
#include "store/DataClassesCDS.h"
#include "table/FonteTabela.h"
#include "store/Metadados.h"
#include "table/TabelaDados.h"
#include "common/Tipos.h"
#include "model/cArvore.h"
#include "model/cPasta.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Both macros must be string literals, since they are joined to the text at compile time.
const QString DirLoja = QStringLiteral(ORVAK_PROGRAM_DIR "/Metadados_Mun_2020");
const QString DirFontes = QStringLiteral(ORVAK_SOURCE_DIR "/data/tabelas");

// The store controller, tested, with the data module bound to it.
struct TLojaAberta {
    explicit TLojaAberta(const QString &dir) : controle(dir)
    {
        controle.Testa(2020, 1, QStringLiteral("M"));
        dados.SetControleMetadados(&controle);
    }
    // The order of these members matters: the module points to the controller and the metadata
    // refers to the module, so each is built after, and destroyed before, what it uses.
    TControleMetadados controle;
    TdtmClassesCDS dados;
    TMetadadosPastaCDS metadados{dados};
};

// A tree of 2020 with the indirect administration and one institution,
// every folder's lists loaded.
std::unique_ptr<TArvore> MontaArvore(const IMetadadosPasta &m, TConfiguracaoSistema &config, int codMuni = 317130)
{
    auto a = std::make_unique<TArvore>();
    // The tree keeps plain pointers to the metadata and the configuration, so both must outlive
    // it.
    a->SetMetadados(&m);
    a->ConfiguracaoSistema = &config;
    a->ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
    a->ConfiguracaoDeclaracao().EnteFederado = std::make_unique<TEnteFederado>();
    a->ConfiguracaoDeclaracao().EnteFederado->Cod_UF = 31;
    // The municipality decides which rows are unlocked: in the small store 317130 unlocks the
    // first row of folder 1 and 350760 does not.
    a->ConfiguracaoDeclaracao().EnteFederado->Cod_Muni = codMuni;
    a->Inicializa(2020, 1, QStringLiteral("M"));
    a->InicializaPastas();
    auto inst = std::make_unique<TNodo>();
    // A plain TNodo with its type set is enough for the tree to hang the institution's folders
    // under it.
    inst->SetTipo(TTipoNodo::tnInstituicao);
    inst->SetTexto(QStringLiteral("Autarquia"));
    inst->SetNum_Nive(2);
    a->InsereInstituicao(std::move(inst));
    // Runs after the insertion so that the institution's folders are loaded too; GetPasta gives
    // null for nodes that are not folders.
    for (int i = 0; i < a->Count(); ++i)
        if (TPasta *p = a->GetPasta(i))
            p->CarregaListasPlanilha();
    return a;
}

// Every node, folder field, list entry and read-only row, one line each.
QStringList Descreve(const TArvore &a)
{
    QStringList r;
    for (int i = 0; i < a.Count(); ++i) {
        const TNodo *n = a.GetNodo(i);
        r << QStringLiteral("nodo %1 %2 %3").arg(int(n->Tipo())).arg(n->Num_Nive()).arg(n->Texto());
        const TPasta *p = a.GetPasta(i);
        // Other nodes contribute just their first line.
        if (!p)
            continue;
        r << QStringList{QString::number(p->Cod_Past), QString::number(p->Cod_Grup), p->Cod_Exib(), p->Cod_Subf,
                         p->Idn_Exib_Codi() ? "S" : "N", p->Nom_Past(), p->Nom_Abrv(), p->Idn_Desp_Rece,
                         p->Idn_Dire_Indi, p->Idn_Tipo_Past(), p->Idn_Clas(), QString::number(p->Num_Orde),
                         p->Des_Avis_Entr(), p->ExibeNomeItem() ? "nomes" : "-"}
                 .join(u'|');
        for (int k = 0; k < p->Itens.Count(); ++k) {
            const TItem *it = p->Itens.GetItem(k);
            // The three texts go in through one arg call, which replaces its markers in a single
            // pass, so a percent sign inside a name is not taken for a later marker.
            r << QStringLiteral("  item %1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(it->Cod_Item)
                     .arg(it->Cod_Exib_Extended())
                     .arg(it->Num_Orde)
                     .arg(it->Num_Nive)
                     .arg(it->Num_Help)
                     .arg(it->Cod_Item_Pai)
                     .arg(it->Nom_Item, it->Nom_Abrv, it->Des_Item)
              << QStringLiteral("    somente leitura %1").arg(p->LinhaSomenteLeitura(k) ? "sim" : "nao");
        }
        for (int k = 0; k < p->Colunas.Count(); ++k) {
            const TColuna *c = p->Colunas.GetColuna(k);
            r << QStringLiteral("  coluna %1|%2|%3").arg(c->Cod_Colu).arg(c->Nom_Colu, c->Idn_Clas);
        }
        for (int k = 0; k < p->Acumuladores.Count(); ++k) {
            const TAcumulador *ac = p->Acumuladores.GetAcumulador(k);
            r << QStringLiteral("  acumulador %1|%2|%3").arg(ac->Cod_Acum).arg(ac->Nom_Acum, ac->Des_Acum);
            for (int f = 0; f < ac->ItensFormula.Count(); ++f) {
                const TItemFormula *t = ac->ItensFormula.GetItemFormula(f);
                // Terms follow their accumulator in list order, so a term that moved or changed
                // sign shows up as a difference.
                r << QStringLiteral("    termo %1%2").arg(t->Idn_Oper).arg(t->Cod_Item);
            }
        }
        for (int k = 0; k < p->CelInibidas.Count(); ++k) {
            const TCelula *c = p->CelInibidas.GetCelula(k);
            r << QStringLiteral("  inibida %1|%2").arg(c->Cod_Item).arg(c->Cod_Colu);
        }
    }
    return r;
}

// How many lines of the description begin with the text.
int Conta(const QStringList &linhas, const QString &inicio)
{
    // The leading spaces are part of the match: "  item" counts item lines, while the deeper "
    // termo" counts formula terms.
    return int(std::count_if(linhas.begin(), linhas.end(), [&](const QString &l) { return l.startsWith(inicio); }));
}

TEST(MetadadosPastaCDS, ArvoreDaLojaAoLadoDoProgramaIgualADasFontes)
{
    TLojaAberta loja(DirLoja);
    TMetadadosPastaMemoria fontes;
    fontes.CarregaFontes(DirFontes);
    TConfiguracaoSistema config(2020, 1, QStringLiteral("B"), QStringLiteral("M"));

    // The temporary tree lives until the end of this statement, long enough for Descreve to copy
    // everything into strings.
    const QStringList daLoja = Descreve(*MontaArvore(loja.metadados, config));
    const QStringList dasFontes = Descreve(*MontaArvore(fontes, config));
    // Not two empty trees: folders of the three kinds, their lists, an unlocked row.
    EXPECT_GT(Conta(daLoja, "nodo"), 100);
    EXPECT_GT(Conta(daLoja, "  item"), 1000);
    EXPECT_GT(Conta(daLoja, "  coluna"), 100);
    EXPECT_GT(Conta(daLoja, "    termo"), 0);
    EXPECT_GT(Conta(daLoja, "  inibida"), 0);
    EXPECT_GT(Conta(daLoja, "    somente leitura sim"), 0);
    // Equal sizes are required before indexing both lists; the loop then stops at the first line
    // that differs.
    ASSERT_EQ(daLoja.size(), dasFontes.size());
    for (int i = 0; i < daLoja.size(); ++i)
        ASSERT_EQ(daLoja[i], dasFontes[i]) << "linha " << i;
}

TEST(MetadadosPastaCDS, RespostasDaLojaIguaisAsDasFontesEmTodosOsPeriodos)
{
    TLojaAberta loja(DirLoja);
    TMetadadosPastaMemoria fontes;
    fontes.CarregaFontes(DirFontes);
    // Both sources are called through the interface, so they are asked exactly the same questions.
    const IMetadadosPasta &a = loja.metadados, &b = fontes;
    for (const char *tipo : {"D", "I", "A"})
        for (const TLinhaPasta &p : b.Pastas(QLatin1String(tipo), 2020))
            for (int periodo = 1; periodo <= 6; ++periodo) {
                // The folder codes come from the source tables, and each one is asked for in
                // periods 1 to 6, whether or not it has accumulators there.
                const auto x = a.Acumuladores(2020, periodo, p.Cod_Past), y = b.Acumuladores(2020, periodo, p.Cod_Past);
                ASSERT_EQ(x.size(), y.size()) << p.Cod_Past << " periodo " << periodo;
                for (std::size_t k = 0; k < x.size(); ++k) {
                    // Comparing the two sources would not reveal a period that is wrong in both,
                    // so it is checked against the one requested.
                    EXPECT_EQ(x[k].Num_Peri, periodo);
                    EXPECT_EQ(x[k].Cod_Acum, y[k].Cod_Acum);
                    EXPECT_EQ(x[k].Nom_Acum, y[k].Nom_Acum);
                }
            }
    // The cases below would prove little if there were no unlock rows to find.
    EXPECT_TRUE(a.TemDesbloqueio());
    struct TCaso {
        int periodo, uf, muni;
        const char *codigo;
    };
    // One match surrounded by near misses: another period, another state, a code that is only a
    // prefix, and a code with a stray apostrophe.
    for (const TCaso &c : {TCaso{1, 31, 317130, "11"}, TCaso{2, 31, 317130, "11"}, TCaso{1, 35, 317130, "11"},
                           TCaso{1, 31, 317130, "1"}, TCaso{1, 31, 317130, "11'"}})
        EXPECT_EQ(a.ExisteDesbloqueio(2020, c.periodo, c.uf, c.muni, QLatin1String(c.codigo)),
                  b.ExisteDesbloqueio(2020, c.periodo, c.uf, c.muni, QLatin1String(c.codigo)))
            << c.periodo << ' ' << c.uf << ' ' << c.codigo;
    // Pins the first case as a real match, so the sources cannot merely agree on false.
    EXPECT_TRUE(a.ExisteDesbloqueio(2020, 1, 31, 317130, QStringLiteral("11")));
}

// A small store made on the fly, with rows of other years, periods, kinds
// and folders around the ones asked for.
class TLojaPequena {
public:
    TLojaPequena() : FConstrutor(FTmp.path() + QStringLiteral("/Metadados_Mun_2020")) {}

    // The source is tab-separated text: the first line gives each column as name:type, and the
    // others are rows. An empty field between tabs is a blank value.
    void Tabela(const char *nome, const char *fonte)
    {
        FConstrutor.AdicionaTabela(*LeFonteTabelaTexto(QString::fromUtf8(fonte), QLatin1String(nome), FTmp.path()),
                                   QLatin1String(nome));
    }
    QString Dir() const { return FConstrutor.DirDestino(); }

    // Every folder table; `nomeReceitas` names folder 1, `nomeIptu` item 100.
    static std::unique_ptr<TLojaPequena> Cria(const char *nomeReceitas = "Receitas", const char *nomeIptu = "IPTU")
    {
        auto l = std::make_unique<TLojaPequena>();
        // Year 2020, period 1 and kind M are the values TLojaAberta passes to Testa.
        l->Tabela("Parametro", "NUM_ANO:i4\tNUM_PERI:i4\tIDN_TIPO:string(1)\tNUM_VERS_META:i4\tVERSAO:string(25)\tDAT_VERS_META:dateTime\n"
                               "2020\t1\tM\t1\t2.0.25\t20200302T09:00:00000\n");
        // Folders 1, 2 and 5 are of kind D in 2020. Folder 3 differs by year and folder 4 by kind,
        // so each must drop out of that query for its own reason.
        const QByteArray pastas = QByteArray(
            "NUM_ANO:i4\tNUM_PERI:i4\tCOD_PAST:i4\tCOD_EXIB:string(4)\tCOD_SUBF:string(4)\tNOM_PAST:string(100)\tCOD_GRUP:i4\tNUM_NIVE:i4\tNUM_ORDE:i4\tIDN_DESP_RECE:string(1)\tIDN_DIRE_INDI:string(1)\tIDN_TIPO_PAST:string(1)\tIDN_CLAS:string(1)\tNOM_ABRV:string(50)\tDES_AVIS_ENTR:string(2500)\tDAT_INCL:dateTime\tIDN_EXIB_CODI:string(1)\n"
            "2020\t1\t1\t\t\t") + nomeReceitas + "\t3\t2\t3\tR\tD\tE\tR\t\tAviso\t20200102T00:00:00000\tN\n"
            "2020\t1\t2\t361\t361\tEnsino\t\t2\t1\tD\tD\tE\tI\t\t\t20200102T00:00:00000\tS\n"
            "2019\t1\t3\t\t\tDe outro ano\t3\t2\t0\tD\tD\tE\tI\t\t\t20190102T00:00:00000\tN\n"
            "2020\t1\t4\t\t\tDa instituicao\t3\t3\t0\tD\tI\tE\tI\t\t\t20200102T00:00:00000\tN\n"
            "2020\t1\t5\t\t\tAlfa\t3\t2\t1\tD\tD\tG\t\t\t\t20200102T00:00:00000\tN\n";
        l->Tabela("ME_Pasta", pastas.constData());
        // Items carry no year or folder; ME_Pasta_Item ties them to both.
        const QByteArray itens = QByteArray("COD_ITEM:i4\tCOD_EXIB:string(12)\tNOM_ITEM:string(200)\tNOM_ABRV:string(110)\tDES_ITEM:memo\n"
                                            "100\t11120100000\t") + nomeIptu + "\tImposto\tPredial\n"
                                 "200\t11120200000\tITBI\t\t\n300\t11120300000\tISS\t\t\n400\t33900000000\tCusteio\t\t\n";
        l->Tabela("ME_Item", itens.constData());
        // Item 200 is stored before its parent 100 although its order number is higher, so an
        // unsorted answer would show. Item 300 belongs to folder 1 in 2019 only.
        l->Tabela("ME_Pasta_Item", "COD_EXIB:string(12)\tNUM_HELP:i4\tNUM_ANO:i4\tNUM_PERI:i4\tCOD_PAST:i4\tCOD_ITEM:i4\tNUM_ORDE:i4\tCOD_ITEM_PAI:i4\tNUM_NIVE:i4\n"
                                   "11120200000\t7\t2020\t1\t1\t200\t2\t100\t1\n"
                                   "11120300000\t0\t2019\t1\t1\t300\t1\t\t0\n"
                                   "11120100000\t0\t2020\t1\t1\t100\t1\t\t0\n"
                                   "33900000000\t0\t2020\t1\t2\t400\t1\t\t0\n");
        l->Tabela("ME_Pasta_Coluna", "NUM_ANO:i4\tNUM_PERI:i4\tCOD_PAST:i4\tCOD_COLU:i4\tNOM_COLU:string(100)\tNUM_ORDE:i4\tIDN_CLAS:string(2)\n"
                                     "2020\t1\t1\t3\tReceita Orçada\t2\tRO\n"
                                     "2020\t1\t1\t1\tReceita Realizada\t1\tRR\n"
                                     "2019\t1\t1\t9\tAntiga\t0\tPA\n"
                                     "2020\t1\t2\t11\tDespesa\t1\tDL\n");
        // Folder 1 has one accumulator in each of periods 1 and 2. The spaces around TOTAL and
        // Soma are there for the tree to trim.
        l->Tabela("ME_Pasta_Acumulador", "NUM_ANO:i4\tNUM_PERI:i4\tCOD_PAST:i4\tCOD_ACUM:i4\tNOM_ACUM:string(100)\tDES_ACUM:string(2000)\tNUM_ORDE:i4\n"
                                         "2020\t2\t1\t6\tDo segundo\t\t0\n"
                                         "2020\t1\t1\t5\t  TOTAL  \t Soma \t1\n"
                                         "2019\t1\t1\t7\tDe outro ano\t\t0\n"
                                         "2020\t1\t2\t8\tDe outra pasta\t\t0\n");
        // Formula terms are keyed by accumulator alone, and those of accumulator 5 are stored in
        // reverse order.
        l->Tabela("ME_Acum_Formula", "COD_ACUM:i4\tIDN_OPER:string(1)\tCOD_ITEM:i4\tNUM_ORDE:i4\n"
                                     "5\t-\t200\t2\n5\t+\t100\t1\n6\t+\t200\t1\n");
        l->Tabela("ME_Pasta_CelInib", "NUM_ANO:i4\tNUM_PERI:i4\tCOD_PAST:i4\tCOD_ITEM:i4\tCOD_COLU:i4\n"
                                      "2020\t1\t1\t200\t3\n2019\t1\t1\t100\t1\n2020\t1\t2\t400\t11\n");
        // Item 100 is unlocked in period 1 and item 200 in period 2, so the period alone separates
        // them.
        l->Tabela("ME_Desbloqueio_Linhas", "NUM_ANO:i4\tNUM_PERI:i4\tCOD_UF:i4\tCOD_MUNI:i4\tCOD_PAST:i4\tCOD_ITEM:i4\tNUM_ORDE:i4\tNUM_NIVE:i4\tCOD_ITEM_PAI:i4\tCOD_EXIB:string(12)\tVL_ITEM:r8\n"
                                           "2020\t1\t31\t317130\t1\t100\t1\t0\t\t11120100000\t0\n"
                                           "2020\t2\t31\t317130\t1\t200\t2\t1\t\t11120200000\t0\n");
        // The index is written after all the tables have been added.
        l->FConstrutor.GravaIndice();
        return l;
    }

private:
    // Declared before FConstrutor, whose initialiser uses its path. The folder is deleted with
    // this object, so a TLojaPequena must outlive the stores opened on it.
    QTemporaryDir FTmp;
    TConstrutorMetadados FConstrutor;
};

TEST(MetadadosPastaCDS, FiltrosTomamSoOAnoOPeriodoEAPastaPedidos)
{
    const auto fonte = TLojaPequena::Cria();
    TLojaAberta loja(fonte->Dir());
    const IMetadadosPasta &m = loja.metadados;

    // Folders of the kind and year, by order number then name.
    const auto pastas = m.Pastas(QStringLiteral("D"), 2020);
    // Alfa and Ensino share order number 1, so the name decides between them; Receitas has 3 and
    // comes last.
    ASSERT_EQ(pastas.size(), 3u);
    EXPECT_EQ(pastas[0].Nom_Past, "Alfa");
    EXPECT_EQ(pastas[1].Nom_Past, "Ensino");
    EXPECT_EQ(pastas[2].Nom_Past, "Receitas");
    // A blank group is reported as no value, unlike the blank parent of item 100 below, which
    // reads as 0.
    EXPECT_FALSE(pastas[1].Cod_Grup.has_value());
    EXPECT_EQ(pastas[1].Idn_Exib_Codi, "S");
    EXPECT_EQ(pastas[2].Cod_Grup, 3);
    EXPECT_EQ(pastas[2].Des_Avis_Entr, "Aviso");
    ASSERT_EQ(m.Pastas(QStringLiteral("I"), 2020).size(), 1u);
    EXPECT_EQ(m.Pastas(QStringLiteral("D"), 2019).at(0).Nom_Past, "De outro ano");
    // An apostrophe in the argument must give an empty answer, not a broken filter.
    EXPECT_TRUE(m.Pastas(QStringLiteral("D'"), 2020).empty());
    // The queries do not leave the folder table open.
    EXPECT_FALSE(loja.dados.cdsPasta.Active());

    const auto itens = m.Itens(2020, 1);
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0].Cod_Item, 100);
    EXPECT_EQ(itens[0].Cod_Item_Pai, 0);
    EXPECT_EQ(itens[1].Cod_Item, 200);
    EXPECT_EQ(itens[1].Cod_Item_Pai, 100);
    EXPECT_EQ(itens[1].Num_Help, 7);
    EXPECT_EQ(itens[1].Cod_Exib, "11120200000");
    EXPECT_EQ(m.NomeItem(100).Nom_Abrv, "Imposto");
    EXPECT_EQ(m.NomeItem(100).Des_Item, "Predial");
    // An unknown item gives a blank name rather than an error.
    EXPECT_EQ(m.NomeItem(999).Nom_Item, "");

    const auto colunas = m.Colunas(2020, 1);
    ASSERT_EQ(colunas.size(), 2u);
    EXPECT_EQ(colunas[0].Idn_Clas, "RR");
    EXPECT_EQ(colunas[1].Nom_Colu, QString::fromUtf8("Receita Orçada"));

    const auto acumuladores = m.Acumuladores(2020, 1, 1);
    ASSERT_EQ(acumuladores.size(), 1u);
    EXPECT_EQ(acumuladores[0].Cod_Acum, 5);
    // Accumulators depend on the period: folder 1 has number 5 in period 1 and number 6 in period
    // 2.
    EXPECT_EQ(m.Acumuladores(2020, 2, 1).at(0).Cod_Acum, 6);
    const auto termos = m.Formula(5);
    ASSERT_EQ(termos.size(), 2u);
    // Sorted by order number, the formula reads +100 and then -200.
    EXPECT_EQ(termos[0].Cod_Item, 100);
    EXPECT_EQ(termos[1].Idn_Oper, "-");

    const auto inibidas = m.CelulasInibidas(2020, 1);
    ASSERT_EQ(inibidas.size(), 1u);
    EXPECT_EQ(inibidas[0].Cod_Item, 200);
    EXPECT_EQ(inibidas[0].Cod_Colu, 3);

    EXPECT_TRUE(m.ExisteDesbloqueio(2020, 1, 31, 317130, QStringLiteral("11120100000")));
    // This item has an unlock row, but only for period 2.
    EXPECT_FALSE(m.ExisteDesbloqueio(2020, 1, 31, 317130, QStringLiteral("11120200000")));
    EXPECT_FALSE(m.ExisteDesbloqueio(2020, 1, 35, 317130, QStringLiteral("11120100000")));
    EXPECT_FALSE(m.ExisteDesbloqueio(2020, 1, 31, 317130, QStringLiteral("1112010000'")));
}

TEST(MetadadosPastaCDS, ArvoreDaLojaPequena)
{
    const auto fonte = TLojaPequena::Cria();
    TLojaAberta loja(fonte->Dir());
    TConfiguracaoSistema config(2020, 1, QStringLiteral("B"), QStringLiteral("M"));
    const auto arvore = MontaArvore(loja.metadados, config);
    TPasta *receitas = arvore->GetPasta(arvore->IndexOfCodPast(1));
    // The folder must exist before the lists below are read through the pointer.
    ASSERT_NE(receitas, nullptr);
    ASSERT_EQ(receitas->Itens.Count(), 2);
    ASSERT_EQ(receitas->Colunas.Count(), 2);
    ASSERT_EQ(receitas->Acumuladores.Count(), 1);
    // The store holds "  TOTAL  " and " Soma "; loading the folder strips the outer spaces.
    EXPECT_EQ(receitas->Acumuladores.GetAcumulador(0)->Nom_Acum, "TOTAL");
    EXPECT_EQ(receitas->Acumuladores.GetAcumulador(0)->Des_Acum, "Soma");
    EXPECT_EQ(receitas->Acumuladores.GetAcumulador(0)->ItensFormula.Count(), 2);
    EXPECT_EQ(receitas->CelInibidas.Count(), 1);
    // The parent row is read-only but unlocked for the municipality.
    EXPECT_FALSE(receitas->LinhaSomenteLeitura(0));
    // The same store and state with municipality 350760 match no unlock row, so the parent row
    // stays read-only.
    const auto outroMunicipio = MontaArvore(loja.metadados, config, 350760);
    EXPECT_TRUE(outroMunicipio->GetPasta(outroMunicipio->IndexOfCodPast(1))->LinhaSomenteLeitura(0));
    // Folder 3 belongs to 2019 and is left out; folder 4, of kind I, is present because
    // MontaArvore inserts an institution.
    EXPECT_EQ(arvore->IndexOfCodPast(3), -1);
    EXPECT_GE(arvore->IndexOfCodPast(4), 0);
    TPasta *ensino = arvore->GetPasta(arvore->IndexOfCodPast(2));
    ASSERT_NE(ensino, nullptr);
    EXPECT_EQ(ensino->Itens.Count(), 1);
    EXPECT_EQ(ensino->Acumuladores.GetAcumulador(0)->Nom_Acum, "De outra pasta");
}

TEST(MetadadosPastaCDS, DeixaOFiltroDeCadaTabelaComoEstava)
{
    const auto fonte = TLojaPequena::Cria();
    TLojaAberta loja(fonte->Dir());
    // Set before any query, so that the metadata has a caller's filter to put back.
    loja.dados.cdsItem.SetFilter(QStringLiteral("COD_ITEM <> 300"));
    EXPECT_EQ(loja.metadados.NomeItem(100).Nom_Item, "IPTU");
    EXPECT_EQ(loja.metadados.Itens(2020, 1).size(), 2u);
    EXPECT_EQ(loja.dados.cdsItem.Filter(), "COD_ITEM <> 300");
    EXPECT_EQ(loja.dados.cdsPastaItem.Filter(), "");
    EXPECT_EQ(loja.dados.GetCodItem(QStringLiteral("11120200000")), 200);
    // Item 300 exists but the filter hides it, which proves the restored filter is in force and
    // not just its text.
    EXPECT_EQ(loja.dados.GetCodItem(QStringLiteral("11120300000")), -1);
    // All four rows are visible again, including the one of 2019.
    EXPECT_EQ(loja.dados.cdsPastaItem.RecordCount(), 4);
}

TEST(MetadadosPastaCDS, LeOutraLojaQuandoOModuloERevinculado)
{
    const auto primeira = TLojaPequena::Cria();
    // Both stores use the same codes with different names, so each answer tells which store it
    // came from.
    const auto segunda = TLojaPequena::Cria("Receitas novas", "Imposto predial");
    TLojaAberta loja(primeira->Dir());
    // These reads come before the switch so that anything remembered from the first store would
    // surface in the checks after it.
    EXPECT_EQ(loja.metadados.NomeItem(100).Nom_Item, "IPTU");
    EXPECT_EQ(loja.metadados.Pastas(QStringLiteral("D"), 2020).at(2).Nom_Past, "Receitas");

    TControleMetadados outro(segunda->Dir());
    outro.Testa(2020, 1, QStringLiteral("M"));
    // Only the module is bound again; loja.metadados stays the same object and must follow it to
    // the second store.
    loja.dados.SetControleMetadados(&outro);
    EXPECT_EQ(loja.metadados.Pastas(QStringLiteral("D"), 2020).at(2).Nom_Past, "Receitas novas");
    EXPECT_EQ(loja.metadados.NomeItem(100).Nom_Item, "Imposto predial");
}

}  // namespace
