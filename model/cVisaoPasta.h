#pragma once

#include <QChar>
#include <QString>
#include <vector>

class TPasta;

// The tree-line figures drawn in the code column of a spreadsheet row.
enum class TFigure { fiVert, fiVertHoriz, fiCurva, fiHoriz, fiCircVert, fiHorizCirc, fiHorizCircVert, fiVazio, fiCirc };

// The figures of one grid row, in slot order, each kept as its one-character
// code ("1" fiVert ... "8" fiCirc, "0" fiVazio).
class TLineFigs {
public:
    void Adiciona(TFigure Fig);
    TFigure GetFig(int Index) const { return FigOfValue(FCodigos.at(Index)); }
    int Count() const { return int(FCodigos.size()); }
    const QString &Codigos() const { return FCodigos; }

    // The figure of a code; an unknown code is logged and raises EErro.
    static TFigure FigOfValue(QChar Codigo);
    static QChar ValueOfFig(TFigure Fig);

private:
    QString FCodigos;
};

// The levels the line figures can tell apart; a deeper item is drawn at the last.
constexpr int NiveisFiguras = 15;

// The figures of every row: one list per item (one figure per level from 0 to
// its depth), then one fiCirc per accumulator. `Niveis` and `TemFilho` give
// each item's depth and whether a deeper item follows it.
std::vector<TLineFigs> CalculaFiguras(const std::vector<int> &Niveis, const std::vector<bool> &TemFilho,
                                      int Acumuladores);
// The same over a folder's lists.
std::vector<TLineFigs> FigurasPasta(const TPasta &Pasta);

// The account search of a folder view, over item indexes: from
// Initial_Index to the last item, then from the first; -1 when nothing matches
// or the text is empty. By code: the typed digit run must stand at its typed
// position in the trimmed display code. By name: the trimmed text, letter
// case aside (accents included), in the short name or else in the name.
int LocalizaItemCod(const TPasta &Pasta, const QString &Cod_Exib, int Initial_Index);
int LocalizaItemNom(const TPasta &Pasta, const QString &Nom_Item, int Initial_Index);

// Which notice a click on a cell of an expense folder selects.
enum class TAvisoConta { Nenhum, Magisterio, OutrosProfissionais, DespesaOrcada };
// From the clicked item up through its parents, the first name that holds
// "PROFISSIONAIS DO MAGISTÉRIO" or "OUTROS PROFISSIONAIS DE EDUCAÇÃO"; a
// column of class "DO" selects the budgeted-expense notice whatever was found.
TAvisoConta EscolheAvisoConta(const TPasta &Pasta, int IndiceItem, int IndiceColuna);
// The notice's text (the folder's own budgeted-expense text when it has one).
QString TextoAvisoConta(const TPasta &Pasta, TAvisoConta Aviso);

// The grid cell a finding points at: the first column of the class (when
// given and present) and the row of the display code (when given and
// present); the other coordinate stays as given. False when the folder has no
// spreadsheet.
bool ResolveCelula(const TPasta &Pasta, const QString &Idn_Clas, const QString &Cod_Exib, int &Coluna, int &Linha);

// The account panel's text and description for a grid row: an item shows two
// blanks, its masked code, " - " and its name; an accumulator two blanks and
// its name. Empty outside the rows.
struct TDadosConta {
    QString Titulo;
    QString Descricao;
};
TDadosConta DadosContaLinha(const TPasta &Pasta, int Linha);
