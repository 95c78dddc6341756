/*
 * Builds the declaration tree the interface tests work on, from the table sources in the source
 * folder, and finds folders in it by name. The tree gets its configuration and metadata before it
 * is initialised, and institutions are added last.
 */
#include "Amostra.h"

#include "model/cInstituicao.h"
#include "model/cPasta.h"

TAmostra::TAmostra(int periodo, bool instituicoes)
{
    Loja.CarregaFontes(QStringLiteral(ORVAK_SOURCE_DIR "/data/tabelas"));
    Config = std::make_unique<TConfiguracaoSistema>(2020, periodo, QStringLiteral("B"), QStringLiteral("M"));
    // The tree only borrows this pointer. Config is declared before Arvore in the struct, so it is
    // destroyed after the tree.
    Arvore.ConfiguracaoSistema = Config.get();
    Arvore.SetMetadados(&Loja);
    Arvore.ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
    Arvore.Inicializa(2020, periodo, QStringLiteral("M"));
    Arvore.InicializaPastas();
    if (!instituicoes)
        return;
    for (int codigo : {2, 3}) {
        auto inst = std::make_unique<TInstituicao>();
        inst->SetNom_Inst(QStringLiteral("Instituto %1").arg(codigo));
        inst->Cod_Inst = codigo;
        inst->Idn_Dire_Indi = QStringLiteral("I");
        inst->SetNum_Nive(2);
        Arvore.InsereInstituicao(std::move(inst));
    }
}

TPasta *TAmostra::Pasta(const QString &nome) const
{
    for (int i = 0; i < Arvore.Count(); ++i)
        if (TPasta *p = Arvore.GetPasta(i); p && p->Nom_Past().trimmed() == nome)
            return p;
    return nullptr;
}
