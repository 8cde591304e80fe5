#include "app/pages/period_pager.h"

#include "app/qt_dates.h"

namespace tamiq {
namespace {

constexpr const char* kRamGroups[] = {
    "Флаги и тек. парам.",
    "Накопл. данные",
    "Контр. парам. по каналам",
    "Парам. поканально",
    "Параметры средние",
    "Данные поканально",
    "Размах импульсов",
    "Период импульсов",
    "Усред. помеха",
    "Мгнов. dTau",
    "График сигнала",
    "Амплитуды 4-х импульсов",
    "Сигнал ОЗУ",
    "Массив dTau",
    "Диагностика ОЗУ",
    "Отклонения dTau",
    "Данные наборов",
    "Помехи",
    "Парам. обработки сигн.",
    "Сумматоры",
    "Код усиления",
    "Тазв, ампл. и коды",
    "Буфер АЦП",
    "Алгоритм. флаги",
};

QWidget* PageOf(std::initializer_list<LayoutItem> panels)
{
    auto* const page = new QWidget;
    FillPage(*page, panels);
    return page;
}

} // namespace

PeriodPager::DayChoice::DayChoice(const QString& calendarName, const QString& pickerName)
    : Calendar(Named(calendarName, new QCalendarWidget)), Picker(MakeDatePicker(pickerName))
{
    Calendar->setFirstDayOfWeek(Qt::Monday);
    Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    connect(Calendar, &QCalendarWidget::selectionChanged, Picker,
            [calendar = Calendar, picker = Picker] { picker->setDate(calendar->selectedDate()); });
    connect(Picker, &QDateEdit::dateChanged, Calendar, &QCalendarWidget::setSelectedDate);
    Picker->setDate(Calendar->selectedDate());
}

Panel* PeriodPager::DayChoice::InPanel(const QString& caption, const QString& label) const
{
    return MakePanel(caption, {Calendar, Field(label, Picker)});
}

PeriodPager::PeriodPager(const Clock& clock, ServicePage* service)
    : Pager("AOPPeriodChoice"), Service(service), clock_(clock)
{
    adtpMonthTo->setReadOnly(true);
    adtpMonthTo->setButtonSymbols(QDateEdit::NoButtons);
    adtpMonthTo->setFixedWidth(adtpMonthFrom->sizeHint().width());
    for (const char* const group : kRamGroups)
        (new QListWidgetItem(group, sgCurrentTJ12Options))->setCheckState(Qt::Unchecked);
    auto* const ramGroups = new QWidget;
    // Where the transducer keeps these groups is not known, and nobody should wait for them in vain.
    QLabel* const notice = MakeLabel("Эти группы ОЗУ ЖЦ-12 программа не читает. Переменные ПП добавляет к "
                                     "текущим значениям флажок «Читать ОЗУ» на вкладке «Настройки».");
    notice->setWordWrap(true);
    notice->setMargin(notice->fontMetrics().averageCharWidth());
    ramGroups->setLayout(Column({notice, sgCurrentTJ12Options}));

    AddPage(
        "aopPeriod", "Выбор периода",
        PageOf({periodFrom_.InPanel("С", "Начало периода"), periodTo_.InPanel("По", "Окончание периода")}));
    AddPage("aopMonth", "Выбор начала месяца",
            PageOf({MakePanel("Месяц", {ascMonthChoice, Field("Начало месяца", adtpMonthFrom),
                                        Field("Окончание месяца", adtpMonthTo)})}));
    AddPage("aopDate", "Выбор суток", PageOf({day_.InPanel("Сутки", "Дата")}));
    AddPage("aopSecretOptions", "Дополнительные настройки", Service);
    AddPage("aopCurrentTJ12Options", "Выбор текущих", ramGroups);

    connect(ascMonthChoice, &MonthCalendar::DatePicked, this, &PeriodPager::SelectMonthFrom);
    connect(adtpMonthFrom, &QDateEdit::dateChanged, this, &PeriodPager::SelectMonthFrom);
    const DateTime now = clock.Now();
    Select(PeriodKind::Period, {now, now});
    Select(PeriodKind::OneDay, {now, now});
    SelectMonthFrom(ToQDate(DefaultMonth(now)));
}

void PeriodPager::Open(PeriodPage page)
{
    ShowOnly(page);
    if (Service->InServiceMode())
        ShowTab(PeriodPage::Service);
    show();
}

void PeriodPager::OpenFor(PeriodKind kind)
{
    switch (kind) {
    case PeriodKind::Month:
        SelectMonthFrom(ToQDate(Selected(kind)->From));
        Open(PeriodPage::Month);
        break;
    case PeriodKind::Period: Open(PeriodPage::Period); break;
    case PeriodKind::OneDay: Open(PeriodPage::Day); break;
    default:
        if (Service->InServiceMode())
            Open(PeriodPage::Service);
        else
            hide();
    }
}

std::optional<Period> PeriodPager::Selected(PeriodKind kind) const
{
    const auto dateOf = [](const DayChoice& choice) { return FromQDate(choice.Calendar->selectedDate()); };
    const Date month = FromQDate(ascMonthChoice->SelectedDate());
    switch (kind) {
    case PeriodKind::Month: return Period{FirstOfMonth(month), LastOfMonth(month)};
    case PeriodKind::Period: return Period{dateOf(periodFrom_), dateOf(periodTo_)};
    case PeriodKind::OneDay: return Period{dateOf(day_), dateOf(day_)};
    default: return std::nullopt;
    }
}

void PeriodPager::Select(PeriodKind kind, Period period)
{
    if (kind == PeriodKind::OneDay) {
        day_.Calendar->setSelectedDate(ToQDate(period.From));
        return;
    }
    SelectMonthFrom(ToQDate(period.From));
    periodFrom_.Calendar->setSelectedDate(ToQDate(period.From));
    periodTo_.Calendar->setSelectedDate(ToQDate(period.To));
}

void PeriodPager::SelectMonthFrom(QDate start)
{
    ascMonthChoice->SetSelectedDate(start);
    if (adtpMonthFrom->date() != start)
        adtpMonthFrom->setDate(start);
    adtpMonthTo->setDate(ToQDate(MonthEnd(FromQDate(start), clock_.Now())));
}

} // namespace tamiq
