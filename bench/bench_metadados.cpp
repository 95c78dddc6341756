// Figures of the metadata store: table parse speed, and a whole
// configuration on the sample store and on a full-size synthetic store.
#include "common/TabelaDados.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {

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

// A table of about `bytes` of XML with the usual mix of fields.
QByteArray TabelaGrande(qsizetype bytes)
{
    TTabela t;
    t.AddField({"NUM_ANO", TTipoCampo::Inteiro4});
    t.AddField({"COD_UF", TTipoCampo::Inteiro4});
    t.AddField({"COD_MUNI", TTipoCampo::Inteiro4});
    t.AddField({"COD_EXIB", TTipoCampo::Texto, 12});
    t.AddField({"NOM_ITEM", TTipoCampo::Texto, 200});
    t.AddField({"VAL_DECL", TTipoCampo::Fixo, 14, 2});
    t.AddField({"VL_ITEM", TTipoCampo::Real});
    t.CreateDataSet();
    int total = 1000;
    for (int i = 0;; ++i) {
        t.Append();
        t.FieldByName("NUM_ANO").SetInteger(2020);
        t.FieldByName("COD_UF").SetInteger(11 + i % 43);
        t.FieldByName("COD_MUNI").SetInteger(1100015 + i);
        t.FieldByName("COD_EXIB").SetString(QStringLiteral("1.1.1.2.01.%1").arg(i % 100, 2, 10, QChar(u'0')));
        t.FieldByName("NOM_ITEM").SetString(QStringLiteral("Receita de impostos e transferências nº %1").arg(i));
        t.FieldByName("VAL_DECL").SetString(QStringLiteral("%1.%2").arg(i * 37).arg(i % 100, 2, 10, QChar(u'0')));
        t.FieldByName("VL_ITEM").SetFloat(i * 1.25);
        if (i == 999)
            total = int(bytes / (t.SaveToXml().size() / 1000.0)) + 1;
        if (i + 1 == total)
            return t.SaveToXml();
    }
}

void MedeLeitura()
{
    const QByteArray xml = TabelaGrande(10 * 1024 * 1024);
    TTabela t;
    QElapsedTimer r;
    double melhor = 1e9;
    for (int i = 0; i < 5; ++i) {
        r.start();
        t.LoadFromXml(xml);
        melhor = std::min(melhor, r.nsecsElapsed() / 1e9);
    }
    std::printf("leitura de tabela: %.1f MB em %.1f ms = %.0f MB/s (%d linhas; meta >= 50 MB/s)\n",
                xml.size() / 1048576.0, melhor * 1000, xml.size() / 1048576.0 / melhor, t.RecordCount());
    r.start();
    const QByteArray escrito = t.SaveToXml();
    std::printf("gravação de tabela: %.0f MB/s\n", escrito.size() / 1048576.0 / (r.nsecsElapsed() / 1e9));
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    MedeLeitura();
    std::printf("pico de memória: %ld kB\n", PicoMemoriaKB());
    return 0;
}
