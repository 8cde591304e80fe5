#include "sim/meter/books.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tamiq::sim {

namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kWorkingWrap = 10'000'000;
constexpr std::uint16_t kFlowField = 0x0003;
constexpr std::uint16_t kSensorField = 0x000C;

bool IsNs1(std::uint16_t flags)
{
    return (flags & (kNoData | kBadSignal)) != 0 || (flags & kSensorField) == kSensorFailure ||
           (flags & kFlowField) == kFlowField;
}

bool IsNs2(std::uint16_t flags)
{
    return (flags & (kTemperatureOutOfRange | kPressureOutOfRange)) != 0 ||
           (flags & kFlowField) == kFlowBelowMin;
}

std::int64_t WholeVolume(double flowSeconds)
{
    return static_cast<std::int64_t>(std::floor(flowSeconds / 3600));
}

/// A transducer's integrals over the seconds since the start.
struct Sums {
    double Flow = 0;
    double WorkingFlow = 0;
    double Ns2Flow = 0;
    double Pressure = 0;
    double Celsius = 0;
    int Ns1 = 0;
    int Ns2 = 0;
    int NoFlow = 0;
    // The times billed at the contract flow, each second at the flow in force then: m³/h times seconds.
    std::int64_t OffBilled = 0;
    std::int64_t Ns1Billed = 0;

    void Add(const Conditions& now, std::uint32_t contract, std::uint16_t flags, int seconds)
    {
        Pressure += double{now.Pressure} * seconds;
        Celsius += double{now.Celsius} * seconds;
        if (IsNs1(flags)) {
            Ns1 += seconds;
            Ns1Billed += std::int64_t{contract} * seconds;
        } else if ((flags & kSensorField) == kNoFlow || now.Flow == 0) {
            NoFlow += seconds;
        } else if (IsNs2(flags)) {
            Ns2 += seconds;
            Ns2Flow += now.Flow * seconds;
        } else {
            Flow += now.Flow * seconds;
            WorkingFlow += now.WorkingFlow * seconds;
        }
    }
};

/// An hour or a day that is being gathered: how things stood at its start, and the flags seen since.
struct OpenPeriod {
    Moment Start;
    Time Opened; ///< by the hours that pass, whatever the clock shows
    std::array<Sums, kMaxTransducers> Before;
    Period Gathered;
};

class Bookkeeper {
public:
    explicit Bookkeeper(const Meter& meter) : meter_(meter), channels_(ChannelCount(meter)), now_(meter.Start)
    {
        books_.ReportHour = meter.ReportHour;
        for (int i = 0; i < channels_; ++i)
            books_.PP.push_back({meter.Transducers[i].Contract, meter.Transducers[i].Gas});
        BeginHour();
        day_ = Open();
    }

    Books Keep() &&
    {
        if (FamilyOf(meter_.Firmware) == Family::F400)
            NoteEvent(Flags());
        for (const auto& [when, happen] : Timeline()) {
            if (when > meter_.End)
                break;
            PassTo(when);
            happen();
        }
        PassTo(meter_.End);
        books_.Unfinished = Close(hour_);
        books_.Now = Flags();
        return std::move(books_);
    }

private:
    using Happening = std::pair<Time, std::function<void()>>;

