#include "report/data/report_run.h"
#include "report/held_by_the_steps.h"

#include "sim/meter/books.h"
#include "sim/varied_flow.h"

#include <QRegularExpression>

#include <set>

// What every builder of report data keeps, over every builder and a set of small spoiled meters:
// 1. the rows of a set add up to its totals;
// 2. a head's readings give its bill;
// 3. the daily and the hourly report of one period bill the same;
// 4. pages and requests of one recorder bill the same;
// 5. damage that destroyed no reading leaves the totals of the intact image, and damage that destroyed a
//    field costs that field in its hour, and no more;
// and a channel's members bill as the transducers of the same readings do.
// Each expectation comes from the intact meter through the same builder, and from hand figures of the
// simulated meter's own history: what it passed while the recorder was off, or in the hour of a set.
namespace tamiq {
namespace {

using namespace std::chrono_literals;
using namespace test;

constexpr int kSum = 5; ///< channel 5 sums transducers 1 and 2

/// A builder: a family's recorder, one of its channels, the road by which its records come, and the hour
/// at which its days are cut. Each case builds both the daily and the hourly report.
struct Builder {
    std::string Name;
    int Firmware;
    int Channel;
    ConnectionCode Road;
    std::optional<int> UserHour;
};

std::vector<Builder> Builders()
{
    struct Member {
        const char* Name;
        int Firmware;
        int Channel;
        bool Requests; ///< also over RTU
    };
    // The simulated heat meter answers no requests by date.
    const Member members[] = {{"400", 470, 1, true},
                              {"800", 860, 1, true},
                              {"800 channel 5", 860, kSum, true},
                              {"900", 987, 1, true},
                              {"heat meter", 655, 1, false}};
    std::vector<Builder> builders;
    for (const Member& member : members) {
        for (const std::optional<int> hour :
             {std::optional<int>(), std::optional(0), std::optional(10), std::optional(23)}) {
            const std::string at = hour ? " at hour " + std::to_string(*hour) : " at its own hour";
            builders.push_back(
                {member.Name + at, member.Firmware, member.Channel, ConnectionCode::RecorderDump, hour});
            if (member.Requests)
                builders.push_back({member.Name + std::string(" over RTU") + at, member.Firmware,
                                    member.Channel, ConnectionCode::Rtu, hour});
        }
    }
    return builders;
}

/// How a fixture's meter passes gas.
enum class Gas : std::uint8_t {
    /// The varied flow of `sim::VariedFlow`: about 950 m³/h at working conditions and 4,500 at standard ones,
    /// swinging from hour to hour, in a block of 9,500 m³/h. Transducer 2 passes twice as much.
    Varied,
    /// The same, on a small transducer: 240 m³/h in a block of 2,400.
    Small,
    /// 100 m³/h at standard conditions and 50 at working ones (and 200 and 100 on transducer 2), or 100 kg/h
    /// and 50 Gcal/h of a heat meter, every hour alike: kept for the clocks set, whose hand figures count
    /// the hours that a clock shows again or skips, which are any hours of the day at the flat flow.
    Flat,
};

/// Of a fixture's meter, by what happened to it.
struct History {
    const sim::Meter& Meter;

    /// The spans of [from, to) in which the recorder was powered.
    std::vector<std::pair<sim::Time, sim::Time>> Powered(sim::Time from, sim::Time to) const
    {
        std::vector<std::pair<sim::Time, sim::Time>> spans{{from, to}};
        for (const sim::Episode& episode : Meter.Episodes) {
            if ((episode.FlagA & sim::kPowerOff) == 0)
                continue;
            std::vector<std::pair<sim::Time, sim::Time>> left;
            for (const auto& [first, last] : spans) {
                if (episode.From > first)
                    left.emplace_back(first, std::min(last, episode.From));
                if (episode.To < last)
                    left.emplace_back(std::max(first, episode.To), last);
            }
            std::erase_if(left, [](const auto& span) { return span.first >= span.second; });
            spans = std::move(left);
        }
        return spans;
    }

    double Passed(int transducer, sim::Time from, sim::Time to) const
    {
        double sum = 0;
        for (const auto& [first, last] : Powered(from, to))
            sum += sim::FlowBetween(Meter, transducer, first, last);
        return sum;
    }

    double PassedWorking(int transducer, sim::Time from, sim::Time to) const
    {
        double sum = 0;
        for (const auto& [first, last] : Powered(from, to))
            sum += sim::WorkingFlowBetween(Meter, transducer, first, last);
        return sum;
    }

    double Off(sim::Time from, sim::Time to) const
    {
        double on = 0;
        for (const auto& [first, last] : Powered(from, to))
            on += std::chrono::duration<double>(last - first).count();
        return std::chrono::duration<double>(to - from).count() - on;
    }

