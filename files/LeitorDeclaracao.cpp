#include "files/LeitorDeclaracao.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Log.h"
#include "files/EscritorDeclaracao.h"

#include <QFile>

namespace {

const QString NomesResponsaveis[4] = {
    QStringLiteral("Responsavel_Governante"), QStringLiteral("Responsavel_Secretario_Educacao"),
    QStringLiteral("Responsavel_Secretario_Fazenda"), QStringLiteral("Responsavel_Contador")};
const char *const CamposResponsavel[11] = {"Nome", "CPF",    "Endereco", "Numero",   "Complemento", "Bairro",
                                           "UF",   "Cidade", "CEP",      "Telefone", "Email"};

// A whole decimal integer (sign allowed, blanks around ignored).
std::optional<int> Inteiro(QStringView texto)
{
    texto = texto.trimmed();
    // Up to nine plain digits, with or without a sign, at once.
    if (const qsizetype sinal = !texto.isEmpty() && (texto[0] == u'-' || texto[0] == u'+') ? 1 : 0;
        texto.size() > sinal && texto.size() - sinal <= 9) {
        int v = 0;
        qsizetype i = sinal;
        for (; i < texto.size() && texto[i] >= u'0' && texto[i] <= u'9'; ++i)
            v = v * 10 + (texto[i].unicode() - u'0');
        if (i == texto.size())
            return texto[0] == u'-' ? -v : v;
    }
    bool ok = false;
    const int v = texto.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

struct TFalha {
    QString Erro;
};

int InteiroOuFalha(const TElementoXml &e, QStringView nome)
{
    const TElementoXml *f = e.Filho(nome);
    const auto v = Inteiro(f ? QStringView(f->Texto) : QStringView());
    if (!v)
        throw TFalha{QStringLiteral("\"%1\" não é um número inteiro em \"%2\"").arg(f ? f->Texto : QString(),
                                                                                 nome.toString())};
    return *v;
}

QString ValorOuFalha(const QString &texto, QStringView onde)
{
    const auto v = ValorArquivo(texto);
    if (!v)
        throw TFalha{QStringLiteral("\"%1\" não é um valor válido em \"%2\"").arg(texto, onde.toString())};
    return *v;
}

TMoeda MoedaOuFalha(const QString &texto, QStringView onde)
{
    return ConverteTextoValor(ValorOuFalha(texto, onde));
}

class TLeitor {
public:
    explicit TLeitor(TDeclaracaoLida &l) : L(l) {}

    void DadosGerais(const TElementoXml &dg)
    {
        L.UF = dg.TextoFilho(u"UF").trimmed();
        L.Municipio = dg.TextoFilho(u"Municipio").trimmed();
        static const std::pair<const char *, const char *> totais[13] = {
            {"Totais_Receita", "Previsao_Atualizada"},
            {"Totais_Receita", "Receita_Realizada"},
            {"Totais_Receita", "Receita_Orcada"},
            {"Totais_Despesa", "Dotacao_Atualizada"},
            {"Totais_Despesa", "Despesa_Empenhada"},
            {"Totais_Despesa", "Despesa_Liquidada"},
            {"Totais_Despesa", "Despesa_Paga"},
            {"Totais_Despesa", "Despesa_Orcada"},
            {"Totais_Despesa_Educacao", "Dotacao_Atualizada_Educacao"},
            {"Totais_Despesa_Educacao", "Despesa_Empenhada_Educacao"},
            {"Totais_Despesa_Educacao", "Despesa_Liquidada_Educacao"},
            {"Totais_Despesa_Educacao", "Despesa_Paga_Educacao"},
            {"Totais_Despesa_Educacao", "Despesa_Orcada_Educacao"},
        };
        for (int i = 0; i < 13; ++i) {
            const TElementoXml *c = dg.Filho(QString::fromLatin1(totais[i].first));
            L.Totais[std::size_t(i)] = c ? MoedaOuFalha(c->TextoFilho(QString::fromLatin1(totais[i].second)),
                                                        QString::fromLatin1(totais[i].second))
                                         : TMoeda();
        }
        for (int p = 0; p < 4; ++p)
            if (const TElementoXml *r = dg.Filho(NomesResponsaveis[p]))
                for (int c = 0; c < 11; ++c)
                    L.Responsaveis[std::size_t(p)].Campos[std::size_t(c)] =
                        r->TextoFilho(QString::fromLatin1(CamposResponsavel[c]));
        L.NumeroRecibo = dg.TextoFilho(u"Numero_Recibo_Ano_Anterior").trimmed();
        const QString ret = dg.TextoFilho(u"Declaracao_Retificadora");
        L.Retificadora = ret == u"S" ? 0 : ret == u"N" ? 1 : -1;
        if (L.Retificadora == 0)
            L.JustificativaRetificacao = dg.TextoFilho(u"Justificativa_Retificacao").left(4000);
        L.JustificativaSemBalanco = dg.TextoFilho(u"Justificativa_Sem_Balanco").left(4000);

        // Everything from the direct administration on, in document order.
        DespachaDesde(dg, u"Administracao_Direta");
    }

    void Despacha(const TElementoXml &e)
    {
        if (e.Nome == u"Administracao_Direta")
            AdministracaoDireta(e);
        else if (e.Nome == u"Administracao_Indireta")
            for (const TElementoXml &f : e.Filhos)
                Despacha(f);
        else if (e.Nome == u"Instituicao")
            Instituicao(e);
        else if (e.Nome == u"Pasta")
            Pasta(e);
        else if (e.Nome == u"Despesas_Consolidadas_por_Subfuncao")
            Demonstrativo(e);
        else if (e.Nome == u"Declaracao_Responsabilidade")
            Responsabilidade(e);
        else if (e.Nome == ElementosDeclaracao::Remuneracao)
            Remuneracao(e);
    }

    // The children from the first one of that name on.
    void DespachaDesde(const TElementoXml &e, QStringView primeiro)
    {
        bool depois = false;
        for (const TElementoXml &f : e.Filhos) {
            depois = depois || f.Nome == primeiro;
            if (depois)
                Despacha(f);
        }
    }
    void DespachaPastas(const TElementoXml &e) { DespachaDesde(e, u"Pasta"); }

    void AdministracaoDireta(const TElementoXml &e)
    {
        L.TemAdministracaoDireta = true;
        L.AdmNome = e.TextoFilho(u"Nome");
        L.AdmCNPJ = e.TextoFilho(u"CNPJ");
        L.AdmTelefone = e.TextoFilho(u"Telefone");
        L.AdmEmail = e.TextoFilho(u"Email");
        if (!L.Cabecalho.SemBalanco)
            DespachaPastas(e);
    }

    void Instituicao(const TElementoXml &e)
    {
        TInstituicaoLida i;
        // The depth is the tree's; the file's "Nivel" is not taken.
        i.Codigo = InteiroOuFalha(e, u"Codigo");
        i.Nome = e.TextoFilho(u"Nome");
        i.CNPJ = e.TextoFilho(u"CNPJ");
        i.Responsavel = e.TextoFilho(u"Responsavel");
        i.Telefone = e.TextoFilho(u"Telefone");
        i.Email = e.TextoFilho(u"Email");
        i.Direta_Indireta = e.TextoFilho(u"Direta_Indireta").left(1);
        if (i.Nome.trimmed().isEmpty())
            throw TFalha{QStringLiteral("instituição sem nome")};
        L.Instituicoes.push_back(std::move(i));
        DespachaPastas(e);
    }

    void Pasta(const TElementoXml &e)
    {
        TPastaLida p;
        p.Cod_Past = InteiroOuFalha(e, u"Cod_Past");
        p.Idn_Dire_Indi = e.TextoFilho(u"Idn_Dire_Indi");
        if (p.Idn_Dire_Indi == u"I")
            p.Nom_Inst = e.TextoFilho(u"Nom_Inst");
        p.Idn_Desp_Rece = e.TextoFilho(u"Idn_Desp_Rece");
        p.Idn_Tipo_Past = e.TextoFilho(u"Idn_Tipo_Past");
        if (const TElementoXml *v = e.Filho(u"Valores_Planilha"))
            for (const TElementoXml &item : v->Filhos) {
                if (item.Nome != u"Item")
                    continue;
                const int codItem = InteiroOuFalha(item, u"Cod_Item");
                // The run of "Coluna" children from the first one.
                bool dentro = false;
                for (const TElementoXml &c : item.Filhos) {
                    if (c.Nome != u"Coluna") {
                        if (dentro)
                            break;
                        continue;
                    }
                    dentro = true;
                    p.Celulas.push_back({codItem, InteiroOuFalha(c, u"Cod_Colu"),
                                         ValorOuFalha(c.TextoFilho(u"Valor"), u"Valor")});
                }
            }
        L.Pastas.push_back(std::move(p));
        DespachaPastas(e);
    }

    void Demonstrativo(const TElementoXml &e)
    {
        L.TemDemonstrativo = true;
        for (const TElementoXml &l : e.Filhos) {
            if (l.Nome != u"Linha" || l.TextoFilho(u"Origem_Dado") == u"C")
                continue;
            TDeclaracaoLida::TLinha linha;
            linha.Subfuncao = l.TextoFilho(u"Subfuncao");
            const char *const nomes[3] = {"Despesa_Empenhada", "Despesa_Liquidada", "Despesa_Paga"};
            for (int k = 0; k < 3; ++k) {
                const QString t = l.TextoFilho(QString::fromLatin1(nomes[k]));
                linha.Valores[std::size_t(k)] =
                    t.trimmed().isEmpty() ? QString() : ValorOuFalha(t, QString::fromLatin1(nomes[k]));
            }
            L.LinhasDigitadas.push_back(std::move(linha));
        }
    }

    void Responsabilidade(const TElementoXml &e)
    {
        L.TemResponsabilidade = true;
        const QString m = e.TextoFilho(u"Metodologia_Orvak_Igual_TC");
        L.Metodologia = m.isEmpty() ? -1 : m == u"S" ? 0 : 1;
        L.Diferencas = e.TextoFilho(u"Descricao_Diferencas_Metodologia_Orvak_TC");
        L.NotaFUNDEB = e.TextoFilho(u"Nota_Rodape_FUNDEB");
        L.NotaRREO = e.TextoFilho(u"Nota_Rodape_RREO");
        L.Certidao = e.TextoFilho(u"Possui_Certidao_TC") == u"S";
        L.Decisao = e.TextoFilho(u"Possui_Decisao_Judicial") == u"S";
    }

    void Remuneracao(const TElementoXml &e)
    {
        L.TemRemuneracao = true;
        int contador = 0;
        for (const TElementoXml &n : e.Filhos) {
            if (n.Nome != u"Nova_Remuneracao")
                continue;
            QString texto = n.Texto;
            texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            texto.replace(u'\r', u'\n');
            for (const QString &linha : texto.split(u'\n')) {
                if (linha.isEmpty())
                    continue;
                QStringList c = linha.split(u';');
                while (c.size() < 14)
                    c << QString();
                TRemuneracaoLida r;
                r.id = ++contador;
                r.mes = c[1];
                r.Mes = Inteiro(c[1]).value_or(0);
                bool ok = false;
                const qlonglong cpf = c[2].trimmed().toLongLong(&ok);
                r.cpf = QStringLiteral("%1").arg(ok && cpf >= 0 ? cpf : 0, 11, 10, QChar(u'0')).right(11);
                r.nome = c[3];
                r.idEscola = c[4].trimmed();
                r.cargaHoraria = c[5];
                r.idTipoCategoria = c[6].trimmed();
                r.idCategoria = c[7].trimmed();
                r.idSituacao = c[8].trimmed();
                for (int k = 0; k < 5; ++k)
                    r.Valores[std::size_t(k)] = MoedaOuFalha(c[9 + k], u"Nova_Remuneracao");
                L.Remuneracoes.push_back(std::move(r));
            }
        }
    }

private:
    TDeclaracaoLida &L;
};

}  // namespace

std::optional<QString> ValorArquivo(const QString &Texto)
{
    const QString t = NumeroDoArquivo(Texto.trimmed());
    try {
        ConverteTextoValor(t);
    } catch (const EConversao &) {
        return std::nullopt;
    }
    return t;
}

std::optional<TMoeda> ValorTotalMes(const QString &Texto)
{
    QString t = Texto.trimmed();
    if (t.contains(u','))
        t.remove(u'.');
    else
        t.replace(u'.', u',');
    if (t.isEmpty())
        return TMoeda();
    return TMoeda::Le(t, u',');
}

bool LeCabecalhoDeclaracao(const TElementoXml &Raiz, TCabecalhoDeclaracao &C, QString &Erro)
{
    C = TCabecalhoDeclaracao();
    if (Raiz.Nome != ElementosDeclaracao::Raiz) {
        Erro = QStringLiteral("o elemento raiz não é \"%1\"").arg(ElementosDeclaracao::Raiz);
        return false;
    }
    const TElementoXml *cfg = Raiz.Filho(u"Configuracao");
    const TElementoXml *dg = Raiz.Filho(u"Dados_Gerais");
    if (!cfg || !dg) {
        Erro = QStringLiteral("faltam \"Configuracao\" ou \"Dados_Gerais\"");
        return false;
    }
    C.Num_Ano = cfg->TextoFilho(u"Num_Ano");
    C.Num_Peri = cfg->TextoFilho(u"Num_Peri");
    C.VersaoOrvak = cfg->TextoFilho(u"VersaoOrvak");
    C.Cod_Muni_Texto = cfg->TextoFilho(u"Cod_Muni");
    const auto uf = Inteiro(cfg->TextoFilho(u"Cod_UF"));
    const auto muni = C.Cod_Muni_Texto.isEmpty() ? std::optional<int>(0) : Inteiro(C.Cod_Muni_Texto);
    if (!uf || !muni) {
        Erro = QStringLiteral("código de estado ou de município inválido");
        return false;
    }
    C.Cod_UF = *uf;
    C.Cod_Muni = *muni;
    // The general data must be of the header's own entity.
    const auto ufDados = Inteiro(dg->TextoFilho(u"UF"));
    const auto muniDados = Inteiro(dg->TextoFilho(u"Municipio"));
    if (!ufDados || *ufDados != C.Cod_UF || (!C.Cod_Muni_Texto.isEmpty() && (!muniDados || *muniDados != C.Cod_Muni))) {
        Erro = QStringLiteral("os dados gerais são de outro ente que o do cabeçalho");
        return false;
    }
    C.Nom_UF = cfg->TextoFilho(u"Nom_UF");
    C.Sig_UF = cfg->TextoFilho(u"Sig_UF");
    C.Nom_Muni = cfg->TextoFilho(u"Nom_Muni");
    C.EmailRecibo = cfg->TextoFilho(u"Email_Recibo");
    C.UtilizaIndireta = cfg->TextoFilho(u"Utiliza_Indireta") == u"S";
    C.BalancoConsolidado = cfg->TextoFilho(u"Balanco_Consolidado") == u"S";
    const QString tipo = dg->TextoFilho(u"Tipo_Declaracao");
    if (tipo != u"1" && tipo != u"2") {
        Erro = QStringLiteral("tipo de declaração ausente ou desconhecido");
        return false;
    }
    C.SemBalanco = tipo == u"2";
    return true;
}

bool LeCorpoDeclaracao(const TElementoXml &Raiz, TDeclaracaoLida &L, QString &Erro)
{
    try {
        TLeitor leitor(L);
        if (const TElementoXml *dg = Raiz.Filho(u"Dados_Gerais"))
            leitor.DadosGerais(*dg);
        if (const TElementoXml *s = Raiz.Filho(u"Status_Leitura_Criticas")) {
            L.TemLeituraCriticas = true;
            L.LeituraCriticas = s->Texto;
        }
    } catch (const TFalha &f) {
        Erro = f.Erro;
        return false;
    }
    return true;
}

TDeclaracaoAnterior LeDeclaracaoAnterior(const QString &Arquivo)
{
    TDeclaracaoAnterior r;
    QFile f(Arquivo);
    if (!f.exists())
        return r;
    TElementoXml raiz;
    QString erro;
    TCabecalhoDeclaracao cab;
    if (!f.open(QIODevice::ReadOnly) || !LeDocumentoXml(f.readAll(), raiz, erro) ||
        !LeCabecalhoDeclaracao(raiz, cab, erro)) {
        RegistraLog(QStringLiteral("Arquivo de bimestre anterior ilegível, tomado como ausente: %1 (%2)")
                        .arg(Arquivo, erro.isEmpty() ? f.errorString() : erro));
        return r;
    }
    r.Lida = true;
    const TElementoXml *dg = raiz.Filho(u"Dados_Gerais");
    if (const TElementoXml *d = dg->Filho(u"Despesas_Consolidadas_por_Subfuncao"))
        for (const TElementoXml &l : d->Filhos) {
            if (l.Nome != u"Linha")
                continue;
            TValoresConsolidados v;
            v.SubFuncao = l.TextoFilho(u"Subfuncao");
            auto valor = [&l](QStringView nome) {
                const auto t = ValorArquivo(l.TextoFilho(nome));
                return t ? ConverteTextoValor(*t) : TMoeda();
            };
            v.Valor_DE = valor(u"Despesa_Empenhada");
            v.Valor_DL = valor(u"Despesa_Liquidada");
            v.Valor_DP = valor(u"Despesa_Paga");
            r.Demonstrativo.push_back(v);
        }
    if (const TElementoXml *rp = dg->Filho(ElementosDeclaracao::Remuneracao))
        if (const TElementoXml *t = rp->Filho(u"Total_Geral_Mes"))
            for (const TElementoXml &l : t->Filhos) {
                const auto mes = Inteiro(l.TextoFilho(u"Mes"));
                if (l.Nome != u"Linha" || !mes || *mes < 1 || *mes > 12)
                    continue;
                TTotaisMes tm;
                const char *const nomes[5] = {"Valor_Vencimento", "Valor_Fundeb_60", "Valor_Fundeb_40", "Valor_Outros",
                                              "Valor_Total"};
                for (int k = 0; k < 5; ++k)
                    tm.Valores[std::size_t(k)] = ValorTotalMes(l.TextoFilho(QString::fromLatin1(nomes[k]))).value_or(TMoeda());
                r.TotaisMes.emplace_back(*mes, tm);
            }
    return r;
}
