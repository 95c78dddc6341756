/*
 * Keeps a table of formulas, one entry for each listed identifier, and runs the one that is
 * requested. CalculaValor looks the identifier up through Formula, then hands the lambda to the
 * inherited Grava, which picks the target entry by the formula's kind and stores the result.
 * Formulas refer to one another by number through V, so a total such as 70 is built from 7 and 58,
 * and those from their own parts. Changing one formula therefore moves the identifiers that read
 * it. The table and its index are built once and shared by all objects of the class.
 */
#include "computed/Valores_Calculados_Mun.h"

#include "common/Tipos.h"

#include <QVariant>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

// True only for an identifier that has both a table entry and a function. 207 is listed with a
// null function and gives false, as does 8, which has no entry. Entries such as 232, whose lambda
// returns an empty amount, give true: a formula exists even though its result is zero. The order
// of the && matters, since Formula may return null.
bool TValoresCalculados_Mun::TemFormula(int Id) { return Formula(Id) && Formula(Id)->Calcula; }

// Tells a caller in which form to request an identifier: in a column of its choice, with no
// column, or in "DE". An identifier without an entry is reported as PorColuna, so this answer
// alone does not show that a formula exists; TemFormula does. For 207 the kind comes from its
// entry although it has no function.
TTipoIdentificador TValoresCalculados_Mun::Tipo(int Id)
{
    const TFormula *f = Formula(Id);
    return f ? f->Tipo : TTipoIdentificador::PorColuna;
}

// Returns nothing: the result is left in the entry that Grava fills. Most column formulas pass
// their column on, so 155 in "DE" adds 138, 146, 149, 150, 151 and 154 in "DE". Column names are
// compared exactly: "DI" selects budget lines in formulas such as 109, "PI" the budgeted revenue
// in R and RC, and "di" would fall into the tree branch. References must stay free of cycles: 163
// reads 162, which reads 107, and none of them leads back to 163, so check the whole chain before
// adding a reference.
void TValoresCalculados_Mun::CalculaValor(int Id, const QString &Coluna)
{
    // The pointer aims into a static table that is not modified after it is built, so it stays
    // valid through whatever lookups the formula itself sets off.
    const TFormula *f = Formula(Id);
    // Both tests are needed: an identifier such as 8 has no entry, and 207 has an entry but no
    // function to call. Either way the method leaves before Grava, so no entry is written and Alvo
    // logs no column warning.
    if (!f || !f->Calcula)
        return;
    // The lambda delays the formula until Grava has found the entry; passing a finished amount
    // would run the formula even where there is no entry to fill. Capturing by reference works
    // because Grava calls the lambda before it returns. The formula receives the column as
    // requested, not as its kind resolves it: a column-less result goes to the empty-column entry
    // whatever was passed, so a formula of that kind must not depend on the argument. The
    // column-less and "DE" entries leave that parameter unnamed for this reason.
    Grava(Id, f->Tipo, Coluna, [&] { return f->Calcula(*this, Coluna); });
}

