/*
 * Derives what a folder's sheet displays from its items, columns and accumulators, without
 * changing the folder. It computes the tree-line figures of each row, finds items by code or name,
 * picks the notice for an account and converts between sheet positions and folder indexes. Rows
 * follow one layout throughout: items first, then accumulators, with sheet row 0 lying above the
 * first item. A sheet row is therefore the item index plus one, while the figure list starts
 * directly at the first item.
 */
#include "model/cVisaoPasta.h"

#include "common/Excecoes.h"
#include "common/Log.h"
#include "model/cPasta.h"
#include "model/cPesquisa.h"

#include <array>

namespace {

// Kept in upper case because EscolheAvisoConta compares them with upper-cased item names.
const QString ProfissionaisMagisterio = QStringLiteral("PROFISSIONAIS DO MAGISTÉRIO");
const QString OutrosProfissionais = QStringLiteral("OUTROS PROFISSIONAIS DE EDUCAÇÃO");

} // namespace

void TLineFigs::Adiciona(TFigure Fig)
{
    // One character is appended per figure, so the position in the text is the tree level and the
    // calls must run from level 0 outwards.
    FCodigos += ValueOfFig(Fig);
}

// The codes must mirror FigOfValue; a change in one switch without the other breaks reading the
// figures back.
QChar TLineFigs::ValueOfFig(TFigure Fig)
{
    switch (Fig) {
    case TFigure::fiVert: return u'1';
    case TFigure::fiVertHoriz: return u'2';
    case TFigure::fiCurva: return u'3';
    case TFigure::fiHoriz: return u'4';
    case TFigure::fiCircVert: return u'5';
    case TFigure::fiHorizCirc: return u'6';
    case TFigure::fiHorizCircVert: return u'7';
    case TFigure::fiVazio: return u'0';
    case TFigure::fiCirc: return u'8';
    }
    return u'0';
}

// An unknown code is logged and then raised as EErro, so no figure is substituted for it.
TFigure TLineFigs::FigOfValue(QChar Codigo)
{
    switch (Codigo.unicode()) {
    case u'1': return TFigure::fiVert;
    case u'2': return TFigure::fiVertHoriz;
    case u'3': return TFigure::fiCurva;
    case u'4': return TFigure::fiHoriz;
    case u'5': return TFigure::fiCircVert;
    case u'6': return TFigure::fiHorizCirc;
    case u'7': return TFigure::fiHorizCircVert;
    case u'0': return TFigure::fiVazio;
    case u'8': return TFigure::fiCirc;
    default: break;
    }
    const QString mensagem =
        QStringLiteral("O valor \"%1\" não é válido para o método TLineFigs.FigOfValue.").arg(Codigo);
    RegistraLog(QStringLiteral("TLineFigs.FigOfValue: ") + mensagem);
    throw EErro(mensagem);
}

