/*
 * Turns a declaration held in memory into the bytes of its XML file. EscreveDeclaracao builds a
 * TEscritor, which walks the tree and the data objects and sends elements to a TSaidaXml, the text
 * buffer that handles indentation, escaping and closing tags. Elements are nested by call order:
 * the Abre functions of TEscritor leave an element open so that child nodes land inside it, and
 * the caller closes it. Nothing is written to disk here; the result is a UTF-8 byte array.
 */
#include "files/EscritorDeclaracao.h"

#include "common/Funcoes.h"
#include "common/Tipos.h"
#include "model/DadosDeclaracao.h"
#include "model/cArvore.h"
#include "model/cInstituicao.h"
#include "model/cPasta.h"
#include "model/cRemuneracaoProfissional.h"
#include "common/VariantGrid.h"
#include "validation/UClsControleLeituraCriticas.h"

#include <string>
#include <vector>

namespace {

// The document as text, laid out one element a line with one blank of
// indent a level; a container without children is written as an empty
// element.
class TSaidaXml {
public:
    TSaidaXml()
    {
        // Room for about two million UTF-16 units up front, so that a large declaration doesn't
        // regrow the buffer again and again.
        FTexto.reserve(1 << 21);
        FTexto += u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    }
    void Abre(const QString &nome)
    {
        // The parent's start tag is still missing its ">" and has to be completed before a child
        // begins. The name is pushed after the indent, so an element is indented by the number of
        // its ancestors: none for the root, one blank for its children.
        FechaMarca();
        Recuo();
        FTexto += u'<';
        Poe(nome);
        FPilha.push_back(nome);
        // The ">" is held back until it is known whether a child follows; Fecha can then still end
        // the tag as "/>".
        FMarcaAberta = true;
    }
    void Fecha()
    {
        // Needs an open element: each call must pair with an earlier Abre. The name is popped
        // before the indent is written, which lines the end tag up with its start tag.
        const QString nome = FPilha.back();
        FPilha.pop_back();
        if (FMarcaAberta) {
            FTexto += u"/>";
            FMarcaAberta = false;
            return;
        }
        Recuo();
        FTexto += u"</";
        Poe(nome);
        FTexto += u'>';
    }
    // Start tag, text and end tag stay on one line, because added line breaks would become part of
    // the value. An empty text gives "<A></A>", while a container without children gives "<A/>".
    void Folha(const QString &nome, const QString &texto)
    {
        FechaMarca();
        Recuo();
        FTexto += u'<';
        Poe(nome);
        FTexto += u'>';
        Escapa(texto);
        FTexto += u"</";
        Poe(nome);
        FTexto += u'>';
    }
    // Call it once, after the last Fecha; it doesn't close elements that are still open. The
    // conversion matches the UTF-8 named in the XML declaration.
    QByteArray Termina()
    {
        FTexto += u'\n';
        return QStringView(FTexto).toUtf8();
    }

private:
    void FechaMarca()
    {
        if (FMarcaAberta) {
            FTexto += u'>';
            FMarcaAberta = false;
        }
    }
    void Recuo()
    {
        FTexto += u'\n';
        FTexto.append(FPilha.size(), u' ');
    }
    void Escapa(const QString &texto)
    {
        // Copies runs of plain characters in one go and stops only at the four that need an
        // entity. For "a<b" it appends "a", then "&lt;", then "b". Characters XML forbids are not
        // handled here; TEscritor::Folha drops them beforehand.
        const QChar *p = texto.constData(), *fim = p + texto.size(), *inicio = p;
        for (; p < fim; ++p) {
            const char16_t c = p->unicode();
            if (c != u'<' && c != u'>' && c != u'&' && c != u'"')
                continue;
            Poe(inicio, p);
            FTexto += c == u'<' ? u"&lt;" : c == u'>' ? u"&gt;" : c == u'&' ? u"&amp;" : u"&quot;";
            inicio = p + 1;
        }
        Poe(inicio, fim);
    }

