/*
 * Asks for a search text and for the kind of search, by code (or CPF) or by name. The checked
 * button in FTipo is the only record of the kind, and AplicaMascara derives the input mask from
 * it. A caller should set the kind before the text, because the text is fitted to the mask in
 * force.
 */
#include "model/ui/frmLocalizaConta.h"

#include "model/ui/Vinculos.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// In a Qt input mask each 9 is a required digit and the punctuation is literal. Both masks hold
// eleven digits.
const QString TfrmLocalizaConta::MascaraCodigo = QStringLiteral("9.99.99.99.99.99");
const QString TfrmLocalizaConta::MascaraCPF = QStringLiteral("999.999.999-99");

TfrmLocalizaConta::TfrmLocalizaConta(bool cpf, QWidget *parent) : QDialog(parent), FCpf(cpf)
{
    setObjectName(QStringLiteral("frmLocalizaConta"));
    setWindowTitle(QStringLiteral("Procurar"));
    auto *v = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral("Pesquisar por"), this);
    grupo->setObjectName(QStringLiteral("rdgPesquisarPor"));
    auto *h = new QHBoxLayout(grupo);
    FTipo = new QButtonGroup(grupo);
    auto *codigo = new QRadioButton(QStringLiteral("&Código"), grupo);
    auto *nome = new QRadioButton(QStringLiteral("&Nome"), grupo);
    FTipo->addButton(codigo, 0);
    FTipo->addButton(nome, 1);
    codigo->setChecked(true);
    h->addWidget(codigo);
    h->addWidget(nome);
    v->addWidget(grupo);
    v->addWidget(new QLabel(QStringLiteral("Texto"), this));
    FTexto = new QLineEdit(this);
    FTexto->setObjectName(QStringLiteral("mseTexto"));
    FTexto->setMinimumWidth(260);
    v->addWidget(FTexto);
    auto *botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(botoes);
    // A click on a kind empties the text and sets its mask.
    connect(FTipo, &QButtonGroup::idClicked, this, [this] {
        // idClicked comes from the user's clicks and not from setChecked, so SetTipo does not
        // empty the text this way.
        FTexto->clear();
        AplicaMascara();
        FTexto->setFocus();
    });
    AplicaMascara();
    setFixedSize(sizeHint());
}

int TfrmLocalizaConta::Tipo() const
{
    // With no button checked checkedId is -1, which counts as 0.
    return FTipo->checkedId() == 1 ? 1 : 0;
}

void TfrmLocalizaConta::SetTipo(int tipo)
{
    // Read before the mask changes and put back after it, since changing the mask alters what the
    // field holds.
    const QString texto = Texto();
    FTipo->button(tipo == 1 ? 1 : 0)->setChecked(true);
    AplicaMascara();
    SetTexto(texto);
}

QString TfrmLocalizaConta::Texto() const
{
    return TextoSemLiterais(FTexto);
}

void TfrmLocalizaConta::SetTexto(const QString &texto)
{
    DefineTextoSemLiterais(FTexto, texto);
}

void TfrmLocalizaConta::AplicaMascara()
{
    // An empty mask allows free typing. In the other case the character after the semicolon is the
    // mask's blank, here a space.
    if (Tipo() == 1)
        FTexto->setInputMask(QString());
    else
        FTexto->setInputMask((FCpf ? MascaraCPF : MascaraCodigo) + QStringLiteral("; "));
}
