/*
 * Holds the state of the transmission wizard: the page shown, what its buttons allow, the typed
 * values and the wait on the result pages. Inicia comes first, since it stores the parameters the
 * other steps read. IniciaEnvio then shows the transmitting page, Transmite does the sending and
 * returns a message, and ConcluiEnvio chooses the success or error page from that message. Encerra
 * judges success by the page still shown. The staging flag lives in the declaration's data, not in
 * the wizard, so it is looked up each time it is needed.
 */
#include "files/ModeloOrvakNet.h"

#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "files/ConfiguracaoTransmissao.h"
#include "store/DataGeral.h"

namespace {

// MostraIndices pairs these by index with Valor1_1 to Valor1_4 and tests the same limits the texts
// name, so a change to one needs the other.
const char *const Rotulos[4] = {
    "Percentual de aplicação das receitas de impostos e transferências vinculadas à educação em MDE (mínimo de 25%):",
    "Percentual de aplicação do FUNDEB na remuneração dos profissionais do magistério (mínimo de 60%):",
    "Percentual de aplicação do FUNDEB em despesas com MDE, que não remuneração do magistério (máximo de 40%):",
    "Percentual das receitas do FUNDEB não aplicadas no exercício (máximo de 5%):",
};

bool PaginaResultado(TPagina p)
{
    return p == TPagina::pgTransmitidoSucesso || p == TPagina::pgErro;
}

// Compares two texts in a time that does not depend on where they differ.
bool IguaisTempoConstante(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // Starting from the length difference keeps a text from matching itself with null characters
    // added, since the loop pads the shorter one with zeros.
    unsigned diferenca = unsigned(x.size() ^ y.size());
    const qsizetype n = std::max(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i)
        diferenca |= unsigned(uchar(i < x.size() ? x[i] : 0) ^ uchar(i < y.size() ? y[i] : 0));
    return diferenca == 0;
}

}  // namespace

// The configuration is held by reference, so it must outlive the wizard.
TModeloOrvakNet::TModeloOrvakNet(const TConfiguracaoSistema &Configuracao, TLeitorAviso LeitorAviso)
    : FConfiguracao(Configuracao), FLeitorAviso(std::move(LeitorAviso))
{
}

// Null before Inicia, or when a link of the chain down to the entity's data is missing; callers
// must test the result.
TDadosEnteFederado *TModeloOrvakNet::DadosEnte() const
{
    if (!FParametros || !FParametros->ConfiguracaoDeclaracao || !FParametros->ConfiguracaoDeclaracao->EnteFederado)
        return nullptr;
    return FParametros->ConfiguracaoDeclaracao->EnteFederado->Dados.get();
}

bool TModeloOrvakNet::Homologacao() const
{
    const TDadosEnteFederado *d = DadosEnte();
    return d && d->AmbienteHomolog;
}

QString TModeloOrvakNet::Titulo() const
{
    return Homologacao() ? QStringLiteral(" HOMOLOGAÇÃO ") : FTitulo;
}

QString TModeloOrvakNet::TextoHomologacao() const
{
    return Homologacao() ? QStringLiteral("Ambiente de homologação: os dados serão enviados ao servidor de testes, "
                                          "não ao servidor oficial de recepção.")
                         : QString();
}

void TModeloOrvakNet::Inicia(TParametros &Parametros)
{
    FParametros = &Parametros;
    const TAnoPeriodo &ap = *FConfiguracao.AnoPeriodo;
    FTitulo = QStringLiteral("Orvak-Net - Ano base %1 %2").arg(ap.Ano()).arg(ap.DescricaoPeriodo);
    const TConfiguracaoDeclaracao &d = *Parametros.ConfiguracaoDeclaracao;
    // Lower-cased like the typed addresses, so that the comparison in Botoes ignores case. The
    // confirmation starts empty, so even a stored address has to be typed again.
    FEmail = d.EmailEnvioRecibo.toLower();
    FConfirmacaoEmail.clear();
    FUsuario = QStringLiteral("Orvak_%1").arg(d.EnteFederado->Cod_Muni);
    FSenha.clear();
    FCiente = false;
    if (Homologacao())
        PreencheSenhaHomologacao();
    CarregaTextosAviso();
    // Must be set before PrimeiraPagina is asked, which chooses between the indices and the notice
    // page by it.
    FIndicesEmUso = ap.Ano() >= 2009 && d.TipoDeclaracao == TTipoDeclaracao::tdDeclaracaoDados;
    if (FIndicesEmUso)
        MostraIndices();
    MostraPagina(PrimeiraPagina());
}

