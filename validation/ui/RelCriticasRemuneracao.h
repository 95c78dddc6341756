#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QTableWidget;
class QToolButton;
class TArvore;
class TCriticasRemuneracao;

// "Criticas das Remunerações": the professionals whose monthly pay failed a
// staff-pay rule, with their export to a ";"-separated file.
class TfrmCriticasRemuneracao : public QDialog {
    Q_OBJECT
public:
    TfrmCriticasRemuneracao(QWidget *AOwner, TArvore *AArvore);

    QToolButton *btnExportar() const { return FExportar; }
    QTableWidget *grdLista() const { return FGrade; }
    QLabel *LabelTotal() const { return FTotal; }
    // The save dialog; replaceable for tests. Empty when cancelled.
    std::function<QString()> EscolheArquivo;
    // The export of the button, to a chosen file.
    void Exporta(const QString &Arquivo);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Preenche();
    void Exportar();

    TArvore *FArvore;
    const TCriticasRemuneracao *FLista = nullptr;
    QToolButton *FExportar;
    QTableWidget *FGrade;
    QLabel *FTotal;
    bool FPreenchida = false;
};
