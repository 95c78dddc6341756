/*
 * Drives the main window without a user and checks how actions, menus, pages, tree and saved files
 * follow the state of the declaration. The fixture tests start from ConfiguraSistema(), which
 * leaves no declaration open, or from Nova(), which opens one, and then act through actions or
 * window methods. Answers to questions are given to Interacao before the step that asks, and hooks
 * such as ExecutaNovaDeclaracao replace modal dialogs. A new declaration counts as changed, so
 * tests clear that flag with SetDataChanged(false) where a later step would otherwise ask about
 * saving. The plain TEST cases build dialogs and helpers directly, on temporary folders or rows
 * held in memory.
 */
#include "app/Principal.h"
#include "support/JanelaTeste.h"
#include "model/ui/frmDadosGerais.h"
#include "model/ui/frmDemonstrativoFuncaoEducacao.h"
#include "app/DadosEscolasCenso.h"
#include "app/SelecaoAcao.h"
#include "app/Sobre.h"
#include "common/Excecoes.h"
#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Utils.h"
#include "computed/ValoresCalculados.h"
#include "model/cArvore.h"
#include "model/cNodo.h"
#include "model/cPasta.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Actions that need an open declaration. The tests expect the whole group to switch together: off
// with no declaration and after a failed configuration, on with either type of declaration,
// including the one without balance data.
const QStringList Dependentes{"actVerificarDados",      "actTransmitirDados",         "actIncorporarDados",
                              "actExportarDadosArquivoCSV", "actImportarDadosArquivoCSV", "actDemonstrativoFundeb",
                              "actRREO",                "actIndicadores",              "actQuadroResumoDespesas",
                              "actQuadroConsolidadoReceitas", "actQuadroConsolidadoDespesas",
                              "actDemonstrativoFuncaoEducacao", "actMatriculas", "actListaEscolasCenso",
                              "actImportarMatrizSaldos", "actCriticasRemuneracao", "actQuadroConsolidadoFUNDEB",
                              "actImportarProfissionaisCenso", "actControleRestosPagar"};
// Actions that must stay enabled with no declaration open, since they are how a user starts,
// restores or leaves.
const QStringList SempreDisponiveis{"actNovoArquivo", "actAbrirArquivo", "actCriarCopiaSeguranca",
                                    "actRestaurarCopiaSeguranca", "actImportarArquivoCriticasInibidas",
                                    "actDesbloqueioLinha", "actAtualizarDadosOrvak", "actManualInstrucoes",
                                    "actSobre", "actInformacoesContato", "actSair"};
}  // namespace

TEST_F(JanelaPrincipal, ConfiguraSemDeclaracaoDesabilitaAcoesDependentesERecusaSeusTratadores)
{
    Janela->ConfiguraSistema();
    EXPECT_FALSE(Janela->DeclaracaoAberta());
    EXPECT_EQ(Janela->Arvore()->Count(), 0);
    EXPECT_FALSE(Janela->Acao("actSalvarDados")->isEnabled());
    for (const QString &nome : Dependentes) {
        // The null check is fatal because the next line dereferences the action; the streamed name
        // tells which entry of the list failed.
        ASSERT_NE(Janela->Acao(nome), nullptr) << nome.toStdString();
        EXPECT_FALSE(Janela->Acao(nome)->isEnabled()) << nome.toStdString();
    }
    for (const QString &nome : SempreDisponiveis)
        EXPECT_TRUE(Janela->Acao(nome)->isEnabled()) << nome.toStdString();
    // A handler reached anyway refuses.
    Janela->Acao("actImportarMatrizSaldos")->setEnabled(true);
    // Forcing the action on first takes the disabled state out of play, so the refusal has to come
    // from the handler's own check for an open declaration.
    Janela->Acao("actImportarMatrizSaldos")->trigger();
    // Fatal when empty, because last() needs at least one element.
    ASSERT_FALSE(Interacao.Textos().isEmpty());
    EXPECT_TRUE(Interacao.Textos().last().startsWith("Nenhuma declaração está aberta."));
    // After a 2020 configuration the two hidden imports show.
    EXPECT_TRUE(Janela->Acao("actImportarMatrizSaldos")->isVisible());
    EXPECT_TRUE(Janela->Acao("actImportarMatriculas")->isVisible());
}

