/*
 * Serves the store's reference tables through shared cursors, fills an entity's data from them,
 * and installs replacement tables. SetControleMetadados comes first, because binding a table goes
 * through Liga, which throws without a controller. The loaders then close, filter, open and walk
 * member tables, so a call can move or refilter a table that another caller is reading. LeTabela
 * feeds the inherited value-row queries through a table of their own. InstalaTabela swaps a
 * package in the store and undoes the swap when the new one does not open.
 */
#include "store/DataGeral.h"

#include "common/Excecoes.h"
#include "package/GravacaoArquivo.h"
#include "common/Log.h"
#include "store/Metadados.h"
#include "common/Sistema.h"
#include "common/Tipos.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>

namespace {

// An open table keeps the rows it has read, so a changed file or filter shows only after this. The
// filter already set on the table still applies.
void Reabre(TTabela &t)
{
    t.Close();
    t.Open();
}

// A text literal of a filter: single quotes, inner quotes doubled.
QString Literal(const QString &texto)
{
    // Doubling comes before the outer quotes are added, so those stay single: A'B becomes 'A''B',
    // and a quote inside the text cannot end the literal early.
    QString t = texto;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// A code typed or read from a file, used inside a filter: an integer only.
qint64 Inteiro(const QString &texto)
{
    // Outer blanks are accepted, so " 12 " gives 12. Empty text, "12a" and a number beyond 64 bits
    // all clear `ok` and throw, and the message quotes the text untrimmed.
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw EConversao(QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto));
    return n;
}

// Leaves filtering alone, so the methods that set a filter here also switch it on themselves.
void Prepara(TTabela &t, const QString &indice, const QStringList &campos)
{
    t.SetFileName({});
    t.SetIndexFieldNames(indice);
    t.SetRequiredFields(campos);
    t.SetReadOnly(true);
}

const QStringList CamposUF = {"COD_UF", "SIG_UF", "NOM_UF"};
// Required of cdsMunicipio whichever file it is bound to, the national one at first or a state's
// own one later, so both must carry the balance and indicator columns.
const QStringList CamposMunicipio = {"COD_MUNI", "COD_UF", "NOM_MUNI", "VALOR_FUNDEB_5", "VALOR_SALDO_EXERC_ANTERIOR",
                                     "VALOR_SALDO_EXERC_ANT_FUNDEB", "VALOR_SALDO_EXERC_ANT_PROPRIO",
                                     "VALOR_INDICADOR_1_4", "VALOR_1651", "VALOR_165", "VALOR_166"};
// The tables for choosing a person's municipality need only codes and name, so they ask for less
// than cdsMunicipio.
const QStringList CamposMunPessoa = {"COD_UF", "COD_MUNI", "NOM_MUNI"};
const QStringList CamposDesbloqueio = {"NUM_ANO", "NUM_PERI", "COD_UF", "COD_MUNI", "COD_PAST", "COD_ITEM",
                                       "NUM_ORDE", "NUM_NIVE", "COD_ITEM_PAI", "COD_EXIB", "VL_ITEM"};

}  // namespace

TdtmGeral::TdtmGeral()
{
    Prepara(cdsUF, QStringLiteral("NOM_UF"), CamposUF);
    Prepara(cdsAvisos, {}, {"CO_AVISO", "DS_AVISO", "DS_AVISO_OBSER", "CO_UF", "CO_MUNI", "DS_LINK_AVISO",
                            "DT_PERI_INI", "DT_PERI_FIM"});
    Prepara(cdsParametro, {}, {"NUM_ANO", "NUM_PERI", "IDN_TIPO", "NUM_VERS_META", "VERSAO", "DAT_VERS_META"});
    Prepara(cdsPeriodo, {}, {"NUM_PERI", "NUM_ANO", "TIP_PERI", "DES_PERI", "IDN_ULTI_PERI_ANO"});
    Prepara(cdsIndicador, {}, {"COD_INDI", "COD_GRUP", "NOM_INDI", "IDN_TIPO_VALR", "COD_GRUP_INDI", "COD_EXIB"});
    Prepara(cdsItem, {}, {"COD_ITEM", "COD_EXIB"});
    Prepara(cdsTipoCategoriaProfissional, QStringLiteral("TIP_CATE"), {"TIP_CATE", "NOM_TIP_CATE"});
    Prepara(cdsCategoriaProfissional, QStringLiteral("NOM_CATE"), {"COD_CATE", "TIP_CATE", "NOM_CATE"});
    Prepara(cdsSituacaoProfissional, QStringLiteral("CO_SITUACAO_PROFISSIONAL"),
            {"CO_SITUACAO_PROFISSIONAL", "DS_SITUACAO_PROFISSIONAL"});
    Prepara(cdsMunicipio, QStringLiteral("NOM_MUNI"), CamposMunicipio);
    Prepara(cdsDadosMunicipio, {}, {"COD_UF", "COD_MUNI", "NUM_POPU", "NUM_FPM", "NUM_ITR", "NUM_LC", "NUM_FUNDEF",
                                    "NUM_CP_FUNDEF", "NUM_ICMS", "NUM_CIDE", "NUM_IPI_EXPO"});
    Prepara(cdsMun_Declaracao_Recibo, {}, {"COD_UF", "COD_MUNI", "NUM_RECI"});
    Prepara(cdsRepasseBrux, {}, {"COD_UF", "COD_MUNI", "NOM_PROG", "VAL_PAGO"});
    Prepara(cdsRoyaltiesPetroleo, {}, {"COD_UF", "COD_MUNI", "VAL_RECE"});
    Prepara(cdsDespesasInativos, {}, {"COD_UF", "COD_MUNI", "VALOR_ANO_PERI_1", "VALOR_ANO_PERI_2", "VALOR_ANO_PERI_3"});
    Prepara(cdsMatriculas, {}, {"COD_UF", "COD_MUNI", "NUM_MATR_361", "NUM_MATR_362", "NUM_MATR_363", "NUM_MATR_364",
                                "NUM_MATR_365", "NUM_MATR_365_1", "NUM_MATR_365_2", "NUM_MATR_366", "NUM_MATR_367"});
    Prepara(cdsCriticasTeste, {}, {"VAL_MARG_ERRO", "NUM_CRIT", "NOM_CRIT", "IDN_TIPO", "NUM_ANO", "NUM_PERI",
                                   "NUM_COND", "VAL_REFE", "IDN_TIPO_COND", "DES_COLU", "DES_TEST", "DES_COND",
                                   "DES_MENS_ERRO"});
    // Four tables over the same columns, so each person's state list has its own cursor and moving
    // one leaves the others where they were.
    for (TTabela *t : {&cdsUFContador, &cdsUFGovernante, &cdsUFSecEducacao, &cdsUFSecFazenda})
        Prepara(*t, QStringLiteral("NOM_UF"), CamposUF);
    for (TTabela *t : {&cdsMunContador, &cdsMunGovernante, &cdsMunSecEducacao, &cdsMunSecFazenda})
        Prepara(*t, QStringLiteral("NOM_MUNI"), CamposMunPessoa);
    Prepara(cdsParametroSenha, {}, {"DS_SENHA_HOMOLOG"});
    Prepara(cdsDesbloquioLinha, {}, CamposDesbloqueio);
    Prepara(cdsFiltrosMatriz, {}, {"NUM_ANO", "NUM_PERI", "CO_TIPO_INFORMACAO", "CO_INFORMACAO", "NU_INFORMACAO"});
    Prepara(cdsContasVinculadas, {}, {"NUM_ANO", "NUM_PERI", "CO_CONTA_STN", "COD_ITEM", "COD_EXIB"});
    Prepara(cdsCriticasInibidas, {}, {"NUM_ANO", "NUM_PERI", "COD_UF", "COD_MUNI", "NUM_CRIT", "NUM_COND"});
    Prepara(cdsRO_Municipio, {}, {"NUM_ANO", "NUM_PERI", "COD_UF", "COD_MUNI", "COD_EXIB", "IDN_CLAS", "VAL_DECL"});
    Prepara(cdsDO_Municipio, {}, {"NUM_ANO", "NUM_PERI", "COD_UF", "COD_MUNI", "COD_SUBF", "IDN_CLAS", "VALOR"});
    Prepara(cdsEscolaCenso, QStringLiteral("COD_ESCOLA"), {"COD_UF", "NOM_ESCOLA", "COD_ENTIDADE", "COD_ESCOLA", "COD_MUNI"});
}

