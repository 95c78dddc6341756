#pragma once

#include "model/cDadosFormulario.h"

enum class TCampoDeclaracaoResponsabilidade {
    EsclarecimentoMetodologia,
    DiferencasMetodologia,
    CertidaoTC,
    DecisaoJudicial,
    NotaRodapeRREO,
    NotaRodapeFUNDEB,
};

// The responsibility statement closing the declaration.
class TDadosDeclaracaoResponsabilidade : public TDadosFormulario {
public:
    static constexpr int LimiteDiferencas = 2500;
    static constexpr int LimiteNota = 500;
    // Choices of the methodology question.
    static constexpr int MetodologiaNenhuma = -1;
    static constexpr int MetodologiaIgual = 0;
    static constexpr int MetodologiaDifere = 1;

    // The audit court named in the captions.
    static QString TribunalContas() { return QStringLiteral("TCE/TCM"); }
    // The two choices and the captions, with the audit court filled in.
    static QStringList TextosEsclarecimentoMetodologia();
    static QString TituloDiferencasMetodologia();
    static QString TextoCertidaoTC();
    static QString TextoDecisaoJudicial();

    int EsclarecimentoMetodologia() const { return FEscolha; }
    void SetEsclarecimentoMetodologia(int escolha);
    // The divergence memo is enabled exactly when the methodology differs;
    // its text stays when it is disabled.
    bool DiferencasMetodologiaHabilitada() const { return FEscolha == MetodologiaDifere; }
    const TTextoMemo &DiferencasMetodologia() const { return FDiferencas; }
    void SetDiferencasMetodologia(const TTextoMemo &v) { MudaMemo(FDiferencas, v, LimiteDiferencas, TCampoDeclaracaoResponsabilidade::DiferencasMetodologia); }

    bool CertidaoTC() const { return FCertidao; }
    void SetCertidaoTC(bool v) { Muda(FCertidao, v, TCampoDeclaracaoResponsabilidade::CertidaoTC); }
    // A click on the label beside the box.
    void AlternaCertidaoTC() { SetCertidaoTC(!FCertidao); }
    bool DecisaoJudicial() const { return FDecisao; }
    void SetDecisaoJudicial(bool v) { Muda(FDecisao, v, TCampoDeclaracaoResponsabilidade::DecisaoJudicial); }
    void AlternaDecisaoJudicial() { SetDecisaoJudicial(!FDecisao); }

    const TTextoMemo &NotaRodapeRREO() const { return FNotaRREO; }
    void SetNotaRodapeRREO(const TTextoMemo &v) { MudaMemo(FNotaRREO, v, LimiteNota, TCampoDeclaracaoResponsabilidade::NotaRodapeRREO); }
    const TTextoMemo &NotaRodapeFUNDEB() const { return FNotaFUNDEB; }
    void SetNotaRodapeFUNDEB(const TTextoMemo &v) { MudaMemo(FNotaFUNDEB, v, LimiteNota, TCampoDeclaracaoResponsabilidade::NotaRodapeFUNDEB); }

    // The consolidated administration's name shown on the page (not stored
    // in the declaration; copied when the page becomes active).
    const QString &NomeAdministracaoDireta() const { return FNomeAdministracao; }
    void SetNomeAdministracaoDireta(const QString &v) { FNomeAdministracao = v; }

    // No choice, memos emptied, boxes cleared; no change signalled.
    void Limpa();

    static QString NomeControle(TCampoDeclaracaoResponsabilidade campo);

private:
    int FEscolha = MetodologiaNenhuma;
    TTextoMemo FDiferencas;
    bool FCertidao = false;
    bool FDecisao = false;
    TTextoMemo FNotaRREO, FNotaFUNDEB;
    QString FNomeAdministracao;
};
