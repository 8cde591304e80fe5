#pragma once

#include "app/widgets/controls.h"

#include <QFrame>

namespace tamiq {

/// A group of controls under a caption bar.
class Panel : public QFrame {
    Q_OBJECT

public:
    Panel(const QString& name, const QString& caption);

    /// Returns the panel, for the layout that takes it.
    Panel* Fill(std::initializer_list<LayoutItem> items);
    /// A collapsed panel shows its caption alone.
    void SetExpanded(bool expanded) { body_->setVisible(expanded); }

signals:
    void CaptionDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* const caption_;
    QWidget* const body_ = new QWidget;
};

/// A panel that nothing refers to later.
inline Panel* MakePanel(const QString& caption, std::initializer_list<LayoutItem> items)
{
    return (new Panel({}, caption))->Fill(items);
}

} // namespace tamiq
