/*
 * Runs the data module TdtmGeral against a small store built on disk, and checks its bound tables,
 * its filters and loaders, and the installation of replacement packages. A fixture builds the
 * store, has a controller test it and binds the module to it; the tests then use the module's
 * tables and cursors, or the queries that return rows by value. The installation tests compare the
 * store's package and index bytes before and after, because a refused or interrupted install has
 * to leave both as they were. The program folder is a process-wide setting, so whoever sets it
 * must clear it again. The last test fills TDadosReferencia with rows by hand and needs no store.
 */
#include "store/ConstrutorMetadados.h"
#include "store/DataClassesCDS.h"
#include "store/DataGeral.h"
#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "table/FonteTabela.h"
#include "package/GravacaoArquivo.h"
#include "common/Log.h"
#include "store/Metadados.h"
#include "common/Sistema.h"
#include "table/TabelaDados.h"
#include "common/Tipos.h"
#include "support/LojaTeste.h"
#include "support/ZipTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/Mensagens.h"

namespace {

// The store, its tested controller and the module bound to it.
struct TModulo {
    // Declaration order matters here: the controller is built from the store's folder, so the
    // store comes first. Destruction runs backwards, so the module goes before the controller it
    // points to, and the store goes last.
    std::unique_ptr<TLojaTeste> Loja = TLojaTeste::Completa();
    TControleMetadados Controle{Loja->Dir()};
    TdtmGeral Geral;
    // Binding leaves the tables closed, so the two opened here are the exceptions that the first
    // test has to skip when it checks Active().
    TModulo()
    {
        Controle.Testa(2020, 1, "M");
        Geral.SetControleMetadados(&Controle);
        Geral.cdsUF.Open();
        Geral.cdsParametro.Open();
    }
};

// Sets just the state code, its initials and the municipality code. Callers write through e->Dados
// straight away, so the entity has to come with that object already made.
std::unique_ptr<TEnteFederado> Ente(int uf, const char *sig, int muni)
{
    auto e = std::make_unique<TEnteFederado>();
    e->Cod_UF = uf;
    e->Sig_UF = sig;
    e->Cod_Muni = muni;
    return e;
}

// Tables that get their file when the module is bound. Those bound on demand, such as
// cdsCriticasInibidas and cdsMunicipio, are left out, since opening them straight after binding is
// not expected to work. A newly bound table has to be added here, or the loops over this list will
// not check it. The pointers refer to members of g, which must outlive the list.
std::vector<TTabela *> TabelasLigadas(TdtmGeral &g)
{
    return {&g.cdsUF, &g.cdsAvisos, &g.cdsParametro, &g.cdsPeriodo, &g.cdsIndicador, &g.cdsItem,
            &g.cdsTipoCategoriaProfissional, &g.cdsCategoriaProfissional, &g.cdsSituacaoProfissional,
            &g.cdsMunicipio, &g.cdsDadosMunicipio, &g.cdsMun_Declaracao_Recibo, &g.cdsRepasseBrux,
            &g.cdsRoyaltiesPetroleo, &g.cdsDespesasInativos, &g.cdsMatriculas, &g.cdsCriticasTeste,
            &g.cdsUFContador, &g.cdsUFGovernante, &g.cdsUFSecEducacao, &g.cdsUFSecFazenda, &g.cdsMunContador,
            &g.cdsMunGovernante, &g.cdsMunSecEducacao, &g.cdsMunSecFazenda, &g.cdsParametroSenha,
            &g.cdsDesbloquioLinha, &g.cdsFiltrosMatriz, &g.cdsContasVinculadas};
}

}  // namespace

TEST(DataGeral, LigaTodasAsTabelasSemAbrirENomeiaOCampoQueFalta)
{
    TModulo m;
    for (TTabela *t : TabelasLigadas(m.Geral)) {
        // The file is the one extracted into the controller's output folder, not the package
        // inside the store.
        EXPECT_TRUE(t->FileName().startsWith(m.Controle.DirSaida())) << t->Nome().toStdString();
        if (t != &m.Geral.cdsUF && t != &m.Geral.cdsParametro) {
            EXPECT_FALSE(t->Active()) << t->Nome().toStdString();
        }
        // Opening comes after the Active() check in the same pass; the other way round, the check
        // could not tell whether binding had opened the table.
        EXPECT_NO_THROW(t->Open()) << t->Nome().toStdString();
    }
    EXPECT_TRUE(m.Geral.cdsCriticasInibidas.FileName().isEmpty());  // bound on demand
    // States in name order.
    m.Geral.cdsUF.First();
    EXPECT_EQ(m.Geral.cdsUF.FieldByName("SIG_UF").AsString(), "MG");

    // A table without a field the module declares does not open.
    auto loja = TLojaTeste::Completa();
    // A fresh store is used, so the fixture's own stays intact. The index is written after the
    // table is replaced, because it carries the checksums of the packages as they are at that
    // moment.
    loja->Tabela("ME_Parametro_Senha", "OUTRO:string(5)\nx\n");
    loja->GravaIndice();
    TControleMetadados c(loja->Dir());
    TdtmGeral g;
    // Binding succeeds even with the wrong fields. The error comes from Open, and its text begins
    // with the table's name and the first field not found.
    g.SetControleMetadados(&c);
    EXPECT_TRUE(MensagemDe([&] { g.cdsParametroSenha.Open(); })
                    .startsWith("cdsParametroSenha: Campo 'DS_SENHA_HOMOLOG' não encontrado."));
}

TEST(DataGeral, FiltrosDeMunicipiosECategorias)
{
    TModulo m;
    TdtmGeral &g = m.Geral;
    // An unknown state code raises nothing; the municipality table just stays closed.
    g.FiltraMunicipio(99);  // not a state
    EXPECT_FALSE(g.cdsMunicipio.Active());
    g.FiltraMunicipio(35);
    ASSERT_TRUE(g.cdsMunicipio.Active());
    // The state code picks the file: 35 leads to the initials SP, and so to MunicipioSP.xml.
    EXPECT_TRUE(g.cdsMunicipio.FileName().endsWith("MunicipioSP.xml"));
    g.cdsMunicipio.First();
    EXPECT_EQ(g.cdsMunicipio.FieldByName("NOM_MUNI").AsString(), "Adamantina");

    EXPECT_TRUE(g.CodigoUFExiste(31));
    EXPECT_FALSE(g.CodigoUFExiste(12));
    EXPECT_FALSE(g.CodigoMunicipioExiste(12, 1));
    EXPECT_FALSE(g.CodigoMunicipioExiste(35, 999999));
    EXPECT_TRUE(g.cdsMunicipio.Active());  // the state's table stays open
    // A successful check also leaves the cursor on the row it found, which is why the next line
    // can read the name with no search of its own.
    EXPECT_TRUE(g.CodigoMunicipioExiste(35, 350760));
    EXPECT_EQ(g.cdsMunicipio.FieldByName("NOM_MUNI").AsString(), "Botucatu");

    // The state filters work on tables shared by the states, unlike the municipality table, which
    // is a separate file for each state. The store has one matching row for 31 and two for 35.
    g.FiltraMunGovernante(31);
    EXPECT_EQ(g.cdsMunGovernante.RecordCount(), 1);
    g.FiltraMunContador(35);
    EXPECT_EQ(g.cdsMunContador.RecordCount(), 2);

    g.FiltraCategorias(1);
    EXPECT_EQ(g.cdsCategoriaProfissional.RecordCount(), 2);
    g.cdsCategoriaProfissional.First();
    EXPECT_EQ(g.cdsCategoriaProfissional.FieldByName("NOM_CATE").AsString(), "Coordenador");
    g.cdsTipoCategoriaProfissional.Open();
    g.cdsTipoCategoriaProfissional.Locate("TIP_CATE", 2);
    // The filter for type 1 is dropped first, so the result below can come only from
    // TipoCategoriaMudou. It takes the type from the current row of the type table, here 2, and
    // leaves Merendeira as the current category.
    g.cdsCategoriaProfissional.SetFiltered(false);
    g.TipoCategoriaMudou();
    EXPECT_EQ(g.cdsCategoriaProfissional.FieldByName("NOM_CATE").AsString(), "Merendeira");
}

