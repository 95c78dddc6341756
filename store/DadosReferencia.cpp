/*
 * Answers queries on reference tables, loading each table on first use and keeping its rows in
 * memory. A query gets its rows through TDados::Linhas, which calls LeTabela when nothing is
 * cached; entity queries then use a hash on state and municipality, and budget values a second
 * hash on a text key. The Define methods put rows in the cache directly, and Esquece empties it so
 * that the next query loads again. Even const queries fill these caches, so threads sharing one
 * object need a lock around it.
 */
#include "store/DadosReferencia.h"

#include "table/TabelaDados.h"

#include <QMultiHash>
#include <array>

using TTabelaReferencia = TDadosReferencia::TTabelaReferencia;

namespace {

// Equals the number of tables only while the enumeration starts at zero, has no gaps and ends with
// DespesaOrcada. An enumerator added after that one would index past the array in Descricao.
constexpr int NumTabelas = int(TTabelaReferencia::DespesaOrcada) + 1;

// Package, per-state flag and order of each table.
struct TDescricao {
    // Start of the package name, and also the name given to the TTabela the rows are read into.
    const char *Prefixo;
    // When true, the state's abbreviation follows the prefix in the package name, and rows are
    // cached separately for each state.
    bool PorUF;
    // Handed to SetIndexFieldNames before the read. The cached rows keep the order in which they
    // were read, which decides the row that counts as first among duplicates.
    const char *Ordem;
};

// The enumerator's value is used directly as the position in the array, so the entries must stand
// in the order of the enumeration. Too few entries would still compile and leave null pointers at
// the end.
const TDescricao &Descricao(TTabelaReferencia t)
{
    static const std::array<TDescricao, NumTabelas> d = {{
        {"UF", false, "NOM_UF"},
        {"Municipio", true, "NOM_MUNI"},
        {"Parametro", false, ""},
        {"Periodo", false, ""},
        {"ME_Indicador", false, ""},
        {"ME_Avisos_Sistema", false, ""},
        {"Dados_Municipio", false, ""},
        {"ME_Recibo", false, ""},
        {"Repasses_Brux", false, ""},
        {"Royalties_Petroleo", false, ""},
        {"Inativos", false, ""},
        {"Matricula_Nivel", false, ""},
        {"ME_Criticas_Inibidas", false, ""},
        {"ME_Desbloqueio_Linhas", false, ""},
        {"ME_Filtros_Matriz_Saldos", false, ""},
        {"ME_Contas_Vinculadas_Orvak_STN", false, ""},
        {"ME_Parametro_Senha", false, ""},
        {"ME_Tipo_Categoria_Profissional", false, "TIP_CATE"},
        {"ME_Categoria_Profissional", false, "NOM_CATE"},
        {"ME_Situacao_Profissional", false, "CO_SITUACAO_PROFISSIONAL"},
        {"ME_Escolas_Censo_", true, "COD_ESCOLA"},
        {"RO_Municipio", true, ""},
        {"DO_Municipio", true, ""},
    }};
    return d[std::size_t(t)];
}

// Field readers of the current row.
int I(TTabela &t, const char *campo) { return int(t.FieldByName(QString::fromLatin1(campo)).AsInteger()); }
QString S(TTabela &t, const char *campo) { return t.FieldByName(QString::fromLatin1(campo)).AsString(); }
TMoeda M(TTabela &t, const char *campo) { return t.FieldByName(QString::fromLatin1(campo)).AsMoney(); }
QDateTime D(TTabela &t, const char *campo) { return t.FieldByName(QString::fromLatin1(campo)).AsDateTime(); }
// Returns nullopt for a null field and so keeps it apart from a stored 0; the notices use it for
// CO_UF and CO_MUNI.
std::optional<int> IN(TTabela &t, const char *campo)
{
    const TCampo c = t.FieldByName(QString::fromLatin1(campo));
    return c.IsNull() ? std::nullopt : std::optional<int>(int(c.AsInteger()));
}

// One overload of Le exists for each row type, and TDados::Linhas picks it by the type of its row.
// The braces fill the struct by position, so the values must follow the order in which its members
// are declared; two swapped integers would compile and end up in each other's place.
void Le(TTabela &t, TLinhaUF &l) { l = {I(t, "COD_UF"), S(t, "SIG_UF"), S(t, "NOM_UF")}; }
void Le(TTabela &t, TLinhaMunicipio &l)
{
    l = {I(t, "COD_UF"), I(t, "COD_MUNI"), S(t, "NOM_MUNI"), M(t, "VALOR_FUNDEB_5"),
         M(t, "VALOR_SALDO_EXERC_ANTERIOR"), M(t, "VALOR_SALDO_EXERC_ANT_FUNDEB"),
         M(t, "VALOR_SALDO_EXERC_ANT_PROPRIO"), M(t, "VALOR_INDICADOR_1_4"), M(t, "VALOR_1651"),
         M(t, "VALOR_165"), M(t, "VALOR_166")};
}
void Le(TTabela &t, TLinhaParametro &l)
{
    l = {I(t, "NUM_ANO"), I(t, "NUM_PERI"), S(t, "IDN_TIPO"), S(t, "NUM_VERS_META"), S(t, "VERSAO"),
         D(t, "DAT_VERS_META")};
}
void Le(TTabela &t, TLinhaPeriodo &l)
{
    l = {I(t, "NUM_PERI"), I(t, "NUM_ANO"), S(t, "TIP_PERI"), S(t, "DES_PERI"), S(t, "IDN_ULTI_PERI_ANO")};
}
void Le(TTabela &t, TLinhaIndicador &l)
{
    l = {I(t, "COD_INDI"), I(t, "COD_GRUP"), S(t, "NOM_INDI"), S(t, "IDN_TIPO_VALR"), I(t, "COD_GRUP_INDI"),
         S(t, "COD_EXIB")};
}
void Le(TTabela &t, TLinhaAviso &l)
{
    // The state and municipality may be null here, and IN carries that through to the row.
    l = {I(t, "CO_AVISO"), S(t, "DS_AVISO"), S(t, "DS_AVISO_OBSER"), IN(t, "CO_UF"), IN(t, "CO_MUNI"),
         S(t, "DS_LINK_AVISO"), D(t, "DT_PERI_INI"), D(t, "DT_PERI_FIM")};
}
void Le(TTabela &t, TLinhaDadosMunicipio &l)
{
    // The figures after the two codes are read as money, NUM_POPU included, although other NUM_
    // fields in these tables are read as integers.
    l = {I(t, "COD_UF"), I(t, "COD_MUNI"), M(t, "NUM_POPU"), M(t, "NUM_FPM"), M(t, "NUM_ITR"), M(t, "NUM_LC"),
         M(t, "NUM_FUNDEF"), M(t, "NUM_CP_FUNDEF"), M(t, "NUM_ICMS"), M(t, "NUM_CIDE"), M(t, "NUM_IPI_EXPO")};
}
void Le(TTabela &t, TLinhaRecibo &l) { l = {I(t, "COD_UF"), I(t, "COD_MUNI"), I(t, "NUM_RECI")}; }
void Le(TTabela &t, TLinhaRepasse &l) { l = {I(t, "COD_UF"), I(t, "COD_MUNI"), S(t, "NOM_PROG"), M(t, "VAL_PAGO")}; }
void Le(TTabela &t, TLinhaRoyalties &l) { l = {I(t, "COD_UF"), I(t, "COD_MUNI"), M(t, "VAL_RECE")}; }
void Le(TTabela &t, TLinhaInativos &l)
{
    l = {I(t, "COD_UF"), I(t, "COD_MUNI"), M(t, "VALOR_ANO_PERI_1"), M(t, "VALOR_ANO_PERI_2"),
         M(t, "VALOR_ANO_PERI_3")};
}
// Assigns member by member, so it does not depend on the order of declaration. The enrolment
// counts sit in a nested struct that Matriculas can return without the codes; a count added to
// that struct must be read here too.
void Le(TTabela &t, TLinhaMatricula &l)
{
    l.Cod_UF = I(t, "COD_UF");
    l.Cod_Muni = I(t, "COD_MUNI");
    TMatriculasNivel &m = l.Matriculas;
    m.Num_Matr_361 = I(t, "NUM_MATR_361");
    m.Num_Matr_362 = I(t, "NUM_MATR_362");
    m.Num_Matr_363 = I(t, "NUM_MATR_363");
    m.Num_Matr_364 = I(t, "NUM_MATR_364");
    m.Num_Matr_365 = I(t, "NUM_MATR_365");
    m.Num_Matr_365_1 = I(t, "NUM_MATR_365_1");
    m.Num_Matr_365_2 = I(t, "NUM_MATR_365_2");
    m.Num_Matr_366 = I(t, "NUM_MATR_366");
    m.Num_Matr_367 = I(t, "NUM_MATR_367");
}
void Le(TTabela &t, TLinhaCriticaInibidaRef &l)
{
    l = {I(t, "NUM_ANO"), I(t, "NUM_PERI"), I(t, "COD_UF"), I(t, "COD_MUNI"), I(t, "NUM_CRIT"), I(t, "NUM_COND")};
}
void Le(TTabela &t, TLinhaDesbloqueioLinha &l)
{
    l = {I(t, "NUM_ANO"), I(t, "NUM_PERI"), I(t, "COD_UF"), I(t, "COD_MUNI"), I(t, "COD_PAST"), I(t, "COD_ITEM"),
         I(t, "NUM_ORDE"), I(t, "NUM_NIVE"), I(t, "COD_ITEM_PAI"), S(t, "COD_EXIB"), M(t, "VL_ITEM")};
}
void Le(TTabela &t, TLinhaFiltroMatriz &l)
{
    l = {I(t, "NUM_ANO"), I(t, "NUM_PERI"), S(t, "CO_TIPO_INFORMACAO"), S(t, "CO_INFORMACAO"),
         I(t, "NU_INFORMACAO")};
}
void Le(TTabela &t, TLinhaContaVinculada &l)
{
    l = {I(t, "NUM_ANO"), I(t, "NUM_PERI"), S(t, "CO_CONTA_STN"), I(t, "COD_ITEM"), S(t, "COD_EXIB")};
}
// This table is reduced to a single text field, so its row type is QString itself instead of a
// struct.
void Le(TTabela &t, QString &l) { l = S(t, "DS_SENHA_HOMOLOG"); }
void Le(TTabela &t, TLinhaTipoCategoria &l) { l = {I(t, "TIP_CATE"), S(t, "NOM_TIP_CATE")}; }
void Le(TTabela &t, TLinhaCategoria &l) { l = {I(t, "COD_CATE"), I(t, "TIP_CATE"), S(t, "NOM_CATE")}; }
void Le(TTabela &t, TLinhaSituacao &l) { l = {I(t, "CO_SITUACAO_PROFISSIONAL"), S(t, "DS_SITUACAO_PROFISSIONAL")}; }
void Le(TTabela &t, TLinhaEscola &l)
{
    // The census tables keep the state and municipality codes as texts.
    l = {I(t, "COD_UF"), I(t, "COD_MUNI"), I(t, "COD_ESCOLA"), S(t, "NOM_ESCOLA"), S(t, "COD_ENTIDADE")};
}

// The two budget tables share the members of TLinhaOrcamento but use different field names. These
// empty types exist so that overloading can tell the two readers apart: income takes its code from
// COD_EXIB and its value from VAL_DECL, expenses take them from COD_SUBF and VALOR.
struct TLinhaReceita : TLinhaOrcamento {};
struct TLinhaDespesa : TLinhaOrcamento {};
void Le(TTabela &t, TLinhaReceita &l)
{
    // The members belong to the base, so the braces are assigned through a reference to it.
    static_cast<TLinhaOrcamento &>(l) = {I(t, "NUM_ANO"), I(t, "NUM_PERI"), I(t, "COD_UF"), I(t, "COD_MUNI"),
                                         S(t, "COD_EXIB"), S(t, "IDN_CLAS"), M(t, "VAL_DECL")};
}
void Le(TTabela &t, TLinhaDespesa &l)
{
    static_cast<TLinhaOrcamento &>(l) = {I(t, "NUM_ANO"), I(t, "NUM_PERI"), I(t, "COD_UF"), I(t, "COD_MUNI"),
                                         S(t, "COD_SUBF"), S(t, "IDN_CLAS"), M(t, "VALOR")};
}

// Packs both codes into one number, state in the upper 32 bits: state 12 and municipality 34 give
// 12 * 4294967296 + 34 = 51539607586. The cast to quint32 stops a negative municipality code from
// spreading its sign bits over the state.
qint64 ChaveEnte(int uf, int muni) { return (qint64(uf) << 32) | quint32(muni); }

// The rows of one table, by state for the per-state ones ("" otherwise),
// with an index by entity built on first use.
template <class T>
struct TConjunto {
    // A key that is present with an empty vector means the table was already asked for and gave no
    // rows; that is different from an absent key, which triggers a read.
    QHash<QString, std::vector<T>> Linhas;
    // Holds positions in the vector stored under the same key in Linhas, so an index is valid for
    // that one vector alone.
    QHash<QString, QMultiHash<qint64, int>> PorEnte;

