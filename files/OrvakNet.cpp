/*
 * Sends a packed declaration to the collecting server in two multipart posts and turns the outcome
 * into a protocol number, a log line or an exception. The intended order is VerificaArquivos, then
 * ObtemProtocolo, then EnviaArquivo with the number received. Each step builds its form, hands it
 * to Posta and gets back the fields that InterpretaRespostaOrvakNet read from the XML. Technical
 * failures travel as EFalhaEnvio to the step's own handler, where Falha logs them and raises a
 * plain EErro; a refusal by the server goes through Recusa instead and keeps its error code.
 */
#include "files/OrvakNet.h"

#include "common/Funcoes.h"
#include "common/Log.h"
#include "common/Sistema.h"
#include "files/ClienteCurl.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>

// A failure to reach the server or to read its reply: the kind and detail
// that the log names, the cause the user reads, and the raw reply.
class EFalhaEnvio : public EErro {
public:
    // The cause becomes the EErro message, so code that catches EErro still gets a readable text.
    // The kind and the raw reply serve only the log line that Falha writes; the reply stays empty
    // when the failure came before a body arrived.
    EFalhaEnvio(QString tipo, QString causa, QByteArray resposta = {})
        : EErro(causa), Tipo(std::move(tipo)), Resposta(std::move(resposta))
    {
    }
    QString Tipo;
    QByteArray Resposta;
};

namespace {

QByteArray Utf8(const QString &texto) { return texto.toUtf8(); }

// The cause of a transfer error as the user reads it.
QString CausaCurl(CURLcode codigo, const char *detalhe, int tempoConexao, int tempoResposta)
{
    switch (codigo) {
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("não foi possível conectar ao servidor de transmissão.");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("o endereço do servidor de transmissão não foi encontrado.");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("o endereço do servidor proxy não foi encontrado.");
    // libcurl reports a slow connection and a stalled transfer with this same code, so the
    // sentence quotes both limits, in seconds.
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("o servidor não respondeu dentro do tempo limite (%1 segundos para conectar, "
                              "%2 segundos sem resposta).")
            .arg(tempoConexao)
            .arg(tempoResposta);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("o certificado de segurança do servidor não pôde ser verificado.");
    // libcurl reads the contents of the file parts while the transfer runs, so a file that passed
    // the checks in Posta can still fail at this point.
    case CURLE_READ_ERROR:
        return QStringLiteral("um dos arquivos a transmitir não pôde ser lido.");
    default:
        break;
    }
    // The detail text is more specific than the code, so it comes first; when it is null or empty,
    // libcurl's fixed description of the code takes its place.
    const QString texto = detalhe && *detalhe ? QString::fromUtf8(detalhe) : QString::fromUtf8(curl_easy_strerror(codigo));
    return QStringLiteral("falha de comunicação (%1).").arg(texto.trimmed());
}

// Posta calls this only for a status outside 200 to 299. Redirects are not followed, so a 302 also
// ends here and is shown as "código HTTP 302".
QString CausaHttp(long status)
{
    switch (status) {
    case 401:
        return QStringLiteral("o servidor de transmissão recusou a autenticação (HTTP 401).");
    case 407:
        return QStringLiteral("o servidor proxy recusou a autenticação (HTTP 407).");
    default:
        return QStringLiteral("o servidor respondeu com o código HTTP %1.").arg(status);
    }
}

// The raw reply on one log line, shortened.
QString RespostaParaLog(const QByteArray &resposta)
{
    // The cut counts bytes and comes before decoding, so a UTF-8 character split at the limit
    // shows up as a replacement character at the end of the text.
    QString t = QString::fromUtf8(resposta.left(2000));
    // Line breaks and tabs are control characters too; turning them into spaces is what keeps an
    // indented XML reply on a single line.
    for (QChar &c : t)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    // The test uses the size of the whole reply: 2000 bytes get no mark, 2001 do.
    if (resposta.size() > 2000)
        t += QStringLiteral(" [...]");
    return t;
}

QString Decimal(std::int64_t v) { return QString::number(v); }

const QString MensagemArquivoGravadoComErro = QStringLiteral(
    "O arquivo de transmissão foi gravado com erro. Por favor, feche e abra o Orvak e tente transmitir novamente.");
const QString MensagemFaleConosco = QStringLiteral(
    "Se o problema persistir, entre em contato com a equipe do Orvak por meio do Orvak Fale Conosco na página do Orvak em ");
const QString MensagemTenteNovamente =
    QStringLiteral("Por favor, feche e abra o Orvak e tente transmitir novamente.");

}  // namespace

