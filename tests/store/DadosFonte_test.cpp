// Checks the readable sources of the sample store (data/tabelas) on their own,
// without the store builder: header form, value forms, and the codes shared by
// the reference tables.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

#include <map>

namespace {

// One source table in memory. Le keeps campos and tipos parallel and stores only rows with as many
// values as there are fields, so a valid column index is valid in every row. Problems found while
// reading go to erros and do not stop the load; the first test reports them.
struct Tabela
{
    QString nome;
    QStringList campos;
    QStringList tipos;
    QList<QStringList> linhas;     // values unescaped; empty = null
    QStringList erros;

    // Gives -1 for a missing field, so check the result before indexing a row wherever the column
    // may be absent.
    int Coluna(const QString &campo) const { return campos.indexOf(campo); }
};

QString DirTabelas() { return QStringLiteral(ORVAK_SOURCE_DIR "/data/tabelas"); }

// Undoes the three escapes a value may carry: \t, \n and \\. A backslash at the end or before
// another character clears ok and returns the part read so far. ok is never set to true here, so
// the caller must do that first.
QString Desescapa(const QString &v, bool *ok)
{
    QString r;
    r.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] != u'\\') {
            r += v[i];
            continue;
        }
        if (i + 1 >= v.size()) { *ok = false; return r; }
        // Steps past the backslash, so the loop goes on after the escaped character. In a\\t the
        // first backslash takes the second, and the t stays a plain letter.
        const QChar c = v[++i];
        if (c == u't') r += u'\t';
        else if (c == u'n') r += u'\n';
        else if (c == u'\\') r += u'\\';
        else { *ok = false; return r; }
    }
    return r;
}

// Reads one table. The first line that is neither blank nor a comment is the header, and the ones
// after it are rows. Values are split at tabs before unescaping, so an escaped tab inside a value
// does not start a new column.
Tabela Le(const QString &nome)
{
    Tabela t;
    t.nome = nome;
    QFile f(DirTabelas() + u'/' + nome + QStringLiteral(".tsv"));
    if (!f.open(QIODevice::ReadOnly)) {
        t.erros << QStringLiteral("não abre");
        return t;
    }
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
    // A header field is an upper-case name, a colon and one of the listed types, as in NUM_ANO:i4
    // or VERSAO:string(25). The anchors refuse any extra text on either side.
    static const QRegularExpression reCampo(QStringLiteral(
        R"(^([A-Z][A-Z0-9_]*):(i2|i4|i8|r8|boolean|date|dateTime|string\(\d+\)|string\.uni\(\d+\)|fixed\(\d+,\d+\)|memo)$)"));
    bool cabecalho = false;
    int numero = 0;
    for (QString linha : linhas) {
        // Counts blank and comment lines too, so the number in a message is the line's place in
        // the file.
        ++numero;
        if (linha.endsWith(u'\r'))
            t.erros << QStringLiteral("linha %1 termina em CR").arg(numero);
        // Also drops the empty piece that split leaves after the final line break.
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        const QStringList partes = linha.split(u'\t');
        if (!cabecalho) {
            cabecalho = true;
            for (const QString &p : partes) {
                const auto m = reCampo.match(p);
                // A malformed field is left out of campos, so rows written for the full header
                // will then also be reported for their value count.
                if (!m.hasMatch()) { t.erros << QStringLiteral("campo mal formado: ") + p; continue; }
                if (t.campos.contains(m.captured(1))) t.erros << QStringLiteral("campo repetido: ") + p;
                t.campos << m.captured(1);
                t.tipos << m.captured(2);
            }
            continue;
        }
        // A row of the wrong length is reported and dropped; keeping it would let later code index
        // past its end or read a value under the wrong field.
        if (partes.size() != t.campos.size()) {
            t.erros << QStringLiteral("linha %1: %2 valores para %3 campos").arg(numero).arg(partes.size()).arg(t.campos.size());
            continue;
        }
        QStringList valores;
        for (const QString &p : partes) {
            bool ok = true;
            valores << Desescapa(p, &ok);
            // The row is still kept, with the value cut at the bad escape, so its other values get
            // checked.
            if (!ok) t.erros << QStringLiteral("linha %1: escape inválido").arg(numero);
        }
        t.linhas << valores;
    }
    if (!cabecalho)
        t.erros << QStringLiteral("sem cabeçalho");
    return t;
}

