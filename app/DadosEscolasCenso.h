#pragma once

#include "store/DadosReferencia.h"

#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

// "Local de Exercício": the entity's census schools, with their export to a
// CSV file.
class TfrmEscolasCenso : public QDialog {
    Q_OBJECT
public:
    TfrmEscolasCenso(std::vector<TLinhaEscola> Escolas, QWidget *parent = nullptr);

    // Writes one line per school ("code;name"), the name quoted when it holds
    // the separator or a quote; false when the file cannot be written.
    bool Exporta(const QString &Arquivo) const;

    QTableWidget *grdEscolas() const { return FGrade; }
    QPushButton *btnExportar() const { return FExportar; }
    QLabel *lblTotal() const { return FTotal; }

private:
    void ExportarClick();

    std::vector<TLinhaEscola> FEscolas;
    QTableWidget *FGrade;
    QPushButton *FExportar;
    QLabel *FTotal;
};

// "Selecionar coluna de despesa": the expense phase of the expense summary.
class TfrmSelecionaColuna : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelecionaColuna(QWidget *parent = nullptr);
    // 0 "Dotação Atualizada" ... 4 "Despesa Orçada".
    int Opcao() const;
    void SetOpcao(int opcao);
    // The column class of the chosen phase: "DA", "DE", "DL", "DP", "DO".
    QString Classe() const;

protected:
    // Esc presses OK; "Cancelar" and the close box cancel.
    void keyPressEvent(QKeyEvent *evento) override;

private:
    class QButtonGroup *FFases;
};
