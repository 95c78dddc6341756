/*
 * Runs the main window's real actions on a declaration and checks which cells get filled, kept or
 * refused: on creation, saving, reopening, CSV import, merging another declaration's file, and the
 * debug fills. The fixture creates, saves and reopens declarations and reads or types cells by
 * item code, while each test replaces the window's callbacks for file choice, dialogs and number
 * input, so nothing waits for a user. Message boxes go through Interacao: a test queues the answer
 * first, triggers the action, then reads the recorded texts. Tree and folder pointers belong to
 * the open declaration, so they are fetched again after a new one is created or a file is opened.
 */
#include "support/JanelaTeste.h"

#include "common/Funcoes.h"
#include "common/Utils.h"
#include "files/ArquivoCSVDeclaracao.h"
#include "files/UClsRestosAPagar.h"
#include "files/ui/frmIncorporacaoDados.h"
#include "model/cArvore.h"
#include "model/cModeloArvore.h"
#include "model/cPasta.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeView>

namespace {

// Viçosa (MG): indicator 1.4 of 7.5, FUNDEB receipts of 1,102,500.00 and
// row "11" unlocked in the store's row-unlock table.
constexpr int UFVicosa = 31;
constexpr int Vicosa = 317130;

// Expected amounts are written with a point before the decimals, unlike typed cell texts such as
// "1234,56". The parse result is dereferenced unchecked, so the text must be a valid amount.
TMoeda Reais(const char *texto)
{
    return *TMoeda::Le(QString::fromLatin1(texto), u'.');
}

class Preenchimentos : public JanelaPrincipal {
protected:
    // Creates a declaration without showing the choice dialog. The ASSERT at the end leaves only
    // this helper, not the calling test.
    void NovaDe(int uf, int muni, TTipoDeclaracao tipo = TTipoDeclaracao::tdDeclaracaoDados)
    {
        // Unsaved edits of the declaration still open are given up here, so replacing it does not
        // depend on an answer to a save question.
        if (Janela->Arvore())
            Janela->Arvore()->SetDataChanged(false);
        Janela->ConfiguraSistema();
        // Captured by value because the callback stays stored in the window after this method
        // returns; references to the parameters would dangle.
        Janela->ExecutaNovaDeclaracao = [=](TEscolhaNovaDeclaracao &e) {
            e.Tipo = tipo;
            e.Cod_UF = uf;
            e.Cod_Muni = muni;
            return true;
        };
        Janela->CriaNovaDeclaracao();
        ASSERT_TRUE(Janela->DeclaracaoAberta());
    }
    // The last complementary-information folder.
    TPasta *Complementar() const
    {
        // Searches from the end, so the first match is the last folder of type "N". Item and
        // Digita use the result directly and therefore need an open declaration that has such a
        // folder.
        TArvore &a = *Janela->Arvore();
        for (int i = a.Count() - 1; i >= 0; --i)
            if (TPasta *p = a.GetPasta(i); p && p->Idn_Tipo_Past() == "N") {
                // The lists are loaded on demand and must be there before a caller looks up an
                // item by its code.
                if (!p->ListasPlanilhaCarregadas())
                    p->CarregaListasPlanilha();
                return p;
            }
        return nullptr;
    }
    // Reads column 0 of the row with this code. The row index is looked up on each call, so the
    // tests do not depend on row positions.
    TMoeda Item(const char *codigo) const
    {
        TPasta *p = Complementar();
        return p->GetItemValue(0, p->Itens.GetIndexOfCodExib(QString::fromLatin1(codigo)));
    }
    // Takes the text as a user types it, with a comma before the decimals: "720,10" is later
    // compared as 720.10.
    void Digita(const char *codigo, const QString &texto) const
    {
        TPasta *p = Complementar();
        p->SetItemValue(0, p->Itens.GetIndexOfCodExib(QString::fromLatin1(codigo)), texto);
    }
    // Saves and returns the path of the declaration's own file. The path is read after the save,
    // and the changed flag must be off by then.
    QString Salva()
    {
        Janela->SalvaArquivo(QStringLiteral("Salvando arquivo..."), {});
        EXPECT_FALSE(Janela->Arvore()->DataChanged());
        return Janela->Arvore()->ConfiguracaoDeclaracao().Arquivo;
    }
    // Opening may refill cells, as "51" going from 735,000 to 1,102,500 shows, yet the declaration
    // must still count as unchanged afterwards.
    void Reabre(const QString &arquivo)
    {
        Janela->ConfiguraSistema();
        ASSERT_TRUE(Janela->AbreDeclaracao(arquivo));
        EXPECT_FALSE(Janela->Arvore()->DataChanged());
    }
    // The first revenue entry folder without children and a cell the user types.
    std::pair<TPasta *, int> CelulaReceita() const
    {
        // Accepts only a folder without children, of type "E" and marked "R", that has a typable
        // cell in column 0. Returns the folder with the row, or a null pointer with -1, which
        // callers must check before using the pair.
        TArvore &a = *Janela->Arvore();
        for (int i = 0; i < a.Count(); ++i) {
            TPasta *p = a.GetPasta(i);
            if (!p || a.TemFilho(i) || p->Idn_Tipo_Past() != "E" || p->Idn_Desp_Rece != "R")
                continue;
            if (!p->ListasPlanilhaCarregadas())
                p->CarregaListasPlanilha();
            for (int l = 0; l < p->Itens.Count(); ++l)
                if (p->CelulaDigitavel(0, l))
                    return {p, l};
        }
        return {nullptr, -1};
    }
    // A disabled QAction ignores trigger(), so a test of a disabled action has to enable it first.
    void Dispara(const char *acao) { Janela->Acao(QString::fromLatin1(acao))->trigger(); }
};

}  // namespace

