/*
 * Checks the CSV export and import of a declaration through a file in a temporary directory. One
 * test exports a filled declaration and reads it into an empty one, another spoils a single line
 * and expects the declaration to stay as it was, and the last takes a staff pay file through its
 * check and its import. Questions and messages go to a recorder, so a test queues its answers
 * before the call that asks and reads the texts afterwards.
 */
#include "common/Interacao.h"
#include "common/Tipos.h"
#include "files/ArquivoCSVDeclaracao.h"
#include "model/AdministracaoIndireta.h"
#include "model/cArvore.h"
#include "model/cInstituicao.h"
#include "model/cMetadadosPasta.h"
#include "model/cPasta.h"
#include "model/cRemuneracaoProfissional.h"
#include "support/declaracao/ArvoreTeste.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ArvoreTeste;

namespace {

// Revenue (1) and expense (2) folders of the direct administration and an
// expense folder (10) of each institution.
TMetadadosPastaMemoria Loja()
{
    TMetadadosPastaMemoria m;
    m.AdicionaPasta(Pasta("D", 1, 2, 1, "E", QStringLiteral("Receitas"), QStringLiteral("R")));
    m.AdicionaPasta(Pasta("D", 2, 2, 2, "E", QStringLiteral("Despesas")));
    m.AdicionaPasta(Pasta("I", 1, 3, 10, "E", QStringLiteral("Despesas da Instituição")));
    for (int past : {1, 2, 10}) {
        // Item codes derive from the folder: folder 2 gets 201 and 202, folder 10 gets 1001 and
        // 1002, so no two folders share one.
        Item(m, past, past * 100 + 1, QStringLiteral("21"), 1, 0, 0, QStringLiteral("Primeira"));
        Item(m, past, past * 100 + 2, QStringLiteral("22"), 2, 0, 0, QStringLiteral("Segunda"));
        m.AdicionaColuna({2020, past, 1, QStringLiteral("Valor"), 1, past == 1 ? QStringLiteral("RR") : QStringLiteral("DE")});
    }
    return m;
}

// An entity list of one described item.
template <typename L, typename T>
std::unique_ptr<L> ListaDe(int id, const QString &descricao)
{
    auto l = std::make_unique<L>();
    auto item = std::make_unique<T>();
    item->id = id;
    item->descricao = descricao;
    l->Insere(0, std::move(item));
    return l;
}

// A declaration with its tree built and ready for values. The tree is given the address of loja,
// which must outlive this object; the tests pass the fixture's member.
struct TDeclaracaoTeste {
    TArvore Arvore;
    TListaInstituicao Instituicoes;
    explicit TDeclaracaoTeste(const TMetadadosPastaMemoria &loja)
    {
        Arvore.SetMetadados(&loja);
        // Folder 10 belongs to the indirect administration, so the declaration is marked as having
        // one before its tree is built.
        Arvore.ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
        Arvore.Inicializa(2020, 1, QStringLiteral("M"));
        Arvore.InicializaPastas();
    }
    TPasta *Pasta(int codPast, int ocorrencia = 0) const
    {
        // The counter moves only when the code matches, because && stops earlier: ocorrencia 0 is
        // the first folder with that code, 1 the second. The lists are loaded before the folder is
        // returned, so the caller can address cells at once. Null means there are not that many
        // such folders.
        for (int i = 0, n = 0; i < Arvore.Count(); ++i)
            if (TPasta *p = Arvore.GetPasta(i); p && p->Cod_Past == codPast && n++ == ocorrencia) {
                p->CarregaListasPlanilha();
                return p;
            }
        return nullptr;
    }
};

// Member order matters: arquivo is derived from dir, and instalada refers to interacao, so each
// comes after what it uses and is destroyed before it.
struct ArquivoCSVTest : ::testing::Test {
    TMetadadosPastaMemoria loja = Loja();
    QTemporaryDir dir;
    QString arquivo = dir.filePath(QStringLiteral("declaracao.csv"));
    TInteracaoGravada interacao;
    TInteracaoInstalada instalada{interacao};
    TEnteFederado ente;
    TAnoPeriodo periodo{2020, 1, QStringLiteral("B")};
};

TEST_F(ArquivoCSVTest, FullExportImportsIntoAFreshDeclarationWithItsInstitutions)
{
    TDeclaracaoTeste a(loja);
    TDadosInstituicao d;
    d.SetNome(QStringLiteral("Fundação"));
    d.SetCNPJ(QStringLiteral("11222333000181"));
    TInstituicao *f = AdicionaInstituicao(a.Arvore, a.Instituicoes, d);
    ASSERT_TRUE(f);
    a.Pasta(1)->SetItemValue(0, 0, QStringLiteral("10,5"));
    a.Pasta(2)->SetItemValue(0, 1, QStringLiteral("3"));
    a.Pasta(10)->SetItemValue(0, 0, QStringLiteral("7,25"));
    // Index 0 stands for the whole declaration, so one file carries both direct folders and the
    // institution with its own.
    ASSERT_TRUE(ExportaArquivoCSV(a.Arvore, 0, arquivo, a.Instituicoes, nullptr));
    EXPECT_EQ(interacao.Textos().last(), QStringLiteral("O arquivo foi exportado com sucesso."));

    // Exporting again asks; No keeps the file.
    interacao.Limpa();
    // No answer is queued, so the question falls to its default button.
    EXPECT_FALSE(ExportaArquivoCSV(a.Arvore, 0, arquivo, a.Instituicoes, nullptr));
    EXPECT_TRUE(interacao.Textos().first().endsWith(QStringLiteral("já existe. Deseja substituí-lo?")));

    TDeclaracaoTeste b(loja);
    // The import warns before it writes, so the Yes has to be waiting before the call.
    interacao.Responde(TResultadoModal::mrSim);
    EXPECT_GT(ImportaArquivoCSV(b.Arvore, 0, arquivo, b.Instituicoes, nullptr, ente, periodo), 0);
    EXPECT_EQ(interacao.Textos().last(), QStringLiteral("O arquivo foi importado com sucesso."));
    ASSERT_EQ(b.Instituicoes.Count(), 1);
    EXPECT_EQ(b.Instituicoes.GetInstituicao(0)->Nom_Inst(), QStringLiteral("Fundação"));
    EXPECT_EQ(b.Instituicoes.GetInstituicao(0)->Cod_Inst, f->Cod_Inst);
    // Cells are compared with those of the source declaration, not with literals, which keeps the
    // test independent of how numbers are formatted.
    EXPECT_EQ(b.Pasta(1)->GetItemText(0, 0), a.Pasta(1)->GetItemText(0, 0));
    EXPECT_EQ(b.Pasta(2)->GetItemText(0, 1), a.Pasta(2)->GetItemText(0, 1));
    // This folder exists per institution, and b started with none, so finding it shows that the
    // import rebuilt the tree as well as the list.
    ASSERT_TRUE(b.Pasta(10));
    EXPECT_EQ(b.Pasta(10)->GetItemText(0, 0), a.Pasta(10)->GetItemText(0, 0));

    // Declining the warning of a whole import changes nothing.
    interacao.Limpa();
    EXPECT_EQ(ImportaArquivoCSV(b.Arvore, 0, arquivo, b.Instituicoes, nullptr, ente, periodo), 0);
}

TEST_F(ArquivoCSVTest, ABadLineRefusesTheWholeFile)
{
    TDeclaracaoTeste a(loja);
    a.Pasta(1)->SetItemValue(0, 0, QStringLiteral("10"));
    a.Pasta(2)->SetItemValue(0, 0, QStringLiteral("4"));
    ASSERT_TRUE(ExportaArquivoCSV(a.Arvore, 0, arquivo, a.Instituicoes, nullptr));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> original = f.readAll().split('\n');
    f.close();
    // Not a number in the first folder's line; a value the second folder's
    // cell refuses (a sign), after the first folder's good lines.
    const struct {
        const char *Prefixo;
        const char *Valor;
    } casos[] = {{"V;1;1;", "1x"}, {"V;1;2;", "-3"}};
    for (const auto &c : casos) {
        QList<QByteArray> linhas = original;
        int ruim = -1;
        // Stops at the first line with the prefix. The index counts from 0 and the message from 1,
        // hence ruim + 1 in the last check.
        for (int i = 0; i < linhas.size() && ruim < 0; ++i)
            if (linhas[i].startsWith(c.Prefixo))
                ruim = i;
        ASSERT_GE(ruim, 0);
        // Only the text after the last semicolon is swapped. Splitting at the line feed left the
        // carriage return on each line, so it is put back with the new value.
        linhas[ruim] = linhas[ruim].left(linhas[ruim].lastIndexOf(';') + 1) + c.Valor + "\r";
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(linhas.join('\n'));
        f.close();
        // The file holds 10 for this cell. In the second case that line is good and comes before
        // the bad one, so an import that wrote as it read would turn the 99 into 10.
        a.Pasta(1)->SetItemValue(0, 0, QStringLiteral("99"));
        interacao.Limpa();
        interacao.Responde(TResultadoModal::mrSim);
        EXPECT_EQ(ImportaArquivoCSV(a.Arvore, 0, arquivo, a.Instituicoes, nullptr, ente, periodo), 0) << c.Valor;
        EXPECT_EQ(a.Pasta(1)->GetItemText(0, 0), QStringLiteral("99")) << c.Valor;
        EXPECT_EQ(a.Pasta(2)->GetItemText(0, 0), QStringLiteral("4")) << c.Valor;
        EXPECT_TRUE(interacao.Textos().last().startsWith(QStringLiteral("O arquivo não foi importado."))) << c.Valor;
        EXPECT_TRUE(interacao.Textos().last().contains(QString::number(ruim + 1)))
            << interacao.Textos().last().toStdString();
    }
}

TEST_F(ArquivoCSVTest, StaffPayFileIsCheckedWholeBeforeItReplacesTheMonths)
{
    // The entity gets one school, category type, category and status, with the same codes and
    // texts as the lines built below.
    ente.Dados = std::make_unique<TDadosEnteFederado>();
    ente.Dados->ListaEscolas = std::make_unique<TListaEscolas>();
    auto escola = std::make_unique<TEscola>();
    escola->id = 35000001;
    escola->Nome = QStringLiteral("Escola A");
    ente.Dados->ListaEscolas->Insere(0, std::move(escola));
    ente.Dados->ListaTipoCategoria = ListaDe<TListaTipoCategoria, TTipoCategoria>(1, QStringLiteral("Magistério"));
    ente.Dados->ListaCategorias = ListaDe<TListaCategoria, TCategoria>(3, QStringLiteral("Professor"));
    ente.Dados->ListaSituacoes = ListaDe<TListaSituacoes, TSituacao>(1, QStringLiteral("Ativo"));

    // The amounts before the total are 1.000,00, 500,00 and 0, so a total of 1.500,00 agrees with
    // them and a total of 9 does not.
    auto linha = [](const char *id, const char *mes, const char *total) {
        return QStringLiteral("I;%1;%2;52998224725;Ana;35000001;Escola A;40;1;Magistério;3;Professor;1;Ativo;"
                              "2.500,50;1.000,00;500,00;0;%3\r\n")
            .arg(QLatin1String(id), QLatin1String(mes), QLatin1String(total));
    };
    auto escreve = [&](const QStringList &ls) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Latin-1 gives one byte to each accented letter, as in "Magistério".
        for (const QString &l : ls)
            f.write(l.toLatin1());
    };
    TDeclaracaoTeste a(loja);
    TCentralDados central(&a.Arvore);
    // A hand-typed entry in month 1 serves as the witness: it must survive a refused file and
    // disappear after an accepted one.
    auto digitado = std::make_unique<TRemuneracaoProfissional>();
    digitado->SetMes(QStringLiteral("01"));
    digitado->SetNome(QStringLiteral("Digitado"));
    central.ListaRemuneracoesProfissionais()->Add(std::move(digitado));

