/*
 * Builds the education expense grid, one row per subfunction with committed, liquidated and paid
 * columns, from the expense folders of a tree. The tree overload of the computation picks the leaf
 * folders, loads them and wraps each in a reader; the other overload maps each reader to a row,
 * moves retirement and pension pay to the row of inactives and sums the total. Row amounts live
 * only as cell text, so each step parses and formats them. Limpa lays out the rows and must run
 * before a computation, because the total row is found from the row count.
 */
#include "model/DemonstrativoFuncaoEducacao.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Log.h"
#include "common/VariantGrid.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "model/cPasta.h"

#include <algorithm>

namespace {

const QString TextoTotal = QStringLiteral("Total da função educação");
const QString TextoInativos = QStringLiteral("Inativos");
// Indexed by grid column, with column 0 holding the labels.
const QStringList Cabecalhos = {QStringLiteral("Subfunções"), QStringLiteral("Despesas Empenhadas"),
                                QStringLiteral("Despesas Liquidadas"), QStringLiteral("Despesas Pagas")};
// Column c of the grid, 1 to 3, reads Classes[c - 1], so this order must match Cabecalhos.
const QStringList Classes = {QStringLiteral("DE"), QStringLiteral("DL"), QStringLiteral("DP")};

// The subfunction code of a row: the text before " -".
QString CodigoRotulo(const QString &rotulo)
{
    // All three "365 - ..." labels yield "365", which is why LinhaDaPasta needs a further step to
    // tell them apart. A label without " -" comes back whole.
    const qsizetype p = rotulo.indexOf(QStringLiteral(" -"));
    return p < 0 ? rotulo : rotulo.left(p);
}

bool EhInativos(const QString &rotulo)
{
    // Trimming drops the two leading spaces of the fixed label.
    return rotulo.left(25).trimmed() == TextoInativos;
}

// The folders of pre-school; the creche folders have other orders.
bool PreEscola(int ordem)
{
    return (ordem >= 84 && ordem <= 100) || (ordem >= 145 && ordem <= 161) || (ordem >= 233 && ordem <= 245);
}

// A folder of the tree as the statement reads it.
class TPastaDemonstrativo : public IPastaDemonstrativo {
public:
    explicit TPastaDemonstrativo(const TPasta &p) : FPasta(p) {}
    QString Cod_Exib() const override { return FPasta.Cod_Exib(); }
    QString Cod_Subf() const override { return FPasta.Cod_Subf; }
    QString Idn_Clas() const override { return FPasta.Idn_Clas(); }
    int Num_Orde() const override { return FPasta.Num_Orde; }
    int IndiceColuna(const QString &classe) const override { return FPasta.Colunas.GetIndexOfIdnClas(classe); }
    // The interface takes the item first, while the folder takes the column first.
    TMoeda ValorItem(int item, int coluna) const override { return FPasta.GetItemValue(coluna, item); }
    TMoeda ValorAcumulador3(int coluna) const override
    {
        return FPasta.GetAcumuladorValue(coluna, FPasta.Acumuladores.GetIndexOfCodAcum(3));
    }

private:
    // Not owned: the folder must outlive the reader, which holds for readers that live within one
    // computation.
    const TPasta &FPasta;
};

} // namespace

QStringList TDadosDemonstrativoFuncaoEducacao::RotulosDosMetadados(const IMetadadosPasta &Metadados, int Ano)
{
    QStringList rotulos;
    // The kinds are searched in this order and the first folder with the name wins, even if it has
    // no items.
    for (const QString &kind : {QStringLiteral("D"), QStringLiteral("I"), QStringLiteral("A")})
        for (const TLinhaPasta &p : Metadados.Pastas(kind, Ano))
            if (p.Nom_Past.trimmed() == TArvore::NomePastaDemonstrativo) {
                for (const TLinhaItem &item : Metadados.Itens(Ano, p.Cod_Past))
                    rotulos << Metadados.NomeItem(item.Cod_Item).Nom_Item;
                return rotulos;
            }
    return rotulos;
}

