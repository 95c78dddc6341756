#pragma once

#include "common/Excecoes.h"
#include "common/Moeda.h"
#include "common/Tipos.h"
#include "files/ConfiguracaoProxy.h"
#include "files/ConfiguracaoTransmissao.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class EFalhaEnvio;

// A refusal by the collecting server: its text and its error code.
class EOrvakNetException : public EOrvakCodigo {
public:
    EOrvakNetException(QString Msg, int AErrCode) : EOrvakCodigo(std::move(Msg), AErrCode) {}
    int ErrCode() const noexcept { return Codigo(); }
};

// The four legal indicators, in percent.
struct TValorIndicadoresLegais {
    TMoeda Valor1_1;
    TMoeda Valor1_2;
    TMoeda Valor1_3;
    TMoeda Valor1_4;
};

// What the caller hands to the transmission: the open declaration's settings
// (not owned), the package with the checksum taken right after packing and
// the names of the two PDFs inside the declarations folder.
class TParametros {
public:
    TConfiguracaoDeclaracao *ConfiguracaoDeclaracao = nullptr;
    bool Retificadora = false;
    int NumeroReciboAnoAnterior = 0;
    TValorIndicadoresLegais ValorIndicadoresLegais;
    QString DemonstrativoFUNDEB;
    QString RREO_Anexo;
    QString ArquivoCML;
    TChecksum Checksum;
};

// What the user typed in the wizard.
struct TCredenciaisTransmissao {
    QString Usuario;
    QString Senha;
    QString Email;
};

// One part of a multipart form: a text field, or a file with its content type.
struct TParteFormulario {
    QString Nome;
    QByteArray Valor;
    QString Arquivo;
    QByteArray TipoConteudo;
    bool EhArquivo() const { return !Arquivo.isEmpty(); }
};

// The reply document of both requests.
struct TRespostaOrvakNet {
    QString Resultado;        // "status"/"result"; empty when missing
    QString Codigo;           // "status"/"error"/"message"/"code"
    QString Texto;            // "status"/"error"/"message"/"text"
    QString Protocolo;        // "body"/"row"/"protocolo"
    QString NumeroVersao;     // "body"/"num_vers"
};

// The declarations folder of a year: "Arquivos_" and the year, in the
// program's writable folder, with a trailing "/".
QString DiretorioArquivosUsuario(int Ano);

// The message shown for every failure to reach the server.
QString MensagemErroTransmissao();
// The general number text of a checksum sum: up to 15 significant digits,
// the program's decimal separator, exponent form ("1,23456789012346E15")
// from 10^15 on.
QString TextoChecksumOrvakNet(double Valor);
// An indicator in hundredths, halves rounded away from zero.
std::int64_t CentesimosIndicador(TMoeda Valor);
// An indicator rounded to two decimals (halves away from zero) in the
// shortest text with ".": 25.314 -> "25.31", 60 -> "60".
QString TextoIndicadorOrvakNet(TMoeda Valor);

// Reads a reply document; EErro when the body is not XML or has no "status".
TRespostaOrvakNet InterpretaRespostaOrvakNet(const QByteArray &Corpo);

// The two requests of a transmission.
class TOrvakNet {
public:
    TOrvakNet(const TConfiguracaoSistema &Configuracao, const TParametros &Parametros,
              TConfiguracaoTransmissao Conexao = TConfiguracaoTransmissao::Le());

    // The proxy the requests go through; none while its server is empty.
    TParametrosProxy Proxy;
    // Where the failures' log lines go; the program log when empty. A
    // caller on another thread collects them here and logs them itself.
    std::function<void(const QString &)> Registra;

    // Checks, before any request, that the package and both PDFs exist and
    // that the package is unchanged since it was packed. Raises EErro.
    void VerificaArquivos() const;
    // Step 1: the protocol number. Raises EOrvakNetException on a refusal
    // and EErro (with MensagemErroTransmissao) on any other failure.
    std::int64_t ObtemProtocolo(const TCredenciaisTransmissao &Credenciais);
    // Step 2: the package, the PDFs and the indicators.
    void EnviaArquivo(const TCredenciaisTransmissao &Credenciais, std::int64_t Protocolo);

    // Whether the requests go to the staging server (read at every request).
    bool Homologacao() const;
    const TServidorUpload &ServidorEmUso() const;

    // The forms of both steps, in their order.
    std::vector<TParteFormulario> FormularioProtocolo(const TCredenciaisTransmissao &Credenciais) const;
    std::vector<TParteFormulario> FormularioEnvio(const TCredenciaisTransmissao &Credenciais, std::int64_t Protocolo) const;

private:
    [[noreturn]] void Falha(const EFalhaEnvio &e) const;
    [[noreturn]] void Recusa(const TRespostaOrvakNet &r) const;
    void Log(const QString &linha) const;
    TRespostaOrvakNet Posta(const std::vector<TParteFormulario> &Formulario);
    QString ArquivoPDF(const QString &Nome) const;

    const TConfiguracaoSistema &FConfiguracao;
    const TParametros &FParametros;
    TConfiguracaoTransmissao FConexao;
};
