#include "DeclaracaoAmostra.h"

#include "common/Funcoes.h"
#include "computed/Valores_Calculados_Mun.h"
#include "model/Consolidacao.h"
#include "model/DadosDeclaracao.h"
#include "model/cInstituicao.h"
#include "model/cPasta.h"
#include "common/VariantGrid.h"
#include "model/cPlanilhaTexto.h"
#include "model/cRemuneracaoProfissional.h"
#include "model/cTabelasInfComp.h"

#include <array>

namespace {

QString PastaFontes() { return QStringLiteral(ORVAK_SOURCE_DIR "/data/tabelas"); }

// Percent of the base amount each column class gets.
qint64 FatorColuna(const QString &classe)
{
    static const QHash<QString, qint64> fatores = {
        {QStringLiteral("DA"), 125}, {QStringLiteral("DE"), 100}, {QStringLiteral("DL"), 90},
        {QStringLiteral("DP"), 80},  {QStringLiteral("DO"), 110}, {QStringLiteral("PA"), 105},
        {QStringLiteral("RR"), 100}, {QStringLiteral("RO"), 110}, {QStringLiteral("OU"), 100},
    };
    return fatores.value(classe, 100);
}

// Scale of an account, so that the shares come out plausible: taxes and
// transfers form the revenue base, a fifth of the transfers goes to FUNDEB and
// comes back a little larger, the 60% part of the staff pay is most of the FUNDEB expense.
qint64 FatorConta(const TItem &item)
{
    const QString &codigo = item.Cod_Exib_Extended();
    if (codigo == QLatin1String("41724010000"))
        return 200;
    if (codigo == QLatin1String("41724020000"))
        return 20;
    if (codigo.startsWith(QLatin1String("4972")))
        return 60;
    for (const char *prefixo : {"4111", "4711", "4191", "4193", "4911", "41721010", "41722010", "41721360000",
                                "41721013200"})
        if (codigo.startsWith(QLatin1String(prefixo)))
            return 50;
    if (codigo.size() == 12 && codigo.startsWith(QLatin1String("331")) && codigo.endsWith(u'1'))
        return 10;
    return 1;
}

// Percent of an expense folder's amounts by level, so that each level costs
// about what its pupils do, and by source: the city's own taxes pay most of
// the education, FUNDEB gives back about twice and a half what the city
// puts into it.
qint64 FatorNivel(const TPasta &p)
{
    if (p.Idn_Desp_Rece != QLatin1String("D"))
        return 100;
    static const QHash<QString, qint64> fatores = {
        {QStringLiteral("361"), 350}, {QStringLiteral("362"), 70}, {QStringLiteral("363"), 45},
        {QStringLiteral("364"), 20},  {QStringLiteral("366"), 10}, {QStringLiteral("367"), 17},
    };
    const qint64 fonte = p.Idn_Clas() == QLatin1String("I") ? 250 : p.Idn_Clas() == QLatin1String("F") ? 50 : 100;
    return fatores.value(p.Cod_Exib(), 100) * fonte / 100;
}

// Every amount is this many times the seed's, so that a city of 170 thousand
// people spends what its 30 thousand pupils cost.
constexpr qint64 Escala = 40;

// Cells that follow another account of the same folder and column, in
// percent: the FUNDEB deductions are a fifth of the transfer they come from,
// the employer's
// contributions are about a fifth of the pay, the deductions of the FUNDEB
// staff pay a small part of it, the contributions to entities a small part
// of the material; food is bought only in the nutrition folder.
struct TContaDerivada {
    const char *Conta;
    std::array<const char *, 6> Bases;
    qint64 Percentual;
    std::array<const char *, 2> Menos = {};
};
const TContaDerivada ContasDerivadas[] = {
    {"49721010500", {"41721010500", "41931040000", "41913080000"}, 20, {"49111201000", "41911080000"}},
    {"49721010200", {"41721010210"}, 20}, {"49721360000", {"41721360000"}, 20}, {"49722010100", {"41722010100"}, 20},
    {"49722010200", {"41722010200"}, 20}, {"49722010400", {"41722010400"}, 20},
    {"331901300001", {"331901100001"}, 21}, {"331911300001", {"331901100001"}, 4},
    {"331901300002", {"331901100002"}, 21}, {"331911300002", {"331901100002"}, 4},
    {"331909900001", {"331901100001"}, 3}, {"331909900002", {"331901100002"}, 3},
    {"33190130000", {"33190110000"}, 21}, {"33191130000", {"33190110000"}, 4},
    {"33350430103", {"33390300002"}, 20},
    {"33390300700", {"33390300002"}, 0}, {"33390394100", {"33390300002"}, 0},
};

// Accounts a plausible municipality leaves empty: revenue only the city
// itself collects (taxes, shares of state and federal taxes and their FUNDEB
// deductions) never in an institution's folder, nor the federal education
// transfers, which the city books; intra-budget revenue; the Union's FUNDEB
// complementation; donations to entities that do not count as education.
bool ContaVazia(const QString &codigoArmazenado, bool indireta)
{
    // Compared by display code (the stored code may carry a twelfth digit).
    const QString codigo = codigoArmazenado.left(11);
    static const QStringList semDoacoes = {"33350430101", "33350430102", "33350430500", "49909900000", "41724020000"};
    if (semDoacoes.contains(codigo))
        return true;
    if (!indireta)
        return false;
    static const QStringList soDireta = {
        "41112010000", "41112020000", "41112080000", "41113050000", "41113060000", "41721010200",
        "41721010500", "41721099901", "41721099902", "41721099903", "41911080000", "41911380000",
        "41911390000", "41911400000", "41913080000", "41913110000", "41913120000", "41913130000",
        "41931110000", "41931120000", "41931130000", "47112030000", "47112060000", "47113060000",
        "49721010200", "49721010500", "49722010100", "49722010200", "49722010400",
    };
    // An account of the list, or one below it (its code without the list
    // code's trailing zeros begins the same way).
    const bool daLista = std::any_of(soDireta.begin(), soDireta.end(), [&](const QString &c) {
        QString raiz = c;
        while (raiz.endsWith(u'0'))
            raiz.chop(1);
        return codigo.startsWith(raiz);
    });
    return daLista || codigo.startsWith(QLatin1String("4172135"))
        || codigo.startsWith(QLatin1String("4176102")) || codigo.startsWith(QLatin1String("4172101"))
        || codigo.startsWith(QLatin1String("4172201")) || codigo.startsWith(QLatin1String("41724"))
        || codigo == QLatin1String("41721360000") || codigo == QLatin1String("41931040000")
        || codigo == QLatin1String("49111201000")
        || codigo.startsWith(QLatin1String("4972"));
}

// Folders this municipality leaves empty: the Federal District's
// constitutional fund, and the expense of the Union's FUNDEB
// complementation, which São Paulo's municipalities do not receive.
bool PastaVazia(const TPasta &p)
{
    return p.Idn_Desp_Rece == QLatin1String("D")
        && ((p.Idn_Clas() == QLatin1String("V") && p.Cod_Exib() == QLatin1String("95")) || p.Idn_Clas() == QLatin1String("U"));
}

int IndiceConta(const TPasta &p, const QString &codigo)
{
    for (int k = 0; k < p.Itens.Count(); ++k)
        if (p.Itens.GetItem(k)->Cod_Exib_Extended() == codigo)
            return k;
    return -1;
}

// The budget lines of the expense side and their budgeted amounts.
const std::pair<const char *, qint64> LinhasDespesa[] = {
    {"131", 2800000}, {"132", 4600000}, {"221", 1250000}, {"222", 1550000}, {"141", 900000},
    {"321", 400000},  {"322", 500000},  {"142", 1200000}, {"2311", 1650000}, {"2312", 1400000},
    {"2321", 2050000}, {"2322", 1200000}, {"242", 4800000}, {"25", 0},       {"26", 0},
    {"27", 0},         {"28", 360000},  {"98", 1030000},  {"43", 600000},
};

TLinhaOrcamento LinhaOrcamento(const QString &codigo, const QString &classe, TMoeda valor)
{
    TLinhaOrcamento l;
    l.Num_Ano = 2020;
    l.Num_Peri = 1;
    l.Cod_UF = TDeclaracaoAmostra::Cod_UF;
    l.Cod_Muni = TDeclaracaoAmostra::Cod_Muni;
    l.Codigo = codigo;
    l.Idn_Clas = classe;
    l.Valor = valor;
    return l;
}

bool EhTipo(const TPasta &p, const char *tipo) { return p.Idn_Tipo_Past() == QLatin1String(tipo); }

}  // namespace

