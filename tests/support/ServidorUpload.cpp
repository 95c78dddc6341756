/*
 * Runs two HTTP servers on the loopback, each on its own thread: one records uploads and plays
 * back scripted replies, the other is a proxy that forwards to it or to another local port.
 * Handlers run on server threads while the test calls the public methods, so the state that
 * changes after the start is kept in TImpl and guarded by Trava. The constructors register the
 * handler before Inicia starts listening, and the destructors stop the server and join its thread
 * before TImpl is freed.
 */
#include "support/ServidorUpload.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

std::string Base64(const std::string &s)
{
    return QByteArray::fromStdString(s).toBase64().toStdString();
}

// Starts the server on a free port and waits until it accepts.
int Inicia(httplib::Server &servidor, std::thread &linha)
{
    // Binding happens before the thread starts, so the port is known at once and can be returned.
    const int porta = servidor.bind_to_any_port("127.0.0.1");
    // The thread holds a reference to the server, which must therefore outlive it.
    linha = std::thread([&servidor] { servidor.listen_after_bind(); });
    // The wait is bounded: 500 rounds of 5 ms, about 2.5 seconds.
    for (int i = 0; i < 500 && !servidor.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return porta;
}

}  // namespace

// With repeated names the first part wins. The pointer refers into Partes, so it is valid only
// while this request object lives and its list is unchanged.
const TServidorUploadTeste::TParte *TServidorUploadTeste::TRequisicao::Parte(const std::string &nome) const
{
    for (const TParte &p : Partes)
        if (p.Nome == nome)
            return &p;
    return nullptr;
}

std::vector<std::string> TServidorUploadTeste::TRequisicao::Nomes() const
{
    std::vector<std::string> n;
    for (const TParte &p : Partes)
        n.push_back(p.Nome);
    return n;
}

struct TServidorUploadTeste::TImpl {
    httplib::Server Servidor;
    std::thread Linha;
    mutable std::mutex Trava;
    std::deque<TResposta> Roteiro;
    // Answers when the script is empty, so a test that sets nothing up gets status 200 with
    // protocol 1.
    TResposta Padrao{200, XmlProtocolo(1), "text/xml", 0};
    std::vector<TRequisicao> Recebidas;
    std::string AutorizacaoExigida;
};

TServidorUploadTeste::TServidorUploadTeste() : FImpl(std::make_unique<TImpl>())
{
    // The handler captures the TImpl pointer, whose address stays fixed for the life of the server
    // object.
    TImpl *impl = FImpl.get();
    impl->Servidor.Post("/orvak/upload.php", [impl](const httplib::Request &req, httplib::Response &res,
                                                    const httplib::ContentReader &leitor) {
        TRequisicao r;
        r.Alvo = req.target;
        r.Autorizacao = req.get_header_value("Authorization");
        r.AgenteUsuario = req.get_header_value("User-Agent");
        if (req.is_multipart_form_data()) {
            // The first callback opens a part and the second adds its data. Content can arrive in
            // several chunks, so it is appended to the last part instead of assigned.
            leitor(
                [&](const httplib::MultipartFormData &parte) {
                    r.Partes.push_back(TParte{parte.name, parte.filename, parte.content_type, {}});
                    return true;
                },
                [&](const char *dados, size_t n) {
                    r.Partes.back().Conteudo.append(dados, n);
                    return true;
                });
        } else {
            // The body is read and dropped; the request is still recorded, with no parts.
            leitor([](const char *, size_t) { return true; });
        }
        TResposta resposta;
        bool autorizado = true;
        {
            // The lock ends with this block, before the delay below, so a slow reply does not
            // block Recebidas or another request.
            std::lock_guard<std::mutex> t(impl->Trava);
            // Recorded before the credentials are judged, so refused requests show up in Recebidas
            // too.
            impl->Recebidas.push_back(r);
            autorizado = impl->AutorizacaoExigida.empty() || r.Autorizacao == impl->AutorizacaoExigida;
            // A refused request uses up no scripted reply. With one reply queued, a client that
            // first gets 401 and then retries with credentials receives that reply, and Recebidas
            // holds two requests.
            if (autorizado) {
                if (!impl->Roteiro.empty()) {
                    resposta = impl->Roteiro.front();
                    impl->Roteiro.pop_front();
                } else {
                    resposta = impl->Padrao;
                }
            }
        }
        if (!autorizado) {
            res.status = 401;
            res.set_header("WWW-Authenticate", "Basic realm=\"orvak\"");
            res.set_content("<html><body>401 Unauthorized</body></html>", "text/html");
            return;
        }
        if (resposta.AtrasoMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(resposta.AtrasoMs));
        res.status = resposta.Status;
        res.set_content(resposta.Corpo, resposta.Tipo.c_str());
    });
    FPorta = Inicia(impl->Servidor, impl->Linha);
}

TServidorUploadTeste::~TServidorUploadTeste()
{
    // stop makes the listening call return, so the join can finish. Destroying a thread that is
    // still joinable would terminate the program.
    FImpl->Servidor.stop();
    if (FImpl->Linha.joinable())
        FImpl->Linha.join();
}

QString TServidorUploadTeste::Url() const
{
    return QStringLiteral("http://127.0.0.1:%1/orvak/upload.php").arg(FPorta);
}

void TServidorUploadTeste::ExigeAutenticacao(const std::string &usuario, const std::string &senha)
{
    std::lock_guard<std::mutex> t(FImpl->Trava);
    // Stored as the complete header value so the handler can compare strings: "u" and "p" give
    // "Basic dTpw". An empty string, the initial state, means no check.
    FImpl->AutorizacaoExigida = "Basic " + Base64(usuario + ":" + senha);
}