    void Poe(const QString &t) { Poe(t.constData(), t.constData() + t.size()); }
    void Poe(const QChar *inicio, const QChar *fim)
    {
        FTexto.append(reinterpret_cast<const char16_t *>(inicio), std::size_t(fim - inicio));
    }

    // Small pieces go into a plain buffer, converted once at the end.
    std::u16string FTexto;
    // Names of the open elements, outermost first. Its size is also the indent of the next line.
    std::vector<QString> FPilha;
    bool FMarcaAberta = false;
};

// Writes one declaration. It keeps references to its arguments, so they must outlive it. Arvore,
// Dados and the configuration's AnoPeriodo are dereferenced without a check and have to be set;
// CentralDados and LeituraCriticas may be null, and their parts are then written with empty or
// zero values.
class TEscritor {
public:
    TEscritor(const TFontesDeclaracao &fontes, const TConfiguracaoSistema &config, const TValorIndicadores &indicadores,
              const TAmbienteGravacao &ambiente)
        : F(fontes), FConfig(config), FIndicadores(indicadores), FAmbiente(ambiente), FArvore(*fontes.Arvore)
    {
    }

    QByteArray Escreve()
    {
        x.Abre(ElementosDeclaracao::Raiz);
        EscreveConfiguracao();
        // A declaration without a balance sheet gets a fixed short body, whatever the tree holds.
        // Otherwise the walk starts at node 0 and writes that node's subtree; an empty tree adds
        // nothing.
        if (FArvore.ConfiguracaoDeclaracao().TipoDeclaracao == TTipoDeclaracao::tdDeclaracaoSemBalanco)
            EscreveIndisponibilidade();
        else if (FArvore.Count() > 0)
            EscreveNodo(0);
        Folha(QStringLiteral("Status_Leitura_Criticas"),
              F.LeituraCriticas ? F.LeituraCriticas->StringParaArmazenamento() : QString());
        x.Abre(QStringLiteral("Indicadores"));
        // The indicators are indexed from 1, with Total included.
        for (int i = 1; i <= TValorIndicadores::Total; ++i) {
            x.Abre(QStringLiteral("Linha"));
            Folha(QStringLiteral("COD_EXIB"), FIndicadores[i].Cod_Exib);
            Folha(QStringLiteral("VALOR"), FormataValorArquivo(FIndicadores[i].Valor));
            x.Fecha();
        }
        x.Fecha();
        x.Fecha();
        return x.Termina();
    }

private:
    // Money in display form whatever the program's number form.
    static QString FormataValorArquivo(TMoeda v) { return NumeroParaArquivo(FormataValor(v)); }
    static QString SN(bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); }

    // Texts from the declaration pass through here so that characters XML 1.0 forbids are removed;
    // escaping alone would leave them in and make the document unreadable to a parser.
    void Folha(const QString &nome, const QString &texto) { x.Folha(nome, TextoXml(texto)); }

