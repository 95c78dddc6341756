/*
 * Builds the indicator report in two steps. LinhasIndicadores walks the indicator table, pairs
 * each row with a computed value by its display code and has TextoValorIndicador turn the amount
 * into text; MontaRelIndicadores only lays out those finished texts. The walk uses the caller's
 * own table object, so its order and current row change on the way and are restored before
 * returning.
 */
#include "reports/RelIndicadores.h"

#include "common/Tipos.h"
#include "reports/ItensRelatorio.h"
#include "table/TabelaDados.h"

QString TextoValorIndicador(const QString &TipoValor, TMoeda Valor)
{
    // Upper-casing lets "m" work like "M", and an empty type becomes a null character that matches
    // none of the cases.
    const QChar tipo = TipoValor.isEmpty() ? QChar() : TipoValor.at(0).toUpper();
    if (tipo == u'I')
        return TextoValorRelatorio(Valor);
    if (tipo == u'M')
        return QStringLiteral("R$ ") + TextoValorRelatorio(Valor);
    if (tipo == u'P')
        return TextoValorRelatorio(Valor) + QStringLiteral(" %");
    return {};
}

std::vector<TLinhaIndicador> LinhasIndicadores(TTabela &Indicadores, const TValorIndicadores &Valores)
{
    // Both are read before the order changes, because the new index and the walk lose the caller's
    // place.
    const QString ordem = Indicadores.IndexFieldNames();
    const int posicao = Indicadores.RecNo();
    Indicadores.SetIndexFieldNames(QStringLiteral("COD_GRUP_INDI;COD_INDI"));
    std::vector<TLinhaIndicador> linhas;
    for (Indicadores.First(); !Indicadores.Eof(); Indicadores.Next()) {
        TLinhaIndicador l;
        l.Cod_Exib = Indicadores.FieldByName(QStringLiteral("COD_EXIB")).AsString();
        l.Nome = Indicadores.FieldByName(QStringLiteral("NOM_INDI")).AsString();
        const QString tipo = Indicadores.FieldByName(QStringLiteral("IDN_TIPO_VALR")).AsString();
        // Records are numbered from 1 up to and including Total, not from 0.
        for (int i = 1; i <= TValorIndicadores::Total; ++i) {
            if (Valores[i].Cod_Exib == l.Cod_Exib) {
                l.Valor = TextoValorIndicador(tipo, Valores[i].Valor);
                break;
            }
        }
        linhas.push_back(l);
    }
    // The order goes back before the row: posicao was taken under the old order and could point to
    // another row under the code order. A position of 0 or less is not restored.
    Indicadores.SetIndexFieldNames(ordem);
    if (posicao > 0)
        Indicadores.SetRecNo(posicao);
    return linhas;
}

TRelatorioBandas MontaRelIndicadores(const QString &Municipio, const QString &UF,
                                     const TConfiguracaoSistema &Configuracao,
                                     const std::vector<TLinhaIndicador> &Linhas)
{
    const TAnoPeriodo &p = *Configuracao.AnoPeriodo;
    TCabecalhoBandas cab;
    cab.Titulo = QStringLiteral("Relatório de Indicadores");
    cab.UF = UF;
    cab.Municipio = Municipio;
    cab.Periodo = p.Tipo != u"A" ? QStringLiteral("Período: ") + p.DescricaoAnoPeriodo()
                                 : QStringLiteral("Exercício de %1").arg(p.Ano());
    cab.Unidade = QStringLiteral("Valores em R$1,00");
    cab.Rodape = QStringLiteral("Orvak - ") + p.DescricaoPeriodo;
    TRelatorioBandas rel(cab, QPageLayout::Portrait);
    TColunaBanda codigo = TColunaBanda::Rotulo(QStringLiteral("Indicador"), 70);
    codigo.Alinhamento = Qt::AlignHCenter;
    // The name column has an empty title; the cells of each line follow this same order.
    rel.SetColunas({codigo, TColunaBanda::Rotulo(QString(), 400, true), TColunaBanda::Valor(QStringLiteral("Valor"), 130)});
    for (const TLinhaIndicador &l : Linhas)
        rel.AdicionaLinha({{l.Cod_Exib, l.Nome, l.Valor}, {}, TEstiloLinha::Normal});
    return rel;
}