    std::vector<Happening> Timeline()
    {
        std::vector<Happening> timeline;
        for (const Episode& episode : meter_.Episodes) {
            timeline.emplace_back(episode.From, [&] { Toggle(episode); });
            timeline.emplace_back(episode.To, [&] { Toggle(episode); });
        }
        for (const ReportHourChange& change : meter_.ReportHourChanges)
            timeline.emplace_back(change.When, [&] { SetReportHour(change.To); });
        for (const CounterSet& set : meter_.RunTimeSets)
            timeline.emplace_back(set.When, [&] { runTimeSet_ += std::chrono::seconds(set.By); });
        for (const Time when : meter_.HoursWrittenBetween)
            timeline.emplace_back(when, [&] { WriteHour(); });
        for (const CounterSet& set : meter_.ClockSets)
            timeline.emplace_back(set.When, [&] { SetClock(std::chrono::seconds(set.By)); });
        for (int i = 0; i < channels_; ++i) {
            for (const CounterSet& set : meter_.Transducers[i].CounterSets)
                timeline.emplace_back(set.When, [&, i] { counterSets_[i] += set.By; });
            for (const CounterSet& set : meter_.Transducers[i].WorkingCounterSets)
                timeline.emplace_back(set.When, [&, i] { workingSets_[i] += set.By; });
        }
        for (int i = 0; i < channels_; ++i) {
            for (const ContractChange& change : meter_.Transducers[i].ContractChanges)
                timeline.emplace_back(change.When, [&, i] { SetContract(i, change.To, books_.ReportHour); });
            for (const GasChange& change : meter_.Transducers[i].GasChanges)
                timeline.emplace_back(change.When, [&, i] { SetGas(i, change.To); });
        }
        std::ranges::stable_sort(timeline, {}, &Happening::first);
        return timeline;
    }

    void Toggle(const Episode& episode)
    {
        if (std::erase(running_, &episode) == 0)
            running_.push_back(&episode);
        NoteEvent(Flags());
    }

    void SetClock(std::chrono::seconds by)
    {
        shownUpTo_ = std::max(shownUpTo_, Clock());
        clockSet_ += by;
    }

    /// What the recorder's clock shows.
    Time Clock() const { return now_ + clockSet_; }

    /// The clock shows a time that it had shown before it was set back.
    bool ShowsAgain() const { return Clock() <= shownUpTo_; }

    /// The clock shows a time again while the recorder takes no day for closed that it had closed before.
    bool HoldsDayOpen() const { return ShowsAgain() && !meter_.ClosesDaysShownAgain; }

    void SetReportHour(int hour)
    {
        const int before = std::exchange(books_.ReportHour, hour);
        for (int i = 0; i < channels_; ++i)
            SetContract(i, books_.PP[i].Contract, before);
    }

    void SetContract(int index, const Contract& contract, int reportHourBefore)
    {
        TransducerBooks& books = books_.PP[index];
        books.ContractChanges.push_back(
            {Now(), books.Contract, contract, reportHourBefore, books_.ReportHour});
        books.Contract = contract;
        Blink(index, kConstantsWritten);
    }

    void SetGas(int index, const Gas& gas)
    {
        TransducerBooks& books = books_.PP[index];
        books.Gas = gas;
        books.GasChanges.push_back({Now(), gas});
        const bool splits = (meter_.Firmware == 970 && meter_.Build >= 35) ||
                            (meter_.Firmware == 985 && meter_.Build >= 28) ||
                            Within(meter_.Firmware, 986, 999);
        if (splits && (gas.Medium == 4 || gas.Medium == 21 || gas.Medium == 22))
            books.GasChanges.push_back({Now(), gas, true});
        Blink(index, FamilyOf(meter_.Firmware) == Family::F400 ? kConstantsWritten : kGasWritten);
    }

    void Blink(int index, std::uint16_t flag)
    {
        EventEntry raised = Flags();
        raised.FlagB[index] |= flag;
        NoteEvent(raised);
        NoteEvent(Flags());
        NoteFlags(raised);
    }

    void NoteEvent(const EventEntry& event) { books_.Events.push_back(event); }

    void NoteFlags(const EventEntry& flags)
    {
        for (Period* period : {&hour_.Gathered, &day_.Gathered}) {
            period->FlagA |= flags.FlagA;
            for (int i = 0; i < channels_; ++i)
                period->PP[i].FlagB |= flags.FlagB[i];
        }
    }

    EventEntry Flags() const
    {
        EventEntry flags{Now()};
        for (const Episode* episode : running_) {
            flags.FlagA |= episode->FlagA;
            flags.FlagB.at(episode->Transducer - 1) |= episode->FlagB;
        }
        return flags;
    }

    Time ReportingDate(Time time) const
    {
        return MidnightOf(time - std::chrono::hours(books_.ReportHour % 24));
    }

