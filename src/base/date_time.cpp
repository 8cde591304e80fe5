#include "base/date_time.h"

namespace tamiq {
namespace {

namespace chrono = std::chrono;

bool Within(int value, int lowest, int highest)
{
    return value >= lowest && value <= highest;
}

QString TwoDigits(int value)
{
    return value < 10 ? '0' + QString::number(value) : QString::number(value);
}

} // namespace

std::optional<Date> MakeDate(int year, int month, int day)
{
    if (!Within(year, 1, 9999) || !Within(month, 1, 12) || !Within(day, 1, 31))
        return std::nullopt;
    const chrono::year_month_day date = chrono::year(year) / month / day;
    return date.ok() ? std::optional(Date(date)) : std::nullopt;
}

std::optional<DateTime> MakeDateTime(const CivilTime& time)
{
    const std::optional<Date> date = MakeDate(time.Year, time.Month, time.Day);
    if (!date || !Within(time.Hour, 0, 23) || !Within(time.Minute, 0, 59) || !Within(time.Second, 0, 59))
        return std::nullopt;
    return *date + chrono::hours(time.Hour) + chrono::minutes(time.Minute) + chrono::seconds(time.Second);
}

CivilTime ToCivil(DateTime time)
{
    const chrono::year_month_day date(DateOf(time));
    const chrono::hh_mm_ss clock(time - DateOf(time));
    return {.Year = static_cast<int>(date.year()),
            .Month = static_cast<int>(static_cast<unsigned>(date.month())),
            .Day = static_cast<int>(static_cast<unsigned>(date.day())),
            .Hour = static_cast<int>(clock.hours().count()),
            .Minute = static_cast<int>(clock.minutes().count()),
            .Second = static_cast<int>(clock.seconds().count())};
}

Date DateOf(DateTime time)
{
    return chrono::floor<chrono::days>(time);
}

Date FirstOfMonth(Date date)
{
    const chrono::year_month_day civil(date);
    return Date(civil.year() / civil.month() / 1);
}

Date LastOfMonth(Date date)
{
    const chrono::year_month_day civil(date);
    return Date(civil.year() / civil.month() / chrono::last);
}

QString FormatDate2000(int yearFrom2000, int month, int day)
{
    return TwoDigits(day) + '.' + TwoDigits(month) + '.' + QString::number(kBaseYear + yearFrom2000);
}

QString FormatHourMinute(int hour, int minute)
{
    return TwoDigits(hour) + ':' + TwoDigits(minute);
}

QString FormatTimeHMS(int hour, int minute, int second)
{
    return FormatHourMinute(hour, minute) + ':' + TwoDigits(second);
}

QString FormatDate(DateTime time)
{
    const CivilTime civil = ToCivil(time);
    return FormatDate2000(civil.Year - kBaseYear, civil.Month, civil.Day);
}

QString FormatTime(DateTime time)
{
    const CivilTime civil = ToCivil(time);
    return QString::number(civil.Hour) + ':' + TwoDigits(civil.Minute) + ':' + TwoDigits(civil.Second);
}

QString FormatDateTime(DateTime time)
{
    return FormatDate(time) + ' ' + FormatTime(time);
}

QString FormatFileStamp(DateTime time)
{
    const CivilTime civil = ToCivil(time);
    return QString::asprintf("%04d.%02d.%02d_%02d-%02d-%02d", civil.Year, civil.Month, civil.Day, civil.Hour,
                             civil.Minute, civil.Second);
}

} // namespace tamiq
