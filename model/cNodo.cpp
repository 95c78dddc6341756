/*
 * Gives a tree node its kind and, for the fixed kinds, the caption and depth that go with it, all
 * from one switch. Month captions are looked up by two-month period, which comes from the caller
 * or, when that is 0, from the owner. Selecting a node is handed to the owner, so a node without
 * one does nothing.
 */
#include "model/cNodo.h"

TNodo::~TNodo() = default;

QString TNodo::TextoMes(int periodo, bool segundoMes)
{
    static const char *const meses[6][2] = {
        {"01 - Janeiro", "02 - Fevereiro"}, {"03 - Março", "04 - Abril"},  {"05 - Maio", "06 - junho"},
        {"07 - Julho", "08 - Agosto"},      {"09 - Setembro", "10 - Outubro"}, {"11 - Novembro", "12 - Dezembro"},
    };
    if (periodo < 1 || periodo > 6)
        return {};
    // Each period spans two months: period 2 with segundoMes true reads meses[1][1], "04 - Abril".
    return QString::fromUtf8(meses[periodo - 1][segundoMes ? 1 : 0]);
}

void TNodo::SetTipo(TTipoNodo tipo, int periodo)
{
    FTipo = tipo;
    // A node built before SetOwner has nobody to ask: the period stays 0 and TextoMes leaves a
    // month caption empty.
    if (periodo == 0 && FOwner)
        periodo = FOwner->PeriodoConfigurado();
    auto fixo = [this](const char *texto, int nivel) {
        FTexto = QString::fromUtf8(texto);
        FNivel = nivel;
    };
    switch (tipo) {
    case TTipoNodo::tnDadosGerais: fixo("Dados Gerais", 0); break;
    case TTipoNodo::tnAdmDireta: fixo("Administração Consolidada", 1); break;
    case TTipoNodo::tnAdmIndireta: fixo("Administração Indireta", 1); break;
    case TTipoNodo::tnDespConsolSubfuncao: fixo("Demonstrativo da Função Educação (Administração Consolidada)", 1); break;
    case TTipoNodo::tnLimitesConstitucionais: fixo("Justificativa para o Cumprimento dos Limites Constitucionais", 1); break;
    case TTipoNodo::tnDeclaracaoResponsabilidade: fixo("Declaração de Responsabilidade", 1); break;
    case TTipoNodo::tnRemuneracaoProfissional: fixo("Remuneração dos Profissionais de Educação", 1); break;
    case TTipoNodo::tnRemuneracaoProfissional1:
        FTexto = TextoMes(periodo, false);
        FNivel = 2;
        break;
    case TTipoNodo::tnRemuneracaoProfissional2:
        FTexto = TextoMes(periodo, true);
        FNivel = 2;
        break;
    // These kinds keep whatever caption and depth they have; TPasta sets its own.
    case TTipoNodo::tnNone:
    case TTipoNodo::tnInstituicao:
    case TTipoNodo::tnPasta: break;
    }
}

void TNodo::SetFocus()
{
    if (FOwner)
        FOwner->SelecionaNodo(this);
}

TFormulario::TFormulario(TTipoNodo tipo, int periodo)
{
    SetTipo(tipo, periodo);
}
