#include "files/AtualizacaoMetadados.h"

#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Sistema.h"
#include "common/Tipos.h"
#include "files/DownloadFtp.h"
#include "files/VersaoMetadados.h"
#include "package/ZipUtils.h"
#include "store/Metadados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace {

QString PastaAtual(const QString &DirBase, int Ano) { return QDir(DirBase).filePath(NomePastaMetadados(Ano)); }

// Whether the entry name stays inside the folder it is extracted to.
bool EntradaSegura(const QString &nome)
{
    if (nome.isEmpty() || nome.startsWith(u'/') || nome.contains(u'\\') || nome.contains(u':'))
        return false;
    for (const QString &parte : nome.split(u'/'))
        if (parte == QLatin1String(".."))
            return false;
    return true;
}

void VerificaEntradas(const QString &ArquivoZip)
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(ArquivoZip).constData(), ZIP_RDONLY, &erro);
    if (!z)
        throw EErro(QStringLiteral("O arquivo baixado não é um arquivo compactado válido."));
    const zip_int64_t n = zip_get_num_entries(z, 0);
    QString recusada;
    for (zip_int64_t i = 0; i < n && recusada.isEmpty(); ++i) {
        const char *nome = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString texto = nome ? QString::fromUtf8(nome) : QString();
        if (!EntradaSegura(texto))
            recusada = texto.isEmpty() ? QStringLiteral("(sem nome)") : texto;
    }
    zip_discard(z);
    if (n <= 0)
        throw EErro(QStringLiteral("O arquivo baixado não contém os dados do Orvak."));
    if (!recusada.isEmpty())
        throw EErro(QStringLiteral("O arquivo baixado foi recusado: a entrada \"%1\" seria gravada fora da pasta "
                                   "dos dados do Orvak.")
                        .arg(recusada));
}

}  // namespace

QString PastaMetadadosNova(const QString &DirBase, int Ano) { return PastaAtual(DirBase, Ano) + QStringLiteral(".nova"); }
QString PastaMetadadosAntiga(const QString &DirBase, int Ano) { return PastaAtual(DirBase, Ano) + QStringLiteral(".old"); }

void InstalaArquivoMetadados(const QString &ArquivoZip, const QString &DirBase, int Ano, int Periodo,
                             const QString &Tipo)
{
    VerificaEntradas(ArquivoZip);
    const QString atual = PastaAtual(DirBase, Ano);
    const QString nova = PastaMetadadosNova(DirBase, Ano);
    const QString antiga = PastaMetadadosAntiga(DirBase, Ano);
    ApagaDiretorio(nova, false);
    if (QFileInfo::exists(nova))
        throw EErro(QStringLiteral("Não foi possível apagar a pasta %1.").arg(QDir::toNativeSeparators(nova)));
    try {
        DescompactaArquivo(ArquivoZip, nova);
        TDiretorioTemporario saida;
        ExigeDiretorioTemporario(saida);
        TControleMetadados controle(nova + u'/', {}, saida.Caminho(), true);
        controle.Testa(Ano, Periodo, Tipo);
    } catch (const EOrvak &e) {
        ApagaDiretorio(nova, false);
        RegistraLog(QStringLiteral("Os dados do Orvak baixados foram recusados: %1").arg(e.Mensagem()));
        throw EErro(QStringLiteral("Os dados baixados não passaram no teste e não foram instalados: %1").arg(e.Mensagem()));
    }
    // The previous store is kept until the next successful start.
    ApagaDiretorio(antiga, false);
    const bool tinhaAtual = QFileInfo::exists(atual);
    if (tinhaAtual && (QFileInfo::exists(antiga) || !QDir().rename(atual, antiga))) {
        ApagaDiretorio(nova, false);
        throw EErro(QStringLiteral("Não foi possível substituir a pasta %1.").arg(QDir::toNativeSeparators(atual)));
    }
    if (!QDir().rename(nova, atual)) {
        if (tinhaAtual)
            QDir().rename(antiga, atual);
        ApagaDiretorio(nova, false);
        throw EErro(QStringLiteral("Não foi possível substituir a pasta %1.").arg(QDir::toNativeSeparators(atual)));
    }
    RegistraLog(QStringLiteral("Dados do Orvak atualizados em %1.").arg(QDir::toNativeSeparators(atual)));
}

