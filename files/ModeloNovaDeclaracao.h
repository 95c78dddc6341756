#pragma once

#include "common/Tipos.h"

#include <QString>

// The choices of the new-declaration dialog and their checks: the kind of
// declaration, the state and municipality, and the bimester, which is the one
// after the municipality's last file in the declarations folder.
class TModeloNovaDeclaracao {
public:
    static constexpr int NumeroBimestres = 6;

    TModeloNovaDeclaracao(QString DirArquivosXML, const TAnoPeriodo &AnoPeriodo);

    // The type page. Clicking an option's text toggles it, so both may end unticked.
    bool DeclaracaoInformacoes = true;
    bool SemBalanco = false;
    void AlternaDeclaracaoInformacoes();
    void AlternaSemBalanco();

    // The identification page; a code of 0 clears the choice.
    void SetUF(int Codigo, const QString &Nome);
    void SetMunicipio(int Codigo, const QString &Nome);
    int CodigoUF() const { return FCodigoUF; }
    int CodigoMunicipio() const { return FCodigoMunicipio; }
    bool MunicipioHabilitado() const { return FCodigoUF != 0; }
    // Whether the period is asked at all (bimonthly editions).
    bool PeriodoVisivel() const { return FTipo == QStringLiteral("B"); }
    // The bimester chosen, 0 when none (no municipality, or all six exist).
    int PeriodoSelecionado() const { return FPeriodoSelecionado; }

    // The bimester after the highest one whose file exists; 7 when the sixth exists.
    static int BimestreSeguinte(const QString &Dir, int CodMuni, int Ano);
    // The warning of a rectified earlier bimester for the chosen one; empty
    // when there is none. Unreadable files are skipped with a log line.
    static QString AvisoRetificacao(const QString &Dir, int CodMuni, int Ano, int Periodo);

    // What OK found.
    enum class TResultadoOk { roAceito, roFaltaUF, roFaltaMunicipio, roFaltaPeriodo, roTodosBimestres, roRecusado };
    // The checks and questions of OK, in order; roRecusado clears the state,
    // municipality and period (the user answered No). On roAceito the results are set.
    TResultadoOk Confirma();
    // The message for a missing field, or for every bimester existing.
    static QString MensagemFalta(TResultadoOk Resultado, const QString &NomeMunicipio = {});

    // Results.
    int Ano() const { return FAno; }
    int Periodo() const { return FPeriodo; }
    const QString &Tipo() const { return FTipo; }
    TTipoDeclaracao Opcao() const { return FOpcao; }
    const QString &NomeMunicipio() const { return FNomeMunicipio; }
    const QString &NomeUF() const { return FNomeUF; }

private:
    void Limpa();

    QString FDir;
    int FAnoOrvak;
    QString FTipo;
    int FCodigoUF = 0;
    QString FNomeUF;
    int FCodigoMunicipio = 0;
    QString FNomeMunicipio;
    int FPeriodoSelecionado = 0;
    bool FTodosBimestres = false;
    int FAno = 0;
    int FPeriodo = 0;
    TTipoDeclaracao FOpcao = TTipoDeclaracao::tdDeclaracaoDados;
};
