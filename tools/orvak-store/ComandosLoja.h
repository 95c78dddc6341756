#pragma once

#include <QStringList>
#include <QTextStream>

// The verbs of the store builder; each returns the process exit code and
// writes its report to saida (errors to erro).
int ExecutaComandoLoja(const QStringList &argumentos, QTextStream &saida, QTextStream &erro);