// Follows one file through two reopenings, because the result of each depends on whether the saved
// "5" equals the saved "51" + "52".
TEST_F(Preenchimentos, AberturaRepeteAParcela51DaReferenciaEmCadaReabertura)
{
    NovaDe(UFVicosa, Vicosa);
    // The creation fills: "51" = round(1,102,500 x 5 / 7.5), "52" the rest;
    // the unlocked row "11" is left to the user.
    EXPECT_EQ(Item("5"), Reais("1102500"));
    EXPECT_EQ(Item("51"), Reais("735000"));
    EXPECT_EQ(Item("52"), Reais("367500"));
    EXPECT_EQ(Item("411"), Reais("1102500"));
    EXPECT_EQ(Item("412"), Reais("2047720.10"));
    EXPECT_EQ(Item("11"), TMoeda());
    // A nonzero value in the unlocked row makes it visible if either reopening overwrites what the
    // user typed.
    Digita("11", "1234,56");

    const QString arquivo = Salva();
    ASSERT_TRUE(QFile::exists(arquivo));
    // Saved "5" equals "51" + "52": "5" and "51" take the reference value,
    // "52" keeps its own, so the split no longer adds up to "5".
    Reabre(arquivo);
    EXPECT_EQ(Item("5"), Reais("1102500"));
    EXPECT_EQ(Item("51"), Reais("1102500"));
    EXPECT_EQ(Item("52"), Reais("367500"));
    EXPECT_EQ(Item("11"), Reais("1234.56"));
    // Now "5" differs from "51" + "52": "5" takes the saved sum.
    Salva();
    Reabre(arquivo);
    // The saved parts are 1,102,500 + 367,500 = 1,470,000, while the saved "5" was still
    // 1,102,500; the mismatch selects the other branch, and the parts themselves stay as they
    // were.
    EXPECT_EQ(Item("5"), Reais("1470000"));
    EXPECT_EQ(Item("51"), Reais("1102500"));
    EXPECT_EQ(Item("52"), Reais("367500"));
    EXPECT_EQ(Item("11"), Reais("1234.56"));
}

TEST_F(Preenchimentos, SalvarPreencheOsRestosAPagarDasInformacoesComplementares)
{
    NovaDe(UFVicosa, Vicosa);
    Digita("421", "2500");
    Digita("15", "720,10");
    // Selecting the folder refreshes its derived values, as saving does.
    ASSERT_EQ(Complementar()->Texto(), "Informações Complementares");
    Janela->SelecionaNodo(Complementar());
    EXPECT_EQ(Item("431"), Reais("1100000"));
    // Wipes the value that selecting the folder had just filled in, so the 1,100,000 expected
    // after the save can only come from the save itself.
    Digita("431", "0");
    Salva();
    // 431 = 411 (1,102,500.00) - 421 (2,500.00) without expense;
    // 432 = 412 (2,047,720.10) - 15 (720.10).
    EXPECT_EQ(Item("431"), Reais("1100000"));
    EXPECT_EQ(Item("432"), Reais("2047000"));
    // Built on the same tree after the save, the class must report the balances that rows "431"
    // and "432" show.
    const TClsRestosAPagar restos(Janela->Arvore(), Janela->ControleCriticas());
    EXPECT_EQ(restos.vfDespFundebSaldoAtual(), Reais("1100000"));
    EXPECT_EQ(restos.vfDespPropriasSaldoAtual(), Reais("2047000"));
}