QString DiretorioArquivosUsuario(int Ano)
{
    return CaminhoGravacao(QStringLiteral("Arquivos_%1/").arg(Ano));
}

QString MensagemErroTransmissao()
{
    return QStringLiteral("Ocorreu erro ao tentar transmitir o arquivo.\r\n\r\n"
                          "Por favor, verifique se a sua rede utiliza proxy. Se sim, clique no botão Proxy e consulte o "
                          "seu suporte de informática para fazer as configurações necessárias.\r\n\r\n"
                          "Se o problema persistir, entre em contato com a a equipe de suporte do Orvak por meio da "
                          "seção Fale Conosco na página do Orvak em ")
        + EnderecoSiteOrvak() + u'.';
}

QString TextoChecksumOrvakNet(double Valor)
{
    // Negative zero also compares equal to 0; without this return, "%.15g" would write it as "-0".
    if (Valor == 0)
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", Valor);
    QString t = QString::fromLatin1(buf);
    const qsizetype e = t.indexOf(u'e');
    if (e >= 0) {
        // The C library writes the exponent with a sign and at least two digits. The sign is taken
        // off, the leading zeros are dropped while more than one digit remains, and only a minus
        // is put back: "e+15" becomes "E15" and "e-07" becomes "E-7".
        QString expoente = t.mid(e + 1);
        const bool negativo = expoente.startsWith(u'-');
        if (expoente.startsWith(u'-') || expoente.startsWith(u'+'))
            expoente.remove(0, 1);
        while (expoente.size() > 1 && expoente.startsWith(u'0'))
            expoente.remove(0, 1);
        t = t.left(e) + u'E' + (negativo ? QStringLiteral("-") : QString()) + expoente;
    }
    // "%g" writes no thousands separators, so the only point that can be here is the decimal one.
    // A whole sum below 10^15 has none and passes unchanged.
    t.replace(u'.', FormatoNumerico().SeparadorDecimal);
    return t;
}

std::int64_t CentesimosIndicador(TMoeda Valor)
{
    // Dividing by 100 gives hundredths because a unit is a ten-thousandth. Integer division cuts
    // toward zero, so the negative side is mirrored before the 50 is added: 253150 units (25.315)
    // give 2532, and -253150 give -2532.
    const std::int64_t u = Valor.Unidades();
    return u >= 0 ? (u + 50) / 100 : -((-u + 50) / 100);
}

QString TextoIndicadorOrvakNet(TMoeda Valor)
{
    const std::int64_t c = CentesimosIndicador(Valor);
    // The magnitude is taken in unsigned arithmetic, where negating even the lowest 64-bit value
    // cannot overflow.
    const std::uint64_t a = c < 0 ? std::uint64_t(0) - std::uint64_t(c) : std::uint64_t(c);
    QString t = QString::number(a / 100);
    if (a % 100 != 0) {
        // The padding keeps the place of a single digit: 5 hundredths become "05" and give "0.05",
        // while 50 lose the final zero and give "0.5".
        QString d = QString::number(a % 100).rightJustified(2, u'0');
        if (d.endsWith(u'0'))
            d.chop(1);
        t += u'.' + d;
    }
    // The sign is added last because the whole part alone would lose it: -50 hundredths have a
    // whole part of 0 but must read "-0.5".
    return c < 0 ? u'-' + t : t;
}

