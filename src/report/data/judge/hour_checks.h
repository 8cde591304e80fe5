#pragma once

#include "archive/readers/increments.h"
#include "base/conversions.h"
#include "device/pp_block.h"
#include "device/record_stamp.h"
#include "report/data/judge/counter_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// Which hourly records a bill may take, and what their counters gained between them. A power cut while a
// record is written leaves it erased, a clock fault dates it years away, and a service visit may set a
// counter: none of that may reach a bill.
namespace tamiq {

/// A record keeps its time in whole minutes, and so does its run time as a time of day: a time that it tells,
/// or one counted against it, may lie up to a minute off.
inline constexpr int kStampSlackSeconds = kSecondsPerMinute;

/// A clock fault may date one record a day away, or in 2000, while the records beside it go on in order:
/// such a record lies outside the nearest ones on either side that have a real time, where those are in
/// order. `timeOf` gives the time of each of `count` records, or nothing for a stamp that is none.
template <typename TimeOf>
bool LiesOutsideItsNeighbours(std::ptrdiff_t count, int index, TimeOf timeOf)
{
    const auto nearest = [&](int direction) -> decltype(timeOf(index)) {
        for (int other = index + direction; other >= 0 && other < count; other += direction) {
            if (auto time = timeOf(other))
                return time;
        }
        return std::nullopt;
    };
    const auto time = timeOf(index);
    const auto before = nearest(-1);
    const auto after = nearest(1);
    return time && before && after && *before < *after && (*time < *before || *time > *after);
}

/// An hourly record is one when it has a real time that lies within those of the ring's oldest and newest,
/// its transducer's entry was not erased, it is no copy of the record before it and, where the records beside
/// it are in order, it lies between them. One that is not adds nothing, and the hours around it are taken
/// across it.
template <typename Hour>
class ValidHours {
public:
    explicit ValidHours(const std::vector<Hour>& hours)
        : hours_(hours), times_(TimesOf(hours)), oldest_(EndOfRing(0, 1)),
          newest_(EndOfRing(std::ssize(hours) - 1, -1))
    {
        // A clock set back beyond the oldest record, as one that lost its time, leaves the newest records
        // before all the others: the ends then bound nothing, or no record would be one.
        if (oldest_ && *newest_ < *oldest_) {
            oldest_ = DateTime::min();
            newest_ = DateTime::max();
        }
    }

    bool operator()(int index) const { return HasTime(index) && !(isNone_ && isNone_(index)); }

    /// Its time is real and within the ring, and its entry was not erased, whatever its counters: a record
    /// that is no reading for its counters still books its own hour.
    bool IsRecord(int index) const { return HasTime(index); }

    /// Leaves out besides the records that `isNone` tells from their counters, though their time is
    /// real.
    void LeaveOut(std::function<bool(int)> isNone) { isNone_ = std::move(isNone); }

    /// The time that the record's stamp tells, if it tells one.
    std::optional<DateTime> TimeOf(int index) const { return times_[static_cast<std::size_t>(index)]; }

    /// The nearest record before or after it whose time is real and within the ring, whatever its counters.
    std::optional<int> TimedNeighbour(int index, int direction) const
    {
        for (int other = index + direction; other >= 0 && other < std::ssize(hours_); other += direction) {
            if (HasTime(other))
                return other;
        }
        return std::nullopt;
    }

    /// The valid record that comes before it in the archive.
    std::optional<int> Before(int index) const
    {
        for (int before = index - 1; before >= 0; --before) {
            if ((*this)(before))
                return before;
        }
        return std::nullopt;
    }

    /// The valid record that comes after it in the archive.
    std::optional<int> After(int index) const
    {
        for (int after = index + 1; after < std::ssize(hours_); ++after) {
            if ((*this)(after))
                return after;
        }
        return std::nullopt;
    }

    /// The record whose readings the hour at `index` starts from: the valid one before it. The oldest valid
    /// record has to stand for itself.
    int ReferenceOf(int index) const { return Before(index).value_or(index); }

private:
    /// Each record's time is judged once, however often the walks over its days ask.
    bool HasTime(int index) const
    {
        Verdict& verdict = timed_[static_cast<std::size_t>(index)];
        if (verdict == Verdict::Unknown) {
            const std::optional<DateTime> time = TimeOf(index);
            verdict = time && oldest_ && *time >= *oldest_ && *time <= *newest_ &&
                              !IsErasedEntry(hours_[index]) && !IsACopy(index) && !IsAStray(index)
                          ? Verdict::Timed
                          : Verdict::Untimed;
        }
        return verdict == Verdict::Timed;
    }

    /// A transducer keeps its entry of an hour apart from the calendar's, and a power cut may erase it alone:
    /// its counters then read all ones, which no counter reaches.
    static bool IsErasedEntry(const Hour& hour)
    {
        constexpr std::uint32_t kErased = 0xFFFF'FFFF;
        if constexpr (requires { hour.Vru; })
            return hour.V == kErased && hour.Vru == kErased;
        return false;
    }

    /// A record that the recorder wrote twice follows itself in the ring, at the same time and run time: the
    /// copy closes no hour of its own. Time alone tells it, for its counters are judged by their line, which
    /// takes a torn copy for no reading. A day record is taken whole as its day's figures, so a copy of one
    /// repeats them all (`IsACopiedDay`): two of one close that differ leave the day to its hours.
    bool IsACopy(int index) const
    {
        return index > 0 && hours_[index - 1].Stamp == hours_[index].Stamp &&
               hours_[index - 1].Tnar == hours_[index].Tnar;
    }

    /// A clock that was set back leaves no stray record, as the records after it go on from its time.
    bool IsAStray(int index) const
    {
        return LiesOutsideItsNeighbours(std::ssize(hours_), index,
                                        [this](int other) { return TimeOf(other); });
    }

    /// The time of the first record from one end that has a real one in order with the ring: a clock set
    /// back may leave an end out of order with the next record, but not with both of the next two.
    std::optional<DateTime> EndOfRing(std::ptrdiff_t from, int direction) const
    {
        const auto inOrder = [direction](DateTime end, DateTime inner) {
            return direction > 0 ? end <= inner : end >= inner;
        };
        std::vector<DateTime> times;
        for (std::ptrdiff_t index = from; index >= 0 && index < std::ssize(hours_); index += direction) {
            if (const std::optional<DateTime> time = TimeOf(static_cast<int>(index)))
                times.push_back(*time);
            if (times.size() == 3) {
                if (inOrder(times[0], times[1]) || inOrder(times[0], times[2]))
                    return times[0];
                times.erase(times.begin());
            }
        }
        return times.empty() ? std::nullopt : std::optional(times[0]);
    }

    enum class Verdict : std::int8_t { Unknown, Timed, Untimed };

    /// A day's records share its date, which is made once for them: a stamp dated as the one before it takes
    /// that one's day.
    static std::vector<std::optional<DateTime>> TimesOf(const std::vector<Hour>& hours)
    {
        std::vector<std::optional<DateTime>> times;
        times.reserve(hours.size());
        std::optional<RecordStamp> dated; ///< the last stamp whose date was made
        std::optional<Date> date;
        for (const Hour& hour : hours) {
            const RecordStamp stamp = hour.Stamp;
            if (!dated || stamp.Day != dated->Day || stamp.Month != dated->Month ||
                stamp.Year != dated->Year) {
                date = DateOf(stamp);
                dated = stamp;
            }
            const bool timed = date && stamp.Hour < 24 && stamp.Minute < 60;
            times.push_back(timed ? std::optional(*date + std::chrono::hours(stamp.Hour) +
                                                  std::chrono::minutes(stamp.Minute))
                                  : std::nullopt);
        }
        return times;
    }

