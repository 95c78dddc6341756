#pragma once

#include <QString>

class TArvore;
class TNodo;
class QObject;
class IMetadadosPasta;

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

// What the nodes ask of the tree they are in.
class IDonoNodo {
public:
    virtual TArvore *Arvore() = 0;
    // The configured period; the tree's own period without a configuration.
    virtual int PeriodoConfigurado() const = 0;
    // The declaration's state and municipality codes.
    virtual int Cod_UF() const = 0;
    virtual int Cod_Muni() const = 0;
    // The folder metadata the folders are built from.
    virtual const IMetadadosPasta *Metadados() const = 0;
    virtual void SetDataChanged(bool changed) = 0;
    // Selects a node in the tree's views; tells them its looks changed.
    virtual void SelecionaNodo(TNodo *nodo) = 0;
    virtual void AtualizaNodo(TNodo *nodo) = 0;

protected:
    ~IDonoNodo() = default;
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

    TArvore *AOwner() const { return FOwner ? FOwner->Arvore() : nullptr; }
    IDonoNodo *Dono() const { return FOwner; }
    void SetOwner(IDonoNodo *owner) { FOwner = owner; }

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
    IDonoNodo *FOwner = nullptr;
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
