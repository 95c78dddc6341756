/*
 * Turns validation findings into a printed report and exports the staff pay findings as
 * semicolon-separated text. For the report, MontaDadosRelCriticas first reduces the groups to
 * plain strings and totals, and GeraRelatorioCriticas then paints that data, so the layout code
 * never reads the findings themselves. The painter keeps a vertical position that each band moves
 * down, and a page break resets it. The export has its own path: findings become four-column rows,
 * rows become quoted lines, and the encoded text is written to disk in one piece.
 */
#include "validation/RelatorioCriticas.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Tipos.h"
#include "validation/cCritica.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

QString TituloCritica(const TCritica &Critica, bool OmiteCondicaoZero)
{
    QString codigo = QString::number(Critica.Codigo);
    // Code 110 with condition 0 gives "110 - ..." when the zero is omitted and "110.0 - ..."
    // otherwise; a condition of 2 gives "110.2 - ..." either way.
    if (!(OmiteCondicaoZero && Critica.NumeroCondicao == 0))
        codigo += u'.' + QString::number(Critica.NumeroCondicao);
    return codigo + QStringLiteral(" - ") + Critica.Titulo;
}

QString TextoStatusCritica(TCriticaStatus Status)
{
    // There is no default branch, so a compiler that checks enum switches can point out a status
    // added later. csOk falls through to the empty text.
    switch (Status) {
    case TCriticaStatus::csPendente: return QStringLiteral("Pendente");
    case TCriticaStatus::csAviso: return QStringLiteral("Aviso");
    case TCriticaStatus::csInibida: return QStringLiteral("Inibida");
    case TCriticaStatus::csIndefined: return QStringLiteral("Não avaliada");
    case TCriticaStatus::csOk: break;
    }
    return {};
}

TDadosRelCriticas MontaDadosRelCriticas(const TGruposCriticas &Grupos, const QString &Municipio, const QString &UF,
                                        int Ano)
{
    TDadosRelCriticas d;
    d.Municipio = Municipio;
    d.UF = UF;
    d.Exercicio = QStringLiteral("Orvak ") + QString::number(Ano);
    // The totals come from the whole set, not from the rows kept below, so a group that is left
    // out can still contribute inhibited findings to the header.
    d.TotalAvisos = Grupos.Avisos();
    d.TotalInibidas = Grupos.Inibidas();
    d.TotalPendencias = Grupos.Pendentes();
    for (int g = 0; g < Grupos.Total(); ++g) {
        const TGrupoCriticas *grupo = Grupos.Get(g);
        // Skipping a group with neither pending findings nor warnings matters because the painter
        // gives every group it receives a page of its own.
        if (grupo->Total(TCriticaStatus::csPendente) + grupo->Total(TCriticaStatus::csAviso) == 0)
            continue;
        TGrupoRelCriticas r;
        r.Nome = grupo->Nome;
        // Only what blocks or warns is printed, as the results dialog shows it.
        for (int i = 0; i < grupo->Total(); ++i) {
            const TCritica *c = grupo->GetCritica(i);
            if (!c->Falhou())
                continue;
            r.Itens.push_back({TituloCritica(*c, false), TextoStatusCritica(c->Status), c->Texto, c->Status});
        }
        d.Grupos.push_back(std::move(r));
    }
    return d;
}

namespace {

// Paints the pages of the findings report.
class TPintorRelCriticas {
public:
    // Mm converts millimetres to device units: at 254 dots per inch it is 10, so a 5 mm line takes
    // 50 units. The painter keeps references to the report and the data, which must both outlive
    // it.
    TPintorRelCriticas(TRelatorio &relatorio, const TDadosRelCriticas &dados)
        : R(relatorio), D(dados), Area(relatorio.AreaImpressao()), Mm(relatorio.Resolucao() / 25.4)
    {
    }