TDeclaracaoAmostra::TDeclaracaoAmostra(int Periodo, TPreenchimento Preenchimento)
    : Configuracao(2020, Periodo, QStringLiteral("B"), QStringLiteral("M"))
{
    Metadados.CarregaFontes(PastaFontes());
    Arvore.ConfiguracaoSistema = &Configuracao;
    Arvore.SetMetadados(&Metadados);

    TConfiguracaoDeclaracao &decl = Arvore.ConfiguracaoDeclaracao();
    decl.InstituicaoAdministracaoIndireta = true;
    decl.EnteFederado = std::make_unique<TEnteFederado>();
    TEnteFederado &ente = *decl.EnteFederado;
    ente.Cod_UF = Cod_UF;
    ente.Sig_UF = QStringLiteral("SP");
    ente.Nom_UF = QStringLiteral("São Paulo");
    ente.Cod_Muni = Cod_Muni;
    ente.Nom_Muni = QStringLiteral("Bragança Paulista");
    ente.Tipo = u'M';
    TDadosEnteFederado &d = *ente.Dados;
    d.Matriculas = {13850, 1240, 310, 95, 8120, 3480, 4640, 540, 385};
    d.Populacao = TMoeda::DeInteiro(170533);

    Arvore.Inicializa(2020, Periodo, QStringLiteral("M"));
    Arvore.InicializaPastas();
    auto inst = std::make_unique<TInstituicao>();
    inst->SetNom_Inst(QStringLiteral("Autarquia Municipal de Ensino"));
    inst->Num_Cnpj = QStringLiteral("11222333000181");
    inst->Cod_Inst = 2;
    inst->Idn_Dire_Indi = QStringLiteral("I");
    inst->SetNum_Nive(2);
    Arvore.InsereInstituicao(std::move(inst));

    Preenche(Preenchimento);
    if (Preenchimento == TPreenchimento::Completo) {
        Consolida();
        AjustaReceitaFundeb();
        Consolida();
        AjustaRepasses();
    }

    // The general-data totals follow the consolidated folders.
    const TPasta *rc = Arvore.GetPastaConsolidada(QStringLiteral("R"));
    const TPasta *dc = Arvore.GetPastaConsolidada(QStringLiteral("D"));
    auto acumulador = [](const TPasta *p, int cod, const char *classe) {
        if (!p)
            return TMoeda();
        return p->GetAcumuladorValue(p->Colunas.GetIndexOfIdnClas(QLatin1String(classe)),
                                     p->Acumuladores.GetIndexOfCodAcum(cod));
    };
    // The education totals are the sheets'; the municipality's whole budget
    // balances its revenue, and its commitments stay within it.
    using C = TCampoDadosGerais;
    DadosGerais.SetValor(C::RecePrevAtua, acumulador(rc, 5, "PA"));
    DadosGerais.SetValor(C::ReceReal, acumulador(rc, 5, "RR"));
    DadosGerais.SetValor(C::ReceOrca, acumulador(rc, 5, "RO"));
    DadosGerais.SetValor(C::DespDotaAtuaEdu, acumulador(dc, 3, "DA"));
    DadosGerais.SetValor(C::DespEmpeEdu, acumulador(dc, 3, "DE"));
    DadosGerais.SetValor(C::DespLiquEdu, acumulador(dc, 3, "DL"));
    DadosGerais.SetValor(C::DespPagaEdu, acumulador(dc, 3, "DP"));
    DadosGerais.SetValor(C::DespOrcaEdu, acumulador(dc, 3, "DO"));
    const TMoeda receita = DadosGerais.Valor(C::ReceReal);
    DadosGerais.SetValor(C::DespDotaAtua, DadosGerais.Valor(C::RecePrevAtua));
    DadosGerais.SetValor(C::DespEmpe, TMoeda::DeUnidades(receita.Unidades() / 100 * 96));
    DadosGerais.SetValor(C::DespLiqu, TMoeda::DeUnidades(receita.Unidades() / 100 * 93));
    DadosGerais.SetValor(C::DespPaga, TMoeda::DeUnidades(receita.Unidades() / 100 * 90));
    DadosGerais.SetValor(C::DespOrca, DadosGerais.Valor(C::ReceOrca));
    d.ValorReceitaRealizadaMunicipio = DadosGerais.Valor(C::ReceReal);
    d.ValorDespesaEmpenhadaMunicipio = DadosGerais.Valor(C::DespEmpe);

    // The federal and state figures of the transfers are what the
    // municipality booked, to the real.
    const auto rr = [rc](std::initializer_list<const char *> contas) {
        TMoeda s;
        for (const char *conta : contas)
            if (rc) {
                const int k = IndiceConta(*rc, QString::fromLatin1(conta));
                if (k >= 0)
                    s += rc->GetItemValue(rc->Colunas.GetIndexOfIdnClas(QStringLiteral("RR")), k);
            }
        return TMoeda::DeInteiro(s.Unidades() / TMoeda::Escala);
    };
    d.ValorFPM = rr({"41721010200"});
    d.ValorITR = rr({"41112010000", "41721010500"});
    d.ValorCIDE = rr({"41721011300", "41722011300"});
    d.ValorLC = rr({"41721360000"});
    d.ValorICMS = rr({"41722010100"});
    d.ValorIPIExportacao = rr({"41722010400"});
    d.ValorFundeb = rr({"41724010000"});
    d.ValorComplementacaoFundeb = rr({"41724020000"});
    d.ValorRoyaltiesPetroleo = rr({"41325010100", "41721220000", "41722220000"});
    TRepassesBrux &brux = d.RepassesBrux;
    brux.Val_TRUV = rr({"41721350200"});
    brux.Val_KELM = rr({"41721350300"});
    brux.Val_GRAVI = rr({"41721350400"});
    brux.Val_Prog_Lumeria = rr({"41721350700"});
    brux.Val_Outr_Prog = rr({"41721359900"});
    brux.Val_Sendora = rr({"42471020030"});
    brux.Val_Cota_Ferrana = rr({"41721350100"});
    brux.Val_Form_Prof_Dravel = rr({"41721350500"});
    brux.Val_Esco_Qual_Dravel = rr({"41721350600"});
    brux.Val_NOVITA = rr({"42471020040", "42471020050"});

    // Budget rows: every revenue account of the consolidated folder, every budget line.
    if (rc)
        for (int i = 0; i < rc->Itens.Count(); ++i) {
            const QString codigo = rc->Itens.GetItem(i)->Cod_Exib();
            const qint64 semente = codigo.toLongLong() % 99991;
            ReceitasOrcadas.push_back(LinhaOrcamento(
                codigo, QStringLiteral("RO"),
                TMoeda::DeUnidades(((1000 + semente % 4000) * 10000 * FatorConta(*rc->Itens.GetItem(i)) + semente % 10000) * Escala)));
        }
    for (const auto &[linha, valor] : LinhasDespesa)
        DespesasOrcadas.push_back(LinhaOrcamento(QString::fromLatin1(linha), QStringLiteral("DO"),
                                                 TMoeda::DeInteiro(valor)));
}

