/*
 * Keeps the declaration's tree as a flat list in display order, where a node's level alone tells
 * its parent and children: a subtree is a node plus the deeper nodes right after it. Insertions
 * and removals pass through Insere and ExcluiPosicao, which also shift the remembered positions of
 * the fixed nodes. Signals tell the views about changes, in pairs around a rebuild or removal.
 * Inicializa sets the year and period first, and InicializaPastas then builds the nodes or resets
 * those already there.
 */
#include "model/cArvore.h"

#include "common/Log.h"
#include "common/Tipos.h"
#include "model/cMetadadosPasta.h"
#include "model/cPasta.h"


const QString TArvore::MensagemNivelMaximo = QStringLiteral("Inserção de subpasta atingiu o nível máximo.");
const QString TArvore::NomePastaDemonstrativo = QStringLiteral("Demonstrativo da Função Educação");

TArvore::TArvore(QObject *parent)
    : QObject(parent), FConfiguracaoDeclaracao(std::make_unique<TConfiguracaoDeclaracao>())
{
}

TArvore::~TArvore()
{
    // Sent while the nodes still exist, so that listeners can let go of them before they are
    // destroyed.
    emit ListaAReconstruir();
    FLista.clear();
    emit ListaReconstruida();
}

bool TArvore::InsereAdmIndiretaPelasOpcoes() const
{
    return FConfiguracaoDeclaracao->InstituicaoAdministracaoIndireta && !FConfiguracaoDeclaracao->BalancoConsolidado;
}

int TArvore::PeriodoConfigurado() const
{
    // Falls back to the tree's own period when any link of the configuration is absent.
    return ConfiguracaoSistema && ConfiguracaoSistema->AnoPeriodo ? ConfiguracaoSistema->AnoPeriodo->Periodo()
                                                                   : FPeriodo;
}

int TArvore::Cod_UF() const
{
    return FConfiguracaoDeclaracao->EnteFederado ? FConfiguracaoDeclaracao->EnteFederado->Cod_UF : 0;
}

int TArvore::Cod_Muni() const
{
    return FConfiguracaoDeclaracao->EnteFederado ? FConfiguracaoDeclaracao->EnteFederado->Cod_Muni : 0;
}

void TArvore::SetMostrarTodasPastas(bool mostrar)
{
    emit ListaAReconstruir();
    FMostrarTodasPastas = mostrar;
    emit ListaReconstruida();
}

void TArvore::SetVisible(bool visible)
{
    // The views follow every insertion and removal as it happens.
    FVisible = visible;
}

void TArvore::SetDataChanged(bool changed)
{
    FDataChanged = changed;
    if (changed)
        emit DataChange();
}

void TArvore::Limpa()
{
    emit ListaAReconstruir();
    FLista.clear();
    emit ListaReconstruida();
    No_Adm_Indireta = No_Desp_Consolidas = No_Limites_Constitucionais = No_Declaracao_Responsabilidade = 0;
}

void TArvore::Inicializa(int ano, int periodo, const QString &tipo)
{
    // The emptied list makes the next InicializaPastas build the tree anew. The year must be set
    // before nodes are added, since Insere copies it into folders and uses it to choose which
    // position to shift.
    Limpa();
    FAno = ano;
    FPeriodo = periodo;
    FTipo = tipo;
}

int TArvore::Adiciona(std::unique_ptr<TNodo> &nodo, bool child) { return Insere(Count(), nodo, child); }

