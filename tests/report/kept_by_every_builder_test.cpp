#include "report/data/report_run.h"

#include <QRegularExpression>

// What every builder of report data keeps, over every builder and a set of small spoiled meters:
// 1. the rows of a set add up to its totals;
// 2. a head's readings give its bill;
// 3. the daily and the hourly report of one period bill the same;
// 4. pages and requests of one recorder bill the same;
// 5. damage that destroyed no reading leaves the totals of the intact image, and damage that destroyed a
//    field costs that field in its hour, and no more;
// and a channel's members bill as the transducers of the same readings do.
// Each expectation comes from the intact meter through the same builder, or from the meter's steady flow.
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

/// A meter of the builder's family at 100 m³/h (and 200 on transducer 2), or 100 kg/h of a heat meter,
/// over `days` days from `first` at 10:00; transducer 1 has counted 100,000 by then.
sim::Meter MeterOf(const Builder& builder, sim::Time first, int days)
{
    sim::Meter meter(builder.Firmware, builder.Channel == kSum ? 2 : 1);
    if (builder.Channel == kSum)
        meter.Formulas = {0x0A};
    meter.Start = first + 10h;
    meter.End = meter.Start + std::chrono::days(days);
    meter.PP(1).StartVolume = 100'000;
    return meter;
}

/// What transducer 1's standard counter counted by a time.
std::uint32_t CountedBy(const sim::Meter& meter, sim::Time time)
{
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(time - meter.Start).count();
    return static_cast<std::uint32_t>(meter.PP(1).StartVolume + 100 * hours);
}

/// Transducer 1's readings of `count` hours from `first` on are `by` off what it counted.
void MisreadFrom(sim::Meter& meter, sim::Time first, int count, std::int64_t by)
{
    for (int i = 0; i < count; ++i) {
        const sim::Time closed = first + std::chrono::hours(i);
        meter.PP(1).FaultyCounters[closed] = static_cast<std::uint32_t>(CountedBy(meter, closed) + by);
    }
}

/// A spoiled meter: the intact one and what it met, over a few days about the damage.
struct Fixture {
    const char* Name;
    sim::Time First; ///< the meter's first day, which begins at 10:00
    int Days = 5;
    sim::Time From; ///< the reports' period, in days
    sim::Time To;
    /// Does the damage to a meter whose days are cut at `hour`.
    std::function<void(sim::Meter&, int hour)> Damage;
    /// Hours of flow that the period of the damaged meter's clock holds beyond the intact one's, but for
    /// those of `HoursShownBeforeThePeriod`.
    double ExtraHours = 0;
    /// Hours of the damaged meter's period without a record or without power, which bill the contract flow.
    double DownHours = 0;
    /// m³ that transducer 1's counter was set by within the period, which its readings show and no bill.
    std::int64_t SetBy = 0;
    /// Hours in which transducer 1's counter was set: no meter passes such a step, so that each is billed as
    /// an hour without a record, and the readings show what the meter passed in it beside what it was set by.
    int SetHours = 0;
    /// Of the hours that the clock shows twice, those whose records bear times before the period where days
    /// are cut at `hour`: they lie among the period's records but belong to the day before it, so that they
    /// bill nothing in the period and only its heads' readings show them, as a step between two sets.
    std::function<int(int hour)> HoursShownBeforeThePeriod = [](int) { return 0; };
};

constexpr sim::Time kDay = March(12);