TEST_F(JanelaPrincipal, HabilitaAcoesPorEstadoDaDeclaracao)
{
    // One row per state. The third row is the odd one: the dependent actions are on as with
    // ordinary data, yet both menus and the tree are hidden, so enabling and visibility can't be
    // derived from one another.
    struct TCaso {
        const char *nome;
        bool abre;
        TTipoDeclaracao tipo;
        bool dependentes, menus, arvore;
    };
    const TCaso casos[] = {
        {"sem declaração", false, TTipoDeclaracao::tdDeclaracaoDados, false, true, true},
        {"com dados", true, TTipoDeclaracao::tdDeclaracaoDados, true, true, true},
        {"indisponibilidade", true, TTipoDeclaracao::tdDeclaracaoSemBalanco, true, false, false},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nome);
        // This flag outlives a single case, so it is reset to keep one row from influencing the
        // next.
        DeclaracaoIndisponibilidade = false;
        if (c.abre)
            Nova(c.tipo);
        else
            Janela->ConfiguraSistema();
        EXPECT_EQ(Janela->DeclaracaoAberta(), c.abre);
        for (const QString &nome : Dependentes)
            EXPECT_EQ(Janela->Acao(nome)->isEnabled(), c.dependentes) << nome.toStdString();
        // A new declaration counts as unsaved.
        EXPECT_EQ(Janela->Acao("actSalvarDados")->isEnabled(), c.abre);
        EXPECT_EQ(Janela->Menu("Relatórios")->menuAction()->isVisible(), c.menus);
        EXPECT_EQ(Janela->Menu("Exibir")->menuAction()->isVisible(), c.menus);
        // isHidden() reads the widget's own flag, whereas isVisible() would also need the parent
        // window to be on screen.
        EXPECT_EQ(!Janela->trvPastas()->isHidden(), c.arvore);
        // Leave without the save question.
        Janela->Arvore()->SetDataChanged(false);
    }
}

TEST_F(JanelaPrincipal, CadaNodoDaArvoreAmostraMostraSuaPagina)
{
    Nova();
    TArvore &arvore = *Janela->Arvore();
    // A tree with few nodes would let the loop below pass while checking next to nothing.
    ASSERT_GT(arvore.Count(), 10);
    EXPECT_NE(arvore.GetNodo(TTipoNodo::tnDadosGerais), nullptr);
    EXPECT_EQ(Janela->lblEnteFederado()->text(), "UF: São Paulo     Município: Bragança Paulista");
    // The general data of a new declaration can be typed.
    QWidget *nome = Janela->frmDadosGerais()->Controle(TCampoDadosGerais::Governante, TCampoResponsavel::Nome);
    ASSERT_NE(nome, nullptr);
    EXPECT_TRUE(nome->isEnabled());
    int vistos = 0;
    QSet<TTipoNodo> tipos;
    for (int i = 0; i < arvore.Count(); ++i) {
        TNodo *n = arvore.GetNodo(i);
        // PaginaNodo gives the page expected for the node's type; types that map to Nenhuma have
        // no page to show and are skipped.
        const TPaginaPrincipal esperada = PaginaNodo(n->Tipo());
        if (esperada == TPaginaPrincipal::Nenhuma)
            continue;
        // Folders of type "C" take part only while the tree is set to show all folders, so
        // selecting one in the other mode is not tested.
        if (n->Tipo() == TTipoNodo::tnPasta && arvore.GetPasta(i)->Idn_Tipo_Past() == "C" && !arvore.MostrarTodasPastas())
            continue;
        Janela->SelecionaNodo(n);
        EXPECT_EQ(Janela->NodoSelecionado(), n) << n->Texto().toStdString();
        EXPECT_EQ(Janela->PaginaAtual(), esperada) << n->Texto().toStdString();
        // The panel naming the state and municipality must give way on the general data node and
        // be present on the other visited nodes.
        EXPECT_EQ(Janela->panEnteFederado()->isHidden(), n->Tipo() == TTipoNodo::tnDadosGerais);
        tipos.insert(n->Tipo());
        ++vistos;
    }
    // Together with the list of types below, this proves that the two skips above did not empty
    // the loop of its important cases.
    EXPECT_GT(vistos, 10);
    for (TTipoNodo t : {TTipoNodo::tnDadosGerais, TTipoNodo::tnAdmDireta, TTipoNodo::tnPasta,
                        TTipoNodo::tnDespConsolSubfuncao, TTipoNodo::tnDeclaracaoResponsabilidade,
                        TTipoNodo::tnRemuneracaoProfissional1})
        EXPECT_TRUE(tipos.contains(t)) << int(t);
    // "Planilha Selecionada" follows the selection: a leaf folder only.
    for (int i = 0; i < arvore.Count(); ++i)
        if (arvore.IsPasta(i) && !arvore.TemFilho(i) && arvore.GetPasta(i)->Idn_Tipo_Past() == "E") {
            Janela->SelecionaNodo(arvore.GetNodo(i));
            EXPECT_TRUE(Janela->Acao("actPlanilhaSelecionada")->isEnabled());
            EXPECT_TRUE(Janela->Acao("actPlanilhaSelecionada")->text().startsWith("Planilha Selecionada ("));
            break;
        }
    // The general data node is not a folder, so moving to it must switch the action off again
    // after a folder had enabled it.
    Janela->SelecionaNodo(arvore.GetNodo(TTipoNodo::tnDadosGerais));
    EXPECT_FALSE(Janela->Acao("actPlanilhaSelecionada")->isEnabled());
    arvore.SetDataChanged(false);
}

