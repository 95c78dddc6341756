#pragma once

#include <QString>

// Whether the program was started with the parameter "DEBUG" (any case).
bool ParametroDebug();

// One notice shown to the user, and whether the user wants to see it again.
class TMensagemUsuario {
public:
    TMensagemUsuario();

    bool Debug;                         // no countdown
    bool Ativa = true;                  // "Sempre exibir este aviso"
    bool JaExibiu = false;              // shown at least once
    QString Texto;                      // HTML or plain text
    bool PermitirDesativarAviso = true;  // the user may switch it off
    bool HabilitarTimer = true;         // a countdown precedes OK
};
