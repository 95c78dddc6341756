#pragma once

#include <QString>

class TArvore;
class QObject;

// Kinds of the declaration tree's nodes, in declared order.
enum class TTipoNodo {
    tnNone,
    tnDadosGerais,
    tnAdmDireta,
    tnAdmIndireta,
    tnInstituicao,
    tnPasta,
    tnDespConsolSubfuncao,
    tnLimitesConstitucionais,
    tnDeclaracaoResponsabilidade,
    tnRemuneracaoProfissional,
    tnRemuneracaoProfissional1,
    tnRemuneracaoProfissional2,
};

// A node of the declaration tree: its kind, caption and depth. The tree's list
// owns it; the hierarchy follows from the depths of the nodes in list order.
class TNodo {
public:
    static constexpr int NivelMaximo = 9;

    TNodo() = default;
    virtual ~TNodo();
    TNodo(const TNodo &) = delete;
    TNodo &operator=(const TNodo &) = delete;

    TArvore *AOwner() const { return FOwner; }
    void SetOwner(TArvore *owner) { FOwner = owner; }

    TTipoNodo Tipo() const { return FTipo; }
    // Stores the kind and, for the fixed kinds, their caption and depth. The
    // month captions follow `periodo`, or the owner's configured period when 0.
    void SetTipo(TTipoNodo tipo, int periodo = 0);

    const QString &Texto() const { return FTexto; }
    void SetTexto(const QString &texto) { FTexto = texto; }

    int Num_Nive() const { return FNivel; }
    void SetNum_Nive(int nivel) { FNivel = nivel; }

    // Selects the node in the tree view of its owner.
    void SetFocus();

    // Caption of a month node for a period (1 to 6); empty otherwise.
    static QString TextoMes(int periodo, bool segundoMes);

private:
    TArvore *FOwner = nullptr;
    TTipoNodo FTipo = TTipoNodo::tnNone;
    QString FTexto;
    int FNivel = -1;
};

// A fixed node shown by a data-entry frame; the main window assigns the frame.
class TFormulario : public TNodo {
public:
    explicit TFormulario(TTipoNodo tipo, int periodo = 0);

    QObject *Frame() const { return FFrame; }
    void SetFrame(QObject *frame) { FFrame = frame; }

private:
    QObject *FFrame = nullptr;
};
