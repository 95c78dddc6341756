#include "model/DadosDeclaracao.h"

#include "model/cArvore.h"
#include "model/cNodo.h"

TDadosDeclaracao::TDadosDeclaracao()
{
    Conecta(nullptr);
}

void TDadosDeclaracao::Conecta(TArvore *Arvore)
{
    FArvore = Arvore;
    TDadosFormulario::TAlteracao marca;
    if (Arvore)
        marca = [Arvore] { Arvore->SetDataChanged(true); };
    DadosGerais.SetOnAlteracao(marca);
    AdministracaoDireta.SetOnAlteracao(marca);
    InstituicaoSelecionada.SetOnAlteracao(marca);
    DemonstrativoFuncaoEducacao.SetOnAlteracao(marca);
    DeclaracaoResponsabilidade.SetOnAlteracao(marca);
}

TDadosFormulario *TDadosDeclaracao::Formulario(TTipoNodo Tipo)
{
    switch (Tipo) {
    case TTipoNodo::tnDadosGerais: return &DadosGerais;
    case TTipoNodo::tnAdmDireta: return &AdministracaoDireta;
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