TdtmGeral::~TdtmGeral()
{
    for (TTabela *t : {&cdsUF, &cdsAvisos, &cdsParametro, &cdsPeriodo, &cdsIndicador, &cdsItem,
                       &cdsTipoCategoriaProfissional, &cdsCategoriaProfissional, &cdsSituacaoProfissional,
                       &cdsMunicipio, &cdsDadosMunicipio, &cdsMun_Declaracao_Recibo, &cdsRepasseBrux,
                       &cdsRoyaltiesPetroleo, &cdsDespesasInativos, &cdsMatriculas, &cdsCriticasTeste,
                       &cdsUFContador, &cdsUFGovernante, &cdsUFSecEducacao, &cdsUFSecFazenda, &cdsMunContador,
                       &cdsMunGovernante, &cdsMunSecEducacao, &cdsMunSecFazenda, &cdsParametroSenha,
                       &cdsDesbloquioLinha, &cdsFiltrosMatriz, &cdsContasVinculadas, &cdsCriticasInibidas,
                       &cdsRO_Municipio, &cdsDO_Municipio, &cdsEscolaCenso})
        t->Close();
}

// Turns an unset controller into a readable error instead of a null dereference. Liga, LeTabela
// and InstalaTabela all reach the controller through here.
TControleMetadados &TdtmGeral::Controle() const
{
    if (!FControleMetadados)
        throw EErro(QStringLiteral("O repositório de metadados não foi configurado."));
    return *FControleMetadados;
}

// Only the file name changes here; the caller still has to open or reopen the table. Errors from
// the controller pass through to the caller.
void TdtmGeral::Liga(TTabela &tabela, const QString &pacote)
{
    tabela.SetFileName(Controle().ObtemArquivoXML(pacote));
}

// Fills the table the base class hands in, so the value-row queries never move a member cursor. It
// has no false result: without a controller it throws, where the base class would treat the table
// as empty.
bool TdtmGeral::LeTabela(const QString &pacote, TTabela &destino) const
{
    destino.SetFileName(Controle().ObtemArquivoXML(pacote));
    destino.Open();
    return true;
}

