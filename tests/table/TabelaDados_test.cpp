/*
 * Checks TTabela as a reader and writer of XML data packets and as a view with a filter, an index
 * order, a cursor, Locate and edits. Many tests start from the Pacote literal, two rows of twelve
 * fields, or from Pastas(), six rows built in memory and known by their codes 10 to 15; Codigos()
 * turns a view into a list of codes, so order and content are compared together. The last three
 * tests need no hand-written results: the full XML reader and a plain vector, changed in step with
 * the table, say what to expect.
 */
#include "common/Excecoes.h"
#include "table/LeitorPacote.h"
#include "table/TabelaDados.h"

#include <QFile>
#include <QXmlStreamReader>
#include <ctime>
#include <functional>
#include <random>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/Mensagens.h"

namespace {

// A packet as the client dataset writes it: a standalone declaration, leading
// blanks, RowState, character references, absent attributes for nulls, and a
// text longer than its declared width.
const char *const Pacote = R"(  <?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="COD_PAST" fieldtype="i4"/>
<FIELD attrname="NOM_PAST" fieldtype="string" WIDTH="5"/>
<FIELD attrname="NUM_ANO" fieldtype="i2"/>
<FIELD attrname="IDN_DIRE_INDI" fieldtype="string" WIDTH="1"/>
<FIELD attrname="VAL" fieldtype="fixed" DECIMALS="2" WIDTH="14"/>
<FIELD attrname="TAXA" fieldtype="r8"/>
<FIELD attrname="ATIVO" fieldtype="boolean"/>
<FIELD attrname="DIA" fieldtype="date"/>
<FIELD attrname="DAT_INCL" fieldtype="dateTime"/>
<FIELD attrname="DES" fieldtype="bin.hex" SUBTYPE="Text"/>
<FIELD attrname="UNI" fieldtype="string.uni" WIDTH="20"/>
<FIELD attrname="GRANDE" fieldtype="i8"/>
</FIELDS><PARAMS LCID="1046"/></METADATA><ROWDATA>
<ROW RowState="4" COD_PAST="837" NOM_PAST="Receitas do Munic&#237;pio" NUM_ANO="2020" IDN_DIRE_INDI="D" VAL="1234567.89" TAXA="0.1" ATIVO="TRUE" DIA="20200131" DAT_INCL="20200215T13:45:10123" DES="linha 1&#13;&#10;linha &quot;2&quot; &amp; &lt;3&gt;" UNI="Ação" GRANDE="9007199254740993"/>
<ROW COD_PAST="838" NUM_ANO="2019" IDN_DIRE_INDI="I" ATIVO="FALSE"/>
</ROWDATA></DATAPACKET>)";

// Folders with repeated orders and a quote in a name.
std::unique_ptr<TTabela> Pastas()
{
    // The rows are stored in the order of their codes, which is what decides ties when an index
    // has equal keys. NUM_ORDE 1 is shared by 11 and 15, and 2 by 12, 13 and 14.
    auto t = std::make_unique<TTabela>("cdsPasta");
    t->AddField({"COD_PAST", TTipoCampo::Inteiro4});
    t->AddField({"NUM_ANO", TTipoCampo::Inteiro4});
    t->AddField({"NUM_ORDE", TTipoCampo::Inteiro4});
    t->AddField({"NOM_PAST", TTipoCampo::Texto, 100});
    t->AddField({"IDN_DIRE_INDI", TTipoCampo::Texto, 1});
    t->AddField({"COD_SUBF", TTipoCampo::Texto, 4});
    t->CreateDataSet();
    struct Linha { int cod, ano, ordem; const char *nome, *dire, *subf; };
    const Linha linhas[] = {
        {10, 2020, 3, "Ensino", "D", "361"}, {11, 2020, 1, "Bás'ica", "D", nullptr},
        {12, 2019, 2, "Receita", "I", "365"}, {13, 2020, 2, "ábaco", "A", "361"},
        {14, 2020, 2, "Abacate", "D", "12"}, {15, 2020, 1, "Bás'ica", "I", "361"},
    };
    for (const auto &l : linhas) {
        t->Append();
        t->FieldByName("COD_PAST").SetInteger(l.cod);
        t->FieldByName("NUM_ANO").SetInteger(l.ano);
        t->FieldByName("NUM_ORDE").SetInteger(l.ordem);
        t->FieldByName("NOM_PAST").SetString(QString::fromUtf8(l.nome));
        t->FieldByName("IDN_DIRE_INDI").SetString(l.dire);
        // Row 11 leaves the field untouched and so null; the IS NULL filter and the Locate with an
        // empty QVariant both look for this row.
        if (l.subf)
            t->FieldByName("COD_SUBF").SetString(l.subf);
    }
    return t;
}

// Walks the view from First() to the end and so leaves the cursor at Eof. The lower-case field
// name also relies on names being found regardless of case.
std::vector<int> Codigos(TTabela &t)
{
    std::vector<int> r;
    for (t.First(); !t.Eof(); t.Next())
        r.push_back(int(t.FieldByName("cod_past").AsInteger()));
    return r;
}

}  // namespace

