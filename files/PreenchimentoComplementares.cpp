/*
 * Fills cells of the complementary folders, those of type "N", in a declaration's tree. One group
 * of methods copies reference values of the municipality, the other derives amounts from the
 * remaining folders. PreencheNovaDeclaracao and PreencheDerivados run these groups in the order
 * their steps depend on, while PreencheComplementaresAbertura is a separate pass over the last
 * folder. Writes go through Escreve, which leaves unlocked cells alone, so a step that needs the
 * resulting value reads the cell back. Two independent functions at the end check typed CNPJ and
 * CPF numbers.
 */
#include "files/PreenchimentoComplementares.h"

#include "common/Funcoes.h"
#include "common/Tipos.h"
#include "files/UClsRestosAPagar.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "model/cPasta.h"
#include "store/DadosReferencia.h"
#include "validation/ControleCriticas.h"

namespace {

const QString ColunaDP = QStringLiteral("DP");
const QString ColunaDE = QStringLiteral("DE");

// The lists are loaded once per folder; later calls for the same folder do nothing.
void CarregaListas(TPasta &Pasta)
{
    if (Pasta.TemPlanilha() && !Pasta.ListasPlanilhaCarregadas())
        Pasta.CarregaListasPlanilha();
}

bool DespesaEntradaGrupo3(const TPasta &p, const char *classe)
{
    return p.Cod_Grup == 3 && p.Idn_Desp_Rece == u"D" && p.Idn_Clas() == QLatin1String(classe) &&
        p.Idn_Tipo_Past() == u"E";
}

// Rounds a / b to a whole number, halves to the even one.
std::int64_t DivideArredondaPar(__int128 a, __int128 b)
{
    // Changing both signs keeps the quotient and leaves a positive divisor, which the comparisons
    // below rely on.
    if (b < 0) {
        a = -a;
        b = -b;
    }
    __int128 q = a / b;
    __int128 r = a % b;
    // C++ division cuts toward zero; this step moves the quotient down to the floor so that the
    // remainder is never negative. For -7 / 2 it turns -3 remainder -1 into -4 remainder 1.
    if (r < 0) {
        r += b;
        --q;
    }
    // Twice the remainder against the divisor tells which whole number is nearer, and a tie moves
    // up only from an odd quotient: 5 / 2 stays at 2, 7 / 2 goes from 3 to 4, and -7 / 2 stays at
    // -4.
    if (2 * r > b || (2 * r == b && (q % 2) != 0))
        ++q;
    return std::int64_t(q);
}

}  // namespace

TReferenciaMunicipioDados::TReferenciaMunicipioDados(const TDadosReferencia &Dados, int Cod_UF, int Cod_Muni)
{
    // Without a row for this municipality no field is defined.
    const auto linha = Dados.Municipio(Cod_UF, Cod_Muni);
    if (!linha)
        return;
    const auto texto = [](TMoeda v) { return TPasta::TextoGeral(v); };
    Define(QStringLiteral("VALOR_FUNDEB_5"), texto(linha->Valor_Fundeb_5));
    Define(QStringLiteral("VALOR_SALDO_EXERC_ANTERIOR"), texto(linha->Valor_Saldo_Exerc_Anterior));
    Define(QStringLiteral("VALOR_SALDO_EXERC_ANT_FUNDEB"), texto(linha->Valor_Saldo_Exerc_Ant_Fundeb));
    Define(QStringLiteral("VALOR_SALDO_EXERC_ANT_PROPRIO"), texto(linha->Valor_Saldo_Exerc_Ant_Proprio));
    Define(QStringLiteral("VALOR_INDICADOR_1_4"), texto(linha->Valor_Indicador_1_4));
    Define(QStringLiteral("VALOR_1651"), texto(linha->Valor_1651));
    Define(QStringLiteral("VALOR_165"), texto(linha->Valor_165));
    Define(QStringLiteral("VALOR_166"), texto(linha->Valor_166));
}