    // Replaces the rows of one state and drops their index. An index kept from a longer vector
    // could hold position 5 where the new rows end at 2. Both the loader and the Define methods of
    // the class come through here.
    void Define(const QString &uf, std::vector<T> linhas)
    {
        Linhas.insert(uf, std::move(linhas));
        PorEnte.remove(uf);
    }
    // Drops the rows and indexes of every state, so each is loaded again when next asked for.
    void Limpa()
    {
        Linhas.clear();
        PorEnte.clear();
    }
};

// Rows of the entity, in table order.
template <class T>
std::vector<const T *> DoEnte(TConjunto<T> &c, const QString &uf, const std::vector<T> &linhas, int codUF,
                              int codMuni)
{
    // The rows passed in must be the ones c holds under uf, because the index is built from them
    // once and then reused for later calls.
    auto it = c.PorEnte.find(uf);
    if (it == c.PorEnte.end()) {
        QMultiHash<qint64, int> h;
        h.reserve(qsizetype(linhas.size()));
        // If an entity has rows 0, 3 and 5, they are inserted as 5, 3, 0 and come back as 0, 3, 5.
        for (int i = int(linhas.size()) - 1; i >= 0; --i)
            h.insert(ChaveEnte(linhas[i].Cod_UF, linhas[i].Cod_Muni), i);
        it = c.PorEnte.insert(uf, std::move(h));
    }
    std::vector<const T *> saida;
    // The iterator runs on into other keys after the last match, so the key is checked at each
    // step.
    for (auto r = it->constFind(ChaveEnte(codUF, codMuni)); r != it->cend() && r.key() == ChaveEnte(codUF, codMuni); ++r)
        saida.push_back(&linhas[r.value()]);
    // QMultiHash gives the last inserted first: inserted backwards, so in table order.
    return saida;
}

// Copies the entity's first row in table order and ignores further ones; nullopt means that the
// entity has no row. The copy stays valid after the cache changes.
template <class T>
std::optional<T> PrimeiroDoEnte(TConjunto<T> &c, const QString &uf, const std::vector<T> &linhas, int codUF,
                                int codMuni)
{
    const auto v = DoEnte(c, uf, linhas, codUF, codMuni);
    if (v.empty())
        return std::nullopt;
    return *v.front();
}

}  // namespace

