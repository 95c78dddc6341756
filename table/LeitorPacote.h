#pragma once

#include <QByteArray>
#include <QStringView>
#include <functional>
#include <utility>
#include <vector>

// The elements of a client-dataset data packet that its reader reports.
enum class TElementoPacote {
    Recomeco,  // forget what was reported so far: the packet is read again
    Campos,    // METADATA/FIELDS begins
    Campo,     // METADATA/FIELDS/FIELD
    Params,    // METADATA/PARAMS
    Linhas,    // ROWDATA begins
    Linha,     // ROWDATA/ROW
};

// Attribute names and values, valid during the call only.
using TAtributosPacote = std::vector<std::pair<QStringView, QStringView>>;
using TLeitorElemento = std::function<void(TElementoPacote, const TAtributosPacote &)>;

// Reads a packet (UTF-8, or the encoding its declaration names). A fast
// scanner reads the plain form the packets use; anything else (a DOCTYPE,
// CDATA, other encodings, malformed input) is read again by the full XML
// reader, which reports the error. Raises EErro with the reader's message
// when the packet is not well-formed or has no DATAPACKET root.
void LePacoteXml(const QByteArray &xml, const TLeitorElemento &elemento);