    void EscreveConfiguracao()
    {
        const TConfiguracaoDeclaracao &cd = FArvore.ConfiguracaoDeclaracao();
        const TDadosGerais &dg = F.Dados->DadosGerais;
        // The entity may be null, in which case the state name and abbreviation are written empty.
        // The state and municipality keys come from the general data and don't depend on it.
        const TEnteFederado *ente = cd.EnteFederado.get();
        const TAnoPeriodo &ap = *FConfig.AnoPeriodo;
        x.Abre(QStringLiteral("Configuracao"));
        Folha(QStringLiteral("Cod_Muni"), dg.Municipio().Chave);
        Folha(QStringLiteral("Nom_Muni"), dg.Municipio().Texto);
        Folha(QStringLiteral("Cod_UF"), dg.UF().Chave);
        Folha(QStringLiteral("Nom_UF"), ente ? ente->Nom_UF : QString());
        Folha(QStringLiteral("Sig_UF"), ente ? ente->Sig_UF : QString());
        Folha(QStringLiteral("Utiliza_Indireta"), SN(cd.InstituicaoAdministracaoIndireta));
        Folha(QStringLiteral("Balanco_Consolidado"), SN(cd.BalancoConsolidado));
        // The day comes from the supplied clock, so a caller can fix it. The format is independent
        // of the locale: 5 March gives "05/03/" and the year in four digits.
        Folha(QStringLiteral("Data"), FAmbiente.Hoje().toString(QStringLiteral("dd/MM/yyyy")));
        Folha(QStringLiteral("Num_Ano"), QString::number(ap.Ano()));
        Folha(QStringLiteral("Num_Peri"), QString::number(ap.Periodo()));
        Folha(QStringLiteral("Periodo"), ap.DescricaoAnoPeriodo());
        Folha(QStringLiteral("Tipo_Periodo"), ap.Tipo);
        Folha(QStringLiteral("VersaoOrvak"), FConfig.VersaoSistema);
        Folha(QStringLiteral("VersaoGestor"), FConfig.Versao);
        Folha(QStringLiteral("Total_Avisos"), QString::number(cd.ResumoCriticas.Avisos));
        Folha(QStringLiteral("Total_Pendentes"), QString::number(cd.ResumoCriticas.Pendentes));
        Folha(QStringLiteral("Total_Inibidas"), QString::number(cd.ResumoCriticas.Inibidas));
        x.Abre(QStringLiteral("Criticas_Inibidas"));
        // Without the entity's reference data the list is empty.
        if (ente && ente->Dados && ente->Dados->CriticasInibidas) {
            const TListaCriticaInibida &lista = *ente->Dados->CriticasInibidas;
            for (int i = 0; i < lista.Count(); ++i) {
                const TCriticaInibida *c = lista.GetCriticaInibida(i);
                // The position is part of the element name, Critica0, Critica1 and so on, and the
                // text joins the two numbers: 12 and 3 give "12-3".
                Folha(QStringLiteral("Critica%1").arg(i), QStringLiteral("%1-%2").arg(c->Num_Crit).arg(c->Num_Cond));
            }
        }
        x.Fecha();
        const TSistemaOperacional &so = FAmbiente.Sistema;
        x.Abre(QStringLiteral("SistemaOperacional"));
        Folha(QStringLiteral("WinVersion"), so.Nome);
        Folha(QStringLiteral("Win32Platform"), QString::number(so.Plataforma));
        Folha(QStringLiteral("Win32MajorVersion"), QString::number(so.VersaoMaior));
        Folha(QStringLiteral("Win32MinorVersion"), QString::number(so.VersaoMenor));
        Folha(QStringLiteral("Win32CSDVersion"), so.ServicePack);
        x.Fecha();
        x.Fecha();
    }

    void EscreveResponsavel(const QString &nome, const TDadosResponsavel &r)
    {
        x.Abre(nome);
        Folha(QStringLiteral("Nome"), r.Nome());
        Folha(QStringLiteral("CPF"), r.CPF());
        Folha(QStringLiteral("Endereco"), r.Endereco());
        Folha(QStringLiteral("Numero"), r.Numero());
        Folha(QStringLiteral("Complemento"), r.Complemento());
        Folha(QStringLiteral("Bairro"), r.Bairro());
        // A key counts only when its description is filled in; with an empty description the
        // element is written empty even if a key is present.
        Folha(QStringLiteral("UF"), r.UF().Texto.isEmpty() ? QString() : r.UF().Chave);
        Folha(QStringLiteral("Cidade"), r.Cidade().Texto.isEmpty() ? QString() : r.Cidade().Chave);
        Folha(QStringLiteral("CEP"), r.CEP());
        Folha(QStringLiteral("Telefone"), r.Telefone());
        Folha(QStringLiteral("Email"), r.Email());
        x.Fecha();
    }

    // Writes one group of totals from pairs of element name and field, in the order given. Amounts
    // of zero are written too.
    void Totais(const QString &container, std::initializer_list<std::pair<const char *, TCampoDadosGerais>> campos)
    {
        const TDadosGerais &dg = F.Dados->DadosGerais;
        x.Abre(container);
        for (const auto &[nome, campo] : campos)
            Folha(QString::fromLatin1(nome), FormataValorArquivo(dg.Valor(campo)));
        x.Fecha();
    }

