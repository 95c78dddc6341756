/*
 * Loads the table of validation rules and checks a declaration against them, leaving the results
 * in numbered groups. CarregaTestesCriticas fills FTestes, IniciaExecucao binds the tree and
 * clears the previous results, and ExecutaCritica turns one test row into a TCritica, adds it to a
 * group and passes it to the check registered for its rule number. The shared Verifica operations
 * read accounts from the tree or fields from the general data, ask CriticaHabilitada whether the
 * condition applies, and record message, status and target, usually through Falha. That order
 * matters, because CriticaHabilitada resets the status.
 */
#include "validation/ControleCriticas.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Utils.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "model/cInstituicao.h"
#include "model/cPasta.h"
#include "model/cRemuneracaoProfissional.h"
#include "table/TabelaDados.h"
#include "validation/UClsControleLeituraCriticas.h"

#include <vector>

// The position is the group number minus one, as Grupo and the constructor index it, so reordering
// the names would relabel the groups.
const std::array<const char *, TControleCriticas::NumeroGrupos> TControleCriticas::NomesGrupos = {
    "Dados Gerais",
    "Receitas",
    "Duplicatas",
    "Despesas",
    "Valores calculados",
    "Informações Complementares",
    "Demonstrativo da Função Educação",
    "Declaração de Responsabilidade",
};

// Revenue accounts that may not hold a positive value in an institution of the indirect
// administration; VerificaContasReceitaIndevidas reports the first match in this order.
const QStringList TControleCriticas::ContasReceitaIndevidas = {
    "41112010000", "41112020000", "41112080000", "41113050000", "41113060000", "41721010200",
    "41721010500", "41721099901", "41721099902", "41721099903", "41911080000", "41911380000",
    "41911390000", "41911400000", "41913080000", "41913110000", "41913120000", "41913130000",
    "41931110000", "41931120000", "41931130000", "47112030000", "47112060000", "47113060000",
    "49721010200", "49721010500", "49722010100", "49722010200", "49722010400",
};

// For rule 205 the item-by-item comparison in VerificaPrevisaoReceita is limited to these
// accounts.
const QStringList TControleCriticas::ContasPrevisaoReceita205 = {
    "41112040000", "41721010200", "41721350100", "41721350300", "41721360000",
    "41722010100", "41722010200", "41722010400", "41724010000",
};

// Compares a * b with c without rounding and returns -1, 0 or 1. Multiplying two amounts squares
// the scale, so c is multiplied by it once more; __int128 has room for the product of two 64-bit
// values. With a scale of 10000, for instance, 2.00 * 1.10 is 20000 * 11000 and 2.20 is 22000 *
// 10000, which are equal, so the result is 0.
int ComparaProduto(TMoeda a, TMoeda b, TMoeda c)
{
    const __int128 p = __int128(a.Unidades()) * b.Unidades();
    const __int128 q = __int128(c.Unidades()) * TMoeda::Escala;
    return p < q ? -1 : (p > q ? 1 : 0);
}

namespace {

// Accepts surrounding spaces. On failure valor is set to 0, so callers must test the result and
// not the number.
bool EhInteiro(const QString &texto, int &valor)
{
    bool ok = false;
    valor = texto.trimmed().toInt(&ok);
    return ok;
}

// Rounds with a step of 100 raw units; VerificaRelacaoContasReceita applies it to both accounts
// before comparing them.
TMoeda Arredonda2(TMoeda v)
{
    return TMoeda::DeUnidades(ArredondaParaPar(v.Unidades(), 100));
}

}  // namespace

TControleCriticas::TControleCriticas()
{
    // FGrupos owns the groups, while FGruposCriticas receives plain pointers to the same objects
    // in the same order.
    for (int i = 0; i < NumeroGrupos; ++i) {
        FGrupos[std::size_t(i)] = std::make_unique<TGrupoCriticas>(QString::fromUtf8(NomesGrupos[std::size_t(i)]));
        FGruposCriticas.Adiciona(FGrupos[std::size_t(i)].get());
    }
}

TControleCriticas::~TControleCriticas()
{
    // Empties the list of plain pointers while the groups still exist, since the members are
    // destroyed after this body.
    FGruposCriticas.Limpa();
}

TGrupoCriticas *TControleCriticas::Grupo(int idnTipo) const
{
    // Group numbers start at 1; 0, negative numbers and those above NumeroGrupos give null.
    return idnTipo >= 1 && idnTipo <= NumeroGrupos ? FGrupos[std::size_t(idnTipo - 1)].get() : nullptr;
}

TPasta *TControleCriticas::PastaConsolidadaReceita() const
{
    return FArvore ? FArvore->GetPastaConsolidada(QStringLiteral("R")) : nullptr;
}

TPasta *TControleCriticas::PastaConsolidadaDespesa() const
{
    return FArvore ? FArvore->GetPastaConsolidada(QStringLiteral("D")) : nullptr;
}

