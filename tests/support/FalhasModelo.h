#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects what Qt's model tester reports while it lives (the tester runs in
// its warning mode), so that a test can check that nothing was reported.
class TFalhasModelo {
public:
    TFalhasModelo();
    ~TFalhasModelo();
    TFalhasModelo(const TFalhasModelo &) = delete;
    TFalhasModelo &operator=(const TFalhasModelo &) = delete;

    // Every report, one a line; empty when the model behaved.
    QString Texto() const { return FFalhas.join(u'\n'); }
    bool Vazio() const { return FFalhas.isEmpty(); }

private:
    static void Guarda(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto);
    QStringList FFalhas;
    QtMessageHandler FAnterior = nullptr;
};