TMoeda TDeclaracaoAmostra::ValorCelula(const TPasta &Pasta, int IndiceItem, const QString &ClasseColuna)
{
    const TItem *item = Pasta.Itens.GetItem(IndiceItem);
    if (!item)
        return {};
    const QString &codigo = item->Cod_Exib_Extended();
    for (const TContaDerivada &d : ContasDerivadas) {
        if (codigo != QLatin1String(d.Conta) || (codigo.startsWith(QLatin1String("333903")) && Pasta.Cod_Exib() == QLatin1String("306")))
            continue;
        qint64 soma = 0;
        for (const char *conta : d.Bases)
            if (!conta)
                break;
            else if (const int base = IndiceConta(Pasta, QString::fromLatin1(conta)); base >= 0)
                soma += ValorCelula(Pasta, base, ClasseColuna).Unidades();
        for (const char *conta : d.Menos)
            if (!conta)
                break;
            else if (const int base = IndiceConta(Pasta, QString::fromLatin1(conta)); base >= 0)
                soma -= ValorCelula(Pasta, base, ClasseColuna).Unidades();
        return TMoeda::DeUnidades(soma / 100 * d.Percentual);
    }
    const qint64 semente = qint64(Pasta.Cod_Past) * 7919 + qint64(item->Cod_Item) * 104729;
    const bool infComp = Pasta.Idn_Tipo_Past() == QLatin1String("N");
    const qint64 reais = infComp ? 50 + semente % 950 : 200 + semente % 4801;
    const qint64 centavos = (semente / 7) % 100;
    const qint64 unidades = (reais * 100 + centavos) * 100 * FatorConta(*item) * (infComp ? 1 : Escala);
    return TMoeda::DeUnidades(unidades / 100 * FatorColuna(ClasseColuna) / 100 * FatorNivel(Pasta));
}