void TDadosDemonstrativoFuncaoEducacao::CalculaDemonstrativoFuncaoEducacao(TArvore &Arvore)
{
    std::vector<TPastaDemonstrativo> leitores;
    leitores.reserve(std::size_t(Arvore.Count()));
    for (int i = 0; i < Arvore.Count(); ++i) {
        TPasta *p = Arvore.GetPasta(i);
        if (!p || !PastaEntra(p->Idn_Desp_Rece, p->Idn_Tipo_Past(), p->Cod_Exib(), Arvore.TemFilho(i)))
            continue;
        // The lists must be loaded before the reader asks for item or accumulator values.
        p->CarregaListasPlanilha();
        leitores.emplace_back(*p);
    }
    // Pointers are taken only once leitores is complete, since a growing vector could move its
    // elements and leave them dangling.
    std::vector<const IPastaDemonstrativo *> pastas;
    for (const auto &l : leitores)
        pastas.push_back(&l);
    CalculaDemonstrativoFuncaoEducacao(pastas);
}

TDadosDemonstrativoFuncaoEducacao::TDadosDemonstrativoFuncaoEducacao() : FPlanilha(std::make_unique<TVariantGrid>())
{
    FPlanilha->SetColCount(4);
    FPlanilha->SetFixedCols(0);
    FPlanilha->SetFixedRows(1);
    // The grid is also the context object, so the connection ends with the grid that this object
    // owns and the captured pointer is not used after it.
    QObject::connect(FPlanilha.get(), &TVariantGrid::EditText, FPlanilha.get(),
                     [this](int, int, const QString &) { EdicaoCelula(); });
    InicializaLista(RotulosPadrao());
}

TDadosDemonstrativoFuncaoEducacao::~TDadosDemonstrativoFuncaoEducacao() = default;

const QStringList &TDadosDemonstrativoFuncaoEducacao::RotulosPadrao()
{
    // The position is the contract: label k - 1 belongs to row k. LinhaEducacaoInfantil (19),
    // LinhaInativos (29) and the rows 17 and 18 used in the computation all depend on it, so
    // inserting or moving a label means changing them too.
    static const QStringList rotulos = {
        QStringLiteral("116 - TRUV"),
        QStringLiteral("117 - KELM"),
        QStringLiteral("118 - GRAVI"),
        QStringLiteral("119 - Outras Transferências de Recursos do Brux"),
        QStringLiteral("120 - Transferências de Convênios - Educação"),
        QStringLiteral("190 - Outros Recursos Destinados à Educação"),
        QStringLiteral("242 - Assistência ao Portador de Deficiência"),
        QStringLiteral("243 - Assistência à Criança e ao Adolescente"),
        QStringLiteral("271 - Previdência Básica"),
        QStringLiteral("272 - Previdência do Regime Estatutário"),
        QStringLiteral("273 - Previdência Complementar"),
        QStringLiteral("274 - Previdência Especial"),
        QStringLiteral("361 - Ensino Fundamental"),
        QStringLiteral("362 - Ensino Médio"),
        QStringLiteral("363 - Ensino Profissional"),
        QStringLiteral("364 - Ensino Superior"),
        QStringLiteral("365 - Educação Infantil (Creche)"),
        QStringLiteral("365 - Educação Infantil (Pré-Escola)"),
        QStringLiteral("365 - Educação Infantil"),
        QStringLiteral("366 - Educação de Jovens e Adultos"),
        QStringLiteral("367 - Educação Especial"),
        QStringLiteral("392 - Difusão Cultural"),
        QStringLiteral("695 - Turismo"),
        QStringLiteral("722 - Telecomunicações (Educação a Distância)"),
        QStringLiteral("812 - Desporto Comunitário"),
        QStringLiteral("813 - Lazer"),
        QStringLiteral("98 - Contribuição Social do Ferrana"),
        QStringLiteral("995 - Ação Judicial Precatórios FUNDEF"),
        QStringLiteral("  Inativos"),
    };
    return rotulos;
}

QString TDadosDemonstrativoFuncaoEducacao::TextoAviso()
{
    return QStringLiteral(
        "O Demonstrativo da Função Educação mostra nas linhas coloridas o total informado nas planilhas de despesas "
        "por subfunção. Caso haja alguma despesa registrada em seu balanço de uma subfunção para a qual não haja uma "
        "planilha no Orvak por favor acrescente nas linhas em branco deste demonstrativo o nome da subfunção e o total "
        "das despesas equivalentes.");
}

