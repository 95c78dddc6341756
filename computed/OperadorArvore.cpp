/*
 * Answers money queries by walking the tree's folders and adding up item or accumulator values.
 * ParaCadaPasta hands each query a folder with its leaf and type flags already worked out; the
 * query filters on the folder's fields, finds the column index within that folder and adds the
 * amount. Column, item and accumulator positions are looked up per folder, and the static Item and
 * Acumulador turn a failed lookup into 0. While a TVisao is open, the walks share one folder list
 * held by the operator, governed by a nesting counter.
 */
#include "computed/OperadorArvore.h"

#include "model/cArvore.h"
#include "model/cPasta.h"

namespace {

const QString ItemPagamento = QStringLiteral("331000000001");
const QString ItemInativos60 = QStringLiteral("331900100001");
const QString ItemPensionistas60 = QStringLiteral("331900300001");
const QString ItemInativos40 = QStringLiteral("331900100002");
const QString ItemPensionistas40 = QStringLiteral("331900300002");

bool Entre(int v, int de, int ate) { return de <= v && v <= ate; }

// Lets the free functions here call the static member without qualification; inside
// TOperadorArvore's own methods, the same name finds the member first.
TMoeda Item(const TPasta &p, const QString &codigo, int coluna) { return TOperadorArvore::Item(p, codigo, coluna); }

TMoeda Acumulador(const TPasta &p, int codigo, int coluna) { return TOperadorArvore::Acumulador(p, codigo, coluna); }

// Item 331000000001 less the two retired/pension items of the 60% part.
TMoeda PagamentoLiquido(const TPasta &p, int coluna)
{
    // A missing item counts as 0. With 1000 of pay, 150 for the first deducted item and 50 for the
    // second, the result is 800.
    return Item(p, ItemPagamento, coluna) - Item(p, ItemInativos60, coluna) - Item(p, ItemPensionistas60, coluna);
}

}  // namespace

TMoeda TOperadorArvore::Item(const TPasta &Pasta, const QString &Codigo, int coluna)
{
    // Callers pass the result of GetIndexOfIdnClas straight in, so a negative index has to be
    // caught here before it reaches GetItemValue.
    if (coluna < 0)
        return {};
    const int i = Pasta.Itens.GetIndexOfCodExib(Codigo);
    return i < 0 ? TMoeda() : Pasta.GetItemValue(coluna, i);
}

TMoeda TOperadorArvore::Acumulador(const TPasta &Pasta, int Codigo, int coluna)
{
    if (coluna < 0)
        return {};
    const int a = Pasta.Acumuladores.GetIndexOfCodAcum(Codigo);
    return a < 0 ? TMoeda() : Pasta.GetAcumuladorValue(coluna, a);
}

// Keeps "no list given" apart from "a list without usable codes". A null variant leaves Nulo true,
// while a number such as 42 gives Nulo false and no codes; GetValorTotalDespesasExcetoInativos
// treats the two in opposite ways.
TListaCodigos TListaCodigos::De(const QVariant &valor)
{
    TListaCodigos r;
    if (!valor.isValid() || valor.isNull())
        return r;
    r.Nulo = false;
    switch (valor.typeId()) {
    case QMetaType::QString:
        r.Codigos << valor.toString();
        break;
    case QMetaType::QStringList:
        r.Codigos = valor.toStringList();
        break;
    case QMetaType::QVariantList:
        for (const QVariant &v : valor.toList())
            if (v.typeId() == QMetaType::QString)
                r.Codigos << v.toString();
        break;
    default:
        break;
    }
    return r;
}

// The same order number can fall inside one range and outside another: for "C", 126 is in Nivel
// and OutrasFundeb but not in Pagamento, which resumes at 127. Number 83 belongs to neither type
// in all three ranges.
bool TOperadorArvore::NaFaixa(TFaixa faixa, const QString &tipo, int ordem)
{
    if (tipo == QLatin1String("CP"))
        return true;
    const bool creche = tipo == QLatin1String("C");
    if (!creche && tipo != QLatin1String("P"))
        return false;
    switch (faixa) {
    case TFaixa::Pagamento:
        return creche ? Entre(ordem, 66, 82) || Entre(ordem, 127, 143) : Entre(ordem, 84, 100) || Entre(ordem, 145, 161);
    case TFaixa::Nivel:
        return creche ? Entre(ordem, 65, 82) || Entre(ordem, 126, 143) : Entre(ordem, 84, 100) || Entre(ordem, 144, 161);
    case TFaixa::OutrasFundeb:
        return creche ? Entre(ordem, 126, 143) : Entre(ordem, 144, 161);
    }
    return false;
}

