/*
 * Keeps a line edit's text and a money value in step by treating the text as a string of digits
 * that grows at the right end. Typing, pasting and cutting build a candidate text, LeDigitos turns
 * its digits into a value, and TextoFormatado writes that value back with separators. Mostra is
 * the one place that assigns FValor, so the stored value, the text, the cursor and the change
 * signal stay together. User edits first check whether the field may change, and the digit limit
 * keeps the arithmetic inside 64 bits.
 */
#include "common/ui/kvValor.h"

#include "common/Funcoes.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

namespace {
// An exponent of zero or less gives 1, so a field that shows all the decimals of TMoeda scales by
// 1.
std::int64_t Potencia10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}
}  // namespace

TkvValor::TkvValor(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The context menu, dropped text and input methods would put text in without passing through
    // keyPressEvent, so they are turned off.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setDragEnabled(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    resize(120, 24);
    setText(TextoFormatado(FValor));
    // what reaches the text without the keys above (the X11 selection's
    // middle-click paste, undo) is read as typed digits, so the field never
    // shows a text its value does not hold
    connect(this, &QLineEdit::textEdited, this, [this](const QString &texto) {
        MostraValor(PodeAlterar() ? LeDigitos(texto) : FValor);
    });
}

QString TkvValor::TextoFormatado(TMoeda valor) const
{
    const QChar decimal = FormatoNumerico().SeparadorDecimal;
    QString t = valor.Texto(FCasas, decimal);
    if (FCasas == 0)
        return t;
    // Grouping runs from the decimal separator leftwards, so earlier insertions do not shift later
    // positions: in 1234567,89 the separators go in at 4 and then 1. Starting after the sign keeps
    // -123,45 from becoming -.123,45.
    const int p = t.indexOf(decimal);
    const int inicio = t.startsWith(u'-') ? 1 : 0;
    for (int i = p - 3; i > inicio; i -= 3)
        t.insert(i, FormatoNumerico().SeparadorMilhar);
    return t;
}

// Separators are skipped and do not fix the scale: with two decimals, "1.234,5" is read as 12345
// and gives 123,45. Leading zeros count towards the digit limit.
TMoeda TkvValor::LeDigitos(const QString &texto) const
{
    bool negativo = texto.startsWith(u'-');
    std::int64_t digitos = 0;
    int quantos = 0;
    for (QChar c : texto) {
        if (c < u'0' || c > u'9')
            continue;
        if (++quantos > MaximoDigitos())
            return {};
        digitos = digitos * 10 + (c.unicode() - u'0');
    }
    // MaximoDigitos leaves room for this scaling: digits and added zeros together make at most 18
    // places, which fit in 64 bits.
    const TMoeda v = TMoeda::DeUnidades(digitos * Potencia10(TMoeda::Casas - FCasas));
    return negativo ? -v : v;
}

void TkvValor::Mostra(TMoeda valor, const QString &texto)
{
    const bool mudou = valor != FValor;
    FValor = valor;
    // setText does not emit textEdited, so the handler connected in the constructor does not run
    // again. The signal comes last so that listeners find the value and the text already updated.
    setText(texto);
    setCursorPosition(text().size());
    if (mudou)
        emit ValorAlterado();
}

// Only FEditavel blocks this setter; a read-only or disabled field can still be filled by the
// program.
void TkvValor::SetValue(TMoeda valor)
{
    if (!FEditavel)
        return;
    // keeps only the decimals the field has
    const std::int64_t passo = Potencia10(TMoeda::Casas - FCasas);
    valor = TMoeda::DeUnidades(ArredondaParaPar(valor.Unidades(), passo) * passo);
    MostraValor(valor);
}

void TkvValor::SetAsString(const QString &texto)
{
    MostraValor(LeDigitos(texto));
}

void TkvValor::Clear()
{
    // The empty text differs from a formatted zero, and ValorAlterado is emitted only if the value
    // was not zero already.
    Mostra(TMoeda(), QString());
}

