/*
 * Keeps form widgets and the fields of a data object in step. A binding hands Acompanha a reader
 * that runs at once, on the field's own change signal and on a whole reset, and connects the
 * widget's change signal to a writer. Since a write normally comes back through the reader, the
 * readers compare first, block signals or raise a flag, so that showing a value is not taken for
 * typing. The masked bindings go through one pair of functions that must agree on which mask
 * positions are typed. The remaining helpers fill lookup boxes, build dialog parts and put the
 * focus on a control.
 */
#include "model/ui/Vinculos.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/ui/Protecao.h"
#include "common/ui/kvValor.h"
#include "table/TabelaDados.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>

// ---------------------------------------------------------------------------

TLookupCombo::TLookupCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    // The activated signal comes from a user's choice, even of the row already current, and not
    // from setCurrentIndex, so SetValor and Preenche cannot raise Escolhido.
    connect(this, &QComboBox::activated, this, [this](int indice) {
        const QVariant chave = itemData(indice);
        if (!chave.isValid())
            return;
        FValor = {chave.toString(), itemText(indice)};
        emit Escolhido(FValor);
    });
}

void TLookupCombo::SetItens(const QVector<TItemLookup> &itens)
{
    FItens = itens;
    Preenche();
}

void TLookupCombo::Filtra(const QString &grupo)
{
    FFiltro = grupo;
    Preenche();
}

// FValor is kept whole even when its key has no row, so a later list or filter that contains the
// key selects it again. An empty key selects nothing without searching. With duplicate keys the
// first row found is selected.
void TLookupCombo::SetValor(const TValorLookup &valor)
{
    FValor = valor;
    const QSignalBlocker bloqueio(this);
    const int indice = valor.Chave.isEmpty() ? -1 : findData(valor.Chave);
    setCurrentIndex(indice);
    // A key outside the list (or filtered out) still shows its text.
    setPlaceholderText(indice < 0 ? valor.Texto : QString());
}

// Rebuilds the rows only when the items, the filter or the model's row count differ from the last
// build; the row count catches rows added or removed directly on the box.
void TLookupCombo::Preenche()
{
    const QSignalBlocker bloqueio(this);
    auto *modelo = qobject_cast<QStandardItemModel *>(model());
    if (!FMontada || FFiltro != FFiltroMontado || FItens != FItensMontados || !modelo ||
        modelo->rowCount() != FLinhasMontadas) {
        clear();
        // Every row in one insertion: a box of every municipality is filled
        // at each configuration.
        QList<QStandardItem *> linhas;
        for (const TItemLookup &i : FItens)
            if (FFiltro.isEmpty() || i.Grupo == FFiltro) {
                auto *linha = new QStandardItem(i.Texto);
                linha->setData(i.Chave, Qt::UserRole);
                linhas << linha;
            }
        // appendRows hands the items to the model, which then owns them. The other branch copies
        // text and key through addItem and must delete each item itself.
        if (modelo) {
            modelo->invisibleRootItem()->appendRows(linhas);
        } else {
            for (QStandardItem *linha : std::as_const(linhas)) {
                addItem(linha->text(), linha->data(Qt::UserRole));
                delete linha;
            }
        }
        // With another kind of model this stays false, so each call rebuilds the rows.
        FMontada = modelo != nullptr;
        FLinhasMontadas = int(linhas.size());
        FItensMontados = FItens;
        FFiltroMontado = FFiltro;
    }
    // Runs even when nothing was rebuilt. Clearing loses the selection and filling an empty box
    // can select its first row, so the kept value has to be applied again.
    SetValor(FValor);
}

// An inactive table gives an empty list. The loop moves the table's own cursor, so the record
// number is saved first and restored only when it is above zero.
QVector<TItemLookup> ItensLookup(TTabela &tabela, const QString &chave, const QString &texto, const QString &grupo)
{
    QVector<TItemLookup> itens;
    if (!tabela.Active())
        return itens;
    const int posicao = tabela.RecNo();
    for (tabela.First(); !tabela.Eof(); tabela.Next())
        itens.push_back({tabela.FieldByName(chave).AsString(), tabela.FieldByName(texto).AsString(),
                         grupo.isEmpty() ? QString() : tabela.FieldByName(grupo).AsString()});
    if (posicao > 0)
        tabela.SetRecNo(posicao);
    return itens;
}

// ---------------------------------------------------------------------------