TEST_F(Preenchimentos, ImportacaoCSVSoPreencheQuandoImportouAlgoEPreservaALinhaDesbloqueada)
{
    NovaDe(UFVicosa, Vicosa);
    Digita("11", "1234,56");
    // A marker: the creation fill would put 1,102,500 here, so 999 surviving an import attempt
    // proves that the fills did not run.
    Digita("411", "999");
    const auto [receita, linha] = CelulaReceita();
    ASSERT_NE(receita, nullptr);
    receita->SetItemValue(0, linha, "321,09");
    TArvore &arvore = *Janela->Arvore();
    const QString csv = FDados.path() + "/receita.csv";
    ASSERT_TRUE(ExportaArquivoCSV(arvore, arvore.GetIndexOfNodo(receita), csv, Janela->Dados().Instituicoes, nullptr));
    // The cell is zeroed after the export, so finding 321.09 in it later proves the value came
    // from the file.
    receita->SetItemValue(0, linha, "0");
    Janela->SelecionaNodo(receita);

    // Each case stops the import at a later step: no file chosen, the subtree choice cancelled,
    // then the replacement of everything declined. The two flags are the return value and the
    // output argument of EscolheSubArvore.
    struct TCaso {
        const char *nome;
        QString arquivo;
        bool subArvore;
        bool apenasSelecionado;
    } const casos[] = {
        {"arquivo não escolhido", QString(), true, true},
        {"seleção cancelada", csv, false, true},
        {"substituição de tudo recusada", csv, true, false},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Captures the loop's case by reference, so it is valid only during this iteration; both
        // callbacks are set again before the next trigger.
        Janela->EscolheArquivo = [&](const QString &, const QString &) { return c.arquivo; };
        Janela->EscolheSubArvore = [&](const QString &titulo, bool &apenas) {
            EXPECT_EQ(titulo, "Importar arquivo CSV...");
            apenas = c.apenasSelecionado;
            return c.subArvore;
        };
        // Answers the replacement question, which the third case reaches by not restricting the
        // import to the selected folder.
        Interacao.Responde(TResultadoModal::mrNao);
        Dispara("actImportarDadosArquivoCSV");
        Interacao.Limpa();
        EXPECT_EQ(Item("411"), Reais("999"));
        EXPECT_EQ(receita->GetItemValue(0, linha), TMoeda());
    }

    Janela->EscolheArquivo = [&](const QString &, const QString &) { return csv; };
    // The assignment does two jobs: it sets the output argument to "selected only" and returns
    // true, which accepts the choice.
    Janela->EscolheSubArvore = [](const QString &, bool &apenas) { return apenas = true; };
    Interacao.Limpa();
    Dispara("actImportarDadosArquivoCSV");
    EXPECT_EQ(Interacao.Textos(), QStringList{"O arquivo foi importado com sucesso."});
    EXPECT_EQ(receita->GetItemValue(0, linha), Reais("321.09"));
    // The creation fills ran; the unlocked row keeps what was typed, through the save too.
    EXPECT_EQ(Item("411"), Reais("1102500"));
    EXPECT_EQ(Item("11"), Reais("1234.56"));
    // The row is checked once more after a full round trip, since opening a file runs fills of its
    // own.
    Reabre(Salva());
    EXPECT_EQ(Item("11"), Reais("1234.56"));
}

