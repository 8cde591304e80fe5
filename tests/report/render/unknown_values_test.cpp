#include "report/data/report_run.h"
#include "report/render/report_document.h"
#include "report/render/report_tables.h"
#include "sim/sample_meter.h"

#include <QRegularExpression>

// Whatever a report cannot tell prints "*", never the number that stands for it inside.
namespace tamiq {
namespace {

using namespace test;
using enum ConnectionCode;
using testing::_;

constexpr int kSum = 5;

/// Transducer 1's counter starts at 100,000 m³, so that a first record's counters are no volume of its hour.
/// Channel 5 is the sum of both transducers.
sim::Meter TwoLines(int firmware)
{
    sim::Meter meter(firmware, 2);
    meter.Formulas = {0x0A};
    meter.PP(1).StartVolume = 100'000;
    return meter;
}

sim::Meter TroubledTwoLines(int firmware)
{
    sim::Meter meter = TroubledMeter(firmware, 2);
    meter.Formulas = {0x0A};
    return meter;
}

/// The flow of the contract before 2 March 13:00 is lost with the oldest changes of a wrapped ring.
sim::Meter LosingTheContract(sim::Meter meter)
{
    meter.PP(1).ContractChanges = {{March(2, 13), {.Flow = 600, .Losses = 10}}};
    meter.PP(1).ConstantsRing = sim::RingPosition{1, 7};
    return meter;
}

/// A recorder whose rings have not wrapped, read from a copy or over a link, damaged or at an edge.
struct Image {
    const char* Name;
    std::function<sim::Meter()> Makes;
    ConnectionCode Link = RecorderDump;
    std::vector<int> Channels = {1};
    sim::Time From = March(1);
    sim::Time To = March(4);
    /// The recorder's own, and users' hours.
    std::vector<std::optional<int>> Hours = {std::nullopt, 0, 10, 23};
};

void PrintTo(const Image& image, std::ostream* out)
{
    *out << image.Name;
}

const Image kImages[] = {
    {"800_from_its_first_hour", [] { return TwoLines(860); }, RecorderDump, {1, 2, kSum}},
    {"900_from_its_first_hour", [] { return TwoLines(987); }, Fl2Recorder, {1, 2, kSum}},
    {"800_from_its_first_hour_over_RTU", [] { return TwoLines(860); }, Rtu, {1, kSum}},
    {"800_whose_hour_ring_wrapped",
     [] {
         sim::Meter meter = TwoLines(860);
         meter.HourRing = sim::RingPosition{.Lap = 3, .Position = 40};
         return meter;
     },
     RecorderDump,
     {1, kSum}},
    {"800_with_its_first_entries_erased",
     [] {
         sim::Meter meter = TwoLines(860);
         meter.DamagedHours = {{.Hour = March(1, 11), .Transducer = 1},
                               {.Hour = March(1, 12), .Transducer = 2}};
         return meter;
     },
     RecorderDump,
     {1, 2, kSum}},
    {"800_with_erased_and_torn_records",
     [] {
         sim::Meter meter = TwoLines(860);
         meter.DamagedHours = {{.Hour = March(2, 15), .Transducer = 1},
                               {.Hour = March(2, 18), .TornFrom = sim::HourField::Pressure, .Transducer = 2},
                               {.Hour = March(3, 4), .KeepsTime = true},
                               {.Hour = March(3, 10)}};
         meter.DamagedDays = {{March(2, 10)}};
         return meter;
     },
     RecorderDump,
     {1, 2, kSum}},
    {"800_with_torn_day_records",
     [] {
         sim::Meter meter = TwoLines(860);
         meter.DamagedDays = {{.Closed = March(2, 10), .Spoiled = {{40, Bytes(26, 0xFF)}}},
                              {.Closed = March(3, 10), .Spoiled = {{52, Bytes(4, 0xFF)}}, .Transducer = 2}};
         return meter;
     },
     RecorderDump,
     {1, 2, kSum}},
    {"800_with_bad_readings",
     [] {
         sim::Meter meter = TwoLines(860);
         meter.PP(1).FaultyCounters = {{March(2, 15), 0xFFFF'FFFF}, {March(3, 15), 82'900}};
         meter.PP(2).FaultyCounters = {{March(1, 11), 0xFFFF'FFFF}};
         meter.RunTimeSets = {{March(2, 20, 30), 1000 * 3600}, {March(2, 21, 30), -1000 * 3600}};
         return meter;
     },
     RecorderDump,
     {1, 2, kSum}},
    {"800_with_outages_and_events", [] { return TroubledTwoLines(850); }, RecorderDump, {1, kSum}},
    {"800_with_outages_and_events_over_RTU", [] { return TroubledTwoLines(860); }, Rtu, {1, kSum}},
    {"800_without_a_contract",
     [] { return LosingTheContract(TroubledTwoLines(850)); },
     RecorderDump,
     {1, kSum}},
    {"800_read_before_it_closed_its_day",
     [] {
         sim::Meter meter = ReadMidDay(860, 2);
         meter.Formulas = {0x0A};
         return meter;
     },
     RecorderDump,
     {1, kSum}},
    {"800_with_stamps_of_other_hours",
     [] {
         sim::Meter meter = TwoLines(860);
         meter.DamagedHours = {{.Hour = March(2, 15), .Shown = March(2, 14)},
                               {.Hour = March(3, 10), .Shown = sim::At(2000, 1, 1)}};
         meter.HoursWrittenTwice = {March(2, 20)};
         meter.DaysWrittenTwice = {March(3, 10)};
         return meter;
     },
     RecorderDump,
     {1, kSum}},
    {"800_whose_losses_are_all_ones",
     [] {
         sim::Meter meter = TroubledTwoLines(850);
         meter.PP(1).Contract.Losses = 0xFFFF'FFFF;
         return meter;
     },
     RecorderDump,
     {1, kSum}},
    {"800_whose_contract_changed_to_all_ones",
     [] {
         sim::Meter meter = TroubledTwoLines(850);
         meter.PP(1).ContractChanges = {{March(1, 12), {.Flow = 150, .Losses = 10}},
                                        {March(2, 13), {.Flow = 0xFFFF'FFFF, .Losses = 0xFFFF'FFFF}}};
         return meter;
     },
     RecorderDump,
     {1, kSum}},
    {"900_with_outages_and_events", [] { return TroubledMeter(987); }, Fl2Recorder},
    {"400_from_its_first_hour",
     [] {
         sim::Meter meter(450);
         meter.PP(1).StartVolume = 100'000;
         return meter;
     }},
    {"400_with_erased_and_torn_records",
     [] {
         sim::Meter meter(450);
         meter.DamagedHours = {{.Hour = March(2, 15)},
                               {.Hour = March(2, 18), .TornFrom = sim::HourField::Pressure},
                               {.Hour = March(3, 4), .KeepsTime = true},
                               {.Hour = March(3, 10)}};
         return meter;
     }},
    {"400_with_outages_and_events", [] { return TroubledMeter(450); }},
    {"400_read_before_it_closed_its_day", [] { return ReadMidDay(450); }},
    {"400_whose_contract_changed_to_all_ones",
     [] {
         sim::Meter meter = TroubledMeter(450);
         meter.PP(1).ContractChanges = {{March(1, 12), {.Flow = 150, .WarmFlow = 120}},
                                        {March(2, 13), {.Flow = 0xFFFF'FFFF, .WarmFlow = 0xFFFF'FFFF}}};
         return meter;
     }},
    {"400_with_outages_and_events_over_RTU", [] { return TroubledMeter(470); }, Rtu},
    {"400_without_a_contract", [] { return LosingTheContract(TroubledMeter(450)); }},
    {"heat_meter", [] { return TroubledMeter(655); }},
    // The ring no longer holds the hours of 10 December, and the record of that day lost its НС0 and НС1
    // times: the day had 30 minutes without power.
    {"800_with_a_torn_day_whose_hours_are_lost",
     [] {
         sim::Meter meter = sim::SampleMeter(812);
         meter.Outage(sim::At(2023, 12, 10, 13, 0), sim::At(2023, 12, 10, 13, 30));
         meter.DamagedDays = {
             {.Closed = sim::At(2023, 12, 11, 10), .Spoiled = {{12, Bytes(2, 0xFF)}, {48, Bytes(2, 0xFF)}}}};
         return meter;
     },
     RecorderDump,
     {1, kSum},
     sim::At(2023, 12, 9),
     sim::At(2023, 12, 11),
     {std::nullopt}},
};

/// A negative number as a cell or a line prints it; a dash between dates or before a name is none.
const QRegularExpression kNegative(R"((^|[\s=(;:])-\d)");

/// Every figure of these meters is a count, a volume, a time or a reading, and so never below 0, but for the
/// temperatures. A channel that is a sum cannot be below 0 either. The mark of a value that is not available
/// may also show as its 32 bits, all ones, read without a sign.
bool ShowsAMark(const QString& text)
{
    return kNegative.match(text).hasMatch() || text.contains("4294967295") || text.contains("42949672,95");
}

void ExpectNoMark(const Report& report, const char* kind)
{
    SCOPED_TRACE(kind);
    for (const Section& section : ComposeDocument(report)) {
        for (const Block& block : section.Blocks) {
            if (const auto* paragraph = std::get_if<Paragraph>(&block)) {
                // The head tells the range of the temperature sensor.
                EXPECT_TRUE(paragraph->Text.contains("°C") || !ShowsAMark(paragraph->Text))
                    << paragraph->Text.toStdString();
            } else if (const auto* table = std::get_if<Table>(&block)) {
                for (const TableRow& row : table->Rows) {
                    for (std::size_t column = 0; column < row.Cells.size(); ++column) {
                        const QString& heading = table->Columns.at(column).Title;
                        EXPECT_TRUE(heading.startsWith("t<sub>") || !ShowsAMark(row.Cells[column]))
                            << heading.toStdString() << " of " << row.Cells.front().toStdString() << " "
                            << row.Cells.at(std::min<std::size_t>(1, row.Cells.size() - 1)).toStdString()
                            << ": " << row.Cells[column].toStdString();
                    }
                }
            }
        }
    }
}

struct UnknownValues : testing::TestWithParam<Image> {};

TEST_P(UnknownValues, PrintAsNotAvailableOnEveryPage)
{
    const sim::Meter meter = GetParam().Makes();
    for (const int channel : GetParam().Channels) {
        for (const std::optional<int> hour : GetParam().Hours) {
            SCOPED_TRACE(testing::Message() << "channel " << channel << " at " << hour.value_or(-1));
            ReportRun daily(meter, GetParam().Link, channel);
            daily.Over(GetParam().From, GetParam().To).AtUserHour(hour).Daily();
            ExpectNoMark(daily.Report, "daily");
            ReportRun hourly(meter, GetParam().Link, channel);
            hourly.Over(GetParam().From, GetParam().To).AtUserHour(hour).Hourly();
            ExpectNoMark(hourly.Report, "hourly");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, UnknownValues, testing::ValuesIn(kImages),
                         [](const testing::TestParamInfo<Image>& image) { return image.param.Name; });

// Nothing tells what the recorder's first hour gained at a user's hour: the channel, its members and its
// hours on print "*" there alike, also where the channel is a difference, which may be -1. The ten hours of
// its day before it come first, as hours without a record.
TEST(UnknownValuesOfAChannel, AreNotAvailableInTheRecordersFirstHour)
{
    for (const std::uint8_t formula : {0x0A, 0x0E}) {
        sim::Meter meter = TwoLines(860);
        meter.Formulas = {formula};
        for (const ConnectionCode link : {RecorderDump, Rtu}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(formula) << " by " << static_cast<int>(link));
            ReportRun run(meter, link, kSum);
            const std::vector<ReportSet> sets = run.Over(March(1), March(1)).AtUserHour(0).Hourly();
            const Table table = VolumesTable(run.Report, sets.at(0));
            ASSERT_GT(table.Rows.size(), 10U);
            EXPECT_THAT(table.Rows[0].Cells, testing::ElementsAre(_, "01.03.24 01:00", "0!", _, _, _, _, _));
            EXPECT_THAT(table.Rows[10].Cells,
                        testing::ElementsAre(_, "01.03.24 11:00", _, _, "*", "*", "*", "*"));
        }
    }
}

// A block whose daily losses of transducer 1 are all ones, as those of a block that was never given them,
// tells no losses. The daily report then bills what it bills without them, for the transducer as for the
// channel's member, and shows them as unknown, as the hourly report does.
TEST(UnknownLosses, OfAllOnesAreNoPartOfTheBill)
{
    const auto losing = [](std::uint32_t losses) {
        sim::Meter meter = TroubledTwoLines(850);
        meter.PP(1).Contract.Losses = losses;
        return meter;
    };
    for (const int channel : {1, kSum}) {
        for (const std::optional<int> hour : {std::optional<int>(), std::optional(10)}) {
            SCOPED_TRACE(testing::Message() << "channel " << channel << " at " << hour.value_or(-1));
            ReportRun none(losing(0), RecorderDump, channel);
            ReportRun unknown(losing(0xFFFF'FFFF), RecorderDump, channel);
            const ReportSet billed = none.AtUserHour(hour).Daily();
            const ReportSet unknowing = unknown.AtUserHour(hour).Daily();
            const auto bill = [channel](const ReportSet& set) -> const VolumeTotals& {
                return channel == 1 ? static_cast<const VolumeTotals&>(set.Totals) : set.Totals.Members.at(0);
            };
            EXPECT_EQ(
                (Numbers{bill(unknowing).VnuItog, bill(unknowing).VnsItog, bill(unknowing).VitogItog,
                         bill(unknowing).VptpItog}),
                (Numbers{bill(billed).VnuItog, bill(billed).VnsItog, bill(billed).VitogItog, kNotAvailable}));
            EXPECT_EQ(unknowing.Totals.VptpItog, kNotAvailable);
            for (const Row& row : unknowing.Rows) {
                EXPECT_TRUE(channel != 1 || row.NoData || row.Vptp == kNotAvailable)
                    << FormatDate(row.DateBegin).toStdString() << ": " << row.Vptp;
            }
        }
    }
}

} // namespace
} // namespace tamiq
