#pragma once

#include <QEvent>
#include <QSplitter>

namespace tamiq {

/// Name/value lists side by side, or one above another where the width would not let them be read.
class ListSplitter : public QSplitter {
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            Arrange();
        return QSplitter::event(event);
    }

private:
    void Arrange()
    {
        constexpr int kNarrowestList = 270;
        int lists = 0;
        for (int index = 0; index < count(); ++index)
            lists += widget(index)->isVisibleTo(this) ? 1 : 0;
        const Qt::Orientation fitting = width() >= lists * kNarrowestList ? Qt::Horizontal : Qt::Vertical;
        if (fitting != orientation()) {
            setOrientation(fitting);
            setSizes(QList<int>(count(), kNarrowestList)); // equal shares
        }
    }
};

} // namespace tamiq
