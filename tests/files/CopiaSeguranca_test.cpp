/*
 * Runs the backup and restore of declaration XML files against real folders in a temporary
 * directory, with the dialogs answered from a script. A test writes files, queues folder and
 * replace answers, calls CriaCopiaSeguranca or RestauraCopiaSeguranca, then checks three things:
 * the bytes on disk, the questions asked and the messages recorded. Queued answers are used up
 * from the front, while recorded questions and messages pile up over calls, so a test that makes
 * several calls must clear or refill them in between. The listing, ticking and path comparison
 * beneath those two calls are also tested directly.
 */
#include "files/CopiaSeguranca.h"

#include "common/Interacao.h"
#include "common/Tipos.h"

#include "support/DeclaracaoTeste.h"
#include "support/DiscoCheio.h"
#include "support/Mensagens.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace DeclaracaoTeste;

namespace {

// The screen side scripted: folder answers, list choice, replace answers.
struct TDialogosGravados : IDialogosCopiaSeguranca {
    // One entry is used per folder request. An empty queue returns a null string, which stands for
    // a cancelled picker, so a test that queues nothing gets a cancel.
    QStringList Pastas;
    bool CancelaLista = false;
    std::function<void(std::vector<TArquivo> &)> Escolhe;
    std::vector<TRespostaSubstituicao> Respostas;
    // Grows over calls and is not touched by interacao.Limpa(), so a test counting questions per
    // run has to clear it itself.
    QStringList Perguntas;
    TListaArquivos Lista;
    int Listas = 0;

    bool SelecionaArquivos(const TListaArquivos &l, std::vector<TArquivo> &escolhidos) override
    {
        // Counted before the cancel check, so a cancelled list still counts as shown and zero
        // proves the list was not reached.
        ++Listas;
        Lista = l;
        if (CancelaLista)
            return false;
        // Without an Escolhe hook the whole list is chosen, so a test gets each listed file copied
        // without ticking anything.
        escolhidos = l.Arquivos;
        if (Escolhe)
            Escolhe(escolhidos);
        return true;
    }
    QString EscolhePasta(const QString &) override { return Pastas.isEmpty() ? QString() : Pastas.takeFirst(); }
    TRespostaSubstituicao PerguntaSubstituicao(const QString &m) override
    {
        Perguntas << m;
        // A question the test did not foresee is answered with cancel, which ends the run and
        // shows up in the messages instead of replacing a file unnoticed.
        if (Respostas.empty())
            return TRespostaSubstituicao::rsCancelar;
        const auto r = Respostas.front();
        Respostas.erase(Respostas.begin());
        return r;
    }
};

// Gives each test its own pair of folders, declaracoes for the working files and destino for the
// backup; restore tests read from destino and write to declaracoes. QTemporaryDir deletes the tree
// when the fixture is destroyed.
struct CopiaSegurancaTeste : ::testing::Test {
    QTemporaryDir raiz;
    QString declaracoes;
    QString destino;
    // The year matches the default year of Declaracao, so files written without a year belong to
    // it. The 1 does not narrow the backup: files of period 2 are expected to be copied too.
    TAnoPeriodo periodo{2020, 1, QStringLiteral("B")};
    TInteracaoGravada interacao;
    // Built from interacao, so it has to be declared after it; members are destroyed in reverse
    // order, which ends this one while interacao still exists.
    TInteracaoInstalada instalada{interacao};
    TDialogosGravados dialogos;