// Binds the tables without opening them. With a null controller the held rows are dropped and the
// tables keep their file names, but the next Liga throws.
void TdtmGeral::SetControleMetadados(TControleMetadados *controle)
{
    FControleMetadados = controle;
    // Rows held from the former store must not answer for the new one, so they go even when the
    // controller is null.
    Esquece();
    if (!controle)
        return;
    // The tables of schools, budgeted revenue and budgeted expense are not here because their
    // package depends on the state, and cdsCriticasInibidas is bound by its loader. cdsMunicipio
    // starts on the national package and moves to a state's own one in FiltraMunicipio or
    // CodigoMunicipioExiste.
    const std::pair<TTabela *, const char *> tabelas[] = {
        {&cdsUF, "UF.cml"},
        {&cdsAvisos, "ME_Avisos_Sistema.cml"},
        {&cdsParametro, "Parametro.cml"},
        {&cdsPeriodo, "Periodo.cml"},
        {&cdsIndicador, "ME_Indicador.cml"},
        {&cdsItem, "ME_Item.cml"},
        {&cdsTipoCategoriaProfissional, "ME_Tipo_Categoria_Profissional.cml"},
        {&cdsCategoriaProfissional, "ME_Categoria_Profissional.cml"},
        {&cdsSituacaoProfissional, "ME_Situacao_Profissional.cml"},
        {&cdsMunicipio, "ME_Municipios.cml"},
        {&cdsDadosMunicipio, "Dados_Municipio.cml"},
        {&cdsMun_Declaracao_Recibo, "ME_Recibo.cml"},
        {&cdsRepasseBrux, "Repasses_Brux.cml"},
        {&cdsRoyaltiesPetroleo, "Royalties_Petroleo.cml"},
        {&cdsDespesasInativos, "Inativos.cml"},
        {&cdsMatriculas, "Matricula_Nivel.cml"},
        {&cdsCriticasTeste, "ME_Criticas_Teste.cml"},
        {&cdsUFContador, "ME_UF.cml"},
        {&cdsUFGovernante, "ME_UF.cml"},
        {&cdsUFSecEducacao, "ME_UF.cml"},
        {&cdsUFSecFazenda, "ME_UF.cml"},
        {&cdsMunContador, "ME_Municipios.cml"},
        {&cdsMunGovernante, "ME_Municipios.cml"},
        {&cdsMunSecEducacao, "ME_Municipios.cml"},
        {&cdsMunSecFazenda, "ME_Municipios.cml"},
        {&cdsParametroSenha, "ME_Parametro_Senha.cml"},
        {&cdsDesbloquioLinha, "ME_Desbloqueio_Linhas.cml"},
        {&cdsFiltrosMatriz, "ME_Filtros_Matriz_Saldos.cml"},
        {&cdsContasVinculadas, "ME_Contas_Vinculadas_Orvak_STN.cml"},
    };
    // A package that several tables read is extracted (and checked) once;
    // they are read-only and read the same file.
    QHash<QString, QString> extraidos;
    for (const auto &[tabela, pacote] : tabelas) {
        const QString nome = QString::fromLatin1(pacote);
        // For example, ME_Municipios.cml is extracted for cdsMunicipio, and the four person tables
        // that name it later take that same path from the hash.
        if (const auto it = extraidos.constFind(nome); it != extraidos.cend()) {
            tabela->SetFileName(*it);
            continue;
        }
        Liga(*tabela, nome);
        // Recorded only after Liga has succeeded, so the hash holds no path for a package that
        // raised.
        extraidos.insert(nome, tabela->FileName());
    }
}

// ---- filters and lookups ----

void TdtmGeral::FiltraMunicipio(int Cod_UF)
{
    // Closed before the state is looked up, so an unknown code leaves no municipalities on show
    // rather than those of the previous state.
    cdsMunicipio.Close();
    // cdsUF must already be open, since nothing in this class's code here opens it. The search
    // moves it to the state found, whose SIG_UF then names the package: "SP" gives
    // MunicipioSP.cml.
    if (!cdsUF.Locate(QStringLiteral("COD_UF"), Cod_UF))
        return;
    Liga(cdsMunicipio, QStringLiteral("Municipio") + cdsUF.FieldByName(QStringLiteral("SIG_UF")).AsString()
                           + QStringLiteral(".cml"));
    cdsMunicipio.Open();
}

// Unlike FiltraMunicipio, this keeps the national package and narrows it with a filter, such as
// COD_UF = 35, so it does not depend on cdsUF. An unknown state gives an open table with no rows.
void TdtmGeral::FiltraMunPessoa(TTabela &tabela, int Cod_UF)
{
    tabela.Close();
    Liga(tabela, QStringLiteral("ME_Municipios.cml"));
    tabela.SetFilter(QStringLiteral("COD_UF = %1").arg(Cod_UF));
    tabela.SetFiltered(true);
    tabela.Open();
}

// One table per person: choosing a state for one of them does not change the municipalities listed
// for the other three.
void TdtmGeral::FiltraMunGovernante(int Cod_UF) { FiltraMunPessoa(cdsMunGovernante, Cod_UF); }
void TdtmGeral::FiltraMunSecEducacao(int Cod_UF) { FiltraMunPessoa(cdsMunSecEducacao, Cod_UF); }
void TdtmGeral::FiltraMunSecFazenda(int Cod_UF) { FiltraMunPessoa(cdsMunSecFazenda, Cod_UF); }
void TdtmGeral::FiltraMunContador(int Cod_UF) { FiltraMunPessoa(cdsMunContador, Cod_UF); }

// The filter stays on the table after the call. CategoriaExisteId and CarregaDadosRemuneracao set
// their own on this same table, so a list shown from it has to be filtered again after either of
// them.
void TdtmGeral::FiltraCategorias(int idTipoCategoria)
{
    cdsCategoriaProfissional.Close();
    Liga(cdsCategoriaProfissional, QStringLiteral("ME_Categoria_Profissional.cml"));
    cdsCategoriaProfissional.SetFilter(QStringLiteral("TIP_CATE = %1").arg(idTipoCategoria));
    cdsCategoriaProfissional.SetFiltered(true);
    cdsCategoriaProfissional.Open();
}

// The filter goes in as given, so callers must quote any text in it with Literal. Rebinding first
// means the notices come from the store as it is now.
void TdtmGeral::CarregaAvisosFiltro(const QString &filtro)
{
    cdsAvisos.Close();
    Liga(cdsAvisos, QStringLiteral("ME_Avisos_Sistema.cml"));
    cdsAvisos.SetFilter(filtro);
    cdsAvisos.SetFiltered(true);
    cdsAvisos.Open();
}

// No state or municipality condition, so notices of every scope with this code are shown.
void TdtmGeral::CarregaAvisos(const QString &CodAviso)
{
    CarregaAvisosFiltro(QStringLiteral("DS_AVISO = ") + Literal(CodAviso));
}

// Keeps only the rows whose state code is 0.
void TdtmGeral::CarregaAvisosTodosEstados(const QString &CodAviso)
{
    CarregaAvisosFiltro(QStringLiteral("DS_AVISO = %1 AND CO_UF = 0").arg(Literal(CodAviso)));
}

// The null test leaves out notices addressed to a single municipality of the state; those come
// from CarregaAvisosMunicipio.
void TdtmGeral::CarregaAvisosEstado(const QString &CodAviso, int CodUF)
{
    CarregaAvisosFiltro(QStringLiteral("DS_AVISO = %1 AND CO_UF = %2 AND CO_MUNI IS NULL").arg(Literal(CodAviso)).arg(CodUF));
}

