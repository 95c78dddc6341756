/*
 * Runs the metadata controller and the data classes module against store folders built afresh in
 * temporary places, and compares results and full error texts. A test usually builds a store, has
 * its index written, opens a controller on it, then calls Testa or asks for a package; the
 * controller extracts into an output folder and returns the path there. Faults are made after the
 * index is written, so that index and folder disagree in one known point. Tests that change the
 * environment or the current folder put them back before they compare anything.
 */
#include "store/ConstrutorMetadados.h"
#include "store/DataClassesCDS.h"
#include "common/Excecoes.h"
#include "package/ExtracaoArquivo.h"
#include "table/FonteTabela.h"
#include "package/GravacaoArquivo.h"
#include "store/Metadados.h"
#include "common/Sistema.h"
#include "table/TabelaDados.h"
#include "support/LojaTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

#include "support/Mensagens.h"

namespace {

// Closing sentence shared by several refusals; the tests compare whole messages, so a change of
// wording here must match the program's text exactly.
const QString Reinstale = QStringLiteral("Para resolver esse problema, reinstale o sistema Orvak.");

// The file name goes in before the fixed texts are joined on. The result is compared as a whole,
// line breaks included, so the name must be the full path as found on disk.
QString Corrompido(const QString &arquivo)
{
    return QStringLiteral("O arquivo %1 é inválido ou está corrompido.\n").arg(arquivo) + Reinstale
        + QStringLiteral("\n\n1º Faça uma cópia de segurança em outro local diferente do local atualmente instalado;\n"
                         "2º Remova o sistema e apague todas as pastas e arquivos contido no local de instalação, e;\n"
                         "3º Instale a nova versão e recupere a cópia de segurança.");
}

QStringList LinhasDoLog(const QString &arquivo)
{
    // A log that cannot be opened gives an empty list, which then fails in the caller at its first
    // expected line.
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    QStringList r;
    for (const QString &l : QString::fromLatin1(f.readAll())  // the log is in the code page
.split(u'\n', Qt::SkipEmptyParts))
        r << l.section(u';', 3).remove(u'\r');  // the message after date, time and program
    // Section 3 runs to the end of the line, so a message holding semicolons stays whole:
    // "d;h;p;a;b" gives "a;b".
    return r;
}

}  // namespace

// Follows the normal path from the check through extraction to cleanup. The output path is copied
// out of the inner block because it is needed after the controller is gone.
TEST(Metadados, TestaAceitaALojaEEntregaTabelasNaPastaDeSaida)
{
    auto loja = TLojaTeste::Completa();
    QString saida;
    {
        TControleMetadados c(loja->Dir());
        saida = c.DirSaida();
        EXPECT_TRUE(saida.endsWith(u'/'));
        EXPECT_EQ(c.DirMetadados(), loja->Dir());
        c.Testa(2020, 1, "M");
        EXPECT_EQ(c.Versao(), "7");
        EXPECT_EQ(c.Ano(), 2020);

        const QString xml = c.ObtemArquivoXML("ME_Pasta.cml");
        EXPECT_EQ(xml, saida + "ME_Pasta.xml");
        TTabela t;
        t.LoadFromFile(xml);
        EXPECT_EQ(t.RecordCount(), 2);
        // Only the table remains in the output folder, and a second request
        // extracts it again over the first.
        QFile::remove(xml);
        // With the table deleted just before, its presence afterwards can only come from a new
        // extraction, not from the first one.
        EXPECT_EQ(c.ObtemArquivoXML("ME_Pasta.cml"), xml);
        EXPECT_TRUE(QFileInfo::exists(xml));
        EXPECT_FALSE(QFileInfo::exists(saida + "ME_Pasta.cml"));

        // The lookup in the index ignores case.
        EXPECT_EQ(c.ObtemArquivoXML("me_pasta.cml"), xml);
    }
    EXPECT_FALSE(QFileInfo::exists(saida));  // the destructor deletes the output folder
}