    // The general data, left open for what follows inside it.
    void AbreDadosGerais(bool comDados)
    {
        using C = TCampoDadosGerais;
        const TDadosGerais &dg = F.Dados->DadosGerais;
        x.Abre(QStringLiteral("Dados_Gerais"));
        Folha(QStringLiteral("UF"), dg.UF().Chave);
        Folha(QStringLiteral("Municipio"), dg.Municipio().Chave);
        // "1" marks a declaration with data and "2" one without a balance sheet. The second kind
        // has no totals but gains its own justification at the end.
        Folha(QStringLiteral("Tipo_Declaracao"), comDados ? QStringLiteral("1") : QStringLiteral("2"));
        if (comDados) {
            Totais(QStringLiteral("Totais_Despesa"), {{"Dotacao_Atualizada", C::DespDotaAtua},
                                                      {"Despesa_Empenhada", C::DespEmpe},
                                                      {"Despesa_Liquidada", C::DespLiqu},
                                                      {"Despesa_Paga", C::DespPaga},
                                                      {"Despesa_Orcada", C::DespOrca}});
            Totais(QStringLiteral("Totais_Receita"), {{"Previsao_Atualizada", C::RecePrevAtua},
                                                      {"Receita_Realizada", C::ReceReal},
                                                      {"Receita_Orcada", C::ReceOrca}});
            Totais(QStringLiteral("Totais_Despesa_Educacao"), {{"Dotacao_Atualizada_Educacao", C::DespDotaAtuaEdu},
                                                               {"Despesa_Empenhada_Educacao", C::DespEmpeEdu},
                                                               {"Despesa_Liquidada_Educacao", C::DespLiquEdu},
                                                               {"Despesa_Paga_Educacao", C::DespPagaEdu},
                                                               {"Despesa_Orcada_Educacao", C::DespOrcaEdu}});
        }
        EscreveResponsavel(QStringLiteral("Responsavel_Governante"), dg.Governante());
        EscreveResponsavel(QStringLiteral("Responsavel_Secretario_Educacao"), dg.SecretarioEducacao());
        EscreveResponsavel(QStringLiteral("Responsavel_Secretario_Fazenda"), dg.SecretarioFazenda());
        EscreveResponsavel(QStringLiteral("Responsavel_Contador"), dg.ContadorGeral());
        Folha(QStringLiteral("Numero_Recibo_Ano_Anterior"), dg.NumeroReciboAnoAnterior());
        const int ret = dg.DeclaracaoRetificadora();
        // Three states: yes gives "S", no gives "N", and a question not yet answered gives an
        // empty element.
        Folha(QStringLiteral("Declaracao_Retificadora"), ret == TDadosGerais::RetificadoraSim   ? QStringLiteral("S")
                                                         : ret == TDadosGerais::RetificadoraNao ? QStringLiteral("N")
                                                                                                 : QString());
        // The text is written only for a rectifying declaration, so one typed before the answer
        // was changed doesn't reach the file.
        Folha(QStringLiteral("Justificativa_Retificacao"),
              ret == TDadosGerais::RetificadoraSim ? dg.JustificativaRetificacao().TextoArquivo() : QString());
        if (!comDados)
            Folha(QStringLiteral("Justificativa_Sem_Balanco"), dg.JustificativaSemBalanco().TextoArquivo());
    }

    // Leaves the element open: in the tree walk the child nodes go inside it and EscreveNodo
    // closes it, while EscreveIndisponibilidade closes it at once.
    void AbreAdministracaoDireta()
    {
        const TDadosAdministracaoDireta &ad = F.Dados->AdministracaoDireta;
        x.Abre(QStringLiteral("Administracao_Direta"));
        Folha(QStringLiteral("Codigo"), QStringLiteral("1"));
        Folha(QStringLiteral("Nome"), ad.Nome());
        Folha(QStringLiteral("CNPJ"), ad.CNPJ());
        Folha(QStringLiteral("Telefone"), ad.Telefone());
        Folha(QStringLiteral("Email"), ad.Email());
    }