// Reads the rule table row by row into a local vector and moves it to FTestes only after the last
// row is accepted. A refused row throws, which leaves FTestes as it was. Rows are added to those
// already loaded, since nothing is cleared here.
void TControleCriticas::CarregaTestesCriticas(const QString &ArquivoTestesCriticas)
{
    TTabela tabela(QStringLiteral("ME_Criticas_Teste"));
    tabela.SetFileName(ArquivoTestesCriticas);
    tabela.SetIndexFieldNames(QStringLiteral("NUM_CRIT;NUM_COND"));
    tabela.Open();
    const int periodo = PeriodoConfigurado();
    std::vector<std::unique_ptr<TCriticaTeste>> lidos;
    // Set once a row with a valid group has been seen. Before that, a group number out of range is
    // refused; afterwards it is accepted, so groups 9 then 3 fail but 3 then 9 load.
    bool temGrupo = false;
    // Counts rows in the order of rule and condition set above, which need not be their order in
    // the file.
    int linha = 0;
    for (tabela.First(); !tabela.Eof(); tabela.Next()) {
        ++linha;
        // Throws, so the code after each call can rely on the checked condition. The last three
        // values share one arg call, which keeps a percent sign in the table text from being taken
        // for another placeholder.
        const auto recusa = [&](const QString &motivo) {
            throw EErro(QStringLiteral("Tabela de críticas \"%1\", linha %2 (crítica %3, condição %4): %5.")
                            .arg(ArquivoTestesCriticas.section(u'/', -1))
                            .arg(linha)
                            .arg(tabela.FieldByName(QStringLiteral("NUM_CRIT")).AsString(),
                                 tabela.FieldByName(QStringLiteral("NUM_COND")).AsString(), motivo));
        };
        if (tabela.FieldByName(QStringLiteral("NUM_CRIT")).IsNull()
            || tabela.FieldByName(QStringLiteral("NUM_COND")).IsNull())
            recusa(QStringLiteral("número da crítica ou da condição ausente"));
        auto t = std::make_unique<TCriticaTeste>(tabela.FieldByName(QStringLiteral("NUM_CRIT")).AsInteger(),
                                                 tabela.FieldByName(QStringLiteral("NUM_COND")).AsInteger());
        t->NumAno = tabela.FieldByName(QStringLiteral("NUM_ANO")).AsInteger();
        t->NumPeri = tabela.FieldByName(QStringLiteral("NUM_PERI")).AsInteger();
        t->NomeCriticaArmazenado = tabela.FieldByName(QStringLiteral("NOM_CRIT")).AsString();
        t->IdentificadorTipo = tabela.FieldByName(QStringLiteral("IDN_TIPO")).AsString();
        t->ValorMargemErro = tabela.FieldByName(QStringLiteral("VAL_MARG_ERRO")).AsMoney();
        t->ValorReferencia = tabela.FieldByName(QStringLiteral("VAL_REFE")).AsMoney();
        t->IdentificadorTipoCondicao = tabela.FieldByName(QStringLiteral("IDN_TIPO_COND")).AsString();
        t->DescricaoColuna = tabela.FieldByName(QStringLiteral("DES_COLU")).AsString();
        t->DescricaoTeste = tabela.FieldByName(QStringLiteral("DES_TEST")).AsString();
        t->DescricaoCondicao = tabela.FieldByName(QStringLiteral("DES_COND")).AsString();
        t->MensagemErroArmazenada = tabela.FieldByName(QStringLiteral("DES_MENS_ERRO")).AsString();

        int grupo = 0;
        if (!EhInteiro(t->IdentificadorTipo, grupo))
            recusa(QStringLiteral("o grupo \"%1\" não é um número").arg(t->IdentificadorTipo));
        if (grupo >= 1 && grupo <= NumeroGrupos)
            temGrupo = true;
        else if (!temGrupo)
            recusa(QStringLiteral("o grupo %1 não existe").arg(grupo));
        if (t->IdentificadorTipoCondicao != QLatin1String("P") && t->IdentificadorTipoCondicao != QLatin1String("A"))
            recusa(QStringLiteral("o tipo da condição \"%1\" não é \"P\" nem \"A\"").arg(t->IdentificadorTipoCondicao));

        // Kept unless its condition number lies in 501 to 507 and its period
        // is another: the rows of rules 501 to 507 stay for every period.
        if (t->NumeroCondicao >= 501 && t->NumeroCondicao <= 507 && t->NumPeri != periodo)
            continue;
        lidos.push_back(std::move(t));
    }
    tabela.Close();
    for (auto &t : lidos)
        FTestes.Adiciona(std::move(t));
}

// Clears what belongs to one run: the remuneration findings, the interrupted flag and the contents
// of the groups. The loaded tests and the registered checks stay, so they serve repeated runs.
void TControleCriticas::IniciaExecucao(TArvore *arvore, TValoresCalculados *valores)
{
    FArvore = arvore;
    FValoresCalculados = valores;
    FCriticasRemuneracao.Limpa();
    FInterrompida = false;
    for (auto &g : FGrupos)
        g->Limpa();
}

bool TControleCriticas::Execute(TArvore *Arvore, TValoresCalculados *ValoresCalculados)
{
    IniciaExecucao(Arvore, ValoresCalculados);
    return false;
}

void TControleCriticas::Registra(int NumeroCritica, TVerificacao Verificacao)
{
    // The check is stored under the rule number alone, so it serves all conditions of that rule
    // and has to look at NumeroCondicao itself.
    FVerificacoes.insert(NumeroCritica, std::move(Verificacao));
}

void TControleCriticas::Verifica(TCritica &Critica)
{
    // A rule without a registered check is left untouched, so it does not fail.
    const auto it = FVerificacoes.constFind(Critica.Codigo);
    if (it != FVerificacoes.constEnd())
        (*it)(*this, Critica);
}

// Adds up all items carrying the account code: two items of 100 and 50 give 150. A missing folder,
// sheet, column or account gives zero, so a caller cannot tell an absent account from an empty
// one.
TMoeda TControleCriticas::ObtemValorDaConta(const TPasta *Pasta, const QString &Coluna, const QString &Conta)
{
    if (!Pasta || !Pasta->Planilha())
        return {};
    const int c = Pasta->Colunas.GetIndexOfIdnClas(Coluna);
    if (c < 0)
        return {};
    std::vector<int> indices;
    if (!Pasta->Itens.GetIndexesOfCodExib(Conta, indices))
        return {};
    TMoeda soma;
    for (int i : indices)
        soma += Pasta->GetItemValue(c, i);
    return soma;
}