TEST(Metadados, TabelaDeParametrosRecusadaQuandoAnoOuTipoDiferem)
{
    // One store serves every period of its year: the period is not compared.
    struct Caso { int ano, periodo; const char *tipo; bool aceita; };
    // Each row is what the store holds; the request is the same throughout, year 2020, period 1,
    // type "M". So {2020, 6, "M"} passes although the period differs, while {2020, 1, "m"} fails
    // because the type is compared with its case.
    const Caso casos[] = {
        {2020, 1, "M", true}, {2020, 3, "M", true}, {2020, 6, "M", true},
        {2019, 1, "M", false}, {2020, 1, "E", false}, {2019, 3, "E", false}, {2020, 1, "m", false},
        {2021, 1, "M", false},
    };
    for (const auto &k : casos) {
        // A bare store with nothing but the parameter table is enough here. The index is written
        // after the table so that it covers it, and a new store for each row keeps one case from
        // reaching the next.
        TLojaTeste loja;
        loja.Parametro(k.ano, k.periodo, k.tipo);
        loja.GravaIndice();
        // Built outside the captured call: opening a store of the wrong year or type must succeed,
        // and the refusal must come from Testa.
        TControleMetadados c(loja.Dir());
        const QString m = MensagemDe([&] { c.Testa(2020, 1, "M"); });
        if (k.aceita)
            EXPECT_EQ(m, "(nada foi levantado)") << k.ano << k.periodo << k.tipo;
        else
            EXPECT_EQ(m, "Não foram encontrados arquivos de metadados válidos para esta versão do Orvak. " + Reinstale)
                << k.ano << k.periodo << k.tipo;
    }
}

TEST(Metadados, UmaRegraDeCaixaNoTesteENaExtracao)
{
    // A store copied from a file system that ignores case: the index says
    // "ME_Pasta.cml", the file is "me_pasta.CML".
    auto loja = TLojaTeste::Completa();
    ASSERT_TRUE(QFile::rename(loja->Dir() + "ME_Pasta.cml", loja->Dir() + "me_pasta.CML"));
    TControleMetadados c(loja->Dir());
    // The caller gives the name as the index has it and gets the path as the disk has it; the
    // messages below quote this second form.
    EXPECT_EQ(c.CaminhoPacote("ME_Pasta.cml"), loja->Dir() + "me_pasta.CML");
    EXPECT_NO_THROW(c.Testa(2020, 1, "M"));
    EXPECT_NO_THROW(c.ObtemArquivoXML("ME_Pasta.cml"));
    // Changed under its other name, it fails both ways with the same message.
    loja->AlteraByte("me_pasta.CML");
    // The same controller accepted this package a moment ago, so its contents must be verified on
    // every call and not remembered from the first.
    EXPECT_EQ(MensagemDe([&] { c.Testa(2020, 1, "M"); }), Corrompido(loja->Dir() + "me_pasta.CML"));
    EXPECT_EQ(MensagemDe([&] { c.ObtemArquivoXML("ME_Pasta.cml"); }), Corrompido(loja->Dir() + "me_pasta.CML"));
}

TEST(Metadados, SemPastaTemporariaPropriaRecusaSemTocarNaPastaAtual)
{
    // Another user made the program's temporary folder first (here: a file
    // in its place), and the program runs from inside the store folder.
    auto loja = TLojaTeste::Completa();
    QTemporaryDir tmp;
    // Must be built just as the program builds its own folder name: program name without its last
    // extension, a hyphen and the effective user id, for example "prog-1000". With another name
    // the folder could be created and nothing would be refused.
    const QString nome = QFileInfo(NomeArquivoPrograma()).completeBaseName() + u'-' + QString::number(::geteuid());
    QFile tomado(tmp.filePath(nome));
    ASSERT_TRUE(tomado.open(QIODevice::WriteOnly));
    tomado.close();
    // Kept so that the end of the test can tell a variable that was not set, which is removed
    // again, from one that had a value, even an empty one.
    const QByteArray tmpAntes = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString atual = QDir::currentPath();
    // From here a relative or empty output path would land in the store itself, where working
    // copies and their removal would hit the real packages. The list of names and the index bytes
    // taken next would show it.
    ASSERT_TRUE(QDir::setCurrent(loja->Dir()));
    const QStringList antes = QDir(loja->Dir()).entryList(QDir::Files);
    QFile indice(loja->Dir() + "Metadados.cml");
    ASSERT_TRUE(indice.open(QIODevice::ReadOnly));
    const QByteArray bytesIndice = indice.readAll();
    indice.close();

    // The refusal comes from the constructor, so no controller exists afterwards. Folder and
    // variable are restored before the checks, because a failed ASSERT leaves the test at once.
    const QString m = MensagemDe([&] { TControleMetadados c(loja->Dir()); });
    QDir::setCurrent(atual);
    if (tmpAntes.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpAntes);

    EXPECT_EQ(m, "Não foi possível criar o diretório temporário do programa.");
    EXPECT_EQ(QDir(loja->Dir()).entryList(QDir::Files), antes);
    // An unchanged list of names would not reveal an index overwritten in place, so its bytes are
    // compared too.
    ASSERT_TRUE(indice.open(QIODevice::ReadOnly));
    EXPECT_EQ(indice.readAll(), bytesIndice);
}

