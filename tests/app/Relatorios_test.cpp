/*
 * Triggers the main window's report, enrolment and entry-notice actions by name, as a menu click
 * would, and checks what each one shows. The fixture puts its own callbacks in place of the
 * preview window and of the modal dialogs: each preview becomes one record in a shared vector, and
 * each dialog goes to a handler that the test may set. A test opens a declaration, changes folders
 * or settings, clears the records, runs the action and then reads the record left behind. Expected
 * titles and amounts come partly from the same tree the reports read. One test drives the
 * enrolment dialog by itself, without the window.
 */
#include "app/DadosEscolasCenso.h"
#include "app/Matriculas.h"
#include "app/Principal.h"
#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Tipos.h"
#include "computed/ValoresCalculados.h"
#include "model/AdministracaoIndireta.h"
#include "model/cArvore.h"
#include "model/cPasta.h"
#include "model/ui/frmDemonstrativoFuncaoEducacao.h"
#include "model/ui/frmPastaPlanilha.h"
#include "common/ui/ExibeMensagemUsuario.h"
#include "reports/ItensRelatorio.h"
#include "support/JanelaTeste.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using TPrevia = TfrmOrvak_Base::TPreviaRelatorio;

// What a report action showed: the preview with the statement's items read
// while they lived.
struct TVista {
    TPrevia Previa;
    // Stays -1 when the preview came without an item list, which tells that case apart from a list
    // with no items.
    int Itens = -1;
    QHash<QString, QString> Valores;  // item id -> text
};

// Common ground for the report tests. Both callbacks are installed on the window before the test
// body runs and capture the fixture, so they see whatever the test later puts in Vistas and
// Dialogo.
class Relatorios : public JanelaPrincipal {
protected:
    void SetUp() override
    {
        // The base setup goes first, because the callbacks below are set on the window it leaves
        // in Janela.
        JanelaPrincipal::SetUp();
        Janela->MostraPrevia = [this](const TPrevia &p) {
            TVista v;
            v.Previa = p;
            // The record outlives this callback while the item list does not, so both members are
            // cleared in the copy and the items are kept as a count and as texts by id.
            v.Previa.Mostra = nullptr;
            v.Previa.Itens = nullptr;
            if (p.Itens) {
                v.Itens = p.Itens->Count();
                for (int i = 0; i < p.Itens->Count(); ++i)
                    v.Valores.insert(p.Itens->GetItem(i)->GetId(), p.Itens->GetItem(i)->AsString());
            }
            Vistas.push_back(v);
        };
        // Dialogo is looked up when a dialog opens, not here, so a test can change it between two
        // actions. With none set, the dialog counts as cancelled.
        Janela->ExecutaDialogo = [this](QDialog &d) { return Dialogo ? Dialogo(d) : int(QDialog::Rejected); };
    }
    void TearDown() override
    {
        // Tests edit cells and leave the tree marked as changed; the mark is dropped before the
        // base teardown deals with the window. Both pointers are checked because a setup that
        // failed early may leave either one null.
        if (Janela && Janela->Arvore())
            Janela->Arvore()->SetDataChanged(false);
        JanelaPrincipal::TearDown();
    }
    void Executa(const char *acao)
    {
        // Triggering a disabled QAction does nothing, so the enabled check keeps a greyed-out
        // action from looking like a report that showed no preview. A failed assertion here leaves
        // this helper but not the calling test.
        QAction *a = Janela->Acao(QString::fromLatin1(acao));
        ASSERT_NE(a, nullptr) << acao;
        ASSERT_TRUE(a->isEnabled()) << acao;
        a->trigger();
    }
    // The first folder of the direct administration, in tree order.
    TPasta *PrimeiraPastaDireta() const
    {
        // GetPasta gives null at some positions, hence the check on p before its field is read.
        // The result is null when the tree has no such folder, and callers assert on it.
        TArvore &arvore = *Janela->Arvore();
        for (int i = 0; i < arvore.Count(); ++i)
            if (TPasta *p = arvore.GetPasta(i); p && p->Idn_Dire_Indi == u"D")
                return p;
        return nullptr;
    }
    static void CarregaListas(TPasta &p)
    {
        // Items and columns must be loaded before an index is looked up in them; lists already
        // loaded are left as they are.
        if (!p.ListasPlanilhaCarregadas())
            p.CarregaListasPlanilha();
    }

