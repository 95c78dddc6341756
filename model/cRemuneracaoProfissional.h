#pragma once

#include "common/Moeda.h"
#include "common/Tipos.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TArvore;
class TControlListaRemuneracaoProfissional;

// One professional's gross pay of one month, split by source. Never a node
// of the tree; its caption is the staff-pay node's.
class TRemuneracaoProfissional {
public:
    // Called when a money field changes: the record and a snapshot of it
    // taken before the change.
    using TRemuneracaoChangeEvent =
        std::function<void(const TRemuneracaoProfissional *NewSender, const TRemuneracaoProfissional *OldSender)>;

    TRemuneracaoProfissional() = default;
    TRemuneracaoProfissional(const TRemuneracaoProfissional &) = delete;
    TRemuneracaoProfissional &operator=(const TRemuneracaoProfissional &) = delete;

    int id() const { return Fid; }
    const QString &mes() const { return Fmes; }
    const QString &cpf() const { return Fcpf; }
    const QString &nome() const { return Fnome; }
    const QString &idEscola() const { return FidEscola; }
    const QString &nomeEscola() const { return FnomeEscola; }
    const QString &cargaHoraria() const { return FcargaHoraria; }
    const QString &idTipoCategoria() const { return FidTipoCategoria; }
    const QString &tipoCategoria() const { return FtipoCategoria; }
    const QString &idCategoria() const { return FidCategoria; }
    const QString &categoria() const { return Fcategoria; }
    TMoeda vencimentoBase() const { return FvencimentoBase; }
    TMoeda vencimentoFUNDEB60() const { return FvencimentoFUNDEB60; }
    TMoeda vencimentoFUNDEB40() const { return FvencimentoFUNDEB40; }
    TMoeda vencimentoOutros() const { return FvencimentoOutros; }
    // As supplied by the writer; the record does not recompute it.
    TMoeda vencimentoTotal() const { return FvencimentoTotal; }

    void SetId(int valor) { Fid = valor; }
    void SetMes(const QString &valor) { Fmes = valor; }
    void SetCpf(const QString &valor) { Fcpf = valor; }
    void SetNome(const QString &valor) { Fnome = valor; }
    // Stored as eight digits: the text read as a number, "00000000" when it is none.
    void SetIdEscola(const QString &valor);
    void SetNomeEscola(const QString &valor) { FnomeEscola = valor; }
    void SetCargaHoraria(const QString &valor) { FcargaHoraria = valor; }
    void SetIdTipoCategoria(const QString &valor) { FidTipoCategoria = valor; }
    void SetTipoCategoria(const QString &valor) { FtipoCategoria = valor; }
    void SetIdCategoria(const QString &valor) { FidCategoria = valor; }
    void SetCategoria(const QString &valor) { Fcategoria = valor; }
    // The money setters report a change of value to the handler.
    void SetVencimentoBase(TMoeda valor) { MudaValor(&TRemuneracaoProfissional::FvencimentoBase, valor); }
    void SetVencimentoFUNDEB60(TMoeda valor) { MudaValor(&TRemuneracaoProfissional::FvencimentoFUNDEB60, valor); }
    void SetVencimentoFUNDEB40(TMoeda valor) { MudaValor(&TRemuneracaoProfissional::FvencimentoFUNDEB40, valor); }
    void SetVencimentoOutros(TMoeda valor) { MudaValor(&TRemuneracaoProfissional::FvencimentoOutros, valor); }
    void SetVencimentoTotal(TMoeda valor) { MudaValor(&TRemuneracaoProfissional::FvencimentoTotal, valor); }

    // Written directly, without a write routine.
    QString idSituacao;
    QString situacao;

    const TRemuneracaoChangeEvent &OnChangeEVent() const { return FOnChange; }
    void SetOnChangeEVent(TRemuneracaoChangeEvent handler) { FOnChange = std::move(handler); }

    // Every field but the handler, straight into the other record.
    void CopyTo(TRemuneracaoProfissional *RemuneracaoProfissional) const;
    // Every field of the other record through this record's write routines.
    void CopyFrom(const TRemuneracaoProfissional *RemuneracaoProfissional);