// Each block has its own store, since each one damages it in a different way. Check and extraction
// must refuse the same package with the same text.
TEST(Metadados, PacoteListadoAusenteOuAlterado)
{
    {
        auto loja = TLojaTeste::Completa();
        // The index still lists the package, so this is a listed file that is absent, unlike a
        // file the index never had.
        QFile::remove(loja->Dir() + "ME_Item.cml");
        TControleMetadados c(loja->Dir());
        EXPECT_EQ(MensagemDe([&] { c.Testa(2020, 1, "M"); }),
                  "O arquivo " + loja->Dir() + "ME_Item.cml não foi encontrado. " + Reinstale);
        EXPECT_EQ(MensagemDe([&] { c.ObtemArquivoXML("ME_Item.cml"); }),
                  "O arquivo " + loja->Dir() + "ME_Item.cml não foi encontrado. " + Reinstale);
    }
    {
        auto loja = TLojaTeste::Completa();
        // The index keeps the checksum from before the change; the file is present but no longer
        // matches it.
        loja->AlteraByte("ME_Pasta_Coluna.cml");
        TControleMetadados c(loja->Dir());
        EXPECT_EQ(MensagemDe([&] { c.Testa(2020, 1, "M"); }), Corrompido(loja->Dir() + "ME_Pasta_Coluna.cml"));
        EXPECT_EQ(MensagemDe([&] { c.ObtemArquivoXML("ME_Pasta_Coluna.cml"); }),
                  Corrompido(loja->Dir() + "ME_Pasta_Coluna.cml"));
        // Other packages are still handed out.
        EXPECT_NO_THROW(c.ObtemArquivoXML("ME_Pasta.cml"));
    }
    {
        // The enrolment table may be replaced by the user: its mismatch passes.
        auto loja = TLojaTeste::Completa();
        loja->AlteraByte("Matricula_Nivel.cml");
        TControleMetadados c(loja->Dir());
        EXPECT_NO_THROW(c.Testa(2020, 1, "M"));
    }
    {
        auto loja = TLojaTeste::Completa();
        // The new contents differ from what the index recorded. Reading 1100015 back proves that
        // the replaced table is the one handed out, not merely that the mismatch was tolerated.
        loja->Tabela("Matricula_Nivel", "COD_UF:i4\tCOD_MUNI:i4\n11\t1100015\n");  // not indexed again
        TControleMetadados c(loja->Dir());
        c.Testa(2020, 1, "M");
        TTabela t;
        t.LoadFromFile(c.ObtemArquivoXML("Matricula_Nivel.cml"));
        EXPECT_EQ(t.FieldByName("COD_MUNI").AsInteger(), 1100015);
    }
}