TRespostaOrvakNet InterpretaRespostaOrvakNet(const QByteArray &Corpo)
{
    QDomDocument doc;
    QString erro;
    int linha = 0;
    int coluna = 0;
    if (!doc.setContent(Corpo, &erro, &linha, &coluna))
        throw EFalhaEnvio(QStringLiteral("EXML"),
                          QStringLiteral("a resposta do servidor não é um documento XML (%1, linha %2, coluna %3).")
                              .arg(erro)
                              .arg(linha)
                              .arg(coluna),
                          Corpo);
    // The name of the root element is not checked; only a "status" directly below it is required.
    const QDomElement status = doc.documentElement().firstChildElement(QStringLiteral("status"));
    if (status.isNull())
        throw EFalhaEnvio(QStringLiteral("EXML"),
                          QStringLiteral("a resposta do servidor não traz o resultado da transmissão."), Corpo);
    TRespostaOrvakNet r;
    r.Resultado = status.firstChildElement(QStringLiteral("result")).text().trimmed();
    const QDomElement mensagem =
        status.firstChildElement(QStringLiteral("error")).firstChildElement(QStringLiteral("message"));
    // A missing element yields a null QDomElement, whose children are null and whose text is
    // empty. An absent branch therefore leaves its field empty instead of failing, and the callers
    // decide what an empty field means.
    r.Codigo = mensagem.firstChildElement(QStringLiteral("code")).text().trimmed();
    r.Texto = mensagem.firstChildElement(QStringLiteral("text")).text();
    r.Protocolo = doc.documentElement()
                      .firstChildElement(QStringLiteral("body"))
                      .firstChildElement(QStringLiteral("row"))
                      .firstChildElement(QStringLiteral("protocolo"))
                      .text()
                      .trimmed();
    r.NumeroVersao =
        doc.documentElement().firstChildElement(QStringLiteral("body")).firstChildElement(QStringLiteral("num_vers")).text().trimmed();
    return r;
}

// Configuracao and Parametros are kept as references, so both must outlive this object, and
// changes to them take effect at the next call. The connection settings are the object's own copy.
TOrvakNet::TOrvakNet(const TConfiguracaoSistema &Configuracao, const TParametros &Parametros,
                     TConfiguracaoTransmissao Conexao)
    : FConfiguracao(Configuracao), FParametros(Parametros), FConexao(std::move(Conexao))
{
}

bool TOrvakNet::Homologacao() const
{
    // Each link of the chain may be null; a gap anywhere selects the production server.
    const TConfiguracaoDeclaracao *d = FParametros.ConfiguracaoDeclaracao;
    return d && d->EnteFederado && d->EnteFederado->Dados && d->EnteFederado->Dados->AmbienteHomolog;
}

const TServidorUpload &TOrvakNet::ServidorEmUso() const
{
    return Homologacao() ? FConexao.Homologacao : FConexao.Producao;
}

QString TOrvakNet::ArquivoPDF(const QString &Nome) const
{
    // The folder text already ends in "/", so the bare file name is simply appended. AnoPeriodo
    // must be set.
    return DiretorioArquivosUsuario(FConfiguracao.AnoPeriodo->Ano()) + Nome;
}

void TOrvakNet::VerificaArquivos() const
{
    const QString sufixo = u' ' + MensagemTenteNovamente;
    // The package comes first because the checksum at the end has to read it. A folder of the same
    // name does not count as the file.
    if (FParametros.ArquivoCML.isEmpty() || !QFileInfo(FParametros.ArquivoCML).isFile())
        throw EErro(QStringLiteral("O arquivo de transmissão \"%1\" não foi encontrado.").arg(FParametros.ArquivoCML)
                    + sufixo);
    const struct {
        // The reference points at a string inside FParametros, which outlives this table.
        const QString &Nome;
        QString Descricao;
    } pdfs[] = {{FParametros.DemonstrativoFUNDEB, QStringLiteral("O Demonstrativo do FUNDEB")},
                {FParametros.RREO_Anexo, QStringLiteral("O Anexo do RREO")}};
    for (const auto &p : pdfs) {
        // An empty name is caught apart: joined to the folder it would give the folder's own path,
        // and the message would then complain about a missing file that was never produced.
        if (p.Nome.isEmpty())
            throw EErro(p.Descricao + QStringLiteral(" em PDF não foi gerado.") + sufixo);
        if (!QFileInfo(ArquivoPDF(p.Nome)).isFile())
            throw EErro(QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(ArquivoPDF(p.Nome)) + sufixo);
    }
    // The sums are calculated again from the file on disk and compared with those the caller
    // stored, so a package that was altered or cut short since then stops here before any request.
    if (!(CalculaChecksum(FParametros.ArquivoCML) == FParametros.Checksum))
        throw EErro(MensagemArquivoGravadoComErro + u' ' + MensagemFaleConosco + EnderecoSiteOrvak() + u'.');
}

