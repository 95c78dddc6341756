#pragma once

#include "common/Moeda.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class TArvore;
class TPasta;

// The queries that read money out of a declaration tree: an item or an
// accumulator of one folder, an item summed over the entry folders of one
// side, a complementary-information value, and sums over the expense folders
// selected by class, sub-function, display code and order number. They only
// read (the complementary-information folder's lists are loaded when needed).
// Every sum walks the tree in node order and starts at 0; a missing column,
// item or accumulator contributes 0.
//
// Codes passed as a QVariant are one text, a QStringList or a QVariantList of
// texts (elements that are not texts are skipped); a null QVariant holds none.
class TOperadorArvore {
public:
    // The order-number ranges that split early-childhood folders into day care
    // ("C") and pre-school ("P"); each group of queries keeps its own.
    enum class TFaixa {
        Pagamento,     // 66..82 or 127..143 / 84..100 or 145..161
        Nivel,         // 65..82 or 126..143 / 84..100 or 144..161
        OutrasFundeb,  // 126..143 / 144..161
    };
    // Whether an order number is in the range of `tipo` ("C", "P"; "CP" takes
    // every number, any other type none).
    static bool NaFaixa(TFaixa faixa, const QString &tipo, int ordem);

    // A folder node of the tree and whether it is a leaf (no deeper next node).
    struct TPastaArvore {
        TPastaArvore(TPasta *pasta, bool folha);
        TPasta *Pasta = nullptr;
        bool Folha = false;
        bool Entrada() const { return FEntrada; }              // leaf of type "E"
        bool DespesaGrupo3() const { return FDespesaGrupo3; }  // leaf entry expense folder of group 3

    private:
        bool FEntrada = false;
        bool FDespesaGrupo3 = false;
    };

    explicit TOperadorArvore(TArvore *Arvore);
    TArvore *Arvore() const { return FArvore; }

    // Sheet-wide item sum over the leaf entry folders of side `TipoPlanilha`
    // ("R", "D") that have a column of class `Coluna`; every item with the
    // code counts, also twice in one folder.
    TMoeda GetValorItem(const QVariant &CodigoExibicaoItem, const QString &TipoPlanilha, const QString &Coluna) const;
    // The first item with the code in the folder's column of that class.
    TMoeda GetValorItem(const QVariant &CodigoExibicaoItem, const QString &Coluna, const TPasta *Pasta) const;
    TMoeda GetValorAcumulador(int CodigoAcumulador, const QString &Coluna, const TPasta *Pasta) const;
    // Column "OU" of the folders of type "N"; the last such folder in tree
    // order decides, even when it lacks the item.
    TMoeda GetValorInformacoesComplementares(const QString &CodigoExibicao) const;

    // Net pay of teaching staff (item 331000000001 less 331900100001 and
    // 331900300001) of the group-3 expense folders of a class and sub-function.
    TMoeda GetPagtoProfMagisterioFUNDEB(const QString &GrupoDespesa, const QString &CodigoSubFuncao,
                                        const QString &Coluna, const QString &tipo) const;
    // Other FUNDEB expense of a sub-function (class "F"): the netted form for
    // the display codes of the sub-function's row, accumulator 4 for the others.
    TMoeda GetOutrasDespesasFUNDEB(const QString &CodigoSubFuncao, const QString &Coluna) const;
    // Accumulator 4 less the net teaching-staff pay of the class-"F" folders in
    // the day-care (126..143) or pre-school (144..161) range; `GrupoDespesa`
    // and `tipo` are not used.
    TMoeda GetOutrasDespesasFUNDEBEnsinoInfantilCreche(const QString &GrupoDespesa, const QString &CodigoSubFuncao,
                                                       const QString &Coluna, const QString &tipo) const;
    TMoeda GetOutrasDespesasFUNDEBEnsinoInfantilPreEscola(const QString &GrupoDespesa, const QString &CodigoSubFuncao,
                                                          const QString &Coluna, const QString &tipo) const;
    // The same selection and sum as GetPagtoProfMagisterioFUNDEB.
    TMoeda GetOutrasDespesasFUNDEB2(const QString &GrupoDespesa, const QString &CodigoSubFuncao, const QString &Coluna,
                                    const QString &tipo) const;
    // Accumulator 4 of the leaf entry folders (either side) of a class, by
    // sub-function (null: every one) and order-number range, leaving out
    // display codes.
    TMoeda GetValorTotalDespesasExcetoInativos(const QString &GrupoDespesa, const QString &tipo,
                                               const QVariant &CodigoSubFuncao, const QString &Coluna,
                                               const QVariant &ExcetoCodigoExibicao) const;
    // Accumulator 4 of every class-"V" entry folder (leaf or not) whose display
    // code or sub-function is "98".
    TMoeda GetDespVincContribSocialSalarioEducExcetoInativos(const QString &Coluna) const;

    // Calls f(const TPastaArvore &) for every folder node in tree order.
    template <typename F>
    void ParaCadaPasta(F &&f) const
    {
        if (FNivelVisao > 0) {
            for (const TPastaArvore &p : FVisao)
                f(p);
            return;
        }
        for (const TPastaArvore &p : ListaPastas())
            f(p);
    }

    // While a view is alive the queries walk a list of the tree's folders taken
    // when the first view opened, instead of the node list. Open one only
    // around reads during which the tree's structure does not change.
    class TVisao {
    public:
        explicit TVisao(const TOperadorArvore &Operador);
        ~TVisao();
        TVisao(const TVisao &) = delete;
        TVisao &operator=(const TVisao &) = delete;

    private:
        const TOperadorArvore &FOperador;
    };

    // The first item with the code, and the accumulator with the code, in the
    // folder's column of index `coluna`; 0 when either is missing or `coluna` is -1.
    static TMoeda Item(const TPasta &Pasta, const QString &Codigo, int coluna);
    static TMoeda Acumulador(const TPasta &Pasta, int Codigo, int coluna);

    // Whether a folder is a node of the tree (in the view while one is open).
    bool ContemPasta(const TPasta *Pasta) const;

private:
    std::vector<TPastaArvore> ListaPastas() const;

    TArvore *FArvore;
    mutable std::vector<TPastaArvore> FVisao;
    mutable int FNivelVisao = 0;
};

// The display codes of a QVariant code list; `Todos` for a null list where a
// query takes every code.
struct TListaCodigos {
    static TListaCodigos De(const QVariant &valor);
    bool Nulo = true;
    QStringList Codigos;
    bool Contem(const QString &codigo) const { return Codigos.contains(codigo); }
};
