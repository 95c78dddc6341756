#pragma once

#include "model/DadosGerais.h"
#include "model/ui/Vinculos.h"

#include <QWidget>
#include <array>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TAnoPeriodo;
class TkvValor;

// One person in charge: name, CPF, address, state, city, post code,
// telephone and e-mail, bound both ways to the person's data.
class TfrmResponsavel : public QWidget {
    Q_OBJECT
public:
    TfrmResponsavel(TDadosResponsavel &dados, QWidget *parent = nullptr);

    TDadosResponsavel &Dados() const { return FDados; }
    // The control of a field (named by NomeControle).
    QWidget *Controle(TCampoResponsavel campo) const;

    // The lists of the two lookups; the city list is restricted to the
    // person's state.
    void SetListas(const QVector<TItemLookup> &ufs, const QVector<TItemLookup> &municipios);
    // Restricts the city list to a state (no list: nothing happens).
    void FiltraMunicipio(const QString &Cod_UF);

    // Called with the CPF box when it is left.
    std::function<void(QLineEdit *)> OnCPFExit;

    TLookupCombo *dblUF() const { return FUF; }
    TLookupCombo *dblCidade() const { return FCidade; }
    QLineEdit *mseCPF() const { return FCPF; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    TDadosResponsavel &FDados;
    QLineEdit *FCPF;
    TLookupCombo *FUF;
    TLookupCombo *FCidade;
};

// The general data of a declaration: entity, persons in charge, totals,
// rectifying choice, previous receipt and the justification without balance.
class TfrmDadosGerais : public QWidget {
    Q_OBJECT
public:
    // The maker's pages opened by the two links.
    static QString SiteOrvak();
    static QString PaginaFaleConosco();
    static QString PaginaRecibos();

    TfrmDadosGerais(TDadosGerais &dados, QWidget *parent = nullptr);

    TDadosGerais &Dados() const { return FDados; }
    // Captions of the period, pages made current.
    void Initialize(const TAnoPeriodo &AnoPeriodo);
    // Pages made current again and every control disabled; the data object
    // is cleared by its owner.
    void Limpa();
    bool HabilitaComponentes() const { return FHabilitado; }
    void SetHabilitaComponentes(bool habilita);
    // A declaration of unavailability: the totals hide, the consolidated
    // administration's tab and the justification without balance show.
    void SetIndisponibilidade(bool indisponivel);
    // The page that hosts the consolidated-administration frame.
    QWidget *tshAdministracaoDireta() const { return FAbaAdministracao; }

    // The list of states (entity and persons) and of municipalities.
    void SetListas(const QVector<TItemLookup> &ufs, const QVector<TItemLookup> &municipios);
    void SetOnCPFExit(std::function<void(QLineEdit *)> handler);

    // The control of a field, and of a person's field.
    QWidget *Controle(TCampoDadosGerais campo) const;
    QWidget *Controle(TCampoDadosGerais pessoa, TCampoResponsavel campo) const;
    TfrmResponsavel *Responsavel(int i) const { return FResponsaveis[std::size_t(i)]; }
    // Shows the control's page and focuses it.
    bool SelecionaCampo(TCampoDadosGerais campo);

    TkvValor *Valor(TCampoDadosGerais campo) const;
    QLabel *Rotulo(TCampoDadosGerais campo) const;
    QTabWidget *pgcDadosContato() const { return FDadosContato; }
    QTabWidget *pgcResponsaveis() const { return FPessoas; }
    QTabWidget *pgcTotais() const { return FTotais; }
    QButtonGroup *rdgDeclaracaoRetificadora() const { return FRetificadora; }
    QWidget *panJustificativaRetificacao() const { return FPainelRetificacao; }
    QWidget *panJustificativaSemBalanco() const { return FPainelSemBalanco; }

private:
    void MostraRetificadora();

    TDadosGerais &FDados;
    bool FHabilitado = true;
    TLookupCombo *FUF;
    TLookupCombo *FMunicipio;
    QTabWidget *FDadosContato;
    QWidget *FAbaAdministracao;
    QWidget *FAbaResponsaveis;
    QTabWidget *FPessoas;
    std::array<TfrmResponsavel *, 4> FResponsaveis{};
    QTabWidget *FTotais;
    std::array<TkvValor *, 13> FValores{};
    std::array<QLabel *, 13> FRotulos{};
    QButtonGroup *FRetificadora;
    QWidget *FPainelRetificacao;
    QPlainTextEdit *FJustificativaRetificacao;
    TkvValor *FNumeroRecibo;
    QLabel *FSite;
    QWidget *FPainelSemBalanco;
    QPlainTextEdit *FJustificativaSemBalanco;
    QWidget *FPainelTotais;
};
