#include "model/cInstituicao.h"

#include "model/cArquivoTexto.h"
#include "model/cArvore.h"
#include "model/cLinhaTexto.h"

TInstituicao::TInstituicao()
{
    SetTipo(TTipoNodo::tnInstituicao);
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
    return JuntaCamposTexto({QStringLiteral("I"), QString::number(Cod_Inst), Num_Cnpj, Nom_Inst()});
}

bool TInstituicao::ExportaParaArquivo(const QString &NomeArquivo, TFileExistWriteAction FileExistWriteAction,
                                      bool ImprimeTitulo) const
{
    if (!ExportaNodoParaArquivo(*this, NomeArquivo, FileExistWriteAction, ImprimeTitulo))
        return false;
    AcrescentaLinhasTexto(NomeArquivo, {LinhaTexto()});
    return true;
}

// ---------------------------------------------------------------------------

void TListaInstituicao::Atualiza() const
{
    if (OnAtualizacao)
        OnAtualizacao();
}

void TListaInstituicao::Limpa(bool FreeObjects)
{
    std::vector<TInstituicao *> itens;
    itens.swap(FItens);
    if (FreeObjects)
        for (TInstituicao *i : itens)
            if (!i->AOwner())
                delete i;
    Atualiza();
}

int TListaInstituicao::Insere(int Index, TInstituicao *Instituicao)
{
    if (Index < 0 || Index >= Count()) {
        FItens.push_back(Instituicao);
        Index = Count() - 1;
    } else {
        FItens.insert(FItens.begin() + Index, Instituicao);
    }
    Atualiza();
    return Index;
}

void TListaInstituicao::Exclui(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    FItens.erase(FItens.begin() + Index);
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
    for (const TInstituicao *i : FItens)
        nomes << (i ? i->Nom_Inst() : QString());
    if (nomes.isEmpty())
        nomes << QString();
    return nomes;
}