    const std::vector<Hour>& hours_;
    /// Each record's stamp as a time, found once, since every judgement of a record asks for it.
    std::vector<std::optional<DateTime>> times_;
    std::optional<DateTime> oldest_;
    std::optional<DateTime> newest_;
    std::function<bool(int)> isNone_;
    mutable std::vector<Verdict> timed_ = std::vector<Verdict>(hours_.size(), Verdict::Unknown);
};

/// What the counters gained from one valid record to the next.
struct HourStep {
    /// Of run time, and no more than the clock allows between the records: a run-time counter that ran ahead
    /// or was set keeps the volumes of its step.
    int Seconds = 0;
    std::uint32_t Volume = 0;
    std::uint32_t WorkingVolume = 0;
    float Heat = 0; ///< of a heat meter of the 400 family
    /// The volume counters moved in a way that no wrap explains. Such a step gains nothing, and its hour is
    /// billed as one without a record.
    bool Fault = false;
    /// The run-time counter gained clearly more than the clock allows, which `Seconds` leaves out.
    bool Outran = false;
    /// The working counter's step, or a heat meter's of heat, is not known: its reading at either end is
    /// none, or it moved as no meter could make it. It is then not available and adds to no sum, while the
    /// standard counter's step stands.
    bool WorkingUnknown = false;
};

/// The values that a sensor can give: those of its graduation and as far again as a quarter of its span on
/// either side, for a sensor reads a little beyond its range. Any finite value where the range is unknown.
class SensorRange {
public:
    SensorRange() = default;
    explicit SensorRange(const GraduationRange& graduation)
    {
        if (!graduation.Low || !graduation.High || !(*graduation.Low < *graduation.High))
            return;
        const double margin = (double{*graduation.High} - *graduation.Low) / 4;
        low_ = *graduation.Low - margin;
        high_ = *graduation.High + margin;
    }

    bool Gives(double value) const { return std::isfinite(value) && value >= low_ && value <= high_; }

private:
    double low_ = -std::numeric_limits<double>::infinity();
    double high_ = std::numeric_limits<double>::infinity();
};

/// A transducer's sensors. A mean that they cannot give is no measurement: it prints as not available, and
/// stays out of every mean.
struct Sensors {
    SensorRange Kilopascals;
    SensorRange Kelvin;

    static Sensors Of(const PPDataBlock& block)
    {
        return {SensorRange(block.PressureRange), SensorRange(block.TemperatureRange)};
    }
};

/// Where a transducer's counters start again from 0. None of them reads as much, unless it is no counter
/// that the recorder kept: an erased record reads all ones, and one spoilt while it was written anything.
struct CounterRange {
    long double Standard = kVolumeCounterWrap;
    long double Working = kVolumeCounterWrap;
    /// A heat meter of the 400 family keeps the bits of its heat counter in place of its working counter;
    /// that counter wraps as the others do.
    bool KeepsHeat = false;

    /// For records that keep volumes of the hour, which a virtual channel keeps in place of counters.
    static constexpr CounterRange Unbounded() { return {.Standard = 0x1p32L, .Working = 0x1p32L}; }

    static bool Holds(long double counter, long double wrap) { return counter >= 0 && counter < wrap; }

    /// A counter's reading once it gained `gained`: past `wrap` it has started again from 0.
    static long double After(long double reading, long double gained, long double wrap)
    {
        const long double sum = reading + gained;
        return sum < wrap ? sum : sum - wrap;
    }

    /// What a counter gained from one reading to a later one, across its wrap where it went back; a wrap
    /// that is no whole number of units leaves the part of a unit that the counter did not show.
    static std::uint32_t Between(std::uint32_t before, std::uint32_t after, long double wrap)
    {
        if (after >= before)
            return after - before;
        return static_cast<std::uint32_t>(Truncate(wrap + after - before));
    }
};

/// The most standard volume that a transducer can count in an hour, which tells a counter's wrap from a
/// counter that was set. Unknown where its block does not tell it.
struct FlowLimit {
    /// The meter's largest flow at working conditions, in standard volume at the top of its pressure range
    /// and the bottom of its temperature range; 0 where its block does not tell it.
    double PerHour = 0;
    /// Of the working counter, which counts the volume at working conditions.
    double WorkingPerHour = 0;
    bool ChecksVolumes = true; ///< a virtual channel's records hold volumes of the hour, not counters
    /// A heat meter of the 400 family keeps its heat counter in place of the working counter.
    bool KeepsHeat = false;
    /// Where the counters start again from 0: a steam meter's counter of mass at its own range.
    CounterRange Counters;
    /// The conditions that the transducer measures, at which its working counter vouches for its standard
    /// one.
    Sensors Conditions;

    /// A volume that a record books over `seconds` is one that the meter could pass in them, twice over for
    /// a substitute flow beyond its range. Without a known flow, it gives less than half a counter's range.
    double MostVolume(std::int64_t seconds) const
    {
        constexpr double kBooked = 2;
        return Known(PerHour) ? kBooked * PerHour * static_cast<double>(seconds) / kSecondsPerHour
                              : kVolumeCounterWrap / 2.0;
    }

    /// What a counter can gain in `seconds` of run time: a quarter more than the largest flow, for the gas's
    /// compressibility and a flow a little beyond the range. None where the flow is not known.
    std::optional<double> MostCounted(bool working, std::int64_t seconds) const
    {
        constexpr double kCounted = 1.25;
        const double perHour = working ? WorkingPerHour : PerHour;
        return Known(perHour)
                   ? std::optional(kCounted * perHour * static_cast<double>(seconds) / kSecondsPerHour)
                   : std::nullopt;
    }

    bool KnowsFlow() const { return Known(PerHour); }

    /// No flow in m³ bounds the heat that a counter of heat gains: a step of it is sound where it is a number
    /// that gives less than half the counter's range, as a counter of mass is bounded.
    static bool IsSoundHeat(float heat)
    {
        return std::isfinite(heat) && heat >= 0 && heat < kVolumeCounterWrap / 2.0;
    }

private:
    static bool Known(double perHour) { return std::isfinite(perHour) && perHour > 0; }
};

/// What an hourly record books in its own hour beside its counters. Each field is judged on its own: one
/// that the meter cannot give in the record's span is no reading, which prints as not available and adds
/// to no sum, while the record's other fields stay.
struct Bookings {
    std::optional<int> Ns1Seconds; ///< НС1 of the 700 to 900 families, НС of the 400
    std::optional<int> Ns2Seconds; ///< НС2 of the 400 family, where its firmware keeps the time
    std::optional<double> Ns2Volume;
    std::uint8_t FlagA = 0;
    std::uint16_t FlagB = 0;

    /// Of a record that books nothing, as one that stands for a lost record.
    static constexpr Bookings Nothing() { return {.Ns1Seconds = 0, .Ns2Seconds = 0, .Ns2Volume = 0}; }
};

/// What each field of a record can hold over the span that it closes. A power cut while a record is written
/// leaves it written up to some byte and all ones after it: no time of abnormal situations outlasts the
/// span, no volume booked in it exceeds what the meter could pass, and flags of all ones are none, for the
/// recorder raises no such set.
struct FieldBounds {
    std::int64_t Seconds = kSecondsPerHour;
    double MostVolume = kVolumeCounterWrap / 2.0;