namespace {

TParteFormulario Campo(const char *nome, const QString &valor)
{
    return TParteFormulario{QString::fromLatin1(nome), Utf8(valor), {}, {}};
}

}  // namespace

std::vector<TParteFormulario> TOrvakNet::FormularioProtocolo(const TCredenciaisTransmissao &c) const
{
    // Unlike Homologacao, this does not test for null: the year and period, the declaration
    // settings and their EnteFederado must all be set before a form is built.
    const TAnoPeriodo &ap = *FConfiguracao.AnoPeriodo;
    const TConfiguracaoDeclaracao &d = *FParametros.ConfiguracaoDeclaracao;
    const TEnteFederado &ente = *d.EnteFederado;
    // A value below 1 means there is no receipt; the field is still sent, with an empty text.
    const int recibo = FParametros.NumeroReciboAnoAnterior;
    return {
        Campo("ano", Decimal(ap.Ano())),
        Campo("periodo", Decimal(ap.Periodo())),
        Campo("tipo_periodo", ap.Tipo),
        Campo("uf", Decimal(ente.Cod_UF)),
        Campo("municipio", Decimal(ente.Cod_Muni)),
        Campo("usuario", c.Usuario),
        Campo("senha", c.Senha),
        Campo("versao_orvak", FConfiguracao.Versao),
        Campo("versao_metadados", Decimal(FConfiguracao.VersaoMetadados)),
        Campo("data_versao_orvak", FConfiguracao.DataVersaoMetadados.date().toString(QStringLiteral("dd/MM/yyyy"))),
        Campo("tipo_declaracao",
              d.TipoDeclaracao == TTipoDeclaracao::tdDeclaracaoSemBalanco ? QStringLiteral("2") : QStringLiteral("1")),
        Campo("declaracao_retificadora", FParametros.Retificadora ? QStringLiteral("S") : QStringLiteral("N")),
        Campo("numero_recibo_ano_anterior", recibo >= 1 ? Decimal(recibo) : QString()),
    };
}

std::vector<TParteFormulario> TOrvakNet::FormularioEnvio(const TCredenciaisTransmissao &c, std::int64_t Protocolo) const
{
    // The shared fields are copied from the step 1 form by name, so both requests carry identical
    // values. A name listed below that step 1 does not produce would add a part without name or
    // value, so the two lists must change together. "tipo_declaracao" belongs to step 1 only.
    const std::vector<TParteFormulario> passo1 = FormularioProtocolo(c);
    auto de1 = [&](const char *nome) {
        for (const TParteFormulario &p : passo1)
            if (p.Nome == QLatin1String(nome))
                return p;
        return TParteFormulario{};
    };
    // Size and checksum are taken from the file as it is now, not from FParametros.Checksum, and
    // reading it may raise; EnviaArquivo converts that error.
    const std::int64_t tamanho = ObtemTamanhoArquivo(FParametros.ArquivoCML);
    const TChecksum soma = CalculaChecksum(FParametros.ArquivoCML);
    const TValorIndicadoresLegais &ind = FParametros.ValorIndicadoresLegais;
    std::vector<TParteFormulario> f;
    for (const char *nome : {"ano", "periodo", "tipo_periodo", "uf", "municipio", "usuario", "senha", "versao_orvak",
                             "declaracao_retificadora", "versao_metadados", "data_versao_orvak",
                             "numero_recibo_ano_anterior"})
        f.push_back(de1(nome));
    f.push_back(Campo("email_recibo", c.Email));
    f.push_back(Campo("protocolo", Decimal(Protocolo)));
    f.push_back(Campo("filesize", Decimal(tamanho)));
    f.push_back(Campo("checksum_x", TextoChecksumOrvakNet(soma.X)));
    f.push_back(Campo("checksum_y", TextoChecksumOrvakNet(soma.Y)));
    // The package has no registered content type: the generic binary one.
    f.push_back(TParteFormulario{QStringLiteral("userfile"), {}, FParametros.ArquivoCML, "application/octet-stream"});
    f.push_back(TParteFormulario{QStringLiteral("pdf_fundeb"), {}, ArquivoPDF(FParametros.DemonstrativoFUNDEB), "pdf"});
    f.push_back(TParteFormulario{QStringLiteral("pdf_rreo"), {}, ArquivoPDF(FParametros.RREO_Anexo), "pdf"});
    f.push_back(Campo("Indicadores_1_1", TextoIndicadorOrvakNet(ind.Valor1_1)));
    f.push_back(Campo("Indicadores_1_2", TextoIndicadorOrvakNet(ind.Valor1_2)));
    f.push_back(Campo("Indicadores_1_3", TextoIndicadorOrvakNet(ind.Valor1_3)));
    f.push_back(Campo("Indicadores_1_4", TextoIndicadorOrvakNet(ind.Valor1_4)));
    return f;
}

