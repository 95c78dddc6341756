#pragma once

class TControleCriticas;

// Each unit of numbered checks registers the checks of its rule numbers.
void RegistraVerificacoesDadosGerais(TControleCriticas &controle);
void RegistraVerificacoesReceitas(TControleCriticas &controle);
void RegistraVerificacoesDespesas(TControleCriticas &controle);
void RegistraVerificacoesValoresCalculados(TControleCriticas &controle);
void RegistraVerificacoesFundeb(TControleCriticas &controle);
void RegistraVerificacoesDemonstrativos(TControleCriticas &controle);
