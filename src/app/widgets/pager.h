#pragma once

#include <QTabWidget>

#include <algorithm>
#include <vector>

namespace tamiq {

/// Tabbed pages that an enumeration addresses, in its order. A hidden page's tab is taken out, because Qt's
/// tab bar does not scroll properly past tabs that are merely invisible.
template <typename Page>
class Pager : public QTabWidget {
public:
    explicit Pager(const QString& name) { setObjectName(name); }

    void AddPage(const QString& name, const QString& caption, QWidget* page)
    {
        page->setObjectName(name);
        pages_.push_back({page, caption});
        addTab(page, caption);
    }

    Page ActivePage() const
    {
        return static_cast<Page>(std::ranges::find(pages_, currentWidget(), &Entry::Widget) - pages_.begin());
    }

    bool IsTabShown(Page page) const { return indexOf(At(page).Widget) >= 0; }

    void ShowTab(Page page, bool shown = true)
    {
        if (shown == IsTabShown(page))
            return;
        const auto position =
            std::count_if(pages_.begin(), pages_.begin() + static_cast<int>(page),
                          [this](const Entry& entry) { return indexOf(entry.Widget) >= 0; });
        if (shown)
            insertTab(static_cast<int>(position), At(page).Widget, At(page).Caption);
        else
            removeTab(static_cast<int>(position));
    }

    /// Shows the tab and brings its page to the front.
    void ShowPage(Page page)
    {
        ShowTab(page);
        setCurrentWidget(At(page).Widget);
    }

    /// Hides every other tab.
    void ShowOnly(Page page)
    {
        ShowPage(page);
        for (int index = 0; index < std::ssize(pages_); ++index)
            ShowTab(static_cast<Page>(index), index == static_cast<int>(page));
    }

private:
    struct Entry {
        QWidget* Widget;
        QString Caption;
    };

    const Entry& At(Page page) const { return pages_.at(static_cast<std::size_t>(page)); }

    std::vector<Entry> pages_;
};

} // namespace tamiq
