#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace tamiq {

/// A recorder's time has no zone and no daylight saving, and counts whole seconds.
using DateTime = std::chrono::local_seconds;
using Date = std::chrono::local_days;

/// The recorder counts its years from here.
constexpr int kBaseYear = 2000;

struct CivilTime {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    bool operator==(const CivilTime&) const = default;
};

/// Nothing when the fields form no real date or time. The year is the full one.
std::optional<Date> MakeDate(int year, int month, int day);
std::optional<DateTime> MakeDateTime(const CivilTime& time);
CivilTime ToCivil(DateTime time);

Date DateOf(DateTime time);
Date FirstOfMonth(Date date);
Date LastOfMonth(Date date);

// The recorder's fields as they are, unchecked: "05.03.2024", "09:05", "09:05:00".
QString FormatDate2000(int yearFrom2000, int month, int day);
QString FormatHourMinute(int hour, int minute);
QString FormatTimeHMS(int hour, int minute, int second);

// The regional formats: "05.03.2024", "9:05:00", "05.03.2024 9:05:00".
QString FormatDate(DateTime time);
QString FormatTime(DateTime time);
QString FormatDateTime(DateTime time);

/// The time stamp of file names: "2024.03.05_09-05-00".
QString FormatFileStamp(DateTime time);

} // namespace tamiq