    // One record per preview, in the order shown. Tests clear it before an action, so a size of 1
    // means that this action showed exactly one preview.
    std::vector<TVista> Vistas;
    // Answers a modal dialog with its result code; empty means cancel.
    std::function<int(QDialog &)> Dialogo;
};

}  // namespace

TEST_F(Relatorios, ResumoDasDespesasSoSaiComAFaseEscolhida)
{
    Nova();
    Executa("actQuadroResumoDespesas");  // cancelled
    EXPECT_TRUE(Vistas.empty());
    // The position in this array is the option number given to the dialog, so option 2 must
    // produce phase "DL".
    const char *fases[] = {"DA", "DE", "DL", "DP", "DO"};
    for (int opcao = 0; opcao < 5; ++opcao) {
        Vistas.clear();
        Dialogo = [opcao](QDialog &d) {
            // The lambda returns an int, so ASSERT macros, which return nothing, cannot be used in
            // it; the expectation plus the null check do their work.
            auto *s = qobject_cast<TfrmSelecionaColuna *>(&d);
            EXPECT_NE(s, nullptr);
            if (s)
                s->SetOpcao(opcao);
            return int(QDialog::Accepted);
        };
        Executa("actQuadroResumoDespesas");
        ASSERT_EQ(Vistas.size(), 1u) << opcao;
        EXPECT_EQ(Vistas[0].Previa.Fase, fases[opcao]);
        EXPECT_TRUE(Vistas[0].Previa.Titulo.startsWith("Quadro Resumo da ")) << Vistas[0].Previa.Titulo.toStdString();
        EXPECT_EQ(Vistas[0].Previa.UF, "São Paulo");
        EXPECT_EQ(Vistas[0].Previa.Municipio, "Bragança Paulista");
    }
}

TEST_F(Relatorios, CadaRelatorioImpressoMostraUmaPreviaComOEnte)
{
    Nova();
    struct TCaso {
        const char *acao;
        QString titulo, fase;
    };
    // These two reports are titled with the text of their consolidated folder, so the expected
    // titles are read from the tree instead of being written out.
    const QString receitas = Janela->Arvore()->GetPastaConsolidada("R")->Texto();
    const QString despesas = Janela->Arvore()->GetPastaConsolidada("D")->Texto();
    const TCaso casos[] = {
        {"actIndicadores", "Relatório de Indicadores", {}},
        {"actQuadroConsolidadoReceitas", receitas, {}},
        {"actQuadroConsolidadoDespesas", despesas, {}},
        // The cross of the staff pay reads the liquidated expense in every period.
        {"actQuadroConsolidadoFUNDEB", "Relatório das Críticas da Remuneração", "DL"},
        {"actDemonstrativoFuncaoEducacao", "Demonstrativo da Função Educação (Administração Consolidada)", {}},
    };
    // No dialog handler is set here: a report that asked for a choice would be cancelled and would
    // fail the size check.
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.acao);
        Vistas.clear();
        Executa(c.acao);
        ASSERT_EQ(Vistas.size(), 1u);
        EXPECT_EQ(Vistas[0].Previa.Titulo, c.titulo);
        EXPECT_EQ(Vistas[0].Previa.Fase, c.fase);
        EXPECT_TRUE(Vistas[0].Previa.Nom_Inst.isEmpty());
        EXPECT_EQ(Vistas[0].Previa.UF, "São Paulo");
        EXPECT_EQ(Vistas[0].Previa.Municipio, "Bragança Paulista");
    }
    EXPECT_TRUE(Interacao.Textos().isEmpty()) << Interacao.Textos().join('\n').toStdString();
}