// Two refusals are told apart: Extra.cml exists but is not listed, so it is not a metadata file;
// Nenhum.cml is neither there nor listed and is reported as not found. The missing file therefore
// takes precedence over the missing index entry.
TEST(Metadados, PacoteForaDoIndiceNaoELido)
{
    auto loja = TLojaTeste::Completa();
    loja->Tabela("Extra", "A:i4\n1\n");  // a valid package the index does not list
    TControleMetadados c(loja->Dir());
    // An unlisted package does not spoil the store: the check passes with it in the folder.
    c.Testa(2020, 1, "M");
    EXPECT_EQ(MensagemDe([&] { c.ObtemArquivoXML("Extra.cml"); }), "O arquivo Extra.cml não é um arquivo de metadados.");
    EXPECT_EQ(MensagemDe([&] { c.ExtraiConteudo("Extra.cml"); }), "O arquivo Extra.cml não é um arquivo de metadados.");
    EXPECT_EQ(MensagemDe([&] { c.ObtemArquivoXML("Nenhum.cml"); }),
              "O arquivo " + loja->Dir() + "Nenhum.cml não foi encontrado. " + Reinstale);
}

TEST(Metadados, TabelaComONomeDoProprioPacoteFicaNaPastaDeSaida)
{
    // A package whose only entry bears the package's own name: the extract
    // replaces the working copy, and must not go with it.
    auto loja = TLojaTeste::Completa();
    QTemporaryDir fora;
    const QString tabela = fora.filePath("Extra.cml");
    // The table is saved outside the store under the package's file name, then packed into the
    // store, so entry and package are both "Extra.cml". A usual package holds an .xml entry, whose
    // name cannot clash with the copy.
    LeFonteTabelaTexto("A:i4\n7\n", "Extra", fora.path())->SaveToFile(tabela);
    CompactaCriptografaArquivo(tabela, loja->Dir() + "Extra.cml");
    // The index is written again from the folder's present files, otherwise Extra.cml would be
    // refused as unlisted.
    TConstrutorMetadados(loja->Dir()).GravaIndice(QDir(loja->Dir()).entryList({"*.cml"}, QDir::Files));

    TControleMetadados c(loja->Dir());
    const QString extraido = c.ObtemArquivoXML("Extra.cml");
    EXPECT_EQ(extraido, c.DirSaida() + "Extra.cml");
    TTabela t("cdsExtra");
    t.SetFileName(extraido);
    // Opening and reading the value 7 shows that the file left is the table itself; the packed
    // copy has the same name, so its existence alone would prove nothing.
    ASSERT_NO_THROW(t.Open());
    EXPECT_EQ(t.FieldByName("A").AsInteger(), 7);
    t.Close();
    EXPECT_EQ(c.ObtemArquivoXML("Extra.cml"), extraido);  // asked again: extracted again
    EXPECT_TRUE(QFileInfo::exists(extraido));

    // Removed first so that the second way of extracting has to produce the file by itself.
    QFile::remove(extraido);
    c.ExtraiConteudo("Extra.cml");
    EXPECT_TRUE(QFileInfo::exists(c.DirSaida() + "Extra.cml"));
}

// If a failed copy were ignored, the extraction would go on with whatever already lay in the
// output folder under that name.
TEST(Metadados, CopiaQueFalhaNaoSegueComCopiaAntiga)
{
    auto loja = TLojaTeste::Completa();
    QTemporaryDir saida;
    TControleMetadados c(loja->Dir(), {}, saida.path());
    // What lies in the output folder under the package's name cannot be
    // replaced: the extraction stops with the copy error.
    QDir(c.DirSaida()).mkpath("ME_Pasta.cml/preso");
    const QString m = MensagemDe([&] { c.ObtemArquivoXML("ME_Pasta.cml"); });
    // Only the beginning is compared, because the message ends with the system's error code.
    EXPECT_TRUE(m.startsWith("Não foi possível copiar o arquivo " + loja->Dir() + "ME_Pasta.cml para " + c.DirSaida()
                             + ". Por favor, informe esse erro à equipe de suporte do Orvak. Código do erro retornado "
                               "pelo sistema operacional: "))
        << m.toStdString();
}

