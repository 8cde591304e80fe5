#pragma once

#include "report/data/days/day_hours.h"
#include "report/data/days/report_days.h"
#include "report/data/judge/report_source.h"

#include <memory>

// The hours that came by request, laid out as those of the pages, so that a day asked for by its date whose
// record is none is cut from them as a stored day is cut from the ring.
namespace tamiq {

class RequestedHours {
public:
    /// `source` has to outlast it. A report's judgement holds the one that its builders ask.
    RequestedHours(const ReportSource& source, JudgeKey key);
    ~RequestedHours();

    /// The run's records, with the hours in `pHour800Arch` as well, or in `pHour400Arch` for the 400 family.
    /// They are laid out when first asked for.
    const ReportSource& Source() const;
    /// The records for the head of a period that opens and closes with the records `first` and `last` of
    /// `DailyAvgRecords61`: with the hours laid out where the counters of either disagree with the days
    /// beside it, for the hours then judge them.
    const sAnswer& ForHead(RecordIndex first, RecordIndex last) const;
    /// The hours as `Source` lays them out, judged when first asked for: the same steps judge a day record
    /// against its hours, and bill the rows and the heads of the report. A report that needs no hours judges
    /// none.
    const HourJudge<sHour800Arch>& Judge800() const;
    const HourJudge<sHour400Arch>& Judge400() const;
    /// The runs of hours of `day` cut at `hour`, of the 400 family's hours as `Judge400` judge them, up to
    /// the time that the recorder was read.
    std::vector<HourRun> HoursOfDay400(Date day, int hour) const;

    /// A day asked for by date whose readings are none is billed from its hours. So is one whose fields of
    /// abnormal situations are no readings, where the hours hold the whole day; else it keeps its readings,
    /// and the field alone is not available, as it always does in the 400 family. The 400 family's pages
    /// keep no days, which are cut from the hours: its day record whose volume is no step of its counter on
    /// the hours' line is none too, and its hours bill the day.
    bool IsNone(int index) const;
    /// The days of the period by the records of `DailyAvgRecords61` that are sound.
    ReportDays<int> SoundDays() const;
    /// Records of `DailyAvgRecords61` that bear one date each closed a day of its own, as the hours that came
    /// show it (the 700 to 900 families).
    bool EachClosedADay(std::span<const int> found) const;
    /// A record came for the date, whether or not it is one.
    bool HadRecord(Date day) const;
    /// The day that opens at `hour` of `day` is cut from the hours that came of it, as a stored day is: its
    /// record came and is none, or the day had ended without one, as where the clock was set ahead across
    /// the moment that would have closed it. A day that had not ended when the recorder was read is billed as
    /// before the hours came.
    bool CutsFromHours(Date day, int hour) const;
    /// The hour at which the records of the date agree that its day opened, whether or not they are records.
    std::optional<int> OpeningHourOf(Date day) const;

private:
    struct Stored;

    const Stored& Laid() const;
    /// The day record at `index` opens apart from the record before it, or its counters disagree with the
    /// days beside it (the 400 family), and it books a volume other than its counter's step on the line of
    /// the hours that came. A virtual channel's records keep sums in place of counters.
    bool DisagreesWithItsHours(int index) const;

