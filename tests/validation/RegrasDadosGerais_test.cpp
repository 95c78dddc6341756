/*
 * Tests the validation rules of the general data by breaking a sample in one respect per rule and
 * stating the finding that must follow. Each entry joins a rule key to a lambda that spoils a
 * TExecucao, the expected status and text and, where the finding has a target, the field and tree
 * node it points to. The helpers only build entries; no data is altered until VerificaRegras
 * receives the whole list at the end. Whatever an entry or its lambda refers to must therefore
 * outlive the helper that built it.
 */
#include "support/ExecucaoAmostra.h"

#include <deque>

// The general-data rules, each spoiled in one place of the sample.
// Left out:
// - 125.1: it has no check, so its finding is never judged.
// - 172.1: judged in the year's first period only; the sample is period 6.
namespace {

using S = TCriticaStatus;
using T = TTargetType;
using C = TCampoDadosGerais;
using R = TCampoResponsavel;

// A person in charge of the general data, by rule.
TDadosResponsavel &Pessoa(TExecucao &e, C quem) { return *const_cast<TDadosResponsavel *>(e.Dados.DadosGerais.Responsavel(quem)); }

// The four rules of a person in charge: a field left empty, a short phone,
// a wrong CPF check digit and an e-mail without its domain.
void Responsavel(std::vector<TRegra> &regras, int regra, C quem, const char *nome)
{
    // The entries are given bare pointers from c_str, so the strings need an owner that lives past
    // this call, hence static. A deque leaves its elements in place on push_back; a vector would
    // move them when it grows and could leave earlier pointers dangling.
    static std::deque<std::string> chaves;
    // Joins the rule number and the condition number, so 110 and 2 give 110.2, and returns a
    // pointer into the string just stored.
    const auto chave = [&](int cond) {
        chaves.push_back(std::to_string(regra) + "." + std::to_string(cond));
        return chaves.back().c_str();
    };
    const std::string de = std::string(" informado nos dados do ") + nome;
    static std::deque<std::string> textos;
    // This finding lists the empty fields by label, and Bairro is the one emptied below. Emptying
    // another field means changing this text and the target field of the entry too.
    textos.push_back(std::string("Preencha os seguintes campos dos dados do ") + nome + ": Bairro.");
    const char *faltam = textos.back().c_str();
    textos.push_back("O telefone" + de + " é inválido.");
    const char *telefone = textos.back().c_str();
    textos.push_back("O CPF" + de + " é inválido.");
    const char *cpf = textos.back().c_str();
    textos.push_back("O e-mail" + de + " é inválido.");
    const char *email = textos.back().c_str();
    // The lookup waits for an execution, because none exists while the list is being built. It
    // captures nothing and can be shared by the four entries.
    const auto nodo = [](const TExecucao &e) -> const TNodo * { return e.Amostra.Arvore.GetNodo(TTipoNodo::tnDadosGerais); };
    // The lambdas take quem by value: they run after this function has returned, when a reference
    // to the parameter would dangle.
    regras.push_back({chave(1), [quem](TExecucao &e) { Pessoa(e, quem).SetBairro({}); }, S::csPendente, faltam,
                      T::ttWinControl, nullptr, nullptr, int(R::Bairro), nodo});
    // The phone is filled in but has four digits, so the invalid-phone finding is expected and not
    // the one for an empty field.
    regras.push_back({chave(2), [quem](TExecucao &e) { Pessoa(e, quem).SetTelefone(u"1133"_qs); }, S::csPendente, telefone,
                      T::ttWinControl, nullptr, nullptr, int(R::Telefone), nodo});
    regras.push_back({chave(3),
                      [quem](TExecucao &e) {
                          // Index 10 below is the last digit only if the sample stores the CPF as
                          // eleven digits without punctuation.
                          QString errado = Pessoa(e, quem).CPF();
                          // Moves the last check digit up by one, wrapping at ten: 4 becomes 5 and
                          // 9 becomes 0. The first ten digits of a CPF allow just one value here,
                          // so the changed number is wrong whatever valid CPF the sample holds.
                          errado[10] = QChar(u'0' + (errado[10].digitValue() + 1) % 10);
                          Pessoa(e, quem).SetCPF(errado);
                      },
                      S::csPendente, cpf, T::ttWinControl, nullptr, nullptr, int(R::CPF), nodo});
    regras.push_back({chave(4), [quem](TExecucao &e) { Pessoa(e, quem).SetEmail(u"responsavel@"_qs); }, S::csPendente, email,
                      T::ttWinControl, nullptr, nullptr, int(R::Email), nodo});
}

// A total of the general data moved by one unit.
std::function<void(TExecucao &)> Mais(C campo, TMoeda delta = TMoeda::DeInteiro(1))
{
    // The value is read when the rule runs, so 500 in the sample becomes 501. That is enough for
    // the rules that expect "difere", and it means the untouched sample must hold totals that
    // agree.
    return [=](TExecucao &e) { e.Dados.DadosGerais.SetValor(campo, e.Dados.DadosGerais.Valor(campo) + delta); };
}

// Writes a default TMoeda to the field, which the rules whose text starts with "Informe" must
// report as a value not given.
std::function<void(TExecucao &)> Zera(C campo)
{
    return [=](TExecucao &e) { e.Dados.DadosGerais.SetValor(campo, TMoeda()); };
}

TRegra Geral(const char *chave, std::function<void(TExecucao &)> altera, S status, const char *texto, C campo)
{
    return {chave, std::move(altera), status, texto, T::ttWinControl, nullptr, nullptr, int(campo),
            [](const TExecucao &e) -> const TNodo * { return e.Amostra.Arvore.GetNodo(TTipoNodo::tnDadosGerais); }};
}

}  // namespace