TPreenchimentoComplementares::TPreenchimentoComplementares(TArvore &Arvore, const IReferenciaMunicipio &Referencia,
                                                           const TListaCriticaInibida *Inibidas,
                                                           TControleCriticas *ControleCriticas)
    : FArvore(Arvore), FReferencia(Referencia), FInibidas(Inibidas), FControleCriticas(ControleCriticas)
{
}

// The folders come in tree order, which is what makes back() the last complementary one. Their
// lists are loaded on the way, so callers can look up items at once.
std::vector<TPasta *> TPreenchimentoComplementares::PastasComplementares() const
{
    std::vector<TPasta *> pastas;
    for (int i = 0; i < FArvore.Count(); ++i) {
        TPasta *p = FArvore.IsPasta(i) ? FArvore.GetPasta(i) : nullptr;
        if (p && p->Idn_Tipo_Past() == u"N") {
            CarregaListas(*p);
            pastas.push_back(p);
        }
    }
    return pastas;
}

TPasta *TPreenchimentoComplementares::UltimaComplementar() const
{
    const auto pastas = PastasComplementares();
    return pastas.empty() ? nullptr : pastas.back();
}

bool TPreenchimentoComplementares::Desbloqueada(const TPasta &Pasta, const QString &Codigo) const
{
    // With no metadata, or metadata without unlock data, nothing counts as unlocked and Escreve
    // may write.
    const IMetadadosPasta *m = FArvore.Metadados();
    return m && m->TemDesbloqueio() &&
        m->ExisteDesbloqueio(Pasta.Num_Ano, Pasta.Num_Peri, FArvore.Cod_UF(), FArvore.Cod_Muni(), Codigo);
}

bool TPreenchimentoComplementares::Escreve(TPasta &Pasta, const QString &Codigo, const QString &Texto,
                                           bool Dependentes) const
{
    // A code the folder does not have, a sheet without columns or an unlocked item is a quiet
    // refusal, not an error. Values go to column 0, the same one Valor and Texto read.
    const int i = Pasta.Itens.GetIndexOfCodExib(Codigo);
    if (i < 0 || Pasta.Colunas.Count() == 0 || Desbloqueada(Pasta, Codigo))
        return false;
    Pasta.SetItemValue(0, i, Texto, Dependentes);
    return true;
}

bool TPreenchimentoComplementares::EscreveCampo(TPasta &Pasta, const QString &Codigo, const QString &Campo) const
{
    if (!FReferencia.Existe())
        return false;
    // A number goes in the cell's own form (at most four decimals).
    QString texto = FReferencia.Campo(Campo).trimmed();
    if (const auto valor = TMoeda::Le(texto))
        texto = TPasta::TextoGeral(*valor);
    return Escreve(Pasta, Codigo, texto, false);
}

TMoeda TPreenchimentoComplementares::Valor(const TPasta &Pasta, const QString &Codigo)
{
    // A code that is not in the folder reads as a default amount, so callers can add or compare
    // without testing for it.
    const int i = Pasta.Itens.GetIndexOfCodExib(Codigo);
    return i < 0 ? TMoeda() : Pasta.GetItemValue(0, i);
}

QString TPreenchimentoComplementares::Texto(const TPasta &Pasta, const QString &Codigo)
{
    const int i = Pasta.Itens.GetIndexOfCodExib(Codigo);
    return i < 0 ? QString() : Pasta.GetItemText(0, i).trimmed();
}

TMoeda TPreenchimentoComplementares::CampoNumero(const QString &Campo) const
{
    return TPasta::LeValor(FReferencia.Campo(Campo).trimmed());
}

TMoeda TPreenchimentoComplementares::ParcelaFundeb51(TMoeda Valor5, TMoeda Indicador)
{
    if (Indicador.Unidades() == 0)
        return {};
    // Both amounts are in the same small units, which cancel out, so the quotient is already a
    // whole amount. With 1000 in "5" and an indicator of 12, 5000 / 12 = 416.67 gives 417. The
    // 128-bit product keeps a large amount from overflowing when multiplied by 5.
    const std::int64_t inteiro = DivideArredondaPar(__int128(Valor5.Unidades()) * 5, Indicador.Unidades());
    return TMoeda::DeInteiro(inteiro);
}