TEST(Metadados, LinhasDeLogDaCriacaoEDaExtracao)
{
    auto loja = TLojaTeste::Completa();
    QTemporaryDir dir;
    const QString log = dir.filePath("metadados.log");
    // The output folder does not exist yet, which is what makes the log show it being created
    // during construction.
    TControleMetadados c(loja->Dir(), log, dir.filePath("saida"), true);
    c.ObtemArquivoXML("ME_Item.cml", log, true);
    const QStringList linhas = LinhasDoLog(log);
    const QString s = c.DirSaida();
    // Two extractions are traced. The index comes first, in the constructor, and goes without the
    // checksum lines; ME_Item.cml then has them, and finds the output folder already made.
    const QStringList esperadas = {
        "Criação Metadados - Diretório",
        "Criação Metadados - Diretório = " + s,
        "Criação Metadados - Criando o ClientDataSet",
        "Criação Metadados - Configurando o arquivo = Metadados.cml",
        "Obtem arquivo XML - Extrai o arquivo",
        "Extrai arquivo - Verificando se o pacote existe - Diretório = " + loja->Dir() + " Pacote = Metadados.cml",
        "Extrai arquivo - O arquivo existe",
        "Extrai arquivo - Copiando o arquivo - Origem = " + loja->Dir() + "Metadados.cml Destino = " + s + "Metadados.cml",
        "Extrai arquivo - O arquivo " + s + "Metadados.cml não existe",
        "Extrai arquivo - Verificando se o diretório existe " + s,
        "Extrai arquivo - O diretório não existe",
        "Extrai arquivo - Criando o diretório = " + s,
        "Extrai arquivo - Verificando se o arquivo existe",
        "Extrai arquivo - O arquivo = " + loja->Dir() + "Metadados.cml existe.",
        "Extrai arquivo - Extraindo o arquivo - " + s + "Metadados.cml",
        "Extrai arquivo - O arquivo foi extraído = " + s + "Metadados.xml",
        "Obtem arquivo XML - Extraído o arquivo",
        "Criação Metadados - Abrindo o ClientDataSet",
        "Criação Metadados - ClientDataSet aberto",
        "Obtem arquivo XML - Extrai o arquivo",
        "Extrai arquivo - O arquivo é diferente do metados",
        "Extrai arquivo - Testando a informação",
        "Testar arquivo - Testando o arquivo = " + loja->Dir() + "ME_Item.cml",
        "Testar arquivo - CheckSum do arquivo ",
        "Testar arquivo - CheckSum realizado com sucesso.",
        "Extrai arquivo - Testado a informação",
        "Extrai arquivo - O diretório existe = " + s,
        "Extrai arquivo - O arquivo foi extraído = " + s + "ME_Item.xml",
        "Obtem arquivo XML - Extraído o arquivo",
    };
    // Every expected line, in this order (the package reader adds its own).
    qsizetype i = 0;
    // The position only moves forward and passes each match, so a line expected twice, such as
    // "Obtem arquivo XML - Extrai o arquivo", must really occur twice. Unexpected lines in between
    // are skipped.
    for (const QString &e : esperadas) {
        while (i < linhas.size() && linhas[i] != e)
            ++i;
        ASSERT_LT(i, linhas.size()) << "falta: " << e.toStdString();
        ++i;
    }
}