    // The 18 fields of the record's text line, after its "I": id, month, CPF,
    // name, school, ..., the five amounts in their shortest decimal form.
    QStringList CamposTexto() const;
    // Takes the 18 fields (as CamposTexto writes them) through the write
    // routines; false, changing nothing, when a field is missing or the id or
    // an amount is not a number.
    bool LeCamposTexto(const QStringList &campos);
    // The record's text line: "I;" and the 18 fields.
    QString LinhaTexto() const;
    // Appends the record's line to the file, after the title line when asked;
    // false when the file exists and fwaAbort is given. Raises EErro on an
    // input or output error.
    bool ExportaParaArquivo(const QString &NomeArquivo, TFileExistWriteAction FileExistWriteAction,
                            bool ImprimeTitulo) const;

private:
    void MudaValor(TMoeda TRemuneracaoProfissional::*campo, TMoeda valor);

    int Fid = 0;
    QString Fmes;
    QString Fcpf;
    QString Fnome;
    QString FidEscola;
    QString FnomeEscola;
    QString FcargaHoraria;
    QString FidTipoCategoria;
    QString FtipoCategoria;
    QString FidCategoria;
    QString Fcategoria;
    TMoeda FvencimentoBase;
    TMoeda FvencimentoFUNDEB60;
    TMoeda FvencimentoFUNDEB40;
    TMoeda FvencimentoOutros;
    TMoeda FvencimentoTotal;
    TRemuneracaoChangeEvent FOnChange;
};

// The records of one month, with their running totals.
class TListaRemuneracaoProfissional {
public:
    TListaRemuneracaoProfissional(int mes, TControlListaRemuneracaoProfissional *owner,
                                  TListaRemuneracaoProfissional *mesAnterior);
    ~TListaRemuneracaoProfissional();
    TListaRemuneracaoProfissional(const TListaRemuneracaoProfissional &) = delete;
    TListaRemuneracaoProfissional &operator=(const TListaRemuneracaoProfissional &) = delete;

    // Takes the record and adds its amounts to the totals; -1 for none.
    int Add(std::unique_ptr<TRemuneracaoProfissional> AObject);
    // Takes the record's amounts off the totals, removes and frees it;
    // its former index, -1 when it is not in the list.
    int Remove(TRemuneracaoProfissional *AObject);
    void Clear();
    int Count() const { return int(FLista.size()); }
    // nullptr when Index is out of range.
    TRemuneracaoProfissional *GetItem(int Index) const;
    TRemuneracaoProfissional *operator[](int Index) const { return GetItem(Index); }
    int IndexOf(const TRemuneracaoProfissional *AObject) const;

    TMoeda totalGeral() const { return FtotalGeral; }
    TMoeda totalVencimento60() const { return FtotalVencimento60; }
    TMoeda totalVencimento40() const { return FtotalVencimento40; }
    TMoeda totalRemuneracao() const { return FtotalRemuneracao; }
    TMoeda totalOutros() const { return FtotalOutros; }
    // Plain assignment, for months whose records are not held.
    void SetTotalGeral(TMoeda v) { FtotalGeral = v; }
    void SetTotalVencimento60(TMoeda v) { FtotalVencimento60 = v; }
    void SetTotalVencimento40(TMoeda v) { FtotalVencimento40 = v; }
    void SetTotalRemuneracao(TMoeda v) { FtotalRemuneracao = v; }
    void SetTotalOutros(TMoeda v) { FtotalOutros = v; }

    TListaRemuneracaoProfissional *ListaMesAnterior() const { return FMesAnterior; }
    int mes() const { return FMes; }
    TControlListaRemuneracaoProfissional *Owner() const { return FOwner; }

private:
    void Soma(const TRemuneracaoProfissional &r, int sinal);

    std::vector<std::unique_ptr<TRemuneracaoProfissional>> FLista;
    TMoeda FtotalGeral;
    TMoeda FtotalVencimento60;
    TMoeda FtotalVencimento40;
    TMoeda FtotalRemuneracao;
    TMoeda FtotalOutros;
    int FMes;
    TControlListaRemuneracaoProfissional *FOwner;
    TListaRemuneracaoProfissional *FMesAnterior;
};