    /// The span of a record that follows another by `clock` seconds of the clock. A volume of abnormal
    /// situations passed within the time of them, and so within the span that bounds that time: the hour that
    /// a clock set back may add to a counter's step is no part of it.
    static FieldBounds Over(std::int64_t clock, const FlowLimit& limit)
    {
        // A record keeps its time in whole minutes.
        const std::int64_t seconds = std::max<std::int64_t>(clock, kSecondsPerHour) + kStampSlackSeconds;
        return {.Seconds = seconds, .MostVolume = limit.MostVolume(seconds)};
    }

    std::optional<int> Time(int seconds) const
    {
        return seconds >= 0 && seconds <= Seconds ? std::optional(seconds) : std::nullopt;
    }
    /// A volume billed at a contract flow that is not available stays not available.
    std::optional<double> Volume(double volume) const
    {
        const bool within = std::isfinite(volume) && volume >= 0 && volume <= MostVolume;
        return within || volume == kNotAvailable ? std::optional(volume) : std::nullopt;
    }
    template <typename Flags>
    static Flags Marks(Flags flags)
    {
        return flags == std::numeric_limits<Flags>::max() ? Flags{0} : flags;
    }

    /// Of an hourly record of either family.
    template <typename Hour>
    Bookings Judge(const Hour& hour) const
    {
        Bookings bookings{.FlagA = Marks(hour.FlagA), .FlagB = Marks(hour.FlagB)};
        if constexpr (requires { hour.Tns1; }) {
            bookings.Ns1Seconds = Time(hour.Tns1);
            bookings.Ns2Seconds = 0;
        } else {
            bookings.Ns1Seconds = Time(hour.Tns);
            bookings.Ns2Seconds = Time(hour.Tns2);
        }
        bookings.Ns2Volume = Volume(hour.Qns2);
        return bookings;
    }
};

/// A reading of the standard counter that a record other than an hour's keeps of a moment, as a day record
/// keeps it at the moment that closes its day and, less its volume of the day, at the moment that opened it.
struct MomentReading {
    DateTime At;
    std::uint32_t Standard = 0;
};

class Judgement;
struct ReportSource;

/// What it takes to construct a judge of readings. The run that makes a report alone holds one, and judges
/// the report's records once for all its builders, so that no builder decides about a reading of its own.
class JudgeKey {
    JudgeKey() = default;
    friend Judgement JudgeReport(const ReportSource& source);
};

template <typename Hour>
class HourJudge {
public:
    /// `moments` are the readings that the day records keep, which the line takes where an hour's reading of
    /// the same moment is none.
    HourJudge(JudgeKey /*key*/, const std::vector<Hour>& hours, FlowLimit limit,
              std::vector<MomentReading> moments = {})
        : HourJudge(hours, limit, Counter::Standard, nullptr)
    {
        moments_ = std::move(moments);
        std::ranges::sort(moments_, {}, &MomentReading::At);
    }
    // Its records' judgement refers to it.
    HourJudge(const HourJudge&) = delete;
    HourJudge& operator=(const HourJudge&) = delete;

    const std::vector<Hour>& Hours() const { return hours_; }
    const ValidHours<Hour>& Valid() const { return valid_; }
    /// The record is a reading for its counters: they lie on their lines. One word for each thing that is
    /// one: a record (`IsRecord`), a reading of its counters (`IsReading`), a reading of one counter
    /// (`ReadsStandard`, `ReadsWorking`, `ReadsRunTime`); what tells nothing is none (`IsNoneForCounters`).
    bool IsReading(int index) const { return valid_(index); }
    /// The time that the record's stamp tells, to its minute, if it tells one.
    std::optional<DateTime> TimeOf(int index) const { return valid_.TimeOf(index); }
    /// A virtual channel's records hold volumes of the hour in place of counters.
    bool KeepsCounters() const { return limit_.ChecksVolumes; }

    /// A record that is none for its counters still is one: it books its own hour.
    bool IsRecord(int index) const { return valid_.IsRecord(index); }
    /// The record books its hour, but its counters tell nothing: their step is taken across it.
    bool IsNoneForCounters(int index) const { return IsRecord(index) && !IsReading(index); }
    /// Its standard counter's reading lies on that counter's line, whatever its run-time counter reads.
    bool ReadsStandard(int index) const
    {
        return IsRecord(index) && (!limit_.ChecksVolumes || VolumeLines().On(index));
    }

    /// The share of the standard counter's step from the record `before` to the one `after` that it gained
    /// up to the record `at` between them, as the working counter's steps at the conditions of their hours
    /// tell it; none where they do not.
    std::optional<long double> StandardShareAt(int before, int at, int after) const
    {
        if (!Vouches())
            return std::nullopt;
        const Conversion& chain = WorkingConversion();
        return ShareAlong(chain.Chained, chain.Breaks, chain.Standard, before, at, after);
    }

    /// The standard reading at the record `at` between the valid records `before` and `after`, whose own
    /// reading is none, that a day record keeps of the same moment, where the line holds it: its steps from
    /// `before` and to `after` are each what the working counter's steps at the conditions of their hours
    /// give, within a hundredth and the whole cubic metres that each counter keeps. Exact, where the share of
    /// `StandardShareAt` holds the reading only to a cubic metre or two.
    std::optional<std::uint32_t> StandardReadingAt(int before, int at, int after) const
    {
        const std::optional<DateTime> moment = valid_.TimeOf(at);
        if (!moment || !Vouches())
            return std::nullopt;
        const auto fits = [this](int from, int to, std::uint32_t rise) {
            const std::optional<Vouched> vouched = VouchedByWorking(from, to);
            return vouched && std::abs(rise - vouched->Gain) <= vouched->Tolerance;
        };
        for (const MomentReading& reading :
             std::ranges::equal_range(moments_, *moment, {}, &MomentReading::At)) {
            if (fits(before, at, VolumeBetween(hours_[before].V, reading.Standard)) &&
                fits(at, after, VolumeBetween(reading.Standard, hours_[after].V)))
                return reading.Standard;
        }
        return std::nullopt;
    }

    /// The share of the working counter's step from the record `before` to the one `after` that it gained up
    /// to the record `at` between them, as the standard counter's steps at the conditions of their hours tell
    /// it; none where they do not.
    std::optional<long double> WorkingShareAt(int before, int at, int after) const
    {
        if (!Vouches())
            return std::nullopt;
        const StandardChain& chain = StandardConversion();
        return ShareAlong(chain.Chained, chain.Breaks, chain.Working, before, at, after);
    }

    /// Its working counter's reading, or a heat meter's of heat, lies on that counter's line.
    bool ReadsWorking(int index) const
    {
        const HourJudge* working = Working();
        return working && working->IsReading(index);
    }

    /// Its run-time counter's reading lies on that counter's line, whatever its volume counters read.
    bool ReadsRunTime(int index) const { return Standard().RunTimeLines().On(index); }

    /// The run time that the recorder counted up to the record, on one scale across the sets of its run-time
    /// counter that started it again from 0 as power came back: its reading, and all that it had counted
    /// before each such start. A record whose run time lies off its line is taken at the scale of the last
    /// one before it that lies on it.
    std::int64_t CountedRunTime(int index) const
    {
        if (!runTimeScale_) {
            std::vector<std::int64_t>& scale = runTimeScale_.emplace(hours_.size());
            std::int64_t before = 0;
            std::optional<int> last;
            for (int at = 0; at < std::ssize(hours_); ++at) {
                if (ReadsRunTime(at)) {
                    if (last && StartedAgainBetween(*last, at))
                        before = scale[static_cast<std::size_t>(*last)] + RunSecondsOf(*last);
                    last = at;
                }
                scale[static_cast<std::size_t>(at)] = before;
            }
        }
        return (*runTimeScale_)[static_cast<std::size_t>(index)] + RunSecondsOf(index);
    }