TMoeda TControleCriticas::ObtemValorDoAcumulador(const TPasta *Pasta, const QString &Coluna, int CodAcum)
{
    if (!Pasta || !Pasta->Planilha())
        return {};
    const int c = Pasta->Colunas.GetIndexOfIdnClas(Coluna);
    const int a = Pasta->Acumuladores.GetIndexOfCodAcum(CodAcum);
    if (c < 0 || a < 0)
        return {};
    return Pasta->GetAcumuladorValue(c, a);
}

// The three columns are read together: if one of them is absent all the values stay zero, even for
// the columns that exist.
TControleCriticas::TValoresDespesa TControleCriticas::ObtemValoresDespesaConta(const QString &Conta, const TPasta *Pasta)
{
    TValoresDespesa v;
    if (!Pasta || !Pasta->Planilha())
        return v;
    const int de = Pasta->Colunas.GetIndexOfIdnClas(QStringLiteral("DE"));
    const int dl = Pasta->Colunas.GetIndexOfIdnClas(QStringLiteral("DL"));
    const int dp = Pasta->Colunas.GetIndexOfIdnClas(QStringLiteral("DP"));
    std::vector<int> indices;
    if (de < 0 || dl < 0 || dp < 0 || !Pasta->Itens.GetIndexesOfCodExib(Conta, indices))
        return v;
    for (int i : indices) {
        v.DE += Pasta->GetItemValue(de, i);
        v.DL += Pasta->GetItemValue(dl, i);
        v.DP += Pasta->GetItemValue(dp, i);
    }
    return v;
}

// Replaces each percent sign followed by an ASCII letter with the next value, whatever the letter.
// With values 2021 and 2020, %d/%d becomes 2021/2020; with a single value A, %s %d becomes A %d,
// because leftover placeholders are copied. Inserted values are not scanned again, and a percent
// sign before a space or digit stays.
QString TControleCriticas::SubstituiParametros(const QString &Texto, const QStringList &Valores)
{
    QString r;
    qsizetype proximo = 0;
    for (qsizetype i = 0; i < Texto.size(); ++i) {
        const QChar c = Texto[i];
        if (c == u'%' && i + 1 < Texto.size() && Texto[i + 1].isLetter() && Texto[i + 1].unicode() < 128
            && proximo < Valores.size()) {
            r += Valores[proximo++];
            ++i;
        } else {
            r += c;
        }
    }
    return r;
}

TCriticaTeste *TControleCriticas::ObtemTeste(int NumeroCritica, int NumeroCondicao) const
{
    return FTestes.GetTeste(NumeroCritica, NumeroCondicao);
}

TCriticaTeste *TControleCriticas::ObtemTestePeriodo(int NumeroCritica, int NumeroCondicao, int NumPeri) const
{
    return FTestes.GetTestePeriodo(NumeroCritica, NumeroCondicao, NumPeri);
}

QString TControleCriticas::ObtemNomeCritica(int NumeroCritica) const
{
    for (int i = 0; i < FTestes.Count(); ++i)
        if (FTestes.Get(i)->NumeroCritica == NumeroCritica)
            return FTestes.Get(i)->NomeCritica();
    return {};
}

int TControleCriticas::PeriodoConfigurado() const
{
    if (ConfiguracaoSistema && ConfiguracaoSistema->AnoPeriodo)
        return ConfiguracaoSistema->AnoPeriodo->Periodo();
    return FArvore ? FArvore->PeriodoConfigurado() : 0;
}

int TControleCriticas::AnoConfigurado() const
{
    if (ConfiguracaoSistema && ConfiguracaoSistema->AnoPeriodo)
        return ConfiguracaoSistema->AnoPeriodo->Ano();
    return FArvore ? FArvore->Num_Ano() : 0;
}

// Picks column DE in the last period of the year and DL in the others, as well as when no period
// is configured.
QString TControleCriticas::ObtemColunaDespesa() const
{
    const bool ultimo = ConfiguracaoSistema && ConfiguracaoSistema->AnoPeriodo
        && ConfiguracaoSistema->AnoPeriodo->UltimoPeriodoAno;
    return ultimo ? QStringLiteral("DE") : QStringLiteral("DL");
}

const TDadosEnteFederado *TControleCriticas::DadosEnte() const
{
    if (!FArvore)
        return nullptr;
    const TEnteFederado *ente = FArvore->ConfiguracaoDeclaracao().EnteFederado.get();
    return ente ? ente->Dados.get() : nullptr;
}

int TControleCriticas::Cod_UF() const
{
    return FArvore ? FArvore->Cod_UF() : 0;
}

// Decides whether a condition applies and also writes its status, despite being const: csInibida
// when it is inhibited, otherwise csOk. It must therefore run before Falha, as a later call would
// wipe out a recorded failure.
bool TControleCriticas::CriticaHabilitada(TCritica &Critica) const
{
    const TDadosEnteFederado *dados = DadosEnte();
    const TListaCriticaInibida *inibidas = dados ? dados->CriticasInibidas.get() : nullptr;
    if (inibidas && inibidas->Inibida(Critica.Codigo, Critica.NumeroCondicao)) {
        Critica.Status = TCriticaStatus::csInibida;
        return false;
    }
    Critica.Status = TCriticaStatus::csOk;
    bool habilitada = FTestes.ExisteCriticaCondicao(Critica.Codigo, Critica.NumeroCondicao);
    // For condition 1 of rule 530, an inhibition in an earlier year for the same municipality
    // counts as well; for a 2020 declaration the search is given 2019.
    if (Critica.Codigo == 530 && Critica.NumeroCondicao == 1 && inibidas && FArvore) {
        const int ano = FArvore->Num_Ano();
        if (inibidas->InibidaAlgumAnoAnterior(530, 1, ano - 1, FArvore->Cod_UF(), FArvore->Cod_Muni())) {
            Critica.Status = TCriticaStatus::csInibida;
            return false;
        }
    }
    // A rule from 501 to 507 runs only in its own period. Here the status stays csOk, so it is not
    // shown as inhibited.
    if (Critica.Codigo >= 501 && Critica.Codigo <= 507 && Critica.Peri != PeriodoConfigurado())
        return false;
    return habilitada;
}