namespace {

// Per display position: whether it takes input (true) or shows a literal.
QVector<bool> PosicoesMascara(const QString &mascara)
{
    // For "(99)9999-9999" the result has 13 entries: false, two true, false, four true, false,
    // four true. The part after ';' names the blank character and is cut off first.
    QVector<bool> posicoes;
    const QString m = mascara.section(u';', 0, 0);
    static const QString entradas = QStringLiteral("AaNnXx90Dd#HhBb");
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        // Case and alignment marks take no place on screen, so they get no entry; counting them
        // would shift the positions after them.
        if (c == u'>' || c == u'<' || c == u'!')
            continue;
        // A backslash and the character after it make one literal position, even if that character
        // would otherwise accept input.
        if (c == u'\\') {
            ++i;
            posicoes << false;
            continue;
        }
        posicoes << entradas.contains(c);
    }
    return posicoes;
}

} // namespace

// Reads displayText because it keeps a blank for each untyped position, which text() drops, so the
// indexes match those of the mask. With the telephone mask and only "11" typed, the box shows
// "(11)    -    " and the result is "11". A blank between typed characters is kept.
QString TextoSemLiterais(const QLineEdit *edit)
{
    if (edit->inputMask().isEmpty())
        return edit->text();
    const QVector<bool> posicoes = PosicoesMascara(edit->inputMask());
    const QString mostrado = edit->displayText();
    QString texto;
    for (qsizetype i = 0; i < posicoes.size() && i < mostrado.size(); ++i)
        if (posicoes[i])
            texto += mostrado[i];
    while (!texto.isEmpty() && texto.back() == u' ')
        texto.chop(1);
    return texto;
}

// Inverse of TextoSemLiterais. The text "11" under "(99)9999-9999" becomes "(11)    -    ":
// missing characters turn into blanks and characters beyond the last typed position are dropped.
void DefineTextoSemLiterais(QLineEdit *edit, const QString &texto)
{
    if (edit->inputMask().isEmpty()) {
        edit->setText(texto);
        return;
    }
    const QVector<bool> posicoes = PosicoesMascara(edit->inputMask());
    const QString m = edit->inputMask().section(u';', 0, 0);
    // The literals as the mask shows them, the typed characters in between.
    QString literais;
    // Must skip and join the same characters as PosicoesMascara, because literais and posicoes are
    // read below with one shared index.
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        if (c == u'>' || c == u'<' || c == u'!')
            continue;
        if (c == u'\\' && i + 1 < m.size()) {
            literais += m[++i];
            continue;
        }
        literais += c;
    }
    QString completo;
    qsizetype k = 0;
    for (qsizetype i = 0; i < posicoes.size(); ++i) {
        if (posicoes[i])
            completo += k < texto.size() ? texto[k++] : QChar(u' ');
        else
            completo += literais[i];
    }
    edit->setText(completo);
}

// The reader usually captures a raw widget pointer. Passing that widget as contexto ends both
// connections when it is destroyed, so the reader is not called with a dead pointer.
void Acompanha(TDadosFormulario &dados, int campo, QObject *contexto, std::function<void()> mostra)
{
    mostra();
    QObject::connect(&dados, &TDadosFormulario::CampoAlterado, contexto, [campo, mostra](int c) {
        if (c == campo)
            mostra();
    });
    QObject::connect(&dados, &TDadosFormulario::Reiniciado, contexto, mostra);
}

void VinculaTexto(QLineEdit *edit, TDadosFormulario &dados, int campo, std::function<QString()> le,
                  std::function<void(const QString &)> grava)
{
    Acompanha(dados, campo, edit, [edit, le] {
        const QString v = le();
        // Each keystroke returns here through the field's change signal. Leaving early when the
        // text already matches keeps the cursor and the undo history.
        if (edit->text() == v)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(v);
        // If a setter cuts "abcd" to "abc" while the cursor is at 4, it lands at 3, the new end.
        edit->setCursorPosition(std::min<int>(cursor, int(v.size())));
    });
    // textEdited is not emitted by setText, so the reader above needs no signal blocker.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [grava](const QString &t) { grava(t); });
}

void VinculaMascara(QLineEdit *edit, TDadosFormulario &dados, int campo, std::function<QString()> le,
                    std::function<void(const QString &)> grava)
{
    Acompanha(dados, campo, edit, [edit, le] {
        const QString v = le();
        // Compares without the literals, since that is the form the field holds; the raw text
        // would differ whenever the mask has a separator.
        if (TextoSemLiterais(edit) == v)
            return;
        const int cursor = edit->cursorPosition();
        DefineTextoSemLiterais(edit, v);
        edit->setCursorPosition(cursor);
    });
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, grava] { grava(TextoSemLiterais(edit)); });
}

