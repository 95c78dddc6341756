#include "store/Metadados.h"

#include "common/Excecoes.h"
#include "package/ExtracaoArquivo.h"
#include "common/Log.h"
#include "common/Sistema.h"
#include "table/TabelaDados.h"
#include "common/Tipos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

const QString TControleMetadados::ArquivoIndice = QStringLiteral("Metadados.cml");
const QString TControleMetadados::ArquivoParametro = QStringLiteral("Parametro.cml");
const QString TControleMetadados::ArquivoMatriculas = QStringLiteral("Matricula_Nivel.cml");

namespace {

const QString Reinstale = QStringLiteral("Para resolver esse problema, reinstale o sistema Orvak.");

[[noreturn]] void NaoEncontrado(const QString &arquivo)
{
    throw EErro(QStringLiteral("O arquivo %1 não foi encontrado.").arg(arquivo) + u' ' + Reinstale);
}

[[noreturn]] void CopiaFalhou(const QString &origem, const QString &dirSaida, int codigo)
{
    throw EErro(QStringLiteral("Não foi possível copiar o arquivo %1 para %2. Por favor, informe esse erro à equipe "
                               "de suporte do Orvak. Código do erro retornado pelo sistema operacional: %3")
                    .arg(origem, dirSaida)
                    .arg(codigo));
}

void Log(const QString &prefixo, const QString &linha, const QString &arquivoLog, bool silent)
{
    if (!arquivoLog.isEmpty())
        RegistraLogArquivo(prefixo + linha, arquivoLog, silent);
}

QString ComBarra(const QString &dir)
{
    if (dir.isEmpty() || dir.endsWith(u'/'))
        return dir;
    return dir + u'/';
}

// The store was made on a file system that ignores case: a package asked
// for in other letters is the file of that name in any case.
QString NomeNaPasta(const QString &dir, const QString &nome)
{
    if (QFileInfo::exists(dir + nome))
        return nome;
    const QStringList nomes = QDir(dir).entryList(QDir::Files);
    for (const QString &n : nomes)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return n;
    return nome;
}

// Deletes the file when the guard goes.
struct TApagaArquivo {
    QString Arquivo;
    ~TApagaArquivo()
    {
        if (!Arquivo.isEmpty())
            QFile::remove(Arquivo);
    }
};

}  // namespace

QString NomePastaMetadados(int Ano) { return QStringLiteral("Metadados_Mun_%1").arg(Ano); }

TControleMetadados::TControleMetadados(const QString &DirMetadados, const QString &ArquivoLog,
                                       const QString &DiretorioTemporario, bool Silent)
{
    const QString p = QStringLiteral("Criação Metadados - ");
    FDirMetadados = ComBarra(DirMetadados);
    Log(p, QStringLiteral("Diretório"), ArquivoLog, Silent);
    FDirSaida = DiretorioTemporario.isEmpty() ? CriaDiretorioTemporario() : ComBarra(DiretorioTemporario);
    Log(p, QStringLiteral("Diretório = ") + FDirSaida, ArquivoLog, Silent);
    Log(p, QStringLiteral("Criando o ClientDataSet"), ArquivoLog, Silent);
    FcdsMetadados = std::make_unique<TTabela>(QStringLiteral("cdsMetadados"));
    Log(p, QStringLiteral("Configurando o arquivo = ") + ArquivoIndice, ArquivoLog, Silent);
    try {
        FcdsMetadados->SetFileName(ObtemArquivoXML(ArquivoIndice, ArquivoLog, Silent));
        Log(p, QStringLiteral("Abrindo o ClientDataSet"), ArquivoLog, Silent);
        FcdsMetadados->Open();
    } catch (...) {
        ApagaDiretorio(FDirSaida, false);
        throw;
    }
    Log(p, QStringLiteral("ClientDataSet aberto"), ArquivoLog, Silent);
}

TControleMetadados::~TControleMetadados()
{
    FcdsMetadados->Close();
    FcdsMetadados.reset();
    ApagaDiretorio(FDirSaida, false);
}

