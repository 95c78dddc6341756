/*
 * Shows the about and contact boxes, which share one header of labels, and asks for whole numbers
 * within a range. The base constructor creates no layout: the about box builds its contents on the
 * first Prepara, the contact box in its own constructor. Later calls only refresh the version
 * texts before the box is shown.
 */
#include "app/Sobre.h"

#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Sistema.h"
#include "model/ui/frmDadosGerais.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

QString TextoVersaoTI(const QString &VersaoSistema)
{
    const QString versao =
        VersaoSistema.isEmpty() ? ObtemVersaoArquivo(QApplication::applicationFilePath(), false) : VersaoSistema;
    return QStringLiteral("Versão TI ") + versao + QStringLiteral(" - ")
           + ObtemDataExecutavel().date().toString(QStringLiteral("dd/MM/yyyy"));
}

TfrmSobre::TfrmSobre(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Sobre o Orvak"));
    setMinimumWidth(380);
}

// Creates the labels, so it must run once per box and before any code that writes to FVersao or
// FVersaoGestor.
void TfrmSobre::MontaCabecalho(QVBoxLayout *layout)
{
    FNome = new QLabel(QStringLiteral("Orvak"), this);
    QFont f = FNome->font();
    f.setBold(true);
    f.setPointSize(16);
    FNome->setFont(f);
    FNome->setAlignment(Qt::AlignRight);
    FMinisterio = new QLabel(QStringLiteral("Salvek"), this);
    FVersao = new QLabel(this);
    FVersaoGestor = new QLabel(this);
    // The settings entry wins; the built-in site is only the default.
    FSite = new QLabel(LeIniTexto(QStringLiteral("Sobre"), QStringLiteral("Site"), TfrmDadosGerais::SiteOrvak()), this);
    for (QLabel *l : {FNome, FMinisterio, FVersao, FVersaoGestor, FSite})
        layout->addWidget(l);
}

void TfrmSobre::Prepara(const QString &VersaoGestor, const QString &VersaoSistema)
{
    // FNome doubles as the "already built" mark. Without this test a second call would add another
    // layout and duplicate the widgets; a contact box, whose header exists from construction, also
    // skips this part.
    if (!FNome) {
        auto *layout = new QVBoxLayout(this);
        MontaCabecalho(layout);
        auto *creditos = new QPlainTextEdit(this);
        creditos->setReadOnly(true);
        creditos->setPlainText(LeIniTexto(QStringLiteral("Sobre"), QStringLiteral("Creditos"),
                                          QStringLiteral("Sistema de informações sobre orçamentos públicos em educação.")));
        creditos->setMaximumHeight(90);
        layout->addWidget(creditos);
        auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok, this);
        connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
        layout->addWidget(botoes);
    }
    FNome->setText(QStringLiteral("Orvak"));
    FVersao->setText(TextoVersaoTI(VersaoSistema));
    FVersaoGestor->setText(QStringLiteral("Versão Gestor ") + VersaoGestor);
}

void TfrmSobre::Execute(const QString &VersaoGestor, const QString &VersaoSistema)
{
    Prepara(VersaoGestor, VersaoSistema);
    exec();
}

TfrmInformacoesContato::TfrmInformacoesContato(QWidget *parent) : TfrmSobre(parent)
{
    // Possible only because the base constructor left the dialog without a layout; a widget can
    // hold just one.
    auto *layout = new QVBoxLayout(this);
    MontaCabecalho(layout);
    FContato = new QTextEdit(this);
    FContato->setReadOnly(true);
    layout->addWidget(FContato);
    resize(460, 380);
}

// Blocks until the box is closed, so the caller has to fill memContato beforehand. The last
// argument is not used.
void TfrmInformacoesContato::Execute(const QString &VersaoGestor, const QString &VersaoSistema, const QString &)
{
    FVersao->setText(TextoVersaoTI(VersaoSistema));
    FVersaoGestor->setText(QStringLiteral("Versão Gestor ") + VersaoGestor);
    exec();
}

bool InputBoxInteiro(int &Valor, const QString &Titulo, const QString &Prompt, int Padrao, int Minimo, int Maximo,
                     const std::function<bool(const QString &, const QString &, QString &)> &Perguntar)
{
    // Kept across rounds, so after an invalid answer the box reopens with the rejected text rather
    // than the default.
    QString resposta = QString::number(Padrao);
    // Shows the limits to the user: 1 and 6 add " (1..6)" to the prompt.
    const QString prompt = Prompt + QStringLiteral(" (%1..%2)").arg(Minimo).arg(Maximo);
    auto pergunta = [&](QString &r) {
        if (Perguntar)
            return Perguntar(Titulo, prompt, r);
        bool ok = false;
        const QString t = QInputDialog::getText(QApplication::activeWindow(), Titulo, prompt, QLineEdit::Normal, r, &ok);
        if (ok)
            r = t;
        return ok;
    };
    for (;;) {
        if (!pergunta(resposta)) {
            // The default is returned as given, without a check against the limits.
            Valor = Padrao;
            return false;
        }
        bool ok = false;
        const int v = resposta.trimmed().toInt(&ok);
        // Both limits are accepted. With 1..6, " 6 " passes after trimming, while "7", "3,5" and
        // empty text bring the message and another round.
        if (ok && v >= Minimo && v <= Maximo) {
            Valor = v;
            return true;
        }
        MostraMensagemInformacao(QStringLiteral("Valor inválido."));
    }
}
