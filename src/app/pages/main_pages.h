#pragma once

#include "app/pages/action_page.h"
#include "app/pages/additional_page.h"
#include "app/pages/connect_page.h"
#include "app/pages/minor_pages.h"
#include "app/pages/work_area.h"

namespace tamiq {

enum class LeftPage { Action, Additional, Connect, Options, Templates, Ftp, Help };

/// The inside of the main window: the left pager, the period pager and the work area, side by side.
class MainPages : public QWidget {
public:
    MainPages(WindowState& state, const Environment& environment, QWidget* window);

    bool InServiceMode() const { return Service->InServiceMode(); }

    /// What the pagers beside each other need, and no less than the smallest window of all.
    QSize minimumSizeHint() const override;

    /// Gives the whole window to the work area.
    void Collapse();
    /// Shows the work area in place of the greeting that stands there at first.
    void ShowWorkArea();
    /// Shows the left pager, and beside it what belongs to one of its pages.
    void ArrangeFor(LeftPage page);

    OptionsPage* const Options;
    ServicePage* const Service;
    PeriodPager* const AOPPeriodChoice;
    ActionPage* const Action;
    AdditionalPage* const Additional;
    ConnectPage* const Connect;
    TemplatesPage* const Templates;
    FtpPage* const Ftp;
    HelpPage* const Help = new HelpPage;
    Pager<LeftPage>* const AOPLeft = new Pager<LeftPage>("AOPLeft");
    WorkArea* const AOPAll;
    QPushButton* const btCancelArchieveAction = MakeButton("btCancelArchieveAction", "Прервать");

private:
    void AddLeftPages();

    QWidget* const greeting_;
};

} // namespace tamiq
