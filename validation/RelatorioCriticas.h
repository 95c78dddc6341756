#pragma once

#include "common/Relatorio.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class TCritica;
class TGruposCriticas;
class TCriticasRemuneracao;
enum class TCriticaStatus;

// "530.1 - Título"; without ".condition" when the condition is 0 and
// `OmiteCondicaoZero`.
QString TituloCritica(const TCritica &Critica, bool OmiteCondicaoZero);
// "Pendente", "Aviso", "Inibida", "Não avaliada", or empty for an ok finding.
QString TextoStatusCritica(TCriticaStatus Status);

// The findings report as rows: the groups that have a pending or warning
// finding, each with those findings in group order.
struct TItemRelCriticas {
    QString CodigoNome;
    QString Status;
    QString Descricao;
    TCriticaStatus StatusCritica;
};
struct TGrupoRelCriticas {
    QString Nome;
    std::vector<TItemRelCriticas> Itens;
};
struct TDadosRelCriticas {
    QString UF;
    QString Municipio;
    QString Exercicio;  // "Orvak 2020"
    int TotalPendencias = 0;
    int TotalAvisos = 0;
    int TotalInibidas = 0;
    std::vector<TGrupoRelCriticas> Grupos;
};
TDadosRelCriticas MontaDadosRelCriticas(const TGruposCriticas &Grupos, const QString &Municipio, const QString &UF,
                                        int Ano);

// The printed pages: one page (or more) per group, the header on every page,
// "Página: n" at the foot.
inline const QString TituloRelCriticas = QStringLiteral("Relatório de Críticas do Orvak");
TRelatorio GeraRelatorioCriticas(const TDadosRelCriticas &Dados);

// The staff-pay findings as the list shows them: rule and condition ("900.5"),
// month, formatted CPF and name.
using TLinhaCriticaRemuneracao = std::array<QString, 4>;
std::vector<TLinhaCriticaRemuneracao> LinhasCriticasRemuneracao(const TCriticasRemuneracao &Lista);

// The export's file name: a name ending in ".csv" in any letter case stays as
// typed; any other extension is replaced by ".CSV".
QString NomeArquivoExportacaoCsv(const QString &Arquivo);
// One line of fields joined by ";"; a field holding ";", a double quote or a
// line break is put between double quotes, its quotes doubled.
QString LinhaCsv(const QStringList &Campos);
// Writes the list, one line per finding (no header), in Windows-1252 with
// CR LF line ends; the previous file stays on failure. Raises EErro.
void ExportaCriticasRemuneracao(const QString &Arquivo, const TCriticasRemuneracao &Lista);
