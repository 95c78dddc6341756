/*
 * Writes the tree of a declaration to one semicolon-separated file and reads such files back into
 * it. Export appends to one file: the institutions, then the nodes of the chosen sub-tree in tree
 * order, with the staff-pay records after their month node. Import splits by start node: staff-pay
 * nodes go through a check and then a replacement of whole months, while other nodes go through
 * TArquivoImportacaoPlanilhas and, for an institution or node 0, the institution lines. Both
 * import paths finish checking before they write folders or pay records, and institutions created
 * in between are recorded so they can be undone.
 */
#include "files/ArquivoCSVDeclaracao.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Tipos.h"
#include "files/ImportacaoMatrizSaldos.h"
#include "model/AdministracaoIndireta.h"
#include "model/cArquivoTexto.h"
#include "model/cArvore.h"
#include "model/cInstituicao.h"
#include "model/cPasta.h"
#include "model/cPlanilhaTexto.h"
#include "model/cRemuneracaoProfissional.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Accepts null, so callers can pass a node straight from a lookup. The two types are the month
// nodes, whose text starts with the month number; their parent, tnRemuneracaoProfissional, is not
// one of them.
bool EhMesRemuneracao(const TNodo *n)
{
    return n && (n->Tipo() == TTipoNodo::tnRemuneracaoProfissional1 || n->Tipo() == TTipoNodo::tnRemuneracaoProfissional2);
}

// The nodes of the sub-tree at Inicio, itself first; everything for node 0.
std::vector<int> SubArvore(const TArvore &Arvore, int Inicio)
{
    // Relies on nodes being stored parent first, followed by their descendants. With levels 0, 1,
    // 2, 2, 1, a start at index 1 gives 1, 2, 3, because index 4 is back at the start's level. An
    // index out of range gives an empty result.
    std::vector<int> r;
    if (Inicio < 0 || Inicio >= Arvore.Count())
        return r;
    const int nivel = Arvore.GetNodo(Inicio)->Num_Nive();
    r.push_back(Inicio);
    for (int i = Inicio + 1; i < Arvore.Count(); ++i) {
        // Node 0 skips the level test, so other nodes on its own level are taken too and the
        // result covers the whole tree.
        if (Inicio != 0 && Arvore.GetNodo(i)->Num_Nive() <= nivel)
            break;
        r.push_back(i);
    }
    return r;
}

// The institution a node of the indirect administration belongs to.
TInstituicao *InstituicaoDoNodo(const TArvore &Arvore, int Index)
{
    // Walks backwards because an institution precedes its own nodes: the nearest one before Index,
    // or Index itself, is the owner.
    for (int i = Index; i >= 0; --i) {
        TNodo *n = Arvore.GetNodo(i);
        if (n->Tipo() == TTipoNodo::tnInstituicao)
            return static_cast<TInstituicao *>(n);
        // The head of the indirect administration bounds the search. Reaching it before an
        // institution means the node belongs to none, and the result is null.
        if (n->Tipo() == TTipoNodo::tnAdmIndireta)
            break;
    }
    return nullptr;
}

// Compares addresses, not contents: item has to be a reference to the list's own element, since a
// copy would not be found. A null list holds nothing.
template <typename L, typename T>
bool NaLista(const L *lista, const T &item)
{
    if (!lista)
        return false;
    for (int i = 0; i < lista->Count(); ++i)
        if (lista->Item(i) == &item)
            return true;
    return false;
}

// A lookup by code in an entity list; null when the code is not there.
template <typename T, typename L, typename F>
const T *Procura(const L *lista, const QString &codigo, F busca)
{
    // A blank code or a missing list is answered here, before the search function is called.
    if (!lista || codigo.trimmed().isEmpty())
        return nullptr;
    try {
        // The search returns a reference, which cannot say "not found" by itself. NaLista confirms
        // that it points at an element of this list; anything else becomes null.
        const T &item = (lista->*busca)(codigo.trimmed());
        return NaLista(lista, item) ? &item : nullptr;
    } catch (const EConversao &) {
        // A code that cannot be converted counts as not found. Other exceptions pass through to
        // the caller.
        return nullptr;
    }
}

