#pragma once

#include "common/Moeda.h"
#include "common/Tipos.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TTabela;

// Plain rows of the reference tables. A null field reads as 0 or "" (an
// absent optional where a null means something).
struct TLinhaUF {
    int Cod_UF = 0;
    QString Sig_UF;
    QString Nom_UF;
};

struct TLinhaMunicipio {
    int Cod_UF = 0;
    int Cod_Muni = 0;
    QString Nom_Muni;
    TMoeda Valor_Fundeb_5;
    TMoeda Valor_Saldo_Exerc_Anterior;
    TMoeda Valor_Saldo_Exerc_Ant_Fundeb;
    TMoeda Valor_Saldo_Exerc_Ant_Proprio;
    TMoeda Valor_Indicador_1_4;
    TMoeda Valor_1651;
    TMoeda Valor_165;
    TMoeda Valor_166;
};

struct TLinhaParametro {
    int Num_Ano = 0;
    int Num_Peri = 0;
    QString Idn_Tipo;
    QString Num_Vers_Meta;  // as text, the way the configuration shows it
    QString Versao;
    QDateTime Dat_Vers_Meta;
};

struct TLinhaPeriodo {
    int Num_Peri = 0;
    int Num_Ano = 0;
    QString Tip_Peri;
    QString Des_Peri;
    QString Idn_Ulti_Peri_Ano;
};

struct TLinhaIndicador {
    int Cod_Indi = 0;
    int Cod_Grup = 0;
    QString Nom_Indi;
    QString Idn_Tipo_Valr;
    int Cod_Grup_Indi = 0;
    QString Cod_Exib;
};

struct TLinhaAviso {
    int Co_Aviso = 0;
    QString Ds_Aviso;
    QString Ds_Aviso_Obser;
    std::optional<int> Co_UF;    // absent for a null
    std::optional<int> Co_Muni;  // absent for a null
    QString Ds_Link_Aviso;
    QDateTime Dt_Peri_Ini;
    QDateTime Dt_Peri_Fim;
};

struct TLinhaDadosMunicipio {
    int Cod_UF = 0;
    int Cod_Muni = 0;
    TMoeda Num_Popu;
    TMoeda Num_FPM;
    TMoeda Num_ITR;
    TMoeda Num_LC;
    TMoeda Num_Fundef;
    TMoeda Num_CP_Fundef;
    TMoeda Num_ICMS;
    TMoeda Num_CIDE;
    TMoeda Num_IPI_Expo;
};

struct TLinhaRepasse {
    int Cod_UF = 0;
    int Cod_Muni = 0;
    QString Nom_Prog;
    TMoeda Val_Pago;
};

struct TLinhaRecibo {
    int Cod_UF = 0;
    int Cod_Muni = 0;
    int Num_Reci = 0;
};

struct TLinhaRoyalties {
    int Cod_UF = 0;
    int Cod_Muni = 0;
    TMoeda Val_Rece;
};

struct TLinhaMatricula {
    int Cod_UF = 0;
    int Cod_Muni = 0;
    TMatriculasNivel Matriculas;  // "NUM_MATR_361" to "NUM_MATR_367" as integers
};

struct TLinhaInativos {
    int Cod_UF = 0;
    int Cod_Muni = 0;
    TMoeda Valor_Ano_Peri_1;
    TMoeda Valor_Ano_Peri_2;
    TMoeda Valor_Ano_Peri_3;
};

struct TLinhaCriticaInibidaRef {
    int Num_Ano = 0;
    int Num_Peri = 0;
    int Cod_UF = 0;
    int Cod_Muni = 0;
    int Num_Crit = 0;
    int Num_Cond = 0;
};

struct TLinhaDesbloqueioLinha {
    int Num_Ano = 0;
    int Num_Peri = 0;
    int Cod_UF = 0;
    int Cod_Muni = 0;
    int Cod_Past = 0;
    int Cod_Item = 0;
    int Num_Orde = 0;
    int Num_Nive = 0;
    int Cod_Item_Pai = 0;
    QString Cod_Exib;
    TMoeda Vl_Item;  // rounded to four decimals
};