TEST_F(JanelaPrincipal, ConfiguracaoQueFalhaDeixaAJanelaSemDeclaracao)
{
    Nova();
    ASSERT_TRUE(Janela->DeclaracaoAberta());
    Janela->Arvore()->SetDataChanged(false);
    // The address is kept to show that a failed configuration empties the existing tree and
    // doesn't swap it for another object, so pointers held elsewhere in the window still refer to
    // the same tree.
    TArvore *antiga = Janela->Arvore();
    // Only the program directory, the first argument, moves to the temporary folder; the data
    // directory stays as it is in the call that restores the setting below.
    DefineDiretorioPrograma(FDados.path() + u'/', FDados.path() + u'/');  // no store here
    // The exception reaches the caller, but the state checked next must already be consistent: an
    // empty tree, no declaration and the dependent actions off.
    EXPECT_ANY_THROW(Janela->ConfiguraSistema());
    EXPECT_EQ(Janela->Arvore(), antiga);
    EXPECT_EQ(Janela->Arvore()->Count(), 0);
    EXPECT_FALSE(Janela->DeclaracaoAberta());
    for (const QString &nome : Dependentes)
        EXPECT_FALSE(Janela->Acao(nome)->isEnabled()) << nome.toStdString();
    // The old store still serves: a later configuration over the real one works.
    DefineDiretorioPrograma(QStringLiteral(ORVAK_PROGRAM_DIR "/"), FDados.path() + u'/');
    EXPECT_NO_THROW(Janela->ConfiguraSistema());
}

TEST_F(JanelaPrincipal, CancelarAPerguntaDeSalvarMantemADeclaracao)
{
    Nova();
    ASSERT_TRUE(Janela->Arvore()->DataChanged());
    // The answer has to be queued before CriaNovaDeclaracao(), which asks about the unsaved
    // changes before it runs the dialog hook.
    Interacao.Responde(TResultadoModal::mrCancelar);
    bool chamado = false;
    // The assignment inside the return both records the call and reports acceptance, so if the
    // hook were reached the creation would go on and the test would notice.
    Janela->ExecutaNovaDeclaracao = [&](TEscolhaNovaDeclaracao &) { return chamado = true; };
    Janela->CriaNovaDeclaracao();
    EXPECT_FALSE(chamado);
    EXPECT_TRUE(Janela->DeclaracaoAberta());
    EXPECT_TRUE(Interacao.Textos().contains("Deseja salvar as alterações realizadas?"));
    Janela->Arvore()->SetDataChanged(false);
}

TEST_F(JanelaPrincipal, ArquivoComAnoOuPeriodoForaDoProgramaERecusadoAntesDeReconfigurar)
{
    Nova();
    Janela->Arvore()->SetDataChanged(false);
    // The node count serves as a fingerprint of the loaded tree: a reconfiguration would empty or
    // rebuild it.
    const int nodos = Janela->Arvore()->Count();
    const QString dir = Janela->DirArquivosXML();
    // The file names all carry 2020 and a period from 1 to 6, so a refusal has to come from the
    // content. In the first row the name says 2020 but the header says 2019; in the second the
    // header gives period 7, beyond the six bimesters of a year. The fifth row trades the closing
    // tag for an opening one, so a reader that stopped after the header would wrongly accept it.
    struct TCaso {
        const char *nome;
        QByteArray conteudo;
    } casos[] = {
        {"M350760_2020_1.xml", Cabecalho("São Paulo", "Bragança", 350760, 2019, 1, "x")},
        {"M350760_2020_2.xml", Cabecalho("São Paulo", "Bragança", 350760, 2020, 7, "x")},
        {"M350760_2020_3.xml", QByteArray("<Declaracao><Configuracao><Num_Ano>x</Num_Ano></Configuracao></Declaracao>")},
        {"M350760_2020_4.xml", QByteArray("não é xml")},
        // well-formed header, broken further on
        {"M350760_2020_5.xml", Cabecalho("São Paulo", "Bragança", 350760, 2020, 1, "x").replace("</Declaracao>", "<Pasta>")},
        // a year only deeper than the settings' own children
        {"M350760_2020_6.xml", QByteArray("<Declaracao><Configuracao><X><Num_Ano>2020</Num_Ano></X>"
                                          "<Num_Peri>1</Num_Peri></Configuracao></Declaracao>")},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nome);
        Grava(dir + c.nome, c.conteudo);
        EXPECT_FALSE(Janela->AbreDeclaracao(dir + c.nome));
        EXPECT_EQ(Janela->ConfiguracaoSistema().AnoPeriodo->Ano(), 2020);
        EXPECT_EQ(Janela->Arvore()->Count(), nodos);  // nothing reconfigured
    }
}

