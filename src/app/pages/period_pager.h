#pragma once

#include "app/pages/service_page.h"
#include "app/periods.h"
#include "app/widgets/month_calendar.h"
#include "app/widgets/pager.h"
#include "platform/clock.h"

#include <QCalendarWidget>
#include <QListWidget>

namespace tamiq {

enum class PeriodPage { Period, Month, Day, Service, RamGroups };

/// The pager beside the left one: the calendars, the service settings and the transducer's RAM groups.
class PeriodPager : public Pager<PeriodPage> {
public:
    PeriodPager(const Clock& clock, ServicePage* service);

    /// Shows the pager with this page. The service page's tab stays beside it in service mode.
    void Open(PeriodPage page);
    /// Opens the calendar of a kind of period. The whole archive needs none.
    void OpenFor(PeriodKind kind);

    /// What the calendars of a kind say; nothing for the whole archive.
    std::optional<Period> Selected(PeriodKind kind) const;
    void Select(PeriodKind kind, Period period);

    ServicePage* const Service;

private:
    /// A calendar with the picker below it; each follows the other.
    struct DayChoice {
        DayChoice(const QString& calendarName, const QString& pickerName);
        Panel* InPanel(const QString& caption, const QString& label) const;

        QCalendarWidget* const Calendar;
        QDateEdit* const Picker;
    };

    void SelectMonthFrom(QDate start);

    const Clock& clock_;
    DayChoice periodFrom_{"ascPeriodFrom", "adtpPeriodFrom"};
    DayChoice periodTo_{"ascPeriodTo", "adtpPeriodTo"};
    DayChoice day_{"ascDateChoice", "adtpDateChoice"};
    MonthCalendar* const ascMonthChoice = new MonthCalendar("ascMonthChoice");
    QDateEdit* const adtpMonthFrom = MakeDatePicker("adtpMonthFrom");
    QDateEdit* const adtpMonthTo = MakeDatePicker("adtpMonthTo");
    QListWidget* const sgCurrentTJ12Options = Named("sgCurrentTJ12Options", new QListWidget);
};

} // namespace tamiq