    void Pinta()
    {
        for (const TGrupoRelCriticas &grupo : D.Grupos) {
            // P is null until NovaPagina sets it, so a page has to be opened before any band is
            // measured or drawn.
            NovaPagina(grupo.Nome);
            for (const TItemRelCriticas &item : grupo.Itens)
                Faixa(grupo.Nome, item);
        }
        // With no groups a single page is still produced, showing the totals and an empty group
        // bar.
        if (D.Grupos.empty())
            NovaPagina({});
        R.Termina();
    }

private:
    QFont Fonte(double pontos, bool negrito = false) const
    {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(pontos);
        f.setBold(negrito);
        return f;
    }
    qreal Altura(const QFont &f, qreal largura, const QString &texto) const
    {
        P->setFont(f);
        // The box is 1e6 units high so that only the width limits the text and the result is its
        // full wrapped height. The font set here stays selected on the painter.
        return P->boundingRect(QRectF(0, 0, largura, 1e6), Qt::TextWordWrap, texto).height();
    }
    // Draws wrapped text in a box exactly as tall as it needs and returns that height, which lets
    // the caller move down by it.
    qreal Texto(qreal x, qreal y, qreal largura, const QString &texto, const QFont &fonte,
                Qt::Alignment alinhamento = Qt::AlignLeft)
    {
        P->setFont(fonte);
        const QRectF caixa(x, y, largura, Altura(fonte, largura, texto));
        P->drawText(caixa, int(alinhamento | Qt::TextWordWrap), texto);
        return caixa.height();
    }