TEST_F(Preenchimentos, IncorporacaoMescladaSoComArquivoBomDoMesmoMunicipio)
{
    const QString dir = FDados.path() + u'/';
    // Copies the file of whichever declaration is open at the time of the call, so a save must
    // come first. An existing target is removed because QFile::copy does not overwrite.
    auto copia = [&](const QString &nome) {
        const QString destino = dir + nome;
        QFile::remove(destino);
        EXPECT_TRUE(QFile::copy(Janela->Arvore()->ConfiguracaoDeclaracao().Arquivo, destino));
        return destino;
    };
    NovaDe(UFVicosa, Vicosa);
    Salva();
    const QString outroMunicipio = copia("vicosa.xml");
    // Same municipality as the declaration that will receive the data, but of the type without a
    // balance, so only the type can be the cause of the refusal.
    NovaDe(35, 350760, TTipoDeclaracao::tdDeclaracaoSemBalanco);
    Salva();
    const QString indisponibilidade = copia("indisponibilidade.xml");
    // The receiving declaration is created last and stays open for the rest of the test. The
    // folder pointer below belongs to it.
    NovaDe(35, 350760);
    auto [receita, linha] = CelulaReceita();
    ASSERT_NE(receita, nullptr);
    receita->SetItemValue(0, linha, "111,11");
    Salva();
    const QString bom = copia("bom.xml");
    QFile f(bom);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    f.close();
    // Both the bad-value file and the final check depend on this text being in the XML as typed;
    // without it the replacement below would change nothing and the file would be a good one.
    ASSERT_TRUE(xml.contains("111,11"));
    const QString truncado = dir + "truncado.xml";
    Grava(truncado, xml.left(xml.size() / 2));
    const QString valorRuim = dir + "valor.xml";
    // The bytes are copied first because replace() works in place and xml is const. This file
    // stays well formed and fails only on its value, whereas the truncated one fails as XML.
    Grava(valorRuim, QByteArray(xml).replace("111,11", "11x,11"));

    // Makes the open declaration differ from its saved file: 222.22 must survive every refusal,
    // and 111.11 can only appear through a successful merge.
    receita->SetItemValue(0, linha, "222,22");
    // The click is queued before Execute and runs once the dialog's event loop starts. With the
    // dialog as context object, the timer is dropped if the dialog is destroyed first.
    Janela->ExecutaIncorporacao = [](TfrmIncorporacaoDados &d) {
        QTimer::singleShot(0, &d, [&d] {
            d.Caixa(0)->setChecked(true);
            d.btnOk()->click();
        });
        return d.Execute();
    };
    const struct {
        QString arquivo;
        QString mensagem;
    } ruins[] = {
        {truncado, "O arquivo selecionado é inválido."},
        {valorRuim, "O arquivo selecionado é inválido."},
        {outroMunicipio,
         "Impossível incorporar os dados do arquivo selecionado, pois o arquivo pertence ao município Viçosa/Minas Gerais."},
        {indisponibilidade,
         "O arquivo indisponibilidade.xml é uma declaração de indisponibilidade de informações oficiais para "
         "preenchimento do Orvak e, por isso, os dados não podem ser incorporados."},
    };
    for (const auto &r : ruins) {
        SCOPED_TRACE(r.arquivo.toStdString());
        Janela->EscolheArquivo = [&](const QString &filtro, const QString &) {
            EXPECT_EQ(filtro, "Arquivos do Orvak (*.xml)");
            return r.arquivo;
        };
        Interacao.Limpa();
        Interacao.Responde(TResultadoModal::mrNao);  // the save question
        Dispara("actIncorporarDados");
        // Tests for containment, not equality, because the save question may be recorded along
        // with the refusal message.
        EXPECT_TRUE(Interacao.Textos().contains(r.mensagem)) << Interacao.Textos().join(" | ").toStdString();
        EXPECT_EQ(receita->GetItemValue(0, linha), Reais("222.22"));
        // Reading the unavailability file must not leave this flag on for the ordinary declaration
        // that is still open.
        EXPECT_FALSE(DeclaracaoIndisponibilidade);
        EXPECT_TRUE(Janela->DeclaracaoAberta());
    }

    Janela->EscolheArquivo = [&](const QString &, const QString &) { return bom; };
    Interacao.Responde(TResultadoModal::mrNao);
    Dispara("actIncorporarDados");
    EXPECT_EQ(receita->GetItemValue(0, linha), Reais("111.11"));
    EXPECT_TRUE(Janela->Arvore()->DataChanged());
    EXPECT_FALSE(DeclaracaoIndisponibilidade);
    Janela->Arvore()->SetDataChanged(false);
}