TEST(DataGeral, AvisosEConsultasPorCodigo)
{
    TModulo m;
    TdtmGeral &g = m.Geral;
    // One way of loading cdsAvisos, with the notice codes expected afterwards, in table order.
    struct Caso { std::function<void()> carrega; std::vector<int> avisos; };
    // Notice 1 belongs to no particular state and notice 2 to state 35, so the general load gives
    // both while the next two give one each. The final text contains a quote and a whole
    // condition; it must be compared as one plain value, and so match nothing.
    const Caso casos[] = {
        {[&] { g.CarregaAvisos("INICIO"); }, {1, 2}},
        {[&] { g.CarregaAvisosTodosEstados("INICIO"); }, {1}},
        {[&] { g.CarregaAvisosEstado("INICIO", 35); }, {2}},
        {[&] { g.CarregaAvisosMunicipio("D'OESTE", 35, 350760); }, {3}},  // the quote is doubled
        {[&] { g.CarregaAvisosMunicipio("D'OESTE' OR 'A'='A", 35, 350760); }, {}},
    };
    for (const auto &c : casos) {
        // The cases share one table, so a filter left over from the previous case would show up in
        // the codes read here.
        c.carrega();
        std::vector<int> lidos;
        for (g.cdsAvisos.First(); !g.cdsAvisos.Eof(); g.cdsAvisos.Next())
            lidos.push_back(int(g.cdsAvisos.FieldByName("CO_AVISO").AsInteger()));
        EXPECT_EQ(lidos, c.avisos);
    }

    EXPECT_EQ(g.ObtemReciboAnterior(35, 350760), 12345);
    // Without a receipt the answer is 0, where the query ReciboAnterior returns an empty value
    // instead.
    EXPECT_EQ(g.ObtemReciboAnterior(35, 350010), 0);
    EXPECT_EQ(g.ObtemSenhaHomolog(), "segredo");
    EXPECT_EQ(g.TipoCategoriaExisteId("1"), "Docente");
    EXPECT_EQ(g.TipoCategoriaExisteId("7"), "");
    // An empty id gives an empty name and no conversion error, unlike a text that is not a number,
    // which raises EConversao below.
    EXPECT_EQ(g.TipoCategoriaExisteId(""), "");
    EXPECT_EQ(g.SituacaoExisteId("2"), "Inativo");
    EXPECT_EQ(g.CategoriaExisteId("11", "1"), "Coordenador");
    // A category is found by code and type together: 11 exists under type 1, so asking for it
    // under type 2 finds nothing.
    EXPECT_EQ(g.CategoriaExisteId("11", "2"), "");
    EXPECT_EQ(g.CategoriaExisteId("", "2"), "");
    EXPECT_THROW(g.CategoriaExisteId("11 OR 1=1", "2"), EConversao);
    EXPECT_TRUE(g.ObtemDadosReceitasOrcadas("SP", 350760));
    // The lookup leaves the municipality's budget row current in the table, and the caller reads
    // its fields from there.
    EXPECT_EQ(g.cdsRO_Municipio.FieldByName("VAL_DECL").AsMoney(), TMoeda::DeInteiro(1000));
    EXPECT_TRUE(g.ObtemDadosDespesasOrcadas("SP", 350760));
    EXPECT_EQ(g.cdsDO_Municipio.FieldByName("COD_SUBF").AsString(), "36");
    // Budget packages are chosen by the state's initials. Unknown initials raise an error, so this
    // case differs from a municipality that merely has no rows.
    EXPECT_THROW(g.ObtemDadosDespesasOrcadas("XX", 1), EErro);  // no such package
}