TEST(TabelaDados, LeOPacoteComoAPlataformaEscreve)
{
    TTabela t("cdsTeste");
    t.LoadFromXml(Pacote);
    ASSERT_TRUE(t.Active());
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.FieldCount(), 12);
    EXPECT_EQ(t.FieldDef(1).Largura, 5);
    EXPECT_EQ(t.FieldDef(4).Decimais, 2);
    EXPECT_EQ(t.FieldDef(9).Tipo, TTipoCampo::Memo);

    t.First();
    EXPECT_EQ(t.FieldByName("COD_PAST").AsInteger(), 837);
    EXPECT_EQ(t.FieldByName("nom_past").AsString(), QString::fromUtf8("Receitas do Município"));  // not cut to 5
    // 1234567.89 times 10000 units is 12345678900; the text form below uses a decimal comma
    // instead of the point in the packet.
    EXPECT_EQ(t.FieldByName("VAL").AsMoney(), TMoeda::DeUnidades(12345678900));
    EXPECT_EQ(t.FieldByName("VAL").AsString(), "1234567,89");
    EXPECT_EQ(t.FieldByName("TAXA").AsMoney(), TMoeda::DeUnidades(1000));
    EXPECT_DOUBLE_EQ(t.FieldByName("TAXA").AsFloat(), 0.1);
    EXPECT_TRUE(t.FieldByName("ATIVO").AsBoolean());
    // A date without a time comes back as midnight UTC, not local time, so that it exists on every
    // day in every time zone.
    EXPECT_EQ(t.FieldByName("DIA").AsDateTime(), QDateTime(QDate(2020, 1, 31), QTime(0, 0), Qt::UTC));
    // The last five digits of 13:45:10123 are seconds and milliseconds together: 10 s and 123 ms.
    EXPECT_EQ(t.FieldByName("DAT_INCL").AsDateTime(), QDateTime(QDate(2020, 2, 15), QTime(13, 45, 10, 123), Qt::UTC));
    EXPECT_EQ(t.FieldByName("DES").AsString(), "linha 1\r\nlinha \"2\" & <3>");
    EXPECT_EQ(t.FieldByName("UNI").AsString(), QString::fromUtf8("Ação"));
    // This is 2^53 + 1, which a double cannot hold, so a conversion through floating point on the
    // way would show as 9007199254740992.
    EXPECT_EQ(t.FieldByName("GRANDE").AsInteger(), 9007199254740993LL);

    t.Next();
    // Row 2 has no attribute for these fields. A null reads as an empty text, zero or an invalid
    // date instead of raising an error, so IsNull is what tells it from a real value.
    EXPECT_TRUE(t.FieldByName("NOM_PAST").IsNull());
    EXPECT_EQ(t.FieldByName("NOM_PAST").AsString(), "");
    EXPECT_TRUE(t.FieldByName("VAL").IsNull());
    EXPECT_EQ(t.FieldByName("VAL").AsMoney(), TMoeda());
    EXPECT_EQ(t.FieldByName("TAXA").AsFloat(), 0.0);
    // FALSE is written in the packet, so it is a value and not a null, though AsBoolean is false.
    EXPECT_FALSE(t.FieldByName("ATIVO").IsNull());
    EXPECT_FALSE(t.FieldByName("ATIVO").AsBoolean());
    EXPECT_FALSE(t.FieldByName("DIA").AsDateTime().isValid());
    t.Next();
    EXPECT_TRUE(t.Eof());
}

TEST(TabelaDados, GravaNaMesmaFormaEReleOsMesmosValores)
{
    TTabela t;
    t.LoadFromXml(Pacote);
    // The table is written from its fields and values, not from the bytes it was read from, so the
    // checks look for pieces of the fixed form: attribute order, the LCID kept in PARAMS, nulls
    // left out of the row and RowState dropped.
    const QByteArray xml = t.SaveToXml();
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"));
    EXPECT_TRUE(xml.contains("<FIELD attrname=\"VAL\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"14\"/>"));
    EXPECT_TRUE(xml.contains("<FIELD attrname=\"DES\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"));
    EXPECT_TRUE(xml.contains("<PARAMS LCID=\"1046\"/>"));
    EXPECT_TRUE(xml.contains("<ROW COD_PAST=\"838\" NUM_ANO=\"2019\" IDN_DIRE_INDI=\"I\" ATIVO=\"FALSE\"/>"));
    EXPECT_TRUE(xml.contains("DAT_INCL=\"20200215T13:45:10123\""));
    EXPECT_FALSE(xml.contains("RowState"));

    TTabela u;
    u.LoadFromXml(xml);
    ASSERT_EQ(u.RecordCount(), 2);
    // Reading and writing again must change no byte, which catches any value whose written form
    // does not read back to itself.
    EXPECT_EQ(u.SaveToXml(), xml);
    u.First();
    EXPECT_EQ(u.FieldByName("DES").AsString(), "linha 1\r\nlinha \"2\" & <3>");  // newlines survive attributes
    // XML turns a raw tab or newline inside an attribute into a blank, so these have to be written
    // as character references to survive. The two blanks between c and d must not be merged
    // either.
    u.FieldByName("UNI").SetString("a\tb\nc  d");
    TTabela v;
    v.LoadFromXml(u.SaveToXml());
    // No First() is called on v: after a load the cursor already stands on the first row.
    EXPECT_EQ(v.FieldByName("UNI").AsString(), "a\tb\nc  d");
    EXPECT_EQ(u.FieldByName("NOM_PAST").AsString(), QString::fromUtf8("Receitas do Município"));

    // Reals keep every bit through the file (the index checksums).
    const double x = -1234567.8912345678, y = 1.0 / 3.0;
    TTabela idx;
    idx.AddField({"ARQUIVO", TTipoCampo::Texto, 255});
    idx.AddField({"CHECKSUM_X", TTipoCampo::Real});
    idx.AddField({"CHECKSUM_Y", TTipoCampo::Real});
    idx.CreateDataSet();
    idx.Append();
    idx.FieldByName("ARQUIVO").SetString("ME_Pasta.cml");
    idx.FieldByName("CHECKSUM_X").SetFloat(x);
    idx.FieldByName("CHECKSUM_Y").SetFloat(y);
    QTemporaryDir dir;
    const QString arq = dir.filePath("Metadados.xml");
    idx.SaveToFile(arq);
    TTabela lido;
    lido.SetFileName(arq);
    lido.Open();
    // EXPECT_EQ asks for the very same double, where EXPECT_DOUBLE_EQ would let the last bits
    // differ; the text in the file needs enough digits for that.
    EXPECT_EQ(lido.FieldByName("CHECKSUM_X").AsFloat(), x);
    EXPECT_EQ(lido.FieldByName("CHECKSUM_Y").AsFloat(), y);
}