void TControleCriticas::AdicionaCriticaRemuneracao(const TCriticaTeste &Teste, const TRemuneracaoProfissional &Profissional)
{
    TCriticaRemuneracao c;
    c.NumeroCritica = Teste.NumeroCritica;
    c.NumeroCondicao = Teste.NumeroCondicao;
    c.Mes = Profissional.mes();
    c.CPF = Profissional.cpf();
    c.Nome = Profissional.nome();
    FCriticasRemuneracao.Adiciona(c);
}

void TControleCriticas::ExecutaCritica(const TCriticaTeste &Teste, TGrupoCriticas &Grupo)
{
    // Ownership passes to the group before the check runs. The reference stays usable because the
    // object lives on the heap and only its pointer is moved.
    auto nova = std::make_unique<TCritica>(ControleLeituraCriticas);
    TCritica &critica = *nova;
    critica.Clicavel = true;
    critica.Ano = Teste.NumAno;
    critica.Peri = Teste.NumPeri;
    critica.Codigo = Teste.NumeroCritica;
    critica.NumeroCondicao = Teste.NumeroCondicao;
    critica.Titulo = ObtemNomeCritica(critica.Codigo);
    // Added before it is checked, so the group also holds results that pass or are inhibited.
    Grupo.Adiciona(std::move(nova));
    Verifica(critica);
    if (ProcessaMensagens)
        ProcessaMensagens();
}

void TControleCriticas::Falha(TCritica &Critica, const TTarget &Alvo)
{
    Falha(Critica, Alvo, nullptr);
}

void TControleCriticas::Falha(TCritica &Critica, const TTarget &Alvo, const QStringList &valores)
{
    Falha(Critica, Alvo, &valores);
}

// The template as stored, or formatted with the values when there are some.
void TControleCriticas::Falha(TCritica &Critica, const TTarget &Alvo, const QStringList *valores)
{
    // Without a test row there is no message or status to apply, so the result keeps the state it
    // had.
    const TCriticaTeste *teste = ObtemTeste(Critica.Codigo, Critica.NumeroCondicao);
    if (!teste)
        return;
    Critica.Texto = valores ? FormataMensagem(teste->DescricaoMensagemErro(), *valores) : teste->DescricaoMensagemErro();
    // The status comes from the test row, so the table and not the check decides how a failure is
    // classed.
    Critica.Status = teste->StatusCritica();
    Critica.TargetFocus = Alvo;
}

// A condition without a row has margin zero, which makes any product with it zero.
TMoeda TControleCriticas::Margem(const TCritica &Critica) const
{
    const TCriticaTeste *t = ObtemTeste(Critica.Codigo, Critica.NumeroCondicao);
    return t ? t->ValorMargemErro : TMoeda();
}

TMoeda TControleCriticas::Referencia(const TCritica &Critica) const
{
    const TCriticaTeste *t = ObtemTeste(Critica.Codigo, Critica.NumeroCondicao);
    return t ? t->ValorReferencia : TMoeda();
}

TMoeda TControleCriticas::ValorGeral(TCampoDadosGerais campo) const
{
    return DadosDeclaracao ? DadosDeclaracao->DadosGerais.Valor(campo) : TMoeda();
}

TTarget TControleCriticas::AlvoDadosGerais(TCampoDadosGerais Campo, int Responsavel) const
{
    return TTarget::Controle(FArvore ? FArvore->GetNodo(TTipoNodo::tnDadosGerais) : nullptr, int(Campo), Responsavel);
}

// True for an entry folder of group 3 on the requested side, R for revenue or D for expense; an
// index that is not a folder gives false.
bool TControleCriticas::EhPastaEntradaGrupo3(int indice, const QString &despRece) const
{
    const TPasta *p = FArvore ? FArvore->GetPasta(indice) : nullptr;
    return p && p->Idn_Tipo_Past() == QLatin1String("E") && p->Idn_Desp_Rece == despRece && p->Cod_Grup == 3;
}

// Exclusive end of the direct administration in the tree: with the indirect node at 12 it is 12,
// and without such a node it is the node count.
int TControleCriticas::FimParteDireta() const
{
    if (!FArvore)
        return 0;
    return FArvore->No_Adm_Indireta > 0 ? FArvore->No_Adm_Indireta : FArvore->Count();
}

// Calls f for the revenue folders after the indirect node, with the name of the institution node
// met last before each. f returns false to stop the walk. The name is empty for folders that
// precede any institution.
void TControleCriticas::ParaCadaReceitaIndireta(const std::function<bool(TPasta *, const QString &)> &f) const
{
    if (!FArvore || FArvore->No_Adm_Indireta <= 0)
        return;
    QString instituicao;
    for (int i = FArvore->No_Adm_Indireta + 1; i < FArvore->Count(); ++i) {
        TNodo *nodo = FArvore->GetNodo(i);
        if (nodo->Tipo() == TTipoNodo::tnInstituicao)
            instituicao = static_cast<TInstituicao *>(nodo)->Nom_Inst();
        else if (EhPastaEntradaGrupo3(i, QStringLiteral("R")) && !f(FArvore->GetPasta(i), instituicao))
            return;
    }
}

TPasta *TControleCriticas::PrimeiraPastaEntradaFolha(const QString &despRece) const
{
    if (!FArvore)
        return nullptr;
    for (int i = 0; i < FArvore->Count(); ++i)
        if (EhPastaEntradaGrupo3(i, despRece) && !FArvore->TemFilho(i))
            return FArvore->GetPasta(i);
    return nullptr;
}

