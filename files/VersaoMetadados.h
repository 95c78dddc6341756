#pragma once

#include "common/Excecoes.h"
#include "files/ConfiguracaoAtualizacao.h"
#include "files/ConfiguracaoProxy.h"

#include <QString>

class TConfiguracaoSistema;
class TDadosEnteFederado;

// The newest store version the metadata-version service answers for the
// configured year and declaration kind. Raises EErro (with the message of a
// failed transmission, the cause logged) when the service cannot be reached
// or answers no document, EOrvakNetException when it refuses, and EErro with
// EVersaoMetadadosInvalida when its number is missing or not a number.
int ObtemVersaoMetadadosServidor(const TConfiguracaoSistema &Configuracao,
                                 const TConfiguracaoAtualizacao &Conexao = TConfiguracaoAtualizacao::Le(),
                                 const TParametrosProxy &Proxy = {});

QString MensagemVersaoMetadadosInvalida();

// A reply of the service without a usable version number.
class EVersaoMetadadosInvalida : public EErro {
public:
    EVersaoMetadadosInvalida() : EErro(MensagemVersaoMetadadosInvalida()) {}
};

// Compares the store's version with the service's. The open declaration's
// staging flag (Dados may be null) is cleared first: the question always goes
// to the production service.
// At start-up (ModoInicio) a newer version is told and the call returns; a
// reply without a usable number is told as an error and the call returns.
// Before an update a store already up to date is told and ends the action
// with EAbort. Other failures raise as ObtemVersaoMetadadosServidor does.
// Returns whether the service has a newer store.
bool VerificaVersaoMetadados(bool ModoInicio, const TConfiguracaoSistema &Configuracao, TDadosEnteFederado *Dados,
                             const TConfiguracaoAtualizacao &Conexao = TConfiguracaoAtualizacao::Le(),
                             const TParametrosProxy &Proxy = {});
