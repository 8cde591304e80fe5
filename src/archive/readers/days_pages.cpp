#include "archive/readers/increments.h"
#include "archive/readers/page_readers.h"
#include "archive/readers/page_stage.h"
#include "archive/readers/record_headers.h"
#include "archive/readers/record_table.h"
#include "device/meter_rules.h"

namespace tamiq {
namespace {

/// Service mode shows, from this column on, which records each day added to the other archives.
constexpr int kFirstSpanColumn = kVnsColumn + 1;
constexpr int kColumnsPerSpan = 3;
enum SpanPlace { kHoursSpan, kEventsSpan, kGasChangesSpan, kConstantsSpan };

void ShowSpan(const RunContext& run, RecordRow& row, SpanPlace place, RingSpan span)
{
    if (!run.Options.ServiceMode)
        return;
    int column = kFirstSpanColumn + place * kColumnsPerSpan;
    for (const int value : {int{span.First}, int{span.Lap}, int{span.Count}})
        row.SetInTable(column++, QString::number(value));
}

RecordRow CalendarRow(const RunContext& run, int index, const sDayCalEntry& day)
{
    RecordRow row(run, index, day.Stamp);
    row.SetRunTime(day.Tnar);
    row.SetPoweredTime(day.Ton);
    row.Set(kTns0Column, day.Tns0);
    ShowSpan(run, row, kHoursSpan, day.Hours);
    ShowSpan(run, row, kEventsSpan, day.Events);
    return row;
}

RecordRow WholeRow(const RunContext& run, int index, const sDay800Arch& day)
{
    RecordRow row = CalendarRow(run, index, day);
    row.SetConditions(day.P, day.T - kZeroCelsius);
    row.SetVolumes(day.Qru, day.Q, day.V, day.Vru);
    row.SetFlags({day.FlagA, day.FlagB});
    row.Set(kTns1Column, day.Tns1);
    row.Set(kQns2Column, day.Qns2);
    row.Set(kVnsColumn, day.Vns);
    ShowSpan(run, row, kGasChangesSpan, day.GasChanges);
    ShowSpan(run, row, kConstantsSpan, day.Constants);
    return row;
}

bool ReadDays(RunContext& run, const MemoryMap& map, ErrorCode calendarFault, const PageStage& entries)
{
    const Ring ring = RingBefore(run.Answer.Common800.DaysRing, map.DayRingSize);
    if (ring.Count == 0)
        return EndWithoutEntries(run, ring, calendarFault);

    std::vector<sDay800Arch>& days = run.Answer.pDay800Arch;
    days.assign(ring.Count, {});
    RecordTable table(run, kDays);
    table.SaveTo({"_Days_Save_", DaysHeader(run.Answer)});

    const auto takeDate = [&](int index, ByteReader entry) {
        static_cast<sDayCalEntry&>(days[index]) = ReadDayCalEntry(entry);
        MendPoweredTime(days, index);
        table.Draft(CalendarRow(run, index, days[index]));
    };
    const auto takeValues = [&](int index, ByteReader entry) {
        static_cast<sDayPPEntry&>(days[index]) = ReadDayPPEntry(entry);
        table.Complete(WholeRow(run, index, days[index]));
    };
    const auto show = [&] { table.Show(); };
    return RunStage(run, ring, CalendarStage(kDays.Name, map.DayCalendar, calendarFault), takeDate, show) &&
           RunStage(run, ring, entries, takeValues, show);
}

/// In this small memory the 800 family's position means nothing once the ring is full. The mended pointer
/// serves the rest of the run too.
void MendFlash3Pointer(RingPointer& pointer)
{
    if (pointer.Lap != 0)
        pointer.Position = 0;
    else if (pointer.Position > kFlash3Map.DayRingSize)
        pointer = {.Lap = 1, .Position = 0};
}

} // namespace

bool ReadDaysArchiveFlash7(RunContext& run)
{
    const int transducer = run.Request.PPNumber;
    if (!IsTransducer(transducer))
        return Fail(run.Answer, ErrorCode::NotSupported);
    return ReadDays(run, kFlash7Map, ErrorCode::DaysCalendarError,
                    TransducerStage(kDays.Name, kFlash7Map.Days, transducer, ErrorCode::DaysEntriesError));
}

bool ReadDaysArchiveFlash3(RunContext& run)
{
    if (run.Answer.Firmware.Is800Family() && run.Request.FlashType == FlashType::Type3)
        MendFlash3Pointer(run.Answer.Common800.DaysRing);
    return ReadDays(run, kFlash3Map, ErrorCode::DaysCalendarFlash3Error,
                    {.Archive = kDays.Name,
                     .Text = "Запрос значимой части посуточного архива",
                     .Area = kFlash3Map.Days,
                     .Fault = ErrorCode::DaysEntriesFlash3Error,
                     .Progress = kTransducerProgress});
}

} // namespace tamiq
