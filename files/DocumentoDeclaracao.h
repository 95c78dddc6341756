#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

class TArvore;
class TDadosDeclaracao;
class TCentralDados;
class TClsControleLeituraCriticas;

// What a declaration file is written from and read into: the tree (with its
// settings and entity), the data objects of the entry frames, the staff-pay
// holder and the read marks. None is owned.
struct TFontesDeclaracao {
    TArvore *Arvore = nullptr;
    TDadosDeclaracao *Dados = nullptr;
    TCentralDados *CentralDados = nullptr;
    TClsControleLeituraCriticas *LeituraCriticas = nullptr;
};

// The running system as the header names it.
struct TSistemaOperacional {
    QString Nome = QStringLiteral("Desconhecido");
    int Plataforma = 0;
    int VersaoMaior = 0;
    int VersaoMenor = 0;
    QString ServicePack;
};

// What a save takes from outside the declaration: the clock and the system.
struct TAmbienteGravacao {
    std::function<QDate()> Hoje = [] { return QDate::currentDate(); };
    TSistemaOperacional Sistema;
};

// One element of a declaration file read whole: its name, its text (leaves
// only) and its children in document order.
struct TElementoXml {
    QString Nome;
    QString Texto;
    std::vector<TElementoXml> Filhos;

    // The first child of that name; null when there is none.
    const TElementoXml *Filho(QStringView nome) const;
    // The text of the first child of that name; empty when there is none.
    QString TextoFilho(QStringView nome) const;
};

// Reads a whole XML document into elements. False, with the reason in
// `erro`, for a document that is not well formed, holds no element, nests
// deeper than the declaration file ever does or is too large.
bool LeDocumentoXml(const QByteArray &dados, TElementoXml &raiz, QString &erro);

// A number text between the program's number form and the file's (","
// decimals, "." thousands); the same text when the two forms agree.
QString NumeroParaArquivo(const QString &texto);
QString NumeroDoArquivo(const QString &texto);

// A text as an XML document can carry it: the characters XML 1.0 does not
// allow (control characters other than tab, CR and LF, lone surrogates,
// U+FFFE and U+FFFF) are dropped.
QString TextoXml(const QString &texto);