void TPreenchimentoComplementares::PreencheComplementaresAbertura()
{
    TPasta *p = UltimaComplementar();
    if (!p)
        return;
    // The three amounts are read before anything is written, because the comparison below needs
    // what the folder held on arrival.
    const TMoeda antes5 = Valor(*p, QStringLiteral("5"));
    const TMoeda antes51 = Valor(*p, QStringLiteral("51"));
    const TMoeda antes52 = Valor(*p, QStringLiteral("52"));
    if (!Desbloqueada(*p, QStringLiteral("51")) && FReferencia.Existe()) {
        EscreveCampo(*p, QStringLiteral("5"), QStringLiteral("VALOR_FUNDEB_5"));
        EscreveCampo(*p, QStringLiteral("51"), QStringLiteral("VALOR_FUNDEB_5"));
        // When "5" did not match its two parts, their earlier sum replaces the reference value
        // just written: with 100 in "5", 60 in "51" and 30 in "52", "5" ends at 90.
        if (antes5 != antes51 + antes52)
            Escreve(*p, QStringLiteral("5"), TPasta::TextoGeral(antes51 + antes52), false);
    }
    EscreveCampo(*p, QStringLiteral("411"), QStringLiteral("VALOR_SALDO_EXERC_ANT_FUNDEB"));
    EscreveCampo(*p, QStringLiteral("412"), QStringLiteral("VALOR_SALDO_EXERC_ANT_PROPRIO"));
    EscreveCampo(*p, QStringLiteral("161"), QStringLiteral("VALOR_166"));
    EscreveCampo(*p, QStringLiteral("1651"), QStringLiteral("VALOR_165"));
}

void TPreenchimentoComplementares::PreencheComplementaresNovo()
{
    const auto pastas = PastasComplementares();
    if (pastas.empty())
        return;
    for (TPasta *p : pastas)
        EscreveCampo(*p, QStringLiteral("5"), QStringLiteral("VALOR_FUNDEB_5"));
    // Only the last folder's amounts decide, but the calls below then go through all the
    // complementary folders.
    const TMoeda v411 = Valor(*pastas.back(), QStringLiteral("411"));
    const TMoeda v412 = Valor(*pastas.back(), QStringLiteral("412"));
    if (v411.Unidades() == 0)
        PreencheSaldoAnteriorFUNDEB();
    if (v412.Unidades() == 0)
        PreencheSaldoAnteriorProprio();
}

void TPreenchimentoComplementares::PreencheSaldoAnterior()
{
    // While this entry is inhibited, "11" keeps what it holds; without a list of inhibited entries
    // it is filled.
    if (FInibidas && FInibidas->Inibida(761, 1))
        return;
    for (TPasta *p : PastasComplementares())
        EscreveCampo(*p, QStringLiteral("11"), QStringLiteral("VALOR_SALDO_EXERC_ANTERIOR"));
}

void TPreenchimentoComplementares::PreencheSaldoAnteriorFUNDEB()
{
    for (TPasta *p : PastasComplementares())
        EscreveCampo(*p, QStringLiteral("411"), QStringLiteral("VALOR_SALDO_EXERC_ANT_FUNDEB"));
}

void TPreenchimentoComplementares::PreencheSaldoAnteriorProprio()
{
    // Only blank cells are filled, so a typed value, even "0", stays. A folder without "412" also
    // reads as blank, but Escreve then refuses the write.
    for (TPasta *p : PastasComplementares())
        if (Texto(*p, QStringLiteral("412")).isEmpty())
            EscreveCampo(*p, QStringLiteral("412"), QStringLiteral("VALOR_SALDO_EXERC_ANT_PROPRIO"));
}

void TPreenchimentoComplementares::PreencheTotalSaldoAnterior()
{
    // The sum uses "411" and "412" as they stand now, so both must have been filled before this
    // runs.
    for (TPasta *p : PastasComplementares())
        if (Texto(*p, QStringLiteral("41")).isEmpty())
            Escreve(*p, QStringLiteral("41"),
                    TPasta::TextoGeral(Valor(*p, QStringLiteral("411")) + Valor(*p, QStringLiteral("412"))), false);
}