TEST(SelecaoAcao, ListaOsArquivosBonsEIgnoraOsDanificadosEEstranhos)
{
    QTemporaryDir tmp;
    // The trailing slash is part of the value, since file names are appended to it directly.
    const QString dir = tmp.path() + u'/';
    Grava(dir + "M350760_2020_1.xml", Cabecalho("São Paulo", "Bragança Paulista", 350760, 2020, 1, "1º Bimestre"));
    // The upper-case extension is deliberate: the file must still be listed, which the two entries
    // expected under Bragança Paulista confirm.
    Grava(dir + "M350760_2020_2.XML", Cabecalho("São Paulo", "Bragança Paulista", 350760, 2020, 2, "2º Bimestre"));
    // Same name of municipality under another state: its own node.
    Grava(dir + "M310000_2020_1.xml", Cabecalho("Minas Gerais", "Bragança Paulista", 310000, 2020, 1, "1º Bimestre"));
    // Copied under another name: listed under the standard name.
    Grava(dir + "M999999_2020_3.xml", Cabecalho("São Paulo", "Atibaia", 350410, 2020, 3, "3º Bimestre"));
    Grava(dir + "M350761_2020_1.xml", QByteArray("<Declaracao><Configuracao><Num_Ano>2020"));  // truncated
    Grava(dir + "M350762_2020_1.xml", QByteArray("<Outro><Coisa/></Outro>"));                   // foreign
    Grava(dir + "M350763_2020_x.xml", Cabecalho("São Paulo", "X", 350763, 2020, 0, "?"));       // bad period
    Grava(dir + "M350760_2019_1.xml", Cabecalho("São Paulo", "Bragança Paulista", 350760, 2019, 1, "1º"));  // other year
    Grava(dir + "leia-me.xml", QByteArray("<x/>"));

    TfrmSelecaoAcao d(dir, false, 2020);
    // Nine files are written and five of them stay out of the tree, yet three are reported here,
    // so a file can also be passed over without being reported.
    EXPECT_EQ(d.Ignorados().size(), 3);
    QTreeWidget *t = d.trvArquivos();
    ASSERT_EQ(t->topLevelItemCount(), 2);
    // The states come out in alphabetical order although the São Paulo files were written first.
    EXPECT_EQ(t->topLevelItem(0)->text(0), "Minas Gerais");
    EXPECT_EQ(t->topLevelItem(1)->text(0), "São Paulo");
    QTreeWidgetItem *sp = t->topLevelItem(1);
    ASSERT_EQ(sp->childCount(), 2);
    EXPECT_EQ(sp->child(0)->text(0), "Atibaia");
    EXPECT_EQ(sp->child(1)->childCount(), 2);
    // With files present, opening is the preselected option, but OK stays off until a file is
    // picked.
    EXPECT_TRUE(d.rbtAbrir()->isChecked());
    EXPECT_FALSE(d.btnOK()->isEnabled());
    // The tree runs state, municipality, file. This file was saved as M999999_2020_3.xml, and the
    // expected path is built from its header instead: code 350410, year 2020, period 3.
    t->setCurrentItem(sp->child(0)->child(0));
    EXPECT_EQ(d.Arquivo(), dir + "M350410_2020_3.xml");
    EXPECT_TRUE(d.btnOK()->isEnabled());
    // A state node stands for no file, so selecting it must clear the earlier choice and disable
    // OK, not keep the last file.
    t->setCurrentItem(sp);
    EXPECT_TRUE(d.Arquivo().isEmpty());
    EXPECT_FALSE(d.btnOK()->isEnabled());
    // Starting a new declaration needs no file, so OK comes on although the state node is still
    // selected.
    d.rbtNovo()->click();
    EXPECT_TRUE(d.btnOK()->isEnabled());
    d.Confirma();
    EXPECT_EQ(d.Acao(), TAcao::acNovo);
}