// Why the value does not fit its declared type; empty when it does.
QString ErroValor(const QString &tipo, const QString &v)
{
    // The expressions are static because this function runs once for every value of every table,
    // and compiling them each time would be wasteful.
    static const QRegularExpression reInteiro(QStringLiteral(R"(^-?\d+$)"));
    static const QRegularExpression reNumero(QStringLiteral(R"(^-?(\d+)(?:\.(\d+))?$)"));
    static const QRegularExpression reData(QStringLiteral(R"(^\d{8}$)"));
    static const QRegularExpression reDataHora(QStringLiteral(R"(^\d{8}T\d{2}:\d{2}:\d{2}\d{3}$)"));
    static const QRegularExpression reTamanho(QStringLiteral(R"(\((\d+)(?:,(\d+))?\))"));
    // Empty stands for null, which fits every type.
    if (v.isEmpty())
        return {};
    if (tipo == u"i2" || tipo == u"i4" || tipo == u"i8") {
        if (!reInteiro.match(v).hasMatch()) return QStringLiteral("não é inteiro");
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        // The lower bound is derived from the upper one: for i2 the limit is 32767 and -limit - 1
        // gives -32768. For i8 the bounds are those of qlonglong itself, and ok catches what
        // toLongLong cannot hold.
        const qlonglong limite = tipo == u"i2" ? 32767 : tipo == u"i4" ? 2147483647LL : LLONG_MAX;
        if (!ok || n > limite || n < -limite - 1) return QStringLiteral("fora da faixa");
        return {};
    }
    if (tipo == u"r8" || tipo.startsWith(u"fixed")) {
        const auto m = reNumero.match(v);
        if (!m.hasMatch()) return QStringLiteral("não é número");
        if (tipo.startsWith(u"fixed")) {
            const auto t = reTamanho.match(tipo);
            // The first number is the total of digits and the second the decimals. With
            // fixed(15,2), 1234.5 fits, 1234.567 has too many decimals, and a whole part of 14
            // digits exceeds the 13 that remain. The sign and the point are not counted.
            const int largura = t.captured(1).toInt(), decimais = t.captured(2).toInt();
            if (m.captured(2).size() > decimais) return QStringLiteral("decimais demais");
            if (m.captured(1).size() > largura - decimais) return QStringLiteral("dígitos demais");
        }
        return {};
    }
    // Only the upper-case words are accepted, not 1/0 or lower case.
    if (tipo == u"boolean")
        return v == u"TRUE" || v == u"FALSE" ? QString() : QStringLiteral("não é TRUE/FALSE");
    if (tipo == u"date")
        return reData.match(v).hasMatch() ? QString() : QStringLiteral("não é yyyymmdd");
    // The milliseconds follow the seconds with no separator: 20200302T09:00:00000 is nine o'clock
    // with zero seconds and milliseconds. Only the shape is checked, not whether the date exists.
    if (tipo == u"dateTime")
        return reDataHora.match(v).hasMatch() ? QString() : QStringLiteral("não é yyyymmddThh:nn:ssmmm");
    if (tipo.startsWith(u"string")) {
        // A reader that keeps to the declared width would cut a longer value.
        if (v.size() > reTamanho.match(tipo).captured(1).toInt())
            return QStringLiteral("mais longo que a largura declarada");
        // A plain string is single-byte text: nothing beyond Latin-1 fits it.
        if (!tipo.startsWith(u"string.uni"))
            for (QChar c : v)
                if (c.unicode() > 0xFF) return QStringLiteral("caractere fora de Latin-1 em string");
        return {};
    }
    // What is left is memo, which takes text of any length.
    return {};
}

// Table names in name order: chopped(4) removes ".tsv", so UF.tsv gives UF, the form Le and T
// expect.
QStringList NomesTabelas()
{
    QStringList nomes;
    for (const QString &f : QDir(DirTabelas()).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
        nomes << f.chopped(4);
    return nomes;
}

// Reads the folder once, on first use, and shares the result among the tests. The map is const
// after that, so references into it stay valid until the program ends.
const std::map<QString, Tabela> &Todas()
{
    static const std::map<QString, Tabela> todas = [] {
        std::map<QString, Tabela> m;
        for (const QString &n : NomesTabelas())
            m.emplace(n, Le(n));
        return m;
    }();
    return todas;
}

// An unknown name yields an empty table instead of failing: Coluna then gives -1 and loops over
// linhas do nothing. A test that relies on a table must therefore check that it has rows, or it
// would pass without checking anything.
const Tabela &T(const QString &nome)
{
    static const Tabela vazia;
    const auto it = Todas().find(nome);
    return it == Todas().end() ? vazia : it->second;
}

} // namespace

