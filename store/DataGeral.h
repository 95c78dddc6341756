#pragma once

#include "store/DadosReferencia.h"
#include "table/TabelaDados.h"

#include <QString>
#include <memory>

class TAnoPeriodo;
class TControleMetadados;
class TEnteFederado;
class TListaCriticaInibida;
class TListaDesbloqueioLinha;
struct TMatriculasNivel;
struct TRepassesBrux;

// The reference tables of the metadata store: states and municipalities,
// the parameter table, notices, indicators, staff categories and situations,
// census schools, the entity's reference figures, budgeted revenue and
// expense, suppressed rules and unlocked lines, ledger-matrix filters and
// linked accounts; their filters and lookups, the loading of the entity's
// reference data, and the installation of the tables received from outside
// the store. Tables are bound to fresh extracts of their packages ("bind");
// "reopen" closes a table when open and opens it again.
//
// The tables below are cursors for the forms' lookups and the loaders; every
// other reader uses the value-row queries of `TDadosReferencia`, which read
// the same packages into rows of their own and never move these cursors.
class TdtmGeral : public TDadosReferencia {
public:
    TdtmGeral();
    ~TdtmGeral() override;
    TdtmGeral(const TdtmGeral &) = delete;
    TdtmGeral &operator=(const TdtmGeral &) = delete;

    // Bound when the controller is set, in this order.
    TTabela cdsUF{QStringLiteral("cdsUF")};                                      // "UF.cml", NOM_UF
    TTabela cdsAvisos{QStringLiteral("cdsAvisos")};                              // "ME_Avisos_Sistema.cml"
    TTabela cdsParametro{QStringLiteral("cdsParametro")};                        // "Parametro.cml"
    TTabela cdsPeriodo{QStringLiteral("cdsPeriodo")};                            // "Periodo.cml"
    TTabela cdsIndicador{QStringLiteral("cdsIndicador")};                        // "ME_Indicador.cml"
    TTabela cdsItem{QStringLiteral("cdsItem")};                                  // "ME_Item.cml"
    TTabela cdsTipoCategoriaProfissional{QStringLiteral("cdsTipoCategoriaProfissional")};  // TIP_CATE
    TTabela cdsCategoriaProfissional{QStringLiteral("cdsCategoriaProfissional")};          // NOM_CATE
    TTabela cdsSituacaoProfissional{QStringLiteral("cdsSituacaoProfissional")};            // CO_SITUACAO_PROFISSIONAL
    TTabela cdsMunicipio{QStringLiteral("cdsMunicipio")};                        // "ME_Municipios.cml", then the state's
    TTabela cdsDadosMunicipio{QStringLiteral("cdsDadosMunicipio")};              // "Dados_Municipio.cml"
    TTabela cdsMun_Declaracao_Recibo{QStringLiteral("cdsMun_Declaracao_Recibo")};  // "ME_Recibo.cml"
    TTabela cdsRepasseBrux{QStringLiteral("cdsRepasseBrux")};                    // "Repasses_Brux.cml"
    TTabela cdsRoyaltiesPetroleo{QStringLiteral("cdsRoyaltiesPetroleo")};        // "Royalties_Petroleo.cml"
    TTabela cdsDespesasInativos{QStringLiteral("cdsDespesasInativos")};          // "Inativos.cml"
    TTabela cdsMatriculas{QStringLiteral("cdsMatriculas")};                      // "Matricula_Nivel.cml"
    TTabela cdsCriticasTeste{QStringLiteral("cdsCriticasTeste")};                // "ME_Criticas_Teste.cml"
    TTabela cdsUFContador{QStringLiteral("cdsUFContador")};                      // "ME_UF.cml", NOM_UF
    TTabela cdsUFGovernante{QStringLiteral("cdsUFGovernante")};
    TTabela cdsUFSecEducacao{QStringLiteral("cdsUFSecEducacao")};
    TTabela cdsUFSecFazenda{QStringLiteral("cdsUFSecFazenda")};
    TTabela cdsMunContador{QStringLiteral("cdsMunContador")};                    // "ME_Municipios.cml", NOM_MUNI
    TTabela cdsMunGovernante{QStringLiteral("cdsMunGovernante")};
    TTabela cdsMunSecEducacao{QStringLiteral("cdsMunSecEducacao")};
    TTabela cdsMunSecFazenda{QStringLiteral("cdsMunSecFazenda")};
    TTabela cdsParametroSenha{QStringLiteral("cdsParametroSenha")};              // "ME_Parametro_Senha.cml"
    TTabela cdsDesbloquioLinha{QStringLiteral("cdsDesbloquioLinha")};            // "ME_Desbloqueio_Linhas.cml"
    TTabela cdsFiltrosMatriz{QStringLiteral("cdsFiltrosMatriz")};                // "ME_Filtros_Matriz_Saldos.cml"
    TTabela cdsContasVinculadas{QStringLiteral("cdsContasVinculadas")};          // "ME_Contas_Vinculadas_Orvak_STN.cml"

