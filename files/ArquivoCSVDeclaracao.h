#pragma once

#include <QString>
#include <QStringList>

class TAnoPeriodo;
class TArvore;
class TCentralDados;
class TEnteFederado;
class TListaInstituicao;

// The CPF of a staff-pay or census line: trimmed, read as a number (0 when
// it is none), written with eleven digits and leading zeros.
QString CpfArquivoRemuneracao(const QString &Texto);

// "Exportar dados para arquivo CSV" from the node at Inicio (0: everything).
// Asks before replacing an existing file. Writes the institutions first
// (the start institution, the institution of a start folder of the indirect
// administration, or every institution of the list), then every node from
// the start node down its sub-tree with its title line, a month node of the
// staff pay followed by that month's records. Tells the outcome; true when
// every write succeeded.
bool ExportaArquivoCSV(TArvore &Arvore, int Inicio, const QString &Arquivo, const TListaInstituicao &Instituicoes,
                       const TCentralDados *Central);

// The staff-pay file's check: the errors of each "I" line ("Linha n Erro: ...")
// and the one or two months the file holds. True when no line has errors.
struct TValidacaoRemuneracoes {
    QStringList Erros;
    int Mes1 = 0;
    int Mes2 = 0;
    int Linhas = 0;
};
bool ValidaArquivoRemuneracoes(const QString &Arquivo, const TEnteFederado &Ente, const TAnoPeriodo &AnoPeriodo,
                               TValidacaoRemuneracoes &Resultado);
// Replaces the staff pay of the checked file's months by its records;
// returns how many were read.
int ImportaRemuneracoes(const QString &Arquivo, const TEnteFederado &Ente, const TValidacaoRemuneracoes &Validacao,
                        TCentralDados &Central);
// The institution lines at the head of the file: a name already in the list
// takes the file's code (unless another institution holds it); a new name
// becomes an institution of the indirect administration with its folders.
// Returns how many institutions were created.
int ImportaInstituicoes(const QString &Arquivo, TArvore &Arvore, TListaInstituicao &Instituicoes);

// "Importar dados de arquivo CSV" into the node at Inicio (0: everything,
// after the user confirms that the revenue and expense data are replaced).
// The whole file is read and checked first: a bad line refuses it, naming
// the line, with nothing changed. A start node of the staff pay imports the
// checked staff-pay lines (errors listed through MostraMensagem). An
// institution or the whole declaration imports the institution lines. Then
// every folder without children of the sub-tree takes its lines. Tells the
// outcome; returns the number of folders and records imported.
int ImportaArquivoCSV(TArvore &Arvore, int Inicio, const QString &Arquivo, TListaInstituicao &Instituicoes,
                      TCentralDados *Central, const TEnteFederado &Ente, const TAnoPeriodo &AnoPeriodo);
