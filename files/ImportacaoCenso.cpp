/*
 * Turns a semicolon-separated census staff file into staff-pay records in the declaration's
 * central list. The menu function at the end drives the work: it confirms, downloads, passes the
 * resulting path to the importer and reads a negative count as refusal. The importer has two
 * phases: it builds the records in a private buffer, then replaces the months in the central list.
 * An early return in the first phase therefore leaves that list untouched.
 */
#include "files/ImportacaoCenso.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/Tipos.h"
#include "files/ArquivoCSVDeclaracao.h"
#include "files/DownloadCenso.h"
#include "files/ImportacaoMatrizSaldos.h"
#include "model/cArvore.h"
#include "model/cRemuneracaoProfissional.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <memory>
#include <vector>

namespace {

// Finds the category's id by its description, ignoring case and outer blanks; the first match
// wins. With no entity data, no list or no match the result is empty, so the record keeps the
// category text without an id.
QString CodigoTipoCategoria(const TDadosEnteFederado *dados, const QString &nome)
{
    if (!dados || !dados->ListaTipoCategoria)
        return {};
    const TListaTipoCategoria &l = *dados->ListaTipoCategoria;
    for (int i = 0; i < l.Count(); ++i)
        if (l.Item(i)->descricao.trimmed().compare(nome.trimmed(), Qt::CaseInsensitive) == 0)
            return QString::number(l.Item(i)->id);
    return {};
}

}  // namespace

int ImportaProfissionaisCenso(const QString &Arquivo, TCentralDados &Central, const TEnteFederado &Ente,
                              const TAnoPeriodo &AnoPeriodo)
{
    // Only the name is compared, not the folder, and the test comes before the file is opened.
    if (QFileInfo(Arquivo).fileName() != NomeArquivoCenso(Ente.Sig_UF)) {
        MostraMensagemInformacao(QStringLiteral("O dados não podem ser importados porque o arquivo selecionado não "
                                                "contém dados de %1.")
                                     .arg(Ente.Sig_UF));
        return -1;
    }
    const std::vector<int> &meses = AnoPeriodo.ListaMesesPeriodo;
    QFile f(Arquivo);
    // The later meses.front() needs at least one month. Both failures here return without a
    // message.
    if (meses.empty() || !f.open(QIODevice::ReadOnly))
        return -1;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(f.readAll());
    // Bytes that are not valid UTF-8 make the text be read again as Latin-1, which accepts any
    // byte. The first read left the file at its end, hence the seek.
    if (utf8.hasError()) {
        f.seek(0);
        texto = QString::fromLatin1(f.readAll());
    }

    // Every line into the buffer first.
    std::vector<std::unique_ptr<TRemuneracaoProfissional>> lidos;
    const QString primeiroMes = QString::number(meses.front()).rightJustified(2, u'0');
    const QStringList linhas = texto.split(u'\n');
    for (int i = 0; i < linhas.size(); ++i) {
        // Trimming also drops the carriage return that splitting on the line feed leaves behind.
        const QString linha = linhas[i].trimmed();
        if (linha.isEmpty())
            continue;
        const QStringList c = linha.split(u';');
        // value() gives an empty text for a missing field, so short lines can be tested here and
        // below without a size check.
        if (c.value(0).trimmed() != QLatin1String("I"))
            continue;
        bool okMuni = false;
        // A text that is not a number converts to 0; okMuni keeps it from matching a municipality
        // code of 0.
        if (c.value(2).trimmed().toInt(&okMuni) != Ente.Cod_Muni || !okMuni)
            continue;
        // The highest field used is 13 + 4 = 17, so 18 fields are needed. Only lines of this
        // municipality get this far; a short line of another one does not refuse the file.
        if (c.size() < 18) {
            MostraMensagemInformacao(QStringLiteral("O arquivo não foi importado: a linha %1 não tem os campos do "
                                                    "arquivo do censo.")
                                         .arg(i + 1));
            return -1;
        }
        // Fields 13 to 17, in the order the setters below take them: base, FUNDEB60, FUNDEB40,
        // others, total.
        TMoeda valores[5];
        for (int k = 0; k < 5; ++k) {
            try {
                valores[k] = ConverteTextoValor(ConverteSeparadores(c[13 + k].trimmed(), true));
            } catch (const EErro &) {
                MostraMensagemInformacao(QStringLiteral("O arquivo não foi importado: a linha %1 tem um valor que "
                                                        "não é numérico (\"%2\").")
                                             .arg(i + 1)
                                             .arg(c[13 + k].trimmed().left(30)));
                return -1;
            }
        }
        auto r = std::make_unique<TRemuneracaoProfissional>();
        // The id is the record's position among the accepted lines, starting at 0, not its line in
        // the file.
        r->SetId(int(lidos.size()));
        r->SetMes(primeiroMes);
        r->SetIdEscola(c[3].trimmed());
        r->SetNomeEscola(c[4].trimmed());
        r->SetCpf(CpfArquivoRemuneracao(c[5]));
        r->SetNome(c[6].trimmed());
        r->SetCargaHoraria(c[7].trimmed());
        r->SetTipoCategoria(c[8].trimmed());
        r->SetIdTipoCategoria(CodigoTipoCategoria(Ente.Dados.get(), c[8]));
        r->SetIdCategoria(c[9].trimmed());
        r->SetCategoria(c[10].trimmed());
        r->idSituacao = c[11].trimmed();
        r->situacao = c[12].trimmed();
        r->SetVencimentoBase(valores[0]);
        r->SetVencimentoFUNDEB60(valores[1]);
        r->SetVencimentoFUNDEB40(valores[2]);
        r->SetVencimentoOutros(valores[3]);
        r->SetVencimentoTotal(valores[4]);
        lidos.push_back(std::move(r));
    }

    // Then the period's months are replaced.
    TControlListaRemuneracaoProfissional &lista = *Central.ListaRemuneracoesProfissionais();
    // Reached only once the whole file has passed. A file with no line for the municipality gets
    // here too, with nothing to add, and the function returns 0.
    lista.Clear(meses);
    // Copies for the second month onwards are made first, because the loop after this one moves
    // the originals away. With months 1 and 2 and three records, three copies go in for "02", then
    // the three originals for "01".
    for (const auto &r : lidos) {
        for (std::size_t m = 1; m < meses.size(); ++m) {
            auto copia = std::make_unique<TRemuneracaoProfissional>();
            copia->CopyFrom(r.get());
            copia->SetMes(QString::number(meses[m]).rightJustified(2, u'0'));
            lista.Add(std::move(copia));
        }
    }
    for (auto &r : lidos)
        lista.Add(std::move(r));
    if (Central.Arvore())
        Central.Arvore()->SetDataChanged(true);
    // Moving the pointers out leaves the buffer's size unchanged, so this counts professionals,
    // not records per month: 3 in the example above, not 6.
    return int(lidos.size());
}