// FDespesaGrupo3 reads FEntrada, so FEntrada must stay declared before it in the struct, because
// members are initialised in declaration order. The folder must not be null, and the flags are a
// snapshot: later changes to the folder's type, group or side do not reach them.
TOperadorArvore::TPastaArvore::TPastaArvore(TPasta *pasta, bool folha)
    : Pasta(pasta), Folha(folha), FEntrada(folha && pasta->Idn_Tipo_Past() == QLatin1String("E")),
      FDespesaGrupo3(FEntrada && pasta->Cod_Grup == 3 && pasta->Idn_Desp_Rece == QLatin1String("D"))
{
}

TOperadorArvore::TOperadorArvore(TArvore *Arvore) : FArvore(Arvore) {}

// Without a tree the list is empty, so the sums come out as 0. Nodes that have no folder are
// skipped, which is why queries can dereference Pasta without a test.
std::vector<TOperadorArvore::TPastaArvore> TOperadorArvore::ListaPastas() const
{
    std::vector<TPastaArvore> r;
    if (!FArvore)
        return r;
    r.reserve(std::size_t(FArvore->Count()));
    for (int i = 0; i < FArvore->Count(); ++i)
        if (TPasta *p = FArvore->GetPasta(i))
            r.emplace_back(p, !FArvore->TemFilho(i));
    return r;
}

TOperadorArvore::TVisao::TVisao(const TOperadorArvore &Operador) : FOperador(Operador)
{
    // Only the outermost view builds the list; nested ones just raise the counter and read the
    // same list, even if the tree has changed since.
    if (FOperador.FNivelVisao++ == 0)
        FOperador.FVisao = FOperador.ListaPastas();
}

TOperadorArvore::TVisao::~TVisao()
{
    // The list is dropped when the last view closes, and later queries build a fresh one for each
    // walk. The view holds a reference, so the operator must outlive it.
    if (--FOperador.FNivelVisao == 0)
        FOperador.FVisao.clear();
}

bool TOperadorArvore::ContemPasta(const TPasta *Pasta) const
{
    if (!Pasta)
        return false;
    bool achou = false;
    // Compares addresses only and never reads through the pointer asked about. The walk cannot
    // stop early, so a match is carried to the end.
    ParaCadaPasta([&](const TPastaArvore &p) { achou = achou || p.Pasta == Pasta; });
    return achou;
}

TMoeda TOperadorArvore::GetValorItem(const QVariant &CodigoExibicaoItem, const QString &TipoPlanilha,
                                     const QString &Coluna) const
{
    const TListaCodigos codigos = TListaCodigos::De(CodigoExibicaoItem);
    TMoeda soma;
    // With no usable code there is nothing to add, so the tree is not walked.
    if (codigos.Codigos.isEmpty())
        return soma;
    std::vector<int> indices;
    ParaCadaPasta([&](const TPastaArvore &f) {
        const TPasta &p = *f.Pasta;
        if (!f.Entrada() || p.Idn_Desp_Rece != TipoPlanilha)
            return;
        const int coluna = p.Colunas.GetIndexOfIdnClas(Coluna);
        if (coluna < 0)
            return;
        // Each matching item is added, so one code on two items worth 100 and 50 gives 150. A code
        // that appears twice in the list is also added twice.
        for (const QString &codigo : codigos.Codigos)
            if (p.Itens.GetIndexesOfCodExib(codigo, indices))
                for (int i : indices)
                    soma += p.GetItemValue(coluna, i);
    });
    return soma;
}

TMoeda TOperadorArvore::GetValorItem(const QVariant &CodigoExibicaoItem, const QString &Coluna,
                                     const TPasta *Pasta) const
{
    // Accepts a single text only: a list gives 0 here even with one element, unlike the sheet-wide
    // overload.
    if (!Pasta || CodigoExibicaoItem.typeId() != QMetaType::QString)
        return {};
    return Item(*Pasta, CodigoExibicaoItem.toString(), Pasta->Colunas.GetIndexOfIdnClas(Coluna));
}