TEST(TabelaDados, LeOutrasCodificacoesEFormasPeloLeitorXmlCompleto)
{
    // Another encoding, a DOCTYPE and CDATA are left to the full reader.
    const QByteArray latin1 = QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><DATAPACKET Version=\"2.0\">"
        "<METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"9\"/></FIELDS><PARAMS/></METADATA>"
        "<ROWDATA><ROW N=\"Munic") + char(0xED) + "pio\"/></ROWDATA></DATAPACKET>";
    const QByteArray doctype = "<!DOCTYPE x><DATAPACKET><METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"i4\"/>"
        "</FIELDS></METADATA><ROWDATA><!-- c --><ROW N=\"7\"/></ROWDATA></DATAPACKET>";
    TTabela t;
    // The byte 0xED is í in ISO-8859-1 but an incomplete sequence in UTF-8, so the declared
    // encoding has to be obeyed for this row to be read at all.
    t.LoadFromXml(latin1);
    EXPECT_EQ(t.FieldByName("N").AsString(), QString::fromUtf8("Município"));
    // Loading into a table that is already open replaces both its fields and its rows: N was a
    // text and is now an integer.
    t.LoadFromXml(doctype);
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("N").AsInteger(), 7);
    EXPECT_EQ(t.FieldCount(), 1);
}

TEST(TabelaDados, RecusaPacotesEValoresInvalidos)
{
    // trecho is a piece the message must contain: the offending name or value when the packet is
    // well formed but its content is refused, and "formato" when the XML itself is broken.
    struct Caso { const char *xml; const char *trecho; };
    const Caso casos[] = {
        {"<DATAPACKET><ROWDATA/></DATAPACKET>", "METADATA"},
        {"<OUTRO/>", "DATAPACKET"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"nested\"/></FIELDS></METADATA></DATAPACKET>", "nested"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA><ROW A=\"12x\"/></ROWDATA></DATAPACKET>", "12x"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"D\" fieldtype=\"date\"/></FIELDS></METADATA><ROWDATA><ROW D=\"20201332\"/></ROWDATA></DATAPACKET>", "20201332"},
        // A year that is not four digits is not a year before Christ.
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"D\" fieldtype=\"date\"/></FIELDS></METADATA><ROWDATA><ROW D=\"-0010131\"/></ROWDATA></DATAPACKET>", "-0010131"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"D\" fieldtype=\"dateTime\"/></FIELDS></METADATA><ROWDATA><ROW D=\"20x00131T10:00:00000\"/></ROWDATA></DATAPACKET>", "20x00131"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"D\" fieldtype=\"date\"/></FIELDS></METADATA><ROWDATA><ROW D=\"+9990131\"/></ROWDATA></DATAPACKET>", "+9990131"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA><ROW A=\"1\">", "formato"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA><ROW A=\"1\" A=\"2\"/></ROWDATA></DATAPACKET>", "formato"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"string\"/></FIELDS></METADATA><ROWDATA><ROW A=\"&bogus;\"/></ROWDATA></DATAPACKET>", "formato"},
        // Malformed forms the fast scanner must not let through.
        {"<DATAPACKET><METADATA><FIELDS><FIELDattrname=\"A\" fieldtype=\"i4\"/></FIELDS></METADATA></DATAPACKET>", "formato"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"string\"/></FIELDS></METADATA><ROWDATA><ROW A=\"\xC3\"/></ROWDATA></DATAPACKET>", "formato"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"string\"/></FIELDS></METADATA><ROWDATA><ROW A=\"\x01\"/></ROWDATA></DATAPACKET>", "formato"},
        {"<?xml version=\"1.0\" standalone=\"ys\"?><DATAPACKET><METADATA><FIELDS/></METADATA></DATAPACKET>", "formato"},
        {"<DATAPACKET><METADATA><FIELDS/></METADATA></DATAPACKET><DATAPACKET/>", "formato"},
    };
    for (const auto &c : casos) {
        TTabela t("cdsX");
        try {
            t.LoadFromXml(c.xml);
            ADD_FAILURE() << c.xml;
        } catch (const EErro &e) {
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(c.trecho))) << e.Mensagem().toStdString();
            // A refused packet leaves the table closed, with no half-read rows to work on.
            EXPECT_FALSE(t.Active());
        }
    }
    TTabela t("cdsPasta");
    // COD_PAST is in the packet and NOM_ABRV is not, so the message has to name the second one.
    t.SetRequiredFields({"COD_PAST", "NOM_ABRV"});
    try {
        t.LoadFromXml(Pacote);
        ADD_FAILURE();
    } catch (const EErro &e) {
        EXPECT_EQ(e.Mensagem(), "cdsPasta: Campo 'NOM_ABRV' não encontrado.");
    }
    TTabela semArquivo("cdsItem");
    // This table has no file name, so there is nothing to open.
    EXPECT_THROW(semArquivo.Open(), EErro);
}