    // Bound on demand.
    TTabela cdsCriticasInibidas{QStringLiteral("cdsCriticasInibidas")};          // "ME_Criticas_Inibidas.cml"
    TTabela cdsRO_Municipio{QStringLiteral("cdsRO_Municipio")};                  // "RO_Municipio" + UF + ".cml"
    TTabela cdsDO_Municipio{QStringLiteral("cdsDO_Municipio")};                  // "DO_Municipio" + UF + ".cml"
    TTabela cdsEscolaCenso{QStringLiteral("cdsEscolaCenso")};                    // "ME_Escolas_Censo_" + UF + ".cml", COD_ESCOLA

    TControleMetadados *ControleMetadados() const { return FControleMetadados; }
    // Binds the tables of the first group (nothing is opened).
    void SetControleMetadados(TControleMetadados *controle);

    // Filters and lookups.
    void FiltraMunicipio(int Cod_UF);
    void FiltraMunGovernante(int Cod_UF);
    void FiltraMunSecEducacao(int Cod_UF);
    void FiltraMunSecFazenda(int Cod_UF);
    void FiltraMunContador(int Cod_UF);
    void FiltraCategorias(int idTipoCategoria);
    void CarregaAvisos(const QString &CodAviso);
    void CarregaAvisosTodosEstados(const QString &CodAviso);
    void CarregaAvisosEstado(const QString &CodAviso, int CodUF);
    void CarregaAvisosMunicipio(const QString &CodAviso, int CodUF, int CodMuni);
    bool CodigoUFExiste(int Cod_UF);
    bool CodigoMunicipioExiste(int Cod_UF, int Cod_Muni);
    bool ObtemDadosReceitasOrcadas(const QString &Sig_UF, int Cod_Muni);
    bool ObtemDadosDespesasOrcadas(const QString &Sig_UF, int Cod_Muni);
    int ObtemReciboAnterior(int Cod_UF, int Cod_Muni);
    QString ObtemSenhaHomolog();
    QString TipoCategoriaExisteId(const QString &id);
    QString SituacaoExisteId(const QString &id);
    QString CategoriaExisteId(const QString &id, const QString &idTipo);
    QString ExisteIdEscola(const QString &id);
    // The current category type changed: the categories are reopened on the
    // first category of that type.
    void TipoCategoriaMudou();

    // The entity's reference data.
    void CarregaDadosEnteFederado(const TAnoPeriodo &AnoPeriodo, TEnteFederado &EnteFederado);
    void CarregaMatriculas(const TAnoPeriodo &AnoPeriodo, int Cod_UF, int Cod_Muni, TMatriculasNivel &Matriculas);
    void CarregaRepassesBrux(TRepassesBrux &RepassesBrux, const TAnoPeriodo &AnoPeriodo, int Cod_UF, int Cod_Muni);
    void CarregaCriticasInibidas(const TAnoPeriodo &AnoPeriodo, int Cod_UF, int Cod_Muni,
                                 std::unique_ptr<TListaCriticaInibida> &CriticasInibidas);
    void CarregaDesbloqueioLinha(const TAnoPeriodo &AnoPeriodo, int Cod_UF, int Cod_Muni,
                                 std::unique_ptr<TListaDesbloqueioLinha> &ListaDesbloqueioLinha);
    void CarregaDadosRemuneracao(const TAnoPeriodo &AnoPeriodo, TEnteFederado &Ente);
    void CarregaMatrizSaldosContabeis(const TAnoPeriodo &AnoPeriodo, TEnteFederado &EnteFederado);

    // Install a table received from outside into the store the controller
    // reads (which must be the store of the year Ano) and its index. False
    // when the file could not be copied over the package (nothing changed); a
    // failure after the copy restores the previous package and index and
    // raises; an install cut short is undone at the next configuration.
    bool TestaArquivoCriticasInibidas(const QString &Arquivo, int Ano);
    bool TestaArquivoDesbloqueioLinha(const QString &Arquivo, int Ano);
    bool TestaArquivoMatriculas(const QString &Arquivo, int Ano);

protected:
    bool LeTabela(const QString &pacote, TTabela &destino) const override;

private:
    TControleMetadados &Controle() const;
    void Liga(TTabela &tabela, const QString &pacote);
    void FiltraMunPessoa(TTabela &tabela, int Cod_UF);
    void CarregaAvisosFiltro(const QString &filtro);
    bool InstalaTabela(const QString &Arquivo, int Ano, const QString &tabela, TTabela &dataset,
                       const QString &mensagem, bool encripta);

    TControleMetadados *FControleMetadados = nullptr;
};
