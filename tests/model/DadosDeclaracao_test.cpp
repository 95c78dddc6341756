#include "model/DadosDeclaracao.h"

#include "common/VariantGrid.h"
#include "model/cArvore.h"

#include <gtest/gtest.h>

TEST(TDadosDeclaracao, EveryFrameObjectMarksTheBoundTree)
{
    TArvore arvore;
    TDadosDeclaracao dados;
    dados.DemonstrativoFuncaoEducacao.Limpa();  // unbound: marks nothing
    dados.Conecta(&arvore);
    const std::vector<std::function<void()>> edicoes = {
        [&] { dados.DadosGerais.SetJustificativaRetificacao(TTextoMemo(QStringLiteral("texto"))); },
        [&] { dados.DadosGerais.ContadorGeral().SetUF({QStringLiteral("31"), QStringLiteral("MG")}); },
        [&] { dados.DadosGerais.Governante().SetCidade({QStringLiteral("3106200"), QStringLiteral("Belo Horizonte")}); },
        [&] { dados.AdministracaoDireta.SetNome(QStringLiteral("Prefeitura")); },
        [&] { dados.InstituicaoSelecionada.SetResponsavel(QStringLiteral("Ana")); },
        [&] { dados.DeclaracaoResponsabilidade.AlternaCertidaoTC(); },
        [&] { dados.DemonstrativoFuncaoEducacao.Planilha().SetEditText(1, 30, QStringLiteral("5")); },
    };
    for (std::size_t i = 0; i < edicoes.size(); ++i) {
        arvore.SetDataChanged(false);
        edicoes[i]();
        EXPECT_TRUE(arvore.DataChanged()) << i;
    }
    EXPECT_EQ(dados.Formulario(TTipoNodo::tnDadosGerais), &dados.DadosGerais);
    EXPECT_EQ(dados.Formulario(TTipoNodo::tnDespConsolSubfuncao), &dados.DemonstrativoFuncaoEducacao);
    EXPECT_EQ(dados.Formulario(TTipoNodo::tnPasta), nullptr);

    dados.Conecta(nullptr);
    arvore.SetDataChanged(false);
    dados.AdministracaoDireta.SetNome(QStringLiteral("Outra"));
    EXPECT_FALSE(arvore.DataChanged());
    dados.Limpa();
    EXPECT_TRUE(dados.AdministracaoDireta.Nome().isEmpty());
    EXPECT_TRUE(dados.DadosGerais.JustificativaRetificacao().Vazio());
    EXPECT_EQ(dados.DemonstrativoFuncaoEducacao.Valor(1, 35), TMoeda());
}
