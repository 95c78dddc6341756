#pragma once

#include "common/Moeda.h"
#include "model/cDadosFormulario.h"

#include <QComboBox>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class TkvValor;

// One row of a lookup list: its key, the text shown and the key of the group
// it belongs to (a city's state), for filtering.
struct TItemLookup {
    QString Chave;
    QString Texto;
    QString Grupo;
    bool operator==(const TItemLookup &) const = default;
};

// A lookup box over a list of keyed rows that the caller supplies (the
// reference data). Its value is the chosen row's key and text; a value whose
// key is not in the list still shows its text.
class TLookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TLookupCombo(QWidget *parent = nullptr);

    void SetItens(const QVector<TItemLookup> &itens);
    const QVector<TItemLookup> &Itens() const { return FItens; }
    // Shows only the rows of a group; an empty group shows every row.
    void Filtra(const QString &grupo);
    const QString &Filtro() const { return FFiltro; }

    TValorLookup Valor() const { return FValor; }
    // Shows a value without signalling a choice.
    void SetValor(const TValorLookup &valor);

signals:
    // The user chose a row.
    void Escolhido(const TValorLookup &valor);

private:
    void Preenche();
    QVector<TItemLookup> FItens;
    QString FFiltro;
    TValorLookup FValor;
    // The rows and the group the box shows now, so that the same list is not
    // built again.
    bool FMontada = false;
    QVector<TItemLookup> FItensMontados;
    QString FFiltroMontado;
    int FLinhasMontadas = 0;
};

// The rows of a reference table as lookup rows: key, shown text and group
// fields by name (no group field: none). Reads the whole view in its order;
// the table's cursor is put back where it was.
class TTabela;
QVector<TItemLookup> ItensLookup(TTabela &tabela, const QString &chave, const QString &texto,
                                 const QString &grupo = {});

// The text of a masked box without the mask's literals: each typed position
// keeps its character, an untyped one a blank; trailing blanks are dropped,
// so an untouched box reads "".
QString TextoSemLiterais(const QLineEdit *edit);
// Shows such a text in a masked box, position by position.
void DefineTextoSemLiterais(QLineEdit *edit, const QString &texto);

// Runs `mostra` now, after every change of the field `campo` of the object
// and after the object is set again as a whole (while `contexto` lives).
void Acompanha(TDadosFormulario &dados, int campo, QObject *contexto, std::function<void()> mostra);

// Two-way bindings of a control to one field of a data object. Typing or
// choosing writes the field at once (each keystroke); a change of the field
// from anywhere shows in the control. A control never keeps a value the field
// does not hold: a setter that changes what was typed (a cut, a case change)
// is shown back.
void VinculaTexto(QLineEdit *edit, TDadosFormulario &dados, int campo, std::function<QString()> le,
                  std::function<void(const QString &)> grava);
// A masked box: the field holds the text without the literals.
void VinculaMascara(QLineEdit *edit, TDadosFormulario &dados, int campo, std::function<QString()> le,
                    std::function<void(const QString &)> grava);
void VinculaValor(TkvValor *edit, TDadosFormulario &dados, int campo, std::function<TMoeda()> le,
                  std::function<void(TMoeda)> grava);
// A value box bound to a text field: the field holds the box's text (an
// empty box an empty text, which differs from a typed 0).
void VinculaValorTexto(TkvValor *edit, TDadosFormulario &dados, int campo, std::function<QString()> le,
                       std::function<void(const QString &)> grava);
// A memo; typing beyond `limite` characters is refused.
void VinculaMemo(QPlainTextEdit *memo, TDadosFormulario &dados, int campo, int limite, std::function<TTextoMemo()> le,
                 std::function<void(const TTextoMemo &)> grava);
void VinculaLookup(TLookupCombo *lookup, TDadosFormulario &dados, int campo, std::function<TValorLookup()> le,
                   std::function<void(const TValorLookup &)> grava);
void VinculaCaixa(QCheckBox *caixa, TDadosFormulario &dados, int campo, std::function<bool()> le,
                  std::function<void(bool)> grava);
// A group of choices with ids 0, 1, ...; -1 is no choice.
void VinculaEscolha(QButtonGroup *grupo, TDadosFormulario &dados, int campo, std::function<int()> le,
                    std::function<void(int)> grava);

// Makes a control reachable and focuses it: every page and tab that holds it
// becomes current first. False for a null control.
bool MostraControle(QWidget *controle);

// A frame's body inside a scroll area that fills the frame; returns the
// body's layout.
class QVBoxLayout;
QVBoxLayout *CorpoRolavel(QWidget *frame);

// The "&Ok" and "&Cancelar" buttons of an entry dialog, added to `layout`:
// OK runs `confirma` (the checks), Cancelar rejects.
class QDialog;
class QLayout;
void BotoesConfirmacao(QDialog *dialogo, QLayout *layout, std::function<void()> confirma);
// A failed check of an entry dialog: the error box, then the focus on the
// field's control. True when there was a failure.
bool MostraFalha(const std::optional<TFalhaCampo> &falha, const std::function<QWidget *(int)> &controle);

// A line edit with an input mask of the program's form ("999.999.999-99"):
// blanks show as spaces.
QLineEdit *NovaMascara(const QString &mascara, QWidget *parent, const QString &nome);
