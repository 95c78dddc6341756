#pragma once

#include "model/cDadosFormulario.h"

#include <memory>
#include <optional>

class TArvore;
class TInstituicao;
class TListaInstituicao;
class TNodo;

enum class TCampoInstituicao { Nome, CNPJ, Responsavel, Telefone, Email };

// The five fields of an institution as the institution page and the
// institution dialog hold them (masked fields without the mask's literals).
class TDadosInstituicao : public TDadosFormulario {
public:
    static constexpr int LimiteNome = 100;
    static constexpr int LimiteResponsavel = 100;
    static constexpr int LimiteEmail = 50;

    const QString &Nome() const { return FNome; }
    const QString &CNPJ() const { return FCNPJ; }
    const QString &Responsavel() const { return FResponsavel; }
    const QString &Telefone() const { return FTelefone; }
    const QString &Email() const { return FEmail; }
    void SetNome(const QString &v) { MudaTexto(FNome, v, LimiteNome, TCampoInstituicao::Nome); }
    void SetCNPJ(const QString &v) { MudaTexto(FCNPJ, v, 14, TCampoInstituicao::CNPJ); }
    void SetResponsavel(const QString &v) { MudaTexto(FResponsavel, v, LimiteResponsavel, TCampoInstituicao::Responsavel); }
    void SetTelefone(const QString &v) { MudaTexto(FTelefone, v, 10, TCampoInstituicao::Telefone); }
    void SetEmail(const QString &v) { MudaTexto(FEmail, v.toLower(), LimiteEmail, TCampoInstituicao::Email); }

    // Fills the fields from an institution (the institution page).
    void MostraInstituicao(const TInstituicao &Instituicao);
    void Limpa();

    // The dialog's checks on OK, in order: name, CNPJ filled, CNPJ valid.
    std::optional<TFalhaCampo> Verifica() const;

    static QString NomeControle(TCampoInstituicao campo);

private:
    QString FNome, FCNPJ, FResponsavel, FTelefone, FEmail;
};

// The message of a name already used by another institution.
QString MensagemInstituicaoDuplicada();
// Whether the name belongs, letter case aside, to an institution of the list
// at another position than Propria (-1 for a new institution).
bool NomeInstituicaoDuplicado(const TListaInstituicao &Lista, const QString &Nome, int Propria = -1);
// The code of a new institution: from 2 on, above every code of the list.
int ProximoCodigoInstituicao(const TListaInstituicao &Lista);
// A new institution of the indirect administration from the dialog's fields.
std::unique_ptr<TInstituicao> NovaInstituicao(const TDadosInstituicao &Dados, const TListaInstituicao &Lista);
// Writes the dialog's five fields into the institution (its node caption too).
void AplicaDadosInstituicao(TInstituicao &Instituicao, const TDadosInstituicao &Dados);

// "Adicionar": a new name goes into the list and the tree with its folders;
// the declaration is marked changed. Returns the institution, or null (and
// changes nothing) when the name is already used.
TInstituicao *AdicionaInstituicao(TArvore &Arvore, TListaInstituicao &Lista, const TDadosInstituicao &Dados);
// "Alterar": the institution at Index takes the fields unless another one has
// the name. Returns whether it was changed.
bool AlteraInstituicao(TArvore &Arvore, TListaInstituicao &Lista, int Index, const TDadosInstituicao &Dados);
// "Excluir": the selected institution node leaves the list and
// the tree with its folders. False, changing nothing, when the node is not
// an institution of the list.
bool ExcluiInstituicao(TArvore &Arvore, TListaInstituicao &Lista, const TNodo *Selecionado);
