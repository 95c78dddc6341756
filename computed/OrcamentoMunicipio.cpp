#include "computed/OrcamentoMunicipio.h"

#include "store/DataGeral.h"

namespace {

std::vector<TLinhaOrcamento> Linhas(TTabela &tabela, const QString &campoCodigo, const QString &campoValor)
{
    std::vector<TLinhaOrcamento> r;
    if (!tabela.Active())
        return r;
    r.reserve(std::size_t(tabela.RecordCount()));
    for (tabela.First(); !tabela.Eof(); tabela.Next()) {
        TLinhaOrcamento l;
        l.Num_Ano = int(tabela.FieldByName(QStringLiteral("NUM_ANO")).AsInteger());
        l.Num_Peri = int(tabela.FieldByName(QStringLiteral("NUM_PERI")).AsInteger());
        l.Cod_UF = int(tabela.FieldByName(QStringLiteral("COD_UF")).AsInteger());
        l.Cod_Muni = int(tabela.FieldByName(QStringLiteral("COD_MUNI")).AsInteger());
        l.Codigo = tabela.FieldByName(campoCodigo).AsString();
        l.Idn_Clas = tabela.FieldByName(QStringLiteral("IDN_CLAS")).AsString();
        l.Valor = tabela.FieldByName(campoValor).AsMoney();
        r.push_back(std::move(l));
    }
    tabela.First();
    return r;
}

}  // namespace

TOrcamentoDtmGeral::TOrcamentoDtmGeral(TdtmGeral &Geral, const QString &Sig_UF, int Cod_Muni)
    : FGeral(Geral), FSig_UF(Sig_UF), FCod_Muni(Cod_Muni)
{
}

std::vector<TLinhaOrcamento> TOrcamentoDtmGeral::ReceitasOrcadas() const
{
    FGeral.ObtemDadosReceitasOrcadas(FSig_UF, FCod_Muni);
    return Linhas(FGeral.cdsRO_Municipio, QStringLiteral("COD_EXIB"), QStringLiteral("VAL_DECL"));
}

std::vector<TLinhaOrcamento> TOrcamentoDtmGeral::DespesasOrcadas() const
{
    FGeral.ObtemDadosDespesasOrcadas(FSig_UF, FCod_Muni);
    return Linhas(FGeral.cdsDO_Municipio, QStringLiteral("COD_SUBF"), QStringLiteral("VALOR"));
}