TEST(SelecaoAcao, PastaVaziaEModoSomenteAbrir)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + u'/';
    {
        // With nothing to open, the dialog falls back to the new declaration option and can be
        // confirmed at once. The block ends this dialog before a file is added to the folder.
        TfrmSelecaoAcao d(dir, false, 2020);
        EXPECT_TRUE(d.rbtNovo()->isChecked());
        EXPECT_FALSE(d.rbtAbrir()->isEnabled());
        EXPECT_TRUE(d.btnOK()->isEnabled());
        EXPECT_EQ(d.windowTitle(), "Orvak");
    }
    Grava(dir + "M350760_2020_1.xml", Cabecalho("São Paulo", "Bragança Paulista", 350760, 2020, 1, "1º Bimestre"));
    // The second argument restricts the dialog to opening: the option panel is hidden, the title
    // changes and OK depends on a selected file alone.
    TfrmSelecaoAcao d(dir, true, 2020);
    EXPECT_TRUE(d.panOpcoes()->isHidden());
    EXPECT_EQ(d.windowTitle(), "Orvak - Abrir arquivo");
    EXPECT_FALSE(d.btnOK()->isEnabled());
    d.trvArquivos()->setCurrentItem(d.trvArquivos()->topLevelItem(0)->child(0)->child(0));
    EXPECT_TRUE(d.btnOK()->isEnabled());
    d.Confirma();
    EXPECT_EQ(d.Acao(), TAcao::acAbrir);
}

TEST(InputBoxInteiro, RecusaOQueNaoEInteiroNoIntervalo)
{
    TInteracaoGravada interacao;
    // Declared after the recorder it refers to, so it is destroyed first and the recorder outlives
    // it.
    TInteracaoInstalada instalada(interacao);
    // Limits are 1 and 10. "abc" and the empty text are not numbers, "11" is above the range and
    // "0" below it, which makes the four error messages counted later; "7" then ends the loop.
    QStringList respostas{"abc", "", "11", "0", "7"};
    QString promptVisto;
    // Starts outside the accepted range, so a result of 7 can only come from the answers.
    int valor = -1;
    // The callback replaces the input dialog: it receives the prompt with the range added, writes
    // the typed text to its third parameter, and returns true for OK or false for cancel.
    EXPECT_TRUE(InputBoxInteiro(valor, "Título", "Quantidade", 3, 1, 10, [&](const QString &, const QString &p, QString &r) {
        promptVisto = p;
        r = respostas.takeFirst();
        return true;
    }));
    EXPECT_EQ(valor, 7);
    EXPECT_EQ(promptVisto, "Quantidade (1..10)");
    EXPECT_EQ(interacao.Textos().count("Valor inválido."), 4);
    // Cancelling returns false but still overwrites the variable, here from 7 to the default 3, so
    // a caller must test the result before using the value.
    EXPECT_FALSE(InputBoxInteiro(valor, "T", "P", 3, 1, 10, [](const QString &, const QString &, QString &) { return false; }));
    EXPECT_EQ(valor, 3);
}

TEST(Principal, LinhaDeInicioDoLogTemOitentaCaracteres)
{
    EXPECT_EQ(TfrmOrvak_Base::LinhaInicioExecucao.size(), 80);
    EXPECT_EQ(TfrmOrvak::EquivalenciaItensTelim().size(), 29u);
}

