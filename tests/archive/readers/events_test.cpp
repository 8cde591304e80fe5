#include "archive/readers/reading.h"

namespace tamiq::test {
namespace {

sim::Meter WithNightOutage(int firmware)
{
    return sim::Meter(firmware).Outage(At(2024, 3, 1, 23, 50), At(2024, 3, 2, 0, 20));
}

TEST(Events, ArePairedAndSavedFromPagesAndFromRequests)
{
    const auto expectOutage = [](Reading& run, const QString& tag) {
        ASSERT_EQ(run.Grids.asEventsArch.RowCount(), 1);
        const QStringList row = RowOf(run.Grids.asEventsArch, 0);
        EXPECT_TRUE(row[2].startsWith("01.03.2024 23:50"));
        EXPECT_EQ(row[4], "02.03.2024 00:20");
        EXPECT_EQ(row[6], "0,50");
        EXPECT_THAT(run.Lines(tag), ElementsAre("№ п/п|Событие|Дата и время начала|Tнар. начала|"
                                                "Дата и время окончания|Тнар. окончания|Длительность, ч",
                                                row.join('|')));
    };
    for (const int firmware : {450, 750, 850}) {
        Reading pages(WithNightOutage(firmware));
        ASSERT_TRUE(ReadEventsArchiveByKind(pages.Context));
        expectOutage(pages, "_Events_Save_");

        Reading requests(WithNightOutage(firmware), 1, ConnectionCode::Rtu);
        requests.ChoosePeriod(PeriodKind::Period, At(2024, 3, 1), At(2024, 3, 3));
        ASSERT_TRUE(ReadEventsArchiveByDates(requests.Context));
        expectOutage(requests, "_EventsRS_Save_");
    }
}

TEST(EventCodes, LeaveOutEmptyEntriesByTheFamilysOwnRule)
{
    const auto codesOf = [](int firmware, bool showsEmpty) {
        Reading run(WithNightOutage(firmware).Event(At(2024, 3, 3, 1), At(2024, 3, 3, 2), sim::kGasWritten));
        run.Options.ShowRawEvents = true;
        run.Options.ShowEmptyRawEvents = showsEmpty;
        EXPECT_TRUE(ReadEventsArchiveByKind(run.Context));
        EXPECT_EQ(run.Lines("_RawEvents_Save_").mid(1), RowsOf(run.Grids.asRawEvents));
        return RowsOf(run.Grids.asRawEvents);
    };
    const QString outage = "1|01.03.2024 23:50|13,8|0x01|0x0000|26|0|0|0|0|0|0|0|0|0|0|0|0|0|0|";
    EXPECT_THAT(codesOf(850, true), SizeIs(4));
    EXPECT_THAT(
        codesOf(850, false),
        ElementsAre(outage + '0', "2|03.03.2024 01:00|38,5|0x00|0x0400|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|11"));
    EXPECT_THAT(codesOf(450, false), ElementsAre(outage));
}

TEST(Events, ThatAreOpenAtACancelStayOpen)
{
    // A flag page of the small memory holds 88 entries: the bad signal outlasts them.
    sim::Meter meter(750);
    meter.Event(At(2024, 3, 1, 11), At(2024, 3, 4, 9), sim::kBadSignal);
    for (sim::Time from = At(2024, 3, 1, 12); from < At(2024, 3, 3, 14); from += 1h)
        meter.Event(from, from + 10min, sim::kSignalAnalysis);
    Reading run(meter);
    run.CancelAt("из ПП 1, страница 2");
    EXPECT_FALSE(ReadEventsArchiveByKind(run.Context));

    const Grid& table = run.Grids.asEventsArch;
    EXPECT_EQ(table.Cell(0, 2), "01.03.2024 11:00***");
    EXPECT_EQ(table.Cell(0, 4), "*******");
    EXPECT_EQ(run.Lines("_Events_Save_").mid(1), RowsOf(table));
}

TEST(EventsByDates, AreSavedAfterACancelButNotAfterAFailure)
{
    for (const bool cancels : {true, false}) {
        Reading run(WithNightOutage(850), 1, ConnectionCode::Rtu);
        run.ChoosePeriod(PeriodKind::Period, At(2024, 3, 1), At(2024, 3, 3));
        (run.*(cancels ? &Reading::CancelAt : &Reading::LoseLinkAt))("за 03.03.2024");
        EXPECT_FALSE(ReadEventsArchiveByDates(run.Context));
        EXPECT_THAT(run.Answer.RawEventList, SizeIs(2));
        EXPECT_THAT(run.Lines("_EventsRS_Save_"), SizeIs(cancels ? 2 : 1));
        EXPECT_EQ(run.Stages().last() == "Записываем файл!", cancels);
    }
}

} // namespace
} // namespace tamiq::test