TEST(DataGeral, CarregaOsDadosDoEnteFederado)
{
    TModulo m;
    TdtmGeral &g = m.Geral;
    const TAnoPeriodo ap(2020, 1, "B");
    auto e = Ente(35, "SP", 350760);
    TDadosEnteFederado &d = *e->Dados;
    // A value different from the stored one, so the 12345 expected below shows that the receipt
    // was really loaded over it.
    d.ReciboAnterior = 7;
    // The second pass loads into the same entity. Lists that were appended to instead of replaced
    // would double their counts and fail the checks.
    for (int vez = 0; vez < 2; ++vez) {
        g.CarregaDadosEnteFederado(ap, *e);
        EXPECT_EQ(d.Populacao, TMoeda::DeInteiro(148130));
        EXPECT_EQ(d.ValorFPM, *TMoeda::Le(u"1000,01"));
        EXPECT_EQ(d.ValorIPIExportacao, TMoeda::DeInteiro(8));
        EXPECT_EQ(d.ValorRoyaltiesPetroleo, *TMoeda::Le(u"77,7"));
        EXPECT_EQ(d.ValorDespesaInativosExercAnt_3, TMoeda::DeInteiro(3));
        EXPECT_EQ(d.Matriculas.Num_Matr_361, 1);
        EXPECT_EQ(d.Matriculas.Num_Matr_365_2, 7);
        EXPECT_EQ(d.Matriculas.Num_Matr_367, 9);
        EXPECT_EQ(d.RepassesBrux.Val_KELM, *TMoeda::Le(u"100,5"));  // "kelm" in the table
        EXPECT_EQ(d.RepassesBrux.Val_Outr_Prog, TMoeda::DeInteiro(5));
        EXPECT_EQ(d.RepassesBrux.Val_Form_Prof_Dravel, *TMoeda::Le(u"7,25"));
        // This municipality has no TRUV transfer, so the field is zero. The other municipality,
        // loaded further down, has 9.
        EXPECT_EQ(d.RepassesBrux.Val_TRUV, TMoeda());
        // Rule 100.2 twice keeps one; 530.1 may repeat; other periods and
        // municipalities are left out. Loading again replaces the list.
        ASSERT_TRUE(d.CriticasInibidas);
        // Three entries: 100.2 once, although the table has it twice, plus 530.1 two times. The
        // query CriticasInibidas gives two for the same rows, because it drops the repeated 530.1
        // as well.
        EXPECT_EQ(d.CriticasInibidas->Count(), 3);
        EXPECT_TRUE(d.CriticasInibidas->Inibida(530, 1));
        EXPECT_FALSE(d.CriticasInibidas->Inibida(101, 1));
        ASSERT_TRUE(d.ListaFiltrosMatriz);
        EXPECT_EQ(d.ListaFiltrosMatriz->Count(), 1);
        EXPECT_EQ(d.ListaContasVinculadas->GetContaVinculada("621200000").CodItem, 100);
        EXPECT_EQ(d.SenhaHomolog, "segredo");
        EXPECT_EQ(d.ReciboAnterior, 12345);
        // DeUnidades counts ten-thousandths, so 12345679 units are 1234.5679.
        EXPECT_EQ(d.ValorSaldoExercicioAnterior, TMoeda::DeUnidades(12345679));  // four decimals
        EXPECT_EQ(d.ValorSaldoExercicioAnteriorFUNDEB, *TMoeda::Le(u"2,5"));
        EXPECT_EQ(d.ValorSaldoExercicioAnteriorProprio, TMoeda::DeInteiro(3));
    }
    EXPECT_TRUE(g.cdsMunGovernante.Active());

    // A municipality without figures: zeros, and its other tables still load;
    // the receipt and the balance keep their values.
    auto outro = Ente(35, "SP", 350010);
    // Both fields start with values of their own to show which ones the load writes. The 42
    // survives because there is no receipt row for this municipality; the 9 does not, because its
    // row in the state's table exists and holds 0.
    outro->Dados->ReciboAnterior = 42;
    outro->Dados->ValorSaldoExercicioAnterior = TMoeda::DeInteiro(9);
    g.CarregaDadosEnteFederado(ap, *outro);
    EXPECT_EQ(outro->Dados->Populacao, TMoeda());
    EXPECT_EQ(outro->Dados->ValorFPM, TMoeda());
    EXPECT_EQ(outro->Dados->Matriculas.Num_Matr_361, 0);
    // Royalties, transfers and suppressed rules do have rows for this municipality, so an absent
    // population row must not end the load early.
    EXPECT_EQ(outro->Dados->ValorRoyaltiesPetroleo, *TMoeda::Le(u"1,1"));
    EXPECT_EQ(outro->Dados->RepassesBrux.Val_TRUV, TMoeda::DeInteiro(9));
    EXPECT_EQ(outro->Dados->CriticasInibidas->Count(), 1);
    EXPECT_EQ(outro->Dados->ReciboAnterior, 42);
    EXPECT_EQ(outro->Dados->ValorSaldoExercicioAnterior, TMoeda());  // the state's table has the row, with 0

    // Unlocked lines of the year, values to four decimals.
    g.CarregaDesbloqueioLinha(ap, 35, 350760, d.ListaDesbloqueioLinha);
    ASSERT_EQ(d.ListaDesbloqueioLinha->Count(), 1);
    EXPECT_EQ(d.ListaDesbloqueioLinha->GetDesbloqueioLinha(0)->Valor, *TMoeda::Le(u"10,25"));
    EXPECT_TRUE(g.cdsDesbloquioLinha.Active());
    g.CarregaDesbloqueioLinha(TAnoPeriodo(2019, 1, "B"), 35, 350760, d.ListaDesbloqueioLinha);
    ASSERT_EQ(d.ListaDesbloqueioLinha->Count(), 1);
    EXPECT_EQ(d.ListaDesbloqueioLinha->GetDesbloqueioLinha(0)->Valor, TMoeda::DeUnidades(1235));
}

TEST(DataGeral, ListasDaRemuneracao)
{
    TModulo m;
    TdtmGeral &g = m.Geral;
    auto e = Ente(35, "SP", 350760);
    g.CarregaDadosRemuneracao(TAnoPeriodo(2020, 1, "B"), *e);
    const TDadosEnteFederado &d = *e->Dados;
    // The store also has school 35000009 for the same state, but it belongs to municipality 350010
    // and is therefore not listed here.
    ASSERT_EQ(d.ListaEscolas->Count(), 2);
    EXPECT_EQ(d.ListaEscolas->Item(0)->Nome, "EMEF A");  // by code
    EXPECT_EQ(d.ListaSituacoes->Item(0)->descricao, "Ativo");
    ASSERT_EQ(d.ListaTipoCategoria->Count(), 2);
    EXPECT_EQ(d.ListaTipoCategoria->Item(0)->descricao, "Docente");
    // Categories grouped by type, by name within a type.
    ASSERT_EQ(d.ListaCategorias->Count(), 3);
    EXPECT_EQ(d.ListaCategorias->Item(0)->descricao, "Coordenador");
    EXPECT_EQ(d.ListaCategorias->Item(1)->descricao, "Professor");
    EXPECT_EQ(d.ListaCategorias->Item(2)->descricao, "Merendeira");
    // The school table stays filtered for the name lookups.
    EXPECT_EQ(g.ExisteIdEscola("35000002"), "EMEF B");
    // This school exists in the store, but in another municipality. The filter left by the load
    // hides it, so the name comes back empty.
    EXPECT_EQ(g.ExisteIdEscola("35000009"), "");
    EXPECT_EQ(g.ExisteIdEscola(""), "");
    EXPECT_THROW(g.ExisteIdEscola("3500A"), EConversao);
}

namespace {

// A program folder holding the store as "Metadados_Mun_2020".
struct TInstalacao : TModulo {
    // The base class has already built the store when this runs. Its parent folder becomes the
    // program folder, so that the store is found there under its usual name.
    TInstalacao() { DefineDiretorioPrograma(QFileInfo(Loja->Dir() + "..").absoluteFilePath()); }
    // The setting outlives the object, so it is cleared here; otherwise later tests would look in
    // a temporary folder that is gone.
    ~TInstalacao() { DefineDiretorioPrograma({}); }

