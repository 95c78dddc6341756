#pragma once

#include <QDialog>

class TNumberEdit;

// Asks for a custom zoom percentage.
class TfrmPersonalizaZoom : public QDialog {
    Q_OBJECT
public:
    static constexpr int ZoomMinimo = 10;
    static constexpr int ZoomMaximo = 500;

    explicit TfrmPersonalizaZoom(QWidget *parent = nullptr);

    int Zoom = 0;
    TNumberEdit *edtZoom() const { return FZoom; }
    void SetZoomInicial(int zoom);
    // OK: the edit's text read as an integer (EConversao when it is not one).
    void Confirma();

private:
    TNumberEdit *FZoom;
};