// Gives each row one figure per level from 0 to its own depth, then one circle row per
// accumulator. With levels 0, 1, 1, a parent in the first row and one accumulator, the codes are
// "5", "20", "30" and "8": circle with a line down, branch with the line continuing, closing
// curve, lone circle.
std::vector<TLineFigs> CalculaFiguras(const std::vector<int> &Niveis, const std::vector<bool> &TemFilho,
                                      int Acumuladores)
{
    const int n = int(Niveis.size());
    // The depth of each row, clamped to the levels the table holds.
    std::vector<int> d(Niveis.size());
    for (int j = 0; j < n; ++j) {
        // Clamping keeps the depth usable as an index into the fixed-size array below. Negative
        // levels silently become 0; only levels that are too deep are logged.
        d[std::size_t(j)] = std::clamp(Niveis[std::size_t(j)], 0, NiveisFiguras - 1);
        if (Niveis[std::size_t(j)] >= NiveisFiguras)
            RegistraLog(QStringLiteral("Figuras da planilha: nível %1 da linha %2 reduzido a %3.")
                            .arg(Niveis[std::size_t(j)])
                            .arg(j)
                            .arg(NiveisFiguras - 1));
    }
    // A row beyond the end of TemFilho counts as having no children.
    const auto filho = [&](int j) { return std::size_t(j) < TemFilho.size() && TemFilho[std::size_t(j)]; };
    // The last row of each level reached so far; kept from row to row.
    std::array<int, NiveisFiguras> ultimo{};
    std::vector<TLineFigs> figuras(std::size_t(n + std::max(0, Acumuladores)));
    for (int j = 0; j < n; ++j) {
        const int dj = d[std::size_t(j)];
        TLineFigs &linha = figuras[std::size_t(j)];
        for (int i = 0; i <= dj; ++i) {
            // A means a line reaches this row from above, B that it continues below, D that it
            // branches sideways, and C that this is the row's own level and it has children.
            bool A = false, B = false, C = false, D = false;
            if (filho(j)) {
                // A row with children looks ahead for the last row at level i + 1, which is where
                // the vertical line of level i has to end. Leaves reuse what earlier rows found.
                for (int k = j + 1; k < n; ++k) {
                    const int dk = d[std::size_t(k)];
                    if (dk == i + 1)
                        ultimo[std::size_t(i)] = k;
                    // The scan ends at a row no deeper than this one, but only once the depth
                    // changes after it, so a run of equal-depth rows is passed through to its last
                    // member.
                    if (dk <= dj && k + 1 < n && d[std::size_t(k + 1)] != dk)
                        break;
                }
                C = dj == i;
                D = dj == i + 1;
            }
            // In the columns left of the row's own level, the line goes on while its last row lies
            // below. When this is that last row, A and D without B select the closing curve.
            if (i < dj) {
                const int u = ultimo[std::size_t(i)];
                A = u >= j;
                B = u > j;
                if (u == j)
                    A = D = true;
            }
            if (!filho(j)) {
                // A leaf with further siblings needs the sideways branch in its parent's column,
                // giving fiVertHoriz rather than a plain vertical.
                if (dj > 0 && i + 1 == dj && A && B)
                    D = true;
                // A childless row at level 0 has no line to join, so it gets only a circle.
                if (dj == 0) {
                    linha.Adiciona(TFigure::fiCirc);
                    continue;
                }
            }
            // The order matters: combinations come before their parts, otherwise a branching line
            // would be drawn as a plain vertical.
            if (A && B && D)
                linha.Adiciona(TFigure::fiVertHoriz);
            else if (A && B)
                linha.Adiciona(TFigure::fiVert);
            else if (A && D)
                linha.Adiciona(TFigure::fiCurva);
            else if (D)
                linha.Adiciona(TFigure::fiHoriz);
            else if (C)
                linha.Adiciona(TFigure::fiCircVert);
            else
                linha.Adiciona(TFigure::fiVazio);
        }
    }
    for (int a = 0; a < Acumuladores; ++a)
        figuras[std::size_t(n + a)].Adiciona(TFigure::fiCirc);
    return figuras;
}

std::vector<TLineFigs> FigurasPasta(const TPasta &Pasta)
{
    // Both lists are filled in item order, so position k describes the same item in each.
    std::vector<int> niveis;
    std::vector<bool> filhos;
    for (int k = 0; k < Pasta.Itens.Count(); ++k) {
        niveis.push_back(Pasta.Itens.GetItem(k)->Num_Nive);
        filhos.push_back(Pasta.Itens.TemFilho(k));
    }
    return CalculaFiguras(niveis, filhos, Pasta.Acumuladores.Count());
}

int LocalizaItemCod(const TPasta &Pasta, const QString &Cod_Exib, int Initial_Index)
{
    // A search without usable content gives -1 before any item is compared.
    const TPesquisaCodigo pesquisa(Cod_Exib);
    if (pesquisa.Vazia())
        return -1;
    return ProcuraCircular(Pasta.Itens.Count(), Initial_Index,
                           [&](int i) { return pesquisa.Casa(Pasta.Itens.GetItem(i)->Cod_Exib()); });
}

