/*
 * Edits and formats a number whose real state is FValor; the text is a view of it that depends on
 * focus. On gaining focus the field shows TextoGeral; on losing it LeTexto parses what was typed,
 * and then FormataMascara writes the display form. Keys are filtered as they arrive, yet Value()
 * keeps the old number until focus leaves or SetValue is called. LeTexto also stores through
 * SetValue, so a typed number and one set by code notify in the same way.
 */
#include "common/ui/NumberEdit.h"

#include "common/Funcoes.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTimer>
#include <cmath>

namespace {
QChar Decimal()
{
    return FormatoNumerico().SeparadorDecimal;
}
}  // namespace

TNumberEdit::TNumberEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setText(FormataMascara(FValor, FMascara));
}

QString TNumberEdit::TextoGeral(double valor)
{
    QString t = QString::number(valor, 'g', 15);
    if (t.contains(u'e')) {
        // The plus goes first, together with its e: 1e+20 becomes 1E20, while 1e-05 is left for
        // the next line and becomes 1E-05.
        t.replace(QStringLiteral("e+"), QStringLiteral("E"));
        t.replace(u'e', u'E');
    }
    t.replace(u'.', Decimal());
    return t;
}

// Splits the mask's first section into prefix, digit pattern and suffix, then pads, trims and
// groups the rounded number. With "#,##0.00", 1234.5 needs at least one integer digit and two
// decimals, so it becomes 1234.50 and gets a thousand separator after the 1.
QString TNumberEdit::FormataMascara(double valor, const QString &mascara)
{
    if (mascara.isEmpty())
        return TextoGeral(valor);
    const QString secao = mascara.section(u';', 0, 0);
    int primeiro = -1, ultimo = -1;
    for (int i = 0; i < secao.size(); ++i)
        if (secao[i] == u'0' || secao[i] == u'#' || secao[i] == u'.' || secao[i] == u',') {
            if (primeiro < 0)
                primeiro = i;
            ultimo = i;
        }
    if (primeiro < 0)
        return secao;
    const QString prefixo = secao.left(primeiro), sufixo = secao.mid(ultimo + 1);
    const QString padrao = secao.mid(primeiro, ultimo - primeiro + 1);
    const int ponto = padrao.indexOf(u'.');
    const QString inteiro = ponto < 0 ? padrao : padrao.left(ponto);
    const QString decimal = ponto < 0 ? QString() : padrao.mid(ponto + 1);
    const bool milhares = inteiro.contains(u',');
    const int minimoInteiro = int(inteiro.count(u'0'));
    const int minimoDecimal = int(decimal.count(u'0'));
    const int maximoDecimal = minimoDecimal + int(decimal.count(u'#'));

    // rounded half away from zero to the decimals shown
    const double escala = std::pow(10.0, maximoDecimal);
    double arredondado = std::round(std::fabs(valor) * escala) / escala;
    QString t = QString::number(arredondado, 'f', maximoDecimal);
    QString parteInteira = t.section(u'.', 0, 0);
    QString parteDecimal = maximoDecimal > 0 ? t.section(u'.', 1, 1) : QString();
    while (parteDecimal.size() > minimoDecimal && parteDecimal.endsWith(u'0'))
        parteDecimal.chop(1);
    // Under "#.00" one half has no leading zero; under "#" alone zero leaves no digits at all.
    if (parteInteira == u"0" && minimoInteiro == 0)
        parteInteira.clear();
    while (parteInteira.size() < minimoInteiro)
        parteInteira.prepend(u'0');
    // Working from the right keeps the positions still to come valid: 1234567 is split at 4, then
    // at 1.
    if (milhares)
        for (int i = int(parteInteira.size()) - 3; i > 0; i -= 3)
            parteInteira.insert(i, FormatoNumerico().SeparadorMilhar);
    QString r = parteInteira;
    if (!parteDecimal.isEmpty())
        r += Decimal() + parteDecimal;
    // The sign is decided after rounding, so -0.004 under "0.00" shows no minus.
    const bool negativo = valor < 0 && arredondado != 0;
    return prefixo + (negativo ? QStringLiteral("-") : QString()) + r + sufixo;
}

void TNumberEdit::SetMask(const QString &mascara)
{
    FMascara = mascara;
    if (!hasFocus())
        setText(FormataMascara(FValor, FMascara));
}

void TNumberEdit::SetValue(double valor)
{
    // Compared before the assignment and emitted after the text is set, so a listener finds the
    // new value and text in place. Setting the same number again just rewrites the text.
    const bool mudou = valor != FValor;
    FValor = valor;
    setText(hasFocus() ? TextoGeral(FValor) : FormataMascara(FValor, FMascara));
    if (mudou)
        emit ValorAlterado();
}

// Keeps digits, decimal separators and a sign in first place, so thousand separators drop out:
// with a decimal comma, "1.234,56" is read as 1234.56. Text with nothing left counts as zero,
// while "1,2,3" fails to convert.
void TNumberEdit::LeTexto()
{
    const QString t = text();
    QString limpo;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if ((c == u'+' || c == u'-') && i == 0)
            limpo += c;
        else if ((c >= u'0' && c <= u'9') || c == Decimal())
            limpo += c;
    }
    if (limpo.isEmpty() || limpo == u"+" || limpo == u"-") {
        SetValue(0);
        return;
    }
    limpo.replace(Decimal(), u'.');
    bool ok = false;
    const double v = limpo.toDouble(&ok);
    // a text that does not read as a number keeps the previous value
    SetValue(ok ? v : FValor);
}

// Copy and cut take the whole text, not the selection. Pasted text replaces everything without
// passing the character filter, because LeTexto sorts it out when focus leaves.
void TNumberEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(text());
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly())
            setText(QApplication::clipboard()->text());
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        QApplication::clipboard()->setText(text());
        if (!isReadOnly())
            setText(QStringLiteral("0"));
        return;
    }
    QString texto = event->text();
    if (event->key() == Qt::Key_Period && (event->modifiers() & Qt::KeypadModifier))
        texto = Decimal();
    if (texto.isEmpty() || !texto.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = texto.at(0);
    // a typed character replaces the selection, so it lands where the selection starts
    const int posicao = hasSelectedText() ? selectionStart() : cursorPosition();
    const bool aceita = (c >= u'0' && c <= u'9')
                        || (c == Decimal() && (FMascara.isEmpty() || FMascara.contains(u'.')))
                        || ((c == u'-' || c == u'+') && posicao == 0);
    if (!aceita)
        return;
    if (c == Decimal()) {
        // one decimal separator: a second one is refused as it is typed
        const QString fora = hasSelectedText() ? text().remove(selectionStart(), selectedText().size()) : text();
        // The selection is left out of the search, so a separator may be typed over a selected
        // one.
        if (fora.contains(Decimal()))
            return;
    }
    if (texto != event->text()) {
        insert(texto);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TNumberEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    setText(TextoGeral(FValor));
    selectAll();
    // A mouse click places the cursor after this event and clears the selection, so it is made
    // again from the event loop, by which time focus may have moved on.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
}

void TNumberEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Must come before the mask is written, as the text is the sole record of what was typed.
    LeTexto();
    setText(FormataMascara(FValor, FMascara));
}