// All three must match, as in DS_AVISO = 'A1' AND CO_UF = 35 AND CO_MUNI = 350760. Notices for the
// whole state are therefore not included.
void TdtmGeral::CarregaAvisosMunicipio(const QString &CodAviso, int CodUF, int CodMuni)
{
    CarregaAvisosFiltro(QStringLiteral("DS_AVISO = %1 AND CO_UF = %2 AND CO_MUNI = %3")
                            .arg(Literal(CodAviso))
                            .arg(CodUF)
                            .arg(CodMuni));
}

// Besides answering, it leaves cdsUF on the state when found, so code that shows the current state
// sees it move.
bool TdtmGeral::CodigoUFExiste(int Cod_UF) { return cdsUF.Locate(QStringLiteral("COD_UF"), Cod_UF); }

// On success cdsMunicipio is left open on the municipality's row, and CarregaDadosEnteFederado
// reads the balances from there without searching again.
bool TdtmGeral::CodigoMunicipioExiste(int Cod_UF, int Cod_Muni)
{
    // An unknown state returns before cdsMunicipio is touched, so that table keeps whatever it
    // had; FiltraMunicipio closes it in the same case.
    if (!cdsUF.Locate(QStringLiteral("COD_UF"), Cod_UF))
        return false;
    cdsMunicipio.Close();
    Liga(cdsMunicipio, QStringLiteral("Municipio") + cdsUF.FieldByName(QStringLiteral("SIG_UF")).AsString()
                           + QStringLiteral(".cml"));
    cdsMunicipio.Open();
    return cdsMunicipio.Locate(QStringLiteral("COD_UF;COD_MUNI"), {Cod_UF, Cod_Muni});
}

// Opens the whole state's revenue lines. The municipality code is not used, so the caller has to
// pick out its rows. The result is always true, and failures arrive as exceptions.
bool TdtmGeral::ObtemDadosReceitasOrcadas(const QString &Sig_UF, int)
{
    cdsRO_Municipio.Close();
    Liga(cdsRO_Municipio, QStringLiteral("RO_Municipio") + Sig_UF + QStringLiteral(".cml"));
    cdsRO_Municipio.Open();
    cdsRO_Municipio.First();
    return true;
}

// Works as ObtemDadosReceitasOrcadas does, on the expense package of the state, again without
// narrowing to the municipality.
bool TdtmGeral::ObtemDadosDespesasOrcadas(const QString &Sig_UF, int)
{
    cdsDO_Municipio.Close();
    Liga(cdsDO_Municipio, QStringLiteral("DO_Municipio") + Sig_UF + QStringLiteral(".cml"));
    cdsDO_Municipio.Open();
    cdsDO_Municipio.First();
    return true;
}

// Gives 0 both for a municipality without a row and for a stored 0. ReciboAnterior of the base
// class keeps the two apart.
int TdtmGeral::ObtemReciboAnterior(int Cod_UF, int Cod_Muni)
{
    Reabre(cdsMun_Declaracao_Recibo);
    if (!cdsMun_Declaracao_Recibo.Locate(QStringLiteral("COD_UF;COD_MUNI"), {Cod_UF, Cod_Muni}))
        return 0;
    return int(cdsMun_Declaracao_Recibo.FieldByName(QStringLiteral("NUM_RECI")).AsInteger());
}

// Reopens the table at each call, so it reads the bound file afresh; only the first row counts.
QString TdtmGeral::ObtemSenhaHomolog()
{
    Reabre(cdsParametroSenha);
    cdsParametroSenha.First();
    return cdsParametroSenha.FieldByName(QStringLiteral("DS_SENHA_HOMOLOG")).AsString();
}

// The name of the row whose code is `id`; empty when there is none.
static QString NomePorCodigo(TTabela &tabela, const QString &campoCodigo, const QString &campoNome, const QString &id)
{
    // A blank code answers before the table is reopened, so the cursor stays put. An empty result
    // can also mean a row whose name is empty.
    if (id.isEmpty())
        return {};
    Reabre(tabela);
    if (!tabela.Locate(campoCodigo, id))
        return {};
    return tabela.FieldByName(campoNome).AsString();
}

// The search ignores which categories are loaded; it reopens and moves only the type table.
QString TdtmGeral::TipoCategoriaExisteId(const QString &id)
{
    return NomePorCodigo(cdsTipoCategoriaProfissional, QStringLiteral("TIP_CATE"), QStringLiteral("NOM_TIP_CATE"), id);
}

QString TdtmGeral::SituacaoExisteId(const QString &id)
{
    return NomePorCodigo(cdsSituacaoProfissional, QStringLiteral("CO_SITUACAO_PROFISSIONAL"),
                         QStringLiteral("DS_SITUACAO_PROFISSIONAL"), id);
}

// Needs both codes because a category is identified by its code within a type. The result is its
// name, or empty when the pair does not exist.
QString TdtmGeral::CategoriaExisteId(const QString &id, const QString &idTipo)
{
    // Only `id` may be blank. With a code given, an empty `idTipo` goes to Inteiro and throws.
    if (id.isEmpty())
        return {};
    // The codes come from files and typing: they enter the filter as numbers only.
    const qint64 cate = Inteiro(id), tipo = Inteiro(idTipo);
    // Codes 3 and 1 give COD_CATE =3 AND TIP_CATE =1. The table stays filtered to that pair
    // afterwards.
    cdsCategoriaProfissional.Close();
    cdsCategoriaProfissional.SetFilter(QStringLiteral("COD_CATE =%1 AND TIP_CATE =%2").arg(cate).arg(tipo));
    cdsCategoriaProfissional.SetFiltered(true);
    cdsCategoriaProfissional.Open();
    cdsCategoriaProfissional.First();
    // At the end right after First means that no row passed the filter.
    if (cdsCategoriaProfissional.Eof())
        return {};
    return cdsCategoriaProfissional.FieldByName(QStringLiteral("NOM_CATE")).AsString();
}

// Text that is not an integer throws through Inteiro, while a well-formed code that is not found
// gives an empty name.
QString TdtmGeral::ExisteIdEscola(const QString &id)
{
    if (id.isEmpty())
        return {};
    const qint64 codigo = Inteiro(id);
    // Searches the table as CarregaDadosRemuneracao left it, filtered to the entity's
    // municipality. That call must come first, and a school of another municipality counts as not
    // found.
    if (!cdsEscolaCenso.Locate(QStringLiteral("COD_ESCOLA"), codigo))
        return {};
    return cdsEscolaCenso.FieldByName(QStringLiteral("NOM_ESCOLA")).AsString();
}