const Fixture kFixtures[] = {
    {"intact", March(10), 5, March(11), March(13), [](sim::Meter&, int) {}},
    {"the recorder's first day", March(11), 4, March(11), March(13), [](sim::Meter&, int) {}},
    {"nine readings 20,000 m³ low", March(10), 5, March(11), March(13),
     [](sim::Meter& meter, int) { MisreadFrom(meter, kDay + 14h, 9, -20'000); }},
    {"twelve readings 20,000 m³ low", March(10), 5, March(11), March(13),
     [](sim::Meter& meter, int) { MisreadFrom(meter, kDay + 14h, 12, -20'000); }},
    {"readings 400,000 m³ high, then 300,000 m³ low", March(10), 5, March(11), March(13),
     [](sim::Meter& meter, int) {
         MisreadFrom(meter, kDay + 14h, 1, 400'000);
         MisreadFrom(meter, kDay + 15h, 1, -300'000);
     }},
    {"one reading 5,000 m³ high", March(10), 5, March(11), March(13),
     [](sim::Meter& meter, int) { MisreadFrom(meter, kDay + 6h, 1, 5'000); }},
    // Steps into and out of a reading off the line that lie within what the meter can pass in an hour, or
    // one of them beyond it.
    {"one reading 12,000 m³ high", March(10), 5, March(11), March(13),
     [](sim::Meter& meter, int) { MisreadFrom(meter, kDay + 6h, 1, 12'000); }},
    {"one reading 60,000 m³ high", March(10), 5, March(11), March(13),
     [](sim::Meter& meter, int) { MisreadFrom(meter, kDay + 6h, 1, 60'000); }},
    {"one reading 1,500 m³ low", March(10), 5, March(11), March(13),
     [](sim::Meter& meter, int) { MisreadFrom(meter, kDay + 6h, 1, -1'500); }},
    {"four readings 20,000 m³ low across the period's start", March(10), 5, March(11), March(13),
     [](sim::Meter& meter, int hour) { MisreadFrom(meter, March(11, hour) - 2h, 4, -20'000); }},
    {"four readings 20,000 m³ low across the period's end", March(10), 5, March(11), March(12),
     [](sim::Meter& meter, int hour) { MisreadFrom(meter, March(13, hour) - 2h, 4, -20'000); }},
    {"counter wrapped and set back 20,000 m³ an hour later", March(10), 5, March(11), March(13),
     [](sim::Meter& meter, int) {
         // It passes its range of 10,000,000 m³ in the hour that closes at 20:00.
         meter.PP(1).StartVolume = 10'000'000 - 100 * 58 + 50;
         meter.PP(1).CounterSets = {{kDay + 20h + 30min, -20'000}};
     },
     0, 0, -20'000, 1},
    {"the ring's first record without its run time", March(11), 4, March(12), March(13),
     [](sim::Meter& meter, int) {
         meter.LostFields = {{meter.Start + 1h, sim::LostField::RunTime}};
     }},
    {"working counter of all ones in one record", March(10), 5, March(11), March(13),
     [](sim::Meter& meter, int) {
         meter.LostFields = {{kDay + 14h, sim::LostField::WorkingCounter}};
     }},
    {"working counter of all ones at the reporting hour", March(10), 5, March(11), March(13),
     [](sim::Meter& meter, int hour) {
         meter.LostFields = {{kDay + std::chrono::hours(hour), sim::LostField::WorkingCounter}};
     }},
    {"clock 24 h ahead as the recorder closed a day", March(10), 6, March(11), March(14),
     [](sim::Meter& meter, int) {
         meter.ClockSets = {{kDay + 9h + 59min, 24 * 3600}};
     },
     -24, 24},
    {"clock 24 h back as the recorder closed a day", March(10), 6, March(11), March(13),
     [](sim::Meter& meter, int) {
         meter.ClockSets = {{kDay + 9h + 59min, -24 * 3600}};
     },
     24, 0, 0, 0,
     // The clock shows the hours that closed at 11.03 10:00 to 12.03 09:00 again. Cut at 23, the period opens
     // at 11.03 23:00: it holds 12.03 00:00 to 09:00 twice, while the 14 hours up to 11.03 23:00 lie before
     // it both times, the second time written between its records (8,200 m³ billed of 9,600 counted).
     [](int hour) { return hour == 23 ? 14 : 0; }},
    // The day before the period above holds those 14 hours at hour 23, after its own: none is lost.
    {"clock 24 h back as the recorder closed a day, the day before included", March(9), 7, March(10),
     March(13),
     [](sim::Meter& meter, int) {
         meter.ClockSets = {{kDay + 9h + 59min, -24 * 3600}};
     },
     24},
    {"НС1 time of all ones", March(10), 5, March(11), March(13),
     [](sim::Meter& meter, int) {
         meter.LostFields = {{kDay + 14h, sim::LostField::Ns1Time}};
     }},
    {"НС2 volume beyond what the meter passes in an hour", March(10), 5, March(11), March(13),
     [](sim::Meter& meter, int) {
         // 40,371 m³ at the top of the block's range in an hour and a minute. No flow in m³ bounds a heat
         // meter's kilograms, which a meter of that range may well pass 70,000 of in an hour: half its
         // counter's range does.
         meter.PP(1).FaultyNs2Volumes = {{kDay + 14h, meter.Firmware == 655 ? 6'000'000 : 70'000}};
     }},
    {"clock set back an hour on the day of a half hour outage", March(10), 5, March(11), March(13),
     [](sim::Meter& meter, int) {
         meter.Outage(kDay + 3h, kDay + 3h + 30min);
         meter.ClockSets = {{kDay + 5h + 59min, -3600}};
     },
     0.5, 0.5},
    {"run time 1000 h ahead in one reading", March(10), 5, March(11), March(13),
     [](sim::Meter& meter, int) {
         meter.RunTimeSets = {{kDay + 14h + 30min, 1000 * 3600}, {kDay + 15h + 30min, -1000 * 3600}};
     }},
    {"counter set 1,000,000 m³ ahead for good", March(10), 5, March(11), March(13),
     [](sim::Meter& meter, int) {
         meter.PP(1).CounterSets = {{kDay + 14h + 30min, 1'000'000}};
     },
     0, 0, 1'000'000, 1},
    {"readings low, then high, then garbled", March(10), 5, March(11), March(13),
     [](sim::Meter& meter, int) {
         MisreadFrom(meter, kDay + 14h, 1, -20'000);
         MisreadFrom(meter, kDay + 15h, 1, 10'000);
         meter.PP(1).FaultyCounters[kDay + 16h] = 0x1234'5678;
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

/// A figure that is not available adds nothing.
std::int64_t Known(std::int64_t figure)
{
    return figure == kNotAvailable ? 0 : figure;
}

/// What a set's rows add up to.
Bill RowsOf(const ReportSet& set, bool heat)
{
    Numbers figures(9);
    for (const Row& row : set.Rows) {
        Numbers each = VolumesOf(row);
        each.push_back(heat ? (std::isfinite(row.Heat) ? WorkingOf(row.Heat, 0, true) : kNotAvailable)
                            : row.Qrab);
        each.push_back(row.TimeOn == kNotAvailable ? kNotAvailable : Seconds(row.TimeOn));
        for (std::size_t i = 0; i < figures.size(); ++i)
            figures[i] += Known(each[i]);
    }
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
    std::ranges::transform(figures, figures.begin(), Known);
    figures.push_back(WorkingOf(set.Totals.HeatItog, set.Totals.VrabItog, heat));
    figures.push_back(Seconds(set.Totals.TimeOnItog * (daily && set.Totals.Members.empty() ? 24 : 1)));
    if (ns == NsTotals::Together) {
        const Bill rows = RowsOf(set, heat);
        figures[1] = rows.Figures[1];
        figures[2] = rows.Figures[2];
    }
    return {figures};
}

Bill operator+(Bill left, const Bill& right)
{
    for (std::size_t i = 0; i < left.Figures.size(); ++i)
        left.Figures[i] += right.Figures.at(i);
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

    Bill HourlyBill() const
    {
        Bill sum{Numbers(9)};
        for (const ReportSet& set : Hourly)
            sum = sum + TotalsOf(set, Heat, false);
        return sum;
    }
};

// Property 1. A channel's rows also give each member's volume.
void ExpectRowsToAddUp(const ReportSet& set, bool heat, bool daily, NsTotals ns = NsTotals::Apart)
{
    SCOPED_TRACE("property 1, the rows of " + set.Totals.PeriodName.toStdString());
    Bill totals = TotalsOf(set, heat, daily, ns);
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
            figures[i] += Known(each[i]);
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
    for (const QString& line : set.HeadLines) {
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
        ASSERT_TRUE(opening && closing) << set.HeadLines.join('\n').toStdString();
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

/// Every builder sees a counter set: a heat meter's counter of mass, which no flow in m³ bounds, by the flow
/// that its own hours show.
bool SeesTheSet(const Fixture& fixture, const Builder& /*builder*/)
{
    return fixture.SetHours > 0;
}

/// The 700 to 900 families close each day at their own hour with a record of what they measured in it, the
/// hour in which a counter was set included.
bool BillsTheRecordersDays(const Builder& builder)
{
    return builder.Firmware != 470 && builder.Firmware != 655 && !builder.UserHour;
}

/// Hours in which the builder sees transducer 1's counter set, each billed as an hour without a record.
int SetHoursBilled(const Fixture& fixture, const Builder& builder)
{
    return SeesTheSet(fixture, builder) && !BillsTheRecordersDays(builder) ? fixture.SetHours : 0;
}

/// What transducer 1's readings gained within the period beyond its measured volume: what the counter was
/// set by, and what the meter passed in the hours of the sets, which no bill measures.
std::int64_t UnmeasuredGain(const Fixture& fixture, const Builder& builder)
{
    return SeesTheSet(fixture, builder) ? fixture.SetBy + 100 * SetHoursBilled(fixture, builder) : 0;
}

int HoursShownBefore(const Fixture& fixture, const Builder& builder)
{
    return fixture.HoursShownBeforeThePeriod(builder.UserHour.value_or(10));
}

/// The intact bill, with the hours of flow that the damaged meter's period holds beyond it at the meter's
/// flow (less those that its clock shows again before the period), and its hours without a record or without
/// power at the contract flow of 150 m³/h of each transducer, and less the hours in which transducer 1's
/// counter was set, which are billed at that contract flow as hours without a record. A channel counts
/// nothing at working conditions.
Bill Expected(Bill intact, const Fixture& fixture, const Builder& builder)
{
    const int transducers = builder.Channel == kSum ? 2 : 1;
    const double extra = fixture.ExtraHours - HoursShownBefore(fixture, builder);
    const double flow = 100 * extra * (transducers == 2 ? 3 : 1);
    const double working = builder.Channel == kSum ? 0 : 50 * extra * (builder.Firmware == 655 ? 1000 : 1);
    const double down = 150 * fixture.DownHours * transducers;
    Numbers& figures = intact.Figures;
    figures[0] += std::llround(flow);
    figures[1] += std::llround(down);
    figures[4] += std::llround(down);
    figures[6] += std::llround(flow + down);
    figures[7] += std::llround(working);
    figures[8] += std::llround(3600 * extra);

    constexpr std::int64_t kContractFlow = 150;
    const int set = SetHoursBilled(fixture, builder);
    figures[0] -= 100 * set;
    figures[1] += kContractFlow * set;
    figures[4] += kContractFlow * set;
    figures[6] += (kContractFlow - 100) * set;
    // A heat meter's counter of heat was not set, and its line bills the hour's heat.
    figures[7] -= builder.Channel == kSum || builder.Firmware == 655 ? 0 : 50 * set;
    // A channel's run time is the recorder's, which ran on: a member's set costs that member's figures alone.
    figures[8] -= builder.Channel == kSum ? 0 : 3600 * set;
    // A set that the builder cannot tell from what the meter counted is billed as counted.
    if (fixture.SetHours > 0 && !SeesTheSet(fixture, builder)) {
        figures[0] += fixture.SetBy;
        figures[6] += fixture.SetBy;
    }
    return intact;
}

/// What the pages of a 400 bill beside its requests at its own hour, where the period holds the recorder's
/// first hour: the days that requests bring are the recorder's own, which measured that hour, while its
/// pages keep no days, and a day cut from them has no reading before its oldest record, whose hour it bills
/// as one without power.
Bill PagesBesideRequests(const Fixture& fixture, const Builder& builder)
{
    if (builder.Firmware != 470 || builder.UserHour || fixture.First != fixture.From)
        return {Numbers(9)};
    return {{-100, 150, 0, 0, 150, 0, 50, -50, -3600}};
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
    const sim::Meter intact = MeterOf(builder, fixture->First, fixture->Days);
    sim::Meter meter = intact;
    fixture->Damage(meter, hour);

    const Reports reports(meter, builder, builder.Road, *fixture);
    ASSERT_FALSE(reports.Hourly.empty());
    ExpectRowsToAddUp(reports.Daily, reports.Heat, true, reports.DailyNs);
    for (const ReportSet& set : reports.Hourly)
        ExpectRowsToAddUp(set, reports.Heat, false);

    if (builder.Channel != kSum) {
        const std::int64_t between = 100 * HoursShownBefore(*fixture, builder);
        ExpectHeadsToGiveTheBill({reports.Daily}, UnmeasuredGain(*fixture, builder), between);
        ExpectHeadsToGiveTheBill(reports.Hourly, UnmeasuredGain(*fixture, builder), between);
    } else {
        ExpectMembersToBillAsTransducers(reports, meter, builder, *fixture);
    }

    if (DailyHourOf(builder) == builder.UserHour) {
        EXPECT_EQ(reports.HourlyBill(), reports.DailyBill()) << "property 3, daily and hourly";
    } else {
        const Reports ofItsPeriod(meter, DailyBuilderOf(builder), builder.Road, *fixture);
        EXPECT_EQ(ofItsPeriod.HourlyBill(), reports.DailyBill())
            << "property 3, daily and hourly at the daily report's hour";
    }

    if (builder.Road != ConnectionCode::RecorderDump) {
        const Reports pages(meter, builder, ConnectionCode::RecorderDump, *fixture);
        const Bill beside = PagesBesideRequests(*fixture, builder);
        EXPECT_EQ(reports.DailyBill() + beside, pages.DailyBill()) << "property 4, requests and pages, daily";
        EXPECT_EQ(reports.HourlyBill() + beside, pages.HourlyBill())
            << "property 4, requests and pages, hourly";
    }

    const Reports whole(intact, builder, builder.Road, *fixture);
    EXPECT_EQ(reports.DailyBill(), Expected(whole.DailyBill(), *fixture, DailyBuilderOf(builder)))
        << "property 5, the daily report beside the intact image";
    EXPECT_EQ(reports.HourlyBill(), Expected(whole.HourlyBill(), *fixture, builder))
        << "property 5, the hourly report beside the intact image";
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