TEST(DadosFonte, CadaTabelaTemCabecalhoEValoresDosSeusTipos)
{
    // With no tables found the loops below would pass without a single check.
    ASSERT_FALSE(Todas().empty());
    for (const auto &[nome, t] : Todas()) {
        for (const QString &e : t.erros)
            ADD_FAILURE() << nome.toStdString() << ": " << e.toStdString();
        for (const QStringList &linha : t.linhas)
            for (int c = 0; c < t.campos.size(); ++c) {
                // Indexing linha by the field number is in range because Le drops rows of any
                // other length.
                const QString erro = ErroValor(t.tipos[c], linha[c]);
                if (!erro.isEmpty())
                    ADD_FAILURE() << nome.toStdString() << "." << t.campos[c].toStdString() << " = \""
                                  << linha[c].toStdString() << "\": " << erro.toStdString();
            }
    }
}

TEST(DadosFonte, ParametroEAvisoDeAbertura)
{
    const Tabela &p = T(QStringLiteral("Parametro"));
    // Must be fatal, since first() needs a row to exist.
    ASSERT_EQ(p.linhas.size(), 1);
    const QStringList &r = p.linhas.first();
    EXPECT_EQ(r[p.Coluna(QStringLiteral("NUM_ANO"))], u"2020");
    EXPECT_EQ(r[p.Coluna(QStringLiteral("IDN_TIPO"))], u"M");
    EXPECT_FALSE(r[p.Coluna(QStringLiteral("NUM_VERS_META"))].isEmpty());
    // The third part of the manager version is the build the transmission
    // compares with the program's own build: it must be a number not above it.
    const QStringList versao = r[p.Coluna(QStringLiteral("VERSAO"))].split(u'.');
    ASSERT_GE(versao.size(), 3);
    bool ok = false;
    // A version such as 2.0.25 gives 25; text that is not a number fails the assertion after this.
    const int build = versao[2].toInt(&ok);
    ASSERT_TRUE(ok);
    // The program's own version has its build in the fourth part. value(3) gives an empty string
    // when there are fewer parts, which reads as 0 and lets no positive build through.
    EXPECT_LE(build, QString::fromLatin1(ORVAK_VERSAO_PROGRAMA).split(u'.').value(3).toInt());

    const Tabela &a = T(QStringLiteral("ME_Avisos_Sistema"));
    const int cod = a.Coluna(QStringLiteral("DS_AVISO")), texto = a.Coluna(QStringLiteral("DS_AVISO_OBSER"));
    ASSERT_GE(cod, 0);
    QSet<QString> codigos;
    // A notice without text does not count, so a code that is listed but has an empty message
    // fails below.
    for (const QStringList &l : a.linhas)
        if (!l[texto].isEmpty()) codigos << l[cod];
    for (const char *c : {"ABERTURA_SISTEMA", "PROFISSIONAIS_EDUCACAO", "TRANSMISSAO_DADOS", "TRANSMISSAO_SEM_BALANCO",
                          "OBTENCAO_NOVA_SENHA", "ARQUIVO_TRANSMITIDO", "INFORMACAO_CONTATO"})
        EXPECT_TRUE(codigos.contains(QString::fromLatin1(c))) << c;
}