    Moment Now() const
    {
        return {Clock(), meter_.StartRunTime + powered_ + runTimeSet_, powered_, ReportingDate(Clock())};
    }

    void PassTo(Time target)
    {
        while (now_ < target) {
            const Time hourEnd = std::chrono::floor<std::chrono::hours>(now_) + 1h;
            Measure(std::min(target, hourEnd) - now_);
            if (now_ == hourEnd)
                EndHour();
        }
    }

    void Measure(std::chrono::seconds length)
    {
        const EventEntry flags = Flags();
        NoteFlags(flags);
        now_ += length;
        const int seconds = static_cast<int>(length.count());
        if (flags.FlagA & kPowerOff) {
            for (int i = 0; i < channels_; ++i)
                sums_[i].OffBilled += std::int64_t{books_.PP[i].Contract.Flow} * seconds;
            return;
        }
        powered_ += length;
        for (int i = 0; i < channels_; ++i)
            sums_[i].Add(books_.PP[i].Now, books_.PP[i].Contract.Flow, flags.FlagB[i], seconds);
    }

    void BeginHour()
    {
        hour_ = Open();
        for (int i = 0; i < channels_; ++i) {
            const Transducer& transducer = meter_.Transducers[i];
            books_.PP[i].Now = transducer.Varying
                                   ? transducer.Varying(std::chrono::floor<std::chrono::hours>(now_))
                                   : transducer.Steady;
        }
    }

    /// A record of the hour so far, after which the hour goes on.
    void WriteHour()
    {
        FileHour();
        BeginHour();
    }

    void EndHour()
    {
        FileHour();
        if (ReportingDate(Clock()) != ReportingDate(Clock() - 1s) && !HoldsDayOpen()) {
            File(day_, books_.Days, false);
            day_ = Open();
        }
        BeginHour();
    }

    void FileHour()
    {
        const std::size_t filed = books_.Hours.size();
        File(hour_, books_.Hours, meter_.WritesHoursWithoutPower);
        if (books_.Hours.size() == filed)
            return;
        Moment& closed = books_.Hours.back().End;
        if (const auto faulty = meter_.FaultyRunTimes.find(closed.When);
            faulty != meter_.FaultyRunTimes.end())
            closed.RunTime = faulty->second;
    }

    void File(const OpenPeriod& open, std::vector<Period>& archive, bool evenWithoutPower) const
    {
        if (evenWithoutPower || Now().Powered > open.Start.Powered)
            archive.push_back(Close(open));
    }

    OpenPeriod Open() const
    {
        OpenPeriod open{Now(), now_, sums_};
        Period& period = open.Gathered;
        period.OpeningHour = books_.ReportHour % 24;
        period.Hours.First = static_cast<int>(books_.Hours.size());
        period.Events.First = static_cast<int>(books_.Events.size());
        for (int i = 0; i < static_cast<int>(books_.PP.size()); ++i) {
            period.PP[i].ContractChanges.First = static_cast<int>(books_.PP[i].ContractChanges.size());
            period.PP[i].GasChanges.First = static_cast<int>(books_.PP[i].GasChanges.size());
        }
        return open;
    }

    Period Close(const OpenPeriod& open) const
    {
        Period period = open.Gathered;
        period.End = Now();
        period.End.ReportingDate = HoldsDayOpen() ? day_.Start.ReportingDate : ReportingDate(Clock() - 1s);
        period.OnSeconds = static_cast<int>((period.End.Powered - open.Start.Powered).count());
        period.OffSeconds = static_cast<int>((now_ - open.Opened).count()) - period.OnSeconds;
        period.Hours.Count = static_cast<int>(books_.Hours.size()) - period.Hours.First;
        period.Events.Count = static_cast<int>(books_.Events.size()) - period.Events.First;
        for (int i = 0; i < channels_; ++i)
            CloseFigures(i, open.Before[i], period);
        return period;
    }

