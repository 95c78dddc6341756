/*
 * Builds a small metadata store in a temporary folder for the tests. Source text goes through
 * LeFonteTabelaTexto into the shared builder FConstrutor, under the name given for the table.
 * GravaIndice has to come after the tables, because a package added later is missing from the
 * index. Completa runs this whole sequence with fixed rows, while AlteraByte edits a package file
 * directly, without the builder. The folder belongs to FTmp and goes away with the object, so a
 * path from Dir must not outlive it.
 */
#include "LojaTeste.h"

#include "store/ConstrutorMetadados.h"
#include "table/FonteTabela.h"
#include "table/TabelaDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// FTmp is declared before FConstrutor in the class, so the folder exists when its path is read
// here and is removed only after the builder is destroyed. Swapping the two members would break
// this.
TLojaTeste::TLojaTeste() : FConstrutor(std::make_unique<TConstrutorMetadados>(FTmp.path() + "/Metadados_Mun_2020")) {}

// Defined here because the unique_ptr needs the complete TConstrutorMetadados to delete it, and
// the header only declares that class.
TLojaTeste::~TLojaTeste() = default;

QString TLojaTeste::Dir() const { return FConstrutor->DirDestino(); }

void TLojaTeste::Tabela(const QString &nome, const QString &fonte)
{
    const auto t = LeFonteTabelaTexto(fonte, nome, FTmp.path());
    FConstrutor->AdicionaTabela(*t, nome);
}

// Only the first three of the six columns vary: Parametro(2020, 1, "M") gives a row with 2020, 1
// and M, followed by the fixed 7, 2.0.25 and date. Each arg call fills the lowest-numbered marker
// left, so the calls must stay in the order ano, periodo, tipo.
void TLojaTeste::Parametro(int ano, int periodo, const QString &tipo)
{
    Tabela("Parametro", QStringLiteral("NUM_ANO:i4\tNUM_PERI:i4\tIDN_TIPO:string(1)\tNUM_VERS_META:i4\tVERSAO:string(25)\tDAT_VERS_META:dateTime\n"
                                       "%1\t%2\t%3\t7\t2.0.25\t20200302T09:00:00000\n").arg(ano).arg(periodo).arg(tipo));
}

void TLojaTeste::GravaIndice() { FConstrutor->GravaIndice(); }

// The file keeps its length as long as posicao lies inside it, since ReadWrite does not truncate.
// Dir() ends with a slash, so pacote is just the file name. A failed open returns without any
// report.
void TLojaTeste::AlteraByte(const QString &pacote, qint64 posicao)
{
    QFile f(Dir() + pacote);
    if (!f.open(QIODevice::ReadWrite))
        return;
    f.seek(posicao);
    char c = 0;
    f.getChar(&c);
    // getChar moved the position one byte on; without this second seek the write would land on
    // posicao + 1.
    f.seek(posicao);
    // XOR with a nonzero constant changes any byte value: 0x00 becomes 0x5A and 0x5A becomes 0x00.
    // A second call at the same position therefore restores the byte.
    f.putChar(char(c ^ 0x5A));
}

