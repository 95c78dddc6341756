/*
 * Supplies the wording of the responsibility statement and keeps its answers and notes. The texts
 * that name the court of accounts take it from TribunalContas on each call, so they are built when
 * asked for rather than stored. Limpa resets the answers directly and announces it once with
 * Reiniciado, while the methodology choice is normally changed through its setter.
 */
#include "model/DeclaracaoResponsabilidade.h"

QStringList TDadosDeclaracaoResponsabilidade::TextosEsclarecimentoMetodologia()
{
    // The first text states that the two calculation methods are equal, the second that they
    // differ; readers that use the position as the choice depend on this order.
    return {QStringLiteral("A metodologia de cálculo adotada pelo Orvak para obtenção do percentual de aplicação de "
                           "recursos em MDE é igual àquela adotada pelo %1.")
                .arg(TribunalContas()),
            QStringLiteral("A metodologia de cálculo adotada pelo Orvak para obtenção do percentual de aplicação de "
                           "recursos em MDE difere daquela adotada pelo %1.")
                .arg(TribunalContas())};
}

QString TDadosDeclaracaoResponsabilidade::TituloDiferencasMetodologia()
{
    return QStringLiteral("Especifique no campo abaixo as divergências entre a metodologia de cálculo do Orvak e a do %1:")
        .arg(TribunalContas());
}

QString TDadosDeclaracaoResponsabilidade::TextoCertidaoTC()
{
    return QStringLiteral("Possui Certidão do %1 atestando a regularidade do ente quanto ao cumprimento dos limites "
                          "mínimos constitucionais de aplicação de recursos em MDE.")
        .arg(TribunalContas());
}

QString TDadosDeclaracaoResponsabilidade::TextoDecisaoJudicial()
{
    return QStringLiteral("Possui decisão judicial em favor do ente suspendendo os efeitos do percentual de aplicação de "
                          "recursos em MDE calculado pelo Orvak.");
}

void TDadosDeclaracaoResponsabilidade::SetEsclarecimentoMetodologia(int escolha)
{
    // Any unknown number is turned into MetodologiaNenhuma before Muda sees it, so FEscolha never
    // holds a choice without a meaning.
    if (escolha != MetodologiaIgual && escolha != MetodologiaDifere)
        escolha = MetodologiaNenhuma;
    Muda(FEscolha, escolha, TCampoDeclaracaoResponsabilidade::EsclarecimentoMetodologia);
}

void TDadosDeclaracaoResponsabilidade::Limpa()
{
    FEscolha = MetodologiaNenhuma;
    FDiferencas = {};
    FCertidao = false;
    FDecisao = false;
    FNotaRREO = {};
    FNotaFUNDEB = {};
    // The administration's name is emptied too, so it has to be set again after a reset.
    FNomeAdministracao.clear();
    emit Reiniciado();
}

QString TDadosDeclaracaoResponsabilidade::NomeControle(TCampoDeclaracaoResponsabilidade campo)
{
    // The order must match TCampoDeclaracaoResponsabilidade, as the enum value indexes the table
    // unchecked.
    static const char *const nomes[] = {"rdgEsclarecimentoMetodologia", "memDiferencasMetodologia", "chbCertidaoTC",
                                        "chbDecisaoJudicial",           "memNotaRodapeRREO",        "memNotaRodapeFUNDEB"};
    return QString::fromLatin1(nomes[int(campo)]);
}
