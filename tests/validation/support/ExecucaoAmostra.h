#pragma once

// A whole run of the municipal controller over the fully filled sample
// declaration, and the table of one-place faults the rule tests run on it.
#include "validation/ControleCriticas_Mun.h"

#include "common/Funcoes.h"
#include "common/Utils.h"
#include "computed/Valores_Calculados_Mun.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "model/cPasta.h"
#include "model/cRemuneracaoProfissional.h"
#include "store/DataGeral.h"
#include "store/Metadados.h"
#include "table/FonteTabela.h"
#include "table/TabelaDados.h"
#include "validation/UClsControleLeituraCriticas.h"

#include "support/declaracao/ArvoreTeste.h"
#include "support/declaracao/DeclaracaoAmostra.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

// The sample store's rule table as a table file.
inline QString TabelaRegras(const QTemporaryDir &dir)
{
    const QString arquivo = dir.filePath(QStringLiteral("ME_Criticas_Teste.xml"));
    LeFonteTabela(ArvoreTeste::PastaFontes() + QStringLiteral("/ME_Criticas_Teste.tsv"))->SaveToFile(arquivo);
    return arquivo;
}

// A whole run of the municipal controller over the fully filled sample
// declaration, its entry pages and its staff pay; `Altera` spoils the sample
// before the run.
struct TExecucao {
    TDeclaracaoAmostra Amostra{6};
    TDadosDeclaracao Dados;
    std::unique_ptr<TCentralDados> Central;
    std::unique_ptr<TValoresCalculados_Mun> Valores;
    TClsControleLeituraCriticas Marcas;
    TControleCriticas_Mun Controle;
    QTemporaryDir Dir;

    explicit TExecucao(const std::function<void(TExecucao &)> &Altera = {})
    {
        DeclaracaoIndisponibilidade = false;
        Amostra.PreencheDadosDeclaracao(Dados);
        Central = Amostra.CentralDados();
        if (Altera)
            Altera(*this);
        Valores = Amostra.Valores();
        Controle.ConfiguracaoSistema = &Amostra.Configuracao;
        Controle.ControleLeituraCriticas = &Marcas;
        Controle.DadosDeclaracao = &Dados;
        Controle.CentralDados = Central.get();
        Controle.CarregaTestesCriticas(TabelaRegras(Dir));
        Executou = Controle.Execute(&Amostra.Arvore, Valores.get());
        DeclaracaoIndisponibilidade = false;
    }

    bool Executou = false;

    // The failed findings: key ("530.1") to status.
    std::map<QString, TCriticaStatus> Falhas() const
    {
        std::map<QString, TCriticaStatus> r;
        for (int g = 0; g < Controle.GruposCriticas().Total(); ++g) {
            const TGrupoCriticas &grupo = *Controle.GruposCriticas().Get(g);
            for (int k = 0; k < grupo.Total(); ++k)
                if (const TCritica &c = *grupo.GetCritica(k); c.Falhou())
                    r[c.Chave()] = c.Status;
        }
        return r;
    }

    const TCritica *Critica(const QString &chave) const
    {
        for (int g = 0; g < Controle.GruposCriticas().Total(); ++g) {
            const TGrupoCriticas &grupo = *Controle.GruposCriticas().Get(g);
            for (int k = 0; k < grupo.Total(); ++k)
                if (grupo.GetCritica(k)->Chave() == chave)
                    return grupo.GetCritica(k);
        }
        return nullptr;
    }

    // Sets a cell of the first folder with that code.
    void Celula(int Cod_Past, const char *conta, const char *coluna, TMoeda valor)
    {
        Celula(Amostra.Pasta(Cod_Past), conta, coluna, valor);
    }

    void Celula(TPasta *p, const char *conta, const char *coluna, TMoeda valor)
    {
        ASSERT_NE(p, nullptr);
        p->CarregaListasPlanilha();
        const int k = p->Itens.GetIndexOfCodExib(QString::fromLatin1(conta));
        const int c = p->Colunas.GetIndexOfIdnClas(QString::fromLatin1(coluna));
        ASSERT_GE(k, 0) << conta;
        ASSERT_GE(c, 0) << coluna;
        p->SetItemValue(c, k, FormataValor(valor));
    }

    TMoeda ValorCelula(TPasta *p, const char *conta, const char *coluna) const
    {
        p->CarregaListasPlanilha();
        const int k = p->Itens.GetIndexOfCodExib(QString::fromLatin1(conta));
        const int c = p->Colunas.GetIndexOfIdnClas(QString::fromLatin1(coluna));
        return k < 0 || c < 0 ? TMoeda() : p->GetItemValue(c, k);
    }

    // The consolidated revenue folder the revenue checks read.
    TPasta *ReceitaConsolidada() const { return Amostra.Arvore.GetPastaConsolidada(QStringLiteral("R")); }

    // Sets an account of the consolidated revenue folder.
    void Receita(const char *conta, const char *coluna, TMoeda valor) { Celula(ReceitaConsolidada(), conta, coluna, valor); }
    TMoeda Receita(const char *conta, const char *coluna = "RR") const { return ValorCelula(ReceitaConsolidada(), conta, coluna); }

    TDadosEnteFederado &Ente() { return *Amostra.Arvore.ConfiguracaoDeclaracao().EnteFederado->Dados; }
    void MudaUF(int Cod_UF) { Amostra.Arvore.ConfiguracaoDeclaracao().EnteFederado->Cod_UF = Cod_UF; }

