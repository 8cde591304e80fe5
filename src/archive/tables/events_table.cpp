#include "archive/tables/events_table.h"

#include "base/number_format.h"
#include "device/event_flags.h"
#include "platform/message_pump.h"

#include <algorithm>

namespace tamiq {
namespace {

/// Stands for the end of an event that still lasts.
const QString kNoEnd = "*******";
/// Follows the start of an event that may have begun before the oldest record.
const QString kEarlierStart = "***";

constexpr int kRunTimeDecimals = 2;

bool IsPaired(Event event, Firmware firmware)
{
    return event != Event::CompositionWritten || ShowsCompositionEvent(firmware);
}

float HoursOf(const sEventRec& record)
{
    return static_cast<float>(TimeToHours(record.Tnar));
}

QString Duration(Event event, const sEventRec& start, const sEventRec& end)
{
    if (event != Event::PowerOff)
        return FormatFixed(HoursOf(end) - HoursOf(start), 1);

    // The run time stands still without power, so the calendar has to tell.
    const std::optional<DateTime> from = ToDateTime(start.Stamp);
    const std::optional<DateTime> to = ToDateTime(end.Stamp);
    if (!from || !to)
        return "N/A";
    return FormatFixed(std::chrono::duration<double, std::chrono::hours::period>(*to - *from).count(), 2);
}

void AppendPeriods(Grid& table, std::span<const sEventRec> records, const EventKind& kind, Firmware firmware)
{
    const auto shows = [&](const sEventRec& record) {
        return HasEvent(kind.Event, record.FlagA, record.FlagB, firmware);
    };
    const QString text = kind.PeriodText;

    for (auto start = std::ranges::find_if(records, shows); start != records.end();) {
        const auto end = std::find_if_not(start, records.end(), shows);
        const bool ended = end != records.end();
        table.AppendRow({
            QString::number(table.RowCount() + 1),
            text,
            start == records.begin() ? FormatStamp(start->Stamp) + kEarlierStart : FormatStamp(start->Stamp),
            FormatFixed(HoursOf(*start), kRunTimeDecimals),
            ended ? FormatStamp(end->Stamp) : kNoEnd,
            ended ? FormatFixed(HoursOf(*end), kRunTimeDecimals) : kNoEnd,
            ended ? Duration(kind.Event, *start, *end) : kNoEnd,
        });
        start = std::find_if(end, records.end(), shows);
    }
}

} // namespace

void BuildEventsTable(Grid& table, std::span<sEventRec> records, Firmware firmware)
{
    // The two records around a power cut have one run time, and only their order tells start from end.
    std::ranges::stable_sort(records, {}, [](const sEventRec& record) { return record.Tnar.TotalSeconds(); });

    table.ClearRows();
    for (const EventKind& kind : kEventKinds) {
        if (IsPaired(kind.Event, firmware))
            AppendPeriods(table, records, kind, firmware);
        PumpMessages();
    }
    if (table.RowCount() == 0)
        table.SetRowCount(1);
}

} // namespace tamiq
