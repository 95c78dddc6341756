#pragma once

#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class TPasta;
class TTabelasInfComp;
class TVariantGridView;

// The six small tables of a complementary-information folder of type "I",
// each a grid view over the folder's own table.
class TfrmPastaInfComp : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPastaInfComp(TTabelasInfComp &Tabelas, QWidget *parent = nullptr);

    TVariantGridView *Tabela(int indice) const { return FVistas[std::size_t(indice)]; }
    QGroupBox *Grupo(int indice) const { return FGrupos[std::size_t(indice)]; }
    QLabel *panTitulo() const { return FTitulo; }
    // Title, which tables show and their heights, after the tables were built.
    void Atualiza();

private:
    TTabelasInfComp &FTabelas;
    QLabel *FTitulo;
    std::array<QGroupBox *, 6> FGrupos{};
    std::array<TVariantGridView *, 6> FVistas{};
};

// The view of a folder for its type: a spreadsheet frame ("C", "E", "N"),
// the tables frame ("I"), none for other types.
QWidget *CriaVisaoPasta(TPasta &Pasta, QWidget *parent);