int TArvore::Insere(int index, std::unique_ptr<TNodo> &nodo, bool child)
{
    // The caller's pointer is emptied only on success; when -1 is returned the caller still owns
    // the node.
    if (!nodo)
        return -1;
    const int nivelAnterior = nodo->Num_Nive();
    // Level -1 means not yet set. The node then takes the level of the one just before its place,
    // plus one for a child: after a node of level 1, a child gets 2 and a sibling 1. The first
    // node gets 0.
    if (nodo->Num_Nive() == -1) {
        int nivel = 0;
        if (!FLista.empty()) {
            const int antes = (index >= Count() || index < 0 ? Count() : index) - 1;
            nivel = antes >= 0 ? FLista[antes]->Num_Nive() + (child ? 1 : 0) : 0;
        }
        nodo->SetNum_Nive(nivel);
    }
    if (nodo->Num_Nive() > TNodo::NivelMaximo) {
        // Puts back the level the node came with, so a refused node can be offered again
        // elsewhere.
        nodo->SetNum_Nive(nivelAnterior);
        RegistraLog(MensagemNivelMaximo);
        return -1;
    }
    nodo->SetOwner(this);
    if (nodo->Tipo() == TTipoNodo::tnPasta) {
        auto *p = static_cast<TPasta *>(nodo.get());
        p->Num_Ano = FAno;
        p->Num_Peri = FPeriodo;
        p->SetArvore(this);
    }
    if (index < 0 || index >= Count()) {
        FLista.push_back(std::move(nodo));
        index = Count() - 1;
    } else {
        FLista.insert(FLista.begin() + index, std::move(nodo));
    }
    // A fixed node at or after the insertion point moves down by one. Inserting at 5 turns a
    // remembered 5 into 6 and leaves 4 alone.
    if (No_Adm_Indireta >= index)
        ++No_Adm_Indireta;
    // The limits or responsibility node follows the consolidated expense node, so it shifts along
    // with it. The year decides which of the two the tree has.
    if (No_Desp_Consolidas >= index) {
        ++No_Desp_Consolidas;
        if (FAno < 2009)
            ++No_Limites_Constitucionais;
        else
            ++No_Declaracao_Responsabilidade;
    }
    Edited = true;
    emit NodoInserido(index);
    return index;
}

void TArvore::InsereNodosIniciais(bool insereAdmIndireta)
{
    const int periodo = PeriodoConfigurado();
    // Appending also shifts the remembered positions, which start at 0, so each is set from the
    // returned index after its own node is in.
    auto fixo = [&](TTipoNodo tipo) {
        std::unique_ptr<TNodo> n = std::make_unique<TFormulario>(tipo, periodo);
        return Adiciona(n, false);
    };
    fixo(TTipoNodo::tnDadosGerais);
    fixo(TTipoNodo::tnAdmDireta);
    if (insereAdmIndireta)
        No_Adm_Indireta = fixo(TTipoNodo::tnAdmIndireta);
    No_Desp_Consolidas = fixo(TTipoNodo::tnDespConsolSubfuncao);
    if (FAno < 2009)
        No_Limites_Constitucionais = fixo(TTipoNodo::tnLimitesConstitucionais);
    else
        No_Declaracao_Responsabilidade = fixo(TTipoNodo::tnDeclaracaoResponsabilidade);
    // Equal positions mark a tree without the indirect administration node; InicializaPastas tests
    // for this.
    if (!insereAdmIndireta)
        No_Adm_Indireta = No_Desp_Consolidas;
    fixo(TTipoNodo::tnRemuneracaoProfissional);
    fixo(TTipoNodo::tnRemuneracaoProfissional1);
    fixo(TTipoNodo::tnRemuneracaoProfissional2);
}

void TArvore::InsereNodoAdmIndireta()
{
    std::unique_ptr<TNodo> n = std::make_unique<TFormulario>(TTipoNodo::tnAdmIndireta, PeriodoConfigurado());
    // Both positions are equal at this point, say 42. Insere moves both to 43, and setting this
    // one back to 42 makes it point at the new node.
    const int posicao = No_Adm_Indireta;
    const int i = Insere(posicao, n, false);
    if (i >= 0)
        No_Adm_Indireta = i;
}

int TArvore::InsereInstituicao(std::unique_ptr<TNodo> instituicao)
{
    if (!instituicao)
        return -1;
    // Institutions go just before the consolidated expense node, so a new one lands after those
    // already present.
    const int i = Insere(No_Desp_Consolidas, instituicao, false);
    if (i < 0)
        return -1;
    SetVisible(false);
    LoadSubArvoreAdministracao(QStringLiteral("I"), i);
    SetVisible(true);
    emit SelecaoNodo(FLista[i].get());
    return i;
}

