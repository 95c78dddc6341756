/*
 * Keeps institutions and the lists that show them tied in both directions: a list points to its
 * institutions, and an institution remembers the lists it stands in. Insertion sets both links,
 * removal drops the back link once no entry is left, and either destructor takes itself out of the
 * other side. Insertion and removal finish by calling Atualiza, so the callback sees the list
 * already changed.
 */
#include "model/cInstituicao.h"

#include "model/cArquivoTexto.h"
#include "model/cArvore.h"
#include "model/cLinhaTexto.h"

#include <algorithm>

TInstituicao::TInstituicao()
{
    SetTipo(TTipoNodo::tnInstituicao);
}

TInstituicao::~TInstituicao()
{
    // The back links are moved out first, so nothing done in Retira or its callback can change the
    // vector being walked.
    const std::vector<TListaInstituicao *> listas = std::move(FListas);
    for (TListaInstituicao *l : listas)
        l->Retira(this);
}

void TInstituicao::CopyTo(TInstituicao *outra) const
{
    if (outra)
        outra->CopyFrom(this);
}

void TInstituicao::CopyFrom(const TInstituicao *outra)
{
    if (!outra || outra == this)
        return;
    // Visible and FListas are left alone: the target takes the data but stays in the lists it
    // already belongs to.
    SetNom_Inst(outra->Nom_Inst());
    Num_Cnpj = outra->Num_Cnpj;
    Cod_Inst = outra->Cod_Inst;
    Nom_Resp = outra->Nom_Resp;
    Num_Tele = outra->Num_Tele;
    Des_Emai = outra->Des_Emai;
    Idn_Dire_Indi = outra->Idn_Dire_Indi;
}

QString TInstituicao::LinhaTexto() const
{
    // Code 2, CNPJ 123 and name A;B give I;2;123;"A;B", the name quoted because it holds the
    // separator.
    return JuntaCamposTexto({QStringLiteral("I"), QString::number(Cod_Inst), Num_Cnpj, Nom_Inst()});
}

bool TInstituicao::ExportaParaArquivo(const QString &NomeArquivo, TFileExistWriteAction FileExistWriteAction,
                                      bool ImprimeTitulo) const
{
    return ExportaLinhasComTitulo(*this, NomeArquivo, FileExistWriteAction, ImprimeTitulo, {LinhaTexto()});
}

// ---------------------------------------------------------------------------

void TListaInstituicao::Atualiza() const
{
    if (OnAtualizacao)
        OnAtualizacao();
}

TListaInstituicao::~TListaInstituicao()
{
    // Without this, an institution that outlives the list would call Retira on a destroyed object.
    for (TInstituicao *i : FItens)
        if (i)
            std::erase(i->FListas, this);
}

void TListaInstituicao::Retira(TInstituicao *Instituicao)
{
    std::erase(FItens, Instituicao);
    Atualiza();
}

void TListaInstituicao::Desliga(TInstituicao *Instituicao)
{
    if (Instituicao && IndexOf(Instituicao) < 0)
        std::erase(Instituicao->FListas, this);
}

void TListaInstituicao::Limpa(bool FreeObjects)
{
    // The entries are swapped out first because Desliga drops a back link only when the list no
    // longer shows the institution. With the links gone, the deletes below do not call back into
    // this list, and Atualiza runs once at the end.
    std::vector<TInstituicao *> itens;
    itens.swap(FItens);
    for (TInstituicao *i : itens)
        Desliga(i);
    if (FreeObjects)
        for (TInstituicao *i : itens)
            if (!i->AOwner())
                delete i;
    Atualiza();
}

int TListaInstituicao::Insere(int Index, TInstituicao *Instituicao)
{
    // An index outside the list appends, a negative one too: with three entries, 5 and -1 both
    // return 3.
    if (Index < 0 || Index >= Count()) {
        FItens.push_back(Instituicao);
        Index = Count() - 1;
    } else {
        FItens.insert(FItens.begin() + Index, Instituicao);
    }
    if (Instituicao && std::find(Instituicao->FListas.begin(), Instituicao->FListas.end(), this) ==
                           Instituicao->FListas.end())
        Instituicao->FListas.push_back(this);
    Atualiza();
    return Index;
}

void TListaInstituicao::Exclui(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    TInstituicao *instituicao = FItens[std::size_t(Index)];
    FItens.erase(FItens.begin() + Index);
    // The entry is already out, so the back link goes only if no second entry shows the same
    // institution.
    Desliga(instituicao);
    Atualiza();
}

int TListaInstituicao::IndexOfInstituicao(const QString &Nom_Inst) const
{
    const QString procurado = Nom_Inst.toUpper();
    for (int i = 0; i < Count(); ++i)
        if (FItens[std::size_t(i)] && FItens[std::size_t(i)]->Nom_Inst().toUpper() == procurado)
            return i;
    return -1;
}

int TListaInstituicao::IndexOfCNPJ(const QString &Num_Cnpj) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItens[std::size_t(i)] && FItens[std::size_t(i)]->Num_Cnpj == Num_Cnpj)
            return i;
    return -1;
}

int TListaInstituicao::IndexOf(const TInstituicao *Instituicao) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItens[std::size_t(i)] == Instituicao)
            return i;
    return -1;
}

TInstituicao *TListaInstituicao::GetInstituicao(int Index) const
{
    return (Index >= 0 && Index < Count()) ? FItens[std::size_t(Index)] : nullptr;
}

QStringList TListaInstituicao::MostrarLista() const
{
    QStringList nomes;
    // A null entry gives an empty row, so that row numbers keep matching list indexes.
    for (const TInstituicao *i : FItens)
        nomes << (i ? i->Nom_Inst() : QString());
    if (nomes.isEmpty())
        nomes << QString();
    return nomes;
}
