/*
 * Checks that edits to the form data objects held by TDadosDeclaracao reach the tree as its
 * changed mark and reach listeners as signals. Conecta binds the objects to one tree, and an edit
 * then sets DataChanged and emits CampoAlterado with the field's number. Clearing, or showing an
 * institution, emits Reiniciado instead and leaves the mark alone. The tests therefore reset the
 * mark before each step whose effect they measure.
 */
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
    // One edit for each kind of object, including persons nested in DadosGerais and a cell of the
    // grid, whose changes have to pass through their owner to reach the tree.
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
        // Cleared each round; otherwise the first edit's mark would make the later ones pass.
        arvore.SetDataChanged(false);
        edicoes[i]();
        EXPECT_TRUE(arvore.DataChanged()) << i;
    }
    // Maps a node type to its data object; a plain folder has none and gives nullptr.
    EXPECT_EQ(dados.Formulario(TTipoNodo::tnDadosGerais), &dados.DadosGerais);
    EXPECT_EQ(dados.Formulario(TTipoNodo::tnDespConsolSubfuncao), &dados.DemonstrativoFuncaoEducacao);
    EXPECT_EQ(dados.Formulario(TTipoNodo::tnPasta), nullptr);

    // Binding to nullptr unbinds: the edit below still changes the value but no longer marks the
    // old tree.
    dados.Conecta(nullptr);
    arvore.SetDataChanged(false);
    dados.AdministracaoDireta.SetNome(QStringLiteral("Outra"));
    EXPECT_FALSE(arvore.DataChanged());
    dados.Limpa();
    EXPECT_TRUE(dados.AdministracaoDireta.Nome().isEmpty());
    EXPECT_TRUE(dados.DadosGerais.JustificativaRetificacao().Vazio());
    // The cell typed above was in column 30; column 35 is read here and equals the default amount
    // after clearing.
    EXPECT_EQ(dados.DemonstrativoFuncaoEducacao.Valor(1, 35), TMoeda());
}

// Frames follow the data objects: each change names its field, any number of
// listeners hear it, and clearing is heard without marking the tree.
TEST(TDadosDeclaracao, ChangesAreSignalledPerFieldToEveryListener)
{
    TArvore arvore;
    TDadosDeclaracao dados;
    dados.Conecta(&arvore);

    // The lambdas capture these vectors by reference, and so they are declared ahead of the
    // connections that fill them.
    std::vector<int> campos, outros, pessoa;
    int reinicios = 0;
    QObject::connect(&dados.DadosGerais, &TDadosFormulario::CampoAlterado, [&](int c) { campos.push_back(c); });
    QObject::connect(&dados.DadosGerais, &TDadosFormulario::CampoAlterado, [&](int c) { outros.push_back(c); });
    // Connected to the nested person itself, to compare with what its owner reports.
    QObject::connect(&dados.DadosGerais.SecretarioFazenda(), &TDadosFormulario::CampoAlterado,
                     [&](int c) { pessoa.push_back(c); });
    QObject::connect(&dados.DadosGerais, &TDadosFormulario::Reiniciado, [&] { ++reinicios; });

    dados.DadosGerais.SetValor(TCampoDadosGerais::ReceReal, TMoeda::DeInteiro(7));
    dados.DadosGerais.SetNumeroReciboAnoAnterior(QStringLiteral("123"));
    dados.DadosGerais.SecretarioFazenda().SetCPF(QStringLiteral("12345678909"));
    dados.DadosGerais.SetNumeroReciboAnoAnterior(QStringLiteral("123"));  // same value: no signal
    // Three entries for four calls, in call order. The owner reports the person's edit as its own
    // field SecretarioFazenda, while the person's listener gets the CPF field.
    const std::vector<int> esperados = {int(TCampoDadosGerais::ReceReal), int(TCampoDadosGerais::NumeroReciboAnoAnterior),
                                        int(TCampoDadosGerais::SecretarioFazenda)};
    EXPECT_EQ(campos, esperados);
    EXPECT_EQ(outros, esperados);
    EXPECT_EQ(pessoa, std::vector<int>{int(TCampoResponsavel::CPF)});

    std::vector<int> responsabilidade;
    QObject::connect(&dados.DeclaracaoResponsabilidade, &TDadosFormulario::CampoAlterado,
                     [&](int c) { responsabilidade.push_back(c); });
    // Another form, with its own field numbers, follows the same rule of one signal per change.
    dados.DeclaracaoResponsabilidade.SetEsclarecimentoMetodologia(TDadosDeclaracaoResponsabilidade::MetodologiaDifere);
    dados.DeclaracaoResponsabilidade.SetNotaRodapeFUNDEB(TTextoMemo(QStringLiteral("nota")));
    EXPECT_EQ(responsabilidade,
              (std::vector<int>{int(TCampoDeclaracaoResponsabilidade::EsclarecimentoMetodologia),
                                int(TCampoDeclaracaoResponsabilidade::NotaRodapeFUNDEB)}));

    arvore.SetDataChanged(false);
    dados.DadosGerais.Limpa();
    dados.AdministracaoDireta.Limpa();
    // One restart, although DadosGerais also clears its nested persons. Clearing
    // AdministracaoDireta is not counted, since the listener hangs on DadosGerais.
    EXPECT_EQ(reinicios, 1);
    EXPECT_FALSE(arvore.DataChanged());

    // Showing an institution on its page fills the fields without a change.
    TInstituicao inst;
    inst.SetNom_Inst(QStringLiteral("Autarquia"));
    inst.Num_Cnpj = QStringLiteral("11222333000181");
    int mostradas = 0;
    QObject::connect(&dados.InstituicaoSelecionada, &TDadosFormulario::Reiniciado, [&] { ++mostradas; });
    // Fills the page from the institution in one go: listeners get a single restart instead of a
    // signal for each field, and just looking at an institution does not count as an edit.
    dados.InstituicaoSelecionada.MostraInstituicao(inst);
    EXPECT_EQ(dados.InstituicaoSelecionada.Nome(), QStringLiteral("Autarquia"));
    EXPECT_EQ(mostradas, 1);
    EXPECT_FALSE(arvore.DataChanged());
}