QString TControleCriticas::CodigoFormatado(const QString &conta)
{
    // The mask splits the eleven digits, so 41112010000 reads 4.11.12.01.00.00.
    return TPasta::AplicaMascara(conta, u"9.99.99.99.99.99");
}

// ---------------------------------------------------------------------------
// Shared operations

void TControleCriticas::VerificaValorMinimoInformado(TCritica &Critica, TCampoDadosGerais ValorA,
                                                     TCampoDadosGerais ValorB)
{
    Critica.Status = TCriticaStatus::csOk;
    if (Critica.NumeroCondicao == 1 && CriticaHabilitada(Critica) && ValorGeral(ValorA) < ValorGeral(ValorB))
        Falha(Critica, AlvoDadosGerais(ValorA));
}

void TControleCriticas::VerificaTotalInformadoDespesa(TCritica &Critica, int Ano, TCampoDadosGerais Valor,
                                                      const QString &Coluna)
{
    Critica.Status = TCriticaStatus::csOk;
    Critica.Titulo = FormataMensagem(Critica.Titulo, {QString::number(Ano)});
    const TMoeda valor = ValorGeral(Valor);
    if (Critica.NumeroCondicao == 1) {
        // The value is tested before CriticaHabilitada, so an inhibited condition keeps csOk when
        // there is nothing to report.
        if (valor.EhZero() && CriticaHabilitada(Critica))
            Falha(Critica, {});
    } else if (Critica.NumeroCondicao == 2 && CriticaHabilitada(Critica)) {
        const TPasta *d = PastaConsolidadaDespesa();
        const TMoeda s = ObtemValorDaConta(d, Coluna, QStringLiteral("33000000000"))
            + ObtemValorDaConta(d, Coluna, QStringLiteral("34000000000"));
        // With accounts of 1000 and 200 and a margin of 0.5, an informed total of 500 fails
        // because 600 is greater; a total of 600 passes.
        if (s * Margem(Critica) > valor)
            Falha(Critica, {});
    }
    if (Critica.Falhou())
        Critica.TargetFocus = AlvoDadosGerais(Valor);
}

void TControleCriticas::VerificaValoresInformadosIguais(TCritica &Critica, TCampoDadosGerais ValorA,
                                                        TCampoDadosGerais ValorB)
{
    Critica.Status = TCriticaStatus::csOk;
    if (ValorGeral(ValorA) != ValorGeral(ValorB) && CriticaHabilitada(Critica))
        Falha(Critica, AlvoDadosGerais(ValorA));
}

void TControleCriticas::VerificaPrevisaoReceita(TCritica &Critica, int Ano, const QString &Coluna)
{
    Critica.Status = TCriticaStatus::csOk;
    const TMoeda margem = Margem(Critica);
    // Odd conditions fail when r * margin exceeds p, even ones when it falls short. With p = 1000
    // and margin 2, r = 600 gives 1200 and fails an odd condition, while r = 400 gives 800 and
    // fails an even one. A pair with a zero or negative side is ignored.
    const auto falhaPar = [&](int condicao, TMoeda p, TMoeda r) {
        if (p <= TMoeda() || r <= TMoeda())
            return false;
        const int cmp = ComparaProduto(r, margem, p);
        return condicao % 2 == 1 ? cmp > 0 : cmp < 0;
    };
    const int cond = Critica.NumeroCondicao;
    bool falhou = false;
    TTarget alvo;
    // Conditions 1 and 2 compare the consolidated accumulators; 3 and 4 search the leaf revenue
    // folders item by item and stop at the first failure, which becomes the target.
    if ((cond == 1 || cond == 2) && CriticaHabilitada(Critica)) {
        const TPasta *rec = PastaConsolidadaReceita();
        falhou = falhaPar(cond, ObtemValorDoAcumulador(rec, Coluna, 5),
                          ObtemValorDoAcumulador(rec, QStringLiteral("RR"), 5));
    } else if ((cond == 3 || cond == 4) && CriticaHabilitada(Critica) && FArvore) {
        for (int i = 0; i < FArvore->Count() && !falhou; ++i) {
            if (!EhPastaEntradaGrupo3(i, QStringLiteral("R")) || FArvore->TemFilho(i))
                continue;
            TPasta *pasta = FArvore->GetPasta(i);
            if (!pasta->Planilha())
                continue;
            const int cp = pasta->Colunas.GetIndexOfIdnClas(Coluna);
            const int cr = pasta->Colunas.GetIndexOfIdnClas(QStringLiteral("RR"));
            for (int k = 0; k < pasta->Itens.Count(); ++k) {
                const QString codigo = pasta->Itens.GetItem(k)->Cod_Exib();
                if (Critica.Codigo == 205 && !ContasPrevisaoReceita205.contains(codigo))
                    continue;
                const TMoeda p = cp >= 0 ? pasta->GetItemValue(cp, k) : TMoeda();
                const TMoeda r = cr >= 0 ? pasta->GetItemValue(cr, k) : TMoeda();
                if (falhaPar(cond, p, r)) {
                    falhou = true;
                    alvo = TTarget::Pasta(pasta, codigo, Coluna);
                    break;
                }
            }
        }
    }
    if (!falhou)
        return;
    const TCriticaTeste *teste = ObtemTeste(Critica.Codigo, Critica.NumeroCondicao);
    if (!teste)
        return;
    const QString modelo = teste->DescricaoMensagemErro();
    Critica.Status = teste->StatusCritica();
    Critica.TargetFocus = alvo;
    // The template takes the following year first: Ano 2019 fills in 2020 and then 2019.
    Critica.Texto = modelo.contains(QLatin1String("%d"))
        ? SubstituiParametros(modelo, {QString::number(Ano + 1), QString::number(Ano)})
        : modelo;
}