    /// What the run-time counter read at a record, in seconds: its own reading where that lies on its line;
    /// else that of the nearest record after it whose reading does, less the run time of the steps between,
    /// or of the nearest before it, plus that. None where no record's run-time reading lies on its line.
    std::optional<std::int64_t> RunSecondsAt(int index) const
    {
        if (ReadsRunTime(index))
            return RunSecondsOf(index);
        if (const std::optional<int> after = NearestRunTimeReading(index + 1, 1))
            return std::max<std::int64_t>(
                RunSecondsOf(*after) - SecondsAcross(index, *after, SpanOf(index, *after)), 0);
        if (const std::optional<int> before = NearestRunTimeReading(index - 1, -1))
            return RunSecondsOf(*before) + SecondsAcross(*before, index, SpanOf(*before, index));
        return std::nullopt;
    }

    /// What the record books in its hour, each field judged against the span since the record before it.
    Bookings BookingsOf(int index) const { return BoundsOf(index).Judge(hours_[index]); }

    /// What each field of the record can hold over the span since the record before it.
    FieldBounds BoundsOf(int index) const
    {
        const std::optional<int> before = valid_.TimedNeighbour(index, -1);
        const std::int64_t clock = before ? SpanOf(*before, index).Clock : kSecondsPerHour;
        return FieldBounds::Over(clock, limit_);
    }

    /// From the valid record before it; nothing for the oldest valid one.
    std::optional<HourStep> To(int index) const
    {
        const std::optional<int> before = valid_.Before(index);
        return before ? std::optional(Between(*before, index)) : std::nullopt;
    }

    HourStep Between(int beforeIndex, int afterIndex) const { return Counted(beforeIndex, afterIndex); }

    /// What the run-time counter counted from one record to a later one, whatever their volume counters
    /// read: since it started again from 0 where it did so as power came back, and no more than the clock
    /// allows between them.
    int RunTimeBetween(int beforeIndex, int afterIndex) const
    {
        return static_cast<int>(
            std::min(CountedSeconds(beforeIndex, afterIndex), SpanOf(beforeIndex, afterIndex).Clock));
    }

    /// The run time of the step from one record to a later one, as `Between` takes it, whatever their volume
    /// counters read, so that the hour of a counter fault still tells what it ran: `RunTimeBetween` where
    /// both run-time readings lie on their line; else what the recorder counted across from the nearest
    /// records around whose readings do, shared by the clock's time.
    int RunTimeOfStep(int beforeIndex, int afterIndex) const
    {
        if (ReadsRunTimeAtBoth(beforeIndex, afterIndex))
            return RunTimeBetween(beforeIndex, afterIndex);
        return static_cast<int>(SecondsAcross(beforeIndex, afterIndex, SpanOf(beforeIndex, afterIndex)));
    }

    /// What the run-time counter counted up to the record since an earlier moment, `clock` seconds before
    /// its stamp, at which a record of another kind keeps its reading `runSeconds` (as a day's record keeps
    /// the one at which its day opened): its reading at the record, as `RunSecondsAt` tells it, less that.
    /// None where the counter went back from that reading or ran more than a stamp's minute ahead of the
    /// clock: no line runs through the other record's reading, and so nothing tells a counter started again
    /// as power came back, or a set of it, from a reading off its line at either end.
    std::optional<int> RunTimeSince(std::int64_t runSeconds, std::int64_t clock, int index) const
    {
        const std::optional<std::int64_t> reading = RunSecondsAt(index);
        if (!reading)
            return std::nullopt;
        const std::int64_t counted = *reading - runSeconds;
        if (counted < 0 || counted > clock + kStampSlackSeconds)
            return std::nullopt;
        return static_cast<int>(std::min(counted, clock));
    }

    /// The run time of a record's own hour where no run-time reading before it tells that: the hour less the
    /// time without power that the record books in it (`secondsOff`), where that is a time that the span
    /// since the record before can hold, as `BoundsOf` bounds it; else the whole hour, which the clock
    /// bounds.
    int RunTimeByDowntime(int index, int secondsOff) const
    {
        const std::optional<int> off = BoundsOf(index).Time(secondsOff);
        return off ? std::max(kSecondsPerHour - *off, 0) : kSecondsPerHour;
    }

    /// The record at or before `index` nearest to it whose working counter, or heat counter, read what it
    /// counted; `index` itself where none did.
    int WorkingReadingAtOrBefore(int index) const
    {
        const HourJudge* working = Working();
        if (!working || working->IsReading(index))
            return index;
        return working->Valid().Before(index).value_or(index);
    }

    /// Its working counter's reading, or its heat counter's, is none, and the sound one before it stands for
    /// it.
    bool TakesWorkingFromBefore(int index) const { return WorkingReadingAtOrBefore(index) != index; }

    /// Which records a search by time looks among: every record, or those that are readings for their
    /// counters too.
    enum class Among : std::int8_t { Records, Readings };

    /// The records stamped with the latest time at or before `moment`, in the order of the ring: more than
    /// one where a clock set back wrote that time again. None where no record lies at or before it. The
    /// records are sorted by their times once, when a moment is first asked for.
    std::span<const int> AtOrBefore(DateTime moment, Among among = Among::Records) const
    {
        const ByTime& sorted = SortedBy(among);
        const auto end = std::ranges::upper_bound(sorted.Times, moment);
        if (end == sorted.Times.begin())
            return {};
        const auto begin = std::ranges::lower_bound(sorted.Times.begin(), end, *std::prev(end));
        const std::span<const int> indices(sorted.Indices);
        return indices.subspan(static_cast<std::size_t>(begin - sorted.Times.begin()),
                               static_cast<std::size_t>(end - begin));
    }

private:
    /// Records in the order of their times, and of the ring where they bear one time.
    struct ByTime {
        std::vector<DateTime> Times;
        std::vector<int> Indices;
    };

    const ByTime& SortedBy(Among among) const
    {
        std::optional<ByTime>& sorted = byTime_[static_cast<std::size_t>(among)];
        if (!sorted) {
            std::vector<std::pair<DateTime, int>> timed;
            for (int index = 0; index < std::ssize(hours_); ++index) {
                if (among == Among::Records ? IsRecord(index) : IsReading(index))
                    timed.emplace_back(*valid_.TimeOf(index), index);
            }
            std::ranges::sort(timed);
            sorted.emplace();
            for (const auto& [time, index] : timed) {
                sorted->Times.push_back(time);
                sorted->Indices.push_back(index);
            }
        }
        return *sorted;
    }

    /// The 400 family's heat meters keep a counter of heat beside the counter of mass.
    static constexpr bool kCountsHeat = requires(const Hour& hour) { hour.Heat; };

    /// Which counter a judge of readings judges. The working counter's readings are judged on their own, by
    /// the same rules as the standard counter's, so that a fault of the one costs the other nothing; where
    /// the records keep the conditions, it then vouches for the standard counter.
    enum class Counter : std::int8_t { Standard, Working };

    /// The working counter's judge takes the records' times as the standard counter's judge found them.
    HourJudge(const std::vector<Hour>& hours, FlowLimit limit, Counter counter, const HourJudge* owner)
        : hours_(hours), valid_(owner ? owner->valid_ : ValidHours<Hour>(hours)), limit_(limit),
          counter_(counter), owner_(owner)
    {
        valid_.LeaveOut([this](int index) { return IsNone(index); });
    }

    /// The standard counter's judge, which judges run time for both.
    const HourJudge& Standard() const { return owner_ ? *owner_ : *this; }