bool ImportarProfissionaisCenso(TCentralDados &Central, const TEnteFederado &Ente, const TAnoPeriodo &AnoPeriodo,
                                const TConfiguracaoAtualizacao &Conexao,
                                const std::function<void(const QString &)> &Estado)
{
    if (!DeclaracaoAberta(Central.Arvore()))
        return false;
    // Any answer other than yes ends the action before anything is downloaded.
    if (MostraConfirmacao(QStringLiteral("Deseja preencher as remunerações dos profissionais do magistério,\r\n "
                                             "com os dados do censo escolar do ano anterior agora?"),
                          TBotao::mbSim | TBotao::mbNao, TResultadoModal::mrNao)
        != TResultadoModal::mrSim)
        return false;
    // An empty std::function throws when called, so each status text is guarded.
    if (Estado)
        Estado(QStringLiteral("Baixando arquivo..."));
    // An exception from the download is not caught here; it reaches the caller before the staff
    // pay is touched.
    const QString arquivo = BaixaArquivoCenso(AnoPeriodo.Ano(), Ente.Sig_UF, Conexao);
    if (Estado)
        Estado(QStringLiteral("Importando arquivo..."));
    const int n = ImportaProfissionaisCenso(arquivo, Central, Ente, AnoPeriodo);
    // Zero imported professionals still counts as success and shows the closing message.
    if (n < 0)
        return false;
    MostraMensagemInformacao(QStringLiteral("Senhor Gestor, Os dados do censo escolar foram importados. Esses dados "
                                            "podem ser utilizados, porém devem ser atualizados e complementados, "
                                            "inclusive procedendo a inclusão ou exclusão de profissionais da educação."));
    return true;
}
