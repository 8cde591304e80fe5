#include "app/pages/main_pages.h"

namespace tamiq {
namespace {

constexpr int kLeftPagerWidth = 384;
constexpr int kPeriodPagerWidth = 344;
constexpr int kWindowMargin = 6;
// The window is as narrow as its pagers allow, so that with its borders it fits on a screen 800 pixels wide.
constexpr int kLeastHeight = 400;

/// What the window says before its first run. Where the pagers beside it leave too little room, it makes way
/// rather than cover them.
class Greeting : public QWidget {
public:
    Greeting()
    {
        title_->setProperty("role", "title");
        hint_->setProperty("role", "hint");
        for (QLabel* const label : {title_, hint_}) {
            label->setAlignment(Qt::AlignCenter);
            label->setWordWrap(true);
        }
        QBoxLayout* const column = Column({title_, hint_});
        column->insertStretch(0, 2);
        column->addStretch(3);
        setLayout(column);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        const int needed = std::max(title_->minimumSizeHint().width(), hint_->minimumSizeHint().width());
        for (QLabel* const label : {title_, hint_})
            label->setVisible(width() >= needed);
        QWidget::resizeEvent(event);
    }

private:
    QLabel* const title_ = MakeLabel("Велзо-КХ.\nКоммерческий отчет");
    QLabel* const hint_ =
        MakeLabel("Выберите действие, проверьте параметры на вкладке «Связь» и нажмите «Пуск».");
};

} // namespace

MainPages::MainPages(WindowState& state, const Environment& environment, QWidget* window)
    : QWidget(window), Options(new OptionsPage(environment.Dialogs)),
      Service(new ServicePage(environment.Dialogs, state.DigitsGrid)),
      AOPPeriodChoice(new PeriodPager(environment.Clock, Service)),
      Action(new ActionPage(state.Choices, *Options, *AOPPeriodChoice)),
      Additional(new AdditionalPage(state.Choices, environment)), Connect(new ConnectPage(environment)),
      Templates(new TemplatesPage(environment.Dialogs)), Ftp(new FtpPage(environment.Dialogs)),
      AOPAll(new WorkArea(state)), greeting_(new Greeting)
{
    AddLeftPages();
    AOPLeft->setFixedWidth(kLeftPagerWidth);
    AOPPeriodChoice->setFixedWidth(kPeriodPagerWidth);
    AOPAll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    btCancelArchieveAction->setProperty("role", "cancel");

    auto* const row = new QHBoxLayout(this);
    row->setContentsMargins(kWindowMargin, kWindowMargin, kWindowMargin, kWindowMargin);
    row->addWidget(AOPLeft);
    row->addWidget(AOPPeriodChoice);
    row->addLayout(Column({greeting_, AOPAll, btCancelArchieveAction}), 1);
    AOPPeriodChoice->hide();
    AOPAll->hide();
    btCancelArchieveAction->hide();
}

// The pagers come and go with every run, and the window keeps the room for both, so that its least size stays
// put: neither pager ever covers the other, and a window without a display is told no new size.
QSize MainPages::minimumSizeHint() const
{
    const auto least = [](const QWidget* pager) {
        return pager->minimumSizeHint().expandedTo(pager->minimumSize());
    };
    const QSize left = least(AOPLeft);
    const QSize period = least(AOPPeriodChoice);
    const int spacing = layout()->spacing();
    const QSize pagers =
        QSize(left.width() + spacing + period.width() + spacing, std::max(left.height(), period.height()))
            .grownBy(layout()->contentsMargins());
    return QWidget::minimumSizeHint().expandedTo(pagers).expandedTo({0, kLeastHeight});
}

void MainPages::AddLeftPages()
{
    AOPLeft->setTabPosition(QTabWidget::West);
    AOPLeft->setUsesScrollButtons(false); // every tab in sight keeps the window as tall as they are
    AOPLeft->AddPage("aopAction", "Архивы и отчеты", Action);
    AOPLeft->AddPage("aopAdditionalAction", "Доп. операции", Additional);
    AOPLeft->AddPage("aopConnect", "Связь", Connect);
    AOPLeft->AddPage("aopOptions", "Настройки", Options);
    AOPLeft->AddPage("aopReportTemplates", "Шаблоны", Templates);
    AOPLeft->AddPage("aopDataBase", "FTP", Ftp);
    AOPLeft->AddPage("aopHelp", " ? ", Help);
    AOPLeft->ShowTab(LeftPage::Templates, false);
}

void MainPages::Collapse()
{
    AOPLeft->hide();
    AOPPeriodChoice->hide();
    ShowWorkArea();
}

void MainPages::ShowWorkArea()
{
    greeting_->hide();
    AOPAll->show();
}

void MainPages::ArrangeFor(LeftPage page)
{
    AOPLeft->show();
    if (page == LeftPage::Action) {
        Action->ReopenPeriod();
    } else if (page == LeftPage::Connect && InServiceMode()) {
        AOPPeriodChoice->Open(PeriodPage::Service);
    } else {
        AOPPeriodChoice->hide();
        return;
    }
    if (AOPAll->ActivePage() != WorkPage::Manual)
        AOPAll->ShowTab(WorkPage::Manual, false);
}

} // namespace tamiq