TEST(DadosFonte, EstadosEMunicipiosDoPais)
{
    const Tabela &uf = T(QStringLiteral("UF"));
    ASSERT_EQ(uf.linhas.size(), 27);
    // The lists are compared position by position, so both tables need the same rows, column order
    // and row order.
    EXPECT_EQ(T(QStringLiteral("ME_UF")).linhas, uf.linhas);
    QHash<int, QString> sigla;
    for (const QStringList &l : uf.linhas) {
        EXPECT_EQ(l[uf.Coluna(QStringLiteral("SIG_UF"))].size(), 2);
        sigla.insert(l[uf.Coluna(QStringLiteral("COD_UF"))].toInt(), l[uf.Coluna(QStringLiteral("SIG_UF"))]);
    }
    // Repeated state codes would overwrite each other in the hash, so a full count here shows that
    // the codes differ.
    EXPECT_EQ(sigla.size(), 27);
    EXPECT_EQ(sigla.value(53), u"DF");

    // The national list: six-digit codes, unique, led by the state's code.
    const Tabela &br = T(QStringLiteral("ME_Municipios"));
    EXPECT_EQ(br.linhas.size(), 5570);
    // Municipality codes grouped by state code, filled from the national list and compared with
    // each state's own table further down.
    QHash<int, QSet<int>> porEstado;
    QSet<int> todos;
    for (const QStringList &l : br.linhas) {
        const QString cod = l[br.Coluna(QStringLiteral("COD_MUNI"))];
        const int estado = l[br.Coluna(QStringLiteral("COD_UF"))].toInt();
        EXPECT_EQ(cod.size(), 6) << cod.toStdString();
        // For example, 350760 must stand in a row whose COD_UF is 35.
        EXPECT_EQ(cod.left(2).toInt(), estado) << cod.toStdString();
        EXPECT_TRUE(sigla.contains(estado)) << estado;
        EXPECT_FALSE(l[br.Coluna(QStringLiteral("NOM_MUNI"))].isEmpty());
        EXPECT_FALSE(todos.contains(cod.toInt())) << "repetido " << cod.toStdString();
        todos << cod.toInt();
        porEstado[estado] << cod.toInt();
    }

    // Every state has its four packages; its municipality table holds exactly its share of the national list.
    for (auto it = sigla.cbegin(); it != sigla.cend(); ++it) {
        for (const QString &prefixo : {QStringLiteral("Municipio"), QStringLiteral("RO_Municipio"),
                                       QStringLiteral("DO_Municipio"), QStringLiteral("ME_Escolas_Censo_")})
            EXPECT_TRUE(Todas().count(prefixo + it.value())) << (prefixo + it.value()).toStdString();
        const Tabela &m = T(QStringLiteral("Municipio") + it.value());
        QSet<int> codigos;
        for (const QStringList &l : m.linhas) {
            codigos << l[m.Coluna(QStringLiteral("COD_MUNI"))].toInt();
            EXPECT_EQ(l[m.Coluna(QStringLiteral("COD_UF"))].toInt(), it.key());
        }
        // Comparing sets finds both a municipality missing from the state's table and one that
        // belongs elsewhere, whatever the row order.
        EXPECT_EQ(codigos, porEstado.value(it.key())) << it.value().toStdString();
    }
}

TEST(DadosFonte, CodigosDeMunicipioUmSoFormatoEmTodasAsTabelas)
{
    const Tabela &br = T(QStringLiteral("ME_Municipios"));
    // Kept as text, not numbers, so that a code with an extra digit or leading zero counts as a
    // different format and fails.
    QSet<QString> nacionais;
    for (const QStringList &l : br.linhas)
        nacionais << l[br.Coluna(QStringLiteral("COD_MUNI"))];
    ASSERT_FALSE(nacionais.isEmpty());
    for (const auto &[nome, t] : Todas()) {
        // The reference tables name these columns in two ways; each table is tried with both pairs
        // and skipped where the municipality column is absent.
        const std::pair<QString, QString> pares[] = {{QStringLiteral("COD_MUNI"), QStringLiteral("COD_UF")},
                                                     {QStringLiteral("CO_MUNI"), QStringLiteral("CO_UF")}};
        for (const auto &[campoMuni, campoUF] : pares) {
            const int cm = t.Coluna(campoMuni), cu = t.Coluna(campoUF);
            if (cm < 0) continue;
            for (const QStringList &l : t.linhas) {
                // A null municipality is allowed.
                if (l[cm].isEmpty()) continue;
                EXPECT_TRUE(nacionais.contains(l[cm])) << nome.toStdString() << ": " << l[cm].toStdString();
                // The state column is optional; where it exists it must agree with the first two
                // digits of the municipality code.
                if (cu >= 0) {
                    EXPECT_EQ(l[cu], l[cm].left(2)) << nome.toStdString() << ": " << l[cm].toStdString();
                }
            }
        }
        // Per-state tables hold only their own state's rows.
        static const QRegularExpression rePorEstado(QStringLiteral("^(?:Municipio|RO_Municipio|DO_Municipio|ME_Escolas_Censo_)([A-Z]{2})$"));
        const auto m = rePorEstado.match(nome);
        // The pattern needs exactly two capitals after the prefix, so ME_Municipios and the other
        // national tables stop here.
        if (!m.hasMatch()) continue;
        const int cu = t.Coluna(QStringLiteral("COD_UF"));
        ASSERT_GE(cu, 0) << nome.toStdString();
        const Tabela &uf = T(QStringLiteral("UF"));
        // Found by looking up the name's suffix among the state abbreviations. It stays empty when
        // the suffix is no state, and then rows that carry a state code fail.
        QString codigo;
        for (const QStringList &l : uf.linhas)
            if (l[uf.Coluna(QStringLiteral("SIG_UF"))] == m.captured(1)) codigo = l[uf.Coluna(QStringLiteral("COD_UF"))];
        for (const QStringList &l : t.linhas)
            EXPECT_EQ(l[cu], codigo) << nome.toStdString();
    }
}