// Holds the cache of one TDadosReferencia. Because it is reached through a pointer, the const
// queries can still fill it.
struct TDadosReferencia::TDados {
    TConjunto<TLinhaUF> UF;
    TConjunto<TLinhaMunicipio> Municipios;
    TConjunto<TLinhaParametro> Parametro;
    TConjunto<TLinhaPeriodo> Periodo;
    TConjunto<TLinhaIndicador> Indicador;
    TConjunto<TLinhaAviso> Avisos;
    TConjunto<TLinhaDadosMunicipio> DadosMunicipio;
    TConjunto<TLinhaRecibo> Recibo;
    TConjunto<TLinhaRepasse> Repasses;
    TConjunto<TLinhaRoyalties> Royalties;
    TConjunto<TLinhaInativos> Inativos;
    TConjunto<TLinhaMatricula> Matriculas;
    TConjunto<TLinhaCriticaInibidaRef> CriticasInibidas;
    TConjunto<TLinhaDesbloqueioLinha> Desbloqueio;
    TConjunto<TLinhaFiltroMatriz> FiltrosMatriz;
    TConjunto<TLinhaContaVinculada> ContasVinculadas;
    TConjunto<QString> ParametroSenha;
    TConjunto<TLinhaTipoCategoria> TiposCategoria;
    TConjunto<TLinhaCategoria> Categorias;
    TConjunto<TLinhaSituacao> Situacoes;
    TConjunto<TLinhaEscola> Escolas;
    TConjunto<TLinhaReceita> ReceitaOrcada;
    TConjunto<TLinhaDespesa> DespesaOrcada;
    // Budget lines by entity, code and class.
    QHash<QString, QHash<QString, TMoeda>> IndiceReceita, IndiceDespesa;