TEST_F(Preenchimentos, RestosAPagarSemDeclaracao)
{
    // An empty tree with no critique control is valid input, and all six totals must then be zero.
    TArvore vazia;
    const TClsRestosAPagar restos(&vazia, nullptr);
    for (TMoeda v : {restos.vfSomaDifEmpePagoFundeb(), restos.vfSomaDifEmpePagoProprias(), restos.vfDespFundebSaldoAtual(),
                     restos.vfDespPropriasSaldoAtual(), restos.vfDespFundebExercAtual(), restos.vfDespPropriasExercAtual()})
        EXPECT_EQ(v, TMoeda());
    Janela->ConfiguraSistema();
    for (const char *acao : {"actControleRestosPagar", "actIncorporarDados", "actImportarDadosTelim",
                             "actExportarDadosArquivoCSV", "actImportarDadosArquivoCSV", "actImportarMatrizSaldos",
                             "actImportarProfissionaisCenso"}) {
        SCOPED_TRACE(acao);
        QAction *a = Janela->Acao(QString::fromLatin1(acao));
        EXPECT_FALSE(a->isEnabled());
        // Enabled by force so that the handler runs: the action has to refuse on its own when no
        // declaration is open, even if its enabled state were wrong.
        a->setEnabled(true);
        Interacao.Limpa();
        a->trigger();
        // ASSERT, not EXPECT, because front() on an empty list is undefined.
        ASSERT_EQ(Interacao.Textos().size(), 1);
        EXPECT_TRUE(Interacao.Textos().front().startsWith("Nenhuma declaração está aberta."));
    }
}

TEST_F(Preenchimentos, TelimEMatrizPerguntamAntesDeEscolherOArquivo)
{
    Nova();
    EXPECT_FALSE(Janela->Acao("actImportarDadosTelim")->isVisible());
    int escolhas = 0;
    Janela->EscolheArquivo = [&](const QString &, const QString &) {
        ++escolhas;
        // An empty name means that no file was chosen, so the import ends there and only the count
        // of calls matters.
        return QString();
    };
    Dispara("actImportarDadosTelim");
    ASSERT_EQ(Interacao.Textos().size(), 1);
    // The file name is put together from the municipality code 350760, the year 2020 and the
    // period 1, matching "1º Bimestre/2020" in the text.
    EXPECT_EQ(Interacao.Textos().front(),
              "Para importar dados de receita do Telim, é necessário o arquivo de dados do Telim 1º Bimestre/2020 de "
              "seu município. Este arquivo deve ser encontrado na pasta em que o Telim foi instalado e seu nome deve "
              "ser \"M350760_2020_1.ops\".");
    EXPECT_EQ(escolhas, 1);
    Interacao.Limpa();
    Interacao.Responde(TResultadoModal::mrNao);
    Dispara("actImportarMatrizSaldos");
    EXPECT_EQ(Interacao.Textos(), QStringList{"Deseja preencher as informações de receita do arquivo,\r\n com os dados "
                                              "da matriz de saldos contábeis?"});
    // Still 1 from the previous action: answering No ends the matrix import before it asks for a
    // file.
    EXPECT_EQ(escolhas, 1);
    Janela->Arvore()->SetDataChanged(false);
}

TEST_F(Preenchimentos, AcoesDeDepuracaoSoEmModoDebugEMarcamAlteradaMesmoNoNao)
{
    Nova();
    const auto [receita, linha] = CelulaReceita();
    ASSERT_NE(receita, nullptr);
    Janela->SelecionaNodo(receita);
    // Outside debug mode the actions do nothing.
    Janela->Arvore()->SetDataChanged(false);
    for (const char *acao : {"actPreenchePlanilhaSelecionadaRandomicamente", "actLimpaPlanilhaSelecionada",
                             "actPreencheDadosTeste", "actMostraPastasConsolidadas"})
        Dispara(acao);
    EXPECT_TRUE(Interacao.Textos().isEmpty());
    EXPECT_FALSE(Janela->Arvore()->DataChanged());

    Janela->ConfiguracaoSistema().Debug = true;
    const struct {
        const char *acao, *pergunta;
    } perguntas[] = {
        {"actPreenchePlanilhaSelecionadaRandomicamente",
         "Deseja realmente preencher randomicamente a(s) planilha(s) selecinada(s)?"},
        {"actLimpaPlanilhaSelecionada", "Deseja realmente apagar o conteúdo da planilha?"},
    };
    for (const auto &p : perguntas) {
        SCOPED_TRACE(p.acao);
        // Reset for each action, so the flag seen after the No answer was set by that action and
        // not by the one before it.
        Janela->Arvore()->SetDataChanged(false);
        Interacao.Limpa();
        Interacao.Responde(TResultadoModal::mrNao);
        Dispara(p.acao);
        EXPECT_EQ(Interacao.Textos(), QStringList{QString::fromUtf8(p.pergunta)});
        EXPECT_TRUE(Janela->Arvore()->DataChanged());
        EXPECT_TRUE(Janela->Acao("actSalvarDados")->isEnabled());
    }
}

