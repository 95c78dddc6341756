/*
 * Backs the shorthand that the catalogue formulas are written in: its helpers read a budget
 * figure, a consolidated folder or the folder tree and hand back an amount. Grava asks Alvo for
 * the entry to fill before it runs a formula, so a missing entry costs no computation. The sums
 * walk the tree with ParaCadaPasta, filter the folders in a lambda and add into a local total,
 * which stays zero if nothing matches. In those walks a column name becomes an index through the
 * folder being read.
 */
#include "computed/Valores_Calculados_Base.h"

#include "common/Funcoes.h"
#include "common/Tipos.h"
#include "model/cPasta.h"

namespace {

using TPastaArvore = TOperadorArvore::TPastaArvore;

// Leaves out 363 and 364, so folders with those sub-functions add nothing to SomaItensAlimentacao
// or SomaPagamentoLiquido.
const QStringList SubFuncoesBasicas = {QStringLiteral("361"), QStringLiteral("362"), QStringLiteral("365"),
                                       QStringLiteral("366"), QStringLiteral("367")};

// `coluna` must be an index into the columns of this same `p`; one taken from another folder may
// point to a different column.
TMoeda ItemDe(const TPasta &p, const QString &codigo, int coluna) { return TOperadorArvore::Item(p, codigo, coluna); }

TMoeda Acumulador4(const TPasta &p, const QString &c)
{
    return TOperadorArvore::Acumulador(p, 4, p.Colunas.GetIndexOfIdnClas(c));
}

bool DespesaEntrada(const TPastaArvore &f)
{
    return f.Entrada() && f.Pasta->Idn_Desp_Rece == QLatin1String("D");
}

bool ClasseFouI(const TPasta &p)
{
    return p.Idn_Clas() == QLatin1String("F") || p.Idn_Clas() == QLatin1String("I");
}

}  // namespace

TValorCalculado *TValoresCalculados_Base::Alvo(int Id, TTipoIdentificador Tipo, const QString &Coluna)
{
    switch (Tipo) {
    case TTipoIdentificador::PorColuna:
        return Entrada(Id, Coluna);
    case TTipoIdentificador::SemColuna:
        // A non-empty column is reported but does not stop the write: identifier 2 requested in
        // "DE" still resolves to the empty-column entry.
        if (!Coluna.isEmpty())
            AvisaUmaVez(QStringLiteral("Valores calculados: o valor %1 não tem coluna e foi pedido na coluna %2.")
                            .arg(Id)
                            .arg(Coluna));
        return Entrada(Id, QString());
    case TTipoIdentificador::SoDE:
        // Case is ignored here, so "de" passes without a warning; another column is logged and the
        // "DE" entry is returned all the same.
        if (Coluna.compare(QLatin1String("DE"), Qt::CaseInsensitive) != 0)
            AvisaUmaVez(QStringLiteral("Valores calculados: o valor %1 existe só na coluna DE e foi pedido na "
                                       "coluna %2.")
                            .arg(Id)
                            .arg(Coluna));
        return Entrada(Id, QStringLiteral("DE"));
    }
    // Reached only when `Tipo` holds none of the three enumerators; Grava then skips the formula.
    return nullptr;
}

TMoeda TValoresCalculados_Base::R(const QString &codigo, const QString &c)
{
    return R(codigo, codigo, c);
}

TMoeda TValoresCalculados_Base::R(const QString &item, const QString &orcado, const QString &c)
{
    // Only the budget lookup uses `orcado`: identifier 60 reads 41721010200 in "PI" and
    // 41721010210 in the other columns.
    if (c == QLatin1String("PI"))
        return GetValorContaReceitaOrcada(orcado);
    return OperadorArvore().GetValorItem(item, QStringLiteral("R"), c);
}

TMoeda TValoresCalculados_Base::RC(const QString &codigo, const QString &c)
{
    if (c == QLatin1String("PI"))
        return GetValorContaReceitaOrcada(codigo);
    return ValorItemConsolReceita(codigo, c);
}

TMoeda TValoresCalculados_Base::Razao(TMoeda a, TMoeda b) { return CalculaDivisao(a, b); }

