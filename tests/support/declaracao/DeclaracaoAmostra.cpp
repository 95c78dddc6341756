#include "DeclaracaoAmostra.h"

#include "common/Funcoes.h"
#include "computed/Valores_Calculados_Mun.h"
#include "model/cInstituicao.h"
#include "model/cPasta.h"
#include "common/VariantGrid.h"
#include "model/cPlanilhaTexto.h"
#include "model/cTabelasInfComp.h"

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
        return 8;
    return 1;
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
    d.ValorFPM = TMoeda::DeInteiro(61250000);
    d.ValorICMS = TMoeda::DeInteiro(98400000);
    d.ValorFundeb = TMoeda::DeInteiro(52300000);
    d.ValorComplementacaoFundeb = TMoeda::DeInteiro(1200000);
    d.ValorSaldoExercicioAnterior = TMoeda::DeUnidades(1234567891);
    d.ValorSaldoExercicioAnteriorFUNDEB = TMoeda::DeUnidades(456789012);
    d.ValorSaldoExercicioAnteriorProprio = TMoeda::DeUnidades(777888999);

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
    if (Preenchimento == TPreenchimento::Completo)
        Consolida();

    // The general-data totals follow the consolidated folders.
    const TPasta *rc = Arvore.GetPastaConsolidada(QStringLiteral("R"));
    const TPasta *dc = Arvore.GetPastaConsolidada(QStringLiteral("D"));
    auto acumulador = [](const TPasta *p, int cod, const char *classe) {
        if (!p)
            return TMoeda();
        return p->GetAcumuladorValue(p->Colunas.GetIndexOfIdnClas(QLatin1String(classe)),
                                     p->Acumuladores.GetIndexOfCodAcum(cod));
    };
    DadosGerais.SetValor(TCampoDadosGerais::RecePrevAtua, acumulador(rc, 5, "PA"));
    DadosGerais.SetValor(TCampoDadosGerais::ReceReal, acumulador(rc, 5, "RR"));
    DadosGerais.SetValor(TCampoDadosGerais::ReceOrca, acumulador(rc, 5, "RO"));
    DadosGerais.SetValor(TCampoDadosGerais::DespDotaAtua, acumulador(dc, 3, "DA"));
    DadosGerais.SetValor(TCampoDadosGerais::DespEmpe, acumulador(dc, 3, "DE"));
    DadosGerais.SetValor(TCampoDadosGerais::DespLiqu, acumulador(dc, 3, "DL"));
    DadosGerais.SetValor(TCampoDadosGerais::DespPaga, acumulador(dc, 3, "DP"));
    DadosGerais.SetValor(TCampoDadosGerais::DespOrca, acumulador(dc, 3, "DO"));
    d.ValorReceitaRealizadaMunicipio = DadosGerais.Valor(TCampoDadosGerais::ReceReal);
    d.ValorDespesaEmpenhadaMunicipio = DadosGerais.Valor(TCampoDadosGerais::DespEmpe);

    // Budget rows: every revenue account of the consolidated folder, every budget line.
    if (rc)
        for (int i = 0; i < rc->Itens.Count(); ++i) {
            const QString codigo = rc->Itens.GetItem(i)->Cod_Exib();
            const qint64 semente = codigo.toLongLong() % 99991;
            ReceitasOrcadas.push_back(LinhaOrcamento(
                codigo, QStringLiteral("RO"),
                TMoeda::DeUnidades((1000 + semente % 4000) * 10000 * FatorConta(*rc->Itens.GetItem(i)) + semente % 10000)));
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
    const qint64 semente = qint64(Pasta.Cod_Past) * 7919 + qint64(item->Cod_Item) * 104729;
    const bool infComp = Pasta.Idn_Tipo_Past() == QLatin1String("N");
    const qint64 reais = infComp ? 50 + semente % 950 : 200 + semente % 4801;
    const qint64 centavos = (semente / 7) % 100;
    const qint64 unidades = (reais * 100 + centavos) * 100 * FatorConta(*item);
    return TMoeda::DeUnidades(unidades / 100 * FatorColuna(ClasseColuna));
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
        if (!(EhTipo(*p, "E") || EhTipo(*p, "N")) || Arvore.TemFilho(i))
            continue;
        for (int k = 0; k < p->Itens.Count(); ++k) {
            if (p->Itens.TemFilho(k) || p->LinhaSomenteLeitura(k))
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

void TDeclaracaoAmostra::Consolida()
{
    TPasta *receita = nullptr, *despesa = nullptr;
    for (int i = Arvore.Count() - 1; i > 0 && !(receita && despesa); --i)
        if (TPasta *p = Arvore.GetPasta(i); p && EhTipo(*p, "C"))
            (p->Idn_Desp_Rece == QLatin1String("R") ? receita : despesa) = p;
    for (TPasta *alvo : {receita, despesa})
        if (alvo) {
            alvo->CarregaListasPlanilha();
            alvo->LimpaPlanilha();
        }
    for (int i = 0; i < Arvore.Count(); ++i) {
        TPasta *folha = Arvore.GetPasta(i);
        if (!folha || !EhTipo(*folha, "E") || Arvore.TemFilho(i) ||
            (folha->Idn_Desp_Rece == QLatin1String("D") && folha->Idn_Clas() == QLatin1String("O")))
            continue;
        TPasta *alvo = folha->Idn_Desp_Rece == QLatin1String("R") ? receita : despesa;
        if (!alvo)
            continue;
        for (int c = 0; c < folha->Colunas.Count(); ++c) {
            const int ca = alvo->Colunas.GetIndexOfCodColu(folha->Colunas.GetColuna(c)->Cod_Colu);
            if (ca < 0)
                continue;
            for (int k = 0; k < folha->Itens.Count(); ++k) {
                const int ka = alvo->Itens.GetIndexOfCodExib(folha->Itens.GetItem(k)->Cod_Exib());
                if (ka >= 0)
                    alvo->SetItemValue(ca, ka, FormataValor(alvo->GetItemValue(ca, ka) + folha->GetItemValue(c, k)),
                                       false);
            }
            for (int a = 0; a < folha->Acumuladores.Count(); ++a) {
                const int aa = alvo->Acumuladores.GetIndexOfCodAcum(folha->Acumuladores.GetAcumulador(a)->Cod_Acum);
                if (aa >= 0)
                    alvo->SetAcumuladorValue(
                        ca, aa, FormataValor(alvo->GetAcumuladorValue(ca, aa) + folha->GetAcumuladorValue(c, a)));
            }
        }
    }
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
