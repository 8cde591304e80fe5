#include "devicedata/current_run.h"
#include "platform/ftdi_libraries.h"
#include "sim/cards/com_adapter.h"
#include "sim/cards/cp2130.h"
#include "sim/cards/ft4222.h"
#include "sim/current_card.h"

#include <numeric>
#include <random>

namespace tamiq::test {
namespace {

using namespace std::chrono_literals;
using sim::CurrentCard;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kFirstBlockColumn = 8;

struct CardRun : CurrentRun {
    explicit CardRun(const CurrentCard& card, int channel = 1)
        : CurrentRun(sim::Meter(), ConnectionCode::Rtu, channel)
    {
        HangUp(Request);
        Open("card.bin", sim::RawDump(card.Flash), ConnectionCode::CardDump);
        Request.PPNumber = channel;
        Request.ExchangeLogMemo = nullptr;
    }

    bool ReadThrough(ConnectionCode adapter)
    {
        CloseConnection(Request);
        Options.ChosenConnectionCode = adapter;
        EXPECT_FALSE(PrepareConnection(Request, adapter, {.PPNumber = Request.PPNumber, .AdapterIndex = 0}));
        const bool read = Read();
        CloseConnection(Request);
        return read;
    }
};

TEST(CurrentCard, ShowsAndSavesTheChosenTransducersRecords)
{
    CurrentCard card(sim::Meter(975, 2), CurrentCard::kPlain);
    card.Store({.Volume = 1}, 1);
    card.Store({.When = sim::At(2024, 3, 3, 14, 5, 17),
                .RunTime = 10h + 30min + 30s,
                .Volume = 4'000'000'000,
                .Measured = {.Flow = 12.5, .Pressure = 101.3F, .Celsius = -5},
                .FlagA = sim::kClockFailure,
                .FlagB = sim::kFlowBelowMin | sim::kFlowAboveMax | sim::kGasWritten},
               2);
    for (std::uint32_t volume = 2; volume <= 35; ++volume)
        card.Store({.Volume = volume}, 2);

    CardRun run(card, 2);
    run.Open("card.fl2", sim::Fl2Image(card.Flash));
    run.Request.PPNumber = 2;
    run.Options.ShowRawEvents = true;
    run.Options.ShowEmptyRawEvents = false;
    ASSERT_TRUE(run.Read()) << qPrintable(run.Log());

    // The texts are those of the recorder's own firmware, and so agree with the event columns.
    ASSERT_EQ(run.Table.RowCount(), 35);
    EXPECT_EQ(run.From(0, 0),
              "1|03.03.2024 14:05:17|10,5|4000000000|12,5|101,3|-5,0|Отказ ЧРВ; Q ниже допуска; "
              "Q выше допуска; Запись в архив изменения состава среды");
    EXPECT_THAT(RowsOf(run.Grids.asRawEvents),
                ElementsAre("1|03.03.2024 14:05:17|10,5|0x04|0x0403|0|0|24|23|22|0|0|0|0|0|0|0|0|0|0|11"));
    EXPECT_EQ(run.From(0, 34), "35|04.03.2024 09:00:00|0,0|35|100,0|200,0|20,0|");
    EXPECT_EQ(run.Table.TakeFollowedRow(), 34);
    EXPECT_THAT(run.Stages().last(3),
                ElementsAre("Читаем страницу 2049 из 8192", "Прочитали страницу № 2049 из 8192",
                            "Читаем страницу 2050 из 8192"));

    EXPECT_THAT(run.Files(),
                testing::UnorderedElementsAre("1002_Current_Save_(2024.03.04_10-00-00).txt",
                                              "1002_CurrentRawE_Save_(2024.03.04_10-00-00).txt"));
    EXPECT_EQ(run.Lines(),
              QStringList("№ п/п|Дата и время|Tнар, ч|V, н.м^3|Q, н.м^3/ч|P, кПа|t, °C|События") +
                  RowsOf(run.Table));
}

TEST(CurrentCard, StopsAtAGapUnlessToldToIgnoreItAndNeverReadsAQuartersLastPage)
{
    CurrentCard card(sim::Meter(850), CurrentCard::kPlain);
    card.Store({.Volume = 1});
    card.Skip(2047 * 33 - 2);
    card.Store({.Volume = 2});
    card.Store({.Volume = 3});

    CardRun run(card);
    ASSERT_TRUE(run.Read());
    EXPECT_THAT(ColumnOf(run.Table, 3), ElementsAre("1"));

    run.Options.IgnoreFlashCorrect = true;
    run.Options.ShowErrorOnlyInProcess = true;
    ASSERT_TRUE(run.Read());
    EXPECT_THAT(ColumnOf(run.Table, 3), ElementsAre("1", "2"));
    EXPECT_THAT(run.Stages().filter("страницу"), IsEmpty());
    EXPECT_EQ(run.View.Progress.at(1023), 50);
    EXPECT_EQ(run.View.Progress.back(), 100);
}

TEST(CurrentCard, ShowsTheBlockOfItsFirmwareAndTransducer)
{
    struct Case {
        int Firmware;
        int Channel;
        bool MultiBeam;
        int Columns;
        QStringList Titles;
        QString Cells;
    };
    const QStringList multiBeam = {"t_po_azv_min", "sr_dtau[1]", "SNR_ampl[4]", "sinhr_pomeha_max[4]",
                                   "SKO_razbros[4]"};
    const Case cases[] = {{850, 1, true, 0, {}, ""},
                          {851, 1, true, 16, {"Флаги ПП", "Sацп"}, "0xCB|215"},
                          {450, 1, true, 0, {}, ""},
                          {451, 1, true, 16, {"Флаги ПП", "Sацп"}, "0xCB|215"},
                          {620, 2, true, 16, {"AStep"}, "204"},
                          {620, 3, true, 8, {"Режим", "Шаг"}, "216|217"},
                          {970, 1, true, 32, multiBeam, "-54|-12852|233|0|0"},
                          {955, 1, false, 33, {"sr_dtau", "bad_t_p_ddt"}, "-13880|233"}};
    Bytes block(36);
    std::iota(block.begin(), block.end(), 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Firmware);
        CurrentCard card(sim::Meter(c.Firmware, c.Channel), CurrentCard::kWithDiagnostics);
        for (int i = 0; i < 17; ++i)
            card.Store({.Diagnostics = block}, c.Channel);
        CardRun run(card, c.Channel);
        run.Options.VektaQFenRAM = c.MultiBeam;
        ASSERT_TRUE(run.Read()) << qPrintable(run.Log());
        EXPECT_EQ(run.Table.RowCount(), 17);
        EXPECT_EQ(run.Table.ColumnCount(), kFirstBlockColumn + c.Columns);
        EXPECT_EQ(run.Under(c.Titles), c.Cells);
        EXPECT_TRUE(run.Lines("_Current_Save_(").value(0).endsWith(run.From(kFirstBlockColumn - 1)));
    }
}

TEST(CurrentCard, IsReadThroughEachAdapter)
{
    // Both sizes of card, with more pages of records than a USB adapter fetches at once.
    for (const auto& [firmware, channel, records] : {std::tuple(655, 1, 1000), {860, 2, 1700}}) {
        CurrentCard card(sim::Meter(firmware, channel), CurrentCard::kWithDiagnostics);
        QStringList volumes;
        for (int volume = 0; volume < records; ++volume) {
            card.Store({.Volume = static_cast<std::uint32_t>(volume), .Diagnostics = {0, 0, 0, 0x3C}},
                       channel);
            volumes << QString::number(volume);
        }
        sim::DataFlash chip(sim::RawDump(card.Flash));
        sim::ComAdapter com(&card.Flash);
        const sim::Cp2130 cp2130(chip);
        CardRun run(card, channel);
        const sim::Ft4222 ft4222(chip, run.Folder.path());
        LoadFtdiLibraries(run.Folder.path());
        Simulate(run).Ports[1] = &com;

        using enum ConnectionCode;
        for (const ConnectionCode adapter : {ComAdapter, Cp2130, Ft4222}) {
            SCOPED_TRACE(testing::Message() << firmware << " through " << static_cast<int>(adapter));
            ASSERT_TRUE(run.ReadThrough(adapter)) << qPrintable(run.Log());
            EXPECT_EQ(ColumnOf(run.Table, 3), volumes);
            EXPECT_EQ(run.Under({"Дата и время", "t, °C", "Флаги ПП"}), "04.03.2024 09:00:00|20,0|0x3C");
        }
    }
}

TEST(CurrentCard, TakesNoRecordsFromWhatANorCardDoesNotStore)
{
    // The chip has room for 17 records on page 7943. The fourth quarter begins on page 6144.
    CurrentCard card(sim::Meter(850, 4), CurrentCard::kPlain);
    card.Skip((7943 - 6144) * 33 + 16, 4);
    card.Store({.Volume = 1}, 4);
    card.Store({.Volume = 2}, 4);
    card.Skip(33, 4);
    card.Store({.Volume = 3}, 4);

    CardRun run(card, 4);
    run.Options.IgnoreFlashCorrect = true;
    run.Options.ShowErrorOnlyInProcess = true;
    ASSERT_TRUE(run.Read());
    EXPECT_THAT(ColumnOf(run.Table, 3), ElementsAre("1", "2", "3")) << "a DataFlash stores every page";

    sim::NorFlash chip(sim::RawDump(card.Flash));
    const sim::Cp2130 cp2130(chip);
    ASSERT_TRUE(run.ReadThrough(ConnectionCode::Cp2130)) << qPrintable(run.Log());
    EXPECT_EQ(run.Table.RowCount(), 1);
    EXPECT_EQ(run.Table.Cell(0, 3), "1");
}

TEST(CurrentCard, RefusesOtherData)
{
    CardRun telemetry(CurrentCard(sim::Meter(750), CurrentCard::kTelemetry));
    EXPECT_FALSE(telemetry.Read());
    EXPECT_EQ(telemetry.Answer.ErrorCode, ErrorCode::TelemetryLog);
    EXPECT_THAT(telemetry.Files(), IsEmpty());

    // The dump loses its service page once it has been measured.
    CardRun unreadable(CurrentCard(sim::Meter(750), CurrentCard::kPlain));
    unreadable.Options.IgnoreFlashCorrect = true;
    unreadable.View.Cancels = [&] {
        return unreadable.Request.PageCount > 0 && !QFile::resize(unreadable.Folder.filePath("card.bin"), 0);
    };
    EXPECT_FALSE(unreadable.Read());
    EXPECT_EQ(unreadable.Answer.ErrorCode, ErrorCode::CardTypeUnsupported) << qPrintable(unreadable.Log());
    EXPECT_THAT(unreadable.View.SavedLinks, IsEmpty());
}

TEST(CurrentCard, KeepsWhatWasReadBeforeACancelOrABadPage)
{
    CurrentCard card(sim::Meter(750), CurrentCard::kPlain);
    for (int i = 0; i < 1000; ++i)
        card.Store({});

    CardRun cancelled(card);
    cancelled.CancelAt("Читаем страницу 3 ");
    EXPECT_FALSE(cancelled.Read());
    EXPECT_EQ(cancelled.Answer.ErrorCode, ErrorCode::Cancelled);
    EXPECT_EQ(cancelled.Lines().size(), 1 + 16);

    for (const bool skipsBadPages : {false, true}) {
        CardRun run(card);
        run.Options.IgnoreCorrectEEP = skipsBadPages;
        run.View.Cancels = [&] {
            return run.Table.RowCount() == 8 && !QFile::resize(run.Folder.filePath("card.bin"), 100 * 264);
        };
        EXPECT_EQ(run.Read(), skipsBadPages);
        EXPECT_EQ(run.Table.RowCount(), 800);
        EXPECT_EQ(run.Lines().size(), 1 + 800);
    }
}

TEST(CurrentCard, SurvivesRandomRecords)
{
    std::mt19937 random(1);
    for (const auto& [firmware, channel] : {std::pair(655, 1), {625, 4}, {975, 1}}) {
        CurrentCard card(sim::Meter(firmware, channel), CurrentCard::kWithDiagnostics);
        const int firstPage = (channel - 1) * card.Flash.PageCount() / 4;
        Bytes page(card.Flash.PageSize());
        for (int i = 0; i < 20; ++i) {
            std::ranges::generate(page, [&] { return static_cast<std::uint8_t>(random()); });
            card.Flash.Poke(firstPage + i, 0, page);
        }
        CardRun run(card, channel);
        run.Options.ShowRawEvents = true;
        ASSERT_TRUE(run.Read());
        EXPECT_EQ(run.Table.RowCount(), 20 * (card.Flash.PageSize() / 64));
        EXPECT_THAT(run.Lines().filter("NAN") + run.Lines().filter("INF"), IsEmpty());
    }
}

} // namespace
} // namespace tamiq::test
