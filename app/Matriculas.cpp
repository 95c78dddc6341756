/*
 * Shows a fixed grid with one row per level of education: enrolments, total expense and cost per
 * pupil. One table ties each row to its label, to the enrolment field and to the method that
 * computes its expense, and the row number is the index into that table and into the three arrays
 * of boxes. Preenche walks the table and hands each pair of values to SetNivel, which formats them
 * and asks CustoAluno for the third.
 */
#include "app/Matriculas.h"

#include "common/Funcoes.h"
#include "common/Tipos.h"
#include "common/ui/NumberEdit.h"
#include "common/ui/Utils.h"
#include "computed/ValoresCalculados.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>

const QString TfrmMatriculas::MascaraMatriculas = QStringLiteral("#,##0");
const QString TfrmMatriculas::MascaraValor = QStringLiteral("#,###,###,##0.00");

namespace {
// Holds pointers to members and not values, so one static table serves whatever enrolment record
// and calculator Preenche is given.
struct TNivel {
    const char *Rotulo;
    int TMatriculasNivel::*Matriculas;
    TMoeda (TValoresCalculados::*Despesa)(const QString &);
};

// The position here is the level number used by Rotulo, SetNivel and the box accessors. Niveis
// sizes both this array and the box arrays; a shorter list would leave null labels and pointers at
// its end, so the constant and the rows must change together.
const std::array<TNivel, TfrmMatriculas::Niveis> TabelaNiveis{{
    {"Ensino Fundamental:", &TMatriculasNivel::Num_Matr_361, &TValoresCalculados::GetDespesasEnsinoFundamental},
    {"Ensino Médio:", &TMatriculasNivel::Num_Matr_362, &TValoresCalculados::GetDespesasEnsinoMedio},
    {"Ensino Profissional:", &TMatriculasNivel::Num_Matr_363, &TValoresCalculados::GetDespesasEnsinoProfissional},
    {"Ensino Superior:", &TMatriculasNivel::Num_Matr_364, &TValoresCalculados::GetDespesasEnsinoSuperior},
    {"Educação Infantil:", &TMatriculasNivel::Num_Matr_365, &TValoresCalculados::GetDespesasEnsinoInfantil},
    {"Educação Infantil (Creche):", &TMatriculasNivel::Num_Matr_365_1,
     &TValoresCalculados::GetDespesasEnsinoInfantilCreche},
    {"Educação Infantil (Pré-Escola):", &TMatriculasNivel::Num_Matr_365_2,
     &TValoresCalculados::GetDespesasEnsinoInfantilPreEscola},
    {"Educação de Jovens e Adultos:", &TMatriculasNivel::Num_Matr_366,
     &TValoresCalculados::GetDespesasEnsinoJovensAdultos},
    {"Educação Especial:", &TMatriculasNivel::Num_Matr_367, &TValoresCalculados::GetDespesasEnsinoEspecial},
}};

QLabel *Titulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// The boxes only display values. AtualizaCorControle is called after the read-only state has been
// set.
QLineEdit *Caixa(QWidget *pai)
{
    auto *c = new QLineEdit(pai);
    c->setReadOnly(true);
    c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c->setMinimumWidth(130);
    AtualizaCorControle(c);
    return c;
}
}  // namespace

TfrmMatriculas::TfrmMatriculas(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMatriculas"));
    setWindowTitle(QStringLiteral("Matrículas"));
    auto *layout = new QVBoxLayout(this);
    auto *grade = new QGridLayout;
    grade->setHorizontalSpacing(10);
    auto *modalidade = Titulo(QStringLiteral("Modalidade de Ensino"), this);
    modalidade->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    grade->addWidget(modalidade, 0, 0);
    grade->addWidget(Titulo(QStringLiteral("Matrículas"), this), 0, 1, Qt::AlignBottom);
    grade->addWidget(Titulo(QStringLiteral("Total de Despesas\n( Rec. Próprios + FUNDEB )"), this), 0, 2, Qt::AlignBottom);
    grade->addWidget(Titulo(QStringLiteral("Custo Aluno \nAno"), this), 0, 3, Qt::AlignBottom);
    // Grid row 0 holds the column titles, so level i sits in row i + 1.
    for (int i = 0; i < Niveis; ++i) {
        grade->addWidget(new QLabel(Rotulo(i), this), i + 1, 0);
        FMatriculas[std::size_t(i)] = Caixa(this);
        FTotal[std::size_t(i)] = Caixa(this);
        FCusto[std::size_t(i)] = Caixa(this);
        grade->addWidget(FMatriculas[std::size_t(i)], i + 1, 1);
        grade->addWidget(FTotal[std::size_t(i)], i + 1, 2);
        grade->addWidget(FCusto[std::size_t(i)], i + 1, 3);
    }
    layout->addLayout(grade);
    auto *botoes = new QDialogButtonBox(this);
    FOK = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    FOK->setDefault(true);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(botoes);
}

QString TfrmMatriculas::Rotulo(int Nivel)
{
    return Nivel >= 0 && Nivel < Niveis ? QString::fromUtf8(TabelaNiveis[std::size_t(Nivel)].Rotulo) : QString();
}

// For 1000.00 and 3 pupils the units are 10,000,000 and the divisor is 300. The quotient is 33333
// with a remainder of 100, twice that is below 300, so the result is 333.33.
std::optional<TMoeda> TfrmMatriculas::CustoAluno(TMoeda Total, int Matriculas)
{
    if (Matriculas <= 0)
        return std::nullopt;
    // Ten-thousandths over pupils, straight to cents: one rounding only.
    const std::int64_t divisor = std::int64_t(Matriculas) * 100;
    const std::int64_t u = Total.Unidades();
    std::int64_t centavos = u / divisor;
    // C++ division truncates toward zero and the remainder takes the sign of the dividend, so the
    // test uses its absolute value and the step follows the sign of u. For 0.01 and 2 pupils, 100
    // over 200 leaves 100, twice that reaches 200, and the result is 0.01; for -0.01 it is -0.01.
    if (std::llabs(u % divisor) * 2 >= divisor)
        centavos += u < 0 ? -1 : 1;
    return TMoeda::DeUnidades(centavos * 100);
}

// A level outside the table is ignored. The cost box is cleared when there is no cost, so that a
// value from an earlier call does not stay beside the new figures.
void TfrmMatriculas::SetNivel(int Nivel, int Matriculas, TMoeda Total)
{
    if (Nivel < 0 || Nivel >= Niveis)
        return;
    const auto i = std::size_t(Nivel);
    FMatriculas[i]->setText(TNumberEdit::FormataMascara(double(Matriculas), MascaraMatriculas));
    FTotal[i]->setText(FormataValor(Total));
    if (const std::optional<TMoeda> custo = CustoAluno(Total, Matriculas))
        FCusto[i]->setText(FormataValor(*custo));
    else
        FCusto[i]->clear();
}

void TfrmMatriculas::Preenche(const TMatriculasNivel &Matriculas, TValoresCalculados &Valores, const QString &Coluna)
{
    // The object lives until the method returns, so the expense calls of the loop all run while it
    // exists.
    const TValoresCalculados::TLote lote(Valores);
    for (int i = 0; i < Niveis; ++i) {
        const TNivel &n = TabelaNiveis[std::size_t(i)];
        // The enrolments are read through the field pointer of the row, and the expense comes from
        // calling the row's method on Valores with the column.
        SetNivel(i, Matriculas.*n.Matriculas, (Valores.*n.Despesa)(Coluna));
    }
}
