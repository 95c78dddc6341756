#pragma once

#include "common/Moeda.h"
#include "common/Tipos.h"
#include "computed/OrcamentoMunicipio.h"
#include "computed/Valores_Calculados_Mun.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "model/cPasta.h"

#include <QString>
#include <memory>
#include <ostream>

// A small declaration tree for the computed values: folders made on the fly,
// each with the accounts and columns the tests name, values typed by hand.
//
// Accounts (one code each, shared by every folder), all top rows:
//   expense  33000000000 total, 331000000001 pay 60%, 331900100001 / 331900300001
//            retired / pension 60%, 331900100002 / 331900300002 retired / pension 40%,
//            331000000002 pay 40%, 33100000000, 33190010000, 33190030000,
//            33390300002, 33390306000, 34400000000
//   accumulators: 3 = 33000000000; 4 = 33000000000 - 331900100001 - 331900300001
//   revenue  the codes of Receitas(), accumulator 5 = 41112020000 + 41724010000
//   complementary information: the codes of InfComp(), column "OU"
class TArvoreCalculo {
public:
    static const QStringList &Receitas();
    static const QStringList &Despesas();
    static const QStringList &InfComp();

    TArvoreCalculo();

    // Folder rows; call before Monta. Every folder is a group-3 leaf at depth 2
    // of the direct administration, in the order added.
    void Receita(int cod);
    void Despesa(int cod, const QString &clas, const QString &subf, const QString &exib, int ordem,
                 const QString &lado = QStringLiteral("D"));
    void InformacoesComplementares(int cod);
    void Consolidadas();  // 900 revenue, 901 expense (kind "A", type "C")

    // Builds the tree (period 6 of 2020 unless told) and the service.
    void Monta(int periodo = 6);

    TPasta *P(int cod) const { return Arvore.GetPasta(Arvore.IndexOfCodPast(cod)); }
    // Types a value ("1234,56") in a folder's cell by account code and column class.
    void Poe(int cod, const QString &conta, const QString &coluna, const QString &valor);
    void Poe(int cod, const QString &conta, const QString &coluna, TMoeda valor);
    // Adds a budget row of the declaration's municipality.
    void Orcado(const QString &codigo, const QString &classe, const QString &valor, int ano = 2020,
                int muni = 350760);

    TMetadadosPastaMemoria Loja;
    std::unique_ptr<TConfiguracaoSistema> Config;
    TArvore Arvore;
    std::unique_ptr<TValoresCalculados_Mun> V;
    TOrcamentoMemoria Orcamento;  // the rows handed to V

private:
    void Pasta(TLinhaPasta linha, const QStringList &contas, const QStringList &colunas);
    int FOrdem = 0;
};

// A money text in the comma form ("-12,5").
TMoeda M(const char *texto);

// Money in test messages.
void PrintTo(const TMoeda &valor, std::ostream *os);