void TPreenchimentoComplementares::RepartePercentualFUNDEB()
{
    if (!FReferencia.Existe())
        return;
    const TMoeda indicador = CampoNumero(QStringLiteral("VALOR_INDICADOR_1_4"));
    TPasta *p = UltimaComplementar();
    if (!p || indicador.Unidades() < 0)
        return;
    const TMoeda v5 = Valor(*p, QStringLiteral("5"));
    // An indicator of zero would be a division by zero in the split, so the parts and "6" are set
    // to zero instead.
    if (indicador.Unidades() == 0) {
        for (const char *codigo : {"51", "52", "6"})
            Escreve(*p, QString::fromLatin1(codigo), QStringLiteral("0"), true);
        p->InicializaPlanilha(true);
        return;
    }
    // Up to 5 percent the whole of "5" goes to "51"; the formula would give more than "5" itself
    // below that point. Above it "51" takes the rounded share, so 1000 at 12 percent splits into
    // 417 and 583.
    const TMoeda v51 = indicador <= TMoeda::DeInteiro(5) ? v5 : ParcelaFundeb51(v5, indicador);
    Escreve(*p, QStringLiteral("51"), TPasta::TextoGeral(v51), true);
    // "52" takes the rest of what "51" holds, also a value the user typed there.
    Escreve(*p, QStringLiteral("52"), TPasta::TextoGeral(v5 - Valor(*p, QStringLiteral("51"))), true);
    p->InicializaPlanilha(false);
}

void TPreenchimentoComplementares::PreencheItens161e1651()
{
    // Leaving early without reference data keeps these cells from being overwritten with amounts
    // that have no source.
    if (!FReferencia.Existe())
        return;
    const TMoeda v166 = CampoNumero(QStringLiteral("VALOR_166"));
    const TMoeda v165 = CampoNumero(QStringLiteral("VALOR_165"));
    TPasta *p = UltimaComplementar();
    if (!p)
        return;
    Escreve(*p, QStringLiteral("161"), TPasta::TextoGeral(v166), true);
    Escreve(*p, QStringLiteral("1651"), TPasta::TextoGeral(v165), true);
    p->InicializaPlanilha(false);
}

// The order matters: "5" must be filled before RepartePercentualFUNDEB splits it, and "411" and
// "412" before PreencheTotalSaldoAnterior adds them.
void TPreenchimentoComplementares::PreencheNovaDeclaracao()
{
    PreencheComplementaresNovo();
    PreencheSaldoAnterior();
    PreencheSaldoAnteriorFUNDEB();
    PreencheSaldoAnteriorProprio();
    PreencheTotalSaldoAnterior();
    RepartePercentualFUNDEB();
    PreencheItens161e1651();
}

void TPreenchimentoComplementares::PreencheItens12e162()
{
    TMoeda a, b, c;
    for (int i = 0; i < FArvore.Count(); ++i) {
        TPasta *d = FArvore.IsPasta(i) ? FArvore.GetPasta(i) : nullptr;
        // Only the first folder marked "D" supplies the amounts, as the break below ends the
        // search. If there is none, the cells are written with the default amounts.
        if (!d || d->Idn_Dire_Indi != u"D")
            continue;
        CarregaListas(*d);
        a = TOperadorArvore::Item(*d, QStringLiteral("41724010000"), 1);
        b = TOperadorArvore::Item(*d, QStringLiteral("41724020000"), 1);
        c = TOperadorArvore::Item(*d, QStringLiteral("41721350100"), 1);
        break;
    }
    TPasta *p = UltimaComplementar();
    if (!p)
        return;
    Escreve(*p, QStringLiteral("12"), TPasta::TextoGeral(a + b), true);
    Escreve(*p, QStringLiteral("162"), TPasta::TextoGeral(c), true);
}