void TControleCriticas::VerificaContaReceitaInformada(TCritica &Critica, const QString &Conta)
{
    Critica.Status = TCriticaStatus::csOk;
    if (CriticaHabilitada(Critica)
        && ObtemValorDaConta(PastaConsolidadaReceita(), QStringLiteral("RR"), Conta).EhZero())
        Falha(Critica, TTarget::Pasta(PrimeiraPastaEntradaFolha(QStringLiteral("R")), Conta, QStringLiteral("RR")));
}

void TControleCriticas::VerificaRelacaoContasReceita(TCritica &Critica, const QString &Coluna, const QString &ContaA,
                                                     const QString &ContaB)
{
    // Compares account A with account B times the margin: condition 1 fails when the product is
    // above A, condition 2 when it is below. With A = 100 and margin 0.2, B = 500 passes both and
    // B = 600 gives 120, failing condition 1.
    Critica.Status = TCriticaStatus::csOk;
    const TPasta *rec = PastaConsolidadaReceita();
    const TMoeda a = Arredonda2(ObtemValorDaConta(rec, Coluna, ContaA));
    const TMoeda b = Arredonda2(ObtemValorDaConta(rec, Coluna, ContaB));
    const TMoeda m = Margem(Critica);
    const TTarget alvo = TTarget::Pasta(PrimeiraPastaEntradaFolha(QStringLiteral("R")), ContaA, Coluna);
    if (Critica.NumeroCondicao == 1 && CriticaHabilitada(Critica) && ComparaProduto(b, m, a) > 0)
        Falha(Critica, alvo);
    // Another call to CriticaHabilitada would reset the status, hence the Falhou test before it.
    if (Critica.NumeroCondicao == 2 && !Critica.Falhou() && CriticaHabilitada(Critica) && ComparaProduto(b, m, a) < 0)
        Falha(Critica, alvo);
}

void TControleCriticas::VerificaReceitaDiferencaContas(TCritica &Critica, const QString &Conta,
                                                       const QStringList &ContasA, const QStringList &ContasB,
                                                       const QString &Coluna)
{
    // Multiplies the sum of ContasA minus the sum of ContasB by the margin; condition 1 fails when
    // the product is above Conta, condition 2 when it is below. A test without a stored message
    // never fails here.
    Critica.Status = TCriticaStatus::csOk;
    const TPasta *rec = PastaConsolidadaReceita();
    const TMoeda c = ObtemValorDaConta(rec, Coluna, Conta);
    TMoeda sa, sb;
    for (const QString &x : ContasA)
        sa += ObtemValorDaConta(rec, Coluna, x);
    for (const QString &x : ContasB)
        sb += ObtemValorDaConta(rec, Coluna, x);
    // Only rule 273 takes its margin from the table; for the others a fixed number of units
    // applies, and changing their margin there has no effect on this check.
    const TMoeda m = Critica.Codigo == 273 ? Margem(Critica) : TMoeda::DeUnidades(2000);
    const TCriticaTeste *teste = ObtemTeste(Critica.Codigo, Critica.NumeroCondicao);
    const bool temMensagem = teste && !teste->MensagemErroArmazenada.isEmpty();
    const TTarget alvo = TTarget::Pasta(PrimeiraPastaEntradaFolha(QStringLiteral("R")), Conta, Coluna);
    if (Critica.NumeroCondicao == 1 && CriticaHabilitada(Critica) && ComparaProduto(sa - sb, m, c) > 0 && temMensagem)
        Falha(Critica, alvo);
    if (Critica.NumeroCondicao == 2 && !Critica.Falhou() && CriticaHabilitada(Critica)
        && ComparaProduto(sa - sb, m, c) < 0 && temMensagem)
        Falha(Critica, alvo);
    // A result that passes also gets the target; an inhibited one does not.
    if (Critica.Falhou() || Critica.Status == TCriticaStatus::csOk)
        Critica.TargetFocus = alvo;
}

void TControleCriticas::VerificaReceitaReferencia(TCritica &Critica, const QStringList &Contas, TMoeda Valor,
                                                  const QString &Coluna)
{
    // Multiplies Valor by the margin and compares it with the sum of the accounts: condition 1
    // fails when the product is above the sum, condition 2 when it is below.
    Critica.Status = TCriticaStatus::csOk;
    const TPasta *rec = PastaConsolidadaReceita();
    TMoeda s;
    for (const QString &x : Contas)
        s += ObtemValorDaConta(rec, Coluna, x);
    const TMoeda m = Margem(Critica);
    const TCriticaTeste *teste = ObtemTeste(Critica.Codigo, Critica.NumeroCondicao);
    const bool temMensagem = teste && !teste->MensagemErroArmazenada.isEmpty();
    const TTarget alvo = TTarget::Pasta(PrimeiraPastaEntradaFolha(QStringLiteral("R")), Contas.value(0), Coluna);
    if (Critica.NumeroCondicao == 1 && CriticaHabilitada(Critica) && ComparaProduto(Valor, m, s) > 0 && temMensagem)
        Falha(Critica, alvo);
    if (Critica.NumeroCondicao == 2 && !Critica.Falhou() && CriticaHabilitada(Critica)
        && ComparaProduto(Valor, m, s) < 0 && temMensagem)
        Falha(Critica, alvo);
    if (Critica.Falhou() || Critica.Status == TCriticaStatus::csOk)
        Critica.TargetFocus = alvo;
}