TEST_F(Relatorios, PlanilhaSelecionadaLevaONomeDaInstituicaoMaisProxima)
{
    Nova();
    TArvore &arvore = *Janela->Arvore();
    // The option is turned on first, and the node is inserted only if the tree does not hold it
    // yet, so that there are never two.
    arvore.ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
    if (!arvore.GetNodo(TTipoNodo::tnAdmIndireta))
        arvore.InsereNodoAdmIndireta();
    for (const char *nome : {"Fundação Alfa", "Autarquia Beta", "Instituto Gama"}) {
        TDadosInstituicao dados;
        dados.SetNome(QString::fromUtf8(nome));
        ASSERT_NE(AdicionaInstituicao(arvore, Janela->Dados().Instituicoes, dados), nullptr);
    }
    // A leaf folder under each institution.
    std::vector<std::pair<QString, TPasta *>> folhas;
    QString instituicao;
    // The walk relies on tree order: an institution's node comes before its folders, so the last
    // name seen belongs to the folders that follow. Comparing it with the last pair kept lets
    // through just the first leaf folder of each institution, three in all.
    for (int i = 0; i < arvore.Count(); ++i) {
        TNodo *n = arvore.GetNodo(i);
        if (n->Tipo() == TTipoNodo::tnInstituicao)
            instituicao = n->Texto();
        TPasta *p = arvore.GetPasta(i);
        if (p && p->Idn_Dire_Indi == u"I" && !arvore.TemFilho(i) && (folhas.empty() || folhas.back().first != instituicao))
            folhas.emplace_back(instituicao, p);
    }
    ASSERT_EQ(folhas.size(), 3u);
    EXPECT_EQ(folhas[2].first, "Instituto Gama");
    for (const auto &[nome, pasta] : folhas) {
        SCOPED_TRACE(nome.toStdString());
        Vistas.clear();
        // The action takes its folder from the selection, so the selection is made and confirmed
        // before the action runs.
        Janela->SelecionaNodo(pasta);
        ASSERT_EQ(Janela->NodoSelecionado(), pasta);
        Executa("actPlanilhaSelecionada");
        ASSERT_EQ(Vistas.size(), 1u);
        EXPECT_EQ(Vistas[0].Previa.Nom_Inst, nome);
        EXPECT_EQ(Vistas[0].Previa.Titulo, nome + " - " + pasta->Texto());
    }

    // The direct administration's folders carry its own name.
    TPasta *direta = nullptr;
    // The loop stops at the first leaf folder found, since its condition also tests direta.
    for (int i = 0; i < arvore.Count() && !direta; ++i)
        if (TPasta *p = arvore.GetPasta(i); p && p->Idn_Dire_Indi == u"D" && !arvore.TemFilho(i))
            direta = p;
    ASSERT_NE(direta, nullptr);
    Vistas.clear();
    Janela->SelecionaNodo(direta);
    Executa("actPlanilhaSelecionada");
    ASSERT_EQ(Vistas.size(), 1u);
    EXPECT_EQ(Vistas[0].Previa.Nom_Inst, "Administração Consolidada");
    EXPECT_EQ(Vistas[0].Previa.Titulo, "Administração Consolidada - " + direta->Texto());
}