void TDeclaracaoAmostra::Preenche(TPreenchimento Preenchimento)
{
    for (int i = 0; i < Arvore.Count(); ++i) {
        TPasta *p = Arvore.GetPasta(i);
        if (p && EhTipo(*p, "I") && Preenchimento == TPreenchimento::Completo)
            PreencheTabelas(*p);
        if (!p || !p->TemPlanilha())
            continue;
        p->CarregaListasPlanilha();
        if (!(EhTipo(*p, "E") || EhTipo(*p, "N")) || Arvore.TemFilho(i) || PastaVazia(*p))
            continue;
        const bool indireta = Arvore.No_Adm_Indireta > 0 && i > Arvore.No_Adm_Indireta;
        for (int k = 0; k < p->Itens.Count(); ++k) {
            if (p->Itens.TemFilho(k) || p->LinhaSomenteLeitura(k) || ContaVazia(p->Itens.GetItem(k)->Cod_Exib_Extended(), indireta))
                continue;
            if (Preenchimento == TPreenchimento::Digitaveis &&
                CodigoRecusadoImportacao(p->Itens.GetItem(k)->Cod_Exib()))
                continue;
            for (int c = 0; c < p->Colunas.Count(); ++c)
                if (!p->CelulaInibida(c, k))
                    p->SetItemValue(c, k, ValorCelula(*p, k, p->Colunas.GetColuna(c)->Idn_Clas).Texto(2));
        }
    }
}

