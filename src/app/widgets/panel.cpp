#include "app/widgets/panel.h"

#include <QMouseEvent>

namespace tamiq {

Panel::Panel(const QString& name, const QString& caption) : caption_(MakeLabel(caption))
{
    setObjectName(name);
    setProperty("role", "panel");
    caption_->setProperty("role", "caption");
    setLayout(Column({caption_, body_}));
    layout()->setSpacing(0);
}

Panel* Panel::Fill(std::initializer_list<LayoutItem> items)
{
    constexpr QMargins kMargins(6, 5, 6, 6);
    body_->setLayout(Column(items));
    body_->layout()->setContentsMargins(kMargins);
    return this;
}

void Panel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (caption_->geometry().contains(event->pos()))
        emit CaptionDoubleClicked();
}

} // namespace tamiq