TEST_F(Relatorios, DemonstrativosLeemValoresRefeitosLogoAntes)
{
    Nova();
    // The FUNDEB transfer of the direct administration feeds the receipts of
    // the bimester (complementary item 12) in the statement's line 13.
    TPasta *direta = PrimeiraPastaDireta();
    ASSERT_NE(direta, nullptr);
    CarregaListas(*direta);
    const int transferencia = direta->Itens.GetIndexOfCodExib("41724010000");
    ASSERT_GE(transferencia, 0);
    // This second code may be missing from the folder's items. Its index is then negative and it
    // adds zero to the expected sum below.
    const int outra = direta->Itens.GetIndexOfCodExib("41724020000");
    // Two rounds with different amounts: a statement that kept the values of its first run would
    // pass with 1000,00 and fail with 2500,25.
    for (const char *valor : {"1000,00", "2500,25"}) {
        SCOPED_TRACE(valor);
        direta->SetItemValue(1, transferencia, valor);
        const TMoeda esperado =
            direta->GetItemValue(1, transferencia) + (outra >= 0 ? direta->GetItemValue(1, outra) : TMoeda());
        Vistas.clear();
        Executa("actDemonstrativoFundeb");
        ASSERT_EQ(Vistas.size(), 1u);
        const TPrevia &p = Vistas[0].Previa;
        EXPECT_EQ(p.Titulo, "Demonstrativo FUNDEB");
        EXPECT_EQ(QFileInfo(p.Modelo).fileName(), "RREO_FUNDEB_Municipal_2020.html");
        EXPECT_TRUE(QFileInfo::exists(p.Modelo));
        EXPECT_GT(Vistas[0].Itens, 40);
        // The expected amount goes through the report's own formatter, so the comparison is
        // between texts of the same form.
        EXPECT_EQ(Vistas[0].Valores.value("r13_c1"), TextoValorRelatorio(esperado));
    }

    // The annex: a revenue entry cell reaches the consolidated folder before the items are read.
    TPasta *consolidada = Janela->Arvore()->GetPastaConsolidada("R");
    ASSERT_NE(consolidada, nullptr);
    CarregaListas(*consolidada);
    // The consolidated folder has its own item and column lists, so the same codes are looked up
    // again here; an index from the direct folder need not fit.
    const int linha = consolidada->Itens.GetIndexOfCodExib("41724010000");
    ASSERT_GE(linha, 0);
    const int coluna = consolidada->Colunas.GetIndexOfIdnClas("RR");
    const int colunaDireta = direta->Colunas.GetIndexOfIdnClas("RR");
    ASSERT_GE(coluna, 0);
    ASSERT_GE(colunaDireta, 0);
    // Written to the direct folder only. The consolidated cell is checked after the action, so the
    // amount can get there only if the action consolidates.
    direta->SetItemValue(colunaDireta, transferencia, "777,77");
    Vistas.clear();
    Executa("actRREO");
    ASSERT_EQ(Vistas.size(), 1u);
    EXPECT_EQ(Vistas[0].Previa.Titulo, "ANEXO 8 - Relatório Resumido da Execução Orçamentária - RREO");
    EXPECT_EQ(QFileInfo(Vistas[0].Previa.Modelo).fileName(), "RREO_Municipal_2020.html");
    EXPECT_GT(Vistas[0].Itens, 100);
    // A TMoeda unit is a ten-thousandth, so 777,77 is 7777700 units.
    EXPECT_EQ(consolidada->GetItemValue(coluna, linha), TMoeda::DeUnidades(7777700));
    EXPECT_TRUE(Interacao.Textos().isEmpty()) << Interacao.Textos().join('\n').toStdString();
}

TEST_F(Relatorios, ModeloAusenteMostraOErroESemVisualizador)
{
    // A copy of the store, so that a template can go missing.
    QTemporaryDir programa;
    const QString origem = QStringLiteral(ORVAK_PROGRAM_DIR "/Metadados_Mun_2020/");
    const QString destino = programa.path() + "/Metadados_Mun_2020/";
    ASSERT_TRUE(QDir().mkpath(destino));
    for (const QString &f : QDir(origem).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(origem + f, destino + f)) << f.toStdString();
    // Set before the declaration is opened, so that the window takes its templates from the copy
    // and the removal below does not touch the real store.
    DefineDiretorioPrograma(programa.path() + '/', FDados.path() + '/');
    Nova();
    ASSERT_TRUE(Janela->DeclaracaoAberta());
    // Removed after opening, so that the missing template is met by the report action and not by
    // the opening.
    ASSERT_TRUE(QFile::remove(Janela->DirMetadados() + "RREO_FUNDEB_Municipal_2020.czip"));
    // Drops whatever opening the declaration reported; the single record counted below is then the
    // report's own error.
    Interacao.Limpa();
    Executa("actDemonstrativoFundeb");
    EXPECT_TRUE(Vistas.empty());
    ASSERT_EQ(Interacao.Registros().size(), 1u);
    EXPECT_EQ(Interacao.Registros()[0].Tipo, TTipoDialogo::mtErro);
    EXPECT_TRUE(Interacao.Registros()[0].Texto.contains("RREO_FUNDEB_Municipal_2020.czip"))
        << Interacao.Registros()[0].Texto.toStdString();
    // The other statement still shows.
    Executa("actRREO");
    // The failed statement left no record, so this one preview belongs to the second action.
    EXPECT_EQ(Vistas.size(), 1u);
}

