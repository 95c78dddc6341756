#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// Shows the step of a long operation. Visible on creation; hidden in debug mode.
class TfrmStatus : public QWidget {
    Q_OBJECT
public:
    explicit TfrmStatus(QWidget *parent = nullptr);

    // Shows the step at once (pending paint events are processed).
    void SetStatus(const QString &status);
    void Beep();

    bool Debug;
    QLabel *panStatus() const { return FStatus; }
    QProgressBar *Progresso() const { return FProgresso; }

private:
    QLabel *FStatus;
    QProgressBar *FProgresso;
};
