/*
 * Reads an accounting balance file and writes its sums into the declaration's revenue spreadsheet.
 * The header line must match the municipality and period; each later line is then filtered, linked
 * to a spreadsheet item and added to a run of sums. The runs are gathered into one total per cell,
 * and the spreadsheet is cleared and filled only after it has accepted every total. A refused file
 * returns 0, as does one that yields no cell.
 */
#include "files/ImportacaoMatrizSaldos.h"

#include "common/Excecoes.h"
#include "common/Funcoes.h"
#include "common/Interacao.h"
#include "common/Log.h"
#include "common/Tipos.h"
#include "model/cArvore.h"
#include "model/cPasta.h"

#include <QFile>
#include <QMap>
#include <QStringDecoder>
#include <vector>

namespace {

// One run of consecutive accepted lines of one item and column class.
struct TSoma {
    QString CodExib;
    // Taken from the account filter and later used to find the column; stays empty when no account
    // filter exists.
    QString Classe;
    TMoeda Valor;
    // The run's first line in the file, kept for refusal messages.
    int Linha = 0;
};

// The reason continues the sentence, so it starts in lower case with a verb. It is inserted last,
// so a percent mark inside it is not taken for a placeholder.
QString MensagemRecusa(int linha, const QString &motivo)
{
    return QStringLiteral("O arquivo não foi importado: a linha %1 %2").arg(linha).arg(motivo);
}

}  // namespace

bool DeclaracaoAberta(const TArvore *Arvore) { return Arvore && Arvore->Count() > 0; }

// Returns the first folder that matches both codes, or null when there is none.
TPasta *PastaReceitaMatriz(const TArvore &Arvore)
{
    for (int i = 0; i < Arvore.Count(); ++i) {
        TPasta *p = Arvore.GetPasta(i);
        if (p && p->Idn_Tipo_Past() == QLatin1String("E") && p->Idn_Desp_Rece == QLatin1String("R"))
            return p;
    }
    return nullptr;
}