TEST_F(JanelaPrincipal, CriaDigitaSalvaFechaEReabreComOsMesmosValores)
{
    Nova();
    ASSERT_TRUE(Janela->DeclaracaoAberta());
    Janela->show();
    // qobject_cast gives null if the control is of another class, which the assertion below turns
    // into a clear failure.
    auto *nome = qobject_cast<QLineEdit *>(
        Janela->frmDadosGerais()->Controle(TCampoDadosGerais::Governante, TCampoResponsavel::Nome));
    ASSERT_NE(nome, nullptr);
    nome->setFocus();
    QTest::keyClicks(nome, "Maria da Silva");
    // Tab moves the focus away, so handling tied to the end of editing has run before the model is
    // checked.
    QTest::keyClick(nome, Qt::Key_Tab);
    EXPECT_EQ(Janela->Dados().DadosGerais.Responsavel(TCampoDadosGerais::Governante)->Nome(), "Maria da Silva");
    TArvore &arvore = *Janela->Arvore();
    TPasta *receitas = nullptr;
    // The position is kept beside the pointer because the tree is cleared and read again below;
    // the folder is then looked up by index, not through the old pointer.
    int indice = -1;
    for (int i = 0; i < arvore.Count() && !receitas; ++i)
        if (arvore.IsPasta(i) && !arvore.TemFilho(i) && arvore.GetPasta(i)->Idn_Tipo_Past() == "E") {
            receitas = arvore.GetPasta(i);
            indice = i;
        }
    ASSERT_NE(receitas, nullptr);
    Janela->SelecionaNodo(receitas);
    ASSERT_EQ(Janela->PaginaAtual(), TPaginaPrincipal::Planilhas);
    // The first account without sub-accounts.
    int linha = -1;
    // Looks for a row that accepts typing: one with no accounts under it, whose first column is
    // not inhibited.
    for (int l = 0; l < receitas->Itens.Count() && linha < 0; ++l)
        if (!receitas->Itens.TemFilho(l) && !receitas->CelulaInibida(0, l))
            linha = l;
    ASSERT_GE(linha, 0);
    receitas->SetItemValue(0, linha, "1234,56");
    ASSERT_GE(linha, 0);
    EXPECT_TRUE(receitas->Preenchida());
    EXPECT_TRUE(Janela->Acao("actSalvarDados")->isEnabled());

    Janela->SalvaArquivo("Salvando arquivo...", {});
    // The name follows from the declaration: municipality 350760, year 2020, period 1.
    const QString arquivo = Janela->DirArquivosXML() + "M350760_2020_1.xml";
    ASSERT_TRUE(QFile::exists(arquivo));
    EXPECT_FALSE(Janela->Arvore()->DataChanged());
    EXPECT_FALSE(Janela->Acao("actSalvarDados")->isEnabled());

    // Closing the declaration first empties the tree, so the values found after reopening must
    // come from the file and not from memory.
    Janela->ConfiguraSistema();
    EXPECT_FALSE(Janela->DeclaracaoAberta());
    ASSERT_TRUE(Janela->AbreDeclaracao(arquivo));
    EXPECT_TRUE(Janela->DeclaracaoAberta());
    EXPECT_FALSE(Janela->Arvore()->DataChanged());
    EXPECT_EQ(Janela->Dados().DadosGerais.Responsavel(TCampoDadosGerais::Governante)->Nome(), "Maria da Silva");
    // The same edit control is used before and after reopening, so this checks that loading
    // refreshes the form as well as the model.
    EXPECT_EQ(nome->text(), "Maria da Silva");
    TPasta *reaberta = Janela->Arvore()->GetPasta(indice);
    ASSERT_NE(reaberta, nullptr);
    EXPECT_TRUE(reaberta->Preenchida());
    // Amounts count in ten-thousandths: 1234.56 times 10,000 is 12,345,600 units.
    EXPECT_EQ(reaberta->GetItemValue(0, linha), TMoeda::DeUnidades(12345600));
    EXPECT_TRUE(reaberta->Preenchida());
    EXPECT_EQ(Janela->lblEnteFederado()->text(), "UF: São Paulo     Município: Bragança Paulista");
    // The start dialog lists it.
    TfrmSelecaoAcao d(Janela->DirArquivosXML(), true, 2020);
    EXPECT_EQ(d.Entradas().size(), 1);
    EXPECT_TRUE(d.Ignorados().isEmpty());
}

TEST(EscolasCenso, ListaEExportaComONomeProtegido)
{
    // The second name holds both the field separator and quotation marks, the two things that
    // would break a row if written as they are.
    std::vector<TLinhaEscola> escolas{{35, 350760, 11, "EE Alfa", {}}, {35, 350760, 12, "EM Beta; anexo \"B\"", {}}};
    TfrmEscolasCenso lista(escolas);
    EXPECT_EQ(lista.grdEscolas()->rowCount(), 2);
    EXPECT_EQ(lista.grdEscolas()->item(1, 1)->text(), "EM Beta; anexo \"B\"");
    EXPECT_EQ(lista.lblTotal()->text(), "Total de Registros: 2");
    EXPECT_TRUE(lista.btnExportar()->isEnabled());
    QTemporaryDir tmp;
    const QString arquivo = tmp.path() + "/e.CSV";
    ASSERT_TRUE(lista.Exporta(arquivo));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Rows end in CR LF and carry just the code and the name. The plain name goes out bare, while
    // the other is wrapped in quotes with its inner quotes doubled, so the text ends in three: two
    // for the inner mark and one closing the field.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "11;EE Alfa\r\n12;\"EM Beta; anexo \"\"B\"\"\"\r\n");
    // An empty list still shows its total, as zero, but offers nothing to export.
    TfrmEscolasCenso vazia({});
    EXPECT_FALSE(vazia.btnExportar()->isEnabled());
    EXPECT_EQ(vazia.lblTotal()->text(), "Total de Registros: 0");
}