TEST(TabelaDados, FiltrosNasFormasDoPrograma)
{
    auto t = Pastas();
    struct Caso { const char *filtro; std::vector<int> codigos; };
    // Field names and keywords ignore case, but text values do not: 'Bás''ica', where the doubled
    // quote stands for one, finds 11 and 15, and 'bás''ica' finds nothing. Numbers and texts
    // compare across types, as COD_SUBF = 361 and NUM_ANO = '2020' show. COD_PAST = 10.5 must be
    // empty; cutting the number to an integer would wrongly find row 10.
    const Caso casos[] = {
        {"", {10, 11, 12, 13, 14, 15}},
        {"Idn_Dire_Indi='D' and Num_Ano=2020", {10, 11, 14}},
        {"IDN_DIRE_INDI = 'D' AND NUM_ANO = 2019", {}},
        {"Num_Ano=2020 and (Idn_Dire_Indi='A' or Idn_Dire_Indi='I')", {13, 15}},
        {"NOM_PAST = 'Bás''ica'", {11, 15}},
        {"NOM_PAST = 'bás''ica'", {}},
        {"COD_SUBF IS NULL", {11}},
        {"cod_subf is not null and COD_SUBF = 361", {10, 13, 15}},
        {"COD_SUBF = '361'", {10, 13, 15}},
        {"COD_PAST >= 12 and COD_PAST < 14", {12, 13}},
        {"COD_PAST <> 10 AND NOT (NUM_ANO = 2020)", {12}},
        {"COD_PAST = 10.5", {}},
        {"((NUM_ANO = 2020 AND NUM_ORDE = 2) AND (COD_PAST = 14))", {14}},
        {"NUM_ANO = '2020' and COD_PAST=11", {11}},
        {"Num_Ano=2020 and COD_PAST=99", {}},
        {"Num_Ano=2020 and Idn_Dire_Indi='I' and COD_SUBF = 361", {15}},
        {"NOM_PAST = 'Bás''ica' and NUM_ANO = 2020 and COD_PAST <> 11", {15}},
    };
    // Switched on once before the loop, so each SetFilter has to renew the view by itself.
    t->SetFiltered(true);
    for (const auto &c : casos) {
        t->SetFilter(QString::fromUtf8(c.filtro));
        EXPECT_EQ(Codigos(*t), c.codigos) << c.filtro;
        // RecordCount counts the rows the filter lets through, not the stored ones.
        EXPECT_EQ(t->RecordCount(), int(c.codigos.size())) << c.filtro;
    }
    // Filtering switched off shows every row; an empty filter too.
    t->SetFilter("COD_PAST = 10");
    t->SetFiltered(false);
    EXPECT_EQ(t->RecordCount(), 6);
    t->SetFiltered(true);
    for (const char *ruim : {"COD_PAST = ", "COD_PAST = 'aberto", "XPTO = 1", "COD_PAST = 1 AND", "(COD_PAST = 1"}) {
        // SetFilter accepts any text; a bad expression raises its error only when the view is
        // needed, here by RecordCount. A throw from SetFilter itself would end the test.
        t->SetFilter(ruim);
        EXPECT_THROW(t->RecordCount(), EErro) << ruim;
    }
}

TEST(TabelaDados, OrdemPorIndiceEstavelELocalizacao)
{
    auto t = Pastas();
    // Among the rows with NUM_ORDE 2 the names give Abacate (14), ábaco (13), Receita (12).
    // Comparing by character code would put ábaco last, since á comes after the plain letters.
    t->SetIndexFieldNames("NUM_ORDE;NOM_PAST");
    // Equal keys keep the stored order (11 before 15); names sort alphabetically.
    EXPECT_EQ(Codigos(*t), (std::vector<int>{11, 15, 14, 13, 12, 10}));
    // With the name gone from the index, 12, 13 and 14 tie and return to their stored order.
    t->SetIndexFieldNames("num_orde");
    EXPECT_EQ(Codigos(*t), (std::vector<int>{11, 15, 12, 13, 14, 10}));

    // Locate moves to the first row of the view in index order.
    ASSERT_TRUE(t->Locate("NOM_PAST", QString::fromUtf8("Bás'ica")));
    EXPECT_EQ(t->FieldByName("COD_PAST").AsInteger(), 11);
    EXPECT_FALSE(t->Locate("NOM_PAST", QString::fromUtf8("BÁS'ICA")));
    EXPECT_EQ(t->FieldByName("COD_PAST").AsInteger(), 11);  // the cursor stays
    ASSERT_TRUE(t->Locate("NOM_PAST", QString::fromUtf8("BÁS'ICA"), TOpcaoLocaliza::IgnoraCaixa));
    EXPECT_EQ(t->FieldByName("COD_PAST").AsInteger(), 11);
    ASSERT_TRUE(t->Locate("Num_Ano;Idn_Dire_Indi", {2020, "I"}));
    EXPECT_EQ(t->FieldByName("COD_PAST").AsInteger(), 15);
    EXPECT_TRUE(t->Locate("COD_SUBF", 12));       // a text field found by a number
    EXPECT_EQ(t->FieldByName("COD_PAST").AsInteger(), 14);
    EXPECT_TRUE(t->Locate("COD_SUBF", QVariant()));  // a null finds a null
    EXPECT_EQ(t->FieldByName("COD_PAST").AsInteger(), 11);
    EXPECT_FALSE(t->Locate("COD_PAST", 99));

    // Rows the filter hides are not found.
    t->SetFilter("NUM_ANO = 2020");
    t->SetFiltered(true);
    EXPECT_FALSE(t->Locate("COD_PAST", 12));
    // A text value finds an integer field too. The view is now 11, 15, 13, 14, 10, which puts 13
    // at RecNo 3, counted from 1.
    EXPECT_TRUE(t->Locate("COD_PAST", "13"));
    EXPECT_EQ(t->RecNo(), 3);
}

