#include "archive/readers/increments.h"
#include "archive/readers/page_readers.h"
#include "archive/readers/page_stage.h"
#include "archive/readers/record_headers.h"
#include "archive/readers/record_table.h"
#include "base/conversions.h"
#include "device/meter_rules.h"

namespace tamiq {
namespace {

/// What sets the two memories' hourly archives apart, besides their pages.
struct HourHabits {
    int OffTimeDecimals = 0;
    bool MassWrapsByDensity = false; ///< the mass counter is the volume counter times the density
    bool RoundsInFile = false;
};

class HourRows {
public:
    HourRows(const RunContext& run, const Ring& ring, HourHabits habits)
        : run_(run), hours_(run.Answer.pHour800Arch), wrapped_(ring.Wrapped), habits_(habits)
    {
    }

    RecordRow Calendar(int index) const
    {
        RecordRow row(run_, index, hours_[index].Stamp);
        row.SetRunTime(hours_[index].Tnar);
        const int secondsOn = SecondsOn(index);
        if (index > 0) {
            row.SetPoweredTime(SecondsToHours(secondsOn));
            const int secondsOff = kSecondsPerHour - secondsOn;
            row.Set(kTns0Column, secondsOff < 0 ? "0" : FormatFixed(secondsOff, habits_.OffTimeDecimals));
        }
        row.SetInFile(kTonColumn, secondsOn == 0 ? kNoValue : FormatCFloat(SecondsToHours(secondsOn)));
        return row;
    }

    RecordRow Whole(int index) const
    {
        const sHour800Arch& hour = hours_[index];
        RecordRow row = Calendar(index);
        row.SetConditions(hour.P, hour.T - kZeroCelsius);
        row.SetVolumes(VolumeOfHour(hours_, index, &sHour800Arch::Vru, wrapped_), StandardVolume(index),
                       hour.V, hour.Vru);
        row.SetFlags({hour.FlagA, hour.FlagB});
        row.Set(kTns1Column, hour.Tns1);
        row.Set(kQns2Column, hour.Qns2);
        if (habits_.RoundsInFile)
            row.RoundInFile();
        return row;
    }

private:
    int SecondsOn(int index) const
    {
        if (index > 0)
            return SecondsBetween(hours_[index - 1].Tnar, hours_[index].Tnar);
        return wrapped_ ? 0 : hours_[index].Tnar.TotalSeconds();
    }

    std::uint32_t StandardVolume(int index) const
    {
        if (!habits_.MassWrapsByDensity || index == 0 || hours_[index].V >= hours_[index - 1].V)
            return VolumeOfHour(hours_, index, &sHour800Arch::V, wrapped_);
        const long double wrap = static_cast<long double>(run_.Answer.PPBlock.Density) * kVolumeCounterWrap;
        return static_cast<std::uint32_t>(Truncate(wrap + hours_[index].V - hours_[index - 1].V));
    }

    const RunContext& run_;
    const std::vector<sHour800Arch>& hours_;
    bool wrapped_;
    HourHabits habits_;
};

bool ReadHours(RunContext& run, const RingArea& calendarArea, const PageStage& entries, HourHabits habits)
{
    const PageStage calendar = CalendarStage(kHours.Name, calendarArea, ErrorCode::HoursCalendarError);
    const Ring ring = RingBefore(run.Answer.Common800.HoursRing, kHourRingSize);
    if (ring.Count == 0)
        return EndWithoutEntries(run, ring, calendar.Fault);

    std::vector<sHour800Arch>& hours = run.Answer.pHour800Arch;
    hours.assign(ring.Count, {});
    const HourRows rows(run, ring, habits);
    RecordTable table(run, kHours);
    table.SaveTo(
        {"_Hours_Save_", HasMassAndHeatLayout(run.Answer) ? MassAndHeatHoursHeader() : VolumeHoursHeader()});

    const auto takeTime = [&](int index, ByteReader entry) {
        static_cast<sHourCalEntry&>(hours[index]) = ReadHourCalEntry(entry);
        table.Draft(rows.Calendar(index));
    };
    const auto takeValues = [&](int index, ByteReader entry) {
        static_cast<sHourPPEntry&>(hours[index]) = ReadHourPPEntry(entry);
        table.Complete(rows.Whole(index));
    };
    const auto show = [&] { table.Show(); };
    return RunStage(run, ring, calendar, takeTime, show) && RunStage(run, ring, entries, takeValues, show);
}

} // namespace

bool ReadHoursArchiveFlash7(RunContext& run)
{
    const int transducer = run.Request.PPNumber;
    if (!IsTransducer(transducer))
        return Fail(run.Answer, ErrorCode::NotSupported);
    return ReadHours(run, kFlash7Map.HourCalendar,
                     TransducerStage(kHours.Name, kFlash7Map.Hours, transducer, ErrorCode::HoursEntriesError),
                     {.MassWrapsByDensity = HasMassAndHeatLayout(run.Answer), .RoundsInFile = true});
}

bool ReadHoursArchiveFlash3(RunContext& run)
{
    return ReadHours(run, kFlash3Map.HourCalendar,
                     {.Archive = kHours.Name,
                      .Text = "Запрос почасового архива из ПП",
                      .Area = kFlash3Map.Hours,
                      .Fault = ErrorCode::HoursCalendarError,
                      .Progress = kTransducerProgress},
                     {.OffTimeDecimals = run.Options.Digits.TnsDotDigits});
}

} // namespace tamiq