// The catalogue. Notation (TValoresCalculados_Base): c is the requested column;
// v.V(n, c) identifier n in column c, v.V(n) the column-less n; R, RC budget
// in "PI"; DC/RCacc/DCacc consolidated folders; CI complementary information;
// B budget line. "Mun" marks the formulas of the municipal specialisation.
const TValoresCalculados_Mun::TFormula *TValoresCalculados_Mun::Formula(int Id)
{
    using M = TValoresCalculados_Mun;
    using C = const QString &;
    // These entries store one result per requested column, yet an operand may be pinned to another
    // column. 132 and 133 divide by 97 in "RR" whatever `c` is, and 162 ignores `c`, so it yields
    // the same amount under each column. 134 is what remains of 100: with 132 at 70 and 133 at 25
    // it is 5. If 97 is zero, Razao gives 0 for both shares and 134 becomes 100, so a 134 of 100
    // can simply mean a zero divisor.
    constexpr auto Col = TTipoIdentificador::PorColuna;
    // Formulas read these entries with the one-argument V, which passes the empty column that Alvo
    // expects. Changing the kind of an entry means changing its readers too: 229, 247, 249 and 250
    // divide by V(2), and 162 mixes both forms, taking 107 in "RR" and its other five terms
    // without a column. 129 takes the smaller of codes 6 and 51 off the sum of 81 and 82: with 81
    // at 30, 82 at 20, 6 at 10 and 51 at 15, the result is 50 - 10 = 40.
    constexpr auto Sem = TTipoIdentificador::SemColuna;
    // Used by 209 to 215, whose column is fixed inside SomaSubFuncaoDE. They are not parts of one
    // total: a leaf expense folder of sub-function 361 displayed as 366 counts in 209 by its
    // sub-function and again in 214 by its display code, so adding the seven would take it twice.
    // The level sums differ here: 269 excludes display codes 366 and 367, so a group-3 folder like
    // that one, of class "F" or "I", goes to 274 alone.
    constexpr auto SoDE = TTipoIdentificador::SoDE;
    // Finding, testing and running a formula go by its Id, kind and function, so switching this
    // flag on an entry changes no result in the methods here.
    constexpr bool Base = false, Mun = true;
    using TM = TMatriculasNivel;

    static const TFormula catalogo[] = {
        // Education spending inputs, enrolments
        {0, Col, Base, [](M &v, C c) { return v.RCacc(5, c); }},
        {1, Sem, Base, [](M &v, C) { return v.Matriculas(&TM::Num_Matr_361) + v.Matriculas(&TM::Num_Matr_362) + v.Matriculas(&TM::Num_Matr_363) + v.Matriculas(&TM::Num_Matr_364) + v.Matriculas(&TM::Num_Matr_365) + v.Matriculas(&TM::Num_Matr_366) + v.Matriculas(&TM::Num_Matr_367); }},
        {2, Sem, Base, [](M &v, C) { return v.Matriculas(&TM::Num_Matr_361) + v.Matriculas(&TM::Num_Matr_362) + v.Matriculas(&TM::Num_Matr_365) + v.Matriculas(&TM::Num_Matr_366) + v.Matriculas(&TM::Num_Matr_367); }},
        {3, Col, Base, [](M &v, C c) { return v.SomaInativosClasseI(c); }},
        {4, Col, Base, [](M &v, C c) { return v.DC(u"34400000000"_s, c); }},
        {5, Col, Base, [](M &v, C c) { return v.V(269, c) + v.V(270, c) + v.V(266, c) + v.V(274, c) + v.V(273, c); }},
        {6, Col, Base, [](M &v, C c) { return v.V(269, c) + v.V(270, c) + v.V(271, c) + v.V(272, c) + v.V(266, c) + v.V(274, c) + v.V(273, c); }},
        // Revenue: tax groups
        {7, Col, Mun, [](M &v, C c) { return v.V(28, c) + v.V(34, c) + v.V(40, c) + v.V(46, c) + v.V(52, c); }},
        {28, Col, Base, [](M &v, C c) { return v.V(29, c) + v.V(30, c); }},
        {29, Col, Base, [](M &v, C c) { return v.R(u"41112020000"_s, c) + v.R(u"47112020000"_s, c) - v.R(u"49111202000"_s, c); }},
        {30, Col, Base, [](M &v, C c) { return v.R(u"41911380000"_s, c) + v.R(u"41913110000"_s, c) + v.R(u"41931110000"_s, c); }},
        {31, Col, Base, [](M &v, C c) { return v.R(u"41931110000"_s, c); }},
        {32, Col, Base, [](M &v, C c) { return v.R(u"41913110000"_s, c); }},
        {33, Col, Base, [](M &v, C c) { return v.R(u"49111202000"_s, c); }},
        {34, Col, Base, [](M &v, C c) { return v.V(35, c) + v.V(36, c); }},
        {35, Col, Base, [](M &v, C c) { return v.R(u"41112080000"_s, c) - v.R(u"49111208000"_s, c); }},
        {36, Col, Base, [](M &v, C c) { return v.R(u"41911390000"_s, c) + v.R(u"41931120000"_s, c) + v.R(u"41913120000"_s, c); }},
        {37, Col, Base, [](M &v, C c) { return v.R(u"41931120000"_s, c); }},
        {38, Col, Base, [](M &v, C c) { return v.R(u"41913120000"_s, c); }},
        {39, Col, Base, [](M &v, C c) { return v.R(u"49111208000"_s, c); }},
        {40, Col, Base, [](M &v, C c) { return v.V(41, c) + v.V(42, c); }},
        {41, Col, Base, [](M &v, C c) { return v.R(u"41113050000"_s, c) + v.R(u"47113060000"_s, c) - v.R(u"49111305000"_s, c); }},
        {42, Col, Base, [](M &v, C c) { return v.R(u"41911400000"_s, c) + v.R(u"41931130000"_s, c) + v.R(u"41913130000"_s, c); }},
        {43, Col, Base, [](M &v, C c) { return v.R(u"41931130000"_s, c); }},
        {44, Col, Base, [](M &v, C c) { return v.R(u"41913130000"_s, c); }},
        {45, Col, Base, [](M &v, C c) { return v.R(u"49111305000"_s, c); }},
        {46, Col, Base, [](M &v, C c) { return v.V(47, c) + v.V(48, c) + v.V(49, c) + v.V(50, c) - v.V(51, c); }},
        {47, Col, Base, [](M &v, C c) { return v.R(u"41112040000"_s, c) + v.R(u"47112040000"_s, c); }},
        {48, Col, Base, [](M &v, C c) { return v.R(u"41911020000"_s, c); }},
        {49, Col, Base, [](M &v, C c) { return v.R(u"41931010000"_s, c); }},
        {50, Col, Base, [](M &v, C c) { return v.R(u"41913020000"_s, c); }},
        {51, Col, Base, [](M &v, C c) { return v.R(u"49111204000"_s, c); }},
        {52, Col, Mun, [](M &v, C c) { return v.V(53, c) + v.V(54, c); }},
        {53, Col, Mun, [](M &v, C c) { return v.R(u"41112010000"_s, c) + v.R(u"47112010000"_s, c) - v.R(u"49111201000"_s, c); }},
        {54, Col, Mun, [](M &v, C c) { return v.R(u"41911080000"_s, c) + v.R(u"41931040000"_s, c) + v.R(u"41913080000"_s, c); }},
        {55, Col, Mun, [](M &v, C c) { return v.R(u"41931040000"_s, c); }},
        {56, Col, Mun, [](M &v, C c) { return v.R(u"41913080000"_s, c); }},
        {57, Col, Mun, [](M &v, C c) { return v.R(u"49111201000"_s, c); }},
        // Revenue: transfers
        {58, Col, Mun, [](M &v, C c) { return v.V(59, c) + v.V(67, c) + v.V(63, c) + v.V(64, c) + v.V(66, c) + v.V(68, c) + v.V(65, c); }},
        {59, Col, Mun, [](M &v, C c) { return v.V(60, c) + v.V(61, c) + v.V(62, c); }},
        {60, Col, Base, [](M &v, C c) { return v.R(u"41721010210"_s, u"41721010200"_s, c); }},
        {61, Col, Base, [](M &v, C c) { return v.R(u"41721010220"_s, u"41721010300"_s, c); }},
        {62, Col, Base, [](M &v, C c) { return v.R(u"41721010230"_s, u"41721010400"_s, c); }},
        {63, Col, Base, [](M &v, C c) { return v.R(u"41721360000"_s, c); }},
        {64, Col, Mun, [](M &v, C c) { return v.R(u"41722010400"_s, c); }},
        {65, Col, Base, [](M &v, C c) { return v.R(u"41721013200"_s, c); }},
        {66, Col, Mun, [](M &v, C c) { return v.R(u"41721010500"_s, c); }},
        {67, Col, Mun, [](M &v, C c) { return v.R(u"41722010100"_s, c); }},
        {68, Col, Mun, [](M &v, C c) { return v.R(u"41722010200"_s, c); }},
        {70, Col, Base, [](M &v, C c) { return v.V(7, c) + v.V(58, c); }},
        // Revenue: other revenue earmarked for education
        {76, Col, Base, [](M &v, C c) { return v.R(u"41325010500"_s, c); }},
        {77, Col, Base, [](M &v, C c) { return v.V(78, c) + v.V(79, c) + v.V(80, c) + v.V(81, c) + v.V(82, c) + v.V(83, c); }},
        {78, Col, Base, [](M &v, C c) { return v.R(u"41721350100"_s, c); }},
        {79, Col, Base, [](M &v, C c) { return v.R(u"41721350200"_s, c); }},
        {80, Col, Base, [](M &v, C c) { return v.R(u"41721350300"_s, c); }},
        {81, Col, Base, [](M &v, C c) { return v.R(u"41721350400"_s, c); }},
        {82, Col, Base, [](M &v, C c) { return v.R(u"41721350000"_s, c) - (v.R(u"41721350100"_s, c) + v.R(u"41721350200"_s, c) + v.R(u"41721350300"_s, c) + v.R(u"41721350400"_s, c)); }},
        {83, Col, Base, [](M &v, C c) { return v.R(u"41325010700"_s, c); }},
        {84, Col, Base, [](M &v, C c) { return v.V(85, c) + v.V(86, c); }},
        {85, Col, Base, [](M &v, C c) { return v.R(u"41761020000"_s, c) + v.R(u"41762020000"_s, c) + v.R(u"41763020000"_s, c) + v.R(u"42471020000"_s, c) + v.R(u"42472020000"_s, c) + v.R(u"42473020000"_s, c); }},
        {86, Col, Base, [](M &v, C c) { return v.R(u"41325011100"_s, c); }},
        {87, Col, Base, [](M &v, C c) { return v.R(u"42114010000"_s, c) + v.R(u"42123010000"_s, c); }},
        {88, Col, Base, [](M &v, C c) { return v.R(u"41722350000"_s, c) + v.R(u"41723000003"_s, c) + v.R(u"41730000003"_s, c) + v.R(u"41740000003"_s, c) + v.R(u"41750000003"_s, c) + v.R(u"42421020000"_s, c) + v.R(u"42422020000"_s, c) + v.R(u"42423020000"_s, c) + v.R(u"42430020000"_s, c) + v.R(u"42440020000"_s, c) + v.R(u"42450020000"_s, c); }},
        {89, Col, Base, [](M &v, C c) { return v.V(76, c) + v.V(77, c) + v.V(84, c) + v.V(87, c) + v.V(88, c); }},
        // Revenue: contributions to FUNDEB, FUNDEB receipts
        {90, Col, Mun, [](M &v, C c) { return v.V(91, c) + v.V(94, c) + v.V(93, c) + v.V(92, c) + v.V(95, c) + v.V(96, c); }},
        {91, Col, Base, [](M &v, C c) { return v.RC(u"49721010200"_s, c); }},
        {92, Col, Mun, [](M &v, C c) { return v.RC(u"49722010400"_s, c); }},
        {93, Col, Base, [](M &v, C c) { return v.RC(u"49721360000"_s, c); }},
        {94, Col, Mun, [](M &v, C c) { return v.RC(u"49722010100"_s, c); }},
        {95, Col, Mun, [](M &v, C c) { return v.RC(u"49721010500"_s, c); }},
        {96, Col, Mun, [](M &v, C c) { return v.RC(u"49722010200"_s, c); }},
        {97, Col, Base, [](M &v, C c) { return v.V(98, c) + v.V(99, c) + v.V(100, c); }},
        {98, Col, Base, [](M &v, C c) { return v.R(u"41724010000"_s, c); }},
        {99, Col, Base, [](M &v, C c) { return v.R(u"41724020000"_s, c); }},
        {100, Col, Base, [](M &v, C c) { return v.R(u"41325010200"_s, c); }},
        {107, Col, Base, [](M &v, C c) { return v.V(98, c) - v.V(90, c); }},
        // FUNDEB expense
        {108, Col, Mun, [](M &v, C c) { return v.V(109, c) + v.V(110, c); }},
        {109, Col, Base, [](M &v, C c) { return c == u"DI"_s ? v.B(u"131"_s) : v.OperadorArvore().GetPagtoProfMagisterioFUNDEB(u"F"_s, u"365"_s, c, u"CP"_s); }},
        {110, Col, Base, [](M &v, C c) { return c == u"DI"_s ? v.B(u"132"_s) : v.OperadorArvore().GetPagtoProfMagisterioFUNDEB(u"F"_s, u"361"_s, c, u"CP"_s); }},
        {111, Col, Base, [](M &v, C c) { return c == u"DI"_s ? v.B(u"221"_s) : v.OperadorArvore().GetPagtoProfMagisterioFUNDEB(u"F"_s, u"365"_s, c, u"C"_s); }},
        {112, Col, Base, [](M &v, C c) { return c == u"DI"_s ? v.B(u"222"_s) : v.OperadorArvore().GetPagtoProfMagisterioFUNDEB(u"F"_s, u"365"_s, c, u"P"_s); }},
        {113, Col, Mun, [](M &v, C c) { return v.V(114, c) + v.V(117, c); }},
        {114, Col, Base, [](M &v, C c) { return c == u"DI"_s ? v.B(u"141"_s) : v.OperadorArvore().GetOutrasDespesasFUNDEB(u"365"_s, c); }},
        {115, Col, Base, [](M &v, C c) { return c == u"DI"_s ? v.B(u"321"_s) : v.OperadorArvore().GetOutrasDespesasFUNDEBEnsinoInfantilCreche(u"F"_s, u"365"_s, c, u"C"_s); }},
        {116, Col, Base, [](M &v, C c) { return c == u"DI"_s ? v.B(u"322"_s) : v.OperadorArvore().GetOutrasDespesasFUNDEBEnsinoInfantilPreEscola(u"F"_s, u"365"_s, c, u"P"_s); }},
        {117, Col, Base, [](M &v, C c) { return c == u"DI"_s ? v.B(u"142"_s) : v.OperadorArvore().GetOutrasDespesasFUNDEB(u"361"_s, c); }},
        {118, Col, Base, [](M &v, C c) { return v.V(108, c) + v.V(113, c); }},
        // FUNDEB deductions (column-less)
        {123, Sem, Base, [](M &v, C) { return v.V(124) + v.V(125); }},
        {124, Sem, Base, [](M &v, C) { return v.CI(u"31"_s); }},
        {125, Sem, Base, [](M &v, C) { return v.CI(u"32"_s); }},
        {126, Sem, Base, [](M &v, C) { return v.V(127) + v.V(128); }},
        {127, Sem, Base, [](M &v, C) { return v.CI(u"81"_s); }},
        {128, Sem, Base, [](M &v, C) { return v.CI(u"82"_s); }},
        {129, Sem, Base, [](M &v, C) { return v.CI(u"81"_s) + v.CI(u"82"_s) - std::min(v.CI(u"6"_s), v.CI(u"51"_s)); }},
        {130, Sem, Base, [](M &v, C) { return v.V(123) + v.V(126); }},
        // FUNDEB shares
        {132, Col, Base, [](M &v, C c) { return v.Percentual(v.V(108, c) - (v.V(127) + v.V(124)), v.V(97, u"RR"_s)); }},
        {133, Col, Base, [](M &v, C c) { return v.Percentual(v.V(113, c) - (v.V(125) + v.V(128)), v.V(97, u"RR"_s)); }},
        {134, Col, Base, [](M &v, C c) { return TMoeda::DeInteiro(100) - (v.V(132, c) + v.V(133, c)); }},
        {135, Sem, Base, [](M &v, C) { return v.CI(u"5"_s); }},
        {136, Sem, Base, [](M &v, C) { return v.CI(u"6"_s); }},
        {137, Col, Base, [](M &v, C c) { return v.V(70, c) * TMoeda::DeUnidades(2500); }},
        // MDE expense by level
        {138, Col, Base, [](M &v, C c) { return v.V(139, c) + v.V(142, c); }},
        {139, Col, Base, [](M &v, C c) { return v.V(140, c) + v.V(141, c); }},
        {140, Col, Base, [](M &v, C c) { return c == u"DI"_s ? v.B(u"2311"_s) : v.OperadorArvore().GetValorTotalDespesasExcetoInativos(u"F"_s, u"C"_s, u"365"_s, c, u"306"_s); }},
        {141, Col, Base, [](M &v, C c) { return c == u"DI"_s ? v.B(u"2312"_s) : v.OperadorArvore().GetValorTotalDespesasExcetoInativos(u"I"_s, u"C"_s, u"365"_s, c, u"306"_s); }},
        {142, Col, Base, [](M &v, C c) { return v.V(143, c) + v.V(144, c); }},
        {143, Col, Base, [](M &v, C c) { return c == u"DI"_s ? v.B(u"2321"_s) : v.OperadorArvore().GetValorTotalDespesasExcetoInativos(u"F"_s, u"P"_s, u"365"_s, c, u"306"_s); }},
        {144, Col, Base, [](M &v, C c) { return c == u"DI"_s ? v.B(u"2322"_s) : v.OperadorArvore().GetValorTotalDespesasExcetoInativos(u"I"_s, u"P"_s, u"365"_s, c, u"306"_s); }},
        {146, Col, Base, [](M &v, C c) { return v.V(147, c) + v.V(148, c); }},
        {147, Col, Base, [](M &v, C c) { return v.V(110, c) + v.V(117, c); }},
        {148, Col, Base, [](M &v, C c) { return c == u"DI"_s ? v.B(u"242"_s) : v.OperadorArvore().GetValorTotalDespesasExcetoInativos(u"I"_s, u"CP"_s, u"361"_s, c, u"306"_s); }},
        {149, Col, Mun, [](M &v, C c) { return c == u"DI"_s ? v.B(u"25"_s) : v.OperadorArvore().GetValorTotalDespesasExcetoInativos(u"I"_s, u"CP"_s, u"362"_s, c, u"306"_s); }},
        {150, Col, Base, [](M &v, C c) { return c == u"DI"_s ? v.B(u"26"_s) : v.OperadorArvore().GetValorTotalDespesasExcetoInativos(u"I"_s, u"CP"_s, u"364"_s, c, u"306"_s); }},
        {151, Col, Base, [](M &v, C c) { return c == u"DI"_s ? v.B(u"27"_s) : v.OperadorArvore().GetValorTotalDespesasExcetoInativos(u"I"_s, u"CP"_s, u"363"_s, c, u"306"_s); }},
        {154, Col, Base, [](M &v, C c) { return c == u"DI"_s ? v.B(u"28"_s) : v.OperadorArvore().GetValorTotalDespesasExcetoInativos(u"I"_s, u"CP"_s, QStringList{u"366"_s, u"367"_s, u"722"_s}, c, u"306"_s); }},
        {155, Col, Base, [](M &v, C c) { return v.V(138, c) + v.V(146, c) + v.V(149, c) + v.V(150, c) + v.V(151, c) + v.V(154, c); }},
        {156, Col, Base, [](M &v, C c) { return v.V(107, c); }},
        // Deductions and the MDE minimum
        {157, Sem, Base, [](M &v, C) { return v.CI(u"1"_s); }},
        {158, Col, Base, [](M &v, C c) { return v.OperadorArvore().GetValorItem(u"41325010200"_s, u"R"_s, c); }},
        {159, Sem, Base, [](M &v, C) { return v.CI(u"9"_s); }},
        {160, Sem, Base, [](M &v, C) { return v.CI(u"2"_s) + v.CI(u"31"_s) + v.CI(u"32"_s); }},
        {161, Sem, Base, [](M &v, C) { return v.CI(u"421"_s) + v.CI(u"422"_s); }},
        {162, Col, Base, [](M &v, C) { return v.V(107, u"RR"_s) + v.V(157) + v.V(129) + v.V(159) + v.V(160) + v.V(161); }},
        {163, Col, Mun, [](M &v, C c) { return v.V(138, c) + v.V(146, c) - v.V(162, c); }},
        {164, Col, Base, [](M &v, C c) { return v.Percentual(v.V(163, c), v.V(70, u"RR"_s)); }},
        // Other education expense
        {165, Col, Base, [](M &v, C c) { return c == u"DA"_s || c == u"DI"_s ? v.CI(u"101"_s) : c == u"DE"_s ? v.CI(u"102"_s) : c == u"DL"_s ? v.CI(u"103"_s) : TMoeda(); }},
        {166, Col, Base, [](M &v, C c) { return c == u"DI"_s ? v.B(u"98"_s) : v.OperadorArvore().GetDespVincContribSocialSalarioEducExcetoInativos(c); }},
        {167, Col, Base, [](M &v, C c) { return c == u"DA"_s || c == u"DI"_s ? v.CI(u"71"_s) : c == u"DE"_s ? v.CI(u"72"_s) : c == u"DL"_s ? v.CI(u"73"_s) : TMoeda(); }},
        {168, Col, Mun, [](M &v, C c) { return c == u"DI"_s ? v.B(u"43"_s) - v.V(167, u"DI"_s) : v.OperadorArvore().GetValorTotalDespesasExcetoInativos(u"V"_s, u"CP"_s, QVariant(), c, u"98"_s) - v.OperadorArvore().GetDespVincContribSocialSalarioEducExcetoInativos(c) - v.V(167, c); }},
        {169, Col, Base, [](M &v, C c) { return v.V(165, c) + v.V(166, c) + v.V(167, c) + v.V(168, c); }},
        {170, Col, Base, [](M &v, C c) { return v.V(155, c) + v.V(169, c); }},
        {171, Col, Base, [](M &v, C c) { return v.V(155, c) + v.V(169, c); }},
        {172, Col, Base, [](M &v, C c) { return c == u"DA"_s ? v.CI(u"431"_s) + v.CI(u"432"_s) : v.CI(u"421"_s) + v.CI(u"422"_s); }},
        {173, Col, Base, [](M &v, C c) { return c == u"DA"_s ? v.CI(u"432"_s) : v.CI(u"422"_s); }},
        {174, Col, Base, [](M &v, C c) { return c == u"DA"_s ? v.CI(u"431"_s) : v.CI(u"421"_s); }},
        // FUNDEB financial control ("FB" or the other columns)
        {175, Col, Base, [](M &v, C c) { return c == u"FB"_s ? v.CI(u"11"_s) : v.CI(u"161"_s); }},
        {176, Col, Base, [](M &v, C c) { return c == u"FB"_s ? v.CI(u"12"_s) : v.CI(u"162"_s); }},
        {177, Col, Base, [](M &v, C c) { return v.V(178, c) + v.V(179, c); }},
        {178, Col, Base, [](M &v, C c) { return c == u"FB"_s ? v.CI(u"13"_s) : v.CI(u"164"_s); }},
        {179, Col, Base, [](M &v, C c) { return c == u"FB"_s ? v.CI(u"14"_s) : v.CI(u"1653"_s); }},
        {180, Col, Base, [](M &v, C c) { return c == u"FB"_s ? v.ValorItemConsolReceita(u"41325010200"_s, u"RR"_s) : v.CI(u"163"_s); }},
        {181, Col, Base, [](M &v, C c) { return v.V(175, c) + v.V(176, c) + v.V(180, c) - v.V(177, c); }},
        {182, Col, Base, [](M &v, C c) { return v.V(183, c) + v.V(184, c) - v.V(185, c) + v.V(186, c); }},
        {183, Col, Base, [](M &v, C c) { return c == u"FB"_s ? v.CI(u"1711"_s) : v.CI(u"1721"_s); }},
        {184, Col, Base, [](M &v, C c) { return c == u"FB"_s ? v.CI(u"1712"_s) : v.CI(u"1722"_s); }},
        {185, Col, Base, [](M &v, C c) { return c == u"FB"_s ? v.CI(u"1713"_s) : v.CI(u"1723"_s); }},
        {186, Col, Base, [](M &v, C c) { return c == u"FB"_s ? v.CI(u"1714"_s) : v.CI(u"1724"_s); }},
        {187, Col, Base, [](M &v, C c) { return v.V(181, c) + v.V(182, c); }},
        {197, Col, Mun, [](M &v, C c) { return v.ValorItemConsolReceita(u"49111201100"_s, c); }},
        // Indicator inputs
        {198, Col, Base, [](M &v, C c) { return v.DCacc(4, c); }},
        {199, Col, Base, [](M &v, C c) { return v.SomaItensAlimentacao(c); }},
        {200, Col, Base, [](M &v, C c) { return v.DC(u"33000000000"_s, c); }},
        {201, Col, Base, [](M &v, C c) { return v.DCacc(4, c); }},
        {202, Col, Base, [](M &v, C c) { return v.DC(u"33190010000"_s, c) + v.DC(u"33190030000"_s, c) - v.SomaPessoal306(c); }},
        {203, Col, Base, [](M &v, C c) { return v.SomaDespesasExceto306(c); }},
        {204, Col, Base, [](M &v, C c) { return v.SomaPagamentoLiquido(c, false); }},
        {205, Col, Base, [](M &v, C c) { return v.SomaPagamentoLiquido(c, true); }},
        {206, Col, Base, [](M &v, C c) { return v.DCacc(3, c); }},
        {207, Col, Mun, nullptr},
        {208, Col, Mun, [](M &v, C c) { return v.V(59, c) + v.V(67, c) + v.V(63, c) + v.V(64, c) + v.V(66, c) + v.V(68, c) + v.V(65, c); }},
        {209, SoDE, Base, [](M &v, C) { return v.SomaSubFuncaoDE(u"361"_s); }},
        {210, SoDE, Base, [](M &v, C) { return v.SomaSubFuncaoDE(u"362"_s); }},
        {211, SoDE, Base, [](M &v, C) { return v.SomaSubFuncaoDE(u"363"_s); }},
        {212, SoDE, Base, [](M &v, C) { return v.SomaSubFuncaoDE(u"364"_s); }},
        {213, SoDE, Base, [](M &v, C) { return v.SomaSubFuncaoDE(u"365"_s); }},
        {214, SoDE, Base, [](M &v, C) { return v.SomaSubFuncaoDE(u"366"_s); }},
        {215, SoDE, Base, [](M &v, C) { return v.SomaSubFuncaoDE(u"367"_s); }},
        // Indicators ([n] in the indicator column)
        {216, Col, Base, [](M &v, C c) { return v.V(164, c); }},
        {217, Col, Base, [](M &v, C c) { return v.V(132, c); }},
        {218, Col, Base, [](M &v, C c) { return v.V(133, c); }},
        {219, Col, Base, [](M &v, C c) { return v.V(134, c); }},
        {220, Col, Base, [](M &v, C c) { return v.Percentual(v.V(145, c), v.V(97, u"RR"_s)); }},
        {221, Col, Base, [](M &v, C c) { return v.Percentual(v.V(147, c), v.V(97, u"RR"_s)); }},
        {222, Col, Base, [](M &v, C c) { return v.Percentual(v.V(121, c), v.V(97, u"RR"_s)); }},
        {223, Col, Base, [](M &v, C c) { return v.Percentual(v.V(138, c), v.V(264, c)); }},
        {224, Col, Base, [](M &v, C c) { return v.Percentual(v.V(146, c), v.V(264, c)); }},
        {225, Col, Base, [](M &v, C c) { return v.Percentual(v.V(149, c), v.V(264, c)); }},
        {226, Col, Base, [](M &v, C c) { return v.Percentual(v.V(150, c), v.V(264, c)); }},
        {227, Col, Base, [](M &v, C c) { return v.Percentual(v.V(206, c), v.DespesaEmpenhadaMunicipio()); }},
        {228, Col, Base, [](M &v, C c) { return v.Percentual(v.V(3, c), v.V(198, c)); }},
        {229, Col, Base, [](M &v, C c) { return v.Razao(v.V(199, c), v.V(2)); }},
        {230, Col, Base, [](M &v, C c) { return v.Percentual(v.V(200, c), v.V(201, c)); }},
        {231, Col, Base, [](M &v, C c) { return v.Percentual(v.V(4, c), v.V(201, c)); }},
        {232, Col, Base, [](M &, C) { return TMoeda(); }},
        {233, Col, Base, [](M &, C) { return TMoeda(); }},
        {234, Col, Base, [](M &v, C c) { return v.Percentual(v.V(202, c), v.V(206, c)); }},
        {235, Col, Base, [](M &v, C c) { return v.Percentual(v.V(203, c), v.V(201, c)); }},
        {236, Col, Base, [](M &, C) { return TMoeda(); }},
        {237, Col, Base, [](M &, C) { return TMoeda(); }},
        {238, Col, Base, [](M &v, C c) { return v.Percentual(v.V(204, c), v.V(201, c)); }},
        {239, Col, Base, [](M &v, C c) { return v.Percentual(v.V(205, c), v.V(201, c)); }},
        {240, Col, Base, [](M &v, C c) { return v.Razao(v.V(266, c), v.Matriculas(&TM::Num_Matr_365)); }},
        {241, Col, Base, [](M &v, C c) { return v.Razao(v.V(269, c), v.Matriculas(&TM::Num_Matr_361)); }},
        {242, Col, Base, [](M &v, C c) { return v.Razao(v.V(270, c), v.Matriculas(&TM::Num_Matr_362)); }},
        {243, Col, Base, [](M &v, C c) { return v.Razao(v.V(272, c), v.Matriculas(&TM::Num_Matr_364)); }},
        {244, Col, Base, [](M &v, C c) { return v.Razao(v.V(274, c), v.Matriculas(&TM::Num_Matr_366)); }},
        {245, Col, Base, [](M &v, C c) { return v.Razao(v.V(273, c), v.Matriculas(&TM::Num_Matr_367)); }},
        {246, Col, Base, [](M &v, C c) { return v.Razao(v.V(271, c), v.Matriculas(&TM::Num_Matr_363)); }},
        {247, Col, Base, [](M &v, C c) { return v.Razao(v.V(5, c), v.V(2)); }},
        {248, Col, Base, [](M &v, C c) { return v.Razao(v.V(6, c), v.V(1)); }},
        {249, Col, Base, [](M &v, C c) { return v.Razao(v.V(204, c), v.V(2)); }},
        {250, Col, Base, [](M &v, C c) { return v.Razao(v.V(205, c), v.V(2)); }},
        {251, Col, Base, [](M &v, C c) { return v.Razao(v.V(243, c), v.V(247, c)); }},
        {252, Col, Base, [](M &, C) { return TMoeda(); }},
        {253, Col, Base, [](M &v, C c) { return v.Razao(v.V(139, c), v.Matriculas(&TM::Num_Matr_365_1)); }},
        {254, Col, Base, [](M &v, C c) { return v.Razao(v.V(142, c), v.Matriculas(&TM::Num_Matr_365_2)); }},
        {255, Col, Base, [](M &, C) { return TMoeda(); }},
        {256, Col, Base, [](M &, C) { return TMoeda(); }},
        {257, Col, Base, [](M &v, C) { return v.Percentual(v.ValorItemConsolReceita(u"41721350000"_s, u"RR"_s) + v.ValorItemConsolReceita(u"41325010700"_s, u"RR"_s) + v.ValorItemConsolReceita(u"41724020000"_s, u"RR"_s) + v.ValorItemConsolReceita(u"41761020000"_s, u"RR"_s) + v.ValorItemConsolReceita(u"42421020000"_s, u"RR"_s), v.V(0, u"RR"_s)); }},
        {258, Col, Base, [](M &v, C) { return v.Percentual(v.V(7, u"RR"_s), v.V(0, u"RR"_s)); }},
        {259, Col, Base, [](M &v, C) { return v.Percentual(v.V(208, u"RR"_s), v.V(0, u"RR"_s)); }},
        {260, Col, Base, [](M &v, C) { return v.ReceitaRealizadaMunicipio() - v.DespesaEmpenhadaMunicipio(); }},
        {261, Col, Base, [](M &v, C c) { return v.V(181, c); }},
        {262, Sem, Base, [](M &v, C) { return v.ValorItemConsolReceita(u"41721350100"_s, QString()); }},
        {263, Sem, Base, [](M &v, C) { return v.ValorItemConsolReceita(u"41721350000"_s, u"RR"_s) + v.ValorItemConsolReceita(u"41761020000"_s, u"RR"_s) + v.ValorItemConsolReceita(u"42421020000"_s, u"RR"_s) + v.ValorItemConsolReceita(u"42471020000"_s, u"RR"_s); }},
        {264, Col, Base, [](M &v, C c) { return v.DCacc(4, c) - v.V(3, c); }},
        {265, Col, Base, [](M &v, C c) { return v.DC(u"34490000000"_s, c); }},
        // Expense by level of education
        {266, Col, Base, [](M &v, C c) { return v.V(267, c) + v.V(268, c); }},
        {267, Col, Base, [](M &v, C c) { return v.SomaNivel(u"365"_s, {}, {u"306"_s, u"366"_s, u"367"_s}, c, u"C"_s); }},
        {268, Col, Base, [](M &v, C c) { return v.SomaNivel(u"365"_s, {}, {u"306"_s, u"366"_s, u"367"_s}, c, u"P"_s); }},
        {269, Col, Base, [](M &v, C c) { return v.SomaNivel(u"361"_s, {}, {u"306"_s, u"366"_s, u"367"_s}, c); }},
        {270, Col, Base, [](M &v, C c) { return v.SomaNivel(u"362"_s, {}, {u"366"_s, u"367"_s}, c); }},
        {271, Col, Base, [](M &v, C c) { return v.SomaNivel(u"363"_s, {}, {}, c); }},
        {272, Col, Base, [](M &v, C c) { return v.SomaNivel(u"364"_s, {}, {}, c); }},
        {273, Col, Base, [](M &v, C c) { return v.SomaNivel({}, u"367"_s, {}, c); }},
        {274, Col, Base, [](M &v, C c) { return v.SomaNivel({}, u"366"_s, {}, c); }},
        {277, Sem, Base, [](M &v, C) { return v.Percentual(v.V(113, u"DE"_s), v.V(97, u"RR"_s)); }},
    };

    // Maps an identifier straight to its entry, so a lookup does not search the table. The
    // initialiser runs once, on the first call, and reads `catalogo`, which must therefore stay
    // declared above it. The stored pointers aim at the table's own elements and last as long as
    // the program uses the table. The size is the highest identifier, 277, plus one for identifier
    // 0. An entry numbered 278 needs a size of at least 279 here and in the lambda, because the
    // fill writes without a range test.
    static const std::array<const TFormula *, 278> porId = [] {
        // The braces set each slot to null. Identifiers that the table does not list, such as 8 to
        // 27 or 275 and 276, are then found as null instead of as an indeterminate pointer, and
        // TemFormula, Tipo and CalculaValor rely on that null.
        std::array<const TFormula *, 278> r{};
        // The loop must go by reference: with a copy, the address stored below would be that of
        // the loop variable and not of the table element. Position in the table does not matter,
        // since the slot comes from the Id: the entry for 28 follows the one for 7 and still lands
        // in slot 28. If two entries shared an Id, the later one would silently replace the
        // earlier.
        for (const TFormula &f : catalogo)
            r[std::size_t(f.Id)] = &f;
        return r;
    }();
    // Both bounds are tested before the cast, since a negative identifier turned into std::size_t
    // would become a huge index. -1 and 278 give null and 277 gives the last entry. 69 passes the
    // range test and still gives null, because its slot was never filled, so callers have to test
    // the result in any case. Casting the size to int keeps the comparison signed.
    return Id >= 0 && Id < int(porId.size()) ? porId[std::size_t(Id)] : nullptr;
}