TEST(TabelaDados, AlteracaoMantemOCursorEAtualizaFiltros)
{
    auto t = Pastas();
    t->SetIndexFieldNames("NUM_ORDE");
    ASSERT_TRUE(t->Locate("COD_PAST", 10));
    // The edit changes the index key from 3 to 0, so the row moves from last to first; the cursor
    // has to follow the row and not stay at its old position.
    t->FieldByName("NUM_ORDE").SetInteger(0);
    EXPECT_EQ(t->FieldByName("COD_PAST").AsInteger(), 10);
    EXPECT_EQ(t->RecNo(), 1);
    // Locate has already run on COD_PAST before the edit above, and on this table it must still
    // give the right row afterwards.
    ASSERT_TRUE(t->Locate("COD_PAST", 12));  // a hash built before the change sees it
    t->FieldByName("NOM_PAST").SetString("Nova");
    EXPECT_TRUE(t->Locate("NOM_PAST", "Nova"));
    EXPECT_EQ(t->FieldByName("COD_PAST").AsInteger(), 12);
    // Removes the current row, 12, from the stored rows as well as the view. TotalRows counts
    // stored rows whatever the filter.
    t->Delete();
    EXPECT_EQ(t->TotalRows(), 5);
    EXPECT_FALSE(t->Locate("COD_PAST", 12));

    // A closed table reports no rows and Eof, so a loop condition or a count is harmless on it,
    // but moving the cursor with First() is an error.
    t->Close();
    EXPECT_FALSE(t->Active());
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->RecordCount(), 0);
    EXPECT_THROW(t->First(), EErro);
}

TEST(TabelaDados, ReabreDataSetLeOArquivoDeNovo)
{
    // Writes a one-row packet over whatever the file held. The lambda returns nothing because
    // ASSERT_TRUE leaves its function with a plain return.
    const auto grava = [](const QString &arquivo, const char *valor) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                           "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"10\"/></FIELDS><PARAMS/>"
                           "</METADATA><ROWDATA><ROW NOME=\"") + valor + "\"/></ROWDATA></DATAPACKET>");
    };
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("t.cml");
    grava(arquivo, "antes");
    TTabela t("t");
    t.SetFileName(arquivo);
    ReabreDataSet(t);  // closed: just opens
    ASSERT_TRUE(t.Active());
    t.First();
    EXPECT_EQ(t.FieldByName("NOME").AsString(), "antes");
    grava(arquivo, "depois");
    // The table is open here, so reopening has to close it and go back to the disk; keeping the
    // loaded rows would still show "antes".
    ReabreDataSet(t);
    t.First();
    EXPECT_EQ(t.FieldByName("NOME").AsString(), "depois");
}

TEST(TabelaDados, PacoteLidoDeNovoNaoPartilhaAlteracoesEConfereOsCamposExigidos)
{
    // The same bytes read again (another table, another working copy of the
    // same package) give the rows as the file holds them, whatever the first
    // table did with its own.
    TTabela a("a");
    a.LoadFromXml(Pacote);
    a.First();
    // Changes a's copy of the first row and then removes that row. If the two loads shared their
    // rows, b would show a code of 1 or have a single row.
    a.FieldByName("COD_PAST").SetInteger(1);
    a.Delete();
    EXPECT_EQ(a.RecordCount(), 1);

    TTabela b("b");
    b.LoadFromXml(Pacote);
    EXPECT_EQ(b.RecordCount(), 2);
    b.First();
    EXPECT_EQ(b.FieldByName("COD_PAST").AsInteger(), 837);
    EXPECT_EQ(b.FieldByName("NOM_PAST").AsString(), QString::fromUtf8("Receitas do Município"));

    // Each table still checks its own required fields.
    TTabela c("c");
    c.SetRequiredFields({"COD_PAST", "NAO_EXISTE"});
    // The same bytes loaded without trouble into a and b, so an earlier success must not stand in
    // for this table's own check.
    EXPECT_THROW(c.LoadFromXml(Pacote), EErro);
    EXPECT_FALSE(c.Active());
    c.SetRequiredFields({"COD_PAST"});
    c.LoadFromXml(Pacote);
    EXPECT_EQ(c.RecordCount(), 2);

    // A packet that differs in one byte is read for what it holds.
    QByteArray outro(Pacote);
    // 837 and 937 have the same length, so the packet's size alone cannot tell the two apart.
    outro.replace("COD_PAST=\"837\"", "COD_PAST=\"937\"");
    TTabela d("d");
    d.LoadFromXml(outro);
    d.First();
    EXPECT_EQ(d.FieldByName("COD_PAST").AsInteger(), 937);
}