void RecuperaAtualizacaoMetadados(const QString &DirBase, int Ano)
{
    const QString atual = PastaAtual(DirBase, Ano);
    const QString antiga = PastaMetadadosAntiga(DirBase, Ano);
    if (!QFileInfo::exists(atual) && QFileInfo::exists(antiga) && QDir().rename(antiga, atual))
        RegistraLog(QStringLiteral("A atualização dos dados do Orvak foi interrompida; os dados anteriores foram "
                                   "restaurados."));
    ApagaDiretorio(PastaMetadadosNova(DirBase, Ano), false);
}

void ConcluiAtualizacaoMetadados(const QString &DirBase, int Ano)
{
    ApagaDiretorio(PastaMetadadosAntiga(DirBase, Ano), false);
}

QString MensagemFalhaDownloadMetadados(int Codigo, const QString &Mensagem)
{
    switch (Codigo) {
    case EConexaoDownload::CodigoConexaoPerdida:
        return QStringLiteral("Conexão perdida com servidor, verifique sua conexão com a internet.\n") + Mensagem;
    case EConexaoDownload::CodigoSemConexao:
        return QStringLiteral("Não foi possível conectar ao servidor, verifique sua conexão com a internet.\n") + Mensagem;
    default:
        return QStringLiteral("Ocorreu o seguinte erro durante o processamento: \n") + Mensagem
            + QStringLiteral("\nCódigo erro(LastError): ") + QString::number(Codigo);
    }
}

TAtualizacaoMetadados::TAtualizacaoMetadados(const TConfiguracaoSistema &Configuracao, QString DirBase,
                                             TConfiguracaoAtualizacao Conexao)
    : FConfiguracao(Configuracao), FDirBase(std::move(DirBase)), FConexao(std::move(Conexao))
{
}

QString TAtualizacaoMetadados::NomePacote() const
{
    return NomePastaMetadados(FConfiguracao.AnoPeriodo->Ano()) + QStringLiteral(".zip");
}

bool TAtualizacaoMetadados::Executa(TDadosEnteFederado *Dados)
{
    VerificaVersaoMetadados(false, FConfiguracao, Dados, FConexao, Proxy);
    if (MostraConfirmacao(QStringLiteral("Antes de efetuar a atualização dos dados do Orvak, recomendamos que "
                                             "seja feita a cópia de segurança. Deseja Continuar?"),
                          TBotao::mbSim | TBotao::mbNao, TResultadoModal::mrNao)
        != TResultadoModal::mrSim)
        return false;
    if (Estado)
        Estado(QStringLiteral("Baixando arquivo..."));
    const int ano = FConfiguracao.AnoPeriodo->Ano();
    const QString pasta = FConexao.PastaMetadados.arg(ano);
    TClienteFtp ftp(FConexao);
    try {
        const QStringList nomes = ftp.Lista(pasta);
        if (!nomes.contains(NomePacote(), Qt::CaseSensitive)) {
            if (Estado)
                Estado(QString());
            MostraMensagem(QStringLiteral("Não foi possível atualizar os dados do Orvak, por favor, tente mais "
                                          "tarde.\nSe o erro persistir entre em contato com a equipe Orvak por meio "
                                          "do fale conosco, disponível no portal do Brux."),
                           TTipoDialogo::mtAviso);
            return false;
        }
        TDiretorioTemporario tmp;
        ExigeDiretorioTemporario(tmp);
        const QString arquivo = tmp.Caminho() + NomePacote();
        ftp.Progresso = Progresso;
        ftp.Baixa(pasta, NomePacote(), arquivo);
        if (Estado)
            Estado(QStringLiteral("Instalando os dados do Orvak..."));
        InstalaArquivoMetadados(arquivo, FDirBase, ano, FConfiguracao.AnoPeriodo->Periodo(), FConfiguracao.Declaracao);
    } catch (const EConexaoDownload &e) {
        RegistraLog(QStringLiteral("Falha no download dos dados do Orvak (código %1): %2").arg(e.Codigo()).arg(e.Mensagem()));
        throw EErro(MensagemFalhaDownloadMetadados(e.Codigo(), e.Mensagem()));
    } catch (const EOrvak &e) {
        throw EErro(QStringLiteral("Ocorreu o seguinte erro durante o processamento: ") + e.Mensagem());
    }
    if (Estado)
        Estado(QString());
    MostraMensagemInformacao(QStringLiteral("Download concluido. O programa será fechado.\nAguarde..."));
    return true;
}