void TDeclaracaoAmostra::AjustaReceitaFundeb()
{
    // The FUNDEB transfer is what the fund's expense needs, with 2% left for
    // the first months of the next year.
    TPasta *receita = Pasta(1);
    if (!receita)
        return;
    auto v = Valores();
    const QString coluna = v->ColunaIndicadores();
    const qint64 despesa = (v->GetValor(108, coluna) + v->GetValor(113, coluna)).Unidades();
    const int k = IndiceConta(*receita, QStringLiteral("41724010000"));
    if (k < 0)
        return;
    for (int c = 0; c < receita->Colunas.Count(); ++c)
        if (!receita->CelulaInibida(c, k))
            receita->SetItemValue(
                c, k, FormataValor(TMoeda::DeUnidades(despesa / 98 * FatorColuna(receita->Colunas.GetColuna(c)->Idn_Clas))));
}

void TDeclaracaoAmostra::AjustaRepasses()
{
    // Folder 99 of the direct administration passes on exactly the revenue
    // each transfer account stands for.
    const TPasta *rc = Arvore.GetPastaConsolidada(QStringLiteral("R"));
    TPasta *p99 = nullptr;
    for (TPasta *p : Pastas())
        if (EhTipo(*p, "E") && p->Idn_Desp_Rece == QLatin1String("D") && p->Cod_Exib() == QLatin1String("99")) {
            p99 = p;
            break;
        }
    if (!rc || !p99)
        return;
    const auto rr = [rc](const char *conta) {
        const int k = IndiceConta(*rc, QString::fromLatin1(conta));
        return k < 0 ? qint64(0) : rc->GetItemValue(rc->Colunas.GetIndexOfIdnClas(QStringLiteral("RR")), k).Unidades();
    };
    const std::pair<const char *, qint64> repasses[] = {
        {"33340810001", rr("41113020100") + rr("41911420000") + rr("41913150000") + rr("41931150000") - rr("49111302000")},
        {"33340810002", rr("41112050000") + rr("41911410000") + rr("41913140000") + rr("41931140000") - rr("49111205000")},
        {"33340810003", rr("41721011200")},
    };
    for (const auto &[conta, valor] : repasses) {
        const int k = IndiceConta(*p99, QString::fromLatin1(conta));
        if (k < 0)
            continue;
        for (int c = 0; c < p99->Colunas.Count(); ++c) {
            const QString classe = p99->Colunas.GetColuna(c)->Idn_Clas;
            if (!p99->CelulaInibida(c, k))
                p99->SetItemValue(c, k, FormataValor(TMoeda::DeUnidades(classe == QLatin1String("DE") ? valor : valor / 100 * FatorColuna(classe))));
        }
    }

    // The complementary information of a city whose accounts close: no
    // Union complementation, no commitments without cash, FUNDEB's inflow
    // is its transfer, the unpaid commitments are carried as payables, the
    // FUNDEB surplus spent is the balance carried, the education-salary
    // flows fit its resources, and the previous year's balances on record
    // are those the city typed.
    TPasta *n = nullptr;
    for (TPasta *p : Pastas())
        if (EhTipo(*p, "N")) {
            n = p;
            break;
        }
    if (!n)
        return;
    const int ou = n->Colunas.GetIndexOfIdnClas(QStringLiteral("OU"));
    const auto item = [n, ou](const char *codigo) {
        const int k = n->Itens.GetIndexOfCodExib(QString::fromLatin1(codigo));
        return k < 0 || ou < 0 ? TMoeda() : n->GetItemValue(ou, k);
    };
    const auto define = [n, ou](const char *codigo, TMoeda valor) {
        const int k = n->Itens.GetIndexOfCodExib(QString::fromLatin1(codigo));
        if (k >= 0 && ou >= 0 && !n->CelulaInibida(ou, k))
            n->SetItemValue(ou, k, FormataValor(valor));
    };
    const auto parte = [](TMoeda v, qint64 percentual) { return TMoeda::DeUnidades(v.Unidades() / 10000 * percentual * 100); };
    // Commitments less payments of the FUNDEB folders and of the city's own
    // primary and early-childhood folders, the retired staff left out.
    const auto aPagar = [this](auto aceita) {
        TMoeda s;
        for (int i = 0; i < Arvore.Count(); ++i) {
            const TPasta *p = Arvore.GetPasta(i);
            if (!p || Arvore.TemFilho(i) || !EhTipo(*p, "E") || p->Idn_Desp_Rece != QLatin1String("D") || p->Cod_Grup != 3
                || p->Cod_Exib() == QLatin1String("306") || !aceita(*p) || !p->Planilha())
                continue;
            for (const char *coluna : {"DE", "DP"}) {
                const int c = p->Colunas.GetIndexOfIdnClas(QLatin1String(coluna));
                const int a = p->Acumuladores.GetIndexOfCodAcum(3);
                if (c < 0 || a < 0)
                    continue;
                TMoeda v = p->GetAcumuladorValue(c, a);
                for (const char *conta : {"33190010000", "33190030000"}) {
                    std::vector<int> k;
                    if (p->Itens.GetIndexesOfCodExib(QString::fromLatin1(conta), k))
                        for (int x : k)
                            v -= p->GetItemValue(c, x);
                }
                s += coluna[1] == 'E' ? v : TMoeda() - v;
            }
        }
        return s;
    };
    const int kFundeb = rc ? IndiceConta(*rc, QStringLiteral("41724010000")) : -1;
    // What the program writes from the municipality's row of the store's
    // reference table: the previous year's balances (the whole, FUNDEB's,
    // the city's own), FUNDEB's 5% carried, the education-salary balance
    // and what of it was applied.
    define("11", TMoeda::DeUnidades(84123305700));
    define("411", TMoeda::DeUnidades(29800000000));
    define("412", TMoeda::DeUnidades(54323305700));
    define("51", TMoeda::DeUnidades(29800000000));
    define("52", TMoeda());
    define("161", TMoeda::DeUnidades(318723000));
    define("1651", TMoeda::DeUnidades(160000000));
    // What the city types: the same balances split by where they stand.
    define("14", item("411") - item("421"));
    define("15", item("412") - item("422"));
    define("1", TMoeda());
    define("31", TMoeda());
    define("32", TMoeda());
    if (kFundeb >= 0)
        define("12", rc->GetItemValue(rc->Colunas.GetIndexOfIdnClas(QStringLiteral("RR")), kFundeb));
    define("6", parte(item("5"), 50));
    // The education-salary quota of the year; the balance carried is the
    // FUNDEB surplus spent, three fifths of the resources paid.
    const int kCota = rc ? IndiceConta(*rc, QStringLiteral("41721350100")) : -1;
    const TMoeda cota = kCota >= 0 ? rc->GetItemValue(rc->Colunas.GetIndexOfIdnClas(QStringLiteral("RR")), kCota) : TMoeda();
    define("162", cota);
    define("81", parte(item("161"), 60));
    define("82", item("161") - item("81"));
    const TMoeda recursosSE = item("161") + item("162");
    define("163", parte(recursosSE, 2));
    define("164", parte(recursosSE, 60));
    define("1653", item("1651") - item("1652"));
    // The main window gives the folder the year's commitments less payments
    // of the two sources; its formulas then make "431", "432" and "43".
    n->InicializaSomatoriosDespesas(aPagar([](const TPasta &p) {
                                        return p.Idn_Clas() == QLatin1String("I")
                                            && (p.Cod_Subf == QLatin1String("361") || p.Cod_Subf == QLatin1String("365"));
                                    }),
                                    aPagar([](const TPasta &p) { return p.Idn_Clas() == QLatin1String("F"); }));
    n->AtualizarSomatoriosInfCompl(QString());
    TDadosEnteFederado &d = *Arvore.ConfiguracaoDeclaracao().EnteFederado->Dados;
    // The inactive staff cost a little less in the years before.
    TMoeda inativos;
    for (int i = 0; i < Arvore.Count(); ++i) {
        const TPasta *p = Arvore.GetPasta(i);
        if (!p || !EhTipo(*p, "E") || p->Idn_Desp_Rece != QLatin1String("D") || p->Cod_Grup != 3 || !p->Planilha())
            continue;
        const int c = p->Colunas.GetIndexOfIdnClas(QStringLiteral("DE"));
        for (const char *conta : {"33190010000", "33190030000"}) {
            std::vector<int> k;
            if (c >= 0 && p->Itens.GetIndexesOfCodExib(QString::fromLatin1(conta), k))
                for (int x : k)
                    inativos += p->GetItemValue(c, x);
        }
    }
    d.ValorDespesaInativosExercAnt_1 = TMoeda::DeInteiro(inativos.Unidades() / TMoeda::Escala * 90 / 100);
    d.ValorDespesaInativosExercAnt_2 = TMoeda::DeInteiro(inativos.Unidades() / TMoeda::Escala * 95 / 100);
    d.ValorDespesaInativosExercAnt_3 = TMoeda::DeInteiro(inativos.Unidades() / TMoeda::Escala * 85 / 100);
    d.ValorSaldoExercicioAnteriorFUNDEB = item("421") + item("14");
    d.ValorSaldoExercicioAnteriorProprio = item("422") + item("15");
    d.ValorSaldoExercicioAnterior = item("11");
}

