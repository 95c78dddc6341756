#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TAnoPeriodo;

// The header fields of a declaration file that the file lists use.
struct TCabecalhoArquivo {
    QString Cod_Muni;
    QString Nom_Muni;
    QString Sig_UF;
    QString Num_Ano;
    QString Num_Peri;
    QString VersaoOrvak;
    QString Declaracao_Retificadora;  // of "Dados_Gerais"
    QString Tipo_Declaracao;          // of "Dados_Gerais"
};
// Reads a whole declaration file and gives its header; nothing, with the
// reason in `Motivo`, when the file is not well-formed XML or is not this
// program's declaration (root "Orvak" with "Configuracao" first).
std::optional<TCabecalhoArquivo> LeCabecalhoArquivo(const QString &Arquivo, QString *Motivo = nullptr);
using TLeitorCabecalho = std::function<std::optional<TCabecalhoArquivo>(const QString &Arquivo, QString *Motivo)>;

// One declaration file of a list.
struct TArquivo {
    QString Codigo;   // "Cod_Muni"
    QString Dir;      // with trailing separator
    QString Nome;     // file name
    bool Repetido = false;  // a file of the same municipality was listed before it
    QString Dono;     // "Nom_Muni - Sig_UF"
    QString Ano;      // "Num_Ano"
    QString Periodo;  // "Num_Peri"

    QString Caminho() const { return Dir + Nome; }
    // "Sabará - MG (M317130_2020_1.xml)"
    QString Legenda() const { return Dono + QStringLiteral(" (") + Nome + u')'; }
};

// The declaration files of a folder that a user may pick, sorted by caption,
// and the names of the ".xml" files left out.
struct TListaArquivos {
    std::vector<TArquivo> Arquivos;
    QStringList Recusados;
};
// Lists the ".xml" files (extension in any case) of the folder whose header
// reads as this program's declaration of the year, with a version and a code
// that fits the entity kind ("M": a municipality code). Each file left out is
// logged with its reason.
TListaArquivos ListaArquivosDeclaracao(const QString &Dir, QChar TipoEnteFederado, int Ano,
                                       const TLeitorCabecalho &Leitor = {});
// "Não foi possível abrir o(s) seguinte(s) arquivo(s): a.xml, b.xml."; empty
// when nothing was left out.
QString MensagemArquivosRecusados(const TListaArquivos &Lista);

// The ticks of a file list: all ticked at first; ticking one unticks the other
// ticked files of the same municipality, year and period.
class TSelecaoArquivos {
public:
    explicit TSelecaoArquivos(std::vector<TArquivo> Arquivos);
    int Count() const { return int(FArquivos.size()); }
    const TArquivo &Arquivo(int Index) const { return FArquivos[std::size_t(Index)]; }
    bool Marcado(int Index) const { return FMarcas[std::size_t(Index)]; }
    // Returns the indexes whose tick changed (the one given included).
    std::vector<int> Marca(int Index, bool Marcado);
    bool OkHabilitado() const;
    std::vector<TArquivo> Escolhidos() const;

private:
    std::vector<TArquivo> FArquivos;
    std::vector<bool> FMarcas;
};

// The answer to "replace this file?".
enum class TRespostaSubstituicao { rsSim, rsNao, rsCancelar, rsNaoParaTodos, rsSimParaTodos };

// What the back-up and restore ask of the screen.
class IDialogosCopiaSeguranca {
public:
    virtual ~IDialogosCopiaSeguranca() = default;
    // Shows the list; false when cancelled, else the ticked files.
    virtual bool SelecionaArquivos(const TListaArquivos &Lista, std::vector<TArquivo> &Escolhidos) = 0;
    // A folder, or empty when the picker was cancelled.
    virtual QString EscolhePasta(const QString &Titulo) = 0;
    virtual TRespostaSubstituicao PerguntaSubstituicao(const QString &Mensagem) = 0;
};

// Whether the two paths name the same file or folder: the same device and
// inode when both exist (links, bind mounts, "." parts), else the clean form.
bool MesmoCaminho(const QString &A, const QString &B);

// Copies declaration files of the declarations folder to a chosen folder.
// A replaced file is kept aside until the end, and put back when the user
// cancels. Every copy that fails is named; "concluído" only when all copies
// succeeded.
void CriaCopiaSeguranca(const TAnoPeriodo &AnoPeriodo, const QString &DirOrigem, IDialogosCopiaSeguranca &Dialogos);
// Copies backed-up files of the year from a chosen folder into the
// declarations folder under their standard names. True when at least one
// file was restored. A cancel keeps the files already restored.
bool RestauraCopiaSeguranca(const TAnoPeriodo &AnoPeriodo, const QString &DirDestino,
                            IDialogosCopiaSeguranca &Dialogos);