// Each report template folder holds <name>.html at its root: well-formed XML
// (the filler parses it so), with a body whose element ids are unique.
TEST(DadosFonte, ModelosDeRelatorioSaoXmlComIdsUnicos)
{
    const QDir dir(QStringLiteral(ORVAK_SOURCE_DIR "/data/modelos"));
    const QStringList modelos = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_TRUE(modelos.contains(u"RREO_Municipal_2020"_qs));
    EXPECT_TRUE(modelos.contains(u"RREO_FUNDEB_Municipal_2020"_qs));
    for (const QString &m : modelos) {
        QFile f(dir.filePath(m + u'/' + m + QStringLiteral(".html")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << m.toStdString();
        QString texto = QString::fromUtf8(f.readAll());
        // XML does not define this entity, so the reader would stop with an error if it were left
        // in.
        texto.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        QXmlStreamReader xml(texto);
        QSet<QString> ids;
        bool corpo = false;
        // Nesting depth of the current element, with the root at 1. profundidadeCorpo is the
        // body's depth while inside it and -1 outside, which is how an id in the head is told from
        // one in the body.
        int profundidade = 0, profundidadeCorpo = -1;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                ++profundidade;
                // Only a body directly under the root counts. It is marked before the id is looked
                // at, so an id on the body element itself is accepted.
                if (xml.name() == u"body" && profundidade == 2) { corpo = true; profundidadeCorpo = profundidade; }
                const QString id = xml.attributes().value(QStringLiteral("id")).toString();
                if (!id.isEmpty()) {
                    EXPECT_GT(profundidadeCorpo, 0) << m.toStdString() << ": " << id.toStdString() << " fora do body";
                    EXPECT_FALSE(ids.contains(id)) << m.toStdString() << ": id repetido " << id.toStdString();
                    ids << id;
                }
            } else if (xml.isEndElement()) {
                // Must come before the decrement: at the closing tag of an element, profundidade
                // is still that element's own depth. For the body both are 2, and the mark is
                // cleared.
                if (profundidade == profundidadeCorpo) profundidadeCorpo = -1;
                --profundidade;
            }
        }
        // atEnd also turns true at the first error, so the loop ends quietly on malformed text and
        // the error has to be tested here.
        EXPECT_FALSE(xml.hasError()) << m.toStdString() << ": " << xml.errorString().toStdString();
        EXPECT_TRUE(corpo) << m.toStdString();
        // Ids that every report template must offer, whichever report it is.
        for (const char *id : {"ruf", "rmunicipio", "rano", "rRodape"})
            EXPECT_TRUE(ids.contains(QString::fromLatin1(id))) << m.toStdString() << ": " << id;
    }
}

namespace {

// One row of a folder's item tree. The tree is stored flat, parents before children, so the
// hierarchy follows from nivel and the position in the list.
struct ItemPasta
{
    QString exib;   // display code: the first 11 characters of the stored code
    int nivel = 0;
};

// The items of every folder in NUM_ORDE order.
QHash<int, QList<ItemPasta>> ItensPorPasta()
{
    const Tabela &t = T(QStringLiteral("ME_Pasta_Item"));
    const int cPasta = t.Coluna(QStringLiteral("COD_PAST")), cOrdem = t.Coluna(QStringLiteral("NUM_ORDE")),
              cExib = t.Coluna(QStringLiteral("COD_EXIB")), cNivel = t.Coluna(QStringLiteral("NUM_NIVE"));
    // The inner map sorts by order number, whatever the row order in the source. Two items of one
    // folder with the same number would leave only the later one.
    QHash<int, std::map<int, ItemPasta>> ordenados;
    // The codes are cut to 11 characters so that they compare equal to the display codes written
    // in the tests.
    for (const QStringList &l : t.linhas)
        ordenados[l[cPasta].toInt()][l[cOrdem].toInt()] = {l[cExib].left(11), l[cNivel].toInt()};
    QHash<int, QList<ItemPasta>> r;
    for (auto it = ordenados.cbegin(); it != ordenados.cend(); ++it)
        for (const auto &[ordem, item] : it.value())
            r[it.key()] << item;
    return r;
}

} // namespace

