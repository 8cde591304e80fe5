#pragma once

#include <QTabWidget>

namespace tamiq {

/// The PDF manuals, in a window that is independent of the main one.
class TfrmManual : public QTabWidget {
public:
    TfrmManual();

    /// Shows the manuals that lie in the folder, unless the window is open already or there are none.
    /// True when the program's own manual is among them.
    bool ShowManualsOf(const QString& folder);
};

} // namespace tamiq