    /// What transducer 1's standard counter shows by a time, as the recorder counts it.
    std::uint32_t CountedBy(sim::Time time) const
    {
        const sim::Transducer& pp = Meter.PP(1);
        std::int64_t sets = 0;
        for (const sim::CounterSet& set : pp.CounterSets)
            sets += set.When < time ? set.By : 0;
        const std::int64_t wrap = pp.VolumeWrap;
        const auto counted = static_cast<std::int64_t>(std::floor(Passed(1, Meter.Start, time)));
        return static_cast<std::uint32_t>(((pp.StartVolume + sets + counted) % wrap + wrap) % wrap);
    }
};

/// Transducer 1's readings of `count` hours from `first` on are `by` off what it counted.
void MisreadFrom(sim::Meter& meter, sim::Time first, int count, std::int64_t by)
{
    for (int i = 0; i < count; ++i) {
        const sim::Time closed = first + std::chrono::hours(i);
        meter.PP(1).FaultyCounters[closed] =
            static_cast<std::uint32_t>(History{meter}.CountedBy(closed) + by);
    }
}

/// A spoiled meter: the intact one and what it met, over a few days about the damage.
struct Fixture {
    const char* Name;
    sim::Time First; ///< the meter's first day, which begins at 10:00
    int Days = 5;
    sim::Time From; ///< the reports' period, in days
    sim::Time To;
    /// Does the damage to a meter whose days are cut at `hour`. What transducer 1's counter was set by, its
    /// hours without power and its readings are the hand figures' own: see `Expected`.
    std::function<void(sim::Meter&, int hour)> Damage;
    enum Gas Gas = Gas::Varied;
    /// What the intact meter met as well, as part of its history.
    std::function<void(sim::Meter&)> Shape = [](sim::Meter&) {};
    /// Of a flat meter: hours of flow that the period of the damaged meter's clock holds beyond the intact
    /// one's, but for those of `HoursShownBeforeThePeriod`.
    double ExtraHours = 0;
    /// Of a flat meter: hours of the period that its clock skipped, which bill the contract flow.
    double SkippedHours = 0;
    /// Of the hours that the clock shows twice, those whose records bear times before the period where days
    /// are cut at `hour`: they lie among the period's records but belong to the day before it, so that they
    /// bill nothing in the period and only its heads' readings show them, as a step between two sets.
    std::function<int(int hour)> HoursShownBeforeThePeriod = [](int) { return 0; };
    /// Transducer 1's counter was set by less than a reading's step may be off its working counter's at
    /// the hour's conditions: as far as any program can tell, it counted that.
    bool SetWithinWhatPassed = false;
};

/// A meter of the builder's family over `days` days from `first` at 10:00; transducer 1 has counted 100,000
/// by then.
sim::Meter MeterOf(const Builder& builder, const Fixture& fixture)
{
    sim::Meter meter(builder.Firmware, builder.Channel == kSum ? 2 : 1);
    if (builder.Channel == kSum)
        meter.Formulas = {0x0A};
    meter.Start = fixture.First + 10h;
    meter.End = meter.Start + std::chrono::days(fixture.Days);
    meter.PP(1).StartVolume = 100'000;
    if (fixture.Gas != Gas::Flat)
        sim::Vary(meter, {.MeanWorkingFlow = fixture.Gas == Gas::Small ? 240.0 : 950.0});
    fixture.Shape(meter);
    return meter;
}

constexpr sim::Time kDay = March(12);

/// The outage of 48 hours, 12.03 14:00 to 14.03 14:00, of the sets after a long outage.
void LongOutage(sim::Meter& meter, std::chrono::hours length = 48h)
{
    meter.Outage(kDay + 14h, kDay + 14h + length);
}

/// Transducer 1's counter replaced by a new one that shows 500, half an hour after the recorder came back.
void Replace(sim::Meter& meter, sim::Time at)
{
    meter.PP(1).CounterSets = {{at, 500 - static_cast<std::int64_t>(History{meter}.CountedBy(at))}};
}

/// Hand figures: the day of 12.03 10:00 to 13.03 10:00 that the recorder closed at its hour.
std::int64_t DayVolume(const sim::Meter& meter)
{
    return std::llround(History{meter}.Passed(1, kDay + 10h, kDay + 34h));
}

/// Runs of readings 20,000 m³ low that come back, of a length, from several hours of the day on.
Fixture LowRun(const char* name, int count, std::chrono::hours from)
{
    return {
        .Name = name,
        .First = March(10),
        .From = March(11),
        .To = March(13),
        .Damage = [count, from](sim::Meter& meter, int) { MisreadFrom(meter, kDay + from, count, -20'000); }};
}

const Fixture kFixtures[] = {
    {.Name = "intact",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage = [](sim::Meter&, int) {}},
    {.Name = "intact, flat",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage = [](sim::Meter&, int) {},
     .Gas = Gas::Flat},
    {.Name = "the recorder's first day",
     .First = March(11),
     .Days = 4,
     .From = March(11),
     .To = March(13),
     .Damage = [](sim::Meter&, int) {}},
    LowRun("nine readings 20,000 m³ low", 9, 14h),
    LowRun("nine readings 20,000 m³ low from 03:00", 9, 3h),
    LowRun("nine readings 20,000 m³ low from 09:00", 9, 9h),
    LowRun("nine readings 20,000 m³ low from 20:00", 9, 20h),
    LowRun("twelve readings 20,000 m³ low", 12, 14h),
    LowRun("twelve readings 20,000 m³ low from 05:00", 12, 5h),
    LowRun("twelve readings 20,000 m³ low from 22:00", 12, 22h),
    LowRun("thirty readings 20,000 m³ low", 30, 14h),
    {.Name = "readings 400,000 m³ high, then 300,000 m³ low",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             MisreadFrom(meter, kDay + 14h, 1, 400'000);
             MisreadFrom(meter, kDay + 15h, 1, -300'000);
         }},
    {.Name = "readings 25,000 m³ high, then 9,000 m³ low",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             MisreadFrom(meter, kDay + 14h, 1, 25'000);
             MisreadFrom(meter, kDay + 15h, 1, -9'000);
         }},
    {.Name = "one reading 5,000 m³ high",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage = [](sim::Meter& meter, int) { MisreadFrom(meter, kDay + 6h, 1, 5'000); }},
    {.Name = "one reading 12,000 m³ high",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage = [](sim::Meter& meter, int) { MisreadFrom(meter, kDay + 6h, 1, 12'000); }},
    {.Name = "one reading 60,000 m³ high",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage = [](sim::Meter& meter, int) { MisreadFrom(meter, kDay + 6h, 1, 60'000); }},
    {.Name = "one reading 1,500 m³ low",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage = [](sim::Meter& meter, int) { MisreadFrom(meter, kDay + 6h, 1, -1'500); }},
    // On a transducer of 2,400 m³/h, readings off by more than it passes in an hour that come back.
    {.Name = "one reading 3,000 m³ high on a small transducer",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage = [](sim::Meter& meter, int) { MisreadFrom(meter, kDay + 6h, 1, 3'000); },
     .Gas = Gas::Small},
    {.Name = "one reading 20,000 m³ high on a small transducer",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage = [](sim::Meter& meter, int) { MisreadFrom(meter, kDay + 6h, 1, 20'000); },
     .Gas = Gas::Small},
    {.Name = "two readings 8,000 m³ high on a small transducer",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage = [](sim::Meter& meter, int) { MisreadFrom(meter, kDay + 6h, 2, 8'000); },
     .Gas = Gas::Small},
    {.Name = "four readings 20,000 m³ low across the period's start",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage = [](sim::Meter& meter, int hour) { MisreadFrom(meter, March(11, hour) - 2h, 4, -20'000); }},
    {.Name = "four readings 20,000 m³ low across the period's end",
     .First = March(10),
     .From = March(11),
     .To = March(12),
     .Damage = [](sim::Meter& meter, int hour) { MisreadFrom(meter, March(13, hour) - 2h, 4, -20'000); }},
    {.Name = "twelve readings 20,000 m³ low across the period's start",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage = [](sim::Meter& meter, int hour) { MisreadFrom(meter, March(11, hour) - 6h, 12, -20'000); }},
    {.Name = "counter wrapped and set back 20,000 m³ an hour later",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             // It passes its range of 10,000,000 m³ in the middle of the hour that closes at 20:00.
             const History history{meter};
             meter.PP(1).StartVolume = static_cast<std::uint32_t>(
                 std::llround(10'000'000 - history.Passed(1, meter.Start, kDay + 19h) -
                              history.Passed(1, kDay + 19h, kDay + 20h) / 2));
             meter.PP(1).CounterSets = {{kDay + 20h + 30min, -20'000}};
         }},
    {.Name = "counter set back 20,000 m³ for good",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             meter.PP(1).CounterSets = {{kDay + 14h + 30min, -20'000}};
         }},
    {.Name = "counter set back 20,000 m³ twice, 3 h apart",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             meter.PP(1).CounterSets = {{kDay + 14h + 30min, -20'000}, {kDay + 17h + 30min, -20'000}};
         }},
    {.Name = "counter set back 20,000 m³, then three readings lower still",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             meter.PP(1).CounterSets = {{kDay + 14h + 30min, -20'000}};
             MisreadFrom(meter, kDay + 16h, 3, -15'000);
         }},
    {.Name = "both counters set back together",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             meter.PP(1).CounterSets = {{kDay + 14h + 30min, -20'000}};
             // A heat meter's heat counter holds some 100 Gcal by then, and goes no lower than 0.
             meter.PP(1).WorkingCounterSets = {{kDay + 14h + 30min, meter.Firmware == 655 ? -20 : -5'000}};
         }},
    {.Name = "counter set back 20,000 m³ for good after 48 h off",
     .First = March(10),
     .Days = 7,
     .From = March(11),
     .To = March(15),
     .Damage =
         [](sim::Meter& meter, int) {
             LongOutage(meter);
             meter.PP(1).CounterSets = {{kDay + 62h + 30min, -20'000}};
         }},
    {.Name = "counter 1 m³ back after 48 h off",
     .First = March(10),
     .Days = 7,
     .From = March(11),
     .To = March(15),
     .Damage =
         [](sim::Meter& meter, int) {
             LongOutage(meter);
             meter.PP(1).CounterSets = {{kDay + 62h, -1}};
         },
     .SetWithinWhatPassed = true},
    {.Name = "one reading 20,000 m³ low after 48 h off",
     .First = March(10),
     .Days = 7,
     .From = March(11),
     .To = March(15),
     .Damage =
         [](sim::Meter& meter, int) {
             LongOutage(meter);
             MisreadFrom(meter, kDay + 63h, 1, -20'000);
         }},
    {.Name = "counter replaced after 26 h off",
     .First = March(10),
     .Days = 6,
     .From = March(11),
     .To = March(14),
     .Damage =
         [](sim::Meter& meter, int) {
             LongOutage(meter, 26h);
             Replace(meter, kDay + 40h + 30min);
         }},
    {.Name = "counter replaced after 3 h off",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             LongOutage(meter, 3h);
             Replace(meter, kDay + 17h + 30min);
         }},
    {.Name = "run time reset as power came back after 3 h off",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             LongOutage(meter, 3h);
             const auto on = std::chrono::duration_cast<std::chrono::seconds>(kDay + 14h - meter.Start);
             meter.RunTimeSets = {{kDay + 17h, -(meter.StartRunTime + on).count()}};
         }},
    // The recorder's own substitute volume of an hour of НС2 beside a run of low readings: both meters
    // passed it.
    {.Name = "twenty readings 20,000 m³ low beside an hour of НС2",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage = [](sim::Meter& meter, int) { MisreadFrom(meter, kDay + 14h, 20, -20'000); },
     .Shape = [](sim::Meter& meter) { meter.Event(kDay + 12h, kDay + 13h, sim::kTemperatureOutOfRange); }},
    {.Name = "the ring's first record without its run time",
     .First = March(11),
     .Days = 4,
     .From = March(12),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             meter.LostFields = {{meter.Start + 1h, sim::LostField::RunTime}};
         }},
    {.Name = "the ring's first record torn from its run time on",
     .First = March(11),
     .Days = 4,
     .From = March(12),
     .To = March(13),
     .Damage = [](sim::Meter& meter,
                  int) { meter.DamagedHours = {{.Hour = meter.Start + 1h, .KeepsTime = true}}; }},
    {.Name = "run time of all ones in one record",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             meter.LostFields = {{kDay + 14h, sim::LostField::RunTime}};
         }},
    {.Name = "working counter of all ones in one record",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             meter.LostFields = {{kDay + 14h, sim::LostField::WorkingCounter}};
         }},
    {.Name = "working counter of all ones at the reporting hour",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int hour) {
             meter.LostFields = {{kDay + std::chrono::hours(hour), sim::LostField::WorkingCounter}};
         }},
    {.Name = "working counter of all ones at the period's edges",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int hour) {
             meter.LostFields = {{March(11, hour), sim::LostField::WorkingCounter},
                                 {March(14, hour), sim::LostField::WorkingCounter}};
         }},
    {.Name = "clock 24 h ahead as the recorder closed a day",
     .First = March(10),
     .Days = 6,
     .From = March(11),
     .To = March(14),
     .Damage =
         [](sim::Meter& meter, int) {
             meter.ClockSets = {{kDay + 9h + 59min, 24 * 3600}};
         },
     .Gas = Gas::Flat,
     .ExtraHours = -24,
     .SkippedHours = 24},
    {.Name = "clock 24 h back as the recorder closed a day",
     .First = March(10),
     .Days = 6,
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             meter.ClockSets = {{kDay + 9h + 59min, -24 * 3600}};
         },
     .Gas = Gas::Flat,
     .ExtraHours = 24,
     // The clock shows the hours that closed at 11.03 10:00 to 12.03 09:00 again. Cut at 23, the period opens
     // at 11.03 23:00: it holds 12.03 00:00 to 09:00 twice, while the 14 hours up to 11.03 23:00 lie before
     // it both times, the second time written between its records (8,200 m³ billed of 9,600 counted).
     .HoursShownBeforeThePeriod = [](int hour) { return hour == 23 ? 14 : 0; }},
    // The day before the period above holds those 14 hours at hour 23, after its own: none is lost.
    {.Name = "clock 24 h back as the recorder closed a day, the day before included",
     .First = March(9),
     .Days = 7,
     .From = March(10),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             meter.ClockSets = {{kDay + 9h + 59min, -24 * 3600}};
         },
     .Gas = Gas::Flat,
     .ExtraHours = 24},
    {.Name = "clock set back an hour on the day of a half hour outage",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             meter.Outage(kDay + 3h, kDay + 3h + 30min);
             meter.ClockSets = {{kDay + 5h + 59min, -3600}};
         },
     .Gas = Gas::Flat,
     .ExtraHours = 1},
    {.Name = "НС1 time of all ones",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             meter.LostFields = {{kDay + 14h, sim::LostField::Ns1Time}};
         }},
    {.Name = "НС2 volume beyond what the meter passes in an hour",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             // 117,886 m³ at the top of the block's range in an hour, 9,500 m³/h at 1,000 kPa and 233.15 K.
             // No flow in m³ bounds a heat meter's kilograms, which a meter of that range may well pass
             // 70,000 of in an hour: half its counter's range does.
             meter.PP(1).FaultyNs2Volumes = {{kDay + 14h, meter.Firmware == 655 ? 6'000'000 : 300'000}};
         }},
    {.Name = "run time 1000 h ahead in one reading",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             meter.RunTimeSets = {{kDay + 14h + 30min, 1000 * 3600}, {kDay + 15h + 30min, -1000 * 3600}};
         }},
    {.Name = "counter set 1,000,000 m³ ahead for good",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             meter.PP(1).CounterSets = {{kDay + 14h + 30min, 1'000'000}};
         }},
    {.Name = "readings low, then high, then garbled",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             MisreadFrom(meter, kDay + 14h, 1, -20'000);
             MisreadFrom(meter, kDay + 15h, 1, 10'000);
             meter.PP(1).FaultyCounters[kDay + 16h] = 0x1234'5678;
         }},
    // The day that the recorder closed at 13.03 10:00 keeps Qсу 20,000 m³ above its hours and its counters,
    // in its ring and in its answer to a request by date.
    {.Name = "day record's Qсу 20,000 m³ high",
     .First = March(10),
     .From = March(11),
     .To = March(13),
     .Damage =
         [](sim::Meter& meter, int) {
             const auto volume = static_cast<std::uint32_t>(DayVolume(meter) + 20'000);
             const sim::Bytes bytes{static_cast<std::uint8_t>(volume), static_cast<std::uint8_t>(volume >> 8),
                                    static_cast<std::uint8_t>(volume >> 16),
                                    static_cast<std::uint8_t>(volume >> 24)};
             meter.DamagedDays = {{.Closed = kDay + 34h, .Spoiled = {{24 + 8, bytes}}}};
         }},
};
/// A report's figures, to be compared as a whole: the volumes of `VolumesOf`, at working conditions (or
/// thousandths of a Gcal), and run time in seconds.
struct Bill {
    Numbers Figures;
    bool operator==(const Bill&) const = default;
};

void PrintTo(const Bill& bill, std::ostream* out)
{
    *out << testing::PrintToString(bill.Figures) << " (Vсу, Vнс0, Vнс1, Vнс2, Vнс, Vптп, Vитог, Vру, Tвкл s)";
}

std::int64_t Seconds(double hours)
{
    return std::llround(hours * 3600);
}

std::int64_t WorkingOf(float heat, std::int32_t volume, bool heatMeter)
{
    return heatMeter ? std::llround(static_cast<double>(heat) * 1000) : volume;
}

/// A figure that is not available stays so in any sum: a bill that lacks a figure is not one that bills 0.
std::int64_t Add(std::int64_t left, std::int64_t right)
{
    return left == kNotAvailable || right == kNotAvailable ? kNotAvailable : left + right;
}

/// Where a figure that is not available may add nothing: within a set's rows, and a channel's members' НС0
/// and НС1 that it lacks.
std::int64_t Known(std::int64_t figure)
{
    return figure == kNotAvailable ? 0 : figure;
}

/// What a set's rows add up to, where a row that shows no figure adds nothing. A heat meter's rows of heat
/// add up as they are, to be rounded once.
Bill RowsOf(const ReportSet& set, bool heat)
{
    Numbers figures(9);
    double rowsOfHeat = 0;
    for (const Row& row : set.Rows) {
        Numbers each = VolumesOf(row);
        each.push_back(heat ? (std::isfinite(row.Heat) ? 0 : kNotAvailable) : row.Qrab);
        each.push_back(row.TimeOn == kNotAvailable ? kNotAvailable : Seconds(row.TimeOn));
        for (std::size_t i = 0; i < figures.size(); ++i)
            figures[i] += Known(each[i]);
        rowsOfHeat += std::isfinite(row.Heat) ? double{row.Heat} : 0;
    }
    if (heat)
        figures[7] = WorkingOf(static_cast<float>(rowsOfHeat), 0, true);
    return {figures};
}

/// How a report totals its volumes of НС0 and НС1: the daily report of the 700 to 900 families totals them
/// only together, in Vнс, and its rows alone give them apart.
enum class NsTotals : std::uint8_t { Apart, Together };

/// A set's totals. The daily report of a transducer counts its run time in days. A channel's totals bill
/// НС0 and НС1 of its members alone.
Bill TotalsOf(const ReportSet& set, bool heat, bool daily, NsTotals ns = NsTotals::Apart)
{
    Numbers figures = VolumesOf(set.Totals);
    for (const MemberTotals& member : set.Totals.Members) {
        figures[1] += Known(member.Vns0Itog);
        figures[2] += Known(member.Vns1Itog);
    }
    figures.push_back(heat && !std::isfinite(set.Totals.HeatItog)
                          ? kNotAvailable
                          : WorkingOf(set.Totals.HeatItog, set.Totals.VrabItog, heat));
    figures.push_back(set.Totals.TimeOnItog == kNotAvailable
                          ? kNotAvailable
                          : Seconds(set.Totals.TimeOnItog * (daily && set.Totals.Members.empty() ? 24 : 1)));
    if (ns == NsTotals::Together) {
        const Bill rows = RowsOf(set, heat);
        figures[1] = rows.Figures[1];
        figures[2] = rows.Figures[2];
    }
    // An hourly report and the pages of a 400 bill no daily losses and show none: that is no figure lost.
    figures[5] = Known(figures[5]);
    return {figures};
}

Bill operator+(Bill left, const Bill& right)
{
    for (std::size_t i = 0; i < left.Figures.size(); ++i)
        left.Figures[i] = Add(left.Figures[i], right.Figures.at(i));
    return left;
}

/// A channel's daily report keeps the recorder's own hour, whichever hour its hourly report is cut at.
std::optional<int> DailyHourOf(const Builder& builder)
{
    return builder.Channel == kSum ? std::nullopt : builder.UserHour;
}

Builder DailyBuilderOf(Builder builder)
{
    builder.UserHour = DailyHourOf(builder);
    return builder;
}

/// Both reports of one meter over the period, through one builder.
struct Reports {
    bool Heat;
    NsTotals DailyNs = NsTotals::Apart;
    ReportSet Daily;
    std::vector<ReportSet> Hourly;

    /// Of `channel`, where it is not the builder's own, with the builder's hours.
    Reports(const sim::Meter& meter, const Builder& builder, ConnectionCode road, const Fixture& fixture,
            std::optional<int> channel = std::nullopt)
        : Heat(builder.Firmware == 655)
    {
        ReportRun daily(meter, road, channel.value_or(builder.Channel));
        Daily = daily.Over(fixture.From, fixture.To).AtUserHour(DailyHourOf(builder)).Daily();
        if (daily.Report.Form == ReportForm::frxKX800Report)
            DailyNs = NsTotals::Together;
        ReportRun hourly(meter, road, channel.value_or(builder.Channel));
        Hourly = hourly.Over(fixture.From, fixture.To).AtUserHour(builder.UserHour).Hourly();
    }

    Bill DailyBill() const { return TotalsOf(Daily, Heat, true, DailyNs); }

    /// A heat meter's sets of heat add up as they are, to be rounded once, as the daily report's are.
    Bill HourlyBill() const
    {
        Bill sum{Numbers(9)};
        double heat = 0;
        for (const ReportSet& set : Hourly) {
            sum = sum + TotalsOf(set, Heat, false);
            heat += set.Totals.HeatItog;
        }
        if (Heat && sum.Figures[7] != kNotAvailable)
            sum.Figures[7] = WorkingOf(static_cast<float>(heat), 0, true);
        return sum;
    }
};

// Property 1. A channel's rows also give each member's volume.
void ExpectRowsToAddUp(const ReportSet& set, bool heat, bool daily, NsTotals ns = NsTotals::Apart)
{
    SCOPED_TRACE("property 1, the rows of " + set.Totals.PeriodName.toStdString());
    // A row may show no figure, such as its losses, where the totals show one: here either adds nothing. The
    // bills set beside each other below keep a figure that is not available as such.
    Bill totals = TotalsOf(set, heat, daily, ns);
    std::ranges::transform(totals.Figures, totals.Figures.begin(), Known);
    Bill rows = RowsOf(set, heat);
    // A channel's rows show its run time and what it and its members measured, and no more: what its members
    // bill beyond that, only their totals show.
    if (!set.Totals.Members.empty()) {
        for (Bill* bill : {&totals, &rows})
            std::fill(bill->Figures.begin() + 1, bill->Figures.end() - 1, 0);
    }
    EXPECT_EQ(rows, totals);
    for (const MemberTotals& member : set.Totals.Members) {
        std::int64_t rows = 0;
        for (const Row& row : set.Rows)
            rows += std::max(row.PPQnu.at(static_cast<std::size_t>(member.Transducer - 1)), 0);
        EXPECT_EQ(rows, member.VnuItog) << "member " << member.Transducer;
    }
}

/// The volumes of `TotalsOf` that `figuresOf` each set gives, over the sets.
template <typename FiguresOf>
Numbers VolumesOver(const std::vector<ReportSet>& sets, FiguresOf figuresOf)
{
    Numbers figures(7);
    for (const ReportSet& set : sets) {
        const Numbers each = figuresOf(set);
        for (std::size_t i = 0; i < figures.size(); ++i)
            figures[i] = Add(figures[i], each[i]);
    }
    return figures;
}

// A channel's members obey every rule of a transducer: each bills what the transducer of the same readings
// bills in the reports of the same hours.
void ExpectMembersToBillAsTransducers(const Reports& channel, const sim::Meter& meter, const Builder& builder,
                                      const Fixture& fixture)
{
    const std::vector<MemberTotals>& members = channel.Daily.Totals.Members;
    for (std::size_t slot = 0; slot < members.size(); ++slot) {
        SCOPED_TRACE("member " + std::to_string(members[slot].Transducer));
        const Reports alone(meter, builder, builder.Road, fixture, members[slot].Transducer);
        const auto asMember = [slot](const ReportSet& set) { return VolumesOf(set.Totals.Members.at(slot)); };
        const auto daily = [&alone](const ReportSet& set) {
            return TotalsOf(set, false, true, alone.DailyNs).Figures;
        };
        const auto hourly = [](const ReportSet& set) { return TotalsOf(set, false, false).Figures; };
        EXPECT_EQ(VolumesOver({channel.Daily}, asMember), VolumesOver({alone.Daily}, daily))
            << "the daily report";
        EXPECT_EQ(VolumesOver(channel.Hourly, asMember), VolumesOver(alone.Hourly, hourly))
            << "the hourly report";
    }
}

/// The standard counter's (or mass counter's) reading that a head states at an edge of the set.
std::optional<std::int64_t> HeadReading(const ReportSet& set, const char* edge)
{
    static const QRegularExpression reading("(?:Vсу|М)=(\\d+)");
    for (const QString& line : set.HeadText) {
        if (!line.contains(edge))
            continue;
        const QRegularExpressionMatch match = reading.match(line);
        if (match.hasMatch())
            return match.captured(1).toLongLong();
    }
    return std::nullopt;
}

// Property 2, for a transducer: the readings that a report's heads open and close it with differ by its
// measured volume, and by what the counter gained unmeasured, within the counter's range; and its sets chain
// from the first to the last, each opening with the reading that the one before it closed with. A day that a
// clock set back split into runs gives a set of each, in the order of the days, and the next set of that
// chain may then come later. Records of another period that lie between two sets, where such a clock showed
// times before the period again, put what they counted, `between`, between the one's closing and the next's
// opening.
void ExpectHeadsToGiveTheBill(const std::vector<ReportSet>& sets, std::int64_t unmeasured,
                              std::int64_t between)
{
    SCOPED_TRACE("property 2, the heads of " + sets.front().Totals.PeriodName.toStdString());
    std::int64_t measured = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> edges;
    for (const ReportSet& set : sets) {
        const std::optional<std::int64_t> opening = HeadReading(set, "начала отчетного периода");
        const std::optional<std::int64_t> closing = HeadReading(set, "конца отчетного периода");
        ASSERT_TRUE(opening && closing) << set.HeadText.join('\n').toStdString();
        edges.emplace_back(*opening, *closing);
        measured += set.Totals.VnuItog;
    }
    std::vector<bool> chained(edges.size());
    std::size_t at = 0;
    chained[at] = true;
    std::int64_t gap = between;
    for (std::size_t count = 1; count < edges.size(); ++count) {
        const auto opens = [&](std::size_t set, std::int64_t after) {
            return !chained[set] && edges[set].first == edges[at].second + after;
        };
        const auto find = [&](std::int64_t after) {
            std::size_t next = at + 1 < edges.size() && opens(at + 1, after) ? at + 1 : 0;
            while (next < edges.size() && !opens(next, after))
                ++next;
            return next;
        };
        std::size_t next = find(0);
        if (next == edges.size() && gap != 0 && (next = find(gap)) != edges.size())
            gap = 0;
        if (next == edges.size()) {
            ADD_FAILURE() << "no set opens with " << edges[at].second << ", which "
                          << sets[at].Totals.PeriodName.toStdString() << " closed with";
            break;
        }
        at = next;
        chained[at] = true;
    }
    EXPECT_EQ(at, edges.size() - 1) << "the chain of sets ends elsewhere than with the last";
    const std::int64_t opens = edges.front().first;
    const std::int64_t closes = edges.back().second;
    constexpr std::int64_t kRange = 10'000'000;
    const std::int64_t step = ((closes - opens - unmeasured - between) % kRange + kRange) % kRange;
    EXPECT_EQ(step, measured) << "from " << opens << " to " << closes;
}

/// The working counter's reading, or a heat meter's heat in thousandths of a Gcal, that a head states at an
/// edge of the set.
std::optional<std::int64_t> HeadWorkingReading(const ReportSet& set, const char* edge)
{
    static const QRegularExpression reading("(?:Vру|Теплота)=(\\d+(?:,\\d+)?)");
    for (const QString& line : set.HeadText) {
        if (!line.contains(edge))
            continue;
        const QRegularExpressionMatch match = reading.match(line);
        if (match.hasMatch())
            return std::llround(match.captured(1).replace(',', '.').toDouble() *
                                (line.contains("Гкал") ? 1000 : 1));
    }
    return std::nullopt;
}

// Property 2 of the working counter, or of a heat meter's heat: the readings of the first set's head and the
// last set's differ by what the sets bill at working conditions and what the counter gained unbilled. A
// heat meter's heads print whole Gcal, each off by half of one at most.
void ExpectHeadsToGiveTheWorkingBill(const std::vector<ReportSet>& sets, std::int64_t unbilled, bool heat)
{
    SCOPED_TRACE("property 2, the working readings of " + sets.front().Totals.PeriodName.toStdString());
    const std::optional<std::int64_t> opening = HeadWorkingReading(sets.front(), "начала отчетного периода");
    const std::optional<std::int64_t> closing = HeadWorkingReading(sets.back(), "конца отчетного периода");
    ASSERT_TRUE(opening && closing) << sets.front().HeadText.join('\n').toStdString();
    std::int64_t billed = 0;
    for (const ReportSet& set : sets)
        billed += Known(WorkingOf(set.Totals.HeatItog, set.Totals.VrabItog, heat));
    constexpr std::int64_t kRange = 10'000'000;
    const std::int64_t step = ((*closing - *opening - unbilled) % kRange + kRange) % kRange;
    EXPECT_NEAR(static_cast<double>(step), static_cast<double>(billed), heat ? 1000.0 : 0.0)
        << "from " << *opening << " to " << *closing;
}

/// The 700 to 900 families close each day at their own hour with a record of what they measured in it, the
/// hour in which a counter was set included.
bool BillsTheRecordersDays(const Builder& builder)
{
    return builder.Firmware != 470 && builder.Firmware != 655 && !builder.UserHour;
}

/// Where the reports' period begins and ends, by the intact meter's clock.
std::pair<sim::Time, sim::Time> PeriodOf(const Fixture& fixture, const Builder& builder)
{
    const auto hour = std::chrono::hours(builder.UserHour.value_or(10));
    return {fixture.From + hour, fixture.To + std::chrono::days(1) + hour};
}

/// The hours of the period in which transducer 1's counter was set, by their start.
std::vector<sim::Time> SetHours(const sim::Meter& meter, const Fixture& fixture, const Builder& builder)
{
    const auto [from, to] = PeriodOf(fixture, builder);
    std::vector<sim::Time> hours;
    for (const sim::CounterSet& set : meter.PP(1).CounterSets) {
        if (set.When >= from && set.When < to)
            hours.push_back(std::chrono::floor<std::chrono::hours>(set.When));
    }
    return hours;
}

/// No meter passes a set's step, so that each is billed as an hour without a record, and the readings show
/// what the meter passed in it beside what it was set by; but where the recorder's own days bill it, they
/// measured that hour.
bool BillsSetHours(const Fixture& fixture, const Builder& builder)
{
    return !fixture.SetWithinWhatPassed && !BillsTheRecordersDays(builder);
}

std::int64_t Whole(double figure)
{
    return std::llround(figure);
}

/// Thousandths of a Gcal of a heat meter, m³ otherwise.
std::int64_t WorkingFigure(double working, const Builder& builder)
{
    return Whole(working * (builder.Firmware == 655 ? 1000 : 1));
}

/// What transducer 1's readings gained within the period beyond its measured volume: what the counter was
/// set by, and what the meter passed in the hours of the sets that are billed as hours without a record.
std::int64_t UnmeasuredGain(const sim::Meter& meter, const Fixture& fixture, const Builder& builder)
{
    if (fixture.SetWithinWhatPassed)
        return 0;
    std::int64_t gain = 0;
    for (const sim::CounterSet& set : meter.PP(1).CounterSets) {
        const auto [from, to] = PeriodOf(fixture, builder);
        gain += set.When >= from && set.When < to ? set.By : 0;
    }
    if (BillsSetHours(fixture, builder)) {
        for (const sim::Time hour : SetHours(meter, fixture, builder))
            gain += Whole(History{meter}.Passed(1, hour, hour + 1h));
    }
    return gain;
}

/// A set hour billed as one without a record leaves its working volume unbilled. A heat meter's line of heat
/// still bills the hour's heat, unless its heat counter was set in that hour too.
bool LosesWorkingOfSetHour(const sim::Meter& meter, const Builder& builder, sim::Time hour)
{
    if (builder.Firmware != 655)
        return true;
    return std::ranges::any_of(meter.PP(1).WorkingCounterSets, [hour](const sim::CounterSet& set) {
        return std::chrono::floor<std::chrono::hours>(set.When) == hour;
    });
}

/// Likewise of the working counter, or of a heat meter's heat in thousandths of a Gcal.
std::int64_t UnbilledWorking(const sim::Meter& meter, const Fixture& fixture, const Builder& builder)
{
    const auto [from, to] = PeriodOf(fixture, builder);
    std::int64_t gain = 0;
    for (const sim::CounterSet& set : meter.PP(1).WorkingCounterSets)
        gain += set.When >= from && set.When < to ? WorkingFigure(static_cast<double>(set.By), builder) : 0;
    if (BillsSetHours(fixture, builder)) {
        for (const sim::Time hour : SetHours(meter, fixture, builder)) {
            if (LosesWorkingOfSetHour(meter, builder, hour))
                gain += WorkingFigure(History{meter}.PassedWorking(1, hour, hour + 1h), builder);
        }
    }
    return gain;
}

int HoursShownBefore(const Fixture& fixture, const Builder& builder)
{
    return fixture.HoursShownBeforeThePeriod(builder.UserHour.value_or(10));
}

constexpr std::int64_t kContractFlow = 150;

/// The intact bill, with what the damaged meter's history took from it or added, by hand from that history:
/// - the hours of flow that a flat meter's clock put into the period beyond the intact one's (less those that
///   it shows again before the period), and those that it skipped, at the contract flow of each transducer;
/// - the flow that passed while the recorder was off, lost, and its time billed at the contract flow;
/// - the hours in which transducer 1's counter was set, billed at that contract flow as hours without a
///   record in place of what the meter passed in them; a counter set by less than a step may be off is billed
///   as counted.
/// A channel counts nothing at working conditions.
Bill Expected(Bill intact, const sim::Meter& meter, const Fixture& fixture, const Builder& builder)
{
    const int transducers = builder.Channel == kSum ? 2 : 1;
    const bool channel = builder.Channel == kSum;
    Numbers& figures = intact.Figures;
    const auto add = [&figures](std::size_t at, std::int64_t by) {
        figures[at] += figures[at] == kNotAvailable ? 0 : by;
    };

    const double extra = fixture.ExtraHours - HoursShownBefore(fixture, builder);
    const sim::Transducer& flat = meter.PP(1);
    const double flow = flat.Steady.Flow * extra * (transducers == 2 ? 3 : 1);
    const double skipped = static_cast<double>(kContractFlow) * fixture.SkippedHours * transducers;
    add(0, Whole(flow));
    add(1, Whole(skipped));
    add(4, Whole(skipped));
    add(6, Whole(flow + skipped));
    add(7, channel ? 0 : WorkingFigure(flat.Steady.WorkingFlow * extra, builder));
    add(8, Whole(3600 * extra));

    const History history{meter};
    const auto [from, to] = PeriodOf(fixture, builder);
    const double off = history.Off(from, to);
    if (off > 0) {
        double lost = 0;
        for (int number = 1; number <= transducers; ++number)
            lost += sim::FlowBetween(meter, number, from, to) - history.Passed(number, from, to);
        const double lostWorking =
            sim::WorkingFlowBetween(meter, 1, from, to) - history.PassedWorking(1, from, to);
        const double down = static_cast<double>(kContractFlow) * off / 3600 * transducers;
        add(0, -Whole(lost));
        add(1, Whole(down));
        add(4, Whole(down));
        add(6, Whole(down - lost));
        add(7, channel ? 0 : -WorkingFigure(lostWorking, builder));
        add(8, -Whole(off));
    }

    for (const sim::Time hour : SetHours(meter, fixture, builder)) {
        if (fixture.SetWithinWhatPassed) {
            for (const sim::CounterSet& set : meter.PP(1).CounterSets) {
                add(0, set.By);
                add(6, set.By);
            }
            break;
        }
        if (!BillsSetHours(fixture, builder))
            continue;
        const std::int64_t passed = Whole(history.Passed(1, hour, hour + 1h));
        add(0, -passed);
        add(1, kContractFlow);
        add(4, kContractFlow);
        add(6, kContractFlow - passed);
        add(7, channel || !LosesWorkingOfSetHour(meter, builder, hour)
                   ? 0
                   : -WorkingFigure(history.PassedWorking(1, hour, hour + 1h), builder));
        // A channel's run time is the recorder's, which ran on: a member's set costs that member's figures
        // alone.
        add(8, channel ? 0 : -3600);
    }
    return intact;
}

/// The builder's records hold the recorder's days, which read the counters at the recorder's hour: the 400
/// family's pages keep no days, which only its requests bring, and a report at a user's hour asks for them
/// by no request.
bool ReadsDayRecords(const Builder& builder)
{
    const bool family400 = builder.Firmware == 470 || builder.Firmware == 655;
    return !family400 || (builder.Road != ConnectionCode::RecorderDump && !builder.UserHour);
}

/// A heat meter's hand figure of heat rounds the intact heat and what the damage took from it apart, in
/// thousandths of a Gcal, where the bill rounds their difference once: the two may lie a thousandth apart.
Bill WithinRounding(Bill expected, const Bill& billed, bool heat)
{
    std::int64_t& heatOf = expected.Figures[7];
    const std::int64_t billedHeat = billed.Figures[7];
    if (heat && heatOf != kNotAvailable && billedHeat != kNotAvailable && std::abs(heatOf - billedHeat) <= 1)
        heatOf = billedHeat;
    return expected;
}

/// How many of the period's two ends fall at a record whose standard reading the damage destroyed, at a
/// moment at which the recorder wrote no day of its own, or on a road that brings no days. Nothing else that
/// the recorder keeps holds such a reading: the counters' steps around it hold it only to within the whole
/// cubic metres that each counter keeps and the hour's mean conditions, a cubic metre or two.
int EndsHeldByTheSteps(const sim::Meter& meter, const Fixture& fixture, const Builder& builder)
{
    const auto [from, to] = PeriodOf(fixture, builder);
    int ends = 0;
    for (const sim::Time end : {from, to}) {
        const auto hour =
            std::chrono::floor<std::chrono::hours>(end - std::chrono::floor<std::chrono::days>(end));
        if (hour.count() == meter.ReportHour && ReadsDayRecords(builder))
            continue;
        ends += std::ranges::any_of(
            meter.Transducers, [end](const sim::Transducer& pp) { return pp.FaultyCounters.contains(end); });
    }
    return ends;
}

/// A bill beside what is expected of it, where `ends` of the period's readings are held by the steps alone
/// (`EndsHeldByTheSteps`): its standard volume, and its total with it, within `kHeldByTheSteps` of each such
/// end; every other figure exactly.
testing::AssertionResult BillsAsExpected(const Bill& billed, const Bill& expected, int ends)
{
    Bill within = expected;
    const std::int64_t off = billed.Figures.at(0) - expected.Figures.at(0);
    const bool known = std::ranges::none_of(
        std::array{billed.Figures[0], billed.Figures[6], expected.Figures[0], expected.Figures[6]},
        [](std::int64_t figure) { return figure == kNotAvailable; });
    if (known && std::abs(off) <= kHeldByTheSteps * ends) {
        within.Figures[0] += off;
        within.Figures[6] += off;
    }
    if (billed == within)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << testing::PrintToString(billed) << " against " << testing::PrintToString(expected) << " ("
           << ends << " ends held by the steps)";
}

/// What the pages of a 400 bill beside its requests at its own hour, where the period holds the recorder's
/// first hour: the days that requests bring are the recorder's own, which measured that hour, while its
/// pages keep no days, and a day cut from them has no reading before its oldest record, whose hour it bills
/// as one without power.
Bill PagesBesideRequests(const sim::Meter& meter, const Fixture& fixture, const Builder& builder)
{
    if (builder.Firmware != 470 || builder.UserHour || fixture.First != fixture.From)
        return {Numbers(9)};
    const sim::Time first = meter.Start;
    const std::int64_t passed = Whole(History{meter}.Passed(1, first, first + 1h));
    const std::int64_t working = Whole(History{meter}.PassedWorking(1, first, first + 1h));
    return {{-passed, kContractFlow, 0, 0, kContractFlow, 0, kContractFlow - passed, -working, -3600}};
}

/// What the daily report of a 400 by request bills beside its hourly report at its own hour: the days that
/// the recorder closed bill their time without power at the contract flow of their mean temperature, the
/// warm one above the boundary, unless they book a temperature out of range or no data; its hours, the days
/// without a record, and those whose record a set of the counter or of the clock within them puts off their
/// hours, which then bill them, at the larger one.
Bill DailyBesideHourly(const sim::Meter& meter, const Fixture& fixture, const Builder& builder)
{
    if (builder.Firmware != 470 || builder.UserHour || builder.Road == ConnectionCode::RecorderDump)
        return {Numbers(9)};
    constexpr std::uint16_t kAtTheLargerFlow = 0x40 | 0x100;
    const sim::Contract& contract = meter.PP(1).Contract;
    const double boundary = contract.BoundaryCelsius + 273;
    double less = 0;
    for (const sim::Period& day : sim::KeepBooks(meter).Days) {
        const sim::Figures& figures = day.PP[0];
        const sim::Time opened = day.End.When - std::chrono::seconds(day.OnSeconds + day.OffSeconds);
        const auto within = [&](const auto& each) { return each.When > opened && each.When <= day.End.When; };
        const bool set = std::ranges::any_of(meter.PP(1).CounterSets, within) ||
                         std::ranges::any_of(meter.ClockSets, within);
        const bool warm = !set && (figures.FlagB & kAtTheLargerFlow) == 0 &&
                          boundary < static_cast<float>(figures.Celsius) + 273.15;
        if (warm && day.End.ReportingDate >= fixture.From && day.End.ReportingDate <= fixture.To)
            less += (static_cast<double>(contract.Flow) - contract.WarmFlow) * day.OffSeconds / 3600;
    }
    const std::int64_t billed = -Whole(less);
    return {{0, billed, 0, 0, billed, 0, billed, 0, 0}};
}

/// The hours, by the time of their records, whose fields the damage destroyed or whose figures it changed:
/// each hour's row of the damaged meter elsewhere is the intact one's. A step across a reading that is none
/// takes in both hours beside it.
std::set<sim::Time> SpoiledHours(const sim::Meter& meter)
{
    std::set<sim::Time> hours;
    const auto both = [&hours](sim::Time closed) { hours.insert({closed, closed + 1h}); };
    const auto within = [&hours](sim::Time when) {
        hours.insert(std::chrono::floor<std::chrono::hours>(when) + 1h);
    };
    for (const sim::Transducer& pp : meter.Transducers) {
        for (const auto& [closed, _] : pp.FaultyCounters)
            both(closed);
        for (const auto& [closed, _] : pp.FaultyWorkingCounters)
            both(closed);
        for (const auto& [closed, _] : pp.FaultyNs2Volumes)
            hours.insert(closed);
        for (const sim::CounterSet& set : pp.CounterSets)
            within(set.When);
        for (const sim::CounterSet& set : pp.WorkingCounterSets)
            within(set.When);
    }
    for (const sim::FieldLost& lost : meter.LostFields)
        both(lost.Hour);
    for (const sim::HourDamage& damage : meter.DamagedHours)
        both(damage.Hour);
    for (const sim::CounterSet& set : meter.RunTimeSets)
        within(set.When);
    for (const sim::Episode& episode : meter.Episodes) {
        for (sim::Time hour = std::chrono::floor<std::chrono::hours>(episode.From) + 1h;
             hour <= episode.To + 1h; hour += 1h)
            hours.insert(hour);
    }
    return hours;
}

/// A row's figures, those of `RowsOf`.
Numbers FiguresOf(const Row& row, bool heat)
{
    Numbers figures = VolumesOf(row);
    figures.push_back(heat ? (std::isfinite(row.Heat) ? WorkingOf(row.Heat, 0, true) : kNotAvailable)
                           : row.Qrab);
    figures.push_back(row.TimeOn == kNotAvailable ? kNotAvailable : Seconds(row.TimeOn));
    return figures;
}

// Property 5, hour by hour: each hour's row of the damaged meter is the intact one's, but for the hours whose
// fields the damage destroyed. A clock set moves the rows, and a meter without the hours of the intact one
// has rows without a record in their place.
void ExpectHoursOfTheIntactMeter(const Reports& damaged, const Reports& intact, const sim::Meter& meter)
{
    SCOPED_TRACE("property 5, hour by hour");
    std::map<DateTime, Numbers> whole;
    for (const ReportSet& set : intact.Hourly) {
        for (const Row& row : set.Rows)
            whole[row.DateBegin] = FiguresOf(row, intact.Heat);
    }
    const std::set<sim::Time> spoiled = SpoiledHours(meter);
    for (const ReportSet& set : damaged.Hourly) {
        for (const Row& row : set.Rows) {
            if (spoiled.contains(row.DateBegin))
                continue;
            const auto found = whole.find(row.DateBegin);
            if (found == whole.end()) {
                ADD_FAILURE() << "a row of " << row.ReportDateText.toStdString()
                              << " that the intact meter lacks";
                continue;
            }
            EXPECT_EQ(Bill{FiguresOf(row, damaged.Heat)}, Bill{found->second})
                << row.ReportDateText.toStdString();
        }
    }
}

struct Case {
    Builder Of;
    const Fixture* With;
};

void PrintTo(const Case& each, std::ostream* out)
{
    *out << each.Of.Name << ", " << each.With->Name;
}

class KeptByEveryBuilder : public testing::TestWithParam<Case> {};

TEST_P(KeptByEveryBuilder, TheFiveProperties)
{
    const Builder& builder = GetParam().Of;
    const Fixture* fixture = GetParam().With;
    const int hour = builder.UserHour.value_or(10);
    const sim::Meter intact = MeterOf(builder, *fixture);
    sim::Meter meter = intact;
    fixture->Damage(meter, hour);

    const Reports reports(meter, builder, builder.Road, *fixture);
    ASSERT_FALSE(reports.Hourly.empty());
    ExpectRowsToAddUp(reports.Daily, reports.Heat, true, reports.DailyNs);
    for (const ReportSet& set : reports.Hourly)
        ExpectRowsToAddUp(set, reports.Heat, false);

    if (builder.Channel != kSum) {
        const std::int64_t between = 100 * HoursShownBefore(*fixture, builder);
        const std::int64_t unmeasured = UnmeasuredGain(meter, *fixture, builder);
        ExpectHeadsToGiveTheBill({reports.Daily}, UnmeasuredGain(meter, *fixture, DailyBuilderOf(builder)),
                                 between);
        ExpectHeadsToGiveTheBill(reports.Hourly, unmeasured, between);
        if (between == 0) {
            ExpectHeadsToGiveTheWorkingBill(
                {reports.Daily}, UnbilledWorking(meter, *fixture, DailyBuilderOf(builder)), reports.Heat);
            ExpectHeadsToGiveTheWorkingBill(reports.Hourly, UnbilledWorking(meter, *fixture, builder),
                                            reports.Heat);
        }
    } else {
        ExpectMembersToBillAsTransducers(reports, meter, builder, *fixture);
    }

    const Bill warm = DailyBesideHourly(meter, *fixture, builder);
    if (DailyHourOf(builder) == builder.UserHour) {
        EXPECT_EQ(reports.HourlyBill() + warm, reports.DailyBill()) << "property 3, daily and hourly";
    } else {
        const Reports ofItsPeriod(meter, DailyBuilderOf(builder), builder.Road, *fixture);
        EXPECT_EQ(ofItsPeriod.HourlyBill(), reports.DailyBill())
            << "property 3, daily and hourly at the daily report's hour";
    }

    if (builder.Road != ConnectionCode::RecorderDump) {
        const Reports pages(meter, builder, ConnectionCode::RecorderDump, *fixture);
        const Bill beside = PagesBesideRequests(meter, *fixture, builder);
        // Where the pages hold an end only by the steps while the requests bring a day that reads it, the two
        // lie as far apart as the steps may lie from the reading.
        const auto apart = [&](Builder each) {
            const int requested = EndsHeldByTheSteps(meter, *fixture, each);
            each.Road = ConnectionCode::RecorderDump;
            return std::abs(requested - EndsHeldByTheSteps(meter, *fixture, each));
        };
        EXPECT_TRUE(BillsAsExpected(pages.DailyBill() + warm, reports.DailyBill() + beside,
                                    apart(DailyBuilderOf(builder))))
            << "property 4, requests and pages, daily";
        EXPECT_TRUE(BillsAsExpected(pages.HourlyBill(), reports.HourlyBill() + beside, apart(builder)))
            << "property 4, requests and pages, hourly";
    }

    const Reports whole(intact, builder, builder.Road, *fixture);
    const Builder daily = DailyBuilderOf(builder);
    EXPECT_TRUE(BillsAsExpected(reports.DailyBill(),
                                WithinRounding(Expected(whole.DailyBill(), meter, *fixture, daily) + warm,
                                               reports.DailyBill(), reports.Heat),
                                EndsHeldByTheSteps(meter, *fixture, daily)))
        << "property 5, the daily report beside the intact image";
    EXPECT_TRUE(BillsAsExpected(reports.HourlyBill(),
                                WithinRounding(Expected(whole.HourlyBill(), meter, *fixture, builder),
                                               reports.HourlyBill(), reports.Heat),
                                EndsHeldByTheSteps(meter, *fixture, builder)))
        << "property 5, the hourly report beside the intact image";
    if (meter.ClockSets.empty())
        ExpectHoursOfTheIntactMeter(reports, whole, meter);
}

std::string NameOf(const testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.Of.Name + "_" + info.param.With->Name;
    for (char& letter : name) {
        if (!std::isalnum(static_cast<unsigned char>(letter)))
            letter = '_';
    }
    return name;
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const Builder& builder : Builders()) {
        for (const Fixture& fixture : kFixtures)
            cases.push_back({builder, &fixture});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kept, KeptByEveryBuilder, testing::ValuesIn(Cases()), NameOf);

} // namespace
} // namespace tamiq