void TControleCriticas::VerificaDespesaAdministracaoDireta(TCritica &Critica, const QString &Conta, TMoeda Valor)
{
    Critica.Status = TCriticaStatus::csOk;
    if (Cod_UF() == 53 || !FArvore)
        return;
    // Finds the first expense folder with code 99 before index ate. The value is read with the end
    // of the direct part as limit, but the target searches the whole tree, so it can fall on an
    // indirect folder when the direct part has none.
    const auto primeira = [&](int ate) -> TPasta * {
        for (int i = 1; i < ate && i < FArvore->Count(); ++i)
            if (EhPastaEntradaGrupo3(i, QStringLiteral("D")) && FArvore->GetPasta(i)->Cod_Exib() == QLatin1String("99"))
                return FArvore->GetPasta(i);
        return nullptr;
    };
    const int fimDireta = FimParteDireta();
    TMoeda e;
    if (const TPasta *direta = primeira(fimDireta); direta && direta->Planilha()) {
        const int c = direta->Colunas.GetIndexOfIdnClas(QStringLiteral("DE"));
        const int k = direta->Itens.GetIndexOfCodExib(Conta);
        if (c >= 0 && k >= 0)
            e = direta->GetItemValue(c, k);
    }
    const TMoeda m = Margem(Critica);
    const TTarget alvo = TTarget::Pasta(primeira(FArvore->Count()), Conta, QStringLiteral("DE"));
    // The directions are the reverse of the revenue checks: condition 1 fails when the product is
    // below the expense. Without a direct folder the expense is zero.
    if (Critica.NumeroCondicao == 1 && CriticaHabilitada(Critica) && ComparaProduto(Valor, m, e) < 0)
        Falha(Critica, alvo);
    if (Critica.NumeroCondicao == 2 && !Critica.Falhou() && CriticaHabilitada(Critica) && ComparaProduto(Valor, m, e) > 0)
        Falha(Critica, alvo);
}

void TControleCriticas::VerificaContasReceitaIndevidas(TCritica &Critica, const QString &Coluna)
{
    Critica.Status = TCriticaStatus::csOk;
    if (Cod_UF() == 53 || Critica.NumeroCondicao != 1 || !CriticaHabilitada(Critica) || !FArvore)
        return;
    // Only the institutions of the indirect administration: the consolidated
    // administration must hold several of these accounts (rules 210 to 270).
    ParaCadaReceitaIndireta([&](TPasta *pasta, const QString &instituicao) {
        if (pasta->Colunas.GetIndexOfIdnClas(Coluna) < 0)
            return true;
        for (const QString &conta : ContasReceitaIndevidas) {
            if (ObtemValorDaConta(pasta, Coluna, conta) > TMoeda()) {
                const QString sufixo = instituicao.trimmed().isEmpty()
                    ? QString()
                    : QStringLiteral(" da instituição ") + instituicao;
                Falha(Critica, TTarget::Pasta(pasta, conta, Coluna), {CodigoFormatado(conta), pasta->Nom_Past(), sufixo});
                // The first account found ends the walk, as one result holds a single message and
                // target.
                return false;
            }
        }
        return true;
    });
}

void TControleCriticas::VerificaDuplicidadeReceitaIndireta(TCritica &Critica, const QString &Conta,
                                                           const QString &ContaB, const QString &Coluna, int Ano)
{
    Critica.Status = TCriticaStatus::csOk;
    Critica.Titulo = FormataMensagem(Critica.Titulo, {QString::number(Ano)});
    if (!FArvore)
        return;
    const int fimDireta = FimParteDireta();
    TPasta *direta = nullptr;
    for (int i = 1; i < fimDireta && !direta; ++i)
        if (EhPastaEntradaGrupo3(i, QStringLiteral("R")))
            direta = FArvore->GetPasta(i);
    if (!direta)
        return;
    const TMoeda d1 = ObtemValorDaConta(direta, Coluna, Conta);
    const TMoeda d2 = ObtemValorDaConta(direta, Coluna, ContaB);
    const TMoeda zero;
    // Both accounts empty in the direct part leave nothing to duplicate.
    if (!(d1 > zero) && !(d2 > zero))
        return;
    ParaCadaReceitaIndireta([&](TPasta *pasta, const QString &instituicao) {
        const TMoeda i1 = ObtemValorDaConta(pasta, Coluna, Conta);
        const TMoeda i2 = ObtemValorDaConta(pasta, Coluna, ContaB);
        int condicao = 0;
        QString conta;
        // Equality in either account is looked for before any difference. With 100 against 80 in
        // Conta and 50 against 50 in ContaB, the outcome is condition 1 on ContaB; with only the
        // first pair it is condition 2 on Conta.
        if (d1 > zero && i1 > zero && d1 == i1) {
            condicao = 1;
            conta = Conta;
        } else if (d2 > zero && i2 > zero && d2 == i2) {
            condicao = 1;
            conta = ContaB;
        } else if (d1 > zero && i1 > zero && d1 != i1) {
            condicao = 2;
            conta = Conta;
        } else if (d2 > zero && i2 > zero && d2 != i2) {
            condicao = 2;
            conta = ContaB;
        } else {
            return true;
        }
        if (Critica.NumeroCondicao == condicao && CriticaHabilitada(Critica))
            Falha(Critica, TTarget::Pasta(direta, conta, Coluna), {CodigoFormatado(conta), instituicao});
        // The walk ends at the first folder where either account is positive on both sides, even
        // if the outcome is not the condition under test.
        return false;
    });
}