void TServidorUploadTeste::Responde(TResposta resposta)
{
    std::lock_guard<std::mutex> t(FImpl->Trava);
    FImpl->Roteiro.push_back(std::move(resposta));
}

void TServidorUploadTeste::DefineRespostaPadrao(TResposta resposta)
{
    std::lock_guard<std::mutex> t(FImpl->Trava);
    FImpl->Padrao = std::move(resposta);
}

// Returns a copy made under the lock, so the test can inspect it while requests still arrive.
std::vector<TServidorUploadTeste::TRequisicao> TServidorUploadTeste::Recebidas() const
{
    std::lock_guard<std::mutex> t(FImpl->Trava);
    return FImpl->Recebidas;
}

std::string TServidorUploadTeste::XmlProtocolo(long long protocolo)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><orvak><status><result>1</result></status>"
           "<body><row><protocolo>"
        + std::to_string(protocolo) + "</protocolo></row></body></orvak>";
}

// The error element appears only if codigo or texto is given, and holds just the non-empty ones:
// ("0", "12") yields a code of 12 and no text element. Values are inserted without escaping, so
// they must already be valid XML content.
std::string TServidorUploadTeste::XmlResultado(const std::string &resultado, const std::string &codigo,
                                               const std::string &texto)
{
    std::string erro;
    if (!codigo.empty() || !texto.empty()) {
        erro = "<error><message>";
        if (!codigo.empty())
            erro += "<code>" + codigo + "</code>";
        if (!texto.empty())
            erro += "<text>" + texto + "</text>";
        erro += "</message></error>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><resposta><status><result>" + resultado + "</result>" + erro
        + "</status></resposta>";
}

struct TProxyTeste::TImpl {
    httplib::Server Servidor;
    std::thread Linha;
    mutable std::mutex Trava;
    std::vector<std::string> Alvos;
    int Recusadas = 0;
    std::string Autorizacao;
};

TProxyTeste::TProxyTeste(std::string usuario, std::string senha) : FImpl(std::make_unique<TImpl>())
{
    TImpl *impl = FImpl.get();
    impl->Autorizacao = "Basic " + Base64(usuario + ":" + senha);
    impl->Servidor.Post(".*", [impl](const httplib::Request &req, httplib::Response &res,
                                     const httplib::ContentReader &leitor) {
        // The form is read part by part and sent on in the same order.
        httplib::MultipartFormDataItems partes;
        // The body is read before the credentials are checked, so a refused client has sent its
        // whole form by the time 407 goes out.
        if (req.is_multipart_form_data())
            leitor(
                [&](const httplib::MultipartFormData &parte) {
                    partes.push_back(parte);
                    return true;
                },
                [&](const char *dados, size_t n) {
                    partes.back().content.append(dados, n);
                    return true;
                });
        // Refused requests only raise Recusadas; their targets do not enter Alvos.
        if (req.get_header_value("Proxy-Authorization") != impl->Autorizacao) {
            std::lock_guard<std::mutex> t(impl->Trava);
            ++impl->Recusadas;
            res.status = 407;
            res.set_header("Proxy-Authenticate", "Basic realm=\"proxy\"");
            res.set_content("<html><body>407 Proxy Authentication Required</body></html>", "text/html");
            return;
        }
        {
            // Recorded before the target is checked or forwarded, so Alvos also holds requests
            // that end in 400 or 502. The lock is released before the forwarding call, which may
            // take long.
            std::lock_guard<std::mutex> t(impl->Trava);
            impl->Alvos.push_back(req.target);
        }

        // Only absolute targets to the loopback are forwarded.
        const std::string prefixo = "http://127.0.0.1:";
        if (req.target.rfind(prefixo, 0) != 0) {
            res.status = 400;
            return;
        }
        const std::string resto = req.target.substr(prefixo.size());
        const size_t barra = resto.find('/');
        const int porta = std::stoi(resto.substr(0, barra));
        httplib::Client cliente("127.0.0.1", porta);
        httplib::Headers cabecalhos;
        // Authorization is meant for the final server and is passed on; Proxy-Authorization ends
        // here.
        if (req.has_header("Authorization"))
            cabecalhos.emplace("Authorization", req.get_header_value("Authorization"));
        cabecalhos.emplace("User-Agent", req.get_header_value("User-Agent"));
        auto resposta = cliente.Post(resto.substr(barra).c_str(), cabecalhos, partes);
        if (!resposta) {
            res.status = 502;
            return;
        }
        // Only status, body and content type go back to the client; other reply headers, such as
        // WWW-Authenticate, are dropped.
        res.status = resposta->status;
        res.set_content(resposta->body, resposta->get_header_value("Content-Type").c_str());
    });
    FPorta = Inicia(impl->Servidor, impl->Linha);
}

TProxyTeste::~TProxyTeste()
{
    FImpl->Servidor.stop();
    if (FImpl->Linha.joinable())
        FImpl->Linha.join();
}

std::vector<std::string> TProxyTeste::Alvos() const
{
    std::lock_guard<std::mutex> t(FImpl->Trava);
    return FImpl->Alvos;
}

int TProxyTeste::Recusadas() const
{
    std::lock_guard<std::mutex> t(FImpl->Trava);
    return FImpl->Recusadas;
}

int PortaSemServidor()
{
    // Binds a port, then releases it: nothing listens there afterwards.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free port; getsockname then tells which one it chose. The
    // number is not reserved after the close, so it should be used soon.
    a.sin_port = 0;
    ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n);
    const int porta = ntohs(a.sin_port);
    ::close(s);
    return porta;
}
