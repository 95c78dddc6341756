/*
 * Gives window tests a fixture that builds a fresh main window for each test, with its files in a
 * temporary folder and its prompts switched off or answered in code. The program directory is set
 * before the window is built and cleared after it is destroyed, so the window does not outlive the
 * setting.
 */
#include "JanelaTeste.h"

#include "support/AmbienteJanelas.h"

#include "common/Log.h"
#include "common/Utils.h"
#include "model/ui/frmDemonstrativoFuncaoEducacao.h"

#include <QFile>

namespace {
[[maybe_unused]] const ::testing::Environment *const Registro = RegistraAmbienteJanelas("orvak_app_tests");
}  // namespace

void Grava(const QString &arquivo, const QByteArray &conteudo)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

QByteArray Cabecalho(const QString &uf, const QString &muni, int codMuni, int ano, int periodo, const QString &texto)
{
    // The two-argument arg fills %1 and %2 together; each later call fills the lowest number left,
    // so the calls follow the numbers, not the order of the elements.
    return QStringLiteral("<?xml version=\"1.0\"?><Declaracao><Configuracao><Nom_UF>%1</Nom_UF><Num_Ano>%4</Num_Ano>"
                          "<Num_Peri>%5</Num_Peri><Periodo>%6</Periodo><Nom_Muni>%2</Nom_Muni><Cod_Muni>%3</Cod_Muni>"
                          "</Configuracao><Dados_Gerais><Tipo_Declaracao>1</Tipo_Declaracao></Dados_Gerais></Declaracao>")
        .arg(uf, muni)
        .arg(codMuni)
        .arg(ano)
        .arg(periodo)
        .arg(texto)
        .toUtf8();
}

void JanelaPrincipal::SetUp()
{
    DefineDiretorioPrograma(QStringLiteral(ORVAK_PROGRAM_DIR "/"), FDados.path() + u'/');
    Janela = std::make_unique<TfrmOrvak>();
    Janela->PastaArquivos = FDados.path() + u'/';
    Janela->MostraAvisos = false;
    Janela->VerificaVersao = [] {};
    // The statement's notice would wait for a click.
    Janela->frmDemonstrativoFuncaoEducacao()->MensagemAviso().Ativa = false;
    DeclaracaoIndisponibilidade = false;
}

void JanelaPrincipal::TearDown()
{
    Janela.reset();
    DefineDiretorioPrograma({});
    DeclaracaoIndisponibilidade = false;
}

void JanelaPrincipal::Nova(TTipoDeclaracao tipo)
{
    Janela->ConfiguraSistema();
    // Captured by value: the window keeps this callback after Nova has returned.
    Janela->ExecutaNovaDeclaracao = [tipo](TEscolhaNovaDeclaracao &e) {
        e.Tipo = tipo;
        e.Cod_UF = 35;
        e.Cod_Muni = 350760;
        return true;
    };
    Janela->CriaNovaDeclaracao();
}
