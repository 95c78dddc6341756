#pragma once

#include "common/Moeda.h"

#include <QDialog>
#include <QString>
#include <array>
#include <optional>

class QLineEdit;
class QPushButton;
class TValoresCalculados;
struct TMatriculasNivel;

// "Matrículas": per level of education, the entity's enrolments, the level's
// total expense (own revenue and FUNDEB) and the cost per pupil, read-only.
class TfrmMatriculas : public QDialog {
    Q_OBJECT
public:
    static constexpr int Niveis = 9;
    static const QString MascaraMatriculas;  // "#,##0"
    static const QString MascaraValor;       // "#,###,###,##0.00"

    explicit TfrmMatriculas(QWidget *parent = nullptr);

    // The row label of a level ("Ensino Fundamental:" ...), in row order.
    static QString Rotulo(int Nivel);
    // The total expense over the enrolments, exact, rounded to the cent (halves
    // away from zero) as the box shows it; none without enrolments.
    static std::optional<TMoeda> CustoAluno(TMoeda Total, int Matriculas);

    // One level: its enrolments and total; the cost only with enrolments.
    void SetNivel(int Nivel, int Matriculas, TMoeda Total);
    // Every level from the entity's enrolments and the computed expense of
    // the level in the closing column.
    void Preenche(const TMatriculasNivel &Matriculas, TValoresCalculados &Valores, const QString &Coluna);

    QLineEdit *edtMatriculas(int Nivel) const { return FMatriculas[std::size_t(Nivel)]; }
    QLineEdit *edtTotal(int Nivel) const { return FTotal[std::size_t(Nivel)]; }
    QLineEdit *edtCusto(int Nivel) const { return FCusto[std::size_t(Nivel)]; }
    QPushButton *btnOK() const { return FOK; }

private:
    std::array<QLineEdit *, Niveis> FMatriculas{};
    std::array<QLineEdit *, Niveis> FTotal{};
    std::array<QLineEdit *, Niveis> FCusto{};
    QPushButton *FOK = nullptr;
};