int ImportaMatrizSaldos(const QString &Arquivo, TArvore &Arvore, const TEnteFederado &Ente,
                        const TAnoPeriodo &AnoPeriodo)
{
    // No open declaration and no revenue folder end in the same message.
    TPasta *alvo = DeclaracaoAberta(&Arvore) ? PastaReceitaMatriz(Arvore) : nullptr;
    if (!alvo) {
        MostraMensagemErro(QStringLiteral("Abra uma declaração com a planilha de receita antes de importar a matriz "
                                          "de saldos contábeis."));
        return 0;
    }
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(f.readAll());
    // The same fallback as in the census import: text that is not valid UTF-8 is read again from
    // the start as Latin-1.
    if (utf8.hasError()) {
        f.seek(0);
        texto = QString::fromLatin1(f.readAll());
    }
    QStringList linhas = texto.split(u'\n');
    if (linhas.isEmpty() || linhas.first().trimmed().isEmpty())
        return 0;

    // The header: municipality and reference month.
    QStringList cabecalho = linhas.first().trimmed().split(u';');
    const QString ente = cabecalho.value(0).trimmed();
    const QString mes = cabecalho.value(1).trimmed();
    // The first six characters are the municipality code: "1234567EX" is compared as 123456. The
    // size test stops a shorter code from matching.
    if (ente.left(6).toInt() != Ente.Cod_Muni || ente.left(6).size() < 6) {
        MostraMensagemInformacao(QStringLiteral("arquivo selecionado não pertence ao município da declaração."));
        return 0;
    }
    const std::vector<int> &meses = AnoPeriodo.ListaMesesPeriodo;
    bool okAno = false;
    bool okMes = false;
    // The year is characters 0 to 3 and the month characters 5 and 6, so "2020-05" gives 2020 and
    // 5; the separator itself is not checked.
    const int ano = mes.left(4).toInt(&okAno);
    const int m = mes.mid(5, 2).toInt(&okMes);
    // The month is compared with the first and last of the list, which must therefore be in
    // ascending order. The empty test has to come before front() and back().
    if (!okAno || !okMes || ano != AnoPeriodo.Ano() || meses.empty() || m < meses.front() || m > meses.back()) {
        MostraMensagemInformacao(QStringLiteral("arquivo selecionado não pertence período da declaração."));
        return 0;
    }
    // Further fields of the first line are a data line.
    if (cabecalho.size() > 2)
        linhas[0] = cabecalho.mid(2).join(u';');
    else
        linhas[0].clear();

    const TDadosEnteFederado *dados = Ente.Dados.get();
    const TListaFiltroMatriz *filtros = dados ? dados->ListaFiltrosMatriz.get() : nullptr;
    const TListaContaVinculada *vinculadas = dados ? dados->ListaContasVinculadas.get() : nullptr;
    // Filter 0 works on the account and also supplies the column class; filters 1 to 6 work on the
    // value and type pairs.
    const bool filtroConta = filtros && filtros->ExisteFiltro(0);
    bool existeFiltro[7] = {};
    for (int n = 1; n <= 6; ++n)
        existeFiltro[n] = filtros && filtros->ExisteFiltro(n);

    std::vector<TSoma> somas;
    bool erros = false;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString linha = linhas[i].trimmed();
        if (linha.isEmpty())
            continue;
        // The header's place in the list is kept, emptied or holding its remaining fields, so i +
        // 1 is still the line number in the file.
        const int numero = i + 1;
        const QStringList c = linha.split(u';');
        // Field 14 is the last one read. This comes before the balance type test, so any non-blank
        // short line refuses the whole file.
        if (c.size() < 15) {
            MostraMensagemInformacao(MensagemRecusa(numero, QStringLiteral("não tem os campos da matriz de saldos "
                                                                           "contábeis.")));
            return 0;
        }
        if (c[14].trimmed() != QLatin1String("ending_balance"))
            continue;
        const QString conta = c[0].trimmed();
        QString classe;
        if (filtroConta) {
            const TFiltrosMatriz &fc = filtros->GetContaContabil(0, conta.left(8));
            // The lookup returns a reference even when nothing fits, so a hit is recognised by
            // comparing the entry with the eight characters asked for.
            if (fc.informacao.isEmpty() || fc.informacao != conta.left(8))
                continue;
            classe = fc.Tipo;
        }
        bool passa = true;
        for (int n = 1; n <= 6 && passa; ++n) {
            if (!existeFiltro[n])
                continue;
            // Pair n has its value at 2n - 1 and its type at 2n: fields 1 and 2 for n = 1, 11 and
            // 12 for n = 6. An empty value passes; otherwise each existing filter must match in
            // number, type and value.
            const QString valor = c[2 * n - 1].trimmed();
            const QString tipo = c[2 * n].trimmed();
            if (valor.isEmpty())
                continue;
            const TFiltrosMatriz &fn = filtros->GetFiltroMatriz(n, tipo, valor);
            passa = fn.numero == n && fn.Tipo == tipo && fn.informacao == valor;
        }
        if (!passa)
            continue;
        QString natureza;
        // Only pairs 2 to 4 are searched for type NR, and an NR with an empty value does not end
        // the search.
        for (int n = 2; n <= 4 && natureza.isEmpty(); ++n)
            if (c[2 * n].trimmed() == QLatin1String("NR"))
                natureza = c[2 * n - 1].trimmed();
        const TContaVinculada *vinculada = vinculadas ? &vinculadas->GetContaVinculada(natureza) : nullptr;
        // An unlinked line is logged and skipped while the rest goes on; erros changes the closing
        // message.
        if (natureza.isEmpty() || !vinculada || vinculada->contaSTN.isEmpty()) {
            erros = true;
            RegistraLog(QStringLiteral("A conta %1 não tem vinculação no Orvak.").arg(natureza));
            continue;
        }
        TMoeda valor;
        try {
            // The decimal point becomes a comma before conversion: "1234.56" is read as "1234,56".
            valor = ConverteTextoValor(QString(c[13].trimmed()).replace(u'.', u','));
        } catch (const EErro &) {
            RegistraLog(QStringLiteral("O valor informado na conta %1 não é numerico.").arg(natureza));
            MostraMensagemInformacao(
                MensagemRecusa(numero, QStringLiteral("tem um valor que não é numérico (\"%1\", conta %2).")
                                           .arg(c[13].trimmed().left(30), natureza)));
            return 0;
        }
        // Only neighbouring lines are merged here. Lines A 10, A 5, B 7, A 2 of one class give
        // runs of 15, 7 and 2; the cell index below joins the two A runs into 17.
        if (!somas.empty() && somas.back().CodExib == vinculada->CodExib && somas.back().Classe == classe)
            somas.back().Valor += valor;
        else
            somas.push_back({vinculada->CodExib, classe, valor, numero});
    }

    // Every cell's final value, checked before the spreadsheet changes.
    alvo->CarregaListasPlanilha();
    struct TCelulaAlvo {
        int Coluna;
        int Item;
        TMoeda Valor;
        int Linha;
    };
    std::vector<TCelulaAlvo> celulas;
    // Maps column and item to a position in celulas. Positions stay valid when the vector grows,
    // which pointers would not.
    QMap<QPair<int, int>, int> indice;
    for (const TSoma &s : somas) {
        const int item = alvo->Itens.GetIndexOfCodExib(s.CodExib);
        const int coluna = s.Classe.isEmpty() ? -1 : alvo->Colunas.GetIndexOfIdnClas(s.Classe);
        // A sum with no class, or with no matching item or column, is dropped without a log entry
        // and is not counted in the result.
        if (item < 0 || coluna < 0)
            continue;
        const auto chave = qMakePair(coluna, item);
        if (indice.contains(chave))
            celulas[std::size_t(indice[chave])].Valor += s.Valor;
        else {
            indice.insert(chave, int(celulas.size()));
            celulas.push_back({coluna, item, s.Valor, s.Linha});
        }
    }
    for (const TCelulaAlvo &c : celulas) {
        // The total is tested, not the single lines, and an empty reason means it is accepted. The
        // message names the line where the cell's first run began.
        const QString motivo = alvo->RecusaValor(c.Coluna, c.Item, TextoCurtoValor(c.Valor));
        if (!motivo.isEmpty()) {
            MostraMensagemInformacao(MensagemRecusa(
                c.Linha, QStringLiteral("leva à conta %1 o valor %2, que a planilha não aceita: %3")
                             .arg(alvo->Itens.GetItem(c.Item)->Cod_Exib(), FormataValor(c.Valor), motivo)));
            return 0;
        }
    }

    // Must stay after the loop above, so that a refusal leaves the old figures in place.
    alvo->LimpaPlanilha();
    for (const TCelulaAlvo &c : celulas)
        alvo->SetItemValue(c.Coluna, c.Item, TextoCurtoValor(alvo->GetItemValue(c.Coluna, c.Item) + c.Valor));
    // Logged lines take precedence over the other messages, even when cells were filled.
    if (erros)
        MostraMensagemInformacao(QStringLiteral("Existem erros no arquivo, favor verificar o arquivo de log."));
    else if (celulas.empty())
        MostraMensagemInformacao(QStringLiteral("Nenhum valor do arquivo corresponde a uma linha da planilha de "
                                                "receita; nada foi importado."));
    else
        MostraMensagemInformacao(QStringLiteral("Arquivo importado com sucesso, verifique na planilha de receita, se "
                                                "os dados foram preenchidos corretamente.\r\n%1 valores importados.")
                                     .arg(celulas.size()));
    // Counts the cells written, not the lines read.
    return int(celulas.size());
}