    void CloseFigures(int index, const Sums& before, Period& period) const
    {
        const Transducer& transducer = meter_.Transducers[index];
        const TransducerBooks& books = books_.PP[index];
        const Sums& sums = sums_[index];
        Figures& figures = period.PP[index];

        const std::int64_t wrap = transducer.VolumeWrap;
        figures.Counter =
            ((transducer.StartVolume + counterSets_[index] + WholeVolume(sums.Flow)) % wrap + wrap) % wrap;
        if (const auto faulty = transducer.FaultyCounters.find(period.End.When);
            faulty != transducer.FaultyCounters.end())
            figures.Counter = faulty->second;
        figures.HeatCounter =
            std::fmod(static_cast<double>(transducer.StartWorkingVolume + workingSets_[index]) +
                          sums.WorkingFlow / 3600,
                      kWorkingWrap);
        figures.WorkingCounter =
            (transducer.StartWorkingVolume + workingSets_[index] + WholeVolume(sums.WorkingFlow)) %
            kWorkingWrap;
        if (const auto faulty = transducer.FaultyWorkingCounters.find(period.End.When);
            faulty != transducer.FaultyWorkingCounters.end()) {
            figures.WorkingCounter = faulty->second;
            figures.HeatCounter = faulty->second;
        }
        figures.Volume = WholeVolume(sums.Flow) - WholeVolume(before.Flow);
        figures.WorkingVolume = WholeVolume(sums.WorkingFlow) - WholeVolume(before.WorkingFlow);
        figures.Ns2Volume = WholeVolume(sums.Ns2Flow) - WholeVolume(before.Ns2Flow);
        if (const auto faulty = transducer.FaultyNs2Volumes.find(period.End.When);
            faulty != transducer.FaultyNs2Volumes.end())
            figures.Ns2Volume = faulty->second;
        figures.Pressure = (sums.Pressure - before.Pressure) / std::max(period.OnSeconds, 1);
        figures.Celsius = (sums.Celsius - before.Celsius) / std::max(period.OnSeconds, 1);
        if (const auto faulty = transducer.FaultyMeans.find(period.End.When);
            faulty != transducer.FaultyMeans.end()) {
            figures.Pressure = faulty->second.Pressure;
            figures.Celsius = faulty->second.Celsius;
        }
        figures.Ns1Seconds = sums.Ns1 - before.Ns1;
        figures.Ns2Seconds = sums.Ns2 - before.Ns2;
        figures.NoFlowSeconds = sums.NoFlow - before.NoFlow;
        figures.NoFlowCounter = sums.NoFlow;
        // Whole minutes, at the mean flow of their seconds.
        const auto billed = [](int seconds, std::int64_t flowSeconds) {
            return seconds == 0 ? 0 : MinutesOf(seconds) * static_cast<double>(flowSeconds) / seconds;
        };
        figures.ContractVolume = static_cast<std::int64_t>(
            std::floor((billed(period.OffSeconds, sums.OffBilled - before.OffBilled) +
                        billed(figures.Ns1Seconds, sums.Ns1Billed - before.Ns1Billed)) /
                           60 +
                       0.5));
        figures.ContractChanges.Count =
            static_cast<int>(books.ContractChanges.size()) - figures.ContractChanges.First;
        figures.GasChanges.Count = static_cast<int>(books.GasChanges.size()) - figures.GasChanges.First;
    }

    const Meter& meter_;
    int channels_;
    Time now_;
    std::chrono::seconds powered_{};
    std::chrono::seconds runTimeSet_{};
    std::chrono::seconds clockSet_{};
    Time shownUpTo_ = Time::min();
    std::array<std::int64_t, kMaxTransducers> counterSets_{};
    std::array<std::int64_t, kMaxTransducers> workingSets_{};
    std::vector<const Episode*> running_;
    std::array<Sums, kMaxTransducers> sums_;
    OpenPeriod hour_;
    OpenPeriod day_;
    Books books_;
};

} // namespace

Books KeepBooks(const Meter& meter)
{
    return Bookkeeper(meter).Keep();
}

} // namespace tamiq::sim