// Text that cannot be converted gives zero; ok, when passed, tells that apart from a zero written
// in the file.
TMoeda ValorArquivo(const QString &texto, bool *ok = nullptr)
{
    try {
        const TMoeda v = ConverteTextoValor(ConverteSeparadores(texto.trimmed(), true));
        if (ok)
            *ok = true;
        return v;
    } catch (const EErro &) {
        if (ok)
            *ok = false;
        return {};
    }
}

// Month 3 becomes "03"; 12 stays "12".
QString TextoMes(int mes) { return QString::number(mes).rightJustified(2, u'0'); }

// The fields of the file's non-empty lines whose first field is "I"; with
// AteOutro, only those before the first other line. False when the file
// cannot be read.
bool RegistrosI(const QString &Arquivo, std::vector<QStringList> &Registros, bool AteOutro = false)
{
    // Registros is appended to, not cleared, and stays untouched when the file cannot be read.
    QStringList linhas;
    if (!LeLinhasTexto(Arquivo, linhas))
        return false;
    for (const QString &texto : linhas) {
        // Blank lines are skipped before the marker test, so with AteOutro they do not end the
        // head of the file.
        if (texto.trimmed().isEmpty())
            continue;
        // Empty fields are kept by the split, so positions stay fixed: "I;5;;Nome" has an empty
        // field 2 and the name in field 3, counting from 0.
        QStringList c = texto.split(u';');
        if (c.value(0).trimmed() == QLatin1String("I"))
            Registros.push_back(std::move(c));
        else if (AteOutro)
            break;
    }
    return true;
}

}  // namespace

// Restores zeros lost when a CPF was stored as a number: "1234567890" becomes "01234567890". Dots
// or a dash make the text no number, which gives eleven zeros. Longer digit strings are not cut.
QString CpfArquivoRemuneracao(const QString &Texto)
{
    bool ok = false;
    const qulonglong n = Texto.trimmed().toULongLong(&ok);
    return QString::number(ok ? n : 0ULL).rightJustified(11, u'0');
}

