/*
 * Links the declaration's form objects to the open tree: a change signal from a connected form
 * ends in MarcaAlterada, which flags whichever tree Conecta bound last.
 */
#include "model/DadosDeclaracao.h"

#include "model/cArvore.h"
#include "model/cNodo.h"

TDadosDeclaracao::TDadosDeclaracao()
{
    // The connections are made once, before a tree is bound, because the handler reads FArvore
    // only when a signal arrives. They capture this, so the object must stay at its address.
    for (TDadosFormulario *f : std::initializer_list<TDadosFormulario *>{
             &DadosGerais, &AdministracaoDireta, &InstituicaoSelecionada, &DemonstrativoFuncaoEducacao,
             &DeclaracaoResponsabilidade})
        QObject::connect(f, &TDadosFormulario::Alterado, f, [this] { MarcaAlterada(); });
}

void TDadosDeclaracao::Conecta(TArvore *Arvore)
{
    FArvore = Arvore;
}

void TDadosDeclaracao::MarcaAlterada()
{
    if (FArvore)
        FArvore->SetDataChanged(true);
}

TDadosFormulario *TDadosDeclaracao::Formulario(TTipoNodo Tipo)
{
    switch (Tipo) {
    case TTipoNodo::tnDadosGerais: return &DadosGerais;
    case TTipoNodo::tnAdmDireta: return &AdministracaoDireta;
    // Both node kinds share the one institution page.
    case TTipoNodo::tnAdmIndireta:
    case TTipoNodo::tnInstituicao: return &InstituicaoSelecionada;
    case TTipoNodo::tnDespConsolSubfuncao: return &DemonstrativoFuncaoEducacao;
    case TTipoNodo::tnDeclaracaoResponsabilidade: return &DeclaracaoResponsabilidade;
    default: return nullptr;
    }
}

void TDadosDeclaracao::Limpa()
{
    DadosGerais.Limpa();
    AdministracaoDireta.Limpa();
    InstituicaoSelecionada.Limpa();
    Instituicoes.Limpa(false);
    DemonstrativoFuncaoEducacao.Limpa();
    DeclaracaoResponsabilidade.Limpa();
}