    // Returns the cached rows of one table, reading them first if needed. The reference points
    // into the hash, so it may dangle once rows for another state are added to the same table, or
    // the table is cleared; the public queries therefore hand out copies. National tables use the
    // default empty key.
    template <class T>
    const std::vector<T> &Linhas(const TDadosReferencia &dono, TConjunto<T> &c, TTabelaReferencia tabela,
                                 const QString &uf = {})
    {
        // An empty vector counts as a hit too, so a table without rows is not read again.
        if (auto it = c.Linhas.constFind(uf); it != c.Linhas.cend())
            return *it;
        std::vector<T> linhas;
        const TDescricao &d = Descricao(tabela);
        TTabela t(QString::fromLatin1(d.Prefixo));
        t.SetReadOnly(true);
        // The order is set before the loop below, which copies the rows as the cursor visits them.
        t.SetIndexFieldNames(QString::fromLatin1(d.Ordem));
        // If the read fails, the empty vector is still stored underneath. A package that turns up
        // later is noticed only after Esquece, or replaced by rows from a Define method.
        if (dono.LeTabela(TDadosReferencia::Pacote(tabela, uf), t)) {
            linhas.reserve(std::size_t(t.RecordCount()));
            for (t.First(); !t.Eof(); t.Next()) {
                T l;
                Le(t, l);
                linhas.push_back(std::move(l));
            }
        }
        c.Define(uf, std::move(linhas));
        // The local vector has been moved away, so the reference must come from the hash.
        return c.Linhas[uf];
    }
};

TDadosReferencia::TDadosReferencia() : FDados(std::make_unique<TDados>()) {}

// Defaulted here because unique_ptr needs the complete TDados to delete it, and the type is
// completed in this file.
TDadosReferencia::~TDadosReferencia() = default;

// Ignores both arguments and reports that nothing was read. With this implementation a table has
// rows only if a Define method supplied them.
bool TDadosReferencia::LeTabela(const QString &, TTabela &) const { return false; }

// For a per-state table the abbreviation goes between prefix and extension: the municipalities of
// "AC" are in "MunicipioAC.cml". For a national table sigUF is ignored, so the state table is
// "UF.cml" whatever is passed.
QString TDadosReferencia::Pacote(TTabelaReferencia tabela, const QString &sigUF)
{
    const TDescricao &d = Descricao(tabela);
    return QString::fromLatin1(d.Prefixo) + (d.PorUF ? sigUF : QString()) + QStringLiteral(".cml");
}

// ---- states and municipalities ----

std::vector<TLinhaUF> TDadosReferencia::UFs() const
{
    return FDados->Linhas(*this, FDados->UF, TTabelaReferencia::UF);
}

// Scans the state table by code. Municipios and Municipio depend on it to turn a state code into
// the abbreviation that names their package.
std::optional<TLinhaUF> TDadosReferencia::UF(int codUF) const
{
    for (const TLinhaUF &l : FDados->Linhas(*this, FDados->UF, TTabelaReferencia::UF))
        if (l.Cod_UF == codUF)
            return l;
    return std::nullopt;
}

// The comparison is exact, so "ac" does not find "AC".
std::optional<TLinhaUF> TDadosReferencia::UF(const QString &sigUF) const
{
    for (const TLinhaUF &l : FDados->Linhas(*this, FDados->UF, TTabelaReferencia::UF))
        if (l.Sig_UF == sigUF)
            return l;
    return std::nullopt;
}

// An unknown state code gives an empty list without trying any package, since there is no
// abbreviation to build its name from.
std::vector<TLinhaMunicipio> TDadosReferencia::Municipios(int codUF) const
{
    const auto uf = UF(codUF);
    if (!uf)
        return {};
    return FDados->Linhas(*this, FDados->Municipios, TTabelaReferencia::Municipios, uf->Sig_UF);
}

std::optional<TLinhaMunicipio> TDadosReferencia::Municipio(int codUF, int codMuni) const
{
    const auto uf = UF(codUF);
    if (!uf)
        return std::nullopt;
    const auto &linhas = FDados->Linhas(*this, FDados->Municipios, TTabelaReferencia::Municipios, uf->Sig_UF);
    // The abbreviation chooses the cached rows and the two codes choose the row among them.
    return PrimeiroDoEnte(FDados->Municipios, uf->Sig_UF, linhas, codUF, codMuni);
}

// ---- parameters, periods, indicators, notices ----

std::optional<TLinhaParametro> TDadosReferencia::Parametro() const
{
    const auto &linhas = FDados->Linhas(*this, FDados->Parametro, TTabelaReferencia::Parametro);
    if (linhas.empty())
        return std::nullopt;
    // Just the first row counts; further rows are ignored.
    return linhas.front();
}

std::vector<TLinhaPeriodo> TDadosReferencia::Periodos() const
{
    return FDados->Linhas(*this, FDados->Periodo, TTabelaReferencia::Periodo);
}

std::vector<TLinhaIndicador> TDadosReferencia::Indicadores() const
{
    return FDados->Linhas(*this, FDados->Indicador, TTabelaReferencia::Indicador);
}

// The argument is compared with the text in Ds_Aviso, not with the number read from CO_AVISO.
// State, municipality and validity dates are not looked at here, so the caller has to apply them.
std::vector<TLinhaAviso> TDadosReferencia::Avisos(const QString &codAviso) const
{
    std::vector<TLinhaAviso> saida;
    for (const TLinhaAviso &l : FDados->Linhas(*this, FDados->Avisos, TTabelaReferencia::Avisos))
        if (l.Ds_Aviso == codAviso)
            saida.push_back(l);
    return saida;
}

