/*
 * Builds minimal declaration documents in memory and moves raw bytes to and from disk. A test
 * usually passes the result of Xml to Grava, and Le gives bytes back for comparison.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Small declaration files for the file-list and new-declaration tests: the
// header and the general data's rectification mark.
namespace DeclaracaoTeste {

// The state code and name stay fixed whatever uf is given. Values are inserted without escaping,
// so nome must already be valid XML text.
inline QByteArray Xml(int codMuni, const QString &nome, const QString &uf, int ano, int periodo,
                      const QString &versao = QStringLiteral("2.0.0.25"), const QString &retificadora = QStringLiteral("N"))
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orvak><Configuracao><Cod_Muni>%1</Cod_Muni>"
                          "<Nom_Muni>%2</Nom_Muni><Cod_UF>31</Cod_UF><Nom_UF>Estado</Nom_UF><Sig_UF>%3</Sig_UF>"
                          "<Num_Ano>%4</Num_Ano><Num_Peri>%5</Num_Peri><VersaoOrvak>%6</VersaoOrvak></Configuracao>"
                          "<Dados_Gerais><UF>31</UF><Municipio>%1</Municipio><Tipo_Declaracao>1</Tipo_Declaracao>"
                          "<Declaracao_Retificadora>%7</Declaracao_Retificadora></Dados_Gerais>"
                          "<Status_Leitura_Criticas/><Indicadores/></Orvak>\n")
        .arg(codMuni)
        .arg(nome, uf)
        .arg(ano)
        .arg(periodo)
        .arg(versao, retificadora)
        .toUtf8();
}

// True only when every byte was accepted; earlier contents are discarded.
inline bool Grava(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dados) == dados.size();
}

inline QByteArray Le(const QString &arquivo)
{
    // A missing file and an empty one both give an empty array.
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace DeclaracaoTeste
