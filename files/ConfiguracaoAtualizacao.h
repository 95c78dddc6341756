#pragma once

#include <QString>

// Where the metadata-version request and the downloads go: the settings
// file's section "Atualizacao". The defaults name the maker's example hosts
// and the download account every copy of the program shares.
struct TConfiguracaoAtualizacao {
    // The metadata-version service.
    QString UrlVersaoMetadados;
    // The download server (FTP).
    QString ServidorDownload;
    int PortaDownload = 21;
    QString UsuarioDownload;
    QString SenhaDownload;
    // Folder of the year's store on the server ("%1" is the year) and folder
    // of the census staff files.
    QString PastaMetadados;
    QString PastaProfissionais;
    // Passive transfers (the default; active ones rarely pass a firewall).
    bool ModoPassivo = true;
    int TempoLimiteConexao = 30;   // seconds to connect
    int TempoLimiteResposta = 60;  // seconds without a byte moving

    // Reads the settings file (ArquivoIni() when arquivo is empty).
    static TConfiguracaoAtualizacao Le(const QString &arquivo = {});
};
