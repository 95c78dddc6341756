#pragma once

#include "common/Moeda.h"

#include <QHash>
#include <QString>
#include <vector>

class TArvore;
class TPasta;
class TControleCriticas;
class TDadosReferencia;
class TListaCriticaInibida;

// The municipality's reference row as the complementary-information fills
// read it: the text of a field ("VALOR_FUNDEB_5", ...), empty for a null.
class IReferenciaMunicipio {
public:
    virtual ~IReferenciaMunicipio() = default;
    // Whether the entity's row was found; without it nothing is taken from it.
    virtual bool Existe() const = 0;
    virtual QString Campo(const QString &Nome) const = 0;
};

// A reference row held as field texts (also the row the tests feed).
class TReferenciaMunicipioMemoria : public IReferenciaMunicipio {
public:
    TReferenciaMunicipioMemoria() = default;
    explicit TReferenciaMunicipioMemoria(QHash<QString, QString> campos) : FCampos(std::move(campos)), FExiste(true) {}
    bool Existe() const override { return FExiste; }
    QString Campo(const QString &Nome) const override { return FCampos.value(Nome); }
    void Define(const QString &Nome, const QString &Texto) { FCampos.insert(Nome, Texto); FExiste = true; }

private:
    QHash<QString, QString> FCampos;
    bool FExiste = false;
};

// The entity's row of the reference data, looked up once.
class TReferenciaMunicipioDados : public TReferenciaMunicipioMemoria {
public:
    TReferenciaMunicipioDados(const TDadosReferencia &Dados, int Cod_UF, int Cod_Muni);
};

// The derived values of the complementary-information folders (type "N"):
// figures from the municipality's reference row and sums of other folders,
// written into the folders' first column. Every write leaves alone a row the
// entity's row-unlock list names (the user types it).
class TPreenchimentoComplementares {
public:
    // `Inibidas` is the entity's suppressed-rule list (may be null);
    // `ControleCriticas` is handed to the unpaid-commitments calculator.
    TPreenchimentoComplementares(TArvore &Arvore, const IReferenciaMunicipio &Referencia,
                                 const TListaCriticaInibida *Inibidas = nullptr,
                                 TControleCriticas *ControleCriticas = nullptr);

    // After a declaration was read.
    void PreencheComplementaresAbertura();
    // A new declaration and after an import, in this order.
    void PreencheComplementaresNovo();
    void PreencheSaldoAnterior();
    void PreencheSaldoAnteriorFUNDEB();
    void PreencheSaldoAnteriorProprio();
    void PreencheTotalSaldoAnterior();
    void RepartePercentualFUNDEB();
    void PreencheItens161e1651();
    // The seven above in their order.
    void PreencheNovaDeclaracao();

    // Saving, verifying, the reports, selecting the folder.
    void PreencheItens12e162();
    void PreencheItem13();
    void PreencheItens164e1654();
    void PreencheRestosAPagar();
    void AtualizaSomatoriosComplementares();
    // The five above in their order.
    void PreencheDerivados();

    // The folders of type "N" in tree order, their lists loaded.
    std::vector<TPasta *> PastasComplementares() const;

    // "51" of (`Valor5` x 5 / `Indicador`), rounded to a whole amount with
    // halves to the even whole.
    static TMoeda ParcelaFundeb51(TMoeda Valor5, TMoeda Indicador);

private:
    TPasta *UltimaComplementar() const;
    bool Desbloqueada(const TPasta &Pasta, const QString &Codigo) const;
    // Writes an item's text in the folder's first column; false (nothing
    // written) for a missing item or an unlocked row.
    bool Escreve(TPasta &Pasta, const QString &Codigo, const QString &Texto, bool Dependentes) const;
    bool EscreveCampo(TPasta &Pasta, const QString &Codigo, const QString &Campo) const;
    static TMoeda Valor(const TPasta &Pasta, const QString &Codigo);
    static QString Texto(const TPasta &Pasta, const QString &Codigo);
    TMoeda CampoNumero(const QString &Campo) const;

    TArvore &FArvore;
    const IReferenciaMunicipio &FReferencia;
    const TListaCriticaInibida *FInibidas;
    TControleCriticas *FControleCriticas;
};

// The exit checks of the CNPJ and CPF fields: the message to show, empty
// when the field is empty (its mask's literals only) or valid.
QString ValidaCNPJSaida(const QString &Texto);
QString ValidaCPFSaida(const QString &Texto);
