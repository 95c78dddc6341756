#include "files/ImportacaoTelim.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/Tipos.h"
#include "files/DocumentoDeclaracao.h"
#include "files/LeitorDeclaracao.h"
#include "model/DadosGerais.h"
#include "model/cArvore.h"
#include "model/cPasta.h"

#include <QFile>
#include <map>

namespace {

const QString MensagemPeriodo = QStringLiteral(
    "O dados não puderam ser importados porque o arquivo do Telim não corresponde ao mesmo ano e período do Orvak.");
const QString MensagemEnte =
    QStringLiteral("O dados não podem ser importados porque o arquivo selecionado não contém dados de %1.");
const QString MensagemSubcontas = QStringLiteral(
    "A conta %1 possui subcontas e não pode ser importada. Favor entrar em contato com o suporte e informar essa "
    "mensagem.");
const QString MensagemSucesso = QStringLiteral(
    "Os dados da receita do Telim foram importados com sucesso, verifique se os totais fecham com o seu Balanço.");
const QString MensagemAlerta = QStringLiteral(
    "ALERTA: Existem subcontas específicas da área da educação que são diferentes da saúde, mais precisamente nas "
    "Receitas Patrimoniais as subcontas 4.13.25.01.02.00 e 4.13.25.01.05.00, nesses casos confira as informações com "
    "o seu balanço.");
const QString MensagemSemPasta =
    QStringLiteral("A declaração não tem planilha de receitas da administração direta: nada foi importado.");
const QString MensagemNada =
    QStringLiteral("Nenhum valor do arquivo do Telim corresponde às contas da planilha de receitas: nada foi importado.");

int Inteiro(const QString &texto, const char *campo)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        LancaErro(QStringLiteral("O arquivo do Telim é inválido: \"%1\" não é um número inteiro em \"%2\"."), texto,
                  QString::fromLatin1(campo));
    return v;
}

}  // namespace

TTraducaoTelim TraduzCodigoTelim(QString &Codigo, const TEquivalenciasTelim &Equivalencias)
{
    for (const auto &[entrada, equivalente] : Equivalencias) {
        if (entrada == Codigo) {
            Codigo = equivalente;
            return TTraducaoTelim::Substitui;
        }
        QString raiz = entrada;
        while (raiz.endsWith(u'0'))
            raiz.chop(1);
        if (raiz.isEmpty())
            raiz = entrada;
        if (Codigo.startsWith(raiz))
            return TTraducaoTelim::Ignora;
    }
    return TTraducaoTelim::Mantem;
}

