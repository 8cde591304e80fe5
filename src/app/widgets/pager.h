#pragma once

#include <QTabWidget>

namespace tamiq {

/// Tabbed pages that an enumeration addresses, in its order.
template <typename Page>
class Pager : public QTabWidget {
public:
    explicit Pager(const QString& name) { setObjectName(name); }

    Page ActivePage() const { return static_cast<Page>(currentIndex()); }
    bool IsTabShown(Page page) const { return isTabVisible(static_cast<int>(page)); }
    void ShowTab(Page page, bool shown = true) { setTabVisible(static_cast<int>(page), shown); }

    /// Shows the tab and brings its page to the front.
    void ShowPage(Page page)
    {
        ShowTab(page);
        setCurrentIndex(static_cast<int>(page));
    }

    /// Hides every other tab.
    void ShowOnly(Page page)
    {
        ShowPage(page);
        for (int index = 0; index < count(); ++index)
            setTabVisible(index, index == static_cast<int>(page));
        setCurrentIndex(static_cast<int>(page));
    }

    void AddPage(const QString& name, const QString& caption, QWidget* page)
    {
        page->setObjectName(name);
        addTab(page, caption);
    }
};

} // namespace tamiq