bool TModeloOrvakNet::Encerra()
{
    const bool transmitido = Transmitido();
    if (transmitido && FParametros)
        FParametros->ConfiguracaoDeclaracao->EmailEnvioRecibo = FEmail;
    if (TDadosEnteFederado *d = DadosEnte())
        d->AmbienteHomolog = false;
    FEsperaAtiva = false;
    return transmitido;
}

void TModeloOrvakNet::PreencheSenhaHomologacao()
{
    const QString senha = SenhaTransmissaoHomologacao();
    // An empty configured password leaves the current one as it is.
    if (!senha.isEmpty())
        FSenha = senha;
}

void TModeloOrvakNet::CarregaTextosAviso()
{
    // Calling an empty std::function would throw, so an unset reader gives empty texts instead.
    auto le = [this](const char *codigo) { return FLeitorAviso ? FLeitorAviso(QString::fromLatin1(codigo)) : QString(); };
    const bool semBalanco =
        FParametros->ConfiguracaoDeclaracao->TipoDeclaracao == TTipoDeclaracao::tdDeclaracaoSemBalanco;
    FTextoAviso = le(semBalanco ? "TRANSMISSAO_SEM_BALANCO" : "TRANSMISSAO_DADOS");
    FTextoNovaSenha = le("OBTENCAO_NOVA_SENHA");
    FTextoArquivoTransmitido = le("ARQUIVO_TRANSMITIDO");
}

QString TModeloOrvakNet::RotuloCiente() const
{
    // The shorter label leaves out the indices, which Inicia does not show for a declaration
    // without balance sheet.
    if (FParametros && FParametros->ConfiguracaoDeclaracao->TipoDeclaracao == TTipoDeclaracao::tdDeclaracaoSemBalanco)
        return QStringLiteral("Declaro que tomei conhecimento do aviso acima.");
    return QStringLiteral(
        "Declaro que tomei conhecimento do aviso acima e dos índices constitucionais e legais calculados pelo Orvak.");
}

QString TModeloOrvakNet::RotuloPaginaEmail() const
{
    return QStringLiteral("O recibo da transmissão será enviado por %1. Verifique se o seu serviço de e-mail aceita "
                          "mensagens desse endereço e confira também a caixa de mensagens indesejadas.")
        .arg(RemetenteReciboOrvak());
}