    void EscreveIndisponibilidade()
    {
        AbreDadosGerais(false);
        AbreAdministracaoDireta();
        // Two elements are open here, the direct administration inside the general data, and they
        // close in reverse order.
        x.Fecha();
        x.Fecha();
    }

    // Writes the node at `i` and its subtree; returns the index after it.
    int EscreveNodo(int i)
    {
        TNodo *nodo = FArvore.GetNodo(i);
        const int nivel = nodo->Num_Nive();
        // Tells whether this node left an element open. The functions that write a complete
        // element set it to false, since a second Fecha would close the parent instead.
        bool abriu = true;
        switch (nodo->Tipo()) {
        case TTipoNodo::tnDadosGerais: AbreDadosGerais(true); break;
        case TTipoNodo::tnAdmDireta: AbreAdministracaoDireta(); break;
        case TTipoNodo::tnAdmIndireta: x.Abre(QStringLiteral("Administracao_Indireta")); break;
        case TTipoNodo::tnInstituicao: AbreInstituicao(*nodo, nivel); break;
        case TTipoNodo::tnPasta: abriu = AbrePasta(i); break;
        case TTipoNodo::tnDespConsolSubfuncao: EscreveDemonstrativo(); abriu = false; break;
        case TTipoNodo::tnDeclaracaoResponsabilidade: EscreveDeclaracaoResponsabilidade(); abriu = false; break;
        case TTipoNodo::tnRemuneracaoProfissional: EscreveRemuneracao(); abriu = false; break;
        // A node of another type writes nothing itself, but the loop below still visits its
        // children, whose elements then land in the nearest open ancestor.
        default: abriu = false; break;
        }
        int j = i + 1;
        // The tree is a flat list in which a subtree is the run of following nodes with a deeper
        // level. For levels 0, 1, 2, 1 the call on the first node recurses at index 1, which
        // consumes index 2 and returns 3, then recurses at 3 and returns 4. A node more than one
        // level below this one is stepped over without being written.
        while (j < FArvore.Count()) {
            const int n = FArvore.GetNodo(j)->Num_Nive();
            if (n <= nivel)
                break;
            j = n == nivel + 1 ? EscreveNodo(j) : j + 1;
        }
        if (abriu)
            x.Fecha();
        return j;
    }

    void AbreInstituicao(const TNodo &nodo, int nivel)
    {
        // If the node isn't really a TInstituicao, the cast gives null and the element is written
        // with code 0 and empty fields, keeping only the level and the node's text.
        const auto *inst = dynamic_cast<const TInstituicao *>(&nodo);
        x.Abre(QStringLiteral("Instituicao"));
        Folha(QStringLiteral("Nivel"), QString::number(nivel));
        Folha(QStringLiteral("Codigo"), QString::number(inst ? inst->Cod_Inst : 0));
        Folha(QStringLiteral("Nome"), nodo.Texto());
        Folha(QStringLiteral("CNPJ"), inst ? inst->Num_Cnpj : QString());
        Folha(QStringLiteral("Responsavel"), inst ? inst->Nom_Resp : QString());
        Folha(QStringLiteral("Telefone"), inst ? inst->Num_Tele : QString());
        Folha(QStringLiteral("Email"), inst ? inst->Des_Emai : QString());
        Folha(QStringLiteral("Direta_Indireta"), inst ? inst->Idn_Dire_Indi.left(1) : QString());
    }

    // The institution an indirect folder belongs to: the nearest one above it.
    const TNodo *InstituicaoDaPasta(int i) const
    {
        // Walks backwards through the flat list and stops before the indirect administration node
        // itself. It compares types only, not levels. With no institution in between, the result
        // is null and AbrePasta writes code 0 and an empty name.
        for (int k = i - 1; k > FArvore.No_Adm_Indireta && k >= 0; --k)
            if (FArvore.GetNodo(k)->Tipo() == TTipoNodo::tnInstituicao)
                return FArvore.GetNodo(k);
        return nullptr;
    }