// Follows the type table's current row by moving the category table to a category of that type. It
// positions the cursor and sets no filter.
void TdtmGeral::TipoCategoriaMudou()
{
    // Without a current type there is nothing to follow, so the category table is left alone.
    if (!cdsTipoCategoriaProfissional.Active() || cdsTipoCategoriaProfissional.Eof())
        return;
    const qint64 tipo = cdsTipoCategoriaProfissional.FieldByName(QStringLiteral("TIP_CATE")).AsInteger();
    Reabre(cdsCategoriaProfissional);
    cdsCategoriaProfissional.Locate(QStringLiteral("TIP_CATE"), tipo);
}

// ---- the entity's reference data ----

void TdtmGeral::CarregaDadosEnteFederado(const TAnoPeriodo &AnoPeriodo, TEnteFederado &EnteFederado)
{
    // The entity must arrive with `Dados` allocated and its two codes set, since every lookup
    // below uses them.
    TDadosEnteFederado &d = *EnteFederado.Dados;
    const int uf = EnteFederado.Cod_UF, muni = EnteFederado.Cod_Muni;
    // The columns are declared in capitals, so this key relies on field names being matched
    // without regard to case.
    const QString chave = QStringLiteral("Cod_UF;Cod_Muni");
    const QVariantList valores{uf, muni};

    Reabre(cdsDadosMunicipio);
    // Searched once; the figures below are then read from the row it stopped on, so the table must
    // not move until they are all taken.
    const bool temDados = cdsDadosMunicipio.Locate(chave, valores);
    auto figura = [&](const char *campo) {
        // A municipality without a row gets zero in all nine figures, so nothing from an entity
        // loaded earlier stays behind.
        return temDados ? cdsDadosMunicipio.FieldByName(QString::fromLatin1(campo)).AsMoney() : TMoeda();
    };
    d.Populacao = figura("NUM_POPU");
    d.ValorFPM = figura("NUM_FPM");
    d.ValorITR = figura("NUM_ITR");
    d.ValorLC = figura("NUM_LC");
    d.ValorFundeb = figura("NUM_FUNDEF");
    d.ValorComplementacaoFundeb = figura("NUM_CP_FUNDEF");
    d.ValorICMS = figura("NUM_ICMS");
    d.ValorCIDE = figura("NUM_CIDE");
    d.ValorIPIExportacao = figura("NUM_IPI_EXPO");
    cdsDadosMunicipio.Close();

    Reabre(cdsRoyaltiesPetroleo);
    // Same rule as the figures above: zero when the municipality has no row.
    d.ValorRoyaltiesPetroleo = cdsRoyaltiesPetroleo.Locate(chave, valores)
                                   ? cdsRoyaltiesPetroleo.FieldByName(QStringLiteral("VAL_RECE")).AsMoney()
                                   : TMoeda();
    cdsRoyaltiesPetroleo.Close();

    Reabre(cdsDespesasInativos);
    // One search serves the three amounts, which are all zero without a row.
    const bool temInativos = cdsDespesasInativos.Locate(chave, valores);
    auto inativos = [&](const char *campo) {
        return temInativos ? cdsDespesasInativos.FieldByName(QString::fromLatin1(campo)).AsMoney() : TMoeda();
    };
    d.ValorDespesaInativosExercAnt_1 = inativos("VALOR_ANO_PERI_1");
    d.ValorDespesaInativosExercAnt_2 = inativos("VALOR_ANO_PERI_2");
    d.ValorDespesaInativosExercAnt_3 = inativos("VALOR_ANO_PERI_3");
    cdsDespesasInativos.Close();

    // Each helper works on its own tables and replaces its part of the data whole, so none depends
    // on the cursors used above.
    CarregaMatriculas(AnoPeriodo, uf, muni, d.Matriculas);
    CarregaRepassesBrux(d.RepassesBrux, AnoPeriodo, uf, muni);
    CarregaCriticasInibidas(AnoPeriodo, uf, muni, d.CriticasInibidas);
    CarregaMatrizSaldosContabeis(AnoPeriodo, EnteFederado);

    Reabre(cdsParametroSenha);
    cdsParametroSenha.First();
    d.SenhaHomolog = cdsParametroSenha.FieldByName(QStringLiteral("DS_SENHA_HOMOLOG")).AsString();

    // Reopened with any filter a FiltraMun call has left on them, so a state already chosen for a
    // person still limits that list.
    for (TTabela *t : {&cdsUFContador, &cdsUFGovernante, &cdsUFSecEducacao, &cdsUFSecFazenda, &cdsMunContador,
                       &cdsMunGovernante, &cdsMunSecEducacao, &cdsMunSecFazenda})
        Reabre(*t);

    // Without a row the field keeps the value it had; ObtemReciboAnterior would give 0 instead.
    Reabre(cdsMun_Declaracao_Recibo);
    if (cdsMun_Declaracao_Recibo.Locate(chave, valores))
        d.ReciboAnterior = int(cdsMun_Declaracao_Recibo.FieldByName(QStringLiteral("NUM_RECI")).AsInteger());

    // The check opens the state's table and leaves it on the municipality, and the three balances
    // are read from that row. It needs cdsUF open, and it changes what cdsMunicipio shows.
    if (CodigoMunicipioExiste(uf, muni)) {
        d.ValorSaldoExercicioAnterior = cdsMunicipio.FieldByName(QStringLiteral("VALOR_SALDO_EXERC_ANTERIOR")).AsMoney();
        // The previous year's FUNDEB and own-resources balances the financial-control checks read.
        d.ValorSaldoExercicioAnteriorFUNDEB = cdsMunicipio.FieldByName(QStringLiteral("VALOR_SALDO_EXERC_ANT_FUNDEB")).AsMoney();
        d.ValorSaldoExercicioAnteriorProprio =
            cdsMunicipio.FieldByName(QStringLiteral("VALOR_SALDO_EXERC_ANT_PROPRIO")).AsMoney();
    }
}