TRespostaOrvakNet TOrvakNet::Posta(const std::vector<TParteFormulario> &Formulario)
{
    const TServidorUpload &servidor = ServidorEmUso();
    const QUrl endereco(servidor.Url);
    const QString host = endereco.host().toLower();
    const bool local = host == QStringLiteral("127.0.0.1") || host == QStringLiteral("localhost") || host == QStringLiteral("::1");
    // The forms carry the user's password, so plain http is refused before anything is sent,
    // except to this same machine or when the settings allow it. QUrl gives an IPv6 host without
    // its brackets, hence "::1".
    if (endereco.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 && !local && !FConexao.PermiteHttp)
        throw EFalhaEnvio(QStringLiteral("EEndereco"),
                          QStringLiteral("o endereço do servidor de transmissão (%1) não usa conexão segura (https).")
                              .arg(servidor.Url));
    TRequisicaoCurl r;
    CURL *h = r.Curl();
    if (!h)
        throw EFalhaEnvio(QStringLiteral("ECurl"), QStringLiteral("não foi possível iniciar a comunicação."));
    // libcurl writes into this buffer through the pointer given below, so it must stay in place
    // until Executa returns. Whatever arrived before a failure is attached to the exception for
    // the log.
    QByteArray corpo;
    const QByteArray url = Utf8(servidor.Url);
    const QByteArray agente = Utf8(FConexao.UserAgent);
    const QByteArray usuario = Utf8(servidor.Usuario);
    const QByteArray senha = Utf8(servidor.Senha);
    TVigiaInatividade vigia;
    vigia.Limite = FConexao.TempoLimiteResposta;
    r.ConfiguraTempos(FConexao.TempoLimiteConexao, vigia);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is treated as an error, so that the form and its password are not sent on to an
    // address the settings do not name.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, agente.constData());
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, RecebeCorpoCurl);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &corpo);
    // A header name with nothing after the colon removes that header. libcurl would otherwise
    // announce larger posts with "Expect: 100-continue" and wait for the server's go-ahead before
    // sending the body.
    r.Cabecalho("Expect:");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, r.Cabecalhos());
    // This login belongs to the server's address in the settings; the user's own name and password
    // travel as form fields. Without a user name, no authentication is set up.
    if (!servidor.Usuario.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(h, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, senha.constData());
    }
    r.ConfiguraProxy(Proxy);
    curl_mime *mime = r.Mime();
    for (const TParteFormulario &p : Formulario) {
        curl_mimepart *parte = curl_mime_addpart(mime);
        curl_mime_name(parte, Utf8(p.Nome).constData());
        if (p.EhArquivo()) {
            // Looking again just before sending gives a message with the file's name, should it
            // have disappeared since VerificaArquivos ran.
            if (!QFileInfo(p.Arquivo).isFile())
                throw EFalhaEnvio(QStringLiteral("EArquivo"),
                                  QStringLiteral("o arquivo \"%1\" não foi encontrado.").arg(p.Arquivo));
            if (curl_mime_filedata(parte, QFile::encodeName(p.Arquivo).constData()) != CURLE_OK)
                throw EFalhaEnvio(QStringLiteral("EArquivo"),
                                  QStringLiteral("o arquivo \"%1\" não pôde ser lido.").arg(p.Arquivo));
            curl_mime_type(parte, p.TipoConteudo.constData());
        } else {
            // The explicit size makes libcurl take the bytes as they are instead of stopping at a
            // zero byte.
            curl_mime_data(parte, p.Valor.constData(), std::size_t(p.Valor.size()));
        }
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime);
    const CURLcode res = r.Executa();
    if (res != CURLE_OK)
        throw EFalhaEnvio(QStringLiteral("ECurl"),
                          CausaCurl(res, r.Detalhe(), FConexao.TempoLimiteConexao, FConexao.TempoLimiteResposta), corpo);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // A completed transfer only means that some reply arrived; the status is tested before parsing
    // so that an HTML error page is reported by its code and not as broken XML.
    if (status < 200 || status > 299)
        throw EFalhaEnvio(QStringLiteral("EHTTP"), CausaHttp(status), corpo);
    return InterpretaRespostaOrvakNet(corpo);
}

