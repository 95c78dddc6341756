#include "model/cInstituicao.h"

#include "common/Tipos.h"
#include "model/cArquivoTexto.h"
#include "model/cArvore.h"
#include "model/cMetadadosPasta.h"
#include "support/declaracao/ArvoreTeste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TInstituicao, NewCopyAndLine)
{
    TInstituicao a;
    EXPECT_EQ(a.Tipo(), TTipoNodo::tnInstituicao);
    EXPECT_EQ(a.Cod_Inst, 0);
    EXPECT_TRUE(a.Idn_Dire_Indi.isEmpty());
    EXPECT_EQ(a.Num_Nive(), -1);

    a.SetNom_Inst(QStringLiteral("Autarquia; Ensino"));
    a.Cod_Inst = 3;
    a.Num_Cnpj = QStringLiteral("11222333000181");
    a.Nom_Resp = QStringLiteral("José");
    a.Num_Tele = QStringLiteral("3133334444");
    a.Des_Emai = QStringLiteral("a@b.br");
    a.Idn_Dire_Indi = QStringLiteral("I");
    TInstituicao b;
    a.CopyTo(&b);
    EXPECT_EQ(b.Nom_Inst(), a.Nom_Inst());
    EXPECT_EQ(b.Cod_Inst, 3);
    EXPECT_EQ(b.Des_Emai, a.Des_Emai);
    EXPECT_EQ(b.Idn_Dire_Indi, QStringLiteral("I"));
    a.CopyTo(nullptr);
    b.CopyFrom(nullptr);
    EXPECT_EQ(b.LinhaTexto(), QStringLiteral("I;3;11222333000181;\"Autarquia; Ensino\""));
}

TEST(TInstituicao, ExportInTheTreeWithAndWithoutTitle)
{
    TMetadadosPastaMemoria loja;
    loja.AdicionaPasta(ArvoreTeste::Pasta("I", 1, 3, 10, "E", QStringLiteral("Receitas da Instituição"), "R"));
    TArvore arvore;
    arvore.SetMetadados(&loja);
    arvore.ConfiguracaoDeclaracao().InstituicaoAdministracaoIndireta = true;
    arvore.Inicializa(2020, 1, QStringLiteral("M"));
    arvore.InicializaPastas();
    auto nova = std::make_unique<TInstituicao>();
    TInstituicao *inst = nova.get();
    inst->SetNom_Inst(QStringLiteral("Fundação Educacional"));
    inst->Cod_Inst = 3;
    inst->Num_Cnpj = QStringLiteral("11222333000181");
    inst->SetNum_Nive(2);
    const int i = arvore.InsereInstituicao(std::move(nova));
    ASSERT_GT(i, 0);
    EXPECT_EQ(arvore.GetNodo(i), inst);
    EXPECT_EQ(arvore.GetPaiOf(i)->Tipo(), TTipoNodo::tnAdmIndireta);
    EXPECT_EQ(CaminhoNodo(*arvore.GetNodo(i + 1)),
              (QStringList{QStringLiteral("Dados Gerais"), QStringLiteral("Administração Indireta"),
                           QStringLiteral("Fundação Educacional"), QStringLiteral("Receitas da Instituição")}));

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("x.csv"));
    ASSERT_TRUE(inst->ExportaParaArquivo(arquivo, TFileExistWriteAction::fwaAppend, false));
    ASSERT_TRUE(inst->ExportaParaArquivo(arquivo, TFileExistWriteAction::fwaAppend, true));
    EXPECT_FALSE(inst->ExportaParaArquivo(arquivo, TFileExistWriteAction::fwaAbort, true));
    QStringList linhas;
    ASSERT_TRUE(LeLinhasTexto(arquivo, linhas));
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("I;3;11222333000181;Fundação Educacional"),
                                   QStringLiteral("T;Dados Gerais \\ Administração Indireta \\ Fundação Educacional"),
                                   QStringLiteral("I;3;11222333000181;Fundação Educacional")}));
}

TEST(TListaInstituicao, IndexListLookupsAndGridRows)
{
    TInstituicao a, b, c;
    a.SetNom_Inst(QStringLiteral("FUNDAÇÃO MUNICIPAL"));
    a.Num_Cnpj = QStringLiteral("1");
    b.SetNom_Inst(QStringLiteral("Autarquia"));
    b.Num_Cnpj = QStringLiteral("2");
    c.SetNom_Inst(QStringLiteral("Consórcio"));
    TListaInstituicao lista;
    int redesenhos = 0;
    lista.OnAtualizacao = [&] { ++redesenhos; };
    EXPECT_EQ(lista.MostrarLista(), QStringList{QString()});
    EXPECT_EQ(lista.Adiciona(&a), 0);
    EXPECT_EQ(lista.Adiciona(&b), 1);
    EXPECT_EQ(lista.Insere(0, &c), 0);
    EXPECT_EQ(lista.Insere(99, &c), 3);
    EXPECT_EQ(redesenhos, 4);
    lista.Exclui(3);
    EXPECT_EQ(lista.MostrarLista(),
              (QStringList{QStringLiteral("Consórcio"), QStringLiteral("FUNDAÇÃO MUNICIPAL"), QStringLiteral("Autarquia")}));
    EXPECT_EQ(lista.IndexOfInstituicao(QStringLiteral("Fundação Municipal")), 1);
    EXPECT_EQ(lista.IndexOfInstituicao(QStringLiteral("Fundação")), -1);
    EXPECT_EQ(lista.IndexOfCNPJ(QStringLiteral("2")), 2);
    EXPECT_EQ(lista.IndexOfCNPJ(QStringLiteral("3")), -1);
    EXPECT_EQ(lista.GetInstituicao(5), nullptr);
    lista.Limpa(false);
    EXPECT_EQ(lista.Count(), 0);
    EXPECT_EQ(a.Nom_Inst(), QStringLiteral("FUNDAÇÃO MUNICIPAL"));
}
