#pragma once

#include "common/Tipos.h"
#include "files/DocumentoDeclaracao.h"

#include <QString>

class IReferenciaEntes;
struct TDeclaracaoLida;

// Writes and reads the declaration file of the open declaration: the save,
// the header check, the open, the open of the previous bimester into a new
// declaration and the merge of chosen parts of another declaration. Every
// read parses and checks the whole file first and changes the declaration
// only when all of it is good.
class TControleArquivoDeclaracao {
public:
    static const QString MensagemArquivoInvalido;

    TControleArquivoDeclaracao(const TConfiguracaoSistema &ConfiguracaoSistema, const TFontesDeclaracao &Fontes);
    ~TControleArquivoDeclaracao();
    TControleArquivoDeclaracao(const TControleArquivoDeclaracao &) = delete;
    TControleArquivoDeclaracao &operator=(const TControleArquivoDeclaracao &) = delete;

    // The clock and system named in the header (tests inject them).
    TAmbienteGravacao Ambiente;
    // State and municipality names of the reference data (not owned); without
    // them the codes are taken as the file gives them.
    const IReferenciaEntes *Referencia = nullptr;

    // Writes the whole file beside the old one and puts it in its place, so a
    // failure leaves the last good file; raises EErro then and changes
    // nothing. On success the settings keep the file name and its checksum and
    // the declaration is no longer marked changed.
    void SalvaArquivo(const QString &Arquivo, const TValorIndicadores &ValorIndicadores);

    // Checks the file's header against the running configuration (year,
    // period and version, unless PeriodoAnterior) and, when it passes, fills
    // the settings' entity and flags. False, changing nothing, for a file that
    // cannot be read or does not pass.
    bool ArquivoValido(const QString &Arquivo, TConfiguracaoDeclaracao &ConfiguracaoDeclaracao, bool PeriodoAnterior);
    // The reason the last ArquivoValido, AbreArquivo or IncorporarDados refused the file.
    const QString &UltimoErro() const { return FUltimoErro; }

    // Reads the whole file into the declaration (the previous bimester's
    // staff pay when the tree's ArquivoAnterior flag is set). Raises EErro
    // with MensagemArquivoInvalido, changing nothing, for a file it refuses.
    bool AbreArquivo(const QString &Arquivo);
    // Merges the chosen parts of another declaration file; the same refusal.
    void IncorporarDados(const QString &Arquivo, const TTipoPastas &SelecaoPastas);

    const TChecksum &Checksum() const { return FChecksum; }
    const TValorIndicadores &ValorIndicadores() const { return FValorIndicadores; }

private:
    // Parses and checks the file; raises EErro with the message and logs the reason.
    void Le(const QString &Arquivo, TDeclaracaoLida &Lida, QByteArray &Dados);
    void Aplica(const QString &Arquivo, const TDeclaracaoLida &Lida, TTipoPastas Selecao, bool Incorporacao);
    [[noreturn]] void Recusa(const QString &Arquivo, const QString &Motivo);

    // Parses a file, reusing the last parse when its bytes are the same (the
    // header check and the open read one file in turn).
    bool LeDocumento(const QString &Arquivo, QByteArray &Dados, const TElementoXml *&Raiz, QString &Erro);

    const TConfiguracaoSistema &FConfiguracao;
    QByteArray FDadosAnalisados;
    TElementoXml FRaizAnalisada;
    TFontesDeclaracao F;
    TChecksum FChecksum;
    TValorIndicadores FValorIndicadores;
    QString FUltimoErro;
};