// The twelve months of staff pay, January first.
class TControlListaRemuneracaoProfissional {
public:
    TControlListaRemuneracaoProfissional();
    ~TControlListaRemuneracaoProfissional();
    TControlListaRemuneracaoProfissional(const TControlListaRemuneracaoProfissional &) = delete;
    TControlListaRemuneracaoProfissional &operator=(const TControlListaRemuneracaoProfissional &) = delete;

    // Files the record under its month. Raises EErro for a month that is 0
    // or not a number, and for a month outside 1 to 12; nothing is added then.
    int Add(std::unique_ptr<TRemuneracaoProfissional> AObject);
    // The list of month IndexMes (1 to 12); raises EErro outside that range.
    TListaRemuneracaoProfissional *GetItemList(int IndexMes) const;
    TRemuneracaoProfissional *GetItem(int mes, int Index) const;

    void Clear();
    void Clear(const std::vector<int> &ListaMesesPeriodo);

    // Over all twelve months; over the months named; over months 1 to CountMesFim.
    TMoeda GetTotalRemuneracao() const;
    TMoeda GetTotalRemuneracao(const std::vector<int> &ListaMesesPeriodo) const;
    TMoeda GetTotalRemuneracao(int CountMesFim) const;
    TMoeda GetTotalVencimento60() const;
    TMoeda GetTotalVencimento60(const std::vector<int> &ListaMesesPeriodo) const;
    TMoeda GetTotalVencimento60(int CountMesFim) const;
    TMoeda GetTotalVencimento40() const;
    TMoeda GetTotalVencimento40(const std::vector<int> &ListaMesesPeriodo) const;
    TMoeda GetTotalVencimento40(int CountMesFim) const;
    TMoeda GetTotalOutros() const;
    TMoeda GetTotalOutros(const std::vector<int> &ListaMesesPeriodo) const;
    TMoeda GetTotalOutros(int CountMesFim) const;
    TMoeda GetTotalGeral() const;
    TMoeda GetTotalGeral(const std::vector<int> &ListaMesesPeriodo) const;
    TMoeda GetTotalGeral(int CountMesFim) const;

    const QString &Name() const { return FName; }
    void SetName(const QString &name) { FName = name; }

private:
    using TTotal = TMoeda (TListaRemuneracaoProfissional::*)() const;
    TMoeda Soma(TTotal total, const std::vector<int> &meses) const;
    TMoeda SomaAte(TTotal total, int CountMesFim) const;

    std::array<std::unique_ptr<TListaRemuneracaoProfissional>, 12> FMeses;
    QString FName;
};

// The program-wide holder of the staff pay of the open declaration.
class TCentralDados {
public:
    explicit TCentralDados(TArvore *AArvore);
    ~TCentralDados();
    TCentralDados(const TCentralDados &) = delete;
    TCentralDados &operator=(const TCentralDados &) = delete;

    TArvore *Arvore() const { return FArvore; }
    TControlListaRemuneracaoProfissional *ListaRemuneracoesProfissionais() const { return FLista.get(); }
    TListaRemuneracaoProfissional *GetListaRemuneracoesProfissionais(int Mes) const;

    // Sums over the months of the tree's configured period (0 without a
    // tree or configuration).
    TMoeda GetValor_FUNDEB_40_Total() const;
    TMoeda GetValor_FUNDEB_60_Total() const;
    // Sums over the given months.
    TMoeda GetValor_FUNDEB_40_Total(const std::vector<int> &ListaMesesPeriodo) const;
    TMoeda GetValor_FUNDEB_60_Total(const std::vector<int> &ListaMesesPeriodo) const;

    void Clear();

private:
    TArvore *FArvore;
    std::unique_ptr<TControlListaRemuneracaoProfissional> FLista;
};

// The one holder of the running program; the main window replaces it at each
// configuration of the system.
TCentralDados *InstanciaCentralDados();
void DefineInstanciaCentralDados(std::unique_ptr<TCentralDados> central);