    void NovaPagina(const QString &grupo)
    {
        P = &R.NovaPagina();
        ++Pagina;
        P->setPen(Qt::black);
        const qreal x = Area.left();
        const qreal w = Area.width();
        qreal y = Area.top();
        // The program's mark and the title.
        P->setFont(Fonte(20, true));
        P->setPen(QColor(0, 64, 128));
        P->drawText(QRectF(x, y, 40 * Mm, 12 * Mm), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Orvak"));
        P->setPen(Qt::black);
        P->setFont(Fonte(14, true));
        P->drawText(QRectF(x + 40 * Mm, y, w - 40 * Mm, 12 * Mm), Qt::AlignCenter, TituloRelCriticas);
        y += 14 * Mm;
        const QFont rotulo = Fonte(9, true);
        const QFont valor = Fonte(9);
        const qreal linha = 5 * Mm;
        auto par = [&](qreal px, qreal py, const QString &r, const QString &v) {
            P->setFont(rotulo);
            // The label is measured with a trailing space in its own bold font, which must already
            // be selected; that width is where the value begins.
            const qreal lr = P->fontMetrics().horizontalAdvance(r + u' ');
            P->drawText(QRectF(px, py, lr, linha), Qt::AlignLeft | Qt::AlignVCenter, r);
            P->setFont(valor);
            P->drawText(QRectF(px + lr, py, w / 2, linha), Qt::AlignLeft | Qt::AlignVCenter, v);
        };
        par(x, y, QStringLiteral("UF:"), D.UF);
        par(x + 30 * Mm, y, QStringLiteral("Município:"), D.Municipio);
        P->setFont(valor);
        P->drawText(QRectF(x, y, w, linha), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Valores em R$1,00"));
        y += linha;
        P->setFont(rotulo);
        P->drawText(QRectF(x, y, w, linha), Qt::AlignLeft | Qt::AlignVCenter, D.Exercicio);
        y += linha;
        par(x, y, QStringLiteral("Críticas que impedem a transmissão:"), QString::number(D.TotalPendencias));
        par(x + w * 0.5, y, QStringLiteral("Avisos:"), QString::number(D.TotalAvisos));
        par(x + w * 0.75, y, QStringLiteral("Críticas Inibidas:"), QString::number(D.TotalInibidas));
        y += linha + 2 * Mm;
        P->setFont(Fonte(11, true));
        P->fillRect(QRectF(x, y, w, 7 * Mm), QColor(225, 225, 225));
        P->drawText(QRectF(x + 2 * Mm, y, w - 4 * Mm, 7 * Mm), Qt::AlignLeft | Qt::AlignVCenter, grupo);
        y += 7 * Mm;
        P->drawLine(QPointF(x, y), QPointF(x + w, y));
        // The first band starts 40 mm below the top: 14 for the title, three 5 mm lines, 2 of gap,
        // 7 for the group bar and 2 more. Inicio() repeats this sum, so a change to the header
        // height must be made in both places.
        Y = y + 2 * Mm;
        // Foot.
        P->setFont(valor);
        P->drawText(QRectF(x, Area.bottom() - linha, w, linha), Qt::AlignRight | Qt::AlignVCenter,
                    QStringLiteral("Página: ") + QString::number(Pagina));
    }

    void Icone(const QRectF &r, TCriticaStatus status)
    {
        // The brush, pen, font and antialiasing changed for the icon are undone by the restore at
        // the end, so the band's text and rules are not affected.
        P->save();
        P->setRenderHint(QPainter::Antialiasing);
        if (status == TCriticaStatus::csPendente) {
            P->setBrush(QColor(200, 30, 30));
            P->setPen(Qt::NoPen);
            P->drawEllipse(r);
        } else if (status == TCriticaStatus::csAviso) {
            QPainterPath t;
            t.moveTo(r.center().x(), r.top());
            t.lineTo(r.right(), r.bottom());
            t.lineTo(r.left(), r.bottom());
            t.closeSubpath();
            P->fillPath(t, QColor(235, 180, 0));
        }
        P->setPen(Qt::white);
        P->setFont(Fonte(8, true));
        if (status == TCriticaStatus::csPendente || status == TCriticaStatus::csAviso)
            P->drawText(r.adjusted(0, r.height() * 0.1, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
        P->restore();
    }

    void Faixa(const QString &grupo, const TItemRelCriticas &item)
    {
        const qreal x = Area.left() + 9 * Mm;
        const qreal w = Area.width() - 9 * Mm;
        const qreal rot = 22 * Mm;
        const QFont rotulo = Fonte(9, true);
        const QFont valor = Fonte(9);
        P->setFont(valor);
        const qreal hTitulo = std::max<qreal>(Altura(valor, w - rot, item.CodigoNome), 5 * Mm);
        const qreal hDescricao = std::max<qreal>(Altura(valor, w - rot, item.Descricao), 5 * Mm);
        // The height is worked out before drawing so that the break can be decided for the whole
        // band. The last 3 mm are the two 1.5 mm gaps around the separator line.
        const qreal altura = hTitulo + 5 * Mm + hDescricao + 3 * Mm;
        // The page number occupies the bottom 5 mm, which leaves 2 mm between it and the bands.
        const qreal fim = Area.bottom() - 7 * Mm;
        // A band that does not fit moves whole to a new page with the same group name. The second
        // test stops a band taller than a page from leaving an empty page behind: at the top of a
        // page it is drawn anyway.
        if (Y + altura > fim && Y > Inicio())
            NovaPagina(grupo);
        Icone(QRectF(Area.left() + 1 * Mm, Y, 5 * Mm, 5 * Mm), item.StatusCritica);
        qreal y = Y;
        P->setFont(rotulo);
        P->drawText(QRectF(x, y, rot, 5 * Mm), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Crítica:"));
        y += Texto(x + rot, y, w - rot, item.CodigoNome, Fonte(9, true));
        // A short title still takes 5 mm, so the status label never overlaps the one above it.
        y = std::max(y, Y + 5 * Mm);
        P->setFont(rotulo);
        P->drawText(QRectF(x, y, rot, 5 * Mm), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Status:"));
        Texto(x + rot, y, w - rot, item.Status, valor);
        y += 5 * Mm;
        P->setFont(rotulo);
        P->drawText(QRectF(x, y, rot, 5 * Mm), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Descrição:"));
        P->save();
        // The clip keeps an overlong description out of the page foot; what passes the limit is
        // cut, not continued on the next page. Y still advances by the full height, so the
        // following band opens a new page.
        P->setClipRect(QRectF(x + rot, y, w - rot, fim - y));
        Texto(x + rot, y, w - rot, item.Descricao, valor);
        P->restore();
        y += hDescricao + 1.5 * Mm;
        P->setPen(QColor(170, 170, 170));
        P->drawLine(QPointF(Area.left(), y), QPointF(Area.right(), y));
        P->setPen(Qt::black);
        Y = y + 1.5 * Mm;
    }

    // Where the first band of a page starts.
    qreal Inicio() const { return Area.top() + 14 * Mm + 3 * 5 * Mm + 2 * Mm + 7 * Mm + 2 * Mm; }

    TRelatorio &R;
    const TDadosRelCriticas &D;
    QRectF Area;
    qreal Mm;
    QPainter *P = nullptr;
    qreal Y = 0;
    int Pagina = 0;
};

}  // namespace

TRelatorio GeraRelatorioCriticas(const TDadosRelCriticas &Dados)
{
    TRelatorio relatorio(TituloRelCriticas);
    // The painter is a temporary that ends with this statement, before the report it refers to is
    // returned.
    TPintorRelCriticas(relatorio, Dados).Pinta();
    return relatorio;
}

std::vector<TLinhaCriticaRemuneracao> LinhasCriticasRemuneracao(const TCriticasRemuneracao &Lista)
{
    std::vector<TLinhaCriticaRemuneracao> linhas;
    linhas.reserve(std::size_t(Lista.Total()));
    for (int i = 0; i < Lista.Total(); ++i) {
        const TCriticaRemuneracao *c = Lista.Get(i);
        // The order here fixes the export columns: rule and condition, month, formatted CPF and
        // name.
        linhas.push_back({QString::number(c->NumeroCritica) + u'.' + QString::number(c->NumeroCondicao), c->Mes,
                          FormataCPF(c->CPF), c->Nome});
    }
    return linhas;
}

QString NomeArquivoExportacaoCsv(const QString &Arquivo)
{
    const QFileInfo info(Arquivo);
    const QString nome = info.fileName();
    if (nome.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return Arquivo;
    const qsizetype ponto = nome.lastIndexOf(u'.');
    // Only a dot inside the file name counts as an extension, and not a leading one. For
    // "dir.x/lista.txt" the cut is 15 - 9 + 5 = 11, giving "dir.x/lista.CSV"; ".txt" becomes
    // ".txt.CSV".
    const qsizetype corte = Arquivo.size() - nome.size() + (ponto > 0 ? ponto : nome.size());
    return Arquivo.left(corte) + QStringLiteral(".CSV");
}

QString LinhaCsv(const QStringList &Campos)
{
    QStringList saida;
    saida.reserve(Campos.size());
    for (const QString &campo : Campos) {
        // A field is quoted only if it holds a separator, a quote or a line break, and inner
        // quotes are doubled: a"b becomes "a""b". Unquoted, such a field would split into extra
        // columns or rows.
        if (campo.contains(u';') || campo.contains(u'"') || campo.contains(u'\n') || campo.contains(u'\r')) {
            QString c = campo;
            c.replace(u'"', QStringLiteral("\"\""));
            saida << u'"' + c + u'"';
        } else {
            saida << campo;
        }
    }
    return saida.join(u';');
}

void ExportaCriticasRemuneracao(const QString &Arquivo, const TCriticasRemuneracao &Lista)
{
    QString texto;
    for (const TLinhaCriticaRemuneracao &l : LinhasCriticasRemuneracao(Lista))
        texto += LinhaCsv({l[0], l[1], l[2], l[3]}) + QStringLiteral("\r\n");
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves any existing file as it was. An empty list produces an empty file, and no heading row
    // is written.
    QSaveFile f(Arquivo);
    const QByteArray dados = ParaCodePage(texto);
    // Unbuffered, so that a short write (a full disk) is seen here.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || f.write(dados) != dados.size() || !f.commit())
        throw EErro(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(Arquivo, f.errorString()));
}