    const ReportSource& source_;
    JudgeKey key_;
    FlowLimit limit_;
    mutable std::unique_ptr<Stored> stored_;
};

/// The moment at which the day of the record at `index` of `DailyAvgRecords61` opened, where no record that
/// came closed it: the date before it was asked for and brought none, or the record before it closed at
/// another moment.
std::optional<DateTime> RequestedDayOpensApart(const ReportSource& source, int index);

/// The moment at which the day of the record at `index` of `DailyAvgRecords61` opened by the recorder's
/// clock: `byDate`, as its date tells it, or the moment at which the record before it closed, where that came
/// later, as it does where a clock set back made the recorder close a day of that date again.
DateTime RequestedDayOpens(const ReportSource& source, int index, DateTime byDate);

/// A clock set back two days or more at the reporting hour makes the recorder close a day of a date before
/// the period again, and asked for by the period's dates it hands out no record of it: a record of
/// `DailyAvgRecords61` dated no later than the record before it then opened, by the run time that the
/// recorder counted, later than that record closed. The days' pages hold every record and must be read.
bool MissesADayOfAnEarlierDate(const std::vector<sDayAvgRec61>& days);

/// The day record at `index` of `DailyAvgRecords61` as a row bills it: each field judged on its own, its
/// means where its sensors give them, and closing at the run time that `ClosingRunTimeOf` tells from the
/// hours that `judge` judges, so that a day's hours are found by the run time that the recorder counted.
DayFigures RequestedDayFigures(const sAnswer& answer, int index, const HourJudge<sHour800Arch>& judge);

/// A record whose run-time reading alone is none: it is a record, and a reading for its counters.
template <typename Hour>
bool LostOnlyItsRunTime(const HourJudge<Hour>& judge, int index)
{
    return judge.IsRecord(index) && !judge.ReadsRunTime(index);
}

/// Such a record stamped within the day that closed at `closes`: its hour is one of the day's, and the
/// run-time readings around it tell what it ran.
template <typename Hour>
bool LostOnlyItsRunTimeWithinDay(const HourJudge<Hour>& judge, int index, DateTime closes)
{
    const std::optional<DateTime> at = ToDateTime(judge.Hours()[static_cast<std::size_t>(index)].Stamp);
    return LostOnlyItsRunTime(judge, index) && at && *at > closes - std::chrono::days(1) && *at <= closes;
}

/// The run time that the recorder had counted at the record lies beyond what every record whose run-time
/// reading lies on its line had, so that no day finds it by its run time.
template <typename Hour>
bool CountedNoRunTimeOfTheRecords(const HourJudge<Hour>& judge, int index)
{
    const std::int64_t counted = judge.CountedRunTime(index);
    bool below = false;
    bool above = false;
    for (int other = 0; other < std::ssize(judge.Hours()); ++other) {
        if (judge.IsRecord(other) && judge.ReadsRunTime(other)) {
            below = below || judge.CountedRunTime(other) <= counted;
            above = above || judge.CountedRunTime(other) >= counted;
        }
    }
    return !(below && above);
}

/// What the hour of a record whose run-time reading alone is none ran: its hour less the time without power
/// that it books (`secondsOff`), as the judgement bounds that time, and no more than what is left, after
/// `taken` by such records before it, of the run time that `countedUpTo(next)` tells was counted up to the
/// next record whose run-time reading lies on its line, where one does.
template <typename Hour, typename CountedUpTo>
int LostHourRunTime(const HourJudge<Hour>& judge, int index, int secondsOff, int taken,
                    CountedUpTo countedUpTo)
{
    const int secondsOn = judge.RunTimeByDowntime(index, secondsOff);
    for (int next = index + 1; next < std::ssize(judge.Hours()); ++next) {
        if (judge.IsRecord(next) && judge.ReadsRunTime(next)) {
            const std::optional<int> counted = countedUpTo(next);
            return counted ? std::clamp(*counted - taken, 0, secondsOn) : secondsOn;
        }
    }
    return secondsOn;
}

/// The hours that came by request for a day asked for by its date, which closed at `closes`, in the
/// archive's order: those whose run time lies within the day, and the records whose run time alone is none
/// and so tells nothing, between them and, stamped within the day, next to them at either end where no day
/// finds them by their run time. `judge` is
/// `RequestedHours::Judge800` or `Judge400`.
template <typename Hour>
std::vector<int> RequestedHoursOfDay(const HoursByRunTime& hours, const HourJudge<Hour>& judge,
                                     const DayFigures& day, DateTime closes)
{
    const std::vector<int> found = hours.Of(day, closes);
    if (found.empty())
        return found;
    const auto lostWithinDay = [&](int index) {
        return LostOnlyItsRunTimeWithinDay(judge, index, closes) &&
               CountedNoRunTimeOfTheRecords(judge, index);
    };
    std::vector<int> indices;
    for (int before = found.front() - 1; before >= 0 && lostWithinDay(before); --before)
        indices.insert(indices.begin(), before);
    for (const int index : found) {
        if (!indices.empty()) {
            for (int between = indices.back() + 1; between < index; ++between) {
                if (LostOnlyItsRunTime(judge, between))
                    indices.push_back(between);
            }
        }
        indices.push_back(index);
    }
    for (int after = found.back() + 1; after < std::ssize(judge.Hours()) && lostWithinDay(after); ++after)
        indices.push_back(after);
    return indices;
}

/// What an hour that came by request measured: the volumes that its record tells of the hour, where they are
/// readings; else, where that record is torn, the step of its counters from the hour before it, where the
/// judge takes that step; else nothing. `judge` is `RequestedHours::Judge800` or `Judge400`.
template <typename Hour>
std::optional<HourStep> RequestedVolumes(const sHourRec52& hour, const HourJudge<Hour>& judge, int index)
{
    if (!judge.KeepsCounters() || judge.BoundsOf(index).Volume(hour.Q))
        return HourStep{.Volume = hour.Q, .WorkingVolume = hour.Qru};
    const std::optional<HourStep> step = judge.IsReading(index) ? judge.To(index) : std::nullopt;
    if (!step || step->Fault || judge.Valid().Before(index) != index - 1)
        return std::nullopt;
    return step;
}

} // namespace tamiq
