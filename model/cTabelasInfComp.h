#pragma once

#include <QString>
#include <array>
#include <memory>

class TVariantGrid;

enum class TTabelaInfComplementar {
    ticRestosInscritos,
    ticRestosCancelados,
    ticRepassesPatronais,
    ticRecursoAcumFundef,
    ticCompensacaoRestosPagar,
    ticDespVincFundefExercAnterior,
};

// The six small tables of a complementary-information folder of type "I":
// title, group captions, which tables show, their heights and their grids.
class TTabelasInfComp {
public:
    static constexpr int NumeroTabelas = 6;
    static constexpr int AlturaLinha = 19;

    TTabelasInfComp();
    ~TTabelasInfComp();

    // Sets the title and builds the six tables for a folder class and year.
    void Inicializa_Planilhas(const QString &idn_Clas, int anoOrvak);

    const QString &Titulo() const { return FTitulo; }
    QString TituloGrupo(int indice) const { return QStringLiteral("Tabela %1").arg(indice + 1); }
    bool Visivel(int indice) const { return FVisivel[indice]; }
    int AlturaGrupo(int indice) const { return FAltura[indice]; }
    TVariantGrid *Tabela(int indice) const;
    TVariantGrid *Tabela(TTabelaInfComplementar tabela) const;

    // Empties every non-fixed cell of the six tables.
    void Limpa();
    // Some non-fixed cell holds a non-zero value.
    bool Preenchida() const;

private:
    QString FTitulo;
    std::array<std::unique_ptr<TVariantGrid>, NumeroTabelas> FTabelas;
    std::array<bool, NumeroTabelas> FVisivel{};
    std::array<int, NumeroTabelas> FAltura{};
};