    /// The judge of the working counter's readings, where the records keep counters; made once it is asked,
    /// since many walks over the records never ask for a working counter's step.
    const HourJudge* Working() const
    {
        if (!working_ && counter_ == Counter::Standard && limit_.ChecksVolumes)
            working_.reset(new HourJudge(hours_, limit_, Counter::Working, this));
        return working_.get();
    }

    HourStep Counted(int beforeIndex, int afterIndex) const
    {
        const Hour& before = hours_[beforeIndex];
        const Hour& after = hours_[afterIndex];
        const Span span = SpanOf(beforeIndex, afterIndex);
        const bool runTimeRead = ReadsRunTimeAtBoth(beforeIndex, afterIndex);
        HourStep step{.Seconds = RunTimeOfStep(beforeIndex, afterIndex),
                      .Volume = CounterRange::Between(before.V, after.V, limit_.Counters.Standard),
                      .WorkingVolume = CounterRange::Between(before.Vru, after.Vru, limit_.Counters.Working),
                      .Outran = runTimeRead && Outruns(beforeIndex, afterIndex, span)};
        if constexpr (requires { after.Heat; })
            step.Heat = HeatBetween(before.Heat, after.Heat);
        if (counter_ == Counter::Working) {
            // The run time is judged with the standard counter.
            step.Fault = !IsSoundStep(step, beforeIndex, afterIndex);
            step.Outran = false;
            return step;
        }
        const bool fault = limit_.ChecksVolumes && !IsSoundStep(step, beforeIndex, afterIndex);
        // A heat meter's counter of heat has a line of its own, which a set of its counter of mass leaves as
        // it is: the hour still gained its heat.
        const HourJudge* working = !fault || (kCountsHeat && limit_.KeepsHeat) ? Working() : nullptr;
        if (working)
            working->TakeWorkingStep(step, beforeIndex, afterIndex);
        if (fault)
            return HourStep{.Heat = working ? step.Heat : 0,
                            .Fault = true,
                            .WorkingUnknown = working && step.WorkingUnknown};
        return step;
    }

    /// A step of the judged counter is one of its line: no set of it lies between the two records, and it
    /// gained no more than the meter can pass between them. A heat meter's counter of heat gains no more than
    /// half its range.
    bool IsSoundStep(const HourStep& step, int beforeIndex, int afterIndex) const
    {
        if (IsSetBetween(beforeIndex, afterIndex))
            return false;
        if (counter_ == Counter::Standard)
            return step.Volume <= MostGain(beforeIndex, afterIndex);
        if (limit_.KeepsHeat)
            return FlowLimit::IsSoundHeat(step.Heat);
        return step.WorkingVolume <= MostGain(beforeIndex, afterIndex);
    }

    /// Of the judge of the working counter: its part of the step between two records that the standard
    /// counter's judge takes, from the nearest sound reading of the working counter at or before the first,
    /// so that a reading that is none is taken across, to the second where its reading is sound.
    void TakeWorkingStep(HourStep& step, int beforeIndex, int afterIndex) const
    {
        HourStep working{.Fault = true};
        if (IsReading(afterIndex)) {
            if (IsReading(beforeIndex))
                working = {.WorkingVolume = step.WorkingVolume,
                           .Heat = step.Heat,
                           .Fault = !IsSoundStep(step, beforeIndex, afterIndex)};
            else if (const std::optional<int> from = valid_.Before(beforeIndex))
                working = Between(*from, afterIndex);
        }
        step.WorkingUnknown = working.Fault;
        step.WorkingVolume = working.Fault ? 0 : working.WorkingVolume;
        step.Heat = working.Fault ? 0 : working.Heat;
    }

    /// How long the time between two records can have been.
    struct Span {
        std::int64_t Clock = 0;   ///< the most run time
        std::int64_t Longest = 0; ///< of a clock that may have been set back between them
    };

    /// Where the later record's time comes after the earlier one's, the run time cannot outlast the time
    /// between them. A clock set back between them may have given them as little time as none, and then one
    /// more hour is allowed beyond an hour.
    static Span SpanOf(DateTime before, DateTime after)
    {
        constexpr std::int64_t kWrap = std::int64_t{kRunTimeWrapHours} * kSecondsPerHour;
        const std::int64_t seconds = (after - before).count();
        const std::int64_t longest =
            std::min<std::int64_t>(std::max<std::int64_t>(seconds, kSecondsPerHour), kWrap) + kSecondsPerHour;
        return {.Clock = seconds > 0 ? std::min(seconds, kWrap) : longest, .Longest = longest};
    }

    /// Across records between the two that are dated outside the time from one to the other, as those kept
    /// before the clock was set back are, the time is that from each record to the next: the two around them
    /// alone would tell too little. Such a date tells no time of its own, though, no more than a stamp that
    /// was lost or dated years away does: it is taken to the nearer end of that time, so that the record
    /// adds no more than a step across a clock set back. Where the two are in order, the run time is no
    /// longer than the time between them.
    Span SpanOf(int beforeIndex, int afterIndex) const
    {
        if (afterIndex != beforeIndex + 1)
            return FindSpan(beforeIndex, afterIndex);
        // Every line of the record's counters, and the flow that their own records show, ask it of each step
        // between neighbours: it is found once for each, for both counters' judges.
        const HourJudge& judge = Standard();
        Span& span = judge.spanFromBefore_[static_cast<std::size_t>(afterIndex)];
        if (span.Longest < 0)
            span = FindSpan(beforeIndex, afterIndex);
        return span;
    }

    Span FindSpan(int beforeIndex, int afterIndex) const
    {
        constexpr std::int64_t kMost = (std::int64_t{kRunTimeWrapHours} + 1) * kSecondsPerHour;
        Span span;
        const DateTime first = *valid_.TimeOf(beforeIndex);
        if (afterIndex == beforeIndex + 1) {
            // Nothing lies between the two: the time is theirs alone.
            if (const std::optional<DateTime> last = valid_.TimeOf(afterIndex))
                span = SpanOf(first, *last);
            return {.Clock = std::min(span.Clock, kMost), .Longest = std::min(span.Longest, kMost)};
        }
        const DateTime last = valid_.TimeOf(afterIndex).value_or(first);
        DateTime from = first;
        for (int index = beforeIndex + 1; index <= afterIndex; ++index) {
            if (const std::optional<DateTime> time = valid_.TimeOf(index)) {
                const DateTime to =
                    index == afterIndex ? *time : std::clamp(*time, from, std::max(from, last));
                const Span part = SpanOf(from, to);
                span.Clock += part.Clock;
                span.Longest += part.Longest;
                from = to;
            }
        }
        if (from > first)
            span.Clock = std::min<std::int64_t>(span.Clock, (from - first).count());
        return {.Clock = std::min(span.Clock, kMost), .Longest = std::min(span.Longest, kMost)};
    }

    /// The run-time counter's readings of both records lie on its line.
    bool ReadsRunTimeAtBoth(int beforeIndex, int afterIndex) const
    {
        return ReadsRunTime(beforeIndex) && ReadsRunTime(afterIndex);
    }

    /// The reading of the run-time counter at a record, as it stands.
    std::int64_t RunSecondsOf(int index) const
    {
        return hours_[static_cast<std::size_t>(index)].Tnar.TotalSeconds();
    }

    /// The nearest record from `index` on, itself included, in `direction`, whose run-time reading lies on
    /// its line.
    std::optional<int> NearestRunTimeReading(int index, int direction) const
    {
        for (; index >= 0 && index < std::ssize(hours_); index += direction) {
            if (ReadsRunTime(index))
                return index;
        }
        return std::nullopt;
    }

