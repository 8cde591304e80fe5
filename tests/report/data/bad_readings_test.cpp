#include "report/data/report_run.h"
#include "sim/meter/family.h"

// A few hourly records in a row whose counter readings are wrong while their time is real, and run-time
// counters that ran ahead of the clock: they destroy no gas, and so may change no bill.
namespace tamiq {
namespace {

using namespace std::chrono_literals;
using namespace test;

/// At 100 m³/h from 1 to 4 March and billed at 150 m³/h. The standard counter stands at 102,900 m³ when the
/// record of 2 March 15:00 is closed. A second transducer measures 200 m³/h beside it.
sim::Meter IntactMeter(int firmware, int transducers = 1)
{
    sim::Meter meter(firmware, transducers);
    meter.PP(1).StartVolume = 100'000;
    return meter;
}

/// Run time set ahead at a time and, where it is one reading, set back an hour later, so that only the record
/// closed between shows it.
void SetRunTime(sim::Meter& meter, sim::Time when, std::int64_t seconds, bool oneReading)
{
    meter.RunTimeSets = {{when, seconds}};
    if (oneReading)
        meter.RunTimeSets.push_back({when + 1h, -seconds});
}

struct Damage {
    const char* Name;
    std::function<void(sim::Meter&)> Does;
    /// How many records from that of 15:00 on are no records for their counters; none where the damage lasts,
    /// or
    /// where it reaches the run time alone, whose reading costs its record nothing else.
    int BadRecords = 1;
    bool KeepsBookings = true; ///< they keep their time and what they book in their hours
};

/// A power cut while transducer 1's entry of 2 March 15:00 was written: all ones from its pressure on, so
/// that its НС1 time, НС2 volume and flags are none, while its counters are sound.
void TearFromPressure(sim::Meter& meter)
{
    meter.DamagedHours = {{.Hour = March(2, 15), .TornFrom = sim::HourField::Pressure, .Transducer = 1}};
}

/// The readings of `count` records from that of 2 March 15:00 on 20,000 m³ below what the counter counted.
void LowerReadings(sim::Meter& meter, int count)
{
    for (int hour = 0; hour < count; ++hour)
        meter.PP(1).FaultyCounters[March(2, 15 + hour)] = static_cast<std::uint32_t>(82'900 + 100 * hour);
}

/// A power cut while transducer 1's entry of 2 March 15:00 was written, once its standard counter was: all
/// ones from its working counter on. The standard counter measures the hour; nothing else of it is known.
void TearFromWorkingCounter(sim::Meter& meter)
{
    meter.DamagedHours = {
        {.Hour = March(2, 15), .TornFrom = sim::HourField::WorkingCounter, .Transducer = 1}};
}

const Damage kDamages[] = {
    {"counter of all ones but a byte",
     [](sim::Meter& meter) {
         meter.PP(1).FaultyCounters = {{March(2, 15), 0xFFFF'FF00}};
     }},
    {"counter 20,000 m³ low",
     [](sim::Meter& meter) {
         meter.PP(1).FaultyCounters = {{March(2, 15), 82'900}};
     }},
    {"counter 5,000 m³ high",
     [](sim::Meter& meter) {
         meter.PP(1).FaultyCounters = {{March(2, 15), 107'900}};
     }},
    {"counter 20,000 m³ low in two readings",
     [](sim::Meter& meter) {
         meter.PP(1).FaultyCounters = {{March(2, 15), 82'900}, {March(2, 16), 83'000}};
     },
     2},
    {"counter 5,000 m³ high in three readings",
     [](sim::Meter& meter) {
         meter.PP(1).FaultyCounters = {
             {March(2, 15), 107'900}, {March(2, 16), 108'000}, {March(2, 17), 108'100}};
     },
     3},
    {"counter 20,000 m³ low in four readings", [](sim::Meter& meter) { LowerReadings(meter, 4); }, 4},
    {"counter 20,000 m³ low in eight readings", [](sim::Meter& meter) { LowerReadings(meter, 8); }, 8},
    {"counter of all ones but a byte in two readings",
     [](sim::Meter& meter) {
         meter.PP(1).FaultyCounters = {{March(2, 15), 0xFFFF'FF00}, {March(2, 16), 0xFFFF'FF00}};
     },
     2},
    {"counter low, then high, then garbled",
     [](sim::Meter& meter) {
         meter.PP(1).FaultyCounters = {
             {March(2, 15), 82'900}, {March(2, 16), 113'000}, {March(2, 17), 0x1234'5678}};
     },
     3},
    {"run time 1000 h ahead in one reading",
     [](sim::Meter& meter) { SetRunTime(meter, March(2, 14, 30), 1000 * 3600, true); }, 0},
    {"run time half an hour ahead in one reading",
     [](sim::Meter& meter) { SetRunTime(meter, March(2, 14, 30), 1800, true); }, 0},
    {"run time 1000 h ahead from 15:00 on",
     [](sim::Meter& meter) { SetRunTime(meter, March(2, 14, 30), 1000 * 3600, false); }, 0},
    {"run time an hour ahead from 15:00 on",
     [](sim::Meter& meter) { SetRunTime(meter, March(2, 14, 30), 3600, false); }, 0},
    {"15:00 dated 2099, and run time an hour ahead from 16:00 on",
     [](sim::Meter& meter) {
         meter.DamagedHours = {{March(2, 15), sim::At(2099, 3, 2, 15)}};
         SetRunTime(meter, March(2, 15, 30), 3600, false);
     },
     1, false},
    {"entry torn from its pressure on", TearFromPressure, 0, false},
    {"entry torn from its working counter on", TearFromWorkingCounter, 0, false},
    {"run time set back 10 h from 15:00 on",
     [](sim::Meter& meter) { SetRunTime(meter, March(2, 14, 30), -10 * 3600, false); }, 0},
};

/// A recorder of a family, at its own reporting hour or at the user's.
struct Family {
    const char* Name;
    int Firmware;
    std::optional<int> UserHour;
};

const Family kFamilies[] = {{"800 at its own hour", 850, {}}, {"800 at hour 10", 850, 10},
                            {"800 at hour 23", 850, 23},      {"700 at hour 0", 750, 0},
                            {"900 at hour 10", 987, 10},      {"400", 450, {}}};

void PrintTo(const Family& family, std::ostream* out)
{
    *out << family.Name;
}

/// What a bill states: the volumes, run time and downtime of each row and of the whole, and the events that
/// its notes list.
struct Bill {
    std::vector<Numbers> Volumes;
    std::vector<double> Hours;
    QStringList Notes;
};

void Add(Bill& bill, const s800ReportItog& totals, double hours)
{
    Numbers volumes = VolumesOf(totals);
    volumes.insert(volumes.end(), {totals.Tns0Itog, totals.VrabItog});
    bill.Volumes.push_back(volumes);
    bill.Hours.push_back(hours);
}

bool operator==(const Bill& left, const Bill& right)
{
    if (left.Volumes != right.Volumes || left.Notes != right.Notes || left.Hours.size() != right.Hours.size())
        return false;
    for (std::size_t i = 0; i < left.Hours.size(); ++i) {
        if (std::abs(left.Hours[i] - right.Hours[i]) > 1e-9)
            return false;
    }
    return true;
}

void PrintTo(const Bill& bill, std::ostream* out)
{
    for (std::size_t i = 0; i < bill.Volumes.size(); ++i) {
        *out << "\n" << testing::PrintToString(bill.Volumes[i]);
        if (i < bill.Hours.size())
            *out << " " << bill.Hours[i] << " h";
    }
    *out << "\n" << bill.Notes.join('\n').toStdString();
}

/// The daily report's rows and totals over 1 to 4 March.
Bill DailyBill(const sim::Meter& meter, const Family& family)
{
    ReportRun run(meter);
    const ReportSet set = run.AtUserHour(family.UserHour).Daily();
    Bill bill;
    for (const Row& row : set.Rows) {
        bill.Volumes.push_back(VolumesOf(row));
        bill.Volumes.back().insert(bill.Volumes.back().end(), {row.Tns0, row.Qrab});
        bill.Hours.push_back(row.TimeOn);
    }
    Add(bill, set.Totals, set.Totals.TimeOnItog);
    bill.Notes = set.NoteText;
    return bill;
}

/// The totals and notes of each set of the hourly report over 1 to 4 March.
Bill HourlyBill(const std::vector<ReportSet>& sets)
{
    Bill bill;
    for (const ReportSet& set : sets) {
        Add(bill, set.Totals, set.Totals.TimeOnItog);
        bill.Notes += set.NoteText;
    }
    return bill;
}

/// The set of the day that holds a time.
const ReportSet& SetAt(const std::vector<ReportSet>& sets, sim::Time time)
{
    const auto set = std::ranges::find_if(sets, [time](const ReportSet& each) {
        return each.Totals.StartDateTime < time && time <= each.Totals.StartDateTime + 24h;
    });
    EXPECT_NE(set, sets.end());
    return set == sets.end() ? sets.at(0) : *set;
}

/// No row of a set shows a volume that no step of the counters gave, in all or for a member, and its rows
/// add up to its totals. `most` bounds a row's volume.
void ExpectSoundRows(const ReportSet& set, std::int64_t most)
{
    const auto sound = [most](std::int64_t volume) {
        return volume == kNotAvailable || (volume >= 0 && volume <= most);
    };
    std::int64_t channel = 0;
    std::vector<std::int64_t> members(set.Totals.Members.size());
    for (const Row& row : set.Rows) {
        EXPECT_PRED1(sound, row.Qnorm) << row.ReportDateText.toStdString();
        channel += std::max(row.Qnorm, 0);
        for (std::size_t slot = 0; slot < members.size(); ++slot) {
            const std::int32_t volume = row.PPQnu.at(set.Totals.Members[slot].Transducer - 1);
            EXPECT_PRED1(sound, volume) << row.ReportDateText.toStdString() << " of member " << slot;
            members[slot] += std::max(volume, 0);
        }
    }
    EXPECT_EQ(channel, set.Totals.VnuItog);
    for (std::size_t slot = 0; slot < members.size(); ++slot)
        EXPECT_EQ(members[slot], set.Totals.Members[slot].VnuItog) << "member " << slot;
}

class BadReadings : public testing::TestWithParam<Family> {};

// Each damage leaves both reports' rows, totals and notes as those of the intact image, which measured 2400
// m³ in 24 h on 2 March, without downtime. A reading that is no record for its counters keeps a row for what
// it books, without volume or run time: the hour after the bad readings takes their volume and run time, as
// after erased ones, and the day's rows add up to its totals. Nor does any row show a bad counter.
TEST_P(BadReadings, LeaveTheBillOfTheIntactImage)
{
    const Family& family = GetParam();
    const sim::Meter intact = IntactMeter(family.Firmware);
    const Bill daily = DailyBill(intact, family);
    ReportRun intactRun(intact);
    const std::vector<ReportSet> intactSets =
        intactRun.Over(March(1), March(3)).AtUserHour(family.UserHour).Hourly();
    const Bill hourly = HourlyBill(intactSets);
    ASSERT_EQ(intactSets.size(), 3U);
    EXPECT_EQ(intactSets[1].Totals.VnuItog, 2400);
    EXPECT_EQ(intactSets[1].Totals.Tns0Itog, 0);

    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.Name);
        sim::Meter meter = IntactMeter(family.Firmware);
        damage.Does(meter);
        EXPECT_EQ(DailyBill(meter, family), daily);

        ReportRun run(meter);
        const std::vector<ReportSet> sets = run.Over(March(1), March(3)).AtUserHour(family.UserHour).Hourly();
        EXPECT_EQ(HourlyBill(sets), hourly);
        const ReportSet& damaged = SetAt(sets, March(2, 15));
        const std::vector<Row>& rows = damaged.Rows;
        EXPECT_THAT(Each(damaged, &Row::Vnorm), testing::Contains(-256).Times(0));
        ExpectSoundRows(damaged, 100 * (damage.BadRecords + 1));
        if (damage.BadRecords == 0) {
            ASSERT_EQ(rows.size(), SetAt(intactSets, March(2, 15)).Rows.size());
            continue;
        }
        const QString next = QString::asprintf("02.03.24 %d:00", 15 + damage.BadRecords);
        const auto after = std::ranges::find(rows, next, &Row::ReportDateText);
        ASSERT_NE(after, rows.end());
        const auto first = std::ranges::find(rows, "02.03.24 14:00", &Row::ReportDateText);
        ASSERT_LT(first, after);
        EXPECT_EQ(after - first - 1, damage.KeepsBookings ? damage.BadRecords : 0);
        for (auto bad = std::next(first); bad != after; ++bad) {
            EXPECT_EQ((Numbers{bad->Qnorm, bad->Vnorm, bad->Tns0}),
                      (Numbers{kNotAvailable, kNotAvailable, 0}));
            EXPECT_EQ(bad->TimeOn, kNotAvailable);
        }
        EXPECT_EQ(after->Qnorm, 100 * (damage.BadRecords + 1));
        EXPECT_DOUBLE_EQ(after->TimeOn, damage.BadRecords + 1);
        EXPECT_EQ(after->Tns0, 0);
    }
}

/// Besides, in the hour that closes at 2 March 15:00, a quarter of an hour of a failed sensor and half an
/// hour out of the temperature range: its record books 900 s of НС1 and 50 m³ of НС2.
sim::Meter BookingMeter(int firmware, int transducers = 1)
{
    sim::Meter meter = IntactMeter(firmware, transducers);
    meter.Event(March(2, 14), March(2, 14, 15), sim::kSensorFailure);
    meter.Event(March(2, 14, 20), March(2, 14, 50), sim::kTemperatureOutOfRange);
    return meter;
}

/// What a row books: НС1 time and volume, НС2 volume, and the digits of its abnormal situations.
std::tuple<std::int32_t, std::int32_t, std::int32_t, QString> BookedBy(const Row& row)
{
    return {row.Tns1, row.Vns1, row.Vns2, row.HC};
}

const Row& RowAt(const std::vector<ReportSet>& sets, sim::Time time, const char* text)
{
    const std::vector<Row>& rows = SetAt(sets, time).Rows;
    const auto row = std::ranges::find(rows, text, &Row::ReportDateText);
    EXPECT_NE(row, rows.end()) << text;
    return row == rows.end() ? rows.at(0) : *row;
}

// A record that is no reading for its counters keeps what it books in its own hour, and only its counters'
// step is taken across: the day and the hour of 15:00 bill the НС1 time and НС2 volume of the intact image.
TEST_P(BadReadings, KeepWhatTheRecordBooks)
{
    const Family& family = GetParam();
    const sim::Meter intact = BookingMeter(family.Firmware);
    ReportRun intactRun(intact);
    const std::vector<ReportSet> intactSets =
        intactRun.Over(March(1), March(3)).AtUserHour(family.UserHour).Hourly();
    const Row& booked = RowAt(intactSets, March(2, 15), "02.03.24 15:00");
    EXPECT_EQ(booked.Tns1, 900);
    EXPECT_GT(booked.Vns2, 0);
    EXPECT_TRUE(booked.HC.contains('1') && booked.HC.contains('2')) << booked.HC.toStdString();

    for (const Damage& damage : kDamages) {
        if (!damage.KeepsBookings)
            continue;
        SCOPED_TRACE(damage.Name);
        sim::Meter meter = BookingMeter(family.Firmware);
        damage.Does(meter);
        EXPECT_EQ(DailyBill(meter, family), DailyBill(intact, family));
        ReportRun run(meter);
        const std::vector<ReportSet> sets = run.Over(March(1), March(3)).AtUserHour(family.UserHour).Hourly();
        EXPECT_EQ(HourlyBill(sets), HourlyBill(intactSets));
        EXPECT_EQ(BookedBy(RowAt(sets, March(2, 15), "02.03.24 15:00")), BookedBy(booked));
    }
}

// A torn entry's fields from its pressure on are none: its row shows them as not available and books no
// abnormal situation, while its counters measure its hour as the intact image's do.
TEST_P(BadReadings, ShowNoneOfATornEntrysFields)
{
    const Family& family = GetParam();
    sim::Meter meter = IntactMeter(family.Firmware);
    TearFromPressure(meter);
    ReportRun run(meter);
    const std::vector<ReportSet> sets = run.Over(March(1), March(3)).AtUserHour(family.UserHour).Hourly();
    const Row& torn = RowAt(sets, March(2, 15), "02.03.24 15:00");
    EXPECT_EQ((Numbers{torn.Qnorm, torn.Tns1, torn.Vns1, torn.Vns2}),
              (Numbers{100, kNotAvailable, kNotAvailable, kNotAvailable}));
    EXPECT_DOUBLE_EQ(torn.TimeOn, 1);
    EXPECT_TRUE(std::isnan(torn.Temperature) && std::isnan(torn.Pressure));
    EXPECT_FALSE(torn.NsMark) << torn.HC.toStdString();
}

/// A ring that holds a month before the reports and one after them, so that its ends lie far from 2 March.
void LengthenRing(sim::Meter& meter)
{
    meter.Start = sim::At(2024, 2, 1, 10);
    meter.End = sim::At(2024, 3, 31, 10);
}

/// Transducer 1's entry of 2 March 15:00 torn from its НС1 time on, and the record before it dated in 2000
/// or in 2099. The torn volume of НС2 reads 16,777,215 m³ on the 800 and 16,383,000 on the 400.
const std::pair<const char*, sim::Time> kLostStamps[] = {{"2000", sim::At(2000, 3, 2, 14)},
                                                         {"2099", sim::At(2099, 3, 2, 14)}};

void TearAfterALostStamp(sim::Meter& meter, sim::Time shown)
{
    meter.DamagedHours = {{March(2, 14), shown},
                          {.Hour = March(2, 15), .TornFrom = sim::HourField::Ns1Time, .Transducer = 1}};
}

// A torn record's fields are judged over the time since the record before it that has a real time, not
// since the ends of the ring that a lost stamp would be taken to: the torn record costs nothing but its own
// fields, which the intact image did not book, and its row bills the two hours that it closes.
TEST_P(BadReadings, CostATornRecordItsFieldsAloneWhateverTheStampBeforeIt)
{
    const Family& family = GetParam();
    sim::Meter intact = IntactMeter(family.Firmware);
    LengthenRing(intact);
    const Bill daily = DailyBill(intact, family);
    ReportRun intactRun(intact);
    const Bill hourly = HourlyBill(intactRun.Over(March(1), March(3)).AtUserHour(family.UserHour).Hourly());
    for (const auto& [name, shown] : kLostStamps) {
        SCOPED_TRACE(name);
        sim::Meter meter = intact;
        TearAfterALostStamp(meter, shown);
        EXPECT_EQ(DailyBill(meter, family), daily);
        ReportRun run(meter);
        const std::vector<ReportSet> sets = run.Over(March(1), March(3)).AtUserHour(family.UserHour).Hourly();
        EXPECT_EQ(HourlyBill(sets), hourly);
        const Row& torn = RowAt(sets, March(2, 15), "02.03.24 15:00");
        EXPECT_EQ((Numbers{torn.Qnorm, torn.Vns2, torn.Vns, torn.Vitog}),
                  (Numbers{200, kNotAvailable, kNotAvailable, 200}));
    }
}

/// Transducer 1's record of 2 March 15:00 books `volume` m³ of НС2.
void SpoilNs2Volume(sim::Meter& meter, std::uint32_t volume)
{
    const auto byte = [](std::uint32_t value, int shift) {
        return static_cast<std::uint8_t>(value >> shift);
    };
    if (sim::FamilyOf(meter.Firmware) == sim::Family::F400) {
        // Fourteen bits of mantissa under two of a decimal exponent.
        std::uint32_t mantissa = volume;
        std::uint32_t exponent = 0;
        for (; mantissa > 0x3FFF; mantissa /= 10)
            ++exponent;
        const std::uint32_t packed = exponent << 14 | mantissa;
        meter.DamagedHours = {{.Hour = March(2, 15), .Spoiled = {{30, {byte(packed, 0), byte(packed, 8)}}}}};
    } else {
        meter.DamagedHours = {
            {.Hour = March(2, 15),
             .Transducer = 1,
             .Spoiled = {{18, {byte(volume, 0), byte(volume, 8)}}, {23, {byte(volume, 16)}}}}};
    }
}

// A volume of НС2 passed within the record's hour: up to what the meter passes in an hour and a minute at the
// top of its range (39,709 m³/h) it is booked, beyond it it is no reading, though the counters' step may take
// a second hour for a clock set back. The 700 family's block tells no largest flow.
TEST_P(BadReadings, BookNoVolumeOfAbnormalSituationsBeyondWhatTheMeterPassesInTheHour)
{
    const Family& family = GetParam();
    if (sim::Within(family.Firmware, 700, 799))
        GTEST_SKIP() << "no largest flow";
    const sim::Meter intact = IntactMeter(family.Firmware);
    const Bill daily = DailyBill(intact, family);
    ReportRun intactRun(intact);
    const Bill hourly = HourlyBill(intactRun.Over(March(1), March(3)).AtUserHour(family.UserHour).Hourly());
    for (const auto& [volume, booked] : {std::pair{39'000, true}, {60'000, false}}) {
        SCOPED_TRACE(volume);
        sim::Meter meter = intact;
        SpoilNs2Volume(meter, volume);
        ReportRun run(meter);
        const std::vector<ReportSet> sets = run.Over(March(1), March(3)).AtUserHour(family.UserHour).Hourly();
        EXPECT_EQ(RowAt(sets, March(2, 15), "02.03.24 15:00").Vns2, booked ? volume : kNotAvailable);
        if (!booked) {
            EXPECT_EQ(DailyBill(meter, family), daily);
            EXPECT_EQ(HourlyBill(sets), hourly);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, BadReadings, testing::ValuesIn(kFamilies));

/// What a row or a set counted at working conditions: m³, or a heat meter's Gcal in thousandths.
std::int64_t WorkingOf(const Row& row, bool heat)
{
    if (!heat)
        return row.Qrab;
    return std::isfinite(row.Heat) ? std::llround(row.Heat * 1000) : kNotAvailable;
}

std::int64_t WorkingOf(const s800ReportItog& totals, bool heat)
{
    return heat ? std::llround(totals.HeatItog * 1000) : totals.VrabItog;
}

/// The hourly reports over 1 to 3 March of the intact image and of one that met `damage`, and both images'
/// daily reports.
struct DamagedReports {
    bool Heat = false;
    std::vector<ReportSet> IntactSets;
    std::vector<ReportSet> Sets;
    ReportSet IntactMonth;
    ReportSet Month;

    DamagedReports(const ReportCase& report, const std::function<void(sim::Meter&)>& damage)
        : Heat(report.Firmware == 655)
    {
        const sim::Meter intact = IntactMeter(report.Firmware);
        sim::Meter meter = intact;
        damage(meter);
        for (const auto& [image, sets, month] :
             {std::tuple{&intact, &IntactSets, &IntactMonth},
              std::tuple{static_cast<const sim::Meter*>(&meter), &Sets, &Month}}) {
            ReportRun hourly(*image, report.Link);
            *sets = hourly.Over(March(1), March(3)).AtUserHour(report.UserHour).Hourly();
            ReportRun daily(*image, report.Link);
            *month = daily.AtUserHour(report.UserHour).Daily();
        }
    }

    /// Each day's totals, and the daily report's rows and totals, are the intact image's.
    void ExpectTheIntactTotals() const
    {
        ASSERT_EQ(Sets.size(), IntactSets.size());
        for (std::size_t day = 0; day < Sets.size(); ++day) {
            SCOPED_TRACE(Sets[day].Totals.PeriodName.toStdString());
            EXPECT_EQ(VolumesOf(Sets[day].Totals), VolumesOf(IntactSets[day].Totals));
            EXPECT_EQ(WorkingOf(Sets[day].Totals, Heat), WorkingOf(IntactSets[day].Totals, Heat));
            EXPECT_DOUBLE_EQ(Sets[day].Totals.TimeOnItog, IntactSets[day].Totals.TimeOnItog);
        }
        EXPECT_EQ(VolumesOf(Month.Totals), VolumesOf(IntactMonth.Totals));
        EXPECT_EQ(WorkingOf(Month.Totals, Heat), WorkingOf(IntactMonth.Totals, Heat));
        ASSERT_EQ(Month.Rows.size(), IntactMonth.Rows.size());
        for (std::size_t i = 0; i < Month.Rows.size(); ++i)
            EXPECT_EQ(WorkingOf(Month.Rows[i], Heat), WorkingOf(IntactMonth.Rows[i], Heat)) << i;
    }
};

/// Transducer 1's entry of a time torn from its working counter on.
std::function<void(sim::Meter&)> TornAt(sim::Time torn)
{
    return [torn](sim::Meter& meter) {
        meter.DamagedHours = {{.Hour = torn, .TornFrom = sim::HourField::WorkingCounter, .Transducer = 1}};
    };
}

class BadWorkingReadings : public testing::TestWithParam<ReportCase> {};

// A working counter torn while the standard one was kept: the hour keeps its standard volume and run time,
// its working volume is not available, and the next hour takes that of both, 50 m³ (or Gcal) an hour, as the
// standard counter's reading that is none is taken across. Every other row and every total, at working
// conditions as at standard ones, is the intact image's; and so is the daily report.
TEST_P(BadWorkingReadings, TornCostTheWorkingVolumeOfTheirHourAlone)
{
    SCOPED_TRACE(GetParam().Name);
    const DamagedReports reports(GetParam(), TornAt(March(2, 15)));
    reports.ExpectTheIntactTotals();
    ASSERT_EQ(reports.Sets.size(), reports.IntactSets.size());
    int seen = 0;
    for (std::size_t day = 0; day < reports.Sets.size(); ++day) {
        const std::vector<Row>& rows = reports.Sets[day].Rows;
        const std::vector<Row>& intactRows = reports.IntactSets[day].Rows;
        ASSERT_EQ(rows.size(), intactRows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].ReportDateText.toStdString());
            EXPECT_EQ(rows[i].Qnorm, intactRows[i].Qnorm);
            EXPECT_DOUBLE_EQ(rows[i].TimeOn, intactRows[i].TimeOn);
            std::int64_t working = WorkingOf(intactRows[i], reports.Heat);
            if (rows[i].ReportDateText == "02.03.24 15:00") {
                working = kNotAvailable;
                ++seen;
            } else if (rows[i].ReportDateText == "02.03.24 16:00") {
                working += WorkingOf(intactRows.at(i - 1), reports.Heat);
                ++seen;
            }
            EXPECT_EQ(WorkingOf(rows[i], reports.Heat), working);
        }
    }
    EXPECT_EQ(seen, 2);
}

// Torn in the record of the reporting hour, the working counter's step across it is shared between the two
// days as a lost record's is: each day counts at working conditions what the intact image's does, and its
// rows add up to it.
TEST_P(BadWorkingReadings, TornAtTheReportingHourAreSharedByTheDaysOnEitherSide)
{
    SCOPED_TRACE(GetParam().Name);
    const DamagedReports reports(GetParam(), TornAt(March(2, GetParam().UserHour.value_or(10))));
    reports.ExpectTheIntactTotals();
    for (const ReportSet& set : reports.Sets) {
        std::int64_t rows = 0;
        for (const Row& row : set.Rows)
            rows += std::max<std::int64_t>(WorkingOf(row, reports.Heat), 0);
        EXPECT_EQ(rows, WorkingOf(set.Totals, reports.Heat)) << set.Totals.PeriodName.toStdString();
    }
}

// A working counter set far ahead for good, from 2 March 14:30 on, moved as no meter could in the hour that
// shows it: that hour's working volume is not available and out of every sum, while the standard counter and
// the run time bill every hour, and every other hour counts at working conditions, as the intact image does.
// A day that the recorder closed keeps its own record's working volume. A heat meter's heat is set beyond
// half its counter's range, which bounds it.
TEST_P(BadWorkingReadings, OfACounterSetForGoodLeaveOutTheHourOfItsStep)
{
    const ReportCase& report = GetParam();
    SCOPED_TRACE(report.Name);
    const DamagedReports reports(report, [&report](sim::Meter& meter) {
        meter.PP(1).WorkingCounterSets = {{March(2, 14, 30), report.Firmware == 655 ? 6'000'000 : 1'000'000}};
    });
    const bool recorded = report.Firmware != 450 && report.Firmware != 655 && !report.UserHour;
    ASSERT_EQ(reports.Sets.size(), reports.IntactSets.size());
    std::int64_t lost = 0;
    for (std::size_t day = 0; day < reports.Sets.size(); ++day) {
        const ReportSet& set = reports.Sets[day];
        const ReportSet& intactSet = reports.IntactSets[day];
        SCOPED_TRACE(set.Totals.PeriodName.toStdString());
        ASSERT_EQ(set.Rows.size(), intactSet.Rows.size());
        std::int64_t dayLost = 0;
        for (std::size_t i = 0; i < set.Rows.size(); ++i) {
            SCOPED_TRACE(set.Rows[i].ReportDateText.toStdString());
            const bool step = set.Rows[i].ReportDateText == "02.03.24 15:00";
            EXPECT_EQ(set.Rows[i].Qnorm, intactSet.Rows[i].Qnorm);
            EXPECT_EQ(WorkingOf(set.Rows[i], reports.Heat),
                      step ? kNotAvailable : WorkingOf(intactSet.Rows[i], reports.Heat));
            dayLost += step ? WorkingOf(intactSet.Rows[i], reports.Heat) : 0;
        }
        EXPECT_EQ(VolumesOf(set.Totals), VolumesOf(intactSet.Totals));
        EXPECT_DOUBLE_EQ(set.Totals.TimeOnItog, intactSet.Totals.TimeOnItog);
        EXPECT_EQ(WorkingOf(set.Totals, reports.Heat),
                  WorkingOf(intactSet.Totals, reports.Heat) - (recorded ? 0 : dayLost));
        lost += dayLost;
    }
    EXPECT_EQ(lost, reports.Heat ? 50'000 : 50);
    EXPECT_EQ(VolumesOf(reports.Month.Totals), VolumesOf(reports.IntactMonth.Totals));
    EXPECT_EQ(WorkingOf(reports.Month.Totals, reports.Heat),
              WorkingOf(reports.IntactMonth.Totals, reports.Heat) - (recorded ? 0 : lost));
}

INSTANTIATE_TEST_SUITE_P(
    , BadWorkingReadings,
    testing::Values(ReportCase{"800 at its own hour", 850, ConnectionCode::RecorderDump, {}},
                    ReportCase{"800 at hour 0", 850, ConnectionCode::RecorderDump, 0},
                    ReportCase{"800 over RTU at hour 23", 850, ConnectionCode::Rtu, 23},
                    ReportCase{"900 at hour 10", 987, ConnectionCode::RecorderDump, 10},
                    ReportCase{"400", 450, ConnectionCode::RecorderDump, {}},
                    ReportCase{"400 at hour 0", 450, ConnectionCode::RecorderDump, 0},
                    ReportCase{"heat meter", 655, ConnectionCode::RecorderDump, {}},
                    ReportCase{"heat meter at hour 23", 655, ConnectionCode::RecorderDump, 23}));

// Run time half an hour ahead from 3 March 0:00 on no longer hides the half hour without power at 3:00: the
// day bills it as the intact image does, 30 minutes or 75 m³, and runs 23.5 h.
TEST_P(BadReadings, HideNoOutage)
{
    const Family& family = GetParam();
    sim::Meter intact = IntactMeter(family.Firmware);
    intact.Outage(March(3, 3), March(3, 3, 30));
    sim::Meter meter = intact;
    meter.RunTimeSets = {{March(3, 0, 30), 1800}};

    const Bill daily = DailyBill(intact, family);
    EXPECT_EQ(DailyBill(meter, family), daily);
    ReportRun intactRun(intact);
    ReportRun run(meter);
    const std::vector<ReportSet> intactSets = intactRun.AtUserHour(family.UserHour).Hourly();
    const std::vector<ReportSet> sets = run.AtUserHour(family.UserHour).Hourly();
    EXPECT_EQ(HourlyBill(sets), HourlyBill(intactSets));
    const s800ReportItog& outage = SetAt(sets, March(3, 3)).Totals;
    EXPECT_EQ((Numbers{outage.Tns0Itog, outage.Vns0Itog, outage.VnuItog}), (Numbers{30, 75, 2350}));
    EXPECT_DOUBLE_EQ(outage.TimeOnItog, 23.5);
}

// A bad reading that closes a day is no record either: the day ends with the record before it and the next
// day takes its hour, the step across it shared at the edge, whose readings the head shows as the intact
// image's does. The period measures what the intact image does.
TEST(BadReadingsAtTheReportingHour, CloseNoDay)
{
    for (const Family& family : {kFamilies[1], kFamilies[5]}) {
        SCOPED_TRACE(family.Name);
        sim::Meter meter = IntactMeter(family.Firmware);
        meter.PP(1).FaultyCounters = {{March(2, 10), 0xFFFF'FF00}};
        ReportRun run(meter);
        ReportRun intact(IntactMeter(family.Firmware));
        const std::vector<ReportSet> sets = run.AtUserHour(family.UserHour).Hourly();
        const std::vector<ReportSet> intactSets = intact.AtUserHour(family.UserHour).Hourly();
        ASSERT_EQ(sets.size(), intactSets.size());
        std::int64_t measured = 0;
        std::int64_t intactMeasured = 0;
        for (std::size_t i = 0; i < sets.size(); ++i) {
            measured += sets[i].Totals.VnuItog;
            intactMeasured += intactSets[i].Totals.VnuItog;
            EXPECT_FALSE(sets[i].HeadText.join('\n').contains("4294967040"));
            EXPECT_THAT(Each(sets[i], &Row::Vnorm), testing::Contains(-256).Times(0));
        }
        EXPECT_EQ(measured, intactMeasured);
        EXPECT_EQ(sets[0].HeadText.last(), "на момент конца отчетного периода: Vсу=102400 м3; Vру=1200 м3");
    }
}

constexpr int kSum = 5;

/// Channel 5 sums transducers 1 and 2. Its records begin a day early, so that the recorder's first hour lies
/// before the reports.
sim::Meter IntactChannel(int firmware)
{
    sim::Meter meter = IntactMeter(firmware, 2);
    meter.Formulas = {0x0A};
    meter.Start = sim::At(2024, 2, 29, 10);
    return meter;
}

/// A run of readings 20,000 m³ low at an edge of the period 2 to 3 March: `Count` of them from `Shift` hours
/// after the record stamped at the edge.
struct EdgeRun {
    const char* Name;
    bool Opens; ///< the edge that opens the period, or the one that closes it
    int Count = 1;
    int Shift = 0;
    bool Working = false; ///< the working counter's readings 1,000 m³ low, in place of the standard one's
};

const EdgeRun kEdgeRuns[] = {{"one reading that opens the period", true},
                             {"three readings up to the opening", true, 3, -2},
                             {"two readings from the opening on", true, 2},
                             {"one reading that closes the period", false},
                             {"three readings up to the closing", false, 3, -2},
                             {"two readings from the closing on", false, 2},
                             {"one reading that closes the first day", true, 1, 24},
                             {"one working reading that closes the period", false, 1, 0, true},
                             {"one working reading that closes the first day", true, 1, 24, true}};

/// Both reports over 2 to 3 March: the daily one's rows, totals and head, and each hourly set's totals and
/// head, with what each counted at working conditions. The ring goes on for a day after the period.
std::pair<Bill, QStringList> EdgeBill(const sim::Meter& meter, const Family& family, int channel,
                                      ConnectionCode link = ConnectionCode::RecorderDump)
{
    const bool heat = meter.Firmware == 655;
    ReportRun daily(meter, link, channel);
    const ReportSet days = daily.Over(March(2), March(3)).AtUserHour(family.UserHour).Daily();
    Bill bill;
    for (const Row& row : days.Rows) {
        bill.Volumes.push_back(VolumesOf(row));
        bill.Volumes.back().push_back(WorkingOf(row, heat));
        bill.Hours.push_back(row.TimeOn);
    }
    Add(bill, days.Totals, days.Totals.TimeOnItog);
    bill.Volumes.back().push_back(WorkingOf(days.Totals, heat));
    bill.Notes = days.NoteText;
    QStringList heads = days.HeadText;
    ReportRun hourly(meter, link, channel);
    for (const ReportSet& set : hourly.Over(March(2), March(3)).AtUserHour(family.UserHour).Hourly()) {
        Add(bill, set.Totals, set.Totals.TimeOnItog);
        bill.Volumes.back().push_back(WorkingOf(set.Totals, heat));
        bill.Notes += set.NoteText;
        heads += set.HeadText;
    }
    return {bill, heads};
}

// Readings that leave the line and have not come back by the newest record are taken for a counter that was
// set: a day cut from its hours bills the hour of that step as one without a record, at the contract flow of
// 150 m³/h. Once the readings come back, the same day bills its gas whole. At its own hour the recorder's
// record of the day bills what it measured, whatever its hours read.
TEST(BadReadingsAtTheNewestEnd, BillTheirDayAsASetUntilTheyComeBack)
{
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "come back" : "not back yet");
        sim::Meter meter = IntactMeter(850);
        meter.End = back ? March(4, 15) : March(4, 11);
        for (sim::Time at = March(3, 16); at <= March(4, 11); at += 1h) {
            const auto hours = std::chrono::duration_cast<std::chrono::hours>(at - meter.Start).count();
            meter.PP(1).FaultyCounters[at] = static_cast<std::uint32_t>(100'000 + 100 * hours - 20'000);
        }
        for (const std::optional<int> hour : {std::optional<int>{}, std::optional(10), std::optional(0)}) {
            SCOPED_TRACE(hour.value_or(-1));
            ReportRun run(meter);
            const Numbers billed =
                back || !hour ? Numbers{2400, 0, 0, 0, 0, 0, 2400} : Numbers{2300, 0, 0, 0, 150, 0, 2450};
            EXPECT_EQ(VolumesOf(run.Over(March(3), March(3)).AtUserHour(hour).Daily().Totals), billed);
        }
    }
}

// A reading at an edge of the period is judged against the records beyond it, which the ring holds, as one
// inside is: no bill moves, and each head opens and closes with the readings at the edge that the bills share
// the step across it at, as the intact image's heads do. A period that the ring goes on past has ended. At
// the recorder's own hour the record of the day that the reading closes reads the same counter, which the
// hours judge as theirs; so do a channel's member's.
TEST(BadReadingsAtTheEdgesOfThePeriod, LeaveTheBillsAndHeadsOfTheIntactImage)
{
    struct Case {
        Family Of;
        sim::Meter Intact;
        int Channel = 1;
        ConnectionCode Link = ConnectionCode::RecorderDump;
    };
    std::vector<Case> cases;
    for (const Family& family : {kFamilies[0], Family{"900 at its own hour", 987, {}}, kFamilies[2],
                                 Family{"800 at hour 0", 850, 0}, kFamilies[3], kFamilies[4], kFamilies[5],
                                 Family{"400 at hour 23", 450, 23}, Family{"heat meter", 655, {}}})
        cases.push_back({family, IntactMeter(family.Firmware)});
    const std::size_t channel = cases.size();
    cases.push_back({Family{"channel 5's first member at its own hour", 860, {}}, IntactChannel(860), kSum});
    for (const int firmware : {850, 987, 470})
        cases.push_back({Family{"over RTU at its own hour", firmware, {}}, IntactMeter(firmware), 1,
                         ConnectionCode::Rtu});
    const std::size_t channelOverRtu = cases.size();
    cases.push_back({Family{"channel 5's first member over RTU at its own hour", 860, {}}, IntactChannel(860),
                     kSum, ConnectionCode::Rtu});
    // At the recorder's own hour a day whose record was lost is cut from its hours, and so are its readings.
    for (const std::size_t i : {std::size_t{0}, std::size_t{1}, channel, channelOverRtu}) {
        for (const auto& [name, closed] : {std::pair{"the first day's record lost", March(3, 10)},
                                           std::pair{"the last day's record lost", March(4, 10)}}) {
            Case lost = cases[i];
            lost.Of.Name = name;
            lost.Intact.DamagedDays = {{closed}};
            cases.push_back(lost);
        }
    }
    for (Case& each : cases) {
        const Family& family = each.Of;
        SCOPED_TRACE(testing::Message() << family.Name << ", " << each.Intact.Firmware
                                        << (each.Link == ConnectionCode::Rtu ? " over RTU" : ""));
        sim::Meter& intact = each.Intact;
        intact.End = March(5, 10);
        const auto [bill, heads] = EdgeBill(intact, family, each.Channel, each.Link);
        const int hour = family.UserHour.value_or(10);
        if (each.Channel == 1) {
            ASSERT_EQ(bill.Volumes.back()[0], 2400);
            // The counters at the edges: 100 m³/h, and 50 at working conditions, from 1 March 10:00; a heat
            // meter counts mass and heat.
            const int opens = 14 + hour;
            const auto at = [&family](int hours) {
                return QString(family.Firmware == 655 ? "М=%1 кг; Теплота=%2 Гкал" : "Vсу=%1 м3; Vру=%2 м3")
                    .arg(100'000 + 100 * hours)
                    .arg(50 * hours);
            };
            const QStringList daily = heads.mid(0, heads.indexOf(heads.front(), 1));
            EXPECT_THAT(daily, testing::Contains("на момент начала отчетного периода: " + at(opens)));
            EXPECT_THAT(daily, testing::Contains("на момент конца отчетного периода: " + at(opens + 48)));
        }
        for (const EdgeRun& run : kEdgeRuns) {
            SCOPED_TRACE(run.Name);
            sim::Meter meter = intact;
            const sim::Time edge = run.Opens ? March(2, hour) : March(4, hour);
            for (int reading = 0; reading < run.Count; ++reading) {
                const sim::Time closed = edge + std::chrono::hours(run.Shift + reading);
                const auto hours =
                    std::chrono::duration_cast<std::chrono::hours>(closed - intact.Start).count();
                if (run.Working)
                    meter.PP(1).FaultyWorkingCounters[closed] =
                        static_cast<std::uint32_t>(50 * hours - 1'000);
                else
                    meter.PP(1).FaultyCounters[closed] =
                        static_cast<std::uint32_t>(100'000 + 100 * hours - 20'000);
            }
            const auto [damagedBill, damagedHeads] = EdgeBill(meter, family, each.Channel, each.Link);
            EXPECT_EQ(damagedBill, bill);
            EXPECT_EQ(damagedHeads, heads);
        }
    }
}

/// A channel's bill states its members' totals besides its own.
void AddMembers(Bill& bill, const s800ReportItog& totals)
{
    for (const MemberTotals& member : totals.Members) {
        Numbers volumes = VolumesOf(member);
        volumes.insert(volumes.end(), {member.Tns0Itog, member.Tns1Itog});
        bill.Volumes.push_back(volumes);
    }
}

/// The daily report's rows, with each member's volume, and the totals of the channel and its members over 1
/// to 4 March.
Bill ChannelDailyBill(const sim::Meter& meter, const ReportCase& report)
{
    ReportRun run(meter, report.Link, kSum);
    const ReportSet set = run.AtUserHour(report.UserHour).Daily();
    ExpectSoundRows(set, 24 * 300);
    Bill bill;
    for (const Row& row : set.Rows) {
        bill.Volumes.push_back(VolumesOf(row));
        bill.Volumes.back().insert(bill.Volumes.back().end(), {row.Tns0, row.PPQnu[0], row.PPQnu[1]});
        bill.Hours.push_back(row.TimeOn);
    }
    Add(bill, set.Totals, set.Totals.TimeOnItog);
    AddMembers(bill, set.Totals);
    bill.Notes = set.NoteText;
    return bill;
}

/// The totals of the channel and its members in each set of the hourly report over 1 to 3 March, whose days
/// hold 2 March 15:00 at every hour.
Bill ChannelHourlyBill(const sim::Meter& meter, const ReportCase& report)
{
    ReportRun run(meter, report.Link, kSum);
    Bill bill;
    for (const ReportSet& set : run.Over(March(1), March(3)).AtUserHour(report.UserHour).Hourly()) {
        SCOPED_TRACE(set.Totals.PeriodName.toStdString());
        // The row after eight bad readings of transducer 1 carries nine of its hours.
        ExpectSoundRows(set, 9 * 100 + 200);
        Add(bill, set.Totals, set.Totals.TimeOnItog);
        AddMembers(bill, set.Totals);
        bill.Notes += set.NoteText;
    }
    return bill;
}

class BadReadingsOfAMember : public testing::TestWithParam<ReportCase> {};

// A virtual channel's member obeys the rules of a transducer: each bad reading of transducer 1, and run time
// that ran ahead in the records that the channel's members share, leave the channel's and each member's bill
// as the intact image's, and so does run time half an hour ahead that would hide half an hour without power.
TEST_P(BadReadingsOfAMember, LeaveTheBillOfTheIntactImage)
{
    const ReportCase& report = GetParam();
    SCOPED_TRACE(report.Name);
    struct Case {
        std::string Name;
        std::function<void(sim::Meter&)> Intact;
        std::function<void(sim::Meter&)> Damage;
    };
    const auto none = [](sim::Meter&) {};
    std::vector<Case> cases;
    for (const Damage& damage : kDamages)
        cases.push_back({damage.Name, none, damage.Does});
    // The second member has measured 5800 m³ by then.
    cases.push_back({"transducer 2's counter 5,000 m³ high", none, [](sim::Meter& meter) {
                         meter.PP(2).FaultyCounters = {{March(2, 15), 10'800}};
                     }});
    cases.push_back({"both members' counters wrong in one record", none, [](sim::Meter& meter) {
                         meter.PP(1).FaultyCounters = {{March(2, 15), 82'900}};
                         meter.PP(2).FaultyCounters = {{March(2, 15), 10'800}};
                     }});
    // The recorder's day is then cut from its hours at its own hour too.
    const auto loseDay = [](sim::Meter& meter) { meter.DamagedDays = {{March(3, 10)}}; };
    cases.push_back({"counter 20,000 m³ low in a day whose record is lost", loseDay, [](sim::Meter& meter) {
                         meter.PP(1).FaultyCounters = {{March(2, 15), 82'900}};
                     }});
    cases.push_back({"run time 1000 h ahead in one reading of a day whose record is lost", loseDay,
                     [](sim::Meter& meter) { SetRunTime(meter, March(2, 14, 30), 1000 * 3600, true); }});
    // The record keeps what it books: the member's НС1 time and НС2 volume of that hour.
    const auto book = [](sim::Meter& meter) {
        meter.Event(March(2, 14), March(2, 14, 15), sim::kSensorFailure);
        meter.Event(March(2, 14, 20), March(2, 14, 50), sim::kTemperatureOutOfRange);
    };
    cases.push_back({"counter 20,000 m³ low in an hour that books НС1 and НС2", book, [](sim::Meter& meter) {
                         meter.PP(1).FaultyCounters = {{March(2, 15), 82'900}};
                     }});
    cases.push_back({"run time 1000 h ahead in one reading of an hour that books НС1 and НС2", book,
                     [](sim::Meter& meter) { SetRunTime(meter, March(2, 14, 30), 1000 * 3600, true); }});
    cases.push_back({"run time half an hour ahead before an outage",
                     [](sim::Meter& meter) { meter.Outage(March(3, 3), March(3, 3, 30)); },
                     [](sim::Meter& meter) {
                         meter.RunTimeSets = {{March(3, 0, 30), 1800}};
                     }});
    cases.push_back({"НС2 volume of 60,000 m³ in an hour", none,
                     [](sim::Meter& meter) { SpoilNs2Volume(meter, 60'000); }});
    for (const auto& [name, shown] : kLostStamps) {
        cases.push_back({std::string("entry torn after a record dated ") + name, LengthenRing,
                         [shown](sim::Meter& meter) { TearAfterALostStamp(meter, shown); }});
    }

    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        sim::Meter intact = IntactChannel(report.Firmware);
        each.Intact(intact);
        sim::Meter meter = intact;
        each.Damage(meter);
        EXPECT_EQ(ChannelDailyBill(meter, report), ChannelDailyBill(intact, report));
        EXPECT_EQ(ChannelHourlyBill(meter, report), ChannelHourlyBill(intact, report));
    }
}

// The bad reading is no record for its member alone: the channel's hour keeps the other member's volume, and
// the member's next hour takes the volume of both.
TEST(ABadReadingOfAMember, IsTakenAcrossForThatMemberAlone)
{
    sim::Meter meter = IntactChannel(860);
    meter.PP(1).FaultyCounters = {{March(2, 15), 82'900}};
    for (const std::optional<int> hour : {std::optional<int>(), std::optional(0)}) {
        SCOPED_TRACE(hour.value_or(-1));
        ReportRun run(meter, ConnectionCode::RecorderDump, kSum);
        const ReportSet set = SetAt(run.Over(March(2), March(3)).AtUserHour(hour).Hourly(), March(2, 15));
        const auto rowAt = [&set](const char* text) {
            const auto row = std::ranges::find(set.Rows, text, &Row::ReportDateText);
            EXPECT_NE(row, set.Rows.end()) << text;
            return row == set.Rows.end() ? Row{} : *row;
        };
        const Row at15 = rowAt("02.03.24 15:00");
        const Row at16 = rowAt("02.03.24 16:00");
        for (const Row& row : {at15, at16}) {
            EXPECT_DOUBLE_EQ(row.TimeOn, 1);
            EXPECT_EQ(row.Tns0, 0);
        }
        EXPECT_EQ((Numbers{at15.Qnorm, at15.PPQnu[0], at15.PPQnu[1]}), (Numbers{200, kNotAvailable, 200}));
        EXPECT_EQ((Numbers{at16.Qnorm, at16.PPQnu[0], at16.PPQnu[1]}), (Numbers{400, 200, 200}));
    }
}

// A member's bad reading that closes a day closes none of its counters either: no head shows it, and the
// period measures what the intact image does, in all and for each member. The channel's records begin a day
// earlier, so that its first hour, which the recorder's life began with, lies before the period.
TEST(ABadReadingOfAMember, ClosesNoDay)
{
    sim::Meter intact = IntactChannel(860);
    intact.Start = sim::At(2024, 2, 29, 10);
    sim::Meter meter = intact;
    meter.PP(1).FaultyCounters = {{March(2, 10), 0xFFFF'FF00}};
    for (const std::optional<int> hour : {std::optional<int>(), std::optional(10)}) {
        SCOPED_TRACE(hour.value_or(-1));
        ReportRun run(meter, ConnectionCode::RecorderDump, kSum);
        ReportRun intactRun(intact, ConnectionCode::RecorderDump, kSum);
        const std::vector<ReportSet> sets = run.AtUserHour(hour).Hourly();
        const std::vector<ReportSet> intactSets = intactRun.AtUserHour(hour).Hourly();
        ASSERT_EQ(sets.size(), intactSets.size());
        Numbers measured(3);
        Numbers intactMeasured(3);
        for (std::size_t i = 0; i < sets.size(); ++i) {
            EXPECT_FALSE(sets[i].HeadText.join('\n').contains("4294967040")) << i;
            for (const auto& [set, sums] :
                 {std::pair{&sets[i], &measured}, {&intactSets[i], &intactMeasured}}) {
                (*sums)[0] += set->Totals.VnuItog;
                for (std::size_t slot = 0; slot < 2; ++slot)
                    (*sums)[slot + 1] += set->Totals.Members.at(slot).VnuItog;
            }
            // Each day bills its members' downtime as the intact image does: none, since the meter never
            // stopped.
            for (std::size_t slot = 0; slot < 2; ++slot)
                EXPECT_EQ(sets[i].Totals.Members.at(slot).Vns0Itog,
                          intactSets[i].Totals.Members.at(slot).Vns0Itog)
                    << i << ' ' << slot;
        }
        EXPECT_EQ(measured, intactMeasured);
        EXPECT_EQ(intactMeasured, (Numbers{3 * 7200, 3 * 2400, 3 * 4800}));
    }
}

// A transducer's readings of 3 March 8:00 to 10:00 are 5,000 m³ high, and so is its counter in the recorder's
// record of the day that the last of them closes, while the volume of that record is right. The flow triples
// in the hour before the day's edge, so that a share of the step across the run by run time would move gas
// between the days. Each day's rows add up to its totals, for a transducer and for a virtual channel's
// member, and both reports bill as the intact image.
TEST(BadReadingsAtTheReportingHour, LeaveEachDaysRowsAsMuchAsItsTotals)
{
    struct Case {
        const char* Name;
        sim::Meter Intact;
        int Transducer;
        int Channel;
        std::uint32_t CounterAt8; ///< what its counter counted by 3 March 8:00
    };
    const Case cases[] = {{"transducer 2", IntactMeter(850, 2), 2, 2, 46 * 200},
                          {"channel 5's first member", IntactChannel(860), 1, kSum, 100'000 + 94 * 100}};
    for (const Case& each : cases) {
        sim::Meter intact = each.Intact;
        const double flow = 100.0 * each.Transducer;
        intact.PP(each.Transducer).Varying = [flow](sim::Time hour) {
            const double times = hour == March(3, 9) ? 3 : 1;
            return sim::Conditions{.Flow = flow * times, .WorkingFlow = flow / 2 * times};
        };
        sim::Meter meter = intact;
        const auto high = static_cast<std::uint32_t>(each.CounterAt8 + 5'000);
        const auto step = static_cast<std::uint32_t>(flow);
        meter.PP(each.Transducer).FaultyCounters = {
            {March(3, 8), high}, {March(3, 9), high + step}, {March(3, 10), high + 4 * step}};
        for (const std::optional<int> hour : {std::optional<int>(), std::optional(0)}) {
            SCOPED_TRACE(testing::Message() << each.Name << " at " << hour.value_or(-1));
            ReportRun daily(meter, ConnectionCode::RecorderDump, each.Channel);
            ReportRun intactDaily(intact, ConnectionCode::RecorderDump, each.Channel);
            EXPECT_EQ(daily.AtUserHour(hour).Daily().Totals.VnuItog,
                      intactDaily.AtUserHour(hour).Daily().Totals.VnuItog);
            ReportRun run(meter, ConnectionCode::RecorderDump, each.Channel);
            ReportRun intactRun(intact, ConnectionCode::RecorderDump, each.Channel);
            const std::vector<ReportSet> sets = run.Over(March(2), March(3)).AtUserHour(hour).Hourly();
            const std::vector<ReportSet> intactSets =
                intactRun.Over(March(2), March(3)).AtUserHour(hour).Hourly();
            Bill bill = HourlyBill(sets);
            Bill intactBill = HourlyBill(intactSets);
            for (std::size_t day = 0; day < sets.size(); ++day) {
                SCOPED_TRACE(day);
                AddMembers(bill, sets[day].Totals);
                AddMembers(intactBill, intactSets.at(day).Totals);
                ExpectSoundRows(sets[day], 4 * 3 * 200);
            }
            EXPECT_EQ(bill, intactBill);
        }
    }
}

// A counter set for good at 14:30, 20,000 m³ back or 1,000,000 m³ ahead, on 2 March or on the recorder's
// first day; or readings 5,000 m³ high from 2 March 8:00 to 10:00, which put the counter of the first day's
// record off as well. The recorder's records of the days hold what it measured. At its hour, the hour of the
// step takes what of the day's volume the day's other rows did not measure, in the hour that its run-time
// counter ran; on the first day the first hour, whose opening readings the day's counter puts off, shares it.
// Each day's rows add up to its totals, which are those of the intact image, and none bills downtime.
TEST(CounterSetAtTheReportingHour, LeavesEachDaysRowsAsMuchAsItsTotals)
{
    struct Case {
        const char* Name;
        sim::Meter Intact;
        int Transducer;
        int Channel;
        double Flow; ///< what a row measures an hour, m³
    };
    const Case cases[] = {{"850", IntactMeter(850), 1, 1, 100},
                          {"987's transducer 2", IntactMeter(987, 2), 2, 2, 200},
                          {"860's first member", IntactChannel(860), 1, kSum, 300}};
    struct Damage {
        const char* Name;
        /// The transducer's counter reads `at8` at 2 March 8:00, and gains `flow` an hour.
        std::function<void(sim::Transducer&, std::uint32_t at8, std::uint32_t flow)> Does;
    };
    const Damage damages[] = {
        {"set back",
         [](sim::Transducer& pp, std::uint32_t, std::uint32_t) {
             pp.CounterSets = {{March(2, 14, 30), -20'000}};
         }},
        {"set ahead",
         [](sim::Transducer& pp, std::uint32_t, std::uint32_t) {
             pp.CounterSets = {{March(2, 14, 30), 1'000'000}};
         }},
        {"set back on the first day",
         [](sim::Transducer& pp, std::uint32_t, std::uint32_t) {
             pp.CounterSets = {{March(1, 14, 30), -20'000}};
         }},
        {"high at the first day's end",
         [](sim::Transducer& pp, std::uint32_t counter, std::uint32_t flow) {
             const std::uint32_t at8 = counter + 5'000;
             pp.FaultyCounters = {
                 {March(2, 8), at8}, {March(2, 9), at8 + flow}, {March(2, 10), at8 + 2 * flow}};
         }},
    };
    for (const Case& each : cases) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(testing::Message() << each.Name << ", " << damage.Name);
            sim::Meter meter = each.Intact;
            sim::Transducer& pp = meter.PP(each.Transducer);
            const auto flow = static_cast<std::uint32_t>(pp.Steady.Flow);
            const auto hoursTo8 = static_cast<std::uint32_t>((March(2, 8) - meter.Start) / 1h);
            damage.Does(pp, pp.StartVolume + hoursTo8 * flow, flow);
            ReportRun run(meter, ConnectionCode::RecorderDump, each.Channel);
            ReportRun intactRun(each.Intact, ConnectionCode::RecorderDump, each.Channel);
            const std::vector<ReportSet> sets = run.Hourly();
            const std::vector<ReportSet> intactSets = intactRun.Hourly();
            ASSERT_EQ(sets.size(), intactSets.size());
            for (std::size_t day = 0; day < sets.size(); ++day) {
                SCOPED_TRACE(day);
                const ReportSet& set = sets[day];
                ExpectSoundRows(set, static_cast<std::int64_t>(3 * each.Flow));
                Bill bill;
                Bill intactBill;
                Add(bill, set.Totals, set.Totals.TimeOnItog);
                Add(intactBill, intactSets[day].Totals, intactSets[day].Totals.TimeOnItog);
                AddMembers(bill, set.Totals);
                AddMembers(intactBill, intactSets[day].Totals);
                EXPECT_EQ(bill, intactBill);
                double hours = 0;
                std::int64_t working = 0;
                for (const Row& row : set.Rows) {
                    // A record that is no reading for its counters has no volume or run time of its own.
                    hours += std::max(row.TimeOn, 0.0);
                    // A channel's row may hold hours of one member that another's row showed.
                    if (row.Qnorm != kNotAvailable && set.Totals.Members.empty()) {
                        EXPECT_NEAR(row.Qnorm, each.Flow * row.TimeOn, 1) << row.ReportDateText.toStdString();
                    }
                    working += std::max(row.Qrab, 0);
                    EXPECT_EQ(row.Tns0, 0) << row.ReportDateText.toStdString();
                    EXPECT_FALSE(row.HC.contains('0')) << row.ReportDateText.toStdString();
                }
                EXPECT_NEAR(hours, set.Totals.TimeOnItog, 1e-6);
                EXPECT_EQ(working, set.Totals.VrabItog);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    , BadReadingsOfAMember,
    testing::Values(ReportCase{"860 at its own hour", 860, ConnectionCode::RecorderDump, {}},
                    ReportCase{"860 at hour 0", 860, ConnectionCode::RecorderDump, 0},
                    ReportCase{"860 at hour 10", 860, ConnectionCode::RecorderDump, 10},
                    ReportCase{"860 at hour 23", 860, ConnectionCode::RecorderDump, 23},
                    ReportCase{"850 over RTU", 850, ConnectionCode::Rtu, {}},
                    ReportCase{"850 over RTU at hour 0", 850, ConnectionCode::Rtu, 0},
                    ReportCase{"987 at its own hour", 987, ConnectionCode::RecorderDump, {}},
                    ReportCase{"987 at hour 23", 987, ConnectionCode::RecorderDump, 23}));

// A working counter left all ones in the record before a day's edge, whose own record was lost: the step
// across the edge is shared by the standard counter alone, and the torn reading costs no more than its field.
TEST(ATornWorkingCounter, BeforeALostRecordAtTheEdgeOfADayCostsNoStandardVolume)
{
    for (const int firmware : {450, 860}) {
        for (const std::optional<int> hour : {std::optional<int>(), std::optional(0), std::optional(10)}) {
            for (const ConnectionCode link : {ConnectionCode::RecorderDump, ConnectionCode::Rtu}) {
                SCOPED_TRACE(testing::Message()
                             << firmware << " at " << hour.value_or(-1) << " by " << static_cast<int>(link));
                sim::Meter lost = IntactMeter(firmware);
                lost.DamagedHours = {{.Hour = March(2, 10)}};
                sim::Meter torn = lost;
                torn.LostFields = {{March(2, 9), sim::LostField::WorkingCounter}};
                for (const bool daily : {true, false}) {
                    const auto billed = [&](const sim::Meter& meter) {
                        ReportRun run(meter, link);
                        run.Over(March(1), March(2)).AtUserHour(hour);
                        std::int64_t volume = 0;
                        for (const ReportSet& set : daily ? std::vector{run.Daily()} : run.Hourly())
                            volume += set.Totals.VnuItog;
                        return volume;
                    };
                    EXPECT_EQ(billed(torn), billed(lost)) << (daily ? "daily" : "hourly");
                }
            }
        }
    }
}

/// Where one run-time reading lies 5,000 h ahead of what the recorder counted, some hours after the record
/// that opens the period.
struct RunTimeOff {
    const char* Name;
    int After = 0;
    bool Newest = false; ///< the ring ends with that record
    bool DayToo = false; ///< the day's record closed then shows it too, as where the counter read wrong then
};

const RunTimeOff kRunTimesOff[] = {{"closing the period", 24},
                                   {"closing the period, the newest record", 24, true},
                                   {"closing the period, in the day's record too", 24, false, true},
                                   {"opening the period", 0},
                                   {"within the period", 5}};

/// A report's rows and totals, with the run time of each, and the lines of its heads that state the run time.
struct RunTimeBill {
    std::vector<std::pair<std::int64_t, double>> Rows;
    QStringList RunTimeLines;

    void Add(const ReportSet& set)
    {
        for (const Row& row : set.Rows)
            Rows.emplace_back(row.Qnorm, row.TimeOn);
        Rows.emplace_back(set.Totals.VnuItog, set.Totals.TimeOnItog);
        for (const QString& line : set.HeadText) {
            if (line.contains("нар"))
                RunTimeLines << line;
        }
    }
};

RunTimeBill BillOfTheThirdOfMarch(const sim::Meter& meter, ConnectionCode link, std::optional<int> hour,
                                  bool daily, int channel = 1)
{
    ReportRun run(meter, link, channel);
    run.Over(March(3), March(3)).AtUserHour(hour);
    RunTimeBill bill;
    for (const ReportSet& set : daily ? std::vector{run.Daily()} : run.Hourly())
        bill.Add(set);
    return bill;
}

// A meter powered throughout from 1 March 10:00, whose run time at a moment is so the hours since then, with
// one run-time reading 5,000 h ahead. The heads of 3 March state the run time that the recorder had counted
// at the ends of the day, 48 to 72 h from 10:00 and 38 to 62 h from 0:00, wherever that reading lies, and
// the rows and totals, Tвкл among them, are those of the intact meter.
TEST(ARunTimeReadingOffItsLine, MovesNoHeadsRunTime)
{
    using enum ConnectionCode;
    const struct {
        int Firmware;
        ConnectionCode Link;
    } recorders[] = {{450, RecorderDump}, {450, Rtu}, {850, Fl2Recorder}, {850, Rtu},
                     {987, Fl2Recorder},  {987, Rtu}, {960, Rtu}};
    for (const auto& recorder : recorders) {
        for (const std::optional<int> hour : kReportingHours) {
            const int opensAt = hour.value_or(10);
            const QString ends = QString("%1,0..%2,0").arg(48 - 10 + opensAt).arg(72 - 10 + opensAt);
            sim::Meter intact(recorder.Firmware);
            intact.End = March(5, 10);
            for (const RunTimeOff& off : kRunTimesOff) {
                SCOPED_TRACE(testing::Message()
                             << recorder.Firmware << " by " << static_cast<int>(recorder.Link) << " at "
                             << (hour ? "the user's hour " : "its own hour ") << opensAt << ", " << off.Name);
                const sim::Time at = March(3, opensAt) + std::chrono::hours(off.After);
                sim::Meter meter = intact;
                if (off.Newest)
                    meter.End = at;
                if (off.DayToo)
                    meter.RunTimeSets = {{at - 30min, 5000 * 3600}, {at + 30min, -5000 * 3600}};
                else
                    meter.FaultyRunTimes = {{at, at - meter.Start + 5000h}};
                for (const bool daily : {true, false}) {
                    const RunTimeBill bill = BillOfTheThirdOfMarch(meter, recorder.Link, hour, daily);
                    sim::Meter same = intact;
                    same.End = meter.End;
                    EXPECT_EQ(bill.Rows, BillOfTheThirdOfMarch(same, recorder.Link, hour, daily).Rows)
                        << (daily ? "daily" : "hourly");
                    ASSERT_FALSE(bill.RunTimeLines.isEmpty());
                    for (const QString& line : bill.RunTimeLines)
                        EXPECT_TRUE(line.endsWith(ends))
                            << line.toStdString() << (daily ? " daily" : " hourly");
                }
            }
        }
    }
}

// A recorder off from 2 March 20:00 to 4 March 12:00 stood through 3 March at the readings of its last record
// before, of 20:00, whose run-time reading lies 5,000 h ahead of what it had counted: the day bills what it
// bills without that reading, and its head stands at the run time that the readings around tell. The counter
// read 33 h at 19:00 and 35 h at 13:00 after the outage, 2 h in 42 h of the clock, of which 41 h lie after
// 20:00: 35 − 2 × 41 / 42 = 33.05 h.
TEST(ARunTimeReadingOffItsLine, BeforeADayStoodThroughLeavesTheRunTimeThatTheRecorderCounted)
{
    const struct {
        int Firmware;
        int Channel = 1;
    } recorders[] = {{450}, {850}, {812, 5}};
    for (const auto& [firmware, channel] : recorders) {
        for (const std::optional<int> hour : kReportingHours) {
            SCOPED_TRACE(testing::Message()
                         << firmware << " channel " << channel << " at " << hour.value_or(-1));
            sim::Meter intact(firmware, channel == 5 ? 2 : 1);
            intact.End = March(5, 10);
            intact.Outage(March(2, 20), March(4, 12));
            sim::Meter meter = intact;
            meter.FaultyRunTimes = {{March(2, 20), March(2, 20) - meter.Start + 5000h}};
            const auto billOf = [&](const sim::Meter& of) {
                return BillOfTheThirdOfMarch(of, ConnectionCode::Fl2Recorder, hour, false, channel);
            };
            const RunTimeBill bill = billOf(meter);
            EXPECT_EQ(bill.Rows, billOf(intact).Rows);
            ASSERT_FALSE(bill.RunTimeLines.isEmpty());
            for (const QString& line : bill.RunTimeLines)
                EXPECT_TRUE(line.endsWith("33,0..33,0")) << line.toStdString();
        }
    }
}

// A meter off from 3 March 14:00 to 16:00, whose contract flow of 150 m³/h became 900 m³/h on 4 March 12:00,
// with the run-time reading of 3 March 14:00, as it went off, 5,000 h ahead: the outage is billed at the
// contract in force then, 2 h at 150 m³/h, on every road and at every reporting hour, as the run time that
// the recorder counted tells, and not at the contract that the reading would have it in.
TEST(ARunTimeReadingOffItsLine, LeavesAnOutageBilledAtTheContractInForce)
{
    using enum ConnectionCode;
    const struct {
        int Firmware;
        ConnectionCode Link;
    } recorders[] = {{850, Fl2Recorder}, {850, Rtu}, {860, Rtu}, {987, Fl2Recorder}};
    for (const auto& [firmware, link] : recorders) {
        for (const std::optional<int> hour : kReportingHours) {
            SCOPED_TRACE(testing::Message()
                         << firmware << " by " << static_cast<int>(link) << " at " << hour.value_or(-1));
            sim::Meter meter(firmware);
            meter.End = March(5, 10);
            meter.Outage(March(3, 14), March(3, 16));
            meter.PP(1).ContractChanges = {{March(1, 12), {.Flow = 150}}, {March(4, 12), {.Flow = 900}}};
            meter.FaultyRunTimes = {{March(3, 14), March(3, 14) - meter.Start + 5000h}};
            for (const bool daily : {true, false}) {
                ReportRun run(meter, link);
                run.Over(March(3), March(3)).AtUserHour(hour);
                std::int64_t billed = 0;
                for (const ReportSet& set : daily ? std::vector{run.Daily()} : run.Hourly())
                    billed += set.Totals.VnsItog;
                EXPECT_EQ(billed, 2 * 150) << (daily ? "daily" : "hourly");
            }
        }
    }
}

} // namespace
} // namespace tamiq