bool ExportaArquivoCSV(TArvore &Arvore, int Inicio, const QString &Arquivo, const TListaInstituicao &Instituicoes,
                       const TCentralDados *Central)
{
    if (!DeclaracaoAberta(&Arvore) || Inicio < 0 || Inicio >= Arvore.Count())
        return false;
    // The old file has to go first because the writes below all append; otherwise the new content
    // would follow the old. Declining the question returns false without the closing message.
    if (QFileInfo::exists(Arquivo)) {
        if (MostraConfirmacao(QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?").arg(Arquivo),
                              TBotao::mbSim | TBotao::mbNao, TResultadoModal::mrNao)
            != TResultadoModal::mrSim)
            return false;
        if (!QFile::remove(Arquivo)) {
            MostraMensagemErro(QStringLiteral("Não foi possível excluir o arquivo %1.").arg(Arquivo));
            return false;
        }
    }
    bool ok = true;
    try {
        TNodo *inicio = Arvore.GetNodo(Inicio);
        TPasta *pastaInicio = Arvore.GetPasta(Inicio);
        std::vector<const TInstituicao *> instituicoes;
        // Three cases: an institution as start writes itself, a folder marked "I" writes the
        // institution found above it, or none if there is none, and other starts write the full
        // list.
        if (inicio->Tipo() == TTipoNodo::tnInstituicao)
            instituicoes.push_back(static_cast<TInstituicao *>(inicio));
        else if (pastaInicio && pastaInicio->Idn_Dire_Indi == QLatin1String("I")) {
            if (const TInstituicao *i = InstituicaoDoNodo(Arvore, Inicio))
                instituicoes.push_back(i);
        } else
            for (int i = 0; i < Instituicoes.Count(); ++i)
                instituicoes.push_back(Instituicoes.GetInstituicao(i));
        // Once a write fails, ok stays false and the remaining calls are skipped by the short
        // circuit.
        for (const TInstituicao *i : instituicoes)
            ok = ok && i->ExportaParaArquivo(Arquivo, TFileExistWriteAction::fwaAppend, false);
        for (int i : SubArvore(Arvore, Inicio)) {
            if (!ok)
                break;
            TNodo *n = Arvore.GetNodo(i);
            ok = ExportaNodoOuPastaParaArquivo(*n, Arquivo, TFileExistWriteAction::fwaAppend, true);
            // The month comes from the first two characters of the node's text: a text starting
            // with "03" asks Central for month 3. Without Central the month node is still written,
            // but no records follow it.
            if (ok && EhMesRemuneracao(n) && Central) {
                const TListaRemuneracaoProfissional *lista =
                    Central->GetListaRemuneracoesProfissionais(n->Texto().left(2).toInt());
                for (int k = 0; ok && lista && k < lista->Count(); ++k)
                    ok = lista->GetItem(k)->ExportaParaArquivo(Arquivo, TFileExistWriteAction::fwaAppend, false);
            }
        }
    } catch (const EErro &e) {
        // The exception's detail goes to the log, while the user gets the general message below.
        // Lines already appended stay in the file.
        RegistraLog(QStringLiteral("Erro ao exportar as planilhas para %1: %2").arg(Arquivo, e.Mensagem()));
        ok = false;
    }
    if (ok)
        MostraMensagemInformacao(QStringLiteral("O arquivo foi exportado com sucesso."));
    else
        MostraMensagemInformacao(QStringLiteral("Ocorreu erro aa exportar as planilhas para arquivo. \r\nCaso este erro "
                                                "persista, por favor, entre em contato com a equipe de suporte do Orvak."));
    return ok;
}

