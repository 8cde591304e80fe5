#include "app/pages/main_pages.h"

namespace tamiq {
namespace {

constexpr int kLeftPagerWidth = 384;
constexpr int kPeriodPagerWidth = 344;
constexpr int kWindowMargin = 6;

QWidget* MakeGreeting()
{
    QLabel* const title = MakeLabel("Велзо-КХ.\nКоммерческий отчет");
    QLabel* const hint =
        MakeLabel("Выберите действие, проверьте параметры на вкладке «Связь» и нажмите «Пуск».");
    title->setProperty("role", "title");
    hint->setProperty("role", "hint");
    for (QLabel* const label : {title, hint}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }

    QBoxLayout* const column = Column({title, hint});
    column->insertStretch(0, 2);
    column->addStretch(3);
    auto* const greeting = new QWidget;
    greeting->setLayout(column);
    return greeting;
}

} // namespace

MainPages::MainPages(WindowState& state, const Environment& environment, QWidget* window)
    : QWidget(window), Options(new OptionsPage(environment.Dialogs)),
      Service(new ServicePage(environment.Dialogs, state.DigitsGrid)),
      AOPPeriodChoice(new PeriodPager(environment.Clock, Service)),
      Action(new ActionPage(state.Choices, *Options, *AOPPeriodChoice)),
      Additional(new AdditionalPage(state.Choices, environment)), Connect(new ConnectPage(environment)),
      Templates(new TemplatesPage(environment.Dialogs)), Ftp(new FtpPage(environment.Dialogs)),
      AOPAll(new WorkArea(state)), greeting_(MakeGreeting())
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

void MainPages::AddLeftPages()
{
    AOPLeft->setTabPosition(QTabWidget::West);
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
