#include "app/widgets/radio_group.h"

#include <QGridLayout>
#include <QRadioButton>

namespace tamiq {

RadioGroup::RadioGroup(const QString& name, const QStringList& items, int columns)
{
    setObjectName(name);
    auto* const grid = new QGridLayout(this);
    grid->setContentsMargins({});
    grid->setSpacing(0);
    for (int index = 0; index < items.size(); ++index) {
        auto* const button = new QRadioButton(items[index]);
        buttons_.addButton(button, index);
        grid->addWidget(button, index / columns, index % columns);
    }
    SetItemIndex(0);
    connect(&buttons_, &QButtonGroup::idClicked, this, &RadioGroup::Clicked);
}

void RadioGroup::SetItemIndex(int index)
{
    buttons_.setExclusive(false);
    for (int item = 0; item < Count(); ++item)
        Item(item)->setChecked(item == index);
    buttons_.setExclusive(true);
}

} // namespace tamiq
