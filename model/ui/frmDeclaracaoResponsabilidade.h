#pragma once

#include "model/DeclaracaoResponsabilidade.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;

// The responsibility statement closing the declaration, bound to its data.
class TfrmDeclaracaoResponsabilidade : public QWidget {
    Q_OBJECT
public:
    // The maker's web-site address at the end of the notice.
    static QString SiteOrvak();

    TfrmDeclaracaoResponsabilidade(TDadosDeclaracaoResponsabilidade &dados, QWidget *parent = nullptr);

    TDadosDeclaracaoResponsabilidade &Dados() const { return FDados; }
    QWidget *Controle(TCampoDeclaracaoResponsabilidade campo) const;
    bool SelecionaCampo(TCampoDeclaracaoResponsabilidade campo) const;
    // Copies the consolidated administration's name into its label.
    void SetNomeAdministracaoDireta(const QString &nome);

    QButtonGroup *rdgEsclarecimentoMetodologia() const { return FEscolha; }
    QGroupBox *grbDiferencasMetodologia() const { return FGrupoDiferencas; }
    QLabel *lblCertidaoTC() const { return FRotuloCertidao; }
    QLabel *lblDecisaoJudicial() const { return FRotuloDecisao; }
    QLabel *lblNomeAdministracaoDireta() const { return FNomeAdministracao; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    TDadosDeclaracaoResponsabilidade &FDados;
    QButtonGroup *FEscolha;
    QGroupBox *FGrupoDiferencas;
    QPlainTextEdit *FDiferencas;
    QLabel *FRotuloCertidao;
    QLabel *FRotuloDecisao;
    QLabel *FNomeAdministracao;
};