// The year and period are not used: the package is searched by state and municipality only.
void TdtmGeral::CarregaMatriculas(const TAnoPeriodo &, int Cod_UF, int Cod_Muni, TMatriculasNivel &Matriculas)
{
    Reabre(cdsMatriculas);
    // Reset before the search, so a municipality without a row gets a fresh record and not the
    // counts of the previous one.
    Matriculas = TMatriculasNivel();
    if (cdsMatriculas.Locate(QStringLiteral("Cod_UF;Cod_Muni"), {Cod_UF, Cod_Muni})) {
        // Reads from the current row, so it is valid only while the cursor stays on the row just
        // located.
        auto n = [&](const char *campo) { return int(cdsMatriculas.FieldByName(QString::fromLatin1(campo)).AsInteger()); };
        Matriculas.Num_Matr_361 = n("NUM_MATR_361");
        Matriculas.Num_Matr_362 = n("NUM_MATR_362");
        Matriculas.Num_Matr_363 = n("NUM_MATR_363");
        Matriculas.Num_Matr_364 = n("NUM_MATR_364");
        Matriculas.Num_Matr_365 = n("NUM_MATR_365");
        Matriculas.Num_Matr_365_1 = n("NUM_MATR_365_1");
        Matriculas.Num_Matr_365_2 = n("NUM_MATR_365_2");
        Matriculas.Num_Matr_366 = n("NUM_MATR_366");
        Matriculas.Num_Matr_367 = n("NUM_MATR_367");
    }
    cdsMatriculas.Close();
}

void TdtmGeral::CarregaRepassesBrux(TRepassesBrux &RepassesBrux, const TAnoPeriodo &, int Cod_UF, int Cod_Muni)
{
    // The transfers table, read through the value-row query (programme names ignoring case).
    Esquece(TTabelaReferencia::Repasses);
    // Qualified because the parameter of the same name hides the inherited query. Dropping the
    // held rows just before makes this read the package again, as reopening does for the other
    // tables.
    RepassesBrux = TDadosReferencia::RepassesBrux(Cod_UF, Cod_Muni);
}

// The state is ignored; year, period and municipality select the rows. The caller's list is
// replaced, not added to.
void TdtmGeral::CarregaCriticasInibidas(const TAnoPeriodo &AnoPeriodo, int, int Cod_Muni,
                                        std::unique_ptr<TListaCriticaInibida> &CriticasInibidas)
{
    // Bound here because SetControleMetadados leaves this table out.
    cdsCriticasInibidas.Close();
    Liga(cdsCriticasInibidas, QStringLiteral("ME_Criticas_Inibidas.cml"));
    // For 2020, period 1 and municipality 350760 this gives ((NUM_ANO = 2020 AND NUM_PERI = 1) AND
    // (COD_MUNI = 350760)).
    cdsCriticasInibidas.SetFilter(QStringLiteral("((NUM_ANO = %1 AND NUM_PERI = %2) AND (COD_MUNI = %3))")
                                      .arg(AnoPeriodo.Ano())
                                      .arg(AnoPeriodo.Periodo())
                                      .arg(Cod_Muni));
    cdsCriticasInibidas.SetFiltered(true);
    cdsCriticasInibidas.Open();
    // Built aside and handed over at the end, so an error while reading leaves the caller's
    // previous list intact.
    auto lista = std::make_unique<TListaCriticaInibida>();
    auto n = [&](const char *campo) { return int(cdsCriticasInibidas.FieldByName(QString::fromLatin1(campo)).AsInteger()); };
    for (cdsCriticasInibidas.First(); !cdsCriticasInibidas.Eof(); cdsCriticasInibidas.Next()) {
        auto c = std::make_unique<TCriticaInibida>();
        c->Num_Ano = n("NUM_ANO");
        c->Num_Peri = n("NUM_PERI");
        c->Num_Crit = n("NUM_CRIT");
        c->Num_Cond = n("NUM_COND");
        c->CodMuni = n("COD_MUNI");
        c->UF = n("COD_UF");
        lista->Adiciona(std::move(c));  // a refused duplicate is discarded
    }
    // The move frees the former list, so pointers into it are no longer valid from here on.
    CriticasInibidas = std::move(lista);
    cdsCriticasInibidas.Close();
}

// The period is not part of the filter, so lines unlocked in any period of the year are loaded,
// each carrying its own Num_Peri. The state is not compared either.
void TdtmGeral::CarregaDesbloqueioLinha(const TAnoPeriodo &AnoPeriodo, int, int Cod_Muni,
                                        std::unique_ptr<TListaDesbloqueioLinha> &ListaDesbloqueioLinha)
{
    cdsDesbloquioLinha.Close();
    Liga(cdsDesbloquioLinha, QStringLiteral("ME_Desbloqueio_Linhas.cml"));
    cdsDesbloquioLinha.SetFilter(QStringLiteral("NUM_ANO = %1 AND COD_MUNI = %2").arg(AnoPeriodo.Ano()).arg(Cod_Muni));
    cdsDesbloquioLinha.SetFiltered(true);
    cdsDesbloquioLinha.Open();
    // Filled completely before it replaces the caller's list, as in CarregaCriticasInibidas.
    auto lista = std::make_unique<TListaDesbloqueioLinha>();
    TTabela &t = cdsDesbloquioLinha;
    // Follows the cursor of `t`, so it reads whichever row the loop below stands on.
    auto n = [&](const char *campo) { return int(t.FieldByName(QString::fromLatin1(campo)).AsInteger()); };
    for (t.First(); !t.Eof(); t.Next()) {
        auto d = std::make_unique<TDesbloqueioLinha>();
        d->Num_Ano = n("NUM_ANO");
        d->Num_Peri = n("NUM_PERI");
        d->UF = n("COD_UF");
        d->CodMuni = n("COD_MUNI");
        d->CodPast = n("COD_PAST");
        d->CodItem = n("COD_ITEM");
        d->NuOrdem = n("NUM_ORDE");
        d->NumNive = n("NUM_NIVE");
        d->CodItemPai = n("COD_ITEM_PAI");
        d->CodExib = t.FieldByName(QStringLiteral("COD_EXIB")).AsString();
        d->Valor = t.FieldByName(QStringLiteral("VL_ITEM")).AsMoney();
        // The list takes ownership, so `d` must not be used after this.
        lista->Adiciona(std::move(d));
    }
    ListaDesbloqueioLinha = std::move(lista);
}