QString TDadosReferencia::SenhaHomolog() const
{
    const auto &linhas = FDados->Linhas(*this, FDados->ParametroSenha, TTabelaReferencia::ParametroSenha);
    // Without a row the result is a null QString, which the caller sees as an empty text.
    return linhas.empty() ? QString() : linhas.front();
}

// ---- the entity's reference figures ----

std::optional<TLinhaDadosMunicipio> TDadosReferencia::DadosMunicipio(int codUF, int codMuni) const
{
    const auto &linhas = FDados->Linhas(*this, FDados->DadosMunicipio, TTabelaReferencia::DadosMunicipio);
    // The empty state key must match the default key Linhas used for the rows, as the index is
    // stored under it.
    return PrimeiroDoEnte(FDados->DadosMunicipio, {}, linhas, codUF, codMuni);
}

std::optional<int> TDadosReferencia::ReciboAnterior(int codUF, int codMuni) const
{
    const auto &linhas = FDados->Linhas(*this, FDados->Recibo, TTabelaReferencia::Recibo);
    const auto l = PrimeiroDoEnte(FDados->Recibo, {}, linhas, codUF, codMuni);
    // nullopt says that no receipt is recorded for the entity, which a plain 0 could not express.
    return l ? std::optional<int>(l->Num_Reci) : std::nullopt;
}

std::vector<TLinhaRepasse> TDadosReferencia::Repasses(int codUF, int codMuni) const
{
    const auto &linhas = FDados->Linhas(*this, FDados->Repasses, TTabelaReferencia::Repasses);
    std::vector<TLinhaRepasse> saida;
    // DoEnte returns pointers into the cache, so the rows are copied before they leave the class.
    for (const TLinhaRepasse *l : DoEnte(FDados->Repasses, {}, linhas, codUF, codMuni))
        saida.push_back(*l);
    return saida;
}

// Returns the first payment whose programme name matches, ignoring case. Several rows of one
// programme are not added up, and a programme without a row gives a default TMoeda, so the caller
// cannot tell it from a payment of that value.
TMoeda TDadosReferencia::Repasse(int codUF, int codMuni, const QString &programa) const
{
    const auto &linhas = FDados->Linhas(*this, FDados->Repasses, TTabelaReferencia::Repasses);
    for (const TLinhaRepasse *l : DoEnte(FDados->Repasses, {}, linhas, codUF, codMuni))
        if (l->Nom_Prog.compare(programa, Qt::CaseInsensitive) == 0)
            return l->Val_Pago;
    return {};
}

TRepassesBrux TDadosReferencia::RepassesBrux(int codUF, int codMuni) const
{
    TRepassesBrux r;
    // Each call searches the entity's rows again, but table and index are built at most once. The
    // texts below must match NOM_PROG in everything but case, accents and spaces included; a
    // mismatch raises no error and just yields the default value.
    auto pago = [&](const QString &programa) { return Repasse(codUF, codMuni, programa); };
    r.Val_KELM = pago(QStringLiteral("KELM"));
    r.Val_TRUV = pago(QStringLiteral("TRUV"));
    r.Val_GRAVI = pago(QStringLiteral("GRAVI"));
    r.Val_QIX = pago(QStringLiteral("QIX"));
    r.Val_Prog_Lumeria = pago(QStringLiteral("Lumeria"));
    r.Val_Cota_Ferrana = pago(QStringLiteral("Ferrana"));
    r.Val_Form_Prof_Dravel = pago(QStringLiteral("Formação Profissionais - Dravel Urbano e Campo"));
    r.Val_Esco_Qual_Dravel = pago(QStringLiteral("Escolaridade e Qualificação - Dravel Urbano e Campo"));
    r.Val_NOVITA = pago(QStringLiteral("NOVITA"));
    r.Val_Outr_Prog = pago(QStringLiteral("Outros"));
    r.Val_Sendora = pago(QStringLiteral("Sendora"));
    return r;
}

std::optional<TMoeda> TDadosReferencia::RoyaltiesPetroleo(int codUF, int codMuni) const
{
    const auto &linhas = FDados->Linhas(*this, FDados->Royalties, TTabelaReferencia::Royalties);
    const auto l = PrimeiroDoEnte(FDados->Royalties, {}, linhas, codUF, codMuni);
    // Keeps an entity that has no row apart from one whose recorded value is zero.
    return l ? std::optional<TMoeda>(l->Val_Rece) : std::nullopt;
}

std::optional<TLinhaInativos> TDadosReferencia::DespesasInativos(int codUF, int codMuni) const
{
    const auto &linhas = FDados->Linhas(*this, FDados->Inativos, TTabelaReferencia::Inativos);
    return PrimeiroDoEnte(FDados->Inativos, {}, linhas, codUF, codMuni);
}

std::optional<TMatriculasNivel> TDadosReferencia::Matriculas(int codUF, int codMuni) const
{
    const auto &linhas = FDados->Linhas(*this, FDados->Matriculas, TTabelaReferencia::Matriculas);
    const auto l = PrimeiroDoEnte(FDados->Matriculas, {}, linhas, codUF, codMuni);
    // Drops the entity codes, which the caller already has, and passes on the counts alone.
    return l ? std::optional<TMatriculasNivel>(l->Matriculas) : std::nullopt;
}

// ---- suppressed rules and unlocked lines ----