void TDeclaracaoAmostra::PreencheTabelas(TPasta &Pasta)
{
    for (int t = 0; t < TTabelasInfComp::NumeroTabelas; ++t) {
        TVariantGrid *g = Pasta.GetTabelaInfComplementar(TTabelaInfComplementar(t));
        if (!g)
            continue;
        for (int r = g->FixedRows(); r < g->RowCount(); ++r)
            for (int c = g->FixedCols(); c < g->ColCount(); ++c)
                if (g->IsNumeric(c, r))
                    g->SetCells(c, r, TMoeda::DeInteiro(100 * (Pasta.Cod_Past % 100) + 10 * t + r + c).Texto(2));
    }
}

void TDeclaracaoAmostra::Consolida() { ConsolidaPastas(Arvore); }

void TDeclaracaoAmostra::PreencheDadosDeclaracao(TDadosDeclaracao &Dados) const
{
    struct TPessoa {
        const char *Nome, *CPF, *Email, *Telefone;
    };
    const TPessoa pessoas[] = {
        {"Carlos Eduardo Ribeiro", "12345678909", "prefeito@braganca.sp.gov.br", "1140341000"},
        {"Maria Aparecida Souza Lima", "23456789173", "educacao@braganca.sp.gov.br", "1140341100"},
        {"João Carlos Pereira", "34567891228", "fazenda@braganca.sp.gov.br", "1140341200"},
        {"Ana Paula Ferreira Santos", "45678912364", "contabilidade@braganca.sp.gov.br", "1140341300"},
    };
    TDadosGerais &g = Dados.DadosGerais;
    g.SetUF({QStringLiteral("35"), QStringLiteral("SP")});
    g.SetMunicipio({QString::number(Cod_Muni), QStringLiteral("Bragança Paulista")});
    TDadosResponsavel *responsaveis[] = {&g.Governante(), &g.SecretarioEducacao(), &g.SecretarioFazenda(), &g.ContadorGeral()};
    for (int i = 0; i < 4; ++i) {
        TDadosResponsavel &r = *responsaveis[i];
        r.SetNome(QString::fromUtf8(pessoas[i].Nome));
        r.SetCPF(QString::fromLatin1(pessoas[i].CPF));
        r.SetEndereco(QStringLiteral("Avenida Antônio Pires Pimentel"));
        r.SetNumero(QStringLiteral("2015"));
        r.SetBairro(QStringLiteral("Centro"));
        r.SetUF({QStringLiteral("35"), QStringLiteral("SP")});
        r.SetCidade({QString::number(Cod_Muni), QStringLiteral("Bragança Paulista")});
        r.SetCEP(QStringLiteral("12900000"));
        r.SetTelefone(QString::fromLatin1(pessoas[i].Telefone));
        r.SetEmail(QString::fromLatin1(pessoas[i].Email));
    }
    for (int c = int(TCampoDadosGerais::RecePrevAtua); c <= int(TCampoDadosGerais::DespOrcaEdu); ++c)
        g.SetValor(TCampoDadosGerais(c), DadosGerais.Valor(TCampoDadosGerais(c)));
    g.SetDeclaracaoRetificadora(TDadosGerais::RetificadoraNao);

    TDadosAdministracaoDireta &adm = Dados.AdministracaoDireta;
    adm.SetNome(QStringLiteral("Prefeitura Municipal de Bragança Paulista"));
    adm.SetCNPJ(QStringLiteral("45123456000187"));
    adm.SetTelefone(QStringLiteral("1140341000"));
    adm.SetEmail(QStringLiteral("prefeitura@braganca.sp.gov.br"));

    Dados.DeclaracaoResponsabilidade.SetEsclarecimentoMetodologia(TDadosDeclaracaoResponsabilidade::MetodologiaIgual);
}