TEST(TabelaDados, CursorDepoisDeAlteracaoOuInclusaoNaoVoltaALinhaAlterada)
{
    // Each case changes the table in its own way and then reads it from
    // First(): every row of the view once, in the view's order.
    struct Caso {
        const char *nome;
        // altera receives a table ordered by NUM_ORDE and filtered to 2020, whose view is 11, 15,
        // 13, 14, 10 before the change. It may leave the cursor anywhere, since Codigos starts
        // again from First().
        std::function<void(TTabela &)> altera;
        std::vector<int> esperados;
    };
    const Caso casos[] = {
        {"alteração numa tabela ordenada",
         [](TTabela &t) {
             ASSERT_TRUE(t.Locate("COD_PAST", 13));
             // NOM_PAST is in neither the index nor the filter, so the order must come out
             // unchanged.
             t.FieldByName("NOM_PAST").SetString("Outro");
         },
         {11, 15, 13, 14, 10}},
        {"alteração que move a linha na ordem",
         [](TTabela &t) {
             ASSERT_TRUE(t.Locate("COD_PAST", 11));
             // Row 11 goes from order 1 to 9 and so from the head of the view to behind 10, whose
             // order is 3.
             t.FieldByName("NUM_ORDE").SetInteger(9);
         },
         {15, 13, 14, 10, 11}},
        {"inclusão numa tabela ordenada e filtrada",
         [](TTabela &t) {
             // The new row starts with no values and does not pass the filter until NUM_ANO is
             // set. It has to stay current meanwhile, or the later values would go to another row.
             t.Append();
             t.FieldByName("COD_PAST").SetInteger(99);
             t.FieldByName("NUM_ANO").SetInteger(2020);
             t.FieldByName("IDN_DIRE_INDI").SetString("D");
             t.FieldByName("NUM_ORDE").SetInteger(5);
             EXPECT_EQ(t.FieldByName("COD_PAST").AsInteger(), 99);
         },
         {11, 15, 13, 14, 10, 99}},
        {"inclusão que o filtro esconde",
         [](TTabela &t) {
             t.Append();
             t.FieldByName("COD_PAST").SetInteger(98);
             // Changing the index halfway through rebuilds the order while the row is being
             // filled, and this too must not move the cursor off it.
             t.SetIndexFieldNames("COD_PAST");
             t.FieldByName("NUM_ANO").SetInteger(2019);
             EXPECT_EQ(t.FieldByName("COD_PAST").AsInteger(), 98);  // current while it is filled
             t.SetIndexFieldNames("NUM_ORDE");
         },
         {11, 15, 13, 14, 10}},
        {"alteração que o filtro passa a esconder",
         [](TTabela &t) {
             ASSERT_TRUE(t.Locate("COD_PAST", 13));
             t.FieldByName("NUM_ANO").SetInteger(2018);
             // Asking for the count brings the view up to date: of the five rows of 2020, four are
             // left.
             EXPECT_EQ(t.RecordCount(), 4);
             EXPECT_EQ(t.FieldByName("COD_PAST").AsInteger(), 14);  // the row after it
             EXPECT_FALSE(t.Locate("COD_PAST", 13));
         },
         {11, 15, 14, 10}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        auto t = Pastas();
        // Each case gets a table of its own, so a change made by one does not reach the next.
        t->SetIndexFieldNames("NUM_ORDE");
        t->SetFilter("NUM_ANO = 2020");
        t->SetFiltered(true);
        c.altera(*t);
        EXPECT_EQ(Codigos(*t), c.esperados);
    }

    // A loop whose every edit takes the row out of the filter sees every row.
    auto t = Pastas();
    t->SetIndexFieldNames("NUM_ORDE");
    t->SetFilter("NUM_ANO = 2020");
    t->SetFiltered(true);
    std::vector<int> vistos;
    for (t->First(); !t->Eof(); t->Next()) {
        vistos.push_back(int(t->FieldByName("COD_PAST").AsInteger()));
        // Takes the current row out of the view at once. After 11 goes, the Next() of the loop
        // must land on 15; moving to the row after it and then stepping again would skip one.
        t->FieldByName("NUM_ANO").SetInteger(2021);
    }
    EXPECT_EQ(vistos, (std::vector<int>{11, 15, 13, 14, 10}));
    EXPECT_EQ(t->RecordCount(), 0);
    EXPECT_EQ(t->TotalRows(), 6);
}

TEST(TabelaDados, DatasNaoDependemDoFusoHorario)
{
    // 04/11/2018 00:00 does not exist as a local time in Sao Paulo (daylight
    // saving began at midnight).
    const QByteArray tzAntes = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    // The C library reads TZ again only when told to, so each change of the variable is followed
    // by this call.
    tzset();
    TTabela t("cdsDatas");
    t.LoadFromXml("<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"D\" fieldtype=\"date\"/>"
                  "<FIELD attrname=\"H\" fieldtype=\"dateTime\"/><FIELD attrname=\"T\" fieldtype=\"string\" WIDTH=\"20\"/>"
                  "</FIELDS></METADATA><ROWDATA><ROW D=\"20181104\" H=\"20181104T00:30:00000\" T=\"04/11/2018 00:15\"/>"
                  "</ROWDATA></DATAPACKET>");
    t.First();
    // The three fields reach the same day by different roads: a packet date, a packet date with
    // time, and a plain text read as day/month/year, where 04/11 is 4 November.
    for (const char *campo : {"D", "H", "T"}) {
        SCOPED_TRACE(campo);
        const QDateTime dh = t.FieldByName(campo).AsDateTime();
        ASSERT_TRUE(dh.isValid());
        EXPECT_EQ(dh.date(), QDate(2018, 11, 4));
    }
    EXPECT_EQ(t.FieldByName("D").AsString(), "04/11/2018");
    EXPECT_EQ(t.FieldByName("H").AsString(), "04/11/2018 00:30:00");
    EXPECT_EQ(t.FieldByName("T").AsDateTime().time(), QTime(0, 15));
    // Written back as read, also from a local time the clock skips.
    t.FieldByName("D").SetDateTime(t.FieldByName("D").AsDateTime());
    // This QDateTime is in local time and names midnight, an hour the clock skipped that day. Its
    // date and time must be stored as written, not moved to 01:00.
    t.FieldByName("H").SetDateTime(QDateTime(QDate(2018, 11, 4), QTime(0, 0)));
    t.FieldByName("T").SetDateTime(QDateTime(QDate(2018, 11, 4), QTime(0, 0)));
    // AsFileText gives the form used in the packet, while AsString gives the day-first form shown
    // to people.
    EXPECT_EQ(t.FieldByName("D").AsFileText(), "20181104");
    EXPECT_EQ(t.FieldByName("H").AsFileText(), "20181104T00:00:00000");
    EXPECT_EQ(t.FieldByName("T").AsString(), "04/11/2018 00:00:00");
    // A null value means TZ was not set at all, which differs from set but empty, so the variable
    // is removed instead of being given an empty text.
    if (tzAntes.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", tzAntes);
    tzset();
}

TEST(TabelaDados, LeitorRapidoEXmlCompletoDaoOMesmoVeredito)
{
    const QByteArray campos = "<METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS></METADATA>";
    struct Caso { const char *nome; QByteArray xml; };
    // No verdict is written here, as the full reader supplies it for each packet. In the case with
    // x and y both prefixes are bound to the same name, so x:B and y:B count as one attribute
    // under the namespace rules. The rows in another order repeat B only in the third, after two
    // sound rows whose names come in different sequences.
    const Caso casos[] = {
        {"atributo desconhecido repetido", "<DATAPACKET>" + campos + "<ROWDATA><ROW A=\"1\" RowState=\"4\" RowState=\"4\"/></ROWDATA></DATAPACKET>"},
        {"atributo repetido em FIELD", "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" attrname=\"B\" fieldtype=\"i4\"/></FIELDS></METADATA></DATAPACKET>"},
        {"atributo repetido em PARAMS", "<DATAPACKET><METADATA><FIELDS/><PARAMS X=\"1\" X=\"2\"/></METADATA></DATAPACKET>"},
        {"prefixo de atributo não declarado", "<DATAPACKET>" + campos + "<ROWDATA><ROW x:A=\"1\"/></ROWDATA></DATAPACKET>"},
        {"prefixo de elemento não declarado", "<DATAPACKET>" + campos + "<ROWDATA><x:ROW A=\"1\"/></ROWDATA></DATAPACKET>"},
        {"prefixo declarado", "<DATAPACKET xmlns:x=\"urn:x\">" + campos + "<ROWDATA><ROW x:B=\"1\" A=\"2\"/></ROWDATA></DATAPACKET>"},
        {"mesmo nome com prefixos diferentes", "<DATAPACKET xmlns:x=\"urn:x\" xmlns:y=\"urn:x\">" + campos + "<ROWDATA><ROW x:B=\"1\" y:B=\"2\"/></ROWDATA></DATAPACKET>"},
        {"linhas com nomes em outra ordem", "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/><FIELD attrname=\"B\" fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA><ROW A=\"1\" B=\"2\"/><ROW B=\"3\" A=\"4\"/><ROW B=\"3\" B=\"4\"/></ROWDATA></DATAPACKET>"},
        {"caractere U+FFFF num valor", "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"string\"/></FIELDS></METADATA><ROWDATA><ROW A=\"a\xEF\xBF\xBF\"/></ROWDATA></DATAPACKET>"},
        {"caractere U+FFFE num valor", "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"string\"/></FIELDS></METADATA><ROWDATA><ROW A=\"\xEF\xBF\xBE\"/></ROWDATA></DATAPACKET>"},
        {"comentário com hífens duplos", "<DATAPACKET><!-- a -- b --><METADATA><FIELDS/></METADATA></DATAPACKET>"},
        {"pacote simples", "<DATAPACKET>" + campos + "<ROWDATA><ROW A=\"1\"/><ROW A=\"2\"/></ROWDATA></DATAPACKET>"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QXmlStreamReader r(c.xml);
        // An error also makes atEnd() true, so the loop stops there and hasError() tells the two
        // endings apart.
        while (!r.atEnd())
            r.readNext();
        const bool aceitoPeloXml = !r.hasError();
        TTabela t("cdsX");
        bool aceito = true;
        try {
            t.LoadFromXml(c.xml);
        } catch (const EErro &) {
            aceito = false;
        }
        EXPECT_EQ(aceito, aceitoPeloXml);
    }
}

// Random changes of a sound packet: the packet reader accepts exactly what
// the full XML reader accepts (with a DATAPACKET root).
TEST(TabelaDados, LeitorRapidoEXmlCompletoConcordamEmPacotesAlterados)
{
    // Pacote begins with blanks, which LoadFromXml accepts but the XML rules forbid before a
    // declaration. Without trimming, the full reader would refuse every packet and the comparison
    // would say little.
    const QByteArray base = QByteArray(Pacote).trimmed();
    // Mostly characters that mean something in markup, plus a control character and single bytes
    // of longer UTF-8 sequences, which can break the encoding when they land alone.
    const char trocas[] = "<>/=\"' &;#x:ARW\t\n\x01\xC3\xA7\xEF\xBF-!?";
    // The fixed seed gives the same changes in each run, so a reported difference can be repeated.
    std::mt19937 g(20201104);
    int divergencias = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray xml = base;
        // One to three changes for each packet: few enough that some packets stay sound and both
        // verdicts get tested.
        const int n = 1 + int(g() % 3);
        for (int k = 0; k < n; ++k) {
            const int pos = int(g() % xml.size());
            switch (g() % 3) {
            // The -1 leaves out the zero byte that ends the literal.
            case 0: xml[pos] = trocas[g() % (sizeof trocas - 1)]; break;
            case 1: xml.insert(pos, trocas[g() % (sizeof trocas - 1)]); break;
            default: xml.remove(pos, 1 + int(g() % 4)); break;
            }
        }
        QXmlStreamReader r(xml);
        bool raiz = false, primeiro = true;
        while (!r.atEnd()) {
            // Only the first start tag is the root. The full reader accepts any root name, so the
            // DATAPACKET rule of the packet reader is added to its verdict by hand.
            if (r.readNext() == QXmlStreamReader::StartElement && primeiro) {
                raiz = r.name() == u"DATAPACKET";
                primeiro = false;
            }
        }
        const bool aceitoPeloXml = !r.hasError() && raiz;
        bool aceito = true;
        try {
            // LePacoteXml is called directly with a callback that does nothing, so field types and
            // values are not judged. Through TTabela, a number damaged by a change would be
            // refused though the XML is sound, and count as a difference.
            LePacoteXml(xml, [](TElementoPacote, const TAtributosPacote &) {});
        } catch (const EErro &) {
            aceito = false;
        }
        // All differences are counted, but only the first five are printed.
        if (aceito != aceitoPeloXml && ++divergencias <= 5)
            ADD_FAILURE() << (aceito ? "aceito só pelo leitor rápido: " : "recusado só pelo leitor rápido: ")
                          << xml.toStdString();
    }
    EXPECT_EQ(divergencias, 0);
}

// Random edits, new rows, deletions and moves on an ordered, filtered table:
// a loop from First() always sees the rows that pass the filter, once each,
// in the order's sequence (ties in the order the rows were added).
TEST(TabelaDados, CursorSegueAOrdemEOFiltroDepoisDeAlteracoesAleatorias)
{
    struct TLinha { int cod, ano, ordem; };
    // The model of the stored rows, kept in the order they were added and given the same changes
    // as the table.
    std::vector<TLinha> sombra;
    TTabela t("cdsX");
    t.AddField({"COD", TTipoCampo::Inteiro4});
    t.AddField({"ANO", TTipoCampo::Inteiro4});
    t.AddField({"ORDEM", TTipoCampo::Inteiro4});
    t.CreateDataSet();
    // Order and filter are set while the table is still empty, so the view is kept up through the
    // later changes and not just built once from finished rows.
    t.SetIndexFieldNames("ORDEM");
    t.SetFilter("ANO = 2020");
    t.SetFiltered(true);
    std::mt19937 g(4112018);
    int proximo = 1;
    auto esperado = [&] {
        std::vector<TLinha> v;
        for (const TLinha &l : sombra)
            if (l.ano == 2020)
                v.push_back(l);
        // The sort has to be stable: rows with equal ORDEM keep the order in which they were
        // added, which is the table's own rule for ties.
        std::stable_sort(v.begin(), v.end(), [](const TLinha &a, const TLinha &b) { return a.ordem < b.ordem; });
        std::vector<int> cods;
        for (const TLinha &l : v)
            cods.push_back(l.cod);
        return cods;
    };
    // Finds the model row for the table's current one, or nullptr at Eof. Codes come from proximo
    // and are not reused, so a code names one row. The pointer holds only until sombra grows or
    // shrinks.
    auto atual = [&]() -> TLinha * {
        if (t.Eof())
            return nullptr;
        const int cod = int(t.FieldByName("COD").AsInteger());
        for (TLinha &l : sombra)
            if (l.cod == cod)
                return &l;
        return nullptr;
    };
    for (int passo = 0; passo < 4000; ++passo) {
        // Seven equally likely actions: six change the table or move the cursor, and the default
        // one compares the whole view with the model.
        switch (g() % 7) {
        case 0: {  // a new row, filled field by field
            // Values in braces are worked out from left to right, so the random sequence stays the
            // same. About one row in three gets 2019 and is hidden by the filter.
            const TLinha l{proximo++, g() % 3 == 0 ? 2019 : 2020, int(g() % 10)};
            t.Append();
            t.FieldByName("COD").SetInteger(l.cod);
            t.FieldByName("ORDEM").SetInteger(l.ordem);
            t.FieldByName("ANO").SetInteger(l.ano);
            // Even a row that ends up hidden must still be current right after it is filled.
            ASSERT_EQ(t.FieldByName("COD").AsInteger(), l.cod);
            sombra.push_back(l);
            break;
        }
        case 1:
            if (TLinha *l = atual()) {
                l->ordem = int(g() % 10);
                t.FieldByName("ORDEM").SetInteger(l->ordem);
            }
            break;
        case 2:
            if (TLinha *l = atual()) {
                // l is looked up before the edit because setting the year can hide the row, and
                // the table's current row may then be a different one.
                l->ano = g() % 2 ? 2019 : 2020;
                t.FieldByName("ANO").SetInteger(l->ano);
            }
            break;
        case 3:
            if (TLinha *l = atual()) {
                const int cod = l->cod;
                t.Delete();
                sombra.erase(std::find_if(sombra.begin(), sombra.end(), [&](const TLinha &x) { return x.cod == cod; }));
            }
            break;
        case 4: t.Next(); break;
        case 5:
            // The code may belong to a row already deleted or hidden. The result is ignored, since
            // both a move and a failed search are valid states for the next step.
            if (proximo > 1)
                t.Locate("COD", int(1 + g() % (proximo - 1)));
            break;
        default: {
            std::vector<int> vistos;
            for (t.First(); !t.Eof(); t.Next())
                vistos.push_back(int(t.FieldByName("COD").AsInteger()));
            ASSERT_EQ(vistos, esperado()) << "passo " << passo;
            ASSERT_EQ(t.RecordCount(), int(vistos.size()));
            // The loop above left the cursor at Eof, where edits and deletions would be skipped. A
            // random row, counted from 1, gives the next steps something to act on.
            if (!vistos.empty())
                t.SetRecNo(1 + int(g() % vistos.size()));
            break;
        }
        }
    }
}