    TValidacaoRemuneracoes v;
    // One good line and two bad ones. The second lacks its identifier and names month 5, while
    // this period takes months 1 and 2.
    escreve({linha("1", "1", "1.500,00"), linha("", "5", "1.500,00"), linha("3", "2", "9")});
    EXPECT_FALSE(ValidaArquivoRemuneracoes(arquivo, ente, periodo, v));
    EXPECT_EQ(v.Erros, (QStringList{QStringLiteral("Linha 2 Erro: Identificador inválido; mês inválido"),
                                    QStringLiteral("Linha 3 Erro: Total bruto da remuneração inválido")}));

    // The index of the staff pay node, passed in place of 0, makes the same import function read
    // this other layout.
    const int no = a.Arvore.GetIndexOfNodo(a.Arvore.GetNodo(TTipoNodo::tnRemuneracaoProfissional));
    ASSERT_GE(no, 0);
    // The file on disk still has its two bad lines, so not even the good first line is taken.
    EXPECT_EQ(ImportaArquivoCSV(a.Arvore, no, arquivo, a.Instituicoes, &central, ente, periodo), 0);
    EXPECT_EQ(interacao.Textos().last(), QStringLiteral("O arquivo não foi importado."));
    EXPECT_EQ(central.ListaRemuneracoesProfissionais()->GetItem(1, 0)->nome(), QStringLiteral("Digitado"));

    escreve({linha("1", "1", "1.500,00"), linha("2", "2", "1.500,00")});
    EXPECT_EQ(ImportaArquivoCSV(a.Arvore, no, arquivo, a.Instituicoes, &central, ente, periodo), 2);
    const TControlListaRemuneracaoProfissional &l = *central.ListaRemuneracoesProfissionais();
    // A count of 1 shows that the month was replaced: had the line been appended, the typed entry
    // would make it 2.
    ASSERT_EQ(l.GetItemList(1)->Count(), 1);
    EXPECT_EQ(l.GetItem(1, 0)->nome(), QStringLiteral("Ana"));
    EXPECT_EQ(l.GetItem(1, 0)->nomeEscola(), QStringLiteral("Escola A"));
    EXPECT_EQ(l.GetItem(1, 0)->categoria(), QStringLiteral("Professor"));
    EXPECT_EQ(l.GetItemList(2)->Count(), 1);
    EXPECT_EQ(l.GetItem(2, 0)->vencimentoTotal(), l.GetItem(2, 0)->vencimentoFUNDEB60() + l.GetItem(2, 0)->vencimentoFUNDEB40());
}

}  // namespace