TMoeda TOperadorArvore::GetValorAcumulador(int CodigoAcumulador, const QString &Coluna, const TPasta *Pasta) const
{
    if (!Pasta)
        return {};
    return Acumulador(*Pasta, CodigoAcumulador, Pasta->Colunas.GetIndexOfIdnClas(Coluna));
}

TMoeda TOperadorArvore::GetValorInformacoesComplementares(const QString &CodigoExibicao) const
{
    TMoeda r;
    ParaCadaPasta([&](const TPastaArvore &f) {
        TPasta &p = *f.Pasta;
        if (p.Idn_Tipo_Past() != QLatin1String("N"))
            return;
        // This must come before the column and item lookups, which rely on the folder's lists. It
        // is also why the folder is taken by non-const reference here.
        p.CarregaListasPlanilha();
        // This assigns and does not add: if two folders of type "N" hold 10 and 20, the result is
        // 20.
        r = Item(p, CodigoExibicao, p.Colunas.GetIndexOfIdnClas(QStringLiteral("OU")));
    });
    return r;
}

TMoeda TOperadorArvore::GetPagtoProfMagisterioFUNDEB(const QString &GrupoDespesa, const QString &CodigoSubFuncao,
                                                     const QString &Coluna, const QString &tipo) const
{
    TMoeda soma;
    ParaCadaPasta([&](const TPastaArvore &f) {
        const TPasta &p = *f.Pasta;
        // Display code 306 is left out whatever the sub-function. With type "C", order number 70
        // passes the range test and 84 does not; with "P" it is the reverse.
        if (!f.DespesaGrupo3() || p.Idn_Clas() != GrupoDespesa || p.Cod_Subf != CodigoSubFuncao ||
            p.Cod_Exib() == QLatin1String("306") || !NaFaixa(TFaixa::Pagamento, tipo, p.Num_Orde))
            return;
        const int coluna = p.Colunas.GetIndexOfIdnClas(Coluna);
        if (coluna >= 0)
            soma += PagamentoLiquido(p, coluna);
    });
    return soma;
}

TMoeda TOperadorArvore::GetOutrasDespesasFUNDEB2(const QString &GrupoDespesa, const QString &CodigoSubFuncao,
                                                 const QString &Coluna, const QString &tipo) const
{
    return GetPagtoProfMagisterioFUNDEB(GrupoDespesa, CodigoSubFuncao, Coluna, tipo);
}

TMoeda TOperadorArvore::GetOutrasDespesasFUNDEB(const QString &CodigoSubFuncao, const QString &Coluna) const
{
    // Display codes that take the netted form, by sub-function; null: every one.
    QStringList liquidos;
    bool todos = false;
    // The list decides the formula for a folder, not whether it counts. Under sub-function 361,
    // display code 366 takes the netted form and 362 takes accumulator 4; a sub-function without a
    // list here nets all its folders.
    if (CodigoSubFuncao == QLatin1String("361"))
        liquidos = {QStringLiteral("361"), QStringLiteral("366"), QStringLiteral("367")};
    else if (CodigoSubFuncao == QLatin1String("365"))
        liquidos = {QStringLiteral("365"), QStringLiteral("367")};
    else if (CodigoSubFuncao == QLatin1String("362"))
        liquidos = {QStringLiteral("362"), QStringLiteral("363"), QStringLiteral("366"), QStringLiteral("367")};
    else
        todos = true;
    TMoeda soma;
    ParaCadaPasta([&](const TPastaArvore &f) {
        const TPasta &p = *f.Pasta;
        if (!f.DespesaGrupo3() || p.Idn_Clas() != QLatin1String("F") || p.Cod_Subf != CodigoSubFuncao ||
            p.Cod_Exib() == QLatin1String("306"))
            return;
        const int coluna = p.Colunas.GetIndexOfIdnClas(Coluna);
        // The netted form starts from accumulator 3 and deducts the full pay item and the 40%
        // pair, not the 60% pair of PagamentoLiquido: 1000 - 600 - 30 - 20 gives 350. A column of
        // -1 needs no test, since each term is then 0.
        if (todos || liquidos.contains(p.Cod_Exib()))
            soma += Acumulador(p, 3, coluna) - Item(p, ItemPagamento, coluna) - Item(p, ItemInativos40, coluna) -
                    Item(p, ItemPensionistas40, coluna);
        else
            soma += Acumulador(p, 4, coluna);
    });
    return soma;
}