int TArvore::LoadSubArvoreAdministracao(const QString &tipoAdm, int indexOfPredecessor)
{
    int inseridas = 0;
    if (FMetadados) {
        int predecessor = indexOfPredecessor;
        for (const TLinhaPasta &linha : FMetadados->Pastas(tipoAdm, FAno)) {
            std::unique_ptr<TPasta> pasta = TPasta::DaLinha(linha, FAno, FPeriodo, this);
            // This folder only supplies the row labels of the education statement and is not shown
            // as a node.
            if (pasta->Nom_Past() == NomePastaDemonstrativo)
                continue;
            if (pasta->Idn_Tipo_Past() == QLatin1String("N"))
                pasta->SetExibeNomeItem(true);
            std::unique_ptr<TNodo> nodo = std::move(pasta);
            // The predecessor advances only after a successful insertion, so folders keep the
            // metadata order and a refused one leaves no gap.
            const int i = Insere(predecessor + 1, nodo, false);
            if (i >= 0) {
                predecessor = i;
                ++inseridas;
            }
        }
    }
    // Insere marks the tree as edited for each folder; loading the standard folders ends with that
    // mark cleared.
    Edited = false;
    return inseridas;
}

void TArvore::NodoRemovido(int k)
{
    // Strictly less: removing the node at the position itself leaves the number as it is. With the
    // indirect node at 2 and the consolidated one at 3, removing node 2 makes both 2, the state
    // that means there is no indirect node.
    if (k < No_Adm_Indireta)
        --No_Adm_Indireta;
    if (k < No_Desp_Consolidas) {
        --No_Desp_Consolidas;
        if (FAno < 2009)
            --No_Limites_Constitucionais;
        else
            --No_Declaracao_Responsabilidade;
    }
}

void TArvore::ExcluiPosicao(int index)
{
    // The subtree first, from its last node back, then the node itself.
    const int nivel = FLista[index]->Num_Nive();
    // For levels 1, 2, 3, 2, 1 starting at the first, the run stops at the last and four nodes go.
    int fim = index + 1;
    while (fim < Count() && FLista[fim]->Num_Nive() > nivel)
        ++fim;
    // Views get the range while the nodes still exist and the indices still hold.
    emit NodosAExcluir(index, fim - 1);
    for (int k = fim - 1; k >= index; --k) {
        FLista.erase(FLista.begin() + k);
        NodoRemovido(k);
    }
    emit NodosExcluidos();
}

void TArvore::Exclui(int index)
{
    if (index < 0 || index >= Count())
        return;
    ExcluiPosicao(index);
    Edited = true;
}

void TArvore::ExcluiInstituicoes(bool excluiNodoAdmIndireta)
{
    // Going backwards keeps the indices of nodes not yet visited valid, and stopping at
    // No_Adm_Indireta leaves the direct administration's folders alone.
    for (int i = Count() - 1; i >= No_Adm_Indireta && i >= 0; --i) {
        if (i >= Count())
            continue;
        TNodo *n = FLista[i].get();
        const bool pastaIndireta =
            n->Tipo() == TTipoNodo::tnPasta && static_cast<TPasta *>(n)->Idn_Dire_Indi == QLatin1String("I");
        const bool admIndireta = n->Tipo() == TTipoNodo::tnAdmIndireta;
        if (pastaIndireta || n->Tipo() == TTipoNodo::tnInstituicao || (admIndireta && excluiNodoAdmIndireta)) {
            ExcluiPosicao(i);
        }
    }
    Edited = true;
}

void TArvore::LimpaPlanilhas()
{
    for (auto &n : FLista) {
        if (n->Tipo() != TTipoNodo::tnPasta)
            continue;
        auto *p = static_cast<TPasta *>(n.get());
        const QString &t = p->Idn_Tipo_Past();
        // Folders of other types keep their grids.
        if (t == QLatin1String("C") || t == QLatin1String("E") || t == QLatin1String("N"))
            p->LimpaPlanilha();
    }
}