void TControleMetadados::RecarregaIndice()
{
    FcdsMetadados->Close();
    FcdsMetadados->SetFileName(ObtemArquivoXML(ArquivoIndice));
    FcdsMetadados->Open();
}

void TControleMetadados::SetDirMetadados(const QString &dir) { FDirMetadados = ComBarra(dir); }

void TControleMetadados::TestaChecksumArquivo(const QString &Arquivo, const QString &ArquivoLog, bool Silent,
                                              double X, double Y)
{
    const QString p = QStringLiteral("Testar arquivo - ");
    Log(p, QStringLiteral("Testando o arquivo = ") + Arquivo, ArquivoLog, Silent);
    if (!QFileInfo(Arquivo).isFile()) {
        Log(p, QStringLiteral("O arquivo não existe"), ArquivoLog, Silent);
        NaoEncontrado(Arquivo);
    }
    Log(p, QStringLiteral("CheckSum do arquivo "), ArquivoLog, Silent);
    const TChecksum c = CalculaChecksum(Arquivo);
    Log(p, QStringLiteral("CheckSum realizado com sucesso."), ArquivoLog, Silent);
    if (c.X == X && c.Y == Y)
        return;
    Log(p, QStringLiteral("CheckSum inválido: ") + Arquivo, ArquivoLog, Silent);
    // The enrolment table may be replaced by the user.
    if (QFileInfo(Arquivo).fileName() == ArquivoMatriculas)
        return;
    const QStringList linhas = {
        QStringLiteral("O arquivo %1 é inválido ou está corrompido.").arg(Arquivo),
        Reinstale,
        QString(),
        QStringLiteral("1º Faça uma cópia de segurança em outro local diferente do local atualmente instalado;"),
        QStringLiteral("2º Remova o sistema e apague todas as pastas e arquivos contido no local de instalação, e;"),
        QStringLiteral("3º Instale a nova versão e recupere a cópia de segurança."),
    };
    throw EErro(linhas.join(u'\n'));
}

void TControleMetadados::Testa(int Ano, int Periodo, const QString &Tipo)
{
    TTabela &idx = *FcdsMetadados;
    idx.SetFiltered(false);
    for (idx.First(); !idx.Eof(); idx.Next())
        TestaChecksumArquivo(FDirMetadados + idx.FieldByName(QStringLiteral("ARQUIVO")).AsString(), {}, true,
                             idx.FieldByName(QStringLiteral("CHECKSUM_X")).AsFloat(),
                             idx.FieldByName(QStringLiteral("CHECKSUM_Y")).AsFloat());

    TTabela parametro(QStringLiteral("cdsParametro"));
    parametro.SetFileName(ObtemArquivoXML(ArquivoParametro));
    parametro.Open();
    parametro.First();
    const bool anoDifere = parametro.FieldByName(QStringLiteral("NUM_ANO")).AsInteger() != Ano;
    const bool periodoDifere = parametro.FieldByName(QStringLiteral("NUM_PERI")).AsInteger() != Periodo;
    const bool tipoDifere = parametro.FieldByName(QStringLiteral("IDN_TIPO")).AsString() != Tipo;
    if (anoDifere && periodoDifere && tipoDifere)
        throw EErro(QStringLiteral("Não foram encontrados arquivos de metadados válidos para esta versão do Orvak. ")
                    + Reinstale);
    FVersao = parametro.FieldByName(QStringLiteral("NUM_VERS_META")).AsString();
    FAno = Ano;
    parametro.Close();
}

QString TControleMetadados::ObtemArquivoXML(const QString &ArquivoCML, const QString &ArquivoLog, bool Silent)
{
    const QString p = QStringLiteral("Obtem arquivo XML - ");
    QString extraido;
    Log(p, QStringLiteral("Extrai o arquivo"), ArquivoLog, Silent);
    ExtraiArquivo(ArquivoCML, extraido, true, ArquivoLog, Silent);
    Log(p, QStringLiteral("Extraído o arquivo"), ArquivoLog, Silent);
    return extraido;
}