struct TLinhaFiltroMatriz {
    int Num_Ano = 0;
    int Num_Peri = 0;
    QString Co_Tipo_Informacao;
    QString Co_Informacao;
    int Nu_Informacao = 0;
};

struct TLinhaContaVinculada {
    int Num_Ano = 0;
    int Num_Peri = 0;
    QString Co_Conta_STN;
    int Cod_Item = 0;
    QString Cod_Exib;
};

struct TLinhaEscola {
    int Cod_UF = 0;
    int Cod_Muni = 0;
    int Cod_Escola = 0;
    QString Nom_Escola;
    QString Cod_Entidade;
};

struct TLinhaTipoCategoria {
    int Tip_Cate = 0;
    QString Nom_Tip_Cate;
};

struct TLinhaCategoria {
    int Cod_Cate = 0;
    int Tip_Cate = 0;
    QString Nom_Cate;
};

struct TLinhaSituacao {
    int Co_Situacao_Profissional = 0;
    QString Ds_Situacao_Profissional;
};

// A budget line of a municipality: budgeted revenue ("RO_Municipio" + UF,
// `Codigo` is "COD_EXIB", `Valor` is "VAL_DECL") or budgeted expense
// ("DO_Municipio" + UF, `Codigo` is "COD_SUBF", `Valor` is "VALOR").
struct TLinhaOrcamento {
    int Num_Ano = 0;
    int Num_Peri = 0;
    int Cod_UF = 0;
    int Cod_Muni = 0;
    QString Codigo;
    QString Idn_Clas;
    TMoeda Valor;  // rounded to four decimals, ties to even
};

// Value-row queries over the reference tables. Every answer is a copy: no
// query has a cursor, so readers may nest queries freely. Lists keep the
// table's order unless said. The rows of a table are read once, on first
// need, and kept until `Esquece` (the reference-data module forgets them when
// it gets a new store controller or installs a table). A package the store
// lacks or that fails its checksum raises the store's error.
//
// The rows come from `LeTabela` (the store, in the reference-data module) or
// are given with `Define` (tests and tools):
//
//   TDadosReferencia ref;
//   ref.DefineDespesasOrcadas("SP", {{2020, 1, 35, 350760, "131", "DO", m}});
//   TMoeda v = ref.DespesaOrcada("SP", 35, 350760, "131");
class TDadosReferencia {
public:
    // The tables. Per-state ones take the state abbreviation.
    enum class TTabelaReferencia {
        UF,               // "UF.cml"
        Municipios,       // "Municipio" + UF + ".cml"
        Parametro,        // "Parametro.cml"
        Periodo,          // "Periodo.cml"
        Indicador,        // "ME_Indicador.cml"
        Avisos,           // "ME_Avisos_Sistema.cml"
        DadosMunicipio,   // "Dados_Municipio.cml"
        Recibo,           // "ME_Recibo.cml"
        Repasses,         // "Repasses_Brux.cml"
        Royalties,        // "Royalties_Petroleo.cml"
        Inativos,         // "Inativos.cml"
        Matriculas,       // "Matricula_Nivel.cml"
        CriticasInibidas, // "ME_Criticas_Inibidas.cml"
        Desbloqueio,      // "ME_Desbloqueio_Linhas.cml"
        FiltrosMatriz,    // "ME_Filtros_Matriz_Saldos.cml"
        ContasVinculadas, // "ME_Contas_Vinculadas_Orvak_STN.cml"
        ParametroSenha,   // "ME_Parametro_Senha.cml"
        TiposCategoria,   // "ME_Tipo_Categoria_Profissional.cml"
        Categorias,       // "ME_Categoria_Profissional.cml"
        Situacoes,        // "ME_Situacao_Profissional.cml"
        Escolas,          // "ME_Escolas_Censo_" + UF + ".cml"
        ReceitaOrcada,    // "RO_Municipio" + UF + ".cml"
        DespesaOrcada,    // "DO_Municipio" + UF + ".cml"
    };

