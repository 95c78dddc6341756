#pragma once

#include "app/Orvak_Base.h"

#include <QStringList>

// The municipal edition of the main window: the 2020 configuration, the
// sibling-system code pairs and the municipal controllers.
class TfrmOrvak : public TfrmOrvak_Base {
    Q_OBJECT
public:
    explicit TfrmOrvak(QWidget *parent = nullptr);

    // Sibling-system revenue code and own code, in list order.
    static const std::vector<std::pair<QString, QString>> &EquivalenciaItensTelim();

protected:
    std::unique_ptr<TControleCriticas> CriaControleCriticas() override;
    std::unique_ptr<TValoresCalculados> CriaValoresCalculados() override;
    const std::vector<std::pair<QString, QString>> &EquivalenciasTelim() const override { return EquivalenciaItensTelim(); }
};

// The program block: configuration, opening notice, start dialog and the
// event loop; a failure shows its message, is logged and ends the program.
int ExecutaOrvak(TfrmOrvak_Base &Janela);