    bool AbrePasta(int i)
    {
        TPasta *p = FArvore.GetPasta(i);
        // Only folders of type "E" or "N" are written. For others false is returned before
        // anything is opened, so EscreveNodo has nothing to close, though it still goes through
        // the children.
        if (!p || (p->Idn_Tipo_Past() != QLatin1String("E") && p->Idn_Tipo_Past() != QLatin1String("N")))
            return false;
        x.Abre(QStringLiteral("Pasta"));
        Folha(QStringLiteral("Cod_Past"), QString::number(p->Cod_Past));
        Folha(QStringLiteral("Cod_Exib"), p->Cod_Exib());
        Folha(QStringLiteral("Idn_Dire_Indi"), p->Idn_Dire_Indi);
        if (p->Idn_Dire_Indi == QLatin1String("I")) {
            const TNodo *inst = InstituicaoDaPasta(i);
            const auto *ti = dynamic_cast<const TInstituicao *>(inst);
            Folha(QStringLiteral("Cod_Inst"), QString::number(ti ? ti->Cod_Inst : 0));
            Folha(QStringLiteral("Nom_Inst"), inst ? inst->Texto() : QString());
        }
        Folha(QStringLiteral("Idn_Desp_Rece"), p->Idn_Desp_Rece);
        Folha(QStringLiteral("Idn_Clas"), p->Idn_Clas());
        Folha(QStringLiteral("Idn_Tipo_Past"), p->Idn_Tipo_Past());
        EscreveValores(*p);
        return true;
    }

    // Writes the folder's grid as items holding columns. When the folder isn't filled in and lacks
    // the marked item, the container stays empty.
    void EscreveValores(TPasta &p)
    {
        x.Abre(QStringLiteral("Valores_Planilha"));
        // The display-code "11" rule needs the folder's items.
        p.CarregaListasPlanilha();
        // The count is checked first because index 18, the nineteenth item, may not exist. A
        // folder with display code "11" at that position has its items written even when
        // Preenchida is false.
        const bool marcada = p.Itens.Count() > 18 && p.Itens.GetItem(18)->Cod_Exib() == QLatin1String("11");
        if (p.Preenchida() || marcada) {
            for (int k = 0; k < p.Itens.Count(); ++k) {
                const TItem *item = p.Itens.GetItem(k);
                const bool onze = item->Cod_Exib() == QLatin1String("11");
                // Once the folder qualifies, each item gets an element, even one that ends up
                // without columns.
                x.Abre(QStringLiteral("Item"));
                Folha(QStringLiteral("Cod_Item"), QString::number(item->Cod_Item));
                for (int c = 0; c < p.Colunas.Count(); ++c) {
                    const QString texto = p.GetItemText(c, k);
                    if (texto.isEmpty())
                        continue;
                    QString valor;
                    // Empty and zero cells are left out to keep the file small in content, with
                    // one exception: an item with display code "11" keeps a cell whose text is
                    // exactly "0", so a typed zero stays distinct from a blank there. A zero cell
                    // reading "0,00" is skipped in both cases.
                    if (!p.GetItemValue(c, k).EhZero())
                        valor = NumeroParaArquivo(texto.trimmed());
                    else if (onze && texto == QLatin1String("0"))
                        valor = QStringLiteral("0");
                    else
                        continue;
                    x.Abre(QStringLiteral("Coluna"));
                    Folha(QStringLiteral("Cod_Colu"), QString::number(p.Colunas.GetColuna(c)->Cod_Colu));
                    Folha(QStringLiteral("Valor"), valor);
                    x.Fecha();
                }
                x.Fecha();
            }
        }
        x.Fecha();
    }