void VinculaValor(TkvValor *edit, TDadosFormulario &dados, int campo, std::function<TMoeda()> le,
                  std::function<void(TMoeda)> grava)
{
    Acompanha(dados, campo, edit, [edit, le] {
        const TMoeda v = le();
        // An empty box is filled even when its Value() already equals the field, so the first
        // display leaves a visible amount.
        if (edit->Value() == v && !edit->text().isEmpty())
            return;
        // Without the blocker, SetValue could raise ValorAlterado and write back the value just
        // read.
        const QSignalBlocker bloqueio(edit);
        edit->SetValue(v);
    });
    QObject::connect(edit, &TkvValor::ValorAlterado, edit, [edit, grava] { grava(edit->Value()); });
}

void VinculaValorTexto(TkvValor *edit, TDadosFormulario &dados, int campo, std::function<QString()> le,
                       std::function<void(const QString &)> grava)
{
    Acompanha(dados, campo, edit, [edit, le] {
        const QString t = le();
        // Text that does not convert gives no value, so the box is cleared below while the field
        // keeps its text.
        const auto valor = [&t]() -> std::optional<TMoeda> {
            try {
                return ConverteTextoValor(t);
            } catch (const EConversao &) {
                return std::nullopt;
            }
        };
        if (edit->text() == t)
            return;
        const std::optional<TMoeda> v = t.isEmpty() ? std::nullopt : valor();
        // The same amount written in another way leaves the box as typed. An empty box does not
        // count as equal, so a field holding "0" still fills it.
        if (v && !edit->text().isEmpty() && *v == edit->Value())
            return;
        const QSignalBlocker bloqueio(edit);
        if (v)
            edit->SetValue(*v);
        else
            edit->Clear();
    });
    // The text, not the value: typing 0 into an empty box fills it.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, grava] { grava(edit->text()); });
}

void VinculaMemo(QPlainTextEdit *memo, TDadosFormulario &dados, int campo, int limite,
                 std::function<TTextoMemo()> le, std::function<void(const TTextoMemo &)> grava)
{
    // Both lambdas share this flag. It stops only the write handler; other listeners of the memo
    // still receive textChanged, which a signal blocker would withhold.
    auto mostrando = std::make_shared<bool>(false);
    Acompanha(dados, campo, memo, [memo, le, mostrando] {
        const TTextoMemo v = le();
        if (TTextoMemo(memo->toPlainText()) == v)
            return;
        *mostrando = true;
        memo->setPlainText(v.Linhas().join(u'\n'));
        *mostrando = false;
    });
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, limite, grava, mostrando] {
        if (*mostrando)
            return;
        QString t = memo->toPlainText();
        // A limit of zero or less means no limit. Line breaks count as one character each.
        if (limite > 0 && t.size() > limite) {
            // Refuse what goes beyond the limit, as the control's own limit does.
            QTextCursor c = memo->textCursor();
            const int posicao = c.position();
            const int excesso = int(t.size()) - limite;
            *mostrando = true;
            // Removes the excess just before the cursor, where the new text went in, so that the
            // older text after it survives. With a limit of 10, pasting two characters at position
            // 5 of a full memo gives size 12 and cursor 7: two characters go from position 5 and
            // the cursor returns to 5.
            t.remove(std::max(0, posicao - excesso), excesso);
            memo->setPlainText(t);
            c = memo->textCursor();
            c.setPosition(std::max(0, posicao - excesso));
            memo->setTextCursor(c);
            *mostrando = false;
        }
        // Runs after the flag is lowered and with the cut text, so the field never receives more
        // than the limit from here.
        grava(TTextoMemo(t));
    });
}

void VinculaLookup(TLookupCombo *lookup, TDadosFormulario &dados, int campo, std::function<TValorLookup()> le,
                   std::function<void(const TValorLookup &)> grava)
{
    // No guard is needed, because SetValor does not emit Escolhido.
    Acompanha(dados, campo, lookup, [lookup, le] { lookup->SetValor(le()); });
    QObject::connect(lookup, &TLookupCombo::Escolhido, lookup, [grava](const TValorLookup &v) { grava(v); });
}

