/*
 * Checks reading and editing of INI files byte for byte, so that a change touches one line and
 * leaves the rest, unknown lines and encoding included, as it was. TPerfilIni loads the file and
 * detects its encoding, DefineValor changes the loaded text and Grava writes it out; GravaIni and
 * LeIniTexto do the same work in one call. Tests write the raw bytes first, then compare what is
 * on disk afterwards.
 */
#include "common/Log.h"
#include "common/PerfilIni.h"
#include "support/ZipTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Le(const QString &arquivo) { return LeArquivoTeste(arquivo); }
void Grava(const QString &arquivo, const QByteArray &dados) { GravaArquivoTeste(arquivo, dados); }

class PerfilIni : public ::testing::Test {
protected:
    // The path lies in a folder made for each test, and the file does not exist until the test
    // writes it.
    QString Arquivo() const { return FDir.filePath(QStringLiteral("Orvak.ini")); }
    QTemporaryDir FDir;
};

}  // namespace

TEST_F(PerfilIni, NomesSemCaixaEValoresComoEstao)
{
    // Holds the awkward forms together: a space after a value, which is trimmed, quotes that
    // protect inner spaces, a commented key, a line without "=" and a repeated section.
    Grava(Arquivo(), "; configuração\r\n[criptografia]\r\nprefixochave = Tq\\7pZr \r\n"
                     "[Proxy]\r\nProxyUsername=joao,silva\r\nSenha=a;b#c\\n\r\nAspas=\"  dentro  \"\r\n"
                     "Simples='x'\r\nVazia=\r\n;Comentada=1\r\nlinha sem igual\r\n"
                     "[proxy]\r\nSegunda=nunca lida\r\n");
    // The optional tells a key with an empty value, like Vazia, from one that is not there.
    struct Caso { const char *secao, *chave; std::optional<QString> valor; };
    const Caso casos[] = {
        {"Criptografia", "PrefixoChave", u"Tq\\7pZr"_qs},
        {"CRIPTOGRAFIA", "PREFIXOCHAVE", u"Tq\\7pZr"_qs},
        {"Proxy", "ProxyUsername", u"joao,silva"_qs},
        {"Proxy", "Senha", u"a;b#c\\n"_qs},
        {"Proxy", "Aspas", u"  dentro  "_qs},
        {"Proxy", "Simples", u"x"_qs},
        {"Proxy", "Vazia", u""_qs},
        {"Proxy", "Comentada", std::nullopt},
        {"Proxy", ";Comentada", std::nullopt},
        {"Proxy", "linha sem igual", std::nullopt},
        {"Proxy", "Segunda", std::nullopt},  // the first section of a name is the one read
        {"Ausente", "Chave", std::nullopt},
    };
    const TPerfilIni ini(Arquivo());
    for (const auto &c : casos)
        EXPECT_EQ(ini.Valor(QString::fromUtf8(c.secao), QString::fromUtf8(c.chave)), c.valor) << c.secao << "/" << c.chave;
    EXPECT_EQ(LeIniTexto(u"criptografia"_qs, u"PrefixoChave"_qs, QString(), Arquivo()), "Tq\\7pZr");
    // The default is returned just because the key is missing.
    EXPECT_EQ(LeIniTexto(u"Proxy"_qs, u"Ausente"_qs, u"padrão"_qs, Arquivo()), "padrão");
}

TEST_F(PerfilIni, GravacaoMudaSoALinhaDaChave)
{
    const QByteArray antes = "; configuração\r\n[TelaAbertura]\r\nOrdem0 = 1\r\nlinha desconhecida\r\n\r\n"
                             "[Outra]\r\nX=1\r\n";
    struct Caso { const char *secao, *chave, *valor; QByteArray depois; };
    // In the first case the value is replaced from "=" on, so "Ordem0 = 1" becomes "Ordem0 =2" and
    // the space after the sign goes.
    const Caso casos[] = {
        // The key's line keeps its spelling up to "=".
        {"telaabertura", "ORDEM0", "2", "; configuração\r\n[TelaAbertura]\r\nOrdem0 =2\r\nlinha desconhecida\r\n\r\n"
                                        "[Outra]\r\nX=1\r\n"},
        // A new key follows the section's last line, before the blank line.
        {"TelaAbertura", "Ordem1", "5", "; configuração\r\n[TelaAbertura]\r\nOrdem0 = 1\r\nlinha desconhecida\r\n"
                                        "Ordem1=5\r\n\r\n[Outra]\r\nX=1\r\n"},
        {"Outra", "Y", "a\\b", "; configuração\r\n[TelaAbertura]\r\nOrdem0 = 1\r\nlinha desconhecida\r\n\r\n"
                               "[Outra]\r\nX=1\r\nY=a\\b\r\n"},
        // A new section goes at the end.
        {"Nova", "Z", "", "; configuração\r\n[TelaAbertura]\r\nOrdem0 = 1\r\nlinha desconhecida\r\n\r\n"
                          "[Outra]\r\nX=1\r\n[Nova]\r\nZ=\r\n"},
    };
    for (const auto &c : casos) {
        QByteArray cp = antes;
        // The source literals are UTF-8. These bytes are not valid UTF-8, so the file must be
        // taken for the code page and its comment line kept byte for byte.
        cp.replace("configuração", "configura\xE7\xE3o");  // written in Windows-1252
        Grava(Arquivo(), cp);
        ASSERT_TRUE(GravaIni(QString::fromUtf8(c.secao), QString::fromUtf8(c.chave), QString::fromUtf8(c.valor), Arquivo()));
        QByteArray esperado = c.depois;
        esperado.replace("configuração", "configura\xE7\xE3o");
        EXPECT_EQ(Le(Arquivo()), esperado) << c.chave;
        // The default "?" shows that the empty value of Z is read from the file and not taken for
        // a missing key.
        EXPECT_EQ(LeIniTexto(QString::fromUtf8(c.secao), QString::fromUtf8(c.chave), u"?"_qs, Arquivo()),
                  QString::fromUtf8(c.valor));
    }
}