void TControleCriticas::VerificaDespesaPorHabitante(TCritica &Critica, const QString &Coluna, int Numero)
{
    Critica.Status = TCriticaStatus::csOk;
    if (Critica.Titulo.contains(QLatin1String("%d")))
        Critica.Titulo = FormataMensagem(Critica.Titulo, {QString::number(Numero)});
    const TTarget alvo = TTarget::Pasta(PrimeiraPastaEntradaFolha(QStringLiteral("D")), QStringLiteral("33000000000"), Coluna);
    const TDadosEnteFederado *dados = DadosEnte();
    const TMoeda populacao = dados ? dados->Populacao : TMoeda();
    // Guards the division. A spend of 5000000 for 10000 inhabitants gives 500, which fails
    // condition 1 with a reference of 600 and condition 2 with one of 400.
    if (!populacao.EhZero()) {
        const TPasta *d = PastaConsolidadaDespesa();
        const TMoeda s = ObtemValorDaConta(d, Coluna, QStringLiteral("33000000000"))
            + ObtemValorDaConta(d, Coluna, QStringLiteral("34000000000"));
        const TMoeda q = CalculaDivisao(s, populacao);
        const TMoeda ref = Referencia(Critica);
        const QStringList valores{QString::number(Numero)};
        if (Critica.NumeroCondicao == 1 && CriticaHabilitada(Critica) && q < ref)
            Falha(Critica, alvo, valores);
        if (Critica.NumeroCondicao == 2 && !Critica.Falhou() && CriticaHabilitada(Critica) && q > ref)
            Falha(Critica, alvo, valores);
    }
    if (Critica.Falhou() || Critica.Status == TCriticaStatus::csOk)
        Critica.TargetFocus = alvo;
}

void TControleCriticas::VerificaResponsavel(TCritica &Critica, TCampoDadosGerais Responsavel)
{
    if (!DadosDeclaracao)
        return;
    // The enumerator distance from Governante serves as the person's index, so the order of the
    // enumeration from there on matters to the target.
    const TDadosResponsavel *r = DadosDeclaracao->DadosGerais.Responsavel(Responsavel);
    if (r)
        VerificaDadosResponsavel(*r, int(Responsavel) - int(TCampoDadosGerais::Governante), Critica);
}

// Condition 1 lists all missing fields in a single message; conditions 2 to 4 validate phone, CPF
// and e-mail one at a time.
void TControleCriticas::VerificaDadosResponsavel(const TDadosResponsavel &Responsavel, int IndiceResponsavel,
                                                 TCritica &Critica)
{
    TNodo *geral = FArvore ? FArvore->GetNodo(TTipoNodo::tnDadosGerais) : nullptr;
    const auto alvo = [&](TCampoResponsavel campo) { return TTarget::Controle(geral, int(campo), IndiceResponsavel); };
    const TCriticaTeste *teste = ObtemTeste(Critica.Codigo, Critica.NumeroCondicao);
    if (Critica.NumeroCondicao == 1) {
        if (!CriticaHabilitada(Critica) || !teste)
            return;
        QString faltam;
        TTarget ultimo;
        bool temAlvo = false;
        // Despite its name it records a blank field, counting spaces as blank. The last one found
        // becomes the target.
        const auto preenchido = [&](TCampoResponsavel campo, const char *texto) {
            if (!Responsavel.Texto(campo).trimmed().isEmpty())
                return;
            faltam += QString::fromUtf8(texto);
            ultimo = alvo(campo);
            temAlvo = true;
        };
        preenchido(TCampoResponsavel::Nome, "Nome, ");
        preenchido(TCampoResponsavel::CPF, "CPF, ");
        preenchido(TCampoResponsavel::Endereco, "Endereço, ");
        preenchido(TCampoResponsavel::Numero, "Número, ");
        preenchido(TCampoResponsavel::Bairro, "Bairro, ");
        // UF and city add to the message but set no target, so when only they are missing the
        // target stays unchanged.
        if (Responsavel.UF().Texto.isEmpty())
            faltam += QStringLiteral("UF, ");
        if (Responsavel.Cidade().Texto.isEmpty())
            faltam += QStringLiteral("Cidade, ");
        // A city key must begin with the two characters of its state key: 3500000 does not match
        // 31. The comparison needs both keys.
        if (!Responsavel.UF().Chave.isEmpty() && !Responsavel.Cidade().Chave.isEmpty()
            && Responsavel.Cidade().Chave.left(2) != Responsavel.UF().Chave)
            faltam += QStringLiteral("Cidade não pertence a uf, ");
        preenchido(TCampoResponsavel::CEP, "CEP, ");
        preenchido(TCampoResponsavel::Telefone, "Telefone, ");
        preenchido(TCampoResponsavel::Email, "E-mail, ");
        if (faltam.isEmpty())
            return;
        // Removes the final comma and space, so that "CPF, CEP, " becomes "CPF, CEP".
        faltam.chop(2);
        Critica.Texto = FormataMensagem(teste->DescricaoMensagemErro(), {faltam});
        Critica.Status = teste->StatusCritica();
        if (temAlvo)
            Critica.TargetFocus = ultimo;
        return;
    }
    TCampoResponsavel campo;
    bool valido = true;
    // CriticaHabilitada is called inside the cases, so a condition with no case here leaves the
    // status untouched.
    switch (Critica.NumeroCondicao) {
    case 2:
        campo = TCampoResponsavel::Telefone;
        if (!CriticaHabilitada(Critica))
            return;
        valido = ValidaTelefone(Responsavel.Telefone());
        break;
    case 3:
        campo = TCampoResponsavel::CPF;
        if (!CriticaHabilitada(Critica))
            return;
        valido = ValidaCPF(Responsavel.CPF());
        break;
    case 4:
        campo = TCampoResponsavel::Email;
        if (!CriticaHabilitada(Critica))
            return;
        valido = ValidaEmail(Responsavel.Email());
        break;
    default: return;
    }
    if (valido || !teste)
        return;
    Critica.Texto = teste->MensagemErroArmazenada;
    Critica.Status = teste->StatusCritica();
    // With DeclaracaoIndisponibilidade set the failure is kept but leads to no field; condition 1
    // does not look at this flag.
    Critica.TargetFocus = DeclaracaoIndisponibilidade ? TTarget() : alvo(campo);
}