// False with Erros empty means the file could not be read; false with entries means lines were
// refused. The result is reset first, so nothing remains from an earlier check.
bool ValidaArquivoRemuneracoes(const QString &Arquivo, const TEnteFederado &Ente, const TAnoPeriodo &AnoPeriodo,
                               TValidacaoRemuneracoes &r)
{
    r = {};
    std::vector<QStringList> registros;
    if (!RegistrosI(Arquivo, registros))
        return false;
    const TDadosEnteFederado *d = Ente.Dados.get();
    const std::vector<int> &meses = AnoPeriodo.ListaMesesPeriodo;
    for (const QStringList &c : registros) {
        // Counts "I" records, not physical lines, so the number in an error message skips blank
        // lines and lines of other kinds.
        ++r.Linhas;
        // Field numbers start at 1 here, with the "I" marker as field 1. A field beyond the end of
        // a short line reads as empty and fails the tests below like a blank one.
        auto campo = [&](int n) { return c.value(n - 1).trimmed(); };
        QString e;
        if (campo(2).isEmpty())
            e += QStringLiteral("; Identificador inválido");
        bool okMes = false;
        const int mes = campo(3).toInt(&okMes);
        // The month has to be a number and one of the months of the declaration's period.
        if (!okMes || std::find(meses.begin(), meses.end(), mes) == meses.end())
            e += QStringLiteral("; mês inválido");
        // Checked in the eleven-digit form that the import stores, so a CPF that lost its leading
        // zeros is still accepted.
        if (!ValidaCPF(CpfArquivoRemuneracao(campo(4))))
            e += QStringLiteral("; CPF inválido");
        if (campo(5).isEmpty())
            e += QStringLiteral("; Nome do profissional inválido");
        else if (campo(5).size() > 100)
            e += QStringLiteral("; Nome do profissional inválido tamanho máximo excedido");
        // Without the entity's data the list is null, so this lookup and the three code lookups
        // below fail on every line.
        if (!Procura<TEscola>(d ? d->ListaEscolas.get() : nullptr, campo(6), &TListaEscolas::GetEscola))
            e += QStringLiteral("; Código da escola inválido");
        bool okHoras = false;
        const int horas = campo(8).toInt(&okHoras);
        if (!okHoras || horas < 1 || horas > 60)
            e += QStringLiteral("; Carga horária semanal inválida");
        // Separate from the range test because it looks at the text: "0040" converts to 40, which
        // is in range, but has four characters and is refused here.
        if (campo(8).size() > 3)
            e += QStringLiteral("; Carga horária semanal inválida tamanho máximo excedido");
        if (!Procura<TTipoCategoria>(d ? d->ListaTipoCategoria.get() : nullptr, campo(9),
                                     &TListaTipoCategoria::GetTipoCategoria))
            e += QStringLiteral("; Codigo de tipo de categoria inválido");
        if (!Procura<TCategoria>(d ? d->ListaCategorias.get() : nullptr, campo(11), &TListaCategoria::GetCategoria))
            e += QStringLiteral("; Código da categoria profissional inválida");
        if (!Procura<TSituacao>(d ? d->ListaSituacoes.get() : nullptr, campo(13), &TListaSituacoes::GetSituacao))
            e += QStringLiteral("; Código da situação profissional inválida");
        const TMoeda base = ValorArquivo(campo(15));
        const TMoeda v60 = ValorArquivo(campo(16));
        const TMoeda v40 = ValorArquivo(campo(17));
        const TMoeda outros = ValorArquivo(campo(18));
        const TMoeda total = ValorArquivo(campo(19));
        // The base pay must be above zero, while the other amounts may be zero. Unreadable text
        // arrives here as zero and is refused too.
        if (!(base > TMoeda()))
            e += QStringLiteral("; Salário ou vencimento básico inválido");
        if (v60 < TMoeda())
            e += QStringLiteral("; valor mínimo de 60% do Fundeb inválido");
        if (v40 < TMoeda())
            e += QStringLiteral("; valor máximo de 40% do Fundeb inválido");
        if (outros < TMoeda())
            e += QStringLiteral("; valor outras receitas inválido");
        if (total < TMoeda())
            e += QStringLiteral("; valor total da remuneração inválido");
        if (campo(15).size() > 18)
            e += QStringLiteral("; Salário ou vencimento básico inválido tamanho máximo excedido");
        // The total has to match the three parts exactly; the base pay is not one of them. Parts
        // of 700, 200 and 100 need a total of 1000.
        if (total != v60 + v40 + outros)
            e += QStringLiteral("; Total bruto da remuneração inválido");
        if (campo(19).size() > 18)
            e += QStringLiteral("; Total bruto da remuneração inválido tamanho máximo excedido");
        // Each error was added with a leading "; ", so dropping two characters turns "; A; B" into
        // "A; B". The text is inserted last because some messages contain a percent sign.
        if (!e.isEmpty())
            r.Erros << QStringLiteral("Linha %1 Erro: %2").arg(r.Linhas).arg(e.mid(2));
        // The first line sets both months and a later, different one moves Mes2: lines for 3, 3, 4
        // give 3 and 4. A file with a single month leaves the two equal, which ImportaRemuneracoes
        // uses to clear just one.
        if (r.Linhas == 1)
            r.Mes1 = r.Mes2 = mes;
        else if (mes != r.Mes1)
            r.Mes2 = mes;
    }
    return r.Erros.isEmpty();
}