    TDadosReferencia();
    virtual ~TDadosReferencia();
    TDadosReferencia(const TDadosReferencia &) = delete;
    TDadosReferencia &operator=(const TDadosReferencia &) = delete;

    // The package of a table ("RO_MunicipioSP.cml").
    static QString Pacote(TTabelaReferencia tabela, const QString &sigUF = {});

    // States and municipalities.
    std::vector<TLinhaUF> UFs() const;  // by name
    std::optional<TLinhaUF> UF(int codUF) const;
    std::optional<TLinhaUF> UF(const QString &sigUF) const;
    // The municipalities of a state from its own table, by name; empty for a
    // state that is not in the state table.
    std::vector<TLinhaMunicipio> Municipios(int codUF) const;
    std::optional<TLinhaMunicipio> Municipio(int codUF, int codMuni) const;

    // Store parameters, periods, indicators, notices.
    std::optional<TLinhaParametro> Parametro() const;
    std::vector<TLinhaPeriodo> Periodos() const;
    std::vector<TLinhaIndicador> Indicadores() const;
    // The notices with that code (exact), in table order.
    std::vector<TLinhaAviso> Avisos(const QString &codAviso) const;
    QString SenhaHomolog() const;  // of the first row; empty without one

    // The entity's reference figures.
    std::optional<TLinhaDadosMunicipio> DadosMunicipio(int codUF, int codMuni) const;
    std::optional<int> ReciboAnterior(int codUF, int codMuni) const;
    std::vector<TLinhaRepasse> Repasses(int codUF, int codMuni) const;
    // "VAL_PAGO" of the programme (name compared ignoring case); 0 without a row.
    TMoeda Repasse(int codUF, int codMuni, const QString &programa) const;
    TRepassesBrux RepassesBrux(int codUF, int codMuni) const;
    std::optional<TMoeda> RoyaltiesPetroleo(int codUF, int codMuni) const;
    std::optional<TLinhaInativos> DespesasInativos(int codUF, int codMuni) const;
    // The nine enrolment counts; absent without a row.
    std::optional<TMatriculasNivel> Matriculas(int codUF, int codMuni) const;

    // Suppressed rules and unlocked lines.
    // The rules suppressed in the year and period for the municipality (the
    // state is not compared), duplicates left out.
    std::vector<TLinhaCriticaInibidaRef> CriticasInibidas(int ano, int periodo, int codMuni) const;
    bool CriticaInibida(int ano, int periodo, int codMuni, int numCrit, int numCond) const;
    // The lines unlocked in the year for the municipality.
    std::vector<TLinhaDesbloqueioLinha> DesbloqueiosLinha(int ano, int codMuni) const;
    std::optional<TLinhaDesbloqueioLinha> DesbloqueioLinha(int ano, int codMuni, const QString &codExib) const;

    // Ledger-matrix filters and linked accounts (every row).
    std::vector<TLinhaFiltroMatriz> FiltrosMatriz() const;
    std::vector<TLinhaContaVinculada> ContasVinculadas() const;

    // Staff pay: schools of the municipality by code; category types by
    // type; categories by name (of one type when given); situations by code.
    std::vector<TLinhaEscola> Escolas(const QString &sigUF, int codUF, int codMuni) const;
    std::optional<TLinhaEscola> Escola(const QString &sigUF, int codEscola) const;
    std::vector<TLinhaTipoCategoria> TiposCategoria() const;
    std::vector<TLinhaCategoria> Categorias(std::optional<int> tipCate = std::nullopt) const;
    std::optional<TLinhaCategoria> Categoria(int codCate, int tipCate) const;
    std::vector<TLinhaSituacao> Situacoes() const;