TEST_F(PerfilIni, CodificacaoDoArquivoMantida)
{
    struct Caso { QByteArray antes; TPerfilIni::TCodificacao codificacao; const char *valor; QByteArray depois; };
    // New lines follow the file's own line ends, and a last line without one stays so. The UTF-16
    // texts need explicit lengths because their zero bytes would end a C string: 12 bytes plus ten
    // characters of two bytes make 32. In the Polish name d is written \x64, since a plain d after
    // \xB3 would be read as part of that escape.
    const Caso casos[] = {
        {"[Dados]\nNome=Jos\xE9\n", TPerfilIni::TCodificacao::Cp1252, "São", "[Dados]\nNome=Jos\xE9\nCidade=S\xE3o\n"},
        {"[Dados]\nNome=Jos\xC3\xA9\n", TPerfilIni::TCodificacao::Utf8, "São", "[Dados]\nNome=Jos\xC3\xA9\nCidade=S\xC3\xA3o\n"},
        {"\xEF\xBB\xBF[Dados]\r\nNome=Jose", TPerfilIni::TCodificacao::Utf8Bom, "São",
         "\xEF\xBB\xBF[Dados]\r\nNome=Jose\r\nCidade=S\xC3\xA3o"},
        {QByteArray("\xFF\xFE[\0D\0]\0\r\0\n\0", 12), TPerfilIni::TCodificacao::Utf16Le, "é",
         QByteArray("\xFF\xFE[\0D\0]\0\r\0\n\0C\0i\0d\0a\0d\0e\0=\0\xE9\0\r\0\n\0", 32)},
        // A character the code page lacks: the whole file moves to UTF-8, accents intact.
        {"[Dados]\r\nNome=Jos\xE9\r\n", TPerfilIni::TCodificacao::Cp1252, "Łódź",
         "[Dados]\r\nNome=Jos\xC3\xA9\r\nCidade=\xC5\x81\xC3\xB3\x64\xC5\xBA\r\n"},
        // The bytes the code page leaves undefined stay as they were.
        {"[Dados]\r\nX=\x81\x9D\r\n", TPerfilIni::TCodificacao::Cp1252, "€", "[Dados]\r\nX=\x81\x9D\r\nCidade=\x80\r\n"},
    };
    for (const auto &c : casos) {
        Grava(Arquivo(), c.antes);
        TPerfilIni ini(Arquivo());
        // Checked before the new value, which may force another encoding.
        EXPECT_EQ(ini.Codificacao(), c.codificacao);
        // The UTF-16 sample names its section with a single letter.
        const QString s = c.codificacao == TPerfilIni::TCodificacao::Utf16Le ? u"D"_qs : u"Dados"_qs;
        ASSERT_TRUE(ini.DefineValor(s, u"Cidade"_qs, QString::fromUtf8(c.valor)));
        ASSERT_TRUE(ini.Grava());
        EXPECT_EQ(Le(Arquivo()), c.depois) << c.valor;
        // A fresh object reads the file again, so the value is proved to be on disk and not just
        // in memory.
        EXPECT_EQ(TPerfilIni(Arquivo()).Valor(s, u"Cidade"_qs), QString::fromUtf8(c.valor));
    }
    // Windows-1252 accents read as such.
    Grava(Arquivo(), "[Dados]\r\nNome=Jos\xE9 Ara\xFAjo\r\n");
    EXPECT_EQ(LeIniTexto(u"Dados"_qs, u"Nome"_qs, QString(), Arquivo()), "José Araújo");
}

TEST_F(PerfilIni, RecusasDeixamOArquivo)
{
    // A file that cannot be read is never replaced.
    ASSERT_TRUE(QDir().mkpath(Arquivo()));
    // A folder stands where the file should be: the path exists but cannot be read, which must not
    // be mistaken for a new, empty file.
    EXPECT_FALSE(TPerfilIni(Arquivo()).Lido());
    EXPECT_FALSE(GravaIni(u"A"_qs, u"B"_qs, u"1"_qs, Arquivo()));
    // The path has to be free again before a file can be written there.
    ASSERT_TRUE(QDir().rmdir(Arquivo()));

    Grava(Arquivo(), "[A]\r\nB=1\r\n");
    TPerfilIni ini(Arquivo());
    // Each refused text would change the file's structure: a line break would add the key C, "="
    // would end the key early, "]" would close the section name, and an empty key could not be
    // found again.
    EXPECT_FALSE(ini.DefineValor(u"A"_qs, u"B"_qs, u"dois\r\nC=3"_qs));
    EXPECT_FALSE(ini.DefineValor(u"A"_qs, u"B=C"_qs, u"1"_qs));
    EXPECT_FALSE(ini.DefineValor(u"A]"_qs, u"B"_qs, u"1"_qs));
    EXPECT_FALSE(ini.DefineValor(u"A"_qs, u""_qs, u"1"_qs));
    EXPECT_EQ(Le(Arquivo()), "[A]\r\nB=1\r\n");

    // A new file: Windows line ends.
    QFile::remove(Arquivo());
    // A missing file is created, unlike the unreadable one above, and true is stored as 1.
    ASSERT_TRUE(GravaIni(u"TelaAbertura"_qs, u"Ordem0"_qs, true, Arquivo()));
    EXPECT_EQ(Le(Arquivo()), "[TelaAbertura]\r\nOrdem0=1\r\n");
}
