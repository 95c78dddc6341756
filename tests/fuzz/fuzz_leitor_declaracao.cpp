// libFuzzer target of the declaration file's readers: any bytes are opened
// into a small empty declaration and merged into a filled one. A refusal is
// the program's error; anything else (a crash, a sanitizer finding, another
// exception) is a fault.
#include "common/Excecoes.h"
#include "files/ControleArquivoDeclaracao.h"
#include "support/DeclaracaoPequena.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("M350760_2020_1.xml"));
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    {
        TDeclaracaoPequena vazia(false);
        auto c = vazia.Controle();
        try {
            if (c->ArquivoValido(arquivo, vazia.Arvore.ConfiguracaoDeclaracao(), false))
                c->AbreArquivo(arquivo);
            vazia.Arquivo();
        } catch (const EErro &) {
        }
    }
    {
        TDeclaracaoPequena cheia;
        TTipoPastas tudo;
        tudo.DadosGerais = tudo.InstAdmDireta = true;
        tudo.InstAdmIndireta = TTemp::ttAuto_Create;
        tudo.PastaReceitaDireta = tudo.PastaDespesaDireta = tudo.PastaReceitaIndireta = true;
        tudo.PastaDespesaIndireta = tudo.PastaInfComplementares = tudo.PastaDespConsolSubfuncao = true;
        tudo.PastaDeclaracaoResponsabilidade = tudo.PastaRemuneracaoProfissional = true;
        try {
            cheia.Controle()->IncorporarDados(arquivo, tudo);
            cheia.Arquivo();
        } catch (const EErro &) {
        }
    }
    return 0;
}
