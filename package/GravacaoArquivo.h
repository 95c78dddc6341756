#pragma once

class QString;

// Writes the package of the file Origem to Destino: Origem zipped alone (or copied
// unchanged when its extension is exactly ".zip"), then enciphered with an empty pass
// phrase. Raises EErro "Ocorreu erro ao tentar compactar arquivo." or "Ocorreu erro ao
// tentar criptografar arquivo."; "O arquivo %s não existe." when Origem is missing.
void CompactaCriptografaArquivo(const QString &Origem, const QString &Destino);

// The same package, enciphered through EncriptaArquivo (the index re-pack).
void CompactaEncriptaArquivo(const QString &Origem, const QString &Destino);