QString TModeloOrvakNet::TextoIndice(TMoeda valor)
{
    // Two decimals, halves away from zero, as the indicators are sent.
    const std::int64_t c = CentesimosIndicador(valor);
    // Negated as unsigned, because negating the lowest 64-bit value would overflow. For c = -2507,
    // a is 2507, and the text is "-25", the decimal separator, "07" and " %".
    const std::uint64_t a = c < 0 ? std::uint64_t(0) - std::uint64_t(c) : std::uint64_t(c);
    return (c < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + FormatoNumerico().SeparadorDecimal
        + QString::number(a % 100).rightJustified(2, u'0') + QStringLiteral(" %");
}

void TModeloOrvakNet::MostraIndices()
{
    const TValorIndicadoresLegais &v = FParametros->ValorIndicadoresLegais;
    const TMoeda valores[4] = {v.Valor1_1, v.Valor1_2, v.Valor1_3, v.Valor1_4};
    // The first two limits are minimums and the last two maximums. A value exactly at its limit is
    // not flagged, and the test uses the value before it is rounded for display.
    const bool fora[4] = {v.Valor1_1 < TMoeda::DeInteiro(25), v.Valor1_2 < TMoeda::DeInteiro(60),
                          v.Valor1_3 > TMoeda::DeInteiro(40), v.Valor1_4 > TMoeda::DeInteiro(5)};
    for (int i = 0; i < 4; ++i)
        FIndices[std::size_t(i)] = TIndiceLegal{QString::fromUtf8(Rotulos[i]), TextoIndice(valores[i]), fora[i]};
}

QString TModeloOrvakNet::TextoEnte() const
{
    if (!FParametros)
        return {};
    const TEnteFederado &e = *FParametros->ConfiguracaoDeclaracao->EnteFederado;
    return QStringLiteral("Município: %1-%2").arg(e.Nom_Muni, e.Sig_UF);
}

void TModeloOrvakNet::MostraPagina(int pagina)
{
    if (pagina < 0 || pagina > int(TPagina::pgAutenticacaoHomolog))
        return;
    FPagina = TPagina(pagina);
    // Each entry to a result page restarts the wait, so closing and retrying stay blocked until
    // Tique has counted it out.
    if (PaginaResultado(FPagina)) {
        FEsperou = 0;
        FEsperaAtiva = true;
        FTentarHabilitado = false;
    }
}

void TModeloOrvakNet::Proximo()
{
    // Going through the button state keeps a page's conditions, such as the ticked notice or the
    // matching e-mails, in force however this is called. The password page has no Proximo, so
    // sending starts only through IniciaEnvio.
    const TEstadoBotao b = Botoes().Proximo;
    if (b.Visivel && b.Habilitado)
        MostraPagina(int(FPagina) + 1);
}

void TModeloOrvakNet::Anterior()
{
    const TEstadoBotao b = Botoes().Anterior;
    if (b.Visivel && b.Habilitado)
        MostraPagina(int(FPagina) - 1);
}

QString TModeloOrvakNet::TextoPassos() const
{
    const int total = FIndicesEmUso ? 4 : 3;
    // With the indices in use their page, value 0, is step 1 and the password page step 4 of 4.
    // Without them the notice page, value 1, is step 1 and the password page step 3 of 3. Later
    // pages exceed the total and get no text.
    const int numero = FIndicesEmUso ? int(FPagina) + 1 : int(FPagina);
    if (numero > total || numero < 1)
        return {};
    return QStringLiteral("Passo %1 de %2").arg(numero).arg(total);
}

TEstadoBotoes TModeloOrvakNet::Botoes() const
{
    TEstadoBotoes b;
    // Two empty fields are equal as well, hence the separate test for an empty address.
    const bool emailOk = !FEmail.isEmpty() && FEmail == FConfirmacaoEmail;
    const bool fecharHabilitado = PaginaResultado(FPagina) && !FEsperaAtiva;
    switch (FPagina) {
    case TPagina::pgIndices:
        b.Proximo = {true, true};
        b.Cancelar = {true, true};
        break;
    case TPagina::pgAviso:
        // Without the indices this is the first page, so there is nothing to go back to.
        b.Anterior = {FIndicesEmUso, FIndicesEmUso};
        b.Proximo = {true, FCiente};
        b.Cancelar = {true, true};
        break;
    case TPagina::pgEmail:
        b.Anterior = {true, true};
        b.Proximo = {true, emailOk};
        b.Cancelar = {true, true};
        break;
    case TPagina::pgAutenticacao:
        b.Anterior = {true, true};
        b.Enviar = {true, !FSenha.isEmpty()};
        b.Proxy = {true, true};
        b.Cancelar = {true, true};
        break;
    // No buttons while sending, in line with PodeFechar, which refuses to close on this page.
    case TPagina::pgTransmitindo:
        break;
    case TPagina::pgTransmitidoSucesso:
        b.Fechar = {true, fecharHabilitado};
        break;
    case TPagina::pgErro:
        b.Proxy = {true, FTentarHabilitado};
        b.TentarNovamente = {true, FTentarHabilitado};
        b.Fechar = {true, fecharHabilitado};
        break;
    case TPagina::pgAutenticacaoHomolog:
        b.OK = {true, true};
        b.Cancelar = {true, true};
        break;
    }
    return b;
}

void TModeloOrvakNet::DefineCiente(bool ciente) { FCiente = ciente; }
void TModeloOrvakNet::DefineEmail(const QString &email) { FEmail = email.toLower(); }
void TModeloOrvakNet::DefineConfirmacaoEmail(const QString &email) { FConfirmacaoEmail = email.toLower(); }
void TModeloOrvakNet::DefineSenha(const QString &senha) { FSenha = senha; }

void TModeloOrvakNet::IniciaEnvio()
{
    FMensagemErro.clear();
    MostraPagina(TPagina::pgTransmitindo);
}

void TModeloOrvakNet::ConcluiEnvio(const QString &mensagemErro)
{
    FMensagemErro = mensagemErro;
    // The empty message that Transmite returns on success is what selects the page here.
    MostraPagina(mensagemErro.isEmpty() ? TPagina::pgTransmitidoSucesso : TPagina::pgErro);
}

QString TModeloOrvakNet::Transmite(TOrvakNet &OrvakNet, const TCredenciaisTransmissao &Credenciais)
{
    try {
        OrvakNet.VerificaArquivos();
        // The second request needs the protocol number the first one returns, and both come after
        // the file checks, so a failed check sends nothing.
        const std::int64_t protocolo = OrvakNet.ObtemProtocolo(Credenciais);
        OrvakNet.EnviaArquivo(Credenciais, protocolo);
        return {};
    } catch (const EOrvakNetException &e) {
        // The first matching handler is taken, so the one that adds the error code stands before
        // the more general ones.
        return e.Mensagem() + QStringLiteral(" (Código do erro: %1)").arg(e.ErrCode());
    } catch (const EOrvak &e) {
        return e.Mensagem();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

void TModeloOrvakNet::Tique()
{
    if (!FEsperaAtiva)
        return;
    ++FEsperou;
    if (FEsperou >= SegundosEspera) {
        FEsperaAtiva = false;
        // Set on the success page too, but Botoes and TentarNovamente use it only on the error
        // page.
        FTentarHabilitado = true;
    }
}

QString TModeloOrvakNet::TextoEspera() const
{
    // Counts from 10 at the start to 1 after nine ticks; the tenth tick ends the wait.
    return QStringLiteral("Aguarde %1 segundos").arg(SegundosEspera - FEsperou);
}

void TModeloOrvakNet::TentarNovamente()
{
    if (FPagina != TPagina::pgErro || !FTentarHabilitado)
        return;
    FTentarHabilitado = false;
    // Goes back to the password page with the typed values kept, so the user can correct the
    // password or send again at once.
    MostraPagina(TPagina::pgAutenticacao);
}

void TModeloOrvakNet::MostraHomologacao()
{
    // Leaving the transmitting page would lift the block on closing while the sending still runs.
    if (FPagina == TPagina::pgTransmitindo)
        return;
    // Stops the countdown of a result page being left, so that later ticks do nothing.
    FEsperaAtiva = false;
    MostraPagina(TPagina::pgAutenticacaoHomolog);
}

bool TModeloOrvakNet::ConfirmaHomologacao(const QString &senha)
{
    TDadosEnteFederado *d = DadosEnte();
    if (!d)
        return false;
    // Cleared before the check, so a wrong password also ends a staging mode that was already on.
    d->AmbienteHomolog = false;
    // A store without a staging password opens no staging mode.
    if (d->SenhaHomolog.isEmpty() || !IguaisTempoConstante(senha, d->SenhaHomolog)) {
        MostraMensagemErro(QStringLiteral("Senha Inválida."));
        return false;
    }
    d->AmbienteHomolog = true;
    PreencheSenhaHomologacao();
    // Starts the wizard over from its first page, now with the staging title and text.
    MostraPagina(PrimeiraPagina());
    return true;
}

bool TModeloOrvakNet::PodeFechar() const
{
    if (FPagina == TPagina::pgTransmitindo)
        return false;
    if (PaginaResultado(FPagina))
        return !FEsperaAtiva;
    return true;
}

TLeitorAviso TModeloOrvakNet::LeitorAvisos(TdtmGeral &dtmGeral)
{
    // The returned function keeps a reference to dtmGeral, which must outlive it. Each call also
    // moves the cursor of cdsAvisos, so code reading that data set must not rely on its position
    // afterwards.
    return [&dtmGeral](const QString &codigo) {
        dtmGeral.CarregaAvisos(codigo);
        dtmGeral.cdsAvisos.First();
        if (dtmGeral.cdsAvisos.Eof())
            return QString();
        return dtmGeral.cdsAvisos.FieldByName(QStringLiteral("DS_AVISO_OBSER")).AsString();
    };
}