// Expects a file that ValidaArquivoRemuneracoes has accepted, with that call's result as
// Validacao; the fields are converted here without being checked again.
int ImportaRemuneracoes(const QString &Arquivo, const TEnteFederado &Ente, const TValidacaoRemuneracoes &Validacao,
                        TCentralDados &Central)
{
    std::vector<QStringList> registros;
    if (!RegistrosI(Arquivo, registros))
        return 0;
    const TDadosEnteFederado *d = Ente.Dados.get();
    // Records are built in full before the stored ones are cleared, so a file that cannot be read
    // leaves the existing pay as it was.
    std::vector<std::unique_ptr<TRemuneracaoProfissional>> lidos;
    for (const QStringList &c : registros) {
        auto campo = [&](int n) { return c.value(n - 1).trimmed(); };
        auto r = std::make_unique<TRemuneracaoProfissional>();
        r->SetId(campo(2).toInt());
        r->SetMes(TextoMes(campo(3).toInt()));
        r->SetCpf(CpfArquivoRemuneracao(campo(4)));
        r->SetNome(campo(5));
        r->SetIdEscola(campo(6));
        // Codes are taken from the file, but the descriptions come from the entity's lists; a
        // description written in the file is ignored. A code that is not found leaves the
        // description unset.
        if (const TEscola *e = Procura<TEscola>(d ? d->ListaEscolas.get() : nullptr, campo(6), &TListaEscolas::GetEscola))
            r->SetNomeEscola(e->Nome);
        r->SetCargaHoraria(campo(8));
        r->SetIdTipoCategoria(campo(9));
        if (const auto *t = Procura<TTipoCategoria>(d ? d->ListaTipoCategoria.get() : nullptr, campo(9),
                                                    &TListaTipoCategoria::GetTipoCategoria))
            r->SetTipoCategoria(t->descricao);
        r->SetIdCategoria(campo(11));
        if (const auto *t = Procura<TCategoria>(d ? d->ListaCategorias.get() : nullptr, campo(11),
                                                &TListaCategoria::GetCategoria))
            r->SetCategoria(t->descricao);
        r->idSituacao = campo(13);
        if (const auto *t = Procura<TSituacao>(d ? d->ListaSituacoes.get() : nullptr, campo(13),
                                               &TListaSituacoes::GetSituacao))
            r->situacao = t->descricao;
        r->SetVencimentoBase(ValorArquivo(campo(15)));
        r->SetVencimentoFUNDEB60(ValorArquivo(campo(16)));
        r->SetVencimentoFUNDEB40(ValorArquivo(campo(17)));
        r->SetVencimentoOutros(ValorArquivo(campo(18)));
        r->SetVencimentoTotal(ValorArquivo(campo(19)));
        lidos.push_back(std::move(r));
    }
    std::vector<int> meses{Validacao.Mes1};
    if (Validacao.Mes2 != Validacao.Mes1)
        meses.push_back(Validacao.Mes2);
    TControlListaRemuneracaoProfissional &lista = *Central.ListaRemuneracoesProfissionais();
    // Clearing has to come before adding: the new records belong to these same months and would be
    // removed with the old ones.
    lista.Clear(meses);
    const int n = int(lidos.size());
    // Ownership of the records passes to the list here.
    for (auto &r : lidos)
        lista.Add(std::move(r));
    if (Central.Arvore())
        Central.Arvore()->SetDataChanged(true);
    return n;
}

