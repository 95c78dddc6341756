#pragma once

#include "common/Moeda.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TNodo;
class TClsControleLeituraCriticas;

// Stored and compared by ordinal.
enum class TCriticaStatus { csIndefined, csPendente, csAviso, csOk, csInibida };
enum class TCriticaStatusLeitura { cslIndefinido, cslNaoLida, cslLida };
enum class TTargetType { ttNenhum, ttWinControl, ttNodo, ttPasta, ttDemonstrativoFuncaoEducacao };

// Where a finding points: what the main window shows when the user clicks its
// title. Only the part named by TargetType is meaningful.
struct TTarget {
    static constexpr int TamanhoItem = 12;
    static constexpr int TamanhoColuna = 2;

    TNodo *Nodo = nullptr;
    TTargetType TargetType = TTargetType::ttNenhum;
    // ttWinControl: a field of the node's data object (the value of its
    // TCampo* enumeration); for a person of the general data, also the
    // person (0 to 3), else -1. The frame maps the field to its control.
    int Campo = -1;
    int Responsavel = -1;
    // The field of a frame's grid (the staff-pay frame's list of records).
    static constexpr int CampoGrade = 1000;
    // ttPasta: an account's display code and a column class code.
    QString Item;
    QString Coluna;
    // ttDemonstrativoFuncaoEducacao: the cell of the statement grid.
    int Col = 0;
    int Row = 0;

    static TTarget Controle(TNodo *nodo, int campo, int responsavel = -1);
    static TTarget Pasta(TNodo *pasta, const QString &item, const QString &coluna);
    static TTarget DoNodo(TNodo *nodo);
    static TTarget Demonstrativo(TNodo *nodo, int col, int row);
};

// One finding of a verification: the outcome of one rule-table row.
class TCritica {
public:
    explicit TCritica(TClsControleLeituraCriticas *poControleLeituraCriticas);

    int Ano = 0;
    int Peri = 0;
    int Codigo = 0;
    int NumeroCondicao = 0;
    QString Titulo;
    QString Texto;
    TCriticaStatus Status = TCriticaStatus::csIndefined;
    TTarget TargetFocus;
    bool Clicavel = false;

    TClsControleLeituraCriticas *ControleLeituraCriticas() const { return FControleLeitura; }
    // Read from and written to the read-mark set, never cached here.
    TCriticaStatusLeitura StatusLeitura() const;
    void SetStatusLeitura(TCriticaStatusLeitura status);
    // "530.1"
    QString Chave() const;
    bool Falhou() const { return Status == TCriticaStatus::csPendente || Status == TCriticaStatus::csAviso; }

private:
    TClsControleLeituraCriticas *FControleLeitura;
};

// A named group of findings; owns them.
class TGrupoCriticas {
public:
    explicit TGrupoCriticas(QString AName) : Nome(std::move(AName)) {}
    TGrupoCriticas(const TGrupoCriticas &) = delete;
    TGrupoCriticas &operator=(const TGrupoCriticas &) = delete;

    QString Nome;

    int Adiciona(std::unique_ptr<TCritica> Objeto);
    void Limpa() { FCriticas.clear(); }
    int Total() const { return int(FCriticas.size()); }
    int Total(TCriticaStatus Status) const;
    // Unread findings that failed (pending or warning).
    int TotalLeituraPendente() const;
    // nullptr outside the list.
    TCritica *GetCritica(int Index) const;

private:
    std::vector<std::unique_ptr<TCritica>> FCriticas;
};

// The eight groups of the controller, in order; does not own them.
class TGruposCriticas {
public:
    void Adiciona(TGrupoCriticas *grupo) { FGrupos.push_back(grupo); }
    void Limpa() { FGrupos.clear(); }
    // nullptr outside the list.
    TGrupoCriticas *Get(int Index) const;
    // The number of groups.
    int Total() const { return int(FGrupos.size()); }
    int Avisos() const { return Soma(TCriticaStatus::csAviso); }
    int Pendentes() const { return Soma(TCriticaStatus::csPendente); }
    int Inibidas() const { return Soma(TCriticaStatus::csInibida); }
    int NaoLidas() const;

private:
    int Soma(TCriticaStatus status) const;
    std::vector<TGrupoCriticas *> FGrupos;
};

// One row of the rule table.
class TCriticaTeste {
public:
    TCriticaTeste(int NumCritica, int NumCondicao) : NumeroCritica(NumCritica), NumeroCondicao(NumCondicao) {}

    int NumAno = 0;
    int NumPeri = 0;
    int NumeroCritica;
    int NumeroCondicao;
    QString IdentificadorTipo;
    TMoeda ValorMargemErro;
    TMoeda ValorReferencia;
    QString IdentificadorTipoCondicao;
    QString DescricaoColuna;
    QString DescricaoTeste;
    QString DescricaoCondicao;

    // As stored.
    QString NomeCriticaArmazenado;
    QString MensagemErroArmazenada;

    // The title with every "%p" (either case) read as "%d".
    QString NomeCritica() const;
    // The template with every "%p" (either case) read as the placeholder
    // its rule formats with ("%d" or "%s"); unchanged for other rules.
    QString DescricaoMensagemErro() const;
    // csPendente for "P", csAviso for "A"; csOk for anything else (the table
    // loader refuses any other kind).
    TCriticaStatus StatusCritica() const;

    // The placeholder "%p" stands for in a rule's template; empty when it stays.
    static QString MarcadorMensagem(int numeroCritica, int numeroCondicao);
};

// The loaded rule rows, in load order; owns them.
class TCriticasTeste {
public:
    int Count() const { return int(FTestes.size()); }
    void Adiciona(std::unique_ptr<TCriticaTeste> teste) { FTestes.push_back(std::move(teste)); }
    void Limpa() { FTestes.clear(); }
    // nullptr outside the list.
    TCriticaTeste *Get(int Index) const;
    // The first row with both numbers; nullptr when none.
    TCriticaTeste *GetTeste(int NumeroCritica, int NumeroCondicao) const;
    TCriticaTeste *GetTestePeriodo(int NumeroCritica, int NumeroCondicao, int NumPeri) const;
    bool ExisteCriticaCondicao(int NumeroCritica, int NumeroCondicao) const;

private:
    std::vector<std::unique_ptr<TCriticaTeste>> FTestes;
};

// Formats a message template from the store without trusting it: "%s" and
// "%d" (either case) take the next value, "%%" is one "%", and every other
// "%" sequence, or a placeholder with no value left, stays as it is.
QString FormataMensagem(const QString &modelo, const QStringList &valores);