void TDadosDemonstrativoFuncaoEducacao::InicializaLista(const QStringList &Rotulos)
{
    // Only the labels change here; the grid shows them after the next Limpa.
    FListaItens = Rotulos;
    // The computation writes the fixed rows whatever the store holds.
    if (Rotulos.size() != LinhasCalculadas)
        RegistraLog(QStringLiteral("Demonstrativo da Função Educação: %1 itens nos metadados, esperados %2.")
                        .arg(Rotulos.size())
                        .arg(LinhasCalculadas));
}

int TDadosDemonstrativoFuncaoEducacao::LinhaTotal() const
{
    return FPlanilha->RowCount() - 1;
}

int TDadosDemonstrativoFuncaoEducacao::LinhasRotulo() const
{
    // With 29 labels or fewer this gives 29, so the free rows are 30 to 34 and the total is row
    // 35. With 31 labels the free rows are 32 to 36 and the total is row 37.
    return std::max(int(FListaItens.size()), LinhasCalculadas);
}

bool TDadosDemonstrativoFuncaoEducacao::LinhaLivre(int Linha) const
{
    const int n = LinhasRotulo();
    return Linha > n && Linha <= n + LinhasLivres;
}

void TDadosDemonstrativoFuncaoEducacao::Limpa()
{
    TVariantGrid &g = *FPlanilha;
    const TLoteGrade lote(g);
    g.ClearValues();
    // The number of label rows can change between layouts, so old locks must not remain on rows
    // that are now free.
    g.ClearReadOnly();
    g.ClearFormats();
    // The computation always fills the 29 fixed rows: a shorter label list
    // is completed from the fixed table, so they never reach the free rows.
    const int n = LinhasRotulo();
    // The 2 stands for the header and the total row.
    g.SetRowCount(n + 2 + LinhasLivres);
    g.SetColCount(4);
    for (int c = 0; c < 4; ++c)
        g.SetCells(c, 0, Cabecalhos[c]);
    for (int r = 1; r <= n; ++r) {
        g.SetCells(0, r, r <= FListaItens.size() ? FListaItens[r - 1] : RotulosPadrao()[r - 1]);
        for (int c = 0; c < 4; ++c)
            g.SetReadOnly(c, r, true);
    }
    const int total = LinhaTotal();
    g.SetCells(0, total, TextoTotal);
    for (int c = 0; c < 4; ++c)
        g.SetReadOnly(c, total, true);
    // Free rows and the total get the numeric format as well; only the header and the label column
    // stay as text.
    for (int r = 1; r < g.RowCount(); ++r)
        for (int c = 1; c < 4; ++c)
            g.SetFormat(c, r, TCellFormat::cfNumeric);
    EdicaoCelula();
}

TMoeda TDadosDemonstrativoFuncaoEducacao::Valor(int Coluna, int Linha) const
{
    const QString t = FPlanilha->Cells(Coluna, Linha);
    // Text typed in a free row that is not a number counts as 0, so it cannot stop the total from
    // being computed.
    try {
        return ConverteTextoValor(t);
    } catch (const EConversao &) {
        return TMoeda();
    }
}

void TDadosDemonstrativoFuncaoEducacao::SetValor(int Coluna, int Linha, TMoeda Valor)
{
    FPlanilha->SetCells(Coluna, Linha, TextoCurtoValor(Valor));
}

void TDadosDemonstrativoFuncaoEducacao::EdicaoCelula()
{
    // The total is updated before the change is signalled, so listeners read a current grid.
    CalculaTotalDespesaConsolidadaSubfuncao();
    Altera(TCampoDemonstrativoFuncaoEducacao::Planilha);
}

void TDadosDemonstrativoFuncaoEducacao::CalculaTotalDespesaConsolidadaSubfuncao()
{
    const int total = LinhaTotal();
    for (int c = 1; c <= 3; ++c) {
        TMoeda soma;
        // Row 19 is already the sum of rows 17 and 18. With 100 and 50 there, row 19 shows 150,
        // and adding it would count the same 150 twice. The free rows are included.
        for (int r = 1; r < total; ++r)
            if (r != LinhaEducacaoInfantil)
                soma += Valor(c, r);
        SetValor(c, total, soma);
    }
}

bool TDadosDemonstrativoFuncaoEducacao::PastaEntra(const QString &Idn_Desp_Rece, const QString &Idn_Tipo_Past,
                                                   const QString &Cod_Exib, bool TemFilho)
{
    return Idn_Desp_Rece == u"D" && Idn_Tipo_Past == u"E" && Cod_Exib != u"99" && !TemFilho;
}