// The revenue import of the sibling system lands on these accounts of the first
// direct folder; each must be there as a leaf, or its amounts are dropped.
TEST(DadosFonte, PrimeiraPastaDiretaRecebeAsContasDaImportacaoDeReceitas)
{
    const Tabela &p = T(QStringLiteral("ME_Pasta"));
    const int cDir = p.Coluna(QStringLiteral("IDN_DIRE_INDI")), cOrdem = p.Coluna(QStringLiteral("NUM_ORDE")),
              cPasta = p.Coluna(QStringLiteral("COD_PAST"));
    // -1 means that no direct folder has been found yet; the first one found is taken whatever its
    // order number, and later ones only with a smaller number.
    int primeira = -1, menorOrdem = 0;
    for (const QStringList &l : p.linhas)
        if (l[cDir] == u"D" && (primeira < 0 || l[cOrdem].toInt() < menorOrdem)) {
            primeira = l[cPasta].toInt();
            menorOrdem = l[cOrdem].toInt();
        }
    ASSERT_GE(primeira, 0);
    // value gives an empty list for a folder without items, and the first account searched then
    // fails.
    const QList<ItemPasta> itens = ItensPorPasta().value(primeira);
    for (const char *conta : {"41113050100", "41390000000", "41721990000", "41722011300", "41722330000",
                              "41723990000", "41730990000", "41740990000", "41750990000", "41761990000",
                              "41762990000", "41763990000", "41911990000", "41913990000", "41931990000",
                              "42114990000", "42123990000", "42421990000", "42422990000", "42423990000",
                              "42430990000", "42440990000", "42450990000", "42471990000", "42472990000",
                              "42473990000", "47113040000"}) {
        qsizetype i = 0;
        while (i < itens.size() && itens[i].exib != QLatin1String(conta)) ++i;
        // Must stop the test, since the next check reads itens[i].
        ASSERT_LT(i, itens.size()) << conta;
        // An item is a leaf when the next row is not deeper. At level 4, a following row at level
        // 4 or 3 leaves it a leaf, while one at level 5 is its child; the last item has nothing
        // below it.
        EXPECT_TRUE(i + 1 == itens.size() || itens[i + 1].nivel <= itens[i].nivel) << conta << " tem subcontas";
    }
}

// Checks compare a part of an account with its total account; wherever a folder
// carries the part, the total must be one of its ancestors so that it includes it.
TEST(DadosFonte, ContaParcialFicaSobSuaContaTotalEmTodaPasta)
{
    const std::pair<const char *, const char *> casos[] = {
        {"33190041500", "33190040000"},   // temporary contracts: teaching staff / all
        {"33191041500", "33191040000"},   // the same, intra-budget
    };
    const QHash<int, QList<ItemPasta>> porPasta = ItensPorPasta();
    // Counts the parts found in the folders, so the test cannot pass just because none of them
    // carries one.
    int vistos = 0;
    for (auto it = porPasta.cbegin(); it != porPasta.cend(); ++it) {
        QStringList ancestrais;   // display code of the open row at each depth
        for (const ItemPasta &item : it.value()) {
            // Keeps only the rows above this item's depth. For levels 0, 1, 2, 1 the fourth row
            // cuts the list to one entry, dropping its sibling and the sibling's child. If a level
            // is skipped, the gap fills with empty strings, which match no code.
            ancestrais.resize(item.nivel);
            for (const auto &[parte, total] : casos)
                if (item.exib == QLatin1String(parte)) {
                    ++vistos;
                    EXPECT_TRUE(ancestrais.contains(QLatin1String(total)))
                        << "pasta " << it.key() << ": " << parte << " fora de " << total;
                }
            // Added only after the check, so a row is never its own ancestor; it lands at index
            // nivel.
            ancestrais << item.exib;
        }
    }
    EXPECT_GT(vistos, 0);
}