    /// The run time of a step at either end of which the run-time reading is none, while the counters read:
    /// what the recorder counted across, from the nearest records around whose run time reads, shared by the
    /// clock's time. The clock's time where no such record lies on either side.
    std::int64_t SecondsAcross(int beforeIndex, int afterIndex, const Span& span) const
    {
        const std::optional<int> from = NearestRunTimeReading(beforeIndex, -1);
        const std::optional<int> to = NearestRunTimeReading(afterIndex, 1);
        if (!from || !to)
            return span.Clock;
        const std::int64_t across = SpanOf(*from, *to).Clock;
        const std::int64_t counted = std::min(CountedSeconds(*from, *to), across);
        return across > 0 ? std::min(counted * span.Clock / across, span.Clock) : 0;
    }

    /// The run-time counter gained clearly more than the clock allows between the two records.
    bool Outruns(int beforeIndex, int afterIndex, const Span& span) const
    {
        return CountedSeconds(beforeIndex, afterIndex) > span.Clock + kStampSlackSeconds;
    }

    /// What the run-time counter gained from one record to a later one. Where it went back in a set of it,
    /// the recorder started it again as power came back: it counted its reading after since, and nothing
    /// before, while it was off.
    std::int64_t CountedSeconds(int beforeIndex, int afterIndex) const
    {
        if (StartedAgainBetween(beforeIndex, afterIndex))
            return RunSecondsOf(afterIndex);
        return SecondsBetween(hours_[beforeIndex].Tnar, hours_[afterIndex].Tnar);
    }

    /// The run-time counter went back in a set of it between the two records: the recorder started it again
    /// from 0 as power came back.
    bool StartedAgainBetween(int beforeIndex, int afterIndex) const
    {
        return RunSecondsOf(afterIndex) < RunSecondsOf(beforeIndex) &&
               Standard().RunTimeLines().SetBetween(beforeIndex, afterIndex);
    }

    /// The run time that the recorder counted from one record to a later one, where both of its readings lie
    /// on their line and no set of it lies between but one that started it again; else the most that the
    /// clock allows. Nothing that the recorder counts gains while it is off.
    std::int64_t RunSeconds(int beforeIndex, int afterIndex) const
    {
        if (afterIndex != beforeIndex + 1)
            return FindRunSeconds(beforeIndex, afterIndex);
        // The lines of both counters ask it of every step between neighbours: it is found once for each.
        const HourJudge& judge = Standard();
        std::int64_t& seconds = judge.runSecondsFromBefore_[static_cast<std::size_t>(afterIndex)];
        if (seconds < 0)
            seconds = FindRunSeconds(beforeIndex, afterIndex);
        return seconds;
    }

    std::int64_t FindRunSeconds(int beforeIndex, int afterIndex) const
    {
        const std::int64_t clock = SpanOf(beforeIndex, afterIndex).Clock;
        const bool setBetween = Standard().RunTimeLines().SetBetween(beforeIndex, afterIndex);
        if (!ReadsRunTimeAtBoth(beforeIndex, afterIndex) ||
            (setBetween && !StartedAgainBetween(beforeIndex, afterIndex)))
            return clock;
        return std::min(CountedSeconds(beforeIndex, afterIndex), clock);
    }

    /// The most that the judged counter can gain from one record to a later one: what the meter passes at the
    /// top of its ranges in the run time between them and a minute of the stamps.
    double MostGain(int beforeIndex, int afterIndex) const
    {
        // Each line of a counter asks it of every step between neighbours: it is found once for each.
        if (afterIndex != beforeIndex + 1)
            return FindMostGain(beforeIndex, afterIndex);
        double& most = mostFromBefore_[static_cast<std::size_t>(afterIndex)];
        if (std::isnan(most))
            most = FindMostGain(beforeIndex, afterIndex);
        return most;
    }

    double FindMostGain(int beforeIndex, int afterIndex) const
    {
        const std::int64_t seconds = RunSeconds(beforeIndex, afterIndex) + kStampSlackSeconds;
        if (const std::optional<double> most = limit_.MostCounted(counter_ == Counter::Working, seconds))
            return *most;
        const auto half = static_cast<double>(WrapOfTheCounter() / 2);
        if (const std::optional<double> own = OwnFlow())
            return std::min(*own * static_cast<double>(seconds) / kSecondsPerHour, half);
        return half;
    }

    /// Where the block tells no flow, as for a counter of mass, the most that the meter passes is what its
    /// own records show: thrice the flow that all but the twentieth of its hours stay within. None where too
    /// few hours tell it, or the meter passed nothing.
    std::optional<double> OwnFlow() const
    {
        if (!ownFlow_) {
            std::vector<double> flows;
            int before = -1;
            for (int index = 0; index < std::ssize(hours_); ++index) {
                if (!valid_.IsRecord(index))
                    continue;
                if (before >= 0) {
                    const double rise = RiseOf(before, index);
                    const double seconds = static_cast<double>(SpanOf(before, index).Clock);
                    if (rise > 0 && rise < kVolumeCounterWrap / 2.0 && seconds > 0)
                        flows.push_back(rise * kSecondsPerHour / std::max(seconds, double{kSecondsPerHour}));
                }
                before = index;
            }
            constexpr std::size_t kFewest = 24;
            constexpr double kMargin = 3;
            ownFlow_.emplace();
            if (flows.size() >= kFewest) {
                const auto top = flows.begin() + static_cast<std::ptrdiff_t>(flows.size() * 19 / 20);
                std::ranges::nth_element(flows, top);
                if (*top > 0)
                    *ownFlow_ = kMargin * *top;
            }
        }
        return *ownFlow_;
    }

    /// A counter's line, with the count of its sets up to each record.
    struct Lines {
        CounterLine Line;
        std::vector<int> SetsUpTo;

        explicit Lines(CounterLine line) : Line(std::move(line)), SetsUpTo(Line.SetBefore.size())
        {
            int sets = 0;
            for (std::size_t index = 0; index < SetsUpTo.size(); ++index)
                SetsUpTo[index] = sets += Line.SetBefore[index] ? 1 : 0;
        }
        bool On(int index) const { return Line.OnLine[static_cast<std::size_t>(index)]; }
        bool SetBetween(int before, int after) const
        {
            return SetsUpTo[static_cast<std::size_t>(after)] != SetsUpTo[static_cast<std::size_t>(before)];
        }
    };

    /// A set of the judged counter lies after the one record, up to the other.
    bool IsSetBetween(int beforeIndex, int afterIndex) const
    {
        return limit_.ChecksVolumes && VolumeLines().SetBetween(beforeIndex, afterIndex);
    }

    /// A record whose reading lies off its counter's line is no reading for its counters. The standard
    /// counter's judge also judges the run-time counter, on a line of its own, and a run-time reading that is
    /// none costs the record its run time alone. The lines are found once, over every record of the archive,
    /// when a reading is first asked for.
    bool IsNone(int index) const { return limit_.ChecksVolumes && !VolumeLines().On(index); }

    /// Of the standard counter's judge: the run-time counter gains no more than the clock allows.
    const Lines& RunTimeLines() const
    {
        if (!runTimeLines_) {
            runTimeLines_.emplace(CounterLine::Find({
                .Count = static_cast<int>(hours_.size()),
                .IsReading = [this](int index) { return valid_.IsRecord(index); },
                .Rise =
                    [this](int from, int to) {
                        return double(hours_[to].Tnar.TotalSeconds()) - hours_[from].Tnar.TotalSeconds();
                    },
                .Most = [this](int from,
                               int to) { return double(SpanOf(from, to).Clock + kStampSlackSeconds); },
                .Wrap = double(std::int64_t{kRunTimeWrapHours} * kSecondsPerHour),
                .KeepsTime = true,
            }));
        }
        return *runTimeLines_;
    }

