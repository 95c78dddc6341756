#pragma once

#include "files/ModeloNovaDeclaracao.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TdtmGeral;

// One row of a look-up: its key and the text shown.
struct TOpcaoLookup {
    int Codigo = 0;
    QString Nome;
};
// The states, and the municipalities of a state.
struct TFontesLookup {
    std::function<std::vector<TOpcaoLookup>()> UFs;
    std::function<std::vector<TOpcaoLookup>(int Cod_UF)> Municipios;
};
// The look-ups over the reference-data module's state and municipality tables.
TFontesLookup FontesLookupGeral(TdtmGeral &Geral);

// "Novo": the kind of the new declaration, then its state and municipality;
// the bimester follows the municipality's last file.
class TfrmNovoArquivo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNovoArquivo(TFontesLookup Fontes, QWidget *parent = nullptr);
    ~TfrmNovoArquivo() override;

    // Modal; true on OK, with the results below.
    bool Execute(const QString &DirArquivosXML, const TAnoPeriodo &AnoPeriodo);

    int CodigoUF() const { return FModelo->CodigoUF(); }
    int CodigoMunicipio() const { return FModelo->CodigoMunicipio(); }
    TTipoDeclaracao Opcao() const { return FModelo->Opcao(); }
    int Ano() const { return FModelo->Ano(); }
    int Periodo() const { return FModelo->Periodo(); }
    QString Tipo() const { return FModelo->Tipo(); }

    QStackedWidget *Paginas() const { return FPaginas; }
    QRadioButton *rbtDeclaracaoInformacoes() const { return FDados; }
    QRadioButton *rbtSemBalanco() const { return FSemBalanco; }
    QLabel *lblDeclaracaoInformacoes() const { return FTextoDados; }
    QLabel *lblSemBalanco() const { return FTextoSemBalanco; }
    QPushButton *btnProximo() const { return FProximo; }
    QPushButton *btnAnterior() const { return FAnterior; }
    QPushButton *btnOk() const { return FOk; }
    QPushButton *btnCancelar() const { return FCancelar; }
    QComboBox *cbxUF() const { return FUF; }
    QComboBox *cbxMunicipio() const { return FMunicipio; }
    QComboBox *cbxPeriodo() const { return FPeriodo; }
    QLabel *lblPeriodo() const { return FRotuloPeriodo; }

protected:
    bool eventFilter(QObject *objeto, QEvent *event) override;

private:
    void MostraOpcoes();
    void UFEscolhida();
    void MunicipioEscolhido();
    void MostraPeriodo();
    void Ok();
    void Limpa();

    TFontesLookup FFontes;
    std::unique_ptr<TModeloNovaDeclaracao> FModelo;
    QStackedWidget *FPaginas;
    QRadioButton *FDados;
    QRadioButton *FSemBalanco;
    QLabel *FTextoDados;
    QLabel *FTextoSemBalanco;
    QPushButton *FProximo;
    QPushButton *FAnterior;
    QPushButton *FOk;
    QPushButton *FCancelar;
    QComboBox *FUF;
    QComboBox *FMunicipio;
    QComboBox *FPeriodo;
    QLabel *FRotuloPeriodo;
};