void VinculaCaixa(QCheckBox *caixa, TDadosFormulario &dados, int campo, std::function<bool()> le,
                  std::function<void(bool)> grava)
{
    Acompanha(dados, campo, caixa, [caixa, le] {
        // toggled also fires on setChecked, so without the blocker each display would write the
        // field again.
        const QSignalBlocker bloqueio(caixa);
        caixa->setChecked(le());
    });
    QObject::connect(caixa, &QCheckBox::toggled, caixa, [grava](bool v) { grava(v); });
}

void VinculaEscolha(QButtonGroup *grupo, TDadosFormulario &dados, int campo, std::function<int()> le,
                    std::function<void(int)> grava)
{
    Acompanha(dados, campo, grupo, [grupo, le] {
        // With -1 no id matches and each button is switched off. Exclusivity is restored
        // afterwards, so the user's next click again leaves one choice.
        const int v = le();
        // No choice: every button off, which an exclusive group forbids.
        grupo->setExclusive(false);
        for (QAbstractButton *b : grupo->buttons()) {
            const QSignalBlocker bloqueio(b);
            b->setChecked(grupo->id(b) == v);
        }
        grupo->setExclusive(true);
    });
    // idClicked reports clicks and not setChecked, so only a user's choice reaches the field.
    QObject::connect(grupo, &QButtonGroup::idClicked, grupo, [grava](int id) { grava(id); });
}

// Climbs from the control to the window, so nested tabs and stacks are all switched, the innermost
// first.
bool MostraControle(QWidget *controle)
{
    if (!controle)
        return false;
    const auto contem = [controle](QWidget *pagina) { return pagina == controle || pagina->isAncestorOf(controle); };
    for (QWidget *p = controle->parentWidget(); p; p = p->parentWidget()) {
        // A QTabWidget keeps its pages in an internal QStackedWidget. That inner stack is skipped
        // in the branch below, and the change goes through the tab widget so that its tab bar
        // follows.
        if (auto *abas = qobject_cast<QTabWidget *>(p)) {
            for (int i = 0; i < abas->count(); ++i)
                if (contem(abas->widget(i)))
                    abas->setCurrentIndex(i);
        } else if (auto *pilha = qobject_cast<QStackedWidget *>(p);
                   pilha && !qobject_cast<QTabWidget *>(pilha->parentWidget())) {
            for (int i = 0; i < pilha->count(); ++i)
                if (contem(pilha->widget(i)))
                    pilha->setCurrentIndex(i);
        }
    }
    // Comes last because a control on a hidden page cannot take the focus.
    controle->setFocus(Qt::OtherFocusReason);
    return true;
}

QLineEdit *NovaMascara(const QString &mascara, QWidget *parent, const QString &nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    // The "; " suffix makes the blank a space, the character TextoSemLiterais trims from the end.
    // The mask passed in must not carry its own ';' part.
    e->setInputMask(mascara + QStringLiteral("; "));
    return e;
}

// The frame must not have a layout yet, since a widget accepts only one. The body widget belongs
// to the scroll area and follows its width.
QVBoxLayout *CorpoRolavel(QWidget *frame)
{
    auto *externo = new QVBoxLayout(frame);
    externo->setContentsMargins(0, 0, 0, 0);
    auto *rolagem = new QScrollArea(frame);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    externo->addWidget(rolagem);
    auto *corpo = new QWidget(rolagem);
    rolagem->setWidget(corpo);
    return new QVBoxLayout(corpo);
}

void BotoesConfirmacao(QDialog *dialogo, QLayout *layout, std::function<void()> confirma)
{
    auto *botoes = new QDialogButtonBox(dialogo);
    auto *ok = botoes->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    // The box's accepted signal is left unconnected, so OK does not close the dialog by itself:
    // `confirma` has to call accept() once its checks pass.
    QObject::connect(ok, &QPushButton::clicked, dialogo, Protegido(std::move(confirma)));
    QObject::connect(botoes, &QDialogButtonBox::rejected, dialogo, &QDialog::reject);
    layout->addWidget(botoes);
}

bool MostraFalha(const std::optional<TFalhaCampo> &falha, const std::function<QWidget *(int)> &controle)
{
    if (!falha)
        return false;
    // The message comes before the focus change, so the focus is set once the box has closed. A
    // field without a control still counts as a failure.
    MostraMensagemErro(falha->Mensagem);
    if (QWidget *c = controle(falha->Campo))
        c->setFocus(Qt::OtherFocusReason);
    return true;
}
