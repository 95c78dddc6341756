#pragma once

#include "common/Tipos.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class TPasta;
class TNodo;

// A spreadsheet's text lines: the folder header, one "V" line per item row and
// one "T" line per accumulator row.
QStringList LinhasPlanilhaTexto(TPasta &Pasta);
// The institution code of a folder's lines: 1 for the direct administration,
// otherwise the code of the last institution node before the folder (0 when none).
int CodigoInstituicaoExportacao(const TPasta &Pasta);
// The institution code a folder takes lines for: the code of its nearest
// ancestor that is an institution, 1 when there is none.
int CodigoInstituicaoImportacao(const TPasta &Pasta);

// Rows the system derives or fills (complementary information): an import
// refuses lines for them. The code is given as digits.
bool CodigoRecusadoImportacao(const QString &Codigo);

// The folder's export: the node's title line when asked, then for types "C",
// "E" and "N" its header and rows. A folder whose lists are not loaded loads
// them for the export and unloads them afterwards; the account-name setting
// is put back. False when the node's export fails or the file is missing
// afterwards. Raises EErro on an input or output error.
bool ExportaPastaParaArquivo(TPasta &Pasta, const QString &NomeArquivo, TFileExistWriteAction FileExistWriteAction,
                             bool ImprimeTitulo);
// A node's export: a folder as above, any other node its title line.
bool ExportaNodoOuPastaParaArquivo(TNodo &Nodo, const QString &NomeArquivo, TFileExistWriteAction FileExistWriteAction,
                                   bool ImprimeTitulo);

// The value lines of an import file, read and checked whole before any
// folder is touched.
class TArquivoImportacaoPlanilhas {
public:
    struct TLinhaValor {
        int Linha = 0;  // 1-based line number in the file
        int Cod_Inst = 0;
        int Cod_Past = 0;
        QString Codigo;
        QStringList Valores;
    };

    // Reads the file. False when it cannot be opened. Raises EErro naming the
    // first bad line by its number: a line of a kind other than "T", "V" or
    // "I", or a "V" line with too few fields, an institution or folder code
    // that is not a whole number, or a value the grid does not read as a
    // number (`TVariantGrid::LeNumeroCelula`).
    bool Le(const QString &NomeArquivo);
    // The same over lines already read (numbered from 1).
    void LeLinhas(const QStringList &Linhas, const QString &NomeArquivo = {});

    const std::vector<TLinhaValor> &Valores() const { return FValores; }

    // Offers the lines to a folder of type "E" or "N" (other types do nothing).
    // A folder of type "E" is emptied first. Returns whether a line was taken.
    // Rows that share a display code take that code's lines in file order.
    // A value the target cell refuses (`TPasta::RecusaValor`) raises EErro
    // naming its line before the folder changes.
    bool ImportaPasta(TPasta &Pasta) const;
    // The checks of ImportaPasta alone: raises as it does, changes no value.
    // Returns whether the folder would take a line.
    bool VerificaPasta(TPasta &Pasta) const;

private:
    struct TEscrita {
        int Alvo;
        QStringList Valores;
    };
    // The rows and cell texts the folder's lines go to, checked.
    std::vector<TEscrita> Prepara(TPasta &Pasta, bool &recebeu) const;

    std::vector<TLinhaValor> FValores;
    QString FNomeArquivo;
    // Positions in FValores by folder code, in file order.
    QHash<int, std::vector<std::size_t>> FPorPasta;
};

// The whole import of one folder: reads and checks the whole file first (a
// bad line raises EErro and changes nothing), then takes its lines. False
// when the file cannot be opened; the folder is then unchanged.
bool ImportaPastaDeArquivo(TPasta &Pasta, const QString &NomeArquivo);
