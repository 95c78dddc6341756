#pragma once

#include "model/AdministracaoDireta.h"
#include "model/AdministracaoIndireta.h"
#include "model/DadosGerais.h"
#include "model/DeclaracaoResponsabilidade.h"
#include "model/DemonstrativoFuncaoEducacao.h"
#include "model/cInstituicao.h"

class TArvore;
enum class TTipoNodo;

// The data objects behind the entry frames of one run of the program: the
// main window owns them and binds them to the open tree, so that every change
// through a setter marks the declaration changed.
class TDadosDeclaracao {
public:
    TDadosDeclaracao();
    TDadosDeclaracao(const TDadosDeclaracao &) = delete;
    TDadosDeclaracao &operator=(const TDadosDeclaracao &) = delete;

    TDadosGerais DadosGerais;
    TDadosAdministracaoDireta AdministracaoDireta;
    // The institution page of the indirect administration and its list.
    TDadosInstituicao InstituicaoSelecionada;
    TListaInstituicao Instituicoes;
    TDadosDemonstrativoFuncaoEducacao DemonstrativoFuncaoEducacao;
    TDadosDeclaracaoResponsabilidade DeclaracaoResponsabilidade;

    // Changes mark this tree changed from now on (none: changes mark nothing).
    void Conecta(TArvore *Arvore);
    TArvore *Arvore() const { return FArvore; }

    // The data object shown for a fixed node's kind; null for other kinds.
    TDadosFormulario *Formulario(TTipoNodo Tipo);

    // Every object cleared for a new or opened declaration (the list is
    // emptied without freeing the institutions; the statement is laid out).
    void Limpa();

private:
    void MarcaAlterada();
    TArvore *FArvore = nullptr;
};