void TArvore::InicializaPastas()
{
    SetVisible(false);
    const bool indireta = InsereAdmIndiretaPelasOpcoes();
    // The first call builds everything; later calls keep the fixed nodes and the direct folders,
    // drop the institutions and empty the grids.
    if (FLista.empty()) {
        InsereNodosIniciais(indireta);
        // Index 1 is the direct administration node that InsereNodosIniciais has just added.
        LoadSubArvoreAdministracao(QStringLiteral("D"), 1);
        LoadSubArvoreAdministracao(QStringLiteral("A"), Count() - 1);
    } else {
        // The indirect node goes too when the options no longer ask for it, and is put back below
        // when they do and it is absent.
        ExcluiInstituicoes(!indireta);
        if (indireta && No_Adm_Indireta == No_Desp_Consolidas)
            InsereNodoAdmIndireta();
        LimpaPlanilhas();
    }
    FDataChanged = false;
    SetVisible(true);
    if (Count() > 0) {
        emit ExpansaoNodo(FLista[0].get());
        if (Count() > 1)
            emit ExpansaoNodo(FLista[1].get());
        emit SelecaoNodo(FLista[0].get());
    }
}

TNodo *TArvore::GetNodo(int index) const
{
    return index >= 0 && index < Count() ? FLista[index].get() : nullptr;
}

TNodo *TArvore::GetNodo(TTipoNodo tipo) const
{
    // The first match in list order wins when several nodes share a type.
    for (const auto &n : FLista)
        if (n->Tipo() == tipo)
            return n.get();
    return nullptr;
}

TPasta *TArvore::GetPasta(int index) const
{
    return IsPasta(index) ? static_cast<TPasta *>(FLista[index].get()) : nullptr;
}

bool TArvore::IsPasta(int index) const
{
    return index >= 0 && index < Count() && FLista[index]->Tipo() == TTipoNodo::tnPasta;
}

int TArvore::GetIndexOfNodo(const TNodo *nodo) const
{
    for (int i = 0; i < Count(); ++i)
        if (FLista[i].get() == nodo)
            return i;
    return -1;
}

int TArvore::IndexOfCodPast(int codPast) const
{
    for (int i = 0; i < Count(); ++i)
        if (IsPasta(i) && static_cast<TPasta *>(FLista[i].get())->Cod_Past == codPast)
            return i;
    return -1;
}

TNodo *TArvore::GetPaiOf(int index) const
{
    if (index <= 0 || index >= Count())
        return nullptr;
    const int nivel = FLista[index]->Num_Nive();
    // The nearest earlier node one level up is the parent, because a parent comes before its whole
    // subtree.
    for (int i = index - 1; i >= 0; --i)
        if (FLista[i]->Num_Nive() == nivel - 1)
            return FLista[i].get();
    return nullptr;
}

bool TArvore::TemFilho(int index) const
{
    // Checking the next node is enough, since a first child directly follows its parent.
    return index >= 0 && index + 1 < Count() && FLista[index + 1]->Num_Nive() > FLista[index]->Num_Nive();
}

TPasta *TArvore::GetPastaConsolidada(const QString &idnDespRece) const
{
    for (int i = 0; i < Count(); ++i) {
        TPasta *p = GetPasta(i);
        // Only leaves qualify, so a consolidated folder with subfolders is passed over.
        if (p && !TemFilho(i) && p->Idn_Desp_Rece == idnDespRece && p->Idn_Tipo_Past() == QLatin1String("C"))
            return p;
    }
    return nullptr;
}

void TArvore::MostrarArvore()
{
    if (FVisible) {
        // Nothing changes between the two signals; the pair just makes the views rebuild.
        emit ListaAReconstruir();
        emit ListaReconstruida();
    }
}

void TArvore::SelecionaNodo(TNodo *nodo)
{
    // Membership is tested by comparing pointers, so a null or already removed node is ignored
    // without being read.
    if (GetIndexOfNodo(nodo) >= 0)
        emit SelecaoNodo(nodo);
}

void TArvore::ExpandeNodo(TNodo *nodo)
{
    if (GetIndexOfNodo(nodo) >= 0)
        emit ExpansaoNodo(nodo);
}

void TArvore::AtualizaNodo(TNodo *nodo)
{
    emit NodoAlterado(nodo);
}
