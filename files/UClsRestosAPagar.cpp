/*
 * Fills the calculator in its constructor: one walk over the tree for each of the two expense
 * groups adds up the "DE" and "DP" columns, then single items are read from the complementary
 * information. The getters only combine these stored amounts, so a later change in the tree shows
 * only in a new object.
 */
#include "files/UClsRestosAPagar.h"

#include "model/cArvore.h"
#include "model/cPasta.h"
#include "validation/ControleCriticas.h"

namespace {

const QString ContaAposentadorias = QStringLiteral("33190010000");
const QString ContaPensoes = QStringLiteral("33190030000");
const QString ExibicaoAlimentacao = QStringLiteral("306");

bool DespesaGrupo3Folha(const TOperadorArvore::TPastaArvore &p)
{
    const TPasta *pasta = p.Pasta;
    return p.Folha && pasta->Idn_Tipo_Past() == u"E" && pasta->Idn_Desp_Rece == u"D" && pasta->Cod_Grup == 3 &&
        pasta->Cod_Exib() != ExibicaoAlimentacao;
}

}  // namespace

TClsRestosAPagar::TClsRestosAPagar(TArvore *poArvore, TControleCriticas *poControleCriticas)
    : prtoArvore(poArvore), prtoOperadorArvore(std::make_unique<TOperadorArvore>(poArvore)),
      prtoControleCriticas(poControleCriticas)
{
    // Without a tree both steps are skipped and the amounts keep their default zeros.
    if (!prtoArvore)
        return;
    CalculaSomas();
    LeInformacoesComplementares();
}

TClsRestosAPagar::~TClsRestosAPagar() = default;

// For an accumulator of 1000 with 200 and 50 in the two accounts, the result is 750.
TMoeda TClsRestosAPagar::ValorSemInativos(const TPasta &Pasta, const QString &Coluna) const
{
    return TControleCriticas::ObtemValorDoAcumulador(&Pasta, Coluna, 3) -
        (TControleCriticas::ObtemValorDaConta(&Pasta, Coluna, ContaAposentadorias) +
         TControleCriticas::ObtemValorDaConta(&Pasta, Coluna, ContaPensoes));
}

template <typename Filtro>
TMoeda TClsRestosAPagar::SomaDiferenca(Filtro &&seleciona) const
{
    TMoeda empenhado, pago;
    prtoOperadorArvore->ParaCadaPasta([&](const TOperadorArvore::TPastaArvore &p) {
        if (!DespesaGrupo3Folha(p) || !seleciona(*p.Pasta))
            return;
        // The columns are tested apart: a folder with only "DE" adds its full amount to the
        // difference.
        if (p.Pasta->Colunas.GetIndexOfIdnClas(QStringLiteral("DE")) >= 0)
            empenhado += ValorSemInativos(*p.Pasta, QStringLiteral("DE"));
        if (p.Pasta->Colunas.GetIndexOfIdnClas(QStringLiteral("DP")) >= 0)
            pago += ValorSemInativos(*p.Pasta, QStringLiteral("DP"));
    });
    return empenhado - pago;
}

void TClsRestosAPagar::CalculaSomas()
{
    TOperadorArvore::TVisao visao(*prtoOperadorArvore);
    prtfSomaDifEmpePagoFundeb = SomaDiferenca([](const TPasta &p) { return p.Idn_Clas() == u"F"; });
    // Class "I" counts only in these two subfunctions, while class "F" above counts in any.
    prtfSomaDifEmpePagoProprias = SomaDiferenca([](const TPasta &p) {
        return p.Idn_Clas() == u"I" && (p.Cod_Subf == u"361" || p.Cod_Subf == u"365");
    });
}

void TClsRestosAPagar::LeInformacoesComplementares()
{
    // Codes are passed without dots: item 4.1.1 is asked for as "411".
    const auto ci = [this](const char *codigo) {
        return prtoOperadorArvore->GetValorInformacoesComplementares(QString::fromLatin1(codigo));
    };
    prtfInfCompl2 = ci("2");
    prtfInfCompl3_1 = ci("31");
    prtfInfCompl3_2 = ci("32");
    prtfInfCompl4_1_1 = ci("411");
    prtfInfCompl4_1_2 = ci("412");
    prtfInfCompl4_2_1 = ci("421");
    prtfInfCompl4_2_2 = ci("422");
    prtfInfCompl14 = ci("14");
    prtfInfCompl15 = ci("15");
}