void TOrvakNet::Log(const QString &linha) const
{
    // The callback replaces the program log rather than adding to it.
    if (Registra)
        Registra(linha);
    else
        RegistraLog(linha);
}

// Logs the failure and raises the user's message with its cause.
void TOrvakNet::Falha(const EFalhaEnvio &e) const
{
    QString log = MensagemErroTransmissao() + u' '
        + QStringLiteral("Foi retornada a seguinte mensagem: %1").arg(e.Tipo + QStringLiteral(": ") + e.Mensagem());
    // The server's raw reply goes to the log alone; the exception below carries just the general
    // message and the cause.
    if (!e.Resposta.isEmpty())
        log += QStringLiteral(" Resposta do servidor: ") + RespostaParaLog(e.Resposta);
    Log(log);
    throw EErro(MensagemErroTransmissao() + QStringLiteral("\r\n\r\nCausa: ") + e.Mensagem());
}

void TOrvakNet::Recusa(const TRespostaOrvakNet &r) const
{
    // A code that is missing or not a decimal number is reported as 0, so the refusal is still
    // raised with the server's text.
    bool ok = false;
    const int codigo = r.Codigo.toInt(&ok);
    const int erro = ok ? codigo : 0;
    Log(QStringLiteral("O servidor recusou a transmissão: %1 (Código do erro: %2)").arg(r.Texto).arg(erro));
    throw EOrvakNetException(r.Texto, erro);
}

std::int64_t TOrvakNet::ObtemProtocolo(const TCredenciaisTransmissao &Credenciais)
{
    // Declared outside the try block so that Recusa can read the reply after it.
    TRespostaOrvakNet r;
    try {
        r = Posta(FormularioProtocolo(Credenciais));
        // Only "1" counts as success here, and it must come with a whole number. A protocol such
        // as "12A" becomes an EFalhaEnvio and takes the same path through Falha as a network
        // error.
        if (r.Resultado == QStringLiteral("1")) {
            bool ok = false;
            const std::int64_t protocolo = r.Protocolo.toLongLong(&ok);
            if (!ok)
                throw EFalhaEnvio(QStringLiteral("EConversao"),
                                  QStringLiteral("o número de protocolo recebido (\"%1\") não é um número inteiro.")
                                      .arg(r.Protocolo));
            return protocolo;
        }
    } catch (const EFalhaEnvio &e) {
        Falha(e);
    }
    // Both Falha and Recusa are marked as never returning, which is why the function can end
    // without a return value.
    Recusa(r);
}

void TOrvakNet::EnviaArquivo(const TCredenciaisTransmissao &Credenciais, std::int64_t Protocolo)
{
    TRespostaOrvakNet r;
    try {
        std::vector<TParteFormulario> formulario;
        try {
            formulario = FormularioEnvio(Credenciais, Protocolo);
        } catch (const EFalhaEnvio &) {
            throw;
        } catch (const EOrvak &e) {
            throw EFalhaEnvio(QStringLiteral("EArquivo"), e.Mensagem());
        }
        r = Posta(formulario);
    } catch (const EFalhaEnvio &e) {
        Falha(e);
    }
    // Any result but "0" is the server's acceptance.
    if (r.Resultado == QStringLiteral("0"))
        Recusa(r);
}