// Consolidation adds each entry folder's item into the consolidated folder's item
// of the same display code and drops what that folder lacks, so the consolidated
// folder of each side carries every display code of that side's entry folders.
TEST(DadosFonte, PastaConsolidadaTemCadaContaDasPastasDeEntrada)
{
    const Tabela &p = T(QStringLiteral("ME_Pasta"));
    const int cPasta = p.Coluna(QStringLiteral("COD_PAST")), cTipo = p.Coluna(QStringLiteral("IDN_TIPO_PAST")),
              cLado = p.Coluna(QStringLiteral("IDN_DESP_RECE")), cNome = p.Coluna(QStringLiteral("NOM_PAST"));
    const QHash<int, QList<ItemPasta>> porPasta = ItensPorPasta();
    QHash<QString, QSet<QString>> consolidada;   // side -> display codes
    for (const QStringList &l : p.linhas)
        if (l[cTipo] == u"C")
            for (const ItemPasta &i : porPasta.value(l[cPasta].toInt()))
                consolidada[l[cLado]] << i.exib;
    // One entry for each side, expense and revenue; with a side missing, each of its codes would
    // fail below without showing the cause.
    ASSERT_EQ(consolidada.size(), 2);
    for (const QStringList &l : p.linhas) {
        // Only the entry folders, type E, are compared. The folder named here is exempt, so its
        // codes need not appear in the consolidated one.
        if (l[cTipo] != u"E" || l[cNome] == u"Demonstrativo da Função Educação")
            continue;
        for (const ItemPasta &i : porPasta.value(l[cPasta].toInt()))
            EXPECT_TRUE(consolidada.value(l[cLado]).contains(i.exib))
                << "pasta " << l[cPasta].toStdString() << ": " << i.exib.toStdString();
    }
}

namespace {

// One row of ME_Pasta with the columns the selection test uses. folha is not in the source; it is
// worked out from the neighbouring rows once the folders are sorted.
struct PastaFonte
{
    int cod = 0, grupo = 0, nivel = 0, ordem = 0;
    QString exib, subf, lado, tipo, classe, abrv;
    bool folha = true;
};

// The folders of each administration kind in NUM_ORDE order, with their leaf flag.
QHash<QString, QList<PastaFonte>> PastasPorTipoAdministracao()
{
    const Tabela &p = T(QStringLiteral("ME_Pasta"));
    // Finds a column by name on every use, so the code does not depend on the column order in the
    // source.
    auto c = [&](const char *n) { return p.Coluna(QString::fromLatin1(n)); };
    QHash<QString, std::map<int, PastaFonte>> ordenadas;
    for (const QStringList &l : p.linhas) {
        PastaFonte f;
        f.cod = l[c("COD_PAST")].toInt();
        f.grupo = l[c("COD_GRUP")].toInt();
        f.nivel = l[c("NUM_NIVE")].toInt();
        f.ordem = l[c("NUM_ORDE")].toInt();
        f.exib = l[c("COD_EXIB")];
        f.subf = l[c("COD_SUBF")];
        f.lado = l[c("IDN_DESP_RECE")];
        f.tipo = l[c("IDN_TIPO_PAST")];
        f.classe = l[c("IDN_CLAS")];
        f.abrv = l[c("NOM_ABRV")];
        // Grouped first by administration kind, so the same order number can appear in two kinds
        // without one folder replacing the other.
        ordenadas[l[c("IDN_DIRE_INDI")]][f.ordem] = f;
    }
    QHash<QString, QList<PastaFonte>> r;
    for (auto it = ordenadas.cbegin(); it != ordenadas.cend(); ++it) {
        QList<PastaFonte> lista;
        for (const auto &[ordem, f] : it.value())
            lista << f;
        // The same leaf rule as for items: a folder is a leaf unless the next one of its kind is
        // deeper. The loop stops before the last folder, which keeps its default of true.
        for (qsizetype i = 0; i + 1 < lista.size(); ++i)
            lista[i].folha = lista[i + 1].nivel <= lista[i].nivel;
        r.insert(it.key(), lista);
    }
    return r;
}

} // namespace