    /// The line of the judged volume counter, bounded by the run time that the recorder counted; the two
    /// counters vouch for each other where the records keep the conditions of their hours. The working
    /// counter's own line, which its run time alone bounds, tells which of its steps vouch for the standard
    /// counter's; the standard counter's line then vouches for the working counter's steps.
    const Lines& VolumeLines() const
    {
        if (!volumeLines_) {
            if (!Vouches())
                return OwnLines();
            CounterReadings readings = ReadingsOfTheCounter();
            readings.Vouch = [this](int from, int to) {
                return counter_ == Counter::Standard ? VouchedByWorking(from, to)
                                                     : owner_->VouchedByStandard(from, to);
            };
            volumeLines_.emplace(CounterLine::Find(readings));
        }
        return *volumeLines_;
    }

    /// The line that the run time alone bounds.
    const Lines& OwnLines() const
    {
        if (!ownLines_)
            ownLines_.emplace(CounterLine::Find(ReadingsOfTheCounter()));
        return *ownLines_;
    }

    CounterReadings ReadingsOfTheCounter() const
    {
        return {
            .Count = static_cast<int>(hours_.size()),
            .IsReading = [this](int index) { return valid_.IsRecord(index) && ReadsANumber(index); },
            .Rise = [this](int from, int to) { return RiseOf(from, to); },
            .Most = [this](int from, int to) { return MostGain(from, to); },
            .Wrap = static_cast<double>(WrapOfTheCounter()),
        };
    }

    /// The standard and the working counter vouch for each other where the block tells the flow and the
    /// working counter counts volume.
    bool Vouches() const
    {
        const HourJudge& standard = Standard();
        return standard.limit_.ChecksVolumes && (standard.limit_.KeepsHeat || standard.limit_.KnowsFlow());
    }

    /// A heat counter that reads no number, as one left all ones, holds no reading.
    bool ReadsANumber(int index) const
    {
        if constexpr (kCountsHeat) {
            if (counter_ == Counter::Working && limit_.KeepsHeat)
                return std::isfinite(hours_[static_cast<std::size_t>(index)].Heat);
        }
        return true;
    }

    /// What the judged counter's reading rose by from one record to another, below 0 where it went back. A
    /// heat counter that reads no number rises by no number, which lies off every line.
    double RiseOf(int from, int to) const
    {
        if (counter_ == Counter::Standard)
            return static_cast<double>(hours_[to].V) - static_cast<double>(hours_[from].V);
        if constexpr (kCountsHeat) {
            if (limit_.KeepsHeat) {
                const double rise =
                    static_cast<double>(hours_[to].Heat) - static_cast<double>(hours_[from].Heat);
                return std::isfinite(rise) ? rise : -std::numeric_limits<double>::infinity();
            }
        }
        return static_cast<double>(hours_[to].Vru) - static_cast<double>(hours_[from].Vru);
    }

    /// The standard volume that the working counter's steps give at the conditions of their hours, where its
    /// readings lie on its line and the hours between book no abnormal situation, at the ratio of the sound
    /// steps around; within a hundredth of it, and the whole cubic metres that each counter keeps.
    std::optional<Vouched> VouchedByWorking(int from, int to) const
    {
        const Conversion& conversion = WorkingConversion();
        const std::size_t first = static_cast<std::size_t>(from);
        const std::size_t last = static_cast<std::size_t>(to);
        if (!conversion.Chained[first] || !conversion.Chained[last] ||
            conversion.Breaks[first] != conversion.Breaks[last])
            return std::nullopt;
        const std::optional<double> ratio = conversion.RatioNear(to);
        if (!ratio)
            return std::nullopt;
        const double gain = *ratio * (conversion.Standard[last] - conversion.Standard[first]);
        constexpr double kShare = 0.01;
        return Vouched{.Gain = gain,
                       .Tolerance = kShare * std::abs(gain) + 2 * (1 + *ratio * conversion.Factor[last])};
    }

    /// Of the standard counter's judge: the working volume that the standard counter's steps give at the
    /// conditions of their hours, where its readings lie on its line and the hours between book no abnormal
    /// situation, at the ratio of the sound steps around.
    std::optional<Vouched> VouchedByStandard(int from, int to) const
    {
        const Conversion& conversion = WorkingConversion();
        const StandardChain& chain = StandardConversion();
        const auto first = static_cast<std::size_t>(from);
        const auto last = static_cast<std::size_t>(to);
        if (!chain.Chained[first] || !chain.Chained[last] || chain.Breaks[first] != chain.Breaks[last])
            return std::nullopt;
        const std::optional<double> ratio = conversion.RatioNear(to);
        if (!ratio || !(*ratio > 0) || !(conversion.Factor[last] > 0))
            return std::nullopt;
        const double gain = (chain.Working[last] - chain.Working[first]) / *ratio;
        constexpr double kShare = 0.01;
        return Vouched{.Gain = gain,
                       .Tolerance =
                           kShare * std::abs(gain) + 2 * (1 + 1 / (*ratio * conversion.Factor[last]))};
    }

    /// The part of a chain's sum from `before` to `after` that lies up to `at`, where the chain runs through
    /// all three without a break.
    static std::optional<long double> ShareAlong(const std::vector<bool>& chained,
                                                 const std::vector<int>& breaks,
                                                 const std::vector<double>& sums, int before, int at,
                                                 int after)
    {
        const auto index = [](int record) { return static_cast<std::size_t>(record); };
        for (const int record : {before, at, after}) {
            if (!chained[index(record)] || breaks[index(record)] != breaks[index(before)])
                return std::nullopt;
        }
        const long double whole = sums[index(after)] - sums[index(before)];
        const long double part = sums[index(at)] - sums[index(before)];
        if (!(whole > 0) || part < 0 || part > whole)
            return std::nullopt;
        return part / whole;
    }

    /// The standard counter's steps taken to working conditions along its line, with the chain's breaks.
    struct StandardChain {
        std::vector<bool> Chained;
        std::vector<int> Breaks;
        std::vector<double> Working;
    };

    const StandardChain& StandardConversion() const
    {
        if (standardChain_)
            return *standardChain_;
        const Conversion& conversion = WorkingConversion();
        const Lines& line = VolumeLines();
        StandardChain& chain = standardChain_.emplace();
        const std::size_t count = hours_.size();
        chain.Chained.assign(count, false);
        chain.Breaks.assign(count, 0);
        chain.Working.assign(count, 0);
        int before = -1;
        int breaks = 0;
        for (int index = 0; index < static_cast<int>(count); ++index) {
            const auto at = static_cast<std::size_t>(index);
            chain.Breaks[at] = breaks;
            if (!valid_.IsRecord(index))
                continue;
            if (!line.On(index)) {
                chain.Breaks[at] = ++breaks;
                before = -1;
                continue;
            }
            chain.Chained[at] = true;
            const bool quiet = conversion.Quiet[at] && conversion.Factor[at] > 0;
            if (before < 0 || !quiet || line.SetBetween(before, index)) {
                chain.Breaks[at] = ++breaks;
            } else {
                const auto from = static_cast<std::size_t>(before);
                chain.Working[at] = chain.Working[from] + StandardRise(before, index) / conversion.Factor[at];
            }
            before = index;
        }
        return chain;
    }