// The ratio is rounded before the multiplication, so a percentage carries two decimals: 1 over 3
// gives 0.3333, then 33.33.
TMoeda TValoresCalculados_Base::Percentual(TMoeda a, TMoeda b) { return CalculaDivisao(a, b) * 100; }

TMoeda TValoresCalculados_Base::Matriculas(int TMatriculasNivel::*campo) const
{
    const TDadosEnteFederado *d = DadosEnte();
    // Without entity data the count is zero, and as a divisor that makes Razao return 0.
    return d ? TMoeda::DeInteiro(d->Matriculas.*campo) : TMoeda();
}

TMoeda TValoresCalculados_Base::ValorAcumuladorPasta(int CodAcum, const QString &Coluna, const TPasta *Pasta) const
{
    return OperadorArvore().GetValorAcumulador(CodAcum, Coluna, Pasta);
}

TMoeda TValoresCalculados_Base::ValorAcumuladorConsolDespesa(int CodAcum, const QString &Coluna)
{
    const TPasta *p = ConsolDespesa();
    // A missing consolidated folder reads as zero, so the formulas need no null test of their own.
    return p ? ValorAcumuladorPasta(CodAcum, Coluna, p) : TMoeda();
}

TMoeda TValoresCalculados_Base::ValorAcumuladorConsolReceita(int CodAcum, const QString &Coluna)
{
    const TPasta *p = ConsolReceita();
    return p ? ValorAcumuladorPasta(CodAcum, Coluna, p) : TMoeda();
}

TMoeda TValoresCalculados_Base::ValorItemPasta(const QString &Cod_Exib, const QString &Coluna,
                                               const TPasta *Pasta) const
{
    return OperadorArvore().GetValorItem(Cod_Exib, Coluna, Pasta);
}

TMoeda TValoresCalculados_Base::ValorItemConsolDespesa(const QString &Cod_Exib, const QString &Coluna)
{
    const TPasta *p = ConsolDespesa();
    return p ? ValorItemPasta(Cod_Exib, Coluna, p) : TMoeda();
}

TMoeda TValoresCalculados_Base::ValorItemConsolReceita(const QString &Cod_Exib, const QString &Coluna)
{
    const TPasta *p = ConsolReceita();
    return p ? ValorItemPasta(Cod_Exib, Coluna, p) : TMoeda();
}

TMoeda TValoresCalculados_Base::SomaNivel(const QString &subFuncao, const QString &codExib, const QStringList &exceto,
                                          const QString &c, const QString &faixa)
{
    TMoeda soma;
    OperadorArvore().ParaCadaPasta([&](const TPastaArvore &f) {
        const TPasta &p = *f.Pasta;
        // `exceto` holds display codes, not sub-functions. With sub-function "361" and "366"
        // excluded, a folder of sub-function 361 displayed as 366 is skipped here and counted by
        // the call that asks for display code "366", which keeps it out of both levels at once.
        if (!f.DespesaGrupo3() || !ClasseFouI(p) || (!subFuncao.isEmpty() && p.Cod_Subf != subFuncao) ||
            (!codExib.isEmpty() && p.Cod_Exib() != codExib) || exceto.contains(p.Cod_Exib()) ||
            !TOperadorArvore::NaFaixa(TOperadorArvore::TFaixa::Nivel, faixa, p.Num_Orde))
            return;
        soma += Acumulador4(p, c);
    });
    return soma;
}

TMoeda TValoresCalculados_Base::SomaInativosClasseI(const QString &c)
{
    TMoeda soma;
    OperadorArvore().ParaCadaPasta([&](const TPastaArvore &f) {
        if (f.Entrada() && f.Pasta->Idn_Clas() == QLatin1String("I") && f.Pasta->Cod_Exib() == QLatin1String("306"))
            soma += Acumulador4(*f.Pasta, c);
    });
    return soma;
}

TMoeda TValoresCalculados_Base::SomaDespesasExceto306(const QString &c)
{
    TMoeda soma;
    OperadorArvore().ParaCadaPasta([&](const TPastaArvore &f) {
        if (DespesaEntrada(f) && f.Pasta->Cod_Exib() != QLatin1String("306"))
            soma += Acumulador4(*f.Pasta, c);
    });
    return soma;
}

