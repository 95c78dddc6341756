#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A collecting server on 127.0.0.1 and a free port for the tests: answers
// POST "/orvak/upload.php" from a script of replies and records every
// request with its form parts in the order they arrived. Started by the
// constructor, stopped by the destructor.
class TServidorUploadTeste {
public:
    struct TParte {
        std::string Nome;
        std::string Arquivo;  // file name of a file part, empty for a text field
        std::string Tipo;     // content type
        std::string Conteudo;
    };
    struct TRequisicao {
        std::string Alvo;           // the request target
        std::string Autorizacao;    // the "Authorization" header
        std::string AgenteUsuario;
        std::vector<TParte> Partes;
        const TParte *Parte(const std::string &nome) const;
        std::vector<std::string> Nomes() const;
    };
    struct TResposta {
        int Status = 200;
        std::string Corpo;
        std::string Tipo = "text/xml";
        int AtrasoMs = 0;  // waits before answering
    };

    TServidorUploadTeste();
    ~TServidorUploadTeste();
    TServidorUploadTeste(const TServidorUploadTeste &) = delete;
    TServidorUploadTeste &operator=(const TServidorUploadTeste &) = delete;

    int Porta() const { return FPorta; }
    QString Url() const;
    // Answers 401 unless the basic credentials are these.
    void ExigeAutenticacao(const std::string &usuario, const std::string &senha);
    // Replies given in order; when none is left the default one answers.
    void Responde(TResposta resposta);
    void RespondeXml(const std::string &corpo) { Responde(TResposta{200, corpo, "text/xml", 0}); }
    void DefineRespostaPadrao(TResposta resposta);
    std::vector<TRequisicao> Recebidas() const;

    // Reply documents of the server's form.
    static std::string XmlProtocolo(long long protocolo);
    static std::string XmlResultado(const std::string &resultado, const std::string &codigo = {},
                                    const std::string &texto = {});

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
    int FPorta = 0;
};

// A forwarding HTTP proxy on 127.0.0.1 that asks for basic proxy
// authentication (407 otherwise) and records the targets it served.
class TProxyTeste {
public:
    TProxyTeste(std::string usuario, std::string senha);
    ~TProxyTeste();
    TProxyTeste(const TProxyTeste &) = delete;
    TProxyTeste &operator=(const TProxyTeste &) = delete;

    int Porta() const { return FPorta; }
    std::vector<std::string> Alvos() const;
    int Recusadas() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
    int FPorta = 0;
};

// A port on 127.0.0.1 where nothing listens.
int PortaSemServidor();
