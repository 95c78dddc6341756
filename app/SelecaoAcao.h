#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

enum class TAcao { acNovo, acAbrir, acNenhuma };

// The start dialog: the year's saved declarations of a folder, by state,
// municipality and period, and the choice between a new declaration and the
// chosen file. In open-only mode only a file can be chosen.
class TfrmSelecaoAcao : public QDialog {
    Q_OBJECT
public:
    TfrmSelecaoAcao(const QString &Dir, bool SomenteAbrir, int Ano, QWidget *parent = nullptr);

    // Modal; true on OK, with Acao and Arquivo holding the choice.
    bool Execute();

    TAcao Acao() const { return FAcao; }
    const QString &Arquivo() const { return FArquivo; }
    bool SomenteAbrir() const { return FSomenteAbrir; }

    // The entries of the period nodes: "<index>;<file>", in tree order.
    const QStringList &Entradas() const { return FEntradas; }
    // Files of the folder that matched the mask but could not be read.
    const QStringList &Ignorados() const { return FIgnorados; }

    QTreeWidget *trvArquivos() const { return FArvore; }
    QRadioButton *rbtNovo() const { return FNovo; }
    QRadioButton *rbtAbrir() const { return FAbrir; }
    QPushButton *btnOK() const { return FOK; }
    QWidget *panOpcoes() const { return FOpcoes; }

    // The OK button's rule.
    void AtualizaBotaoOK();
    // The choice made by OK (without closing).
    void Confirma();

private:
    void Carrega();
    void SelecaoMudou(QTreeWidgetItem *atual);

    QString FDir;
    int FAno;
    bool FSomenteAbrir;
    TAcao FAcao = TAcao::acNenhuma;
    QString FArquivo;
    QStringList FEntradas;
    QStringList FIgnorados;
    QWidget *FOpcoes;
    QRadioButton *FNovo;
    QRadioButton *FAbrir;
    QTreeWidget *FArvore;
    QPushButton *FOK;
};

// The header texts of a saved declaration the start dialog lists; false when
// the file is not a declaration file whose header reads.
struct TCabecalhoListagem {
    QString Nom_UF, Nom_Muni, Periodo;
    int Cod_Muni = 0;
    int Num_Ano = 0;
    int Num_Peri = 0;
};
bool LeCabecalhoListagem(const QString &Arquivo, TCabecalhoListagem &Cabecalho);