std::vector<TLinhaCriticaInibidaRef> TDadosReferencia::CriticasInibidas(int ano, int periodo, int codMuni) const
{
    std::vector<TLinhaCriticaInibidaRef> saida;
    for (const auto &l : FDados->Linhas(*this, FDados->CriticasInibidas, TTabelaReferencia::CriticasInibidas)) {
        // The state code takes no part in the match, so codMuni must identify the municipality by
        // itself.
        if (l.Num_Ano != ano || l.Num_Peri != periodo || l.Cod_Muni != codMuni)
            continue;
        // Rows that repeat a pair of rule and condition are kept once, at their first place: (10,
        // 1), (10, 1), (10, 2) gives (10, 1), (10, 2). The search runs over the results so far,
        // which suits short lists.
        const bool repetida = std::any_of(saida.begin(), saida.end(), [&](const TLinhaCriticaInibidaRef &o) {
            return o.Num_Crit == l.Num_Crit && o.Num_Cond == l.Num_Cond;
        });
        if (!repetida)
            saida.push_back(l);
    }
    return saida;
}

// Applies the same match as CriticasInibidas, plus the rule and condition. It stops at the first
// hit, so repeated rows need no handling.
bool TDadosReferencia::CriticaInibida(int ano, int periodo, int codMuni, int numCrit, int numCond) const
{
    for (const auto &l : FDados->Linhas(*this, FDados->CriticasInibidas, TTabelaReferencia::CriticasInibidas))
        if (l.Num_Ano == ano && l.Num_Peri == periodo && l.Cod_Muni == codMuni && l.Num_Crit == numCrit
            && l.Num_Cond == numCond)
            return true;
    return false;
}

// There is no period argument: rows of any period in the year are returned, with Num_Peri left in
// each for the caller to check.
std::vector<TLinhaDesbloqueioLinha> TDadosReferencia::DesbloqueiosLinha(int ano, int codMuni) const
{
    std::vector<TLinhaDesbloqueioLinha> saida;
    for (const auto &l : FDados->Linhas(*this, FDados->Desbloqueio, TTabelaReferencia::Desbloqueio))
        if (l.Num_Ano == ano && l.Cod_Muni == codMuni)
            saida.push_back(l);
    return saida;
}

// If the same line is unlocked in several periods of the year, the first row in table order wins.
std::optional<TLinhaDesbloqueioLinha> TDadosReferencia::DesbloqueioLinha(int ano, int codMuni,
                                                                         const QString &codExib) const
{
    for (const auto &l : FDados->Linhas(*this, FDados->Desbloqueio, TTabelaReferencia::Desbloqueio))
        if (l.Num_Ano == ano && l.Cod_Muni == codMuni && l.Cod_Exib == codExib)
            return l;
    return std::nullopt;
}

// ---- ledger matrix ----

std::vector<TLinhaFiltroMatriz> TDadosReferencia::FiltrosMatriz() const
{
    // Returns the table whole; each row carries its year and period, and selecting by them is up
    // to the caller.
    return FDados->Linhas(*this, FDados->FiltrosMatriz, TTabelaReferencia::FiltrosMatriz);
}

std::vector<TLinhaContaVinculada> TDadosReferencia::ContasVinculadas() const
{
    return FDados->Linhas(*this, FDados->ContasVinculadas, TTabelaReferencia::ContasVinculadas);
}

// ---- staff pay ----

std::vector<TLinhaEscola> TDadosReferencia::Escolas(const QString &sigUF, int codUF, int codMuni) const
{
    // The abbreviation picks the package and the codes pick the rows inside it, so both must stand
    // for the same state.
    const auto &linhas = FDados->Linhas(*this, FDados->Escolas, TTabelaReferencia::Escolas, sigUF);
    std::vector<TLinhaEscola> saida;
    for (const TLinhaEscola *l : DoEnte(FDados->Escolas, sigUF, linhas, codUF, codMuni))
        saida.push_back(*l);
    return saida;
}

// Scans the whole state, because the index is built on the entity and a school code alone cannot
// use it.
std::optional<TLinhaEscola> TDadosReferencia::Escola(const QString &sigUF, int codEscola) const
{
    for (const TLinhaEscola &l : FDados->Linhas(*this, FDados->Escolas, TTabelaReferencia::Escolas, sigUF))
        if (l.Cod_Escola == codEscola)
            return l;
    return std::nullopt;
}

std::vector<TLinhaTipoCategoria> TDadosReferencia::TiposCategoria() const
{
    return FDados->Linhas(*this, FDados->TiposCategoria, TTabelaReferencia::TiposCategoria);
}

// Without an argument the whole table is returned; with one, just the categories of that type, in
// table order.
std::vector<TLinhaCategoria> TDadosReferencia::Categorias(std::optional<int> tipCate) const
{
    const auto &linhas = FDados->Linhas(*this, FDados->Categorias, TTabelaReferencia::Categorias);
    if (!tipCate)
        return linhas;
    std::vector<TLinhaCategoria> saida;
    for (const TLinhaCategoria &l : linhas)
        if (l.Tip_Cate == *tipCate)
            saida.push_back(l);
    return saida;
}

// A category is found by the pair of codes, so the same Cod_Cate under another type is not a
// match.
std::optional<TLinhaCategoria> TDadosReferencia::Categoria(int codCate, int tipCate) const
{
    for (const TLinhaCategoria &l : FDados->Linhas(*this, FDados->Categorias, TTabelaReferencia::Categorias))
        if (l.Cod_Cate == codCate && l.Tip_Cate == tipCate)
            return l;
    return std::nullopt;
}

std::vector<TLinhaSituacao> TDadosReferencia::Situacoes() const
{
    return FDados->Linhas(*this, FDados->Situacoes, TTabelaReferencia::Situacoes);
}

// ---- budget lines ----