TEST(RegrasDadosGerais, EachRuleFailsOnItsFaultAndPassesOnTheSample)
{
    std::vector<TRegra> regras;
    // Each call adds four entries, such as 110.1 to 110.4, so these make sixteen. The title goes
    // into the expected texts and has to match the findings, accents included.
    Responsavel(regras, 110, C::Governante, "Prefeito");
    Responsavel(regras, 113, C::SecretarioEducacao, "Secretário de Educação");
    Responsavel(regras, 115, C::ContadorGeral, "Contador Responsável");
    Responsavel(regras, 117, C::SecretarioFazenda, "Secretário de Fazenda");

    const auto adm = [](const TExecucao &e) -> const TNodo * { return e.Amostra.Arvore.GetNodo(TTipoNodo::tnAdmDireta); };
    // The order rules need a later stage to overtake the one before it. Adding one unit would do
    // so only if the two totals were already that close, so 160.1, 162.1 and 164.1 add 1000000000.
    const TMoeda milhao = TMoeda::DeInteiro(1000000000);
    // Rules such as 140.2 and 143.2 expect the education amount of the sheets to exceed the total,
    // so they set the total to 1 and not to zero, which would be the fault of 140.1 and 143.1. In
    // 127.1 the accountant receives the CPF of the Governante, and the finding points to the
    // latter.
    const std::vector<TRegra> outras = {
        {"120.1", [](TExecucao &e) { e.Dados.AdministracaoDireta.SetTelefone({}); }, S::csPendente,
         "Preencha os seguintes campos da Administração Consolidada: Telefone.", T::ttWinControl, nullptr, nullptr,
         int(TCampoAdministracaoDireta::Telefone), adm},
        {"120.2",
         [](TExecucao &e) {
             // The finding says that no such sheet was filled in, so the loop clears every
             // matching folder and does not stop at the first.
             for (TPasta *p : e.Amostra.Pastas())
                 if (p->Idn_Tipo_Past() == QLatin1String("E") && p->Idn_Desp_Rece == QLatin1String("D") && p->Cod_Grup == 3) {
                     // The lists are loaded first, so that the clearing works on a loaded sheet.
                     p->CarregaListasPlanilha();
                     p->LimpaPlanilha();
                 }
         },
         S::csPendente, "Nenhuma planilha de despesa por subfunção foi preenchida."},
        {"127.1", [](TExecucao &e) { Pessoa(e, C::ContadorGeral).SetCPF(Pessoa(e, C::Governante).CPF()); }, S::csPendente,
         "O mesmo e-mail ou CPF foi informado para responsáveis diferentes.", T::ttWinControl, nullptr, nullptr,
         int(C::Governante)},
        Geral("130.1", Zera(C::RecePrevAtua), S::csPendente, "Informe nos Dados Gerais o valor da receita prevista atualizada.",
              C::RecePrevAtua),
        Geral("130.2", Mais(C::RecePrevAtua), S::csPendente, "A receita prevista atualizada informada nos Dados Gerais difere",
              C::RecePrevAtua),
        Geral("135.1", Zera(C::ReceReal), S::csPendente, "Informe nos Dados Gerais o valor da receita realizada.", C::ReceReal),
        Geral("135.2", Mais(C::ReceReal), S::csPendente, "A receita realizada informada nos Dados Gerais difere", C::ReceReal),
        Geral("137.1", Zera(C::ReceOrca), S::csPendente, "Informe nos Dados Gerais o valor da receita orçada", C::ReceOrca),
        Geral("137.2", Mais(C::ReceOrca), S::csPendente, "A receita orçada informada nos Dados Gerais difere", C::ReceOrca),
        Geral("139.1", Mais(C::DespDotaAtua), S::csAviso, "A dotação atualizada informada nos Dados Gerais difere",
              C::DespDotaAtua),
        Geral("140.1", Zera(C::DespDotaAtua), S::csPendente, "Informe nos Dados Gerais o valor total da dotação atualizada",
              C::DespDotaAtua),
        Geral("140.2",
              [](TExecucao &e) { e.Dados.DadosGerais.SetValor(C::DespDotaAtua, TMoeda::DeInteiro(1)); },
              S::csPendente, "A dotação atualizada com educação das planilhas de despesa é maior", C::DespDotaAtua),
        Geral("143.1", Zera(C::DespEmpe), S::csPendente, "Informe nos Dados Gerais o valor total da despesa empenhada",
              C::DespEmpe),
        Geral("143.2", [](TExecucao &e) { e.Dados.DadosGerais.SetValor(C::DespEmpe, TMoeda::DeInteiro(1)); }, S::csPendente,
              "A despesa empenhada com educação das planilhas de despesa é maior", C::DespEmpe),
        Geral("145.1", Zera(C::DespLiqu), S::csPendente, "Informe nos Dados Gerais o valor total da despesa liquidada",
              C::DespLiqu),
        Geral("145.2", [](TExecucao &e) { e.Dados.DadosGerais.SetValor(C::DespLiqu, TMoeda::DeInteiro(1)); }, S::csPendente,
              "A despesa liquidada com educação das planilhas de despesa é maior", C::DespLiqu),
        Geral("147.1", Zera(C::DespPaga), S::csPendente, "Informe nos Dados Gerais o valor total da despesa paga", C::DespPaga),
        Geral("147.2", [](TExecucao &e) { e.Dados.DadosGerais.SetValor(C::DespPaga, TMoeda::DeInteiro(1)); }, S::csPendente,
              "A despesa paga com educação das planilhas de despesa é maior", C::DespPaga),
        Geral("149.1", Zera(C::DespOrca), S::csPendente, "Informe nos Dados Gerais o valor total da despesa orçada", C::DespOrca),
        Geral("149.2", [](TExecucao &e) { e.Dados.DadosGerais.SetValor(C::DespOrca, TMoeda::DeInteiro(1)); }, S::csPendente,
              "A despesa orçada com educação das planilhas de despesa é maior", C::DespOrca),
        Geral("151.1", Mais(C::DespOrca), S::csAviso, "A despesa orçada informada nos Dados Gerais difere da receita orçada.",
              C::DespOrca),
        Geral("160.1", Mais(C::DespEmpe, milhao), S::csPendente,
              "A dotação atualizada informada nos Dados Gerais é menor que a despesa empenhada.", C::DespDotaAtua),
        Geral("162.1", Mais(C::DespLiqu, milhao), S::csPendente,
              "A despesa empenhada informada nos Dados Gerais é menor que a despesa liquidada.", C::DespEmpe),
        Geral("164.1", Mais(C::DespPaga, milhao), S::csPendente,
              "A despesa liquidada informada nos Dados Gerais é menor que a despesa paga.", C::DespLiqu),
        Geral("170.1", [](TExecucao &e) { e.Dados.DadosGerais.SetDeclaracaoRetificadora(TDadosGerais::RetificadoraNenhuma); },
              S::csPendente, "Informe se a declaração é retificadora.", C::DeclaracaoRetificadora),
        Geral("170.2", [](TExecucao &e) { e.Dados.DadosGerais.SetDeclaracaoRetificadora(TDadosGerais::RetificadoraSim); },
              S::csPendente, "Informe a justificativa da declaração retificadora.", C::JustificativaRetificacao),
        // The choice and its short justification are one answer of the page.
        Geral("170.3",
              [](TExecucao &e) {
                  // The answer must be Sim for a justification to be asked for at all, as 170.2
                  // shows by setting this alone.
                  e.Dados.DadosGerais.SetDeclaracaoRetificadora(TDadosGerais::RetificadoraSim);
                  // 149 characters is one short of the 150 that the expected text demands, so this
                  // tests the very edge of the limit.
                  e.Dados.DadosGerais.SetJustificativaRetificacao(TTextoMemo(QString(149, u'x')));
              },
              S::csPendente, "A justificativa da declaração retificadora deve ter pelo menos 150 caracteres.",
              C::JustificativaRetificacao),
        Geral("174.1", [](TExecucao &) { DeclaracaoIndisponibilidade = true; }, S::csPendente,
              "Informe a justificativa da declaração sem balanço.", C::JustificativaSemBalanco),
        Geral("175.1", [](TExecucao &) { DeclaracaoIndisponibilidade = true; }, S::csAviso,
              "Esta é uma declaração de indisponibilidade de dados.", C::JustificativaSemBalanco),
    };
    // The entries are copied behind those of the persons in charge; their char pointers stay
    // valid, being literals or strings in the static deques.
    regras.insert(regras.end(), outras.begin(), outras.end());
    // 174.1 and 175.1 make the same change and expect different findings, so one fault can raise
    // more than the finding its entry names. That change sets a variable outside the TExecucao,
    // unlike the other entries, which alter the execution they are given.
    VerificaRegras(regras);
}