int ImportarDadosReceitaTelim(const QString &ArquivoTelim, TArvore &Arvore, const TDadosGerais &DadosGerais,
                              const TConfiguracaoSistema &Configuracao, const TEquivalenciasTelim &Equivalencias)
{
    QFile f(ArquivoTelim);
    if (!f.open(QIODevice::ReadOnly))
        LancaErro(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2."), ArquivoTelim, f.errorString());
    TElementoXml raiz;
    QString erro;
    if (!LeDocumentoXml(f.readAll(), raiz, erro))
        LancaErro(QStringLiteral("O arquivo do Telim é inválido: %1."), erro);

    // Year and period: the year must always be the declaration's.
    const TElementoXml *cfg = raiz.Filho(u"Configuracao");
    const int ano = Inteiro(cfg ? cfg->TextoFilho(u"ANO_BASE") : QString(), "ANO_BASE");
    const int periodo = Inteiro(cfg ? cfg->TextoFilho(u"PERIODO") : QString(), "PERIODO");
    const TAnoPeriodo &ap = *Configuracao.AnoPeriodo;
    bool aceito = ano == ap.Ano();
    if (periodo == 1)
        aceito = aceito && ap.Periodo() == 1 && ap.Tipo == u"S";
    else if (periodo == 2)
        aceito = aceito && ap.Tipo == u"A";
    if (!aceito) {
        MostraMensagemInformacao(MensagemPeriodo);
        return 0;
    }
    const TElementoXml *dg = raiz.Filho(u"DadosGerais");
    const QString ufArquivo = dg ? dg->TextoFilho(u"CO_UF").trimmed() : QString();
    const QString muniArquivo = dg ? dg->TextoFilho(u"CO_MUNICIPIO").trimmed() : QString();
    bool ok1 = false, ok2 = false;
    const bool mesmoEnte = ufArquivo.toLongLong(&ok1) == DadosGerais.UF().Chave.toLongLong() &&
                           muniArquivo.toLongLong(&ok2) == DadosGerais.Municipio().Chave.toLongLong() && ok1 && ok2;
    if (!mesmoEnte) {
        const TEnteFederado *ente = Arvore.ConfiguracaoDeclaracao().EnteFederado.get();
        MostraMensagemInformacao(MensagemEnte.arg(ente ? ente->Sig_UF : QString()));
        return 0;
    }

    // The target: the first revenue folder before the indirect administration.
    const TNodo *indireta = Arvore.GetNodo(TTipoNodo::tnAdmIndireta);
    const int fim = indireta ? Arvore.GetIndexOfNodo(indireta) : Arvore.Count();
    TPasta *alvo = nullptr;
    for (int i = 0; i < fim && !alvo; ++i)
        if (TPasta *p = Arvore.GetPasta(i); p && p->Idn_Desp_Rece == QLatin1String("R"))
            alvo = p;
    if (!alvo) {
        MostraMensagemInformacao(MensagemSemPasta);
        return 0;
    }
    alvo->CarregaListasPlanilha();

    // Every amount is read and summed per cell before the folder changes.
    std::map<std::pair<int, int>, TMoeda> somas;
    if (const TElementoXml *lista = raiz.Filho(u"ListaPastas"))
        for (const TElementoXml &grupo : lista->Filhos) {
            if (grupo.TextoFilho(u"GRUPO").trimmed() != u"0" && grupo.TextoFilho(u"CO_PASTA").trimmed() != u"3")
                continue;
            for (const TElementoXml &item : grupo.Filhos) {
                if (item.Nome != u"ITEM")
                    continue;
                QString codigo = item.TextoFilho(u"CO_ITEM_EXIBICAO").trimmed();
                const TTraducaoTelim t = TraduzCodigoTelim(codigo, Equivalencias);
                if (t == TTraducaoTelim::Ignora)
                    continue;
                const int k = alvo->Itens.GetIndexOfCodExib(codigo);
                if (k < 0)
                    continue;
                if (alvo->Itens.TemFilho(k)) {
                    if (t == TTraducaoTelim::Substitui)
                        MostraMensagemErro(MensagemSubcontas.arg(codigo));
                    continue;
                }
                for (const TElementoXml &coluna : item.Filhos) {
                    if (coluna.Nome != u"COLUNA")
                        continue;
                    const int c = alvo->Colunas.GetIndexOfCodColu(Inteiro(coluna.TextoFilho(u"CO_TIPO"), "CO_TIPO"));
                    if (c < 0)
                        continue;
                    const QString texto = coluna.TextoFilho(u"NU_VALOR");
                    const auto v = ValorTotalMes(texto);
                    if (!v)
                        LancaErro(QStringLiteral("O arquivo do Telim é inválido: \"%1\" não é um valor em \"NU_VALOR\"."),
                                  texto);
                    TMoeda &soma = somas[{k, c}];
                    soma = soma + *v;
                }
            }
        }
    for (const auto &[celula, soma] : somas)
        if (const QString motivo = alvo->RecusaValor(celula.second, celula.first, FormataValor(soma)); !motivo.isEmpty())
            LancaErro(QStringLiteral("O arquivo do Telim é inválido: conta %1, %2"),
                      alvo->Itens.GetItem(celula.first)->Cod_Exib_Formatado(), motivo);
    if (somas.empty()) {
        MostraMensagemInformacao(MensagemNada);
        return 0;
    }
    alvo->LimpaPlanilha();
    for (const auto &[celula, soma] : somas)
        alvo->SetItemValue(celula.second, celula.first, FormataValor(soma), true);
    Arvore.SetDataChanged(true);
    MostraMensagemInformacao(MensagemSucesso + QStringLiteral("\n\n") + MensagemAlerta);
    return int(somas.size());
}