    // An accumulator of a folder, by column class and code.
    void Acumulador(TPasta *p, const char *coluna, int codigo, TMoeda valor)
    {
        ASSERT_NE(p, nullptr);
        const int c = p->Colunas.GetIndexOfIdnClas(QString::fromLatin1(coluna));
        const int a = p->Acumuladores.GetIndexOfCodAcum(codigo);
        ASSERT_GE(c, 0) << coluna;
        ASSERT_GE(a, 0) << codigo;
        p->SetAcumuladorValue(c, a, FormataValor(valor));
    }
    TMoeda Acumulador(TPasta *p, const char *coluna, int codigo) const
    {
        const int c = p->Colunas.GetIndexOfIdnClas(QString::fromLatin1(coluna));
        const int a = p->Acumuladores.GetIndexOfCodAcum(codigo);
        return c < 0 || a < 0 ? TMoeda() : p->GetAcumuladorValue(c, a);
    }

    // The first entry folder of group 3 of that kind ("R", "D") in the direct
    // part of the tree (Indireta false) or in the institution's (true).
    TPasta *PastaEntrada(const char *despRece, bool Indireta = false, const char *Cod_Exib = nullptr) const
    {
        const TArvore &a = Amostra.Arvore;
        const int fim = a.No_Adm_Indireta > 0 ? a.No_Adm_Indireta : a.Count();
        for (int i = Indireta ? fim : 1; i < (Indireta ? a.Count() : fim); ++i) {
            TPasta *p = a.GetPasta(i);
            if (p && p->Idn_Tipo_Past() == QLatin1String("E") && p->Idn_Desp_Rece == QLatin1String(despRece)
                && p->Cod_Grup == 3 && !a.TemFilho(i) && (!Cod_Exib || p->Cod_Exib() == QLatin1String(Cod_Exib))) {
                p->CarregaListasPlanilha();
                return p;
            }
        }
        return nullptr;
    }
};

inline QString Descreve(const std::map<QString, TCriticaStatus> &falhas)
{
    QString r;
    for (const auto &[chave, status] : falhas)
        r += chave + (status == TCriticaStatus::csPendente ? QStringLiteral("(P) ") : QStringLiteral("(A) "));
    return r;
}

// One rule condition of a table-driven rule test: the one-place change of
// the sample that makes it fail, and what the finding must then hold.
struct TRegra {
    const char *Chave;
    std::function<void(TExecucao &)> Altera;
    TCriticaStatus Status;
    const char *Texto;  // the message's beginning
    // The expected target: its kind, and for a folder cell the account and
    // column class (null: not checked); for a field its value (-1: not checked).
    TTargetType Tipo = TTargetType::ttNenhum;
    const char *Item = nullptr;
    const char *Coluna = nullptr;
    int Campo = -1;
    // The expected node, from the spoiled run (null: not checked).
    std::function<const TNodo *(const TExecucao &)> Nodo = {};
};

// Each row fails on its own spoiled sample with its status, message and
// target; none of them fails on the unchanged sample.
inline void VerificaRegras(const std::vector<TRegra> &regras)
{
    const TExecucao amostra;
    ASSERT_TRUE(amostra.Executou);
    for (const TRegra &r : regras) {
        const QString chave = QString::fromLatin1(r.Chave);
        const TCritica *ok = amostra.Critica(chave);
        ASSERT_NE(ok, nullptr) << r.Chave;
        EXPECT_FALSE(ok->Falhou()) << r.Chave << " fails on the sample";

        const TExecucao e(r.Altera);
        ASSERT_TRUE(e.Executou) << r.Chave;
        const TCritica *c = e.Critica(chave);
        ASSERT_NE(c, nullptr) << r.Chave;
        EXPECT_TRUE(c->Falhou()) << r.Chave << ": " << Descreve(e.Falhas()).toStdString();
        if (!c->Falhou())
            continue;
        EXPECT_EQ(c->Status, r.Status) << r.Chave;
        EXPECT_TRUE(c->Texto.startsWith(QString::fromUtf8(r.Texto))) << r.Chave << ": " << c->Texto.toStdString();
        const TTarget &alvo = c->TargetFocus;
        EXPECT_EQ(alvo.TargetType, r.Tipo) << r.Chave;
        if (r.Item) {
            EXPECT_EQ(alvo.Item, QString::fromLatin1(r.Item)) << r.Chave;
        }
        if (r.Coluna) {
            EXPECT_EQ(alvo.Coluna, QString::fromLatin1(r.Coluna)) << r.Chave;
        }
        if (r.Campo >= 0) {
            EXPECT_EQ(alvo.Campo, r.Campo) << r.Chave;
        }
        if (r.Nodo) {
            EXPECT_EQ(alvo.Nodo, r.Nodo(e)) << r.Chave;
        }
    }
}

// Changes of the sample the revenue tables share.
inline TMoeda Parte(TMoeda v, int num, int den) { return TMoeda::DeUnidades(v.Unidades() * num / den); }

// The consolidated realised revenue of an account scaled by num/den.
inline std::function<void(TExecucao &)> ReceitaVezes(const char *conta, int num, int den = 1)
{
    return [=](TExecucao &e) { e.Receita(conta, "RR", Parte(e.Receita(conta), num, den)); };
}

// A finding on an account of the first revenue entry folder.
inline TRegra RegraReceita(const char *chave, std::function<void(TExecucao &)> altera, const char *texto, const char *conta,
                           const char *coluna = "RR", TCriticaStatus status = TCriticaStatus::csAviso)
{
    return {chave, std::move(altera), status, texto, TTargetType::ttPasta, conta, coluna, -1,
            [](const TExecucao &e) -> const TNodo * { return e.PastaEntrada("R"); }};
}