namespace {

// Copies the rows as their base type. Nothing is lost in this, since TLinhaReceita and
// TLinhaDespesa add no members.
template <class T>
std::vector<TLinhaOrcamento> Orcamento(TConjunto<T> &c, const QString &uf, const std::vector<T> &linhas, int codUF,
                                       int codMuni)
{
    std::vector<TLinhaOrcamento> saida;
    for (const T *l : DoEnte(c, uf, linhas, codUF, codMuni))
        saida.push_back(*l);
    return saida;
}

// The bars keep neighbouring parts apart: state 1 with municipality 23 gives "1|23|", while 12
// with 3 gives "12|3|". Run together, both would start with "123". Lookup and index must build
// their keys here so that they agree.
QString ChaveOrcamento(int codUF, int codMuni, const QString &codigo, const QString &clas)
{
    return QString::number(codUF) + u'|' + QString::number(codMuni) + u'|' + codigo + u'|' + clas;
}

// The value of the first row with that entity, code and class.
template <class T>
TMoeda ValorOrcado(QHash<QString, QHash<QString, TMoeda>> &indices, const QString &uf, const std::vector<T> &linhas,
                   const QString &chave)
{
    auto it = indices.find(uf);
    // Builds the state's index on the first lookup. It lives outside TConjunto, so replacing or
    // clearing the rows does not drop it; the code that does so must.
    if (it == indices.end()) {
        QHash<QString, TMoeda> h;
        h.reserve(qsizetype(linhas.size()));
        for (const T &l : linhas) {
            const QString k = ChaveOrcamento(l.Cod_UF, l.Cod_Muni, l.Codigo, l.Idn_Clas);
            // QHash::insert would overwrite an earlier value, so the check makes the first of two
            // equal keys win.
            if (!h.contains(k))
                h.insert(k, l.Valor);
        }
        it = indices.insert(uf, std::move(h));
    }
    // A key without a row gives a default TMoeda, not an error.
    return it->value(chave);
}

}  // namespace

std::vector<TLinhaOrcamento> TDadosReferencia::ReceitasOrcadas(const QString &sigUF, int codUF, int codMuni) const
{
    const auto &linhas = FDados->Linhas(*this, FDados->ReceitaOrcada, TTabelaReferencia::ReceitaOrcada, sigUF);
    return Orcamento(FDados->ReceitaOrcada, sigUF, linhas, codUF, codMuni);
}

std::vector<TLinhaOrcamento> TDadosReferencia::DespesasOrcadas(const QString &sigUF, int codUF, int codMuni) const
{
    const auto &linhas = FDados->Linhas(*this, FDados->DespesaOrcada, TTabelaReferencia::DespesaOrcada, sigUF);
    return Orcamento(FDados->DespesaOrcada, sigUF, linhas, codUF, codMuni);
}

TMoeda TDadosReferencia::ReceitaOrcada(const QString &sigUF, int codUF, int codMuni, const QString &codExib,
                                       const QString &idnClas) const
{
    const auto &linhas = FDados->Linhas(*this, FDados->ReceitaOrcada, TTabelaReferencia::ReceitaOrcada, sigUF);
    // Codigo holds COD_EXIB for income rows, so that is the code to pass.
    return ValorOrcado(FDados->IndiceReceita, sigUF, linhas, ChaveOrcamento(codUF, codMuni, codExib, idnClas));
}

TMoeda TDadosReferencia::DespesaOrcada(const QString &sigUF, int codUF, int codMuni, const QString &codSubf,
                                       const QString &idnClas) const
{
    const auto &linhas = FDados->Linhas(*this, FDados->DespesaOrcada, TTabelaReferencia::DespesaOrcada, sigUF);
    // Codigo holds COD_SUBF for expense rows, which makes the subfunction part of the key.
    return ValorOrcado(FDados->IndiceDespesa, sigUF, linhas, ChaveOrcamento(codUF, codMuni, codSubf, idnClas));
}

// ---- rows given directly ----

namespace {
// Turns base rows into the derived type a budget cache stores. T must be named by the caller,
// while U is deduced; the contents are moved through the base part, since the derived types have
// nothing of their own to fill.
template <class T, class U>
std::vector<T> Como(std::vector<U> linhas)
{
    std::vector<T> saida;
    saida.reserve(linhas.size());
    for (U &l : linhas) {
        T t;
        static_cast<U &>(t) = std::move(l);
        saida.push_back(std::move(t));
    }
    return saida;
}
}  // namespace