TEST(Metadados, ConteudoDeModeloEImportacoes)
{
    QTemporaryDir fontes;
    // Made before the files are written, since opening a file for writing does not create its
    // folders.
    QDir(fontes.path()).mkpath("Modelo/img");
    auto grava = [&](const QString &nome, const QByteArray &dados) {
        QFile f(fontes.filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(dados);
    };
    grava("Modelo/Modelo.html", "<html><body id=\"x\"/></html>");
    grava("Modelo/img/logo.png", "PNG");

    auto loja = TLojaTeste::Completa();
    {
        TConstrutorMetadados construtor(loja->Dir());
        construtor.AdicionaModelo(fontes.filePath("Modelo"), "Modelo");
    }
    // Indexed again with the template.
    TConstrutorMetadados(loja->Dir()).GravaIndice(QDir(loja->Dir()).entryList({"*.cml", "*.czip"}, QDir::Files));

    TControleMetadados c(loja->Dir());
    c.Testa(2020, 1, "M");
    // Entries keep their path relative to the template folder, so Modelo/img/logo.png comes out as
    // img/logo.png. The working copy of the package is removed afterwards.
    c.ExtraiConteudo("Modelo.czip");
    EXPECT_TRUE(QFileInfo::exists(c.DirSaida() + "Modelo.html"));
    EXPECT_TRUE(QFileInfo::exists(c.DirSaida() + "img/logo.png"));
    EXPECT_FALSE(QFileInfo::exists(c.DirSaida() + "Modelo.czip"));

    // An import replaces the package; one that cannot be copied leaves it.
    const QString pacote = loja->Dir() + "ME_Desbloqueio_Linhas.cml";
    QFile f(pacote);
    f.open(QIODevice::ReadOnly);
    const QByteArray antes = f.readAll();
    f.close();
    // A source that does not exist gives false and no exception, and the old package must keep
    // every byte.
    EXPECT_FALSE(c.ImportaArquivoDesbloqueioLinha(fontes.filePath("naoexiste.cml")));
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), antes);
    f.close();
    // Another table's package serves as the source; the test needs only contents that differ from
    // the old ones.
    EXPECT_TRUE(c.ImportaArquivoDesbloqueioLinha(loja->Dir() + "ME_Pasta.cml"));
    f.open(QIODevice::ReadOnly);
    EXPECT_NE(f.readAll(), antes);
}

TEST(DataClassesCDS, LigaAsOitoTabelasDoControleEProcuraOCodigoDoItem)
{
    auto loja = TLojaTeste::Completa();
    TControleMetadados c(loja->Dir());
    c.Testa(2020, 1, "M");
    // Declared after the controller, so it is destroyed first and its pointer to the controller
    // stays valid throughout. Until that pointer is set the tables have no file name and refuse to
    // open.
    TdtmClassesCDS m;
    EXPECT_TRUE(m.cdsPasta.FileName().isEmpty());
    EXPECT_THROW(m.cdsPasta.Open(), EErro);
    m.SetControleMetadados(&c);
    EXPECT_EQ(m.ControleMetadados(), &c);
    for (TTabela *t : {&m.cdsPasta, &m.cdsPastaItem, &m.cdsPastaColuna, &m.cdsPastaAcum, &m.cdsPastaAcumForm,
                       &m.cdsPastaCelInib, &m.cdsItem, &m.cdsDesbloqueioLinha}) {
        EXPECT_TRUE(t->FileName().startsWith(c.DirSaida())) << t->Nome().toStdString();
        t->Open();
        EXPECT_GT(t->RecordCount(), 0) << t->Nome().toStdString();
        EXPECT_TRUE(t->Filtered());
    }
    // Ordered by NUM_ORDE;NOM_PAST.
    m.cdsPasta.First();
    EXPECT_EQ(m.cdsPasta.FieldByName("COD_PAST").AsInteger(), 2);
    // The filter acts on the open table at once and RecordCount counts only the rows that pass.
    // Field names are matched without regard to case.
    m.cdsPasta.SetFilter("Num_Ano=2020 and Idn_Dire_Indi='D' and IDN_DESP_RECE='R'");
    EXPECT_EQ(m.cdsPasta.RecordCount(), 1);

    EXPECT_THROW(m.cdsItem.FieldByName("NOM_ITEM").SetString("x"), EErro);  // read-only
    // Minus one means not found. The shorter code is a prefix of the one that exists and must not
    // match it.
    EXPECT_EQ(m.GetCodItem("1.1.1.2.01.1"), 200);
    EXPECT_EQ(m.GetCodItem("1.1.1.2.01"), -1);  // the whole text
    EXPECT_EQ(m.GetCodItem(""), -1);

    m.SetFileNames(loja->Dir() + "a", "b", "c", "d", "e", "f");
    EXPECT_EQ(m.cdsPasta.FileName(), loja->Dir() + "a");
    EXPECT_EQ(m.cdsPastaCelInib.FileName(), "f");
    EXPECT_TRUE(m.cdsPasta.Active());  // open tables keep their rows until reopened
}