TEST(SelecionaColuna, ComecaNaDespesaEmpenhada)
{
    TfrmSelecionaColuna d;
    EXPECT_EQ(d.Opcao(), 1);
    EXPECT_EQ(d.Classe(), "DE");
    d.SetOpcao(4);
    EXPECT_EQ(d.Classe(), "DO");
    // Esc presses OK.
    d.show();
    // QDialog rejects on Escape by default, so an Accepted result shows that this dialog handles
    // the key in its own way.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(JanelaPrincipal, NovaDeclaracaoDoBimestreSeguinteLeOArquivoAnteriorESegueSeuPeriodo)
{
    Nova();
    Janela->Dados().DadosGerais.Responsavel(TCampoDadosGerais::Governante)->SetNome("Maria da Silva");
    // Saving leaves the period 1 file on disk for the next declaration to read and clears the
    // changed flag, so CriaNovaDeclaracao() has no reason to ask about saving.
    Janela->SalvaArquivo("Salvando arquivo...", {});
    ASSERT_FALSE(Janela->Arvore()->DataChanged());

    // The choice carries place, year and period but no names, so the governor's name expected
    // later has to come from the earlier declaration.
    Janela->ExecutaNovaDeclaracao = [](TEscolhaNovaDeclaracao &e) {
        e.Cod_UF = 35;
        e.Cod_Muni = 350760;
        e.Ano = 2020;
        e.Periodo = 2;
        return true;
    };
    Janela->CriaNovaDeclaracao();
    ASSERT_TRUE(Janela->DeclaracaoAberta());
    // The tree follows the bimester being declared, not period 1.
    EXPECT_EQ(Janela->Arvore()->Num_Peri(), 2);
    EXPECT_EQ(Janela->ConfiguracaoSistema().AnoPeriodo->Periodo(), 2);
    EXPECT_EQ(Janela->lblAnoPeriodo()->text(), "  " + Janela->ConfiguracaoSistema().AnoPeriodo->DescricaoAnoPeriodo());
    EXPECT_EQ(Janela->Dados().DadosGerais.Responsavel(TCampoDadosGerais::Governante)->Nome(), "Maria da Silva");
    // The copied data came from a saved file, yet the period 2 declaration has not been saved
    // itself and must count as changed.
    EXPECT_TRUE(Janela->Arvore()->DataChanged());
    // The chosen type holds after the previous file was read.
    EXPECT_EQ(Janela->Arvore()->ConfiguracaoDeclaracao().TipoDeclaracao, TTipoDeclaracao::tdDeclaracaoDados);
    EXPECT_FALSE(DeclaracaoIndisponibilidade);
    Janela->Arvore()->SetDataChanged(false);
}

TEST_F(JanelaPrincipal, FecharComAlteracoesPerguntaECancelarMantemAJanela)
{
    Nova();
    Janela->show();
    // Cancel must stop the closing itself: close() returns false and the window and its temporary
    // folder remain.
    Interacao.Responde(TResultadoModal::mrCancelar);
    EXPECT_FALSE(Janela->close());
    EXPECT_TRUE(Janela->isVisible());
    const QString temp = Janela->DirTemp();
    EXPECT_TRUE(QDir(temp).exists());
    // Answering no discards the changes, lets the window close and has the temporary folder
    // removed with it.
    Interacao.Responde(TResultadoModal::mrNao);
    EXPECT_TRUE(Janela->close());
    EXPECT_FALSE(QDir(temp).exists());
}

TEST_F(JanelaPrincipal, SalvamentoQueFalhaDeixaADeclaracaoAlteradaEAJanelaDisponivel)
{
    // Just the save throws; the other two overrides merely report failure, so the error seen below
    // can be traced to saving.
    struct TArquivoQueFalha : IArquivoDeclaracao {
        bool ArquivoValido(const QString &, TConfiguracaoDeclaracao &, bool) override { return false; }
        bool AbreArquivo(const QString &) override { return false; }
        void SalvaArquivo(const QString &, const TValorIndicadores &) override { throw EErro("Disco cheio."); }
    };
    // The hook must be in place before the save, which takes its file object from here.
    Janela->CriaArquivoDeclaracao = [](TfrmOrvak_Base &) { return std::make_unique<TArquivoQueFalha>(); };
    Nova();
    ASSERT_TRUE(Janela->Acao("actSalvarDados")->isEnabled());
    Janela->Acao("actSalvarDados")->trigger();  // the guard shows the error
    EXPECT_TRUE(Interacao.Textos().contains("Disco cheio."));
    EXPECT_FALSE(Interacao.Textos().contains("Arquivo salvo corretamente."));
    EXPECT_TRUE(Janela->Arvore()->DataChanged());
    // The exception must not leave the window disabled or the system marked busy, or the user
    // could not try to save again.
    EXPECT_TRUE(Janela->isEnabled());
    EXPECT_EQ(Janela->EstadoSistema(), TEstadoSistema::esDisponivel);
    EXPECT_TRUE(Janela->Acao("actSalvarDados")->isEnabled());
    // Yes to the save question with a failing save keeps the declaration.
    Interacao.Responde(TResultadoModal::mrSim);
    // A failed save counts like a cancel: the method returns false, without letting the exception
    // out, so a caller knows not to discard the declaration.
    EXPECT_FALSE(Janela->ConfirmaSalvarAlteracoes());
    Janela->Arvore()->SetDataChanged(false);
}

TEST_F(JanelaPrincipal, LacoInicialVoltaAoDialogoQuandoOArquivoNaoAbreEParaAoCancelar)
{
    Janela->ConfiguraSistema();
    const QString ruim = Janela->DirArquivosXML() + "M350760_2020_1.xml";
    // The header alone is enough for the dialog to list the file, but opening it fails, which is
    // the combination that sends the loop back to the dialog.
    Grava(ruim, Cabecalho("São Paulo", "Bragança Paulista", 350760, 2020, 1, "1º Bimestre/2020"));  // no data
    int vezes = 0;
    // The first two runs pick the same bad file and confirm; the third returns false. That gives
    // exactly three calls, proving that a failed open repeats the dialog and a cancel ends the
    // loop.
    Janela->ExecutaSelecao = [&](TfrmSelecaoAcao &d) {
        ++vezes;
        if (vezes > 2)
            return false;  // cancelled
        d.trvArquivos()->setCurrentItem(d.trvArquivos()->topLevelItem(0)->child(0)->child(0));
        d.Confirma();
        return true;
    };
    Janela->SelecionaAcao();
    EXPECT_EQ(vezes, 3);
    EXPECT_FALSE(Janela->DeclaracaoAberta());
    for (const QString &nome : Dependentes)
        EXPECT_FALSE(Janela->Acao(nome)->isEnabled()) << nome.toStdString();
}

// The computed values read the entity's budget and the typed general-data
// totals, for a new declaration and after reopening it.
TEST_F(JanelaPrincipal, ValoresCalculadosLeemOOrcamentoDoEnteEOsTotaisDigitados)
{
    Nova();
    ASSERT_TRUE(Janela->DeclaracaoAberta());
    const TMoeda orcado = *TMoeda::Le(QStringLiteral("62000000"));
    // The test does not type this amount: it is the entity's budget, found by account code, and
    // must already be available in a new declaration.
    EXPECT_EQ(Janela->ValoresCalculados()->GetValorContaReceitaOrcada(QStringLiteral("41112020000")), orcado);
    EXPECT_EQ(Janela->ValoresCalculados()->GetValorContaDespesaOrcada(QStringLiteral("98")),
              *TMoeda::Le(QStringLiteral("10300000")));
    Janela->Dados().DadosGerais.SetValor(TCampoDadosGerais::ReceReal, *TMoeda::Le(QStringLiteral("1000")));
    Janela->Dados().DadosGerais.SetValor(TCampoDadosGerais::DespEmpe, *TMoeda::Le(QStringLiteral("400")));
    // Value 260 here is revenue less expenditure, 1000 - 400 = 600. No recalculation is requested
    // between setting the totals and reading the result.
    EXPECT_EQ(Janela->ValoresCalculados()->GetValor(260), *TMoeda::Le(QStringLiteral("600")));

    Janela->SalvaArquivo(QStringLiteral("Salvando arquivo..."), QString());
    // The path is spelled out from the data folder instead of taken from DirArquivosXML(), so it
    // also checks that files go into a subfolder named after the year.
    const QString arquivo = FDados.path() + QStringLiteral("/Arquivos_2020/M350760_2020_1.xml");
    ASSERT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
    ASSERT_TRUE(Janela->AbreDeclaracao(arquivo));
    EXPECT_EQ(Janela->ValoresCalculados()->GetValorContaReceitaOrcada(QStringLiteral("41112020000")), orcado);
}