// The computed values select the expense folders by class, sub-function,
// display code and order number; each FUNDEB and own-resources folder must
// carry what they select on, and the complementary information is one folder.
TEST(DadosFonte, PastasDeDespesaTemOQueOsValoresCalculadosSelecionam)
{
    // Display codes of a sub-function that take the netted form of the other FUNDEB expense.
    const QHash<QString, QStringList> liquidos = {
        {QStringLiteral("361"), {QStringLiteral("361"), QStringLiteral("366"), QStringLiteral("367")}},
        {QStringLiteral("362"), {QStringLiteral("362"), QStringLiteral("363"), QStringLiteral("366"), QStringLiteral("367")}},
        {QStringLiteral("365"), {QStringLiteral("365"), QStringLiteral("367")}},
    };
    // Both ends are included.
    auto entre = [](int v, int a, int b) { return a <= v && v <= b; };
    int tipoN = 0, infantis = 0;
    const auto porTipo = PastasPorTipoAdministracao();
    for (auto it = porTipo.cbegin(); it != porTipo.cend(); ++it) {
        for (const PastaFonte &f : it.value()) {
            // Counted before the filter below, which lets only type E through.
            if (f.tipo == u"N")
                ++tipoN;
            const bool despesaGrupo3 = f.folha && f.tipo == u"E" && f.grupo == 3 && f.lado == u"D";
            if (!despesaGrupo3 || (f.classe != u"F" && f.classe != u"I"))
                continue;
            const std::string nome = QStringLiteral("pasta %1").arg(f.cod).toStdString();
            if (f.subf.startsWith(u"36")) {
                EXPECT_FALSE(f.exib.isEmpty()) << nome;
            }
            // Sub-functions without an entry in the list are not restricted here.
            if (f.classe == u"F" && liquidos.contains(f.subf)) {
                EXPECT_TRUE(liquidos.value(f.subf).contains(f.exib)) << nome << ": " << f.exib.toStdString();
            }
            if (f.subf != u"365")
                continue;
            ++infantis;
            // Day care or pre-school in every order-number range that splits them.
            const bool creche = f.classe == u"F" ? entre(f.ordem, 127, 143)
                                                 : entre(f.ordem, 66, 82) || entre(f.ordem, 127, 143);
            // Numbers 83 and 144 lie between the day-care and pre-school ranges and belong to
            // neither, so a folder moved there fails under both names.
            const bool preEscola = f.classe == u"F" ? entre(f.ordem, 145, 161)
                                                    : entre(f.ordem, 84, 100) || entre(f.ordem, 145, 161);
            // The abbreviation decides which range applies, so renaming a folder without moving
            // it, or the reverse, is caught here.
            if (f.abrv == u"Creche") {
                EXPECT_TRUE(creche) << nome << " ordem " << f.ordem;
            } else if (f.abrv == QString::fromUtf8("Pré-Escola")) {
                EXPECT_TRUE(preEscola) << nome << " ordem " << f.ordem;
            } else {
                ADD_FAILURE() << nome << ": neither day care nor pre-school";
            }
        }
    }
    EXPECT_EQ(tipoN, 1);
    // The total over all administration kinds. Adding or removing an early-childhood folder in the
    // source means changing this number too.
    EXPECT_EQ(infantis, 8);

    // Display codes have eleven characters: a shorter item code would match
    // where the formulas' ten-character codes never match a real store.
    const Tabela &itens = T(QStringLiteral("ME_Pasta_Item"));
    const int cExib = itens.Coluna(QStringLiteral("COD_EXIB")), cPasta = itens.Coluna(QStringLiteral("COD_PAST"));
    QSet<int> despesa;
    // Collects the expense folders whose items are checked: entry folders of group 3 and
    // consolidated ones, here without regard to class or leaf state.
    for (const auto &lista : porTipo)
        for (const PastaFonte &f : lista)
            if (f.lado == u"D" && ((f.tipo == u"E" && f.grupo == 3) || f.tipo == u"C"))
                despesa << f.cod;
    for (const QStringList &l : itens.linhas)
        if (despesa.contains(l[cPasta].toInt())) {
            // Tests the full stored code, not the 11-character cut that ItensPorPasta makes, so
            // longer codes pass.
            EXPECT_GE(l[cExib].size(), 11) << "pasta " << l[cPasta].toStdString() << ": " << l[cExib].toStdString();
        }
}