TMoeda TValoresCalculados_Base::SomaItensAlimentacao(const QString &c)
{
    TMoeda soma;
    OperadorArvore().ParaCadaPasta([&](const TPastaArvore &f) {
        const TPasta &p = *f.Pasta;
        if (!DespesaEntrada(f) || p.Cod_Exib() == QLatin1String("306") || !SubFuncoesBasicas.contains(p.Cod_Subf))
            return;
        const int coluna = p.Colunas.GetIndexOfIdnClas(c);
        // Eleven- and ten-character codes are added alike, all with the one column index found for
        // this folder.
        soma += ItemDe(p, QStringLiteral("33390300002"), coluna) + ItemDe(p, QStringLiteral("33390306000"), coluna) +
                ItemDe(p, QStringLiteral("3390300002"), coluna) + ItemDe(p, QStringLiteral("3390303000"), coluna);
    });
    return soma;
}

TMoeda TValoresCalculados_Base::SomaPessoal306(const QString &c)
{
    TMoeda soma;
    OperadorArvore().ParaCadaPasta([&](const TPastaArvore &f) {
        const TPasta &p = *f.Pasta;
        if (!DespesaEntrada(f) || p.Cod_Exib() != QLatin1String("306"))
            return;
        const int coluna = p.Colunas.GetIndexOfIdnClas(c);
        soma += ItemDe(p, QStringLiteral("33190010000"), coluna) + ItemDe(p, QStringLiteral("33190030000"), coluna);
    });
    return soma;
}

TMoeda TValoresCalculados_Base::SomaPagamentoLiquido(const QString &c, bool segundo)
{
    TMoeda soma;
    OperadorArvore().ParaCadaPasta([&](const TPastaArvore &f) {
        const TPasta &p = *f.Pasta;
        if (!f.DespesaGrupo3() || !SubFuncoesBasicas.contains(p.Cod_Subf))
            return;
        const int coluna = p.Colunas.GetIndexOfIdnClas(c);
        // The item set is chosen folder by folder, by presence and not by amount: a 331000000002
        // item worth zero still selects the twelve-character codes. With 1000 in the first item
        // and 100 and 50 in the other two, the folder adds 850.
        if (!segundo)
            soma += ItemDe(p, QStringLiteral("331000000001"), coluna) - ItemDe(p, QStringLiteral("331900100001"), coluna) -
                    ItemDe(p, QStringLiteral("331900300001"), coluna);
        else if (p.Itens.GetIndexOfCodExib(QStringLiteral("331000000002")) >= 0)
            soma += ItemDe(p, QStringLiteral("331000000002"), coluna) - ItemDe(p, QStringLiteral("331900100002"), coluna) -
                    ItemDe(p, QStringLiteral("331900300002"), coluna);
        else
            soma += ItemDe(p, QStringLiteral("33100000000"), coluna) - ItemDe(p, QStringLiteral("33190010000"), coluna) -
                    ItemDe(p, QStringLiteral("33190030000"), coluna);
    });
    return soma;
}

TMoeda TValoresCalculados_Base::SomaSubFuncaoDE(const QString &S)
{
    const QString de = QStringLiteral("DE");
    TMoeda soma;
    OperadorArvore().ParaCadaPasta([&](const TPastaArvore &f) {
        if (!f.Entrada())
            return;
        const TPasta &p = *f.Pasta;
        if (p.Cod_Exib() != QLatin1String("306") && p.Cod_Subf == S)
            soma += Acumulador4(p, de);
        if (p.Idn_Desp_Rece != QLatin1String("D") || p.Cod_Exib() != S)
            return;
        const bool sub361ou362 = p.Cod_Subf == QLatin1String("361") || p.Cod_Subf == QLatin1String("362");
        // Catches folders displayed as 366 or 367 but filed under another sub-function. Their
        // `Cod_Subf` differs from `S`, so the sum above did not take them and no folder is added
        // twice in one call. The class test applies to "367" only.
        if ((S == QLatin1String("366") && sub361ou362) ||
            (S == QLatin1String("367") && (sub361ou362 || p.Cod_Subf == QLatin1String("365")) && ClasseFouI(p)))
            soma += Acumulador4(p, de);
    });
    return soma;
}