void TControleMetadados::ExtraiArquivo(const QString &ArquivoPacote, QString &ArquivoExtraido, bool TestarArquivo,
                                       const QString &ArquivoLog, bool Silent)
{
    const QString p = QStringLiteral("Extrai arquivo - ");
    auto log = [&](const QString &l) { Log(p, l, ArquivoLog, Silent); };

    // 1. The package must be in the store.
    log(QStringLiteral("Verificando se o pacote existe - Diretório = ") + FDirMetadados + QStringLiteral(" Pacote = ")
        + ArquivoPacote);
    const QString origem = FDirMetadados + NomeNaPasta(FDirMetadados, ArquivoPacote);
    if (!QFileInfo(origem).isFile()) {
        log(QStringLiteral("O arquivo não existe"));
        NaoEncontrado(FDirMetadados + ArquivoPacote);
    }
    log(QStringLiteral("O arquivo existe"));

    // 2. Every package but the index must be listed, and is tested on request.
    if (ArquivoPacote != ArquivoIndice) {
        log(QStringLiteral("O arquivo é diferente do metados"));
        TTabela &idx = *FcdsMetadados;
        if (!idx.Locate(QStringLiteral("ARQUIVO"), ArquivoPacote, TOpcaoLocaliza::IgnoraCaixa)) {
            log(QStringLiteral("Não foi encontrado o pacote no metadados = ") + ArquivoPacote);
            throw EErro(QStringLiteral("O arquivo %1 não é um arquivo de metadados.").arg(ArquivoPacote));
        }
        if (TestarArquivo) {
            log(QStringLiteral("Testando a informação"));
            const QString listado = idx.FieldByName(QStringLiteral("ARQUIVO")).AsString();
            TestaChecksumArquivo(FDirMetadados + NomeNaPasta(FDirMetadados, listado), ArquivoLog, Silent,
                                 idx.FieldByName(QStringLiteral("CHECKSUM_X")).AsFloat(),
                                 idx.FieldByName(QStringLiteral("CHECKSUM_Y")).AsFloat());
            log(QStringLiteral("Testado a informação"));
        }
    }

    // 3. An older copy goes first.
    QString destino = FDirSaida + ArquivoPacote;
    log(QStringLiteral("Copiando o arquivo - Origem = ") + FDirMetadados + ArquivoPacote + QStringLiteral(" Destino = ")
        + destino);
    if (QFileInfo::exists(destino)) {
        log(QStringLiteral("O arquivo ") + destino + QStringLiteral(" já existe"));
        const bool apagado = QFile::remove(destino);
        log(QStringLiteral("O arquivo ") + destino + (apagado ? QStringLiteral(" foi apagado.") : QStringLiteral(" não foi apagado.")));
    } else {
        log(QStringLiteral("O arquivo ") + destino + QStringLiteral(" não existe"));
    }

    // 4. The output folder.
    log(QStringLiteral("Verificando se o diretório existe ") + FDirSaida);
    if (!FDirSaida.isEmpty() && QDir(FDirSaida).exists()) {
        log(QStringLiteral("O diretório existe = ") + FDirSaida);
    } else {
        log(QStringLiteral("O diretório não existe"));
        log(QStringLiteral("Criando o diretório = ") + FDirSaida);
        if (FDirSaida.isEmpty() || !QDir().mkpath(FDirSaida)) {
            log(QStringLiteral("O diretório não existe"));
            log(QStringLiteral("Criar um diretório temporário"));
            FDirSaida = CriaDiretorioTemporario();
            log(QStringLiteral("Diretório temporário criado = ") + FDirSaida);
            destino = FDirSaida + ArquivoPacote;
        }
    }

    // 5, 6. The copy. A copy that fails stops here, even when an older
    // file of that name is still there: it was never tested.
    log(QStringLiteral("Verificando se o arquivo existe"));
    log(QStringLiteral("O arquivo = ") + origem
        + (QFileInfo::exists(origem) ? QStringLiteral(" existe.") : QStringLiteral(" não existe.")));
    // A working copy: no need to wait for the disk.
    errno = 0;
    if (!CopiaArquivo(origem, destino, true)) {
        const int codigo = errno;
        log(QStringLiteral("Verificando se o arquivo existe"));
        if (!QFileInfo::exists(destino))
            log(QStringLiteral("O arquivo = ") + destino + QStringLiteral(" não existe."));
        else
            log(QStringLiteral("O arquivo = ") + destino + QStringLiteral(" existe."));
        CopiaFalhou(origem, FDirSaida, codigo);
    }

    // 7. The table beside the copy; the copy goes in every case, unless the
    // table inside bears the package's own name and has just replaced it.
    TApagaArquivo apaga{destino};
    log(QStringLiteral("Extraindo o arquivo - ") + destino);
    ExtraiArquivoPacote(destino, ArquivoExtraido, ArquivoLog, Silent, QString());
    if (QFileInfo(ArquivoExtraido) == QFileInfo(destino))
        apaga.Arquivo.clear();
    log(QStringLiteral("O arquivo foi extraído = ") + ArquivoExtraido);
}