int LocalizaItemNom(const TPasta &Pasta, const QString &Nom_Item, int Initial_Index)
{
    // Blank text must be refused here, because contains with an empty string is true for every
    // name. Case is ignored but accents still count.
    const QString texto = Nom_Item.trimmed().toUpper();
    if (texto.isEmpty())
        return -1;
    return ProcuraCircular(Pasta.Itens.Count(), Initial_Index, [&](int i) {
        const TItem *item = Pasta.Itens.GetItem(i);
        return item->Nom_Abrv.toUpper().contains(texto) || item->Nom_Item.toUpper().contains(texto);
    });
}

TAvisoConta EscolheAvisoConta(const TPasta &Pasta, int IndiceItem, int IndiceColuna)
{
    TAvisoConta aviso = TAvisoConta::Nenhum;
    // Climbs from the item through its parents, and the nearest matching name wins. An index
    // outside the items, such as an accumulator's, skips the loop and leaves only the column to
    // decide.
    for (int i = IndiceItem; i >= 0 && i < Pasta.Itens.Count(); i = Pasta.Itens.GetIndexOfItemPai(i)) {
        // Unicode-aware: "Magistério" matches "MAGISTÉRIO".
        const QString nome = Pasta.Itens.GetItem(i)->Nom_Item.toUpper();
        if (nome.contains(ProfissionaisMagisterio)) {
            aviso = TAvisoConta::Magisterio;
            break;
        }
        if (nome.contains(OutrosProfissionais)) {
            aviso = TAvisoConta::OutrosProfissionais;
            break;
        }
    }
    // Checked last so that a column of class DO overrides any notice found through the item's
    // name.
    if (const TColuna *c = Pasta.Colunas.GetColuna(IndiceColuna); c && c->Idn_Clas == u"DO")
        aviso = TAvisoConta::DespesaOrcada;
    return aviso;
}

QString TextoAvisoConta(const TPasta &Pasta, TAvisoConta Aviso)
{
    switch (Aviso) {
    case TAvisoConta::Magisterio: return TPasta::AvisoMagisterio;
    case TAvisoConta::OutrosProfissionais: return TPasta::AvisoOutrosProfissionais;
    case TAvisoConta::DespesaOrcada:
        // The folder's own text takes precedence over the standard one.
        return Pasta.Des_Avis_Desp_Orc.isEmpty() ? TPasta::AvisoDespesaOrcada : Pasta.Des_Avis_Desp_Orc;
    case TAvisoConta::Nenhum: break;
    }
    return {};
}

// False only when the folder is not a sheet. An empty or unmatched class or code leaves the
// caller's Coluna or Linha as it was, so both must hold usable values beforehand.
bool ResolveCelula(const TPasta &Pasta, const QString &Idn_Clas, const QString &Cod_Exib, int &Coluna, int &Linha)
{
    if (!Pasta.Planilha())
        return false;
    if (!Idn_Clas.isEmpty())
        if (const int c = Pasta.Colunas.GetIndexOfIdnClas(Idn_Clas); c >= 0)
            Coluna = c + Pasta.ColunasFixas();
    // The item at index 4 is on sheet row 5.
    if (!Cod_Exib.isEmpty())
        if (const int i = Pasta.Itens.GetIndexOfCodExib(Cod_Exib); i >= 0)
            Linha = i + 1;
    return true;
}

TDadosConta DadosContaLinha(const TPasta &Pasta, int Linha)
{
    // Reverses the row shift of ResolveCelula. With 10 items, row 10 is the last item and row 11
    // gives index 10, hence accumulator 0. If neither lookup finds an entry, both texts come back
    // empty.
    const int indice = Linha - 1;
    if (const TItem *item = Pasta.Itens.GetItem(indice))
        return {QStringLiteral("  ") + item->Cod_Exib_Formatado() + QStringLiteral(" - ") + item->Nom_Item,
                item->Des_Item};
    if (const TAcumulador *a = Pasta.Acumuladores.GetAcumulador(indice - Pasta.Itens.Count()))
        return {QStringLiteral("  ") + a->Nom_Acum, a->Des_Acum};
    return {};
}