// Loads the four lists for staff pay. `Dados` must be allocated, and Sig_UF must match Cod_UF: the
// first picks the schools package, such as ME_Escolas_Censo_SP.cml, and the second filters it.
void TdtmGeral::CarregaDadosRemuneracao(const TAnoPeriodo &, TEnteFederado &Ente)
{
    TDadosEnteFederado &d = *Ente.Dados;
    cdsEscolaCenso.Close();
    Liga(cdsEscolaCenso, QStringLiteral("ME_Escolas_Censo_") + Ente.Sig_UF + QStringLiteral(".cml"));
    // The four lists are local until the end, so a failure in any table leaves the entity's
    // present lists as they were.
    auto escolas = std::make_unique<TListaEscolas>();
    auto situacoes = std::make_unique<TListaSituacoes>();
    auto tipos = std::make_unique<TListaTipoCategoria>();
    auto categorias = std::make_unique<TListaCategoria>();

    cdsEscolaCenso.SetFilter(QStringLiteral("COD_UF = %1 AND COD_MUNI = %2").arg(Ente.Cod_UF).arg(Ente.Cod_Muni));
    cdsEscolaCenso.SetFiltered(true);
    // The schools table is left open with this filter after the load, and ExisteIdEscola depends
    // on that.
    Reabre(cdsEscolaCenso);
    Reabre(cdsSituacaoProfissional);
    Reabre(cdsTipoCategoriaProfissional);

    // Schools arrive by COD_ESCOLA, the order set in the constructor.
    for (cdsEscolaCenso.First(); !cdsEscolaCenso.Eof(); cdsEscolaCenso.Next()) {
        auto e = std::make_unique<TEscola>();
        e->id = int(cdsEscolaCenso.FieldByName(QStringLiteral("COD_ESCOLA")).AsInteger());
        e->Nome = cdsEscolaCenso.FieldByName(QStringLiteral("NOM_ESCOLA")).AsString();
        escolas->Adiciona(std::move(e));
    }
    TTabela &s = cdsSituacaoProfissional;
    for (s.First(); !s.Eof(); s.Next()) {
        auto i = std::make_unique<TSituacao>();
        i->id = int(s.FieldByName(QStringLiteral("CO_SITUACAO_PROFISSIONAL")).AsInteger());
        i->descricao = s.FieldByName(QStringLiteral("DS_SITUACAO_PROFISSIONAL")).AsString();
        situacoes->Adiciona(std::move(i));
    }
    TTabela &t = cdsTipoCategoriaProfissional;
    TTabela &c = cdsCategoriaProfissional;
    // For each type the category table is refiltered and walked in full. With types 1 and 2 it
    // runs under TIP_CATE = 1 and then TIP_CATE = 2, so the categories come grouped by type and by
    // name within each group. A category whose type is not in the type table is never loaded.
    for (t.First(); !t.Eof(); t.Next()) {
        auto tipo = std::make_unique<TTipoCategoria>();
        tipo->id = int(t.FieldByName(QStringLiteral("TIP_CATE")).AsInteger());
        tipo->descricao = t.FieldByName(QStringLiteral("NOM_TIP_CATE")).AsString();
        // Closed and opened again because the filter differs for each type. After the loop it
        // stays on the last one.
        c.Close();
        c.SetFilter(QStringLiteral("TIP_CATE = %1").arg(tipo->id));
        c.SetFiltered(true);
        c.Open();
        for (c.First(); !c.Eof(); c.Next()) {
            // Only code and name are copied; the item does not record its type.
            auto cat = std::make_unique<TCategoria>();
            cat->id = int(c.FieldByName(QStringLiteral("COD_CATE")).AsInteger());
            cat->descricao = c.FieldByName(QStringLiteral("NOM_CATE")).AsString();
            categorias->Adiciona(std::move(cat));
        }
        tipos->Adiciona(std::move(tipo));
    }
    // Handed over together once everything has been read, which frees the previous lists.
    d.ListaEscolas = std::move(escolas);
    d.ListaCategorias = std::move(categorias);
    d.ListaTipoCategoria = std::move(tipos);
    d.ListaSituacoes = std::move(situacoes);
}

// Takes every row of both tables: the year and period are not compared and the entity plays no
// part in the selection. Only its `Dados` is written.
void TdtmGeral::CarregaMatrizSaldosContabeis(const TAnoPeriodo &, TEnteFederado &EnteFederado)
{
    TDadosEnteFederado &d = *EnteFederado.Dados;
    // Uses the file bound by SetControleMetadados; reopening reads it again.
    Reabre(cdsFiltrosMatriz);
    auto filtros = std::make_unique<TListaFiltroMatriz>();
    TTabela &f = cdsFiltrosMatriz;
    for (f.First(); !f.Eof(); f.Next()) {
        auto i = std::make_unique<TFiltrosMatriz>();
        i->numero = int(f.FieldByName(QStringLiteral("NU_INFORMACAO")).AsInteger());
        i->Tipo = f.FieldByName(QStringLiteral("CO_TIPO_INFORMACAO")).AsString();
        i->informacao = f.FieldByName(QStringLiteral("CO_INFORMACAO")).AsString();
        filtros->Adiciona(std::move(i));
    }
    Reabre(cdsContasVinculadas);
    auto contas = std::make_unique<TListaContaVinculada>();
    TTabela &c = cdsContasVinculadas;
    for (c.First(); !c.Eof(); c.Next()) {
        auto i = std::make_unique<TContaVinculada>();
        i->contaSTN = c.FieldByName(QStringLiteral("CO_CONTA_STN")).AsString();
        i->CodItem = int(c.FieldByName(QStringLiteral("COD_ITEM")).AsInteger());
        i->CodExib = c.FieldByName(QStringLiteral("COD_EXIB")).AsString();
        contas->Adiciona(std::move(i));
    }
    // Both lists are replaced only after both tables were read, so an error leaves the old pair
    // together.
    d.ListaFiltrosMatriz = std::move(filtros);
    d.ListaContasVinculadas = std::move(contas);
}