    // Budget lines of the municipality. The single lookups compare the code
    // and the class exactly ("COD_EXIB" of 11 or 12 characters; "COD_SUBF"
    // of 2 to 4, such as "131", "2311" or "98") and give 0 without a row.
    std::vector<TLinhaOrcamento> ReceitasOrcadas(const QString &sigUF, int codUF, int codMuni) const;
    std::vector<TLinhaOrcamento> DespesasOrcadas(const QString &sigUF, int codUF, int codMuni) const;
    TMoeda ReceitaOrcada(const QString &sigUF, int codUF, int codMuni, const QString &codExib,
                         const QString &idnClas = QStringLiteral("RO")) const;
    TMoeda DespesaOrcada(const QString &sigUF, int codUF, int codMuni, const QString &codSubf,
                         const QString &idnClas = QStringLiteral("DO")) const;
    // The same for the declaration's entity (its state abbreviation and codes).
    TMoeda ReceitaOrcada(const TEnteFederado &ente, const QString &codExib,
                         const QString &idnClas = QStringLiteral("RO")) const
    { return ReceitaOrcada(ente.Sig_UF, ente.Cod_UF, ente.Cod_Muni, codExib, idnClas); }
    TMoeda DespesaOrcada(const TEnteFederado &ente, const QString &codSubf,
                         const QString &idnClas = QStringLiteral("DO")) const
    { return DespesaOrcada(ente.Sig_UF, ente.Cod_UF, ente.Cod_Muni, codSubf, idnClas); }

    // Rows given directly (tests and tools); each replaces what its table
    // held (for a per-state table, that state's rows).
    void DefineUFs(std::vector<TLinhaUF> linhas);
    void DefineMunicipios(const QString &sigUF, std::vector<TLinhaMunicipio> linhas);
    void DefineParametro(std::vector<TLinhaParametro> linhas);
    void DefinePeriodos(std::vector<TLinhaPeriodo> linhas);
    void DefineIndicadores(std::vector<TLinhaIndicador> linhas);
    void DefineAvisos(std::vector<TLinhaAviso> linhas);
    void DefineDadosMunicipio(std::vector<TLinhaDadosMunicipio> linhas);
    void DefineRecibos(std::vector<TLinhaRecibo> linhas);
    void DefineRepasses(std::vector<TLinhaRepasse> linhas);
    void DefineRoyalties(std::vector<TLinhaRoyalties> linhas);
    void DefineInativos(std::vector<TLinhaInativos> linhas);
    void DefineMatriculas(std::vector<TLinhaMatricula> linhas);
    void DefineCriticasInibidas(std::vector<TLinhaCriticaInibidaRef> linhas);
    void DefineDesbloqueios(std::vector<TLinhaDesbloqueioLinha> linhas);
    void DefineFiltrosMatriz(std::vector<TLinhaFiltroMatriz> linhas);
    void DefineContasVinculadas(std::vector<TLinhaContaVinculada> linhas);
    void DefineSenhaHomolog(const QString &senha);
    void DefineTiposCategoria(std::vector<TLinhaTipoCategoria> linhas);
    void DefineCategorias(std::vector<TLinhaCategoria> linhas);
    void DefineSituacoes(std::vector<TLinhaSituacao> linhas);
    void DefineEscolas(const QString &sigUF, std::vector<TLinhaEscola> linhas);
    void DefineReceitasOrcadas(const QString &sigUF, std::vector<TLinhaOrcamento> linhas);
    void DefineDespesasOrcadas(const QString &sigUF, std::vector<TLinhaOrcamento> linhas);

    // Drops every row held; the next query reads its table again.
    void Esquece();
    // Drops the rows of one table (every state of a per-state table).
    void Esquece(TTabelaReferencia tabela);

protected:
    // Reads the table's package into `destino` (opened). False when there is
    // no source: the table is then empty. Raises the source's errors.
    virtual bool LeTabela(const QString &pacote, TTabela &destino) const;

private:
    struct TDados;
    std::unique_ptr<TDados> FDados;
};
