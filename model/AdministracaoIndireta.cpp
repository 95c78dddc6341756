/*
 * Checks an institution's form fields and applies add, change and delete to the tree and the
 * institution list together. Each operation does its checks first and returns null or false before
 * altering anything if one fails; on success it marks the tree's data as changed. The tree takes
 * ownership of a new institution, while the list is given a plain pointer to the same object, so
 * both must be updated in step.
 */
#include "model/AdministracaoIndireta.h"

#include "common/Funcoes.h"
#include "model/cArvore.h"
#include "model/cInstituicao.h"

#include <QSignalBlocker>

namespace {

const QString MensagemCNPJInvalido = QStringLiteral("CNPJ inválido.");
const QString MensagemDuplicada =
    QStringLiteral("Já existe instituição de administração indireta cadastrada com este nome.");

} // namespace

void TDadosInstituicao::MostraInstituicao(const TInstituicao &i)
{
    // Showing an institution is no edit: the fields are set again, the
    // declaration stays unchanged.
    {
        const QSignalBlocker bloqueio(this);
        SetNome(i.Nom_Inst());
        SetCNPJ(i.Num_Cnpj);
        SetResponsavel(i.Nom_Resp);
        SetTelefone(i.Num_Tele);
        SetEmail(i.Des_Emai);
    }
    // Emitted after the blocker's scope has ended; inside it the signal would be swallowed and
    // listeners would keep showing the old values.
    emit Reiniciado();
}

void TDadosInstituicao::Limpa()
{
    FNome.clear();
    FCNPJ.clear();
    FResponsavel.clear();
    FTelefone.clear();
    FEmail.clear();
    emit Reiniciado();
}

std::optional<TFalhaCampo> TDadosInstituicao::Verifica() const
{
    // The first failure wins, so with both name and CNPJ empty just the name is reported.
    if (FNome.trimmed().isEmpty())
        return TFalhaCampo{MensagemPreenchaCampo(QStringLiteral("Nome")), int(TCampoInstituicao::Nome)};
    if (FCNPJ.trimmed().isEmpty())
        return TFalhaCampo{MensagemPreenchaCampo(QStringLiteral("CNPJ")), int(TCampoInstituicao::CNPJ)};
    if (!ValidaCNPJ(FCNPJ))
        return TFalhaCampo{MensagemCNPJInvalido, int(TCampoInstituicao::CNPJ)};
    return std::nullopt;
}

QString TDadosInstituicao::NomeControle(TCampoInstituicao campo)
{
    // Indexed by the enum's value, so a new field needs its name at the same position here.
    static const char *const nomes[] = {"edtNome", "mseCNPJ", "edtResponsavel", "mseTelefone", "edtEmail"};
    return QString::fromLatin1(nomes[int(campo)]);
}

QString MensagemInstituicaoDuplicada()
{
    return MensagemDuplicada;
}

bool NomeInstituicaoDuplicado(const TListaInstituicao &Lista, const QString &Nome, int Propria)
{
    const QString procurado = Nome.toUpper();
    // Skipping Propria lets an institution keep its own name when it is altered; with -1 no
    // position is skipped.
    for (int i = 0; i < Lista.Count(); ++i)
        if (i != Propria && Lista.GetInstituicao(i) && Lista.GetInstituicao(i)->Nom_Inst().toUpper() == procurado)
            return true;
    return false;
}

int ProximoCodigoInstituicao(const TListaInstituicao &Lista)
{
    // Codes 2, 5 and 3 move this to 3, then 6, and leave it at 6. Gaps are not filled, and an
    // empty list gives 2.
    int codigo = 2;
    for (int i = 0; i < Lista.Count(); ++i)
        if (const TInstituicao *inst = Lista.GetInstituicao(i); inst && inst->Cod_Inst >= codigo)
            codigo = inst->Cod_Inst + 1;
    return codigo;
}

void AplicaDadosInstituicao(TInstituicao &i, const TDadosInstituicao &d)
{
    i.SetNom_Inst(d.Nome());
    i.Num_Cnpj = d.CNPJ();
    i.Nom_Resp = d.Responsavel();
    i.Num_Tele = d.Telefone();
    i.Des_Emai = d.Email();
}

std::unique_ptr<TInstituicao> NovaInstituicao(const TDadosInstituicao &Dados, const TListaInstituicao &Lista)
{
    auto i = std::make_unique<TInstituicao>();
    AplicaDadosInstituicao(*i, Dados);
    i->Idn_Dire_Indi = QStringLiteral("I");
    i->SetNum_Nive(2);
    // The code is taken from the list before the new institution joins it, so the list must be up
    // to date here.
    i->Cod_Inst = ProximoCodigoInstituicao(Lista);
    return i;
}

TInstituicao *AdicionaInstituicao(TArvore &Arvore, TListaInstituicao &Lista, const TDadosInstituicao &Dados)
{
    if (NomeInstituicaoDuplicado(Lista, Dados.Nome()))
        return nullptr;
    auto nova = NovaInstituicao(Dados, Lista);
    // The plain pointer is taken before the move, which leaves nova empty.
    TInstituicao *inst = nova.get();
    // A negative result means the tree did not take the node, so the list must not receive the
    // pointer.
    if (Arvore.InsereInstituicao(std::move(nova)) < 0)
        return nullptr;
    Lista.Adiciona(inst);
    Arvore.SetDataChanged(true);
    return inst;
}

bool AlteraInstituicao(TArvore &Arvore, TListaInstituicao &Lista, int Index, const TDadosInstituicao &Dados)
{
    TInstituicao *inst = Lista.GetInstituicao(Index);
    if (!inst || NomeInstituicaoDuplicado(Lista, Dados.Nome(), Index))
        return false;
    AplicaDadosInstituicao(*inst, Dados);
    Lista.Inicializa();
    Arvore.MostrarArvore();
    Arvore.SetDataChanged(true);
    return true;
}

bool ExcluiInstituicao(TArvore &Arvore, TListaInstituicao &Lista, const TNodo *Selecionado)
{
    if (!Selecionado || Selecionado->Tipo() != TTipoNodo::tnInstituicao)
        return false;
    // The node itself, not its name: a name lookup could pick another
    // institution whose name differs only in case and leave the freed node
    // in the list.
    const auto *instituicao = dynamic_cast<const TInstituicao *>(Selecionado);
    // Both positions are looked up before either removal, so a node missing from one side leaves
    // both unchanged.
    const int naLista = instituicao ? Lista.IndexOf(instituicao) : -1;
    const int naArvore = Arvore.GetIndexOfNodo(Selecionado);
    if (naLista < 0 || naArvore < 0)
        return false;
    // The list drops its pointer first, while the node still exists. Selecionado must not be used
    // after the tree's removal.
    Lista.Exclui(naLista);
    Arvore.Exclui(naArvore);
    Arvore.SetDataChanged(true);
    return true;
}
