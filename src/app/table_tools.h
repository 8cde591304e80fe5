#pragma once

#include "app/workbench.h"

#include <QMenu>

namespace tamiq {

/// Copying and saving for every table of the work area, and saving the exchange log.
class TableTools : public QObject {
public:
    explicit TableTools(Workbench& window);

private:
    void Popup(GridView& table, QPoint position);
    void CopyToClipboard(const GridView& table) const;
    void SaveTableToFile(const GridView& table) const;
    void btSaveComLogClick() const;
    bool IsTooWideToSave(const GridView& table) const;
    QString ProposedName() const;

    Workbench& window_;
    QMenu* const popArchTableActions;
    QAction* const copy_;
    QAction* const save_;
    GridView* popupTable_ = nullptr;
};

} // namespace tamiq