void TkvValor::SetDecimals(int casas)
{
    FCasas = std::clamp(casas, 0, TMoeda::Casas);
    // Only the text is formatted again; FValor keeps its units, so no change is signalled.
    MostraValor(FValor);
}

void TkvValor::SetMaxLength(int tamanho)
{
    if (tamanho >= 19 || tamanho <= FCasas + 1)
        return;
    // With two decimals, 15 leaves 12 characters for the integer part, which would be
    // ".123.456.789"; 14 leaves 11, "123.456.789".
    if ((tamanho - FCasas - 1) % 4 == 0)
        --tamanho;
    FTamanhoMaximo = tamanho;
}

bool TkvValor::TudoSelecionado() const
{
    return !text().isEmpty() && selectedText().size() == text().size();
}

void TkvValor::mouseReleaseEvent(QMouseEvent *event)
{
    // the middle button pastes the X11 selection as Ctrl+V pastes the clipboard
    if (event->button() == Qt::MiddleButton) {
        if (QApplication::clipboard()->supportsSelection())
            Cola(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TkvValor::Cola(QClipboard::Mode modo)
{
    const QString colado = QApplication::clipboard()->text(modo);
    if (colado.isEmpty() || !FEditavel || isReadOnly())
        return;
    // The pasted text replaces the whole value, whatever the cursor or selection: with two
    // decimals, "1234" becomes 12,34.
    MostraValor(LeDigitos(colado));
}

void TkvValor::keyPressEvent(QKeyEvent *event)
{
    const int tecla = event->key();
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        Cola();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        if (PodeAlterar() && hasSelectedText()) {
            QApplication::clipboard()->setText(selectedText());
            QString resto = text();
            resto.remove(selectionStart(), selectedText().size());
            // What remains is read again as digits: cutting "34" out of 1.234,56 leaves "1.2,56",
            // which becomes 12,56.
            MostraValor(LeDigitos(resto));
        }
        return;
    }
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (!PodeAlterar())
            return;
        // The length is tested before the digit is added, so a text of exactly FTamanhoMaximo
        // characters can still take one more.
        if (text().size() > FTamanhoMaximo) {
            if (!TudoSelecionado())
                return;
            Mostra(TMoeda(), QString());
        }
        const QChar digito = QChar(u'0' + (tecla - Qt::Key_0));
        // A selection, even a partial one, makes the digit start a new number. Otherwise it is
        // appended: 12,34 and a 5 give "12,345", shown as 123,45.
        const QString novo = hasSelectedText() ? QString(digito) : text() + digito;
        // Without this test LeDigitos would return 0 for the longer text, and one extra key would
        // wipe the value.
        if (std::count_if(novo.cbegin(), novo.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })
            > MaximoDigitos())
            return;  // more than the value can hold
        MostraValor(LeDigitos(novo));
        return;
    }
    switch (tecla) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (PodeAlterar()) {
            if (tecla == Qt::Key_Delete && TudoSelecionado()) {
                Mostra(TMoeda(), QString());
            } else {
                // The last digit goes and the others move right: 123,45 becomes "123,4" and then
                // 12,34. A partial selection is ignored.
                QString t = text();
                t.chop(1);
                MostraValor(LeDigitos(t));
            }
        }
        return;
    case Qt::Key_Minus:
        if (PodeAlterar() && FValor > TMoeda() && FPermiteNegativo)
            MostraValor(-FValor);
        return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (PodeAlterar() && FValor < TMoeda())
            MostraValor(-FValor);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    // a character is swallowed; other keys go on to the window
    if (!event->text().isEmpty() && event->text().at(0).isPrint())
        return;
    event->ignore();
}

void TkvValor::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Waiting for the event loop lets a mouse press that gave the focus finish first, as it would
    // otherwise place the cursor and drop the selection. The focus may have moved on by then,
    // hence the test.
    QTimer::singleShot(0, this, [this] {
        if (!hasFocus())
            return;
        if (FAutoSelecao)
            selectAll();
        else
            setCursorPosition(text().size());
    });
}
