/*
 * Runs the loaded rule rows in table order, putting each finding in its row's group and holding
 * rule 660 back until the walk ends. The constructor registers the checks by number, so it must
 * finish before a run starts. Execute marks the run as active, lets the base clear the old
 * findings, then evaluates the rows.
 */
#include "validation/ControleCriticas_Mun.h"

#include "common/Excecoes.h"
#include "common/Utils.h"
#include "validation/Verificacoes.h"

TControleCriticas_Mun::TControleCriticas_Mun()
{
    RegistraVerificacoesDadosGerais(*this);
    RegistraVerificacoesReceitas(*this);
    RegistraVerificacoesDespesas(*this);
    RegistraVerificacoesValoresCalculados(*this);
    RegistraVerificacoesFundeb(*this);
    RegistraVerificacoesDemonstrativos(*this);
}

bool TControleCriticas_Mun::AvaliadaSemBalanco(int n)
{
    switch (n) {
    case 110: case 113: case 115: case 117: case 120: case 170: case 172: case 174: case 175: return true;
    default: return false;
    }
}

bool TControleCriticas_Mun::Execute(TArvore *Arvore, TValoresCalculados *ValoresCalculados)
{
    if (EmExecucao())
        throw EErro(QStringLiteral("Uma verificação dos dados já está em andamento."));
    // The destructor clears the flag even when a check throws; left set, it would make the next
    // Execute refuse to start.
    struct TGuarda {
        TControleCriticas_Mun &c;
        explicit TGuarda(TControleCriticas_Mun &controle) : c(controle) { c.MarcaExecucao(true); }
        ~TGuarda() { c.MarcaExecucao(false); }
    } guarda(*this);

    TControleCriticas::Execute(Arvore, ValoresCalculados);
    bool resultado = true;
    TGrupoCriticas *grupo = nullptr;
    const TCriticaTeste *teste660 = nullptr;
    TGrupoCriticas *grupo660 = nullptr;
    const TCriticasTeste &testes = ListaTestesCriticas();
    for (int i = 0; i < testes.Count(); ++i) {
        const TCriticaTeste &teste = *testes.Get(i);
        // A type outside 1 to 8 keeps the previous row's group: types 2 then 9 both land in group
        // 2.
        if (TGrupoCriticas *g = Grupo(teste.IdentificadorTipo.trimmed().toInt()))
            grupo = g;
        if (!grupo)
            continue;
        if (teste.NumeroCritica == 660) {
            teste660 = &teste;
            grupo660 = grupo;
            continue;
        }
        if (!DeclaracaoIndisponibilidade || AvaliadaSemBalanco(teste.NumeroCritica))
            ExecutaCritica(teste, *grupo);
        resultado = !Interrompida();
    }
    if (teste660)
        ExecutaCritica(*teste660, *grupo660);
    return resultado;
}
