#pragma once

#include "base/date_time.h"

#include <QDate>

namespace tamiq {

constexpr qint64 kJulianDayOf1970 = 2'440'588;

inline QDate ToQDate(DateTime time)
{
    return QDate::fromJulianDay(kJulianDayOf1970 + DateOf(time).time_since_epoch().count());
}

inline Date FromQDate(QDate date)
{
    return Date(std::chrono::days(date.toJulianDay() - kJulianDayOf1970));
}

} // namespace tamiq