int TDadosDemonstrativoFuncaoEducacao::LinhaDaPasta(const IPastaDemonstrativo &Pasta) const
{
    const QString exib = Pasta.Cod_Exib();
    const QString subf = Pasta.Cod_Subf();
    const QString classe = Pasta.Idn_Clas().left(1);
    QString codigo;
    // The display code decides when there is no subfunction, and it overrides 361, 362 or 365 for
    // the 366 and 367 cases listed here. For example, subfunction 361 shown as 367 with a class
    // starting with "F" goes to 367, while with another class letter it stays in 361.
    if (subf.isEmpty())
        codigo = exib;
    else if ((subf == u"361" || subf == u"362") && exib == u"366")
        codigo = QStringLiteral("366");
    else if ((subf == u"361" || subf == u"362" || subf == u"365") && exib == u"367"
             && (classe == u"F" || classe == u"I" || classe == u"V"))
        codigo = QStringLiteral("367");
    else
        codigo = subf;

    // The fixed labels are searched, not FListaItens, so metadata captions cannot change the row a
    // folder gets.
    const QStringList &rotulos = RotulosPadrao();
    int linha = LinhaInativos;
    // The inactives label matches any code, and being last it catches the codes no other label
    // has.
    for (int k = 1; k <= LinhasCalculadas; ++k) {
        const QString &rotulo = rotulos[k - 1];
        if (EhInativos(rotulo) || CodigoRotulo(rotulo) == codigo) {
            linha = k;
            break;
        }
    }
    // The first "365" label is row 17, the creche. Order 90 lies in a pre-school range and moves
    // to row 18; order 120 lies in none and stays in row 17. No folder maps to row 19.
    if (codigo == u"365" && PreEscola(Pasta.Num_Orde()))
        ++linha;
    return linha;
}

void TDadosDemonstrativoFuncaoEducacao::CalculaDemonstrativoFuncaoEducacao(
    const std::vector<const IPastaDemonstrativo *> &Pastas)
{
    FAposentadoria.fill(TMoeda());
    FPensoes.fill(TMoeda());
    TVariantGrid &g = *FPlanilha;
    // Folders sharing a row are added onto the cell's own text, so amounts from an earlier run
    // must be emptied first.
    for (int r = 1; r <= LinhasCalculadas; ++r)
        for (int c = 1; c <= 3; ++c)
            g.SetCells(c, r, QString());

    for (const IPastaDemonstrativo *pasta : Pastas) {
        if (!pasta)
            continue;
        // A folder with an unknown code is left out entirely, its retirement and pension pay
        // included; row 29 is written only from the sums gathered below.
        const int linha = LinhaDaPasta(*pasta);
        if (linha == LinhaInativos)
            continue;
        for (int coluna = 1; coluna <= 3; ++coluna) {
            // A folder without this class gives -1 and adds zero to the column.
            const int c = pasta->IndiceColuna(Classes[coluna - 1]);
            const TMoeda aposentadoria = c >= 0 ? pasta->ValorItem(3, c) : TMoeda();
            const TMoeda pensoes = c >= 0 ? pasta->ValorItem(4, c) : TMoeda();
            // By the statement's column: a folder whose classes sit at other
            // positions (no "DA", a budgeted column first) still puts its
            // retirement pay under its own class.
            FAposentadoria[std::size_t(coluna)] += aposentadoria;
            FPensoes[std::size_t(coluna)] += pensoes;
            const TMoeda acumulador = c >= 0 ? pasta->ValorAcumulador3(c) : TMoeda();
            // With an accumulator of 1000, retirement of 100 and pensions of 50, the row gains 850
            // and the other 150 reaches row 29, so the total still gains 1000.
            SetValor(coluna, linha, Valor(coluna, linha) + acumulador - aposentadoria - pensoes);
        }
    }
    for (int i = 1; i <= 3; ++i)
        SetValor(i, LinhaInativos, FAposentadoria[std::size_t(i)] + FPensoes[std::size_t(i)]);
    // Must follow the folder loop, as rows 17 and 18 are complete only then.
    for (int c = 1; c <= 3; ++c)
        SetValor(c, LinhaEducacaoInfantil, Valor(c, 17) + Valor(c, 18));
    CalculaTotalDespesaConsolidadaSubfuncao();
}