    void EscreveDemonstrativo()
    {
        const TDadosDemonstrativoFuncaoEducacao &d = F.Dados->DemonstrativoFuncaoEducacao;
        const TVariantGrid &g = d.Planilha();
        // Rows filled from the folders come first; the user types the rest.
        const int primeiraDigitada = g.FixedRows() + TDadosDemonstrativoFuncaoEducacao::LinhasCalculadas;
        x.Abre(QStringLiteral("Despesas_Consolidadas_por_Subfuncao"));
        int ordem = 0;
        // The grid's last row is outside the loop and isn't written.
        for (int r = g.FixedRows(); r < g.RowCount() - 1; ++r) {
            bool preenchida = false;
            // Stops at the first cell with text; a row with only blank cells from FixedCols onward
            // is skipped.
            for (int c = g.FixedCols(); c < g.ColCount() && !preenchida; ++c)
                preenchida = !g.Cells(c, r).trimmed().isEmpty();
            if (!preenchida)
                continue;
            x.Abre(QStringLiteral("Linha"));
            // The order number advances only for rows that are written. If the first and third
            // rows are filled, they get 0 and 1.
            Folha(QStringLiteral("Numero_Ordem"), QString::number(ordem++));
            // The origin depends on the row's place in the grid, not on the order number, so
            // skipped rows don't shift it: "C" for rows before primeiraDigitada, "U" from there
            // on.
            Folha(QStringLiteral("Origem_Dado"), r < primeiraDigitada ? QStringLiteral("C") : QStringLiteral("U"));
            Folha(QStringLiteral("Subfuncao"), g.Cells(0, r));
            Folha(QStringLiteral("Despesa_Empenhada"), NumeroParaArquivo(g.Cells(1, r)));
            Folha(QStringLiteral("Despesa_Liquidada"), NumeroParaArquivo(g.Cells(2, r)));
            Folha(QStringLiteral("Despesa_Paga"), NumeroParaArquivo(g.Cells(3, r)));
            x.Fecha();
        }
        x.Fecha();
    }

    void EscreveDeclaracaoResponsabilidade()
    {
        const TDadosDeclaracaoResponsabilidade &d = F.Dados->DeclaracaoResponsabilidade;
        x.Abre(QStringLiteral("Declaracao_Responsabilidade"));
        // No choice is written empty, which the reader takes as no choice.
        const int m = d.EsclarecimentoMetodologia();
        Folha(QStringLiteral("Metodologia_Orvak_Igual_TC"),
              m == TDadosDeclaracaoResponsabilidade::MetodologiaNenhuma ? QString() : SN(m == TDadosDeclaracaoResponsabilidade::MetodologiaIgual));
        Folha(QStringLiteral("Descricao_Diferencas_Metodologia_Orvak_TC"), d.DiferencasMetodologia().TextoArquivo());
        Folha(QStringLiteral("Possui_Certidao_TC"), SN(d.CertidaoTC()));
        Folha(QStringLiteral("Possui_Decisao_Judicial"), SN(d.DecisaoJudicial()));
        Folha(QStringLiteral("Nota_Rodape_FUNDEB"), d.NotaRodapeFUNDEB().TextoArquivo());
        Folha(QStringLiteral("Nota_Rodape_RREO"), d.NotaRodapeRREO().TextoArquivo());
        x.Fecha();
    }