void TPreenchimentoComplementares::PreencheItem13()
{
    TMoeda soma;
    for (int i = 0; i < FArvore.Count(); ++i) {
        const TPasta *d = FArvore.IsPasta(i) ? FArvore.GetPasta(i) : nullptr;
        // Folders that have children are skipped, so an amount is not added once for the child and
        // again for its parent.
        if (d && !FArvore.TemFilho(i) && DespesaEntradaGrupo3(*d, "F"))
            soma += TControleCriticas::ObtemValorDoAcumulador(d, ColunaDP, 3);
    }
    if (TPasta *p = UltimaComplementar())
        Escreve(*p, QStringLiteral("13"), TPasta::TextoGeral(soma), true);
}

void TPreenchimentoComplementares::PreencheItens164e1654()
{
    TMoeda pago4, empenhado3;
    for (int i = 0; i < FArvore.Count(); ++i) {
        const TPasta *d = FArvore.IsPasta(i) ? FArvore.GetPasta(i) : nullptr;
        // Here the group 3 folders of class "V" count only with the text code "98" in Cod_Subf.
        if (!d || !DespesaEntradaGrupo3(*d, "V") || d->Cod_Subf != u"98")
            continue;
        pago4 += TControleCriticas::ObtemValorDoAcumulador(d, ColunaDP, 4);
        empenhado3 += TControleCriticas::ObtemValorDoAcumulador(d, ColunaDE, 3);
    }
    TPasta *p = UltimaComplementar();
    if (!p)
        return;
    Escreve(*p, QStringLiteral("164"), TPasta::TextoGeral(pago4), true);
    // The difference is taken after the whole tree has been summed: 500 in DE and 420 in DP give
    // 80. It may be negative, and is written as it is.
    Escreve(*p, QStringLiteral("1654"), TPasta::TextoGeral(empenhado3 - pago4), true);
}

void TPreenchimentoComplementares::PreencheRestosAPagar()
{
    // One object serves all folders, so each of them receives the same balances and sums.
    const TClsRestosAPagar restos(&FArvore, FControleCriticas);
    for (TPasta *p : PastasComplementares()) {
        Escreve(*p, QStringLiteral("431"), FormataValor(restos.vfDespFundebSaldoAtual()), false);
        Escreve(*p, QStringLiteral("432"), FormataValor(restos.vfDespPropriasSaldoAtual()), false);
        p->InicializaSomatoriosDespesas(restos.vfSomaDifEmpePagoProprias(), restos.vfSomaDifEmpePagoFundeb());
    }
}

void TPreenchimentoComplementares::AtualizaSomatoriosComplementares()
{
    for (TPasta *p : PastasComplementares())
        p->AtualizarSomatoriosInfCompl(QString());
}

// The totals are refreshed last, after the cells have been written and PreencheRestosAPagar has
// handed each folder its expense sums.
void TPreenchimentoComplementares::PreencheDerivados()
{
    PreencheItens12e162();
    PreencheItem13();
    PreencheItens164e1654();
    PreencheRestosAPagar();
    AtualizaSomatoriosComplementares();
}

namespace {

// Removes the input mask before the check: "12.345.678/0001-95" becomes "12345678000195". Other
// characters, letters included, are kept for the validation to judge.
QString SemLiterais(const QString &Texto)
{
    QString s;
    for (QChar ch : Texto)
        if (ch != u'.' && ch != u'/' && ch != u'-' && !ch.isSpace() && ch != u'_')
            s += ch;
    return s;
}

}  // namespace

QString ValidaCNPJSaida(const QString &Texto)
{
    const QString s = SemLiterais(Texto);
    // An empty result means no error. A field left blank, or holding only its mask such as
    // "__.___.___/____-__", shrinks to nothing and is accepted, so whether the number is required
    // must be decided elsewhere.
    return s.isEmpty() || ValidaCNPJ(s) ? QString() : QStringLiteral("CNPJ inválido.");
}

QString ValidaCPFSaida(const QString &Texto)
{
    const QString s = SemLiterais(Texto);
    return s.isEmpty() || ValidaCPF(s) ? QString() : QStringLiteral("CPF inválido.");
}