// Stored under the empty key, the rows count as loaded and LeTabela is not asked for this table.
// An empty vector has the same effect and stands for a table without rows. The other national
// tables below work alike.
void TDadosReferencia::DefineUFs(std::vector<TLinhaUF> l) { FDados->UF.Define({}, std::move(l)); }
// Replaces one state only; others are still read when asked for. Municipios and Municipio reach
// these rows through the state table, so it must have a row with the same abbreviation.
void TDadosReferencia::DefineMunicipios(const QString &sigUF, std::vector<TLinhaMunicipio> l)
{
    FDados->Municipios.Define(sigUF, std::move(l));
}
void TDadosReferencia::DefineParametro(std::vector<TLinhaParametro> l) { FDados->Parametro.Define({}, std::move(l)); }
void TDadosReferencia::DefinePeriodos(std::vector<TLinhaPeriodo> l) { FDados->Periodo.Define({}, std::move(l)); }
void TDadosReferencia::DefineIndicadores(std::vector<TLinhaIndicador> l) { FDados->Indicador.Define({}, std::move(l)); }
void TDadosReferencia::DefineAvisos(std::vector<TLinhaAviso> l) { FDados->Avisos.Define({}, std::move(l)); }
void TDadosReferencia::DefineDadosMunicipio(std::vector<TLinhaDadosMunicipio> l)
{
    FDados->DadosMunicipio.Define({}, std::move(l));
}
void TDadosReferencia::DefineRecibos(std::vector<TLinhaRecibo> l) { FDados->Recibo.Define({}, std::move(l)); }
void TDadosReferencia::DefineRepasses(std::vector<TLinhaRepasse> l) { FDados->Repasses.Define({}, std::move(l)); }
void TDadosReferencia::DefineRoyalties(std::vector<TLinhaRoyalties> l) { FDados->Royalties.Define({}, std::move(l)); }
void TDadosReferencia::DefineInativos(std::vector<TLinhaInativos> l) { FDados->Inativos.Define({}, std::move(l)); }
void TDadosReferencia::DefineMatriculas(std::vector<TLinhaMatricula> l) { FDados->Matriculas.Define({}, std::move(l)); }
void TDadosReferencia::DefineCriticasInibidas(std::vector<TLinhaCriticaInibidaRef> l)
{
    FDados->CriticasInibidas.Define({}, std::move(l));
}
void TDadosReferencia::DefineDesbloqueios(std::vector<TLinhaDesbloqueioLinha> l)
{
    FDados->Desbloqueio.Define({}, std::move(l));
}
void TDadosReferencia::DefineFiltrosMatriz(std::vector<TLinhaFiltroMatriz> l)
{
    FDados->FiltrosMatriz.Define({}, std::move(l));
}
void TDadosReferencia::DefineContasVinculadas(std::vector<TLinhaContaVinculada> l)
{
    FDados->ContasVinculadas.Define({}, std::move(l));
}
// Wraps the text as a table with a single row, the one SenhaHomolog reads.
void TDadosReferencia::DefineSenhaHomolog(const QString &senha) { FDados->ParametroSenha.Define({}, {senha}); }
void TDadosReferencia::DefineTiposCategoria(std::vector<TLinhaTipoCategoria> l)
{
    FDados->TiposCategoria.Define({}, std::move(l));
}
void TDadosReferencia::DefineCategorias(std::vector<TLinhaCategoria> l) { FDados->Categorias.Define({}, std::move(l)); }
void TDadosReferencia::DefineSituacoes(std::vector<TLinhaSituacao> l) { FDados->Situacoes.Define({}, std::move(l)); }
// The abbreviation is the cache key as given, so queries must spell it the same way.
void TDadosReferencia::DefineEscolas(const QString &sigUF, std::vector<TLinhaEscola> l)
{
    FDados->Escolas.Define(sigUF, std::move(l));
}
void TDadosReferencia::DefineReceitasOrcadas(const QString &sigUF, std::vector<TLinhaOrcamento> l)
{
    FDados->ReceitaOrcada.Define(sigUF, Como<TLinhaReceita>(std::move(l)));
    // TConjunto::Define drops its own entity index but not this one. Left in place, it would keep
    // ReceitaOrcada answering with the old values.
    FDados->IndiceReceita.remove(sigUF);
}
void TDadosReferencia::DefineDespesasOrcadas(const QString &sigUF, std::vector<TLinhaOrcamento> l)
{
    FDados->DespesaOrcada.Define(sigUF, Como<TLinhaDespesa>(std::move(l)));
    // Needed for DespesaOrcada for the same reason as with the income index.
    FDados->IndiceDespesa.remove(sigUF);
}

// Discards the whole cache, rows set by the Define methods included; from then on the tables are
// read through LeTabela again.
void TDadosReferencia::Esquece() { FDados = std::make_unique<TDados>(); }

// Forgets one table for all its states and leaves the others cached: after clearing the state
// table, for instance, loaded municipalities remain. There is no default branch, so a table added
// to the enumeration needs its own case or the call does nothing for it.
void TDadosReferencia::Esquece(TTabelaReferencia tabela)
{
    TDados &d = *FDados;
    switch (tabela) {
    case TTabelaReferencia::UF: d.UF.Limpa(); break;
    case TTabelaReferencia::Municipios: d.Municipios.Limpa(); break;
    case TTabelaReferencia::Parametro: d.Parametro.Limpa(); break;
    case TTabelaReferencia::Periodo: d.Periodo.Limpa(); break;
    case TTabelaReferencia::Indicador: d.Indicador.Limpa(); break;
    case TTabelaReferencia::Avisos: d.Avisos.Limpa(); break;
    case TTabelaReferencia::DadosMunicipio: d.DadosMunicipio.Limpa(); break;
    case TTabelaReferencia::Recibo: d.Recibo.Limpa(); break;
    case TTabelaReferencia::Repasses: d.Repasses.Limpa(); break;
    case TTabelaReferencia::Royalties: d.Royalties.Limpa(); break;
    case TTabelaReferencia::Inativos: d.Inativos.Limpa(); break;
    case TTabelaReferencia::Matriculas: d.Matriculas.Limpa(); break;
    case TTabelaReferencia::CriticasInibidas: d.CriticasInibidas.Limpa(); break;
    case TTabelaReferencia::Desbloqueio: d.Desbloqueio.Limpa(); break;
    case TTabelaReferencia::FiltrosMatriz: d.FiltrosMatriz.Limpa(); break;
    case TTabelaReferencia::ContasVinculadas: d.ContasVinculadas.Limpa(); break;
    case TTabelaReferencia::ParametroSenha: d.ParametroSenha.Limpa(); break;
    case TTabelaReferencia::TiposCategoria: d.TiposCategoria.Limpa(); break;
    case TTabelaReferencia::Categorias: d.Categorias.Limpa(); break;
    case TTabelaReferencia::Situacoes: d.Situacoes.Limpa(); break;
    case TTabelaReferencia::Escolas: d.Escolas.Limpa(); break;
    // The value index is cleared for all states too, as Limpa has just dropped the rows of each.
    case TTabelaReferencia::ReceitaOrcada: d.ReceitaOrcada.Limpa(); d.IndiceReceita.clear(); break;
    case TTabelaReferencia::DespesaOrcada: d.DespesaOrcada.Limpa(); d.IndiceDespesa.clear(); break;
    }
}