    void SetUp() override
    {
        // The trailing slash matters, because the tests build paths by plain concatenation of
        // folder and file name.
        declaracoes = raiz.filePath(QStringLiteral("declaracoes/"));
        destino = raiz.filePath(QStringLiteral("pendrive/"));
        ASSERT_TRUE(QDir().mkpath(declaracoes));
        ASSERT_TRUE(QDir().mkpath(destino));
    }
    void TearDown() override
    {
        // One test takes away write permission on this folder. Without giving it back, the files
        // inside could not be deleted and the temporary directory would stay behind. TearDown also
        // runs after a failed ASSERT in the test body.
        QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The file name and the XML content are set independently, so a test can give a file a name
    // that says nothing about its content. A failed ASSERT here leaves only this helper; the
    // calling test goes on, marked as failed.
    void Declaracao(const QString &dir, const QString &nome, int muni, const QString &nomeMuni, int peri, int ano = 2020)
    {
        ASSERT_TRUE(Grava(dir + nome, Xml(muni, nomeMuni, QStringLiteral("MG"), ano, peri)));
    }
    // Two municipalities, three files.
    void Tres()
    {
        // Belo Horizonte is written last but sorts first, since M310620 comes before M317130.
        // Tests that queue several answers rely on that: the first answer goes to M310620.
        Declaracao(declaracoes, QStringLiteral("M317130_2020_1.xml"), 317130, QStringLiteral("Sabará"), 1);
        Declaracao(declaracoes, QStringLiteral("M317130_2020_2.xml"), 317130, QStringLiteral("Sabará"), 2);
        Declaracao(declaracoes, QStringLiteral("M310620_2020_1.xml"), 310620, QStringLiteral("Belo Horizonte"), 1);
    }
};

QStringList Legendas(const TListaArquivos &l)
{
    QStringList r;
    for (const TArquivo &a : l.Arquivos)
        r << a.Legenda();
    return r;
}

}  // namespace

TEST_F(CopiaSegurancaTeste, ListTakesOnlyDeclarationsOfTheYearAndNamesTheOthers)
{
    Tres();
    // The upper-case extension must be accepted as well, and the free-form name must not matter.
    Declaracao(declaracoes, QStringLiteral("copia.XML"), 317130, QStringLiteral("Sabará"), 3);
    Declaracao(declaracoes, QStringLiteral("antigo.xml"), 317130, QStringLiteral("Sabará"), 1, 2019);
    // Cut after 200 characters, so the XML ends before it is complete.
    ASSERT_TRUE(Grava(declaracoes + QStringLiteral("truncado.xml"), Xml(1, QStringLiteral("X"), QStringLiteral("MG"), 2020, 1).left(200)));
    // Well-formed XML that is not a declaration, so parsing without error is not enough to be
    // listed.
    ASSERT_TRUE(Grava(declaracoes + QStringLiteral("outro.xml"), "<?xml version=\"1.0\"?><html><body/></html>"));
    ASSERT_TRUE(Grava(declaracoes + QStringLiteral("semversao.xml"),
                      Xml(317130, QStringLiteral("Sabará"), QStringLiteral("MG"), 2020, 1, QString())));
    // The code is written as 0 first so that there is a known tag to blank out; the result is a
    // declaration with an empty municipality code.
    ASSERT_TRUE(Grava(declaracoes + QStringLiteral("estadual.xml"),
                      Xml(0, QStringLiteral("Sabará"), QStringLiteral("MG"), 2020, 1).replace("<Cod_Muni>0</Cod_Muni>", "<Cod_Muni></Cod_Muni>")));
    // Must appear neither in the list nor among the refused: a file without the XML extension is
    // passed over silently.
    ASSERT_TRUE(Grava(declaracoes + QStringLiteral("notas.txt"), "x"));

    const TListaArquivos l = ListaArquivosDeclaracao(declaracoes, u'M', 2020);
    // The expected order ignores case: copia.XML comes before M317130_2020_1.xml, whereas a plain
    // character comparison would put the capital M first.
    EXPECT_EQ(Legendas(l), (QStringList{QStringLiteral("Belo Horizonte - MG (M310620_2020_1.xml)"),
                                        QStringLiteral("Sabará - MG (copia.XML)"),
                                        QStringLiteral("Sabará - MG (M317130_2020_1.xml)"),
                                        QStringLiteral("Sabará - MG (M317130_2020_2.xml)")}));
    EXPECT_EQ(l.Recusados, (QStringList{QStringLiteral("antigo.xml"), QStringLiteral("estadual.xml"),
                                        QStringLiteral("outro.xml"), QStringLiteral("semversao.xml"),
                                        QStringLiteral("truncado.xml")}));
    EXPECT_EQ(MensagemArquivosRecusados(l),
              QStringLiteral("Não foi possível abrir o(s) seguinte(s) arquivo(s): antigo.xml, estadual.xml, outro.xml, "
                             "semversao.xml, truncado.xml."));
    const TArquivo &a = l.Arquivos[2];
    EXPECT_EQ(a.Codigo, QStringLiteral("317130"));
    EXPECT_EQ(a.Ano, QStringLiteral("2020"));
    EXPECT_EQ(a.Periodo, QStringLiteral("1"));
    EXPECT_EQ(a.Caminho(), declaracoes + QStringLiteral("M317130_2020_1.xml"));
    // Marked after the first file of its municipality in folder order.
    int repetidos = 0;
    // Belo Horizonte has one file and adds 0. Sabará has three, of which the first is unmarked and
    // the other two are marked, giving 2.
    for (const TArquivo &b : l.Arquivos)
        repetidos += b.Repetido;
    EXPECT_EQ(repetidos, 2);
    // An empty folder refuses nothing, and the message is then empty rather than a sentence with
    // no names.
    EXPECT_TRUE(MensagemArquivosRecusados(ListaArquivosDeclaracao(destino, u'M', 2020)).isEmpty());
}

TEST_F(CopiaSegurancaTeste, TickingUnticksOnlyTheSameMunicipalityYearAndPeriod)
{
    Tres();
    Declaracao(declaracoes, QStringLiteral("copia.xml"), 317130, QStringLiteral("Sabará"), 1);
    TSelecaoArquivos s(ListaArquivosDeclaracao(declaracoes, u'M', 2020).Arquivos);
    // Belo Horizonte 1, Sabará copia (1), Sabará 1, Sabará 2.
    ASSERT_EQ(s.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(s.Marcado(i));
    // Everything starts ticked, duplicates included, so row 2 is unticked first to make the next
    // call a real change.
    s.Marca(2, false);
    // The result lists the rows that changed, the ticked one first. Row 1 follows because it
    // shares 317130, 2020 and period 1 with row 2; row 3 differs in period and row 0 in
    // municipality.
    EXPECT_EQ(s.Marca(2, true), (std::vector<int>{2, 1}));
    EXPECT_FALSE(s.Marcado(1));
    EXPECT_TRUE(s.Marcado(3));  // another bimester stays
    EXPECT_TRUE(s.Marcado(0));
    for (int i = 0; i < 4; ++i)
        s.Marca(i, false);
    EXPECT_FALSE(s.OkHabilitado());
    s.Marca(3, true);
    EXPECT_TRUE(s.OkHabilitado());
    ASSERT_EQ(s.Escolhidos().size(), 1u);
    EXPECT_EQ(s.Escolhidos()[0].Nome, QStringLiteral("M317130_2020_2.xml"));
}

TEST_F(CopiaSegurancaTeste, BackUpCopiesKeepingDatesAndSaysSo)
{
    Tres();
    // Three days back, so a copy that merely got the time of writing could not match by chance.
    const QDateTime antes = QDateTime::currentDateTime().addDays(-3);
    {
        // The block closes the file before the backup reads it, so the changed time is settled by
        // then.
        QFile f(declaracoes + QStringLiteral("M317130_2020_1.xml"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(antes, QFileDevice::FileModificationTime));
    }
    dialogos.Pastas << destino;
    CriaCopiaSeguranca(periodo, declaracoes, dialogos);
    EXPECT_EQ(interacao.Textos(), QStringList{QStringLiteral("Processo de cópia de segurança concluído.")});
    for (const char *n : {"M317130_2020_1.xml", "M317130_2020_2.xml", "M310620_2020_1.xml"})
        EXPECT_EQ(Le(destino + QString::fromLatin1(n)), Le(declaracoes + QString::fromLatin1(n))) << n;
    // Compared in whole seconds, as file systems differ in how finely they store times.
    EXPECT_EQ(QFileInfo(destino + QStringLiteral("M317130_2020_1.xml")).lastModified().toSecsSinceEpoch(),
              antes.toSecsSinceEpoch());

    // Cancelled list, cancelled picker.
    interacao.Limpa();
    // No folder is queued here, yet the cancel message is expected: the backup shows the list
    // before it asks for a folder. The second call gets past the list and ends silently at the
    // empty picker.
    dialogos.CancelaLista = true;
    CriaCopiaSeguranca(periodo, declaracoes, dialogos);
    EXPECT_EQ(interacao.Textos(), QStringList{QStringLiteral("O processo de cópia de segurança do(s) arquivo(s) foi cancelado.")});
    interacao.Limpa();
    dialogos.CancelaLista = false;
    CriaCopiaSeguranca(periodo, declaracoes, dialogos);
    EXPECT_TRUE(interacao.Textos().isEmpty());
}

TEST_F(CopiaSegurancaTeste, BackUpCancelPutsReplacedFilesBack)
{
    Tres();
    ASSERT_TRUE(Grava(destino + QStringLiteral("M310620_2020_1.xml"), "antigo BH"));
    ASSERT_TRUE(Grava(destino + QStringLiteral("M317130_2020_1.xml"), "antigo Sabará"));
    dialogos.Pastas << destino;
    // Yes goes to M310620, which is replaced, and cancel to M317130_2020_1. The first file must
    // then hold its old content again, so a cancelled backup undoes what it had already replaced.
    dialogos.Respostas = {TRespostaSubstituicao::rsSim, TRespostaSubstituicao::rsCancelar};
    CriaCopiaSeguranca(periodo, declaracoes, dialogos);
    ASSERT_EQ(dialogos.Perguntas.size(), 2);
    EXPECT_EQ(dialogos.Perguntas[0],
              QStringLiteral("O arquivo %1M310620_2020_1.xml já existe. Deseja substituí-lo?").arg(destino));
    EXPECT_EQ(interacao.Textos(), QStringList{QStringLiteral("A cópia dos arquivos foi cancelada.")});
    EXPECT_EQ(Le(destino + QStringLiteral("M310620_2020_1.xml")), "antigo BH");
    EXPECT_EQ(Le(destino + QStringLiteral("M317130_2020_1.xml")), "antigo Sabará");
}

TEST_F(CopiaSegurancaTeste, BackUpAnswersToAll)
{
    for (const auto resposta : {TRespostaSubstituicao::rsNaoParaTodos, TRespostaSubstituicao::rsSimParaTodos}) {
        Tres();
        // Rewritten on each pass, so the second answer also starts from three existing targets.
        for (const char *n : {"M317130_2020_1.xml", "M317130_2020_2.xml", "M310620_2020_1.xml"})
            ASSERT_TRUE(Grava(destino + QString::fromLatin1(n), "antigo"));
        interacao.Limpa();
        dialogos.Perguntas.clear();
        dialogos.Pastas << destino;
        dialogos.Respostas = {resposta};
        CriaCopiaSeguranca(periodo, declaracoes, dialogos);
        EXPECT_EQ(dialogos.Perguntas.size(), 1);
        const bool todos = resposta == TRespostaSubstituicao::rsSimParaTodos;
        for (const char *n : {"M317130_2020_1.xml", "M317130_2020_2.xml", "M310620_2020_1.xml"})
            EXPECT_EQ(Le(destino + QString::fromLatin1(n)) == "antigo", !todos) << n;
        EXPECT_EQ(interacao.Textos(), QStringList{QStringLiteral("Processo de cópia de segurança concluído.")});
    }
}

TEST_F(CopiaSegurancaTeste, BackUpRefusesTheSameFolderReachedAnotherWay)
{
    Tres();
    const QString link = raiz.filePath(QStringLiteral("atalho"));
    ASSERT_TRUE(QFile::link(raiz.filePath(QStringLiteral("declaracoes")), link));
    const QByteArray antes = Le(declaracoes + QStringLiteral("M317130_2020_1.xml"));
    // A symbolic link, a redundant "./" and a detour through "..": the paths differ as text but
    // lead to the same folder, so comparing strings would miss them.
    for (const QString &mesma : {link, declaracoes + QStringLiteral("./"), raiz.filePath(QStringLiteral("pendrive/../declaracoes"))}) {
        interacao.Limpa();
        dialogos.Pastas << mesma;
        // Were the folder accepted, this answer would let the files be overwritten with
        // themselves; the content check after the loop would show the damage.
        dialogos.Respostas = {TRespostaSubstituicao::rsSimParaTodos};
        CriaCopiaSeguranca(periodo, declaracoes, dialogos);
        EXPECT_EQ(interacao.Textos(), QStringList{QStringLiteral("Não é possível realizar a cópia de segurança porque as "
                                                                 "pastas de origem e de destino são iguais.")})
            << mesma.toStdString();
    }
    EXPECT_EQ(Le(declaracoes + QStringLiteral("M317130_2020_1.xml")), antes);
    EXPECT_TRUE(MesmoCaminho(link + QStringLiteral("/M317130_2020_1.xml"), declaracoes + QStringLiteral("M317130_2020_1.xml")));
    // A hard link is the same file too; a copy is not.
    const QString duro = destino + QStringLiteral("duro.xml");
    ASSERT_EQ(::link(QFile::encodeName(declaracoes + QStringLiteral("M317130_2020_1.xml")).constData(),
                     QFile::encodeName(duro).constData()),
              0);
    EXPECT_TRUE(MesmoCaminho(duro, declaracoes + QStringLiteral("M317130_2020_1.xml")));
    EXPECT_FALSE(MesmoCaminho(declaracoes + QStringLiteral("M317130_2020_2.xml"), declaracoes + QStringLiteral("M317130_2020_1.xml")));
    // Neither file exists, so there is nothing to identify, and equal file names in two folders do
    // not count as the same path.
    EXPECT_FALSE(MesmoCaminho(destino + QStringLiteral("falta.xml"), declaracoes + QStringLiteral("falta.xml")));
}

TEST_F(CopiaSegurancaTeste, BackUpToAFolderThatCannotBeWrittenSaysWhatFailed)
{
    Tres();
    ASSERT_TRUE(Grava(destino + QStringLiteral("M310620_2020_1.xml"), "antigo BH"));
    // Read and execute still allow listing and entering the folder, but no file can be created in
    // it.
    ASSERT_TRUE(QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // A user that writes anywhere (root) meets a full disk instead.
    const bool gravavel = Grava(destino + QStringLiteral("teste"), "x");
    QFile::remove(destino + QStringLiteral("teste"));
    std::unique_ptr<TDiscoCheio> cheio;
    if (gravavel)
        cheio = std::make_unique<TDiscoCheio>(16);
    dialogos.Pastas << destino;
    dialogos.Respostas = {TRespostaSubstituicao::rsSimParaTodos};
    CriaCopiaSeguranca(periodo, declaracoes, dialogos);
    // Ended before the checks, so that they run under normal conditions.
    cheio.reset();
    // Exactly one message: the error takes the place of the conclusion text. It names all three
    // files, so the first failure does not stop the attempts on the others.
    ASSERT_EQ(interacao.Registros().size(), 1u);
    EXPECT_EQ(interacao.Registros()[0].Tipo, TTipoDialogo::mtErro);
    EXPECT_EQ(interacao.Registros()[0].Texto,
              QStringLiteral("A cópia de segurança não foi concluída. Não foi possível copiar o(s) seguinte(s) arquivo(s) "
                             "para \"%1\": M310620_2020_1.xml, M317130_2020_1.xml, M317130_2020_2.xml.")
                  .arg(destino));
    // Replacing was agreed to, yet the old file must survive a failed copy, and no partial new
    // file may remain.
    EXPECT_EQ(Le(destino + QStringLiteral("M310620_2020_1.xml")), "antigo BH");
    EXPECT_FALSE(QFileInfo::exists(destino + QStringLiteral("M317130_2020_1.xml")));
    EXPECT_FALSE(Le(declaracoes + QStringLiteral("M317130_2020_1.xml")).isEmpty());
}

TEST_F(CopiaSegurancaTeste, RestoreWritesStandardNamesOfTheYear)
{
    // The target name comes from the content, not from this name: 317130, 2020 and period 2 give
    // M317130_2020_2.xml.
    Declaracao(destino, QStringLiteral("sabara bimestre 2.xml"), 317130, QStringLiteral("Sabará"), 2);
    Declaracao(destino, QStringLiteral("velho.xml"), 317130, QStringLiteral("Sabará"), 2, 2019);
    dialogos.Pastas << destino;
    EXPECT_TRUE(RestauraCopiaSeguranca(periodo, declaracoes, dialogos));
    EXPECT_EQ(Le(declaracoes + QStringLiteral("M317130_2020_2.xml")), Le(destino + QStringLiteral("sabara bimestre 2.xml")));
    EXPECT_EQ(interacao.Textos(), (QStringList{QStringLiteral("Não foi possível abrir o(s) seguinte(s) arquivo(s): velho.xml."),
                                               QStringLiteral("Processo de restauração de cópia de segurança concluído.")}));
    EXPECT_EQ(QDir(declaracoes).entryList(QDir::Files).size(), 1);

    // An existing target asks by owner; No copies nothing.
    interacao.Limpa();
    // The first run left M317130_2020_2.xml in place, so the same restore now meets an existing
    // target. With its only candidate declined nothing is restored, and the result is false.
    dialogos.Pastas << destino;
    dialogos.Respostas = {TRespostaSubstituicao::rsNao};
    EXPECT_FALSE(RestauraCopiaSeguranca(periodo, declaracoes, dialogos));
    EXPECT_EQ(dialogos.Perguntas, QStringList{QStringLiteral("Já existe um arquivo de \"Sabará - MG\". Deseja substituí-lo?")});
    EXPECT_EQ(interacao.Textos(), (QStringList{QStringLiteral("Não foi possível abrir o(s) seguinte(s) arquivo(s): velho.xml."),
                                               QStringLiteral("Nenhum arquivo de cópia de segurança foi de restaurado.")}));
}

TEST_F(CopiaSegurancaTeste, RestoreRefusalsAndCancels)
{
    Declaracao(destino, QStringLiteral("M317130_2020_1.xml"), 317130, QStringLiteral("Sabará"), 1);
    Declaracao(destino, QStringLiteral("M317130_2020_2.xml"), 317130, QStringLiteral("Sabará"), 2);
    // Picker cancelled: false, nothing said.
    EXPECT_FALSE(RestauraCopiaSeguranca(periodo, declaracoes, dialogos));
    EXPECT_TRUE(interacao.Textos().isEmpty());
    // The folder is asked for before the list here, the reverse of the backup, so a cancelled
    // picker means no list was shown.
    EXPECT_EQ(dialogos.Listas, 0);
    // The declarations folder itself, through a link.
    const QString link = raiz.filePath(QStringLiteral("atalho"));
    ASSERT_TRUE(QFile::link(raiz.filePath(QStringLiteral("declaracoes")), link));
    dialogos.Pastas << link;
    EXPECT_FALSE(RestauraCopiaSeguranca(periodo, declaracoes, dialogos));
    EXPECT_EQ(interacao.Textos(), QStringList{QStringLiteral("Não é possível restaurar cópia de segurança porque as pastas "
                                                             "de origem e de destino são iguais.")});
    // List cancelled.
    interacao.Limpa();
    dialogos.Pastas << destino;
    dialogos.CancelaLista = true;
    EXPECT_FALSE(RestauraCopiaSeguranca(periodo, declaracoes, dialogos));
    EXPECT_EQ(interacao.Textos(), QStringList{QStringLiteral("O processo de restauração de cópia de segurança do(s) "
                                                             "arquivo(s) foi cancelado.")});
    // Cancel at the second file keeps the first restored.
    interacao.Limpa();
    dialogos.CancelaLista = false;
    // Both targets must exist beforehand, otherwise no question would be asked and the queued
    // answers would not be used.
    ASSERT_TRUE(Grava(declaracoes + QStringLiteral("M317130_2020_1.xml"), "antigo 1"));
    ASSERT_TRUE(Grava(declaracoes + QStringLiteral("M317130_2020_2.xml"), "antigo 2"));
    dialogos.Pastas << destino;
    dialogos.Respostas = {TRespostaSubstituicao::rsSim, TRespostaSubstituicao::rsCancelar};
    // True because one file was restored before the cancel. Unlike the backup, nothing is rolled
    // back, so both the cancel message and the conclusion message appear.
    EXPECT_TRUE(RestauraCopiaSeguranca(periodo, declaracoes, dialogos));
    EXPECT_EQ(Le(declaracoes + QStringLiteral("M317130_2020_1.xml")), Le(destino + QStringLiteral("M317130_2020_1.xml")));
    EXPECT_EQ(Le(declaracoes + QStringLiteral("M317130_2020_2.xml")), "antigo 2");
    EXPECT_EQ(interacao.Textos(), (QStringList{QStringLiteral("A restauração de um ou mais arquivos de cópia de segurança "
                                                              "foi cancelada."),
                                               QStringLiteral("Processo de restauração de cópia de segurança concluído.")}));
}

TEST_F(CopiaSegurancaTeste, RestoreThatFailsIsNotReportedAsDone)
{
    Declaracao(destino, QStringLiteral("M317130_2020_1.xml"), 317130, QStringLiteral("Sabará"), 1);
    ASSERT_TRUE(Grava(declaracoes + QStringLiteral("M317130_2020_1.xml"), "antigo"));
    dialogos.Pastas << destino;
    dialogos.Respostas = {TRespostaSubstituicao::rsSim};
    {
        TDiscoCheio cheio(16);
        // Makes sure the simulated full disk is in force, so that the false result below can be
        // put down to the failed write.
        ASSERT_TRUE(cheio.Ativo());
        EXPECT_FALSE(RestauraCopiaSeguranca(periodo, declaracoes, dialogos));
    }
    EXPECT_EQ(interacao.Textos(), (QStringList{QStringLiteral("Não foi possível restaurar o(s) seguinte(s) arquivo(s): "
                                                              "M317130_2020_1.xml."),
                                               QStringLiteral("Nenhum arquivo de cópia de segurança foi de restaurado.")}));
    // The replacement was agreed to and then failed, so the earlier declaration has to be intact.
    EXPECT_EQ(Le(declaracoes + QStringLiteral("M317130_2020_1.xml")), "antigo");
}