namespace {

// Accumulator 4 less the net teaching-staff pay, over the class-"F" folders
// of a sub-function in one range of the early-childhood split.
TMoeda OutrasInfantil(const TOperadorArvore &op, const QString &subFuncao, const QString &Coluna, const QString &tipo)
{
    TMoeda soma;
    op.ParaCadaPasta([&](const TOperadorArvore::TPastaArvore &f) {
        const TPasta &p = *f.Pasta;
        if (!f.DespesaGrupo3() || p.Idn_Clas() != QLatin1String("F") || p.Cod_Subf != subFuncao ||
            p.Cod_Exib() == QLatin1String("306") ||
            !TOperadorArvore::NaFaixa(TOperadorArvore::TFaixa::OutrasFundeb, tipo, p.Num_Orde))
            return;
        const int coluna = p.Colunas.GetIndexOfIdnClas(Coluna);
        // The net pay is subtracted as a whole, so its own deductions come back in: accumulator
        // 1000 and pay of 700 - 60 - 40 give 1000 - 600 = 400.
        if (coluna >= 0)
            soma += Acumulador(p, 4, coluna) - PagamentoLiquido(p, coluna);
    });
    return soma;
}

}  // namespace

TMoeda TOperadorArvore::GetOutrasDespesasFUNDEBEnsinoInfantilCreche(const QString &, const QString &CodigoSubFuncao,
                                                                    const QString &Coluna, const QString &) const
{
    // The fixed type selects 126..143 alone, so order number 70, which the pay query accepts as
    // "C", is not counted here.
    return OutrasInfantil(*this, CodigoSubFuncao, Coluna, QStringLiteral("C"));
}

TMoeda TOperadorArvore::GetOutrasDespesasFUNDEBEnsinoInfantilPreEscola(const QString &, const QString &CodigoSubFuncao,
                                                                       const QString &Coluna, const QString &) const
{
    return OutrasInfantil(*this, CodigoSubFuncao, Coluna, QStringLiteral("P"));
}

TMoeda TOperadorArvore::GetValorTotalDespesasExcetoInativos(const QString &GrupoDespesa, const QString &tipo,
                                                            const QVariant &CodigoSubFuncao, const QString &Coluna,
                                                            const QVariant &ExcetoCodigoExibicao) const
{
    const TListaCodigos subFuncoes = TListaCodigos::De(CodigoSubFuncao);
    const TListaCodigos exceto = TListaCodigos::De(ExcetoCodigoExibicao);
    TMoeda soma;
    ParaCadaPasta([&](const TPastaArvore &f) {
        const TPasta &p = *f.Pasta;
        // The test is Entrada and not DespesaGrupo3, so folders of any group pass, and display
        // code 306 is dropped only if the caller lists it. A null exclusion list excludes nothing;
        // a null sub-function accepts all, but a non-null one without texts matches none.
        if (!f.Entrada() || p.Idn_Clas() != GrupoDespesa || exceto.Contem(p.Cod_Exib()) ||
            !NaFaixa(TFaixa::Pagamento, tipo, p.Num_Orde) || (!subFuncoes.Nulo && !subFuncoes.Contem(p.Cod_Subf)))
            return;
        soma += Acumulador(p, 4, p.Colunas.GetIndexOfIdnClas(Coluna));
    });
    return soma;
}

TMoeda TOperadorArvore::GetDespVincContribSocialSalarioEducExcetoInativos(const QString &Coluna) const
{
    TMoeda soma;
    ParaCadaPasta([&](const TPastaArvore &f) {
        const TPasta &p = *f.Pasta;
        // The type is tested directly because Entrada() would also demand a leaf. Either "98" is
        // enough and a folder with both is added once, but a parent and its child that both match
        // are each added.
        if (p.Idn_Clas() != QLatin1String("V") || p.Idn_Tipo_Past() != QLatin1String("E") ||
            (p.Cod_Exib() != QLatin1String("98") && p.Cod_Subf != QLatin1String("98")))
            return;
        soma += Acumulador(p, 4, p.Colunas.GetIndexOfIdnClas(Coluna));
    });
    return soma;
}