namespace {

// What an institution import changed, to undo it.
struct TDesfazInstituicoes {
    // Institutions inserted by the import, in order of creation. The pointers do not own them; the
    // tree took ownership on insertion.
    std::vector<TInstituicao *> Criadas;
    std::vector<std::pair<TInstituicao *, int>> CodigosAnteriores;
    void Desfaz(TArvore &Arvore)
    {
        // Removes the newest first and looks up the index each time, since removing a node shifts
        // the indexes of those after it.
        for (auto it = Criadas.rbegin(); it != Criadas.rend(); ++it)
            if (const int i = Arvore.GetIndexOfNodo(*it); i >= 0)
                Arvore.Exclui(i);
        for (const auto &[instituicao, codigo] : CodigosAnteriores)
            instituicao->Cod_Inst = codigo;
    }
};

int ImportaInstituicoes(const QString &Arquivo, TArvore &Arvore, TListaInstituicao &Instituicoes,
                        TDesfazInstituicoes *Desfaz)
{
    std::vector<QStringList> registros;
    if (!RegistrosI(Arquivo, registros, true))
        return 0;
    // The institution passed as propria is left out, so its own code does not count as taken. Null
    // compares against the whole list, as a new institution needs.
    auto codigoEmUso = [&](int codigo, const TInstituicao *propria) {
        for (int i = 0; i < Instituicoes.Count(); ++i)
            if (Instituicoes.GetInstituicao(i) != propria && Instituicoes.GetInstituicao(i)->Cod_Inst == codigo)
                return true;
        return false;
    };
    int criadas = 0;
    for (const QStringList &c : registros) {
        bool ok = false;
        const int codigo = c.value(1).trimmed().toInt(&ok);
        const QString nome = c.value(3).trimmed();
        // Lines without a numeric code or a name are passed over without an error, and so is code
        // 1.
        if (!ok || codigo == 1 || nome.isEmpty())
            continue;
        TInstituicao *existente = nullptr;
        // The match is on the exact name, and the first institution with that name wins.
        for (int i = 0; i < Instituicoes.Count() && !existente; ++i)
            if (Instituicoes.GetInstituicao(i)->Nom_Inst() == nome)
                existente = Instituicoes.GetInstituicao(i);
        if (existente) {
            // A code another institution holds would be written twice.
            if (!codigoEmUso(codigo, existente) && existente->Cod_Inst != codigo) {
                if (Desfaz)
                    Desfaz->CodigosAnteriores.emplace_back(existente, existente->Cod_Inst);
                existente->Cod_Inst = codigo;
            }
            continue;
        }
        TDadosInstituicao dados;
        dados.SetNome(nome);
        dados.SetCNPJ(c.value(2).trimmed());
        auto nova = NovaInstituicao(dados, Instituicoes);
        // The file's code is kept when free. If another institution already holds it, the next
        // code of the list is used, so the new one does not share it.
        nova->Cod_Inst = codigoEmUso(codigo, nullptr) ? ProximoCodigoInstituicao(Instituicoes) : codigo;
        // The plain pointer is taken before the move below empties nova; it is used afterwards
        // only if the insertion succeeded.
        TInstituicao *p = nova.get();
        // The tree is hidden during the insertion and then returned to its previous state, which
        // may already have been hidden.
        const bool visivel = Arvore.Visible();
        Arvore.SetVisible(false);
        const int indice = Arvore.InsereInstituicao(std::move(nova));
        Arvore.SetVisible(visivel);
        if (indice >= 0) {
            // Added at once, so later lines of the same file see this name and code: a repeated
            // name is matched instead of created twice.
            Instituicoes.Adiciona(p);
            if (Desfaz)
                Desfaz->Criadas.push_back(p);
            ++criadas;
        }
    }
    if (criadas > 0)
        Arvore.SetDataChanged(true);
    return criadas;
}

}  // namespace

// Keeps no undo record, so what it changes stays changed.
int ImportaInstituicoes(const QString &Arquivo, TArvore &Arvore, TListaInstituicao &Instituicoes)
{
    return ImportaInstituicoes(Arquivo, Arvore, Instituicoes, nullptr);
}

