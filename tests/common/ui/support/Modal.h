#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs `acao` on the next modal window once it is shown (the test's way of
// answering a box that blocks in exec()).
inline void QuandoModal(std::function<void(QWidget *)> acao)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, acao] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        acao(w);
    });
    timer->start();
}