TEST(Matriculas, CustoPorAlunoExatoArredondadoSoNaTela)
{
    struct TCaso {
        const char *total;
        int matriculas;
        const char *custo;  // empty: no cost
    };
    // Amounts hold four decimals, so 1,005 arrives exact and rounds up to 1,01. The last two rows
    // part two cases: no enrolments gives an empty cost, while a zero total over 7 enrolments
    // gives a real cost of 0,00.
    const TCaso casos[] = {
        {"1000", 3, "333,33"},
        {"2000", 3, "666,67"},
        // Rounded once from the exact quotient: 50,005 and 1,005 go up, 0,00499 down.
        {"100,01", 2, "50,01"},
        {"1,005", 1, "1,01"},
        {"0,0499", 10, "0,00"},
        {"1234567,89", 1, "1.234.567,89"},
        {"500", 0, ""},
        {"0", 7, "0,00"},
    };
    TfrmMatriculas d;
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.total);
        // Le returns an optional that is dereferenced unchecked, so each text in the table must be
        // a valid amount.
        const TMoeda total = *TMoeda::Le(QString::fromLatin1(c.total));
        d.SetNivel(0, c.matriculas, total);
        EXPECT_EQ(d.edtCusto(0)->text(), QString::fromUtf8(c.custo));
        EXPECT_EQ(TfrmMatriculas::CustoAluno(total, c.matriculas).has_value(), c.matriculas > 0);
    }
    // 1234567 / 12345 is 100,0054..., which rounds to 100,01.
    d.SetNivel(1, 12345, TMoeda::DeInteiro(1234567));
    EXPECT_EQ(d.edtMatriculas(1)->text(), "12.345");
    EXPECT_EQ(d.edtTotal(1)->text(), "1.234.567,00");
    EXPECT_EQ(d.edtCusto(1)->text(), "100,01");
    EXPECT_TRUE(d.edtTotal(1)->isReadOnly());
}

TEST_F(Relatorios, MatriculasMostraCadaNivelComSeuTotalECusto)
{
    Nova();
    TEnteFederado &ente = *Janela->Arvore()->ConfiguracaoDeclaracao().EnteFederado;
    ASSERT_NE(ente.Dados, nullptr);
    // All levels are reset before one gets 3 enrolments, so the other levels are sure to have
    // none.
    ente.Dados->Matriculas = TMatriculasNivel{};
    ente.Dados->Matriculas.Num_Matr_361 = 3;
    // An own-revenue expense of the elementary level, in the liquidated column.
    TArvore &arvore = *Janela->Arvore();
    TValoresCalculados &valores = *Janela->ValoresCalculados();
    const QString coluna = Janela->ColunaFase();
    ASSERT_EQ(coluna, "DL");
    // Searches for a cell that counts towards the total. It writes 1000,00 into one candidate
    // after another and asks for the total again, and both loops end as soon as that is no longer
    // zero.
    for (int i = 0; i < arvore.Count() && valores.GetDespesasEnsinoFundamental(coluna).EhZero(); ++i) {
        TPasta *p = arvore.GetPasta(i);
        if (!p || arvore.TemFilho(i) || p->Idn_Desp_Rece != u"D" || p->Cod_Subf != u"361" || p->Idn_Clas() != u"I")
            continue;
        CarregaListas(*p);
        // A folder without this column gives a negative index, and the inner loop is then skipped.
        const int c = p->Colunas.GetIndexOfIdnClas(coluna);
        for (int l = 0; c >= 0 && l < p->Itens.Count() && valores.GetDespesasEnsinoFundamental(coluna).EhZero(); ++l)
            if (!p->Itens.TemFilho(l) && !p->CelulaInibida(c, l))
                p->SetItemValue(c, l, "1000,00");
    }
    const TMoeda fundamental = valores.GetDespesasEnsinoFundamental(coluna);
    // Exactly 1000 proves that a counting cell was found and that no more than one of the cells
    // written counts.
    ASSERT_EQ(fundamental, TMoeda::DeInteiro(1000));
    int vistos = 0;
    Dialogo = [&](QDialog &d) {
        auto *m = qobject_cast<TfrmMatriculas *>(&d);
        EXPECT_NE(m, nullptr);
        if (!m)
            return int(QDialog::Rejected);
        // Counted inside the handler, because the checks that follow would be skipped unnoticed if
        // the dialog never opened.
        ++vistos;
        EXPECT_EQ(m->windowTitle(), "Matrículas");
        EXPECT_EQ(m->edtMatriculas(0)->text(), "3");
        EXPECT_EQ(m->edtTotal(0)->text(), "1.000,00");
        EXPECT_EQ(m->edtCusto(0)->text(), "333,33");
        // No enrolments: the total shows, the cost stays empty.
        for (int n = 1; n < TfrmMatriculas::Niveis; ++n) {
            EXPECT_EQ(m->edtMatriculas(n)->text(), "0") << n;
            EXPECT_FALSE(m->edtTotal(n)->text().isEmpty()) << n;
            EXPECT_TRUE(m->edtCusto(n)->text().isEmpty()) << n;
        }
        return int(QDialog::Accepted);
    };
    Executa("actMatriculas");
    EXPECT_EQ(vistos, 1);
}

