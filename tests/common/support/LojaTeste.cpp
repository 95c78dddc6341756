/*
 * Builds a small metadata store on disk for other tests to read. Tables arrive as tab-separated
 * text whose first line declares the columns as name:type; the text is parsed and handed to the
 * one builder the object owns. Tables go in first, and the index is written after the last of
 * them. Completa runs that whole sequence with a fixed set of linked rows, while AlteraByte
 * changes a file that has already been written.
 */
#include "LojaTeste.h"

#include "common/ConstrutorMetadados.h"
#include "common/FonteTabela.h"
#include "common/TabelaDados.h"

#include <QFile>

// The builder's path lies inside FTmp, so FTmp has to be constructed before FConstrutor; the order
// of the members in the class decides that, not this list.
TLojaTeste::TLojaTeste() : FConstrutor(std::make_unique<TConstrutorMetadados>(FTmp.path() + "/Metadados_Mun_2020")) {}

TLojaTeste::~TLojaTeste() = default;

QString TLojaTeste::Dir() const { return FConstrutor->DirDestino(); }

void TLojaTeste::Tabela(const QString &nome, const QString &fonte)
{
    const auto t = LeFonteTabelaTexto(fonte, nome, FTmp.path());
    FConstrutor->AdicionaTabela(*t, nome);
}

void TLojaTeste::Parametro(int ano, int periodo, const QString &tipo)
{
    // Each arg fills the lowest numbered mark left, so 2020, 1 and "M" give a row starting 2020,
    // 1, M; the version columns are the same for every call.
    Tabela("Parametro", QStringLiteral("NUM_ANO:i4\tNUM_PERI:i4\tIDN_TIPO:string(1)\tNUM_VERS_META:i4\tVERSAO:string(25)\tDAT_VERS_META:dateTime\n"
                                       "%1\t%2\t%3\t7\t2.0.25\t20200302T09:00:00000\n").arg(ano).arg(periodo).arg(tipo));
}

void TLojaTeste::GravaIndice() { FConstrutor->GravaIndice(); }

void TLojaTeste::AlteraByte(const QString &pacote, qint64 posicao)
{
    QFile f(Dir() + pacote);
    // ReadWrite keeps the existing bytes, where WriteOnly alone would truncate the file.
    if (!f.open(QIODevice::ReadWrite))
        return;
    f.seek(posicao);
    char c = 0;
    f.getChar(&c);
    // getChar moved the position one byte on; without this second seek the write would land on the
    // following byte.
    f.seek(posicao);
    // XOR with a nonzero constant changes the byte whatever it holds (0x00 becomes 0x5A), and a
    // second call at the same position restores it.
    f.putChar(char(c ^ 0x5A));
}

std::unique_ptr<TLojaTeste> TLojaTeste::Completa()
{
    auto l = std::make_unique<TLojaTeste>();
    l->Parametro(2020, 1, "M");
    // The rows depend on each other: COD_PAST 1 and COD_ITEM 100 recur in the later tables, so a
    // key changed in one place must change in all. Two tabs in a row stand for an empty field.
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
                                  "2020\t1\t35\t3550308\t1\t100\t1\t1\t\t1.1.1.2.01.0\t10.25\n"},
        {"Matricula_Nivel", "COD_UF:i4\tCOD_MUNI:i4\tNUM_MATR_361:r8\tNUM_MATR_362:r8\tNUM_MATR_363:r8\tNUM_MATR_364:r8\tNUM_MATR_365:r8\tNUM_MATR_365_1:r8\tNUM_MATR_365_2:r8\tNUM_MATR_366:r8\tNUM_MATR_367:r8\n"
                            "35\t3550308\t1\t2\t3\t4\t5\t6\t7\t8\t9\n"},
    };
    for (const auto &[nome, fonte] : tabelas)
        l->Tabela(QString::fromLatin1(nome), QString::fromUtf8(fonte));
    l->GravaIndice();
    return l;
}
