#pragma once

#include <QButtonGroup>
#include <QWidget>

namespace tamiq {

/// Radio buttons that are addressed by their index, laid out row by row.
class RadioGroup : public QWidget {
    Q_OBJECT

public:
    RadioGroup(const QString& name, const QStringList& items, int columns);

    int Count() const { return static_cast<int>(buttons_.buttons().size()); }
    QAbstractButton* Item(int index) const { return buttons_.button(index); }
    /// -1 while nothing is chosen.
    int ItemIndex() const { return buttons_.checkedId(); }
    /// Does not count as a click. An index that no item has chooses nothing.
    void SetItemIndex(int index);

signals:
    void Clicked();

private:
    QButtonGroup buttons_;
};

} // namespace tamiq