TEST_F(Relatorios, DicasDePreenchimentoValemParaTodasAsPlanilhas)
{
    Nova();
    // Finds an entry of the hints submenu by its text, anew at each call; null if the submenu or
    // the entry is not there.
    auto dica = [this](const char *texto) -> QAction * {
        for (QAction *a : Janela->Menu("Exibir")->actions())
            if (a->menu() && a->text() == "Dicas de preenchimento")
                for (QAction *b : a->menu()->actions())
                    if (b->text() == QString::fromUtf8(texto))
                        return b;
        return nullptr;
    };
    // Leaf entry folders with an entry notice.
    TArvore &arvore = *Janela->Arvore();
    std::vector<TPasta *> pastas;
    for (int i = 0; i < arvore.Count() && pastas.size() < 2; ++i)
        if (TPasta *p = arvore.GetPasta(i); p && !arvore.TemFilho(i) && p->Idn_Tipo_Past() == u"E"
                                            && !p->Des_Avis_Entr().isEmpty())
            pastas.push_back(p);
    ASSERT_EQ(pastas.size(), 2u);
    auto aviso = [this](TPasta *p) {
        // Selecting the folder comes first, so that its view is there to be asked for. The view of
        // the second folder is therefore first requested while the hints are disabled.
        Janela->SelecionaNodo(p);
        auto *frame = qobject_cast<TfrmPastaPlanilha *>(Janela->VisaoPasta(p));
        EXPECT_NE(frame, nullptr);
        // isHidden tells whether the notice itself was hidden, whatever the state of the windows
        // around it; isVisible would also depend on them.
        return frame && !frame->TelaAviso()->isHidden();
    };
    EXPECT_TRUE(aviso(pastas[0]));
    ASSERT_NE(dica("Desabilitar em todas as planilhas"), nullptr);
    dica("Desabilitar em todas as planilhas")->trigger();
    EXPECT_FALSE(Janela->frmDemonstrativoFuncaoEducacao()->MensagemAviso().Ativa);
    EXPECT_FALSE(aviso(pastas[0]));  // a view made before
    EXPECT_FALSE(aviso(pastas[1]));  // and one made after
    dica("Habilitar em todas as planilhas")->trigger();
    EXPECT_TRUE(Janela->frmDemonstrativoFuncaoEducacao()->MensagemAviso().Ativa);
    EXPECT_TRUE(aviso(pastas[0]));
    EXPECT_TRUE(aviso(pastas[1]));
    // The fixture keeps the statement's notice from waiting for a click.
    Janela->frmDemonstrativoFuncaoEducacao()->MensagemAviso().Ativa = false;
}