    // Raw bytes of a file in the store, for comparing its state before and after an install. A
    // file that cannot be opened reads as empty.
    QByteArray Conteudo(const QString &arquivo) const
    {
        QFile f(Loja->Dir() + arquivo);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // A package made of a source table, outside the store.
    QString Pacote(const QString &nome, const QString &fonte)
    {
        // Parses the text, saves it as XML, then packs that into the .cml file whose path is
        // returned. The first line of the text declares the fields as name:type separated by tabs,
        // and the following lines are rows. A second call with the same name overwrites the first
        // package.
        const QString dir = Fora.path() + "/";
        const auto t = LeFonteTabelaTexto(fonte, nome, dir);
        t->SaveToFile(dir + nome + ".xml");
        CompactaCriptografaArquivo(dir + nome + ".xml", dir + nome + ".cml");
        return dir + nome + ".cml";
    }
    // Removed together with its contents when the fixture is destroyed, so paths returned by
    // Pacote are valid for the length of one test.
    QTemporaryDir Fora;
};

}  // namespace

TEST(DataGeral, InstalacaoInvalidaRestauraPacoteEIndice)
{
    TInstalacao i;
    const QByteArray pacote = i.Conteudo("ME_Criticas_Inibidas.cml"), indice = i.Conteudo("Metadados.cml");
    struct Caso { QString arquivo; QString mensagem; };
    // A well-formed package of the right name whose table has just the year. It can be unpacked
    // and is refused for its missing fields.
    const QString semCampos = i.Pacote("ME_Criticas_Inibidas", "NUM_ANO:i4\n2020\n");
    const Caso casos[] = {
        {semCampos, "O arquivo " + semCampos + " não é um arquivo de críticas inibidas válido."},
        {i.Fora.path() + "/nao.cml", "O arquivo " + i.Fora.path() + "/nao.cml não foi encontrado."},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(MensagemDe([&] { i.Geral.TestaArquivoCriticasInibidas(c.arquivo, 2020); }), c.mensagem);
        EXPECT_EQ(i.Conteudo("ME_Criticas_Inibidas.cml"), pacote);
        EXPECT_EQ(i.Conteudo("Metadados.cml"), indice);
        // Backups kept under .old names must be gone once the old files are back.
        EXPECT_FALSE(QFileInfo::exists(i.Loja->Dir() + "ME_Criticas_Inibidas.old"));
        EXPECT_FALSE(QFileInfo::exists(i.Loja->Dir() + "Metadados.old"));
        // The store passes its test as before, in this controller and a new one.
        EXPECT_NO_THROW(i.Controle.Testa(2020, 1, "M"));
        EXPECT_NO_THROW(i.Controle.ObtemArquivoXML("ME_Criticas_Inibidas.cml"));
        TControleMetadados novo(i.Loja->Dir());
        EXPECT_NO_THROW(novo.Testa(2020, 1, "M"));
    }
    // A file that is not a package at all: the package reader's error, and the store as it was.
    QFile lixo(i.Fora.path() + "/lixo.cml");
    lixo.open(QIODevice::WriteOnly);
    lixo.write("isto não é um pacote");
    lixo.close();
    // Here the failure arises while the package is being unpacked, before its fields can be looked
    // at, so the type of the error is checked and not a message about the table.
    EXPECT_THROW(i.Geral.TestaArquivoDesbloqueioLinha(lixo.fileName(), 2020), EOrvak);
    EXPECT_NO_THROW(TControleMetadados(i.Loja->Dir()).Testa(2020, 1, "M"));

    // Another year than the configured store's: refused before anything is copied.
    const QString d2019 = QFileInfo(i.Loja->Dir() + "..").absoluteFilePath() + "/Metadados_Mun_2019/";
    EXPECT_EQ(MensagemDe([&] { i.Geral.TestaArquivoCriticasInibidas(semCampos, 2019); }),
              "O repositório de metadados configurado não é o do ano 2019.");
    // The refusal must not have created a folder for the other year either.
    EXPECT_FALSE(QFileInfo::exists(d2019));
    EXPECT_EQ(i.Conteudo("ME_Criticas_Inibidas.cml"), pacote);

    // A module with no store configured refuses before it replaces anything.
    TdtmGeral semControle;
    EXPECT_EQ(MensagemDe([&] { semControle.TestaArquivoCriticasInibidas(semCampos, 2020); }),
              "O repositório de metadados não foi configurado.");
    EXPECT_EQ(i.Conteudo("ME_Criticas_Inibidas.cml"), pacote);
    EXPECT_EQ(i.Conteudo("Metadados.cml"), indice);
    EXPECT_FALSE(QFileInfo::exists(i.Loja->Dir() + "ME_Criticas_Inibidas.old"));
}

TEST(DataGeral, InstalacaoRecusadaDeixaOModuloComATabelaAnterior)
{
    // The enrolment table is only reopened by its loader, never bound again:
    // after a refusal it must read the restored package, not the refused one.
    TInstalacao i;
    // Again a readable package that lacks the required fields, so the refusal comes after the
    // module has had reason to look at the new table.
    const QString semCampos = i.Pacote("Matricula_Nivel", "COD_UF:i4\n35\n");
    EXPECT_EQ(MensagemDe([&] { i.Geral.TestaArquivoMatriculas(semCampos, 2020); }),
              "O arquivo " + semCampos + " não é um arquivo de matrículas válido.");
    TMatriculasNivel anteriores;
    // Loading has to succeed, because the values checked next come from the store's original
    // package. Still pointing at the refused file, it would find no enrolment columns.
    ASSERT_NO_THROW(i.Geral.CarregaMatriculas(TAnoPeriodo(2020, 1, "B"), 35, 350760, anteriores));
    EXPECT_EQ(anteriores.Num_Matr_361, 1);
    EXPECT_EQ(anteriores.Num_Matr_367, 9);
}

TEST(DataGeral, InstalacaoValidaAtualizaOIndice)
{
    TInstalacao i;
    // The store has 1 enrolment in NUM_MATR_361 for this municipality and the new package has 100,
    // so the value read shows which package is in use.
    const QString matriculas = i.Pacote("Matricula_Nivel",
        "COD_UF:i4\tCOD_MUNI:i4\tNUM_MATR_361:r8\tNUM_MATR_362:r8\tNUM_MATR_363:r8\tNUM_MATR_364:r8\tNUM_MATR_365:r8\tNUM_MATR_365_1:r8\tNUM_MATR_365_2:r8\tNUM_MATR_366:r8\tNUM_MATR_367:r8\n"
        "35\t350760\t100\t0\t0\t0\t0\t0\t0\t0\t0\n");
    ASSERT_TRUE(i.Geral.TestaArquivoMatriculas(matriculas, 2020));
    // A successful install leaves the new table open on its first row, ready to be read.
    EXPECT_TRUE(i.Geral.cdsMatriculas.Active());
    EXPECT_EQ(i.Geral.cdsMatriculas.FieldByName("NUM_MATR_361").AsInteger(), 100);
    // The index carries the new package's checksum, in the store and in use.
    const TChecksum c = CalculaChecksum(i.Loja->Dir() + "Matricula_Nivel.cml");
    EXPECT_EQ(c, CalculaChecksum(matriculas));
    // A second controller reads the index from disk, so an index updated just in the memory of the
    // first would fail here.
    TControleMetadados novo(i.Loja->Dir());
    novo.Testa(2020, 1, "M");
    ASSERT_TRUE(novo.cdsMetadados().Locate("ARQUIVO", "Matricula_Nivel.cml"));
    EXPECT_EQ(novo.cdsMetadados().FieldByName("CHECKSUM_X").AsFloat(), c.X);
    EXPECT_EQ(novo.cdsMetadados().FieldByName("CHECKSUM_Y").AsFloat(), c.Y);
    EXPECT_FALSE(QFileInfo::exists(i.Loja->Dir() + "Matricula_Nivel.old"));

    const QString criticas = i.Pacote("ME_Criticas_Inibidas",
        "NUM_ANO:i4\tNUM_PERI:i4\tCOD_UF:i4\tCOD_MUNI:i4\tNUM_CRIT:i4\tNUM_COND:i4\n2020\t1\t35\t350760\t200\t1\n");
    ASSERT_TRUE(i.Geral.TestaArquivoCriticasInibidas(criticas, 2020));
    auto e = Ente(35, "SP", 350760);
    // The single rule 200.1 takes the place of the three entries that the original package gives
    // for this municipality and period.
    i.Geral.CarregaCriticasInibidas(TAnoPeriodo(2020, 1, "B"), 35, 350760, e->Dados->CriticasInibidas);
    EXPECT_EQ(e->Dados->CriticasInibidas->Count(), 1);
    EXPECT_TRUE(e->Dados->CriticasInibidas->Inibida(200, 1));
    // The controller used for the install must accept the store as well, which it could not do
    // with the old checksums.
    EXPECT_NO_THROW(i.Controle.Testa(2020, 1, "M"));
}

TEST(DataGeral, InstalacaoVaiParaALojaDoControle)
{
    // The program folder holds no store: the install goes to the store the
    // controller reads, and nothing is made in the program folder.
    TModulo m;
    QTemporaryDir programa;
    // An empty folder stands in for the program folder, separate from the one that holds the
    // store.
    DefineDiretorioPrograma(programa.path());
    QTemporaryDir fora;
    const auto t = LeFonteTabelaTexto(
        "NUM_ANO:i4\tNUM_PERI:i4\tCOD_UF:i4\tCOD_MUNI:i4\tNUM_CRIT:i4\tNUM_COND:i4\n2020\t1\t35\t350760\t300\t2\n",
        "ME_Criticas_Inibidas", fora.path());
    t->SaveToFile(fora.filePath("ME_Criticas_Inibidas.xml"));
    CompactaCriptografaArquivo(fora.filePath("ME_Criticas_Inibidas.xml"), fora.filePath("ME_Criticas_Inibidas.cml"));
    // The result and the folder's contents are gathered first and the program folder is cleared
    // before the assertions. A failing ASSERT returns from the test at once and would otherwise
    // leave the setting behind.
    const bool ok = m.Geral.TestaArquivoCriticasInibidas(fora.filePath("ME_Criticas_Inibidas.cml"), 2020);
    const QStringList noPrograma = QDir(programa.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    DefineDiretorioPrograma({});
    ASSERT_TRUE(ok);
    EXPECT_EQ(CalculaChecksum(m.Loja->Dir() + "ME_Criticas_Inibidas.cml"),
              CalculaChecksum(fora.filePath("ME_Criticas_Inibidas.cml")));
    EXPECT_FALSE(noPrograma.contains("Metadados_Mun_2020"));
    EXPECT_NO_THROW(TControleMetadados(m.Loja->Dir()).Testa(2020, 1, "M"));
    // The note that marks an install under way must be gone after a successful one; if it stayed,
    // the next controller would take the install for an interrupted one.
    EXPECT_FALSE(QFileInfo::exists(m.Loja->Dir() + TInstalacaoPacote::ArquivoNota));
}

TEST(DataGeral, InstalacaoInterrompidaEDesfeitaNaProximaConfiguracao)
{
    TInstalacao i;
    const QString novo = i.Pacote("ME_Criticas_Inibidas",
        "NUM_ANO:i4\tNUM_PERI:i4\tCOD_UF:i4\tCOD_MUNI:i4\tNUM_CRIT:i4\tNUM_COND:i4\n2020\t1\t35\t350760\t200\t1\n");
    const QByteArray pacote = i.Conteudo("ME_Criticas_Inibidas.cml"), indice = i.Conteudo("Metadados.cml");

    // The process dies when it writes the extracted index (the largest file
    // of the install): the package is replaced, the index not yet.
    const qint64 indiceXml = i.Controle.cdsMetadados().SaveToXml().size();
    // One byte above the largest of the old package, the index, the new package and 1024. With
    // files of 900, 700 and 800 bytes, 1024 wins and the limit is 1025. Copies of those files and
    // small ones such as the note fit, while the extracted index does not.
    const qint64 limite = std::max({qint64(pacote.size()), qint64(indice.size()), QFileInfo(novo).size(), qint64(1024)}) + 1;
    // If the extracted index were within the limit, the child would finish its install and there
    // would be no interruption to recover from.
    ASSERT_LT(limite, indiceXml);
    // A child process does the install, so that its death and its file size limit do not touch the
    // test itself. Both processes work on the same store on disk.
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        struct rlimit r;
        ::getrlimit(RLIMIT_FSIZE, &r);
        // Lowering the soft limit is enough: a write beyond it raises SIGXFSZ.
        r.rlim_cur = rlim_t(limite);
        ::setrlimit(RLIMIT_FSIZE, &r);
        // With the default action the signal kills the process on the spot. Were it ignored, the
        // write would merely fail with an error, and the install could clean up after itself.
        std::signal(SIGXFSZ, SIG_DFL);
        // Both ways out use _exit, which runs no destructors, so the child does not delete the
        // temporary folders the parent still needs. Exit codes 0 and 2 alike mean that the signal
        // did not come, and the parent's check then fails.
        try {
            i.Geral.TestaArquivoCriticasInibidas(novo, 2020);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(estado)) << estado;
    EXPECT_EQ(WTERMSIG(estado), SIGXFSZ);
    // The package is already the new one while the index is still the old one. The recovery below
    // has no meaning without this state, so the test stops if it is not reached.
    ASSERT_NE(i.Conteudo("ME_Criticas_Inibidas.cml"), pacote);  // half done
    EXPECT_EQ(i.Conteudo("Metadados.cml"), indice);

    // The next configuration restores the last good package and index, and says so.
    TControleMetadados proximo(i.Loja->Dir());
    EXPECT_NO_THROW(proximo.Testa(2020, 1, "M"));
    EXPECT_EQ(i.Conteudo("ME_Criticas_Inibidas.cml"), pacote);
    EXPECT_EQ(i.Conteudo("Metadados.cml"), indice);
    for (const char *resto : {"ME_Criticas_Inibidas.old", "Metadados.old", "Instalacao.pendente"})
        EXPECT_FALSE(QFileInfo::exists(i.Loja->Dir() + resto)) << resto;
    QFile log(ArquivoLogSistema());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(DeCodePage(log.readAll()).contains("Instalação interrompida do pacote ME_Criticas_Inibidas.cml desfeita"));

    // Backups left without a note (cut short before the store was touched) just go.
    ASSERT_TRUE(QFile::copy(i.Loja->Dir() + "Metadados.cml", i.Loja->Dir() + "Metadados.old"));
    TControleMetadados outro(i.Loja->Dir());
    EXPECT_FALSE(QFileInfo::exists(i.Loja->Dir() + "Metadados.old"));
    EXPECT_EQ(i.Conteudo("Metadados.cml"), indice);

    // An install under way (the lock held by a live process) is left alone.
    {
        // Starting the install creates the note and the backups and takes the lock. The second
        // controller must see the lock and leave both files in place, or it would undo work still
        // going on.
        TInstalacaoPacote emCurso(i.Loja->Dir(), "ME_Criticas_Inibidas");
        TControleMetadados durante(i.Loja->Dir());
        EXPECT_TRUE(QFileInfo::exists(i.Loja->Dir() + "Instalacao.pendente"));
        EXPECT_TRUE(QFileInfo::exists(i.Loja->Dir() + "Metadados.old"));
        // Completing comes after the checks, since the note does not outlast the install.
        emCurso.Conclui();
    }
    EXPECT_FALSE(QFileInfo::exists(i.Loja->Dir() + "Instalacao.pendente"));

    // A note whose backups are gone cannot be undone: the store is refused.
    GravaArquivoTeste(i.Loja->Dir() + "Instalacao.pendente", "ME_Criticas_Inibidas.cml\n1\n");
    // The constructor itself raises, so no controller comes into being over a store whose package
    // and index may not match.
    EXPECT_EQ(MensagemDe([&] { TControleMetadados c(i.Loja->Dir()); }),
              "Não foi possível restaurar o repositório de metadados " + i.Loja->Dir()
                  + " depois de uma instalação interrompida. Para resolver esse problema, reinstale o sistema Orvak.");
}

TEST(DataGeral, ConsultasLeemATabelaInstalada)
{
    TInstalacao i;
    // This early read gives the module a chance to keep the rows in memory. If they were not
    // dropped by the install, the same query would still answer 1 and not 100 below.
    ASSERT_EQ(i.Geral.Matriculas(35, 350760)->Num_Matr_361, 1);  // read before the installation
    EXPECT_TRUE(i.Geral.CriticaInibida(2020, 1, 350760, 100, 2));
    const QString matriculas = i.Pacote("Matricula_Nivel",
        "COD_UF:i4\tCOD_MUNI:i4\tNUM_MATR_361:r8\tNUM_MATR_362:r8\tNUM_MATR_363:r8\tNUM_MATR_364:r8\tNUM_MATR_365:r8\tNUM_MATR_365_1:r8\tNUM_MATR_365_2:r8\tNUM_MATR_366:r8\tNUM_MATR_367:r8\n"
        "35\t350760\t100\t0\t0\t0\t0\t0\t0\t0\t0\n");
    ASSERT_TRUE(i.Geral.TestaArquivoMatriculas(matriculas, 2020));
    EXPECT_EQ(i.Geral.Matriculas(35, 350760)->Num_Matr_361, 100);
    // A refused installation: the queries read the restored table.
    const QString semCampos = i.Pacote("ME_Criticas_Inibidas", "NUM_ANO:i4\n2020\n");
    // A refusal must also discard rows taken from the refused table, which has no rule column for
    // the next query to read.
    EXPECT_THROW(i.Geral.TestaArquivoCriticasInibidas(semCampos, 2020), EOrvak);
    EXPECT_TRUE(i.Geral.CriticaInibida(2020, 1, 350760, 100, 2));
}

// The store the build lays out beside the program.
TEST(DataGeral, LojaDeExemploConfiguraOsDoisModulos)
{
    const QString dir = QStringLiteral(ORVAK_PROGRAM_DIR "/") + NomePastaMetadados(2020) + "/";
    // The example store is a product of the build and may be absent; the test is then skipped and
    // not failed.
    if (!QFileInfo::exists(dir + "Metadados.cml"))
        GTEST_SKIP() << "o repositório de exemplo não foi construído: " << dir.toStdString();
    const QStringList pacotes = {
        "Parametro.cml", "ME_Pasta.cml", "ME_Item.cml", "ME_Pasta_Coluna.cml", "ME_Pasta_Item.cml",
        "ME_Pasta_Acumulador.cml", "ME_Acum_Formula.cml", "ME_Pasta_CelInib.cml", "ME_Desbloqueio_Linhas.cml",
        "UF.cml", "ME_Avisos_Sistema.cml", "Periodo.cml", "ME_Indicador.cml", "ME_Tipo_Categoria_Profissional.cml",
        "ME_Categoria_Profissional.cml", "ME_Situacao_Profissional.cml", "ME_Municipios.cml", "Dados_Municipio.cml",
        "ME_Recibo.cml", "Repasses_Brux.cml", "Royalties_Petroleo.cml", "Inativos.cml", "Matricula_Nivel.cml",
        "ME_Criticas_Teste.cml", "ME_UF.cml", "ME_Parametro_Senha.cml", "ME_Filtros_Matriz_Saldos.cml",
        "ME_Contas_Vinculadas_Orvak_STN.cml", "ME_Criticas_Inibidas.cml"};
    // Missing packages are collected before skipping, so that the message names them together and
    // not just the first.
    QStringList faltam;
    for (const QString &p : pacotes)
        if (!QFileInfo::exists(dir + p))
            faltam << p;
    if (!faltam.isEmpty())
        GTEST_SKIP() << "faltam no repositório de exemplo: " << faltam.join(", ").toStdString();

    TControleMetadados c(dir);
    c.Testa(2020, 1, "M");
    TdtmClassesCDS classes;
    classes.SetControleMetadados(&c);
    for (TTabela *t : {&classes.cdsPasta, &classes.cdsPastaItem, &classes.cdsPastaColuna, &classes.cdsPastaAcum,
                       &classes.cdsPastaAcumForm, &classes.cdsPastaCelInib, &classes.cdsItem,
                       &classes.cdsDesbloqueioLinha})
        EXPECT_NO_THROW(t->Open()) << t->Nome().toStdString();
    TdtmGeral geral;
    geral.SetControleMetadados(&c);
    for (TTabela *t : TabelasLigadas(geral))
        EXPECT_NO_THROW(t->Open()) << t->Nome().toStdString();
    EXPECT_EQ(geral.cdsUF.RecordCount(), 27);
    geral.cdsParametro.First();
    EXPECT_EQ(geral.cdsParametro.FieldByName("NUM_ANO").AsInteger(), 2020);
    EXPECT_EQ(geral.cdsParametro.FieldByName("IDN_TIPO").AsString(), "M");
    // Every state has its own municipality table.
    int municipios = 0;
    for (geral.cdsUF.First(); !geral.cdsUF.Eof(); geral.cdsUF.Next()) {
        const int uf = int(geral.cdsUF.FieldByName("COD_UF").AsInteger());
        // The position is kept and put back around FiltraMunicipio, so that Next goes on from this
        // state even if the call moves the cursor of cdsUF.
        const int posicao = geral.cdsUF.RecNo();
        geral.FiltraMunicipio(uf);
        EXPECT_TRUE(geral.cdsMunicipio.Active()) << uf;
        municipios += geral.cdsMunicipio.RecordCount();
        geral.cdsUF.SetRecNo(posicao);
    }
    // The sum over the 27 state tables. A table bound to the wrong state would be likely to change
    // it.
    EXPECT_EQ(municipios, 5570);
    // The same through the queries, and the budget lines of a municipality.
    std::size_t porConsulta = 0;
    // Rows come back by value here, so there is no cursor to save between the outer and the inner
    // query.
    for (const TLinhaUF &uf : geral.UFs())
        porConsulta += geral.Municipios(uf.Cod_UF).size();
    EXPECT_EQ(porConsulta, 5570u);
    // No class is passed, so the default one applies; the budget tests at the end show that for
    // expenses it is DO.
    EXPECT_EQ(geral.DespesaOrcada("SP", 35, 350760, "131"), TMoeda::DeInteiro(28000000));
    EXPECT_EQ(geral.ReceitaOrcada("SP", 35, 350760, "41112020000"), TMoeda::DeInteiro(62000000));
}

// ---- value-row queries ----

TEST(DataGeral, ConsultasDevolvemLinhasDaLoja)
{
    TModulo m;
    // A const reference is enough for the value queries, in contrast to the loaders, which move
    // cursors and set filters.
    const TdtmGeral &g = m.Geral;
    const auto ufs = g.UFs();
    ASSERT_EQ(ufs.size(), 2u);
    EXPECT_EQ(ufs[0].Sig_UF, "MG");  // by name
    EXPECT_EQ(g.UF(35)->Nom_UF, "São Paulo");
    EXPECT_EQ(g.UF("MG")->Cod_UF, 31);
    // A key without a row gives an empty result that tests as false. It raises nothing, so callers
    // have to test it before reading fields.
    EXPECT_FALSE(g.UF(99));

    // The state's own municipality table, by name; a state without one in the store raises as the store does.
    const auto sp = g.Municipios(35);
    ASSERT_EQ(sp.size(), 2u);
    EXPECT_EQ(sp[0].Nom_Muni, "Adamantina");
    EXPECT_TRUE(g.Municipios(99).empty());
    EXPECT_EQ(g.Municipio(35, 350760)->Valor_Saldo_Exerc_Anterior, *TMoeda::Le(u"1234,5679"));
    EXPECT_FALSE(g.Municipio(35, 999999));
    // State 31 is in the state table but its package is not in the store, which is an error. Code
    // 99 above is no state, and simply has no municipalities.
    EXPECT_THROW(g.Municipios(31), EOrvak);  // "MunicipioMG.cml" is not in this store

    EXPECT_EQ(g.Parametro()->Num_Ano, 2020);
    EXPECT_EQ(g.Parametro()->Num_Vers_Meta, "7");
    EXPECT_EQ(g.Periodos().at(0).Des_Peri, "1º Bimestre");
    EXPECT_EQ(g.Indicadores().at(0).Cod_Exib, "1.1");
    const auto avisos = g.Avisos("INICIO");
    ASSERT_EQ(avisos.size(), 2u);
    // State 0 with no municipality is how a notice for the whole country is stored.
    EXPECT_EQ(avisos[0].Co_UF, 0);
    EXPECT_FALSE(avisos[0].Co_Muni);
    EXPECT_EQ(g.Avisos("D'OESTE").at(0).Co_Muni, 350760);
    EXPECT_EQ(g.SenhaHomolog(), "segredo");

    EXPECT_EQ(g.DadosMunicipio(35, 350760)->Num_FPM, *TMoeda::Le(u"1000,01"));
    EXPECT_FALSE(g.DadosMunicipio(35, 350010));
    EXPECT_EQ(g.ReciboAnterior(35, 350760), 12345);
    // Empty means that there is no receipt row, a difference the 0 of ObtemReciboAnterior cannot
    // show.
    EXPECT_FALSE(g.ReciboAnterior(35, 350010));
    EXPECT_EQ(g.Repasses(35, 350760).size(), 3u);
    EXPECT_EQ(g.Repasse(35, 350760, "KELM"), *TMoeda::Le(u"100,5"));  // name ignoring case
    EXPECT_EQ(g.RepassesBrux(35, 350760).Val_Form_Prof_Dravel, *TMoeda::Le(u"7,25"));
    EXPECT_EQ(g.Repasse(35, 350760, "TRUV"), TMoeda());
    EXPECT_EQ(g.RoyaltiesPetroleo(35, 350010), *TMoeda::Le(u"1,1"));
    EXPECT_EQ(g.DespesasInativos(35, 350760)->Valor_Ano_Peri_3, TMoeda::DeInteiro(3));
    EXPECT_EQ(g.Matriculas(35, 350760)->Num_Matr_365_2, 7);
    EXPECT_FALSE(g.Matriculas(31, 310620));

    // Suppressed rules of the year, period and municipality, without duplicates.
    const auto inibidas = g.CriticasInibidas(2020, 1, 350760);
    // The loader counts three for the same key, since it keeps the repeated 530.1; here two
    // distinct rules remain.
    ASSERT_EQ(inibidas.size(), 2u);
    EXPECT_EQ(inibidas[1].Num_Crit, 530);
    EXPECT_TRUE(g.CriticaInibida(2020, 1, 350760, 530, 1));
    EXPECT_FALSE(g.CriticaInibida(2020, 1, 350760, 101, 1));
    const auto desbloqueios = g.DesbloqueiosLinha(2020, 350760);
    ASSERT_EQ(desbloqueios.size(), 1u);
    EXPECT_EQ(desbloqueios[0].Vl_Item, *TMoeda::Le(u"10,25"));
    EXPECT_EQ(g.DesbloqueioLinha(2019, 350760, "1.1.1.2.01.0")->Vl_Item, *TMoeda::Le(u"0,1235"));
    EXPECT_EQ(g.FiltrosMatriz().at(0).Co_Informacao, "1010");
    EXPECT_EQ(g.ContasVinculadas().at(0).Cod_Item, 100);

    // Staff pay.
    const auto escolas = g.Escolas("SP", 35, 350760);
    ASSERT_EQ(escolas.size(), 2u);
    EXPECT_EQ(escolas[0].Nom_Escola, "EMEF A");  // by code
    // The search goes by state and school code alone, so it finds a school of another
    // municipality, which ExisteIdEscola hides behind its filter.
    EXPECT_EQ(g.Escola("SP", 35000009)->Cod_Muni, 350010);
    EXPECT_EQ(g.TiposCategoria().at(0).Nom_Tip_Cate, "Docente");
    const auto docentes = g.Categorias(1);
    ASSERT_EQ(docentes.size(), 2u);
    EXPECT_EQ(docentes[0].Nom_Cate, "Coordenador");
    EXPECT_EQ(g.Categorias().size(), 3u);
    EXPECT_EQ(g.Categoria(20, 2)->Nom_Cate, "Merendeira");
    EXPECT_FALSE(g.Categoria(20, 1));
    EXPECT_EQ(g.Situacoes().at(0).Ds_Situacao_Profissional, "Ativo");

    // Budget lines: code and class compared exactly, 0 without a row.
    EXPECT_EQ(g.ReceitaOrcada("SP", 35, 350760, "1.1.1.2.01.0", "PI"), TMoeda::DeInteiro(1000));
    // The same line exists under class PI. Without a class the default is used, no row matches,
    // and the amount is zero.
    EXPECT_EQ(g.ReceitaOrcada("SP", 35, 350760, "1.1.1.2.01.0"), TMoeda());
    EXPECT_EQ(g.DespesaOrcada("SP", 35, 350760, "36", "DI"), TMoeda::DeInteiro(2000));
    EXPECT_EQ(g.DespesaOrcada("SP", 35, 350010, "36", "DI"), TMoeda());
    const auto ente = Ente(35, "SP", 350760);
    // These overloads take the state's initials and both codes from the entity, and must agree
    // with the longer calls above.
    EXPECT_EQ(g.DespesaOrcada(*ente, "36", "DI"), TMoeda::DeInteiro(2000));
    EXPECT_EQ(g.ReceitaOrcada(*ente, "1.1.1.2.01.0", "PI"), TMoeda::DeInteiro(1000));
    ASSERT_EQ(g.DespesasOrcadas("SP", 35, 350760).size(), 1u);
    EXPECT_EQ(g.ReceitasOrcadas("SP", 35, 350760).at(0).Codigo, "1.1.1.2.01.0");
}

TEST(DataGeral, ConsultasAninhadasNaoMovemCursores)
{
    TModulo m;
    TdtmGeral &g = m.Geral;
    // SP is not the first state in the table, so a query that rewound the cursor would be noticed
    // at the end.
    ASSERT_TRUE(g.cdsUF.Locate("SIG_UF", "SP"));
    const int posicao = g.cdsUF.RecNo();
    // A reader looping over the states, and inside it over their budget
    // lines and categories, sees every row once.
    int linhas = 0;
    QStringList vistos;
    for (const TLinhaUF &uf : g.UFs()) {
        // The other state has to be skipped, because the store has no municipality package for MG
        // and the inner query would raise.
        if (uf.Sig_UF != "SP")
            continue;
        for (const TLinhaMunicipio &mu : g.Municipios(uf.Cod_UF)) {
            for (const TLinhaOrcamento &l : g.DespesasOrcadas(uf.Sig_UF, uf.Cod_UF, mu.Cod_Muni)) {
                // Looks up the same budget table that the loop is walking through. With a shared
                // cursor or filter this could end or repeat the loop.
                EXPECT_EQ(g.DespesaOrcada(uf.Sig_UF, uf.Cod_UF, mu.Cod_Muni, l.Codigo, l.Idn_Clas), l.Valor);
                ++linhas;
            }
            for (const TLinhaTipoCategoria &t : g.TiposCategoria())
                for (const TLinhaCategoria &c : g.Categorias(t.Tip_Cate))
                    vistos << mu.Nom_Muni + "/" + c.Nom_Cate;
        }
    }
    EXPECT_EQ(linhas, 1);
    // Two municipalities times three categories, Coordenador, Professor and Merendeira.
    EXPECT_EQ(vistos.size(), 6);
    EXPECT_EQ(g.cdsUF.RecNo(), posicao);
    EXPECT_EQ(g.cdsUF.FieldByName("SIG_UF").AsString(), "SP");
    // The queries answered without opening the module's own category table, so its state remains
    // in the hands of whoever uses the cursors.
    EXPECT_FALSE(g.cdsCategoriaProfissional.Active());
}

TEST(DataGeral, ConsultasSobreLinhasDadas)
{
    TDadosReferencia r;
    EXPECT_TRUE(r.UFs().empty());  // no source: empty tables
    EXPECT_EQ(r.DespesaOrcada("SP", 35, 350760, "131"), TMoeda());
    r.DefineUFs({{35, "SP", "São Paulo"}});
    // The fields are year, period, state, municipality, code, class and value. Code 131 is also
    // the tail of 2311, and 98 is under another class, so a loose comparison would give a wrong
    // amount.
    r.DefineDespesasOrcadas("SP", {{2020, 1, 35, 350760, "131", "DO", TMoeda::DeInteiro(5)},
                                   {2020, 1, 35, 350760, "2311", "DO", TMoeda::DeInteiro(7)},
                                   {2020, 1, 35, 350760, "98", "DI", TMoeda::DeInteiro(9)}});
    r.DefineMatriculas({{35, 350760, {1, 2, 3, 4, 5, 6, 7, 8, 9}}});
    EXPECT_EQ(r.DespesaOrcada("SP", 35, 350760, "2311"), TMoeda::DeInteiro(7));
    // The row for 98 has class DI and the default is DO, so nothing matches until the class is
    // given.
    EXPECT_EQ(r.DespesaOrcada("SP", 35, 350760, "98"), TMoeda());
    EXPECT_EQ(r.DespesaOrcada("SP", 35, 350760, "98", "DI"), TMoeda::DeInteiro(9));
    EXPECT_EQ(r.Matriculas(35, 350760)->Num_Matr_367, 9);
    // Rows given again replace the old ones.
    r.DefineDespesasOrcadas("SP", {{2020, 1, 35, 350760, "2311", "DO", TMoeda::DeInteiro(1)}});
    EXPECT_EQ(r.DespesaOrcada("SP", 35, 350760, "2311"), TMoeda::DeInteiro(1));
    // The new set replaces the state's whole table, so a code it does not contain falls back to
    // zero.
    EXPECT_EQ(r.DespesaOrcada("SP", 35, 350760, "131"), TMoeda());
    // Forgetting drops the rows given by hand. There is no source to read them from again, so the
    // state is no longer found.
    r.Esquece(TDadosReferencia::TTabelaReferencia::UF);
    EXPECT_FALSE(r.UF(35));
    // Tables divided by state carry the initials in the package name, placed according to the
    // table: SP gives RO_MunicipioSP.cml, AC gives ME_Escolas_Censo_AC.cml.
    EXPECT_EQ(TDadosReferencia::Pacote(TDadosReferencia::TTabelaReferencia::ReceitaOrcada, "SP"), "RO_MunicipioSP.cml");
    EXPECT_EQ(TDadosReferencia::Pacote(TDadosReferencia::TTabelaReferencia::Escolas, "AC"), "ME_Escolas_Censo_AC.cml");
}