    // Writes the staff pay in two passes over the period's months: first the records, one text
    // block a month, then the totals a month.
    void EscreveRemuneracao()
    {
        const std::vector<int> &meses = FConfig.AnoPeriodo->ListaMesesPeriodo;
        x.Abre(ElementosDeclaracao::Remuneracao);
        // Looks up a month's list; null when there is no holder or when the holder returns none.
        // Both passes must allow for that.
        auto lista = [this](int mes) -> const TListaRemuneracaoProfissional * {
            return F.CentralDados ? F.CentralDados->GetListaRemuneracoesProfissionais(mes) : nullptr;
        };
        for (int mes : meses) {
            QString texto;
            if (const TListaRemuneracaoProfissional *l = lista(mes))
                for (int k = 0; k < l->Count(); ++k) {
                    const TRemuneracaoProfissional *r = l->GetItem(k);
                    // One record is fourteen fields joined by ";" and ended by CRLF. Free texts go
                    // through CampoLinhaRemuneracao, since a stray separator would shift the
                    // fields after it. The id and the amounts are numbers and need no such step;
                    // their decimal mark is a comma, not the separator.
                    const QStringList campos{QString::number(r->id()),
                                             CampoLinhaRemuneracao(r->mes()),
                                             CampoLinhaRemuneracao(r->cpf()),
                                             CampoLinhaRemuneracao(r->nome().trimmed()),
                                             CampoLinhaRemuneracao(r->idEscola().trimmed()),
                                             CampoLinhaRemuneracao(r->cargaHoraria()),
                                             CampoLinhaRemuneracao(r->idTipoCategoria().trimmed()),
                                             CampoLinhaRemuneracao(r->idCategoria().trimmed()),
                                             CampoLinhaRemuneracao(r->idSituacao.trimmed()),
                                             ValorFixo(r->vencimentoBase()),
                                             ValorFixo(r->vencimentoFUNDEB60()),
                                             ValorFixo(r->vencimentoFUNDEB40()),
                                             ValorFixo(r->vencimentoOutros()),
                                             ValorFixo(r->vencimentoTotal())};
                    texto += campos.join(u';') + QStringLiteral("\r\n");
                }
            // Written for a month without records as well, with empty text, so the blocks stay in
            // step with the months of the period.
            Folha(QStringLiteral("Nova_Remuneracao"), texto);
        }
        x.Abre(QStringLiteral("Total_Geral_Mes"));
        for (int mes : meses) {
            const TListaRemuneracaoProfissional *l = lista(mes);
            x.Abre(QStringLiteral("Linha"));
            // Two digits with a leading zero: month 3 gives "03".
            Folha(QStringLiteral("Mes"), QStringLiteral("%1").arg(mes, 2, 10, QChar(u'0')));
            // A month without a list still gets its line, with default amounts in place of the
            // totals.
            Folha(QStringLiteral("Valor_Vencimento"), ValorFixo(l ? l->totalRemuneracao() : TMoeda()));
            Folha(QStringLiteral("Valor_Fundeb_60"), ValorFixo(l ? l->totalVencimento60() : TMoeda()));
            Folha(QStringLiteral("Valor_Fundeb_40"), ValorFixo(l ? l->totalVencimento40() : TMoeda()));
            Folha(QStringLiteral("Valor_Outros"), ValorFixo(l ? l->totalOutros() : TMoeda()));
            Folha(QStringLiteral("Valor_Total"), ValorFixo(l ? l->totalGeral() : TMoeda()));
            x.Fecha();
        }
        x.Fecha();
        x.Fecha();
    }

    // Plain decimals with ",", no thousand separator, the shortest form.
    static QString ValorFixo(TMoeda v)
    {
        // The zeros go first and then a comma left bare: "12,50" becomes "12,5", and "100,00"
        // becomes "100," and then "100". The comma stops the loop, which protects the zeros of the
        // whole part.
        QString t = v.Texto(TMoeda::Casas, u',');
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u','))
            t.chop(1);
        return t;
    }

    // References into the caller's objects, valid for the single Escreve call that
    // EscreveDeclaracao makes.
    const TFontesDeclaracao &F;
    const TConfiguracaoSistema &FConfig;
    const TValorIndicadores &FIndicadores;
    const TAmbienteGravacao &FAmbiente;
    TArvore &FArvore;
    TSaidaXml x;
};

}  // namespace

QByteArray EscreveDeclaracao(const TFontesDeclaracao &Fontes, const TConfiguracaoSistema &Configuracao,
                             const TValorIndicadores &ValorIndicadores, const TAmbienteGravacao &Ambiente)
{
    // The writer is a temporary used for one document; its buffer starts with the XML declaration,
    // so a second document needs a new writer.
    return TEscritor(Fontes, Configuracao, ValorIndicadores, Ambiente).Escreve();
}

// Replaces the characters that structure the pay text, the field separator and both line-end
// characters, with blanks. The length doesn't change: "A;B" becomes "A B", and a CRLF becomes two
// blanks.
QString CampoLinhaRemuneracao(const QString &Campo)
{
    QString r = Campo;
    for (QChar &c : r)
        if (c == u';' || c == u'\r' || c == u'\n')
            c = u' ';
    return r;
}
