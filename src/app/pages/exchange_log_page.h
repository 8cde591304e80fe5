#pragma once

#include "app/widgets/controls.h"
#include "app/widgets/grid_view.h"

namespace tamiq {

/// "Лог обмена". The button that saves it shows only while the mouse is in its corner.
class ExchangeLogPage : public QWidget {
public:
    explicit ExchangeLogPage(Grid& log);

    GridView* const memCOMPortLog;
    QPushButton* const btSaveComLog = MakeButton("btSaveComLog", "В файл");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tamiq