int ImportaArquivoCSV(TArvore &Arvore, int Inicio, const QString &Arquivo, TListaInstituicao &Instituicoes,
                      TCentralDados *Central, const TEnteFederado &Ente, const TAnoPeriodo &AnoPeriodo)
{
    if (!DeclaracaoAberta(&Arvore) || Inicio < 0 || Inicio >= Arvore.Count())
        return 0;
    // Asked only for the whole declaration, with No as the default answer; a smaller start goes
    // ahead without a question.
    if (Inicio == 0
        && MostraConfirmacao(QStringLiteral("Atenção: Todos os dados de Receitas e Despesas serão excluídos e "
                                            "importados\rde acordo com o conteúdo do arquivo csv selecionado.\rCaso "
                                            "deseje importar somente os dados da planilha selecionada, utilize a "
                                            "opção \r“Apenas o item selecionado e suas planilhas” na tela anterior. "
                                            "Deseja continuar?"),
                             TBotao::mbSim | TBotao::mbNao, TResultadoModal::mrNao)
               != TResultadoModal::mrSim)
        return 0;
    const TNodo *inicio = Arvore.GetNodo(Inicio);
    // The staff-pay parent and its month nodes are treated alike: the months replaced come from
    // the file, not from the node chosen.
    const bool remuneracao = inicio->Tipo() == TTipoNodo::tnRemuneracaoProfissional || EhMesRemuneracao(inicio);
    // The whole file first.
    TArquivoImportacaoPlanilhas planilhas;
    TValidacaoRemuneracoes validacao;
    try {
        // Staff-pay files skip this reader; ValidaArquivoRemuneracoes reads them below.
        if (!remuneracao && !planilhas.Le(Arquivo))
            return 0;
    } catch (const EErro &e) {
        MostraMensagemErro(QStringLiteral("O arquivo não foi importado.\r\n") + e.Mensagem());
        return 0;
    }
    const std::vector<int> nodos = SubArvore(Arvore, Inicio);
    std::vector<TPasta *> folhas;
    // Keeps folders without children, the ones that take lines. Nodes that have no folder are
    // passed over.
    for (int i : nodos)
        if (TPasta *p = Arvore.GetPasta(i); p && !Arvore.TemFilho(i))
            folhas.push_back(p);
    int importados = 0;
    try {
        if (remuneracao) {
            if (!Central || !ValidaArquivoRemuneracoes(Arquivo, Ente, AnoPeriodo, validacao)) {
                if (!validacao.Erros.isEmpty())
                    MostraMensagem(validacao.Erros.join(QStringLiteral("\r\n")), TTipoDialogo::mtErro);
                MostraMensagemInformacao(QStringLiteral("O arquivo não foi importado."));
                return 0;
            }
            importados += ImportaRemuneracoes(Arquivo, Ente, validacao, *Central);
        } else {
            // First check, on the folders that already exist. It runs before institutions are
            // inserted, so an error found here leaves the tree as it was.
            for (TPasta *p : folhas)
                planilhas.VerificaPasta(*p);
            if (Inicio == 0 || inicio->Tipo() == TTipoNodo::tnInstituicao) {
                TDesfazInstituicoes desfaz;
                importados += ImportaInstituicoes(Arquivo, Arvore, Instituicoes, &desfaz);
                // New institutions brought folders of their own, checked in turn.
                folhas.clear();
                // The sub-tree is walked again because the insertions changed the tree, and the
                // earlier list lacks the new folders.
                for (int i : SubArvore(Arvore, Inicio))
                    if (TPasta *p = Arvore.GetPasta(i); p && !Arvore.TemFilho(i))
                        folhas.push_back(p);
                try {
                    for (TPasta *p : folhas)
                        planilhas.VerificaPasta(*p);
                } catch (const EErro &) {
                    // The institutions are already in the tree at this point, so their insertion
                    // is undone before the error goes on to the outer handler, which shows it and
                    // returns 0.
                    desfaz.Desfaz(Arvore);
                    throw;
                }
            }
            // Reached after all checks have passed; this is where folder contents change. The
            // total adds created institutions to folders that took lines: 2 new institutions and 5
            // folders return 7.
            for (TPasta *p : folhas)
                if (planilhas.ImportaPasta(*p))
                    ++importados;
        }
    } catch (const EErro &e) {
        MostraMensagemErro(QStringLiteral("O arquivo não foi importado.\r\n") + e.Mensagem());
        return 0;
    }
    if (importados > 0)
        MostraMensagemInformacao(QStringLiteral("O arquivo foi importado com sucesso."));
    else
        MostraMensagemInformacao(QStringLiteral("O arquivo não contém dados das planilhas selecionadas; nada foi "
                                                "importado."));
    return importados;
}
