#pragma once

#include "report/data/builders/judgement.h"
#include "report/data/builders/set_builder.h"
#include "report/data/days/day_figures.h"

// What the builders of daily reports share.
namespace tamiq {

/// When a row's day begins and ends.
struct DayBounds {
    DateTime Begin;
    DateTime End;

    /// A day that the recorder closed itself is listed under its date.
    static DayBounds Recorded(Date day, int closingHour) { return {day, NextDayAt(day, closingHour)}; }
    /// A day that is cut from hourly records.
    static DayBounds Cut(Date day, int hour) { return {AtHour(day, hour), NextDayAt(day, hour)}; }

    /// How much of the day had come by `until`, in seconds.
    int PassedBy(DateTime until) const { return PassedOfDay(End - std::chrono::days(1), until); }
};

/// A day without a record, as yet without what it is billed.
sDay800ReportCD RowWithoutData(DayBounds bounds);

/// A transducer's daily set: its rows' measurements and times, and their totals. The volumes of abnormal
/// situations and of losses are left to each builder.
class DailySet {
public:
    explicit DailySet(SetBuilder set) : set_(std::move(set)) {}

    s800ReportItog& Totals() { return set_.Totals(); }

    /// What a volume of НС2 that is not available does to its total.
    enum class Unknown {
        Spreads, ///< it was billed at a contract flow that is not available: so is the total
        IsNone,  ///< its field is none, and adds nothing
    };

    sDay800ReportCD MeasuredRow(DayBounds bounds, const DayFigures& day);
    /// A row without data counts as НС0 for as much of its day as had come. A time of abnormal situations
    /// that is not available adds nothing.
    void AddRow(sDay800ReportCD row, int minutesWithoutData = kMinutesPerDay, Unknown ns2 = Unknown::Spreads);
    /// The means are not weighted: every day with a mean counts alike.
    BuiltReport Close(std::uint32_t pinNumber);

private:
    /// Of the rows' values that are finite.
    struct PlainMean {
        float Sum = 0;
        int Count = 0;

        void Add(float value);
        float Value() const;
    };

    SetBuilder set_;
    PlainMean temperature_;
    PlainMean pressure_;
};

/// The records of `pDay800Arch` between which the period lies.
struct RecordedPeriod {
    ReportDays<int> Days;
    int First = 0;
    int Last = 0;
    int StartHour = 0;
    int EndHour = 0;
    RecordIndex FirstDay; ///< `First`, when it is dated the period's first day
    RecordIndex LastDay;
    /// No day of the period kept a sound record, and its days are cut from their hours alone: `First` and
    /// `Last` are then one record that tells its hour (of the pages, the sound record nearest to it, which
    /// tells its gas and its constants too), and the days billed tell its run times.
    bool OfHoursAlone = false;
};

/// The first and the last day that a period billed with data, whose figures give its run times and its check
/// number where no record of its own does (`RecordedPeriod::OfHoursAlone`).
struct BilledDays {
    std::optional<DayFigures> First;
    std::optional<DayFigures> Last;

    void Add(const DayFigures& day)
    {
        if (!First)
            First = day;
        Last = day;
    }
};

// Both give nothing when there is no record, or where no record is sound and no day has hours that bill it.
/// `judge` judges the ring's hours, and `members` those of a virtual channel's members.
std::optional<RecordedPeriod> PeriodOfPages(const ReportSource& source, const HourJudge<sHour800Arch>& judge,
                                            const MemberSteps& members);
/// The same of `DailyAvgRecords61`, which were asked for by the period's dates.
std::optional<RecordedPeriod> PeriodOfRequests(const ReportSource& source);
/// The same, of the records that are sound: those that `requested` takes for none, a copy of the record
/// before it and records of one date that differ are left out, as those of the pages are.
std::optional<RecordedPeriod> SoundPeriodOfRequests(const ReportSource& source,
                                                    const RequestedHours& requested);

/// The hours whose readings open or close a period of `pDay800Arch` whose first or last day is billed from
/// them, as `judge()` judges them: asked for only where an end is cut from the hours.
CutEnds CutEndsOf(const ReportSource& source, const RecordedPeriod& period,
                  const std::function<const HourJudge<sHour800Arch>&()>& judge);
/// The same of a period whose days `runsOf(day, hour)` cuts from the hours, such as that of the days asked
/// for by date.
CutEnds CutEndsOf(const RecordedPeriod& period, const std::function<std::vector<HourRun>(Date, int)>& runsOf);

/// Whether the days of `pDay800Arch` need their hours too: a day of the period that had begun has no record
/// that is one, or `billsByHours(index)` of a record of the period, or `doubtsCounters(index)` of the record
/// that opens or closes it, whose readings the head shows.
bool PagedDaysNeedHours(const ReportSource& source, const Judgement& judged,
                        const std::function<bool(int)>& billsByHours,
                        const std::function<bool(int)>& doubtsCounters);

/// A day's abnormal situations are billed hour by hour where the contract `flowAt` a run time differs
/// between the day's start and its end.
template <typename FlowAt>
bool HasTwoContracts(const DayFigures& day, double runtimeStart, double runtimeEnd, FlowAt flowAt)
{
    return day.Tns0 + day.Tns1 > 0 && flowAt(runtimeStart) != flowAt(runtimeEnd);
}

} // namespace tamiq