// ---- installing outside tables ----

bool TdtmGeral::InstalaTabela(const QString &Arquivo, int Ano, const QString &tabela, TTabela &dataset,
                              const QString &mensagem, bool encripta)
{
    // This and the year check come before any write, so a wrong path or year throws with the store
    // untouched.
    if (!QFileInfo(Arquivo).isFile())
        throw EErro(QStringLiteral("O arquivo %1 não foi encontrado.").arg(Arquivo));
    // The store the controller reads, wherever it lies; it must be the year's.
    TControleMetadados &controle = Controle();
    if (controle.Ano() != Ano)
        throw EErro(QStringLiteral("O repositório de metadados configurado não é o do ano %1.").arg(Ano));
    const QString d = controle.DirMetadados();
    const QString pacote = controle.CaminhoPacote(tabela + QStringLiteral(".cml"));
    const QString indice = d + TControleMetadados::ArquivoIndice;

    // Before the store is touched: the backups and the note that lets the
    // next configuration undo an install cut short.
    TInstalacaoPacote instalacao(d, tabela);
    Esquece();  // the queries read the table again, installed or restored
    // A failed copy is the one case that returns false. The install is closed without being
    // undone, and the index and `dataset` have not been touched yet. Later failures throw.
    if (!CopiaArquivo(Arquivo, pacote, false)) {
        instalacao.Conclui();
        return false;
    }
    // Noted before the table is closed, so a rollback reopens it only if it was open.
    const bool estavaAberto = dataset.Active();

    try {
        TTabela &idx = controle.cdsMetadados();
        // A package that the index does not list skips this block and goes straight to being
        // opened.
        if (idx.Locate(QStringLiteral("ARQUIVO"), tabela + QStringLiteral(".cml"))) {
            QString extraido;
            // Unpacks the new package once before the index is changed, so an error raised here
            // leads to the rollback with the index still unwritten. The extracted file serves no
            // other purpose and is deleted.
            controle.ExtraiArquivo(tabela + QStringLiteral(".cml"), extraido, false);
            QFile::remove(extraido);
            // Searched again because the extraction goes through the same controller and may have
            // moved the index cursor; the checksums must land on this package's row.
            idx.Locate(QStringLiteral("ARQUIVO"), tabela + QStringLiteral(".cml"));
            // Computed from the file being installed. Its two parts replace the stored pair, since
            // the old pair describes the package that was just overwritten.
            const TChecksum c = CalculaChecksum(Arquivo);
            idx.FieldByName(QStringLiteral("CHECKSUM_X")).SetFloat(c.X);
            idx.FieldByName(QStringLiteral("CHECKSUM_Y")).SetFloat(c.Y);
            // The index is saved to its extracted file, reopened from it, and then packed back
            // into the store, so the index in use and the stored one carry the same checksums.
            const QString arquivoIndice = idx.FileName();
            idx.SaveToFile(arquivoIndice);
            idx.Close();
            idx.Open();
            // The caller decides how the index is packed; the table package itself was copied as
            // it came.
            if (encripta)
                CompactaEncriptaArquivo(arquivoIndice, indice);
            else
                CompactaCriptografaArquivo(arquivoIndice, indice);
        }
        // Opening the table is the acceptance test. A library error here is replaced by the
        // caller's message naming the chosen file, and that new error goes on to the outer
        // handler, which rolls back.
        try {
            dataset.Close();
            Liga(dataset, tabela + QStringLiteral(".cml"));
            dataset.Open();
        } catch (const EOrvak &) {
            throw EErro(mensagem.arg(Arquivo));
        }
    } catch (...) {
        // The store as it was: package, index, and the index in use. When the
        // copies fail, the note stays and the next configuration restores them.
        instalacao.Desfaz();
        // Runs after the files are restored, so the controller reloads the old index. An error
        // here is dropped so that the one which caused the rollback reaches the caller.
        try {
            controle.RecarregaIndice();
        } catch (const EOrvak &) {
        }
        // The module reads the restored table again, not the one refused.
        try {
            // `dataset` may still be bound to the refused package, so it is bound again even when
            // it was closed before.
            dataset.Close();
            Liga(dataset, tabela + QStringLiteral(".cml"));
            if (estavaAberto)
                dataset.Open();
        } catch (const EOrvak &) {
        }
        // Rethrows the error that started the rollback, not one from the recovery steps.
        throw;
    }
    // Reached only once the new table has opened, so until then the install can still be undone.
    instalacao.Conclui();
    return true;
}

// False means the file could not be copied; a missing file, another year's store or an unreadable
// table throws. On success cdsCriticasInibidas is left open on the new table, until
// CarregaCriticasInibidas filters it for an entity.
bool TdtmGeral::TestaArquivoCriticasInibidas(const QString &Arquivo, int Ano)
{
    return InstalaTabela(Arquivo, Ano, QStringLiteral("ME_Criticas_Inibidas"), cdsCriticasInibidas,
                         QStringLiteral("O arquivo %1 não é um arquivo de críticas inibidas válido."), false);
}

// Same contract as TestaArquivoCriticasInibidas. Lists already loaded from the old table do not
// change; CarregaDesbloqueioLinha has to run again.
bool TdtmGeral::TestaArquivoDesbloqueioLinha(const QString &Arquivo, int Ano)
{
    return InstalaTabela(Arquivo, Ano, QStringLiteral("ME_Desbloqueio_Linhas"), cdsDesbloquioLinha,
                         QStringLiteral("O arquivo %1 não é um arquivo de desbloqueio de linha válido."), false);
}

// Passes true where the other two pass false, so the index is packed by the other routine. Counts
// already held by an entity stay until CarregaMatriculas is called again.
bool TdtmGeral::TestaArquivoMatriculas(const QString &Arquivo, int Ano)
{
    return InstalaTabela(Arquivo, Ano, QStringLiteral("Matricula_Nivel"), cdsMatriculas,
                         QStringLiteral("O arquivo %1 não é um arquivo de matrículas válido."), true);
}