void TControleMetadados::ExtraiConteudo(const QString &ArquivoPacote, const QString &ArquivoLog, bool Silent)
{
    const QString p = QStringLiteral("Metadados - ");
    auto log = [&](const QString &l) { Log(p, l, ArquivoLog, Silent); };

    log(QStringLiteral("Verificando se existe o arquivo - Diretório ") + FDirMetadados + QStringLiteral(" Arquivo ")
        + ArquivoPacote);
    const QString origem = FDirMetadados + NomeNaPasta(FDirMetadados, ArquivoPacote);
    if (!QFileInfo(origem).isFile()) {
        log(QStringLiteral("O arquivo não existe ") + FDirMetadados + ArquivoPacote);
        NaoEncontrado(FDirMetadados + ArquivoPacote);
    }
    if (ArquivoPacote != ArquivoIndice) {
        log(QStringLiteral("Localizando o arquivo no metadados"));
        TTabela &idx = *FcdsMetadados;
        if (!idx.Locate(QStringLiteral("ARQUIVO"), ArquivoPacote, TOpcaoLocaliza::IgnoraCaixa))
            throw EErro(QStringLiteral("O arquivo %1 não é um arquivo de metadados.").arg(ArquivoPacote));
        log(QStringLiteral("Checando o CheckSum"));
        const QString listado = idx.FieldByName(QStringLiteral("ARQUIVO")).AsString();
        TestaChecksumArquivo(FDirMetadados + NomeNaPasta(FDirMetadados, listado), {}, true,
                             idx.FieldByName(QStringLiteral("CHECKSUM_X")).AsFloat(),
                             idx.FieldByName(QStringLiteral("CHECKSUM_Y")).AsFloat());
    }
    log(QStringLiteral("Copia o arquivo para o diretório temporário"));
    if (!QDir(FDirSaida).exists())
        QDir().mkpath(FDirSaida);
    const QString destino = FDirSaida + ArquivoPacote;
    errno = 0;
    if (QFileInfo::exists(destino))
        QFile::remove(destino);
    if (!CopiaArquivo(origem, destino, true))
        CopiaFalhou(origem, FDirSaida, errno);
    TApagaArquivo apaga{destino};
    log(QStringLiteral("Extrai o arquivo"));
    for (const QString &extraido : ExtraiConteudoPacote(destino))
        if (QFileInfo(extraido) == QFileInfo(destino))
            apaga.Arquivo.clear();  // an entry of the package's own name replaced the copy
}

bool TControleMetadados::Importa(const QString &ArquivoCML, const QString &pacote)
{
    // The copy is written beside the package and renamed over it.
    return CopiaArquivo(ArquivoCML, FDirMetadados + pacote, false);
}

bool TControleMetadados::ImportaArquivoCriticasInibidas(const QString &ArquivoCML)
{
    return Importa(ArquivoCML, QStringLiteral("ME_Criticas_Inibidas.cml"));
}

bool TControleMetadados::ImportaArquivoDesbloqueioLinha(const QString &ArquivoCML)
{
    return Importa(ArquivoCML, QStringLiteral("ME_Desbloqueio_Linhas.cml"));
}

bool TControleMetadados::ImportaArquivoMatriculas(const QString &ArquivoCML)
{
    return Importa(ArquivoCML, ArquivoMatriculas);
}
