#include "files/DocumentoDeclaracao.h"

#include <QXmlStreamReader>

namespace {

// The declaration file nests about a dozen levels; anything much deeper is
// not one.
constexpr int ProfundidadeMaxima = 64;
constexpr qsizetype TamanhoMaximo = qsizetype(256) * 1024 * 1024;

bool CaracterXml(char32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

const TElementoXml *TElementoXml::Filho(QStringView nome) const
{
    for (const TElementoXml &f : Filhos)
        if (f.Nome == nome)
            return &f;
    return nullptr;
}

QString TElementoXml::TextoFilho(QStringView nome) const
{
    const TElementoXml *f = Filho(nome);
    return f ? f->Texto : QString();
}

bool LeDocumentoXml(const QByteArray &dados, TElementoXml &raiz, QString &erro)
{
    raiz = TElementoXml();
    if (dados.size() > TamanhoMaximo) {
        erro = QStringLiteral("arquivo grande demais");
        return false;
    }
    QXmlStreamReader xml(dados);
    std::vector<TElementoXml *> pilha;
    bool temRaiz = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (pilha.empty()) {
                if (temRaiz) {
                    erro = QStringLiteral("mais de um elemento raiz");
                    return false;
                }
                temRaiz = true;
                raiz.Nome = xml.name().toString();
                pilha.push_back(&raiz);
                break;
            }
            if (int(pilha.size()) >= ProfundidadeMaxima) {
                erro = QStringLiteral("elementos aninhados em excesso");
                return false;
            }
            TElementoXml *pai = pilha.back();
            pai->Texto.clear();
            pai->Filhos.emplace_back();
            pai->Filhos.back().Nome = xml.name().toString();
            pilha.push_back(&pai->Filhos.back());
            break;
        }
        case QXmlStreamReader::EndElement:
            pilha.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Text between child elements is layout; only leaves keep theirs.
            if (!pilha.empty() && pilha.back()->Filhos.empty())
                pilha.back()->Texto += xml.text();
            break;
        default:
            break;
        }
    }
    if (xml.hasError()) {
        erro = QStringLiteral("linha %1, coluna %2: %3")
                   .arg(xml.lineNumber())
                   .arg(xml.columnNumber())
                   .arg(xml.errorString());
        return false;
    }
    if (!temRaiz) {
        erro = QStringLiteral("documento vazio");
        return false;
    }
    return true;
}

QString TextoXml(const QString &texto)
{
    auto valido = [&texto](qsizetype i, qsizetype &passo) {
        const char16_t c = texto[i].unicode();
        passo = 1;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < texto.size() && QChar::isLowSurrogate(texto[i + 1].unicode())) {
                passo = 2;
                return true;
            }
            return false;
        }
        if (QChar::isLowSurrogate(c))
            return false;
        return CaracterXml(c);
    };
    qsizetype passo = 1;
    qsizetype i = 0;
    while (i < texto.size() && valido(i, passo))
        i += passo;
    if (i == texto.size())
        return texto;
    QString r = texto.left(i);
    while (i < texto.size()) {
        if (valido(i, passo))
            r += QStringView(texto).mid(i, passo);
        i += passo;
    }
    return r;
}
