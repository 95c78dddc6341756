// Figures of the metadata store, each on its own line with its target: the
// table parse speed, a whole configuration in process (controller, store
// test, binding every table of both data modules) on the sample store and on
// a full-size synthetic store in which every municipality of the country
// carries figures, and the value-row queries on the latter.
//
//   bench_metadados [sample-store-folder]
#include "store/ConstrutorMetadados.h"
#include "store/DataClassesCDS.h"
#include "store/DataGeral.h"
#include "store/Metadados.h"
#include "common/Sistema.h"
#include "table/TabelaDados.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Peak resident memory in kilobytes, from the process status file of Linux. Gives -1 when the file
// cannot be opened or has no such line.
long PicoMemoriaKB()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts a new high-water mark of the resident memory.
void ZeraPicoMemoria()
{
    // Writing 5 here makes the Linux kernel reset the peak to the current resident size. If the
    // file cannot be opened the old peak stays, and the figure then also covers earlier work.
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// A table of about `bytes` of XML with the usual mix of fields.
QByteArray TabelaGrande(qsizetype bytes)
{
    // The number of rows is not known beforehand. The first 1000 rows are serialised to find the
    // average size of a row, and the rest are added to reach the requested size.
    TTabela t;
    t.AddField({"NUM_ANO", TTipoCampo::Inteiro4});
    t.AddField({"COD_UF", TTipoCampo::Inteiro4});
    t.AddField({"COD_MUNI", TTipoCampo::Inteiro4});
    t.AddField({"COD_EXIB", TTipoCampo::Texto, 12});
    t.AddField({"NOM_ITEM", TTipoCampo::Texto, 200});
    t.AddField({"VAL_DECL", TTipoCampo::Fixo, 14, 2});
    t.AddField({"VL_ITEM", TTipoCampo::Real});
    t.CreateDataSet();
    // A provisional count, replaced when row 1000 has been written.
    int total = 1000;
    // Has no end condition of its own; the loop is left by the return when the count is reached.
    for (int i = 0;; ++i) {
        t.Append();
        t.FieldByName("NUM_ANO").SetInteger(2020);
        t.FieldByName("COD_UF").SetInteger(11 + i % 43);
        // Consecutive and unique codes, so the lookup test can compute a key that is sure to
        // exist.
        t.FieldByName("COD_MUNI").SetInteger(1100015 + i);
        // The last part is padded to two digits: i = 7 gives 1.1.1.2.01.07.
        t.FieldByName("COD_EXIB").SetString(QStringLiteral("1.1.1.2.01.%1").arg(i % 100, 2, 10, QChar(u'0')));
        t.FieldByName("NOM_ITEM").SetString(QStringLiteral("Receita de impostos e transferências nº %1").arg(i));
        // i = 105 gives 3885.05, the whole part from i * 37 and the cents from i % 100.
        t.FieldByName("VAL_DECL").SetString(QStringLiteral("%1.%2").arg(i * 37).arg(i % 100, 2, 10, QChar(u'0')));
        t.FieldByName("VL_ITEM").SetFloat(i * 1.25);
        // If 1000 rows take 250000 bytes, a row averages 250, and 10485760 bytes need 41943 rows
        // plus one. The requested size has to be larger than these first rows, since the loop ends
        // on an exact match of the count.
        if (i == 999)
            total = int(bytes / (t.SaveToXml().size() / 1000.0)) + 1;
        if (i + 1 == total)
            return t.SaveToXml();
    }
}

// Measures reading, writing, lookup and filtering on one generated table. The lookups and filters
// use the rows left by the last reading, so the order of the steps matters.
void MedeLeitura()
{
    const QByteArray xml = TabelaGrande(10 * 1024 * 1024);
    TTabela t;
    QElapsedTimer r;
    // Starts above a real time in seconds, so the first of the five readings replaces it.
    double melhor = 1e9;
    for (int i = 0; i < 5; ++i) {
        r.start();
        t.LoadFromXml(xml);
        melhor = std::min(melhor, r.nsecsElapsed() / 1e9);
    }
    std::printf("tabela de %.1f MB, %d linhas\n", xml.size() / 1048576.0, t.RecordCount());
    // Sizes are divided by 1048576, so the rate is in binary megabytes: 10 MB read in 0.1 s prints
    // 100.
    std::printf("leitura de tabela: %.0f MB/s (meta: >= 50 MB/s)\n", xml.size() / 1048576.0 / melhor);
    r.start();
    // Written once, so this rate is a single measurement and not the best of several.
    const QByteArray escrito = t.SaveToXml();
    std::printf("gravação de tabela: %.0f MB/s (sem meta)\n", escrito.size() / 1048576.0 / (r.nsecsElapsed() / 1e9));
    // Repeated lookups over an indexed field.
    t.SetIndexFieldNames("COD_MUNI");
    r.start();
    int achados = 0;
    // Steps of 7919 taken modulo the row count scatter the keys over the table instead of walking
    // it in order. Each key lies between the first and last generated code, and the largest
    // product, 19999 * 7919, fits in an int.
    for (int i = 0; i < 20000; ++i)
        achados += t.Locate("COD_MUNI", 1100015 + (i * 7919) % t.RecordCount()) ? 1 : 0;
    std::printf("Locate num campo indexado: %.2f us por busca (sem meta)\n", r.nsecsElapsed() / 1e3 / 20000);
    t.SetFiltered(true);
    r.start();
    // The state code changes with each pass and returns after 43, the number of codes the
    // generator uses. Asking for the row count inside the loop keeps the evaluation of the filter
    // in the measured time.
    for (int i = 0; i < 2000; ++i) {
        t.SetFilter(QStringLiteral("COD_UF = %1 AND NUM_ANO = 2020").arg(11 + i % 43));
        achados += t.RecordCount();
    }
    std::printf("filtro de igualdade: %.1f us por filtro (sem meta; %d linhas)\n", r.nsecsElapsed() / 1e3 / 2000, achados);
}

// Milliseconds of the steps of one configuration.
struct TTempos {
    double Controle = 0, Testa = 0, Classes = 0, Geral = 0, Abertura = 0;
    // Leaves out Abertura: opening the remaining tables is reported on its own, and the target
    // applies to the configuration alone.
    double Total() const { return Controle + Testa + Classes + Geral; }
};

// One configuration as the main window makes it, plus opening every table.
TTempos Configura(const QString &dir)
{
    TTempos t;
    QElapsedTimer r;
    r.start();
    TControleMetadados controle(dir);
    t.Controle = r.nsecsElapsed() / 1e6;
    r.start();
    controle.Testa(2020, 1, "M");
    t.Testa = r.nsecsElapsed() / 1e6;
    // Both modules are constructed between two timed steps, so their construction is in none of
    // the figures.
    TdtmClassesCDS classes;
    TdtmGeral geral;
    r.start();
    classes.SetControleMetadados(&controle);
    t.Classes = r.nsecsElapsed() / 1e6;
    r.start();
    geral.SetControleMetadados(&controle);
    // These two tables are opened within the general binding, so they count in the configuration.
    // That is why they are missing from the list opened below.
    geral.cdsUF.Open();
    geral.cdsParametro.Open();
    t.Geral = r.nsecsElapsed() / 1e6;
    // From here on the time goes to Abertura and not to the total.
    r.start();
    for (TTabela *x : {&classes.cdsPasta, &classes.cdsPastaItem, &classes.cdsPastaColuna, &classes.cdsPastaAcum,
                       &classes.cdsPastaAcumForm, &classes.cdsPastaCelInib, &classes.cdsItem,
                       &classes.cdsDesbloqueioLinha, &geral.cdsAvisos, &geral.cdsPeriodo, &geral.cdsIndicador,
                       &geral.cdsItem, &geral.cdsTipoCategoriaProfissional, &geral.cdsCategoriaProfissional,
                       &geral.cdsSituacaoProfissional, &geral.cdsMunicipio, &geral.cdsDadosMunicipio,
                       &geral.cdsMun_Declaracao_Recibo, &geral.cdsRepasseBrux, &geral.cdsRoyaltiesPetroleo,
                       &geral.cdsDespesasInativos, &geral.cdsMatriculas, &geral.cdsCriticasTeste,
                       &geral.cdsUFContador, &geral.cdsUFGovernante, &geral.cdsUFSecEducacao, &geral.cdsUFSecFazenda,
                       &geral.cdsMunContador, &geral.cdsMunGovernante, &geral.cdsMunSecEducacao,
                       &geral.cdsMunSecFazenda, &geral.cdsParametroSenha, &geral.cdsDesbloquioLinha,
                       &geral.cdsFiltrosMatriz, &geral.cdsContasVinculadas})
        x->Open();
    t.Abertura = r.nsecsElapsed() / 1e6;
    return t;
}

// Runs the configuration nine times on one store and prints the parts of the median round,
// together with the size of the folder and the peak memory.
void MedeConfiguracao(const char *nome, const QString &dir)
{
    std::vector<TTempos> medidas;
    // Reset once before the rounds, so the peak covers all nine of them and leaves out the high
    // point of earlier work, such as the generated table of MedeLeitura.
    ZeraPicoMemoria();
    for (int i = 0; i < 9; ++i)
        medidas.push_back(Configura(dir));
    // Whole rounds are sorted by their total and the middle one is taken. Its parts therefore add
    // up to the printed total, which separate medians for each part would not ensure.
    std::sort(medidas.begin(), medidas.end(), [](const TTempos &a, const TTempos &b) { return a.Total() < b.Total(); });
    const TTempos &m = medidas[medidas.size() / 2];
    qint64 bytes = 0;
    int pacotes = 0;
    // Counts each file in the folder itself, so the index is included in the number and the size.
    for (const QFileInfo &f : QDir(dir).entryInfoList(QDir::Files)) {
        bytes += f.size();
        ++pacotes;
    }
    std::printf("%s: %d pacotes, %.1f MB; mediana de %d configurações no processo\n", nome, pacotes,
                bytes / 1048576.0, int(medidas.size()));
    std::printf("  configuração (controle, Testa, ligação dos dois módulos): %.0f ms (meta: <= 100 ms)\n", m.Total());
    std::printf("    controle: %.1f ms (parte da configuração)\n", m.Controle);
    std::printf("    Testa: %.1f ms (parte da configuração)\n", m.Testa);
    std::printf("    ligação das classes: %.1f ms (parte da configuração)\n", m.Classes);
    std::printf("    ligação geral: %.1f ms (parte da configuração)\n", m.Geral);
    std::printf("  abrir todas as tabelas depois: %.0f ms (sem meta)\n", m.Abertura);
    // An unreadable peak comes back as -1 and prints as -0.0.
    std::printf("  pico de memória: %.1f MB (meta: < 200 MB)\n", PicoMemoriaKB() / 1024.0);
}

// The value-row queries on the full-size store: the first query of a state
// reads its table, the next ones are lookups.
void MedeConsultas(const QString &dir)
{
    TControleMetadados controle(dir);
    controle.Testa(2020, 1, "M");
    TdtmGeral geral;
    geral.SetControleMetadados(&controle);
    QElapsedTimer r;
    r.start();
    // Timed alone, before the loop, so the reading of the state's table does not enter the average
    // of the later queries.
    TMoeda soma = geral.DespesaOrcada("SP", 35, 350000, "10", "DI");
    const double primeira = r.nsecsElapsed() / 1e6;
    constexpr int n = 200000;
    r.start();
    // Asks for municipalities 350000 to 351990 in steps of 10 and subfunctions 10 to 29, the
    // ranges written by the generator. As 20 divides 200, a municipality always meets the same
    // subfunction, which makes 200 distinct queries repeated 1000 times each.
    for (int i = 0; i < n; ++i)
        soma += geral.DespesaOrcada("SP", 35, 350000 + (i % 200) * 10, QString::number(10 + i % 20), "DI");
    // Total microseconds divided by the number of queries: 100 ms for 200000 queries is 0.5 us
    // each.
    const double cada = r.nsecsElapsed() / 1e3 / n;
    r.start();
    std::size_t linhas = 0;
    // Each state has a municipality table of its own, so the time is mostly that of going through
    // one table after another.
    for (const TLinhaUF &uf : geral.UFs())
        linhas += geral.Municipios(uf.Cod_UF).size();
    std::printf("consultas por linhas de valor, repositório completo\n");
    std::printf("  primeira consulta de orçamento de um estado: %.1f ms (sem meta; lê a tabela)\n", primeira);
    std::printf("  consulta de orçamento seguinte: %.2f us (sem meta)\n", cada);
    std::printf("  municípios de todos os estados: %.0f ms, %zu linhas (sem meta; lê 27 tabelas)\n",
                r.nsecsElapsed() / 1e6, linhas);
    // The queries above ask for rows that were generated with values, for example 2000 * 3 for
    // subfunction 13. A zero sum therefore tells that the lookups did not meet the data.
    if (soma.EhZero())
        std::printf("  (nenhum valor orçado encontrado)\n");
}

// ---- the full-size synthetic store ----

struct TUF { int Codigo; QString Sigla; };

// The order of the definitions matters: Linha fills a row by column position. The fields have to
// be added before CreateDataSet.
TTabela Nova(std::initializer_list<TDefinicaoCampo> campos)
{
    TTabela t;
    for (const auto &c : campos)
        t.AddField(c);
    t.CreateDataSet();
    return t;
}

// Appends a row from values in column order; there must not be more values than fields. The number
// 0 is not a null value and is written as "0".
void Linha(TTabela &t, std::initializer_list<QVariant> valores)
{
    t.Append();
    int c = 0;
    for (const QVariant &v : valores) {
        if (!v.isNull())
            t.Field(c).SetString(v.toString());
        // Advances for a null too, so a skipped value does not shift those after it into the wrong
        // column.
        ++c;
    }
}

// The sample store's tables, with the reference tables of every municipality
// of the country generated in their place.
QString GeraLojaCompleta(const QString &amostra, const QString &destino)
{
    // Copies what can be kept, generates the tables by municipality, and writes the index last.
    // The states come from the sample's UF table, so the copying loop has to run before the
    // generating one. Returns the folder of the new store.
    TControleMetadados origem(amostra);
    TConstrutorMetadados c(destino);
    // These names are skipped while copying and added again after the generation. A name added
    // here without a generated table would be absent from the new store.
    const QSet<QString> geradas = {"ME_Municipios", "Dados_Municipio", "ME_Recibo", "Repasses_Brux",
                                   "Royalties_Petroleo", "Inativos", "Matricula_Nivel", "ME_Criticas_Inibidas",
                                   "ME_Desbloqueio_Linhas"};
    std::vector<TUF> ufs;
    TTabela &idx = origem.cdsMetadados();
    // The package names are collected first, so the copying loop does not depend on the position
    // of the index cursor.
    QStringList pacotes;
    for (idx.First(); !idx.Eof(); idx.Next())
        pacotes << idx.FieldByName("ARQUIVO").AsString();
    for (const QString &p : pacotes) {
        // Removes only the last extension, which gives the table name compared with the list
        // above.
        const QString nome = QFileInfo(p).completeBaseName();
        if (p.endsWith(".czip")) {
            // These packages are copied as they are and do not pass through the builder, so they
            // have to be added to the index list separately at the end.
            QFile::copy(origem.DirMetadados() + p, c.DirDestino() + p);
            continue;
        }
        // The prefixes catch the tables kept per state, whose names end in the state's
        // abbreviation; they are generated below under the same names.
        if (geradas.contains(nome) || nome.startsWith("Municipio") || nome.startsWith("RO_Municipio")
            || nome.startsWith("DO_Municipio") || nome.startsWith("ME_Escolas_Censo_"))
            continue;
        TTabela t;
        t.LoadFromFile(origem.ObtemArquivoXML(p));
        // This table is copied like the others and also read for the state codes and abbreviations
        // that drive the generation.
        if (nome == "UF")
            for (t.First(); !t.Eof(); t.Next())
                ufs.push_back({int(t.FieldByName("COD_UF").AsInteger()), t.FieldByName("SIG_UF").AsString()});
        c.AdicionaTabela(t, nome);
    }
    const TDefinicaoCampo r8("", TTipoCampo::Real);
    auto campo = [](const char *n, TTipoCampo tipo, int w = 0, int d = 0) { return TDefinicaoCampo(n, tipo, w, d); };
    const auto i4 = TTipoCampo::Inteiro4;
    const auto fx = TTipoCampo::Fixo;
    const auto txt = TTipoCampo::TextoUni;

    // One definition serves the national table and each state's table, so the same row of values
    // fits both.
    auto municipios = [&] {
        return Nova({campo("COD_UF", i4), campo("COD_MUNI", i4), campo("NOM_MUNI", txt, 50),
                     campo("VALOR_FUNDEB_5", TTipoCampo::Real), campo("VALOR_SALDO_EXERC_ANTERIOR", TTipoCampo::Real),
                     campo("VALOR_SALDO_EXERC_ANT_FUNDEB", TTipoCampo::Real),
                     campo("VALOR_SALDO_EXERC_ANT_PROPRIO", TTipoCampo::Real),
                     campo("VALOR_INDICADOR_1_4", TTipoCampo::Real), campo("VALOR_1651", TTipoCampo::Real),
                     campo("VALOR_165", TTipoCampo::Real), campo("VALOR_166", TTipoCampo::Real)});
    };
    TTabela nacional = municipios();
    TTabela dados = Nova({campo("COD_UF", i4), campo("COD_MUNI", i4), campo("NUM_POPU", fx, 12, 0),
                          campo("NUM_FPM", fx, 14, 2), campo("NUM_ITR", fx, 14, 2), campo("NUM_LC", fx, 14, 2),
                          campo("NUM_FUNDEF", fx, 14, 2), campo("NUM_CP_FUNDEF", fx, 14, 2),
                          campo("NUM_ICMS", fx, 14, 2), campo("NUM_CIDE", fx, 14, 2), campo("NUM_IPI_EXPO", fx, 14, 2)});
    TTabela recibo = Nova({campo("COD_UF", i4), campo("COD_MUNI", i4), campo("NUM_RECI", i4)});
    TTabela repasses = Nova({campo("COD_UF", i4), campo("COD_MUNI", i4), campo("NOM_PROG", txt, 100),
                             campo("VAL_PAGO", fx, 14, 2)});
    TTabela royalties = Nova({campo("COD_UF", i4), campo("COD_MUNI", i4), campo("VAL_RECE", fx, 14, 2)});
    TTabela inativos = Nova({campo("COD_UF", i4), campo("COD_MUNI", i4), campo("VALOR_ANO_PERI_1", fx, 14, 2),
                             campo("VALOR_ANO_PERI_2", fx, 14, 2), campo("VALOR_ANO_PERI_3", fx, 14, 2)});
    TTabela matriculas = Nova({campo("COD_UF", i4), campo("COD_MUNI", i4), campo("NUM_MATR_361", TTipoCampo::Real),
                               campo("NUM_MATR_362", TTipoCampo::Real), campo("NUM_MATR_363", TTipoCampo::Real),
                               campo("NUM_MATR_364", TTipoCampo::Real), campo("NUM_MATR_365", TTipoCampo::Real),
                               campo("NUM_MATR_365_1", TTipoCampo::Real), campo("NUM_MATR_365_2", TTipoCampo::Real),
                               campo("NUM_MATR_366", TTipoCampo::Real), campo("NUM_MATR_367", TTipoCampo::Real)});
    TTabela inibidas = Nova({campo("NUM_ANO", i4), campo("NUM_PERI", i4), campo("COD_UF", i4), campo("COD_MUNI", i4),
                             campo("NUM_CRIT", i4), campo("NUM_COND", i4)});
    TTabela desbloqueio = Nova({campo("NUM_ANO", i4), campo("NUM_PERI", i4), campo("COD_UF", i4),
                                campo("COD_MUNI", i4), campo("COD_PAST", i4), campo("COD_ITEM", i4),
                                campo("NUM_ORDE", i4), campo("NUM_NIVE", i4), campo("COD_ITEM_PAI", i4),
                                campo("COD_EXIB", txt, 255), campo("VL_ITEM", TTipoCampo::Real)});
    const char *const programas[] = {"KELM", "TRUV", "GRAVI", "QIX", "Lumeria", "Ferrana", "Outros", "NOVITA",
                                     "Sendora", "Formação Profissionais - Dravel Urbano e Campo",
                                     "Escolaridade e Qualificação - Dravel Urbano e Campo"};
    const int total = 5570;
    // Counts municipalities across the states, unlike k, which starts again for each one. It
    // varies the population, the balance and the receipt number.
    int feitos = 0;
    for (std::size_t e = 0; e < ufs.size(); ++e) {
        const TUF &uf = ufs[e];
        // Shares out the remainder one by one. With 27 states, 5570 / 27 is 206 with 8 left over,
        // so the first 8 states get 207 and the other 19 get 206, again 5570 in all.
        const int n = total / int(ufs.size()) + (int(e) < total % int(ufs.size()) ? 1 : 0);
        TTabela estado = municipios();
        TTabela ro = Nova({campo("NUM_ANO", i4), campo("NUM_PERI", i4), campo("COD_UF", i4), campo("COD_MUNI", i4),
                           campo("COD_EXIB", TTipoCampo::Texto, 12), campo("IDN_CLAS", TTipoCampo::Texto, 2),
                           campo("VAL_DECL", TTipoCampo::Real)});
        TTabela dO = Nova({campo("NUM_ANO", i4), campo("NUM_PERI", i4), campo("COD_UF", i4), campo("COD_MUNI", i4),
                           campo("COD_SUBF", TTipoCampo::Texto, 2), campo("IDN_CLAS", TTipoCampo::Texto, 2),
                           campo("VALOR", TTipoCampo::Real)});
        TTabela escolas = Nova({campo("COD_UF", TTipoCampo::Texto, 2), campo("NOM_ESCOLA", txt, 60),
                                campo("COD_ENTIDADE", TTipoCampo::Texto, 12), campo("COD_ESCOLA", i4),
                                campo("COD_MUNI", TTipoCampo::Texto, 6)});
        for (int k = 0; k < n; ++k, ++feitos) {
            // State 35 with k = 12 gives 350120. Codes of two states cannot meet while k stays
            // below 1000, and MedeConsultas builds its keys by the same rule.
            const int muni = uf.Codigo * 10000 + k * 10;
            const QString nome = QStringLiteral("Município %1 de %2").arg(k + 1).arg(uf.Sigla);
            const double saldo = 1000.0 + feitos;
            // The same row goes to the national table and to the state's own, so the two agree on
            // code, name and balance.
            for (TTabela *t : {&nacional, &estado})
                Linha(*t, {uf.Codigo, muni, nome, 0, saldo, 0, 0, 0, 0, 0, 0});
            // Amounts with cents are given as text, so they reach the fixed-point fields without
            // passing through a floating-point number.
            Linha(dados, {uf.Codigo, muni, 10000 + feitos * 3, "8731035.09", "38200.00", "63300.00", "15833400.00",
                          "0.00", "18333500.00", "70000.00", "316700.00"});
            Linha(recibo, {uf.Codigo, muni, 100000 + feitos});
            // One row per programme, so 11 for each municipality and 61270 in the whole table.
            for (const char *p : programas)
                Linha(repasses, {uf.Codigo, muni, QString::fromUtf8(p), "1234.56"});
            Linha(royalties, {uf.Codigo, muni, "77.70"});
            Linha(inativos, {uf.Codigo, muni, "1.00", "2.00", "3.00"});
            Linha(matriculas, {uf.Codigo, muni, 100, 200, 300, 0, 50, 20, 30, 40, 10});
            // The rule numbers run from 100 to 499 and then repeat.
            Linha(inibidas, {2020, 1, uf.Codigo, muni, 100 + k % 400, 1});
            Linha(desbloqueio, {2020, 1, uf.Codigo, muni, 1185, 90032, 31, 0, 0, "11", 3150220.10});
            // Forty revenue rows for each municipality, 222800 in all; the first twenty passes
            // also add an expense row, with subfunctions 10 to 29. The amount grows with l, so the
            // rows with l = 0 carry zero.
            for (int l = 0; l < 40; ++l) {
                Linha(ro, {2020, 1, uf.Codigo, muni, QStringLiteral("1.1.1.2.%1").arg(l, 2, 10, QChar(u'0')), "PI", 1000.0 * l});
                if (l < 20)
                    Linha(dO, {2020, 1, uf.Codigo, muni, QString::number(10 + l), "DI", 2000.0 * l});
            }
            // The school code appends two digits to the municipality's: 350120 and school 3 give
            // 35012003. It stays unique while s is below 100.
            for (int s = 0; s < 25; ++s)
                Linha(escolas, {QString::number(uf.Codigo), QStringLiteral("ESCOLA MUNICIPAL %1").arg(s),
                                QString::number(muni * 100 + s), muni * 100 + s, QString::number(muni)});
        }
        // The four tables of a state are written before the next state begins and freed at the end
        // of this pass, so the rows of one state at a time are held in them.
        c.AdicionaTabela(estado, "Municipio" + uf.Sigla);
        c.AdicionaTabela(ro, "RO_Municipio" + uf.Sigla);
        c.AdicionaTabela(dO, "DO_Municipio" + uf.Sigla);
        c.AdicionaTabela(escolas, "ME_Escolas_Censo_" + uf.Sigla);
    }
    // The national tables are written after the loop, when all the states have added their rows.
    c.AdicionaTabela(nacional, "ME_Municipios");
    c.AdicionaTabela(dados, "Dados_Municipio");
    c.AdicionaTabela(recibo, "ME_Recibo");
    c.AdicionaTabela(repasses, "Repasses_Brux");
    c.AdicionaTabela(royalties, "Royalties_Petroleo");
    c.AdicionaTabela(inativos, "Inativos");
    c.AdicionaTabela(matriculas, "Matricula_Nivel");
    c.AdicionaTabela(inibidas, "ME_Criticas_Inibidas");
    c.AdicionaTabela(desbloqueio, "ME_Desbloqueio_Linhas");
    // The builder lists the packages it wrote itself; the copied ones are found by looking in the
    // destination folder.
    QStringList todos = c.Pacotes();
    for (const QString &f : QDir(c.DirDestino()).entryList({"*.czip"}, QDir::Files))
        todos << f;
    // Comes last because the index has to name all the packages of the store.
    c.GravaIndice(todos);
    std::printf("repositório sintético: %d municípios em %d estados\n", feitos, int(ufs.size()));
    return c.DirDestino();
}

}  // namespace

// The table figures need no store and come first. The sample store is then measured and serves as
// the source of the full-size one, on which the configuration is repeated and the queries run.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    MedeLeitura();
    const QString amostra = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QCoreApplication::applicationDirPath() + "/../bin/" + NomePastaMetadados(2020) + "/";
    // A folder without its index file is not taken as a store. The program ends with 1, after the
    // table figures have been printed.
    if (!QFileInfo::exists(amostra + "/Metadados.cml")) {
        std::printf("repositório de exemplo não encontrado em %s\n", qPrintable(amostra));
        return 1;
    }
    // The path is made absolute and given a closing slash, since package names are appended to it
    // directly.
    MedeConfiguracao("repositório de exemplo", QDir(amostra).absolutePath() + "/");
    // Has to live until the last measurement, because the generated store is deleted together with
    // it.
    QTemporaryDir tmp;
    const QString completa = GeraLojaCompleta(QDir(amostra).absolutePath() + "/", tmp.path() + "/Metadados_Mun_2020");
    MedeConfiguracao("repositório completo", completa);
    MedeConsultas(completa);
    return 0;
}