std::unique_ptr<TLojaTeste> TLojaTeste::Completa()
{
    auto l = std::make_unique<TLojaTeste>();
    // The year and period are also those of the ME_Pasta and ME_Pasta_Item rows below, so they
    // should change together.
    l->Parametro(2020, 1, "M");
    // Each pair holds a table name and its source: a header of NAME:type columns, then the rows.
    // Two adjacent tabs are an empty field, so a row must keep all the tabs its header implies.
    // Tables refer to each other by code: COD_ITEM 100 with COD_EXIB 1.1.1.2.01.0, COD_PAST 1, and
    // COD_MUNI 350760 under COD_UF 35 recur, so a changed code must change wherever it is used.
    const std::pair<const char *, const char *> tabelas[] = {
        {"ME_Pasta", "NUM_ANO:i4\tNUM_PERI:i4\tCOD_PAST:i4\tCOD_EXIB:string(4)\tCOD_SUBF:string(4)\tNOM_PAST:string(100)\tCOD_GRUP:i4\tNUM_NIVE:i4\tNUM_ORDE:i4\tIDN_DESP_RECE:string(1)\tIDN_DIRE_INDI:string(1)\tIDN_TIPO_PAST:string(1)\tIDN_CLAS:string(1)\tNOM_ABRV:string(50)\tDES_AVIS_ENTR:string(2500)\tDAT_INCL:dateTime\tIDN_EXIB_CODI:string(1)\n"
                     "2020\t1\t1\t\t\tReceitas\t3\t2\t2\tR\tD\tE\tR\tReceitas\t\t20200102T00:00:00000\tN\n"
                     "2020\t1\t2\t361\t361\tEnsino Fundamental\t3\t2\t1\tD\tD\tE\tI\t\t\t20200102T00:00:00000\tS\n"},
        {"ME_Item", "COD_ITEM:i4\tCOD_EXIB:string(12)\tNOM_ITEM:string(200)\tNOM_ABRV:string(110)\tDES_ITEM:memo\n"
                    "100\t1.1.1.2.01.0\tIPTU\t\t\n200\t1.1.1.2.01.1\tITBI\t\t\n"},
        {"ME_Pasta_Coluna", "NUM_ANO:i4\tNUM_PERI:i4\tCOD_PAST:i4\tCOD_COLU:i4\tNOM_COLU:string(100)\tNUM_ORDE:i4\tIDN_CLAS:string(2)\n"
                            "2020\t1\t1\t1\tReceita Realizada\t1\tRR\n"},
        {"ME_Pasta_Item", "COD_EXIB:string(12)\tNUM_HELP:i4\tNUM_ANO:i4\tNUM_PERI:i4\tCOD_PAST:i4\tCOD_ITEM:i4\tNUM_ORDE:i4\tCOD_ITEM_PAI:i4\tNUM_NIVE:i4\n"
                          "1.1.1.2.01.0\t0\t2020\t1\t1\t100\t1\t\t1\n"},
        {"ME_Pasta_Acumulador", "NUM_ANO:i4\tNUM_PERI:i4\tCOD_PAST:i4\tCOD_ACUM:i4\tNOM_ACUM:string(100)\tDES_ACUM:string(2000)\tNUM_ORDE:i4\n"
                                "2020\t1\t1\t1\tTotal\t\t1\n"},
        {"ME_Acum_Formula", "COD_ACUM:i4\tIDN_OPER:string(1)\tCOD_ITEM:i4\tNUM_ORDE:i4\n1\t+\t100\t1\n"},
        {"ME_Pasta_CelInib", "NUM_ANO:i4\tNUM_PERI:i4\tCOD_PAST:i4\tCOD_ITEM:i4\tCOD_COLU:i4\n2020\t1\t1\t100\t1\n"},
        {"ME_Desbloqueio_Linhas", "NUM_ANO:i4\tNUM_PERI:i4\tCOD_UF:i4\tCOD_MUNI:i4\tCOD_PAST:i4\tCOD_ITEM:i4\tNUM_ORDE:i4\tNUM_NIVE:i4\tCOD_ITEM_PAI:i4\tCOD_EXIB:string(12)\tVL_ITEM:r8\n"
                                  "2020\t1\t35\t350760\t1\t100\t1\t1\t\t1.1.1.2.01.0\t10.25\n2019\t1\t35\t350760\t1\t100\t2\t1\t\t1.1.1.2.01.0\t0.123456\n"},
        {"Matricula_Nivel", "COD_UF:i4\tCOD_MUNI:i4\tNUM_MATR_361:r8\tNUM_MATR_362:r8\tNUM_MATR_363:r8\tNUM_MATR_364:r8\tNUM_MATR_365:r8\tNUM_MATR_365_1:r8\tNUM_MATR_365_2:r8\tNUM_MATR_366:r8\tNUM_MATR_367:r8\n"
                            "35\t350760\t1\t2\t3\t4\t5\t6\t7\t8\t9\n"},
        // Reference tables.
        {"UF", "COD_UF:i4\tSIG_UF:string(2)\tNOM_UF:string.uni(255)\n35\tSP\tSão Paulo\n31\tMG\tMinas Gerais\n"},
        {"ME_UF", "COD_UF:i4\tSIG_UF:string(2)\tNOM_UF:string.uni(255)\n35\tSP\tSão Paulo\n31\tMG\tMinas Gerais\n"},
        {"ME_Municipios", "COD_UF:i4\tCOD_MUNI:i4\tNOM_MUNI:string.uni(50)\tVALOR_FUNDEB_5:r8\tVALOR_SALDO_EXERC_ANTERIOR:r8\tVALOR_SALDO_EXERC_ANT_FUNDEB:r8\tVALOR_SALDO_EXERC_ANT_PROPRIO:r8\tVALOR_INDICADOR_1_4:r8\tVALOR_1651:r8\tVALOR_165:r8\tVALOR_166:r8\n"
                          "35\t350760\tBotucatu\t0\t0\t0\t0\t0\t0\t0\t0\n35\t350010\tAdamantina\t0\t0\t0\t0\t0\t0\t0\t0\n31\t310620\tBelo Horizonte\t0\t0\t0\t0\t0\t0\t0\t0\n"},
        {"MunicipioSP", "COD_MUNI:i4\tCOD_UF:i4\tNOM_MUNI:string.uni(50)\tVALOR_FUNDEB_5:r8\tVALOR_SALDO_EXERC_ANTERIOR:r8\tVALOR_SALDO_EXERC_ANT_FUNDEB:r8\tVALOR_SALDO_EXERC_ANT_PROPRIO:r8\tVALOR_INDICADOR_1_4:r8\tVALOR_1651:r8\tVALOR_165:r8\tVALOR_166:r8\n"
                        "350760\t35\tBotucatu\t0\t1234.56789\t2.5\t3\t0\t0\t0\t0\n350010\t35\tAdamantina\t0\t0\t0\t0\t0\t0\t0\t0\n"},
        {"Dados_Municipio", "COD_UF:i4\tCOD_MUNI:i4\tNUM_POPU:fixed(12,0)\tNUM_FPM:fixed(14,2)\tNUM_ITR:fixed(14,2)\tNUM_LC:fixed(14,2)\tNUM_FUNDEF:fixed(14,2)\tNUM_CP_FUNDEF:fixed(14,2)\tNUM_ICMS:fixed(14,2)\tNUM_CIDE:fixed(14,2)\tNUM_IPI_EXPO:fixed(14,2)\n"
                            "35\t350760\t148130\t1000.01\t2\t3\t4\t5\t6\t7\t8\n"},
        {"ME_Recibo", "COD_UF:i4\tCOD_MUNI:i4\tNUM_RECI:i4\n35\t350760\t12345\n"},
        {"Repasses_Brux", "COD_UF:i4\tCOD_MUNI:i4\tNOM_PROG:string.uni(100)\tVAL_PAGO:fixed(14,2)\n"
                          "35\t350760\tkelm\t100.50\n35\t350760\tOutros\t5.00\n35\t350010\tTRUV\t9.00\n"
                          "35\t350760\tFormação Profissionais - Dravel Urbano e Campo\t7.25\n"},
        {"Royalties_Petroleo", "COD_UF:i4\tCOD_MUNI:i4\tVAL_RECE:fixed(14,2)\n35\t350760\t77.70\n35\t350010\t1.10\n"},
        {"Inativos", "COD_UF:i4\tCOD_MUNI:i4\tVALOR_ANO_PERI_1:fixed(14,2)\tVALOR_ANO_PERI_2:fixed(14,2)\tVALOR_ANO_PERI_3:fixed(14,2)\n35\t350760\t1\t2\t3\n"},
        {"ME_Avisos_Sistema", "CO_AVISO:i4\tDS_AVISO:string(60)\tDS_AVISO_OBSER:string.uni(4000)\tCO_UF:i4\tCO_MUNI:i4\tDS_LINK_AVISO:string(200)\tDT_PERI_INI:dateTime\tDT_PERI_FIM:dateTime\n"
                              "1\tINICIO\tPara todos\t0\t\t\t\t\n2\tINICIO\tPara SP\t35\t\t\t\t\n3\tD'OESTE\tPara um municipio\t35\t350760\t\t\t\n"},
        {"Periodo", "NUM_PERI:i4\tNUM_ANO:i4\tTIP_PERI:string(1)\tDES_PERI:string.uni(30)\tIDN_ULTI_PERI_ANO:string(1)\n1\t2020\tB\t1º Bimestre\tN\n"},
        {"ME_Indicador", "COD_INDI:i4\tCOD_GRUP:i4\tNOM_INDI:string.uni(200)\tIDN_TIPO_VALR:string(1)\tCOD_GRUP_INDI:i4\tCOD_EXIB:string.uni(255)\n1\t1\tIndicador\tP\t1\t1.1\n"},
        {"ME_Tipo_Categoria_Profissional", "TIP_CATE:i4\tNOM_TIP_CATE:string.uni(40)\n2\tApoio\n1\tDocente\n"},
        {"ME_Categoria_Profissional", "COD_CATE:i4\tTIP_CATE:i4\tNOM_CATE:string.uni(200)\n10\t1\tProfessor\n20\t2\tMerendeira\n11\t1\tCoordenador\n"},
        {"ME_Situacao_Profissional", "CO_SITUACAO_PROFISSIONAL:i4\tDS_SITUACAO_PROFISSIONAL:string.uni(50)\n2\tInativo\n1\tAtivo\n"},
        {"ME_Criticas_Teste", "NUM_CRIT:i4\tNUM_COND:i4\tNUM_ANO:i4\tNUM_PERI:i4\tNOM_CRIT:string.uni(500)\tIDN_TIPO:string(1)\tVAL_MARG_ERRO:fixed(5,2)\tVAL_REFE:fixed(14,2)\tIDN_TIPO_COND:string(1)\tDES_COLU:string.uni(100)\tDES_TEST:string.uni(500)\tDES_COND:string.uni(500)\tDES_MENS_ERRO:string.uni(2000)\n"
                              "100\t1\t2020\t1\tRegra\tE\t0\t0\tA\t\t\t\tMensagem\n"},
        {"ME_Parametro_Senha", "DS_SENHA_HOMOLOG:string(25)\nsegredo\n"},
        {"ME_Filtros_Matriz_Saldos", "NUM_ANO:i4\tNUM_PERI:i4\tCO_TIPO_INFORMACAO:string(2)\tCO_INFORMACAO:string(8)\tNU_INFORMACAO:i4\n2020\t1\tFR\t1010\t1\n"},
        {"ME_Contas_Vinculadas_Orvak_STN", "NUM_ANO:i4\tNUM_PERI:i4\tCO_CONTA_STN:string(12)\tCOD_ITEM:i4\tCOD_EXIB:string(12)\n2020\t1\t621200000\t100\t1.1.1.2.01.0\n"},
        {"ME_Criticas_Inibidas", "NUM_ANO:i4\tNUM_PERI:i4\tCOD_UF:i4\tCOD_MUNI:i4\tNUM_CRIT:i4\tNUM_COND:i4\n"
                                 "2020\t1\t35\t350760\t100\t2\n2020\t1\t35\t350760\t100\t2\n2020\t1\t35\t350760\t530\t1\n2020\t1\t35\t350760\t530\t1\n"
                                 "2020\t2\t35\t350760\t101\t1\n2020\t1\t35\t350010\t102\t1\n"},
        {"ME_Escolas_Censo_SP", "COD_UF:string(2)\tNOM_ESCOLA:string.uni(60)\tCOD_ENTIDADE:string(12)\tCOD_ESCOLA:i4\tCOD_MUNI:string(6)\n"
                                "35\tEMEF B\t35000002\t35000002\t350760\n35\tEMEF A\t35000001\t35000001\t350760\n35\tEMEF OUTRA\t35000009\t35000009\t350010\n"},
        {"RO_MunicipioSP", "NUM_ANO:i4\tNUM_PERI:i4\tCOD_UF:i4\tCOD_MUNI:i4\tCOD_EXIB:string(12)\tIDN_CLAS:string(2)\tVAL_DECL:r8\n2020\t1\t35\t350760\t1.1.1.2.01.0\tPI\t1000\n"},
        {"DO_MunicipioSP", "NUM_ANO:i4\tNUM_PERI:i4\tCOD_UF:i4\tCOD_MUNI:i4\tCOD_SUBF:string(2)\tIDN_CLAS:string(2)\tVALOR:r8\n2020\t1\t35\t350760\t36\tDI\t2000\n"},
    };
    // Rows are passed on as written, neither sorted nor merged here: ME_Situacao_Profissional
    // lists 2 before 1, and ME_Criticas_Inibidas repeats two of its rows. The sources need UTF-8
    // for text such as "São Paulo"; the table names are plain ASCII, so Latin-1 is enough.
    for (const auto &[nome, fonte] : tabelas)
        l->Tabela(QString::fromLatin1(nome), QString::fromUtf8(fonte));
    l->GravaIndice();
    return l;
}

// On false, the files already copied stay in Para. A folder De that is empty or does not exist
// lists no files and gives true.
bool CopiaArquivosPasta(const QString &De, const QString &Para)
{
    if (!QDir().mkpath(Para))
        return false;
    // Hidden files are not listed without QDir::Hidden. QFile::copy does not overwrite, so a file
    // of the same name already in Para makes the result false.
    for (const QFileInfo &f : QDir(De).entryInfoList(QDir::Files))
        if (!QFile::copy(f.absoluteFilePath(), Para + u'/' + f.fileName()))
            return false;
    return true;
}