    /// What the working counter, or a heat meter's counter of heat, gained from one record to a later one,
    /// across a wrap where it went back.
    double WorkingRise(int from, int to) const
    {
        double rise = static_cast<double>(hours_[static_cast<std::size_t>(to)].Vru) -
                      static_cast<double>(hours_[static_cast<std::size_t>(from)].Vru);
        if constexpr (kCountsHeat) {
            if (limit_.KeepsHeat)
                rise = double{hours_[static_cast<std::size_t>(to)].Heat} -
                       double{hours_[static_cast<std::size_t>(from)].Heat};
        }
        return AcrossWrap(rise, WorkingWrap());
    }

    /// What the standard counter gained from one record to a later one, across a wrap where it went back.
    double StandardRise(int from, int to) const
    {
        return AcrossWrap(static_cast<double>(hours_[static_cast<std::size_t>(to)].V) -
                              static_cast<double>(hours_[static_cast<std::size_t>(from)].V),
                          limit_.Counters.Standard);
    }

    static double AcrossWrap(double rise, long double wrap)
    {
        return rise < 0 ? static_cast<double>(rise + wrap) : rise;
    }

    /// Where the working counter starts again from 0; a heat meter's counter of heat wraps as the volume
    /// counters do.
    long double WorkingWrap() const
    {
        return limit_.KeepsHeat ? kVolumeCounterWrap : limit_.Counters.Working;
    }

    /// Where the judged counter starts again from 0.
    long double WrapOfTheCounter() const
    {
        return counter_ == Counter::Standard ? limit_.Counters.Standard : WorkingWrap();
    }

    /// The working counter's steps taken to standard conditions, record by record along its line: a chain
    /// that breaks where a reading of it is none, it was set, the conditions are not measured, or an
    /// abnormal situation was booked.
    struct Conversion {
        std::vector<bool> Chained;    ///< the working reading lies on the chain
        std::vector<int> Breaks;      ///< the chain's breaks up to each record
        std::vector<double> Standard; ///< the working steps at their conditions, summed along the chain
        std::vector<double> Factor;   ///< pressure over temperature of the record's hour
        std::vector<bool> Quiet;      ///< the hour books no abnormal situation
        std::vector<int> Sound;       ///< records whose step into them gives a ratio
        std::vector<double> Ratios;   ///< of those steps: the standard step over the converted working one

        /// The ratio at a record: the median of the sound steps nearest to it.
        std::optional<double> RatioNear(int index) const
        {
            constexpr std::ptrdiff_t kAround = 12;
            const auto at = std::ranges::lower_bound(Sound, index) - Sound.begin();
            const std::ptrdiff_t begin = std::max<std::ptrdiff_t>(at - kAround, 0);
            const std::ptrdiff_t end = std::min<std::ptrdiff_t>(at + kAround, std::ssize(Ratios));
            if (end - begin < 3)
                return std::nullopt;
            std::vector<double> near(Ratios.begin() + begin, Ratios.begin() + end);
            const auto middle = near.begin() + std::ssize(near) / 2;
            std::ranges::nth_element(near, middle);
            return *middle;
        }
    };

    const Conversion& WorkingConversion() const
    {
        if (conversion_)
            return *conversion_;
        const HourJudge& working = *Working();
        Conversion& chain = conversion_.emplace();
        const std::size_t count = hours_.size();
        chain.Chained.assign(count, false);
        chain.Breaks.assign(count, 0);
        chain.Standard.assign(count, 0);
        chain.Factor.assign(count, 0);
        chain.Quiet.assign(count, false);
        int before = -1;
        int breaks = 0;
        for (int index = 0; index < static_cast<int>(count); ++index) {
            const std::size_t at = static_cast<std::size_t>(index);
            chain.Breaks[at] = breaks;
            if (!valid_.IsRecord(index))
                continue;
            const Hour& hour = hours_[at];
            const bool measured = limit_.Conditions.Kilopascals.Gives(hour.P) &&
                                  limit_.Conditions.Kelvin.Gives(hour.T) && hour.P > 0 && hour.T > 0;
            const Bookings booked = BookingsOf(index);
            const bool quiet =
                booked.Ns1Seconds == 0 && booked.Ns2Seconds == 0 && booked.FlagA == 0 && booked.FlagB == 0;
            chain.Quiet[at] = quiet;
            // A heat meter's heat is its mass at the gas's heat of combustion, whatever the conditions.
            chain.Factor[at] = limit_.KeepsHeat ? 1 : measured ? double{hour.P} / hour.T : 0;
            // The working counter's own line cannot tell a set of it from a reading off it whose step back is
            // one that it can make: the reading after a step that it takes for a set vouches for nothing.
            if (!working.OwnLines().On(index) || working.OwnLines().Line.SetBefore[at]) {
                chain.Breaks[at] = ++breaks;
                before = -1;
                continue;
            }
            chain.Chained[at] = true;
            if (before < 0 || !(chain.Factor[at] > 0) || !quiet) {
                chain.Breaks[at] = ++breaks;
            } else {
                const std::size_t from = static_cast<std::size_t>(before);
                chain.Standard[at] = chain.Standard[from] + chain.Factor[at] * WorkingRise(before, index);
                const double gained = StandardRise(before, index);
                const double converted = chain.Standard[at] - chain.Standard[from];
                if (converted > 0 && gained <= MostGain(before, index)) {
                    chain.Sound.push_back(index);
                    chain.Ratios.push_back(gained / converted);
                }
            }
            before = index;
        }
        return chain;
    }

    const std::vector<Hour>& hours_;
    ValidHours<Hour> valid_;
    FlowLimit limit_;
    Counter counter_;
    const HourJudge*
        owner_; ///< of the working counter's judge: the standard counter's, which judges run time
    mutable std::unique_ptr<HourJudge> working_;
    mutable std::optional<Lines> runTimeLines_; ///< of the standard counter's judge
    mutable std::optional<Lines> volumeLines_;
    mutable std::optional<Lines> ownLines_;
    mutable std::optional<StandardChain> standardChain_; ///< of the standard counter's judge
    mutable std::optional<Conversion> conversion_;
    mutable std::optional<std::optional<double>> ownFlow_; ///< found once it is first asked for
    /// What the recorder had counted before each record's run-time reading, across the sets that started its
    /// counter again as power came back; found once it is first asked for.
    mutable std::optional<std::vector<std::int64_t>> runTimeScale_;
    /// Of the standard counter's judge: `SpanOf` from the record before each, unknown until it is first asked
    /// for.
    mutable std::vector<Span> spanFromBefore_ =
        std::vector<Span>(owner_ ? 0 : hours_.size(), Span{.Longest = -1});
    /// Of the standard counter's judge: `RunSeconds` from the record before each, below 0 until it is first
    /// asked for.
    mutable std::vector<std::int64_t> runSecondsFromBefore_ =
        std::vector<std::int64_t>(owner_ ? 0 : hours_.size(), -1);
    /// `MostGain` from the record before each, NaN until it is first asked for.
    mutable std::vector<double> mostFromBefore_ =
        std::vector<double>(hours_.size(), std::numeric_limits<double>::quiet_NaN());
    mutable std::array<std::optional<ByTime>, 2> byTime_; ///< by `Among`
    std::vector<MomentReading> moments_;                  ///< by their moments
};

/// A record's counters are real when each lies within its range.
template <typename Record>
bool HasRealCounters(const Record& record, const CounterRange& range)
{
    bool working = CounterRange::Holds(record.Vru, range.Working);
    if constexpr (requires { record.Heat; }) {
        if (range.KeepsHeat)
            working = CounterRange::Holds(record.Heat, kVolumeCounterWrap);
    }
    return CounterRange::Holds(record.V, range.Standard) && working;
}

} // namespace tamiq