std::unique_ptr<TCentralDados> TDeclaracaoAmostra::CentralDados()
{
    auto central = std::make_unique<TCentralDados>(&Arvore);
    const auto soma = [this](std::initializer_list<const char *> contas) {
        TMoeda s;
        for (int i = 0; i < Arvore.Count(); ++i) {
            const TPasta *p = Arvore.GetPasta(i);
            if (!p || Arvore.TemFilho(i) || !EhTipo(*p, "E") || p->Idn_Desp_Rece != QLatin1String("D") || p->Cod_Grup != 3
                || p->Idn_Clas() != QLatin1String("F") || p->Cod_Exib() == QLatin1String("306") || !p->Planilha())
                continue;
            const int c = p->Colunas.GetIndexOfIdnClas(QStringLiteral("DL"));
            for (const char *conta : contas) {
                std::vector<int> k;
                if (c >= 0 && p->Itens.GetIndexesOfCodExib(QString::fromLatin1(conta), k))
                    for (int x : k)
                        s += p->GetItemValue(c, x);
            }
        }
        return s;
    };
    const TMoeda h = soma({"331000000001"}), t = soma({"33100000000"});
    const TMoeda f6 = soma({"331900100001", "331900300001", "331900415001", "331901300001", "331910415001", "331911300001"});
    const TMoeda t6 = soma({"33190010000", "33190030000", "33190041500", "33190130000", "33191041500", "33191130000"});
    const qint64 total60 = (h - f6).Unidades(), total40 = ((t - h) - (t6 - f6)).Unidades();
    TControlListaRemuneracaoProfissional &lista = *central->ListaRemuneracoesProfissionais();
    for (int mes = 1; mes <= 12; ++mes) {
        // Even months; December takes the remainder of the division.
        const auto parte = [mes](qint64 v) { return TMoeda::DeUnidades(mes < 12 ? v / 12 : v - v / 12 * 11); };
        TListaRemuneracaoProfissional &m = *lista.GetItemList(mes);
        m.SetTotalVencimento60(parte(total60));
        m.SetTotalVencimento40(parte(total40));
        m.SetTotalRemuneracao(parte(total60 + total40));
        m.SetTotalGeral(parte(total60 + total40));
    }
    return central;
}

std::unique_ptr<TOrcamentoMemoria> TDeclaracaoAmostra::Orcamento() const
{
    auto o = std::make_unique<TOrcamentoMemoria>();
    o->Receitas = ReceitasOrcadas;
    o->Despesas = DespesasOrcadas;
    return o;
}

std::unique_ptr<TValoresCalculados_Mun> TDeclaracaoAmostra::Valores()
{
    auto v = std::make_unique<TValoresCalculados_Mun>(&Arvore);
    v->SetPastaConsolReceita(Arvore.GetPastaConsolidada(QStringLiteral("R")));
    v->SetPastaConsolDespesa(Arvore.GetPastaConsolidada(QStringLiteral("D")));
    v->SetOrcamento(Orcamento());
    v->SetDadosGerais(&DadosGerais);
    return v;
}

TPasta *TDeclaracaoAmostra::Pasta(int Cod_Past) const { return Arvore.GetPasta(Arvore.IndexOfCodPast(Cod_Past)); }

std::vector<TPasta *> TDeclaracaoAmostra::Pastas() const
{
    std::vector<TPasta *> r;
    for (int i = 0; i < Arvore.Count(); ++i)
        if (TPasta *p = Arvore.GetPasta(i))
            r.push_back(p);
    return r;
}
