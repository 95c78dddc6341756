#pragma once

#include "common/Moeda.h"
#include "common/Tipos.h"
#include "files/DocumentoDeclaracao.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// The names the general-data frame shows for state and municipality codes;
// empty for a code the reference data do not hold.
class IReferenciaEntes {
public:
    virtual ~IReferenciaEntes() = default;
    virtual QString NomeUF(int Cod_UF) const = 0;
    virtual QString NomeMunicipio(int Cod_UF, int Cod_Muni) const = 0;
};

// The header ("Configuracao") of a declaration file and its declaration kind.
struct TCabecalhoDeclaracao {
    QString Num_Ano, Num_Peri, VersaoOrvak;
    QString Cod_Muni_Texto;
    int Cod_UF = 0;
    int Cod_Muni = 0;
    QString Nom_UF, Sig_UF, Nom_Muni, EmailRecibo;
    bool UtilizaIndireta = false;
    bool BalancoConsolidado = false;
    bool SemBalanco = false;
};

// Reads and checks the header of a parsed file: the root is "Orvak", the
// codes are integers and the general data name the header's municipality.
// False, with the reason, otherwise.
bool LeCabecalhoDeclaracao(const TElementoXml &Raiz, TCabecalhoDeclaracao &Cabecalho, QString &Erro);

// A declaration file parsed and checked whole, before anything is changed.
struct TPastaLida {
    struct TCelula {
        int Cod_Item = 0;
        int Cod_Colu = 0;
        QString Texto;  // in the program's number form
    };
    int Cod_Past = 0;
    QString Idn_Dire_Indi, Nom_Inst, Idn_Desp_Rece, Idn_Tipo_Past;
    std::vector<TCelula> Celulas;
};

struct TInstituicaoLida {
    int Codigo = 0;
    QString Nome, CNPJ, Responsavel, Telefone, Email, Direta_Indireta;
};

struct TResponsavelLido {
    std::array<QString, 11> Campos;  // in the person element's order
};

struct TRemuneracaoLida {
    int id = 0;
    int Mes = 0;
    QString mes, cpf, nome, idEscola, cargaHoraria, idTipoCategoria, idCategoria, idSituacao;
    std::array<TMoeda, 5> Valores{};  // base, FUNDEB 60, FUNDEB 40, others, total
};

struct TTotaisMes {
    std::array<TMoeda, 5> Valores{};  // pay, FUNDEB 60, FUNDEB 40, others, total
};

struct TDeclaracaoLida {
    TCabecalhoDeclaracao Cabecalho;

    QString UF, Municipio;
    std::array<TMoeda, 13> Totais{};  // in the order of the general data's fields
    std::array<TResponsavelLido, 4> Responsaveis;
    QString NumeroRecibo;
    int Retificadora = -1;
    QString JustificativaRetificacao, JustificativaSemBalanco;

    bool TemAdministracaoDireta = false;
    QString AdmNome, AdmCNPJ, AdmTelefone, AdmEmail;

    std::vector<TInstituicaoLida> Instituicoes;
    std::vector<TPastaLida> Pastas;  // in document order

    bool TemDemonstrativo = false;
    struct TLinha {
        QString Subfuncao;
        std::array<QString, 3> Valores;  // in the program's number form
    };
    std::vector<TLinha> LinhasDigitadas;  // the "U" rows

    bool TemResponsabilidade = false;
    int Metodologia = -1;
    QString Diferencas, NotaFUNDEB, NotaRREO;
    bool Certidao = false, Decisao = false;

    bool TemRemuneracao = false;
    std::vector<TRemuneracaoLida> Remuneracoes;  // every line, with its counter

    bool TemLeituraCriticas = false;
    QString LeituraCriticas;
};

// Parses the body of a file whose header passed. False, with the reason, for
// a number, code or value the file form does not allow.
bool LeCorpoDeclaracao(const TElementoXml &Raiz, TDeclaracaoLida &Lida, QString &Erro);

// Reads a text in the file's number form ("," decimals, "." thousands) into
// the program's form, checking that it is a value; empty when it is not.
std::optional<QString> ValorArquivo(const QString &Texto);
// A monthly total in either decimal form ("1234,5" or "1234.5"); empty when
// it is not a number.
std::optional<TMoeda> ValorTotalMes(const QString &Texto);

// The statement of an earlier bimester's file and its monthly staff-pay
// totals, read through a parse of their own. An unreadable file reads as
// missing; months outside 1 to 12 are ignored.
struct TDeclaracaoAnterior {
    bool Lida = false;
    std::vector<TValoresConsolidados> Demonstrativo;
    std::vector<std::pair<int, TTotaisMes>> TotaisMes;
};
TDeclaracaoAnterior LeDeclaracaoAnterior(const QString &Arquivo);