TEST_F(Preenchimentos, PreenchimentoAleatorioFicaNoIntervaloComDuasCasas)
{
    Nova();
    Janela->ConfiguracaoSistema().Debug = true;
    const auto [receita, linha] = CelulaReceita();
    ASSERT_NE(receita, nullptr);
    Janela->SelecionaNodo(receita);
    QString prompt;
    QString resposta;
    // Writes the answer through the reference and records the prompt. Both variables are captured
    // by reference, so each case only has to change resposta.
    Janela->PerguntaNumero = [&](const QString &, const QString &p, QString &r) {
        prompt = p;
        r = resposta;
        return true;
    };
    // The limit is the maximum times 100: "7" gives 700, so cells range from 0.00 to 6.99. The
    // largest input gives 214,748,364,700, which needs 64 bits. Zero and negative maximums give 1,
    // which leaves 0.00 as the only possible value.
    const struct {
        const char *maximo;
        std::int64_t limite;  // in hundredths, exclusive
    } casos[] = {{"7", 700}, {"2147483647", 214748364700}, {"0", 1}, {"-5", 1}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.maximo);
        resposta = QString::fromLatin1(c.maximo);
        Interacao.Limpa();
        Interacao.Responde(TResultadoModal::mrSim);
        Dispara("actPreenchePlanilhaSelecionadaRandomicamente");
        EXPECT_EQ(prompt, "Valor máximo (-2147483648..2147483647)");
        int preenchidas = 0;
        for (int col = 0; col < receita->Colunas.Count(); ++col)
            for (int l = 0; l < receita->Itens.Count(); ++l) {
                // Rows with children and cells closed to typing are not filled directly, so the
                // limit does not apply to them.
                if (receita->Itens.TemFilho(l) || !receita->CelulaDigitavel(col, l))
                    continue;
                // The raw units are ten-thousandths: 6.99 is 69900, whose remainder by 100 is 0
                // and whose quotient 699 is below 700.
                const std::int64_t v = receita->GetItemValue(col, l).Unidades();
                EXPECT_GE(v, 0);
                EXPECT_EQ(v % 100, 0) << "more than two decimals";
                EXPECT_LT(v / 100, c.limite);
                preenchidas += v != 0;
            }
        // Also proves that old values are replaced: the "0" case follows the largest maximum and
        // must leave no nonzero cell behind.
        EXPECT_EQ(preenchidas > 0, c.limite > 1);
    }
    // A cancelled box keeps the default maximum, 100.
    Janela->PerguntaNumero = [](const QString &, const QString &, QString &) { return false; };
    EXPECT_EQ(Janela->PerguntaValorMaximo(), 100);

    // Yes to all fills every leaf spreadsheet below the selected node.
    TArvore &arvore = *Janela->Arvore();
    // Starts from empty spreadsheets, so the folder can only be filled by the run on its parent
    // node.
    arvore.LimpaPlanilhas();
    TNodo *pai = arvore.GetPaiOf(arvore.GetIndexOfNodo(receita));
    ASSERT_NE(pai, nullptr);
    Janela->SelecionaNodo(pai);
    Interacao.Limpa();
    Interacao.Responde(TResultadoModal::mrTodos);
    Dispara("actPreenchePlanilhaSelecionadaRandomicamente");
    EXPECT_TRUE(Interacao.Textos().contains("Planilhas preenchidas."));
    EXPECT_TRUE(receita->Preenchida());

    // Clearing the selected folder.
    Janela->SelecionaNodo(receita);
    // The folder was filled just above, so finding it empty afterwards is the work of this action.
    Interacao.Responde(TResultadoModal::mrSim);
    Dispara("actLimpaPlanilhaSelecionada");
    EXPECT_FALSE(receita->Preenchida());
    arvore.SetDataChanged(false);
}

TEST_F(Preenchimentos, DadosDeTesteEPastasConsolidadas)
{
    Nova();
    Janela->ConfiguracaoSistema().Debug = true;
    Dispara("actPreencheDadosTeste");
    const TDadosDeclaracao &d = Janela->Dados();
    const QRegularExpression letras("^[A-Z]+$");
    EXPECT_EQ(d.AdministracaoDireta.Nome().size(), 32);
    EXPECT_TRUE(letras.match(d.AdministracaoDireta.Nome()).hasMatch());
    EXPECT_EQ(d.AdministracaoDireta.CNPJ(), "00000000000000");
    EXPECT_TRUE(QRegularExpression("^[a-z]{7}@[a-z]{5}\\.[a-z]{3}\\.[a-z]{2}$").match(d.AdministracaoDireta.Email()).hasMatch());
    for (const TDadosResponsavel *r : {&d.DadosGerais.Governante(), &d.DadosGerais.SecretarioEducacao(),
                                       &d.DadosGerais.SecretarioFazenda(), &d.DadosGerais.ContadorGeral()}) {
        EXPECT_EQ(r->Nome().size(), 16);
        EXPECT_EQ(r->CPF(), "00000000000");
        EXPECT_EQ(r->Endereco().size(), 24);
        EXPECT_EQ(r->Numero(), "5555");
        EXPECT_EQ(r->Telefone(), "5555555555");
    }
    EXPECT_EQ(d.DadosGerais.Valor(TCampoDadosGerais::ReceReal), TMoeda::DeInteiro(20000000));
    EXPECT_EQ(d.DadosGerais.Valor(TCampoDadosGerais::DespOrca), TMoeda::DeInteiro(80000000));
    EXPECT_EQ(d.DadosGerais.DeclaracaoRetificadora(), TDadosGerais::RetificadoraSim);
    EXPECT_EQ(d.DadosGerais.NumeroReciboAnoAnterior(), "1");
    EXPECT_EQ(d.DeclaracaoResponsabilidade.EsclarecimentoMetodologia(), TDadosDeclaracaoResponsabilidade::MetodologiaDifere);
    EXPECT_EQ(d.DeclaracaoResponsabilidade.DiferencasMetodologia().Texto().size(), 128);
    EXPECT_TRUE(Janela->Arvore()->DataChanged());

    // The consolidated folders show, and the view's last-but-one node is selected.
    TArvore &arvore = *Janela->Arvore();
    ASSERT_FALSE(arvore.MostrarTodasPastas());
    Dispara("actMostraPastasConsolidadas");
    EXPECT_TRUE(arvore.MostrarTodasPastas());
    // The node filter below goes through the view's own model, because a node may be in the tree
    // without being shown.
    auto *modelo = qobject_cast<TModeloArvore *>(Janela->trvPastas()->model());
    ASSERT_NE(modelo, nullptr);
    std::vector<TNodo *> vistos;
    for (int i = 0; i < arvore.Count(); ++i)
        if (modelo->Indice(arvore.GetNodo(i)).isValid())
            vistos.push_back(arvore.GetNodo(i));
    // Must stop the test here: with fewer than two nodes, size() - 2 would wrap around as an
    // unsigned number and index far outside the vector.
    ASSERT_GE(vistos.size(), 2u);
    EXPECT_EQ(Janela->NodoSelecionado(), vistos[vistos.size() - 2]);
    bool consolidadaVisivel = false;
    // Not every node is a folder, so the cast may give null and such nodes are skipped.
    for (TNodo *n : vistos)
        if (auto *p = dynamic_cast<TPasta *>(n))
            consolidadaVisivel = consolidadaVisivel || p->Idn_Tipo_Past() == "C";
    EXPECT_TRUE(consolidadaVisivel);
    // The action is a toggle, and a second trigger must hide the consolidated folders again.
    Dispara("actMostraPastasConsolidadas");
    EXPECT_FALSE(arvore.MostrarTodasPastas());
    arvore.SetDataChanged(false);
}
